// The binary spreadsheet formats: the Excel worksheet (BIFF2), WKS and WK1. All three are sequences
// of records, each a 16-bit type, a 16-bit length and that many bytes.
#include <algorithm>

#include "shared/byte_stream.h"
#include "shared/writers/row_encoder.h"

namespace kv {
namespace {

// Writes cells as the records of two families of worksheet files. Both encoders turn each cell
// into a record at once, but keep these in a buffer of their own, because the size of the table
// stands before the cells in the file and is known only in finish(). There the opening records,
// the buffer and the closing record are put together. A cell becomes a number if it has a
// spreadsheet number, otherwise a label, and a null leaves no record.
constexpr std::size_t most_columns = 256;

// Starts a record, and fills in its length when it goes out of scope.
class Record {
public:
    template <typename Type>
    Record(ByteWriter& out, Type type)
        : out_(out)
    {
        // The length is not known yet, so a zero holds its place until the destructor.
        out_.u16(static_cast<std::uint16_t>(type));
        out_.u16(0);
        start_ = out_.size();
    }
    // Counts all that was written since the head, so a record has to go out of scope before the
    // next begins in the same writer. An Excel number has 7 bytes of cell head and 8 of value,
    // which makes 15.
    ~Record() { out_.patch_u16(start_ - sizeof(std::uint16_t), static_cast<std::uint16_t>(out_.size() - start_)); }
    // A copy would fill in the length a second time, perhaps after more had been written.
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

private:
    ByteWriter& out_;
    std::size_t start_ = 0;
};

// With no words this is a record of length zero, as the end records are. Each word is cut to 16
// bits.
template <typename Type>
void write_words(ByteWriter& out, Type type, std::initializer_list<std::size_t> words)
{
    const Record record(out, type);
    for (const std::size_t word : words)
        out.u16(static_cast<std::uint16_t>(word));
}

enum class ExcelRecord : std::uint16_t {
    dimensions = 0x00,
    number = 0x03,
    label = 0x04,
    begin = 0x09,
    end = 0x0A,
    picture = 0x1E,
    font = 0x31,
    code_page = 0x42,
    cell_format = 0x43,
};

class ExcelEncoder final : public RowEncoder {
public:
    bool add(const RowCell& cell) override
    {
        // Rows count from 0, so at most 65535 are accepted and their number still fits the 16 bits
        // in the dimensions.
        if (cell.row >= most_rows || cell.column >= most_columns)
            return false;
        // Dates and times come here as numbers and get their look from the picture. A date before
        // 1900 has no number and becomes a label.
        if (const auto number = cell.spreadsheet_number()) {
            const Record record(cells_, ExcelRecord::number);
            write_cell_head(cell, picture_number(cell.type));
            cells_.f64(*number);
        } else if (!cell.is_null()) {
            const std::string text = cell.text();
            // Checked before the record is begun, so that a refusal leaves no half-written record
            // in the buffer.
            if (text.size() > longest_text)
                return false;
            const Record record(cells_, ExcelRecord::label);
            write_cell_head(cell, 0);
            write_text(cells_, text);
        }
        return true;
    }

    std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) override
    {
        ByteWriter out;
        write_words(out, ExcelRecord::begin, {version, worksheet_kind});
        write_words(out, ExcelRecord::code_page, {code_page});
        write_font(out);
        for (const std::string_view picture : spreadsheet_pictures) {
            const Record record(out, ExcelRecord::picture);
            write_text(out, picture);
        }
        // Cell format 0 uses picture 0 and so on, which lets write_cell_head() use one number for
        // both.
        for (std::size_t picture = 0; picture < std::size(spreadsheet_pictures); ++picture)
            write_words(out, ExcelRecord::cell_format, {0, picture});
        // First row, end of rows, first column, end of columns; each end is one past the last, so
        // the plain counts fit.
        write_words(out, ExcelRecord::dimensions, {0, rows, 0, columns.size()});
        out.bytes(cells_.data());
        write_words(out, ExcelRecord::end, {});
        return std::string(text_of(out.data()));
    }

private:
    static constexpr std::size_t most_rows = 65535;
    static constexpr std::size_t longest_text = 255;
    static constexpr std::size_t version = 2;
    static constexpr std::size_t worksheet_kind = 0x10;
    static constexpr std::size_t code_page = 1252;

    static void write_text(ByteWriter& out, std::string_view text)
    {
        // The length is a single byte, which is why longest_text is 255.
        out.u8(static_cast<std::uint8_t>(text.size()));
        out.bytes(bytes_of(text));
    }

    static void write_font(ByteWriter& out)
    {
        // The height is in twentieths of a point.
        constexpr std::uint16_t ten_points = 200;
        const Record record(out, ExcelRecord::font);
        out.u16(ten_points);
        out.u16(0); // neither bold nor italic
        write_text(out, "Arial");
    }

    // There is one cell format for each picture, under the same number.
    void write_cell_head(const RowCell& cell, std::uint8_t picture)
    {
        cells_.u16(static_cast<std::uint16_t>(cell.row));
        cells_.u16(static_cast<std::uint16_t>(cell.column));
        cells_.u8(picture);
        cells_.u8(picture);
        cells_.u8(0); // alignment and borders
    }

    ByteWriter cells_;
};

enum class WorksheetRecord : std::uint16_t { begin = 0x00, end = 0x01, range = 0x06, number = 0x0E, label = 0x0F };

// The number goes into the opening record and tells a reader which of the two versions it has.
struct WorksheetVersion {
    std::size_t number;
    std::size_t most_rows;
};

constexpr WorksheetVersion wks_version{0x0404, 2048};
constexpr WorksheetVersion wk1_version{0x0406, 8192};

// The labels of these worksheets are in code page 850, in which control characters switch to others.
std::string worksheet_label(std::string text)
{
    constexpr unsigned char first_mapped = 0xA0;
    // Has to hold 96 bytes, one for each code from 0xA0 to 0xFF, in that order.
    constexpr std::string_view code_page_850 =
        "\xFF\xAD\xBD\x9C\xCF\xBE\xDD\xF5\xF9\xB8\xA6\xAE\xAA\xF0\xA9\xEE\xF8\xF1\xFD\xFC\xEF\xE6\xF4\xFA"
        "\xF7\xFB\xA7\xAF\xAC\xAB\xF3\xA8\xB7\xB5\xB6\xC7\x8E\x8F\x92\x80\xD4\x90\xD2\xD3\xDE\xD6\xD7\xD8"
        "\xD1\xA5\xE3\xE0\xE2\xE5\x99\x9E\x9D\xEB\xE9\xEA\x9A\xED\xE8\xE1\x85\xA0\x83\xC6\x84\x86\x91\x87"
        "\x8A\x82\x88\x89\x8D\xA1\x8C\x8B\xD0\xA4\x95\xA2\x93\xE4\x94\xF6\x9B\x97\xA3\x96\x81\xEC\xE7\x98";
    for (char& c : text) {
        // A plain char may be signed, and the codes from 0x80 would then compare as negative.
        const auto code = static_cast<unsigned char>(c);
        // Each character is replaced by exactly one, so the length checked before the call still
        // holds. Control characters become blanks and codes from 0x7F to 0x9F question marks.
        if (code >= first_mapped)
            c = code_page_850[code - first_mapped];
        else if (code < ' ')
            c = ' ';
        else if (code > '~')
            c = '?';
    }
    return text;
}

class WorksheetEncoder final : public RowEncoder {
public:
    explicit WorksheetEncoder(WorksheetVersion version)
        : version_(version)
    {
    }

    bool add(const RowCell& cell) override
    {
        if (cell.row >= version_.most_rows || cell.column >= most_columns)
            return false;
        if (const auto number = cell.spreadsheet_number()) {
            const Record record(cells_, WorksheetRecord::number);
            write_cell_head(cell, format_of(cell.type));
            cells_.f64(*number);
        } else if (!cell.is_null()) {
            const std::string text = cell.text();
            // The limit is for the text alone, without the alignment mark that is put in front of
            // it.
            if (text.size() > longest_text)
                return false;
            const Record record(cells_, WorksheetRecord::label);
            write_cell_head(cell, CellFormat::standard);
            // The text abc is stored as 'abc. worksheet_label() has already turned any zero byte
            // within the text into a blank, so none can end the string early.
            cells_.c_string(left_aligned + worksheet_label(text));
        }
        return true;
    }

    std::optional<std::string> finish(std::size_t rows, const RowColumns& columns) override
    {
        // This range names the last column and row, not their number: 3 gives 2. An empty table
        // gives 0, where a plain subtraction would wrap around.
        const auto last_of = [](std::size_t count) { return std::max<std::size_t>(count, 1) - 1; };
        ByteWriter out;
        write_words(out, WorksheetRecord::begin, {version_.number});
        write_words(out, WorksheetRecord::range, {0, 0, last_of(columns.size()), last_of(rows)});
        out.bytes(cells_.data());
        write_words(out, WorksheetRecord::end, {});
        return std::string(text_of(out.data()));
    }

private:
    // These go into the first byte of a cell, where the Excel format has numbers of pictures
    // instead.
    enum class CellFormat : std::uint8_t { date = 0xF2, time = 0xF7, standard = 0xFF };
    static constexpr std::size_t longest_text = 239;
    static constexpr char left_aligned = '\'';

    static CellFormat format_of(RowColumnType type)
    {
        if (type == RowColumnType::time)
            return CellFormat::time;
        // A datetime is shown as a date, though its number keeps the time as a fraction.
        return type == RowColumnType::date || type == RowColumnType::datetime ? CellFormat::date : CellFormat::standard;
    }

    void write_cell_head(const RowCell& cell, CellFormat format)
    {
        cells_.u8(static_cast<std::uint8_t>(format));
        // Column before row, the other way round than in the Excel cells; the range in finish()
        // has the same order.
        cells_.u16(static_cast<std::uint16_t>(cell.column));
        cells_.u16(static_cast<std::uint16_t>(cell.row));
    }

    WorksheetVersion version_;
    ByteWriter cells_;
};

} // namespace

std::unique_ptr<RowEncoder> make_excel_encoder()
{
    return std::make_unique<ExcelEncoder>();
}

std::unique_ptr<RowEncoder> make_worksheet_encoder(RowFormat wks_or_wk1)
{
    // Every format other than WKS gets the WK1 version, with its 8192 rows.
    return std::make_unique<WorksheetEncoder>(wks_or_wk1 == RowFormat::wks ? wks_version : wk1_version);
}

} // namespace kv
