// The desktop platform's two ways to run: in a window (SDL + GL ES 2 through EGL, paced at
// the Director's animation interval, until the window closes) and offscreen for --headless
// (SDL's offscreen video driver, no display needed) with screenshots. Both log --stats once
// a second. install() puts them into the engine's RuntimeHooks; main calls it before running.
#pragma once

namespace eng::sdl {

void installDesktopRuntime();

} // namespace eng::sdl
