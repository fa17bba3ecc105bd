/*
 * Builds one texture page from a set of pictures and describes it as property list text. Each
 * picture is first cut to its trim rectangle, the sizes alone go to the packer, and the pixels are
 * then copied to the places it returns. Parts, sizes and places share one index, with the white
 * block one past the last frame. The trim position and whole size are kept with each frame so that
 * the text can say how far cutting moved the picture's centre.
 */
#include "atlas.h"

#include "packer.h"

#include <algorithm>
#include <sstream>

namespace picnic::tools {

// Grows a box over the pixels whose alpha is not 0, then widens it by one on each side, held
// inside the picture. In a picture 10 wide with visible columns 3 to 5, the result is x 2, width
// 5.
TrimRect visiblePart(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixel(x, y)[3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // x1 still at -1 means that no pixel was visible.
    if (x1 < 0) return {0, 0, image.width, image.height};
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, image.width - 1);
    y1 = std::min(y1 + 1, image.height - 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<Atlas> buildAtlas(const std::vector<NamedImage>& frames, int maxSide, std::string& error) {
    // The white block packs last (the smallest), so it moves none of the pictures.
    constexpr int kWhiteSide = 4;
    std::vector<TrimRect> parts;
    std::vector<PackSize> sizes;
    parts.reserve(frames.size());
    sizes.reserve(frames.size() + 1);
    for (const auto& f : frames) {
        parts.push_back(f.keepWhole ? TrimRect{0, 0, f.image.width, f.image.height} : visiblePart(f.image));
        sizes.push_back({parts.back().width, parts.back().height});
    }
    sizes.push_back({kWhiteSide, kWhiteSide});
    // The packer's margin and the extrusion below must be the same number: neighbours then lie two
    // margins apart, and each smears only into its own.
    auto packed = packTight(sizes, kAtlasMargin, maxSide);
    if (!packed) {
        error = "the frames do not fit on a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " page";
        return std::nullopt;
    }
    Atlas atlas{Image(packed->pageWidth, packed->pageHeight), {}};
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& img = frames[i].image;
        const TrimRect& part = parts[i];
        const auto& at = packed->places[i];
        atlas.page.blit(img.cropped(part.x, part.y, part.width, part.height), at.x, at.y);
        atlas.page.extrude(at.x, at.y, part.width, part.height, kAtlasMargin);
        atlas.frames.push_back(
            {frames[i].name, at.x, at.y, part.width, part.height, part.x, part.y, img.width, img.height});
    }
    Image white(kWhiteSide, kWhiteSide);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    const auto& at = packed->places[frames.size()];
    atlas.page.blit(white, at.x, at.y);
    atlas.page.extrude(at.x, at.y, kWhiteSide, kWhiteSide, kAtlasMargin);
    // Two texels in from the block's corner, so filtering around it meets only white: a block at
    // 100, 2 gives 102, 4.
    atlas.whiteX = at.x + kWhiteSide / 2;
    atlas.whiteY = at.y + kWhiteSide / 2;
    return atlas;
}

namespace {
// A length in half pixels, as the property list writes it: "3" or "-1.5".
std::string halves(int twice) {
    std::string text = std::to_string(twice / 2);
    if (twice % 2 == 0) return text;
    // Division truncates towards zero, so -1 / 2 gives 0 and loses the sign; this puts it back for
    // "-0.5".
    if (twice < 0 && twice / 2 == 0) text = "-0";
    return text + ".5";
}
} // namespace

std::string atlasPlist(const Atlas& atlas, const std::string& textureFileName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : atlas.frames) {
        // A part 5 wide at trimX 2 of a picture 10 wide gives 4 + 5 - 10 = -1, written -0.5: its
        // centre is at 4.5, not 5. Downwards, a part 4 high at trimY 1 of 10 gives 10 - 2 - 4 = 4,
        // written 2, since it sits above the middle.
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        // The offset runs from the whole picture's centre to the part's, y up.
        const std::string offset = "{" + halves(2 * f.trimX + f.width - f.sourceWidth) + "," +
                                   halves(f.sourceHeight - 2 * f.trimY - f.height) + "}";
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "}," << size
            << "}</string>\n"
            << "            <key>offset</key>\n            <string>" << offset << "</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{" << f.trimX << "," << f.trimY << "},"
            << size << "}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << f.sourceWidth << "," << f.sourceHeight
            << "}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n        <string>" << textureFileName << "</string>\n"
        << "        <key>size</key>\n        <string>{" << atlas.page.width << "," << atlas.page.height
        << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
        << "        <key>whiteTexel</key>\n        <string>{" << atlas.whiteX << "," << atlas.whiteY << "}</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

} // namespace picnic::tools
