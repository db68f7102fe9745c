// The list of compile and link messages, one "file:line: text" a line. Go To, or a double click,
// leads to the line: the dialog or sheet that owns the list is told to show it, in the script that the
// message names where the compiler named one. A list that no sheet owns (the messages of a run, which
// compiles whatever changed) names each message's object instead, and Go To opens that object in its
// painter and tells the new sheet the line.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "compiler/compiler.h"
#include "interp/runtime.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

enum ErrorListControl : int { error_lines = 100, go_to_line = 101 };

// Where a line of the list leads, where the list knows it.
struct ErrorTarget {
    std::string entry; // "w_main.srw"
    std::string library;
    std::optional<SysScriptLine> script;
    int line = 0; // within the script, or as shown
};

struct ErrorList {
    SysPainterContext* context = nullptr;
    HWND owner; // the sheet, a window of it, or a dialog
    HWND sheet;
    const std::vector<std::string>* lines = nullptr;
    const std::vector<ErrorTarget>* targets = nullptr; // one a line, or none
    // Go To opens the message's object, whoever owns the list.
    bool opens_objects = false;
};

// The painter command that opens an object of the entry's kind, by its source suffix.
int painter_command_of(std::string_view entry)
{
    static constexpr std::pair<std::string_view, int> kinds[] = {{".sra", sys_painter_application},
        {".srw", sys_painter_window}, {".srm", sys_painter_menu}, {".srd", sys_painter_gridform},
        {".srs", sys_painter_structure}, {".srf", sys_painter_function}, {".sru", sys_painter_user_object},
        {".srq", sys_painter_query}};
    const auto dot = entry.rfind('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string suffix = AnsiLower(entry.substr(dot));
    for (const auto& [kind, command] : kinds) {
        if (suffix == kind)
            return command;
    }
    return 0;
}

void tell_line(HWND window, const ErrorTarget& target)
{
    if (!window || target.line <= 0 || !IsWindow(window))
        return;
    const SysScriptLine* script = target.script ? &*target.script : nullptr;
    SendMessage(window, sysm_goto_line, static_cast<WPARAM>(target.line), to_lparam(script));
}

void open_target(SysPainterContext& context, const ErrorTarget& target)
{
    const int command = painter_command_of(target.entry);
    if (!command || target.library.empty())
        return;
    const PlObjectRequest request{.name = std::string(ob_object_name(target.entry)),
        .library = target.library,
        .mode = PlOpenMode::Open,
        .command = command};
    tell_line(sys_open_painter_command(context, command, &request), target);
}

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

// A dialog that shows the list shows the text that it compiled.
bool is_dialog(HWND window)
{
    return window && GetClassName(window) == dialog_class_name;
}

void go_to(HWND dialog, const ErrorList& list)
{
    const auto chosen = SendDlgItemMessage(dialog, error_lines, LB_GETCURSEL);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= list.lines->size())
        return;
    const auto index = static_cast<std::size_t>(chosen);
    const ErrorTarget target = list.targets && index < list.targets->size()
        ? (*list.targets)[index]
        : ErrorTarget{.line = line_of((*list.lines)[index])};
    EndDialog(dialog, IDOK);
    if (list.opens_objects && list.context)
        open_target(*list.context, target);
    else if (is_dialog(list.owner))
        tell_line(list.owner, target);
    else if (list.sheet)
        tell_line(list.sheet, target);
    else if (list.context)
        open_target(*list.context, target);
}

// A message wider than the list is reached by scrolling sideways.
void reach_widest_line(HWND list, const std::vector<std::string>& lines)
{
    int widest = 0;
    {
        ClientDC dc(list);
        const HFONT font{LOWORD(SendMessage(list, WM_GETFONT))};
        const Selected chosen{static_cast<HDC>(dc), font};
        for (const std::string& line : lines) {
            RECT measured{};
            DrawText(dc, line, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            widest = std::max(widest, measured.width());
        }
    }
    SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 4));
}

LRESULT error_list_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetProp(dialog, "KVERRORS", lParam);
        const auto* list = from_lparam<ErrorList>(lParam);
        for (const std::string& line : *list->lines)
            SendDlgItemMessage(dialog, error_lines, LB_ADDSTRING, 0, to_lparam(line.c_str()));
        reach_widest_line(GetDlgItem(dialog, error_lines), *list->lines);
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

void show_list(SysPainterContext& context, HWND owner, std::string_view caption, const std::vector<std::string>& lines,
    const std::vector<ErrorTarget>* targets, bool opens_objects = false)
{
    if (lines.empty())
        return;
    const DialogTemplate dialog{std::string(caption),
        dlg::with_buttons(dlg::list(error_lines).width(90).lines(10).with(WS_HSCROLL).grow(),
            {dlg::default_button(go_to_line, "&Go To"), dlg::cancel("Close")})};
    ErrorList shown{&context, owner, sys_sheet_of(owner), &lines, targets, opens_objects};
    DialogBoxIndirectParam(dialog, owner, error_list_procedure, to_lparam(&shown));
}

// Whose text the messages are about: that of the sheet or dialog that owns the list, or the library
// entries that were compiled, which the list names as a build does.
enum class CompiledText { owners, entries };

// A warning says so, as the compiler's own text does; an error is known by its number alone.
std::string severity_mark(const CmErrorEntry& error)
{
    if (error.kind != CmMessageKind::Warning && error.kind != CmMessageKind::DatabaseWarning)
        return {};
    return std::string(cm_severity_word(error.kind)) + " ";
}

// The line of the dialog's text that shows the compiled line, where the dialog shows only part of it.
int line_shown_by(HWND dialog, int line)
{
    const auto shown = static_cast<int>(SendMessage(dialog, sysm_shown_line, static_cast<WPARAM>(line)));
    return shown > 0 ? shown : line;
}

void show_compile_errors(SysPainterContext& context, HWND owner, CompiledText compiled)
{
    if (!context.compiler)
        return;
    const HWND sheet = compiled == CompiledText::owners ? sys_sheet_of(owner) : HWND{};
    const bool in_dialog = compiled == CompiledText::owners && is_dialog(owner);
    const std::string title = sheet ? GetWindowText(sheet) : std::string();
    std::vector<std::string> lines;
    std::vector<ErrorTarget> targets;
    for (const CmErrorEntry& error : CM_GET_ERROR_LIST(*context.compiler)) {
        const std::string detail = error.detail.empty() ? error.text : error.detail;
        const std::string in_script = error.script.empty() ? std::string() : " (" + error.script + ")";
        // A sheet's own messages go under the entry it saves, counted in its object's source (its title may
        // still say "(Untitled)"); a dialog's go under the sheet, counted in the text it shows; the others go
        // under their object, as a build gives them.
        int shown = error.source_line > 0 ? error.source_line : error.line;
        std::string where = in_dialog || error.entry.empty() ? title : error.entry;
        if (in_dialog)
            shown = line_shown_by(owner, error.line);
        else if (title.empty() && !error.entry.empty() && !error.script.empty())
            shown = error.line;
        if (where.empty())
            where = error.entry.empty() ? "script" : error.entry;
        lines.push_back(sys_format_text(
            "%s:%d: %sC%04d: %s%s", {where, shown, severity_mark(error), error.number, detail, in_script}));
        // Go To leads into the script that the message names, at its own line; a dialog shows only the
        // text that it compiled.
        std::optional<SysScriptLine> script = SysScriptLine::described(error.script);
        if (in_dialog)
            script.reset();
        targets.push_back({error.entry, error.library, script, script ? error.line : shown});
    }
    show_list(context, owner, "Compile Errors", lines, &targets, compiled == CompiledText::entries);
}

} // namespace

void sys_show_error_list(
    SysPainterContext& context, HWND owner, std::string_view caption, const std::vector<std::string>& lines)
{
    show_list(context, owner, caption, lines, nullptr);
}

void SYS_SHOW_COMPILE_ERRORS(SysPainterContext& context, HWND owner)
{
    show_compile_errors(context, owner, CompiledText::owners);
}

void sys_show_entry_compile_errors(SysPainterContext& context, HWND owner)
{
    show_compile_errors(context, owner, CompiledText::entries);
}

void SYS_SHOW_LINK_ERRORS(SysPainterContext& context, HWND owner)
{
    const ObContext* objects = context.run ? &context.run->ob_context : context.ob_context.get();
    if (!objects)
        return;
    sys_show_link_errors(context, owner, OB_GET_LINK_ERROR_LIST(*objects));
}

void sys_show_link_errors(SysPainterContext& context, HWND owner, const std::vector<std::string>& errors)
{
    sys_show_error_list(context, owner, "Link Errors", errors);
}

} // namespace kv
