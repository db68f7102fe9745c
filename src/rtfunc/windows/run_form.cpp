/*
 * Runs one form as a complete run inside the MDI frame of a development environment. The project
 * is linked, the application started, and a sheet created where the replaced one stands; a nested
 * message loop then serves it until the run has no entries left or WM_QUIT arrives. A failed link
 * or a window that does not open skips the loop, yet the run is still stopped and uninitialized in
 * the reverse order of its start.
 */
#include "rtfunc/windows/run_form.h"
#include "rtfunc/windows/hosted_controls.h"

#include "interp/lvalue.h"
#include "interp/transactions.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/linker.h"
#include "objmgr/objects.h"
#include "objmgr/variables.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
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
    // The first table to take the key wins, so a sheet's shortcut beats the same key in the
    // frame's table. The sheet's table is asked for again with each message, so it may change
    // while the loop runs.
    return TranslateAccelerator(request.frame, sheet_table, message) || TranslateMDISysAccel(request.client, message)
        || TranslateAccelerator(request.frame, request.frame_accelerators, message);
}

// Ends with the run's last window. A WM_QUIT belongs to the environment's own loop, so it ends this
// loop too and is answered with the code that the environment's loop will see once this run is over.
// The loop's depth tells the closing of the last window to wake it.
std::optional<int> fn_run_form_loop(RtContext& run, const FnRunFormRequest& request)
{
    FnWindowContext& context = fn_context(run);
    ++context.message_loop_depth;
    MSG message;
    // The count is tested first, as GetMessage would block once the last window is gone.
    while (fn_window_count(run) > 0 && GetMessage(message)) {
        // An event posted to the application has no window, so DispatchMessage could deliver it to
        // nobody; it is run here instead.
        if (!message.hwnd && message.message == FNM_POSTED_EVENT) {
            fn_run_posted_event(run, message.lParam);
        } else if (!translate_shortcut(request, message)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
        context.loop_is_ending = false;
    }
    --context.message_loop_depth;
    // GetMessage is false for WM_QUIT, so any other last message means that the windows ran out.
    // After PostQuitMessage(3) the answer is 3.
    return message.message == WM_QUIT ? std::optional<int>(static_cast<int>(message.wParam)) : std::nullopt;
}

HWND open_hosted_sheet(RtContext& run, const FnRunFormRequest& request)
{
    FnWindowContext& context = fn_context(run);
    context.active_window = request.frame;
    context.mdi_client = request.client;
    context.frame_toolbar = request.toolbar;

    const ObInstanceRef window = OB_CREATE_OBINST(run.ob_context, request.window_class);
    const auto record = fn_init_control_record(run.ob_context, window);
    if (!record || record->system_class != class_window)
        return {};
    // Scripts name their window by its global variable, as they do after Open.
    if (OtValue* global = OB_GET_GLOBAL_VAR_DATA(run.ob_context, ObjectFields(run.ob_context, window).class_name());
        global && global->is_object())
        OT_SET_LVALUE(run.ob_context, *global, ob_make_obinst_value(run.ob_context, window), OtClassCheck::On);
    if (const OtValue* sqlca = OB_GET_GLOBAL_VAR_DATA(run.ob_context, "sqlca"))
        RTDB_SET_TRANSACTION(run, sqlca->instance_ref(), request.session, request.autocommit);

    // The rectangle read next would otherwise be that of the maximized sheet or the icon, and the
    // new sheet would take it over.
    if (IsZoomed(request.replaced_sheet) || IsIconic(request.replaced_sheet))
        SendMessage(request.client, WM_MDIRESTORE, request.replaced_sheet.value);
    const RECT place = window_rect_in_parent(request.replaced_sheet);
    FnWindowCreateParams parameters{.run = run, .record = record, .creation_callback = request.creation_callback};
    const HWND sheet = fn_create_sheet(parameters, request.client, place.origin(), place.size());
    // The run's loop waits for this sheet, and its closing must wake that loop.
    if (const FnEntryRef entry = fn_find_entry_by_hwnd(run, sheet))
        entry->info.opened = true;
    return sheet;
}

FnRunFormResult run_linked_form(RtContext& run, const FnRunFormRequest& request)
{
    // Lives until this function returns, and so outlasts the application's start, loop and stop.
    const FnVbxSupport vbx(run);
    fn_start_application(run, OB_CLASS_REFERENCE(run.ob_context, request.application_group, request.application_name));
    // IsWindow also rejects a handle whose window has already been destroyed, which a test for
    // null would let into the loop.
    const bool opened = IsWindow(open_hosted_sheet(run, request));
    const std::optional<int> quit = opened ? fn_run_form_loop(run, request) : std::nullopt;
    fn_stop_application(run);
    // The run's loop has consumed the WM_QUIT, so it is posted again, and only after the
    // application has stopped, lest a message loop in that step take it.
    if (quit)
        PostQuitMessage(*quit);
    return opened ? FnRunFormResult::Ran : FnRunFormResult::NoWindow;
}

} // namespace

// Takes the run over and frees it on return, so nothing may keep a reference to it; the request is
// only borrowed for the call.
FnRunFormResult FN_RUNFORM(std::unique_ptr<RtContext> run, const FnRunFormRequest& request)
{
    FN_INIT(*run);
    run->late_field_check = true;
    RT_START_RUN(*run);
    // OB_LINK_PROJECT answers something that tests true when linking fails, hence the negation.
    // The lambda limits the wait cursor to the linking, so it is gone before the beep or the form.
    const bool linked = [&] {
        const WaitCursor linking;
        return !OB_LINK_PROJECT(run->ob_context, request.application_group);
    }();
    if (!linked)
        MessageBeep();
    const FnRunFormResult result = linked ? run_linked_form(*run, request) : FnRunFormResult::LinkFailed;
    RT_STOP_RUN(*run);
    FN_UNINIT(*run);
    return result;
}

} // namespace kv
