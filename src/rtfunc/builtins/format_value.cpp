#include "rtfunc/builtins/format_value.h"

#include "objmgr/basic_types.h"
#include "shared/display_format.h"
#include "shared/number_text.h"

namespace kv {
namespace {

template <auto compile, auto apply, typename Value>
std::string formatted(std::string_view format_text, const Value& value, bool is_null)
{
    DisplayFormat format;
    return compile(format, format_text) == FormatError::none ? apply(format, value, is_null).text : "";
}

bool is_time_of_day(const ShrDateTime& moment)
{
    return moment.hour < 24 && moment.minute < 60 && moment.second < 60 && moment.microsecond >= 0
        && moment.microsecond < 1'000'000;
}

} // namespace

std::string_view default_date_time_format(ObTypeWord type)
{
    if (type == type_datetime)
        return "[SHORTDATE] [TIME]";
    return type == type_date ? "[SHORTDATE]" : "[TIME]";
}

std::string fn_format_double(std::string_view format, double number, bool is_null)
{
    return formatted<SHR_FMT_COMPILE_NUMBER, SHR_FMT_NUMBER>(format, number, is_null);
}

std::string fn_format_decimal(std::string_view format, const Decimal& number, bool is_null)
{
    return formatted<SHR_FMT_COMPILE_NUMBER, SHR_FMT_DECIMAL>(format, number, is_null);
}

std::string fn_format_string(std::string_view format, std::string_view text, bool is_null)
{
    return formatted<SHR_FMT_COMPILE_STRING, SHR_FMT_STRING>(format, text, is_null);
}

std::string fn_format_datetime(std::string_view format, ShrDateTime moment, bool is_null)
{
    if (moment.year_offset == 0 && moment.month_index == 0 && moment.day == 0)
        moment.day = 1;
    if (!is_time_of_day(moment))
        moment = SHR_DATETIME_MAKE(moment.year(), moment.month(), moment.day);
    return formatted<SHR_FMT_COMPILE_DATETIME, SHR_FMT_DATETIME>(format, moment, is_null);
}

std::optional<std::string> FN_FORMATDATA(const OtValue& value)
{
    if (value.is_null())
        return "null";
    switch (value.type) {
    case type_int:
    case type_long:
        return std::to_string(OT_GET_LONG_VALUE(value));
    case type_uint:
    case type_ulong:
        return std::to_string(OT_GET_ULONG_VALUE(value));
    case type_real:
        return fn_format_double(general_format, widen_float(value.as_real()));
    case type_double:
        return fn_format_double(general_format, value.as_double());
    case type_decimal:
        return fn_format_decimal(general_format, value.as_decimal());
    case type_string:
    case type_char:
        return ot_text_of(value);
    case type_boolean:
        return value.as_boolean() ? "true" : "false";
    case type_date:
    case type_time:
    case type_datetime:
        return fn_format_datetime(default_date_time_format(value.type), value.as_datetime());
    default:
        return std::nullopt;
    }
}

} // namespace kv
