// The painters' operations on classes.
#include "objmgr/classes.h"

#include "objmgr/ancestry.h"
#include "objmgr/fields.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "objmgr/variables.h"
#include "shared/strings.h"

namespace kv {
namespace {

// Both ways of declaring end here. The id returned carries the given group even on failure; its
// type is then no_type.
ObClassId declare_class(
    ObContext& context, ObGroupIndex index, std::string_view given_name, ObClassId ancestor, ObTypeWord within)
{
    // OB_CLASS_REFERENCE lowers its name in the same way, so a class declared as "W_Main" is found
    // under any spelling of its letters.
    const std::string name = ascii_lower(given_name);
    ob_trace_printf(*context.trace, trace_classes, "Class : %s\n", name.c_str());
    ObGroup* group = OB_GROUP_DATA(context, index);
    if (!group)
        return {index, no_type};
    // The ancestor may be defined in another group, where its word has a meaning of its own.
    // Importing it yields a word of this group, which is what the declaration needs. The level
    // depends_on_ancestor is also the one by which the compile list recognizes references to
    // ancestors.
    const ObTypeWord local_ancestor =
        ob_import_class(context, *group, ob_resolve_class(context, ancestor), depends_on_ancestor);
    const ObTypeWord type =
        OB_TYPE_DECLARE(context, *group, name, ObTypeScope::Group, ObTypeKind::Class, local_ancestor, within);
    // The field bears the name of the class and has it as its type: declaring cb_ok within w_main
    // gives w_main a field cb_ok of type cb_ok. A failed declaration adds no field.
    if (type != no_type && within != no_type)
        ob_type_field_add(context, *group, within, name, type);
    return {index, type};
}

// The source is matched to the classes by name, so it has to be read before a name goes or changes.
ObClass class_to_edit(ObContext& context, ObClassId id)
{
    const ObClass edited = ob_resolve_class(context, id);
    // System types are not to be edited. The empty class returned makes OB_CLASS_DELETE and
    // OB_CLASS_RENAME return without a change.
    if (!edited || is_system_type(edited.type()))
        return {};
    OB_LOAD_GROUP_SOURCE(context, edited.group->index);
    return edited;
}

} // namespace

ObClassId OB_CLASS_DECLARE(
    ObContext& context, ObGroupIndex group, std::string_view name, ObTypeWord ancestor, ObTypeWord within)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_declare");
    // Here the ancestor is a word of the same group; OB_CLASS_DECLARE_INH takes one with a group
    // of its own.
    return declare_class(context, group, name, {group, ancestor}, within);
}

ObClassId OB_CLASS_DECLARE_INH(
    ObContext& context, ObGroupIndex group, std::string_view name, ObClassId ancestor, ObTypeWord within)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_declare_inh");
    return declare_class(context, group, name, ancestor, within);
}

ObClassId OB_CLASS_REFERENCE(ObContext& context, ObGroupIndex group, std::string_view name)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_reference");
    return {group, OB_TYPE_REFERENCE(context, OB_GROUP_DATA(context, group), ascii_lower(name))};
}

std::string OB_CLASS_NAME(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_name");
    // The word of a system type is looked up in the typedef group, whatever group the id names.
    const ObGroup* group = is_system_type(id.type) ? context.typedef_group : OB_GROUP_DATA(context, id.group);
    return group ? std::string(ob_type_name(context, *group, id.type)) : std::string();
}

void OB_CLASS_DELETE(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_delete");
    const ObClass doomed = class_to_edit(context, id);
    if (!doomed)
        return;
    // The field in the outer class goes first, while the class can still supply its name and the
    // word of the class around it.
    ob_type_field_delete(context, *doomed.group, doomed.desc->within, doomed.name());
    ob_type_delete(context, *doomed.group, doomed.type());
}

void OB_CLASS_RENAME(ObContext& context, ObClassId id, std::string_view new_name)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_class_rename");
    const ObClass renamed = class_to_edit(context, id);
    if (!renamed)
        return;
    const std::string name = ascii_lower(new_name);
    ObGroup& group = *renamed.group;
    ob_trace_printf(
        *context.trace, trace_classes, "Old Class : %s, New Class : %s\n", renamed.name().c_str(), name.c_str());

    // A class that is not nested has no outer descriptor, and this step falls away.
    if (ObTypeDesc* outer = OB_GET_CLASS_DESC(context, group, renamed.desc->within)) {
        if (const int field = outer->fields.reference(renamed.name()); field != not_found)
            outer->fields.rename(field, name);
    }
    const int symbol = ob_glbsym_find(group.symbols, renamed.name(), ObSymbolKind::Class, ObSymbolScope::Declaration);
    if (symbol != not_found)
        group.symbols.rename(symbol, name);
    // The type's own name changes last, because the field and the symbol above are both looked up
    // by the old one. Renaming cb_1 within w_main to "CB_OK" thus turns the field, the symbol if
    // there is one, and then the type into cb_ok.
    group.types.names.rename(type_index(renamed.type()), name);
    ob_forget_classes(context);
}

ObClassId OB_GET_PARENT_CLASS(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_get_parent_class");
    const ObClass child = ob_resolve_class(context, id);
    // The ancestor word was read from the descriptor in child.group, so it is paired with that
    // group's index and not with id.group.
    return child ? ObClassId{child.group->index, child.desc->ancestor} : ObClassId{id.group, no_type};
}

ObClassId OB_GET_WITHIN_CLASS(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_get_within_class");
    const ObClass nested = ob_resolve_class(context, id);
    return nested ? ObClassId{nested.group->index, nested.desc->within} : ObClassId{id.group, no_type};
}

bool OB_IS_INH_FROM_USER_CLASS(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_is_inh_from_user_class");
    // The parent is resolved before its scope is tested, so that the word tested is that of the
    // class itself and not the one by which the child's group refers to it.
    return type_scope(ob_resolve_class(context, OB_GET_PARENT_CLASS(context, id)).type()) == ObTypeScope::Group;
}

bool OB_IS_CLASS_INHERITED(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_is_class_inherited");
    const ObClass child = ob_resolve_class(context, id);
    if (!child || child.desc->within == no_type)
        return child && OB_IS_INH_FROM_USER_CLASS(context, id);
    const ObTypeDesc* ancestor = OB_GET_CLASS_DESC(context, *child.group, child.desc->ancestor);
    // A control made directly from a system class has no Secondary ancestor and counts as not
    // inherited.
    return ancestor && ancestor->kind == ObTypeKind::Secondary;
}

ObClassId OB_GET_SEC_CLASS_ANCESTOR(ObContext& context, ObClassId id)
{
    const ObTraceScope trace(*context.trace, trace_classes, "ob_get_sec_class_ancestor");
    const ObClass nested = ob_resolve_class(context, id);
    if (!nested)
        return {id.group, no_type};
    const ObClass primary = ob_primary_class(context, nested);
    ObGroup* group = nested.group;
    // The primary class may lie in another group, so its own word cannot be returned with this
    // group's index. Matching the two chains gives the corresponding word in the group of the
    // nested class.
    const ObTypeWord type = ob_match_class_chains(context, group, nested.type(), primary.group, primary.type());
    return {group->index, type};
}

} // namespace kv
