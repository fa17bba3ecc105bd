// The size of the first window when the command line does not give one: the game's portrait
// 9:16 shape, at most 90 % of the display's usable height (what panels and docks leave) and
// never larger than the display. Window units (points), as SDL_CreateWindow takes them.
#pragma once
#include "engine/base/Geometry.h"

namespace eng::sdl {

Size firstWindowSize(Size usable, Size display);

} // namespace eng::sdl
