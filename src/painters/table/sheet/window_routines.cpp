// Small window routines shared by the painter's windows and dialogs.
#include "painters/table/sheet/window_routines.h"

#include "frame/context.h"
#include "painters/shared/activity_log.h"
#include "platform/display/keys.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Maps navigation keys to scroll requests, turns scroll codes into signed steps, switches
// redrawing through a window tree, fits the log window's scroll bars and swaps controls. A key
// becomes a message to the window, whose own procedure does the scrolling; the workspace procedure
// then asks for the step here and applies its own limits. Nothing is kept here between calls: the
// log's positions live in the sheet.
struct KeyScroll {
    int key;
    unsigned message;
    int code;
};

constexpr KeyScroll key_scrolls[] = {
    {VK_HOME, WM_VSCROLL, SB_TOP},
    {VK_END, WM_VSCROLL, SB_BOTTOM},
    {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},
    {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
    {VK_UP, WM_VSCROLL, SB_LINEUP},
    {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    {VK_LEFT, WM_HSCROLL, SB_PAGELEFT},
    {VK_RIGHT, WM_HSCROLL, SB_PAGERIGHT},
};

// The log counts 120 bytes a line.
constexpr std::int32_t log_line_bytes = 120;
constexpr std::int32_t lines_without_log = 100;

// WM_SETREDRAW paints nothing by itself when it turns drawing on, so the window is invalidated to
// show what changed meanwhile.
void set_redraw(HWND window, bool on)
{
    SendMessage(window, WM_SETREDRAW, on);
    if (on)
        InvalidateRect(window, nullptr, true);
}

bool is_dialog_class(HWND window)
{
    return GetClassName(window).starts_with('#');
}

} // namespace

std::optional<int> pdt_line_or_page_step(int code, int page)
{
    switch (code) {
    case SB_LINEUP:
        return -1;
    case SB_LINEDOWN:
        return 1;
    case SB_PAGEUP:
        // A window lower than one line gives page 0, which still moves by -1.
        return std::min(-page, -1);
    case SB_PAGEDOWN:
        return std::max(page, 1);
    default:
        return std::nullopt;
    }
}

void pdt_scroll_by_key(int key, HWND window)
{
    const auto found = std::ranges::find(key_scrolls, key, &KeyScroll::key);
    if (found != std::end(key_scrolls))
        SendMessage(window, found->message, static_cast<WPARAM>(found->code), 0);
}

RECT pdt_get_child_rect(HWND window)
{
    return window_rect_in_parent(window);
}

void pdt_set_redraw_tree(HWND window, bool on)
{
    set_redraw(window, on);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (is_dialog_class(child))
            continue;
        set_redraw(child, on);
        for (HWND grandchild = GetWindow(child, GW_CHILD); grandchild; grandchild = GetWindow(grandchild, GW_HWNDNEXT))
            set_redraw(grandchild, on);
    }
}

void pdt_update_log_scroll_ranges(PdtSheet& sheet, HWND window)
{
    const SIZE cell = sheet.context->system_font_cell;
    std::int32_t lines = lines_without_log;
    // With no log file, or one that can't be opened, the ranges are worked out for 100 lines.
    if (!sheet.log_file_name.empty()) {
        if (File file = PDX_OPENLOGFILE(sheet.log_file_name))
            lines = PDX_FILELENGTH(file) / log_line_bytes;
    }
    // A log of 2400 bytes has 20 lines; a window 80 high with cells of 16 shows 5, so the maximum
    // is 15.
    sheet.log_v_max = std::max<std::int32_t>(0, lines - sheet.log_window_height / cell.cy);
    sheet.log_h_max = std::max<std::int32_t>(0, sheet.log_width / cell.cx - sheet.log_window_width / cell.cx + 2);
    sheet.log_left_column = std::min(sheet.log_left_column, sheet.log_h_max);
    SetScrollRange(window, SB_VERT, 0, 100, false);
    if (sheet.log_v_max != 0)
        SetScrollPos(window, SB_VERT, sheet.log_top_line * 100 / sheet.log_v_max, true);
    SetScrollRange(window, SB_HORZ, 0, sheet.log_h_max, false);
    SetScrollPos(window, SB_HORZ, sheet.log_left_column, true);
}

void pdt_swap_controls(HWND dialog, int first_id, int second_id)
{
    const HWND first = GetDlgItem(dialog, first_id);
    const HWND second = GetDlgItem(dialog, second_id);
    // Both places are read before either control moves, or the second move would use the new
    // position.
    const RECT a = window_rect_in_parent(first);
    const RECT b = window_rect_in_parent(second);
    SetWindowPos(second, {}, a.left, a.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    SetWindowPos(first, {}, b.left, b.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

} // namespace kv
