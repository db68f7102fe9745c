/*
 * Measures the items of a menu and works out a rectangle for each, in rows for a bar and in
 * columns for a pop-up. Both ways start with measure_items, which may send messages to the owner;
 * after that only the stored sizes are read. Boxes are pushed in the order of the items, so a box
 * and its item share an index, and painting and hit testing rely on that.
 */
#include "platform/user/menu_layout.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text_out.h"
#include "platform/user/menu_model.h"
#include "platform/user/metrics.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv::user {

namespace {

constexpr int separator_height = 8;
constexpr int shortcut_gap = 16;
constexpr int column_gap = 4;
constexpr int bitmap_margin = 2;
constexpr unsigned break_flags = MF_MENUBREAK | MF_MENUBARBREAK;

ItemSize measure(const MenuItem& item, HWND owner)
{
    if (item.is_separator())
        return {.height = separator_height};
    if (item.flags & MF_OWNERDRAW) {
        MEASUREITEMSTRUCT asked{ODT_MENU, 0, item.command, 0, menu_row_height, item.content.data};
        SendMessage(owner, WM_MEASUREITEM, 0, to_lparam(&asked));
        return {.label_width = asked.itemWidth, .height = asked.itemHeight};
    }
    if (const Surface* picture = bitmap_pixels(item.content.bitmap))
        return {.label_width = picture->width(), .height = picture->height() + 2 * bitmap_margin};
    const ClientDC dc({});
    return {GetTextExtent(dc, without_prefix(item.label())).cx, GetTextExtent(dc, item.shortcut()).cx, menu_row_height};
}

// The owner may change the menu while it measures.
void measure_items(Menu& menu, HWND owner)
{
    for (int index = 0; menu.item_at(index); ++index) {
        if (menu.items[index].size)
            continue;
        // The empty size goes in before the owner is asked, so a layout that the owner starts from
        // within WM_MEASUREITEM skips this item instead of asking again without end. The owner may
        // also move or free the items, so measure gets a copy and the item is looked up again by
        // index.
        menu.items[index].size.emplace();
        const ItemSize size = measure(MenuItem(menu.items[index]), owner);
        if (MenuItem* item = menu.item_at(index))
            item->size = size;
    }
}

ItemSize size_of(const MenuItem& item)
{
    return item.size.value_or(ItemSize{});
}

int bar_item_width(const MenuItem& item)
{
    return item.glyph != CaptionGlyph::none ? menu_row_height : size_of(item).label_width + 2 * bar_item_padding;
}

void push_help_items_right(const Menu& menu, MenuLayout& layout)
{
    const auto first = std::ranges::find_if(menu.items, [](const MenuItem& item) { return item.flags & MF_HELP; });
    if (first == menu.items.end())
        return;
    // Of the items from the first help item on, those in the last row move by the room left in it:
    // with a bar 400 wide and the last item ending at 250, by 150. An item wider than the bar
    // would give a negative gap, which becomes 0.
    const RECT last = layout.boxes.back().rect;
    for (ItemBox& box : std::span(layout.boxes).subspan(first - menu.items.begin())) {
        if (box.rect.top == last.top)
            box.rect = box.rect.moved(std::max(layout.size.cx - last.right, 0), 0);
    }
}

// Places items from `first` on, until one starts another column; gives that one.
size_t lay_out_column(const Menu& menu, size_t first, int left, MenuLayout& layout)
{
    const int lowest = desktop().rect.height() - popup_border;
    ItemSize widest;
    int top = popup_border;
    size_t end = first;
    for (; end < menu.items.size(); ++end) {
        const ItemSize size = size_of(menu.items[end]);
        // The first item is taken even if it is too tall or has a break flag; otherwise the column
        // could stay empty and lay_out_popup would never advance.
        if (end > first && ((menu.items[end].flags & break_flags) || top + size.height > lowest))
            break;
        layout.boxes.push_back({RECT::at({left, top}, {0, size.height})});
        top += size.height;
        widest.label_width = std::max(widest.label_width, size.label_width);
        widest.shortcut_width = std::max(widest.shortcut_width, size.shortcut_width);
    }

    // An owner that draws a whole column gets the width it asked for, and room for a check mark.
    const bool is_owner_drawn = std::all_of(
        &menu.items[first], menu.items.data() + end, [](const MenuItem& item) { return item.flags & MF_OWNERDRAW; });
    // With left at 3, a label of 50 and a shortcut of 30, the shortcut starts at 3 + 20 + 50 + 16
    // = 89 and the column ends at 89 + 30 + 16 = 135.
    const int shortcut_left =
        left + check_column_width + widest.label_width + (widest.shortcut_width ? shortcut_gap : 0);
    const int right = is_owner_drawn ? left + check_mark_size + widest.label_width
                                     : shortcut_left + widest.shortcut_width + arrow_column_width;
    for (ItemBox& box : std::span(layout.boxes).subspan(first)) {
        box.rect.right = right;
        box.shortcut_left = shortcut_left;
    }
    layout.size = {right + popup_border, std::max(layout.size.cy, top + popup_border)};
    return end;
}

} // namespace

int MenuLayout::index_at(POINT point) const
{
    const auto found = std::ranges::find_if(boxes, [&](const ItemBox& box) { return box.rect.contains(point); });
    return found == boxes.end() ? no_item : static_cast<int>(found - boxes.begin());
}

MenuLayout lay_out_bar(Menu& menu, HWND owner, int width)
{
    measure_items(menu, owner);
    MenuLayout layout;
    POINT next;
    for (const MenuItem& item : menu.items) {
        const int item_width = bar_item_width(item);
        // At the start of a row next.x is 0, so an item wider than the whole bar stays there and
        // leaves no empty row before it.
        if (next.x > 0 && ((item.flags & break_flags) || next.x + item_width > width))
            next = {0, next.y + menu_row_height};
        layout.boxes.push_back({RECT::at(next, {item_width, menu_row_height})});
        next.x += item_width;
    }
    layout.size = {width, next.y + menu_row_height};
    push_help_items_right(menu, layout);
    return layout;
}

int menu_bar_height(HMENU handle, HWND owner, int width)
{
    const MenuRef menu = find_menu(handle);
    return menu ? lay_out_bar(*menu, owner, width).size.cy : 0;
}

MenuLayout lay_out_popup(Menu& menu, HWND owner)
{
    measure_items(menu, owner);
    MenuLayout layout;
    // The width so far includes the right border, which the next column takes back: at a width of
    // 138 it starts at 138 - 3 + 4 = 139.
    for (size_t first = 0; first < menu.items.size();)
        first =
            lay_out_column(menu, first, first == 0 ? popup_border : layout.size.cx - popup_border + column_gap, layout);
    return layout;
}

} // namespace kv::user
