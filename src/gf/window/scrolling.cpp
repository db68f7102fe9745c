// Scrolling the view. A step costs what the visible rows cost, however many rows there are.
#include "gf/window/scrolling.h"

#include "gf/data/definition_services.h"
#include "gf/data/dependencies.h"
#include "gf/definition/data.h"
#include "gf/window/grid.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/units.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Pixels for one click on an arrow of a horizontal bar, before any snapping to grid columns.
constexpr GfPixels horizontal_line = 10;

// The distance that a scroll code asks for, before it is fitted to anything.
struct Bar {
    GfPixels position, extent, line, page;

    GfPixels distance(int code, GfPixels thumb) const
    {
        switch (code) {
        case SB_LINEUP:
            return -line;
        case SB_LINEDOWN:
            return line;
        case SB_PAGEUP:
            return -page;
        case SB_PAGEDOWN:
            return page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The thumb is a percentage here: 50 in an extent of 700 means position 350, and from
            // position 100 a distance of 250.
            return thumb * extent / gf_thumb_range - position;
        case SB_TOP:
            return -position;
        case SB_BOTTOM:
            return extent - position;
        case gf_scroll_absolute:
            // The thumb is already in pixels, which avoids rounding the target to a hundredth of
            // the extent.
            return thumb - position;
        default:
            return 0;
        }
    }
};

// Cuts a distance so that the position stays between 0 and the extent: 50 from 680 in an extent of
// 700 leaves 20. A negative extent counts as 0, and a position already beyond the extent yields a
// distance back to it.
GfPixels limited(GfPixels distance, GfPixels position, GfPixels extent)
{
    return std::clamp<GfPixels>(position + distance, 0, std::max<GfPixels>(0, extent)) - position;
}

// Rows of their own heights are scrolled to their tops. Nothing when the code does not name a row.
std::optional<int32_t> row_to_snap_to(const GfInstance& instance, int code, GfPixels thumb)
{
    const GfData& data = *instance.data;
    const int32_t first = data.first_visible_row;
    switch (code) {
    case SB_LINEUP:
        return first - 1;
    case SB_LINEDOWN:
        return first + 1;
    case SB_PAGEUP:
        // The minimum ensures a move of at least one row, even when the row above is taller than
        // the view.
        return std::min(
            first - 1, gf_row_at_position(instance, instance.view->vscroll_pos - instance.view->view_height));
    case SB_PAGEDOWN: // a row that was cut off comes to the top
        // The maximum ensures progress when a single row fills the view and is both the first and
        // the last visible.
        return std::max(first + 1, data.last_visible_row);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // With 200 rows, a thumb of 50 names row 100. A thumb of 100 names row 200, one past the
        // last, which `vertical_distance` turns into the end of the extent.
        return static_cast<int32_t>(
            std::clamp<GfPixels>(thumb, 0, gf_thumb_range) * data.primary_count() / gf_thumb_range);
    default:
        return std::nullopt;
    }
}

// Finds the distance for a scroll code and fits it to rows. Pages of the preview and tall rows
// move freely by pixels; rows with heights of their own go to a row's top; everything else moves
// by whole lines. `gf_scroll_view` applies the limits afterwards.
GfPixels vertical_distance(GfInstance& instance, int code, GfPixels thumb)
{
    const GfWindowState& view = *instance.view;
    // A page is at least one line, so paging never moves less than an arrow does.
    const Bar bar{gf_vertical_position(instance), view.vscroll_extent, view.vscroll_line,
        std::max(view.view_height, view.vscroll_line)};
    const GfPixels distance = bar.distance(code, thumb);
    if (gf_in_preview(instance) || view.row_taller_than_view)
        return distance;
    if (instance.detail_band.height_autosize && instance.groups.empty()) {
        const std::optional<int32_t> row = row_to_snap_to(instance, code, thumb);
        if (!row)
            return distance;
        return (*row < instance.data->primary_count() ? gf_row_place(instance, *row).y : bar.extent) - bar.position;
    }
    const GfPixels target = bar.position + distance;
    // A page of 205 with lines of 20 becomes 200, so the row that was cut off is shown whole.
    // Targets at or beyond either end are not rounded, as that could stop the view short of it.
    // The test for the line comes before the division by it.
    return target <= 0 || target >= bar.extent || bar.line <= 0 ? distance : distance / bar.line * bar.line;
}

// Only then does every pixel of the detail area move with its row.
bool pixels_move_with_rows(const GfInstance& instance)
{
    // Anything listed here calls for a full repaint, as do groups and the preview.
    const GfWindowState& view = *instance.view;
    return !instance.background_band && !instance.foreground_band && instance.groups.empty()
        && view.sparse_objects.empty() && !view.selection && !view.redraw_held && !gf_in_preview(instance);
}

// Moves what is painted, and invalidates what that uncovers or leaves doubtful.
void move_pixels(GfInstance& instance, const RECT& area, POINT by)
{
    const HWND window = instance.window;
    const Owned stale{CreateRectRgn(0, 0, 0, 0)};
    // ScrollDC moves pixels but not the pending update region. That region is therefore read here,
    // before more is added to it, and moved by hand.
    GetUpdateRgn(window, stale, false);
    for (const HWND child : child_windows(window)) {
        if (!IsWindowVisible(child))
            continue;
        const RECT covered = window_rect_in_parent(child).intersected(area);
        // What lies under a child is not the window's own painting. The area is invalid where the
        // child stands and also where the copied pixels end up.
        find_region(stale)->unite(covered);
        gf_invalidate_rect(instance, &covered);
    }
    // The first intersection drops what will not be moved, the second what lands outside the area.
    find_region(stale)->intersect(area).offset(by.x, by.y).intersect(area);
    InvalidateRgn(window, stale, false);

    const Owned uncovered{CreateRectRgn(0, 0, 0, 0)};
    // The area is both the source and the clip, so nothing outside it is touched. The strip that
    // no pixels were moved into comes back as `uncovered`.
    ScrollDC(ClientDC(window), by.x, by.y, &area, &area, uncovered, nullptr);
    InvalidateRgn(window, uncovered, false);

    // Frames reach a little beyond their rows, and may have been cut off at the edge that has moved in.
    constexpr int overhang = 5;
    // For an area from 0 to 400 moved by -40, the kept pixels span 0 to 360, and the strips from 0
    // to 5 and from 355 to 360 are painted again.
    const RECT moved = area.moved(by.x, by.y).intersected(area);
    for (const RECT& seam : {RECT{area.left, moved.top, area.right, moved.top + overhang},
             RECT{area.left, moved.bottom - overhang, area.right, moved.bottom}})
        gf_invalidate_rect(instance, &seam);
}

// Brings everything else in line with positions that have already changed: thumbs, parent, visible
// rows, then pixels. `dx` and `dy` are the distances the view moved, so the pixels move the
// opposite way.
void scroll_contents(GfInstance& instance, GfPane pane, GfPixels dx, GfPixels dy)
{
    GfWindowState& view = *instance.view;
    // Notifying the parent can lead to a paint at the new position. A changed count then rules out
    // moving the pixels, which would shift them a second time.
    const uint32_t paint_count = view.paint_count;
    gf_update_thumbs(instance);
    if (dx != 0)
        gf_notify_parent(instance, GFN_HSCROLL);
    if (dy != 0)
        gf_notify_parent(instance, GFN_VSCROLL);
    if (dy != 0)
        gf_calc_visible_rows(instance);

    const RECT rows =
        gf_band_area(instance, instance.detail_band).intersected({0, 0, view.client_width, view.client_height});
    const RECT pane_area = gf_pane_area(instance, pane);
    const bool can_move = pixels_move_with_rows(instance) && view.paint_count == paint_count;
    // Pixels are moved only along one axis, and only if the distance is shorter than the area;
    // otherwise nothing painted would remain in view.
    if (can_move && dx == 0 && std::abs(dy) < rows.height())
        move_pixels(instance, rows, {0, static_cast<int>(-dy)});
    else if (can_move && dy == 0 && std::abs(dx) < pane_area.width() && view.indicator.kind != gf_indicator_rectangle)
        move_pixels(instance, pane_area, {static_cast<int>(-dx), 0});
    else
        gf_invalidate_rect(instance, nullptr);
    if (dy != 0)
        gf_refresh_dependents(instance, gf_page_dependents(instance), gf_all_rows);
    // Paints at once instead of waiting for the message queue, so the uncovered strip does not lag
    // behind the moved pixels.
    UpdateWindow(instance.window);
    gf_escape_if_destroyed(instance);
}

// Caps a large value rather than letting the conversion wrap. There is no lower cap.
int32_t saturated(GfPixels value)
{
    return static_cast<int32_t>(std::min<GfPixels>(value, INT32_MAX));
}

} // namespace

bool gf_scroll_view(GfInstance& instance, GfPane which, GfPixels dx, GfPixels dy, GfPixels dy_in_row)
{
    GfWindowState& view = *instance.view;
    GfPaneScroll& pane = view.pane(which);
    // `inner` is the offset within a sheet or a tall row, while `vscroll_pos` selects which sheet
    // or row it is.
    GfPixels& inner = gf_in_preview(instance) ? view.page_vpos : view.vscroll_subpos;
    const bool has_inner = gf_in_preview(instance) || view.row_taller_than_view;
    // All three distances are limited before the test for zero, so scrolling against an end sends
    // no notification and paints nothing.
    dx = limited(dx, pane.position, pane.extent);
    dy = limited(dy, view.vscroll_pos, gf_last_view_position(instance));
    // When no offset applies, an extent of 0 keeps `inner` at 0.
    dy_in_row = limited(dy_in_row, inner, has_inner ? view.vscroll_extent : 0);
    if (dx == 0 && dy == 0 && dy_in_row == 0)
        return false;

    pane.position += dx;
    view.vscroll_pos += dy;
    inner += dy_in_row;
    if (has_inner && dy != 0) // another row or page takes the place of this one
        gf_invalidate_rect(instance, nullptr);
    // The two vertical distances can cancel out, as 40 and -40 do. Passing 0 would then skip the
    // notification and the new visible rows, so `dy` is passed alone.
    scroll_contents(instance, which, dx, dy + dy_in_row != 0 ? dy + dy_in_row : dy);
    return true;
}

void gf_on_hscroll(GfInstance& instance, GfPane which, int code, GfPixels thumb)
{
    // Without live scrolling the view stays put while the thumb is dragged, and moves on
    // SB_THUMBPOSITION.
    if (code == SB_THUMBTRACK && !instance.view->has_style(GFS_LIVE_SCROLL))
        return;
    const GfPaneScroll& pane = instance.view->pane(which);
    GfPixels distance = Bar{pane.position, pane.extent, horizontal_line, pane.page}.distance(code, thumb);
    // A distance of 0 is not offered for snapping, so a code that asks for no movement cannot
    // cause one.
    if (instance.view->grid_columns && !gf_in_preview(instance) && distance != 0)
        distance = gf_grid_snap_hscroll(instance, code, which, distance);
    gf_scroll_view(instance, which, distance, 0);
}

void gf_on_vscroll(GfInstance& instance, int code, GfPixels thumb)
{
    GfWindowState& view = *instance.view;
    // SB_ENDSCROLL has a distance of 0, but at the end of the extent it would still pass the test
    // below and fetch more rows.
    if (code == SB_ENDSCROLL || (code == SB_THUMBTRACK && !view.has_style(GFS_LIVE_SCROLL)))
        return;
    GfPixels distance = vertical_distance(instance, code, thumb);
    // Pending rows are fetched when the move would reach the end of those known so far.
    if (instance.data->more_rows_pending && gf_vertical_position(instance) + distance >= view.vscroll_extent) {
        gf_fetch_more_rows(instance, code == SB_BOTTOM);
        gf_escape_if_destroyed(instance);
        // Only SB_BOTTOM aims at the end itself, so its distance is worked out again from the
        // extent after the fetch. Other codes keep their distance, which `gf_scroll_view` limits
        // to the current extent.
        if (code == SB_BOTTOM)
            distance = vertical_distance(instance, code, thumb);
    }
    // The same choice as in `gf_vertical_position`, from which the distance was measured. The pane
    // does not matter here, because the horizontal distance is 0.
    if (gf_in_preview(instance) || view.row_taller_than_view)
        gf_scroll_view(instance, GfPane::Left, 0, 0, distance);
    else
        gf_scroll_view(instance, GfPane::Left, 0, distance);
}

int32_t gf_get_scroll_value(GfInstance& instance, GfScrollValue which)
{
    const GfWindowState& view = *instance.view;
    const auto across = [&](GfPixels pixels) {
        // Zero skips the conversion and stays exactly 0.
        return pixels == 0 ? 0 : saturated(gf_pixels_to_units_x(instance, pixels));
    };
    const auto down = [&](GfPixels pixels) {
        return pixels == 0 ? 0 : saturated(gf_pixels_to_units_y(instance, pixels));
    };
    switch (which) {
    case GfScrollValue::Vertical:
        return down(gf_vertical_position(instance));
    case GfScrollValue::VerticalMaximum:
        return down(view.vscroll_extent);
    case GfScrollValue::Left:
        return across(view.pane(GfPane::Left).position);
    case GfScrollValue::LeftMaximum:
        return across(view.pane(GfPane::Left).extent);
    case GfScrollValue::Right:
        return across(view.pane(GfPane::Right).position);
    case GfScrollValue::RightMaximum:
        return across(view.pane(GfPane::Right).extent);
    case GfScrollValue::Split:
        return across(view.hsplit_x);
    }
    return 0;
}

// Positions go through the same handlers as the bars, so they are limited, fitted to lines or
// columns and notified alike. With lines of 20, a request for 137 pixels from the top therefore
// ends at 120. The maxima match no branch.
void gf_set_scroll_value(GfInstance& instance, GfScrollValue which, int32_t value)
{
    value = std::max(0, value);
    const GfPixels across = gf_units_to_pixels_x(instance, value);
    if (which == GfScrollValue::Vertical)
        gf_on_vscroll(instance, gf_scroll_absolute, gf_units_to_pixels_y(instance, value));
    else if (which == GfScrollValue::Left || which == GfScrollValue::Right)
        gf_on_hscroll(
            instance, which == GfScrollValue::Left ? GfPane::Left : GfPane::Right, gf_scroll_absolute, across);
    else if (which == GfScrollValue::Split && instance.view->split_bar)
        gf_set_hsplit_position(instance, gf_clamp_pixels(across));
}

} // namespace kv
