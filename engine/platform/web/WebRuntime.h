// The browser platform's runtime: the game on the page's canvas (SDL's Emscripten video with a
// WebGL 1 context, drawn by the GL ES 2 renderer), one frame per browser animation frame, the
// game area fitted into the viewport by the desktop window's rule and re-fitted on resize and
// rotation. The page being hidden is the app going to the background: the frame loop and the
// audio stop until it shows again. A lost WebGL context stops the drawing, the touches and
// the game's clock until the browser gives it back; then the renderer builds everything again.
// Settings are written through the page (IndexedDB, or this visit only) after every write.
// Owns the canvas view and the frame loop's state; the page (web/shell.html) owns the rest.
#pragma once
#include "engine/base/Geometry.h"

namespace eng::web {

// The canvas's drawing size for a viewport of `css` CSS pixels: devicePixelRatio for
// sharpness, at most 2, and on a phone-sized game area (under 480 CSS pixels wide) no more
// pixels than the medium art class needs, so a phone downloads and draws only that class.
Size canvasPixels(Size css, double devicePixelRatio);

// Puts the browser runtime into RuntimeHooks::runWindowed. runApplication then returns at once
// with the frame loop running; the loop ends the engine when the game asks to quit.
void installWebRuntime();

} // namespace eng::web
