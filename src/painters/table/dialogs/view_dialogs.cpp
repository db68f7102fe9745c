// The View dialog, which shows the SQL that defines a view and changes its fonts and comment, the Synonym dialog,
// and the Edit Style Maintenance command.
#include "dbi/catalog.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/edit_styles/edit_style_manager.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/attribute_commands.h"
#include "painters/table/dialogs/attribute_dialogs.h"
#include "painters/table/messages.h"
#include "painters/table/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <optional>
#include <string>
#include <variant>

namespace kv {
namespace {

// Each dialog runs on a state struct in its opener's stack frame, handed over through
// WM_INITDIALOG and kept as a window property for later messages. Opening fetches the definition
// first and stops with a message on failure, then loads the catalog attributes if they are still
// missing. The View dialog snapshots the view into the sheet's saved_table and readies its
// edit_rows; the font and comment commands then work on the sheet's current table, and a finished
// OK, Log Only or Cancel clears both. The Synonym dialog only shows its text.
enum ViewItem : int {
    id_text = 6880,
    id_font = 6881,
    id_comment = 6882,
    id_log_only = 6883,
    id_help = 209,
};

// The references must stay valid until the dialog ends; text is a copy of its own, so later
// requests on the session cannot disturb it.
struct ViewDialog {
    PdtSheet& sheet;
    PdtTableDef& view;
    std::string text;
};

DialogTemplate view_template()
{
    using namespace dlg;
    return {"View - ",
        with_buttons(text_area(id_text).with(ES_READONLY).width(60).lines(10),
            {ok(), button(id_log_only, "&Log Only"), cancel(), button(id_font, "&Font..."),
                button(id_comment, "&Comment..."), button(id_help, "&Help")})};
}

// Undoes the dialog's edits by moving the snapshot back into the same PdtTableDef object, so
// pointers to the view, such as current_table, stay valid. Without a snapshot the view is left
// alone.
void restore(ViewDialog& state)
{
    PdtSheet& sheet = state.sheet;
    if (sheet.saved_table)
        state.view = std::move(*sheet.saved_table);
    // Moving out of an optional leaves it engaged, so the reset is needed: the key comparisons
    // take a set saved_table as the source of the loaded columns.
    sheet.saved_table.reset();
    sheet.edit_rows.clear();
}

// Shared by OK and Log Only. It ends the dialog with 1 after a full or partial change and with 0
// after Log Only.
void apply(ViewDialog& state, HWND dialog, bool log_only)
{
    PdtSheet& sheet = state.sheet;
    sheet.current_table = &state.view;
    // The flag is up only for this call, and is lowered before the outcome is looked at so that no
    // return below can leave it set.
    sheet.alter_mode = true;
    const PdtOutcome outcome = pdt_alter_table(sheet, sheet.painter_window, dialog, log_only);
    sheet.alter_mode = false;
    // The dialog stays open with snapshot and rows untouched, so the user can try again or still
    // cancel back to the old view. Log Only goes on to its own branch whatever the outcome.
    if (outcome == PdtOutcome::NotDone && !log_only)
        return;
    if (log_only) {
        sheet.log_on = true;
        pdt_refresh_log_window(sheet, sheet.painter_window, false);
        // After Log Only the view in memory returns to what it was before the dialog opened.
        restore(state);
        EndDialog(dialog, 0);
        return;
    }
    // With part of the change in place, neither the snapshot nor the edited definition can be
    // taken as current, so the view is reloaded rather than installed.
    if (outcome == PdtOutcome::PartlyDone) {
        MessageBox(dialog, pdt_text::partially_updated, "Database", MB_OK | MB_ICONERROR);
        pdt_reload_partially_updated(sheet, sheet.painter_window, dialog, true);
    } else {
        pdt_install_altered_rows(sheet, sheet.painter_window, dialog);
        if (sheet.log_on)
            pdt_refresh_log_window(sheet, sheet.painter_window, false);
    }
    // Dropping the snapshot without moving it back is what keeps the new definition, the opposite
    // of restore().
    sheet.saved_table.reset();
    sheet.edit_rows.clear();
    EndDialog(dialog, 1);
}

// The property is missing until WM_INITDIALOG stores it, so state is null for earlier messages and
// has to be tested before use.
LRESULT view_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* state = from_lparam<ViewDialog>(GetProp(dialog, "KVVIEW030"));
    switch (message) {
    case WM_INITDIALOG: {
        state = from_lparam<ViewDialog>(lParam);
        SetProp(dialog, "KVVIEW030", lParam);
        PdtSheet& sheet = state->sheet;
        SYS_INIT_DIALOG(sheet.context, dialog);
        const HWND text = GetDlgItem(dialog, id_text);
        SendMessage(text, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
        SetWindowText(text, state->text);
        SetWindowText(dialog, "View - " + sheet.session().dbms + "." + state->view.owner + "." + state->view.name);
        sheet.current_table = &state->view;
        // The snapshot is taken before a command can edit the view; Cancel can only bring back
        // what was copied here.
        sheet.saved_table = state->view;
        pdt_copy_columns(sheet, state->view);
        // -1 stands for no current column when the view has no rows.
        sheet.current_column = sheet.edit_rows.empty() ? -1 : 0;
        const bool catalog = !sheet.session().catalog_unavailable;
        EnableWindow(GetDlgItem(dialog, id_font), catalog);
        EnableWindow(GetDlgItem(dialog, id_comment), catalog);
        SetFocus(GetDlgItem(dialog, IDOK));
        // Answering 0 tells the dialog manager to leave the focus where SetFocus put it.
        return 0;
    }
    case WM_COMMAND: {
        if (!state)
            return 0;
        PdtSheet& sheet = state->sheet;
        // The low word of wParam is the control's id; the high word, a notification code, is
        // ignored.
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case id_font:
            if (pdt_open_font_dialog(sheet, dialog) == 1)
                pdt_apply_table_font(sheet, sheet.painter_window, dialog);
            return 1;
        case id_comment:
            pdt_open_comment_dialog(sheet, dialog, state->view.comment, state->view.name);
            return 1;
        case IDOK:
            apply(*state, dialog, false);
            return 1;
        case id_log_only:
            apply(*state, dialog, true);
            return 1;
        case IDCANCEL:
            restore(*state);
            EndDialog(dialog, 0);
            return 1;
        default:
            return 1;
        }
    }
    case WM_DESTROY:
        // Windows expects a window's properties to be removed before it is gone; the pointed-to
        // state belongs to the opener and is not freed here.
        RemoveProp(dialog, "KVVIEW030");
        return 0;
    default:
        return 0;
    }
}

struct SynonymDialog {
    PdtSheet& sheet;
    PdtTableDef& synonym;
    std::string text;
};

constexpr int id_synonym_text = 6367;
constexpr int help_synonym = 15010;

DialogTemplate synonym_template()
{
    using namespace dlg;
    return {"Synonym - ",
        with_buttons(text_area(id_synonym_text).with(ES_READONLY).width(60).lines(6),
            {ok(), cancel(), button(id_help, "&Help")})};
}

// The definition text of a synonym, or nothing when the driver gives none.
std::optional<std::string> synonym_text(DbiSession& session, const PdtTableDef& synonym)
{
    session.sql_text = synonym.name;
    session.owner = synonym.owner;
    // A driver that does not know the request leaves the outcome alone, so an earlier failure must not show.
    session.result = DBI_RESULT_OK;
    dbi_send(session, DBI_REQ_TABLE_SYNTAX);
    std::optional<std::string> text;
    // get_if gives null when the answer holds something other than a string, so text stays unset.
    // That keeps "no answer" apart from a definition that is an empty string.
    if (auto* given = std::get_if<std::string>(&session.answer))
        text = std::move(*given);
    // Clears the moved-from string so that it cannot be taken for the answer to a later request.
    session.answer = {};
    return text;
}

LRESULT synonym_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* state = from_lparam<SynonymDialog>(GetProp(dialog, "KVSYN030"));
    switch (message) {
    case WM_INITDIALOG: {
        state = from_lparam<SynonymDialog>(lParam);
        SetProp(dialog, "KVSYN030", lParam);
        SYS_INIT_DIALOG(state->sheet.context, dialog);
        const HWND text = GetDlgItem(dialog, id_synonym_text);
        SendMessage(text, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
        SetWindowText(text, state->text);
        SetWindowText(dialog, "Synonym - " + state->synonym.owner + "." + state->synonym.name);
        SetFocus(GetDlgItem(dialog, IDOK));
        return 0;
    }
    case WM_COMMAND:
        if (!state)
            return 0;
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK:
        // Nothing can be edited here, so OK and Cancel end the dialog alike.
        case IDCANCEL:
            EndDialog(dialog, 1);
            return 1;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_synonym));
            return 1;
        default:
            return 1;
        }
    case WM_DESTROY:
        RemoveProp(dialog, "KVSYN030");
        return 0;
    default:
        return 0;
    }
}

} // namespace

void pdt_open_view_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& view)
{
    DbiSession& session = sheet.session();
    // The request runs while the struct is being built, so session.result must be checked right
    // after, before another request overwrites it.
    ViewDialog state{sheet, view, DBI_VIEWTEXT(session, view.name, view.owner)};
    if (session.result != DBI_RESULT_OK) {
        MessageBox(owner, session.errtext, "Database", MB_OK | MB_ICONERROR);
        return;
    }
    if (!view.attributes_loaded && !session.catalog_unavailable) {
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, owner);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 150);
    }
    KVC_DIALOGBOXPARAM(view_template(), owner, view_procedure, to_lparam(&state));
}

void pdt_open_synonym_dialog(PdtSheet& sheet, HWND owner, PdtTableDef& synonym)
{
    DbiSession& session = sheet.session();
    std::optional<std::string> text = synonym_text(session, synonym);
    // The failure check comes before the test for missing text, since a failed request can also
    // leave the text unset and has its own message.
    if (session.result != DBI_RESULT_OK) {
        MessageBox(owner, session.errtext, "Database", MB_OK | MB_ICONERROR);
        return;
    }
    // A driver that does not know the request answers nothing, which must not pass for an empty definition.
    if (!text) {
        MessageBox(owner, "The definition of synonym " + synonym.name + " cannot be read from this database.",
            "Database", MB_OK | MB_ICONERROR);
        return;
    }
    if (!synonym.attributes_loaded && !session.catalog_unavailable) {
        // The attribute loader receives the sheet and no table, so the synonym must be made
        // current first.
        sheet.current_table = &synonym;
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 6365);
        pdt_load_table_attributes(sheet, owner);
        SYS_SET_STATUS_TEXT(sheet.context, pdt_module(), 150);
    }
    // Built last because it takes the text over; the optional's string must not be read after
    // this.
    SynonymDialog state{sheet, synonym, std::move(*text)};
    KVC_DIALOGBOXPARAM(synonym_template(), owner, synonym_procedure, to_lparam(&state));
}

int pdt_open_edit_style_manager(PdtSheet& sheet, HWND owner)
{
    DavEditStyleRequest request;
    request.environment = sheet.context;
    request.mode_flags = pdx_style_manager;
    request.caption = "Database";
    return PDX_DOEDITSTYLEMNGRDLG(owner, request);
}

} // namespace kv
