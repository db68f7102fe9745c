/*
 * Runs the library window: a bar of places on top and, below it, an owner-drawn list box that
 * shows folders, libraries and entries as a tree. The nodes are owned from sheet.root downwards,
 * and sheet.rows is the same tree laid flat, so that row i of the list is rows[i]. Code that adds
 * or frees nodes must end in rebuild_list, because rows holds plain pointers. PL_CREATE makes the
 * sheet, on_create fills its PlSheet, and PL_MAIN passes messages to the handlers. Commands go
 * through on_command, which gives an operation a PlRun and then lists the changed libraries again.
 */
#include "painters/library/sheet/sheet.h"

#include "painters/library/dialogs/browse_on_open.h"
#include "painters/library/dialogs/check_out_dialogs.h"
#include "painters/library/dialogs/class_browser.h"
#include "painters/library/dialogs/entry_dialogs.h"
#include "painters/library/dialogs/export_import_dialogs.h"
#include "painters/library/dialogs/library_dialog.h"
#include "painters/library/dialogs/migration.h"
#include "painters/library/dialogs/object_browser.h"
#include "painters/library/dialogs/print_options.h"
#include "painters/library/kind_pictures.h"
#include "painters/library/sheet/painter.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/messages.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_list.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "library/library.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/gui/bitmaps.h"

#include <fmt/core.h>

#include <algorithm>

namespace kv {
namespace {

// Pixels by which each level of the tree is moved to the right; picture_left turns a level into a
// position with it, and the connecting lines rely on the same sum.
constexpr int indent_step = 20;
constexpr int picture_size = pl_picture_size;
constexpr int place_margin = 8;
// A place takes at least this much of the bar; a longer label takes what it needs, and a gap.
constexpr int place_width = 120;
// Added to the measured label before the comparison with place_width, so a label of 110 pixels
// already takes 126 and not 120.
constexpr int place_gap = 16;

bool is_folder(PlTreeKind kind)
{
    return kind == PlTreeKind::open_directory || kind == PlTreeKind::closed_directory;
}

bool is_library(PlTreeKind kind)
{
    return kind == PlTreeKind::open_library || kind == PlTreeKind::closed_library;
}

// Gives a folder the form that the tree compares: one slash at the end, so "/data" becomes
// "/data/", "/data/" stays as it is and an empty path becomes "/". With the slash, a prefix test
// cannot take "/data/app" for the start of "/data/apps".
std::string folder_path(std::string_view path)
{
    std::string folder(path);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Appends a new node and returns it for the caller to fill in further. The children are held by
// unique_ptr, so a node keeps its address while the vector grows; the parent pointers and
// sheet.rows depend on that. The parent pointer does not own, and the level follows from the
// parent, so a node cannot be moved to another depth without setting it again.
PlTreeItem& add_child(PlTreeItem& parent, PlTreeKind kind, std::string name, std::string path)
{
    auto item = std::make_unique<PlTreeItem>();
    item->kind = kind;
    item->level = parent.level + 1;
    item->name = std::move(name);
    item->path = std::move(path);
    item->parent = &parent;
    parent.children.push_back(std::move(item));
    return *parent.children.back();
}

// A folder shows its subfolders, then the files that open as libraries.
bool expand_directory(PlTreeItem& item)
{
    // The check comes before the children are cleared, so a folder that is gone keeps the nodes
    // and the kind it had.
    if (!folder_exists(item.path))
        return false;
    const WaitCursor waiting;
    item.children.clear();
    std::vector<FileInfo> libraries;
    for (const FileInfo& file : list_folder(item.path)) {
        if (file.is_folder) {
            // Leaves out names that begin with a dot, which covers "." and ".." as well as hidden
            // folders. Folder nodes carry a path with a slash at the end and library nodes one
            // without; open_folders and refresh_tree compare paths in these forms.
            if (!file.name.starts_with('.'))
                add_child(item, PlTreeKind::closed_directory, file.name, folder_path(join_path(item.path, file.name)));
        } else if (AnsiLower(path_extension(file.name)) == ".kvl") {
            // Held back until the loop is over, so that the libraries come after all subfolders
            // whatever order the folder is listed in.
            libraries.push_back(file);
        }
    }
    for (const FileInfo& file : libraries) {
        const std::string path = join_path(item.path, file.name);
        // Opening the file is the test of whether it is a library: one that cannot be opened for
        // reading gets no node at all. The comment shown beside the name is read on the same
        // occasion.
        LibraryHandle library = LMI_OPEN_LIBRARY(path, LibraryMode::read);
        if (!library)
            continue;
        LmiLibraryInfo info;
        LMI_GET_LIBRARY_INFO(*library, info);
        add_child(item, PlTreeKind::closed_library, file.name, path).comment = info.comment;
    }
    // A folder with nothing to show stays closed, so an open folder that was just expanded has at
    // least one child. The folder also becomes the current one, which is why on_export and
    // on_create take care when they read the current folder.
    item.kind = item.children.empty() ? PlTreeKind::closed_directory : PlTreeKind::open_directory;
    set_current_folder(item.path);
    return true;
}

bool expand_library(PlTreeItem& item, const PlIncludeFilter& filter, LmiResult* why = nullptr)
{
    const WaitCursor waiting;
    // Listed before anything is changed: when the listing fails, the node keeps its children and
    // kind, and the caller decides what to do. open_library then leaves it closed, while
    // refresh_tree collapses it.
    const auto listed = pl_list_library(item.path, filter, why);
    if (!listed)
        return false;
    item.children.clear();
    for (const PlListedEntry& entry : *listed) {
        // An entry's node has the entry's name as its path, not a file path. Two libraries can
        // therefore have nodes with equal paths, and an entry is only identified together with its
        // parent's path.
        PlTreeItem& child = add_child(item, entry.kind, entry.name, entry.entry);
        child.comment = entry.comment;
        child.entry = entry;
    }
    bool had_entries = !listed->empty();
    if (!had_entries) {
        // Only a library that holds nothing at all shows as open without entries.
        LibraryHandle library = LMI_OPEN_LIBRARY(item.path, LibraryMode::read);
        std::vector<LmiEntryInfo> all;
        // Listed a second time without the include filter, to tell an empty library from one whose
        // entries are all filtered out. With three windows inside and windows not included,
        // `listed` is empty but `all` has three entries, so the library stays closed; with nothing
        // inside it shows as open.
        if (library)
            LMI_LIST_ENTRIES(*library, ".*", all);
        item.kind = all.empty() ? PlTreeKind::open_library : PlTreeKind::closed_library;
        return true;
    }
    item.kind = PlTreeKind::open_library;
    return true;
}

// Frees everything below the node, so pointers to its children, those in sheet.rows too, are dead
// until the list is rebuilt. Anything that is not a folder is taken for a library, so an entry
// must not be passed in.
void collapse(PlTreeItem& item)
{
    item.children.clear();
    item.kind = is_folder(item.kind) ? PlTreeKind::closed_directory : PlTreeKind::closed_library;
}

// Puts a node before its children, depth first, which is the order from top to bottom on the
// screen. The children of a closed node were cleared, so nothing has to be skipped here.
void collect_rows(PlTreeItem& item, std::vector<PlTreeItem*>& rows)
{
    rows.push_back(&item);
    for (auto& child : item.children)
        collect_rows(*child, rows);
}

// Turns the list box's selection into nodes. It must run while sheet.rows still matches the list
// and its nodes are alive, that is, before an operation changes the tree. The set is ordered by
// address and not by row; callers that need the order on screen walk sheet.rows and look each row
// up in it.
std::set<const PlTreeItem*> selected_items(const PlSheet& sheet)
{
    std::set<const PlTreeItem*> selected;
    const auto count = static_cast<int>(SendMessage(sheet.tree, LB_GETSELCOUNT));
    // The list box answers a negative number on an error, which would become a huge size for the
    // vector below.
    if (count <= 0)
        return selected;
    std::vector<int> indexes(static_cast<std::size_t>(count));
    SendMessage(sheet.tree, LB_GETSELITEMS, count, to_lparam(indexes.data()));
    for (const int index : indexes)
        if (index >= 0 && static_cast<std::size_t>(index) < sheet.rows.size())
            selected.insert(sheet.rows[static_cast<std::size_t>(index)]);
    return selected;
}

// Fills the list from the tree, keeping the selection, the first visible row and the keyboard's place:
// the caret stays on `caret`, by default the item it is on, and where that item was when it is gone.
void rebuild_list(
    PlSheet& sheet, const std::set<const PlTreeItem*>& keep, std::optional<const PlTreeItem*> caret = std::nullopt)
{
    // The first visible row and the caret are read before LB_RESETCONTENT, which loses both.
    const LRESULT top = SendMessage(sheet.tree, LB_GETTOPINDEX);
    const auto caret_row = static_cast<int>(SendMessage(sheet.tree, LB_GETCARETINDEX));
    // No value and a null pointer mean different things here. Without a value, the node at the
    // caret's present row is looked for; a null pointer, as pl_refresh passes when the old item
    // was not found again, goes straight to the row number. The pointer taken from the old rows
    // may already be freed and is compared by address, not followed.
    if (!caret)
        caret = caret_row >= 0 && static_cast<std::size_t>(caret_row) < sheet.rows.size()
            ? sheet.rows[static_cast<std::size_t>(caret_row)]
            : nullptr;
    // Drawing is off while the list is emptied and filled, so that the rows do not flicker; the
    // invalidation at the end paints them once.
    SendMessage(sheet.tree, WM_SETREDRAW, 0);
    SendMessage(sheet.tree, LB_RESETCONTENT);
    sheet.rows.clear();
    if (sheet.root)
        collect_rows(*sheet.root, sheet.rows);
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        // The strings are appended in the order of sheet.rows. The list is created without
        // LBS_SORT, and it must stay so, because a sorted list would break the match between a
        // list index and a row.
        SendMessage(sheet.tree, LB_ADDSTRING, 0, to_lparam(sheet.rows[i]->name.c_str()));
        if (keep.contains(sheet.rows[i]))
            SendMessage(sheet.tree, LB_SETSEL, 1, static_cast<LPARAM>(i));
    }
    SendMessage(sheet.tree, LB_SETTOPINDEX, static_cast<WPARAM>(std::max<LRESULT>(top, 0)));
    int row = *caret ? pl_row_of(sheet, *caret) : -1;
    // The caret's item is gone, so the caret stays at its row number, held to the last row. With
    // the caret on row 9 and 7 rows left, it goes to row 6; an empty list gets no caret.
    if (row < 0 && caret_row >= 0 && !sheet.rows.empty())
        row = std::min(caret_row, static_cast<int>(sheet.rows.size()) - 1);
    if (row >= 0)
        SendMessage(sheet.tree, LB_SETCARETINDEX, static_cast<WPARAM>(row));
    SendMessage(sheet.tree, LB_SETHORIZONTALEXTENT, 1600);
    SendMessage(sheet.tree, WM_SETREDRAW, 1);
    InvalidateRect(sheet.tree, nullptr, true);
}

// Selects one item and puts the caret on it. The list is rebuilt on the way, so it is also the
// closing step after a node was opened or closed; `item` must be alive or null, and null leaves
// nothing selected.
void select_only(PlSheet& sheet, const PlTreeItem* item)
{
    rebuild_list(sheet, {item});
    if (const int row = pl_row_of(sheet, item); row >= 0)
        SendMessage(sheet.tree, LB_SETCARETINDEX, row);
}

// Walks sheet.rows so that the entries come in the order on screen. Selected folders and libraries
// are passed over, so a mixed selection still yields its entries, and the result may be empty.
std::vector<PlChosenEntry> chosen_entries(const PlSheet& sheet)
{
    std::vector<PlChosenEntry> chosen;
    const auto selected = selected_items(sheet);
    for (const PlTreeItem* row : sheet.rows)
        if (selected.contains(row) && pl_is_entry_kind(row->kind) && row->parent)
            chosen.push_back({row->parent->path, row->entry});
    return chosen;
}

// The topmost selected row, and not the one selected first; it alone decides which menu commands
// are enabled and which popup opens.
const PlTreeItem* first_selected(const PlSheet& sheet)
{
    const auto selected = selected_items(sheet);
    for (const PlTreeItem* row : sheet.rows)
        if (selected.contains(row))
            return row;
    return nullptr;
}

// The library when exactly one library is among the selected rows; selected entries do not count.
std::string selected_library(const PlSheet& sheet)
{
    std::string library;
    for (const PlTreeItem* item : selected_items(sheet)) {
        if (!is_library(item->kind))
            continue;
        // A second library makes the choice unclear, so the answer is empty, just as when none is
        // selected. library_to_start_on then takes the default library.
        if (!library.empty())
            return {};
        library = item->path;
    }
    return library;
}

void read_settings(PlSheet& sheet)
{
    // The default passed for a missing key is 1, so an option counts as on until a 0 is stored for
    // it.
    const auto flag = [&](std::string_view key) { return SYS_PROFILE_GET_INT(sheet.context, "Library", key, 1) != 0; };
    sheet.delete_prompt = flag("DeletePrompt");
    sheet.show_comments = flag("DisplayComments");
    sheet.show_dates = flag("DisplayDates");
    sheet.show_sizes = flag("DisplaySizes");
    sheet.keep_backups = flag("SaveBackupsOnOptimize");
    sheet.filter.applications = flag("IncludeApplications");
    sheet.filter.gridforms = flag("IncludeGridforms");
    sheet.filter.functions = flag("IncludeFunctions");
    sheet.filter.menus = flag("IncludeMenus");
    sheet.filter.queries = flag("IncludeQueries");
    sheet.filter.structures = flag("IncludeStructures");
    sheet.filter.user_objects = flag("IncludeUserObjects");
    sheet.filter.windows = flag("IncludeWindows");
}

// `flag` must be a member of the sheet and `key` the name under which read_settings reads it, or
// the choice is lost the next time the painter opens. Dates, sizes and comments are put together
// while a row is drawn, so painting again is enough and the rows need no rebuild.
void toggle_flag(PlSheet& sheet, bool& flag, std::string_view key)
{
    flag = !flag;
    SYS_PROFILE_SET_STRING(sheet.context, "Library", key, flag ? "1" : "0");
    InvalidateRect(sheet.tree, nullptr, true);
}

// The place that holds the folder: the longest root that begins it.
std::size_t place_of(const PlSheet& sheet, std::string_view folder)
{
    // With the places "/" and "/media/disk", the folder "/media/disk/apps" begins with both "/" of
    // length 1 and "/media/disk/" of length 12, so the second place wins. When no root fits, the
    // answer is 0, the first place, which also comes back when there are no places.
    std::size_t best = 0;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        const std::string root = folder_path(sheet.places[i]);
        if (folder_path(folder).starts_with(root) && root.size() > best_length) {
            best = i;
            best_length = root.size();
        }
    }
    return best;
}

// Builds the new root apart and swaps it in once its folder could be read, so a place that cannot
// be read leaves the old tree and the current place as they were. After the swap sheet.rows points
// at freed nodes, so the caller has to rebuild the list before anything reads it.
bool show_place(PlSheet& sheet, std::size_t place)
{
    if (place >= sheet.places.size())
        return false;
    auto root = std::make_unique<PlTreeItem>();
    root->kind = PlTreeKind::closed_directory;
    root->name = sheet.places[place];
    root->path = folder_path(sheet.places[place]);
    if (!expand_directory(*root))
        return false;
    sheet.root = std::move(root);
    sheet.current_place = place;
    return true;
}

// Opens the folders from the place's root down to `folder`; the deepest one reached.
PlTreeItem* open_folders(PlSheet& sheet, std::string_view folder)
{
    PlTreeItem* node = sheet.root.get();
    if (!node)
        return nullptr;
    const std::string target = AnsiLower(folder_path(folder));
    // From the root "/" to "/data/apps/", the child "/data/" begins the target and is opened, then
    // "/data/apps/" equals it and the loop ends. Each turn goes one level down. A folder that is
    // missing or not listed ends the walk at the last one found, so the caller may get a folder
    // above the one it asked for.
    while (node && AnsiLower(node->path) != target) {
        PlTreeItem* next = nullptr;
        for (auto& child : node->children)
            if (is_folder(child->kind) && target.starts_with(AnsiLower(child->path)))
                next = child.get();
        if (!next)
            break;
        // An open folder is left alone, since expanding it again would free the nodes below it.
        // The list does not yet show what is opened here; the caller rebuilds it.
        if (next->kind == PlTreeKind::closed_directory)
            expand_directory(*next);
        node = next;
    }
    return node;
}

void collect_open_libraries(PlTreeItem& item, std::vector<PlTreeItem*>& found)
{
    if (item.kind == PlTreeKind::open_library)
        found.push_back(&item);
    for (auto& child : item.children)
        collect_open_libraries(*child, found);
}

// What a library that the tree shows open now holds: the times, sizes and comments of the same entries are taken
// where they are, so that a click or a selection under way keeps its rows; a library whose entries came or went
// is listed again. Nothing is read again when nothing was stored since.
void update_open_libraries(PlSheet& sheet)
{
    if (!sheet.root || sheet.listed_changes == lmi_change_count())
        return;
    // Noted before the listing starts, so the next message finds an equal count and returns at
    // once unless something was stored in between.
    sheet.listed_changes = lmi_change_count();
    std::vector<PlTreeItem*> libraries;
    collect_open_libraries(*sheet.root, libraries);
    std::set<std::string> changed;
    for (PlTreeItem* library : libraries) {
        // A library that cannot be listed any more counts as changed too; refresh_tree then
        // collapses it.
        const auto listed = pl_list_library(library->path, sheet.filter);
        const bool same_entries = listed && listed->size() == library->children.size()
            && std::ranges::equal(*listed, library->children, [](const PlListedEntry& entry, const auto& child) {
                   return entry.entry == child->entry.entry && entry.kind == child->kind;
               });
        if (!same_entries) {
            // The libraries are collected first and refreshed after the loop, because refreshing
            // frees nodes while `libraries` still holds pointers into the tree.
            changed.insert(AnsiLower(library->path));
            continue;
        }
        for (std::size_t index = 0; index < listed->size(); ++index) {
            library->children[index]->entry = (*listed)[index];
            library->children[index]->comment = (*listed)[index].comment;
        }
    }
    if (!changed.empty())
        pl_refresh(sheet, &changed);
    InvalidateRect(sheet.tree, nullptr, false);
}

// Lists the open libraries of a subtree again, or with `libraries` just those whose path is in the
// set. The paths in the set must be in lower case, because the node's path is lowered before it is
// looked up. Nodes are freed and made anew here, so pl_refresh remembers the selection beforehand
// and rebuilds the list afterwards.
void refresh_tree(PlTreeItem& item, const std::set<std::string>* libraries, const PlIncludeFilter& filter)
{
    if (item.kind == PlTreeKind::open_library && (!libraries || libraries->contains(AnsiLower(item.path)))) {
        if (!expand_library(item, filter))
            collapse(item);
        return;
    }
    // Applies when a set of paths is given: it looks for a file that lies in this folder, has no
    // node yet and exists on disk. A full refresh with no set does not read the folders again.
    if (is_folder(item.kind) && item.kind == PlTreeKind::open_directory && libraries) {
        // A library made in an open folder appears in it.
        for (const std::string& path : *libraries)
            if (AnsiLower(folder_path(path_folder(path))) == AnsiLower(item.path)
                && std::ranges::none_of(item.children, [&](const auto& c) { return AnsiLower(c->path) == path; })
                && file_exists(path)) {
                // expand_directory replaces the children with closed ones, so the libraries that
                // were open are remembered by path, not by pointer, and opened again.
                std::set<std::string> open;
                for (auto& child : item.children)
                    if (child->kind == PlTreeKind::open_library)
                        open.insert(AnsiLower(child->path));
                expand_directory(item);
                for (auto& child : item.children)
                    if (open.contains(AnsiLower(child->path)))
                        expand_library(*child, filter);
                // One reading of the folder shows all its new files, so the other paths need no
                // further pass. It also replaced item.children, over which the test above runs.
                break;
            }
    }
    for (auto& child : item.children)
        refresh_tree(*child, libraries, filter);
}

// Takes over the state of the sheet at this moment; an option changed later does not reach a run
// already made. The sheet's window is the owner until run_library_command puts a dialog in its
// place.
PlRun make_run(PlSheet& sheet)
{
    PlRun run{*sheet.context, sheet.window};
    run.confirm_delete = sheet.delete_prompt;
    run.source_connected = sheet.source_connected;
    return run;
}

// A library that the user opens and that cannot be listed, damaged say, stays closed, and a box says why.
void open_library(PlSheet& sheet, PlTreeItem& item)
{
    LmiResult why = LmiResult::ok;
    // The reason starts as ok, so the box appears only when the listing failed and also gave a
    // reason.
    if (expand_library(item, sheet.filter, &why) || why == LmiResult::ok)
        return;
    PlRun run = make_run(sheet);
    pl_message(
        run, pl_text_library_unreadable, MB_OK | MB_ICONEXCLAMATION, {item.path, std::string(lmi_result_text(why))});
}

// The common end of an operation: the libraries it noted as changed are listed again, and none are
// when it changed nothing. The toolbar is reset in both cases.
void finish_run(PlSheet& sheet, PlRun& run)
{
    if (!run.changed.empty())
        pl_refresh(sheet, &run.changed);
    SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
}

// The node with the keyboard's place, which in a list with extended selection need not be a
// selected one. Null when the list is empty or has no caret.
PlTreeItem* caret_item(const PlSheet& sheet)
{
    const auto row = static_cast<int>(SendMessage(sheet.tree, LB_GETCARETINDEX));
    if (row < 0 || static_cast<std::size_t>(row) >= sheet.rows.size())
        return nullptr;
    return sheet.rows[static_cast<std::size_t>(row)];
}

// Folders and libraries are opened and closed in place; an entry opens in its painter.
void on_double_click(PlSheet& sheet)
{
    PlTreeItem* item = caret_item(sheet);
    if (!item)
        return;
    switch (item->kind) {
    case PlTreeKind::closed_directory:
        expand_directory(*item);
        break;
    case PlTreeKind::closed_library:
        open_library(sheet, *item);
        break;
    case PlTreeKind::open_directory:
        collapse(*item);
        // expand_directory does this itself for a folder that opens; collapse does not, so the
        // folder that closes is made the current one here.
        set_current_folder(item->path);
        break;
    case PlTreeKind::open_library:
        collapse(*item);
        break;
    default:
        if (item->parent)
            pl_open_entry(*sheet.context, sheet.window, {item->parent->path, item->entry});
        return;
    }
    // Opening or closing replaces the children of `item` but not `item` itself, so the pointer is
    // still good. The rebuild must follow even when nothing opened, since it brings sheet.rows
    // back in line with the tree.
    select_only(sheet, item);
}

void on_select_all(PlSheet& sheet)
{
    // Works on the topmost selected row and does nothing unless that is an open library. The
    // library's own row is not in the set, so it loses its selection and just the entries have it.
    const PlTreeItem* item = first_selected(sheet);
    if (!item || item->kind != PlTreeKind::open_library)
        return;
    std::set<const PlTreeItem*> children;
    for (const auto& child : item->children)
        children.insert(child.get());
    // The keys go on from the first entry.
    if (item->children.empty())
        rebuild_list(sheet, children);
    else
        rebuild_list(sheet, children, item->children.front().get());
}

// The commands on a library start on the one library selected in the tree, or else on the default
// library; those that choose a destination start with no name.
std::string library_to_start_on(PlSheet& sheet, int command)
{
    if (command == pl_cmd_copy || command == pl_cmd_move || command == pl_cmd_check_out
        || command == pl_cmd_create_library)
        return {};
    std::string chosen = selected_library(sheet);
    return chosen.empty() ? pl_get_default_library(*sheet.context) : chosen;
}

// Runs the dialog for a command on a library and does the work from inside it through `act`. The
// run and the chosen entries are gathered before the dialog opens, so `act` works on the selection
// the user started from. The result tells whether the dialog gave a choice.
bool run_library_command(PlSheet& sheet, int command)
{
    const std::string start = library_to_start_on(sheet, command);
    PlRun run = make_run(sheet);
    const std::vector<PlChosenEntry> entries = chosen_entries(sheet);
    const auto act = [&](HWND dialog, const PlLibraryDialogResult& chosen, bool option) {
        // Boxes shown during the operation belong to the dialog while it is open; the owner is set
        // back to the sheet once the dialog has returned.
        run.owner = dialog;
        bool done = false;
        switch (command) {
        case pl_cmd_copy:
            pl_copy_move_entries(run, PlTransfer::copy, entries, chosen.library);
            // The three transfers return true whatever became of the single entries, and pass by
            // the note_changed below.
            return true;
        case pl_cmd_move:
            pl_copy_move_entries(run, PlTransfer::move, entries, chosen.library);
            return true;
        case pl_cmd_check_out:
            pl_check_out_entries(run, entries, chosen.library);
            return true;
        case pl_cmd_create_library:
            done = pl_create_library(run, chosen.library, chosen.comment);
            break;
        case pl_cmd_delete_library:
            done = pl_delete_library(run, chosen.library);
            break;
        case pl_cmd_library_comments:
            done = pl_set_library_comment(run, chosen.library, chosen.comment);
            break;
        case pl_cmd_optimize:
            // The choice is stored when it differs from the last one, so it becomes the starting
            // value the next time.
            if (option != sheet.keep_backups) {
                sheet.keep_backups = option;
                SYS_PROFILE_SET_STRING(sheet.context, "Library", "SaveBackupsOnOptimize", option ? "1" : "0");
            }
            done = pl_optimize_library(run, chosen.library, option);
            break;
        case pl_cmd_build_dynamic:
            done = pl_build_dynamic_library(run, chosen.library, chosen.comment);
            break;
        case pl_cmd_print_directory:
            done = SYS_OPEN_PAINTER(*sheet.context, "PW_PRINTLIBRARY", sheet.window, 0, 0, &chosen.library) != HWND{};
            break;
        default:
            break;
        }
        if (done)
            run.note_changed(chosen.library);
        return done;
    };
    const auto chosen = pl_run_library_dialog(
        *sheet.context, sheet.window, command, start, command == pl_cmd_optimize ? sheet.keep_backups : false, act);
    run.owner = sheet.window;
    // The library's own comment is changed in its node directly, because listing a library again
    // renews its entries and not the comment beside its name.
    if (chosen && command == pl_cmd_library_comments)
        if (PlTreeItem* item = pl_find_item(sheet, chosen->library))
            item->comment = chosen->comment;
    if (chosen && command == pl_cmd_delete_library) {
        // The node is taken out here and the list rebuilt at once, while it still has a pointer in
        // sheet.rows. An item without a parent is the root, which stays.
        if (PlTreeItem* item = pl_find_item(sheet, chosen->library); item && item->parent) {
            std::erase_if(item->parent->children, [&](const auto& child) { return child.get() == item; });
            rebuild_list(sheet, {});
        }
        // Nothing of the deleted library is left to list, so finish_run is kept from refreshing
        // for it.
        run.changed.clear();
    }
    finish_run(sheet, run);
    return chosen.has_value();
}

// The current folder is the painter's own again afterwards.
void on_export(PlSheet& sheet)
{
    const std::string folder = current_folder();
    PlRun run = make_run(sheet);
    // One dialog for each selected entry, in the order on screen; cancelling one gives up the rest
    // as well.
    for (const PlChosenEntry& chosen : chosen_entries(sheet))
        if (pl_export_dialog(run, sheet.window, chosen) == PlExportAnswer::cancelled)
            break;
    set_current_folder(folder);
    SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
}

void on_import(PlSheet& sheet)
{
    PlRun run = make_run(sheet);
    pl_import_dialog(run, sheet.window);
    finish_run(sheet, run);
    SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
}

void on_command(PlSheet& sheet, int command)
{
    // The shape shared by the commands on entries: a new run, the operation on the selected
    // entries, then the refresh of what it changed. The operation is called even when no entry is
    // selected.
    const auto entries_run = [&](auto operation) {
        PlRun run = make_run(sheet);
        operation(run, chosen_entries(sheet));
        finish_run(sheet, run);
    };
    switch (command) {
    case pl_cmd_close:
        // The painter's window is the frame's sheet itself; its parent is the frame's client area.
        PostMessage(sheet.window, WM_CLOSE);
        break;
    case pl_cmd_check_out:
        // Nobody checks out without a user id.
        if (pl_get_user_id(*sheet.context).empty()
            && (!pl_set_user_id_dialog(*sheet.context, sheet.window) || pl_get_user_id(*sheet.context).empty()))
            break;
        [[fallthrough]];
    case pl_cmd_copy:
    case pl_cmd_move:
        // These three need entries, so without a selected one the dialog does not open.
        if (!chosen_entries(sheet).empty())
            run_library_command(sheet, command);
        break;
    case pl_cmd_create_library:
    case pl_cmd_delete_library:
    case pl_cmd_library_comments:
    case pl_cmd_optimize:
    case pl_cmd_build_dynamic:
    case pl_cmd_print_directory:
        run_library_command(sheet, command);
        break;
    case pl_cmd_delete_entries:
        entries_run(pl_delete_entries);
        break;
    case pl_cmd_regenerate:
        entries_run(pl_regenerate_entries);
        break;
    case pl_cmd_check_in:
        entries_run(pl_check_in_entries);
        break;
    case pl_cmd_clear_check_out:
        entries_run(pl_clear_check_out);
        break;
    case pl_cmd_select_all:
        on_select_all(sheet);
        break;
    case pl_cmd_export:
        on_export(sheet);
        break;
    case pl_cmd_import:
        on_import(sheet);
        break;
    case pl_cmd_show_comments:
        toggle_flag(sheet, sheet.show_comments, "DisplayComments");
        break;
    case pl_cmd_show_dates:
        toggle_flag(sheet, sheet.show_dates, "DisplayDates");
        break;
    case pl_cmd_show_sizes:
        toggle_flag(sheet, sheet.show_sizes, "DisplaySizes");
        break;
    case pl_cmd_confirm_delete:
        toggle_flag(sheet, sheet.delete_prompt, "DeletePrompt");
        break;
    case pl_cmd_print: {
        PlRun run = make_run(sheet);
        pl_print_entries(run, chosen_entries(sheet));
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    }
    case pl_cmd_browse: {
        const auto entries = chosen_entries(sheet);
        if (!entries.empty())
            pl_browse_entries(
                *sheet.context, sheet.window, entries, sheet.search_text, sheet.search_options, sheet.matches);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    }
    case pl_cmd_reopen_matches:
        pl_reopen_match_list(*sheet.context, sheet.window, sheet.search_text, sheet.search_options, sheet.matches);
        break;
    case pl_cmd_include:
        // A new filter can change what any open library shows, so all of them are listed again.
        if (pl_include_dialog(*sheet.context, sheet.window, sheet.filter))
            pl_refresh(sheet, nullptr);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    case pl_cmd_entry_comments:
        entries_run(pl_modify_entry_comments);
        break;
    case pl_cmd_check_status:
        pl_check_out_status_dialog(*sheet.context, sheet.window);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    case pl_cmd_migrate:
        // The set lives through the whole if statement, which pl_refresh needs because it gets its
        // address.
        if (std::set<std::string> migrated = pl_migrate_dialog(*sheet.context, sheet.window); !migrated.empty())
            pl_refresh(sheet, &migrated);
        break;
    case pl_cmd_class_browser:
        if (std::set<std::string> regenerated = pl_browse_class_hierarchy(*sheet.context, sheet.window);
            !regenerated.empty())
            pl_refresh(sheet, &regenerated);
        break;
    case pl_cmd_object_browser: {
        // Opened at the first use and kept with the sheet, so later uses run the same browser
        // again.
        if (!sheet.browser)
            sheet.browser = pl_keep_browser(PL_BROWSEROPEN(*sheet.context, {}));
        PL_BROWSERRUN(static_cast<PlBrowser*>(sheet.browser.get()), sheet.window);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    }
    case pl_cmd_connect_source:
        // The result is kept in the sheet: the registration commands, their menu items and the
        // disconnection at the end all depend on it.
        sheet.source_connected = pl_source_connect(*sheet.context, sheet.window);
        break;
    case pl_cmd_register:
        if (sheet.source_connected)
            entries_run(pl_register_entries);
        break;
    case pl_cmd_clear_registration:
        if (sheet.source_connected)
            entries_run(pl_clear_registration);
        break;
    case pl_cmd_synchronize:
        if (sheet.source_connected)
            entries_run(pl_synchronize_entries);
        break;
    case pl_cmd_directory:
        if (sheet.source_connected)
            pl_list_registered(*sheet.context);
        SYS_RESET_TOOLBAR(*sheet.context, sheet.window);
        break;
    default:
        break;
    }
}

// Serves the menu bar and the popups alike; EnableMenuItem and CheckMenuItem leave a menu
// unchanged when it lacks the command. The topmost selected row decides: with a library above
// selected entries, the entry commands are grey.
void on_init_menu(PlSheet& sheet, HMENU menu)
{
    const PlTreeItem* first = first_selected(sheet);
    const bool entries = first && pl_is_entry_kind(first->kind);
    for (const int command : {pl_cmd_browse, pl_cmd_clear_check_out, pl_cmd_check_in, pl_cmd_check_out, pl_cmd_copy,
             pl_cmd_delete_entries, pl_cmd_entry_comments, pl_cmd_move, pl_cmd_export, pl_cmd_regenerate, pl_cmd_print})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (entries ? MF_ENABLED : MF_GRAYED));
    for (const int command : {pl_cmd_register, pl_cmd_clear_registration, pl_cmd_synchronize})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (entries && sheet.source_connected ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, pl_cmd_directory, MF_BYCOMMAND | (sheet.source_connected ? MF_ENABLED : MF_GRAYED));
    const bool open_library = first && first->kind == PlTreeKind::open_library;
    EnableMenuItem(menu, pl_cmd_select_all, MF_BYCOMMAND | (open_library ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, pl_cmd_confirm_delete, MF_BYCOMMAND | (sheet.delete_prompt ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, pl_cmd_show_comments, MF_BYCOMMAND | (sheet.show_comments ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, pl_cmd_show_dates, MF_BYCOMMAND | (sheet.show_dates ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, pl_cmd_show_sizes, MF_BYCOMMAND | (sheet.show_sizes ? MF_CHECKED : MF_UNCHECKED));
}

// Loaded once a sheet, with the picture's grey ground turned into the row's own background.
HBITMAP item_picture(PlSheet& sheet, PlTreeKind kind, bool selected)
{
    // The key includes the selection because the background colour is part of the picture. A
    // picture that could not be made stays null in the map and is tried again at the next drawing.
    auto& picture = sheet.pictures[{static_cast<int>(kind), selected}];
    if (!picture) {
        picture = pl_kind_picture(kind, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    }
    return picture;
}

// Left edge of the picture at a level: with row.left 0, level 0 starts at 4 and level 2 at 4 + 2 *
// 20 = 44. Drawing and lines both use it, so they stay in line.
int picture_left(const RECT& row, int level)
{
    return row.left + 4 + level * indent_step;
}

// The last child has none, and neither has the root. The parent's children cannot be empty here,
// as the item is one of them.
bool has_next_sibling(const PlTreeItem& item)
{
    return item.parent && item.parent->children.back().get() != &item;
}

// The lines that join an item to its parent and carry on past it to the parent's later children.
void draw_tree_lines(HDC dc, const RECT& row, const PlTreeItem& item)
{
    if (!item.parent)
        return;
    const Owned<HPEN> pen{CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT))};
    const HPEN old = SelectObject(dc, pen.get());
    const int middle = (row.top + row.bottom) / 2;
    const int parent_centre = picture_left(row, item.parent->level) + picture_size / 2;
    MoveToEx(dc, parent_centre, row.top);
    // Down to the bottom when a sibling follows, so that the line meets the one in the next row;
    // for the last child it stops at the middle and forms a corner.
    LineTo(dc, parent_centre, has_next_sibling(item) ? row.bottom : middle);
    MoveToEx(dc, parent_centre, middle);
    LineTo(dc, picture_left(row, item.level) - 2, middle);
    // Each row is drawn alone, so it must also carry the lines of branches that pass it. For an
    // item at level 3, the parent at level 2 gives a line in the column of level 1 if it has a
    // later sibling, and the grandparent one in the column of level 0. The root has no siblings
    // and ends the loop.
    for (const PlTreeItem* ancestor = item.parent; ancestor->parent; ancestor = ancestor->parent) {
        if (!has_next_sibling(*ancestor))
            continue;
        const int centre = picture_left(row, ancestor->parent->level) + picture_size / 2;
        MoveToEx(dc, centre, row.top);
        LineTo(dc, centre, row.bottom);
    }
    // The old pen goes back before `pen` is destroyed at the end of the function, since a pen must
    // not be deleted while a device context has it selected.
    SelectObject(dc, old);
}

void on_draw_item(PlSheet& sheet, const DRAWITEMSTRUCT& draw)
{
    // A list box asks for item -1 when it is empty and has the focus, so there is not always a row
    // to draw.
    if (draw.itemID < 0 || static_cast<std::size_t>(draw.itemID) >= sheet.rows.size())
        return;
    const PlTreeItem& item = *sheet.rows[static_cast<std::size_t>(draw.itemID)];
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    // The whole row is cleared first, then come the lines and the highlight, which covers the
    // picture and the text but not the lines to the left.
    FillRect(draw.hDC, draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    draw_tree_lines(draw.hDC, draw.rcItem, item);
    const int left = picture_left(draw.rcItem, item.level);
    const int y = draw.rcItem.top;
    const int picture_top = (draw.rcItem.top + draw.rcItem.bottom - picture_size) / 2;
    int x = left + picture_size + 4;
    const std::string& name = item.name;
    std::string extra;
    if (pl_is_entry_kind(item.kind)) {
        if (sheet.show_dates)
            extra += pl_date_text(item.entry.time_stamp) + "  ";
        if (sheet.show_sizes)
            extra += fmt::format("({}) ", item.entry.size);
    }
    if (sheet.show_comments)
        extra += item.comment;
    int column = x + GetTextExtent(draw.hDC, name).cx;
    if (!extra.empty()) {
        column += 16;
        // Lines up the dates, sizes and comments of all children of one parent behind the longest
        // name. With x at 60 and names 50 and 80 wide, both rows get the column 60 + 80 + 16 =
        // 156. Siblings share a level and so the same x; the root uses its own name alone.
        if (item.parent)
            for (const auto& sibling : item.parent->children)
                column = std::max(column, x + GetTextExtent(draw.hDC, sibling->name).cx + 16);
    }
    const int right = extra.empty() ? column : column + GetTextExtent(draw.hDC, extra).cx;
    const RECT highlight{left - 2, draw.rcItem.top, right + 4, draw.rcItem.bottom};
    if (selected)
        FillRect(draw.hDC, highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (const HBITMAP picture = item_picture(sheet, item.kind, selected))
        SHR_DRAW_BITMAP(draw.hDC, picture, left, picture_top, picture_size, picture_size - 1);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // The text leaves its background alone, so the highlight painted before shows through.
    SetBkMode(draw.hDC, TRANSPARENT);
    TextOut(draw.hDC, x, y, name);
    if (!extra.empty())
        TextOut(draw.hDC, column, y, extra);
    if (draw.itemState & ODS_FOCUS)
        DrawFocusRect(draw.hDC, highlight);
}

std::string place_label(std::string_view place)
{
    return fmt::format("[-{}-]", place);
}

// Where each place's label starts on the bar, and one more entry where the last one ends.
std::vector<int> place_starts(const PlSheet& sheet, HDC dc)
{
    // Labels 40 and 150 wide take 120, the minimum, and 150 + 16 = 166, which gives the starts 8,
    // 128 and 294. Painting and clicking both call this, so a click meets the label that is drawn
    // there.
    std::vector<int> starts{place_margin};
    for (const std::string& place : sheet.places) {
        const int width = std::max(place_width, GetTextExtent(dc, place_label(place)).cx + place_gap);
        starts.push_back(starts.back() + width);
    }
    return starts;
}

void on_paint(PlSheet& sheet)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(sheet.window, paint);
    RECT bar = GetClientRect(sheet.window);
    bar.bottom = sheet.bar_height;
    FillRect(dc, bar, GetStockObject(LTGRAY_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    const std::vector<int> starts = place_starts(sheet, dc);
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        const int x = starts[i];
        TextOut(dc, x + 4, 4, place_label(sheet.places[i]));
        if (i == sheet.current_place) {
            const SIZE size = GetTextExtent(dc, place_label(sheet.places[i]));
            // The frame leaves 4 pixels on either side of the text, which starts at x + 4, and 2
            // above and below it.
            FrameRect(dc, RECT{x, 2, x + size.cx + 8, 6 + size.cy}, GetStockObject(BLACK_BRUSH));
        }
    }
    EndPaint(sheet.window, paint);
}

void on_bar_click(PlSheet& sheet, POINT point)
{
    // Also keeps the search below in range: from place_margin on, at least the first start is not
    // beyond the point, so taking 1 away cannot go below zero.
    if (point.y >= sheet.bar_height || point.x < place_margin)
        return;
    const ClientDC dc(sheet.window);
    const std::vector<int> starts = place_starts(sheet, dc);
    // Finds the first start beyond the point; the place is the one before it. With the starts 8,
    // 128 and 294, a click at 130 gives index 2 and so place 1, while one at 300 gives place 2,
    // which does not exist, and is ignored.
    const auto after = std::ranges::upper_bound(starts, point.x);
    const auto place = static_cast<std::size_t>(after - starts.begin()) - 1;
    if (place == sheet.current_place || place >= sheet.places.size())
        return;
    if (show_place(sheet, place)) {
        // The old tree was freed by show_place, so the list is rebuilt at once, with the new root
        // selected. The window is painted again to move the frame to the new place.
        select_only(sheet, sheet.root.get());
        InvalidateRect(sheet.window, nullptr, true);
    }
}

// The right button selects the item under the pointer as the left would, then offers the
// commands that suit the kind of the first selected item.
int popup_for(const PlTreeItem* first)
{
    if (!first || is_folder(first->kind))
        return pl_popup_nothing;
    return is_library(first->kind) ? pl_popup_library : pl_popup_entries;
}

// The commands of the selection's kind, at a point of the tree.
void open_tree_popup(PlSheet& sheet, POINT at)
{
    const HMENU menu = LoadMenu(pl_painter_module(), popup_for(first_selected(sheet)));
    if (!menu)
        return;
    // The resource is a menu bar and TrackPopupMenu needs a popup, so its first submenu is used.
    // Destroying the bar destroys the submenu with it. The sheet is the owner, so the chosen
    // command arrives in PL_MAIN as one from the menu bar does.
    const HMENU popup = GetSubMenu(menu, 0);
    on_init_menu(sheet, popup);
    ClientToScreen(sheet.tree, at);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, sheet.window);
    DestroyMenu(menu);
}

void on_tree_right_button(PlSheet& sheet, LPARAM at)
{
    // Goes to the list box's own procedure, past tree_procedure. The button-up follows at once, so
    // that the list has finished the press and let go of the mouse before the menu opens.
    CallWindowProc(sheet.tree_procedure, sheet.tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    CallWindowProc(sheet.tree_procedure, sheet.tree, WM_LBUTTONUP, 0, at);
    open_tree_popup(sheet, {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))});
}

// The popup key opens the popup of the selection as it is, below the caret's row.
void on_tree_popup_key(PlSheet& sheet)
{
    RECT row{};
    // The caret index is negative when there is none; row 0 is then used.
    SendMessage(sheet.tree, LB_GETITEMRECT,
        static_cast<WPARAM>(std::max<LRESULT>(0, SendMessage(sheet.tree, LB_GETCARETINDEX))), to_lparam(&row));
    POINT at = shown_popup_point(sheet.tree, RECT::at({row.left + row.height(), row.bottom}, {}));
    ScreenToClient(sheet.tree, at);
    open_tree_popup(sheet, at);
}

// The keys of a tree: Enter does what a double click does; Right and + open the folder or library
// at the caret, Left and - close it, and Left on an entry or a closed item goes up to its parent.
bool on_tree_key(PlSheet& sheet, int key)
{
    PlTreeItem* item = caret_item(sheet);
    if (!item)
        return false;
    const bool is_open = item->kind == PlTreeKind::open_directory || item->kind == PlTreeKind::open_library;
    const bool is_closed = item->kind == PlTreeKind::closed_directory || item->kind == PlTreeKind::closed_library;
    switch (key) {
    case VK_RETURN:
        on_double_click(sheet);
        return true;
    case VK_RIGHT:
    // Keys that find nothing to do still count as handled, so the list box does not also move or
    // scroll on them.
    case VK_ADD:
        if (is_closed)
            on_double_click(sheet);
        return true;
    case VK_LEFT:
    case VK_SUBTRACT:
        if (is_open)
            on_double_click(sheet);
        else if (key == VK_LEFT && item->parent)
            select_only(sheet, item->parent);
        return true;
    default:
        return false;
    }
}

// Stands before the list box's own procedure and takes the right button and the tree's keys; the
// rest is passed on. The sheet is reached through the parent window, because its data belongs to
// that window.
LRESULT tree_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PlSheet* sheet = pl_sheet(GetParent(window));
    // The old procedure is stored only after subclass_window has returned, so a message that comes
    // in before then has nowhere else to go.
    if (!sheet || !sheet->tree_procedure)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_RBUTTONDOWN:
        on_tree_right_button(*sheet, lParam);
        return 0;
    case WM_KEYDOWN:
        if (on_tree_key(*sheet, static_cast<int>(wParam)))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (is_popup_key(wParam)) {
            on_tree_popup_key(*sheet);
            return 0;
        }
        break;
    case WM_CHAR:
        // The main keyboard's + and - act as the keypad's; Enter has acted on its key.
        if (wParam == '+' || wParam == '-')
            on_tree_key(*sheet, wParam == '+' ? VK_ADD : VK_SUBTRACT);
        if (wParam == '+' || wParam == '-' || wParam == '\r')
            return 0;
        break;
    default:
        break;
    }
    return CallWindowProc(sheet->tree_procedure, window, message, wParam, lParam);
}

void on_create(HWND window, SysPainterContext& context)
{
    PlSheet* sheet = pl_sheet(window);
    if (!sheet)
        return;
    // Comes first: PL_MAIN ignores messages while the context is null, and the list box created
    // below already sends some, such as WM_MEASUREITEM, to its parent.
    sheet->context = &context;
    sheet->window = window;
    read_settings(*sheet);
    sheet->bar_height = 24;
    sheet->tree = CreateWindow("listbox", "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED
            | LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT,
        0, sheet->bar_height, 10, 10, window, child_id(pl_tree_list_id));
    SendMessage(sheet->tree, WM_SETFONT, SYS_GET_LIST_FONT(context).value);
    sheet->tree_procedure = subclass_window(sheet->tree, tree_procedure);
    sheet->places = drive_roots();
    const std::string library = pl_get_default_library(context);
    bool library_found = false;
    if (!library.empty())
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            library_found = true;
    // The current folder is read before show_place, which makes the root of the place the current
    // one. A default library that cannot be opened is passed over, and the painter starts in the
    // current folder instead.
    const std::string start = library_found ? std::string(path_folder(library)) : current_folder();
    if (sheet->places.empty())
        sheet->places.push_back("/");
    const std::size_t place = place_of(*sheet, start);
    if (!show_place(*sheet, place))
        return;
    PlTreeItem* shown = library_found ? pl_show_library(*sheet, library) : open_folders(*sheet, start);
    // The default library may not be found in the tree, for instance under a folder that is not
    // listed; the root is then selected. This also fills the list for the first time when
    // open_folders was used, as it does not.
    select_only(*sheet, shown ? shown : sheet->root.get());
    // Posted and not called, so that connecting, which may need the user, begins after the window
    // has been created.
    PostMessage(window, WM_COMMAND, pl_cmd_connect_source);
}

} // namespace

PlSheet* pl_sheet(HWND window)
{
    return sys_sheet_data<PlSheet>(nullptr, window);
}

// Looks for the address alone and does not follow the pointer, so a freed item or null gives -1
// and does no harm.
int pl_row_of(const PlSheet& sheet, const PlTreeItem* item)
{
    const auto found = std::ranges::find(sheet.rows, item);
    return found == sheet.rows.end() ? -1 : static_cast<int>(found - sheet.rows.begin());
}

// Searches the rows now in the list, ignoring case. A library in a closed folder has no row, so
// the result can be null although the file exists.
PlTreeItem* pl_find_item(PlSheet& sheet, std::string_view path)
{
    const std::string key = AnsiLower(path);
    for (PlTreeItem* row : sheet.rows)
        if (AnsiLower(row->path) == key)
            return row;
    return nullptr;
}

// Opens the folders down to the library, opens the library and leaves it as the one selected row.
// When the library is not in its folder the answer is null, and the folders opened on the way are
// not in the list until the caller rebuilds it.
PlTreeItem* pl_show_library(PlSheet& sheet, std::string_view library)
{
    PlTreeItem* folder = open_folders(sheet, path_folder(library));
    if (!folder)
        return nullptr;
    for (auto& child : folder->children)
        if (AnsiLower(child->path) == AnsiLower(library)) {
            if (child->kind == PlTreeKind::closed_library)
                expand_library(*child, sheet.filter);
            rebuild_list(sheet, {child.get()});
            return child.get();
        }
    return nullptr;
}

void pl_refresh(PlSheet& sheet, const std::set<std::string>* libraries)
{
    if (!sheet.root)
        return;
    // Only a full refresh brings every open library up to date. After a partial one the count
    // stays behind, so update_open_libraries still looks at the others.
    if (!libraries)
        sheet.listed_changes = lmi_change_count();
    // Listed again, the selected entries stay selected and the caret stays on its item: the items are new, so
    // they are found again by their library and name.
    const auto key_of = [](const PlTreeItem* item) {
        // The parent's path is needed because an entry's path is just its name:
        // "/data/a.kvl|w_main" and "/data/b.kvl|w_main" stay apart.
        return AnsiLower((item->parent ? item->parent->path : std::string()) + "|" + item->path);
    };
    std::set<std::string> kept;
    // Selection and caret are turned into text before refresh_tree runs; afterwards sheet.rows may
    // point at freed nodes.
    for (const PlTreeItem* item : selected_items(sheet))
        kept.insert(key_of(item));
    const PlTreeItem* caret = caret_item(sheet);
    const std::string caret_key = caret ? key_of(caret) : std::string();
    refresh_tree(*sheet.root, libraries, sheet.filter);
    std::vector<PlTreeItem*> all;
    collect_rows(*sheet.root, all);
    std::set<const PlTreeItem*> keep;
    const PlTreeItem* caret_again = nullptr;
    for (PlTreeItem* item : all) {
        const std::string key = key_of(item);
        if (kept.contains(key))
            keep.insert(item);
        if (!caret_key.empty() && key == caret_key)
            caret_again = item;
    }
    // An item that was not found again passes a null pointer, which makes the caret stay at its
    // row number.
    rebuild_list(sheet, keep, caret_again);
}

LRESULT PL_MAIN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        on_create(window, *from_lparam<SysPainterContext>(lParam));
        return 0;
    }
    PlSheet* sheet = pl_sheet(window);
    if (!sheet || !sheet->context)
        return 0;
    switch (message) {
    case WM_SIZE:
        // The list is laid one pixel beyond the left, right and bottom edges, which hides its
        // border there. For a client area of 400 by 300 under a bar of 24, it is 402 wide and 277
        // high, and ends at 301.
        if (sheet->tree)
            MoveWindow(sheet->tree, -1, sheet->bar_height, LOWORD(lParam) + 2, HIWORD(lParam) + 1 - sheet->bar_height);
        return 0;
    case WM_PAINT:
        on_paint(*sheet);
        return 1;
    case WM_LBUTTONDOWN:
        on_bar_click(*sheet, POINT{LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_MEASUREITEM:
        // A list with rows of fixed height asks for this once, while it is being created, so
        // row_height must have its value before on_create gets there.
        from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = sheet->row_height;
        return 1;
    case WM_MDIACTIVATE:
        // Other painters, and other programs, may have changed the libraries meanwhile.
        if (wParam)
            pl_refresh(*sheet, nullptr);
        return 0;
    case sysm_libraries_changed:
        update_open_libraries(*sheet);
        return 0;
    case WM_DRAWITEM:
        on_draw_item(*sheet, *from_lparam<DRAWITEMSTRUCT>(lParam));
        return 1;
    case WM_INITMENU:
        on_init_menu(*sheet, HMENU{static_cast<std::uint16_t>(wParam)});
        return 0;
    case WM_SETFOCUS:
        SetFocus(sheet->tree);
        return 0;
    case WM_NCACTIVATE:
        // Back from Go To Painter: the match list comes back.
        if (wParam && sheet->matches.reopen && !sheet->matches.groups.empty()) {
            // Cleared before the command is posted, so that a further activation does not bring
            // the list back a second time.
            sheet->matches.reopen = false;
            PostMessage(window, WM_COMMAND, pl_cmd_reopen_matches);
        }
        return 0;
    case WM_DESTROY:
        if (sheet->source_connected)
            pl_source_disconnect(*sheet->context);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == pl_tree_list_id) {
            if (HIWORD(lParam) == LBN_DBLCLK)
                on_double_click(*sheet);
            return 1;
        }
        // The library painter holds nothing unsaved, so it never keeps a run or a debug from starting.
        if (LOWORD(wParam) == sys_command_run || LOWORD(wParam) == sys_command_debug)
            return 0;
        on_command(*sheet, LOWORD(wParam));
        return 1;
    case sysm_toolbar_commands: {
        if (wParam != static_cast<WPARAM>(SysToolbarList::Main))
            return 0;
        static constexpr std::uint16_t tools[] = {pl_cmd_create_library, pl_cmd_select_all, sys_toolbar_gap,
            pl_cmd_copy, pl_cmd_delete_entries, pl_cmd_move, pl_cmd_regenerate, pl_cmd_export, pl_cmd_import,
            pl_cmd_browse, sys_toolbar_gap, pl_cmd_check_in, pl_cmd_check_out, pl_cmd_check_status, pl_cmd_directory};
        return sys_answer_toolbar_query(lParam, tools);
    }
    default:
        return 0;
    }
}

HWND PL_CREATE(HWND, int mode, LPARAM, const void*, SysPainterContext& context)
{
    SysSheetDescription description;
    description.title = pl_painter_text(pl_text_caption);
    description.menu = pl_menu;
    description.accelerators = pl_accelerators;
    description.menu_position = 5;
    // Supplies the PlSheet that pl_sheet later finds by the window; on_create needs it as soon as
    // WM_CREATE arrives.
    description.make_data = sys_sheet_data<PlSheet>();
    description.procedure = PL_MAIN;
    description.module = pl_painter_module();
    description.painter_id = pl_painter_id;
    const HWND sheet = SYS_CREATE_SHEET(context, description);
    if (!sheet)
        return {};
    if (PlSheet* data = pl_sheet(sheet); data && data->tree)
        SetFocus(data->tree);
    // Posted, so the migration dialog opens after this function has handed the sheet to its
    // caller.
    if (mode == 1025)
        PostMessage(sheet, WM_COMMAND, pl_cmd_migrate);
    return sheet;
}

// The object browser for another painter: the request is the class being edited, or none; the
// answer is the dialog's, 5 when the user chose Paste and the clipboard holds the text.
HWND run_object_browser(HWND caller, int, LPARAM, const void* request, SysPainterContext& context)
{
    const auto* asked = static_cast<const PlBrowserRequest*>(request);
    const ObClassId edited = asked ? asked->edited : ObClassId{};
    std::shared_ptr<void> own;
    // With a place to keep it, the browser stays with the caller and is run again at the next
    // request; the edited class counts only when the browser is first opened. Otherwise `own`
    // holds it and lets it go when the function returns.
    std::shared_ptr<void>& kept = asked && asked->keep ? *asked->keep : own;
    if (!kept)
        kept = pl_keep_browser(PL_BROWSEROPEN(context, edited));
    const int answer = PL_BROWSERRUN(static_cast<PlBrowser*>(kept.get()), caller);
    return HWND{static_cast<std::uint16_t>(answer)};
}

void pl_register_painter()
{
    pl_painter_module();
    sys_register_painter_entry({"PL_CREATE", PL_CREATE});
    sys_register_painter_entry({"PL_BROWSER", run_object_browser});
    pl_register_browse_on_open(pl_browse_on_open);
    pl_register_browse_ancestor(pl_browse_ancestor_class);
    // The button names the entry "PL_CREATE", so the name here must match the one registered
    // above.
    sys_register_painter_button({pl_painter_button, "PL_CREATE", 0, "Library", "Library!", "Maintain libraries"});
}

} // namespace kv
