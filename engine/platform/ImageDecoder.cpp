#include "engine/platform/ImageDecoder.h"

#include <png.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Texture2D.h"

namespace eng {

namespace {
// Begins reading `image` from the bytes and checks its size; false (image freed) with the
// reason in `error` otherwise.
bool beginRead(png_image& image, const uint8_t* data, size_t size, std::string& error, int maxSide) {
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
    const auto limit = static_cast<png_uint_32>(std::clamp(maxSide, 1, kMaxImageSide));
    if (image.width == 0 || image.height == 0 || image.width > limit || image.height > limit) {
        error = "unsupported size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " (at most " + std::to_string(limit) + " on a side)";
        png_image_free(&image);
        return false;
    }
    return true;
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
