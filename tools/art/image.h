// Image: an 8-bit RGBA picture with straight (not premultiplied) alpha, the form every PNG
// of the game's resources takes. Owns its pixels; knows how to copy another image into
// itself, smear a rectangle's edge pixels outwards and write itself as a PNG file. It does
// not decode files or rasterise anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace picnic::tools {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // row-major, 4 bytes a pixel, straight alpha

    Image() = default;
    Image(int w, int h);

    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

    // Copies `src` with its top-left corner at (x, y); the whole of it must fit.
    void blit(const Image& src, int x, int y);
    // Repeats the border pixels of the rectangle (x, y, w, h) `pad` pixels outwards, so that
    // filtering at the rectangle's edge never samples a neighbour.
    void extrude(int x, int y, int w, int h, int pad);
    // A copy of the rectangle (x, y, w, h), which must lie inside the image.
    Image cropped(int x, int y, int w, int h) const;
};

// Converts cairo's premultiplied native-endian ARGB32 rows into straight RGBA.
Image imageFromCairoArgb(const unsigned char* data, int width, int height, int stride);

// Writes the image as an 8-bit RGBA PNG. Returns false and fills `error` on failure.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

} // namespace picnic::tools
