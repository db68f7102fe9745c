// The label style: the detail band is repeated for every label of a sheet.
#pragma once

#include "gf/window/paint.h"

namespace kv {

void gf_init_label_layout(GfInstance& instance);
void gf_remove_label_copies(GfInstance& instance);

// In the preview, after the detail band of paint.row.
void gf_draw_label_outlines(GfInstance& instance, GfPaint& paint);

} // namespace kv
