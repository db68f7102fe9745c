// Registers the interpreter with the object manager below it.
#include "objmgr/interpreter_services.h"

#include "interp/debugger.h"
#include "interp/errors.h"
#include "interp/frame.h"
#include "interp/lvalue.h"
#include "interp/runtime.h"

namespace kv {
namespace {

// Lets the object manager call up into the interpreter, by passing each request on to an
// interpreter function or to the state of the given run or context. The class holds no data, and
// its single instance registers itself on construction.
class InterpreterServices final : public ObInterpreterServices {
public:
    InterpreterServices() { ob_register_interpreter(*this); }

    bool raise_error(RtContext& run, RtError error, std::initializer_list<std::string_view> arguments) override
    {
        return RT_FORMATTED_ERROR(run, error, arguments);
    }
    bool fire_event(RtContext& run, ObInstanceRef instance, int event) override
    {
        // Any result other than Stopped lets the caller carry on.
        return RT_EVT_HANDLER(run, instance, event) != RtEventResult::Stopped;
    }
    std::vector<ObGroupIndex>& deferred_groups(RtContext& run) override { return run.deferred_groups; }
    bool assign(ObContext& context, OtValue& target, OtValue source) override
    {
        // The class check stays off here, so a source of another class is not refused.
        return OT_SET_LVALUE(context, target, std::move(source));
    }
    ObRunningRoutine running_routine(ObContext& context) override
    {
        const ObRoutineFrame* frame = context.routine_frame;
        return frame ? ObRunningRoutine{&frame->group(), frame->script.routine} : ObRunningRoutine{};
    }
    const OtValue* local_variable(ObContext& context, int number) override { return OT_GET_LOCAL_VAR(context, number); }
    const OtValue* shared_variable(ObContext& context, ObGroupIndex group, int number) override
    {
        return OT_GET_SHARED_VAR(context, group, number);
    }
};

// Built during static initialization, whose order relative to other source files is not fixed.
InterpreterServices services;

} // namespace
} // namespace kv
