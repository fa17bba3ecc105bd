#include "engine/platform/sdl/WindowKeys.h"

namespace eng::sdl {

namespace {

// A key with the modifiers it needs; Ctrl and Alt must be held exactly as given.
struct KeyCommand {
    SDL_Keycode key;
    bool ctrl;
    bool alt;
    WindowCommand command;
};

constexpr KeyCommand KEY_COMMANDS[] = {
    {SDLK_F11, false, false, WindowCommand::ToggleFullscreen},
    {SDLK_RETURN, false, true, WindowCommand::ToggleFullscreen},
    {SDLK_KP_ENTER, false, true, WindowCommand::ToggleFullscreen},
    {SDLK_ESCAPE, false, false, WindowCommand::LeaveFullscreen},
    {SDLK_q, true, false, WindowCommand::Quit},
};

} // namespace

WindowCommand windowCommandFor(const SDL_Event& event) {
    // A held key repeats: toggling on every repeat would make the window flicker.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return WindowCommand::None;
    const Uint16 mod = event.key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
    for (const KeyCommand& k : KEY_COMMANDS)
        if (k.key == event.key.keysym.sym && k.ctrl == ctrl && k.alt == alt) return k.command;
    return WindowCommand::None;
}

} // namespace eng::sdl
