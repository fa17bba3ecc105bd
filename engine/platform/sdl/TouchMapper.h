// Turns SDL mouse and finger events into engine touches in scene coordinates: the left mouse
// button is touch 0, fingers take the smallest free ids from 0. Mouse events that SDL makes
// up from fingers are ignored, so a tap counts once. Only the picture (the game area) takes
// touches: one that begins in the border does nothing, and one that began inside and moves
// out stays on the picture's edge. Holds only which ids are down; it does not deliver
// anything (the runtime hands the result to the EventDispatcher).
#pragma once
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/GameArea.h"
#include "engine/core/Touch.h"

namespace eng::sdl {

// Where the scene is on screen.
struct TouchGeometry {
    Size window;       // SDL window coordinates (mouse positions)
    Size drawable;     // pixels
    PixelRect picture; // the scene's place in the drawable
    float designWidth; // scene units across the picture
};

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    std::vector<std::pair<int, Point>> touches;
};

class TouchMapper {
public:
    // A geometry with an empty window, drawable or picture (a minimised window) is ignored.
    void setGeometry(const TouchGeometry& geometry);
    // The touch event an SDL event stands for, if any.
    std::optional<TouchEvent> map(const SDL_Event& event);
    // Forgets every touch down (after the engine cancelled them).
    void reset();
    size_t activeCount() const { return _fingers.size() + (_mouseDown ? 1 : 0); }

private:
    // Scene coordinates of a window position or of a finger's (0..1 over the window); nothing
    // in the border unless `held` (a touch already down), which keeps it on the edge.
    std::optional<Point> fromWindow(float x, float y, bool held) const;
    std::optional<Point> fromNormalised(float x, float y, bool held) const;
    std::optional<Point> fromDrawable(Point pixel, bool held) const;
    // One step per kind of SDL event; an up of a known finger ends it even off the picture.
    std::optional<TouchEvent> mousePressed(const SDL_MouseButtonEvent& button);
    std::optional<TouchEvent> mouseMoved(const SDL_MouseMotionEvent& motion) const;
    std::optional<TouchEvent> mouseReleased(const SDL_MouseButtonEvent& button);
    std::optional<TouchEvent> fingerDown(const SDL_TouchFingerEvent& finger);
    std::optional<TouchEvent> fingerMovedOrUp(const SDL_TouchFingerEvent& finger, bool up);
    bool idInUse(int id) const;
    int freeId() const;

    TouchGeometry _geometry{{1, 1}, {1, 1}, {0, 0, 1, 1}, 1};
    bool _mouseDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
};

} // namespace eng::sdl
