// The request wrappers for statements and their results.
#include "dbi/statements.h"

#include "dbi/sql_tokens.h"

#include <algorithm>

namespace kv {
namespace {

bool send_fails(DbiSession& session, DbiRequest request)
{
    dbi_send(session, request);
    return DBI_ERRORSQL(session);
}

// The statement with each "?" replaced by the driver's own marker.
std::string with_driver_markers(DbiSession& session, std::string_view sql)
{
    std::string marked;
    std::size_t copied = 0;
    int number = 0;
    for (const SqlToken& token : sql_tokenize(sql)) {
        if (!token.is("?"))
            continue;
        dbi_send<DBI_REQ_PARAMETER_MARKER>(session, ++number);
        marked += sql.substr(copied, token.offset - copied);
        marked += dbi_take_answer<DBI_REQ_PARAMETER_MARKER>(session).value_or("");
        copied = token.end();
    }
    return marked.append(sql.substr(copied));
}

void describe_marked(DbiSession& session, std::string_view sql, DbiRequest is_possible, DbiRequest describe)
{
    session.sql_text = std::string(sql);
    if (!dbi_ask(session, is_possible))
        return;
    session.sql_text = with_driver_markers(session, session.sql_text);
    if (session.sql_text.empty() || !dbi_send(session, DBI_REQ_STEP_PREPARE))
        return;
    if (!dbi_ask(session, DBI_REQ_EXECUTED) && !dbi_send(session, DBI_REQ_STEP_EXECUTE))
        return;
    dbi_send(session, describe);
}

} // namespace

void DBI_STARTTRAN(DbiSession& session)
{
    dbi_send(session, DBI_REQ_START_TRAN);
}

void DBI_COMMIT(DbiSession& session)
{
    dbi_send(session, DBI_REQ_COMMIT);
}

void DBI_ROLLBACK(DbiSession& session)
{
    dbi_send(session, DBI_REQ_ROLLBACK);
}

void DBI_CANCEL(DbiSession& session)
{
    dbi_send(session, DBI_REQ_CANCEL);
}

void DBI_GETNEXTRESULTSET(DbiSession& session)
{
    dbi_send(session, DBI_REQ_NEXT_RESULT_SET);
}

void DBI_EXECPLAN(DbiSession& session)
{
    dbi_send(session, DBI_REQ_EXEC_PLAN);
}

void DBI_DYNAMICBIND(DbiSession& session)
{
    dbi_send(session, DBI_REQ_BIND);
}

void DBI_FETCHNEXT(DbiSession& session)
{
    dbi_send<DBI_REQ_FETCH_NEXT>(session);
}

std::int32_t DBI_FETCHINTO(DbiSession& session, DbiRowReceiver& receiver, std::int32_t rows)
{
    dbi_call<DBI_REQ_FETCH_NEXT>(session, {&receiver, rows});
    const auto* given = std::get_if<DbiNumber>(&session.answer);
    return given ? static_cast<std::int32_t>(*given) : 0;
}

void DBI_FETCHNEXTALT(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_NEXT_ALT);
}

void DBI_BINDSELECTBUFFER(DbiSession& session)
{
    dbi_send(session, DBI_REQ_BIND_SELECT_BUFFER);
}

void DBI_RUNTIMEFETCHNEXT(DbiSession& session)
{
    dbi_send(session, DBI_REQ_RUNTIME_FETCH_NEXT);
}

void DBI_FETCHFIRST(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_FIRST);
}

void DBI_FETCHPREV(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_PREV);
}

void DBI_FETCHLAST(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_LAST);
}

void DBI_FETCHRANDOM(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_RANDOM);
}

void DBI_FETCHRELATIVE(DbiSession& session)
{
    dbi_send(session, DBI_REQ_FETCH_RELATIVE);
}

bool DBI_COMMAND(DbiSession& session, std::string_view sql)
{
    return send_fails(session, DBI_REQ_START_TRAN) || DBI_STEP(session, sql) || send_fails(session, DBI_REQ_COMMIT);
}

bool DBI_STEP(DbiSession& session, std::string_view sql)
{
    session.sql_text = sql;
    return send_fails(session, DBI_REQ_STEP_PREPARE) || send_fails(session, DBI_REQ_STEP_EXECUTE);
}

bool DBI_RUNTIMEEXECUTE(DbiSession& session, std::string_view sql, std::string_view cursor_name)
{
    session.sql_text = sql;
    session.cursor_name = cursor_name;
    const bool failed = send_fails(session, DBI_REQ_RUNTIME_EXECUTE);
    session.binary_parameters.clear();
    return failed;
}

void DBI_PREPARE(DbiSession& session, std::string_view sql, DbiPrepareMode mode)
{
    session.sql_text = sql;
    dbi_send<DBI_REQ_PREPARE>(session, mode);
    session.binary_parameters.clear();
}

void DBI_PREPAREWITHPARMS(DbiSession& session, std::string_view sql, std::vector<DbiBoundParameter> parameters)
{
    session.sql_text = sql;
    dbi_send<DBI_REQ_PREPARE_WITH_PARMS>(session, std::move(parameters));
}

void DBI_PROCPREPARE(DbiSession& session, std::string_view call, int result_set)
{
    session.sql_text = call;
    dbi_send<DBI_REQ_PROC_PREPARE>(session, result_set);
}

bool DBI_EXECUTE(DbiSession& session, bool bind_first)
{
    return (bind_first && send_fails(session, DBI_REQ_BIND)) || send_fails(session, DBI_REQ_EXECUTE);
}

void DBI_PARSE(DbiSession& session, std::string_view sql)
{
    session.sql_text = sql;
    dbi_send(session, DBI_REQ_PARSE);
}

std::int32_t DBI_ROWS(DbiSession& session)
{
    return dbi_ask(session, DBI_REQ_ROWS);
}

std::string DBI_GETTIMESTAMP(DbiSession& session)
{
    dbi_send<DBI_REQ_TIMESTAMP>(session);
    return dbi_take_answer<DBI_REQ_TIMESTAMP>(session).value_or("");
}

DbiColumnList& DBI_DESCRIBE(DbiSession& session, DbiPrepareMode mode)
{
    dbi_send<DBI_REQ_DESCRIBE>(session, mode);
    return session.describe_list;
}

void DBI_DESCRIBEINPUT(DbiSession& session, std::string_view sql)
{
    describe_marked(session, sql, DBI_REQ_HAS_INPUT, DBI_REQ_DESCRIBE_INPUT);
}

void DBI_DESCRIBEOUTPUT(DbiSession& session, std::string_view sql)
{
    describe_marked(session, sql, DBI_REQ_HAS_OUTPUT, DBI_REQ_DESCRIBE_OUTPUT);
}

void DBI_CLEANUPCOLUMNLIST(DbiSession& session)
{
    session.describe_list.clear();
}

int DBI_GETSELECTITEMS(DbiSession& session)
{
    return dbi_ask(session, DBI_REQ_GET_SELECT_ITEMS);
}

void DBI_GETSELECTINFO(DbiSession& session, int count)
{
    session.select_buffers.assign(static_cast<std::size_t>(std::max(count, 0)), {});
    dbi_send(session, DBI_REQ_GET_SELECT_INFO);
}

std::string DBI_READBLOB(
    DbiSession& session, std::string_view column, std::string_view table, std::string_view from_where)
{
    session.sql_text = from_where;
    return dbi_query<DBI_REQ_READ_BLOB>(session, {std::string(column), std::string(table)}).value_or("");
}

void DBI_WRITEBLOB(DbiSession& session, std::string_view column, std::string_view table, std::string_view where,
    std::string_view bytes)
{
    session.sql_text = where;
    dbi_send<DBI_REQ_WRITE_BLOB>(session, {bytes, std::string(column), std::string(table)});
}

} // namespace kv
