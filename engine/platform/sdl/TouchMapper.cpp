/*
 * Splits each SDL event into a position and an identity. Window and normalised positions both
 * become drawable pixels, and one shared step turns those into scene coordinates or nothing. The
 * mouse flag and the finger map record which ids are held: a press is recorded only once its
 * position is accepted, and moves and releases without a record are dropped. Positions are read
 * against the latest accepted geometry, so it has to be set before events are mapped.
 */
#include "engine/platform/sdl/TouchMapper.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

void TouchMapper::setGeometry(const TouchGeometry& g) {
    if (g.window.width > 0 && g.window.height > 0 && g.drawable.width > 0 && g.drawable.height > 0 &&
        !g.picture.empty() && g.designWidth > 0)
        _geometry = g;
}

void TouchMapper::reset() {
    _mouseDown = false;
    _fingers.clear();
}

std::optional<Point> TouchMapper::fromWindow(float x, float y, bool held) const {
    return fromDrawable(windowToDrawable({x, y}, _geometry.window, _geometry.drawable), held);
}

std::optional<Point> TouchMapper::fromNormalised(float x, float y, bool held) const {
    // A finger is always on the window: 1.0 is the far edge of its last pixel, not beyond.
    auto within = [](float at, float size) { return std::clamp(at * size, 0.0f, std::nextafter(size, 0.0f)); };
    // In a drawable 800 wide, x = 0.5 gives pixel 400 and x = 1.0 the largest float below 800.
    return fromDrawable({within(x, _geometry.drawable.width), within(y, _geometry.drawable.height)}, held);
}

std::optional<Point> TouchMapper::fromDrawable(Point pixel, bool held) const {
    if (held) pixel = clampIntoArea(_geometry.picture, pixel);
    return gameAreaToDesign(_geometry.picture, _geometry.designWidth, pixel);
}

// Mouse and fingers share one set of ids, so both records are searched.
bool TouchMapper::idInUse(int id) const {
    if (_mouseDown && id == 0) return true;
    for (const auto& [key, used] : _fingers)
        if (used == id) return true;
    return false;
}

// With ids 0 and 2 held, this tries 0, then 1, and returns 1.
int TouchMapper::freeId() const {
    int id = 0;
    while (idInUse(id)) ++id;
    return id;
}

std::optional<TouchEvent> TouchMapper::map(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            return mousePressed(event.button);
        case SDL_MOUSEMOTION:
            return mouseMoved(event.motion);
        case SDL_MOUSEBUTTONUP:
            return mouseReleased(event.button);
        case SDL_FINGERDOWN:
            return fingerDown(event.tfinger);
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return fingerMovedOrUp(event.tfinger, event.type == SDL_FINGERUP);
        default:
            return std::nullopt;
    }
}

std::optional<TouchEvent> TouchMapper::mousePressed(const SDL_MouseButtonEvent& button) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
    // A finger may hold id 0 already; the mouse then waits for its own next press.
    if (_mouseDown || idInUse(0)) return std::nullopt;
    auto at = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y), false);
    if (!at) return std::nullopt;
    // Set only after the position is accepted, so a press in the border leaves its later motion
    // and release ignored.
    _mouseDown = true;
    return TouchEvent{TouchPhase::Began, {{0, *at}}};
}

std::optional<TouchEvent> TouchMapper::mouseMoved(const SDL_MouseMotionEvent& motion) const {
    if (motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return std::nullopt;
    auto at = fromWindow(static_cast<float>(motion.x), static_cast<float>(motion.y), true);
    if (!at) return std::nullopt;
    return TouchEvent{TouchPhase::Moved, {{0, *at}}};
}

std::optional<TouchEvent> TouchMapper::mouseReleased(const SDL_MouseButtonEvent& button) {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT || !_mouseDown) return std::nullopt;
    // Cleared before the position is worked out, so id 0 is freed even when no event results.
    _mouseDown = false;
    auto at = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y), true);
    if (!at) return std::nullopt;
    return TouchEvent{TouchPhase::Ended, {{0, *at}}};
}

std::optional<TouchEvent> TouchMapper::fingerDown(const SDL_TouchFingerEvent& finger) {
    // The device is part of the key: equal finger ids on two devices stay separate touches.
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    if (_fingers.count(key)) return std::nullopt;
    auto at = fromNormalised(finger.x, finger.y, false);
    if (!at) return std::nullopt;
    // Chosen after the position check, so a finger in the border uses up no id. With the mouse
    // down, the first finger gets 1.
    const int id = freeId();
    _fingers[key] = id;
    return TouchEvent{TouchPhase::Began, {{id, *at}}};
}

std::optional<TouchEvent> TouchMapper::fingerMovedOrUp(const SDL_TouchFingerEvent& finger, bool up) {
    auto it = _fingers.find(std::make_pair(finger.touchId, finger.fingerId));
    if (it == _fingers.end()) return std::nullopt;
    // Copied out first, because erasing the entry invalidates the iterator.
    const int id = it->second;
    if (up) _fingers.erase(it);
    auto at = fromNormalised(finger.x, finger.y, true);
    if (!at) return std::nullopt;
    return TouchEvent{up ? TouchPhase::Ended : TouchPhase::Moved, {{id, *at}}};
}

} // namespace eng::sdl
