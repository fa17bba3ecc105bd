/*
 * Loads an SVG with librsvg, checks that its size is a whole number of pixels, and draws it
 * through cairo into an Image. svgSize and rasteriseSvg both go through openSvg and then sizeOf,
 * so they accept or refuse a file on the same grounds. A failure to open, measure or render gives
 * an empty result, with the file's path and the reason in `error`.
 */
#include "svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace picnic::tools {
namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle openSvg(const std::filesystem::path& file, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!h) {
        error = file.string() + ": " + (err ? err->message : "cannot read");
        if (err) g_error_free(err);
        return nullptr;
    }
    return Handle(h);
}

std::optional<PackSize> sizeOf(RsvgHandle* h, const std::filesystem::path& file, std::string& error) {
    double w = 0, h2 = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &h2)) {
        error = file.string() + ": the svg element needs a width and a height in px";
        return std::nullopt;
    }
    // The tolerance absorbs tiny rounding differences: 63.9999999 passes and lround makes it 64,
    // while 64.5 is refused.
    if (w < 1 || h2 < 1 || std::fabs(w - std::round(w)) > 1e-6 || std::fabs(h2 - std::round(h2)) > 1e-6) {
        error = file.string() + ": width and height must be whole numbers of px";
        return std::nullopt;
    }
    return PackSize{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h2))};
}

} // namespace

std::optional<PackSize> svgSize(const std::filesystem::path& file, std::string& error) {
    Handle h = openSvg(file, error);
    if (!h) return std::nullopt;
    return sizeOf(h.get(), file, error);
}

std::optional<Image> rasteriseSvg(const std::filesystem::path& file, int scale, std::string& error) {
    Handle h = openSvg(file, error);
    if (!h) return std::nullopt;
    auto size = sizeOf(h.get(), file, error);
    if (!size) return std::nullopt;
    // A 40 x 30 file at scale 2 gives an 80 x 60 surface. The viewport has the same size, so the
    // shapes themselves are scaled, not finished pixels.
    const int w = size->width * scale, ht = size->height * scale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, ht);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(ht)};
    GError* err = nullptr;
    const bool ok = rsvg_handle_render_document(h.get(), cr, &viewport, &err);
    cairo_destroy(cr);
    std::optional<Image> out;
    if (ok) {
        // The flush completes pending drawing before the bytes are read directly. They belong to
        // the surface, so the conversion must come before cairo_surface_destroy.
        cairo_surface_flush(surface);
        out = imageFromCairoArgb(cairo_image_surface_get_data(surface), w, ht, cairo_image_surface_get_stride(surface));
    } else {
        error = file.string() + ": " + (err ? err->message : "cannot render");
    }
    if (err) g_error_free(err);
    cairo_surface_destroy(surface);
    return out;
}

} // namespace picnic::tools
