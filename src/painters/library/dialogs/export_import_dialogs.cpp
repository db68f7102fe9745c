// The file dialogs of Export and Import. Export asks for one file per entry and writes it from the
// dialog, which stays open when writing fails; Skip passes an entry over. Import names the entry that
// the chosen file holds, lets the user pick the destination among the libraries of the search path,
// and stays open for further imports until it is closed.
#include "painters/library/dialogs/export_import_dialogs.h"
#include "painters/library/operations.h"
#include "painters/library/strings.h"

#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv {
namespace {

enum : int {
    skip_button = 6876,
    entry_name_text = 6877,
    library_text = 6502,
    library_list = 6874,
    common_help_button = 1038,
    refresh_name = 6909,
};

constexpr std::string_view state_property = "PLEXPORTIMPORT";

// The type is not checked: each dialog procedure must ask for the same State that it stored
// through keep_state. Both can use one property name because the property belongs to the
// individual window. Before WM_INITDIALOG the result is null.
template <typename State>
State* state_of(HWND dialog)
{
    return from_lparam<State>(GetProp(dialog, state_property));
}

// For a hook of a common file dialog, lParam at WM_INITDIALOG points to the OPENFILENAME, not to
// the state itself. The state's address travels in its lCustData.
template <typename State>
void keep_state(HWND dialog, LPARAM lParam)
{
    SetProp(dialog, state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
}

// Whether OK belongs to the common dialog: a folder or place to open, or a pattern or folder typed.
bool common_dialog_takes_ok(HWND dialog, bool several_allowed)
{
    // IDOK looks the same whether it comes from the button or from Enter in a list, so the focus
    // decides whether a folder or place was meant.
    const HWND focus = GetFocus();
    if (focus == GetDlgItem(dialog, file_dialog::folder_list) || focus == GetDlgItem(dialog, file_dialog::places_combo))
        return true;
    return file_dialog::named_files(dialog, several_allowed).empty();
}

// The file pattern is fixed by the caller, so the type label and combo box have nothing to offer
// and are hidden.
void hide_type_choice(HWND dialog)
{
    show_dialog_item(dialog, file_dialog::type_label, false);
    show_dialog_item(dialog, file_dialog::type_combo, false);
}

// Export

struct ExportState {
    // Lives on the stack of pl_export_dialog, which reads the answer after the modal dialog has
    // closed.
    PlRun& run;
    PlChosenEntry entry;
    std::string source_entry;
    // Starts as cancelled, so a dialog that fails to open reports the same as Cancel.
    PlExportAnswer answer = PlExportAnswer::cancelled;
};

// Returns true only once the file is written. Each false leaves the dialog open: no file named,
// replacement declined, or export failed.
bool write_export(HWND dialog, ExportState& state)
{
    const std::vector<std::string> named = file_dialog::named_files(dialog, false);
    if (named.empty())
        return false;
    const std::string& path = named.front();
    // The question is asked only for an existing file, and No is the default button, so a stray
    // Enter does not overwrite it.
    if (file_exists(path)
        && pl_message(state.run, pl_text_replace_file, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    WaitCursor hourglass;
    if (!pl_export_entry(state.entry.library, state.source_entry, path)) {
        pl_message(state.run, pl_text_export_failed, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

LRESULT PL_DLGEXPBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        keep_state<ExportState>(dialog, lParam);
        ExportState& state = *state_of<ExportState>(dialog);
        pl_init_dialog(state.run.context, dialog);
        // Proposes a file name derived from the source entry; the user may change it before OK.
        SetDlgItemText(dialog, file_dialog::name_edit, pl_export_file_name(state.source_entry));
        hide_type_choice(dialog);
        return false;
    }
    ExportState* state = state_of<ExportState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK:
        // Returning false hands the command on to the common dialog, which then opens the folder
        // or applies the pattern.
        if (common_dialog_takes_ok(dialog, false))
            return false;
        if (write_export(dialog, *state)) {
            state->answer = PlExportAnswer::written;
            // The dialog is closed with IDCANCEL even after success, since the file has already
            // been written here. The real outcome is in state->answer, which must therefore be set
            // before closing.
            EndDialog(dialog, IDCANCEL);
        }
        return true;
    case skip_button:
        state->answer = PlExportAnswer::skipped;
        EndDialog(dialog, IDCANCEL);
        return true;
    case IDCANCEL:
        // False lets the common dialog do its own closing; only the answer is recorded here.
        state->answer = PlExportAnswer::cancelled;
        return false;
    case common_help_button:
        KV_HelpForDialog(&state->run.context, pl_painter_module(), pl_text_help_exporting);
        return true;
    default:
        return false;
    }
}

// Import

struct ImportState {
    PlRun& run;
};

// Gives the full paths of the highlighted rows, in list order, by joining each row to the folder
// shown in the dialog. With folder "c:\src" and a selected row "a.srw", the result holds
// "c:\src\a.srw".
std::vector<std::string> selected_files(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, file_dialog::file_list);
    std::vector<std::string> files;
    const auto count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and LB_ERR,
    // which is negative, on failure, so the test must be for greater than 0.
    for (int row = 0; row < count; ++row)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(row)) > 0)
            files.push_back(join_path(GetDlgItemText(dialog, file_dialog::folder_text), list_text(list, row)));
    return files;
}

// Keeps the Entry Name text in step with the file list. Only a single selected file is opened to
// read its header; several show a general text instead.
void show_entry_name(HWND dialog, ImportState& state)
{
    const std::vector<std::string> files = selected_files(dialog);
    if (files.empty()) {
        SetDlgItemText(dialog, entry_name_text, "");
        // Posted rather than sent, so File Name is reset only after the current notification has
        // been dealt with.
        PostMessage(dialog, WM_COMMAND, refresh_name);
        return;
    }
    if (files.size() > 1) {
        SetDlgItemText(dialog, entry_name_text, pl_painter_text(pl_text_multiple_files));
        return;
    }
    SetDlgItemText(dialog, file_dialog::name_edit, std::string(path_file_name(files.front())));
    const std::optional<std::string> text = read_text_file(files.front());
    // A file that cannot be read and one without a recognised header both end up as no header, and
    // the unknown-entry text stays.
    const std::optional<PlExportHeader> header = text ? pl_read_export_header(state.run.context, *text) : std::nullopt;
    std::string shown = pl_painter_text(pl_text_unknown_entry);
    // Drops the extension at the last dot: "w_main.srw" is shown as "w_main". Without a dot, rfind
    // gives npos and the whole name is kept.
    if (header)
        shown = header->entry.substr(0, header->entry.rfind('.'));
    SetDlgItemText(dialog, entry_name_text, shown);
}

void import_chosen(HWND dialog, ImportState& state)
{
    // Picking files writes their names into File Name, so what it holds is the choice.
    const std::vector<std::string> files = file_dialog::named_files(dialog, true);
    // The destination is taken from the text above the list, not from the list's selection, so
    // that text must be updated whenever the selection changes.
    const std::string library = GetDlgItemText(dialog, library_text);
    if (files.empty() || library.empty()) {
        MessageBeep();
        return;
    }
    WaitCursor hourglass;
    // What the import says, it says over this dialog.
    PlRun run{state.run.context, dialog, {}, state.run.confirm_delete, state.run.source_connected};
    pl_import_files(run, files, library);
    // The import ran on its own PlRun, so the changes it recorded have to be merged into the
    // caller's run or they would be lost with the local one. Repeated imports add to the same set.
    state.run.changed.insert(run.changed.begin(), run.changed.end());
}

LRESULT PL_DLGIMPBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        keep_state<ImportState>(dialog, lParam);
        ImportState& state = *state_of<ImportState>(dialog);
        pl_init_dialog(state.run.context, dialog);
        const HWND list = GetDlgItem(dialog, library_list);
        for (const std::string& library : OB_GET_LIBLIST(*state.run.context.ob_context))
            SendMessage(list, LB_ADDSTRING, 0, to_lparam(library.c_str()));
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the destination text for the first library is
        // filled in by hand on the next line.
        SendMessage(list, LB_SETCURSEL, 0);
        SetDlgItemText(dialog, library_text, list_text(list, 0));
        hide_type_choice(dialog);
        return false;
    }
    ImportState* state = state_of<ImportState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    const int code = HIWORD(lParam);
    switch (LOWORD(wParam)) {
    case IDOK:
        if (common_dialog_takes_ok(dialog, true)) {
            // The common dialog lists the files again, with none chosen.
            PostMessage(dialog, WM_COMMAND, refresh_name);
            return false;
        }
        import_chosen(dialog, *state);
        // The command counts as handled and the dialog is not ended, which is what allows another
        // import.
        return true;
    case file_dialog::file_list:
        if (code == LBN_SELCHANGE)
            show_entry_name(dialog, *state);
        else if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, IDOK);
        // A double-click is kept from the common dialog because it has been turned into an IDOK
        // here. For other notifications false lets the common dialog do its own work on the list
        // as well.
        return code == LBN_DBLCLK;
    case library_list:
        if (code == LBN_SELCHANGE) {
            const HWND list = GetDlgItem(dialog, library_list);
            SetDlgItemText(dialog, library_text, list_text(list, static_cast<int>(SendMessage(list, LB_GETCURSEL))));
        } else if (code == LBN_DBLCLK) {
            PostMessage(dialog, WM_COMMAND, IDOK);
        }
        return true;
    case refresh_name:
        // The command arrives through the message queue, so the selection is looked at again; if a
        // file has been chosen meanwhile, its name is left alone.
        if (selected_files(dialog).empty()) {
            SetDlgItemText(dialog, entry_name_text, "");
            SetDlgItemText(dialog, file_dialog::name_edit, "*.sr*");
        }
        return true;
    case common_help_button:
        KV_HelpForDialog(&state->run.context, pl_painter_module(), pl_text_help_importing);
        return true;
    // Cancel comes through here, so the common dialog closes itself. No answer is recorded, as
    // pl_import_dialog returns none.
    default:
        return false;
    }
}

} // namespace

PlExportAnswer pl_export_dialog(PlRun& run, HWND owner, const PlChosenEntry& entry)
{
    using namespace dlg;
    // A library that went away since it was listed cannot be exported from; Yes passes the entry
    // over, No and Cancel stop the export.
    if (!LMI_OPEN_LIBRARY(entry.library, LibraryMode::read))
        return pl_message(run, pl_text_export_failed_continue, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES
            ? PlExportAnswer::skipped
            : PlExportAnswer::cancelled;
    // The request below holds pointers to this state and to the template, so both are locals that
    // stay alive throughout the modal call.
    ExportState state{run, entry, pl_source_entry_of(entry.entry.name, entry.entry.kind)};
    // The kind's letter completes both the filter and the default extension: a letter "w" gives
    // "*.srw" and "srw".
    const std::string pattern = fmt::format("*.sr{}", pl_kind_letter(entry.entry.kind));
    const DialogTemplate dialog{
        "Export Library Entry", file_dialog::layout("File &Name:", {}, {button(skip_button, "&Skip")})};
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{pattern, pattern}},
        .lpstrTitle = "Export Library Entry",
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = fmt::format("sr{}", pl_kind_letter(entry.entry.kind)),
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_DLGEXPBOXPROC,
        .lpTemplate = &dialog};
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_exporting, 0, {entry.entry.entry});
    // The call's own result is ignored, because the hook closes the dialog with IDCANCEL in every
    // case it ends itself.
    pl_get_open_file_name(request);
    SYS_SET_STATUS_TEXT(&run.context, {}, 150);
    return state.answer;
}

void pl_import_dialog(PlRun& run, HWND owner)
{
    using namespace dlg;
    ImportState state{run};
    const DialogTemplate dialog{"Import File Into Library Entry",
        file_dialog::layout("File &Name:",
            {row({label("Entry Name:"), output(entry_name_text).width(30)}),
                captioned("&Destination Library:",
                    column({output(library_text).width(50), list(library_list).with(LBS_NOTIFY).lines(4).grow()}))},
            {})};
    // OFN_ALLOWMULTISELECT matches the hook, which reads File Name as possibly several names.
    // lpstrFile starts as the pattern, the same text that refresh_name puts back when no file is
    // selected.
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"*.sr*", "*.sr*"}},
        .lpstrFile = "*.sr*",
        .lpstrTitle = "Import File Into Library Entry",
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ALLOWMULTISELECT,
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_DLGIMPBOXPROC,
        .lpTemplate = &dialog};
    pl_get_open_file_name(request);
}

} // namespace kv
