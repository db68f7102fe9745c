// What the dialog manager keeps for each dialog, and the routines that its files share.
#pragma once

#include "platform/user/dialog.h"

namespace kv {

struct DialogState {
    DLGPROC procedure = nullptr;
    LPARAM parameter = 0;
    bool is_modal = false;
    int default_id = IDOK;
    HWND saved_focus;          // while another window is active
    std::optional<int> result; // set by EndDialog
};

// Gives the control the focus as the keyboard does, selecting an edit's text.
void move_dialog_focus(HWND dialog, HWND control);
// Shows as the default the push button that has the focus, or else the dialog's default button.
void show_default_button(HWND dialog);
// Sends the command of the button with this id, unless it is disabled.
void press_dialog_button(HWND dialog, int id);

} // namespace kv
