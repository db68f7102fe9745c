/*
 * Makes a database for one test, reaches it through ODBC sessions and turns their errors into
 * exceptions, except while it is torn down. The constructor settles the connect string, for
 * PostgreSQL after creating the database through the server's "postgres" database, and connect()
 * opens sessions from it. run() and rows() share one session that the object keeps. The destructor
 * closes that session before it drops a PostgreSQL database.
 */
#include "support/test_database.h"

#include "dbi/dbparm.h"
#include "dbi/sql_tokens.h"
#include "dbi/statements.h"
#include "support/sandbox.h"

#include <cstdlib>
#include <fmt/core.h>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace kv::test {
namespace {

// Only the error code throws; a code that means no more rows passes.
void require_success(const DbiSession& session, std::string_view what)
{
    if (session.sqlcode == DBI_SQLCODE_ERROR)
        throw std::runtime_error(fmt::format("{}: {}", what, session.errtext));
}

DbiSessionPtr connect_to(std::string_view connect_string)
{
    DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm(connect_string));
    require_success(*session, connect_string);
    return session;
}

void execute(DbiSession& session, std::string_view sql)
{
    DBI_RUNTIMEEXECUTE(session, sql);
    require_success(session, sql);
}

std::string postgres_connect_string(std::string_view database, std::string_view folder)
{
    return fmt::format("Driver=PostgreSQL ANSI;Servername={};Username=korvane;Database={}", folder, database);
}

} // namespace

std::ostream& operator<<(std::ostream& out, Dbms dbms)
{
    // In the order of the enumerators, whose values are the index.
    constexpr const char* names[] = {"SQLite", "PostgreSQL", "PostgreSQLEscapes"};
    return out << names[static_cast<int>(dbms)];
}

TestDatabase::TestDatabase(Dbms dbms, std::string server_folder)
    : dbms_(dbms)
    , server_folder_(std::move(server_folder))
{
    if (is_postgres(dbms) && server_folder_.empty()) {
        const char* folder = std::getenv("KORVANE_TEST_PG");
        if (!folder)
            throw std::runtime_error("There is no PostgreSQL server: run this under scripts/with-postgres.");
        server_folder_ = folder;
    }
    // A SQLite file is private to the sandbox; a server's database is shared with other test processes. The name
    // shows in the painters' titles, so a file's keeps one width.
    static int made = 0;
    // The first database is "test_1" for SQLite, and for PostgreSQL "test_4711_1" in a process
    // numbered 4711.
    ++made;
    name_ = dbms == Dbms::SQLite ? fmt::format("test_{}", made) : fmt::format("test_{}_{}", getpid(), made);
    if (dbms == Dbms::SQLite) {
        connect_string_ =
            fmt::format("Driver=SQLite3;Database={};JournalMode=WAL;SyncPragma=OFF;Timeout=2000;FKSupport=1",
                scratch_path(name_ + ".db"));
    } else {
        const DbiSessionPtr server = connect_to(postgres_connect_string("postgres", server_folder_));
        execute(*server, fmt::format("create database {} template template0", name_));
        // PostgreSQL applies such settings to sessions opened afterwards, so this comes before
        // connect().
        if (dbms == Dbms::PostgreSQLEscapes)
            execute(*server,
                fmt::format("alter database {} set standard_conforming_strings = off; alter database {} set "
                            "escape_string_warning = off",
                    name_, name_));
        connect_string_ = postgres_connect_string(name_, server_folder_);
    }
    session_ = connect();
}

TestDatabase::~TestDatabase()
{
    session_.reset();
    if (!is_postgres(dbms_))
        return;
    // Logs in without connect_to, which would throw out of a destructor on an error. The drop is
    // sent from another database, as PostgreSQL refuses to drop the one in use; force cuts
    // sessions that a test left open.
    const DbiSessionPtr server =
        DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm(postgres_connect_string("postgres", server_folder_)));
    DBI_RUNTIMEEXECUTE(*server, fmt::format("drop database {} with (force)", name_));
}

std::string TestDatabase::dbparm() const
{
    return dbi_connect_string_dbparm(connect_string_);
}

DbiSessionPtr TestDatabase::connect() const
{
    return connect_to(connect_string_);
}

DbiSessionPtr TestDatabase::dialog_connect() const
{
    DbiSessionPtr session = DBI_DIALOGCONNECT({.dbms = "ODBC", .dbparm = dbparm()}, 0);
    require_success(*session, connect_string_);
    return session;
}

void TestDatabase::run(std::string_view script)
{
    const std::vector<SqlToken> tokens = sql_tokenize(script);
    for (SqlTokens rest = tokens; !rest.empty();) {
        const std::size_t end = sql_find(rest, {";"});
        if (end > 0)
            execute(*session_, sql_text_of(rest.first(end)));
        // Steps over the ";" too. The last statement may lack one, and min then keeps the step
        // within the tokens. An empty statement, as in ";;", has end 0 and is not run.
        rest = rest.subspan(std::min(end + 1, rest.size()));
    }
}

std::vector<std::string> TestDatabase::rows(std::string_view select)
{
    return rows_of(*session_, select);
}

std::vector<std::string> rows_of(DbiSession& session, std::string_view select)
{
    execute(session, select);
    DBI_GETSELECTINFO(session, DBI_GETSELECTITEMS(session));
    // Set between describing and binding, so that the buffers are bound for text and every value
    // can be joined as it comes.
    for (DbiSelectColumn& column : session.select_buffers)
        column.type = DBI_TYPECHAR;
    DBI_BINDSELECTBUFFER(session);

    std::vector<std::string> rows;
    for (DBI_RUNTIMEFETCHNEXT(session); session.sqlcode == DBI_SQLCODE_OK; DBI_RUNTIMEFETCHNEXT(session)) {
        std::string& row = rows.emplace_back();
        // The first column is known by its address and gets no separator: the values 1 and null
        // give "1|NULL".
        for (const DbiSelectColumn& column : session.select_buffers)
            row += (&column == session.select_buffers.data() ? "" : "|")
                + (column.value.is_null ? "NULL" : column.value.text);
    }
    // The loop ends on an error as well as after the last row. This tells them apart, before
    // DBI_CANCEL uses the session again.
    require_success(session, select);
    DBI_CANCEL(session);
    return rows;
}

} // namespace kv::test
