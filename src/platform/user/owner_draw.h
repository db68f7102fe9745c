// What buttons, lists, combo boxes and menus tell an owner that draws their items.
#pragma once

#include "platform/types.h"

namespace kv {

inline constexpr unsigned ODT_MENU = 1;
inline constexpr unsigned ODT_LISTBOX = 2;
inline constexpr unsigned ODT_COMBOBOX = 3;
inline constexpr unsigned ODT_BUTTON = 4;

inline constexpr unsigned ODA_DRAWENTIRE = 0x01;
inline constexpr unsigned ODA_SELECT = 0x02;
inline constexpr unsigned ODA_FOCUS = 0x04;

inline constexpr unsigned ODS_SELECTED = 0x01;
inline constexpr unsigned ODS_GRAYED = 0x02;
inline constexpr unsigned ODS_DISABLED = 0x04;
inline constexpr unsigned ODS_CHECKED = 0x08;
inline constexpr unsigned ODS_FOCUS = 0x10;

struct MEASUREITEMSTRUCT {
    unsigned CtlType = 0;
    int CtlID = 0;
    int itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    LPARAM itemData = 0;
};

struct DRAWITEMSTRUCT {
    unsigned CtlType = 0;
    int CtlID = 0;
    int itemID = 0; // -1 in an empty list
    unsigned itemAction = 0;
    unsigned itemState = 0;
    HWND hwndItem{}; // holds the menu's handle for a menu item
    HDC hDC{};
    RECT rcItem{};
    LPARAM itemData = 0;
};

struct DELETEITEMSTRUCT {
    unsigned CtlType = 0;
    int CtlID = 0;
    int itemID = 0;
    HWND hwndItem{};
    LPARAM itemData = 0;
};

struct COMPAREITEMSTRUCT {
    unsigned CtlType = 0;
    int CtlID = 0;
    HWND hwndItem{};
    int itemID1 = 0;
    LPARAM itemData1 = 0;
    int itemID2 = 0;
    LPARAM itemData2 = 0;
};

} // namespace kv
