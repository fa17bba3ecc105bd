// Turns SDL mouse and finger events into engine touches in scene coordinates: the left mouse
// button is touch 0, fingers take the smallest free ids from 0. Mouse events that SDL makes
// up from fingers are ignored, so a tap counts once. Holds only which ids are down; it does
// not deliver anything (the runtime hands the result to the EventDispatcher).
#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"

namespace eng::sdl {

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    std::vector<std::pair<int, Point>> touches;
};

class TouchMapper {
public:
    // windowSize: SDL window coordinates (mouse positions); visibleSize: the scene area.
    void setGeometry(Size windowSize, Size visibleSize);
    // The touch event an SDL event stands for, if any.
    std::optional<TouchEvent> map(const SDL_Event& event);
    // Forgets every touch down (after the engine cancelled them).
    void reset();
    size_t activeCount() const { return _fingers.size() + (_mouseDown ? 1 : 0); }

private:
    Point fromWindow(float x, float y) const;
    Point fromNormalised(float x, float y) const;
    bool idInUse(int id) const;
    int freeId() const;

    Size _window{1, 1}, _visible{1, 1};
    bool _mouseDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
};

} // namespace eng::sdl
