// Tables created and altered through the painter's model, checked in the database they were made in.
#include "dbi/catalog.h"
#include "painters/shared/activity_log.h"
#include "painters/table/catalog_access.h"
#include "painters/table/dialogs/index_dialogs.h"
#include "platform/kernel/file.h"
#include "platform/user/message_box.h"
#include "table_fixture.h"

#include <fstream>
#include <sstream>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test runs once per entry of all_dbms, on a fixture object of its own. Where systems differ,
// a test branches on the flags in t.sheet.dbms or, in one case, skips.
class TableExecution : public testing::TestWithParam<Dbms> {
protected:
    // Reads the table back from the database in two steps: a lookup by name that must find exactly
    // one entry, then an explode that fills in the columns, keys and indexes the tests look at.
    DbiTableEntry exploded(std::string_view name)
    {
        DbiTableList found = DBI_TABLELOAD(t.session(), name);
        EXPECT_EQ(found.size(), 1U) << name;
        // EXPECT_EQ records a failure but does not stop the function, and calling front() on an
        // empty list would be undefined. An empty entry goes back instead, and the test is already
        // marked as failed.
        if (found.empty())
            return {};
        DbiTableEntry table = found.front();
        DBI_TABLEEXPLODE(t.session(), table, true);
        return table;
    }

    // Explodes the table again on every call, so the names are those in the database now and not
    // those held in the sheet.
    std::vector<std::string> column_names(std::string_view table)
    {
        std::vector<std::string> names;
        // The loop runs over a member of the returned temporary, which keeps the whole entry alive
        // until the loop ends.
        for (const DbiColumnBlock& column : exploded(table).columns)
            names.push_back(column.name);
        return names;
    }

    // Returns void because ASSERT_EQ needs it. A failed assertion leaves this helper, not the test
    // that called it.
    void create_customers()
    {
        t.new_table(
            "customers", {t.row("id", DBI_TYPEINT, 0, 0, DbiNullCode::NotNull), t.row("name", DBI_TYPEVCHAR, 40)});
        // Key columns are given by number, counted from 1, so {1} is id. The key has to be set
        // between new_table and create to be made along with the table.
        t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.columns = {1}};
        ASSERT_EQ(t.create(), PdtOutcome::Done) << t.session().errtext;
    }

    // Twelve columns of most kinds, keyed on the first and referring to a customer by the second.
    void create_orders()
    {
        // The customers table must exist before orders can refer to it.
        create_customers();
        t.new_table("orders",
            {t.row("id", DBI_TYPEINT, 0, 0, DbiNullCode::NotNull), t.row("customer", DBI_TYPEINT),
                t.row("code", DBI_TYPECHAR, 4), t.row("note", DBI_TYPEVCHAR, 20), t.row("price", DBI_TYPEDECIMAL, 9, 2),
                t.row("qty", DBI_TYPESINT), t.row("weight", DBI_TYPEFLOAT), t.row("placed", DBI_TYPEDATE),
                t.row("at", DBI_TYPETIME), t.row("sent", DBI_TYPEDATETIME), t.row("remark", DBI_TYPEVCHAR, 100),
                t.row("lines", DBI_TYPEINT)});
        t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.columns = {1}};
        // Column 2 is customer. The definition gives no referenced column; the reference is to the
        // key of customers, as the inserts in the first test show.
        t.sheet.current_table->foreign_keys = {{.name = "by_customer",
            .columns = {2},
            .referenced_table = "customers",
            .delete_rule = DbiDeleteRule::Cascade}};
        ASSERT_EQ(t.create(), PdtOutcome::Done) << t.session().errtext;
    }

    TableSheet t{GetParam()};
};
// The prefix is left empty, and the printed form of the Dbms value becomes the last part of each
// test's name.
INSTANTIATE_TEST_SUITE_P(, TableExecution, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(TableExecution, TwelveColumnsWithKeysBecomeARealTable)
{
    create_orders();
    const DbiTableEntry orders = exploded("orders");
    ASSERT_EQ(orders.columns.size(), 12U);
    // Vector positions count from 0 while column numbers count from 1: columns[3] is note, number
    // 4, and columns[4] is price, declared with 9 digits and 2 decimals.
    EXPECT_EQ(orders.columns[3].length, 20);
    EXPECT_EQ(orders.columns[4].scale, 2);
    EXPECT_EQ(orders.columns[0].null_code, DbiNullCode::NotNull);
    EXPECT_THAT(orders.primary_key.value().columns, ElementsAre(1));
    ASSERT_EQ(orders.foreign_keys.size(), 1U);
    EXPECT_EQ(orders.foreign_keys[0].referenced_table, "customers");
    EXPECT_THAT(orders.foreign_keys[0].columns, ElementsAre(2));

    // The keys were made with the table, so the sheet holds what the database has.
    const PdtTableDef* record = pdt_find_table("ORDERS", t.session().userid, t.sheet);
    // The table was created as "orders" and is looked up here as "ORDERS", so the search must not
    // depend on case.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->columns.size(), 12U);
    EXPECT_EQ(record->columns[11].number, 12);
    EXPECT_TRUE(record->primary_key);
    EXPECT_EQ(record->foreign_keys.size(), 1U);
    EXPECT_FALSE(t.sheet.new_table);

    // Customer 1 goes in first because the order refers to it. The next insert names customer 2,
    // which does not exist, so the database has to refuse it.
    t.database.run("insert into customers values (1, 'A'); insert into orders (id, customer) values (10, 1)");
    EXPECT_THROW(t.database.run("insert into orders (id, customer) values (11, 2)"), std::exception)
        << "the foreign key holds";
}

// Makes three kinds of change in one alter. One column goes and one comes, so the count stays at
// 12 and proves little alone; the names are therefore checked too.
TEST_P(TableExecution, AnAlterAddsDropsAndWidensColumns)
{
    create_orders();
    t.open_for_alter("orders");
    t.drop_row("remark");
    t.add_row(t.row("discount", DBI_TYPEDECIMAL, 5, 2));
    // The row is found by name and changed in place. Since note stands before the dropped remark,
    // it is still columns[3] afterwards.
    t.edit_row("note").width = 60;
    ASSERT_EQ(t.alter(), PdtOutcome::Done) << t.session().errtext;

    const DbiTableEntry orders = exploded("orders");
    EXPECT_EQ(orders.columns.size(), 12U);
    EXPECT_EQ(orders.columns.back().name, "discount");
    EXPECT_EQ(std::ranges::count(column_names("orders"), "remark"), 0);
    // Only a DBMS that can modify columns widens one; SQLite keeps the declared width.
    EXPECT_EQ(orders.columns[3].length, t.sheet.dbms.can_modify_column ? 60 : 20);
    EXPECT_EQ(t.sheet.current_table->columns.back().name, "discount") << "the sheet reads the table back";
    EXPECT_THAT(orders.primary_key.value().columns, ElementsAre(1)) << "an unchanged key is left alone";
}

// Dropping a column and adding one of the same name must not be merged into a change of type: the
// drop has to run first, then the add. The order row itself survives, with NULL where the 7 was.
TEST_P(TableExecution, ADropAndAnAddOfTheLastColumnReplaceIt)
{
    create_orders();
    t.database.run("insert into customers values (1, 'A'); insert into orders (id, customer, lines) values (10, 1, 7)");
    t.open_for_alter("orders");
    t.drop_row("lines");
    t.add_row(t.row("lines", DBI_TYPEVCHAR, 8));
    ASSERT_EQ(t.alter(), PdtOutcome::Done) << t.session().errtext;

    EXPECT_THAT(t.database.rows("select lines from orders"), ElementsAre("NULL")) << "the old data is gone";
    EXPECT_EQ(exploded("orders").columns.back().type, DBI_TYPEVCHAR);
}

// Passing true to create asks for the log alone. The outcome is still Done, so the test has to
// look in the database to see that no table was made.
TEST_P(TableExecution, LogOnlyRunsNothingAndLogsTheStatements)
{
    t.new_table("parts", {t.row("id", DBI_TYPEINT, 0, 0, DbiNullCode::NotNull), t.row("label", DBI_TYPEVCHAR, 30)});
    t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.columns = {1}};
    ASSERT_EQ(t.create(true), PdtOutcome::Done);

    EXPECT_TRUE(DBI_TABLELOAD(t.session(), "parts").empty());
    EXPECT_TRUE(t.sheet.log_on);
    EXPECT_TRUE(t.sheet.log_not_saved);
    std::ifstream file(t.sheet.log_file_name);
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_THAT(log.str(), testing::ContainsRegex("CREATE TABLE parts.*PRIMARY KEY"));
    // The statements must not stay queued in the session after being logged, or a later execution
    // could pick them up.
    EXPECT_TRUE(t.session().syntax_list.empty());
    // The log is a real file on disk, so the test removes it once its text has been read.
    PDX_DELETELOGFILE(t.sheet.log_file_name);
}

// The new column leads to DDL and the new heading to a catalog row. Both kinds of statement must
// appear in the log and neither may run.
TEST_P(TableExecution, LogOnlyOnAnAlterRunsNothingAndLogsTheStatements)
{
    create_customers();
    t.open_for_alter("customers");
    t.add_row(t.row("phone", DBI_TYPEVCHAR, 15));
    t.edit_row("name").heading = "Full name";
    ASSERT_EQ(t.alter(true), PdtOutcome::Done);

    EXPECT_THAT(column_names("customers"), ElementsAre("id", "name")) << "no column added";
    EXPECT_THAT(t.database.rows("select count(*) from kvcatcol where kvc_hdr = 'Full name'"), ElementsAre("0"))
        << "no catalog row written";
    std::ifstream file(t.sheet.log_file_name);
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_THAT(log.str(), testing::ContainsRegex("ALTER TABLE customers.*phone"));
    EXPECT_THAT(log.str(), HasSubstr("Full name"));
    EXPECT_TRUE(t.sheet.log_not_saved);
    PDX_DELETELOGFILE(t.sheet.log_file_name);
}

TEST_P(TableExecution, HostileNamesStayNames)
{
    create_customers();
    // Put between quotes unescaped, the inner quote would end the name, the semicolon would start
    // a second statement and the dashes would hide the rest. Surviving customers and names read
    // back unchanged show that this does not happen.
    const std::string table = "x\"; drop table customers; --";
    t.new_table(table, {t.row("a'b\"c", DBI_TYPEINT), t.row("d) ; drop", DBI_TYPEVCHAR, 5)});
    ASSERT_EQ(t.create(), PdtOutcome::Done) << t.session().errtext;

    EXPECT_THAT(column_names(table), ElementsAre("a'b\"c", "d) ; drop"));
    EXPECT_EQ(DBI_TABLELOAD(t.session(), "customers").size(), 1U);
    t.open_for_alter(table);
    // The rename takes the odd names through the ALTER path as well, both as the table being
    // altered and as the old and new column name.
    t.edit_row("a'b\"c").name = "e\"f";
    ASSERT_EQ(t.alter(), PdtOutcome::Done) << t.session().errtext;
    EXPECT_THAT(column_names(table), ElementsAre("e\"f", "d) ; drop"));
}

// Key and index names reach the DDL too: each must stay a name, or be refused with the DBMS's message.
TEST_P(TableExecution, HostileKeyAndIndexNamesStayNames)
{
    create_customers();
    t.new_table("orders", {t.row("id", DBI_TYPEINT, 0, 0, DbiNullCode::NotNull), t.row("customer", DBI_TYPEINT)});
    t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.name = "pk\"); drop table customers; --", .columns = {1}};
    t.sheet.current_table->foreign_keys = {
        {.name = "fk\" references x; drop table customers; --", .columns = {2}, .referenced_table = "customers"}};
    const PdtOutcome outcome = t.create();
    EXPECT_EQ(DBI_TABLELOAD(t.session(), "customers").size(), 1U) << "no name ran as a statement";
    // Either outcome is accepted, but a refusal must have been shown to the user. The test ends
    // here in that case, because the index part needs the orders table.
    if (outcome != PdtOutcome::Done) {
        ASSERT_FALSE(t.ui.boxes().empty()) << "a refused name is reported";
        return;
    }
    t.open_for_alter("orders");
    const std::string name = "ix\" on customers (id); drop table customers; --";
    // The index is made on column 2, customer. Its name tries to finish the CREATE INDEX statement
    // early and add a drop.
    const bool made = pdt_create_index(t.sheet, {}, {}, {.name = name, .columns = {2}}, false);
    EXPECT_EQ(DBI_TABLELOAD(t.session(), "customers").size(), 1U) << "no name ran as a statement";
    if (!made) {
        EXPECT_FALSE(t.ui.boxes().empty()) << "a refused name is reported";
        return;
    }
    const DbiTableEntry orders = exploded("orders");
    EXPECT_TRUE(std::ranges::any_of(orders.indexes, [&](const OdbIndexDef& index) { return index.name == name; }))
        << "the index has the name as typed";
}

// The second of three added columns repeats an existing name. So extra may be added, name fails,
// and more must not be tried; the single box shows that the failure is reported once.
TEST_P(TableExecution, AStatementThatFailsIsReportedAndTheRestNotRun)
{
    create_customers();
    t.open_for_alter("customers");
    t.add_row(t.row("extra", DBI_TYPEINT));
    t.add_row(t.row("name", DBI_TYPEINT)); // already there
    t.add_row(t.row("more", DBI_TYPEINT));
    const PdtOutcome outcome = t.alter();

    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_EQ(t.ui.boxes()[0].caption, "Database");
    const std::vector<std::string> names = column_names("customers");
    EXPECT_EQ(std::ranges::count(names, "more"), 0);
    // Where DDL is part of the transaction, extra is rolled back and the outcome is NotDone.
    // Elsewhere the outcome must match what the table shows: PartlyDone if extra is there, NotDone
    // if it is not.
    if (t.sheet.dbms.ddl_in_transaction) {
        EXPECT_EQ(outcome, PdtOutcome::NotDone);
    } else {
        EXPECT_EQ(outcome, std::ranges::count(names, "extra") ? PdtOutcome::PartlyDone : PdtOutcome::NotDone);
    }
}

// A catalog row that cannot be written takes the whole table back where the DBMS can undo a definition: neither
// the table nor any of its catalog rows is left.
TEST_P(TableExecution, ACatalogFailureLeavesNothingOfTheTable)
{
    if (GetParam() != Dbms::PostgreSQL)
        GTEST_SKIP() << "only PostgreSQL refuses a catalog row for its length";
    EXPECT_TRUE(t.sheet.dbms.ddl_in_transaction) << "PostgreSQL undoes a CREATE TABLE";
    // Longer than the catalog's column of names, as only a caller that bypasses the dialog's limit can make it.
    t.new_table("notes", {t.row("id", DBI_TYPEINT), t.row("c" + std::string(99, 'x'), DBI_TYPEVCHAR, 40)});
    const PdtOutcome outcome = t.create();
    ASSERT_FALSE(t.ui.boxes().empty()) << "the failure is shown";
    EXPECT_EQ(outcome, PdtOutcome::NotDone);
    // The last message must not speak of a partly made table, since the rollback leaves nothing
    // behind.
    EXPECT_THAT(t.ui.boxes().back().text, testing::Not(HasSubstr("partially")));
    EXPECT_TRUE(DBI_TABLELOAD(t.session(), "notes").empty());
    EXPECT_TRUE(t.database.rows("select kvt_tnam from kvcattbl where kvt_tnam = 'notes'").empty());
}

// An update succeeds only while the counter held in the session's hash equals the one in the row.
// Here the hash holds 0 and the row is set to 5 from outside, so the first update is caught.
TEST_P(TableExecution, AFormatChangedByAnotherUserIsCaught)
{
    ASSERT_TRUE(pdt_insert_format(t.sheet, {}, "money", "#,##0.00", 81));
    EXPECT_EQ(t.session().format_hash->find("money")->second.counter, 0);
    t.database.run("update kvcatfmt set kvf_cntr = 5 where kvf_name = 'money'");

    // The answer is set up beforehand because the box appears during the update call.
    t.ui.answer_box(IDCANCEL);
    EXPECT_FALSE(pdt_update_format(t.sheet, {}, "money", "0.00", 81));
    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_EQ(
        t.ui.boxes()[0].text, "Format money was changed by another user.  Press OK to continue, Cancel to rollback.");
    EXPECT_THAT(
        t.database.rows("select kvf_frmt, kvf_cntr from kvcatfmt where kvf_name = 'money'"), ElementsAre("#,##0.00|5"));
    EXPECT_EQ(t.session().format_hash->find("money")->second.counter, 5) << "the hash is read again";

    // The same call now works, since the failed one refreshed the hash to 5; the row's counter
    // moves on to 6. The apostrophe checks that the text is quoted properly.
    EXPECT_TRUE(pdt_update_format(t.sheet, {}, "money", "it's 0.00", 81));
    EXPECT_THAT(t.database.rows("select kvf_frmt, kvf_cntr from kvcatfmt where kvf_name = 'money'"),
        ElementsAre("it's 0.00|6"));
}

// In the catalog a newline is stored as ~n and a tilde as ~~. If the failed first try left the
// escaped text in the sheet, the second would escape it again and store "Two~~nlines ~~~~ok".
TEST_P(TableExecution, HeadingsAreStoredEscapedOnceHoweverOftenCreateIsTried)
{
    t.database.run("create table taken (id integer)");
    PdtColumnDef row = t.row("id", DBI_TYPEINT);
    row.heading = "Two\nlines ~ok";
    t.new_table("taken", {row});
    EXPECT_EQ(t.create(), PdtOutcome::NotDone) << "the table is there already";
    // The same definition is tried again under a free name, so whatever the failed create did to
    // its rows would show up here.
    t.sheet.current_table->name = "fresh";
    ASSERT_EQ(t.create(), PdtOutcome::Done) << t.session().errtext;

    EXPECT_THAT(
        t.database.rows("select kvc_hdr from kvcatcol where kvc_tnam = 'fresh'"), ElementsAre("Two~nlines ~~ok"));
    // Opening the table turns the stored form back into the text as typed.
    t.open_for_alter("fresh");
    EXPECT_EQ(t.sheet.edit_rows.at(0).heading, "Two\nlines ~ok");
}

TEST_P(TableExecution, ARuleChangedByAnotherUserIsCaught)
{
    bool error = false;
    const DbiAttrEntry rule{.name = "positive", .value = "@x > 0", .type = 81};
    ASSERT_TRUE(pdt_insert_valid_rule(t.sheet, {}, rule, error));
    EXPECT_FALSE(error);
    EXPECT_THAT(t.database.rows("select kvv_vald, kvv_cntr, kvv_msg from kvcatvld"), ElementsAre("@x > 0|0|"));

    // Edited again in the same session, the row is updated from the counter the insert stored.
    DbiAttrEntry edited = t.session().valid_hash->find("positive")->second;
    // The copy comes from the hash and carries counter 0, which matches the row; the update stores
    // 1.
    edited.value = "@x >= 1";
    edited.second_text = "'Must be positive'";
    ASSERT_TRUE(pdt_update_valid_rule(t.sheet, {}, edited, error));
    EXPECT_FALSE(error);
    EXPECT_THAT(t.database.rows("select kvv_vald, kvv_cntr from kvcatvld"), ElementsAre("@x >= 1|1"));

    t.database.run("update kvcatvld set kvv_cntr = 7");
    // The hash has not seen the outside change, so this copy still carries counter 1 while the row
    // has 7.
    edited = t.session().valid_hash->find("positive")->second;
    edited.value = "@x > 100";
    t.ui.answer_box(IDCANCEL);
    EXPECT_FALSE(pdt_update_valid_rule(t.sheet, {}, edited, error));
    EXPECT_TRUE(error) << "a stale counter matches no row, and that is not taken as done";
    EXPECT_EQ(t.ui.boxes().back().text,
        "Validation rule positive was changed by another user.  Press OK to continue, Cancel to rollback.");
    EXPECT_THAT(t.database.rows("select kvv_vald, kvv_cntr from kvcatvld"), ElementsAre("@x >= 1|7"));
    EXPECT_EQ(t.session().valid_hash->find("positive")->second.value, "@x >= 1") << "the hash is read again";

    EXPECT_TRUE(pdt_delete_valid_rule(t.sheet, {}, "positive"));
    EXPECT_TRUE(t.database.rows("select kvv_name from kvcatvld").empty());
}

// A heading lives in the catalog and not in the table's definition, so the alter must succeed with
// no column change and leave the two columns as they were.
TEST_P(TableExecution, OnlyAHeadingChangedStoresOnlyCatalogRows)
{
    create_customers();
    t.open_for_alter("customers");
    t.edit_row("name").heading = "Customer's name";
    ASSERT_EQ(t.alter(), PdtOutcome::Done) << t.session().errtext;
    EXPECT_EQ(t.sheet.current_table->columns[1].heading, "Customer's name");
    EXPECT_EQ(exploded("customers").columns.size(), 2U);
}

} // namespace
} // namespace kv::test
