// Painting one object: where it goes, its border, and the kinds that show no text.
#include "gf/definition/data.h"
#include "gf/expr/evaluate.h"
#include "gf/window/crosstab.h"
#include "gf/window/graph_object.h"
#include "gf/window/layout.h"
#include "gf/window/ole_object.h"
#include "gf/window/paint.h"
#include "gf/window/units.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/mul_div.h"
#include "shared/gui/bitmaps.h"

namespace kv {
namespace {

// Paints one object of a band, with gf_paint_object as the way in. It settles the row, places the
// object and skips what is outside the update region or invisible, then hands lines to paint_line
// and everything else to the border and paint_contents, which branches by kind. The row goes into
// GfData::eval_row, from which the picture and text code reads it, so it must be set before
// anything is painted. What has neither a shape, a blob, a graph, a crosstab nor a picture name
// ends up in gf_paint_text_object.
void select_tools(GfInstance& instance, HDC dc, const GfObject& shape)
{
    const std::optional<COLORREF> background = gf_object_background(instance, shape);
    SetBkMode(dc, background ? OPAQUE : TRANSPARENT);
    SetBkColor(dc, background.value_or(0));
    SelectObject(dc, gf_object_pen(instance, shape.pen));
    SelectObject(dc, gf_object_brush(instance, shape.brush));
}

void paint_line(GfInstance& instance, HDC dc, const GfObject& line, POINT origin)
{
    // The ends are measured from the origin of pane and band, not from the object's rectangle,
    // which is why paint_line takes a point.
    const auto pixels = [&](const GfAttrRef& measure) {
        return gf_clamp_pixels(gf_eval_attr_number(instance, measure));
    };
    select_tools(instance, dc, line);
    MoveTo(dc, origin.x + pixels(line.x1), origin.y + pixels(line.y1));
    LineTo(dc, origin.x + pixels(line.x2), origin.y + pixels(line.y2));
}

void paint_shape(GfInstance& instance, HDC dc, const GfObject& shape, const RECT& rect)
{
    select_tools(instance, dc, shape);
    if (shape.kind == GfObjectKind::Ellipse)
        Ellipse(dc, rect);
    else if (shape.kind == GfObjectKind::Rectangle)
        Rectangle(dc, rect);
    else
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom,
            gf_clamp_pixels(gf_eval_attr_number(instance, shape.ellipse_width)),
            gf_clamp_pixels(gf_eval_attr_number(instance, shape.ellipse_height)));
}

// The file that an object shows as a picture; nothing for one that shows something else.
GfText picture_name(GfInstance& instance, const GfObject& object)
{
    // An empty optional means "paint it as text", while an empty string still means a picture. So
    // a bitmap whose file name evaluates to nothing never falls through to the text painter.
    // Bitmap objects are tested before show_definition and therefore keep their picture in the
    // definition; computed fields and columns do not.
    const GfData& data = *instance.data;
    if (object.kind == GfObjectKind::Bitmap)
        return gf_eval_attr_string(instance, object.filename).value_or("");
    if (instance.show_definition)
        return std::nullopt;
    if (object.compute_expr && object.compute_expr->kind == GfAttrKind::Bitmap)
        return gf_eval_attr_string(instance, object.compute_expr).value_or("");
    if (object.show_as_bitmap && !data.query_mode && data.has_row(data.eval_row))
        return std::string(data.row(data.eval_row).item(object.column_id).text());
    return std::nullopt;
}

void paint_picture(GfInstance& instance, HDC dc, GfObject& object, const std::string& name, const RECT& rect)
{
    // Without a picture the cell keeps what was painted beneath it. The handle is only borrowed,
    // nothing here deletes it.
    const HBITMAP picture = gf_object_picture(instance, object, name);
    if (!picture)
        return;
    SHR_DRAW_BITMAP(dc, picture, rect.left, rect.top, rect.width(), rect.height());
    if (gf_eval_attr_number(instance, object.invert) != 0)
        InvertRect(dc, rect);
}

// A blob being designed has no rows to show, so it shows the word, as the painter's text that stands for it: black,
// underlined and centred on white, in the painter's default text size of 8 points.
void paint_designed_blob(GfInstance& instance, HDC dc, const RECT& rect)
{
    constexpr int designed_blob_points = 8;
    // A negative lfHeight asks for the height of the characters without internal leading. At 96
    // dots per inch and no zoom, 8 points give 8 * 96 / 72 = 10.67, rounded to 11, hence -11. The
    // lower bound of 1 matters because a height of 0 would make GDI choose its default size.
    LOGFONT description;
    description.lfHeight = -static_cast<int>(std::max<int64_t>(
        1, gf_zoomed(instance, MulDiv(designed_blob_points, GetDeviceCaps(dc, LOGPIXELSY), points_per_inch))));
    description.lfWeight = FW_NORMAL;
    description.lfUnderline = true;
    description.lfFaceName = "Helv";
    const Owned font{CreateFontIndirect(description)};
    // Declared after the font so that it is destroyed first: the DC gets its old font back before
    // this one is deleted.
    const SavedDC saved(dc);
    SelectObject(dc, font.get());
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    gf_draw_text_block(dc, "Blob", rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void paint_contents(GfInstance& instance, GfPaint& paint, GfObject& object, const RECT& rect)
{
    switch (object.kind) {
    case GfObjectKind::Ellipse:
    case GfObjectKind::Rectangle:
    case GfObjectKind::RoundRectangle:
        return paint_shape(instance, paint.dc, object, rect);
    case GfObjectKind::TableBlob:
        if (instance.design_surface)
            return paint_designed_blob(instance, paint.dc, rect);
        return gf_draw_ole_item(instance, paint, instance.data->eval_row, object, rect);
    case GfObjectKind::Graph:
        return gf_paint_graph(instance, paint, object, rect);
    case GfObjectKind::Crosstab:
        return gf_show_crosstab_child(instance, paint, object, rect);
    default:
        if (const GfText name = picture_name(instance, object))
            return paint_picture(instance, paint.dc, object, *name, rect);
        return gf_paint_text_object(instance, paint, object, rect);
    }
}

// What shows a row's items has nothing to show beyond the rows, as on the last line of several rows across.
bool lacks_row(const GfInstance& instance, const GfObject& object, int32_t row)
{
    // A non-zero row_offset makes even a label depend on its row, so that on an incomplete last
    // line the labels vanish along with the columns.
    const bool needs_row =
        object.kind == GfObjectKind::Column || object.kind == GfObjectKind::TableBlob || object.row_offset != 0;
    return needs_row && !instance.data->has_row(row);
}

} // namespace

void gf_paint_object(GfInstance& instance, GfPaint& paint, GfObject& object)
{
    // A negative row stands for no row and stays as it is. Otherwise the offset picks a later row:
    // an object with offset 2 in a band for row 4 shows row 6, and is skipped if that does not
    // exist.
    int32_t row = paint.row < 0 ? paint.row : paint.row + object.row_offset;
    // The definition shows every object by its name, those of the later rows across too when there are none.
    if (instance.show_definition && lacks_row(instance, object, row))
        row = paint.row;
    if (object.is_crosstab_only() || (object.state && object.state->suppressed) || lacks_row(instance, object, row))
        return;
    instance.data->eval_row = row;
    const POINT origin{gf_clamp_pixels(gf_pane_origin(instance, paint.pane)), gf_clamp_pixels(paint.top)};
    const RECT rect = gf_place_object(instance, object, origin, paint.dc);
    // The border can reach outside the rectangle, so the region is tested against the enlarged
    // one. Visibility is evaluated only for objects that pass that test.
    if (!paint.update.intersects(gf_add_border_margin(instance, object, rect)) || !gf_object_visible(instance, object))
        return;
    // A line leaves before the border is drawn, it has none.
    if (object.kind == GfObjectKind::Line)
        return paint_line(instance, paint.dc, object, origin);
    gf_draw_border(paint.dc, static_cast<GfBorder>(gf_eval_attr_number(instance, object.border)), rect);
    // An empty rectangle still gets its border call, but no contents.
    if (!rect.empty())
        paint_contents(instance, paint, object, rect);
}

} // namespace kv
