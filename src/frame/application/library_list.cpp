// The library search path: handing it to the object manager, checking it, and the dialog that edits
// it. A path is library files, each followed by ';'; blanks around an entry do not count.
#include "objmgr/library_list.h"
#include "frame/application/application.h"
#include "frame/application/application_strings.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_list.h"
#include "frame/objects/object_strings.h"
#include "library/library.h"
#include "objmgr/group_table.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {

namespace {

// The entries of a path, without their blanks. What follows the last ';' is an entry only when it is
// not blank; an empty entry between two is kept, as it names no library.
std::vector<std::string> path_entries(std::string_view path)
{
    // "a.kvl; b.kvl ;" gives "a.kvl" and "b.kvl", while "a.kvl;;b.kvl" gives an empty entry in the
    // middle. Only spaces are trimmed, so a caller whose text has line breaks must replace them
    // first.
    std::vector<std::string> entries;
    while (true) {
        path = trim_left(path, " ");
        if (path.empty())
            return entries;
        // Without a further ';' the entry runs to the end of the text. The limit on remove_prefix
        // below is for the same case, where end + 1 would be one past the size.
        const std::size_t end = std::min(path.find(';'), path.size());
        entries.emplace_back(trim_right(path.substr(0, end), " "));
        path.remove_prefix(std::min(end + 1, path.size()));
    }
}

bool names_library_file(const std::string& entry)
{
    // OF_PARSE checks the name alone and OF_EXIST then looks for the file. Nothing here tells
    // whether the file really is a library; pa_check_library_list finds that out by opening it.
    OFSTRUCT found;
    return !entry.empty() && OpenFile(entry, found, OF_PARSE) && OpenFile(entry, found, OF_EXIST);
}

void warn(SysPainterContext& context, HWND owner, int id, std::string_view argument)
{
    pl_message_box(context, owner, {}, pl_format(pa_load_string(id), {argument}), MB_OK | MB_ICONWARNING);
}

} // namespace

bool pa_another_painter_has_an_object_open(SysPainterContext& context)
{
    ObContext& objects = pl_object_manager(context);
    // The lock on the current application's own group does not count. With two groups locked, one
    // of them the application's, 2 - 1 leaves 1 and the answer is yes; with only the application's
    // locked, 1 - 1 leaves 0 and it is no.
    int locked = OB_GET_GROUP_LOCK_COUNT(objects);
    const PaCurrentApplication* application = pl_current_application(context);
    if (application && !application->class_id.is_none() && OB_IS_GROUP_LOCKED(objects, application->class_id.group))
        --locked;
    return locked > 0;
}

void pa_set_library_list(SysPainterContext& context, std::string_view library, std::string_view name,
    std::optional<std::string_view> search_path)
{
    if (pa_another_painter_has_an_object_open(context))
        return;
    // Only an absent path is read from the profile. One that is given but empty is not looked up,
    // and becomes the application's own library below, as does an empty stored path.
    std::string text = search_path ? std::string(*search_path) : pa_read_search_path(context, library, name);
    if (text.empty())
        text = library;
    const std::string default_library = pa_get_default_library(context);
    bool default_found = false;
    std::vector<std::string> libraries;
    // A missing file is reported and left out, and the entries after it are still taken in their
    // order, unlike in pa_check_library_list, which stops at the first bad one.
    for (const std::string& entry : path_entries(text)) {
        const bool is_default = equals_ignoring_case(entry, default_library);
        if (names_library_file(entry)) {
            libraries.push_back(entry);
            default_found = default_found || is_default;
            continue;
        }
        warn(context, GetActiveWindow(), pa_string::invalid_library, entry);
        // The default library is on the path but its file is missing, so the application's library
        // takes over as default. Setting default_found keeps the check after the loop from doing
        // this a second time.
        if (is_default) {
            pa_set_default_library(context, library);
            default_found = true;
        }
    }
    OB_SET_LIBLIST(pl_object_manager(context), libraries);
    if (!default_found)
        pa_set_default_library(context, library);
}

bool pa_check_library_list(SysPainterContext& context, HWND owner, std::string& text, std::string_view library)
{
    // The edit field holds one entry per line. As blanks, the line breaks are trimmed off by
    // path_entries. This changes the caller's text even when the check fails later; on_ok passes a
    // copy, so the field keeps its lines.
    std::ranges::replace(text, '\r', ' ');
    std::ranges::replace(text, '\n', ' ');
    std::string checked;
    bool library_found = false;
    for (const std::string& entry : path_entries(text)) {
        // An empty entry, as between two ';', counts as an invalid library. The others are opened
        // only as a test and closed again at once.
        LibraryHandle opened = entry.empty() ? nullptr : LMI_OPEN_LIBRARY(entry, LibraryMode::read);
        if (!opened) {
            warn(context, owner, pa_string::invalid_library, entry);
            return false;
        }
        LMI_CLOSE_LIBRARY(opened);
        // Builds the form that is stored: "a.kvl ;", a line break and "b.kvl" become
        // "a.kvl;b.kvl;".
        checked += entry + ';';
        // Compares the texts apart from case, so the entry has to spell the library the same way,
        // folder included.
        library_found = library_found || equals_ignoring_case(entry, library);
    }
    // A text without entries ends up here too, as the loop never ran.
    if (!library_found) {
        warn(context, owner, pa_string::path_must_include, library);
        return false;
    }
    text = checked;
    return true;
}

namespace {

constexpr int path_field = 3036;
constexpr int reset_pattern = 3042;
constexpr std::string_view line_end = "\r\n";

// Lives on the stack of pa_library_list_dialog while the modal dialog runs. Without a `path` the
// dialog shows the stored one of the current application. `result` is set only by on_ok after a
// successful check, so it is still empty after Cancel.
struct LibraryListState {
    SysPainterContext& context;
    std::optional<std::string> path;
    std::string library;
    bool default_to_library = false;
    std::optional<std::string> result;
};

void insert_at_caret(HWND dialog, const std::string& text)
{
    // Takes the place of the selected text if there is any, else goes in at the caret. The 0 means
    // that the edit field cannot undo it.
    SendDlgItemMessage(dialog, path_field, EM_REPLACESEL, 0, to_lparam(text.c_str()));
}

void show_path(HWND dialog, std::string_view path)
{
    std::string lines;
    for (const std::string& entry : path_entries(path))
        lines += entry + ';' + std::string(line_end);
    SetDlgItemText(dialog, path_field, lines);
}

void on_init(HWND dialog, LibraryListState& state)
{
    SetWindowText(dialog, pl_format(pa_load_string(pa_string::search_path_title), {""}));
    std::string path = state.path.value_or("");
    // A path that was passed in is shown as it is, even when empty; only a missing one is read
    // from the profile.
    if (!state.path) {
        if (const PaCurrentApplication* application = pl_current_application(state.context))
            path = pa_read_search_path(state.context, application->library, application->name);
    }
    if (path.empty() && state.default_to_library)
        path = state.library;
    show_path(dialog, path);
    // Sets the starting state of OK. From then on the EN_CHANGE case in on_command keeps it in
    // step with the field.
    enable_dialog_item(dialog, IDOK, !path.empty());
    pl_init_dialog(state.context, dialog);
    show_dialog_item(dialog, file_dialog::type_label, false);
    show_dialog_item(dialog, file_dialog::type_combo, false);
    // The path can then only be looked at, as pa_set_library_list would ignore a new one. This has
    // to come after OK was enabled above, or OK would be available again.
    if (pa_another_painter_has_an_object_open(state.context)) {
        for (const int id : {int(IDOK), path_field, file_dialog::name_edit, file_dialog::file_list,
                 file_dialog::folder_list, file_dialog::places_combo})
            enable_dialog_item(dialog, id, false);
        SetFocus(GetDlgItem(dialog, IDCANCEL));
    } else {
        SetFocus(GetDlgItem(dialog, path_field));
    }
}

// The file named, with the folder on show when it has none of its own.
std::string pasted(HWND dialog, std::string_view file)
{
    return join_path(GetDlgItemText(dialog, file_dialog::folder_text), file) + ';' + std::string(line_end);
}

void on_ok(HWND dialog, LibraryListState& state)
{
    std::string text = GetDlgItemText(dialog, path_field);
    // After a failed check the user has seen the reason, and the dialog stays open with the text
    // as typed.
    if (!pa_check_library_list(state.context, dialog, text, state.library))
        return;
    state.result = text;
    EndDialog(dialog, 1);
}

bool on_command(HWND dialog, LibraryListState& state, int id, int code)
{
    // Enter arrives as IDOK whichever control has the focus, so the focus decides what is meant:
    // paste a file, open a folder or accept the path.
    const HWND focus = GetFocus();
    switch (id) {
    case IDOK:
        if (focus == GetDlgItem(dialog, file_dialog::file_list)) {
            // Handled as a double click on the list, by the file_list case below. The notification
            // code goes in the high word of lParam, where PA_LIBDLGPROC reads it.
            PostMessage(dialog, WM_COMMAND, file_dialog::file_list, MAKELONG(0, LBN_DBLCLK));
            return true;
        }
        if (focus == GetDlgItem(dialog, file_dialog::name_edit)) {
            const std::string name(trim(GetDlgItemText(dialog, file_dialog::name_edit)));
            // False leaves a pattern such as "*.kvl" to the common dialog, which filters the file
            // list by it. A plain name is pasted instead, and true keeps the common dialog from
            // accepting it as the chosen file and closing.
            if (has_wildcard(name))
                return false;
            if (!name.empty())
                insert_at_caret(dialog, pasted(dialog, name));
            return true;
        }
        if (focus == GetDlgItem(dialog, file_dialog::folder_list)
            || focus == GetDlgItem(dialog, file_dialog::places_combo)) {
            // Posted, not done at once, so that the common dialog first handles the folder change
            // that returning false leaves to it, and the pattern is put back afterwards.
            PostMessage(dialog, WM_COMMAND, reset_pattern, 0);
            return false;
        }
        on_ok(dialog, state);
        return true;
    case common_help_button:
        pl_help(state.context, pa_module(), pa_string::help_search_path);
        return true;
    case file_dialog::file_list:
        if (code == LBN_DBLCLK) {
            const int selected = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCURSEL));
            // LB_GETCURSEL gives -1 when nothing is selected; then nothing is pasted.
            if (selected >= 0)
                insert_at_caret(dialog, pasted(dialog, list_text(GetDlgItem(dialog, id), selected)));
            return true;
        }
        return false;
    case file_dialog::folder_list:
        if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, reset_pattern, 0);
        return false;
    case file_dialog::places_combo:
        if (code == CBN_SELENDOK)
            PostMessage(dialog, WM_COMMAND, reset_pattern, 0);
        return false;
    case path_field:
        // Any text enables OK, even blanks; whether it is a usable path is checked only in on_ok.
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, path_field).empty());
        return false;
    case reset_pattern:
        SetDlgItemText(dialog, file_dialog::name_edit, "*.kvl");
        return true;
    default:
        return false;
    }
}

DialogTemplate library_list_template()
{
    using namespace dlg;
    // ES_WANTRETURN makes Enter start a new line in this field instead of pressing OK.
    const DialogItem path =
        captioned("&Library Search Path:", text_area(path_field).with(ES_WANTRETURN).width(60).lines(6).grow());
    return {"", file_dialog::layout("&Paste Libraries:", {path}, {})};
}

} // namespace

LRESULT PA_LIBDLGPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // For a hook, lParam of WM_INITDIALOG is the OPENFILENAME, whose lCustData holds the
        // address of the state. It is kept as a window property because later messages do not
        // bring it along.
        SetProp(dialog, pl_state_property, from_lparam<OPENFILENAME>(lParam)->lCustData);
        on_init(dialog, *pl_dialog_state<LibraryListState>(dialog));
        // False keeps the system from moving the focus away from the control that on_init chose.
        return false;
    }
    // Messages that come before WM_INITDIALOG find no state yet and are left to the common dialog.
    LibraryListState* state = pl_dialog_state<LibraryListState>(dialog);
    if (!state || message != WM_COMMAND)
        return false;
    return on_command(dialog, *state, static_cast<int>(wParam), HIWORD(lParam));
}

std::optional<std::string> pa_library_list_dialog(SysPainterContext& context, HWND owner,
    std::optional<std::string_view> current_path, std::string_view library, bool default_to_library)
{
    LibraryListState state{context};
    if (current_path)
        state.path = std::string(*current_path);
    state.library = library;
    state.default_to_library = default_to_library;
    const std::string start = pa_get_default_library(context);
    const std::string folder = start.empty() ? std::string() : std::string(path_folder(start));
    const DialogTemplate dialog = library_list_template();
    OPENFILENAME request{.hwndOwner = owner,
        .lpstrFilter = {{"*.kvl", "*.kvl"}},
        .lpstrInitialDir = folder,
        .Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE,
        .lpstrDefExt = "kvl",
        .lCustData = to_lparam(&state),
        .lpfnHook = PA_LIBDLGPROC,
        .lpTemplate = &dialog};
    // The return value is not needed: on_ok closes the dialog itself, and state.result tells
    // whether a path was accepted. The state and the template are locals, which works because the
    // call returns only after the dialog has closed.
    pl_get_open_file_name(request);
    // Browsing can change the current folder. Afterwards it is set to the default library's
    // folder, which need not be the one from before the call.
    if (!folder.empty())
        set_current_folder(folder);
    return state.result;
}

} // namespace kv
