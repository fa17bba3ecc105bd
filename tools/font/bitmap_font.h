// BitmapFont: renders a set of characters of one outline font with FreeType into a single page
// of white glyphs on transparent (so a label's tint colours them) and describes it in the BMFont
// text format. An accented letter the face lacks is drawn from its base letter and combining
// accent where the face has both; other characters it lacks (a script it does not cover) come
// from a second face drawn at the size that gives the same x-height, on the same baseline. Owns the page and the
// glyph records; it does not write files itself.
#pragma once

#include "image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace picnic::tools {

struct Glyph {
    int id = 0;                              // character code
    int x = 0, y = 0, width = 0, height = 0; // on the page
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Kerning {
    int first = 0, second = 0, amount = 0;
};

struct BitmapFont {
    std::string face; // family name, for the info line
    int size = 0;     // pixel size the glyphs were rendered at
    std::string fallbackFace;
    int fallbackSize = 0;          // pixel size of the glyphs from the second face
    std::vector<int> fromFallback; // the characters drawn from it
    std::vector<int> composed;     // drawn from the first face's base letter and accent
    bool bold = false;
    int lineHeight = 0;
    int base = 0; // from the top of a line to the baseline
    Image page;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;
};

inline constexpr int kFirstChar = 32;
inline constexpr int kLastChar = 126;

// Printable ASCII and every character of `texts` (UTF-8) but line breaks, sorted, each once.
std::vector<int> fontCharacters(const std::vector<std::string>& texts);

// Renders `chars` of `fontFile` at `pixelSize`, those it lacks from `fallbackFile` (none when
// empty); nothing (with `error`) when a font cannot be read or neither face has a character.
std::optional<BitmapFont> renderBitmapFont(const std::filesystem::path& fontFile,
                                           const std::filesystem::path& fallbackFile, const std::vector<int>& chars,
                                           int pixelSize, std::string& error);

// The BMFont text description, naming `pageFile` as its only page.
std::string bmfontText(const BitmapFont& font, const std::string& pageFile);

} // namespace picnic::tools
