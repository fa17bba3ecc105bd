/*
 * Sorts each SDL event in a fixed order: quit requests first, then moves to the background or
 * back, and touches last. An event that changes the lifecycle ends there and is not offered to the
 * touch mapper.
 */
#include "engine/platform/sdl/EventPump.h"

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"

namespace eng::sdl {

bool EventPump::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return false;

    switch (_lifecycle.onEvent(event)) {
        case LifecycleChange::EnterBackground:
            trace("background");
            // The engine's touches are cancelled before the mapper forgets its own, and both
            // before the application is told it goes away.
            EventDispatcher::getInstance()->cancelAllTouches();
            _touches.reset();
            _app.applicationDidEnterBackground();
            AudioEngine::getInstance()->pauseAll();
            return true;
        case LifecycleChange::EnterForeground:
            trace("foreground");
            _app.applicationWillEnterForeground();
            AudioEngine::getInstance()->resumeAll();
            return true;
        case LifecycleChange::None:
            break;
    }
    if (auto touch = _touches.map(event)) EventDispatcher::getInstance()->dispatchTouches(touch->phase, touch->touches);
    return true;
}

} // namespace eng::sdl
