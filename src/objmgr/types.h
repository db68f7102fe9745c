// Declaring and finding the types of a group, and following a type word to where it is defined.
//
// A system class or enumeration has the same type word in every group. Any other word means
// something only together with its group: there it names a type of the group itself, a reference to
// the global class of another group, or a class nested in such a class.
#pragma once

#include "objmgr/context.h"

namespace kv {

// A type where it is defined. False when there is none.
struct ObClass {
    ObGroup* group = nullptr;
    ObTypeDesc* desc = nullptr;

    explicit operator bool() const { return desc != nullptr; }
    [[nodiscard]] ObTypeWord type() const { return desc ? desc->type : no_type; }
    [[nodiscard]] ObClassId id() const { return desc ? ObClassId{group->index, desc->type} : ObClassId{}; }
    [[nodiscard]] const std::string& name() const { return group->types.names.name(type_index(desc->type)); }
    friend bool operator==(const ObClass&, const ObClass&) = default;
};

// Follows references, loading groups as needed. Sets search_status.
ObClass ob_resolve_class(ObContext& context, ObGroup* group, ObTypeWord type);
ObClass ob_resolve_class(ObContext& context, ObClassId id);
// The same in place: on failure the group becomes null and the type no_type.
bool OB_CLASS_INDIRECT(ObContext& context, ObGroup*& group, ObTypeWord& type);
ObTypeDesc* OB_GET_CLASS_ENTRY(ObContext& context, ObGroup*& group, ObTypeWord type);
// Follows nothing: null for a reference, a basic type and an unknown word.
ObTypeDesc* OB_GET_CLASS_DESC(ObContext& context, ObGroup& group, ObTypeWord type);
// The name by which the group knows a class or enumeration; empty for any other word.
std::string_view ob_type_name(ObContext& context, const ObGroup& group, ObTypeWord type);

// For a class the two words are its ancestor and the class it lies within; for a Secondary, the
// secondary and the primary class. A type of that name is used again. no_type when the table is full.
ObTypeWord OB_TYPE_DECLARE(ObContext& context, ObGroup& group, std::string_view name, ObTypeScope scope,
    ObTypeKind kind, ObTypeWord word1 = no_type, ObTypeWord word2 = no_type);
// Looks in that group alone.
ObTypeWord OB_TYPE_REFERENCE(ObContext& context, const ObGroup* group, std::string_view name);
// Looks in the group of the class and then in those of its ancestors; `group` becomes the last one tried.
ObTypeWord ob_type_reference_indirect(ObContext& context, ObGroup*& group, ObTypeWord type, std::string_view name);
void ob_type_delete(ObContext& context, ObGroup& group, ObTypeWord type);

// The types that the group itself defines, in the order of their type words.
std::vector<ObClass> ob_get_types(ObGroup& group);

// These bracket the declaration of a type's members.
void OB_TYPE_INIT_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type, bool is_enumeration);
bool OB_TYPE_DECL_PROCESS(ObContext& context, ObGroup& group, ObTypeWord type);

// The group's word for a type of that name: its own, a system type, or a new reference to the global
// class of another group, which the group then depends on at that ObDependencyLevel.
ObTypeWord OB_GET_LOCAL_CLASS(ObContext& context, ObGroup& group, std::string_view name, int level);
ObTypeWord OB_ADD_EXTERNAL_CLASS_REF(
    ObContext& context, std::string_view name, ObGroup& group, ObClassId definition, int level);
// The group's word for any class, nested ones included, whatever it takes to declare.
ObTypeWord ob_import_class(ObContext& context, ObGroup& group, ObClass definition, int level);
ObTypeWord OB_DECL_INDIRECT_SEC_CLASS(
    ObContext& context, ObGroup& group, std::string_view primary_name, std::string_view secondary_name);
// Declares in the group a descendant, of the same name, of a class nested in an ancestor.
ObTypeWord ob_declare_inherited_class(
    ObContext& context, ObGroup& group, std::string_view primary_name, std::string_view name, ObTypeWord within);

// These change the record of a reference, and nothing for other types.
void OB_UPDATE_GLOB_CLASS_INSTFLAG(ObContext& context, ObGroup& group, ObTypeWord type, bool instantiated);
void OB_UPDATE_CLASS_REF(ObContext& context, ObGroup& group, ObTypeWord type, int level, bool is_ancestor);

} // namespace kv
