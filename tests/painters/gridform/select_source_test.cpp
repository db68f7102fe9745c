// A changed SELECT, typed in the Modify SQL Select dialog: the columns that stay keep
// what the developer gave them, the update rules follow the new statement, and a refused statement changes nothing.
#include "painters/gridform/source/select_source.h"
#include "painters/gridform/surface/design_view.h"
#include "platform/controls/edit.h"
#include "platform/user/dialog.h"

#include "new_gridform_fixture.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Drives a changed SELECT through the dialog, through the SQL painter's result and straight
// through the verifier, and reads the outcome from the sheet's model. The parameterized tests run
// once per database: each makes a Gridform over parts, alters its model directly where it needs
// something to be kept, then applies a new statement and compares columns, keys and fields. The
// limit test needs no sheet and calls the verifier on a painter context of its own.
constexpr int statement_field = 110;

// The helpers go in order: new_tabular makes the active sheet, and open_modify then takes
// whichever sheet is active.
class ChangedSelect : public GridformPainterFixture<testing::TestWithParam<Dbms>> {
protected:
    // A Tabular Gridform of every column of the parts table, from New and the Quick Select.
    DavSheet* new_tabular()
    {
        // A null result means that the dialog or the sheet did not come up, so callers assert on
        // it before they touch the model.
        const HWND dialog = open_new();
        if (!dialog)
            return nullptr;
        ui.click(GetDlgItem(dialog, tabular));
        ui.press(VK_RETURN);
        quick_select_parts();
        ui.settle();
        return active_sheet();
    }

    // The Modify SQL Select dialog, run on the sheet's definition as a caller runs it.
    HWND open_modify()
    {
        DavSheet* sheet = active_sheet();
        // The dialog is still open when open_modify returns, so the sheet pointer is captured by
        // value; a reference to the local would dangle. The view is rebuilt only if the dialog
        // reports a change, which leaves a cancelled one without a redraw.
        ui.start([this, sheet] {
            if (dav_modify_select_dialog(sheet->painter, *context->connection))
                dav_show_model(sheet->view, sheet->surface, sheet->painter.model);
        });
        return ui.find("Modify SQL Select");
    }

    void type_statement(HWND dialog, std::string_view text)
    {
        const HWND field = GetDlgItem(dialog, statement_field);
        SetFocus(field);
        // The low word 0 and the high word 32767 select from the start to past the end of these
        // short statements, so the typing replaces the old text instead of adding to it.
        SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 32767));
        ui.type(text);
    }

    static const DavTableColumn* column_named(const DavTableDesc& table, std::string_view name)
    {
        // Gives the first column of that name, or null. The pointer leads into the table's own
        // vector and holds only until the columns change.
        const auto found = std::ranges::find(table.columns, name, &DavTableColumn::name);
        return found == table.columns.end() ? nullptr : &*found;
    }
};

TEST_P(ChangedSelect, KeepsEachColumnsAttributesAndDerivesTheKeysAnew)
{
    DavSheet* sheet = new_tabular();
    ASSERT_TRUE(sheet && sheet->loaded) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    DavGridformModel& model = sheet->painter.model;
    ASSERT_EQ(model.table.columns.size(), 3U);
    ASSERT_TRUE(model.table.updates_allowed);
    ASSERT_TRUE(column_named(model.table, "id")->key);

    // What the developer gave the columns: a rule on the name, and a computed column of the table with a field.
    DavTableColumn& name = model.table.columns[1];
    // These four attributes cannot come from a SELECT, so finding them later proves that the
    // column was carried over and not made afresh.
    name.validation = "len(name) > 1";
    name.validation_message = "'Needs a name'";
    name.initial = "x";
    name.criteria = true;
    // The push_back may move the vector's storage, so the reference name must not be used from
    // here on. The new column gets index 3, after id, name and price.
    model.table.columns.push_back({.name = "twice", .compute = "price * 2", .type = 2});
    const auto price_field = std::ranges::find_if(model.objects,
        [](const DavDesignObject& o) { return o.kind == DavObjectKind::Column && o.column.column_number == 2; });
    ASSERT_NE(price_field, model.objects.end());
    // A copy of price's field gives the new one a complete style; only its name, place and column
    // number then differ. Column numbers in the model count from 0: price is 2 and twice is 3.
    DavDesignObject twice = *price_field;
    twice.name = "twice";
    twice.x += twice.width + 20;
    twice.column.column_number = 3;
    // The id is kept because the field's column number is expected to change with the statement.
    const int twice_id = model.add(twice).id;
    dav_show_model(sheet->view, sheet->surface, model);

    const HWND dialog = open_modify();
    ASSERT_TRUE(dialog);
    ui.screenshot("gridform_modify_select", dialog);
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, statement_field)), model.table.statement);
    // The line break and the trailing SQL comment are part of the check: the statement has to be
    // accepted with both.
    type_statement(dialog, "SELECT price, name\r\nFROM parts -- without the key");
    // Counted before OK, so that the check below proves exactly one message came from this change.
    const std::size_t boxes = ui.boxes().size();
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_EQ(ui.boxes().back().text, "SELECT change has forced update specification change.");

    const DavTableDesc& table = sheet->painter.model.table;
    // Two columns come from the SELECT and the computed one follows them, though no statement
    // names it.
    ASSERT_EQ(table.columns.size(), 3U);
    EXPECT_EQ(table.columns[0].name, "price");
    EXPECT_EQ(table.columns[1].name, "name");
    EXPECT_EQ(table.columns[2].name, "twice");
    EXPECT_EQ(table.columns[1].validation, "len(name) > 1");
    EXPECT_EQ(table.columns[1].validation_message, "'Needs a name'");
    EXPECT_EQ(table.columns[1].initial, "x");
    EXPECT_TRUE(table.columns[1].criteria);
    EXPECT_FALSE(table.updates_allowed) << "the key is no longer selected";
    EXPECT_TRUE(std::ranges::none_of(table.columns, &DavTableColumn::key));
    const DavDesignObject* kept = sheet->painter.model.find(twice_id);
    ASSERT_TRUE(kept) << "the field of the computed column stays";
    // With id gone the computed column moves from index 3 to 2, and its field has to follow or it
    // would show another column.
    EXPECT_EQ(kept->column.column_number, 2);
    // Four fields stood before, for id, name, price and twice; without id three remain.
    EXPECT_EQ(std::ranges::count(sheet->painter.model.objects, DavObjectKind::Column, &DavDesignObject::kind), 3)
        << "the id's field went";

    const HWND again = open_modify();
    ASSERT_TRUE(again);
    type_statement(again, "SELECT name, price, id FROM parts");
    ui.click(GetDlgItem(again, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(again));
    // table refers to the model's own table, so it shows the second change without being fetched
    // again.
    EXPECT_TRUE(table.updates_allowed);
    EXPECT_TRUE(column_named(table, "id")->key) << "the key found anew";
    EXPECT_EQ(table.columns[0].validation, "len(name) > 1");
    EXPECT_EQ(std::ranges::count(sheet->painter.model.objects, DavObjectKind::Column, &DavDesignObject::kind), 4)
        << "the new column has its field";

    // Without the criteria the saved object retrieves at once rather than asking for them.
    sheet->painter.model.table.columns[0].criteria = false;
    save_as("d_parts_changed");
    std::int32_t retrieved = 0;
    const HWND control = retrieving_control("d_parts_changed", retrieved);
    ASSERT_TRUE(control);
    EXPECT_EQ(retrieved, 3);
    std::string id;
    // Rows and columns count from 1 here, unlike the model's indexes: column 3 of name, price, id
    // is the id.
    GFGETITEMSTRING(control, 1, 3, id);
    EXPECT_FALSE(id.empty()) << "the third column is the id";
    DestroyWindow(control);
}

TEST_P(ChangedSelect, AStatementTheDatabaseRefusesChangesNothing)
{
    DavSheet* sheet = new_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    // A copy and not a reference, since a reference would follow the model and the comparison at
    // the end would always hold.
    const DavTableDesc before = sheet->painter.model.table;
    const HWND dialog = open_modify();
    ASSERT_TRUE(dialog);
    type_statement(dialog, "SELECT nothing FROM parts");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(ui.boxes().empty());
    // Position 0 means that the message begins with this text; what the database adds after it
    // differs.
    EXPECT_EQ(ui.boxes().back().text.find("Database error:"), 0U) << ui.boxes().back().text;
    EXPECT_TRUE(IsWindow(dialog));
    // Typed into the same dialog, which has to survive the first refusal. This time the column
    // exists, but no argument called wanted is defined.
    type_statement(dialog, "SELECT name FROM parts WHERE name = :wanted");
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(ui.boxes().back().text, "An argument used in the SELECT is not defined.  Use Arguments...");
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_EQ(sheet->painter.model.table.columns.size(), before.columns.size());
    EXPECT_EQ(sheet->painter.model.table.statement, before.statement);
}

TEST_P(ChangedSelect, AColumnMatchedByItsNameAloneTakesTheNewTablesName)
{
    // archive has the same column names as parts and its own primary key, so the columns can be
    // matched by name and a key can be found in the new table.
    database.run("create table archive (id integer primary key, name varchar(20), price decimal(8,2))");
    DavSheet* sheet = new_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    sheet->painter.model.table.columns[1].validation = "len(name) > 1";
    // As a database with a catalog names them.
    for (DavTableColumn& column : sheet->painter.model.table.columns)
        column.db_name = "parts." + column.db_name;
    const HWND dialog = open_modify();
    ASSERT_TRUE(dialog);
    // A prefixed name such as parts.name has no equal in this statement; only the part after the
    // dot can match.
    type_statement(dialog, "SELECT id, name, price FROM archive");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    const DavTableDesc& table = sheet->painter.model.table;
    ASSERT_EQ(table.columns.size(), 3U);
    EXPECT_EQ(table.columns[1].validation, "len(name) > 1");
    for (const DavTableColumn& column : table.columns)
        EXPECT_EQ(column.db_name.find("parts"), std::string::npos) << column.db_name << " names a table gone";
    EXPECT_EQ(table.update_table, "archive");
    EXPECT_TRUE(column_named(table, "id")->key);
}

TEST_P(ChangedSelect, TheSqlPaintersKvselectTextIsVerifiedAsSqlAndKeepsTheUpdates)
{
    DavSheet* sheet = new_tabular();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Selects id and name but not price, so the column count below falls from three to two.
    const std::string kvselect = R"(KVSELECT(TABLE(NAME="parts") COLUMN(NAME="parts.id") COLUMN(NAME="parts.name")))";
    ASSERT_TRUE(dav_apply_sql_painter_result(sheet->painter, *context->connection, kvselect, std::nullopt))
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const DavTableDesc& table = sheet->painter.model.table;
    EXPECT_EQ(table.statement, kvselect) << "the statement is kept in the painter's form";
    ASSERT_EQ(table.columns.size(), 2U);
    EXPECT_TRUE(table.updates_allowed) << "the one table of the converted SQL";
    EXPECT_TRUE(column_named(table, "id")->key);
}

TEST(SelectLimit, AThousandColumnsAreTakenAndOneMoreOrAComputedOneIsRefused)
{
    TestDatabase database;
    std::string columns, select;
    // The table gets 1001 columns, while the SELECT list stops at c1000, exactly at the limit.
    for (int n = 1; n <= 1001; ++n) {
        columns += fmt::format("{}c{} integer", n > 1 ? ", " : "", n);
        if (n <= 1000)
            select += fmt::format("{}c{}", n > 1 ? ", " : "", n);
    }
    database.run("create table wide (" + columns + ")");
    const DbiSessionPtr session = database.connect();
    DavPainterContext context;
    DavSelectEdit edit{.statement = "SELECT " + select + " FROM wide"};
    EXPECT_EQ(dav_verify_select({}, *session, context, edit, false), DavVerifyResult::valid) << edit.message;
    // The statement still has 1000 columns; the computed one makes 1001, which shows that the
    // limit counts both kinds together.
    context.model.table.columns.push_back({.name = "twice", .compute = "c1 * 2", .type = 2});
    EXPECT_EQ(dav_verify_select({}, *session, context, edit, false), DavVerifyResult::column_limit);
    EXPECT_EQ(edit.message, "Limit of 1000 columns reached.");
    // Emptied so that the next refusal comes from the statement alone, whose * stands for all 1001
    // columns.
    context.model.table.columns.clear();
    edit.statement = "SELECT * FROM wide";
    EXPECT_EQ(dav_verify_select({}, *session, context, edit, false), DavVerifyResult::column_limit);
}

// Repeats each TEST_P above for every entry of all_dbms, with the parameter in the test's name;
// the limit test is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(, ChangedSelect, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
