// Whole groups in the hands of the painters.
#include "objmgr/group_editing.h"

#include "objmgr/group_io.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/routines.h"
#include "objmgr/source_entry.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// The source lies where the item is filed, so it is read before the item is filed elsewhere.
bool refile(ObContext& context, ObGroupIndex index, std::string_view library, std::string_view entry_name)
{
    // Nothing is filed for a group whose data cannot be had, so the item, its revision and the
    // classes stay as they were.
    if (!OB_GROUP_DATA(context, index))
        return false;
    // The result is not tested: a group that has no source is filed in its new place all the same.
    OB_LOAD_GROUP_SOURCE(context, index);
    ob_refile_group_item(context, index, ob_library_node(context, library), entry_name);
    // References in other groups keep the revision they were resolved at, so raising it here lets
    // them be told apart from references resolved after the change.
    ++ob_group_item(context, index)->revision;
    ob_forget_classes(context);
    return true;
}

std::string renamed_entry(const ObGroupItem& item, std::string_view new_name)
{
    // The class is taken from the old entry name, so a new name changes what the object is called
    // but never what kind of object the entry holds.
    return ob_entry_name(new_name, ob_entry_class(item.entry_name));
}

// Only as much of the type as orders the source: the compile that follows declares it properly.
bool copy_type(ObContext& context, ObGroup& target, ObClass from)
{
    const ObTypeDesc& source = *from.desc;
    // A system type word means the same in both groups. Any other word counts within the source
    // group's own type table and would lead to an unrelated type in the target, so it is dropped.
    const ObTypeWord ancestor = is_system_type(source.ancestor) ? source.ancestor : no_type;
    ObTypeDesc* copy = OB_GET_CLASS_DESC(
        context, target, OB_TYPE_DECLARE(context, target, from.name(), ObTypeScope::Group, source.kind, ancestor));
    if (!copy)
        return false;
    // Each slot is copied whole, its text together with the flag that says whether the source
    // exists.
    copy->definition = source.definition;
    copy->type_prototypes = source.type_prototypes;
    copy->instance_variables = source.instance_variables;
    copy->forward_prototypes = source.forward_prototypes;
    // Entries without a routine (references, external and built-in functions) have no script to
    // carry over, and neither has a routine whose script is empty.
    for (const auto& entry : source.routines) {
        const ObRoutineEntry& routine = entry.value;
        if (!routine.routine || routine.routine->script.empty())
            continue;
        // Because some entries are skipped, a routine's id in the copy can differ from its id in
        // the source. The script is therefore stored under the id that the declaration returns,
        // not under entry.index.
        const int id = routine.is_event()
            ? OB_EVENT_DECLARE(context, target, *copy, ob_get_event_name_ptr(source, entry.index))
            : OB_ROUT_DECLARE(context, target, *copy, entry.name, no_type);
        ob_get_routine_entry(*copy, id)->script = routine.routine->script;
    }
    // The copy starts with no current event, whatever the declarations above have left there.
    copy->current_event = not_found;
    // Only the definition decides. A type without one is still declared and its scripts copied,
    // but it does not count as source.
    return !source.definition.text.empty();
}

} // namespace

bool OB_GROUP_SAVE(
    ObContext& context, ObGroupIndex index, std::string_view library, std::optional<std::string_view> comment)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_group_save");
    // The move comes first, so that the entries are written to the library where the item is filed
    // by then. If the move fails, nothing is written.
    return OB_MOVE_GROUP(context, index, library)
        && ob_save_group_entries(context, library, index, true, comment) == ObIoStatus::Done;
}

bool OB_RENAME_GROUP(ObContext& context, ObGroupIndex index, std::string_view new_name)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_rename_group");
    ObGroup* group = OB_GROUP_DATA(context, index);
    if (!group)
        return false;
    const std::string name = ascii_lower(new_name);
    ob_trace_printf(
        *context.trace, trace_groups, "Old Group : %s, New Group : %s\n", group->name.c_str(), name.c_str());
    // The item is refiled in the library it is already in, under the new entry name. The group
    // takes its own new name only afterwards, so the source is still read under the old one.
    refile(context, index, OB_GET_GROUP_LIB(context, index), renamed_entry(*ob_group_item(context, index), name));
    group->name = name;
    return true;
}

bool OB_MOVE_GROUP(ObContext& context, ObGroupIndex index, std::string_view library)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_move_group");
    const ObGroupItem* item = ob_group_item(context, index);
    // The nodes are compared by address. A group already in that library is left alone: its source
    // is not loaded and its revision does not rise.
    return item
        && (item->library == &ob_library_node(context, library) || refile(context, index, library, item->entry_name));
}

ObGroupIndex OB_COPY_GROUP(ObContext& context, ObGroupIndex index, std::string_view new_name, std::string_view library)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_copy_group");
    if (!OB_LOAD_GROUP_SOURCE(context, index))
        return no_group;
    const ObGroupItem& item = *ob_group_item(context, index);
    // Holding a pointer of its own keeps the source group alive while the new group is added to
    // the table.
    const std::shared_ptr<ObGroup> source = item.group;
    ObGroup* target = ob_new_group(context, library, renamed_entry(item, new_name));
    return target && ob_copy_group_types(context, *target, *source) ? target->index : no_group;
}

bool ob_copy_group_types(ObContext& context, ObGroup& target, ObGroup& source)
{
    target.version = source.version;
    target.compile_state = source.compile_state;
    bool has_source = false;
    // The loop goes on after the first type with source, since copy_type also does the copying and
    // every type must reach the target. Secondary types are passed over, as they stand for a class
    // within a class of another group.
    for (const ObClass& type : ob_get_types(source)) {
        if (type.desc->kind != ObTypeKind::Secondary && copy_type(context, target, type))
            has_source = true;
    }
    return has_source;
}

bool ob_group_has_source(ObGroup& group)
{
    // The same test as ob_copy_group_types applies, so a group that fails it here would also be
    // reported there as having no source.
    return std::ranges::any_of(ob_get_types(group), [](const ObClass& type) {
        return type.desc->kind != ObTypeKind::Secondary && !type.desc->definition.text.empty();
    });
}

bool OB_DELETE_GROUP(ObContext& context, ObGroupIndex index)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_delete_group");
    const ObGroupItem* item = ob_group_item(context, index);
    // The entries are deleted from the library where the item is filed. The item and the group in
    // memory stay.
    return item && ob_delete_group_entries(context, OB_GET_GROUP_LIB(context, index), item->entry_name);
}

bool OB_DELETE_GROUP_WITH_NAME(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_delete_group_with_name");
    // No group need be in the table: the entry name is built from the object name and the system
    // class.
    return ob_delete_group_entries(context, library, ob_entry_name(name, system_class));
}

bool OB_COPY_GROUP_WITH_NAME(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_copy_group_with_name");
    // Here the name is that of the entry, suffix included, because the class read from it decides
    // which entries go along.
    return ob_copy_group_entries(context, entry_name, from_library, to_library);
}

bool OB_MOVE_GROUP_WITH_NAME(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_move_group_with_name");
    // A group already in memory stays filed under the library it had before the move.
    return ob_move_group_entries(context, entry_name, from_library, to_library);
}

} // namespace kv
