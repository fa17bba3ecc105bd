// The native entry of the desktop build: picks the desktop's backends (the SDL window and its
// offscreen twin, the headless runtime, libcurl), then hands the game's application to the
// runtime (a window, or --headless).
#include <memory>

#include "app/GameApplication.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "engine/platform/sdl/DesktopRuntime.h"

int main(int argc, char** argv) {
    GameApplication app;
    eng::installHeadlessRuntime();
    eng::sdl::installDesktopRuntime();
    eng::HttpClient::setFactory([] { return std::make_unique<eng::CurlHttpClient>(); });
    return eng::runApplication(app, argc, argv);
}
