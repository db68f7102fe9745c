// The frame of a run: the application object's start and end, and the message loop between them.
//
// A run lasts from the application's open event until its last window is gone. Restart ends one such
// pass and begins another on a new application object; the close event fires once, at the very end.
#pragma once

#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "typedefs/ids.h"

#include <string_view>

namespace kv {

struct FnEntry;
struct FnWindowContext;
struct RtContext;

// The whole run of a built executable or a library. Answers the exit status: 1 when there is no
// application or a runtime error ended the run. "/KVDEBUG" on the command line writes a trace file.
int FN_RUNEXECUTABLE(std::string_view path, std::string_view command_line, int show = SW_SHOWNORMAL, HICON icon = {});

// A run inside the development environment, between its FN_INIT and FN_UNINIT. False when the
// application does not link.
bool FN_RUNAPPLICATION(
    RtContext& run, std::string_view library, std::string_view name, HICON icon, bool compiled_together);

// Starts the application, again after each Restart, and stops it. Answers the last quit code.
int fn_run_passes(RtContext& run, ObClassId application_class);
void fn_start_application(RtContext& run, ObClassId application_class);
void fn_stop_application(RtContext& run);

// Until WM_QUIT, whose code it answers, or until the run has no window left.
int FN_RUNMESSAGELOOP(RtContext& run);
// Until that window is gone.
void fn_run_response_loop(const FnEntry& window);
// One turn of those loops: the idle check, a posted event, a shortcut or an ordinary message.
void fn_handle_message(RtContext& run, const MSG& message);
// The part of that which concerns messages without a window. True when it was one of the run's.
bool fn_handle_thread_message(RtContext& run, const MSG& message);

// Input postpones the idle event.
bool fn_is_input_message(unsigned message);
void fn_note_activity(FnWindowContext& context);

} // namespace kv
