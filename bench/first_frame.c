/* Preloaded (LD_PRELOAD) into an SDL program to end it right after it has presented its first
 * frame, so that timing the whole process gives launch to first frame. Catches both ways a
 * program presents: SDL_GL_SwapWindow (our own GL code) and SDL_RenderPresent (SDL's renderer,
 * as testsprite2 uses it). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real) real(window);
    _exit(0);
}

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    _exit(0);
}
