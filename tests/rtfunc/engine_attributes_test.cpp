// Assignments that go on to an engine: those of a graph and its parts, and of a transaction.

#include "bgraph/graph_axes.h"
#include "bgraph/graph_data.h"
#include "rtfunc/windows/graph_control.h"
#include "support/app_fixture.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Script for the graph's create event. Each axis is created before the display attributes hung on
// it, since an assignment through Category or Values needs that object to exist; the test later
// sets colors and a label through these parts.
constexpr std::string_view create_graph_parts = R"(
    TitleDispAttr = create grDispAttr
    Category = create grAxis
    Category.LabelDispAttr = create grDispAttr
    Values = create grAxis
    Values.DispAttr = create grDispAttr
    Category.AutoScale = true
    Values.AutoScale = true)";

TEST(GraphAttributes, ReachTheEngine)
{
    AppFixture app;
    app.start("Open(w)",
        {window_source("w", main_window + "long BackColor=12632256",
            {{"gr", "graph",
                at(10, 10, 400, 260) + "boolean Border=true\nBorderStyle BorderStyle=StyleLowered!\nint Spacing=100",
                {{"create", std::string(create_graph_parts)}, {"clicked", "note('clicked')"}}}})});
    const HWND window = app.window("w.gr");
    BgrGraph* graph = fn_graph_of(*fn_get_ctldata(window)->record);
    ASSERT_TRUE(graph);
    BGR_CREATETESTDATA(graph);
    app.run(R"(
        w.gr.Title = "Sales"; w.gr.GraphType = BarGraph!; w.gr.BackColor = 65535; w.gr.Legend = AtRight!
        w.gr.TitleDispAttr.TextColor = 1; w.gr.Category.LabelDispAttr.TextColor = 2
        w.gr.Values.DispAttr.TextColor = 3; w.gr.Values.Label = "Units")");
    app.ui.screenshot("graph_attributes", app.window("w"));

    EXPECT_EQ(BGR_GETTITLE(graph), "Sales");
    EXPECT_EQ(BGR_GETGRAPHTYPE(graph), BgrGraphType::bar);
    EXPECT_EQ(BGR_GETAXISLABEL(graph, BgrAxisKind::value), "Units");
    // 65535 is 0x00FFFF with red in the low byte, so the background has red 255 and green 255.
    EXPECT_EQ(app.ui.pixel(window, {3, 3}), RGB(255, 255, 0));
    BgrColor color = 0;
    // The text codes follow the order of the colors in the script: title 1, category labels 2,
    // value axis 3, which the increment before each comparison counts out.
    for (const BgrTextCode text : {BgrTextCode::title, BgrTextCode::category_label, BgrTextCode::value_axis}) {
        BgrDisplayAttributes attributes;
        BGR_GETDISPLAYATTRIBUTES(graph, text, attributes);
        EXPECT_EQ(attributes.text_color, ++color);
    }
    app.ui.click(window);
    EXPECT_EQ(app.take_log(), "clicked");
}

TEST(TransactionAttributes, AutoCommitReachesTheOpenSession)
{
    TestDatabase database;
    database.run("create table t (n integer)");
    AppFixture app;
    app.start("Open(w)", {window_source("w", main_window)}, "transaction db");
    // The statements run before the expression, so ErrorText is read after the assignment to a
    // transaction without a session.
    EXPECT_EQ(app.eval("db.ErrorText", "db = create transaction; db.AutoCommit = false"), "Transaction not connected");
    // The first insert runs with AutoCommit off, so the rollback removes it. The second has no
    // commit after it; its row counts on the assignment having changed the session already open.
    app.run(fmt::format(R"(
        db.DBMS = "ODBC"
        db.DBParm = "{}"
        connect using db;
        execute immediate 'insert into t values (1)' using db;
        rollback using db;
        db.AutoCommit = true
        execute immediate 'insert into t values (2)' using db;)",
        database.dbparm()));
    EXPECT_EQ(database.rows("select n from t"), std::vector<std::string>{"2"});
}

} // namespace
} // namespace kv::test
