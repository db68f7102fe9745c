// What the table dialog refuses of typed names and numbers, and the one message it shows for each.
#include "painters/table/definition_checks.h"
#include "table_fixture.h"

namespace kv::test {
namespace {

// Both tables belong to the session's user. The table orders is there so that its name is taken;
// lines is the current table, and its two columns stand both in its own list and in the sheet's
// edit rows. The fixture is built anew for each test, so a name or width accepted in one is not
// seen in the next.
class DefinitionChecks : public testing::Test {
protected:
    DefinitionChecks()
    {
        t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "orders", .owner = owner()}));
        PdtTableDef& table = t.new_table("lines", {t.row("id", DBI_TYPEINT), t.row("note", DBI_TYPEVCHAR, 20)});
        PdtColumnDef loaded = t.sheet.edit_rows[1];
        loaded.number = 2;
        table.columns = {t.sheet.edit_rows[0], loaded};
        // Makes the note row an existing column: it shares number 2 with the table's second column
        // and is not new. The width test depends on this for its refusal to narrow an existing
        // column.
        t.sheet.edit_rows[1].number = 2;
        t.sheet.edit_rows[1].is_new = false;
    }

    std::string owner() { return t.session().userid; }

    // The message shown, empty when the value was taken.
    template <typename Check, typename Target>
    std::string refusal(Check check, Target& target, std::string_view text)
    {
        // Boxes pile up during a test, so a refusal is recognised by a grown count and not by a
        // list that is no longer empty.
        const std::size_t before = t.ui.boxes().size();
        // A refusal leaves this flag set, which is checked below. It is cleared here so that one
        // refusal does not spoil the check of the next value.
        t.sheet.checks_suspended = false;
        const bool taken = check(t.sheet, {}, target, text);
        EXPECT_EQ(taken, t.ui.boxes().size() == before) << text;
        EXPECT_EQ(t.sheet.checks_suspended, !taken) << text;
        return taken ? std::string() : t.ui.boxes().back().text;
    }

    TableSheet t{Dbms::SQLite};
};

TEST_F(DefinitionChecks, TableNames)
{
    PdtTableDef& table = *t.sheet.current_table;
    // The cases run in order on one table, and an accepted name is stored in it. A name that
    // begins with a blank counts as missing, and orders clashes where Orders does not, because
    // case matters in the comparison.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "Table name is required"},
        {" lines", "Table name is required"},
        {"x; drop table orders", "Invalid characters are found in a table name"},
        {"a\"b", "Invalid characters are found in a table name"},
        {"orders", "Table orders already exists"},
        {"Orders", ""},
        {"order_lines", ""},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(refusal(pdt_check_table_name, table, text), message) << text;
    EXPECT_EQ(table.name, "order_lines");
}

TEST_F(DefinitionChecks, ColumnNames)
{
    PdtColumnDef& row = t.sheet.edit_rows[0];
    // The row starts as id and its neighbour is note, so note clashes while NOTE is taken and
    // stored.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "Column name is required"},
        {"a'b", "Invalid characters are found in a column a'b name"},
        {"note", "Column note already exists"},
        {"NOTE", ""},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(refusal(pdt_check_column_name, row, text), message) << text;
    EXPECT_EQ(row.name, "NOTE");
}

TEST_F(DefinitionChecks, WidthsAndScales)
{
    PdtColumnDef& note = t.sheet.edit_rows[1];
    // The column is 20 wide, so with narrowing off 10 is refused and 200 is accepted.
    t.sheet.dbms.can_narrow_column = false;
    EXPECT_EQ(refusal(pdt_check_column_width, note, "x"), "Column note has an invalid length");
    EXPECT_EQ(refusal(pdt_check_column_width, note, "0"), "Column length must be positive");
    EXPECT_EQ(refusal(pdt_check_column_width, note, "10"), "You can only increase column width for an existing column");
    // Cut to 16 bits, 65636 would become 100, which is wider than 20 and below 255, and would pass
    // unnoticed.
    EXPECT_EQ(refusal(pdt_check_column_width, note, "65636"), "Maximum width for this data type is 255")
        << "no width is cut to 16 bits";
    EXPECT_EQ(refusal(pdt_check_column_width, note, "200"), "");
    EXPECT_EQ(note.width, 200);
    t.sheet.dbms.can_narrow_column = true;
    EXPECT_EQ(refusal(pdt_check_column_width, note, "10"), "");

    // The largest scale follows the DBMS's precision: 19 is one too many for 18.
    t.sheet.dbms.decimal_precision = 18;
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "-2"), "Column note has an invalid scale");
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "19"), "Maximum scale is 18");
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "4"), "");
    EXPECT_EQ(note.scale, 4);
}

// A DBMS that allows scales down to -4: the driver's answer to the smallest-scale question.
DbiDriverEntry real_entry = nullptr;
// Stands in for the driver's entry: it answers the one request itself and hands the others to
// real_entry, which must therefore be set before a request arrives.
int entry_with_negative_scales(DbiSession* session)
{
    if (session->request != DBI_REQ_MIN_SCALE)
        return real_entry(session);
    session->answer = DbiNumber{-4};
    session->result = DBI_RESULT_OK;
    return 0;
}

TEST_F(DefinitionChecks, NegativeScalesWhereTheDbmsAllowsThem)
{
    PdtColumnDef& note = t.sheet.edit_rows[1];
    t.sheet.dbms.decimal_precision = 18;
    real_entry = std::exchange(t.session().driver_entry, entry_with_negative_scales);
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "-5"), "Minimum scale is -4");
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "-4"), "");
    EXPECT_EQ(note.scale, -4);
    EXPECT_EQ(refusal(pdt_check_column_scale, note, "19"), "Maximum scale is 18");
    // The real entry goes back before the fixture, and the session with it, is torn down.
    t.session().driver_entry = real_entry;
}

} // namespace
} // namespace kv::test
