// The actions for literals, and the instructions that push them.
#include "compiler/constants.h"

#include "compiler/emit.h"
#include "objmgr/enumerations.h"
#include "shared/byte_stream.h"

#include <bit>
#include <limits>

namespace kv {

namespace {

// Keeps the lower 16 bits as a value from 0 to 65535. For 100000 this gives 34464 and high_word
// gives 1, as 1 * 65536 + 34464 is 100000.
int low_word(std::uint32_t bits)
{
    return static_cast<std::uint16_t>(bits);
}

int high_word(std::uint32_t bits)
{
    return static_cast<int>(bits >> 16);
}

// Carries a failed store in the constant pool on as an empty instruction, which push_constant
// turns into false.
std::optional<CmInstruction> pooled(RtOpcode opcode, std::optional<ObConstOffset> offset)
{
    return offset ? std::optional(CmInstruction{opcode, *offset}) : std::nullopt;
}

// Longs are written low word first and reals high word first.
std::optional<CmInstruction> push_of(CmContext& cm, const OtValue& number)
{
    // Numbers of up to 32 bits travel inside the instruction, while doubles and decimals go to the
    // constant pool. Any type without a case is read as a decimal, so callers must pass a number.
    switch (number.type) {
    case type_int:
        return CmInstruction{SM_PUSH_CONST_INT, number.as_int()};
    case type_uint:
        return CmInstruction{SM_PUSH_CONST_UINT, number.as_uint()};
    case type_long:
        return CmInstruction{SM_PUSH_CONST_LONG, low_word(number.as_ulong()), high_word(number.as_ulong())};
    case type_ulong:
        return CmInstruction{SM_PUSH_CONST_ULONG, low_word(number.as_ulong()), high_word(number.as_ulong())};
    case type_real: {
        // The raw bits are split, not the value: 1.0 is 0x3F800000 and is emitted as 16256, then
        // 0.
        const auto bits = std::bit_cast<std::uint32_t>(number.as_real());
        return CmInstruction{SM_PUSH_CONST_FLOAT, high_word(bits), low_word(bits)};
    }
    case type_double:
        return pooled(SM_PUSH_CONST_DOUBLE, cm_store_const(cm, ob_bytes_of(number.as_double())));
    default:
        return pooled(SM_PUSH_CONST_DEC, cm_store_const(cm, ob_bytes_of(number.as_decimal())));
    }
}

bool push_constant(CmContext& cm, std::optional<CmInstruction> push, CmTypeEntry entry)
{
    entry.is_constant = true;
    // Taken before the push is emitted, so that it is the offset of the push itself, where
    // cm_rewrite_literal later replaces it. If there is no instruction, the entry is already on
    // the type stack, and error recovery clears it.
    entry.code_offset = cm_code_length(cm);
    cm_type_push(cm, std::move(entry));
    return push && cm_emit_op(cm, push->opcode, push->first, push->second);
}

bool push_moment(CmContext& cm, RtOpcode opcode, ObTypeWord type)
{
    ByteWriter stored;
    write_date_time(stored, cm.lexer.take<ShrDateTime>());
    return push_constant(cm, pooled(opcode, cm_store_const(cm, text_of(stored.data()))), {.type = type});
}

bool push_boolean(CmContext& cm, bool truth)
{
    return push_constant(cm, CmInstruction{SM_PUSH_CONST_BOOL, truth}, {.type = type_boolean});
}

} // namespace

bool cm_push_number(CmContext& cm, const OtValue& number)
{
    // Only numbers get a literal here; booleans, strings, dates, times and enumeration values go
    // without, which marks them as not to be rewritten.
    return push_constant(cm, push_of(cm, number), {.type = number.type, .literal = number});
}

OtValue cm_negated(const OtValue& number)
{
    switch (number.type) {
    case type_real:
        return OtValue::of_real(-number.as_real());
    case type_double:
        return OtValue::of_double(-number.as_double());
    case type_decimal:
        return OtValue::of_decimal(DEC_NEGATE(number.as_decimal()));
    default:
        // Integers are negated in unsigned arithmetic, which wraps without overflow: 5 becomes
        // 4294967291, whose bits read as a long are -5. The result is converted back to the type
        // that came in.
        return ot_convert_for_assign(number.type, OtValue::of_ulong(0U - OT_GET_ULONG_VALUE(number)));
    }
}

// The operand must still have its literal, and code_offset must point at its single push. The type
// may change, and with it the opcode and the number of operands. The entry is updated first, so it
// has changed even when false is returned.
bool cm_rewrite_literal(CmContext& cm, CmTypeEntry& operand, const OtValue& number)
{
    operand.type = number.type;
    operand.literal = number;
    const std::optional<CmInstruction> push = push_of(cm, number);
    return push && cm_replace_pcode(cm, operand.code_offset, *push);
}

bool cm_expr_int_const(CmContext& cm)
{
    const auto value = cm.lexer.take<std::uint32_t>();
    // The lexer delivers an unsigned value, so 2147483647 is still a long and 2147483648 becomes
    // an unsigned long.
    const bool fits_long = value <= std::numeric_limits<std::int32_t>::max();
    return cm_push_number(
        cm, fits_long ? OtValue::of_long(static_cast<std::int32_t>(value)) : OtValue::of_ulong(value));
}

bool cm_expr_real_const(CmContext& cm)
{
    return cm_push_number(cm, OtValue::of_real(cm.lexer.take<float>()));
}

bool cm_expr_double_const(CmContext& cm)
{
    return cm_push_number(cm, OtValue::of_double(cm.lexer.take<double>()));
}

bool cm_expr_decimal_const(CmContext& cm)
{
    return cm_push_number(cm, OtValue::of_decimal(cm.lexer.take<Decimal>()));
}

bool cm_expr_time_const(CmContext& cm)
{
    return push_moment(cm, SM_PUSH_CONST_TIME, type_time);
}

bool cm_expr_date_const(CmContext& cm)
{
    return push_moment(cm, SM_PUSH_CONST_DATE, type_date);
}

bool cm_expr_string_const(CmContext& cm)
{
    const std::optional<ObConstOffset> text = cm_store_text(cm, cm.lexer.take<std::string>());
    return push_constant(cm, pooled(SM_PUSH_CONST_STRING, text), {.type = type_string});
}

bool cm_expr_true(CmContext& cm)
{
    return push_boolean(cm, true);
}

bool cm_expr_false(CmContext& cm)
{
    return push_boolean(cm, false);
}

bool cm_expr_enum_const(CmContext& cm)
{
    const std::string name = cm.take_name();
    const std::optional<ObEnumEntry> found = OB_ENUM_REFERENCE(cm.ob(), *cm.group, name);
    if (!found)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalEnumConstant, {name});
    // The instruction carries the enumeration's type beside the value, and the entry names the
    // group in which that type word is to be read.
    return push_constant(
        cm, CmInstruction{SM_PUSH_CONST_ENUM, found->value, found->type}, {.type = found->type, .group = cm.group});
}

} // namespace kv
