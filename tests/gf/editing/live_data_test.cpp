// What editing does with a database: drop-down Gridforms, query mode and the criteria dialog.
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/editing/editing_fixture.h"
#include "platform/user/dialog.h"
#include "support/sandbox.h"
#include "support/test_database.h"

namespace kv::test {
namespace {

// Person 3 is left out by an `or` on purpose: added criteria must not bind to its second half
// only. With ">= 2" joined by a bare `and`, person 1 would still come through.
constexpr std::string_view plain_select = "select id, name, town, born from people where id < 3 or id > 3 order by id";
// The same select in painted form. Its quotes are written with a tilde because it ends up inside
// the quoted retrieve property.
constexpr std::string_view painted_select =
    "KVSELECT(TABLE(NAME=~\"people~\") COLUMN(NAME=~\"people.id~\") COLUMN(NAME=~\"people.name~\")"
    " COLUMN(NAME=~\"people.town~\") COLUMN(NAME=~\"people.born~\")"
    " WHERE(EXP1=~\"id~\" OP=~\"<~\" EXP2=~\"3~\" LOGIC=~\"or~\") WHERE(EXP1=~\"id~\" OP=~\">~\" EXP2=~\"3~\"))"
    " ORDER(NAME=~\"people.id~\" ASC=yes)";

class LiveData : public testing::TestWithParam<Dbms> {
protected:
    LiveData()
    {
        // Two towns share the name Salem, and other names hold quotes or read like an operator, so
        // that lookups by text and the quoting of criteria are put to the test.
        database.run("create table towns(id integer, name varchar(20));"
                     "insert into towns values (1, 'Salem'), (2, 'Dover'), (3, 'Salem'), (4, 'Coeur d''Alene \"ID\"');"
                     "create table people(id integer, name varchar(20), town integer, born date);"
                     "insert into people values (1, 'Ann', 2, '1960-02-03'), (2, 'O''Hara', 3, '1971-10-20'),"
                     " (3, 'Hidden', 1, null), (4, 'Al', 4, '1980-01-01'), (5, 'OR', null, null)");
        session = database.connect();
        const GfHandle towns = GFCOMPILE(R"(release 3; gridform(units=1) detail(height=16)
            table(column=(type=number name=id dbname="id") column=(type=char(20) name=name dbname="name")
                  retrieve="select id, name from towns order by id"))"
                + column_source(1, {2, 0, 22, 16}) + column_source(2, {26, 0, 176, 16}),
            nullptr);
        // Saved before any form is opened, since open() names this file as the drop-down of the
        // town column.
        GFSAVEFILE(*towns, scratch_path("towns.gfo"));
    }

    // Gives a fresh form without rows; a test retrieves when it is ready to. The reference holds
    // until the next call, which destroys the form.
    EditingHost& open(std::string_view select = plain_select)
    {
        host.reset();
        host.emplace(R"(release 3; gridform(units=1 processing=1) detail(height=20)
            table(column=(type=number name=id dbname="people.id") column=(type=char(20) name=name dbname="people.name")
                  column=(type=number name=town dbname="people.town") column=(type=date name=born dbname="people.born")
                  retrieve=")"
                + std::string(select) + "\")\n" + column_source(1, {2, 2, 98, 18}, "edit.autohscroll=yes")
                + column_source(2, {102, 2, 218, 18}, "edit.autohscroll=yes edit.limit=6")
                + column_source(3, {222, 2, 368, 18},
                    "ddgf.name=\"" + scratch_path("towns.gfo") + "\" ddgf.displaycolumn=name ddgf.datacolumn=id")
                + column_source(4, {372, 2, 468, 18}),
            SIZE{500, 220});
        // The form only borrows the session, which the fixture goes on owning.
        GFSETTRANS(host->control, session.get());
        return *host;
    }

    void expect_criteria_to_narrow(std::string_view select);

    // The order matters: members are destroyed from the last to the first, so the form goes before
    // its session and the session before the database.
    TestDatabase database{GetParam()};
    DbiSessionPtr session;
    std::optional<EditingHost> host;
};
INSTANTIATE_TEST_SUITE_P(, LiveData, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(LiveData, ADropDownGridformShowsOneColumnAndStoresAnother)
{
    EditingHost& form = open();
    ASSERT_EQ(form.send(GFM_RETRIEVE), 4);
    const HWND popup = form.dropdown("town");
    const auto shown = [&](int row) {
        return form.describe("evaluate('lookupdisplay(town)', " + std::to_string(row) + ")");
    };
    EXPECT_EQ(shown(1), "Dover");

    form.ui.click(form.control, form.center_of("town", 1));
    ASSERT_TRUE(IsWindowVisible(popup));
    // Opening the list selects the row of the stored town, 2.
    EXPECT_EQ(SendMessage(popup, GFM_GET_SELECTED_ROW), 2);
    form.screenshot("editing_dropdown_gridform");
    // Rows are 16 high, so y at 40 is the third row. Its text equals that of the first, so the
    // choice has to go by row and not by text.
    form.ui.click(popup, {60, 40});
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(form.item(1, "town"), "3") << "the second of the two that show the same text";
    EXPECT_EQ(GetFocus(), form.editor());

    // The first Down goes from town 3 to 4, the last row, and the second stays there.
    form.ui.press(VK_DOWN);
    form.ui.press(VK_DOWN);
    EXPECT_EQ(form.item(1, "town"), "4");
    // The search by letter starts again from the top and finds the first Salem.
    form.ui.type("s");
    EXPECT_EQ(form.item(1, "town"), "1");

    GFSETITEMDOUBLE(popup, 4, 1, 40);
    // No row has the id 4 any more, so the stored value itself is shown.
    EXPECT_EQ(shown(3), "4");
    ASSERT_EQ(form.modify("town.ddgf.allowedit=yes"), "");
    form.go_to(4, "town");
    form.ui.type("Coeur d'Alene \"ID\"\t");
    EXPECT_EQ(form.item(4, "town"), "4");
}

void LiveData::expect_criteria_to_narrow(std::string_view select)
{
    // A null in `ids` means that the criteria must be refused, an empty text that they are valid
    // but match nobody. Tabs go to the next column and, after the fourth, to the next row: "> 1",
    // "like A%" and a 2 below give person 4 or person 2.
    const struct {
        const char* keys;
        const char* ids;
    } cases[] = {
        {">= 2", "2 4 5"},
        {"in (1, -2, 5)", "1 5"},
        {"\tlike A%", "1 4"},
        {"\tin (O'Hara, \"Al\")", nullptr},
        {"\tin (\"O'Hara\", Al)", "2 4"},
        {"\tx' or 'a' = 'a", ""},
        {"\tOR", "5"},
        {"> 1\tlike A%\t\t\t2", "2 4"},
        {"1\tor Al", "1 4"},
        {"\t\td", "1"},
        {"\t\t\t> 2/3/60", "2 4"},
        {"1) or (1=1", nullptr},
        {"'1 or 1=1'", nullptr},
        {"or 7", nullptr},
    };
    for (const auto& [keys, ids] : cases) {
        EditingHost& form = open(select);
        ASSERT_EQ(form.modify("gridform.querymode=yes"), "");
        form.ui.type(keys);
        // The accept returns 1, or -1 if the criteria were refused.
        EXPECT_EQ(form.send(GFM_ACCEPT_TEXT), ids ? 1 : -1) << keys;
        if (!ids) {
            EXPECT_EQ(form.ui.boxes().at(0).text, "Specified criteria is invalid.");
            continue;
        }
        form.modify("gridform.querymode=no");
        form.send(GFM_RETRIEVE);
        EXPECT_EQ(form.items("id"), ids) << keys << " in " << select;
        // The text of the box is only asked for when the check fails, and then there is one.
        EXPECT_TRUE(form.ui.boxes().empty()) << form.ui.boxes().front().text;
    }
}

TEST_P(LiveData, CriteriaNarrowASelect)
{
    expect_criteria_to_narrow(plain_select);
}

TEST_P(LiveData, CriteriaNarrowAPaintedSelect)
{
    expect_criteria_to_narrow(painted_select);
}

TEST_P(LiveData, PagingFetchesRowsAsNeeded)
{
    // Five people taken three times over make 125 rows, 130 with the first five. The select drops
    // person 3, which leaves 129.
    database.run(
        "insert into people select a.id + 10 * b.id + 100 * c.id, 'x', 1, a.born from people a, people b, people c");
    EditingHost& form = open();
    form.modify("gridform.retrieve.asneeded=yes");
    const LRESULT at_first = form.send(GFM_RETRIEVE);
    ASSERT_LT(at_first, 60);
    for (int page = 0; page < 6; ++page)
        form.ui.press(VK_NEXT);
    // A view of 220 shows 11 rows of 20, so six pages lead from row 1 to row 67, further than the
    // first fetch reached.
    EXPECT_EQ(form.current(), "67 id");
    // Going past the end fetches all the rest and stops at the last row.
    form.send(GFM_SCROLL_TO_ROW, 0, 1000);
    EXPECT_EQ(form.current(), "129 id");
}

TEST_P(LiveData, TheCriteriaAndTheDataTakeTurns)
{
    EditingHost& form = open("select id, name, town, born from people");
    form.send(GFM_RETRIEVE);
    form.modify("gridform.querymode=yes");
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 24);
    form.ui.type("5\tx\t\t\t> 7\t");
    std::string text;
    form.send(GFM_GET_SQL_SELECT, 0, to_lparam(&text));
    // Criteria in one row are joined by `and`, the rows by `or`.
    EXPECT_EQ(text, "select id, name, town, born from people where (((id =  5) and (name = 'x')) or ((id >  7)))");
    // Reading an item by function gives the data even in query mode, here the name in row 2 and
    // not a criterion.
    GFGETITEMSTRING(form.control, 2, 2, text);
    EXPECT_EQ(text, "O'Hara");
    EXPECT_EQ(form.current(), "2 name");
    form.modify("gridform.querymode=no");
    EXPECT_EQ(form.items("id"), "1 2 3 4 5");
    // The criteria have outlived the switch to the data and back.
    form.modify("gridform.querymode=yes");
    EXPECT_EQ(form.item(2, "id"), "> 7");
}

TEST_P(LiveData, TheSortRowOrdersTheRetrieve)
{
    for (const std::string_view select : {plain_select, painted_select}) {
        for (const char* setting : {"gridform.querysort=yes", "gridform.querysort=name"}) {
            EditingHost& form = open(select);
            ASSERT_EQ(form.modify(setting), "");
            // The first row takes the sort order, here descending by id, and Enter leads to the
            // criteria below it. The order typed wins over the ascending one in the select.
            form.ui.type("d\n> 1");
            form.ui.click(form.control, form.center_of("name", 1));
            form.screenshot("editing_query_sort");
            form.modify("gridform.querymode=no");
            form.send(GFM_RETRIEVE);
            EXPECT_EQ(form.items("id"), "5 4 2") << setting << " in " << select;
        }
    }
}

TEST_P(LiveData, TheDialogAsksForCriteriaAndRemembersThem)
{
    EditingHost& form = open();
    ASSERT_EQ(form.modify("name.criteria.dialog=yes town.criteria.dialog=yes name.criteria.required=yes"), "");
    LRESULT result = 0;
    // The retrieve does not return while its dialog is open, so it is started on the side and the
    // test goes on typing.
    const auto retrieve = [&] { form.ui.start([&] { result = SendMessage(form.control, GFM_RETRIEVE); }); };
    retrieve();
    const HWND dialog = form.ui.find("Specify Retrieval Criteria");
    ASSERT_TRUE(dialog);
    form.ui.type("\n");
    EXPECT_EQ(
        form.ui.boxes().at(0).text, "One or more values for 'Name' must be provided.  Only equality (=) is allowed.");
    // Two Tabs pass the town and reach the name in the second row, so this asks for Ann or Al.
    form.ui.type("Ann\t\tAl\t");
    form.ui.press(VK_F4);
    form.ui.screenshot("editing_criteria_dialog", dialog);
    form.ui.type("\n");
    EXPECT_EQ(form.items("id"), "1 4");

    retrieve();
    // Both names are still there. Salem is added to the first row only, and as Ann lives in Dover,
    // just Al is left.
    form.ui.type("\tSalem\n");
    EXPECT_EQ(form.items("id"), "4");
    retrieve();
    form.ui.click(form.ui.find("Cancel"));
    EXPECT_FALSE(form.ui.is_running());
    EXPECT_LE(result, 0);
}

TEST_P(LiveData, TheControlMayBeDestroyedInsideADatabaseEvent)
{
    // The steps below bring about the events in turn: a retrieve, an update with a changed name,
    // and a select from a table that does not exist for the error. Each step is taken only while
    // the control still lives.
    for (const GfNotification code :
        {GFN_RETRIEVESTART, GFN_RETRIEVEROW, GFN_RETRIEVEEND, GFN_SQL, GFN_UPDATESTART, GFN_UPDATEEND, GFN_DBERROR}) {
        EditingHost& form = open();
        ASSERT_EQ(form.modify("gridform.table.updatetable='people' id.key=yes name.update=yes"), "");
        // A copy of the handle, to be asked about after the control is gone.
        const HWND control = form.control;
        form.on(code, [&] { DestroyWindow(control); });
        GFRETRIEVE(control, nullptr, true);
        if (IsWindow(control)) {
            form.go_to(1, "name");
            form.ui.type("Zed\t");
            SendMessage(control, GFM_UPDATE);
        }
        if (IsWindow(control)) {
            form.modify("gridform.table.select='select id, name, town, born from nowhere'");
            SendMessage(control, GFM_RETRIEVE);
        }
        form.ui.settle();
        EXPECT_FALSE(IsWindow(control)) << code;
    }
}

} // namespace
} // namespace kv::test
