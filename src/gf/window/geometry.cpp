// The rectangles of objects and rows, and invalidating them.
#include "gf/window/geometry.h"

#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/crosstab.h"
#include "gf/window/graph_object.h"
#include "gf/window/layout.h"
#include "gf/window/paint.h"
#include "gf/window/units.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Works out where objects and rows lie in the window and invalidates those places for repainting.
// An object's own rectangle is relative to its band; gf_place_object fits it to its text and moves
// it to the band's origin, which gf_object_client_rect finds from row and pane. Invalidation uses
// these rectangles where an object's place is certain and falls back to the whole window where it
// is not. Measures may be expressions, so instance.data->eval_row must hold the right row before
// they are read.
bool grows_with_text(const GfObject& object)
{
    const GfObjectKind kind = object.kind;
    return object.height_autosize
        && (kind == GfObjectKind::Column || kind == GfObjectKind::Compute || kind == GfObjectKind::Text);
}

void invalidate_at_row(GfInstance& instance, GfObject& object, int32_t row, bool with_border)
{
    // A split window can show the same object in both panes, at different scroll positions, so
    // each pane is handled by itself.
    for (const GfPane pane : {GfPane::Left, GfPane::Right}) {
        const RECT pane_area = gf_pane_area(instance, pane);
        if (pane_area.empty())
            continue;
        RECT rect = gf_object_client_rect(instance, object, row, pane);
        // A level line from (10,20) to (110,20) has a rectangle of no height, which would
        // invalidate nothing; the margin gives it an area.
        if (with_border || object.kind == GfObjectKind::Line)
            rect = gf_add_border_margin(instance, object, rect);
        // Clipped so that a part scrolled out of one pane does not invalidate the other.
        rect = rect.intersected(pane_area);
        gf_invalidate_rect(instance, &rect);
    }
}

} // namespace

bool gf_object_visible(GfInstance& instance, const GfObject& object)
{
    // The hidden state wins over the visible attribute.
    if (object.state && object.state->hidden)
        return false;
    // No attribute means visible. An expression is evaluated for the row in eval_row, which the
    // caller has to set.
    return !object.visible || gf_eval_attr_number(instance, object.visible) != 0;
}

RECT gf_object_rect(GfInstance& instance, const GfObject& object)
{
    if (object.size_to_display && instance.view)
        return {0, 0, instance.view->client_width, instance.view->client_height};
    const auto pixels = [&](const GfAttrRef& measure) {
        return gf_clamp_pixels(gf_eval_attr_number(instance, measure));
    };
    if (object.kind != GfObjectKind::Line)
        return RECT::at({pixels(object.x), pixels(object.y)}, {pixels(object.width), pixels(object.height)});
    // The ends may come in either order: x1 = 50 and x2 = 10 give left 10 and right 50. The result
    // no longer tells which way the line slopes.
    const auto [left, right] = std::minmax({pixels(object.x1), pixels(object.x2)});
    const auto [top, bottom] = std::minmax({pixels(object.y1), pixels(object.y2)});
    return {left, top, right, bottom};
}

RECT gf_object_client_rect(GfInstance& instance, GfObject& object, int32_t row, GfPane pane)
{
    // An object without a band has no place, which an empty rectangle expresses.
    if (!object.band)
        return {};
    const int top = gf_clamp_pixels(gf_band_top(instance, *object.band, row));
    // Set before gf_place_object evaluates the measures, and left set afterwards. Row 4 with a row
    // offset of 2 evaluates row 6, while a negative row is passed on unchanged. The band's top
    // above uses the row without the offset.
    instance.data->eval_row = row < 0 ? row : row + object.row_offset;
    return gf_place_object(instance, object, {gf_clamp_pixels(gf_pane_origin(instance, pane)), top}, {});
}

RECT gf_place_object(GfInstance& instance, GfObject& object, POINT band_origin, HDC dc)
{
    // Such an object fills its band's area, and its own measures are not read.
    if (object.size_to_display && object.band) {
        const GfWindowState& view = *instance.view;
        RECT area = gf_band_area(instance, *object.band);
        area.left = gf_in_preview(instance) ? band_origin.x : view.origin_x;
        return area;
    }
    RECT rect = gf_object_rect(instance, object);
    if (grows_with_text(object)) {
        // The screen serves only when the caller passes no device. A caller that draws elsewhere
        // should pass its own, as text can measure differently there.
        const ClientDC screen({});
        // Only the bottom edge follows the text; the width stays and decides where lines wrap.
        rect.bottom = rect.top + gf_measure_text(instance, object, rect.width(), dc ? dc : screen);
    }
    return rect.moved(band_origin.x, band_origin.y);
}

RECT gf_row_rect(const GfInstance& instance, int32_t row)
{
    const GfPixels top = gf_band_top(instance, instance.detail_band, row);
    // The sum is made in GfPixels and clamped only when the rectangle is built.
    const GfPixels bottom = top + gf_row_place(instance, row).height;
    return {0, gf_clamp_pixels(top), instance.view->client_width, gf_clamp_pixels(bottom)};
}

bool gf_row_visible(const GfInstance& instance, int32_t row)
{
    // The test for a negative row matters when nothing is in view: with both limits at -1, row -1
    // would otherwise pass as visible.
    return row >= 0 && row >= instance.data->first_visible_row && row <= instance.data->last_visible_row;
}

RECT gf_add_border_margin(GfInstance& instance, const GfObject& object, const RECT& rect)
{
    if (object.pen.width) { // a wide pen is centred on the outline
        // A pen of width 5 reaches 5 / 2 + 1 = 3 pixels out on each side; a width that evaluates
        // to zero or less still gives 1.
        const int reach = gf_clamp_pixels(std::max(0, gf_eval_attr_number(instance, object.pen.width))) / 2 + 1;
        return rect.inflated(reach, reach);
    }
    switch (static_cast<GfBorder>(gf_eval_attr_number(instance, object.border))) {
    case GfBorder::Shadow:
        // The shadow falls to the right and below, so those sides need more room.
        return {rect.left - 1, rect.top - 1, rect.right + 4, rect.bottom + 4};
    case GfBorder::Box:
        return rect.inflated(1, 1);
    case GfBorder::Resize:
        return rect.inflated(GetSystemMetrics(SM_CXFRAME) + 1, GetSystemMetrics(SM_CYFRAME) + 1);
    case GfBorder::Underline:
        return {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 2};
    case GfBorder::Lowered:
    case GfBorder::Raised:
        return rect.inflated(2, 2);
    default:
        // Without a border the rectangle is unchanged, except for lines and use_as_border styles,
        // which get one pixel.
        return object.edit_style.use_as_border || object.kind == GfObjectKind::Line ? rect.inflated(1, 1) : rect;
    }
}

bool gf_rects_overlap(const RECT& first, const RECT& second)
{
    // Edges count as part of both rectangles, so two that merely touch, with one's right and the
    // other's left at 10, overlap here.
    return first.right >= second.left && second.right >= first.left && first.bottom >= second.top
        && second.bottom >= first.top;
}

GfPixels gf_autosize_row_height(GfInstance& instance, int32_t row, HDC dc)
{
    const GfPixels band_height = gf_band_height(instance, instance.detail_band);
    if (!instance.detail_band.height_autosize)
        return band_height;
    GfPixels height = band_height;
    const std::vector<GfObjectRef>& objects = instance.detail_band.objects;
    // An evaluation may change the list of objects. The index with a freshly read size, and the
    // copied reference below, stay valid then; an iterator might not.
    for (size_t index = 0; index < objects.size(); ++index) {
        const GfObjectRef object = objects[index];
        // Set for each object anew, since work on the one before may have left another row here.
        instance.data->eval_row = row;
        if (!grows_with_text(*object) || !gf_object_visible(instance, *object))
            continue;
        const RECT rect = gf_object_rect(instance, *object);
        // The space under the object is kept as its text grows. In a band of 100, an object from
        // 20 to 80 leaves 20: text of 90 needs 20 + 90 + 20 = 130, while text of 40 needs 80 and
        // the band's 100 stands.
        const GfPixels room_below = std::max<GfPixels>(0, band_height - rect.bottom);
        height = std::max(height, rect.top + gf_measure_text(instance, *object, rect.width(), dc) + room_below);
    }
    const GfPixels view_height = instance.view->view_height;
    // A row grows no taller than the view, so 650 in a view of 400 becomes 400. If the view is
    // lower than the band itself, the limit is not applied, as it would cut the row below its band
    // height.
    return view_height < band_height ? height : std::min(height, view_height);
}

void gf_invalidate_rect(GfInstance& instance, const RECT* area)
{
    // A null area means the whole window. The background is not marked for erasing.
    if (instance.window)
        InvalidateRect(instance.window, area, false);
}

void gf_invalidate_frame(GfInstance& instance, const RECT& rect)
{
    Region frame(rect.inflated(1, 1));
    // Only the ring around the outline is invalidated, one pixel to either side of it, and the
    // inside is left alone.
    for (const RECT& edge : frame.subtract(rect.inflated(-1, -1)).rects())
        gf_invalidate_rect(instance, &edge);
}

void gf_invalidate_row(GfInstance& instance, int32_t row)
{
    if (!instance.window || !gf_row_visible(instance, row))
        return;
    // One pixel more above and below covers what is drawn on the row's edges.
    const RECT rect = gf_row_rect(instance, row).inflated(0, 1);
    gf_invalidate_rect(instance, &rect);
}

void gf_invalidate_from_row(GfInstance& instance, int32_t row)
{
    if (!instance.window)
        return;
    RECT area = gf_band_area(instance, instance.detail_band);
    // With groups the area is not cut down to begin at the row, and all of the detail area is
    // invalidated.
    if (instance.groups.empty())
        area.top = std::max(area.top, gf_row_rect(instance, row).top - 1);
    // Empty when the row begins below the area, so nothing is repainted for it.
    if (!area.empty())
        gf_invalidate_rect(instance, &area);
}

void gf_invalidate_below_rows(GfInstance& instance)
{
    // The summary follows the last row, so invalidating from that row on takes it in.
    if (!instance.summary_band.objects.empty() && instance.data->primary_count() > 0)
        gf_invalidate_from_row(instance, instance.data->primary_count() - 1);
}

// For an object in the detail band a negative row means the rows in view, taken once per line:
// with rows 10 to 19 in view and rows_across at 5, rows 10 and 15 are done.
void gf_invalidate_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border)
{
    if (!instance.window || !object.band || instance.view->redraw_held || instance.view->printing)
        return;
    GfData& data = *instance.data;
    const GfBand* band = object.band;
    const bool has_one_place = band == &instance.header_band || band == &instance.footer_band
        || band == instance.background_band.get() || band == instance.foreground_band.get();
    // An object that moves or grows with its row may have covered another place before.
    const auto moves = [](const GfAttrRef& measure) { return measure && measure->expr; };
    const bool changes_place = object.size_to_display || object.height_autosize
        || std::ranges::any_of(std::array{&object.x, &object.y, &object.width, &object.height, &object.x1, &object.y1,
                                   &object.x2, &object.y2, &object.border},
            [&](const GfAttrRef* measure) { return moves(*measure); });
    // A band that is neither the detail band nor one with a single place can appear several times
    // or move with the rows, so the whole window is taken.
    if (changes_place || (!has_one_place && band != &instance.detail_band))
        return gf_invalidate_rect(instance, nullptr);

    // Lives through the rectangle work below, which overwrites eval_row as it goes.
    const GfEvalRowScope keep_row(instance, row);
    if (has_one_place) {
        // The footer is evaluated for the last visible row, the other single-place bands for the
        // first.
        const bool at_end = band == &instance.footer_band;
        invalidate_at_row(instance, object, at_end ? data.last_visible_row : data.first_visible_row, with_border);
    } else if (row >= 0) {
        if (gf_row_visible(instance, row))
            invalidate_at_row(instance, object, row, with_border);
    } else if (data.first_visible_row >= 0 && gf_band_height(instance, *band) > 0) {
        // The first row of each line in view; a line can hold as many rows across as an int counts.
        for (int64_t line = data.first_visible_row; line <= data.last_visible_row;
            line += std::max(1, instance.rows_across))
            invalidate_at_row(instance, object, static_cast<int32_t>(line), with_border);
    }
}

void gf_refresh_dependent_object(GfInstance& instance, GfObject& object, int32_t row, bool with_border)
{
    // Graphs and the crosstab window were built from the old data, so they are removed before the
    // object is invalidated.
    if (object.state && object.state->graphs)
        gf_destroy_object_graphs(instance, object);
    if (gf_crosstab_window(object))
        DestroyWindow(std::exchange(object.state->crosstab_window, {}));
    // An aggregate can change in other rows too, and a sparse object's display depends on its
    // neighbours, so one row is not enough for them.
    const bool affects_all_rows = gf_expr_has_aggregate(object.compute_expr)
        || (instance.view && std::ranges::count(instance.view->sparse_objects, &object, &GfObjectRef::get) != 0);
    // A row past the end is brought back to the last one: row 12 of 10 becomes 9. With no rows
    // this gives -1, which stands for the rows in view.
    gf_invalidate_object(
        instance, object, affects_all_rows ? -1 : std::min(row, instance.data->primary_count() - 1), with_border);
}

} // namespace kv
