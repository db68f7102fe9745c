// What the driver keeps for one session: its connection, its open statement, and what it learned about
// the data source when it connected. Catalog requests use statements of their own, so only a new
// statement, a cancel or the end of a transaction closes the session's result.
#pragma once

#include "odbc/handles.h"
#include "odbc/messages.h"

#include <set>

namespace kv {

struct OdbTypeEntry {
    std::string type_name;
    std::string create_params;
    SQLSMALLINT data_type = 0;   // the id that callers know it by
    SQLSMALLINT source_type = 0; // as the data source reported it
    std::int32_t precision = 0;
    std::int32_t default_length = 0;
    std::int32_t fetch_length = 0; // 0: the column's own size
    DbiType dbi_type = DBI_TYPECHAR;
    int order = 0;
};

enum class OdbOuterJoins : std::uint8_t { None, OwnSyntax, EscapeClause };

// Options of the DBParm string.
struct OdbOptions {
    std::string connect_string;
    std::string catalog_owner;
    OdbObjectName table_criteria;
    bool delimit_identifiers = true;
    SQLUSMALLINT cursor_lock = 0; // 0: not set
    SQLLEN cursor_scroll = SQL_SCROLL_FORWARD_ONLY;
    bool async_mode = false;
    std::int32_t get_time_limit = 0; // seconds
};

// What the data source and the profile say; a cursor session gets a copy of its parent's.
struct OdbSource {
    bool backslash_escapes = false; // in string literals
    std::string dsn;
    std::string dbms_name;
    std::string driver_section;
    std::string system_owner;
    std::string table_space;
    std::string date_format;
    std::string time_format;
    std::string datetime_format;
    // When not empty, a transaction is begun with this statement and ended with COMMIT or ROLLBACK while the
    // connection stays in auto-commit: some drivers read a select's rows as they are fetched only then.
    std::string begin_statement;
    std::vector<OdbTypeEntry> type_list;
    std::set<std::string, std::less<>> reserved_words; // in upper case: the standard's and the data source's own
    SQLUINTEGER fetch_directions = 0;
    SQLUINTEGER scroll_concurrency = 0;
    SQLUINTEGER scroll_options = 0;
    SQLUSMALLINT max_qualifier_len = 0;
    SQLUSMALLINT max_owner_len = 0; // 0: tables have no owners
    SQLUSMALLINT max_table_len = 0;
    SQLUSMALLINT max_column_len = 0;
    SQLUSMALLINT sql_conformance = 0;
    int identifier_case = 0;
    int syntax_qualifiers = 0;
    int blob_segment = 0;
    int max_blob_size = 0;
    int max_text_size = 0;
    char source_quote = 0; // the data source's quote for names, for those that need it
    char quote_char = 0;   // the same when every name is to be delimited, else 0
    char escape_char = 0;
    OdbOuterJoins outer_joins = OdbOuterJoins::None;
    bool txn_capable = false;
    bool ddl_in_transaction = false; // definitions are statements of the transaction like any other
    bool autocommit = false;         // at the time of the connect
    bool procedures = false;
    bool table_dot = false;
    bool qualifier_is_owner = false;
    bool qualifiers_on_describe = false;
    bool trim_chars = false;
    bool trim_catalog_chars = false;
    bool object_ids = false;
    bool match_type_names = false;     // some types of the profile differ only by name
    bool loose_types = false;          // values have types, and columns only the text they were declared with
    bool reads_within_blocks = false;  // a column of any row of a fetched block can be read again
    bool statement_savepoints = false; // a failed statement aborts its transaction unless rolled back to a savepoint

    bool has_owners() const { return max_owner_len != 0; }
};

// Where the ODBC driver puts one column of a block of rows, before each value is converted for the caller.
struct OdbBinding {
    DbiType type = DBI_TYPENONE;
    SQLSMALLINT c_type = SQL_C_CHAR;
    std::size_t width = 0;    // of one row's value
    std::vector<char> buffer; // the rows' values, one after another
    std::vector<SQLLEN> indicators;

    const char* value(SQLULEN row) const { return buffer.data() + row * width; }
};

// A statement of the caller's, with the buffers that are bound to it.
struct OdbWork {
    explicit OdbWork(std::shared_ptr<OdbConnection> connection)
        : statement(std::move(connection))
    {
    }

    std::vector<OdbBinding> bindings;
    OdbStatement statement;
    SQLULEN block_size = 1;   // rows that one fetch fills
    SQLULEN block_rows = 0;   // filled by the last fetch
    SQLULEN block_next = 0;   // the next of them to hand out
    std::string block_notice; // the warning of the last fetch
    std::vector<SQLUSMALLINT> row_status;
    // The bound values of the parameter markers and their lengths, which live as long as the statement.
    std::vector<std::string> parameters;
    std::vector<SQLLEN> parameter_lengths;
    std::string select_text; // of a select, as it was given to the driver
    bool is_select = false;
    bool executed = false;
};

struct OdbExtensionBlock : DbiDriverBlock {
    ~OdbExtensionBlock() override;

    OdbOptions options;
    OdbSource source;
    std::shared_ptr<OdbConnection> connection;
    std::unique_ptr<OdbWork> work;       // on a cursor session, the cursor
    std::unique_ptr<OdbWork> positioned; // prepared on the cursor and not yet executed
    std::optional<SQLLEN> side_rows;     // the row count of a statement that ran beside `work`
    bool shares_connection = false;
    bool cursor_connection = false; // selects open the cursor, other statements are positioned on it
    bool ran_when_prepared = false; // a procedure, or a typed begin, commit or rollback
    bool in_transaction = false;
};

// These throw when there is none.
OdbExtensionBlock& odb_block(DbiSession& session);
OdbWork& odb_work(DbiSession& session);

// The arguments of the request being served; a request sent with others fails.
template <DbiRequest R>
const DbiArgumentsOf<R>& odb_arguments(const DbiSession& session)
{
    const DbiArgumentsOf<R>* arguments = dbi_arguments<R>(session);
    if (!arguments)
        odb_throw(odb_text::internal_error);
    return *arguments;
}

// The table of any of the requests that take one.
inline DbiTableEntry& odb_table_argument(const DbiSession& session)
{
    const auto* argument = session.arguments ? std::get_if<DbiTableArgument>(session.arguments) : nullptr;
    if (!argument || !argument->table)
        odb_throw(odb_text::internal_error);
    return *argument->table;
}

} // namespace kv
