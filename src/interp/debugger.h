// What a debugger needs of the interpreter: breakpoints, single steps, and the variables of the
// routine that has been stopped.
#pragma once

#include "objmgr/context.h"

#include <functional>

namespace kv {

struct RtBreakpoint {
    ObClassId class_id;        // none: the script being stepped through is returning
    std::uint16_t routine = 0; // the routine number; bit 15 marks an event
    int line = 0;

    friend bool operator==(const RtBreakpoint&, const RtBreakpoint&) = default;
};

enum class RtDebugReply : std::uint8_t { Continue = 1, Stop, Step };

// Called before the first instruction of the line. It may pump messages and may call RT_STOP_DEBUG.
using RtDebugCallback = std::function<RtDebugReply(const RtBreakpoint&)>;

struct RtDebugger {
    RtDebugCallback callback;
    std::vector<RtBreakpoint> breakpoints;
    ObContextMode saved_ob_mode = ObContextMode::Idle;
    bool step_flag = false;
    int last_line = not_found;
    int returned_to_line = not_found; // where a routine that returned leaves its caller
};

// Routines that start afterwards stop at breakpoints.
void RT_START_DEBUG(RtContext& run, RtDebugCallback callback);
// False when no debugger was attached.
bool RT_STOP_DEBUG(RtContext& run);

// Sets or clears one. A breakpoint on a line without code fires at the nearest line before it that
// has some. False when no debugger is attached, or there is none to clear.
bool RT_BREAKPOINT(RtContext& run, bool set, const RtBreakpoint& breakpoint);
bool RT_IS_LINE_EXECUTABLE(RtContext& run, const RtBreakpoint& place);

// The variable itself, wherever it really is; null when there is none. Locals are those of the newest
// routine. A structure has its instance, so its fields can be listed.
OtValue* OT_GET_LOCAL_VAR(ObContext& context, int number);
OtValue* OT_GET_SHARED_VAR(ObContext& context, ObGroupIndex group, int number);

// These assign with a script's conversions; false when there is no such variable or element.
bool OT_SET_LOCAL_VAR(ObContext& context, int number, OtValue source);
bool OT_SET_SHARED_VAR(ObContext& context, ObGroupIndex group, int number, OtValue source);
bool OT_SET_LOCAL_ARRAY_ITEM(ObContext& context, int number, std::int32_t subscript, OtValue source);
bool OT_SET_SHARED_ARRAY_ITEM(
    ObContext& context, ObGroupIndex group, int number, std::int32_t subscript, OtValue source);

// At the start of a routine: its first line counts as new, whatever line was seen or returned to last.
void rt_forget_last_lines(RtContext& run);

} // namespace kv
