#include "engine/platform/sdl/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

Size firstWindowSize(Size usable, Size display) {
    // No usable area reported (some window systems): the display itself, else the phone size.
    if (!(usable.width > 0 && usable.height > 0)) usable = display;
    if (!(usable.width > 0 && usable.height > 0)) return Size{480, 854};
    const float maxWidth = display.width > 0 ? std::min(usable.width, display.width) : usable.width;
    const float maxHeight = 0.9f * (display.height > 0 ? std::min(usable.height, display.height) : usable.height);
    float height = std::floor(maxHeight);
    float width = std::round(height * 9.0f / 16.0f);
    if (width > maxWidth) { // a display taller than it is wide, narrower than 9:16
        width = std::floor(maxWidth);
        height = std::round(width * 16.0f / 9.0f);
    }
    return Size{std::max(width, 1.0f), std::max(height, 1.0f)};
}

} // namespace eng::sdl
