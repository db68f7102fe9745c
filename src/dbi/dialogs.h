// Dialog services for the painters and the drivers: combo boxes of attribute words, and dialogs that
// take on the control kit's look when the kit is there.
#pragma once

#include "platform/user/dialog.h"

namespace kv {

// Each of these knows a combo box's words (see DbiStringId) by its control id.
void DBI_COMBOLIST(int control_id, HWND dialog);
// An id that is not one of the box's clears its selection.
void DBI_FINDCOMBOSTRING(int control_id, int string_id, HWND dialog);
// The id of the selected word; 0 without a selection, and one past the box's last for any other text.
int DBI_MATCHCOMBO(int control_id, HWND dialog);

// Centres the window on the screen.
void DBI_DIALOGBOXCENTER(HWND window);

struct DbiControlKit {
    int (*dialog_box_param)(const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM parameter) = nullptr;
    void (*show_window)(HWND window, int command) = nullptr;
};

// The kit calls this when it starts. Until then the three below are the platform's plain calls.
void dbi_register_control_kit(const DbiControlKit& kit);

int DBI_KVC_DIALOGBOX(const DialogTemplate& dialog, HWND parent, DLGPROC procedure);
int DBI_KVC_DIALOGBOXPARAM(const DialogTemplate& dialog, HWND parent, DLGPROC procedure, LPARAM parameter);
void DBI_KVC_SHOWWINDOW(HWND window, int command);

} // namespace kv
