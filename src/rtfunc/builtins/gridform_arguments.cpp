/*
 * Finds the window behind the object a script calls, and turns a script's column argument into a
 * column number. The Gridform built-ins pass both on to the engine, which refuses a missing
 * window.
 */
#include "rtfunc/builtins/gridform_arguments.h"

#include "interp/errors.h"
#include "interp/runtime.h"
#include "platform/user/window.h"

namespace kv {

HWND fn_gridform_window(RtContext& run, ObInstanceRef object)
{
    HWND window;
    // An object without an entry may be a child object, whose Handle holds the low word that
    // fn_get_child stored.
    if (const FnEntryRef control = fn_find_entry_by_object(run, object))
        window = control->window();
    else if (const ObjectFields child(run.ob_context, object); child.system_class() == sys::gridformchild::type)
        window = HWND{LOWORD(child.number(sys::gridformchild::Handle))};
    return gf_instance_of(window) ? window : HWND{};
}

std::optional<int> fn_gridform_column_arg(HWND window, OtArgList& args, int index)
{
    if (!window || args.is_null(index))
        return std::nullopt;
    // A number is not checked here: 0 or 99 goes on as given.
    if (!is_text_argument(args, index))
        return args.int_value(index);
    if (const int column = GFGETCOLUMNNUMBER(window, args.text(index)); column > 0)
        return column;
    RT_ERROR(args.run(), RtError::InvalidRowColumn);
    return std::nullopt;
}

std::int32_t ask_gridform(HWND window, GfMessage message, int wParam, LPARAM lParam)
{
    // Only the low 16 bits of wParam are sent, so -1 arrives as 65535.
    return window ? static_cast<std::int32_t>(SendMessage(window, message, LOWORD(wParam), lParam)) : gf_bad_argument;
}

} // namespace kv
