// The mouse in the header of a grid: selecting a column, moving it, and dragging its right border.
// The marks of a drag invert the window, so drawing one a second time takes it away.
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/editing.h"
#include "gf/window/grid_columns.h"
#include "gf/window/layout.h"
#include "gf/window/units.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <algorithm>
#include <fmt/core.h>
#include <span>

namespace kv {
namespace {

// Turns a mouse position over the grid's header into a column, and a drag into a new column order
// or a new width. gf_grid_hit_test leaves its finding in hit_column, moving and drop_target of the
// shared GfGridColumns, and the begin, track and end functions work from those, so a hit test has
// to come before a drag. Tracking keeps one inverted mark on the window and its position in
// mark_x. Ending the drag takes the mark away, then reorders the entries or resizes the column.
constexpr COLORREF move_mark_color = RGB(193, 193, 193);

// The spans count from the definition's left edge, so the origin of the pane under this x has to
// come off first.
GfPixels definition_x(const GfInstance& instance, int client_x)
{
    return client_x - gf_pane_origin(instance, gf_pane_at(instance, client_x));
}

// Selecting

const std::string& name_of(GfInstance& instance, GfObject& object)
{
    // The selection text refers to columns by name, so an unnamed leader gets a generated one,
    // which is entered in object_names too.
    if (object.name.empty()) {
        uint32_t seed = 1;
        object.name = gf_make_unique_object_name(instance, seed);
        instance.object_names[object.name] = &object;
    }
    return object.name;
}

// The grid column of the first object that a range names; `otherwise` when there is none.
int anchor_column(const GfGridColumns& grid, std::string_view range, int otherwise)
{
    // The row numbers at the front are compared as well but match no ordinary column name:
    // "1/20/b/c" over columns a, b, c gives 1.
    for (const std::string_view name : split(range, '/')) {
        for (int index = 0; index < grid.count(); ++index) {
            // Leaders may be unnamed, and an empty piece of the range would otherwise match the
            // first of those.
            if (!name.empty() && grid.entries[index].leader->name == name)
                return index;
        }
    }
    return otherwise;
}

// Shift makes whole columns of the first range as well, so that it and the new one read as one block.
std::string with_first_range_on_all_rows(std::string_view text, int32_t rows)
{
    const std::vector<std::string_view> ranges = split(text, ';');
    const std::vector<std::string_view> fields = split(ranges.front(), '/');
    if (rows == 0 || fields.size() < 2)
        return std::string(text);
    // With 20 rows, "3/5/a/b;7/7/c" becomes "1/20/a/b;7/7/c"; the later ranges keep their rows.
    std::string stretched = fmt::format("1/{}", rows);
    for (const std::string_view field : std::span(fields).subspan(2))
        stretched += fmt::format("/{}", field);
    for (const std::string_view range : std::span(ranges).subspan(1))
        stretched += fmt::format(";{}", range);
    return stretched;
}

// Control adds the column to the selection, and Shift all from the first selected one up to it.
void select_hit_column(GfInstance& instance, const GfGridColumns& grid)
{
    const bool extends = is_key_down(VK_SHIFT);
    std::string text = extends || is_key_down(VK_CONTROL) ? gf_get_selection_text(instance) : "";
    if (extends && !text.empty())
        text = with_first_range_on_all_rows(text, instance.data->primary_count());
    // With Shift but nothing selected no name matches, so the hit column is its own anchor and is
    // selected alone.
    const int anchor = extends ? anchor_column(grid, split(text, ';').front(), grid.hit_column) : grid.hit_column;

    text += fmt::format("{}1/{}", text.empty() ? "" : ";", instance.data->primary_count());
    // The anchor may lie on either side: anchor 3 and hit column 1 add the names of 1, 2 and 3,
    // from the left.
    for (int index = std::min(anchor, grid.hit_column); index <= std::max(anchor, grid.hit_column); ++index)
        text += '/' + name_of(instance, *grid.entries[index].leader);
    gf_set_selection_text(instance, text);
    // Paints the selection now, because gf_grid_track inverts its mark straight onto the window
    // next. A later repaint would wipe the mark out, and taking it away would then draw it.
    UpdateWindow(instance.window);
}

// Marks

void invert_mark(const GfInstance& instance, bool moving, int x)
{
    const ClientDC dc(instance.window);
    const int height = instance.view->client_height;
    if (!moving) {
        InvertRect(dc, {x, 0, x + 1, height});
        return;
    }
    // The mark for moving is an upright between two crossbars. The three rectangles must not
    // overlap, since a second inversion would cancel the first there.
    const int thickness = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXBORDER);
    const int bar = GetSystemMetrics(SM_CXSIZE);
    // Exclusive-or with the inverse colour is the mark's colour on white.
    const Owned brush{CreateSolidBrush(~move_mark_color & RGB(255, 255, 255))};
    const Selected use_brush{dc, brush};
    PatBlt(dc, x - bar / 2, 0, bar, thickness, PATINVERT);
    PatBlt(dc, x - thickness / 2, thickness, thickness, height - 2 * thickness, PATINVERT);
    PatBlt(dc, x - bar / 2, height - thickness, bar, thickness, PATINVERT);
}

// An empty x takes the mark away. The old mark has to be inverted with the shape it was drawn in,
// so moving must not change while mark_x is set.
void move_mark(const GfInstance& instance, GfGridColumns& grid, std::optional<int> x)
{
    if (x == grid.mark_x)
        return;
    if (grid.mark_x)
        invert_mark(instance, grid.moving, *grid.mark_x);
    if (x)
        invert_mark(instance, grid.moving, *x);
    grid.mark_x = x;
}

// Gives 0 to the number of spans; collapsed columns are passed over. With spans 0 to 100 and 100
// to 150, x 120 lies before the second's middle at 125 and gives 1, x 130 gives 2, and so does any
// x behind the last.
int insertion_index(const std::vector<GfGridSpan>& spans, GfPixels x)
{
    const auto found =
        std::ranges::find_if(spans, [&](const GfGridSpan& span) { return span.width > 0 && span.right() >= x; });
    const bool behind = found != spans.end() && x >= found->left + found->width / 2;
    return static_cast<int>(found - spans.begin()) + behind;
}

// Dropping

void drop_column(GfInstance& instance, GfGridColumns& grid)
{
    const auto source = grid.entries.begin() + grid.hit_column;
    const auto target = grid.entries.begin() + std::min(grid.drop_target, grid.count());
    // Going before itself or before its right neighbour leaves a column where it is, so a plain
    // click ends here.
    if (target == source || target == source + 1)
        return;
    // The rotation shifts the columns in between by one place. Of a, b, c, d, moving b to target 4
    // gives a, c, d, b; moving d to target 1 gives a, d, b, c.
    if (target < source)
        std::rotate(target, source, source + 1);
    else
        std::rotate(source, source + 1, target);
    gf_calc_grid_column_positions(instance, gf_grid_column_gap);
    gf_invalidate_rect(instance, nullptr);
}

// A border that is dragged beyond the column's left edge collapses it onto its neighbour.
void drop_border(GfInstance& instance, int index, int client_x)
{
    const ShownWaitCursor wait;
    const GfEvalRowScope at_first_row(instance, 0);
    const std::vector<GfGridSpan> spans = gf_grid_spans(instance);
    // There are no spans until the columns are built.
    if (index >= std::ssize(spans))
        return;
    GfPixels right = definition_x(instance, client_x);
    // With spans 0 to 100 and 110 to 200, a second border dropped at 60 gives right 100 and delta
    // -100, so the gap goes along with the width.
    if (right < spans[index].left)
        right = index > 0 ? spans[index - 1].right() : 0;
    const GfPixels delta = right - spans[index].right();
    // A collapsed column can be widened but not narrowed further.
    if (delta == 0 || (delta < 0 && spans[index].width < 1))
        return;

    gf_resize_grid_column(instance, index, delta);
    gf_calc_content_width(instance);
    gf_calc_band_rects(instance);
    gf_update_view(instance);
    gf_invalidate_rect(instance, nullptr);
}

} // namespace

// An empty cursor means that the grid asks for no special pointer. That is also the answer inside
// a column, so whether one was hit must be read from hit_column.
HCURSOR gf_grid_hit_test(GfInstance& instance, POINT point)
{
    const auto grid = instance.view->grid_columns;
    if (!gf_grid_lines_shown(instance))
        return {};
    const HCURSOR resize_cursor = LoadCursor({}, IDC_SIZEWE);
    // While a drag runs, the column and the kind of drag stay as they were at the press, wherever
    // the mouse goes.
    if (instance.view->drag == GfDrag::GridColumn)
        return grid->moving ? HCURSOR{} : resize_cursor;

    grid->hit_column = -1;
    const GfPixels top = gf_band_top(instance, instance.header_band, -1);
    if (point.y < top || point.y >= top + gf_band_height(instance, instance.header_band))
        return {};

    const std::vector<GfGridSpan> spans = gf_grid_spans(instance);
    const GfPixels x = definition_x(instance, point.x);
    const int reach = GetSystemMetrics(SM_CXFRAME);
    for (int index = 0; index < std::ssize(spans); ++index) {
        const GfGridSpan& span = spans[index];
        // With a reach of 4, a column from 0 to 100 is inside from 4 to 95 and has its border from
        // 96 to 103.
        const bool inside = x >= span.left + reach && x < span.right() - reach;
        const bool on_border = x >= span.right() - reach && x < span.right() + reach;
        // A collapsed column is reached through its left neighbour's border; the first has no such
        // neighbour and is tested itself.
        if ((span.width <= 0 && index > 0) || !(inside || on_border))
            continue;
        // The right half of a border pulls open the columns that were collapsed onto it.
        while (x >= span.right() && index + 1 < std::ssize(spans) && spans[index + 1].width <= 0)
            ++index;
        // The target starts as the column itself, so a drop without any tracking moves nothing.
        grid->hit_column = grid->drop_target = index;
        grid->moving = inside;
        return inside ? HCURSOR{} : resize_cursor;
    }
    return {};
}

bool gf_grid_can_drag(const GfInstance& instance)
{
    const auto& grid = instance.view->grid_columns;
    return gf_grid_lines_shown(instance) && grid->hit_column >= 0 && grid->hit_column < grid->count();
}

void gf_grid_begin_drag(GfInstance& instance, int x)
{
    if (!gf_grid_can_drag(instance))
        return;
    const auto grid = instance.view->grid_columns;
    // No mark is on the window yet; a leftover position would make the first move invert a stray
    // one.
    grid->mark_x.reset();
    if (grid->moving)
        select_hit_column(instance, *grid);
    gf_grid_track(instance, x);
}

void gf_grid_track(GfInstance& instance, int x)
{
    if (x < 0 || !gf_grid_can_drag(instance))
        return;
    const auto grid = instance.view->grid_columns;
    if (!grid->moving)
        return move_mark(instance, *grid, x);

    const std::vector<GfGridSpan> spans = gf_grid_spans(instance);
    grid->drop_target = insertion_index(spans, definition_x(instance, x));
    // The mark snaps to the boundary where the column would land. A boundary at 150 in a pane
    // whose origin is -40 is drawn at 110.
    const GfPixels boundary = grid->drop_target > 0 ? spans[grid->drop_target - 1].right() : 0;
    move_mark(instance, *grid, gf_clamp_pixels(boundary + gf_pane_origin(instance, gf_pane_at(instance, x))));
}

void gf_grid_end_drag(GfInstance& instance, int x)
{
    if (!gf_grid_can_drag(instance))
        return;
    const auto grid = instance.view->grid_columns;
    // The mark must go before the drop repaints the window, or inverting it would leave a trace on
    // the new picture.
    move_mark(instance, *grid, std::nullopt);
    if (grid->moving)
        drop_column(instance, *grid);
    else
        drop_border(instance, grid->hit_column, x);
    UpdateWindow(instance.window);
}

} // namespace kv
