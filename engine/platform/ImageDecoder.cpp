/*
 * Decodes PNG bytes with libpng's simplified read API, by a plain path and a bounded one.
 * beginRead opens the image and checks its sides for both the size query and the full decode,
 * which then free it themselves. The bounded path runs the size query, walks the chunks and
 * inflates the IDAT data with zlib just to count it against what the header implies, and decodes
 * in full after that. Pixels reach the caller's struct only when the decode has succeeded.
 */
#include "engine/platform/ImageDecoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"

namespace eng {

namespace {
// Begins reading `image` from the bytes and checks its size; false (image freed) with the
// reason in `error` otherwise.
bool beginRead(png_image& image, const uint8_t* data, size_t size, std::string& error, int maxSide) {
    // libpng compares the version field with its own before it touches the struct, and the
    // remaining fields have to start zeroed.
    image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0) {
        error = "no bytes";
        return false;
    }
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message[0] ? image.message : "not a PNG";
        png_image_free(&image);
        return false;
    }
    // Zero or a negative maxSide becomes 1 and anything above kMaxImageSide becomes that limit.
    // Clamping before the cast matters: -1 cast straight to unsigned would let every size through.
    const auto limit = static_cast<png_uint_32>(std::clamp(maxSide, 1, kMaxImageSide));
    if (image.width == 0 || image.height == 0 || image.width > limit || image.height > limit) {
        error = "unsupported size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " (at most " + std::to_string(limit) + " on a side)";
        png_image_free(&image);
        return false;
    }
    return true;
}
// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of 128 or
// more would be shifted into the sign bit. The bytes 0, 0, 1, 224 give 256 + 224 = 480.
uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The bytes of filtered rows the header declares: every row (of every pass when interlaced)
// with its filter byte. 0 for a header this cannot read (libpng then says what is wrong).
uint64_t declaredPixelBytes(const uint8_t* ihdr) {
    const uint64_t width = bigEndian(ihdr), height = bigEndian(ihdr + 4);
    const unsigned depth = ihdr[8], colourType = ihdr[9], interlace = ihdr[12];
    // The zeros at 1 and 5 stand for colour types PNG does not define. The test against 6 has to
    // come first, as it keeps the index inside the table.
    static constexpr unsigned kChannels[] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    if (colourType > 6 || kChannels[colourType] == 0) return 0;
    const uint64_t bitsPerPixel = uint64_t{kChannels[colourType]} * depth;
    const auto rows = [&](uint64_t w, uint64_t h) {
        // Rows are padded to whole bytes and led by one filter byte: 10 pixels of 1 bit take (10 +
        // 7) / 8 = 2 bytes, so 3 with the filter. At 480 x 854 with 32 bits per pixel that is 854
        // * (1 + 1920) = 1640534. An empty pass has no rows and so no filter bytes either.
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (interlace == 0) return rows(width, height);
    struct Pass {
        uint64_t x, y, dx, dy;
    };
    static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        // Counts the columns p.x, p.x + p.dx, ... that lie inside the picture, rounding up. For
        // width 5 the third pass (start 0, step 4) has (5 + 3) / 4 = 2 columns, 0 and 4. The
        // comparison keeps the unsigned subtraction from wrapping when a small picture ends before
        // the pass starts.
        const uint64_t w = width > p.x ? (width - p.x + p.dx - 1) / p.dx : 0;
        const uint64_t h = height > p.y ? (height - p.y + p.dy - 1) / p.dy : 0;
        total += rows(w, h);
    }
    return total;
}

using Scratch = std::array<uint8_t, 64 * 1024>;

// Inflates one IDAT chunk's bytes into `scratch`, counting: false, with the reason, once the
// output passes `declared` or the deadline has passed; `ended` once the stream ended or broke.
bool inflateChunk(z_stream& stream, const uint8_t* bytes, uint32_t length, uint64_t declared,
                  std::chrono::steady_clock::time_point deadline, Scratch& scratch, bool& ended, std::string& error) {
    stream.next_in = const_cast<uint8_t*>(bytes);
    stream.avail_in = length;
    while (stream.avail_in > 0 && !ended) {
        // Every round writes over the same buffer, since the count matters and the bytes do not. A
        // round adds at most 64 KiB, so the output is stopped at most that far past the declared
        // size.
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (stream.total_out > declared) {
            error = "more pixel data than its header declares";
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            error = "took too long to decode";
            return false;
        }
        // Any status other than progress or a full or starved buffer, such as corrupt data, ends
        // the count without an error here.
        if (status == Z_STREAM_END || (status != Z_OK && status != Z_BUF_ERROR)) ended = true;
        // Input and room are both left yet nothing moved, so another round would do the same;
        // without this the loop would spin until the deadline.
        if (status == Z_BUF_ERROR && stream.avail_in > 0 && stream.avail_out > 0) ended = true;
    }
    return true;
}

// Inflates the picture's IDAT data into a scratch buffer, counting: false, with the reason, once
// it would pass what the header declares or the deadline has passed. A stream that is broken or
// ends early passes here; libpng reports it when it decodes.
bool inflatesWithinItsSize(const uint8_t* data, size_t size, std::chrono::steady_clock::time_point deadline,
                           std::string& error) {
    constexpr size_t kSignature = 8, kChunkHead = 8, kCrc = 4, kIhdrBytes = 13;
    // The signature, one chunk head and the 13 header bytes make 29, the least that may be read
    // below. The chunk's type sits 4 bytes in, after its length.
    if (size < kSignature + kChunkHead + kIhdrBytes || std::memcmp(data + kSignature + 4, "IHDR", 4) != 0) {
        error = "no header";
        return false;
    }
    const uint64_t declared = declaredPixelBytes(data + kSignature + kChunkHead);
    // One stream serves all IDAT chunks, because PNG cuts a single zlib stream into them at
    // arbitrary places; a fresh stream per chunk would fail on the second.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        error = "no inflater";
        return false;
    }
    Scratch scratch{};
    bool within = true, ended = false;
    for (size_t at = kSignature; within && !ended && size - at >= kChunkHead;) {
        const uint32_t length = bigEndian(data + at);
        if (length > size - at - kChunkHead) break; // cut short: libpng says so
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0)
            within = inflateChunk(stream, data + at + kChunkHead, length, declared, deadline, scratch, ended, error);
        // Steps over head, data and checksum: the header chunk at 8 leads to 8 + 8 + 13 + 4 = 33.
        // The min allows for a checksum cut off at the end, so `at` never passes `size` and `size
        // - at` cannot wrap.
        at += kChunkHead + length + std::min<size_t>(kCrc, size - at - kChunkHead - length);
    }
    inflateEnd(&stream);
    return within;
}

} // namespace

bool readPngSize(const uint8_t* data, size_t size, int& width, int& height, std::string& error, int maxSide) {
    png_image image;
    if (!beginRead(image, data, size, error, maxSide)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error, int maxSide) {
    out = {};
    png_image image;
    if (!beginRead(image, data, size, error, maxSide)) return false;
    // Has to be set before PNG_IMAGE_SIZE, which works out the buffer from the format: four bytes
    // per pixel here, so 256 MiB at 8192 x 8192.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message[0] ? image.message : "broken image data";
        png_image_free(&image);
        return false;
    }
    out.rgba = std::move(pixels);
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

bool decodeUntrustedPng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error, int maxSide,
                        double maxSeconds) {
    out = {};
    // The clock starts before the header is looked at, and a negative limit counts as 0.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(maxSeconds, 0.0)));
    int width = 0, height = 0;
    // The header check comes first, so the count below rests on dimensions already within
    // `maxSide`.
    if (!readPngSize(data, size, width, height, error, maxSide)) return false;
    if (!inflatesWithinItsSize(data, size, deadline, error)) return false;
    return decodePng(data, size, out, error, maxSide);
}

void warnUndecodable(const std::string& name, const std::string& error) {
    warn("Image '%s' cannot be decoded: %s", name.c_str(), error.c_str());
}

Texture2D* createTextureFromPng(const std::vector<uint8_t>& bytes, const std::string& name, int maxSide) {
    DecodedImage image;
    std::string error;
    if (!decodePng(bytes.data(), bytes.size(), image, error, maxSide)) {
        warnUndecodable(name, error);
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithRGBA(std::move(image.rgba), image.width, image.height);
    if (texture) texture->debugName = name;
    return texture;
}

} // namespace eng
