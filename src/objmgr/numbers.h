// The seven numeric types as C++ types, and the conversions between them.
#pragma once

#include "objmgr/basic_types.h"

namespace kv {

template <typename T>
inline constexpr ObTypeWord ot_type_of = type_void;
template <>
inline constexpr ObTypeWord ot_type_of<std::int16_t> = type_int;
template <>
inline constexpr ObTypeWord ot_type_of<std::uint16_t> = type_uint;
template <>
inline constexpr ObTypeWord ot_type_of<std::int32_t> = type_long;
template <>
inline constexpr ObTypeWord ot_type_of<std::uint32_t> = type_ulong;
template <>
inline constexpr ObTypeWord ot_type_of<Decimal> = type_decimal;
template <>
inline constexpr ObTypeWord ot_type_of<float> = type_real;
template <>
inline constexpr ObTypeWord ot_type_of<double> = type_double;

// Calls `visit` with a zero of the type at that position in numeric_types.
template <typename Visitor>
auto ot_with_numeric_type(int numeric_index, Visitor visit)
{
    switch (numeric_types[static_cast<std::size_t>(numeric_index)]) {
    case type_int:
        return visit(std::int16_t{});
    case type_uint:
        return visit(std::uint16_t{});
    case type_long:
        return visit(std::int32_t{});
    case type_ulong:
        return visit(std::uint32_t{});
    case type_decimal:
        return visit(Decimal{});
    case type_real:
        return visit(float{});
    default:
        return visit(double{});
    }
}

// Defined for every value: integers wrap, and a number too large for a decimal gives zero.
template <typename To, typename From>
To ot_number_cast(const From& number)
{
    if constexpr (std::is_same_v<To, From>)
        return number;
    else if constexpr (std::is_same_v<From, Decimal> && std::is_integral_v<To>)
        return static_cast<To>(DEC_TO_ULONG(number));
    else if constexpr (std::is_same_v<From, Decimal> && std::is_same_v<To, float>)
        return DEC_TO_FLOAT(number);
    else if constexpr (std::is_same_v<From, Decimal>)
        return DEC_TO_DOUBLE(number);
    else if constexpr (std::is_same_v<To, Decimal> && std::is_integral_v<From>)
        return decimal_from_int64(number);
    else if constexpr (std::is_same_v<To, Decimal> && std::is_same_v<From, float>)
        return DEC_FROM_FLOAT(number).value_or(Decimal{});
    else if constexpr (std::is_same_v<To, Decimal>)
        return DEC_FROM_DOUBLE(number).value_or(Decimal{});
    else if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>)
        return static_cast<To>(ot_truncate(number));
    else
        return static_cast<To>(number);
}

inline Decimal ot_round_decimal_to_places(const Decimal& number, int places)
{
    return places == no_decimal_places ? number : DEC_ROUND(number, places).value_or(number);
}

} // namespace kv
