// Importing rows from tab-separated text or through a plug-in. Each item is checked like typed text, so the parent's
// scripts may run for any of them.
#include "gf/data/column_binding.h"
#include "gf/data/dependencies.h"
#include "gf/data/dialog_services.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/definition/services.h"
#include "gf/expr/aggregates.h"
#include "platform/user/clipboard.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "shared/import_file.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Turns a request into rows of the primary buffer, or into criteria in query mode. gf_import_file
// settles the request, with_defaults closes its open ranges, and import_rows picks the source.
// Import then drives either reader, TextReader or the plug-in's ImportFile, through get_item and
// next_row, once begin has found a first row. Since checking an item may run scripts that move or
// delete rows, Import remembers its row by id and looks it up again around each check. The answer
// is a row count or the code that ended the import.
constexpr std::string_view go_on_question = "Item validation error on IMPORT.  Continue IMPORT?";

// Reads tab-separated text as a plug-in reads its file. Lines end with LF or CR LF.
class TextReader {
public:
    explicit TextReader(std::string_view text)
        : rest_(text)
    {
    }

    int32_t begin(int32_t first_row)
    {
        for (int32_t row = 1; row < first_row && !rest_.empty(); ++row)
            next_row();
        // A lone CR is what a blank last line leaves behind, and does not count as a row.
        return rest_.empty() || rest_ == "\r" ? KV_IMPORT_NO_ROW : KV_IMPORT_OK;
    }

    int32_t next_row()
    {
        take_until("\n");
        skip('\n');
        // A line end after the last line starts no further row: two lines that both end with LF
        // give two rows.
        return rest_.empty() ? KV_IMPORT_NO_ROW : KV_IMPORT_OK;
    }

    int32_t get_item(std::string& text)
    {
        if (rest_.empty() || rest_.front() == '\n')
            return KV_IMPORT_END_OF_ROW;
        const bool is_quoted = skip('"');
        if (is_quoted)
            text = take_quoted();
        // For a quoted field this only drops what stands between the closing quote and the next
        // separator.
        const std::string_view field = take_until("\t\r\n");
        if (!is_quoted)
            text = field;
        // A tab or CR is consumed but an LF is left in place, so that the next call answers
        // KV_IMPORT_END_OF_ROW.
        if (!skip('\t'))
            skip('\r');
        return KV_IMPORT_OK;
    }

private:
    bool skip(char wanted)
    {
        const bool found = rest_.starts_with(wanted);
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::string_view take_until(std::string_view stops)
    {
        const std::string_view taken = rest_.substr(0, rest_.find_first_of(stops));
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string take_quoted()
    {
        std::string text(take_until("\""));
        // Two quotes in a row stand for one in the text, and a single one ends the field: after
        // the opening quote, b""c" gives b"c.
        while (skip('"') && skip('"'))
            text.append(1, '"').append(take_until("\""));
        return text;
    }

    std::string_view rest_;
};

// The cell that is being checked is the current one for the parent's scripts, unless they move it themselves.
class BorrowedCell {
public:
    BorrowedCell(GfInstance& instance, int32_t row, int column)
        : instance_(instance)
        , row_(row)
        , outer_row_(std::exchange(instance.data->current_row, row))
        , outer_column_(instance.view->current_column)
    {
        // The view's current column is a place in the tab order, not a column number; a column
        // without a place there gives -1.
        const std::vector<GfObject*>& order = instance.view->tab_order;
        const auto found = std::ranges::find(order, column, &GfObject::column_id);
        instance.view->current_column = found == order.end() ? -1 : static_cast<int>(found - order.begin());
    }

    ~BorrowedCell()
    {
        GfData& data = *instance_.data;
        // A script that moved to another row has chosen its own cell, and both row and column are
        // then left to it.
        if (data.current_row != row_)
            return;
        // Scripts may have deleted rows meanwhile. With an outer row of 7 and 5 rows left, row 4
        // becomes current; with none left, -1.
        data.current_row = std::min(outer_row_, data.primary_count() - 1);
        instance_.view->current_column = outer_column_ < std::ssize(instance_.view->tab_order) ? outer_column_ : -1;
    }

private:
    GfInstance& instance_;
    int32_t row_;
    int32_t outer_row_;
    int outer_column_;
};

class Import {
public:
    Import(GfInstance& instance, const GfImportRequest& request)
        : instance_(instance)
        , data_(*instance.data)
        , request_(request)
        , targets_(gf_fetched_columns(instance.table))
    {
        std::erase_if(targets_, [&](int column) { return column < request.first_target_column; });
        const int wanted = request.last_source_column - request.first_source_column + 1;
        // Only ever shortens the list. import_rows has refused a last source column before the
        // first, so the wanted number is at least 1 and the cast cannot wrap.
        targets_.resize(std::min(targets_.size(), static_cast<size_t>(wanted)));
    }

    // The number of rows, or the code that ended the import. In query mode they fill the criteria from the top.
    template <typename Reader>
    int32_t read_rows(Reader& reader)
    {
        int32_t count = 0;
        // Rows 3 to 5 allow counts 0, 1 and 2, so three rows. start_row comes last in the test
        // because it appends a row, which must not happen beyond the limit.
        while (count <= request_.last_row - request_.first_row && start_row(count)) {
            ++count;
            // The end of the row is the normal outcome. Any other code replaces the count, while
            // the rows stored so far stay.
            if (const int32_t result = read_items(reader); result != KV_IMPORT_END_OF_ROW)
                return result;
            if (reader.next_row() != KV_IMPORT_OK)
                break;
        }
        return count;
    }

private:
    bool start_row(int32_t count)
    {
        if (!data_.query_mode) {
            gf_append_new_row(instance_);
            data_.rows->primary.back().modified = true;
        }
        row_ = data_.query_mode ? count : data_.primary_count() - 1;
        id_ = data_.has_row(row_) ? data_.row(row_).id() : 0;
        // In query mode nothing is appended, so the import ends when the existing criteria rows
        // are used up.
        return data_.has_row(row_);
    }

    template <typename Reader>
    int32_t read_items(Reader& reader)
    {
        std::string text;
        // Negative indexes read and drop the source columns before the first wanted one: with
        // first_source_column 3, items -2 and -1 are dropped and item 0 goes to the first target.
        for (int index = 1 - request_.first_source_column; index < std::ssize(targets_); ++index) {
            if (const int32_t result = reader.get_item(text); result != KV_IMPORT_OK)
                return result;
            // The index test must stay ahead of the lookup in targets_. An empty item leaves the
            // cell as it is.
            if (index < 0 || text.empty() || store(targets_[static_cast<size_t>(index)], text))
                continue;
            if (gf_message_box(instance_, go_on_question, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return gf_import_stopped;
        }
        return KV_IMPORT_END_OF_ROW;
    }

    // False when a script has taken the row away.
    bool find_row()
    {
        row_ = gf_find_row(data_.rows->primary, id_, row_);
        return row_ >= 0;
    }

    // False when the text is refused.
    bool store(int column, std::string text)
    {
        // A row or column that a script removed is no refusal, so the user is not asked about it.
        if (!find_row() || !instance_.table.has_column(column))
            return true;
        const std::optional<GfCodeTable>& codes = instance_.table.column(column).code_hash;
        // Text that matches a display value is replaced by its data before the check; an entry
        // with empty data leaves the text alone.
        if (const GfCodeEntry* entry = codes ? codes->find_display(text) : nullptr; entry && !entry->data.empty())
            text = entry->data;

        const BorrowedCell cell(instance_, row_, column);
        if (data_.query_mode)
            return gf_window_services().set_criteria_from_text(instance_, text, column, row_);
        GfParsedText parsed = gf_window_services().parse_item_text(instance_, text, row_, column, nullptr);
        // Parsing may have run scripts, so the row is looked up again before the value goes in.
        // The answer depends on acceptance alone, not on whether a value was stored.
        if (parsed.value && find_row())
            data_.row(row_).put(column, std::move(*parsed.value));
        return parsed.accepted;
    }

    GfInstance& instance_;
    GfData& data_;
    const GfImportRequest& request_;
    std::vector<int> targets_;
    int32_t row_ = -1;
    uint32_t id_ = 0;
};

GfImportRequest with_defaults(GfImportRequest request, int column_count)
{
    request.first_row = std::max(request.first_row, 1);
    request.last_row = request.last_row < 1 ? std::numeric_limits<int32_t>::max() : request.last_row;
    request.first_source_column = std::max<int16_t>(request.first_source_column, 1);
    request.first_target_column = std::max<int16_t>(request.first_target_column, 1);
    // The last source column that still has a target: with 10 columns, source from 2 and target
    // from 4, it is 8, so that 2 to 8 fill 4 to 10. A first target beyond the table gives a last
    // column before the first, which import_rows refuses.
    const int last_that_fits = std::min<int>(
        request.first_source_column + column_count - request.first_target_column, std::numeric_limits<int16_t>::max());
    if (request.last_source_column < 1 || request.last_source_column > last_that_fits)
        request.last_source_column = static_cast<int16_t>(last_that_fits);
    return request;
}

int32_t import_text(GfInstance& instance, const GfImportRequest& request, std::string_view text)
{
    TextReader reader(text);
    const int32_t result = reader.begin(request.first_row);
    return result == KV_IMPORT_OK ? Import(instance, request).read_rows(reader) : result;
}

int32_t import_through_plugin(GfInstance& instance, const GfImportRequest& request)
{
    ImportFile reader;
    const int32_t result = reader.begin(request.source,
        {.first_row = request.first_row,
            .last_row = request.last_row,
            .first_target_column = request.first_target_column,
            .first_source_column = request.first_source_column,
            .last_source_column = request.last_source_column,
            .window = instance.window.value});
    return result == KV_IMPORT_OK ? Import(instance, request).read_rows(reader) : result;
}

int32_t import_rows(GfInstance& instance, const GfImportRequest& request)
{
    if (request.last_source_column < request.first_source_column)
        return gf_import_bad_columns;
    switch (request.kind) {
    case GfImportKind::Clipboard:
        // The reader only views the text, so this string has to live until the import is over.
        if (const std::optional<std::string> text = GetClipboardData(CF_TEXT))
            return import_text(instance, request, *text);
        return gf_import_no_clipboard_text;
    case GfImportKind::String:
        return import_text(instance, request, request.source);
    case GfImportKind::File:
        return import_through_plugin(instance, request);
    }
    return gf_import_bad_kind;
}

} // namespace

int32_t gf_import_file(GfInstance& window, const GfImportRequest* given)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    const std::optional<GfImportRequest> request = given ? *given : gf_dialog_services().import_file(instance);
    if (!request)
        return 0;
    const ShownWaitCursor wait;
    const GfOutsideQueryMode data_rows(instance, window);
    gf_accept_pending_text(instance);
    // Counted after the pending text is accepted, as that may run scripts that change the number
    // of rows.
    const int32_t first = instance.data->primary_count();
    // Import keeps a reference to the completed request, a temporary that lives until this call
    // returns.
    const int32_t result = import_rows(instance, with_defaults(*request, instance.table.last_column()));

    // Runs after a failed or stopped import too, since rows may have been added before it ended.
    // Totals precede the computed columns, which may read them.
    gf_update_total_aggregates(instance);
    gf_compute_rows_from(instance, first);
    if (first == 0)
        gf_show_rows_from_top(instance);
    else
        gf_show_appended_rows(instance, first);
    gf_window_services().invalidate_rect(instance, nullptr);
    gf_paint_row_change(instance);
    gf_share_refresh_views(instance);
    return result;
}

} // namespace kv
