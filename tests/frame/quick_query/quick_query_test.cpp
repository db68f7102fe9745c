// The quick query picks a table and its columns from the shared connection and writes the SELECT.
#include "frame/context.h"
#include "frame/quick_query/quick_query.h"
#include "painters/kit/kit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum { table_list = 6810, column_list };

class QuickQuery : public testing::TestWithParam<Dbms> {
protected:
    QuickQuery()
    {
        kvc_init_library();
        database.run(R"(create table emp (id integer, first_name varchar(20), "odd name" integer))");
        database.run("create table dept (id integer)");
        database.run(R"(create table "group" (id integer primary key, "from" varchar(10), "my col" varchar(10)))");
        database.run(R"(insert into "group" values (1, 'a', 'b'))");
        // Reserved by the DBMS, though not by the standard.
        database.run(R"(create table "limit" (id integer, name varchar(10)))");
        database.run(R"(insert into "limit" values (2, 'c'))");
        context.connection = database.connect();
    }

    POINT line_of(HWND list, int index) const
    {
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&line));
        return line.center();
    }

    int line_named(HWND list, std::string_view name) const
    {
        for (int i = 0; i < static_cast<int>(SendMessage(list, LB_GETCOUNT)); ++i)
            if (list_text(list, i) == name)
                return i;
        ADD_FAILURE() << name << " is not offered";
        return 0;
    }

    TestDatabase database{GetParam()};
    SysPainterContext context;
    UiDriver ui;
};
INSTANTIATE_TEST_SUITE_P(, QuickQuery, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(QuickQuery, BuildsTheSelectOfTheColumnsChosen)
{
    std::optional<std::string> select;
    ui.start([&] { select = FRM_QUICK_QUERY(context, {}, 0); });
    const HWND dialog = ui.find("Quick Select");
    ASSERT_TRUE(dialog);
    const HWND tables = GetDlgItem(dialog, table_list);
    ASSERT_EQ(SendMessage(tables, LB_GETCOUNT), 4);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));

    ui.click(tables, line_of(tables, line_named(tables, "emp")));
    const HWND columns = GetDlgItem(dialog, column_list);
    ASSERT_EQ(SendMessage(columns, LB_GETCOUNT), 3);
    ui.click(columns, line_of(columns, line_named(columns, "first_name")));
    ui.click(columns, line_of(columns, line_named(columns, "id")), with_control);
    ui.screenshot("quick_query", dialog);
    ui.press(VK_RETURN);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(select, "SELECT id, first_name\nFROM emp");
    // The statement runs as it stands.
    EXPECT_TRUE(rows_of(*context.connection, *select).empty());

    ui.start([&] { select = FRM_QUICK_QUERY(context, {}, 0); });
    ASSERT_TRUE(ui.is_running());
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
    EXPECT_FALSE(select);
}

// A table and columns whose names are reserved words or hold a blank are offered, and written delimited.
TEST_P(QuickQuery, DelimitsNamesThatNeedIt)
{
    const struct {
        std::string_view table;
        std::size_t columns;
        std::string_view select;
        std::string_view rows;
    } cases[] = {
        {"group", 3, "SELECT id, \"from\", \"my col\"\nFROM \"group\"", "1|a|b"},
        {"limit", 2, "SELECT id, name\nFROM \"limit\"", "2|c"},
    };
    for (const auto& each : cases) {
        std::optional<std::string> select;
        ui.start([&] { select = FRM_QUICK_QUERY(context, {}, 0); });
        const HWND dialog = ui.find("Quick Select");
        ASSERT_TRUE(dialog);
        const HWND tables = GetDlgItem(dialog, table_list);
        ui.click(tables, line_of(tables, line_named(tables, each.table)));
        const HWND columns = GetDlgItem(dialog, column_list);
        EXPECT_EQ(SendMessage(columns, LB_GETCOUNT), each.columns) << "every column of the table is offered";
        ui.click(GetDlgItem(dialog, 6813));
        ui.click(GetDlgItem(dialog, IDOK));
        ASSERT_FALSE(ui.is_running());
        EXPECT_EQ(select, each.select);
        EXPECT_EQ(rows_of(*context.connection, select.value_or("")), std::vector<std::string>{std::string(each.rows)});
    }
}

TEST_P(QuickQuery, IsWhatTheKitOpens)
{
    std::optional<std::string> select;
    ui.start([&] { select = KVC_QUICKQUERY(&context, {}, 0); });
    ASSERT_TRUE(ui.find("Quick Select"));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
}

TEST_P(QuickQuery, WantsAConnection)
{
    context.connection.reset();
    EXPECT_FALSE(FRM_QUICK_QUERY(context, {}, 0));
    EXPECT_EQ(ui.boxes().size(), 1U);
}

// A list that fails is told, not shown as a database without tables or a table without columns: the first request
// after the server was restarted finds the connection lost, before the tables are listed or once one is chosen.
struct QuickQueryLosingItsServer : testing::TestWithParam<bool> {
    QuickQueryLosingItsServer()
    {
        kvc_init_library();
        database.run("create table emp (id integer, name varchar(20))");
        context.connection = database.connect();
    }

    TestServer server;
    TestDatabase database{Dbms::PostgreSQL, server.folder()};
    SysPainterContext context;
    std::optional<std::string> select;
    UiDriver ui;
};
INSTANTIATE_TEST_SUITE_P(, QuickQueryLosingItsServer, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "WithTheTablesListed" : "BeforeTheTables"; });

TEST_P(QuickQueryLosingItsServer, SaysWhyTheListFailed)
{
    const bool tables_listed = GetParam();
    if (!tables_listed)
        server.restart();
    ui.start([&] { select = FRM_QUICK_QUERY(context, {}, 0); });
    if (tables_listed) {
        const HWND dialog = ui.find("Quick Select");
        ASSERT_TRUE(dialog);
        const HWND tables = GetDlgItem(dialog, table_list);
        ASSERT_EQ(SendMessage(tables, LB_GETCOUNT), 1);
        server.restart();
        RECT line;
        SendMessage(tables, LB_GETITEMRECT, 0, to_lparam(&line));
        ui.click(tables, line.center());
    }
    ASSERT_EQ(ui.boxes().size(), 1U);
    // The driver's own words for the tables; for the columns, its words for a table of none, which stand for
    // every failure of the column list.
    EXPECT_THAT(ui.boxes()[0].text,
        testing::HasSubstr(tables_listed ? "Table \"emp\" has no columns" : "The connection has been lost"));
    // Told that the tables cannot be listed, the user has none to choose from; the columns failing, the table
    // stays to be chosen again.
    EXPECT_EQ(ui.is_running(), tables_listed);
    if (ui.is_running())
        ui.press(VK_ESCAPE);
    EXPECT_FALSE(select);
}

} // namespace
} // namespace kv::test
