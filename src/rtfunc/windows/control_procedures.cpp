// A message first meets its class's own handler. Unless that answers, it goes on to the handling
// that all controls share, then to the object's event, and last to the base procedure.

#include "rtfunc/windows/control_procedures.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/attribute_feedback.h"
#include "rtfunc/windows/buttons_3d.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/control_keyboard.h"
#include "rtfunc/windows/drag_drop.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_procedure.h"
#include "rtfunc/windows/window_scrolling.h"

#include <algorithm>

namespace kv {
namespace {

// An empty answer lets control_procedure carry on to the shared handling and the event. It differs
// from an answer of 0, which ends the message there with that result.
constexpr FnAnswer go_on = std::nullopt;
constexpr std::string_view base_procedure_property = "BASEPROC";

// The procedure that is replaced goes into a window property, where fn_call_base_procedure looks
// it up for each message.
void subclass(HWND window, WNDPROC procedure)
{
    SetProp(window, base_procedure_property, reinterpret_cast<LPARAM>(subclass_window(window, procedure)));
}

void unsubclass(HWND window)
{
    // RemoveProp gives back the stored procedure, or zero if there was none, so a window without
    // the property keeps the procedure it has.
    if (const LPARAM base = RemoveProp(window, base_procedure_property))
        subclass_window(window, reinterpret_cast<WNDPROC>(base));
}

// The end of the path: the object's event first, and the base procedure only if the event gave no
// answer. Handlers also call it directly when they must act after the base procedure has run, or
// when the shared handling must not see the message. They then return its answer, since going on
// would run event and base a second time.
LRESULT generic_end(const FnEntry& control, FnMessage message)
{
    // Taken before the event fires, because a script may close the control and the base procedure
    // still needs the handle.
    const HWND window = control.window();
    const FnAnswer answer =
        control.system_class() == class_mdi_client ? go_on : fn_fire_message_event(control, message);
    // The base procedure has to see the window's end, whatever a script says.
    return answer && message.number != WM_NCDESTROY ? *answer : fn_call_base_procedure(window, message);
}

// The black frame is painted over any inner edge that was there. A drop-down's is in its client area.
LRESULT paint_frame(const FnEntry& control, FnMessage message)
{
    const LRESULT answer = generic_end(control, message);
    fn_draw_inner_edge(control.run, *control.record);
    return answer;
}

LRESULT send_to_parent(const FnEntry& control, FnMessage message)
{
    return SendMessage(GetParent(control.window()), message.number, message.wParam, message.lParam);
}

// The answer counts only when handled is true. For example, answer_if(true) ends the message with
// 0, answer_if(true, true) ends it with 1, and answer_if(false, true) still goes on.
FnAnswer answer_if(bool handled, LRESULT answer = 0)
{
    return handled ? FnAnswer(answer) : go_on;
}

FnAnswer erase_background(const FnEntry& control, FnMessage message)
{
    return answer_if(fn_erase_window_background(control, HDC{message.wParam}), true);
}

// True for every control while a drag is under way, whatever its own setting. The class is tested
// before the field is read, so DragAuto is never looked up on an MDI client.
bool fn_is_drag_auto(const FnEntry& control)
{
    return control.context().drag
        || (control.system_class() != class_mdi_client && control.fields().flag(sys::draggablecontrol::DragAuto));
}

// True when the message is used up.
bool fn_control_common(const FnEntry& control, FnMessage message)
{
    FnWindowContext& context = control.context();
    if (fn_is_input_message(message.number))
        fn_note_activity(context);
    switch (message.number) {
    case WM_KEYDOWN:
        return fn_control_keydown(control, message);
    case WM_CHAR:
        return fn_handle_control_char(control, static_cast<char>(message.wParam));
    case WM_SYSKEYDOWN:
        send_to_parent(control, message);
        // An assignment used as the result: the flag is cleared for the new key, and the false
        // lets the message go on to the event and the base procedure.
        return context.mnemonic_taken = false;
    case WM_SYSCHAR:
        // The result is also kept in the context, so that a WM_SYSCOMMAND that follows a used
        // mnemonic can be swallowed too.
        return context.mnemonic_taken = fn_handle_control_char(control, static_cast<char>(message.wParam));
    case WM_SYSCOMMAND:
        // Reads and clears the flag in one step, so one used mnemonic swallows at most one system
        // command.
        return std::exchange(context.mnemonic_taken, false);
    case WM_MOUSEMOVE:
        return context.drag && fn_drag_move(control, MAKEPOINT(message.lParam));
    case WM_LBUTTONDOWN:
        // When a drag begins, the click is used up and neither the event nor the base procedure
        // sees it. Otherwise the control gets its normal click.
        if (!fn_is_drag_auto(control))
            return false;
        fn_begin_drag(control, MAKEPOINT(message.lParam));
        return true;
    case WM_LBUTTONUP:
        // Ending the drag does not use up the message, so the button's release still reaches the
        // event and the base procedure.
        if (context.drag)
            fn_end_drag(control.run);
        return false;
    case WM_LBUTTONDBLCLK:
        return fn_is_drag_auto(control);
    default:
        return false;
    }
}

// Before anything else, so that every script finds the attributes current.
void follow_window(const FnEntry& control, FnMessage message)
{
    if (message.number == WM_MOVE)
        fn_update_position_attributes(control);
    else if (message.number == WM_SIZE)
        fn_update_size_attributes(control);
    else if (message.number == WM_SHOWWINDOW)
        fn_update_visible_attribute(control, message.wParam != 0);
    else if (message.number == WM_SETFOCUS && control.system_class() != class_mdi_client)
        fn_remember_focus_control(control);
}

// Buttons and scroll bars do not tell their parent of the focus by themselves.
FnAnswer notify_focus(const FnEntry& control, FnMessage message)
{
    // Anything that is not of the Button kind sends the scroll bar pair, which includes the
    // pictures, static texts and graphs whose handlers end here. The result is go_on in every
    // case, so a handler can return it directly or, like on_check_button, ignore it.
    const bool is_button = control.record->kind() == FnControlKind::Button;
    if (message.number == WM_SETFOCUS)
        fn_notify_parent_of(control, is_button ? kvm_bnsetfocus : kvm_sbnsetfocus);
    else if (message.number == WM_KILLFOCUS)
        fn_notify_parent_of(control, is_button ? kvm_bnkillfocus : kvm_sbnkillfocus);
    return go_on;
}

FnAnswer on_check_button(FnEntry& button, FnMessage message)
{
    notify_focus(button, message);
    switch (message.number) {
    case WM_PAINT:
        return answer_if(fn_paint_3d_button(button));
    case BM_SETCHECK:
        // The attribute follows the message's wParam before the base procedure changes the check
        // mark itself.
        fn_set_check_attribute(button, message.wParam);
        return go_on;
    case WM_MOVE:
        if (button.system_class() == class_radio_button)
            fn_number_radio_groups(button.run, GetParent(button.window()));
        return go_on;
    default:
        return go_on;
    }
}

FnAnswer on_push_button(FnEntry& button, FnMessage message)
{
    if (message.number == WM_SETFOCUS) {
        fn_button_gets_focus(button);
    } else if (message.number == WM_KILLFOCUS) {
        // For WM_KILLFOCUS, wParam is the window that receives the focus.
        fn_button_loses_focus(button, HWND{message.wParam});
    } else if (message.number == WM_LBUTTONDBLCLK && button.system_class() == class_picture_button) {
        // Shows the button pressed and then released. Both calls are sent, not posted, so they are
        // finished before the double click goes on.
        SendMessage(button.window(), BM_SETSTATE, true);
        SendMessage(button.window(), BM_SETSTATE, false);
    }
    return notify_focus(button, message);
}

FnAnswer on_picture(FnEntry& picture, FnMessage message)
{
    return notify_focus(picture, message);
}

FnAnswer on_scroll_bar(FnEntry& bar, FnMessage message)
{
    return notify_focus(bar, message);
}

FnAnswer on_graph(FnEntry& graph, FnMessage message)
{
    // Zero tells Windows that the background was not erased. As it is an answer, neither the event
    // nor the base procedure sees the message.
    return message.number == WM_ERASEBKGND ? FnAnswer(0) : notify_focus(graph, message);
}

std::string text_of_message(FnMessage message)
{
    // A null pointer counts as empty text. This serves WM_SETTEXT as well as the list box messages
    // that add a string, since all of them carry the text in lParam.
    return message.lParam ? from_lparam<const char>(message.lParam) : "";
}

FnAnswer on_static_text(FnEntry& text, FnMessage message)
{
    if (message.number == WM_SETTEXT) {
        // The attribute is set before the base procedure takes the text. The invalidation only
        // marks the window, with its background to be erased, so the painting comes later and
        // leaves nothing of the old text.
        fn_set_text_attribute(text, text_of_message(message));
        InvalidateRect(text.window(), nullptr, true);
    }
    return notify_focus(text, message);
}

FnAnswer on_group_box(FnEntry& box, FnMessage message)
{
    switch (message.number) {
    case WM_MOVE:
    case WM_SIZE:
        fn_number_radio_groups(box.run, GetParent(box.window()));
        return go_on;
    case WM_SETFOCUS:
        fn_focus_radio_group(box);
        return go_on;
    case WM_PAINT:
        return answer_if(FN_DRAW3DGROUPBOX(box.run, *box.record));
    case WM_ERASEBKGND:
        // The borders go on top of the fresh background, so this order matters. The true that is
        // returned keeps the base procedure from erasing over them.
        fn_erase_window_background(box, HDC{message.wParam});
        fn_paint_borders_on(*box.record, HDC{message.wParam});
        return true;
    default:
        return go_on;
    }
}

FnAnswer on_list_box(FnEntry& list, FnMessage message)
{
    // Typed characters skip fn_control_common, so they are never tried as mnemonics of other
    // controls and stay with the list.
    if (message.number == WM_CHAR)
        return generic_end(list, message);
    const bool adds = message.number == LB_ADDSTRING || message.number == LB_INSERTSTRING;
    if (!list.record->has_style(WS_HSCROLL) || !(adds || message.number == LB_DELETESTRING))
        return go_on;
    // The list has to change before its extent is measured. An added string can only widen it, so
    // that one text is enough. A deleted one may have been the widest, so the extent is worked out
    // again from the record.
    const LRESULT answer = generic_end(list, message);
    if (adds)
        fn_widen_listbox_extent(*list.record, text_of_message(message));
    else
        fn_update_listbox_extent(*list.record);
    return answer;
}

// The modified event comes after the focus has settled, so it is posted.
void fn_post_modified(const FnEntry& control, HWND edit, SystemEventId event)
{
    // The edit is passed apart from the control because in a drop-down it is a child window, while
    // the event belongs to the whole control.
    if (!control.is_open() || SendMessage(edit, EM_GETMODIFY) == 0)
        return;
    // Clearing the flag makes each change count once: Enter posts the event, and losing the focus
    // right after it finds the flag at zero and posts nothing.
    SendMessage(edit, EM_SETMODIFY, false);
    fn_notify_parent_of(control, event, FnDelivery::Post);
}

FnAnswer on_edit_keydown(const FnEntry& edit, FnMessage message)
{
    const int key = message.wParam;
    // In a multi-line edit Enter is part of the text, so there only the loss of focus reports a
    // change.
    if (key == VK_RETURN && edit.system_class() != class_multi_line_edit)
        fn_post_modified(edit, edit.window(), kvm_enmodified);
    // Ctrl+Insert copies and leaves the text alone, so it stays allowed in a display-only edit.
    // Shift+Insert pastes and counts as a change.
    const bool changes_text = key == VK_DELETE || key == VK_BACK || (key == VK_INSERT && !is_key_down(VK_CONTROL));
    // The shared key handling runs first, so it still sees these keys in a display-only edit. Only
    // then are they kept from the edit.
    if (fn_control_keydown(edit, message) || (changes_text && edit.record->data<FnEditData>().display_only))
        return 0;
    return generic_end(edit, message);
}

FnAnswer on_edit_char(const FnEntry& edit, FnMessage message)
{
    // The control character of a letter is its code less that of '@': 67 - 64 = 3 for Ctrl+C.
    constexpr int copy_character = 'C' - '@';
    const int key = message.wParam;
    // These characters are dropped so that the edit neither inserts them nor beeps. A multi-line
    // edit drops only a Tab without Ctrl; Ctrl+Tab, Enter and Escape reach the text.
    const bool is_navigation = edit.system_class() == class_multi_line_edit
        ? key == VK_TAB && !is_key_down(VK_CONTROL)
        : key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
    if (is_navigation)
        return 0;
    if (!edit.record->data<FnEditData>().display_only || key == copy_character)
        return generic_end(edit, message);
    MessageBeep();
    return 0;
}

FnAnswer on_edit(FnEntry& edit, FnMessage message)
{
    switch (message.number) {
    case WM_KILLFOCUS:
        fn_post_modified(edit, edit.window(), kvm_enmodified);
        return go_on;
    case WM_KEYDOWN:
        return on_edit_keydown(edit, message);
    case WM_CHAR:
        return on_edit_char(edit, message);
    default:
        return go_on;
    }
}

FnAnswer on_edit_mask(FnEntry& edit, FnMessage message)
{
    if (message.number != WM_SETTEXT)
        return on_edit(edit, message);
    fn_set_text_attribute(edit, text_of_message(message));
    const LRESULT answer = generic_end(edit, message);
    // Set after the base procedure has taken the text. The next Enter or loss of focus therefore
    // posts the modified event for text that was set by message, just as for typed text.
    SendMessage(edit.window(), EM_SETMODIFY, true);
    return answer;
}

// A click on the edit part is a click on the control.
FnAnswer on_drop_down_child_click(const FnEntry& combo, unsigned button_message)
{
    if (button_message != WM_LBUTTONDOWN && button_message != WM_RBUTTONDOWN && button_message != WM_MBUTTONDOWN)
        return go_on;
    // The position comes from the cursor and is mapped from the screen to the combo's client area,
    // as a click made on the combo itself would give it.
    const POINT point = map_point({}, combo.window(), GetCursorPos());
    const FnMessage click{button_message, 0, MAKELONG(point.x, point.y)};
    // Once a button press is recognised there is always an answer, 0 if neither the shared
    // handling nor the event gave one, so the parent notification itself goes no further.
    return fn_control_common(combo, click) ? 0 : fn_fire_message_event(combo, click).value_or(0);
}

FnAnswer on_drop_down_selection(const FnEntry& combo, FnMessage message)
{
    const LRESULT answer = generic_end(combo, message);
    // The selection is read after the base procedure has changed it. The text attribute stays as
    // it was if the call failed or nothing is selected now, for instance after a search that found
    // no match.
    if (const LRESULT selected = SendMessage(combo.window(), CB_GETCURSEL); answer != CB_ERR && selected != CB_ERR)
        fn_set_text_attribute(combo, combo_text(combo.window(), static_cast<int>(selected)));
    return answer;
}

FnAnswer on_drop_down(FnEntry& combo, FnMessage message)
{
    switch (message.number) {
    case WM_ERASEBKGND:
        return erase_background(combo, message);
    case WM_PAINT:
        return paint_frame(combo, message);
    case WM_CTLCOLOR:
        if (const HBRUSH brush = FN_CTLCOLOR(combo.run, *combo.record, HDC{message.wParam}))
            return brush.value;
        return go_on;
    case WM_CHAR:
        return generic_end(combo, message);
    case WM_PARENTNOTIFY:
        return on_drop_down_child_click(combo, message.wParam);
    case CB_SELECTSTRING:
    case CB_SETCURSEL:
        return on_drop_down_selection(combo, message);
    default:
        return go_on;
    }
}

FnAnswer on_gridform_system_command(const FnEntry& gridform, FnMessage message)
{
    // The border is invalidated at the old place here, before the move, and again at the new place
    // when WM_MOVE arrives.
    if (system_command_of(message) == SC_MOVE)
        fn_invalidate_border(*gridform.record);
    if (system_command_of(message) != SC_CLOSE)
        return go_on;
    // Closing only hides the gridform. The answer keeps SC_CLOSE from the base procedure, so the
    // window lives on and can be shown again.
    ShowWindow(gridform.window(), SW_HIDE);
    return 0;
}

// The engine sees keys first, and passes on those it has no use for.
FnAnswer on_gridform(FnEntry& gridform, FnMessage message)
{
    const HWND window = gridform.window();
    switch (message.number) {
    case WM_MOVE:
        fn_invalidate_border(*gridform.record);
        return go_on;
    case WM_PAINT:
        // The PaintDC is a temporary, so painting ends with this statement. A window that is not
        // an icon must not open one here, since the base procedure still has to paint it.
        if (IsIconic(window))
            fn_paint_iconic_window(gridform, PaintDC(window));
        return answer_if(IsIconic(window));
    case WM_ERASEBKGND:
        return answer_if(IsIconic(window), true);
    case WM_QUERYDRAGICON:
        return gridform.record->icon.get().value;
    case WM_KEYDOWN:
        // The two key messages report the opposite way: a key that was not used gives nonzero
        // here, but zero for WM_CHAR below. The entry is checked again after the call because the
        // engine may have run a script that closed it. The answer is 0 either way, so
        // control_procedure does not handle the key a second time.
        if (fn_call_base_procedure(window, message) != 0 && gridform.is_open())
            fn_control_keydown(gridform, message);
        return 0;
    case WM_CHAR:
        if (fn_call_base_procedure(window, message) == 0 && gridform.is_open())
            fn_control_common(gridform, message);
        return 0;
    case WM_SYSCHAR:
        return fn_call_base_procedure(window, message);
    case WM_SYSCOMMAND:
        return on_gridform_system_command(gridform, message);
    default:
        // An escape from the engine becomes a WM_KEYDOWN of VK_ESCAPE for the parent. Only a
        // nonzero reply uses it up; otherwise the original message goes on.
        return answer_if(
            fn_is_gridform_escape(message.number) && send_to_parent(gridform, {WM_KEYDOWN, VK_ESCAPE}) != 0);
    }
}

FnAnswer on_mdi_client(FnEntry& client, FnMessage message)
{
    return message.number == WM_ERASEBKGND ? erase_background(client, message) : go_on;
}

FnAnswer on_user_object_scroll(FnEntry& object, FnMessage message)
{
    // A zero high word means the object's own scroll bar, so it scrolls itself and the message
    // goes on. Otherwise a scroll bar control sent it, and the parent gets it instead.
    if (HIWORD(message.lParam) == 0) {
        fn_scroll_window(object, message);
        return go_on;
    }
    send_to_parent(object, message);
    return 0;
}

FnAnswer on_custom_user_object(FnEntry& object, FnMessage message)
{
    switch (message.number) {
    case WM_SIZE:
        fn_update_window_scrollbars(object);
        return go_on;
    case WM_PAINT:
        // The drawing objects are painted and the PaintDC is closed before the message goes on to
        // the event and the base procedure.
        fn_paint_drawing_objects(object.run, *object.record, PaintDC(object.window()));
        return go_on;
    case WM_ERASEBKGND:
        return erase_background(object, message);
    case WM_CTLCOLOR:
        return fn_answer_ctlcolor(object, message);
    case WM_DRAWITEM:
    case WM_KEYDOWN:
        // The parent is asked first, and any nonzero reply ends the message. At zero the object's
        // own event and base procedure get their turn, whereas for WM_COMMAND and WM_SYSKEYDOWN
        // below the parent's reply is final even at zero.
        return send_to_parent(object, message) != 0 ? true : generic_end(object, message);
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_PARENTNOTIFY:
        fn_offer_to_vbx(object, message);
        return go_on;
    case WM_SYSKEYDOWN:
    case WM_COMMAND:
        return send_to_parent(object, message);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return on_user_object_scroll(object, message);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        fn_close_dropdowns(*object.record);
        return go_on;
    default:
        return go_on;
    }
}

FnAnswer on_hosted_user_object(FnEntry& object, FnMessage message)
{
    const FnControlRecord& record = *object.record;
    if (message.number != WM_ERASEBKGND)
        return go_on;
    // The control is asked only if it exists and the object is a VBX one. When it paints its own
    // background the message goes on to it, and in all other cases the background is erased here.
    const bool paints_itself =
        record.hosted && record.is_user_object(sys::UserObjects::VBXVisual) && fn_vbx_paints_background(record);
    return paints_itself ? go_on : erase_background(object, message);
}

// Windows calls a plain function, so the class handler is a template argument and each handler
// gets a procedure of its own.
template <FnAnswer (*class_handler)(FnEntry&, FnMessage)>
LRESULT control_procedure(HWND window, unsigned number, WPARAM wParam, LPARAM lParam)
{
    const FnMessage message{number, wParam, lParam};
    // The entry is used again after handlers and scripts have run, so this reference has to be
    // held until the message is finished.
    const FnEntryRef control = fn_get_ctldata(window);
    if (!control)
        return fn_call_base_procedure(window, message);
    follow_window(*control, message);
    if (number == WM_NCPAINT)
        return paint_frame(*control, message);
    if (const FnAnswer answer = class_handler(*control, message))
        return *answer;
    // An entry that is not open, such as a lent one, skips the shared handling but still gets its
    // class handler and the base procedure.
    if (control->is_open() && fn_control_common(*control, message))
        return 0;
    // A script may have closed the control or given it another window by now. The message is then
    // dropped with 0 instead of being carried on for the wrong window.
    return control->window() == window ? generic_end(*control, message) : 0;
}

// Kinds with the same handler share one procedure, so FN_CHECKBOXWND and FN_RADIOBUTTONWND are
// equal. A handler that must tell them apart asks for system_class().
constexpr WNDPROC FN_PICTUREWND = control_procedure<on_picture>;
constexpr WNDPROC FN_STATICTEXTWND = control_procedure<on_static_text>;
constexpr WNDPROC FN_CHECKBOXWND = control_procedure<on_check_button>;
constexpr WNDPROC FN_RADIOBUTTONWND = control_procedure<on_check_button>;
constexpr WNDPROC FN_COMMANDBUTTONWND = control_procedure<on_push_button>;
constexpr WNDPROC FN_GRIDFORMWND = control_procedure<on_gridform>;
constexpr WNDPROC FN_DROPDOWNMAINWND = control_procedure<on_drop_down>;
constexpr WNDPROC FN_GRAPHWND = control_procedure<on_graph>;
constexpr WNDPROC FN_GROUPBOXWND = control_procedure<on_group_box>;
constexpr WNDPROC FN_HSCROLLBARWND = control_procedure<on_scroll_bar>;
constexpr WNDPROC FN_VSCROLLBARWND = control_procedure<on_scroll_bar>;
constexpr WNDPROC FN_LISTBOXWND = control_procedure<on_list_box>;
constexpr WNDPROC FN_MDICLIENTWND = control_procedure<on_mdi_client>;
constexpr WNDPROC FN_MULTILINEEDITWND = control_procedure<on_edit>;
constexpr WNDPROC FN_SINGLELINEEDITWND = control_procedure<on_edit>;
constexpr WNDPROC FN_EDITMASKWND = control_procedure<on_edit_mask>;
constexpr WNDPROC FN_USEREXTERNALWND = control_procedure<on_hosted_user_object>;
constexpr WNDPROC FN_USERVBXWND = control_procedure<on_hosted_user_object>;

// The edit part of a drop-down list box acts for the whole control.
LRESULT FN_DROPDOWNEDITWND(HWND window, unsigned number, WPARAM wParam, LPARAM lParam)
{
    const FnMessage message{number, wParam, lParam};
    const FnEntryRef combo = fn_get_ctldata(GetParent(window));
    if (!combo)
        return fn_call_base_procedure(window, message);
    if (number == WM_SETFOCUS)
        fn_remember_focus_control(*combo);
    // Posted before the key is handled, so a change is reported first, whatever Enter then sets
    // off.
    if (number == WM_KILLFOCUS || (number == WM_KEYDOWN && wParam == VK_RETURN))
        fn_post_modified(*combo, window, kvm_cbnmodified);
    // Characters do not go through fn_control_common, so typed letters are not taken for
    // mnemonics. Tab and Enter are swallowed, and the rest go straight to the edit.
    const bool used = number == WM_CHAR ? wParam == VK_TAB || wParam == VK_RETURN : fn_control_common(*combo, message);
    return used ? 0 : fn_call_base_procedure(window, message);
}

WNDPROC procedure_for(const FnControlRecord& record)
{
    static constexpr std::pair<ObTypeWord, WNDPROC> procedures[] = {{class_picture, FN_PICTUREWND},
        {class_static_text, FN_STATICTEXTWND}, {class_check_box, FN_CHECKBOXWND},
        {class_command_button, FN_COMMANDBUTTONWND}, {class_gridform, FN_GRIDFORMWND},
        {class_drop_down_list_box, FN_DROPDOWNMAINWND}, {class_graph, FN_GRAPHWND}, {class_group_box, FN_GROUPBOXWND},
        {class_hscroll_bar, FN_HSCROLLBARWND}, {class_list_box, FN_LISTBOXWND}, {class_mdi_client, FN_MDICLIENTWND},
        {class_multi_line_edit, FN_MULTILINEEDITWND}, {class_radio_button, FN_RADIOBUTTONWND},
        {class_single_line_edit, FN_SINGLELINEEDITWND}, {class_vscroll_bar, FN_VSCROLLBARWND},
        {class_edit_mask, FN_EDITMASKWND}, {class_picture_button, FN_COMMANDBUTTONWND}};
    for (const auto& [system_class, procedure] : procedures) {
        if (system_class == record.system_class)
            return procedure;
    }
    // User objects share one system class, so the table cannot tell them apart and their type
    // decides. A custom one gets null here, as its procedure is FN_USERCUSTOMWND.
    if (record.is_user_object(sys::UserObjects::ExternalVisual))
        return FN_USEREXTERNALWND;
    return record.is_user_object(sys::UserObjects::VBXVisual) ? FN_USERVBXWND : nullptr;
}

HWND edit_part_of(const FnControlRecord& record)
{
    return record.system_class == class_drop_down_list_box ? combo_edit(record.window) : HWND{};
}

} // namespace

// The window remembers it, since a script may end the entry while a message is still on its way.
LRESULT fn_call_base_procedure(HWND window, FnMessage message)
{
    // Without the property, as after fn_unsubclass_control, the message ends in DefWindowProc.
    const auto base = reinterpret_cast<WNDPROC>(GetProp(window, base_procedure_property));
    return CallWindowProc(base ? base : DefWindowProc, window, message.number, message.wParam, message.lParam);
}

void fn_subclass_control(FnControlRecord& record)
{
    // A kind without a class procedure keeps the one it has, and its messages do not come through
    // here.
    if (const WNDPROC procedure = procedure_for(record))
        subclass(record.window, procedure);
    if (const HWND edit = edit_part_of(record))
        subclass(edit, FN_DROPDOWNEDITWND);
}

void fn_unsubclass_control(FnControlRecord& record)
{
    unsubclass(edit_part_of(record));
    unsubclass(record.window);
}

// Unlike subclass, this leaves the window's procedure in place and only stores `base` for
// fn_call_base_procedure. The caller's procedure calls the returned one, which ends in `base`, so
// `base` must not be the caller's own procedure or the calls would never end.
WNDPROC fn_lend_class_procedure(RtContext& run, std::shared_ptr<FnControlRecord> record, HWND parent, WNDPROC base)
{
    const WNDPROC procedure = procedure_for(*record);
    const HWND window = record->window;
    // A window that already has an entry is refused, since the lent entry would take the place of
    // the one in use.
    if (!procedure || !window || !base || fn_get_ctldata(window))
        return nullptr;
    auto entry = std::make_shared<FnEntry>(FnEntry{run, std::move(record), parent});
    entry->registered = false;
    set_window_record(window, std::move(entry));
    SetProp(window, base_procedure_property, reinterpret_cast<LPARAM>(base));
    return procedure;
}

void fn_return_class_procedure(HWND window)
{
    // Only a lent entry is taken away. An open one belongs to a run, and a window without an entry
    // has nothing to return.
    if (const FnEntryRef entry = fn_get_ctldata(window); !entry || entry->is_open())
        return;
    set_window_record<FnEntry>(window, nullptr);
    RemoveProp(window, base_procedure_property);
}

// Gives the handler, which is local to this file, a procedure that others can name. As
// fn_subclass_control stores no base procedure for these windows, their messages end in
// DefWindowProc unless the property was set some other way.
LRESULT FN_USERCUSTOMWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return control_procedure<on_custom_user_object>(window, message, wParam, lParam);
}

} // namespace kv
