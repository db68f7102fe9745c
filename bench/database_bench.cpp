// What the database interface adds to a fetch, and that repeated statements keep no memory.
#include "dbi/statements.h"
#include "support/ratio.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <malloc.h>
#include <sql.h>
#include <sqlext.h>
#include <stdexcept>

namespace kv::bench {
namespace {

// Fills a table with a million orders in each database and measures two things on it. The first is
// a full fetch through the DBI calls against the same select in a plain ODBC loop, where both open
// their own connection and count their rows. The second is how much heap memory remains after many
// single-row selects on one session.
constexpr int row_count = 1'000'000;
constexpr int select_count = 100'000;
constexpr char select_all[] = "select id, name, amount, sent from orders";

void make_orders(test::TestDatabase& database)
{
    // The recursive query counts from 1 to the row count inside the database, so no rows are sent
    // to it. Row 10 is 'customer 10' with the amount 2.50.
    database.run(
        fmt::format("create table orders (id integer primary key, name varchar(20), amount decimal(9,2), sent date);"
                    "insert into orders with recursive n(i) as (select 1 union all select i + 1 from n where i < {})"
                    " select i, 'customer ' || i, i / 4.0, date('1994-02-03') from n",
            row_count));
}

// Both fetch loops stop at whatever is not a success, an error included. Without this check a
// fetch that broke off early would pass for a fast one.
void require_all_rows(int rows)
{
    if (rows != row_count)
        throw std::runtime_error("The fetch lost rows.");
}

// The driver as this program's connections use it: the SQLite driver reads rows as they are fetched.
std::string bare_connect_string(const test::TestDatabase& database)
{
    return database.connect_string() + (database.dbms() == test::Dbms::SQLite ? ";StepAPI=1" : "");
}

// Takes the string by value because SQLDriverConnect wants a pointer to characters that are not
// const.
void fetch_bare(std::string connect_string)
{
    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    SQLHSTMT statement = nullptr;
    SQLAllocEnv(&environment);
    SQLAllocConnect(environment, &connection);
    SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(connect_string.data()), SQL_NTS, nullptr, 0,
        nullptr, SQL_DRIVER_NOPROMPT);
    SQLAllocStmt(connection, &statement);
    std::string sql = select_all;
    SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);

    char values[4][64];
    SQLLEN indicators[4];
    // ODBC counts columns from 1. The id is fetched as a number and the other three as text.
    for (SQLUSMALLINT column = 0; column < 4; ++column)
        SQLBindCol(statement, column + 1, column == 0 ? SQL_C_LONG : SQL_C_CHAR, values[column], sizeof values[column],
            &indicators[column]);
    int rows = 0;
    while (SQLFetch(statement) == SQL_SUCCESS)
        ++rows;
    require_all_rows(rows);

    // ODBC wants handles released from the inside out: the statement, then the connection once it
    // is disconnected, then the environment.
    SQLFreeStmt(statement, SQL_DROP);
    SQLDisconnect(connection);
    SQLFreeConnect(connection);
    SQLFreeEnv(environment);
}

void fetch_typed(const test::TestDatabase& database)
{
    const DbiSessionPtr session = database.connect();
    DBI_PREPARE(*session, select_all, DbiPrepareMode::Open);
    DBI_DESCRIBE(*session, DbiPrepareMode::Open);
    DBI_EXECUTE(*session, true);
    int rows = 0;
    // The result is tested after each fetch, the first included, so an empty table would count 0
    // rows.
    for (DBI_FETCHNEXT(*session); session->result == DBI_RESULT_OK; DBI_FETCHNEXT(*session))
        ++rows;
    require_all_rows(rows);
}

void select_singletons(DbiSession& session, int count)
{
    // The ids from 1 to the count must exist, so the count may not exceed the rows of the table.
    for (int id = 1; id <= count; ++id) {
        DBI_RUNTIMEEXECUTE(session, fmt::format("select name from orders where id = {}", id));
        DBI_GETSELECTINFO(session, DBI_GETSELECTITEMS(session));
        DBI_BINDSELECTBUFFER(session);
        DBI_RUNTIMEFETCHNEXT(session);
        if (session.sqlcode != DBI_SQLCODE_OK)
            throw std::runtime_error(session.errtext);
        // Ends this select before the session takes the next one.
        DBI_CANCEL(session);
    }
}

// The first run fills the database's page cache.
double kilobytes_kept_by_singletons(const test::TestDatabase& database)
{
    const DbiSessionPtr session = database.connect();
    select_singletons(*session, select_count);
    // Taken after a full run, so that what the session and the driver set up once is not counted
    // as growth.
    const auto before = static_cast<double>(mallinfo2().uordblks);
    select_singletons(*session, select_count);
    return (static_cast<double>(mallinfo2().uordblks) - before) / 1024;
}

} // namespace

void run_benchmarks()
{
    for (const test::Dbms dbms : test::all_dbms) {
        // Whatever is not SQLite is reported as PostgreSQL, so another database in the list needs
        // a name here.
        const std::string_view name = dbms == test::Dbms::SQLite ? "SQLite" : "PostgreSQL";
        test::TestDatabase database(dbms);
        make_orders(database);
        // The two loops take turns, so that both meet the same load; each gives its shortest.
        const MedianPair typed =
            side_by_side_shortest([&] { fetch_typed(database); }, [&] { fetch_bare(bare_connect_string(database)); });
        report_ratio(
            fmt::format("{}: a million typed rows / a bare ODBC loop", name), typed.measured, typed.baseline, 1.3);
        // Even one byte kept by each select would show: 100,000 bytes are about 98 kilobytes,
        // above the limit of 64.
        report_figure(fmt::format("{}: kilobytes kept by 100,000 singleton selects", name),
            kilobytes_kept_by_singletons(database), 64);
    }
}

} // namespace kv::bench
