// The list of compile and link messages, one "file:line: text" a line. Go To, or a double click,
// leads to the line: the sheet that owns the list is told to show it.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"

#include "compiler/compiler.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window.h"

namespace kv {
namespace {

enum ErrorListControl : int { error_lines = 100, go_to_line = 101 };

struct ErrorList {
    HWND sheet;
    const std::vector<std::string>* lines = nullptr;
};

// The line number of "file:line: text", or 0.
int line_of(std::string_view text)
{
    const auto first = text.find(':');
    if (first == std::string_view::npos)
        return 0;
    int line = 0;
    for (std::size_t at = first + 1; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        line = line * 10 + (text[at] - '0');
    return line;
}

void go_to(HWND dialog, const ErrorList& list)
{
    const auto chosen = SendDlgItemMessage(dialog, error_lines, LB_GETCURSEL);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= list.lines->size())
        return;
    const int line = line_of((*list.lines)[chosen]);
    EndDialog(dialog, IDOK);
    if (line > 0 && IsWindow(list.sheet))
        SendMessage(list.sheet, sysm_goto_line, static_cast<WPARAM>(line));
}

LRESULT error_list_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetProp(dialog, "KVERRORS", lParam);
        const auto* list = from_lparam<ErrorList>(lParam);
        for (const std::string& line : *list->lines)
            SendDlgItemMessage(dialog, error_lines, LB_ADDSTRING, 0, to_lparam(line.c_str()));
        SendDlgItemMessage(dialog, error_lines, LB_SETCURSEL, 0);
        SYS_INIT_DIALOG(nullptr, dialog);
        return 1;
    }
    case WM_COMMAND: {
        const auto* list = from_lparam<ErrorList>(GetProp(dialog, "KVERRORS"));
        if (wParam == go_to_line || (wParam == error_lines && HIWORD(lParam) == LBN_DBLCLK))
            go_to(dialog, *list);
        else if (wParam == IDOK || wParam == IDCANCEL)
            EndDialog(dialog, static_cast<int>(wParam));
        return 1;
    }
    case WM_DESTROY:
        RemoveProp(dialog, "KVERRORS");
        return 0;
    default:
        return 0;
    }
}

// The name that a compile's messages go under: the sheet's title, or "script".
std::string file_of(HWND owner)
{
    const HWND sheet = sys_sheet_of(owner);
    const std::string title = sheet ? GetWindowText(sheet) : std::string();
    return title.empty() ? std::string("script") : title;
}

} // namespace

void sys_show_error_list(
    SysPainterContext&, HWND owner, std::string_view caption, const std::vector<std::string>& lines)
{
    if (lines.empty())
        return;
    const DialogTemplate dialog{std::string(caption),
        dlg::with_buttons(dlg::list(error_lines).width(70).lines(10).with(WS_HSCROLL).grow(),
            {dlg::default_button(go_to_line, "&Go To"), dlg::cancel("Close")})};
    ErrorList shown{sys_sheet_of(owner), &lines};
    DialogBoxIndirectParam(dialog, owner, error_list_procedure, to_lparam(&shown));
}

void SYS_SHOW_COMPILE_ERRORS(SysPainterContext& context, HWND owner)
{
    if (!context.compiler)
        return;
    const std::string file = file_of(owner);
    std::vector<std::string> lines;
    for (const CmErrorEntry& error : CM_GET_ERROR_LIST(*context.compiler)) {
        const int line = error.source_line > 0 ? error.source_line : error.line;
        lines.push_back(file + ":" + std::to_string(line) + ": " + (error.detail.empty() ? error.text : error.detail));
    }
    sys_show_error_list(context, owner, "Compile Errors", lines);
}

void SYS_SHOW_LINK_ERRORS(SysPainterContext& context, HWND owner)
{
    const ObContext* objects = context.run ? &context.run->ob_context : context.ob_context.get();
    if (!objects)
        return;
    std::vector<std::string> lines;
    for (const std::string& error : OB_GET_LINK_ERROR_LIST(*objects))
        lines.push_back(error);
    sys_show_error_list(context, owner, "Link Errors", lines);
}

} // namespace kv
