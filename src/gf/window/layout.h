// Where the bands and the rows lie. Rows are indexes into the primary buffer.
//
// Rows of one height without groups are never visited: their places are computed when asked for, so laying them
// out, inserting and deleting cost nothing. Groups and rows that size themselves take one pass over the rows.
#pragma once

#include "gf/data/window_state.h"

namespace kv {

// In the space of the rows, whose top is the top of the first page. In the preview these are screen pixels.
struct GfRowPlace {
    GfPixels y = 0;
    GfPixels height = 0;
    int32_t page = 1;  // restarted by groups that reset the count
    int32_t sheet = 1; // never restarted
};

void gf_calc_band_rects(GfInstance& instance, SIZE client_size); // sets the client size and view_height
void gf_calc_band_rects(GfInstance& instance);                   // for the present client size

// `dc` is the printer's while printing. While redraw is held it only marks the layout as stale.
void gf_relayout(GfInstance& instance, HDC dc = {});
void gf_layout_appended_rows(GfInstance& instance); // when nothing else changed since the last layout

// The layout, then the scroll bars and the visible rows: all that follows a change of the rows, but for repainting.
void gf_update_view(GfInstance& instance);

GfRowPlace gf_row_place(const GfInstance& instance, int32_t row);
GfPixels gf_page_top(const GfInstance& instance, int32_t row);              // the vscroll_pos that shows the row's page
GfPixels gf_sheet_top(const GfInstance& instance, int32_t sheet);           // the vscroll_pos that shows a sheet
GfPixels gf_rows_bottom(const GfInstance& instance);                        // below the last trailers and the summary
int32_t gf_sheet_at(const GfInstance& instance, GfPixels y);                // from 1, as gf_page_top counts them
int32_t gf_last_sheet(const GfInstance& instance);                          // the one that the summary ends on
GfPixels gf_page_rows_height(const GfInstance& instance);                   // what a page has for rows, as it is shown
GfPixels gf_whole_rows_height(const GfInstance& instance, GfPixels height); // rows of one height show only whole
GfPixels gf_band_height(const GfInstance& instance, const GfBand& band);

GfPixels gf_summary_height(const GfInstance& instance); // 0 when it has no objects

// The headers, or the trailers, of the group of that level and of all groups inside it.
GfPixels gf_group_bands_height(const GfInstance& instance, GfBand GfGroup::* band, int level);

// The outermost groups whose sections start and end at a row; the number of groups stands for none.
struct GfSectionEdges {
    int starts = 0;
    int ends = 0;
};
GfSectionEdges gf_section_edges(GfInstance& instance, int32_t row);

// The first row that starts at or below y, or the row count.
int32_t gf_row_at_position(const GfInstance& instance, GfPixels y);

// Sets the first and last visible row of GfData, and the page aggregates when they changed.
void gf_calc_visible_rows(GfInstance& instance);

// The client y of the top of a band; for those that go with the rows, as it is drawn for that row.
GfPixels gf_band_top(const GfInstance& instance, const GfBand& band, int32_t row);

// The client area that a band is clipped to, over both panes. Those that go with the rows share the detail's.
RECT gf_band_area(const GfInstance& instance, const GfBand& band);

struct GfPlacedBand {
    GfBand* band = nullptr;
    int32_t row = -1;
    GfPixels top = 0; // in the client area
    GfPixels height = 0;
};

// What the detail area shows, from the top: group headers, details, group trailers and the summary.
std::vector<GfPlacedBand> gf_visible_bands(GfInstance& instance);

void gf_calc_content_width(GfInstance& instance);

// Panes
int gf_split_bar_width();
GfPane gf_pane_at(const GfInstance& instance, int client_x);
RECT gf_pane_area(const GfInstance& instance, GfPane pane);
GfPixels gf_pane_origin(const GfInstance& instance, GfPane pane); // the client x of the definition's x = 0

} // namespace kv
