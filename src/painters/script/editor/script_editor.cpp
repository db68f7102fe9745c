// The script editor window and the subclass of its edit. The status line is rebuilt after every
// message that can move the caret or change the modified mark, and set only when it reads
// differently, so that scrolling or repainting alone costs one comparison.
//
// The modified mark means that the text differs from what was last stored: the subclass keeps the
// text of the moment the mark was cleared, and a change that brings the text back to it, by undo or
// by typing, clears the mark again before the parent hears of the change. Only a text of the same
// length is compared, so typing costs a comparison of lengths. A mark that the program sets stands
// for a change besides the text and stays until the mark is cleared.
#include "painters/script/editor/script_editor.h"

#include "painters/kit/kit.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <fmt/format.h>

#include <optional>

namespace kv {
namespace {

constexpr uint32_t edit_style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE
    | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr int default_tab_stop = 12; // dialog units
constexpr int longest_status = 127;

struct EditorWindow {
    std::string label;
};

struct EditSubclass {
    WNDPROC edit_procedure = nullptr;
    std::optional<std::string> stored_text; // none while the program holds the mark set
};

std::shared_ptr<EditorWindow> editor_of(HWND window)
{
    auto editor = window_record<EditorWindow>(window);
    if (!editor) {
        editor = std::make_shared<EditorWindow>();
        set_window_record(window, editor);
    }
    return editor;
}

int status_height(HWND window)
{
    ClientDC dc(window);
    const HFONT font{LOWORD(SendMessage(window, WM_GETFONT))};
    const Selected chosen{dc, font ? font : GetStockObject(SYSTEM_FONT)};
    return GetTextMetrics(dc).tmHeight + 1;
}

RECT status_rect(HWND window)
{
    RECT area = GetClientRect(window);
    area.top = std::max(0, area.bottom - status_height(window));
    return area;
}

void on_create(HWND window)
{
    editor_of(window);
    const HWND edit = CreateWindow("edit", "", edit_style, 0, 0, 0, 0, window, child_id(script_edit_id),
        HINSTANCE{static_cast<uint16_t>(GetWindowWord(window, GWW_HINSTANCE))});
    if (!edit)
        return;
    const WNDPROC original = subclass_window(edit, KVEDITSUBFN);
    set_window_record(edit, std::make_shared<EditSubclass>(EditSubclass{original, std::string()}));
    SendMessage(edit, EM_SETTABSTOPS, 1, to_lparam(&default_tab_stop));
    SendMessage(edit, EM_LIMITTEXT, 0);
}

void on_size(HWND window, LPARAM size)
{
    if (size == 0)
        return;
    const int width = LOWORD(size);
    const int height = HIWORD(size);
    MoveWindow(GetDlgItem(window, script_edit_id), 0, 0, width, std::max(0, height - status_height(window)));
}

void on_paint(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    const RECT area = status_rect(window);
    FillRect(dc, area, GetSysColorBrush(COLOR_WINDOW));
    const HFONT font{LOWORD(SendMessage(window, WM_GETFONT))};
    const Selected chosen{dc, font ? font : GetStockObject(SYSTEM_FONT)};
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::string text = GetWindowText(window).substr(0, longest_status);
    const RECT place{area.left, area.top, area.right, area.bottom - 1};
    DrawText(dc, text, place, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOPREFIX);
    EndPaint(window, paint);
}

void refresh_status(HWND edit)
{
    const HWND window = GetParent(edit);
    std::string status = ps_editor_status(edit);
    if (GetWindowText(window) != status)
        SetWindowText(window, status);
}

bool is_modified(HWND edit)
{
    return SendMessage(edit, EM_GETMODIFY) != 0;
}

// What the text is measured against: the text as the mark is cleared, or as a new text arrives unmarked.
void follow_stored_text(EditSubclass& subclass, HWND edit, unsigned message, WPARAM wParam)
{
    if (message == EM_SETMODIFY)
        subclass.stored_text = wParam ? std::nullopt : std::optional(edit_text(edit));
    else if (message == WM_SETTEXT && !is_modified(edit))
        subclass.stored_text = edit_text(edit);
}

// After a change of the text: the mark goes when the text is the stored one again.
void clear_mark_when_stored(HWND edit)
{
    const auto subclass = window_record<EditSubclass>(edit);
    if (!subclass || !subclass->stored_text || !is_modified(edit))
        return;
    const std::string& stored = *subclass->stored_text;
    if (GetWindowTextLength(edit) == static_cast<int>(stored.size()) && edit_text(edit) == stored)
        CallWindowProc(subclass->edit_procedure, edit, EM_SETMODIFY, 0, 0);
}

bool may_move_caret(unsigned message)
{
    switch (message) {
    case WM_PAINT:
    case WM_SETFONT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETTEXT:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_SETMODIFY:
    case EM_SETSEL:
    case EM_REPLACESEL:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ps_init_library()
{
    if (GetClassInfo({}, script_editor_class))
        return true;
    WNDCLASS editor;
    editor.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    editor.lpfnWndProc = KVEDITWNDFN;
    editor.hCursor = LoadCursor({}, IDC_ARROW);
    editor.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    editor.lpszClassName = std::string(script_editor_class);
    RegisterClass(editor);
    return true;
}

LRESULT KVEDITWNDFN(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        on_create(window);
        return 0;
    case WM_SIZE:
        on_size(window, lParam);
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(window, message, wParam, lParam);
        const RECT area = status_rect(window);
        InvalidateRect(window, &area, true);
        UpdateWindow(window);
        return result;
    }
    case WM_PAINT:
        on_paint(window);
        return 0;
    case WM_COMMAND:
        if (LOWORD(lParam) == 0 || wParam != script_edit_id)
            return 0;
        if (HIWORD(lParam) == EN_UPDATE)
            clear_mark_when_stored(HWND{LOWORD(lParam)});
        return SendMessage(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT KVEDITSUBFN(HWND edit, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto subclass = window_record<EditSubclass>(edit);
    if (!subclass)
        return DefWindowProc(edit, message, wParam, lParam);
    const LRESULT result = CallWindowProc(subclass->edit_procedure, edit, message, wParam, lParam);
    if (!IsWindow(edit))
        return result;
    follow_stored_text(*subclass, edit, message, wParam);
    if (may_move_caret(message))
        refresh_status(edit);
    return result;
}

void ps_set_editor_label(HWND editor_window, std::string_view text)
{
    editor_of(editor_window)->label = AnsiLower(text);
    if (const HWND edit = GetDlgItem(editor_window, script_edit_id))
        refresh_status(edit);
}

void ps_editor_select(HWND edit, int anchor, int caret)
{
    edit_select(edit, anchor, caret);
    ps_editor_changed(edit);
}

void ps_editor_changed(HWND edit)
{
    if (window_record<EditSubclass>(edit) && IsWindow(edit))
        refresh_status(edit);
}

std::string ps_editor_status(HWND edit)
{
    const auto editor = window_record<EditorWindow>(GetParent(edit));
    const EditSelection selection = edit_selection(edit);
    const int line = edit_line_from_position(edit, selection.start);
    const int column = selection.start - static_cast<int>(SendMessage(edit, EM_LINEINDEX, line));
    const bool modified = SendMessage(edit, EM_GETMODIFY) != 0;
    return fmt::format(
        "{}  {}  {:04d}:{:04d} ", editor ? editor->label : "", modified ? '*' : ' ', line + 1, column + 1);
}

KvEditControlInfo KVEDITINFO()
{
    KvEditControlInfo info;
    info.class_name = std::string(script_editor_class);
    info.title = "KV Editor";
    info.types.push_back({0, 150, 100, WS_CHILD, "KV Editor"});
    return info;
}

uint32_t KVEDITSTYLE(HWND parent, uint32_t style)
{
    using namespace dlg;
    const DialogTemplate dialog{"Korvane Editor Style", above_buttons(space().fixed(), {ok()})};
    return KVC_DIALOGBOXPARAM(dialog, parent, KVEDITDLGFN, 0) != 0 ? style : 0;
}

LRESULT KVEDITDLGFN(HWND dialog, unsigned message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

int KVEDITFLAGS(uint32_t, std::string& text)
{
    text.clear();
    return 0;
}

} // namespace kv
