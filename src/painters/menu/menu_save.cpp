// Save and Save As of a menu: every item gets its class, the tree is written as source, the group is
// compiled and stored. A new name copies the group of a menu that has an entry, or moves the group of
// one that does not; every step is undone when the compile or the store fails.
#include "painters/menu/menu_painter.h"

#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "platform/kernel/file.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fstream>
#include <span>
#include <utility>
#include <vector>

namespace kv {
namespace {

constexpr int status_saving = 7144;

void lock_failed(PmSheetData& sheet)
{
    pm_message_box(sheet, sheet.painter_window, "Internal locking error for " + sheet.header->entry_name,
        MB_OK | MB_ICONEXCLAMATION);
}

// The copy of the source kept for diagnosis, written only when the profile asks for it.
class SourceCopy {
public:
    // Leaves the file closed unless the profile's debug value for "menu" is nonzero. Only the
    // first eight characters of the entry name are used, so "m_customer_main" gives
    // "m_custom.smx". A failed open is not reported: add and close then find nothing to write to,
    // and the save goes on.
    SourceCopy(PmSheetData& sheet)
    {
        if (SYS_PROFILE_GET_INT(sheet.context, "debug", "menu", 0) == 0)
            return;
        file_.open(sheet.header->entry_name.substr(0, 8) + ".smx", std::ios::binary);
        if (file_)
            file_ << "\r\n";
    }

    void add(const std::string& text)
    {
        if (file_ && !text.empty())
            file_ << text;
    }

    // May be called when no file was opened, since it tests for an open file first.
    void close()
    {
        if (file_.is_open()) {
            file_ << "\r\n";
            file_.close();
        }
    }

private:
    std::ofstream file_;
};

// Builds the source from the tree and stores it block by block under the class identifiers the
// items hold at that moment. Those identifiers must therefore belong to header.group before the
// call. Building also refreshes the change bits of inherited items.
void write_source(PmSheetData& sheet, SourceCopy& copy)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    const PmMenuSource source = pm_build_source(header);
    OB_INIT_SOURCE(objects, header.group, source.forward);
    copy.add(source.forward);
    for (const PmSourceBlock& block : source.types) {
        // An empty text is stored too, because that is how a class loses its block; only the
        // diagnostic copy skips it.
        OB_STORE_SOURCE(objects, block.class_id, block.text);
        copy.add(block.text);
    }
    for (const PmSourceBlock& block : source.creates) {
        OB_STORE_CREATE_SRC(objects, block.class_id, block.text);
        copy.add(block.text);
    }
    for (const PmSourceBlock& block : source.destroys) {
        OB_STORE_DESTROY_SRC(objects, block.class_id, block.text);
        copy.add(block.text);
    }
}

// Compiles header.group and, if that succeeds, stores it and returns 1; otherwise returns -1. It
// replaces the header's class, group and type along the way, so a caller that may have to go back
// must have kept the old ones.
int compile_and_save(PmSheetData& sheet, SourceCopy& copy)
{
    // Closed before the compile, so the file is complete on disk even when the compile fails.
    copy.close();
    PmMenuHeader& header = *sheet.header;
    SysPainterContext& context = *sheet.context;
    ObContext& objects = *sheet.ob_context;
    int result = -1;
    if (!CM_GROUP_COMPILE(*context.compiler, header.group)) {
        SYS_SHOW_COMPILE_ERRORS(context, sheet.sheet_window);
    } else {
        OB_UNLOCK_GROUP(objects, header.group);
        const std::string library = header.library.value_or(std::string());
        // The menu is looked up again by name and library after the compile, and the group found
        // that way is the one locked and stored; the earlier identifiers are not relied on.
        header.menu_class = OB_GLOBAL_REFERENCE_IN_LIB(objects, header.entry_name, library, class_menu);
        header.group = header.menu_class.group;
        header.class_type = header.menu_class.type;
        if (header.menu_class.is_none() || !OB_LOCK_GROUP(objects, header.group, true)) {
            lock_failed(sheet);
        } else if (!OB_GROUP_SAVE(objects, header.group, library, header.comments)) {
            pm_message_box(
                sheet, sheet.painter_window, "Save failed for menu " + header.entry_name, MB_OK | MB_ICONEXCLAMATION);
        } else {
            // Dropped only after a successful store, so comments typed for a store that fails are
            // still in the header.
            header.comments.reset();
            result = 1;
        }
    }
    // Runs on success and failure alike, and only after the errors have been shown.
    CM_FREE_ERROR_LIST(*context.compiler);
    return result;
}

// Chooses among three cases by comparing the entry name with the class name. A stored m_a saved as
// m_b is copied, leaving m_a's entry alone; a menu without an entry is moved to its name; m_a
// saved again as m_a is compiled in place. Returns -1 on failure, after undoing the copy or the
// move.
int store_group(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    const bool renamed = header.entry_name != header.class_name;
    const bool copying = renamed && sheet.has_entry;
    const bool moving = renamed && !sheet.has_entry;
    const std::string library = header.library.value_or(std::string());
    SourceCopy copy(sheet);
    // Written before any copying, so that the group being copied already holds the edited tree.
    write_source(sheet, copy);

    std::string old_name = header.class_name;
    // Kept by value because the steps below overwrite the header's class and group, and both undo
    // paths need the originals.
    const ObClassId old_class = header.menu_class;
    const ObGroupIndex old_group = header.group;
    if (copying) {
        // The class name is empty when the same name was chosen for another library. The class
        // inside the copy then already bears the entry name, so that name is used to find it.
        if (old_name.empty())
            old_name = header.class_name = header.entry_name;
        const ObGroupIndex copied = OB_COPY_GROUP(objects, old_group, header.entry_name, library);
        OB_UNLOCK_GROUP(objects, old_group);
        OB_SAVE_WORKING_GROUP(objects, old_group);
        // When no copy is returned, the group already known under that name in the library is
        // taken instead; if there is none either, the test below ends the save.
        header.group =
            copied != no_group ? copied : OB_GROUP_REFERENCE(objects, library, header.entry_name, class_menu);
        header.menu_class = OB_CLASS_REFERENCE(objects, header.group, old_name);
        OB_CLASS_RENAME(objects, header.menu_class, header.entry_name);
        // Failing here comes before the items are rebound, so only the header, the working group
        // and the old lock have to be put back.
        if (header.group == no_group || !OB_LOCK_GROUP(objects, header.group, true)) {
            lock_failed(sheet);
            header.group = old_group;
            header.menu_class = old_class;
            OB_RESTORE_WORKING_GROUP(objects);
            OB_LOCK_GROUP(objects, old_group, true);
            header.entry_name = header.class_name = old_name;
            return -1;
        }
        header.class_name = header.entry_name;
        // The copy holds the old classes of the items; they take the new group's.
        pm_walk(header.first_item.get(), [&](PmMenuItem& item) {
            if (!item.class_id.is_none() && item.name)
                item.class_id = OB_CLASS_REFERENCE(objects, header.group, *item.name);
        });
        // Blocks are stored by class identifier, so the source is written a second time now that
        // the items name classes of the new group. A diagnostic copy therefore receives both
        // passes.
        write_source(sheet, copy);
    } else if (moving) {
        // Nothing is stored under an old name, so the group itself is moved and renamed, and
        // header.group stays the same index.
        OB_MOVE_GROUP(objects, header.group, library);
        OB_RENAME_GROUP(objects, header.group, header.entry_name);
        sys_rename_class(*sheet.context, objects, header.menu_class, header.entry_name);
        header.class_name = header.entry_name;
    }

    const int result = compile_and_save(sheet, copy);
    if (result != -1) {
        if (copying) {
            // The edits now live in the new group, so the old group goes back to its state from
            // before the save and the working copy is no longer needed.
            OB_RESTORE_GROUP(objects, old_group);
            OB_DELETE_WORKING_GROUP(objects);
        }
        return result;
    }
    if (copying) {
        const ObGroupIndex failed = header.group;
        header.entry_name = header.class_name = old_name;
        // The failed group is released before the working group is restored and the old one locked
        // again. The items are rebound last, by name, once header.group is the old group.
        OB_UNLOCK_GROUP(objects, failed);
        OB_RESTORE_GROUP(objects, failed);
        OB_RESTORE_WORKING_GROUP(objects);
        header.menu_class = old_class;
        header.group = old_group;
        header.class_type = old_class.type;
        OB_LOCK_GROUP(objects, old_group, true);
        pm_walk(header.first_item.get(), [&](PmMenuItem& item) {
            if (!item.class_id.is_none() && item.name)
                item.class_id = OB_CLASS_REFERENCE(objects, header.group, *item.name);
        });
    } else if (moving) {
        header.menu_class = old_class;
        header.group = old_group;
        OB_RENAME_GROUP(objects, header.group, old_name);
        sys_rename_class(*sheet.context, objects, header.menu_class, old_name);
        header.class_name = old_name;
        // With no entry name, the next pm_save goes through the dialog again.
        header.entry_name.clear();
    }
    return -1;
}

// Looks classes up by name in header.group, so it must follow the store that set the group. Unlike
// pm_walk, it passes over an item without text or name together with everything below it.
void rebind_item_classes(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    const auto rebind = [&](auto& self, PmMenuItem* first) -> void {
        for (PmMenuItem* item = first; item; item = item->next.get())
            if (item->live()) {
                item->class_id = OB_CLASS_REFERENCE(*sheet.ob_context, header.group, *item->name);
                self(self, item->first_child.get());
            }
    };
    rebind(rebind, header.first_item.get());
}

// The saved group's classes are new: the script and function sheets open on the menu or its items go on with
// those classes, not with whatever their old identifiers name now. `moved` holds the menu's identifier and then each of
// `items`'s from before the save.
void tell_script_of_moved_classes(
    PmSheetData& sheet, std::vector<std::pair<ObClassId, ObClassId>>& moved, std::span<const PmMenuItem* const> items)
{
    // The first pair is the menu's, so items[0] belongs to moved[1]. The new identifiers must be
    // filled in before the erase below, which shifts the positions.
    moved.front().second = sheet.header->menu_class;
    for (std::size_t item = 0; item < items.size(); ++item)
        moved[item + 1].second = items[item]->class_id;
    std::erase_if(moved, [](const auto& ids) { return ids.first.is_none() || ids.first == ids.second; });
    sys_tell_classes_moved(*sheet.context, moved);
}

// The Save dialog's choice, which it has checked and asked about; cancelled leaves the menu as it was.
PlSaveSelection ask_save_name(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    const std::string old_entry = header.entry_name;
    const std::optional<std::string> old_library = header.library;
    const PlSaveSelection chosen = PL_SAVEOBJECTDLG(*sheet.context, PlObjectType::menu, sheet.painter_window,
        header.entry_name, header.library.value_or(std::string()), false);
    if (chosen.status != PlSaveStatus::saved)
        return chosen;
    sheet.library = chosen.library;
    SYS_PROFILE_SET_STRING(sheet.context, "application", "DefLib", sheet.library);
    header.entry_name = chosen.name;
    header.comments = chosen.comments;
    header.library = sheet.library.empty() ? std::nullopt : std::optional<std::string>(sheet.library);
    // The same name in another library would not look like a rename. Clearing the class name makes
    // store_group treat m_main going from one library to another as a new name.
    if (chosen.name == old_entry && (!header.library || header.library != old_library))
        header.class_name.clear();
    return chosen;
}

// Stores the menu under the name and library that the save dialog, or its check of them, gave; what it
// asked is not asked again.
int save_menu(PmSheetData& sheet, const PlSaveSelection& checked)
{
    if (checked.status != PlSaveStatus::saved)
        return -1;
    // Has to come before the classes are declared, since they take their names from the items.
    pm_rename_items_named_like_menu(sheet);
    const WaitCursor waiting;
    SYS_SET_STATUS_TEXT(sheet.context, pm_module(), status_saving);
    // Comes before the identifiers are recorded, so that newly declared classes are in the list as
    // well, and before the source is written, whose blocks need them.
    pm_declare_item_classes(sheet);
    std::vector<std::pair<ObClassId, ObClassId>> moved{{sheet.header->menu_class, {}}};
    std::vector<const PmMenuItem*> items;
    pm_walk(sheet.header->first_item.get(), [&](const PmMenuItem& item) {
        items.push_back(&item);
        moved.emplace_back(item.class_id, ObClassId{});
    });
    const int result = store_group(sheet);
    if (result != -1) {
        rebind_item_classes(sheet);
        tell_script_of_moved_classes(sheet, moved, items);
    }
    pm_set_title(sheet);
    SYS_SET_STATUS_TEXT(sheet.context, sheet.context->module, sys_string_idle);
    if (result != -1)
        pl_notify_saved(*sheet.context, PlObjectType::menu, checked);
    return result;
}

} // namespace

// Declares a class for an item that has text and name but none yet, and renames the class of an
// item whose name has changed. Items without text are skipped and not counted.
void pm_declare_item_classes(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    header.item_count = 0;
    pm_walk(header.first_item.get(), [&](PmMenuItem& item) {
        if (!item.text)
            return;
        if (item.class_id.is_none()) {
            if (!item.name)
                return;
            // The walk reaches a parent before its children, so the parent's class has been
            // handled by the time a child is declared within it. A top-level item is declared
            // within the menu's own type.
            const ObTypeWord within = item.parent ? item.parent->class_id.type : header.class_type;
            item.class_id = OB_CLASS_DECLARE(objects, header.group, *item.name, class_menu, within);
        } else if (item.name && OB_CLASS_NAME(objects, item.class_id) != *item.name) {
            sys_rename_class(*sheet.context, objects, item.class_id, *item.name);
        }
        ++header.item_count;
    });
}

int pm_save(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    if (header.entry_name.empty())
        return pm_save_as(sheet);
    const int result = save_menu(sheet,
        PL_SAVEOBJECTDLG(*sheet.context, PlObjectType::menu, sheet.painter_window, header.entry_name,
            header.library.value_or(std::string()), true));
    if (result != -1) {
        // From now on a new name copies the menu instead of moving it. On failure the modified
        // mark stays, so the menu still counts as unsaved.
        sheet.has_entry = true;
        sheet.modified = false;
    }
    return result;
}

int pm_save_as(PmSheetData& sheet)
{
    const int result = save_menu(sheet, ask_save_name(sheet));
    if (result == -1)
        return -1;
    sheet.has_entry = true;
    sheet.modified = false;
    rebind_item_classes(sheet);
    return result;
}

// Tries m0 to m999 and takes the first name that is neither listed in the library nor in memory as
// a group: with m0 stored and m1 only in memory, the result is m2. If it returns false, name is
// left at the last one tried, m999.
bool pm_make_temp_name(std::string& name, PmSheetData& sheet)
{
    std::string library = sheet.library;
    if (library.empty() && sheet.context->application)
        library = sheet.context->application->library;
    ObContext& objects = *sheet.ob_context;
    const std::vector<std::string> listed = OB_GET_OBJNAMES_OF_CLASS_IN_LIB(objects, class_menu, library);
    for (int n = 0; n < 1000; ++n) {
        name = "m" + std::to_string(n);
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            continue;
        if (OB_IS_GROUP_IN_MEMORY(objects, library, name + ".men") == no_group)
            return true;
    }
    return false;
}

} // namespace kv
