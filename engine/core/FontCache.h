// BMFont text-format fonts ("info", "common", "page", "char", "kerning" lines), parsed once
// per file and kept for the run. Pages load through TextureCache.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Geometry.h"
#include "engine/core/Texture2D.h"

namespace eng {

struct BMGlyph {
    Rect rect;                                    // pixels in the page
    float xOffset = 0, yOffset = 0, xAdvance = 0; // pixels
    int page = 0;
};

struct BMFont {
    std::string file;
    float lineHeight = 0;          // pixels
    float base = 0;                // pixels
    std::vector<Texture2D*> pages; // held by TextureCache
    std::unordered_map<uint32_t, BMGlyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> kernings;
    const BMGlyph* glyph(uint32_t codepoint) const;
};

class FontCache {
public:
    static FontCache* getInstance();
    // nullptr when missing or malformed. The first request says so in one log line naming the
    // file and the problem; the failure is remembered, so later requests (one per label) neither
    // read the file again nor log again.
    const BMFont* getFont(const std::string& fntFile);
    // Forgets the fonts and the failures.
    void clear();

private:
    std::map<std::string, std::unique_ptr<BMFont>> _fonts;
    std::set<std::string> _failed; // requested names and resolved paths that gave no font
};

} // namespace eng
