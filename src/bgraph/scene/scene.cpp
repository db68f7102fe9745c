/*
 * Collects the primitives of a graph, orders them from back to front, paints them and finds the
 * part under a point. 3D shapes are projected through the view as they are added, so the view must
 * be set first. Painting rebuilds a list of pointers to the primitives, deep ones first and flat
 * ones after, and hit testing walks the same list backwards. Nothing may therefore be added
 * between a painting and the hit tests that rely on it.
 */
#include "bgraph/scene/scene.h"

#include "bgraph/scene/painter.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace kv {

namespace {

constexpr int line_tolerance = 2;

using Primitives = std::vector<const BgrPrimitive*>;

// Twice the area; negative when the corners run clockwise on the screen.
int64_t normal_z(std::span<const POINT> corners)
{
    int64_t sum = 0;
    POINT from = corners.back();
    for (const POINT to : corners) {
        // Sums the edges as trapezoids in 64 bits. For a square of side 10 at the origin, listed
        // clockwise from its top left, only the bottom edge counts: (10 + 10) * (0 - 10) = -200.
        sum += int64_t{from.y + to.y} * (to.x - from.x);
        from = to;
    }
    return sum;
}

// The tolerance is measured vertically.
bool bgr_near_segment(POINT point, POINT a, POINT b)
{
    // A rectangle excludes its right and bottom edges, so 1 is added to keep the end points inside
    // and to give a horizontal or vertical line some extent.
    const RECT reach{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    if (!reach.inflated(line_tolerance, line_tolerance).contains(point))
        return false;
    // The box test has already settled a vertical line, and the slope below would divide by zero.
    if (a.x == b.x)
        return true;
    const double slope = static_cast<double>(b.y - a.y) / (b.x - a.x);
    // For a line from 0,0 to 100,50 and the point 40,22, the line's height there is 50 + (40 -
    // 100) * 0.5 = 20, which is 2 away and still a hit.
    return std::abs(b.y + (point.x - b.x) * slope - point.y) <= line_tolerance;
}

// A stroke is hit near the line between its two ends. Fills, markers and texts are hit anywhere
// inside their points.
bool is_hit(const BgrPrimitive& primitive, POINT point)
{
    if (std::holds_alternative<BgrStroke>(primitive.look))
        return bgr_near_segment(point, primitive.points.front(), primitive.points.back());
    return bgr_polygon_contains(primitive.points, point);
}

void draw(const BgrPrimitive& primitive, BgrPainter& painter, BgrTypesetter& typesetter)
{
    const std::vector<POINT>& points = primitive.points;
    if (const auto* fill = std::get_if<BgrFill>(&primitive.look))
        painter.polygon(points, fill->colors, fill->role);
    else if (const auto* stroke = std::get_if<BgrStroke>(&primitive.look))
        painter.polyline(points, stroke->color, stroke->style);
    else if (const auto* marker = std::get_if<BgrMarker>(&primitive.look))
        painter.marker({points[0].x, points[0].y, points[2].x, points[2].y}, marker->symbol, marker->color);
    else
        typesetter.draw(*std::get<std::unique_ptr<BgrText>>(primitive.look));
}

BgrPrimitive text_primitive(const BgrPart& part, BgrText text, std::vector<POINT> area)
{
    // The box has to be read before the text is moved into the primitive below.
    if (area.empty())
        area = bgr_corners(text.box);
    return {part, std::move(area), std::make_unique<BgrText>(std::move(text))};
}

} // namespace

// Clockwise from the top left. Drawing a marker depends on this order.
std::vector<POINT> bgr_corners(const RECT& box)
{
    return {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
}

// Counts the edges that pass the point's height on one side of it, up or down. There must be at
// least one corner.
bool bgr_polygon_contains(std::span<const POINT> corners, POINT point)
{
    int winding = 0;
    POINT from = corners.back();
    for (const POINT to : corners) {
        const int64_t side = int64_t{to.x - from.x} * (point.y - from.y) - int64_t{point.x - from.x} * (to.y - from.y);
        // Each edge includes its upper end and excludes its lower one, so a corner shared by two
        // edges is not counted twice and horizontal edges do not count. For a clockwise square of
        // side 10 at the origin and the point 5,5, the right edge gives 50 and the left edge fails
        // its sign test, so the winding is 1.
        if (from.y <= point.y && point.y < to.y && side > 0)
            ++winding;
        else if (to.y <= point.y && point.y < from.y && side < 0)
            --winding;
        from = to;
    }
    return winding != 0;
}

BgrPart BgrPart::of_series(int series, BgrLayer layer)
{
    return {BgrObjectKind::series, BgrObjectKind::series, series, 0, layer};
}

BgrPart BgrPart::of_item(int series, int item, BgrLayer layer)
{
    return {BgrObjectKind::item, BgrObjectKind::item, series, item, layer};
}

// Higher layers lie further back. A part without a layer keeps that mark, since adding to it would
// turn it into an ordinary layer.
BgrPart BgrPart::behind(int layers) const
{
    BgrPart moved = *this;
    if (layer != bgr_no_layer)
        moved.layer += layers;
    return moved;
}

// The copy is skipped when painting but stays in the order, so it can still be hit.
BgrPart BgrPart::hidden() const
{
    BgrPart target = *this;
    target.invisible = true;
    return target;
}

void BgrScene::set_view(std::unique_ptr<BgrTransform> transform, bool is_pie)
{
    transform_ = std::move(transform);
    is_pie_ = is_pie;
}

void BgrScene::add_polygon(const BgrPart& part, std::vector<POINT> points, const BgrFill& fill)
{
    flat_.push_back({part, std::move(points), fill});
}

void BgrScene::add_line(const BgrPart& part, POINT from, POINT to, BgrStroke stroke)
{
    if (bgr_is_drawn(stroke.style))
        flat_.push_back({part, {from, to}, stroke});
}

void BgrScene::add_marker(const BgrPart& part, POINT centre, int size, BgrMarker marker)
{
    if (bgr_is_drawn(marker.symbol))
        flat_.push_back({part, bgr_corners(RECT::at(centre, {1, 1}).inflated(size / 2, size / 2)), marker});
}

void BgrScene::add_text(const BgrPart& part, BgrText text, std::vector<POINT> area)
{
    flat_.push_back(text_primitive(part, std::move(text), std::move(area)));
}

// Projects the points and records their range of depth, where a greater z is further away.
BgrPrimitive BgrScene::projected(const BgrPart& part, std::span<const BgrPoint3D> points) const
{
    BgrPrimitive primitive{.part = part};
    primitive.points.reserve(points.size());
    for (const BgrPoint3D point : points) {
        const BgrPoint3D seen = transform_->transform(point);
        const bool is_first = primitive.points.empty();
        // The first point sets both limits. Starting from the default 0 would give a wrong range
        // when all depths lie on one side of it.
        primitive.nearest = is_first ? seen.z : std::min(primitive.nearest, seen.z);
        primitive.furthest = is_first ? seen.z : std::max(primitive.furthest, seen.z);
        primitive.points.push_back(seen.flat());
    }
    return primitive;
}

void BgrScene::add_polygon_3d(const BgrPart& part, std::span<const BgrPoint3D> points, const BgrFill& fill)
{
    deep_.emplace_back(projected(part, points)).look = fill;
}

// Which way a face is turned is known only after projection, so it is added first and taken out
// again if its corners now run counterclockwise. A face seen edge-on has area 0 and stays.
void BgrScene::add_face(const BgrPart& part, std::span<const BgrPoint3D> corners, const BgrFill& fill)
{
    add_polygon_3d(part, corners, fill);
    if (normal_z(deep_.back().points) > 0)
        deep_.pop_back();
}

void BgrScene::add_line_3d(const BgrPart& part, BgrPoint3D from, BgrPoint3D to, BgrStroke stroke)
{
    if (bgr_is_drawn(stroke.style))
        deep_.emplace_back(projected(part, std::array{from, to})).look = stroke;
}

void BgrScene::add_text_3d(const BgrPart& part, BgrPoint3D pivot, BgrText text, std::vector<POINT> area)
{
    const BgrPoint3D seen = transform_->transform(pivot);
    // The text was laid out around the unprojected pivot. If that is 100,50 and is seen at 90,56,
    // everything moves by -10,6.
    const POINT shift = seen.flat() - pivot.flat();
    text.anchor = text.anchor + shift;
    text.box = text.box.moved(shift.x, shift.y);
    // The outline and the hit area move along with the text. An empty area stays empty, and the
    // hit area then becomes the box that was moved above.
    for (std::vector<POINT>* points : {&text.outline, &area}) {
        for (POINT& point : *points)
            point = point + shift;
    }
    BgrPrimitive& added = deep_.emplace_back(text_primitive(part, std::move(text), std::move(area)));
    // A text has a single depth, that of its pivot.
    added.nearest = added.furthest = seen.z;
}

// Layers and depth together are no strict order, so the primitives with and without a layer are sorted
// apart and merged: one without goes before the first with a layer that is nearer than itself.
void BgrScene::order_by_depth()
{
    // The other end of the range breaks ties, and after that the stable sorts keep the order of
    // adding.
    const auto depth = [this](const BgrPrimitive* primitive) {
        return is_pie_ ? std::pair(primitive->nearest, primitive->furthest)
                       : std::pair(primitive->furthest, primitive->nearest);
    };
    Primitives layered;
    Primitives loose;
    for (const BgrPrimitive& primitive : deep_)
        (primitive.part.layer == bgr_no_layer ? loose : layered).push_back(&primitive);
    std::ranges::stable_sort(loose, std::greater{}, depth);
    std::ranges::stable_sort(layered, std::greater{},
        [&](const BgrPrimitive* primitive) { return std::pair(primitive->part.layer, depth(primitive)); });

    auto next_loose = loose.begin();
    for (const BgrPrimitive* primitive : layered) {
        // Walls and back lines go before all primitives without a layer, whatever their depth.
        const bool is_backdrop = primitive->part.layer >= bgr_back_layer;
        // With loose depths 80 and 40 and a layered primitive at 60, the order is 80, 60, 40. At
        // equal depth the layered one goes first and so lies behind.
        while (!is_backdrop && next_loose != loose.end() && depth(*next_loose) > depth(primitive))
            order_.push_back(*next_loose++);
        order_.push_back(primitive);
    }
    // What is left goes last and is painted over all the layered ones.
    order_.insert(order_.end(), next_loose, loose.end());
}

void BgrScene::paint(HDC dc, BgrTypesetter& typesetter)
{
    // Starting from an empty list lets the same scene be painted more than once.
    order_.clear();
    order_by_depth();
    for (const BgrPrimitive& primitive : flat_)
        order_.push_back(&primitive);
    // Sorts only the flat primitives just appended, so the depth order before them stays. Those
    // without a layer have the lowest value and end up in front.
    std::stable_sort(order_.end() - std::ssize(flat_), order_.end(),
        [](const BgrPrimitive* a, const BgrPrimitive* b) { return a->part.layer > b->part.layer; });

    BgrPainter painter(dc);
    for (const BgrPrimitive* primitive : order_) {
        if (!primitive->part.invisible)
            draw(*primitive, painter, typesetter);
    }
}

// Finds nothing until the scene has been painted, because painting fills the order. The result
// points into the scene and is valid only as long as its primitives stay where they are.
const BgrPart* BgrScene::part_at(POINT point) const
{
    for (const BgrPrimitive* primitive : order_ | std::views::reverse) {
        if (is_hit(*primitive, point))
            return &primitive->part;
    }
    return nullptr;
}

} // namespace kv
