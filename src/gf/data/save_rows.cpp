// Save Rows As: which columns and values go to the writer of a format.
#include "gf/data/connection.h"
#include "gf/data/dialog_services.h"
#include "gf/data/window_sync.h"
#include "platform/kernel/profile.h"
#include "platform/user/input.h"
#include "shared/strings.h"

#include <cstdlib>

namespace kv {

namespace {

// A type without a counterpart gives nothing, and write_rows then leaves that column out of the
// output.
std::optional<RowColumnType> saved_type(GfType type)
{
    if (type == GfType::Decimal)
        return RowColumnType::decimal;
    if (type >= GfType::String && type <= GfType::Time)
        return static_cast<RowColumnType>(type); // these five have the same numbers
    return std::nullopt;
}

// The width means different things by type: for decimals it is the number of decimals, and for
// strings the declared length less one.
int saved_width(const GfColumn& column)
{
    if (column.type == GfType::Decimal)
        return column.decimals;
    return column.type == GfType::String ? column.length - 1 : column.length;
}

// With a session, dates and times are written as its database wants them.
bool write_item(RowWriter& writer, const GfItem& item, GfType type, DbiSession* session)
{
    switch (item.kind()) {
    case GfItem::Kind::Text:
        return writer.value(item.text());
    case GfItem::Kind::Number:
        return writer.value(item.number());
    case GfItem::Kind::Decimal:
        return writer.value(item.decimal());
    case GfItem::Kind::DateTime:
        if (session)
            return writer.value(std::string_view(gf_sql_literal(*session, item, type)));
        return writer.value(with_missing_parts_filled(item.datetime()));
    default:
        return writer.value({});
    }
}

// All columns are declared to the writer before the first value. Their numbers are remembered so
// that each row gives its values for the same columns in the same order. Only the primary buffer
// is written, and the first failure stops the work before the writer is closed.
bool write_rows(const GfInstance& instance, RowWriter& writer, DbiSession* session)
{
    std::vector<int> columns;
    for (int number = 1; number <= instance.table.last_column(); ++number) {
        const GfColumn& column = instance.table.column(number);
        const std::optional<RowColumnType> type = saved_type(column.type);
        if (!type)
            continue;
        const std::string name(gf_bare_column_name(column));
        // A column without a name is called after its number, such as col_3. Skipped columns still
        // count, so the number is that of the table, not the position in the output.
        if (!writer.column(name.empty() ? "col_" + std::to_string(number) : name, saved_width(column), *type))
            return false;
        columns.push_back(number);
    }
    for (const GfRow& row : instance.data->rows->primary) {
        for (int number : columns) {
            if (!write_item(writer, row.item(number), instance.table.column(number).type, session))
                return false;
        }
    }
    return writer.close();
}

bool wants_batch_dialect(const GfLogin& login)
{
    const std::string dbms = GetProfileString("Gridform", "BatchDialectDBMS", "");
    return !dbms.empty() && ascii_iequals(dbms, login.dbms.value_or(""));
}

} // namespace

int32_t gf_save_rows_as(GfInstance& instance, std::string_view file_name, int format)
{
    const int code = std::abs(format);
    // The sign is separate from the format: a negative number picks the same format as its
    // absolute value. An unknown number falls back to excel.
    const bool is_known = code >= static_cast<int>(RowFormat::excel) && code <= static_cast<int>(RowFormat::clipboard);
    std::optional<GfSaveRequest> request =
        GfSaveRequest{std::string(file_name), is_known ? static_cast<RowFormat>(code) : RowFormat::excel, format < 0};
    // The dialog is needed when the format is 0 or the file has no name. The clipboard needs no
    // file, so it goes ahead without asking.
    if (request->format != RowFormat::clipboard && (format == 0 || file_name.empty()))
        request = gf_dialog_services().save_rows(instance, *request);
    // No request came back from the dialog, so the call ends before pending text is accepted or a
    // writer is opened.
    if (!request)
        return -1;

    const ShownWaitCursor wait;
    const GfOutsideQueryMode data_rows(instance);
    // Text still in the editor goes into the rows first, so that the saved output includes it.
    gf_accept_pending_text(instance);
    const bool is_sql = request->format == RowFormat::sql && instance.table.source_kind != GfSourceKind::None;
    // Only SQL output from a table with a source connects to the database. Without a connection
    // the dates and times are written in the general form instead of as literals.
    const std::shared_ptr<GfDbConn> connection = is_sql ? gf_db_connect(instance) : nullptr;
    const RowWriterOptions options{request->headers, is_sql && wants_batch_dialect(instance.data->login)};
    const std::unique_ptr<RowWriter> writer = open_row_writer(request->format, request->file_name, options);
    const bool written = write_rows(instance, *writer, connection ? &connection->session() : nullptr);
    // Zero is a success with no rows, while -1 means that writing failed.
    return written ? instance.data->primary_count() : -1;
}

} // namespace kv
