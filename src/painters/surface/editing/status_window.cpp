// The Control Status window.

#include "painters/surface/editing/status_window.h"

#include "painters/surface/frame_calls.h"
#include "painters/surface/source_lines.h"
#include "painters/surface/strings.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/units.h"

#include <algorithm>
#include <fmt/format.h>

namespace kv {
namespace {

// Shows the name, position and size of the one selected control in a small child window of the
// painter, or a short text when none or several are selected. The switch makes or destroys the
// window, and keeps the menu check mark and the profile entry in step. A refresh only invalidates;
// the painting then reads the selection, the drag state and the control's record afresh. Each
// paint notes the selection count, and for a single control its kind, which the next refresh
// compares to decide whether the background must be erased.
constexpr std::string_view status_class = "kvwsstatus030";
constexpr std::string_view status_caption = "Selected Control Status";
constexpr std::string_view nothing_selected = "Nothing Selected";
constexpr std::string_view group_selected = "Group Selected";
constexpr int status_command = 5070;
constexpr std::size_t widest_number = 7;

bool shows_line(const KvwsControl& control)
{
    return kvws_is_line(control);
}

// Null unless the window is the one the sheet holds as its status window, so a window already let
// go by the sheet is not painted from it.
KvwsSheet* sheet_of_status(HWND window)
{
    KvwsSheet* sheet = kvws_find_sheet(window);
    return sheet && sheet->status_window == window ? sheet : nullptr;
}

// The place to show: while dragged, where the drag would put it; otherwise the record's.
RECT shown_place(const KvwsSheet& sheet, const KvwsControl& control)
{
    // A selection band moves no control, and an open popup menu is no drag, so both show the
    // record's place.
    const bool dragging = sheet.edit.tracking != kvws_tracking_idle && sheet.edit.tracking != kvws_tracking_band
        && GetCapture() && !sheet.edit.popup_menu;
    if (dragging) {
        const RECT& t = control.tracking;
        // A tracking rectangle of 10, 20, 110, 50 gives 10, 20, 100, 30 for a control. A line's is
        // passed on as its two end points.
        return shows_line(control) ? t : RECT{t.left, t.top, t.right - t.left, t.bottom - t.top};
    }
    const FnControlRecord& r = *control.record;
    return {r.x, r.y, r.width, r.height};
}

// Blanks first, one wider than the value, so a longer number shown before leaves no digits. A value's
// column reaches a character into the label before it; the blanks stop where that label ends.
void draw_right_aligned(HDC dc, int left, int right, int y, int height, std::string_view text, int label_end = 0)
{
    const std::string blanked = std::string(std::min(text.size() + 1, widest_number), ' ') + std::string(text);
    // For the text 45, three blanks and two digits are measured. The width is then cut so that the
    // box starts neither left of its column nor inside the label.
    const int shown = std::min(GetTextExtent(dc, blanked).cx, right - std::max(left, label_end));
    RECT box{right - shown, y, right, y + height};
    // The box is cleared here because most refreshes invalidate without erasing. The text is then
    // drawn without its blanks.
    fill_solid(dc, box, GetBkColor(dc));
    DrawText(dc, text, box, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
}

void paint(KvwsSheet& sheet, HWND window)
{
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, ps);
    // The font must be selected before the metrics are read, since the whole layout is counted in
    // its character sizes.
    if (sheet.sheet_font)
        SelectObject(dc, sheet.sheet_font);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    const int cw = std::max(1, metrics.tmAveCharWidth);
    const int ch = metrics.tmHeight;
    const int il = metrics.tmInternalLeading;
    const int x = cw / 2;
    const std::size_t count = sheet.selection.size();

    if (count != 1) {
        TextOut(dc, x, il, count == 0 ? nothing_selected : group_selected);
    } else {
        const KvwsControl& control = *sheet.selection.front();
        // The 25 blanks after the name paint over the rest of a longer name shown before, as going
        // from one control to another need not erase the window.
        TextOut(dc, x, il, fmt::format("Name: {}{:25}", control.name, ""));
        const bool line = shows_line(control);
        const RECT shown = shown_place(sheet, control);
        // What the control was stored with, for as long as it has not moved from there.
        const KvwsLengths place =
            kvws_lengths(shown.left, shown.top, shown.right, shown.bottom, control.record->stored_place);
        // With a text height of 16 and an internal leading of 3, the rows start at 35 and 66.
        const int row1 = 2 * ch + il;
        const int row2 = row1 + ch + 5 * il;
        struct Row {
            int y;
            std::string_view first_label, second_label;
            int first_value, second_value;
        };
        // The flag given to kvws_units is false for horizontal lengths and true for vertical ones.
        const Row rows[] = {
            {row1, line ? "x1:" : "x:", line ? "x2:" : "width:", kvws_units(place.x, false),
                kvws_units(place.width, false)},
            {row2, line ? "y1:" : "y:", line ? "y2:" : "height:", kvws_units(place.y, true),
                kvws_units(place.height, true)},
        };
        for (const Row& row : rows) {
            TextOut(dc, x, row.y, row.first_label);
            draw_right_aligned(dc, x + 4 * cw, x + 11 * cw, row.y, ch, std::to_string(row.first_value));
            // With an average character width of 8, x is 4 and this is 92. The label runs from 108
            // to 172, and the value's column from 164 to 228. Cut at the label's end, that leaves
            // 56, or seven characters, as in the first column.
            const int second = x + 11 * cw;
            RECT label{second + 2 * cw, row.y, second + 10 * cw, row.y + ch};
            DrawText(dc, row.second_label, label, DT_SINGLELINE | DT_RIGHT);
            draw_right_aligned(dc, label.left + 7 * cw, label.left + 15 * cw, row.y, ch,
                std::to_string(row.second_value), label.right);
        }
        sheet.edit.status_kind = line ? class_line : control.system_class();
    }
    // Noted only once painted, so the next refresh compares with what the window really shows.
    sheet.edit.status_count = static_cast<int>(count);
    EndPaint(window, ps);
}

void check_menu_item(const KvwsSheet& sheet, bool shown)
{
    if (const HMENU menu = kvws_sheet_menu(sheet))
        CheckMenuItem(menu, status_command, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

LRESULT KVWS_STATUSPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // Without a sheet the message goes on to DefWindowProc, which validates the window.
        // Returning 0 without painting would bring WM_PAINT back again and again.
        if (KvwsSheet* sheet = sheet_of_status(window)) {
            paint(*sheet, window);
            return 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Has to run before the status window is first switched on, since CreateWindow finds the class by
// this name.
void kvws_register_status_class(HINSTANCE module)
{
    WNDCLASS status{};
    status.lpfnWndProc = KVWS_STATUSPROC;
    status.hInstance = module;
    status.hCursor = LoadCursor({}, IDC_ARROW);
    // The same system colour that the painting uses behind its text, so cleared boxes do not stand
    // out.
    status.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    status.lpszClassName = std::string(status_class);
    RegisterClass(status);
}

void kvws_place_status_window(KvwsSheet& sheet)
{
    if (!sheet.status_window || !sheet.painter_window)
        return;
    const RECT client = GetClientRect(sheet.painter_window);
    const SIZE size = GetWindowRect(sheet.status_window).size();
    // Puts the window in the lower right corner, two border widths past the client area. A client
    // width of 800, a border of 1 and a window width of 180 give 802 - 180 = 622. The lower limit
    // of 0 keeps the window's left and top edges in view in a small painter.
    const int x = std::max(0, client.right + 2 * GetSystemMetrics(SM_CXBORDER) - size.cx);
    const int y = std::max(0, client.bottom + 2 * GetSystemMetrics(SM_CYBORDER) - size.cy);
    SetWindowPos(sheet.status_window, {}, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void kvws_status_window_switch(KvwsSheet& sheet, bool from_profile)
{
    // From the profile the stored setting decides, with off as the default; otherwise the present
    // state is reversed.
    const bool wanted = from_profile ? kvws_profile_int(sheet, "Window", "Status", 0) != 0 : !sheet.status_window;
    if (wanted && !sheet.status_window && sheet.painter_window) {
        const int width = 10 * GetSystemMetrics(SM_CXSIZE);
        const int height = 5 * GetSystemMetrics(SM_CYSIZE);
        sheet.status_window = CreateWindow(status_class, status_caption, WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION, 0, 0,
            width, height, sheet.painter_window, {}, sheet.module);
        if (sheet.status_window) {
            kvws_place_status_window(sheet);
            // A child window is not activated like a top-level one, so its caption is told to draw
            // itself as active.
            SendMessage(sheet.status_window, WM_NCACTIVATE, 1);
            // No selection has a count of -1, so a refresh before the first paint erases the
            // window.
            sheet.edit.status_count = -1;
            BringWindowToTop(sheet.status_window);
            ShowWindow(sheet.status_window, SW_SHOW);
        }
    } else if (!wanted && sheet.status_window) {
        // The sheet's handle is cleared first, so messages sent during the destruction no longer
        // find a status window on the sheet.
        DestroyWindow(std::exchange(sheet.status_window, {}));
    }
    // A setting just read from the profile is not written back.
    if (!from_profile)
        kvws_profile_set(sheet, "Window", "Status", wanted ? "1" : "0");
    check_menu_item(sheet, wanted);
}

void kvws_refresh_status_window(KvwsSheet& sheet)
{
    if (!sheet.status_window)
        return;
    const int count = static_cast<int>(sheet.selection.size());
    // Erasing only on a change of layout avoids flicker while a control is dragged.
    bool erase = count != sheet.edit.status_count;
    if (!erase && count == 1) {
        // A line has other labels than the rest, and x2: would not cover an old width:. The kind
        // is compared only when the last paint also showed a single control, as only then is it up
        // to date.
        const bool line_now = shows_line(*sheet.selection.front());
        erase = line_now != (sheet.edit.status_kind == class_line);
    }
    InvalidateRect(sheet.status_window, nullptr, erase);
}

} // namespace kv
