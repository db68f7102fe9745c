// The driver converts each column to the type of the variable that receives it.
#include "interp/sql_rows.h"

#include "dbi/statements.h"
#include "objmgr/objects.h"
#include "typedefs/system_types.h"

#include <algorithm>
#include <cstdint>

namespace kv {
namespace {

using Descriptor = sys::DynamicDescriptionArea;

// A descriptor has one array of inputs and one of outputs for each parameter type, in this order.
constexpr ObBasicType parameter_types[] = {type_int, type_long, type_real, type_double, type_decimal, type_string,
    type_boolean, type_uint, type_ulong, type_date, type_time, type_datetime};
// Also the distance from the array of types to the last typed array, so the table must match the
// order of the descriptor's fields.
constexpr int parameter_type_count = std::size(parameter_types);

// Stored in an indicator variable for a null column; any other value stores 0.
constexpr std::int16_t null_indicator = -1;

// A binary column is read as its bytes into a blob, where asking for text would give them as hexadecimal digits; any
// other column is read as text into a blob, converted as every text is.
DbiType bind_type_of(ObTypeWord type, DbiType described)
{
    switch (type) {
    case type_blob:
        return described == DBI_TYPEBLOB ? DBI_TYPEBLOB : DBI_TYPECHAR;
    case type_int:
    case type_boolean:
        return DBI_TYPESINT;
    case type_uint:
        return DBI_UINT;
    case type_long:
        return DBI_LONG;
    case type_ulong:
        return DBI_ULONG;
    case type_real:
        return DBI_FLOAT4;
    case type_double:
        return DBI_TYPEFLOAT;
    case type_decimal:
        return DBI_TYPEDECIMAL;
    case type_date:
        return DBI_TYPEDATE;
    case type_time:
        return DBI_TYPETIME;
    case type_datetime:
        return DBI_TYPEDATETIME;
    default:
        return DBI_TYPECHAR;
    }
}

// Every type returned here must occur in parameter_types, because parameter_type_of searches for
// it there. A type without a case of its own is treated as a string.
ObBasicType script_type_of(DbiType type)
{
    switch (type) {
    case DBI_TYPESINT:
    case DBI_TINYINT:
        return type_int;
    case DBI_TYPEINT:
    case DBI_TYPETIMESTAMP:
    case DBI_LONG:
        return type_long;
    case DBI_FLOAT4:
        return type_real;
    case DBI_TYPEFLOAT:
    case DBI_TYPEMONEY:
        return type_double;
    case DBI_TYPEDECIMAL:
        return type_decimal;
    case DBI_TYPEBIT:
        return type_boolean;
    case DBI_UINT:
        return type_uint;
    case DBI_ULONG:
        return type_ulong;
    case DBI_TYPEDATE:
        return type_date;
    case DBI_TYPETIME:
        return type_time;
    case DBI_TYPEDATETIME:
        return type_datetime;
    default:
        return type_string;
    }
}

// The value of the ParameterType enumeration, from 1.
std::int16_t parameter_type_of(DbiType type)
{
    // The position in the table plus one: DBI_TYPEDECIMAL maps to type_decimal at index 4, which
    // gives 5. Added to the field number of the array of types, the result is the field of the
    // matching typed array.
    return static_cast<std::int16_t>(std::ranges::find(parameter_types, script_type_of(type)) - parameter_types + 1);
}

// Goes by the type the column holds after binding, not the one it was described with. Small and
// unsigned integers, reals and times come back in the wider forms built here, so the value may
// still differ in type from its target.
OtValue value_of(const DbiSelectColumn& column)
{
    const DbiValue& cell = column.value;
    // A null has to be answered before the switch, and carries the string type whatever the
    // column's type was.
    if (cell.is_null)
        return OtValue::null(type_string);
    switch (column.type) {
    case DBI_TYPECHAR:
        return OtValue::of_string(cell.text);
    case DBI_TYPEBLOB:
        return OtValue::of_blob(cell.text);
    case DBI_FLOAT4:
    case DBI_TYPEFLOAT:
        return OtValue::of_double(cell.number);
    case DBI_TYPEDECIMAL:
        return OtValue::of_decimal(cell.decimal);
    case DBI_TYPEDATE:
    case DBI_TYPETIME:
    case DBI_TYPEDATETIME:
        return OtValue::of_datetime(cell.when);
    case DBI_ULONG:
        // Keeps the low 32 bits, so 4294967295 travels as a long of -1 with the same bit pattern.
        // It has its own case because the range check below would turn it into a decimal.
        return OtValue::of_long(static_cast<std::int32_t>(cell.integer));
    default:
        // An integer of 64 bits, such as all of SQLite's, reads as a decimal where a long cannot hold it.
        if (cell.integer < INT32_MIN || cell.integer > INT32_MAX)
            return OtValue::of_decimal(*DEC_FROM_STRING(std::to_string(cell.integer)));
        return OtValue::of_long(static_cast<std::int32_t>(cell.integer));
    }
}

void fetch_from(DbiSession& session, OtFetchDirection direction)
{
    switch (direction) {
    case OtFetchDirection::First:
        return DBI_FETCHFIRST(session);
    case OtFetchDirection::Prior:
        return DBI_FETCHPREV(session);
    case OtFetchDirection::Last:
        return DBI_FETCHLAST(session);
    default:
        return DBI_RUNTIMEFETCHNEXT(session);
    }
}

// The array of types, and the typed arrays that follow it.
void reset_arrays(ObContext& context, ObInstanceRef descriptor, int types_field, int count)
{
    // The bound is inclusive: the array of types and the twelve arrays after it make thirteen
    // fields, all given the same length. A field without data is passed over.
    for (int field = types_field; field <= types_field + parameter_type_count; ++field) {
        if (OtValue* array = OB_GET_FIELD_DATA(context, descriptor, field))
            OT_RESET_ARRAY(*array, count);
    }
}

// `element` counts from 0 here, whereas OT_SET_OBINST_ARRAY_ITEM is given indexes from 1; callers
// that use both add 1 for the latter.
OtLvalueDesc element_of(ObInstanceRef descriptor, int field, int element)
{
    OtLvalueDesc place = OtLvalueDesc::of_field(descriptor, field);
    place.element = element;
    return place;
}

} // namespace

// Copies the session's outcome into the transaction's status and answers whether it was a success.
// The methods that talk to the driver end here, so scripts find the result in their transaction
// object.
bool OtSqlChannel::report(RtRowCount rows)
{
    return rtdb_status_from_session(context_, binding_.transaction, session_, rows);
}

bool OtSqlChannel::execute(std::string_view text, std::string_view cursor_name)
{
    DBI_RUNTIMEEXECUTE(session_, text, cursor_name);
    // Stored before the outcome is checked, so the transaction's ReturnData is updated after a
    // failed statement too.
    OB_SET_PTR_FIELD(context_, binding_.transaction, sys::transaction::ReturnData, session_.return_data);
    return report(RtRowCount::Ask);
}

// With a binding that executes after describing, this only prepares the text and describe() opens
// the cursor, so describe() has to follow before any fetch. With other bindings the statement has
// already run when this returns.
bool OtSqlChannel::execute_select(std::string_view text, std::string_view cursor_name)
{
    if (!binding_.executes_after_describing)
        return execute(text, cursor_name);
    DBI_PREPARE(session_, text, DbiPrepareMode::Open);
    OB_SET_PTR_FIELD(context_, binding_.transaction, sys::transaction::ReturnData, session_.return_data);
    return report(RtRowCount::Ask);
}

std::optional<std::vector<DbiType>> OtSqlChannel::describe(std::string_view cursor_name)
{
    const int count = DBI_GETSELECTITEMS(session_);
    if (session_.result == DBI_RESULT_OK)
        DBI_GETSELECTINFO(session_, count);
    // The second half of execute_select for such bindings. Each step runs only while the session's
    // result is still OK, so the failure reported below is that of the first step that went wrong.
    if (session_.result == DBI_RESULT_OK && binding_.executes_after_describing) {
        session_.cursor_name = cursor_name;
        dbi_send(session_, DBI_REQ_CURSOR_EXECUTE);
    }
    if (session_.result != DBI_RESULT_OK) {
        report(RtRowCount::Skip);
        return std::nullopt;
    }
    std::vector<DbiType> types;
    for (const DbiSelectColumn& column : session_.select_buffers)
        types.push_back(column.type);
    return types;
}

std::optional<std::vector<OtValue>> OtSqlChannel::fetch(
    std::span<const OtSqlTarget> targets, std::span<const DbiType> described, OtFetchDirection direction)
{
    // A reference, not a copy: the types set in the loop below must reach the session's own
    // buffers, and the fetched cells are read back through it.
    std::vector<DbiSelectColumn>& columns = session_.select_buffers;
    // No result columns counts as no row found, and a count that differs from the targets is an
    // error. Both set the status directly, without a call to the driver, and the equal sizes are
    // what make the shared index below valid.
    if (columns.empty()) {
        rtdb_set_status(context_, binding_.transaction, DBI_SQLCODE_NOT_FOUND);
        return std::nullopt;
    }
    if (columns.size() != targets.size()) {
        rtdb_set_status(context_, binding_.transaction, RtError::ColumnCountMismatch);
        return std::nullopt;
    }

    // Chooses the bind type afresh for each fetch from what the target holds now. A target that
    // does not resolve is read as text, and so is a blob target whose column has no described
    // type.
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const OtValue* variable = ot_resolve_lvalue(context_, targets[index].variable);
        columns[index].type = bind_type_of(
            variable ? variable->type : no_type, index < described.size() ? described[index] : DBI_TYPENONE);
    }
    DBI_BINDSELECTBUFFER(session_);
    // A failed bind skips the fetch but still goes through report(), so its error reaches the
    // transaction.
    if (session_.result == DBI_RESULT_OK)
        fetch_from(session_, direction);
    if (!report(RtRowCount::Ask))
        return std::nullopt;

    std::vector<OtValue> row;
    for (const DbiSelectColumn& column : columns)
        row.push_back(value_of(column));
    return row;
}

// Belongs between fetch() and rtdb_assign_row, as it redirects targets that the assignment then
// uses. For a long column that yields 5000000000, the value arrives as a decimal, the output's
// type changes from 2 to 5, and the target becomes the same element of the decimal array.
void rtdb_widen_outputs(
    ObContext& context, ObInstanceRef descriptor, std::vector<OtSqlTarget>& targets, const std::vector<OtValue>& row)
{
    const auto decimal_type = static_cast<int>(std::ranges::find(parameter_types, type_decimal) - parameter_types + 1);
    for (std::size_t column = 0; column < targets.size() && column < row.size(); ++column) {
        const OtValue* target = ot_resolve_lvalue(context, targets[column].variable);
        // Left alone are values that are not decimals, targets that do not resolve, and targets
        // that are decimal already.
        if (row[column].type != type_decimal || !target || target->type == type_decimal)
            continue;
        const auto element = static_cast<int>(column);
        OT_SET_OBINST_ARRAY_ITEM(
            context, descriptor, Descriptor::OutputType, element + 1, OtValue::of_int(decimal_type));
        targets[column].variable = element_of(descriptor, Descriptor::OutputType + decimal_type, element);
    }
}

void rtdb_assign_row(ObContext& context, std::span<const OtSqlTarget> targets, std::vector<OtValue> row)
{
    // The row needs at least as many values as there are targets, since it is indexed without a
    // check; fetch() ensures this for the targets it was given.
    for (std::size_t index = 0; index < targets.size(); ++index) {
        // Worked out before the value is moved away in the next statement; afterwards row[index]
        // could no longer be asked whether it was null.
        const OtValue indicator = OtValue::of_int(row[index].is_null() ? null_indicator : 0);
        if (!ot_assign_and_notify(context, targets[index].variable, std::move(row[index])))
            return;
        // The indicator follows its variable. The first assignment that fails ends the row, and
        // the targets before it keep their new values.
        if (targets[index].indicator && !ot_assign_and_notify(context, *targets[index].indicator, indicator))
            return;
    }
}

void rtdb_describe_inputs(ObContext& context, ObInstanceRef descriptor, int count)
{
    // The count is stored as well as the array lengths, because rtdb_descriptor_inputs goes by
    // this field and not by the arrays.
    OB_SET_LONG_FIELD(context, descriptor, Descriptor::InputCount, count);
    reset_arrays(context, descriptor, Descriptor::InputType, count);
}

// An input that was never given a type is null.
std::vector<OtValue> rtdb_descriptor_inputs(ObContext& context, ObInstanceRef descriptor)
{
    std::vector<OtValue> values;
    const int count = OB_GET_INT_FIELD(context, descriptor, Descriptor::InputCount);
    for (int input = 0; input < count; ++input) {
        const OtValue* type = ot_resolve_lvalue(context, element_of(descriptor, Descriptor::InputType, input));
        const OtValue* value = nullptr;
        // The range check keeps the sum within the typed arrays: type 6 reads the string array,
        // while 0 or 13 would address a field outside them.
        if (type && type->as_int() >= 1 && type->as_int() <= parameter_type_count)
            value = ot_resolve_lvalue(context, element_of(descriptor, Descriptor::InputType + type->as_int(), input));
        // Adds an entry even where no value was found, so the list always has `count` entries and
        // input n stays at position n.
        values.push_back(value ? *value : OtValue::null(type_string));
    }
    return values;
}

std::vector<OtSqlTarget> rtdb_describe_outputs(
    ObContext& context, ObInstanceRef descriptor, std::span<const DbiType> columns)
{
    const auto count = static_cast<int>(columns.size());
    // Resets only when the number of columns changes, so fetching again with the same shape keeps
    // the arrays. One typed array can stand for all, as reset_arrays sizes them together.
    if (OB_GET_ARRAY_FIELD(context, descriptor, Descriptor::OutputInteger).size() != columns.size())
        reset_arrays(context, descriptor, Descriptor::OutputType, count);
    OB_SET_LONG_FIELD(context, descriptor, Descriptor::OutputCount, count);

    std::vector<OtSqlTarget> targets;
    for (int column = 0; column < count; ++column) {
        const std::int16_t type = parameter_type_of(columns[static_cast<std::size_t>(column)]);
        // Written on every call, reset or not, which also undoes a type that rtdb_widen_outputs
        // changed for the previous row.
        OT_SET_OBINST_ARRAY_ITEM(context, descriptor, Descriptor::OutputType, column + 1, OtValue::of_int(type));
        targets.push_back({element_of(descriptor, Descriptor::OutputType + type, column)});
    }
    return targets;
}

} // namespace kv
