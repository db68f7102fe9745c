// The selection list across the top of the canvas: a strip of boxes, one for each column of the SELECT
// list (or of the values of an INSERT or UPDATE), in their order. A box dragged along the strip moves its
// column; a computed column's box opens its dialog on a double click; the strip scrolls box by box.
#include "painters/sql/sheet/painter.h"

#include "painters/sql/sheet/dialog_entries.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

using enum PdvCallerMode;

// Child id of the strip inside the list. Both windows run pdv_list_procedure, which tells them
// apart by this id, so the list itself must keep a different one; it is created with 0.
constexpr int strip_id = 1;

// In these modes the boxes stand for value items, not for entries of statement.selection, so a
// reorder has to move the whole item with its column.
bool value_list_mode(PdvCallerMode mode)
{
    return mode == UpdateCursor || mode == Insert || mode == Update;
}

// The columns the strip shows, in order.
std::vector<PdvColumn*> strip_columns(const PdvPainterRecord& painter)
{
    const PdvStatementGraph& statement = *painter.statement;
    if (!value_list_mode(painter.mode))
        return statement.selection;
    std::vector<PdvColumn*> columns;
    // An item without a column gets no box, so an index into the result is not an index into the
    // value list.
    for (const PdvValueItem& item : painter.mode == Insert ? statement.insert_values : statement.set_values)
        if (item.column)
            columns.push_back(item.column);
    return columns;
}

// Finds the column by comparing window handles along the strip. A box whose column has left the
// list, or whose handle is not stored yet because CreateWindow is still running, gives null, and
// its messages then get default handling.
PdvColumn* column_of_box(const PdvPainterRecord& painter, HWND box)
{
    if (!painter.statement)
        return nullptr;
    for (PdvColumn* column : strip_columns(painter))
        if (column->box == box)
            return column;
    return nullptr;
}

// Text width plus a margin of h / 5 on each side and 2 for the borders. With a text height of 16
// and a name 42 wide this is 42 + 3 * 2 + 2 = 50.
int box_width(const PdvPainterRecord& painter, const PdvColumn& column)
{
    const int h = painter.text_height;
    const HDC dc = GetDC(painter.strip);
    const HFONT old = SelectObject(dc, painter.font);
    const int text = GetTextExtent(dc, column.name).cx;
    SelectObject(dc, old);
    ReleaseDC(painter.strip, dc);
    return text + (h / 5) * 2 + 2;
}

// Makes the box hidden and at the left edge; pdv_layout_selection gives it its place and shows it.
// box_right is inclusive, hence width - 1.
void create_box(PdvPainterRecord& painter, PdvColumn& column)
{
    const int h = painter.text_height;
    const int width = box_width(painter, column);
    column.box_id = painter.next_box_id++;
    column.box = CreateWindow(painter.class_name("PDVCOLCLASS"), "", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, 0, 1,
        width, h + (h / 5) * 2 + 2, painter.strip, child_id(column.box_id));
    column.box_left = 0;
    column.box_right = width - 1;
}

// Moves the column to before the first box at or right of `left`, or to the end.
void move_column(PdvPainterRecord& painter, PdvColumn& column, int left)
{
    painter.changes.statement = true;
    PdvStatementGraph& statement = *painter.statement;
    // The dragged column is left out, and the first other box that passes marks the insertion
    // point. With boxes A, B and C at 4, 58 and 112, dragging A by 60 gives left = 3 + 60 = 63; B
    // fails, C passes, and the order becomes B, A, C.
    const auto before = [&](PdvColumn* other) { return other != &column && other->box_left >= left; };
    if (value_list_mode(painter.mode)) {
        auto& items = painter.mode == Insert ? statement.insert_values : statement.set_values;
        const auto held = std::ranges::find(items, &column, &PdvValueItem::column);
        if (held == items.end())
            return;
        // Copied before the erase, which invalidates what held points to. The target is searched
        // for only after the erase, so its position is right for the shortened list.
        const PdvValueItem item = *held;
        items.erase(held);
        const auto at = std::ranges::find_if(
            items, [&](const PdvValueItem& other) { return other.column && before(other.column); });
        items.insert(at, item);
    } else {
        std::erase(statement.selection, &column);
        const auto at = std::ranges::find_if(statement.selection, before);
        statement.selection.insert(at, &column);
    }
    pdv_refresh_show_sql(painter);
    // The layout must follow the reorder: it writes the box_left values that the next drop is
    // compared with.
    pdv_layout_selection(painter);
}

// Erasing draws the same outline again in white, so painter.drag must still hold the rectangle
// drawn last; callers erase before they change it. The null brush leaves the inside untouched.
void draw_drag(PdvPainterRecord& painter, bool erase)
{
    const HDC dc = GetDC(painter.strip);
    const HPEN old = SelectObject(dc, erase ? GetStockObject(WHITE_PEN) : painter.dotted_pen);
    const HBRUSH brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, painter.drag);
    SelectObject(dc, brush);
    SelectObject(dc, old);
    ReleaseDC(painter.strip, dc);
}

// Moves strip_position, the index of the first box shown, by one box for an arrow and for a page
// alike. Codes not listed, such as thumb tracking, are ignored, so a dragged thumb takes effect
// when it is let go.
void scroll_strip(PdvPainterRecord& painter, int code, int thumb)
{
    const std::vector<PdvColumn*> columns = strip_columns(painter);
    const int count = static_cast<int>(columns.size());
    const int position = painter.strip_position;
    int next = position;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        next = position > 0 ? position - 1 : position;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        next = position < count - 1 ? position + 1 : position;
        break;
    case SB_THUMBPOSITION:
        // The inner max keeps the upper bound at 0 for an empty strip, where count - 1 would be -1
        // and clamp would have its bounds reversed.
        next = std::clamp(thumb, 0, std::max(0, count - 1));
        break;
    default:
        return;
    }
    if (next == position)
        return;
    painter.strip_position = next;
    SetScrollPos(painter.strip_scroll, SB_CTL, next, true);
    pdv_layout_selection(painter);
}

} // namespace

// Serves both the list and the strip. The scroll bar is a child of the list, so its WM_HSCROLL
// arrives here as well.
LRESULT pdv_list_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdvPainterRecord* painter = pdv_record_of(window);
    if (!painter)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        // The strip draws nothing of its own, but BeginPaint and EndPaint still run for it;
        // without them its area would stay invalid and WM_PAINT would keep coming.
        if (GetDlgCtrlID(window) != strip_id) {
            const HFONT old = SelectObject(dc, painter->font);
            const int h = painter->text_height;
            const RECT client = GetClientRect(window);
            // The list window is list_height + 1 high, so this line fills its bottom pixel row.
            MoveTo(dc, 0, painter->list_height);
            LineTo(dc, client.right, painter->list_height);
            const int label = painter->mode == UpdateCursor || painter->mode == Update ? pdv_str_update_list
                : painter->mode == Insert                                              ? pdv_str_insertion_list
                                                                                       : pdv_str_selection_list;
            SetBkMode(dc, TRANSPARENT);
            TextOut(dc, h / 4, h / 5, LoadString(pdv_module(), label));
            SelectObject(dc, old);
        }
        EndPaint(window, paint);
        return 0;
    }
    case WM_HSCROLL:
        scroll_strip(*painter, static_cast<int>(wParam), static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam))));
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT pdv_box_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdvPainterRecord* painter = pdv_record_of(window);
    PdvColumn* column = painter ? column_of_box(*painter, window) : nullptr;
    if (!column)
        return DefWindowProc(window, message, wParam, lParam);
    // Under capture the mouse can be left of or above the box. The signed cast keeps -10 as -10,
    // where the bare word would read 65526.
    const POINT at{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        const HFONT old = SelectObject(dc, painter->font);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, painter->text_height / 5, painter->text_height / 5, column->name);
        SelectObject(dc, old);
        EndPaint(window, paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // Values that come from a SELECT cannot be reordered here. The drag rectangle stays empty,
        // so the moves and the release that follow do nothing.
        if (painter->mode == Insert && painter->statement->insert_select)
            return 0;
        // The outline is kept in strip coordinates and the mouse in screen coordinates; only
        // differences of the mouse position are applied to the outline, so the two never need
        // converting.
        painter->drag = window_rect_in_parent(window).inflated(1, 1);
        draw_drag(*painter, false);
        POINT screen = at;
        ClientToScreen(window, screen);
        painter->drag_mouse = screen;
        SetCapture(window);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (painter->drag.empty() || !(wParam & MK_LBUTTON))
            return 0;
        POINT screen = at;
        ClientToScreen(window, screen);
        const int dx = screen.x - painter->drag_mouse.x;
        if (dx == 0)
            return 0;
        draw_drag(*painter, true);
        RECT moved = painter->drag.moved(dx, 0);
        const int strip_width = GetClientRect(painter->strip).right;
        // Keeps a sliver of the outline within the strip. A right edge at -5 is shifted by 6 to 1;
        // in a strip 400 wide, a left edge at 410 is shifted by -11 to 399.
        if (moved.right < 0)
            moved = moved.moved(1 - moved.right, 0);
        if (moved.left > strip_width)
            moved = moved.moved(strip_width - 1 - moved.left, 0);
        painter->drag = moved;
        draw_drag(*painter, false);
        painter->drag_mouse = screen;
        return 0;
    }
    case WM_LBUTTONUP:
        if (!painter->drag.empty()) {
            draw_drag(*painter, true);
            // Saved before the rectangle is cleared. Clearing it before ReleaseCapture and the
            // move means that messages they cause find no drag in progress.
            const int left = painter->drag.left;
            painter->drag = {};
            ReleaseCapture();
            move_column(*painter, *column, left);
        }
        return 0;
    // A box that takes the mouse mid-drag ends the drag where the column stands.
    case WM_CANCELMODE:
        if (!painter->drag.empty()) {
            draw_drag(*painter, true);
            painter->drag = {};
        }
        // The default handling of WM_CANCELMODE releases the mouse capture, so it is not released
        // here.
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // Posted rather than sent, so the command runs after this procedure has returned and no
        // longer uses the column or its box.
        if (column->kind == PdvColumnKind::Computed && column->table == nullptr)
            PostMessage(painter->sheet, WM_COMMAND, pdv_cmd_computed);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Needs the window classes registered and text_height and list_height set. The width of 10 is
// provisional: pdv_size_canvas stretches the list and the strip to the sheet.
void pdv_create_selection_list(PdvPainterRecord& painter)
{
    const int h = painter.text_height;
    painter.list = CreateWindow(painter.class_name("PDVLISTCLASS"), "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
        0, 10, painter.list_height + 1, painter.sheet, child_id(0));
    painter.strip = CreateWindow(painter.class_name("PDVLISTCLASS"), "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
        0, h + (h / 5) * 2, 10, h + (h / 5) * 2 + 4, painter.list, child_id(strip_id));
    const HDC dc = GetDC(painter.list);
    const HFONT old = SelectObject(dc, painter.font);
    const int label = GetTextExtent(dc, LoadString(pdv_module(), pdv_str_selection_list)).cx;
    SelectObject(dc, old);
    ReleaseDC(painter.list, dc);
    // Stands to the right of the label, one system character away. The place is measured once,
    // from the selection list's label, and is not adjusted when the sheet is resized.
    painter.strip_scroll =
        CreateWindow("scrollbar", "", WS_CHILD | SBS_HORZ, h / 4 + painter.context->system_font_cell.cx + label, h / 5,
            4 * GetSystemMetrics(SM_CXHSCROLL) + h / 3, h, painter.list, child_id(2));
    SetScrollRange(painter.strip_scroll, SB_CTL, 0, 0, false);
    ShowWindow(painter.list, SW_SHOW);
    ShowWindow(painter.strip, SW_SHOW);
    ShowWindow(painter.strip_scroll, SW_SHOW);
}

// Fits the children to the sheet. A client area without width or height, as when minimized, is
// left alone so that the last sizes stay.
void pdv_size_canvas(PdvPainterRecord& painter)
{
    const RECT client = GetClientRect(painter.sheet);
    if (client.right == 0 || client.bottom == 0)
        return;
    if (painter.editor && painter.syntax_mode)
        MoveWindow(painter.editor, 0, 0, client.right, client.bottom, true);
    if (painter.list && !painter.syntax_mode) {
        const int h = painter.text_height;
        MoveWindow(painter.list, 0, 0, client.right, painter.list_height + 1, true);
        MoveWindow(painter.strip, 0, h + (h / 5) * 2, client.right, h + (h / 5) * 2 + 4, true);
    }
    if (painter.syntax_mode)
        return;
    const SIZE unit = painter.context->system_font_cell;
    // Scroll positions count system font cells, as on_scroll expects. A client height of 480 with
    // cells of 16 shows 30, so the range ends at 502 - 30 = 472. The inner max guards the division
    // against a zero cell.
    SetScrollRange(painter.sheet, SB_VERT, 0, std::max(0, 502 - client.bottom / std::max(1, unit.cy)), true);
    SetScrollRange(painter.sheet, SB_HORZ, 0, std::max(0, 502 - client.right / std::max(1, unit.cx)), true);
}

// Safe to call for a column without a box. The handle is cleared, which is how
// pdv_layout_selection knows to create a new box if the column returns.
void pdv_destroy_box(PdvColumn& column)
{
    if (column.box && IsWindow(column.box))
        DestroyWindow(column.box);
    column.box = {};
    column.box_left = column.box_right = 0;
}

// A statement read from text, a saved query or typed SQL, holds no column aliases. Its table columns are named
// in select-list order, so that each takes the name it would have had if clicked in that order.
void pdv_default_column_aliases(PdvPainterRecord& painter)
{
    if (painter.mode != DeclareCursor && painter.mode != CreateView)
        return;
    const HWND sheet = painter.sheet;
    // The list and the sheet's handle are copied because the alias dialog runs inside the loop.
    // Once the record is gone, painter must not be touched, by this function or by its caller.
    const std::vector<PdvColumn*> selection = painter.statement->selection;
    for (PdvColumn* column : selection) {
        if (column->kind != PdvColumnKind::Table || !column->alias.empty())
            continue;
        PdvDialogScope scope = pdv_dialog_scope(painter);
        pdv_column_alias_default(sheet, scope, *column);
        // The alias dialog, when no generated name is free, may end the painter.
        if (!pdv_record_of(sheet))
            return;
    }
}

// Takes a selected column out, or appends one that is not selected. Taking it out also drops its
// sort entry, its sort direction and, for cursors and views, its alias. A caller that toggles
// several columns can pass relayout as false and lay out once at the end.
void pdv_toggle_selection(PdvPainterRecord& painter, PdvColumn& column, bool relayout)
{
    PdvStatementGraph& statement = *painter.statement;
    if (std::ranges::find(statement.selection, &column) != statement.selection.end()) {
        std::erase(statement.selection, &column);
        pdv_destroy_box(column);
        painter.changes.statement = true;
        column.ascending = false;
        std::erase(statement.order_by, &column);
        if (painter.mode == DeclareCursor || painter.mode == CreateView)
            pdv_column_alias_remove(column);
        if (relayout)
            pdv_layout_selection(painter);
        return;
    }
    if (painter.mode == NestedSelect && !statement.selection.empty()) {
        PdvColumn* before = statement.selection.front();
        // A nested select returns a single column, so the new one replaces the old. The box goes
        // first, because erasing a computed column below destroys the column that before points
        // to.
        pdv_destroy_box(*before);
        statement.selection.clear();
        if (before->kind == PdvColumnKind::Computed && !before->table)
            std::erase_if(statement.computed, [&](const auto& held) { return held.get() == before; });
    }
    // Cursors and views need a distinct name for every column they select.
    if (painter.mode == DeclareCursor || painter.mode == CreateView) {
        PdvDialogScope scope = pdv_dialog_scope(painter);
        // On false the column stays unselected. Nothing has been created for it yet, so there is
        // nothing to undo.
        if (!pdv_column_alias_default(painter.sheet, scope, column))
            return;
    }
    if (painter.strip)
        create_box(painter, column);
    statement.selection.push_back(&column);
    if (relayout) {
        pdv_layout_selection(painter);
        // The new last box comes into sight.
        const RECT strip = GetClientRect(painter.strip);
        if (column.box_right > strip.right - GetSystemMetrics(SM_CXVSCROLL)) {
            const int count = static_cast<int>(statement.selection.size());
            const int h = painter.text_height;
            int width = 0;
            int first = count - 1;
            // Adds up widths from the last box backwards until they no longer fit. With a strip of
            // 400, a scroll bar metric of 16 and h = 16 there is room for 380; boxes of 50 take 55
            // each, so six fit (330) and a seventh (385) does not. Of ten boxes the loop stops at
            // index 3, and index 4 comes first.
            for (; first > 0; --first) {
                const PdvColumn& box = *statement.selection[static_cast<std::size_t>(first)];
                width += box.box_right - box.box_left + 1 + h / 4 + 1;
                if (width > strip.right - GetSystemMetrics(SM_CXVSCROLL) - h / 4)
                    break;
            }
            // When even the last box is too wide, first + 1 equals count; the min then keeps the
            // last box as the first one shown.
            painter.strip_position = std::min(count - 1, first + 1);
            pdv_layout_selection(painter);
        }
    }
}

// Brings the boxes into line with the statement: removes those no longer listed, creates missing
// ones, and places them all. Call it after any change to the order or content of the list; without
// a strip or a statement it does nothing.
void pdv_layout_selection(PdvPainterRecord& painter)
{
    if (!painter.strip || !painter.statement)
        return;
    const std::vector<PdvColumn*> columns = strip_columns(painter);
    // A dialog may have taken columns out of the list: their boxes go.
    const auto sweep = [&](PdvColumn& column) {
        if (column.box && std::ranges::find(columns, &column) == columns.end())
            pdv_destroy_box(column);
    };
    for (const auto& table : painter.statement->tables)
        for (const auto& column : table->columns)
            sweep(*column);
    for (const auto& column : painter.statement->computed)
        sweep(*column);
    const int count = static_cast<int>(columns.size());
    // Columns may have gone since the last layout, so the position is brought back into range
    // before it is used as an index.
    painter.strip_position = std::clamp(painter.strip_position, 0, std::max(0, count - 1));
    SetScrollRange(painter.strip_scroll, SB_CTL, 0, std::max(0, count - 1), false);
    SetScrollPos(painter.strip_scroll, SB_CTL, painter.strip_position, true);
    const int h = painter.text_height;
    // The value lists of INSERT and UPDATE are laid out from their first box whatever the scroll
    // position is.
    const int first = value_list_mode(painter.mode) ? 0 : painter.strip_position;
    int x = h / 4;
    // Each box starts h / 4 + 1 after the inclusive right edge of the one before. With h = 16 and
    // widths of 50 the boxes take 4 to 53, 58 to 107, and so on.
    for (int i = first; i < count; ++i) {
        PdvColumn& column = *columns[static_cast<std::size_t>(i)];
        if (!column.box)
            create_box(painter, column);
        const int width = box_width(painter, column);
        column.box_left = x;
        column.box_right = x + width - 1;
        MoveWindow(column.box, x, 1, width, h + (h / 5) * 2 + 2, true);
        ShowWindow(column.box, SW_SHOW);
        x = column.box_right + h / 4 + 1;
    }
    // The boxes before the first shown one lie to its left, out of sight.
    int right = h / 4 - (h / 4 + 1);
    // These boxes still need true positions, because move_column compares box_left along the whole
    // list. Going backwards with h = 16 and widths of 50, they take -50 to -1, then -104 to -55.
    for (int i = first - 1; i >= 0; --i) {
        PdvColumn& column = *columns[static_cast<std::size_t>(i)];
        if (!column.box)
            create_box(painter, column);
        const int width = box_width(painter, column);
        column.box_right = right;
        column.box_left = right - width + 1;
        MoveWindow(column.box, column.box_left, 1, width, h + (h / 5) * 2 + 2, true);
        ShowWindow(column.box, SW_SHOW);
        right = column.box_left - h / 4 - 1;
    }
    InvalidateRect(painter.strip, nullptr, true);
    UpdateWindow(painter.strip);
}

} // namespace kv
