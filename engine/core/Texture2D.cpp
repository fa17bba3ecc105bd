#include "engine/core/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace eng {

Texture2D* Texture2D::createWithRGBA(std::vector<uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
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

Size Texture2D::getContentSize() const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    return Size{static_cast<float>(_width), static_cast<float>(_height)} / scale;
}

} // namespace eng
