// Running SQL on a session. The outcome of every routine is in the session's `result`, `sqlcode` and `errtext`; those
// that return a bool return DBI_ERRORSQL, so true means that they FAILED.
//
// Rows are read in one of two ways. A retrieve goes through describe_list:
//
//     DBI_PREPARE(s, sql, DbiPrepareMode::Open);
//     DBI_DESCRIBE(s, DbiPrepareMode::Open);
//     s.describe_list[i].type = wanted;
//     DBI_EXECUTE(s, true);
//     DBI_FETCHNEXT(s); // fills s.describe_list[i].value; result 1 at the end
//
// or, for many rows at a time, DBI_FETCHINTO(s, receiver, n).
//
// Embedded SQL goes through select_buffers:
//
//     DBI_RUNTIMEEXECUTE(s, sql);
//     DBI_GETSELECTINFO(s, DBI_GETSELECTITEMS(s));
//     s.select_buffers[i].type = wanted;
//     DBI_BINDSELECTBUFFER(s);
//     DBI_RUNTIMEFETCHNEXT(s); // fills s.select_buffers[i].value; sqlcode 100 at the end
#pragma once

#include "dbi/session.h"

namespace kv {

void DBI_STARTTRAN(DbiSession& session);
void DBI_COMMIT(DbiSession& session);
void DBI_ROLLBACK(DbiSession& session);

// Runs one statement in a transaction of its own. A failure is not rolled back.
bool DBI_COMMAND(DbiSession& session, std::string_view sql);
// Prepares and executes one statement.
bool DBI_STEP(DbiSession& session, std::string_view sql);
// Executes at once. On a cursor session a select opens the cursor and anything else is positioned on it.
bool DBI_RUNTIMEEXECUTE(DbiSession& session, std::string_view sql, std::string_view cursor_name = {});

void DBI_PREPARE(DbiSession& session, std::string_view sql, DbiPrepareMode mode);
void DBI_PREPAREWITHPARMS(DbiSession& session, std::string_view sql, std::vector<DbiBoundParameter> parameters);
// Runs "execute name arguments" and stops at the result set with that number, from 1.
void DBI_PROCPREPARE(DbiSession& session, std::string_view call, int result_set);
bool DBI_EXECUTE(DbiSession& session, bool bind_first);
// Has the DBMS check a statement without running it.
void DBI_PARSE(DbiSession& session, std::string_view sql);
void DBI_CANCEL(DbiSession& session);
std::int32_t DBI_ROWS(DbiSession& session);
void DBI_GETNEXTRESULTSET(DbiSession& session);
void DBI_EXECPLAN(DbiSession& session);
// The new timestamp of the row just updated; empty when the driver cannot tell.
std::string DBI_GETTIMESTAMP(DbiSession& session);

DbiColumnList& DBI_DESCRIBE(DbiSession& session, DbiPrepareMode mode);
// Describe, into describe_list, a statement that holds "?" markers, if the driver can.
void DBI_DESCRIBEINPUT(DbiSession& session, std::string_view sql);
void DBI_DESCRIBEOUTPUT(DbiSession& session, std::string_view sql);
void DBI_CLEANUPCOLUMNLIST(DbiSession& session);
void DBI_DYNAMICBIND(DbiSession& session);
void DBI_FETCHNEXT(DbiSession& session);
// Fetches up to `rows` rows straight into the receiver, in one request; result 1 when the rows ran out. Gives how
// many rows the receiver took, which a failure does not tell: the receiver counts them then.
std::int32_t DBI_FETCHINTO(DbiSession& session, DbiRowReceiver& receiver, std::int32_t rows);
void DBI_FETCHNEXTALT(DbiSession& session);

int DBI_GETSELECTITEMS(DbiSession& session);
// Makes select_buffers describe the first `count` result columns.
void DBI_GETSELECTINFO(DbiSession& session, int count);
void DBI_BINDSELECTBUFFER(DbiSession& session);
void DBI_RUNTIMEFETCHNEXT(DbiSession& session);
void DBI_FETCHFIRST(DbiSession& session);
void DBI_FETCHPREV(DbiSession& session);
void DBI_FETCHLAST(DbiSession& session);
void DBI_FETCHRANDOM(DbiSession& session);
void DBI_FETCHRELATIVE(DbiSession& session);

// `from_where` is the statement from its FROM keyword on. No row, a null or an empty value gives no bytes and result
// 100. Neither routine disturbs a result that is open on the session.
std::string DBI_READBLOB(
    DbiSession& session, std::string_view column, std::string_view table, std::string_view from_where);
// Updates the rows that the WHERE clause within `where` selects; sqlcode is 100 when there is none.
void DBI_WRITEBLOB(DbiSession& session, std::string_view column, std::string_view table, std::string_view where,
    std::string_view bytes);

} // namespace kv
