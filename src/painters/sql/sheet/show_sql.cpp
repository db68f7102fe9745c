// Show SQL: a captioned child of the canvas that shows the statement's SQL as it is painted, line by
// line in a fixed-pitch font, with scroll bars of its own. Every change of the statement writes it anew.
#include "painters/sql/sheet/painter.h"

#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Cuts the text at each carriage return and drops a line feed that follows it; a lone line feed
// ends no line. "a\r\n\r\nb" gives "a", "" and "b", while a break at the very end adds no empty
// line. The views point into the caller's text, so they hold only while that text is unchanged.
std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\r');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        if (text.starts_with('\n'))
            text.remove_prefix(1);
    }
    return lines;
}

// The caller owns the font and has to delete it, as paint does.
HFONT show_font(const PdvPainterRecord& painter)
{
    LOGFONT font;
    font.lfHeight = painter.text_height;
    font.lfWeight = 400;
    font.lfPitchAndFamily = FIXED_PITCH | FF_SWISS;
    return CreateFontIndirect(font);
}

void paint(PdvPainterRecord& painter, HWND window)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, ps);
    const HFONT font = show_font(painter);
    const HFONT old = SelectObject(dc, font);
    // One cell serves the whole window because the pitch is fixed; its width is also the left
    // margin.
    const SIZE cell = GetTextExtent(dc, "X");
    const RECT client = GetClientRect(window);
    fill_color(dc, client, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    const std::vector<std::string_view> lines = lines_of(painter.show_sql_text);
    const int top_line = GetScrollPos(window, SB_VERT);
    const int first_column = GetScrollPos(window, SB_HORZ);
    int y = 0;
    std::size_t longest = 0;
    // Lines above the top one are still walked, since the horizontal range depends on the longest
    // line of the whole text, not of the visible part.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        longest = std::max(longest, lines[i].size());
        if (static_cast<int>(i) < top_line)
            continue;
        // substr throws when it starts past the end, so a line scrolled out to the left is not
        // drawn. It still takes up its row below.
        if (static_cast<int>(lines[i].size()) > first_column)
            TextOut(dc, cell.cx, y, lines[i].substr(static_cast<std::size_t>(first_column)));
        y += cell.cy;
    }
    // A font can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(window, ps);
    // Positions count characters and lines, not pixels. Stopping two short keeps some text in
    // view: ten lines give 0 to 8, so the last two remain at the end.
    SetScrollRange(window, SB_HORZ, 0, std::max(0, static_cast<int>(longest) - 2), false);
    SetScrollRange(window, SB_VERT, 0, std::max(0, static_cast<int>(lines.size()) - 2), false);
}

void scroll(HWND window, int bar, int code, int thumb, int page)
{
    const int position = GetScrollPos(window, bar);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(window, bar, minimum, maximum);
    int next = position;
    switch (code) {
    case SB_LINEUP:
        next = position > 0 ? position - 1 : position;
        break;
    case SB_LINEDOWN:
        next = position < maximum ? position + 1 : position;
        break;
    case SB_PAGEUP:
        // A page step is one less than the page, so one line or column carries over: from 20 with
        // a page of 10, up goes to 11 and down to 29.
        next = std::max(0, position - page + 1);
        break;
    case SB_PAGEDOWN:
        next = std::min(maximum, position + page - 1);
        break;
    case SB_THUMBPOSITION:
        // Tracking has already moved the text during the drag, so the final position is only
        // recorded.
        SetScrollPos(window, bar, thumb, false);
        return;
    case SB_THUMBTRACK:
        next = thumb;
        break;
    default:
        return;
    }
    if (next == position)
        return;
    SetScrollPos(window, bar, next, true);
    InvalidateRect(window, nullptr, true);
}

} // namespace

std::string pdv_generate_sql(PdvPainterRecord& painter, PdvLineBreaks breaks)
{
    if (!painter.statement || !painter.session())
        return {};
    PdvSqlOptions options;
    options.line_breaks = breaks;
    options.statement_name = painter.name == LoadString(pdv_module(), pdv_str_untitled) ? "" : painter.name;
    // The check option has no field here; the check mark in the sheet's menu is its state.
    if (const HMENU menu = SYS_GET_SHEET_MENU(*painter.context, painter.sheet))
        options.check_option = (GetMenuState(menu, pdv_cmd_check_option, MF_BYCOMMAND) & MF_CHECKED) != 0;
    // A failed generation ends up as empty text, just like a missing statement or session.
    return pdv_sql_generate(*painter.statement, *painter.session(), options).value_or("");
}

void pdv_open_show_sql(PdvPainterRecord& painter)
{
    if (painter.show_sql)
        return;
    painter.show_sql_text = pdv_generate_sql(painter);
    const RECT client = GetClientRect(painter.sheet);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const int bar = GetSystemMetrics(SM_CYHSCROLL);
    const int box = GetSystemMetrics(SM_CXSIZE);
    // With a client area 400 high, a caption of 20 and a bar of 16, the height is 180 and y is
    // 210, half a caption above the bottom. In a low sheet the minimum height wins, and y stays at
    // the middle even if the window then runs past the bottom edge.
    const int height = std::max(2 * (cap + bar), client.bottom / 2 - cap);
    const int width = std::max(8 * box, client.right - box);
    const int y = std::max(client.bottom - cap / 2 - height, client.bottom / 2);
    painter.show_sql = CreateWindow(painter.class_name("PDVSHOWCLASS"), LoadString(pdv_module(), pdv_str_show_sql),
        WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL, box / 2, y,
        width, height, painter.sheet, child_id(2));
    if (const HMENU menu = GetSystemMenu(painter.show_sql, false)) {
        // Deleting position 0 moves the rest up, so the loop empties the menu and leaves Close as
        // its only item.
        while (GetMenuItemCount(menu) > 0)
            DeleteMenu(menu, 0, MF_BYPOSITION);
        AppendMenu(menu, MF_STRING, SC_CLOSE, LoadString(pdv_module(), pdv_str_close));
    }
    BringWindowToTop(painter.show_sql);
    // A child window isn't activated by the system, so the caption is told to draw itself as
    // active.
    SendMessage(painter.show_sql, WM_NCACTIVATE, 1);
    ShowWindow(painter.show_sql, SW_SHOWNORMAL);
    UpdateWindow(painter.show_sql);
    if (const HMENU menu = SYS_GET_SHEET_MENU(*painter.context, painter.sheet))
        CheckMenuItem(menu, pdv_cmd_show_sql, MF_BYCOMMAND | MF_CHECKED);
}

void pdv_close_show_sql(PdvPainterRecord& painter)
{
    if (painter.show_sql) {
        if (const HMENU menu = SYS_GET_SHEET_MENU(*painter.context, painter.sheet))
            CheckMenuItem(menu, pdv_cmd_show_sql, MF_BYCOMMAND | MF_UNCHECKED);
        // The window may already be gone, for instance along with its parent, while the handle is
        // still set.
        if (IsWindow(painter.show_sql))
            DestroyWindow(painter.show_sql);
        painter.show_sql = {};
    }
    painter.show_sql_text.clear();
}

void pdv_refresh_show_sql(PdvPainterRecord& painter)
{
    if (!painter.show_sql)
        return;
    // The new text may be shorter than the old scroll position, so both bars return to the start
    // before the repaint, which then sets the new ranges.
    SetScrollPos(painter.show_sql, SB_HORZ, 0, false);
    SetScrollPos(painter.show_sql, SB_VERT, 0, false);
    painter.show_sql_text = pdv_generate_sql(painter);
    InvalidateRect(painter.show_sql, nullptr, true);
    UpdateWindow(painter.show_sql);
}

LRESULT pdv_show_sql_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdvPainterRecord* painter = pdv_record_of(window);
    if (!painter)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paint(*painter, window);
        return 0;
    case WM_MOVE: {
        // WM_MOVE carries the client area's origin as signed 16-bit values, so the caption height
        // is taken off to approximate the window's top.
        const int top = std::max(0, static_cast<std::int16_t>(HIWORD(lParam)) - GetSystemMetrics(SM_CYCAPTION));
        // Keeps the window off the list while the sheet is scrolled to its top. With a list height
        // of 120 and a text height of 16, a top of 80 is moved to 128; the WM_MOVE this causes no
        // longer meets the test, so it ends there.
        if (top < painter->list_height && GetScrollPos(painter->sheet, SB_VERT) == 0) {
            const RECT rect = window_rect_in_parent(window);
            MoveWindow(
                window, rect.left, painter->text_height / 2 + painter->list_height, rect.width(), rect.height(), true);
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((static_cast<unsigned>(wParam) & 0xFFF0) == SC_CLOSE) {
            pdv_close_show_sql(*painter);
            return 0;
        }
        break;
    case WM_CLOSE:
        pdv_close_show_sql(*painter);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const RECT client = GetClientRect(window);
        // At least 1, because it divides below. A column is taken as about half the text height:
        // 16 makes 9 pixels, so a width of 450 is a page of 50 columns.
        const int unit = std::max(1, painter->text_height);
        const bool across = message == WM_HSCROLL;
        scroll(window, across ? SB_HORZ : SB_VERT, static_cast<int>(wParam), static_cast<std::int16_t>(LOWORD(lParam)),
            (across ? client.right / (unit / 2 + 1) : client.bottom / unit));
        return 0;
    }
    case WM_LBUTTONDOWN:
        BringWindowToTop(window);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace kv
