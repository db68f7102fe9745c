// The presentation objects of a Gridform and the bands that hold them.
//
// One record serves all eleven kinds, so that code which only wants a position or a border need not ask for
// the kind; what a kind does not have stays unset. Any attribute may be unset, even one that source requires.
#pragma once

#include "gf/definition/edit_style.h"

namespace kv {

struct GfBand;
struct GfBandState;   // what a window keeps for a band
struct GfObjectState; // what a window keeps for an object

enum class GfObjectKind : uint16_t {
    Bitmap = 0,
    Column = 1,
    Compute = 2,
    Ellipse = 3,
    Line = 4,
    Rectangle = 5,
    RoundRectangle = 6,
    Text = 7,
    TableBlob = 8,
    Graph = 9,
    Crosstab = 10,
};

constexpr int16_t gf_no_tab_stop = 32766;

struct GfFont {
    GfAttrRef charset, face, family, height, italic, pitch, strikethrough, weight, width, underline, orientation,
        escapement;
};

struct GfBackground {
    GfAttrRef mode, color;
};

struct GfPen {
    GfAttrRef style, width, color;
};

struct GfBrush {
    GfAttrRef hatch, color;
};

// The look of one text of a graph.
struct GfDisplayAttr {
    GfFont font;
    GfAttrRef back_color, text_color, alignment, format, autosize;
};

struct GfAxis {
    GfAttrRef autoscale, drop_lines, frame, label, major_divisions, major_grid_line, major_tic, maximum_value,
        minimum_value, minor_divisions, minor_grid_line, minor_tic, origin_line, primary_line, round_to, scale_type,
        scale_value, secondary_line, shade_back_edge;
    GfDisplayAttr text_display, label_display;
};

struct GfGraph {
    GfAttrRef graph_type, back_color, shade_color, title, legend;
    GfAttrRef perspective, rotation, elevation, depth, spacing, overlap_percent;
    GfAttrRef series, category, values; // lists
    GfDisplayAttr title_display, legend_display;
    GfAxis category_axis, series_axis, values_axis;
    int16_t range = 0; // 0 all rows, negative the page, n the current group of level n
};

// The look of a crosstab column's cells, or of its header.
struct GfCrossCell {
    GfFont font;
    GfBackground background;
    GfAttrRef border, color, cursor;
};

struct GfCrossColumn {
    int32_t width = 0;
    GfCrossCell cell;
    GfAttrRef format;
    GfText summaries;
    GfCrossCell header;
    GfText header1, header2;
};

struct GfCrosstab {
    GfAttrRef columns, rows, values; // lists
    GfAttrRef title;
    std::vector<GfCrossColumn> entries;
    bool crosstab_only = false; // the crosstab style's own: it has no place and no window
    bool ignore_data = false;
    bool ignore_new = false; // static columns
};

struct GfObject {
    GfObjectKind kind = GfObjectKind::Text;
    std::string name; // lower case; empty for none
    GfBand* band = nullptr;
    GfAttrRef visible, tag, pointer;
    bool moveable = false;
    bool resizeable = false;
    bool height_autosize = false;
    bool size_to_display = false; // a graph that covers the window
    bool label_copy = false;      // made by the label layout; not part of the definition

    GfAttrRef x, y, width, height; // all but lines
    GfAttrRef x1, y1, x2, y2;      // lines
    GfAttrRef color, border, alignment;
    GfAttrRef format; // columns and computed fields
    GfFont font;
    GfBackground background;
    GfPen pen;
    GfBrush brush;

    GfAttrRef text;                          // text
    GfAttrRef filename, stretch, invert;     // bitmap
    GfAttrRef ellipse_height, ellipse_width; // round rectangle

    GfAttrRef compute_expr; // computed field
    int16_t object_id = 0;  // above 1000, or 0

    int16_t column_id = 0;  // column and table blob
    int32_t row_offset = 0; // the row within the detail, from 0
    int16_t tab_sequence = 0;
    GfEditStyle edit_style;
    GfText edit_name;
    int16_t edit_limit = 0; // characters; for radio buttons, columns
    char accelerator = 0;
    bool show_as_bitmap = false;
    bool criteria_required = false;
    bool criteria_override_edit = false;

    GfText blob_table, key_clause; // table blob
    GfAttrRef ole_template, ole_class, client_name;

    std::shared_ptr<GfGraph> graph; // set exactly for that kind; label copies share their master's
    std::shared_ptr<GfCrosstab> crosstab;
    int32_t agg_first = 0; // a graph's or crosstab's own part of GfDefinition::object_aggs
    int32_t agg_end = 0;

    std::shared_ptr<GfObjectState> state;

    bool is_crosstab_only() const { return crosstab && crosstab->crosstab_only; }
};

// Hold one across a call that can run a script; the object's `band` is null once it was destroyed.
using GfObjectRef = std::shared_ptr<GfObject>;

struct GfBand {
    GfBand() = default;
    GfBand(const GfBand&) = delete; // its objects point at it
    GfBand& operator=(const GfBand&) = delete;

    int32_t height = 0;
    GfAttrRef color, pointer;
    bool height_autosize = false;     // detail only
    std::vector<GfObjectRef> objects; // in painting order

    std::shared_ptr<GfBandState> state;
};

struct GfGroup {
    int level = 0; // its index in GfDefinition::groups
    GfBand header_band, trailer_band;
    std::vector<GfAttrRef> by_exprs;
    GfAggList aggs;
    bool new_page = false;
    bool reset_page_count = false;
};

} // namespace kv
