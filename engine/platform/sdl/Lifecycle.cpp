/*
 * Keeps three separate reasons for being away (minimised, unfocused, sent back by the system) and
 * reports a change only when their combined result flips.
 */
#include "engine/platform/sdl/Lifecycle.h"

namespace eng::sdl {

LifecycleChange Lifecycle::onEvent(const SDL_Event& event) {
    // Comparing before and after drops repeats. With pausing on lost focus, losing focus and then
    // being minimised gives one EnterBackground, a restore without focus gives None, and regaining
    // focus gives EnterForeground.
    const bool before = inBackground();
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                _minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                _minimised = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _unfocused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _unfocused = false;
                break;
            default:
                break;
        }
    } else if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND) {
        _systemBackground = true;
    } else if (event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND) {
        _systemBackground = false;
    }
    const bool after = inBackground();
    if (before == after) return LifecycleChange::None;
    return after ? LifecycleChange::EnterBackground : LifecycleChange::EnterForeground;
}

} // namespace eng::sdl
