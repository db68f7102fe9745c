// The painting surface's window procedure.

#include "painters/surface/sheet/surface_window.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/design_mode.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "gf/window/control.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/styles.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/owner_draw.h"

#include <algorithm>

namespace kv {
namespace {

// Receives the surface's messages, finds the sheet that owns the window and hands each message to
// a handler for sizing, painting, colours, keys or the mouse. The sheet holds the state that the
// handlers share: the selection, the current tool, tab-order mode and the edge under the pointer.
// Hit testing sets that edge, and the mouse messages that follow read it to choose between editing
// controls and resizing the surface. Menu commands are posted to the main window instead of being
// run inside the handler. Messages that no handler finishes go on to the default window procedure.
constexpr int gridform_notification_ask = 512;
// Tab and Enter are keys of the surface (the next control; the name or style), so the characters they type go
// nowhere. Every other character goes to the selected control's text, Backspace included, which shortens it.
constexpr std::string_view typed_by_surface_keys = "\t\r";

// The background when the painted object has none of its own: the window colour.
HBRUSH background_brush(const KvwsSheet& sheet)
{
    const HBRUSH own = sheet.main_object.background_brush;
    return own ? own : GetSysColorBrush(COLOR_WINDOW);
}

// The command is queued, so the handler that asked for it returns before the command starts.
void post_command(const KvwsSheet& sheet, int command)
{
    PostMessage(sheet.main_window, WM_COMMAND, static_cast<WPARAM>(command));
}

// Takes the new client size, derives the painted object's outer size from it and then fits the
// painter's scroll ranges. Forms keep the client size as it is, while other kinds add the parts
// that their style puts around the client area.
void on_size(KvwsSheet& sheet, int width, int height)
{
    KvwsMainObject& object = sheet.main_object;
    object.height = height;
    object.width = width;
    if (sheet.kind != KvwsPainterKind::Form) {
        const std::uint16_t flags = static_cast<std::uint16_t>(object.style >> 16);
        // The thick frame takes precedence over the thin border, so an object with both flags gets
        // the frame's width alone.
        if (flags & 0x4) {
            object.height += 2 * GetSystemMetrics(SM_CYFRAME);
            object.width += 2 * GetSystemMetrics(SM_CXFRAME);
        } else if (flags & 0x80) {
            object.height += 2 * GetSystemMetrics(SM_CYBORDER);
            object.width += 2 * GetSystemMetrics(SM_CXBORDER);
        }
        // Both bits must be set for a caption, because 0x80 alone is a plain border. One border is
        // taken off the caption's height. With a border of 1 and a caption of 20, a captioned
        // object without a thick frame gains 2 + 19 = 21 pixels in height.
        if ((flags & 0xC0) == 0xC0)
            object.height += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
        if (flags & 0x10)
            object.height += GetSystemMetrics(SM_CYHSCROLL);
        if (flags & 0x20)
            object.width += GetSystemMetrics(SM_CXVSCROLL);
        if (object.has_menu || !object.menu_name.empty())
            object.height += GetSystemMetrics(SM_CYMENU);
    }
    const HWND painter = sheet.painter_window;
    if (!painter)
        return;
    const RECT painter_client = GetClientRect(painter);
    // A thumb smaller than 4 pixels would give a unit of 0 and a division by zero below, hence the
    // lower limit of 1.
    const int unit_x = std::max(1, GetSystemMetrics(SM_CXHTHUMB) / 4);
    const int unit_y = std::max(1, GetSystemMetrics(SM_CYVTHUMB) / 4);
    // The range is in scroll positions, not pixels: a width of 640 with a unit of 4 gives 160.
    int max_x = width / unit_x;
    int max_y = height / unit_y;
    // For a form the part that already shows is taken off. With a painter client 398 wide, borders
    // of 1 and a unit of 4, that is 400 / 4 = 100 positions, which leaves 60 of 160.
    if (sheet.kind == KvwsPainterKind::Form) {
        max_x -= (painter_client.width() + 2 * GetSystemMetrics(SM_CXBORDER)) / unit_x;
        max_y -= (painter_client.height() + 2 * GetSystemMetrics(SM_CYBORDER)) / unit_y;
    }
    if (max_x != 0)
        SetScrollRange(painter, SB_HORZ, 0, max_x, GetScrollPos(painter, SB_HORZ) > 0);
    if (max_y != 0)
        SetScrollRange(painter, SB_VERT, 0, max_y, GetScrollPos(painter, SB_VERT) > 0);
}

// Draws a one pixel black frame just outside the control's rectangle. The window DC counts from
// the surface's outer corner while the record counts from the client area, so the rectangle first
// moves by the border. With a border of 1, a control at x 10 and 100 wide is framed from 10 to 112
// in window coordinates.
void draw_drop_down_frame(KvwsSheet& sheet, const KvwsControl& control)
{
    const FnControlRecord& record = *control.record;
    const int bx = GetSystemMetrics(SM_CXBORDER);
    const int by = GetSystemMetrics(SM_CYBORDER);
    const HDC dc = GetWindowDC(sheet.surface);
    const RECT frame = RECT::at({record.x, record.y}, {record.width, record.height}).moved(bx, by).inflated(1, 1);
    FrameRect(dc, frame, GetStockObject(BLACK_BRUSH));
    ReleaseDC(sheet.surface, dc);
}

// The caller must have checked that the control has a record. Lines and shapes are drawn here in
// full, while a control with a window paints itself and gets just its border from the surface.
void paint_control(KvwsSheet& sheet, KvwsControl& control, HDC dc)
{
    FnControlRecord& record = *control.record;
    if (kvws_is_drawn(control)) {
        if (kvws_is_line(control))
            FN_DRAWLINE(record, dc);
        else
            FN_DRAWRECTANGLE(record, dc);
        return;
    }
    const HWND window = control.window();
    if (!window)
        return;
    // The child brings itself up to date first, so the border is drawn after the child's own
    // painting.
    UpdateWindow(window);
    RtContext* run = kvws_run(sheet);
    // A drop-down list box is handled apart from the other bordered kinds. One that is open or
    // selected gets the black frame, a closed one gets its 3D border, and one that always shows
    // its list gets neither.
    if (control.system_class() == class_drop_down_list_box) {
        if (control.is(kvws_show_list))
            return;
        const bool open = SendMessage(window, CB_GETDROPPEDSTATE) != 0 || kvws_is_selected(sheet, control);
        if (open)
            draw_drop_down_frame(sheet, control);
        else if (run && record.border_style != sys::BorderStyle{})
            FN_DRAW3DBORDER(*run, record, sheet.surface, dc);
        return;
    }
    if (run && kvws_has_3d_border(control.system_class()) && record.border_style != sys::BorderStyle{})
        FN_DRAW3DBORDER(*run, record, sheet.surface, dc);
}

// Fills the part to be erased and sets the grid dots. Without a brush of its own and without a
// grid, the object leaves the work to the default procedure, which uses the class brush.
LRESULT on_erase(KvwsSheet& sheet, HWND window, HDC dc)
{
    if (!sheet.main_object.background_brush && !sheet.grid_show)
        return DefWindowProc(window, WM_ERASEBKGND, dc.value, 0);
    const RECT client = GetClientRect(window);
    RECT update;
    GetClipBox(dc, update);
    FillRect(dc, update.intersected(client), background_brush(sheet));
    if (!sheet.grid_show)
        return 1;
    const int gx = kvws_grid_x(sheet);
    const int gy = kvws_grid_y(sheet);
    // Rounding down to a multiple of the grid step keeps the dots in the same places whatever part
    // is repainted. With a step of 8, an update starting at 21 begins at 16, and the dot there is
    // clipped away. An update starting at 3 would begin at 0, but the lower limit makes it 8, so
    // the surface's first row and column have no dots. Both steps must be nonzero, as they are
    // divisors here.
    const int first_x = std::max(gx, update.left / gx * gx);
    const int first_y = std::max(gy, update.top / gy * gy);
    const int last_x = std::min(client.right, update.right);
    const int last_y = std::min(client.bottom, update.bottom);
    for (int y = first_y; y < last_y; y += gy) {
        for (int x = first_x; x < last_x; x += gx)
            SetPixel(dc, x, y, RGB(0, 0, 0));
    }
    return 1;
}

// Asks the runtime for a control's colours and brush. The default procedure answers when the
// window belongs to no control, when there is no record or run context, or when the runtime gives
// no brush.
LRESULT on_ctlcolor(KvwsSheet& sheet, HWND window, WPARAM wParam, LPARAM lParam)
{
    // The child's handle is in the low word of lParam, and wParam carries the device context.
    const HWND child{LOWORD(lParam)};
    KvwsControl* control = sheet.find_control(child);
    RtContext* run = kvws_run(sheet);
    if (!control || !run || !control->record)
        return DefWindowProc(window, WM_CTLCOLOR, wParam, lParam);
    FnControlRecord& record = *control->record;
    const ObTypeWord kind = control->system_class();
    // Push buttons, and drop-downs of a style other than the plain list, are coloured against the
    // object's background instead of their own back colour.
    const bool takes_parent_colour =
        record.is_push_button() || (kind == class_drop_down_list_box && (record.style & 3) != CBS_DROPDOWNLIST);
    HBRUSH brush;
    if (takes_parent_colour) {
        // The record is borrowed for the call: its back colour is replaced and then put back, so
        // that the control's own property is unchanged afterwards.
        const std::uint32_t own_color = record.back_color;
        record.back_color = sheet.main_object.background_color;
        brush = FN_CTLCOLOR(*run, record, HDC{wParam});
        record.back_color = own_color;
    } else {
        brush = FN_CTLCOLOR(*run, record, HDC{wParam});
    }
    return brush ? brush.value : DefWindowProc(window, WM_CTLCOLOR, wParam, lParam);
}

// Changing the class cursor makes the shape last, since default handling of later mouse moves
// takes it from the class. The direct call at the end shows it at once, without waiting for a
// move.
void set_class_cursor(KvwsSheet& sheet, int id)
{
    const HCURSOR cursor = LoadCursor({}, id);
    SetClassWord(sheet.surface, GCW_HCURSOR, cursor.value);
    // The cross means that a control can be placed, which holds for the surface and not for the
    // painter around it, so the painter gets an arrow.
    if (sheet.painter_window)
        SetClassWord(
            sheet.painter_window, GCW_HCURSOR, id == IDC_CROSS ? LoadCursor({}, IDC_ARROW).value : cursor.value);
    SetCursor(cursor);
}

// Decides whether the pointer is on the right or bottom edge and records the matching sizing
// cursor in edge_cursor, where 0 means no edge. Tab-order mode and non-visual objects have no
// sizing edges. During a resize the answer is client area and the recorded edge stays as it was at
// the start.
LRESULT on_hit_test(KvwsSheet& sheet, HWND window, LPARAM lParam)
{
    if (sheet.tab_order_mode || sheet.main_object.has(kvws_object_non_visual) || sheet.edit.resizing_surface)
        return sheet.edit.resizing_surface ? HTCLIENT : DefWindowProc(window, WM_NCHITTEST, 0, lParam);
    const RECT r = GetWindowRect(window);
    const POINT p = MAKEPOINT(lParam);
    int edge = 0;
    // The right edge is tested first, and the stretch near the corner sizes both ways. With a
    // bottom at 200 and a size metric of 18, y 181 on the right edge gives the horizontal cursor
    // and y 182 the diagonal one.
    if (p.x >= r.right - GetSystemMetrics(SM_CXBORDER))
        edge = p.y < r.bottom - GetSystemMetrics(SM_CYSIZE) ? IDC_SIZEWE : IDC_SIZENWSE;
    else if (p.y >= r.bottom - GetSystemMetrics(SM_CYBORDER))
        edge = p.x < r.right - GetSystemMetrics(SM_CXSIZE) ? IDC_SIZENS : IDC_SIZENWSE;
    if (edge) {
        sheet.edit.edge_cursor = edge;
        set_class_cursor(sheet, edge);
        // The border is reported as client area so that a press there arrives as an ordinary
        // button message, which dispatch passes to the resizing code.
        return HTCLIENT;
    }
    // The cross comes back once, on leaving an edge, so that other moves do not set the class
    // cursor again.
    if (sheet.edit.edge_cursor != 0) {
        sheet.edit.edge_cursor = 0;
        set_class_cursor(sheet, IDC_CROSS);
    }
    return DefWindowProc(window, WM_NCHITTEST, 0, lParam);
}

// Where Enter places the chosen tool's control: one grid step in from the upper left corner of the
// part of the surface that shows, or a step further down and right for each control already there, so
// that the arrows can then take it where it belongs.
POINT keyboard_place(KvwsSheet& sheet)
{
    // Limits the search on a crowded surface. After 64 steps the place reached is used even if a
    // control is there.
    constexpr int most_steps = 64;
    POINT corner{0, 0};
    // Converting the parent's client corner to surface coordinates gives the first visible point.
    // If scrolling has moved the surface up by 40 and it has no border, the corner's y is 40, and
    // a grid step of 8 gives a place at 48.
    if (const HWND shown_in = GetParent(sheet.surface)) {
        ClientToScreen(shown_in, corner);
        ScreenToClient(sheet.surface, corner);
    }
    const int step_x = kvws_grid_x(sheet);
    const int step_y = kvws_grid_y(sheet);
    // The corner is negative where the surface starts inside the parent's area, and the limit of 0
    // then keeps the place on the surface.
    POINT place{std::max(0, static_cast<int>(corner.x)) + step_x, std::max(0, static_cast<int>(corner.y)) + step_y};
    for (int step = 0; step < most_steps && kvws_control_at(sheet, place, false); ++step)
        place = {place.x + step_x, place.y + step_y};
    return place;
}

// Enter with a control tool chosen is settled before the switch, so it places a control even when
// others are selected. In tab-order mode the same keys serve the numbering instead: digits,
// Backspace and Delete edit it, Tab moves on, and Enter and the arrows do nothing.
void on_key(KvwsSheet& sheet, int key)
{
    const bool tab_mode = sheet.tab_order_mode;
    if (key == VK_RETURN && !tab_mode && sheet.current_tool != kvws_tool_select) {
        // As a click with the tool does; with Shift the tool stays for the next one.
        kvws_place_new_control(sheet, kvws_key_down(VK_SHIFT) ? MK_SHIFT : 0, keyboard_place(sheet));
        return;
    }
    switch (key) {
    case VK_DELETE:
        if (tab_mode)
            kvws_tab_order_key(sheet, key);
        else if (!sheet.selection.empty())
            post_command(sheet, kvws_cmd_delete);
        return;
    case VK_TAB:
        if (tab_mode)
            kvws_tab_order_next(sheet, kvws_key_down(VK_SHIFT));
        else
            kvws_select_next_control(sheet, kvws_key_down(VK_SHIFT));
        return;
    case VK_RETURN:
        if (tab_mode)
            return;
        // With a selection, Enter asks for the name and Shift+Enter for the style. With none, it
        // opens the style of the user object or window itself.
        if (!sheet.selection.empty())
            post_command(sheet, kvws_key_down(VK_SHIFT) ? kvws_cmd_control_style : kvws_cmd_name);
        else
            post_command(sheet, sheet.is_user_object_sheet() ? kvws_cmd_user_object_style : kvws_cmd_window_style);
        return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (!tab_mode && !kvws_is_frozen(sheet))
            kvws_nudge_selection(sheet, key);
        return;
    case VK_BACK:
        if (tab_mode)
            kvws_tab_order_key(sheet, key);
        return;
    default:
        // The digit row and the numeric keypad have different key codes, so both ranges are
        // accepted.
        if (tab_mode && ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)))
            kvws_tab_order_key(sheet, key);
        return;
    }
}

void open_window_popup(KvwsSheet& sheet, HWND surface)
{
    kvws_right_mouse(sheet, nullptr, shown_popup_point(surface, {}));
}

// Ignored while a window has the mouse captured, so that a drag in progress is not interrupted.
// Where the hit test finds no control, the null result asks for the window's own popup.
void on_right_button(KvwsSheet& sheet, POINT point)
{
    if (GetCapture() || sheet.tab_order_mode)
        return;
    // A right click puts a chosen control tool back, wherever it lands.
    if (sheet.current_tool != kvws_tool_select)
        kvws_reset_tool(sheet);
    KvwsControl* control = kvws_hit_test(sheet, point, {}, {.right = true, .message = WM_RBUTTONDOWN});
    kvws_right_mouse(sheet, control, GetCursorPos());
}

// A handler that returns has finished the message, while one that breaks out of the switch lets
// the default procedure see it as well.
LRESULT dispatch(KvwsSheet& sheet, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Read before any handler runs, so one message is judged by one state throughout. The value
    // comes from the latest hit test, which precedes the mouse message.
    const bool cross = sheet.edit.edge_cursor == 0;
    switch (message) {
    case WM_SIZE:
        on_size(sheet, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        kvws_paint_surface(sheet);
        return 0;
    case WM_ERASEBKGND:
        return on_erase(sheet, window, HDC{wParam});
    case WM_CTLCOLOR:
        return on_ctlcolor(sheet, window, wParam, lParam);
    case WM_SETCURSOR:
        // A special cursor is set here and the message ends. For the cross, or on an edge, default
        // handling applies the class cursor that hit testing has set.
        if (sheet.edit.current_cursor && sheet.edit.current_cursor != sheet.cross_cursor && cross) {
            SetCursor(sheet.edit.current_cursor);
            return 1;
        }
        break;
    case WM_DRAWITEM:
        // The item is drawn when its window leads to a control and on to a record. Otherwise it is
        // skipped, and the message still counts as handled.
        if (auto* item = from_lparam<DRAWITEMSTRUCT>(lParam); item && kvws_run(sheet)) {
            KvwsControl* control = sheet.find_control(item->hwndItem);
            if (FnControlRecord* drawn = control ? kvws_record_of_window(*control, item->hwndItem) : nullptr)
                FN_OWNERDRAW(*kvws_run(sheet), *drawn, *item);
        }
        return 0;
    case WM_NCHITTEST:
        return on_hit_test(sheet, window, lParam);
    case WM_KEYDOWN:
        on_key(sheet, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // The popup key opens the popup that the right button gives: the selected control's, or with
        // nothing selected the window's, at the surface's corner.
        if (is_popup_key(wParam) && !sheet.tab_order_mode) {
            if (!sheet.selection.empty())
                post_command(sheet, kvws_cmd_control_style);
            else
                open_window_popup(sheet, window);
            return 0;
        }
        break;
    case WM_CHAR:
        if (!sheet.tab_order_mode && typed_by_surface_keys.find(static_cast<char>(wParam)) == std::string_view::npos)
            kvws_type_into_stylebar(sheet, static_cast<char>(wParam));
        return 0;
    case WM_COMMAND:
        // The Gridform control asks whether it may go on; on the surface it always may.
        if (const HWND sender{LOWORD(lParam)};
            HIWORD(lParam) == gridform_notification_ask && equals_ignoring_case(GetClassName(sender), "kvgf030"))
            GFSETRC(sender, 1);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // The resizing flag is tested besides the edge, so a resize under way keeps receiving the
        // moves and the release that ends it.
        if (cross && !sheet.edit.resizing_surface)
            kvws_surface_mouse_move(sheet, message, MAKEPOINT(lParam));
        else
            kvws_resize_surface_by_mouse(sheet, message, MAKEPOINT(lParam));
        break;
    case WM_LBUTTONDOWN:
        if (sheet.main_object.has(kvws_object_non_visual))
            return 0;
        // Taking the focus brings the following key messages to the surface, away from a style bar
        // box that may have had it.
        SetFocus(window);
        if (cross)
            kvws_place_new_control(sheet, wParam, MAKEPOINT(lParam));
        else
            kvws_resize_surface_by_mouse(sheet, message, MAKEPOINT(lParam));
        break;
    case WM_LBUTTONDBLCLK:
        if (!sheet.tab_order_mode)
            kvws_hit_test(sheet, MAKEPOINT(lParam), {.double_click = true}, {.message = message});
        return 0;
    case WM_RBUTTONDOWN:
        on_right_button(sheet, MAKEPOINT(lParam));
        return 0;
    case WM_CANCELMODE:
        // Tracking is dropped first, and the default procedure then does its own cancelling, which
        // includes releasing the mouse capture.
        kvws_track_cancel(sheet);
        break;
    case WM_USER:
        // Posted as the sheet is activated; by the time it arrives another sheet, such as the scripts
        // that a dialog's Script button opened, may be active and have the keys, which stay there.
        if (kvws_sheet_is_front_sheet(sheet, window))
            SetFocus(window);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

// Messages for a window that is not yet, or no longer, recorded as a sheet's surface get default
// handling. The handlers can therefore rely on the sheet's surface being the window that received
// the message.
LRESULT KVWS_SURFACEPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    if (!sheet || sheet->surface != window)
        return DefWindowProc(window, message, wParam, lParam);
    return dispatch(*sheet, window, message, wParam, lParam);
}

// Controls are painted in the order of the sheet's list, so later lines and shapes cover earlier
// ones. The selection handles and tab numbers follow once painting has ended, which leaves them on
// top.
void kvws_paint_surface(KvwsSheet& sheet)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(sheet.surface, paint);
    for (const auto& control : sheet.controls) {
        // paint_control uses the record without testing it, so controls without one are passed
        // over here.
        if (control->record && kvws_is_shown(sheet, *control))
            paint_control(sheet, *control, dc);
    }
    EndPaint(sheet.surface, paint);
    if (!kvws_is_frozen(sheet))
        kvws_draw_selection_handles(sheet);
    if (sheet.tab_order_mode)
        kvws_draw_tab_numbers(sheet);
}

// Runs one resize from press to release. The press captures the mouse, moves change the size, and
// the release ends it. Moves that come without a press, or after the capture has been lost, change
// nothing.
void kvws_resize_surface_by_mouse(KvwsSheet& sheet, unsigned message, POINT point)
{
    const int edge = sheet.edit.edge_cursor;
    if (message == WM_LBUTTONDOWN) {
        SetCapture(sheet.surface);
        sheet.edit.resizing_surface = true;
        return;
    }
    if (!sheet.edit.resizing_surface || GetCapture() != sheet.surface)
        return;
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        sheet.edit.resizing_surface = false;
        return;
    }
    // The point is in client coordinates; the size counts from the window's own corner.
    const int bx = GetSystemMetrics(SM_CXBORDER);
    const int by = GetSystemMetrics(SM_CYBORDER);
    const RECT place = window_rect_in_parent(sheet.surface);
    int width = place.width();
    int height = place.height();
    // Just the dimension that the edge governs follows the pointer. With a border of 1, a point at
    // x 299 on the right edge gives a width of 300 and leaves the height alone.
    if (edge == IDC_SIZEWE || edge == IDC_SIZENWSE)
        width = point.x + bx;
    if (edge == IDC_SIZENS || edge == IDC_SIZENWSE)
        height = point.y + by;
    // The lower limit keeps a surface that can still be grasped, even when the pointer goes past
    // its upper left corner and the point turns negative.
    width = std::max(width, GetSystemMetrics(SM_CXSIZE));
    height = std::max(height, GetSystemMetrics(SM_CYSIZE));
    // Returning here keeps a move that changes no size from marking the sheet as modified.
    if (width == place.width() && height == place.height())
        return;
    // Moving the window also brings a WM_SIZE, through which on_size updates the object's size and
    // the scroll ranges.
    MoveWindow(sheet.surface, place.left, place.top, width, height, true);
    // On a frozen sheet the first control fills the surface. The client area is measured after the
    // move, so that the record and the control's window both get the new size.
    if (kvws_is_frozen(sheet) && !sheet.controls.empty()) {
        KvwsControl& only = *sheet.controls.front();
        const RECT client = GetClientRect(sheet.surface);
        if (only.record) {
            only.record->width = client.width();
            only.record->height = client.height();
        }
        if (only.window())
            MoveWindow(only.window(), 0, 0, client.width(), client.height(), true);
        kvws_refresh_status_window(sheet);
    }
    sheet.modified = true;
    UpdateWindow(sheet.surface);
}

// Sends a typed character to the first visible box, trying the text box before the frame's first
// style control. It does nothing unless exactly one control is selected, the style bar is shown
// and Ctrl is up.
void kvws_type_into_stylebar(KvwsSheet& sheet, char character)
{
    if (sheet.style_bar_placement == KvwsBarPlacement::Hidden || sheet.selection.size() != 1
        || kvws_key_down(VK_CONTROL))
        return;
    HWND box;
    for (const HWND candidate : {sheet.text_box, sheet.frame_style_controls[0]}) {
        if (candidate && IsWindowVisible(candidate)) {
            box = candidate;
            break;
        }
    }
    if (!box)
        return;
    // The focus command is queued ahead of the character. The character goes to the box directly,
    // so it does not depend on the focus having moved.
    post_command(sheet, kvws_cmd_focus_text_box);
    // Passing through unsigned char keeps a character above 127 from becoming negative: 0xE9 stays
    // 233 instead of turning into -23.
    PostMessage(box, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)));
}

void kvws_register_surface_classes(HINSTANCE module)
{
    static bool registered = false;
    // The flag is set as it is read, so the second and later calls return without registering
    // again.
    if (std::exchange(registered, true))
        return;
    WNDCLASS surface{};
    // Without this style Windows sends no double click messages, and dispatch would see two
    // presses instead.
    surface.style = CS_DBLCLKS;
    surface.lpfnWndProc = KVWS_SURFACEPROC;
    surface.hInstance = module;
    // The cross matches the initial state in which no edge is under the pointer.
    surface.hCursor = LoadCursor({}, IDC_CROSS);
    // A class brush given as a system colour is the colour's index plus one.
    surface.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    surface.lpszClassName = kvws_surface_class;
    RegisterClass(surface);
    kvws_register_status_class(module);
}

// Drop-down list boxes are not listed because paint_control settles their border before it asks
// here.
bool kvws_has_3d_border(ObTypeWord system_class)
{
    switch (system_class) {
    case class_picture:
    case class_static_text:
    case class_gridform:
    case class_graph:
    case class_list_box:
    case class_multi_line_edit:
    case class_single_line_edit:
    case class_edit_mask:
        return true;
    default:
        return false;
    }
}

} // namespace kv
