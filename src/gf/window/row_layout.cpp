// The places of the rows. Pages are stacked a page step apart, so that a page is a scroll position.
// The preview breaks its pages in the printer's pixels, as printing will, and converts the results to the screen's.
#include "gf/definition/data.h"
#include "gf/expr/aggregates.h"
#include "gf/window/drawing.h"
#include "gf/window/layout.h"
#include "gf/window/printing.h"
#include "gf/window/units.h"
#include "platform/gdi/scoped.h"
#include "platform/user/paint.h"

#include <algorithm>
#include <optional>
#include <ranges>

namespace kv {

struct GfRowLayout {
    // Where the next row would go.
    struct Cursor {
        GfPixels y = 0;
        GfPixels used = 0; // of the page
        int32_t page = 1;
        int32_t breaks = 0;
    };

    GfPixels detail_height = 0;
    GfPixels page_height = 0;
    GfPixels page_step = 0;
    int32_t across = 1;
    bool uniform = true; // then `places` stays empty
    bool breaks_pages = true;
    bool for_preview = false;
    uint32_t generation = 0;

    std::vector<GfRowPlace> places;
    Cursor before_last; // rows that are appended can change how the last one ends its groups
};

namespace {

using Cursor = GfRowLayout::Cursor;

// For a scope, measures are the printer's.
class PrinterMeasures {
public:
    explicit PrinterMeasures(GfWindowState& view)
        : view_(view)
        , view_height_(std::exchange(view.view_height, view.printable_height))
    {
        view.printing = true;
    }
    ~PrinterMeasures()
    {
        view_.printing = false;
        view_.view_height = view_height_;
    }
    PrinterMeasures(const PrinterMeasures&) = delete;
    PrinterMeasures& operator=(const PrinterMeasures&) = delete;

private:
    GfWindowState& view_;
    GfPixels view_height_;
};

GfPixels on_screen(const GfInstance& instance, GfPixels value)
{
    constexpr int full_size = 100;
    const GfWindowState& view = *instance.view;
    if (!view.row_layout->for_preview || view.dpi_y <= 0)
        return value;
    value = value * screen_dpi / view.dpi_y;
    return view.preview_zoom > 0 ? value * view.preview_zoom / full_size : value;
}

void measure_pages(const GfInstance& instance, GfRowLayout& layout)
{
    const GfWindowState& view = *instance.view;
    const bool autosize = instance.detail_band.height_autosize;
    layout.uniform = instance.groups.empty() && !autosize;
    layout.breaks_pages = !instance.groups.empty() || view.printing || !autosize;
    layout.across = std::max(1, instance.rows_across);
    layout.detail_height = gf_band_height(instance, instance.detail_band);
    layout.page_height = view.view_height;
    if (layout.for_preview)
        layout.page_height = std::max(gf_whole_rows_height(instance, layout.page_height), layout.detail_height);
    else if (view.printing)
        layout.detail_height = std::min(layout.detail_height, layout.page_height);
    layout.page_step = std::max(layout.page_height, layout.detail_height);
}

GfRowPlace uniform_place(const GfRowLayout& layout, int32_t row)
{
    const GfPixels height = layout.detail_height;
    if (height <= 0)
        return {};
    const GfPixels lines_per_page = std::max<GfPixels>(1, layout.page_height / height);
    const GfPixels line = row / layout.across;
    const auto breaks = static_cast<int32_t>(line / lines_per_page);
    return {breaks * layout.page_step + line % lines_per_page * height, height, breaks + 1, breaks + 1};
}

// About the layout's units of a position on the screen, undoing on_screen() but for its rounding.
GfPixels from_screen(const GfInstance& instance, GfPixels value)
{
    constexpr int full_size = 100;
    const GfWindowState& view = *instance.view;
    if (!view.row_layout->for_preview || view.dpi_y <= 0)
        return value;
    if (view.preview_zoom > 0)
        value = value * full_size / view.preview_zoom;
    return value * view.dpi_y / screen_dpi;
}

// About the first row at or below y, where every row has the detail's height: the first row of the line that
// uniform_place() puts there. Nothing for other layouts.
std::optional<int32_t> uniform_row_near(const GfInstance& instance, GfPixels y, int32_t count)
{
    const GfRowLayout& layout = *instance.view->row_layout;
    const GfPixels height = layout.detail_height;
    if (!layout.places.empty() || height <= 0)
        return std::nullopt;
    y = from_screen(instance, y);
    if (y <= 0)
        return 0;
    const GfPixels lines_per_page = std::max<GfPixels>(1, layout.page_height / height);
    const GfPixels page = y / layout.page_step;
    if (page >= count)
        return count;
    const GfPixels into_page = y - page * layout.page_step;
    const GfPixels line = page * lines_per_page + std::min((into_page + height - 1) / height, lines_per_page);
    return static_cast<int32_t>(std::min<GfPixels>(line * layout.across, count));
}

void turn_page(const GfRowLayout& layout, Cursor& at)
{
    at.used = 0;
    ++at.page;
    if (layout.breaks_pages)
        at.y = ++at.breaks * layout.page_step;
}

void advance(Cursor& at, GfPixels distance)
{
    at.y += distance;
    at.used += distance;
}

GfRowPlace place_row(GfInstance& instance, const GfRowLayout& layout, Cursor& at, int32_t row, GfPixels height)
{
    const GfSectionEdges edges = gf_section_edges(instance, row);
    const GfGroup* starting = edges.starts < instance.group_count() ? instance.groups[edges.starts].get() : nullptr;
    const bool ends_section = edges.ends < instance.group_count();
    const GfPixels headers = gf_group_bands_height(instance, &GfGroup::header_band, edges.starts);
    GfPixels trailers = gf_group_bands_height(instance, &GfGroup::trailer_band, edges.ends);
    if (ends_section && row == instance.data->primary_count() - 1)
        trailers += gf_summary_height(instance);

    const bool fits = at.used + headers + height + trailers <= layout.page_height;
    if (at.used != 0 && layout.breaks_pages && (!fits || (starting && starting->new_page)))
        turn_page(layout, at);
    if (at.used == 0 && starting && starting->reset_page_count)
        at.page = 1;
    advance(at, at.used == 0 ? gf_group_bands_height(instance, &GfGroup::header_band, 0) : headers);

    const GfRowPlace place{at.y, height, at.page, at.breaks + 1};
    if ((row + 1) % layout.across == 0 || ends_section) {
        advance(at, height + trailers);
        if (at.used + height > layout.page_height)
            turn_page(layout, at);
    }
    return place;
}

// Measuring a row can run a script, which may remove rows or lay them out again.
void place_remaining_rows(GfInstance& instance, GfRowLayout& layout, HDC dc)
{
    const uint32_t generation = ++layout.generation;
    Cursor at = layout.before_last;
    for (auto row = static_cast<int32_t>(layout.places.size()); row < instance.data->primary_count(); ++row) {
        const GfPixels height =
            instance.detail_band.height_autosize ? gf_autosize_row_height(instance, row, dc) : layout.detail_height;
        layout.before_last = at;
        const GfRowPlace place = place_row(instance, layout, at, row, height);
        if (layout.generation != generation)
            return;
        layout.places.push_back(place);
    }
}

void lay_out(GfInstance& instance, HDC dc, bool only_appended)
{
    GfWindowState& view = *instance.view;
    if (!view.row_layout)
        view.row_layout = std::make_shared<GfRowLayout>();
    GfRowLayout& layout = *view.row_layout;
    if (only_appended && !layout.places.empty()) {
        layout.places.pop_back();
    } else {
        layout.places.clear();
        layout.before_last = {};
    }

    layout.for_preview = gf_in_preview(instance);
    OwnedDC printer;
    std::optional<PrinterMeasures> measures;
    if (layout.for_preview) {
        if (instance.detail_band.height_autosize)
            printer = OwnedDC(gf_create_printer_dc(instance, false));
        measures.emplace(view);
    }
    measure_pages(instance, layout);
    if (layout.uniform)
        return;
    const ClientDC screen({});
    place_remaining_rows(instance, layout, printer ? printer.get() : dc ? dc : screen);
}

// Rows that have no group or height of their own are laid out even then: it costs nothing.
bool defer_layout(GfInstance& instance)
{
    GfWindowState& view = *instance.view;
    if (view.printing)
        return false;
    view.layout_stale = view.redraw_held;
    return view.redraw_held && (!instance.groups.empty() || instance.detail_band.height_autosize);
}

} // namespace

GfSectionEdges gf_section_edges(GfInstance& instance, int32_t row)
{
    const int none = instance.group_count();
    if (none == 0 || row < 0 || row >= instance.data->primary_count())
        return {none, none};
    const GfGroupBreak found = gf_group_break(instance, row);
    const auto level = [none](int given) { return given < 0 ? none : std::min(given, none); };
    return {level(found.starting), level(found.ending)};
}

void gf_relayout(GfInstance& instance, HDC dc)
{
    if (instance.window && !defer_layout(instance))
        lay_out(instance, dc, false);
}

void gf_layout_appended_rows(GfInstance& instance)
{
    if (!instance.window)
        return;
    const bool was_stale = instance.view->layout_stale;
    if (!defer_layout(instance))
        lay_out(instance, {}, !was_stale);
}

GfRowPlace gf_row_place(const GfInstance& instance, int32_t row)
{
    if (!instance.view || !instance.view->row_layout || row < 0)
        return {};
    const GfRowLayout& layout = *instance.view->row_layout;
    const auto placed = static_cast<int32_t>(layout.places.size());
    GfRowPlace place;
    if (placed == 0) {
        place = uniform_place(layout, row);
    } else if (row < placed) {
        place = layout.places[static_cast<size_t>(row)];
    } else { // it came while the layout was put off
        place = layout.places.back();
        place.y += place.height + (row - placed) * layout.detail_height;
    }
    // The bottom is converted rather than the height, so that what follows a row starts where it would be printed.
    const GfPixels bottom = on_screen(instance, place.y + place.height);
    place.y = on_screen(instance, place.y);
    place.height = bottom - place.y;
    return place;
}

GfPixels gf_sheet_top(const GfInstance& instance, int32_t sheet)
{
    if (!instance.view || !instance.view->row_layout)
        return 0;
    return on_screen(instance, (int64_t{sheet} - 1) * instance.view->row_layout->page_step);
}

GfPixels gf_page_top(const GfInstance& instance, int32_t row)
{
    return gf_sheet_top(instance, gf_row_place(instance, row).sheet);
}

int32_t gf_last_sheet(const GfInstance& instance)
{
    return instance.data->primary_count() == 0 ? 1 : gf_sheet_at(instance, gf_rows_bottom(instance) - 1);
}

GfPixels gf_page_rows_height(const GfInstance& instance)
{
    const GfWindowState& view = *instance.view;
    return view.row_layout && view.row_layout->for_preview ? on_screen(instance, view.row_layout->page_height)
                                                           : view.view_height;
}

int32_t gf_sheet_at(const GfInstance& instance, GfPixels y)
{
    if (!instance.view || !instance.view->row_layout || y <= 0)
        return 1;
    const GfRowLayout& layout = *instance.view->row_layout;
    const auto top_of = [&](int64_t sheet) { return on_screen(instance, (sheet - 1) * layout.page_step); };
    const GfPixels step = std::max<GfPixels>(on_screen(instance, layout.page_step), 1);
    // The estimate is off by a sheet at most, where the preview's scale rounds.
    int64_t sheet = y / step + 1;
    while (sheet > 1 && top_of(sheet) > y)
        --sheet;
    while (top_of(sheet + 1) <= y && top_of(sheet + 1) > top_of(sheet))
        ++sheet;
    return static_cast<int32_t>(std::min<int64_t>(sheet, std::numeric_limits<int32_t>::max()));
}

GfPixels gf_rows_bottom(const GfInstance& instance)
{
    const int32_t count = instance.data->primary_count();
    if (count == 0)
        return 0;
    const GfRowPlace last = gf_row_place(instance, count - 1);
    const GfPixels trailers = gf_group_bands_height(instance, &GfGroup::trailer_band, 0);
    return last.y + last.height + trailers + gf_summary_height(instance);
}

// Rows of one height are found near their place's formula and then by stepping to the first at or below y, a row or
// a line at most where the preview's scale rounds, so that finding the visible rows after each new row costs the same
// however many rows there are; other layouts are searched.
int32_t gf_row_at_position(const GfInstance& instance, GfPixels y)
{
    const int32_t count = instance.data->primary_count();
    const auto is_above = [&](int32_t row) { return gf_row_place(instance, row).y < y; };
    if (instance.view && instance.view->row_layout) {
        if (std::optional<int32_t> row = uniform_row_near(instance, y, count)) {
            // A line can hold as many rows across as an int counts.
            const int64_t steps = 4 * (int64_t{instance.view->row_layout->across} + 1);
            for (int64_t step = 0; step < steps; ++step) {
                if (*row > 0 && !is_above(*row - 1))
                    --*row;
                else if (*row < count && is_above(*row))
                    ++*row;
                else
                    return *row;
            }
        }
    }
    const auto rows = std::views::iota(int32_t{0}, count);
    return static_cast<int32_t>(std::ranges::partition_point(rows, is_above) - rows.begin());
}

void gf_calc_visible_rows(GfInstance& instance)
{
    if (!instance.window)
        return;
    GfWindowState& view = *instance.view;
    GfData& data = *instance.data;
    const int32_t count = data.primary_count();
    int32_t first = -1;
    int32_t last = -1;
    if (count > 0) {
        // The preview shows a sheet as it is printed: a sheet after the last row's shows the last row's place.
        const bool by_sheet = gf_in_preview(instance) && view.row_layout;
        const int32_t sheet = by_sheet ? std::min(gf_sheet_at(instance, view.vscroll_pos), gf_last_sheet(instance)) : 0;
        if (by_sheet)
            view.vscroll_pos = gf_sheet_top(instance, sheet);
        first = std::min(gf_row_at_position(instance, view.vscroll_pos), count - 1);
        const GfRowPlace top = gf_row_place(instance, first);
        first = gf_row_at_position(instance, top.y); // the first of its line
        const GfPixels bottom = by_sheet ? gf_sheet_top(instance, sheet + 1) : view.vscroll_pos + view.view_height;
        last = gf_row_at_position(instance, std::max(bottom, top.y + 1)) - 1;
    }
    if (first == data.first_visible_row && last == data.last_visible_row)
        return;
    data.first_visible_row = first;
    data.last_visible_row = last;
    gf_recalc_page_aggregates(instance);
}

} // namespace kv
