// The library painter's module: its texts, its menus and its accelerators.
#include "painters/library/strings.h"

#include "platform/display/keys.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"

#include <vector>

namespace kv {
namespace {

// Supplies the painter's texts, menus and shortcut keys as resources built in code. The first call
// of pl_painter_module registers the string table and then attaches the menus and the key table to
// the handle it gets; later calls return that same handle, and pl_painter_text looks strings up
// through it. The menu builders return plain data. Command ids tie the parts together: the table
// holds a command's status line help at its id and, where there is a toolbar label, the label at
// id + 1, while menu items and keys send the id itself.
constexpr StringResource strings[] = {
    {pl_text_caption, "Library"},
    {pl_text_library_pattern, "*.kvl"},
    {pl_text_delete_library_caption, "Delete Library"},
    {pl_text_delete_library, "Delete library %s?"},
    {pl_text_create_library_caption, "Create Library"},
    {pl_text_copy_caption, "Copy Library Entries"},
    {pl_text_move_caption, "Move Library Entries"},
    {pl_text_copying, "Copying %s"},
    {pl_text_moving, "Moving %s"},
    {pl_text_deleting, "Deleting %s"},
    {pl_text_delete_entry, "Delete library entry %s?"},
    {pl_text_regenerating, "Regenerating %s"},
    {pl_text_exporting, "Exporting %s"},
    {pl_text_importing, "Importing %s"},
    {pl_text_optimizing, "Optimizing library %s"},
    {pl_text_backup_exists, "Old backup file already exists.\nReplace with new backup anyway?"},
    {pl_text_backup_rename_failed,
        "Rename of old library to backup file failed.\nOld library is still intact. Optimize terminated."},
    {pl_text_delete_old_failed, "Delete of old library failed. Optimize terminated."},
    {pl_text_rename_temporary_failed, "Rename of temporary file failed.\nTemporary is still intact."},
    {pl_text_object_without_source, "Found object for %s, but didn't find source for it. It will be deleted."},
    {pl_text_source_without_object, "Found source for %s, but didn't find object for it. Would you like to export it?"},
    {pl_text_build_caption, "Build Dynamic Runtime Library"},
    {pl_text_building, "Building dynamic library from %s"},
    {pl_text_dynamic_exists, "Old dynamic library already exists.\nReplace with new dynamic library anyway?"},
    {pl_text_comments_caption, "Modify Library Comments"},
    {pl_text_check_out_caption, "Check Out Library Entries"},
    {pl_text_optimize_caption, "Optimize Library"},
    {pl_text_checking_out, "Checking out %s . . ."},
    {pl_text_checking_in, "Checking in %s . . ."},
    {pl_text_clearing, "Clearing check out status of %s . . ."},
    {pl_text_print_directory_caption, "Print Library Directory"},
    {pl_text_clear_check_out, "Clear check out status for library entry %s?"},
    {pl_text_library_unreadable, "Library %s cannot be read: %s."},
    {pl_text_replace_file, "This file already exists, replace it?"},
    {pl_text_create_failed,
        "Create failed. Possible causes:\n 1 - Library already exists\n 2 - Invalid library name\n"
        " 3 - Invalid path name\n 4 - Out of disk space"},
    {pl_text_delete_library_failed,
        "Delete failed. Possible causes:\n 1 - Library does not exist\n 2 - Invalid library name\n 3 - Invalid path name"},
    {pl_text_comments_failed,
        "Modify of comments failed. Possible causes:\n 1 - Library does not exist\n"
        " 2 - Invalid library name\n 3 - Invalid path name"},
    {pl_text_copy_failed,
        "Copy of library entry failed. Possible causes:\n 1 - Tried to copy to same library\n"
        " 2 - Invalid destination library name\nContinue?"},
    {pl_text_move_failed,
        "Move of library entry failed. Possible causes:\n 1 - Tried to move to same library\n"
        " 2 - Invalid destination library name\nContinue?"},
    {pl_text_copy_failed_because, "Copy of library entry failed: %s.\nContinue?"},
    {pl_text_move_failed_because, "Move of library entry failed: %s.\nContinue?"},
    {pl_text_import_failed_because, "Import failed: %s.\nContinue?"},
    {pl_text_delete_failed, "Delete of library entry failed. Continue?"},
    {pl_text_regenerate_failed, "Regenerate of library entry failed. Continue?"},
    {pl_text_export_failed_continue,
        "Export of library entry failed. Possible causes:\n 1 - Invalid export file name\n"
        " 2 - Out of disk space\n Continue?"},
    {pl_text_export_failed,
        "Export of library entry failed. Possible causes:\n 1 - Invalid export file name\n 2 - Out of disk space"},
    {pl_text_import_failed,
        "Import failed. Possible causes:\n 1 - Invalid import file name\n"
        " 2 - Invalid destination library name\n 3 - Regenerate of source failed\n"
        " 4 - Import file missing export header\nContinue?"},
    {pl_text_not_in_library_list,
        "Regenerate of library entry failed.\nDestination library is not in the\ncurrent library list. Continue?"},
    {pl_text_library_in_list, "Delete failed. Libraries in the current\nlibrary list cannot be deleted."},
    {pl_text_delete_current_application, "Delete failed. The current application\ncannot be deleted. Continue?"},
    {pl_text_move_current_application,
        "Move of library entry failed. The current application\ncannot be moved. Continue?"},
    {pl_text_regenerate_io_failed, "Regenerate of library entry failed.\nProbable library file I/O error. Continue?"},
    {pl_text_optimize_failed,
        "Optimize failed. Possible causes:\n 1 - Library has no entries\n"
        " 2 - Invalid library name\n 3 - Insufficient disk space for optimize"},
    {pl_text_build_failed,
        "Dynamic library build failed. Possible causes:\n 1 - Invalid library name\n"
        " 2 - Insufficient disk space for dynamic library"},
    {pl_text_entry_in_painter,
        "Cannot regenerate library entry when it\nhas been opened by another painter. Continue?"},
    {pl_text_check_out_same_library,
        "Check out of library entry failed.\nDestination library must be different\nthan source library. Continue?"},
    {pl_text_check_out_io, "Check out of library entry failed.\nProbable library file I/O error. Continue?"},
    {pl_text_check_out_not_found, "Check out of library entry failed.\nEntry not found. Continue?"},
    {pl_text_check_out_already,
        "Check out of library entry failed. Entry is already checked out by user '%s'. Continue?"},
    {pl_text_check_out_replace, "Replace existing entry in destination library?"},
    {pl_text_check_out_aborted, "Check out of library entry aborted. Continue?"},
    {pl_text_check_in_io, "Check in of library entry failed.\nProbable library file I/O error. Continue?"},
    {pl_text_check_in_not_user,
        "Check in of library entry failed. Entry was not checked out by current user. Continue?"},
    {pl_text_clear_io, "Clearing check out status of library entry failed. Probable library file I/O error. Continue?"},
    {pl_text_clear_not_user,
        "Clearing check out status of library entry failed. Entry was not checked out by current user. Continue?"},
    {pl_text_clear_delete_copy, "Check out status has been cleared. Delete library entry %s(%s)?"},
    {pl_text_by_user_continue, "%s failed. Entry is checked out by user '%s'. Continue?"},
    {pl_text_master_continue, "%s failed. Entry is checked out by user '%s', but cannot be overwritten. Continue?"},
    {pl_text_test_failed,
        "Test for check out status of library entry failed. Probable library file I/O error. Continue?"},
    {pl_text_op_delete, "Delete of library entry"},
    {pl_text_op_copy, "Copy of library entry"},
    {pl_text_op_move, "Move of library entry"},
    {pl_text_op_import, "Import"},
    {pl_text_op_comments, "Modify of comments"},
    {pl_text_by_user, "%s failed. Entry is checked out by user '%s'."},
    {pl_text_master, "%s failed. Entry is checked out by user '%s', but cannot be overwritten."},
    {pl_text_check_out_unregistered,
        "Check out of library entry failed. Entries must be registered before they can be checked out. Continue?"},
    {pl_text_check_out_registered_target,
        "Check out of library entry failed. Registered entries cannot be overwritten. Continue?"},
    {pl_text_registered_continue,
        "%s failed. Entry is registered but not checked out and therefore cannot be overwritten. Continue?"},
    {pl_text_registered, "%s failed. Entry is registered but not checked out and therefore cannot be overwritten."},
    {pl_text_resources_failed, "Adding resources failed: %s"},
    {pl_text_unavailable, "%s is not built in this environment yet."},
    {pl_text_registering, "Registering %s . . ."},
    {pl_text_clearing_registration, "Clearing registration for %s . . ."},
    {pl_text_clear_registration, "Clear registration for library entry %s?"},
    {pl_text_synchronizing, "Synchronizing %s . . ."},
    {pl_text_no_plugin,
        "Unable to locate source management DLL. No connection to source management system has been "
        "established."},
    {pl_text_register_failed, "Registration of library entry failed. Continue?"},
    {pl_text_already_registered, "Registration of library entry failed because it is already registered. Continue?"},
    {pl_text_clear_registration_failed, "Clear of registration for library entry failed. Continue?"},
    {pl_text_not_registered,
        "Clear of registration for library entry failed because it was not previously registered. Continue?"},
    {pl_text_synchronize_failed, "Synchronization of library entry failed. Continue?"},
    {pl_text_synchronize_not_registered,
        "Synchronization of library entry failed because it was not previously registered. Continue?"},
    {pl_text_searching, "Searching %s"},
    {pl_text_match_not_found, "Match not found on \"%s\" in selected entries."},
    {pl_text_copy_to_failed, "Copy to failed. Possible causes:\n 1 - Invalid file name\n 2 - Insufficient disk space"},
    {pl_text_converting_1, "Converting ( pass 1 ) %s"},
    {pl_text_converting_2, "Converting ( pass 2 ) %s"},
    {pl_text_inspecting_hierarchy, "Inspecting hierarchy . . ."},
    {pl_text_inspecting, "Inspecting application libraries . . ."},
    {pl_text_conversion_io_failed, "Conversion of library entry failed.\nProbable library file I/O error. Continue?"},
    {pl_text_conversion_failed, "Conversion of library entry failed. Continue?"},
    {pl_text_not_migrated,
        "This 2.0 application has not been successfully migrated to 3.0 format. Since Korvane "
        "requires an application, do you want to select another one?"},
    {pl_text_copies_invalid, "Number of copies is invalid."},
    {pl_text_only_current_application, "Only the current application\n can be reported on."},
    {pl_text_help_print_options, "print options, setting"},
    {pl_text_printing, "Printing . . ."},
    {pl_text_replace_existing_file, "Replace existing file?"},
    {pl_text_copying_to_file, "Copying . . ."},
    {pl_text_multiple_files, "<Multiple files selected>"},
    {pl_text_unknown_entry, "<unknown>"},
    {pl_text_help_exporting, "library entries, exporting"},
    {pl_text_help_importing, "library entries, importing"},
    {pl_text_help_browse_entries, "browse entries"},
    {pl_text_help_migration, "migration"},
    {pl_text_help_set_user, "set user ID"},
    {pl_text_help_include, "library entries, displaying"},
    {pl_text_help_check_out_status, "library entries, check out status"},
    {pl_text_help_entry_comments, "library entry comments, modifying"},
    {pl_text_help_match_results, "library entries, match results"},
    {pl_text_loading_kind, "Loading %ss . . ."},
    {pl_text_loading_object, "Loading %s . . ."},
    {pl_text_help_object_browser, "object browser"},
    {pl_text_help_class_browser, "class hierarchy browser"},
    {pl_text_help_browse_objects, "browse objects"},
    {pl_text_help_inherit_browse, "inherit browse"},
    {pl_text_import_file_missing, "Internal Error: Import file name could not be found."},
    {pl_text_resource_suffix, "kvr"},
    {pl_text_resource_caption, "Select Resource File"},
    {pl_text_help_resource_file, "selecting a .KVR file"},
    {pl_text_help_destination_library, "destination library, selecting"},
    {pl_text_help_copying, "library entries, copying"},
    {pl_text_help_moving, "library entries, moving"},
    {pl_text_help_checking_out, "library entries, checking out"},
    {pl_text_help_creating_library, "libraries, creating"},
    {pl_text_help_deleting_library, "libraries, deleting"},
    {pl_text_help_optimizing, "libraries, optimizing"},
    {pl_text_help_library_comments, "library comments, modifying"},
    {pl_text_help_directory_report, "Library Directory Report"},
    {pl_text_help_building_dynamic, "building KVDs"},
    {pl_text_back_up_first, "All 2.0 libraries should be backed up prior to migration. Proceed with migration?"},
    {7043, "Cannot change the application when a window, menu, function or user object painter is open."},
    // Status line help and toolbar labels of the commands
    {pl_cmd_create_library, "Create new library"},
    {pl_cmd_create_library + 1, "Create"},
    {pl_cmd_select_all, "Select all library entries within selected library"},
    {pl_cmd_select_all + 1, "Select All"},
    {pl_cmd_copy, "Copy library entries from one library to another"},
    {pl_cmd_copy + 1, "Copy"},
    {pl_cmd_delete_entries, "Delete library entries"},
    {pl_cmd_delete_entries + 1, "Delete"},
    {pl_cmd_move, "Move library entries from one library to another"},
    {pl_cmd_move + 1, "Move"},
    {pl_cmd_regenerate, "Regenerate library entries"},
    {pl_cmd_regenerate + 1, "Regen"},
    {pl_cmd_export, "Export library entries to a file"},
    {pl_cmd_export + 1, "Export"},
    {pl_cmd_import, "Import library entry from a file"},
    {pl_cmd_import + 1, "Import"},
    {pl_cmd_browse, "Browse library entries given search criteria"},
    {pl_cmd_browse + 1, "Browse"},
    {pl_cmd_check_in, "Check in selected library entries"},
    {pl_cmd_check_in + 1, "Check In"},
    {pl_cmd_check_out, "Check out selected library entries"},
    {pl_cmd_check_out + 1, "Check Out"},
    {pl_cmd_check_status, "View library entries check out status"},
    {pl_cmd_check_status + 1, "Chk Status"},
    {pl_cmd_directory, "List registered library entry directory"},
    {pl_cmd_directory + 1, "Directory"},
    {pl_cmd_close, "Close painter"},
    {pl_cmd_delete_library, "Delete a library"},
    {pl_cmd_include, "Choose the entries that the tree lists"},
    {pl_cmd_optimize, "Optimize the storage of a library"},
    {pl_cmd_build_dynamic, "Build a dynamic runtime library from a library"},
    {pl_cmd_print, "Print reports of the selected library entries"},
    {pl_cmd_show_dates, "Show or hide the modification date of each entry"},
    {pl_cmd_show_sizes, "Show or hide the size of each entry"},
    {pl_cmd_confirm_delete, "Ask or do not ask before deleting"},
    {pl_cmd_show_comments, "Show or hide the comments of each entry"},
    {pl_cmd_library_comments, "Modify the comments of a library"},
    {pl_cmd_clear_check_out, "Clear the check out status of selected library entries"},
    {pl_cmd_entry_comments, "Modify the comments of selected library entries"},
    {pl_cmd_migrate, "Migrate the current application from Release 2.0 to Release 3.0"},
    {pl_cmd_print_directory, "Print the directory of a library"},
    {pl_cmd_class_browser, "Show how the classes of the current application inherit"},
    {pl_cmd_register, "Register selected library entries with source management"},
    {pl_cmd_clear_registration, "Clear the registration of selected library entries"},
    {pl_cmd_synchronize, "Synchronize selected library entries with source management"},
    {pl_cmd_object_browser, "Browse the objects of the current application and what they offer"},
};

using Menu = std::vector<MenuTemplate>;
// One constant item, copied into each menu where a dividing line belongs. Windows ignores the text
// and the id of an MF_SEPARATOR item and does not let it be chosen, so the 0 here cannot arrive as
// a command.
const MenuTemplate separator{"", 0, MF_SEPARATOR};

// The id is 0 because a heading opens its items and sends no command of its own. The items are
// taken by value and moved on, so a list written at the call is not copied a second time here. The
// headings passed in are literals, so their text lasts for the whole run.
MenuTemplate popup(std::string_view text, Menu items)
{
    return {text, 0, MF_POPUP, std::move(items)};
}

// The letter after each & is the key that picks the item while its menu is open, and no letter
// occurs twice within one popup. Under Entry, M belongs to Move, so Modify Comments uses f; under
// Source, R belongs to Register, so Clear Registration uses e. A new item needs a letter that is
// still free in its popup, since with a shared letter Windows only moves between the matches
// instead of choosing one.
Menu sheet_menu()
{
    // Text after a tab is a label at the right edge and binds no key. Ctrl+A and Ctrl+B get their
    // effect from the key table in pl_painter_module, so a change there has to be repeated here
    // and in the right-button menus. The items with plain numbers use ids outside the pl_cmd_
    // names; a new command must not take 101, 103, 104, 1024 or 1026, or the two items could not
    // be told apart. Toggles such as Confirm on Delete name no check flag, so their tick has to be
    // set once the menu exists.
    return {
        popup("&File",
            {{"&Close\tCtrl+F4", pl_cmd_close}, separator, {"&Run\tCtrl+R", 1024}, {"&Debug\tCtrl+D", 1026},
                {"&Vigor Panel\tCtrl+P", 101}, separator, {"Pr&inter Setup...", 103}, separator,
                {"E&xit Korvane", 104}}),
        popup("&Library",
            {{"&Create...", pl_cmd_create_library}, {"&Delete...", pl_cmd_delete_library},
                {"&Modify Comments...", pl_cmd_library_comments}, separator, {"&Optimize...", pl_cmd_optimize},
                {"&Print Directory...", pl_cmd_print_directory}, separator,
                {"Select &All\tCtrl+A", pl_cmd_select_all}}),
        popup("&Entry",
            {{"&Copy...", pl_cmd_copy}, {"&Delete", pl_cmd_delete_entries}, {"&Move...", pl_cmd_move},
                {"&Regenerate", pl_cmd_regenerate}, separator, {"&Export...", pl_cmd_export},
                {"&Import...", pl_cmd_import}, separator, {"Modi&fy Comments...", pl_cmd_entry_comments},
                {"Prin&t...", pl_cmd_print}, separator, {"&Browse...\tCtrl+B", pl_cmd_browse}}),
        popup("&Source",
            {{"Check &In...", pl_cmd_check_in}, {"Check &Out...", pl_cmd_check_out},
                {"&Clear Check Out Status", pl_cmd_clear_check_out}, {"&View Check Out Status...", pl_cmd_check_status},
                separator, {"Clear R&egistration", pl_cmd_clear_registration}, {"&Register...", pl_cmd_register},
                {"Registration &Directory...", pl_cmd_directory}, {"&Synchronize...", pl_cmd_synchronize}}),
        popup("&View",
            {{"&Comments", pl_cmd_show_comments}, {"&Modification Date", pl_cmd_show_dates},
                {"&Size", pl_cmd_show_sizes}, separator, {"Confirm on &Delete", pl_cmd_confirm_delete}, separator,
                {"&Include...", pl_cmd_include}}),
        popup("&Utilities",
            {{"&Browse Objects...", pl_cmd_object_browser}, {"Browse Class &Hierarchy...", pl_cmd_class_browser},
                separator, {"Build &Dynamic Library...", pl_cmd_build_dynamic}, separator,
                {"&Migrate Current Application From 2.0 to 3.0...", pl_cmd_migrate}}),
    };
}

// The tree list's right-button menus, each a resource of one popup.
Menu popup_menu(Menu items)
{
    // Windows loads a menu resource as a menu bar, and a bar cannot be tracked as a right-button
    // menu; the popup at position 0 is the part that can be. Its heading is not displayed then, so
    // it may be empty. For nothing_popup the result is a list of one heading that holds four
    // items, counting the separator.
    return {popup("", std::move(items))};
}

// Holds commands that need no selected row: Import has the library chosen in its own dialog, and
// both browsers work on the current application.
Menu nothing_popup()
{
    // An item written as a text and an id leaves its flags and its list of children at their
    // defaults, which makes it an ordinary command.
    return popup_menu({{"&Import...", pl_cmd_import}, separator, {"&Browse Objects...", pl_cmd_object_browser},
        {"Browse Class &Hierarchy...", pl_cmd_class_browser}});
}

Menu entries_popup()
{
    // The ids are the same constants as on the sheet, so a command arrives with the same id from
    // either menu. The texts are written out separately, and a label changed on the sheet must be
    // changed here as well.
    return popup_menu({{"&Copy...", pl_cmd_copy}, {"&Delete", pl_cmd_delete_entries}, {"&Move...", pl_cmd_move},
        {"&Regenerate", pl_cmd_regenerate}, separator, {"&Export...", pl_cmd_export}, separator,
        {"Modi&fy Comments...", pl_cmd_entry_comments}, {"Prin&t...", pl_cmd_print}, separator,
        {"&Browse...\tCtrl+B", pl_cmd_browse}, separator, {"Check &In...", pl_cmd_check_in},
        {"Check &Out...", pl_cmd_check_out}});
}

// Three labels look like those of entries_popup but act on something else. Delete sends
// pl_cmd_delete_library here and pl_cmd_delete_entries there, Modify Comments sends
// pl_cmd_library_comments instead of pl_cmd_entry_comments, and Print Directory has an id apart
// from that of Print. When items are copied between the two menus, the id has to be exchanged
// along with the text.
Menu library_popup()
{
    // Select All stands first here but last in the sheet's Library menu. Code that enables or
    // ticks items in both should therefore find them by command id and not by position.
    return popup_menu({{"Select &All\tCtrl+A", pl_cmd_select_all}, separator, {"&Create...", pl_cmd_create_library},
        {"&Delete...", pl_cmd_delete_library}, {"&Modify Comments...", pl_cmd_library_comments}, separator,
        {"&Optimize...", pl_cmd_optimize}, {"&Print Directory...", pl_cmd_print_directory}, separator,
        {"&Import...", pl_cmd_import}, separator, {"&Browse Objects...", pl_cmd_object_browser},
        {"Browse Class &Hierarchy...", pl_cmd_class_browser}});
}

} // namespace

// Callers ask for the handle each time they need it, so whichever of them comes first causes the
// registration, and no separate start-up call has to be made before a text or a menu is used.
HINSTANCE pl_painter_module()
{
    // C++ runs this initializer once, on the first call, and lets other threads that arrive
    // meanwhile wait for it. Nothing inside the lambda may call pl_painter_module or
    // pl_painter_text, because entering the initialization of the same static again is undefined
    // behaviour. That is why the lines below use the local handle.
    static const HINSTANCE module = [] {
        // Has to come first, since the resources are attached to the handle it returns. The string
        // table is a constant with static storage, so it stays valid for as long as the module can
        // be used.
        const HINSTANCE registered = register_module("kvlib030", strings);
        add_resource(registered, pl_menu, sheet_menu());
        add_resource(registered, pl_popup_nothing, MenuResource{nothing_popup()});
        add_resource(registered, pl_popup_entries, MenuResource{entries_popup()});
        add_resource(registered, pl_popup_library, MenuResource{library_popup()});
        // With FVIRTKEY the letters stand for keys and not characters, so Ctrl+A works the same
        // with Caps Lock on or off. Modifiers must match exactly: Ctrl+Shift+A is not Ctrl+A, and
        // the Delete key counts only when pressed without Ctrl, Shift or Alt. Delete sends the
        // command for entries, not the one for libraries. Where this table is translated before a
        // message is dispatched, the key does not reach the focused control, which matters if an
        // edit field is ever added to the window.
        add_resource(registered, pl_accelerators,
            std::vector<ACCEL>{{FVIRTKEY | FCONTROL, 'A', pl_cmd_select_all}, {FVIRTKEY | FCONTROL, 'B', pl_cmd_browse},
                {FVIRTKEY, VK_DELETE, pl_cmd_delete_entries}});
        return registered;
    }();
    return module;
}

// The text comes back with its %s places unfilled, so it suits captions and help topics as it is,
// while the others need their values put in. Two places need two values in order: "%s failed.
// Entry is checked out by user '%s'." takes the operation first, for example "Import", and then
// the user. In "Loading %ss . . ." the second s is a plain letter that forms the plural, so "Menu"
// gives "Loading Menus . . .".
std::string pl_painter_text(int id)
{
    // Going through pl_painter_module makes sure that the table is registered even when this
    // lookup is the first use of the painter.
    return LoadString(pl_painter_module(), id);
}

} // namespace kv
