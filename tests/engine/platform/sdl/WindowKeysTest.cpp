/*
 * Checks two free functions: windowCommandFor, which turns a key event into a window command or
 * None, and firstWindowSize, which picks a portrait size from the usable area and the display
 * size. Both are driven by tables, the first in a loop and the second as a parameterised suite.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/WindowKeys.h"
#include "engine/platform/sdl/WindowSize.h"

using namespace eng;
using eng::sdl::WindowCommand;

namespace {

// The defaults make a fresh press without modifiers. A repeat other than 0 marks the presses the
// system sends while a key is held down.
SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(WindowKeysTest, OnlyTheFullScreenAndQuitKeysDoAnything) {
    struct Case {
        SDL_Event event;
        WindowCommand expected;
        const char* what;
    };
    // Left and right modifiers count alike and caps lock is ignored, but a further Ctrl or Alt
    // turns a known key into None.
    const Case cases[] = {
        {key(SDLK_F11), WindowCommand::ToggleFullscreen, "F11"},
        {key(SDLK_RETURN, KMOD_LALT), WindowCommand::ToggleFullscreen, "Alt+Enter"},
        {key(SDLK_KP_ENTER, KMOD_RALT), WindowCommand::ToggleFullscreen, "Alt+keypad Enter"},
        {key(SDLK_ESCAPE), WindowCommand::LeaveFullscreen, "Esc"},
        {key(SDLK_q, KMOD_LCTRL), WindowCommand::Quit, "Ctrl+Q"},
        {key(SDLK_q, KMOD_RCTRL | KMOD_CAPS), WindowCommand::Quit, "Ctrl+Q with caps lock"},
        // What a child banging the keyboard presses.
        {key(SDLK_q), WindowCommand::None, "Q"},
        {key(SDLK_RETURN), WindowCommand::None, "Enter"},
        {key(SDLK_F4, KMOD_LALT), WindowCommand::None, "Alt+F4 is the window manager's"},
        {key(SDLK_q, KMOD_LCTRL | KMOD_LALT), WindowCommand::None, "Ctrl+Alt+Q"},
        {key(SDLK_ESCAPE, KMOD_LCTRL), WindowCommand::None, "Ctrl+Esc"},
        {key(SDLK_SPACE), WindowCommand::None, "space"},
        {key(SDLK_F11, KMOD_NONE, SDL_KEYDOWN, 1), WindowCommand::None, "F11 held down repeats nothing"},
        {key(SDLK_F11, KMOD_NONE, SDL_KEYUP), WindowCommand::None, "F11 released"},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::windowCommandFor(c.event), c.expected) << c.what;
}

struct SizeCase {
    const char* name;
    Size usable, display, expected;
};

class FirstWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FirstWindowSizeTest, PortraitAtMostNinetyPercentOfTheUsableHeight) {
    const SizeCase& c = GetParam();
    // The height is 90 percent of the usable one, cut to a whole number, and the width nine
    // sixteenths of it, rounded: 736 gives 662 and 372. If that is too wide, the width rules: 300
    // gives 300 x 533. With no usable area the display's height is used, and with neither a fixed
    // 480 x 854.
    EXPECT_EQ(sdl::firstWindowSize(c.usable, c.display), c.expected);
}

// The last argument builds the test names, in which GoogleTest takes only letters, digits and
// underscores. They must also differ from each other.
INSTANTIATE_TEST_SUITE_P(Displays, FirstWindowSizeTest,
                         ::testing::Values(SizeCase{"laptop_with_panel", {1366, 736}, {1366, 768}, {372, 662}},
                                           SizeCase{"full_hd", {1920, 1050}, {1920, 1080}, {532, 945}},
                                           SizeCase{"monitor_5x4", {1280, 1024}, {1280, 1024}, {518, 921}},
                                           SizeCase{"portrait_phone_like", {300, 1000}, {300, 1000}, {300, 533}},
                                           SizeCase{"no_usable_area", {0, 0}, {1366, 768}, {389, 691}},
                                           SizeCase{"nothing_known", {0, 0}, {0, 0}, {480, 854}}),
                         [](const ::testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

} // namespace
