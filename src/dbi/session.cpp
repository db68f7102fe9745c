// Opening, cloning and ending sessions, and binding them to a driver library.
#include "dbi/session.h"

#include "platform/kernel/module.h"
#include "shared/strings.h"

#include <fmt/core.h>

namespace kv {
namespace {

// The longest part of the DBMS name that DBI_DUMMYCONNECT keeps in a session; the rest is cut
// without an error.
constexpr std::size_t max_dbms_name = 127;
constexpr std::size_t library_name_letters = 3;

// Every driver exports its entry under this name.
constexpr std::string_view driver_entry_name = "KV_DRIVER_ENTRY";

// A driver stays loaded once it is, because answers that it built may outlive their session.
DbiDriverEntry load_driver(std::string_view dbms)
{
    const HINSTANCE library = LoadLibrary(DBI_LIBRARYNAME(dbms));
    if (!library)
        return nullptr;
    const auto entry = reinterpret_cast<DbiDriverEntry>(GetProcAddress(library, driver_entry_name));
    // Without the entry nothing of the library can be in use, so it is released here, and the null
    // returned counts as no driver. On success there is no matching release.
    if (!entry)
        FreeLibrary(library);
    return entry;
}

// Never gives null: without a driver the caller gets a bare session whose result is 999 and whose
// errtext names the DBMS. No request has been sent yet, so result 0 means only that a driver is
// bound.
DbiSessionPtr dbi_open_session(std::string_view dbms, std::string_view servername, std::string_view logid,
    std::string_view logpass, std::string_view dbparm, std::uint32_t open_flags)
{
    DbiSessionPtr session = DBI_DUMMYCONNECT(open_flags, dbms);
    if (!session) {
        session = std::make_unique<DbiSession>();
        dbi_fail(*session, fmt::format("DBMS {} is not supported in your current installation.", dbms));
        return session;
    }
    session->servername = servername;
    session->logid = logid;
    session->logpass = logpass;
    session->dbparm = dbparm;
    return session;
}

DbiSessionPtr dbi_clone_session(DbiSession& parent)
{
    auto clone = std::make_unique<DbiSession>();
    // The session cannot be copied whole, so its text settings go over by member pointer. A new
    // connection setting reaches clones only if it is added here. Answers, result lists, attribute
    // hashes and the driver block stay with the parent.
    for (auto field :
        {&DbiSession::dbms, &DbiSession::logid, &DbiSession::logpass, &DbiSession::servername, &DbiSession::database,
            &DbiSession::userid, &DbiSession::dbpass, &DbiSession::lock, &DbiSession::dbparm, &DbiSession::data_source})
        (*clone).*field = parent.*field;
    clone->connection = parent.connection;
    clone->open_flags = parent.open_flags;
    clone->read_only = parent.read_only;
    clone->catalog_unavailable = parent.catalog_unavailable;
    clone->never_delimit = parent.never_delimit;
    clone->async = parent.async;
    clone->driver_entry = parent.driver_entry;

    // Needs driver_entry set above, or the request would go nowhere. The outcome stays in the
    // clone's result, which open_second_session tests.
    dbi_send<DBI_REQ_SHARE_CONNECTION>(*clone, {&parent});
    return clone;
}

// A session on the parent's connection if the driver allows that, else on one of its own.
DbiSessionPtr open_second_session(DbiSession& parent, DbiRequest may_share)
{
    DbiSessionPtr second = dbi_ask(parent, may_share)
        ? dbi_clone_session(parent)
        : DBI_LOGIN(parent.dbms, parent.servername, parent.logid, parent.logpass, parent.dbparm);
    // Both ways need this: a clone has only been given its parent's connection, and DBI_LOGIN has
    // only logged in.
    if (second->result == DBI_RESULT_OK)
        DBI_CONNECT(*second, parent.database, parent.userid, parent.dbpass, parent.lock);
    return second;
}

void set_connect_strings(DbiSession& session, std::string_view database, std::string_view userid,
    std::string_view dbpass, std::string_view lock)
{
    const auto set_if_given = [](std::string& field, std::string_view value) {
        if (!value.empty())
            field = value;
    };
    set_if_given(session.database, database);
    set_if_given(session.userid, userid);
    set_if_given(session.dbpass, dbpass);
    set_if_given(session.lock, lock);
}

} // namespace

DbiSession::~DbiSession()
{
    // Sent from the destructor's body, while driver_block and the other members still exist; they
    // are destroyed after it.
    if (driver_entry)
        dbi_send(*this, DBI_REQ_TERMINATE);
}

DbiSessionPtr DBI_LOGIN(std::string_view dbms, std::string_view servername, std::string_view logid,
    std::string_view logpass, std::string_view dbparm)
{
    DbiSessionPtr session = dbi_open_session(dbms, servername, logid, logpass, dbparm, 0);
    if (session->result == DBI_RESULT_OK)
        dbi_send(*session, DBI_REQ_LOGIN);
    return session;
}

DbiSessionPtr DBI_DIALOGCONNECT(const DbiLoginBlock& login, std::uint32_t open_flags)
{
    DbiSessionPtr session =
        dbi_open_session(login.dbms, login.servername, login.logid, login.logpass, login.dbparm, open_flags);
    if (session->result != DBI_RESULT_OK)
        return session;
    // The session is filled in before the single request below, which stands in for the LOGIN and
    // CONNECT pair.
    set_connect_strings(*session, login.database, login.userid, login.dbpass, login.lock);
    session->read_only = login.read_only || (open_flags & DBI_OPEN_READ_ONLY);
    session->catalog_unavailable = login.no_catalog;
    dbi_send<DBI_REQ_DIALOG_CONNECT>(*session, {&login});
    return session;
}

DbiSessionPtr DBI_DUMMYCONNECT(std::uint32_t open_flags, std::string_view dbms)
{
    const DbiDriverEntry entry = load_driver(dbms);
    if (!entry)
        return nullptr;
    auto session = std::make_unique<DbiSession>();
    session->driver_entry = entry;
    session->open_flags = open_flags;
    session->dbms = dbms.substr(0, max_dbms_name);
    return session;
}

void DBI_CONNECT(DbiSession& session, std::string_view database, std::string_view userid, std::string_view dbpass,
    std::string_view lock)
{
    set_connect_strings(session, database, userid, dbpass, lock);
    dbi_send(session, DBI_REQ_CONNECT);
}

DbiSessionPtr DBI_CURSORCONNECT(DbiSession& session)
{
    // Here result 0 is enough, so a driver that does not know the code passes. DBI_GFCURSORCONNECT
    // instead needs a nonzero number, which such a driver does not give.
    if (!dbi_send(session, DBI_REQ_CURSOR_CONNECT))
        return nullptr;
    DbiSessionPtr cursor = open_second_session(session, DBI_REQ_SHARES_CONNECTION);
    // A cursor that failed to connect is still returned, with its error, so callers test its
    // result as well as null.
    if (cursor->result == DBI_RESULT_OK)
        dbi_send(*cursor, DBI_REQ_CURSOR_CONNECTED);
    return cursor;
}

DbiSessionPtr DBI_GFCURSORCONNECT(DbiSession& session)
{
    if (!dbi_ask(session, DBI_REQ_GF_CURSORS))
        return nullptr;
    DbiSessionPtr cursor = open_second_session(session, DBI_REQ_GF_SHARES_CONNECTION);
    // Dropping the failed session here also sends it DBI_REQ_TERMINATE.
    if (cursor->result != DBI_RESULT_OK)
        return nullptr;
    return cursor;
}

// Takes ownership, so DBI_REQ_TERMINATE follows the disconnect once the parameter is destroyed.
// Null is ignored.
void DBI_DISCONNECT(DbiSessionPtr session)
{
    if (session)
        dbi_send(*session, DBI_REQ_DISCONNECT);
}

void DBI_TERMINATESQL(DbiSessionPtr session)
{
    // Ends the session without DBI_REQ_DISCONNECT; the destructor sends only DBI_REQ_TERMINATE.
    session.reset();
}

bool dbi_connection_lost(DbiSession& session)
{
    if (!session.connection)
        return false;
    // Asking must not disturb the outcome of the request before it, which the caller may still be reading.
    const std::int32_t result = session.result;
    // Only result and sqlcode are put back. The answer is emptied by dbi_call, so take an earlier
    // one before asking.
    const std::int32_t sqlcode = session.sqlcode;
    const bool lost = dbi_ask(session, DBI_REQ_CONNECTION_LOST) != 0;
    session.result = result;
    session.sqlcode = sqlcode;
    return lost;
}

bool DBI_ERRORSQL(const DbiSession& session)
{
    // DBI_RESULT_NO_DATA, 3, counts as an error here, so a loop over fetches that end with 3 must
    // test for it first.
    return session.result != DBI_RESULT_OK && session.result != DBI_RESULT_NO_ROW
        && session.result != DBI_RESULT_WARNING;
}

// A session without a driver keeps the failure that it was opened with.
void DBI_ATTRINFO(DbiSession& session)
{
    if (session.driver_entry)
        session.driver_entry(&session);
}

void DBI_DATABASEINFO(DbiSession& session)
{
    DBI_ATTRINFO(session);
}

void dbi_call(DbiSession& session, DbiRequest request, const DbiArguments& arguments)
{
    // Requests can nest: if a driver serving A sends B, B's arguments stand here during the inner
    // call, and A's are put back when it returns. The outermost call restores null.
    const DbiArguments* outer = std::exchange(session.arguments, &arguments);
    session.request = request;
    // Cleared first, so that an answer left by an earlier request cannot pass for this one's.
    session.answer.emplace<std::monostate>();
    DBI_ATTRINFO(session);
    session.arguments = outer;
}

bool dbi_send(DbiSession& session, DbiRequest request)
{
    // The temporary lives until dbi_call returns, which is as long as the session points to it.
    dbi_call(session, request, DbiArguments());
    return session.result == DBI_RESULT_OK;
}

std::int32_t dbi_ask(DbiSession& session, DbiRequest request)
{
    dbi_send(session, request);
    // The result is not looked at: a number counts even if the request failed, and an empty answer
    // or one of another type gives 0.
    const auto* number = std::get_if<DbiNumber>(&session.answer);
    return number ? static_cast<std::int32_t>(*number) : 0;
}

void dbi_fail(DbiSession& session, std::string_view text, std::int32_t result)
{
    // Cut to 254 characters. The sqlcode becomes -1 whatever result is passed, and the answer is
    // left as it was.
    session.errtext = text.substr(0, DBI_MAX_ERRTEXT);
    session.result = result;
    session.sqlcode = DBI_SQLCODE_ERROR;
}

std::string DBI_LIBRARYNAME(std::string_view dbms)
{
    // Names that share their first three letters, in either case, share a library. A shorter name
    // is used whole: "AB" gives "kvab030.dll".
    return fmt::format("kv{}030.dll", ascii_lower(dbms.substr(0, library_name_letters)));
}

std::int32_t DBI_DBHANDLE(DbiSession& session, int kind)
{
    // Read before the request, since it is both an argument and the fallback when the request
    // fails or answers no number.
    const std::int32_t connection = session.connection;
    const std::optional<DbiNumber> handle = dbi_query<DBI_REQ_DB_HANDLE>(session, {kind, connection});
    return handle ? static_cast<std::int32_t>(*handle) : connection;
}

} // namespace kv
