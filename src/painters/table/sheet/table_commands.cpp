// The popup menus of a table window and the attribute commands they lead to. A table-level change (comment, fonts)
// edits the table record with a copy of it put aside; a column-level change edits copies of the columns. Either is
// applied through the alter execution, which stores what changed in the catalog, and put back when it is cancelled
// or nothing could be applied.
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/shared/edit_styles/edit_style_manager.h"
#include "painters/shared/row_caret.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/attribute_commands.h"
#include "painters/table/dialogs/attribute_dialogs.h"
#include "painters/table/dialogs/table_dialog.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/table_window.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <optional>
#include <string>

namespace kv {
namespace {

enum TableCommand : int {
    cmd_font = 6751,
    cmd_table_comment = 6752,
    cmd_header = 6762,
    cmd_display = 6763,
    cmd_validation = 6764,
    cmd_column_comment = 6765,
    cmd_edit_style = 6769,
    cmd_foreign_key = 6772,
    cmd_primary_key = 6773,
    cmd_tabular = 6016,
    cmd_freeform = 6022,
};

constexpr int menu_table = 6750;
constexpr int menu_view = 6753;
constexpr int menu_synonym = 6754;
constexpr int menu_view_column = 6755;
constexpr int menu_column = 6760;

// Tells cancel_edit whether the table record has to be put back. A column edit touches only the
// copies in edit_rows, so dropping them is enough to undo it.
enum class EditMode : std::uint8_t { Table, Column };

// A command that the given menu does not contain is passed over without effect.
void gray(HMENU menu, std::initializer_list<int> commands)
{
    for (const int command : commands)
        EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
}

// Puts aside the table record and makes working copies of its columns. Each call has to be
// followed by commit_edit or cancel_edit, which drop both again.
void begin_edit(PdtSheet& sheet, PdtTableDef& table)
{
    sheet.current_table = &table;
    sheet.saved_table = table;
    pdt_copy_columns(sheet, table);
}

// Moves the saved record back into the same object, so pointers to the current table stay valid.
// Calling it with nothing saved only clears the working copies.
void cancel_edit(PdtSheet& sheet, EditMode mode)
{
    if (mode == EditMode::Table && sheet.saved_table && sheet.current_table)
        *sheet.current_table = std::move(*sheet.saved_table);
    sheet.edit_rows.clear();
    sheet.saved_table.reset();
}

// Applies the edit: NotDone, with the table as it was, when nothing was applied; AttributesNotStored, with the
// table read back, when its catalog rows were refused.
PdtOutcome commit_edit(PdtWorkspace& workspace, EditMode mode)
{
    PdtSheet& sheet = *workspace.sheet;
    // Set for the length of this one call, so the sheet is in alter mode only while
    // pdt_alter_table runs.
    sheet.alter_mode = true;
    const PdtOutcome outcome = pdt_alter_table(sheet, workspace.sheet_window, workspace.sheet_window, false);
    sheet.alter_mode = false;
    if (outcome == PdtOutcome::NotDone) {
        cancel_edit(sheet, mode);
        return outcome;
    }
    // When only part was applied or keys changed, the working copies no longer tell what the
    // database holds, so the table is read again. Otherwise the copies themselves become the
    // table's columns.
    if (outcome == PdtOutcome::PartlyDone || sheet.keys_changed)
        pdt_reload_table(sheet, workspace.sheet_window, workspace.sheet_window, true);
    else
        pdt_install_altered_rows(sheet, workspace.sheet_window, workspace.sheet_window);
    // Passes the name the table had before the edit, taken from the saved record, so this has to
    // come before saved_table is reset. The current table is tested again because the reload above
    // may have changed it.
    if (sheet.reload_referencing && sheet.current_table)
        pdt_reload_referencing_tables(sheet, workspace.sheet_window, *sheet.current_table,
            sheet.saved_table ? std::string_view(sheet.saved_table->name) : std::string_view());
    // Both flags belong to the edit just applied; left set, they would cause needless reloads
    // after the next one.
    sheet.keys_changed = false;
    sheet.reload_referencing = false;
    sheet.saved_table.reset();
    sheet.edit_rows.clear();
    return outcome;
}

// Null when no column is chosen, which current_column shows as -1, or when its number is beyond
// the copies. The pointer leads into edit_rows and is good only until that is cleared.
PdtColumnDef* current_row(PdtSheet& sheet)
{
    const int column = sheet.current_column;
    return column >= 0 && column < static_cast<int>(sheet.edit_rows.size())
        ? &sheet.edit_rows[static_cast<std::size_t>(column)]
        : nullptr;
}

bool edit_style_command(PdtWorkspace& workspace, PdtTableDef& table, PdtColumnDef& row)
{
    DavEditStyleRequest request;
    request.environment = workspace.sheet->context;
    request.mode_flags = pdx_style_double_click_chooses;
    request.caption = "Database";
    request.table_name = table.name;
    request.column_name = row.name;
    request.style_name = row.edit_style;
    // Choosing the style the column already has counts as no change, so no alter is run for it.
    if (!PDX_DOEDITSTYLEMNGRDLG(workspace.sheet_window, request) || request.style_name == row.edit_style)
        return false;
    row.edit_style = request.style_name;
    return true;
}

// Runs a column-level command on the working copy of the current column; true when it changed something.
bool column_command(PdtWorkspace& workspace, PdtTableDef& table, int command, PdtColumnDef& row)
{
    PdtSheet& sheet = *workspace.sheet;
    const HWND owner = workspace.sheet_window;
    switch (command) {
    case cmd_column_comment:
        return pdt_open_comment_dialog(sheet, owner, row.comment, table.name, row.name) == 1;
    case cmd_header:
        return pdt_open_heading_dialog(sheet, owner, row) == 1;
    case cmd_display:
        return pdt_column_display_command(sheet, owner, row) != 0;
    case cmd_validation:
        return pdt_column_validation_command(sheet, owner, row) != 0;
    case cmd_edit_style:
        return edit_style_command(workspace, table, row);
    // The caller treats false as a cancelled edit, so an unknown command changes nothing.
    default:
        return false;
    }
}

// Sends views and synonyms to their own dialogs and any other table to the alter dialog, then
// restores what was chosen in the window.
void definition_command(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    // Taken before a dialog opens, because the table's record may be replaced while it runs.
    // Afterwards the table is found again by this window, and the table parameter is no longer
    // used.
    const HWND window = table.window;
    // The definition dialogs keep their own current row in the sheet's current column; the table window goes
    // on with the column it had chosen, as its framed row shows, or with none when the table itself was chosen.
    const bool column_chosen = sheet.current_column >= 0;
    const auto choose_again = [&] {
        for (const PdtTablePtr& open : sheet.tables) {
            // The test for a null window matters: a table without one would otherwise match every
            // other table that has none.
            if (open->window != window || !window)
                continue;
            sheet.current_table = open.get();
            // A column is chosen again only where the window can show one. A collapsed table or
            // one without columns gets -1, which stands for the table itself.
            sheet.current_column = column_chosen && !open->collapsed && !open->columns.empty()
                ? pdx_caret_row(window, static_cast<int>(open->columns.size()))
                : -1;
        }
    };
    const WaitCursor waiting;
    sheet.current_table = &table;
    if (table.is_view) {
        pdt_open_view_dialog(sheet, workspace.sheet_window, table);
        choose_again();
        return;
    }
    if (table.is_synonym) {
        pdt_open_synonym_dialog(sheet, workspace.sheet_window, table);
        choose_again();
        return;
    }
    // Has the dialog start with no column chosen. The earlier choice was noted in column_chosen
    // above, so it is not lost.
    sheet.current_column = -1;
    const bool altered = pdt_alter_table_dialog(sheet, workspace.sheet_window) == 1;
    if (altered) {
        // Every open table with a window is refreshed, not only the altered one, and the key lines
        // follow once the windows are up to date.
        for (const PdtTablePtr& open : sheet.tables)
            if (open->window)
                pdt_refresh_table_window(*open);
        pdt_refresh_key_lines(workspace);
    }
    choose_again();
}

} // namespace

// Shows the menu for what is chosen, a column or the table itself, with the commands that cannot
// be used now grayed. The choice comes from the sheet's current column, so that has to be set
// before the call.
void pdt_show_table_popup(PdtWorkspace& workspace, PdtTableDef& table, std::optional<POINT> at)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!sheet.context->connection)
        return;
    const DbiSession& session = sheet.session();
    const bool column = sheet.current_column >= 0;
    const bool view_like = table.is_view || table.is_synonym;
    // Views and synonyms share one column menu but have separate table-level menus. Column 2 of a
    // synonym gives menu_view_column, and a view with current_column -1 gives menu_view.
    const int menu_id = column ? (view_like ? menu_view_column : menu_column)
                               : (table.is_view             ? menu_view
                                         : table.is_synonym ? menu_synonym
                                                            : menu_table);
    const HMENU menu = LoadMenu(pdt_module(), menu_id);
    if (!menu)
        return;
    const HMENU popup = GetSubMenu(menu, 0);
    if (column) {
        // The grayed commands change attributes kept in the catalog, so they have nowhere to store
        // their result when it is unavailable.
        if (session.catalog_unavailable)
            gray(popup, {cmd_column_comment, cmd_display, cmd_edit_style, cmd_header, cmd_validation});
    } else {
        if (session.catalog_unavailable)
            gray(popup, {cmd_table_comment, cmd_font});
        if (menu_id == menu_view && session.read_only)
            gray(popup, {pdt_command_drop});
        if (menu_id == menu_table) {
            if (session.read_only) {
                gray(popup, {pdt_command_drop, cmd_primary_key});
                // Grays the fifth entry, as positions count from 0. An entry put before it in the
                // menu resource would shift the graying to the wrong one.
                EnableMenuItem(popup, 4, MF_BYPOSITION | MF_GRAYED);
            } else {
                // These two depend on what the DBMS can alter, and are looked at only when the
                // session may write at all.
                if (!sheet.dbms.can_alter_primary_key)
                    gray(popup, {cmd_primary_key});
                if (!sheet.dbms.can_alter_foreign_key)
                    gray(popup, {cmd_foreign_key});
            }
        }
    }
    // Without a given place the menu opens at the mouse pointer. TrackPopupMenu takes screen
    // coordinates, so a given place must be in them too.
    const POINT place = at.value_or(GetCursorPos());
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, place.x, place.y, workspace.sheet_window);
    // Also destroys the popup, which is a submenu of the loaded menu and must not be destroyed
    // separately.
    DestroyMenu(menu);
    if (table.window) {
        InvalidateRect(table.window, nullptr, true);
        UpdateWindow(table.window);
    }
}

// Commands fall into three groups: some are posted to the sheet window, the definition opens its
// dialog here, and the attribute commands go through the edit loop below. Any other command is
// ignored, as is every command without a connection.
void pdt_table_command(PdtWorkspace& workspace, PdtTableDef& table, int command, LPARAM lParam)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!sheet.context->connection)
        return;
    sheet.current_table = &table;
    switch (command) {
    case pdt_command_drop:
    case pdt_command_new_index:
    case pdt_command_grid:
    case cmd_tabular:
    case cmd_freeform:
    case cmd_foreign_key:
    case cmd_primary_key:
        // Posted, so it is handled after this function has returned, with the current table
        // already set.
        PostMessage(workspace.sheet_window, WM_COMMAND, static_cast<WPARAM>(command), lParam);
        return;
    case pdt_command_definition:
        definition_command(workspace, table);
        return;
    case cmd_font:
    case cmd_table_comment:
    case cmd_column_comment:
    case cmd_header:
    case cmd_display:
    case cmd_validation:
    case cmd_edit_style:
        break;
    default:
        return;
    }
    // Attributes are read when first needed. This has to happen before begin_edit, so that the
    // saved record and the working copies include them. A new table has none to read yet.
    if (!table.attributes_loaded && !table.is_new && !sheet.session().catalog_unavailable) {
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, workspace.sheet_window);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 150);
    }
    // Noted once for all rounds of the loop, since a dialog or a commit may move the sheet's
    // current column; each round puts it back.
    const int column = sheet.current_column;
    // A comment or heading that cannot be stored is offered again as it was typed, after the box that says
    // why, until it is stored or cancelled.
    const bool offered_again = command == cmd_table_comment || command == cmd_column_comment || command == cmd_header;
    // Empty in the first round, which therefore starts from the stored values. They are filled
    // once a dialog has been accepted.
    std::optional<std::string> typed_comment;
    std::optional<PdtColumnDef> typed_row;
    // A table read back after its catalog rows were refused has a record of its own.
    PdtTableDef* target = &table;
    // Each round begins an edit, runs the dialog and commits. The loop ends when the dialog is
    // cancelled or changes nothing, when the result is stored, when the command is not one that is
    // offered again, or when no current table is left.
    for (;;) {
        // Needed in every round, because the commit or cancel that ended the last one dropped the
        // copies. It comes before the typed comment is put in, so the saved record holds the
        // stored comment and a cancel brings that back.
        begin_edit(sheet, *target);
        sheet.current_column = column;
        PdtOutcome outcome = PdtOutcome::NotDone;
        if (command == cmd_font || command == cmd_table_comment) {
            if (typed_comment)
                target->comment = *typed_comment;
            const bool changed = command == cmd_font
                ? pdt_open_font_dialog(sheet, workspace.sheet_window) == 1
                : pdt_open_comment_dialog(sheet, workspace.sheet_window, target->comment, target->name) == 1;
            if (!changed) {
                cancel_edit(sheet, EditMode::Table);
                return;
            }
            typed_comment = target->comment;
            if (command == cmd_font)
                pdt_apply_table_font(sheet, workspace.sheet_window, workspace.sheet_window);
            outcome = commit_edit(workspace, EditMode::Table);
            // Goes by the sheet's current table, not by target, because the commit may have read
            // the table back into another record.
            if (outcome != PdtOutcome::NotDone && sheet.current_table && sheet.current_table->window) {
                pdt_refresh_table_window(*sheet.current_table);
                InvalidateRect(sheet.current_table->window, nullptr, true);
            }
        } else {
            PdtColumnDef* row = current_row(sheet);
            // Without a chosen column there is nothing to edit, so the copies are simply dropped.
            if (!row) {
                cancel_edit(sheet, EditMode::Column);
                return;
            }
            if (typed_row)
                *row = *typed_row;
            const WaitCursor waiting;
            if (!column_command(workspace, *target, command, *row)) {
                cancel_edit(sheet, EditMode::Column);
                return;
            }
            // Copied before the commit, because row points into edit_rows, which commit_edit
            // clears.
            typed_row = *row;
            outcome = commit_edit(workspace, EditMode::Column);
        }
        // PartlyDone counts as stored here, so the dialog is not offered again after it.
        const bool stored = outcome != PdtOutcome::NotDone && outcome != PdtOutcome::AttributesNotStored;
        if (stored || !offered_again || !sheet.current_table)
            return;
        target = sheet.current_table;
    }
}

} // namespace kv
