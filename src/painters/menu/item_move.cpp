// Moving a menu item by dragging it: the inverted frame that follows the mouse, and where the item is put
// when the button is released; or by an arrow key, one place at a time.
#include "painters/menu/editing_helpers.h"
#include "painters/menu/menu_painter.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Puts the item behind the target of its own level, or first without one.
void move_behind(PmSheetData& sheet, PmMenuItem& item, PmMenuItem* target)
{
    // In three cases the item already stands where it is asked to go: it is its own target, it
    // follows the target, or it is first and no target is given. Returning here keeps the sheet
    // unmodified, and the relinking below depends on it, since an item can't be hung behind
    // itself.
    if (target == &item || (target && target->next.get() == &item)
        || (!target && (item.parent ? item.parent->first_child.get() : sheet.header->first_item.get()) == &item))
        return;
    std::unique_ptr<PmMenuItem>& head = item.parent ? item.parent->first_child : sheet.header->first_item;
    std::unique_ptr<PmMenuItem>* link = &head;
    // The item must be in this level; the loop has no test for the end of the list.
    while (link->get() != &item)
        link = &(*link)->next;
    std::unique_ptr<PmMenuItem> taken = std::move(*link);
    *link = std::move(taken->next);
    // The place is looked up after the item has been taken out. When C of A, B, C goes behind A,
    // A's next still owns B here; C takes over B and A takes over C, which gives A, C, B.
    std::unique_ptr<PmMenuItem>& place = target ? target->next : head;
    taken->next = std::move(place);
    place = std::move(taken);
    // List rows are drawn and hit by position, so the positions must follow the new order.
    pm_renumber(head.get());
    sheet.modified = true;
}

// Walks to the end of the level, as empty items may stand in it. The result is null when no item
// has text.
PmMenuItem* last_with_text(PmMenuItem* first)
{
    PmMenuItem* found = nullptr;
    for (; first; first = first->next.get())
        if (first->text && !first->text->empty())
            found = first;
    return found;
}

// Looking at the first item is enough: inherited items stand at the head of a level, and
// pm_end_move refuses a place in front of them or between them.
bool level_has_inherited(PmMenuItem* first)
{
    return first && first->inherited();
}

void end_move(PmSheetData& sheet)
{
    // The item is forgotten before the capture goes, so that code run by the loss of the capture
    // finds no move in progress.
    sheet.dragged_item = nullptr;
    sheet.move_mode = false;
    ReleaseCapture();
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet_window);
}

} // namespace

namespace {

// The frame is drawn by inverting, so drawing it twice over takes it away.
void invert_frame(HWND window, const RECT& frame)
{
    const HDC dc = GetDC(window);
    // R2_NOT flips the pixels under the pen whatever its colour, and the null brush leaves the
    // inside of the frame alone.
    const int mode = SetROP2(dc, R2_NOT);
    const auto pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const auto brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, frame);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    SetROP2(dc, mode);
    ReleaseDC(window, dc);
}

} // namespace

void pm_begin_move(PmSheetData& sheet, HWND window, PmMenuItem* hit, RECT frame, POINT mouse)
{
    // A second press during a move must not replace the item and the rectangle, or the frame on
    // the screen could no longer be taken away.
    if (sheet.dragged_item)
        return;
    if (!hit || !hit->text || hit->text->empty() || hit->inherited()) {
        if (hit && hit->inherited())
            MessageBeep(0);
        end_move(sheet);
        SetCursor(LoadCursor({}, IDC_ARROW));
        return;
    }
    sheet.dragged_item = hit;
    SetCapture(window);
    SetFocus(window);
    SetCursor(LoadCursor({}, IDC_SIZE));
    sheet.drag_frame = frame;
    sheet.drag_mouse = mouse;
    // From here on the frame is on the screen. Code that changes drag_frame or repaints the window
    // has to invert the old rectangle first.
    invert_frame(window, sheet.drag_frame);
}

RECT pm_bar_item_area(PmSheetData& sheet, const PmMenuItem& item)
{
    int x = sheet.bar_x;
    // Adds up the widths of the items ahead, from the first one shown. With bar_x 10, char_width 8
    // and one item ahead whose text is 40 wide, x becomes 10 + 40 + 16 = 66 and the frame's left
    // edge 62. Without text that item would count 96.
    for (PmMenuItem* each = pm_bar_item_at(sheet, sheet.bar_first); each && each != &item; each = each->next.get())
        x += each->text && !each->text->empty() ? pm_text_width(sheet, *each->text) + 2 * sheet.char_width
                                                : 12 * sheet.char_width;
    const int width = item.text && !item.text->empty() ? pm_text_width(sheet, *item.text) + 2 * sheet.char_width
                                                       : 12 * sheet.char_width;
    // The frame stands a little to the left of the item and above and below its text.
    return {x - 4, sheet.bar_y - 1 - 4, x + width, sheet.bar_y + sheet.char_height + 3 + 2};
}

RECT pm_list_row_area(PmSheetData& sheet, const PmMenuItem& item)
{
    // The same formula as in pm_hit_list_item, so a frame that hasn't moved drops on its own row.
    // Position 5 with list_top 3 and row_height 20 gives 2 * 20 + 2 = 42.
    const int top = (item.position - sheet.list_top) * sheet.row_height + 2;
    return {25, top, sheet.list_edit_width + 31, top + sheet.edit_height + 3};
}

void pm_track_bar_move(PmSheetData& sheet, HWND window, POINT mouse)
{
    if (!sheet.dragged_item)
        return;
    // Left of the window the strip scrolls back, an item at a time.
    if (mouse.x < 0 && sheet.bar_first > 0) {
        // Only some mouse positions scroll, such as -8 and -16; the others just record the mouse.
        // The frame is taken away before the strip changes and drawn again after the repaint,
        // otherwise the second inversion would meet other pixels and leave marks.
        if (mouse.x % 8 == 0) {
            invert_frame(window, sheet.drag_frame);
            --sheet.bar_first;
            sheet.current_bar_item = nullptr;
            pm_select_bar_item(sheet, pm_bar_item_at(sheet, sheet.bar_first));
            UpdateWindow(window);
            invert_frame(window, sheet.drag_frame);
        }
        sheet.drag_mouse = mouse;
        return;
    }
    invert_frame(window, sheet.drag_frame);
    // The left edge stops at 0. With the edge at 10 and the mouse going from 50 to 30, the larger
    // of -20 and -10 is taken.
    const int shift = std::max(mouse.x - sheet.drag_mouse.x, static_cast<int>(-sheet.drag_frame.left));
    sheet.drag_frame.left += shift;
    sheet.drag_frame.right += shift;
    sheet.drag_mouse = mouse;
    invert_frame(window, sheet.drag_frame);
}

void pm_track_list_move(PmSheetData& sheet, HWND window, POINT mouse)
{
    if (!sheet.dragged_item)
        return;
    // Above the window the list scrolls back, a row at a time.
    if (mouse.y < 0 && sheet.list_top > 0) {
        if (mouse.y % 8 == 0) {
            invert_frame(window, sheet.drag_frame);
            --sheet.list_top;
            InvalidateRect(window, nullptr, true);
            // Paints at once, so that the frame is inverted over the scrolled rows and not wiped
            // out by a later paint.
            UpdateWindow(window);
            invert_frame(window, sheet.drag_frame);
        }
        sheet.drag_mouse = mouse;
        return;
    }
    invert_frame(window, sheet.drag_frame);
    const int shift = std::max(mouse.y - sheet.drag_mouse.y, static_cast<int>(-sheet.drag_frame.top));
    sheet.drag_frame.top += shift;
    sheet.drag_frame.bottom += shift;
    sheet.drag_mouse = mouse;
    invert_frame(window, sheet.drag_frame);
}

void pm_end_bar_move(PmSheetData& sheet, HWND window)
{
    if (!sheet.dragged_item)
        return;
    invert_frame(window, sheet.drag_frame);
    // The frame's left edge decides where the item goes, not the mouse.
    const int drop = sheet.drag_frame.left;
    if (drop >= sheet.bar_x) {
        pm_end_move(sheet, pm_hit_bar_item(sheet, POINT{drop, sheet.bar_y}), false);
    } else if (sheet.bar_first > 0) {
        // Behind the item just before the first one shown.
        pm_end_move(sheet, pm_bar_item_at(sheet, sheet.bar_first - 1), false);
    } else {
        pm_end_move(sheet, nullptr, true);
    }
}

void pm_end_list_move(PmSheetData& sheet, HWND window)
{
    if (!sheet.dragged_item)
        return;
    invert_frame(window, sheet.drag_frame);
    const int drop = sheet.drag_frame.top;
    // Row 0 starts at 2, so a top edge of 2 or more lies on the rows shown or below them. Below
    // the last row the hit is null, which pm_end_move takes as the end of the level.
    if (drop > 1) {
        pm_end_move(sheet, pm_hit_list_item(sheet, drop), false);
        return;
    }
    PmMenuItem* owner = pm_level_owner(sheet);
    PmMenuItem* above = nullptr;
    // Above the first row of a scrolled list the target is the row that went out last at the top:
    // list_top 3 gives position 2.
    if (owner && sheet.list_top > 0)
        for (PmMenuItem* each = owner->first_child.get(); each; each = each->next.get())
            if (each->position == sheet.list_top - 1)
                above = each;
    if (above)
        pm_end_move(sheet, above, false);
    else
        pm_end_move(sheet, nullptr, true);
}

void pm_end_move(PmSheetData& sheet, PmMenuItem* target, bool before_first)
{
    // Kept in a local, as end_move clears dragged_item.
    PmMenuItem* item = sheet.dragged_item;
    end_move(sheet);
    if (!item)
        return;
    PmMenuItem* first = item->parent ? item->parent->first_child.get() : sheet.header->first_item.get();
    if (before_first) {
        if (level_has_inherited(first))
            MessageBeep(0);
        else
            move_behind(sheet, *item, nullptr);
    } else {
        // A miss or an empty target stands for the end of the level, and the item goes behind the
        // last one with text, so an empty item at the end stays last.
        if (!target || !target->text || target->text->empty())
            target = last_with_text(first);
        // There is no room between two inherited items, because the ancestor's values are matched
        // to them by order. Behind the last inherited one is allowed.
        if (target && target->inherited() && target->next && target->next->inherited())
            MessageBeep(0);
        else if (target)
            move_behind(sheet, *item, target);
    }
    // The item is selected again even if the move was refused.
    if (item->in_submenu)
        pm_select_list_item(sheet, item);
    else {
        sheet.current_bar_item = nullptr;
        pm_select_bar_item(sheet, item);
    }
}

void pm_cancel_move(PmSheetData& sheet, HWND window)
{
    if (!sheet.dragged_item)
        return;
    invert_frame(window, sheet.drag_frame);
    end_move(sheet);
}

void pm_move_by_key(PmSheetData& sheet, PmMenuItem& item, bool forward)
{
    if (sheet.dragged_item)
        return;
    if (!item.text || item.text->empty() || item.inherited()) {
        MessageBeep(0);
        end_move(sheet);
        return;
    }
    PmMenuItem* first = item.parent ? item.parent->first_child.get() : sheet.header->first_item.get();
    PmMenuItem* before = nullptr;
    PmMenuItem* two_before = nullptr;
    // Going back one place means standing behind the item two before: for C in A, B, C that is A,
    // which gives A, C, B. The second item has none, so it goes first.
    for (PmMenuItem* each = first; each && each != &item; each = each->next.get()) {
        two_before = before;
        before = each;
    }
    // pm_end_move takes its item from dragged_item, so a move by key poses as a drag that has no
    // frame.
    sheet.dragged_item = &item;
    if (forward)
        pm_end_move(sheet, item.next.get(), false);
    else if (two_before)
        pm_end_move(sheet, two_before, false);
    else
        pm_end_move(sheet, nullptr, true);
}

void pm_cancel_move(PmSheetData& sheet)
{
    if (!sheet.dragged_item)
        end_move(sheet);
}

PmMenuItem* pm_hit_list_item(PmSheetData& sheet, int y)
{
    PmMenuItem* owner = pm_level_owner(sheet);
    if (!owner)
        return nullptr;
    for (PmMenuItem* each = owner->first_child.get(); each; each = each->next.get()) {
        const int top = (each->position - sheet.list_top) * sheet.row_height + 2;
        if (y >= top && y < top + sheet.row_height)
            return each;
    }
    return nullptr;
}

} // namespace kv
