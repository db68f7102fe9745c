// The window procedure of the Gridform control. It holds the instance for as long as a message lasts, and is where
// an operation ends up that was abandoned because a script destroyed the window.
#include "gf/window/editing.h"
#include "gf/window/input.h"
#include "gf/window/lifecycle.h"
#include "gf/window/notify.h"
#include "gf/window/scrolling.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "shared/international.h"

namespace kv {
namespace {

// Nothing leaves the message to the default procedure.
using Answer = std::optional<LRESULT>;

Answer on_mouse_activate(GfInstance& instance)
{
    if (instance.view->has_style(GFS_DROPDOWN))
        return MA_NOACTIVATE;
    if (!IsChild(instance.window, GetFocus()))
        SetFocus(instance.window);
    return std::nullopt;
}

Answer on_mouse_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const POINT point = MAKEPOINT(lParam);
    switch (message) {
    case WM_MOUSEACTIVATE:
        return on_mouse_activate(instance);
    case WM_SETCURSOR:
        // Over an editor, the editor chooses.
        if (!instance.view->captured() && (LOWORD(lParam) != HTCLIENT || HWND{wParam} != instance.window))
            return std::nullopt;
        gf_on_setcursor(instance, map_point({}, instance.window, GetCursorPos()));
        return 1;
    case WM_MOUSEMOVE:
        return gf_on_mouse_move(instance, point);
    case WM_LBUTTONDOWN:
        gf_on_button_down(instance, point);
        UpdateWindow(instance.window);
        return 0;
    case WM_LBUTTONUP:
        return gf_on_button_up(instance, point);
    case WM_LBUTTONDBLCLK:
        gf_on_double_click(instance, point);
        return 0;
    case WM_RBUTTONDOWN:
        return gf_notify_parent(instance, GFN_RBUTTONDOWN);
    case WM_RBUTTONUP:
        return gf_notify_parent(instance, GFN_RBUTTONUP);
    case WM_RBUTTONDBLCLK:
        return gf_notify_parent(instance, GFN_RBUTTONDBLCLK);
    case WM_MOUSEWHEEL:
        if (instance.view->vscroll_extent == 0)
            return std::nullopt;
        gf_on_wheel(instance, static_cast<int16_t>(wParam));
        return 1;
    default:
        return std::nullopt;
    }
}

Answer on_keyboard_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        return instance.view->has_style(GFS_DROPDOWN) ? Answer(MA_NOACTIVATE) : std::nullopt;
    case WM_SETFOCUS:
        gf_on_set_focus(instance, HWND{wParam});
        return 0;
    case WM_KILLFOCUS:
        gf_on_kill_focus(instance, HWND{wParam});
        return 0;
    case WM_GETDLGCODE:
        return gf_dialog_code(instance, from_lparam<const MSG>(lParam));
    case WM_KEYDOWN:
        return gf_on_key_down(instance, wParam);
    case WM_CHAR:
        return gf_on_char(instance, wParam);
    case WM_SYSCHAR:
        return gf_on_syschar(instance, instance.window, wParam, lParam);
    case WM_SYSCOMMAND:
        return std::exchange(instance.view->alt_key_consumed, false) ? Answer(0) : std::nullopt;
    default:
        return std::nullopt;
    }
}

void on_scroll(GfInstance& instance, unsigned message, int code, LPARAM lParam)
{
    const HWND bar{HIWORD(lParam)};
    const auto thumb = static_cast<int16_t>(LOWORD(lParam));
    if (instance.view->printing)
        return;
    if (message == WM_VSCROLL)
        gf_on_vscroll(instance, code, thumb);
    else
        gf_on_hscroll(
            instance, bar && bar == instance.view->pane(GfPane::Right).bar ? GfPane::Right : GfPane::Left, code, thumb);
}

void on_hide(GfInstance& instance)
{
    if (instance.view->editing)
        gf_close_dropdown(instance);
    if (!instance.view->printing)
        gf_delete_cached_gdi(instance);
}

Answer on_window_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        gf_on_destroy(instance);
        return std::nullopt;
    case WM_MOVE:
        return gf_on_move(instance);
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            gf_on_size(instance);
        return 0;
    case WM_ENABLE:
        for (const HWND child : child_windows(instance.window))
            EnableWindow(child, wParam != 0);
        return 0;
    case WM_SETREDRAW: {
        const LRESULT answer = DefWindowProc(instance.window, message, wParam, lParam);
        gf_on_set_redraw(instance, wParam != 0);
        return answer;
    }
    case WM_PAINT:
        gf_on_paint(instance, HDC{wParam});
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        return instance.view->printing;
    case WM_SHOWWINDOW:
        if (wParam == 0)
            on_hide(instance);
        return std::nullopt;
    case WM_CTLCOLOR:
        if (const HBRUSH brush = gf_on_control_color(instance, HDC{wParam}, HWND{LOWORD(lParam)}, HIWORD(lParam)))
            return brush.value;
        return std::nullopt;
    case WM_WININICHANGE:
        SHR_INTL_RELOAD();
        gf_invalidate_rect(instance, nullptr);
        return std::nullopt;
    case WM_COMMAND:
        return gf_on_child_notification(instance, HWND{LOWORD(lParam)}, wParam, HIWORD(lParam));
    case WM_TIMER:
        if (wParam == gf_expression_timer)
            gf_on_expression_timer(instance);
        else if (wParam == gf_autoscroll_timer)
            gf_on_autoscroll(instance);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        on_scroll(instance, message, wParam, lParam);
        return 0;
    default:
        return std::nullopt;
    }
}

Answer dispatch(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const GfHandle instance = gf_instance_of(window);
    if (!instance) {
        if (message == WM_CREATE && lParam)
            gf_on_create(window, *from_lparam<CREATESTRUCT>(lParam));
        return std::nullopt;
    }
    for (const auto handler : {on_window_message, on_mouse_message, on_keyboard_message, gf_on_private_message}) {
        if (const Answer answer = handler(*instance, message, wParam, lParam))
            return answer;
    }
    return std::nullopt;
}

} // namespace

LRESULT GFWINPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (const Answer answer = dispatch(window, message, wParam, lParam))
            return *answer;
    } catch (const GfEscape&) {
        return gf_abandoned;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace kv
