// The run's message loops. Each watches the windows that it waits for, and so needs no WM_QUIT, which a
// message box shown after a Close would take for its own.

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

// Answers the code of the WM_QUIT that cut it short, if one did.
template <typename Condition>
std::optional<int> fn_run_message_loop(RtContext& run, Condition goes_on)
{
    FnWindowContext& context = fn_context(run);
    ++context.message_loop_depth;
    MSG message;
    while (goes_on() && GetMessage(message)) {
        fn_handle_message(run, std::exchange(message, {}));
        context.loop_is_ending = false;
    }
    --context.message_loop_depth;
    return message.message == WM_QUIT ? std::optional<int>(message.wParam) : std::nullopt;
}

} // namespace

int FN_RUNMESSAGELOOP(RtContext& run)
{
    return fn_run_message_loop(run, [&] { return fn_window_count(run) > 0; }).value_or(0);
}

void fn_run_response_loop(const FnEntry& window)
{
    // WM_QUIT means that nobody is there to answer it.
    if (fn_run_message_loop(window.run, [&] { return window.is_open(); }) && window.is_open())
        DestroyWindow(window.window());
    window.context().loop_is_ending = false;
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
