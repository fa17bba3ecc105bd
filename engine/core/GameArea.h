// Where the game sits in a drawable of any shape. The game keeps its portrait layout, so a
// drawable wider than 3:4 or taller than 9:21 shows it in the largest rectangle of an allowed
// shape, centred, and the rest is border. Also maps a pointer position into design units.
// Pure arithmetic on pixels: no window system behind it, so the desktop window and the
// browser canvas share the very same rule. Draws nothing and keeps no state.
#pragma once
#include <optional>

#include "engine/base/Geometry.h"

namespace eng {

// Whole pixels, origin top-left, y down (as window systems and canvases count them).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The allowed shapes of the game area, width / height.
inline constexpr float kGameAreaMinAspect = 9.0f / 21.0f;
inline constexpr float kGameAreaMaxAspect = 3.0f / 4.0f;

// The largest rectangle with width / height in [minAspect, maxAspect] inside a drawable of
// this many pixels, centred. Empty when the drawable is. Passing one aspect twice fits a
// picture of exactly that shape.
PixelRect fitGameArea(int drawableWidth, int drawableHeight, float minAspect = kGameAreaMinAspect,
                      float maxAspect = kGameAreaMaxAspect);

// A drawable pixel position in design units: designWidth units span the area's width, origin
// bottom-left, y up. Nothing when the position lies outside the area (in the border).
std::optional<Point> gameAreaToDesign(const PixelRect& area, float designWidth, Point pixel);

// The nearest position inside the area: a drag that began inside and left it goes on along
// the edge, and a release out there still ends the touch.
Point clampIntoArea(const PixelRect& area, Point pixel);

// A pointer position in window units (points, CSS pixels) in drawable pixels: HiDPI windows
// have more pixels than points.
Point windowToDrawable(Point windowPoint, Size windowSize, Size drawableSize);

} // namespace eng
