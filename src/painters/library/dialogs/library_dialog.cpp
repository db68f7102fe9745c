/*
 * Runs a single file dialog for the library commands, with the kinds table choosing its caption,
 * label, extra control and help topic. pl_run_library_dialog looks up the command, keeps a
 * DialogState on its stack and passes the address to the common dialog; the hook
 * PL_LIBRARYDIALOGBOXPROC stores it in a window property at WM_INITDIALOG and works from it
 * afterwards. OK makes on_ok read the path and the extra field and call the caller's action, and a
 * true answer fills the result and ends the dialog. PL_GETRESOURCEFILE opens a second chooser,
 * with its own hook, for the Files button.
 */
#include "painters/library/dialogs/library_dialog.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/services.h"
#include "library/library.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum : int {
    comments_edit = 6506,
    backup_check = 6886,
    resources_edit = 6860,
    resources_button = 6916,
};

// dialog_template adds the control and on_ok reads it back, so a new value needs a branch in both.
enum class Extra { none, comments, backup, resources };

struct DialogKind {
    int command;
    int caption;
    Extra extra;
    // Changes nothing but the label: the name typed is then the destination instead of the library
    // worked on.
    bool destination;
    int help; // the keyword of its Help
};

constexpr DialogKind kinds[] = {
    {pl_cmd_copy, pl_text_copy_caption, Extra::none, true, pl_text_help_copying},
    {pl_cmd_move, pl_text_move_caption, Extra::none, true, pl_text_help_moving},
    {pl_cmd_check_out, pl_text_check_out_caption, Extra::none, true, pl_text_help_checking_out},
    {pl_cmd_create_library, pl_text_create_library_caption, Extra::comments, false, pl_text_help_creating_library},
    {pl_cmd_delete_library, pl_text_delete_library_caption, Extra::none, false, pl_text_help_deleting_library},
    {pl_cmd_library_comments, pl_text_comments_caption, Extra::comments, false, pl_text_help_library_comments},
    {pl_cmd_optimize, pl_text_optimize_caption, Extra::backup, false, pl_text_help_optimizing},
    {pl_cmd_build_dynamic, pl_text_build_caption, Extra::resources, false, pl_text_help_building_dynamic},
    {pl_cmd_print_directory, pl_text_print_directory_caption, Extra::none, false, pl_text_help_directory_report},
};

// Lives on the stack of pl_run_library_dialog while the modal dialog runs, which is why it can
// hold references to the caller's action and context.
struct DialogState {
    SysPainterContext& context;
    const DialogKind& kind;
    // Start value of the backup check box; the other kinds hand it to the action unchanged.
    bool option;
    const PlLibraryAction& act;
    std::optional<PlLibraryDialogResult> result;
};

DialogTemplate dialog_template(const DialogKind& kind)
{
    using namespace dlg;
    std::vector<DialogItem> extra;
    switch (kind.extra) {
    case Extra::comments:
        extra.push_back(captioned("&Comments:", edit(comments_edit).width(50).grow()));
        break;
    case Extra::backup:
        extra.push_back(check(backup_check, "&Save Original Library As .BAK File"));
        break;
    case Extra::resources:
        extra.push_back(captioned("Additional &Resources File Name:",
            row({edit(resources_edit).width(40).grow(), button(resources_button, "&Files...")})));
        break;
    case Extra::none:
        break;
    }
    return {pl_painter_text(kind.caption),
        file_dialog::layout(kind.destination ? "Destination &Library Name:" : "&Library Name:", extra, {})};
}

// The library that File Name names, ".kvl" added when it has no suffix; none for a pattern or folder.
std::string typed_path(HWND dialog)
{
    const std::vector<std::string> named = file_dialog::named_files(dialog, false);
    if (named.empty())
        return {};
    // Only the first name counts. "sales" becomes "sales.kvl", while "sales.old" has a suffix and
    // stays as it is.
    const std::string& path = named.front();
    return path_extension(path).empty() ? path + ".kvl" : path;
}

void show_library_comment(HWND dialog)
{
    // Stays empty when the library can't be opened, so the edit is cleared instead of keeping the
    // comment of the library selected before.
    std::string comment;
    if (LibraryHandle library = LMI_OPEN_LIBRARY(typed_path(dialog), LibraryMode::read)) {
        LmiLibraryInfo info;
        LMI_GET_LIBRARY_INFO(*library, info);
        comment = info.comment;
    }
    SetDlgItemText(dialog, comments_edit, comment);
}

void on_init(HWND dialog, DialogState& state)
{
    pl_init_dialog(state.context, dialog);
    // The request has a single filter, which leaves nothing to choose here.
    show_dialog_item(dialog, file_dialog::type_label, false);
    show_dialog_item(dialog, file_dialog::type_combo, false);
    if (state.kind.extra == Extra::comments)
        SendDlgItemMessage(dialog, comments_edit, EM_LIMITTEXT, 255);
    if (state.kind.extra == Extra::backup)
        CheckDlgButton(dialog, backup_check, state.option ? BST_CHECKED : BST_UNCHECKED);
    // The create command has the same edit but starts blank, as its library has yet to be made.
    if (state.kind.command == pl_cmd_library_comments)
        show_library_comment(dialog);
}

bool on_ok(HWND dialog, DialogState& state)
{
    // False from here hands OK on to the common dialog; true keeps it away, so that the dialog
    // closes through EndDialog below and not by itself.
    const std::string path = typed_path(dialog);
    if (path.empty())
        return false; // the common dialog lists by it or goes to it
    PlLibraryDialogResult chosen{path, {}};
    if (state.kind.extra == Extra::comments)
        chosen.comment = GetDlgItemText(dialog, comments_edit);
    // The result has one text field, so the resource file name travels in comment.
    if (state.kind.extra == Extra::resources)
        chosen.comment = GetDlgItemText(dialog, resources_edit);
    const bool option =
        state.kind.extra == Extra::backup ? IsDlgButtonChecked(dialog, backup_check) == BST_CHECKED : state.option;
    // On false the result stays empty and the typed values remain for another try.
    if (state.act(dialog, chosen, option)) {
        state.result = std::move(chosen);
        EndDialog(dialog, IDOK);
    }
    return true;
}

LRESULT PL_LIBRARYDIALOGBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // For this hook, lParam of WM_INITDIALOG is the OPENFILENAME itself, and its lCustData
        // carries the DialogState. Messages that arrive earlier find no property and are left to
        // the common dialog.
        SetProp(dialog, "PLLIBRARYDIALOG", from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *from_lparam<DialogState>(GetProp(dialog, "PLLIBRARYDIALOG")));
        return false;
    }
    auto* state = from_lparam<DialogState>(GetProp(dialog, "PLLIBRARYDIALOG"));
    if (!state || message != WM_COMMAND)
        return false;
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        const HWND focus = GetFocus();
        // With the focus on the folders or places, OK means going there, so the common dialog gets
        // it and the command doesn't run.
        if (focus == GetDlgItem(dialog, file_dialog::folder_list)
            || focus == GetDlgItem(dialog, file_dialog::places_combo))
            return false;
        return on_ok(dialog, *state);
    }
    // The hook sees the selection change before the common dialog has put the new name into File
    // Name. Posting 6907 delays the reading until that is done; reading at once would show the
    // previous library's comment.
    if (id == file_dialog::file_list && HIWORD(lParam) == LBN_SELCHANGE
        && state->kind.command == pl_cmd_library_comments)
        PostMessage(dialog, WM_COMMAND, 6907);
    if (id == 6907)
        show_library_comment(dialog);
    if (id == common_help_button) {
        KV_HelpForDialog(&state->context, pl_painter_module(), state->kind.help);
        return true;
    }
    if (id == resources_button) {
        std::string typed = GetDlgItemText(dialog, resources_edit);
        // Trailing blanks would otherwise end up in the file name that the chooser starts from.
        while (!typed.empty() && typed.back() == ' ')
            typed.pop_back();
        // Cancel leaves the typed text alone.
        if (const auto chosen = PL_GETRESOURCEFILE(state->context, dialog, typed))
            SetDlgItemText(dialog, resources_edit, *chosen);
        return true;
    }
    return false;
}

// Here the property holds the SysPainterContext itself, not a DialogState, under a name of its
// own.
LRESULT PL_GETRESOURCEFILEPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLRESOURCEFILE", from_lparam<OPENFILENAME>(lParam)->lCustData);
        pl_init_dialog(*from_lparam<SysPainterContext>(GetProp(dialog, "PLRESOURCEFILE")), dialog);
        return false;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == common_help_button) {
        KV_HelpForDialog(from_lparam<SysPainterContext>(GetProp(dialog, "PLRESOURCEFILE")), pl_painter_module(),
            pl_text_help_resource_file);
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> PL_GETRESOURCEFILE(SysPainterContext& context, HWND owner, std::string_view current)
{
    // The chooser moves the current folder; the dialog that asked for the file keeps showing its own.
    const std::string folder_before = current_folder();
    // A current path is split: its file name fills the edit and its folder is where the chooser
    // starts. An empty one leaves both empty.
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"Resources (*.kvr)", "*.kvr"}},
        .lpstrFile = current.empty() ? std::string() : std::string(path_file_name(current)),
        .lpstrInitialDir = current.empty() ? std::string() : std::string(path_folder(current)),
        .lpstrTitle = pl_painter_text(pl_text_resource_caption),
        .Flags = OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_HIDEREADONLY,
        .lpstrDefExt = pl_painter_text(pl_text_resource_suffix),
        .lCustData = to_lparam(&context),
        .lpfnHook = PL_GETRESOURCEFILEPROC};
    const bool chosen = pl_get_open_file_name(request);
    set_current_folder(folder_before);
    if (!chosen || request.lpstrFile.empty())
        return std::nullopt;
    return request.lpstrFile;
}

std::optional<PlLibraryDialogResult> pl_run_library_dialog(SysPainterContext& context, HWND owner, int command,
    std::string_view start_library, bool option, const PlLibraryAction& act)
{
    const DialogKind* kind = nullptr;
    for (const DialogKind& candidate : kinds)
        if (candidate.command == command)
            kind = &candidate;
    // A command without a row in kinds shows no dialog and looks like a cancelled one to the
    // caller.
    if (!kind)
        return std::nullopt;
    // state and the template below are passed by address and must outlive the call to
    // pl_get_open_file_name.
    DialogState state{context, *kind, option, act, std::nullopt};
    const DialogTemplate dialog = dialog_template(*kind);
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"Library(*.kvl)", "*.kvl"}},
        .lpstrFile = start_library.empty() ? std::string() : std::string(path_file_name(start_library)),
        .lpstrInitialDir = start_library.empty() ? std::string() : std::string(path_folder(start_library)),
        .lpstrTitle = pl_painter_text(kind->caption),
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = "kvl",
        .lCustData = to_lparam(&state),
        .lpfnHook = PL_LIBRARYDIALOGBOXPROC,
        .lpTemplate = &dialog};
    // The return value is ignored: state.result is set only after the action succeeded, and that
    // is what the caller needs to know.
    pl_get_open_file_name(request);
    return state.result;
}

} // namespace kv
