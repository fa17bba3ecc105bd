/*
 * Draws the frames onto one cairo surface and saves it as a PNG. A first pass settles where each
 * cell goes, because the surface needs its full height before any drawing; the second draws the
 * ground, then each picture with its outline and label. Cells point into the caller's frames, so
 * these must stay in place until the function returns.
 */
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>

namespace picnic::tools {
namespace {

constexpr int kSheetWidth = 1800;
constexpr int kGap = 12;
constexpr int kLabel = 16;
constexpr int kMinCell = 150;

// Cairo wants premultiplied colour in native 32-bit words, so each channel is scaled by alpha and
// rounded: 200 at alpha 128 becomes 100. The caller must destroy the surface.
cairo_surface_t* toCairo(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            const unsigned a = p[3];
            auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    // Cairo has to be told that its pixels were changed directly.
    cairo_surface_mark_dirty(s);
    return s;
}

struct Cell {
    const NamedImage* frame;
    int x, y, w;
};

} // namespace

bool writeContactSheet(const std::vector<NamedImage>& frames, const std::filesystem::path& file, std::string& error) {
    // Lay the cells out in rows first, to know the sheet's height.
    std::vector<Cell> cells;
    std::vector<int> rowTops{kGap};
    int x = kGap, rowH = 0;
    for (const auto& f : frames) {
        const int w = std::max(f.image.width, kMinCell);
        // A row of the narrowest cells holds 11: the eleventh starts at 1632 and ends with its gap
        // at 1794. The test on x keeps a picture wider than the sheet from leaving an empty row
        // above it.
        if (x + w + kGap > kSheetWidth && x > kGap) {
            rowTops.push_back(rowTops.back() + rowH + kLabel + kGap);
            x = kGap;
            rowH = 0;
        }
        cells.push_back({&f, x, rowTops.back(), w});
        x += w + kGap;
        rowH = std::max(rowH, f.image.height);
    }
    const int height = rowTops.back() + rowH + kLabel + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    for (int ty = 0; ty < height; ty += 10) {
        for (int tx = 0; tx < kSheetWidth; tx += 10) {
            const double g = ((tx / 10 + ty / 10) % 2) ? 0.62 : 0.70;
            cairo_set_source_rgb(cr, g, g, g);
            cairo_rectangle(cr, tx, ty, 10, 10);
            cairo_fill(cr);
        }
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (const auto& c : cells) {
        cairo_surface_t* img = toCairo(c.frame->image);
        const int ix = c.x + (c.w - c.frame->image.width) / 2;
        cairo_set_source_surface(cr, img, ix, c.y);
        cairo_paint(cr);
        cairo_surface_destroy(img);
        cairo_set_source_rgba(cr, 0, 0, 0.6, 0.35);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, ix + 0.5, c.y + 0.5, c.frame->image.width - 1, c.frame->image.height - 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, c.x, c.y + c.frame->image.height + 12);
        cairo_show_text(cr, c.frame->name.c_str());
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

} // namespace picnic::tools
