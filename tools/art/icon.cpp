/*
 * Checks the SVG's size once, then rasterises it afresh for each icon size and stops at the first
 * failure, leaving the files already written.
 */
#include "icon.h"

#include "svg_raster.h"

namespace picnic::tools {

bool buildIcon(const std::filesystem::path& svg, const std::filesystem::path& outDir, std::string& error) {
    constexpr int kBase = 8;
    const auto size = svgSize(svg, error);
    if (!size) return false;
    if (size->width != kBase || size->height != kBase) {
        error = svg.string() + ": an icon is drawn 8 x 8 px, so that 16 to 512 px are whole scales";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const int pixels : kIconSizes) {
        // The division is exact for each listed size: 24 px is scale 3.
        auto image = rasteriseSvg(svg, pixels / kBase, error);
        if (!image) return false;
        if (!writePng(*image, outDir / (std::to_string(pixels) + ".png"), error)) return false;
    }
    return true;
}

} // namespace picnic::tools
