// What the built-ins of Gridform controls and Gridform child objects share: the window behind the
// object, and columns given by number or by name.
//
// A routine gets no window when the object has none, or one without a definition. The engine's
// functions refuse that as they refuse any bad argument, and so does ask_gridform.
#pragma once

#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "rtfunc/builtins/object_arguments.h"

namespace kv {

HWND fn_gridform_window(RtContext& run, ObInstanceRef object);
// Nothing for no window, and after R0006 for a name that the Gridform does not know.
std::optional<int> fn_gridform_column_arg(HWND window, OtArgList& args, int index);

// The answer to a private message; negative with no window.
std::int32_t ask_gridform(HWND window, GfMessage message, int wParam = 0, LPARAM lParam = 0);

inline OtValue success_unless_negative(std::int32_t answer)
{
    return success_if(answer >= 0);
}

// Any negative answer becomes -1.
inline std::int32_t answer_or_failure(std::int32_t answer)
{
    return answer < 0 ? builtin_failure : answer;
}

template <OtValue (*routine)(HWND window, OtArgList& args)>
OtValue on_gridform(OtArgList& args)
{
    return routine(fn_gridform_window(args.run(), args.object()), args);
}

// For a routine whose argument `index` is a column. Without that column its result is null.
template <OtValue (*routine)(HWND window, int column, OtArgList& args), int index, ObTypeWord result_type = type_int>
OtValue on_column(OtArgList& args)
{
    const HWND window = fn_gridform_window(args.run(), args.object());
    const std::optional<int> column = fn_gridform_column_arg(window, args, index);
    return column ? routine(window, *column, args) : OtValue::null(result_type);
}

// The built-ins that send one message, with their row if they have one, and answer 1 or -1, ...
template <GfMessage message>
OtValue gridform_command(OtArgList& args)
{
    return success_unless_negative(
        ask_gridform(fn_gridform_window(args.run(), args.object()), message, 0, args.long_value(0)));
}

// ... or a row or -1.
template <GfMessage message>
OtValue gridform_row(OtArgList& args)
{
    return long_result(
        answer_or_failure(ask_gridform(fn_gridform_window(args.run(), args.object()), message, 0, args.long_value(0))));
}

// Those that call one function of the engine and answer 1 or -1.
template <int (*function)(HWND)>
OtValue gridform_call(OtArgList& args)
{
    return success_unless_negative(function(fn_gridform_window(args.run(), args.object())));
}

// Those that read a text, which is empty on failure.
template <int (*function)(HWND, std::string&)>
OtValue gridform_text(OtArgList& args)
{
    std::string text;
    function(fn_gridform_window(args.run(), args.object()), text);
    return OtValue::of_string(std::move(text));
}

} // namespace kv
