#include "atlas.h"

#include "packer.h"

#include <algorithm>
#include <sstream>

namespace picnic::tools {

std::optional<Atlas> buildAtlas(const std::vector<NamedImage>& frames, int maxSide, std::string& error) {
    // The white block packs last (the smallest), so it moves none of the pictures.
    constexpr int kWhiteSide = 4;
    std::vector<PackSize> sizes;
    sizes.reserve(frames.size() + 1);
    for (const auto& f : frames) sizes.push_back({f.image.width, f.image.height});
    sizes.push_back({kWhiteSide, kWhiteSide});
    auto packed = pack(sizes, kAtlasMargin, maxSide);
    if (!packed) {
        error = "the frames do not fit on a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) + " page";
        return std::nullopt;
    }
    Atlas atlas{Image(packed->pageWidth, packed->pageHeight), {}};
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& img = frames[i].image;
        const auto& at = packed->places[i];
        atlas.page.blit(img, at.x, at.y);
        atlas.page.extrude(at.x, at.y, img.width, img.height, kAtlasMargin);
        atlas.frames.push_back({frames[i].name, at.x, at.y, img.width, img.height});
    }
    Image white(kWhiteSide, kWhiteSide);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    const auto& at = packed->places[frames.size()];
    atlas.page.blit(white, at.x, at.y);
    atlas.page.extrude(at.x, at.y, kWhiteSide, kWhiteSide, kAtlasMargin);
    atlas.whiteX = at.x + kWhiteSide / 2;
    atlas.whiteY = at.y + kWhiteSide / 2;
    return atlas;
}

std::string atlasPlist(const Atlas& atlas, const std::string& textureFileName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : atlas.frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "}," << size
            << "}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0}," << size << "}</string>\n"
            << "            <key>sourceSize</key>\n            <string>" << size << "</string>\n"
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
