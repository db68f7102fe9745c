// The Create Index dialog: a name, the key columns in the order they are picked or dragged to, and the options the
// DBMS has. OK creates the index at once, Log Only writes its statement to the activity log.
#include "painters/table/dialogs/index_dialogs.h"

#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/definition_checks.h"
#include "painters/table/dialogs/key_picking.h"
#include "painters/table/execution.h"
#include "painters/table/messages.h"
#include "platform/controls/edit.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum ControlId : int {
    id_table = 6050,
    id_log_only = 6061,
    id_notify = 6130,
    id_name = 6131,
    id_strip = 6133,
    id_unique = 6134,
    id_duplicate = 6135,
    id_ascending = 6136,
    id_descending = 6137,
    id_nonclustered = 6139,
    id_clustered = 6140,
    id_picker = 6141,
    id_help = 209,
    id_order_group = 6145,
    id_cluster_group = 6146,
};
constexpr int help_index = 15012;

namespace text {
constexpr std::string_view name_required = "Key name is required";
constexpr std::string_view name_invalid = "Invalid characters are found in name";
constexpr std::string_view index_exists = "Index %s already exists";
constexpr std::string_view column_required = "At least one index column is required";
constexpr std::string_view nothing_generated = "No statement was generated for the index.";
} // namespace text

// State of one Create Index dialog, kept on the stack of pdt_open_create_index while the modal
// call runs.
struct IndexDialog {
    PdtSheet& sheet;
    // The window that opened the dialog. pdt_create_index gets it beside the dialog, over which
    // its own errors are shown.
    HWND owner{};
    std::shared_ptr<PdtKeyPicking> picking = std::make_shared<PdtKeyPicking>();
    // Decided once in init_dialog and read again in accept, so that a hidden Clustered button
    // can't influence the index.
    bool clustering_offered = false;
};

DialogTemplate index_template()
{
    using namespace dlg;
    const DialogItem names = grid({{label("Table:"), output(id_table).width(30)},
        {label("C&reate index:"), edit(id_name).with(ES_AUTOHSCROLL).width(30)}});
    // WS_GROUP starts a new set of radio buttons, which keeps the choice of order and of
    // clustering apart from Unique and Duplicate. The two named groups are the ones init_dialog
    // may hide.
    const DialogItem options = row({group("", column({radio(id_unique, "&Unique"), radio(id_duplicate, "&Duplicate")})),
        group("", column({radio(id_ascending, "&Ascending").with(WS_GROUP), radio(id_descending, "D&escending")}))
            .named(id_order_group),
        group("", column({radio(id_nonclustered, "&Nonclustered").with(WS_GROUP), radio(id_clustered, "&Clustered")}))
            .named(id_cluster_group)});
    const DialogItem keys = captioned(
        "Index on:", control(id_strip, std::string(pdt_strip_class), WS_BORDER | WS_HSCROLL).width(56).lines(3).grow());
    const DialogItem picker = captioned("&Table Columns:",
        control(id_picker, std::string(pdt_picker_class), WS_BORDER | WS_VSCROLL | WS_TABSTOP).width(22).lines(9));
    return {"Create Index",
        with_buttons(column({names, keys, options, picker}),
            {ok(), cancel(), button(id_log_only, "&Log Only"), button(id_help, "&Help")})};
}

// Shows the error and returns to the name field, the only field checked through here. Always
// returns false, so that check_name can end with it.
bool refuse(HWND dialog, std::string_view message)
{
    pdt_database_error(dialog, message);
    SetFocus(GetDlgItem(dialog, id_name));
    return false;
}

// Stores the name in `name` before checking it, so the caller must not use it after a false
// result.
bool check_name(HWND dialog, IndexDialog& state, std::string& name)
{
    name = GetDlgItemText(dialog, id_name).substr(0, pdt_max_name_length);
    if (name.empty())
        return refuse(dialog, text::name_required);
    if (!pdt_is_identifier(state.sheet, name))
        return refuse(dialog, text::name_invalid);
    // Only the indexes of the current table are compared, and case counts. A name used by an index
    // of another table passes here and is left to the DBMS to judge.
    for (const PdtIndexDef& index : state.sheet.current_table->indexes) {
        if (index.name == name) {
            std::string message(text::index_exists);
            message.replace(message.find("%s"), 2, index.name);
            return refuse(dialog, message);
        }
    }
    return true;
}

void init_dialog(HWND dialog, IndexDialog& state)
{
    PdtSheet& sheet = state.sheet;
    PdtTableDef& table = *sheet.current_table;
    SetDlgItemText(dialog, id_table, table.name);
    const HWND name = GetDlgItem(dialog, id_name);
    SendMessage(name, EM_LIMITTEXT, pdt_longest_name(sheet));
    // Where the DBMS doesn't keep the case of names, the field turns what is typed into lower
    // case.
    if (!sheet.dbms.names_keep_case)
        SetWindowLong(name, GWL_STYLE, GetWindowLong(name, GWL_STYLE) | ES_LOWERCASE);
    // Defaults are set for all three pairs before any are hidden, so a hidden pair still has a
    // defined choice.
    CheckDlgButton(dialog, id_unique, 1);
    CheckDlgButton(dialog, id_ascending, 1);
    CheckDlgButton(dialog, id_nonclustered, 1);
    if (!sheet.dbms.descending_index) {
        ShowWindow(GetDlgItem(dialog, id_ascending), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_descending), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_order_group), SW_HIDE);
    }
    // Clustering is offered only if the DBMS has it and the table has no index yet. One existing
    // index of either kind is enough to hide the choice.
    state.clustering_offered = dbi_ask(sheet.session(), DBI_REQ_CLUSTERED_INDEX) != 0 && table.indexes.empty();
    if (!state.clustering_offered) {
        ShowWindow(GetDlgItem(dialog, id_nonclustered), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_clustered), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_cluster_group), SW_HIDE);
    }
    PdtKeyPicking& picking = *state.picking;
    pdt_clear_key_picking(picking);
    // The row's `checked` already holds the new state when this is called. The lambda refers to
    // `state` and reads picking->rows, so it is valid only while the dialog runs and after
    // index_procedure has connected the rows.
    picking.toggled = [dialog, &state](int row) {
        pdt_pick_key_column(dialog, *state.picking, row, (*state.picking->rows)[static_cast<std::size_t>(row)].checked);
        pdt_refresh_key_controls(dialog, id_picker, id_strip);
    };
    // A read-only session can still open the dialog and read its help, but the name, OK and Log
    // Only are disabled and the picking takes no changes.
    if (sheet.session().read_only) {
        picking.read_only = true;
        for (const int id : {int{id_name}, int{id_log_only}, IDOK})
            EnableWindow(GetDlgItem(dialog, id), false);
    }
    SYS_INIT_DIALOG(sheet.context, dialog);
    SetFocus(name);
}

// `result` becomes the return value of pdt_open_create_index: 1 if the index was created, 0 for
// Cancel and for Log Only, which leaves the database unchanged.
void finish(HWND dialog, IndexDialog& state, int result)
{
    pdt_clear_key_picking(*state.picking);
    EndDialog(dialog, result);
}

// Collects the dialog's input into an index definition and has it created or logged. On any
// failure it returns without closing, so the user can correct the input and try again.
void accept(HWND dialog, IndexDialog& state, bool log_only)
{
    PdtIndexDef index;
    if (!check_name(dialog, state, index.name))
        return;
    if (state.picking->keys.empty()) {
        pdt_database_error(dialog, text::column_required);
        return;
    }
    const PdtColumnList& rows = *state.picking->rows;
    // Picked keys are row positions, while an index names its columns by their number. The two can
    // differ, so the number is read from the row and not computed from the position.
    for (const int row : state.picking->keys)
        index.columns.push_back(rows[static_cast<std::size_t>(row)].number);
    index.unique = IsDlgButtonChecked(dialog, id_unique) != 0;
    // Without descending indexes the order is always ascending, whatever the hidden buttons hold.
    // Clustering is guarded in the same way on the next line.
    index.ascending = !state.sheet.dbms.descending_index || IsDlgButtonChecked(dialog, id_ascending) != 0;
    index.clustered = state.clustering_offered && IsDlgButtonChecked(dialog, id_clustered) != 0;
    if (!pdt_create_index(state.sheet, state.owner, dialog, index, log_only))
        return;
    finish(dialog, state, log_only ? 0 : 1);
}

LRESULT index_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The deleter does nothing because the state is a stack object of pdt_open_create_index.
        auto state = std::shared_ptr<IndexDialog>(reinterpret_cast<IndexDialog*>(lParam), [](IndexDialog*) {});
        set_window_record(dialog, state);
        // The picker works directly on the current table's columns. This pointer has to be set
        // before init_dialog, which clears the picking and installs the callback that reads the
        // rows.
        state->picking->rows = &state->sheet.current_table->columns;
        pdt_set_key_picking(dialog, state->picking, id_picker, id_strip);
        init_dialog(dialog, *state);
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<IndexDialog>(dialog);
        if (!state)
            return 1;
        switch (LOWORD(wParam)) {
        case IDOK:
            // IDOK can arrive from the keyboard as well as from a click, so the button's state is
            // checked before anything is created.
            if (IsWindowEnabled(GetDlgItem(dialog, IDOK)))
                accept(dialog, *state, false);
            break;
        case id_log_only:
            accept(dialog, *state, true);
            break;
        case IDCANCEL:
            finish(dialog, *state, 0);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_index));
            break;
        default:
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Runs what the driver generated, inside a transaction where the DBMS runs DDL in one; a failure is rolled back and
// shown.
bool run_generated(PdtSheet& sheet, HWND window, HWND dialog)
{
    // The statement list belongs to the session and outlives this call. It is emptied on success
    // and on failure, or the next operation would run these statements again.
    DbiSession& session = sheet.session();
    const PdtRun run = pdt_run_statement_list_in_transaction(sheet);
    if (run.failed) {
        DBI_DELETESYNTAXLIST(session);
        pdt_database_error(dialog, run.error);
        return false;
    }
    // Logging comes after the run, so only statements that succeeded are logged, and before the
    // list is emptied.
    if (sheet.log_on)
        pdt_log_statement_list(sheet, window);
    DBI_DELETESYNTAXLIST(session);
    return true;
}

// The Browse Index dialog shows one index without letting it be changed.
struct BrowseIndexDialog {
    PdtSheet& sheet;
    // Refers to the caller's index, which must stay in place until the dialog closes.
    const PdtIndexDef& index;
    std::shared_ptr<PdtKeyPicking> picking = std::make_shared<PdtKeyPicking>();
};

// Several numbers are the same as in ControlId, such as 6131 and 6141. That is allowed because the
// two dialogs have separate windows, but an id of one list must not be used on the other dialog.
// Only id_table is shared on purpose by both templates.
enum BrowseId : int {
    id_browse_index = 6131,
    id_browse_type = 6141,
    id_browse_order_label = 6144,
    id_browse_order = 6138,
    id_browse_cluster_label = 6143,
    id_browse_cluster = 6142,
    id_browse_strip = 6133,
};

// Set while a Browse Index dialog is open. There is one flag for the program, so a second dialog
// is refused even for another sheet.
bool browse_open = false;

DialogTemplate browse_template()
{
    using namespace dlg;
    const DialogItem facts = grid({{label("Table:"), output(id_table).width(30)},
        {label("Index:"), output(id_browse_index).width(30)}, {label("Type:"), output(id_browse_type).width(12)},
        {label("Order:").named(id_browse_order_label), output(id_browse_order).width(12)},
        {label("Cluster:").named(id_browse_cluster_label), output(id_browse_cluster).width(12)}});
    const DialogItem keys = captioned("Index on:",
        control(id_browse_strip, std::string(pdt_strip_class), WS_BORDER | WS_HSCROLL).width(56).lines(3).grow());
    return {"Browse Index", with_buttons(column({facts, keys}), {default_button(IDOK, "OK")})};
}

void init_browse(HWND dialog, BrowseIndexDialog& state)
{
    PdtSheet& sheet = state.sheet;
    const PdtTableDef& table = *sheet.current_table;
    SetDlgItemText(dialog, id_table, table.name);
    SetDlgItemText(dialog, id_browse_index, state.index.name);
    SetDlgItemText(dialog, id_browse_type, state.index.unique ? "Unique" : "Duplicate");
    // Order and Cluster are shown only if the DBMS has the feature. Otherwise the label is hidden
    // together with its value.
    if (dbi_ask(sheet.session(), DBI_REQ_CLUSTERED_INDEX) != 0) {
        SetDlgItemText(dialog, id_browse_cluster, state.index.clustered ? "Clustered" : "Nonclustered");
    } else {
        ShowWindow(GetDlgItem(dialog, id_browse_cluster_label), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_browse_cluster), SW_HIDE);
    }
    if (sheet.dbms.descending_index) {
        SetDlgItemText(dialog, id_browse_order, state.index.ascending ? "Ascending" : "Descending");
    } else {
        ShowWindow(GetDlgItem(dialog, id_browse_order_label), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_browse_order), SW_HIDE);
    }
    // A column number of 0 ends the list, and no more than pdt_max_key_columns are taken.
    for (const int number : state.index.columns) {
        if (number == 0 || state.picking->keys.size() == pdt_max_key_columns)
            break;
        // The strip needs positions in the column list, so each number is searched for. With
        // columns numbered 1, 2 and 4, number 4 gives position 2. A number without a column is
        // left out.
        const auto found = std::ranges::find(table.columns, number, &PdtColumnDef::number);
        if (found != table.columns.end())
            state.picking->keys.push_back(static_cast<int>(found - table.columns.begin()));
    }
    // The scroll range depends on the keys, so it is computed after they have all been added.
    pdt_update_strip_scroll(GetDlgItem(dialog, id_browse_strip), *state.picking);
    SYS_INIT_DIALOG(sheet.context, dialog);
}

LRESULT browse_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto state =
            std::shared_ptr<BrowseIndexDialog>(reinterpret_cast<BrowseIndexDialog*>(lParam), [](BrowseIndexDialog*) {});
        set_window_record(dialog, state);
        state->picking->rows = &state->sheet.current_table->columns;
        // Read-only before the strip is connected, so the columns can't be dragged into another
        // order. There is no picker, hence the 0 on the next line.
        state->picking->read_only = true;
        pdt_set_key_picking(dialog, state->picking, 0, id_browse_strip);
        init_browse(dialog, *state);
        // No control was given the focus here, so 1 lets the dialog manager set it to the first
        // one that can take it.
        return 1;
    }
    case WM_COMMAND:
        // Nothing has to be read back or cleaned up, so the commands end the dialog without
        // fetching its state.
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, 1);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return 1;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Returns 1 when closed by OK or WM_CLOSE and 0 for Cancel. It also returns 0 without opening
// anything when a Browse dialog is already open or there is no current table.
int pdt_open_browse_index(PdtSheet& sheet, HWND owner, const PdtIndexDef& index)
{
    if (browse_open || !sheet.current_table)
        return 0;
    pdt_register_key_controls();
    // Set only after the early return and cleared once the modal call is over, so that a refused
    // second call can't clear the flag of the first.
    browse_open = true;
    BrowseIndexDialog state{.sheet = sheet, .index = index};
    const int result = KVC_DIALOGBOXPARAM(browse_template(), owner, browse_procedure, reinterpret_cast<LPARAM>(&state));
    browse_open = false;
    return result;
}

// Returns 1 only if an index was created. Without a current table it returns 0 at once, because
// the dialog's functions use the table without checking for it.
int pdt_open_create_index(PdtSheet& sheet, HWND owner)
{
    if (!sheet.current_table)
        return 0;
    pdt_register_key_controls();
    IndexDialog state{.sheet = sheet, .owner = owner};
    return KVC_DIALOGBOXPARAM(index_template(), owner, index_procedure, reinterpret_cast<LPARAM>(&state));
}

// Has the driver generate the statement, then either logs it or runs it and reloads the table.
// Messages from this function go over `dialog`. Returns false on failure, which keeps the Create
// Index dialog open.
bool pdt_create_index(PdtSheet& sheet, HWND window, HWND dialog, const PdtIndexDef& index, bool log_only)
{
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    // Each failure after this point puts the log width back, so an attempt that came to nothing
    // leaves the sheet's log layout unchanged.
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    // Statements left from earlier work have to go first: they would run along with this one, and
    // the test for an empty list below would prove nothing.
    DBI_DELETESYNTAXLIST(session);
    DbiTableEntry entry = pdt_describe_new_index(sheet, window, *sheet.current_table, index);
    const bool generated = pdt_send_description(sheet, window, DBI_REQ_CREATE_INDEX, entry);
    if (!generated || session.syntax_list.empty()) {
        // The session's error text is shown only if generation failed and left one. If the driver
        // reported success but the list is empty, that text would not belong to this case, so the
        // general message is used.
        pdt_database_error(dialog, generated || session.errtext.empty() ? text::nothing_generated : session.errtext);
        DBI_DELETESYNTAXLIST(session);
        sheet.log_width = saved_width;
        return false;
    }
    // Nothing has been run on this path, so the table is not reloaded.
    if (log_only) {
        const bool logged = pdt_log_only(sheet, window);
        DBI_DELETESYNTAXLIST(session);
        if (!logged)
            sheet.log_width = saved_width;
        return logged;
    }
    if (!run_generated(sheet, window, dialog)) {
        sheet.log_width = saved_width;
        return false;
    }
    // The reload makes the new index part of the current table, against which check_name tests the
    // next name.
    pdt_reload_table(sheet, window, dialog, true);
    return true;
}

// Drops the index by name along the same path as pdt_create_index, but without a log-only choice.
// There is no dialog here, so `window` also serves as the place for errors.
bool pdt_drop_index(PdtSheet& sheet, HWND window, std::string_view index_name)
{
    if (!sheet.current_table)
        return false;
    if (!pdt_renew_connection(sheet, window))
        return false;
    DbiSession& session = sheet.session();
    const int saved_width = sheet.log_width;
    const WaitCursor waiting;
    DBI_DELETESYNTAXLIST(session);
    DbiTableEntry entry = pdt_describe_index_name(sheet, window, index_name);
    if (!pdt_send_description(sheet, window, DBI_REQ_DROP_INDEX, entry)) {
        // The session's error is shown before the list is emptied and the log width restored,
        // while the session is still as the driver left it.
        pdt_session_error(window, session);
        DBI_DELETESYNTAXLIST(session);
        sheet.log_width = saved_width;
        return false;
    }
    if (!run_generated(sheet, window, window)) {
        sheet.log_width = saved_width;
        return false;
    }
    pdt_reload_table(sheet, window, window, true);
    return true;
}

} // namespace kv
