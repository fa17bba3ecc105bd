/*
 * Lets the CPU run at most one frame ahead by keeping a fence for the last swapped frame and
 * waiting on it after the next swap. The constructor looks up the EGL fence functions, and
 * frameSwapped falls back to glFinish when they are not there. In a browser build all of it does
 * nothing.
 */
#include "engine/platform/sdl/FrameFence.h"

#include <GLES2/gl2.h>

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#endif

namespace eng::sdl {

#ifdef __EMSCRIPTEN__

// The browser paces frames itself.
FrameFence::FrameFence() = default;
FrameFence::~FrameFence() = default;
void FrameFence::frameSwapped() {}
void FrameFence::reset() {}

#else

namespace {

PFNEGLCREATESYNCKHRPROC createSync = nullptr;
PFNEGLCLIENTWAITSYNCKHRPROC clientWaitSync = nullptr;
PFNEGLDESTROYSYNCKHRPROC destroySync = nullptr;

// Matches whole words only, since strstr would also find the name inside a longer one:
// EGL_KHR_fence_sync in EGL_KHR_fence_sync_x has an underscore after it and is passed over.
bool hasExtension(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

} // namespace

FrameFence::FrameFence() {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // eglGetProcAddress may return a pointer even for an unsupported function, so the extension
    // list decides first.
    if (!extensions || !hasExtension(extensions, "EGL_KHR_fence_sync")) return;
    createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
    destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    _display = display;
    _useFences = createSync && clientWaitSync && destroySync;
}

FrameFence::~FrameFence() { reset(); }

void FrameFence::frameSwapped() {
    if (!_useFences) {
        glFinish();
        return;
    }
    // Frame 1 finds no earlier fence and only flushes; frame 2 makes its own fence, then waits for
    // frame 1's and destroys it.
    EGLSyncKHR previous = _fence;
    _fence = createSync(_display, EGL_SYNC_FENCE_KHR, nullptr);
    if (previous) {
        // The flush also sends the fence just made, so the next wait cannot hang.
        clientWaitSync(_display, previous, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        destroySync(_display, previous);
    } else if (_fence) {
        glFlush();
    }
    if (!_fence) glFinish(); // no fence this time: wait for this frame instead
}

void FrameFence::reset() {
    if (_fence && destroySync) destroySync(_display, _fence);
    _fence = nullptr;
}

#endif

} // namespace eng::sdl
