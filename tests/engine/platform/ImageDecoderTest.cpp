// PNG bytes to pixels: sizes within the caller's limit are decoded, larger ones are refused from
// the header alone, broken bytes give a reason; pictures from outside are also refused once
// their data would inflate past their size or their decoding runs out of time.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/ImageDecoder.h"
#include "support/PngBytes.h"
#include "support/PngChunks.h"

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

// Rows of `bytesPerRow` bytes after a filter byte each, counting up.
std::vector<uint8_t> rowsOf(size_t rows, size_t bytesPerRow) {
    std::vector<uint8_t> out;
    for (size_t r = 0; r < rows; ++r) {
        out.push_back(uint8_t(r % 5)); // every filter type in turn
        for (size_t i = 0; i < bytesPerRow; ++i) out.push_back(uint8_t(r * 31 + i * 7));
    }
    return out;
}

// The rows of an interlaced picture: each pass's rows after the last pass's.
std::vector<uint8_t> passesOf(uint32_t w, uint32_t h, unsigned bitsPerPixel) {
    const uint32_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<uint8_t> out;
    for (const auto& p : kPass) {
        const uint32_t pw = w > p[0] ? (w - p[0] + p[2] - 1) / p[2] : 0,
                       ph = h > p[1] ? (h - p[1] + p[3] - 1) / p[3] : 0;
        if (pw == 0 || ph == 0) continue;
        const std::vector<uint8_t> rows = rowsOf(ph, (pw * bitsPerPixel + 7) / 8);
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

std::vector<uint8_t> withExtra(std::vector<uint8_t> rows, size_t extra) {
    rows.insert(rows.end(), extra, 0);
    return rows;
}

constexpr int kSide = 2048;
constexpr double kSeconds = 5.0;

TEST(ImageDecoderTest, PicturesFromOutsideDecodeAsAnyOtherWhenTheirDataFitsTheirHeader) {
    std::vector<uint8_t> palette;
    testsupport::appendChunk(palette, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    testsupport::appendChunk(palette, "tRNS", {128});
    const std::vector<uint8_t> cases[] = {
        pngBytes(64, 16),
        testsupport::pngOfRows(5, 3, 2, 3, 0, rowsOf(3, 2), palette), // 2-bit palette with alpha
        testsupport::pngOfRows(5, 3, 16, 4, 0, rowsOf(3, 20)),        // 16-bit grey and alpha
        testsupport::pngOfRows(9, 7, 8, 6, 1, passesOf(9, 7, 32)),    // interlaced RGBA
        testsupport::pngOfRows(13, 3, 1, 0, 1, passesOf(13, 3, 1)),   // interlaced 1-bit grey
        testsupport::pngOfRows(1, 1, 16, 2, 1, passesOf(1, 1, 48)),   // one 16-bit RGB pixel
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        eng::DecodedImage trusted, untrusted;
        std::string error;
        ASSERT_TRUE(eng::decodePng(bytes.data(), bytes.size(), trusted, error)) << error;
        ASSERT_TRUE(eng::decodeUntrustedPng(bytes.data(), bytes.size(), untrusted, error, kSide, kSeconds)) << error;
        EXPECT_EQ(untrusted.width, trusted.width);
        EXPECT_EQ(untrusted.height, trusted.height);
        EXPECT_EQ(untrusted.rgba, trusted.rgba);
    }
}

TEST(ImageDecoderTest, APictureFromOutsideIsRefusedOnceItsDataPassesItsHeaderOrItsTimeIsSpent) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        double seconds;
        const char* says;
    };
    const Case cases[] = {
        {"one byte more", testsupport::pngOfRows(8, 2, 1, 0, 0, withExtra(rowsOf(2, 1), 1)), kSeconds,
         "more pixel data"},
        {"interlaced, a row more", testsupport::pngOfRows(9, 7, 8, 6, 1, withExtra(passesOf(9, 7, 32), 37)), kSeconds,
         "more pixel data"},
        {"a bomb", testsupport::pngBomb(kSide, 7'600'000), kSeconds, "more pixel data"},
        {"no time", pngBytes(256, 256), 0.0, "took too long"},
        {"too large", pngHeaderOnly(kSide + 1, 16), kSeconds, "unsupported size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::DecodedImage image;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(eng::decodeUntrustedPng(c.bytes.data(), c.bytes.size(), image, error, kSide, c.seconds));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(image.rgba.empty());
        // Inflating stops where the header's rows end (16 MiB for the bomb), not gigabytes on.
        EXPECT_LT(seconds, 1.0);
    }
}

} // namespace
