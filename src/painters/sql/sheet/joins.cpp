// Joins on the canvas: picking the two columns with the Joins tool, the red line between their rows with
// the operator's label in it, the circle beside the label that marks an outer join, and the Join dialog,
// which the label opens.
//
// A join's label id is its number n for good: it staggers the line's vertical connector by n thirds of
// a size box, so that two joins between the same tables never draw on top of each other. The number is the
// lowest that no other join shown holds.
#include "painters/sql/sheet/painter.h"

#include "dbi/session.h"
#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/shared/line_route.h"
#include "painters/sql/sheet/strings.h"
#include "platform/controls/edit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

constexpr int id_delete = 4201;
constexpr int id_outer_left = 4333;
constexpr int id_outer_right = 4334;
constexpr int id_outer_label = 4372;
constexpr int id_outer_group = 4373;
constexpr int id_help = 4397;

// The position in this table is the link between an operator's text and its radio button: button
// pdv_str_op_first + 3 stands for "<=". Reordering entries changes what a click stores, and the
// button ids must stay consecutive and no more than the table holds.
constexpr std::array<std::string_view, 6> operators{"=", "<", ">", "<=", ">=", "<>"};

// A join whose right column is still missing does not count, so a column picked as the start of an
// unfinished join is not yet an end.
bool is_end(const PdvStatementGraph& statement, const PdvColumn& column)
{
    return std::ranges::any_of(statement.joins,
        [&](const auto& join) { return join->right && (join->left == &column || join->right == &column); });
}

// A column may serve several joins, so its tick goes only when no complete join is left on it.
// Callers must take the old join out of the statement, or move its end, before calling this.
void untick_unless_joined(PdvPainterRecord& painter, PdvColumn& column)
{
    if (!is_end(*painter.statement, column))
        column.ticked = false;
}

void repaint_rows(PdvPainterRecord& painter)
{
    for (auto& table : painter.statement->tables)
        if (table->window)
            InvalidateRect(table->window, nullptr, false);
}

// A point of a column's row, in the canvas's coordinates.
struct End {
    // The left edge of the client area at the middle of the row's text. pdv_join_route uses just
    // the y and takes its x from the window's edges.
    POINT at;
    RECT window; // the table window's client area, in the canvas
    bool hidden;
};

End end_of(const PdvPainterRecord& painter, const PdvColumn& column)
{
    const PdvTable& table = *column.table;
    const RECT client = GetClientRect(table.window);
    const RECT in_canvas = map_rect(table.window, painter.sheet, client);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int row = column.row_y ? column.row_y : 0;
    // Rows can be out of sight only in a table with a scroll bar. With a window height of 200, a
    // row height of 16 and a caption of 20, rows at 16 to 164 count as visible, while a row at 0
    // or 165 is hidden.
    const bool hidden =
        table.scroll_bar && (row < painter.row_height || row > table.window_height - painter.row_height - caption);
    const POINT at = map_point(table.window, painter.sheet, {0, row + painter.text_height / 2});
    return {at, in_canvas, hidden};
}

// Works directly on painter->current_join: clicks change the join at once, and open_join_dialog
// puts the old values back on cancel. The painter arrives in lParam with WM_INITDIALOG and is read
// from the window property after that, so the property must be set before other messages need it.
LRESULT join_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* painter = from_lparam<PdvPainterRecord>(message == WM_INITDIALOG ? lParam : GetProp(dialog, "KVDATA030"));
    switch (message) {
    case WM_INITDIALOG: {
        SetProp(dialog, "KVDATA030", lParam);
        PdvJoin& join = *painter->current_join;
        const int op = pdv_join_operator_id(join.op);
        CheckRadioButton(dialog, pdv_str_op_first, pdv_str_op_last, op);
        SetFocus(GetDlgItem(dialog, op));
        // Gives "table.column", or an empty text when the column or its table is missing, so that
        // the boxes can be filled for a half-built join too.
        const auto qualified = [](const PdvColumn* column) {
            return column && column->table ? column->table->name + "." + column->name : std::string();
        };
        SetDlgItemText(dialog, id_outer_left, qualified(join.left));
        SetDlgItemText(dialog, id_outer_right, qualified(join.right));
        CheckDlgButton(dialog, id_outer_left, join.outer_side == PdvOuterSide::Left);
        CheckDlgButton(dialog, id_outer_right, join.outer_side == PdvOuterSide::Right);
        // Without a session, or when the session answers 0 for outer joins, the choice is hidden.
        // The join's outer_side is not reset, so a side it already has survives the dialog.
        if (!painter->session() || dbi_ask(*painter->session(), DBI_REQ_OUTER_JOINS) == 0) {
            for (const int id : {id_outer_left, id_outer_right, id_outer_label, id_outer_group})
                if (const HWND control = GetDlgItem(dialog, id))
                    ShowWindow(control, SW_HIDE);
            // The dialog ends where the outer-join choice began.
            const RECT label =
                map_rect(GetDlgItem(dialog, id_outer_label), dialog, GetClientRect(GetDlgItem(dialog, id_outer_label)));
            const RECT whole = GetWindowRect(dialog);
            const RECT client = GetClientRect(dialog);
            const int cut = client.bottom - label.bottom;
            if (cut > 0 && std::ranges::none_of(child_windows(dialog), [&](HWND child) {
                    return IsWindowVisible(child) && window_rect_in_parent(child).bottom > label.top;
                }))
                MoveWindow(
                    dialog, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top - cut, false);
        }
        SYS_INIT_DIALOG(painter->context, dialog);
        // The focus was set by hand to the chosen operator; returning 0 keeps the dialog manager
        // from moving it to its default control.
        return 0;
    }
    case WM_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        PdvJoin& join = *painter->current_join;
        if (id >= pdv_str_op_first && id <= pdv_str_op_last) {
            CheckRadioButton(dialog, pdv_str_op_first, pdv_str_op_last, id);
            // Stored in the live join right away: id pdv_str_op_first + 4 writes ">=".
            join.op = operators[static_cast<std::size_t>(id - pdv_str_op_first)];
            return 1;
        }
        switch (id) {
        case id_outer_left:
        case id_outer_right: {
            // The join's side decides, not the box, which its own click may already have turned.
            const PdvOuterSide side = id == id_outer_left ? PdvOuterSide::Left : PdvOuterSide::Right;
            // Clicking the side that is already set turns the join back to Inner; clicking the
            // other one switches over. With Left set, a click on Right gives Right, and a second
            // click gives Inner. Both boxes are then written from the join, so at most one is
            // checked.
            join.outer_side = join.outer_side == side ? PdvOuterSide::Inner : side;
            CheckDlgButton(dialog, id_outer_left, join.outer_side == PdvOuterSide::Left);
            CheckDlgButton(dialog, id_outer_right, join.outer_side == PdvOuterSide::Right);
            if (join.outer_side == PdvOuterSide::Inner)
                SetFocus(GetDlgItem(dialog, IDOK));
            return 1;
        }
        case IDOK:
        case id_delete:
            // Set for OK even when nothing was altered, and for Delete before the join is removed.
            // The id passed to EndDialog is what open_join_dialog switches on.
            painter->changes.dialogs = true;
            EndDialog(dialog, id);
            return 1;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return 1;
        case id_help:
            KV_HelpForDialog(painter->context, pdv_module(), 4569);
            return 1;
        default:
            return 0;
        }
    }
    case WM_DESTROY:
        // Window properties have to be removed before the window is gone, so this pairs with the
        // SetProp in WM_INITDIALOG.
        RemoveProp(dialog, "KVDATA030");
        return 1;
    default:
        return 0;
    }
}

// The two check boxes start without text because WM_INITDIALOG fills in the column names, hence
// their fixed width. The group and the hidden label carry ids so that the dialog procedure can
// find them when it hides the outer-join choice.
DialogTemplate join_template()
{
    using namespace dlg;
    Items radios;
    for (int id = pdv_str_op_first; id <= pdv_str_op_last; ++id)
        radios.push_back(radio(id, std::string(operators[static_cast<std::size_t>(id - pdv_str_op_first)])));
    return {"Join",
        with_buttons(column({group("Join Operator", row(radios)),
                         group("Select Outer Join &Column:",
                             column({check(id_outer_left, "").width(36), check(id_outer_right, "").width(36)}))
                             .named(id_outer_group),
                         label("").named(id_outer_label).hidden()}),
            {ok(), cancel(), button(id_delete, "&Delete"), button(id_help, "&Help")})};
}

// Runs the modal dialog for one join and settles the outcome: remove it, keep the edits and
// repaint, or restore it. The join and its label may no longer exist when this returns.
void open_join_dialog(PdvPainterRecord& painter, PdvJoin& join, HWND label)
{
    const HDC dc = GetDC(label);
    // Shows the label inverted while the dialog is up. This is drawn outside WM_PAINT, so the
    // label has to be invalidated afterwards to look normal again.
    InvertRect(dc, GetClientRect(label));
    ReleaseDC(label, dc);
    // The dialog edits the join in place; these copies serve both to undo a cancel and to tell
    // whether OK changed anything.
    const std::string op = join.op;
    const PdvOuterSide side = join.outer_side;
    painter.current_join = &join;
    // The dialog runs its own message loop, in which the sheet can be closed and the painter
    // destroyed. The handle is copied so that the check afterwards need not touch the painter.
    const HWND sheet = painter.sheet;
    const int answer = KVC_DIALOGBOXPARAM(join_template(), painter.sheet, join_dialog, to_lparam(&painter));
    if (!pdv_record_of(sheet))
        return;
    painter.current_join = nullptr;
    switch (answer) {
    case id_delete:
        // This frees the join and destroys the label, so neither may be used below; hence the
        // return instead of a break.
        pdv_remove_join(painter, join);
        return;
    case IDOK:
        // An unchanged join needs just its label repainted. A changed one also needs the canvas
        // redrawn, since the label's size follows the operator and the circle follows the side,
        // and the SQL text refreshed.
        if (join.op != op || join.outer_side != side) {
            if (!join.marker.empty())
                InvalidateRect(painter.sheet, &join.marker, true);
            InvalidateRect(painter.sheet, nullptr, true);
            UpdateWindow(painter.sheet);
            InvalidateRect(label, nullptr, true);
            pdv_refresh_show_sql(painter);
            return;
        }
        break;
    default:
        join.op = op;
        join.outer_side = side;
        break;
    }
    InvalidateRect(label, nullptr, true);
}

// Puts the circle against the label's edge on the side of the given point, with a diameter of half
// the label's height. For a label at (100, 50) that is 16 high, side 3 gives the rectangle 92, 54
// to 100, 62. The side codes are 3 left, 4 above, 5 right and 6 below.
void draw_marker(HDC dc, PdvJoin& join, POINT towards, bool horizontal)
{
    // Read from the window itself, so the label must already have been moved to its new place.
    const RECT label = window_rect_in_parent(join.label);
    const int x = label.left;
    const int y = label.top;
    const int w = label.width();
    const int h = label.height();
    if (horizontal)
        join.marker_side = towards.x < label.center().x ? 3 : 5;
    else
        join.marker_side = towards.y < label.center().y ? 4 : 6;
    switch (join.marker_side) {
    case 3:
        join.marker = {x - h / 2, y + h / 4, x, y + 3 * h / 4};
        break;
    case 4:
        join.marker = {x + h / 4, y - h / 2, x + 3 * h / 4, y};
        break;
    case 5:
        join.marker = {x + w, y + h / 4, x + w + h / 2, y + 3 * h / 4};
        break;
    default:
        join.marker = {x + h / 4, y + h, x + 3 * h / 4, y + h + h / 2};
        break;
    }
    Ellipse(dc, join.marker);
}

// The lowest number that no join shown holds. A statement read again, from the graph's text on the way back
// from syntax or from a saved query, numbers its joins as when it was first painted, and so draws them where
// they were.
int free_join_number(const PdvStatementGraph& statement)
{
    // Joins without a label are skipped, so an unfinished join holds no number. With 0, 1 and 3
    // taken the result is 2, and a number freed by a removal is handed out again.
    int number = 0;
    while (
        std::ranges::any_of(statement.joins, [&](const auto& join) { return join->label && join->label_id == number; }))
        ++number;
    return number;
}

} // namespace

// An operator that is not in the table falls back to the first button, "=". For ">=" the result is
// pdv_str_op_first + 4.
int pdv_join_operator_id(std::string_view op)
{
    const auto found = std::ranges::find(operators, op);
    return found == operators.end() ? pdv_str_op_first : pdv_str_op_first + static_cast<int>(found - operators.begin());
}

// Adds a complete join without a label or number; until pdv_join_show gives it these,
// pdv_join_draw skips it. The statement owns the join through a pointer, so the returned reference
// survives later growth of the list.
PdvJoin& pdv_add_join(PdvPainterRecord& painter, PdvColumn& left, PdvColumn& right)
{
    auto join = std::make_unique<PdvJoin>();
    join->left = &left;
    join->right = &right;
    return *painter.statement->joins.emplace_back(std::move(join));
}

// One click with the Joins tool. The unfinished join is itself the memory between clicks: the
// first click adds one with no right column, and a later click drops it, moves its start or
// completes it.
void pdv_join_pick(PdvPainterRecord& painter, PdvColumn& column)
{
    auto& joins = painter.statement->joins;
    // Only the last join is examined, so an unfinished join must stay at the end of the list to be
    // recognised.
    PdvJoin* pending = !joins.empty() && !joins.back()->right ? joins.back().get() : nullptr;
    if (!pending) {
        auto join = std::make_unique<PdvJoin>();
        join->left = &column;
        joins.push_back(std::move(join));
        column.ticked = true;
        repaint_rows(painter);
        return;
    }
    if (pending->left == &column) {
        // A second click on the same column takes the pick back. The join is freed here, so
        // pending must not be used after this.
        joins.pop_back();
        untick_unless_joined(painter, column);
    } else if (pending->left->table == column.table) {
        PdvColumn* before = pending->left;
        // Another column of the same table replaces the start, so clicks here do not join a table
        // to itself.
        pending->left = &column;
        column.ticked = true;
        untick_unless_joined(painter, *before);
    } else {
        // The join becomes complete here, before it is shown and before the SQL text is refreshed,
        // as a route needs both columns.
        pending->right = &column;
        column.ticked = true;
        pdv_join_show(painter, *pending);
        painter.changes.dialogs = true;
        pdv_refresh_show_sql(painter);
    }
    repaint_rows(painter);
}

// Gives the join its number and an empty label window. The window is created with no size;
// pdv_join_draw measures the operator and places it.
void pdv_join_show(PdvPainterRecord& painter, PdvJoin& join)
{
    join.label_id = free_join_number(*painter.statement);
    join.label = CreateWindow(painter.class_name("PDVJOINCLASS"), "", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0,
        0, painter.sheet, child_id(1000 + join.label_id));
    ShowWindow(join.label, SW_SHOW);
    InvalidateRect(painter.sheet, nullptr, true);
    UpdateWindow(painter.sheet);
}

namespace {

// The table windows on the canvas, whole, in the canvas's coordinates.
std::vector<RECT> table_windows(const PdvPainterRecord& painter)
{
    std::vector<RECT> windows;
    for (const auto& table : painter.statement->tables)
        if (table->window && IsWindowVisible(table->window))
            windows.push_back(window_rect_in_parent(table->window));
    return windows;
}

} // namespace

// The points run from the left column to the right one, and the result is empty when either end
// has no table window. The direct path is tried first; the way round under the tables is taken
// when a window blocks it.
std::vector<POINT> pdv_join_route(const PdvPainterRecord& painter, const PdvJoin& join)
{
    if (!join.left || !join.right || !join.left->table || !join.right->table || !join.left->table->window
        || !join.right->table->window)
        return {};
    const int T = painter.text_height;
    const int n = join.label_id;
    // The distance of the vertical connector from the table edge. With a size box of 36, join 0
    // gets 36 and join 2 gets 36 + 12 * 2 = 60.
    const int S = GetSystemMetrics(SM_CXSIZE) + (GetSystemMetrics(SM_CXSIZE) / 3) * n;
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    End first = end_of(painter, *join.left);
    End second = end_of(painter, *join.right);
    const int L1 = first.window.left;
    const int R1 = first.window.right;
    const int L2 = second.window.left;
    const int R2 = second.window.right;
    POINT start{};
    POINT end{};
    int connector = 0;
    // The tables stand apart far enough for the connector to fit between them. With S = 36, a
    // right edge at 200 and a left edge at 250, 239 < 250 holds and the line runs from right edge
    // to left edge.
    if (L2 > L1 && R1 + S + 3 < L2) {
        start = {R1 + 1, first.at.y};
        end = {L2, second.at.y};
    } else if (L2 <= L1 && R2 + S + 3 < L1) {
        start = {L1, first.at.y};
        end = {R2 + 1, second.at.y};
    } else {
        start = {L1, first.at.y};
        end = {L2, second.at.y};
        // Overlapping or close tables are joined at their left edges, with the connector outside
        // both: left edges at 100 and 150 and S = 36 put it at 64.
        connector = std::min(L1, L2) - S;
    }
    if (connector == 0)
        connector = start.x < end.x ? start.x + S : start.x - S;
    std::vector<POINT> points;
    // Where a line attaches when its row is scrolled out of sight: the top of the caption, shifted
    // right by join number but kept T short of the right edge. With T = 16, n = 1 and a window
    // from 100 to 300, x is 116.
    const auto caption_end = [&](const End& e) {
        POINT top{std::min(e.window.left + (T / 2) * (n + 1), e.window.right - T), e.window.top - caption};
        return top;
    };
    if (first.hidden) {
        const POINT top = caption_end(first);
        points.push_back(top);
        // The line first rises 4 * (n + 1) above the caption, 4 for join 0 and 12 for join 2, so
        // lines over the same table stay apart. All segments of this path are horizontal or
        // vertical.
        points.push_back({top.x, top.y - 4 * (n + 1)});
        points.push_back({connector, top.y - 4 * (n + 1)});
    } else {
        points.push_back(start);
        points.push_back({connector, start.y});
    }
    if (second.hidden) {
        const POINT top = caption_end(second);
        points.push_back({connector, top.y - 4 * (n + 1)});
        points.push_back({top.x, top.y - 4 * (n + 1)});
        points.push_back(top);
    } else {
        points.push_back({connector, end.y});
        points.push_back(end);
    }
    const std::vector<RECT> windows = table_windows(painter);
    if (!pdx_line_blocked(points, windows))
        return points;

    // Other tables stand between the two: the line goes round under all of them, leaving and entering at the
    // same sides, and a hidden row's end is at its window's caption. Each join has a lane of its own.
    if (first.hidden)
        start.y = first.window.top - caption / 2;
    if (second.hidden)
        end.y = second.window.top - caption / 2;
    // A start or end to the right of its window's left edge can only lie on the right edge, so the
    // sign tells which way the line leaves its table.
    const int out = start.x > L1 ? 1 : -1;
    const int in = end.x > L2 ? 1 : -1;
    // The T / 2 term steps with the join number and repeats after six: with T = 16, joins 0 to 5
    // get 8 to 48, and join 6 gets 8 again.
    return pdx_route_under_windows(start, out, end, in, S, T / 2 + (T / 2) * (n % 6), n, windows);
}

// Draws the line, then moves the label onto it, then draws the circle, in that order because the
// circle is placed from the label's window. Painting therefore also updates the label's position
// and the marker fields of the join.
void pdv_join_draw(PdvPainterRecord& painter, HDC dc, PdvJoin& join)
{
    if (!join.label)
        return;
    const std::vector<POINT> points = pdv_join_route(painter, join);
    if (points.empty())
        return;
    Polyline(dc, points);
    // The label sits on the middle of the longest segment; the first wins ties, the vertical the last.
    std::size_t longest = 0;
    // Starts below zero so that a first segment of length 0 is still accepted.
    int length = -1;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const int here = std::abs(points[i + 1].x - points[i].x) + std::abs(points[i + 1].y - points[i].y);
        if (here > length) {
            length = here;
            longest = i;
        }
    }
    const POINT a = points[longest];
    const POINT b = points[longest + 1];
    const POINT centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const HDC label_dc = GetDC(join.label);
    // Measured with the font that the label's WM_PAINT uses; otherwise the text would not fit its
    // box.
    const HFONT old = SelectObject(label_dc, painter.font);
    const SIZE text = GetTextExtent(label_dc, join.op);
    SelectObject(label_dc, old);
    ReleaseDC(join.label, label_dc);
    const int cx = text.cx;
    const int cy = text.cy;
    // Leaves a quarter of the text height free on both sides, matching the offset in the label's
    // WM_PAINT. Text of 20 by 16 centred on (300, 200) gives a window at (286, 192) of 28 by 17.
    MoveWindow(join.label, centre.x - cx / 2 - cy / 4, centre.y - cy / 2, cx + cy / 2, cy + 1, true);
    join.label_centre = centre;
    join.label_width = cx + cy / 2;
    if (join.outer_side == PdvOuterSide::Inner) {
        // An empty rectangle means no circle, which open_join_dialog tests before invalidating it.
        join.marker = {};
        join.marker_side = 0;
        return;
    }
    // The circle faces along the line the end that belongs to the outer-join column.
    const bool outer_first = join.outer_side == PdvOuterSide::Left;
    const bool horizontal = a.y == b.y;
    // The route starts at the join's left column, so the segment's first point lies towards that
    // column along the line.
    const POINT towards = outer_first ? a : b;
    // The null brush leaves the circle hollow. The caller owns the device context, so its brush is
    // selected back afterwards.
    const HBRUSH brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    draw_marker(dc, join, towards, horizontal);
    SelectObject(dc, brush);
}

// Destroys the label while the join is still listed, so messages sent during the destruction still
// find it.
void pdv_remove_join(PdvPainterRecord& painter, PdvJoin& join)
{
    if (join.label && IsWindow(join.label))
        DestroyWindow(join.label);
    // Copied out because the erase below frees the join, after which the reference is dead.
    PdvColumn* left = join.left;
    PdvColumn* right = join.right;
    std::erase_if(painter.statement->joins, [&](const auto& held) { return held.get() == &join; });
    // Ticks are adjusted only while the Joins tool is active, and after the erase, so the removed
    // join no longer counts as using its columns.
    if (painter.tool == PdvTool::joins) {
        if (left)
            untick_unless_joined(painter, *left);
        if (right)
            untick_unless_joined(painter, *right);
        repaint_rows(painter);
    }
    InvalidateRect(painter.sheet, nullptr, true);
    UpdateWindow(painter.sheet);
    pdv_refresh_show_sql(painter);
}

// Finds its join by comparing window handles. Messages that arrive while CreateWindow is still
// running find none, as the handle is not stored yet, and go to the default procedure.
LRESULT pdv_join_label_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdvPainterRecord* painter = pdv_record_of(window);
    PdvJoin* join = nullptr;
    if (painter && painter->statement)
        for (auto& held : painter->statement->joins)
            if (held->label == window)
                join = held.get();
    if (!join)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        const HFONT old = SelectObject(dc, painter->font);
        const SIZE text = GetTextExtent(dc, join->op);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, text.cy / 4, -1, join->op);
        SelectObject(dc, old);
        EndPaint(window, paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The dialog can end with this join and window destroyed, so nothing here may use them
        // after the call.
        open_join_dialog(*painter, *join, window);
        return 0;
    case WM_SETCURSOR:
        // Outside the client area, such as on the border, the default cursor handling applies.
        // Returning 1 below stops further processing, so the tool's cursor stays.
        if (LOWORD(lParam) != HTCLIENT)
            return DefWindowProc(window, message, wParam, lParam);
        SetCursor(pdv_tool_cursor(*painter));
        return 1;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace kv
