/*
 * Renders a list of characters into one packed page with metrics and kerning, then describes the
 * result as BMFont text. fontCharacters makes the list, renderBitmapFont does the drawing and
 * bmfontText prints the finished font. Packing waits until every glyph is drawn, because placement
 * needs all the sizes. Until then the glyph records, sizes and bitmaps lie in three vectors that
 * share one index, so they must be appended to together.
 */
#include "bitmap_font.h"

#include "packer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/base/Utf8.h"

namespace picnic::tools {
namespace {

constexpr int kGlyphMargin = 1; // two free pixels between neighbours on the page
constexpr int kMaxPage = 2048;

struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// Rounds a 26.6 fixed-point value (64 units to the pixel) up to whole pixels: 640 units stay 10,
// while 641 become 704 >> 6 = 11.
int ceil26_6(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

FacePtr openFace(FT_Library lib, const std::filesystem::path& file, int pixelSize, std::string& error) {
    FT_Face raw = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &raw)) {
        error = "cannot read the font " + file.string();
        return nullptr;
    }
    // Owned from here on, so the early return below also frees the face.
    FacePtr face(raw);
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize))) {
        error = file.string() + ": cannot be drawn at " + std::to_string(pixelSize) + " px";
        return nullptr;
    }
    return face;
}

// The height of the face's "x" at its current size, in pixels (0 when it has none).
double xHeight(FT_Face face) {
    const FT_UInt index = FT_Get_Char_Index(face, 'x');
    // Hinting is off so that the height keeps its fraction. A height snapped to whole pixels would
    // skew the ratio from which the fallback size is worked out.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING)) return 0;
    return static_cast<double>(face->glyph->metrics.height) / 64.0;
}

// One glyph as FreeType draws it: white with the coverage as alpha, its bitmap's place from the
// pen (left, and top above the baseline) and the pen's advance, in pixels.
struct DrawnGlyph {
    Image image;
    int left = 0, top = 0, advance = 0;
};

// Renders into the face's single glyph slot and copies the coverage out, so the result outlives
// the next load. It gives nothing when the face has no glyph for `c` (index 0) or FreeType fails.
// A blank such as the space gives an empty image that still carries its advance.
std::optional<DrawnGlyph> drawGlyph(FT_Face face, int c) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER)) return std::nullopt;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // Adding 32, half a pixel, before the shift rounds the advance to the nearest pixel: 600 units
    // give 9 and 610 give 10.
    DrawnGlyph drawn{Image(static_cast<int>(bm.width), static_cast<int>(bm.rows)), g->bitmap_left, g->bitmap_top,
                     static_cast<int>((g->advance.x + 32) >> 6)};
    for (int y = 0; y < drawn.image.height; ++y) {
        for (int x = 0; x < drawn.image.width; ++x) {
            std::uint8_t* p = drawn.image.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Rows are bm.pitch bytes apart, which can be more than the width.
            p[3] = bm.buffer[y * bm.pitch + x];
        }
    }
    return drawn;
}

// Letters a face often lacks though it has their base letter and accent: drawn from those two,
// so they keep the face's look. Latvian's cedillas are commas below, and ī takes the dotless i.
struct Composition {
    // Unicode code points. `mark` is a combining accent, which the face must have as a glyph of
    // its own.
    int letter, base, mark;
};
// The marks are the macron (0x304), dot above (0x307), comma below (0x326) and ogonek (0x328). A
// row with a new mark also depends on isBelowMark putting it on the right side of the letter.
constexpr Composition kCompositions[] = {
    {0x100, 'A', 0x304}, {0x101, 'a', 0x304}, {0x10A, 'C', 0x307}, {0x10B, 'c', 0x307}, {0x112, 'E', 0x304},
    {0x113, 'e', 0x304}, {0x116, 'E', 0x307}, {0x117, 'e', 0x307}, {0x118, 'E', 0x328}, {0x119, 'e', 0x328},
    {0x120, 'G', 0x307}, {0x121, 'g', 0x307}, {0x122, 'G', 0x326}, {0x12A, 'I', 0x304}, {0x12B, 0x131, 0x304},
    {0x12E, 'I', 0x328}, {0x12F, 'i', 0x328}, {0x136, 'K', 0x326}, {0x137, 'k', 0x326}, {0x13B, 'L', 0x326},
    {0x13C, 'l', 0x326}, {0x145, 'N', 0x326}, {0x146, 'n', 0x326}, {0x14C, 'O', 0x304}, {0x14D, 'o', 0x304},
    {0x16A, 'U', 0x304}, {0x16B, 'u', 0x304}, {0x172, 'U', 0x328}, {0x173, 'u', 0x328}, {0x17B, 'Z', 0x307},
    {0x17C, 'z', 0x307}, {0x218, 'S', 0x326}, {0x219, 's', 0x326}, {0x21A, 'T', 0x326}, {0x21B, 't', 0x326},
};
constexpr int kAboveMarkGap = 1; // pixels between a capital and the accent raised over it

// Marks in this range keep the height the face gives them. Any other mark counts as sitting above
// and may be raised by composeGlyph.
bool isBelowMark(int mark) { return mark >= 0x323 && mark <= 0x328; }

// The letter drawn from its base and its combining accent in `face`, where the table has it
// and the face has both: the accent centred on the base's ink (an ogonek at its right foot),
// above the x-height as the face draws it, raised over taller letters.
std::optional<DrawnGlyph> composeGlyph(FT_Face face, int c) {
    const Composition* found = nullptr;
    for (const Composition& k : kCompositions)
        if (k.letter == c) found = &k;
    if (!found) return std::nullopt;
    auto base = drawGlyph(face, found->base), mark = drawGlyph(face, found->mark), x = drawGlyph(face, 'x');
    // The x is needed only for its top edge. A base or mark without ink is refused, as there would
    // be nothing to align.
    if (!base || !mark || !x || base->image.width == 0 || mark->image.width == 0) return std::nullopt;
    // The mark's own left bearing is ignored. With a base at left 1, 10 wide, and a mark 4 wide, a
    // centred mark lands at 1 + 6 / 2 = 4 and an ogonek at 1 + 10 - 4 = 7.
    int markLeft = found->mark == 0x328 ? base->left + base->image.width - mark->image.width
                                        : base->left + (base->image.width - mark->image.width) / 2;
    int markTop = mark->top;
    if (!isBelowMark(found->mark) && base->top > x->top) {
        // The accent sits on the x-height in the face; over a capital it sits on the capital.
        const int markBottom = mark->top - mark->image.height;
        // A mark with top 16 and height 3 has its bottom at 13. Over a capital with top 14 it
        // rises by 14 + 1 - 13 = 2, which leaves one free row. The max keeps a mark that is
        // already clear where it is.
        markTop += std::max(0, base->top + kAboveMarkGap - markBottom);
    }
    // The box around both parts, measured from the pen with y growing upwards. Image rows grow
    // downwards, which is why the copy below uses `top - partTop`.
    const int left = std::min(base->left, markLeft);
    const int right = std::max(base->left + base->image.width, markLeft + mark->image.width);
    const int top = std::max(base->top, markTop);
    const int bottom = std::min(base->top - base->image.height, markTop - mark->image.height);
    // The advance is the base letter's alone, so the accented letter takes the same space in a
    // line even where its accent is wider.
    DrawnGlyph out{Image(right - left, top - bottom), left, top, base->advance};
    for (const auto& [part, partLeft, partTop] :
         {std::tuple{&base->image, base->left, base->top}, std::tuple{&mark->image, markLeft, markTop}}) {
        for (int y = 0; y < part->height; ++y) {
            for (int px = 0; px < part->width; ++px) {
                std::uint8_t* to = out.image.pixel(partLeft - left + px, top - partTop + y);
                to[0] = to[1] = to[2] = 255;
                // The two boxes can overlap. Taking the larger alpha keeps a transparent corner of
                // the mark from erasing ink of the base.
                to[3] = std::max(to[3], part->pixel(px, y)[3]);
            }
        }
    }
    return out;
}

// Pads to at least four digits: 0x12B gives 012B, and codes above FFFF are printed whole.
std::string hex(int c) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::vector<int> fontCharacters(const std::vector<std::string>& texts) {
    // The set both sorts and removes duplicates. ASCII 32 to 126 goes in first, so no texts at all
    // still give 95 characters. Control codes below 0x20 and 0x7f in the texts are left out.
    std::set<int> chars;
    for (int c = kFirstChar; c <= kLastChar; ++c) chars.insert(c);
    for (const std::string& text : texts)
        for (uint32_t cp : eng::decodeUtf8(text))
            if (cp >= 0x20 && cp != 0x7f) chars.insert(static_cast<int>(cp));
    return {chars.begin(), chars.end()};
}

// Tries each character in the first face, then as a composition from that face, then in the
// fallback, and gives up at the first one that none can supply. A returned font therefore covers
// all of `chars`. Each entry gets its own record, so the list should hold no duplicates.
std::optional<BitmapFont> renderBitmapFont(const std::filesystem::path& fontFile,
                                           const std::filesystem::path& fallbackFile, const std::vector<int>& chars,
                                           int pixelSize, std::string& error) {
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib)) {
        error = "cannot start FreeType";
        return std::nullopt;
    }
    // Declared before the faces so that it is destroyed after them: FT_Done_FreeType also discards
    // faces that are still open, and releasing those again would touch freed memory.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> lib(rawLib);
    auto face = openFace(lib.get(), fontFile, pixelSize, error);
    if (!face) return std::nullopt;
    FacePtr fallback;
    int fallbackSize = 0;
    if (!fallbackFile.empty()) {
        // The second face at the size whose x-height matches the first's, so mixed text reads
        // as one size.
        fallback = openFace(lib.get(), fallbackFile, pixelSize, error);
        if (!fallback) return std::nullopt;
        const double own = xHeight(face.get()), other = xHeight(fallback.get());
        // At 32 px, x-heights of 16 and 20 give 32 * 16 / 20 = 25.6, so the second face is drawn
        // at 26 px. If it has no x there is nothing to match, and it keeps pixelSize.
        fallbackSize = other > 0 ? std::max(1, static_cast<int>(std::lround(pixelSize * own / other))) : pixelSize;
        if (FT_Set_Pixel_Sizes(fallback.get(), 0, static_cast<FT_UInt>(fallbackSize))) {
            error = fallbackFile.string() + ": cannot be drawn at " + std::to_string(fallbackSize) + " px";
            return std::nullopt;
        }
    }

    BitmapFont font;
    font.face = face->family_name ? face->family_name : fontFile.stem().string();
    font.size = pixelSize;
    font.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    if (fallback) {
        font.fallbackFace = fallback->family_name ? fallback->family_name : fallbackFile.stem().string();
        font.fallbackSize = fallbackSize;
    }
    const FT_Size_Metrics& m = face->size->metrics;
    // The first face alone sets the baseline and the line height, also for glyphs that come from
    // the fallback.
    font.base = ceil26_6(m.ascender);
    font.lineHeight = ceil26_6(m.height);

    std::vector<Image> bitmaps;
    std::vector<PackSize> sizes;
    std::vector<int> ownChars;
    for (int c : chars) {
        std::optional<DrawnGlyph> drawn;
        // A character the first face has but cannot draw is not tried elsewhere: `drawn` stays
        // empty and the whole render fails below.
        if (FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c)) != 0) {
            drawn = drawGlyph(face.get(), c);
            ownChars.push_back(c);
        } else if ((drawn = composeGlyph(face.get(), c))) {
            font.composed.push_back(c);
        } else if (fallback && FT_Get_Char_Index(fallback.get(), static_cast<FT_ULong>(c)) != 0) {
            drawn = drawGlyph(fallback.get(), c);
            font.fromFallback.push_back(c);
        }
        if (!drawn) {
            error = fontFile.string() + (fallback ? " and " + fallbackFile.string() : std::string()) +
                    " have no glyph for character U+" + hex(c);
            return std::nullopt;
        }
        Glyph glyph;
        glyph.id = c;
        glyph.width = drawn->image.width;
        glyph.height = drawn->image.height;
        glyph.xoffset = drawn->left;
        // FreeType's top counts up from the baseline, while yoffset counts down from the top of
        // the line. With base 30 and top 22 the glyph starts 8 rows down; one that reaches above
        // the base gets a negative offset.
        glyph.yoffset = font.base - drawn->top;
        glyph.xadvance = drawn->advance;
        font.glyphs.push_back(glyph);
        sizes.push_back({drawn->image.width, drawn->image.height});
        // Moved last, because the lines above still read the image's size.
        bitmaps.push_back(std::move(drawn->image));
    }

    auto packed = pack(sizes, kGlyphMargin, kMaxPage);
    if (!packed) {
        error = fontFile.string() + ": the glyphs do not fit on one page";
        return std::nullopt;
    }
    font.page = Image(packed->pageWidth, packed->pageHeight);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        font.glyphs[i].x = packed->places[i].x;
        font.glyphs[i].y = packed->places[i].y;
        // Blank glyphs have nothing to copy, but their records stay for the advance.
        if (bitmaps[i].width > 0 && bitmaps[i].height > 0) {
            font.page.blit(bitmaps[i], font.glyphs[i].x, font.glyphs[i].y);
        }
    }

    // Kerning pairs of the first face only: the second face's glyphs have no pairs with them.
    if (FT_HAS_KERNING(face.get())) {
        // Every ordered pair is looked up, so 200 characters mean 40,000 lookups. Composed
        // characters are not in ownChars and get no pairs.
        for (int a : ownChars) {
            for (int b : ownChars) {
                FT_Vector k{};
                FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), a), FT_Get_Char_Index(face.get(), b),
                               FT_KERNING_DEFAULT, &k);
                // Rounds to the nearest pixel in the same way for both signs: 40 units give 1 and
                // -40 give -1, while 20 give 0 and the pair is dropped.
                const int amount = static_cast<int>(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                if (amount != 0) font.kernings.push_back({a, b, amount});
            }
        }
    }
    return font;
}

std::string bmfontText(const BitmapFont& font, const std::string& pageFile) {
    std::ostringstream out;
    // unicode=1 says that the ids below are Unicode code points. The spacing is twice the margin,
    // since each of two neighbours brings its own.
    out << "info face=\"" << font.face << "\" size=" << font.size << " bold=" << (font.bold ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << 2 * kGlyphMargin
        << "," << 2 * kGlyphMargin << "\n";
    out << "common lineHeight=" << font.lineHeight << " base=" << font.base << " scaleW=" << font.page.width
        << " scaleH=" << font.page.height << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << font.glyphs.size() << "\n";
    for (const auto& g : font.glyphs) {
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=15\n";
    }
    // Without pairs the whole block is left out, count line included.
    if (!font.kernings.empty()) {
        out << "kernings count=" << font.kernings.size() << "\n";
        for (const auto& k : font.kernings) {
            out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";
        }
    }
    return out.str();
}

} // namespace picnic::tools
