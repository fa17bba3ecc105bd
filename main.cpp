// The native entry of the desktop build: creates the game's application and hands it to the
// runtime (a window, or --headless).
#include "app/GameApplication.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/sdl/DesktopRuntime.h"

int main(int argc, char** argv) {
    GameApplication app;
    eng::sdl::installDesktopRuntime();
    return eng::runApplication(app, argc, argv);
}
