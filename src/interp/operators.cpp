// Logic, concatenation and the conversions between strings and chars.
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/basic_types.h"

namespace kv {
namespace {

constexpr std::size_t max_string_length = 59999;

const RtStep* give_boolean(ObRoutineFrame& frame, const RtStep& step, bool truth, bool null)
{
    frame.result_of(step).become(type_boolean, std::int16_t{truth}, null);
    return step.next();
}

bool is_true(const OtValue& value)
{
    return !value.is_null() && value.as_boolean();
}

// When the left operand is a temporary, or the variable being assigned, its bytes are extended where
// they are, so that `s = s + x` in a loop is not quadratic. Otherwise its bytes are shared with a variable
// or a constant, and a temporary on the right takes them in front of its own: `"item" + String(i)` then
// makes no copy of either.
const RtStep* concatenate(ObRoutineFrame& frame, const RtStep& step, ObTypeWord type)
{
    OtValue right = frame.take(step.right);
    OtValue& result = frame.result_of(step);
    const bool left_is_result = &frame.read(step.left) == &result;
    const bool left_is_kept = !left_is_result && step.left.kind != RtOperand::Kind::Temporary;
    OtValue left = left_is_result ? std::move(result) : frame.take(step.left);
    if (left.is_null() || right.is_null()) {
        result = OtValue::null(type);
        return step.next();
    }
    OtValue* joined = &left;
    if (left_is_kept && step.right.kind == RtOperand::Kind::Temporary) {
        right.edit_text().insert(0, left.text());
        joined = &right;
    } else {
        left.edit_text() += right.text();
    }
    result.flags = static_cast<std::uint16_t>(std::uint16_t{storage_owned} | value_unprepared);
    result.type = type;
    result.group = no_group;
    result.take_contents(std::move(*joined));
    return step.next();
}

OtValue string_to_char(const OtValue& text)
{
    return OtValue::of_char(text.text().empty() ? '\0' : text.text().front());
}

OtValue char_to_string(const OtValue& letter)
{
    return OtValue::of_string(ot_char_to_string(letter.as_char()));
}

OtValue string_to_chararray(const OtValue& text)
{
    return ot_string_to_chararray(text.text());
}

OtValue chararray_to_string(const OtValue& array)
{
    return OtValue::of_string(ot_chararray_to_string(array));
}

template <OtValue (*conversion)(const OtValue&)>
const RtStep* convert(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& operand = frame.read(step.left);
    OtValue converted = conversion(operand);
    converted.set_null(operand.is_null());
    frame.result_of(step) = std::move(converted);
    return step.next();
}

} // namespace

// Both operands have been evaluated: null AND false is null, while null OR false is false.
const RtStep* rt_op_and(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    return give_boolean(frame, step, is_true(left) && is_true(right), left.is_null() || right.is_null());
}

const RtStep* rt_op_or(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    return give_boolean(frame, step, is_true(left) || is_true(right), left.is_null() && right.is_null());
}

const RtStep* rt_op_not(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& operand = frame.read(step.left);
    return give_boolean(frame, step, !operand.as_boolean(), operand.is_null());
}

const RtStep* rt_op_cat_string(ObRoutineFrame& frame, const RtStep& step)
{
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    if (!left.is_null() && !right.is_null() && left.text().size() + right.text().size() > max_string_length) {
        frame.result_of(step) = OtValue::null(type_string);
        return frame.raise(step, RtError::StringTooLong);
    }
    return concatenate(frame, step, type_string);
}

const RtStep* rt_op_cat_binary(ObRoutineFrame& frame, const RtStep& step)
{
    return concatenate(frame, step, type_blob);
}

RtOpHandler rt_char_conversion_handler(RtOpcode opcode)
{
    constexpr RtOpHandler handlers[] = {
        convert<string_to_char>, convert<char_to_string>, convert<string_to_chararray>, convert<chararray_to_string>};
    return handlers[opcode - SM_CNV_STRING_TO_CHAR];
}

} // namespace kv
