// The mouse and the keys on the surface. While the mouse moves only exclusive-or outlines are drawn; the release
// commits, and a move that the painter refuses puts every object back where it was.
#include "painters/canvas/canvas_state.h"

#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv {
namespace {

constexpr int handle_reach = 4; // pixels around a handle that still grab it

// Turns a client point into surface units band by band. Each band's height is rounded to pixels on
// its own, so converting the whole y at once would drift further with each band. Here only the
// distance into the band found is converted, and the heights above it are added in exact units.
// Band tops in pixels already allow for the scroll, which is why x adds it and y does not, except
// in the fallback for a surface without bands.
POINT to_units(GfdSurface& surface, POINT pixels)
{
    const HWND w = surface.window;
    const int bar_units = gfd_band_bar_height(w);
    const int py = pixels.y;
    std::int32_t units_top = 0;
    for (const GfdBand& band : surface.bands) {
        const int top = gfd_band_top_pixels(surface, band);
        const int height = gfd_units_to_pixels_y(w, band.height);
        // The last band also takes every point below it, so a click under the last bar still gets
        // a place.
        const bool last = band.id == surface.bands.back().id;
        if (py < top + height + gfd_bar_pixels() || last) {
            // On a bar the distance is measured from the bar's own top and added to the band's
            // height. In a band 100 units high, a point 5 units into its bar gives 105.
            const std::int32_t y = py - top < height ? gfd_pixels_to_units_y(w, py - top)
                                                     : band.height + gfd_pixels_to_units_y(w, py - top - height);
            return {gfd_pixels_to_units_x(w, pixels.x + surface.scroll.x), units_top + y};
        }
        units_top += band.height + bar_units;
    }
    return {gfd_pixels_to_units_x(w, pixels.x + surface.scroll.x), gfd_pixels_to_units_y(w, py + surface.scroll.y)};
}

// The band whose bar lies under a client y; 0 for none.
int bar_at(GfdSurface& surface, int y)
{
    for (const GfdBand& band : surface.bands) {
        const int bottom = gfd_band_top_pixels(surface, band) + gfd_units_to_pixels_y(surface.window, band.height);
        if (y >= bottom && y < bottom + gfd_bar_pixels())
            return band.id;
    }
    return 0;
}

// Both ends count: with a reach of 4, an edge at 100 is grabbed from 96 to 104.
bool near(int a, int b)
{
    return std::abs(a - b) <= handle_reach;
}

// Which edges a press on the selected object's handle grabs; none away from its handles.
GfdEdges grabbed_edges(const RECT& r, POINT p, bool line)
{
    GfdEdges edges;
    if (line) {
        // Both coordinates of a line's end move together. When the ends lie so close that both are
        // in reach, the first one is taken.
        edges.left = edges.top = near(p.x, r.left) && near(p.y, r.top);
        edges.right = edges.bottom = !edges.left && near(p.x, r.right) && near(p.y, r.bottom);
        return edges;
    }
    const int mid_x = (r.left + r.right) / 2, mid_y = (r.top + r.bottom) / 2;
    const bool at_left = near(p.x, r.left), at_right = near(p.x, r.right - 1), at_mid_x = near(p.x, mid_x);
    const bool at_top = near(p.y, r.top), at_bottom = near(p.y, r.bottom - 1), at_mid_y = near(p.y, mid_y);
    // A press must be near a handle both across and down, so one on an edge between two handles
    // grabs nothing. The middle of the object has no handle and is left for moving it.
    if (!((at_left || at_right || at_mid_x) && (at_top || at_bottom || at_mid_y)) || (at_mid_x && at_mid_y))
        return edges;
    edges.left = at_left;
    // In a narrow object left and right can both be in reach. Left and top take precedence, so
    // opposite edges are not dragged at once.
    edges.right = at_right && !at_left;
    edges.top = at_top;
    edges.bottom = at_bottom && !at_top;
    return edges;
}

// Outlines follow the mouse pixel by pixel. The grid is applied at the release, so an object can
// land a little away from its last outline. A size dragged past the opposite edge gives a
// rectangle with its sides crossed.
RECT outline_of(GfdSurface& surface, const RECT& start, POINT offset)
{
    RECT r = start;
    if (surface.track == GfdTrack::move) {
        r.left += offset.x, r.right += offset.x, r.top += offset.y, r.bottom += offset.y;
        return r;
    }
    if (surface.edges.left)
        r.left += offset.x;
    if (surface.edges.right)
        r.right += offset.x;
    if (surface.edges.top)
        r.top += offset.y;
    if (surface.edges.bottom)
        r.bottom += offset.y;
    return r;
}

// Draws by inverting, so a second call at the same point erases the first. That holds only while
// the track, the edges, the press and the start outlines stay as they were between the two calls.
void draw_outlines(GfdSurface& surface, POINT at)
{
    const HDC dc = GetDC(surface.window);
    {
        // The inner block ends before ReleaseDC, so that the DC's state is restored while the DC
        // is still held.
        const SavedDC saved(dc);
        SetROP2(dc, R2_NOT);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        const POINT offset{at.x - surface.press.x, at.y - surface.press.y};
        if (surface.track == GfdTrack::lasso) {
            // The press and the pointer may be corners in either order. Rectangle leaves out the
            // right and bottom, so 1 is added to take in the pointer's own pixel.
            Rectangle(dc,
                RECT{std::min(surface.press.x, at.x), std::min(surface.press.y, at.y),
                    std::max(surface.press.x, at.x) + 1, std::max(surface.press.y, at.y) + 1});
        } else if (surface.track == GfdTrack::grid_column) {
            const RECT client = GetClientRect(surface.window);
            // The start outline gives just its left here, and just its top for a bar. The line is
            // drawn afresh across the whole client area.
            const int x = surface.outlines.front().left + offset.x;
            Rectangle(dc, RECT{x, 0, x + 2, client.bottom});
        } else if (surface.track == GfdTrack::bar) {
            const RECT client = GetClientRect(surface.window);
            const int y = surface.outlines.front().top + offset.y;
            Rectangle(dc, RECT{0, y, client.right, y + 2});
        } else {
            for (const RECT& start : surface.outlines)
                Rectangle(dc, outline_of(surface, start, offset));
        }
    }
    ReleaseDC(surface.window, dc);
}

// The old outline has to be erased with the old point before that point is replaced.
void show_outlines(GfdSurface& surface, POINT at)
{
    if (surface.outline_shown)
        draw_outlines(surface, surface.last);
    surface.last = at;
    draw_outlines(surface, at);
    surface.outline_shown = true;
}

// Erases the outline first, while the track and the start rectangles that drew it still exist. The
// press point, the edges, the clicked band and the dragged divider are left alone, because the
// finish functions read them after this. Calling it with no drag under way does no harm, so every
// new press can start with it.
void end_tracking(GfdSurface& surface)
{
    if (surface.outline_shown)
        draw_outlines(surface, surface.last);
    surface.outline_shown = false;
    surface.track = GfdTrack::none;
    surface.outlines.clear();
    if (GetCapture() == surface.window)
        ReleaseCapture();
}

// A distance dragged, in units: none for none, and as far one way as the other. Positions convert with a
// rounding that would make a click of Korvane units, a quarter pixel each, a move of one unit.
std::int32_t units_x(const GfdSurface& surface, int pixels)
{
    const std::int32_t units = gfd_pixels_to_units_x(surface.window, std::abs(pixels));
    return pixels == 0 ? 0 : pixels < 0 ? -units : units;
}

std::int32_t units_y(const GfdSurface& surface, int pixels)
{
    const std::int32_t units = gfd_pixels_to_units_y(surface.window, std::abs(pixels));
    return pixels == 0 ? 0 : pixels < 0 ? -units : units;
}

// The nearest multiple of the step, halves going away from zero: with a step of 8, 11 gives 8, 12
// gives 16 and -12 gives -16. The step must not be 0.
std::int32_t snapped(std::int32_t value, std::int32_t step)
{
    return static_cast<std::int32_t>(std::lround(static_cast<double>(value) / step)) * step;
}

// The offset in units that a drag of `pixels` gives the first selected object, whose place in its band snaps
// to the grid.
POINT unit_offset(GfdSurface& surface, POINT pixels, const GfdRect& first)
{
    POINT d{units_x(surface, pixels.x), units_y(surface, pixels.y)};
    if (surface.grid.snap) {
        // With a step of 8, an object at 10 dragged by 5 snaps from 15 to 16, an offset of 6. An
        // axis that was not dragged snaps too: at 10 with no drag the offset is -2. All selected
        // objects take this one offset, so their distances from each other stay the same.
        d.x = snapped(first.left + d.x, surface.grid.x) - first.left;
        d.y = snapped(first.top + d.y, surface.grid.y) - first.top;
    }
    return d;
}

// Moves the objects first and asks the painter afterwards, so that while it answers it can read
// the new places from the surface. The old places are kept on the surface rather than in the band,
// since the painter may change an object's band during the notification.
void finish_move(GfdSurface& surface, POINT pixels)
{
    const HWND w = surface.window;
    std::vector<std::pair<int, GfdRect>> before;
    for (const int id : surface.selection)
        before.emplace_back(id, gfd_get_rect(w, id));
    if (before.empty())
        return;
    const POINT d = unit_offset(surface, pixels, surface.find(before.front().first)->rect);
    if (d.x == 0 && d.y == 0)
        return;
    // The rebuild procedure is taken away while the painter answers, so that changes it makes
    // through the surface do not ask for a new definition halfway. It is put back before the
    // outcome is handled, because gfd_changed needs it in place.
    const std::function<void()> rebuild = std::exchange(surface.rebuild, {});
    const bool was_modified = surface.modified;
    for (const auto& [id, rect] : before) {
        GfdObject& object = *surface.find(id);
        object.rect.left += d.x, object.rect.right += d.x, object.rect.top += d.y, object.rect.bottom += d.y;
    }
    surface.delta = {d.x, d.y, d.x, d.y};
    const bool refused = notify_parent(w, gfdn_moved) == 1;
    surface.rebuild = rebuild;
    if (refused) {
        // Each object is looked up again, as the painter may have deleted some while it answered.
        for (const auto& [id, rect] : before)
            if (GfdObject* object = surface.find(id)) {
                // Back into the band it came from, at its old place.
                object->rect = rect;
                // The saved place is on the surface, and the object's is relative to its band: a
                // top of 130 in a band starting at 116 becomes 14.
                object->rect.top -= gfd_band_top(w, object->band);
                object->rect.bottom -= gfd_band_top(w, object->band);
            }
        // A refused move leaves the surface's modified flag as it was, whatever the notification
        // did to it.
        surface.modified = was_modified;
        InvalidateRect(w, nullptr, false);
        return;
    }
    for (const auto& [id, rect] : before)
        if (GfdObject* object = surface.find(id))
            object->modified = true;
    gfd_changed(surface);
}

// Sizes the one selected object; with none or several there is nothing to do. Unlike a move, the
// painter's answer is not looked at, so a size cannot be refused.
void finish_size(GfdSurface& surface, POINT pixels)
{
    const HWND w = surface.window;
    GfdObject* object = surface.selection.size() == 1 ? surface.find(surface.selection.front()) : nullptr;
    if (!object)
        return;
    const GfdRect old = object->rect;
    POINT d{units_x(surface, pixels.x), units_y(surface, pixels.y)};
    GfdRect r = old;
    // Moves one edge if it was grabbed and gives how far it went after snapping. With a step of 8,
    // an edge at 10 dragged by 5 goes to 16 and gives 6. Each edge snaps by itself, not with the
    // object's corner.
    const auto edge = [&](bool moves, std::int32_t& value, std::int32_t by, std::int32_t step) {
        if (!moves)
            return 0;
        const std::int32_t target = surface.grid.snap ? snapped(value + by, step) : value + by;
        const std::int32_t moved = target - value;
        value = target;
        return moved;
    };
    // The deltas are taken before the sides are put in order, so they tell how far the grabbed
    // edge went. A left edge dragged from 10 to 70 past a right edge at 50 reports 60, while the
    // object ends up from 50 to 70.
    surface.delta.left = edge(surface.edges.left, r.left, d.x, surface.grid.x);
    surface.delta.top = edge(surface.edges.top, r.top, d.y, surface.grid.y);
    surface.delta.right = edge(surface.edges.right, r.right, d.x, surface.grid.x);
    surface.delta.bottom = edge(surface.edges.bottom, r.bottom, d.y, surface.grid.y);
    // A line keeps crossed coordinates, since they say which end is which and the way it slants.
    if (object->kind != GfdKind::line) {
        if (r.right < r.left)
            std::swap(r.left, r.right);
        if (r.bottom < r.top)
            std::swap(r.top, r.bottom);
    }
    // Snapping can bring an edge back to where it was. Then nothing is marked modified and the
    // painter is not told.
    if (r == old)
        return;
    object->rect = r;
    object->modified = true;
    // As in finish_move, the rebuild waits until the painter has dealt with the notification.
    const std::function<void()> rebuild = std::exchange(surface.rebuild, {});
    notify_parent(w, gfdn_resized);
    surface.rebuild = rebuild;
    gfd_changed(surface);
}

// Selects the objects that lie wholly within the rectangle, edges included; one that is merely
// touched stays out. The new selection replaces the old one, even with an empty one, and is in
// place before the painter hears of the lasso.
void finish_lasso(GfdSurface& surface, POINT at)
{
    if (at.x == surface.press.x && at.y == surface.press.y)
        return; // a click
    const POINT a = to_units(surface, surface.press), b = to_units(surface, at);
    const GfdRect lasso{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    surface.lasso = lasso;
    std::vector<int> inside;
    for (const GfdObject& object : surface.objects) {
        GfdRect r = gfd_get_rect(surface.window, object.id);
        // A line may run right to left or upwards, so its ends are put in order before the
        // comparison. This works on a copy and leaves the object as it is.
        if (r.right < r.left)
            std::swap(r.left, r.right);
        if (r.bottom < r.top)
            std::swap(r.top, r.bottom);
        if (r.left >= lasso.left && r.right <= lasso.right && r.top >= lasso.top && r.bottom <= lasso.bottom)
            inside.push_back(object.id);
    }
    gfd_select(surface.window, inside);
    notify_parent(surface.window, gfdn_lasso);
}

// The height cannot go below zero: a band of 40 dragged up by 60 becomes 0. A press without a drag
// changes no height and sends no size notification.
void finish_bar(GfdSurface& surface, POINT pixels)
{
    const int band = surface.clicked_band;
    const std::int32_t height = gfd_band_height(surface.window, band);
    const std::int32_t grown = units_y(surface, pixels.y);
    if (grown == 0)
        return;
    gfd_set_band_height(surface.window, band, std::max(height + grown, 0));
    notify_parent(surface.window, gfdn_band_sized);
}

// The divider moves: the columns that end there get wider or narrower, those right of it move along.
void finish_grid_column(GfdSurface& surface, POINT pixels)
{
    const std::int32_t edge = surface.dragged_edge;
    std::int32_t dx = units_x(surface, pixels.x);
    for (const GfdObject& object : surface.objects)
        if ((object.band == surface.grid_detail || object.band == surface.grid_header) && object.rect.right == edge)
            dx = std::max(dx, object.rect.left + 1 - edge);
    if (dx == 0)
        return;
    for (GfdObject& object : surface.objects) {
        if (object.band != surface.grid_detail && object.band != surface.grid_header)
            continue;
        // An object that starts at the divider belongs to the next column and moves whole. One
        // that ends there changes its width, and anything else in the two bands stays where it is.
        if (object.rect.left >= edge) {
            object.rect.left += dx;
            object.rect.right += dx;
        } else if (object.rect.right == edge) {
            object.rect.right += dx;
        } else {
            continue;
        }
        object.modified = true;
    }
    gfd_changed(surface);
    notify_parent(surface.window, gfdn_changed);
}

// Decides what a press begins, and the order of the tests is what settles overlaps: tab order,
// grid divider, handle of the selected object, object, band bar, empty surface. A drag begins by
// setting the track and its start outlines and capturing the mouse, so that the release arrives
// even outside the window.
void press(GfdSurface& surface, POINT at, WPARAM keys)
{
    const HWND w = surface.window;
    SetFocus(w);
    surface.click_units = to_units(surface, at);
    // Setting the last point here as well means that a mouse message at the same place draws no
    // outline.
    surface.press = surface.last = at;
    surface.lasso.reset();
    const int hit = gfd_hit_test(w, surface.click_units);
    surface.clicked_object = hit;

    if (surface.tab_order_mode) {
        GfdObject* object = surface.find(hit);
        if (object && object->kind == GfdKind::column) {
            object->tab_sequence = surface.next_tab_sequence;
            surface.next_tab_sequence += 10;
            object->modified = true;
            gfd_changed(surface);
            notify_parent(w, gfdn_changed);
        }
        // In this mode a press does nothing else. No track is set, so the release has nothing to
        // commit.
        return;
    }

    // A grid column's divider, in the bands that it crosses.
    if (surface.grid_detail && !(keys & MK_CONTROL)) {
        const int band = gfd_band_at(w, surface.click_units.y, false);
        if (band == surface.grid_detail || band == surface.grid_header)
            for (const std::int32_t edge : gfd_grid_column_edges(w)) {
                const int x = gfd_units_to_pixels_x(w, edge) - surface.scroll.x;
                // The divider can be caught up to 2 pixels to either side. Control skips this
                // test, so a column beside a divider can still be added to the selection.
                if (std::abs(at.x - x) <= 2) {
                    surface.track = GfdTrack::grid_column;
                    surface.dragged_edge = edge;
                    const RECT client = GetClientRect(w);
                    surface.outlines = {RECT{x, 0, x + 1, client.bottom}};
                    SetCapture(w);
                    return;
                }
            }
    }

    // A handle of the one selected object sizes it.
    if (surface.selection.size() == 1) {
        // Tested before the object under the mouse, because handles can be grabbed a few pixels
        // outside their object, where another object may lie.
        if (const GfdObject* selected = surface.find(surface.selection.front())) {
            const GfdEdges edges =
                grabbed_edges(gfd_object_pixels(surface, *selected), at, selected->kind == GfdKind::line);
            if (edges.left || edges.top || edges.right || edges.bottom) {
                surface.track = GfdTrack::size;
                surface.edges = edges;
                surface.outlines = {gfd_object_pixels(surface, *selected)};
                SetCapture(w);
                return;
            }
        }
    }

    if (hit) {
        const bool in_selection = std::ranges::find(surface.selection, hit) != surface.selection.end();
        std::vector<int> selection = surface.selection;
        // Control adds the object to the selection or takes it out. Without it, a press on an
        // object already selected keeps the whole selection so that all of it can be dragged, and
        // a press on another selects that one alone.
        if (keys & MK_CONTROL) {
            if (in_selection)
                std::erase(selection, hit);
            else
                selection.push_back(hit);
        } else if (!in_selection) {
            selection = {hit};
        }
        gfd_select(w, selection);
        notify_parent(w, gfdn_object_click);
        // The selection is read again from the surface, since the painter may have changed it
        // while handling the click. A press with Control does not start a move.
        if (!(keys & MK_CONTROL) && !surface.selection.empty()) {
            surface.outlines.clear();
            for (const int id : surface.selection)
                if (const GfdObject* object = surface.find(id))
                    surface.outlines.push_back(gfd_object_pixels(surface, *object));
            // If a selected id no longer has an object, the counts differ and no move begins.
            if (surface.outlines.size() == surface.selection.size()) {
                surface.track = GfdTrack::move;
                SetCapture(w);
            }
        }
        return;
    }

    // A bar is dragged with the pointer; another tool clicks on it like anywhere else.
    if (const int bar = bar_at(surface, at.y); bar && notify_parent(w, gfdn_may_lasso) == 1) {
        surface.clicked_band = bar;
        surface.track = GfdTrack::bar;
        const GfdBand& band = *std::ranges::find(surface.bands, bar, &GfdBand::id);
        const int bottom = gfd_band_top_pixels(surface, band) + gfd_units_to_pixels_y(w, band.height);
        // Only the top matters here: draw_outlines draws the bar's line from it across the window.
        surface.outlines = {RECT{0, bottom, 0, bottom}};
        SetCapture(w);
        return;
    }

    // The selection goes first, so that what a click places can be selected.
    if (!(keys & MK_CONTROL) && !surface.selection.empty()) {
        gfd_select(w, {});
        notify_parent(w, gfdn_deselect);
    }
    // Asked before the click is told, which may place an object and choose the pointer again.
    const bool lasso = notify_parent(w, gfdn_may_lasso) == 1;
    notify_parent(w, gfdn_click);
    if (lasso) {
        surface.track = GfdTrack::lasso;
        SetCapture(w);
    }
}

} // namespace

// A press sets the track, moves of the mouse draw outlines for it, and the release commits it
// through the finish function that belongs to it. No object or band changes place or size until
// the release.
LRESULT gfd_on_mouse(GfdSurface& surface, unsigned message, WPARAM wParam, POINT point)
{
    const HWND w = surface.window;
    // A window that takes the mouse away, as a box that comes up mid-drag, ends the drag where it stands: the
    // button let go later drops nothing.
    if (message == WM_CANCELMODE) {
        end_tracking(surface);
        return 0;
    }
    // Magnified, the surface is a view only: the mouse neither selects, moves, sizes nor places anything.
    if (surface.zoom != 100) {
        // The focus is still taken when magnified, though the press does nothing more.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            SetFocus(w);
        return 0;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
        // Ends a drag that is still open, so its outline is erased before the press replaces the
        // points it was drawn from.
        end_tracking(surface);
        press(surface, point, wParam);
        return 0;
    case WM_MOUSEMOVE:
        // Windows can send this message when the mouse has not moved. Skipping an unchanged point
        // avoids erasing and redrawing the same outline.
        if (surface.track != GfdTrack::none && (point.x != surface.last.x || point.y != surface.last.y))
            show_outlines(surface, point);
        return 0;
    case WM_LBUTTONUP: {
        // Copied because end_tracking clears it. The tracking ends before the commit, so the
        // outline is erased from the same picture it was drawn on, ahead of any repaint.
        const GfdTrack track = surface.track;
        const POINT moved{point.x - surface.press.x, point.y - surface.press.y};
        // A click on an object or its handle moves and sizes nothing, even where the grid would snap it.
        const bool dragged = moved.x != 0 || moved.y != 0;
        end_tracking(surface);
        if (track == GfdTrack::move && dragged)
            finish_move(surface, moved);
        else if (track == GfdTrack::size && dragged)
            finish_size(surface, moved);
        else if (track == GfdTrack::lasso)
            finish_lasso(surface, point);
        else if (track == GfdTrack::bar)
            finish_bar(surface, moved);
        else if (track == GfdTrack::grid_column)
            finish_grid_column(surface, moved);
        // Sent after the commit, and also when the press ended without moving anything.
        if (track != GfdTrack::none)
            notify_parent(w, gfdn_drag_done);
        // A bar pressed with the pointer was clicked, dragged or not: its band is the one the painter shows.
        if (track == GfdTrack::bar)
            notify_parent(w, gfdn_band_click);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // The second press of a double click arrives as this message in place of another
        // button-down, so no track is set and the release that follows commits nothing.
        end_tracking(surface);
        surface.click_units = to_units(surface, point);
        surface.clicked_object = gfd_hit_test(w, surface.click_units);
        if (surface.clicked_object)
            notify_parent(w, gfdn_double_click);
        return 0;
    case WM_RBUTTONDOWN:
        end_tracking(surface);
        SetFocus(w);
        surface.click_units = to_units(surface, point);
        surface.clicked_object = gfd_hit_test(w, surface.click_units);
        // Off the bars no band was clicked, whatever bar was before.
        surface.clicked_band = 0;
        // An object takes precedence over a bar. On a bar the painter gets the band click first
        // and then the right click, so its band is known by the time a popup is asked for.
        if (!surface.clicked_object) {
            if (const int bar = bar_at(surface, point.y)) {
                surface.clicked_band = bar;
                notify_parent(w, gfdn_band_click);
            }
        }
        notify_parent(w, gfdn_right_click);
        return 0;
    default:
        return 0;
    }
}

LRESULT gfd_on_key(GfdSurface& surface, unsigned message, WPARAM wParam)
{
    const HWND w = surface.window;
    if (surface.zoom != 100)
        return 0; // nor do the keys
    // Characters are dealt with apart from keys because their codes overlap: a typed full stop is
    // 46, which is also VK_DELETE.
    if (message == WM_CHAR) {
        const char typed = static_cast<char>(wParam);
        if (!is_text_character(typed))
            return 0;
        // Stored before the notification, as the painter reads it back through gfd_typed_char
        // while handling it.
        surface.typed = typed;
        notify_parent(w, gfdn_typed);
        return 0;
    }
    switch (static_cast<int>(wParam)) {
    case VK_TAB:
        // The high bit of the key state says that Shift is held down.
        notify_parent(w, (GetKeyState(VK_SHIFT) & 0x8000) ? gfdn_previous : gfdn_next);
        return 0;
    case VK_ESCAPE:
        // Drops a drag without committing it: the track is cleared, so the release that follows
        // finds nothing to finish. The selection itself is left to the painter, as is the deleting
        // for the Delete key.
        end_tracking(surface);
        notify_parent(w, gfdn_deselect);
        return 0;
    case VK_DELETE:
        notify_parent(w, gfdn_delete);
        return 0;
    default:
        return 0;
    }
}

} // namespace kv
