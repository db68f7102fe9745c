// The table of basic types, the rules by which types fit, and reading a value as another type.
#include "objmgr/basic_types.h"

#include "objmgr/ancestry.h"
#include "objmgr/numbers.h"
#include "shared/strings.h"

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

using enum OtTypeClass;

struct BasicTypeInfo {
    std::string_view name;
    OtTypeClass type_class;
};

// By type word.
constexpr BasicTypeInfo basic_types[basic_type_count] = {
    {"\001void", None},
    {"int", Numeric},
    {"long", Numeric},
    {"real", Numeric},
    {"double", Numeric},
    {"decimal", Numeric},
    {"string", Text},
    {"boolean", Object},
    {"vartype", None},
    {"uint", Numeric},
    {"ulong", Numeric},
    {"blob", Object},
    {"date", Text},
    {"time", Text},
    {"datetime", Text},
    {"\001cursor", Object},
    {"\001dbproc", Object},
    {"basictype", None},
    {"char", Text},
};

// The names are compared as written, without spaces, so a caller has to join "unsigned int" before
// looking it up.
constexpr std::pair<std::string_view, ObBasicType> type_aliases[] = {
    {"character", type_char},
    {"dec", type_decimal},
    {"integer", type_int},
    {"unsignedint", type_uint},
    {"unsignedinteger", type_uint},
    {"unsignedlong", type_ulong},
};

bool is_char_and_string(ObTypeWord a, ObTypeWord b)
{
    return (a == type_char && b == type_string) || (a == type_string && b == type_char);
}

// The target goes first, so FirstIsAncestor means that the source's class is the target's or
// descends from it, and SecondIsAncestor means a downcast. A class that can't be resolved is kin
// to nothing, even to itself.
ObKinship kinship(ObContext& context, const OtTypeUse& target, const OtTypeUse& source)
{
    const ObClass wanted = ob_resolve_class(context, target.group, target.type);
    const ObClass given = ob_resolve_class(context, source.group, source.type);
    if (!wanted || !given)
        return ObKinship::None;
    if (wanted == given)
        return ObKinship::FirstIsAncestor;
    return OB_FIND_TYPE_ANCESTOR(context, wanted.group, wanted.type(), given.group, given.type());
}

OtTypeCheck check_scalars(ObContext& context, const OtTypeUse& target, const OtTypeUse& source, OtTypeFit misfit)
{
    const OtTypeClass wanted = OT_TYPE_ATTR(target.type);
    const OtTypeClass given = OT_TYPE_ATTR(source.type);
    // A type known only at run time fits everything here, and numeric types fit each other
    // whatever their width or sign.
    if (wanted == None || given == None || (wanted == Numeric && given == Numeric))
        return {};
    if (is_class_type(target.type) && is_class_type(source.type)) {
        const ObKinship found = kinship(context, target, source);
        // A downcast is reported as fitting, with the flag set, so a caller that looks at the fit
        // alone misses the check needed at run time.
        return {found == ObKinship::None ? misfit : OtTypeFit::Fits, found == ObKinship::SecondIsAncestor};
    }
    // Sharing a type class isn't enough: string and date are both Text, yet they don't fit.
    return {target.type == source.type || is_char_and_string(target.type, source.type) ? OtTypeFit::Fits : misfit};
}

template <typename T>
T read_as(const OtValue& value)
{
    // The type that the value holds picks the instantiation, so get() reads the number as it was
    // stored and the cast to T happens once, straight from that type.
    if (const int index = ot_numeric_index(value.type); index != not_found)
        return ot_with_numeric_type(index, [&]<typename Held>(Held) { return ot_number_cast<T>(value.get<Held>()); });
    return ot_number_cast<T>(value.storage() == storage_word ? value.as_int() : std::int16_t{0});
}

} // namespace

OtTypeClass OT_TYPE_ATTR(ObTypeWord type)
{
    if (is_class_type(type))
        return Object;
    return type < basic_type_count ? basic_types[type].type_class : None;
}

std::optional<ObBasicType> OT_TYPE_SRCH(std::string_view name)
{
    // The position in the table becomes the type word, so the rows must stay in the order of
    // ObBasicType. Internal names match only with their leading byte, so a search for "void" finds
    // nothing.
    for (int type = 0; type < basic_type_count; ++type) {
        if (ascii_iequals(name, basic_types[type].name))
            return static_cast<ObBasicType>(type);
    }
    for (const auto& [alias, type] : type_aliases) {
        if (ascii_iequals(name, alias))
            return type;
    }
    return std::nullopt;
}

std::string_view ot_offered_type_name(std::string_view name, std::span<const std::string_view> offered)
{
    if (std::ranges::any_of(offered, [&](std::string_view other) { return ascii_iequals(name, other); }))
        return name;
    const std::optional<ObBasicType> type = OT_TYPE_SRCH(name);
    // Without this return, an unknown name would equal the first offered name that is unknown too,
    // since both searches give an empty optional.
    if (!type)
        return name;
    const auto same = std::ranges::find(offered, type, [](std::string_view other) { return OT_TYPE_SRCH(other); });
    return same != offered.end() ? *same : name;
}

std::string OT_GET_CLASS_NAME(ObContext& context, ObGroup* group, ObTypeWord type)
{
    if (type < basic_type_count)
        return std::string(basic_types[type].name);
    if (!group)
        group = context.typedef_group;
    return group ? std::string(ob_type_name(context, *group, type)) : std::string();
}

ObTypeWord OT_MATH_TYPE_CONVERT(ObTypeWord a, ObTypeWord b)
{
    // An operand without a type class leaves the choice to the other one; when both lack it, the
    // result is b.
    if (OT_TYPE_ATTR(a) == None)
        return b;
    if (OT_TYPE_ATTR(b) == None)
        return a;
    // The order is the precedence: decimal with real gives real, and real with double gives
    // double.
    for (const ObTypeWord dominant : {type_double, type_real, type_decimal}) {
        if (a == dominant || b == dominant)
            return dominant;
    }
    const auto is_unsigned = [](ObTypeWord type) { return type == type_uint || type == type_ulong; };
    // Whole numbers widen to 32 bits even when both are narrow: int with int gives long, and int
    // with uint gives ulong.
    return is_unsigned(a) || is_unsigned(b) ? type_ulong : type_long;
}

OtTypeCheck OT_CHECK_TYPES(ObContext& context, OtTypeUse target, OtTypeUse source)
{
    if (target.is_array && source.is_array) {
        // This has to come before check_scalars, which accepts char with string. That conversion
        // holds for single values, not for whole arrays of them.
        if (is_char_and_string(target.type, source.type))
            return {OtTypeFit::ElementsDiffer};
        return check_scalars(context, target, source, OtTypeFit::ElementsDiffer);
    }
    if (target.is_array || source.is_array) {
        // The pair puts the array first, so one test serves both directions. Only a char array
        // with a string fits; a vartype scalar doesn't take an array here.
        const auto [array, scalar] = target.is_array ? std::pair(target, source) : std::pair(source, target);
        return {array.type == type_char && scalar.type == type_string ? OtTypeFit::Fits : OtTypeFit::ArrayAndScalar};
    }
    return check_scalars(context, target, source, OtTypeFit::ScalarsDiffer);
}

bool ot_is_type_assignable(ObContext& context, OtTypeUse declared, OtTypeUse actual)
{
    if (OT_TYPE_ATTR(declared.type) == None || OT_TYPE_ATTR(actual.type) == None)
        return true;
    // Only an upcast or the same class passes. Other types need equal words, so an int can't be
    // passed for a long, though OT_CHECK_TYPES lets it be assigned.
    if (is_class_type(declared.type) && is_class_type(actual.type))
        return kinship(context, declared, actual) == ObKinship::FirstIsAncestor;
    return declared.type == actual.type;
}

std::int16_t OT_GET_INT_VALUE(const OtValue& value)
{
    return read_as<std::int16_t>(value);
}

std::uint16_t OT_GET_UINT_VALUE(const OtValue& value)
{
    return read_as<std::uint16_t>(value);
}

std::int32_t OT_GET_LONG_VALUE(const OtValue& value)
{
    return read_as<std::int32_t>(value);
}

std::uint32_t OT_GET_ULONG_VALUE(const OtValue& value)
{
    return read_as<std::uint32_t>(value);
}

Decimal OT_GET_DEC_VALUE(const OtValue& value)
{
    return read_as<Decimal>(value);
}

float OT_GET_FLOAT_VALUE(const OtValue& value)
{
    return read_as<float>(value);
}

double OT_GET_DOUBLE_VALUE(const OtValue& value)
{
    return read_as<double>(value);
}

OtValue ot_convert_for_assign(ObTypeWord numeric_type, const OtValue& source)
{
    OtValue result;
    if (const int index = ot_numeric_index(numeric_type); index != not_found) {
        // Two dispatches are nested: this one picks T from the target type, and read_as picks the
        // held type from the source. A target that isn't numeric leaves the result as a default
        // value.
        ot_with_numeric_type(
            index, [&]<typename T>(T) { result.become(numeric_type, read_as<T>(source), source.is_null()); });
    }
    return result;
}

std::int64_t ot_truncate(double number)
{
    constexpr double limit = 0x1p63;
    // 2^63 is exact as a double, whereas the largest 64-bit integer isn't, hence the strict
    // comparison. NaN fails it too, so the cast, undefined for such numbers, is never reached. For
    // example, -3.7 gives -3.
    return std::fabs(number) < limit ? static_cast<std::int64_t>(number) : 0;
}

std::string ot_chararray_to_string(const OtValue& array)
{
    std::string text;
    for (const OtValue& letter : OT_GET_ARRAY_VALUES(array)) {
        if (letter.as_char() == '\0')
            break;
        text += letter.as_char();
    }
    return text;
}

OtValue ot_string_to_chararray(std::string_view text)
{
    // Cut to the highest subscript an array may have, which also keeps the size within an int.
    text = text.substr(0, max_array_subscript);
    // The array is exactly as long as the text, with no closing zero char. A zero char inside the
    // text is stored, but ot_chararray_to_string stops there on the way back.
    ObArrayDesc array(ObArrayDef::fixed(static_cast<int>(text.size())), OtValue::of_char('\0'));
    std::ranges::transform(text, array.items().begin(), OtValue::of_char);
    return OtValue::of_array(std::move(array));
}

std::string ot_char_to_string(char letter)
{
    return letter == '\0' ? std::string() : std::string(1, letter);
}

std::string ot_text_of(const OtValue& value)
{
    // A char array carries the type word of its elements, so the type test covers both forms and
    // is_array() tells them apart.
    if (value.type != type_char)
        return value.text();
    return value.is_array() ? ot_chararray_to_string(value) : ot_char_to_string(value.as_char());
}

} // namespace kv
