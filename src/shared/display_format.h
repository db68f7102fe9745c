// Display formats: the three small languages by which numbers, dates and times,
// and strings are shown. docs/reference/formats.md describes them.
//
// A compiled format is immutable and cheap to copy. The international settings
// are applied when a value is formatted, so a compiled format follows a change
// of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct CompiledFormat;
struct Decimal;
struct ShrDateTime;

// `DisplayFormat{}` is [GENERAL] for every kind of value, and so is a format
// that is applied to another kind of value than it was compiled for.
struct DisplayFormat {
    std::shared_ptr<const CompiledFormat> compiled;
};

enum class FormatError : std::uint8_t {
    none = 0,
    too_many_sections = 2,
    invalid_character = 3,
    unknown_keyword = 4,
    too_many_periods = 5,
    unexpected_end = 6,
};

struct FormattedText {
    std::string text;
    std::optional<std::uint32_t> color; // a COLORREF, when the section that was used names one
};

// On an error `format` is left as it was. An empty text is [GENERAL].
FormatError SHR_FMT_COMPILE_NUMBER(DisplayFormat& format, std::string_view text);
FormatError SHR_FMT_COMPILE_DATETIME(DisplayFormat& format, std::string_view text);
FormatError SHR_FMT_COMPILE_STRING(DisplayFormat& format, std::string_view text);
std::string_view SHR_FMT_ERROR_TEXT(FormatError error);

// A null value shows the format's null section, or nothing when it has none.
FormattedText SHR_FMT_NUMBER(const DisplayFormat& format, double value, bool is_null = false);
FormattedText SHR_FMT_DECIMAL(const DisplayFormat& format, const Decimal& value, bool is_null = false);
FormattedText SHR_FMT_DATETIME(const DisplayFormat& format, const ShrDateTime& value, bool is_null = false);
FormattedText SHR_FMT_STRING(const DisplayFormat& format, std::string_view value, bool is_null = false);

} // namespace kv
