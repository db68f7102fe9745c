// The database administration sheet as a developer works it in the frame: SQL typed into the
// editor and run with Ctrl+U, then the rows in the database and the previews opened are checked.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/registry.h"
#include "gf/window/control.h"
#include "painters/preview/preview.h"
#include "painters/script/commands.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/profiles/connection.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using Rows = std::vector<std::string>;
using testing::HasSubstr;

// Runs each test once for every Dbms in all_dbms, on a new table t of three rows. A test opens the
// sheet with open(), types SQL through run(), then compares what database reads back and which
// boxes and windows ui has met.
struct DatabaseSheet : testing::TestWithParam<Dbms> {
    DatabaseSheet()
    {
        database.run("create table t (a integer, b varchar(10));"
                     "insert into t values (1, 'one'); insert into t values (2, 'two');"
                     "insert into t values (3, 'three')");
        // The profile is written before the environment opens, since the sheet is given no
        // connection details and has to find the test database there.
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));
        ps_register_painter();
        pgft_register_painter();
        context = sys_open_environment({});
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    ~DatabaseSheet() override
    {
        // A test whose environment failed to open stops at its first assertion and still comes
        // through here, so context may be null.
        if (context)
            sys_close_environment(*context);
    }

    // Returns the sheet that is active once the start has been driven, not the result of
    // PS_CREATE, so callers check the handle where they depend on it.
    HWND open()
    {
        ui.start([&] { PS_CREATE({}, 1016, 0, nullptr, *context); });
        return sys_active_sheet(*context);
    }

    void run(std::string_view sql)
    {
        // Selecting everything first makes the typed text replace the previous run's statements.
        // The keys go to the window with the focus, so the editor must have it.
        ui.press('A', with_control);
        ui.type(sql);
        ui.press('U', with_control);
        // The run has to finish before the caller looks at rows, boxes or previews.
        ui.settle();
    }

    // Members are destroyed in reverse order, so the database declared first outlives the context
    // and the driver that work with it.
    TestDatabase database{GetParam()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

TEST_P(DatabaseSheet, RunsTypedStatementsAndALineCommentEndsAtItsLine)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(ps_sheet(sheet));
    EXPECT_THAT(GetWindowText(sheet), testing::StartsWith("Database Administration - "));
    EXPECT_THAT(GetWindowText(sheet), HasSubstr("ODBC"));
    ui.resize(context->frame, 800, 600);
    ui.screenshot("database_sheet_800", context->frame);

    // The semicolon within quotes must not split the update, and the comment must end at its line
    // break. If it swallowed the where clause, the delete would empty the table, and row 3 would
    // not survive.
    run("update t set b = 'x;y' where a = 1;\ndelete from t -- not all of them\nwhere a = 2;");
    EXPECT_EQ(database.rows("select a, b from t order by a"), (Rows{"1|x;y", "3|three"}));
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_P(DatabaseSheet, AFailingStatementAsksWhetherToGoOnAndNamesItsLine)
{
    ASSERT_TRUE(context);
    open();
    // The answer is set before the run, because the box comes up while the statements are still
    // being run.
    ui.answer_box(IDNO);
    run("delete from t where a = 1;\n\ndelete from nosuch;\ndelete from t;");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(ui.boxes()[0].text, HasSubstr("Line: 3"));
    EXPECT_THAT(ui.boxes()[0].text, HasSubstr("Continue?"));
    EXPECT_EQ(database.rows("select a from t order by a"), (Rows{"2", "3"}));

    run("set x = 1;\ndelete from t where a = 2");
    // Boxes add up over the whole test: one from the first run and two from this one. The delete
    // without its semicolon is reported and not run, so row 2 stays.
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_THAT(ui.boxes()[1].text, HasSubstr("Invalid database command"));
    EXPECT_THAT(ui.boxes()[2].text, HasSubstr("Line: 2"));
    EXPECT_THAT(ui.boxes()[2].text, HasSubstr("Statement requires ';'"));
    EXPECT_EQ(database.rows("select a from t order by a"), (Rows{"2", "3"}));
}

TEST_P(DatabaseSheet, EachSelectOpensAPreviewNumberedFromOneInEveryRun)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    run("select a, b from t;\nselect b from t where a > 1;");
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text;
    EXPECT_TRUE(ui.find("Select 1"));
    EXPECT_TRUE(ui.find("Select 2"));
    ui.resize(context->frame, 1024, 768);
    ui.screenshot("database_sheet_select_1024", context->frame);

    // The previews opened by the first run have taken the activation, so the sheet is made active
    // and its editor focused before run() types again.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, sheet.value);
    SetFocus(ps_sheet(sheet)->editor);
    run("select a from t where a = 3;");
    EXPECT_TRUE(ui.find("Select 1"));
    // A count carried over from the first run's two selects would have titled this preview Select
    // 3.
    EXPECT_FALSE(ui.find("Select 3"));
}

// The rows that a preview's Gridform holds.
int preview_rows(HWND preview)
{
    // Looks at direct children and asks the first Gridform for its count. The -1 for a preview
    // without one stays distinct from 0, an empty result.
    for (HWND child = GetWindow(preview, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetClassName(child) == gf_class_name)
            return static_cast<int>(SendMessage(child, GFM_ROW_COUNT));
    return -1;
}

TEST_P(DatabaseSheet, AProceduresResultSetOpensAPreviewOfItsRows)
{
    ASSERT_TRUE(context);
    if (GetParam() == Dbms::SQLite) {
        // A database without procedures refuses the call, and says so.
        open();
        run("execute nothing_here;");
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_THAT(ui.boxes()[0].text, testing::StartsWith("Line: 1 "));
        EXPECT_FALSE(ui.find("Procedure Results 1"));
        return;
    }
    // The function returns the rows with a below 3, so each preview of its result must hold two.
    database.run("create function two_of_t() returns table(a integer, b varchar) as "
                 "'select a, b from t where a < 3 order by a' language sql");
    open();
    // The select between the two calls shows that the counts are separate: the second call is
    // still Procedure Results 2, and the select is Select 1.
    run("execute two_of_t;\nselect a from t;\nexecute two_of_t;");
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text;
    for (const char* title : {"Procedure Results 1", "Procedure Results 2"}) {
        const HWND preview = ui.find(title);
        ASSERT_TRUE(preview) << title;
        EXPECT_EQ(preview_rows(preview), 2) << title << ": the rows of the result that the call left open";
    }
    EXPECT_TRUE(ui.find("Select 1")) << "each kind numbers its own";
    ui.resize(context->frame, 800, 600);
    ui.screenshot("database_sheet_procedure_results", context->frame);
}

TEST_P(DatabaseSheet, ClosingSignsOffAndLeavesTheSharedConnectionToTheOthers)
{
    ASSERT_TRUE(context);
    // A first user of the connection signs on before the sheet does, so the count is 2 while the
    // sheet is open and falls to 1 when it closes. The connection must then still answer a query.
    ASSERT_TRUE(PDX_SIGNON(*context, "Other", context->frame, PdxSignonMode::current_settings));
    const HWND sheet = open();
    EXPECT_EQ(context->connection_uses, 2);
    SendMessage(sheet, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(context->connection_uses, 1);
    ASSERT_TRUE(context->connection);
    EXPECT_EQ(rows_of(*context->connection, "select count(*) from t"), Rows{"3"});
}

// A transaction that the developer begins is his until his own commit or rollback, or the sheet's close, which
// commits: nothing the sheet or the driver does in between ends it.
TEST_P(DatabaseSheet, ATypedTransactionStaysOpenUntilTheDevelopersRollback)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    run("begin;\ninsert into t values (20, 'tx');\nrollback;");
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes()[0].text;
    EXPECT_EQ(database.rows("select count(*) from t where a >= 20"), Rows{"0"});

    ui.answer_box(IDNO);
    run("begin;\ninsert into t values (21, 'tx2');\ninsert into nosuch values (1);\nrollback;");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(ui.boxes()[0].text, HasSubstr("Line: 3"));
    EXPECT_EQ(database.rows("select count(*) from t where a >= 20"), Rows{"0"}) << "stopped inside the transaction";
    run("rollback;");
    // Still one box: the rollback in a run of its own found the transaction that the stopped run
    // had left open.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.boxes().back().text;
    EXPECT_EQ(database.rows("select count(*) from t where a >= 20"), Rows{"0"});

    run("begin;\ninsert into t values (22, 'kept');");
    // Row 22 is inserted but not committed, so a reader outside the sheet's transaction counts
    // none. The same query finds it after the close.
    EXPECT_EQ(database.rows("select count(*) from t where a >= 20"), Rows{"0"});
    ui.answer_box(IDNO); // the typed text is not kept
    SendMessage(sheet, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(database.rows("select a, b from t where a >= 20"), Rows{"22|kept"}) << "closing the sheet commits";
}

// A rollback with no transaction to end takes nothing back, and the developer is told so.
TEST_P(DatabaseSheet, ARollbackThatFindsNoTransactionIsReported)
{
    ASSERT_TRUE(context);
    open();
    run("insert into t values (30, 'auto');\nrollback;");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_THAT(ui.boxes()[0].text, HasSubstr("Line: 2"));
    EXPECT_THAT(ui.boxes()[0].text, testing::ContainsRegex("[Nn]o transaction"));
    EXPECT_EQ(database.rows("select b from t where a = 30"), Rows{"auto"});
}

TEST_P(DatabaseSheet, ExplainShowsThePlanOrWhyThereIsNoneAndRunsNothing)
{
    ASSERT_TRUE(context);
    open();
    ui.press('A', with_control);
    ui.type("delete from t;");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Explain SQL"}));
    // Whether there is a plan depends on the database, so either the plan's dialog or a single box
    // is accepted. In both cases the three rows must remain, since the delete is explained and not
    // run.
    if (const HWND plan = ui.find("SQL Statement Execution Plan"))
        ui.click(GetDlgItem(plan, IDOK));
    else
        ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(database.rows("select count(*) from t"), Rows{"3"});
}

// Strip Comments shows by its check mark what the profile holds, on by default.
TEST_P(DatabaseSheet, StripCommentsIsCheckedWhileItIsOn)
{
    ASSERT_TRUE(context);
    open();
    const auto checked = [&] {
        const HMENU bar = GetMenu(context->frame);
        // Windows sends this message when a menu is about to open. Sending it here lets the frame
        // bring the check mark up to date before the state is read.
        SendMessage(context->frame, WM_INITMENU, static_cast<WPARAM>(bar.value));
        return (GetMenuState(bar, ps_cmd_strip_comments, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(checked());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Strip Comments"}));
    // The choice reaches the profile file as soon as the menu command has run, without closing the
    // sheet.
    EXPECT_THAT(read_file(environment_profile_path()), HasSubstr("StripComments=0"));
    EXPECT_FALSE(checked());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Strip Comments"}));
    EXPECT_THAT(read_file(environment_profile_path()), HasSubstr("StripComments=1"));
    EXPECT_TRUE(checked());
}

TEST_P(DatabaseSheet, ViewSyntaxPastesAViewsSourceAsOneStatement)
{
    ASSERT_TRUE(context);
    // The view is created without a column list, so the list expected in the dialog's text below
    // comes from the columns a and b that the view has.
    database.run("create view v_big as select a, b from t where a > 1");
    const HWND sheet = open();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "View Syntax..."}));
    const HWND dialog = ui.find("Views");
    ASSERT_TRUE(dialog);
    ui.screenshot("database_view_syntax", dialog);
    // The view's syntax is expected at once, with no click in the list beforehand.
    EXPECT_EQ(list_text(GetDlgItem(dialog, 101), 0), "v_big");
    EXPECT_THAT(GetDlgItemText(dialog, 100), testing::StartsWith("CREATE VIEW v_big\r\n( a,\r\nb )\r\nAS "));
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    const std::string pasted = edit_text(ps_sheet(sheet)->editor);
    EXPECT_THAT(pasted, testing::StartsWith("CREATE VIEW v_big\r\n"));
    // The pasted text brings its own semicolon, without which the sheet would refuse to run it as
    // a statement.
    EXPECT_THAT(pasted, testing::EndsWith(";\r\n"));
}

// The empty prefix leaves the suite's name bare, and each test is named after its Dbms value,
// which must therefore print as letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, DatabaseSheet, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
