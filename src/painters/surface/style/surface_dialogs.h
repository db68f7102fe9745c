// The sheet's small dialogs: the alignment grid, the list of controls, and the title of the painted
// window or of a Gridform control.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// Alignment Grid: snap, show and the grid's size, kept in the profile. IDOK or IDCANCEL.
int kvws_run_grid_dialog(KvwsSheet& sheet);
// Control List: selects controls by name, or runs their style dialogs.
int kvws_run_control_list_dialog(KvwsSheet& sheet);
// Set Title: of the Gridform control, or of the painted window with none.
int kvws_run_title_dialog(KvwsSheet& sheet, KvwsControl* gridform);

void kvws_save_grid_settings(KvwsSheet& sheet);

LRESULT KVWS_DLGGRIDPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGOBJECTLISTPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_DLGTITLEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
