// Packer: places rectangles on one page without overlap, leaving a margin around each, and
// picks the smallest page (power-of-two, or only as large as its contents) up to a limit that
// holds them all. It knows only sizes; it does not touch pixels and never turns a rectangle.
#pragma once

#include <optional>
#include <vector>

namespace picnic::tools {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlace {
    int x = 0; // top-left corner of the rectangle itself, inside its margin
    int y = 0;
};

struct PackResult {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<PackPlace> places; // one per input size, same order
};

// Packs `sizes` with `margin` free pixels on every side of every rectangle (so two
// neighbours are 2 * margin apart and no rectangle touches the page border closer than
// `margin`). Returns nothing when they do not fit on a `maxSide` x `maxSide` page.
std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int margin, int maxSide);

// As pack(), but the page is only as large as the rectangles need, for pages drawn without
// mipmaps or wrapping (where any size does): of the widths up to `maxSide` (multiples of 4) that
// hold them within `maxSide` rows, the one with the smallest page wins.
std::optional<PackResult> packTight(const std::vector<PackSize>& sizes, int margin, int maxSide);

} // namespace picnic::tools
