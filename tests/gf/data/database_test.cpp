// A Gridform on a real database, on each DBMS: retrieve, change, write back, and what happens when another user
// or a failure gets in the way.
#include "dbi/statements.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/definition/table.h"
#include "gf/window/control.h"
#include "gf/window/criteria.h"
#include "gf/window/current_cell.h"
#include "platform/user/message_queue.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"
#include "support/hostile_texts.h"
#include "support/sandbox.h"
#include "support/test_database.h"

#include "platform/kernel/text.h"
#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using Rows = std::vector<std::string>;

// Item numbers count from 1 in the order of the table's columns in people_source. Town and pay
// have no column in the detail band, yet their items are read and set by the same numbers.
constexpr int id_column = 1, name_column = 2, town_column = 3, pay_column = 4;

// Builds the source of the Gridform on the people table. The WHERE mode goes in as its number, and
// whatever is passed as more lands inside the table's parentheses, after the arguments.
std::string people_source(GfUpdateWhere where, std::string_view more = {})
{
    return fmt::format(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id" key=yes update=yes)
  column=(type=char(20) name=name dbname="people.name" update=yes)
  column=(type=char(20) name=town dbname="people.town" update=yes)
  column=(type=decimal(2) name=pay dbname="people.pay" update=yes)
  retrieve="select id, name, town, pay from people where pay >= :least order by id"
  update="people" updatewhere={} arguments=(("least", number)) {})
column(band=detail id=1 x="2" y="2" width="30" height="16")
column(band=detail id=2 x="40" y="2" width="100" height="16"))",
        static_cast<int>(where), more);
}

// One run of the fixture: a DBMS together with the way an UPDATE or DELETE finds its row again.
struct Case {
    Dbms dbms;
    GfUpdateWhere where;
};

// PrintToStringParamName turns this text into the end of the test's name, so it must differ for
// each case and hold nothing but letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, const Case& which)
{
    // Indexed by the enumerator's value, so the order must follow GfUpdateWhere; first_row_where
    // relies on the same order.
    constexpr const char* wheres[] = {"Key", "KeyAndUpdatable", "KeyAndModified"};
    return out << which.dbms << wheres[static_cast<int>(which.where)];
}

// Sets up the people table, a session lent to a Gridform, and handlers that log each statement and
// error. Tests change items through the form and then compare stored() with what the database
// should hold.
class GridformDatabase : public testing::TestWithParam<Case> {
protected:
    GridformDatabase()
    {
        // Bob's town is null so that matching a null is exercised, and Dee's pay of 1 lies below
        // the default argument of 5, so that row stays in the database without being retrieved.
        database.run(
            "create table people (id integer primary key, name varchar(20), town varchar(20), pay decimal(8,2));"
            "insert into people values (1, 'Ada', 'Salem', 10.5), (2, 'Bob', null, 20),"
            " (3, 'Cyd', 'Dover', 30), (4, 'Dee', 'Salem', 1)");
        // The form gets the bare pointer, while the fixture keeps ownership of the session.
        GFSETTRANS(form.control, session.get());
        form.on(GFN_SQL, [&] { statements.push_back(GFSQLGETSYNTAX(form.control).value_or("")); });
        form.on(GFN_DBERROR, [&] {
            std::string text;
            GFGETDBERROR(form.control, text);
            errors.push_back(text);
            GFSETRC(form.control, 1);
        });
    }

    // Returns what GFRETRIEVE returns, the row count or -1, after the window has settled. With the
    // default of 5 the rows are Ada, Bob and Cyd, numbered 1 to 3.
    int32_t retrieve(double least = 5)
    {
        // One entry for each declared argument: its type, whether it is a list, and its values.
        const GfRetrievalArguments arguments{{GfType::Number, false, {GfItem(least)}}};
        const int32_t rows = GFRETRIEVE(form.control, &arguments);
        form.ui.settle();
        return rows;
    }

    // Gives a null as "null", in lower case, whereas stored() shows one as "NULL". The text is
    // read after the call in the condition has filled it.
    std::string item(int32_t row, int column, GfBuffer buffer = GfBuffer::Primary)
    {
        std::string text;
        return GFGETITEMSTRING(form.control, row, column, text, buffer) == gf_null_value ? "null" : text;
    }

    // Without a lent session the Gridform connects for each operation, and an update is one transaction.
    void connect_for_itself()
    {
        GFRESETTRANS(form.control);
        // Each login field is set, if only to an empty text. AMissingLoginFieldIsReportedNotTried
        // leaves the user id and the DBPARM unset, and there the retrieve fails before it
        // connects.
        for (auto* set :
            {GFSETDBLOGID, GFSETDBLOGPASS, GFSETDBSERVER, GFSETDBDATABASE, GFSETDBUSERID, GFSETDBDATABASEPASS})
            set(form.control, "");
        GFSETDBVENDOR(form.control, "ODBC");
        GFSETDBPARM(form.control, database.dbparm());
    }

    // The tests expect 0 when everything was written and -1 when the update failed or was stopped.
    LRESULT update() { return form.send(GFM_UPDATE); }
    // Pay is multiplied by 100 and cast, so 10.5 reads as 1050 on either DBMS, however it prints
    // decimals. The query does not run in the form's session, so it sees committed rows alone.
    Rows stored() { return database.rows("select id, name, town, cast(pay * 100 as integer) from people order by id"); }

    // The condition after which each WHERE mode checks the first row's name.
    std::string_view first_row_where() const
    {
        // The values are those retrieved, not the edited ones. These are beginnings of a
        // condition: the blank after "id = 1" rules out "id = 10", while "pay = 10.5" with nothing
        // after it also accepts 10.50.
        constexpr std::string_view by_mode[] = {"WHERE id = 1 ",
            "WHERE id = 1 AND name = 'Ada' AND town = 'Salem' AND pay = 10.5", "WHERE id = 1 AND name = 'Ada' "};
        return by_mode[static_cast<int>(GetParam().where)];
    }

    // The order of these members matters. The session is made from the database, and the form,
    // which holds the session's bare pointer, is destroyed before the session is.
    TestDatabase database{GetParam().dbms};
    DbiSessionPtr session = database.connect();
    GridformHost form{people_source(GetParam().where), {300, 200}};
    std::vector<std::string> statements, errors;
};

// Two DBMSs times three WHERE modes, so a test of this fixture runs six times.
INSTANTIATE_TEST_SUITE_P(, GridformDatabase,
    testing::ValuesIn(
        std::vector<Case>{{Dbms::SQLite, GfUpdateWhere::Key}, {Dbms::SQLite, GfUpdateWhere::KeyAndUpdatable},
            {Dbms::SQLite, GfUpdateWhere::KeyAndModified}, {Dbms::PostgreSQL, GfUpdateWhere::Key},
            {Dbms::PostgreSQL, GfUpdateWhere::KeyAndUpdatable}, {Dbms::PostgreSQL, GfUpdateWhere::KeyAndModified}}),
    testing::PrintToStringParamName());

// Takes one edit of each kind through a single update, then checks the database, the form's counts
// and the SQL text that was sent.
TEST_P(GridformDatabase, EditsInsertsAndDeletesAreWrittenAndReselected)
{
    ASSERT_EQ(retrieve(), 3);
    EXPECT_EQ(item(1, name_column), "Ada");
    EXPECT_EQ(item(2, town_column), "null");

    // Texts that look like SQL are values.
    GFSETITEMSTRING(form.control, 1, name_column, "O'Hara'); --");
    // Minus 2.25 comes back from stored() as -225.
    GFSETITEMDECIMAL(form.control, 2, pay_column, *DEC_FROM_STRING("-2.25"));
    // Without a row number the new row is appended as row 4, so row 3 is still Cyd when it is
    // deleted below.
    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    GFSETITEMDOUBLE(form.control, row, id_column, 9);
    GFSETITEMSTRING(form.control, row, name_column, "x' or '1'='1");
    form.send(GFM_DELETE_ROW, 0, 3);
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    EXPECT_THAT(errors, testing::IsEmpty());
    // Dee was not retrieved and stays as it was; Cyd is gone; the items left unset in the new row
    // are NULL.
    EXPECT_EQ(stored(),
        (Rows{"1|O'Hara'); --|Salem|1050", "2|Bob|NULL|-225", "4|Dee|Salem|100", "9|x' or '1'='1|NULL|NULL"}));
    // A successful update also resets the form's own record of changes. If it did not, the second
    // update below would send the same statements again.
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 0);
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 0);
    // Quotes inside a text are doubled, and SET names just the changed column.
    EXPECT_THAT(statements,
        testing::Contains(
            testing::StartsWith("UPDATE people SET name = 'O''Hara''); --' " + std::string(first_row_where()))));
    // The INSERT lists the two items that were set and leaves town and pay to the database.
    EXPECT_THAT(statements, testing::Contains("INSERT INTO people ( id, name ) VALUES ( 9, 'x'' or ''1''=''1' )"));

    // A negative argument is no comment.
    statements.clear();
    // Pay is now 10.5, -2.25 and 1 for ids 1, 2 and 4, all at least -3. Row 9 has a null pay,
    // which no comparison matches, hence three rows.
    EXPECT_EQ(retrieve(-3), 3);
    // A negative number gets a blank of its own in front, so that its minus cannot join one before
    // it into "--", which begins a comment in SQL.
    EXPECT_EQ(statements.at(0), "select id, name, town, pay from people where pay >=  -3 order by id");

    // A second update has nothing to write, and a reselect shows what the database now holds.
    statements.clear();
    EXPECT_EQ(update(), 0);
    EXPECT_THAT(statements, testing::IsEmpty());
    database.run("update people set town = 'Elsewhere' where id = 2");
    // Row 2 of the new retrieve is id 2. The reselect returns 1 and replaces the items with what
    // the database holds.
    EXPECT_EQ(form.send(GFM_RESELECT_ROW, 0, 2), 1);
    EXPECT_EQ(item(2, town_column), "Elsewhere");
    // Column 0 asks for the status of the row as a whole.
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 2, 0, GfBuffer::Primary), gf_not_modified);
}

// Compares the WHERE modes when another session changes a row between the retrieve and the update,
// and checks that a failed update keeps the form's edits for another try.
TEST_P(GridformDatabase, ARowChangedBySomeoneElseIsCaughtAndNoEditIsLost)
{
    // With one transaction for the whole update, a failure at one row also takes back the
    // statements sent for the others.
    connect_for_itself();
    ASSERT_EQ(retrieve(), 3);
    database.run("update people set name = 'Ann', town = 'Troy' where id = 1");
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    GFSETITEMSTRING(form.control, 2, town_column, "Rome");
    form.send(GFM_DELETE_ROW, 0, 3);
    // By key alone the row is still found, so the update overwrites the other name, Ann, with Ida.
    // Town is not in the SET list and keeps the other user's Troy.
    if (GetParam().where == GfUpdateWhere::Key) {
        EXPECT_EQ(update(), 0);
        EXPECT_EQ(stored().front(), "1|Ida|Troy|1050");
        return;
    }
    // The other modes also compare the name. The condition name = 'Ada' finds no row once it is
    // Ann, and that counts as an error.
    EXPECT_EQ(update(), -1);
    ASSERT_EQ(errors.size(), 1U);
    // Neither Bob's new town nor the deletion of Cyd has remained.
    EXPECT_EQ(stored(), (Rows{"1|Ann|Troy|1050", "2|Bob|NULL|2000", "3|Cyd|Dover|3000", "4|Dee|Salem|100"}));
    EXPECT_EQ(item(1, name_column), "Ida");
    EXPECT_EQ(item(2, town_column), "Rome");
    // The edits of rows 1 and 2 and the deleted row keep their status, which is what lets the next
    // update send them all again.
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 2);
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 1);

    // Once the other change is undone, the same edits go through.
    database.run("update people set name = 'Ada', town = 'Salem' where id = 1");
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(stored(), (Rows{"1|Ida|Salem|1050", "2|Bob|Rome|2000", "4|Dee|Salem|100"}));
}

// The database refuses the new row, and the edit of another row in the same update must be neither
// lost nor marked as written.
TEST_P(GridformDatabase, AFailedInsertLosesNoEdit)
{
    connect_for_itself();
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    // Id 4 is Dee's. The form did not retrieve that row, so the clash shows up in the database, as
    // a duplicate primary key.
    GFSETITEMDOUBLE(form.control, row, id_column, 4);
    EXPECT_EQ(update(), -1);
    EXPECT_EQ(errors.size(), 1U);
    EXPECT_EQ(item(1, name_column), "Ida");
    EXPECT_EQ(GFGETITEMSTATUS(form.control, row, 0, GfBuffer::Primary), gf_new_modified);
    // The edited row and the new one.
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 2);

    // With a free id both changes go through, the edit of row 1 included, since the rollback had
    // undone whatever was sent of it.
    GFSETITEMDOUBLE(form.control, row, id_column, 5);
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(database.rows("select id, name from people where id in (1, 5) order by id"), (Rows{"1|Ida", "5|NULL"}));
}

// Rows that the filter hides are written too, and a null is matched as one.
TEST_P(GridformDatabase, FilteredRowsAreWrittenAndNullsMatched)
{
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMSTRING(form.control, 1, name_column, "Bea");
    GFSETITEMSTRING(form.control, 2, name_column, "Bo");
    // This changes a key, and the filter then hides the row, so the move to a new id has to work
    // from the filter buffer as well.
    GFSETITEMDOUBLE(form.control, 3, id_column, 13);
    form.send(GFM_SET_FILTER, 0, to_lparam("id = 1"));
    // The result is the number of rows hidden: the filter keeps id 1 and hides the other two.
    ASSERT_EQ(form.send(GFM_FILTER), 2);
    statements.clear();
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    EXPECT_EQ(stored(), (Rows{"1|Bea|Salem|1050", "2|Bo|NULL|2000", "4|Dee|Salem|100", "13|Cyd|Dover|3000"}));
    // In SQL town = NULL matches no row, so a null original has to be compared with IS NULL, or
    // Bob's UPDATE would find nothing.
    if (GetParam().where == GfUpdateWhere::KeyAndUpdatable)
        EXPECT_THAT(
            statements, testing::Contains(testing::HasSubstr("WHERE id = 2 AND name = 'Bob' AND town IS NULL ")));
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 0);
    // Zero means that no modified row is left in the filter buffer.
    EXPECT_EQ(GFGETNEXTMODIFIEDROW(form.control, 0, GfBuffer::Filter), 0);
}

// A row that a script deletes once its UPDATE is on its way is deleted by what the UPDATE wrote.
TEST_P(GridformDatabase, ARowDeletedWhileItIsWrittenIsDeletedNext)
{
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    form.on(GFN_SQL, [&] {
        statements.push_back(GFSQLGETSYNTAX(form.control).value_or(""));
        // The count lets the deletion happen once. The second update raises this event for its
        // DELETE, when the count is already 1; without the test Bob would be deleted too.
        if (form.send(GFM_DELETED_COUNT) == 0)
            form.send(GFM_DELETE_ROW, 0, 1);
    });
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    // The UPDATE still reaches the database, although its row left the primary buffer meanwhile.
    EXPECT_EQ(database.rows("select name from people where id = 1"), Rows{"Ida"});
    // The DELETE has to compare with Ida, the name just written. With the retrieved Ada it would
    // find no row in the mode that compares all updatable columns.
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    EXPECT_EQ(stored(), (Rows{"2|Bob|NULL|2000", "3|Cyd|Dover|3000", "4|Dee|Salem|100"}));
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 0);
}

// These hold in any WHERE mode, so they run once for each DBMS.
class GridformRows : public GridformDatabase {};
// With the key mode alone, the conditions these tests expect are as short as "WHERE id = 1".
INSTANTIATE_TEST_SUITE_P(, GridformRows,
    testing::ValuesIn(std::vector<Case>{{Dbms::SQLite, GfUpdateWhere::Key}, {Dbms::PostgreSQL, GfUpdateWhere::Key}}),
    testing::PrintToStringParamName());

// Follows a retrieve that fetches rows as scrolling asks for them, through an update, a cancel and
// a fresh start.
TEST_P(GridformRows, RowsComeAsNeededUntilCancelled)
{
    // Three times four rows give 4 * 4 * 4 = 64 new ones. Their ids run from 111 to 444 with each
    // digit from 1 to 4, so none repeats or meets an existing id. With the three rows that qualify
    // already, a full retrieve has 67.
    database.run(
        "insert into people select a.id * 10 + b.id * 100 + c.id, 'x', 't', 9 from people a, people b, people c");
    ASSERT_EQ(form.modify("gridform.retrieve.asneeded=yes"), "");
    // The first request brings about a windowful: the control is 200 high and a row takes 20. The
    // bounds leave room for some rows fetched ahead.
    const int32_t at_first = retrieve();
    ASSERT_GT(at_first, 3);
    ASSERT_LT(at_first, 20);
    form.send(GFM_SCROLL_TO_ROW, 0, 30);
    const auto scrolled = static_cast<int32_t>(form.send(GFM_ROW_COUNT));
    // Scrolling to row 30 fetches at least that far but not to the end, so there is still
    // something to cancel.
    EXPECT_GE(scrolled, 30);
    EXPECT_LT(scrolled, 67);
    // The cursor's session is apart, so an update can run while rows are pending.
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(database.rows("select name from people where id = 1"), Rows{"Ida"});

    // The result is 1 while rows are pending. After that no scrolling adds a row, and a second
    // cancel finds nothing to end.
    EXPECT_EQ(GFDBCANCEL(form.control), 1);
    form.send(GFM_SCROLL_TO_ROW, 0, 1000);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), scrolled);
    EXPECT_EQ(GFDBCANCEL(form.control), gf_no_rows);

    // Another retrieve starts again, and scrolling to the end fetches the rest.
    EXPECT_EQ(retrieve(), at_first);
    form.send(GFM_SCROLL_TO_ROW, 0, 1000);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 67);
}

// A retrieve inside a transaction sees what the transaction wrote and leaves it open: nobody else sees those rows
// until the commit, and a rollback takes them back.
TEST_P(GridformRows, ARetrieveSeesItsOwnTransactionAndLeavesItOpen)
{
    // Counts row 5 from outside the form's session, so it stays 0 until a commit.
    const auto others_see = [&] { return database.rows("select count(*) from people where id = 5"); };
    // The rollback comes first because it leaves the table as it was. After a commit row 5 would
    // remain, and inserting it again would break the primary key.
    for (const bool commits : {false, true}) {
        SCOPED_TRACE(commits ? "commit" : "rollback");
        DBI_STARTTRAN(*session);
        // A true result from DBI_STEP means failure, and the session's errtext then says why.
        ASSERT_FALSE(DBI_STEP(*session, "insert into people values (5, 'Eve', null, 50)")) << session->errtext;
        ASSERT_EQ(retrieve(), 4);
        EXPECT_EQ(item(4, name_column), "Eve");
        EXPECT_EQ(others_see(), Rows{"0"});
        commits ? DBI_COMMIT(*session) : DBI_ROLLBACK(*session);
        ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
        EXPECT_EQ(others_see(), Rows{commits ? "1" : "0"});
        // After the commit Eve is the fourth row; after the rollback the three earlier rows are
        // left.
        EXPECT_EQ(retrieve(), commits ? 4 : 3);
    }
}

// Rows still to be fetched when the transaction commits are the transaction's own, and the next transaction begins
// while they are pending, as it does for a script.
TEST_P(GridformRows, RowsPendingAtACommitAreStillFetched)
{
    ASSERT_EQ(form.modify("gridform.retrieve.asneeded=yes"), "");
    DBI_STARTTRAN(*session);
    ASSERT_FALSE(DBI_STEP(*session,
        "insert into people select a.id * 10 + b.id * 100 + c.id, 'x', 't', 9 from people a, people b, people c"))
        << session->errtext;
    // Fewer than 20 of the 67 rows have been fetched, so the cursor is still open when the commit
    // comes.
    ASSERT_LT(retrieve(), 20);
    DBI_COMMIT(*session);
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    DBI_STARTTRAN(*session);
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    form.send(GFM_SCROLL_TO_ROW, 0, 1000);
    // The remaining rows arrive although their transaction has ended and another is open.
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 67);
    // The table has 4 + 64 = 68 rows; the retrieve shows one less because Dee's pay is too low.
    // Counted from outside the session, they also prove the commit.
    EXPECT_EQ(database.rows("select count(*) from people"), Rows{"68"});
    DBI_COMMIT(*session);
}

// A changed key is written by deleting the row and inserting all of it again, unless the row or its key is marked
// unchanged, after which nothing is sent for it.
TEST_P(GridformRows, AChangedKeyMovesTheWholeRowUntilItsStatusIsReset)
{
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMDOUBLE(form.control, 1, id_column, 11);
    GFSETITEMDOUBLE(form.control, 2, id_column, 12);
    // Resetting column 0 clears the whole row. Its item still holds 12, but the database keeps id
    // 2.
    EXPECT_EQ(GFSETITEMSTATUS(form.control, 2, 0, GfBuffer::Primary, gf_not_modified), gf_ok);
    GFSETITEMDOUBLE(form.control, 3, id_column, 13);
    // Here the key alone is reset. Nothing else in the row was changed, so the row as a whole
    // counts as unmodified too.
    EXPECT_EQ(GFSETITEMSTATUS(form.control, 3, id_column, GfBuffer::Primary, gf_not_modified), gf_ok);
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 3, 0, GfBuffer::Primary), gf_not_modified);
    statements.clear();
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    // The DELETE uses the old key, 1. The INSERT has to name all four columns, unchanged ones
    // included, since the deleted row can no longer supply them.
    EXPECT_THAT(statements,
        testing::ElementsAre("DELETE FROM people WHERE id = 1 ",
            testing::StartsWith("INSERT INTO people ( id, name, town, pay ) VALUES ( 11, 'Ada', "
                                "'Salem', 10.5")));
    EXPECT_EQ(stored(), (Rows{"2|Bob|NULL|2000", "3|Cyd|Dover|3000", "4|Dee|Salem|100", "11|Ada|Salem|1050"}));
}

// What a script changes while an update runs is left for the next one, not marked as written.
TEST_P(GridformRows, ChangesMadeDuringAnUpdateWaitForTheNext)
{
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    bool changed = false;
    form.on(GFN_SQL, [&] {
        statements.push_back(GFSQLGETSYNTAX(form.control).value_or(""));
        // Exchange returns the old value, so the changes below are made for the first statement
        // and later calls leave here. Otherwise each statement would add another row and delete
        // one.
        if (std::exchange(changed, true))
            return;
        const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
        GFSETITEMDOUBLE(form.control, row, id_column, 8);
        form.send(GFM_DELETE_ROW, 0, 3);
        GFSETITEMSTRING(form.control, 1, town_column, "Rome"); // after its statement was made
    });
    statements.clear();
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    // Row 1, because of its town, and the new row.
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 2);
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 1);
    // Status is kept for each item: the name went out with the UPDATE and is clean, while the town
    // set afterwards is still to be written.
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, name_column, GfBuffer::Primary), gf_not_modified);
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, town_column, GfBuffer::Primary), gf_modified);

    statements.clear();
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    // The second update sends the town alone, as the name was settled by the first.
    EXPECT_THAT(statements, testing::Contains("UPDATE people SET town = 'Rome' WHERE id = 1 "));
    EXPECT_EQ(stored(), (Rows{"1|Ida|Rome|1050", "2|Bob|NULL|2000", "4|Dee|Salem|100", "8|NULL|NULL|NULL"}));
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 0);
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 0);
}

TEST_P(GridformRows, AnAsynchronousRetrieveIsCancelledFromItsRowEvent)
{
    int seen = 0;
    form.on(GFN_RETRIEVEROW, [&] {
        // The row being announced is kept when its event cancels, so cancelling at the second
        // leaves two rows.
        if (++seen == 2)
            EXPECT_EQ(GFDBCANCEL(form.control), 1);
    });
    // All four rows have a pay of at least 0, so a count of two can come from the cancel and from
    // nothing else.
    const GfRetrievalArguments arguments{{GfType::Number, false, {GfItem(0.0)}}};
    EXPECT_EQ(GFRETRIEVE(form.control, &arguments, true), 2);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 2);
    // A cancelled retrieve still announces its end, once.
    EXPECT_EQ(form.count(GFN_RETRIEVEEND), 1);
    EXPECT_EQ(GFDBCANCEL(form.control), gf_no_rows);
    EXPECT_EQ(retrieve(0), 4); // and the session serves the next one
}

// Many rows come the same whether they are taken in one request or each is shown to a RetrieveRow script, which
// still sees every row and stops the retrieve at the one it says.
TEST_P(GridformRows, ManyRowsAreTheSameWithOrWithoutARowEventThatMayStopThem)
{
    constexpr int row_count = 3000;
    std::string insert = "insert into people values ";
    // Ids 5 to 3000 join the four existing rows, so a row's number equals its id. The remainders
    // spread nulls, text lengths and amounts over the rows in a way that can be worked out for any
    // one of them.
    for (int id = 5; id <= row_count; ++id)
        insert += fmt::format("{}({}, {}, {}, {}.{:02})", id == 5 ? "" : ", ", id,
            id % 9 == 0 ? "null" : fmt::format("'n{}'", id),
            id % 4 == 0 ? "null" : fmt::format("'{}'", std::string(1 + id % 19, static_cast<char>('a' + id % 26))),
            id % 500, id % 100);
    database.run(insert);
    const auto items = [&] {
        std::vector<Rows> rows;
        const auto count = static_cast<int32_t>(form.send(GFM_ROW_COUNT));
        for (int32_t row = 1; row <= count; ++row)
            rows.push_back(
                {item(row, id_column), item(row, name_column), item(row, town_column), item(row, pay_column)});
        return rows;
    };
    ASSERT_EQ(retrieve(0), row_count);
    const std::vector<Rows> taken = items();
    // For id 2999: 2999 % 19 is 16, giving 17 letters; 2999 % 26 is 9, giving 'j'; the amount is
    // 2999 % 500 and 2999 % 100, or 499.99. Neither 9 nor 4 divides it, so nothing is null.
    EXPECT_EQ(taken[2998], (Rows{"2999", "n2999", std::string(17, 'j'), "499.99"}));
    EXPECT_THAT(taken[2999], testing::ElementsAre("3000", "n3000", "null", testing::_));

    // Seen is at least 1 when it is compared, so a stop_at of 0 lets the retrieve run to its end.
    int seen = 0, stop_at = 0;
    form.on(GFN_RETRIEVEROW, [&] {
        if (++seen == stop_at)
            EXPECT_EQ(GFDBCANCEL(form.control), 1);
    });
    const GfRetrievalArguments arguments{{GfType::Number, false, {GfItem(0.0)}}};
    EXPECT_EQ(GFRETRIEVE(form.control, &arguments, true), row_count);
    EXPECT_EQ(seen, row_count);
    EXPECT_EQ(items(), taken);

    seen = 0;
    stop_at = 2500;
    EXPECT_EQ(GFRETRIEVE(form.control, &arguments, true), stop_at);
    EXPECT_EQ(seen, stop_at);
    const std::vector<Rows> stopped = items();
    // Given both ends of both ranges, std::equal compares the lengths too, so a missing or surplus
    // row fails as well as a different one.
    EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), taken.begin(), taken.begin() + stop_at));
    EXPECT_EQ(retrieve(0), row_count); // and the session serves the next one
}

// A quit posted while rows are arriving must end the retrieve and still reach the application's
// own message loop, with its exit code.
TEST_P(GridformRows, AQuitDuringAnAsynchronousRetrieveIsLeftForTheLoop)
{
    form.on(GFN_RETRIEVEROW, [&] {
        if (form.count(GFN_RETRIEVEROW) == 1)
            PostQuitMessage(3);
    });
    const GfRetrievalArguments arguments{{GfType::Number, false, {GfItem(0.0)}}};
    // The next row's pump sees it and ends the retrieve.
    EXPECT_EQ(GFRETRIEVE(form.control, &arguments, true), 2);
    MSG message;
    // Taking the message out checks that it was left in the queue, and keeps it from ending a
    // later message loop on this thread.
    ASSERT_TRUE(PeekMessage(message, {}, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3U);
}

// A retrieve sent without arguments asks for them in a dialog, and does not accept an empty value.
TEST_P(GridformRows, MissingArgumentsAreAskedFor)
{
    LRESULT rows = 0;
    // SendMessage does not return until the dialog is closed, so the call is started through the
    // host and the test goes on typing meanwhile. Rows is filled in when the retrieve ends.
    form.ui.start([&] { rows = SendMessage(form.control, GFM_RETRIEVE); });
    const HWND dialog = form.ui.find("Specify Retrieval Arguments");
    ASSERT_TRUE(dialog);
    form.ui.type("\n");
    ASSERT_EQ(form.ui.boxes().size(), 1U);
    EXPECT_EQ(form.ui.boxes()[0].text, "Please supply argument 'least' with a value.");
    // A least pay of 12 leaves out Ada with 10.5, so the rows are Bob and Cyd.
    form.ui.type("12");
    form.ui.screenshot("gridform_argument_dialog", dialog);
    form.ui.type("\n");
    EXPECT_FALSE(form.ui.is_running());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(item(1, name_column), "Bob");
}

// Texts with quotes, comment marks and whole statements are passed as a list and as a single
// value, and have to be compared as plain text.
TEST_P(GridformRows, TextArgumentsAreValues)
{
    database.run("insert into people values (5, 'O''Hara', null, 1)");
    // Two replacements change the source: the condition here, and the declared arguments in the
    // call below. Both must fit the text of people_source exactly, or the old text stays.
    const std::string source = replace_all(people_source(GfUpdateWhere::Key), "where pay >= :least order by id\"",
        "where name in (:names) or town = :town order by id\"");
    // The fixture's form is already compiled from the other source, so this one needs a window of
    // its own, and the session has to be lent to it too.
    const HWND named = GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE, {0, 100, 300, 200}, form.window, 101,
        GFCOMPILE(
            replace_all(source, "((\"least\", number))", "((\"names\", stringlist), (\"town\", string))"), nullptr));
    GFSETTRANS(named, session.get());
    // Gives the row count and the names found, such as "2: Ada O'Hara", so one comparison covers
    // both. The first argument is a list whose length varies from call to call.
    const auto names_of = [&](std::vector<std::string_view> names, std::string_view town) {
        GfRetrievalArguments arguments{{GfType::String, true, {}}, {GfType::String, false, {GfItem(town)}}};
        for (std::string_view name : names)
            arguments[0].values.emplace_back(name);
        const int32_t rows = GFRETRIEVE(named, &arguments);
        std::string found = std::to_string(rows) + ":";
        for (int32_t row = 1; row <= rows; ++row) {
            std::string text;
            GFGETITEMSTRING(named, row, name_column, text);
            found += " " + text;
        }
        return found;
    };
    EXPECT_EQ(names_of({"O'Hara", "Ada"}, "-- x"), "2: Ada O'Hara");
    // Put into the statement unquoted, either text would make the condition true for every row; as
    // values they match no name and no town.
    EXPECT_EQ(names_of({"x') or ('1'='1"}, "' or '1'='1"), "0:");
    EXPECT_EQ(names_of({"Bob"}, "Dover'; delete from people; --"), "1: Bob");
    // The four first rows and O'Hara are all there, so the DELETE inside the text was not run.
    EXPECT_EQ(stored().size(), 5U);
}

// Two controls show one set of rows: edits, inserts, sorting and the update made through one must
// appear in the other.
TEST_P(GridformRows, TwoWindowsShareRows)
{
    const HWND second = GFCREATEWINDOW("", WS_CHILD | WS_VISIBLE, {0, 100, 300, 200}, form.window, 101,
        GFCOMPILE(people_source(GfUpdateWhere::Key), nullptr));
    const auto to_second = [&](unsigned message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(second, message, wParam, lParam);
    };
    ASSERT_EQ(retrieve(), 3);
    ASSERT_EQ(GFSHAREDATA(form.control, second), gf_ok);
    EXPECT_EQ(to_second(GFM_ROW_COUNT), 3);

    // A change on either side is seen on the other, and either can write it.
    GFSETITEMSTRING(second, 2, name_column, "Bea");
    EXPECT_EQ(item(2, name_column), "Bea");
    // With a row number the new row goes in before that row, so it becomes row 1.
    form.send(GFM_INSERT_ROW, 0, 1);
    GFSETITEMDOUBLE(form.control, 1, id_column, 7);
    EXPECT_EQ(to_second(GFM_ROW_COUNT), 4);
    to_second(GFM_SET_SORT, 0, to_lparam("id d"));
    to_second(GFM_SORT);
    // Sorting by descending id in the second window moved id 7 to the top in the first one as
    // well, since the order belongs to the shared rows.
    EXPECT_EQ(item(1, id_column), "7");
    // The second window was lent no session here, yet its update writes the edits made in both
    // windows.
    EXPECT_EQ(to_second(GFM_UPDATE), 0);
    EXPECT_EQ(stored(),
        (Rows{"1|Ada|Salem|1050", "2|Bea|NULL|2000", "3|Cyd|Dover|3000", "4|Dee|Salem|100", "7|NULL|NULL|NULL"}));
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 0);

    // The owner's retrieve refills both; once apart the second has no rows.
    EXPECT_EQ(retrieve(0), 4); // the new row has no pay
    EXPECT_EQ(to_second(GFM_ROW_COUNT), 4);
    EXPECT_EQ(GFSHAREDATAOFF(second), gf_ok);
    EXPECT_EQ(to_second(GFM_ROW_COUNT), 0);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 4);
}

// A Gridform of its own, on a display of its own, which the fixtures above would share.
class SavedRows : public testing::TestWithParam<Dbms> {
protected:
    SavedRows()
    {
        // The amounts have one decimal place or none, so the two places expected later have to
        // come from the column's type.
        database.run("create table people (id integer primary key, pay decimal(8,2));"
                     "insert into people values (1, 10.5), (2, 20), (3, 30), (4, 1)");
    }

    TestDatabase database{GetParam()};
    DbiSessionPtr session = database.connect();
};
INSTANTIATE_TEST_SUITE_P(, SavedRows, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(SavedRows, DecimalsHaveTheirColumnsPlacesWhereverTheyCameFrom)
{
    // The database gives 10.5 and 20 as it holds them; a typed 2000 is rounded to 2000.00.
    GridformHost pays{R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id" key=yes) column=(type=decimal(2) name=pay dbname="people.pay")
  retrieve="select id, pay from people order by id")
column(band=detail id=1 name=id x="2" y="2" width="30" height="16")
column(band=detail id=2 name=pay x="40" y="2" width="100" height="16" edit.autoselect=yes))",
        {300, 200}};
    GFSETTRANS(pays.control, session.get());
    ASSERT_EQ(GFRETRIEVE(pays.control, nullptr), 4);
    pays.ui.settle();
    // The column has no tab sequence in the source; it is given one here so that the click can
    // start editing it.
    pays.send(GFM_SET_TAB_ORDER, 2, 10);
    pays.ui.click(pays.control, pays.center_of("pay", 2));
    // With edit.autoselect the click selects the old amount, so the typed digits replace it and
    // are not added to it.
    pays.ui.type("2000");
    ASSERT_EQ(pays.send(GFM_ACCEPT_TEXT), 1);
    std::vector<std::string> shown(4);
    for (int32_t row = 1; row <= 4; ++row)
        GFGETITEMSTRING(pays.control, row, 2, shown[static_cast<std::size_t>(row - 1)]);
    EXPECT_EQ(shown, (Rows{"10.50", "2000.00", "30.00", "1.00"})) << "one look for retrieved and typed values";

    const std::string csv = scratch_path("pays.csv"), sylk = scratch_path("pays.slk");
    EXPECT_EQ(pays.send(GFM_SAVE_ROWS_AS, 3, to_lparam(csv.c_str())), 4);
    // The CSV file has the two places that the items show, whereas the SYLK file below has plain
    // numbers, K10.5 and K2000.
    EXPECT_EQ(read_file(csv), "1,10.50\r\n2,2000.00\r\n3,30.00\r\n4,1.00\r\n");
    EXPECT_EQ(pays.send(GFM_SAVE_ROWS_AS, 4, to_lparam(sylk.c_str())), 4);
    EXPECT_THAT(read_file(sylk), testing::HasSubstr("C;Y1;X2;K10.5\r\nC;Y2;X1;K2\r\nC;Y2;X2;K2000\r\n"));
}

// The return code of the start event decides: 2 keeps the old rows, giving 3 + 3 = 6, and 1 gives
// up with -1, no end event and the rows untouched.
TEST_P(GridformRows, RetrieveStartMayKeepTheRowsOrSkip)
{
    ASSERT_EQ(retrieve(), 3);
    form.on(GFN_RETRIEVESTART, [&] { GFSETRC(form.control, 2); }); // the new rows come after the old
    EXPECT_EQ(retrieve(), 6);
    form.on(GFN_RETRIEVESTART, [&] { GFSETRC(form.control, 1); });
    const int ends = form.count(GFN_RETRIEVEEND);
    EXPECT_EQ(retrieve(), -1);
    EXPECT_EQ(form.count(GFN_RETRIEVEEND), ends);
    EXPECT_EQ(form.send(GFM_ROW_COUNT), 6);
}

// Tries a wrong type, a wrong number of arguments and a list in place of a single value. Each
// shows a message and returns -1 before the start event is raised.
TEST_P(GridformRows, ArgumentsOfTheWrongKindAreRefusedBeforeAnyNotification)
{
    const GfRetrievalArguments text{{GfType::String, false, {GfItem(std::string_view("x"))}}};
    EXPECT_EQ(GFRETRIEVE(form.control, &text), -1);
    const GfRetrievalArguments two{{GfType::Number, false, {GfItem(1.0)}}, {GfType::Number, false, {GfItem(1.0)}}};
    EXPECT_EQ(GFRETRIEVE(form.control, &two), -1);
    const GfRetrievalArguments list{{GfType::Number, true, {GfItem(1.0)}}};
    EXPECT_EQ(GFRETRIEVE(form.control, &list), -1);
    std::vector<std::string> texts;
    for (const ShownBox& box : form.ui.boxes())
        texts.push_back(box.text);
    EXPECT_EQ(texts,
        (std::vector<std::string>{"Retrieve argument 1 does not match expected type.",
            "Expecting 1 retrieval arguments but got 2.", "Retrieve argument 1 does not match expected type."}));
    EXPECT_EQ(form.count(GFN_RETRIEVESTART), 0);
}

TEST_P(GridformRows, AMissingLoginFieldIsReportedNotTried)
{
    // The lent session is taken back first, since with it the login fields would not be needed.
    GFRESETTRANS(form.control);
    for (auto* set : {GFSETDBLOGID, GFSETDBLOGPASS, GFSETDBSERVER, GFSETDBDATABASE, GFSETDBDATABASEPASS})
        set(form.control, "");
    GFSETDBVENDOR(form.control, "ODBC");
    EXPECT_EQ(retrieve(), -1);
    EXPECT_THAT(errors, testing::ElementsAre(testing::StartsWith("Database transaction information not available.")));
}

TEST_P(GridformRows, TheParentMaySkipAStatementOrStopTheUpdate)
{
    connect_for_itself();
    ASSERT_EQ(retrieve(), 3);
    form.send(GFM_DELETE_ROW, 0, 1);
    // Deleting Ada moved the others up, so row 1 is now Bob and row 2 is Cyd.
    GFSETITEMSTRING(form.control, 1, name_column, "Bo");
    GFSETITEMSTRING(form.control, 2, name_column, "Cy");
    // The DELETE is skipped, the first UPDATE sent, and the second stops the update, which rolls back.
    int seen = 0;
    form.on(GFN_SQL, [&] {
        statements.push_back(GFSQLGETSYNTAX(form.control).value_or(""));
        ++seen;
        // The return code 2 skips the statement, 1 stops the update and 0 sends it. The calls come
        // as DELETE, UPDATE, UPDATE and get 2, 0 and 1.
        GFSETRC(form.control, seen == 1 ? 2 : seen == 3 ? 1 : 0);
    });
    EXPECT_EQ(update(), -1);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_THAT(errors[0], testing::HasSubstr("No changes made to database."));
    // Bob's UPDATE had been sent, so his old name here shows that the transaction was rolled back.
    EXPECT_EQ(stored(), (Rows{"1|Ada|Salem|1050", "2|Bob|NULL|2000", "3|Cyd|Dover|3000", "4|Dee|Salem|100"}));
    // The skipped DELETE and both edits are still waiting in the form.
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 1);
    EXPECT_EQ(form.send(GFM_MODIFIED_COUNT), 2);
}

TEST_P(GridformRows, AReselectedRowIsUnchangedOrReportedGone)
{
    ASSERT_EQ(retrieve(), 3);
    statements.clear();
    // Rows run from 1 to 3. Numbers on either side are refused before any SQL is made.
    EXPECT_EQ(form.send(GFM_RESELECT_ROW, 0, 0), -1);
    EXPECT_EQ(form.send(GFM_RESELECT_ROW, 0, 4), -1);
    EXPECT_THAT(statements, testing::IsEmpty());
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    // A reselect drops the edit: Ida gives way to the stored Ada, and both the row and the item
    // count as unchanged.
    EXPECT_EQ(form.send(GFM_RESELECT_ROW, 0, 1), 1);
    EXPECT_EQ(item(1, name_column), "Ada");
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, 0, GfBuffer::Primary), gf_not_modified);
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, name_column, GfBuffer::Primary), gf_not_modified);
    // The reselect looks for the retrieved key, 2, which no longer exists once the row has become
    // 21.
    database.run("update people set id = 21 where id = 2");
    EXPECT_EQ(form.send(GFM_RESELECT_ROW, 0, 2), -1);
    EXPECT_THAT(errors, testing::ElementsAre("Select error: Row changed between retrieve and reselect."));
}

TEST_P(GridformRows, ANewRowWithNothingInItIsNotWritten)
{
    ASSERT_EQ(retrieve(), 3);
    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    // Setting a null where there already is one changes nothing, so the row has no value to insert
    // and the update passes over it.
    GFSETITEMSTRING(form.control, row, name_column, std::nullopt);
    statements.clear();
    EXPECT_EQ(update(), 0);
    EXPECT_THAT(statements, testing::IsEmpty());
    EXPECT_EQ(GFGETITEMSTATUS(form.control, row, 0, GfBuffer::Primary), gf_not_modified);
}

// The first change of an item keeps the retrieved value; a row that never reached the database leaves no trace.
TEST_P(GridformRows, AnItemKeepsItsFirstOriginalAndANewRowGoesWithoutTrace)
{
    ASSERT_EQ(retrieve(), 3);
    GFSETITEMSTRING(form.control, 1, name_column, "Ida");
    // Going back to the retrieved value does not undo the change. The item stays modified, and the
    // UPDATE below sets the name to Ada.
    GFSETITEMSTRING(form.control, 1, name_column, "Ada");
    GFSETITEMSTRING(form.control, 2, town_column, "Rome");
    std::string original;
    // The last argument asks for the value as retrieved, not the current one.
    EXPECT_EQ(GFGETITEMSTRING(form.control, 1, name_column, original, GfBuffer::Primary, true), gf_ok);
    EXPECT_EQ(original, "Ada");
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 1, name_column, GfBuffer::Primary), gf_modified);
    EXPECT_EQ(GFGETITEMSTRING(form.control, 2, town_column, original, GfBuffer::Primary, true), gf_null_value);
    EXPECT_EQ(GFGETITEMSTATUS(form.control, 2, town_column, GfBuffer::Primary), gf_modified);

    const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
    GFSETITEMDOUBLE(form.control, row, id_column, 8);
    // The new row is not kept among the deleted ones, so the update has no DELETE to send for a
    // key the database does not know.
    form.send(GFM_DELETE_ROW, 0, row);
    EXPECT_EQ(form.send(GFM_DELETED_COUNT), 0);
    statements.clear();
    ASSERT_EQ(update(), 0) << testing::PrintToString(errors);
    EXPECT_THAT(statements,
        testing::ElementsAre(testing::StartsWith("UPDATE people SET name = 'Ada' WHERE id = 1 "),
            testing::StartsWith("UPDATE people SET town = 'Rome' WHERE id = 2 ")));
}

// Whatever a text holds, it is written, compared and retrieved as itself, also where string literals take backslash
// escapes.
class HostileTexts : public testing::TestWithParam<Dbms> {
protected:
    // A table with one text column, and an error log as in the fixture for people. Errors are
    // added to the assertions' messages, which helps to find the text that caused one.
    HostileTexts()
    {
        database.run("create table victim (id integer primary key, val varchar(200))");
        GFSETTRANS(form.control, session.get());
        form.on(GFN_DBERROR, [&] {
            std::string text;
            GFGETDBERROR(form.control, text);
            errors.push_back(text);
            GFSETRC(form.control, 1);
        });
    }

    // The text "*" makes the second half of the condition true and so selects every row; any other
    // text selects its equals.
    int32_t retrieve(const std::string& value)
    {
        const GfRetrievalArguments arguments{{GfType::String, false, {GfItem(value)}}};
        const int32_t rows = GFRETRIEVE(form.control, &arguments);
        form.ui.settle();
        return rows;
    }

    std::string item(int32_t row, int column)
    {
        std::string text;
        GFGETITEMSTRING(form.control, row, column, text, GfBuffer::Primary);
        return text;
    }

    Rows stored() { return database.rows("select val from victim order by id"); }

    TestDatabase database{GetParam()};
    DbiSessionPtr session = database.connect();
    // Update mode 2 also compares the old value of a changed column, so an UPDATE carries one
    // hostile text in its SET and another in its WHERE. The tab sequences let the cells be typed
    // into.
    GridformHost form{R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="victim.id" key=yes update=yes)
  column=(type=char(200) name=val dbname="victim.val" update=yes)
  retrieve="select id, val from victim where val = :text or :text = '*' order by id"
  update="victim" updatewhere=2 arguments=(("text", string)))
column(band=detail id=1 tabsequence=10 x="2" y="2" width="30" height="16")
column(band=detail id=2 tabsequence=20 x="40" y="2" width="600" height="16"))",
        {700, 200}};
    std::vector<std::string> errors;
};

// Sends each text through the ways a value can reach SQL: an INSERT, the SET and WHERE of an
// UPDATE, a retrieval argument, and a criterion typed in query mode.
TEST_P(HostileTexts, AreWrittenByUpdateAndFoundByArgumentsAndCriteria)
{
    const auto count = static_cast<int32_t>(hostile_texts.size());
    for (int32_t index = 0; index < count; ++index) {
        const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
        GFSETITEMDOUBLE(form.control, row, 1, index + 1);
        GFSETITEMSTRING(form.control, row, 2, hostile_texts[index]);
    }
    ASSERT_EQ(form.send(GFM_UPDATE), 0) << testing::PrintToString(errors);
    EXPECT_EQ(stored(), hostile_texts);

    // Each row is found by its old text, and takes another.
    ASSERT_EQ(retrieve("*"), count);
    // Gives the texts out in reverse: of three, row 1 takes the last, at index 2, and row 3 the
    // first, at index 0.
    for (int32_t row = 1; row <= count; ++row)
        GFSETITEMSTRING(form.control, row, 2, hostile_texts[count - row]);
    ASSERT_EQ(form.send(GFM_UPDATE), 0) << testing::PrintToString(errors);
    EXPECT_EQ(stored(), Rows(hostile_texts.rbegin(), hostile_texts.rend()));

    for (int32_t index = 0; index < count; ++index) {
        const std::string& text = hostile_texts[index];
        SCOPED_TRACE(testing::PrintToString(text));
        // Exactly one row is expected, so the list must not hold a text twice.
        ASSERT_EQ(retrieve(text), 1);
        // After the reversal the text at index 0 sits at the highest id, and the one at index i at
        // count - i.
        EXPECT_EQ(item(1, 1), std::to_string(count - index));

        // Typed as a user would, where Tab and Enter move to another cell.
        if (text.find_first_of("\t\r\n") != std::string::npos)
            continue;
        ASSERT_EQ(form.modify("gridform.querymode=yes"), "");
        GFSETCURRENTROWCOL(form.control, 1, 2);
        // The criterion is typed in the form's own syntax, so the text is quoted with tildes
        // first; otherwise a quote inside it would end the value early.
        form.ui.type(to_utf8("= " + gf_tilde_quoted(text)));
        ASSERT_EQ(form.send(GFM_ACCEPT_TEXT), 1);
        ASSERT_EQ(form.modify("gridform.querymode=no"), "");
        // The argument would let every row through, so the single row is the work of the
        // criterion.
        ASSERT_EQ(retrieve("*"), 1);
        EXPECT_EQ(item(1, 2), text);
        ASSERT_EQ(form.modify("gridform.querymode=yes"), "");
        // The criterion outlives query mode, so it is selected and deleted here. Left in place, it
        // would narrow the retrieves for the next text.
        GFSETCURRENTROWCOL(form.control, 1, 2);
        form.ui.press(VK_HOME);
        form.ui.press(VK_END, with_shift);
        form.ui.press(VK_DELETE);
        ASSERT_EQ(form.send(GFM_ACCEPT_TEXT), 1);
        form.modify("gridform.querymode=no");
    }
    EXPECT_EQ(stored().size(), hostile_texts.size());
}

INSTANTIATE_TEST_SUITE_P(, HostileTexts, testing::ValuesIn(literal_dbms), testing::PrintToStringParamName());

// A number beyond a long is written in scientific notation, and stored as it was.
class LargeNumbers : public testing::TestWithParam<Dbms> {
protected:
    LargeNumbers() { GFSETTRANS(form.control, session.get()); }

    TestDatabase database{GetParam()};
    DbiSessionPtr session = database.connect();
    GridformHost form{R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="big.id" key=yes update=yes)
  column=(type=number name=n dbname="big.n" update=yes)
  retrieve="select id, n from big order by id" update="big")
column(band=detail id=1 x="2" y="2" width="30" height="16"))",
        {300, 200}};
};

TEST_P(LargeNumbers, AreWrittenInScientificNotation)
{
    // The table is created after the form, which is early enough, since the first statement that
    // uses it is sent by the update.
    database.run("create table big (id integer primary key, n bigint)");
    std::vector<std::string> statements;
    form.on(GFN_SQL, [&] { statements.push_back(GFSQLGETSYNTAX(form.control).value_or("")); });
    // Two numbers lie outside a 32-bit long, one on each side. The third is the largest it can
    // hold and is still written with plain digits.
    constexpr double values[] = {3000000000, -5000000001, 2147483647};
    for (int index = 0; index < 3; ++index) {
        const auto row = static_cast<int32_t>(form.send(GFM_INSERT_ROW));
        GFSETITEMDOUBLE(form.control, row, 1, index + 1);
        GFSETITEMDOUBLE(form.control, row, 2, values[index]);
    }
    ASSERT_EQ(form.send(GFM_UPDATE), 0);
    // The exponent form keeps all the digits, as -5.000000001e+9 shows, and a negative number has
    // its extra blank here too.
    EXPECT_THAT(statements,
        testing::ElementsAre("INSERT INTO big ( id, n ) VALUES ( 1, 3.0e+9 )",
            "INSERT INTO big ( id, n ) VALUES ( 2,  -5.000000001e+9 )",
            "INSERT INTO big ( id, n ) VALUES ( 3, 2147483647 )"));
    EXPECT_EQ(database.rows("select n from big order by id"), (Rows{"3000000000", "-5000000001", "2147483647"}));
}

INSTANTIATE_TEST_SUITE_P(, LargeNumbers, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
