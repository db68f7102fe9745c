// Reading one row again by its key. Nothing in the row changes unless the database has it.
#include "dbi/literals.h"
#include "dbi/statements.h"
#include "gf/data/column_binding.h"
#include "gf/data/connection.h"
#include "gf/data/window_sync.h"
#include "platform/user/input.h"

namespace kv {

namespace {

// Stands for a select that ran well but found no row under the original key.
constexpr std::string_view row_changed_text = "Row changed between retrieve and reselect.";
constexpr std::string_view error_caption = "Database Error";

// Starts from the fetched columns and drops those that are not updatable, except timestamps. The
// SQL text and the binding both call this, so that the results line up with the columns by
// position.
std::vector<int> reselected_columns(const GfTable& table)
{
    std::vector<int> columns = gf_fetched_columns(table);
    std::erase_if(columns,
        [&](int number) { return !table.column(number).updatable && table.column(number).type != GfType::Timestamp; });
    return columns;
}

// Needs an update table, which the caller has checked. With updatable columns a and b, and a key
// id whose original value is 7, the text is SELECT a, b FROM t WHERE id = 7, apart from how the
// session writes names.
std::string gf_build_reselect_sql(const GfTable& table, DbiSession& session, const GfRow& row)
{
    const auto name = [&](int number) { return dbi_sql_name(session, gf_bare_column_name(table.column(number))); };
    std::string names;
    for (int number : reselected_columns(table))
        names += (names.empty() ? "" : ", ") + name(number);
    std::string conditions;
    for (int number : table.key_columns()) {
        // The original value is used because an edited key is not yet in the database.
        const GfItem& key = row.original(number);
        conditions += (conditions.empty() ? "" : " AND ") + name(number);
        // In SQL a comparison with NULL is never true, so a null key needs its own test.
        conditions += key.is_null() ? " IS NULL" : " = " + gf_sql_literal(session, key, table.column(number).type);
    }
    return "SELECT " + names + " FROM " + dbi_sql_name(session, *table.update_table) + " WHERE " + conditions;
}

// Leaves the values in the session's describe list. Nothing after reporting a failure.
std::optional<std::vector<GfBinding>> fetch_row(GfTable& table, const GfDbConn& connection)
{
    DbiSession& session = connection.session();
    std::optional<std::vector<GfBinding>> bindings;
    // Each request is made only while the result is still OK, so the first failure falls through
    // to the report at the end.
    DBI_PREPARE(session, connection.statement, DbiPrepareMode::Open);
    if (session.result == DBI_RESULT_OK)
        DBI_DESCRIBE(session, DbiPrepareMode::Open);
    if (session.result == DBI_RESULT_OK) {
        bindings = gf_bind_columns(session.describe_list, table, reselected_columns(table));
        // The session's result is still OK here, so the mismatch is reported by its own text and
        // the statement is never executed.
        if (!bindings) {
            connection.report(gf_columns_mismatch_text, error_caption);
            return std::nullopt;
        }
        DBI_EXECUTE(session, true);
    }
    if (session.result == DBI_RESULT_OK)
        DBI_FETCHNEXT(session);
    if (session.result == DBI_RESULT_OK)
        return bindings;
    // An empty result gets its own text and code first, so that the common report below has
    // something to say.
    if (session.result == DBI_RESULT_NO_ROW)
        dbi_fail(session, row_changed_text, gf_row_changed_code);
    connection.report_select_error(error_caption);
    return std::nullopt;
}

// Result and binding are matched by index, so the list must still be the one that was bound. The
// originals and flags are cleared once all values are in, which leaves the row unmodified.
void gf_store_reselected_row(GfRow& row, const DbiColumnList& results, const std::vector<GfBinding>& bindings)
{
    for (size_t index = 0; index < bindings.size(); ++index)
        row.put(bindings[index].column, gf_fetched_item(results[index], bindings[index].type));
    row.forget_originals();
    row.modified = false;
    row.key_changed = false;
}

} // namespace

int gf_reselect_row(GfInstance& instance, int32_t number)
{
    const GfOutsideQueryMode data_rows(instance);
    const GfData& data = *instance.data;
    // Asked again after connecting, in case the table or the rows changed while the connection was
    // made.
    const auto can_reselect = [&] {
        return instance.table.source_kind == GfSourceKind::Select && instance.table.update_table && number >= 1
            && data.has_row(number - 1);
    };
    const ShownWaitCursor wait;
    const std::shared_ptr<GfDbConn> connection = can_reselect() ? gf_db_connect(instance) : nullptr;
    if (!connection || !can_reselect())
        return -1;

    // The preview may let the parent move rows, so the row is found again by its id. Number 5 is
    // index 4; if a row was inserted above it meanwhile, the id leads to index 5.
    const uint32_t id = data.row(number - 1).id();
    connection->statement = gf_build_reselect_sql(instance.table, connection->session(), data.row(number - 1));
    gf_preview_sql(instance, connection->statement);
    const int32_t row = gf_find_row(data.rows->primary, id, number - 1);
    const auto bindings = row >= 0 && connection->usable() ? fetch_row(instance.table, *connection) : std::nullopt;
    if (!bindings)
        return -1;
    // The values lie in the session's describe list, so they are stored before the connection is
    // released. The bindings are a copy of their own and serve the redraw afterwards.
    gf_store_reselected_row(data.row(row), connection->session().describe_list, *bindings);
    connection->release();

    for (const GfBinding& binding : *bindings)
        gf_show_changed_item(instance, row, binding.column);
    gf_paint_row_change(instance);
    return 1;
}

} // namespace kv
