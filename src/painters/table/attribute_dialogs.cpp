// The comment dialog of a table or column.
#include "painters/table/attribute_dialogs.h"

#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum ControlId : int {
    id_comment = 6880,
    id_prompt = 6881,
    id_help = 209,
};
constexpr int help_comments = 15002;
constexpr std::size_t longest_comment = 254;
constexpr std::size_t longest_shown_name = 30;

struct CommentDialog {
    PdtSheet& sheet;
    std::string& comment;
    std::string_view table;
    std::string_view column;
};

DialogTemplate comment_template()
{
    using namespace dlg;
    return {"Comments",
        with_buttons(column({output(id_prompt).width(40), text_area(id_comment).width(48).lines(5)}),
            {ok(), cancel(), button(id_help, "&Help")})};
}

std::string shown(std::string_view name)
{
    return std::string(name.substr(0, longest_shown_name));
}

void init_dialog(HWND dialog, CommentDialog& state)
{
    const HWND edit = GetDlgItem(dialog, id_comment);
    SendMessage(edit, EM_LIMITTEXT, longest_comment);
    SetWindowText(edit, state.comment);
    if (state.column.empty()) {
        SetWindowText(dialog, "Comments for " + shown(state.table));
        SetDlgItemText(dialog, id_prompt, "Enter table comment:");
    } else {
        SetWindowText(dialog, "Comments for " + shown(state.table) + '.' + shown(state.column));
        SetDlgItemText(dialog, id_prompt, "Enter column comment:");
    }
    if (state.sheet.session().read_only) {
        EnableWindow(edit, false);
        EnableWindow(GetDlgItem(dialog, IDOK), false);
    }
    SYS_INIT_DIALOG(state.sheet.context, dialog);
    SetFocus(edit);
}

LRESULT comment_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto state = std::shared_ptr<CommentDialog>(reinterpret_cast<CommentDialog*>(lParam), [](CommentDialog*) {});
        set_window_record(dialog, state);
        init_dialog(dialog, *state);
        return 0;
    }
    case WM_COMMAND: {
        const auto state = window_record<CommentDialog>(dialog);
        if (!state)
            return 1;
        switch (LOWORD(wParam)) {
        case IDOK:
            if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
                state->comment = GetDlgItemText(dialog, id_comment).substr(0, longest_comment);
                EndDialog(dialog, 1);
            }
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        case id_help:
            SYS_HELP_COMMAND(state->sheet.context, HELP_CONTEXT, std::to_string(help_comments));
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

} // namespace

int pdt_open_comment_dialog(
    PdtSheet& sheet, HWND parent, std::string& comment, std::string_view table, std::string_view column)
{
    CommentDialog state{.sheet = sheet, .comment = comment, .table = table, .column = column};
    return KVC_DIALOGBOXPARAM(comment_template(), parent, comment_procedure, reinterpret_cast<LPARAM>(&state));
}

} // namespace kv
