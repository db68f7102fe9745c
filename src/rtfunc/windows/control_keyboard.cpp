/*
 * Decides what a key pressed in a control does: move the focus, step through a radio group, reach
 * another control by its accelerator or mnemonic, or press a button. fn_control_keydown handles
 * Tab and the arrows and then passes the key on to the parent. fn_handle_control_char searches the
 * parent's records twice, for accelerators and then for mnemonics. The button routines share two
 * fields of the window's info: default_button, which they only read, and current_default_button,
 * which moves with the focus and is what Enter presses.
 */
#include "rtfunc/windows/control_keyboard.h"

#include "platform/display/keys.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/tab_order.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

constexpr ObTypeWord classes_with_mnemonic[] = {class_check_box, class_command_button, class_group_box,
    class_picture_button, class_radio_button, class_static_text};

bool is_usable(HWND control)
{
    return IsWindowEnabled(control) && IsWindowVisible(control);
}

void tab_from(const FnEntry& control)
{
    FnEntryRef start = fn_get_ctldata(control.window());
    // A radio button that has no tab order of its own leaves from the place of its group's
    // representative, so Tab goes out of the group instead of to its next button.
    if (control.record->tab_order == 0 && control.record->radio_group.representative)
        start = fn_get_ctldata(control.record->radio_group.representative);
    const FnEntryRef window = fn_owning_window(start);
    if (!window)
        return;
    // The order is built before the links are read, because previous_tab and next_tab are taken
    // from the records right after.
    const HWND first = fn_build_tab_order(*window);
    const HWND neighbour = is_key_down(VK_SHIFT) ? start->record->previous_tab : start->record->next_tab;
    // From a control outside the ring, Tab enters it at its start.
    const FnEntryRef target = fn_get_ctldata(neighbour ? neighbour : first);
    if (!target || target->is_window())
        return;
    // A grid entered from another control is told so before it gets the focus. When Tab leads back
    // to the same grid, it has not been entered anew.
    if (target->system_class() == class_gridform && target.get() != &control)
        fn_gridform_enter_by_tab(target->window());
    SetFocus(target->window());
}

// Works on the group's range of ids, which must be consecutive. True means that the arrow belongs
// to the group, even when no other button could take the focus.
bool step_in_radio_group(const FnControlRecord& button, int key)
{
    const bool forward = key == VK_RIGHT || key == VK_DOWN;
    const FnRadioGroup& group = button.radio_group;
    if (group.first_id == not_found || !(forward || key == VK_LEFT || key == VK_UP))
        return false;
    const int count = group.last_id - group.first_id + 1;
    int place = GetDlgCtrlID(button.window) - group.first_id;
    for (int tried = 1; tried < count; ++tried) {
        // Wraps around at both ends. With ids 10 to 12, Right from 12 gives (2 + 1) % 3 = 0, so id
        // 10; Left from 10 gives (0 + 2) % 3 = 2, so id 12. Adding count - 1 instead of
        // subtracting 1 keeps the place from going negative. The loop ends before it would come
        // back to the starting button.
        place = (place + (forward ? 1 : count - 1)) % count;
        if (const HWND next = GetDlgItem(GetParent(button.window), group.first_id + place); is_usable(next)) {
            SetFocus(next);
            break;
        }
    }
    return true;
}

// GoOn lets the search continue; the other two end it. Blocked is a matching accelerator on a
// control that cannot be used: later controls are no longer tried for it, but
// fn_handle_control_char still goes on to the mnemonics.
enum class Search : std::uint8_t { GoOn, Taken, Blocked };

Search try_accelerator(const FnControlRecord& control, char character)
{
    // The character must arrive in lower case, since only the control's side is lowered here. An
    // accelerator of 0 means none.
    if (control.accelerator == 0 || ascii_lower(static_cast<char>(control.accelerator)) != character)
        return Search::GoOn;
    if (!is_usable(control.window))
        return Search::Blocked;
    SetFocus(control.window);
    return Search::Taken;
}

Search try_mnemonic(const FnControlRecord& control, char character)
{
    const std::size_t mark = control.text.find('&');
    // An '&' at the very end is harmless: the string then yields its closing '\0', which never
    // matches, as fn_handle_control_char turns that character away. Unlike an accelerator, a
    // mnemonic on an unusable control lets the search go on.
    if (std::ranges::count(classes_with_mnemonic, control.system_class) == 0 || mark == std::string::npos
        || ascii_lower(control.text[mark + 1]) != character || !is_usable(control.window))
        return Search::GoOn;
    SetFocus(control.window);
    // Group boxes and radio buttons just get the focus. The others also get a space key, which
    // clicks a button or toggles a check box; it is posted, so it is handled after the focus
    // change.
    if (control.system_class != class_group_box && control.system_class != class_radio_button) {
        PostMessage(control.window, WM_KEYDOWN, VK_SPACE);
        PostMessage(control.window, WM_KEYUP, VK_SPACE);
    }
    return Search::Taken;
}

// The list is a copy, because moving the focus runs scripts.
Search search_controls(FnRecordList controls, char character, Search (*try_control)(const FnControlRecord&, char))
{
    for (const auto& control : controls) {
        Search outcome = try_control(*control, character);
        // A grid gets to try the character itself, and then the control's children follow, before
        // the next sibling has its turn.
        if (outcome == Search::GoOn && control->system_class == class_gridform
            && fn_gridform_take_accelerator(control->window, character))
            outcome = Search::Taken;
        if (outcome == Search::GoOn)
            outcome = search_controls(control->children, character, try_control);
        if (outcome != Search::GoOn)
            return outcome;
    }
    return Search::GoOn;
}

void move_default_look(FnEntry& window, HWND to)
{
    const HWND from = std::exchange(window.info.current_default_button, to);
    // When the look stays on the same button, it is not taken away first; it is simply set again.
    if (const FnEntryRef old_default = fn_get_ctldata(from); old_default && from != to)
        fn_set_button_default(*old_default, false);
    if (const FnEntryRef new_default = fn_get_ctldata(to))
        fn_set_button_default(*new_default, true);
}

} // namespace

bool fn_control_keydown(const FnEntry& control, FnMessage message)
{
    // Fetched before Tab moves the focus, because the scripts that run then may change the
    // control.
    const HWND parent = GetParent(control.window());
    const bool is_tab = message.wParam == VK_TAB && !is_key_down(VK_CONTROL);
    if (is_tab)
        tab_from(control);
    const bool used = is_tab || step_in_radio_group(*control.record, message.wParam);
    // The parent is sent the key even if it has been used here. Ctrl+Tab is not handled as Tab and
    // so counts as used only if the parent answers with something other than 0.
    return SendMessage(parent, WM_KEYDOWN, message.wParam, message.lParam) != 0 || used;
}

bool fn_handle_control_char(const FnEntry& control, char character)
{
    const FnEntryRef parent = fn_get_ctldata(GetParent(control.window()));
    if (!parent || character == '\0')
        return false;
    const FnRecordList& siblings = parent->record->children;
    return search_controls(siblings, ascii_lower(character), try_accelerator) == Search::Taken
        || search_controls(siblings, ascii_lower(character), try_mnemonic) == Search::Taken;
}

bool fn_press_default_button(const FnEntry& window, int key)
{
    if (is_key_down(VK_CONTROL) || (key != VK_RETURN && key != VK_ESCAPE))
        return false;
    // Enter presses the button that has the default look at the moment, which may be a focused one
    // other than default_button. Escape keeps to the fixed cancel button.
    const HWND button = key == VK_RETURN ? window.info.current_default_button : window.info.cancel_button;
    if (!is_usable(button))
        return false;
    // Shows the button pressed and released, without clicking it. The click is the message posted
    // below, laid out as fn_dispatch_control_notify reads it: the button's window in the low word
    // of lParam and the code in the high word.
    SendMessage(button, BM_SETSTATE, true);
    SendMessage(button, BM_SETSTATE, false);
    PostMessage(GetParent(button), WM_COMMAND, LOWORD(GetDlgCtrlID(button)), MAKELONG(button.value, BN_CLICKED));
    return true;
}

void fn_button_gets_focus(const FnEntry& button)
{
    if (const FnEntryRef window = fn_get_ctldata(button.parent); window && window->info.default_button)
        move_default_look(*window, button.window());
}

void fn_button_loses_focus(const FnEntry& button, HWND new_focus)
{
    const FnEntryRef window = fn_get_ctldata(button.parent);
    // If the focus goes to another push button of the same parent, nothing is done here, as
    // fn_button_gets_focus moves the look there. If it leaves the parent, the look stays where it
    // is.
    const FnEntryRef next = fn_nearest_entry(button.run, new_focus);
    if (window && window->info.default_button && next && next->parent == button.parent
        && !next->record->is_push_button())
        move_default_look(*window, window->info.default_button);
}

// Keeps three places in step: the attribute that scripts read, the record and the window.
void fn_set_button_default(const FnEntry& button, bool is_default)
{
    FnControlRecord& record = *button.record;
    button.fields().set_number(sys::commandbutton::Default, is_default);
    record.data<FnButtonData>().is_default = is_default;
    // The kind of a button is a number in the low bits of its style and not a separate flag, so
    // this bit may be switched only on a command button, whose plain kind is 0. Other buttons are
    // just repainted.
    if (record.system_class == class_command_button) {
        record.set_style(BS_DEFPUSHBUTTON, is_default);
        const std::uint32_t plain = window_style(record.window) & ~BS_DEFPUSHBUTTON;
        SetWindowLong(record.window, GWL_STYLE, is_default ? plain | BS_DEFPUSHBUTTON : plain);
    }
    InvalidateRect(record.window, nullptr, true);
}

} // namespace kv
