// The actions for operators. Op-codes are typed and trust their operands, so both operands are first
// brought to one type. The left one's conversion follows the right one's code and reaches under it.
//
// An operand without a type takes the other's. Two such operands have no op-code, and are accepted
// only where the code will never run.
#include "compiler/operators.h"

#include "compiler/constants.h"
#include "compiler/emit.h"
#include "compiler/names.h"
#include "objmgr/ancestry.h"

#include <algorithm>

namespace kv {

namespace {

using NumericRule = ObTypeWord (*)(ObTypeWord, ObTypeWord);

bool is_integer_type(ObTypeWord type)
{
    return ot_numeric_index(type) <= ot_numeric_index(type_ulong);
}

ObTypeWord arithmetic_type(ObTypeWord a, ObTypeWord b)
{
    const ObTypeWord common = cm_common_numeric_type(a, b);
    if (common == type_int)
        return type_long;
    return common == type_uint ? ObTypeWord{type_ulong} : common;
}

ObTypeWord division_type(ObTypeWord a, ObTypeWord b)
{
    const ObTypeWord common = cm_common_numeric_type(a, b);
    return is_integer_type(common) ? ObTypeWord{type_double} : common;
}

// The op-codes of one comparison follow that for ints in the order of these types.
constexpr ObTypeWord equatable_types[] = {type_int, type_uint, type_long, type_ulong, type_decimal, type_real,
    type_double, type_string, type_boolean, type_blob, type_time, type_date, type_datetime, type_char};
constexpr ObTypeWord ordered_types[] = {type_int, type_uint, type_long, type_ulong, type_decimal, type_real,
    type_double, type_string, type_time, type_date, type_datetime, type_char};
static_assert(
    SM_EQ_INT + std::size(equatable_types) == SM_EQ_OBINST && SM_GT_INT + std::size(ordered_types) == SM_LT_INT);

struct EqualityOpcodes {
    RtOpcode family;
    RtOpcode objects;
    RtOpcode enumerations;
    RtOpcode arrays;
};

// One use of an operator with two operands, which it takes off the type stack.
class Operation {
public:
    explicit Operation(CmContext& cm)
        : cm_(cm)
        , right_(cm_type_pop(cm))
        , left_(cm_type_pop(cm))
    {
    }

    bool arithmetic(RtOpcode family, NumericRule rule)
    {
        if (has_array())
            return array_misused();
        if (both_untyped())
            return untyped(type_void);
        if (!both_numbers())
            return incompatible();
        const std::optional<ObTypeWord> type = cm_balance_operands(rule);
        return type && finish(rt_typed_opcode(family, ot_numeric_index(*type)), *type);
    }

    bool add()
    {
        if (has_array() && !(is_text(left_) && is_text(right_)))
            return array_misused();
        if (both_numbers())
            return arithmetic(SM_ADD_INT, arithmetic_type);
        if ((is_text(left_) || left_.is_untyped()) && (is_text(right_) || right_.is_untyped()))
            return make_strings() && finish(SM_CAT_STRING, type_string);
        if (left_.may_be(type_blob) && right_.may_be(type_blob))
            return finish(SM_CAT_BINARY, type_blob);
        return incompatible();
    }

    bool logical(RtOpcode opcode)
    {
        if (has_array())
            return array_misused();
        if (!left_.may_be(type_boolean) || !right_.may_be(type_boolean))
            return incompatible(CmMessage::IncompatibleBooleanOperands);
        return finish(opcode, type_boolean);
    }

    bool equality(const EqualityOpcodes& opcodes)
    {
        if (left_.is_array != right_.is_array)
            return array_misused();
        const bool both_classes = is_class_type(left_.type) && is_class_type(right_.type);
        if (both_classes && !classes_are_related())
            return incompatible();
        if (has_array())
            return both_classes || left_.type == right_.type ? finish(opcodes.arrays, type_boolean) : incompatible();

        const CmTypeEntry& typed = right_.is_untyped() ? left_ : right_;
        if (both_classes || (is_class_type(typed.type) && (left_.is_untyped() || right_.is_untyped())))
            return finish(cm_is_enumeration(cm_, typed) ? opcodes.enumerations : opcodes.objects, type_boolean);
        return compare(opcodes.family, equatable_types);
    }

    bool ordering(RtOpcode family) { return has_array() ? array_misused() : compare(family, ordered_types); }

private:
    static bool is_text(const CmTypeEntry& operand)
    {
        return operand.type == type_char || (operand.type == type_string && !operand.is_array);
    }

    bool has_array() const { return left_.is_array || right_.is_array; }
    bool both_numbers() const { return left_.may_be_number() && right_.may_be_number(); }
    bool both_untyped() const { return left_.is_untyped() && right_.is_untyped(); }
    ObTypeWord known_type() const { return right_.is_untyped() ? left_.type : right_.type; }

    bool classes_are_related() const
    {
        return cm_same_class(cm_, left_, right_)
            || OB_FIND_TYPE_ANCESTOR(cm_.ob(), right_.group, right_.type, left_.group, left_.type) != ObKinship::None;
    }

    bool compare(RtOpcode family, std::span<const ObTypeWord> types)
    {
        if (both_untyped())
            return untyped(type_boolean);
        std::optional<ObTypeWord> type = known_type();
        if (both_numbers())
            type = cm_balance_operands(cm_common_numeric_type);
        else if (left_.type != right_.type && is_text(left_) && is_text(right_))
            type = make_strings() ? std::optional<ObTypeWord>(type_string) : std::nullopt;
        else if (!left_.may_be(*type) || !right_.may_be(*type))
            return incompatible();
        if (!type)
            return false;

        const auto position = std::ranges::find(types, *type);
        if (position == types.end())
            return incompatible();
        return finish(rt_typed_opcode(family, static_cast<int>(position - types.begin())), type_boolean);
    }

    // The type that both numbers now have; nothing after a message.
    std::optional<ObTypeWord> cm_balance_operands(NumericRule rule)
    {
        if (left_.is_untyped() || right_.is_untyped())
            return known_type();
        const ObTypeWord type = rule(left_.type, right_.type);
        if (cm_emit_conversion(right_, top_of_stack, type) && cm_emit_conversion(left_, below_top, type))
            return type;
        return std::nullopt;
    }

    bool cm_emit_conversion(CmTypeEntry& operand, int depth, ObTypeWord type)
    {
        if (operand.type == type)
            return true;
        if (operand.literal && operand.type != type_decimal)
            return cm_rewrite_literal(cm_, operand, ot_convert_for_assign(type, *operand.literal));
        return cm_emit_op(cm_, rt_conversion_opcode(ot_numeric_index(operand.type), ot_numeric_index(type)), depth);
    }

    bool make_strings() { return make_string(right_, top_of_stack) && make_string(left_, below_top); }

    bool make_string(const CmTypeEntry& operand, int depth)
    {
        return operand.type != type_char
            || cm_emit_op(cm_, operand.is_array ? SM_CNV_CHARARRAY_TO_STRING : SM_CNV_CHAR_TO_STRING, depth);
    }

    bool finish(RtOpcode opcode, ObTypeWord type)
    {
        cm_type_push(cm_, {.type = type, .is_constant = left_.is_constant && right_.is_constant});
        return cm_emit_op(cm_, opcode);
    }

    bool untyped(ObTypeWord type)
    {
        if (cm_.code_will_run())
            return incompatible();
        cm_type_push(cm_, {.type = type});
        return true;
    }

    bool array_misused() { return CM_COMPILER_ERROR(cm_, CmMessage::IllegalArrayUse); }

    bool incompatible(CmMessage message = CmMessage::IncompatibleOperands)
    {
        return CM_COMPILER_ERROR(cm_, message, {cm_type_text(cm_, left_), cm_type_text(cm_, right_)});
    }

    CmContext& cm_;
    CmTypeEntry right_;
    CmTypeEntry left_;
};

} // namespace

ObTypeWord cm_common_numeric_type(ObTypeWord a, ObTypeWord b)
{
    const ObTypeWord wider = ot_numeric_index(a) > ot_numeric_index(b) ? a : b;
    return wider == type_long && (a == type_uint || b == type_uint) ? ObTypeWord{type_ulong} : wider;
}

bool cm_same_class(CmContext& cm, const CmTypeEntry& a, const CmTypeEntry& b)
{
    const ObClass first = ob_resolve_class(cm.ob(), a.group, a.type);
    return first && first == ob_resolve_class(cm.ob(), b.group, b.type);
}

bool cm_expr_add(CmContext& cm)
{
    return Operation(cm).add();
}

bool cm_expr_subtract(CmContext& cm)
{
    return Operation(cm).arithmetic(SM_SUB_INT, arithmetic_type);
}

bool cm_expr_multiply(CmContext& cm)
{
    return Operation(cm).arithmetic(SM_MULT_INT, arithmetic_type);
}

bool cm_expr_divide(CmContext& cm)
{
    return Operation(cm).arithmetic(SM_DIV_INT, division_type);
}

bool cm_expr_raise(CmContext& cm)
{
    return Operation(cm).arithmetic(SM_POWER_INT, arithmetic_type);
}

bool cm_expr_and(CmContext& cm)
{
    return Operation(cm).logical(SM_AND);
}

bool cm_expr_or(CmContext& cm)
{
    return Operation(cm).logical(SM_OR);
}

bool cm_expr_eq(CmContext& cm)
{
    return Operation(cm).equality({SM_EQ_INT, SM_EQ_OBINST, SM_EQ_ENUM, SM_EQ_ARRAY});
}

bool cm_expr_ne(CmContext& cm)
{
    return Operation(cm).equality({SM_NE_INT, SM_NE_OBINST, SM_NE_ENUM, SM_NE_ARRAY});
}

bool cm_expr_gt(CmContext& cm)
{
    return Operation(cm).ordering(SM_GT_INT);
}

bool cm_expr_lt(CmContext& cm)
{
    return Operation(cm).ordering(SM_LT_INT);
}

bool cm_expr_ge(CmContext& cm)
{
    return Operation(cm).ordering(SM_GE_INT);
}

bool cm_expr_le(CmContext& cm)
{
    return Operation(cm).ordering(SM_LE_INT);
}

bool cm_expr_negate(CmContext& cm)
{
    CmTypeEntry& operand = cm.expression.type_stack.back();
    if (operand.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayUse);
    if (operand.is_untyped() ? cm.code_will_run() : !operand.may_be_number())
        return CM_COMPILER_ERROR(cm, CmMessage::IncompatibleOperand, {cm_type_text(cm, operand)});
    if (operand.literal)
        return cm_rewrite_literal(cm, operand, cm_negated(*operand.literal));
    operand.is_lvalue = false;
    return operand.is_untyped() || cm_emit_op(cm, rt_typed_opcode(SM_NEGATE_INT, ot_numeric_index(operand.type)));
}

bool cm_expr_not(CmContext& cm)
{
    CmTypeEntry& operand = cm.expression.type_stack.back();
    if (operand.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayUse);
    if (!operand.may_be(type_boolean))
        return CM_COMPILER_ERROR(cm, CmMessage::IncompatibleNotOperand, {cm_type_text(cm, operand)});
    operand.is_lvalue = false;
    return cm_emit_op(cm, SM_NOT);
}

} // namespace kv
