// The widest shown value of a declared column type: a signed integer's most negative value, a decimal's digits
// with its sign and point, a text's declared length.
#include "dbi/widest_value.h"

namespace kv {

std::int32_t dbi_widest_value_characters(DbiType type, std::int32_t width, std::int32_t scale)
{
    switch (type) {
    case DBI_TYPECHAR:
    case DBI_TYPEVCHAR:
        return width > 0 ? width : 0;
    case DBI_TYPEDECIMAL:
    case DBI_TYPEMONEY:
        return width > 0 ? width + 1 + (scale > 0 ? 1 : 0) : 0;
    case DBI_TYPEINT:
    case DBI_LONG:
        return 11; // -2147483648
    case DBI_ULONG:
        return 10; // 4294967295
    case DBI_TYPESINT:
        return 6; // -32768
    case DBI_UINT:
        return 5; // 65535
    case DBI_TINYINT:
        return 4; // -128
    default:
        return 0;
    }
}

} // namespace kv
