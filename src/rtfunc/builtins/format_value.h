// A script value as display text. A format that does not compile gives an empty text, and a null
// value gives the format's null section.
#pragma once

#include "objmgr/value.h"

#include <optional>

namespace kv {

inline constexpr std::string_view general_format = "[GENERAL]";

// "[SHORTDATE]", "[TIME]" or both, for a date, a time or a datetime.
std::string_view default_date_time_format(ObTypeWord type);

std::string fn_format_double(std::string_view format, double number, bool is_null = false);
std::string fn_format_decimal(std::string_view format, const Decimal& number, bool is_null = false);
std::string fn_format_string(std::string_view format, std::string_view text, bool is_null = false);
std::string fn_format_datetime(std::string_view format, ShrDateTime moment, bool is_null = false);

// The value as a debugger or a message box shows it; nothing for a type without a text form.
std::optional<std::string> FN_FORMATDATA(const OtValue& value);

} // namespace kv
