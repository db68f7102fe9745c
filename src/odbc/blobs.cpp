// Reading and writing one long value, on a statement of its own. In a text column the bytes are text,
// and are converted like any other.
#include "dbi/select_scan.h"
#include "odbc/handlers.h"
#include "odbc/types.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

struct BlobColumn {
    // As the driver reports it; odb_write_blob passes it back when it binds the parameter.
    SQLSMALLINT sql_type = 0;
    bool is_text = false;

    SQLSMALLINT c_type() const { return is_text ? SQL_C_CHAR : SQL_C_BINARY; }
};

BlobColumn describe_first_column(const OdbSource& source, const OdbStatement& statement)
{
    BlobColumn column;
    // Only the type is asked for; null pointers skip the name, size and the rest. The statement
    // must already have been executed.
    statement.check(
        SQLDescribeCol(statement.handle(), 1, nullptr, 0, nullptr, &column.sql_type, nullptr, nullptr, nullptr));
    const DbiType type = odb_column_type(source, column.sql_type, {}).dbi_type;
    column.is_text = type == DBI_TYPESTRINGLONG || type == DBI_TYPEVCHAR || type == DBI_TYPECHAR;
    return column;
}

// Even an empty value needs its one piece.
void send_in_pieces(const OdbStatement& statement, std::string_view bytes, std::size_t piece_size)
{
    // With a single parameter the token has nothing to tell apart and is not looked at.
    SQLPOINTER token = nullptr;
    if (const SQLRETURN code = SQLParamData(statement.handle(), &token); code != SQL_NEED_DATA)
        throw statement.failure(code);
    do {
        // Ten bytes with a piece size of four go out as 4, 4 and 2. The piece size must be above
        // zero, or the rest would never get shorter.
        const std::string_view piece = bytes.substr(0, piece_size);
        statement.check(
            SQLPutData(statement.handle(), const_cast<char*>(piece.empty() ? "" : piece.data()), std::ssize(piece)));
        bytes.remove_prefix(piece.size());
    } while (!bytes.empty());
    // This second call tells the driver that the value is complete and lets the update run. No
    // data means that no row matched, which is not an error here.
    if (const SQLRETURN code = SQLParamData(statement.handle(), &token); code != SQL_NO_DATA_FOUND)
        statement.check(code);
}

} // namespace

void odb_read_blob(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    const OdbStatement statement(block.connection);
    // Set before the select is executed so that it applies to the result; zero leaves the driver's
    // own limit.
    if (block.source.max_blob_size != 0)
        statement.try_option(SQL_MAX_LENGTH, static_cast<SQLULEN>(block.source.max_blob_size));
    const DbiBlobColumn& blob = odb_arguments<DBI_REQ_READ_BLOB>(session);
    // The session's text supplies all that follows the column, such as "from docs where id = 3".
    statement.execute(fmt::format("select {} {}", blob.column, session.sql_text));
    const BlobColumn column = describe_first_column(block.source, statement);

    // A missing row, a null and an empty value all end up as empty bytes and are reported as no
    // data.
    std::string bytes = statement.fetch() ? statement.bytes(1, column.c_type()).value_or("") : "";
    if (bytes.empty())
        throw statement.failure(SQL_NO_DATA_FOUND);
    dbi_answer<DBI_REQ_READ_BLOB>(session, column.is_text ? from_utf8(bytes) : std::move(bytes));
}

// Answers the number of rows written.
void odb_write_blob(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    const DbiBlobWrite& blob = odb_arguments<DBI_REQ_WRITE_BLOB>(session);
    const std::string& column_name = blob.column;
    const std::string& table = blob.table;
    // The condition is never true, so the type is learned without fetching a value. The probe
    // statement is gone before the update is prepared.
    const BlobColumn column = [&] {
        const OdbStatement probe(block.connection);
        probe.execute(fmt::format("select {} from {} where 1 = 2", column_name, table));
        return describe_first_column(block.source, probe);
    }();

    std::string_view bytes = blob.bytes;
    // Declared outside the condition because the view may point into it until the last piece is
    // sent.
    const std::string converted = column.is_text ? to_utf8(bytes) : "";
    if (column.is_text)
        bytes = converted;
    // Only the where clause of the caller's text is kept; without one the update covers every row.
    const std::optional<DbiTextSpan> where = DBI_LOOKFORKEYWORD(session.sql_text, "where");
    const std::string sql = fmt::format(
        " update {} set {} = ? {}", table, column_name, where ? session.sql_text.substr(where->offset) : "");

    // Announces that the value follows in pieces: ten bytes are encoded as -110. The driver reads
    // this variable during SQLExecute, so it must still exist then.
    SQLLEN length = SQL_LEN_DATA_AT_EXEC(std::ssize(bytes));
    const OdbStatement statement(block.connection);
    statement.check(SQLPrepare(statement.handle(), OdbArgument(sql).data(), SQL_NTS));
    statement.check(SQLBindParameter(statement.handle(), 1, SQL_PARAM_INPUT, column.c_type(), column.sql_type,
        bytes.size(), 0, &length, 0, &length));
    if (const SQLRETURN code = SQLExecute(statement.handle()); code == SQL_NEED_DATA)
        send_in_pieces(statement, bytes, static_cast<std::size_t>(block.source.blob_segment));
    else
        statement.check(code);

    // The one stands if the driver does not set a count.
    SQLLEN rows = 1;
    SQLRowCount(statement.handle(), &rows);
    block.side_rows = rows;
    dbi_answer<DBI_REQ_WRITE_BLOB>(session, rows);
}

} // namespace kv
