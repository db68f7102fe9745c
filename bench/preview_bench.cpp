// What the preview adds to a retrieve: the same 100,000 rows fetched by the preview's Retrieve
// command, with its progress in the status line and its Cancel button live, against a Gridform's own
// retrieve as a running application makes it when it can be cancelled, that is, for a control whose
// RetrieveRow event has a script: the rows are shown and the queue is served as they come in.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "painters/preview/preview.h"
#include "platform/kernel/profile.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/ratio.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <limits>
#include <stdexcept>

namespace kv::bench {
namespace {

constexpr int32_t rows = 100'000;

constexpr std::string_view source = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="orders.id" key=yes update=yes)
  column=(type=char(20) name=name dbname="orders.name" update=yes)
  column=(type=char(10) name=region dbname="orders.region" update=yes)
  column=(type=number name=score dbname="orders.score" update=yes)
  column=(type=date name=sent dbname="orders.sent" update=yes)
  retrieve="select id, name, region, score, sent from orders" update="orders" updatewhere=0)
column(band=detail id=1 x="2" y="2" width="60" height="16" tabsequence=10)
column(band=detail id=2 x="66" y="2" width="120" height="16" tabsequence=20)
column(band=detail id=3 x="190" y="2" width="80" height="16" tabsequence=30)
column(band=detail id=4 x="274" y="2" width="60" height="16" tabsequence=40)
column(band=detail id=5 x="338" y="2" width="80" height="16" tabsequence=50))";

void make_orders(test::TestDatabase& database)
{
    database.run(fmt::format(
        "create table orders (id integer primary key, name varchar(20), region varchar(10), score integer, sent date);"
        "insert into orders with recursive n(i) as (select 1 union all select i + 1 from n where i < {})"
        " select i, 'customer ' || i, 'region ' || (i / 4 % 50), i * 7919 % 1000003, date('1994-02-03') from n",
        rows));
}

GfHandle compiled()
{
    GfHandle definition = GFCOMPILE(source, nullptr);
    if (!definition)
        throw std::runtime_error("The benchmark's Gridform does not compile.");
    return definition;
}

void check(LRESULT fetched)
{
    if (fetched != rows)
        throw std::runtime_error(fmt::format("The retrieve gave {} rows of {}.", fetched, rows));
}

double run_time_retrieve(const test::TestDatabase& database)
{
    const DbiSessionPtr session = database.connect();
    const HWND window = GFCREATEWINDOW("", WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 600, 400}, {}, 0, compiled());
    GFSETTRANS(window, session.get());
    const double time =
        seconds([&] { check(GFRETRIEVE(window, nullptr, true)); }, 1, [&] { SendMessage(window, GFM_RESET); });
    DestroyWindow(window);
    return time;
}

double preview_retrieve(SysPainterContext& context)
{
    PgftPreviewRequest request{compiled(), "Orders", 0};
    const HWND sheet = PGFT_CREATE(context.frame, static_cast<int>(PgftPreviewMode::own_sheet), 0, &request, context);
    if (!sheet)
        throw std::runtime_error("The preview did not open.");
    const HWND gridform = GetDlgItem(sheet, 3007);
    const double time = seconds(
        [&] {
            SendMessage(sheet, WM_COMMAND, 1994);
            check(SendMessage(gridform, GFM_ROW_COUNT));
        },
        1, [&] { SendMessage(gridform, GFM_RESET); });
    SendMessage(gridform, GFM_RESET);
    DestroyWindow(sheet);
    return time;
}

} // namespace

void run_benchmarks()
{
    test::TestDatabase database(test::Dbms::SQLite);
    make_orders(database);
    test::write_file(environment_profile_path(),
        fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\n[gridform]\npreviewretrieve=0\n", database.dbparm()));
    const std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    if (!context)
        throw std::runtime_error("The environment did not open.");
    // Taken in turns, so that a change in the machine's load falls on both.
    double preview = std::numeric_limits<double>::infinity();
    double run_time = preview;
    for (int run = 0; run < 3; ++run) {
        preview = std::min(preview, preview_retrieve(*context));
        run_time = std::min(run_time, run_time_retrieve(database));
    }
    report_ratio("Preview: retrieve 100,000 rows of five columns / a Gridform's retrieve at run time, row by row",
        preview, run_time, 1.3);
}

} // namespace kv::bench
