// The development environment's frame: opening it, and what a program starts it with.
#pragma once

#include "frame/context.h"
#include "platform/user/messages.h"

#include <memory>
#include <string>
#include <string_view>

namespace kv {

struct SysStartOptions {
    // Makes this application current before the frame opens; empty keeps the profile's.
    std::string library;
    std::string application;
    // Opens no window unless there is a desktop to show it on: with none, nobody could ever close the
    // environment. The display is waited for only once the run contexts are made.
    bool desktop_only = false;
};

// Creates the frame window and its bars, and fills the context. None when it cannot be shown, or when the
// options want a desktop and there is none.
std::unique_ptr<SysPainterContext> sys_open_environment(const SysStartOptions& options);
// Until the frame is closed. Answers the exit status.
int sys_run_environment(SysPainterContext& context);
// The environment's keys: those of the active sheet, the frame's and the MDI keys. True when the
// message was one of them and has been handled.
bool sys_translate_message(SysPainterContext& context, MSG& message);
// Destroys the frame, if it is still there, and ends the environment's run context.
void sys_close_environment(SysPainterContext& context);
// Both, for the program: the exit status.
int sys_start_environment(const SysStartOptions& options);

// How an application named at the start is made current, asking for its search path if it has none.
// The application folder, which lies above the frame's own, hands it over when the library is loaded.
using SysApplicationInit = bool (*)(SysPainterContext& context, std::string_view name, std::string_view library);
void sys_register_application_init(SysApplicationInit init);

} // namespace kv
