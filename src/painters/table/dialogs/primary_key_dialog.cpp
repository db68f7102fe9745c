// The Primary Key Definition dialog: the key's columns picked from the table's, in the order they are picked or
// dragged to, and its name where the DBMS names keys.
#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/table/dialogs/attribute_dialogs.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/key_picking.h"
#include "painters/table/dialogs/table_dialog.h"
#include "platform/controls/edit.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Runs a modal dialog over a key that the calling code holds by reference. pdt_primary_key_dialog
// builds the state on its stack, init_dialog copies the existing key into the shared
// PdtKeyPicking, and from then on the picker and the strip work on that record and report clicks
// through its toggled callback. accept turns the picked rows back into a key definition, and
// end_dialog clears the marks and sets the result. The functions near the end adapt this dialog
// and the font and comment dialogs to the table dialog's hooks.
enum ControlId : int {
    id_log_only = 202,
    id_key_name = 203,
    id_key_name_label = 204,
    id_strip = 207,
    id_help = 209,
    id_picker = 211,
};

constexpr int help_primary_key = 15003;
constexpr std::string_view caption_text = "Primary Key Definition - %s";
constexpr std::string_view key_name_required = "Key name is required";

// The rows and the key belong to the caller: marks are set in its rows while the dialog is up, and
// accept writes straight into its optional. The result starts as Cancel, so only accept can report
// anything else.
struct PrimaryKeyDialog {
    PdtSheet& sheet;
    std::string_view table_name;
    PdtColumnList& rows;
    std::optional<OdbPrimaryKeyDef>& key;
    PdtKeyMode mode;
    std::shared_ptr<PdtKeyPicking> picking = std::make_shared<PdtKeyPicking>();
    PdtKeyResult result = PdtKeyResult::Cancel;
};

DialogTemplate primary_key_template()
{
    using namespace dlg;
    const DialogItem name = grid({{label("&Key Name:").named(id_key_name_label), edit(id_key_name).width(32)}});
    const DialogItem columns = row(
        {captioned("Table &Columns:",
             control(id_picker, std::string(pdt_picker_class), WS_BORDER | WS_VSCROLL | WS_TABSTOP).width(22).lines(9)),
            space()});
    const DialogItem keys = captioned("Key Columns:",
        control(id_strip, std::string(pdt_strip_class), WS_BORDER | WS_HSCROLL).width(56).lines(3).grow());
    return {"Primary Key Definition",
        with_buttons(column({name, columns, keys}),
            {ok(), cancel(), button(id_log_only, "&Log Only"), button(id_help, "&Help")})};
}

void update_ok(HWND dialog, const PrimaryKeyDialog& state)
{
    const bool can = !state.sheet.session().read_only && !state.picking->keys.empty();
    const HWND ok_button = GetDlgItem(dialog, IDOK);
    if (can && !IsWindowEnabled(ok_button))
        SendMessage(ok_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    EnableWindow(ok_button, can);
    EnableWindow(GetDlgItem(dialog, id_log_only), can);
}

void init_dialog(HWND dialog, PrimaryKeyDialog& state)
{
    std::string caption(caption_text);
    // The caption must keep its %s: without it find gives npos and replace throws.
    caption.replace(caption.find("%s"), 2, state.table_name);
    SetWindowText(dialog, caption);
    if (state.mode != PdtKeyMode::WithLogOnly)
        ShowWindow(GetDlgItem(dialog, id_log_only), SW_HIDE);
    if (state.mode == PdtKeyMode::ViewOnly)
        ShowWindow(GetDlgItem(dialog, IDOK), SW_HIDE);

    const bool named = state.sheet.dbms.asks_key_name;
    if (named) {
        SendMessage(GetDlgItem(dialog, id_key_name), EM_LIMITTEXT, pdt_longest_name(state.sheet));
        if (state.key && !state.key->name.empty() && state.key->name.front() != ' ')
            SetDlgItemText(dialog, id_key_name, state.key->name);
    } else {
        ShowWindow(GetDlgItem(dialog, id_key_name_label), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, id_key_name), SW_HIDE);
    }

    PdtKeyPicking& picking = *state.picking;
    pdt_clear_key_picking(picking);
    if (state.key) {
        // Key positions count from 1 and rows from 0, and a position outside the list is skipped.
        // With columns {3, 1} rows 2 and 0 are picked in that order, so the strip shows the third
        // column first.
        for (const int position : state.key->columns) {
            if (position >= 1 && position <= std::ssize(state.rows))
                pdt_pick_key_column(dialog, picking, position - 1, true);
        }
    }
    picking.toggled = [dialog, &state](int row) {
        // The click has already changed the mark, and this call brings the boxes into line with
        // it. It may clear the mark again when the key is full, so the controls are redrawn after
        // it and the buttons tested last.
        pdt_pick_key_column(dialog, *state.picking, row, state.rows[static_cast<std::size_t>(row)].checked);
        pdt_refresh_key_controls(dialog, id_picker, id_strip);
        update_ok(dialog, state);
    };
    pdt_refresh_key_controls(dialog, id_picker, id_strip);
    // update_ok looks at the session, not at the mode, so a view-only dialog must not reach it: it
    // would enable the buttons again for a writable session.
    if (state.sheet.session().read_only || state.mode == PdtKeyMode::ViewOnly) {
        picking.read_only = true;
        for (const int id : {int{id_key_name}, int{id_log_only}, IDOK})
            EnableWindow(GetDlgItem(dialog, id), false);
    } else {
        update_ok(dialog, state);
    }
    SYS_INIT_DIALOG(state.sheet.context, dialog);
    SetFocus(GetDlgItem(dialog, named ? id_key_name : id_picker));
}

void end_dialog(HWND dialog, PrimaryKeyDialog& state, PdtKeyResult result)
{
    // The marks live in the caller's rows and would still be there the next time a dialog shows
    // them, so they are cleared on Cancel too. This also empties the picked keys, so accept has to
    // read them first.
    pdt_clear_key_picking(*state.picking);
    state.result = result;
    EndDialog(dialog, result == PdtKeyResult::Cancel ? 2 : 1);
}

void accept(HWND dialog, PrimaryKeyDialog& state, PdtKeyResult result)
{
    std::string name;
    if (state.sheet.dbms.asks_key_name) {
        name = GetDlgItemText(dialog, id_key_name).substr(0, pdt_max_name_length);
        if (name.empty()) {
            MessageBox(dialog, key_name_required, "", MB_OK | MB_ICONERROR);
            SetFocus(GetDlgItem(dialog, id_key_name));
            return;
        }
    } else if (state.key) {
        // Where the DBMS does not ask for a name the field is hidden, and the name the key already
        // had is carried over.
        name = state.key->name;
    }
    OdbPrimaryKeyDef key{.name = std::move(name), .owner = state.key ? state.key->owner : std::string{}};
    for (const int row : state.picking->keys)
        key.columns.push_back(row + 1);
    state.key = std::move(key);
    end_dialog(dialog, state, result);
}

LRESULT primary_key_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The state lives on the stack of pdt_primary_key_dialog, so the record's pointer gets a
        // deleter that does nothing.
        auto state =
            std::shared_ptr<PrimaryKeyDialog>(reinterpret_cast<PrimaryKeyDialog*>(lParam), [](PrimaryKeyDialog*) {});
        set_window_record(dialog, state);
        state->picking->rows = &state->rows;
        pdt_set_key_picking(dialog, state->picking, id_picker, id_strip);
        init_dialog(dialog, *state);
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<PrimaryKeyDialog>(dialog);
        if (!state)
            return 1;
        switch (LOWORD(wParam)) {
        case IDOK:
            // Return can send IDOK while the button is grey or hidden, so its state is tested here
            // and not left to the button.
            if (IsWindowEnabled(GetDlgItem(dialog, IDOK)) && IsWindowVisible(GetDlgItem(dialog, IDOK)))
                accept(dialog, *state, PdtKeyResult::Ok);
            break;
        case id_log_only:
            accept(dialog, *state, PdtKeyResult::LogOnly);
            break;
        case IDCANCEL:
            end_dialog(dialog, *state, PdtKeyResult::Cancel);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_primary_key));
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

bool comment_from_table_dialog(PdtSheet& sheet, HWND dialog)
{
    PdtTableDef& table = *sheet.current_table;
    return pdt_open_comment_dialog(sheet, dialog, table.comment, table.name) == 1;
}

bool fonts_from_table_dialog(PdtSheet& sheet, HWND dialog)
{
    return pdt_open_font_dialog(sheet, dialog) == 1;
}

void primary_key_from_table_dialog(PdtSheet& sheet, HWND dialog)
{
    PdtTableDef& table = *sheet.current_table;
    // The working rows are passed, not the table's stored columns, so that key positions match the
    // rows of the grid.
    pdt_primary_key_dialog(sheet, dialog, table.name, sheet.edit_rows, table.primary_key, PdtKeyMode::InTableDialog);
}

} // namespace

PdtKeyResult pdt_primary_key_dialog(PdtSheet& sheet, HWND owner, std::string_view table_name, PdtColumnList& rows,
    std::optional<OdbPrimaryKeyDef>& key, PdtKeyMode mode)
{
    // The control classes must exist before the template that names them is turned into windows.
    pdt_register_key_controls();
    PrimaryKeyDialog state{.sheet = sheet, .table_name = table_name, .rows = rows, .key = key, .mode = mode};
    KVC_DIALOGBOXPARAM(primary_key_template(), owner, primary_key_procedure, reinterpret_cast<LPARAM>(&state));
    return state.result;
}

PdtTableDialogs pdt_key_dialog_set()
{
    PdtTableDialogs dialogs{.primary_key = primary_key_from_table_dialog,
        .fonts = fonts_from_table_dialog,
        .comment = comment_from_table_dialog};
    pdt_register_foreign_key_dialogs(dialogs);
    return dialogs;
}

void pdt_register_key_dialogs()
{
    pdt_register_table_dialogs(pdt_key_dialog_set());
}

} // namespace kv
