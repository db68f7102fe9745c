// The keyboard in a dialog: Tab, the arrow keys, Enter, Escape and mnemonics. A control keeps the
// keys that it asks for in its answer to WM_GETDLGCODE.
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"

#include <algorithm>

namespace kv {

namespace {

using Controls = std::vector<HWND>;

constexpr unsigned any_push_button = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;

unsigned code_of(HWND control)
{
    return static_cast<unsigned>(SendMessage(control, WM_GETDLGCODE));
}

bool has_style(HWND control, uint32_t style)
{
    return (window_style(control) & style) != 0;
}

bool is_available(HWND control)
{
    return has_style(control, WS_VISIBLE) && !has_style(control, WS_DISABLED);
}

bool is_checked_radio(HWND control)
{
    return (code_of(control) & DLGC_RADIOBUTTON) && is_available(control) && SendMessage(control, BM_GETCHECK);
}

// The dialog's own child that is, or holds, this window: a combo box for its edit.
HWND control_holding(HWND dialog, HWND window)
{
    while (window && GetParent(window) != dialog)
        window = GetParent(window);
    return window;
}

// All of them, starting with the one after `from` and going round to end with it.
Controls in_turn_after(Controls controls, HWND from, bool backwards)
{
    if (backwards)
        std::ranges::reverse(controls);
    if (const auto found = std::ranges::find(controls, from); found != controls.end())
        std::ranges::rotate(controls, found + 1);
    return controls;
}

Controls group_of(HWND dialog, HWND member)
{
    Controls group;
    for (const HWND control : child_windows(dialog)) {
        if (has_style(control, WS_GROUP)) {
            if (std::ranges::count(group, member) > 0)
                break;
            group.clear();
        }
        group.push_back(control);
    }
    return group;
}

// A set of radio buttons is one stop: its checked button, or else its first.
bool is_tab_stop(HWND dialog, HWND control)
{
    if (!is_available(control))
        return false;
    if (!(code_of(control) & DLGC_RADIOBUTTON))
        return has_style(control, WS_TABSTOP);
    const Controls group = group_of(dialog, control);
    const auto checked = std::ranges::find_if(group, is_checked_radio);
    return control == (checked != group.end() ? *checked : *std::ranges::find_if(group, is_available));
}

// Through the button's own keys, so that it changes its state and notifies as for a real click.
void click(HWND button)
{
    SendMessage(button, WM_KEYDOWN, VK_SPACE);
    SendMessage(button, WM_KEYUP, VK_SPACE);
}

void on_arrow(HWND dialog, HWND focus, bool backwards)
{
    const HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
    if (!next || next == control_holding(dialog, focus))
        return;
    move_dialog_focus(dialog, next);
    if ((code_of(next) & DLGC_RADIOBUTTON) && !SendMessage(next, BM_GETCHECK))
        click(next);
}

int button_for_enter(HWND dialog, HWND focus)
{
    if (code_of(focus) & any_push_button)
        return GetDlgCtrlID(focus);
    const int id = LOWORD(SendMessage(dialog, DM_GETDEFID));
    return id != 0 ? id : IDOK;
}

bool on_key_down(HWND dialog, HWND focus, int key, unsigned wanted)
{
    switch (key) {
    case VK_TAB:
        if (wanted & DLGC_WANTTAB)
            return false;
        move_dialog_focus(dialog, GetNextDlgTabItem(dialog, focus, is_key_down(VK_SHIFT)));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (wanted & DLGC_WANTARROWS)
            return false;
        on_arrow(dialog, focus, key == VK_LEFT || key == VK_UP);
        return true;
    case VK_RETURN:
        press_dialog_button(dialog, button_for_enter(dialog, focus));
        return true;
    case VK_ESCAPE:
        press_dialog_button(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

bool has_mnemonic(HWND control, char key)
{
    const unsigned code = code_of(control);
    const bool shows_label =
        (code & DLGC_STATIC) ? !has_style(control, SS_NOPREFIX) : (code & (DLGC_BUTTON | any_push_button)) != 0;
    return shows_label && is_available(control) && mnemonic_of(GetWindowText(control)) == AnsiUpper(key);
}

// Controls that share a mnemonic take the focus in turn, and none is pressed.
bool on_mnemonic(HWND dialog, HWND focus, char key)
{
    Controls matches = in_turn_after(child_windows(dialog), control_holding(dialog, focus), false);
    std::erase_if(matches, [key](HWND control) { return !has_mnemonic(control, key); });
    if (matches.empty())
        return false;

    const HWND match = matches.front();
    const unsigned code = code_of(match);
    if (code & DLGC_STATIC) {
        move_dialog_focus(dialog, GetNextDlgTabItem(dialog, match));
    } else if (matches.size() > 1) {
        move_dialog_focus(dialog, match);
    } else if (code & any_push_button) {
        press_dialog_button(dialog, GetDlgCtrlID(match));
    } else {
        move_dialog_focus(dialog, match);
        click(match);
    }
    return true;
}

bool take_dialog_key(HWND dialog, const MSG& message)
{
    const auto key = static_cast<char>(message.wParam);
    if (message.message == WM_SYSCHAR)
        return message.wParam > ' ' && on_mnemonic(dialog, message.hwnd, key);
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR)
        return false;

    const auto wanted =
        static_cast<unsigned>(SendMessage(message.hwnd, WM_GETDLGCODE, message.wParam, to_lparam(&message)));
    if (wanted & DLGC_WANTALLKEYS)
        return false;
    if (message.message == WM_KEYDOWN)
        return on_key_down(dialog, message.hwnd, message.wParam, wanted);
    return !(wanted & DLGC_WANTCHARS) && IsCharAlphaNumeric(key) && on_mnemonic(dialog, message.hwnd, key);
}

} // namespace

bool IsDialogMessage(HWND dialog, const MSG& message)
{
    if (!dialog || (message.hwnd != dialog && !IsChild(dialog, message.hwnd)))
        return false;
    if (!take_dialog_key(dialog, message)) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
    // The default button follows where the focus ends, also when it ends where it was: on its way it may
    // have stood on a push button, as when a button that held it went disabled and passed it on.
    if (IsChild(dialog, GetFocus()))
        show_default_button(dialog);
    return true;
}

bool take_mnemonic(HWND window, HWND focus, char letter)
{
    return IsWindow(window) && letter > ' ' && on_mnemonic(window, focus, letter);
}

HWND GetNextDlgTabItem(HWND dialog, HWND from, bool previous)
{
    if (!IsWindow(dialog))
        return {};
    for (const HWND control : in_turn_after(child_windows(dialog), control_holding(dialog, from), previous)) {
        if (is_tab_stop(dialog, control))
            return control;
    }
    return {};
}

HWND GetNextDlgGroupItem(HWND dialog, HWND from, bool previous)
{
    from = control_holding(dialog, from);
    if (!from)
        return {};
    for (const HWND control : in_turn_after(group_of(dialog, from), from, previous)) {
        if (is_available(control) && !(code_of(control) & DLGC_STATIC))
            return control;
    }
    return {};
}

void move_dialog_focus(HWND dialog, HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    // A combo box has passed the focus on to its edit.
    const HWND typed_into = IsChild(control, GetFocus()) ? GetFocus() : control;
    if (code_of(typed_into) & DLGC_HASSETSEL)
        SendMessage(typed_into, EM_SETSEL, 0, MAKELONG(0, -1));
    show_default_button(dialog);
}

void show_default_button(HWND dialog)
{
    const auto state = window_record<DialogState>(dialog);
    if (!state)
        return;
    const HWND focus = GetFocus();
    const bool on_button = IsChild(dialog, focus) && (code_of(focus) & any_push_button);
    const HWND chosen = on_button ? focus : GetDlgItem(dialog, state->default_id);
    for (const HWND control : child_windows(dialog)) {
        if (code_of(control) & (control == chosen ? DLGC_UNDEFPUSHBUTTON : DLGC_DEFPUSHBUTTON))
            SendMessage(control, BM_SETSTYLE, control == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, true);
    }
}

void press_dialog_button(HWND dialog, int id)
{
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        MessageBeep();
    else
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button.value, BN_CLICKED));
}

} // namespace kv
