/*
 * Logs in to sources that exist and to sources that do not, then checks what the session holds
 * afterwards: the result code, the error text, the connection and the connect string in dbparm.
 * Plain tests open sessions of their own, while those of the Connections suite run once per DBMS
 * on the fixture's database and session. Where a test writes driver manager settings into the
 * scratch folder, it does so before the login that has to find them.
 */
#include "database_fixture.h"
#include "dbi/catalog.h"
#include "dbi/dbparm.h"
#include "support/sandbox.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/core.h>

namespace kv::test {
namespace {

class Connections : public OnEachDbms {};
RUN_ON_EACH_DBMS(Connections);

TEST(Connection, AnUnknownDbmsIsReported)
{
    const DbiSessionPtr session = DBI_LOGIN("Nothing", "", "", "", "");
    EXPECT_EQ(session->errtext, "DBMS Nothing is not supported in your current installation.");
    // DBI_STEP returns true on failure, so a session without a usable DBMS refuses the statement.
    EXPECT_TRUE(DBI_STEP(*session, "select 1"));
    EXPECT_EQ(DBI_DUMMYCONNECT(0, "../x"), nullptr);
}

TEST(Connection, AFailedConnectShowsNoPassword)
{
    // In the third string the word sesame is the driver's name as well as the password, so an
    // error text that quotes the driver would fail the test too.
    const std::string connect_strings[] = {"", "DSN=none;PWD=sesame", "Driver=sesame;PWD=sesame",
        "Driver=PostgreSQL ANSI;Servername=/nowhere;Database=d;Username=u;Password=sesame", std::string(514, 'x')};
    for (const std::string& connect_string : connect_strings) {
        const DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm(connect_string));
        EXPECT_EQ(session->sqlcode, -1) << connect_string;
        EXPECT_EQ(session->connection, 0);
        EXPECT_THAT(session->errtext, testing::AllOf(Not(IsEmpty()), Not(HasSubstr("sesame"))));
        DBI_COMMIT(*session);
        EXPECT_EQ(session->errtext, "The command extension block has not been allocated.");
    }
}

TEST(Connection, WithNoSourceNamedOnlyTheDefaultSourceIsTried)
{
    // The user's file holds one source, shop, and the login names none, so the driver manager has
    // to answer IM002, its state for a source that is not found when there is no default.
    write_file(scratch_path(".odbc.ini"), "[shop]\nDriver=SQLite3\nDatabase=" + scratch_path("shop.db") + "\n");
    const DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", "");
    EXPECT_EQ(session->sqlcode, -1);
    EXPECT_THAT(session->errtext, HasSubstr("IM002"));
    EXPECT_FALSE(std::filesystem::exists("DSN=")) << "no database was made for a source with an empty name";
    EXPECT_FALSE(std::filesystem::exists(scratch_path("shop.db"))) << "nor was some other source connected";
}

// The driver manager makes an empty file of the user's data sources wherever it looks into one that is not
// there. Listing the sources, reading a source's settings and connecting to a source by its name leave no
// such file behind; a file that was there stays, empty or not.
TEST(Connection, LookingForDataSourcesMakesNoFileOfThem)
{
    const std::string file = scratch_path(".odbc.ini");
    std::filesystem::remove(file);
    const DbiSessionPtr odbc = DBI_DUMMYCONNECT(0, "ODBC");
    ASSERT_NE(odbc, nullptr);
    const auto look = [&] {
        dbi_call<DBI_REQ_DATA_SOURCES>(*odbc);
        dbi_call<DBI_REQ_CONFIGURE_DATA_SOURCE>(
            *odbc, {.action = DbiConfigureAction::Read, .attributes = "DSN=shop;Database="});
        const DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm("DSN=shop"));
        EXPECT_EQ(session->sqlcode, -1);
    };
    look();
    EXPECT_FALSE(std::filesystem::exists(file));

    write_file(file, "");
    look();
    EXPECT_TRUE(std::filesystem::exists(file)) << "the user's own empty file stays";
}

// The driver manager's own trace records every call with its arguments. It reads its settings once a
// process, so this test needs a process of its own, as ctest gives it.
TEST(TracedConnection, ShowsNoPassword)
{
    const std::string trace = scratch_path("odbc.trace");
    // ODBCSYSINI moves the folder in which odbcinst.ini is looked up, so the installed file is
    // copied in front of the trace section; without the copy the drivers would be unknown.
    write_file(scratch_path("odbcinst.ini"),
        read_file("/etc/odbcinst.ini") + "\n[ODBC]\nTrace=Yes\nTraceFile=" + trace + "\n");
    setenv("ODBCSYSINI", scratch_path("").c_str(), 1);
    for (const Dbms dbms : all_dbms) {
        const TestDatabase database(dbms);
        const DbiSessionPtr session =
            DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm(database.connect_string() + ";PWD=sesame"));
        EXPECT_EQ(session->sqlcode, 0) << session->errtext;
        EXPECT_THAT(rows_of(*session, "select 1"), ElementsAre("1"));
    }
    unsetenv("ODBCSYSINI");
    if (!std::filesystem::exists(trace))
        GTEST_SKIP() << "the driver manager had read its settings before";
    const std::string traced = read_file(trace);
    // A recorded statement call proves that the trace was really written; without it the missing
    // password would prove nothing.
    EXPECT_THAT(traced, HasSubstr("SQLExecDirect"));
    EXPECT_THAT(traced, Not(HasSubstr("sesame")));
}

TEST_P(Connections, CapabilitiesComeFromTheSourceAndTheProfile)
{
    // on_postgres() gives 1 on PostgreSQL and 0 elsewhere, so modifying a column is expected there
    // alone, and datetime in a where clause everywhere but there. Request 500 has no named
    // constant here and must answer 0 without an error.
    const std::pair<DbiRequest, int> answers[] = {{DBI_REQ_ANSI_OUTER_JOIN, 1}, {DBI_REQ_MAX_OWNER_NAME, 0},
        {DBI_REQ_IDENTIFIER_CASE, 0}, {DBI_REQ_DYNAMIC_FORMAT_4, 1}, {DBI_REQ_MANUAL_COMMIT, 0},
        {DBI_REQ_HAS_DESCENDING_INDEX, 1}, {DBI_REQ_NO_ADD_COLUMN, 0}, {DBI_REQ_POSITIONED_STATEMENTS, on_postgres()},
        {DBI_REQ_HAS_MODIFY_COLUMN, on_postgres()}, {DBI_REQ_DATETIME_IN_WHERE, !on_postgres()},
        {DBI_REQ_HAS_CHECK_OPTION, 1}, {DBI_REQ_SQL_OPTION_79, 0}, {DbiRequest{500}, 0}};
    for (const auto& [request, answer] : answers) {
        EXPECT_EQ(dbi_ask(*session, request), answer) << request;
        EXPECT_EQ(session->sqlcode, 0) << request;
    }
    EXPECT_EQ(session->return_data, testing::PrintToString(GetParam()));
    EXPECT_NE(DBI_DBHANDLE(*session, 0), 0);
    EXPECT_THAT(*dbi_query<DBI_REQ_DEFAULT_FUNCTIONS>(*session), testing::Contains("avg()"));
}

// A request whose code is known only at run time is refused with another request's arguments, and answers nothing.
TEST_P(Connections, ARequestTakesOnlyArgumentsOfItsOwnType)
{
    database.run("create table t (i integer)");
    DbiTableEntry table{.name = "t"};
    // The arguments hold a plain string, while this request works on a DbiTableEntry. The typed
    // call at the end shows that the refusal leaves the session usable.
    dbi_call(*session, DBI_REQ_COLUMN_LIST, DbiArguments(std::string("t")));
    EXPECT_EQ(session->result, DBI_RESULT_ERROR);
    EXPECT_EQ(session->sqlcode, DBI_SQLCODE_ERROR);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(session->answer));
    EXPECT_THAT(dbi_query_table<DBI_REQ_COLUMN_LIST>(*session, table).value(), testing::SizeIs(1));
}

TEST_P(Connections, ThePublishedConnectStringConnectsAgain)
{
    database.run("create table t (i integer)");
    const DbiSessionPtr again = DBI_LOGIN("ODBC", "", "", "", database.dialog_connect()->dbparm);
    EXPECT_FALSE(DBI_STEP(*again, "insert into t values (1)")) << again->errtext;
}

TEST(Connection, ASourceNameWithQuotesIsPublishedWhole)
{
    const std::string file = scratch_path("it's, \"here\".db");
    const DbiSessionPtr first =
        DBI_LOGIN("ODBC", "", "", "", dbi_connect_string_dbparm("Driver=SQLite3;Database=" + file));
    ASSERT_EQ(first->sqlcode, 0) << first->errtext;
    ASSERT_FALSE(DBI_STEP(*first, "create table t (i integer)"));
    const DbiSessionPtr again = DBI_LOGIN("ODBC", "", "", "", first->dbparm);
    // SQLite would open a new, empty file for a name cut short at a quote or a comma, and the
    // login would succeed; the insert into t is what shows that the same file was opened.
    EXPECT_FALSE(DBI_STEP(*again, "insert into t values (1)")) << first->dbparm << '\n' << again->errtext;
}

TEST(PostgresConnection, TheLockNamesTheIsolationLevel)
{
    const TestDatabase database(Dbms::PostgreSQL);
    const DbiSessionPtr session = database.connect();
    DBI_CONNECT(*session, "", "", "", "ts");
    EXPECT_THAT(rows_of(*session, "show transaction_isolation"), ElementsAre("serializable"));
    DBI_CONNECT(*session, "", "", "", "TV");
    EXPECT_EQ(session->sqlcode, -1);
}

TEST(PostgresConnection, AServerKilledInATransactionIsAnError)
{
    // In the first round the commit is the first call to meet the dead connection, in the second a
    // statement has met it already; the commit must fail in both.
    for (const bool statement_first : {false, true}) {
        TestDatabase database(Dbms::PostgreSQL);
        database.run("create table t (i integer)");
        const DbiSessionPtr session = database.connect();
        DBI_STARTTRAN(*session);
        DBI_STEP(*session, "insert into t values (1)");
        // database has a connection of its own, which does the killing and later reads the rows.
        // The 10000 lets the server wait up to ten seconds for the process to end, so that the
        // next call does not still reach it.
        database.run(
            fmt::format("select pg_terminate_backend({}, 10000)", rows_of(*session, "select pg_backend_pid()").at(0)));

        if (statement_first) {
            EXPECT_TRUE(DBI_STEP(*session, "insert into t values (2)"));
        }
        DBI_COMMIT(*session);
        EXPECT_EQ(session->sqlcode, -1) << statement_first;
        // The session must not reconnect unnoticed: a row 3 stored outside the lost transaction
        // would show in the last check.
        EXPECT_TRUE(DBI_STEP(*session, "insert into t values (3)"));
        EXPECT_THAT(database.rows("select i from t"), IsEmpty());
    }
}

} // namespace
} // namespace kv::test
