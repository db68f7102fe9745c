// The driver's entry: refuses requests while the session is busy, hands the others to their handlers,
// and derives the SQL code from the result.
#include "odbc/block.h"
#include "odbc/handlers.h"

#include <array>
#include <cassert>

namespace kv {
namespace {

using Handler = void (*)(DbiSession&);

// Gets here even while a response or rows are pending, because `refusal` lets a cancel request
// through.
void odb_cancel_request(DbiSession& session)
{
    odb_cancel(session);
    // A pending response turns into Cancelled, under which the entry returns before any handler
    // runs. Pending rows are simply given up, and the next request is accepted.
    session.pending = session.pending == DbiPending::Response ? DbiPending::Cancelled : DbiPending::None;
}

// Throws for every session; `serve` turns that into an error result with this text.
void odb_execution_plan(DbiSession&)
{
    odb_throw(odb_text::no_explain);
}

// Answers with the text exactly as it came; nothing is converted.
void odb_convert_text(DbiSession& session)
{
    dbi_answer<DBI_REQ_CONVERT_TEXT>(session, odb_arguments<DBI_REQ_CONVERT_TEXT>(session));
}

void odb_connection_lost(DbiSession& session)
{
    // The tests go from the block to its connection, so a session that has neither answers false
    // instead of reaching through a missing one.
    const bool lost = session.driver_block && odb_block(session).connection && odb_block(session).connection->is_lost();
    dbi_answer<DBI_REQ_CONNECTION_LOST>(session, lost);
}

// Reads the code that an earlier request left, since `serve` sets a new one only after the
// handler. After an error this request fails as well, and the code stays an error.
void odb_may_reload_tables(DbiSession& session)
{
    if (session.sqlcode == DBI_SQLCODE_ERROR)
        session.result = DBI_RESULT_ERROR;
    else
        dbi_answer<DBI_REQ_RELOAD_TABLES>(session, true);
}

// The order of the entries does not matter, but if a request stood here twice, the later entry
// would win. A handler listed for several requests can tell them apart by `session.request`, as
// `odb_fetch_select` does for its direction.
constexpr std::pair<DbiRequest, Handler> routes[] = {
    {DBI_REQ_FETCH_NEXT, odb_fetch_next},
    {DBI_REQ_RUNTIME_FETCH_NEXT, odb_fetch_select},
    {DBI_REQ_FETCH_FIRST, odb_fetch_select},
    {DBI_REQ_FETCH_PREV, odb_fetch_select},
    {DBI_REQ_FETCH_LAST, odb_fetch_select},
    {DBI_REQ_LOGIN, odb_login},
    {DBI_REQ_DIALOG_CONNECT, odb_dialog_connect},
    {DBI_REQ_RECONNECT, odb_reconnect},
    {DBI_REQ_CONNECTION_LOST, odb_connection_lost},
    {DBI_REQ_CONNECT, odb_set_isolation},
    {DBI_REQ_DISCONNECT, odb_disconnect},
    {DBI_REQ_FORCE_DISCONNECT, odb_disconnect},
    {DBI_REQ_NEW_DBPARM, odb_new_dbparm},
    {DBI_REQ_SHARE_CONNECTION, odb_share_connection},
    {DBI_REQ_FILL_USERID, odb_fill_userid},
    {DBI_REQ_START_TRAN, odb_begin_transaction},
    {DBI_REQ_COMMIT, odb_commit},
    {DBI_REQ_ROLLBACK, odb_rollback},
    {DBI_REQ_STEP_PREPARE, odb_prepare_step},
    {DBI_REQ_STEP_EXECUTE, odb_execute},
    {DBI_REQ_PREPARE, odb_prepare},
    {DBI_REQ_CURSOR_EXECUTE, odb_execute_direct},
    {DBI_REQ_RUNTIME_EXECUTE, odb_execute_direct},
    {DBI_REQ_PROC_PREPARE, odb_prepare_procedure},
    {DBI_REQ_PARSE, odb_parse},
    {DBI_REQ_CANCEL, odb_cancel_request},
    {DBI_REQ_ROWS, odb_row_count},
    {DBI_REQ_NEXT_RESULT_SET, odb_more_results},
    {DBI_REQ_EXEC_PLAN, odb_execution_plan},
    {DBI_REQ_DESCRIBE, odb_describe},
    {DBI_REQ_BIND, odb_bind_columns},
    {DBI_REQ_GET_SELECT_ITEMS, odb_select_items},
    {DBI_REQ_GET_SELECT_INFO, odb_select_info},
    {DBI_REQ_BIND_SELECT_BUFFER, odb_bind_select_buffers},
    {DBI_REQ_READ_BLOB, odb_read_blob},
    {DBI_REQ_WRITE_BLOB, odb_write_blob},
    {DBI_REQ_TYPE_COMBO, odb_fill_type_combo},
    {DBI_REQ_TYPE_COMBO_SELECT, odb_select_type_in_combo},
    {DBI_REQ_TYPE_FROM_COMBO, odb_type_from_combo},
    {DBI_REQ_TYPE_LENGTH_TEXT, odb_type_text},
    {DBI_REQ_TYPE_MAX_WIDTH, odb_type_property},
    {DBI_REQ_TYPE_FLAGS, odb_type_property},
    {DBI_REQ_TYPE_DEFAULT, odb_type_property},
    {DBI_REQ_DECIMAL_PRECISION, odb_decimal_precision},
    {DBI_REQ_DEFAULT_TYPE, odb_default_type},
    {DBI_REQ_DATE_STRING, odb_date_literal},
    {DBI_REQ_CHECK_IDENTIFIER, odb_check_identifier},
    {DBI_REQ_DELIMIT_RESERVED_WORD, odb_delimit_reserved_word},
    {DBI_REQ_CONVERT_TEXT, odb_convert_text},
    {DBI_REQ_FROM_ERROR_WORDS, odb_from_error_words},
    {DBI_REQ_PARSE_FROM, odb_scan_from},
    {DBI_REQ_READ_OUTER_JOIN, odb_scan_from},
    {DBI_REQ_OUTER_JOIN_SYNTAX, odb_outer_join_syntax},
    {DBI_REQ_PROC_INFO, odb_list_procedures},
    {DBI_REQ_PROC_DESCRIBE, odb_describe_procedure},
    {DBI_REQ_PROC_TEXT, odb_procedure_text},
    {DBI_REQ_VIEW_TEXT, odb_view_text},
    {DBI_REQ_DEFAULT_FUNCTIONS, odb_aggregate_functions},
    {DBI_REQ_FUNCTIONS, odb_scalar_functions},
    {DBI_REQ_DATA_SOURCES, odb_list_data_sources},
    {DBI_REQ_INSTALLED_DRIVERS, odb_installed_drivers},
    {DBI_REQ_CONFIGURE_DATA_SOURCE, odb_configure_data_source},
    {DBI_REQ_DATA_SOURCE_DIALOG, odb_data_source_dialog},
    {DBI_REQ_DATABASE_LOAD, odb_list_tables},
    {DBI_REQ_TABLE_LOAD, odb_list_tables},
    {DBI_REQ_RELOAD_TABLES, odb_may_reload_tables},
    {DBI_REQ_COLUMN_LIST, odb_list_columns},
    {DBI_REQ_TABLE_HAS_COLUMN, odb_column_exists},
    {DBI_REQ_IS_SYSTEM_TABLE, odb_is_system_table},
    {DBI_REQ_PRIMARY_KEY_REFERENCES, odb_referencing_tables},
    {DBI_REQ_INDEX_LIST, odb_index_list},
    {DBI_REQ_PRIMARY_KEY, odb_has_primary_key},
    {DBI_REQ_UNIQUE_KEY, odb_unique_key_columns},
    {DBI_REQ_PRIMARY_KEY_INFO, odb_primary_key_info},
    {DBI_REQ_FOREIGN_KEYS, odb_foreign_keys},
    {DBI_REQ_FOREIGN_KEY_OPTIONS, odb_foreign_key_options},
    {DBI_REQ_CATALOG_OWNER, odb_catalog_owner},
    {DBI_REQ_IS_CATALOG_COLUMN, odb_is_catalog_column},
    {DBI_REQ_FORMAT_HASH, odb_load_attribute_hash},
    {DBI_REQ_VALID_HASH, odb_load_attribute_hash},
    {DBI_REQ_EDIT_STYLE_HASH, odb_load_attribute_hash},
    {DBI_REQ_TABLE_ATTRIBUTES, odb_table_attributes},
    {DBI_REQ_COLUMN_ATTRIBUTES, odb_column_attributes},
    {DBI_REQ_READ_TABLE_ATTRIBUTES, odb_read_table_attributes},
    {DBI_REQ_COLUMN_LIST_ATTRIBUTES, odb_column_list_attributes},
    {DBI_REQ_SAVE_TABLE_ATTRIBUTES, odb_save_table_attributes},
    {DBI_REQ_EDIT_UPDATE, odb_save_edit_style},
    {DBI_REQ_DELETE_EDIT_STYLE, odb_delete_edit_style},
    {DBI_REQ_DROP_TABLE_ATTRIBUTES, odb_delete_table_catalog},
    {DBI_REQ_DELETE_TABLE_CATALOG, odb_delete_table_catalog},
    {DBI_REQ_DELETE_OLD_COLUMN_CATALOG, odb_delete_column_catalog},
    {DBI_REQ_DELETE_COLUMN_CATALOG, odb_delete_column_catalog},
    {DBI_REQ_SYNC_CATALOG, odb_sync_catalog},
    {DBI_REQ_CREATE_TABLE, odb_table_syntax},
    {DBI_REQ_CREATE_INDEX, odb_table_syntax},
    {DBI_REQ_RENAME_TABLE, odb_table_syntax},
    {DBI_REQ_RENAME_COLUMN, odb_table_syntax},
    {DBI_REQ_MODIFY_COLUMN, odb_table_syntax},
    {DBI_REQ_DELETE_COLUMN, odb_table_syntax},
    {DBI_REQ_ADD_COLUMN, odb_table_syntax},
    {DBI_REQ_DROP_INDEX, odb_table_syntax},
    {DBI_REQ_DROP_TABLE, odb_table_syntax},
    {DBI_REQ_CREATE_PRIMARY_KEY_SYNTAX, odb_create_primary_key_syntax},
    {DBI_REQ_ALTER_PRIMARY_KEY_SYNTAX, odb_alter_primary_key_syntax},
    {DBI_REQ_CREATE_FOREIGN_KEY_SYNTAX, odb_create_foreign_key_syntax},
    {DBI_REQ_ALTER_FOREIGN_KEY_SYNTAX, odb_alter_foreign_key_syntax},
};

// Requests that run a statement of the caller's, and those that fetch its rows.
enum class Guard : std::uint8_t { None, Statement, Fetch };

// A new request that runs a caller's statement or fetches its rows must be added here as well as
// to the routes; otherwise it falls to the default and its handler is called without a guard.
Guard guard_for(DbiRequest request)
{
    switch (request) {
    case DBI_REQ_STEP_PREPARE:
    case DBI_REQ_STEP_EXECUTE:
    case DBI_REQ_PREPARE:
    case DBI_REQ_CURSOR_EXECUTE:
    case DBI_REQ_RUNTIME_EXECUTE:
    case DBI_REQ_PROC_PREPARE:
    case DBI_REQ_WRITE_BLOB:
    case DBI_REQ_DESCRIBE: // a statement only prepared reaches the server as it is described
    case DBI_REQ_PARSE:
        return Guard::Statement;
    case DBI_REQ_FETCH_NEXT:
    case DBI_REQ_RUNTIME_FETCH_NEXT:
    case DBI_REQ_FETCH_FIRST:
    case DBI_REQ_FETCH_PREV:
    case DBI_REQ_FETCH_LAST:
    case DBI_REQ_NEXT_RESULT_SET:
        return Guard::Fetch;
    default:
        return Guard::None;
    }
}

// Decides whether the handler is called directly or through one of the two guarded runners, which
// get it as an argument.
void run_handler(DbiSession& session, Handler handler)
{
    const Guard guard = guard_for(session.request);
    // The request's own kind is tested first, so a login, for example, never asks whether the
    // session guards statements. A transaction statement typed as text goes straight to its
    // handler even in a session that guards; the text is looked at for statement requests only,
    // not for fetches.
    if (guard == Guard::None || !odb_guards_statements(session)
        || (guard == Guard::Statement && odb_is_typed_transaction(session.sql_text)))
        handler(session);
    else if (guard == Guard::Statement)
        odb_run_guarded(session, handler);
    else
        odb_fetch_guarded(session, handler);
}

// Built during compilation, so finding a handler is a single index into an array.
constexpr auto handlers = [] {
    // The last valid index is DBI_REQ_WARNING. A route with a higher code would write outside the
    // array, which constant evaluation rejects, so the build fails.
    std::array<Handler, DBI_REQ_WARNING + 1> by_code{};
    // Filling comes before the routes are entered, so each request without a route keeps this
    // answer and no slot is null.
    by_code.fill(odb_answer_capability);
    for (const auto& [request, handler] : routes)
        by_code[request] = handler;
    return by_code;
}();

// Why the request cannot be served now; empty when it can.
std::string_view refusal(const DbiSession& session)
{
    // Cancel passes whatever is pending, as it is the request that ends the pending state.
    if (session.pending == DbiPending::None || session.request == DBI_REQ_CANCEL)
        return {};
    if (session.pending == DbiPending::Response)
        return odb_text::response_pending;
    // With rows pending, only the two forward fetches may go on. Fetching the first, previous or
    // last row is refused, although `guard_for` counts those as fetches too.
    const bool fetches = session.request == DBI_REQ_FETCH_NEXT || session.request == DBI_REQ_RUNTIME_FETCH_NEXT;
    return fetches ? std::string_view() : odb_text::rows_pending;
}

// The tests run in order and the first that applies decides, so the row count is looked at only
// for a result that is OK.
std::int32_t sqlcode_after(DbiRequest request, const DbiSession& session)
{
    // This request keeps the code that the session holds when its handler ends, even after a
    // failure.
    if (request == DBI_REQ_VIEW_TEXT)
        return session.sqlcode;
    if (session.result == DBI_RESULT_NO_ROW || session.result == DBI_RESULT_NO_DATA)
        return DBI_SQLCODE_NOT_FOUND;
    // Whatever is neither OK nor one of the two results above counts as an error here, a warning
    // included.
    if (session.result != DBI_RESULT_OK)
        return DBI_SQLCODE_ERROR;
    // For a blob write, an answer of 0 or one that holds no number gives not found, and an answer
    // of 1 gives OK. Other requests give OK whatever they answered.
    const auto* rows = std::get_if<DbiNumber>(&session.answer);
    return request == DBI_REQ_WRITE_BLOB && (!rows || *rows == 0) ? DBI_SQLCODE_NOT_FOUND : DBI_SQLCODE_OK;
}

void serve(DbiSession& session)
{
    // Copied before the handler runs, so the checks and the code below refer to the request as it
    // came in.
    const DbiRequest request = session.request;
    try {
        // A request that no handler serves reads nothing, so whatever came with it is ignored.
        static const DbiArguments no_arguments;
        // A code beyond the table gets no handler; nothing runs, and the result stays OK as the
        // entry set it.
        const Handler handler = request < handlers.size() ? handlers[request] : nullptr;
        // Thrown inside the try block, so arguments of the wrong kind end as an ordinary error
        // result and the handler never sees them.
        if (handler && handler != odb_answer_capability
            && !dbi_arguments_fit(request, session.arguments ? *session.arguments : no_arguments))
            odb_throw(odb_text::internal_error);
        if (handler)
            run_handler(session, handler);
        assert(dbi_answer_fits(request, session.answer));
    } catch (const OdbFailure& failure) {
        // A failure can come before there is a block or a connection, for instance during login,
        // so both are tested before the connection is told of it.
        if (session.driver_block && odb_block(session).connection)
            odb_block(session).connection->mark_lost_after(failure);
        session.errtext = failure.text.substr(0, DBI_MAX_ERRTEXT);
        // The failure brings its own result, which need not be an error: a fetch throws
        // DBI_RESULT_WARNING for a driver's notice.
        session.result = failure.result;
        // Drops whatever the handler had answered before it failed.
        session.answer = {};
    }
    // Stands after the catch, so success and failure both get their code here.
    session.sqlcode = sqlcode_after(request, session);
}

} // namespace

// The return value is 0 in every case; callers learn the outcome from the session's result, code
// and error text.
extern "C" int KV_ODBC_ROUT(DbiSession* session)
{
    if (!session)
        return 0;
    // Reset before anything else, because many handlers touch the result only when it is not OK.
    session->result = DBI_RESULT_OK;
    session->answer.emplace<std::monostate>(); // in place, without clearing a temporary as large as any answer
    // Tested ahead of `refusal`, so in this state even a cancel request returns at once, with an
    // OK result and an empty answer.
    if (session->pending == DbiPending::Cancelled)
        return 0;
    // A refused request never reaches `serve`, so the SQL code still tells of the request before
    // it.
    if (const std::string_view reason = refusal(*session); !reason.empty()) {
        session->errtext = reason;
        session->result = DBI_RESULT_ERROR;
        return 0;
    }
    serve(*session);
    return 0;
}

// The name under which the database interface looks for the entry of any driver.
extern "C" int KV_DRIVER_ENTRY(DbiSession* session) __attribute__((alias("KV_ODBC_ROUT")));

} // namespace kv
