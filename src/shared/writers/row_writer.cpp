// What all the row writers share: counting cells into rows, the row of headers, and the file.
#include "shared/row_writer.h"

#include <cmath>

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/clipboard.h"
#include "shared/number_text.h"
#include "shared/strings.h"
#include "shared/writers/row_encoder.h"

namespace kv {
namespace {

// Takes a table column by column and then value by value, and writes it in the chosen format at
// the close. TableWriter numbers the values into rows and columns and passes them as RowCells to a
// RowEncoder, which is made at the first value or, for an empty table, at the close. The encoders
// get their texts and numbers back from RowCell::text() and RowCell::spreadsheet_number(). The
// calls have to come in the order column(), value(), close(), and one failure makes all later
// calls fail.
constexpr double seconds_in_day = 24 * 60 * 60;
constexpr double microseconds_in_second = 1e6;

std::string time_text(const ShrDateTime& value)
{
    std::string text = date_time_plain_text(value, DateTimeKind::time);
    // Makes the last colon the decimal point of the seconds. The zeros have to go before the
    // point: 09.500000 becomes 09.5, and 09.000000 first 09. and then 09.
    text[text.rfind(':')] = '.';
    SHR_STR_TRIM(text, '0');
    SHR_STR_TRIM(text, '.');
    return text;
}

// Spreadsheets count 1900 as a leap year.
std::optional<double> day_serial(const ShrDateTime& value)
{
    const std::int32_t days = SHR_DATE_DIFF_DAYS(value, ShrDateTime{});
    if (days < 0)
        return std::nullopt;
    // 1900-01-01 is day 1. From 1900-03-01, 59 days later, 2 is added, which gives 61 and leaves
    // 60 to the 29 February that spreadsheets believe in.
    return days + (SHR_DATE_DIFF_DAYS(value, SHR_DATETIME_MAKE(1900, 3, 1)) < 0 ? 1 : 2);
}

double day_fraction(const ShrDateTime& value)
{
    // Noon gives 0.5 and 18:00 gives 0.75.
    return (SHR_TIME_DIFF_SECONDS(value, ShrDateTime{}) + value.microsecond / microseconds_in_second) / seconds_in_day;
}

// A decimal carries the places it came with: a database may give 7500 where a typed value was
// rounded to 2000.00. Every value of a decimal column is written with the column's places.
RowValue in_column_places(const RowColumn& column, const RowValue& value)
{
    const auto* decimal = std::get_if<Decimal>(&value);
    // A negative width stands for no fixed number of places, and the value stays as it is.
    if (!decimal || column.type != RowColumnType::decimal || column.width < 0)
        return value;
    const std::optional<Decimal> rounded = DEC_ROUND(*decimal, column.width);
    // When rounding gives no result, the value is written with the places it came with.
    return rounded ? RowValue(*rounded) : value;
}

class TableWriter final : public RowWriter {
public:
    TableWriter(RowFormat format, std::string_view file_name, RowWriterOptions options)
        : format_(format)
        , file_name_(file_name)
        , options_(options)
    {
    }

    bool column(std::string_view name, int width, RowColumnType type) override
    {
        columns_.push_back({std::string(name), width, type});
        // Once there is an encoder the columns are fixed, since the headers are written and cells
        // have been counted by their number.
        return ok_ = ok_ && !encoder_;
    }

    bool value(const RowValue& value) override
    {
        const auto* number = std::get_if<double>(&value);
        // Infinities and NaN are refused. The test for columns also protects the divisions by
        // their number here and in add().
        ok_ = ok_ && !columns_.empty() && (!number || std::isfinite(*number));
        if (!start())
            return false;
        // Read after start(), which may have added the headers. They fill exactly one row, so the
        // remainder still gives the right column.
        const RowColumn& column = columns_[cells_ % columns_.size()];
        return add(column.type, in_column_places(column, value));
    }

    bool close() override
    {
        // start() is needed here for a table without values, which still gets its headers. A last
        // row with cells missing is refused.
        if (!start() || (cells_ > 0 && cells_ % columns_.size() != 0))
            return ok_ = false;
        ok_ = false; // nothing may follow
        // The row of headers is included: 9 cells in 3 columns are 3 rows. With no cells there may
        // be no columns either, hence the test before dividing.
        const auto contents = encoder_->finish(cells_ > 0 ? cells_ / columns_.size() : 0, columns_);
        if (contents && format_ == RowFormat::clipboard)
            set_clipboard_text(*contents);
        // The file is first touched here, with its contents complete, so a failure in an encoder
        // leaves an existing file alone.
        return contents && (format_ == RowFormat::clipboard || write_whole_file(file_name_, *contents));
    }

private:
    std::unique_ptr<RowEncoder> make_encoder() const
    {
        switch (format_) {
        case RowFormat::text:
        case RowFormat::csv:
        case RowFormat::clipboard:
            return make_delimited_encoder(format_);
        case RowFormat::sylk:
            return make_sylk_encoder();
        case RowFormat::wks:
        case RowFormat::wk1:
            return make_worksheet_encoder(format_);
        case RowFormat::dif:
            return make_dif_encoder();
        case RowFormat::dbase2:
        case RowFormat::dbase3:
            return make_dbase_encoder(format_);
        case RowFormat::sql:
            // An SQL script needs a table to insert into, and the name of the file provides it.
            return make_sql_encoder(path_stem(file_name_), columns_, options_.batch_dialect);
        default:
            return make_excel_encoder();
        }
    }

    // These formats carry the column names in their own way, and a row of headers would become a
    // row of data.
    bool names_its_columns() const
    {
        return format_ == RowFormat::dbase2 || format_ == RowFormat::dbase3 || format_ == RowFormat::sql;
    }

    // The columns are complete at the first value, or at the close.
    bool start()
    {
        if (!ok_ || encoder_)
            return ok_;
        // Has to exist before the headers are added, because add() passes them to it.
        encoder_ = make_encoder();
        if (options_.headers && !names_its_columns()) {
            // Headers go in as texts whatever the type of their column, and past the checks and
            // rounding of value().
            for (const RowColumn& column : columns_)
                add(RowColumnType::string, column.name);
        }
        return ok_;
    }

    bool add(RowColumnType type, const RowValue& value)
    {
        // The row is worked out before cells_ is counted up. With 3 columns, the fifth cell finds
        // 4 and gets row 1, column 1.
        const std::size_t row = cells_ / columns_.size();
        const std::size_t column = cells_++ % columns_.size();
        return ok_ = ok_ && encoder_->add({row, column, column + 1 == columns_.size(), type, value});
    }

    RowFormat format_;
    std::string file_name_;
    RowWriterOptions options_;
    RowColumns columns_;
    // Null as long as columns may still be added.
    std::unique_ptr<RowEncoder> encoder_;
    std::size_t cells_ = 0;
    bool ok_ = true;
};

} // namespace

std::string RowCell::text() const
{
    if (const auto* string = std::get_if<std::string_view>(&value))
        return std::string(*string);
    if (const auto* number = std::get_if<double>(&value))
        return double_to_text(*number);
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return DEC_TO_STRING(*decimal);
    const auto* moment = std::get_if<ShrDateTime>(&value);
    if (!moment)
        return {};
    if (type == RowColumnType::time)
        return time_text(*moment);
    const std::string date = date_time_plain_text(*moment, DateTimeKind::date);
    // A moment in a column of any type but date and time gets both parts.
    return type == RowColumnType::date ? date : date + ' ' + time_text(*moment);
}

std::optional<double> RowCell::spreadsheet_number() const
{
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* decimal = std::get_if<Decimal>(&value))
        return DEC_TO_DOUBLE(*decimal);
    if (!std::holds_alternative<ShrDateTime>(value))
        return std::nullopt;
    const ShrDateTime moment = with_missing_parts_filled(std::get<ShrDateTime>(value));
    if (type == RowColumnType::time)
        return day_fraction(moment);
    const auto day = day_serial(moment);
    // A date is the whole day and a datetime adds the part of the day: noon on 1900-01-02 is 2.5.
    // Without a day number the result is empty for both.
    return day && type != RowColumnType::date ? *day + day_fraction(moment) : day;
}

std::uint8_t picture_number(RowColumnType type)
{
    // The numbers are places in spreadsheet_pictures and have to change together with it.
    switch (type) {
    case RowColumnType::date:
        return 1;
    case RowColumnType::time:
        return 2;
    case RowColumnType::datetime:
        return 3;
    default:
        return 0;
    }
}

std::string in_quotes(std::string_view text, char quote)
{
    // With double quotes, a"b becomes "a""b".
    return quote + replace_all(text, std::string(1, quote), std::string(2, quote)) + quote;
}

// Nothing is opened yet, so a file name that cannot be written shows only at close().
std::unique_ptr<RowWriter> open_row_writer(RowFormat format, std::string_view file_name, RowWriterOptions options)
{
    return std::make_unique<TableWriter>(format, file_name, options);
}

} // namespace kv
