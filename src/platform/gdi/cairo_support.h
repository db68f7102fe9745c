// Owners for cairo's objects, and the steps that the screen and paper share.
#pragma once

#include "platform/gdi/device.h"

#include "platform/gdi/drawing_calls.h"

namespace kv {

struct CairoRelease {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using Cairo = std::unique_ptr<cairo_t, CairoRelease>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoRelease>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoRelease>;

// Shares the pixels of a part of an opaque surface.
CairoSurface cairo_view(Surface& surface, const RECT& part);
// A copy, with its alpha premultiplied as cairo wants it.
CairoSurface cairo_copy(const Surface& surface);

// A cairo_write_func_t whose closure is a std::string.
cairo_status_t append_to_string(void* string, const unsigned char* bytes, unsigned length);

void add_path(cairo_t* cairo, const Region& region);
void clip_to(cairo_t* cairo, const Region& region);
void set_color(cairo_t* cairo, Pixel color);
// Leaves the transformation changed.
void show_glyphs(cairo_t* cairo, const GlyphRun& run);

} // namespace kv
