// The value types of Gridform columns. The numbers are stored, and scripts and painters see them.
#pragma once

#include <cstdint>

namespace kv {

enum class GfType : uint8_t {
    None = 0, // a destroyed column
    String = 1,
    Number = 2,
    DateTime = 3,
    Date = 4,
    Time = 5,
    Timestamp = 6, // held as text
    Blob = 7,
    Ole = 8,
    Decimal = 10,
    Placeholder = 13, // column 0
};

constexpr bool gf_is_blob(GfType type)
{
    return type == GfType::Blob || type == GfType::Ole;
}

// GfColumn::length of the types whose items have a fixed size.
constexpr int32_t gf_number_length = 8;
constexpr int32_t gf_datetime_length = 11;
constexpr int32_t gf_decimal_length = 14;

} // namespace kv
