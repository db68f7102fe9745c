// The dialogs of the kit, or the platform's until the kit is there.
#include "frame/objects/control_kit.h"

namespace kv {

namespace {

PlControlKit& kit()
{
    static PlControlKit registered;
    return registered;
}

} // namespace

void pl_register_control_kit(const PlControlKit& offered)
{
    kit() = offered;
}

int pl_dialog_box_param(const DialogTemplate& dialog, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    if (kit().dialog_box_param)
        return kit().dialog_box_param(dialog, owner, procedure, parameter);
    return DialogBoxIndirectParam(dialog, owner, procedure, parameter);
}

bool pl_get_open_file_name(OPENFILENAME& request)
{
    return kit().get_open_file_name ? kit().get_open_file_name(request) : GetOpenFileName(request);
}

} // namespace kv
