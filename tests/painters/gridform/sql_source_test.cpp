// Rows, Data Source on a Gridform with a SELECT: the SQL painter takes the sheet's place on the statement, and
// what it hands back rebuilds the columns, each keeping what the developer gave it.
#include "painters/gridform/source/arguments_dialog.h"
#include "painters/gridform/source/select_source.h"
#include "painters/script/sheet/painter.h"
#include "painters/sql/dialogs/dialogs.h"
#include "painters/sql/sheet/painter.h"

#include "frame/registry.h"
#include "platform/controls/edit.h"

#include "new_gridform_fixture.h"

namespace kv::test {
namespace {

// Follows a statement from a Gridform sheet into the SQL painter and back, and checks the model
// and, in two tests, the rows that the saved object retrieves. Rows, Data Source puts the SQL
// painter in the sheet's place, the test types over the statement, and File, Design hands it back
// to the same sheet. One test stays in the Modify SQL Select dialog instead and borrows only the
// SQL painter's arguments dialog. The registered painters and that dialog are shared by the whole
// process, so they are set up and cleared around each test.
class DataSourceInSqlPainter : public GridformPainterFixture<> {
protected:
    void SetUp() override
    {
        ps_register_painter(); // the script editor, in which the SQL painter shows a typed SELECT
        pdv_register_painter();
        GridformPainterFixture::SetUp();
    }
    void TearDown() override
    {
        // The fixture's own teardown runs while the painters are still registered. The registry
        // and the arguments dialog are cleared after it, or they would carry over into the next
        // test; for tests that registered no dialog the last call changes nothing.
        GridformPainterFixture::TearDown();
        sys_clear_painter_registry();
        dav_register_arguments_dialog({});
    }

    // A new Tabular over parts, then Rows, Data Source: the SQL painter, its statement typed over.
    PdvPainterRecord* retyped_data_source(std::string_view statement)
    {
        const HWND dialog = open_new();
        if (!dialog)
            return nullptr;
        ui.click(GetDlgItem(dialog, tabular));
        ui.press(VK_RETURN);
        quick_select_parts();
        ui.settle();
        // Null covers every step that can fail on the way: no dialog, no sheet, no menu item, or
        // an active sheet that is not the SQL painter's. One assert in the caller is enough.
        if (!active_sheet() || !ui.choose_menu(context->frame, {"Rows", "Data Source"}))
            return nullptr;
        ui.settle();
        PdvPainterRecord* record = pdv_record_of(sys_active_sheet(*context));
        if (!record)
            return nullptr;
        // The click puts the focus in the editor, since ui.type is given no window; the selection
        // then makes the typing replace the whole statement.
        ui.click(record->edit, {40, 10});
        SendMessage(record->edit, EM_SETSEL, 0, MAKELONG(0, 32767));
        ui.type(statement);
        return record;
    }

    std::int32_t rows_retrieved(std::string_view name)
    {
        // Starts at -1 so that a control that could not be made is not mistaken for a retrieve of
        // zero rows.
        std::int32_t rows = -1;
        if (const HWND control = retrieving_control(name, rows))
            DestroyWindow(control);
        return rows;
    }
};

TEST_F(DataSourceInSqlPainter, ATypedChangeComesBackAndTheColumnsKeepTheirRules)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Set between making the sheet and opening the SQL painter, which is why this test goes
    // through the steps itself and does not call retyped_data_source.
    sheet->painter.model.table.columns[1].validation = "len(name) > 1";

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Data Source"}));
    ui.settle();
    // The handle is kept so that the test can check afterwards that this very window is gone.
    const HWND painter = sys_active_sheet(*context);
    PdvPainterRecord* record = pdv_record_of(painter);
    ASSERT_TRUE(record) << GetWindowText(painter) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_NE(pdv_editor_text(*record).find("FROM parts"), std::string::npos) << "the painter opens on the statement";
    EXPECT_EQ(GetWindowText(painter), "Gridform - (untitled)") << "titled as the sheet whose place it took";
    ui.click(record->edit, {40, 10});
    SendMessage(record->edit, EM_SETSEL, 0, MAKELONG(0, 32767));
    ui.type("SELECT price, name FROM parts");
    // Makes sure the editor holds exactly what was typed, so that a later mismatch points to the
    // handing back and not to the typing.
    EXPECT_EQ(pdv_editor_text(*record), "SELECT price, name FROM parts");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();

    EXPECT_FALSE(IsWindow(painter));
    // The pointer taken before the SQL painter opened must still be the active sheet: the design
    // comes back, not a new one.
    ASSERT_EQ(active_sheet(), sheet);
    const DavTableDesc& table = sheet->painter.model.table;
    EXPECT_EQ(table.statement, "SELECT price, name FROM parts");
    ASSERT_EQ(table.columns.size(), 2U);
    EXPECT_EQ(table.columns[0].name, "price");
    // The rule was set at index 1 and is found there again because name is second in both
    // statements; price has moved from index 2 to 0.
    EXPECT_EQ(table.columns[1].validation, "len(name) > 1");
    // The key column id is no longer selected, so no row could be identified for an update.
    EXPECT_FALSE(table.updates_allowed);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "SELECT change has forced update specification change.");
    EXPECT_EQ(std::ranges::count(sheet->painter.model.objects, DavObjectKind::Column, &DavDesignObject::kind), 2);
}

TEST_F(DataSourceInSqlPainter, ModifySelectTakesItsArgumentsFromTheSqlPaintersDialog)
{
    // As the program hands it over at start-up.
    dav_register_arguments_dialog([](HWND owner, const DbiArgumentList* current, std::string_view caption) {
        // The caption arrives as a view and is copied into a string for the dialog's options.
        return pdv_args_dialog(owner, current, {.caption = std::string(caption)});
    });
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);

    // Capturing by reference works here because sheet is a local of the test body, which closes
    // the dialog before it ends. The result is not needed, as the test reads the model itself.
    ui.start([&] { dav_modify_select_dialog(sheet->painter, *context->connection); });
    const HWND modify = ui.find("Modify SQL Select");
    ASSERT_TRUE(modify);
    // The list of arguments stays hidden until there is one to show; after OK it has to be visible
    // with a single entry.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(modify, 120))) << "no arguments yet";
    ui.click(GetDlgItem(modify, 119));
    const HWND arguments = ui.find("Specify Retrieval Arguments");
    ASSERT_TRUE(arguments);
    ui.click(GetDlgItem(arguments, 4378));
    ui.type("wanted");
    ui.click(GetDlgItem(arguments, IDOK));
    ui.settle();
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(modify, 120)));
    EXPECT_EQ(SendDlgItemMessage(modify, 120, LB_GETCOUNT), 1);
    const HWND statement = GetDlgItem(modify, 110);
    SetFocus(statement);
    SendMessage(statement, EM_SETSEL, 0, MAKELONG(0, 32767));
    // The statement can use :wanted only because the argument was defined first; without it the
    // dialog refuses the statement and stays open.
    ui.type("SELECT id, name, price FROM parts WHERE name = :wanted");
    ui.click(GetDlgItem(modify, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(modify)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const DavTableDesc& table = sheet->painter.model.table;
    ASSERT_TRUE(table.arguments);
    ASSERT_EQ(table.arguments->size(), 1U);
    EXPECT_EQ(table.arguments->front().name, "wanted");
    EXPECT_EQ(table.statement, "SELECT id, name, price FROM parts WHERE name = :wanted");
}

// Saving the statement as a query on the way does not make the Gridform painter think that nothing changed.
TEST_F(DataSourceInSqlPainter, AChangeSavedAsAQueryBeforeDesignIsStillHandedBack)
{
    const std::string changed = "SELECT id, name, price FROM parts WHERE price < 1";
    ASSERT_TRUE(retyped_data_source(changed));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Query As..."}));
    const HWND save = ui.find("Save Query");
    ASSERT_TRUE(save);
    ui.type("q_cheap");
    ui.click(GetDlgItem(save, IDOK));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();

    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet);
    // Compared with the full text, since the columns are the same as before and only the WHERE
    // clause shows that the change arrived.
    EXPECT_EQ(sheet->painter.model.table.statement, changed);
    save_as("d_cheap");
    // Two of the three parts cost less than 1, so a retrieve with the old statement would give 3.
    EXPECT_EQ(rows_retrieved("d_cheap"), 2) << "bolt and nut";
}

// A computed column's type shows only in its values on some databases, and the argument's default value finds no
// row when the painter describes it; the retrieve still takes the column the painter made of it.
TEST_F(DataSourceInSqlPainter, AComputedColumnAddedToTheSelectIsRetrieved)
{
    ASSERT_TRUE(retyped_data_source("SELECT id, name, price, id * 2 AS id2 FROM parts WHERE price <= :maxprice"));
    // The argument has to be defined before Design, because the statement refers to :maxprice.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Retrieval Arguments..."}));
    const HWND arguments = ui.find("Specify Retrieval Arguments");
    ASSERT_TRUE(arguments);
    ui.click(GetDlgItem(arguments, 4378));
    ui.type("maxprice");
    ui.click(GetDlgItem(arguments, IDOK));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Design"}));
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet);
    // Three columns of the table and the computed id2, each with a field of its own on the design.
    ASSERT_EQ(sheet->painter.model.table.columns.size(), 4U);
    EXPECT_EQ(std::ranges::count(sheet->painter.model.objects, DavObjectKind::Column, &DavDesignObject::kind), 4);
    save_as("d_doubled");

    const std::string libraries[] = {compiled.library()};
    // Built by hand because this retrieve needs an argument value, which rows_retrieved has no way
    // to pass. The connection must be set before the retrieve.
    const HWND control = GFCREATEWINDOW(
        "", WS_CHILD, RECT::at({}, {600, 400}), context->frame, 1, GFLOADLIBRARY(libraries, "d_doubled", nullptr));
    ASSERT_TRUE(control);
    GFSETTRANS(control, context->connection.get());
    // 100 lies above every price in parts, so price <= :maxprice keeps all three rows.
    const GfRetrievalArguments all{{GfType::Number, false, {GfItem(100.0)}}};
    EXPECT_EQ(GFRETRIEVE(control, &all), 3) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    std::string doubled;
    GFGETITEMSTRING(control, 3, 4, doubled);
    // Row 3, column 4, both counted from 1: the part with id 3 gives 3 * 2 = 6.
    EXPECT_EQ(doubled, "6");
    DestroyWindow(control);
}

} // namespace
} // namespace kv::test
