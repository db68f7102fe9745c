// The Gridform built-ins that change what it is and how it looks: its definition, its columns'
// formats, rules and code tables, and its scroll position.

#include "gf/definition/language.h"
#include "gf/window/object_interface.h"
#include "gf/window/ole_object.h"
#include "rtfunc/builtins/gridform_arguments.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/owner_draw.h"

#include <algorithm>

namespace kv {
namespace {

// Counted in bytes, without a terminating zero.
constexpr std::size_t longest_code_table_entry = 255;
// Sent for both x and y when the script names no offset.
constexpr int usual_offset = -1;

// The definition

OtValue fn_create(const FnEntryRef& control, OtArgList& args)
{
    // The error text is optional. GFCOMPILE gets a string to fill only if the script passed a
    // second argument, and that argument is written only on failure.
    const bool wants_error = args.count() > 1;
    std::string error;
    GfHandle definition = GFCOMPILE(args.text(0), wants_error ? &error : nullptr, &args.context());
    // The window is replaced only after the new text has compiled, so a faulty definition leaves
    // the control as it was. The move gives the definition away, and it must not be used
    // afterwards.
    if (definition)
        return success_if(fn_gridform_replace_window(control, std::move(definition)));
    if (wants_error)
        args.assign(1, OtValue::of_string(std::move(error)));
    return success_if(false);
}

template <std::optional<std::string> (*interpret)(HWND, std::string_view)>
OtValue attribute_request(HWND window, OtArgList& args)
{
    // Shared by gfDescribe and gfModify. No window and no answer from `interpret` both come out as
    // an empty text.
    return OtValue::of_string(window ? interpret(window, args.text(0)).value_or("") : "");
}

OtValue fn_get_child(HWND window, OtArgList& args)
{
    // The text passed here lasts at least to the end of this statement, which covers the whole
    // send.
    const std::int32_t child = ask_gridform(window, GFM_GET_CHILD, 0, to_lparam(args.text(0).c_str()));
    // The low word is all that fn_gridform_window reads back from Handle. On failure the child
    // object keeps the handle it had.
    if (child > 0)
        OB_SET_UINT_FIELD(args.context(), args.instance(1), sys::gridformchild::Handle, LOWORD(child));
    return success_if(child > 0);
}

OtValue fn_set_position(HWND window, OtArgList& args)
{
    return success_if(GFPOSITION(window, args.text(0), args.text(1), args.boolean(2)) == gf_ok);
}

// Columns

template <int (*get)(HWND, int, std::string&)>
OtValue get_column_text(HWND window, int column, OtArgList&)
{
    // The getter's answer is not looked at; a failure that fills in nothing shows as an empty
    // text.
    std::string text;
    get(window, column, text);
    return OtValue::of_string(std::move(text));
}

template <int (*set)(HWND, int, std::string_view)>
OtValue set_column_text(HWND window, int column, OtArgList& args)
{
    // Argument 0 is the column, already resolved by on_column, so the text is argument 1.
    return success_unless_negative(set(window, column, args.text(1)));
}

OtValue fn_get_value(HWND window, int column, OtArgList& args)
{
    std::string text;
    GFGETCOLUMNVALUE(window, column, text, args.int_value(1));
    // An entry that is too long is dropped, not cut: 255 bytes come back whole, 256 give an empty
    // text.
    return OtValue::of_string(text.size() > longest_code_table_entry ? "" : text);
}

OtValue fn_set_value(HWND window, int column, OtArgList& args)
{
    return success_unless_negative(GFSETCOLUMNVALUE(window, column, args.text(2), args.int_value(1)));
}

OtValue fn_clear_values(HWND window, int column, OtArgList&)
{
    return success_unless_negative(GFRESETCOLUMNVALUES(window, column));
}

OtValue fn_get_border_style(HWND window, int column, OtArgList&)
{
    const std::int32_t style = ask_gridform(window, GFM_GET_BORDER_STYLE, column);
    // The value is raised to 0 before it becomes an enumerated one, and null is set afterwards
    // from the raw answer. An answer of -1 thus gives a null that still has the ColumnBorder type.
    OtValue result = OtValue::of_enum(sys::type_of<sys::ColumnBorder>, static_cast<std::int16_t>(std::max(style, 0)));
    result.set_null(style < 0);
    return result;
}

OtValue fn_set_border_style(HWND window, int column, OtArgList& args)
{
    return success_unless_negative(ask_gridform(window, GFM_SET_BORDER_STYLE, column, args.int_value(1)));
}

OtValue fn_set_tab_order(HWND window, int column, OtArgList& args)
{
    // The script gets the engine's answer itself, not just 1; only negative answers are folded
    // into -1.
    return int_result(answer_or_failure(ask_gridform(window, GFM_SET_TAB_ORDER, column, args.int_value(1))));
}

OtValue fn_ole_activate(HWND window, int column, OtArgList& args)
{
    // The row comes first in this call, which is why the table gives the column's position as 1.
    return success_unless_negative(GFOLEACTIVATEITEM(window, args.long_value(0), column, args.int_value(2)));
}

// Presentation

// One of the stock indicators, or the bitmap of a picture control.
int indicator_argument(const OtArgList& args)
{
    if (!args.value(0).is_object())
        return args.int_value(0);
    const FnEntryRef picture = argument_entry(args, 0);
    // The bitmap's handle value takes the same place in wParam as a stock indicator's number. An
    // object that is no owner-drawn control gives no indicator, and no error is raised.
    return picture && picture->record->owner_draw ? picture->record->owner_draw->bitmap.get().value : gf_indicator_none;
}

OtValue fn_set_row_focus_indicator(HWND window, OtArgList& args)
{
    // The script's offsets are converted to pixels and packed into one number, x in the low word
    // and y in the high word: 3 and 5 pixels give 0x00050003.
    const LPARAM offset = args.count() > 1 ? MAKELONG(x_to_pixels(args.int_value(1)), y_to_pixels(args.int_value(2)))
                                           : MAKELONG(usual_offset, usual_offset);
    return success_unless_negative(ask_gridform(window, GFM_SET_ROW_FOCUS_INDICATOR, indicator_argument(args), offset));
}

OtValue fn_scroll_to_row(HWND window, OtArgList& args)
{
    ask_gridform(window, GFM_SCROLL_TO_ROW, 0, args.long_value(0));
    // The result tells only that there was a window, not that the row was reached.
    return success_if(static_cast<bool>(window));
}

// The number after an on_column routine is the position of its column argument, and the type after
// that is the type of the null given when there is no column. Both must agree with how the routine
// reads its arguments and what it returns.
constexpr BuiltinEntry entries[] = {
    {Builtin::ClearValues, on_column<fn_clear_values, 0>},
    {Builtin::GetBorderStyle, on_column<fn_get_border_style, 0, sys::type_of<sys::ColumnBorder>>},
    {Builtin::GetFormat, on_column<get_column_text<GFGETCOLUMNFORMAT>, 0, type_string>},
    {Builtin::GetValidate, on_column<get_column_text<GFGETCOLUMNVALIDATION>, 0, type_string>},
    {Builtin::GetValue, on_column<fn_get_value, 0, type_string>},
    {Builtin::ScrollNextPage, gridform_row<GFM_SCROLL_NEXT_PAGE>},
    {Builtin::ScrollNextRow, gridform_row<GFM_SCROLL_NEXT_ROW>},
    {Builtin::ScrollPriorPage, gridform_row<GFM_SCROLL_PRIOR_PAGE>},
    {Builtin::ScrollPriorRow, gridform_row<GFM_SCROLL_PRIOR_ROW>},
    {Builtin::ScrollToRow, on_gridform<fn_scroll_to_row>},
    {Builtin::SetBorderStyle, on_column<fn_set_border_style, 0>},
    {Builtin::SetFormat, on_column<set_column_text<GFSETCOLUMNFORMAT>, 0>},
    {Builtin::SetRowFocusIndicator, on_gridform<fn_set_row_focus_indicator>},
    {Builtin::SetTabOrder, on_column<fn_set_tab_order, 0>},
    {Builtin::SetValidate, on_column<set_column_text<GFSETCOLUMNVALIDATION>, 0>},
    {Builtin::SetValue, on_column<fn_set_value, 0>},
    {Builtin::gfCreate, on_open_object<fn_create>},
    {Builtin::gfDescribe, on_gridform<attribute_request<GFDESCRIBE>>},
    {Builtin::gfGetBandAtPointer, gridform_text<GFGETBANDUNDERMOUSE>},
    {Builtin::gfGetChild, on_gridform<fn_get_child>},
    {Builtin::gfGetObjectAtPointer, gridform_text<GFGETOBJECTUNDERMOUSE>},
    {Builtin::gfModify, on_gridform<attribute_request<GFMODIFY>>},
    {Builtin::gfOleActivate, on_column<fn_ole_activate, 1>},
    {Builtin::gfSetPosition, on_gridform<fn_set_position>},
};

} // namespace

BuiltinFamily gridform_definition_builtins()
{
    return entries;
}

} // namespace kv
