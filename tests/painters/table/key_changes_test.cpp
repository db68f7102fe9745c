// Whether an edited table's keys differ from those it had: by the columns they name, not by their places.
#include "table_fixture.h"

namespace kv::test {
namespace {

// Holds two equal copies of a table with columns a, b and c: live, which the tests edit, and the
// saved one it is compared with. The primary key is on c and the foreign key on b.
class KeyChanges : public testing::Test {
protected:
    KeyChanges()
    {
        PdtTableDef table{.name = "Lines", .owner = t.session().userid};
        for (const char* name : {"a", "b", "c"}) {
            PdtColumnDef row = t.row(name, DBI_TYPEINT);
            row.is_new = false;
            // Numbers run from 1, so the keys' 3 and 2 below mean c and b.
            row.number = row.position = static_cast<int>(table.columns.size()) + 1;
            table.columns.push_back(row);
        }
        table.primary_key = OdbPrimaryKeyDef{.columns = {3}};
        table.foreign_keys = {{.name = "by_b", .columns = {2}, .referenced_table = "items"}};
        t.sheet.tables.push_back(std::make_unique<PdtTableDef>(table));
        live = t.sheet.tables.back().get();
        t.sheet.current_table = live;
        t.sheet.saved_table = table;
        pdt_copy_columns(t.sheet, table);
    }

    bool primary_changed()
    {
        return pdt_primary_key_changed(t.sheet, {}, *live, t.sheet.saved_table->primary_key).has_value();
    }
    bool foreign_changed()
    {
        return pdt_foreign_keys_changed(t.sheet, {}, *live, t.sheet.saved_table->foreign_keys).has_value();
    }

    TableSheet t{Dbms::SQLite};
    PdtTableDef* live = nullptr;
};

TEST_F(KeyChanges, DroppingAnEarlierColumnLeavesTheKeysAlone)
{
    t.drop_row("a");
    // With a gone, c is the second column and b the first. The live keys get the new places while
    // the saved ones keep 3 and 2, and both still name the same columns.
    live->primary_key->columns = {2};
    live->foreign_keys[0].columns = {1};
    EXPECT_FALSE(primary_changed());
    EXPECT_FALSE(foreign_changed());

    // The saved key's column 2 is translated to 1, the place that b has now.
    const DbiForeignKeyList moved = pdt_keys_in_working_positions(t.sheet, *live, t.sheet.saved_table->foreign_keys);
    EXPECT_EQ(moved[0].columns, std::vector{1}) << "the driver sees the old key where the new one is";
}

TEST_F(KeyChanges, OtherColumnsANewNameOrAnEmptyKeyAreChanges)
{
    // The key still has c but gains a, and a key with one column more is a changed key.
    live->primary_key->columns = {3, 1};
    EXPECT_TRUE(primary_changed());
    live->primary_key.reset();
    EXPECT_TRUE(primary_changed());
    // Only the name differs here; the column and the referenced table are as before.
    live->foreign_keys[0].name = "by_item";
    EXPECT_TRUE(foreign_changed());
    live->foreign_keys.clear();
    EXPECT_TRUE(foreign_changed());
}

TEST_F(KeyChanges, AKeyWithoutColumnsIsNoKey)
{
    // Primary... then Cancel on a table without a key leaves an empty one.
    t.sheet.saved_table->primary_key.reset();
    // The optional holds a key, but one with an empty column list, so a test for presence alone
    // would report a change.
    live->primary_key = OdbPrimaryKeyDef{};
    EXPECT_FALSE(primary_changed());
}

TEST_F(KeyChanges, NewRowsAreNumberedAboveEveryLoadedColumn)
{
    t.drop_row("c");
    t.add_row(t.row("d", DBI_TYPEINT));
    // Two rows are left after the drop, so counting them would give d the number 3, which was c's,
    // and d could pass for c renamed. With 4 the change is one column dropped and one added.
    EXPECT_EQ(t.sheet.edit_rows.back().number, 4);
    const std::optional<DbiTableEntry> dropped = pdt_describe_dropped_columns(t.sheet, {}, *live);
    const std::optional<DbiTableEntry> added = pdt_describe_added_columns(t.sheet, {}, *live);
    ASSERT_TRUE(dropped && added);
    EXPECT_EQ(dropped->columns.at(0).name, "c");
    EXPECT_EQ(added->columns.at(0).name, "d");
    EXPECT_FALSE(pdt_describe_renamed_columns(t.sheet, {}, *live));
}

TEST_F(KeyChanges, TablesAreFoundWhateverTheirCase)
{
    // The table is stored as Lines, so neither spelling matches it exactly; the second lookup
    // fails on the owner alone.
    EXPECT_EQ(pdt_find_table("LINES", t.session().userid, t.sheet), live);
    EXPECT_EQ(pdt_find_table("lines", "someone else", t.sheet), nullptr);
}

} // namespace
} // namespace kv::test
