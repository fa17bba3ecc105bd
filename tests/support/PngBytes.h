// PNG bytes made in the test: a real picture of any size, or the header of one whose pixel data
// is missing (enough for a decoder that looks at the header before the pixels).
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/render/gles2/PngWriter.h"

namespace testsupport {

// A w x h picture of one opaque colour.
inline std::vector<uint8_t> pngBytes(int w, int h) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("picnic_png_" + std::to_string(::getpid()) + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    std::string error;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    if (!eng::gles2::writePng(file.string(), rgba, w, h, error)) return {};
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return bytes;
}

// The signature, a well-formed header chunk (with its CRC) of a w x h RGBA picture and the start
// of a pixel chunk whose data is missing.
inline std::vector<uint8_t> pngHeaderOnly(uint32_t w, uint32_t h) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0}) out.push_back(b); // 8 bits, RGBA, no interlace
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < out.size(); ++i) {
        crc ^= out[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
    // The pixel chunk announces 64 bytes that never come.
    for (uint8_t b : {0, 0, 0, 64}) out.push_back(b);
    for (char c : {'I', 'D', 'A', 'T'}) out.push_back(uint8_t(c));
    return out;
}

} // namespace testsupport
