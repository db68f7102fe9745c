// Runtime errors: their numbers and texts, and raising them.
#pragma once

#include "objmgr/run_errors.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kv {

struct RtContext;

// The message, each "%s" in it replaced by the next argument.
std::string rt_error_text(RtError error, std::initializer_list<std::string_view> arguments = {});

// Hands the error to the application's system-error event, or shows it and ends the run. True when
// the script may go on.
bool RT_ERROR(RtContext& run, RtError error);
bool RT_FORMATTED_ERROR(RtContext& run, RtError error, std::initializer_list<std::string_view> arguments);

// Shows the "unable to continue" box for the current line.
void RT_FATAL_ERROR(RtContext& run);

} // namespace kv
