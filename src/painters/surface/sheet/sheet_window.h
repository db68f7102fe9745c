// The sheet's window procedures and messages, beside those of editing/services.h.
#pragma once

#include "painters/surface/sheet.h"

namespace kv {

// Messages the sheet's main window takes.
enum KvwsSheetMessage : unsigned {
    kvws_give_focus = 1027,         // to the surface
    kvws_place_user_object = 1030,  // lParam: the class name, as a std::string*
    kvws_toolbar_layout = 1054,     // wParam 0 main bar, 1 drawing bar; lParam: a SysToolbarQuery to fill
    kvws_go_to_waiting_line = 1089, // the object is open: go to the script line that it was told of before
};

enum KvwsSheetCommand : int {
    kvws_command_save = 5004,
    kvws_command_save_as = 5005,
};

void kvws_register_classes();
// A sheet for a host without the frame: the block is the caller's and outlives the window.
HWND kvws_create_sheet_window(KvwsSheet& sheet, HWND parent, RECT place);

LRESULT KVWS_MAINPAINTERPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT KVWS_MAINTOOLBARPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
