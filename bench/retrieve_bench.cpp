// A built executable that retrieves a million rows of five columns from SQLite into a Gridform, against the sqlite3
// shell printing the same select to /dev/null; and the memory that the retrieve takes at its peak, a row.
#include "support/ratio.h"
#include "support/sandbox.h"

#include <fmt/core.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::bench {
namespace {

using test::build_path;
using test::run_command;
using test::scratch_path;
using test::write_file;

// Makes an SQLite table of a million orders and builds two executables from the same sources, one
// retrieving all the rows and one none. The first is timed side by side with the sqlite3 shell,
// and the peak memory of both gives the cost of a row. The database has to exist before the
// executables are built, because each is run once to check its count.
constexpr int rows = 1'000'000;
// Must ask for the same columns and rows as the Gridform's retrieve below, or the two sides do
// different work.
constexpr std::string_view select = "select id, name, region, score, sent from orders where id <= {}";

// Passed through fmt::format: {0} is the database path and {1} the number of rows, so a literal
// brace added here would have to be doubled.
constexpr std::string_view application = R"(global type app from application
end type
global transaction sqlca
global app app
on app.create
sqlca = create transaction
end on
on open;string result
sqlca.DBMS = "ODBC"
sqlca.DBParm = "ConnectString='Driver=SQLite3;Database={0}'"
connect;
if sqlca.SqlCode <> 0 then
    MessageBox("result", "cannot connect: " + sqlca.ErrorText)
    return
end if
Open(w_fetch)
w_fetch.gf_rows.SetTransObject(sqlca)
result = String(w_fetch.gf_rows.Retrieve({1}))
Close(w_fetch)
disconnect;
MessageBox("result", result)
end on
)";

// Written out as it stands, not formatted, so the braces around gf_rows stay single.
constexpr std::string_view window = R"(forward
global type w_fetch from window
end type
type gf_rows from gridform within w_fetch
end type
end forward
global type w_fetch from window
int Width=2400
int Height=1600
boolean TitleBar=true
gf_rows gf_rows
end type
global w_fetch w_fetch
on w_fetch.create
this.gf_rows=create gf_rows
this.Control[]={gf_rows}
end on
type gf_rows from gridform within w_fetch
int Width=2300
int Height=1500
string DataObject="d_orders"
boolean VScrollBar=true
end type
)";

// The argument n takes the number passed to Retrieve in the application script.
constexpr std::string_view gridform = R"(release 3;
gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=char(20) name=name dbname="name")
  column=(type=char(10) name=region dbname="region") column=(type=number name=score dbname="score")
  column=(type=date name=sent dbname="sent")
  retrieve="select id, name, region, score, sent from orders where id <= :n" arguments=(("n", number)))
column(band=detail id=1 x="2" y="2" width="80" height="16")
column(band=detail id=2 x="86" y="2" width="80" height="16")
column(band=detail id=3 x="170" y="2" width="80" height="16")
column(band=detail id=4 x="254" y="2" width="80" height="16")
column(band=detail id=5 x="338" y="2" width="80" height="16")
)";

std::string quoted(const std::string& path)
{
    // Keeps spaces in a path from splitting the shell's word; the path itself must hold no single
    // quote.
    return "'" + path + "'";
}

std::string make_database()
{
    const std::string database = scratch_path("orders.db");
    // Ids run from 1 to the number of rows without gaps, so "id <= n" selects exactly n of them,
    // and none for 0. Row 8, for example, is 'customer 8' in 'region 2' with score 63352. The text
    // goes to the shell in double quotes, so it may not contain any itself.
    const std::string sql = fmt::format(
        "create table orders (id integer primary key, name varchar(20), region varchar(10), score integer, sent date);"
        "insert into orders with recursive n(i) as (select 1 union all select i + 1 from n where i < {})"
        " select i, 'customer ' || i, 'region ' || (i / 4 % 50), i * 7919 % 1000003, date('1994-02-03') from n;",
        rows);
    if (run_command(fmt::format("sqlite3 {} \"{}\"", quoted(database), sql)).status != 0)
        throw std::runtime_error("sqlite3 cannot make the database");
    return database;
}

// An executable that retrieves `wanted` rows and shows how many it got.
std::string build_executable(const std::string& database, int wanted)
{
    const std::string folder = scratch_path(fmt::format("retrieve{}", wanted));
    write_file(folder + "/app.sra", fmt::format(application, database, wanted));
    write_file(folder + "/w_fetch.srw", window);
    write_file(folder + "/d_orders.srd", gridform);
    const std::string executable = folder + ".exe";
    // Error output is joined to the rest so that the exception can show why the build failed.
    const test::CommandResult built = run_command(
        fmt::format("{} build {} -o {} 2>&1", quoted(build_path("bin/korvane")), quoted(folder), quoted(executable)));
    if (built.status != 0)
        throw std::runtime_error("the retrieving program does not build: " + built.output);
    const std::string shown = run_command(quoted(executable) + " 2>&1").output;
    // The message box's title and text are expected on the output, as "result: 1000000". A program
    // that fails to connect or gets another count is caught here, before it is timed.
    if (shown != fmt::format("result: {}\n", wanted))
        throw std::runtime_error(fmt::format("the retrieve of {} rows showed {}", wanted, shown));
    // Already quoted, so callers can add redirections but must not quote it again.
    return quoted(executable);
}

// The most memory the command's process held at once, in bytes.
double peak_bytes(const std::string& command)
{
    const pid_t child = fork();
    if (child == 0) {
        // With exec the program takes over the shell's process, so the usage that wait4 returns is
        // the program's own.
        execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), nullptr);
        // Reached only when execl fails. _exit ends the child without flushing the output buffers
        // it copied from the parent.
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    rusage usage{};
    // A failed fork is tested first, since wait4 with -1 would wait for any child.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command + " failed");
    // Linux gives ru_maxrss in kilobytes.
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

} // namespace

void run_benchmarks()
{
    const std::string database = make_database();
    const std::string many = build_executable(database, rows);
    const std::string none = build_executable(database, 0);
    const std::string shell = fmt::format("sqlite3 {} \"{}\" >/dev/null", quoted(database), fmt::format(select, rows));

    // Both sides throw their rows or messages away, so no terminal slows either of them.
    const MedianPair taken = side_by_side_commands(many + " 2>/dev/null", shell, 11);
    report_ratio("retrieve a million rows of five columns into a Gridform, against the sqlite3 shell", taken.measured,
        taken.baseline, 2);
    // Taking off the run without rows removes what the program needs anyway, such as its code,
    // window and connection. If the peaks were 150 and 30 million bytes, a row would cost 120.
    const double kept = peak_bytes(many) - peak_bytes(none);
    report_figure("peak bytes a row of that retrieve", kept / rows, 200);
}

} // namespace kv::bench
