// The actions for routine names, function calls and CALL.
#include "compiler/calls.h"

#include "compiler/call_resolution.h"
#include "compiler/emit.h"
#include "compiler/lists.h"
#include "compiler/operands.h"
#include "objmgr/events.h"

namespace kv {

namespace {

// Turns parsed routine names, function calls and CALL statements into type checks and
// instructions. A name is pushed with its qualifier before the arguments are compiled and popped
// once they are done, so nested calls each find their own. The call actions pop the name and then
// the arguments, resolve the function, check that a used result exists, and emit the code. Each
// action returns false after a failure, which ends its chain of steps.
bool push_routine_name(CmContext& cm, std::string name)
{
    cm.expression.name_stack.push_back({std::move(name), std::exchange(cm.expression.pending_qualifier, std::nullopt)});
    return true;
}

// A value counts as used when an assignment is waiting or the call stands inside a list. Callers
// pop the call's own arguments first, so a list that remains belongs to something around it.
bool check_result_use(CmContext& cm, const CmCall& call)
{
    const bool value_is_used = cm.expression.assignment_target || !cm.expression.lists.empty();
    return call.return_type != type_void || !value_is_used || CM_COMPILER_ERROR(cm, CmMessage::NoReturnValue);
}

// Pushes the result type and emits the instruction for the call's kind. The count is that of the
// arguments, including the object for FirstArgument.
bool emit_call(CmContext& cm, const std::string& name, const CmCall& call, int count)
{
    cm_type_push(cm, {.type = call.return_type, .group = cm.group, .is_call = true});
    // System calls carry their number in the instruction; the other kinds refer to a stored record
    // that also holds the name.
    if (call.kind == CmCallKind::System)
        return cm_emit_op(cm, SM_SYSFUNCCALL, call.number, count);

    const auto record =
        cm_store_named_record(cm, OtCallConst{static_cast<std::uint16_t>(call.number), call.qualifier}, name);
    if (!record)
        return false;
    // The object is pushed after the arguments and so lies above them. The bit in the count tells
    // this apart from a first argument, which lies below.
    auto call_on = [&](RtOpcode push_object) {
        return cm_emit_op(cm, push_object) && cm_emit_op(cm, SM_DOTFUNCCALL, *record, count | object_on_top_bit);
    };
    switch (call.kind) {
    case CmCallKind::External:
        return cm_emit_op(cm, SM_DLLFUNCCALL, *record, count);
    case CmCallKind::Global:
        return cm_emit_op(cm, SM_GLOBFUNCCALL, *record, count);
    case CmCallKind::FirstArgument:
        // The object is not counted as an argument: w.f(x) arrives with a count of 2 and is
        // emitted with 1.
        return cm_emit_op(cm, SM_DOTFUNCCALL, *record, count - 1);
    case CmCallKind::Parent:
        return call_on(SM_PUSH_PARENT);
    case CmCallKind::Primary:
        return call_on(SM_PUSH_PRIMARY);
    default:
        return call_on(SM_PUSH_THIS);
    }
}

} // namespace

// The stack must not be empty; each call action pops exactly one name.
CmRoutineName cm_pop_routine_name(CmContext& cm)
{
    CmRoutineName name = std::move(cm.expression.name_stack.back());
    cm.expression.name_stack.pop_back();
    return name;
}

bool cm_routine_name_ident(CmContext& cm)
{
    return push_routine_name(cm, cm.take_name());
}

bool cm_routine_name_close(CmContext& cm)
{
    return push_routine_name(cm, "close");
}

bool cm_routine_name_create(CmContext& cm)
{
    return push_routine_name(cm, "create");
}

bool cm_routine_name_destroy(CmContext& cm)
{
    return push_routine_name(cm, "destroy");
}

bool cm_routine_name_open(CmContext& cm)
{
    // The lower-case spelling matters, since the search for system functions compares against
    // "open" to mark the window's class.
    return push_routine_name(cm, "open");
}

bool cm_routine_name_update(CmContext& cm)
{
    return push_routine_name(cm, "update");
}

// The qualifier waits in pending_qualifier until the next routine name takes it, so it must be set
// before that name is pushed.
bool cm_qualifier_type(CmContext& cm)
{
    const CmDeclaredType& named = cm.declaration.type;
    if (!is_class_type(named.type))
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalType, {named.name});
    cm.expression.pending_qualifier = {named.name, named.type};
    return true;
}

bool cm_qualifier_super(CmContext& cm)
{
    const ObClass compiled = cm.compiled_class();
    if (!compiled || !is_class_type(compiled.desc->ancestor))
        return CM_COMPILER_ERROR(cm, CmMessage::SuperWithoutAncestor);
    const ObTypeWord ancestor = compiled.desc->ancestor;
    // The ancestor's real name is looked up because messages about the qualifier print it.
    cm.expression.pending_qualifier = {std::string(ob_type_name(cm.ob(), *cm.group, ancestor)), ancestor};
    return true;
}

// The steps are joined by &&, so nothing is emitted for a call that was not resolved or whose
// missing result is used.
bool cm_expr_funccall(CmContext& cm)
{
    const auto [name, qualifier] = cm_pop_routine_name(cm);
    const std::vector<ObActualArg> arguments = cm_pop_arglist(cm);
    const std::optional<CmCall> call =
        qualifier ? cm_resolve_qualified_call(cm, name, *qualifier, arguments) : cm_resolve_call(cm, name, arguments);
    return call && check_result_use(cm, *call) && emit_call(cm, name, *call, static_cast<int>(arguments.size()));
}

// The object's code came before that of the arguments, so it is called like a first argument.
bool cm_expr_dotcall(CmContext& cm)
{
    const std::string name = cm_pop_routine_name(cm).name;
    const std::vector<ObActualArg> arguments = cm_pop_arglist(cm);
    // The object's type was pushed before the arguments, so it can be popped only after them.
    const CmTypeEntry object = cm_type_pop(cm);
    if (!cm_check_dot_operand(cm, object))
        return false;

    const int count = static_cast<int>(arguments.size()) + 1;
    // An object without a type has no class to search. The call is emitted with slot 0 and a void
    // result, and skipping check_result_use avoids a message about a missing return value.
    if (object.type == type_void)
        return emit_call(cm, name, {.kind = CmCallKind::FirstArgument}, count);
    const std::optional<CmCall> call = cm_resolve_dot_call(cm, name, object, arguments);
    return call && check_result_use(cm, *call) && emit_call(cm, name, *call, count);
}

// An event that the class lacks is no error here: the run looks for it again by name.
bool cm_stmt_call(CmContext& cm)
{
    const auto [name, qualifier] = cm_pop_routine_name(cm);
    // CALL needs a class to look in, so a name without a qualifier is refused as a syntax error.
    if (!qualifier)
        return CM_COMPILER_ERROR(cm, CmMessage::SyntaxError);
    const int event = OB_TYPE_EVENT_REF(cm.ob(), cm.group, qualifier->type, name);
    const auto record =
        cm_store_named_record(cm, OtEventConst{static_cast<std::uint16_t>(event), qualifier->type}, name);
    return record && cm_emit_op(cm, SM_EVENTCALL, *record);
}

} // namespace kv
