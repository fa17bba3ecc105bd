// A View backed by an SDL window with an OpenGL ES 2 context (through EGL), created with the
// surface attributes the application asks for. Owns the window and the context; the drawable
// is measured in pixels (HiDPI screens give more pixels than window points), and the frame
// size is the game area inside it.
// SDL's video subsystem must be initialised first. Does not draw: a renderer does. Every swap
// waits for the frame before it (FrameFence), so no driver queues frames without bound.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/platform/sdl/FrameFence.h"

namespace eng::sdl {

class SdlGLView : public View {
public:
    struct Settings {
        std::string title;
        Size frameSize{480, 854}; // window size, in window units (points)
        bool fullscreen = false;
        bool hidden = false;   // shown later with show()
        bool resizable = true; // the user may resize the window
        bool highDpi = true;   // a drawable of the screen's own pixels, not window points
        SurfaceAttributes surface;
    };
    // An autoreleased view, or nullptr with the reason in error.
    static SdlGLView* create(const Settings& settings, std::string& error);
    ~SdlGLView() override;

    void setTitle(const std::string& title);
    // From now on View::create hands out this view, retitled; the caller keeps its own reference.
    void offerAsEveryView();
    // The window's icon from straight-alpha RGBA pixels, top row first.
    void setIcon(const std::vector<uint8_t>& rgba, int width, int height);
    void show();
    // Desktop full screen (the display's own mode, no mode switch) or back to the window.
    void setFullscreen(bool on);
    bool isFullscreen() const;
    void swapBuffers() override;
    // Reads the drawable size again (after a resize); the game area follows.
    void updateFrameSize();
    // Window size in SDL's window coordinates (mouse events use them).
    Size windowSize() const;
    SDL_Window* window() const { return _window; }
    uint32_t windowId() const { return SDL_GetWindowID(_window); }
    // 0 turns vsync off, 1 on; false when the driver refuses.
    bool setSwapInterval(int interval);

private:
    SdlGLView() = default;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<FrameFence> _fence; // made at the first swap, with the context current
};

} // namespace eng::sdl
