// The row formats that are text: tab-separated, CSV, SYLK, DIF and SQL.
//
// Tab-separated text, CSV and SQL are UTF-8. SYLK and DIF are Windows-1252, as their readers expect.
#include <algorithm>
#include <fmt/core.h>

#include "shared/international.h"
#include "shared/number_text.h"
#include "shared/strings.h"
#include "shared/writers/row_encoder.h"

namespace kv {
namespace {

// For formats in which a value cannot go on in the next line.
std::string on_one_line(std::string_view text)
{
    std::string line = replace_all(text, "\r\n", " ");
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

class DelimitedEncoder final : public RowEncoder {
public:
    explicit DelimitedEncoder(RowFormat format)
        : format_(format)
    {
    }

    bool add(const RowCell& cell) override
    {
        const bool is_csv = format_ == RowFormat::csv;
        std::string text = cell.text();
        // Tab-separated text is read back like typed text, so its numbers are the user's.
        if (!is_csv && cell.is_number())
            std::ranges::replace(text, '.', international_settings().decimal_separator);
        const bool needs_quotes = is_csv ? text.find_first_of(",\"\r\n") != std::string::npos || trim(text) != text
                                         : text.find_first_of("\t\r\n") != std::string::npos || text.starts_with('"');
        out_ += needs_quotes ? in_quotes(text, '"') : text;
        if (cell.ends_row)
            out_ += "\r\n";
        else
            out_ += is_csv ? ',' : '\t';
        return true;
    }

    std::optional<std::string> finish(std::size_t, const RowColumns&) override
    {
        return format_ == RowFormat::clipboard ? std::move(out_) : to_utf8(out_);
    }

private:
    RowFormat format_;
    std::string out_;
};

class SylkEncoder final : public RowEncoder {
public:
    bool add(const RowCell& cell) override
    {
        if (cell.is_null())
            return true;
        const std::string place = fmt::format("Y{};X{}", cell.row + 1, cell.column + 1);
        const auto number = cell.spreadsheet_number();
        if (number && !cell.is_number())
            cells_ += fmt::format("F;P{};{}\r\n", picture_number(cell.type), place);
        const std::string value =
            number ? double_to_text(*number) : '"' + replace_all(on_one_line(cell.text()), ";", ";;") + '"';
        cells_ += fmt::format("C;{};K{}\r\n", place, value);
        return true;
    }

    std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) override
    {
        std::string out = "ID;PKorvane\r\n";
        for (const std::string_view picture : spreadsheet_pictures)
            out += fmt::format("P;P{}\r\n", picture);
        return out + fmt::format("B;Y{};X{}\r\n", rows, columns.size()) + cells_ + "E\r\n";
    }

private:
    std::string cells_;
};

class DifEncoder final : public RowEncoder {
public:
    bool add(const RowCell& cell) override
    {
        if (cell.column == 0)
            data_ += "-1,0\r\nBOT\r\n";
        if (cell.is_number())
            data_ += fmt::format("0,{}\r\nV\r\n", cell.text());
        else
            data_ += fmt::format("1,0\r\n{}\r\n", in_quotes(on_one_line(cell.text()), '"'));
        return true;
    }

    std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) override
    {
        return header_item("TABLE", 1) + header_item("VECTORS", columns.size()) + header_item("TUPLES", rows)
            + header_item("DATA", 0) + data_ + "-1,0\r\nEOD\r\n";
    }

private:
    static std::string header_item(std::string_view topic, std::size_t number)
    {
        return fmt::format("{}\r\n0,{}\r\n\"\"\r\n", topic, number);
    }

    std::string data_;
};

// Quoting makes a name's case matter on some servers, so it is kept for the names that need it.
std::string sql_name(std::string_view name)
{
    static constexpr std::string_view reserved[] = {"all", "and", "as", "asc", "between", "by", "case", "check",
        "column", "constraint", "create", "default", "delete", "desc", "distinct", "drop", "else", "end", "foreign",
        "from", "grant", "group", "having", "in", "index", "insert", "into", "is", "join", "left", "like", "limit",
        "not", "null", "on", "or", "order", "primary", "references", "right", "select", "set", "table", "then", "to",
        "transaction", "union", "unique", "update", "user", "values", "when", "where", "with"};
    const bool is_plain = !name.empty() && !is_digit(name.front())
        && std::ranges::all_of(name, [](char c) { return is_ascii_letter(c) || is_digit(c) || c == '_'; })
        && std::ranges::find(reserved, ascii_lower(name)) == std::end(reserved);
    return is_plain ? std::string(name) : in_quotes(name, '"');
}

class SqlEncoder final : public RowEncoder {
public:
    SqlEncoder(std::string_view table, const RowColumns& columns, bool batch_dialect)
        : statement_end_(batch_dialect ? ")\ngo\n" : ");\n")
    {
        std::string names;
        for (const RowColumn& column : columns)
            names += (names.empty() ? "" : ", ") + sql_name(column.name);
        statement_start_ = fmt::format("INSERT INTO {} ({}) VALUES (", sql_name(table), names);
    }

    bool add(const RowCell& cell) override
    {
        if (cell.column == 0)
            out_ += statement_start_;
        out_.append(literal(cell)).append(cell.ends_row ? statement_end_ : ", ");
        return true;
    }

    std::optional<std::string> finish(std::size_t, const RowColumns&) override { return to_utf8(out_); }

private:
    static std::string literal(const RowCell& cell)
    {
        if (cell.is_null())
            return "NULL";
        const bool is_moment = cell.type == RowColumnType::date || cell.type == RowColumnType::time
            || cell.type == RowColumnType::datetime;
        const bool is_ready = cell.is_number() || (is_moment && std::holds_alternative<std::string_view>(cell.value));
        return is_ready ? cell.text() : in_quotes(cell.text(), '\'');
    }

    std::string statement_start_;
    std::string_view statement_end_;
    std::string out_;
};

} // namespace

std::unique_ptr<RowEncoder> make_delimited_encoder(RowFormat text_csv_or_clipboard)
{
    return std::make_unique<DelimitedEncoder>(text_csv_or_clipboard);
}

std::unique_ptr<RowEncoder> make_sylk_encoder()
{
    return std::make_unique<SylkEncoder>();
}

std::unique_ptr<RowEncoder> make_dif_encoder()
{
    return std::make_unique<DifEncoder>();
}

std::unique_ptr<RowEncoder> make_sql_encoder(std::string_view table, const RowColumns& columns, bool batch_dialect)
{
    return std::make_unique<SqlEncoder>(table, columns, batch_dialect);
}

} // namespace kv
