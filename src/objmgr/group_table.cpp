// Entering, loading, locking and dropping the groups of a context.
#include "objmgr/group_table.h"

#include "objmgr/global_search.h"
#include "objmgr/group_io.h"
#include "objmgr/library_list.h"
#include "objmgr/objects.h"
#include "objmgr/types.h"
#include "platform/kernel/clock.h"
#include "shared/strings.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace kv {
namespace {

// Makes no range check, so it is for indexes known to be in the table. An index from outside goes
// through ob_group_item first.
ObGroupItem& item_at(ObContext& context, ObGroupIndex index)
{
    return context.group_table[static_cast<std::size_t>(index)];
}

ObGroupIndex table_size(const ObContext& context)
{
    return static_cast<ObGroupIndex>(context.group_table.size());
}

ObGroupIndex ob_find_group_item(const ObLibNode* library, std::string_view entry_name)
{
    // Lets callers pass on the result of a library lookup that found nothing.
    if (!library)
        return no_group;
    // Names are filed in lower case, so each place that files, finds or erases one has to fold it
    // the same way.
    const auto found = library->groups.find(ascii_lower(entry_name));
    return found == library->groups.end() ? no_group : found->second;
}

ObGroupIndex ob_find_loaded_group(ObContext& context, std::string_view entry_name)
{
    // Looks across the libraries and takes the first match in table order. Items whose group is
    // not in memory do not count.
    for (const ObGroupItem& item : context.group_table) {
        if (item.group && ascii_iequals(item.entry_name, entry_name))
            return item.group->index;
    }
    return no_group;
}

// The key is made from the item's present name, so this has to run before the name is changed or
// cleared, or the old key would stay behind in the library.
void unfile(ObGroupItem& item)
{
    if (item.library)
        item.library->groups.erase(ascii_lower(item.entry_name));
    item.library = nullptr;
}

// Whatever was resolved or looked up against the item's previous group no longer holds.
void note_replacement(ObContext& context, ObGroupIndex index, ObGroupItem& item)
{
    // An executable's groups come back exactly as they were.
    if (context.mode != ObContextMode::Deployed) {
        ++item.revision;
        item.ancestors_verified = false;
    }
    ob_forget_group(context, index);
}

void note_stamps(ObContext& context, const ObGroup& group)
{
    // The latest stamp is the highest one met so far. ob_stamp_group goes above it, so that a
    // change counts as newer than what was read before, even if the clock is behind.
    context.latest_stamp = std::max({context.latest_stamp, group.change_stamp, group.compile_stamp});
}

void enter_read_group(ObContext& context, ObGroupIndex index, std::shared_ptr<ObGroup> group, ObReadExtent extent)
{
    ObGroupItem& item = item_at(context, index);
    // Set before the move below, which overwrites the index of a group already held with that of
    // the new one.
    group->index = index;
    note_stamps(context, *group);
    if (extent != ObReadExtent::Whole)
        item.load_state = ObLoadState::SymbolsOnly;
    else
        item.load_state =
            group->compile_state == ObCompileState::TypesOnly ? ObLoadState::TypesOnly : ObLoadState::Whole;
    // A group read whole in place of its symbols starts unlocked, read locks and all.
    if (item.lock_state != ObLockState::Held) {
        // A Held item keeps its state through a new read, so that the group opened for type
        // definitions still cannot be dropped.
        item.lock_state = ObLockState::Unlocked;
        item.lock_count = 0;
    }
    // What was read is the compiled entry, so source loaded earlier does not belong to this group.
    item.source_loaded = false;
    // A caller may be holding the group of which only the symbols were read. Its classes are new ones, so
    // whatever was looked up in the old ones no longer holds.
    if (item.group) {
        *item.group = std::move(*group);
        ob_forget_group(context, index);
    } else {
        item.group = std::move(group);
    }
    ob_trace_printf(
        *context.trace, trace_group_table, "In ob_add_group, Group: %s, ID: %d\n", item.entry_name.c_str(), index);
}

ObGroup* load_item(ObContext& context, ObGroupIndex index, ObReadExtent extent)
{
    // Set first, so that a group found in memory does not leave an older failure standing. An
    // index without an item gives null with this same status.
    context.search_status = ObIoStatus::Done;
    ObGroupItem* item = ob_group_item(context, index);
    if (!item)
        return nullptr;
    // A group in memory serves the request unless the whole is wanted and just the symbols are
    // there. One that holds its types alone is not read again.
    if (item->group && (extent != ObReadExtent::Whole || item->load_state != ObLoadState::SymbolsOnly))
        return item->group.get();

    ObReadResult read = ob_load_group(context, item->library->name, item->entry_name, extent);
    context.search_status = read.status;
    // A failed read changes nothing in the item, so symbols that were loaded before remain usable.
    if (!read.group)
        return nullptr;
    enter_read_group(context, index, std::move(read.group), extent);
    return item->group.get();
}

ObGroup* load_entry(ObContext& context, std::string_view library, std::string_view entry_name, ObReadExtent extent)
{
    if (const ObGroupIndex index = OB_IS_GROUP_IN_MEMORY(context, library, entry_name); index != no_group)
        return load_item(context, index, extent);
    // Read before the item is added, so an entry that cannot be read leaves no empty item in the
    // table.
    ObReadResult read = ob_load_group(context, library, entry_name, extent);
    context.search_status = read.status;
    if (!read.group)
        return nullptr;
    const ObGroupIndex index = ob_add_grouplist_node(context, ob_library_node(context, library), entry_name);
    if (index == no_group)
        return nullptr;
    enter_read_group(context, index, std::move(read.group), extent);
    return item_at(context, index).group.get();
}

ObGroupIndex index_of(const ObGroup* group)
{
    return group ? group->index : no_group;
}

bool is_locked(const ObGroupItem& item)
{
    // Held is not counted as a lock here. OB_UNLOCK_GROUP therefore cannot release it, yet
    // may_drop refuses it because it is not Unlocked either.
    return item.lock_state == ObLockState::Read || item.lock_state == ObLockState::Write;
}

bool may_drop(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem& item = item_at(context, index);
    // The current group is reached through a bare pointer, and those on the stack are returned to
    // later. Unsaved changes play no part here: callers that want to keep them test for them on
    // their own.
    return item.group && item.lock_state == ObLockState::Unlocked && item.group.get() != context.run_group
        && std::ranges::find(context.group_stack, index) == context.group_stack.end()
        && !ob_is_group_running(context, index);
}

// Entries whose names begin with an underscore are scratch objects, which no library holds.
void drop_for_good(ObContext& context, ObGroupIndex index)
{
    // A restored item keeps its index, and the next use reads the group from its library again. A
    // scratch object has nothing to be read from, so its item goes as well.
    if (item_at(context, index).entry_name.starts_with('_') && context.mode != ObContextMode::Deployed)
        ob_free_group_item(context, index);
    else
        OB_RESTORE_GROUP(context, index);
}

// An object's own global variable starts afresh when its group is read again; no other may.
bool has_state(const ObContext& context, const ObGroup& group)
{
    // In a group named w_main, the variable w_main counts as state while it refers to a valid
    // instance, and another variable in use counts at once.
    return std::ranges::any_of(group.variables, [&](const auto& variable) {
        return variable.in_use
            && (variable.name != group.name || ob_is_valid_instance(context, variable.value.instance_ref()));
    });
}

std::uint32_t now()
{
    return static_cast<std::uint32_t>(seconds_since_1970());
}

} // namespace

ObGroupItem* ob_group_item(ObContext& context, ObGroupIndex index)
{
    if (index < 0 || index >= table_size(context))
        return nullptr;
    ObGroupItem& item = item_at(context, index);
    // An empty entry name marks a free place. Negative numbers, numbers past the end and freed
    // places thus look the same to callers.
    return item.entry_name.empty() ? nullptr : &item;
}

ObGroupIndex ob_add_grouplist_node(ObContext& context, ObLibNode& library, std::string_view entry_name)
{
    // Adding an entry twice gives the same index, so callers need not look first.
    if (const ObGroupIndex existing = ob_find_group_item(&library, entry_name); existing != no_group)
        return existing;
    // Places before first_free_item are taken, so the search can begin there. It may equal the
    // size of the table, and the minimum keeps the start in range.
    const auto start = context.group_table.begin()
        + static_cast<std::ptrdiff_t>(std::min(context.first_free_item, context.group_table.size()));
    const auto place =
        std::find_if(start, context.group_table.end(), [](const ObGroupItem& item) { return item.entry_name.empty(); });
    const auto index = static_cast<ObGroupIndex>(place - context.group_table.begin());
    // The highest number is not handed out, and reaching it means that the table is full.
    if (index == std::numeric_limits<ObGroupIndex>::max())
        return no_group;
    if (index == table_size(context))
        context.group_table.emplace_back();
    ob_refile_group_item(context, index, library, entry_name);
    // With first_free_item at 2, places 2 and 3 taken and 4 empty, the entry gets index 4 and the
    // next search begins at 5.
    context.first_free_item = static_cast<std::size_t>(index) + 1;
    ob_trace_printf(*context.trace, trace_group_table, "In ob_add_grouplist_node, Group: %s, ID: %d\n",
        std::string(entry_name).c_str(), index);
    return index;
}

void ob_refile_group_item(ObContext& context, ObGroupIndex index, ObLibNode& library, std::string_view entry_name)
{
    // Copied because the view may point into the name of an item that is freed or renamed below.
    const std::string name(entry_name);
    // Another item filed under this name has to give way, since a library files one index per
    // name. When there is none, no_group is passed on and ob_free_group_item finds nothing to do.
    if (const ObGroupIndex stale = ob_find_group_item(&library, name); stale != index)
        ob_free_group_item(context, stale);
    ObGroupItem& item = item_at(context, index);
    // Takes out the old name while the item still has it. The group in the item is left alone, so
    // a rename or a move keeps what is in memory.
    unfile(item);
    item.entry_name = name;
    item.library = &library;
    context.replaced_groups.stamp(index);
    library.groups[ascii_lower(name)] = index;
}

ObGroup* OB_GROUP_DATA(ObContext& context, ObGroupIndex index)
{
    // A group that was dropped comes back here under its old index, so code that must survive a
    // drop should keep the index and not the pointer. When a read fails, search_status holds the
    // reason.
    return load_item(context, index, ObReadExtent::Whole);
}

ObGroup* ob_group_symbols_by_index(ObContext& context, ObGroupIndex index)
{
    // The result may hold more than symbols, if the group was already loaded whole.
    return load_item(context, index, ObReadExtent::Symbols);
}

ObGroup* ob_group_symbols_by_entry(ObContext& context, std::string_view library, std::string_view entry_name)
{
    return load_entry(context, library, entry_name, ObReadExtent::Symbols);
}

ObGroup* ob_open_group_entry(ObContext& context, std::string_view library, std::string_view entry_name, bool create)
{
    ObGroup* group = load_entry(context, library, entry_name, ObReadExtent::Whole);
    // Only an entry that does not exist is created. One that is damaged or out of date gives null,
    // so that an empty group does not take its place.
    if (!group && create && context.search_status == ObIoStatus::NoSuchEntry)
        return ob_new_group(context, library, entry_name);
    return group;
}

ObGroup* ob_new_group(ObContext& context, std::string_view library, std::string_view entry_name)
{
    const ObGroupIndex index = ob_add_grouplist_node(context, ob_library_node(context, library), entry_name);
    if (index == no_group)
        return nullptr;
    // What was compiled against the stored entry has to come out older than the new group.
    if (!item_at(context, index).group) {
        // The header is enough, as it holds both stamps. A group already in memory had its stamps
        // noted when it was entered.
        if (const auto stored = ob_load_group(context, library, entry_name, ObReadExtent::Header).group)
            note_stamps(context, *stored);
    }
    const std::shared_ptr<ObGroup> group = OB_CREATE_GROUP_STRUCTURE(context, ob_object_name(entry_name));
    OB_REPLACE_GROUP(context, index, group);
    item_at(context, index).source_loaded = true;
    // Has to follow the look at the stored stamps. With stored stamps of 500 and 700 and a clock
    // at 600, the new group gets 701.
    ob_stamp_group(context, *group);
    group->unsaved_changes = true;
    return group.get();
}

ObGroupIndex OB_GROUP_DECLARE(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_group_declare");
    return index_of(ob_open_group_entry(context, library, ob_entry_name(name, system_class), true));
}

ObGroupIndex OB_GROUP_REFERENCE(
    ObContext& context, std::string_view library, std::string_view name, ObTypeWord system_class)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_group_reference");
    const std::string entry_name = ob_entry_name(name, system_class);
    // A given library is the only place searched. Without one, the first library found to hold the
    // entry is used, and failing that a loaded group of the same name, which may not have been
    // saved anywhere yet.
    if (!library.empty())
        return index_of(ob_open_group_entry(context, library, entry_name));
    const ObLibNode* holder = ob_find_entry_library(context, entry_name);
    return holder ? index_of(ob_open_group_entry(context, holder->name, entry_name))
                  : ob_find_loaded_group(context, entry_name);
}

ObGroupIndex OB_IS_GROUP_IN_MEMORY(ObContext& context, std::string_view library, std::string_view entry_name)
{
    // Answers an index as soon as the entry has an item, even if its group was dropped or has not
    // been read.
    return ob_find_group_item(ob_find_liblist_node(context, library), entry_name);
}

std::shared_ptr<ObGroup> OB_CREATE_GROUP_STRUCTURE(ObContext&, std::string_view name)
{
    auto group = std::make_shared<ObGroup>();
    group->name = name;
    return group;
}

std::shared_ptr<ObGroup> OB_REPLACE_GROUP(ObContext& context, ObGroupIndex index, std::shared_ptr<ObGroup> group)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_replace_group");
    ObGroupItem* item = ob_group_item(context, index);
    if (!item)
        return nullptr;
    if (group)
        group->index = index;
    if (item->group) {
        // These two bare pointers follow the change, so they lead to the new group, or to null
        // when the group is taken out. Pointers kept elsewhere are not corrected.
        if (context.typedef_group == item->group.get())
            context.typedef_group = group.get();
        if (context.run_group == item->group.get())
            context.run_group = group.get();
        note_replacement(context, index, *item);
    }
    // Set without a group too, which does no harm because load_item looks at the group first. The
    // lock and the source flag are left as they were.
    item->load_state = ObLoadState::Whole;
    // The old group goes to the caller, who decides its fate: OB_RESTORE_GROUP lets it go, while
    // OB_SAVE_WORKING_GROUP keeps it aside.
    return std::exchange(item->group, std::move(group));
}

std::string OB_GET_GROUP_NAME(ObContext& context, ObGroupIndex index)
{
    const ObGroup* group = OB_GROUP_DATA(context, index);
    return group ? group->name : std::string();
}

std::string OB_GET_GROUP_LIB(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem* item = ob_group_item(context, index);
    return item ? item->library->name : std::string();
}

ObClass OB_GET_APPL_INFO(ObContext& context)
{
    if (context.default_appl_entry.empty())
        return {};
    ObGroup* group = ob_open_group_entry(context, context.default_appl_library, context.default_appl_entry);
    if (!group)
        return {};
    return ob_resolve_class(
        context, group, OB_TYPE_REFERENCE(context, group, ob_object_name(context.default_appl_entry)));
}

namespace {

// A group is locked while its count is positive, and a write lock is held once.
[[maybe_unused]] bool lock_holds(const ObGroupItem& item)
{
    // Called from assertions alone, hence the attribute: with assertions compiled out it has no
    // caller.
    if (item.lock_state == ObLockState::Unlocked)
        return item.lock_count == 0;
    return item.lock_state == ObLockState::Write ? item.lock_count == 1 : item.lock_count > 0;
}

} // namespace

bool OB_LOCK_GROUP(ObContext& context, ObGroupIndex index, bool for_writing)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_lock_group");
    ObGroupItem* item = ob_group_item(context, index);
    assert(!item || lock_holds(*item));
    // The first lock may be of either kind. After that readers share, so two read locks give a
    // count of 2, and a request to write is refused, even from the one reader there is. Nothing
    // waits here: the caller gets false.
    if (item && item->lock_state == ObLockState::Unlocked) {
        item->lock_state = for_writing ? ObLockState::Write : ObLockState::Read;
        item->lock_count = 1;
        return true;
    }
    if (!item || item->lock_state != ObLockState::Read || for_writing)
        return false;
    ++item->lock_count;
    return true;
}

bool OB_UNLOCK_GROUP(ObContext& context, ObGroupIndex index)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_unlock_group");
    if (!OB_IS_GROUP_LOCKED(context, index))
        return false;
    ObGroupItem& item = item_at(context, index);
    assert(lock_holds(item));
    // Takes back one lock. A group read-locked twice stays locked until the second call.
    if (--item.lock_count == 0)
        item.lock_state = ObLockState::Unlocked;
    return true;
}

bool OB_IS_GROUP_LOCKED(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem* item = ob_group_item(context, index);
    return item && is_locked(*item);
}

bool OB_IS_GROUP_WRITE_LOCKED(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem* item = ob_group_item(context, index);
    return item && item->lock_state == ObLockState::Write;
}

bool OB_IS_ANY_GROUP_LOCKED(ObContext& context)
{
    return OB_GET_GROUP_LOCK_COUNT(context) > 0;
}

int OB_GET_GROUP_LOCK_COUNT(ObContext& context)
{
    // Counts groups and not locks, so a group with three read locks adds one. An item that is
    // locked while its group is not in memory adds nothing.
    return static_cast<int>(std::ranges::count_if(
        context.group_table, [](const ObGroupItem& item) { return item.group && is_locked(item); }));
}

void rt_push_current_group(ObContext& context, ObGroup* group)
{
    // The index of the previous group is pushed, not its pointer, since that group may be replaced
    // or read again before it is returned to. Without a current group, no_group is pushed and
    // comes back as null.
    context.group_stack.push_back(index_of(std::exchange(context.run_group, group)));
}

void rt_pop_current_group(ObContext& context)
{
    if (context.group_stack.empty()) {
        context.run_group = nullptr;
        return;
    }
    // Returning to a group may mean reading it, which overwrites the status. It is put back at the
    // end, so that the caller can still see how its own last search went.
    const ObIoStatus status = context.search_status;
    context.run_group = OB_GROUP_DATA(context, context.group_stack.back());
    context.group_stack.pop_back();
    context.search_status = status;
}

ObGroup* OB_OPEN_GROUP_ID(ObContext& context, ObGroupIndex index)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_open_group_id");
    ObGroup* group = OB_GROUP_DATA(context, index);
    // Pushed even when the group could not be loaded, so OB_CLOSE_GROUP has to follow in either
    // case.
    rt_push_current_group(context, group);
    return group;
}

void OB_CLOSE_GROUP(ObContext& context)
{
    rt_pop_current_group(context);
}

bool OB_OPEN_TYPEDEF_GROUP(ObContext& context, std::string_view library, std::string_view entry_name, bool create)
{
    const ObTraceScope trace(*context.trace, trace_model, "ob_open_typedef_group");
    ObGroup* group =
        create ? ob_new_group(context, library, entry_name) : ob_open_group_entry(context, library, entry_name);
    // Nothing has been pushed at this point, so a caller that gets false must not close the group.
    if (!group)
        return false;
    // Keeps may_drop from letting the group go while typedef_group points to it.
    item_at(context, group->index).lock_state = ObLockState::Held;
    context.typedef_group = group;
    ob_forget_classes(context);
    rt_push_current_group(context, group);
    return true;
}

void OB_CLOSE_TYPEDEF_GROUP(ObContext& context)
{
    // Undoes the push alone: typedef_group and the Held state stay as they are.
    rt_pop_current_group(context);
}

void OB_RESTORE_GROUP(ObContext& context, ObGroupIndex index)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_restore_group");
    // The item and its index remain. The dropped group is held until the end of this block, so it
    // is still alive while its instances are freed. An item without a group is left with nothing
    // to free.
    if (const std::shared_ptr<ObGroup> dropped = OB_REPLACE_GROUP(context, index, nullptr)) {
        ob_trace_printf(*context.trace, trace_group_table, "In ob_del_group_structure, Group: %s, ID: %d\n",
            dropped->name.c_str(), index);
        context.instances.free_group(index);
    }
}

void ob_free_group_item(ObContext& context, ObGroupIndex index)
{
    ObGroupItem* item = ob_group_item(context, index);
    if (!item)
        return;
    // The order matters: the group goes while the item still has its name, since OB_REPLACE_GROUP
    // finds no item without one, and unfile needs the same name for its key.
    OB_RESTORE_GROUP(context, index);
    unfile(*item);
    // The count goes on across the reset, so a later user of this index is not taken for the old
    // one. From revision 4, dropping a loaded group outside deployed mode gives 5, and the freed
    // place gets 6.
    const std::uint32_t next_revision = item->revision + 1;
    *item = {};
    item->revision = next_revision;
    context.first_free_item = std::min(context.first_free_item, static_cast<std::size_t>(index));
    // Needed here as well, because OB_REPLACE_GROUP forgets a group only if one was loaded.
    ob_forget_group(context, index);
}

void ob_discard_unsaved_group(ObContext& context, ObGroupIndex index)
{
    ObGroupItem* item = ob_group_item(context, index);
    if (!item || !item->group || !item->group->unsaved_changes || !item->library)
        return;
    const std::shared_ptr<const ObEntryCache> listing = ob_list_library_objects(context, *item->library);
    // An entry in the library can be read again, so dropping the group returns it to the saved
    // form. One that was not saved has nothing to go back to, and its item goes too.
    const bool stored = std::ranges::any_of(
        listing->entries, [&](const std::string& entry) { return ascii_iequals(entry, item->entry_name); });
    if (stored)
        OB_RESTORE_GROUP(context, index);
    else
        ob_free_group_item(context, index);
}

void OB_CLEAR_UNLOCKED_GROUPS(ObContext& context)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_clear_unlocked_groups");
    // Groups with unsaved changes are dropped as well, since may_drop does not look at them.
    for (ObGroupIndex index = 0; index < table_size(context); ++index) {
        if (may_drop(context, index))
            drop_for_good(context, index);
    }
}

void ob_unload_function_groups(ObContext& context)
{
    // Without a run state the loop ends at once and nothing is unloaded. Items stay in the table,
    // so a function called again is read under the same index.
    for (ObGroupIndex index = 0; context.run_state && index < table_size(context); ++index) {
        const ObGroupItem& item = item_at(context, index);
        if (item.group && ob_entry_class(item.entry_name) == class_function && !item.group->unsaved_changes
            && context.instances.count_in_group(index) == 0 && may_drop(context, index))
            OB_RESTORE_GROUP(context, index);
    }
}

void ob_release_unused_group(ObContext& context, ObGroupIndex index)
{
    const ObGroupItem* item = ob_group_item(context, index);
    // The item is tested first because may_drop uses the index unchecked. The group stays if
    // reading it again would lose something: changes, instances or the values of its global
    // variables.
    if (item && may_drop(context, index) && !item->group->unsaved_changes
        && context.instances.count_in_group(index) == 0 && !has_state(context, *item->group))
        drop_for_good(context, index);
}

void OB_SAVE_WORKING_GROUP(ObContext& context, ObGroupIndex index)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_save_working_group");
    // Loads the group if need be, so there is something to set aside. Once it is out of the table,
    // the next use of the index reads the stored entry, while the parked group keeps its index for
    // the way back.
    if (!OB_GROUP_DATA(context, index))
        return;
    context.working_source_loaded = item_at(context, index).source_loaded;
    context.working_group = OB_REPLACE_GROUP(context, index, nullptr);
}

void OB_DELETE_WORKING_GROUP(ObContext& context)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_delete_working_group");
    context.working_group.reset();
}

void OB_RESTORE_WORKING_GROUP(ObContext& context)
{
    const ObTraceScope trace(*context.trace, trace_groups, "ob_restore_working_group");
    const std::shared_ptr<ObGroup> parked = std::exchange(context.working_group, nullptr);
    // With nothing parked the index is no_group and no item is found. If the item was freed in the
    // meantime, the parked group is let go; otherwise it replaces whatever was loaded in its
    // place.
    if (ObGroupItem* item = ob_group_item(context, index_of(parked.get()))) {
        OB_REPLACE_GROUP(context, parked->index, parked);
        item->source_loaded = context.working_source_loaded;
    }
}

void ob_stamp_group(ObContext& context, ObGroup& group)
{
    const std::uint32_t relied_on = std::max(now(), context.latest_stamp);
    // One above both the clock and the latest stamp. At the highest 32-bit number the addition
    // wraps to 0, and relied_on in the list then keeps the stamp from falling back. A group
    // already stamped higher keeps its stamp.
    group.change_stamp = std::max({group.change_stamp, relied_on, relied_on + 1});
}

void ob_stamp_compile(ObContext& context, ObGroup& group, ObCompileState state)
{
    std::uint32_t stamp = now();
    for (const auto& symbol : group.symbols) {
        // Only classes whose level is within depends_on_fields take part. Symbols of other kinds
        // or levels do not raise the stamp.
        if (symbol.value.kind != ObSymbolKind::Class || symbol.value.level > depends_on_fields)
            continue;
        // An ancestor's compile stamp covers the ancestors behind it.
        if (const ObGroup* used = ob_group_symbols_by_index(context, symbol.value.group))
            stamp = std::max({stamp, used->change_stamp, used->compile_stamp});
    }
    group.compile_state = state;
    group.compile_stamp = stamp;
    context.latest_stamp = std::max(context.latest_stamp, stamp);
    // Looking up the used groups may have left a failure behind, which is no outcome of this call.
    context.search_status = ObIoStatus::Done;
    ob_forget_members(context, group.index);
}

} // namespace kv
