// The table of the library entries that a context has named, and the groups loaded for them.
//
// A group is read when it is first needed and may be dropped whenever it is neither locked nor
// running, so callers hold on to indexes rather than pointers. An index is never handed to another
// entry while its item is in use. The loading calls leave their status in search_status.
#pragma once

#include "objmgr/types.h"

namespace kv {

// The name of an object's compiled entry, such as "w_main.win", and of the source entry beside it.
std::string ob_entry_name(std::string_view object_name, ObTypeWord system_class);
std::string ob_source_entry_name(std::string_view entry_name);
// The compiled entry of a source entry; any other name is answered as it is.
std::string ob_compiled_entry_name(std::string_view entry_name);
std::string_view ob_object_name(std::string_view entry_name);
// The system class of a compiled or source entry; no_type for a plain group or an unknown suffix.
ObTypeWord ob_entry_class(std::string_view entry_name);

// Null for an index that names no item in use.
ObGroupItem* ob_group_item(ObContext& context, ObGroupIndex index);
// The item of the entry in that library, made when there is none. No group is read for it.
ObGroupIndex ob_add_grouplist_node(ObContext& context, ObLibNode& library, std::string_view entry_name);
// Files an item under another library or entry name.
void ob_refile_group_item(ObContext& context, ObGroupIndex index, ObLibNode& library, std::string_view entry_name);
// Null when the group cannot be read.
ObGroup* OB_GROUP_DATA(ObContext& context, ObGroupIndex index);

// Finds or reads the object's group; DECLARE creates one that the library does not hold.
ObGroupIndex OB_GROUP_DECLARE(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class);
// An empty library means the first on the list that holds the entry.
ObGroupIndex OB_GROUP_REFERENCE(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class);
ObGroupIndex OB_IS_GROUP_IN_MEMORY(ObContext& context, std::string_view library, std::string_view entry_name);
ObGroup* ob_open_group_entry(
    ObContext& context, std::string_view library, std::string_view entry_name, bool create = false);
// A new empty group for the entry, in place of any that was loaded for it.
ObGroup* ob_new_group(ObContext& context, std::string_view library, std::string_view entry_name);
// A group of which at least the time stamps and the global symbols are there.
ObGroup* ob_group_symbols_by_index(ObContext& context, ObGroupIndex index);
ObGroup* ob_group_symbols_by_entry(ObContext& context, std::string_view library, std::string_view entry_name);

// An empty group that is in no table.
std::shared_ptr<ObGroup> OB_CREATE_GROUP_STRUCTURE(ObContext& context, std::string_view name);
// Puts the group into the item and hands back the one that was there.
std::shared_ptr<ObGroup> OB_REPLACE_GROUP(ObContext& context, ObGroupIndex index, std::shared_ptr<ObGroup> group);

inline const std::string& OB_GROUP_NAME(const ObGroup& group)
{
    return group.name;
}

std::string OB_GET_GROUP_NAME(ObContext& context, ObGroupIndex index);
std::string OB_GET_GROUP_LIB(ObContext& context, ObGroupIndex index);
// The class of the default application object; false when there is none.
ObClass OB_GET_APPL_INFO(ObContext& context);

// Any number of readers, or one writer. False when refused, or when no lock was held.
bool OB_LOCK_GROUP(ObContext& context, ObGroupIndex index, bool for_writing);
bool OB_UNLOCK_GROUP(ObContext& context, ObGroupIndex index);
bool OB_IS_GROUP_LOCKED(ObContext& context, ObGroupIndex index);
bool OB_IS_GROUP_WRITE_LOCKED(ObContext& context, ObGroupIndex index);
bool OB_IS_ANY_GROUP_LOCKED(ObContext& context);
int OB_GET_GROUP_LOCK_COUNT(ObContext& context);

// The stack under the context's run_group.
void rt_push_current_group(ObContext& context, ObGroup* group);
void rt_pop_current_group(ObContext& context);
ObGroup* OB_OPEN_GROUP_ID(ObContext& context, ObGroupIndex index);
void OB_CLOSE_GROUP(ObContext& context);
// With `create` the group starts empty, to be built anew.
bool OB_OPEN_TYPEDEF_GROUP(ObContext& context, std::string_view library = typedef_library_name,
    std::string_view entry_name = typedef_entry_name, bool create = false);
void OB_CLOSE_TYPEDEF_GROUP(ObContext& context);

// Drops the loaded group with its instances, so that the next use reads the stored one.
void OB_RESTORE_GROUP(ObContext& context, ObGroupIndex index);
// The same, and the item becomes free.
void ob_free_group_item(ObContext& context, ObGroupIndex index);
// Forgets the changes of a group that were never saved, so that no run compiles them: a group that its
// library holds is read again at its next use, and one that it does not hold goes with its item.
void ob_discard_unsaved_group(ObContext& context, ObGroupIndex index);
// Drops every group that is neither locked nor running.
void OB_CLEAR_UNLOCKED_GROUPS(ObContext& context);
// During a run: drops the global functions that are not locked, running or unsaved.
void ob_unload_function_groups(ObContext& context);
// Drops the group when it has no instances left and is not locked, running or unsaved.
void ob_release_unused_group(ObContext& context, ObGroupIndex index);

// A painter parks the loaded group and edits a fresh copy; then it keeps the one or the other.
void OB_SAVE_WORKING_GROUP(ObContext& context, ObGroupIndex index);
void OB_DELETE_WORKING_GROUP(ObContext& context);
void OB_RESTORE_WORKING_GROUP(ObContext& context);

// Time stamps count whole seconds, yet a change always comes out later than the compiles before it,
// and a compile no earlier than the changes it saw.
void ob_stamp_group(ObContext& context, ObGroup& group);
// Records a successful compile: the compile state and its time stamp.
void ob_stamp_compile(ObContext& context, ObGroup& group, ObCompileState state);

} // namespace kv
