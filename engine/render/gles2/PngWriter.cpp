/*
 * Saves a block of RGBA pixels as a PNG file. writePng checks the buffer against the dimensions,
 * opens the file and builds a table of row pointers into the caller's pixels without copying them.
 * encodePng then runs the libpng calls over that table and returns the outcome as a value, which
 * writePng turns into a message.
 */
#include "engine/render/gles2/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::gles2 {

namespace {

// The libpng calls alone, in a frame of their own: nothing here has a destructor or changes
// after setjmp, so a longjmp back from libpng clobbers nothing.
enum class Encoded { ok, noStart, failed };
Encoded encodePng(FILE* file, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Handles both failures: libpng accepts a null png here, and no info exists yet in either
        // case.
        png_destroy_write_struct(&png, nullptr);
        return Encoded::noStart;
    }
    // No error handler was given, so libpng reports errors by jumping back here with a nonzero
    // result. This must stand before the first writing call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Encoded::failed;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, rows, static_cast<png_uint_32>(height));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return Encoded::ok;
}

} // namespace

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height, std::string& error) {
    // The sign tests come first because a negative size would become huge as size_t. Widening
    // before multiplying avoids int overflow; 2 x 3 pixels need 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "pixel buffer does not match " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = rgba.data() + static_cast<size_t>(y) * width * 4;
    const Encoded encoded = encodePng(file.get(), width, height, const_cast<png_bytepp>(rows.data()));
    if (encoded != Encoded::ok) {
        error = encoded == Encoded::noStart ? "libpng could not start" : "libpng failed writing " + path;
        return false;
    }
    // Output still buffered by stdio can fail here, for instance on a full disk, after libpng has
    // succeeded.
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace eng::gles2
