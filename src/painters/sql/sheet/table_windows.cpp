// Table windows: each table of the statement as a captioned child of the canvas, with its name, a rule
// and one row a column, drawn white on black when the column is selected (or, with the Joins tool, an end
// of a join). A click on a row goes to the current tool; the system menu selects or deselects all the
// table's columns, sets HOLDLOCK and removes the table; the right button shows a comment.
//
// The painter's six window classes carry its instance number, so that two painters never share one.
#include "painters/sql/sheet/painter.h"

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "dbi/text.h"
#include "painters/shared/row_caret.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

// Shows the statement's tables as child windows and turns clicks, keys and menu commands on them
// into changes of the statement graph. pdv_table_window_create sizes and places a window, and its
// first painting gives each column a row_y, from which scrolling, hit testing and redrawing then
// work. marked() derives a row's state from the graph, column->ticked caches what is drawn, and
// pdv_redraw_rows brings the two together after a change. The window classes have to be registered
// before the first table is shown, and windows have to be destroyed before their graph is
// replaced.
constexpr std::string_view table_class = "PDVTABCLASS";
constexpr std::string_view comment_class = "PDVCOMMCLASS";

// Height of the title with its rule, where the scrolling part begins. A text height of 16 gives 16
// + 3 + 2 = 21, with the rule drawn at 20.
int band(const PdvPainterRecord& painter)
{
    const int h = painter.text_height;
    return h + h / 5 + 2;
}

// One pixel below the band: 22 for a text height of 16.
int first_row(const PdvPainterRecord& painter)
{
    const int h = painter.text_height;
    return h + h / 5 + 3;
}

// What the table's rows show as marked under the current tool.
bool marked(const PdvPainterRecord& painter, const PdvColumn& column)
{
    const PdvStatementGraph& statement = *painter.statement;
    // With the Joins tool the ends of joins count and the selection does not. Columns are compared
    // by address, so columns of the same name in two tables stay apart.
    if (painter.tool == PdvTool::joins)
        return std::ranges::any_of(
            statement.joins, [&](const auto& join) { return join->left == &column || join->right == &column; });
    return std::ranges::find(statement.selection, &column) != statement.selection.end()
        || std::ranges::any_of(
            statement.insert_values, [&](const PdvValueItem& item) { return item.column == &column; })
        || std::ranges::any_of(statement.set_values, [&](const PdvValueItem& item) { return item.column == &column; });
}

void draw_row(PdvPainterRecord& painter, HDC dc, const PdvTable& table, PdvColumn& column)
{
    const int h = painter.text_height;
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Draws whole rows or nothing, so a scrolled row cannot run over the title. window_height
    // includes the caption, which is taken off to get the client height: with height 200, caption
    // 20 and text height 16, the last row drawn may start at 180 - 18 = 162.
    if (column.row_y < h + h / 5 + 1 || table.window_height - caption < column.row_y + h + 2)
        return;
    const RECT client = GetClientRect(table.window);
    // The row stops at the scroll bar, so that the fill does not paint over it.
    const int right = table.scroll_bar ? client.right - GetSystemMetrics(SM_CXVSCROLL) : client.right;
    const RECT row{0, column.row_y, right, column.row_y + h + 2};
    // The fill also removes the old text, which lets a row be redrawn on its own without erasing
    // the window.
    fill_color(dc, row, column.ticked ? RGB(0, 0, 0) : RGB(255, 255, 255));
    SetTextColor(dc, column.ticked ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, h / 4, column.row_y, column.name);
}

// The row that the keys work on, marked by a focus rectangle while the window has the focus.
int key_row(HWND window, const PdvTable& table)
{
    return pdx_caret_row(window, static_cast<int>(table.columns.size()));
}

// Covers the same rectangle as draw_row fills, so redrawing a row wipes its frame as well.
RECT key_row_frame(const PdvPainterRecord& painter, const PdvTable& table, const PdvColumn& column)
{
    RECT frame = GetClientRect(table.window);
    if (table.scroll_bar)
        frame.right -= GetSystemMetrics(SM_CXVSCROLL);
    frame.top = column.row_y;
    frame.bottom = column.row_y + painter.text_height + 2;
    return frame;
}

void draw_key_row(PdvPainterRecord& painter, HDC dc, const PdvTable& table)
{
    // The test for no columns also guards the index below.
    if (GetFocus() != table.window || table.columns.empty())
        return;
    const PdvColumn& column = *table.columns[static_cast<std::size_t>(key_row(table.window, table))];
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    if (column.row_y < first_row(painter) || table.window_height - caption < column.row_y + painter.text_height + 2)
        return;
    DrawFocusRect(dc, key_row_frame(painter, table, column));
}

void paint_table(PdvPainterRecord& painter, HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    PdvTable* table = pdv_table_of_window(painter, window);
    if (table) {
        const HFONT old = SelectObject(dc, painter.font);
        const int h = painter.text_height;
        // Centres the name by its characters: the text starts to the left of the middle by the
        // width of this first half. For "orders", "ord" ends at the middle of the window.
        const std::string_view half = std::string_view(table->name).substr(0, table->name.size() / 2);
        // The window is painted without erasing as the keys move along its rows and as it takes or loses the focus:
        // the title's band is filled first, or its name, drawn over itself each time, would thicken.
        fill_color(dc, RECT{0, 0, table->window_width, h + h / 5 + 1}, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOut(dc, table->window_width / 2 - GetTextExtent(dc, half).cx, h / 5, table->name);
        MoveTo(dc, 0, h + h / 5 + 1);
        LineTo(dc, table->window_width, h + h / 5 + 1);
        int y = first_row(painter);
        for (const auto& column : table->columns) {
            // Zero means that the row has no place yet. The first painting sets it, for instance
            // 22, 40 and 58 with a pitch of 18; later ones keep the value, which scrolling may
            // have moved.
            if (column->row_y == 0)
                column->row_y = y;
            draw_row(painter, dc, *table, *column);
            y += painter.row_pitch;
        }
        // Comes after the rows, whose fill would cover the focus frame.
        draw_key_row(painter, dc, *table);
        SelectObject(dc, old);
    }
    EndPaint(window, paint);
}

// A join may still lack its right end, so that is tested; the left end has to be set.
bool has_joins(const PdvPainterRecord& painter, const PdvTable& table)
{
    return std::ranges::any_of(painter.statement->joins,
        [&](const auto& join) { return join->left->table == &table || (join->right && join->right->table == &table); });
}

void scroll_table(PdvPainterRecord& painter, PdvTable& table, int code, int thumb)
{
    if (!table.scroll_bar)
        return;
    const int position = GetScrollPos(table.scroll_bar, SB_CTL);
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(table.scroll_bar, SB_CTL, minimum, maximum);
    const int v = table.visible_rows;
    // Stays -1 when there is nothing to scroll, which the test after the switch catches.
    int next = -1;
    switch (code) {
    case SB_LINEUP:
        next = position > 0 ? position - 1 : -1;
        break;
    case SB_LINEDOWN:
        next = position < maximum ? position + 1 : -1;
        break;
    case SB_PAGEUP:
        // A page moves one row less than is visible, so that one row stays in view: with 8 visible
        // rows, position 10 goes to 3, or down to 17 if the range allows.
        next = std::max(0, position - v + 1);
        break;
    case SB_PAGEDOWN:
        next = std::min(maximum, position + v - 1);
        break;
    // The rows have already followed the drag through SB_THUMBTRACK, so just the bar is settled
    // here.
    case SB_THUMBPOSITION:
        SetScrollPos(table.scroll_bar, SB_CTL, thumb, true);
        return;
    case SB_THUMBTRACK:
        next = thumb != position ? thumb : -1;
        break;
    default:
        return;
    }
    if (next < 0 || next == position)
        return;
    // Rows move against the position: from 2 to 5 with a pitch of 18 each row_y changes by -54.
    const int by = (position - next) * painter.row_pitch;
    for (const auto& column : table.columns)
        column->row_y += by;
    SetScrollPos(table.scroll_bar, SB_CTL, next, true);
    table.scrolled = next > 0;
    // The title band and the scroll bar stay outside the rectangle, so they are not repainted at
    // each step.
    const RECT rows{0, band(painter), table.window_width - GetSystemMetrics(SM_CXVSCROLL),
        table.window_height - GetSystemMetrics(SM_CYCAPTION)};
    InvalidateRect(table.window, &rows, false);
    UpdateWindow(table.window);
    // The ends of the joins have moved with the rows, so the canvas is redrawn too.
    if (has_joins(painter, table)) {
        InvalidateRect(painter.sheet, nullptr, true);
        UpdateWindow(painter.sheet);
    }
}

void select_all(PdvPainterRecord& painter, PdvTable& table, bool select)
{
    PdvStatementGraph& statement = *painter.statement;
    for (const auto& column : table.columns) {
        const bool in = std::ranges::find(statement.selection, column.get()) != statement.selection.end();
        // Columns already in the wanted state are passed over, because the call below toggles and
        // would reverse them. Types that may not be selected are skipped without a message.
        if (in == select || (select && !pdv_column_type_allowed(painter, *column)))
            continue;
        painter.changes.statement = true;
        pdv_toggle_selection(painter, *column, false);
    }
    // The layout, the marks, the commands and the SQL are brought up to date once for the whole
    // table, not once a column.
    pdv_layout_selection(painter);
    pdv_redraw_rows(painter);
    pdv_update_commands(painter, false);
    pdv_refresh_show_sql(painter);
}

// Runs each time the menu opens. With 2 of 5 columns selected both commands are enabled, with all
// 5 just Deselect All; under another tool than Columns both are grey.
void init_system_menu(PdvPainterRecord& painter, PdvTable& table, HMENU menu)
{
    const PdvStatementGraph& statement = *painter.statement;
    const auto in = [&](const auto& column) {
        return std::ranges::find(statement.selection, column.get()) != statement.selection.end();
    };
    const bool columns_tool = painter.tool == PdvTool::columns;
    const bool some_out = std::ranges::any_of(table.columns, [&](const auto& column) { return !in(column); });
    const bool some_in = std::ranges::any_of(table.columns, in);
    EnableMenuItem(
        menu, pdv_cmd_select_all_columns, MF_BYCOMMAND | (columns_tool && some_out ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(
        menu, pdv_cmd_deselect_all_columns, MF_BYCOMMAND | (columns_tool && some_in ? MF_ENABLED : MF_GRAYED));
}

void load_comments(PdvPainterRecord& painter, PdvTable& table)
{
    DbiSession* session = painter.session();
    if (!session)
        return;
    DbiTableEntry entry;
    // The catalogue keeps comments under the table's bare name, never its alias or "owner.table".
    entry.name = table.own_name();
    // "owner.orders" becomes "orders"; the owner travels in a field of its own.
    if (const auto dot = entry.name.find('.'); dot != std::string::npos)
        entry.name.erase(0, dot + 1);
    entry.owner = table.owner;
    for (const auto& column : table.columns)
        entry.columns.emplace_back().name = column->name;
    // A failure leaves comments_loaded false, so the next right click asks again.
    if (!dbi_send_table(*session, DBI_REQ_READ_TABLE_ATTRIBUTES, entry)) {
        pdv_message_box(painter, 0, MB_OK | MB_ICONEXCLAMATION, session->errtext);
        return;
    }
    table.comment = entry.comment;
    table.comments_loaded = true;
    // Comments are matched by position, in the order the names were sent. The second bound covers
    // a reply with fewer columns.
    for (std::size_t i = 0; i < table.columns.size() && i < entry.columns.size(); ++i)
        table.columns[i]->comment = entry.columns[i].comment;
}

std::string comment_text(PdvPainterRecord& painter)
{
    // The last branch is a temporary, so the whole expression yields a copy, which the reference
    // keeps alive to the end of the function.
    const std::string& stored = painter.comment_column ? painter.comment_column->comment
        : painter.picked_table                         ? painter.picked_table->comment
                                                       : std::string();
    if (stored.empty())
        return LoadString(pdv_module(), painter.comment_column ? pdv_str_column_no_comment : pdv_str_table_no_comment);
    return DBI_TEXT2CTRLCHARS(stored);
}

// The row (or the title) whose comment shows is framed while the button is held.
void focus_row(PdvPainterRecord& painter, const PdvTable& table)
{
    const int h = painter.text_height;
    RECT frame = GetClientRect(table.window);
    if (table.scroll_bar)
        frame.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (painter.comment_column) {
        frame.top = painter.comment_column->row_y - 1;
        frame.bottom = frame.top + h + 2;
    } else {
        frame.top = 0;
        frame.bottom = h + 3;
    }
    const HDC dc = GetDC(table.window);
    // DrawFocusRect inverts pixels, so a second call with the same rectangle removes the frame.
    // hide_comment relies on this, so comment_column and the row's place must not change between
    // the two calls.
    DrawFocusRect(dc, frame);
    ReleaseDC(table.window, dc);
}

void show_comment(PdvPainterRecord& painter, PdvTable& table, POINT at)
{
    BringWindowToTop(table.window);
    painter.picked_table = &table;
    // Below the title band the column under the pointer is taken; in the band, or where no row
    // lies, it is null and the table's own comment shows.
    painter.comment_column = at.y > band(painter) ? pdv_column_at(painter, table, at.y) : nullptr;
    if (!table.comments_loaded)
        load_comments(painter, table);
    focus_row(painter, table);
    const std::string text = comment_text(painter);
    const HDC dc = GetDC(painter.sheet);
    const HFONT old = SelectObject(dc, painter.font);
    // Comes to 302 pixels, the width at which the text wraps. The window is made 8 wider for the
    // margins of 4 that comment_procedure leaves on the left and the right.
    const int width = 151 * 8 / 4;
    RECT measured{0, 0, width, 0};
    // DT_CALCRECT draws nothing; it sets measured.bottom to the height of the wrapped text.
    DrawText(dc, text, measured, DT_WORDBREAK | DT_CALCRECT);
    const int line = painter.text_height;
    SelectObject(dc, old);
    ReleaseDC(painter.sheet, dc);
    POINT p = map_point(table.window, painter.sheet, {at.x + 15, at.y});
    const RECT client = GetClientRect(painter.sheet);
    // The popup goes above the pointer if it does not fit below but does fit above. With a client
    // height of 400, p.y 380, a text of 40 and a line of 16, the bottom would be 436, so p.y
    // becomes 324. The next test does the same to the left.
    if (!client.contains({p.x, p.y + measured.bottom + line}) && client.contains({p.x, p.y - measured.bottom - line}))
        p.y -= measured.bottom + line;
    if (!client.contains({p.x + width + 8, p.y}) && client.contains({p.x - width - 8, p.y}))
        p.x -= width + 8;
    // The popup is given no text: it asks comment_text when it paints, so picked_table and
    // comment_column have to be set before this.
    painter.comment_window = CreateWindow(painter.class_name(comment_class), "", WS_CHILD | WS_VISIBLE | WS_BORDER, p.x,
        p.y, width + 8, measured.bottom + line, painter.sheet, child_id(0));
    // With the capture, the release of the button reaches the table window wherever the pointer
    // is, and that release closes the popup.
    SetCapture(table.window);
    BringWindowToTop(painter.comment_window);
}

void hide_comment(PdvPainterRecord& painter, HWND window)
{
    // A release of the right button without an open popup ends here.
    if (!painter.comment_window)
        return;
    // The exchange clears the field before DestroyWindow runs, so messages sent meanwhile find no
    // popup.
    DestroyWindow(std::exchange(painter.comment_window, {}));
    if (painter.picked_table)
        focus_row(painter, *painter.picked_table); // drawn again, the rectangle goes
    ReleaseCapture();
    InvalidateRect(window, nullptr, true);
    UpdateWindow(window);
    // Cleared last, because focus_row above still needs both to find the frame. A null
    // picked_table lets the next right click open a popup.
    painter.comment_column = nullptr;
    painter.picked_table = nullptr;
}

void table_click(PdvPainterRecord& painter, PdvTable& table, POINT at)
{
    using enum PdvCallerMode;
    if (at.y <= painter.row_height)
        return;
    PdvColumn* column = pdv_column_at(painter, table, at.y);
    if (!column)
        return;
    // Joins come before the type test, so a column that cannot be selected can still be joined.
    if (painter.tool == PdvTool::joins) {
        pdv_join_pick(painter, *column);
        return;
    }
    if (!pdv_column_type_allowed(painter, *column)) {
        pdv_message_box(painter, pdv_str_type_not_supported, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (painter.tool != PdvTool::columns)
        return;
    if (painter.mode == UpdateCursor || painter.mode == Insert || painter.mode == Update || painter.mode == Delete)
        return; // those take their columns in the values and criteria dialogs
    pdv_toggle_selection(painter, *column, true);
    painter.changes.statement = true;
    pdv_redraw_rows(painter);
    pdv_update_commands(painter, false);
    pdv_refresh_show_sql(painter);
}

// Moves the key row, scrolling the table's rows so that it shows.
void move_key_row(PdvPainterRecord& painter, PdvTable& table, int to)
{
    if (table.columns.empty())
        return;
    to = std::clamp(to, 0, static_cast<int>(table.columns.size()) - 1);
    // The caret is stored first, so that the paintings caused by the scrolling below already draw
    // the frame on the new row.
    pdx_set_caret_row(table.window, to);
    if (table.scroll_bar) {
        // Scrolls by single lines through scroll_table, which keeps rows, bar and joins in step.
        // With top 2 and 8 visible rows, rows 2 to 9 show; going to row 11 takes two steps down
        // and leaves 4 to 11.
        const int top = GetScrollPos(table.scroll_bar, SB_CTL);
        if (to < top)
            for (int step = top; step > to; --step)
                scroll_table(painter, table, SB_LINEUP, 0);
        else if (to >= top + table.visible_rows)
            for (int step = top + table.visible_rows; step <= to; ++step)
                scroll_table(painter, table, SB_LINEDOWN, 0);
    }
    InvalidateRect(table.window, nullptr, false);
}

// The tables of the canvas take the focus in turn.
void focus_next_table(PdvPainterRecord& painter, const PdvTable& from, bool backwards)
{
    std::vector<HWND> ring;
    for (const auto& table : painter.statement->tables)
        ring.push_back(table->window);
    pdx_focus_next_window(ring, from.window, backwards);
}

// The keys of a table window: Up, Down, Home, End and the page keys move along its columns, Space
// picks the column as a click on its row does, and on the canvas Tab goes on to the next table.
// Alt+- opens the window's own system menu, with Select All and Deselect All.
bool on_table_key(PdvPainterRecord& painter, PdvTable& table, int key)
{
    const int row = key_row(table.window, table);
    if (const auto to = pdx_row_after_key(key, row, static_cast<int>(table.columns.size()), table.visible_rows)) {
        move_key_row(painter, table, *to);
        return true;
    }
    switch (key) {
    case VK_SPACE:
        if (!table.columns.empty()) {
            const PdvColumn& column = *table.columns[static_cast<std::size_t>(row)];
            // A point just inside the row, so that Space passes through the same tests as a click.
            table_click(painter, table, {1, column.row_y + 1});
            InvalidateRect(table.window, nullptr, false);
        }
        return true;
    case VK_TAB:
        // A table window whose parent is not the canvas leaves Tab unhandled.
        if (GetParent(table.window) != painter.sheet)
            return false;
        focus_next_table(painter, table, is_key_down(VK_SHIFT));
        return true;
    default:
        return false;
    }
}

LRESULT table_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Without a painter or a statement the message gets its default handling, so the cases below
    // may use both without testing.
    PdvPainterRecord* painter = pdv_record_of(window);
    if (!painter || !painter->statement)
        return DefWindowProc(window, message, wParam, lParam);
    // Null while CreateWindow is still running, since the handle is stored in the table
    // afterwards; the cases that use the table test for this.
    PdvTable* table = pdv_table_of_window(*painter, window);
    switch (message) {
    case WM_PAINT:
        paint_table(*painter, window);
        return 0;
    case WM_VSCROLL:
        if (table)
            scroll_table(*painter, *table, static_cast<int>(wParam), static_cast<int>(LOWORD(lParam)));
        return 0;
    case WM_MOVE: {
        // WM_MOVE gives the corner of the client area, so the caption's height is taken off to get
        // the window's top. The cast to 16 bits keeps the sign of a position above the canvas.
        const int top =
            std::max(0, static_cast<int>(static_cast<std::int16_t>(HIWORD(lParam))) - GetSystemMetrics(SM_CYCAPTION));
        // A table dragged over the selection list is put back below it, as long as the canvas is
        // not scrolled down. The move sends WM_MOVE again, now with a top below the list, and that
        // second message redraws the joins.
        if (top < painter->list_height && IsWindowVisible(window) && !painter->scrolling && table) {
            if (GetScrollPos(painter->sheet, SB_VERT) == 0) {
                const RECT rect = window_rect_in_parent(window);
                MoveWindow(window, rect.left, painter->text_height / 2 + painter->list_height, table->window_width,
                    table->window_height, true);
                return 0;
            }
        }
        if (table && has_joins(*painter, *table) && !painter->scrolling) {
            InvalidateRect(painter->sheet, nullptr, true);
            UpdateWindow(painter->sheet);
        }
        return 0;
    }
    case WM_SYSCOMMAND: {
        if (!table)
            break;
        const unsigned command = static_cast<unsigned>(wParam);
        if (command == pdv_cmd_holdlock) {
            const HMENU menu = GetSystemMenu(window, false);
            table->holdlock = !table->holdlock;
            CheckMenuItem(menu, pdv_cmd_holdlock, MF_BYCOMMAND | (table->holdlock ? MF_CHECKED : MF_UNCHECKED));
            painter->changes.statement = true;
            pdv_refresh_show_sql(*painter);
            return 0;
        }
        if (command == pdv_cmd_select_all_columns || command == pdv_cmd_deselect_all_columns) {
            select_all(*painter, *table, command == pdv_cmd_select_all_columns);
            return 0;
        }
        // Windows uses the low four bits of a system command for itself, so they are masked off:
        // 0xF063 counts as SC_CLOSE, 0xF060.
        if ((command & 0xFFF0) == SC_CLOSE) {
            // Closing takes the table out of the statement, so the command is not passed on to
            // DefWindowProc, which would just close the window.
            pdv_remove_table(*painter, *table);
            if (PdvPainterRecord* still = pdv_record_of(painter->sheet))
                still->changes.dialogs = true;
            return 0;
        }
        break;
    }
    case WM_INITMENU:
        if (table)
            init_system_menu(*painter, *table, HMENU{LOWORD(wParam)});
        return 0;
    case WM_LBUTTONDOWN:
        BringWindowToTop(window);
        if (table) {
            const POINT at{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
            // The keys go on from the row clicked.
            if (const PdvColumn* column =
                    at.y > painter->row_height ? pdv_column_at(*painter, *table, at.y) : nullptr) {
                // The search succeeds, since pdv_column_at takes the column from this same table;
                // its index becomes the key row.
                const auto found = std::ranges::find(table->columns, column, &std::unique_ptr<PdvColumn>::get);
                move_key_row(*painter, *table, static_cast<int>(found - table->columns.begin()));
            }
            table_click(*painter, *table, at);
        }
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys and characters to this window. Tab is not asked
        // for, so a dialog can keep it for moving between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (table && on_table_key(*painter, *table, static_cast<int>(wParam)))
            return 0;
        break;
    // Space and Tab have already acted on WM_KEYDOWN; the characters that follow them are
    // swallowed.
    case WM_CHAR:
        if (wParam == ' ' || wParam == '\t')
            return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Repaints to show or remove the focus frame, without erasing, to avoid flicker.
        InvalidateRect(window, nullptr, false);
        return 0;
    case WM_RBUTTONDOWN:
        // A picked table means that a popup is already open.
        if (table && !painter->picked_table)
            show_comment(*painter, *table,
                {static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))});
        return 0;
    case WM_RBUTTONUP:
        hide_comment(*painter, window);
        return 0;
    case WM_SETCURSOR:
        // Borders and caption keep their standard cursors. The 1 returned below stops further
        // handling, which could set another cursor.
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursor(pdv_tool_cursor(*painter));
        return 1;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT comment_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    if (PdvPainterRecord* painter = pdv_record_of(window)) {
        const std::string text = comment_text(*painter);
        const HFONT old = SelectObject(dc, painter->font);
        const int h = painter->text_height;
        RECT area = GetClientRect(window);
        area.left += 4;
        area.right -= 4;
        // show_comment made the window one line taller than the text, and that line is shared
        // between top and bottom.
        area.top += h / 2;
        area.bottom -= h / 2 - 1;
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text, area, DT_WORDBREAK);
        SelectObject(dc, old);
    }
    EndPaint(window, paint);
    return 0;
}

// Cuts the system menu down to its first entry and adds the painter's own commands, whose numbers
// come back through WM_SYSCOMMAND in table_procedure.
void cut_system_menu(PdvPainterRecord& painter, HWND window)
{
    using enum PdvCallerMode;
    const HMENU menu = GetSystemMenu(window, false);
    if (!menu)
        return;
    for (const unsigned command : {SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE, SC_SIZE, SC_TASKLIST, SC_CLOSE})
        DeleteMenu(menu, static_cast<int>(command), MF_BYCOMMAND);
    // Deletes at position 1 until one entry is left; the entries behind move up each time, so the
    // position stays the same.
    while (GetMenuItemCount(menu) > 1)
        DeleteMenu(menu, 1, MF_BYPOSITION);
    const PdvCallerMode mode = painter.mode;
    const bool selecting = mode == DeclareCursor || mode == SingletonSelect || mode == CreateView || mode == Select
        || mode == NestedSelect || mode == UnionMember || mode == Query;
    if (selecting) {
        // A nested select gets no commands for all columns, but it can still get Holdlock.
        if (mode != NestedSelect) {
            AppendMenu(menu, MF_SEPARATOR);
            AppendMenu(menu, MF_STRING, pdv_cmd_select_all_columns, "&Select All");
            AppendMenu(menu, MF_STRING, pdv_cmd_deselect_all_columns, "&Deselect All");
        }
        if (painter.dbms.holdlock) {
            AppendMenu(menu, MF_SEPARATOR);
            AppendMenu(menu, MF_STRING, pdv_cmd_holdlock, "&Holdlock");
        }
    }
    AppendMenu(menu, MF_SEPARATOR);
    // Close was deleted above and returns as the last entry, with the painter's own text and the
    // standard command number.
    AppendMenu(menu, MF_STRING, SC_CLOSE, LoadString(pdv_module(), pdv_str_close));
}

} // namespace

void pdv_register_classes(PdvPainterRecord& painter)
{
    // Each class name is made from the base name by painter.class_name; creating a window and
    // unregistering the class have to use the same call.
    const auto add = [&](std::string_view base, WNDPROC procedure, unsigned style, HCURSOR cursor) {
        WNDCLASS window_class;
        window_class.style = style;
        window_class.lpfnWndProc = procedure;
        window_class.cbWndExtra = 2;
        window_class.hInstance = pdv_module();
        window_class.hCursor = cursor;
        // Windows takes a system colour as a background brush when its index plus one is given.
        window_class.hbrBackground = HBRUSH{static_cast<std::uint16_t>(COLOR_WINDOW + 1)};
        window_class.lpszClassName = painter.class_name(base);
        RegisterClass(window_class);
    };
    add(table_class, table_procedure, CS_HREDRAW | CS_VREDRAW, LoadCursor({}, IDC_ARROW));
    add(comment_class, comment_procedure, 0, LoadCursor({}, IDC_ARROW));
    // CS_DBLCLKS is what makes Windows send double-click messages to windows of this class.
    add("PDVCOLCLASS", pdv_box_procedure, CS_DBLCLKS, pdv_cursor(pdv_cursor_strip));
    add("PDVLISTCLASS", pdv_list_procedure, CS_DBLCLKS, pdv_cursor(pdv_cursor_strip));
    add("PDVJOINCLASS", pdv_join_label_procedure, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor({}, IDC_ARROW));
    add("PDVSHOWCLASS", pdv_show_sql_procedure, 0, LoadCursor({}, IDC_ARROW));
}

void pdv_unregister_classes(PdvPainterRecord& painter)
{
    // Has to list the same names as pdv_register_classes. Windows refuses to unregister a class
    // that still has windows, so those go first.
    for (const std::string_view base : {table_class, comment_class, std::string_view("PDVCOLCLASS"),
             std::string_view("PDVLISTCLASS"), std::string_view("PDVJOINCLASS"), std::string_view("PDVSHOWCLASS")})
        UnregisterClass(painter.class_name(base), pdv_module());
}

bool pdv_table_window_create(PdvPainterRecord& painter, PdvTable& table)
{
    const int h = painter.text_height;
    const int id = painter.next_table_id++;
    // Starts hidden at 10 by 10, because the real size depends on text measured in this window's
    // own device context.
    const HWND window = CreateWindow(painter.class_name(table_class), "",
        WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10, painter.sheet, child_id(id));
    if (!window)
        return false;
    table.window = window;
    table.window_id = id;
    cut_system_menu(painter, window);
    const HDC dc = GetDC(window);
    const HFONT old = SelectObject(dc, painter.font);
    int width = std::max(4 * GetSystemMetrics(SM_CXSIZE), GetTextExtent(dc, table.name).cx + 2 * h);
    int widest = width;
    // The widest column name decides, with blanks added as a margin: 10 of them for a text height
    // of 16.
    for (const auto& column : table.columns)
        widest = std::max(
            widest, GetTextExtent(dc, column->name + std::string(static_cast<std::size_t>(h / 2 + 2), ' ')).cx);
    const int n = static_cast<int>(table.columns.size());
    if (n > 8 && widest >= width)
        widest += GetSystemMetrics(SM_CXVSCROLL);
    width = widest;
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // Adds the caption, the title and n rows of h + 2. With caption 20, text height 16 and 5
    // columns this is 20 + 5 + 90 + 3 + 16 + 2 = 136.
    int height = caption + h / 3 + n * (h + 2) + h / 5 + h + 2;
    int range = 0;
    // Rows beyond the limit are reached by scrolling. With 12 columns and a limit of 8, the height
    // loses 4 rows and the bar runs from 0 to 4.
    if (n > painter.max_table_rows) {
        table.visible_rows = painter.max_table_rows;
        height -= (n - painter.max_table_rows) * (h + 2);
        range = n - painter.max_table_rows;
    } else {
        table.visible_rows = n;
    }
    // The new window goes to the right of the rightmost table there is, with a gap of two caption
    // buttons.
    int x = h / 2;
    for (const auto& other : painter.statement->tables)
        if (other.get() != &table && other->window)
            x = std::max(x, window_rect_in_parent(other->window).right + 2 * GetSystemMetrics(SM_CXSIZE));
    const RECT client = GetClientRect(painter.sheet);
    if (x + width > client.right && client.right > 0) {
        // The canvas scrolls right, so that the new window ends half a line before its edge.
        const int unit = std::max(1, painter.context->system_font_cell.cx);
        // The overhang in scroll units, rounded up. With x 500, width 200, text height 16, client
        // width 640 and unit 8, the overhang is 68 and the shift 9 units, or 72 pixels.
        const int shift = (x + width + h / 2 - client.right + unit - 1) / unit;
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(painter.sheet, SB_HORZ, minimum, maximum);
        // A shift beyond the scroll range is not made at all, and the window then stays where it
        // was placed.
        if (shift + GetScrollPos(painter.sheet, SB_HORZ) <= maximum) {
            SendMessage(
                painter.sheet, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(GetScrollPos(painter.sheet, SB_HORZ) + shift, 0));
            // The canvas has moved under the window, so its place moves by the same distance.
            x -= shift * unit;
        }
    }
    table.window_width = width;
    table.window_height = height;
    MoveWindow(window, x, h / 2 + painter.list_height, width, height, false);
    if (range > 0) {
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        const RECT inner = GetClientRect(window);
        table.scroll_bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, inner.right - bar,
            band(painter), bar, inner.bottom - band(painter), window, child_id(1));
        SetScrollRange(table.scroll_bar, SB_CTL, 0, range, false);
        SetScrollPos(table.scroll_bar, SB_CTL, 0, false);
    }
    // Set before the window shows, because the first painting draws the rows from ticked.
    for (const auto& column : table.columns)
        column->ticked = marked(painter, *column);
    // A child window is not activated by Windows, so this message makes its caption draw as
    // active.
    SendMessage(window, WM_NCACTIVATE, 1);
    ShowWindow(window, SW_SHOWNORMAL);
    // Paints at once, which gives the columns the row_y that hit testing needs.
    UpdateWindow(window);
    return true;
}

// Removes the windows and keeps the graph. The handles are cleared as they go, so
// pdv_show_statement can create the windows again. Call this before replacing painter.statement,
// or the handles are lost with the old graph.
void pdv_destroy_windows(PdvPainterRecord& painter)
{
    if (!painter.statement)
        return;
    PdvStatementGraph& statement = *painter.statement;
    for (PdvColumn* column : statement.selection)
        pdv_destroy_box(*column);
    for (auto& join : statement.joins)
        if (join->label && IsWindow(join->label))
            DestroyWindow(std::exchange(join->label, {}));
    for (auto& table : statement.tables)
        if (table->window && IsWindow(table->window)) {
            DestroyWindow(std::exchange(table->window, {}));
            // The bar is a child of the table window and went with it; just its handle is left to
            // clear.
            table->scroll_bar = {};
        }
}

// A statement read from text gets its windows: tables, join labels and the boxes of its selection.
void pdv_show_statement(PdvPainterRecord& painter)
{
    PdvStatementGraph& statement = *painter.statement;
    // Tables that already have a window are skipped, so a repeated call adds what is missing. They
    // come before the join labels, which refer to their columns.
    for (auto& table : statement.tables)
        if (!table->window)
            pdv_table_window_create(painter, *table);
    for (auto& join : statement.joins)
        if (!join->label && join->left && join->right)
            pdv_join_show(painter, *join);
    // Copied before the next call, after which the painter may be gone; the copy is what the test
    // below looks up.
    const HWND sheet = painter.sheet;
    pdv_default_column_aliases(painter);
    if (!pdv_record_of(sheet))
        return;
    pdv_layout_selection(painter);
    pdv_redraw_rows(painter);
}

void pdv_redraw_rows(PdvPainterRecord& painter)
{
    if (!painter.statement)
        return;
    for (auto& table : painter.statement->tables) {
        if (!table->window)
            continue;
        const HDC dc = GetDC(table->window);
        const HFONT old = SelectObject(dc, painter.font);
        for (auto& column : table->columns) {
            const bool mark = marked(painter, *column);
            // Only rows whose mark has changed are drawn, which makes this cheap to call after any
            // change to the selection, the values or the joins.
            if (mark != column->ticked) {
                column->ticked = mark;
                // A row without a place is left to the first painting, which reads the new mark.
                if (column->row_y)
                    draw_row(painter, dc, *table, *column);
            }
        }
        SelectObject(dc, old);
        ReleaseDC(table->window, dc);
    }
}

// Lines the tables up from the left in the order of the statement, each at its present size, and
// sets the canvas's scroll positions back to zero.
void pdv_arrange_tables(PdvPainterRecord& painter)
{
    const int h = painter.text_height;
    int x = h / 2;
    for (auto& table : painter.statement->tables) {
        if (!table->window)
            continue;
        const RECT rect = window_rect_in_parent(table->window);
        MoveWindow(table->window, x, h / 2 + painter.list_height, rect.right - rect.left, rect.bottom - rect.top, true);
        x += rect.right - rect.left + 2 * GetSystemMetrics(SM_CXSIZE);
    }
    InvalidateRect(painter.sheet, nullptr, true);
    UpdateWindow(painter.sheet);
    SetScrollPos(painter.sheet, SB_HORZ, 0, true);
    SetScrollPos(painter.sheet, SB_VERT, 0, true);
}

PdvTable* pdv_table_of_window(PdvPainterRecord& painter, HWND window)
{
    if (!painter.statement)
        return nullptr;
    for (auto& table : painter.statement->tables)
        if (table->window == window)
            return table.get();
    return nullptr;
}

PdvColumn* pdv_column_at(PdvPainterRecord& painter, PdvTable& table, int y)
{
    const int h = painter.text_height;
    // A row answers from one pixel above its top. With row_y 40 and text height 16 this is 39 to
    // 56, and a next row at 58 takes over at 57, so no click falls between them. Rows scrolled
    // under the title match too, so callers sort out clicks on the title first.
    for (auto& column : table.columns)
        if (column->row_y && column->row_y - 1 <= y && y < column->row_y + h + 1)
            return column.get();
    return nullptr;
}

bool pdv_column_type_allowed(PdvPainterRecord& painter, const PdvColumn& column)
{
    using enum PdvCallerMode;
    if (column.data_type == DBI_TYPEBLOB)
        return false;
    // Long strings depend on the database in these four modes: the driver is asked, and without a
    // session the answer is no. In the other modes they are allowed.
    if (column.data_type == DBI_TYPESTRINGLONG
        && (painter.mode == DeclareCursor || painter.mode == SingletonSelect || painter.mode == Select
            || painter.mode == Query))
        return painter.session() && dbi_ask(*painter.session(), DBI_REQ_GRAPHIC_SELECT) != 0;
    return true;
}

} // namespace kv
