// The run's message loops. A window whose end a loop waits for posts WM_QUIT with its handle.

#include "platform/kernel/clock.h"
#include "platform/user/accelerator.h"
#include "platform/user/mdi.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/events.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int milliseconds_a_second = 1000;

constexpr unsigned input_messages[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN,
    WM_MBUTTONDOWN, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};

// The event repeats every idle period while no input comes.
void fn_check_idle(RtContext& run, const MSG& timer)
{
    FnWindowContext& context = fn_context(run);
    if (static_cast<std::int32_t>(timer.time - context.idle.last_input) / milliseconds_a_second < context.idle.seconds)
        return;
    context.idle.last_input = timer.time;
    fn_trigger_object_event(run, context.application, sys::application::idle_event);
}

// Answers the WM_QUIT that ended it, or an empty message.
MSG fn_run_message_loop(RtContext& run)
{
    FnWindowContext& context = fn_context(run);
    ++context.message_loop_depth;
    MSG message;
    while (fn_window_count(run) > 0 && GetMessage(message))
        fn_handle_message(run, std::exchange(message, {}));
    --context.message_loop_depth;
    return message;
}

} // namespace

int FN_RUNMESSAGELOOP(RtContext& run)
{
    MSG quit;
    // A script that closes the last window and opens another has not ended the application.
    do
        quit = fn_run_message_loop(run);
    while (quit.lParam != 0 && fn_window_count(run) > 0);
    return quit.wParam;
}

void fn_run_response_loop(const FnEntry& window)
{
    std::vector<LPARAM> quits_for_outer_loops;
    while (window.is_open()) {
        const MSG quit = fn_run_message_loop(window.run);
        if (quit.message != WM_QUIT || quit.lParam == window.window().value)
            continue;
        if (quit.lParam != 0)
            quits_for_outer_loops.push_back(quit.lParam);
        else if (window.is_open())
            DestroyWindow(window.window()); // nobody is there to answer it
    }
    MSG own_quit;
    while (PeekMessage(own_quit, {}, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        if (own_quit.lParam != window.window().value)
            quits_for_outer_loops.push_back(own_quit.lParam);
    }
    for (const LPARAM ended : quits_for_outer_loops)
        PostAppMessage(WM_QUIT, 0, ended);
}

bool fn_handle_thread_message(RtContext& run, const MSG& message)
{
    if (message.hwnd)
        return false;
    if (message.message == FNM_POSTED_EVENT) {
        fn_run_posted_event(run, message.lParam);
        return true;
    }
    if (message.message != WM_TIMER || message.wParam != fn_context(run).idle.timer)
        return false;
    fn_check_idle(run, message);
    return true;
}

void fn_handle_message(RtContext& run, const MSG& message)
{
    const FnWindowContext& context = fn_context(run);
    if (fn_handle_thread_message(run, message))
        return;
    if (context.active_accelerators
        && TranslateAccelerator(context.active_window, context.active_accelerators, message))
        return;
    if (context.mdi_client && TranslateMDISysAccel(context.mdi_client, message))
        return;
    TranslateMessage(message);
    DispatchMessage(message);
}

bool fn_is_input_message(unsigned message)
{
    return std::ranges::count(input_messages, message) != 0;
}

void fn_note_activity(FnWindowContext& context)
{
    if (context.idle.timer != 0)
        context.idle.last_input = GetTickCount();
}

} // namespace kv
