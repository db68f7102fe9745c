// The grey lines between the rows and the columns of a grid.
#include "gf/window/grid_columns.h"
#include "gf/window/layout.h"
#include "gf/window/units.h"
#include "platform/gdi/draw.h"

#include <algorithm>

namespace kv {
namespace {

// Rules the grid by filling rectangles one pixel thick, each clipped to the area that ruled_area
// gives and skipped when it misses the update rectangle. gf_grid_lines_shown decides first whether
// there are lines at all, and the mouse code asks it too. The lines under the bands come before
// the uprights, because they find out how far down the uprights reach.
constexpr COLORREF line_color = RGB(128, 128, 128);

bool is_on_paper(const GfInstance& instance)
{
    return instance.view->printing || instance.print.preview;
}

// From the top of the header to the bottom of the rows' area. On paper the lines end with the last column.
RECT ruled_area(const GfInstance& instance, GfPane pane, GfPixels columns_right)
{
    const GfWindowState& view = *instance.view;
    RECT area = gf_pane_area(instance, pane);
    area.top = gf_clamp_pixels(gf_band_top(instance, instance.header_band, -1));
    area.bottom = gf_band_area(instance, instance.detail_band).bottom;
    if (!is_on_paper(instance))
        return area;
    const GfPixels origin = gf_pane_origin(instance, pane);
    const GfPixels margin =
        view.printing ? view.client_width : origin - view.origin_x + view.page_width - view.right_margin;
    area.left = view.printing ? view.origin_x : gf_clamp_pixels(origin);
    // One pixel more than the columns, so that the last upright, which starts at their right edge,
    // is not clipped away.
    area.right = gf_clamp_pixels(std::min(margin, origin + columns_right + 1));
    return area;
}

} // namespace

bool gf_grid_lines_shown(const GfInstance& instance)
{
    if (!instance.view->grid_columns || instance.grid_lines == GfGridLines::Never)
        return false;
    if (instance.grid_lines == GfGridLines::ScreenOnly)
        return !is_on_paper(instance);
    // PrintOnly needs paper; what remains besides Never and ScreenOnly shows everywhere.
    return instance.grid_lines != GfGridLines::PrintOnly || is_on_paper(instance);
}

void gf_paint_grid_lines(GfInstance& instance, GfPaint& paint)
{
    if (!gf_grid_lines_shown(instance))
        return;
    const std::vector<GfGridSpan> columns = gf_grid_spans(instance);
    if (columns.empty())
        return;

    const RECT area = ruled_area(instance, paint.pane, columns.back().right());
    const auto draw = [&](const RECT& line) {
        const RECT inside = line.intersected(area);
        if (paint.update.intersects(inside))
            fill_color(paint.dc, inside, line_color);
    };
    const auto draw_above = [&](int y) { draw({area.left, y - 1, area.right, y}); };

    const int header_bottom = gf_clamp_pixels(area.top + gf_band_height(instance, instance.header_band));
    int last_bottom = header_bottom;
    draw_above(header_bottom);
    for (const GfPlacedBand& band : gf_visible_bands(instance)) {
        const GfPixels bottom = band.top + band.height;
        // A band that ends at or above the header's lower edge gets no line, which would run
        // through the header.
        if (bottom > header_bottom)
            draw_above(gf_clamp_pixels(bottom));
        // The uprights stop at the last band, or at the header's edge if there are no rows.
        last_bottom = std::max(last_bottom, gf_clamp_pixels(bottom));
    }

    const auto draw_upright = [&](int x) { draw({x, area.top, x + 1, last_bottom}); };
    for (const GfGridSpan& column : columns) {
        if (column.width > 0)
            draw_upright(gf_clamp_pixels(gf_pane_origin(instance, paint.pane) + column.right()));
    }
    if (is_on_paper(instance)) {
        draw_upright(area.left);
        // draw_above fills the pixel row above its argument, so the added 1 puts the line on the
        // area's first row.
        draw_above(area.top + 1);
    }
}

} // namespace kv
