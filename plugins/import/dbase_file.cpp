// Reads dBASE II and dBASE III tables. Deleted records are passed over. A memo field is empty, as
// its text is in another file.
#include <algorithm>
#include <optional>
#include <string_view>

#include "row_reader.h"

namespace kv {
namespace {

// Turns the bytes of a table file into rows of text items. read_header checks the header against
// the file's length and gives a Table, or nothing when they do not fit; make_row_reader builds a
// DbaseReader only from such a Table. read_row then finds records by arithmetic alone and relies
// on those checks, while item_text turns the stored bytes of a field into its item.
constexpr char end_of_fields = '\r';
constexpr char deleted_mark = '*';
constexpr std::size_t type_in_field = 11;

// Where the two versions keep things in their headers.
struct HeaderLayout {
    std::size_t count_at;
    std::size_t count_size;
    std::size_t record_size_at;
    std::size_t fields_at;
    std::size_t field_size;
    std::size_t width_in_field;
};

constexpr HeaderLayout dbase2_layout{1, 2, 6, 8, 16, 12};
constexpr HeaderLayout dbase3_layout{4, 4, 10, 32, 32, 16};
constexpr std::size_t dbase2_header_size = 521;
constexpr std::size_t dbase3_header_size_at = 8;

// The offset counts from the start of the record. Byte 0 is the deletion mark, so the first field
// is at 1.
struct Field {
    char type;
    std::size_t offset;
    std::size_t width;
};

struct Table {
    std::vector<Field> fields;
    std::size_t first_record = 0;
    std::size_t record_size = 0;
    std::size_t record_count = 0;
};

// Numbers are stored low byte first, so the loop runs from the last byte down: the bytes 34 12
// (hex) give 0x12, then 0x1234. The caller keeps offset + size within bytes.
std::size_t number_at(std::string_view bytes, std::size_t offset, std::size_t size)
{
    std::size_t number = 0;
    while (size-- > 0)
        number = number << 8 | static_cast<unsigned char>(bytes[offset + size]);
    return number;
}

std::optional<Table> read_header(std::string_view file)
{
    if (file.size() <= dbase3_layout.fields_at)
        return std::nullopt;
    constexpr int version_bits = 0x07; // the others tell of memo files
    const bool is_dbase2 = file.front() == 2;
    if (!is_dbase2 && (file.front() & version_bits) != 3)
        return std::nullopt;

    const HeaderLayout& layout = is_dbase2 ? dbase2_layout : dbase3_layout;
    Table table{.first_record = is_dbase2 ? dbase2_header_size : number_at(file, dbase3_header_size_at, 2),
        .record_size = number_at(file, layout.record_size_at, 2),
        .record_count = number_at(file, layout.count_at, layout.count_size)};
    // This also puts first_record within the file, which the loop below needs to index the field
    // descriptions.
    if (table.first_record + table.record_count * table.record_size > file.size())
        return std::nullopt;

    std::size_t offset = sizeof deleted_mark;
    // Ends at the mark or at the end of the header. For dBASE II, steps of 16 from 8 within 521
    // bytes allow at most 32 fields.
    for (std::size_t at = layout.fields_at; at + layout.field_size <= table.first_record && file[at] != end_of_fields;
        at += layout.field_size) {
        table.fields.push_back({file[at + type_in_field], offset, number_at(file, at + layout.width_in_field, 1)});
        offset += table.fields.back().width;
    }
    // A record size of 0 fails here too, as offset starts at 1, so read_row can look at the first
    // byte of a record.
    if (table.fields.empty() || offset > table.record_size)
        return std::nullopt;
    return table;
}

std::string item_text(char type, std::string_view stored, char decimal_separator)
{
    constexpr std::size_t date_width = 8;
    std::string text(stored.substr(0, stored.find('\0')));
    // For text of blanks only, npos + 1 is 0 and everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (type == 'M' || (type == 'L' && text == "?"))
        return {};
    // The later hyphen goes in first, so that position 4 still holds: 20240131, 202401-31,
    // 2024-01-31.
    if (type == 'D' && text.size() == date_width)
        return text == "00000000" ? "" : text.insert(6, "-").insert(4, "-");
    if (type == 'N' || type == 'F') {
        text.erase(0, text.find_first_not_of(' '));
        std::ranges::replace(text, '.', decimal_separator);
    }
    return text;
}

class DbaseReader final : public RowReader {
public:
    DbaseReader(std::string contents, Table table, char decimal_separator)
        : contents_(std::move(contents))
        , table_(std::move(table))
        , decimal_separator_(decimal_separator)
    {
    }

    bool read_row(std::vector<std::string>& items) override
    {
        while (next_ < table_.record_count) {
            const std::size_t start = table_.first_record + next_++ * table_.record_size;
            const std::string_view record = std::string_view(contents_).substr(start, table_.record_size);
            if (record.front() == deleted_mark)
                continue;
            for (const Field& field : table_.fields)
                items.push_back(item_text(field.type, record.substr(field.offset, field.width), decimal_separator_));
            return true;
        }
        return false;
    }

private:
    std::string contents_;
    Table table_;
    char decimal_separator_;
    std::size_t next_ = 0;
};

} // namespace

std::unique_ptr<RowReader> make_row_reader(std::string contents, char decimal_separator)
{
    auto table = read_header(contents);
    return table ? std::make_unique<DbaseReader>(std::move(contents), std::move(*table), decimal_separator) : nullptr;
}

} // namespace kv
