#include "engine/platform/sdl/WindowKeys.h"

namespace eng::sdl {

WindowCommand windowCommandFor(const SDL_Event& event) {
    // A held key repeats: toggling on every repeat would make the window flicker.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return WindowCommand::None;
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 && !ctrl && !alt) return WindowCommand::ToggleFullscreen;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt && !ctrl) return WindowCommand::ToggleFullscreen;
    if (key == SDLK_ESCAPE && !ctrl && !alt) return WindowCommand::LeaveFullscreen;
    if (key == SDLK_q && ctrl && !alt) return WindowCommand::Quit;
    return WindowCommand::None;
}

} // namespace eng::sdl
