// Menus. An item is named by its command, searched through the submenus too, or with
// MF_BYPOSITION by its place in this menu.
#pragma once

#include "platform/kernel/module.h"
#include "platform/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr unsigned MF_BYCOMMAND = 0x0000;
inline constexpr unsigned MF_BYPOSITION = 0x0400;
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_UNCHECKED = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_BITMAP = 0x0004;
inline constexpr unsigned MF_CHECKED = 0x0008;
inline constexpr unsigned MF_POPUP = 0x0010;
inline constexpr unsigned MF_MENUBARBREAK = 0x0020;
inline constexpr unsigned MF_MENUBREAK = 0x0040;
inline constexpr unsigned MF_HILITE = 0x0080;
inline constexpr unsigned MF_OWNERDRAW = 0x0100;
inline constexpr unsigned MF_SEPARATOR = 0x0800;
inline constexpr unsigned MF_SYSMENU = 0x2000;
// On the bar, this item and those after it go to the right.
inline constexpr unsigned MF_HELP = 0x4000;
inline constexpr unsigned MF_MOUSESELECT = 0x8000;

inline constexpr unsigned TPM_LEFTBUTTON = 0x0000;
inline constexpr unsigned TPM_RIGHTBUTTON = 0x0002;
inline constexpr unsigned TPM_LEFTALIGN = 0x0000;
inline constexpr unsigned TPM_CENTERALIGN = 0x0004;
inline constexpr unsigned TPM_RIGHTALIGN = 0x0008;

// What an item shows: text ("&Open\tCtrl+O"), a bitmap (MF_BITMAP) or its owner's data
// (MF_OWNERDRAW).
struct MenuContent {
    MenuContent() = default;
    MenuContent(const char* label)
        : text(label)
    {
    }
    MenuContent(std::string_view label)
        : text(label)
    {
    }
    MenuContent(std::string label)
        : text(std::move(label))
    {
    }
    MenuContent(HBITMAP picture)
        : bitmap(picture)
    {
    }
    explicit MenuContent(LPARAM owner_data)
        : data(owner_data)
    {
    }

    std::string text;
    HBITMAP bitmap{};
    LPARAM data = 0;
};

// What an item does: send a command, or open a submenu (MF_POPUP).
struct MenuTarget {
    MenuTarget(int command)
        : value(static_cast<uint16_t>(command))
    {
    }
    MenuTarget(HMENU submenu)
        : value(submenu.value)
    {
    }

    uint16_t value;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the submenus too.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);

// A menu declared as data. An entry without text is a separator, one with items a submenu.
struct MenuTemplate {
    std::string_view text = {};
    int command = 0;
    unsigned flags = 0;
    std::vector<MenuTemplate> items = {};
};

HMENU LoadMenuIndirect(const std::vector<MenuTemplate>& items);

// For menus put together from shared parts: an item whose letter an item before it has takes the
// first letter of its own label that no item of its menu has, or loses its letter when there is
// none. Each submenu is a menu of its own.
void make_mnemonics_distinct(HMENU menu);

// A module declares its menus with add_resource. A pop-up menu is the first submenu of one.
struct MenuResource {
    std::vector<MenuTemplate> items;
};

// A new menu each time; none when the module has no such menu.
HMENU LoadMenu(HINSTANCE module, const ResourceId& id);

bool AppendMenu(HMENU menu, unsigned flags, MenuTarget target = 0, MenuContent content = {});
// Inserts before `item`; a position past the end, or -1, appends.
bool InsertMenu(HMENU menu, int item, unsigned flags, MenuTarget target = 0, MenuContent content = {});
// Destroys a submenu that it replaces.
bool ModifyMenu(HMENU menu, int item, unsigned flags, MenuTarget target, MenuContent content = {});
// DeleteMenu destroys the item's submenu; RemoveMenu leaves it to the caller.
bool DeleteMenu(HMENU menu, int item, unsigned flags);
bool RemoveMenu(HMENU menu, int item, unsigned flags);
// Both give the state before, or -1 if there is no such item.
int CheckMenuItem(HMENU menu, int item, unsigned flags);
int EnableMenuItem(HMENU menu, int item, unsigned flags);

// -1 for no menu.
int GetMenuItemCount(HMENU menu);
// -1 for a submenu or no item, 0 for a separator.
int GetMenuItemID(HMENU menu, int position);
// The item's flags; for a submenu their low byte, with its item count above. -1 for no item.
int GetMenuState(HMENU menu, int item, unsigned flags);
std::string GetMenuString(HMENU menu, int item, unsigned flags);
HMENU GetSubMenu(HMENU menu, int position);
// Width in the low word, height in the high.
uint32_t GetMenuCheckMarkDimensions();

// A window destroys the menu it has at its end, but not one that is replaced.
HMENU GetMenu(HWND window);
bool SetMenu(HWND window, HMENU menu);
void DrawMenuBar(HWND window);
// The window's own copy; `revert` throws that away and gives none.
HMENU GetSystemMenu(HWND window, bool revert);
// Returns when the menu has closed. The chosen command is posted to `owner`.
bool TrackPopupMenu(HMENU menu, unsigned flags, int x, int y, HWND owner);
// Where, on the screen, a pop-up that the keys open for what lies at `place` (in the window's client coordinates) is
// given: the middle of the part of it that the window shows, inside the client areas of the windows that it lies in
// and the screen; where none of it shows, the point of what the window shows nearest to its middle. An empty `place`
// is a point, kept where it lies on what the window shows or on its edge.
POINT shown_popup_point(HWND window, const RECT& place);

} // namespace kv
