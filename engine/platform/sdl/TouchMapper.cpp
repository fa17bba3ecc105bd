#include "engine/platform/sdl/TouchMapper.h"

namespace eng::sdl {

void TouchMapper::setGeometry(Size windowSize, Size visibleSize) {
    if (windowSize.width > 0 && windowSize.height > 0) _window = windowSize;
    if (visibleSize.width > 0 && visibleSize.height > 0) _visible = visibleSize;
}

void TouchMapper::reset() {
    _mouseDown = false;
    _fingers.clear();
}

// Window coordinates run down from the top-left; the scene's run up from the bottom-left.
Point TouchMapper::fromWindow(float x, float y) const {
    return fromNormalised(x / _window.width, y / _window.height);
}

Point TouchMapper::fromNormalised(float x, float y) const {
    return Point{x * _visible.width, (1.0f - y) * _visible.height};
}

bool TouchMapper::idInUse(int id) const {
    if (_mouseDown && id == 0) return true;
    for (const auto& [key, used] : _fingers)
        if (used == id) return true;
    return false;
}

int TouchMapper::freeId() const {
    int id = 0;
    while (idInUse(id)) ++id;
    return id;
}

std::optional<TouchEvent> TouchMapper::map(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        // A finger may hold id 0 already; the mouse then waits for its own next press.
        if (_mouseDown || idInUse(0)) return std::nullopt;
        _mouseDown = true;
        return TouchEvent{TouchPhase::Began, {{0, fromWindow(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y))}}};
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return std::nullopt;
        return TouchEvent{TouchPhase::Moved, {{0, fromWindow(static_cast<float>(event.motion.x),
                                                             static_cast<float>(event.motion.y))}}};
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
            return std::nullopt;
        _mouseDown = false;
        return TouchEvent{TouchPhase::Ended, {{0, fromWindow(static_cast<float>(event.button.x),
                                                             static_cast<float>(event.button.y))}}};
    case SDL_FINGERDOWN: {
        const auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
        if (_fingers.count(key)) return std::nullopt;
        const int id = freeId();
        _fingers[key] = id;
        return TouchEvent{TouchPhase::Began, {{id, fromNormalised(event.tfinger.x, event.tfinger.y)}}};
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = _fingers.find(std::make_pair(event.tfinger.touchId, event.tfinger.fingerId));
        if (it == _fingers.end()) return std::nullopt;
        const int id = it->second;
        const bool up = event.type == SDL_FINGERUP;
        if (up) _fingers.erase(it);
        return TouchEvent{up ? TouchPhase::Ended : TouchPhase::Moved,
                          {{id, fromNormalised(event.tfinger.x, event.tfinger.y)}}};
    }
    default:
        return std::nullopt;
    }
}

} // namespace eng::sdl
