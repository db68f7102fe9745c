// Column type codes, and the cell into which a driver fetches a value.
#pragma once

#include "decimal/decimal.h"
#include "shared/date_time.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// One value of a fetched row, as a driver gives it to a receiver. Its kind follows from the type that its column of
// describe_list is bound as: integer, number, decimal, when or text, or null. A text is Windows-1252.
struct DbiFetchedValue {
    enum class Kind : std::uint8_t { Null, Number, Integer, Decimal, When, Text };

    Kind kind = Kind::Null;
    ShrDateTime when{};
    union {
        double number = 0;
        std::int64_t integer;
        const Decimal* decimal;
    };
    std::string_view text;
};

// Takes fetched rows from a driver as it converts them, so that a caller keeping many rows copies each value once,
// from the driver's buffers into its own. A row comes whole, in one call, a value for each column of describe_list,
// valid only during that call; a row whose fetch fails is never given.
class DbiRowReceiver {
public:
    // False when no more rows are wanted.
    virtual bool take_row(std::span<const DbiFetchedValue> values) = 0;
    // True when take_row never answers false, so that a driver may fetch rows ahead of the one it gives: a row
    // fetched ahead can never go back to the result.
    virtual bool takes_every_row() const { return false; }

protected:
    ~DbiRowReceiver() = default;
};

struct DbiBoundParameter {
    std::string name;
    DbiType type = DBI_TYPECHAR;
    DbiValue value;
};

} // namespace kv
