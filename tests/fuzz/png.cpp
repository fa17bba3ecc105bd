// PNG bytes from outside: the header check and the decode agree, a picture that decodes has the
// size its header gave and four bytes a pixel, and the bounded decode for downloads gives the
// same pixels whenever it takes a picture.
#include "FuzzSupport.h"
#include "engine/platform/ImageDecoder.h"

namespace {
// As large as a picture from outside may be; larger ones are refused from their header.
constexpr int kSide = 2048;
// Far more than any input here needs: a refusal for time would be a finding of its own.
constexpr double kSeconds = 5.0;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietEngine();
    int width = 0, height = 0;
    std::string error;
    const bool header = eng::readPngSize(data, size, width, height, error, kSide);
    eng::DecodedImage image;
    const bool decoded = eng::decodePng(data, size, image, error, kSide);
    if (decoded) {
        FUZZ_CHECK(header);
        FUZZ_CHECK(image.width == width && image.height == height);
        FUZZ_CHECK(image.rgba.size() == size_t(width) * size_t(height) * 4);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    eng::DecodedImage bounded;
    std::string boundedError;
    if (eng::decodeUntrustedPng(data, size, bounded, boundedError, kSide, kSeconds)) {
        FUZZ_CHECK(decoded);
        FUZZ_CHECK(bounded.width == image.width && bounded.height == image.height && bounded.rgba == image.rgba);
    } else {
        FUZZ_CHECK(!boundedError.empty());
    }
    return 0;
}
