// The codes and records that callers exchange with the business graphics engine.
//
// The numbers of the enumerations are stored in object source and are those of the script's own
// enumerations, so a plain cast converts between the two. The engine takes any value of them.
#pragma once

#include "platform/gdi/font.h"
#include "platform/types.h"

#include <cstdint>
#include <string>

namespace kv {

// Callers hold a pointer to it and nothing more.
struct BgrGraph;

// What the setters answer, where they say nothing else.
inline constexpr int bgr_done = 0;
inline constexpr int bgr_unchanged = 1; // it had that value already
inline constexpr int bgr_clamped = 1;   // the value was brought into range
inline constexpr int bgr_refused = -1;

// RGB in the low 24 bits and flags in the top byte. A flag names a system colour, whose current RGB
// replaces the low bits whenever the colour is read.
using BgrColor = uint32_t;

inline constexpr BgrColor bgr_desktop_color = 0x80000000;
inline constexpr BgrColor bgr_window_text_color = 0x02000000;
inline constexpr BgrColor bgr_workspace_color = 0x10000000;
inline constexpr BgrColor bgr_window_color = 0x40000000;
inline constexpr BgrColor bgr_button_face_color = 0x04000000;
inline constexpr BgrColor bgr_indexed_color = 0x08000000; // the low 16 bits are a GetSysColor index
inline constexpr BgrColor bgr_transparent = 0x20000000;

// A fill is this, or a hatch style plus one.
inline constexpr int bgr_solid_fill = 0;

// "Solid" bars are flat graphs whose bars are drawn as 3D objects.
enum class BgrGraphType : int16_t {
    area,
    bar,
    bar_3d,
    solid_bar,
    stacked_bar,
    stacked_solid_bar,
    column,
    column_3d,
    solid_column,
    stacked_column,
    stacked_solid_column,
    line,
    pie,
    scatter,
    pie_3d,
    area_3d,
    line_3d,
};
inline constexpr int bgr_graph_type_count = 17;

enum class BgrLegendPosition : int16_t { none, left, right, top, bottom };
enum class BgrAxisKind : int16_t { series, category, value };
enum class BgrValueType : int16_t { actual, cumulative, percentage, cumulative_percent };
enum class BgrScaleType : int16_t { linear, log_10, log_e };
enum class BgrTick : int16_t { none, inside, outside, straddle };
enum class BgrAlignment : int16_t { left, center, right };
enum class BgrReset : int16_t { all, series, categories, data };
enum class BgrItemValue : int16_t { x, y, series };

enum class BgrLineStyle : int16_t {
    solid,
    dash,
    dot,
    dash_dot,
    dash_dot_dot,
    none,
    of_series = 88, // an item that has no style of its own
    invalid = 99,
};

enum class BgrSymbol : int16_t {
    none,
    hollow_box,
    cross,
    star,
    hollow_up_triangle,
    hollow_down_triangle,
    hollow_circle,
    hollow_diamond,
    solid_box,
    solid_down_triangle,
    solid_up_triangle,
    solid_diamond,
    solid_circle,
    plus,
    custom = 77,    // reserved; the setters refuse it
    of_series = 88, // an item that has no symbol of its own
    invalid = 99,
};

// What lies under a point. A "label" is an axis' title.
enum class BgrObjectKind : int16_t {
    graph,
    series,
    item,
    category,
    title,
    series_label,
    category_label,
    value_label,
    legend,
    series_axis,
    category_axis,
    value_axis,
    display_definition = 50,
    owner,
    none,
    invalid,
};

// The texts whose look can be set. The first and the last are the same style.
enum class BgrTextCode : int16_t {
    graph,
    title,
    series_label,
    category_label,
    value_label,
    series_axis,
    category_axis,
    value_axis,
    legend,
};

struct BgrDisplayAttributes {
    BgrColor text_color = 0;
    BgrColor background_color = bgr_transparent;
    int fill = bgr_solid_fill;
    bool autosize = true;
    BgrAlignment alignment = BgrAlignment::left;
    LOGFONT font;       // its height is given as 0 while autosize is on
    std::string format; // one that does not compile leaves the style's own

    bool operator==(const BgrDisplayAttributes&) const = default;
};

// The attributes of an axis that are plain values.
struct BgrAxisOptions {
    bool autoscale = true;
    double minval = 0;
    double maxval = 0;
    double roundto = 0;
    int majordivs = 0; // 0 is automatic
    int minordivs = 0;
    BgrValueType valuetype = BgrValueType::actual;
    BgrScaleType scaletype = BgrScaleType::linear;
    BgrLineStyle frame = BgrLineStyle::solid;
    BgrLineStyle primaryline = BgrLineStyle::solid; // none hides the whole axis
    BgrLineStyle secondaryline = BgrLineStyle::none;
    BgrLineStyle majorgridline = BgrLineStyle::none;
    BgrLineStyle minorgridline = BgrLineStyle::none;
    BgrLineStyle droplines = BgrLineStyle::none;
    BgrLineStyle originline = BgrLineStyle::none;
    BgrTick majortic = BgrTick::outside;
    BgrTick minortic = BgrTick::none;
    bool shadebackedge = false;

    bool operator==(const BgrAxisOptions&) const = default;
};

// A whole axis. While autoscale is on, minval and maxval are given as 0 and are not taken.
struct BgrAxisValues : BgrAxisOptions {
    std::string label;
    BgrDisplayAttributes value_attributes;
    BgrDisplayAttributes label_attributes;

    bool operator==(const BgrAxisValues&) const = default;
};

// A whole graph without its data. Nothing in it is checked for range.
struct BgrGraphDefinition {
    bool use_defaults = false; // take only the window, the size, the colour and the background
    HWND window;
    BgrGraphType graph_type = BgrGraphType::column;
    int width = 0;
    int height = 0;
    std::string title;
    BgrColor color = 0x000000;
    BgrColor shade_color = 0x7F7F7F;
    BgrColor background_color = 0xFFFFFF;
    int border = 1;
    int overlap = 0; // percent
    int gap = 100;   // percent
    int elevation = 20;
    int rotation = -20;
    int perspective = 2;
    int depth = 100; // percent
    BgrAxisValues series_axis;
    BgrAxisValues category_axis;
    BgrAxisValues value_axis;
    BgrDisplayAttributes title_attributes;
    BgrLegendPosition legend = BgrLegendPosition::bottom;
    BgrDisplayAttributes legend_attributes; // also the style that new texts start from
};

} // namespace kv
