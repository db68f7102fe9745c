// Where objects are, what lies under a point, and marking either for repainting.
// A `row` is the index of the row that the band is drawn for; an object's row offset is added here.
#pragma once

#include "gf/data/window_state.h"

namespace kv {

// These two evaluate for GfData::eval_row as it is.
bool gf_object_visible(GfInstance& instance, const GfObject& object);
RECT gf_object_rect(GfInstance& instance, const GfObject& object); // within its band, as its attributes say

// In the client area, as tall as its text when it sizes itself. Leaves eval_row at the object's row.
RECT gf_object_client_rect(GfInstance& instance, GfObject& object, int32_t row, GfPane pane);

// The same for eval_row as it is, in a band whose corner is known. Without a DC, text is measured for the screen.
RECT gf_place_object(GfInstance& instance, GfObject& object, POINT band_origin, HDC dc);

// The detail band of a row, over the whole width.
RECT gf_row_rect(const GfInstance& instance, int32_t row);
bool gf_row_visible(const GfInstance& instance, int32_t row);

RECT gf_add_border_margin(GfInstance& instance, const GfObject& object, const RECT& rect);
bool gf_rects_overlap(const RECT& first, const RECT& second); // touching counts

GfPixels gf_autosize_row_height(GfInstance& instance, int32_t row, HDC dc);

struct GfHit {
    GfObject* object = nullptr;
    GfBand* band = nullptr;
    int32_t row = -1;
};
GfHit gf_hit_test(GfInstance& instance, POINT point);
int32_t gf_row_at_y(GfInstance& instance, POINT point); // -1 only without rows

// Sets the window's clicked row and object; gives the row under the point, or -1.
int32_t gf_hit_test_row(GfInstance& instance, POINT point);

// Invalidation. Nothing happens without a window.
void gf_invalidate_rect(GfInstance& instance, const RECT* area);  // null for all
void gf_invalidate_frame(GfInstance& instance, const RECT& rect); // two pixels, centred on its edges
void gf_invalidate_row(GfInstance& instance, int32_t row);
void gf_invalidate_from_row(GfInstance& instance, int32_t row); // down to the bottom of the detail area

// An object depends on a row that changed: drops its graphs and crosstab window, and repaints it in that row, or in
// every row when it aggregates or is a sparse column.
void gf_refresh_dependent_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border);
void gf_invalidate_below_rows(GfInstance& instance);

// In both panes; for every visible row when `row` is negative.
void gf_invalidate_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border);

} // namespace kv
