// What building a graph makes, and the steps of a build.
//
// A picture holds numbers and geometry only, so it answers clicks whatever has happened to the data
// since. Every step takes the layout as final, and coordinates are device units from the graph's corner.
#pragma once

#include "bgraph/model/graph_record.h"
#include "bgraph/scene/scene.h"

namespace kv {

// The bands that a graph's rectangle is divided into. A band that is not shown is empty.
struct BgrLayout {
    struct AxisBands {
        RECT label;  // for the axis' title
        RECT values; // for the texts at its ticks
    };

    SIZE margin;
    RECT title;
    RECT legend;
    RECT plot; // all that the title and the legend leave
    AxisBands horizontal;
    AxisBands vertical;
    AxisBands series;
    RECT data;

    POINT centre;
    int pie_size = 0;
    int depth = 0; // of the data in 3D
    int major_tick_length = 0;
    int minor_tick_length = 0;
    // A 3D view from below has the horizontal axis at the top; one from the left has the vertical
    // axis at the right, and the series axis at the left.
    bool axis_at_top = false;
    bool axis_at_right = false;

    // Between an axis and its texts.
    int tick_gap() const { return major_tick_length * 3 / 2; }
    int floor_y() const { return axis_at_top ? data.top : data.bottom; }
    int ceiling_y() const { return axis_at_top ? data.bottom : data.top; }
    int wall_x() const { return axis_at_right ? data.right : data.left; }
    int open_side_x() const { return axis_at_right ? data.left : data.right; }
    // The point whose projection moves the title of this axis in 3D.
    BgrPoint3D label_pivot(const AxisBands& bands) const;
};

struct BgrPicture {
    BgrLayout layout;
    BgrScene scene;
    Owned<HBITMAP> bitmap; // the cache, which a direct show does not make
};

struct BgrBuild {
    const BgrGraph& graph;
    BgrLayout& layout;
    BgrScene& scene;
    BgrTypesetter& typesetter;
};

// layout.cpp

// False when there is no room for the data; the bands found until then stay.
bool bgr_layout_graph(const BgrBuild& build);
void bgr_adjust_layout_3d(const BgrBuild& build);
// The widest and the tallest of the series' labels, and of the categories'.
SIZE bgr_series_label_extent(const BgrBuild& build, const BgrTextStyle& style);
SIZE bgr_category_label_extent(const BgrBuild& build, const BgrTextStyle& style);

// titles.cpp and legend.cpp

void bgr_build_title_part(const BgrBuild& build);
void bgr_build_axis_label_parts(const BgrBuild& build);
bool bgr_shows_legend(const BgrGraph& graph);
SIZE bgr_legend_measure(const BgrBuild& build);
void bgr_legend_build(const BgrBuild& build);

// axis_labels.cpp, axes.cpp and walls.cpp

SIZE bgr_axis_measure_labels(const BgrBuild& build, const BgrAxis& axis);
void bgr_draw_axes(const BgrBuild& build);
void bgr_draw_axis_walls(const BgrBuild& build);

// The renderers. Each draws its family flat or in 3D, as the graph says.

void bgr_render_area(const BgrBuild& build);
void bgr_render_bars(const BgrBuild& build);
// The series of a line graph, or the overlays of another.
void bgr_render_lines(const BgrBuild& build);
void bgr_render_scatter(const BgrBuild& build);
void bgr_render_pie(const BgrBuild& build);

// pointing.cpp. Both read the picture built last.

// What lies at a point where no drawn part does: an axis or the label of an axis, whose bands take
// in the empty room around their texts, or else the graph.
BgrObjectKind bgr_hit_frame(const BgrGraph& graph, POINT point);
// The outline of the title, the legend, an axis' band or its label; empty for any other object.
std::vector<POINT> bgr_band_outline(const BgrGraph& graph, BgrObjectKind kind);

} // namespace kv
