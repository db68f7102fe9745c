// The painter's windows: the strip of menu-bar items with its edit, the list of one drop-down level
// with its edit, the attribute panel of the current item, and the subclass of the four edits that
// turns keys into steps between items and copies what is typed into the item as it is typed. Moving an
// item by dragging it is in item_move.cpp.
#include "painters/menu/editing_helpers.h"
#include "painters/menu/menu_painter.h"

#include "frame/sheets.h"
#include "objmgr/script_index.h"
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar.h"

#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace kv {

// A fresh device context holds the default font, so the sheet's own is selected before measuring.
// The strip, the edits and the panel are laid out from these widths, which must come from the font
// that painting uses.
int pm_text_width(PmSheetData& sheet, std::string_view text)
{
    ClientDC dc(sheet.painter_window);
    if (sheet.font)
        SelectObject(dc, sheet.font);
    return GetTextExtent(dc, text).cx;
}

// An index of zero or less gives the first item, and one past the end gives null.
PmMenuItem* pm_bar_item_at(PmSheetData& sheet, int index)
{
    PmMenuItem* item = sheet.header->first_item.get();
    for (int i = 0; item && i < index; ++i)
        item = item->next.get();
    return item;
}

// Gives the chain positions 0, 1, 2 and so on. The list places its rows by position, not by their
// place in the chain, so a change of the chain has to be followed by this before painting or hit
// testing.
void pm_renumber(PmMenuItem* first)
{
    std::int16_t position = 0;
    for (; first; first = first->next.get())
        first->position = position++;
}

// The owner of the level that the list shows.
PmMenuItem* pm_level_owner(PmSheetData& sheet)
{
    // The current list item decides first, then the level last shown, then the bar item. The later
    // choices matter while no list item is current, as after the last row of a level was deleted.
    // The result is null when there is no bar item either.
    if (sheet.current_list_item && sheet.current_list_item->parent)
        return sheet.current_list_item->parent;
    if (sheet.shown_level)
        return sheet.shown_level;
    return sheet.current_bar_item;
}

namespace {

constexpr std::string_view submenu_class = "SubMenu";
// Used both as the limit of the item edits and as the cut in pm_store_item_text, so the two stay
// equal.
constexpr int item_text_limit = 64;
// Commands that an edit posts to itself after a key, so that its text is read once the edit has
// taken the key in.
constexpr unsigned edit_char_command = 7181;
constexpr unsigned name_char_command = 7182;

// The procedures that the subclassed edits had.
std::map<std::uint16_t, WNDPROC>& saved_procedures()
{
    // Shared by the edits of all sheets and keyed by window handle. make_edit adds an entry, and
    // the subclass removes it at WM_DESTROY, before the handle can be given to another window.
    static std::map<std::uint16_t, WNDPROC> procedures;
    return procedures;
}

// Climbs from the window through its parents until one carries sheet data. The list edit lies one
// window deeper than the other edits, and this serves both depths; null means that the top was
// reached without a sheet.
PmSheetData* sheet_of(HWND window)
{
    for (HWND each = window; each; each = GetParent(each))
        if (PmSheetData* sheet = sys_sheet_data<PmSheetData>(nullptr, each))
            return sheet;
    return nullptr;
}

PmMenuItem* last_of(PmMenuItem* first)
{
    while (first && first->next)
        first = first->next.get();
    return first;
}

// Items link only forward, so the level is walked from its head: the parent's first child, or the
// first bar item when there is no parent. The first item of a level gives null.
PmMenuItem* previous_of(PmMenuItem& item, PmSheetData& sheet)
{
    PmMenuItem* each = item.parent ? item.parent->first_child.get() : sheet.header->first_item.get();
    PmMenuItem* previous = nullptr;
    for (; each && each != &item; each = each->next.get())
        previous = each;
    return previous;
}

// The item knows its parent, but the parent does not hold it yet: the caller has to link it into
// the chain, and to renumber when it goes in front of others.
std::unique_ptr<PmMenuItem> new_child(PmSheetData& sheet, PmMenuItem& parent, std::int16_t position)
{
    std::unique_ptr<PmMenuItem> item = pm_alloc_item(sheet);
    item->parent = &parent;
    item->in_submenu = 1;
    item->position = position;
    return item;
}

// Adds an empty row at the end of a level whose last row has a text.
void keep_empty_row(PmSheetData& sheet, PmMenuItem& owner)
{
    // Leaves the level with at least one row and a place to type after the last text. Calling it
    // again changes nothing while the last row is empty, so it can run on each paint.
    PmMenuItem* last = last_of(owner.first_child.get());
    if (!last) {
        owner.first_child = new_child(sheet, owner, 0);
        return;
    }
    if (last->text && !last->text->empty())
        last->next = new_child(sheet, owner, static_cast<std::int16_t>(last->position + 1));
}

// With a character width of 8, an empty item gets 96, a text 30 wide gets 30 + 16 + 2 = 48, and a
// text 5 wide gets the minimum of 32 instead of 23.
int bar_edit_width(PmSheetData& sheet, const PmMenuItem& item)
{
    // Room for the caret and the edit's margins besides the text.
    return item.text && !item.text->empty()
        ? std::max(pm_text_width(sheet, *item.text) + 2 * sheet.char_width + 2, 4 * sheet.char_width)
        : 12 * sheet.char_width;
}

LRESULT subclass_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

HWND make_edit(PmSheetData& sheet, HWND parent, int id, uint32_t style, int limit)
{
    const HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 0, 0,
        12 * sheet.char_width, sheet.edit_height + 2, parent, child_id(id));
    if (sheet.font)
        SendMessage(edit, WM_SETFONT, sheet.font.value);
    SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit));
    // The edit's own procedure is stored before the subclass goes in, because the subclass answers
    // 0 to messages of a window that it does not find in the map.
    saved_procedures()[edit.value] = reinterpret_cast<WNDPROC>(GetWindowLong(edit, GWL_WNDPROC));
    SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(&subclass_procedure));
    return edit;
}

void draw_line(HDC dc, int system_color, std::initializer_list<POINT> points)
{
    const Selected pen{dc, KVC_GET3DPEN(system_color)};
    Polyline(dc, points);
}

// A sunken frame around a box: shadow and frame colour above and to the left, face and highlight below
// and to the right.
void draw_3d_frame(HDC dc, const RECT& box)
{
    // The frame reaches outside the box: for a box from 10,10 to 50,30 the shadow starts at 9,30,
    // rises to 9,9 and runs right to 51,9. Filling the box therefore comes before this call, or it
    // would cover the inner lines.
    const auto [left, top, right, bottom] = box;
    draw_line(dc, COLOR_BTNSHADOW, {{left - 1, bottom}, {left - 1, top - 1}, {right + 1, top - 1}});
    draw_line(dc, COLOR_WINDOWFRAME, {{left, bottom - 1}, {left, top}, {right, top}});
    draw_line(dc, COLOR_BTNFACE, {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1}});
    draw_line(dc, COLOR_BTNHIGHLIGHT, {{left - 1, bottom}, {right, bottom}, {right, top - 2}});
}

// The painter's two small pictures, a solid triangle pointing right: the marker of the current row (its
// top left corner at x, y) and the arrow of an item whose drop-down has items (centred on the row's
// middle at y).
void draw_triangle(HDC dc, int x, int y, int height)
{
    const Selected pen{dc, GetStockObject(BLACK_PEN)};
    const Selected brush{dc, GetStockObject(BLACK_BRUSH)};
    // With height 10 at 8,y the corners are 8,y then 13,y+5 then 8,y+10, so the triangle is half
    // as wide as it is high.
    const POINT points[] = {{x, y}, {x + height / 2, y + height / 2}, {x, y + height}};
    Polygon(dc, points);
}

void draw_marker(HDC dc, PmSheetData& sheet, int row_y)
{
    // Centres the marker in the row: an edit height of 20 puts it 5 below the row's top. It stands
    // in the margin left of the item boxes, which start at 27.
    draw_triangle(dc, 8, row_y + (sheet.edit_height - 10) / 2, 10);
}

void draw_arrow(HDC dc, int x, int middle_y)
{
    draw_triangle(dc, x, middle_y - 4, 8);
}

void draw_shortcut(HDC dc, PmSheetData& sheet, const PmMenuItem& item, int y)
{
    // One character to the right of the item box, which starts at 27. With a box width of 200 and
    // a character width of 8 the shortcut box runs from 235 to 331.
    const int x = 27 + sheet.list_edit_width + sheet.char_width;
    const RECT box{x, y, x + 12 * sheet.char_width, y + sheet.edit_height};
    FillRect(dc, box, GetSysColorBrush(COLOR_WINDOW));
    draw_3d_frame(dc, box);
    const std::string shortcut = pm_shortcut_display(item);
    if (!shortcut.empty())
        DrawText(dc, shortcut, RECT{box.left + 2, box.top, box.right, box.bottom}, DT_SINGLELINE | DT_VCENTER);
}

// The item edit of the current item's level.
HWND item_edit(PmSheetData& sheet)
{
    // One edit serves the whole bar and another the whole shown level; in_submenu tells which of
    // them holds the current item's text.
    if (!sheet.current_item)
        return {};
    return sheet.current_item->in_submenu ? sheet.list_edit : sheet.bar_edit;
}

// A box that does not exist yet is skipped, so the selection code can call this before the
// attribute panel is created.
void check_box(HWND box, bool checked)
{
    if (box)
        SendMessage(box, BM_SETCHECK, checked ? 1 : 0);
}

LRESULT list_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PmSheetData* sheet = sheet_of(GetParent(window));
    if (!sheet)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        // The edit is moved before painting begins, so that what it uncovers is painted with the rest.
        pm_place_list_edit(*sheet);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        pm_paint_list(*sheet, dc);
        EndPaint(window, paint);
        return 0;
    }
    case WM_COMMAND:
        // The message uses the 16-bit packing: the control id is in wParam and the notification
        // code in the high word of lParam.
        if (LOWORD(wParam) == pm_list_edit && HIWORD(lParam) == EN_SETFOCUS) {
            PmMenuItem* owner = pm_level_owner(*sheet);
            // A drop-down may not be entered under a bar item without a text, unless that is the
            // bar's one item. The way back to the bar edit is posted, so that it happens after
            // this change of focus has finished, and busy is left set meanwhile.
            if (owner == sheet->current_bar_item && pm_bar_count(*sheet->header) > 1 && owner && !owner->text) {
                sheet->busy = true;
                pm_message_box(*sheet, sheet->bar_edit, "Empty item, enter the menuitem", MB_OK | MB_ICONEXCLAMATION);
                PostMessage(
                    sheet->painter_window, WM_COMMAND, pm_command_refocus, static_cast<LPARAM>(sheet->bar_edit.value));
                return 0;
            }
            if (owner && owner->text)
                pm_check_unique_on_leave(*owner, *sheet);
            if (sheet->current_list_item) {
                // The focus decides which item is current: entering the list edit makes it the
                // list's item, as WM_SETFOCUS on the bar edit makes it the bar's.
                sheet->current_item = sheet->current_list_item;
                pm_show_item_attributes(*sheet);
            }
        }
        return 0;
    case WM_VSCROLL: {
        const int code = LOWORD(wParam);
        // Line and page both move one row. A thumb position becomes a relative step: dropped at 7
        // while the list starts at 4, it gives 3. Other scroll codes leave the step at 0 and do
        // nothing.
        int step = 0;
        if (code == SB_LINEUP || code == SB_PAGEUP)
            step = -1;
        else if (code == SB_LINEDOWN || code == SB_PAGEDOWN)
            step = 1;
        else if (code == SB_THUMBPOSITION)
            step = static_cast<int>(LOWORD(lParam)) - sheet->list_top;
        if (step == 0 || pm_check_current_item(*sheet, false) == 1 || sheet->busy)
            return 0;
        int count = 0;
        if (PmMenuItem* owner = pm_level_owner(*sheet))
            for (PmMenuItem* each = owner->first_child.get(); each; each = each->next.get())
                ++count;
        // Six rows allow 0 to 5; the inner maximum keeps the upper bound from going below zero for
        // an empty level. The paint that follows calls pm_place_list_edit, which moves list_top
        // again if the current row would be out of view.
        sheet->list_top = std::clamp(sheet->list_top + step, 0, std::max(0, count - 1));
        InvalidateRect(window, nullptr, true);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (sheet->move_mode) {
            // The coordinates are signed 16-bit values, so a point left of or above the window has
            // to keep its minus sign.
            const POINT mouse{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
            PmMenuItem* hit = pm_hit_list_item(*sheet, mouse.y);
            pm_begin_move(*sheet, window, hit, hit ? pm_list_row_area(*sheet, *hit) : RECT{}, mouse);
            return 0;
        }
        // The item being left is checked before anything changes; an answer of 1 or a busy sheet
        // keeps it current and drops the click.
        if (pm_check_current_item(*sheet, false) == 1 || sheet->busy)
            return 0;
        check_box(sheet->lock_name_box, true);
        sheet->lock_name = true;
        // The panel's edits keep what was typed into them when they lose the focus, which has to
        // happen while the item they show is still the current one.
        SetFocus(window);
        const int y = static_cast<std::int16_t>(HIWORD(lParam));
        PmMenuItem* owner = pm_level_owner(*sheet);
        if (!owner)
            return 0;
        for (PmMenuItem* each = owner->first_child.get(); each; each = each->next.get()) {
            // The same arithmetic as in pm_paint_list. With a row height of 20 and list_top 3,
            // position 5 covers 42 to 61. A click below the last row selects nothing.
            const int top = (each->position - sheet->list_top) * sheet->row_height + 2;
            if (y >= top && y < top + sheet->row_height) {
                pm_select_list_item(*sheet, each);
                break;
            }
        }
        return 0;
    }
    case WM_LBUTTONUP:
        pm_end_list_move(*sheet, window);
        return 0;
    case WM_CANCELMODE:
        pm_cancel_move(*sheet, window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_MOUSEMOVE:
        if (sheet->move_mode && sheet->dragged_item && (wParam & MK_LBUTTON))
            pm_track_list_move(*sheet, window,
                POINT{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))});
        else if (!sheet->move_mode)
            SetCursor(LoadCursor({}, IDC_ARROW));
        return 0;
    case WM_LBUTTONDBLCLK:
        // The right-hand 15 pixels hold the arrow of a row. The first click of the pair has
        // already made the row current, so the command opens the level under it.
        if (static_cast<std::int16_t>(LOWORD(lParam)) >= sheet->list_width - 15)
            SendMessage(sheet->painter_window, WM_COMMAND, pm_command_next_level);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void key_step(HWND window, PmSheetData& sheet, int step)
{
    // The direction is left in the sheet for pm_bar_step or pm_list_step, which the command sent
    // at the end leads to; they set it back to 0.
    sheet.step = step;
    if (window == sheet.name_edit) {
        if (sheet.current_item)
            pm_commit_item_name(*sheet.current_item, sheet);
    } else {
        // From an item edit the step is given up when the check answers 1 or the sheet is busy,
        // and -1 asks for the name to be committed first. From the name edit the name is committed
        // without this check.
        const int answer = pm_check_current_item(sheet, false);
        if (sheet.busy || answer == 1)
            return;
        if (answer == -1 && sheet.current_item)
            pm_commit_item_name(*sheet.current_item, sheet);
    }
    if (!sheet.current_item)
        return;
    check_box(sheet.lock_name_box, true);
    sheet.lock_name = true;
    SendMessage(
        sheet.painter_window, WM_COMMAND, sheet.current_item->in_submenu ? pm_command_list_step : pm_command_bar_step);
}

LRESULT subclass_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto found = saved_procedures().find(window.value);
    if (found == saved_procedures().end())
        return 0;
    // Copied out of the map because the entry is erased at WM_DESTROY while the procedure is still
    // needed for that last message.
    const WNDPROC own = found->second;
    if (message == WM_DESTROY) {
        saved_procedures().erase(found);
        return CallWindowProc(own, window, message, wParam, lParam);
    }
    PmSheetData* sheet = sheet_of(window);
    // Without a sheet or a current item the window behaves as a plain edit. The code below relies
    // on this and uses current_item without testing it, as in WM_SETFOCUS.
    if (!sheet || !sheet->current_item)
        return CallWindowProc(own, window, message, wParam, lParam);
    // Alt and a letter of the attribute panel reach its control from any of the edits; the other
    // letters open the menus.
    if (message == WM_SYSCHAR && take_mnemonic(sheet->painter_window, window, static_cast<char>(wParam)))
        return 0;
    const bool is_name = window == sheet->name_edit;
    const bool is_microhelp = window == sheet->microhelp_edit;
    // The microhelp edit keeps its own handling of Tab, Return and the arrows; its text is stored
    // when the focus leaves it, not at each key.
    if (is_microhelp) {
        if (message == WM_KILLFOCUS)
            pm_keep_typed_microhelp(*sheet);
        return CallWindowProc(own, window, message, wParam, lParam);
    }
    // The edit covers the current item, so a press meant to drag that item lands here. It is
    // passed to the window underneath in that window's coordinates, where the move begins as for
    // any other item.
    if (message == WM_LBUTTONDOWN && sheet->move_mode && (window == sheet->bar_edit || window == sheet->list_edit)) {
        const HWND owner = GetParent(window);
        POINT point{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
        ClientToScreen(window, point);
        ScreenToClient(owner, point);
        SendMessage(owner, WM_LBUTTONDOWN, wParam, MAKELONG(point.x, point.y));
        return 0;
    }
    // In move mode the arrows along the level move the item itself instead of stepping between
    // items: Left and Right on the bar, Up and Down in the list. Escape cancels the move, and
    // other keys go on to the normal handling below.
    if (message == WM_KEYDOWN && sheet->move_mode && (window == sheet->bar_edit || window == sheet->list_edit)) {
        const bool on_bar = window == sheet->bar_edit;
        const int back = on_bar ? VK_LEFT : VK_UP;
        const int forward = on_bar ? VK_RIGHT : VK_DOWN;
        if (static_cast<int>(wParam) == back || static_cast<int>(wParam) == forward) {
            if (PmMenuItem* item = on_bar ? sheet->current_bar_item : sheet->current_list_item)
                pm_move_by_key(*sheet, *item, static_cast<int>(wParam) == forward);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            pm_cancel_move(*sheet);
            return 0;
        }
    }
    switch (message) {
    case WM_KEYDOWN: {
        int step = 0;
        switch (static_cast<int>(wParam)) {
        case VK_TAB:
            step = (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1;
            break;
        case VK_UP:
            step = -1;
            break;
        case VK_RETURN:
        case VK_DOWN:
            step = 1;
            break;
        default:
            // Keys that do not step belong to the edit itself, such as Left, Right and Home for
            // its caret.
            return CallWindowProc(own, window, message, wParam, lParam);
        }
        key_step(window, *sheet, step);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_UP || wParam == VK_DOWN)
            return 0;
        // Delete produces no WM_CHAR, so its release stands in for one and has the changed text
        // stored.
        if (wParam == VK_DELETE)
            PostMessage(
                window, WM_COMMAND, is_name ? name_char_command : edit_char_command, static_cast<LPARAM>(wParam));
        return CallWindowProc(own, window, message, wParam, lParam);
    case WM_CHAR:
        // These keys already acted on WM_KEYDOWN; letting their characters through would give the
        // edit input that it is not meant to have.
        if (wParam == '\r' || wParam == '\t')
            return 0;
        // Posted before the edit gets the character but delivered after it, so the handler below
        // reads the text with the character in it.
        PostMessage(window, WM_COMMAND, is_name ? name_char_command : edit_char_command, static_cast<LPARAM>(wParam));
        return CallWindowProc(own, window, message, wParam, lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == edit_char_command) {
            pm_store_item_text(window, *sheet);
            const int code = static_cast<int>(lParam);
            // The range test comes before the cast to char. Backspace arrives as 8, and Delete as
            // 46, its virtual key posted from WM_KEYUP; both change the text and so the name
            // derived from it.
            if ((code < 128 && pm_is_name_char(static_cast<char>(code))) || code == 8 || code == 12 || code == 46)
                pm_derive_item_name(window, *sheet);
            // Typing into the last bar item adds a blank one after it, so the bar keeps a place
            // for the next item. The test of next stops a second one from being added at the
            // following key.
            if (window == sheet->bar_edit && sheet->current_bar_item && !sheet->current_bar_item->next
                && !GetWindowText(window).empty()) {
                sheet->current_bar_item->next = pm_alloc_item(*sheet);
                pm_renumber(sheet->header->first_item.get());
            }
            if (window == sheet->bar_edit)
                InvalidateRect(sheet->painter_window, nullptr, true);
            return 0;
        }
        if (LOWORD(wParam) == name_char_command) {
            pm_store_typed_name(*sheet);
            return 0;
        }
        return CallWindowProc(own, window, message, wParam, lParam);
    case WM_SETFOCUS:
        if (window == sheet->bar_edit && sheet->current_bar_item && sheet->current_item != sheet->current_bar_item) {
            PmMenuItem& left = *sheet->current_item;
            // An item without a text may be left only when it is the last of its level, where it
            // is the spare row. Otherwise it stays current. busy is set around the box because the
            // box itself moves the focus and sets off these handlers again.
            if (left.in_submenu && !left.text && left.next) {
                sheet->busy = true;
                pm_message_box(*sheet, window, "Empty item, enter the menuitem", MB_OK | MB_ICONEXCLAMATION);
                sheet->busy = false;
                return CallWindowProc(own, window, message, wParam, lParam);
            }
            if (left.next && left.text)
                pm_check_unique_on_leave(left, *sheet);
            sheet->current_item = sheet->current_bar_item;
            pm_show_item_attributes(*sheet);
        }
        if (is_name) {
            const HWND edit = item_edit(*sheet);
            (void)edit;
            // The item is checked before its name can be edited. If that leaves the sheet busy,
            // the edit does not get the focus message.
            pm_check_current_item(*sheet, false);
            if (sheet->busy)
                return 0;
        }
        return CallWindowProc(own, window, message, wParam, lParam);
    case WM_KILLFOCUS:
        // Leaving the name edit by mouse commits the name too, unless the item check answers 1 or
        // the sheet is busy.
        if (is_name && sheet->current_item) {
            const int answer = pm_check_current_item(*sheet, false);
            if (!sheet->busy && answer != 1)
                pm_commit_item_name(*sheet->current_item, *sheet);
        }
        return CallWindowProc(own, window, message, wParam, lParam);
    default:
        return CallWindowProc(own, window, message, wParam, lParam);
    }
}

} // namespace

void pm_create_list_window(PmSheetData& sheet)
{
    WNDCLASS window_class;
    window_class.style = 0x000B;
    window_class.lpfnWndProc = list_procedure;
    window_class.hCursor = LoadCursor({}, IDC_ARROW);
    window_class.hbrBackground = HBRUSH{static_cast<std::uint16_t>(COLOR_BTNFACE + 1)};
    window_class.lpszClassName = std::string(submenu_class);
    RegisterClass(window_class); // already there for a second sheet
    sheet.list_window = CreateWindow(submenu_class, "", WS_CHILD | WS_VISIBLE | WS_BORDER, sheet.list_x, sheet.list_y,
        sheet.list_width, sheet.list_height + 1, sheet.painter_window);
    // Starts one pixel before the list's right edge so that the two borders fall on each other: a
    // list at 10 that is 300 wide has its bar at 309. Its parent is the painter window, not the
    // list.
    sheet.list_scroll = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT,
        sheet.list_x + sheet.list_width - 1, sheet.list_y, GetSystemMetrics(SM_CXVSCROLL), sheet.list_height + 1,
        sheet.painter_window, child_id(pm_list_scroll));
}

void pm_create_bar_edit(PmSheetData& sheet)
{
    // Created once and then only moved, so this can be called again when the layout changes.
    if (!sheet.bar_edit)
        sheet.bar_edit = make_edit(sheet, sheet.painter_window, pm_bar_edit, 0, item_text_limit);
    MoveWindow(sheet.bar_edit, sheet.bar_x - 1, sheet.bar_y - 3, 12 * sheet.char_width, 3 * sheet.char_height / 2);
}

void pm_create_list_edit(PmSheetData& sheet)
{
    // The edit is a child of the list window, so pm_create_list_window has to run first.
    if (!sheet.list_edit)
        sheet.list_edit = make_edit(sheet, sheet.list_window, pm_list_edit, 0, item_text_limit);
    MoveWindow(sheet.list_edit, 27, 3, sheet.list_edit_width, sheet.edit_height);
}

void pm_store_item_text(HWND edit, PmSheetData& sheet)
{
    // The text goes to the current item whichever edit is passed, so that edit must be the one
    // showing the current item.
    PmMenuItem* item = sheet.current_item;
    if (!item)
        return;
    // All that the edit takes is kept; a key that typed nothing, such as Esc, changes nothing.
    std::string text = GetWindowText(edit).substr(0, item_text_limit);
    // A missing text and an empty one count as equal, so visiting an empty item does not mark the
    // menu as modified.
    if (item->text.value_or(std::string()) == text)
        return;
    item->text = text.empty() ? std::nullopt : std::optional<std::string>(text);
    item->flags |= pm_changed_text;
    sheet.modified = true;
}

PmMenuItem* pm_hit_bar_item(PmSheetData& sheet, POINT point)
{
    if (point.y < sheet.bar_y - 1 || point.y > sheet.bar_y + sheet.char_height + 3)
        return nullptr;
    int x = sheet.bar_x;
    // Starts at the first item scrolled into view and adds up widths. With bar_x 10, a character
    // width of 8 and texts 40 and 30 wide, the first item covers 10 to 65 and the second 66 to
    // 111.
    for (PmMenuItem* item = pm_bar_item_at(sheet, sheet.bar_first); item; item = item->next.get()) {
        const int width = item->text && !item->text->empty() ? pm_text_width(sheet, *item->text) + 2 * sheet.char_width
                                                             : 12 * sheet.char_width;
        if (point.x >= x && point.x < x + width)
            return item;
        x += width;
    }
    return nullptr;
}

void pm_place_bar_edit(PmSheetData& sheet)
{
    if (!sheet.bar_edit)
        return;
    // Adds up the same widths as pm_paint_painter, so the edit lands in the gap that painting
    // leaves for the current item. An item scrolled off to the left is not met, and the edit then
    // stays where it was.
    int x = sheet.bar_x + 2;
    for (PmMenuItem* item = pm_bar_item_at(sheet, sheet.bar_first); item; item = item->next.get()) {
        if (item == sheet.current_bar_item) {
            MoveWindow(sheet.bar_edit, x - 3, sheet.bar_y - 3, bar_edit_width(sheet, *item), 3 * sheet.char_height / 2);
            return;
        }
        x += item->text && !item->text->empty() ? pm_text_width(sheet, *item->text) + 2 * sheet.char_width
                                                : 2 * sheet.char_width;
    }
}

void pm_paint_painter(PmSheetData& sheet, HDC dc)
{
    if (sheet.font)
        SelectObject(dc, sheet.font);
    SetBkMode(dc, TRANSPARENT);
    const RECT all{0, 0, sheet.client_width, sheet.client_height};
    FillRect(dc, all, GetSysColorBrush(COLOR_BTNFACE));
    TextOut(dc, sheet.bar_x, sheet.top_margin, "Menu Bar Items:");
    // The strip: the edit, placed before painting began, stands on the current bar item.
    int x = sheet.bar_x + 2;
    for (PmMenuItem* item = pm_bar_item_at(sheet, sheet.bar_first); item; item = item->next.get()) {
        if (item == sheet.current_bar_item) {
            // The current item's text is not drawn, since the edit shows it; the items after it
            // start 4 beyond the edit's width.
            x += bar_edit_width(sheet, *item) + 4;
            continue;
        }
        if (item->text && !item->text->empty()) {
            // As the menu bar shows it: an ampersand underlines the letter after it.
            const int width = pm_text_width(sheet, *item->text);
            DrawText(dc, *item->text, RECT{x, sheet.bar_y, x + width, sheet.bar_y + sheet.char_height},
                DT_SINGLELINE | DT_VCENTER);
            x += width + 2 * sheet.char_width;
        } else {
            x += 2 * sheet.char_width;
        }
    }
    const int line = sheet.top_margin + sheet.edit_height + sheet.bar_y + 1;
    MoveToEx(dc, 0, line);
    LineTo(dc, sheet.client_width, line);
    if (sheet.bar_scroll) {
        SetScrollRange(sheet.bar_scroll, SB_CTL, 0, pm_bar_count(*sheet.header), false);
        SetScrollPos(sheet.bar_scroll, SB_CTL, sheet.bar_first, true);
    }
    // The path of the level shown: the owners' texts from the outermost inward, each followed by the
    // arrow; gathered from the innermost outward into 128 characters, leaving off outer owners that do not
    // fit.
    std::vector<std::string_view> owners;
    std::size_t gathered = 0;
    for (PmMenuItem* owner = pm_level_owner(sheet); owner; owner = owner->parent) {
        const std::string_view text = owner->text ? std::string_view(*owner->text) : std::string_view();
        // Owners of 60, 50 and 30 characters, innermost first, give 60, then 110, then 140: the
        // third would pass 128, so the path starts at the second.
        if (gathered + text.size() > 128)
            break;
        gathered += text.size();
        // These views point into the items' own texts, which stay unchanged until the path has
        // been drawn.
        owners.push_back(text);
    }
    const int path_y = sheet.list_y - sheet.top_margin - sheet.char_height - 1;
    const std::string head = "Menu For: ";
    TextOut(dc, sheet.char_width, path_y, head);
    int path_x = sheet.char_width + pm_text_width(sheet, head);
    // Gathered from the inside out, so drawn from the back of the vector to read from the
    // outermost owner inward.
    for (auto owner = owners.rbegin(); owner != owners.rend(); ++owner) {
        TextOut(dc, path_x, path_y, std::string(*owner));
        path_x += pm_text_width(sheet, *owner) + 4;
        draw_arrow(dc, path_x, path_y + sheet.char_height / 2);
        path_x += sheet.arrow_gap;
    }
    pm_draw_toolbar_picture(sheet, dc);
}

void pm_draw_toolbar_picture(PmSheetData& sheet, HDC dc)
{
    // The spot's position is set while the panel is created and means nothing before that.
    if (!sheet.panel_created)
        return;
    const RECT spot{sheet.toolbar_pic_x, sheet.toolbar_pic_y, sheet.toolbar_pic_x + 24, sheet.toolbar_pic_y + 22};
    // The spot is cleared even for an item without a picture, or the previous item's would remain.
    FillRect(dc, spot, GetSysColorBrush(COLOR_BTNFACE));
    const PmMenuItem* item = sheet.current_item;
    if (item && item->toolbar_item_name && !item->toolbar_item_name->empty())
        FN_TOOLITEMDRAWSTOCK(dc, sheet.toolbar_pic_x, sheet.toolbar_pic_y, *item->toolbar_item_name);
}

void pm_place_list_edit(PmSheetData& sheet)
{
    PmMenuItem* owner = pm_level_owner(sheet);
    if (!owner || !sheet.header->first_item)
        return;
    // This step changes the tree and must come first: it guarantees a first child, so the current
    // item chosen below is never null.
    keep_empty_row(sheet, *owner);
    pm_renumber(owner->first_child.get());
    if (!sheet.current_list_item || sheet.current_list_item->parent != owner)
        sheet.current_list_item = owner->first_child.get();
    const PmMenuItem* current = sheet.current_list_item;
    if (current->position < sheet.list_top)
        sheet.list_top = current->position;
    else if (current->position >= sheet.list_top + sheet.list_rows)
        sheet.list_top = current->position + 1 - sheet.list_rows;
    if (!sheet.list_edit)
        return;
    const int y = (current->position - sheet.list_top) * sheet.row_height + 2;
    // One pixel inside the row's box at the top and the bottom, which leaves the sunken frame
    // around the edit visible.
    MoveWindow(sheet.list_edit, 27, y + 1, sheet.list_edit_width, sheet.edit_height - 2);
    // The text is set only when it differs, because setting it puts the caret back to the start,
    // and this runs at each paint while the user types.
    if (GetWindowText(sheet.list_edit) != current->text.value_or(std::string()))
        SetWindowText(sheet.list_edit, current->text.value_or(std::string()));
}

void pm_paint_list(PmSheetData& sheet, HDC dc)
{
    if (sheet.font)
        SelectObject(dc, sheet.font);
    SetBkMode(dc, TRANSPARENT);
    RECT client = GetClientRect(sheet.list_window);
    FillRect(dc, client, GetSysColorBrush(COLOR_BTNFACE));
    PmMenuItem* owner = pm_level_owner(sheet);
    if (!owner || !sheet.header->first_item)
        return;
    // The rows and the edit on the current one were settled before painting began.
    const PmMenuItem* current = sheet.current_list_item;
    int count = 0;
    for (PmMenuItem* item = owner->first_child.get(); item; item = item->next.get()) {
        // Rows out of view are counted as well, since the scroll range needs them; that is why the
        // loop skips them instead of ending.
        ++count;
        const int row = item->position - sheet.list_top;
        // One row more than list_rows is painted, for the row that may show in part at the bottom.
        if (row < 0 || row >= sheet.list_rows + 1)
            continue;
        const int y = row * sheet.row_height + 2;
        const RECT box{27, y, 27 + sheet.list_edit_width, y + sheet.edit_height};
        // The current row gets the marker and no text, because the list edit lies over its box.
        if (item == current) {
            draw_marker(dc, sheet, y);
        } else {
            FillRect(dc, box, GetSysColorBrush(COLOR_WINDOW));
            DrawText(dc, item->text.value_or(std::string()), RECT{box.left + 2, box.top, box.right, box.bottom},
                DT_SINGLELINE | DT_VCENTER);
        }
        draw_3d_frame(dc, box);
        draw_shortcut(dc, sheet, *item, y);
        // A first child without a text is just the spare row of a level that was opened and left
        // empty, so it gets no arrow.
        if (item->first_child && item->first_child->text)
            draw_arrow(dc, client.right - sheet.arrow_gap + 4, y + sheet.edit_height / 2);
    }
    if (sheet.list_scroll) {
        SetScrollRange(sheet.list_scroll, SB_CTL, 0, std::max(0, count - 1), false);
        SetScrollPos(sheet.list_scroll, SB_CTL, sheet.list_top, true);
    }
}

void pm_select_bar_item(PmSheetData& sheet, PmMenuItem* item)
{
    if (!item)
        item = sheet.current_bar_item;
    if (!item)
        return;
    // A new bar item starts its drop-down from the top, with no deeper level shown. A caller that
    // needs this reset although the pointer may be the same sets current_bar_item to null first.
    if (item != sheet.current_bar_item) {
        sheet.current_bar_item = item;
        sheet.current_list_item = item->first_child.get();
        sheet.shown_level = nullptr;
        sheet.list_top = 0;
        if (item->first_child && item->first_child->text) {
            check_box(sheet.lock_name_box, true);
            sheet.lock_name = true;
        }
        pm_renumber(sheet.header->first_item.get());
    }
    // Set before the focus moves: the bar edit's WM_SETFOCUS compares the two items and, finding
    // them equal, skips the checks for leaving a list item.
    sheet.current_item = item;
    if (sheet.bar_edit && GetWindowText(sheet.bar_edit) != item->text.value_or(std::string()))
        SetWindowText(sheet.bar_edit, item->text.value_or(std::string()));
    pm_show_item_attributes(sheet);
    InvalidateRect(sheet.painter_window, nullptr, true);
    if (sheet.list_window)
        InvalidateRect(sheet.list_window, nullptr, true);
    if (sheet.bar_edit)
        SetFocus(sheet.bar_edit);
}

void pm_keep_typed_microhelp(PmSheetData& sheet)
{
    if (!sheet.current_item || !sheet.microhelp_edit)
        return;
    // The cut matches the limit of 127 given to the edit. The text goes to the current item, so
    // this has to run before another item becomes current.
    const std::string text = GetWindowText(sheet.microhelp_edit).substr(0, 127);
    if (sheet.current_item->microhelp.value_or(std::string()) == text)
        return;
    sheet.current_item->microhelp = text.empty() ? std::nullopt : std::optional<std::string>(text);
    sheet.modified = true;
}

void pm_select_list_item(PmSheetData& sheet, PmMenuItem* item)
{
    if (!item)
        return;
    // The item, its level and the edit's text are in place before SetFocus, whose notification to
    // list_procedure reads them. The bar item is not touched, so the item has to belong to the
    // current bar item's drop-down.
    sheet.current_list_item = item;
    sheet.current_item = item;
    sheet.shown_level = item->parent;
    pm_show_item_attributes(sheet);
    if (sheet.list_edit)
        SetWindowText(sheet.list_edit, item->text.value_or(std::string()));
    InvalidateRect(sheet.list_window, nullptr, true);
    InvalidateRect(sheet.painter_window, nullptr, true);
    if (sheet.list_edit)
        SetFocus(sheet.list_edit);
}

void pm_bar_step(PmSheetData& sheet)
{
    PmMenuItem* bar = sheet.current_bar_item;
    if (!bar)
        return;
    // Backward goes to the previous bar item and stays put on the first. Forward goes down into
    // the drop-down, not to the next bar item, and makes its first row if there is none.
    if (sheet.step <= 0) {
        if (PmMenuItem* previous = previous_of(*bar, sheet)) {
            // The strip scrolls back along with the step, which keeps the previous item in view
            // when it stood just left of the first one shown.
            if (sheet.bar_first > 0)
                --sheet.bar_first;
            pm_select_bar_item(sheet, previous);
        }
    } else {
        if (!bar->first_child)
            bar->first_child = new_child(sheet, *bar, 0);
        pm_select_list_item(sheet, bar->first_child.get());
    }
    sheet.step = 0;
}

void pm_list_step(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_list_item;
    if (!item)
        return;
    PmMenuItem* target = item;
    // Forward takes the next row, adds one after a last row with a text, and returns from an empty
    // last row to the top. With texts in rows 0 and 1, the steps go to 1, to a new row 2, then to
    // 0.
    if (sheet.step > 0) {
        if (item->next)
            target = item->next.get();
        else if (item->text && !item->text->empty()) {
            item->next = new_child(sheet, *item->parent, static_cast<std::int16_t>(item->position + 1));
            target = item->next.get();
        } else {
            target = item->parent->first_child.get();
        }
    } else if (sheet.step < 0) {
        // Backward from the first row climbs to the owner: a list item for a nested level, the bar
        // item for the first level.
        if (PmMenuItem* previous = previous_of(*item, sheet)) {
            target = previous;
        } else if (item->parent && item->parent->in_submenu) {
            target = item->parent;
        } else if (item->parent) {
            // Cleared here too, because this branch returns before the common reset.
            sheet.step = 0;
            pm_select_bar_item(sheet, item->parent);
            return;
        }
    }
    sheet.step = 0;
    pm_select_list_item(sheet, target);
}

void pm_next_level(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_list_item;
    // An item needs a text before it can have a drop-down of its own.
    if (!item || !item->text)
        return;
    sheet.shown_level = item;
    if (!item->first_child)
        item->first_child = new_child(sheet, *item, 0);
    pm_select_list_item(sheet, item->first_child.get());
}

namespace {

// Another item that the keys go to keeps its name, as after the arrows; one without a text has none to keep.
void lock_name_of_next_item(PmSheetData& sheet)
{
    // The box does not change by itself, so its mark and the flag are set together.
    check_box(sheet.lock_name_box, true);
    sheet.lock_name = true;
}

} // namespace

void pm_previous_level(PmSheetData& sheet)
{
    PmMenuItem* shown = sheet.current_list_item ? sheet.current_list_item->parent : sheet.shown_level;
    // The level directly under the bar item is the outermost one the list can show; from there
    // this does nothing.
    if (!shown || shown == sheet.current_bar_item)
        return;
    sheet.shown_level = shown->parent;
    lock_name_of_next_item(sheet);
    pm_select_list_item(sheet, shown);
}

void pm_insert_item(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_item;
    if (!item || item->inherited() || !item->text || item->text->empty())
        return;
    // Points at the owner's link rather than at an item, so inserting at the head of a level and
    // in its middle takes the same steps.
    std::unique_ptr<PmMenuItem>* link = item->parent ? &item->parent->first_child : &sheet.header->first_item;
    while (link->get() != item)
        link = &(*link)->next;
    std::unique_ptr<PmMenuItem> fresh =
        item->parent ? new_child(sheet, *item->parent, item->position) : pm_alloc_item(sheet);
    PmMenuItem* placed = fresh.get();
    // The new item first takes over the old one and what follows it; storing it in the link before
    // that would destroy them.
    fresh->next = std::move(*link);
    *link = std::move(fresh);
    // The new item has the old one's position and the rest move up: inserting before position 2
    // leaves the new item at 2 and the old one at 3.
    pm_renumber(item->parent ? item->parent->first_child.get() : sheet.header->first_item.get());
    sheet.modified = true;
    if (placed->in_submenu)
        pm_select_list_item(sheet, placed);
    else {
        // Forces pm_select_bar_item to see a change and to reset the list to the new item's
        // drop-down.
        sheet.current_bar_item = nullptr;
        pm_select_bar_item(sheet, placed);
    }
}

void pm_delete_current_item(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_item;
    // The last bar item is not deleted, as it is the blank one kept for typing; inherited items
    // are refused as well.
    if (!item || item->inherited() || (!item->in_submenu && !item->next))
        return;
    // Where to go next is worked out before the deletion, as the item's links are not used after
    // it. The next item comes first, then the previous one, then the owner when a level loses its
    // only row.
    PmMenuItem* show = item->next.get();
    if (!show && item->in_submenu)
        show = previous_of(*item, sheet) ? previous_of(*item, sheet) : item->parent;
    const bool was_list = item->in_submenu;
    PmMenuItem* parent = item->parent;
    pm_delete_item(*item, true, sheet);
    lock_name_of_next_item(sheet);
    if (was_list && show && show != parent) {
        pm_select_list_item(sheet, show);
    } else if (was_list) {
        // The level is now empty, so the selection goes up to the owner, and the pointers to the
        // deleted item are dropped before anything reads them.
        sheet.current_list_item = nullptr;
        sheet.current_item = parent;
        if (parent && parent->in_submenu)
            pm_select_list_item(sheet, parent);
        else
            pm_select_bar_item(sheet, parent);
    } else {
        sheet.current_bar_item = nullptr;
        pm_select_bar_item(sheet, show);
    }
}

void pm_create_attribute_panel(PmSheetData& sheet)
{
    HWND painter = sheet.painter_window;
    const int h = sheet.char_height;
    const int c = sheet.char_width;
    const int X = sheet.list_x + sheet.list_width + GetSystemMetrics(SM_CXVSCROLL) + 2 * c;
    const int L = pm_text_width(sheet, "Menu Item Name:") + c;
    const int W = 2 * L + L / 3;
    const int combo_x = X + c + pm_text_width(sheet, "Key:") + c;
    const int combo_width = pm_text_width(sheet, "(None)") + 6 * c;
    // The key's boxes are as wide as their labels, so the panel's edits and groups grow to hold the last of them.
    int key_boxes_right = combo_x + combo_width + 2 * c;
    for (const std::string_view text : {"Alt", "Ctrl", "Shift"})
        key_boxes_right += pm_text_width(sheet, text) + 4 * c + c;
    const int group_width = std::max(W, key_boxes_right - X);
    const auto make = [&](std::string_view window_class, std::string_view text, uint32_t style, int x, int y, int width,
                          int height, int id) {
        const HWND made =
            CreateWindow(window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, painter, child_id(id));
        if (sheet.font)
            SendMessage(made, WM_SETFONT, sheet.font.value);
        return made;
    };
    int y = sheet.list_y;
    make("Static", "Menu Item &Name:", 0, X, y, L, h, no_control_id);
    y += 5 * h / 4;
    sheet.name_edit = make_edit(sheet, painter, pm_name_edit, ES_LOWERCASE | WS_TABSTOP, 40);
    MoveWindow(sheet.name_edit, X, y, group_width, 3 * h / 2);
    // Disabled until pm_show_item_attributes shows an item that has a text and is not inherited.
    EnableWindow(sheet.name_edit, false);
    y += 3 * h / 2 + h;
    sheet.lock_name_box =
        make("Button", "&Lock Name", BS_CHECKBOX | WS_TABSTOP, X, y, W / 3 + 2 * c, 3 * h / 2, pm_lock_name_box);
    // The picture stands a character clear of its label, however wide the painter's font draws the label.
    const int toolbar_label_width = std::max(13 * c, pm_text_width(sheet, "Toolbar Item:") + c);
    make("Static", "Toolbar Item:", 0, X + W / 3 + 2 * c, y + h / 3, toolbar_label_width, 3 * h / 2, no_control_id);
    sheet.toolbar_pic_x = X + W / 3 + 2 * c + toolbar_label_width;
    sheet.toolbar_pic_y = y + (3 * h / 2) / 10;
    const int change_width = std::max(W / 4 - c, 10 * c);
    // The button ends at the right edge of the groups, unless that would bring it too close to the
    // toolbar picture.
    const int change_x = std::max(X + 2 * W / 3 + 5 * c, X + group_width - change_width);
    sheet.toolbar_change_button = make("Button", "Chan&ge...", BS_PUSHBUTTON | WS_TABSTOP, change_x,
        sheet.toolbar_pic_y, change_width, 22, pm_command_toolbar_item);
    y += 3 * h / 2 + h / 2;
    make("Static", "MDI &Microhelp:", 0, X, y, pm_text_width(sheet, "MDI Microhelp:") + c, h, no_control_id);
    y += 5 * h / 4;
    sheet.microhelp_edit = make_edit(sheet, painter, pm_microhelp_edit, WS_TABSTOP, 127);
    MoveWindow(sheet.microhelp_edit, X, y, group_width, 3 * h / 2);
    y += 3 * h / 2 + h / 2;
    int x = X + 3 * c;
    // Lays the boxes out from left to right, moving the shared x along. The fields are matched to
    // the boxes by order, so both lists need the same length and sequence.
    const auto box_row = [&](int top, std::initializer_list<std::pair<std::string_view, int>> boxes,
                             std::vector<HWND*> fields) {
        std::size_t i = 0;
        for (const auto& [text, id] : boxes) {
            const int width = pm_text_width(sheet, without_prefix(text)) + 4 * c;
            *fields[i++] = make("Button", text, BS_CHECKBOX | WS_TABSTOP, x, top, width, 3 * h / 2, id);
            x += width + c;
        }
    };
    box_row(y + 5 * h / 4, {{"Chec&ked", pm_checked_box}, {"Ena&bled", pm_enabled_box}, {"&Visible", pm_visible_box}},
        {&sheet.checked_box, &sheet.enabled_box, &sheet.visible_box});
    sheet.style_group = make("Button", "Style", BS_GROUPBOX, X, y, group_width, 3 * h, no_control_id);
    y += 3 * h + h / 2;
    make("Static", "Ke&y:", 0, X + c, y + 5 * h / 4 + 3, pm_text_width(sheet, "Key:") + c / 2, h, no_control_id);
    sheet.key_combo = make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, combo_x, y + 5 * h / 4,
        combo_width, 9 * h, pm_key_combo);
    // The keys are added in table order, so a selection index in the combo is also an index into
    // pm_shortcut_keys; pm_panel_command depends on it.
    for (const PmShortcutKey& key : pm_shortcut_keys())
        SendMessage(sheet.key_combo, CB_ADDSTRING, 0, to_lparam(std::string(key.name).c_str()));
    SendMessage(sheet.key_combo, CB_SETCURSEL, 0);
    x = combo_x + combo_width + 2 * c;
    box_row(y + 5 * h / 4, {{"&Alt", pm_alt_box}, {"C&trl", pm_ctrl_box}, {"&Shift", pm_shift_box}},
        {&sheet.alt_box, &sheet.ctrl_box, &sheet.shift_box});
    sheet.shortcut_group =
        make("Button", "Shortcut Key", BS_GROUPBOX | WS_CLIPSIBLINGS, X, y, group_width, 4 * h, no_control_id);
    sheet.bar_scroll = make("ScrollBar", "", SBS_HORZ, 18 * c, sheet.top_margin, 16 * c, h, pm_bar_scroll);
    // Set before the first fill, because pm_show_item_attributes returns at once while it is
    // false.
    sheet.panel_created = true;
    pm_show_item_attributes(sheet);
}

void pm_show_item_attributes(PmSheetData& sheet)
{
    PmMenuItem* item = sheet.current_item;
    if (!sheet.panel_created || !item)
        return;
    // Writing to the controls can send the same notifications as the user does; pm_panel_command
    // ignores them while this is set.
    sheet.filling_panel = true;
    // The item stores disabled and the box shows enabled, so the bit is inverted.
    check_box(sheet.enabled_box, !(item->menu_state & pm_state_disabled));
    check_box(sheet.checked_box, item->menu_state & pm_state_checked);
    check_box(sheet.visible_box, item->visible);
    // Without a key from the list the modifiers show as off, whatever the item holds.
    const bool has_key = item->shortcut_key_index > 0 && item->shortcut_key_name;
    SendMessage(sheet.key_combo, CB_SETCURSEL, has_key ? static_cast<WPARAM>(item->shortcut_key_index) : 0);
    check_box(sheet.ctrl_box, has_key && item->shortcut_ctrl);
    check_box(sheet.alt_box, has_key && item->shortcut_alt);
    check_box(sheet.shift_box, has_key && item->shortcut_shift);
    SetWindowText(sheet.microhelp_edit, item->microhelp.value_or(std::string()));
    if (item->inherited()) {
        // An inherited name is shown with its ancestor in front, as in "m_base::m_file", and
        // cannot be edited here.
        SetWindowText(sheet.name_edit, sheet.header->ancestor_name + "::" + item->name.value_or(std::string()));
        EnableWindow(sheet.name_edit, false);
    } else if (item->text) {
        SetWindowText(sheet.name_edit, item->name.value_or(std::string()));
        EnableWindow(sheet.name_edit, true);
    } else {
        EnableWindow(sheet.name_edit, false);
        SetWindowText(sheet.name_edit, "");
        // An item without a text has no name, and its lock is released so that typing a text can
        // derive one.
        item->name.reset();
        check_box(sheet.lock_name_box, false);
        sheet.lock_name = false;
    }
    const bool in_list = item->in_submenu;
    // Shortcuts belong to drop-down items, so their controls are off for a bar item.
    for (const HWND control : {sheet.key_combo, sheet.alt_box, sheet.ctrl_box, sheet.shift_box})
        EnableWindow(control, in_list);
    sheet.filling_panel = false;
    // The picture is not a control, so it is drawn at once here instead of waiting for the next
    // paint of the window.
    ClientDC dc(sheet.painter_window);
    pm_draw_toolbar_picture(sheet, dc);
    pm_update_script_command(sheet);
}

void pm_focus_item_edit(PmSheetData& sheet)
{
    if (const HWND edit = item_edit(sheet))
        SetFocus(edit);
}

void pm_update_script_command(PmSheetData& sheet)
{
    const PmMenuItem* item = sheet.current_item;
    const bool has_scripts = item && !item->class_id.is_none() && OB_HAS_SCRIPTS(*sheet.ob_context, item->class_id);
    if (has_scripts == sheet.script_command_alt)
        return;
    // The toolbar and the menu are searched for the command they hold now, which
    // script_command_alt remembers; it is therefore updated only after both have been switched.
    const int old_command = sheet.script_command_alt ? pm_command_script_alt : pm_command_script;
    const int new_command = has_scripts ? pm_command_script_alt : pm_command_script;
    SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet_window, old_command, new_command);
    if (const HMENU menu = SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet_window))
        ModifyMenu(menu, old_command, MF_BYCOMMAND | MF_STRING, new_command, "&Script\tCtrl+S");
    sheet.script_command_alt = has_scripts;
}

void pm_panel_command(PmSheetData& sheet, int command, int notification)
{
    PmMenuItem* item = sheet.current_item;
    // Acts only on the user's own changes. Cases that end in break return the focus to the item's
    // edit, and those that return leave it where it is.
    if (!item || sheet.filling_panel)
        return;
    const auto toggle_shown = [&](HWND box, bool state) { check_box(box, state); };
    switch (command) {
    case pm_enabled_box:
        if (item->is_separator)
            return;
        sheet.modified = true;
        item->flags |= pm_changed_enabled;
        item->menu_state ^= pm_state_disabled;
        toggle_shown(sheet.enabled_box, !(item->menu_state & pm_state_disabled));
        break;
    case pm_checked_box:
        if (item->is_separator)
            return;
        sheet.modified = true;
        item->flags |= pm_changed_checked;
        item->menu_state ^= pm_state_checked;
        toggle_shown(sheet.checked_box, item->menu_state & pm_state_checked);
        break;
    case pm_visible_box:
        sheet.modified = true;
        item->flags |= pm_changed_visible;
        item->visible = item->visible ? 0 : 1;
        toggle_shown(sheet.visible_box, item->visible);
        break;
    case pm_ctrl_box:
    case pm_alt_box:
    case pm_shift_box: {
        if (item->is_separator)
            return;
        sheet.modified = true;
        // A reference to the one modifier that the command names, so one toggle serves the three
        // boxes.
        std::int16_t& modifier = command == pm_ctrl_box ? item->shortcut_ctrl
            : command == pm_alt_box                     ? item->shortcut_alt
                                                        : item->shortcut_shift;
        modifier = modifier ? 0 : 1;
        toggle_shown(command == pm_ctrl_box ? sheet.ctrl_box
                : command == pm_alt_box     ? sheet.alt_box
                                            : sheet.shift_box,
            modifier);
        if (item == sheet.current_list_item) {
            item->flags |= pm_changed_shortcut;
            InvalidateRect(sheet.list_window, nullptr, false);
        }
        break;
    }
    case pm_lock_name_box:
        if (sheet.lock_name) {
            // The name of an inherited item stays locked; the box can be turned on for it but not
            // off.
            if (!item->inherited()) {
                check_box(sheet.lock_name_box, false);
                sheet.lock_name = false;
            }
        } else {
            check_box(sheet.lock_name_box, true);
            sheet.lock_name = true;
        }
        break;
    case pm_key_combo: {
        // The arrows walk an open list, each Down choosing the next key; the focus goes back to the item
        // once the list closes on the key, but not when the user has gone to another control meanwhile.
        if (notification == CBN_CLOSEUP && GetFocus() == sheet.key_combo)
            break;
        if (notification != CBN_SELCHANGE)
            return;
        // Bar items, separators and items that open a drop-down take no shortcut key; a first
        // child without a text does not count as a drop-down.
        if (item->in_submenu && !item->is_separator && !(item->first_child && item->first_child->text)) {
            item->flags |= pm_changed_shortcut;
            sheet.modified = true;
            // A shortcut that is no key of the list showed as none, without its modifiers, and its label stayed in
            // the text: the key chosen now is the item's one shortcut, with the modifiers that the panel shows.
            if (item->shortcut_key_index >= pm_key_count) {
                item->shortcut_ctrl = 0;
                item->shortcut_alt = 0;
                item->shortcut_shift = 0;
                if (item->text)
                    pm_strip_shortcut_text(*item->text);
            }
            // The old key is removed first, so choosing entry 0, or having no selection, leaves
            // the item without one.
            item->shortcut_key_name.reset();
            item->shortcut_key_index = 0;
            const int chosen = static_cast<int>(SendMessage(sheet.key_combo, CB_GETCURSEL));
            if (chosen > 0 && chosen < pm_key_count) {
                item->shortcut_key_index = static_cast<std::int16_t>(chosen);
                item->shortcut_key_name = std::string(pm_shortcut_keys()[static_cast<std::size_t>(chosen)].name);
                item->shortcut_vkey = pm_shortcut_keys()[static_cast<std::size_t>(chosen)].vkey;
            }
            InvalidateRect(sheet.list_window, nullptr, false);
        }
        // While the list is still open the focus stays on it, so that the arrows can go on through
        // the keys.
        if (SendMessage(sheet.key_combo, CB_GETDROPPEDSTATE))
            return;
        break;
    }
    case pm_command_toolbar_item:
        if (pm_edit_toolbar_item(sheet) == 1) {
            ClientDC dc(sheet.painter_window);
            pm_draw_toolbar_picture(sheet, dc);
        }
        return;
    default:
        return;
    }
    pm_focus_item_edit(sheet);
}

} // namespace kv
