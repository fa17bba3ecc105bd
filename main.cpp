// The native entry of the desktop build: picks the desktop's backends (the SDL window and its
// offscreen twin, the headless runtime, libcurl, SDL2_mixer once a window has its first frame;
// the silent audio engine until then and headless), then hands the game's application to the
// runtime (a window, or --headless).
#include <memory>

#include "app/GameApplication.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "engine/platform/sdl/DesktopRuntime.h"
#include "engine/platform/sdl/MixerAudioEngine.h"

int main(int argc, char** argv) {
    GameApplication app;
    eng::installHeadlessRuntime();
    eng::sdl::installDesktopRuntime();
    eng::HttpClient::setFactory([] { return std::make_unique<eng::CurlHttpClient>(); });
    eng::AudioEngine::setDeviceFactory([] { return eng::MixerAudioEngine::create(); });
    return eng::runApplication(app, argc, argv);
}
