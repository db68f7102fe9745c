// The key dialogs as their user works them: columns picked by clicking in the picker, reordered by dragging their
// boxes, and the keys they leave seen in the database the table dialog creates.
#include "dbi/catalog.h"
#include "painters/table/dialogs/key_dialogs.h"
#include "painters/table/dialogs/key_picking.h"
#include "painters/table/dialogs/table_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "table_fixture.h"

namespace kv::test {
namespace {

using testing::ElementsAre;

POINT middle(const RECT& place)
{
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// Shared by the tests of both key dialogs. Picker and strip are found by their control ids, kept
// in picker_id and strip_id, so a test that works another dialog has to change these before it
// calls the helpers. The defaults belong to the primary key dialog.
class KeyDialogTestBase : public testing::TestWithParam<Dbms> {
protected:
    // The dialogs' controls have to be registered before a dialog that contains them is opened;
    // some tests open a key dialog directly, without the table dialog.
    void SetUp() override { pdt_register_key_dialogs(); }

    // Rows count from 0 and a click toggles the column. The place is asked for at each call
    // because it changes when the picker scrolls.
    void pick(HWND dialog, int row)
    {
        const HWND picker = GetDlgItem(dialog, picker_id);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(pdt_key_picking(dialog, picker_id));
        t.ui.click(picker, middle(pdt_picker_row_place(picker, *pdt_key_picking(dialog, GetDlgCtrlID(picker)), row)));
        t.ui.settle();
    }

    // Drags the key's box at `from` to just left of the box at `to`.
    void drag_box(HWND dialog, int from, int to)
    {
        const HWND strip = GetDlgItem(dialog, strip_id);
        const std::vector<RECT> places = pdt_key_box_places(strip, *pdt_key_picking(dialog, strip_id));
        const POINT start = middle(places[static_cast<std::size_t>(from)]);
        const RECT target = places[static_cast<std::size_t>(to)];
        // The box hangs from the pointer at its middle, so this distance is added to make the left
        // edge land 4 pixels left of the target. A box from 100 to 160 is grabbed at 130, 30 from
        // its edge; for a target at 10 the pointer goes to 36 and the box starts at 6.
        const int grabbed = start.x - places[static_cast<std::size_t>(from)].left;
        t.ui.drag(strip, start, {target.left - 4 + grabbed, start.y});
        t.ui.settle();
    }

    // Gives the names in the order of the boxes, which is the order of the key. The strip holds
    // row indexes from 0 into the sheet's edit rows, so this works only for columns that are being
    // edited there.
    std::vector<std::string> key_names(HWND dialog)
    {
        std::vector<std::string> names;
        for (const int row : pdt_key_picking(dialog, strip_id)->keys)
            names.push_back(t.sheet.edit_rows[static_cast<std::size_t>(row)].name);
        return names;
    }

    TableSheet t{GetParam()};
    int picker_id = 211; // of the dialog worked
    int strip_id = 207;
};
class KeyDialogTest : public KeyDialogTestBase {};
INSTANTIATE_TEST_SUITE_P(, KeyDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(KeyDialogTest, PrimaryKeyPickedAndReorderedBecomesTheTablesKey)
{
    int result = -1;
    // The dialog runs until it is closed, and result is written then; the later check for 1
    // therefore also shows that the table dialog has ended.
    t.ui.start([&] { result = pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("orders");
    for (const char* name : {"id", "code", "note"}) {
        // The name fields are 5 ids apart and the click goes to the row after the last: 6600 for
        // id, then 6605 for code and 6610 for note. The cap at 7 would keep later rows on the last
        // visible field.
        t.ui.click(GetDlgItem(table_dialog, 6600 + std::min<int>(std::ssize(t.sheet.edit_rows), 7) * 5));
        t.ui.type(name);
        t.ui.press(VK_TAB);
        t.ui.type("i");
    }
    t.ui.click(GetDlgItem(table_dialog, 6511));
    const HWND dialog = t.ui.find("Primary Key Definition - orders");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "no key column yet";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 202))) << "no Log Only inside the table dialog";
    // Picked out of table order, so that the key's order can be seen to come from the clicks.
    pick(dialog, 1);
    pick(dialog, 0);
    EXPECT_THAT(key_names(dialog), ElementsAre("code", "id"));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    drag_box(dialog, 1, 0);
    EXPECT_THAT(key_names(dialog), ElementsAre("id", "code")) << "dropped left of the first box, it comes first";
    // The same row twice: note is added as a third box and taken out again, and the other two keep
    // their order.
    pick(dialog, 2);
    pick(dialog, 2);
    EXPECT_THAT(key_names(dialog), ElementsAre("id", "code")) << "unpicking removes only its box";
    t.ui.screenshot("primary_key_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    ASSERT_TRUE(t.sheet.current_table->primary_key);
    // The dialog worked with rows 0 and 1; the key it leaves has the column numbers 1 and 2.
    EXPECT_THAT(t.sheet.current_table->primary_key->columns, ElementsAre(1, 2));

    t.ui.click(GetDlgItem(table_dialog, 6060));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    DbiTableList found = DBI_TABLELOAD(t.session(), "orders");
    ASSERT_EQ(found.size(), 1U);
    // Loading gives only the table's entry, and its keys and columns are filled in by this call,
    // so it has to come before they are read.
    DBI_TABLEEXPLODE(t.session(), found.front(), true);
    ASSERT_TRUE(found.front().primary_key);
    EXPECT_THAT(found.front().primary_key->columns, ElementsAre(1, 2));
}

// From the keyboard: the label's letter reaches the column picker, the arrows move its caret and
// Space marks the caret's column, so the key is made in the order the columns were marked.
TEST_P(KeyDialogTest, PrimaryKeyPickedByKeysBecomesTheTablesKey)
{
    int result = -1;
    t.ui.start([&] { result = pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("orders");
    for (const char* name : {"id", "code", "note"}) {
        t.ui.click(GetDlgItem(table_dialog, 6600 + std::min<int>(std::ssize(t.sheet.edit_rows), 7) * 5));
        t.ui.type(name);
        t.ui.press(VK_TAB);
        t.ui.type("i");
    }
    t.ui.click(GetDlgItem(table_dialog, 6511));
    const HWND dialog = t.ui.find("Primary Key Definition - orders");
    ASSERT_TRUE(dialog);
    // Alt with the label's letter must put the focus in the picker, or the keys that follow would
    // go to another control.
    t.ui.press('C', test::with_alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 211));
    // The caret starts on id. Down and Space mark code, Up and Space mark id, and End with two
    // Spaces marks note and unmarks it, which leaves code, id.
    t.ui.press(VK_DOWN);
    t.ui.press(VK_SPACE);
    t.ui.press(VK_UP);
    t.ui.press(VK_SPACE);
    t.ui.press(VK_END);
    t.ui.press(VK_SPACE);
    t.ui.press(VK_SPACE);
    EXPECT_THAT(key_names(dialog), ElementsAre("code", "id"));
    t.ui.screenshot("primary_key_dialog_by_keys", dialog);
    // Return acts as OK even though the focus is in the picker.
    t.ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    t.ui.click(GetDlgItem(table_dialog, 6060));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    DbiTableList found = DBI_TABLELOAD(t.session(), "orders");
    ASSERT_EQ(found.size(), 1U);
    DBI_TABLEEXPLODE(t.session(), found.front(), true);
    ASSERT_TRUE(found.front().primary_key);
    // The key order 2, 1 differs from the order of the columns, so a key that was sorted on its
    // way to the database would fail here.
    EXPECT_THAT(found.front().primary_key->columns, ElementsAre(2, 1));
}

TEST_P(KeyDialogTest, CancelKeepsTheKeyAndATwentyFirstColumnIsRefused)
{
    // One column more than a key can hold. The rows are put straight into the sheet, since the key
    // dialog is opened without the table dialog.
    for (int i = 1; i <= 21; ++i)
        t.sheet.edit_rows.push_back(t.row("c" + std::to_string(i), DBI_TYPEINT));
    std::optional<OdbPrimaryKeyDef> key = OdbPrimaryKeyDef{.name = "pk", .columns = {3, 1}};
    PdtKeyResult result = PdtKeyResult::Ok;
    t.ui.start(
        [&] { result = pdt_primary_key_dialog(t.sheet, {}, "wide", t.sheet.edit_rows, key, PdtKeyMode::WithLogOnly); });
    const HWND dialog = t.ui.find("Primary Key Definition - wide");
    ASSERT_TRUE(dialog);
    EXPECT_THAT(key_names(dialog), ElementsAre("c3", "c1")) << "an existing key opens in its own order";
    // Column number 3 is row 2: opening the dialog marks the columns of the key it was given.
    EXPECT_TRUE(t.sheet.edit_rows[2].checked);
    const HWND picker = GetDlgItem(dialog, picker_id);
    // The key already holds rows 2 and 0. The loop leaves out both, as a click would unpick them,
    // and picks the other 19. The first 18 bring the key to 20 and the last, row 20, is refused.
    for (int row = 1; row < 21; ++row) {
        if (row == 2)
            continue;
        // A place whose bottom is 0 means that the row is out of view. The rows are taken
        // downwards one by one, so one line is enough to bring the next into view.
        if (pdt_picker_row_place(picker, *pdt_key_picking(dialog, strip_id), row).bottom == 0)
            SendMessage(picker, WM_VSCROLL, SB_LINEDOWN, 0);
        pick(dialog, row);
    }
    EXPECT_EQ(pdt_key_picking(dialog, strip_id)->keys.size(), 20U);
    EXPECT_FALSE(t.sheet.edit_rows[20].checked) << "the 21st column stays unmarked";
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_EQ(t.ui.boxes().back().text, "You can combine only up to 20 columns into a single composite index");
    const HWND strip = GetDlgItem(dialog, strip_id);
    // Computed anew at each call, because scrolling the strip moves its boxes.
    const auto last_box = [&] { return pdt_key_box_places(strip, *pdt_key_picking(dialog, strip_id)).back(); };
    EXPECT_GT(last_box().right, GetClientRect(strip).right) << "twenty boxes are wider than the strip";
    // The limit of 40 ends the loop if the strip does not scroll, so the check below fails and the
    // test does not hang.
    for (int i = 0; i < 40 && last_box().right > GetClientRect(strip).right; ++i)
        SendMessage(strip, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_LE(last_box().right, GetClientRect(strip).right) << "the strip scrolls to its last box";
    t.ui.screenshot("primary_key_dialog_scrolled", dialog);
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
    EXPECT_EQ(result, PdtKeyResult::Cancel);
    // The columns picked meanwhile stayed in the dialog's own working state; the caller's key is
    // untouched by Cancel.
    EXPECT_THAT(key->columns, ElementsAre(3, 1));
    EXPECT_TRUE(std::ranges::none_of(t.sheet.edit_rows, &PdtColumnDef::checked)) << "every way out clears the marks";
}

TEST_P(KeyDialogTest, AMissingKeyNameKeepsTheDialogOpen)
{
    // Set by hand, so that the name is asked for whatever the DBMS under test says.
    t.sheet.dbms.asks_key_name = true;
    t.sheet.edit_rows = {t.row("id", DBI_TYPEINT)};
    std::optional<OdbPrimaryKeyDef> key;
    PdtKeyResult result = PdtKeyResult::Cancel;
    t.ui.start([&] {
        result = pdt_primary_key_dialog(t.sheet, {}, "parts", t.sheet.edit_rows, key, PdtKeyMode::WithLogOnly);
    });
    const HWND dialog = t.ui.find("Primary Key Definition - parts");
    ASSERT_TRUE(dialog);
    // With a column picked, the missing name is the only thing left to refuse.
    pick(dialog, 0);
    t.ui.click(GetDlgItem(dialog, 202));
    t.ui.settle();
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_EQ(t.ui.boxes().back().text, "Key name is required");
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 203));
    // Typed without a click first: the refusal has put the focus in the name field, and the text
    // can only arrive there for that reason.
    t.ui.type("parts_pk");
    t.ui.click(GetDlgItem(dialog, 202));
    t.ui.settle();
    // Log Only fills in the key just as OK would; the result is what tells the caller not to carry
    // it out.
    EXPECT_EQ(result, PdtKeyResult::LogOnly);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->name, "parts_pk");
    EXPECT_THAT(key->columns, ElementsAre(1));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A suite of its own, because the foreign key dialog has other control ids than the primary key
// dialog; the helpers are the same.
class ForeignKeyDialogTest : public KeyDialogTestBase {
protected:
    ForeignKeyDialogTest()
    {
        picker_id = 115;
        strip_id = 117;
    }
};
INSTANTIATE_TEST_SUITE_P(, ForeignKeyDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(ForeignKeyDialogTest, ANewForeignKeyBecomesARealKeyOfTheCreatedTable)
{
    // The referenced table must exist before the dialog opens, as its name is picked there and its
    // primary key is read from the database.
    t.database.run("create table customers (id integer primary key, name varchar(20))");
    int result = -1;
    t.ui.start([&] { result = pdt_create_table_dialog(t.sheet, {}); });
    const HWND table_dialog = t.ui.find("Create Table");
    ASSERT_TRUE(table_dialog);
    t.ui.click(GetDlgItem(table_dialog, 6050));
    t.ui.type("orders");
    for (const char* name : {"id", "customer", "placed"}) {
        t.ui.click(GetDlgItem(table_dialog, 6600 + std::min<int>(std::ssize(t.sheet.edit_rows), 7) * 5));
        t.ui.type(name);
        t.ui.press(VK_TAB);
        t.ui.type("i");
    }
    t.ui.click(GetDlgItem(table_dialog, 6510));
    const HWND selection = t.ui.find("Foreign Key Selection - orders");
    ASSERT_TRUE(selection);
    // In the selection window OK means editing the chosen key, so it is disabled while the list is
    // empty.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(selection, IDOK))) << "no key to edit yet";
    t.ui.click(GetDlgItem(selection, 104));
    const HWND dialog = t.ui.find("Foreign Key Definition - orders");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 112))) << "no Log Only inside the table dialog";
    // The DBMS's delete rules are read in whole, inside their group.
    const RECT group = GetWindowRect(GetDlgItem(dialog, 1120));
    for (int id = 1116; id <= 1119; ++id) {
        const HWND rule = GetDlgItem(dialog, id);
        if (!IsWindowVisible(rule))
            continue;
        const HDC dc = GetDC(rule);
        // A fresh device context has the system font. The control's own font must be selected, or
        // the measured width would not be that of the text on screen.
        const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(rule, WM_GETFONT))});
        const std::string text = GetWindowText(rule);
        // The text needs 13 + 4 pixels beyond its own width, so a text 80 wide fits only if the
        // control is at least 97 wide.
        EXPECT_LE(GetTextExtent(dc, text).cx + 13 + 4, GetClientRect(rule).right) << text;
        // The old font goes back before the context is released, so that the control's font does
        // not stay selected in it.
        SelectObject(dc, old);
        ReleaseDC(rule, dc);
        // Both edges are in screen coordinates, so they can be compared though the windows differ.
        EXPECT_LT(GetWindowRect(rule).right, group.right) << text;
    }
    t.ui.click(GetDlgItem(dialog, 1109));
    t.ui.type("by_customer");
    // Picks customer and placed, two columns, while the key of customers has one. OK must refuse
    // this, and unpicking placed later makes the counts agree.
    pick(dialog, 1);
    pick(dialog, 2);
    // Typing one letter here chooses customers, and the picker 1110 then follows with that table's
    // key, its row 0.
    SetFocus(GetDlgItem(dialog, 1112));
    t.ui.type("c");
    t.ui.settle();
    ASSERT_THAT(pdt_key_picking(dialog, 1110)->keys, ElementsAre(0)) << "the referenced table's key is shown";
    t.ui.screenshot("foreign_key_dialog", dialog);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_EQ(t.ui.boxes().back().text, "Number of columns in Foreign Key must match number of columns in Primary Key");
    ASSERT_TRUE(IsWindow(dialog));
    pick(dialog, 2);
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(selection, IDOK)));
    // Exactly one key is listed: the refused attempt before it has added nothing.
    EXPECT_EQ(SendMessage(GetDlgItem(selection, 101), LB_GETCOUNT), 1);
    t.ui.screenshot("foreign_key_selection", selection);

    // An edit that is cancelled leaves the key as it was.
    t.ui.click(GetDlgItem(selection, IDOK));
    const HWND again = t.ui.find("Foreign Key Definition - orders");
    ASSERT_TRUE(again);
    // Row 1 here and column number 2 in the table's key below are the same column, customer.
    EXPECT_THAT(pdt_key_picking(again, strip_id)->keys, ElementsAre(1));
    // Swaps customer for id before Escape, so the working key really differs from the stored one
    // when the edit is cancelled.
    pick(again, 1);
    pick(again, 0);
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
    ASSERT_EQ(t.sheet.current_table->foreign_keys.size(), 1U);
    EXPECT_THAT(t.sheet.current_table->foreign_keys[0].columns, ElementsAre(2));
    // The first Escape closed only the definition; this one closes the selection and gives the
    // table dialog back.
    t.ui.press(VK_ESCAPE);
    t.ui.settle();

    t.ui.click(GetDlgItem(table_dialog, 6511));
    const HWND primary = t.ui.find("Primary Key Definition - orders");
    ASSERT_TRUE(primary);
    // The helper pick reads this id, and the next dialog worked is the one for the primary key.
    // The strip's id can stay, as pick does not use it.
    picker_id = 211;
    pick(primary, 0);
    t.ui.click(GetDlgItem(primary, IDOK));
    t.ui.settle();
    t.ui.click(GetDlgItem(table_dialog, 6060));
    t.ui.settle();
    // OK in the table dialog creates the table with both keys, so the checks that follow look at
    // the database and no longer at the sheet.
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    DbiTableList found = DBI_TABLELOAD(t.session(), "orders");
    ASSERT_EQ(found.size(), 1U);
    DBI_TABLEEXPLODE(t.session(), found.front(), true);
    ASSERT_EQ(found.front().foreign_keys.size(), 1U);
    EXPECT_THAT(found.front().foreign_keys[0].columns, ElementsAre(2));
    EXPECT_EQ(found.front().foreign_keys[0].referenced_table, "customers");
    EXPECT_THAT(found.front().primary_key.value().columns, ElementsAre(1));
}

// A key read from the database shows the table it refers to and that table's key, and OK keeps the key as it was.
TEST_P(ForeignKeyDialogTest, AKeyOfTheDatabaseOpensWithTheTableItRefersTo)
{
    // The foreign key names no column of customers, so it refers to that table's primary key,
    // which the dialog has to look up by itself.
    t.database.run("create table customers (id integer primary key, name varchar(20));"
                   "create table orders (id integer primary key, customer integer references customers (id))");
    PdtTableDef& orders = t.open_for_alter("orders");
    ASSERT_EQ(orders.foreign_keys.size(), 1U);
    const OdbForeignKeyDef before = orders.foreign_keys.front();
    // The dialog edits this copy, and before stays as the measure for what OK may have changed.
    std::optional<OdbForeignKeyDef> key = before;
    PdtKeyResult result = PdtKeyResult::Cancel;
    t.ui.start([&] {
        result = pdt_foreign_key_dialog(t.sheet, {}, orders, t.sheet.edit_rows, key, PdtKeyMode::InTableDialog);
    });
    // Where the DBMS cannot drop a foreign key, the key is only shown.
    HWND dialog = t.ui.find("Foreign Key Definition - orders");
    // The two titles tell the cases apart: if no window has the plain title, the read-only one is
    // looked for.
    const bool changeable = static_cast<bool>(dialog);
    if (!changeable)
        dialog = t.ui.find("Foreign Key Definition - orders - (Read Only)");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 1112)), "customers");
    EXPECT_THAT(pdt_key_picking(dialog, 1110)->keys, ElementsAre(0)) << "the referenced table's key is shown";
    EXPECT_THAT(pdt_key_picking(dialog, strip_id)->keys, ElementsAre(1));
    // The read-only dialog has to show the same contents, checked above, and can then only be
    // cancelled.
    if (!changeable) {
        t.ui.press(VK_ESCAPE);
        t.ui.settle();
        EXPECT_EQ(result, PdtKeyResult::Cancel);
        return;
    }
    t.ui.click(GetDlgItem(dialog, IDOK));
    t.ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    EXPECT_EQ(result, PdtKeyResult::Ok);
    ASSERT_TRUE(key);
    // OK without an edit has to return the key with the table and columns it came with, although
    // the dialog rebuilds its display from the catalog.
    EXPECT_EQ(key->referenced_table, before.referenced_table);
    EXPECT_EQ(key->columns, before.columns);
}

} // namespace
} // namespace kv::test
