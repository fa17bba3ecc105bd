/*
 * Builds reference-counted frames that hold their texture from create() until destruction.
 * Measurements stay in pixels, and the design-unit getters divide them by the director's content
 * scale at each call, so a changed scale needs no new frames.
 */
#include "engine/core/SpriteFrame.h"

#include "engine/core/Director.h"

namespace eng {

namespace {
float contentScale() { return Director::getInstance()->getContentScaleFactor(); }
} // namespace

SpriteFrame* SpriteFrame::create(Texture2D* texture, Rect rectInPixels, bool rotated, Point offsetInPixels,
                                 Size originalSizeInPixels) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->_texture = texture;
    frame->_rectInPixels = rectInPixels;
    frame->_rotated = rotated;
    frame->_offsetInPixels = offsetInPixels;
    frame->_originalSizeInPixels = originalSizeInPixels;
    // The caller must retain the frame to keep it beyond the autorelease pool.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size{static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())};
    return create(texture, Rect{Point{}, size}, false, Point{}, size);
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

Rect SpriteFrame::getRect() const {
    // At a scale factor of 2, a 200 pixel wide rectangle at x 40 becomes 100 units at x 20.
    const float s = contentScale();
    return Rect{_rectInPixels.origin / s, _rectInPixels.size / s};
}

Point SpriteFrame::getOffset() const { return _offsetInPixels / contentScale(); }

Size SpriteFrame::getOriginalSize() const { return _originalSizeInPixels / contentScale(); }

} // namespace eng
