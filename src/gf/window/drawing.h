// Colours, fonts, pens and brushes from attributes, and the small things that every painter draws.
// Attributes are evaluated for GfData::eval_row. Handles stay the window's: select them, never delete them.
#pragma once

#include "gf/window/geometry.h"
#include "platform/gdi/font.h"

namespace kv {

constexpr int32_t gf_transparent_color = 0x20000000;

COLORREF gf_resolve_color(int32_t color);

// What lies behind an object's text; nothing when it is transparent.
std::optional<COLORREF> gf_object_background(GfInstance& instance, const GfObject& object);

LOGFONT gf_build_logfont(GfInstance& instance, const GfFont& font, HDC dc);

struct GfDeviceFont {
    HFONT handle;
    int line_height = 0;
    int character_extra = 0;
};

// For the device of `dc`; for the screen with none.
GfDeviceFont gf_object_font(GfInstance& instance, GfObject& object, HDC dc = {});
GfDeviceFont gf_select_font(GfInstance& instance, GfObject& object, HDC dc);

HBRUSH gf_solid_brush(GfInstance& instance, COLORREF color);
HBRUSH gf_object_brush(GfInstance& instance, const GfBrush& brush);
HPEN gf_object_pen(GfInstance& instance, const GfPen& pen);

// The named picture, kept with the object until it names another. None when it cannot be loaded.
HBITMAP gf_object_picture(GfInstance& instance, GfObject& object, const std::string& name);

// A system pointer such as "IBeam!", or a cursor file. None for an unset or unknown one.
HCURSOR gf_pointer_cursor(GfInstance& instance, const GfAttrRef& pointer);

void gf_delete_cached_gdi(GfInstance& instance, bool printer_only = false);
void gf_invalidate_attr_caches(GfInstance& instance);               // after a change of units, zoom or device
void gf_drop_object_caches(GfInstance& instance, GfObject& object); // its font and its picture

SIZE gf_text_extent(HDC dc, std::string_view label); // without its '&'
void gf_draw_line(HDC dc, POINT from, POINT to, COLORREF color);
void gf_draw_dotted_line(GfInstance& instance, HDC dc, POINT from, POINT to); // level or upright
void gf_draw_focus_rect(GfInstance& instance, HDC dc, const RECT& rect);
void gf_draw_border(HDC dc, GfBorder border, const RECT& rect); // around it

} // namespace kv
