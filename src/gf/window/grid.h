// The columns of the grid and crosstab styles. The window calls these only for those styles.
#pragma once

#include "gf/window/paint.h"

namespace kv {

constexpr int gf_grid_column_gap = 2; // pixels

void gf_rebuild_grid_columns(GfInstance& instance); // also builds them the first time
void gf_calc_grid_column_positions(GfInstance& instance, int gap);
void gf_forget_grid_object(GfInstance& instance, const GfObject& object);

// For each grid column from the left, its objects, the leading one first.
std::vector<std::vector<GfObject*>> gf_grid_column_objects(GfInstance& instance);

void gf_paint_grid_lines(GfInstance& instance, GfPaint& paint); // where they are shown
GfPixels gf_grid_snap_hscroll(GfInstance& instance, int code, GfPane pane, GfPixels delta);

// Notes the column under the point. Gives the resize cursor on a boundary, otherwise none.
HCURSOR gf_grid_hit_test(GfInstance& instance, POINT point);

// Whether the last hit test found a boundary or a header that can be dragged.
bool gf_grid_can_drag(const GfInstance& instance);

// The window has captured the mouse, and releases it before the end.
void gf_grid_begin_drag(GfInstance& instance, int x);
void gf_grid_track(GfInstance& instance, int x);
void gf_grid_end_drag(GfInstance& instance, int x);

} // namespace kv
