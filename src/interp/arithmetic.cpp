// Numeric operators, conversions and updates, one template for the seven types of each family.
//
// The compiler has brought the operands to the op-code's type, so no handler looks at a type word. A
// null operand gives a null result. Integers wrap; reals are computed in double precision.
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/numbers.h"

#include <cmath>
#include <functional>
#include <limits>

namespace kv {
namespace {

template <typename T>
struct Outcome {
    T value{};
    std::optional<RtError> error;
};

template <typename T>
Outcome<T> within_range(double number)
{
    if (std::fabs(number) < std::numeric_limits<T>::max())
        return {static_cast<T>(number)};
    return {T{}, RtError::Overflow};
}

Outcome<Decimal> within_range(const std::optional<Decimal>& number)
{
    if (number)
        return {*number};
    return {Decimal{}, RtError::Overflow};
}

// Adding, subtracting and multiplying differ only in the operator.
template <typename Operator, auto decimal_operator>
struct RingOperation {
    template <typename T>
    static Outcome<T> apply(const T& a, const T& b)
    {
        if constexpr (std::is_integral_v<T>)
            return {rt_wrapped<Operator>(a, b)};
        else if constexpr (std::is_floating_point_v<T>)
            return within_range<T>(Operator{}(double{a}, double{b}));
        else
            return within_range(decimal_operator(a, b));
    }
};

using Add = RingOperation<std::plus<>, DEC_ADD>;
using Subtract = RingOperation<std::minus<>, DEC_SUB>;
using Multiply = RingOperation<std::multiplies<>, DEC_MUL>;

struct Divide {
    template <typename T>
    static Outcome<T> apply(const T& a, const T& b)
    {
        if (b == T{})
            return {T{}, RtError::DivideByZero};
        if constexpr (std::is_floating_point_v<T>)
            return within_range<T>(double{a} / double{b});
        else
            return within_range(DEC_DIV(a, b));
    }
};

struct Power {
    template <typename T>
    static Outcome<T> apply(const T& a, const T& b)
    {
        const auto base = ot_number_cast<double>(a);
        const auto exponent = ot_number_cast<double>(b);
        if constexpr (std::is_integral_v<T>) {
            return {ot_number_cast<T>(std::pow(base, exponent))};
        } else {
            if (base < 0 && exponent != ot_number_cast<std::int16_t>(exponent))
                return {T{}, RtError::NegativePower};
            if constexpr (std::is_floating_point_v<T>)
                return within_range<T>(std::pow(base, exponent));
            else
                return within_range(DEC_POWER(a, b));
        }
    }
};

template <typename To, typename From>
Outcome<To> converted(const From& number)
{
    if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>)
        return within_range<float>(number);
    else if constexpr (std::is_same_v<To, Decimal> && std::is_same_v<From, float>)
        return within_range(DEC_FROM_FLOAT(number));
    else if constexpr (std::is_same_v<To, Decimal> && std::is_same_v<From, double>)
        return within_range(DEC_FROM_DOUBLE(number));
    else
        return {ot_number_cast<To>(number)};
}

// Division by zero stops the script even when the application has handled the error.
const RtStep* report(ObRoutineFrame& frame, const RtStep& step, RtError error)
{
    return error == RtError::DivideByZero ? frame.fail(error) : frame.raise(step, error);
}

template <typename Operation, typename T>
[[gnu::noinline]] const RtStep* binary_in_general(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    if (left.is_null() || right.is_null()) [[unlikely]] {
        frame.result_of(step).become(ot_type_of<T>, T{}, true);
        return step.next();
    }
    const Outcome<T> outcome = Operation::apply(left.get<T>(), right.get<T>());
    frame.result_of(step).become(ot_type_of<T>, outcome.value);
    return outcome.error ? report(frame, step, *outcome.error) : step.next();
}

// A number over a number, the usual case, is written without a release, so that the handler makes no call.
template <typename Operation, typename T>
const RtStep* binary(ObRoutineFrame& frame, const RtStep& step)
{
    if constexpr (std::is_arithmetic_v<T>) {
        const OtValue& left = frame.read(step.left);
        const OtValue& right = frame.read(step.right);
        OtValue& result = frame.result_of(step);
        if (!((left.flags | right.flags) & value_null) && rt_is_inline_scalar(result)) [[likely]] {
            const Outcome<T> outcome = Operation::apply(left.get<T>(), right.get<T>());
            if (!outcome.error) [[likely]] {
                result.flags =
                    static_cast<std::uint16_t>(std::uint16_t{ot_storage_of(ot_type_of<T>)} | value_unprepared);
                result.type = ot_type_of<T>;
                result.put(outcome.value);
                return step.next();
            }
        }
    }
    return binary_in_general<Operation, T>(frame, step);
}

// The same with both operands in cells, for the integers, which never fail: `i + pass`.
template <typename Operation, typename T>
const RtStep* binary_in_cells(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.cells[step.left.cell].value;
    const OtValue& right = frame.cells[step.right.cell].value;
    OtValue& result = frame.result_of(step);
    if (!((left.flags | right.flags) & value_null) && rt_is_inline_scalar(result)) [[likely]] {
        rt_put_number(result, Operation::apply(left.get<T>(), right.get<T>()).value);
        return step.next();
    }
    return binary_in_general<Operation, T>(frame, step);
}

// The same with `right` a constant that is not null, for the integers, which never fail: `n - 1`.
template <typename Operation, typename T>
const RtStep* binary_by_constant(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.cells[step.left.cell].value;
    OtValue& result = frame.result_of(step);
    if (!left.is_null() && rt_is_inline_scalar(result)) [[likely]] {
        rt_put_number(result, Operation::apply(left.get<T>(), step.right.constant->get<T>()).value);
        return step.next();
    }
    return binary_in_general<Operation, T>(frame, step);
}

template <typename T>
const RtStep* negate(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& operand = frame.read(step.left);
    T number = operand.get<T>();
    if constexpr (std::is_integral_v<T>)
        number = Subtract::apply(T{}, number).value;
    else if constexpr (std::is_floating_point_v<T>)
        number = -number;
    else
        number = DEC_NEGATE(number);
    frame.result_of(step).become(ot_type_of<T>, number, operand.is_null());
    return step.next();
}

template <typename From, typename To>
[[gnu::noinline]] const RtStep* convert_in_general(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& operand = frame.read(step.left);
    const bool null = operand.is_null();
    const Outcome<To> outcome = converted<To>(operand.get<From>());
    frame.result_of(step).become(ot_type_of<To>, outcome.value, null);
    return outcome.error && !null ? frame.raise(step, *outcome.error) : step.next();
}

// An integer promoted for an operator, or a result brought back to its variable's type, is written over a
// number without a release, as `binary` writes.
template <typename From, typename To>
const RtStep* convert(ObRoutineFrame& frame, const RtStep& step)
{
    if constexpr (std::is_arithmetic_v<From> && std::is_arithmetic_v<To>) {
        const OtValue& operand = frame.read(step.left);
        OtValue& result = frame.result_of(step);
        const Outcome<To> outcome = converted<To>(operand.get<From>());
        if (!outcome.error && rt_is_inline_scalar(result)) [[likely]] {
            const std::uint16_t null = operand.flags & value_null;
            result.flags =
                static_cast<std::uint16_t>(std::uint16_t{ot_storage_of(ot_type_of<To>)} | value_unprepared | null);
            result.type = ot_type_of<To>;
            result.put(outcome.value);
            return step.next();
        }
    }
    return convert_in_general<From, To>(frame, step);
}

template <typename Operation, typename T, typename Target>
const RtStep* update(ObRoutineFrame& frame, const RtStep& step, OtValue& target, const T& amount)
{
    const Outcome<T> outcome = Operation::apply(target.get<T>(), amount);
    if (outcome.error)
        return frame.raise(step, *outcome.error);
    if constexpr (std::is_same_v<T, Decimal>)
        target.put(ot_round_decimal_to_places(outcome.value, target.decimal_places()));
    else
        target.put(outcome.value);
    return Target::stored(frame, step, target);
}

// ++ and -- leave a null variable null.
template <typename Operation, typename T, typename Target>
const RtStep* step_by_one(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue* target = Target::find(frame, step);
    if (!target)
        return frame.fail(RtError::NullObject);
    if (target->is_null())
        return step.next();
    return update<Operation, T, Target>(frame, step, *target, ot_number_cast<T>(std::int16_t{1}));
}

// The target takes the value's null flag, so += revives a null integer with its old datum.
template <typename Operation, typename T, typename Target>
const RtStep* compound(ObRoutineFrame& frame, const RtStep& step)
{
    OtValue* target = Target::find(frame, step);
    if (!target)
        return frame.fail(RtError::NullObject);
    const OtValue& amount = frame.read(step.right);
    target->set_null(amount.is_null());
    if (!amount.is_null()) [[likely]]
        return update<Operation, T, Target>(frame, step, *target, amount.get<T>());
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, Decimal>)
        target->put(T{});
    return step.next();
}

constexpr int family_size = numeric_types.size();

template <typename T>
RtOpHandler arithmetic_handler(int family)
{
    // Integers are divided as doubles; the decoder drops their division op-codes.
    RtOpHandler divide = nullptr;
    if constexpr (!std::is_integral_v<T>)
        divide = binary<Divide, T>;
    const RtOpHandler handlers[] = {
        binary<Add, T>, binary<Subtract, T>, binary<Multiply, T>, divide, binary<Power, T>, negate<T>};
    return handlers[family];
}

// As the handler, then RETURN of what it computed, which the frame's end would give up anyway.
template <RtOpHandler computing>
const RtStep* then_return(ObRoutineFrame& frame, const RtStep& step)
{
    if (!computing(frame, step))
        return nullptr;
    frame.result.value = std::move(frame.result_of(step));
    return nullptr;
}

// Integers added, subtracted or multiplied never fail, so a result that is not null is written straight
// into the caller's cell when that holds nothing outside itself: `return fib(n - 1) + fib(n - 2)`.
template <typename Operation, typename T>
const RtStep* ring_then_return(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    OtValue& result = frame.result.value;
    if (!((left.flags | right.flags) & value_null) && !result.held_data()) [[likely]] {
        const T computed = Operation::apply(left.get<T>(), right.get<T>()).value;
        result.flags = static_cast<std::uint16_t>(std::uint16_t{ot_storage_of(ot_type_of<T>)} | value_unprepared);
        result.type = ot_type_of<T>;
        result.put(computed);
        return nullptr;
    }
    return then_return<binary<Operation, T>>(frame, step);
}

template <typename T>
RtOpHandler arithmetic_return_handler(int family)
{
    RtOpHandler divide = nullptr;
    if constexpr (!std::is_integral_v<T>)
        divide = then_return<binary<Divide, T>>;
    RtOpHandler add = then_return<binary<Add, T>>;
    RtOpHandler subtract = then_return<binary<Subtract, T>>;
    RtOpHandler multiply = then_return<binary<Multiply, T>>;
    if constexpr (std::is_integral_v<T>) {
        add = ring_then_return<Add, T>;
        subtract = ring_then_return<Subtract, T>;
        multiply = ring_then_return<Multiply, T>;
    }
    const RtOpHandler handlers[] = {
        add, subtract, multiply, divide, then_return<binary<Power, T>>, then_return<negate<T>>};
    return handlers[family];
}

template <typename T>
RtOpHandler arithmetic_constant_handler(int family)
{
    if constexpr (std::is_integral_v<T>) {
        const RtOpHandler handlers[] = {binary_by_constant<Add, T>, binary_by_constant<Subtract, T>,
            binary_by_constant<Multiply, T>, nullptr, nullptr, nullptr};
        return handlers[family];
    }
    return nullptr;
}

template <typename T>
RtOpHandler arithmetic_cells_handler(int family)
{
    if constexpr (std::is_integral_v<T>) {
        const RtOpHandler handlers[] = {binary_in_cells<Add, T>, binary_in_cells<Subtract, T>,
            binary_in_cells<Multiply, T>, nullptr, nullptr, nullptr};
        return handlers[family];
    }
    return nullptr;
}

template <typename T, typename Target>
RtOpHandler update_handler(int family)
{
    constexpr RtOpHandler handlers[] = {step_by_one<Add, T, Target>, step_by_one<Subtract, T, Target>,
        compound<Add, T, Target>, compound<Subtract, T, Target>, compound<Multiply, T, Target>};
    return handlers[family];
}

} // namespace

RtOpHandler rt_arithmetic_handler(RtOpcode opcode)
{
    const int position = opcode - SM_ADD_INT;
    return ot_with_numeric_type(
        position % family_size, [&]<typename T>(T) { return arithmetic_handler<T>(position / family_size); });
}

RtOpHandler rt_arithmetic_return_handler(RtOpcode opcode)
{
    const int position = opcode - SM_ADD_INT;
    return ot_with_numeric_type(
        position % family_size, [&]<typename T>(T) { return arithmetic_return_handler<T>(position / family_size); });
}

RtOpHandler rt_arithmetic_constant_handler(RtOpcode opcode)
{
    const int position = opcode - SM_ADD_INT;
    return ot_with_numeric_type(
        position % family_size, [&]<typename T>(T) { return arithmetic_constant_handler<T>(position / family_size); });
}

RtOpHandler rt_arithmetic_cells_handler(RtOpcode opcode)
{
    const int position = opcode - SM_ADD_INT;
    return ot_with_numeric_type(
        position % family_size, [&]<typename T>(T) { return arithmetic_cells_handler<T>(position / family_size); });
}

RtOpHandler rt_conversion_handler(int from, int to)
{
    return ot_with_numeric_type(from, [&]<typename From>(From) {
        return ot_with_numeric_type(to, []<typename To>(To) -> RtOpHandler { return convert<From, To>; });
    });
}

RtOpHandler rt_update_handler(RtOpcode opcode, RtOperand::Kind target)
{
    const int position = opcode - SM_INCR_INT;
    const int family = position / family_size;
    return ot_with_numeric_type(position % family_size, [&]<typename T>(T) {
        return target == RtOperand::Kind::Place ? update_handler<T, RtPlaceTarget>(family)
                                                : update_handler<T, RtLocalTarget>(family);
    });
}

} // namespace kv
