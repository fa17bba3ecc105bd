/*
 * Hands the address to SDL and turns its zero-for-success result into true, logging SDL's error
 * otherwise.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace eng::sdl {

bool SdlUrlOpener::doOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    warn("url: cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

} // namespace eng::sdl
