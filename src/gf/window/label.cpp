// The label style. The definition describes one label; the detail band gets a copy of each of its objects, the
// masters, for every label of a sheet. A copy shows the row at its label's position and stays inside its label.
#include "gf/window/label.h"

#include "gf/data/dependencies.h"
#include "gf/expr/evaluate.h"
#include "gf/window/definition_services.h"
#include "gf/window/units.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"

#include <algorithm>

namespace kv {
namespace {

// A copy at a position past the last row gets 0 here and stays hidden. With 10 rows and 4 labels
// to a sheet, the third sheet starts at the ninth row, so its last two positions show nothing.
constexpr std::string_view shown_while_there_are_rows = "1\tif(getrow()>rowcount(),0,1)";

// One side of a label, in the definition's units.
struct Extent {
    int32_t start;
    int32_t size;
    GfAxisKind axis;

    // One unit past the size, the same bound that place_end clamps to. A label at 100 with size 50
    // has its limit at 151.
    int32_t limit() const { return start + size + 1; }
};

struct Cell {
    Extent across;
    Extent down;
    bool in_last_row;
};

// A row offset has 16 bits.
int position_count(const GfLabelSettings& label)
{
    // Zero also keeps cell_at from dividing by zero, since its callers loop over no positions
    // then. The cap lets an int16_t loop counter reach the count without wrapping.
    return label.rows > 0 && label.columns > 0 ? std::min(label.rows * label.columns, INT16_MAX) : 0;
}

Cell cell_at(const GfLabelSettings& label, int position)
{
    // With 3 columns and 4 rows, position 5 is column 2, row 1 when counted across, and column 1,
    // row 1 when topdown.
    const int column = label.topdown ? position / label.rows : position % label.columns;
    const int row = label.topdown ? position % label.rows : position / label.columns;
    return {{column * (label.width + label.columns_spacing), label.width, GfAxisKind::Horizontal},
        {row * (label.height + label.rows_spacing), label.height, GfAxisKind::Vertical}, row == label.rows - 1};
}

// An expression is frozen at the value that it has now.
void place_end(GfInstance& instance, GfAttrRef& coordinate, const Extent& cell)
{
    // The master's coordinate is relative to its label, the result to the whole band. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int32_t within = std::clamp(gf_eval_attr_units(instance, coordinate), 0, std::max(cell.size + 1, 0));
    coordinate = gf_make_integer_attr(cell.start + within, cell.axis);
}

void place_side(GfInstance& instance, GfAttrRef& start, GfAttrRef& size, const Extent& cell)
{
    // The start goes first, because the size is cut by what is left after the frozen start. In a
    // label at 100 with size 50, an object at 40 with width 30 starts at 140 and keeps a width of
    // 151 - 140 = 11.
    place_end(instance, start, cell);
    size = gf_make_integer_attr(std::min(gf_eval_attr_units(instance, size), cell.limit() - start->units), cell.axis);
}

GfObjectRef gf_make_label_copy(GfInstance& instance, const GfObject& master, int16_t position, const GfAttrRef& visible)
{
    const auto copy = std::make_shared<GfObject>(master);
    copy->label_copy = true;
    // The caller has just marked the master as hidden in its state. A copy that kept this state
    // would be hidden too.
    copy->state = nullptr;

    const Cell cell = cell_at(instance.label, position);
    if (copy->kind == GfObjectKind::Line) {
        place_end(instance, copy->x1, cell.across);
        place_end(instance, copy->x2, cell.across);
        place_end(instance, copy->y1, cell.down);
        place_end(instance, copy->y2, cell.down);
    } else {
        place_side(instance, copy->x, copy->width, cell.across);
        place_side(instance, copy->y, copy->height, cell.down);
    }

    const bool is_column = copy->kind == GfObjectKind::Column;
    // This replaces whatever visibility the master had. A column takes its position as a row
    // offset on the object itself, other kinds through the offset in their expression.
    copy->visible = is_column || !visible ? nullptr : gf_expr_set_row_offset(visible, position);
    if (is_column)
        copy->row_offset = position;
    if (copy->compute_expr)
        copy->compute_expr = gf_expr_set_row_offset(copy->compute_expr, position);
    return copy;
}

void draw_outline(GfInstance& instance, HDC dc, const RECT& box)
{
    const GfLabelSettings& label = instance.label;
    if (label.shape == GfObjectKind::Ellipse) {
        Ellipse(dc, box);
    } else if (label.shape == GfObjectKind::Rectangle) {
        Rectangle(dc, box);
    } else {
        RoundRect(dc, box.left, box.top, box.right, box.bottom,
            gf_clamp_pixels(gf_units_to_pixels_x(instance, label.ellipse_width)),
            gf_clamp_pixels(gf_units_to_pixels_y(instance, label.ellipse_height)));
    }
}

} // namespace

void gf_init_label_layout(GfInstance& instance)
{
    // Copies of an earlier layout must go first, or they would be taken for masters below and be
    // copied again.
    gf_remove_label_copies(instance);
    instance.header_band.height = instance.footer_band.height = instance.summary_band.height = 0;
    for (const auto& group : instance.groups)
        group->header_band.height = group->trailer_band.height = 0;

    const GfLabelSettings& label = instance.label;
    const int positions = position_count(label);
    instance.rows_across = std::max(positions, 1);
    // The spacing below the last row of labels counts too: 4 rows of height 100 with spacing 10
    // make 440.
    instance.detail_band.height = (label.height + label.rows_spacing) * label.rows;

    const GfEvalRowScope at_first_row(instance, 0);
    const GfAttrRef visible = gf_compile_expr(instance, shown_while_there_are_rows, GfAttrKind::Integer);
    // The loop runs over a snapshot of the list, as appending to the list itself would invalidate
    // the iterators and feed the new copies back in. The masters stay in the band, hidden, so that
    // a later layout can copy them again.
    for (const GfObjectRef& master : std::vector(instance.detail_band.objects)) {
        gf_object_state(*master).hidden = true;
        for (int16_t position = 0; position < positions; ++position)
            instance.detail_band.objects.push_back(gf_make_label_copy(instance, *master, position, visible));
    }
    gf_definition_changed(instance);
    gf_calc_content_width(instance);

    // Labels are shown on their sheet of paper, but for where they are designed: there a label starts at the band's
    // left edge.
    if (instance.design_surface)
        return;
    instance.print.preview = true;
    gf_init_print_metrics(instance);
}

// Runs in two passes. The snapshot keeps the objects alive while gf_forget_object clears what the
// window still holds of them, and only then are they erased from the band. A null band tells other
// holders that the object has left it.
void gf_remove_label_copies(GfInstance& instance)
{
    std::vector<GfObjectRef>& objects = instance.detail_band.objects;
    for (const GfObjectRef& object : std::vector(objects)) {
        if (object->label_copy) {
            gf_forget_object(instance, *object);
            object->band = nullptr;
        }
    }
    std::erase_if(objects, [](const GfObjectRef& object) { return object->label_copy; });
}

void gf_draw_label_outlines(GfInstance& instance, GfPaint& paint)
{
    const Selected pen{paint.dc, GetStockObject(BLACK_PEN)};
    const Selected brush{paint.dc, GetStockObject(NULL_BRUSH)};
    for (int position = 0; position < position_count(instance.label); ++position) {
        const Cell cell = cell_at(instance.label, position);
        const GfPixels left = gf_pane_origin(instance, paint.pane) + gf_units_to_pixels_x(instance, cell.across.start);
        const GfPixels top = paint.top + gf_units_to_pixels_y(instance, cell.down.start);
        const GfPixels right = left + gf_units_to_pixels_x(instance, cell.across.size) + 1;
        // GDI leaves out the right and bottom edge of a box, hence the extra pixel: a label 100
        // pixels wide at 0 gets its right line at 100, where the next one begins if there is no
        // spacing. The last row goes without it, so that its line stays within the label's height.
        const GfPixels bottom = top + gf_units_to_pixels_y(instance, cell.down.size) + (cell.in_last_row ? 0 : 1);
        const RECT box{gf_clamp_pixels(left), gf_clamp_pixels(top), gf_clamp_pixels(right), gf_clamp_pixels(bottom)};
        if (paint.update.intersects(box))
            draw_outline(instance, paint.dc, box);
    }
}

} // namespace kv
