// The column types that database types are held as.
#include "gf/definition/database_types.h"

namespace kv {

// Maps each database type to a column type through a single switch, in which several database
// types share one result: DBI_TYPEMONEY becomes Decimal, and DBI_TYPEBIT becomes Number like the
// integers.
std::optional<GfType> gf_type_of(DbiType type)
{
    // clang-format off
    switch (type) {
    case DBI_TYPECHAR: case DBI_TYPEVCHAR: case DBI_TYPESTRINGLONG:
        return GfType::String;
    case DBI_TYPEDECIMAL: case DBI_TYPEMONEY:
        return GfType::Decimal;
    case DBI_TYPEDATE:
        return GfType::Date;
    case DBI_TYPETIME:
        return GfType::Time;
    case DBI_TYPEDATETIME:
        return GfType::DateTime;
    case DBI_TYPETIMESTAMP:
        return GfType::Timestamp;
    case DBI_TYPEFLOAT: case DBI_TYPEINT: case DBI_TYPESINT: case DBI_TINYINT: case DBI_TYPEBIT: case DBI_UINT:
    case DBI_ULONG: case DBI_FLOAT4: case DBI_LONG:
        return GfType::Number;
    // A type value without a case above ends here, so a caller must test the result before using
    // it.
    default:
        return std::nullopt;
    }
    // clang-format on
}

} // namespace kv
