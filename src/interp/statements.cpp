// Assignment, jumps, RETURN, HALT and DESTROY.
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/objects.h"

namespace kv {
namespace {

// Even a null source gives the target its datum.
template <typename T, typename Target>
const RtStep* assign_number(ObRoutineFrame& frame, const RtStep& step)
{
    // `Target` supplies the two ends of the assignment: find() locates the datum and stored()
    // finishes the step and picks the next one. The same body thus serves locals and places, with
    // T as the number type read from the source.
    OtValue* target = Target::find(frame, step);
    if (!target)
        return frame.fail(RtError::NullObject);
    const OtValue& source = frame.read(step.right);
    target->set_null(source.is_null());
    target->put(source.get<T>());
    return Target::stored(frame, step, *target);
}

// The general path for values that are not plain numbers. A failed assignment stops the routine
// instead of moving to the next step.
template <OtClassCheck check>
const RtStep* assign_value(ObRoutineFrame& frame, const RtStep& step)
{
    if (!ot_assign_and_notify(frame.context, frame.place_of(step.left), frame.take(step.right), check))
        return frame.stop();
    return frame.resume(step);
}

// Enumerated values share the handler of 16-bit integers. The last two handlers do not depend on
// `Target`, since they resolve the place themselves; of them, only SM_ASSIGN_ANCESTOR turns the
// class check on.
template <typename Target>
RtOpHandler assignment_handler(RtOpcode opcode)
{
    switch (opcode) {
    case SM_ASSIGN_INT:
    case SM_ASSIGN_ENUM:
        return assign_number<std::int16_t, Target>;
    case SM_ASSIGN_UINT:
        return assign_number<std::uint16_t, Target>;
    case SM_ASSIGN_LONG:
        return assign_number<std::int32_t, Target>;
    case SM_ASSIGN_ULONG:
        return assign_number<std::uint32_t, Target>;
    case SM_ASSIGN_FLOAT:
        return assign_number<float, Target>;
    case SM_ASSIGN_DOUBLE:
        return assign_number<double, Target>;
    case SM_ASSIGN_ANCESTOR:
        return assign_value<OtClassCheck::On>;
    default:
        return assign_value<OtClassCheck::Off>;
    }
}

} // namespace

RtOpHandler rt_assignment_handler(RtOpcode opcode, RtOperand::Kind target)
{
    return target == RtOperand::Kind::Place ? assignment_handler<RtPlaceTarget>(opcode)
                                            : assignment_handler<RtLocalTarget>(opcode);
}

const RtStep* rt_op_jump(ObRoutineFrame&, const RtStep& step)
{
    return step.jump;
}

const RtStep* rt_op_branch(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& condition = frame.read(step.left);
    // A null condition counts as false, and is tested first so that as_boolean() is never asked of
    // a null.
    return rt_jump_if(step, !condition.is_null() && condition.as_boolean());
}

// A constant is copied because the step keeps it for later runs of the same code, while a cell is
// moved from. The null answer means there is no next step, which ends the routine.
const RtStep* rt_op_return_value(ObRoutineFrame& frame, const RtStep& step)
{
    // The frame is about to end, so even a local gives up its contents.
    if (step.left.constant)
        frame.result.value = *step.left.constant;
    else
        frame.result.value = std::move(frame.cells[step.left.cell].value);
    return nullptr;
}

const RtStep* rt_op_return_missing(ObRoutineFrame& frame, const RtStep& step)
{
    // When raise() answers true, the routine ends normally with an empty value; otherwise it ends
    // with the result as it stands.
    return frame.raise(step, RtError::NoReturnValue) ? rt_op_end(frame, step) : nullptr;
}

const RtStep* rt_op_return_place(ObRoutineFrame& frame, const RtStep& step)
{
    frame.result.place = frame.place_of(step.left);
    return nullptr;
}

const RtStep* rt_op_end(ObRoutineFrame& frame, const RtStep&)
{
    // Clears the value, so a routine that ends here gives its caller none.
    frame.result.value = OtValue();
    return nullptr;
}

const RtStep* rt_op_halt(ObRoutineFrame& frame, const RtStep& step)
{
    RtContext& run = frame.run;
    // A first word of 0 asks for Close, any other for AtOnce.
    const RtHaltMode mode = step.words[0] == 0 ? RtHaltMode::Close : RtHaltMode::AtOnce;
    // The window layer is told before the flags are set, so they do not yet hold back anything it
    // does during this call. A run without a window layer just sets the flags.
    if (run.window_layer)
        run.window_layer->FN_RTTERMINATE(run, mode);
    run.halt_flag = true;
    // Set in both modes, so an immediate halt also clears a close request left from before.
    run.halt_close = mode == RtHaltMode::Close;
    return frame.stop();
}

const RtStep* rt_op_destroy(ObRoutineFrame& frame, const RtStep& step)
{
    // A structure belongs to its variable and goes with it.
    const OtValue& object = frame.read(step.left);
    // A value that is not an object is passed over without an error. The routine stops only when
    // destroying the instance answers false.
    if (object.is_object() && !OB_DESTROY_OBINST(frame.context, object.instance_ref()))
        return frame.stop();
    return frame.resume(step);
}

} // namespace kv
