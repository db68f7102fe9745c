// Painting bands and objects, on the screen, in the preview and on paper.
#pragma once

#include "gf/window/drawing.h"
#include "platform/gdi/region.h"
#include "shared/display_format.h"

namespace kv {

struct GfPaint {
    HDC dc;
    Region update; // objects outside it are skipped
    GfPane pane = GfPane::Left;
    const GfBand* band = nullptr; // the band being drawn,
    int32_t row = -1;             // for this row,
    GfPixels top = 0;             // at this client y
    bool highlighted = false;     // it is the detail band of a selected row
};

// WM_PAINT, into the caller's DC if there is one.
void gf_on_paint(GfInstance& instance, HDC dc);

// One pane, or one page of the visible rows. Give it the DC, the region and the pane.
void gf_paint_bands(GfInstance& instance, GfPaint& paint);
void gf_paint_object(GfInstance& instance, GfPaint& paint, GfObject& object);
void gf_fill_background(GfInstance& instance, HDC dc, const RECT& rect);

// While printing: dispatches what waits, and tells whether to go on. Throws GfEscape when the window is gone.
bool gf_pump_while_printing(GfInstance& instance);

// Selects the object's font and sets the text colour and background as the cell shows them: highlighted in a
// selected row, white on black in a selected range. `color` is the one that a display format asks for.
GfDeviceFont gf_set_text_look(
    GfInstance& instance, const GfPaint& paint, GfObject& object, std::optional<COLORREF> color = {});

// DrawText in that look: the whole rectangle is filled first unless the background is transparent.
void gf_draw_text_block(HDC dc, std::string_view text, const RECT& rect, unsigned format);

unsigned gf_alignment_format(GfInstance& instance, const GfObject& object); // DT_LEFT, DT_RIGHT or DT_CENTER

// A text, a column or a computed field, within its border.
void gf_paint_text_object(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect);

// What a text, column or computed field shows for GfData::eval_row.
FormattedText gf_display_text(GfInstance& instance, GfObject& object);

// The height of that text when it wraps within `width`.
int gf_measure_text(GfInstance& instance, GfObject& object, int width, HDC dc);

} // namespace kv
