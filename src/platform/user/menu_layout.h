// Where the items of a menu bar or a pop-up menu lie. `owner` measures the items that it draws.
#pragma once

#include "platform/types.h"

#include <vector>

namespace kv::user {

struct Menu;

inline constexpr int bar_item_padding = 8;
inline constexpr int check_column_width = 20;
inline constexpr int arrow_column_width = 16;
inline constexpr int popup_border = 3;

struct ItemBox {
    RECT rect;
    int shortcut_left = 0;
};

struct MenuLayout {
    std::vector<ItemBox> boxes;
    SIZE size;

    // -1 for none.
    int index_at(POINT point) const;
};

// From the bar's corner; items that do not fit go on to further rows.
MenuLayout lay_out_bar(Menu& menu, HWND owner, int width);
int menu_bar_height(HMENU menu, HWND owner, int width);
// From the pop-up window's corner; items that do not fit the screen go on to further columns.
MenuLayout lay_out_popup(Menu& menu, HWND owner);

} // namespace kv::user
