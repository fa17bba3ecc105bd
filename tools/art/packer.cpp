/*
 * Lays rectangles out on shelves, rows as high as their tallest member, and tries page sizes until
 * one suits. Both entry points sort once and reuse that order for each trial; they differ in that
 * one measures the fits at many widths and keeps the smallest area, while the other takes the
 * first page that holds everything.
 */
#include "packer.h"

#include <algorithm>
#include <numeric>

namespace picnic::tools {
namespace {

// Shelf packing of the rectangles, tallest first, into a page of the given size.
std::optional<std::vector<PackPlace>> shelfPack(const std::vector<PackSize>& sizes, const std::vector<size_t>& order,
                                                int margin, int pageW, int pageH) {
    std::vector<PackPlace> places(sizes.size());
    int shelfY = 0, shelfH = 0, x = 0;
    for (size_t i : order) {
        // The margin counts on both sides: 20 wide with margin 2 takes 24, so a page 64 wide holds
        // two on a shelf, at x 2 and 26, and a third starts the next.
        const int w = sizes[i].width + 2 * margin;
        const int h = sizes[i].height + 2 * margin;
        if (w > pageW) return std::nullopt;
        if (x + w > pageW) {
            shelfY += shelfH;
            x = 0;
            shelfH = 0;
        }
        if (shelfY + h > pageH) return std::nullopt;
        places[i] = {x + margin, shelfY + margin};
        x += w;
        shelfH = std::max(shelfH, h);
    }
    return places;
}

// Tallest first, then widest: shelves fill evenly.
std::vector<size_t> packingOrder(const std::vector<PackSize>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal sizes keep their input order, so the same input gives the same page.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    return order;
}

} // namespace

std::optional<PackResult> packTight(const std::vector<PackSize>& sizes, int margin, int maxSide) {
    const std::vector<size_t> order = packingOrder(sizes);
    std::optional<PackResult> best;
    for (int width = 64; width <= maxSide; width += 4) {
        auto places = shelfPack(sizes, order, margin, width, maxSide);
        if (!places) continue;
        // The trial had maxSide rows to use; this finds how many it did use, bottom margin
        // included.
        int height = 1;
        for (size_t i = 0; i < sizes.size(); ++i) height = std::max(height, (*places)[i].y + sizes[i].height + margin);
        // A tie keeps the earlier, narrower page.
        if (!best || static_cast<long>(width) * height < static_cast<long>(best->pageWidth) * best->pageHeight)
            best = PackResult{width, height, std::move(*places)};
    }
    return best;
}

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int margin, int maxSide) {
    const std::vector<size_t> order = packingOrder(sizes);
    // Candidate pages from small to large: 64x64, 128x64, 128x128, ... up to maxSide squared.
    for (int side = 64; side <= maxSide; side *= 2) {
        // At side 64 the half height, 32, is under the smallest page and is skipped.
        for (int h : {side / 2, side}) {
            if (h < 64) continue;
            if (auto places = shelfPack(sizes, order, margin, side, h)) {
                return PackResult{side, h, std::move(*places)};
            }
        }
    }
    return std::nullopt;
}

} // namespace picnic::tools
