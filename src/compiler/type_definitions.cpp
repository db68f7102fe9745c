// The actions for TYPE definitions, with their events and enumeration entries, and for the sections
// that add instance variables and prototypes to the class being compiled.
#include "compiler/context.h"
#include "objmgr/ancestry.h"
#include "objmgr/enumerations.h"
#include "objmgr/events.h"
#include "objmgr/fields.h"
#include "objmgr/variables.h"
#include "typedefs/system_events.h"

namespace kv {

namespace {

bool names_itself(const CmContext& cm)
{
    return cm.declaration.type.name == cm.definition.name;
}

bool names_enumeration(const CmContext& cm)
{
    return OB_IS_TYPE_ENUM(cm.ob(), cm.group, cm.declaration.type.type);
}

// In the declarations pass, a class that is out of date is declared as void. It leaves the chain of
// ancestors or of enclosing classes broken until the full compile.
bool names_basic_type(const CmContext& cm)
{
    return is_basic_type(cm.declaration.type.type) && cm.declaration.type.type != type_void;
}

void publish_type(CmContext& cm, ObTypeWord root_class)
{
    if (cm.definition.scope != CmTypeScope::Object)
        OB_ADD_GLBSYM_CLASS(cm.ob(), *cm.group, cm.definition.name, ObSymbolScope::Declaration, depends_on_nothing,
            {cm.group->index, cm.definition.type}, root_class);
}

bool cm_declare_typedef(CmContext& cm, ObTypeKind kind)
{
    CmDefinitionState& definition = cm.definition;
    const bool is_system = definition.scope == CmTypeScope::System;
    const ObTypeDesc* earlier =
        OB_GET_CLASS_DESC(cm.ob(), *cm.group, OB_TYPE_REFERENCE(cm.ob(), cm.group, definition.name));
    // A system type word always leads into the typedef group, and a type cannot change its kind.
    if ((is_system && cm.group != cm.ob().typedef_group) || (earlier && earlier->kind != kind))
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalType, {definition.name});

    definition.type = OB_TYPE_DECLARE(cm.ob(), *cm.group, definition.name,
        is_system ? ObTypeScope::System : ObTypeScope::Group, kind, definition.ancestor, definition.within);
    if (definition.type == no_type)
        return CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
    OB_TYPE_INIT_PROCESS(cm.ob(), *cm.group, definition.type, kind == ObTypeKind::Enumeration);
    if (cm.section != CmSection::Forward)
        cm.type_index = definition.type;
    publish_type(cm, no_type);
    return true;
}

bool declare_enum_entry(CmContext& cm, std::optional<std::int16_t> value)
{
    const CmEnumMode mode = value ? CmEnumMode::Valued : CmEnumMode::Plain;
    const CmEnumMode earlier = std::exchange(cm.definition.enum_mode, mode);
    if (earlier != CmEnumMode::Undecided && earlier != mode)
        return CM_COMPILER_ERROR(cm, CmMessage::MixedEnumeration);
    OB_ENUM_ENTRY_DECL(cm.ob(), *cm.group, cm.definition.type, cm.declaration.name, value);
    return true;
}

bool store_initial_values(CmContext& cm)
{
    return OB_CONVERT_FIELDS_TO_CONST(cm.ob(), *cm.group, cm.definition.type)
        || CM_COMPILER_ERROR(cm, CmMessage::ScriptTooLarge);
}

bool begin_class_section(CmContext& cm, CmSection section)
{
    const ObTypeDesc* desc = OB_GET_CLASS_DESC(cm.ob(), *cm.group, cm.type_index);
    if (!desc || desc->kind != ObTypeKind::Class)
        return CM_COMPILER_ERROR(cm, CmMessage::SyntaxError);
    cm.section = section;
    cm.definition = {.type = cm.type_index};
    cm.access = ObAccess::Public;
    return true;
}

void end_class_section(CmContext& cm)
{
    cm.section = CmSection::None;
    cm.definition = {};
    cm.routine_is_global = false;
}

template <typename Setting>
bool set(Setting& setting, Setting value)
{
    setting = std::move(value);
    return true;
}

} // namespace

bool cm_global_type(CmContext& cm)
{
    return set(cm.definition.scope, CmTypeScope::Global);
}

bool cm_system_type(CmContext& cm)
{
    return set(cm.definition.scope, CmTypeScope::System);
}

bool cm_access_default(CmContext& cm)
{
    return set(cm.access, cm.definition.section_access);
}

bool cm_access_public(CmContext& cm)
{
    return set(cm.access, ObAccess::Public);
}

bool cm_access_private(CmContext& cm)
{
    return set(cm.access, ObAccess::Private);
}

bool cm_access_protected(CmContext& cm)
{
    return set(cm.access, ObAccess::Protected);
}

bool cm_section_public(CmContext& cm)
{
    return set(cm.definition.section_access, ObAccess::Public);
}

bool cm_section_private(CmContext& cm)
{
    return set(cm.definition.section_access, ObAccess::Private);
}

bool cm_section_protected(CmContext& cm)
{
    return set(cm.definition.section_access, ObAccess::Protected);
}

bool cm_typedef_name(CmContext& cm)
{
    return set(cm.definition, {.scope = cm.definition.scope, .name = cm.take_name()});
}

bool cm_event_name_ident(CmContext& cm)
{
    return set(cm.definition.event, {cm.take_name()});
}

bool cm_event_name_open(CmContext& cm)
{
    return set(cm.definition.event, {"open"});
}

bool cm_event_name_close(CmContext& cm)
{
    return set(cm.definition.event, {"close"});
}

bool cm_event_system_id(CmContext& cm)
{
    const std::string name = cm.take_name();
    cm.definition.event.token = FN_SYSEVTSRCH(name);
    return cm.definition.event.token != no_event_token || CM_COMPILER_ERROR(cm, CmMessage::UnknownSystemEvent, {name});
}

bool cm_event_declare(CmContext& cm)
{
    OB_TYPE_EVENT_DECL(cm.ob(), *cm.group, cm.definition.event.name, cm.definition.event.token);
    return true;
}

bool cm_typedef_from(CmContext& cm)
{
    const CmDeclaredType& ancestor = cm.declaration.type;
    if (names_itself(cm) || names_basic_type(cm))
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalAncestor, {ancestor.name});
    if (names_enumeration(cm))
        return CM_COMPILER_ERROR(cm, CmMessage::EnumerationAsAncestor, {ancestor.name});
    cm.definition.ancestor = ancestor.type;
    OB_UPDATE_CLASS_REF(
        cm.ob(), *cm.group, ancestor.type, depends_on_ancestor, cm.definition.scope == CmTypeScope::Global);
    return true;
}

bool cm_typedef_within(CmContext& cm)
{
    if (names_itself(cm) || names_basic_type(cm) || names_enumeration(cm))
        return CM_COMPILER_ERROR(cm, CmMessage::IllegalWithin, {cm.declaration.type.name});
    cm.definition.within = cm.declaration.type.type;
    return true;
}

bool cm_typedef_head(CmContext& cm)
{
    return cm_declare_typedef(cm, ObTypeKind::Class);
}

bool cm_typedef_end(CmContext& cm)
{
    OB_TYPE_DECL_PROCESS(cm.ob(), *cm.group, cm.definition.type);
    publish_type(cm, ob_system_class_of(cm.ob(), ob_resolve_class(cm.ob(), cm.group, cm.definition.type)));
    const bool stored = store_initial_values(cm);
    cm.definition = {};
    cm.routine_is_global = false;
    return stored;
}

bool cm_enum_type_name(CmContext& cm)
{
    return cm_declare_typedef(cm, ObTypeKind::Enumeration);
}

bool cm_enum_entry(CmContext& cm)
{
    return declare_enum_entry(cm, std::nullopt);
}

bool cm_enum_entry_value(CmContext& cm)
{
    return declare_enum_entry(cm, static_cast<std::int16_t>(cm.declaration.integer));
}

bool cm_enum_end(CmContext& cm)
{
    OB_ENUM_DECL_PROCESS(cm.ob(), *cm.group, cm.definition.type);
    cm.definition = {};
    return true;
}

// Object source starts from an empty group, and what its earlier blocks declared must stay.
bool cm_type_variables_begin(CmContext& cm)
{
    if (!begin_class_section(cm, CmSection::InstanceVariables))
        return false;
    if (!cm.block && !std::exchange(cm.instance_variables_replaced, true))
        OB_TYPE_FIELD_CLEAR_INSTVARS(cm.ob(), *cm.group, cm.type_index);
    return true;
}

bool cm_type_variables_end(CmContext& cm)
{
    const bool stored = store_initial_values(cm);
    end_class_section(cm);
    return stored;
}

// External functions are published, so that other objects can link to those of the application. A group's
// compile starts from an empty group, and what the blocks before this one declared stays, in whatever order a
// file has them; a prototypes text compiled alone into its class, as the declaration dialog does, replaces only
// the prototypes, at its first section, and keeps the class's own functions.
bool cm_type_prototypes_begin(CmContext& cm)
{
    if (!begin_class_section(cm, CmSection::TypePrototypes))
        return false;
    const bool replaces = !cm.block && !std::exchange(cm.type_prototypes_replaced, true);
    OB_TYPE_REPROCESS_FUNCS(
        cm.ob(), *cm.group, cm.type_index, {}, replaces ? ObFuncsKept::AllButTypePrototypes : ObFuncsKept::All);
    cm.routine_is_global = true;
    return true;
}

bool cm_forward_prototypes_begin(CmContext& cm)
{
    if (!begin_class_section(cm, CmSection::ForwardPrototypes))
        return false;
    OB_TYPE_REPROCESS_FUNCS(cm.ob(), *cm.group, cm.type_index);
    return true;
}

bool cm_prototypes_end(CmContext& cm)
{
    OB_TYPE_PROCESS_FUNCS(cm.ob(), *cm.group, cm.type_index);
    end_class_section(cm);
    return true;
}

} // namespace kv
