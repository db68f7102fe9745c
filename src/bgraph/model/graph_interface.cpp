// The exported attributes of the graph itself.
#include "bgraph/graph.h"
#include "bgraph/model/graph_record.h"

#include <algorithm>

namespace kv {

namespace {

// Marks the graph dirty even when the value is the same as before, and has no way to fail; setters
// that can refuse check first. `field` must belong to `graph`, or the wrong graph is marked.
template <typename T>
int store(BgrGraph* graph, T& field, T value)
{
    graph->dirty = true;
    field = value;
    return bgr_done;
}

// Out-of-range values are stored at the nearest limit rather than refused. `field` is read again
// after the store: with limits of 0 and 100, a request for 150 leaves 100, which differs from 150,
// so the answer is bgr_clamped.
int store_within(BgrGraph* graph, int& field, int value, BgrLimits limits)
{
    store(graph, field, std::clamp(value, limits.least, limits.most));
    return field == value ? bgr_done : bgr_clamped;
}

// Built-in data is made again, as the colours of its series depend on the graph's.
int recolor(BgrGraph* graph, BgrColorRole role, BgrColor color)
{
    // The colour must be in place before the data is made, because new series take their colours
    // with the graph's in view. The data is made again even when the result is bgr_unchanged.
    const int result = graph->colors.assign(role, color);
    bgr_create_built_in_data(*graph, graph->data_mode);
    graph->dirty = true;
    return result;
}

} // namespace

int BGR_SETGRAPHTYPE(BgrGraph* graph, BgrGraphType type)
{
    return bgr_set_graph_type(*graph, type);
}

BgrGraphType BGR_GETGRAPHTYPE(const BgrGraph* graph)
{
    return graph->graph_type;
}

// Only switching 3D on depends on the graph type; switching it off is accepted for any. A refusal
// leaves the flag and the dirty mark as they were.
int BGR_SET3D(BgrGraph* graph, bool is_3d)
{
    if (is_3d && !bgr_is_3d_type(graph->graph_type))
        return bgr_refused;
    return store(graph, graph->is_3d, is_3d);
}

bool BGR_GET3D(const BgrGraph* graph)
{
    return graph->is_3d;
}

int BGR_SET3DOBJECTS(BgrGraph* graph, bool objects_3d)
{
    return store(graph, graph->objects_3d, objects_3d);
}

bool BGR_GET3DOBJECTS(const BgrGraph* graph)
{
    return graph->objects_3d;
}

int BGR_SETSTACKED(BgrGraph* graph, bool stacked)
{
    return store(graph, graph->stacked, stacked);
}

bool BGR_GETSTACKED(const BgrGraph* graph)
{
    return graph->stacked;
}

int BGR_SETXISSTRING(BgrGraph* graph, bool x_is_string)
{
    return store(graph, graph->x_is_string, x_is_string);
}

bool BGR_GETXISSTRING(const BgrGraph* graph)
{
    return graph->x_is_string;
}

int BGR_SETBORDER(BgrGraph* graph, int border)
{
    return store(graph, graph->border, border);
}

int BGR_GETBORDER(const BgrGraph* graph)
{
    return graph->border;
}

int BGR_SETLEGEND(BgrGraph* graph, BgrLegendPosition position)
{
    return store(graph, graph->legend_position, position);
}

BgrLegendPosition BGR_GETLEGEND(const BgrGraph* graph)
{
    return graph->legend_position;
}

std::string BGR_GETTITLE(const BgrGraph* graph)
{
    return graph->title.text;
}

// Angles do not wrap round: one past the limits stops at the limit, and is not reduced by a full
// turn.
int BGR_SETELEVATION(BgrGraph* graph, int degrees)
{
    return store_within(graph, graph->view.elevation, degrees, bgr_angle_limits);
}

int BGR_GETELEVATION(const BgrGraph* graph)
{
    return graph->view.elevation;
}

int BGR_SETROTATION(BgrGraph* graph, int degrees)
{
    return store_within(graph, graph->view.rotation, degrees, bgr_angle_limits);
}

int BGR_GETROTATION(const BgrGraph* graph)
{
    return graph->view.rotation;
}

int BGR_SETPERSPECTIVE(BgrGraph* graph, int perspective)
{
    return store_within(graph, graph->view.perspective, perspective, bgr_perspective_limits);
}

int BGR_GETPERSPECTIVE(const BgrGraph* graph)
{
    return graph->view.perspective;
}

int BGR_SETDEPTH(BgrGraph* graph, int percent)
{
    return store_within(graph, graph->view.depth, percent, bgr_depth_limits);
}

int BGR_GETDEPTH(const BgrGraph* graph)
{
    return graph->view.depth;
}

int BGR_SETGAP(BgrGraph* graph, int percent)
{
    return store_within(graph, graph->gap, percent, bgr_gap_limits);
}

int BGR_GETGAP(const BgrGraph* graph)
{
    return graph->gap;
}

// The type is checked before the value, so a graph that allows no overlap answers bgr_refused even
// for a percentage within the limits, and keeps its stored overlap.
int BGR_SETOVERLAP(BgrGraph* graph, int percent)
{
    if (!graph->allows_overlap())
        return bgr_refused;
    return store_within(graph, graph->overlap, percent, bgr_overlap_limits);
}

// Gives the stored percentage whether or not the current type allows overlap.
int BGR_GETOVERLAP(const BgrGraph* graph)
{
    return graph->overlap;
}

int BGR_SETCOLOR(BgrGraph* graph, BgrColor color)
{
    return recolor(graph, BgrColorRole::main, color);
}

int BGR_SETALLCOLORS(BgrGraph* graph, BgrColor color)
{
    return recolor(graph, BgrColorRole::main, color);
}

int BGR_SETBKCOLOR(BgrGraph* graph, BgrColor color)
{
    return recolor(graph, BgrColorRole::background, color);
}

int BGR_SETALLBKCOLORS(BgrGraph* graph, BgrColor color)
{
    return recolor(graph, BgrColorRole::background, color);
}

// Does not go through recolor. A series gets its shade from its own colour when bgr_create_series
// makes it, not from the graph's shade, so built-in data need not be made again.
int BGR_SETSHADECOLOR(BgrGraph* graph, BgrColor color)
{
    graph->dirty = true;
    return graph->colors.assign(BgrColorRole::shade, color);
}

// Gives the resolved colour, not the stored value. For an indexed colour the index has been
// replaced by RGB bits while the flag remains, so the answer is fit for display but must not be
// passed back to BGR_SETCOLOR.
BgrColor BGR_GETCOLOR(const BgrGraph* graph)
{
    return graph->colors.get(BgrColorRole::main);
}

BgrColor BGR_GETBKCOLOR(const BgrGraph* graph)
{
    return graph->colors.get(BgrColorRole::background);
}

BgrColor BGR_GETSHADECOLOR(const BgrGraph* graph)
{
    return graph->colors.get(BgrColorRole::shade);
}

int BGR_SETFILL(BgrGraph* graph, int fill)
{
    return graph->colors.assign_fill(fill);
}

int BGR_GETFILL(const BgrGraph* graph)
{
    return graph->colors.fill;
}

// The code selects one of the graph's text styles; a code for which style_to_change finds none is
// refused with nothing changed.
int BGR_SETDISPLAYATTRIBUTES(BgrGraph* graph, BgrTextCode code, const BgrDisplayAttributes& attributes)
{
    BgrTextStyle* style = graph->style_to_change(code);
    if (!style)
        return bgr_refused;
    style->set_attributes(attributes);
    return bgr_done;
}

// On refusal `attributes` keeps what the caller had in it.
int BGR_GETDISPLAYATTRIBUTES(const BgrGraph* graph, BgrTextCode code, BgrDisplayAttributes& attributes)
{
    const BgrTextStyle* style = graph->find_style(code);
    if (!style)
        return bgr_refused;
    attributes = style->attributes();
    return bgr_done;
}

int BGR_SETFONTHEIGHT(BgrGraph* graph, BgrTextCode code, int height)
{
    BgrTextStyle* style = graph->style_to_change(code);
    if (!style)
        return bgr_refused;
    // Only the low 16 bits are kept, sign included. The sign matters to GDI, which takes a
    // negative height as that of the characters and a positive one as that of the whole cell.
    style->font.lfHeight = static_cast<int16_t>(height);
    return bgr_done;
}

int BGR_GETFONTHEIGHT(const BgrGraph* graph, BgrTextCode code)
{
    const BgrTextStyle* style = graph->find_style(code);
    return style ? style->font.lfHeight : bgr_refused;
}

} // namespace kv
