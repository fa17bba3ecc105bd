// The entry of the web build: picks the browser's backends (the page's canvas through SDL and
// WebGL, fetch for HTTP, SDL2_mixer for the sound) and starts the game. main returns with the frame loop running; the
// application lives on with the page. The page asks artFolder first, to download only the art
// class the game will choose.
#include <emscripten.h>

#include <memory>

#include "app/GameApplication.h"
#include "engine/core/GameArea.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/http/FetchHttpClient.h"
#include "engine/platform/sdl/MixerAudioEngine.h"
#include "engine/platform/web/WebRuntime.h"

// The art folder ("Scale2") the game will choose in a viewport of this many CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* picnic_art_folder(double cssWidth, double cssHeight, double pixelRatio) {
    const eng::Size pixels =
        eng::web::canvasPixels({static_cast<float>(cssWidth), static_cast<float>(cssHeight)}, pixelRatio);
    const eng::PixelRect area = eng::fitGameArea(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    return GameApplication::artClassFor(static_cast<float>(area.width)).folder;
}

int main(int argc, char** argv) {
    static GameApplication app;
    eng::web::installWebRuntime();
    eng::HttpClient::setFactory([] { return std::make_unique<eng::FetchHttpClient>(); });
    eng::AudioEngine::setDeviceFactory([] { return eng::MixerAudioEngine::create(); });
    const int status = eng::runApplication(app, argc, argv);
    // A bad option in the address or a game that cannot start: the page shows it.
    // JavaScript, which clang-format would break.
    // clang-format off
    if (status != 0) EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0); }, status);
    // clang-format on
    return status;
}
