/*
 * Answers questions about a run from its window context and registry, and passes broadcasts,
 * suspension and termination on to them. Functions that take a run see its own windows alone,
 * while those that take just a handle find an entry of whichever run owns it. The two debugger
 * lists share one helper and differ in the name they look up.
 */
#include "rtfunc/windows/run_control.h"

#include "objmgr/context.h"
#include "objmgr/global_search.h"
#include "objmgr/variables.h"
#include "rtfunc/windows/window_context.h"

namespace kv {
namespace {

// A window counts when a global of the answered name holds a live object; an empty name, as for a
// window without a menu, is passed over. The global need not hold this very window, so two open
// windows of one class give two records with the same value.
std::vector<FnDebugObjectRecord> globals_of_windows(
    RtContext& run, std::string_view kind, std::string (*name_of)(const ObjectFields&))
{
    std::vector<FnDebugObjectRecord> records;
    for (const FnEntryRef& window : fn_entries_of_class(run, class_window)) {
        std::string name = name_of(window->fields());
        const OtValue* variable = name.empty() ? nullptr : OB_GET_GLOBAL_VAR_DATA(run.ob_context, name);
        if (variable && variable->is_object() && ob_is_valid_instance(run.ob_context, variable->instance_ref()))
            records.push_back({std::move(name), kind, *variable});
    }
    return records;
}

} // namespace

bool FN_RTACTIVE(RtContext& run)
{
    return fn_context(run).active;
}

HWND FN_RTACTIVEWND(RtContext& run)
{
    // The stored handle can be the hosting frame's before the first window exists, so the count
    // decides.
    return fn_window_count(run) > 0 ? fn_context(run).active_window : HWND{};
}

bool FN_RTHANDLE(RtContext& run, HWND window)
{
    return fn_find_entry_by_hwnd(run, window) != nullptr;
}

int FN_RTRESPCNT(RtContext& run)
{
    return fn_context(run).response_window_count;
}

void FN_RTBROADCAST(RtContext& run, ObTypeWord system_class, unsigned message, WPARAM wParam, LPARAM lParam)
{
    fn_broadcast_class_message(run, system_class, message, wParam, lParam);
}

void FN_RTSUSPEND(RtContext& run, bool suspended)
{
    // Posted events are not held back meanwhile: one whose message arrives now is taken from the
    // table and dropped.
    fn_context(run).events_suppressed = suspended;
}

bool FN_RTSUSPENDED(RtContext& run)
{
    return fn_context(run).events_suppressed;
}

void FN_RTTERMINATE(RtContext& run, RtHaltMode mode)
{
    // In any mode but AtOnce the windows are destroyed with their events still firing, and the run
    // stays active.
    fn_close_all_windows(run, mode == RtHaltMode::AtOnce);
}

HACCEL FN_RTWNDACCEL(HWND window)
{
    const FnEntryRef entry = fn_get_ctldata(window);
    return entry ? entry->info.accelerators : HACCEL{};
}

FnEntryRef FN_RTWNDPROP(HWND window)
{
    return fn_get_ctldata(window);
}

std::vector<FnDebugObjectRecord> FN_RTWNDINFO(RtContext& run)
{
    return globals_of_windows(run, "window", [](const ObjectFields& window) { return window.class_name(); });
}

std::vector<FnDebugObjectRecord> FN_RTMENUINFO(RtContext& run)
{
    return globals_of_windows(
        run, "menu", [](const ObjectFields& window) { return window.text(sys::window::MenuName); });
}

std::optional<std::string> FN_FIELDGETAPPSTRING(ObContext& context, int field)
{
    // Each link may be absent when no run is under way, and the application object may be gone
    // before its context is.
    const FnWindowContext* windows = context.run_context ? context.run_context->window_context : nullptr;
    if (!windows || !windows->active || !ob_is_valid_instance(context, windows->application))
        return std::nullopt;
    return OB_GET_PTR_FIELD(context, windows->application, field);
}

bool FNX_ISVIGOROBJECT(HWND window)
{
    return fn_get_ctldata(window) != nullptr;
}

std::string FNX_OBJECTCLASSNAME(HWND window)
{
    const FnEntryRef entry = fn_get_ctldata(window);
    return entry ? entry->fields().class_name() : "";
}

} // namespace kv
