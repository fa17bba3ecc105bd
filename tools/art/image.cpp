/*
 * Holds the pixel operations and the PNG writer behind the atlas pages and the stand-alone
 * pictures. Rows are stored without padding, so a rectangle is copied a row at a time with memcpy,
 * while cairo's rows, which may have padding, are found by their stride. A rectangle that does not
 * fit makes blit and cropped throw, extrude clamps its margins to the image, and file trouble
 * comes back as false with a message.
 */
#include "image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace picnic::tools {

// A new image is fully transparent. Widening to size_t before multiplying keeps large sizes from
// overflowing int.
Image::Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

void Image::blit(const Image& src, int x, int y) {
    if (x < 0 || y < 0 || x + src.width > width || y + src.height > height) {
        throw std::out_of_range("blit outside the image");
    }
    for (int row = 0; row < src.height; ++row) {
        // Source pixels replace what was there, alpha included; nothing is blended.
        std::memcpy(pixel(x, y + row), src.pixel(0, row), static_cast<size_t>(src.width) * 4);
    }
}

void Image::extrude(int x, int y, int w, int h, int pad) {
    if (w <= 0 || h <= 0) return;
    auto clampX = [&](int v) { return v < 0 ? 0 : (v >= width ? width - 1 : v); };
    auto clampY = [&](int v) { return v < 0 ? 0 : (v >= height ? height - 1 : v); };
    // Rows first (left and right margins of the rectangle's own rows), then whole rows above
    // and below, which also fills the corners.
    for (int row = y; row < y + h; ++row) {
        // With x 10, w 4 and pad 2, columns 8 and 9 take column 10, and 14 and 15 take column 13.
        for (int i = 1; i <= pad; ++i) {
            std::memcpy(pixel(clampX(x - i), row), pixel(x, row), 4);
            std::memcpy(pixel(clampX(x + w - 1 + i), row), pixel(x + w - 1, row), 4);
        }
    }
    // The span takes in the side margins just filled, 8 pixels from column 8 in that example, so
    // these rows must be copied second.
    const int left = clampX(x - pad);
    const int span = clampX(x + w - 1 + pad) - left + 1;
    for (int i = 1; i <= pad; ++i) {
        std::memcpy(pixel(left, clampY(y - i)), pixel(left, y), static_cast<size_t>(span) * 4);
        std::memcpy(pixel(left, clampY(y + h - 1 + i)), pixel(left, y + h - 1), static_cast<size_t>(span) * 4);
    }
}

Image Image::cropped(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height) {
        throw std::out_of_range("crop outside the image");
    }
    Image out(w, h);
    for (int row = 0; row < h; ++row) {
        std::memcpy(out.pixel(0, row), pixel(x, y + row), static_cast<size_t>(w) * 4);
    }
    return out;
}

Image imageFromCairoArgb(const unsigned char* data, int width, int height, int stride) {
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            std::uint8_t* o = out.pixel(x, y);
            // With alpha 0 there is no colour to recover, and the division below would be by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const unsigned c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            for (int k = 0; k < 3; ++k) {
                // Adding a / 2 rounds to nearest: 100 at alpha 128 gives 199. A channel above its
                // alpha would pass 255, so it is capped.
                const unsigned v = (c[k] * 255 + a / 2) / a;
                o[k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

namespace {

// The libpng calls alone, in a frame of their own: nothing here has a destructor or changes
// after setjmp, so a longjmp back from libpng clobbers nothing. Returns nullptr or what failed.
const char* encodePng(FILE* fp, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory writing ";
    }
    // setjmp returns 0 on the way in; an error in a libpng call below jumps back here with another
    // value, so it must come before them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed writing ";
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

} // namespace

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // Closes the file on the early returns; release() further down hands it over so that it is not
    // closed twice.
    std::unique_ptr<FILE, int (*)(FILE*)> fp(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!fp) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(image.height));
    // The row pointers reach into the image's own pixels, so the picture is not copied for
    // writing.
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.pixel(0, y);
    if (const char* failed = encodePng(fp.get(), image.width, image.height, const_cast<png_bytepp>(rows.data()))) {
        error = failed + file.string();
        return false;
    }
    // A full disk shows only when the buffered rest is written out.
    if (std::fclose(fp.release()) != 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace picnic::tools
