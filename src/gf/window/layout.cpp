// The places of the bands and panes in the client area. They are derived from the window's state when asked for.
#include "gf/window/layout.h"

#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/geometry.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {
namespace {

// The layers lie behind and before the whole page, so they take its full height and do not move
// with the rows.
bool is_layer(const GfInstance& instance, const GfBand& band)
{
    return &band == instance.background_band.get() || &band == instance.foreground_band.get();
}

GfPixels page_top(const GfInstance& instance)
{
    return instance.view->origin_y - instance.view->page_vpos;
}

GfPixels page_bottom(const GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    // In the preview the page ends where the paper does, less its margin, whatever the height of
    // the window.
    if (gf_in_preview(instance))
        return view.page_height - view.bottom_margin - view.page_vpos;
    return page_top(instance) + view.client_height;
}

// A line is left free below the header, for the frame of the first row.
GfPixels detail_top(const GfInstance& instance)
{
    return page_top(instance) + gf_band_height(instance, instance.header_band) + 1;
}

GfPixels footer_top(const GfInstance& instance)
{
    return page_bottom(instance) - gf_band_height(instance, instance.footer_band);
}

// In the space of the rows.
GfPixels place_of_row_band(const GfInstance& instance, const GfBand& band, int32_t row)
{
    // Row -1 stands for a summary without rows, which begins where the rows would. Otherwise it is
    // placed upwards from the bottom of all rows.
    if (&band == &instance.summary_band)
        return row < 0 ? 0 : gf_rows_bottom(instance) - gf_summary_height(instance);
    const GfRowPlace place = gf_row_place(instance, row);
    for (const auto& group : instance.groups) {
        // Headers stack upwards from the row with the outermost on top, trailers downwards with
        // the outermost last. With an outer header of 20 and an inner one of 15, the outer begins
        // 35 above the row and the inner 15. A trailer has only those of the inner groups above
        // it, hence level + 1.
        if (&band == &group->header_band)
            return place.y - gf_group_bands_height(instance, &GfGroup::header_band, group->level);
        if (&band == &group->trailer_band)
            return place.y + place.height + gf_group_bands_height(instance, &GfGroup::trailer_band, group->level + 1);
    }
    return place.y;
}

// A row of its own height can begin above the view and reach into it.
int32_t first_drawn_row(const GfInstance& instance)
{
    const int32_t first = instance.data->first_visible_row;
    if (first == 0 || !instance.groups.empty() || gf_in_preview(instance) || instance.view->printing)
        return first;
    const GfRowPlace above = gf_row_place(instance, first - 1);
    // If the row above ends below the scroll position, part of it shows. Several rows can share
    // its line, so the search by its y goes back to the first of them.
    return above.y + above.height > instance.view->vscroll_pos ? gf_row_at_position(instance, above.y) : first;
}

} // namespace

GfPixels gf_band_height(const GfInstance& instance, const GfBand& band)
{
    return std::max<GfPixels>(0, gf_units_to_pixels_y(instance, band.height));
}

GfPixels gf_summary_height(const GfInstance& instance)
{
    return instance.summary_band.objects.empty() ? 0 : gf_band_height(instance, instance.summary_band);
}

// A level equal to the group count gives 0, which is what the innermost trailer relies on.
GfPixels gf_group_bands_height(const GfInstance& instance, GfBand GfGroup::* band, int level)
{
    GfPixels height = 0;
    for (; level < instance.group_count(); ++level)
        height += gf_band_height(instance, (*instance.groups[static_cast<size_t>(level)]).*band);
    return height;
}

void gf_calc_band_rects(GfInstance& instance, SIZE client_size)
{
    instance.view->client_width = client_size.cx;
    instance.view->client_height = client_size.cy;
    gf_calc_band_rects(instance);
}

// view_height is what remains for the rows: the client height less header and footer, cut to whole
// rows and not below 0. The preview takes the full client height, as its bands lie on the page.
void gf_calc_band_rects(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    if (gf_in_preview(instance)) {
        view.view_height = view.client_height;
        return;
    }
    GfPixels height = view.client_height - gf_band_height(instance, instance.header_band);
    height -= gf_band_height(instance, instance.footer_band);
    view.view_height = std::max<GfPixels>(0, gf_whole_rows_height(instance, height));
}

GfPixels gf_whole_rows_height(const GfInstance& instance, GfPixels height)
{
    const GfPixels detail = gf_band_height(instance, instance.detail_band);
    // A height of 110 with rows of 20 becomes 100. A space lower than one row is left as it is, so
    // that it does not shrink to nothing. Groups and rows that size themselves have no common
    // height to cut to.
    if (instance.groups.empty() && !instance.detail_band.height_autosize && detail > 0 && height >= detail)
        height -= height % detail;
    return height;
}

void gf_update_view(GfInstance& instance)
{
    gf_relayout(instance);
    gf_update_scroll_bars(instance);
    gf_calc_visible_rows(instance);
}

GfPixels gf_band_top(const GfInstance& instance, const GfBand& band, int32_t row)
{
    if (&band == &instance.header_band || is_layer(instance, band))
        return page_top(instance);
    if (&band == &instance.footer_band)
        return footer_top(instance);
    const GfWindowState& view = *instance.view;
    // From the space of the rows to the client area: with the page at 0, a header of 30 and a
    // scroll position of 160, a row at 200 is drawn at 31 + 200 - 160 = 71.
    return detail_top(instance) + place_of_row_band(instance, band, row) - view.vscroll_pos - view.vscroll_subpos;
}

RECT gf_band_area(const GfInstance& instance, const GfBand& band)
{
    const GfWindowState& view = *instance.view;
    const bool in_preview = gf_in_preview(instance);
    GfPixels right = view.client_width;
    // The right edge of the printable page moves left as the left pane scrolls.
    if (in_preview)
        right = std::min(right, view.page_width - view.pane(GfPane::Left).position - view.right_margin);

    GfPixels top = page_top(instance);
    GfPixels bottom = page_bottom(instance);
    if (&band == &instance.header_band) {
        bottom = top + gf_band_height(instance, band);
    } else if (&band == &instance.footer_band) {
        top = footer_top(instance);
    } else if (!is_layer(instance, band)) {
        // Takes in the line left free below the header, so that the frame of the first row is not
        // clipped. The bottom gets one more line to make up for it.
        top = detail_top(instance) - 1;
        bottom = top + 1 + gf_page_rows_height(instance);
        if (in_preview)
            bottom = std::min(bottom, footer_top(instance) + 1);
    }
    return {0, gf_clamp_pixels(top), gf_clamp_pixels(right), gf_clamp_pixels(bottom)};
}

// Walks the visible rows downwards and adds each band in the order in which it appears. Bands
// without height are dropped by add, so callers get only those that take up space.
std::vector<GfPlacedBand> gf_visible_bands(GfInstance& instance)
{
    std::vector<GfPlacedBand> bands;
    const int32_t count = instance.data->primary_count();
    const int32_t last = std::min(instance.data->last_visible_row, count - 1);
    const auto add = [&](GfBand& band, int32_t row, GfPixels height) {
        if (height > 0)
            bands.push_back({&band, row, gf_band_top(instance, band, row), height});
    };
    const auto add_whole = [&](GfBand& band, int32_t row) { add(band, row, gf_band_height(instance, band)); };

    // Printing an empty buffer still yields its summary, with row -1. On the screen an empty
    // buffer yields no bands.
    if (count == 0 && instance.view->printing)
        add(instance.summary_band, -1, gf_summary_height(instance));
    if (instance.data->first_visible_row < 0 || last < 0)
        return bands;
    const int32_t first = first_drawn_row(instance);
    // Without groups and with a detail of no height the loop could add nothing, so it is spared
    // the visit to every row.
    const bool has_row_bands = !instance.groups.empty() || gf_row_place(instance, first).height > 0;
    for (int32_t row = first; row <= last && has_row_bands; ++row) {
        const GfSectionEdges edges = gf_section_edges(instance, row);
        const GfRowPlace place = gf_row_place(instance, row);
        // The first row shown brings the headers of all its groups, even if their sections began
        // earlier. Later rows bring just those of sections that start there; a start equal to the
        // group count adds none.
        for (int level = row == first ? 0 : edges.starts; level < instance.group_count(); ++level)
            add_whole(instance.groups[static_cast<size_t>(level)]->header_band, row);
        // Rows with the same y are covered by one band, placed for the first of them that is
        // drawn.
        if (row == first || gf_row_place(instance, row - 1).y != place.y) // else it shares a line
            add(instance.detail_band, row, place.height);
        // Trailers run from the innermost group outwards, matching the places that
        // place_of_row_band gives them.
        for (int level = instance.group_count() - 1; level >= edges.ends; --level)
            add_whole(instance.groups[static_cast<size_t>(level)]->trailer_band, row);
    }
    if (last == count - 1)
        add(instance.summary_band, last, gf_summary_height(instance));
    return bands;
}

void gf_calc_content_width(GfInstance& instance)
{
    // Summed in 64 bits, because a position and a width near the 32-bit limit would overflow
    // together. The result is capped on storing.
    int64_t width = 0;
    for (const GfObjectRef& object : gf_objects(instance)) {
        if (object->is_crosstab_only() || !gf_object_visible(instance, *object))
            continue;
        const int64_t right = object->kind == GfObjectKind::Line
            ? std::max(gf_constant_units(object->x1), gf_constant_units(object->x2))
            : int64_t{gf_constant_units(object->x)} + gf_constant_units(object->width);
        width = std::max(width, right);
    }
    instance.content_width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

int gf_split_bar_width()
{
    // Multiplying first keeps the fraction: a frame of 4 gives 5, while 5 / 4 on its own would be
    // 1.
    return GetSystemMetrics(SM_CXFRAME) * 5 / 4;
}

GfPane gf_pane_at(const GfInstance& instance, int client_x)
{
    const int split = instance.view->hsplit_x;
    // A split position of 0 means that there is one pane, the left. Points on the split bar count
    // as the right pane.
    return split != 0 && client_x > split ? GfPane::Right : GfPane::Left;
}

RECT gf_pane_area(const GfInstance& instance, GfPane pane)
{
    const GfWindowState& view = *instance.view;
    const int bottom = view.printing ? view.origin_y + view.client_height + 1 : view.client_height;
    if (view.hsplit_x == 0)
        return pane == GfPane::Left ? RECT{0, 0, view.client_width, bottom} : RECT{};
    if (pane == GfPane::Left)
        return {0, 0, view.hsplit_x, bottom};
    return {view.hsplit_x + gf_split_bar_width(), 0, view.client_width, bottom};
}

GfPixels gf_pane_origin(const GfInstance& instance, GfPane pane)
{
    const GfWindowState& view = *instance.view;
    // The result may lie outside the pane. With origin_x at 0, a split at 200, a bar of 5 and the
    // right pane scrolled by 50, its x = 0 is at 155.
    return view.origin_x + gf_pane_area(instance, pane).left - view.pane(pane).position;
}

} // namespace kv
