// Moving and sizing controls by the mouse.
//
// The tracking rectangle of each control holds where the drag would put it; for a line its first end
// point is left-top and its second right-bottom, unordered. The last accepted mouse point moves with
// the edges that the grid snaps, so slow drags still reach the next grid line.

#include "painters/surface/editing/tracking.h"

#include "painters/surface/editing/arrange.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <vector>

namespace kv {
namespace {

// Carries a drag of the selection or of one control's edge from press to release. A start sets the
// capture, the cursor clip, the tracking state and the first outlines; moves change only the
// tracking rectangles and outlines; the end writes the places into the records and windows.
// Outlines are XORed onto the surface, so each must be drawn a second time at the same place
// before its rectangle changes, and pending paint must be worked off before the first one. The
// state in sheet.edit.tracking tells the steps whether they are moving, sizing or idle.
bool is_right_press(unsigned message)
{
    return message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

// The non-client mouse messages form one run of numbers. Their points are in screen coordinates,
// which is why callers ask.
bool is_non_client(unsigned message)
{
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
}

// The largest multiple of the step not above the value.
int floor_to(int value, int step)
{
    // The remainder of a negative value is negative in C++, so the step is added and the remainder
    // taken again: -3 with step 8 gives 5, and the result is -8. Line extents can be negative and
    // rely on this.
    const int rest = ((value % step) + step) % step;
    return value - rest;
}

// Brings a point from any of the three systems, screen, control window or surface, into the
// surface's client coordinates. A null window means it is there already.
POINT on_surface(const KvwsSheet& sheet, HWND window, POINT point, unsigned message)
{
    if (is_non_client(message)) {
        ScreenToClient(sheet.surface, point);
        return point;
    }
    return window && window != sheet.surface ? map_point(window, sheet.surface, point) : point;
}

// Puts the real cursor back where the drag was stopped, so it does not run ahead of the outline.
void put_cursor_at(const KvwsSheet& sheet, POINT surface_point)
{
    ClientToScreen(sheet.surface, surface_point);
    SetCursorPos(surface_point.x, surface_point.y);
}

void clip_to_surface(const KvwsSheet& sheet)
{
    const RECT bounds = GetWindowRect(sheet.surface);
    ClipCursor(&bounds);
}

// A toggle: one call shows the outlines, the next removes them if no tracking rectangle changed in
// between.
void draw_all_outlines(KvwsSheet& sheet)
{
    for (const KvwsControl* control : sheet.selection)
        kvws_draw_outline(sheet, *control);
}

struct MinimumSize {
    int width = 0;
    int height = 0;
};

// A line may shrink to nothing. Other controls keep at least half a title bar button each way, and
// a drop-down list box twice that height.
MinimumSize minimum_size(const KvwsControl& control)
{
    if (kvws_is_line(control))
        return {};
    MinimumSize minimum{GetSystemMetrics(SM_CXSIZE) / 2, GetSystemMetrics(SM_CYSIZE) / 2};
    if (control.system_class() == class_drop_down_list_box)
        minimum.height *= 2;
    return minimum;
}

// Moves only the edges that the state names, by the distance from the last accepted point. The
// change is tried on a copy, held to the minimum size, snapped to the grid and then taken over as
// the tracking rectangle.
void track_sizing(KvwsSheet& sheet, POINT point)
{
    KvwsControl* control = sheet.sized_control;
    if (!control)
        return;
    const int state = sheet.edit.tracking;
    POINT& last = sheet.last_mouse_point;
    int dx = point.x - last.x;
    int dy = point.y - last.y;
    const bool left_edge =
        state == kvws_tracking_top_left || state == kvws_tracking_left || state == kvws_tracking_bottom_left;
    const bool right_edge =
        state == kvws_tracking_top_right || state == kvws_tracking_right || state == kvws_tracking_bottom_right;
    const bool top_edge =
        state == kvws_tracking_top_left || state == kvws_tracking_top || state == kvws_tracking_top_right;
    const bool bottom_edge =
        state == kvws_tracking_bottom_left || state == kvws_tracking_bottom || state == kvws_tracking_bottom_right;
    const bool line = kvws_is_line(*control);
    const MinimumSize minimum = minimum_size(*control);

    RECT r = control->tracking;
    RECT next = r;
    next.left += left_edge ? dx : 0;
    next.right += right_edge ? dx : 0;
    next.top += top_edge ? dy : 0;
    next.bottom += bottom_edge ? dy : 0;

    bool refused = false;
    // A step that would make the control too narrow is undone in x alone, so the height can still
    // follow the mouse.
    if (!line && dx != 0 && next.width() < minimum.width) {
        next.left = r.left;
        next.right = r.right;
        dx = 0;
        refused = true;
    }
    // The height is refused only when the step shrinks it, so a control that is already lower than
    // the minimum can be made taller.
    const bool shrinks_height = (top_edge && dy > 0) || (bottom_edge && dy < 0);
    if (!line && dy != 0 && next.height() < minimum.height && shrinks_height) {
        next.top = r.top;
        next.bottom = r.bottom;
        dy = 0;
        refused = true;
    }
    const POINT accepted{last.x + dx, last.y + dy};
    if (refused)
        put_cursor_at(sheet, accepted);
    if (next == r && !line) {
        last = accepted;
        return;
    }

    kvws_draw_outline(sheet, *control);
    // Must follow the erasing above and come before the snapping, whose loss is taken off this
    // point.
    last = accepted;
    const RECT unsnapped = next;
    kvws_snap_to_grid(sheet, next, false, line);
    // The dragged edges lead; what the grid took from them is taken from the mouse's last point too.
    if (left_edge)
        last.x += next.left - unsnapped.left;
    else if (right_edge)
        last.x += next.right - unsnapped.right;
    if (top_edge)
        last.y += next.top - unsnapped.top;
    else if (bottom_edge)
        last.y += next.bottom - unsnapped.bottom;
    // The grid or the mouse may carry an edge past the surface's left or top side; lines are not
    // held back.
    if (!line) {
        next.left = std::max(next.left, 0);
        next.top = std::max(next.top, 0);
    }
    control->tracking = next;
    kvws_draw_outline(sheet, *control);
}

void track_moving(KvwsSheet& sheet, POINT point)
{
    POINT& last = sheet.last_mouse_point;
    int dx = point.x - last.x;
    int dy = point.y - last.y;
    if ((dx == 0 && dy == 0) || sheet.selection.empty())
        return;
    // The selection stops at the surface's left and top edges, and the mouse with it.
    for (const KvwsControl* control : sheet.selection) {
        // Lines do not limit the move. For the others the tightest one decides: with a left edge
        // at 5, a step of -12 is cut to -5 for the whole selection.
        if (kvws_is_line(*control))
            continue;
        dx = std::max(dx, -control->tracking.left);
        dy = std::max(dy, -control->tracking.top);
    }
    const POINT accepted{last.x + dx, last.y + dy};
    if (accepted.x != point.x || accepted.y != point.y)
        put_cursor_at(sheet, accepted);
    if (dx == 0 && dy == 0)
        return;

    draw_all_outlines(sheet);
    // Has to be set before the loop, because snapping the first control corrects this same point
    // through the sheet.
    last = accepted;
    bool first = true;
    for (KvwsControl* control : sheet.selection) {
        control->tracking = control->tracking.moved(dx, dy);
        // Only the first control passes what the grid took back to the mouse; if each did so, the
        // loss would be counted several times.
        kvws_snap_to_grid(sheet, control->tracking, first, kvws_is_line(*control));
        first = false;
    }
    draw_all_outlines(sheet);
}

void move_window_to(const KvwsSheet& sheet, const KvwsControl& control, const RECT& place, bool size)
{
    const HWND window = control.window();
    // A control with a border is moved with its drawing switched off and then repainted once as a
    // whole.
    const bool quiet = control.record->border_style != sys::BorderStyle{};
    if (quiet)
        SendMessage(window, WM_SETREDRAW, false);
    // The window's parent need not be the surface, so the place is converted to the parent's
    // coordinates, which SetWindowPos expects.
    const POINT origin = map_point(sheet.surface, GetParent(window), place.origin());
    SetWindowPos(window, {}, origin.x, origin.y, place.width(), place.height(),
        SWP_NOACTIVATE | SWP_NOZORDER | (size ? 0 : SWP_NOSIZE));
    if (quiet) {
        SendMessage(window, WM_SETREDRAW, true);
        InvalidateRect(window, nullptr, true);
    }
}

void store_place(KvwsControl& control, const RECT& place)
{
    FnControlRecord& record = *control.record;
    record.x = place.left;
    record.y = place.top;
    if (kvws_is_line(control)) {
        // For a line the width and height fields hold the second end point, not an extent.
        record.width = place.right;
        record.height = place.bottom;
    } else {
        record.width = place.width();
        record.height = place.height();
    }
}

// Commits the sized control if its place has changed and shows its handles again. The result tells
// kvws_track_end whether a shape without a window was involved.
bool end_sizing(KvwsSheet& sheet)
{
    KvwsControl* control = sheet.sized_control;
    if (!control)
        return false;
    control->set(kvws_handle_dragged, false);
    const RECT current = kvws_current_place(sheet, *control);
    const RECT place = control->tracking;
    if (place != current) {
        // The old place is invalidated while the record still holds it; after store_place it could
        // no longer be found.
        kvws_invalidate_control(sheet, *control, {.hide_selection = true, .update_now = false});
        store_place(*control, place);
        if (!kvws_is_drawn(*control) && control->window()) {
            move_window_to(sheet, *control, place, true);
            kvws_adjust_after_size(sheet, *control);
        }
        sheet.modified = true;
    }
    kvws_invalidate_control(sheet, *control);
    kvws_draw_handles(sheet, *control);
    return kvws_is_drawn(*control);
}

bool end_moving(KvwsSheet& sheet)
{
    if (sheet.selection.empty())
        return false;
    bool drawn = false;
    const KvwsControl& first = *sheet.selection.front();
    // The first control stands for the whole selection, since all are dragged by the same
    // distance. A cancelled drag has put the rectangles back, so it commits nothing here.
    if (first.tracking != kvws_current_place(sheet, first)) {
        for (KvwsControl* control : sheet.selection) {
            const RECT place = control->tracking;
            drawn |= kvws_is_drawn(*control);
            kvws_invalidate_control(sheet, *control, {.hide_selection = true, .update_now = false});
            if (kvws_is_group_box(*control) && control->window()) {
                // A group box takes along the radio buttons inside it, so it has a way of its own.
                // Its record is still written by store_place below.
                kvws_move_group_box(sheet, *control, place.left, place.top);
            } else if (!kvws_is_drawn(*control) && control->window()) {
                move_window_to(sheet, *control, place, false);
            }
            // Moving leaves the recorded size alone and takes only the origin from the tracking
            // rectangle.
            store_place(*control,
                kvws_is_line(*control) ? place
                                       : RECT::at(place.origin(), {control->record->width, control->record->height}));
        }
        sheet.modified = true;
    }
    // The surface paints the vacated places first, so the handles drawn next are not painted over.
    UpdateWindow(sheet.surface);
    for (KvwsControl* control : sheet.selection) {
        kvws_invalidate_control(sheet, *control, {.erase = false});
        kvws_draw_handles(sheet, *control);
    }
    return drawn;
}

} // namespace

HPEN kvws_create_tracking_pen()
{
    // XOR with 128 flips the top bit of each colour channel: white at 255 turns to 127, and a
    // second pass brings back 255.
    constexpr COLORREF grey = RGB(128, 128, 128);
    return CreatePen(PS_INSIDEFRAME, GetSystemMetrics(SM_CXBORDER), grey);
}

void kvws_draw_outline_rect(KvwsSheet& sheet, const RECT& rect, bool as_line)
{
    if (!sheet.surface)
        return;
    // As the window DC starts at the outer corner, the border width is added to client
    // coordinates.
    const bool framed = sheet.kind != KvwsPainterKind::Form;
    const int bx = framed ? GetSystemMetrics(SM_CXBORDER) : 0;
    const int by = framed ? GetSystemMetrics(SM_CYBORDER) : 0;
    const HDC dc = GetWindowDC(sheet.surface);
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, sheet.tracking_pen);
    // The empty brush keeps Rectangle from touching the inside, so only the frame is inverted.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (as_line) {
        MoveTo(dc, rect.left + bx, rect.top + by);
        LineTo(dc, rect.right + bx, rect.bottom + by);
    } else {
        Rectangle(dc, rect.left + bx, rect.top + by, rect.right + bx, rect.bottom + by);
    }
    ReleaseDC(sheet.surface, dc);
}

void kvws_draw_outline(KvwsSheet& sheet, const KvwsControl& control)
{
    kvws_draw_outline_rect(sheet, control.tracking, kvws_is_line(control));
}

// Pulls the left and top edges down to the grid and then fits the opposite edges. With moving set,
// the amount taken off is also subtracted from the sheet's last mouse point, so the caller must
// have updated that point first.
void kvws_snap_to_grid(KvwsSheet& sheet, RECT& rect, bool moving, bool line)
{
    if (!sheet.grid_on)
        return;
    const int gx = kvws_grid_x(sheet);
    const int gy = kvws_grid_y(sheet);
    const int state = sheet.edit.tracking;

    // With step 8, an axis from 13 to 50 loses 5 and starts at 8. A move keeps the extent of 37
    // and ends at 45; sizing rounds the extent down to 32 and ends at 40.
    auto snap_axis = [&](int& low, int& high, int step) {
        const int extent = high - low;
        const int removed = low - floor_to(low, step);
        low -= removed;
        if (state == kvws_tracking_move) {
            high = low + extent;
        } else if (state == kvws_tracking_idle || removed == 0 || !moving) {
            int snapped = floor_to(extent, step);
            // A control keeps at least one grid step, while a line may become level or upright.
            if (snapped == 0 && !line)
                snapped = step;
            high = low + snapped;
        }
        return removed;
    };
    const int removed_x = snap_axis(rect.left, rect.right, gx);
    const int removed_y = snap_axis(rect.top, rect.bottom, gy);
    if (moving) {
        sheet.last_mouse_point.x -= removed_x;
        sheet.last_mouse_point.y -= removed_y;
    }
}

// Prepares the drag of one edge, corner or line end. The control is held in sheet.sized_control
// until kvws_track_end clears it, and the point must be in surface coordinates.
void kvws_track_begin_sizing(KvwsSheet& sheet, KvwsControl& control, int state, POINT point)
{
    sheet.sized_control = &control;
    sheet.edit.tracking = state;
    // Something without a window cannot hold the capture, so the surface takes it.
    const HWND captor = kvws_is_drawn(control) || !control.window() ? sheet.surface : control.window();
    kvws_invalidate_control(sheet, control, {.handle_margin_only = true, .hide_selection = true});
    control.set(kvws_handle_dragged, true);
    SetCapture(captor);
    clip_to_surface(sheet);
    sheet.last_mouse_point = point;
    control.tracking = kvws_current_place(sheet, control);
    // Paint caused by hiding the handles is done now; done later, it would wipe the outline and
    // leave the next XOR to draw one where it should erase.
    UpdateWindow(sheet.surface);
    kvws_draw_outline(sheet, control);
}

// Turns a press on a control into a selection and, unless no_track is set, the start of a move.
// Null means that no control was selected: the press went to the tab order or to a handle, or the
// sheet is frozen.
KvwsControl* kvws_track_start(
    KvwsSheet& sheet, HWND window, unsigned message, unsigned key_flags, POINT point, bool no_track)
{
    if (sheet.tab_order_mode) {
        kvws_tab_order_click(sheet);
        return nullptr;
    }
    // The cursor set by hover differs from the cross over a handle, so the press goes to sizing
    // before any selection takes place. A right press skips this and still selects.
    if (sheet.edit.current_cursor && sheet.edit.current_cursor != sheet.cross_cursor && !is_right_press(message)) {
        kvws_place_new_control(sheet, key_flags, on_surface(sheet, window, point, message));
        return nullptr;
    }
    KvwsControl* control = window ? sheet.find_control(window) : sheet.current_drawing_object;
    if (!control)
        return nullptr;
    const HWND control_window = kvws_is_drawn(*control) ? HWND{} : control->window();
    // The press may come from a window other than the control's own, so its point is brought into
    // the control's coordinates.
    if (window && control_window && window != control_window && !is_non_client(message))
        point = map_point(window, control_window, point);

    SetFocus(sheet.surface);
    if (kvws_is_frozen(sheet))
        return nullptr;
    if (is_non_client(message)) {
        if (control_window)
            ScreenToClient(control_window, point);
        // Non-client messages carry a hit code where client ones carry the key flags, so the keys
        // are read afresh.
        key_flags = kvws_key_flags();
    }
    control = kvws_select_on_click(sheet, control_window, message, key_flags, point);
    if (!control)
        return nullptr;

    if (no_track) {
        kvws_invalidate_control(sheet, *control, {.erase = false});
        kvws_draw_handles(sheet, *control);
        return control;
    }
    SetCapture(control_window ? control_window : sheet.surface);
    sheet.edit.tracking = kvws_tracking_move;
    clip_to_surface(sheet);
    // From here the drag counts in surface coordinates, whichever window holds the capture.
    sheet.last_mouse_point = control_window ? map_point(control_window, sheet.surface, point) : point;
    UpdateWindow(sheet.surface);
    for (KvwsControl* selected : sheet.selection) {
        selected->tracking = kvws_current_place(sheet, *selected);
        kvws_draw_outline(sheet, *selected);
    }
    return control;
}

void kvws_track_move(KvwsSheet& sheet, HWND window, POINT point, unsigned message)
{
    const POINT p = on_surface(sheet, window, point, message);
    // Without the capture this is no drag but a mouse passing over the control, so it is handed on
    // as a plain move.
    if (window && window != sheet.surface && GetCapture() != window) {
        kvws_surface_mouse_move(sheet, WM_MOUSEMOVE, p);
        return;
    }
    const int state = sheet.edit.tracking;
    // The band has its own path in kvws_surface_mouse_move.
    if (state == kvws_tracking_idle || state == kvws_tracking_band)
        return;
    if (state == kvws_tracking_move)
        track_moving(sheet, p);
    else
        track_sizing(sheet, p);
    kvws_refresh_status_window(sheet);
}

void kvws_track_end(KvwsSheet& sheet, HWND window, bool normal)
{
    if (normal && window && window != sheet.surface && GetCapture() != window)
        return;
    const int state = sheet.edit.tracking;
    if (state == kvws_tracking_idle || state == kvws_tracking_band)
        return;
    // A cancelled drag skips this part: kvws_track_cancel has already lifted the cursor clip and
    // erased the outlines, and drawing them again would make them reappear.
    if (normal) {
        ReleaseCapture();
        ClipCursor(nullptr);
        if (state == kvws_tracking_move)
            draw_all_outlines(sheet);
        else if (sheet.sized_control)
            kvws_draw_outline(sheet, *sheet.sized_control);
    }
    // The outlines must be gone by now, since committing repaints the surface under them.
    const bool drawn = state == kvws_tracking_move ? end_moving(sheet) : end_sizing(sheet);
    if (state != kvws_tracking_move)
        sheet.sized_control = nullptr;
    UpdateWindow(sheet.surface);
    sheet.edit.tracking = kvws_tracking_idle;
    if (drawn) {
        // Shapes have no window that repaints itself, so the whole surface is drawn again, without
        // erasing.
        InvalidateRect(sheet.surface, nullptr, false);
        UpdateWindow(sheet.surface);
    }
    kvws_refresh_status_window(sheet);
}

void kvws_track_cancel(KvwsSheet& sheet)
{
    sheet.edit.resizing_surface = false;
    const int state = sheet.edit.tracking;
    if (state == kvws_tracking_idle)
        return;
    ClipCursor(nullptr);
    if (state == kvws_tracking_band) {
        if (!sheet.edit.band.empty())
            kvws_draw_outline_rect(sheet, sheet.edit.band);
        sheet.edit.band = {};
        sheet.edit.tracking = kvws_tracking_idle;
        return;
    }
    // Each outline is erased where it was drawn; with the tracking rectangles back on the controls' own places,
    // the end commits nothing and only shows the handles again.
    std::vector<KvwsControl*> tracked = sheet.selection;
    // In sizing only one control has an outline, so the list is cut to it, or to nothing if none
    // is set.
    if (state != kvws_tracking_move)
        tracked.assign(sheet.sized_control ? 1 : 0, sheet.sized_control);
    for (KvwsControl* control : tracked) {
        // Erasing has to come first, as it needs the rectangle that the next line replaces.
        kvws_draw_outline(sheet, *control);
        control->tracking = kvws_current_place(sheet, *control);
    }
    kvws_track_end(sheet, {}, false);
}

// Moves the group box window and, by the same distance, the radio buttons that lay wholly inside
// its old place. If the box goes from x = 40 to 56, a button at 50 goes to 66.
void kvws_move_group_box(KvwsSheet& sheet, KvwsControl& group_box, int x, int y)
{
    // Read before the window moves, because the test for the buttons needs the old place.
    const RECT old_place = kvws_control_rect(sheet, group_box);
    const int dx = x - old_place.left;
    const int dy = y - old_place.top;
    move_window_to(sheet, group_box, RECT::at({x, y}, old_place.size()), false);
    for (const auto& node : sheet.controls) {
        KvwsControl& control = *node;
        // Selected buttons are moved by end_moving itself and would otherwise move twice.
        if (control.system_class() != class_radio_button || !control.window() || kvws_is_selected(sheet, control))
            continue;
        const RECT r = kvws_control_rect(sheet, control);
        if (r.left < old_place.left || r.top < old_place.top || r.right > old_place.right
            || r.bottom > old_place.bottom)
            continue;
        const RECT moved = r.moved(dx, dy);
        store_place(control, moved);
        move_window_to(sheet, control, moved, false);
        InvalidateRect(control.window(), nullptr, true);
        UpdateWindow(control.window());
    }
}

} // namespace kv
