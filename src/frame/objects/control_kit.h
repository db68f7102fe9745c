// The control kit's dialogs, which give the environment's dialogs their three-dimensional look. The kit
// sits above the frame and offers them when it starts; until then the platform's plain dialogs serve.
#pragma once

#include "platform/commdlg/common_dialogs.h"
#include "platform/user/dialog_template.h"

namespace kv {

struct PlControlKit {
    int (*dialog_box_param)(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter) = nullptr;
    bool (*get_open_file_name)(OPENFILENAME& request) = nullptr;
};

void pl_register_control_kit(const PlControlKit& kit);

int pl_dialog_box_param(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter);
bool pl_get_open_file_name(OPENFILENAME& request);

} // namespace kv
