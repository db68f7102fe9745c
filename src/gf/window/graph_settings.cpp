// A definition numbers its choices in its own way; the tables here translate them. An attribute that is not set
// leaves what the engine gives a graph of that type.
#include "gf/window/graph_settings.h"

#include "bgraph/graph.h"
#include "bgraph/graph_axes.h"
#include "gf/expr/evaluate.h"
#include "gf/window/drawing.h"

namespace kv {
namespace {

// The values for the codes from `first` on, and the one for any other code.
template <typename Value>
struct Choices {
    // Subtracted from the code before it indexes the values: a table whose listed codes begin at 2
    // leaves 0 and 1 to `otherwise`.
    int first;
    std::vector<Value> values;
    Value otherwise;

    Value operator()(int32_t code) const
    {
        // With graph_types, code 17 reads index 16 and gives pie_3d, while 0 and 18 fall outside
        // and give bar. The lower bound is tested first, so the index is never negative.
        return code >= first && code - first < std::ssize(values) ? values[code - first] : otherwise;
    }
};

using Type = BgrGraphType;
// The order of this list is the numbering used by definitions, so a new type can only go at the
// end; inserting one would shift the codes after it.
const Choices<Type> graph_types{1,
    {Type::area, Type::bar, Type::bar_3d, Type::solid_bar, Type::stacked_bar, Type::stacked_solid_bar, Type::column,
        Type::column_3d, Type::solid_column, Type::stacked_column, Type::stacked_solid_column, Type::line, Type::pie,
        Type::scatter, Type::area_3d, Type::line_3d, Type::pie_3d},
    Type::bar};

using Line = BgrLineStyle;
const Choices<Line> line_styles{
    0, {Line::none, Line::solid, Line::dash, Line::dot, Line::dash_dot, Line::dash_dot_dot}, Line::solid};

using Legend = BgrLegendPosition;
// Code 4 has no entry of its own: it gets the bottom position as any unlisted code does.
const Choices<Legend> legends{0, {Legend::none, Legend::left, Legend::right, Legend::top}, Legend::bottom};

const Choices<BgrTick> ticks{
    1, {BgrTick::none, BgrTick::inside, BgrTick::outside, BgrTick::straddle}, BgrTick::outside};
// Linear is code 1 in effect, reached through the fallback, so the list starts at 2: 2 gives
// log_10, 3 gives log_e.
const Choices<BgrScaleType> scale_types{2, {BgrScaleType::log_10, BgrScaleType::log_e}, BgrScaleType::linear};
const Choices<BgrValueType> value_types{
    2, {BgrValueType::cumulative, BgrValueType::percentage, BgrValueType::cumulative_percent}, BgrValueType::actual};
const Choices<BgrAlignment> alignments{1, {BgrAlignment::right, BgrAlignment::center}, BgrAlignment::left};

// Each row pairs a member of GfGraph with the engine call that takes its number.
// gf_set_graph_attributes runs through them and skips the unset ones.
constexpr std::pair<GfAttrRef GfGraph::*, int (*)(BgrGraph*, int)> view_settings[] = {
    {&GfGraph::perspective, BGR_SETPERSPECTIVE},
    {&GfGraph::rotation, BGR_SETROTATION},
    {&GfGraph::depth, BGR_SETDEPTH},
    {&GfGraph::elevation, BGR_SETELEVATION},
    {&GfGraph::spacing, BGR_SETGAP},
    {&GfGraph::overlap_percent, BGR_SETOVERLAP},
};

// Kept apart from the other axis settings because all of these go through line_styles.
constexpr std::pair<GfAttrRef GfAxis::*, int (*)(BgrGraph*, BgrAxisKind, Line)> axis_lines[] = {
    {&GfAxis::drop_lines, BGR_SETAXISDROPLINES},
    {&GfAxis::frame, BGR_SETAXISFRAME},
    {&GfAxis::major_grid_line, BGR_SETAXISMAJORGRIDLINE},
    {&GfAxis::minor_grid_line, BGR_SETAXISMINORGRIDLINE},
    {&GfAxis::origin_line, BGR_SETAXISORIGINLINE},
    {&GfAxis::primary_line, BGR_SETAXISPRIMARYLINE},
    {&GfAxis::secondary_line, BGR_SETAXISSECONDARYLINE},
};

// Pairs each text of the graph with the attributes that style it. The pointers lead into
// `settings`, which must outlive the list. Both the full setup and the later font sizing use it,
// so a text added here is covered by both.
std::vector<std::pair<BgrTextCode, const GfDisplayAttr*>> texts_of(const GfGraph& settings)
{
    return {
        {BgrTextCode::title, &settings.title_display},
        {BgrTextCode::category_label, &settings.category_axis.label_display},
        {BgrTextCode::series_label, &settings.series_axis.label_display},
        {BgrTextCode::value_label, &settings.values_axis.label_display},
        {BgrTextCode::category_axis, &settings.category_axis.text_display},
        {BgrTextCode::series_axis, &settings.series_axis.text_display},
        {BgrTextCode::value_axis, &settings.values_axis.text_display},
        {BgrTextCode::legend, &settings.legend_display},
    };
}

// A color that carries a gf_transparent_color bit goes to the engine unchanged; gf_resolve_color
// is only for the rest.
BgrColor background_of(GfInstance& instance, const GfAttrRef& attribute)
{
    const int32_t color = gf_eval_attr_number(instance, attribute);
    return color & gf_transparent_color ? color : gf_resolve_color(color);
}

double real_of(GfInstance& instance, const GfAttrRef& attribute)
{
    // A null result is a special number that would otherwise become an axis limit; 0 takes its
    // place.
    const double value = gf_eval_attr_double(instance, attribute);
    return value == gf_null_number ? 0 : value;
}

void set_axis_scale(GfInstance& instance, const GfAxis& axis, BgrGraph* graph, BgrAxisKind kind)
{
    // The case with both limits has to come first, since either of the others would pass on just
    // one of them. An expression that is set but evaluates to null still counts as set, and its
    // limit is 0.
    if (axis.minimum_value && axis.maximum_value)
        BGR_SETAXISMINMAXVAL(graph, kind, real_of(instance, axis.minimum_value), real_of(instance, axis.maximum_value));
    else if (axis.maximum_value)
        BGR_SETAXISMAXVAL(graph, kind, real_of(instance, axis.maximum_value));
    else if (axis.minimum_value)
        BGR_SETAXISMINVAL(graph, kind, real_of(instance, axis.minimum_value));
    // Independent of the limits, so it applies with both, one or neither.
    if (axis.round_to)
        BGR_SETAXISROUNDTO(graph, kind, real_of(instance, axis.round_to));
}

void gf_set_graph_axis(GfInstance& instance, const GfAxis& axis, BgrGraph* graph, BgrAxisKind kind)
{
    // Hands one attribute to one engine setter, and does nothing when the attribute is unset.
    // `translate` is either a Choices table or the identity, for numbers that the engine takes as
    // they are.
    const auto pass = [&](const GfAttrRef& attribute, auto setter, const auto& translate) {
        if (attribute)
            setter(graph, kind, translate(gf_eval_attr_number(instance, attribute)));
    };
    const std::identity as_it_is;
    pass(axis.autoscale, BGR_SETAXISAUTOSCALE, as_it_is);
    pass(axis.major_divisions, BGR_SETAXISMAJORDIVS, as_it_is);
    pass(axis.minor_divisions, BGR_SETAXISMINORDIVS, as_it_is);
    pass(axis.shade_back_edge, BGR_SETAXISSHADEBACKEDGE, as_it_is);
    pass(axis.major_tic, BGR_SETAXISMAJORTIC, ticks);
    pass(axis.minor_tic, BGR_SETAXISMINORTIC, ticks);
    pass(axis.scale_type, BGR_SETAXISSCALETYPE, scale_types);
    pass(axis.scale_value, BGR_SETAXISVALUETYPE, value_types);
    for (const auto& [member, setter] : axis_lines)
        pass(axis.*member, setter, line_styles);
    // A label that evaluates to null is set as an empty text, unlike an unset one, which leaves
    // the engine's label alone.
    if (axis.label)
        BGR_SETAXISLABEL(graph, kind, gf_eval_attr_string(instance, axis.label).value_or(""));
    set_axis_scale(instance, axis, graph, kind);
}

// Each font attribute that is set replaces its part of the engine's font, so that a text given only an
// escapement turns and one given only a height keeps its face and weight.
LOGFONT font_over(GfInstance& instance, const GfFont& given, LOGFONT font, HDC dc)
{
    // In a LOGFONT the low four bits of lfPitchAndFamily hold the pitch and the high four the
    // family.
    constexpr uint8_t pitch_bits = 0x0f;
    const LOGFONT built = gf_build_logfont(instance, given, dc);
    // What counts is whether the attribute is set, not its value: a weight that evaluates to 0
    // still replaces the engine's.
    const auto take = [](const GfAttrRef& attribute, auto& field, const auto& value) {
        if (attribute)
            field = value;
    };
    take(given.height, font.lfHeight, built.lfHeight);
    take(given.width, font.lfWidth, built.lfWidth);
    take(given.escapement, font.lfEscapement, built.lfEscapement);
    take(given.orientation, font.lfOrientation, built.lfOrientation);
    take(given.weight, font.lfWeight, built.lfWeight);
    take(given.italic, font.lfItalic, built.lfItalic);
    take(given.underline, font.lfUnderline, built.lfUnderline);
    take(given.strikethrough, font.lfStrikeOut, built.lfStrikeOut);
    take(given.charset, font.lfCharSet, built.lfCharSet);
    take(given.face, font.lfFaceName, built.lfFaceName);
    // Pitch and family share a byte but are separate attributes, so each half is chosen by itself.
    // With 0x22 from the engine, 0x11 built and only the family given, the result is 0x02 | 0x10 =
    // 0x12.
    const uint8_t pitch = given.pitch ? built.lfPitchAndFamily & pitch_bits : font.lfPitchAndFamily & pitch_bits;
    const uint8_t family = given.family ? built.lfPitchAndFamily & ~pitch_bits : font.lfPitchAndFamily & ~pitch_bits;
    font.lfPitchAndFamily = pitch | family;
    return font;
}

// Reads the engine's current look for the text, replaces the parts that the definition sets and
// writes the whole back. Starting from an empty look instead would wipe whatever the definition
// leaves unset.
void gf_set_graph_display_attrs(
    GfInstance& instance, const GfDisplayAttr& display, BgrGraph* graph, BgrTextCode code, HDC dc)
{
    BgrDisplayAttributes look;
    BGR_GETDISPLAYATTRIBUTES(graph, code, look);
    // Resolved in every case, without the exception for transparency that background_of makes.
    if (display.text_color)
        look.text_color = gf_resolve_color(gf_eval_attr_number(instance, display.text_color));
    if (display.back_color)
        look.background_color = background_of(instance, display.back_color);
    if (display.autosize)
        look.autosize = gf_eval_attr_number(instance, display.autosize) != 0;
    if (display.alignment)
        look.alignment = alignments(gf_eval_attr_number(instance, display.alignment));
    if (display.format)
        look.format = gf_eval_attr_string(instance, display.format).value_or("");
    look.font = font_over(instance, display.font, look.font, dc);
    BGR_SETDISPLAYATTRIBUTES(graph, code, look);
}

} // namespace

void gf_set_graph_attributes(GfInstance& instance, const GfObject& object, BgrGraph* graph, HDC dc)
{
    const GfGraph& settings = *object.graph;
    // The type goes first, because the looks that are read back and completed further down are
    // those the engine gives a graph of this type.
    BGR_SETGRAPHTYPE(graph, graph_types(gf_eval_attr_number(instance, settings.graph_type)));
    // The border around the object is drawn by the caller of gf_paint_graph, so the engine must
    // not add its own.
    BGR_SETBORDER(graph, 0);
    // Colors for the whole graph are set before the texts, so that a text with a color of its own
    // overrides them at the end of this function.
    BGR_SETALLCOLORS(graph, gf_resolve_color(gf_eval_attr_number(instance, object.color)));
    if (settings.back_color)
        BGR_SETALLBKCOLORS(graph, background_of(instance, settings.back_color));
    if (settings.shade_color)
        BGR_SETSHADECOLOR(graph, background_of(instance, settings.shade_color));
    for (const auto& [member, setter] : view_settings) {
        // The number is cut to its low 16 bits before the setter widens it to int again, so 65535
        // arrives as -1.
        if (settings.*member)
            setter(graph, static_cast<int16_t>(gf_eval_attr_number(instance, settings.*member)));
    }
    if (settings.title)
        BGR_SETTITLE(graph, gf_eval_attr_string(instance, settings.title).value_or(""));
    gf_set_graph_axis(instance, settings.category_axis, graph, BgrAxisKind::category);
    gf_set_graph_axis(instance, settings.series_axis, graph, BgrAxisKind::series);
    gf_set_graph_axis(instance, settings.values_axis, graph, BgrAxisKind::value);
    if (settings.legend)
        BGR_SETLEGEND(graph, legends(gf_eval_attr_number(instance, settings.legend)));
    // Has to stay after the calls that color everything, which would otherwise replace the colors
    // of single texts.
    for (const auto& [code, display] : texts_of(settings))
        gf_set_graph_display_attrs(instance, *display, graph, code, dc);
}

// For a graph that is kept while the scale changes: only the heights are sent again, since the
// engine still holds the other settings and the data.
void gf_set_graph_font_heights(GfInstance& instance, const GfGraph& settings, BgrGraph* graph, HDC dc)
{
    for (const auto& [code, display] : texts_of(settings)) {
        // Texts without a height of their own were never given one, and stay with the engine's.
        if (display->font.height)
            BGR_SETFONTHEIGHT(graph, code, gf_build_logfont(instance, display->font, dc).lfHeight);
    }
}

} // namespace kv
