// A run of scripts: its context, its start and end, and the events fired into it.
#pragma once

#include "interp/host.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kv {

class OtLoadedLibraries;
class RtCellStack;
struct FnWindowContext;
struct ObContext;
struct ObFuncCallInfo;
struct RtDebugger;
struct RtTransBinding;

enum class RtMode : std::uint8_t { Environment, Executable };

struct RtContext {
    explicit RtContext(ObContext& context);
    ~RtContext();

    std::unique_ptr<ObContext> own_context; // of a run that RT_CREATE_RUN_CONTEXT made
    ObContext& ob_context;

    RtBuiltins* builtins = nullptr;
    RtWindowLayer* window_layer = nullptr;
    FnWindowContext* window_context = nullptr; // the window layer's own

    ObClassId app_class;
    ObInstanceRef app_instance;
    RtMode mode = RtMode::Environment; // Executable in a deployed executable, as the VBX host asks
    // Checks fields, events and functions by name against objects changed since a script was compiled.
    bool late_field_check = true;

    bool halt_flag = false;  // no further instruction runs
    bool halt_close = false; // except the application's close script
    bool failed = false;     // a runtime error ended the run
    bool errors_suppressed = false;
    bool native_call = false; // native code called the script, so an error does not end the run
    bool in_error_event = false;
    int current_event = not_found;
    std::uint64_t instr_count = 0;             // since function groups were last unloaded
    std::vector<ObGroupIndex> deferred_groups; // lost their last instance; released after the outermost event
    int last_traced_line = not_found;
    std::uintptr_t stack_floor; // no routine starts on the native stack below this address

    std::unique_ptr<RtCellStack> cells;
    std::unique_ptr<RtDebugger> debugger; // set while one is attached
    std::unique_ptr<OtLoadedLibraries> loaded_libraries;
    std::vector<std::unique_ptr<RtTransBinding>> trans_bindings;
};

// Becomes the object manager's run_context. Dropping it is RT_TERMINATE; do so before the ObContext goes.
std::unique_ptr<RtContext> RT_INIT(ObContext& context);

// A run with an object manager of its own that shares the development context's libraries, and in
// which the groups with unsaved changes have been compiled. Null when one of them does not compile.
// Dropping it is RT_DELETE_RUN_CONTEXT.
std::unique_ptr<RtContext> RT_CREATE_RUN_CONTEXT(RtContext& development);

void RT_START_RUN(RtContext& run);
// Commits and ends the run's transactions and unloads its external libraries.
void RT_STOP_RUN(RtContext& run);

void RT_SET_CLASS_HANDLE(RtContext& run, ObClassId app_class, ObInstanceRef app_instance);

enum class RtEventResult : std::uint8_t { Ran, NoScript, Stopped, NoEvent };

// Runs the instance's script for an event, given by its number in the class or by its system event id.
RtEventResult RT_EVT_HANDLER(RtContext& run, ObInstanceRef instance, int event);
RtEventResult RT_EVT_EXECUTE(RtContext& run, ObInstanceRef instance, int token);

// Calls a function that OB_FUNC_SEARCH found. Nothing when the call failed; void when it gave no value.
std::optional<OtValue> OT_FUNC_CALL(ObContext& context, const ObFuncCallInfo& function, std::vector<OtValue> arguments);

// The trace switches of a run.
void RT_DBG_OUTFILE(RtContext& run, std::string_view file);
void RT_DBG_SET(RtContext& run, int channel);
void RT_DBG_DEL(RtContext& run, int channel);
void RT_DBG_ON(RtContext& run);
void RT_DBG_OFF(RtContext& run);

// Calls a function by name and answers its result as a double; 0, after a box, when there is none.
double RT_DEBUG_EXPORT(RtContext& run, std::string_view name, std::vector<OtValue> arguments);

// Lets a halted run execute scripts again.
void OB_MGR_RESTART(ObContext& context);
// Ends the run where it is, as Halt Close does but without the close script: no further instruction runs.
void rt_halt(RtContext& run);

// The number of routines running.
int rt_routine_depth(const ObContext& context);

} // namespace kv
