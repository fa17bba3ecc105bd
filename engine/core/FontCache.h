// BMFont text-format fonts ("info", "common", "page", "char", "kerning" lines), parsed once
// per file and kept for the run. Pages load through TextureCache.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/core/Texture2D.h"

namespace eng {

struct BMGlyph {
    Rect rect;         // pixels in the page
    float xOffset = 0, yOffset = 0, xAdvance = 0; // pixels
    int page = 0;
};

struct BMFont {
    std::string file;
    float lineHeight = 0; // pixels
    float base = 0;       // pixels
    std::vector<Texture2D*> pages; // held by TextureCache
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> kernings;
    const BMGlyph* glyph(uint32_t codepoint) const;
};

class FontCache {
public:
    static FontCache* getInstance();
    // nullptr (and one log line naming the file and the problem) when missing or malformed.
    const BMFont* getFont(const std::string& fntFile);
    void clear();

private:
    std::map<std::string, std::unique_ptr<BMFont>> _fonts;
};

} // namespace eng
