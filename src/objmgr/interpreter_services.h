// What the object manager needs of the interpreter, which lies above it: the errors and events of a
// run, assignment with a script's conversions, and the variables of the routine that is running.
//
// The interpreter registers itself when the library is loaded, before any context exists; asking
// before that is a fault of the build, and ends the program with a message.
#pragma once

#include "objmgr/run_errors.h"
#include "objmgr/value.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace kv {

struct ObContext;
struct ObGroup;
struct ObRoutine;
struct RtContext;

// A routine that is running, and the group whose types its locals name.
struct ObRunningRoutine {
    ObGroup* group = nullptr;
    const ObRoutine* routine = nullptr;
};

class ObInterpreterServices {
public:
    // Hands the error to the application's system-error event, or shows it and ends the run. True when
    // the script may go on.
    virtual bool raise_error(RtContext& run, RtError error, std::initializer_list<std::string_view> arguments) = 0;
    // Runs the instance's script for an event. False when the script stopped what the event announces.
    virtual bool fire_event(RtContext& run, ObInstanceRef instance, int event) = 0;
    // The groups that lost their last instance, to be released after the outermost event.
    virtual std::vector<ObGroupIndex>& deferred_groups(RtContext& run) = 0;

    // Assigns with a script's conversions; the target keeps its type, decimal places, blob length and
    // array shape.
    virtual bool assign(ObContext& context, OtValue& target, OtValue source) = 0;

    // None when nothing is running.
    virtual ObRunningRoutine running_routine(ObContext& context) = 0;
    // A variable as the running routine sees it; null when there is none.
    virtual const OtValue* local_variable(ObContext& context, int number) = 0;
    virtual const OtValue* shared_variable(ObContext& context, ObGroupIndex group, int number) = 0;

protected:
    ~ObInterpreterServices() = default;
};

void ob_register_interpreter(ObInterpreterServices& interpreter);
ObInterpreterServices& ob_interpreter();

} // namespace kv
