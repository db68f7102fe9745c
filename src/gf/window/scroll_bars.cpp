// What there is to scroll, and the bars that show it.
//
// A bar that comes or goes changes the client size, and with it what there is to scroll; so everything is worked
// out again until the size holds still.
#include "gf/definition/data.h"
#include "gf/window/geometry.h"
#include "gf/window/layout.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Showing one bar can make the other necessary, and hiding it can undo that again, so the passes
// need a limit.
constexpr int most_passes = 4;
constexpr GfPixels steps_per_view = 5; // within a tall row or a page
constexpr GfPixels default_line = 10;

// Rounds up to a whole number of steps: 45 with a step of 20 gives 60. A step of 0 or less leaves
// the value alone and avoids the division.
GfPixels rounded_up(GfPixels value, GfPixels step)
{
    return step > 0 ? (value + step - 1) / step * step : value;
}

// The bars of a split window are children that lie inside its client area, overlapping its border.
SIZE usable_size(const GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    SIZE size = GetClientRect(instance.window).size();
    if (view.split_bar)
        size.cy -= GetSystemMetrics(SM_CYHSCROLL) - 1;
    // Only a child bar is subtracted here. A bar of the window itself has already been taken out
    // of the client area by the system.
    if (view.pane_scroll_vert && view.vertical_range_set)
        size.cx -= GetSystemMetrics(SM_CXVSCROLL) - 1;
    // A window smaller than its bars would otherwise give a negative size.
    return {std::max(0, size.cx), std::max(0, size.cy)};
}

// Gives the bands their new size. The rows are laid out again only when the height has changed,
// and not in the preview; a change of width alone just repaints.
void fit_to_size(GfInstance& instance, SIZE size)
{
    GfWindowState& view = *instance.view;
    // Compared before the band rectangles are worked out for the new size.
    const bool height_changed = size.cy != view.client_height;
    if (height_changed || size.cx != view.client_width)
        gf_invalidate_rect(instance, nullptr);
    gf_calc_band_rects(instance, size);
    if (!height_changed || gf_in_preview(instance))
        return;
    gf_relayout(instance);
    if (!instance.groups.empty())
        view.vscroll_pos = 0; // the pages have moved
}

void measure_panes(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    const GfPixels content =
        gf_in_preview(instance) ? view.page_width : gf_units_to_pixels_x(instance, instance.content_width);
    for (const GfPane which : {GfPane::Left, GfPane::Right}) {
        GfPaneScroll& pane = view.pane(which);
        // Without a split the right pane has no extent, which also brings its position back to 0
        // below.
        const bool exists = which == GfPane::Left || view.hsplit_x != 0;
        pane.page = std::max(0, gf_pane_area(instance, which).width());
        // A content of 1000 pixels in a pane of 300 can move by 700. A position of 800 left from a
        // narrower pane is then pulled back to 700.
        pane.extent = exists ? std::max<GfPixels>(0, content - pane.page) : 0;
        pane.position = std::min(pane.position, pane.extent);
    }
}

// Rounds the bottom of the rows up so that the last position can start on a row, or with groups on
// a whole view. With groups, a bottom of 450 and a view of 200 give 600 - 200 = 400. The result
// can be negative, and `measure_vertical` raises it to 0.
GfPixels rows_extent(const GfInstance& instance, GfPixels row_height)
{
    const GfPixels view_height = instance.view->view_height;
    return rounded_up(gf_rows_bottom(instance), instance.groups.empty() ? row_height : view_height) - view_height;
}

// Chooses what the vertical bar measures: the preview page, the inside of one tall row, or all the
// rows. The flag for a tall row must be set first, because `gf_last_view_position` and
// `gf_vertical_position` depend on it.
void measure_vertical(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    const int32_t count = instance.data->primary_count();
    const GfPixels row_height = gf_band_height(instance, instance.detail_band);
    const bool in_preview = gf_in_preview(instance);
    view.row_taller_than_view = !in_preview && view.view_height < row_height;
    view.vscroll_line = std::max<GfPixels>(1, view.view_height / steps_per_view);
    if (in_preview) {
        view.vscroll_extent = view.page_height - view.client_height;
    } else if (view.row_taller_than_view) {
        // The bar covers only the row at the current position: a row of 500 pixels in a view of
        // 200 has an extent of 300. It is never measured as less than the height of the detail
        // band.
        const GfPixels height = gf_row_place(instance, gf_row_at_position(instance, view.vscroll_pos)).height;
        view.vscroll_extent = count == 0 ? 0 : std::max(height, row_height) - view.view_height;
    } else {
        const GfPixels line = instance.groups.empty() ? row_height : view.view_height;
        view.vscroll_line = line > 0 ? line : default_line;
        view.vscroll_extent = rows_extent(instance, row_height);
    }
    view.vscroll_extent = std::max<GfPixels>(0, view.vscroll_extent);
    // Offsets that do not belong to the present mode go back to 0, so that none is left over when
    // the mode changes.
    view.page_vpos = in_preview ? std::min(view.page_vpos, view.vscroll_extent) : 0;
    view.vscroll_subpos = view.row_taller_than_view ? std::min(view.vscroll_subpos, view.vscroll_extent) : 0;
    // This has to come last, since outside the preview and tall rows the limit is the extent just
    // worked out.
    view.vscroll_pos = std::min(view.vscroll_pos, gf_last_view_position(instance));
}

void show_own_bar(GfInstance& instance, int bar, bool& is_set, bool wanted)
{
    // The flag is recorded in every case, but a split window's own bars are left alone because it
    // has child controls for them. A range from 0 to 0 makes the system hide the bar, which can
    // change the client size at once.
    if (std::exchange(is_set, wanted) != wanted && !instance.view->split_bar)
        SetScrollRange(instance.window, bar, 0, wanted ? gf_thumb_range : 0, true);
}

void set_thumb(const GfInstance& instance, HWND control, int own_bar, GfPixels position, GfPixels extent)
{
    const HWND window = control ? control : instance.window;
    const int bar = control ? SB_CTL : own_bar;
    // An extent of 0 puts the thumb at the start instead of dividing by it. A position of 350 in
    // an extent of 700 gives 50.
    const int percent = extent > 0 ? static_cast<int>(position * gf_thumb_range / extent) : 0;
    // Setting the position redraws the bar, so an unchanged percentage is left alone.
    if (GetScrollPos(window, bar) != percent)
        SetScrollPos(window, bar, percent, true);
}

// The WM_SIZE that a bar causes must not start another update.
class Updating {
public:
    explicit Updating(GfWindowState& view)
        : view_(view)
    {
        view.updating_scroll_bars = true;
    }
    // Clears the flag on every way out. It need not restore an earlier value, because
    // `gf_update_scroll_bars` returns before creating a second guard.
    ~Updating() { view_.updating_scroll_bars = false; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    GfWindowState& view_;
};

} // namespace

// The limit for `vscroll_pos` in each mode: the top of the last sheet, the top of the last tall
// row, or the extent. In the first two the extent belongs to the offset within the sheet or row
// instead.
GfPixels gf_last_view_position(const GfInstance& instance)
{
    if (gf_in_preview(instance))
        return gf_sheet_top(instance, gf_last_sheet(instance));
    if (instance.view->row_taller_than_view)
        return gf_row_place(instance, instance.data->primary_count() - 1).y;
    return instance.view->vscroll_extent;
}

// Returns a reference into the view state, so writing to it moves the view without any limit,
// repaint or notification. It pairs with `vscroll_extent`, which is measured for the same mode.
GfPixels& gf_vertical_position(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    if (gf_in_preview(instance))
        return view.page_vpos;
    return view.row_taller_than_view ? view.vscroll_subpos : view.vscroll_pos;
}

void gf_update_thumbs(GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    for (const GfPaneScroll& pane : view.panes) {
        // A pane with its own control always uses it. Only the first pane may fall back on the
        // window's bar, so a second pane without a control is skipped.
        if (pane.bar || (&pane == &view.panes.front() && view.horizontal_range_set))
            set_thumb(instance, pane.bar, SB_HORZ, pane.position, pane.extent);
    }
    if (view.vertical_range_set)
        set_thumb(instance, view.pane_scroll_vert, SB_VERT, gf_vertical_position(instance), view.vscroll_extent);
}

// Repeats measuring and showing bars until the usable size is the same before and after. It does
// nothing without a window, while printing, or when called from within itself.
void gf_update_scroll_bars(GfInstance& instance)
{
    if (!instance.window || instance.view->printing || instance.view->updating_scroll_bars)
        return;
    GfWindowState& view = *instance.view;
    const auto positions = [&] {
        return std::array{
            view.vscroll_pos, view.vscroll_subpos, view.page_vpos, view.panes[0].position, view.panes[1].position};
    };
    // Taken before any measuring, because the measuring may pull positions back into their new
    // limits.
    const auto before = positions();
    const Updating updating(view);
    for (int pass = 1; instance.window; ++pass) {
        const SIZE size = usable_size(instance);
        fit_to_size(instance, size);
        measure_panes(instance);
        measure_vertical(instance);
        // The last pass measures but leaves the bars as they are, so that the extents match the
        // size the window ends up with.
        if (pass == most_passes)
            break;
        show_own_bar(
            instance, SB_HORZ, view.horizontal_range_set, view.has_style(WS_HSCROLL) && view.panes[0].extent > 0);
        show_own_bar(instance, SB_VERT, view.vertical_range_set, view.has_style(WS_VSCROLL) && view.vscroll_extent > 0);
        if (usable_size(instance) == size)
            break;
    }
    // The children and thumbs are set only now, from the settled extents. The guard still holds
    // here, so a size message sent meanwhile starts nothing.
    gf_place_split_children(instance);
    gf_update_thumbs(instance);
    gf_calc_visible_rows(instance);
    // Positions that were pulled back move the contents even if the size stayed the same.
    if (positions() != before)
        gf_invalidate_rect(instance, nullptr);
}

} // namespace kv
