// Printing, and the page metrics of the preview.
#pragma once

#include "gf/window/control.h"
#include "gf/window/paint.h"

namespace kv {

int gf_print(GfInstance& instance, const GfPrintRequest& request); // GFM_PRINT: 0, or -1
int gf_cancel_print(GfInstance& instance);                         // GFM_CANCEL_PRINT

// The caller deletes it. None without a printer, or when the user cancels the prompt.
HDC gf_create_printer_dc(GfInstance& instance, bool may_prompt);

// Sets the window's resolution, margins, page size, printable height and preview zoom (fitting it if asked).
void gf_init_print_metrics(GfInstance& instance);

// print.preview was set: resets the page positions, takes the print metrics, and hides the editor or clears the
// printing offsets.
void gf_switch_page_layout(GfInstance& instance);

// The paper and its margins, with the rulers when they are on; under the bands of the preview.
void gf_draw_rulers(GfInstance& instance, GfPaint& paint);

} // namespace kv
