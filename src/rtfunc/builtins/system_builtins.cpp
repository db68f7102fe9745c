// The built-ins that reach the system around a script: the user, the clock, the clipboard, other programs.

#include "dbi/session.h"
#include "interp/errors.h"
#include "interp/transactions.h"
#include "objmgr/basic_types.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "rtfunc/builtins/format_value.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/application.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// Connects scripts with the platform's user and kernel calls: sound, clipboard, timers, message
// boxes, cursors, help, other programs and the message queue. Enumerated arguments become platform
// constants through lookup tables and chosen. State that must last between calls lies in the run's
// window context, which holds the idle timer, the open message box flag, the last pointer and the
// restart flag. Yield and MessageBox let messages through while a script is still running, so
// other scripts may run inside them.
constexpr int most_beeps = 10;
constexpr unsigned milliseconds_a_second = 1000;
constexpr unsigned window_timer_id = 1;

// The answers stand in the order of the buttons, as their place is what the script gets. Places a
// row leaves out are 0.
struct BoxButtons {
    unsigned style;
    std::array<int, 3> answers;
};

// By sys::MessageButtons, sys::MessageIcon, the default button's place, sys::PointerShape and sys::WindowState.
constexpr BoxButtons box_buttons[] = {
    {MB_OK, {IDOK}},
    {MB_OKCANCEL, {IDOK, IDCANCEL}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNO, {IDYES, IDNO}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
};
constexpr unsigned box_icons[] = {MB_ICONINFORMATION, MB_ICONSTOP, MB_ICONEXCLAMATION, MB_ICONQUESTION, 0};
// The script counts buttons from 1, so index 0 is there only for a missing or unusable value and
// repeats the first button.
constexpr unsigned box_defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
constexpr int pointer_cursors[] = {
    IDC_ARROW, IDC_CROSS, IDC_IBEAM, IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT};
constexpr int show_commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};

// A value that is absent or out of range picks the first.
template <typename Choice, std::size_t count>
const Choice& chosen(const Choice (&choices)[count], const OtArgList& args, int index)
{
    // The value is read as unsigned, so one comparison checks the range.
    const std::size_t value = args.uint_value(index);
    return choices[value < count ? value : 0];
}

OtValue fn_beep(OtArgList& args)
{
    // A count of 0 or less makes no sound but still succeeds.
    for (int left = std::min<int>(args.int_value(0), most_beeps); left > 0; --left)
        MessageBeep();
    return success_if(true);
}

OtValue fn_clipboard(OtArgList& args)
{
    // The old text has to be fetched before the new one replaces it. A clipboard without text
    // answers an empty string.
    std::string before = GetClipboardData(CF_TEXT).value_or("");
    if (args.count() > 0)
        SetClipboardData(CF_TEXT, args.text(0));
    return OtValue::of_string(std::move(before));
}

// The driver's number for the transaction's connection. Without one the transaction's fields say
// so, and the answer is 0.
OtValue fn_db_handle(OtArgList& args)
{
    const RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(args.run(), args.object());
    if (!binding || !binding->session)
        return long_result(0);
    return long_result(DBI_DBHANDLE(*binding->session, args.count() > 0 ? args.uint_value(0) : 0));
}

OtValue fn_idle(OtArgList& args)
{
    FnIdleState& idle = fn_context(args.run()).idle;
    const int seconds = args.int_value(0);
    // Zero or less stops the watch. The stored timer id is cleared as it is handed to KillTimer,
    // so a second stop finds 0 and fails.
    if (seconds <= 0)
        return success_if(idle.timer != 0 && KillTimer({}, std::exchange(idle.timer, 0)));
    idle.last_input = GetTickCount();
    idle.seconds = seconds;
    // The timer ticks once a second whatever the limit is. A further call only sets a new limit
    // and restarts the count from now, and the timer already running is kept.
    if (idle.timer == 0)
        idle.timer = SetTimer({}, 0, milliseconds_a_second);
    return success_if(idle.timer != 0);
}

// Answers the place of the button that was pressed.
OtValue fn_message_box(OtArgList& args)
{
    enum Argument { title, text, icon, buttons, default_button };
    // A reference into the run's context, so that a script running while the box is up sees the
    // flag.
    bool& box_is_open = fn_context(args.run()).in_message_box;
    // With a box already open, or the mouse captured by a window, nothing is shown and the answer
    // is 1, as if the first button had been pressed.
    if (box_is_open || GetCapture())
        return int_result(1);
    const BoxButtons& row = chosen(box_buttons, args, buttons);
    const unsigned style =
        MB_TASKMODAL | row.style | chosen(box_icons, args, icon) | chosen(box_defaults, args, default_button);
    box_is_open = true;
    const int pressed = MessageBox({}, FN_FORMATDATA(args.value(text)).value_or(""), args.text(title), style);
    box_is_open = false;
    const auto place = std::ranges::find(row.answers, pressed);
    // A result of 0 means the box could not be shown. It needs its own test, since it would match
    // an unused place: in the row {IDOK} it would be found second and answer 2. With yes and no
    // buttons, IDNO is at index 1 and answers 2. Whatever is not found answers 1.
    return int_result(pressed == 0 || place == row.answers.end() ? 1 : place - row.answers.begin() + 1);
}

OtValue fn_restart(OtArgList& args)
{
    // Both flags are set before the windows close, so code that runs during the closing already
    // sees them. Nothing is started again here; only the flag asks for it.
    args.run().halt_flag = true;
    fn_context(args.run()).restart = true;
    fn_close_all_windows(args.run(), false);
    return success_if(true);
}

OtValue fn_run(OtArgList& args)
{
    // WinExec reports failure by a small number and not only by 0, so its answer is compared with
    // a threshold.
    return success_if(WinExec(args.text(0), chosen(show_commands, args, 1)) >= exec_started);
}

OtValue fn_set_pointer(OtArgList& args)
{
    SetCursor(LoadCursor({}, chosen(pointer_cursors, args, 0)));
    // The answer is the shape remembered in the context, which the new one replaces, and not the
    // cursor that SetCursor hands back.
    const auto previous =
        std::exchange(fn_context(args.run()).last_pointer, option_argument<sys::PointerShape>(args, 0));
    return OtValue::of_enum(sys::type_of<sys::PointerShape>, static_cast<std::int16_t>(previous));
}

OtValue fn_show_help(OtArgList& args)
{
    const auto command = option_argument<sys::HelpCommand>(args, 1);
    const auto show = [&](unsigned request, LPARAM data) {
        return WinHelp(GetActiveWindow(), args.text(0), request, data);
    };
    const bool has_key = args.count() > 2;
    // A topic needs a third argument, read as a number, and a keyword needs one that is a text.
    // The index is shown only when there is none, so any other command with a key fails.
    if (command == sys::HelpCommand::HelpTopic)
        return success_if(has_key && show(HELP_CONTEXT, args.long_value(2)));
    if (command == sys::HelpCommand::HelpKeyword)
        return success_if(
            has_key && is_text_argument(args, 2) && show(HELP_PARTIALKEY, to_lparam(args.text(2).c_str())));
    return success_if(!has_key && show(HELP_INDEX, 0));
}

OtValue fn_timer(OtArgList& args)
{
    // A window given as argument 1 wins; otherwise it is the one that owns the object the call was
    // made on.
    FnEntryRef window = args.count() > 1 ? argument_entry(args, 1) : fn_owning_window(target_entry(args));
    // Only the form without a window falls back to the run's current window. One that was named
    // but is not open makes the call fail.
    if (!window && args.count() == 1)
        window = fn_find_entry_by_hwnd(args.run(), fn_context(args.run()).current_window);
    if (!window)
        return success_if(false);
    // Seconds become whole milliseconds: 0.25 gives 250. Negative values clamp to 0, and 0.0004 is
    // cut to 0 as well, so both stop the timer below.
    const auto interval =
        std::clamp<std::int64_t>(ot_truncate(args.real_value(0) * float{milliseconds_a_second}), 0, INT32_MAX);
    if (interval == 0)
        return success_if(KillTimer(window->window(), window_timer_id));
    // The timer id is the same on every call, so a new interval replaces the window's running one.
    return success_if(SetTimer(window->window(), window_timer_id, static_cast<unsigned>(interval)) != 0);
}

OtValue fn_yield(OtArgList& args)
{
    MSG message;
    // Takes at most one message and does not wait, so a script can loop until the answer is false.
    if (!PeekMessage(message, {}, 0, 0, PM_REMOVE))
        return OtValue::of_boolean(false);
    // WM_NULL counts as a sign to stop only while the loop is ending; otherwise it is handled like
    // other messages.
    const bool is_wake_up = message.message == WM_NULL && fn_context(args.run()).loop_is_ending;
    if (message.message == WM_QUIT || is_wake_up) {
        RT_ERROR(args.run(), RtError::CloseDuringYield);
        // PeekMessage has already removed the message, so it is posted again for the outer loop,
        // which would otherwise never see it.
        PostAppMessage(message.message, message.wParam, message.lParam);
    } else if (!fn_handle_thread_message(args.run(), message)) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
    return OtValue::of_boolean(true);
}

// CPU answers the milliseconds gone by since start_tick, not the processor time used.
constexpr BuiltinEntry entries[] = {
    {Builtin::Beep, fn_beep},
    {Builtin::Clipboard, fn_clipboard},
    {Builtin::CommandParm, [](OtArgList& args) { return OtValue::of_string(fn_context(args.run()).command_line); }},
    {Builtin::CPU, [](OtArgList& args) { return long_result(GetTickCount() - fn_context(args.run()).start_tick); }},
    {Builtin::DBHandle, fn_db_handle},
    {Builtin::Idle, fn_idle},
    {Builtin::KeyDown, [](OtArgList& args) { return OtValue::of_boolean(is_key_down(args.int_value(0))); }},
    {Builtin::MessageBox, fn_message_box},
    {Builtin::Restart, fn_restart},
    {Builtin::Run, fn_run},
    {Builtin::SetPointer, fn_set_pointer},
    {Builtin::ShowHelp, fn_show_help},
    {Builtin::Timer, fn_timer},
    {Builtin::Yield, fn_yield},
};

} // namespace

BuiltinFamily system_builtins()
{
    return entries;
}

} // namespace kv
