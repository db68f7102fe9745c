// The keyboard behaviour that all controls share: Tab, the arrows within a radio group, accelerators
// and mnemonics, and the default and cancel buttons.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

// For WM_KEYDOWN, which the control's window then sees too. True when the key was used.
bool fn_control_keydown(const FnEntry& control, FnMessage message);
// True when the character is the accelerator or mnemonic of one of the control's siblings.
bool fn_handle_control_char(const FnEntry& control, char character);
// Clicks the window's default button for Enter and its cancel button for Escape.
bool fn_press_default_button(const FnEntry& window, int key);

// The default look follows the focus among the push buttons of a window that has a default button.
void fn_button_gets_focus(const FnEntry& button);
void fn_button_loses_focus(const FnEntry& button, HWND new_focus);
void fn_set_button_default(const FnEntry& button, bool is_default);

} // namespace kv
