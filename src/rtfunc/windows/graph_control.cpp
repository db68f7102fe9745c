// The script's enumerations and the engine's have the same numbers.

#include "rtfunc/windows/graph_control.h"

#include "bgraph/graph_axes.h"
#include "interp/runtime.h"
#include "platform/user/paint.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/owner_draw.h"

#include <algorithm>

namespace kv {
namespace {

// As the Spacing of a new graph, it asks for all of the engine's own settings.
constexpr int default_spacing = -1;

// What each of FnGraphData::sub_objects is to the engine.
constexpr std::variant<BgrTextCode, BgrAxisKind> parts[] = {
    BgrTextCode::title,
    BgrTextCode::legend,
    BgrAxisKind::series,
    BgrTextCode::series_axis,
    BgrTextCode::series_label,
    BgrAxisKind::category,
    BgrTextCode::category_axis,
    BgrTextCode::category_label,
    BgrAxisKind::value,
    BgrTextCode::value_axis,
    BgrTextCode::value_label,
};

// A number outside the engine's range becomes type 0, so -1 and bgr_graph_type_count itself both
// give 0.
BgrGraphType engine_type(sys::grGraphType type)
{
    const int number = static_cast<int>(type);
    return static_cast<BgrGraphType>(number >= 0 && number < bgr_graph_type_count ? number : 0);
}

// Used for titles, legends and axis texts, both when a graph is made and when one of its parts
// changes. Text without a font of its own passes an empty LOGFONT.
BgrDisplayAttributes engine_text(const FnTextAttributes& text)
{
    return {
        .text_color = text.text_color,
        .background_color = text.back_color,
        .fill = static_cast<int>(text.fill_pattern),
        .autosize = text.auto_size,
        .alignment = static_cast<BgrAlignment>(text.alignment),
        .font = text.font.value_or(LOGFONT{}),
        .format = text.format,
    };
}

// Builds the complete settings of an axis. Creation and later changes both use it, so an option
// added here reaches the engine on either way.
BgrAxisValues engine_axis(const FnAxisData& axis)
{
    const BgrAxisOptions options{
        .autoscale = axis.auto_scale,
        .minval = axis.minimum,
        .maxval = axis.maximum,
        .roundto = axis.round_to,
        .majordivs = axis.major_divisions,
        .minordivs = axis.minor_divisions,
        .valuetype = static_cast<BgrValueType>(axis.scale_value),
        .scaletype = static_cast<BgrScaleType>(axis.scale_type),
        .frame = static_cast<BgrLineStyle>(axis.frame),
        .primaryline = static_cast<BgrLineStyle>(axis.primary_line),
        .secondaryline = static_cast<BgrLineStyle>(axis.secondary_line),
        .majorgridline = static_cast<BgrLineStyle>(axis.major_grid),
        .minorgridline = static_cast<BgrLineStyle>(axis.minor_grid),
        .droplines = static_cast<BgrLineStyle>(axis.drop_lines),
        .originline = static_cast<BgrLineStyle>(axis.origin_line),
        .majortic = static_cast<BgrTick>(axis.major_tic),
        .minortic = static_cast<BgrTick>(axis.minor_tic),
        .shadebackedge = axis.shade_back_edge,
    };
    // The label of the axis is followed by two sets of text attributes, and their order matters:
    // both have the same type, so the compiler would not notice an exchange.
    return {options, axis.label, engine_text(axis.text), engine_text(axis.label_text)};
}

// Sends one attribute from the record to the engine, so the record must already hold the new
// value. The result is the engine's own code, or bgr_unchanged for a field that has no setter
// here.
int set_attribute(BgrGraph* graph, const FnControlRecord& record, int field)
{
    using Class = sys::graph;
    const auto& data = record.data<FnGraphData>();
    switch (field) {
    case Class::Border:
        fn_invalidate_border(record);
        return BGR_SETBORDER(graph, data.border);
    case Class::GraphType:
        return BGR_SETGRAPHTYPE(graph, engine_type(data.type));
    case Class::TextColor:
        // Resolved first, because the flags above the RGB bits mean something only to the script's
        // side: 0x40000000 turns into the present window colour.
        return BGR_SETCOLOR(graph, fn_resolve_colour(record.text_color));
    case Class::BackColor:
        return BGR_SETBKCOLOR(graph, fn_resolve_colour(record.back_color));
    case Class::ShadeColor:
        return BGR_SETSHADECOLOR(graph, fn_resolve_colour(data.shade_color));
    case Class::OverLapPercent:
        return BGR_SETOVERLAP(graph, data.overlap_percent);
    case Class::Spacing:
        return BGR_SETGAP(graph, data.spacing);
    case Class::Title:
        return BGR_SETTITLE(graph, record.text);
    case Class::Elevation:
        return BGR_SETELEVATION(graph, data.elevation);
    case Class::Rotation:
        return BGR_SETROTATION(graph, data.rotation);
    case Class::Perspective:
        return BGR_SETPERSPECTIVE(graph, data.perspective);
    case Class::Depth:
        return BGR_SETDEPTH(graph, data.depth);
    case Class::Legend:
        return BGR_SETLEGEND(graph, static_cast<BgrLegendPosition>(data.legend));
    default:
        return bgr_unchanged;
    }
}

} // namespace

// Builds a new graph from the record alone and hands its ownership to the caller. The window
// handle and the size are taken from the record too, so they have to be filled in before this
// call.
BgrGraphPtr fn_create_graph(const FnControlRecord& record)
{
    const auto& data = record.data<FnGraphData>();
    // A Spacing of -1 is a mark and not a width, so the gap is then passed as 0. With a Spacing of
    // 30, use_defaults is false and the gap is 30.
    const bool use_defaults = data.spacing == default_spacing;
    return BgrGraphPtr(BGR_RECREATEGRAPH({
        .use_defaults = use_defaults,
        .window = record.window,
        .graph_type = engine_type(data.type),
        .width = record.width,
        .height = record.height,
        .title = record.text,
        .color = fn_resolve_colour(record.text_color),
        .shade_color = data.shade_color,
        .background_color = fn_resolve_colour(record.back_color),
        .border = data.border,
        .overlap = data.overlap_percent,
        .gap = use_defaults ? 0 : data.spacing,
        .elevation = data.elevation,
        .rotation = data.rotation,
        .perspective = data.perspective,
        .depth = data.depth,
        .series_axis = engine_axis(data.series),
        .category_axis = engine_axis(data.category),
        .value_axis = engine_axis(data.values),
        .title_attributes = engine_text(data.title_text),
        .legend = static_cast<BgrLegendPosition>(data.legend),
        .legend_attributes = engine_text(data.legend_text),
    }));
}

// The graph belongs to the control's owner-draw data and is only lent here. Null means that the
// control has no such data or that no graph has been made in it.
BgrGraph* fn_graph_of(const FnControlRecord& record)
{
    return record.owner_draw ? record.owner_draw->graph.get() : nullptr;
}

void fn_apply_graph_attribute(const FnControlRecord& record, int field)
{
    // Without a graph the value simply waits in the record, where fn_create_graph will read it.
    if (BgrGraph* graph = fn_graph_of(record))
        set_attribute(graph, record, field);
}

// The part is looked for in every graph control of the run, by comparing instances. The search
// goes on after a hit, so each open graph that uses the part is updated.
void fn_update_graph_part(RtContext& run, ObInstanceRef part)
{
    const ObjectFields object(run.ob_context, part);
    for (const FnEntryRef& control : fn_entries_of_class(run, class_graph)) {
        const auto& sub_objects = control->record->data<FnGraphData>().sub_objects;
        const auto found = std::ranges::find(sub_objects, part);
        BgrGraph* graph = fn_graph_of(*control->record);
        // This test must come before the index is taken below, since the end of sub_objects has no
        // counterpart in the parts table.
        if (found == sub_objects.end() || !graph)
            continue;
        // The position in sub_objects is the only link to the engine's part: position 0 is the
        // title, position 2 the series axis. The two lists have to keep the same order.
        const auto& role = parts[found - sub_objects.begin()];
        // Only one of the two kinds can be held, so when it is not an axis the std::get below
        // cannot throw. The values come straight from the script's object, all of them and not
        // just the changed one.
        if (const auto* axis = std::get_if<BgrAxisKind>(&role))
            BGR_SETAXISVALUES(graph, *axis, engine_axis(fn_read_axis(object)));
        else
            BGR_SETDISPLAYATTRIBUTES(graph, std::get<BgrTextCode>(role), engine_text(fn_read_text_attributes(object)));
        // The whole client area is marked without erasing its background, and UpdateWindow then
        // has it painted at once instead of when the message queue runs empty.
        InvalidateRect(control->window(), nullptr, false);
        UpdateWindow(control->window());
    }
}

} // namespace kv
