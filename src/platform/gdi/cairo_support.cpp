// Passing pixels, regions and glyph runs to cairo.
#include "platform/gdi/cairo_support.h"

#include "platform/gdi/raster_device.h"
#include "platform/gdi/scaled_font.h"

namespace kv {

// Lends a Surface's own pixels to cairo or copies them, and turns regions and text into calls on a
// context that the caller owns. A view holds a bare pointer into the Surface, which must outlive
// it and keep its size. Clips add up and show_glyphs moves the coordinates, so a caller that draws
// on afterwards has to save and restore the context.
CairoSurface cairo_view(Surface& surface, const RECT& part)
{
    auto* first = reinterpret_cast<unsigned char*>(surface.row(part.top) + part.left);
    const int stride = surface.width() * static_cast<int>(sizeof(Pixel));
    return CairoSurface(
        cairo_image_surface_create_for_data(first, CAIRO_FORMAT_ARGB32, part.width(), part.height(), stride));
}

CairoSurface cairo_copy(const Surface& surface)
{
    CairoSurface copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, surface.width(), surface.height()));
    auto* to = reinterpret_cast<Pixel*>(cairo_image_surface_get_data(copy.get()));
    if (!to)
        return copy;
    // Blending over black scales the colours by alpha, and the mask puts the alpha back:
    // 0x80FFFFFF becomes 0xFF808080, then 0x80808080.
    for (Pixel pixel : surface.pixels())
        *to++ = blended(pixel, black_pixel) & (pixel | ~opaque_alpha);
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

cairo_status_t append_to_string(void* string, const unsigned char* bytes, unsigned length)
{
    static_cast<std::string*>(string)->append(reinterpret_cast<const char*>(bytes), length);
    return CAIRO_STATUS_SUCCESS;
}

void add_path(cairo_t* cairo, const Region& region)
{
    for (const RECT& rect : region.rects())
        cairo_rectangle(cairo, rect.left, rect.top, rect.width(), rect.height());
}

void clip_to(cairo_t* cairo, const Region& region)
{
    add_path(cairo, region);
    // Uses up the path. An empty region leaves an empty path, which clips everything away.
    cairo_clip(cairo);
}

void set_color(cairo_t* cairo, Pixel pixel)
{
    constexpr double full = 255;
    const COLORREF color = to_colorref(pixel);
    cairo_set_source_rgb(cairo, GetRValue(color) / full, GetGValue(color) / full, GetBValue(color) / full);
}

void show_glyphs(cairo_t* cairo, const GlyphRun& run)
{
    cairo_translate(cairo, run.origin.x, run.origin.y);
    cairo_rotate(cairo, -run.angle);
    cairo_set_scaled_font(cairo, run.font.cairo_font());

    double left = 0, top = 0, right = 0, bottom = 0;
    // Asked for after the move and turn, so the extents are in the same units as the offsets.
    // Glyphs further outside than `reach` are skipped.
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    const int reach = 2 * run.font.metrics().tmMaxCharWidth;
    std::vector<cairo_glyph_t> glyphs;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (run.offsets[i] + reach >= left && run.offsets[i] - reach <= right)
            glyphs.push_back({run.font.glyph(run.text[i]), static_cast<double>(run.offsets[i]), 0});
    }
    cairo_show_glyphs(cairo, glyphs.data(), static_cast<int>(glyphs.size()));
}

} // namespace kv
