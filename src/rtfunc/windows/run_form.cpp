#include "rtfunc/windows/run_form.h"
#include "rtfunc/windows/hosted_controls.h"

#include "interp/transactions.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/linker.h"
#include "objmgr/variables.h"
#include "platform/user/accelerator.h"
#include "platform/user/mdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

bool translate_shortcut(const FnRunFormRequest& request, const MSG& message)
{
    const HACCEL sheet_table = request.sheet_accelerators ? request.sheet_accelerators() : HACCEL{};
    return TranslateAccelerator(request.frame, sheet_table, message) || TranslateMDISysAccel(request.client, message)
        || TranslateAccelerator(request.frame, request.frame_accelerators, message);
}

void fn_run_form_loop(RtContext& run, const FnRunFormRequest& request)
{
    MSG message;
    while (fn_window_count(run) > 0 && GetMessage(message)) {
        if (!message.hwnd && message.message == FNM_POSTED_EVENT) {
            fn_run_posted_event(run, message.lParam);
        } else if (!translate_shortcut(request, message)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }
}

HWND open_hosted_sheet(RtContext& run, const FnRunFormRequest& request)
{
    FnWindowContext& context = fn_context(run);
    context.active_window = request.frame;
    context.mdi_client = request.client;
    context.frame_toolbar = request.toolbar;

    const auto record = fn_init_control_record(run.ob_context, OB_CREATE_OBINST(run.ob_context, request.window_class));
    if (!record || record->system_class != class_window)
        return {};
    if (const OtValue* sqlca = OB_GET_GLOBAL_VAR_DATA(run.ob_context, "sqlca"))
        RTDB_SET_TRANSACTION(run, sqlca->instance_ref(), request.session, request.autocommit);

    if (IsZoomed(request.replaced_sheet) || IsIconic(request.replaced_sheet))
        SendMessage(request.client, WM_MDIRESTORE, request.replaced_sheet.value);
    const RECT place = window_rect_in_parent(request.replaced_sheet);
    FnWindowCreateParams parameters{.run = run, .record = record, .creation_callback = request.creation_callback};
    return fn_create_sheet(parameters, request.client, place.origin(), place.size());
}

FnRunFormResult run_linked_form(RtContext& run, const FnRunFormRequest& request)
{
    const FnVbxSupport vbx(run);
    fn_start_application(run, OB_CLASS_REFERENCE(run.ob_context, request.application_group, request.application_name));
    const bool opened = IsWindow(open_hosted_sheet(run, request));
    if (opened)
        fn_run_form_loop(run, request);
    fn_stop_application(run);
    return opened ? FnRunFormResult::Ran : FnRunFormResult::NoWindow;
}

} // namespace

FnRunFormResult FN_RUNFORM(std::unique_ptr<RtContext> run, const FnRunFormRequest& request)
{
    FN_INIT(*run);
    run->late_field_check = true;
    RT_START_RUN(*run);
    const bool linked = !OB_LINK_PROJECT(run->ob_context, request.application_group);
    if (!linked)
        MessageBeep();
    const FnRunFormResult result = linked ? run_linked_form(*run, request) : FnRunFormResult::LinkFailed;
    RT_STOP_RUN(*run);
    FN_UNINIT(*run);
    return result;
}

} // namespace kv
