// Design mode for the live controls on a surface.
//
// Every procedure follows one pattern (paint then handles; the mouse to the surface's routines) and
// differs by family in a few messages, listed with each.

#include "painters/surface/editing/design_mode.h"

#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/editing/tracking.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/style_services.h"
#include "painters/surface/surface_geometry.h"

#include "platform/controls/combo_box.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/buttons_3d.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/drawing_objects.h"

namespace kv {
namespace {

// Window property that holds the replaced procedure. Its presence is also the mark that a window
// is in design mode.
constexpr std::string_view saved_procedure_property = "kvws.design.saved";

enum class Family { Button, Gridform, DropDown, Edit, EditMask, ListBox, ScrollBar, UserObject, Vbx };

// How long a drop-down's own size is defended against the combo box's resizing.
enum SizeLock : int { size_free = 0, size_locked = 1, size_setting_font = 2 };

// Hands a message to the procedure the control had before it was subclassed. If none is saved,
// DefWindowProc answers, so a message always gets a reply.
LRESULT pass_on(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC saved = kvws_saved_procedure(window);
    return saved ? CallWindowProc(saved, window, message, wParam, lParam)
                 : DefWindowProc(window, message, wParam, lParam);
}

// These families don't get to see activation and focus messages in design_procedure. Buttons,
// lists, drop-downs and scroll bars still pass them to their own procedure.
bool swallows_focus(Family family)
{
    return family == Family::Gridform || family == Family::Edit || family == Family::EditMask
        || family == Family::UserObject || family == Family::Vbx;
}

LRESULT paint(
    KvwsSheet& sheet, KvwsControl* control, Family family, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    RtContext* run = kvws_run(sheet);
    // The window may be one of a placed user object's own controls, which has a record of its own.
    FnControlRecord* record = control ? kvws_record_of_window(*control, window) : nullptr;
    // Any border style other than the default value counts as 3D here.
    const bool is_3d = record && record->border_style != sys::BorderStyle{};
    bool drawn = false;
    // Only WM_PAINT is replaced by the 3D drawing. The other messages sent here, such as
    // WM_SETTEXT and WM_NCPAINT, go on to the control's own procedure, and so do button kinds
    // without a case below.
    if (family == Family::Button && run && is_3d && message == WM_PAINT) {
        switch (record->system_class) {
        case class_check_box:
            drawn = FN_DRAW3DCHECKBOX(*run, *record, true, true, true);
            break;
        case class_radio_button:
            drawn = FN_DRAW3DRADIOBUTTON(*run, *record, true, true, true);
            break;
        case class_group_box:
            drawn = FN_DRAW3DGROUPBOX(*run, *record);
            break;
        default:
            break;
        }
    }
    const LRESULT result = drawn ? 0 : pass_on(window, message, wParam, lParam);
    // Must come last: the control has just painted over its area, and handles drawn earlier would
    // be covered.
    kvws_redraw_handles_of(sheet, window);
    return result;
}

LRESULT right_press(KvwsSheet& sheet, Family family, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // While the sheet is inactive or some window holds the mouse capture, as during a drag, the
    // press starts nothing here and goes to the control.
    if (!kvws_sheet_is_active(sheet) || GetCapture())
        return pass_on(window, message, wParam, lParam);
    // In tab order mode a right press is swallowed, except on an edit mask, which goes on to the
    // menu.
    if (sheet.tab_order_mode && family != Family::EditMask)
        return 0;
    // The press is first handled as a mouse down on the control, and the control this returns is
    // the one the right-click routine works on. GetCursorPos gives the screen position, while
    // lParam is relative to the window for a client message.
    KvwsControl* control = kvws_control_mouse_down(sheet, window, message, MAKEPOINT(lParam), true);
    kvws_right_mouse(sheet, control, GetCursorPos());
    return 0;
}

// A drop-down keeps the size the surface gave it, though the combo box shrinks itself to its field.
std::optional<LRESULT> drop_down_message(
    KvwsSheet& sheet, KvwsControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT: {
        // The size is noted before the combo box sees the font. Say it is 120 by 90 and the new
        // font shrinks it to 120 by 24: sizes reported meanwhile are ignored, as size_setting_font
        // matches neither branch of WM_SIZE. The message sent afterwards under size_locked then
        // finds 24 instead of 90 and sets 120 by 90 again.
        sheet.saved_size = GetWindowRect(window).size();
        sheet.sizing_guard = size_setting_font;
        pass_on(window, message, wParam, lParam);
        sheet.sizing_guard = size_locked;
        SendMessage(window, WM_SIZE, 0, MAKELONG(sheet.saved_size.cx, sheet.saved_size.cy));
        sheet.sizing_guard = size_free;
        return 0;
    }
    case WM_SIZE:
        // A size that arrives while the guard is free comes from outside and becomes the one to
        // defend. The combo box may resize itself while handling it; that nested WM_SIZE finds the
        // guard locked and is undone below.
        if (sheet.sizing_guard == size_free) {
            sheet.saved_size = {LOWORD(lParam), HIWORD(lParam)};
            sheet.sizing_guard = size_locked;
            pass_on(window, message, wParam, lParam);
            sheet.sizing_guard = size_free;
        } else if (sheet.sizing_guard == size_locked && GetWindowRect(window).size() != sheet.saved_size) {
            // This sends another WM_SIZE while the guard is still locked, but the window then has
            // the saved size, so the condition fails and the nesting ends.
            SetWindowPos(
                window, {}, 0, 0, sheet.saved_size.cx, sheet.saved_size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_CTLCOLOR:
        // The brush is the answer to the message. Without a record, a runtime context or a brush,
        // the combo box's own procedure answers.
        if (FnControlRecord* record = control ? kvws_record_of_window(*control, window) : nullptr;
            record && kvws_run(sheet)) {
            if (const HBRUSH brush = FN_CTLCOLOR(*kvws_run(sheet), *record, HDC{wParam}))
                return brush.value;
        }
        return pass_on(window, message, wParam, lParam);
    default:
        return std::nullopt;
    }
}

// A custom user object's own window procedure paints from the running object, which the surface
// does not have: its lines and shapes, its background and its children's colours come from the
// records here. Its child controls paint themselves.
bool is_custom_user_object(const KvwsSheet& sheet, HWND window)
{
    return !sheet.main_object.has(kvws_object_external_visual)
        && equals_ignoring_case(GetClassName(window), user_object_class);
}

void paint_drawing_objects(const FnControlRecord& object, HDC dc)
{
    for (const auto& child : object.children) {
        // Only visible lines and shapes are drawn here; children with windows get their own paint
        // messages. Drawing follows the list, so a later shape covers an earlier one.
        if (!child->is_drawing_object() || !child->has_style(WS_VISIBLE))
            continue;
        if (child->system_class == class_line)
            FN_DRAWLINE(*child, dc);
        else
            FN_DRAWRECTANGLE(*child, dc);
    }
}

// Looks at the direct children only, and gives null for a window that isn't one of them.
FnControlRecord* child_of(const FnControlRecord& object, HWND window)
{
    const auto found =
        std::ranges::find_if(object.children, [&](const auto& child) { return child->window == window; });
    return found == object.children.end() ? nullptr : found->get();
}

// Push buttons and drop-downs with a field of their own show the user object's colour around them.
HBRUSH child_color(RtContext& run, const FnControlRecord& object, FnControlRecord& child, HDC dc)
{
    // The low two bits of the style hold the combo box type. A simple or drop-down combo has an
    // edit field and takes the object's colour; a CBS_DROPDOWNLIST has none and keeps its own.
    const bool takes_object_colour = child.is_push_button()
        || (child.system_class == class_drop_down_list_box && (child.style & 3) != CBS_DROPDOWNLIST);
    if (!takes_object_colour)
        return FN_CTLCOLOR(run, child, dc);
    // The child borrows the object's colour for one call. The cached brush is swapped with it, as
    // the child's own brush belongs to its own colour. Both must be put back before returning, or
    // the child would keep the object's colour in its record.
    const std::uint32_t own_color = std::exchange(child.back_color, object.back_color);
    const Cached<HBRUSH> own_brush = std::exchange(child.brush, object.brush);
    const HBRUSH brush = FN_CTLCOLOR(run, child, dc);
    child.back_color = own_color;
    child.brush = own_brush;
    return brush;
}

std::optional<LRESULT> custom_user_object_message(
    KvwsSheet& sheet, KvwsControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The record is looked up by window, so a user object nested inside the placed control is
    // served from its own record and children.
    FnControlRecord* object = control ? kvws_record_of_window(*control, window) : nullptr;
    RtContext* run = kvws_run(sheet);
    if (!object || !run || !is_custom_user_object(sheet, window))
        return std::nullopt;
    switch (message) {
    case WM_PAINT: {
        {
            // The inner block destroys the PaintDC before the handles are redrawn, so they aren't
            // drawn in the middle of this paint.
            const PaintDC dc(window);
            paint_drawing_objects(*object, dc);
        }
        kvws_redraw_handles_of(sheet, window);
        return 0;
    }
    case WM_ERASEBKGND:
        // An answer of 1 tells Windows that the background is done. Otherwise DefWindowProc is
        // called directly, not the saved procedure, which would need the running object.
        if (FN_WNDERASEBKGND(*run, *object, HDC{wParam}))
            return 1;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CTLCOLOR: {
        // The low word of lParam is the window of the child that asks for its colours. An unknown
        // child or an empty brush leaves the choice to DefWindowProc.
        FnControlRecord* child = child_of(*object, HWND{LOWORD(lParam)});
        const HBRUSH brush = child ? child_color(*run, *object, *child, HDC{wParam}) : HBRUSH{};
        return brush ? brush.value : DefWindowProc(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
        // The request of an owner-drawn child is passed up to the parent window, and 1 reports it
        // as handled.
        SendMessage(GetParent(window), message, wParam, lParam);
        return 1;
    default:
        return std::nullopt;
    }
}

// Shared by all the window procedures below. The drop-down and user object handlers get the
// message first and may end it; then comes the common switch, where a return swallows the message
// and a break lets the control's own procedure have it.
LRESULT design_procedure(Family family, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    // A window that belongs to no sheet behaves as an ordinary control.
    if (!sheet)
        return pass_on(window, message, wParam, lParam);
    // May be null even when the sheet is found, so each use of the record below checks it first.
    KvwsControl* control = sheet->find_control(window);

    if (family == Family::DropDown) {
        if (const auto answer = drop_down_message(*sheet, control, window, message, wParam, lParam))
            return *answer;
    }
    if (family == Family::UserObject) {
        if (const auto answer = custom_user_object_message(*sheet, control, window, message, wParam, lParam))
            return *answer;
    }
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    // A new text or activation repaints a captioned control's caption at once, over its handles.
    case WM_SETTEXT:
    case WM_NCACTIVATE:
        return paint(*sheet, control, family, window, message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_MOUSEACTIVATE:
        // MA_NOACTIVATE refuses the activation but keeps the mouse message, so the click still
        // arrives and can select the control.
        if (swallows_focus(family))
            return message == WM_MOUSEACTIVATE ? MA_NOACTIVATE : 0;
        break;
    case WM_TIMER:
        // Timer messages of a gridform end here, so its own procedure does no timed work on the
        // surface.
        if (family == Family::Gridform)
            return 0;
        break;
    case WM_SETCURSOR:
        // Returning 1 stops further cursor handling, which would otherwise set the control's own
        // cursor. The cross is used while no current cursor is set.
        SetCursor(sheet->edit.current_cursor ? sheet->edit.current_cursor : LoadCursor({}, IDC_CROSS));
        return 1;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // The message goes along with the point because lParam means different things: window
        // coordinates for WM_MOUSEMOVE, screen coordinates for WM_NCMOUSEMOVE.
        kvws_track_move(*sheet, window, MAKEPOINT(lParam), message);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        // The press isn't passed on, so a button isn't pushed and an edit doesn't place its caret;
        // the surface alone decides what the click does.
        kvws_control_mouse_down(*sheet, window, message, MAKEPOINT(lParam), false);
        return 0;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        kvws_track_end(*sheet, window, true);
        return 0;
    case WM_CANCELMODE:
        // Ends the surface's tracking, and the break then lets the control cancel whatever mode it
        // is in itself.
        kvws_track_cancel(*sheet);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        kvws_control_double_click(*sheet, window);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return right_press(*sheet, family, window, message, wParam, lParam);
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
        return 0;
    case WM_ERASEBKGND: {
        FnControlRecord* record = control ? kvws_record_of_window(*control, window) : nullptr;
        // Only group boxes have their background erased from the record. If that fails, or for any
        // other control, the message goes to the control's own procedure.
        if (family == Family::Button && record && record->system_class == class_group_box && kvws_run(*sheet)
            && FN_WNDERASEBKGND(*kvws_run(*sheet), *record, HDC{wParam}))
            return 1;
        break;
    }
    case WM_HSCROLL:
        if (family == Family::Gridform) {
            // Redrawing is off while the gridform scrolls, so no half-scrolled state is shown. It
            // has to be switched on again before the whole window is invalidated, which then
            // repaints it once.
            SendMessage(window, WM_SETREDRAW, false);
            const LRESULT result = pass_on(window, message, wParam, lParam);
            SendMessage(window, WM_SETREDRAW, true);
            InvalidateRect(window, nullptr, true);
            return result;
        }
        break;
    default:
        break;
    }
    return pass_on(window, message, wParam, lParam);
}

} // namespace

// Windows passes a procedure no family, so each family has an entry point of its own that only
// adds this one argument.
LRESULT KVWS_SUBCB(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::Button, w, m, wp, lp);
}
LRESULT KVWS_SUBGF(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::Gridform, w, m, wp, lp);
}
LRESULT KVWS_SUBDDL(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::DropDown, w, m, wp, lp);
}
LRESULT KVWS_SUBEDIT(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::Edit, w, m, wp, lp);
}
LRESULT KVWS_SUBEM(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::EditMask, w, m, wp, lp);
}
LRESULT KVWS_SUBLB(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::ListBox, w, m, wp, lp);
}
LRESULT KVWS_SUBSB(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::ScrollBar, w, m, wp, lp);
}
LRESULT KVWS_SUBUDO(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::UserObject, w, m, wp, lp);
}
LRESULT KVWS_SUBVBX(HWND w, unsigned m, WPARAM wp, LPARAM lp)
{
    return design_procedure(Family::Vbx, w, m, wp, lp);
}

// Searches the control's record and all its descendants depth first, so the window of a control
// within a placed user object finds its own record. Drawing objects are skipped as matches; null
// means no record, or no match.
FnControlRecord* kvws_record_of_window(const KvwsControl& control, HWND window)
{
    const auto search = [&](const auto& self, FnControlRecord& record) -> FnControlRecord* {
        if (record.window == window && !record.is_drawing_object())
            return &record;
        for (const auto& child : record.children) {
            if (FnControlRecord* found = self(self, *child))
                return found;
        }
        return nullptr;
    };
    return control.record ? search(search, *control.record) : nullptr;
}

// The vbx flag matters only for user objects. Classes without a case, such as static texts,
// pictures and graphs, share the button procedure with the real buttons.
WNDPROC kvws_design_procedure(ObTypeWord system_class, bool vbx)
{
    switch (system_class) {
    case class_gridform:
        return KVWS_SUBGF;
    case class_drop_down_list_box:
        return KVWS_SUBDDL;
    case class_single_line_edit:
    case class_multi_line_edit:
        return KVWS_SUBEDIT;
    case class_edit_mask:
        return KVWS_SUBEM;
    case class_list_box:
        return KVWS_SUBLB;
    case class_hscroll_bar:
    case class_vscroll_bar:
        return KVWS_SUBSB;
    case class_user_object:
        return vbx ? KVWS_SUBVBX : KVWS_SUBUDO;
    default:
        return KVWS_SUBCB;
    }
}

void kvws_subclass_for_design(HWND window, ObTypeWord system_class, bool vbx)
{
    // A window is subclassed only once. A second time, the design procedure would be saved as its
    // own predecessor, and pass_on would call itself without end.
    if (!window || kvws_saved_procedure(window))
        return;
    const WNDPROC previous = subclass_window(window, kvws_design_procedure(system_class, vbx));
    SetProp(window, saved_procedure_property, reinterpret_cast<LPARAM>(previous));
}

void kvws_leave_design_mode(HWND window)
{
    // RemoveProp returns the saved procedure and deletes the mark in one step. Calling this again,
    // or for a window that was not subclassed, does nothing, and the window can be subclassed anew
    // later.
    if (const auto saved = reinterpret_cast<WNDPROC>(RemoveProp(window, saved_procedure_property)))
        subclass_window(window, saved);
}

// Null for a window that is not in design mode; pass_on and kvws_subclass_for_design both rely on
// that.
WNDPROC kvws_saved_procedure(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetProp(window, saved_procedure_property));
}

} // namespace kv
