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

int ceil26_6(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

FacePtr openFace(FT_Library lib, const std::filesystem::path& file, int pixelSize, std::string& error) {
    FT_Face raw = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &raw)) {
        error = "cannot read the font " + file.string();
        return nullptr;
    }
    FacePtr face(raw);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize))) {
        error = file.string() + ": cannot be drawn at " + std::to_string(pixelSize) + " px";
        return nullptr;
    }
    return face;
}

// The height of the face's "x" at its current size, in pixels (0 when it has none).
double xHeight(FT_Face face) {
    const FT_UInt index = FT_Get_Char_Index(face, 'x');
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING)) return 0;
    return static_cast<double>(face->glyph->metrics.height) / 64.0;
}

std::string hex(int c) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::vector<int> fontCharacters(const std::vector<std::string>& texts) {
    std::set<int> chars;
    for (int c = kFirstChar; c <= kLastChar; ++c) chars.insert(c);
    for (const std::string& text : texts)
        for (uint32_t cp : eng::decodeUtf8(text))
            if (cp >= 0x20 && cp != 0x7f) chars.insert(static_cast<int>(cp));
    return {chars.begin(), chars.end()};
}

std::optional<BitmapFont> renderBitmapFont(const std::filesystem::path& fontFile,
                                           const std::filesystem::path& fallbackFile, const std::vector<int>& chars,
                                           int pixelSize, std::string& error) {
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib)) {
        error = "cannot start FreeType";
        return std::nullopt;
    }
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
    font.base = ceil26_6(m.ascender);
    font.lineHeight = ceil26_6(m.height);

    std::vector<Image> bitmaps;
    std::vector<PackSize> sizes;
    std::vector<int> ownChars;
    for (int c : chars) {
        FT_Face from = face.get();
        FT_UInt index = FT_Get_Char_Index(from, static_cast<FT_ULong>(c));
        if (index == 0 && fallback) {
            from = fallback.get();
            index = FT_Get_Char_Index(from, static_cast<FT_ULong>(c));
            if (index != 0) font.fromFallback.push_back(c);
        } else if (index != 0) {
            ownChars.push_back(c);
        }
        if (index == 0 || FT_Load_Glyph(from, index, FT_LOAD_RENDER)) {
            error = fontFile.string() + (fallback ? " and " + fallbackFile.string() : std::string()) +
                    " have no glyph for character U+" + hex(c);
            return std::nullopt;
        }
        const FT_GlyphSlot g = from->glyph;
        const FT_Bitmap& bm = g->bitmap;
        Image img(static_cast<int>(bm.width), static_cast<int>(bm.rows));
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                std::uint8_t* p = img.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = bm.buffer[y * bm.pitch + x];
            }
        }
        Glyph glyph;
        glyph.id = c;
        glyph.width = img.width;
        glyph.height = img.height;
        glyph.xoffset = g->bitmap_left;
        glyph.yoffset = font.base - g->bitmap_top;
        glyph.xadvance = static_cast<int>((g->advance.x + 32) >> 6);
        font.glyphs.push_back(glyph);
        sizes.push_back({img.width, img.height});
        bitmaps.push_back(std::move(img));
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
        if (bitmaps[i].width > 0 && bitmaps[i].height > 0) {
            font.page.blit(bitmaps[i], font.glyphs[i].x, font.glyphs[i].y);
        }
    }

    // Kerning pairs of the first face only: the second face's glyphs have no pairs with them.
    if (FT_HAS_KERNING(face.get())) {
        for (int a : ownChars) {
            for (int b : ownChars) {
                FT_Vector k{};
                FT_Get_Kerning(face.get(), FT_Get_Char_Index(face.get(), a), FT_Get_Char_Index(face.get(), b),
                               FT_KERNING_DEFAULT, &k);
                const int amount = static_cast<int>(k.x >= 0 ? (k.x + 32) >> 6 : -((-k.x + 32) >> 6));
                if (amount != 0) font.kernings.push_back({a, b, amount});
            }
        }
    }
    return font;
}

std::string bmfontText(const BitmapFont& font, const std::string& pageFile) {
    std::ostringstream out;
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
    if (!font.kernings.empty()) {
        out << "kernings count=" << font.kernings.size() << "\n";
        for (const auto& k : font.kernings) {
            out << "kerning first=" << k.first << " second=" << k.second << " amount=" << k.amount << "\n";
        }
    }
    return out.str();
}

} // namespace picnic::tools
