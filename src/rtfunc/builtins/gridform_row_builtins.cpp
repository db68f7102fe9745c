// The Gridform built-ins for rows, items, the current cell and searches.

#include "gf/window/current_cell.h"
#include "interp/errors.h"
#include "objmgr/basic_types.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/gridform_arguments.h"

#include <algorithm>

namespace kv {
namespace {

// Starting value for GetItemNumber, so a read that fills in nothing gives -1, which differs from a
// stored 0.
constexpr double unread_number = -1;

GfBuffer buffer_argument(const OtArgList& args, int index)
{
    return option_argument<GfBuffer>(args, index);
}

// Lets GetItemNumber and GetItemDecimal each read columns of both numeric types.
bool holds_numbers(GfType type)
{
    return type == GfType::Number || type == GfType::Decimal;
}

template <GfMessage message>
OtValue row_count(HWND window, OtArgList&)
{
    // Negative answers become 0, so a missing window looks like an empty Gridform. GetRow goes
    // through here as well.
    return long_result(std::max(ask_gridform(window, message), 0));
}

// Items

// `value` is what a failure leaves. The arguments are a row, a column, a buffer and a flag.
template <typename Value, typename Reader, typename Maker>
OtValue read_item(HWND window, int column, OtArgList& args, GfType wanted, Value value, Reader read, Maker make)
{
    const auto type = static_cast<GfType>(GFGETCOLUMNTYPE(window, column));
    // Stays gf_ok after a type mismatch, so that the second test below does not raise another
    // error for the same call.
    int answer = gf_ok;
    // The raw number is tested because a negative answer is a failure and not a column type.
    if (GFGETCOLUMNTYPE(window, column) < 0)
        answer = gf_bad_column;
    else if (type == wanted || (holds_numbers(type) && holds_numbers(wanted)))
        answer = read(window, args.long_value(0), column, value, buffer_argument(args, 2), args.boolean(3));
    else
        RT_ERROR(args.run(), RtError::ColumnTypeMismatch);
    // A null item was read successfully and is no error. A bad column and a failed read both end
    // here.
    if (answer != gf_ok && answer != gf_null_value)
        RT_ERROR(args.run(), RtError::InvalidRowColumn);
    // The value is made first and marked null afterwards, so a null result still carries the type
    // the script expects.
    OtValue result = make(std::move(value));
    result.set_null(answer == gf_null_value);
    return result;
}

template <GfType type, OtValue (*make)(const ShrDateTime&)>
OtValue fn_gridform_item_datetime(HWND window, int column, OtArgList& args)
{
    // Moments have no exchange like that between the numeric types: GetItemDate accepts a Date
    // column but not a DateTime one. One reader serves all three built-ins, and `make` picks the
    // type of the result.
    return read_item(window, column, args, type, ShrDateTime{}, GFGETITEMDATETIME, make);
}

OtValue fn_get_item_number(HWND window, int column, OtArgList& args)
{
    return read_item(window, column, args, GfType::Number, unread_number, GFGETITEMDOUBLE, OtValue::of_double);
}

OtValue fn_get_item_decimal(HWND window, int column, OtArgList& args)
{
    return read_item(window, column, args, GfType::Decimal, Decimal{}, GFGETITEMDECIMAL, OtValue::of_decimal);
}

OtValue fn_get_item_string(HWND window, int column, OtArgList& args)
{
    return read_item(window, column, args, GfType::String, std::string{}, GFGETITEMSTRING, OtValue::of_string);
}

// The column's type picks the setter, and the value must belong to the same family. An integer may
// go into a Decimal column, but a number for a String column is refused with gf_bad_type and not
// converted.
int write_item(HWND window, std::int32_t row, int column, const OtValue& value)
{
    // Wraps a value for the setters, with an empty optional for null. The contents are worked out
    // before the null test, so the conversion functions below also run on null values.
    const auto unless_null = [&]<typename Value>(Value contents) {
        return value.is_null() ? std::nullopt : std::optional<Value>(contents);
    };
    const bool is_text = value.type == type_string || value.type == type_char;
    const bool is_number = OT_TYPE_ATTR(value.type) == OtTypeClass::Numeric;
    const bool is_moment = value.type == type_date || value.type == type_time || value.type == type_datetime;
    switch (static_cast<GfType>(GFGETCOLUMNTYPE(window, column))) {
    case GfType::String:
        // The view refers to a text that lasts at least until the setter returns, since both are
        // part of one statement.
        return is_text ? GFSETITEMSTRING(window, row, column, unless_null(std::string_view(ot_text_of(value))))
                       : gf_bad_type;
    case GfType::Number:
        return is_number ? GFSETITEMDOUBLE(window, row, column, unless_null(OT_GET_DOUBLE_VALUE(value))) : gf_bad_type;
    case GfType::Decimal:
        return is_number ? GFSETITEMDECIMAL(window, row, column, unless_null(OT_GET_DEC_VALUE(value))) : gf_bad_type;
    case GfType::DateTime:
    case GfType::Date:
    case GfType::Time:
        // Dates, times and datetimes are not told apart by this test, so a date value for a Time
        // column is passed on to the engine.
        return is_moment ? GFSETITEMDATETIME(window, row, column, unless_null(value.as_datetime())) : gf_bad_type;
    default:
        return gf_bad_type;
    }
}

OtValue fn_set_item(HWND window, int column, OtArgList& args)
{
    // Nulls are let in because a null value is something to store. A null row still makes the
    // result null here, and a null column has already done so in on_column.
    if (args.is_null(0))
        return OtValue::null(type_int);
    const OtValue& value = args.value(2);
    // The array test comes first because write_item looks only at the value's type and would not
    // notice an array.
    return success_if(!value.is_array() && write_item(window, args.long_value(0), column, value) >= 0);
}

OtValue fn_get_item_status(HWND window, int column, OtArgList& args)
{
    const int status = GFGETITEMSTATUS(window, args.long_value(0), column, buffer_argument(args, 2));
    // Same pattern as for GetBorderStyle: a negative status becomes a null that keeps its
    // enumerated type.
    OtValue result = OtValue::of_enum(sys::type_of<sys::gfItemStatus>, static_cast<std::int16_t>(std::max(status, 0)));
    result.set_null(status < 0);
    return result;
}

OtValue fn_set_item_status(HWND window, int column, OtArgList& args)
{
    return success_unless_negative(
        GFSETITEMSTATUS(window, args.long_value(0), column, buffer_argument(args, 2), args.int_value(3)));
}

OtValue fn_get_next_modified(HWND window, OtArgList& args)
{
    // The engine's row is passed through, and every negative code becomes -1.
    return long_result(answer_or_failure(GFGETNEXTMODIFIEDROW(window, args.long_value(0), buffer_argument(args, 1))));
}

// The current cell and the selection

OtValue fn_get_column(HWND window, OtArgList&)
{
    // Unlike GetClickedColumn, which reports failure as -1, this gives 0 for a failure or a
    // missing window.
    return int_result(std::max(ask_gridform(window, GFM_GET_COLUMN), 0));
}

OtValue fn_get_column_name(HWND window, OtArgList&)
{
    // With wParam true the answer is the address of the name instead of a number. ask_gridform
    // would cut it to 32 bits, which can lose part of an address, so the message is sent directly.
    const LRESULT name = SendMessage(window, GFM_GET_COLUMN, true);
    return OtValue::of_string(name > 0 ? from_lparam<const char>(name) : "");
}

OtValue fn_get_clicked_column(HWND window, OtArgList&)
{
    return int_result(answer_or_failure(ask_gridform(window, GFM_GET_CLICKED_COLUMN)));
}

OtValue fn_set_column(HWND window, int column, OtArgList&)
{
    // The engine sets row and column in one call, so the current row is fetched and handed back
    // unchanged.
    return success_unless_negative(GFSETCURRENTROWCOL(window, ask_gridform(window, GFM_GET_ROW), column));
}

OtValue fn_set_row(HWND window, OtArgList& args)
{
    // The counterpart of fn_set_column: the row is new and the current column is kept.
    return success_unless_negative(
        GFSETCURRENTROWCOL(window, args.long_value(0), ask_gridform(window, GFM_GET_COLUMN)));
}

OtValue fn_set_text(HWND window, OtArgList& args)
{
    return success_unless_negative(GFSETCURRENTTEXT(window, args.text(0)));
}

OtValue fn_is_selected(HWND window, OtArgList& args)
{
    // Only a positive answer counts as selected, so a refused row or a missing window gives false,
    // not an error.
    return OtValue::of_boolean(ask_gridform(window, GFM_IS_SELECTED, 0, args.long_value(0)) > 0);
}

OtValue fn_select_row(HWND window, OtArgList& args)
{
    // The flag goes into wParam and the row into lParam. An answer of 0 is a success here.
    const bool done = ask_gridform(window, GFM_SELECT_ROW, args.boolean(1), args.long_value(0)) >= 0;
    return long_result(done ? builtin_success : builtin_failure);
}

// Searches

OtValue fn_find(HWND window, OtArgList& args)
{
    // The window is tested here because GFFIND's answer goes back as it is: its negative codes
    // stay distinct for the script, and a missing window gives -1.
    return long_result(window ? GFFIND(window, args.text(0), args.long_value(1), args.long_value(2)) : builtin_failure);
}

OtValue fn_find_group_change(HWND window, OtArgList& args)
{
    return long_result(answer_or_failure(GFFINDGROUPCHANGE(window, args.long_value(0), args.int_value(1))));
}

OtValue fn_find_required(HWND window, OtArgList& args)
{
    // Row and column go both ways: the engine gets the script's values and replaces them with the
    // place it found.
    std::int32_t row = args.long_value(1);
    int column = args.int_value(2);
    std::string name;
    // On any answer but gf_ok the script's variables are left untouched, so a failed search does
    // not lose the position it was given.
    if (GFFINDREQUIRED(window, buffer_argument(args, 0), row, column, name, args.boolean(4)) != gf_ok)
        return success_if(false);
    args.assign(1, long_result(row));
    args.assign(2, int_result(column));
    args.assign(3, OtValue::of_string(std::move(name)));
    return success_if(true);
}

// Item routines take the row first and the column at position 1, while SetColumn has its column at
// 0. SetItem alone is entered with ReachRoutine, without which a null could not be handed to
// write_item.
constexpr BuiltinEntry entries[] = {
    {Builtin::AcceptText, gridform_command<GFM_ACCEPT_TEXT>},
    {Builtin::DeletedCount, on_gridform<row_count<GFM_DELETED_COUNT>>},
    {Builtin::DeleteRow, gridform_command<GFM_DELETE_ROW>},
    {Builtin::FilteredCount, on_gridform<row_count<GFM_FILTERED_COUNT>>},
    {Builtin::GetClickedColumn, on_gridform<fn_get_clicked_column>},
    {Builtin::GetClickedRow, gridform_row<GFM_GET_CLICKED_ROW>},
    {Builtin::GetColumn, on_gridform<fn_get_column>},
    {Builtin::GetColumnName, on_gridform<fn_get_column_name>},
    {Builtin::GetItemDate, on_column<fn_gridform_item_datetime<GfType::Date, OtValue::of_date>, 1, type_date>},
    {Builtin::GetItemDateTime,
        on_column<fn_gridform_item_datetime<GfType::DateTime, OtValue::of_datetime>, 1, type_datetime>},
    {Builtin::GetItemDecimal, on_column<fn_get_item_decimal, 1, type_decimal>},
    {Builtin::GetItemNumber, on_column<fn_get_item_number, 1, type_double>},
    {Builtin::GetItemString, on_column<fn_get_item_string, 1, type_string>},
    {Builtin::GetItemTime, on_column<fn_gridform_item_datetime<GfType::Time, OtValue::of_time>, 1, type_time>},
    {Builtin::GetRow, on_gridform<row_count<GFM_GET_ROW>>},
    {Builtin::GetSelectedRow, gridform_row<GFM_GET_SELECTED_ROW>},
    {Builtin::GetText, gridform_text<GFGETCURRENTTEXT>},
    {Builtin::InsertRow, gridform_row<GFM_INSERT_ROW>},
    {Builtin::IsSelected, on_gridform<fn_is_selected>},
    {Builtin::ModifiedCount, on_gridform<row_count<GFM_MODIFIED_COUNT>>},
    {Builtin::RowCount, on_gridform<row_count<GFM_ROW_COUNT>>},
    {Builtin::SelectRow, on_gridform<fn_select_row>},
    {Builtin::SetColumn, on_column<fn_set_column, 0>},
    {Builtin::SetItem, on_column<fn_set_item, 1>, NullArguments::ReachRoutine},
    {Builtin::SetRow, on_gridform<fn_set_row>},
    {Builtin::SetText, on_gridform<fn_set_text>},
    {Builtin::gfFind, on_gridform<fn_find>},
    {Builtin::gfFindGroupChange, on_gridform<fn_find_group_change>},
    {Builtin::gfFindRequired, on_gridform<fn_find_required>},
    {Builtin::gfGetItemStatus, on_column<fn_get_item_status, 1, sys::type_of<sys::gfItemStatus>>},
    {Builtin::gfGetNextModified, on_gridform<fn_get_next_modified>},
    {Builtin::gfGroupCalc, gridform_call<GFGROUPCALC>},
    {Builtin::gfSetItemStatus, on_column<fn_set_item_status, 1>},
};

} // namespace

BuiltinFamily gridform_row_builtins()
{
    return entries;
}

} // namespace kv
