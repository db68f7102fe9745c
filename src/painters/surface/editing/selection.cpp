// The selection of a surface and its handles.
//
// Handles of a windowed control are drawn in the control's own window, over what it painted, and go
// when it repaints unselected; those of a drawn shape lie outside its corners on the surface.

#include "painters/surface/editing/selection.h"

#include "painters/surface/editing/design_mode.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "objmgr/script_index.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// A drop-down whose list stays shown (kvws_show_list) does not count. The two size functions below
// return at once for whatever fails this test, so callers may hand them a control of another
// class.
bool is_drop_down(const KvwsControl& control)
{
    return control.system_class() == class_drop_down_list_box && !control.is(kvws_show_list);
}

// The black frame that marks a selected drop-down lies just outside it, on the surface.
void invalidate_drop_down_frame(KvwsSheet& sheet, const FnControlRecord& record)
{
    // The rectangle comes from the record and not from the window, so it is the same whether the
    // box is open or closed. A record at 10, 20 with a size of 100 by 80 gives 8, 18 to 112, 102.
    const RECT frame = RECT::at({record.x, record.y}, {record.width, record.height}).inflated(2, 2);
    InvalidateRect(sheet.surface, &frame, true);
}

// A selected drop-down shows its whole stored height, its list's place included, so its handles mark
// what it covers; unselected it shows its closed box.
void show_stored_size(KvwsSheet& sheet, KvwsControl& control)
{
    const HWND window = control.window();
    if (!window || !is_drop_down(control))
        return;
    const FnControlRecord& record = *control.record;
    // A window already taller than the record is left alone. One of equal height goes on, so it
    // still gets the size message and the frame's repaint.
    if (GetWindowRect(window).height() > record.height)
        return;
    // Both fields must be set before the message, since SendMessage runs the window's procedure
    // before it returns. The guard goes back to 0 straight after, so later size messages arrive
    // without it.
    sheet.saved_size = {record.width, record.height};
    sheet.sizing_guard = 1;
    SendMessage(window, WM_SIZE, 0, MAKELONG(record.width, record.height));
    sheet.sizing_guard = 0;
    invalidate_drop_down_frame(sheet, record);
}

// Callers come here once the control is out of the selection, or in the preview. The update at the
// end therefore paints the box without handles, and the frame left on the surface goes with the
// surface's next paint.
void show_closed_size(KvwsSheet& sheet, KvwsControl& control)
{
    const HWND window = control.window();
    if (!window || !is_drop_down(control))
        return;
    const FnControlRecord& record = *control.record;
    // The combo box's own procedure shrinks it to its field; the design procedure would refuse.
    sheet.sizing_guard = 2;
    // The stored height goes in even here; the combo box's own procedure works out the closed
    // height from it. A window with no saved procedure keeps its size but is still repainted
    // below.
    if (const WNDPROC own = kvws_saved_procedure(window))
        CallWindowProc(own, window, WM_SIZE, 0, MAKELONG(record.width, record.height));
    sheet.sizing_guard = 0;
    invalidate_drop_down_frame(sheet, record);
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
}

void hide_text_boxes(KvwsSheet& sheet)
{
    // Either handle may be null. The text is emptied as well, so a box that is shown again does
    // not start with the text of the control selected before.
    for (const HWND box : {sheet.text_box, sheet.frame_style_controls[0]}) {
        if (box) {
            ShowWindow(box, SW_HIDE);
            SetWindowText(box, {});
        }
    }
}

void follow_painted_class(KvwsSheet& sheet)
{
    // With no control selected, the script command speaks for the painted object itself. It stays
    // as it was while the sheet has no object table or its object has no class yet.
    if (kvws_objects(sheet) && !sheet.main_object.class_id.is_none())
        kvws_set_script_command(sheet, OB_HAS_SCRIPTS(*kvws_objects(sheet), sheet.main_object.class_id));
}

void draw_square(HDC dc, int x, int y, SIZE size)
{
    // Rectangle leaves out the right and bottom edges, so a square of 6 placed at 0 covers pixels
    // 0 to 5 and nothing beyond its size.
    Rectangle(dc, x, y, x + size.cx, y + size.cy);
}

void draw_windowed_handles(KvwsSheet& sheet, HWND window)
{
    const SIZE size = sheet.handle_size;
    const RECT whole = GetWindowRect(window);
    const int width = whole.width();
    const int height = whole.height();
    // The window DC starts at the outer corner, borders included, so the squares can lie over the
    // frame, which a client DC could not reach. In a window of 100 by 40, squares of 6 start at 0
    // and 94 across and at 0 and 34 down.
    const HDC dc = GetWindowDC(window);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    draw_square(dc, 0, 0, size);
    draw_square(dc, 0, height - size.cy, size);
    draw_square(dc, width - size.cx, 0, size);
    draw_square(dc, width - size.cx, height - size.cy, size);
    ReleaseDC(window, dc);
}

// A line's squares touch its end points from outside, on the side away from the line.
void draw_line_handles(HDC dc, const RECT& ends, SIZE size)
{
    // The ends may come in either order, so they are sorted by x before the slope is judged. With
    // squares of 6, a line from 10, 10 to 50, 40 gets them at 4, 4 and 50, 40; one from 10, 40 to
    // 50, 10 gets them at 4, 40 and 50, 4.
    const bool first_is_left = ends.left <= ends.right;
    const POINT left = first_is_left ? POINT{ends.left, ends.top} : POINT{ends.right, ends.bottom};
    const POINT right = first_is_left ? POINT{ends.right, ends.bottom} : POINT{ends.left, ends.top};
    const bool falls = right.y >= left.y;
    draw_square(dc, left.x - size.cx, falls ? left.y - size.cy : left.y, size);
    draw_square(dc, right.x, falls ? right.y : right.y - size.cy, size);
}

void draw_drawn_handles(KvwsSheet& sheet, const KvwsControl& control)
{
    const SIZE size = sheet.handle_size;
    const HDC dc = GetDC(sheet.surface);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // A line passes its two end points on, because their order carries the slope; the corners of a
    // plain rectangle would not tell a rising line from a falling one.
    if (kvws_is_line(control)) {
        draw_line_handles(dc, kvws_record_place(control), size);
    } else {
        const RECT r = kvws_control_rect(sheet, control);
        draw_square(dc, r.left - size.cx, r.top - size.cy, size);
        draw_square(dc, r.left - size.cx, r.bottom, size);
        draw_square(dc, r.right, r.top - size.cy, size);
        draw_square(dc, r.right, r.bottom, size);
    }
    ReleaseDC(sheet.surface, dc);
}

// What a drawn shape may touch with its handles: its rectangle grown by a handle, or by a thick pen.
RECT drawn_area(const KvwsSheet& sheet, const KvwsControl& control)
{
    SIZE grow = sheet.handle_size;
    if (kvws_is_line(control)) {
        if (const auto* shape = std::get_if<FnShapeData>(&control.record->class_data)) {
            grow.cx = std::max<int>(grow.cx, shape->line_thickness);
            grow.cy = std::max<int>(grow.cy, shape->line_thickness);
        }
    }
    return kvws_control_rect(sheet, control).inflated(grow.cx + 1, grow.cy + 1);
}

// The band of the surface around a control where a 3D border or a shadow lies. It goes whatever the
// control's border is now, since the one it had before may have drawn there.
void invalidate_border_band(KvwsSheet& sheet, const KvwsControl& control)
{
    const SIZE h = sheet.handle_size;
    const RECT r = kvws_control_rect(sheet, control);
    // The band is twice as wide on the right and below as on the left and above. With handles of
    // 6, a control from 20, 20 to 80, 50 invalidates 14, 14 to 92, 62.
    const RECT band{r.left - h.cx, r.top - h.cy, r.right + 2 * h.cx, r.bottom + 2 * h.cy};
    InvalidateRect(sheet.surface, &band, true);
}

// The four corner squares where a windowed control's handles lie. They are drawn in window coordinates, so
// where a square lies over the control's border, its frame is painted again too; the rest of the control
// keeps what it shows.
void invalidate_windowed_handles(HWND window, SIZE size, const KvwsRepaint& how)
{
    const RECT whole = GetWindowRect(window);
    POINT client{0, 0};
    ClientToScreen(window, client);
    // RedrawWindow wants client coordinates, but the squares are placed from the window's outer
    // corner. The offset joins the two: behind a border 2 wide, the first square starts at -2, -2.
    const POINT offset{whole.left - client.x, whole.top - client.y};
    const unsigned flags = RDW_INVALIDATE | RDW_FRAME | (how.erase ? RDW_ERASE : 0);
    for (const POINT corner : {POINT{0, 0}, POINT{0, whole.height() - size.cy}, POINT{whole.width() - size.cx, 0},
             POINT{whole.width() - size.cx, whole.height() - size.cy}}) {
        const RECT square = RECT::at({corner.x + offset.x, corner.y + offset.y}, size);
        RedrawWindow(window, &square, {}, flags);
    }
    // The update waits until all four squares are invalid, so the window paints them in one pass
    // instead of four.
    if (how.update_now)
        UpdateWindow(window);
}

// The strips above and below a drawn shape that hold its handles, as wide as the handles reach.
void invalidate_drawn_handles(KvwsSheet& sheet, const KvwsControl& control)
{
    // The squares of a drawn shape lie wholly above or below its rectangle, so these two strips
    // reach them and the shape's own area need not be repainted.
    const RECT area = drawn_area(sheet, control);
    const RECT r = kvws_control_rect(sheet, control);
    const RECT above{area.left, area.top, area.right, r.top};
    const RECT below{area.left, r.bottom, area.right, area.bottom};
    InvalidateRect(sheet.surface, &above, true);
    InvalidateRect(sheet.surface, &below, true);
}

} // namespace

void kvws_show_drop_down_shape(KvwsSheet& sheet, KvwsControl& control)
{
    // The preview outranks the selection, so whoever starts or ends it must change sheet.preview
    // before calling this, or the box takes the shape of the old state.
    if (!sheet.preview && kvws_is_selected(sheet, control))
        show_stored_size(sheet, control);
    else
        show_closed_size(sheet, control);
}

void KVWS_UTILSELECTOBJECT(KvwsSheet& sheet, KvwsControl* control, bool add, bool forced, bool refresh)
{
    // The list changes first, because the bars below are chosen by how many controls it then
    // holds. Adding a control that is already in it neither doubles nor moves it, but its shape
    // and the bars are still brought up to date.
    if (control && add) {
        if (!kvws_is_selected(sheet, *control))
            sheet.selection.push_back(control);
        show_stored_size(sheet, *control);
    } else if (control) {
        std::erase(sheet.selection, control);
        // The control has left the list by now, so when its window paints, kvws_redraw_handles_of
        // no longer finds it and the handles stay away.
        if (kvws_key_down(VK_CONTROL) && control->window())
            InvalidateRect(control->window(), nullptr, true);
        show_closed_size(sheet, *control);
    }

    auto& reflect = kvws_style_services().reflect_selection;
    // One control shows its own style, unless the list is busy; `forced` lifts that and takes the
    // first even of several. Two or more pass null and lose the text boxes. A single control in a
    // busy list meets none of the cases, so the bars stay as they are.
    if ((sheet.selection.size() == 1 && !sheet.selection_busy) || (forced && !sheet.selection.empty())) {
        if (reflect)
            reflect(sheet, sheet.selection.front());
    } else if (sheet.selection.size() >= 2) {
        hide_text_boxes(sheet);
        if (reflect)
            reflect(sheet, nullptr);
    } else if (sheet.selection.empty()) {
        follow_painted_class(sheet);
    }
    if (refresh)
        kvws_refresh_status_window(sheet);
}

void kvws_clear_selection(KvwsSheet& sheet, bool refresh)
{
    // Each pass removes the last entry, which is what ends the loop. The bars follow every step:
    // with three selected, they are worked out for two, for one and then for none.
    while (!sheet.selection.empty()) {
        KvwsControl& control = *sheet.selection.back();
        KVWS_UTILSELECTOBJECT(sheet, &control, false, false, refresh);
        // Deselecting has to come before this, so that painting finds the control out of the list.
        // The surface's update is left to the end, which gives it one repaint for the whole
        // selection.
        kvws_invalidate_control(sheet, control, {.handle_margin_only = true, .update_now = false});
    }
    if (sheet.surface)
        UpdateWindow(sheet.surface);
}

void kvws_selection_emptied(KvwsSheet& sheet)
{
    hide_text_boxes(sheet);
    follow_painted_class(sheet);
}

void kvws_show_selection_on_bars(KvwsSheet& sheet)
{
    // The call names no control, so the list stays as it is and its single entry is shown by
    // force, even while the selection is busy.
    if (sheet.selection.size() == 1)
        KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true, false);
    else if (sheet.selection.empty())
        kvws_selection_emptied(sheet);
    else
        hide_text_boxes(sheet);
}

KvwsControl* kvws_select_on_click(KvwsSheet& sheet, HWND window, unsigned message, unsigned key_flags, POINT point)
{
    const bool right_click = message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN;
    if (sheet.current_tool != kvws_tool_select) {
        // With another tool chosen, a left press places a new control and selects nothing here. A
        // right press puts the tool back and goes on as a click of selection.
        if (!right_click) {
            // A press inside a control arrives in that window's coordinates, but new controls are
            // placed in the surface's. Without a window the point is on the surface already.
            const POINT on_surface = window ? map_point(window, sheet.surface, point) : point;
            kvws_place_new_control(sheet, key_flags, on_surface);
            return nullptr;
        }
        kvws_reset_tool(sheet);
    }

    // A drawn shape has no window to look up, so current_drawing_object must hold the shape that
    // was hit before this is called.
    KvwsControl* control = window ? sheet.find_control(window) : sheet.current_drawing_object;
    if (!control)
        return nullptr;
    const bool selected = kvws_is_selected(sheet, *control);

    // Ctrl toggles: an unselected control joins the others and a selected one leaves them. With
    // the right button it can join but not leave.
    if (key_flags & MK_CONTROL) {
        if (!selected) {
            KVWS_UTILSELECTOBJECT(sheet, control, true);
            kvws_draw_handles(sheet, *control);
        } else if (!right_click) {
            KVWS_UTILSELECTOBJECT(sheet, control, false);
            kvws_invalidate_control(sheet, *control, {.handle_margin_only = true});
            // Removing the last control makes KVWS_UTILSELECTOBJECT follow the painted object, but
            // it leaves the text boxes alone, so they are cleared here.
            if (sheet.selection.empty())
                kvws_selection_emptied(sheet);
        }
        return nullptr;
    }
    // A click on a control that is already selected keeps the others selected too, so the drag
    // that may follow can take the whole selection along.
    if (!selected) {
        kvws_clear_selection(sheet);
        KVWS_UTILSELECTOBJECT(sheet, control, true);
    } else {
        kvws_refresh_status_window(sheet);
    }
    return control;
}

void kvws_select_in_rect(KvwsSheet& sheet, const RECT* rect)
{
    WaitCursor hourglass;
    bool any = false;
    for (const auto& node : sheet.controls) {
        KvwsControl& control = *node;
        // Skipping selected controls makes this an addition: they keep their places in the list,
        // and the new ones follow in the order of sheet.controls. The first control, the reference
        // of alignment, therefore stays the same.
        if (!kvws_is_shown(sheet, control) || kvws_is_selected(sheet, control))
            continue;
        if (rect) {
            RECT r = kvws_control_rect(sheet, control);
            // A line, or a shape of no width, still meets what crosses it.
            r.right = std::max(r.right, r.left + 1);
            r.bottom = std::max(r.bottom, r.top + 1);
            if (r.intersected(*rect).empty())
                continue;
        }
        KVWS_UTILSELECTOBJECT(sheet, &control, true);
        kvws_draw_handles(sheet, control);
        any = true;
    }
    if (any)
        UpdateWindow(sheet.surface);
}

void kvws_invalidate_control(KvwsSheet& sheet, KvwsControl& control, KvwsRepaint how)
{
    if (!sheet.surface || !control.record)
        return;
    // Handles go only where the control repaints while it is not in the selection, so hiding them
    // needs the repaint now; a later one would paint them again.
    std::vector<KvwsControl*> kept;
    // Hiding is dropped when the update is put off or the mouse is captured. Otherwise the list is
    // empty from here until the last line, so nothing may return in between, or the selection
    // would be lost.
    const bool hide = how.hide_selection && how.update_now && !GetCapture();
    if (hide)
        kept = std::exchange(sheet.selection, {});

    if (!kvws_is_drawn(control) && control.window()) {
        const HWND window = control.window();
        if (how.handle_margin_only) {
            invalidate_windowed_handles(window, sheet.handle_size, how);
        } else {
            // RDW_FRAME repaints the borders along with the client area. Handles lie over the
            // borders too, and InvalidateRect alone would leave those parts standing.
            unsigned flags =
                RDW_INVALIDATE | RDW_FRAME | (how.erase ? RDW_ERASE : 0) | (how.update_now ? RDW_UPDATENOW : 0);
            RedrawWindow(window, nullptr, {}, flags);
        }
        invalidate_border_band(sheet, control);
    } else if (how.handle_margin_only) {
        invalidate_drawn_handles(sheet, control);
    } else {
        const RECT area = drawn_area(sheet, control);
        InvalidateRect(sheet.surface, &area, true);
    }
    if (how.update_now)
        UpdateWindow(sheet.surface);
    if (hide)
        sheet.selection = std::move(kept);
}

void kvws_draw_handles(KvwsSheet& sheet, KvwsControl& control)
{
    if (kvws_is_frozen(sheet) || sheet.preview || control.has(kvws_handle_dragged) || !sheet.surface)
        return;
    // A shape that is not shown and a window that is hidden get no handles, even while they are in
    // the selection.
    if (kvws_is_drawn(control)) {
        if (kvws_is_shown(sheet, control))
            draw_drawn_handles(sheet, control);
    } else if (control.window() && IsWindowVisible(control.window())) {
        draw_windowed_handles(sheet, control.window());
    }
}

void kvws_draw_selection_handles(KvwsSheet& sheet)
{
    for (KvwsControl* control : sheet.selection)
        kvws_draw_handles(sheet, *control);
}

void kvws_redraw_handles_of(KvwsSheet& sheet, HWND control_window)
{
    if (kvws_is_frozen(sheet) || sheet.preview)
        return;
    for (KvwsControl* control : sheet.selection) {
        // Handles of drawn shapes lie on the surface, so the painting of a control window cannot
        // have covered them, and they are left out.
        if (control->window() == control_window && !kvws_is_drawn(*control))
            kvws_draw_handles(sheet, *control);
    }
}

void kvws_begin_handle_drag(KvwsSheet& sheet, POINT point)
{
    KvwsControl* control = sheet.edit.handle_control;
    const int state = sheet.edit.handle_state;
    // Sizing needs a control and one of the handle states from top left to bottom, both stored in
    // sheet.edit before the press. With the cross cursor, or without such a handle, the press goes
    // to the hit test instead.
    if (sheet.edit.current_cursor == sheet.cross_cursor || !control || state < kvws_tracking_top_left
        || state > kvws_tracking_bottom) {
        kvws_hit_test(sheet, point, {.z_order = true}, {.message = WM_LBUTTONDOWN});
        return;
    }
    kvws_track_begin_sizing(sheet, *control, state, point);
}

void kvws_nudge_selection(KvwsSheet& sheet, int key)
{
    if (sheet.selection.empty())
        return;
    const bool snap = sheet.grid_on;
    const int step_x = snap ? kvws_grid_x(sheet) : 1;
    const int step_y = snap ? kvws_grid_y(sheet) : 1;
    const int min_width = GetSystemMetrics(SM_CXSIZE) / 2;
    const bool sizing = kvws_key_down(VK_SHIFT);

    for (KvwsControl* control : sheet.selection) {
        RECT& r = control->tracking;
        r = kvws_current_place(sheet, *control);
        const bool line = kvws_is_line(*control);
        int min_height = GetSystemMetrics(SM_CYSIZE) / 2;
        if (control->system_class() == class_drop_down_list_box)
            min_height *= 2;
        switch (key) {
        case VK_LEFT:
            if (sizing) {
                // A shape other than a line must stay above the minimum, and no right edge may
                // pass 0. With a step of 8 and a minimum of 15, a width of 40 goes to 32, 24 and
                // 16 and then stays, since 8 would be too small.
                if ((line || r.right - step_x - r.left > min_width) && r.right - step_x >= 0)
                    r.right -= step_x;
            } else if (std::min(r.left, r.right) - step_x < 0) {
                // One control at the edge stops the move for all of them. The places worked out so
                // far are only in `tracking`, and leaving here skips the kvws_track_end that would
                // take them over. The smaller end is tested because a line's ends may be reversed.
                return;
            } else {
                r = r.moved(-step_x, 0);
            }
            break;
        case VK_UP:
            if (sizing) {
                if ((line || r.bottom - step_y - r.top > min_height) && r.bottom - step_y >= 0)
                    r.bottom -= step_y;
            } else if (std::min(r.top, r.bottom) - step_y < 0) {
                return;
            } else {
                r = r.moved(0, -step_y);
            }
            break;
        case VK_RIGHT:
            r.right += step_x;
            if (!sizing)
                r.left += step_x;
            break;
        case VK_DOWN:
            r.bottom += step_y;
            if (!sizing)
                r.top += step_y;
            break;
        default:
            return;
        }
        // Sizing is finished control by control, inside the loop, so each one has its own limits.
        // A move is finished once, after the loop, when every place is known to be allowed.
        if (sizing) {
            KvwsControl* sized = control;
            sheet.sized_control = sized;
            sheet.edit.tracking = kvws_tracking_right;
            kvws_track_end(sheet, {}, false);
        }
    }
    if (!sizing) {
        sheet.edit.tracking = kvws_tracking_move;
        kvws_track_end(sheet, {}, false);
    }
}

void kvws_select_next_control(KvwsSheet& sheet, bool backward)
{
    if (sheet.controls.empty())
        return;
    const int count = static_cast<int>(sheet.controls.size());
    // This start value is also the wrap-around. Of five controls, forward from index 4 steps to 5,
    // which is out of range, and so takes 0; backward from 0 takes 4. The index has to be read
    // before the selection is cleared below.
    int next = backward ? count - 1 : 0;
    if (!sheet.selection.empty()) {
        const int at = kvws_index_of(sheet, *sheet.selection.back());
        if (at >= 0) {
            const int stepped = at + (backward ? -1 : 1);
            if (stepped >= 0 && stepped < count)
                next = stepped;
        }
    }
    kvws_clear_selection(sheet);
    KvwsControl& chosen = *sheet.controls[next];
    KVWS_UTILSELECTOBJECT(sheet, &chosen, true);
    // The repaint comes before the handles, since painting the control afterwards would cover
    // them.
    kvws_invalidate_control(sheet, chosen, {.erase = false});
    kvws_draw_handles(sheet, chosen);
}

void kvws_refresh_control_frames(KvwsSheet& sheet)
{
    for (const auto& control : sheet.controls) {
        if (const HWND window = control->window(); window && !kvws_is_drawn(*control)) {
            InvalidateRect(window, nullptr, true);
            // Nothing moves or changes size here. SWP_FRAMECHANGED makes Windows work out the
            // frame anew and draw it, which invalidating the client area does not do.
            SetWindowPos(
                window, {}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
    if (sheet.surface) {
        InvalidateRect(sheet.surface, nullptr, true);
        UpdateWindow(sheet.surface);
    }
}

void kvws_toggle_invisibles(KvwsSheet& sheet)
{
    sheet.show_invisibles = !sheet.show_invisibles;
    if (const HMENU menu = kvws_sheet_menu(sheet))
        CheckMenuItem(menu, 5015, MF_BYCOMMAND | (sheet.show_invisibles ? MF_CHECKED : MF_UNCHECKED));
    bool changed = false;
    for (const auto& node : sheet.controls) {
        KvwsControl& control = *node;
        if (control.has(kvws_visible))
            continue;
        // A drawn shape counts as having no window, so it is shown or hidden by repainting its
        // part of the surface.
        const HWND window = kvws_is_drawn(control) ? HWND{} : control.window();
        if (sheet.show_invisibles) {
            if (window)
                ShowWindow(window, SW_SHOW);
            else
                kvws_invalidate_control(sheet, control, {.update_now = false});
            changed = true;
            continue;
        }
        if (window && !IsWindowVisible(window))
            continue;
        kvws_invalidate_control(sheet, control, {.hide_selection = true, .update_now = false});
        // Left in the selection, a hidden control would still be moved by the arrow keys along
        // with the others.
        if (kvws_is_selected(sheet, control))
            KVWS_UTILSELECTOBJECT(sheet, &control, false);
        if (window)
            ShowWindow(window, SW_HIDE);
        // A tab number may be half typed for this control. Dropping the control and its digits
        // together keeps those digits from reaching the next one.
        if (sheet.edit.tab_control == &control) {
            sheet.edit.tab_control = nullptr;
            sheet.edit.typed_digits.clear();
        }
        changed = true;
    }
    // In tab order mode every control window is repainted, even when nothing changed. Otherwise
    // the surface is updated once for all the controls above, and only if one of them changed.
    if (sheet.tab_order_mode)
        kvws_refresh_control_frames(sheet);
    else if (changed)
        UpdateWindow(sheet.surface);
}

} // namespace kv
