// A control's notification: its attributes are brought up to date, then its event fires.

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/user/control_messages.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_feedback.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/event_maps.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/toolbar_services.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

// On a change of selection the combo box has not yet updated its own text, so the new text is
// taken from the selected item. While the user types, the edit field already holds it.
void take_drop_down_text(const FnEntry& control, SystemEventId event)
{
    const HWND combo = control.window();
    if (event == kvm_cbnselchange)
        fn_set_text_attribute(control, combo_text(combo, static_cast<int>(SendMessage(combo, CB_GETCURSEL))));
    else if (event == kvm_cbneditupdate)
        fn_set_text_attribute(control, GetWindowText(combo_edit(combo)));
}

// Takes the position from the message, as a signed 16-bit value: 0xFFFF is -1. While the thumb is
// being dragged, the bar is also set to that position and redrawn, so that it keeps up with the
// attribute.
void take_thumb_position(const FnEntry& control, SystemEventId event, std::int16_t position)
{
    if (event != kvm_sbnthumbposition && event != kvm_sbnthumbtrack)
        return;
    control.fields().set_number(sys::hscrollbar::Position, position);
    if (event == kvm_sbnthumbtrack)
        SetScrollPos(control.window(), SB_CTL, position, true);
}

// The kind is asked first, so a drop-down or scroll bar never reaches the event tests below. A
// clicked radio button settles its whole group here, so a script for the click finds the buttons
// in their new state.
void update_attributes(const FnEntry& control, SystemEventId event, FnMessage message)
{
    if (control.record->kind() == FnControlKind::DropDown)
        take_drop_down_text(control, event);
    else if (control.record->kind() == FnControlKind::ScrollBar)
        take_thumb_position(control, event, static_cast<std::int16_t>(LOWORD(message.lParam)));
    else if (event == kvm_enupdate)
        fn_set_text_attribute(control, GetWindowText(control.window()));
    else if (event == kvm_bnclicked && control.system_class() == class_radio_button)
        fn_check_radio_group(*control.record);
}

// What has to wait until the event's script has run. A drop-down's selection change is followed by
// its modified event, which thus comes second.
void follow_up(const FnEntry& control, SystemEventId event, int code)
{
    if (event == kvm_cbnselchange)
        fn_trigger_hwnd_event(control, kvm_cbnmodified);
    else if (control.system_class() == class_gridform)
        fn_gridform_notified(control, code);
    else if (control.system_class() == class_edit_mask && fn_is_auto_skip_code(code))
        PostMessage(control.window(), WM_KEYDOWN, VK_TAB);
}

} // namespace

void fn_dispatch_control_notify(const FnEntry& parent, FnMessage message)
{
    const bool is_command = message.number == WM_COMMAND;
    // The two message layouts differ. WM_COMMAND has the control in the low word of lParam and the
    // code in the high word; a scroll message has the control in the high word, the position in
    // the low word and the code in wParam. The code is read as signed, so 0xFFFF becomes -1.
    const FnEntryRef control = fn_get_ctldata(HWND{is_command ? LOWORD(message.lParam) : HIWORD(message.lParam)});
    const int code = static_cast<std::int16_t>(is_command ? HIWORD(message.lParam) : message.wParam);
    // A toolbar names the frame itself when it reports its text mode.
    if (!control || control.get() == &parent) {
        if (is_command && parent.is_window(FnWindowKind::Frame))
            fn_toolbar_services().toolbar_notify(parent, message);
        return;
    }
    // A hosted VBX control has its own table of events, so its code must not be looked up by the
    // kind of the record. The message is also reflected to it, before the event fires.
    const bool is_vbx_event =
        message.wParam == 0 && control->record->hosted && control->record->is_user_object(sys::UserObjects::VBXVisual);
    const SystemEventId event =
        is_vbx_event ? fn_vbx_event(*control, code) : fn_get_notify_event(control->record->kind(), code);
    if (is_vbx_event)
        fn_reflect_to_vbx(parent.window(), message);
    if (event != no_system_event) {
        update_attributes(*control, event, message);
        // Set before the event fires, so that its script runs with this parent as the current
        // window.
        parent.context().current_window = parent.window();
        fn_trigger_hwnd_event(*control, event);
    }
    // The script may have closed the control, so this is asked again afterwards. A code without an
    // event gets here as well, since a grid or an edit mask may still act on it.
    if (control->is_open())
        follow_up(*control, event, code);
}

} // namespace kv
