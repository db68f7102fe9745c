// The actions for names, THIS, PARENT, fields, CREATE and DESTROY, and for the end of an expression.
#include "compiler/operands.h"

#include "compiler/emit.h"
#include "objmgr/ancestry.h"
#include "objmgr/fields.h"
#include "objmgr/routines.h"

namespace kv {

namespace {

// What PARENT is in a user object, which may be placed in anything.
constexpr ObTypeWord class_of_unknown_parent = 16443;

RtOpcode push_opcode(const CmVariable& variable)
{
    // The passing mark decides between a value and a reference. A global of another group carries
    // `pass_alias`, so it is pushed by a GLOBREF opcode, local or shared depending on where its
    // alias was declared.
    const int pass_mark = variable.flags & value_pass_mark;
    if (variable.of_group)
        return pass_mark == pass_plain ? SM_PUSH_SHARED_VAR : SM_PUSH_SHARED_GLOBREF;
    if (pass_mark == pass_alias)
        return SM_PUSH_LOCAL_GLOBREF;
    return pass_mark == pass_reference ? SM_PUSH_LOCAL_ARGREF : SM_PUSH_LOCAL_VAR;
}

int dimensions_of(const OtValue* declared)
{
    // Without a declared array value to ask, one dimension is assumed.
    return declared && declared->array() ? declared->array()->def().dimensions() : 1;
}

std::optional<ObFieldRef> find_field(CmContext& cm, const ObClass& owner, const std::string& name)
{
    // Owners may be empty, as when there is no parent, and enumerations have no fields. Both count
    // as "not found", so callers can try a list of owners without testing each.
    if (!owner || owner.desc->kind != ObTypeKind::Class)
        return std::nullopt;
    return OB_TYPE_FIELD_REF(cm.ob(), owner.group, owner.type(), name, cm.group, cm.type_index);
}

// The object is on the stack already. A field of a user's class carries its name, by which it is
// found again when that class has changed.
bool cm_emit_field_access(CmContext& cm, const ObFieldRef& field, const std::string& name)
{
    const OtFieldConst record{static_cast<std::uint16_t>(field.number)};
    const std::optional<ObConstOffset> offset =
        is_system_type(field.owner.type()) ? cm_store_record(cm, record) : cm_store_named_record(cm, record, name);
    cm_type_push(cm,
        {.type = field.type,
            .group = field.type_group,
            .is_array = field.is_array,
            .dimensions = dimensions_of(field.initial),
            .is_lvalue = true});
    // The order matters: the object is below, the field's record goes on top of it, and SM_DOT
    // works on the two.
    return offset && cm_emit_op(cm, SM_PUSH_CONST_REF, *offset) && cm_emit_op(cm, SM_DOT);
}

// While a script is only checked, an unknown name becomes a variable without a type, so that it is
// reported once.
bool push_undefined(CmContext& cm, const std::string& name)
{
    // When code is generated the unknown name is an error, and no variable is declared for it.
    if (cm.gen_code)
        return CM_COMPILER_ERROR(cm, CmMessage::UndefinedVariable, {name});
    CM_COMPILER_ERROR(cm, CmMessage::ImplicitVariable, {name});
    constexpr std::uint16_t flags = value_low_flags | value_unprepared | value_quiet | storage_word;
    return cm_push_variable(cm, {{OB_LOCAL_VAR_DECLARE(cm.ob(), *cm.group, name, flags, type_void), type_void, flags}});
}

} // namespace

bool cm_push_variable(CmContext& cm, const CmVariable& variable)
{
    CmTypeEntry entry{.type = variable.type, .group = cm.group, .is_lvalue = true};
    if (variable.flags & value_array) {
        // Needed only as the place for an answer about the group; the dimensions are all that is
        // used.
        ObGroup* home = nullptr;
        entry.is_array = true;
        entry.dimensions = dimensions_of(cm_declared_value(cm, variable, home));
    }
    // The type stack must follow the run-time stack, so each push in the code has its entry here.
    cm_type_push(cm, std::move(entry));
    return cm_emit_op(cm, push_opcode(variable), variable.number);
}

bool cm_push_identifier(CmContext& cm, const std::string& name)
{
    // The declarations pass runs no code, and what a name stands for may not be compiled yet.
    if (cm.declarations_only())
        return cm_push_variable(cm, {{0, type_void, 0}, true});

    const std::optional<CmVariable> variable = cm_find_variable(cm, name);
    // A message has been given already, so the name must not be tried as a field and reported
    // again.
    if (!variable)
        return false;
    if (variable->exists())
        return cm_push_variable(cm, *variable);

    // The order decides which field wins when several classes have one of that name: the compiled
    // class, then the class around it, then the outermost one. Each comes with the opcode that
    // pushes its object.
    const std::pair<ObClass, RtOpcode> owners[] = {
        {cm.compiled_class(), cm.in_type_block() ? SM_PUSH_PRIMARY : SM_PUSH_THIS},
        {cm_parent_class(cm), SM_PUSH_PARENT},
        {cm_distinct_primary_class(cm), SM_PUSH_PRIMARY},
    };
    for (const auto& [owner, push_owner] : owners) {
        // The owner is pushed first, because the field access expects its object on the stack.
        if (const auto field = find_field(cm, owner, name))
            return cm_emit_op(cm, push_owner) && cm_emit_field_access(cm, *field, name);
    }
    return push_undefined(cm, name);
}

bool cm_check_dot_operand(CmContext& cm, const CmTypeEntry& object)
{
    if (object.is_array)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalArrayUse);
    if (object.type == no_type)
        return CM_COMPILER_ERROR(cm, CmMessage::DotOnUndeterminedType);
    // An untyped object passes here, and cm_expr_dot decides what becomes of it. An enumeration
    // has a class type word but no fields, so it is refused.
    if (object.type == type_void || (is_class_type(object.type) && !cm_is_enumeration(cm, object)))
        return true;
    return CM_COMPILER_ERROR(cm, CmMessage::InvalidDotOperand, {cm_type_text(cm, object)});
}

bool cm_keep_name(CmContext& cm)
{
    // Held until cm_expr_identifier pushes it; another kept name before that would replace it.
    cm.expression.kept_name = cm.take_name();
    return true;
}

bool cm_expr_identifier(CmContext& cm)
{
    return cm_push_identifier(cm, cm.expression.kept_name);
}

bool cm_expr_this(CmContext& cm)
{
    // Not marked as an lvalue, unlike variables and fields.
    cm_type_push(cm, {.type = cm.type_index, .group = cm.group});
    return cm_emit_op(cm, SM_PUSH_THIS);
}

bool cm_expr_parent(CmContext& cm)
{
    if (const ObClass parent = cm_parent_class(cm)) {
        cm_type_push(cm, {.type = parent.type(), .group = parent.group});
        return cm_emit_op(cm, SM_PUSH_PARENT);
    }
    // No enclosing class is known. For these three system classes that means there is no parent;
    // other objects get a general class, so that PARENT can still be used with a dot.
    const ObTypeWord root = ob_system_class_of(cm.ob(), cm.compiled_class());
    if (root == class_window || root == class_menu || root == class_application)
        return CM_COMPILER_ERROR(cm, CmMessage::NoParent);
    cm_type_push(cm, {.type = class_of_unknown_parent, .group = cm.ob().typedef_group});
    return cm_emit_op(cm, SM_PUSH_PARENT);
}

bool cm_expr_field_name(CmContext& cm)
{
    cm.expression.field_name = cm.take_name();
    return true;
}

bool cm_expr_dot(CmContext& cm)
{
    const std::string& name = cm.expression.field_name;
    const CmTypeEntry object = cm_type_pop(cm);
    if (!cm_check_dot_operand(cm, object))
        return false;
    // If the code will not run, the field of an untyped object can't be checked and needn't be
    // emitted. Only a type entry is left for the rest of the expression.
    if (object.type == type_void && !cm.code_will_run()) {
        cm_type_push(cm, {.is_lvalue = true});
        return true;
    }

    // The type word is resolved in the object's own group, which need not be the compiled one.
    const ObClass owner = ob_resolve_class(cm.ob(), object.group, object.type);
    const std::optional<ObFieldRef> field = find_field(cm, owner, name);
    if (!field)
        return CM_COMPILER_ERROR(cm, CmMessage::UnknownField, {name, cm_type_text(cm, object)});
    // The code now holds a field number of that object, and must be compiled again when it changes.
    const ObClass primary = ob_primary_class(cm.ob(), owner);
    // Called for the dependency it records, so the returned word is dropped.
    cm_import_type(cm, primary.group, primary.type(), depends_on_fields);
    return cm_emit_field_access(cm, *field, name);
}

bool cm_create_expr(CmContext& cm)
{
    const std::string name = cm.take_name();
    const std::optional<ObTypeWord> type = cm_find_type(cm, name);
    if (!type)
        return false;
    const ObClass created = ob_resolve_class(cm.ob(), cm.group, *type);
    // An unknown name comes back as `no_type`, not as a failure, and is caught here together with
    // enumerations.
    if (!created || created.desc->kind != ObTypeKind::Class)
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalCreate, {name});
    const ObTypeWord within = created.desc->within;
    // `within` is a word of the created class's group and has to be resolved there before the two
    // classes can be compared. With `no_type` the class may be created from anywhere.
    if (within != no_type && ob_resolve_class(cm.ob(), created.group, within) != cm.compiled_class())
        return CM_COMPILER_ERROR(cm, CmMessage::CreatedOutsideWithin, {name});

    // Set directly, without a push and pop on the type stack, so what reads the finished
    // expression finds the new object's type here.
    cm.expression.last = {.type = *type, .group = cm.group};
    const std::optional<ObConstOffset> text = cm_store_text(cm, name);
    return text && cm_emit_op(cm, SM_CREATE, *text);
}

bool cm_destroy(CmContext& cm)
{
    const CmTypeEntry& object = cm.expression.last;
    const bool is_object = is_class_type(object.type) && !cm_is_enumeration(cm, object);
    // An untyped operand is let through, since its type is not known at compile time.
    if (object.is_array || !(is_object || object.is_untyped()))
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalDestroy, {cm_type_text(cm, object)});
    return cm_emit_op(cm, SM_DESTROY);
}

bool cm_expr_end(CmContext& cm)
{
    // Takes the finished expression's type off the stack and leaves it where the next action reads
    // it, such as cm_destroy or the number checks of FOR. The next finished expression overwrites
    // it.
    cm.expression.last = cm_type_pop(cm);
    return true;
}

bool cm_stmt_expression(CmContext& cm)
{
    // Only a call may stand alone as a statement; `a + b` by itself is refused.
    if (!cm.expression.last.is_call)
        return CM_COMPILER_ERROR(cm, CmMessage::InvalidStatement);
    return cm_emit_op(cm, SM_LVALUE_EXPR);
}

} // namespace kv
