// The built-ins of the dynamic description area: they write the inputs of a dynamic statement and
// read its current row. The object keeps one array per parameter type; the interpreter sizes them.

#include "objmgr/basic_types.h"
#include "objmgr/objects.h"
#include "rtfunc/builtins/builtin_table.h"
#include "typedefs/system_types.h"

#include <algorithm>

namespace kv {
namespace {

using Area = sys::DynamicDescriptionArea;

// In the order of sys::ParameterType, and so of the typed arrays.
constexpr ObTypeWord parameter_types[] = {type_void, type_int, type_long, type_real, type_double, type_decimal,
    type_string, type_boolean, type_uint, type_ulong, type_date, type_time, type_datetime};

// The element at the position that the first argument gives; null when the array has none there.
const OtValue* element_of(const OtArgList& args, int field)
{
    const auto elements = OB_GET_ARRAY_FIELD(args.context(), args.object(), field);
    const int position = args.int_value(0);
    return position >= 1 && position <= std::ssize(elements) ? &elements[position - 1] : nullptr;
}

OtValue fn_set_dynamic_parm(OtArgList& args)
{
    if (args.is_null(0))
        return OtValue::null(type_int);
    if (!element_of(args, Area::InputInteger) || args.value(1).is_array())
        return success_if(false);

    const auto found = std::ranges::find(parameter_types, args.type(1));
    const auto type = static_cast<std::int16_t>(found == std::end(parameter_types) ? 0 : found - parameter_types);
    const auto store = [&](int field, const OtValue& value) {
        return OT_SET_OBINST_ARRAY_ITEM(args.context(), args.object(), field, args.int_value(0), value);
    };
    store(Area::InputType, OtValue::of_enum(sys::type_of<sys::ParameterType>, type));
    return success_if(type != 0 && store(Area::InputType + type, args.value(1)));
}

int number_field(std::size_t parameter_type)
{
    const ObTypeWord type = parameter_type < std::size(parameter_types) ? parameter_types[parameter_type] : no_type;
    const bool has_own_array = type == type_boolean || ot_numeric_index(type) != not_found;
    return has_own_array ? Area::OutputType + static_cast<int>(parameter_type) : Area::OutputDouble;
}

OtValue fn_get_dynamic_number(OtArgList& args)
{
    const OtValue* type = element_of(args, Area::OutputType);
    const OtValue* number = type ? element_of(args, number_field(type->as_uint())) : nullptr;
    if (!number)
        return OtValue::of_double(builtin_failure);
    return number->is_null() ? OtValue::null(type_double) : OtValue::of_double(OT_GET_DOUBLE_VALUE(*number));
}

OtValue fn_get_dynamic_string(OtArgList& args)
{
    const OtValue* text = element_of(args, Area::OutputString);
    if (text && text->is_null())
        return OtValue::null(type_string);
    return OtValue::of_string(text ? text->text() : "");
}

template <int field, ObTypeWord type>
OtValue fn_get_dynamic_datetime(OtArgList& args)
{
    const OtValue* element = element_of(args, field);
    ShrDateTime moment = element ? element->as_datetime() : ShrDateTime{};
    if (!element || type == type_date)
        moment.hour = ShrDateTime::no_time;
    if (!element || type == type_time)
        moment.year_offset = ShrDateTime::no_date;
    OtValue result;
    result.become(type, moment, element && element->is_null());
    return result;
}

constexpr BuiltinEntry entries[] = {
    {Builtin::GetDynamicDate, fn_get_dynamic_datetime<Area::OutputDate, type_date>},
    {Builtin::GetDynamicDateTime, fn_get_dynamic_datetime<Area::OutputDateTime, type_datetime>},
    {Builtin::GetDynamicNumber, fn_get_dynamic_number},
    {Builtin::GetDynamicString, fn_get_dynamic_string},
    {Builtin::GetDynamicTime, fn_get_dynamic_datetime<Area::OutputTime, type_time>},
    {Builtin::SetDynamicParm, fn_set_dynamic_parm, NullArguments::ReachRoutine},
};

} // namespace

BuiltinFamily dynamic_sql_builtins()
{
    return entries;
}

} // namespace kv
