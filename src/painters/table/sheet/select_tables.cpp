// Bringing tables onto the workspace: Select Tables lists the database's tables, several of which open at once, and
// Enter Table Name opens one named by hand. Each table is read with its keys and opens collapsed.
#include "dbi/catalog.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/messages.h"
#include "painters/table/sheet/workspace.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

enum SelectTablesItem : int {
    id_tables = 6146,
    id_system_tables = 6147,
    id_new = 6149,
    id_help = 209,
    id_table_name = 6050,
};

constexpr std::size_t max_typed_name = 129;

std::string list_box_text(HWND list, int line)
{
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, line))), '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(line), to_lparam(text.data()));
    return text;
}

struct SelectTables {
    PdtWorkspace* workspace = nullptr;
    DbiTableList directory;
    PdtTableDef* saved_current = nullptr;
    PdtTableDef* last_opened = nullptr; // also the selected table once one was opened
    bool open_and_keep = false;
    bool system_loaded = false;
    bool new_table = false;
};

std::string list_text(const PdtSheet& sheet, const DbiTableEntry& entry)
{
    return entry.owner.empty() || entry.owner == sheet.session().userid ? entry.name : entry.owner + "." + entry.name;
}

void fill_list(SelectTables& state, HWND dialog)
{
    PdtSheet& sheet = *state.workspace->sheet;
    const bool system = IsDlgButtonChecked(dialog, id_system_tables) == BST_CHECKED;
    const bool system_views = dbi_ask(sheet.session(), DBI_REQ_HAS_TABLE_LIST) != 0;
    const HWND list = GetDlgItem(dialog, id_tables);
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    for (const DbiTableEntry& entry : state.directory) {
        if (pdt_find_table(entry.name, entry.owner, sheet))
            continue;
        if (!entry.is_system || (system && (!entry.is_view || system_views)))
            SendMessage(list, LB_ADDSTRING, 0, to_lparam(list_text(sheet, entry).c_str()));
    }
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, true);
}

const DbiTableEntry* entry_named(const SelectTables& state, std::string_view text)
{
    const PdtSheet& sheet = *state.workspace->sheet;
    const auto by = [&](std::string_view owner, std::string_view name) -> const DbiTableEntry* {
        const auto found = std::ranges::find_if(
            state.directory, [&](const DbiTableEntry& entry) { return entry.owner == owner && entry.name == name; });
        return found == state.directory.end() ? nullptr : &*found;
    };
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos)
        if (const DbiTableEntry* entry = by(text.substr(0, dot), text.substr(dot + 1)))
            return entry;
    if (const DbiTableEntry* entry = by(sheet.session().userid, text))
        return entry;
    // A DBMS without owners lists its tables under none.
    return by("", text);
}

void open_selected(SelectTables& state, HWND dialog)
{
    PdtWorkspace& workspace = *state.workspace;
    const HWND list = GetDlgItem(dialog, id_tables);
    const WaitCursor waiting;
    bool opened = false;
    for (int j = 0; j < static_cast<int>(SendMessage(list, LB_GETCOUNT));) {
        if (SendMessage(list, LB_GETSEL, j) <= 0) {
            ++j;
            continue;
        }
        const DbiTableEntry* entry = entry_named(state, list_box_text(list, j));
        PdtTableDef* table = entry ? pdt_open_table(workspace, *entry, dialog) : nullptr;
        if (entry && !table) {
            workspace.sheet->current_table = state.saved_current;
            EndDialog(dialog, 1);
            return;
        }
        if (table) {
            state.last_opened = table;
            opened = true;
        }
        SendMessage(list, LB_DELETESTRING, j);
    }
    if (!opened)
        return;
    pdt_select_table(workspace, *state.last_opened);
    if (state.open_and_keep && SendMessage(list, LB_GETCOUNT) > 0) {
        state.open_and_keep = false;
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        return;
    }
    workspace.sheet->current_table = state.last_opened;
    EndDialog(dialog, 1);
}

LRESULT select_tables_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* state = from_lparam<SelectTables>(GetProp(dialog, "KVDATA030"));
    switch (message) {
    case WM_INITDIALOG: {
        state = from_lparam<SelectTables>(lParam);
        SetProp(dialog, "KVDATA030", lParam);
        SYS_INIT_DIALOG(state->workspace->sheet->context, dialog);
        PdtSheet& sheet = *state->workspace->sheet;
        state->saved_current = sheet.current_table;
        state->directory = DBI_DATABASELOAD(sheet.session());
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        if (sheet.session().result != DBI_RESULT_OK) {
            pdt_session_error(dialog, sheet.session());
            EndDialog(dialog, 1);
            return 0;
        }
        EnableWindow(GetDlgItem(dialog, id_new), !sheet.session().read_only);
        fill_list(*state, dialog);
        SetFocus(GetDlgItem(dialog, id_tables));
        return 0;
    }
    case WM_COMMAND: {
        if (!state)
            return 0;
        const int id = static_cast<int>(wParam & 0xFFFF);
        const HWND list = GetDlgItem(dialog, id_tables);
        switch (id) {
        case id_tables:
            if (HIWORD(lParam) == LBN_DBLCLK) {
                state->open_and_keep = true;
                open_selected(*state, dialog);
                if (IsWindow(dialog))
                    SetFocus(GetDlgItem(dialog, IDCANCEL));
            } else if (HIWORD(lParam) == LBN_SELCHANGE) {
                EnableWindow(GetDlgItem(dialog, IDOK), SendMessage(list, LB_GETSELCOUNT) > 0);
            }
            return 1;
        case id_system_tables:
            // The box checks and unchecks itself; the list follows it. The directory already holds the system
            // tables: the driver lists them with the others.
            if (HIWORD(lParam) != BN_CLICKED)
                return 1;
            state->system_loaded = true;
            fill_list(*state, dialog);
            SetFocus(GetDlgItem(dialog, IDOK));
            return 1;
        case IDOK:
            open_selected(*state, dialog);
            return 1;
        case IDCANCEL:
            // Tables opened while the dialog stayed are kept, and the one shown selected stays the current one.
            state->workspace->sheet->current_table = state->last_opened ? state->last_opened : state->saved_current;
            EndDialog(dialog, 1);
            return 1;
        case id_new:
            state->new_table = true;
            EndDialog(dialog, 1);
            return 1;
        case id_help:
            return 1;
        default:
            return 1;
        }
    }
    case WM_DESTROY:
        RemoveProp(dialog, "KVDATA030");
        return 0;
    default:
        return 0;
    }
}

DialogTemplate select_tables_template()
{
    using namespace dlg;
    return {"Select Tables",
        with_buttons(column({captioned("&Tables:",
                                 list(id_tables).with(LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY).width(32).lines(12)),
                         check(id_system_tables, "&Show system tables")}),
            {default_button(IDOK, "&Open"), button(id_new, "&New..."), cancel(), button(id_help, "&Help")})};
}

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

void open_typed(EnterTableName& state, HWND dialog)
{
    PdtWorkspace& workspace = *state.workspace;
    PdtSheet& sheet = *workspace.sheet;
    const WaitCursor waiting;
    const auto [owner, name] = pdt_split_table_name(GetDlgItemText(dialog, id_table_name));
    if (name.empty()) {
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        MessageBox(dialog, "Invalid characters are found in a table name", "Database", MB_OK | MB_ICONERROR);
        return;
    }
    DbiTableList found = DBI_TABLELOAD(sheet.session(), name, owner.empty() ? sheet.session().userid : owner);
    if (found.empty()) {
        EnableWindow(GetDlgItem(dialog, IDOK), false);
        MessageBox(
            dialog, "The table name entered was not found.  Please try again.", "Database", MB_OK | MB_ICONERROR);
        return;
    }
    PdtTableDef* table = pdt_open_table(workspace, found.front(), dialog);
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
        return 0;
    case WM_COMMAND: {
        if (!state)
            return 0;
        const int id = static_cast<int>(wParam & 0xFFFF);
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

std::pair<std::string, std::string> pdt_split_table_name(std::string_view text)
{
    constexpr std::string_view name_ends = " ,\r\n\t";
    const std::size_t stop = text.find_first_of(" ,\r\n.\t");
    if (stop == std::string_view::npos || text[stop] != '.')
        return {{}, std::string(text.substr(0, stop))};
    const std::string_view rest = text.substr(stop + 1);
    return {std::string(text.substr(0, stop)), std::string(rest.substr(0, rest.find_first_of(name_ends)))};
}

PdtTableDef* pdt_open_table(PdtWorkspace& workspace, const DbiTableEntry& listed, HWND owner)
{
    PdtSheet& sheet = *workspace.sheet;
    DbiSession& session = sheet.session();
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
    SelectTables state{.workspace = &workspace};
    KVC_DIALOGBOXPARAM(select_tables_template(), workspace.sheet_window, select_tables_procedure, to_lparam(&state));
    if (state.new_table)
        SYS_POST_SHEET_COMMAND(*workspace.sheet->context, workspace.sheet_window, pdt_command_new_table);
}

void pdt_enter_table_name(PdtWorkspace& workspace)
{
    EnterTableName state{.workspace = &workspace};
    KVC_DIALOGBOXPARAM(
        enter_table_name_template(), workspace.sheet_window, enter_table_name_procedure, to_lparam(&state));
}

} // namespace kv
