// Decides from SDL window and application events when the app leaves the foreground
// (minimised, hidden, focus lost unless told to run unfocused, or sent to the background by
// the system) and when it comes back (all of those undone). Each change is reported once; it
// calls nothing itself.
#pragma once
#include <SDL.h>

namespace eng::sdl {

enum class LifecycleChange { None, EnterBackground, EnterForeground };

class Lifecycle {
public:
    explicit Lifecycle(bool pauseWhenUnfocused = true) : _pauseWhenUnfocused(pauseWhenUnfocused) {}
    LifecycleChange onEvent(const SDL_Event& event);
    bool inBackground() const { return _minimised || (_unfocused && _pauseWhenUnfocused) || _systemBackground; }

private:
    bool _pauseWhenUnfocused;
    bool _minimised = false, _unfocused = false, _systemBackground = false;
};

} // namespace eng::sdl
