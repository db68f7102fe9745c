// The actions for assignments, ++ and --, and the initial values of declarations.
//
// An assignment is the target's push, the value, perhaps a conversion, and an op-code typed by the target.
#include "compiler/assignment.h"

#include "compiler/emit.h"
#include "compiler/names.h"
#include "compiler/operators.h"
#include "interp/evaluate.h"
#include "interp/lvalue.h"
#include "objmgr/fields.h"

namespace kv {

namespace {

using Action = bool (*)(CmContext&);

std::optional<RtOpcode> cm_assign_conversion(const CmTypeEntry& target, const CmTypeEntry& source)
{
    // This case has to come before the test for arrays, since a char array can take a string.
    if (target.type == type_char && source.type == type_string)
        return target.is_array ? SM_CNV_STRING_TO_CHARARRAY : SM_CNV_STRING_TO_CHAR;
    if (target.is_array)
        return std::nullopt;
    if (target.type == type_string && source.type == type_char)
        return source.is_array ? SM_CNV_CHARARRAY_TO_STRING : SM_CNV_CHAR_TO_STRING;

    const int from = ot_numeric_index(source.type);
    const int to = ot_numeric_index(target.type);
    // Without a numeric index on both sides, or with the same one, the value is stored as it is.
    if (from == not_found || to == not_found || from == to)
        return std::nullopt;
    return rt_conversion_opcode(from, to);
}

RtOpcode assign_opcode(CmContext& cm, const CmTypeEntry& target, OtTypeCheck check)
{
    // An array is stored whole whatever its elements are, so this must be settled before the
    // element type is looked at.
    if (target.is_array)
        return SM_ASSIGN_ARRAY;
    if (cm_is_enumeration(cm, target))
        return SM_ASSIGN_ENUM;
    // The check must be the one made for this target and its value, as its downcast flag chooses
    // the op-code.
    if (is_class_type(target.type))
        return check.downcast ? SM_ASSIGN_ANCESTOR : SM_ASSIGN_OBJECT;
    switch (target.type) {
    case type_boolean:
    case type_char:
        return SM_ASSIGN_INT;
    case type_blob:
        return SM_ASSIGN_BINARY;
    case type_string:
        return SM_ASSIGN_STRING;
    case type_date:
    case type_time:
    case type_datetime:
        return SM_ASSIGN_TIME;
    default:
        return target.is_untyped() ? SM_ASSIGN : rt_typed_opcode(SM_ASSIGN_INT, ot_numeric_index(target.type));
    }
}

// With `in_place`, a value that need not be narrowed is applied to the target by one op-code of that
// family. Everything else compiles as "target = target op value".
bool cm_compound_assign(CmContext& cm, Action operation, std::optional<RtOpcode> in_place)
{
    // cm_assign_target must have run before, or there is no target to read. The copy is needed
    // because the reset below destroys the original.
    const CmTypeEntry target = *cm.expression.assignment_target;
    const CmTypeEntry value = cm.expression.last;
    if (target.is_array || value.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayUse);
    if (!target.may_be_number() || !value.may_be_number())
        return CM_COMPILER_ERROR(
            cm, CmMessage::IncompatibleAssignment, {cm_type_text(cm, target), cm_type_text(cm, value)});

    const int index = ot_numeric_index(target.type);
    // The indexes rank the numeric types: a value of index 1 can be applied in place to a target
    // of index 2, but a value of 2 and a target of 1 take the long way.
    if (in_place && index != not_found && ot_numeric_index(value.type) <= index) {
        // cm_assign does not run on this path, so the target has to be cleared here.
        cm.expression.assignment_target.reset();
        return cm_emit_assign_conversion(cm, target, value) && cm_emit_op(cm, rt_typed_opcode(*in_place, index));
    }
    // The operation finds its operand types here, target first. The duplicated lvalue serves as
    // its left operand, while the first one stays on the stack for cm_assign, which checks and
    // converts the result as in a plain assignment.
    cm_type_push(cm, target);
    cm_type_push(cm, value);
    return cm_emit_op(cm, SM_DUP_STACKED_LVALUE, below_top) && operation(cm) && cm_expr_end(cm) && cm_assign(cm);
}

bool step_by_one(CmContext& cm, RtOpcode family, CmMessage when_not_a_number)
{
    const CmTypeEntry& target = cm.expression.last;
    if (target.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayUse);
    // Where the code will not run, a missing type is no error, and no op-code is emitted for it.
    if (target.is_untyped() && !cm.code_will_run())
        return true;
    if (target.type_class() != OtTypeClass::Numeric)
        return CM_COMPILER_ERROR(cm, when_not_a_number, {cm_type_text(cm, target)});
    if (!target.is_lvalue)
        return CM_COMPILER_ERROR(cm, CmMessage::InvalidStatement);
    return cm_emit_op(cm, rt_typed_opcode(family, ot_numeric_index(target.type)));
}

// Runs the expression now and keeps its value in the declaration.
bool cm_init_value_eval(CmContext& cm, OtValue& variable)
{
    // The declaration is treated as an assignment's target, so its value passes the same check and
    // conversion.
    const CmTypeEntry target{.type = variable.type, .group = cm.group, .is_array = variable.is_array()};
    if (target.type == type_blob)
        return CM_COMPILER_ERROR(cm, CmMessage::BlobInitializer);
    if (!cm_assign_check(cm, target, cm.expression.last) || !cm_emit_assign_conversion(cm, target, cm.expression.last))
        return false;
    if (!cm.code_will_run())
        return true;

    // The conversion is already part of the side code, so it runs along with the value. A null
    // result is refused.
    std::optional<OtValue> value = OT_EVAL_EXPR(cm.ob(), *cm.group, cm.type_index, *cm.expression.side_code);
    if (!value || value->is_null() || !OT_SET_LVALUE(cm.ob(), variable, std::move(*value)))
        return CM_COMPILER_ERROR(cm, CmMessage::InvalidInitializer);
    return true;
}

// `variable` is null when its declaration was refused with a warning.
bool finish_initial_value(CmContext& cm, OtValue* variable)
{
    // This comes first because the next call takes the side code away. The outcome is kept so that
    // the clean-up also follows a failure.
    const bool stored = !variable || cm_init_value_eval(cm, *variable);
    // The code has served, and its constants need not take room in the pool.
    cm_take_side_code(cm);
    cm_constant_pool(cm).truncate(cm.declaration.pool_length);
    return stored;
}

} // namespace

std::optional<OtTypeCheck> cm_assign_check(CmContext& cm, const CmTypeEntry& target, const CmTypeEntry& source)
{
    // Where names are not looked up, one may well be an array.
    if (!cm.code_will_run() && (source.is_untyped() || target.is_untyped()))
        return OtTypeCheck{};
    const OtTypeCheck check = OT_CHECK_TYPES(cm.ob(), target.use(), source.use());
    if (check.fit == OtTypeFit::Fits)
        return check;
    // A mix of array and scalar keeps this message; other misfits are worded by whether the target
    // is an array.
    CmMessage message = CmMessage::MixedArrayAssignment;
    if (check.fit != OtTypeFit::ArrayAndScalar)
        message = target.is_array ? CmMessage::IncompatibleArrayAssignment : CmMessage::IncompatibleAssignment;
    CM_COMPILER_ERROR(cm, message, {cm_type_text(cm, target), cm_type_text(cm, source)});
    return std::nullopt;
}

bool cm_emit_assign_conversion(CmContext& cm, const CmTypeEntry& target, const CmTypeEntry& source)
{
    // Needing no conversion counts as success, so callers can chain this with the op-code that
    // follows.
    const std::optional<RtOpcode> conversion = cm_assign_conversion(target, source);
    return !conversion || cm_emit_op(cm, *conversion, top_of_stack);
}

bool cm_assign_target(CmContext& cm)
{
    if (!cm.expression.last.is_lvalue)
        return CM_COMPILER_ERROR(cm, CmMessage::InvalidStatement);
    // Kept apart because expression.last describes the value by the time cm_assign runs.
    cm.expression.assignment_target = cm.expression.last;
    return true;
}

bool cm_assign(CmContext& cm)
{
    // Reading the target also clears it, so one cm_assign_target serves one cm_assign.
    const CmTypeEntry target = *std::exchange(cm.expression.assignment_target, std::nullopt);
    const std::optional<OtTypeCheck> check = cm_assign_check(cm, target, cm.expression.last);
    return check && cm_emit_assign_conversion(cm, target, cm.expression.last)
        && cm_emit_op(cm, assign_opcode(cm, target, *check));
}

bool cm_plus_assign(CmContext& cm)
{
    return cm_compound_assign(cm, cm_expr_add, SM_ADDASSIGN_INT);
}

bool cm_minus_assign(CmContext& cm)
{
    return cm_compound_assign(cm, cm_expr_subtract, SM_SUBASSIGN_INT);
}

bool cm_times_assign(CmContext& cm)
{
    return cm_compound_assign(cm, cm_expr_multiply, SM_MULTASSIGN_INT);
}

// Division and raising pass no in-place family, so they compile in the long form even when both
// types match.
bool cm_divide_assign(CmContext& cm)
{
    return cm_compound_assign(cm, cm_expr_divide, std::nullopt);
}

bool cm_raise_assign(CmContext& cm)
{
    return cm_compound_assign(cm, cm_expr_raise, std::nullopt);
}

bool cm_increment(CmContext& cm)
{
    return step_by_one(cm, SM_INCR_INT, CmMessage::IllegalIncrement);
}

bool cm_decrement(CmContext& cm)
{
    return step_by_one(cm, SM_DECR_INT, CmMessage::IllegalDecrement);
}

bool cm_init_value_begin(CmContext& cm)
{
    // Noted before the value is compiled, so that finish_initial_value can cut the pool back: with
    // 12 constants now and 3 more for the value, it returns to 12.
    cm.declaration.pool_length = cm_constant_pool(cm).length();
    cm_begin_side_code(cm);
    return true;
}

bool cm_init_local_value(CmContext& cm)
{
    // With a routine open the name is looked up among its locals, otherwise among the group's
    // variables.
    ObVarTable& table = cm.ob().open_routine ? cm.ob().open_routine->locals : cm.group->variables;
    OtValue* variable = table.find(cm.declaration.last_declared);
    // An external variable's value is for its own declaration to give.
    if (variable && variable->pass_mark() == pass_alias)
        return CM_COMPILER_ERROR(cm, CmMessage::InvalidInitializer);
    return finish_initial_value(cm, variable);
}

bool cm_init_field_value(CmContext& cm)
{
    // The value goes into the field's place in the type being defined, and is checked, run and
    // cleaned up like a variable's.
    return finish_initial_value(
        cm, OB_GET_FIELD_INIT_VALUE(cm.ob(), *cm.group, cm.definition.type, cm.declaration.last_declared));
}

} // namespace kv
