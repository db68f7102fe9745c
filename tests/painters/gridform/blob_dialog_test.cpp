// The blob dialog: a key clause from the update table's keys, the catalog's tables and columns, and the
// checks of OK in their order.
#include "new_gridform_fixture.h"

#include "gf/definition/instance.h"
#include "gf/definition/language.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/objects/blob_dialog.h"
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "sample_gridform.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Control numbers of the blob dialog, shared by both kinds of test below; GetDlgItem finds its
// window by them, so they have to agree with the dialog's own.
enum { id_table = 110, id_column = 111, id_key_clause = 112, id_client_name = 115, id_ole_class = 116 };

TEST(BlobKeyClause, NamesEachKeyColumnOfTheUpdateTable)
{
    DavTableDesc table{.update_table = "emp"};
    // Two of the three columns are keys, so salary adds nothing to the clause. The table prefix is
    // dropped on the left, and emp_id is referred to by its name; 2=dept_id is referred to by
    // number instead, and that number is 3, its place among all columns, not 2, its place among
    // the keys.
    table.columns = {{.name = "emp_id", .db_name = "emp.emp_id", .key = true},
        {.name = "salary", .db_name = "emp.salary"}, {.name = "2=dept_id", .db_name = "emp.dept_id", .key = true}};
    EXPECT_EQ(dav_default_key_clause(table), "emp_id = :emp_id and dept_id = :3");
    table.update_table.clear();
    // The key columns are still there: the missing update table alone empties the clause.
    EXPECT_EQ(dav_default_key_clause(table), "");
}

// Holds a model compiled from the sample with one blob added, and a database with a table to
// choose for it. A test calls open(), works the controls, and reads outcome and the model once the
// dialog has returned.
class BlobDialog : public testing::Test {
protected:
    BlobDialog()
    {
        kvc_init_library();
        database.run("create table scans (code varchar(20) primary key, taken date, picture blob)");
        std::string error;
        const GfHandle compiled = GFCOMPILE(everything, &error);
        EXPECT_TRUE(compiled) << error;
        model = dav_load_definition(*compiled);
        DavDesignObject blob{.kind = DavObjectKind::Blob};
        id = model.add(blob).id;
    }

    void open()
    {
        // Stands for a dialog that has not returned yet; the lambda overwrites it with the
        // dialog's result, which is 1 after an accepted OK.
        outcome = -1;
        ui.start([this] { outcome = dav_blob_dialog(model, id, {.session = session.get()}); });
        dialog = GetActiveWindow();
    }
    HWND item(int control) const { return GetDlgItem(dialog, control); }
    // What is typed has to take the place of what the field held: the client name goes from amount
    // to 'Scan ' + code, and the model must end up with the second text alone.
    void enter(int control, std::string_view text)
    {
        focus_dialog_item(dialog, control);
        ui.type(text);
    }
    void ok() { ui.click(ui.find("OK", dialog)); }

    TestDatabase database;
    // Made from database, so it has to be declared after it; members are initialised in the order
    // of their declaration.
    DbiSessionPtr session = database.dialog_connect();
    DavGridformModel model;
    int id = 0;
    int outcome = -1;
    HWND dialog{};
    // Declared last and so destroyed first, while the model and the session that the dialog's
    // lambda uses still exist.
    UiDriver ui;
};

TEST_F(BlobDialog, ListsTheCatalogAndChecksWhatOkNeeds)
{
    open();
    EXPECT_EQ(GetWindowText(item(id_table)), "orders"); // the update table
    EXPECT_LE(GetWindowRect(dialog).width(), 800);      // usable on a small screen
    EXPECT_LE(GetWindowRect(dialog).height(), 600);
    // Read before scans is chosen, so this clause comes from the update table's keys and not from
    // the primary key of scans.
    EXPECT_EQ(GetWindowText(item(id_key_clause)), "code = :code");
    const auto index = SendMessage(item(id_table), CB_FINDSTRINGEXACT, -1, to_lparam("scans"));
    ASSERT_NE(index, CB_ERR);
    SendMessage(item(id_table), CB_SETCURSEL, index);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the test sends the notification
    // itself; without it the column list would not follow the change to scans.
    SendMessage(dialog, WM_COMMAND, id_table, MAKELONG(0, CBN_SELCHANGE));
    ui.settle();
    ASSERT_EQ(SendMessage(item(id_column), CB_GETCOUNT), 3);
    // Index 1 is the second column of scans; an entry shows the name and then the type.
    EXPECT_EQ(combo_text(item(id_column), 1), "taken    date");
    // The column picked is the third, so code and taken, which are no blobs, are passed over.
    EXPECT_EQ(GetWindowText(item(id_column)), "picture"); // the first large column

    // Each OK stops at the first check that fails, so the test mends one thing at a time: the
    // class or template, then an empty client name, then a client name that does not result in a
    // string.
    ok();
    EXPECT_EQ(ui.boxes().back().text, "Either template file name or Ole class name must be provided.");
    // Only the part before the colon, Paint, is stored as the class in the end.
    enter(id_ole_class, "Paint: Picture server");
    ok();
    EXPECT_EQ(ui.boxes().back().text, "Client name expression must be provided.");
    enter(id_client_name, "amount");
    ok();
    EXPECT_EQ(ui.boxes().back().text, "Client name must be a valid expression resulting in a string.");
    EXPECT_EQ(GetFocus(), item(id_client_name));
    enter(id_client_name, "'Scan ' + code");
    ui.screenshot("blob_dialog", dialog);
    ok();
    // Everything below reads what an accepted OK wrote to the model, so the test stops here if the
    // dialog is still open.
    ASSERT_EQ(outcome, 1);

    const DavBlobPart& blob = model.find(id)->blob;
    EXPECT_EQ(blob.table, "scans");
    EXPECT_EQ(blob.column, "picture");
    EXPECT_EQ(blob.ole_class, "Paint");
    EXPECT_EQ(blob.client_name, "'Scan ' + code");
    // The test enters neither of these two client values in the dialog.
    EXPECT_EQ(model.ole_client_class, "Gridform");
    EXPECT_EQ(model.ole_client_name, "untitled");
    EXPECT_TRUE(model.modified);
}

// Placed while the environment holds no connection, the blob signs the painter on, so that its dialog lists the
// catalog's tables.
TEST_F(NewGridform, ABlobPlacedWithoutAConnectionSignsOnToListTheTables)
{
    database.run("create table scans (code varchar(20) primary key, picture blob)");
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    // Dropped only once the tabular Gridform stands, so that placing the blob is the step that has
    // to connect again.
    context->connection.reset();
    // Gives the sign-on the parameters of the same test database, where both scans and parts are
    // to be found.
    write_file(
        environment_profile_path(), fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));

    const HWND surface = sheet->surface;
    int right = 0;
    // Finds the right edge of the rightmost object in pixels; the click then lands 20 pixels
    // beyond it and 4 below the top of the detail band, on empty surface and not on an object.
    for (const DavDesignObject& object : sheet->painter.model.objects)
        right = std::max(right, gfd_units_to_pixels_x(surface, object.x + object.width));
    const int detail = dav_surface_band(sheet->view, {DavBandRef::Kind::detail, 0});
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "OLE Database Blob"}));
    ui.click(surface, {right + 20, gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail)) + 4});
    const HWND blob = GetActiveWindow();
    // If a message box came up instead of the dialog, its text is added to the failure.
    ASSERT_EQ(GetWindowText(blob), "Database Binary/Text Large Object")
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_TRUE(context->connection);
    const HWND tables = GetDlgItem(blob, id_table);
    EXPECT_NE(SendMessage(tables, CB_FINDSTRINGEXACT, -1, to_lparam("scans")), CB_ERR);
    EXPECT_NE(SendMessage(tables, CB_FINDSTRINGEXACT, -1, to_lparam("parts")), CB_ERR);
    ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv::test
