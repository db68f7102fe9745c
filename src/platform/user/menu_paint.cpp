/*
 * Paints a menu bar into a window's frame and a pop-up menu into its own window. Both take a fresh
 * layout, fill the background and go through the boxes, making an ItemPainter for each item. The
 * selection is read from the menu itself, so whoever changes it has only to repaint. An owner that
 * draws gets WM_DRAWITEM in the middle of this and may shrink the menu, so the loops check that
 * the item still exists before copying it.
 */
#include "platform/user/menu_paint.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/menu_model.h"
#include "platform/user/metrics.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system.h"

namespace kv::user {

namespace {

constexpr unsigned line_format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;

// One item about to be drawn. It is a copy, since an owner that draws may change the menu.
struct ItemPainter {
    HDC dc;
    HWND owner;
    HMENU menu;
    MenuItem item;
    RECT rect;
    bool is_selected;

    bool is_grayed() const { return item.flags & MF_GRAYED; }

    // Gray wins over the highlight: a selected item that is grayed has gray ink on the highlight
    // background.
    COLORREF ink() const
    {
        return GetSysColor(is_grayed() ? COLOR_GRAYTEXT : is_selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    }

    void draw_background() const { fill_solid(dc, rect, GetSysColor(is_selected ? COLOR_HIGHLIGHT : COLOR_MENU)); }

    void draw_text(std::string_view text, int left, unsigned format) const
    {
        SetTextColor(dc, ink());
        draw_label(
            dc, text, {left, rect.top, rect.right, rect.bottom}, line_format | format, !is_grayed() || is_selected);
    }

    void draw_content(int left) const
    {
        // A bitmap takes the place of the label and is centered by height: 12 rows in an item 20
        // high start 4 below its top. The colors set for it do not follow ink(), so graying or
        // selecting the item leaves them as they are.
        if (const Surface* picture = bitmap_pixels(item.content.bitmap)) {
            SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            const POINT origin{left, rect.top + (rect.height() - picture->height()) / 2};
            draw_bitmap(dc, RECT::at(origin, picture->size()), item.content.bitmap, SRCCOPY);
        } else {
            draw_text(item.label(), left, 0);
        }
    }

    void let_owner_draw() const
    {
        const unsigned state = (is_selected ? ODS_SELECTED : 0) | (is_grayed() ? ODS_GRAYED : 0)
            | (item.flags & MF_DISABLED ? ODS_DISABLED : 0) | (item.flags & MF_CHECKED ? ODS_CHECKED : 0);
        // The background is the plain menu color even for a selected item; the owner learns of the
        // selection from `state` and has to show it. Clip and colors change only after the DC is
        // saved, so that they do not carry over to the next item.
        fill_solid(dc, rect, GetSysColor(COLOR_MENU));
        const SavedDC saved(dc);
        IntersectClipRect(dc, rect);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        SetBkColor(dc, GetSysColor(COLOR_MENU));
        DRAWITEMSTRUCT asked{
            ODT_MENU, 0, item.command, ODA_DRAWENTIRE, state, HWND{menu.value}, dc, rect, item.content.data};
        SendMessage(owner, WM_DRAWITEM, 0, to_lparam(&asked));
    }

    void draw_on_bar() const
    {
        if (item.glyph != CaptionGlyph::none) {
            draw_caption_button(
                dc, {rect.left, rect.top + line_width, rect.right - line_width, rect.bottom}, item.glyph, is_selected);
        } else if (item.flags & MF_OWNERDRAW) {
            let_owner_draw();
        } else if (!item.is_separator()) {
            draw_background();
            draw_content(rect.left + bar_item_padding);
        }
    }

    void draw_in_popup(int shortcut_left) const
    {
        if (item.is_separator()) {
            // The line is two pixels high: in an item from 10 to 18 the middle is 14, and the edge
            // goes from 13 to 15.
            const int middle = rect.center().y;
            draw_edge(dc, {rect.left + 1, middle - 1, rect.right - 1, middle + 1}, Edge::thin_sunken);
            return;
        }
        if (item.flags & MF_OWNERDRAW) {
            let_owner_draw();
        } else {
            draw_background();
            if (item.flags & MF_CHECKED)
                draw_check_mark(dc, {rect.left, rect.top, rect.left + check_column_width, rect.bottom}, ink());
            draw_content(rect.left + check_column_width);
            draw_text(item.shortcut(), shortcut_left, DT_NOPREFIX);
        }
        // This stands outside the branches above, so an item that the owner draws gets its submenu
        // arrow too, on top of the owner's drawing.
        if (item.submenu)
            draw_arrow(dc, {rect.right - arrow_column_width, rect.top, rect.right, rect.bottom}, Arrow::right, ink());
    }
};

} // namespace

void draw_menu_bar(HDC dc, const Window& window, const RECT& place)
{
    const MenuRef menu = find_menu(window.menu);
    if (!menu)
        return;
    const MenuLayout layout = lay_out_bar(*menu, window.handle, place.width());
    const SavedDC saved(dc);
    IntersectClipRect(dc, place);
    fill_solid(dc, place, GetSysColor(COLOR_MENU));
    fill_solid(dc, {place.left, place.bottom - line_width, place.right, place.bottom}, GetSysColor(COLOR_BTNSHADOW));
    for (int index = 0; index < std::ssize(layout.boxes) && menu->item_at(index); ++index) {
        const RECT rect = layout.boxes[index].rect.moved(place.left, place.top);
        ItemPainter{dc, window.handle, menu->handle, menu->items[index], rect, index == menu->selected}.draw_on_bar();
    }
}

void draw_popup_menu(HDC dc, Menu& menu, HWND owner)
{
    const MenuLayout layout = lay_out_popup(menu, owner);
    const RECT inside = draw_edge(dc, RECT::at({}, layout.size), Edge::raised);
    fill_solid(dc, inside, GetSysColor(COLOR_MENU));
    for (int index = 0; index < std::ssize(layout.boxes) && menu.item_at(index); ++index) {
        const auto& [rect, shortcut_left] = layout.boxes[index];
        // Past index 0 such an item starts a column. Columns lie 4 apart, so a line from left - 3
        // to left - 1 leaves one pixel free on either side.
        if (index > 0 && (menu.items[index].flags & MF_MENUBARBREAK))
            draw_edge(dc, {rect.left - 3, inside.top, rect.left - 1, inside.bottom}, Edge::thin_sunken);
        ItemPainter{dc, owner, menu.handle, menu.items[index], rect, index == menu.selected}.draw_in_popup(
            shortcut_left);
    }
}

} // namespace kv::user
