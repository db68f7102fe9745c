// Logic, concatenation and the conversions between strings and chars.
#include "interp/frame.h"
#include "interp/handlers.h"
#include "objmgr/basic_types.h"

#include <limits>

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

// A null operand makes the result null; the temporaries are let go as a concatenation lets them go.
[[gnu::noinline]] const RtStep* concatenate_null(ObRoutineFrame& frame, const RtStep& step, ObTypeWord type)
{
    const OtValue right = frame.take(step.right);
    const OtValue left = frame.take(step.left);
    frame.result_of(step) = OtValue::null(type);
    return step.next();
}

// Neither operand's bytes may be written: the left ones are copied and the right ones added.
[[gnu::noinline]] const RtStep* concatenate_copies(ObRoutineFrame& frame, const RtStep& step, ObTypeWord type)
{
    const OtValue right = frame.read(step.right);
    OtValue left = frame.read(step.left);
    left.edit_text() += right.text();
    left.flags = static_cast<std::uint16_t>(std::uint16_t{storage_owned} | value_unprepared);
    left.type = type;
    left.group = no_group;
    frame.result_of(step) = std::move(left);
    return step.next();
}

// When the left operand is a temporary, or the variable being assigned, its bytes are extended where
// they are, so that `s = s + x` in a loop is not quadratic. Otherwise its bytes are shared with a variable
// or a constant, and a temporary on the right takes them in front of its own: `"item" + String(i)` then
// copies neither. A temporary that is not extended is let go.
template <ObTypeWord type, std::size_t longest>
const RtStep* concatenate(ObRoutineFrame& frame, const RtStep& step)
{
    using Kind = RtOperand::Kind;
    OtValue& result = frame.result_of(step);
    const OtValue& left = frame.read(step.left);
    const OtValue& right = frame.read(step.right);
    if (left.is_null() || right.is_null()) [[unlikely]]
        return concatenate_null(frame, step, type);
    const std::string& left_text = left.text();
    const std::string& right_text = right.text();
    if (left_text.size() + right_text.size() > longest) [[unlikely]] {
        result = OtValue::null(type);
        return frame.raise(step, RtError::StringTooLong);
    }
    const bool extends_left = &left == &result || step.left.kind == Kind::Temporary;
    if (!extends_left && step.right.kind != Kind::Temporary)
        return concatenate_copies(frame, step, type);

    const RtOperand& extended = extends_left ? step.left : step.right;
    const RtOperand& added = extends_left ? step.right : step.left;
    OtValue& joined = frame.cells[extended.cell].value;
    const OtValue& other = frame.read(added);
    // The other's bytes outlive the edit: were they the joined value's, they had two owners and were copied.
    const std::string& other_text = extends_left ? right_text : left_text;
    if (extends_left)
        joined.edit_text() += other_text;
    else
        joined.edit_text().insert(0, other_text);
    if (&joined != &result)
        result.take_contents(std::move(joined));
    result.flags = static_cast<std::uint16_t>(std::uint16_t{storage_owned} | value_unprepared);
    result.type = type;
    result.group = no_group;
    if (added.kind == Kind::Temporary && &other != &result)
        frame.cells[added.cell].value.release();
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
    return concatenate<type_string, max_string_length>(frame, step);
}

const RtStep* rt_op_cat_binary(ObRoutineFrame& frame, const RtStep& step)
{
    return concatenate<type_blob, std::numeric_limits<std::size_t>::max()>(frame, step);
}

RtOpHandler rt_char_conversion_handler(RtOpcode opcode)
{
    constexpr RtOpHandler handlers[] = {
        convert<string_to_char>, convert<char_to_string>, convert<string_to_chararray>, convert<chararray_to_string>};
    return handlers[opcode - SM_CNV_STRING_TO_CHAR];
}

} // namespace kv
