// The default procedures of frames and sheets, and the keys that work sheets.

#include "platform/user/frame.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/mdi_client.h"
#include "platform/user/menu_tracking.h"

namespace kv {

using namespace user;

namespace {

// Gives true when the command was used up here, so that DefFrameProc passes it no further. Sheet
// ids are tried first, as the window list sends them, then the system commands.
bool on_frame_command(MdiClient& client, WPARAM command)
{
    for (const WindowRef& sheet : client.sheets()) {
        if (sheet->id != command)
            continue;
        client.activate(sheet);
        // Activation comes first, so that when the restore brings on_sheet_size, the sheet is
        // already the active one and can take over a focus that the client holds.
        if (sheet->has(WS_MINIMIZE))
            ShowWindow(sheet->handle, SW_RESTORE);
        return true;
    }
    // A system command that reaches the frame is meant for the maximized sheet, which is always
    // the active one. SC_CLOSE (0xF060) lies between SC_SIZE (0xF000) and SC_RESTORE (0xF120) and
    // is passed on; SC_TASKLIST (0xF130) is not.
    if (command < SC_SIZE || command > SC_RESTORE || !client.maximized_sheet())
        return false;
    SendMessage(client.active, WM_SYSCOMMAND, command);
    return true;
}

// Where the sheet's client area just fills the MDI client, and its frame lies outside.
void on_size_limits(const Window& sheet, MINMAXINFO& limits)
{
    RECT rect = sheet.parent->client_bounds();
    // With a 4-pixel border and a 20-pixel caption, a client area of 400 by 300 at (0, 0) grows to
    // (-4, -24)-(404, 304), which gives position (-4, -24) and size 408 by 328.
    AdjustWindowRectEx(rect, sheet.style, false, sheet.ex_style);
    limits.ptMaxPosition = rect.origin();
    limits.ptMaxSize = {rect.width(), rect.height()};
}

void on_sheet_size(MdiClient& client, const WindowRef& sheet, int kind)
{
    if (kind == SIZE_MAXIMIZED && sheet->has(WS_VISIBLE))
        client.activate(sheet);
    else if (kind == SIZE_MINIMIZED)
        client.leave(*sheet);
    // The client held the focus while the active sheet was an icon.
    if (kind != SIZE_MINIMIZED && client.active == sheet->handle && GetFocus() == client.handle)
        SetFocus(sheet->handle);
    // Resizing an ordinary sheet leaves the frame alone. A sheet just restored is no longer
    // maximized, but the bar still decorated for it, or the title still differing from the plain
    // one, calls for the refresh.
    if (client.decorated_menu || client.maximized_sheet() || sheet->parent->parent->text != client.frame_title)
        client.refresh_frame();
}

void on_sheet_placed(MdiClient& client, const Window& sheet, unsigned changes)
{
    // Must come before the refresh, which shows whichever sheet is active by then.
    if (changes & SWP_HIDEWINDOW)
        client.leave(sheet);
    if (changes & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        client.refresh_frame();
    // Posted, not sent, so the client takes it from its queue and not in the middle of this move.
    if (client.scroll_styles)
        PostMessage(client.handle, mdi_sheets_moved);
}

} // namespace

LRESULT DefFrameProc(HWND frame, HWND client_window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto client = window_record<MdiClient>(client_window);
    if (!client)
        return DefWindowProc(frame, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (!LOWORD(lParam) && on_frame_command(*client, wParam))
            return 0;
        break;
    case WM_SETTEXT:
        // Only the frame's own part of the title is kept here; refresh_frame makes the visible one
        // from it. A null text counts as an empty title.
        client->frame_title = lParam ? from_lparam<const char>(lParam) : "";
        client->refresh_frame();
        return true;
    case WM_SETFOCUS:
        SetFocus(client_window);
        return 0;
    case WM_SIZE:
        // A minimized frame leaves the client at its old size, so the sheets' layout isn't
        // squeezed to nothing.
        if (wParam != SIZE_MINIMIZED)
            MoveWindow(client_window, 0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_NCACTIVATE:
        SendMessage(client_window, WM_NCACTIVATE, wParam);
        break;
    default:
        break;
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const WindowRef sheet = find_window(handle);
    const auto client = window_record<MdiClient>(GetParent(handle));
    if (!client)
        return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case WM_CHILDACTIVATE:
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
        if (sheet->life == Life::alive && sheet->has(WS_VISIBLE))
            client->activate(sheet);
        break;
    case WM_CLOSE:
        return SendMessage(client->handle, WM_MDIDESTROY, handle.value);
    case WM_SETTEXT:
        // The new text has to be stored before the refresh reads it for the title and the window
        // list.
        DefWindowProc(handle, message, wParam, lParam);
        client->refresh_frame();
        return true;
    case WM_GETMINMAXINFO:
        on_size_limits(*sheet, *from_lparam<MINMAXINFO>(lParam));
        return 0;
    case WM_SIZE:
        on_sheet_size(*client, sheet, wParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        on_sheet_placed(*client, *sheet, from_lparam<WINDOWPOS>(lParam)->flags);
        break;
    case WM_SYSCOMMAND:
        // The mask drops the low bits of wParam, which are not part of the command. The last
        // argument of WM_MDINEXT is true for going backwards.
        if (const unsigned command = wParam & SC_MASK; command == SC_NEXTWINDOW || command == SC_PREVWINDOW)
            return SendMessage(client->handle, WM_MDINEXT, handle.value, command == SC_PREVWINDOW);
        break;
    default:
        break;
    }
    return DefWindowProc(handle, message, wParam, lParam);
}

bool TranslateMDISysAccel(HWND client_window, const MSG& message)
{
    const auto client = window_record<MdiClient>(client_window);
    const WindowRef sheet = client ? find_window(client->active) : nullptr;
    const bool is_key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (!sheet || !is_key || sheet->has(WS_DISABLED)
        || top_level_window(message.hwnd) != top_level_window(client_window))
        return false;
    // An icon cannot hold the focus, so its menu is opened from here.
    if (message.wParam == VK_DASH && is_key_down(VK_MENU) && sheet->has(WS_MINIMIZE)) {
        track_system_menu(*sheet, std::nullopt);
        return true;
    }
    if (!is_key_down(VK_CONTROL) || is_key_down(VK_MENU))
        return false;
    // Goes to the sheet as a system command, which DefMDIChildProc turns into WM_MDINEXT. Ctrl+F4
    // on a sheet that can't be closed gives false, and the key stays an ordinary one.
    if (message.wParam == VK_F6 || message.wParam == VK_TAB)
        send(*sheet, WM_SYSCOMMAND, is_key_down(VK_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW);
    else if (message.wParam == VK_F4 && can_close(*sheet))
        send(*sheet, WM_SYSCOMMAND, SC_CLOSE);
    else
        return false;
    return true;
}

} // namespace kv
