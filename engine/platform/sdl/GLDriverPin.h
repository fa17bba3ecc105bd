// Keeps the GL driver's shared libraries (Mesa's EGL vendor library, the DRI driver, LLVM)
// loaded until the process ends. Unloaded at exit, their allocations lose their names and a
// leak checker can no longer tell them from ours; pinned, they stay reachable and named.
#pragma once

namespace eng::sdl {

// Call after a GL context exists (the driver is loaded then). Safe to call more than once.
void keepGlDriverLoaded();

} // namespace eng::sdl
