// Importing rows of series, category and value from a string, the clipboard or a file.
// The rows before a failure stay in the graph.
#include "bgraph/graph_data.h"
#include "bgraph/model/graph_record.h"
#include "platform/user/clipboard.h"
#include "shared/import_file.h"
#include "shared/number_text.h"

#include <algorithm>

namespace kv {

namespace {

// Reads rows of three columns and stores each one in the graph as soon as it is complete,
// answering with the number stored or with a code for why it stopped. BGR_IMPORT brings the
// request into range and picks the source. Strings and clipboard text go through TextReader, files
// through ImportFile, and import_rows drives both by the same protocol: begin once, then get_item
// for each column and next_row between rows.
constexpr int no_clipboard_text = -2;
constexpr int import_refused = -4;
constexpr int last_row_when_not_given = 32767;
constexpr int columns_read = 3;

// Tab-separated lines, read as an import plug-in reads a file.
class TextReader {
public:
    explicit TextReader(std::string_view text)
        : rest_(text)
    {
    }

    int begin(int first_row)
    {
        // Skips first_row - 1 lines. A text that ends sooner has no row to give, which import_rows
        // reports as 0 rows imported.
        for (int row = 1; row < first_row; ++row) {
            if (next_row() != KV_IMPORT_OK)
                return KV_IMPORT_NO_ROW;
        }
        return rest_.empty() || rest_ == "\r" ? KV_IMPORT_NO_ROW : KV_IMPORT_OK;
    }

    int next_row()
    {
        const std::size_t end = rest_.find('\n');
        // Drops what is left of the line, unread columns included. A newline at the very end
        // leaves nothing, so it does not add an empty row.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return rest_.empty() ? KV_IMPORT_NO_ROW : KV_IMPORT_OK;
    }

    int get_item(std::string& text)
    {
        if (rest_.empty() || rest_.front() == '\n')
            return KV_IMPORT_END_OF_ROW;
        text = rest_.substr(0, rest_.find_first_of("\t\r\n"));
        rest_.remove_prefix(text.size());
        // Takes the tab or carriage return but leaves the newline, which get_item needs to report
        // the end of the row and next_row to find the end of this line. "a\tb\r\n" gives "a", then
        // "b", then the end of the row.
        if (!rest_.empty() && rest_.front() != '\n')
            rest_.remove_prefix(1);
        return KV_IMPORT_OK;
    }

private:
    std::string_view rest_;
};

struct Row {
    std::string series;
    std::string category;
    std::string value;
};

struct Selection {
    BgrImportSource source;
    int first_row;
    int last_row;
    int first_column;
};

template <typename Reader>
int read_row(Reader& reader, int first_column, Row& row)
{
    int status = KV_IMPORT_OK;
    // Columns before the wanted ones are read into row.series and overwritten. A first_column of 3
    // discards two items.
    for (int column = 1; column < first_column && status == KV_IMPORT_OK; ++column)
        status = reader.get_item(row.series);
    for (std::string* item : {&row.series, &row.category, &row.value}) {
        // After a failure the remaining fields keep the texts of the row before, so the row may be
        // used only if the status is KV_IMPORT_OK.
        if (status == KV_IMPORT_OK)
            status = reader.get_item(*item);
    }
    return status;
}

// A plug-in writes numbers as the user would; the texts of scripts and the clipboard are plain.
double number_in(std::string_view item, BgrImportSource source)
{
    if (source == BgrImportSource::file && SHR_STR_IS_NUMBER(item))
        return leading_double(SHR_NUM_TEXT_NORMALIZE(item));
    return leading_double(item);
}

bool store_row(BgrGraph& graph, const Row& row, BgrImportSource source)
{
    BgrSeries* found = bgr_find_series_by_name(graph, row.series);
    // Position 0 appends, so new series stand in the order in which their names first appear.
    BgrSeries& series = found ? *found : bgr_create_series(graph, row.series, 0);
    const double value = number_in(row.value, source);
    // Set here because bgr_series_insert_xy_item gets no graph that it could mark.
    graph.dirty = true;
    // In a scatter graph the category column holds the x value, so it is parsed as a number;
    // elsewhere it is the item's label.
    if (graph.family == BgrFamily::scatter)
        return bgr_series_insert_xy_item(series, 0, number_in(row.category, source), value) > 0;
    return bgr_series_set_item(graph, series, 0, row.category, value) > 0;
}

// `status` is what beginning to read gave.
template <typename Reader>
int import_rows(BgrGraph& graph, Reader& reader, int status, const Selection& wanted)
{
    int imported = 0;
    Row row;
    // Both ends count: rows 3 to 5 allow imported to be 0, 1 and 2 at this test, which makes three
    // rows. A last row before the first imports nothing.
    while (status == KV_IMPORT_OK && imported <= wanted.last_row - wanted.first_row) {
        status = read_row(reader, wanted.first_column, row);
        if (status != KV_IMPORT_OK)
            break;
        if (!store_row(graph, row, wanted.source))
            return import_refused;
        ++imported;
        status = reader.next_row();
    }
    // Running out of rows is the normal end. Any other status, such as that of a row with too few
    // columns, replaces the count, although earlier rows are already stored.
    return status == KV_IMPORT_OK || status == KV_IMPORT_NO_ROW ? imported : status;
}

int import_text(BgrGraph& graph, std::string_view text, const Selection& wanted)
{
    TextReader reader(text);
    return import_rows(graph, reader, reader.begin(wanted.first_row), wanted);
}

int import_file(BgrGraph& graph, std::string_view path, const Selection& wanted)
{
    KvImportContext context{};
    context.first_row = wanted.first_row;
    context.last_row = wanted.last_row;
    context.first_target_column = 1;
    context.first_source_column = static_cast<int16_t>(wanted.first_column);
    // The last column is included, so a first column of 2 gives 4.
    context.last_source_column = static_cast<int16_t>(wanted.first_column + columns_read - 1);
    context.window = graph.window.value;
    ImportFile reader;
    return import_rows(graph, reader, reader.begin(path, context), wanted);
}

} // namespace

int BGR_IMPORT(BgrGraph* graph, const BgrImportRequest& request)
{
    // The upper limit on first_column keeps the last column, computed in import_file, within an
    // int16_t.
    const Selection wanted{request.kind, std::max(request.first_row, 1),
        request.last_row < 1 ? last_row_when_not_given : request.last_row,
        std::clamp(request.first_column, 1, INT16_MAX - columns_read)};
    switch (request.kind) {
    case BgrImportSource::clipboard: {
        const auto text = GetClipboardData(CF_TEXT);
        return text ? import_text(*graph, *text, wanted) : no_clipboard_text;
    }
    case BgrImportSource::string:
        return import_text(*graph, request.source, wanted);
    case BgrImportSource::file:
        return import_file(*graph, request.source, wanted);
    }
    return import_refused;
}

} // namespace kv
