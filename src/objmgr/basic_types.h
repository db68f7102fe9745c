// The basic types: their names and classes, which types fit which, and conversions between them.
#pragma once

#include "objmgr/value.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kv {

struct ObContext;
struct ObGroup;

enum class OtTypeClass : std::uint8_t {
    None, // void, vartype, basictype: known only at run time
    Numeric,
    Object, // also boolean, blob, cursor, dbproc and enumerations
    Text,   // also date, time and datetime
};

OtTypeClass OT_TYPE_ATTR(ObTypeWord type);
// The basic type of that name or alias, whatever its case.
std::optional<ObBasicType> OT_TYPE_SRCH(std::string_view name);
// A type name as a list of type names offers it: the first of `offered` that names the same basic type, where
// `name` itself is not one of them (the object manager names "integer" "int", for one); else `name`.
std::string_view ot_offered_type_name(std::string_view name, std::span<const std::string_view> offered);
// Internal names begin with the byte 1. `group` may be null for basic and system types.
std::string OT_GET_CLASS_NAME(ObContext& context, ObGroup* group, ObTypeWord type);

// Every family of typed op-codes has seven members in this order.
inline constexpr std::array<ObBasicType, 7> numeric_types{
    type_int, type_uint, type_long, type_ulong, type_decimal, type_real, type_double};

// The position in numeric_types, or not_found.
constexpr int ot_numeric_index(ObTypeWord type)
{
    for (int index = 0; index < static_cast<int>(numeric_types.size()); ++index) {
        if (numeric_types[static_cast<std::size_t>(index)] == type)
            return index;
    }
    return not_found;
}

// The type in which arithmetic on the two is carried out.
ObTypeWord OT_MATH_TYPE_CONVERT(ObTypeWord a, ObTypeWord b);

// A type as a group names it.
struct OtTypeUse {
    ObGroup* group = nullptr; // may be null for basic and system types
    ObTypeWord type = no_type;
    bool is_array = false;
};

enum class OtTypeFit : std::uint8_t {
    Fits,
    ElementsDiffer,
    ScalarsDiffer,
    ArrayAndScalar,
};

struct OtTypeCheck {
    OtTypeFit fit = OtTypeFit::Fits;
    bool downcast = false; // the source's class is an ancestor of the target's: check at run time
};

// Whether a source may be assigned to a target.
OtTypeCheck OT_CHECK_TYPES(ObContext& context, OtTypeUse target, OtTypeUse source);
// The stricter test for passing by reference: no conversion and no downcast. Ignores is_array.
bool ot_is_type_assignable(ObContext& context, OtTypeUse declared, OtTypeUse actual);

// A number of any numeric type as the type asked for. Reals are truncated toward zero and narrow
// integers keep their low bits. Booleans, chars and enumerations count as ints, anything else as 0.
std::int16_t OT_GET_INT_VALUE(const OtValue& value);
std::uint16_t OT_GET_UINT_VALUE(const OtValue& value);
std::int32_t OT_GET_LONG_VALUE(const OtValue& value);
std::uint32_t OT_GET_ULONG_VALUE(const OtValue& value);
Decimal OT_GET_DEC_VALUE(const OtValue& value);
float OT_GET_FLOAT_VALUE(const OtValue& value);
double OT_GET_DOUBLE_VALUE(const OtValue& value);
// The same as a value of that numeric type, null when the source is.
OtValue ot_convert_for_assign(ObTypeWord numeric_type, const OtValue& source);
// Toward zero; 0 for what is not a number or does not fit 64 bits.
std::int64_t ot_truncate(double number);

// Up to the first zero char.
std::string ot_chararray_to_string(const OtValue& array);
OtValue ot_string_to_chararray(std::string_view text);
std::string ot_char_to_string(char letter);
// The text of a string, a char or a char array, or the bytes of a blob.
std::string ot_text_of(const OtValue& value);

} // namespace kv
