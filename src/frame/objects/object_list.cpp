// The object list of the object dialogs and the library file list of the common-dialog variants.
//
// Listing opens the library for reading and closes it at once, so a dialog never holds a library
// open between two messages. A library that cannot be opened lists nothing.
#include "frame/objects/object_list.h"

#include "frame/objects/environment.h"
#include "frame/objects/object_kinds.h"
#include "frame/objects/object_strings.h"
#include "library/library.h"
#include "objmgr/library_list.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace kv {

namespace {

// A report's parts are stored under its name, "@" and a number.
bool lists_report_parts(PlObjectType type)
{
    // Grid forms are listed by the same suffix as reports, "srd", but their lists do show the
    // parts. The kind decides, not the suffix.
    return type != PlObjectType::report && type != PlObjectType::report_for_form
        && type != PlObjectType::report_to_preview;
}

std::string selected_text(HWND list)
{
    const int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL));
    // LB_GETCURSEL answers a negative number when nothing is selected. Callers take the empty
    // string as that case.
    return selected < 0 ? std::string() : list_text(list, selected);
}

void set_if_different(HWND dialog, int id, std::string_view text)
{
    // Setting the text of an edit field sends a change notice and loses the caret's place, so
    // equal text is left alone. A typed "W_MAIN" also stays as typed when "w_main" is selected.
    if (!equals_ignoring_case(GetDlgItemText(dialog, id), text))
        SetDlgItemText(dialog, id, text);
}

} // namespace

void PL_BROWSEOBJECTLIST(HWND list, const LmiEntryInfo& entry, PlObjectType type)
{
    // The cut is at the last period: "w_main.win" gives "w_main". An entry without a period is
    // kept whole.
    const std::string_view name = std::string_view(entry.name).substr(0, entry.name.rfind('.'));
    // With "d_sales@2" a report's list leaves the entry out, while a grid form's list shows it.
    if (lists_report_parts(type) || name.find('@') == std::string_view::npos)
        list_add(list, name);
}

bool pl_fill_object_list(HWND dialog, std::string_view library, std::optional<std::string_view> select,
    std::string_view suffix, bool select_first, PlObjectType type)
{
    const WaitCursor waiting;
    const HWND list = GetDlgItem(dialog, pl_control::object_list);
    // Drawing stays off until the list is filled and its selection set, which saves a repaint for
    // each line. Every path from here must reach the WM_SETREDRAW that turns it on again, or the
    // list stays frozen.
    SendMessage(list, WM_SETREDRAW, false);
    SendMessage(list, LB_RESETCONTENT);
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read)) {
        std::vector<LmiEntryInfo> entries;
        // For "win" the pattern is ".*\.win$": any name, then a real period, then the suffix at
        // the very end.
        LMI_LIST_ENTRIES(*opened, ".*\\." + std::string(suffix) + "$", entries);
        for (const LmiEntryInfo& entry : entries)
            PL_BROWSEOBJECTLIST(list, entry, type);
        LMI_CLOSE_LIBRARY(opened);
    }

    int chosen = LB_ERR;
    // The search starts before the first line and compares whole lines, ignoring case. The message
    // gets only a pointer, so `select` must view text that ends in a zero.
    if (select)
        chosen = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(select->data())));
    const bool found = chosen != LB_ERR;
    // Taking the first line instead does not count as finding the name: the function still returns
    // false, so the caller can tell the two apart.
    if (!found && select_first && SendMessage(list, LB_GETCOUNT) > 0)
        chosen = 0;
    // When nothing was chosen this passes -1, which clears the selection.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(chosen));
    SendMessage(list, WM_SETREDRAW, true);
    InvalidateRect(list, nullptr, true);
    // If the name was not found and the first line is not wanted, the name field is left alone, so
    // what the user typed survives. With select_first and an empty list the field is emptied.
    if (found || select_first)
        SetDlgItemText(dialog, pl_control::name_edit, chosen == LB_ERR ? std::string() : list_text(list, chosen));
    return found;
}

void pl_show_comments(HWND dialog, std::string_view library, std::string_view name, std::string_view suffix)
{
    const WaitCursor waiting;
    std::string comment;
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read)) {
        // Comments are read from the source entry even when the list shows compiled ones. After a
        // failure, or when the library does not open, the text is empty, so the comments of the
        // object shown before do not stay in the box.
        if (LMI_GET_ENTRY_COMMENTS(*opened, pl_source_entry(name, suffix), comment) != LmiResult::ok)
            comment.clear();
        LMI_CLOSE_LIBRARY(opened);
    }
    set_if_different(dialog, pl_control::comments, comment);
}

void pl_object_list_notify(HWND dialog, int code, std::string_view suffix, const PlLibrarySource& library)
{
    if (code == LBN_DBLCLK) {
        // The command is posted, not sent, so the list box finishes with the double click before
        // OK can end the dialog.
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
        return;
    }
    if (code != LBN_SELCHANGE)
        return;
    const std::string name = selected_text(GetDlgItem(dialog, pl_control::object_list));
    set_if_different(dialog, pl_control::name_edit, name);
    // An empty suffix means that the dialog shows no comments. The library is asked for only here,
    // since it is needed only when they are read.
    if (!suffix.empty() && !name.empty())
        pl_show_comments(dialog, library(), name, suffix);
}

std::string pl_common_dialog_library(HWND dialog)
{
    const std::string file_name(trim(GetDlgItemText(dialog, file_dialog::name_edit)));
    if (file_name.empty())
        return {};
    return join_path(GetDlgItemText(dialog, file_dialog::folder_text), file_name);
}

void pl_refresh_library_directory(
    HWND dialog, bool refresh, std::string_view suffix, PlObjectType type, bool clear_comments)
{
    const HWND files = GetDlgItem(dialog, file_dialog::file_list);
    // With `refresh` the folder has changed and its first file is selected. Without it the user
    // has just picked a file, and that selection is used.
    if (refresh) {
        if (SendMessage(files, LB_GETCOUNT) == 0) {
            // A folder without libraries puts the pattern back in the name field.
            // pl_ok_is_common_dialogs sees its "*" and does not take it for a library.
            SetDlgItemText(dialog, file_dialog::name_edit, "*.kvl");
            SendDlgItemMessage(dialog, pl_control::object_list, LB_RESETCONTENT);
            if (clear_comments)
                SetDlgItemText(dialog, pl_control::comments, "");
            return;
        }
        SendMessage(files, LB_SETCURSEL, 0);
    }
    const std::string file = selected_text(files);
    if (file.empty())
        return;
    // The name field must be set first, because pl_common_dialog_library below builds the
    // library's path from it.
    SetDlgItemText(dialog, file_dialog::name_edit, file);
    pl_fill_object_list(dialog, pl_common_dialog_library(dialog), std::nullopt, suffix, true, type);
    // pl_fill_object_list selected the first object if there is one, and its comments are shown.
    // If there is none, the old comments go only when the caller asked for that.
    if (SendDlgItemMessage(dialog, pl_control::object_list, LB_GETCURSEL) >= 0) {
        const std::string name = selected_text(GetDlgItem(dialog, pl_control::object_list));
        pl_show_comments(dialog, pl_common_dialog_library(dialog), name, suffix);
    } else if (clear_comments) {
        SetDlgItemText(dialog, pl_control::comments, "");
    }
}

PlLibraryStart pl_split_library(std::string_view library)
{
    std::string path(library);
    std::ranges::replace(path, '\\', '/');
    const std::size_t slash = path.rfind('/');
    // "C:\work\a.kvl" gives "C:/work" and "a.kvl", and "/a.kvl" gives "/" and "a.kvl". A name
    // without any slash gives the empty start.
    if (slash == std::string::npos)
        return {};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string pl_dialog_title(HWND dialog)
{
    return GetWindowText(dialog);
}

void pl_notify_frame(SysPainterContext& context, SysObjectNotice notice, PlObjectType type, std::string_view name,
    std::string_view library)
{
    const int command = pl_object_kind(type).painter_command;
    // Kinds that are only picked for use in another object have no painter command, and the frame
    // is told nothing about them.
    if (command == 0)
        return;
    pl_tell_frame(context, notice, {std::string(name), std::string(library), PlOpenMode::Open, command});
}

void PlNesting::on_activate(HWND dialog, WPARAM state) const
{
    const HWND owner = GetParent(dialog);
    // The owner is hidden only once this dialog is active, so one of the two is always on the
    // screen. Later activations find it hidden already and do nothing.
    if (nested && LOWORD(state) != WA_INACTIVE && owner && IsWindowVisible(owner))
        ShowWindow(owner, SW_HIDE);
}

void PlNesting::on_cancel(HWND dialog) const
{
    // This undoes on_activate. Without it, cancelling a nested dialog would leave its owner
    // running but out of sight.
    if (const HWND owner = GetParent(dialog); nested && owner)
        ShowWindow(owner, SW_SHOW);
}

void pl_focus_selected(HWND dialog, int id)
{
    SetFocus(GetDlgItem(dialog, id));
    SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELONG(0, -1));
}

void pl_browse_unavailable(SysPainterContext& context, HWND dialog)
{
    pl_message_box(context, dialog, pl_dialog_title(dialog), pl_load_string(pl_string::browse_unavailable),
        MB_OK | MB_ICONINFORMATION);
}

namespace {
// Both are shared by all dialogs of the program. They are null until a browser is registered, and
// a later registration replaces the earlier one.
PlBrowseOnOpen registered_browse = nullptr;
PlBrowseOnOpen registered_ancestor_browse = nullptr;
} // namespace

void pl_register_browse_ancestor(PlBrowseOnOpen browse)
{
    registered_ancestor_browse = browse;
}

bool pl_browse_ancestor_into_fields(SysPainterContext& context, PlObjectType type, HWND dialog)
{
    // Until a browser is registered the button only shows a message, and the fields keep their
    // text.
    if (!registered_ancestor_browse) {
        pl_browse_unavailable(context, dialog);
        return false;
    }
    const PlObjectSelection chosen = registered_ancestor_browse(context, type, dialog);
    if (chosen.status != PlSelectionStatus::chosen)
        return false;
    SetDlgItemText(dialog, pl_control::name_edit, chosen.name);
    SetDlgItemText(dialog, pl_control::library_edit, chosen.library);
    return true;
}

void pl_register_browse_on_open(PlBrowseOnOpen browse)
{
    registered_browse = browse;
}

std::optional<PlObjectSelection> pl_browse_objects(SysPainterContext& context, PlObjectType type, HWND dialog)
{
    if (!registered_browse) {
        pl_browse_unavailable(context, dialog);
        // An empty result stands for both a missing browser and a dialog left without a choice.
        // The user has been told of the first already, so callers need not show anything.
        return std::nullopt;
    }
    PlObjectSelection chosen = registered_browse(context, type, dialog);
    if (chosen.status != PlSelectionStatus::chosen)
        return std::nullopt;
    return chosen;
}

std::string pl_fill_library_list(SysPainterContext& context, HWND dialog, std::string_view preferred)
{
    const HWND list = GetDlgItem(dialog, pl_control::library_list);
    SendMessage(list, LB_RESETCONTENT);
    for (const std::string& library : OB_GET_LIBLIST(pl_object_manager(context)))
        list_add(list, library);
    // The copy gives the text its closing zero, which a string_view need not have and the message
    // depends on.
    int chosen =
        static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), to_lparam(std::string(preferred).c_str())));
    // Without a preferred library, or with one outside the search path, the first line is taken.
    // If the list is empty nothing gets selected, and both the field and the result are empty.
    if (preferred.empty() || chosen == LB_ERR)
        chosen = 0;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(chosen));
    const std::string library = selected_text(list);
    SetDlgItemText(dialog, pl_control::library_edit, library);
    return library;
}

bool pl_browse_into_fields(SysPainterContext& context, PlObjectType type, HWND dialog)
{
    const std::optional<PlObjectSelection> chosen = pl_browse_objects(context, type, dialog);
    if (!chosen)
        return false;
    SetDlgItemText(dialog, pl_control::name_edit, chosen->name);
    SetDlgItemText(dialog, pl_control::library_edit, chosen->library);
    return true;
}

void pl_show_selected_comments(HWND dialog, std::string_view library, std::string_view suffix)
{
    const std::string name = selected_text(GetDlgItem(dialog, pl_control::object_list));
    // With nothing selected the box is emptied without opening the library.
    if (name.empty())
        SetDlgItemText(dialog, pl_control::comments, "");
    else
        pl_show_comments(dialog, library, name, suffix);
}

void pl_on_library_chosen(HWND dialog, std::string_view suffix, PlObjectType type, bool select_first)
{
    const std::string library = selected_text(GetDlgItem(dialog, pl_control::library_list));
    // pl_library_list_notify reads the library back from this field after the call, so it has to
    // be set here.
    SetDlgItemText(dialog, pl_control::library_edit, library);
    pl_fill_object_list(dialog, library, std::nullopt, suffix, select_first, type);
}

void pl_library_list_notify(HWND dialog, int code, std::string_view suffix, PlObjectType type)
{
    if (code != LBN_SELCHANGE)
        return;
    pl_on_library_chosen(dialog, suffix, type, true);
    pl_show_selected_comments(dialog, GetDlgItemText(dialog, pl_control::library_edit), suffix);
}

bool pl_ok_is_common_dialogs(HWND dialog)
{
    const bool folder_list = GetFocus() == GetDlgItem(dialog, file_dialog::folder_list);
    const std::string typed = GetDlgItemText(dialog, file_dialog::name_edit);
    // A plain name such as "sales.kvl" is a library to open, and OK belongs to the object dialog.
    // A pattern, or the focus in the folder list, means that the user is still moving through
    // folders.
    if (!folder_list && typed.find('*') == std::string::npos)
        return false;
    if (folder_list || typed.find_first_of("/\\") != std::string::npos)
        PostMessage(dialog, WM_COMMAND, pl_control::refresh_directory, 0);
    return true;
}

std::optional<bool> pl_library_files_command(
    HWND dialog, int id, int code, std::string_view suffix, PlObjectType type, bool clear_comments)
{
    switch (id) {
    case file_dialog::file_list:
        if (code == LBN_SELCHANGE)
            pl_refresh_library_directory(dialog, false, suffix, type, clear_comments);
        // A double click is claimed too but fills nothing, since the selection change of its first
        // click has done so.
        return code == LBN_SELCHANGE || code == LBN_DBLCLK;
    case file_dialog::folder_list:
        if (code == LBN_DBLCLK)
            PostMessage(dialog, WM_COMMAND, pl_control::refresh_directory, 0);
        // The answer is false even after a refresh was posted. That refresh comes back later as a
        // command of its own and is handled below.
        return false;
    case file_dialog::places_combo:
        if (code == CBN_SELENDOK)
            PostMessage(dialog, WM_COMMAND, pl_control::refresh_directory, 0);
        return false;
    case pl_control::refresh_directory:
        pl_refresh_library_directory(dialog, true, suffix, type, clear_comments);
        return true;
    default:
        // No value means that the id is none of these controls, which differs from false.
        return std::nullopt;
    }
}

namespace {

constexpr std::string_view previous_procedure_property = "PLEDITSUBCLASS";

} // namespace

LRESULT PL_UTILEDITSUBCLASS(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // This is read before the switch because WM_NCDESTROY removes the property and must still be
    // passed on to the previous procedure.
    const auto previous = reinterpret_cast<WNDPROC>(GetProp(edit, previous_procedure_property));
    switch (message) {
    case WM_SETCURSOR:
        // The arrow replaces the text cursor, so the field does not look editable. Returning true
        // keeps the previous procedure from setting its own.
        SetCursor(LoadCursor({}, IDC_ARROW));
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
        // The edit control never sees these messages, so a click neither moves the focus to the
        // field nor places a caret in it.
        return 0;
    case WM_NCDESTROY:
        RemoveProp(edit, previous_procedure_property);
        break;
    }
    // There is no previous procedure while the property is not yet set, as for a message that
    // arrives between the subclassing and SetProp.
    return previous ? CallWindowProc(previous, edit, message, wParam, lParam) : 0;
}

void pl_make_comments_read_only(HWND dialog)
{
    const HWND comments = GetDlgItem(dialog, pl_control::comments);
    // Only the tab stop is taken out of the style, so that the Tab key passes over the field.
    SetWindowLong(comments, GWL_STYLE, GetWindowLong(comments, GWL_STYLE) & ~WS_TABSTOP);
    // A read-only field still accepts text set by the program, so the comments can be shown as
    // before.
    SendMessage(comments, EM_SETREADONLY, true);
    // Do this once for each control. A second call would store PL_UTILEDITSUBCLASS as its own
    // previous procedure, and the first message passed on would call it without end.
    SetProp(comments, previous_procedure_property,
        reinterpret_cast<LPARAM>(subclass_window(comments, PL_UTILEDITSUBCLASS)));
}

} // namespace kv
