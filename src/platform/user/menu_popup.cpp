/*
 * Opens a window for a menu, places it below or beside an anchor and paints it on request; it also
 * tells where an item lies and which menus are open. Each pop-up window carries a record of its
 * menu and owner, from which the window procedure and the two queries work. The class must be
 * registered before a menu is opened.
 */
#include "platform/user/menu_popup.h"

#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/menu_model.h"
#include "platform/user/menu_paint.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {

using namespace user;

namespace {

constexpr std::string_view popup_class = "#32768";

struct PopupRecord {
    MenuRef menu;
    HWND owner;
};

LRESULT popup_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto record = window_record<PopupRecord>(window);
    // A click on the menu must not take activation away from the window that is active.
    if (message == WM_MOUSEACTIVATE)
        return MA_NOACTIVATE;
    if (message != WM_PAINT || !record)
        return DefWindowProc(window, message, wParam, lParam);
    draw_popup_menu(PaintDC(window), *record->menu, record->owner);
    return 0;
}

// Along one axis: at `wanted` if that fits, else ending at `fallback_end` if that does, else against the screen's end.
int fitted_start(int wanted, int fallback_end, int length, int screen_length)
{
    // Beyond the main screen there is another, whose limits are not known.
    if (wanted + length <= screen_length || fallback_end > screen_length)
        return wanted;
    // Take a length of 200 on a screen of 640, wanted at 500. A fallback end of 450 gives 250; one
    // of 100 leaves too little room, so the result is 640 - 200 = 440. A length of 700 starts at
    // 0, not at -60.
    return std::max(fallback_end >= length ? fallback_end - length : screen_length - length, 0);
}

POINT popup_origin(SIZE size, const RECT& anchor, PopupSide side)
{
    const SIZE screen = desktop().rect.size();
    // Below an anchor, the pop-up flips to above it if there is no room, but sideways it only
    // slides back from the screen's edge.
    if (side == PopupSide::below) {
        return {fitted_start(anchor.left, std::max(anchor.left, screen.cx), size.cx, screen.cx),
            fitted_start(anchor.bottom, anchor.top, size.cy, screen.cy)};
    }
    // Here the flip is sideways and the slide is upward. Starting popup_border higher puts the
    // first item level with the item that opens the submenu.
    return {fitted_start(anchor.right, anchor.left, size.cx, screen.cx),
        fitted_start(anchor.top - popup_border, std::max(anchor.top, screen.cy), size.cy, screen.cy)};
}

std::optional<RECT> find_label(const Menu& menu, const MenuLayout& layout, POINT origin, std::string_view label)
{
    for (size_t index = 0; index < std::min(menu.items.size(), layout.boxes.size()); ++index) {
        if (without_prefix(menu.items[index].label()) == label)
            return layout.boxes[index].rect.moved(origin.x, origin.y);
    }
    return std::nullopt;
}

} // namespace

void user::register_menu_popup_class()
{
    RegisterClass({.lpfnWndProc = popup_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(popup_class)});
}

HWND user::open_menu_popup(HMENU handle, HWND owner, const RECT& anchor, PopupSide side)
{
    const MenuRef menu = find_menu(handle);
    if (!menu || menu->items.empty())
        return {};
    const SIZE size = lay_out_popup(*menu, owner).size;
    const POINT origin = popup_origin(size, anchor, side);
    const HWND popup =
        CreateWindowEx(WS_EX_TOPMOST, popup_class, "", WS_POPUP, origin.x, origin.y, size.cx, size.cy, owner);
    // The record must be in place before the window shows, since painting without one falls to the
    // default procedure. SW_SHOWNA shows the window without activating it.
    set_window_record(popup, std::make_shared<PopupRecord>(PopupRecord{menu, owner}));
    ShowWindow(popup, SW_SHOWNA);
    return popup;
}

std::optional<RECT> find_menu_item(HWND handle, std::string_view label)
{
    if (!handle) {
        const HWND popup = FindWindow(popup_class, "");
        const auto record = window_record<PopupRecord>(popup);
        if (!record)
            return std::nullopt;
        return find_label(
            *record->menu, lay_out_popup(*record->menu, record->owner), GetWindowRect(popup).origin(), label);
    }
    const WindowRef window = find_window(handle);
    const MenuRef menu = find_menu(GetMenu(handle));
    if (!menu)
        return std::nullopt;
    const RECT bar = frame_layout(*window).menu_bar;
    return find_label(*menu, lay_out_bar(*menu, handle, bar.width()), window_origin(*window) + bar.origin(), label);
}

std::vector<HMENU> open_popup_menus()
{
    std::vector<HMENU> menus;
    for (const HWND window : child_windows({})) {
        const auto record = window_record<PopupRecord>(window);
        // Putting each menu at the front turns round the order that child_windows gives.
        if (record && IsWindowVisible(window) && GetClassName(window) == popup_class)
            menus.insert(menus.begin(), record->menu->handle);
    }
    return menus;
}

} // namespace kv
