// PNG files put together chunk by chunk in the test, with pixel data of the test's choosing:
// any header (bit depth, colour type, interlace), filtered rows given as they are, and the
// decompression bomb a hostile server could send: a picture of fair size whose compressed data
// (a few megabytes of deflated zeros) inflates to gigabytes.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline void appendBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

// The signature and the header chunk.
inline std::vector<uint8_t> pngStart(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, uint8_t interlace) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    appendBigEndian(header, w);
    appendBigEndian(header, h);
    for (uint8_t b : {depth, colourType, uint8_t(0), uint8_t(0), interlace}) header.push_back(b);
    appendChunk(out, "IHDR", header);
    return out;
}

// A whole PNG whose pixel chunk holds `rows` (filter bytes included), compressed; `before` are
// chunks that go ahead of it (PLTE, tRNS) as they stand.
inline std::vector<uint8_t> pngOfRows(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType, uint8_t interlace,
                                      const std::vector<uint8_t>& rows, const std::vector<uint8_t>& before = {}) {
    std::vector<uint8_t> out = pngStart(w, h, depth, colourType, interlace);
    out.insert(out.end(), before.begin(), before.end());
    uLongf size = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, rows.data(), uLong(rows.size()), 9);
    packed.resize(size);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

// A side x side RGBA picture whose one pixel chunk is about `compressedBytes` of deflate data:
// the same fully flushed block of a mebibyte of zeros over and over (about 1030 : 1), a valid
// zlib stream to its checksum. The rows it declares take 16 MiB at 2048 x 2048; the data
// inflates to about a thousand times its own size.
inline std::vector<uint8_t> pngBomb(uint32_t side, size_t compressedBytes) {
    const std::vector<uint8_t> zeros(size_t(1) << 20, 0);
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> block(compressBound(uLong(zeros.size())));
    z.next_in = const_cast<uint8_t*>(zeros.data());
    z.avail_in = uInt(zeros.size());
    z.next_out = block.data();
    z.avail_out = uInt(block.size());
    deflate(&z, Z_FULL_FLUSH);    // byte-aligned, and no block refers back past it
    const size_t headerBytes = 2; // zlib's own, at the start of the first block
    std::vector<uint8_t> first(block.begin(), block.begin() + long(block.size() - z.avail_out));
    deflateEnd(&z);
    const std::vector<uint8_t> repeat(first.begin() + headerBytes, first.end());
    std::vector<uint8_t> stream(first.begin(), first.begin() + headerBytes);
    uint64_t inflated = 0;
    while (stream.size() + repeat.size() < compressedBytes) {
        stream.insert(stream.end(), repeat.begin(), repeat.end());
        inflated += zeros.size();
    }
    // The last, empty block and the Adler-32 of that many zeros: a = 1, b = count mod 65521.
    for (uint8_t b : {uint8_t(0x03), uint8_t(0x00)}) stream.push_back(b);
    appendBigEndian(stream, uint32_t(((inflated % 65521) << 16) | 1));
    std::vector<uint8_t> out = pngStart(side, side, 8, 6, 0);
    appendChunk(out, "IDAT", stream);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace testsupport
