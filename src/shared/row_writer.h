// The writers behind Save Rows As. Open one, declare every column, give the
// values row by row, and close it.
//
// A file is written only by a successful close, so a failure never harms an
// existing one. A value or a count that the format cannot hold is a failure,
// after which every call fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "decimal/decimal.h"
#include "shared/date_time.h"

namespace kv {

enum class RowFormat : std::uint8_t {
    excel = 1,
    text = 2,
    csv = 3,
    sylk = 4,
    wks = 5,
    wk1 = 6,
    dif = 7,
    dbase2 = 8,
    dbase3 = 9,
    sql = 10,
    clipboard = 11, // tab-separated text; needs no file name
};

enum class RowColumnType : std::uint8_t {
    string = 1,
    number = 2,
    datetime = 3,
    date = 4,
    time = 5,
    decimal = 6,
};

// std::monostate is null. In the SQL format a text given for a date or time
// column is the literal as its database wants it, quotes included; a
// ShrDateTime is written as a standard literal.
using RowValue = std::variant<std::monostate, std::string_view, double, Decimal, ShrDateTime>;

struct RowWriterOptions {
    bool headers = false;
    bool batch_dialect = false; // SQL statements end with a "go" line instead of ";"
};

class RowWriter {
public:
    virtual ~RowWriter() = default;

    // `width` is the length of a string column and the number of places of a
    // decimal one.
    [[nodiscard]] virtual bool column(std::string_view name, int width, RowColumnType type) = 0;
    [[nodiscard]] virtual bool value(const RowValue& value) = 0;
    [[nodiscard]] virtual bool close() = 0;
};

// An unknown format is taken as Excel. Never null: a bad file name shows at
// close.
std::unique_ptr<RowWriter> open_row_writer(RowFormat format, std::string_view file_name, RowWriterOptions options = {});

} // namespace kv
