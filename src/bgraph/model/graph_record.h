// A graph as the engine holds it.
//
// Series are numbered 1..n in list order. Item n of every series belongs to category n, though a
// series may be shorter or longer than the list of categories. Whatever changes the picture sets
// `dirty`, and only a build into the cached bitmap clears it.
#pragma once

#include "bgraph/model/axis.h"
#include "bgraph/model/categories.h"
#include "bgraph/model/series.h"

#include <array>
#include <memory>

namespace kv {

struct BgrPicture;

// The renderer that draws a type.
enum class BgrFamily { area, bar, column, line, pie, scatter };

enum class BgrBuiltInData { none, test, one_sample, three_samples };

struct BgrLimits {
    int least;
    int most;
};

inline constexpr BgrLimits bgr_angle_limits{-90, 90};
inline constexpr BgrLimits bgr_perspective_limits{1, 100};
inline constexpr BgrLimits bgr_depth_limits{10, 500};
inline constexpr BgrLimits bgr_gap_limits{0, 999};
inline constexpr BgrLimits bgr_overlap_limits{0, 100};

struct BgrView {
    int elevation = 20;
    int rotation = -20;
    int perspective = 2;
    int depth = 100; // percent of the plot's width
};

struct BgrGraph {
    HWND window;
    int width = 0;
    int height = 0;

    BgrGraphType graph_type = BgrGraphType::column;
    BgrFamily family = BgrFamily::column;
    bool is_3d = false;
    bool objects_3d = false;
    bool stacked = false;
    bool x_is_string = false;
    int overlap = 0; // percent of a bar's width
    int gap = 100;   // likewise
    BgrView view;
    bool fixed_point = false;

    BgrColorSet colors;
    int border = 1;
    BgrLabel title;
    BgrLegendPosition legend_position = BgrLegendPosition::bottom;
    BgrTextStyle legend_style;
    std::array<BgrAxis, 3> axes{
        BgrAxis(BgrAxisKind::series), BgrAxis(BgrAxisKind::category), BgrAxis(BgrAxisKind::value)};

    BgrCategoryList categories;
    std::vector<BgrSeries> series;
    BgrBuiltInData data_mode = BgrBuiltInData::none;

    bool dirty = true;
    // What the last build left; null before the first and after a change of size.
    std::shared_ptr<BgrPicture> picture;

    BgrAxis& axis(BgrAxisKind kind) { return axes[static_cast<int>(kind)]; }
    const BgrAxis& axis(BgrAxisKind kind) const { return axes[static_cast<int>(kind)]; }
    // Bars lie, so their categories run upward and their values across.
    const BgrAxis& horizontal_axis() const;
    const BgrAxis& vertical_axis() const;
    // Whether the axis shows numbers rather than names.
    bool is_numeric(const BgrAxis& axis) const;

    // These give null for what does not exist. Those that are "to change" mark the graph dirty.
    const BgrAxis* find_axis(BgrAxisKind kind) const;
    BgrAxis* axis_to_change(BgrAxisKind kind);
    const BgrTextStyle* find_style(BgrTextCode code) const;
    BgrTextStyle* style_to_change(BgrTextCode code);
    const BgrSeries* find_series(int number) const;
    BgrSeries* series_to_change(int number);

    int series_count() const { return static_cast<int>(series.size()); }
    int overlay_count() const;
    // The number of categories, or the length of the longest series if that is more.
    int category_slots() const;
    bool allows_overlays() const;
    bool allows_overlap() const;
};

// Attributes (graph_record.cpp)

bool bgr_is_3d_type(BgrGraphType type);
int bgr_set_graph_type(BgrGraph& graph, BgrGraphType type);
// Gives the axes and the series the looks that go with the graph's type.
void bgr_apply_type_defaults(BgrGraph& graph);
void bgr_series_apply_type_defaults(const BgrGraph& graph, BgrSeries& series);
// False when the graph allows no overlays.
bool bgr_series_set_overlay(const BgrGraph& graph, BgrSeries& series, bool overlay);
// Takes a size; a new one drops the picture.
void bgr_resize_graph(BgrGraph& graph, int width, int height);
// Makes the heights of automatically sized texts follow the graph's.
void bgr_graph_resized(BgrGraph& graph);

// Data (data_changes.cpp). Those that store an item give its position, or bgr_refused.

BgrSeries* bgr_find_series_by_name(BgrGraph& graph, std::string_view name);
// Before the series at that position; 0 appends.
BgrSeries& bgr_create_series(BgrGraph& graph, std::optional<std::string_view> name, int position);
void bgr_destroy_series(BgrGraph& graph, int number);
// Opens that position in every series too. Refuses a label that exists.
int bgr_categories_insert(BgrGraph& graph, std::string_view label, int position);
int bgr_series_set_item(BgrGraph& graph, BgrSeries& series, int position, std::string_view label, double value);
int bgr_series_insert_item(BgrGraph& graph, BgrSeries& series, int position, std::string_view label, double value);
int bgr_series_set_xy_item(BgrSeries& series, int position, double x, double y);
int bgr_series_insert_xy_item(BgrSeries& series, int position, double x, double y);

// Built-in data (sample_data.cpp)

void bgr_create_built_in_data(BgrGraph& graph, BgrBuiltInData which);

// Ranges (ranges.cpp)

// Autoscales each axis over its data.
void bgr_set_axis_ranges(BgrGraph& graph);

} // namespace kv
