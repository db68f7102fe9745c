// The fields of a class: its attributes, its instance variables and the classes nested in it.
//
// An instance addresses a field by its number, counted across the ancestry, ancestors first. A class
// may declare an inherited field again, as a shadow, to give it another initial value.
#pragma once

#include "objmgr/types.h"

namespace kv {

struct ObFieldDeclResult {
    // In the class's own table; not_found when the class has the name already, or inherits it as
    // something else.
    int index = not_found;
    bool clashes_with_instvar = false;
};

// `array` is given exactly when the flags have the array bit.
ObFieldDeclResult OB_TYPE_FIELD_DECL(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name,
    std::uint16_t flags, ObTypeWord field_type, const ObArrayDef* array = nullptr);
// Declares the field that holds an instance of a nested class.
void ob_type_field_add(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name, ObTypeWord nested);
void ob_type_field_delete(ObContext& context, ObGroup& group, ObTypeWord type, std::string_view name);
// Deletes the instance variables, before their block is compiled again.
void OB_TYPE_FIELD_CLEAR_INSTVARS(ObContext& context, ObGroup& group, ObTypeWord type);

// By the index in the class's own table; null when there is no such field.
OtValue* OB_GET_FIELD_INIT_VALUE(ObContext& context, ObGroup& group, ObTypeWord type, int index);
// For a cursor or a procedure: the offset that the field holds.
void OB_SET_FIELD_INIT_VALUE(ObContext& context, ObGroup& group, ObTypeWord type, int index, std::int32_t datum);
// Makes room in the group's constant pool for the initial values; false when they do not fit.
bool OB_CONVERT_FIELDS_TO_CONST(ObContext& context, ObGroup& group, ObTypeWord type);

struct ObFieldRef {
    int number = not_found;
    ObTypeWord type = no_type; // a word of type_group
    ObGroup* type_group = nullptr;
    bool is_array = false;
    ObClass owner;         // the class that declares the field
    int index = not_found; // in the owner's table
    OtValue* initial = nullptr;
};

// Looks in the class's own table alone, where a shadow counts too.
std::optional<ObFieldRef> OB_TYPE_FIELD_SEARCH(
    ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name);
// Looks in the class and its ancestors, with the rights of the calling class when one is given. A field
// that holds a nested class is typed as the searched class's own descendant of it, when there is one.
// No group is changed, so it may be used while scripts run.
std::optional<ObFieldRef> OB_TYPE_FIELD_REF(ObContext& context, ObGroup* group, ObTypeWord type, std::string_view name,
    ObGroup* calling_group = nullptr, ObTypeWord calling_type = no_type);

// Points into the groups of the ancestry, and holds while the context's group_epoch does.
struct ObFieldInfo {
    std::string_view name;
    const OtValue* declared = nullptr; // its flags and type, as `owner` declares them
    ObClass owner;
    const OtValue* initial = nullptr; // the nearest shadow's value, or `declared`
    ObClass initial_owner;            // whose group the type word of `initial` belongs to
};

// Every field by its number; nothing when an ancestor is missing.
std::optional<std::vector<ObFieldInfo>> OB_GET_TYPE_FIELD_INFO(ObContext& context, ObGroup* group, ObTypeWord type);
// The same fields with their declared values only, which shadows do not change; cheaper, since no name is
// looked up.
std::optional<std::vector<ObFieldInfo>> ob_declared_field_info(ObContext& context, ObGroup* group, ObTypeWord type);

} // namespace kv
