// The workspace's key commands on a table read from the database: drops, and a key defined in its dialog and only
// logged.
#include "dbi/catalog.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/key_picking.h"
#include "painters/table/sheet/drop_table.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "table_fixture.h"

#include <fstream>
#include <sstream>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Works on orders, whose primary key is id and whose foreign key leads from customer to customers.
// Outcomes are checked twice, in the database through exploded and in the sheet's current table,
// because a command has to leave both in agreement.
class KeyCommandTest : public testing::TestWithParam<Dbms> {
protected:
    void SetUp() override
    {
        t.database.run("create table customers (id integer not null primary key)");
        t.database.run("create table orders (id integer not null, customer integer, primary key (id), "
                       "constraint by_customer foreign key (customer) references customers (id))");
        table = &t.open_for_alter("orders");
        // Puts the sheet in the state of the workspace, outside the table dialog: no alteration
        // under way, no saved copy to compare with and no rows being edited.
        t.sheet.alter_mode = false;
        t.sheet.saved_table.reset();
        t.sheet.edit_rows.clear();
    }

    // Loads the table afresh from the database, so the result owes nothing to what the sheet
    // believes. A table that is not found gives an empty entry, without keys.
    DbiTableEntry exploded()
    {
        DbiTableList found = DBI_TABLELOAD(t.session(), "orders");
        if (found.empty())
            return {};
        DBI_TABLEEXPLODE(t.session(), found.front(), true);
        return found.front();
    }

    TableSheet t{GetParam()};
    PdtTableDef* table = nullptr;
};
INSTANTIATE_TEST_SUITE_P(, KeyCommandTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(KeyCommandTest, DroppedKeysLeaveTheTableOrAreReportedAndKept)
{
    ASSERT_EQ(table->foreign_keys.size(), 1U);
    // Index 0 is the table's only foreign key. Whether the drop succeeds depends on the DBMS, so
    // the counts expected below follow from its answer: 0 after a drop, 1 after a refusal.
    const bool dropped = pdt_drop_foreign_key(t.sheet, {}, *table, 0);
    EXPECT_EQ(dropped, t.sheet.dbms.can_drop_foreign_key);
    EXPECT_EQ(exploded().foreign_keys.size(), dropped ? 0U : 1U);
    EXPECT_EQ(t.sheet.current_table->foreign_keys.size(), dropped ? 0U : 1U) << "the table shows what the database has";
    if (!dropped) {
        ASSERT_FALSE(t.ui.boxes().empty()) << "a failure is shown";
        return;
    }
    // The current table is taken from the sheet again, not from the pointer kept by SetUp, since
    // the sheet shows the table as it is after the first drop.
    ASSERT_TRUE(pdt_drop_primary_key(t.sheet, {}, *t.sheet.current_table)) << t.session().errtext;
    EXPECT_FALSE(exploded().primary_key);
    EXPECT_FALSE(t.sheet.current_table->primary_key);
}

TEST_P(KeyCommandTest, LogOnlyInTheKeyDialogChangesNothing)
{
    // Where the key cannot be altered, the dialog opens without OK and Log Only, so Cancel is the
    // way out and the rest of the test does not apply.
    if (!t.sheet.dbms.can_alter_primary_key) {
        t.ui.start([&] { pdt_define_primary_key(t.sheet, {}, *table); });
        const HWND dialog = t.ui.find("Primary Key Definition - orders");
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDOK))) << "a key the DBMS cannot alter is only shown";
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 202)));
        t.ui.click(GetDlgItem(dialog, IDCANCEL));
        t.ui.settle();
        EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(1));
        return;
    }
    t.ui.start([&] { pdt_define_primary_key(t.sheet, {}, *table); });
    const HWND dialog = t.ui.find("Primary Key Definition - orders");
    ASSERT_TRUE(dialog);
    const HWND picker = GetDlgItem(dialog, 211);
    // Row 1 is customer, counted from 0. The click would make the key id, customer, a real change
    // that has to reach the log and nothing else.
    const RECT row = pdt_picker_row_place(picker, *pdt_key_picking(dialog, 211), 1);
    t.ui.click(picker, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    t.ui.settle();
    if (t.sheet.dbms.asks_key_name) {
        t.ui.click(GetDlgItem(dialog, 203));
        t.ui.type("_2");
    }
    t.ui.click(GetDlgItem(dialog, 202));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    // Column numbers count from 1, so 1 is id. If the key were gone, value() would throw and fail
    // the test, where dereferencing an empty optional would be undefined.
    EXPECT_THAT(exploded().primary_key.value().columns, ElementsAre(1)) << "the database keeps its key";
    EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(1));
    EXPECT_TRUE(t.sheet.log_on);
    std::ifstream log(t.sheet.log_file_name);
    std::stringstream written;
    written << log.rdbuf();
    EXPECT_THAT(written.str(), HasSubstr("orders"));
}

// A new key that the DBMS refuses leaves the old one in place, where the DBMS runs DDL in a transaction.
TEST_P(KeyCommandTest, AKeyTheDbmsRefusesLeavesTheOldKey)
{
    if (!t.sheet.dbms.can_alter_primary_key)
        GTEST_SKIP() << "the DBMS cannot change a key";
    // The row has a null customer, so the DBMS has to refuse a primary key that includes this
    // column.
    t.database.run("insert into orders values (1, null)");
    t.ui.start([&] { pdt_define_primary_key(t.sheet, {}, *table); });
    const HWND dialog = t.ui.find("Primary Key Definition - orders");
    ASSERT_TRUE(dialog);
    const HWND picker = GetDlgItem(dialog, 211);
    const RECT row = pdt_picker_row_place(picker, *pdt_key_picking(dialog, 211), 1);
    t.ui.click(picker, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    t.ui.settle();
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    ASSERT_FALSE(t.ui.boxes().empty()) << "the refusal is shown";
    // The old key must be dropped before the new one is made. With both steps in one transaction
    // the refusal undoes the drop, so the message has no half-done change to report.
    EXPECT_THAT(t.ui.boxes().back().text, testing::Not(HasSubstr("partially")));
    EXPECT_THAT(exploded().primary_key.value().columns, ElementsAre(1)) << "the database keeps its key";
    EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(1));
}

// A key named with capitals and blanks is shown and dropped under its own name.
TEST_P(KeyCommandTest, AForeignKeyNamedWithCapitalsAndBlanksIsDropped)
{
    // The quotes are needed for the name to contain a blank and, in PostgreSQL, to keep its
    // capitals. The drop has to quote it in the same way or it would not find the constraint.
    t.database.run(R"(create table extras (id integer not null primary key, customer integer, )"
                   R"(constraint "Fk Extra" foreign key (customer) references customers (id)))");
    PdtTableDef& extras = t.open_for_alter("extras");
    t.sheet.alter_mode = false;
    t.sheet.saved_table.reset();
    t.sheet.edit_rows.clear();
    ASSERT_EQ(extras.foreign_keys.size(), 1U);
    // The exact spelling is checked only for PostgreSQL; for the others it is enough that the drop
    // works.
    if (GetParam() == Dbms::PostgreSQL)
        EXPECT_EQ(extras.foreign_keys[0].name, "Fk Extra") << "where case matters, the key keeps its own";
    const bool dropped = pdt_drop_foreign_key(t.sheet, {}, extras, 0);
    EXPECT_EQ(dropped, t.sheet.dbms.can_drop_foreign_key) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    DbiTableList found = DBI_TABLELOAD(t.session(), "extras");
    ASSERT_EQ(found.size(), 1U);
    DBI_TABLEEXPLODE(t.session(), found.front(), true);
    EXPECT_EQ(found.front().foreign_keys.size(), dropped ? 0U : 1U);
}

TEST_P(KeyCommandTest, ATableThatCannotBeDroppedKeepsItsCatalogRows)
{
    t.database.run("insert into customers values (1)");
    // A foreign key alone is not enough for the refusal in each DBMS: SQLite, when it enforces
    // foreign keys, refuses the drop because a row would lose the one it refers to.
    t.database.run("insert into orders values (1, 1)");
    // A catalog row for the id column, put in by hand. It would be lost if the drop removed the
    // catalog rows and then failed on the table itself.
    t.database.run("insert into kvcatcol (kvc_tnam, kvc_ownr, kvc_cnam, kvc_hdr) values ('customers', '"
        + t.session().userid + "', 'id', 'Customer number')");
    t.open_for_alter("customers");
    t.sheet.alter_mode = false;
    t.sheet.saved_table.reset();
    EXPECT_FALSE(pdt_drop_table(t.sheet, {})) << "the orders refer to it";
    ASSERT_FALSE(t.ui.boxes().empty()) << "a failure is shown";
    // Both halves must survive the failed drop: the column's header in the catalog and the table
    // it describes.
    EXPECT_THAT(t.database.rows("select kvc_hdr from kvcatcol where kvc_cnam = 'id' and kvc_tnam = 'customers'"),
        ElementsAre("Customer number"));
    EXPECT_FALSE(DBI_TABLELOAD(t.session(), "customers").empty());

    // Once nothing refers to it, the table goes with its rows.
    t.database.run("drop table orders");
    // The message is only evaluated on failure, and the list is not empty then, as the refusal
    // above has left a box in it.
    ASSERT_TRUE(pdt_drop_table(t.sheet, {})) << t.ui.boxes().back().text;
    EXPECT_TRUE(t.database.rows("select kvc_hdr from kvcatcol where kvc_tnam = 'customers'").empty());
    EXPECT_TRUE(DBI_TABLELOAD(t.session(), "customers").empty());
}

} // namespace
} // namespace kv::test
