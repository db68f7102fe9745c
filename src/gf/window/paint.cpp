// Painting the window and its bands. It goes through an off-screen bitmap, and looks only at the visible rows.
// An attribute can run a script that removes objects or rows, so nothing is walked by iterator.
#include "gf/window/paint.h"

#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"
#include "gf/window/editing.h"
#include "gf/window/grid.h"
#include "gf/window/label.h"
#include "gf/window/layout.h"
#include "gf/window/notify.h"
#include "gf/window/printing.h"
#include "gf/window/scrolling.h"
#include "gf/window/units.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

namespace kv {
namespace {

// Frames and shadows reach this far beyond their band.
constexpr int band_overhang = 8;

// True for the ordinary view only. Band colours, the row indicator and the focus are left out of
// print and preview.
bool is_on_screen(const GfInstance& instance)
{
    return !instance.view->printing && !gf_in_preview(instance);
}

// Asked between bands and between rows. Throws when the window is gone; while printing it also
// handles waiting messages, and true then means that the printing was cancelled. On the screen it
// answers false.
bool must_stop(GfInstance& instance)
{
    gf_escape_if_destroyed(instance);
    return instance.view->printing && !gf_pump_while_printing(instance);
}

RECT rect_of(const GfInstance& instance, const GfPlacedBand& placed)
{
    return {0, gf_clamp_pixels(placed.top), instance.view->client_width, gf_clamp_pixels(placed.top + placed.height)};
}

bool is_highlighted(const GfInstance& instance, const GfPlacedBand& placed)
{
    return placed.band == &instance.detail_band && !instance.view->printing && instance.data->is_selected(placed.row);
}

void fill_band(GfInstance& instance, const GfPaint& paint, const GfPlacedBand& placed)
{
    const RECT rect = rect_of(instance, placed);
    if (!paint.update.intersects(rect))
        return;
    if (is_highlighted(instance, placed)) {
        // In the preview the highlight begins at the pane's origin, not at the window's edge.
        const int left = gf_in_preview(instance) ? gf_clamp_pixels(gf_pane_origin(instance, paint.pane)) : 0;
        fill_color(paint.dc, {left, rect.top, rect.right, rect.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    } else if (placed.band->color && is_on_screen(instance)) {
        // The colour can be an expression, so the row it is evaluated for must be set first.
        instance.data->eval_row = placed.row;
        const int32_t color = gf_eval_attr_number(instance, placed.band->color);
        if (!(color & gf_transparent_color))
            fill_color(paint.dc, rect, gf_resolve_color(color));
    }
}

void paint_objects(GfInstance& instance, GfPaint& paint, const GfPlacedBand& placed)
{
    paint.band = placed.band;
    paint.row = placed.row;
    paint.top = placed.top;
    paint.highlighted = is_highlighted(instance, placed);
    // The size and the window are looked at anew on each turn, as painting one object can remove
    // others or destroy the window.
    for (size_t index = 0; index < placed.band->objects.size() && instance.window; ++index) {
        // A copy of the reference, because the list's own element can shift or vanish when a
        // script removes objects.
        const GfObjectRef object = placed.band->objects[index];
        gf_paint_object(instance, paint, *object);
    }
}

void paint_fixed_band(GfInstance& instance, GfPaint& paint, GfBand* band, int32_t row)
{
    // The background and foreground bands are null until something is put in them.
    if (!band || must_stop(instance))
        return;
    const RECT area = gf_band_area(instance, *band);
    if (area.empty() || !paint.update.intersects(area))
        return;
    const SavedDC saved(paint.dc);
    // Leaves one pixel above the band open to drawing.
    IntersectClipRect(paint.dc, {area.left, area.top - 1, area.right, area.bottom});
    const GfPlacedBand placed{band, row, area.top, area.height()};
    fill_band(instance, paint, placed);
    paint_objects(instance, paint, placed);
}

void mark_sparse_repeats(GfInstance& instance, int32_t row)
{
    const std::vector<GfObjectRef> objects = instance.view->sparse_objects;
    // The count covers a leading run of the list: with three sparse objects and two repeats, the
    // first two are suppressed and the third is shown. A negative row counts none and so clears
    // every flag.
    const size_t repeats = objects.empty() || row < 0 ? 0 : gf_count_sparse_repeats(instance, objects, row);
    for (size_t index = 0; index < objects.size(); ++index)
        gf_object_state(*objects[index]).suppressed = index < repeats;
}

void paint_row_indicator(GfInstance& instance, const GfPaint& paint)
{
    const GfWindowState& view = *instance.view;
    const int32_t row = instance.data->current_row;
    if (view.indicator.kind == gf_indicator_none || !gf_row_visible(instance, row))
        return;
    // An indicator bitmap is drawn whether or not the window has the focus; the rectangle that
    // stands in for it needs the focus.
    const RECT rect = gf_row_rect(instance, row);
    if (view.indicator.bitmap) {
        const POINT corner{gf_clamp_pixels(gf_pane_origin(instance, paint.pane)), rect.top};
        draw_bitmap(
            paint.dc, RECT::at(corner + view.indicator.offset, view.indicator.size), view.indicator.bitmap, SRCCOPY);
    } else if (view.has_focus) {
        gf_draw_focus_rect(instance, paint.dc, {rect.left, rect.top - 1, rect.right, rect.bottom});
    }
}

void paint_rows(GfInstance& instance, GfPaint& paint)
{
    const RECT area = gf_band_area(instance, instance.detail_band);
    if (!paint.update.intersects(area))
        return;
    const SavedDC saved(paint.dc);
    IntersectClipRect(paint.dc, area);

    // All backgrounds come first, so that none covers a border that reaches over from the row above.
    const std::vector<GfPlacedBand> bands = gf_visible_bands(instance);
    for (const GfPlacedBand& placed : bands)
        fill_band(instance, paint, placed);
    for (const GfPlacedBand& placed : bands) {
        // Leaves the loop and not the function, so that the flags are still cleared below.
        if (must_stop(instance))
            break;
        // A frame can reach into the update from a band that lies outside it. With an overhang of
        // 8, a band that ends at 100 is still painted for an update that begins at 105.
        if (!paint.update.intersects(rect_of(instance, placed).inflated(0, band_overhang)))
            continue;
        const bool is_detail = placed.band == &instance.detail_band;
        // Bands other than the detail pass -1, so nothing in them is suppressed by the row before.
        mark_sparse_repeats(instance, is_detail ? placed.row : -1);
        paint_objects(instance, paint, placed);
        if (is_detail && instance.style == GfStyle::Label && gf_in_preview(instance))
            gf_draw_label_outlines(instance, paint);
    }
    // Clears what the last detail row left, which would otherwise keep objects suppressed after
    // this pass.
    mark_sparse_repeats(instance, -1);
    if (!is_on_screen(instance))
        return;
    paint_row_indicator(instance, paint);
    // With a split, both panes come through here; only the active one shows the current cell's
    // focus.
    if (instance.view->editing && paint.pane == instance.view->active_pane)
        gf_draw_current_cell_focus(instance, paint.dc);
}

void paint_client_area(GfInstance& instance, HDC target, const Region& update)
{
    const GfWindowState& view = *instance.view;
    const RECT bounds = update.bounds();
    // The bitmap starts at the client area's corner, so drawing and copying use the same
    // coordinates. An update from (100, 50) to (300, 200) takes a bitmap of 300 by 200.
    const MemoryDC dc(target, {bounds.right, bounds.bottom});
    IntersectClipRect(dc, bounds);
    // A new bitmap has no defined content, and gf_fill_background leaves it alone for a
    // transparent colour outside the preview, so the window colour goes in first.
    if (instance.background_color & gf_transparent_color)
        fill_color(dc, bounds, GetSysColor(COLOR_WINDOW));
    gf_fill_background(instance, dc, bounds);

    GfPaint paint{.dc = dc, .update = update};
    if (gf_in_preview(instance))
        gf_draw_rulers(instance, paint);
    gf_paint_bands(instance, paint);
    if (view.hsplit_x != 0) {
        paint.pane = GfPane::Right;
        gf_paint_bands(instance, paint);
        // Comes after both panes, so that neither paints over the bar.
        gf_paint_split_bar(instance, dc);
    }
    // Only the update's own rectangles are copied. Between them the bitmap can be incomplete,
    // because bands that miss the region are skipped.
    for (const RECT& rect : update.rects())
        BitBlt(target, rect.left, rect.top, rect.width(), rect.height(), dc, rect.left, rect.top, SRCCOPY);
}

// While it prints, the window's layout is the printer's.
void paint_stand_in(GfInstance& instance, HDC dc, const RECT& area)
{
    BITMAP picture;
    // Without a snapshot, the plain background has to do.
    if (GetObject(instance.view->print_snapshot, picture))
        draw_bitmap(dc, {0, 0, picture.bmWidth, picture.bmHeight}, instance.view->print_snapshot, SRCCOPY);
    else
        gf_fill_background(instance, dc, area);
}

} // namespace

void gf_fill_background(GfInstance& instance, HDC dc, const RECT& rect)
{
    if (gf_in_preview(instance))
        FillRect(dc, rect, GetStockObject(LTGRAY_BRUSH));
    else if (!(instance.background_color & gf_transparent_color))
        fill_color(dc, rect, gf_resolve_color(instance.background_color));
}

bool gf_pump_while_printing(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    MSG message;
    while (!view.print_cancel && PeekMessage(message, {}, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // A WM_QUIT taken from the queue here is posted again, so that the application's own
            // loop still receives it; the printing is cancelled as well.
            PostQuitMessage(message.wParam);
            view.print_cancel = true;
            break;
        }
        TranslateMessage(message);
        DispatchMessage(message);
        // A dispatched message can destroy the window, so this comes before the loop reads the
        // view again.
        gf_escape_if_destroyed(instance);
    }
    return !view.print_cancel;
}

void gf_paint_bands(GfInstance& instance, GfPaint& paint)
{
    const GfData& data = *instance.data;
    // Bands are evaluated for a row: the header and both layers for the first visible one, the
    // footer for the last.
    const GfEvalRowScope keep_row(instance, data.first_visible_row);
    const GfAggregatePass pass(instance);
    const SavedDC saved(paint.dc);
    IntersectClipRect(paint.dc, gf_pane_area(instance, paint.pane));
    // The order of the calls is the stacking order: the background layer lies under everything,
    // grid lines cover the rows and the footer, and the foreground layer covers them all.
    paint_fixed_band(instance, paint, instance.background_band.get(), data.first_visible_row);
    paint_fixed_band(instance, paint, &instance.header_band, data.first_visible_row);
    paint_rows(instance, paint);
    paint_fixed_band(instance, paint, &instance.footer_band, data.last_visible_row);
    if (instance.view->grid_columns && !must_stop(instance))
        gf_paint_grid_lines(instance, paint);
    paint_fixed_band(instance, paint, instance.foreground_band.get(), data.first_visible_row);
}

void gf_on_paint(GfInstance& instance, HDC dc)
{
    GfWindowState& view = *instance.view;
    if (view.editing && !view.printing)
        gf_place_cell_editor(instance); // it may invalidate more
    gf_escape_if_destroyed(instance);

    const Owned stale{CreateRectRgn(0, 0, 0, 0)};
    // Must be read before the PaintDC exists, since beginning to paint validates the window and
    // empties its update region.
    GetUpdateRgn(instance.window, stale, false);
    const Region update = *find_region(stale);
    // Made even when nothing needs painting, because a window that is not validated would go on
    // getting WM_PAINT.
    const PaintDC window_dc(instance.window);
    if (update.empty())
        return;
    ++view.paint_count;
    // A context passed by the caller takes precedence over the window's own.
    if (view.printing || view.client_width <= 0 || view.client_height <= 0)
        paint_stand_in(instance, dc ? dc : window_dc, update.bounds());
    else
        paint_client_area(instance, dc ? dc : window_dc, update);
}

} // namespace kv
