// Atlas: one texture page holding many named frames, each kept whole (not trimmed, not
// turned) with its edges extruded into a 2-pixel margin, and the "format 2" property list
// that names them. Owns the page and the frame records; the pictures come from the caller.
#pragma once

#include "image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace picnic::tools {

struct NamedImage {
    std::string name; // frame name as the game asks for it, e.g. "plate_3.png"
    Image image;
};

struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // in pixels of the page
};

struct Atlas {
    Image page;
    std::vector<AtlasFrame> frames;
    // A texel in the middle of a small opaque white block: solid colours drawn from it join the
    // draws of the page's pictures.
    int whiteX = 0, whiteY = 0;
};

inline constexpr int kAtlasMargin = 2;

// Packs the frames onto the smallest power-of-two page not larger than maxSide; nothing
// (with `error`) when they do not fit.
std::optional<Atlas> buildAtlas(const std::vector<NamedImage>& frames, int maxSide, std::string& error);

// The property list text of the atlas, with `textureFileName` as the page's file name; its
// metadata holds the white texel as `whiteTexel` "{x,y}".
std::string atlasPlist(const Atlas& atlas, const std::string& textureFileName);

} // namespace picnic::tools
