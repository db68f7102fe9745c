// One file format of Save Rows As: it is given cells in order and makes the file's bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/row_writer.h"

namespace kv {

struct RowColumn {
    std::string name;
    int width = 0;
    RowColumnType type = RowColumnType::string;
};

using RowColumns = std::vector<RowColumn>;

struct RowCell {
    std::size_t row = 0; // from 0; a row of headers counts
    std::size_t column = 0;
    bool ends_row = false;
    RowColumnType type = RowColumnType::string;
    RowValue value;

    bool is_null() const { return std::holds_alternative<std::monostate>(value); }
    bool is_number() const { return std::holds_alternative<double>(value) || std::holds_alternative<Decimal>(value); }
    // Plain text: "-1.5", "1994-02-03", "13:05:09", "1994-02-03 13:05:09.5". Empty for null.
    std::string text() const;
    // What a spreadsheet holds: a number, or a date and time as days since the end of 1899.
    // Nothing for a text, and for a date before 1900.
    std::optional<double> spreadsheet_number() const;
};

class RowEncoder {
public:
    virtual ~RowEncoder() = default;

    // False, and nothing, when the format cannot hold what it was given.
    virtual bool add(const RowCell& cell) = 0;
    virtual std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) = 0;
};

// The number formats of a spreadsheet's cells, and the one for each type of column.
inline constexpr std::string_view spreadsheet_pictures[] = {"General", "yyyy-mm-dd", "hh:mm:ss", "yyyy-mm-dd hh:mm:ss"};
std::uint8_t picture_number(RowColumnType type);

// The text between two `quote` characters, with each one inside it doubled.
std::string in_quotes(std::string_view text, char quote);

std::unique_ptr<RowEncoder> make_excel_encoder();
std::unique_ptr<RowEncoder> make_worksheet_encoder(RowFormat wks_or_wk1);
std::unique_ptr<RowEncoder> make_delimited_encoder(RowFormat text_csv_or_clipboard);
std::unique_ptr<RowEncoder> make_sylk_encoder();
std::unique_ptr<RowEncoder> make_dif_encoder();
std::unique_ptr<RowEncoder> make_dbase_encoder(RowFormat dbase2_or_dbase3);
std::unique_ptr<RowEncoder> make_sql_encoder(std::string_view table, const RowColumns& columns, bool batch_dialect);

} // namespace kv
