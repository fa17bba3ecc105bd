/*
 * Fits the game rectangle and converts pointer positions. A pointer goes through windowToDrawable,
 * then gameAreaToDesign with the rectangle from fitGameArea. Running clampIntoArea in between
 * pulls a stray position inside, so the conversion yields a point.
 */
#include "engine/core/GameArea.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect fitGameArea(int drawableWidth, int drawableHeight, float minAspect, float maxAspect) {
    // The negated comparisons also reject NaN aspects, which would pass a plain "<= 0" test.
    if (drawableWidth <= 0 || drawableHeight <= 0 || !(minAspect > 0) || !(maxAspect >= minAspect)) return {};
    // Too wide: the height bounds the width; too tall: the width bounds the height. In between
    // both minima are the drawable itself.
    const long wide = std::lround(static_cast<double>(drawableHeight) * maxAspect);
    const long tall = std::lround(static_cast<double>(drawableWidth) / minAspect);
    // With the default aspects, 1920 x 1080 gives wide 810 and tall 4480, clamped to 810 x 1080 at
    // x 555. The lower bound 1 keeps a very thin drawable from rounding to an empty area.
    const int width = static_cast<int>(std::clamp<long>(wide, 1, drawableWidth));
    const int height = static_cast<int>(std::clamp<long>(tall, 1, drawableHeight));
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

std::optional<Point> gameAreaToDesign(const PixelRect& area, float designWidth, Point pixel) {
    if (area.empty() || !(designWidth > 0)) return std::nullopt;
    const float left = pixel.x - static_cast<float>(area.x);
    const float fromTop = pixel.y - static_cast<float>(area.y);
    if (!(left >= 0 && left < static_cast<float>(area.width) && fromTop >= 0 &&
          fromTop < static_cast<float>(area.height)))
        return std::nullopt;
    const float scale = designWidth / static_cast<float>(area.width);
    // Measuring from the bottom edge turns y upwards; one scale serves both axes, so shapes keep
    // their proportions.
    return Point{left * scale, (static_cast<float>(area.height) - fromTop) * scale};
}

Point clampIntoArea(const PixelRect& area, Point pixel) {
    if (area.empty()) return pixel;
    // Just inside the far edges, which belong to the border.
    const float right = std::nextafter(static_cast<float>(area.x + area.width), 0.0f);
    // gameAreaToDesign excludes the far edges, so clamping to the exact edge would give nothing.
    const float bottom = std::nextafter(static_cast<float>(area.y + area.height), 0.0f);
    return Point{std::clamp(pixel.x, static_cast<float>(area.x), right),
                 std::clamp(pixel.y, static_cast<float>(area.y), bottom)};
}

Point windowToDrawable(Point windowPoint, Size windowSize, Size drawableSize) {
    if (!(windowSize.width > 0) || !(windowSize.height > 0)) return windowPoint;
    return Point{windowPoint.x * drawableSize.width / windowSize.width,
                 windowPoint.y * drawableSize.height / windowSize.height};
}

} // namespace eng
