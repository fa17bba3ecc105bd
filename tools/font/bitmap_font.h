// BitmapFont: renders the printable ASCII characters of one outline font with FreeType into
// a single page of white glyphs on transparent (so a label's tint colours them) and
// describes it in the BMFont text format. Owns the page and the glyph records; it does not
// write files itself.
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
    bool bold = false;
    int lineHeight = 0;
    int base = 0; // from the top of a line to the baseline
    Image page;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;
};

inline constexpr int kFirstChar = 32;
inline constexpr int kLastChar = 126;

// Renders characters kFirstChar..kLastChar of `fontFile` at `pixelSize`; nothing (with
// `error`) when the font cannot be read or lacks one of them.
std::optional<BitmapFont> renderBitmapFont(const std::filesystem::path& fontFile, int pixelSize, std::string& error);

// The BMFont text description, naming `pageFile` as its only page.
std::string bmfontText(const BitmapFont& font, const std::string& pageFile);

} // namespace picnic::tools
