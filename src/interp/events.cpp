// Events: those that the system fires at an instance, and those that a script calls on an ancestor.
#include "objmgr/events.h"
#include "interp/engine.h"
#include "interp/handlers.h"
#include "objmgr/objects.h"
#include "objmgr/routines.h"

namespace kv {
namespace {

// Finds the script for an event and runs it as a routine on an instance. System events enter by
// token through RT_EVT_EXECUTE or by number through RT_EVT_HANDLER, which adds trace output and
// the release of idle groups around rt_exec_event. A script's call of an ancestor's event enters
// through rt_op_event_call and skips that wrapping. Both ways end in rt_run_routine, whose false
// result means that the script did not finish. The run's current_event and halt_flag are changed
// around a script and must be put back after it.
std::optional<RtRoutineRef> script_by_number(ObContext& context, ObClass of, int event)
{
    ObGroup* group = of.group;
    ObTypeWord type = of.type();
    const int id = of ? ob_find_class_event_script(context, group, type, event) : not_found;
    return id == not_found ? std::nullopt : rt_find_routine(ob_resolve_class(context, group, type), id);
}

std::optional<RtRoutineRef> script_by_name(ObContext& context, ObClass of, std::string_view name)
{
    ObGroup* group = of.group;
    ObTypeWord type = of.type();
    // The search gets local copies of group and type, and the owner is resolved from these copies
    // after it. An owner without a class is not searched at all.
    const int id = of ? OB_TYPE_EVENT_SCRIPT_SRCH(context, group, type, name) : not_found;
    return id == not_found ? std::nullopt : rt_find_routine(ob_resolve_class(context, group, type), id);
}

std::string_view event_name_of(const RtRoutineRef& script)
{
    return ob_get_event_name_ptr(*script.owner.desc, script.id);
}

bool rt_run_routine(RtContext& run, const RtRoutineRef& script, ObInstanceRef instance, const char* trace_end)
{
    const RtCallTrace trace(run.ob_context, "Executing event script", trace_end, event_name_of(script), script.owner);
    RtCell ignored;
    return RtActivation(run, script, RtFrameKind::Event, ignored).execute(instance, 0);
}

RtEventResult rt_exec_event(RtContext& run, ObInstanceRef instance, int event)
{
    ObContext& context = run.ob_context;
    ObTrace& trace = *context.trace;
    const ObTraceScope scope(trace, trace_runs, "rt_exec_event");
    const ObClass of = ob_resolve_class(context, ob_get_obinst_class(context, instance));
    if (of && ob_trace_is_channel_on(trace, trace_events)) {
        const std::string name = ob_get_event_name(context, of.group, of.type(), event);
        ob_trace_printf(trace, trace_events, "%s\n", rt_trace_script_line("Event", name, of).c_str());
    }
    const std::optional<RtRoutineRef> script = script_by_number(context, of, event);
    if (!script)
        return RtEventResult::NoScript;

    // After HALT CLOSE the halt is lifted for the application's close script alone.
    const bool close_run =
        run.halt_flag && run.halt_close && of.id() == run.app_class && event_name_of(*script) == "close";
    if (close_run)
        run.halt_flag = false;
    // Events nest, since a script can set off another event, so the outer number is kept here and
    // restored after the script, even when that script was stopped.
    const int outer_event = std::exchange(run.current_event, event);
    const bool finished = rt_run_routine(run, *script, instance, "End event script");
    run.current_event = outer_event;
    // The halt comes back as soon as the close script ends, so nothing after it runs as if the run
    // were still going.
    if (close_run)
        run.halt_flag = true;

    // With no routine left running this was the outermost event, and an empty line sets its calls
    // apart in the trace.
    if (!context.routine_frame)
        ob_trace_printf(trace, trace_calls, "\n");
    return finished ? RtEventResult::Ran : RtEventResult::Stopped;
}

} // namespace

RtEventResult RT_EVT_HANDLER(RtContext& run, ObInstanceRef instance, int event)
{
    ObTrace& trace = *run.ob_context.trace;
    const bool opened_trace = trace.output_on && ob_trace_open_output(trace);
    const RtEventResult result = rt_exec_event(run, instance, event);
    rt_release_idle_groups(run);
    // A nested handler whose own attempt to open the output did not succeed leaves it open for the
    // outer one.
    if (opened_trace)
        ob_trace_close_output(trace);
    return result;
}

// NoEvent means that the instance has no class or its class does not know the token; NoScript,
// from further down, means that the event exists without a script. An idle context reports Ran
// though nothing is run.
RtEventResult RT_EVT_EXECUTE(RtContext& run, ObInstanceRef instance, int token)
{
    ObContext& context = run.ob_context;
    if (context.mode == ObContextMode::Idle)
        return RtEventResult::Ran;
    const ObClassId class_id = ob_get_obinst_class(context, instance);
    const int event = class_id.is_none() ? not_found : OB_GET_EVENT_ID_FROM_TOKEN(context, class_id, token);
    return event == not_found ? RtEventResult::NoEvent : RT_EVT_HANDLER(run, instance, event);
}

const RtStep* rt_op_event_call(ObRoutineFrame& frame, const RtStep& step)
{
    ObContext& context = frame.context;
    const ObTraceScope scope(*context.trace, trace_runs, "rt_eventcall");
    const auto& site = step.site_as<RtNameSite>();
    const ObClass of = ob_resolve_class(context, &frame.group(), site.event.class_word);
    // The number stored in the code is passed over in favour of the name when the run checks late,
    // or when no number was stored.
    const bool by_name = frame.run.late_field_check || site.event.event == absent_word;
    const auto script =
        by_name ? script_by_name(context, of, site.name) : script_by_number(context, of, site.event.event);
    // The ancestor's script runs on the current object. When no script is found, the call does
    // nothing and the caller goes on.
    if (script && !rt_run_routine(frame.run, *script, context.this_ref, "End       event script"))
        return frame.stop();
    return frame.resume(step);
}

} // namespace kv
