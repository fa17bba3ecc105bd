#include "engine/platform/sdl/DesktopRuntime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FirstFrameGate.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/View.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/GLDriverPin.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/platform/sdl/SdlUrlOpener.h"
#include "engine/platform/sdl/StatsReporter.h"
#include "engine/platform/sdl/WindowKeys.h"
#include "engine/platform/sdl/WindowSize.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/PngWriter.h"

namespace eng::sdl {
namespace {

using Clock = std::chrono::steady_clock;

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The window (or offscreen surface) and the GL renderer drawing into it, made ready for the
// Director: its View factory hands out this one view, titled as the application asks.
struct Surface {
    RefPtr<SdlGLView> view;
    gles2::GLES2Renderer* renderer = nullptr; // owned by the Director
};

bool openSurface(Surface& out, Size frameSize, bool fullscreen, std::string& error) {
    SdlGLView::Settings settings;
    settings.frameSize = frameSize;
    settings.fullscreen = fullscreen;
    settings.hidden = true; // shown once the application has titled it
    if (Application* app = Application::getInstance()) settings.surface = app->getSurfaceAttributes();
    SdlGLView* view = SdlGLView::create(settings, error);
    if (!view) return false;
    keepGlDriverLoaded();
    auto renderer = gles2::GLES2Renderer::create(error);
    if (!renderer) return false;
    out.view.reset(view);
    renderer->followView(view);
    out.renderer = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    view->offerAsEveryView();
    return true;
}

void closeSurface(Surface& surface) {
    // Textures free their GPU handles while the context still exists.
    shutdownEngine();
    View::setFactory(nullptr);
    surface.renderer = nullptr;
    surface.view.reset();
}

void installStats(bool on) {
    if (!on) return;
    auto reporter = std::make_shared<StatsReporter>();
    Director::getInstance()->afterDraw = [reporter] {
        const Renderer* renderer = Director::getInstance()->getRenderer();
        if (!renderer) return;
        if (auto line = reporter->frame(renderer->lastFrameStats(), secondsNow())) log("%s", line->c_str());
    };
}

// --- in a window ---

const char* setEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The window systems to open a window on, for SDL's video-driver hint: Wayland where
// WAYLAND_DISPLAY is set, then X11 where DISPLAY is; never SDL's offscreen or dummy drivers,
// which would run the game where nobody sees it. `tried` names the displays, for the message
// when none opens. Empty when there is no display at all. SDL_VIDEODRIVER, when set, is the
// user's own choice and is left to SDL.
std::string windowDrivers(std::string& tried) {
    std::string drivers;
    if (const char* wayland = setEnvironment("WAYLAND_DISPLAY")) {
        drivers = "wayland";
        tried = std::string("the Wayland display ") + wayland;
    }
    if (const char* x11 = setEnvironment("DISPLAY")) {
        drivers += drivers.empty() ? "x11" : ",x11";
        tried += (tried.empty() ? "the X display " : " nor the X display ") + std::string(x11);
    }
    return drivers;
}

// Starts SDL's video on a real window system; false after the one line that says why not.
bool startWindowSystem() {
    std::string tried;
    if (setEnvironment("SDL_VIDEODRIVER")) {
        tried = std::string("the video driver ") + setEnvironment("SDL_VIDEODRIVER") + " (SDL_VIDEODRIVER)";
    } else {
        const std::string drivers = windowDrivers(tried);
        if (drivers.empty()) {
            warn("picnic: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play "
                 "without a window");
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        warn("picnic: cannot open %s (%s); run with --headless to play without a window", tried.c_str(),
             SDL_GetError());
        SDL_Quit(); // also lets go of the session bus the failed start opened
        return false;
    }
    return true;
}

Size windowSizeFor(const Options& options) {
    if (options.frameSize) return *options.frameSize;
    SDL_Rect usable{}, display{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
    if (SDL_GetDisplayBounds(0, &display) != 0) display = {};
    return firstWindowSize(Size{static_cast<float>(usable.w), static_cast<float>(usable.h)},
                           Size{static_cast<float>(display.w), static_cast<float>(display.h)});
}

// The game's icon from its resources; a window without one is no reason to stop.
void setWindowIcon(SdlGLView& view) {
    const std::string file =
        (std::filesystem::path(FileUtils::getInstance()->getDefaultResourceRoot()) / "Resources" / "icon.png").string();
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(file);
    DecodedImage icon;
    std::string error;
    if (bytes.empty() || !decodePng(bytes.data(), bytes.size(), icon, error)) {
        warn("No window icon: %s", bytes.empty() ? ("cannot read " + file).c_str() : error.c_str());
        return;
    }
    view.setIcon(icon.rgba, icon.width, icon.height);
}

// One event of the window: its keys, its new size, the pump's lifecycle and touches. False when
// the event ends the run.
bool handleWindowEvent(const SDL_Event& event, SdlGLView& view, EventPump& pump) {
    switch (windowCommandFor(event)) {
        case WindowCommand::ToggleFullscreen:
            view.setFullscreen(!view.isFullscreen());
            return true;
        case WindowCommand::LeaveFullscreen:
            view.setFullscreen(false);
            return true;
        case WindowCommand::Quit:
            return false;
        case WindowCommand::None:
            break;
    }
    const bool resized = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    if (resized) view.updateFrameSize();
    const bool keepRunning = pump.handle(event);
    // Paused, nothing draws by itself: a resized or uncovered window still shows the picture
    // where it stood, never leftovers.
    Director* director = Director::getInstance();
    if (!director->isAnimating() &&
        (resized || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED))) {
        director->drawScene();
        view.swapBuffers();
    }
    return keepRunning;
}

// The window's frame loop, until an event or the game ends the run.
void runFrameLoop(SdlGLView& view, EventPump& pump) {
    Director* director = Director::getInstance();
    Clock::time_point last = Clock::now(), deadline = last;
    bool audioOpened = false;
    for (bool running = true; running;) {
        SDL_Event event;
        // In the background nothing runs: wait for events instead of spinning.
        if (pump.inBackground() && SDL_WaitEventTimeout(&event, 100)) running = handleWindowEvent(event, view, pump);
        while (running && SDL_PollEvent(&event)) running = handleWindowEvent(event, view, pump);
        if (!running || isQuitRequested()) break;
        pump.setGeometry(
            {view.windowSize(), view.getDrawableSize(), view.getPictureArea(), view.getPictureSize().width});
        const Clock::time_point now = Clock::now();
        if (!director->isAnimating()) {
            last = deadline = now;
            continue;
        }
        // A long stall (a dragged window, a debugger) counts as one slow frame.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
        last = now;
        playFrame(dt);
        if (!audioOpened) {
            // Opening the device takes a while: it waits until the first frame is up.
            audioOpened = true;
            FirstFrameGate::open();
            AudioEngine::openDevice();
        }
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(std::max(director->getAnimationInterval(), 0.0)));
        deadline += interval;
        if (deadline < Clock::now() - interval) deadline = Clock::now(); // too far behind: resync
        std::this_thread::sleep_until(deadline);
    }
}

int runWindowed(Application& app, const Options& options) {
    if (!startWindowSystem()) return 1;
    Surface surface;
    std::string error;
    if (!openSurface(surface, windowSizeFor(options), options.fullscreen, error)) {
        warn("Cannot open the window: %s", error.c_str());
        View::setFactory(nullptr);
        Director::getInstance()->setRenderer(nullptr);
        surface.view.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }
    UrlOpener::setInstance(std::make_unique<SdlUrlOpener>());
    installStats(options.stats);
    surface.view->setSwapInterval(1);
    setWindowIcon(*surface.view.get());

    Director* director = Director::getInstance();
    int status = 0;
    // What the launch starts on other threads waits for the first frame.
    FirstFrameGate::close();
    if (!app.applicationDidFinishLaunching()) {
        warn("The application could not start");
        status = 1;
    } else {
        if (!director->getOpenGLView()) director->setOpenGLView(surface.view.get());
        surface.view->show();
        EventPump pump(app, !options.runUnfocused);
        runFrameLoop(*surface.view.get(), pump);
    }
    FirstFrameGate::open();
    closeSurface(surface);
    AudioEngine::setInstance(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return status;
}

// --- offscreen ---

// Lives to the end of the process: the headless runtime ends the engine itself, then returns.
Surface& offscreen() {
    static struct Holder {
        Surface surface;
        ~Holder() {
            surface.view.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    } holder;
    return holder.surface;
}

bool screenshot(const std::string& file) {
    Surface& surface = offscreen();
    if (!surface.renderer || Director::getInstance()->getRenderer() != surface.renderer) {
        warn("Screenshot '%s': there is no offscreen renderer", file.c_str());
        return false;
    }
    // Draw the current frame again, without running time: the last one has been presented.
    Director::getInstance()->drawScene();
    std::string error;
    if (!gles2::writePng(file, surface.renderer->readPixels(), surface.renderer->surfaceWidth(),
                         surface.renderer->surfaceHeight(), error)) {
        warn("Screenshot: %s", error.c_str());
        return false;
    }
    return true;
}

bool startOffscreen(const Options& options) {
    installStats(options.stats);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
    } else if (openSurface(offscreen(), options.frameSize.value_or(kDefaultFrameSize), false, error)) {
        runtimeHooks().screenshot = screenshot;
        return true;
    }
    warn("Warning: no offscreen GL drawing (%s); running with the null renderer, without screenshots", error.c_str());
    View::setFactory(nullptr);
    offscreen().view.reset();
    return false;
}

} // namespace

void installDesktopRuntime() {
    RuntimeHooks& hooks = runtimeHooks();
    hooks.runWindowed = runWindowed;
    hooks.startOffscreen = startOffscreen;
}

} // namespace eng::sdl
