#include "engine/platform/View.h"

namespace eng {

View* View::create(const std::string& title, Size frameSize) {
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
