#include "engine/platform/View.h"

namespace eng {

namespace {
View::Factory& factory() {
    static View::Factory f;
    return f;
}
Size g_defaultFrameSize{480, 854};
} // namespace

void View::setFactory(Factory f) { factory() = std::move(f); }
void View::setDefaultFrameSize(Size pixels) { g_defaultFrameSize = pixels; }
Size View::getDefaultFrameSize() { return g_defaultFrameSize; }

View* View::create(const std::string& title) { return create(title, g_defaultFrameSize); }

View* View::create(const std::string& title, Size frameSize) {
    if (factory()) return factory()(title, frameSize);
    auto* view = new View();
    view->_title = title;
    view->_frameSize = frameSize;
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
    return {_designSize.width, _frameSize.height / scale};
}

} // namespace eng
