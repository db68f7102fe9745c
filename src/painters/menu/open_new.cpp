// Putting a menu into the painter: a new untitled one, one opened from its library, or a new one that
// inherits from another. The menu's group stays locked from then until the painter lets it go; the
// menu shown is let go only once the user has chosen what comes next.
#include "painters/menu/menu_painter.h"

#include "frame/current_application.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/source_entry.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Brings a menu into the painter and lets it go again. A pending request or the object dialog
// decides what comes next; the old menu is then released and cleared, and the result code leads to
// opening, inheriting or, through the caller, a new menu. These paths fill the same sheet header:
// they find or declare the class, lock the groups, build the item tree and show it. Release has to
// come before clear, because it needs the class and the group numbers that clear wipes. A failed
// step undoes what it took and leaves a header without a class.
constexpr int status_opening = 7143;

// A header without a class also makes pm_release_menu_group do nothing, so after a failure the
// locks are released before this is called.
void reset_class(PmMenuHeader& header)
{
    header.menu_class = {};
    header.class_type = no_type;
}

// After the tree is there: the edits, the trailing empty item and the first bar item selected.
void show_tree(PmSheetData& sheet, bool loaded)
{
    if (!sheet.painter_window)
        return;
    pm_create_bar_edit(sheet);
    pm_create_list_edit(sheet);
    // The pointers are emptied before the first item is selected, and lock_name stays off during
    // that selection; a loaded menu turns it on afterwards.
    sheet.current_bar_item = sheet.current_list_item = nullptr;
    sheet.lock_name = false;
    if (sheet.header->first_item)
        pm_select_bar_item(sheet, sheet.header->first_item.get());
    if (loaded) {
        if (sheet.lock_name_box)
            SendMessage(sheet.lock_name_box, BM_SETCHECK, 1);
        sheet.lock_name = true;
    }
    InvalidateRect(sheet.painter_window, nullptr, true);
}

// What the object dialog chose. The menu that is shown is dropped only once something was chosen.
int take_choice(PmSheetData& sheet, const PlObjectSelection& chosen)
{
    PmMenuHeader& header = *sheet.header;
    // The result codes are shared with pm_open_or_inherit: 0 opens the named menu, 2 asks for a
    // new one, 3 inherits, and -1 means that nothing was chosen and the shown menu stays.
    switch (chosen.status) {
    case PlSelectionStatus::chosen:
        // Release first: pm_clear_menu resets menu_class and group, and without them the lock
        // could not be found again.
        pm_release_menu_group(sheet);
        pm_clear_menu(sheet);
        sheet.modified = false;
        sheet.library = chosen.library;
        // Set after the clear, which empties both names.
        header.entry_name = header.class_name = chosen.name;
        return 0;
    case PlSelectionStatus::new_object: {
        pm_release_menu_group(sheet);
        pm_clear_menu(sheet);
        sheet.modified = false;
        std::string library;
        // A new menu goes to the default library from the profile. When that is empty, pm_new_menu
        // falls back to the application's library.
        SYS_PROFILE_GET_STRING(sheet.context, "application", "DefLib", "", library);
        sheet.library = library;
        return 2;
    }
    case PlSelectionStatus::ancestor:
        pm_release_menu_group(sheet);
        pm_clear_menu(sheet);
        sheet.library = chosen.library;
        header.ancestor_name = chosen.name;
        return 3;
    default:
        return -1;
    }
}

int run_object_dialog(PmSheetData& sheet, bool inherit)
{
    SysPainterContext& context = *sheet.context;
    if (inherit) {
        const PlObjectSelection chosen = PL_INHERITOBJECTDLG(context, PlObjectType::menu, sheet.painter_window);
        // Any answer but an ancestor counts as cancelled here, so the menu shown is not touched.
        return chosen.status == PlSelectionStatus::ancestor ? take_choice(sheet, chosen) : -1;
    }
    return take_choice(sheet, PL_OPENOBJECTDLG(context, PlObjectType::menu, sheet.painter_window));
}

// The open command is posted, not called, so the dialog comes up again after the current command
// has returned.
void failed_open(PmSheetData& sheet)
{
    sheet.has_entry = false;
    sheet.modified = false;
    sheet.header->class_name.clear();
    sheet.header->entry_name.clear();
    if (sheet.painter_window)
        PostMessage(sheet.painter_window, WM_COMMAND, pm_command_open);
}

ObGroupIndex ancestor_group_of(ObContext& objects, ObClassId menu_class)
{
    // A class without a parent has no ancestor group, and no_group then keeps the callers from
    // testing or locking one.
    const ObClassId parent = OB_GET_PARENT_CLASS(objects, menu_class);
    return parent.is_none() ? no_group : parent.group;
}

} // namespace

int pm_message_box(PmSheetData& sheet, HWND owner, std::string_view text, unsigned style)
{
    (void)sheet;
    return MessageBox(owner, text, "Menu", style);
}

// Uses entry_name, which stays empty for a menu that is not saved yet, and not the temporary class
// name. A fresh descendant of m_base therefore reads \"Menu - (Untitled) inherited from m_base\".
void pm_set_title(PmSheetData& sheet)
{
    const PmMenuHeader& header = *sheet.header;
    std::string title = "Menu - " + (header.entry_name.empty() ? std::string("(Untitled)") : header.entry_name);
    if (header.inherits())
        title += " inherited from " + header.ancestor_name;
    if (sheet.sheet_window)
        SetWindowText(sheet.sheet_window, title);
}

// Returns 0 for an opened menu, 1 for a failure after which the open command is already posted, 2
// when the caller should start a new menu, 3 for an inherited one and -1 when the dialog was
// cancelled.
int pm_open_or_inherit(PmSheetData& sheet, bool inherit)
{
    PmMenuHeader& header = *sheet.header;
    int result = 0;
    if (sheet.pending_open) {
        // The request is taken out as it is read, so it serves one open; the next call shows the
        // dialog.
        const PlObjectRequest request = *std::exchange(sheet.pending_open, std::nullopt);
        // A request without a name can't be opened and is treated as one for a new menu.
        if (request.mode == PlOpenMode::New || request.name.empty()) {
            pm_release_menu_group(sheet);
            pm_clear_menu(sheet);
            sheet.library = request.library;
            result = 2;
        } else {
            pm_release_menu_group(sheet);
            pm_clear_menu(sheet);
            sheet.library = request.library;
            header.entry_name = header.class_name = request.name;
        }
    } else {
        pm_set_title(sheet);
        result = run_object_dialog(sheet, inherit);
        if (result == -1)
            return -1;
    }
    // An empty library name is kept as absent, and the object calls get it back as an empty
    // string.
    header.library = sheet.library.empty() ? std::nullopt : std::optional<std::string>(sheet.library);
    if (result == 0) {
        const int opened = pm_open_menu(sheet);
        if (opened == 0) {
            sheet.has_entry = true;
            sheet.is_new = false;
            sheet.modified = false;
        } else {
            // At -2 pm_open_menu has already told the user that the menu is open elsewhere, so no
            // second message follows.
            if (opened == -1)
                PL_OPENOBJECTERROR(sheet.context, PlObjectType::menu, sheet.painter_window, header.entry_name,
                    header.library.value_or(std::string()));
            failed_open(sheet);
            result = 1;
        }
    } else if (result == 3) {
        if (pm_inherit_menu(sheet) != 0) {
            failed_open(sheet);
            result = 1;
        } else {
            // The descendant exists in memory only, so it counts as modified at once, and leaving
            // it asks for a save.
            sheet.modified = true;
            sheet.has_entry = false;
            sheet.is_new = true;
        }
    }
    pm_set_title(sheet);
    // A line asked for while the menu was still to be opened is gone to now, in the menu that opened.
    if (const auto line = std::exchange(sheet.pending_line, std::nullopt); line && result == 0 && sheet.has_entry)
        pm_go_to_script_line(sheet, line->first, &line->second);
    return result;
}

// Expects entry_name and library to be set and the former menu released. Returns -2 when the menu
// or its ancestor is held by another painter and -1 for other failures.
int pm_open_menu(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    const WaitCursor waiting;
    SYS_SET_STATUS_TEXT(sheet.context, pm_module(), status_opening);
    const auto idle = [&] { SYS_SET_STATUS_TEXT(sheet.context, sheet.context->module, sys_string_idle); };
    header.class_name = header.entry_name;
    header.menu_class =
        ob_reference_for_painter(objects, header.entry_name, header.library.value_or(std::string()), class_menu);
    header.group = header.menu_class.group;
    if (header.menu_class.is_none()) {
        idle();
        return -1;
    }
    // The real ancestor's group: a descendant open here must not be edited in another painter.
    header.ancestor_group = no_group;
    // Any lock on the menu's own group refuses the open. For the ancestor a write lock alone does,
    // so two descendants of one menu can be open side by side.
    bool locked = OB_IS_GROUP_LOCKED(objects, header.group);
    if (!locked && OB_IS_CLASS_INHERITED(objects, header.menu_class)) {
        header.ancestor_group = ancestor_group_of(objects, header.menu_class);
        locked = header.ancestor_group != no_group && OB_IS_GROUP_WRITE_LOCKED(objects, header.ancestor_group);
    }
    if (locked) {
        pm_message_box(sheet, sheet.painter_window,
            "Menu " + header.entry_name
                + ", or one of its ancestors or descendants, is already open in another Menu Painter and cannot be "
                  "modified.",
            MB_OK | MB_ICONEXCLAMATION);
        // The group found locked belongs to another painter. With the class reset, a later
        // pm_release_menu_group returns early and does not unlock it on that painter's behalf.
        reset_class(header);
        idle();
        return -2;
    }
    // From here on a failure has to go through pm_release_menu_group, which takes off both locks.
    OB_LOCK_GROUP(objects, header.group, true);
    if (header.ancestor_group != no_group)
        OB_LOCK_GROUP(objects, header.ancestor_group, false);
    header.class_type = header.menu_class.type;
    header.instance = OB_CREATE_OBINST(objects, header.menu_class);
    if (header.instance == no_instance) {
        // The release comes before reset_class; the other way round it would see no class and
        // leave the groups locked.
        pm_release_menu_group(sheet);
        reset_class(header);
        idle();
        return -1;
    }
    OB_LOAD_GROUP_SOURCE(objects, header.group);
    int result = pm_load_item_tree(sheet);
    // The instance is needed while the tree is loaded and no longer. It goes before the result is
    // tested, so success and failure both free it, and the handle is emptied with it.
    OB_DESTROY_OBINST(objects, std::exchange(header.instance, no_instance));
    if (result == -1) {
        pm_message_box(
            sheet, sheet.painter_window, "Open failed for menu " + header.entry_name, MB_OK | MB_ICONEXCLAMATION);
        pm_release_menu_group(sheet);
        reset_class(header);
        header.class_name.clear();
        header.entry_name.clear();
        // A code used inside this method, turned into -1 at the end.
        result = -3;
    } else {
        // The ancestor's items are merged before the tree is shown, so that the first selection
        // already works on the merged tree.
        if (header.inherits())
            pm_merge_ancestor_items(sheet);
        show_tree(sheet, true);
    }
    idle();
    return result == -3 ? -1 : result;
}

// Builds an unsaved descendant: the items are loaded from an instance of the ancestor, then the
// menu and its named inherited items get classes of their own in a new group under a temporary
// name. Returns 0 or -1, and both locks are taken after the last step that can fail.
int pm_inherit_menu(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    const WaitCursor waiting;
    SYS_SET_STATUS_TEXT(sheet.context, pm_module(), status_opening);
    const auto idle = [&] { SYS_SET_STATUS_TEXT(sheet.context, sheet.context->module, sys_string_idle); };
    const auto give_up = [&] {
        reset_class(header);
        header.class_name.clear();
        header.entry_name.clear();
        idle();
        return -1;
    };
    const ObClassId ancestor = OB_GLOBAL_REFERENCE(objects, header.ancestor_name);
    if (ancestor.is_none()) {
        idle();
        return -1;
    }
    if (OB_IS_GROUP_WRITE_LOCKED(objects, ancestor.group)) {
        pm_message_box(sheet, sheet.painter_window,
            "Inherit of Menu " + header.ancestor_name
                + " failed. Possible causes:\n 1 - Menu does not exist\n 2 - Menu is already open in another\n"
                  "         Menu Painter",
            MB_OK | MB_ICONEXCLAMATION);
        return give_up();
    }
    // The instance is of the ancestor itself, because the descendant's class is declared further
    // down.
    header.instance = OB_CREATE_OBINST(objects, ancestor);
    if (header.instance == no_instance)
        return give_up();
    std::string temporary;
    if (!pm_make_temp_name(temporary, sheet)) {
        // give_up does not free the instance, so it has to go before that call.
        OB_DESTROY_OBINST(objects, std::exchange(header.instance, no_instance));
        pm_message_box(sheet, sheet.painter_window, "Too many tempnames", MB_OK | MB_ICONEXCLAMATION);
        return give_up();
    }
    const ObGroupIndex group = OB_GROUP_DECLARE(objects, header.library.value_or(std::string()), temporary, class_menu);
    // Both bits are on while the tree is loaded. After the menu's class is declared, 0x02 is taken
    // off and 0x01 stays.
    header.header_flags |= 0x03;
    const int loaded = pm_load_item_tree(sheet);
    OB_DESTROY_OBINST(objects, std::exchange(header.instance, no_instance));
    // The group is tested here together with the load, when the instance is already freed and
    // nothing is locked, so give_up is enough to clean up.
    if (loaded == -1 || group == no_group) {
        pm_message_box(
            sheet, sheet.painter_window, "Open failed for menu " + header.ancestor_name, MB_OK | MB_ICONEXCLAMATION);
        header.header_flags = 0;
        return give_up();
    }
    OB_LOCK_GROUP(objects, group, true);
    OB_LOCK_GROUP(objects, ancestor.group, false);
    header.ancestor_group = ancestor.group;
    header.group = group;
    // The temporary name goes into class_name alone; entry_name stays empty, which marks the menu
    // as untitled and sends its first save to pm_save_as.
    header.class_name = temporary;
    header.menu_class = OB_CLASS_DECLARE_INH(objects, group, header.class_name, ancestor);
    header.class_type = header.menu_class.type;
    header.header_flags &= ~0x02;
    // The items continue the ancestor's classes, each within its parent's.
    pm_walk(header.first_item.get(), [&](PmMenuItem& item) {
        // Without a name there is no class of the ancestor to look up.
        if (!item.inherited() || !item.name)
            return;
        item.defining_menu = header.ancestor_name;
        const ObClassId inherited = OB_CLASS_REFERENCE(objects, ancestor.group, *item.name);
        // Reads the parent's class_id, which must already be the descendant's class, so the walk
        // has to reach a parent before its children. An item of the bar lies within the menu's
        // class.
        const ObTypeWord within = item.parent ? item.parent->class_id.type : header.class_type;
        item.class_id = OB_CLASS_DECLARE_INH(objects, group, *item.name, inherited, within);
    });
    pm_declare_item_classes(sheet);
    show_tree(sheet, true);
    idle();
    return 0;
}

void pm_new_menu(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    // A set class_name, temporary ones included, means that a menu may still hold its group; it
    // has to be released before the clear.
    if (!header.class_name.empty())
        pm_release_menu_group(sheet);
    pm_clear_menu(sheet);
    sheet.modified = false;
    sheet.has_entry = false;
    sheet.item_counter = 0;
    pm_set_title(sheet);
    std::string temporary;
    if (!pm_make_temp_name(temporary, sheet)) {
        pm_message_box(sheet, sheet.painter_window, "Too many tempnames", MB_OK | MB_ICONEXCLAMATION);
        // Without a free name there is no menu to edit, so the sheet is asked to close. The
        // message is posted and handled after this call returns.
        if (sheet.sheet_window)
            PostMessage(sheet.sheet_window, WM_CLOSE);
        return;
    }
    // pm_clear_menu empties the header's library but not the sheet's, so a library chosen before
    // this call is still here; the application's fills in when there is none.
    if (sheet.library.empty() && sheet.context->application)
        sheet.library = sheet.context->application->library;
    header.library = sheet.library.empty() ? std::nullopt : std::optional<std::string>(sheet.library);
    header.class_name = temporary;
    header.group = OB_GROUP_DECLARE(objects, header.library.value_or(std::string()), temporary, class_menu);
    header.menu_class = OB_CLASS_DECLARE(objects, header.group, temporary, class_menu);
    OB_LOCK_GROUP(objects, header.group, true);
    header.class_type = header.menu_class.type;
    // The tree starts with one empty item, so there is something to select and to type into.
    header.first_item = pm_alloc_item(sheet);
    sheet.is_new = true;
    show_tree(sheet, false);
}

void pm_release_menu_group(PmSheetData& sheet)
{
    PmMenuHeader& header = *sheet.header;
    ObContext& objects = *sheet.ob_context;
    // Makes a second call harmless: without a class, a group or a lock there is nothing to undo.
    if (header.menu_class.is_none() || header.group == no_group || !OB_IS_GROUP_LOCKED(objects, header.group))
        return;
    OB_UNLOCK_GROUP(objects, header.group);
    // The ancestor's number is dropped once it is unlocked, so that lock is not taken off twice.
    if (header.ancestor_group != no_group)
        OB_UNLOCK_GROUP(objects, header.ancestor_group);
    header.ancestor_group = no_group;
    OB_RESTORE_GROUP(objects, header.group);
}

// Empties the header and the view but leaves sheet.library and sheet.modified to the caller. It
// unlocks nothing, so the group must be released first.
void pm_clear_menu(PmSheetData& sheet)
{
    // The exchange empties the field before the window goes, so messages sent during its
    // destruction find no handle in the sheet.
    if (sheet.bar_edit)
        DestroyWindow(std::exchange(sheet.bar_edit, HWND{}));
    if (sheet.list_edit)
        DestroyWindow(std::exchange(sheet.list_edit, HWND{}));
    // These pointers look into the tree without owning it and are emptied before
    // first_item.reset() frees the items.
    sheet.current_bar_item = sheet.current_list_item = sheet.current_item = sheet.shown_level = nullptr;
    sheet.bar_first = 0;
    sheet.list_top = 0;
    PmMenuHeader& header = *sheet.header;
    header.first_item.reset();
    header.header_flags = 0;
    header.class_name.clear();
    header.entry_name.clear();
    header.ancestor_name.clear();
    header.item_count = 0;
    header.library.reset();
    header.comments.reset();
    header.menu_class = {};
    header.class_type = no_type;
    header.group = no_group;
    header.ancestor_group = no_group;
}

// Returns 0 when the caller may go on, after a save or a No, and -1 when the menu has to stay: on
// Cancel, for an empty menu or when the save fails.
int pm_query_save(PmSheetData& sheet)
{
    const PmMenuHeader& header = *sheet.header;
    const std::string name = header.entry_name.empty()
        ? std::string("(Untitled)")
        : "\n" + header.library.value_or(std::string()) + "(" + header.entry_name + ")";
    switch (pm_message_box(
        sheet, sheet.painter_window, "Save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return -1;
    case IDNO:
        return 0;
    default:
        break;
    }
    // The first item without text stands for an empty menu. A Yes then saves nothing and also
    // stops the command that asked.
    if (!header.first_item || !header.first_item->text || header.first_item->text->empty()) {
        pm_message_box(sheet, sheet.painter_window, "Empty menu - save not done", MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    const int saved = header.entry_name.empty() ? pm_save_as(sheet) : pm_save(sheet);
    return saved == -1 ? -1 : 0;
}

} // namespace kv
