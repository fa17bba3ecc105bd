/*
 * Opens an SDL window with a GL ES 2 context and presents frames through it. create() makes the
 * window, then the context, and destroys the window again if the context fails; the other methods
 * rely on both existing. updateFrameSize passes on the drawable's size in pixels, while windowSize
 * answers in window units. swapBuffers adds the fence that keeps the CPU from running far ahead.
 */
#include "engine/platform/sdl/SdlGLView.h"

namespace eng::sdl {

SdlGLView* SdlGLView::create(const Settings& settings, std::string& error) {
    // The hint and the attributes have to be in place before the window is created, since SDL uses
    // them then. The reset clears values left from an earlier window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, settings.surface.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, settings.surface.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, settings.surface.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, settings.surface.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.surface.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.surface.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The cast cuts fractions off, so 0.5 becomes 0 and is refused below.
    const int w = static_cast<int>(settings.frameSize.width), h = static_cast<int>(settings.frameSize.height);
    if (w <= 0 || h <= 0) {
        error = "the window size must be positive";
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create a GL ES 2 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto* view = new SdlGLView();
    view->_window = window;
    view->_context = context;
    view->_title = settings.title;
    view->updateFrameSize();
    view->autorelease();
    return view;
}

SdlGLView::~SdlGLView() {
    // The fence belongs to the context, so it goes first; left to the member's own destruction, it
    // would outlast both context and window.
    _fence.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

void SdlGLView::setTitle(const std::string& title) {
    _title = title;
    SDL_SetWindowTitle(_window, title.c_str());
}

void SdlGLView::offerAsEveryView() {
    // The factory holds a bare pointer, so this view has to live for as long as the factory may be
    // called.
    View::setFactory([this](const std::string& title, Size) -> View* {
        setTitle(title);
        retain(); // the factory's result is autoreleased
        autorelease();
        return this;
    });
}

void SdlGLView::setIcon(const std::vector<uint8_t>& rgba, int width, int height) {
    // Four bytes a pixel: a 32 by 32 icon needs 4096 bytes, and a shorter buffer is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void SdlGLView::show() { SDL_ShowWindow(_window); }

void SdlGLView::setFullscreen(bool on) {
    if (on == isFullscreen()) return;
    SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The desktop full screen flag contains this bit, so the test covers both kinds.
bool SdlGLView::isFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlGLView::swapBuffers() {
    SDL_GL_SwapWindow(_window);
    if (!_fence) _fence = std::make_unique<FrameFence>();
    _fence->frameSwapped();
}

void SdlGLView::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // A drawable of zero size is ignored and the last size stays.
    if (w > 0 && h > 0) setDrawableSize(Size{static_cast<float>(w), static_cast<float>(h)});
}

Size SdlGLView::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

bool SdlGLView::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

} // namespace eng::sdl
