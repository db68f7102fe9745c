/*
 * Runs two modal dialogs, one that stores the current user's id in the profile and one that shows
 * which entries are checked out. Each keeps a small state on the opening function's stack and
 * finds it again through a window property. The status dialog asks pl_check_out_status for
 * finished lines of text and puts them in a list box; printing reads them back from there, so the
 * paper shows what the screen does. An empty user means everyone throughout.
 */
#include "painters/library/dialogs/check_out_dialogs.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "frame/context.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "library/check_out.h"
#include "objmgr/library_list.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "print/print.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// Both dialogs use `user_edit`: in the first it is typed into, in the second it only shows the id.
enum : int { user_edit = 6860, status_list = 6862, print_button = 6888, status_caption = 6911, all_users = 6912 };

// Removes blanks at both ends but keeps those inside: in "  ann b " the first other character is
// at 2 and the last at 6, so 5 characters are kept, "ann b". The early return matters, because
// substr throws when it is given npos as its start.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

struct UserState {
    SysPainterContext& context;
};

LRESULT PL_CHECKUSERIDBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLUSERID", lParam);
        pl_init_dialog(from_lparam<UserState>(lParam)->context, dialog);
        // The id can be at most 64 characters long. OK starts disabled because the field is empty.
        SendDlgItemMessage(dialog, user_edit, EM_LIMITTEXT, 64);
        enable_dialog_item(dialog, IDOK, false);
        return true;
    }
    auto* state = from_lparam<UserState>(GetProp(dialog, "PLUSERID"));
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case user_edit:
        // OK follows each change of the text, and an id of nothing but blanks counts as empty.
        if (HIWORD(lParam) == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !trimmed(GetDlgItemText(dialog, user_edit)).empty());
        return false;
    case IDOK: {
        const std::string user = trimmed(GetDlgItemText(dialog, user_edit));
        // The dialog stays open without a usable id, so an empty one never replaces the id in the
        // profile.
        if (user.empty())
            return true;
        // Written before the dialog ends, without the blanks around it.
        SYS_PROFILE_SET_STRING(&state->context, "Library", "UserID", user);
        EndDialog(dialog, IDOK);
        return true;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    case pl_control::help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_set_user);
        return true;
    default:
        return false;
    }
}

struct StatusState {
    SysPainterContext& context;
};

// Replaces the whole list. Either the user's id or, with the box checked, an empty string goes to
// pl_check_out_status, which takes that as everyone.
void fill_status(HWND dialog, StatusState& state)
{
    const bool everyone = IsDlgButtonChecked(dialog, all_users) == BST_CHECKED;
    const HWND list = GetDlgItem(dialog, status_list);
    SendMessage(list, LB_RESETCONTENT);
    for (const std::string& line :
        pl_check_out_status(state.context, everyone ? "" : GetDlgItemText(dialog, user_edit)))
        SendMessage(list, LB_ADDSTRING, 0, to_lparam(line.c_str()));
}

// The list under its caption, one line each.
void print_status(HWND dialog, StatusState& state)
{
    SYS_SET_STATUS_TEXT(&state.context, pl_painter_module(), pl_text_printing);
    // No job means nothing is printed, but the status text is still put back below.
    if (const PrpJobHandle job = PRP_STARTPRINT(dialog, {})) {
        // The caption on screen contains an "&" for its access key, which has no place on paper.
        PRP_PRINTSTRING(job, without_prefix(GetDlgItemText(dialog, status_caption)) + "\r\n\r\n");
        const HWND list = GetDlgItem(dialog, status_list);
        for (int line = 0; line < SendMessage(list, LB_GETCOUNT); ++line)
            PRP_PRINTSTRING(job, list_text(list, line) + "\r\n");
        PRP_ENDPRINT(job);
    }
    SYS_SET_STATUS_TEXT(&state.context, {}, 150);
}

LRESULT PL_CHECKLISTBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLCHECKLIST", lParam);
        auto& state = *from_lparam<StatusState>(lParam);
        pl_init_dialog(state.context, dialog);
        // Must come before fill_status, which reads the id from this field.
        SetDlgItemText(dialog, user_edit, pl_get_user_id(state.context));
        fill_status(dialog, state);
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // False tells the dialog manager that the focus is already set; with true it would move
        // the focus to the first control.
        return false;
    }
    auto* state = from_lparam<StatusState>(GetProp(dialog, "PLCHECKLIST"));
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case all_users:
        fill_status(dialog, *state);
        return true;
    case print_button:
        print_status(dialog, *state);
        return true;
    case pl_control::help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_check_out_status);
        return true;
    // The dialog only shows things, so Enter and Escape both just close it.
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

// True only if the user left with OK, which takes an id that is not blank.
bool pl_set_user_id_dialog(SysPainterContext& context, HWND owner)
{
    using namespace dlg;
    const DialogTemplate dialog{"Set Current User ID",
        with_buttons(captioned("&User ID:", edit(user_edit).width(40)),
            {ok(), cancel(), button(pl_control::help_button, "&Help")})};
    UserState state{context};
    return pl_dialog_box_param(dialog, owner, PL_CHECKUSERIDBOXPROC, to_lparam(&state)) == IDOK;
}

std::vector<std::string> pl_check_out_status(SysPainterContext& context, std::string_view user)
{
    std::vector<std::string> lines;
    if (!context.ob_context)
        return lines;
    // Compared trimmed and in lower case, so " Ann " finds the marks of "ANN". Empty lets every
    // user through.
    const std::string wanted = AnsiLower(trimmed(user));
    for (const std::string& library : OB_GET_LIBLIST(*context.ob_context)) {
        std::vector<LmiCheckOut> marks;
        // A library whose marks cannot be read is left out without a message.
        if (LMI_LIST_CHECKOUTS(library, marks) != LmiResult::ok)
            continue;
        for (const LmiCheckOut& mark : marks) {
            // Only the master's mark is listed, as it already names the library with the working
            // copy. Listing both ends would show an entry twice when both libraries are on the
            // search path.
            if (mark.role != CheckOutRole::master || (!wanted.empty() && AnsiLower(mark.user) != wanted))
                continue;
            // Each check-out takes four lines, the last one blank to set it apart from the next.
            // The entry loses only what follows its last dot, so "a.b.c" in library L shows as
            // "L(a.b)".
            lines.push_back(fmt::format("Entry Name: {}({})", library, mark.entry.substr(0, mark.entry.rfind('.'))));
            lines.push_back(fmt::format("Checked Out To: {}", mark.other_library));
            lines.push_back(fmt::format("By User ID: {}", mark.user));
            lines.push_back("");
        }
    }
    return lines;
}

void pl_check_out_status_dialog(SysPainterContext& context, HWND owner)
{
    using namespace dlg;
    const DialogTemplate dialog{"View Entries Check Out Status",
        with_buttons(column({row({label("Current User ID:"), output(user_edit).width(30)}),
                         captioned(label("&Entries Checked Out:").named(status_caption),
                             list(status_list).width(60).lines(14).grow()),
                         check(all_users, "&Show All Users")}),
            {default_button(IDCANCEL, "Close"), button(print_button, "&Print"),
                button(pl_control::help_button, "&Help")})};
    // Can live on the stack because the dialog is modal and ends before this function returns.
    StatusState state{context};
    pl_dialog_box_param(dialog, owner, PL_CHECKLISTBOXPROC, to_lparam(&state));
}

} // namespace kv
