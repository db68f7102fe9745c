// What the print loop and the preview have in common: the margins of a printer's page, and the rulers' measures.
#pragma once

#include "gf/window/printing.h"

namespace kv {

// Takes the printer's resolution, and sets the four margins in its pixels, measured from its printable area.
// The window must be marked as printing, so that units convert for the printer.
void gf_calc_print_margins(GfInstance& instance, HDC printer);

// The room that a ruler takes on each side of the paper; 0 when they are off.
int gf_ruler_size(const GfInstance& instance);

// The length of a ruler's tick, counted in millimetres or in sixteenths of an inch.
int gf_ruler_tick_length(int tick, bool metric, int ruler_size);

} // namespace kv
