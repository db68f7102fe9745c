// Column type codes, and the cell into which a driver fetches a value.
#pragma once

#include "decimal/decimal.h"
#include "shared/date_time.h"

#include <cstdint>
#include <string>

namespace kv {

// Each comment names the member of DbiValue that a fetch fills.
enum DbiType : std::uint16_t {
    DBI_TYPENONE = 0,
    DBI_TYPECHAR = 1,        // text
    DBI_TYPEVCHAR = 2,       // text
    DBI_TYPEFLOAT = 3,       // number
    DBI_TYPEDECIMAL = 4,     // decimal
    DBI_TYPEINT = 5,         // integer
    DBI_TYPESINT = 6,        // integer
    DBI_TYPEDATE = 7,        // when; the time fields are zero
    DBI_TYPETIME = 8,        // when; the date fields are zero
    DBI_TYPEDATETIME = 9,    // when
    DBI_TINYINT = 11,        // integer
    DBI_TYPESTRINGLONG = 14, // text
    DBI_TYPEBLOB = 15,       // text, as raw bytes
    DBI_TYPEBIT = 16,        // integer
    DBI_TYPEMONEY = 17,      // decimal
    DBI_TYPETIMESTAMP = 18,  // text: "0x" and sixteen digits
    DBI_UINT = 19,           // integer
    DBI_ULONG = 20,          // integer
    DBI_FLOAT4 = 21,         // number
    DBI_LONG = 22,           // integer
};

// One fetched value. It is overwritten by every fetch, which allocates nothing once `text` has grown.
struct DbiValue {
    bool is_null = true;
    std::int64_t integer = 0; // the caller narrows it to its own width
    double number = 0;
    Decimal decimal{};
    ShrDateTime when{};
    std::string text;
};

// One result column of embedded or dynamic SQL. The driver describes it; the caller may then change `type` to the one
// it wants, also between fetches, and binds again.
struct DbiSelectColumn {
    DbiType type = DBI_TYPECHAR;
    std::int32_t length = 0;
    DbiValue value;
};

struct DbiBoundParameter {
    std::string name;
    DbiType type = DBI_TYPECHAR;
    DbiValue value;
};

} // namespace kv
