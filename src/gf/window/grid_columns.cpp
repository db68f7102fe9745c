// Which objects make up each grid column, and where the columns lie. Their places are written into the objects'
// attributes, so Describe and the source show what the user has dragged.
#include "gf/window/grid_columns.h"

#include "gf/data/window_state.h"
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/current_row.h"
#include "gf/window/units.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int tab_sequence_step = 10;

// In the detail band, each object of these kinds starts a grid column of its own; everything else
// is attached to one of those.
bool can_lead(const GfObject& object)
{
    return object.kind == GfObjectKind::Column || object.kind == GfObjectKind::Compute;
}

// These take over the left edge and width of their column in the layout. Other kinds, such as
// lines, keep the place they have and share only the column's visibility.
bool fills_its_column(const GfObject& object)
{
    return can_lead(object) || object.kind == GfObjectKind::Text || object.kind == GfObjectKind::TableBlob;
}

// An object without the attribute is visible. An expression is judged for the eval_row of the
// moment.
bool is_hidden(GfInstance& instance, const GfObject& object)
{
    return object.visible && gf_eval_attr_number(instance, object.visible) == 0;
}

GfGridSpan span_of(GfInstance& instance, const GfObject& object)
{
    if (object.kind != GfObjectKind::Line)
        return {gf_eval_attr_number(instance, object.x), gf_eval_attr_number(instance, object.width)};
    // A line has two end points instead of a width. Drawn from 50 to 20 it gives left 50 and width
    // -30, which overlaps() treats as 0.
    const GfPixels left = gf_eval_attr_number(instance, object.x1);
    return {left, gf_eval_attr_number(instance, object.x2) - left};
}

// Pixels at the present zoom become a constant in units, so whatever expression the attribute held
// is replaced.
GfAttrRef horizontal_measure(const GfInstance& instance, GfPixels pixels)
{
    return gf_make_integer_attr(static_cast<int32_t>(gf_pixels_to_units_x(instance, pixels)), GfAxisKind::Horizontal);
}

void add_pixels(GfInstance& instance, GfAttrRef& measure, GfPixels delta)
{
    // Unset measures stay unset, which lets callers pass x, x1 and x2 of an object without asking
    // its kind.
    if (measure)
        measure = horizontal_measure(instance, gf_eval_attr_number(instance, measure) + delta);
}

// The hidden ones come last.
std::vector<GfGridColumn> columns_in_order(GfInstance& instance)
{
    using Key = std::pair<bool, GfPixels>;
    // Pairs compare the hidden flag first and the left edge second, and false sorts before true.
    // gf_rebuild_grid_columns relies on this when it cuts the hidden columns off the end.
    std::vector<std::pair<Key, GfObjectRef>> leaders;
    // Runs over a copy of the list, so the loop and its objects stay valid even if an evaluation
    // changes the band.
    for (const GfObjectRef& object : std::vector(instance.detail_band.objects)) {
        if (can_lead(*object))
            leaders.emplace_back(Key{is_hidden(instance, *object), span_of(instance, *object).left}, object);
    }
    // Leaders with the same left edge keep their order in the band.
    std::ranges::stable_sort(leaders, {}, &std::pair<Key, GfObjectRef>::first);

    std::vector<GfGridColumn> columns;
    for (const auto& [key, leader] : leaders)
        columns.push_back({leader, {leader}});
    return columns;
}

// Only the object's left half is compared, and touching counts. An object at 180, 60 wide, has its
// middle at 210: it overlaps a column from 100 to 200 and also one that starts at 202, and
// column_under then picks the latter.
bool overlaps(GfGridSpan column, GfGridSpan object)
{
    const GfPixels middle = object.left + std::max<GfPixels>(object.width, 0) / 2;
    return column.left <= middle && column.right() >= object.left;
}

// The rightmost column that the object's left half overlaps; the first column takes what overlaps none.
size_t column_under(const std::vector<GfGridSpan>& columns, GfGridSpan object)
{
    // Needs at least one column, as the index would wrap round otherwise; assign_other_objects
    // returns early when there are none.
    size_t index = columns.size() - 1;
    while (index > 0 && !overlaps(columns[index], object))
        --index;
    return index;
}

// A text, such as a heading, that lies in no column and not before the first one: the first column would take it,
// and the layout would lay it over that column's own.
bool lies_outside_the_columns(const std::vector<GfGridSpan>& columns, const GfObject& object, GfGridSpan span)
{
    return object.kind == GfObjectKind::Text && span.left >= columns.front().left
        && std::ranges::none_of(columns, [&](GfGridSpan column) { return overlaps(column, span); });
}

void assign_other_objects(GfInstance& instance, GfGridColumns& grid)
{
    // The spans match the entries one to one, so an index found in them is used on the entries
    // directly.
    const std::vector<GfGridSpan> spans = gf_grid_spans(instance);
    if (spans.empty())
        return;
    for (const GfObjectRef& object : gf_objects(instance)) {
        const GfBand* band = object->band;
        // Objects in the foreground and background layers belong to no column and are left where
        // they are.
        const bool in_layer = band == instance.foreground_band.get() || band == instance.background_band.get();
        // Leaders are already in their own columns. A column or compute in another band, such as a
        // total, is assigned by position like a heading.
        const bool leads = band == &instance.detail_band && can_lead(*object);
        if (in_layer || leads)
            continue;
        const GfGridSpan span = span_of(instance, *object);
        if (lies_outside_the_columns(spans, *object, span)) {
            // Hidden through its state, not its attribute, so the definition is unchanged. The
            // list of outside objects is what lets the next rebuild show it again.
            gf_object_state(*object).hidden = true;
            grid.outside.push_back(object);
        } else {
            grid.entries[column_under(spans, span)].objects.push_back(object);
        }
    }
}

// Numbers the columns that take part in the tab order from left to right. Sequences 30, 0 and 10
// become 10, 0 and 20: one that is 0 or gf_no_tab_stop is kept and uses up no number.
void renumber_tab_order(GfInstance& instance, const GfGridColumns& grid)
{
    int sequence = 0;
    for (const GfGridColumn& column : grid.entries) {
        int16_t& own = column.leader->tab_sequence;
        if (column.leader->kind == GfObjectKind::Column && own != 0 && own != gf_no_tab_stop)
            own = static_cast<int16_t>(sequence += tab_sequence_step);
    }
    gf_sort_tab_order(instance);
}

// Horizontal scrolling. Each of these gives the column to show first.

std::optional<size_t> line_target(const std::vector<GfGridSpan>& spans, bool to_left, const GfPaneScroll& pane)
{
    size_t first = 0;
    const auto is_in_view = [&](const GfGridSpan& span) {
        // `first` is read at each call, so the first column qualifies even when it has no width,
        // while later collapsed ones are passed over.
        return (first == 0 || span.width > 0) && (span.left >= pane.position || span.right() > pane.position);
    };
    while (first < spans.size() && !is_in_view(spans[first]))
        ++first;
    if (first == spans.size())
        return std::nullopt;
    // The column is cut off at the left, so one step left brings back its beginning before moving
    // to the one before it.
    if (to_left && spans[first].left < pane.position)
        return first;
    if (to_left) {
        // A collapsed column starts where the view does already.
        while (first > 0 && spans[first].left >= pane.position)
            --first;
        return first;
    }
    // Without a target the caller scrolls by the plain distance. That happens at the last column,
    // and in one too wide to finish in this view: with a page of 300 at position 100, a right edge
    // at 700 leaves 600 to show.
    if (first + 1 == spans.size() || spans[first].right() - pane.position > pane.page)
        return std::nullopt;
    return first + 1;
}

size_t page_right_target(const std::vector<GfGridSpan>& spans, const GfPaneScroll& pane)
{
    // Finds the last column that starts no further than the right edge of the view; it becomes the
    // first one shown.
    size_t target = 0;
    while (target + 1 < spans.size() && spans[target + 1].left <= pane.position + pane.page)
        ++target;
    // A column wider than the view would be its own target again and paging would stop there. With
    // a page of 300 at position 100, a column at 100 that is 500 wide is therefore passed over for
    // the next.
    const bool fills_the_view = spans[target].width >= pane.page;
    const bool is_reached = target == 0 || spans[target - 1].left < pane.position;
    return fills_the_view && is_reached && target + 1 < spans.size() ? target + 1 : target;
}

size_t position_target(const std::vector<GfGridSpan>& spans, GfPixels wanted, bool page_left, const GfPaneScroll& pane)
{
    if (wanted >= pane.extent)
        return spans.size() - 1;
    const auto found = std::ranges::find_if(spans, [&](const GfGridSpan& span) {
        // When paging left, a column that fills the view is also taken if the wanted place is
        // within one page of its start: with a page of 300, wanting 1200 stops at a column that
        // starts at 1000 and is 500 wide.
        return span.left >= wanted || (page_left && span.width >= pane.page && wanted <= span.left + pane.page);
    });
    // If no column qualifies, the search gives the end, which becomes the last column.
    return std::min<size_t>(found - spans.begin(), spans.size() - 1);
}

} // namespace

// One span for each entry in the same order, evaluated for the current eval_row; empty when no
// grid has been built. The references held here keep the grid and each leader alive during the
// evaluation.
std::vector<GfGridSpan> gf_grid_spans(GfInstance& instance)
{
    std::vector<GfGridSpan> spans;
    if (const auto grid = instance.view->grid_columns) {
        for (size_t index = 0; index < grid->entries.size(); ++index)
            spans.push_back(span_of(instance, *GfObjectRef(grid->entries[index].leader)));
    }
    return spans;
}

void gf_rebuild_grid_columns(GfInstance& instance)
{
    // The layout sets the modified flag, but building the columns is no edit, so the earlier value
    // is put back at the end.
    const bool was_modified = instance.syntax_modified;
    if (const auto old = instance.view->grid_columns) {
        for (const GfObjectRef& object : old->outside)
            gf_object_state(*object).hidden = false;
    }
    const auto grid = std::make_shared<GfGridColumns>();
    grid->entries = columns_in_order(instance);
    // Must be in place before the next two calls, which find the grid through the view.
    instance.view->grid_columns = grid;
    // Comes before the layout, because objects are matched to columns by the places they had in
    // the definition.
    assign_other_objects(instance, *grid);
    gf_calc_grid_column_positions(instance, gf_grid_column_gap);
    // Hidden columns are dropped only now, after the layout has passed their leader's visibility
    // on to the objects in them. They are sorted last, so removing from the end catches them all.
    while (!grid->entries.empty() && is_hidden(instance, *grid->entries.back().leader))
        grid->entries.pop_back();
    instance.syntax_modified = was_modified;
    gf_invalidate_rect(instance, nullptr);
}

void gf_calc_grid_column_positions(GfInstance& instance, int gap)
{
    const auto grid = instance.view->grid_columns;
    if (!grid)
        return;
    instance.syntax_modified = true;
    // Laid out in units, so that the places are those of the full size whatever the zoom.
    const int64_t gap_units = gf_full_size_pixels_to_units_x(instance, gap);
    int64_t x = gap_units;
    // Every filling object gets its leader's width. With a gap of 10 units and widths 100, 0 and
    // 200, the columns start at 10, 120 and 120: one without width takes no gap either.
    for (const GfGridColumn& column : std::vector(grid->entries)) {
        const GfAttrRef left = gf_make_integer_attr(static_cast<int32_t>(x), GfAxisKind::Horizontal);
        const GfAttrRef width = column.leader->width;
        // Objects in a hidden column share the leader's attribute; in a visible column theirs is
        // cleared, the leader's included.
        const GfAttrRef visible = is_hidden(instance, *column.leader) ? column.leader->visible : nullptr;
        for (const GfObjectRef& object : column.objects) {
            object->visible = visible;
            if (fills_its_column(*object)) {
                object->x = left;
                object->width = width;
            }
        }
        if (const int32_t units = gf_eval_attr_units(instance, width); units > 0)
            x += units + gap_units;
    }
    renumber_tab_order(instance, *grid);
}

// Needs a built grid and a valid index. Widens one column by `delta` pixels and moves all later
// ones by the same amount, so the gaps between them stay as they were.
void gf_resize_grid_column(GfInstance& instance, int index, GfPixels delta)
{
    const std::vector<GfGridColumn> columns = instance.view->grid_columns->entries;
    for (const GfObjectRef& object : columns[index].objects) {
        // A line grows by moving its second end point, having no width to change.
        add_pixels(instance, object->kind == GfObjectKind::Line ? object->x2 : object->width, delta);
        gf_drop_object_caches(instance, *object);
    }
    for (const GfGridColumn& later : std::span(columns).subspan(index + 1)) {
        for (const GfObjectRef& object : later.objects) {
            for (GfAttrRef* edge : {&object->x, &object->x1, &object->x2})
                add_pixels(instance, *edge, delta);
        }
    }
    instance.syntax_modified = true;
}

void gf_forget_grid_object(GfInstance& instance, const GfObject& object)
{
    const auto grid = instance.view->grid_columns;
    if (!grid)
        return;
    // When the object leads a column the whole entry goes, and the other objects in it belong to
    // no column until the next rebuild.
    std::erase_if(grid->entries, [&](const GfGridColumn& column) { return column.leader.get() == &object; });
    const auto is_it = [&](const GfObjectRef& member) { return member.get() == &object; };
    for (GfGridColumn& column : grid->entries)
        std::erase_if(column.objects, is_it);
    std::erase_if(grid->outside, is_it);
    // The entries may have moved up, so an index from an earlier hit test could mean a different
    // column.
    grid->hit_column = -1;
}

// The pointers own nothing: they are good only while the objects themselves are kept.
std::vector<std::vector<GfObject*>> gf_grid_column_objects(GfInstance& instance)
{
    std::vector<std::vector<GfObject*>> columns;
    if (!instance.view || !instance.view->grid_columns)
        return columns;
    for (const GfGridColumn& column : instance.view->grid_columns->entries) {
        columns.emplace_back();
        for (const GfObjectRef& object : column.objects)
            columns.back().push_back(object.get());
    }
    return columns;
}

// Turns a scroll request into the distance in pixels that puts the start of a column at the left
// edge of the pane. Where there is no column to snap to, the requested distance is returned.
GfPixels gf_grid_snap_hscroll(GfInstance& instance, int code, GfPane which, GfPixels delta)
{
    if (code == SB_ENDSCROLL)
        return 0;
    // Places and widths can be expressions, so they are evaluated for the first row in view and
    // not for whatever row was current.
    const GfEvalRowScope at_first_row(instance, instance.data->first_visible_row);
    const std::vector<GfGridSpan> spans = gf_grid_spans(instance);
    if (spans.empty())
        return delta;

    const GfPaneScroll& pane = instance.view->pane(which);
    std::optional<size_t> target;
    if (code == SB_LINEUP || code == SB_LINEDOWN)
        target = line_target(spans, code == SB_LINEUP, pane);
    else if (code == SB_PAGEDOWN)
        target = page_right_target(spans, pane);
    else
        target = position_target(spans, pane.position + delta, code == SB_PAGEUP, pane);

    if (!target)
        return delta;
    // The first column scrolls to 0 and not to its own edge, so that the gap before it shows: from
    // position 52 with its edge at 2, the distance is -52.
    return (*target == 0 ? 0 : spans[*target].left) - pane.position;
}

} // namespace kv
