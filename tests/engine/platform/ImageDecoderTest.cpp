// PNG bytes to pixels: sizes within the caller's limit are decoded, larger ones are refused from
// the header alone, broken bytes give a reason.
#include <gtest/gtest.h>

#include "engine/platform/ImageDecoder.h"
#include "support/PngBytes.h"

namespace {

using testsupport::pngBytes;
using testsupport::pngHeaderOnly;

TEST(ImageDecoderTest, ASideAboveTheLimitIsRefusedBeforeAnyPixelIsRead) {
    struct Case {
        std::vector<uint8_t> bytes;
        int limit;
        bool decodes;
    };
    const Case cases[] = {
        {pngBytes(64, 16), 64, true},
        {pngBytes(65, 16), 64, false},
        {pngBytes(16, 65), 64, false},
        {pngBytes(16, 16), 0, false}, // a limit below 1 means 1
        // Only a header: refused by its size, never found broken (which needs the pixels read).
        {pngHeaderOnly(8192, 8192), 2048, false},
        {pngHeaderOnly(9000, 4), eng::kMaxImageSide + 5000, false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty());
        eng::DecodedImage image;
        std::string error;
        EXPECT_EQ(eng::decodePng(c.bytes.data(), c.bytes.size(), image, error, c.limit), c.decodes) << error;
        if (c.decodes) {
            EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
        } else {
            EXPECT_NE(error.find("unsupported size"), std::string::npos) << error;
            EXPECT_TRUE(image.rgba.empty());
        }
    }
    // A header that fits the limit but has no pixels is broken, not too large.
    const std::vector<uint8_t> header = pngHeaderOnly(32, 32);
    eng::DecodedImage image;
    std::string error;
    EXPECT_FALSE(eng::decodePng(header.data(), header.size(), image, error));
    EXPECT_EQ(error.find("unsupported size"), std::string::npos) << error;
}

} // namespace
