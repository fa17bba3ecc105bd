// Atlas: one texture page holding many named frames, each cut down to the part that shows
// (unless it must stay whole) and never turned, with its edges extruded into a 2-pixel
// margin, and the "format 2" property list that names them with their trim offsets. Owns the
// page and the frame records; the pictures come from the caller.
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
    // Kept whole, transparent border and all: a nine-slice picture is cut into thirds of its
    // full size.
    bool keepWhole = false;
};

struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // in pixels of the page
    int trimX = 0, trimY = 0;                // where that part lies in the whole picture
    int sourceWidth = 0, sourceHeight = 0;   // the whole picture
};

struct Atlas {
    Image page;
    std::vector<AtlasFrame> frames;
    // A texel in the middle of a small opaque white block: solid colours drawn from it join the
    // draws of the page's pictures.
    int whiteX = 0, whiteY = 0;
};

inline constexpr int kAtlasMargin = 2;

// The part of the picture that shows: its pixels that are not fully transparent, with one
// transparent pixel kept around them where the picture has one, so that filtering fades out at
// the cut edge exactly as it did on the whole picture. The whole picture when nothing shows.
struct TrimRect {
    int x = 0, y = 0, width = 0, height = 0;
};
TrimRect visiblePart(const Image& image);

// Packs the frames onto the smallest page not larger than maxSide (a power of two wide, only as
// tall as they need); nothing (with `error`) when they do not fit.
std::optional<Atlas> buildAtlas(const std::vector<NamedImage>& frames, int maxSide, std::string& error);

// The property list text of the atlas, with `textureFileName` as the page's file name; its
// metadata holds the white texel as `whiteTexel` "{x,y}".
std::string atlasPlist(const Atlas& atlas, const std::string& textureFileName);

} // namespace picnic::tools
