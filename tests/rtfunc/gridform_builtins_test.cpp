/*
 * Drives a Gridform from scripts and simulated input, with a database behind it, and checks
 * values, rows, printed pages and stored data. The fixture fills a table, imports a definition
 * into the library, opens a window on it and retrieves three rows, so its tests start from loaded
 * data. Scripts report through note, and take_log reads and empties what they noted. The event
 * scripts are steered by globals such as closing and action, which lets a test interrupt an
 * operation from inside its own events. The last test covers the table of builtins instead.
 */
#include "platform/gdi/printer.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/builtin_table.h"
#include "rtfunc/windows/engine_controls.h"
#include "support/app_fixture.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

// Four columns are retrieved but just id and name are placed on the detail band; born and pay can
// still be reached by name or number. Of the placed two, only name has a tab sequence, so it is
// the one column that can become current. Rows are 20 high, which the tests use to aim their
// clicks.
constexpr std::string_view people_source = R"(release 3;
gridform(units=1 processing=0 color=16777215)
detail(height=20)
table(column=(type=number name=id dbname="people.id" update=yes key=yes)
  column=(type=char(20) name=name dbname="people.name" update=yes)
  column=(type=date name=born dbname="people.born" update=yes)
  column=(type=decimal(2) name=pay dbname="people.pay" update=yes)
  retrieve="select id, name, born, pay from people where id in (:ids) order by id"
  update="people" updatewhere=0 arguments=(("ids", numberlist)))
column(band=detail id=1 name=id x="2" y="2" width="40" height="16")
column(band=detail id=2 name=name tabsequence=10 x="50" y="2" width="120" height="16"))";

class GridformBuiltins : public testing::Test {
protected:
    struct Step {
        const char* expression;
        const char* value;
        // Run before the expression, so that the expression sees their effect.
        const char* statements = "";
    };

    void SetUp() override
    {
        database.run(
            "create table people (id integer primary key, name varchar(20), born date, pay decimal(8,2));"
            "insert into people values (1, 'Ada', '1990-05-17', 10.5); insert into people values (2, 'Bob', null, null);"
            "insert into people values (3, 'Cyd', '2001-01-02', 7)");
        // The definition is embedded in a double-quoted script string, so its quotes are escaped
        // with a tilde and its line breaks become spaces.
        std::string literal = replace_all(replace_all(people_source, "\"", "~\""), "\n", " ");
        // The import must precede Open, because gf_1 names d_people as its DataObject. The event
        // scripts call act with their own event's name; when action is, say, 'retrieverow sort',
        // act notes it and then sorts. The note comes before the deed, so it is logged even if the
        // deed closes the window. In itemchanged, 'bad' is refused through the action code, while
        // 'odd' merely returns 1.
        app.start(fmt::format("string errors\nsource = \"{}\"\nsqlca.DBMS = 'ODBC'\nsqlca.DBParm = \"{}\"\nconnect;\n"
                              "LibraryImport('{}', 'd_people', ImportGridform!, source, errors)\nnote(errors)\n"
                              "Open(w_main)\ng = w_main.gf_1\ng.SetTransObject(sqlca)",
                      literal, database.dbparm(), app.scripts.library()),
            {window_source("w_main", main_window,
                 {{"gf_1", "gridform", at(10, 10, 300, 120) + "int TabOrder=10\nstring DataObject=\"d_people\"",
                      {{"retrieverow", "if closing then Close(parent)\nact(this, 'retrieverow')"},
                          {"itemchanged",
                              "if GetText() = 'bad' then SetActionCode(1)\nif GetText() = 'odd' then return 1\n"
                              "act(this, 'itemchanged')"},
                          {"sqlpreview", "act(this, 'sqlpreview')"}, {"updatestart", "act(this, 'updatestart')"},
                          {"rowchanged", "act(this, 'rowchanged')"}, {"itemerror", "SetActionCode(1)"},
                          {"dberror", "if DBErrorMessage() <> '' then note('refused')\nSetActionCode(1)"},
                          {"clicked", "if noting_clicks then note('clicked ' + String(GetClickedRow()))"}}},
                     {"gf_empty", "gridform", at(10, 140, 300, 60)},
                     {"cb_get", "commandbutton", at(330, 10, 80, 24),
                         {{"clicked", "int ids[]\nids = {1, 2, 3}\nnote(String(gf_1.Retrieve(ids)))"}}},
                     {"cb_save", "commandbutton", at(330, 40, 80, 24),
                         {{"clicked", "note(String(gf_1.Update()))\ncommit;"}}}}),
                global_function("double twice (double n)", "return 2 * n"),
                global_function("string stamp (datetime d)", "return String(d, 'yyyy-mm-dd hh:mm')"),
                global_function("boolean big (double n)", "return n > 1"),
                global_function("date after (datetime d)", "return RelativeDate(Date(d), 1)"),
                global_function("time later (time t)", "return RelativeTime(t, 60)"),
                global_function("double nothing ()", "double n\nSetNull(n)\nreturn n"),
                global_function("char initial (string s)", "char c\nc = s\nreturn c"),
                global_function(
                    "double pay_first (double id, double pay)", "if id = 2 then g.SetItem(1, 'pay', pay)\nreturn 0"),
                global_function("act (gridform target, string moment)",
                    "if Pos(action, moment + ' ') = 1 then note(action)\n"
                    "if action = moment + ' reset' then target.Reset()\n"
                    "if action = moment + ' sort' then target.SetSort('id d')\n"
                    "if action = moment + ' sort' then target.Sort()\n"
                    "if action = moment + ' close' then Close(w_main)")},
            "gridform g\nstring source\nboolean closing, noting_clicks\nstring action");
        // The button's script retrieves ids 1, 2 and 3. Reading the log here also empties it, so
        // the tests start without leftover notes.
        app.ui.click(app.window("w_main.cb_get"));
        ASSERT_EQ(app.take_log(), "3");
    }

    void check(std::initializer_list<Step> steps)
    {
        // The steps run in one session and see each other's changes. The log is dropped after
        // each, since event scripts may have added notes. Where a script error is expected, value
        // holds its code, such as R0006.
        for (const Step& step : steps) {
            EXPECT_EQ(app.eval(step.expression, step.statements), step.value) << step.expression;
            app.take_log();
        }
    }

    // Declared before app and so destroyed after it: the application is gone before the database
    // it connects to.
    TestDatabase database;
    AppFixture app;
};

TEST_F(GridformBuiltins, ATypedEditIsUpdatedIntoTheDatabaseAndPrinted)
{
    // With rows 20 high, y 30 falls in row 2, and x 100 lies within name, which spans 50 to 170.
    // End puts the caret behind Bob, so typing makes Bobby. No script accepts the text; the edit
    // is still open when the save button is clicked.
    app.ui.click(app.window("g"), {100, 30});
    app.ui.press(VK_END);
    app.ui.type("by");
    app.ui.screenshot("gridform_control", app.window("w_main"));
    app.ui.click(app.window("w_main.cb_save"));
    EXPECT_EQ(app.take_log(), "1");
    EXPECT_EQ(database.rows("select name from people order by id"), (std::vector<std::string>{"Ada", "Bobby", "Cyd"}));

    const auto printed = [] { return on_printed_file("pdftotext -layout", "-"); };
    EXPECT_EQ(app.eval("g.Print(false)"), "1");
    EXPECT_NE(printed().find("Bobby"), std::string::npos);
    // The statements print the cover, start a new page and add the Gridform to the same job; the
    // expression then closes the job, which completes the file before it is read.
    EXPECT_EQ(app.eval("PrintClose(job)",
                  "int job\njob = PrintOpen('Both')\nPrint(job, 'Cover')\nPrintPage(job)\nPrintGridform(job, g)"),
        "1");
    // A missing Cyd would give npos, the largest value, and pass this comparison, so the next line
    // checks that the word is there.
    EXPECT_LT(printed().find("Cover"), printed().find("Cyd"));
    EXPECT_NE(printed().find("Cyd"), std::string::npos);
}

TEST_F(GridformBuiltins, AClickNamesItsRow)
{
    // The clicked script notes nothing until this is set, which keeps clicks out of the logs that
    // other tests compare.
    app.run("noting_clicks = true");
    app.ui.click(app.window("g"), {100, 30});
    EXPECT_EQ(app.take_log(), "clicked 2");
}

TEST_F(GridformBuiltins, ItemsAreReadAndWrittenByType)
{
    // Columns go by number or by name in either case. A wrong type, column or row raises a script
    // error, whereas SetItem with a bad value returns -1 and leaves the item. After pay becomes 12
    // the original 10.5 can still be read. The search for modified rows starts behind the given
    // row: from 1 it skips the changed row 1 and finds 3.
    check({
        {"g.GetItemString(1, 'NAME')", "Ada"},
        {"g.GetItemDate(1, 3)", "1990-05-17"},
        {"g.GetItemNumber(1, 'pay')", "10.5"},
        {"g.GetItemDecimal(3, 'id') = 3", "true"},
        {"g.GetItemDate(2, 'born')", "null"},
        {"g.GetItemNumber(1, 'name')", "R0012"},
        {"g.GetItemString(1, 'nobody')", "R0006"},
        {"g.GetItemDate(5, 3)", "R0006"},
        {"g.SetItem(1, 'pay', 'text')", "-1"},
        {"g.GetItemNumber(1, 'pay')", "12", "g.SetItem(1, 'pay', 12)"},
        {"g.GetItemNumber(1, 'pay', PrimaryBuffer!, true)", "10.5"},
        {"g.gfGetItemStatus(1, 'pay', PrimaryBuffer!) = DataModified!", "true"},
        {"g.GetItemString(3, 2)", "null", "string nothing\nSetNull(nothing)\ng.SetItem(3, 2, nothing)"},
        {"g.gfGetNextModified(1, PrimaryBuffer!)", "3"},
        {"g.ModifiedCount()", "0", "g.gfResetUpdate()"},
    });
}

TEST_F(GridformBuiltins, RowsAreMovedSearchedAndSelected)
{
    // A search from 3 to 1 runs backwards, so 'id < 3' meets row 2 first. Sorting by descending id
    // brings the renamed Cy to row 1. InsertRow(0) appends, giving row 5 after the insert at 2.
    // Deleting that new row does not count as deleted, so the count is 1 once a retrieved row goes
    // too. The import starts at source row 2, leaving out Eve.
    check({
        {"g.gfFind('id < 3', 3, 1)", "2"},
        {"g.GetSelectedRow(0)", "2", "g.SelectRow(2, true)"},
        {"g.GetColumnName() + String(g.GetRow()) + g.GetText()", "name3Cyd", "g.SetRow(3)"},
        {"g.AcceptText()", "-1", "g.SetText('bad')"},
        {"g.AcceptText()", "1", "g.SetText('odd')"},
        {"g.AcceptText()", "1", "g.SetText('Cy')"},
        {"g.GetItemString(1, 2)", "Cy", "g.SetSort('id D')\ng.Sort()"},
        {"g.FilteredCount()", "2", "g.SetFilter('id = 2')\ng.Filter()"},
        {"g.RowCount()", "3", "g.SetFilter('')\ng.Filter()"},
        {"g.GetSelectedRow(0)", "0", "g.SelectRow(0, false)"},
        {"g.InsertRow(2)", "2"},
        {"g.InsertRow(0)", "5"},
        {"g.DeleteRow(5)", "1"},
        {"g.DeletedCount()", "1", "g.DeleteRow(1)"},
        {"g.ImportString('7~tEve~r~n8~tFay~r~n9~tGil', 2)", "2", "g.Reset()"},
        {"g.SaveAs('rows.csv', CSV!, true)", "1"},
    });
    EXPECT_NE(run_command("cat rows.csv").output.find("Fay"), std::string::npos);
    // Without headings the text begins straight with the first imported row, Fay. The same call on
    // a window that is no Gridform answers -1.
    EXPECT_EQ(FNX_GRIDFORMSAVEAS(app.window("g"), 1, "rows.txt", false), 1);
    EXPECT_TRUE(run_command("cat rows.txt").output.starts_with("8\tFay"));
    EXPECT_EQ(FNX_GRIDFORMSAVEAS(app.window("w_main"), 1, "rows.txt", false), -1);
}

// The first source column of an import may be named by a column of the Gridform.
TEST_F(GridformBuiltins, AnImportStartsAtANamedColumn)
{
    // The name column is number 2, so 'name' and 2 both start at the second source column: x is
    // skipped, 7 goes to id and Eve to name. The two new ids add up to 7 + 8 = 15. An unknown name
    // is an error and a null one gives null; neither adds a row, so the count stays at 5.
    check({
        {"String(g.ImportString('x~t7~tEve', 1, 1, 'name', 3)) + g.GetItemString(4, 'name')", "1Eve"},
        {"String(g.ImportString('x~t8~tFay', 1, 1, 2, 3)) + g.GetItemString(5, 'name')", "1Fay"},
        {"g.GetItemNumber(4, 'id') + g.GetItemNumber(5, 'id')", "15"},
        {"g.ImportString('x~t9~tGil', 1, 1, 'nosuch')", "R0006"},
        {"IsNull(g.ImportString('x~t9~tGil', 1, 1, null_text))", "true", "string null_text\nSetNull(null_text)"},
        {"g.RowCount()", "5"},
    });
}

// A refused item of an import is reported as a typed one is, unless the script answers for it, and the import
// then asks whether to go on; the same for every kind of import, as they share the rows' reading.
TEST(GridformImport, ARefusedItemIsReportedAndTheImportAsksWhetherToGoOn)
{
    // The quotes carry a tilde because this text is placed inside a double-quoted script string
    // for gfCreate.
    constexpr std::string_view numbers = "release 3; gridform(units=1) detail(height=20) "
                                         "table(column=(type=number name=n dbname=~\"n~\") "
                                         "column=(type=char(10) name=s dbname=~\"s~\")) "
                                         "column(band=detail id=1 x=~\"2~\" y=~\"2~\" width=~\"60~\" height=~\"16~\") "
                                         "column(band=detail id=2 x=~\"70~\" y=~\"2~\" width=~\"60~\" height=~\"16~\")";
    const std::string_view question = "Item validation error on IMPORT.  Continue IMPORT?";
    struct Case {
        std::string_view action; // what itemerror answers
        int answer;              // to the question
        std::string_view result;
        std::vector<std::string_view> boxes;
        // The four cells of both rows, joined by spaces, with null for an empty one.
        std::string_view rows;
    };
    // The text abc can't go into the number column. Going on leaves that cell null and still reads
    // y; answering no gives -9 and leaves y unread, though row 2 exists by then. Action code 1
    // drops the message but keeps the question, and 3 drops both.
    const Case cases[] = {
        {"", IDYES, "2", {"Item 'abc' does not pass validation test.", question}, "1 x null y"},
        {"", IDNO, "-9", {"Item 'abc' does not pass validation test.", question}, "1 x null null"},
        {"SetActionCode(1)", IDYES, "2", {question}, "1 x null y"},
        {"SetActionCode(3)", IDYES, "2", {}, "1 x null y"},
    };
    for (const Case& c : cases) {
        AppFixture app;
        app.start(fmt::format("Open(w_main)\nw_main.gf.gfCreate(\"{}\")", numbers),
            {window_source("w_main", main_window,
                {{"gf", "gridform", at(10, 10, 300, 100),
                    {{"itemerror", "note(GetText())\n" + std::string(c.action)}}}})});
        // Answers are set up before the import and used in order, so the message's OK has to come
        // ahead of the answer to the question.
        if (c.boxes.size() > 1)
            app.ui.answer_box(IDOK);
        app.ui.answer_box(c.answer);
        EXPECT_EQ(app.eval("w_main.gf.ImportString('1~tx~r~nabc~ty~r~n')"), c.result) << c.action;
        EXPECT_EQ(app.take_log(), "abc") << c.action;
        std::vector<std::string_view> shown;
        for (const ShownBox& box : app.ui.boxes())
            shown.push_back(box.text);
        EXPECT_EQ(shown, c.boxes) << c.action;
        std::string rows;
        for (const std::string_view cell :
            {"GetItemNumber(1, 1)", "GetItemString(1, 2)", "GetItemNumber(2, 1)", "GetItemString(2, 2)"})
            rows += (rows.empty() ? "" : " ") + app.eval(fmt::format("w_main.gf.{}", cell));
        EXPECT_EQ(rows, c.rows) << c.action;
    }
}

// Without a column in the tab order no cell can be current: only the row moves, and asking for a column fails.
TEST_F(GridformBuiltins, AColumnOutsideTheTabOrderCannotBecomeCurrent)
{
    // The id column has no tab sequence, so it is refused from the start. SetTabOrder returns the
    // old value, 10, and setting 0 takes out the last column that could be current: the name turns
    // empty and the number 0, while SetRow still works.
    check({
        {"g.SetColumn('id')", "-1", "g.SetRow(1)"},
        {"g.SetTabOrder('name', 0)", "10"},
        {"g.SetRow(2)", "1"},
        {"g.SetColumn('name')", "-1"},
        {"g.SetColumn(1)", "-1"},
        {"String(g.GetRow()) + '[' + g.GetColumnName() + ']' + String(g.GetColumn())", "2[]0"},
        {"g.SetRow(3)", "1"},
        {"g.GetRow()", "3"},
    });
}

TEST_F(GridformBuiltins, TheDefinitionIsChangedAndReplaced)
{
    // A successful gfModify returns an empty string, so joining it to the description leaves 30.
    // The string -113 is three results in a row: -1 for the failed gfCreate, 1 for an error text
    // that isn't empty, and 3 for rows that survived the failure. The new definition needs its
    // transaction set again before it retrieves.
    check({
        {"g.GetFormat('id')", "000", "g.SetFormat(1, '000')"},
        {"g.SetValidate(2, 'len(')", "-1"},
        {"g.GetValue(2, 1)", "One\t1", "g.SetValue(2, 1, 'One~t1')"},
        {"g.GetBorderStyle(2) = BorderBox!", "true", "g.SetBorderStyle(2, BorderBox!)"},
        {"g.SetTabOrder('name', 0)", "10"},
        {"g.gfModify('id.width=30') + g.gfDescribe('id.width')", "30"},
        {"g.SetRowFocusIndicator(IndicatorHand!)", "1"},
        {"String(g.gfCreate('nonsense', errors)) + String(Sign(Len(errors))) + String(g.RowCount())", "-113",
            "string errors"},
        {"g.gfCreate(sqlca.gfSyntaxFromSQL('select name from people', '', errors))", "1",
            "string errors\ng.SetFocus()"},
        {"g.Retrieve()", "3", "g.SetTransObject(sqlca)"},
    });
    const HWND gridform = app.window("g");
    // SetFocus ran before gfCreate, so this shows that replacing the definition keeps the focus in
    // the control or a child of it.
    EXPECT_TRUE(GetFocus() == gridform || IsChild(gridform, GetFocus()));
    EXPECT_EQ(window_rect_in_parent(gridform), RECT::at({10, 10}, {300, 120}));
}

TEST_F(GridformBuiltins, FailuresAreAnswered)
{
    // Failures come back in different forms: 0 rows from an unset child, -1 from a handle to
    // another kind of window, a script error for a transaction that was not created. Scrolling to
    // row 99 of 3 still succeeds.
    check({
        {"w_main.gf_empty.RowCount()", "0"},
        {"w_main.gf_empty.Retrieve()", "-1"},
        {"g.Retrieve(b)", "-1", "blob b\nb = Blob('1')"},
        {"unset.RowCount()", "0", "gridformchild unset"},
        {"g.SetBorderStyle(2, 7)", "-1"},
        {"g.ScrollToRow(99)", "1"},
        {"g.gfModify('id.width=30')", ""},
        {"child.InsertRow(0)", "-1", "gridformchild child\nchild.Handle = Handle(w_main)"},
        {"g.gfGetChild('name', child)", "-1", "gridformchild child"},
        {"g.SetTransObject(other)", "R0002", "transaction other"},
        {"other.gfSyntaxFromSQL('select 1', '', e) + e", "Transaction not connected",
            "string e\ntransaction other\nother = create transaction"},
        {"g.gfGetUpdateStatus(row, buffer)", "-1", "long row\nint buffer"},
    });
    // Id 2 is already Bob's, so the primary key refuses the update; dberror notes it and Update
    // returns -1.
    app.run("g.SetItem(1, 'id', 2)");
    app.run("note(String(g.Update()))\nrollback;");
    EXPECT_EQ(app.take_log(), "refused -1");

    // The session goes away under the Gridform, which then connects for itself.
    app.run("disconnect;\ng.SetTrans(sqlca)");
    app.ui.click(app.window("w_main.cb_get"));
    EXPECT_EQ(app.take_log(), "3");
    // A list holding just a null matches no id in SQL, so the retrieve succeeds with 0 rows
    // instead of failing.
    check({{"copy.DBMS", "ODBC", "transaction copy\ncopy = create transaction\ng.GetTrans(copy)"},
        {"g.Retrieve(ids)", "0", "int ids[]\nSetNull(ids[1])"}});
}

TEST_F(GridformBuiltins, AScriptMayCloseTheWindowDuringARetrieve)
{
    // The first retrieverow event closes the window while Retrieve is still running, and the
    // application ends with it.
    app.run("closing = true");
    app.ui.click(app.window("w_main.cb_get"));
    EXPECT_FALSE(app.is_running());
}

TEST_F(GridformBuiltins, AnExpressionCallsAScriptFunction)
{
    // Twice pay is 21, null and 14 for the three rows. Null does not pass the filter, so row 1
    // alone remains, and the later expressions use it.
    check({
        {"g.gfDescribe(\"evaluate('twice(id) + 1', 2)\")", "5"},
        {"g.gfFind('twice(id) = 6', 1, 3)", "3"},
        {"g.RowCount()", "1", "g.SetFilter('twice(pay) > 20')\ng.Filter()"},
        {"g.GetItemNumber(1, 'id')", "1"},
        // A date reaches the function as a datetime at midnight; each type comes back as itself.
        {"g.gfDescribe(\"evaluate('stamp(born)', 1)\")", "1990-05-17 00:00"},
        {"g.gfDescribe(\"evaluate('big(id)', 1)\")", "false"},
        {"g.gfDescribe(\"evaluate('after(born)', 1)\")", "5/18/90"},
        {"g.gfDescribe(\"evaluate('later(time(~\"10:00:00~\"))', 1)\")", "10:01:00"},
        {"g.gfDescribe(\"evaluate('initial(name) + ~\"|~\"', 1)\")", "A|"},
        {"g.gfDescribe(\"evaluate('isnull(nothing())', 1)\")", "true"},
    });
}

// A filter weighs every row against the average it computes once; when a script changes a value while the filter
// runs, the rows after it are weighed against the new average.
TEST_F(GridformBuiltins, AnAggregateInAFilterFollowsAnEditMadeWhileItRuns)
{
    // The rows are weighed from the last. Row 2 makes the pays 8, null and 7, whose average is 7.5 and not 8.75.
    check({
        {"g.RowCount()", "1", "g.SetFilter('avg(pay for all) + pay_first(id, 8) <= pay')\ng.Filter()"},
        {"g.GetItemNumber(1, 'pay')", "8"},
        {"g.GetItemNumber(g.gfFind('pay > avg(pay for all)', 1, 3), 'id')", "1", "g.SetFilter('')\ng.Filter()"},
        {"g.GetItemNumber(g.gfFind('pay > avg(pay for all)', 1, 3), 'id')", "3",
            "g.SetItem(g.gfFind('id = 3', 1, 3), 'pay', 9)"},
        {"g.gfDescribe(\"evaluate('avg(pay for all)', 1)\")", "8.5"},
    });
}

// An event script that resets, sorts or destroys the Gridform while an operation is under way leaves it sound.
struct Interruption {
    // The event's name, as its script passes it to act.
    const char* moment;
    const char* operation; // a script, after which the window may be gone
};

// The second parameter is what act does at that moment: reset, sort or close.
class InterruptedGridform : public GridformBuiltins,
                            public testing::WithParamInterface<std::tuple<Interruption, const char*>> {};

// Each operation has to raise its event. The update for sqlpreview changes two rows and deletes a
// third, so statements are still outstanding when the first event interrupts it.
constexpr Interruption interruptions[] = {
    {"retrieverow", "w_main.cb_get.TriggerEvent(Clicked!)"},
    {"sqlpreview",
        "g.SetItem(1, 'name', 'Zed')\ng.SetItem(2, 'name', 'Yul')\ng.DeleteRow(3)\nnote(String(g.Update()))\ncommit;"},
    {"updatestart", "g.SetItem(1, 'name', 'Zed')\nnote(String(g.Update()))\ncommit;"},
    {"itemchanged", "g.SetRow(2)\ng.SetColumn(2)\ng.SetText('Xi')\nnote(String(g.AcceptText()))"},
    {"rowchanged", "g.SetRow(2)\ng.ScrollToRow(3)\nnote(String(g.GetRow()))"},
};

TEST_P(InterruptedGridform, StaysSound)
{
    const auto& [interruption, action] = GetParam();
    // Set after the fixture's own retrieve, which therefore runs undisturbed.
    app.run(fmt::format("action = '{} {}'", interruption.moment, action));
    app.run(interruption.operation);
    // Only the start is compared, because the event may fire again and the operation may note its
    // result afterwards.
    EXPECT_THAT(app.take_log(), testing::StartsWith(fmt::format("{} {}", interruption.moment, action)));
    // The view makes this compare text; two plain character pointers would be compared by address.
    if (std::string_view(action) == "close") {
        EXPECT_FALSE(app.is_running());
        return;
    }
    EXPECT_EQ(app.eval("g.RowCount() >= 0 and g.ModifiedCount() >= 0"), "true");
    // With action empty, act does nothing and the retrieve runs through. Its count is checked
    // against the table, not a fixed 3, because an interrupted update may have deleted a row.
    app.run("action = ''\nw_main.cb_get.TriggerEvent(Clicked!)");
    EXPECT_EQ(app.take_log(), std::to_string(database.rows("select id from people").size()));
}

INSTANTIATE_TEST_SUITE_P(, InterruptedGridform,
    testing::Combine(testing::ValuesIn(interruptions), testing::Values("reset", "sort", "close")),
    [](const testing::TestParamInfo<InterruptedGridform::ParamType>& info) {
        // Five interruptions with three actions make 15 tests, named like retrieverow_reset.
        return std::string(std::get<0>(info.param).moment) + "_" + std::get<1>(info.param);
    });

TEST(Builtins, EveryOneHasARoutine)
{
    // Builtins are numbered from 0, so the last is 355.
    ASSERT_EQ(FN_SYSFUNCCOUNT(), 356);
    for (int number = 0; number < FN_SYSFUNCCOUNT(); ++number)
        EXPECT_TRUE(fn_has_routine(number)) << FN_SYSFUNCNAME(number);
}

} // namespace
} // namespace kv::test
