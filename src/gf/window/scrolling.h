// Scroll bars and split panes. Every bar runs from 0 to 100 and shows its position as a percentage.
#pragma once

#include "gf/data/window_state.h"

namespace kv {

constexpr int gf_thumb_range = 100;
constexpr int gf_corner_id = 5; // the child where the bars of a split window meet

// Beside the SB_ codes: the thumb argument is a position in pixels.
constexpr int gf_scroll_absolute = 1000;

void gf_on_hscroll(GfInstance& instance, GfPane pane, int code, GfPixels thumb = 0);
void gf_on_vscroll(GfInstance& instance, int code, GfPixels thumb = 0);

// Moves the view by these distances, as far as the extents allow: positions, thumbs, notifications, visible rows
// and pixels. `dy` moves vscroll_pos, `dy_in_row` vscroll_subpos. Tells whether anything moved.
bool gf_scroll_view(GfInstance& instance, GfPane pane, GfPixels dx, GfPixels dy, GfPixels dy_in_row = 0);

// Extents, ranges, thumbs and the places of the split children. Call it after the rows or the size changed.
void gf_update_scroll_bars(GfInstance& instance);
void gf_update_thumbs(GfInstance& instance);

// What the vertical bar moves: the page of the preview, a row that is taller than the view, or the rows.
GfPixels& gf_vertical_position(GfInstance& instance);
GfPixels gf_last_view_position(const GfInstance& instance); // the largest vscroll_pos

void gf_create_split_children(GfInstance& instance);
void gf_place_split_children(GfInstance& instance);
void gf_set_hsplit_position(GfInstance& instance, int x);
bool gf_hit_split_bar(const GfInstance& instance, POINT point);
void gf_draw_split_feedback(GfInstance& instance, std::optional<int> x); // erases the last; nothing only erases
void gf_paint_split_bar(const GfInstance& instance, HDC dc);

// In the definition's units. The maxima cannot be set; a negative position is taken as 0.
enum class GfScrollValue { Vertical, VerticalMaximum, Left, LeftMaximum, Right, RightMaximum, Split };
int32_t gf_get_scroll_value(GfInstance& instance, GfScrollValue which);
void gf_set_scroll_value(GfInstance& instance, GfScrollValue which, int32_t value);

} // namespace kv
