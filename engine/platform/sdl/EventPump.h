// Delivers SDL events to the engine: touches to the EventDispatcher (through TouchMapper),
// trips to the background and back to the Application (through Lifecycle: the application
// stops and starts the Director's loop) and to the audio engine (paused while away, as on a
// phone), and says when the user asked to quit. Going to the background cancels every touch
// down. Owns the mapping and lifecycle state, nothing else.
#pragma once
#include <SDL.h>

#include "engine/platform/sdl/Lifecycle.h"
#include "engine/platform/sdl/TouchMapper.h"

namespace eng {
class Application;
} // namespace eng

namespace eng::sdl {

class EventPump {
public:
    explicit EventPump(Application& app, bool pauseWhenUnfocused = true) : _app(app), _lifecycle(pauseWhenUnfocused) {}
    void setGeometry(const TouchGeometry& geometry) { _touches.setGeometry(geometry); }
    // False when the event asks the run to end (the window closed, the process told to quit).
    bool handle(const SDL_Event& event);
    bool inBackground() const { return _lifecycle.inBackground(); }

private:
    Application& _app;
    TouchMapper _touches;
    Lifecycle _lifecycle;
};

} // namespace eng::sdl
