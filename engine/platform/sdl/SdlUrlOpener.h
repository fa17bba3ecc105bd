// Opens web addresses with SDL_OpenURL (the desktop's browser). Owns nothing.
#pragma once

#include "engine/platform/UrlOpener.h"

namespace eng::sdl {

class SdlUrlOpener final : public UrlOpener {
protected:
    bool doOpen(const std::string& url) override;
};

} // namespace eng::sdl
