// dBASE II and III tables. Their fields have fixed widths, so the values are collected first and
// each field is made as wide as its values need.
#include <algorithm>
#include <set>

#include "shared/byte_stream.h"
#include "shared/number_digits.h"
#include "shared/strings.h"
#include "shared/writers/row_encoder.h"

namespace kv {
namespace {

// Builds a whole dBASE file in memory from cells given one by one. DbaseEncoder::add() keeps the
// text of each cell under its column, and finish() then lays out the fields, writes the header of
// the chosen version and appends the records. The layout comes first because it rewrites numbers
// and dates and settles the widths, on which both header and padding depend. A table that exceeds
// a limit of its version gives no file.
constexpr std::size_t longest_name = 10;
constexpr std::size_t widest_text = 254;
constexpr std::size_t widest_number = 19;
constexpr std::size_t most_places = 15;
constexpr std::size_t date_width = 8;
constexpr std::uint8_t end_of_fields = 0x0D;
constexpr std::uint8_t end_of_file = 0x1A;

// The record size includes the byte in front of each record, as record_size() does.
struct DbaseLimits {
    std::size_t fields;
    std::size_t record_size;
    std::size_t records;
};

constexpr DbaseLimits dbase2_limits{32, 1000, 65535};
constexpr DbaseLimits dbase3_limits{128, 4000, 1'000'000'000};

// The values are the letters that go into the header.
enum class FieldType : char { text = 'C', number = 'N', date = 'D' };

// A field is at least one character wide, even when all its values are empty. The values are in
// row order, and an empty one stands for null or an empty text.
struct Field {
    std::string name;
    FieldType type = FieldType::text;
    std::size_t width = 1;
    std::size_t places = 0;
    std::vector<std::string> values;
};

std::string unique_name(std::string_view column, std::set<std::string>& taken)
{
    std::string wanted = ascii_upper(column);
    std::ranges::replace_if(wanted, [](char c) { return !is_ascii_letter(c) && !is_digit(c); }, '_');
    if (wanted.empty() || !is_ascii_letter(wanted.front()))
        wanted.insert(0, "F");
    // Cut to ten characters, "customer_name" becomes CUSTOMER_N. A second such column gives up its
    // last character for the number: CUSTOMER_2.
    std::string name = wanted.substr(0, longest_name);
    // The test itself enters the name, so the loop ends with a name that was free and is now
    // taken.
    for (int number = 2; !taken.insert(name).second; ++number) {
        const std::string suffix = std::to_string(number);
        name = wanted.substr(0, longest_name - suffix.size()) + suffix;
    }
    return name;
}

std::string whole_text(const NumberDigits& number)
{
    // A number below 1 gets a zero before its point.
    return (number.negative() ? "-" : "") + (number.magnitude() > 0 ? number.whole_part() : "0");
}

std::string with_places(std::string_view plain, std::size_t places)
{
    NumberDigits number(plain);
    number.round(static_cast<int>(places));
    std::string fraction = number.fraction();
    // Fills up with zeros, so that the points of a column stand under each other: 1.5 with three
    // places is 1.500.
    fraction.resize(places, '0');
    return whole_text(number) + (places > 0 ? "." : "") + fraction;
}

// Floating-point numbers give up their last places to fit; exact decimals do not.
void align_numbers(Field& field, const RowColumn& column)
{
    const bool is_exact = column.type == RowColumnType::decimal;
    std::size_t whole_width = 1;
    std::size_t needed = 0;
    for (const std::string& value : field.values) {
        const NumberDigits number(value);
        whole_width = std::max(whole_width, whole_text(number).size());
        needed = std::max(needed, number.fraction().size());
    }
    // What is left of 19 characters after sign, whole digits and point: a whole part of 10 leaves
    // 8 places. The inner min() keeps the unsigned subtraction from going below zero.
    const std::size_t room = std::min(most_places, widest_number - std::min(whole_width + 1, widest_number));
    const auto declared = static_cast<std::size_t>(std::max(column.width, 0));
    // An exact column keeps every place its values need, even beyond the room; fit_to_values()
    // then refuses it if it is too wide. Declared places are added only where there is room.
    field.places = is_exact ? std::max(needed, std::min(declared, room)) : std::min(needed, room);
    field.width = with_places("0", field.places).size();
    for (std::string& value : field.values) {
        // An empty value stays empty and is written as blanks, not as zero.
        if (!value.empty())
            value = with_places(value, field.places);
    }
}

// Serves one table: add() for all cells, then finish() once, which changes the collected values in
// place.
class DbaseEncoder final : public RowEncoder {
public:
    explicit DbaseEncoder(bool is_dbase2)
        : is_dbase2_(is_dbase2)
        , limits_(is_dbase2 ? dbase2_limits : dbase3_limits)
    {
    }

    bool add(const RowCell& cell) override
    {
        // The fields grow as the cells of the first row arrive; max() keeps a lower column number
        // from cutting them off again.
        fields_.resize(std::max(fields_.size(), cell.column + 1));
        fields_[cell.column].values.push_back(cell.text());
        return cell.row < limits_.records;
    }

    std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) override
    {
        if (!lay_out(columns))
            return std::nullopt;
        ByteWriter header;
        if (is_dbase2_)
            write_dbase2_header(header, rows);
        else
            write_dbase3_header(header, rows);

        std::string out(text_of(header.data()));
        for (std::size_t row = 0; row < rows; ++row) {
            out += ' '; // not deleted
            for (const Field& field : fields_) {
                // Needs a value for each of the `rows` in every field. TableWriter sees to that by
                // refusing to close within a row.
                const std::string& value = field.values[row];
                // The width is at least the size of the longest value, so this subtraction cannot
                // wrap. Numbers are set to the right, all else to the left.
                const std::string padding(field.width - value.size(), ' ');
                out += field.type == FieldType::number ? padding + value : value + padding;
            }
        }
        return out + static_cast<char>(end_of_file);
    }

private:
    bool lay_out(const RowColumns& columns)
    {
        // Without any rows add() was not called, and the fields are made here.
        fields_.resize(columns.size());
        std::set<std::string> names;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            fields_[i].name = unique_name(columns[i].name, names);
            if (!fit_to_values(fields_[i], columns[i]))
                return false;
        }
        // Checked with the smallest widths that hold the values, before any text is widened.
        if (fields_.empty() || fields_.size() > limits_.fields || record_size() > limits_.record_size)
            return false;

        // Texts get their declared length as far as there is room.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The field's own width plus what the record has left: with 900 of 1000 bytes used, a
            // field of 20 can grow to 120. Earlier columns are served first, and record_size() is
            // counted anew to see what they took.
            const std::size_t room = std::min(widest_text, fields_[i].width + limits_.record_size - record_size());
            if (columns[i].type == RowColumnType::string && columns[i].width > 0)
                fields_[i].width = std::clamp(static_cast<std::size_t>(columns[i].width), fields_[i].width, room);
        }
        return true;
    }

    bool fit_to_values(Field& field, const RowColumn& column) const
    {
        if (column.type == RowColumnType::number || column.type == RowColumnType::decimal) {
            field.type = FieldType::number;
            align_numbers(field, column);
        } else if (column.type == RowColumnType::date && !is_dbase2_) {
            field.type = FieldType::date;
            field.width = date_width;
            for (std::string& value : field.values)
                std::erase(value, '-');
        }
        // Runs after the values have been rewritten, so it measures what will be in the file.
        for (const std::string& value : field.values)
            field.width = std::max(field.width, value.size());
        return field.width <= (field.type == FieldType::number ? widest_number : widest_text);
    }

    std::size_t record_size() const
    {
        std::size_t size = 1;
        for (const Field& field : fields_)
            size += field.width;
        return size;
    }

    void write_dbase2_header(ByteWriter& out, std::size_t rows) const
    {
        // Room for 32 fields whatever their number: 8 bytes in front, 32 times 16 for the fields
        // and 1 for the end mark make 521. Unused room is filled with zeros.
        constexpr std::size_t header_size = 521;
        const ShrDateTime today = SHR_DATETIME_NOW();
        out.u8(2);
        out.u16(static_cast<std::uint16_t>(rows));
        for (const int part : {today.month(), int{today.day}, today.year() % 100})
            out.u8(static_cast<std::uint8_t>(part));
        out.u16(static_cast<std::uint16_t>(record_size()));
        for (const Field& field : fields_) {
            out.fixed_string(field.name, longest_name + 1);
            out.u8(static_cast<std::uint8_t>(field.type));
            out.u8(static_cast<std::uint8_t>(field.width));
            out.u16(0); // an address in memory
            out.u8(static_cast<std::uint8_t>(field.places));
        }
        out.u8(end_of_fields);
        out.zeros(header_size - out.size());
    }

    void write_dbase3_header(ByteWriter& out, std::size_t rows) const
    {
        constexpr std::size_t block_size = 32;
        constexpr std::size_t code_page_at = 29;
        constexpr std::uint8_t windows_1252 = 0x03;
        const ShrDateTime today = SHR_DATETIME_NOW();
        out.u8(3);
        for (const int part : {int{today.year_offset}, today.month(), int{today.day}})
            out.u8(static_cast<std::uint8_t>(part));
        out.count(rows);
        // One block for the table, one for each field and the end mark: three fields give 32 * 4 +
        // 1 = 129.
        out.u16(static_cast<std::uint16_t>(block_size * (fields_.size() + 1) + sizeof end_of_fields));
        out.u16(static_cast<std::uint16_t>(record_size()));
        out.zeros(code_page_at - out.size());
        out.u8(windows_1252);
        out.zeros(block_size - out.size());
        for (const Field& field : fields_) {
            out.fixed_string(field.name, longest_name + 1);
            out.u8(static_cast<std::uint8_t>(field.type));
            out.u32(0); // an address in memory
            out.u8(static_cast<std::uint8_t>(field.width));
            out.u8(static_cast<std::uint8_t>(field.places));
            // Fills the block up to 32 bytes. This counts from the start of the file, so the part
            // before the fields has to be exactly one block.
            out.zeros(block_size - out.size() % block_size);
        }
        out.u8(end_of_fields);
    }

    bool is_dbase2_;
    DbaseLimits limits_;
    std::vector<Field> fields_;
};

} // namespace

std::unique_ptr<RowEncoder> make_dbase_encoder(RowFormat dbase2_or_dbase3)
{
    return std::make_unique<DbaseEncoder>(dbase2_or_dbase3 == RowFormat::dbase2);
}

} // namespace kv
