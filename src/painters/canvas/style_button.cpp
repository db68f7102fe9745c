#include "painters/canvas/style_button.h"

#include "platform/user/control_messages.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

struct StyleButton {
    bool down = false;
    bool tracking = false;
    HFONT font;
    HBITMAP up, pressed;
};

void paint(HWND window, const StyleButton& button)
{
    const PaintDC dc(window);
    const bool sunken = button.down || button.tracking;
    if (const HBITMAP picture = sunken ? button.pressed : button.up) {
        draw_bitmap(dc, GetClientRect(window), picture, SRCCOPY);
        return;
    }
    RECT face = draw_button_face(dc, GetClientRect(window), sunken);
    if (button.down)
        fill_solid(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (sunken)
        face = face.moved(1, 1);
    if (button.font)
        SelectObject(dc, button.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    draw_label(dc, GetWindowText(window), face, DT_CENTER | DT_VCENTER | DT_SINGLELINE, IsWindowEnabled(window));
}

bool inside(HWND window, LPARAM lParam)
{
    const RECT client = GetClientRect(window);
    const POINT at{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    return at.x >= client.left && at.x < client.right && at.y >= client.top && at.y < client.bottom;
}

LRESULT style_button_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        set_window_record(window, std::make_shared<StyleButton>());
    const auto button = window_record<StyleButton>(window);
    if (!button)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paint(window, *button);
        return 0;
    case gfd_style_button_get_state:
        return button->down ? 1 : 0;
    case gfd_style_button_set_state:
        if (button->down == (wParam != 0))
            return 0;
        button->down = wParam != 0;
        break;
    case WM_LBUTTONDOWN:
        button->tracking = true;
        SetCapture(window);
        break;
    case WM_LBUTTONUP:
        if (!button->tracking)
            return 0;
        button->tracking = false;
        ReleaseCapture();
        InvalidateRect(window, nullptr, false);
        if (inside(window, lParam))
            notify_parent(window, BN_CLICKED);
        return 0;
    case WM_SETFONT:
        button->font = HFONT{wParam};
        break;
    case gfd_style_button_set_bitmaps:
        button->up = HBITMAP{static_cast<std::uint16_t>(wParam)};
        button->pressed = HBITMAP{static_cast<std::uint16_t>(lParam)};
        break;
    case WM_ENABLE:
    case WM_SETTEXT:
        DefWindowProc(window, message, wParam, lParam);
        break;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
    InvalidateRect(window, nullptr, false);
    return 0;
}

} // namespace

void gfd_register_style_button_class()
{
    static const bool registered = [] {
        RegisterClass({.lpfnWndProc = style_button_procedure,
            .hCursor = LoadCursor({}, IDC_ARROW),
            .lpszClassName = std::string(gfd_style_button_class)});
        return true;
    }();
    (void)registered;
}

} // namespace kv
