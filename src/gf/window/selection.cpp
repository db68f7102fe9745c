// Ranges of cells selected with the mouse or by a text: a span of rows and some of the detail's columns and
// computed fields. Rows may go while they are selected, so a span is cut to the rows there are whenever it is read.
#include "gf/expr/evaluate.h"
#include "gf/expr/item_text.h"
#include "gf/window/editors.h"
#include "gf/window/layout.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {

// Keeps the cells marked by dragging or by a text such as "1/3/name", and gives them back as that
// text or as tab-separated data. A press starts a range or takes up the last one, each move
// recomputes that range from its anchor, and the release normalizes all ranges into a new
// selection for the view. The view's pointer is null when nothing is selected; the last range is
// read without a test for an empty list, so a selection must not stay in place without ranges.
// Objects are held as raw pointers, so one that goes away has to be taken out of the ranges.
struct GfSelection {
    // Where the definition's x and the rows' y count, so that it stays put while the view scrolls.
    struct Point {
        GfPixels x = 0;
        GfPixels y = 0;
    };

    struct Range {
        // The end may lie above the anchor, as in a drag from row 5 up to row 3, so tests and
        // loops go through first_row and last_row.
        int32_t anchor_row = 0;
        int32_t end_row = 0;
        std::vector<GfObject*> objects;
        // Empty for a range that came from a text; the mouse cannot extend such a range.
        std::optional<Point> anchor; // of a range that was dragged

        int32_t first_row() const { return std::min(anchor_row, end_row); }
        int32_t last_row() const { return std::max(anchor_row, end_row); }
    };

    std::vector<Range> ranges;
    GfPane pane = GfPane::Left; // of the drag
};

namespace {

using Range = GfSelection::Range;

constexpr size_t longest_row_number = 12;

bool is_selectable(const GfObject& object)
{
    return object.kind == GfObjectKind::Column || object.kind == GfObjectKind::Compute;
}

// The selection and its pane must be set before this is called, because x counts from that pane's
// origin: with an origin of -40, a mouse x of 10 becomes 50.
GfSelection::Point content_point(const GfInstance& instance, POINT point)
{
    const GfWindowState& view = *instance.view;
    return {point.x - gf_pane_origin(instance, view.selection->pane), point.y + view.vscroll_pos};
}

bool is_touched(GfInstance& instance, const GfObject& object, int32_t row, GfSelection::Point a, GfSelection::Point b)
{
    const GfEvalRowScope scope(instance, row + object.row_offset);
    if (!instance.data->has_row(row) || !gf_object_visible(instance, object))
        return false;
    // The edges are half open: a click at 10 touches a cell that reaches from 10 to 50, a click at
    // 50 does not. The scroll position is added to the band's top so that it counts like the
    // points of the drag.
    const RECT rect = gf_object_rect(instance, object);
    const GfPixels top = gf_band_top(instance, instance.detail_band, row) + instance.view->vscroll_pos;
    return rect.left <= std::max(a.x, b.x) && rect.right > std::min(a.x, b.x) && top + rect.top <= std::max(a.y, b.y)
        && top + rect.bottom > std::min(a.y, b.y);
}

// The drag covers the rows between its ends whole, so one of them stands for all.
std::vector<GfObject*> touched_objects(GfInstance& instance, const Range& range, GfSelection::Point end)
{
    // Rows 3 to 7 are tested as 3, 4 and 7, and a single row 3 is simply tested again. An object
    // touched in one of them is selected in the whole range.
    const int32_t rows[] = {range.first_row(), std::min(range.first_row() + 1, range.last_row()), range.last_row()};
    std::vector<GfObject*> touched;
    // The loop runs over a copy of the references, so that a change to the band's list during the
    // evaluation cannot break it. The object's band is tested last, after that evaluation.
    for (const GfObjectRef& object : std::vector(instance.detail_band.objects)) {
        const auto touches = [&](int32_t row) { return is_touched(instance, *object, row, *range.anchor, end); };
        if (is_selectable(*object) && std::ranges::any_of(rows, touches) && object->band)
            touched.push_back(object.get());
    }
    return touched;
}

void sort_by_x(GfInstance& instance, Range& range)
{
    // Positions are read as they are in the anchor row, which stands for the whole range.
    const GfEvalRowScope scope(instance, range.anchor_row);
    std::vector<std::pair<int, GfObject*>> placed;
    for (GfObject* object : range.objects) {
        // Merged ranges can name an object twice, and the first mention is kept. With left edges
        // a=10, b=60 and c=120, the list b, a, a, c ends as a, b, c.
        if (std::ranges::find(placed, object, &std::pair<int, GfObject*>::second) == placed.end())
            placed.emplace_back(gf_object_rect(instance, *object).left, object);
    }
    std::ranges::stable_sort(placed, {}, &std::pair<int, GfObject*>::first);
    range.objects.clear();
    for (const auto& [x, object] : placed)
        range.objects.push_back(object);
}

// Makes these ranges the selection: those over the same rows as one, each with its objects from left to right.
void gf_normalize_selection(GfInstance& instance, const std::vector<Range>& ranges)
{
    const auto selection = std::make_shared<GfSelection>();
    for (const Range& range : ranges) {
        // Direction does not count: 3 to 5 and 5 to 3 are merged, and the one met first keeps its
        // anchor and direction. Ranges that overlap only in part stay separate.
        const auto same_rows = std::ranges::find_if(selection->ranges, [&](const Range& other) {
            return other.first_row() == range.first_row() && other.last_row() == range.last_row();
        });
        if (same_rows != selection->ranges.end())
            same_rows->objects.insert(same_rows->objects.end(), range.objects.begin(), range.objects.end());
        else if (!range.objects.empty())
            selection->ranges.push_back(range);
    }
    for (Range& range : selection->ranges)
        sort_by_x(instance, range);
    // A click that touched no object ends here as no selection at all, since ranges without
    // objects were left out above.
    instance.view->selection = selection->ranges.empty() ? nullptr : selection;
    gf_invalidate_rect(instance, nullptr);
}

// The ranges as far as their rows still exist.
std::vector<Range> live_ranges(const GfInstance& instance)
{
    std::vector<Range> ranges = instance.view->selection ? instance.view->selection->ranges : std::vector<Range>();
    const int32_t last = instance.data->primary_count() - 1;
    // Counting from 0 with ten rows, a range from 8 to 14 is cut to 8 to 9 and one from 12 to 14
    // is dropped. Without rows, last is -1 and nothing remains. Only the copy is cut, not the
    // view's selection.
    std::erase_if(ranges, [&](const Range& range) { return range.objects.empty() || range.first_row() > last; });
    for (Range& range : ranges) {
        range.anchor_row = std::min(range.anchor_row, last);
        range.end_row = std::min(range.end_row, last);
    }
    return ranges;
}

std::optional<int32_t> parse_row(const GfInstance& instance, std::string_view digits)
{
    // The limit on the length keeps the number well within 64 bits, so the range check below sees
    // its true value. Signs are refused because they are not digits.
    if (digits.empty() || digits.size() > longest_row_number || !std::ranges::all_of(digits, is_digit))
        return std::nullopt;
    const int64_t number = leading_integer(digits);
    if (number < 1 || number > instance.data->primary_count())
        return std::nullopt;
    // Texts count rows from 1, the data from 0.
    return static_cast<int32_t>(number - 1);
}

// "3/5/emp_id/emp_name"; a range names at least one object.
std::optional<Range> parse_range(const GfInstance& instance, std::string_view text)
{
    const std::vector<std::string_view> fields = split(text, '/');
    if (fields.size() < 3)
        return std::nullopt;
    // Spaces are dropped from the first field only; one in the second field makes the range
    // invalid.
    const auto anchor_row = parse_row(instance, replace_all(fields[0], " ", ""));
    const auto end_row = parse_row(instance, fields[1]);
    if (!anchor_row || !end_row)
        return std::nullopt;
    Range range{*anchor_row, *end_row, {}, {}};
    for (const std::string_view name : std::span(fields).subspan(2)) {
        range.objects.push_back(gf_find_object(instance, name));
        // One empty or unknown name refuses the whole range.
        if (name.empty() || !range.objects.back())
            return std::nullopt;
    }
    return range;
}

std::string name_in_selection(const GfObject& object)
{
    if (!object.name.empty())
        return object.name;
    return object.kind == GfObjectKind::Column ? "#" + std::to_string(object.column_id) : "no name";
}

GfText cell_text(GfInstance& instance, int32_t row, const GfObject& object)
{
    const GfEvalRowScope scope(instance, row);
    if (object.kind == GfObjectKind::Column)
        return gf_format_item_for_edit(instance, row, object);
    return gf_eval_expr_value(instance, object.compute_expr);
}

} // namespace

void gf_begin_selection(GfInstance& instance, POINT point)
{
    GfWindowState& view = *instance.view;
    const bool adds = is_key_down(VK_CONTROL);
    // Ctrl wins over Shift. Shift needs a last range with an anchor; otherwise it acts like a
    // plain click and starts a new selection.
    const bool extends = !adds && is_key_down(VK_SHIFT) && view.selection && view.selection->ranges.back().anchor;
    if (!view.selection || (!adds && !extends))
        view.selection = std::make_shared<GfSelection>();
    // This comes before content_point, which measures from the pane stored here.
    view.selection->pane = gf_pane_at(instance, point.x);
    if (!extends) {
        // A negative row from the lookup counts as the first row.
        const int32_t row = std::max(gf_row_at_y(instance, point), 0);
        view.selection->ranges.push_back({row, row, {}, content_point(instance, point)});
    }
    gf_invalidate_rect(instance, nullptr);
    // The new range has no objects yet; this call finds those under the point.
    gf_extend_selection(instance, point);
}

void gf_extend_selection(GfInstance& instance, POINT point)
{
    // Finding the touched objects evaluates expressions. The held pointer and the copied range
    // stay valid even if the view's selection is replaced meanwhile, and the reference to the last
    // range is taken only afterwards.
    const std::shared_ptr<GfSelection> selection = instance.view->selection;
    Range range = selection->ranges.back();
    if (!range.anchor)
        return;
    range.end_row = std::max(gf_row_at_y(instance, point), 0);
    // The objects are found anew from the anchor on each move, so dragging back gives up cells
    // that were reached before.
    range.objects = touched_objects(instance, range, content_point(instance, point));
    Range& last = selection->ranges.back();
    if (range.end_row != last.end_row || range.objects != last.objects)
        gf_invalidate_rect(instance, nullptr);
    last = std::move(range);
}

void gf_end_selection(GfInstance& instance)
{
    gf_normalize_selection(instance, live_ranges(instance));
}

void gf_clear_selection(GfInstance& instance)
{
    gf_normalize_selection(instance, {});
}

bool gf_is_cell_selected(const GfInstance& instance, int32_t row, const GfObject& object)
{
    // Reads the ranges as stored, so it also answers in the middle of a drag. Objects are compared
    // by address.
    return instance.view->selection && std::ranges::any_of(instance.view->selection->ranges, [&](const Range& range) {
        return row >= range.first_row() && row <= range.last_row() && std::ranges::count(range.objects, &object) > 0;
    });
}

void gf_forget_selected_object(GfInstance& instance, const GfObject& object)
{
    // A range may be left without objects here; live_ranges passes over it.
    for (Range& range : instance.view->selection->ranges)
        std::erase(range.objects, &object);
}

bool gf_set_selection_text(GfInstance& instance, std::string_view text)
{
    // One closing separator is allowed, so "1/2/a;" is a single range. An empty text skips the
    // split and clears the selection.
    if (text.ends_with(';') || text.ends_with('/'))
        text.remove_suffix(1);
    std::vector<Range> ranges;
    for (const std::string_view piece : text.empty() ? std::vector<std::string_view>() : split(text, ';')) {
        const std::optional<Range> range = parse_range(instance, piece);
        if (!range)
            return false;
        ranges.push_back(*range);
    }
    // Reached only when all pieces were understood, so a refused text leaves the old selection as
    // it was.
    gf_normalize_selection(instance, ranges);
    return true;
}

std::string gf_get_selection_text(GfInstance& instance)
{
    std::string text;
    for (const Range& range : live_ranges(instance)) {
        // The anchor is written first, which keeps the direction: a drag from the fifth row up to
        // the third gives "5/3/" and the names.
        text +=
            (text.empty() ? "" : ";") + std::to_string(range.anchor_row + 1) + '/' + std::to_string(range.end_row + 1);
        for (const GfObject* object : range.objects)
            text += '/' + name_in_selection(*object);
    }
    return text;
}

std::string gf_get_selected_data_text(GfInstance& instance)
{
    // The ranges hold plain pointers, so these references keep the objects alive until the text is
    // complete.
    const std::vector<GfObjectRef> held = gf_objects(instance); // a computed field may call a script
    std::string text;
    // Holds what goes before the next cell: nothing at first, a tab within a row, a line break
    // after a row. Two rows of two cells give a, tab, b, line break, c, tab, d, with no break at
    // the end.
    std::string_view separator;
    for (const Range& range : live_ranges(instance)) {
        for (int32_t row = range.first_row(); row <= range.last_row(); ++row) {
            for (const GfObject* object : range.objects) {
                text += std::exchange(separator, "\t");
                text += cell_text(instance, row, *object).value_or("");
            }
            separator = "\r\n";
        }
    }
    return text;
}

} // namespace kv
