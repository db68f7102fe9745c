// DefWindowProc: what a window does with the messages that it leaves alone.

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/input_queue.h"
#include "platform/user/paint.h"
#include "platform/user/placement.h"
#include "platform/user/scroll_tracking.h"
#include "platform/user/system.h"
#include "platform/user/update.h"

namespace kv {

using namespace user;

namespace {

// Opposite edges and corners share a cursor, as they are dragged along the same line.
constexpr std::pair<int, int> sizing_cursors[] = {
    {HTLEFT, IDC_SIZEWE},
    {HTRIGHT, IDC_SIZEWE},
    {HTTOP, IDC_SIZENS},
    {HTBOTTOM, IDC_SIZENS},
    {HTTOPLEFT, IDC_SIZENWSE},
    {HTBOTTOMRIGHT, IDC_SIZENWSE},
    {HTTOPRIGHT, IDC_SIZENESW},
    {HTBOTTOMLEFT, IDC_SIZENESW},
};

// Passes a question up from a nested window. The answer is 0 when there is no parent to ask, which
// callers take as no objection.
LRESULT ask_parent(Window& window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return window.is_nested() ? SendMessage(window.parent->handle, message, wParam, lParam) : 0;
}

LRESULT on_set_text(Window& window, const char* text)
{
    window.text = text ? text : "";
    request_caption_paint(window);
    return true;
}

void on_calculate_client(const Window& window, RECT& rect)
{
    // The layout is worked out from the size alone, with the frame's corner at 0, 0, then moved to
    // where the rectangle was. A client area starting at 4, 20 in a frame at 100, 50 ends up
    // starting at 104, 70.
    rect = frame_layout(window, rect.size()).client.moved(rect.left, rect.top);
}

LRESULT on_erase(const Window& window, HDC dc)
{
    const HBRUSH brush = background_brush(window);
    // Without a brush the answer is false, which tells the sender that the background is still to
    // be erased.
    if (!brush)
        return false;
    // The bounds are in device pixels, while FillRect takes logical units, so a DC with another
    // mapping mode needs the conversion.
    FillRect(dc, DPtoLP(dc, window.client_bounds()), brush);
    return true;
}

LRESULT on_control_color(HDC dc, int type)
{
    if (type == CTLCOLOR_SCROLLBAR)
        return GetSysColorBrush(COLOR_SCROLLBAR).value;
    const int background = type == CTLCOLOR_DLG || type == CTLCOLOR_MSGBOX ? COLOR_BTNFACE : COLOR_WINDOW;
    // The colors are set along with the returned brush so that the background behind text matches
    // the area around it.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(background));
    return GetSysColorBrush(background).value;
}

LRESULT on_set_cursor(Window& window, WPARAM under_pointer, LPARAM detail)
{
    // Hit codes are signed 16-bit values: HTERROR is -2 but arrives as 65534, and would not
    // compare equal without the cast.
    const int hit = static_cast<int16_t>(LOWORD(detail));
    for (const auto& [edge, cursor] : sizing_cursors) {
        if (edge == hit) {
            SetCursor(LoadCursor({}, cursor));
            return true;
        }
    }
    // Parents are asked before the window sets its own cursor, and one that answers true has the
    // last word.
    if (ask_parent(window, WM_SETCURSOR, under_pointer, detail))
        return true;
    // A parent reached by a child's question stops here, so only the window under the pointer
    // chooses the cursor.
    if (HWND{under_pointer} != window.handle)
        return false;
    if (hit == HTERROR && HIWORD(detail) == WM_LBUTTONDOWN)
        MessageBeep();
    // A class without a cursor leaves the present one alone, so the window can set its own.
    if (const HCURSOR cursor = hit == HTCLIENT ? window.window_class->info.hCursor : LoadCursor({}, IDC_ARROW))
        SetCursor(cursor);
    return false;
}

LRESULT on_mouse_activate(Window& window, WPARAM top_level, LPARAM detail)
{
    const LRESULT answer = ask_parent(window, WM_MOUSEACTIVATE, top_level, detail);
    // A parent's nonzero answer wins; otherwise the click activates the window.
    return answer ? answer : MA_ACTIVATE;
}

void on_activate(Window& window, int state)
{
    // Focus already inside the window stays where it is, so a focused child control does not lose
    // it to its parent.
    if (state != WA_INACTIVE && !window.has(WS_MINIMIZE) && !is_within(GetFocus(), window))
        SetFocus(window.handle);
}

void on_system_key_down(Window& window, int key, LPARAM detail)
{
    const Window& top_level = top_level_of(window);
    // Posted rather than sent, so the window closes after this key message has been dealt with.
    // The key may come from a child, but it is the top-level window that closes.
    if (key == VK_F4 && (HIWORD(detail) & KF_ALTDOWN) && can_close(top_level))
        PostMessage(top_level.handle, WM_SYSCOMMAND, SC_CLOSE);
}

void on_system_character(Window& window, WPARAM character, LPARAM detail)
{
    // Enter restores a minimized window. Other characters typed with Alt go to the menu as
    // mnemonics, except Tab and Escape, which belong to switching between windows.
    if (character == '\r' && window.has(WS_MINIMIZE))
        PostMessage(window.handle, WM_SYSCOMMAND, SC_RESTORE);
    else if ((HIWORD(detail) & KF_ALTDOWN) && character != '\t' && character != VK_ESCAPE)
        send(window, WM_SYSCOMMAND, SC_KEYMENU, character);
}

LRESULT on_wheel(Window& window, WPARAM lines, LPARAM position)
{
    // The parent is asked only if this window did not scroll, so the wheel reaches the nearest
    // ancestor that can. The count is signed, hence the cast.
    return scroll_by_wheel(window, static_cast<int16_t>(lines)) || ask_parent(window, WM_MOUSEWHEEL, lines, position);
}

// The messages whose result means nothing.
void act_on(Window& window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE:
        if (lParam)
            on_calculate_client(window, *from_lparam<RECT>(lParam));
        break;
    case WM_NCPAINT:
        paint_frame(window);
        break;
    case WM_NCLBUTTONDOWN:
        on_frame_click(window, wParam, lParam);
        break;
    case WM_NCLBUTTONDBLCLK:
        on_frame_double_click(window, wParam, lParam);
        break;
    case WM_SYSCOMMAND:
        on_system_command(window, wParam, lParam);
        break;
    case WM_PAINT:
        // The temporary is created and destroyed at once: painting begins and ends with nothing
        // drawn, so that the update does not stay pending.
        PaintDC{window.handle};
        break;
    case WM_SETREDRAW:
        set_redraw(window, wParam != 0);
        break;
    case WM_WINDOWPOSCHANGED:
        // Derives further messages from the new place, so a window that handles this message
        // itself does not get them from here.
        if (lParam)
            report_new_place(window, *from_lparam<WINDOWPOS>(lParam));
        break;
    case WM_ACTIVATE:
        on_activate(window, wParam);
        break;
    case WM_CANCELMODE:
        // Capture held by another window must not be released on this one's behalf.
        if (GetCapture() == window.handle)
            ReleaseCapture();
        break;
    case WM_CLOSE:
        // A window that wants to ask before closing has to handle WM_CLOSE and not pass it on.
        DestroyWindow(window.handle);
        break;
    case WM_SYSKEYDOWN:
        on_system_key_down(window, wParam, lParam);
        break;
    case WM_SYSKEYUP:
        // Sent without a character, so the menu is entered without choosing an item by mnemonic.
        if (is_menu_key_released(wParam))
            SendMessage(top_level_of(window).handle, WM_SYSCOMMAND, SC_KEYMENU);
        break;
    case WM_SYSCHAR:
        on_system_character(window, wParam, lParam);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT DefWindowProc(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const WindowRef window = find_window(handle);
    // The handlers below follow the parent without testing it, so a window that has none gets 0
    // for every message.
    if (!window || !window->parent)
        return 0;
    switch (message) {
    case WM_NCCREATE:
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        // Consent by default: answering false would stop the creation, the restoring or the end of
        // the session.
        return true;
    case WM_SETTEXT:
        return on_set_text(*window, from_lparam<const char>(lParam));
    case WM_GETTEXT:
        return answer_get_text(window->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return std::ssize(window->text);
    case WM_NCHITTEST:
        return hit_test_frame(*window, MAKEPOINT(lParam));
    case WM_NCACTIVATE:
        // Recorded before the repaint is requested, so that the caption is drawn in its new state.
        window->caption_is_active = wParam != 0;
        request_caption_paint(*window);
        return true;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return on_erase(*window, HDC{wParam});
    case WM_CTLCOLOR:
        return on_control_color(HDC{wParam}, HIWORD(lParam));
    case WM_SETCURSOR:
        return on_set_cursor(*window, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return on_mouse_activate(*window, wParam, lParam);
    case WM_MOUSEWHEEL:
        return on_wheel(*window, wParam, lParam);
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // Tells the list box to carry out its own action for the key; 0 would mean the index of
        // the first item.
        return -1;
    default:
        act_on(*window, message, wParam, lParam);
        return 0;
    }
}

} // namespace kv
