#include "engine/platform/web/WebRuntime.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GameArea.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FirstFrameGate.h"
#include "engine/platform/LateFiles.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/View.h"
#include "engine/platform/headless/ScriptRunner.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/StatsReporter.h"
#include "engine/platform/sdl/TouchMapper.h"
#include "engine/render/gles2/GLES2Renderer.h"

namespace eng::web {
namespace {

constexpr const char* kCanvas = "#canvas";
// The page mounts IndexedDB here before the game starts.
constexpr const char* kSettingsFile = "/settings/settings.txt";
constexpr double kMaxPixelRatio = 2.0;
constexpr float kPhoneAreaCssWidth = 480.0f;
constexpr float kPhoneAreaMaxPixels = 768.0f; // the widest frame of the medium art class

// The page keeps the settings: in IndexedDB, or for this visit only where there is none.
// JavaScript below, which clang-format would break.
// clang-format off
EM_JS(void, saveSettingsOnThePage, (), {
    if (Module.picnicSaveSettings) Module.picnicSaveSettings();
});

// The game is over (the built-in player's games, a quit, the end of a script): the page says
// so, with the exit status.
EM_JS(void, tellPageTheGameEnded, (int status), {
    if (Module.onGameEnded) Module.onGameEnded(status);
});
// What the page is still downloading when the game starts: bit 0 the rest of the art class,
// bit 1 the sounds (eng::LateFiles' groups). It calls picnic_files_arrived for each later.
EM_JS(int, filesStillComing, (), {
    const late = Module.picnicLateFiles || {};
    return (late.art ? 1 : 0) | (late.sounds ? 2 : 0);
});

// The page's own background takes the game's border colour: it shows behind the safe areas.
EM_JS(void, tellPageTheBorderColour, (int r, int g, int b), {
    if (Module.onBorderColour) Module.onBorderColour(r, g, b);
});

// The picture cannot be drawn again after a lost context: the page says so.
EM_JS(void, tellPageTheDrawingFailed, (), {
    if (Module.onDrawingFailed) Module.onDrawingFailed();
});

// The browser's languages, strongest first, separated by commas, into out (at most size bytes).
EM_JS(void, readBrowserLanguages, (char* out, int size), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    stringToUTF8(Array.from(list).join(","), out, size);
});
// clang-format on

// The person's wishes, as the browser states them (navigator.languages).
std::vector<std::string> browserLanguages() {
    std::array<char, 1024> text{};
    readBrowserLanguages(text.data(), static_cast<int>(text.size()));
    std::vector<std::string> wishes;
    std::string_view rest(text.data());
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        wishes.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return wishes;
}

struct Web {
    Application* app = nullptr;
    RefPtr<sdl::SdlGLView> view;
    gles2::GLES2Renderer* renderer = nullptr; // owned by the Director
    sdl::TouchMapper touches;
    std::unique_ptr<sdl::StatsReporter> stats;
    // A --script run: the page fetched the file into the virtual file system before main.
    std::ifstream scriptFile;
    std::unique_ptr<ScriptRunner> script;
    bool seeded = false;
    bool hidden = false;
    bool contextLost = false;    // the canvas's WebGL context is gone until the browser restores it
    Rgba pageBorder{0, 0, 0, 0}; // the colour the page was last told (none yet)
    double lastSeconds = 0;
    double cssWidth = 0, cssHeight = 0, pixelRatio = 0;
};

Web& web() {
    static Web state;
    return state;
}

double secondsNow() { return emscripten_get_now() / 1000.0; }

// Gives the canvas the drawing size its CSS size asks for, when that changed (a resize, a
// rotation, the page moved to a screen of another pixel ratio).
void fitCanvas(Web& w) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    if (cssW <= 0 || cssH <= 0) return;
    if (cssW == w.cssWidth && cssH == w.cssHeight && ratio == w.pixelRatio) return;
    w.cssWidth = cssW;
    w.cssHeight = cssH;
    w.pixelRatio = ratio;
    const Size pixels = canvasPixels({static_cast<float>(cssW), static_cast<float>(cssH)}, ratio);
    // Setting a canvas's size makes its drawing buffer anew, even at the same size.
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size(kCanvas, &canvasW, &canvasH);
    if (canvasW != static_cast<int>(pixels.width) || canvasH != static_cast<int>(pixels.height))
        emscripten_set_canvas_element_size(kCanvas, static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    // SDL's Emscripten video reports the window's CSS size as its drawable: the canvas's own
    // pixels are what the renderer must cover.
    if (w.view) w.view->setDrawableSize(pixels);
}

void followBorderColour(Web& w) {
    if (!w.view) return;
    const Rgba border = w.view->getBorderColor();
    if (border == w.pageBorder) return;
    w.pageBorder = border;
    tellPageTheBorderColour(border.r, border.g, border.b);
}

void endRun(Web& w) {
    FirstFrameGate::open();
    emscripten_cancel_main_loop();
    shutdownEngine();
    View::setFactory(nullptr);
    w.renderer = nullptr;
    w.view.reset();
    AudioEngine::setInstance(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Hands the browser's touches to the game. A canvas that shows nothing takes no new touches
// and moves nothing; a finger already down may still lift, so that nothing stays held.
void deliverTouches(Web& w) {
    const sdl::SdlGLView& view = *w.view.get();
    w.touches.setGeometry(
        {view.windowSize(), view.getDrawableSize(), view.getPictureArea(), view.getPictureSize().width});
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        auto touch = w.touches.map(event);
        if (!touch) continue;
        const bool ends = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled;
        if (!w.contextLost || ends) EventDispatcher::getInstance()->dispatchTouches(touch->phase, touch->touches);
    }
}

// Ends the run when its script has finished or the game asked to quit; true when it did.
bool endRunIfOver(Web& w) {
    if (w.script && w.script->finished()) {
        const int status = w.script->status();
        w.script.reset();
        w.scriptFile.close();
        endRun(w);
        tellPageTheGameEnded(status);
        return true;
    }
    if (!w.script && isQuitRequested()) {
        endRun(w);
        tellPageTheGameEnded(0);
        return true;
    }
    return false;
}

// After a drawn frame: what waited for the first one, the page's border colour, and --stats'
// line once a second.
void afterFrame(Web& w, double now) {
    FirstFrameGate::open();
    followBorderColour(w);
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (w.stats && renderer) {
        if (auto line = w.stats->frame(renderer->lastFrameStats(), now)) log("%s", line->c_str());
    }
}

void frame(void* arg) {
    Web& w = *static_cast<Web*>(arg);
    fitCanvas(w);
    deliverTouches(w);
    if (w.contextLost) {
        // Nothing can be drawn: the game waits, and its clock does not run on meanwhile.
        w.lastSeconds = secondsNow();
        return;
    }
    if (endRunIfOver(w)) return;
    const double now = secondsNow();
    if (w.script) {
        // The script's frames are its own: one of 1/60 s per callback, as in a headless run.
        w.lastSeconds = now;
        w.script->advance(1);
        afterFrame(w, now);
        return;
    }
    // A seeded run steps exactly 1/60 s per frame, whatever the browser's frame timing, so it
    // plays the same game as anywhere else; otherwise a long stall counts as one slow frame.
    const double dt = w.seeded ? 1.0 / 60.0 : std::clamp(now - w.lastSeconds, 0.0, 0.25);
    w.lastSeconds = now;
    Director* director = Director::getInstance();
    if (!director->isAnimating()) return;
    playFrame(static_cast<float>(dt));
    afterFrame(w, now);
}

// The browser dropped the canvas's GL objects (memory is short, the GPU was reset). Returning
// true asks for the context back.
EM_BOOL onContextLost(int, const void*, void* arg) {
    Web& w = *static_cast<Web*>(arg);
    if (!w.renderer || w.contextLost) return EM_TRUE;
    trace("webgl context lost");
    w.contextLost = true;
    // The game is kept as it is: what a finger or the built-in player holds stays held.
    w.renderer->contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* arg) {
    Web& w = *static_cast<Web*>(arg);
    if (!w.renderer || !w.contextLost) return EM_TRUE;
    std::string error;
    if (!w.renderer->contextRestored(error)) {
        warn("The picture cannot be drawn again: %s", error.c_str());
        tellPageTheDrawingFailed();
        return EM_TRUE;
    }
    trace("webgl context restored");
    w.contextLost = false;
    w.lastSeconds = secondsNow();
    return EM_TRUE;
}

// Opens the canvas's view and its GL renderer, which the Director then owns; false, with the
// reason logged, when the page cannot be drawn on.
bool openCanvas(Web& w, const Application& app) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Cannot start the display: %s", SDL_GetError());
        return false;
    }
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    sdl::SdlGLView::Settings settings;
    // The canvas's own pixels from the start (SDL sizes the canvas to the window and leaves its
    // CSS size alone), so the drawing buffer is made once, at its size.
    settings.frameSize =
        canvasPixels({static_cast<float>(std::max(cssW, 1.0)), static_cast<float>(std::max(cssH, 1.0))},
                     emscripten_get_device_pixel_ratio());
    // The page sizes the canvas (CSS) and the runtime its pixels; SDL keeps its hands off both.
    settings.resizable = false;
    settings.highDpi = false;
    settings.surface = app.getSurfaceAttributes();
    settings.surface.alpha = 0; // an opaque canvas: the page never shows through the game
    settings.surface.depth = 0; // the renderer never tests depth: no depth buffer to allocate
    std::string error;
    sdl::SdlGLView* view = sdl::SdlGLView::create(settings, error);
    std::unique_ptr<gles2::GLES2Renderer> renderer;
    if (view) renderer = gles2::GLES2Renderer::create(error);
    if (!view || !renderer) {
        log("Cannot draw on the page: %s", error.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    w.view.reset(view);
    fitCanvas(w);
    renderer->followView(view);
    w.renderer = renderer.get();
    emscripten_set_webglcontextlost_callback(kCanvas, &w, false, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &w, false, onContextRestored);
    Director::getInstance()->setRenderer(std::move(renderer));
    view->offerAsEveryView();
    return true;
}

// What the page is still downloading arrives later; the sounds open the audio device.
void expectLateFiles() {
    const int late = filesStillComing();
    if (late & 1) LateFiles::expect(LateFiles::ART);
    if (late & 2) LateFiles::expect(LateFiles::SOUNDS);
    // Suspended until the page's first touch end or click resumes the browser's audio. Until the
    // sounds are there the silent engine keeps what the game asks for and hands it over.
    LateFiles::whenArrived(LateFiles::SOUNDS, [] { AudioEngine::openDevice(); });
}

// A --script run reads the file the page fetched before main; false when it cannot.
bool startScript(Web& w, Application& app, const std::string& file) {
    w.scriptFile.open(file);
    if (!w.scriptFile) {
        warn("Cannot read the script '%s'", file.c_str());
        return false;
    }
    // Pixels cannot be read back into a file here; a screenshot line says so and stops.
    w.script = std::make_unique<ScriptRunner>(app, [](const std::string& shot) {
        warn("screenshot %s: screenshots are not supported in the browser", shot.c_str());
        return false;
    });
    w.script->start(w.scriptFile, file);
    return true;
}

int runInBrowser(Application& app, const Options& options) {
    Web& w = web();
    w.app = &app;
    w.seeded = options.seed.has_value();
    if (options.settingsFile.empty()) SettingsStore::getInstance()->setFilePath(kSettingsFile);
    SettingsStore::setAfterWrite(saveSettingsOnThePage);
    if (!openCanvas(w, app)) return 1;
    expectLateFiles();
    UrlOpener::setInstance(std::make_unique<sdl::SdlUrlOpener>());
    if (options.stats) w.stats = std::make_unique<sdl::StatsReporter>();

    // What the launch asks of the network goes out once the first frame is drawn.
    FirstFrameGate::close();
    if (!app.applicationDidFinishLaunching()) {
        log("The application could not start");
        endRun(w);
        return 1;
    }
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(w.view.get());
    w.view->show();
    w.lastSeconds = secondsNow();
    if (!options.script.empty() && !startScript(w, app, options.script)) {
        endRun(w);
        return 2;
    }
    // One frame per animation frame of the browser; runApplication returns now and the page
    // goes on calling frame().
    emscripten_set_main_loop_arg(frame, &w, 0, false);
    return 0;
}

} // namespace

Size canvasPixels(Size css, double devicePixelRatio) {
    double ratio = std::clamp(std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0, 1.0, kMaxPixelRatio);
    const PixelRect area =
        fitGameArea(static_cast<int>(std::lround(css.width)), static_cast<int>(std::lround(css.height)));
    if (!area.empty() && static_cast<float>(area.width) < kPhoneAreaCssWidth)
        ratio = std::clamp(static_cast<double>(kPhoneAreaMaxPixels) / area.width, 1.0, ratio);
    return Size{std::max(1.0f, std::floor(css.width * static_cast<float>(ratio))),
                std::max(1.0f, std::floor(css.height * static_cast<float>(ratio)))};
}

void installWebRuntime() {
    runtimeHooks().runWindowed = runInBrowser;
    runtimeHooks().preferredLanguages = browserLanguages;
}

} // namespace eng::web

// The page calls this when a group of files that was still coming at the start (bit 0 the
// art, bit 1 the sounds, as filesStillComing says) is in the virtual file system.
extern "C" EMSCRIPTEN_KEEPALIVE void picnic_files_arrived(int group) {
    using eng::LateFiles;
    if (group == 1) LateFiles::arrive(LateFiles::ART);
    if (group == 2) LateFiles::arrive(LateFiles::SOUNDS);
}

// The page calls this on visibilitychange, pagehide and pageshow: a hidden page is the app in
// the background, as a phone sends an app there. The frame loop and the sound stop meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void picnic_page_visible(int visible) {
    using namespace eng;
    web::Web& w = web::web();
    const bool hidden = !visible;
    if (!w.app || !w.view || hidden == w.hidden) return;
    w.hidden = hidden;
    if (hidden) {
        EventDispatcher::getInstance()->cancelAllTouches();
        w.touches.reset();
        w.app->applicationDidEnterBackground();
        AudioEngine::getInstance()->pauseAll();
        emscripten_pause_main_loop();
    } else {
        AudioEngine::getInstance()->resumeAll();
        w.app->applicationWillEnterForeground();
        w.lastSeconds = web::secondsNow();
        emscripten_resume_main_loop();
    }
}
