// Connecting transaction objects, and ending their units of work.
#include "interp/transactions.h"

#include "dbi/statements.h"
#include "interp/runtime.h"
#include "objmgr/objects.h"
#include "typedefs/system_types.h"

#include <algorithm>

namespace kv {
namespace {

using Field = sys::transaction;

// Adds a binding for a transaction that has none yet. The binding sits on the heap behind a
// unique_ptr, so the reference stays good while other bindings come and go, until take_binding
// removes this one. own_session is left null, which marks the session as lent; rtdb_connect fills
// it in afterwards.
RtTransBinding& rtdb_new_binding(RtContext& run, ObInstanceRef transaction, DbiSession& session, bool autocommit)
{
    RtTransBinding& binding = *run.trans_bindings.emplace_back(std::make_unique<RtTransBinding>());
    binding.transaction = transaction;
    binding.session = &session;
    binding.autocommit = autocommit;
    // The driver is asked once, here, and the binding keeps the answers as flags for as long as it
    // exists.
    binding.has_positioned_statements = dbi_ask(session, DBI_REQ_POSITIONED_STATEMENTS) != 0;
    binding.positions_on_cursor_connection = dbi_ask(session, DBI_REQ_SHARES_CONNECTION) != 0;
    binding.describes_at_first_fetch = dbi_ask(session, DBI_REQ_OPTION_157) != 0;
    binding.executes_after_describing = dbi_ask(session, DBI_REQ_EXECUTED) != 0;
    return binding;
}

// rtdb_close_statement takes the statement out of the list, so front() is a different one on each
// pass and the loop ends.
void rtdb_close_all(RtTransBinding& binding)
{
    while (!binding.open_statements.empty())
        rtdb_close_statement(binding, binding.open_statements.front());
}

// Moves ownership of the binding to the caller, who decides when it is destroyed. The binding must
// be in the list, because the search result is used directly.
std::unique_ptr<RtTransBinding> take_binding(RtContext& run, const RtTransBinding& binding)
{
    const auto found = std::ranges::find(run.trans_bindings, &binding, &std::unique_ptr<RtTransBinding>::get);
    std::unique_ptr<RtTransBinding> taken = std::move(*found);
    run.trans_bindings.erase(found);
    return taken;
}

// Statements are closed first: some databases cannot commit while one is still reading, and closing
// would overwrite the outcome.
enum class Ending { Commit, Rollback };

// Leaves no new unit of work open. rtdb_commit and rtdb_rollback open the next one themselves,
// while rtdb_disconnect lets the session go.
void rtdb_end_transaction(RtContext& run, RtTransBinding& binding, Ending ending)
{
    rtdb_close_all(binding);
    if (ending == Ending::Commit)
        DBI_COMMIT(*binding.session);
    else
        DBI_ROLLBACK(*binding.session);
    rtdb_status_from_session(run.ob_context, binding.transaction, *binding.session, RtRowCount::Skip);
}

// Does not touch the transaction object's status, which goes on showing the commit, rollback or
// connect that came before.
void begin_next_transaction(RtTransBinding& binding)
{
    if (!binding.autocommit)
        DBI_STARTTRAN(*binding.session);
}

} // namespace

RtTransBinding* RTDB_TRANSACTION_RESOLVE(RtContext& run, ObInstanceRef transaction, bool must_be_connected)
{
    const auto found = std::ranges::find(run.trans_bindings, transaction, &RtTransBinding::transaction);
    const bool connected = found != run.trans_bindings.end();
    // A mismatch sets the status but does not change what is returned. With must_be_connected
    // false, a bound transaction gets AlreadyConnected and its binding is still returned, so
    // callers there treat null as the go-ahead.
    if (connected != must_be_connected)
        rtdb_set_status(run.ob_context, transaction, connected ? RtError::AlreadyConnected : RtError::NotConnected);
    return connected ? found->get() : nullptr;
}

void RTDB_SET_TRANSACTION(RtContext& run, ObInstanceRef transaction, DbiSession* session, bool autocommit)
{
    // A null session asks for removal, so a binding is then expected; a real session expects none.
    // In both mismatches the status is set here and neither branch below runs.
    RtTransBinding* binding = RTDB_TRANSACTION_RESOLVE(run, transaction, session == nullptr);
    // In the removal branch the temporary unique_ptr lives to the end of the statement, so the
    // binding outlasts the closing of its statements and is destroyed right after.
    if (session && !binding)
        rtdb_new_binding(run, transaction, *session, autocommit);
    else if (!session && binding)
        rtdb_close_all(*take_binding(run, *binding));
}

void RTDB_RESET_AUTOCOMMIT(RtContext&, RtTransBinding& binding, bool autocommit)
{
    // Setting the value it already has must do nothing, or a repeated assignment would commit work
    // in progress.
    if (std::exchange(binding.autocommit, autocommit) == autocommit)
        return;
    // Turning autocommit on commits the unit of work that was open. Turning it off has nothing to
    // end and goes straight to opening one.
    if (autocommit) {
        rtdb_close_all(binding);
        DBI_COMMIT(*binding.session);
    }
    // The flag already holds the new value, so this opens a unit of work only when autocommit has
    // just been turned off.
    begin_next_transaction(binding);
}

void rtdb_connect(RtContext& run, ObInstanceRef transaction)
{
    // The status already says AlreadyConnected, and the existing binding stays as it was.
    if (RTDB_TRANSACTION_RESOLVE(run, transaction, false))
        return;
    ObContext& context = run.ob_context;
    const auto text = [&](int field) { return OB_GET_PTR_FIELD(context, transaction, field); };

    DbiSessionPtr session = DBI_LOGIN(text(Field::DBMS), text(Field::ServerName), text(Field::LoginId),
        text(Field::LoginPassword), text(Field::DBParm));
    // The database is connected only after a good login. Either way session->result then holds the
    // outcome of the last step tried, so one check below covers both.
    if (session->result == DBI_RESULT_OK)
        DBI_CONNECT(
            *session, text(Field::Database), text(Field::UserId), text(Field::DatabasePassword), text(Field::Lock));
    // The status is copied before the session is given up, because the error text lives in the
    // session. Whether a connection was made decides how the session is ended.
    if (!rtdb_status_from_session(context, transaction, *session, RtRowCount::Skip))
        return session->connection != 0 ? DBI_DISCONNECT(std::move(session)) : DBI_TERMINATESQL(std::move(session));

    OB_SET_PTR_FIELD(context, transaction, Field::ReturnData, session->return_data);
    const bool autocommit = OB_GET_INT_FIELD(context, transaction, Field::AutoCommit) != 0;
    // The binding takes the session's address before ownership moves into it. Moving the pointer
    // does not move the session, so binding.session stays valid.
    RtTransBinding& binding = rtdb_new_binding(run, transaction, *session, autocommit);
    binding.own_session = std::move(session);
    begin_next_transaction(binding);
}

// The next unit of work is opened even when the commit failed; the caller learns of the failure
// from the transaction object's status.
void rtdb_commit(RtContext& run, RtTransBinding& binding)
{
    rtdb_end_transaction(run, binding, Ending::Commit);
    begin_next_transaction(binding);
}

void rtdb_rollback(RtContext& run, RtTransBinding& binding)
{
    rtdb_end_transaction(run, binding, Ending::Rollback);
    begin_next_transaction(binding);
}

// While the controls let go, the local pointer keeps the binding alive, but a script that looks
// the transaction up finds it not connected. The final status is that of the commit, since the
// result of disconnecting is not copied.
void rtdb_disconnect(RtContext& run, RtTransBinding& binding)
{
    // Out of the list first, since the controls that let go of the session may run scripts.
    const std::unique_ptr<RtTransBinding> ending = take_binding(run, binding);
    rtdb_end_transaction(run, binding, Ending::Commit);
    if (run.window_layer)
        run.window_layer->release_session(run, *binding.session);
    // A lent session is left connected for its owner.
    if (binding.own_session)
        DBI_DISCONNECT(std::move(binding.own_session));
}

void rtdb_end_run(RtContext& run)
{
    // rtdb_disconnect removes the binding from the list, so each pass makes progress. Reading
    // front() anew also copes with scripts that change the list in between.
    while (!run.trans_bindings.empty())
        rtdb_disconnect(run, *run.trans_bindings.front());
}

void rtdb_close_statement(RtTransBinding& binding, OtOpenStatement& statement)
{
    // Cancelling comes first because session_of picks the statement's own connection, which the
    // next step gives up.
    DBI_CANCEL(binding.session_of(statement));
    if (statement.connection)
        DBI_DISCONNECT(std::move(statement.connection));
    // Matched by address, so exactly this element goes whatever the names or ids of the others.
    // The caller's reference is dead afterwards.
    binding.open_statements.remove_if([&](const OtOpenStatement& open) { return &open == &statement; });
}

// Writes all four fields on every call, so no code, count or text from an earlier request is left
// behind.
void rtdb_set_status(ObContext& context, ObInstanceRef transaction, std::int32_t sql_code, std::int32_t rows,
    std::int32_t dbms_code, std::string text)
{
    OB_SET_LONG_FIELD(context, transaction, Field::SqlCode, sql_code);
    OB_SET_LONG_FIELD(context, transaction, Field::DbmsCode, dbms_code);
    OB_SET_LONG_FIELD(context, transaction, Field::RowsAffected, rows);
    OB_SET_PTR_FIELD(context, transaction, Field::ErrorText, std::move(text));
}

void rtdb_set_status(ObContext& context, ObInstanceRef transaction, RtError condition)
{
    rtdb_set_status(context, transaction, DBI_SQLCODE_ERROR, 0, 0, rt_error_text(condition));
}

bool rtdb_status_from_session(ObContext& context, ObInstanceRef transaction, DbiSession& session, RtRowCount rows)
{
    if (session.result == DBI_RESULT_OK) {
        // The row count is requested from the session only on Ask; otherwise RowsAffected becomes
        // 0.
        rtdb_set_status(context, transaction, DBI_SQLCODE_OK, rows == RtRowCount::Ask ? DBI_ROWS(session) : 0);
        return true;
    }
    // The session keeps the text of its last failure, which says nothing about the end of the rows.
    const bool at_end = session.sqlcode == DBI_SQLCODE_NOT_FOUND;
    // The end of the rows returns false like a failure, but with DBI_SQLCODE_NOT_FOUND and an
    // empty text, which is how a caller tells the two apart.
    rtdb_set_status(context, transaction, session.sqlcode, 0, session.result, at_end ? std::string() : session.errtext);
    return false;
}

} // namespace kv
