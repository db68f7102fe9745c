// Activations: decoding a routine when it first runs, linking its frame, and the guard against
// endless recursion.
#include "interp/engine.h"

#include "interp/debugger.h"
#include "interp/decoder.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/routines.h"

#include <algorithm>
#include <cstring>
#include <fmt/core.h>
#include <optional>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kv {
namespace {

constexpr rlim_t wanted_stack_size = 96 << 20;
constexpr std::uint64_t instructions_between_unloads = 10000;

struct StackExtent {
    std::uintptr_t lowest = 0;
    std::size_t size = 0;
};

// The thread library finds the main thread's stack in the process's memory map, which costs more than
// the rest of a small program's start. The kernel copies the program's file name first, to just below
// the top of the main thread's stack, and lets the stack grow down from that top by the limit; so when
// the file name's end lies where that places it, the stack is known without the map. In the usual layout
// nothing is mapped within the limit below the stack; without a limit, the map decides.
std::optional<StackExtent> main_thread_stack(const rlimit& limit)
{
    const auto* file_name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (!file_name || gettid() != getpid() || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(file_name) + std::strlen(file_name) + 1 + sizeof(void*);
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (top % page != 0 || limit.rlim_cur >= top || here >= top || here < top - limit.rlim_cur)
        return std::nullopt;
    return StackExtent{top - (limit.rlim_cur & ~(page - 1)), limit.rlim_cur};
}

StackExtent thread_stack()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return {};
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return {reinterpret_cast<std::uintptr_t>(lowest), size};
}

std::shared_ptr<RtCode> prepare_routine(const RtRoutineRef& script)
{
    auto code = std::make_shared<RtCode>();
    code->group = script.owner.group->index;
    for (const auto& local : script.routine->locals) {
        OtValue& initial = code->locals.emplace_back(local.value);
        ob_init_var_value(initial, code->group);
        code->has_reference_arguments |= initial.pass_mark() == pass_reference;
        code->locals_lie_inline &= rt_is_inline_scalar(initial);
    }
    return code;
}

bool is_observed(const RtContext& run)
{
    const ObTrace& trace = *run.ob_context.trace;
    return run.debugger || ob_trace_is_channel_on(trace, trace_lines) || ob_trace_is_channel_on(trace, trace_pcode);
}

[[gnu::noinline]] const RtSteps& decode_routine(const RtRoutineRef& script, bool observed)
{
    ObRoutine& routine = *script.routine;
    if (!routine.code || routine.code->group != script.owner.group->index)
        routine.code = prepare_routine(script);
    std::unique_ptr<RtSteps>& steps = observed ? routine.code->observed : routine.code->plain;
    if (!steps) {
        const RtCodeSource source{routine.pcode.code, &script.owner.group->constants, &routine.constants};
        steps = rt_decode_routine(source, routine.code->locals, observed);
    }
    return *steps;
}

} // namespace

std::optional<RtRoutineRef> rt_find_routine(ObClass owner, int routine_id)
{
    ObRoutine* routine = owner ? ob_get_routine_entry(*owner.desc, routine_id) : nullptr;
    if (!routine)
        return std::nullopt;
    return RtRoutineRef{owner, routine_id, routine};
}

const RtSteps& rt_decode_steps(const RtContext& run, const RtRoutineRef& script)
{
    return decode_routine(script, is_observed(run));
}

void rt_refuse_routine(RtContext& run)
{
    RT_FATAL_ERROR(run);
    rt_shut_down(run);
}

void rt_note_return_to(RtContext& run, const ObRoutineFrame& caller)
{
    run.debugger->returned_to_line = rt_current_line(caller);
}

void rt_bind_value(ObContext& context, RtCell& cell, const OtValue& declared, OtValue value)
{
    cell.value = declared;
    OT_SET_LVALUE(context, cell.value, std::move(value));
    cell.place = OtLvalueDesc::of_variable(cell.value);
}

void rt_release_idle_groups(RtContext& run)
{
    ObContext& context = run.ob_context;
    if (context.routine_frame)
        return;
    if (run.instr_count >= instructions_between_unloads) {
        ob_unload_function_groups(context);
        run.instr_count = 0;
    }
    for (const ObGroupIndex group : std::exchange(run.deferred_groups, {}))
        ob_release_unused_group(context, group);
}

int rt_current_line(const ObRoutineFrame& frame)
{
    if (!frame.step || !frame.script.routine)
        return 0;
    const std::vector<ObLineEntry>& lines = frame.script.routine->pcode.lines;
    const auto after = std::ranges::upper_bound(lines, frame.step->offset, {}, &ObLineEntry::offset);
    return after == lines.begin() ? 0 : std::prev(after)->line;
}

int rt_routine_depth(const ObContext& context)
{
    return context.routine_frame ? context.routine_frame->depth : 0;
}

bool ob_is_group_running(const ObContext& context, ObGroupIndex group)
{
    for (const ObRoutineFrame* frame = context.routine_frame; frame; frame = frame->caller) {
        if (frame->group().index == group)
            return true;
    }
    return false;
}

std::string rt_trace_script_line(std::string_view message, std::string_view name, ObClass owner)
{
    if (!owner)
        return fmt::format("{} {}", message, name);
    return fmt::format("{} {} for class {}, lib entry {}", message, name, owner.name(), owner.group->name);
}

void RtCallTrace::open(const char* begin, const char* end, std::string_view name, ObClass owner)
{
    if (!ob_trace_is_channel_on(trace_, trace_calls))
        return;
    ob_trace_printf(trace_, trace_calls, "%s\n", rt_trace_script_line(begin, name, owner).c_str());
    if (!end)
        return;
    closing_line_ = std::make_unique<std::string>(rt_trace_script_line(end, name, owner));
    indented_ = !ob_trace_is_channel_on(trace_, trace_runs);
    if (indented_)
        ob_trace_indent(trace_);
}

void RtCallTrace::close()
{
    if (indented_)
        ob_trace_outdent(trace_);
    ob_trace_printf(trace_, trace_calls, "%s\n", closing_line_->c_str());
}

std::uintptr_t rt_native_stack_floor()
{
    // The main thread's stack grows on demand up to the limit, so raising the limit enlarges it.
    thread_local const std::uintptr_t floor = [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur < wanted_stack_size) {
            limit.rlim_cur = std::min(wanted_stack_size, limit.rlim_max);
            setrlimit(RLIMIT_STACK, &limit);
        }
        const std::optional<StackExtent> main_stack = main_thread_stack(limit);
        const StackExtent stack = main_stack ? *main_stack : thread_stack();
        return stack.lowest + std::min(rt_stack_reserve, stack.size / 2);
    }();
    return floor;
}

} // namespace kv
