// Bringing tables onto the workspace: Select Tables lists the database's tables not yet on it, several of which
// open at once, and Enter Table Name opens one named by hand. Each table is read with its keys and opens collapsed.
#include "dbi/catalog.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/dialogs/select_tables_dialog.h"
#include "painters/shared/dts_strings.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/workspace.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum SelectTablesItem : int {
    id_tables = 6146,
    id_system_tables = 6147,
    id_new = 6149,
    id_help = 209,
    id_table_name = 6050,
};

// Given to the edit field as its text limit, so nothing longer can be typed.
constexpr std::size_t max_typed_name = 129;

// The workspace's Select Tables offers the tables not yet on the sheet. Each chosen table opens in turn and
// leaves the list; a double click keeps the dialog open while tables remain.
class WorkspaceTables final : public SelectTablesDialog {
public:
    // Notes the current table before anything opens, because pdt_open_table changes it with each
    // table and a cancel or failure has to put it back.
    explicit WorkspaceTables(PdtWorkspace& workspace)
        : SelectTablesDialog(workspace.sheet->context, workspace.sheet->session(),
              {.list = id_tables,
                  .system_tables = id_system_tables,
                  .new_table = id_new,
                  .help = id_help,
                  .help_keyword = dts_help_workspace_tables,
                  .default_button = DefaultButton::open})
        , workspace_(workspace)
        , saved_current_(workspace.sheet->current_table)
    {
    }

    // Read by pdt_select_tables once the dialog has ended.
    bool new_table() const { return new_table_; }

private:
    // Leaves out the owner when it is the session's own user: for the user "ann", the table
    // "ann.orders" is listed as "orders" and "bob.orders" in full.
    std::string list_text(const DbiTableEntry& entry) const override
    {
        return entry.owner.empty() || entry.owner == session().userid ? entry.name : entry.owner + "." + entry.name;
    }

    // Keeps a table that is already on the sheet out of the list, so it cannot be opened twice
    // from here.
    bool offers(const DbiTableEntry& entry) const override
    {
        return !pdt_find_table(entry.name, entry.owner, *workspace_.sheet);
    }

    bool directory_failed() override
    {
        pdt_session_error(window(), session());
        return true;
    }

    // Returning true closes the dialog and false keeps it up. With nothing chosen it stays open.
    bool open_tables(const std::vector<Chosen>& chosen, bool keep) override
    {
        const WaitCursor waiting;
        std::vector<int> opened_lines;
        for (const Chosen& line : chosen) {
            PdtTableDef* table = pdt_open_table(workspace_, *line.entry, window());
            // The reason has already been shown by pdt_open_table. Tables opened earlier in this
            // round stay on the sheet, but the current table goes back to the one from before the
            // dialog.
            if (!table) {
                workspace_.sheet->current_table = saved_current_;
                return true;
            }
            last_opened_ = table;
            opened_lines.push_back(line.line);
        }
        if (opened_lines.empty())
            return false;
        for (auto line = opened_lines.rbegin(); line != opened_lines.rend(); ++line)
            remove_line(*line);
        // Of several tables opened together only the last becomes the selected one. The pointer is
        // set here, because at least one table was opened.
        pdt_select_table(workspace_, *last_opened_);
        // Once the list is empty the dialog closes even if it was to be kept.
        if (keep && line_count() > 0)
            return false;
        workspace_.sheet->current_table = last_opened_;
        return true;
    }

    // Tables opened while the dialog stayed are kept, and the one shown selected stays the current one.
    bool on_cancel() override
    {
        workspace_.sheet->current_table = last_opened_ ? last_opened_ : saved_current_;
        return true;
    }

    bool offers_new() const override { return !session().read_only; }

    // Only notes the choice and closes. The command itself is posted after the dialog has gone, so
    // creating a table does not run inside this one.
    bool on_new() override
    {
        new_table_ = true;
        return true;
    }

    PdtWorkspace& workspace_;
    // Both pointers refer to tables that the sheet holds; the dialog does not own them.
    PdtTableDef* saved_current_;
    PdtTableDef* last_opened_ = nullptr; // also the selected table once one was opened
    bool new_table_ = false;
};

// Lives on the stack of pdt_enter_table_name and is reached through a window property, which works
// because that call does not return until the dialog has ended.
struct EnterTableName {
    PdtWorkspace* workspace = nullptr;
    PdtTableDef* saved_current = nullptr;
};

DialogTemplate enter_table_name_template()
{
    using namespace dlg;
    return {"Enter Table Name",
        with_buttons(
            captioned("&Table Name:", edit(id_table_name).width(32)), {default_button(IDOK, "&Open"), cancel()})};
}

// Ends the dialog only when the table was opened. After any failure the dialog stays up with the
// typed text, ready to be corrected.
void open_typed(EnterTableName& state, HWND dialog)
{
    PdtWorkspace& workspace = *state.workspace;
    PdtSheet& sheet = *workspace.sheet;
    const WaitCursor waiting;
    const auto [owner, name] = pdt_split_table_name(GetDlgItemText(dialog, id_table_name));
    // The name is empty when the text starts with a blank or comma, as in " orders", or ends at
    // the point, as in "ann.".
    if (name.empty()) {
        // The same text would fail again, so Open stays disabled until the next change in the
        // field enables it.
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        MessageBox(dialog, "Invalid characters are found in a table name", "Database", MB_OK | MB_ICONERROR);
        return;
    }
    // A name typed without an owner is looked for among the tables of the session's own user.
    DbiTableList found = DBI_TABLELOAD(sheet.session(), name, owner.empty() ? sheet.session().userid : owner);
    if (found.empty()) {
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        MessageBox(
            dialog, "The table name entered was not found.  Please try again.", "Database", MB_OK | MB_ICONERROR);
        return;
    }
    PdtTableDef* table = pdt_open_table(workspace, found.front(), dialog);
    // pdt_open_table has shown the error; the dialog stays up, so only the current table is put
    // back.
    if (!table) {
        sheet.current_table = state.saved_current;
        return;
    }
    pdt_select_table(workspace, *table);
    sheet.current_table = table;
    EndDialog(dialog, 1);
}

LRESULT enter_table_name_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the property. That message takes the state from lParam
    // instead, and WM_COMMAND checks for null because commands can arrive earlier.
    auto* state = from_lparam<EnterTableName>(GetProp(dialog, "KVTN030"));
    switch (message) {
    case WM_INITDIALOG:
        state = from_lparam<EnterTableName>(lParam);
        SetProp(dialog, "KVTN030", lParam);
        SYS_INIT_DIALOG(state->workspace->sheet->context, dialog);
        state->saved_current = state->workspace->sheet->current_table;
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        SendMessage(GetDlgItem(dialog, id_table_name), EM_LIMITTEXT, max_typed_name);
        SetFocus(GetDlgItem(dialog, id_table_name));
        // Returns 0 because the focus was set by hand; a nonzero result would have the dialog
        // manager choose the control itself.
        return 0;
    case WM_COMMAND: {
        if (!state)
            return 0;
        const int id = static_cast<int>(wParam & 0xFFFF);
        // Open can be pressed only while the field holds some text.
        if (id == id_table_name && HIWORD(lParam) == EN_CHANGE)
            EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, id_table_name)) > 0);
        else if (id == IDOK)
            open_typed(*state, dialog);
        else if (id == IDCANCEL) {
            state->workspace->sheet->current_table = state->saved_current;
            EndDialog(dialog, 1);
        }
        return 1;
    }
    case WM_DESTROY:
        RemoveProp(dialog, "KVTN030");
        return 0;
    default:
        return 0;
    }
}

} // namespace

// Splits at the first point, provided no blank, comma, tab or line end comes before it.
// "ann.orders, x" gives owner "ann" and name "orders", while "orders x" gives an empty owner and
// "orders".
std::pair<std::string, std::string> pdt_split_table_name(std::string_view text)
{
    // The point is missing from this set, so only the first one separates: "a.b.c" gives owner "a"
    // and name "b.c".
    constexpr std::string_view name_ends = " ,\r\n\t";
    const std::size_t stop = text.find_first_of(" ,\r\n.\t");
    // With no separator at all, stop is npos and substr takes the whole text as the name.
    if (stop == std::string_view::npos || text[stop] != '.')
        return {{}, std::string(text.substr(0, stop))};
    const std::string_view rest = text.substr(stop + 1);
    return {std::string(text.substr(0, stop)), std::string(rest.substr(0, rest.find_first_of(name_ends)))};
}

// Reads the table before adding anything, so a failure shows its message and returns null with the
// sheet unchanged. On success the new table is also the current one, and callers that want another
// must set it afterwards.
PdtTableDef* pdt_open_table(PdtWorkspace& workspace, const DbiTableEntry& listed, HWND owner)
{
    PdtSheet& sheet = *workspace.sheet;
    DbiSession& session = sheet.session();
    // A copy, because DBI_TABLEEXPLODE takes the entry to work on and the caller's listed one is
    // const.
    DbiTableEntry entry = listed;
    DBI_TABLEEXPLODE(session, entry, true);
    if (session.result != DBI_RESULT_OK) {
        pdt_session_error(owner, session);
        return nullptr;
    }
    PdtTableDef& table = pdt_add_table_def(sheet, workspace.sheet_window, entry);
    pdt_make_columns(sheet, entry, table);
    sheet.current_table = &table;
    pdt_open_table_window(workspace, table);
    return &table;
}

void pdt_select_tables(PdtWorkspace& workspace)
{
    WorkspaceTables dialog(workspace);
    dialog.run(workspace.sheet_window);
    // Posted rather than called, so the command is handled after this function and its dialog are
    // done.
    if (dialog.new_table())
        SYS_POST_SHEET_COMMAND(*workspace.sheet->context, workspace.sheet_window, pdt_command_new_table);
}

void pdt_enter_table_name(PdtWorkspace& workspace)
{
    EnterTableName state{.workspace = &workspace};
    // The dialog's result is not used: opening and cancelling both end it with 1, and the outcome
    // shows in the sheet's current table.
    KVC_DIALOGBOXPARAM(
        enter_table_name_template(), workspace.sheet_window, enter_table_name_procedure, to_lparam(&state));
}

} // namespace kv
