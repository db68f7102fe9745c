// The database sessions behind a run's transaction objects.
//
// Whatever the database says goes into the transaction object's status fields and is never a runtime
// error. With autocommit off a unit of work is always open on the session.
#pragma once

#include "dbi/session.h"
#include "interp/errors.h"
#include "objmgr/value.h"

#include <list>

namespace kv {

struct ObContext;

// Tells one cursor or procedure from every other: the same declaration in two instances, or in two
// routines, makes two.
struct OtStatementId {
    ObGroupIndex group = no_group;
    int variable = not_found;
    ObInstanceRef instance;             // of an instance variable
    ObTypeWord routine_class = no_type; // of a local
    int routine = not_found;

    friend bool operator==(const OtStatementId&, const OtStatementId&) = default;
};

// An open cursor, or an executed procedure that has results.
struct OtOpenStatement {
    OtStatementId id;
    std::string name; // as the database knows it
    bool is_procedure = false;
    DbiSessionPtr connection;                         // null when it runs on the transaction's own session
    std::optional<std::vector<DbiType>> column_types; // once described
};

struct RtTransBinding {
    ObInstanceRef transaction;
    DbiSession* session = nullptr;
    DbiSessionPtr own_session; // null when the session was lent
    bool autocommit = false;

    // What the driver said of itself.
    bool has_positioned_statements = false;
    bool positions_on_cursor_connection = false;
    bool describes_at_first_fetch = false;
    bool executes_after_describing = false;

    std::list<OtOpenStatement> open_statements;

    DbiSession& session_of(const OtOpenStatement& statement) const
    {
        return statement.connection ? *statement.connection : *session;
    }
};

// The transaction's binding, or null. When that is not what the caller expects, the status says
// "Transaction not connected" or "Transaction already connected". It holds until a script runs.
RtTransBinding* RTDB_TRANSACTION_RESOLVE(RtContext& run, ObInstanceRef transaction, bool must_be_connected = true);
// Binds the transaction to a session that stays the caller's; with none, removes the binding.
void RTDB_SET_TRANSACTION(RtContext& run, ObInstanceRef transaction, DbiSession* session, bool autocommit);
void RTDB_RESET_AUTOCOMMIT(RtContext& run, RtTransBinding& binding, bool autocommit);

void rtdb_connect(RtContext& run, ObInstanceRef transaction);
void rtdb_commit(RtContext& run, RtTransBinding& binding);
void rtdb_rollback(RtContext& run, RtTransBinding& binding);
// Commits first. The binding is gone afterwards.
void rtdb_disconnect(RtContext& run, RtTransBinding& binding);
void rtdb_end_run(RtContext& run);

void rtdb_close_statement(RtTransBinding& binding, OtOpenStatement& statement);

void rtdb_set_status(ObContext& context, ObInstanceRef transaction, std::int32_t sql_code = DBI_SQLCODE_OK,
    std::int32_t rows = 0, std::int32_t dbms_code = 0, std::string text = {});
void rtdb_set_status(ObContext& context, ObInstanceRef transaction, RtError condition);

enum class RtRowCount : std::uint8_t { Skip, Ask };
// True when the session's last request succeeded.
bool rtdb_status_from_session(ObContext& context, ObInstanceRef transaction, DbiSession& session, RtRowCount rows);

} // namespace kv
