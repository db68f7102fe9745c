// Table windows: a captioned child of the workspace for each open table, its name over its column names. A table
// opens collapsed, showing its title row only; its Maximize box expands it to at most Columns rows, with a scroll bar
// of its own beyond that, and its Minimize box collapses it again. The window's rectangle is kept in workspace
// document coordinates, so that scrolling the workspace leaves it, and the key lines computed from it, unchanged.
#include "dbi/session.h"
#include "painters/shared/format_checks.h"
#include "painters/shared/row_caret.h"
#include "painters/table/sheet/table_window.h"
#include "painters/table/sheet/window_routines.h"
#include "painters/table/sheet/workspace.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int scroll_bar_id = 6070;
// Its width in the table font caps text_width in pdt_measure_table, so a longer name is cut off at
// the window's edge instead of widening the window.
constexpr std::string_view widest_text = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
constexpr int first_row_gap = 45; // above the first row of tables
constexpr int key_icon_rise = 25; // how far a table's key icons stand above it

// Read from the system each time a Metrics is built, so a function that builds one works with the
// current sizes.
struct Metrics {
    int bw = GetSystemMetrics(SM_CYBORDER); // widths
    int bh = GetSystemMetrics(SM_CXBORDER); // heights
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int vscroll = GetSystemMetrics(SM_CXVSCROLL);
    int size_box = GetSystemMetrics(SM_CXSIZE);
};

// The sheet number is part of the class name, so sheet 2 uses PdtTable2. pdt_register_table_class
// and pdt_open_table_window must both take the name from here, or CreateWindow would not find the
// class.
std::string table_class(const PdtWorkspace& workspace)
{
    return "PdtTable" + std::to_string(workspace.sheet_number);
}

// Signed, because callers subtract from it: with fewer columns than columns_shown the difference
// is negative, and set_scroll_range clamps it to zero.
int column_count(const PdtTableDef& table)
{
    return static_cast<int>(table.columns.size());
}

int rows_shown(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    return std::min(workspace.columns_shown, column_count(table));
}

// Strictly less: a table with exactly columns_shown columns fits and gets no scroll bar.
bool scrolls(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    return workspace.columns_shown < column_count(table);
}

// The outer height with k rows, each row_height + 3 high, under the title row. With 8 rows of
// height 16, a caption of 20 and a border of 1 it is 24 + 144 + 20 + 4 + 6 = 198.
int expanded_height(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    const Metrics m;
    const int k = rows_shown(workspace, table);
    return 3 * k + (k + 1) * table.layout.row_height + m.caption + 4 * m.bh + 6;
}

// The outer height with the title row alone: with a caption of 20, a border of 1 and a row height
// of 16 it is 20 + 2 + 16 + 6 = 44.
int collapsed_height(const PdtTableDef& table)
{
    const Metrics m;
    return m.caption + 2 * m.bh + table.layout.row_height + 6;
}

// The client y at which the column rows begin for hit testing and framing; column_at and row_rect
// compute the same sum and must change with it. The row text is painted one border lower.
int header_height(const PdtTableDef& table)
{
    const Metrics m;
    return table.layout.row_height + m.bh + 6;
}

// Stores the window's place in document coordinates.
void store_rect(PdtWorkspace& workspace, PdtTableDef& table)
{
    // The child's place is relative to the visible part of the workspace, so the scroll offset is
    // added: a window at y 50 in a workspace scrolled by 200 is stored at 250. Code that moves a
    // table window must store its place again afterwards.
    const RECT rect = pdt_get_child_rect(table.window);
    const POINT offset = workspace.scroll_offset();
    table.rect = {rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y};
}

// A table's key icons stand above it and its index icons to its left; a table dragged too near the workspace's
// top or left edge is put back just far enough for them to stay inside the workspace, where they can be clicked.
void keep_key_icons_inside(PdtWorkspace& workspace, PdtTableDef& table)
{
    const bool has_icons = !table.indexes.empty() || table.primary_key || !table.foreign_keys.empty();
    // The strip leaves out the width of one icon step, which is added here: with a cell width of 8
    // and three indexes the strip is 56, and the table may not stand left of 84.
    const int least_left = table.indexes.empty() ? 0 : table.layout.index_strip + workspace.cell().cx + 20;
    const int least_top = has_icons ? key_icon_rise : 0;
    // This test also ends the recursion: the MoveWindow below sends WM_MOVE, whose handler calls
    // this function again, and by then the stored place meets both limits.
    if (table.rect.left >= least_left && table.rect.top >= least_top)
        return;
    const POINT offset = workspace.scroll_offset();
    const RECT rect = pdt_get_child_rect(table.window);
    // The limits are applied in document coordinates, and only then is the scroll offset taken off
    // to give a place within the workspace window. The size stays as it is.
    MoveWindow(table.window, std::max<int>(table.rect.left, least_left) - offset.x,
        std::max<int>(table.rect.top, least_top) - offset.y, rect.right - rect.left, rect.bottom - rect.top, true);
    store_rect(workspace, table);
}

// Resizes the window while its top left corner stays at the stored document place. The place is
// stored again afterwards because the right and bottom edges change with the size.
void move_to_stored_place(PdtWorkspace& workspace, PdtTableDef& table, int width, int height)
{
    const POINT offset = workspace.scroll_offset();
    MoveWindow(table.window, table.rect.left - offset.x, table.rect.top - offset.y, width, height, true);
    store_rect(workspace, table);
}

// The bar runs down the right edge from below the title row to the bottom of the client area. A
// client area shorter than the title row gives it a height of zero, not a negative one.
void place_scroll_bar(PdtWorkspace& workspace, PdtTableDef& table, int client_height)
{
    if (!table.layout.scroll_bar)
        return;
    const Metrics m;
    const int width = pdt_table_window_width(workspace, table);
    MoveWindow(table.layout.scroll_bar, width - m.vscroll - m.bw, header_height(table), m.vscroll,
        std::max(0, client_height - header_height(table)), true);
}

void set_scroll_range(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtTableLayout& layout = table.layout;
    // The last top row that still fills the window: 12 columns with 8 shown give 4, and 5 columns
    // give 0.
    layout.max_top_row = std::max(0, column_count(table) - workspace.columns_shown);
    // When columns have gone, the old top row may lie past the new limit. scroll_rows relies on
    // top_row staying between 0 and max_top_row, as its clamp needs a lower bound not above the
    // upper one.
    layout.top_row = std::min(layout.top_row, layout.max_top_row);
    if (layout.scroll_bar) {
        // The range is set without a redraw, and the position after it with one, so the bar is
        // drawn once with both values.
        SetScrollRange(layout.scroll_bar, SB_CTL, 0, layout.max_top_row, false);
        SetScrollPos(layout.scroll_bar, SB_CTL, layout.top_row, true);
    }
}

// Brings the existence and visibility of the bar in line with the column count and the collapsed
// state. Callers set table.collapsed first, since the last step reads it.
void update_scroll_bar(PdtWorkspace& workspace, PdtTableDef& table)
{
    HWND& bar = table.layout.scroll_bar;
    if (scrolls(workspace, table) && !bar) {
        // Created with no size; place_scroll_bar gives it its place once the window has its
        // expanded height.
        bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 0, 0, 0, 0, table.window,
            child_id(scroll_bar_id), pdt_module());
    } else if (!scrolls(workspace, table) && bar) {
        DestroyWindow(bar);
        // The handle is cleared because the layout functions take a set handle to mean that the
        // bar exists.
        bar = {};
    }
    if (bar)
        ShowWindow(bar, table.collapsed ? SW_HIDE : SW_SHOW);
}

// The system menu of a table window keeps Move, Minimize, Maximize and Close.
void trim_system_menu(HWND window)
{
    // With false, GetSystemMenu returns this window's own copy of the menu, so the changes do not
    // reach other windows.
    const HMENU menu = GetSystemMenu(window, false);
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    // The positions are those left after Restore and Size have gone. They are deleted from the
    // highest down, because a deletion moves the later entries up and would shift the positions
    // still to come.
    for (int position : {6, 5, 4})
        DeleteMenu(menu, position, MF_BYPOSITION);
    // A choice of this entry arrives as WM_SYSCOMMAND with SC_CLOSE, which PDT_TBLPROC hands to
    // DefWindowProc; that sends WM_CLOSE, and the table is closed there.
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close");
}

RECT row_rect(const PdtTableDef& table, int column);

// While the window has the keys, the column they work on is framed.
void draw_caret_row(const PdtWorkspace& workspace, const PdtTableDef& table, HDC dc)
{
    if (GetFocus() != table.window || table.collapsed || table.columns.empty())
        return;
    const int row = pdx_caret_row(table.window, column_count(table));
    // A caret row that has been scrolled out of view has no place to draw its frame.
    if (row < table.layout.top_row || row >= table.layout.top_row + rows_shown(workspace, table))
        return;
    RECT frame = row_rect(table, row);
    // row_rect spans the client width, so the strip under the scroll bar is taken off here.
    if (scrolls(workspace, table))
        frame.right -= Metrics{}.vscroll;
    DrawFocusRect(dc, frame);
}

void paint(PdtWorkspace& workspace, PdtTableDef& table, HDC dc)
{
    const Metrics m;
    // Declared before use_font, so that it is destroyed after it: the font must outlive its
    // selection into the device context.
    const Owned font(PDX_CREATETABLEFONT());
    const Selected use_font(dc, font.get());
    const RECT client = GetClientRect(table.window);
    const std::string title = pdt_table_title(*workspace.sheet, table);
    const int title_width = GetTextExtent(dc, title).cx;
    // A title that fits is centred, so one 60 wide in a client width of 100 starts at 20. A wider
    // one starts at 0, which keeps its beginning visible.
    const int title_x = title_width < client.right ? (client.right - title_width) / 2 : 0;
    const RECT header{0, 0, client.right - m.bw, table.layout.row_height + 2 * m.bh + 6};
    if (table.selected) {
        FillRect(dc, header, GetStockObject(BLACK_BRUSH));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        TextOut(dc, title_x, m.bh, title);
        // The colours are put back because the column names are drawn next on the same device
        // context.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
    } else {
        FillRect(dc, header, GetStockObject(WHITE_BRUSH));
        TextOut(dc, title_x, m.bh, title);
    }
    if (table.collapsed)
        return;
    // The line lies inside the header that was just filled: with a row height of 16 and a border
    // of 1 it is at y 20, and the fill ends at 24. That is why it is white on a selected table's
    // black title.
    const int separator = m.bh + table.layout.row_height + 3;
    {
        const Owned pen(CreatePen(PS_SOLID, m.bh, table.selected ? RGB(255, 255, 255) : RGB(0, 0, 0)));
        const Selected use_pen(dc, pen.get());
        MoveTo(dc, 0, separator);
        LineTo(dc, client.right, separator);
    }
    // The rows are painted whole each time: the caret's frame is drawn inverted and would otherwise stay behind
    // on the row it left, or vanish where it is drawn twice.
    FillRect(
        dc, {0, row_rect(table, table.layout.top_row).top, client.right, client.bottom}, GetStockObject(WHITE_BRUSH));
    const int pitch = table.layout.row_height + 3;
    // The first row's text begins where the header fill ends, at y 24 for a row height of 16 and a
    // border of 1.
    int y = 2 * m.bh + table.layout.row_height + 6;
    // The loop ends at the bottom of the client area, so a last row that only partly fits is still
    // drawn.
    for (int c = table.layout.top_row; c < column_count(table) && y < client.bottom; ++c, y += pitch)
        TextOut(dc, 3, y, table.columns[static_cast<std::size_t>(c)].name);
    draw_caret_row(workspace, table, dc);
}

// The column row under a point of the table window's client area; -1 in the title row or below the last row.
int column_at(const PdtWorkspace& workspace, const PdtTableDef& table, POINT point)
{
    const Metrics m;
    const RECT client = GetClientRect(table.window);
    // The scroll bar's strip belongs to no row, so a point there gives -1 as well.
    const int right = client.right - m.bw - (scrolls(workspace, table) ? m.vscroll : 0);
    const int pitch = table.layout.row_height + 3;
    int top = table.layout.row_height + m.bh + 6;
    if (point.y < top || table.collapsed)
        return -1;
    // Walks down from the top visible column. With a row height of 16 and a border of 1 the first
    // row covers y 23 to 41, so with top_row 2 a point at y 45 falls in the second row and gives
    // column 3.
    for (int c = table.layout.top_row; c < column_count(table); ++c, top += pitch) {
        const RECT row{0, top, right, top + pitch};
        if (PtInRect(row, point))
            return c;
    }
    return -1;
}

// The reverse of column_at: with a row height of 16, a border of 1 and top_row 2, column 3 gives
// the rows of pixels from 42 up to 61. A column above top_row gives a rectangle above the first
// row, so a caller that draws in it checks visibility first.
RECT row_rect(const PdtTableDef& table, int column)
{
    const Metrics m;
    const RECT client = GetClientRect(table.window);
    const int pitch = table.layout.row_height + 3;
    const int top = table.layout.row_height + m.bh + 6 + (column - table.layout.top_row) * pitch;
    return {0, top, client.right - 1, top + pitch};
}

// Turns each scroll code into a signed number of rows, clamps it, and shifts the painted rows by
// that much. The position is used by the two thumb codes only.
void scroll_rows(PdtWorkspace& workspace, PdtTableDef& table, int code, int position)
{
    PdtTableLayout& layout = table.layout;
    const int page = workspace.columns_shown;
    int step = 0;
    switch (code) {
    case SB_LINEUP:
        step = -1;
        break;
    case SB_LINEDOWN:
        step = 1;
        break;
    case SB_PAGEUP:
        // At least one row, so that a page step still moves when columns_shown is 0.
        step = -std::max(1, page);
        break;
    case SB_PAGEDOWN:
        step = std::max(1, page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb gives an absolute row, which becomes a distance from the present one.
        step = position - layout.top_row;
        break;
    case SB_TOP:
        step = -layout.top_row;
        break;
    case SB_BOTTOM:
        step = layout.max_top_row - layout.top_row;
        break;
    case SB_ENDSCROLL:
        // The end of a scroll lets the key updates in on_paint run again and brings the lines up
        // to date once, after being held back during the single steps.
        workspace.table_scrolling = false;
        layout.top_row_at_scroll_start = layout.top_row;
        pdt_refresh_key_lines(workspace);
        return;
    default:
        break;
    }
    // Keeps the new top row between 0 and max_top_row: from row 3 with a maximum of 4, a page of 8
    // becomes a step of 1.
    step = std::clamp(step, -layout.top_row, layout.max_top_row - layout.top_row);
    if (step == 0)
        return;
    layout.top_row += step;
    const Metrics m;
    const RECT client = GetClientRect(table.window);
    const RECT rows{0, header_height(table) + m.bh, client.right - m.vscroll, client.bottom};
    // A step down the columns moves the pixels up, hence the minus sign. The rectangle is also the
    // clip, so the title row and the scroll bar stay put, and only the uncovered strip is left to
    // paint.
    ScrollWindow(table.window, 0, -step * (layout.row_height + 3), &rows, &rows);
    if (layout.scroll_bar)
        SetScrollPos(layout.scroll_bar, SB_CTL, layout.top_row, true);
    // Paints the uncovered strip at once, while the caller's table_scrolling flag still keeps
    // on_paint from updating the keys.
    UpdateWindow(table.window);
}

void on_paint(HWND window)
{
    PAINTSTRUCT paint_state;
    // BeginPaint and EndPaint run even when no table is found. Without them the window would stay
    // invalid and WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window, paint_state);
    PdtWorkspace* workspace = pdt_workspace_of(window);
    PdtTableDef* table = workspace ? pdt_find_table_by_window(*workspace->sheet, window) : nullptr;
    if (table) {
        paint(*workspace, *table, dc);
    }
    EndPaint(window, paint_state);
    // The keys follow every repaint, unless the table or the workspace is scrolling or the table is being altered.
    if (table && !workspace->table_scrolling && !workspace->scrolling && !workspace->sheet->alter_mode)
        pdt_update_table_keys(*workspace, *table);
}

// Minimize collapses the table; Maximize and Restore both expand it. The title bar then offers
// only the box for the opposite change.
void on_system_command(PdtWorkspace& workspace, PdtTableDef& table, unsigned command)
{
    PdtSheet& sheet = *workspace.sheet;
    sheet.current_table = &table;
    const LPARAM style = GetWindowLong(table.window, GWL_STYLE);
    if (command == SC_MINIMIZE) {
        SetWindowLong(table.window, GWL_STYLE, (style | WS_MAXIMIZEBOX) & ~LPARAM{WS_MINIMIZEBOX});
        pdt_collapse_table_window(workspace, table);
        pdt_select_table(workspace, table);
        BringWindowToTop(table.window);
        // The highlight is cleared while selected_index still tells which index it belongs to. The
        // range check covers an index number that the table no longer has.
        if (sheet.selected_index >= 0 && sheet.selected_index < static_cast<int>(table.indexes.size()))
            table.indexes[static_cast<std::size_t>(sheet.selected_index)].highlighted = false;
        sheet.selected_index = -1;
    } else {
        SetWindowLong(table.window, GWL_STYLE, (style | WS_MINIMIZEBOX) & ~LPARAM{WS_MAXIMIZEBOX});
        pdt_expand_table_window(workspace, table);
        pdt_select_table(workspace, table);
        BringWindowToTop(table.window);
    }
    sheet.selected_foreign_key = -1;
    sheet.primary_key_selected = false;
    pdt_refresh_key_lines(workspace);
}

void on_mouse_button(PdtWorkspace& workspace, PdtTableDef& table, unsigned message, POINT point)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!table.selected)
        pdt_select_table(workspace, table);
    // The workspace drops its key icon selection.
    const POINT on_workspace = map_point(table.window, workspace.sheet_window, point);
    SendMessage(workspace.sheet_window, WM_LBUTTONDOWN, 0, MAKELONG(on_workspace.x, on_workspace.y));
    BringWindowToTop(table.window);
    sheet.current_table = &table;
    // -1 after a click on the title row, which means that the table itself is chosen and not a
    // column.
    sheet.current_column = column_at(workspace, table, point);
    // The keys go on from the column clicked, whose row is framed while its popup shows.
    if (sheet.current_column >= 0)
        pdx_set_caret_row(table.window, sheet.current_column);
    // Comes after current_table is set: the WM_SETFOCUS handler replaces current_column when the
    // focus arrives from another table, and would otherwise overwrite the column just clicked.
    SetFocus(table.window);
    if (message == WM_RBUTTONDOWN && sheet.current_column >= 0) {
        InvalidateRect(table.window, nullptr, false);
        // Painted now, because the caller opens the popup as soon as this function returns.
        UpdateWindow(table.window);
    }
}

// Moves the column that the keys work on, and chooses it, scrolling the rows so that it shows.
void move_caret_row(PdtWorkspace& workspace, PdtTableDef& table, int to)
{
    pdx_set_caret_row(table.window, to);
    workspace.sheet->current_column = to;
    // Holds back the key updates in on_paint during the single steps below; SB_ENDSCROLL clears
    // the flag and refreshes the lines once.
    workspace.table_scrolling = true;
    // The second condition ends the loop at the limit, where scroll_rows no longer changes
    // top_row.
    while (to < table.layout.top_row && table.layout.top_row > 0)
        scroll_rows(workspace, table, SB_LINEUP, 0);
    // Going to column 9 with 8 rows shown from top row 0 takes two steps, since columns 2 to 9 are
    // then in view.
    while (to >= table.layout.top_row + rows_shown(workspace, table) && table.layout.top_row < table.layout.max_top_row)
        scroll_rows(workspace, table, SB_LINEDOWN, 0);
    scroll_rows(workspace, table, SB_ENDSCROLL, 0);
    // Needed even when nothing scrolled, as the frame leaves its old row. Erasing is left out
    // because paint fills its own background.
    InvalidateRect(table.window, nullptr, false);
}

// The table windows of the workspace take the keys in turn.
void focus_next_table(PdtWorkspace& workspace, const PdtTableDef& from, bool backwards)
{
    std::vector<HWND> ring;
    for (const PdtTablePtr& table : workspace.sheet->tables)
        ring.push_back(table->window);
    pdx_focus_next_window(ring, from.window, backwards);
}

// The popup key opens the popup that the right button gives: the chosen column's, below its row, or the
// table's, below its title, on a collapsed table or after a click on the title chose the table itself.
void open_popup_by_key(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    // Worked out before the next two statements overwrite the values it reads.
    const bool table_chosen = sheet.current_table == &table && sheet.current_column < 0;
    sheet.current_table = &table;
    sheet.current_column = table.collapsed || table.columns.empty() || table_chosen
        ? -1
        : pdx_caret_row(table.window, column_count(table));
    const RECT row =
        sheet.current_column >= 0 ? row_rect(table, sheet.current_column) : RECT{0, 0, 0, header_height(table)};
    // The popup opens a row's height in from the left edge, just below the row: a row 19 high
    // gives x 19.
    const POINT below{row.left + row.height(), row.bottom};
    pdt_show_table_popup(workspace, table, shown_popup_point(table.window, RECT::at(below, {})));
}

// The keys of a table window: Up, Down, Home, End and the page keys move along its columns, choosing the
// column as a click on its row does, and Space chooses it again; Tab and Shift+Tab go on to the next table
// window and Escape gives the keys to the workspace, whose Tab goes through the key icons. The others are
// the workspace's, which Enter opens the table's definition and Shift+Up and Shift+Down collapse and expand.
bool on_table_key(PdtWorkspace& workspace, PdtTableDef& table, int key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int count = column_count(table);
    const int row = pdx_caret_row(table.window, count);
    // Shift+Up and Shift+Down skip the movement along the columns and end in the default case,
    // whose false sends them on to the workspace.
    if (!table.collapsed && count > 0 && !(shift && (key == VK_UP || key == VK_DOWN))) {
        if (const auto to = pdx_row_after_key(key, row, count, rows_shown(workspace, table))) {
            move_caret_row(workspace, table, *to);
            return true;
        }
    }
    switch (key) {
    case VK_SPACE:
        if (!table.collapsed && count > 0)
            move_caret_row(workspace, table, row);
        // Space counts as handled on a collapsed table too, so it is not passed to the workspace.
        return true;
    case VK_TAB:
        focus_next_table(workspace, table, shift);
        return true;
    case VK_ESCAPE:
        SetFocus(workspace.sheet_window);
        return true;
    default:
        return false;
    }
}

} // namespace

// The name is prefixed by its owner only when that is someone other than the connected user: table
// orders of owner sales shows as sales.orders. Without a connection the owner is compared with
// itself, so the plain name is used.
std::string pdt_table_title(const PdtSheet& sheet, const PdtTableDef& table)
{
    const std::string& user = sheet.context->connection ? sheet.session().userid : table.owner;
    return table.owner.empty() || table.owner == user ? table.name : table.owner + "." + table.name;
}

// Never narrower than four title bar boxes, however short the names are. text_width must have been
// measured before.
int pdt_table_window_width(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    const Metrics m;
    const int width = 2 * m.bw + table.layout.text_width + 6 + (scrolls(workspace, table) ? m.vscroll : 0);
    return std::max(width, 4 * m.size_box);
}

// Fills the layout sizes that the width, height and placement functions read, so it runs before
// them whenever the columns, keys or indexes have changed.
void pdt_measure_table(PdtWorkspace& workspace, PdtTableDef& table)
{
    const HDC dc = GetDC(workspace.sheet_window);
    {
        // The same font as in paint, or the measured widths would not fit the drawn text. The
        // inner block ends before ReleaseDC, so the font is out of use by then.
        const Owned font(PDX_CREATETABLEFONT());
        const Selected use_font(dc, font.get());
        SIZE widest = GetTextExtent(dc, pdt_table_title(*workspace.sheet, table));
        for (const PdtColumnDef& column : table.columns) {
            const SIZE size = GetTextExtent(dc, column.name);
            widest = {std::max(widest.cx, size.cx), std::max(widest.cy, size.cy)};
        }
        table.layout.text_width = std::min(widest.cx, GetTextExtent(dc, widest_text).cx);
        table.layout.row_height = widest.cy;
    }
    ReleaseDC(workspace.sheet_window, dc);
    const int unit = workspace.cell().cx;
    // The room the index icons take when they are drawn, so that a table placed at the left leaves them in view.
    const int indexes = static_cast<int>(table.indexes.size());
    // One icon step less than the number of indexes: with a cell width of 8, three indexes give 3
    // * 28 - 28 = 56 and a single one gives 0.
    table.layout.index_strip = indexes == 0 ? 0 : std::max(0, indexes * (unit + 20) - unit - 20);
    const int foreign = static_cast<int>(table.foreign_keys.size());
    // With a cell width of 8, two foreign keys take 16 + 10 + 2 * 28 = 82, and the primary key
    // strip below takes 26.
    table.layout.foreign_key_strip = foreign > 0 ? 2 * unit + 10 + foreign * (unit + 20) : 0;
    table.layout.primary_key_strip = table.primary_key ? 2 * unit + 10 : 0;
}

// Finds the table that reaches lowest, then puts the new one to the right of it and of whatever
// shares its band, or at the start of a new row when the width does not suffice. The result is in
// the workspace's client coordinates, ready for CreateWindow or MoveWindow.
POINT pdt_place_table_window(PdtWorkspace& workspace, const PdtTableDef& table, int width)
{
    const int unit = workspace.cell().cx;
    const int indent = table.indexes.empty() ? 0 : table.layout.index_strip;
    const POINT offset = workspace.scroll_offset();
    // While the tables are being arranged, those not yet placed still stand at their old positions
    // and must not push the others aside.
    const auto takes_part = [&](const PdtTableDef& other) {
        return other.window && &other != &table && (!workspace.arranging || other.placed);
    };
    const auto right_strips = [](const PdtTableDef& other) {
        return (other.primary_key ? other.layout.primary_key_strip : 0)
            + (other.foreign_keys.empty() ? 0 : other.layout.foreign_key_strip);
    };
    bool any = false;
    RECT lowest{};
    for (const PdtTablePtr& other : workspace.sheet->tables) {
        if (!takes_part(*other))
            continue;
        const int top = other->rect.top - offset.y;
        // Collapsed tables count at their expanded height too, which leaves them room to be
        // expanded later.
        const int bottom = top + expanded_height(workspace, *other);
        if (!any || bottom > lowest.bottom) {
            lowest = {other->rect.left - offset.x, top, other->rect.right - offset.x + right_strips(*other), bottom};
            any = true;
        }
    }
    // The first table, with a cell width of 8 and no indexes, goes to x 36 and y 45.
    if (!any)
        return {2 * (unit + 10) + indent, first_row_gap};
    const RECT client = GetClientRect(workspace.sheet_window);
    // The band starts above the lowest table by the gap that is kept for key icons, and reaches
    // from its right edge to the edge of the client area.
    const RECT band{lowest.right, lowest.top - first_row_gap, client.right, lowest.bottom};
    int max_right = lowest.right;
    for (const PdtTablePtr& other : workspace.sheet->tables) {
        if (!takes_part(*other))
            continue;
        const RECT rect = moved_rect(other->rect, offset);
        if (meets(rect, band) && rect.right > max_right)
            max_right = rect.right + right_strips(*other);
    }
    POINT at{max_right + indent + 2 * (unit + 10), lowest.top == 0 ? first_row_gap : lowest.top};
    // With a client width of 640, a cell width of 8 and a window 120 wide, x 500 gives 648 and
    // starts a new row; x 480 gives 628 and stays.
    if (at.x + width + unit + 20 >= client.right)
        at = {2 * (unit + 10) + indent, lowest.bottom + first_row_gap};
    return at;
}

HWND pdt_open_table_window(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    if (!sheet.log_file_name.empty())
        sheet.log_not_saved = true;
    pdt_measure_table(workspace, table);
    table.collapsed = true;
    const int width = pdt_table_window_width(workspace, table);
    const int height = collapsed_height(table);
    const POINT at = pdt_place_table_window(workspace, table, width);
    // table.window is set only after CreateWindow returns, so messages sent during creation cannot
    // be matched to the table through it.
    const HWND window =
        CreateWindow(table_class(workspace), "", WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
            at.x, at.y, width, height, workspace.sheet_window, child_id(0), pdt_module());
    // On failure the table keeps its measured layout but has no window; the caller sees a null
    // handle.
    if (!window)
        return {};
    table.window = window;
    // The drag state and the key objects of this window live in this record, held by a shared
    // pointer.
    set_window_record(window, std::make_shared<PdtTableWindow>());
    trim_system_menu(window);
    store_rect(workspace, table);
    update_scroll_bar(workspace, table);
    // Windows does not activate child windows by itself, so the caption is told to draw itself as
    // active.
    SendMessage(window, WM_NCACTIVATE, 1);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    BringWindowToTop(window);
    workspace.v_scroll_done = workspace.v_scroll_pos;
    workspace.h_scroll_done = workspace.h_scroll_pos;
    pdt_scroll_into_view(workspace, at.y + height);
    return window;
}

// y is in the workspace's client coordinates; nothing scrolls when it is already visible.
void pdt_scroll_into_view(PdtWorkspace& workspace, int y)
{
    const RECT client = GetClientRect(workspace.sheet_window);
    if (y >= client.top && y < client.bottom)
        return;
    // With y 500, a client bottom of 400, a cell height of 20 and scroll position 3 this gives 5 +
    // 3 + 1 = 9, one line more than the distance. A y above the view can give a negative line,
    // which becomes 0.
    const int line = (y - client.bottom) / workspace.cell().cy + workspace.v_scroll_pos + 1;
    SendMessage(workspace.sheet_window, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(std::max(0, line), 0));
}

// Call after the table's columns, keys or indexes have changed: it measures again and lays the
// window out in its present state. Without an open window it does nothing.
void pdt_refresh_table_window(PdtTableDef& table)
{
    PdtWorkspace* workspace = table.window ? pdt_workspace_of(table.window) : nullptr;
    if (!workspace)
        return;
    update_scroll_bar(*workspace, table);
    pdt_measure_table(*workspace, table);
    if (table.collapsed) {
        pdt_collapse_table_window(*workspace, table);
        return;
    }
    pdt_expand_table_window(*workspace, table);
    set_scroll_range(*workspace, table);
    // A key or index added may need more room at the edge than the table's place leaves.
    keep_key_icons_inside(*workspace, table);
    pdt_refresh_key_lines(*workspace);
}

void pdt_expand_table_window(PdtWorkspace& workspace, PdtTableDef& table)
{
    // Set first, since update_scroll_bar shows or hides the bar by it.
    table.collapsed = false;
    update_scroll_bar(workspace, table);
    const int height = expanded_height(workspace, table);
    move_to_stored_place(workspace, table, pdt_table_window_width(workspace, table), height);
    // Comes after the move, because the bar's height follows from the new client height.
    place_scroll_bar(workspace, table, GetClientRect(table.window).bottom);
    set_scroll_range(workspace, table);
    InvalidateRect(table.window, nullptr, true);
    UpdateWindow(table.window);
}

void pdt_collapse_table_window(PdtWorkspace& workspace, PdtTableDef& table)
{
    table.collapsed = true;
    pdt_update_table_keys(workspace, table);
    // A collapsed table forgets its scroll position, so it expands again from its first column.
    table.layout.top_row = 0;
    table.layout.top_row_at_scroll_start = 0;
    update_scroll_bar(workspace, table);
    const Metrics m;
    // Leaves out the scroll bar's width, which pdt_table_window_width adds, because the bar is
    // hidden while the table is collapsed.
    const int width = std::max(2 * m.bw + table.layout.text_width + 6, 4 * m.size_box);
    move_to_stored_place(workspace, table, width, collapsed_height(table));
    InvalidateRect(table.window, nullptr, false);
}

// Keeps at most one table selected. Deselecting another table also drops the key and index
// selection, which belonged to it.
void pdt_select_table(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    bool others_lost = false;
    for (const PdtTablePtr& other : sheet.tables) {
        if (other.get() == &table || !other->selected)
            continue;
        // selected_index counts within the current table's indexes, so the highlight is cleared
        // only there, and before the number is reset.
        if (sheet.selected_index >= 0 && sheet.current_table == other.get()
            && sheet.selected_index < static_cast<int>(other->indexes.size()))
            other->indexes[static_cast<std::size_t>(sheet.selected_index)].highlighted = false;
        sheet.selected_index = -1;
        sheet.selected_foreign_key = -1;
        sheet.primary_key_selected = false;
        other->selected = false;
        if (other->window)
            InvalidateRect(other->window, nullptr, false);
        others_lost = true;
    }
    if (others_lost)
        pdt_clear_key_highlights(workspace);
    sheet.current_table = &table;
    // The window is repainted only when its state changes, while the key lines are refreshed in
    // either case.
    if (!table.selected) {
        table.selected = true;
        if (table.window)
            InvalidateRect(table.window, nullptr, false);
    }
    pdt_refresh_key_lines(workspace);
}

// Frees the table, so the caller must not use its reference afterwards; the WM_CLOSE handler
// returns at once. The last remaining table becomes the selected one.
void pdt_close_table(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    const HWND window = table.window;
    pdt_forget_key_objects(workspace, table);
    // Takes ownership of the table, which keeps the reference valid while its window is destroyed
    // below.
    PdtTablePtr taken = pdt_unlink_table_def(sheet, table);
    if (window && IsWindow(window))
        DestroyWindow(window);
    sheet.current_table = nullptr;
    sheet.selected_index = -1;
    sheet.selected_foreign_key = -1;
    sheet.primary_key_selected = false;
    // Freed only after the sheet's current table has been cleared, so that pointer does not
    // outlive the table.
    taken.reset();
    if (!sheet.tables.empty()) {
        PdtTableDef& last = *sheet.tables.back();
        pdt_select_table(workspace, last);
        pdt_scroll_into_view(workspace, last.rect.bottom - workspace.scroll_offset().y);
    }
    pdt_refresh_key_lines(workspace);
}

// Closes the windows but leaves the table definitions in the sheet.
void pdt_close_table_windows(PdtWorkspace& workspace)
{
    if (!workspace.sheet)
        return;
    for (const PdtTablePtr& table : workspace.sheet->tables) {
        pdt_forget_key_objects(workspace, *table);
        // The handle is cleared before the window is destroyed, so messages sent during
        // destruction no longer meet it in the table.
        if (const HWND window = std::exchange(table->window, {}); window && IsWindow(window))
            DestroyWindow(window);
    }
}

// Places the tables again one by one in the sheet's order, each against those already placed, with
// redrawing off until the end.
void pdt_arrange_tables(PdtWorkspace& workspace)
{
    workspace.arranging = true;
    pdt_set_redraw_tree(workspace.sheet_window, false);
    SendMessage(workspace.sheet_window, WM_VSCROLL, SB_TOP);
    SendMessage(workspace.sheet_window, WM_HSCROLL, SB_THUMBPOSITION, 0);
    // All flags are cleared before the first placement, because pdt_place_table_window reads those
    // of the other tables.
    for (const PdtTablePtr& table : workspace.sheet->tables)
        table->placed = false;
    for (const PdtTablePtr& table : workspace.sheet->tables) {
        if (!table->window)
            continue;
        pdt_reset_key_icons(*table);
        const RECT rect = pdt_get_child_rect(table->window);
        const POINT at = pdt_place_table_window(workspace, *table, rect.right - rect.left);
        MoveWindow(table->window, at.x, at.y, rect.right - rect.left, rect.bottom - rect.top, true);
        store_rect(workspace, *table);
        // Set after the new place is stored, since the next placement works from that rectangle.
        table->placed = true;
    }
    for (const PdtTablePtr& table : workspace.sheet->tables)
        table->placed = false;
    pdt_set_redraw_tree(workspace.sheet_window, true);
    workspace.arranging = false;
    pdt_refresh_key_lines(workspace);
}

LRESULT PDT_TBLPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdtWorkspace* workspace = pdt_workspace_of(window);
    PdtTableDef* table = workspace ? pdt_find_table_by_window(*workspace->sheet, window) : nullptr;
    // Handled before the check below, so that the window is validated even when it has no table.
    if (message == WM_PAINT) {
        on_paint(window);
        return 0;
    }
    if (!workspace || !table)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_MOVE:
        // The place is stored first, as keep_key_icons_inside judges the stored rectangle.
        store_rect(*workspace, *table);
        keep_key_icons_inside(*workspace, *table);
        // Moves that come from scrolling the workspace do not select the table.
        if (!workspace->scrolling)
            pdt_select_table(*workspace, *table);
        return 0;
    case WM_SIZE:
        if (scrolls(*workspace, *table) && !table->collapsed) {
            set_scroll_range(*workspace, *table);
            place_scroll_bar(*workspace, *table, HIWORD(lParam));
        }
        return 0;
    case WM_ACTIVATE:
        InvalidateRect(window, nullptr, false);
        UpdateWindow(window);
        return 0;
    case WM_CLOSE:
        pdt_close_table(*workspace, *table);
        return 0;
    case WM_DESTROY:
        pdt_forget_key_objects(*workspace, *table);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks a dialog's keyboard handling to leave the arrow keys and characters to this window.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        // Keys that the table does not use go on to the workspace.
        if (!on_table_key(*workspace, *table, static_cast<int>(wParam)))
            SendMessage(workspace->sheet_window, WM_KEYDOWN, wParam, lParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SYSKEYDOWN:
        if (is_popup_key(wParam)) {
            open_popup_by_key(*workspace, *table);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SETFOCUS: {
        // A table window that takes the keys from another table's (by Tab) works on the column whose row it
        // frames, or on none while it is collapsed, not on the column the other table's keys chose.
        PdtSheet& sheet = *workspace->sheet;
        if (sheet.current_table != table)
            sheet.current_column =
                table->collapsed || table->columns.empty() ? -1 : pdx_caret_row(window, column_count(*table));
        if (!table->selected)
            pdt_select_table(*workspace, *table);
        sheet.current_table = table;
        InvalidateRect(window, nullptr, false);
        return 0;
    }
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, false);
        return 0;
    case WM_SYSCOMMAND: {
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // comparing.
        const unsigned command = static_cast<unsigned>(wParam) & 0xFFF0;
        if (command != SC_MINIMIZE && command != SC_MAXIMIZE && command != SC_RESTORE)
            return DefWindowProc(window, message, wParam, lParam);
        on_system_command(*workspace, *table, command);
        return 0;
    }
    case WM_VSCROLL:
        // Key updates wait while the rows move; the SB_ENDSCROLL that closes the scroll refreshes
        // the lines.
        workspace->table_scrolling = true;
        pdt_select_table(*workspace, *table);
        scroll_rows(*workspace, *table, static_cast<int>(wParam), LOWORD(lParam));
        workspace->table_scrolling = false;
        return 0;
    case WM_LBUTTONDOWN:
        // A press during an icon drag is ignored, so it cannot change the selection halfway.
        if (pdt_key_drag_running(window))
            return 0;
        on_mouse_button(*workspace, *table, message, {LOWORD(lParam), HIWORD(lParam)});
        return 0;
    case WM_LBUTTONDBLCLK:
        on_mouse_button(*workspace, *table, message, {LOWORD(lParam), HIWORD(lParam)});
        // Posted, so the definition opens after this click has been dealt with.
        PostMessage(window, WM_COMMAND, pdt_command_definition, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        if (pdt_key_drag_running(window))
            return 0;
        on_mouse_button(*workspace, *table, message, {LOWORD(lParam), HIWORD(lParam)});
        pdt_show_table_popup(*workspace, *table);
        return 0;
    case WM_COMMAND:
        pdt_table_command(*workspace, *table, static_cast<int>(wParam & 0xFFFF), lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
    case WM_TIMER:
        // Without a drag these messages get their default handling.
        if (pdt_key_drag_message(*workspace, *table, message, wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void pdt_register_table_class(const PdtWorkspace& workspace)
{
    WNDCLASS window_class;
    // The redraw styles repaint the whole window on a change of size, which the centred title
    // needs; CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive.
    window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = PDT_TBLPROC;
    window_class.cbWndExtra = 4;
    window_class.hInstance = pdt_module();
    window_class.hCursor = LoadCursor({}, IDC_ARROW);
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszClassName = table_class(workspace);
    RegisterClass(window_class); // fails harmlessly from the second sheet of this number on
}

// Subtracts, so passing the scroll offset turns document coordinates into client ones, the reverse
// of store_rect: a top of 250 with an offset of 200 becomes 50.
RECT moved_rect(RECT rect, POINT by)
{
    return {rect.left - by.x, rect.top - by.y, rect.right - by.x, rect.bottom - by.y};
}

// Rectangles that only touch do not meet: one ending at 10 and one starting at 10 give false.
bool meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace kv
