// The VBX style dialog runs on the live control, which keeps the property values it stores; the
// surface renames the control, and its class with it, when the name changed other than in case.
#include "painters/surface/style/style_vbx.h"

#include "frame/sheets.h"
#include "objmgr/classes.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_dialogs.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "vbx/vbx_host.h"

namespace kv {

int kvws_run_vbx_style_dialog(KvwsSheet& sheet, KvwsControl& control)
{
    VbxControl* vbx = nullptr;
    if (!control.window() || VBX_GETHWNDCONTROL(control.window(), vbx) != 0 || !vbx) {
        kvws_sheet_message_box(
            sheet, sheet.main_window, "The VBX control of this user object is not loaded.", MB_OK | MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    const WaitCursor hourglass;
    sheet.styled_control = &control;
    std::string caption = "VBX";
    if (control.is(kvws_user_class) && sheet.painter_context && !control.class_id.is_none()) {
        ObContext& objects = sheet.objects();
        caption = kvws_format("%s inherited from %s",
            {caption, OB_CLASS_NAME(objects, OB_GET_SEC_CLASS_ANCESTOR(objects, control.class_id))});
    }
    VbxStyleParms request{.name = control.name,
        .control = vbx,
        .caption = caption,
        .help_context = reinterpret_cast<std::intptr_t>(sheet.painter_context),
        .check_name =
            [&](std::string_view name) {
                return kvws_check_name(sheet, GetActiveWindow(), caption, std::string(name));
            },
        .name_editable = !control.is(kvws_inherited) && !sheet.main_object.has(kvws_object_vbx),
        // A control placed on a window keeps its user object's values, which only that object stores.
        .set_disabled = !sheet.main_object.has(kvws_object_vbx)};
    VBX_SETCONTROLDESIGNMODE(vbx, true);
    if (const int answer = VBX_STYLEDIALOG(sheet.main_window, request); answer != 0)
        return answer;
    if (!request.name.empty() && !equals_ignoring_case(request.name, control.name)) {
        control.name = request.name;
        if (sheet.painter_context && !control.class_id.is_none())
            sys_rename_class(*sheet.painter_context, sheet.objects(), control.class_id, control.name);
    }
    sheet.modified = true;
    InvalidateRect(control.window(), nullptr, true);
    KVWS_UTILSELECTOBJECT(sheet, nullptr, false, true);
    return 0;
}

} // namespace kv
