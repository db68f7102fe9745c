// Running the current application inside the environment. The run has an object manager of its own
// that shares the environment's libraries, so what the application does to its objects is gone when
// it ends, and a runtime error ends only the run.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/out_of_date.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/window_context.h"

#include <utility>

namespace kv {
namespace {

void tell_sheets(SysPainterContext& context, unsigned message)
{
    for (const HWND sheet : sys_all_sheets(context))
        SendMessage(sheet, message);
}

void complain(SysPainterContext& context, std::string_view text)
{
    MessageBox(context.frame, text, "Run", MB_OK | MB_ICONEXCLAMATION);
}

// The run itself, with the frame and the painters waiting for it.
// The painters wait for a plain run; under the debugger its sheet takes input while the run is stopped.
bool run_current(SysPainterContext& context, const PaCurrentApplication& application, SysRunMode mode)
{
    // What was compiled before something it uses changed is compiled first, as for an executable; what then
    // fails would run as it was compiled before, so it is listed and the run does not start.
    const std::vector<ObCompileListEntry> stale = sys_compile_out_of_date(context);
    if (sys_compile_again_for_messages(context, stale, [](const ObCompileListEntry&) { return true; })) {
        sys_show_entry_compile_errors(context, context.frame);
        if (context.compiler)
            CM_FREE_ERROR_LIST(*context.compiler);
        return false;
    }
    std::unique_ptr<RtContext> run = RT_CREATE_RUN_CONTEXT(*context.runtime);
    if (!run) {
        if (context.compiler && !CM_GET_ERROR_LIST(*context.compiler).empty())
            SYS_SHOW_COMPILE_ERRORS(context, context.frame);
        else
            complain(context, "The application could not be compiled.");
        if (context.compiler)
            CM_FREE_ERROR_LIST(*context.compiler);
        return false;
    }
    const auto frame = sys_frame_record(context);
    frame->running = true;
    frame->debugging = mode == SysRunMode::Debug;
    context.run = run.get();
    OB_FREE_LINK_ERROR_LIST(run->ob_context);
    tell_sheets(context, sysm_run_started);
    const bool painters_wait = mode == SysRunMode::Run;
    if (painters_wait)
        EnableWindow(context.frame, false);
    FN_INIT(*run);
    const bool linked = FN_RUNAPPLICATION(*run, application.library, application.name, HICON{}, false);
    FN_UNINIT(*run);
    if (painters_wait)
        EnableWindow(context.frame, true);
    tell_sheets(context, sysm_run_ended);
    // The run is over before anything is said of it: while its link errors wait for an answer, no sheet, and no
    // close of the environment, takes it for a run going on, whose window layer has gone.
    const std::vector<std::string> link_errors = OB_GET_LINK_ERROR_LIST(run->ob_context);
    const bool failed = run->failed;
    context.run = nullptr;
    run.reset();
    if (!link_errors.empty())
        sys_show_link_errors(context, context.frame, link_errors);
    else if (!linked)
        complain(context, "The application \"" + application.name + "\" could not be linked.");
    if (const auto still = sys_frame_record(context)) {
        still->running = false;
        still->debugging = false;
        if (std::exchange(still->close_when_run_ends, false))
            PostMessage(context.frame, WM_CLOSE);
    }
    if (IsWindow(context.frame)) {
        SetActiveWindow(context.frame);
        if (failed)
            sys_show_status(context, "The application ended with an error.");
        else
            SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
    }
    return linked && !failed;
}

} // namespace

bool sys_open_debugger(SysPainterContext& context)
{
    const HWND open{static_cast<uint16_t>(SYS_SEND_FRAME_MESSAGE(context, sysm_find_sheet, sys_debugger_painter_id))};
    if (open) {
        // There is one debugger at a time: its painter refuses a second, and the one that is open comes
        // forward with its run as it was. The painters are not asked to get ready for a run.
        SendMessage(context.mdi_client, WM_MDIACTIVATE, open.value);
        SYS_OPEN_PAINTER(context, "PS_CREATE", context.frame, sys_debugger_painter_id, 0, nullptr);
        return true;
    }
    if (SYS_SEND_FRAME_MESSAGE(context, WM_COMMAND, sys_command_debug) != 0)
        return false;
    return static_cast<bool>(
        SYS_OPEN_PAINTER(context, "PS_CREATE", context.frame, sys_debugger_painter_id, 0, nullptr));
}

bool SYS_RUN_APPLICATION(SysPainterContext& context, SysRunMode mode)
{
    const auto frame = sys_frame_record(context);
    if (!frame || frame->running || !context.runtime)
        return false;
    if (!context.application || context.application->name.empty()) {
        complain(context, "There is no current application to run.");
        return false;
    }
    const WPARAM command = mode == SysRunMode::Debug ? sys_command_debug : sys_command_run;
    if (SYS_SEND_FRAME_MESSAGE(context, WM_COMMAND, command) != 0) {
        // A painter that keeps the run from starting may say why itself; the status line always does.
        sys_show_status(context, "An open painter kept the application from running.");
        return false;
    }
    const auto application = context.application;
    return run_current(context, *application, mode);
}

} // namespace kv
