// The quick query picks a table and its columns from the shared connection and writes the SELECT.
#include "frame/context.h"
#include "frame/quick_query/quick_query.h"
#include "painters/kit/kit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

enum { table_list = 6810, column_list };

class QuickQuery : public testing::Test {
protected:
    QuickQuery()
    {
        kvc_init_library();
        database.run(R"(create table emp (id integer, first_name varchar(20), "odd name" integer))");
        database.run("create table dept (id integer)");
        database.run(R"(create table "odd table" (id integer))");
        context.connection = database.connect();
    }

    POINT line_of(HWND list, int index) const
    {
        RECT line;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), to_lparam(&line));
        return line.center();
    }

    TestDatabase database;
    SysPainterContext context;
    UiDriver ui;
};

TEST_F(QuickQuery, BuildsTheSelectOfTheColumnsChosen)
{
    std::optional<std::string> select;
    ui.start([&] { select = FRM_QUICK_QUERY(context, {}, 0); });
    const HWND dialog = ui.find("Quick Select");
    ASSERT_TRUE(dialog);
    const HWND tables = GetDlgItem(dialog, table_list);
    ASSERT_EQ(SendMessage(tables, LB_GETCOUNT), 2);
    EXPECT_EQ(list_text(tables, 1), "emp");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));

    ui.click(tables, line_of(tables, 1));
    const HWND columns = GetDlgItem(dialog, column_list);
    // The names that this connection, which uses no quotes, cannot write are left out.
    ASSERT_EQ(SendMessage(columns, LB_GETCOUNT), 2);
    ui.click(columns, line_of(columns, 1));
    ui.click(columns, line_of(columns, 0), with_control);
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

TEST_F(QuickQuery, IsWhatTheKitOpens)
{
    std::optional<std::string> select;
    ui.start([&] { select = KVC_QUICKQUERY(&context, {}, 0); });
    ASSERT_TRUE(ui.find("Quick Select"));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(ui.is_running());
}

TEST_F(QuickQuery, WantsAConnection)
{
    context.connection.reset();
    EXPECT_FALSE(FRM_QUICK_QUERY(context, {}, 0));
    EXPECT_EQ(ui.boxes().size(), 1U);
}

} // namespace
} // namespace kv::test
