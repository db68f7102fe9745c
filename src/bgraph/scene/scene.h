// The shapes of a built graph, in the order in which they are painted and, backwards, hit.
//
// A part is something a user can point at, and is made of primitives. 3D primitives are projected as
// they are added and painted first; flat ones lie over them. Within each kind higher layers are
// further back, and ties go by depth and then by age. Ordering n primitives costs O(n log n).
#pragma once

#include "bgraph/model/colors.h"
#include "bgraph/scene/text.h"
#include "bgraph/scene/transform.h"

#include <limits>
#include <span>
#include <variant>
#include <vector>

namespace kv {

using BgrLayer = int64_t;

// So far apart that no count of items carries a renderer's layers from one into the next.
inline constexpr BgrLayer bgr_layer_spacing = BgrLayer{1} << 32;
inline constexpr BgrLayer bgr_wall_layer = 5 * bgr_layer_spacing;
inline constexpr BgrLayer bgr_back_layer = 4 * bgr_layer_spacing;
inline constexpr BgrLayer bgr_data_layer = 3 * bgr_layer_spacing;
inline constexpr BgrLayer bgr_overlay_layer = 2 * bgr_layer_spacing;
inline constexpr BgrLayer bgr_drop_line_layer = bgr_layer_spacing;
inline constexpr BgrLayer bgr_front_layer = 0;
// Flat: in front of everything. 3D: placed by depth alone.
inline constexpr BgrLayer bgr_no_layer = std::numeric_limits<BgrLayer>::min();

struct BgrPart {
    BgrObjectKind clicked = BgrObjectKind::graph;
    BgrObjectKind painted = BgrObjectKind::graph; // what a designer edits there
    int series = 0;
    int item = 0;
    BgrLayer layer = bgr_front_layer;
    bool invisible = false; // it can only be hit

    static BgrPart of(BgrObjectKind kind, BgrLayer layer) { return {kind, kind, 0, 0, layer}; }
    static BgrPart of_series(int series, BgrLayer layer);
    static BgrPart of_item(int series, int item, BgrLayer layer);

    BgrPart behind(int layers) const;
    BgrPart hidden() const;
};

struct BgrFill {
    BgrColorSet colors;
    BgrColorRole role = BgrColorRole::main;
};

struct BgrStroke {
    BgrColor color = 0;
    BgrLineStyle style = BgrLineStyle::solid;
};

struct BgrMarker {
    BgrSymbol symbol;
    BgrColor color;
};

struct BgrPrimitive {
    BgrPart part;
    // What is drawn, and where it can be hit. A marker has its box, a text its box or outline.
    std::vector<POINT> points;
    std::variant<BgrFill, BgrStroke, BgrMarker, std::unique_ptr<BgrText>> look;
    int nearest = 0;
    int furthest = 0;
};

class BgrScene {
public:
    // Needed before anything 3D is added. Pies are ordered by their nearest points, the rest by their furthest.
    void set_view(std::unique_ptr<BgrTransform> transform, bool is_pie);
    const BgrTransform& view() const { return *transform_; }

    // A line style or a symbol that shows nothing adds nothing.
    void add_polygon(const BgrPart& part, std::vector<POINT> points, const BgrFill& fill);
    void add_line(const BgrPart& part, POINT from, POINT to, BgrStroke stroke);
    void add_marker(const BgrPart& part, POINT centre, int size, BgrMarker marker);
    // It is hit in `area`, or without one in its box.
    void add_text(const BgrPart& part, BgrText text, std::vector<POINT> area = {});

    void add_polygon_3d(const BgrPart& part, std::span<const BgrPoint3D> points, const BgrFill& fill);
    // The corners run clockwise as seen from outside. A face that is turned away is left out.
    void add_face(const BgrPart& part, std::span<const BgrPoint3D> corners, const BgrFill& fill);
    void add_line_3d(const BgrPart& part, BgrPoint3D from, BgrPoint3D to, BgrStroke stroke);
    // The text is moved as far as the projection moves the pivot, and is not distorted.
    void add_text_3d(const BgrPart& part, BgrPoint3D pivot, BgrText text, std::vector<POINT> area = {});

    // Orders the primitives, once they are all there, and paints them.
    void paint(HDC dc, BgrTypesetter& typesetter);
    // The topmost part at the point, if any.
    const BgrPart* part_at(POINT point) const;

private:
    BgrPrimitive projected(const BgrPart& part, std::span<const BgrPoint3D> points) const;
    void order_by_depth();

    std::unique_ptr<BgrTransform> transform_;
    bool is_pie_ = false;
    std::vector<BgrPrimitive> deep_;
    std::vector<BgrPrimitive> flat_;
    std::vector<const BgrPrimitive*> order_;
};

std::vector<POINT> bgr_corners(const RECT& box);
// By the winding rule.
bool bgr_polygon_contains(std::span<const POINT> corners, POINT point);

} // namespace kv
