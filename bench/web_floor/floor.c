/* The floor for "an emscripten SDL2 page draws its first frame": an SDL2 + GL ES 2 program that
 * only clears the canvas each frame. bench/web_page.py builds it with the web build's emcc and
 * SDL2 and races the game's page against it. */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>

static SDL_Window* window;

static void frame(void) {
    glClearColor(0.125f, 0.19f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
}

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    window = SDL_CreateWindow("floor", 0, 0, 720, 1280, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
