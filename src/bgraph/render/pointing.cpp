// What lies at a point of a shown graph. Where no drawn part does, the band around an axis' texts
// counts as that axis.
#include "bgraph/graph.h"
#include "bgraph/render/picture.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"
#include "platform/user/paint.h"

#include <algorithm>

namespace kv {

namespace {

using Outline = std::vector<POINT>;

// Indexed by the enumerator's value, so the names must follow the order of BgrObjectKind from
// graph to value_axis.
constexpr std::string_view object_names[] = {"Graph", "Series", "Item", "Category", "Title", "Series Label",
    "Category Label", "Value Label", "Legend", "Series Axis", "Category Axis", "Value Axis"};
constexpr std::string_view special_names[] = {"Display Definition", "Owner", "None", "Invalid"};

// Compares by address, so the axis must be the graph's own and not a copy. The result refers into
// the picture's layout, which is what lets label_pivot recognise the bands.
const BgrLayout::AxisBands& bands_of(const BgrGraph& graph, const BgrAxis& axis)
{
    const BgrLayout& layout = graph.picture->layout;
    if (axis.kind == BgrAxisKind::series)
        return layout.series;
    return &axis == &graph.horizontal_axis() ? layout.horizontal : layout.vertical;
}

// In 3D the band runs along the projected axis line.
Outline values_outline(const BgrGraph& graph, const BgrAxis& axis)
{
    const BgrLayout& layout = graph.picture->layout;
    const RECT& band = bands_of(graph, axis).values;
    if (!graph.is_3d)
        return bgr_corners(band);
    // Just the axis line is projected. The outward side is added in device units, so the band
    // keeps its thickness in every view, and the corners follow one another around the outline.
    const auto strip = [&](BgrPoint3D from, BgrPoint3D to, POINT outward) {
        const POINT a = graph.picture->scene.view().transform(from).flat();
        const POINT b = graph.picture->scene.view().transform(to).flat();
        return Outline{a, b, b + outward, a + outward};
    };
    const int y = layout.floor_y();
    // The sign turns with the axes, so the strips lead away from the data. A vertical band 30 wide
    // goes 30 to the left of a wall at the left, and 30 to the right of a wall at the right.
    const int rightward = layout.axis_at_right ? -band.width() : band.width();
    if (axis.kind == BgrAxisKind::series)
        return strip({layout.open_side_x(), y, 0}, {layout.open_side_x(), y, layout.depth - 2}, {rightward, 0});
    if (&axis == &graph.horizontal_axis())
        return strip({band.left, y, 0}, {band.right, y, 0}, {0, layout.axis_at_top ? -band.height() : band.height()});
    return strip({layout.wall_x(), band.top, 0}, {layout.wall_x(), band.bottom, 0}, {-rightward, 0});
}

// In 3D only the text's own box counts, where the projection has put it.
Outline label_outline(const BgrGraph& graph, const BgrAxis& axis)
{
    const BgrLayout::AxisBands& bands = bands_of(graph, axis);
    if (!graph.is_3d)
        return bgr_corners(bands.label);
    const ClientDC dc(graph.window);
    const SIZE text = BgrTypesetter(dc).extent(axis.label.formatted().text, axis.label.style);
    // A title longer than its band counts only as far as the band's own width and height.
    const SIZE size{std::min(text.cx, bands.label.width()), std::min(text.cy, bands.label.height())};
    const BgrPoint3D pivot = graph.picture->layout.label_pivot(bands);
    // The title's centre shifts by as much as the projection moves the pivot; the text's box
    // itself is neither turned nor scaled.
    const POINT centre = bands.label.center() + (graph.picture->scene.view().transform(pivot).flat() - pivot.flat());
    return bgr_corners(RECT::at(centre - POINT{size.cx / 2, size.cy / 2}, {size.cx, size.cy + 1}));
}

BgrPart part_at(const BgrGraph& graph, POINT point)
{
    // Without a picture, or outside the graph, the answer is a default part.
    if (!graph.picture || !RECT{0, 0, graph.width, graph.height}.contains(point))
        return {};
    const BgrPart* part = graph.picture->scene.part_at(point);
    // A part that stands for the graph itself counts as a miss, so that an axis band at the same
    // point can still answer.
    if (part && part->clicked != BgrObjectKind::graph)
        return *part;
    return BgrPart::of(bgr_hit_frame(graph, point), bgr_no_layer);
}

} // namespace

// The series axis' bands come last, as they exist only in 3D, and its values before its label.
BgrObjectKind bgr_hit_frame(const BgrGraph& graph, POINT point)
{
    if (graph.family == BgrFamily::pie)
        return BgrObjectKind::graph;
    enum class Band { label, values };
    const BgrAxis& horizontal = graph.horizontal_axis();
    const BgrAxis& vertical = graph.vertical_axis();
    const BgrAxis& series = graph.axis(BgrAxisKind::series);
    // The pairs hold references, which preserves the addresses that bands_of compares. Where bands
    // overlap the first match wins, so the order here decides what a point names.
    const std::pair<const BgrAxis&, Band> bands[] = {{horizontal, Band::label}, {vertical, Band::label},
        {horizontal, Band::values}, {vertical, Band::values}, {series, Band::values}, {series, Band::label}};
    constexpr std::size_t flat_bands = 4;
    // A flat graph stops after the first four entries and never asks for the series axis' bands.
    for (const auto& [axis, band] : std::span(bands).first(graph.is_3d ? std::size(bands) : flat_bands)) {
        const bool is_label = band == Band::label;
        if (bgr_polygon_contains(is_label ? label_outline(graph, axis) : values_outline(graph, axis), point))
            return is_label ? axis.label_object_kind() : axis.object_kind();
    }
    return BgrObjectKind::graph;
}

// Reads the picture without a check, so the caller must make sure that there is one, as
// BGR_INVERTPAINTEROBJECT does.
std::vector<POINT> bgr_band_outline(const BgrGraph& graph, BgrObjectKind kind)
{
    if (kind == BgrObjectKind::title)
        return bgr_corners(graph.picture->layout.title);
    if (kind == BgrObjectKind::legend)
        return bgr_corners(graph.picture->layout.legend);
    for (const BgrAxis& axis : graph.axes) {
        if (kind == axis.label_object_kind())
            return label_outline(graph, axis);
        if (kind == axis.object_kind())
            return values_outline(graph, axis);
    }
    return {};
}

// Returns bgr_done whatever the point hits. A miss shows only in the three results, which are
// written on every call.
int BGR_GETCLICKEDOBJECT(const BgrGraph* graph, POINT point, BgrObjectKind& kind, int& series, int& item)
{
    const BgrPart part = part_at(*graph, point);
    kind = part.clicked;
    series = part.series;
    item = part.item;
    return bgr_done;
}

// Runs the same search as BGR_GETCLICKEDOBJECT but reports the painted kind of the part found,
// which is kept apart from its clicked kind.
int BGR_GETPAINTEROBJECT(const BgrGraph* graph, POINT point, BgrObjectKind& kind)
{
    kind = part_at(*graph, point).painted;
    return bgr_done;
}

int BGR_INVERTPAINTEROBJECT(const BgrGraph* graph, HWND window, int x, int y, BgrObjectKind kind)
{
    Outline outline = graph->picture ? bgr_band_outline(*graph, kind) : Outline();
    const ClientDC dc(window);
    if (outline.empty() || !static_cast<HDC>(dc))
        return bgr_refused;
    // Outlines count from the graph's corner, so x and y must say where that corner lies in the
    // window.
    for (POINT& corner : outline)
        corner = corner + POINT{x, y};
    // Inverting the same region again brings the pixels back, so a second call with the same
    // arguments removes the mark, provided the window and the layout have not changed in between.
    InvertRgn(dc, Owned{CreatePolygonRgn(outline, WINDING)});
    return bgr_done;
}

std::optional<std::string_view> BGR_GETCLICKEDOBJECTTYPENAME(BgrObjectKind kind)
{
    const int code = static_cast<int>(kind);
    // The two ranges have separate tables, and the second counts from display_definition, which
    // thus takes index 0. A kind outside both ranges has no name.
    if (kind >= BgrObjectKind::graph && kind <= BgrObjectKind::value_axis)
        return object_names[code];
    if (kind >= BgrObjectKind::display_definition && kind <= BgrObjectKind::invalid)
        return special_names[code - static_cast<int>(BgrObjectKind::display_definition)];
    return std::nullopt;
}

} // namespace kv
