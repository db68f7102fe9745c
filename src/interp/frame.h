// The frame of a running routine or expression block, and what its handlers do with it.
#pragma once

#include "interp/code.h"
#include "interp/errors.h"
#include "interp/runtime.h"
#include "objmgr/numbers.h"
#include "objmgr/types.h"

namespace kv {

// A script of a class. An expression block has an owner and no routine.
struct RtRoutineRef {
    ObClass owner;
    int id = not_found;
    ObRoutine* routine = nullptr;
};

enum class RtFrameKind : std::uint8_t { GlobalFunction, ObjectFunction, Event, Expression };

struct ObRoutineFrame {
    RtContext& run;
    ObContext& context;
    RtCell* cells;  // the locals, then the stack entries
    RtCell& result; // the caller's
    RtRoutineRef script;
    RtFrameKind kind;
    ObRoutineFrame* caller = nullptr;
    int depth = 1;
    const RtStep* step = nullptr; // the one that is running
    bool stopped = false;

    ObGroup& group() const { return *script.owner.group; }

    // For an operand that is no place.
    const OtValue& read(const RtOperand& operand) const
    {
        return operand.constant ? *operand.constant : cells[operand.cell].value;
    }

    OtValue take(const RtOperand& operand) const
    {
        if (operand.kind == RtOperand::Kind::Temporary)
            return std::move(cells[operand.cell].value);
        return read(operand);
    }

    // For an operand that is no constant.
    OtLvalueDesc place_of(const RtOperand& operand) const
    {
        RtCell& cell = cells[operand.cell];
        return operand.kind == RtOperand::Kind::Place ? cell.place : OtLvalueDesc::of_variable(cell.value);
    }

    // For an operand that is no constant. Null when it lay in an object that has been destroyed.
    OtValue* find(const RtOperand& operand) const
    {
        RtCell& cell = cells[operand.cell];
        return operand.kind == RtOperand::Kind::Place ? ot_resolve_lvalue(context, cell.place) : &cell.value;
    }

    bool is_grown(const RtOperand& operand) const { return operand.may_be_grown && cells[operand.cell].place.grown; }

    OtValue& result_of(const RtStep& running) const { return cells[running.result].value; }

    // The ways a handler ends other than by plainly going on.

    const RtStep* stop()
    {
        stopped = true;
        return nullptr;
    }

    // After anything that may have run a script, which may have halted the run.
    const RtStep* resume(const RtStep& running) { return run.halt_flag ? stop() : running.next(); }

    // Goes on if the application handles the error.
    const RtStep* raise(const RtStep& running, RtError error)
    {
        return RT_ERROR(run, error) ? resume(running) : stop();
    }

    // Stops even if the application handles the error.
    const RtStep* fail(RtError error)
    {
        RT_ERROR(run, error);
        return stop();
    }
};

// Numbers and booleans lie wholly inline, so copying one needs neither the temporary nor the release of a
// general copy.
inline bool rt_is_inline_scalar(const OtValue& value)
{
    switch (value.type) {
    case type_int:
    case type_uint:
    case type_long:
    case type_ulong:
    case type_real:
    case type_double:
    case type_boolean:
        return !value.is_array();
    default:
        return false;
    }
}

// Both at once, with one test of the kinds.
inline bool rt_are_inline_scalars(const OtValue& first, const OtValue& second)
{
    constexpr unsigned scalars = 1u << type_int | 1u << type_uint | 1u << type_long | 1u << type_ulong | 1u << type_real
        | 1u << type_double | 1u << type_boolean;
    const unsigned first_type = first.type;
    const unsigned second_type = second.type;
    if ((first_type | second_type) >= 32 || ((first.flags | second.flags) & value_array))
        return false;
    return (scalars >> first_type) & (scalars >> second_type) & 1u;
}

// Copies one inline scalar over another. Nothing is released, and a handler that copies no other kind makes
// no call. A scalar's contents are its first eight bytes, which are read as one word: a number is often
// read just after it was stored, and a wider read than the store is not forwarded from it but waits until
// the store has reached the cache.
inline void rt_copy_scalar(OtValue& to, const OtValue& from)
{
    const auto contents = from.get<std::uint64_t>();
    to.flags = from.flags;
    to.type = from.type;
    to.group = from.group;
    to.put(contents);
}

// Copies any value over another when neither holds anything outside itself, without a release.
inline void rt_copy_unowned(OtValue& to, const OtValue& from)
{
    struct Contents {
        std::uint64_t low, high;
    };
    const auto contents = from.get<Contents>();
    to.flags = from.flags;
    to.type = from.type;
    to.group = from.group;
    to.put(contents);
}

// Integers are added, subtracted and multiplied with wrap-around, in 32 bits and cut to their own width.
template <typename Operator, typename T>
    requires std::is_integral_v<T>
T rt_wrapped(T a, T b)
{
    return static_cast<T>(Operator{}(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)));
}

// Writes a computed number that is not null over a value that lies inline, which needs no release.
template <typename T>
void rt_put_number(OtValue& to, T number)
{
    to.flags = static_cast<std::uint16_t>(std::uint16_t{ot_storage_of(ot_type_of<T>)} | value_unprepared);
    to.type = ot_type_of<T>;
    to.put(number);
}

// As `to = from`. The source may lie within what the target holds, so it is read before the target lets go.
// The contents are copied whole: a built-in copies its argument as a whole value, and a read wider than
// the store that wrote it waits for that store.
inline void rt_copy_value(OtValue& to, const OtValue& from)
{
    struct Contents {
        std::uint64_t low, high;
    };
    if (!rt_is_inline_scalar(from)) [[unlikely]] {
        to = from;
        return;
    }
    const std::uint16_t flags = from.flags;
    const ObTypeWord type = from.type;
    const ObGroupIndex group = from.group;
    const auto contents = from.get<Contents>();
    to.release();
    to.flags = flags;
    to.type = type;
    to.group = group;
    to.put(contents);
}

inline const RtStep* rt_jump_if(const RtStep& step, bool condition)
{
    return condition == (step.words[0] != 0) ? step.jump : step.next();
}

// The two kinds of target that an assignment or update is compiled for.
struct RtLocalTarget {
    static OtValue* find(ObRoutineFrame& frame, const RtStep& step) { return &frame.cells[step.left.cell].value; }
    static const RtStep* stored(ObRoutineFrame&, const RtStep& step, const OtValue&) { return step.next(); }
};

struct RtPlaceTarget {
    static OtValue* find(ObRoutineFrame& frame, const RtStep& step)
    {
        return ot_resolve_lvalue(frame.context, frame.cells[step.left.cell].place);
    }

    // `target` is where find() led. A quiet field, such as an instance variable, has no window to hear of it.
    static const RtStep* stored(ObRoutineFrame& frame, const RtStep& step, const OtValue& target)
    {
        const OtLvalueDesc& place = frame.cells[step.left.cell].place;
        if (place.variable || (place.element == not_found && (target.flags & value_quiet)))
            return step.next();
        ot_notify_field_update(frame.context, place);
        return frame.resume(step);
    }
};

// The line of the step that is running; 0 when there is none.
int rt_current_line(const ObRoutineFrame& frame);

// The instance of the outermost class that encloses the running script's.
ObInstanceRef rt_primary_instance(const ObRoutineFrame& frame);
// The global that a symbol of the group refers to, prepared; null when it cannot be linked.
OtValue* rt_global_variable(ObContext& context, ObGroup*& group, int& symbol);
// Where a local of the frame really is: its cell, the caller's variable or a global.
std::optional<OtLvalueDesc> rt_local_place(const ObRoutineFrame& frame, int number);

} // namespace kv
