// The built-ins that read and change a graph. On a Gridform control their first argument names one of
// its graph objects, and the rest follow as they do for a graph control.

#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "gf/window/object_interface.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/gridform_arguments.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/graph_control.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int at_end = 0;

// One call. Its arguments are counted from the first after a graph object's name.
struct GraphCall {
    OtArgList& args;
    FnEntryRef control;
    BgrGraph* graph = nullptr;
    int first = 0;

    int count() const { return args.count() - first; }
    int number(int index) const { return args.int_value(first + index); }
    double real(int index) const { return args.double_value(first + index); }
    std::string text(int index) const { return args.text(first + index); }
    ObTypeWord type(int index) const { return args.type(first + index); }
    bool has_number(int index) const { return index < count() && !is_text_argument(args, first + index); }
    int named_series() const { return BGR_GETSERIESBYNAME(graph, text(0)); }

    // Repaints unless the engine's answer is a failure, and gives that answer back.
    int shown(int answer) const
    {
        if (answer >= 0) {
            InvalidateRect(control->window(), nullptr, false);
            UpdateWindow(control->window());
        }
        return answer;
    }
    OtValue changed(int answer) const { return success_unless_negative(shown(answer)); }
};

GraphCall fn_graph_of_control(OtArgList& args)
{
    GraphCall call{args, target_entry(args)};
    if (call.control && call.control->system_class() == class_gridform) {
        const LRESULT graph = SendMessage(call.control->window(), GFM_GET_GRAPH, 0, to_lparam(args.text(0).c_str()));
        call.graph = graph > 0 ? from_lparam<BgrGraph>(graph) : nullptr;
        call.first = 1;
    } else if (call.control) {
        call.graph = fn_graph_of(*call.control->record);
    }
    return call;
}

OtValue failure_of_type(ObTypeWord type)
{
    if (type == type_string)
        return OtValue::of_string("");
    if (type == type_double)
        return OtValue::of_double(builtin_failure);
    return type == type_long ? long_result(builtin_failure) : success_if(false);
}

template <OtValue (*routine)(const GraphCall&), ObTypeWord result_type = type_int>
OtValue on_graph(OtArgList& args)
{
    const GraphCall call = fn_graph_of_control(args);
    return call.graph ? routine(call) : failure_of_type(result_type);
}

// Categories and series. Adding is inserting without a position.

OtValue insert_category(const GraphCall& call)
{
    return int_result(call.shown(BGR_INSERTCATEGORY(call.graph, call.number(1), call.text(0))));
}

OtValue insert_series(const GraphCall& call)
{
    return int_result(call.shown(BGR_CREATESERIES(call.graph, call.text(0), call.number(1))));
}

OtValue delete_category(const GraphCall& call)
{
    return call.changed(BGR_DELETECATEGORY(call.graph, call.text(0)));
}

OtValue delete_series(const GraphCall& call)
{
    const int series = call.named_series();
    return call.changed(series > 0 ? BGR_DESTROYSERIES(call.graph, series) : bgr_refused);
}

template <int (*count)(const BgrGraph*)>
OtValue counted(const GraphCall& call)
{
    return int_result(count(call.graph));
}

template <int (*find)(const BgrGraph*, std::string_view)>
OtValue found(const GraphCall& call)
{
    return int_result(find(call.graph, call.text(0)));
}

template <std::optional<std::string> (*name)(const BgrGraph*, int)>
OtValue named(const GraphCall& call)
{
    return OtValue::of_string(name(call.graph, call.number(0)).value_or(""));
}

OtValue reset(const GraphCall& call)
{
    return call.changed(BGR_RESET(call.graph, static_cast<BgrReset>(call.number(0))));
}

// Data points. A value may be followed by its category's label, or by the y that goes with it as an x.

OtValue add_data(const GraphCall& call)
{
    const int series = call.number(0);
    if (!call.has_number(2))
        return long_result(call.shown(BGR_INSERTITEM(call.graph, series, at_end, call.real(1), call.text(2))));
    const double point[] = {call.real(1), call.real(2)};
    return long_result(call.shown(BGR_INSERTITEMDOUBLE(call.graph, series, at_end, point)));
}

OtValue insert_data(const GraphCall& call)
{
    return long_result(
        call.shown(BGR_INSERTITEM(call.graph, call.number(0), call.number(1), call.real(2), call.text(3))));
}

OtValue modify_data(const GraphCall& call)
{
    if (!call.has_number(3))
        return call.changed(BGR_SETITEM(call.graph, call.number(0), call.number(1), call.real(2), call.text(3)));
    const double point[] = {call.real(2), call.real(3)};
    return call.changed(BGR_SETITEMDOUBLE(call.graph, call.number(0), call.number(1), point));
}

template <int (*change)(BgrGraph*, int, int)>
OtValue change_point(const GraphCall& call)
{
    return call.changed(change(call.graph, call.number(0), call.number(1)));
}

OtValue data_count(const GraphCall& call)
{
    const int series = call.named_series();
    return long_result(series > 0 ? BGR_GETITEMCOUNT(call.graph, series) : builtin_failure);
}

OtValue get_data(const GraphCall& call)
{
    const auto which = call.count() > 2 ? static_cast<BgrItemValue>(call.number(2)) : BgrItemValue::y;
    return OtValue::of_double(BGR_GETITEMNUMBER(call.graph, call.number(0), call.number(1), which));
}

// Styles

// The engine's functions for one style. The place is a series, or a series and a position.
template <typename Value, typename... Place>
struct Style {
    int (*get)(const BgrGraph*, Place..., Value&);
    int (*set)(BgrGraph*, Place..., Value);
};

template <typename... Place>
struct StyleFunctions {
    Style<BgrColor, Place...> colors[4]; // by sys::grColorKind
    Style<int, Place...> fill;
    Style<BgrSymbol, Place...> symbol;
    Style<BgrLineStyle, Place...> line;
};

constexpr StyleFunctions<int> series_styles{
    {{BGR_GETSERIESCOLOR, BGR_SETSERIESCOLOR}, {BGR_GETSERIESBKCOLOR, BGR_SETSERIESBKCOLOR},
        {BGR_GETSERIESSHADECOLOR, BGR_SETSERIESSHADECOLOR}, {BGR_GETSERIESLINECOLOR, BGR_SETSERIESLINECOLOR}},
    {BGR_GETSERIESFILL, BGR_SETSERIESFILL},
    {BGR_GETSERIESBITMAPENUM, BGR_SETSERIESBITMAPENUM},
    {BGR_GETSERIESLINETYPE, BGR_SETSERIESLINETYPE},
};
constexpr Style<bool, int> series_overlay{BGR_GETSERIESOVERLAY, BGR_SETSERIESOVERLAY};

constexpr StyleFunctions<int, int> point_styles{
    {{BGR_GETITEMCOLOR, BGR_SETITEMCOLOR}, {BGR_GETITEMBKCOLOR, BGR_SETITEMBKCOLOR},
        {BGR_GETITEMSHADECOLOR, BGR_SETITEMSHADECOLOR}, {BGR_GETITEMLINECOLOR, BGR_SETITEMLINECOLOR}},
    {BGR_GETITEMFILL, BGR_SETITEMFILL},
    {BGR_GETITEMBITMAPENUM, BGR_SETITEMBITMAPENUM},
    {BGR_GETITEMLINETYPE, BGR_SETITEMLINETYPE},
};

enum class StyleUse : std::uint8_t { Read, Write };

// The style is the call's last argument: a variable to read into, or the value to write.
template <typename Value, typename... Place>
OtValue use_style(const GraphCall& call, StyleUse use, const Style<Value, Place...>& style, Place... place)
{
    const int last = call.args.count() - 1;
    const ObTypeWord type = call.args.type(last);
    if (use == StyleUse::Write) {
        const std::int32_t given = type == type_boolean ? call.args.boolean(last)
            : is_basic_type(type)                       ? call.args.long_value(last)
                                                        : call.args.int_value(last);
        return call.changed(style.set(call.graph, place..., static_cast<Value>(given)));
    }
    Value value{};
    if (style.get(call.graph, place..., value) < 0)
        return success_if(false);
    const auto number = static_cast<std::int32_t>(value);
    call.args.assign(last,
        type == type_boolean      ? OtValue::of_boolean(number != 0)
            : is_basic_type(type) ? long_result(number)
                                  : OtValue::of_enum(type, static_cast<std::int16_t>(number)));
    return success_if(true);
}

// After the place comes a colour kind and a colour, or one value whose type tells which style it is.
template <typename... Place>
OtValue choose_style(const GraphCall& call, StyleUse use, const StyleFunctions<Place...>& styles, Place... place)
{
    constexpr int style = sizeof...(Place);
    if (call.count() > style + 1) {
        const auto kind = std::min<std::size_t>(call.number(style), std::size(styles.colors) - 1);
        return use_style(call, use, styles.colors[kind], place...);
    }
    if (call.type(style) == sys::type_of<sys::FillPattern>)
        return use_style(call, use, styles.fill, place...);
    if (call.type(style) == sys::type_of<sys::grSymbol>)
        return use_style(call, use, styles.symbol, place...);
    return use_style(call, use, styles.line, place...);
}

template <StyleUse use>
OtValue data_style(const GraphCall& call)
{
    return choose_style(call, use, point_styles, call.number(0), call.number(1));
}

template <StyleUse use>
OtValue series_style(const GraphCall& call)
{
    const int series = call.named_series();
    if (series < 1)
        return success_if(false);
    if (call.type(1) == type_boolean)
        return use_style(call, use, series_overlay, series);
    return choose_style(call, use, series_styles, series);
}

// The pointer, files and the clipboard

OtValue object_at_pointer(OtArgList& args)
{
    const GraphCall call = fn_graph_of_control(args);
    const auto result = [](BgrObjectKind kind) {
        return OtValue::of_enum(sys::type_of<sys::grObjectKind>, static_cast<std::int16_t>(kind));
    };
    BgrObjectKind kind{};
    if (!call.graph)
        return result(kind);
    const HWND window = call.control->window();
    POINT point = map_point({}, window, GetCursorPos());
    const bool is_inside = GetClientRect(window).contains(point);
    if (call.first > 0 && GFCLIENTTOOBJECT(window, args.text(0), point, 1) != gf_ok)
        return result(kind);
    int series = 0;
    int item = 0;
    if (is_inside)
        BGR_GETCLICKEDOBJECT(call.graph, point, kind, series, item);
    args.assign(call.first, int_result(series));
    args.assign(call.first + 1, int_result(item));
    return is_inside ? result(kind) : OtValue::null(sys::type_of<sys::grObjectKind>);
}

template <BgrImportSource kind>
OtValue import_data(const GraphCall& call)
{
    const int range = kind == BgrImportSource::clipboard ? 0 : 1;
    const BgrImportRequest request{
        .source = kind == BgrImportSource::clipboard ? "" : call.text(0),
        .kind = kind,
        .first_row = range < call.count() ? call.args.long_value(range) : 1,
        .last_row = call.args.long_value(range + 1),
        .first_column = int_argument_or(call.args, range + 2, 1),
    };
    return long_result(call.shown(BGR_IMPORT(call.graph, request)));
}

OtValue save_as(const GraphCall& call)
{
    const bool asks = call.count() == 0;
    const int format = asks ? fn_text_format_code : fn_save_format_code(call.number(1));
    const bool headings = asks || call.args.boolean(call.first + 2);
    return success_unless_negative(BGR_SAVEAS(call.graph, call.text(0), bgr_save_options(format, headings)));
}

OtValue to_clipboard(const GraphCall& call)
{
    return success_unless_negative(BGR_CLIPBOARD(call.graph));
}

constexpr BuiltinEntry entries[] = {
    {Builtin::grAddCategory, on_graph<insert_category>},
    {Builtin::grAddData, on_graph<add_data, type_long>},
    {Builtin::grAddSeries, on_graph<insert_series>},
    {Builtin::grCategoryCount, on_graph<counted<BGR_GETCATEGORYCOUNT>>},
    {Builtin::grCategoryName, on_graph<named<BGR_GETCATEGORYLABEL>, type_string>},
    {Builtin::grClipboard, on_graph<to_clipboard>},
    {Builtin::grDataCount, on_graph<data_count, type_long>},
    {Builtin::grDataStyle, on_graph<data_style<StyleUse::Read>>},
    {Builtin::grDeleteCategory, on_graph<delete_category>},
    {Builtin::grDeleteData, on_graph<change_point<BGR_DELETEITEM>>},
    {Builtin::grDeleteSeries, on_graph<delete_series>},
    {Builtin::grFindCategory, on_graph<found<BGR_FINDCATEGORY>>},
    {Builtin::grFindSeries, on_graph<found<BGR_GETSERIESBYNAME>>},
    {Builtin::grGetData, on_graph<get_data, type_double>},
    {Builtin::grImportClipboard, on_graph<import_data<BgrImportSource::clipboard>, type_long>},
    {Builtin::grImportFile, on_graph<import_data<BgrImportSource::file>, type_long>},
    {Builtin::grImportString, on_graph<import_data<BgrImportSource::string>, type_long>},
    {Builtin::grInsertCategory, on_graph<insert_category>},
    {Builtin::grInsertData, on_graph<insert_data, type_long>},
    {Builtin::grInsertSeries, on_graph<insert_series>},
    {Builtin::grModifyData, on_graph<modify_data>},
    {Builtin::grObjectAtPointer, object_at_pointer},
    {Builtin::grReset, on_graph<reset>},
    {Builtin::grResetDataColors, on_graph<change_point<BGR_RESETITEMCOLORS>>},
    {Builtin::grSaveAs, on_graph<save_as>},
    {Builtin::grSeriesCount, on_graph<counted<BGR_GETSERIESCOUNT>>},
    {Builtin::grSeriesName, on_graph<named<BGR_GETSERIESNAME>, type_string>},
    {Builtin::grSeriesStyle, on_graph<series_style<StyleUse::Read>>},
    {Builtin::grSetDataStyle, on_graph<data_style<StyleUse::Write>>},
    {Builtin::grSetSeriesStyle, on_graph<series_style<StyleUse::Write>>},
};

} // namespace

BuiltinFamily graph_builtins()
{
    return entries;
}

} // namespace kv
