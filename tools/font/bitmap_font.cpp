#include "bitmap_font.h"

#include "packer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <sstream>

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

} // namespace

std::optional<BitmapFont> renderBitmapFont(const std::filesystem::path& fontFile, int pixelSize, std::string& error) {
    FT_Library rawLib = nullptr;
    if (FT_Init_FreeType(&rawLib)) {
        error = "cannot start FreeType";
        return std::nullopt;
    }
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> lib(rawLib);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(lib.get(), fontFile.c_str(), 0, &rawFace)) {
        error = "cannot read the font " + fontFile.string();
        return std::nullopt;
    }
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize))) {
        error = fontFile.string() + ": cannot be drawn at " + std::to_string(pixelSize) + " px";
        return std::nullopt;
    }

    BitmapFont font;
    font.face = face->family_name ? face->family_name : fontFile.stem().string();
    font.size = pixelSize;
    font.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const FT_Size_Metrics& m = face->size->metrics;
    font.base = ceil26_6(m.ascender);
    font.lineHeight = ceil26_6(m.height);

    std::vector<Image> bitmaps;
    std::vector<PackSize> sizes;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(c));
        if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER)) {
            error = fontFile.string() + " has no glyph for character " + std::to_string(c);
            return std::nullopt;
        }
        const FT_GlyphSlot g = face->glyph;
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

    if (FT_HAS_KERNING(face.get())) {
        for (int a = kFirstChar; a <= kLastChar; ++a) {
            for (int b = kFirstChar; b <= kLastChar; ++b) {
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
