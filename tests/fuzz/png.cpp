// PNG bytes from outside: the header check and the decode agree, and a picture that decodes has
// the size its header gave and four bytes a pixel.
#include "FuzzSupport.h"
#include "engine/platform/ImageDecoder.h"

namespace {
// As large as a picture from outside may be; larger ones are refused from their header.
constexpr int kSide = 2048;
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
    return 0;
}
