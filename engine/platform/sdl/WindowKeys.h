// The only keys the desktop game answers, so that a child banging the keyboard cannot leave
// it: F11 and Alt+Enter toggle full screen, Esc leaves full screen (and does nothing else),
// Ctrl+Q quits. Decides from one key event; changes nothing itself.
#pragma once
#include <SDL.h>

namespace eng::sdl {

enum class WindowCommand { None, ToggleFullscreen, LeaveFullscreen, Quit };

WindowCommand windowCommandFor(const SDL_Event& event);

} // namespace eng::sdl
