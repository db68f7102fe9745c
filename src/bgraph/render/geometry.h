// Where categories, values and series lie in the data area. Renderers and axes share these rules, and
// work in "along the categories" and "along the values", so that one routine serves bars and columns.
#pragma once

#include "bgraph/render/picture.h"
#include "bgraph/scene/shapes.h"

namespace kv {

constexpr SIZE bgr_largest(SIZE a, SIZE b)
{
    return {a.cx > b.cx ? a.cx : b.cx, a.cy > b.cy ? a.cy : b.cy};
}

// The bars of one category form a group, with a gap before, between and after the groups.
struct BgrBarGeometry {
    BgrBarGeometry(const BgrGraph& graph, int length);

    int thickness = 0;
    int series_step = 0; // between the bars of a group
    double gap = 0;
    double pitch = 0; // from group to group
};

class BgrPlot {
public:
    BgrPlot(const BgrGraph& graph, const RECT& area);

    int slots() const { return slots_; }
    const BgrBarGeometry& bars() const { return bars_; }
    // Between the points of two categories.
    double category_step() const;

    // Device coordinates along the category axis, which runs rightward or upward.
    int along(double distance) const;
    // Of a point: the middle of the group among bars, otherwise spread from edge to edge.
    int category_position(int position) const;

    // Device coordinates along the value axis.
    int value_position(double value) const;
    int value_start() const { return lies_ ? area_.left : area_.bottom; }
    // Where bars and areas start: the origin, or else the axis' minimum.
    int base_line() const;

    POINT point(int category_at, int value_at) const;
    // None for an item that is not drawn.
    std::optional<POINT> item_point(const BgrSeries& series, int position) const;
    // A bar that starts this far along the category axis.
    RECT bar(double distance, int from_value, int to_value) const;

    // The positions 1..count of a series, in the order in which a 3D view must paint them.
    std::vector<int> far_to_near(int count) const;

private:
    const BgrGraph& graph_;
    RECT area_;
    bool lies_;
    int slots_;
    int length_;
    BgrBarGeometry bars_;
};

// Hands out the slices of a 3D graph's depth from the back to the front, with gaps between them.
class BgrDepthSlices {
public:
    BgrDepthSlices(const BgrGraph& graph, double depth);

    BgrSlice next();
    void skip(int count);

private:
    double z_;
    int depth_;
    int step_;
};

// The depth that the series of a graph with axes share.
double bgr_series_depth(const BgrBuild& build);
// The order in which the legend and the series axis name them.
std::vector<const BgrSeries*> bgr_overlays_first(const BgrGraph& graph);

// The lines from an item's point to the two axes: none to the category axis from the first and the
// last item, and none to the value axis from the first, unless the graph is a scatter graph.
struct BgrDropLines {
    POINT from;
    POINT on_category_axis;
    POINT on_value_axis;
    std::optional<int> z; // in 3D
};
void bgr_add_drop_lines(const BgrBuild& build, const BgrSeries& series, int position, const BgrDropLines& lines);

} // namespace kv
