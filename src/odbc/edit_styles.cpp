// Storing and deleting edit styles. A stored row is identified by name, counter and sequence together,
// so a row that somebody else changed meanwhile is not overwritten.
#include "dbi/literals.h"
#include "odbc/catalog_tables.h"
#include "odbc/handlers.h"

#include <fmt/core.h>

namespace kv {
namespace {

// The column is a signed integer, and the top bit is in use.
std::int32_t stored_flags(const DbiAttrEntry& row)
{
    // The cast keeps the bit pattern, so flags of 0x80000000 are written as -2147483648, which a
    // signed 32-bit column can hold, and not as 2147483648.
    return static_cast<std::int32_t>(row.flags);
}

// Takes the row as it was loaded, not as edited: an update passes its new values apart from these.
// When no row matches all three values, the statement changes nothing.
std::string row_condition(const OdbSource& source, const DbiAttrEntry& stored)
{
    return fmt::format("where kve_name = {} and  kve_cntr =  {}  and  kve_seqn =  {} ",
        dbi_string_literal(stored.name, source.backslash_escapes), stored.counter, stored.sequence);
}

// The statement names no columns, so the values must stand in the order of the table's own
// columns.
std::string odb_insert_catedt_row(const OdbSource& source, std::string_view table, const DbiAttrEntry& row)
{
    return fmt::format("insert into {} values({}, {}, {}, {}, {}, {}, {} )", table,
        dbi_string_literal(row.name, source.backslash_escapes), odb_text_or_null(source, row.value), row.type,
        row.counter, row.sequence, stored_flags(row), odb_text_or_null(source, row.second_text));
}

// New values come from `row`, the condition from `stored`. Name and sequence are not set, so the
// stored row keeps both.
std::string odb_update_catedt_row(
    const OdbSource& source, std::string_view table, const DbiAttrEntry& row, const DbiAttrEntry& stored)
{
    return fmt::format("update {} set kve_edit = {}, kve_type = {} , kve_cntr = {} , kve_flag = {} , kve_work = {} {}",
        table, odb_text_or_null(source, row.value), row.type, row.counter, stored_flags(row),
        odb_text_or_null(source, row.second_text), row_condition(source, stored));
}

} // namespace

// Rows with counter 0 replace the stored ones in order; stored rows that are left over are deleted.
void odb_save_edit_style(DbiSession& session)
{
    std::vector<DbiAttrEntry>* edited = odb_arguments<DBI_REQ_EDIT_UPDATE>(session).rows;
    if (!edited)
        odb_throw(odb_text::internal_error);
    std::vector<DbiAttrEntry>& rows = *edited;
    const OdbSource& source = odb_block(session).source;
    const std::string table = odb_catalog_name(session, odb_style_catalog);
    // Two value-initialized iterators compare equal, so without a stored range every edited row
    // becomes an insert.
    DbiAttrHash::const_iterator stored{};
    DbiAttrHash::const_iterator end{};
    // The first row alone decides for the whole list: its counter and its name select the stored
    // range.
    if (!rows.empty() && rows.front().counter == 0 && session.editstyle_hash)
        std::tie(stored, end) = session.editstyle_hash->equal_range(rows.front().name);

    for (DbiAttrEntry& row : rows) {
        // Three edited rows against two stored ones give two updates and one insert; one against
        // three gives one update and two deletes.
        if (stored == end) {
            session.syntax_list.push_back(odb_insert_catedt_row(source, table, row));
            continue;
        }
        // A stored counter of 4 becomes 5, so a condition that still asks for 4 no longer matches.
        // The caller's row gets the new counter too.
        row.counter = stored->second.counter + 1;
        session.syntax_list.push_back(odb_update_catedt_row(source, table, row, stored->second));
        ++stored;
    }
    for (; stored != end; ++stored)
        session.syntax_list.push_back(fmt::format("Delete from {} {}", table, row_condition(source, stored->second)));
}

// Runs its statement at once, where saving only adds statements to the session's syntax list. The
// style's name arrives in `sql_text`.
void odb_delete_edit_style(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const bool ends_transaction = !block.source.autocommit;
    try {
        OdbStatement(block.connection)
            .execute(fmt::format("delete from {} where kve_name = {}", odb_catalog_name(session, odb_style_catalog),
                dbi_string_literal(session, session.sql_text)));
    } catch (const OdbFailure& failure) {
        if (ends_transaction)
            odb_rollback(session);
        odb_throw(failure.text, SQL_ERROR);
    }
    // The commit stands outside the try block, so a failure of its own reaches the caller as it
    // was thrown.
    if (ends_transaction)
        odb_commit(session);
}

} // namespace kv
