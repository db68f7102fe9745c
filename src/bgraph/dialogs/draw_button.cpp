/*
 * Implements a button window that shows an icon above its caption and can be marked as selected.
 * Each window gets its own DrawButton record at creation; messages from outside set its state,
 * icon and font, and paint draws from it. Clicks and certain keys go to the parent as notices and
 * do not change the selection, so the parent decides which button is selected. The class must be
 * registered before such a button is created.
 */
#include "bgraph/draw_button.h"

#include "platform/display/keys.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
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

constexpr int padding = 3;

struct DrawButton {
    bool selected = false;
    HICON icon;
    HFONT font;
};

constexpr std::pair<int, DrawButtonNotice> key_notices[] = {{VK_DOWN, draw_button_down_key},
    {VK_LEFT, draw_button_left_key}, {VK_RIGHT, draw_button_right_key}, {VK_UP, draw_button_up_key},
    {VK_SPACE, draw_button_space_key}};

void paint(HWND window, const DrawButton& button)
{
    const PaintDC dc(window);
    const RECT face = draw_button_face(dc, GetClientRect(window), button.selected);
    if (button.selected)
        fill_solid(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT room = face.inflated(-padding, -padding);
    if (const IconImage* image = icon_image(button.icon)) {
        const RECT place = RECT::at({room.center().x - image->picture.width() / 2, room.top}, image->picture.size());
        draw_icon(dc, place, button.icon);
        // The caption gets the room left under the icon; without an icon it has the whole room.
        room.top = place.bottom;
    }
    SelectObject(dc, button.font);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    draw_label(dc, GetWindowText(window), room, DT_CENTER | DT_WORDBREAK, IsWindowEnabled(window));
    if (GetFocus() == window)
        DrawFocusRect(dc, face.inflated(-1, -1));
}

void set_selected(HWND window, DrawButton& button, bool selected)
{
    button.selected = selected;
    // Only a selected button is a tab stop. In a group with one selection, Tab therefore enters at
    // that button, and the arrow keys do the rest.
    const uint32_t style = window_style(window) & ~WS_TABSTOP;
    SetWindowLong(window, GWL_STYLE, selected ? style | WS_TABSTOP : style);
}

void on_key(HWND window, int pressed)
{
    for (const auto& [key, notice] : key_notices) {
        if (key == pressed)
            notify_parent(window, notice);
    }
}

LRESULT draw_button_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The record is attached first, and the message then goes on to DefWindowProc through the
    // default case, whose answer lets creation continue.
    if (message == WM_NCCREATE)
        set_window_record(window, std::make_shared<DrawButton>());
    const auto button = window_record<DrawButton>(window);
    if (!button)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paint(window, *button);
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog would use the arrow keys to move the focus itself, and on_key
        // would not see them.
        return DLGC_WANTARROWS;
    case draw_button_get_state:
        return button->selected;
    case WM_KEYDOWN:
        on_key(window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return notify_parent(window, draw_button_clicked);
    case WM_LBUTTONDBLCLK:
        return notify_parent(window, draw_button_double_clicked);
    case draw_button_set_state:
        set_selected(window, *button, wParam != 0);
        break;
    case draw_button_set_icon:
        button->icon = HICON{wParam};
        break;
    case WM_SETFONT:
        button->font = HFONT{wParam};
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        break;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
    InvalidateRect(window, nullptr, false);
    return 0;
}

} // namespace

void register_draw_button_class()
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
    RegisterClass({.style = CS_DBLCLKS,
        .lpfnWndProc = draw_button_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(draw_button_class)});
}

} // namespace kv
