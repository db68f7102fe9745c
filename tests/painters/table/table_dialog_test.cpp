// The Create and Alter Table dialog as its user works it: names typed into the grid, types chosen by their first
// letter, and the table that Create makes, seen in the database.
#include "dbi/catalog.h"
#include "painters/table/dialogs/attribute_panel.h"
#include "painters/table/dialogs/table_dialog.h"
#include "painters/table/sheet/window_routines.h"
#include "platform/controls/combo_box.h"
#include "platform/display/keys.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "table_fixture.h"

#include <fmt/core.h>

#include <algorithm>

namespace kv::test {
namespace {

using testing::ElementsAre;

constexpr int name_box = 6050;
constexpr int create_button = 6060;
constexpr int log_only_button = 6061;
constexpr int help_button = 6512;

int cell(int grid_row, int column)
{
    return 6600 + grid_row * 5 + column;
}

class TableDialogTest : public testing::TestWithParam<Dbms> {
protected:
    HWND open(bool alter = false)
    {
        t.ui.start([this, alter] {
            result = alter ? pdt_alter_table_dialog(t.sheet, {}) : pdt_create_table_dialog(t.sheet, {});
        });
        dialog = t.ui.find(alter ? "Alter Table" : "Create Table");
        EXPECT_TRUE(dialog);
        return dialog;
    }

    HWND item(int id) { return GetDlgItem(dialog, id); }

    // Types a column into the empty entry row, and its type's first letters and its width when given.
    void type_column(std::string_view name, std::string_view type = {}, std::string_view width = {})
    {
        const int count = static_cast<int>(t.sheet.edit_rows.size());
        t.ui.click(item(cell(std::min(count, 7), 0)));
        t.ui.type(name);
        if (!type.empty()) {
            t.ui.press(VK_TAB);
            t.ui.type(type);
        }
        if (!width.empty()) {
            t.ui.press(VK_TAB);
            t.ui.press(VK_END);
            t.ui.type("\b\b\b\b\b");
            t.ui.type(width);
        }
    }

    int top() const { return GetScrollPos(GetDlgItem(dialog, 6054), SB_CTL); }

    DbiTableEntry exploded(std::string_view name)
    {
        DbiTableList found = DBI_TABLELOAD(t.session(), name);
        if (found.empty())
            return {};
        DBI_TABLEEXPLODE(t.session(), found.front(), true);
        return found.front();
    }

    TableSheet t{GetParam()};
    HWND dialog{};
    int result = -1;
};
INSTANTIATE_TEST_SUITE_P(, TableDialogTest, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

TEST_P(TableDialogTest, TwelveTypedColumnsBecomeARealTable)
{
    t.database.run("create table customers (id integer primary key)");
    open();
    t.ui.click(item(name_box));
    t.ui.type("orders");
    type_column("id", "i");
    type_column("customer");
    type_column("code", "c", "4");
    type_column("note", "v", "20");
    t.ui.click(item(115));
    EXPECT_EQ(GetDlgItemText(dialog, 115), "Note") << "a new column's heading is made from its name";
    t.ui.press(VK_END);
    t.ui.type("\b\b\b\bOrder's note");
    for (const char* name : {"c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12"})
        type_column(name);
    t.ui.screenshot("table_dialog_twelve_columns", dialog);
    // It fits a screen of 800 by 600 with room around it.
    EXPECT_LE(GetWindowRect(dialog).height(), 540);
    EXPECT_LE(GetWindowRect(dialog).width(), 760);
    ASSERT_EQ(t.sheet.edit_rows.size(), 12U);
    EXPECT_EQ(top(), 5) << "the last column sits in the seventh row, the entry row below it";
    pdt_scroll_by_key(VK_HOME, dialog);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(GetDlgItemText(dialog, cell(0, 0)), "id");
    pdt_scroll_by_key(VK_END, dialog);
    EXPECT_EQ(top(), 5);
    EXPECT_EQ(GetDlgItemText(dialog, cell(6, 0)), "c12");

    const RECT create_place = window_rect_in_parent(item(create_button));
    const RECT log_place = window_rect_in_parent(item(log_only_button));
    pdt_swap_controls(dialog, create_button, log_only_button);
    EXPECT_EQ(window_rect_in_parent(item(log_only_button)).top, create_place.top);
    EXPECT_EQ(window_rect_in_parent(item(create_button)).top, log_place.top);

    // The key dialogs come with the workspace; the keys are set as they would leave them.
    t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.columns = {1}};
    t.sheet.current_table->foreign_keys = {{.name = "by_customer", .columns = {2}, .referenced_table = "customers"}};
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);

    const DbiTableEntry orders = exploded("orders");
    ASSERT_EQ(orders.columns.size(), 12U);
    EXPECT_EQ(orders.columns[0].type, DBI_TYPEINT);
    EXPECT_EQ(orders.columns[1].type, DBI_TYPEINT) << "a new column takes the type of the one before";
    EXPECT_EQ(orders.columns[2].length, 4);
    EXPECT_EQ(orders.columns[3].length, 20);
    EXPECT_EQ(orders.columns[11].name, "c12");
    EXPECT_THAT(orders.primary_key.value().columns, ElementsAre(1));
    EXPECT_EQ(orders.foreign_keys.size(), 1U);
    EXPECT_TRUE(pdt_find_table("orders", t.session().userid, t.sheet));
    EXPECT_THAT(t.database.rows("select trim(kvc_cnam), kvc_hdr, kvc_jtfy from kvcatcol where kvc_tnam = 'orders' and "
                                "kvc_cnam in ('customer', 'note') order by kvc_cnam"),
        ElementsAre("customer|Customer|24", "note|Order's note|23"))
        << "headings are made from names unless typed; numbers are right-justified";
}

// A name box takes no more than the DBMS keeps of a name, so the table and column made are named as typed and
// their catalog rows are all written.
TEST_P(TableDialogTest, NamesStopAtTheLengthTheDbmsKeeps)
{
    const std::size_t longest = pdt_longest_name(t.sheet);
    if (GetParam() == Dbms::PostgreSQL)
        EXPECT_EQ(longest, 63U);
    const std::string typed_table = "t" + std::string(99, 'x');
    const std::string typed_column = "c" + std::string(99, 'x');
    open();
    t.ui.click(item(name_box));
    t.ui.type(typed_table);
    type_column(typed_column);
    const std::string table = GetDlgItemText(dialog, name_box);
    const std::string column = GetDlgItemText(dialog, cell(0, 0));
    EXPECT_EQ(table, typed_table.substr(0, longest));
    EXPECT_EQ(column, typed_column.substr(0, longest));
    t.ui.answer_box(IDNO); // no primary key
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    const DbiTableEntry made = exploded(table);
    ASSERT_EQ(made.columns.size(), 1U);
    EXPECT_EQ(made.columns[0].name, column);
    EXPECT_EQ(t.database.rows(fmt::format("select count(*) from kvcatcol where kvc_cnam = '{}'", column)),
        std::vector<std::string>{"1"});
}

// The heading and label made from a new column's name follow it when it is renamed, unless they were edited.
// A painter reads a table again only after its own changes; a column renamed by a statement run elsewhere since
// the painter read the table is there once the painter's own Alter has renamed the table.
TEST_P(TableDialogTest, AnAlterShowsTheColumnsTheDatabaseHas)
{
    if (!t.sheet.dbms.can_rename_table)
        GTEST_SKIP() << "the DBMS keeps its table names";
    t.database.run("create table parts (id integer not null primary key, label varchar(10))");
    t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "parts", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    t.database.run("alter table parts rename column label to caption");
    open(true);
    t.ui.click(item(name_box));
    t.ui.press(VK_END);
    t.ui.type("\b\b\b\b\bitems");
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    std::vector<std::string> held;
    for (const DbiColumnBlock& column : exploded("items").columns)
        held.push_back(column.name);
    ASSERT_THAT(held, ElementsAre("id", "caption"));
    std::vector<std::string> shown;
    for (const PdtColumnDef& column : t.sheet.current_table->columns)
        shown.push_back(column.name);
    EXPECT_EQ(t.sheet.current_table->name, "items");
    EXPECT_EQ(shown, held);
}

TEST_P(TableDialogTest, AMadeHeadingFollowsARenamedColumn)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("renamed");
    type_column("norder");
    type_column("picby");
    t.ui.click(item(115));
    t.ui.press(VK_END);
    t.ui.type("\b\b\b\b\bPicked by");
    for (const auto& [grid_row, name] : {std::pair{0, "order"}, {1, "pic"}}) {
        t.ui.click(item(cell(grid_row, 0)));
        t.ui.press(VK_END);
        t.ui.type(std::string(6, '\b') + name);
    }
    t.ui.click(item(cell(0, 0)));
    EXPECT_EQ(GetDlgItemText(dialog, 115), "Order") << "the panel shows the heading that follows";
    t.ui.answer_box(IDNO); // no primary key
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    EXPECT_THAT(t.database.rows("select trim(kvc_cnam), kvc_hdr, kvc_labl from kvcatcol where kvc_tnam = 'renamed' "
                                "order by kvc_cnam"),
        ElementsAre("order|Order|Order:", "pic|Picked by|Pic:"));
}

// A letter in the type cell takes the first type with that letter, whatever type the cell shows, also when typed
// again and in a new row that took the type of the row before.
TEST_P(TableDialogTest, ALetterTakesTheFirstTypeWithIt)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("lines");
    type_column("amount");
    t.ui.press(VK_TAB);
    const HWND types = item(cell(0, 1));
    // A letter that two types start with, typed on a type that stands after the first of them.
    const bool postgres = GetParam() == Dbms::PostgreSQL;
    const char letter = postgres ? 'i' : 'd';
    t.ui.type(postgres ? "bb" : "i");
    std::vector<int> with_letter;
    for (int index = 0; index < static_cast<int>(SendMessage(types, CB_GETCOUNT)); ++index)
        if (combo_text(types, index).starts_with(letter))
            with_letter.push_back(index);
    ASSERT_GE(with_letter.size(), 2U);
    ASSERT_GT(SendMessage(types, CB_GETCURSEL), with_letter[0]) << "the first lies before the type shown";
    SetFocus(types);
    t.ui.type(std::string(1, letter));
    EXPECT_EQ(SendMessage(types, CB_GETCURSEL), with_letter[0]) << combo_text(types, with_letter[0]);
    dbi_call<DBI_REQ_TYPE_FROM_COMBO>(t.session(), {cell(0, 1), dialog});
    EXPECT_EQ(t.sheet.edit_rows.at(0).type_id, dbi_take_answer<DBI_REQ_TYPE_FROM_COMBO>(t.session()).value_or(-1))
        << "the row takes the type shown";
    SetFocus(types);
    t.ui.type(std::string(1, letter));
    EXPECT_EQ(SendMessage(types, CB_GETCURSEL), with_letter[0]) << "typed again";

    // The next row takes the first's type; its letter picks the first type with it again.
    type_column("other");
    t.ui.press(VK_TAB);
    const HWND second = item(cell(1, 1));
    ASSERT_EQ(SendMessage(second, CB_GETCURSEL), with_letter[0]);
    t.ui.type(std::string(1, letter));
    EXPECT_EQ(SendMessage(second, CB_GETCURSEL), with_letter[0]);
    const std::string name = combo_text(types, with_letter[0]);
    t.ui.answer_box(IDNO); // no primary key
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    const DbiTableEntry made = exploded("lines");
    ASSERT_EQ(made.columns.size(), 2U);
    EXPECT_TRUE(equals_ignoring_case(made.columns[0].type_name, name)) << made.columns[0].type_name;
    EXPECT_TRUE(equals_ignoring_case(made.columns[1].type_name, name)) << made.columns[1].type_name;
}

// A table name with a hyphen or a letter beyond a to z is taken, as the DBMS takes it delimited, and the table is made.
TEST_P(TableDialogTest, ATableNameTheDbmsTakesDelimitedIsTaken)
{
    for (const std::string_view name : {"tbl-x2", "tbl\xe9"}) {
        open();
        const std::size_t boxes = t.ui.boxes().size();
        t.ui.click(item(name_box));
        t.ui.type(name);
        type_column("qty");
        EXPECT_EQ(t.ui.boxes().size(), boxes) << name << ": " << t.ui.boxes().back().text;
        t.ui.answer_box(IDNO); // no primary key
        t.ui.click(item(create_button));
        t.ui.settle();
        ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
        const DbiTableEntry made = exploded(name);
        ASSERT_EQ(made.columns.size(), 1U) << name;
        EXPECT_EQ(made.columns[0].name, "qty");
        t.sheet.tables.clear();
        t.sheet.current_table = nullptr;
    }
    EXPECT_EQ(t.database.rows(R"(select count(*) from "tbl-x2")"), std::vector<std::string>{"0"});
}

TEST_P(TableDialogTest, BadInputKeepsTheFocusWithItsMessage)
{
    pdt_register_table_dialogs({});
    open();
    t.ui.click(item(name_box));
    t.ui.type("bad name!");
    t.ui.click(item(cell(0, 0)));
    t.ui.settle();
    ASSERT_FALSE(t.ui.boxes().empty());
    EXPECT_EQ(t.ui.boxes().back().text, "Invalid characters are found in a table name");
    EXPECT_EQ(GetFocus(), item(name_box));

    t.ui.type("\b\b\b\b\b\b\b\b\bparts");
    type_column("id");
    type_column("id");
    t.ui.click(item(cell(2, 0)));
    t.ui.settle();
    EXPECT_EQ(t.ui.boxes().back().text, "Column id already exists");
    EXPECT_EQ(GetFocus(), item(cell(1, 0)));
    t.ui.screenshot("table_dialog_refused_name", dialog);
    t.ui.type("\b\bcode");
    t.ui.click(item(6511));
    t.ui.settle();
    EXPECT_EQ(t.ui.boxes().back().text, "The primary key dialog is not available.")
        << "a dialog that is not there says so";
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
    EXPECT_EQ(result, 0);
}

// Two cells hold values the checks refuse: the name left for Help, which does not check it, and a width typed
// after it. Leaving the one refuses it once and keeps the focus there, whichever of them it is; the other is not
// checked by the focus coming back. The boxes open as windows, so that a second one would wait to be seen.
TEST_P(TableDialogTest, TwoRefusedCellsGiveOneBoxAndKeepTheFocus)
{
    pdt_register_table_dialogs({});
    t.ui.show_boxes();
    open();
    t.ui.click(item(name_box));
    t.ui.type("bad name!");
    t.ui.click(item(help_button));
    t.ui.press(VK_RETURN); // the box that answers Help
    type_column("id");
    t.ui.press(VK_TAB);
    t.ui.press(VK_TAB);
    t.ui.press(VK_END);
    t.ui.type("\b\b\babc");
    const HWND width = item(cell(0, 2));
    ASSERT_EQ(GetFocus(), width);
    const std::size_t before = t.ui.boxes().size();
    const auto leave = [&](HWND from, HWND to, std::string_view refused) {
        SCOPED_TRACE(refused);
        const std::size_t shown = t.ui.boxes().size();
        t.ui.click(to);
        ASSERT_EQ(t.ui.boxes().size(), shown + 1);
        EXPECT_EQ(t.ui.boxes().back().text, refused);
        t.ui.press(VK_RETURN);
        t.ui.settle();
        EXPECT_EQ(t.ui.boxes().size(), shown + 1) << "then " << t.ui.boxes().back().text;
        EXPECT_EQ(GetFocus(), from);
        EXPECT_TRUE(IsWindowEnabled(dialog));
    };
    leave(width, item(name_box), "Column id has an invalid length");
    t.ui.type("\b\b\b12");
    t.ui.click(item(name_box));
    EXPECT_EQ(t.ui.boxes().size(), before + 1) << t.ui.boxes().back().text;
    EXPECT_EQ(GetFocus(), item(name_box));
    EXPECT_EQ(t.sheet.edit_rows.at(0).width, 12);
    t.ui.press(VK_END);
    t.ui.type("\b\b\b\b\b\b\b\b\b?");
    leave(item(name_box), width, "Invalid characters are found in a table name");
    t.ui.press(VK_ESCAPE);
    t.ui.settle();
    EXPECT_EQ(result, 0);
}

TEST_P(TableDialogTest, LogOnlyClosesAndChangesNothing)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("parts");
    type_column("id", "i");
    type_column("label", "v", "30");
    t.ui.answer_box(IDNO); // no primary key
    t.ui.click(item(log_only_button));
    t.ui.settle();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(DBI_TABLELOAD(t.session(), "parts").empty());
    EXPECT_TRUE(t.sheet.log_on);
    EXPECT_FALSE(t.sheet.log_file_name.empty());
    EXPECT_TRUE(t.sheet.tables.empty()) << "no new table on the workspace";
}

// The first column is char(10) on every DBMS, whatever type it lists first; a new column's display width follows
// the width typed for it, and is what the catalog keeps.
TEST_P(TableDialogTest, ANewColumnStartsAsCharTenAndIsAsWideOnScreenAsItsWidth)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("tasks");
    type_column("title");
    ASSERT_EQ(t.sheet.edit_rows.size(), 1U);
    EXPECT_EQ(t.sheet.edit_rows[0].type, DBI_TYPECHAR);
    EXPECT_EQ(t.sheet.edit_rows[0].width, 10);
    EXPECT_EQ(SendMessage(item(cell(0, 1)), CB_GETCURSEL),
        SendMessage(item(cell(0, 1)), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("char")))
        << GetDlgItemText(dialog, cell(0, 1));
    EXPECT_EQ(GetDlgItemText(dialog, cell(0, 2)), "10");
    t.ui.press(VK_TAB);
    t.ui.type("v\t");
    const std::string ten_wide = GetDlgItemText(dialog, pdt_id_width);
    t.ui.press(VK_END);
    t.ui.type("\b\b\b40\t");
    t.ui.screenshot("table_dialog_width_of_forty", dialog);
    EXPECT_NE(GetDlgItemText(dialog, pdt_id_width), ten_wide) << "the panel shows the new display width";
    type_column("done");
    t.ui.press(VK_TAB);
    t.ui.press(VK_TAB);
    t.ui.press(VK_END);
    t.ui.type("\b\b\b1\t");
    ASSERT_EQ(t.sheet.edit_rows.size(), 2U);
    const PdtColumnDef& title = t.sheet.edit_rows[0];
    const PdtColumnDef& done = t.sheet.edit_rows[1];
    ASSERT_EQ(title.width, 40);
    ASSERT_EQ(done.width, 1);
    EXPECT_EQ(title.display_width, pdt_default_display_width(t.sheet, dialog, title));
    EXPECT_EQ(done.display_width, pdt_default_display_width(t.sheet, dialog, done));
    EXPECT_GT(title.display_width, done.display_width);
    const int title_width = title.display_width;
    const int done_width = done.display_width;

    t.ui.answer_box(IDNO); // no primary key
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    EXPECT_THAT(t.database.rows("select trim(kvc_cnam), kvc_wdth from kvcatcol where kvc_tnam = 'tasks' order by 1"),
        ElementsAre(fmt::format("done|{}", done_width), fmt::format("title|{}", title_width)));
}

// Help is answered in a box in front of the dialog, which waits behind it. A Cancel clicked behind the box, and
// a column then typed, once ended the dialog under its own Help handler and reached a table that was gone.
TEST_P(TableDialogTest, WaitsBehindTheBoxThatAnswersHelp)
{
    const HWND frame = CreateWindow("static", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, {});
    t.context.frame = frame;
    t.ui.show_boxes();
    t.ui.start([this, frame] { result = pdt_create_table_dialog(t.sheet, frame); });
    dialog = t.ui.find("Create Table");
    ASSERT_TRUE(dialog);
    t.ui.click(item(help_button));
    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    t.ui.click(item(IDCANCEL));
    t.ui.click(item(cell(0, 0)));
    t.ui.type("id");
    t.ui.press(VK_RETURN); // the box goes
    ASSERT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(t.sheet.edit_rows.empty());
    type_column("id", "i");
    EXPECT_EQ(t.sheet.edit_rows.size(), 1U) << "the dialog is worked again once the box has gone";
    t.ui.click(item(IDCANCEL));
    t.ui.settle();
    EXPECT_EQ(result, 0);
    DestroyWindow(frame);
}

// The Edit list offers every style that is not a mask, and only the masks of the column's own type.
TEST_P(TableDialogTest, TheEditListOffersOnlyMasksOfTheColumnsType)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("parts");
    type_column("id", "i");
    type_column("code", "c", "11");
    const auto offered = [&](int grid_row) {
        t.ui.click(item(cell(grid_row, 0)));
        t.ui.settle();
        std::vector<std::string> names;
        const HWND list = item(34);
        for (int index = 0; index < static_cast<int>(SendMessage(list, CB_GETCOUNT)); ++index)
            names.push_back(combo_text(list, index));
        return names;
    };
    const struct {
        int grid_row;
        std::string_view offered;
        std::string_view not_offered;
    } columns[] = {{0, "#####", "MM/DD/YY"}, {0, "###,###.00", "HH:MM:SS"}, {1, "###-##-####", "#####"}};
    for (const auto& [grid_row, yes, no] : columns) {
        const std::vector<std::string> names = offered(grid_row);
        EXPECT_NE(std::ranges::find(names, yes), names.end()) << grid_row << " " << yes;
        EXPECT_EQ(std::ranges::find(names, no), names.end()) << grid_row << " " << no;
    }
    t.ui.press(VK_ESCAPE);
    t.ui.answer_box(IDNO);
    t.ui.settle();
}

TEST_P(TableDialogTest, AlterAddsAColumnTypedBelowTheLast)
{
    t.database.run("create table parts (id integer not null primary key, label varchar(10))");
    t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "parts", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    t.database.run("insert into kvcatcol (kvc_tnam, kvc_ownr, kvc_cnam, kvc_hdr) values ('parts', '"
        + t.session().userid + "', 'label', 'The~nlabel')");
    t.sheet.current_table->attributes_loaded = false;
    open(true);
    t.ui.click(item(cell(1, 0)));
    EXPECT_EQ(GetDlgItemText(dialog, 115), "The\nlabel") << "attributes not yet loaded are read first";
    type_column("weight", "i");
    t.ui.screenshot("table_dialog_alter", dialog);
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << (t.ui.boxes().empty() ? "" : t.ui.boxes().back().text);
    const DbiTableEntry parts = exploded("parts");
    ASSERT_EQ(parts.columns.size(), 3U);
    EXPECT_EQ(parts.columns[2].name, "weight");
    EXPECT_EQ(t.sheet.current_table->columns.size(), 3U);
}

TEST_P(TableDialogTest, OpensShowingOnlyTheCellsItsColumnsHave)
{
    t.database.run("create table parts (id integer not null primary key, label varchar(10))");
    t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "parts", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    open(true);
    const auto shown = [&](int grid_row, int column) { return IsWindowVisible(item(cell(grid_row, column))) != 0; };
    EXPECT_TRUE(shown(0, 1));
    EXPECT_FALSE(shown(0, 2)) << "an integer has no width";
    EXPECT_TRUE(shown(1, 2));
    EXPECT_FALSE(shown(1, 3)) << "only a decimal has a scale";
    EXPECT_TRUE(shown(2, 0)) << "the entry row";
    EXPECT_FALSE(shown(2, 1));
    EXPECT_FALSE(shown(3, 0));
    EXPECT_FALSE(shown(7, 4));
}

TEST_P(TableDialogTest, InsertAndDeleteButtonsWorkOnTheCurrentColumn)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("parts");
    for (const char* name : {"a", "b", "c"})
        type_column(name);
    const auto names = [&] {
        std::vector<std::string> found;
        for (const PdtColumnDef& row : t.sheet.edit_rows)
            found.push_back(row.name);
        return found;
    };
    // The buttons are clicked, and take the focus from the cells.
    t.ui.click(item(cell(1, 0)));
    t.ui.click(item(6052));
    EXPECT_THAT(names(), ElementsAre("a", "c"));
    EXPECT_EQ(GetDlgItemText(dialog, 115), "C") << "the column that followed is current";
    t.ui.click(item(cell(0, 0)));
    t.ui.click(item(6051));
    t.ui.type("z");
    t.ui.press(VK_TAB);
    EXPECT_THAT(names(), ElementsAre("z", "a", "c"));
    EXPECT_TRUE(t.ui.boxes().empty()) << t.ui.boxes().front().text;
    t.ui.click(item(IDCANCEL));
}

// A row made by Insert has no type until its name gets a first letter, and the buttons wait for it; left without
// a name it goes again, and the key columns move back with it.
TEST_P(TableDialogTest, AnInsertedRowLeftWithoutANameGoes)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("t1");
    type_column("a");
    type_column("b");
    t.sheet.current_table->primary_key = OdbPrimaryKeyDef{.columns = {2}};
    const auto enabled = [&](int id) { return IsWindowEnabled(item(id)) != 0; };
    const auto shown = [&](int grid_row, int column) { return IsWindowVisible(item(cell(grid_row, column))) != 0; };
    t.ui.click(item(cell(1, 0)));
    t.ui.click(item(6051));
    ASSERT_EQ(t.sheet.edit_rows.size(), 3U);
    EXPECT_EQ(GetFocus(), item(cell(1, 0)));
    EXPECT_FALSE(shown(1, 1)) << "the inserted row has no type yet";
    EXPECT_FALSE(shown(1, 2));
    EXPECT_FALSE(shown(3, 0)) << "no entry row while a row is inserted";
    EXPECT_FALSE(enabled(6051));
    EXPECT_FALSE(enabled(6052));
    EXPECT_FALSE(enabled(create_button));
    EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(3));
    t.ui.screenshot("table_dialog_inserted_row", dialog);

    t.ui.click(item(cell(0, 0)));
    t.ui.settle();
    EXPECT_TRUE(t.ui.boxes().empty()) << t.ui.boxes().front().text;
    ASSERT_EQ(t.sheet.edit_rows.size(), 2U);
    EXPECT_EQ(t.sheet.edit_rows[1].name, "b");
    EXPECT_EQ(GetDlgItemText(dialog, cell(1, 0)), "b");
    EXPECT_TRUE(shown(2, 0)) << "the entry row is back";
    EXPECT_FALSE(shown(2, 1));
    EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(2));
    for (const int id : {6051, 6052, create_button})
        EXPECT_TRUE(enabled(id)) << id;

    // A letter typed into an inserted row gives it the type of the row before, and the buttons work again.
    t.ui.click(item(cell(1, 0)));
    t.ui.click(item(6051));
    t.ui.type("z");
    EXPECT_TRUE(shown(1, 1));
    EXPECT_EQ(GetDlgItemText(dialog, cell(1, 0)), "z");
    for (const int id : {6051, 6052, create_button})
        EXPECT_TRUE(enabled(id)) << id;
    t.ui.click(item(cell(0, 0)));
    ASSERT_EQ(t.sheet.edit_rows.size(), 3U);
    EXPECT_EQ(t.sheet.edit_rows[1].name, "z");
    EXPECT_EQ(t.sheet.edit_rows[1].type, t.sheet.edit_rows[0].type);
    EXPECT_THAT(t.sheet.current_table->primary_key.value().columns, ElementsAre(3));
    t.ui.answer_box(IDNO);
    t.ui.click(item(IDCANCEL));
    t.ui.settle();
    EXPECT_EQ(result, 0);
}

// Altering, the inserted row left without a name goes once the question is answered.
TEST_P(TableDialogTest, AltersInsertedRowLeftWithoutANameGoesAfterAsking)
{
    t.database.run("create table parts (id integer not null primary key)");
    t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "parts", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    open(true);
    type_column("weight", "i");
    t.ui.click(item(cell(1, 0)));
    t.ui.click(item(6051));
    ASSERT_EQ(t.sheet.edit_rows.size(), 3U);
    t.ui.answer_box(IDYES);
    t.ui.click(item(cell(0, 0)));
    t.ui.settle();
    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_EQ(t.ui.boxes()[0].text, "You are about to delete column . Are you sure?");
    ASSERT_EQ(t.sheet.edit_rows.size(), 2U);
    EXPECT_EQ(t.sheet.edit_rows[1].name, "weight");
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << t.ui.boxes().back().text;
    const DbiTableEntry parts = exploded("parts");
    ASSERT_EQ(parts.columns.size(), 2U);
    EXPECT_EQ(parts.columns[1].name, "weight");
}

TEST_P(TableDialogTest, DeleteDropsAnExistingColumnAfterAsking)
{
    if (!t.sheet.dbms.can_delete_column)
        GTEST_SKIP() << "the DBMS keeps its columns";
    t.database.run("create table parts (id integer not null primary key, label varchar(10), note varchar(20))");
    t.sheet.tables.push_back(std::make_unique<PdtTableDef>(PdtTableDef{.name = "parts", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    open(true);
    t.ui.click(item(cell(2, 0)));
    t.ui.answer_box(IDYES);
    t.ui.click(item(6052));
    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_EQ(t.ui.boxes()[0].text, "You are about to delete column note. Are you sure?");
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << t.ui.boxes().back().text;
    const DbiTableEntry parts = exploded("parts");
    ASSERT_EQ(parts.columns.size(), 2U);
    EXPECT_EQ(parts.columns[1].name, "label");
}

TEST_P(TableDialogTest, AKeyColumnIsNotDeleted)
{
    if (!t.sheet.dbms.can_delete_column)
        GTEST_SKIP() << "the DBMS keeps its columns";
    // SQLite keeps an integer key as the rowid and lists no index for it.
    t.database.run("create table customers (id integer primary key, name varchar(20))");
    t.sheet.tables.push_back(
        std::make_unique<PdtTableDef>(PdtTableDef{.name = "customers", .owner = t.session().userid}));
    t.sheet.current_table = t.sheet.tables.back().get();
    ASSERT_TRUE(pdt_reload_table(t.sheet, {}, {}, true));
    open(true);
    t.ui.click(item(cell(0, 0)));
    t.ui.answer_box(IDYES);
    t.ui.click(item(6052));
    ASSERT_EQ(t.ui.boxes().size(), 1U);
    EXPECT_EQ(t.ui.boxes()[0].text, "Cannot delete an index column");
    EXPECT_EQ(GetDlgItemText(dialog, cell(0, 0)), "id");
    t.ui.click(item(create_button));
    t.ui.settle();
    ASSERT_EQ(result, 1) << t.ui.boxes().back().text;
    EXPECT_THAT(t.database.rows(is_postgres(GetParam())
                        ? "select column_name from information_schema.columns where table_name = 'customers' "
                          "order by ordinal_position"
                        : "select name from pragma_table_info('customers')"),
        ElementsAre("id", "name"));
}

TEST_P(TableDialogTest, TheShortListsDropDownWhole)
{
    open();
    type_column("id", "i");
    // The null option, and the justification in the panel
    for (const int id : {cell(0, 4), 6110}) {
        const HWND list = item(id);
        const auto count = SendMessage(list, CB_GETCOUNT);
        ASSERT_GT(count, 1) << id;
        RECT dropped{};
        SendMessage(list, CB_GETDROPPEDCONTROLRECT, 0, to_lparam(&dropped));
        const int closed = GetWindowRect(list).height();
        EXPECT_GE(dropped.height() - closed, count * SendMessage(list, CB_GETITEMHEIGHT)) << id;
    }
    t.ui.click(item(IDCANCEL));
}

// The widest entry of a drop-down, as its list draws it, against the room its closed field and its list give.
int widest_entry(HWND combo)
{
    const HDC dc = GetDC(combo);
    const HFONT old = SelectObject(dc, HFONT{LOWORD(SendMessage(combo, WM_GETFONT))});
    int widest = 0;
    for (int index = 0; index < SendMessage(combo, CB_GETCOUNT); ++index) {
        std::string text(static_cast<std::size_t>(SendMessage(combo, CB_GETLBTEXTLEN, index)), '\0');
        SendMessage(combo, CB_GETLBTEXT, index, to_lparam(text.data()));
        widest = std::max(widest, static_cast<int>(GetTextExtent(dc, text).cx));
    }
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    return widest;
}

TEST_P(TableDialogTest, TypesAndInitialValuesAreShownWhole)
{
    open();
    t.ui.click(item(name_box));
    t.ui.type("orders");
    type_column("placed", "da");
    ASSERT_EQ(t.sheet.edit_rows.size(), 1U);
    ASSERT_EQ(t.sheet.edit_rows[0].type, DBI_TYPEDATE);
    const HWND types = item(cell(0, 1));
    const HWND initial = item(113);
    ASSERT_GT(SendMessage(types, CB_GETCOUNT), 1);
    ASSERT_GT(SendMessage(initial, CB_GETCOUNT), 1) << "a date's initial values";
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_LE(widest_entry(types) + arrow + 6, GetClientRect(types).right) << "the list of types has a scroll bar";
    EXPECT_LE(widest_entry(initial) + arrow + 6, GetClientRect(initial).right);
    t.ui.screenshot("table_dialog_date_column", dialog);
    t.ui.click(item(IDCANCEL));
}

} // namespace
} // namespace kv::test
