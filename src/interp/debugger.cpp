// Observed code reports each instruction here, for the trace and for the debugger.
#include "interp/debugger.h"

#include "interp/external.h"
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/variables.h"

#include <algorithm>
#include <fmt/core.h>
#include <limits>

namespace kv {
namespace {

// The line is remembered on both trace channels, so the line trace prints once per run of
// instructions on a line, while the p-code trace prints every instruction and takes precedence
// when on.
void rt_trace_instruction(RtContext& run, const RtStep& step, RtOpcode opcode, int line)
{
    ObTrace& trace = *run.ob_context.trace;
    const bool new_line = std::exchange(run.last_traced_line, line) != line;
    if (ob_trace_is_channel_on(trace, trace_pcode)) {
        std::string text(RT_PCODE_NAME_INDEX(opcode));
        // Operand words are printed signed, so a word of 65535 shows as -1.
        for (int operand = 0; operand < RT_PCODE_ARGS_INDEX(opcode); ++operand)
            text += fmt::format(" {}", static_cast<std::int16_t>(step.words[operand]));
        ob_trace_printf(trace, trace_pcode, "Executing pcode #%d (%s) at line %d\n", step.offset, text.c_str(), line);
    } else if (new_line) {
        ob_trace_printf(trace, trace_lines, "Executing instruction at line %d\n", line);
    }
}

// An exact match wins over one on the lines without code that follow.
std::optional<RtBreakpoint> find_breakpoint(const ObRoutineFrame& frame, const RtBreakpoint& here)
{
    const std::vector<ObLineEntry>& lines = frame.script.routine->pcode.lines;
    const auto next = std::ranges::upper_bound(lines, frame.step->offset, {}, &ObLineEntry::offset);
    // After the last entry there is no bound, so a breakpoint on any later line of the routine
    // matches here.
    const int next_line = next == lines.end() ? std::numeric_limits<int>::max() : next->line;

    std::optional<RtBreakpoint> found;
    for (const RtBreakpoint& breakpoint : frame.run.debugger->breakpoints) {
        if (breakpoint == here)
            return breakpoint;
        // The search goes on after such a match, because an exact one may still follow in the
        // list; among several inexact ones the last set is returned.
        if (breakpoint.class_id == here.class_id && breakpoint.routine == here.routine && breakpoint.line > here.line
            && breakpoint.line < next_line)
            found = breakpoint;
    }
    return found;
}

bool is_outermost(const ObRoutineFrame& frame)
{
    RtContext& run = frame.run;
    // Without a window layer nothing is subtracted and the frame's depth decides alone.
    const int above_responses = frame.depth - (run.window_layer ? run.window_layer->FN_RTRESPCNT(run) : 0);
    return above_responses == 0 || above_responses == 1;
}

// The callback may detach the debugger, so a copy is called and nothing of it is kept.
RtDebugReply ask(RtContext& run, const RtBreakpoint& at)
{
    // Cleared before the call, since the debugger may be gone after it. Stepping therefore lasts
    // for one stop unless the reply asks for it again.
    run.debugger->step_flag = false;
    const RtDebugCallback callback = run.debugger->callback;
    return callback(at);
}

// False when the debugger stops the script.
bool rt_check_breakpoint(const ObRoutineFrame& frame, RtOpcode opcode, int line)
{
    RtContext& run = frame.run;
    // Read before ask() clears the flag.
    const bool stepping = run.debugger->step_flag;
    const bool new_line = run.debugger->last_line != line;
    const bool ends_stepping = opcode == SM_RETURN && is_outermost(frame);
    // The exchange uses the value up at the first instruction checked, so a caller resumed in the
    // middle of a line does not hit that line's breakpoint again, yet a later pass over the line
    // does.
    const bool resumed = std::exchange(run.debugger->returned_to_line, not_found) == line;
    const RtBreakpoint here{frame.script.owner.id(), frame.script.owner.desc->routines[frame.script.id].word, line};

    std::optional<RtBreakpoint> hit;
    // Stepping off the end is reported with an empty breakpoint, whether or not the line is new.
    if (stepping && ends_stepping)
        hit = RtBreakpoint{};
    else if (new_line)
        hit = stepping ? here : resumed ? std::nullopt : find_breakpoint(frame, here);

    const RtDebugReply reply = hit ? ask(run, *hit) : RtDebugReply::Continue;
    // The debugger is tested again because the callback may have detached it.
    if (run.debugger && reply == RtDebugReply::Step) {
        // No line is left to step to at the outermost return. If the stop was at a real
        // breakpoint, the callback is called once more with an empty one to tell it so; if that
        // was already the report, it is not repeated.
        if (!ends_stepping)
            run.debugger->step_flag = true;
        else if (!hit->class_id.is_none())
            ask(run, {});
    }
    if (run.debugger)
        run.debugger->last_line = line;
    return reply != RtDebugReply::Stop;
}

// Asking for a structure can thus create its instance; null passes through.
OtValue* with_instance(ObContext& context, OtValue* variable)
{
    if (variable && variable->is_structure())
        ot_init_value_data(context, *variable);
    return variable;
}

bool assign(ObContext& context, OtValue* target, OtValue source)
{
    return target && OT_SET_LVALUE(context, *target, std::move(source));
}

// Null for a missing variable or one that is not an array, which assign() turns into false.
OtValue* element_of(const OtValue* variable, std::int32_t subscript)
{
    return variable && variable->array() ? ob_get_array_item(*variable->array(), subscript) : nullptr;
}

} // namespace

const RtStep* rt_op_observe(ObRoutineFrame& frame, const RtStep& step)
{
    // The decoder puts this step before each instruction of observed code and stores the op-code
    // in the result field, with the instruction's operands in the words.
    const auto opcode = static_cast<RtOpcode>(step.result);
    const int line = rt_current_line(frame);
    rt_trace_instruction(frame.run, step, opcode, line);
    if (frame.run.debugger && line != 0 && !rt_check_breakpoint(frame, opcode, line))
        return frame.stop();
    return frame.resume(step);
}

// A routine can start before its caller runs again, as an event does in the loop of a response window that the
// caller opened: the line a routine returned to is then its caller's, not the new routine's, and must not hide a
// breakpoint on the new routine's first line.
void rt_forget_last_lines(RtContext& run)
{
    run.last_traced_line = not_found;
    if (run.debugger) {
        run.debugger->last_line = not_found;
        run.debugger->returned_to_line = not_found;
    }
}

void RT_START_DEBUG(RtContext& run, RtDebugCallback callback)
{
    // An earlier debugger is detached first, which puts back its saved mode before the current one
    // is saved below. Its breakpoints go with it.
    RT_STOP_DEBUG(run);
    run.debugger = std::make_unique<RtDebugger>();
    run.debugger->callback = std::move(callback);
    run.debugger->saved_ob_mode = OB_SET_MODE(run.ob_context, ObContextMode::Debug);
}

bool RT_STOP_DEBUG(RtContext& run)
{
    // Moved out first, so the run has no debugger while the mode is put back. The flag and the
    // libraries below are reset even if none was attached.
    const std::unique_ptr<RtDebugger> detached = std::move(run.debugger);
    if (detached)
        OB_SET_MODE(run.ob_context, detached->saved_ob_mode);
    run.halt_flag = false;
    run.loaded_libraries.reset();
    return detached != nullptr;
}

bool RT_BREAKPOINT(RtContext& run, bool set, const RtBreakpoint& breakpoint)
{
    if (!run.debugger)
        return false;
    std::vector<RtBreakpoint>& breakpoints = run.debugger->breakpoints;
    if (set) {
        // Duplicates are kept, and clearing removes one at a time, so a breakpoint set twice must
        // be cleared twice.
        breakpoints.push_back(breakpoint);
        return true;
    }
    const auto found = std::ranges::find(breakpoints, breakpoint);
    if (found == breakpoints.end())
        return false;
    breakpoints.erase(found);
    return true;
}

bool RT_IS_LINE_EXECUTABLE(RtContext& run, const RtBreakpoint& place)
{
    const ObClass owner = ob_resolve_class(run.ob_context, place.class_id);
    if (!owner)
        return false;
    return std::ranges::any_of(owner.desc->routines, [&](const auto& entry) {
        const ObRoutine* routine = entry.value.routine.get();
        return routine && entry.value.word == place.routine
            && std::ranges::count(routine->pcode.lines, place.line, &ObLineEntry::line) > 0;
    });
}

OtValue* OT_GET_LOCAL_VAR(ObContext& context, int number)
{
    // With no routine running there is no place, and the result is null.
    const auto place = context.routine_frame ? rt_local_place(*context.routine_frame, number) : std::nullopt;
    return place ? with_instance(context, ot_resolve_lvalue(context, *place)) : nullptr;
}

OtValue* OT_GET_SHARED_VAR(ObContext& context, ObGroupIndex group, int number)
{
    ObGroup* holder = OB_GROUP_DATA(context, group);
    return holder ? with_instance(context, OB_GET_VAR(context, holder, holder->variables, number)) : nullptr;
}

bool OT_SET_LOCAL_VAR(ObContext& context, int number, OtValue source)
{
    return assign(context, OT_GET_LOCAL_VAR(context, number), std::move(source));
}

bool OT_SET_SHARED_VAR(ObContext& context, ObGroupIndex group, int number, OtValue source)
{
    return assign(context, OT_GET_SHARED_VAR(context, group, number), std::move(source));
}

bool OT_SET_LOCAL_ARRAY_ITEM(ObContext& context, int number, std::int32_t subscript, OtValue source)
{
    return assign(context, element_of(OT_GET_LOCAL_VAR(context, number), subscript), std::move(source));
}

bool OT_SET_SHARED_ARRAY_ITEM(
    ObContext& context, ObGroupIndex group, int number, std::int32_t subscript, OtValue source)
{
    return assign(context, element_of(OT_GET_SHARED_VAR(context, group, number), subscript), std::move(source));
}

} // namespace kv
