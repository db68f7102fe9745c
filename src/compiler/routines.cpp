// The actions for the heads and ends of functions, subroutines and event scripts, and for prototypes.
//
// A head is gathered whole before anything is declared, so a refused one leaves its class untouched.
#include "objmgr/routines.h"

#include "compiler/calls.h"
#include "compiler/control_flow.h"
#include "compiler/declarations.h"
#include "compiler/emit.h"
#include "compiler/names.h"
#include "objmgr/events.h"
#include "typedefs/builtins.h"

namespace kv {

namespace {

// A function's stored record has a byte for their number.
constexpr std::size_t max_arguments = 255;

// Null unless the type is a class that the compiled group defines.
ObTypeDesc* own_class(CmContext& cm, ObTypeWord type)
{
    const ObClass found = ob_resolve_class(cm.ob(), cm.group, type);
    return found.group == cm.group && found.desc->kind == ObTypeKind::Class ? found.desc : nullptr;
}

bool read_head(CmContext& cm)
{
    const CmDeclaredType& type = cm.declaration.type;
    ObFuncEntry& head = cm.routine.head;
    head.name = cm_pop_routine_name(cm).name;
    head.return_type = type.type;
    head.access = cm.access;
    if (type.type == type_decimal && type.low_flags != no_decimal_places)
        CM_COMPILER_ERROR(cm, CmMessage::ReturnPrecisionIgnored);
    return true;
}

bool cm_add_arg_decl(CmContext& cm, ObFuncArg argument)
{
    cm.routine.head.arguments.push_back(std::move(argument));
    return cm.routine.head.arguments.size() <= max_arguments || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

// The flag word of the local that the argument becomes.
std::uint16_t argument_flags(CmContext& cm, bool is_array)
{
    const CmDeclaredType& type = cm.declaration.type;
    int flags = cm_variable_flags(cm, type.type, type.type == type_blob ? 0 : type.low_flags);
    if (cm.routine.pass_mode != ObArgPassMode::Value)
        flags |= cm.routine.pass_mode == ObArgPassMode::Reference ? pass_reference : pass_readonly;
    return static_cast<std::uint16_t>(flags | (is_array ? value_array : 0));
}

bool declare_arguments(CmContext& cm)
{
    auto flags = cm.routine.argument_flags.begin();
    for (const ObFuncArg& argument : cm.routine.head.arguments) {
        if (!cm_declare_with_flags(
                cm, argument.name, *flags++, argument.type, argument.array ? &*argument.array : nullptr))
            return false;
    }
    return true;
}

void publish_function(CmContext& cm, std::string_view name, ObTypeWord owner, int routine_id)
{
    if (cm.routine_is_global)
        OB_ADD_GLBSYM_FUNC(cm.ob(), *cm.group, name, ObSymbolScope::Declaration, owner, routine_id);
}

bool cannot_open(CmContext& cm)
{
    return CM_COMPILER_ERROR(cm, CmMessage::CannotOpenRoutine, {cm.routine.head.name});
}

// After a syntax error, a section or a routine may have been left open.
void begin_script(CmContext& cm)
{
    OB_CLOSE_ROUTINE(cm.ob());
    cm.section = CmSection::None;
    cm.statements = {};
}

bool finish_code(CmContext& cm)
{
    const bool is_function = cm.routine.head.return_type != type_void;
    if (!cm_check_labels(cm))
        return false;
    if (is_function && !cm.routine.return_seen)
        return CM_COMPILER_ERROR(cm, CmMessage::MustReturnValue);
    // A function that runs into this return has failed to give its value.
    if (!cm_add_pcode_noline(cm, {SM_RETURN, false, is_function}))
        return false;
    return !cm.gen_code || OB_CONVERT_VARS_TO_CONST(cm.ob(), *cm.group)
        || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

void classify_prototype(CmContext& cm)
{
    ObFuncEntry& head = cm.routine.head;
    if (cm.section == CmSection::TypePrototypes)
        head.place = ObFuncPlace::TypePrototypes;
    else if (cm.section != CmSection::ForwardPrototypes)
        head.place = ObFuncPlace::ExternalBlock;
    if (head.kind == ObRoutineKind::External || !is_system_type(cm.definition.type))
        return;
    if (const int number = FN_SYSFUNCSRCH(head.name); number != not_found) {
        head.kind = ObRoutineKind::BuiltIn;
        head.builtin_number = number;
    }
}

bool set_pass_mode(CmContext& cm, ObArgPassMode mode)
{
    cm.routine.pass_mode = mode;
    return true;
}

} // namespace

bool cm_scope_global(CmContext& cm)
{
    cm.routine_is_global = true;
    return true;
}

bool cm_scope_system(CmContext& cm)
{
    return cm_scope_global(cm);
}

bool cm_routine_begin(CmContext& cm)
{
    cm.routine = {};
    cm.declaration = {};
    // The return type comes before the head is known as a prototype's, and only those stand in types.
    cm.routine.in_prototype_head = cm.definition.type != no_type;
    return true;
}

bool cm_function_head(CmContext& cm)
{
    begin_script(cm);
    return read_head(cm);
}

bool cm_prototype_head(CmContext& cm)
{
    return read_head(cm);
}

bool cm_arg_pass_value(CmContext& cm)
{
    return set_pass_mode(cm, ObArgPassMode::Value);
}

bool cm_arg_pass_ref(CmContext& cm)
{
    return set_pass_mode(cm, ObArgPassMode::Reference);
}

bool cm_arg_pass_readonly(CmContext& cm)
{
    return set_pass_mode(cm, ObArgPassMode::ReadOnly);
}

bool cm_proto_arg(CmContext& cm)
{
    return cm_add_arg_decl(cm, {cm.take_name(), cm.declaration.type.type, cm.routine.pass_mode, std::nullopt});
}

bool cm_proto_arg_array(CmContext& cm)
{
    return cm_add_arg_decl(
        cm, {cm.expression.kept_name, cm.declaration.type.type, cm.routine.pass_mode, cm_arraydef(cm)});
}

bool cm_proto_varargs(CmContext& cm)
{
    return cm_add_arg_decl(cm, {"...", no_type, ObArgPassMode::VariableList, std::nullopt});
}

bool cm_argument(CmContext& cm)
{
    cm.routine.argument_flags.push_back(argument_flags(cm, false));
    return cm_proto_arg(cm);
}

bool cm_argument_array(CmContext& cm)
{
    cm.routine.argument_flags.push_back(argument_flags(cm, true));
    return cm_proto_arg_array(cm);
}

bool cm_proto_library(CmContext& cm)
{
    cm.routine.head.kind = ObRoutineKind::External;
    cm.routine.head.library = cm.lexer.take<std::string>();
    return true;
}

bool cm_prototype_end(CmContext& cm)
{
    classify_prototype(cm);
    const ObFuncEntry& head = cm.routine.head;
    const ObTypeWord owner = cm.definition.type;
    ObTypeDesc* desc = own_class(cm, owner);
    if (!desc)
        return cannot_open(cm);

    const ObFuncDeclResult declared = OB_TYPE_FUNC_DECL(cm.ob(), *cm.group, owner, head);
    if (declared.outcome == ObFuncDeclOutcome::Added) {
        const int routine_id =
            OB_ROUT_DECLARE(cm.ob(), *cm.group, *desc, head.name, head.return_type, head.kind, declared.index);
        if (routine_id == not_found)
            return CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
        OB_UPDATE_FUNC_MOD_ID(cm.ob(), declared.index, routine_id);
        const ObFuncTable& pending = cm.ob().pending.functions;
        publish_function(cm, cm_link_name(pending, pending[declared.index]), owner, routine_id);
    } else {
        CM_COMPILER_ERROR(cm, CmMessage::DuplicateRoutine, {head.name});
    }
    cm.routine = {};
    cm.routine_is_global = cm.section == CmSection::TypePrototypes;
    return true;
}

bool cm_function_args_end(CmContext& cm)
{
    ObFuncEntry& head = cm.routine.head;
    ObTypeDesc* desc = own_class(cm, cm.type_index);
    if (!desc)
        return cannot_open(cm);
    auto declare_routine = [&] { return OB_ROUT_DECLARE(cm.ob(), *cm.group, *desc, head.name, head.return_type); };

    // Declaring a routine empties it, so an existing one waits until the head is known to be its own.
    const int existing = ob_find_function_routine(*desc, head.name);
    head.routine_id = existing != not_found ? existing : declare_routine();
    if (head.routine_id == not_found)
        return CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
    if (ob_type_func_define(cm.ob(), *cm.group, cm.type_index, head).outcome == ObFuncDeclOutcome::Clash)
        return CM_COMPILER_ERROR(cm, CmMessage::DuplicateRoutine, {head.name});

    cm.routine_number = existing != not_found ? declare_routine() : head.routine_id;
    if (!OB_OPEN_ROUTINE(cm.ob(), *desc, cm.routine_number))
        return cannot_open(cm);
    publish_function(cm, head.name, cm.type_index, cm.routine_number);
    return declare_arguments(cm);
}

bool cm_event_object_name(CmContext& cm)
{
    const std::string name = cm.take_name();
    cm.event_object_type = OB_TYPE_REFERENCE(cm.ob(), cm.group, name);
    return own_class(cm, cm.event_object_type) || CM_COMPILER_ERROR(cm, CmMessage::InvalidObjectName, {name});
}

bool cm_event_script_begin(CmContext& cm)
{
    begin_script(cm);
    cm.routine = {};
    cm.routine_is_global = false;
    if (const ObTypeWord named = std::exchange(cm.event_object_type, no_type); named != no_type)
        cm.type_index = named;
    const std::string& name = cm.routine.head.name = cm_pop_routine_name(cm).name;

    ObTypeDesc* desc = own_class(cm, cm.type_index);
    if (!desc || OB_TYPE_EVENT_REF(cm.ob(), cm.group, cm.type_index, name) == not_found)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalEvent, {name});
    cm.routine_number = OB_EVENT_DECLARE(cm.ob(), *cm.group, *desc, name);
    return OB_OPEN_EVENT_ROUTINE(cm.ob(), *desc, cm.routine_number) || cannot_open(cm);
}

bool cm_routine_end(CmContext& cm)
{
    const bool finished = finish_code(cm);
    OB_CLOSE_ROUTINE(cm.ob());
    cm.routine = {};
    cm.routine_is_global = false;
    return finished;
}

} // namespace kv
