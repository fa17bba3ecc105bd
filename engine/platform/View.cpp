/*
 * Relates the pixels of a surface to the design units of scenes. setDrawableSize() derives the
 * frame size from the surface, while the scale and the visible size are computed at each call and
 * so follow a resize. The factory and the default frame size are shared by the process and affect
 * only views created afterwards.
 */
#include "engine/platform/View.h"

namespace eng {

namespace {
View::Factory& viewFactory() {
    static View::Factory f;
    return f;
}
Size g_defaultFrameSize{480, 854};
} // namespace

void View::setFactory(Factory f) { viewFactory() = std::move(f); }
void View::setDefaultFrameSize(Size pixels) { g_defaultFrameSize = pixels; }
Size View::getDefaultFrameSize() { return g_defaultFrameSize; }

View* View::create(const std::string& title) { return create(title, g_defaultFrameSize); }

View* View::create(const std::string& title, Size frameSize) {
    if (viewFactory()) return viewFactory()(title, frameSize);
    auto* view = new View();
    view->_title = title;
    view->setDrawableSize(frameSize);
    view->autorelease();
    return view;
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = {width, height};
    _policy = policy;
}

float View::getScale() const {
    if (_designSize.width <= 0) return 1.0f;
    return _frameSize.width / _designSize.width;
}

Size View::getVisibleSize() const {
    float scale = getScale();
    if (scale <= 0) return _designSize;
    // With a 480 x 854 frame and a design width of 320 the scale is 1.5, so the visible size is
    // 320 x 569.3.
    return {_designSize.width, _frameSize.height / scale};
}

void View::setDrawableSize(Size pixels) {
    _drawableSize = pixels;
    const PixelRect area = getGameArea();
    // An empty area keeps the last frame size, so the scale does not fall to zero.
    if (!area.empty()) _frameSize = Size{static_cast<float>(area.width), static_cast<float>(area.height)};
}

PixelRect View::getGameArea() const {
    return fitGameArea(static_cast<int>(_drawableSize.width), static_cast<int>(_drawableSize.height));
}

void View::setPicture(Size designSize, Rgba border) {
    _pictureSize = designSize;
    _border = border;
}

Size View::getPictureSize() const {
    if (_pictureSize.width > 0 && _pictureSize.height > 0) return _pictureSize;
    return getVisibleSize();
}

PixelRect View::getPictureArea() const {
    const Size picture = getPictureSize();
    const float aspect = picture.width / picture.height;
    // The same aspect is passed as both limits, which leaves the fit no other shape.
    return fitGameArea(static_cast<int>(_drawableSize.width), static_cast<int>(_drawableSize.height), aspect, aspect);
}

} // namespace eng
