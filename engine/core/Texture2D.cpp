/*
 * Checks and holds RGBA bytes, pre-multiplies them in place when a renderer asks, and frees them
 * after upload if a file can supply them again. A renderer calls premultipliedPixels, uploads the
 * result, then calls uploaded. The buffer and _premultiplied change together, so the same bytes
 * are not multiplied twice.
 */
#include "engine/core/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/ImageDecoder.h"

namespace eng {

Texture2D* Texture2D::createWithRGBA(std::vector<uint8_t> rgba, int width, int height) {
    // Widening before multiplying keeps large sizes from overflowing int. A 2 x 3 image needs
    // exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        warn("Texture2D: %zu bytes do not make a %d x %d RGBA image", rgba.size(), width, height);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_pixels = std::move(rgba);
    texture->_width = width;
    texture->_height = height;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    if (gpuHandle && releaseGpuHandle) releaseGpuHandle(gpuHandle);
}

const std::vector<uint8_t>* Texture2D::premultipliedPixels() const {
    if (_pixels.empty() && !_sourceFile.empty()) {
        DecodedImage image;
        std::string error;
        const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(_sourceFile);
        // The stored size stays fixed, so a file that now decodes to another size is refused.
        if (!decodePng(bytes.data(), bytes.size(), image, error) || image.width != _width || image.height != _height) {
            warn("Image '%s' cannot be decoded again: %s", _sourceFile.c_str(),
                 error.empty() ? "its size has changed" : error.c_str());
            return nullptr;
        }
        _pixels = std::move(image.rgba);
        _premultiplied = false;
    }
    if (_pixels.empty()) return nullptr;
    if (!_premultiplied) {
        // Straight alpha to pre-multiplied, rounding to nearest.
        for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
            const unsigned a = _pixels[i + 3];
            if (a == 255) continue;
            // Adding 127 rounds: 100 at alpha 129 gives 13027 / 255 = 51, where plain division
            // gives 50.
            for (size_t c = 0; c < 3; ++c) _pixels[i + c] = static_cast<uint8_t>((_pixels[i + c] * a + 127) / 255);
        }
        _premultiplied = true;
    }
    return &_pixels;
}

void Texture2D::uploaded() const {
    if (_sourceFile.empty()) return;
    // The swap frees the memory; clear() could keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    _premultiplied = false;
}

Size Texture2D::getContentSize() const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    return Size{static_cast<float>(_width), static_cast<float>(_height)} / scale;
}

} // namespace eng
