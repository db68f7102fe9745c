// The control tools and the dispatch of mouse presses on the surface.
//
// The hit test walks the surface's windows from the top of the stacking order, so the control the
// user sees is the one hit; drawn shapes have no window and are then found in the control list by
// their shape, a line within 3 pixels of its course.

#include "painters/surface/editing/tools.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/editing/user_object_placing.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/surface_geometry.h"

#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstdlib>

namespace kv {
namespace {

// Decides what a mouse press, double click or move on the surface leads to. A press first finds a
// control, by window and then by the control list, and passes it to kvws_track_start; a press that
// finds none empties the selection and starts the rubber band. Plain moves go to hover, which
// notes in sheet.edit the handle under the mouse and the cursor that shows it, and the next press
// reads that cursor to tell a handle from a control. While the mouse is captured, moves and
// releases go to the band or to the drag, depending on sheet.edit.tracking.
constexpr int line_slack = 3;

// The default size of a tool's control, or for a line the offset of its second end point.
SIZE tool_size(int tool)
{
    // Sizes are built from system metrics, so new controls scale with the user's title bar, menu
    // and scroll bar sizes.
    const int cx = GetSystemMetrics(SM_CXSIZE);
    const int cy = GetSystemMetrics(SM_CYSIZE);
    const int menu = GetSystemMetrics(SM_CYMENU);
    switch (tool) {
    case kvws_tool_check_box:
    case kvws_tool_radio_button:
    case kvws_tool_static_text:
        return {3 * cx, menu};
    case kvws_tool_drop_down_list_box:
        return {3 * cx, 3 * menu};
    case kvws_tool_command_button:
        return {3 * cx, 3 * (cy / 2)};
    case kvws_tool_group_box:
    case kvws_tool_list_box:
    case kvws_tool_multi_line_edit:
    case kvws_tool_gridform:
        return {6 * cx, 5 * cy};
    case kvws_tool_hscroll_bar:
        return {4 * GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
    case kvws_tool_vscroll_bar:
        return {GetSystemMetrics(SM_CXVSCROLL), 4 * GetSystemMetrics(SM_CYVSCROLL)};
    case kvws_tool_line:
        return {4 * cx, 4 * cy};
    case kvws_tool_oval:
    case kvws_tool_rectangle:
    case kvws_tool_round_rectangle:
    case kvws_tool_picture:
        return {2 * cx, 2 * cy};
    case kvws_tool_picture_button:
    case kvws_tool_external_user_object:
    case kvws_tool_vbx_user_object:
        return {3 * cx, 2 * cy};
    case kvws_tool_single_line_edit:
        // A quarter is added to the menu height: 20 gives 25.
        return {3 * cx, menu + menu / 4};
    case kvws_tool_edit_mask: {
        // Dividing first rounds the quarter down: a menu height of 19 gives h = 20 and a height of
        // 25.
        const int h = 5 * (menu / 4);
        return {3 * cx, h + h / 4};
    }
    case kvws_tool_graph:
        return {12 * cx, 10 * cy};
    default:
        return {3 * cx, 2 * cy};
    }
}

// The 3D background that a kind takes when the sheet defaults to 3D; 0 for kinds without one.
std::uint32_t default_3d_background(ObTypeWord system_class)
{
    switch (system_class) {
    case class_check_box:
    case class_group_box:
    case class_radio_button:
    case class_static_text:
        return 0xC0C0C0;
    case class_drop_down_list_box:
    case class_list_box:
    case class_multi_line_edit:
    case class_single_line_edit:
    case class_edit_mask:
        return kvws_window_color;
    default:
        return 0;
    }
}

constexpr unsigned colour_bar_set_text = WM_USER + 2;
constexpr unsigned colour_bar_set_back = WM_USER + 4;

// Hands the 3D colours to the colour bars that exist and writes only the border into the request.
// It must run before kvws_new_control takes the request. If the sheet does not default to 3D, or
// the kind has no such background, both stay as they are.
void apply_default_3d(KvwsSheet& sheet, KvwsNewControl& request)
{
    const std::uint32_t background = default_3d_background(request.system_class);
    if (!sheet.default_3d || background == 0)
        return;
    for (const HWND bar : {sheet.color_bar, sheet.frame_color_bar}) {
        if (bar) {
            SendMessage(bar, colour_bar_set_back, 0, background);
            SendMessage(bar, colour_bar_set_text, 0, kvws_window_text_color);
        }
    }
    // Static text takes the background but keeps the border it came with.
    if (request.system_class != class_static_text)
        request.border_style = sys::BorderStyle::StyleLowered;
}

// The ends may come in any order, so the bounds are sorted first. Upright and level lines are
// handled apart; for an upright one the slope below would divide by zero.
bool line_passes_near(const RECT& ends, POINT point)
{
    const int left = std::min(ends.left, ends.right);
    const int right = std::max(ends.left, ends.right);
    const int top = std::min(ends.top, ends.bottom);
    const int bottom = std::max(ends.top, ends.bottom);
    if (left == right)
        return std::abs(point.x - left) <= line_slack && point.y >= top && point.y <= bottom;
    if (top == bottom)
        return std::abs(point.y - top) <= line_slack && point.x >= left && point.x <= right;
    if (point.x < left - line_slack || point.x > right + line_slack || point.y < top - line_slack
        || point.y > bottom + line_slack)
        return false;
    // Which way the line runs: down to the right from its left end, or up.
    const POINT first = ends.left <= ends.right ? POINT{ends.left, ends.top} : POINT{ends.right, ends.bottom};
    // The height differs at the two ends by now, so comparing the left end's y with the top
    // settles the direction.
    const bool falls = first.y == top;
    const double slope = static_cast<double>(bottom - top) / (right - left);
    // Trying the columns on both sides lets steep lines be hit. On a line from 0, 0 to 10, 100 the
    // point 5, 58 is 8 below the course in its own column, but at x = 6 the course is at 60, only
    // 2 away.
    for (int x = std::max(left, point.x - line_slack); x <= std::min(right, point.x + line_slack); ++x) {
        const double y = falls ? top + (x - left) * slope : bottom - (x - left) * slope;
        if (std::abs(y - point.y) <= line_slack)
            return true;
    }
    return false;
}

bool hits(const KvwsSheet& sheet, const KvwsControl& control, POINT point)
{
    if (!control.record || !kvws_is_shown(sheet, control))
        return false;
    if (kvws_is_line(control))
        return line_passes_near(kvws_record_place(control), point);
    const FnControlRecord& record = *control.record;
    RECT r = RECT::at({record.x, record.y}, {record.width, record.height});
    // The record's height of a drop-down list box takes in the opened list. While the list is not
    // shown and the control is not selected, only the window's present height counts, so a press
    // below it reaches what lies there.
    if (control.system_class() == class_drop_down_list_box && !control.is(kvws_show_list)
        && !kvws_is_selected(sheet, control) && control.window())
        r.bottom = r.top + GetWindowRect(control.window()).height();
    return r.contains(point);
}

// The band of handle width around a selected control, and which handle of it the point is on.
int handle_at(const KvwsSheet& sheet, const KvwsControl& control, POINT point)
{
    const SIZE h = sheet.handle_size;
    RECT inner, outer;
    // A control with a window carries its handles inside its edge, other controls carry them
    // outside. With handles 6 wide and a windowed control from 100 to 180, the inner part runs
    // from 106 to 174, and x = 102 at mid height is the left handle.
    if (kvws_is_drawn(control) || !control.window()) {
        inner = kvws_control_rect(sheet, control);
        outer = inner.inflated(h.cx, h.cy);
    } else {
        outer = kvws_control_rect(sheet, control);
        inner = outer.inflated(-h.cx, -h.cy);
    }
    if (!outer.contains(point) || inner.contains(point))
        return kvws_tracking_idle;
    const bool left = point.x < inner.left;
    const bool right = point.x >= inner.right;
    const bool top = point.y < inner.top;
    const bool bottom = point.y >= inner.bottom;
    if (kvws_is_line(control)) {
        const RECT ends = kvws_record_place(control);
        // A line has handles at its two ends only. The point must be in the corner of the band
        // where that end lies, so both the horizontal and the vertical side have to match.
        auto corner_of = [&](POINT end) {
            const bool end_left = end.x == inner.left;
            const bool end_top = end.y == inner.top;
            return left == end_left && right == !end_left && top == end_top && bottom == !end_top;
        };
        // For a line, top left stands for its first end and bottom right for its second, wherever
        // they lie. A line from 50, 10 to 10, 40 has its first end at the upper right, and a press
        // there still gives top left, which makes track_sizing move the first end.
        if (corner_of({ends.left, ends.top}))
            return kvws_tracking_top_left;
        if (corner_of({ends.right, ends.bottom}))
            return kvws_tracking_bottom_right;
        return kvws_tracking_idle;
    }
    if (left)
        return top ? kvws_tracking_top_left : bottom ? kvws_tracking_bottom_left : kvws_tracking_left;
    if (right)
        return top ? kvws_tracking_top_right : bottom ? kvws_tracking_bottom_right : kvws_tracking_right;
    // The point is in the band but neither left nor right of the inner part, so it is above or
    // below it.
    return top ? kvws_tracking_top : kvws_tracking_bottom;
}

int cursor_of_handle(const KvwsControl& control, int state)
{
    if (kvws_is_line(control)) {
        // The diagonal of the corner that the end point is at.
        const RECT ends = kvws_record_place(control);
        const POINT end = state == kvws_tracking_top_left ? POINT{ends.left, ends.top} : POINT{ends.right, ends.bottom};
        const POINT other =
            state == kvws_tracking_top_left ? POINT{ends.right, ends.bottom} : POINT{ends.left, ends.top};
        // Equal comparisons mean the line falls to the right. From 50, 10 to 10, 40 the x test is
        // false and the y test true, so the other diagonal is shown.
        return (end.x < other.x) == (end.y < other.y) ? IDC_SIZENWSE : IDC_SIZENESW;
    }
    switch (state) {
    case kvws_tracking_top_left:
    case kvws_tracking_bottom_right:
        return IDC_SIZENWSE;
    case kvws_tracking_bottom_left:
    case kvws_tracking_top_right:
        return IDC_SIZENESW;
    case kvws_tracking_left:
    case kvws_tracking_right:
        return IDC_SIZEWE;
    default:
        return IDC_SIZENS;
    }
}

// Runs on moves without a button drag. The stored cursor matters beyond its looks:
// kvws_track_start takes any cursor other than the cross as a press on a handle.
void hover(KvwsSheet& sheet, POINT point)
{
    if (!sheet.cross_cursor)
        sheet.cross_cursor = LoadCursor({}, IDC_CROSS);
    HCURSOR cursor = sheet.cross_cursor;
    sheet.edit.handle_control = nullptr;
    sheet.edit.handle_state = kvws_tracking_idle;
    // A frozen sheet offers no handles, so its cursor stays the cross.
    if (!kvws_is_frozen(sheet)) {
        for (KvwsControl* control : sheet.selection) {
            const int state = handle_at(sheet, *control, point);
            if (state != kvws_tracking_idle) {
                sheet.edit.handle_control = control;
                sheet.edit.handle_state = state;
                cursor = LoadCursor({}, cursor_of_handle(*control, state));
                // Where handles of several selected controls overlap, the first in the selection
                // wins.
                break;
            }
        }
    }
    sheet.edit.current_cursor = cursor;
    SetCursor(cursor);
}

void track_band(KvwsSheet& sheet, unsigned message, POINT point)
{
    RECT& band = sheet.edit.band;
    // Outlines are drawn by XOR, so drawing the old band again erases it. That has to happen
    // before the band changes.
    if (!band.empty())
        kvws_draw_outline_rect(sheet, band);
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        ClipCursor(nullptr);
        sheet.edit.tracking = kvws_tracking_idle;
        kvws_release_tool_button(sheet);
        // The band is copied and emptied before the selection runs, so no stale band is left to be
        // erased later.
        const RECT chosen = band;
        band = {};
        if (!chosen.empty())
            kvws_select_in_rect(sheet, &chosen);
        return;
    }
    const POINT a = sheet.edit.anchor;
    // Sorting the corners lets the user drag in any direction: anchor 80, 60 and mouse 30, 90 give
    // left 30, top 60, right 80, bottom 90.
    band = {std::min(a.x, point.x), std::min(a.y, point.y), std::max(a.x, point.x), std::max(a.y, point.y)};
    if (!band.empty())
        kvws_draw_outline_rect(sheet, band);
}

void start_band(KvwsSheet& sheet, POINT point)
{
    sheet.edit.tracking = kvws_tracking_band;
    SetCapture(sheet.surface);
    const RECT bounds = GetWindowRect(sheet.surface);
    ClipCursor(&bounds);
    sheet.edit.anchor = point;
    // An empty band tells the first move that there is no outline to erase.
    sheet.edit.band = {};
}

void empty_surface_click(KvwsSheet& sheet, POINT point, KvwsClick click)
{
    const bool control_key = kvws_key_down(VK_CONTROL);
    // With Ctrl held the present selection is kept, so the band that follows starts from it.
    if (!control_key) {
        kvws_selection_emptied(sheet);
        sheet.selection_busy = true;
        kvws_clear_selection(sheet);
        sheet.selection_busy = false;
    }
    // The flag counts for one click: it is read and cleared here even if the click would not start
    // a band.
    const bool suppressed = std::exchange(sheet.edit.no_rubber_band, false);
    if (click.message == WM_LBUTTONDOWN && !suppressed)
        start_band(sheet, point);
}

// The user object that the tool places was chosen when the tool was; without one, nothing is placed.
// The user object named to the sheet is placed; with none named, the tool asks for one first.
void place_user_object(KvwsSheet& sheet, unsigned key_flags, POINT point)
{
    // The name is taken out of the sheet at once, so it remains for a further click only if Shift
    // puts it back below.
    std::string name = std::exchange(sheet.user_object_to_place, {});
    if (name.empty()) {
        const std::optional<std::string> chosen = kvws_choose_user_object(sheet);
        if (!chosen) {
            kvws_reset_tool(sheet);
            kvws_refresh_status_window(sheet);
            return;
        }
        name = *chosen;
    }
    if (!(key_flags & MK_SHIFT))
        kvws_reset_tool(sheet);
    else
        sheet.user_object_to_place = name;
    // The origin falls back to the grid point at or before the click: x = 37 with a step of 8
    // loses 5 and becomes 32.
    POINT origin = point;
    if (sheet.grid_on) {
        origin.x -= origin.x % kvws_grid_x(sheet);
        origin.y -= origin.y % kvws_grid_y(sheet);
    }
    kvws_place_user_object(sheet, name, origin);
    kvws_refresh_status_window(sheet);
}

} // namespace

void kvws_reset_tool(KvwsSheet& sheet)
{
    kvws_release_tool_button(sheet);
    sheet.current_tool = kvws_tool_select;
}

// The checks run in a fixed order: the tab order mode takes the click first, the select tool turns
// it into a handle drag, and only then is a tool's control placed. Shift keeps the tool for the
// next click; otherwise it goes back to select after one placement.
void kvws_place_new_control(KvwsSheet& sheet, unsigned key_flags, POINT point)
{
    if (sheet.tab_order_mode) {
        kvws_tab_order_click(sheet);
        return;
    }
    if (sheet.current_tool == kvws_tool_select) {
        kvws_begin_handle_drag(sheet, point);
        return;
    }
    // A user object that is one control holds that one only, and a non-visual one holds none.
    if (kvws_is_frozen(sheet) && (!sheet.controls.empty() || sheet.main_object.has(kvws_object_non_visual))) {
        kvws_reset_tool(sheet);
        return;
    }
    kvws_clear_selection(sheet);
    // Kept in a local because kvws_reset_tool overwrites the sheet's current tool.
    const int tool = sheet.current_tool;
    // User objects branch off before the table of tool kinds is asked, as they are placed by name
    // and not by a request.
    if (tool == kvws_tool_user_object) {
        place_user_object(sheet, key_flags, point);
        return;
    }
    const KvwsToolKind* kind = kvws_tool_kind(tool);
    if (!kind) {
        kvws_reset_tool(sheet);
        kvws_refresh_status_window(sheet);
        return;
    }
    // The optional lets the wait cursor exist for graphs alone and holds it until the method
    // returns.
    std::optional<WaitCursor> hourglass;
    if (tool == kvws_tool_graph)
        hourglass.emplace();

    // The control starts on the grid point at or before the click, at its kind's own size.
    const SIZE size = tool_size(tool);
    POINT origin = point;
    if (sheet.grid_on) {
        origin.x -= origin.x % kvws_grid_x(sheet);
        origin.y -= origin.y % kvws_grid_y(sheet);
    }
    RECT place = RECT::at(origin, size);
    KvwsNewControl request = kvws_new_control_request(*kind, place);
    apply_default_3d(sheet, request);
    if (!(key_flags & MK_SHIFT))
        kvws_reset_tool(sheet);
    kvws_new_control(sheet, request);
    kvws_refresh_status_window(sheet);
}

KvwsControl* kvws_control_at(KvwsSheet& sheet, POINT point, bool z_order)
{
    // This walk meets child windows only, in stacking order from the top. Drawn shapes are left to
    // the list search, which runs from the end so that the later of two overlapping controls is
    // found.
    if (z_order) {
        for (HWND window = GetWindow(sheet.surface, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
            KvwsControl* control = sheet.find_control(window);
            if (control && !kvws_is_drawn(*control) && hits(sheet, *control, point))
                return control;
        }
        return nullptr;
    }
    for (auto node = sheet.controls.rbegin(); node != sheet.controls.rend(); ++node) {
        if (hits(sheet, **node, point))
            return node->get();
    }
    return nullptr;
}

// Searches the windows first and calls itself once more to search the list. On a hit it dispatches
// the press or double click; with nothing found in either search it treats the place as empty
// surface.
KvwsControl* kvws_hit_test(KvwsSheet& sheet, POINT point, KvwsHitMode mode, KvwsClick click, bool second_pass)
{
    KvwsControl* hit = kvws_control_at(sheet, point, mode.z_order);
    // While the select button is pressed a hit is dropped, so a press on top of a control starts a
    // rubber band there. The double click is dropped with it, so no style dialog opens.
    if (hit && (second_pass || kvws_select_button_pressed(sheet)))
        hit = nullptr, mode.double_click = false;

    if (hit) {
        HWND window;
        POINT at = point;
        if (kvws_is_drawn(*hit)) {
            // A shape has no window to be found by, so the sheet carries it to kvws_track_start
            // and kvws_control_double_click.
            sheet.current_drawing_object = hit;
        } else {
            window = hit->window();
            // From here on the point is in the control window's own coordinates, as
            // kvws_track_start expects for a client press.
            at = map_point(sheet.surface, window, point);
        }
        if (mode.double_click) {
            kvws_control_double_click(sheet, window);
            return hit;
        }
        // The point is in client coordinates now, whichever part of the window was pressed.
        const unsigned message = click.message == WM_NCLBUTTONDOWN ? WM_LBUTTONDOWN
            : click.message == WM_NCRBUTTONDOWN                    ? WM_RBUTTONDOWN
                                                                   : click.message;
        // A right press selects for the popup menu and drags nothing.
        kvws_track_start(sheet, window, message, kvws_key_flags(), at, message == WM_RBUTTONDOWN);
        return hit;
    }
    // The call passes z_order as false, so it cannot repeat itself again.
    if (mode.z_order && !second_pass)
        return kvws_hit_test(sheet, point, {.double_click = mode.double_click, .z_order = false}, click);
    if (mode.double_click) {
        // A double click on the empty surface asks for the style of the object itself. The command
        // is posted, so it runs after this click has been dealt with.
        PostMessage(sheet.main_window, WM_COMMAND,
            sheet.is_user_object_sheet() ? kvws_cmd_user_object_style : kvws_cmd_window_style);
        return nullptr;
    }
    empty_surface_click(sheet, point, click);
    return nullptr;
}

KvwsControl* kvws_control_mouse_down(KvwsSheet& sheet, HWND window, unsigned message, POINT point, bool right_click)
{
    // Either way the point ends up in the surface's client coordinates, which the hit test works
    // in.
    if (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK)
        ScreenToClient(sheet.surface, point);
    else
        point = map_point(window, sheet.surface, point);
    return kvws_hit_test(sheet, point, {.z_order = true}, {.right = right_click, .message = message});
}

void kvws_control_double_click(KvwsSheet& sheet, HWND window)
{
    if (sheet.tab_order_mode)
        return;
    KvwsControl* control = window ? sheet.find_control(window) : sheet.current_drawing_object;
    if (control && sheet.selection.size() > 1) {
        // Brings the control to the front of the selection and keeps the order of the rest: a, b,
        // c with c clicked becomes c, a, b.
        if (auto at = std::ranges::find(sheet.selection, control); at != sheet.selection.end())
            std::rotate(sheet.selection.begin(), at, at + 1);
    }
    sheet.edit.current_control = control;
    PostMessage(sheet.main_window, WM_COMMAND, kvws_cmd_name);
}

void kvws_surface_mouse_move(KvwsSheet& sheet, unsigned message, POINT point)
{
    if (sheet.tab_order_mode)
        return;
    // A drag may be captured by the surface or by the control's own window, so both count.
    const bool captured = GetCapture() && (GetCapture() == sheet.surface || IsChild(sheet.surface, GetCapture()));
    if (captured && sheet.edit.tracking == kvws_tracking_band) {
        track_band(sheet, message, point);
        return;
    }
    if (captured) {
        // The releasing message ends the drag; others move it. The empty window says that the
        // point is already in surface coordinates.
        if (message == WM_LBUTTONUP)
            kvws_track_end(sheet, {}, true);
        else
            kvws_track_move(sheet, {}, point, message);
        return;
    }
    if (message == WM_MOUSEMOVE)
        hover(sheet, point);
}

} // namespace kv
