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

} // namespace

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int margin, int maxSide) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    // Candidate pages from small to large: 64x64, 128x64, 128x128, ... up to maxSide squared.
    for (int side = 64; side <= maxSide; side *= 2) {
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
