// Running the caller's statements, and transactions. Each statement replaces the one before it, except on
// a cursor session, where the cursor stays open while statements positioned on it come and go.
#include "dbi/statements.h"
#include "dbi/sql_tokens.h"
#include "odbc/block.h"
#include "odbc/handlers.h"
#include "odbc/profile.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/text.h"
#include "platform/user/message_queue.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

constexpr std::string_view execute_word = "execute";
constexpr std::int64_t milliseconds_per_second = 1000;
constexpr SQLSMALLINT max_cursor_name = 256;

using SqlCall = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER);

bool is_procedure_call(std::string_view sql)
{
    sql = trim_left(sql);
    return starts_with_ignoring_case(sql, execute_word) && sql.size() > execute_word.size()
        && is_space(sql[execute_word.size()]);
}

bool is_select(std::string_view sql)
{
    sql = trim_left(sql, "( \t\r\n");
    return starts_with_ignoring_case(sql, "select") || starts_with_ignoring_case(sql, "with");
}

// The statements that begin or end a transaction in their plainest forms, which the driver serves itself so that
// its own idea of the transaction, and the ODBC driver's commit mode, follow what the caller typed.
enum class TypedTransaction : std::uint8_t { None, Begin, Commit, Rollback };

TypedTransaction typed_transaction(std::string_view sql)
{
    std::vector<std::string_view> words;
    for (const SqlToken& token : sql_tokenize(sql)) {
        if (token.is(";"))
            continue;
        words.push_back(token.text);
    }
    const auto is = [&](std::size_t index, std::string_view word) {
        return index < words.size() && equals_ignoring_case(words[index], word);
    };
    const bool plain_rest = words.size() == 1 || (words.size() == 2 && (is(1, "work") || is(1, "transaction")));
    if (is(0, "start") && is(1, "transaction") && words.size() == 2)
        return TypedTransaction::Begin;
    if (!plain_rest)
        return TypedTransaction::None;
    if (is(0, "begin"))
        return TypedTransaction::Begin;
    if (is(0, "commit") || is(0, "end"))
        return TypedTransaction::Commit;
    if (is(0, "rollback") || is(0, "abort"))
        return TypedTransaction::Rollback;
    return TypedTransaction::None;
}

struct ProcedureCall {
    std::string_view name;
    std::string_view arguments;
};

ProcedureCall split_call(std::string_view sql)
{
    const std::string_view rest = trim(trim_left(sql).substr(execute_word.size()));
    const std::vector<SqlToken> tokens = sql_tokenize(rest);
    std::size_t name_length = 0;
    for (const SqlToken& token : tokens) {
        if (token.offset != name_length)
            break;
        name_length = token.end();
    }
    return {rest.substr(0, name_length), trim_left(rest.substr(name_length))};
}

std::string odb_call_escape(const ProcedureCall& call)
{
    if (call.arguments.empty())
        return fmt::format("{{call {} }}", call.name);
    return fmt::format("{{call {}  ({})}}", call.name, call.arguments);
}

std::string native_text(std::string_view sql)
{
    if (trim(sql).empty())
        odb_throw(odb_text::no_sql);
    return is_procedure_call(sql) ? odb_call_escape(split_call(sql)) : std::string(trim_left(sql));
}

void dispatch_waiting_messages()
{
    const std::int64_t until = tick_count() + milliseconds_per_second;
    MSG message{};
    while (tick_count() < until && PeekMessage(message, {}, 0, 0, PM_REMOVE)) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
}

// Scripts run while the call does; the entry lets nothing of theirs through but a cancel.
void odb_run_async(DbiSession& session, const OdbStatement& statement, SqlCall call, OdbArgument& text)
{
    const std::int64_t limit = odb_block(session).options.get_time_limit * milliseconds_per_second;
    const std::int64_t deadline = tick_count() + limit;
    session.pending = DbiPending::Response;
    SQLRETURN code = SQL_SUCCESS;
    while ((code = call(statement.handle(), text.data(), SQL_NTS)) == SQL_STILL_EXECUTING) {
        if (limit == 0 || tick_count() < deadline)
            dispatch_waiting_messages();
        else if (session.pending != DbiPending::Cancelled && SQL_SUCCEEDED(SQLCancel(statement.handle())))
            session.pending = DbiPending::Cancelled;
    }
    session.result = DBI_RESULT_OK;
    if (std::exchange(session.pending, DbiPending::None) == DbiPending::Cancelled) {
        odb_block(session).work.reset(); // a cancelled statement has nothing more to give
        odb_throw(odb_text::cancelled);
    }
    statement.check(code);
}

void set_scroll_options(const OdbExtensionBlock& block, const OdbStatement& cursor)
{
    // Some drivers scroll only a cursor that was asked to be static.
    if (block.source.scroll_options & SQL_SO_STATIC)
        cursor.try_option(SQL_CURSOR_TYPE, SQL_CURSOR_STATIC);

    // The bits of both masks are in the order of the values.
    const SQLUSMALLINT lock = block.options.cursor_lock;
    const SQLLEN scroll = block.options.cursor_scroll;
    if (lock == 0 || scroll > 0 || scroll < SQL_SCROLL_DYNAMIC)
        return;
    if ((block.source.scroll_concurrency & (1U << (lock - 1))) && (block.source.scroll_options & (1U << -scroll)))
        cursor.check(SQLSetScrollOptions(cursor.handle(), lock, scroll, 1));
}

// A data source without cursor names has no positioned statements either, so it needs none.
void name_cursor(DbiSession& session, const OdbStatement& cursor)
{
    SQLCHAR given[max_cursor_name] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN code = session.cursor_name.empty()
        ? SQLGetCursorName(cursor.handle(), given, max_cursor_name, &length)
        : SQLSetCursorName(cursor.handle(), OdbArgument(session.cursor_name).data(), SQL_NTS);
    if (session.cursor_name.empty())
        session.cursor_name = odb_text_from(given);
    else if (!SQL_SUCCEEDED(code)) {
        if (const OdbFailure failure = cursor.failure(code); !failure.is_unsupported())
            throw failure;
    }
}

OdbWork& odb_new_statement(OdbExtensionBlock& block)
{
    block.work.reset();
    block.work = std::make_unique<OdbWork>(block.connection);
    return *block.work;
}

// Each as a long binary value, whatever the column: a text parameter would end at a zero byte.
void bind_binary_parameters(DbiSession& session, OdbWork& work)
{
    work.parameters = std::exchange(session.binary_parameters, {});
    work.parameter_lengths.assign(work.parameters.size(), 0);
    for (std::size_t index = 0; index < work.parameters.size(); ++index) {
        std::string& bytes = work.parameters[index];
        work.parameter_lengths[index] = std::ssize(bytes);
        const auto size = std::max<SQLULEN>(bytes.size(), 1);
        work.statement.check(SQLBindParameter(work.statement.handle(), static_cast<SQLUSMALLINT>(index + 1),
            SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, size, 0, bytes.data(), std::ssize(bytes),
            &work.parameter_lengths[index]));
    }
}

void finish_positioned(OdbExtensionBlock& block)
{
    SQLLEN rows = 0;
    SQLRowCount(block.positioned->statement.handle(), &rows);
    block.side_rows = rows;
    block.positioned.reset();
}

void start_positioned(DbiSession& session, OdbExtensionBlock& block, SqlCall call)
{
    const std::string cursor = session.cursor_name.empty() ? "no_current_cursor" : session.cursor_name;
    OdbArgument text(native_text(session.sql_text) + " WHERE CURRENT OF " + cursor);
    block.positioned = std::make_unique<OdbWork>(block.connection);
    bind_binary_parameters(session, *block.positioned);
    block.positioned->statement.check(call(block.positioned->statement.handle(), text.data(), SQL_NTS));
    if (call == SQLExecDirect)
        finish_positioned(block);
}

void run_typed_transaction(DbiSession& session, TypedTransaction typed);

enum class Waiting : std::uint8_t { Blocking, MayBeAsync };

// `call` is SQLPrepare or SQLExecDirect. A procedure runs at once with either.
void start_statement(DbiSession& session, SqlCall call, Waiting waiting)
{
    OdbExtensionBlock& block = odb_block(session);
    block.positioned.reset();
    block.side_rows.reset();
    if (const TypedTransaction typed = typed_transaction(session.sql_text);
        typed != TypedTransaction::None && !block.cursor_connection) {
        run_typed_transaction(session, typed);
        return;
    }
    block.ran_when_prepared = is_procedure_call(session.sql_text);
    if (block.ran_when_prepared) {
        block.cursor_connection = false;
        call = SQLExecDirect;
    }
    if (block.cursor_connection && !is_select(session.sql_text)) {
        start_positioned(session, block, call);
        return;
    }

    OdbArgument text(native_text(session.sql_text));
    OdbWork& work = odb_new_statement(block);
    const OdbStatement& statement = work.statement;
    work.is_select = is_select(session.sql_text);
    work.executed = call == SQLExecDirect;
    if (work.is_select)
        work.select_text = native_text(session.sql_text);
    bind_binary_parameters(session, work);
    if (block.cursor_connection) {
        name_cursor(session, statement);
        set_scroll_options(block, statement);
    }
    if (work.executed && block.source.max_text_size != 0)
        statement.try_option(SQL_MAX_LENGTH, static_cast<SQLULEN>(block.source.max_text_size));

    const bool wants_async = waiting == Waiting::MayBeAsync && session.async && block.options.async_mode;
    if (wants_async && statement.try_option(SQL_ASYNC_ENABLE, SQL_ASYNC_ENABLE_ON))
        odb_run_async(session, statement, call, text);
    else
        statement.check(call(statement.handle(), text.data(), SQL_NTS));
}

// False when there is no further result.
bool next_result(const OdbStatement& statement)
{
    const SQLRETURN code = odb_complete([&] { return SQLMoreResults(statement.handle()); });
    if (code == SQL_NO_DATA_FOUND)
        return false;
    statement.check(code);
    return true;
}

// A data source whose profile names a begin statement keeps its connection in auto-commit, and its transactions are
// statements of their own: its driver then reads a select's rows as they are fetched instead of all at the execute.
bool ends_by_statement(const OdbExtensionBlock& block)
{
    return block.source.autocommit && !block.source.begin_statement.empty();
}

enum class Ended : std::uint8_t { Normally, ByFailure };

void forget_transaction(OdbExtensionBlock& block, Ended ended)
{
    block.in_transaction = false;
    block.work.reset();
    block.side_rows.reset();
    if (!block.source.autocommit || ends_by_statement(block))
        return;
    if (ended == Ended::Normally)
        block.connection->set_option(SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    else
        SQLSetConnectOption(block.connection->handle(), SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
}

// After a failed commit the transaction counts as still open, so that a rollback can follow it. A rollback that
// fails leaves none: the DBMS has ended it itself (SQLite does on a full disk) or the connection is gone, and only
// the latter is worth a word, since nothing is left uncommitted either way.
void odb_end_transaction(DbiSession& session, SQLUSMALLINT completion)
{
    OdbExtensionBlock& block = odb_block(session);
    if (!block.source.txn_capable || (!block.in_transaction && block.source.autocommit))
        return;
    try {
        if (ends_by_statement(block))
            OdbStatement(block.connection).execute(completion == SQL_COMMIT ? "COMMIT" : "ROLLBACK");
        else
            block.connection->end_transaction(completion);
    } catch (const OdbFailure& failure) {
        if (completion == SQL_COMMIT)
            throw;
        forget_transaction(block, Ended::ByFailure);
        if (failure.is_connection_lost())
            throw;
        return;
    }
    forget_transaction(block, Ended::Normally);
}

void begin_transaction(OdbExtensionBlock& block)
{
    if (!block.source.txn_capable || block.in_transaction)
        return;
    if (ends_by_statement(block))
        OdbStatement(block.connection).execute(block.source.begin_statement);
    else if (block.source.autocommit)
        block.connection->set_option(SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
    block.in_transaction = true;
}

// A typed begin, commit or rollback that finds nothing of the driver's to begin or end goes to the DBMS as it was
// typed, and its notice that it did nothing (a rollback with no transaction) is a failure to report.
void run_typed_transaction(DbiSession& session, TypedTransaction typed)
{
    OdbExtensionBlock& block = odb_block(session);
    block.work.reset();
    block.side_rows.reset();
    block.ran_when_prepared = true;
    const bool ours_open = block.in_transaction || !block.source.autocommit;
    if (block.source.txn_capable && typed == TypedTransaction::Begin && !block.in_transaction
        && block.source.autocommit) {
        begin_transaction(block);
        return;
    }
    if (block.source.txn_capable && typed != TypedTransaction::Begin && ours_open) {
        odb_end_transaction(session, typed == TypedTransaction::Commit ? SQL_COMMIT : SQL_ROLLBACK);
        return;
    }
    const OdbStatement statement(block.connection);
    OdbArgument text(native_text(session.sql_text));
    const SQLRETURN code = SQLExecDirect(statement.handle(), text.data(), SQL_NTS);
    if (code == SQL_SUCCESS_WITH_INFO)
        throw statement.failure(code);
    statement.check(code);
}

} // namespace

void odb_prepare_step(DbiSession& session)
{
    start_statement(session, SQLPrepare, Waiting::MayBeAsync);
}

void odb_prepare(DbiSession& session)
{
    const bool at_once = odb_arguments<DBI_REQ_PREPARE>(session) == DbiPrepareMode::Open;
    start_statement(session, at_once ? SQLExecDirect : SQLPrepare, Waiting::MayBeAsync);
}

void odb_execute(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    if (std::exchange(block.ran_when_prepared, false))
        return;
    OdbWork& work = block.positioned ? *block.positioned : odb_work(session);
    work.statement.check(odb_complete([&] { return SQLExecute(work.statement.handle()); }));
    work.executed = true;
    if (block.positioned)
        finish_positioned(block);
}

void odb_execute_direct(DbiSession& session)
{
    start_statement(session, SQLExecDirect, Waiting::Blocking);
}

// Some drivers show a statement to their DBMS only when they are asked about its result, and some only
// if it has one: the profile's prefix makes a query of any statement.
void odb_parse(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    OdbArgument text(odb_dsn_string(block.source, "KVParsePrefix") + ' ' + native_text(session.sql_text));
    const OdbStatement scratch(block.connection);
    scratch.check(SQLPrepare(scratch.handle(), text.data(), SQL_NTS));
    scratch.column_count();
}

void odb_cancel(DbiSession& session)
{
    OdbExtensionBlock& block = odb_block(session);
    if (session.pending == DbiPending::Response) {
        SQLCancel(odb_work(session).statement.handle()); // the polling loop still needs the statement
        return;
    }
    block.positioned.reset();
    block.work.reset();
}

// A count that the data source does not know is 1.
void odb_row_count(DbiSession& session)
{
    const OdbExtensionBlock& block = odb_block(session);
    SQLLEN rows = block.side_rows.value_or(0);
    if (!block.side_rows && block.work) {
        const SQLRETURN code = SQLRowCount(block.work->statement.handle(), &rows);
        if (!SQL_SUCCEEDED(code)) {
            if (const OdbFailure failure = block.work->statement.failure(code); !failure.is_unsupported())
                throw failure;
        }
    }
    dbi_answer<DBI_REQ_ROWS>(session, rows < 0 ? 1 : rows);
}

void odb_more_results(DbiSession& session)
{
    OdbWork& work = odb_work(session);
    SQLFreeStmt(work.statement.handle(), SQL_UNBIND);
    work.bindings.clear();
    work.block_rows = work.block_next = 0;
    if (!next_result(work.statement))
        session.result = DBI_RESULT_NO_DATA;
}

// The painters write the procedure with its owner and group number, which a call escape does not take.
void odb_prepare_procedure(DbiSession& session)
{
    std::string sql = session.sql_text;
    if (is_procedure_call(sql)) {
        ProcedureCall call = split_call(session.sql_text);
        call.name = call.name.substr(0, call.name.find(';'));
        call.name.remove_prefix(call.name.rfind('.') + 1);
        if (call.arguments.starts_with(';'))
            call.arguments = trim_left(call.arguments, "; 0123456789");
        sql = odb_call_escape(call);
    }
    OdbExtensionBlock& block = odb_block(session);
    block.ran_when_prepared = false;
    block.side_rows.reset();
    OdbWork& work = odb_new_statement(block);
    work.statement.execute(native_text(sql));
    work.executed = true;

    const std::int32_t result_set = odb_arguments<DBI_REQ_PROC_PREPARE>(session);
    int sets_seen = 0;
    while (work.statement.column_count() == 0 || ++sets_seen < result_set) {
        if (!next_result(work.statement))
            odb_throw(fmt::format(odb_text::no_result_set, result_set));
    }
}

void odb_begin_transaction(DbiSession& session)
{
    begin_transaction(odb_block(session));
}

bool odb_is_typed_transaction(std::string_view sql)
{
    return typed_transaction(sql) != TypedTransaction::None;
}

void odb_commit(DbiSession& session)
{
    odb_end_transaction(session, SQL_COMMIT);
}

void odb_rollback(DbiSession& session)
{
    odb_end_transaction(session, SQL_ROLLBACK);
}

} // namespace kv
