// The error window. It lives from a failed compile until a compile succeeds or the sheet moves to
// another event or object; its list is emptied and filled again at each failed compile.
#include "painters/script/editor/error_list.h"

#include "compiler/compiler.h"
#include "painters/script/editor/script_editor.h"
#include "painters/script/strings.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Shows compile messages in a captioned child window of the sheet and takes the caret to the line
// of the chosen one. The entries stay in sheet.errors, while the list box holds just those that
// the sheet's warning settings let through; filling and looking up must therefore use the same
// filter. ps_judge_failed_compile runs the whole path: it fetches the entries, decides whether
// they matter, opens the window, fills it and goes to the first message. The window must exist
// before it is filled, as filling does nothing without it.
constexpr std::string_view error_window_class = "kverr030";
constexpr int error_list_id = 1;

// The settings can hide the two warning kinds; an entry of another kind is shown regardless.
bool is_shown(const CmErrorEntry& entry, unsigned warnings)
{
    switch (entry.kind) {
    case CmMessageKind::Warning:
        return warnings & ps_compiler_warnings;
    case CmMessageKind::DatabaseWarning:
        return warnings & ps_database_warnings;
    default:
        return true;
    }
}

bool is_warning(const CmErrorEntry& entry)
{
    return entry.kind == CmMessageKind::Warning || entry.kind == CmMessageKind::DatabaseWarning;
}

// Turns a list index into its entry by counting shown entries alone. With a hidden warning
// followed by errors A and B, n = 1 gives B: the warning leaves n untouched, A lowers it to 0, and
// B matches. The pointer holds until sheet.errors is changed.
const CmErrorEntry* shown_entry(const PsSheet& sheet, int n)
{
    for (const CmErrorEntry& entry : sheet.errors)
        if (is_shown(entry, sheet.warnings) && n-- == 0)
            return &entry;
    return nullptr;
}

HWND list_of(const PsSheet& sheet)
{
    return sheet.error_window ? GetDlgItem(sheet.error_window, error_list_id) : HWND{};
}

// A message chosen with the keys moves the caret while the keys stay in the list; Enter goes to it and
// back into the editor.
LRESULT on_list_key(HWND window, int key)
{
    // The answers that a list box expects to WM_VKEYTOITEM: -1 lets it handle the key itself, -2
    // says that nothing more is to be done.
    constexpr LRESULT list_moves = -1;
    constexpr LRESULT done = -2;
    PsSheet* sheet = ps_sheet(window);
    if (!sheet)
        return list_moves;
    // Cleared before the list moves its selection, so that the LBN_SELCHANGE that follows leaves
    // the focus in the list.
    sheet->errors_clicked = false;
    switch (key) {
    case VK_RETURN:
        ps_goto_error(*sheet, true);
        return done;
    default:
        return list_moves;
    }
}

LRESULT error_window_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The size is a placeholder until WM_SIZE fits the list to the window. Without
        // LBS_WANTKEYBOARDINPUT no WM_VKEYTOITEM would arrive, and without LBS_NOTIFY no selection
        // changes.
        CreateWindow("listbox", "",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
            0, 0, 10, 10, window, child_id(error_list_id));
        return 0;
    case WM_SIZE:
        MoveWindow(GetDlgItem(window, error_list_id), 0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    // A press in the list is reported here before the list announces its new selection, so
    // WM_COMMAND can tell a click from a key. A click sends the focus to the editor.
    case WM_PARENTNOTIFY:
        if (wParam == WM_LBUTTONDOWN)
            if (PsSheet* sheet = ps_sheet(window))
                sheet->errors_clicked = true;
        break;
    case WM_VKEYTOITEM:
        return on_list_key(window, static_cast<int>(wParam));
    case WM_COMMAND:
        if (wParam == error_list_id && (HIWORD(lParam) == LBN_SELCHANGE || HIWORD(lParam) == LBN_DBLCLK))
            if (PsSheet* sheet = ps_sheet(window))
                ps_goto_error(*sheet, sheet->errors_clicked || HIWORD(lParam) == LBN_DBLCLK);
        return 0;
    case WM_SYSCOMMAND:
        // Swallowing the move command keeps the window from being dragged by its caption. The mask
        // drops the low bits, which Windows uses for itself.
        if ((wParam & SC_MASK) == SC_MOVE)
            return 0;
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void register_error_window()
{
    if (GetClassInfo(ps_module(), error_window_class))
        return;
    WNDCLASS errors;
    errors.lpfnWndProc = error_window_procedure;
    errors.hInstance = ps_module();
    errors.hCursor = LoadCursor({}, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for no brush.
    errors.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    errors.lpszClassName = std::string(error_window_class);
    RegisterClass(errors);
}

} // namespace

void ps_show_errors(PsSheet& sheet)
{
    if (!sheet.error_window) {
        register_error_window();
        sheet.error_window = CreateWindow(error_window_class, "Errors", WS_CHILD | WS_CAPTION | WS_VISIBLE, 0, 0, 100,
            100, sheet.sheet, child_id(0), ps_module());
    }
    // Has the caption drawn as active, which a child window does not get by itself.
    SendMessage(sheet.error_window, WM_NCACTIVATE, 1);
    ps_layout(sheet);
}

void ps_hide_errors(PsSheet& sheet)
{
    if (!sheet.error_window)
        return;
    DestroyWindow(sheet.error_window);
    // Cleared before the layout runs, so that the sheet no longer refers to a destroyed window.
    sheet.error_window = {};
    ps_layout(sheet);
}

void ps_fill_errors(PsSheet& sheet)
{
    const HWND list = list_of(sheet);
    if (!list)
        return;
    SendMessage(list, WM_SETREDRAW, 0);
    SendMessage(list, LB_RESETCONTENT);
    int widest = 0;
    {
        // Measures on a screen DC with the list's own font, since widths in another font would not
        // match. The block's end restores the old font before the DC is released.
        ClientDC dc({});
        const HFONT font{LOWORD(SendMessage(list, WM_GETFONT))};
        const Selected chosen{static_cast<HDC>(dc), font};
        for (const CmErrorEntry& entry : sheet.errors) {
            if (!is_shown(entry, sheet.warnings))
                continue;
            SendMessage(list, LB_ADDSTRING, 0, to_lparam(entry.text.c_str()));
            RECT measured{};
            // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an ampersand as an
            // ordinary character.
            DrawText(dc, entry.text, measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            widest = std::max(widest, measured.width());
        }
    }
    // A list box does not work out its scroll width from its items; a widest message of 300 pixels
    // sets 304.
    if (widest > 0)
        SendMessage(list, LB_SETHORIZONTALEXTENT, widest + 4);
    SendMessage(list, WM_SETREDRAW, 1);
    InvalidateRect(list, nullptr, true);
    // Setting the selection by message sends no LBN_SELCHANGE, so callers move the caret with
    // ps_goto_error.
    SendMessage(list, LB_SETCURSEL, 0);
}

void ps_clear_error_items(PsSheet& sheet)
{
    if (const HWND list = list_of(sheet))
        SendMessage(list, LB_RESETCONTENT);
}

int ps_error_item_count(const PsSheet& sheet)
{
    const HWND list = list_of(sheet);
    return list ? static_cast<int>(SendMessage(list, LB_GETCOUNT)) : 0;
}

void ps_goto_error(PsSheet& sheet, bool focus_editor)
{
    const HWND list = list_of(sheet);
    const LRESULT chosen = list ? SendMessage(list, LB_GETCURSEL) : -1;
    const CmErrorEntry* entry = chosen >= 0 ? shown_entry(sheet, static_cast<int>(chosen)) : nullptr;
    if (entry && sheet.editor)
        ps_goto_line(sheet.editor, entry->line, 0, focus_editor);
}

bool ps_focus_errors(PsSheet& sheet)
{
    const HWND list = list_of(sheet);
    if (!list || SendMessage(list, LB_GETCOUNT) == 0)
        return false;
    SetFocus(list);
    return true;
}

void ps_free_errors(PsSheet& sheet)
{
    sheet.errors.clear();
    if (sheet.context && sheet.context->compiler)
        CM_FREE_ERROR_LIST(*sheet.context->compiler);
}

bool ps_has_shown_error(const PsSheet& sheet)
{
    return std::ranges::any_of(
        sheet.errors, [&](const CmErrorEntry& entry) { return is_shown(entry, sheet.warnings); });
}

bool ps_accept_warnings(PsSheet& sheet)
{
    if ((sheet.warnings & (ps_compiler_warnings | ps_database_warnings)) == 0)
        return false;
    // One real error among the entries rules out the question, because a compile with errors
    // cannot be waved through.
    if (!std::ranges::all_of(sheet.errors, is_warning))
        return false;
    // The messages are put on show first, so the user can see what the question is about.
    ps_show_errors(sheet);
    ps_fill_errors(sheet);
    ps_goto_error(sheet);
    return ps_message_box(sheet, MB_YESNO | MB_ICONQUESTION, ps_text_ignore_warnings) == IDYES;
}

bool ps_judge_failed_compile(PsSheet& sheet, bool ask)
{
    sheet.errors = CM_GET_ERROR_LIST(*sheet.context->compiler);
    // Entries that are all hidden count as success: a lone compiler warning with
    // ps_compiler_warnings off returns true and opens nothing.
    if (!ps_has_shown_error(sheet))
        return true;
    if (ask && ps_accept_warnings(sheet))
        return true;
    MessageBeep();
    ps_show_errors(sheet);
    // The list is already full when the user has just declined the warnings. Items of an earlier
    // compile would be kept as well, so ps_clear_error_items has to come before a new compile.
    if (ps_error_item_count(sheet) == 0)
        ps_fill_errors(sheet);
    ps_goto_error(sheet);
    return false;
}

void ps_goto_line(HWND editor, int line, int column, bool focus)
{
    // Lines count from 1 here and from 0 in the edit control; 0 or less goes to the first line. A
    // line past the end answers -1, and the caret stays put.
    const LRESULT start = SendMessage(editor, EM_LINEINDEX, std::max(0, line - 1));
    if (start < 0)
        return;
    // Columns count from 1 as well: column 5 adds 4, while 0 and 1 both mean the line's start.
    const int position = static_cast<int>(start) + (column > 0 ? column - 1 : 0);
    ps_editor_select(editor, position, position);
    if (focus)
        SetFocus(editor);
}

} // namespace kv
