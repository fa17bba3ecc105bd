/*
 * Feeds window and app events to a Lifecycle and checks the change it reports along with the state
 * it is left in. Focus, minimising, hiding and the SDL_APP events can each put it in the
 * background, and it comes back once no such reason remains.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/Lifecycle.h"

using eng::sdl::Lifecycle;
using eng::sdl::LifecycleChange;

namespace {

// A window event carries its kind in window.event, while an app event is told by its type alone,
// hence two helpers.
SDL_Event lifecycleEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(LifecycleTest, ReportsEachTripToTheBackgroundOnce) {
    constexpr auto None = LifecycleChange::None, Back = LifecycleChange::EnterBackground,
                   Fore = LifecycleChange::EnterForeground;
    struct Step {
        SDL_Event event;
        LifecycleChange expected;
        bool background; // after the event
    };
    const Step steps[] = {
        {lifecycleEvent(SDL_WINDOWEVENT_SHOWN), None, false},
        {lifecycleEvent(SDL_WINDOWEVENT_FOCUS_LOST), Back, true},
        {lifecycleEvent(SDL_WINDOWEVENT_MINIMIZED), None, true}, // already in the background
        {lifecycleEvent(SDL_WINDOWEVENT_RESTORED), None, true},  // still without focus
        {lifecycleEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Fore, false},
        {lifecycleEvent(SDL_WINDOWEVENT_MOVED), None, false},
        {lifecycleEvent(SDL_WINDOWEVENT_MINIMIZED), Back, true},
        {lifecycleEvent(SDL_WINDOWEVENT_RESTORED), Fore, false},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), Back, true},
        {appEvent(SDL_APP_DIDENTERBACKGROUND), None, true},
        {appEvent(SDL_APP_WILLENTERFOREGROUND), Fore, false},
        {appEvent(SDL_APP_DIDENTERFOREGROUND), None, false},
        {lifecycleEvent(SDL_WINDOWEVENT_HIDDEN), Back, true},
        {lifecycleEvent(SDL_WINDOWEVENT_SHOWN), Fore, false},
    };
    // One object runs through the whole table, so a step's result depends on those before it and
    // rows cannot be reordered freely. It starts in the foreground.
    Lifecycle lifecycle;
    int index = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(lifecycle.onEvent(s.event), s.expected) << "step " << index;
        EXPECT_EQ(lifecycle.inBackground(), s.background) << "step " << index;
        ++index;
    }
    EXPECT_FALSE(lifecycle.inBackground());
}

TEST(LifecycleTest, RunningUnfocusedPausesOnlyWhenMinimisedOrHidden) {
    // With false, losing focus is no reason to pause. RESTORED therefore brings the foreground
    // back, though focus was lost earlier and no FOCUS_GAINED followed.
    Lifecycle lifecycle(false);
    EXPECT_EQ(lifecycle.onEvent(lifecycleEvent(SDL_WINDOWEVENT_FOCUS_LOST)), LifecycleChange::None);
    EXPECT_FALSE(lifecycle.inBackground());
    EXPECT_EQ(lifecycle.onEvent(lifecycleEvent(SDL_WINDOWEVENT_MINIMIZED)), LifecycleChange::EnterBackground);
    EXPECT_EQ(lifecycle.onEvent(lifecycleEvent(SDL_WINDOWEVENT_RESTORED)), LifecycleChange::EnterForeground);
}

} // namespace
