// The life of a run.
#include "interp/runtime.h"

#include "interp/debugger.h"
#include "interp/engine.h"
#include "interp/external.h"
#include "interp/transactions.h"
#include "objmgr/compiler_services.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"

#include <algorithm>

namespace kv {
namespace {

// Creates, starts, stops and destroys runs, and passes trace settings on to the context's trace.
// RT_CREATE_RUN_CONTEXT gives a run a context of its own, into which the function below puts
// compiled copies of the groups with unsaved changes. RtContext links itself to its context on
// construction and unlinks on destruction. RT_START_RUN and RT_STOP_RUN then bracket the execution
// and reset the state that must not pass from one run to the next.
bool rt_recompile_changed_groups(ObContext& development, ObContext& fresh)
{
    // All the types first, so that a changed group may use what another has only just declared.
    std::vector<ObGroupIndex> copies;
    for (std::size_t index = 0; index < development.group_table.size(); ++index) {
        const ObGroupItem& item = development.group_table[index];
        if (!item.group || !item.library || !item.group->unsaved_changes
            || item.group.get() == development.typedef_group)
            continue;
        // The source has to be loaded before the test for emptiness and the copying below can look
        // at it.
        if (!OB_LOAD_GROUP_SOURCE(development, static_cast<ObGroupIndex>(index)))
            return false;
        // A new object that nothing has been written into yet has nothing to compile, and no name
        // that the application could reach it by.
        if (!ob_group_has_source(*item.group))
            continue;
        // A copy that cannot be made would leave the run a group without code.
        ObGroup* copy = ob_new_group(fresh, item.library->name, item.entry_name);
        if (!copy || !ob_copy_group_types(fresh, *copy, *item.group))
            return false;
        copies.push_back(copy->index);
    }
    // Compiling stops at the first failure. A missing compiler fails as well, but only if
    // something was copied; with no copies the answer is true.
    return std::ranges::all_of(
        copies, [&](ObGroupIndex group) { return fresh.compiler && fresh.compiler->compile_group(fresh, group); });
}

} // namespace

RtContext::RtContext(ObContext& context)
    : ob_context(context)
    , stack_floor(rt_native_stack_floor())
    , cells(std::make_unique<RtCellStack>())
{
    OB_SET_RUNTIME_THIS(context, this);
}

RtContext::~RtContext()
{
    // Another run may have taken over the context since, and its link must stay. A context owned
    // through own_context is still alive here, as members are destroyed after this body.
    if (ob_context.run_context == this)
        OB_SET_RUNTIME_THIS(ob_context, nullptr);
}

std::unique_ptr<RtContext> RT_INIT(ObContext& context)
{
    return std::make_unique<RtContext>(context);
}

std::unique_ptr<RtContext> RT_CREATE_RUN_CONTEXT(RtContext& development)
{
    std::unique_ptr<ObContext> context = ob_create_context(development.ob_context);
    std::unique_ptr<RtContext> run = RT_INIT(*context);
    // Only the pointer moves, not the context, so the reference the run already holds remains
    // valid.
    run->own_context = std::move(context);
    run->builtins = development.builtins;
    run->window_layer = development.window_layer;
    run->window_context = development.window_context;
    if (!rt_recompile_changed_groups(development.ob_context, run->ob_context))
        return nullptr;
    return run;
}

void RT_START_RUN(RtContext& run)
{
    OB_SET_RUNTIME(run.ob_context, true);
    run.halt_flag = false;
    run.halt_close = false;
    run.failed = false;
}

void RT_STOP_RUN(RtContext& run)
{
    // Database work is ended while the context still counts as running.
    rtdb_end_run(run);
    OB_SET_RUNTIME(run.ob_context, false);
    run.instr_count = 0;
    // The `failed` flag is left as it is, so it can still be read after the stop; the next start
    // clears it.
    run.halt_flag = false;
    run.deferred_groups.clear();
    run.loaded_libraries.reset();
}

void OB_MGR_RESTART(ObContext& context)
{
    if (context.run_context)
        context.run_context->halt_flag = false;
}

void rt_halt(RtContext& run)
{
    run.halt_flag = true;
    run.halt_close = false;
}

void RT_SET_CLASS_HANDLE(RtContext& run, ObClassId app_class, ObInstanceRef app_instance)
{
    run.app_class = app_class;
    run.app_instance = app_instance;
}

void RT_DBG_OUTFILE(RtContext& run, std::string_view file)
{
    ob_trace_set_outfile(*run.ob_context.trace, file);
}

void RT_DBG_SET(RtContext& run, int channel)
{
    ob_trace_add_channel(*run.ob_context.trace, channel);
}

void RT_DBG_DEL(RtContext& run, int channel)
{
    ob_trace_del_channel(*run.ob_context.trace, channel);
}

void RT_DBG_ON(RtContext& run)
{
    ob_trace_on(*run.ob_context.trace);
}

void RT_DBG_OFF(RtContext& run)
{
    ob_trace_off(*run.ob_context.trace);
}

} // namespace kv
