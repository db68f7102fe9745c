// The database painter as its user opens it from the painter bar: the tables of the database chosen in Select
// Tables, their windows with their key icons and lines, which follow the tables when they are dragged and the
// workspace when it scrolls, and a table made with New Table.
#include "dbi/catalog.h"
#include "dbi/statements.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/data/interface.h"
#include "gf/definition/definition.h"
#include "gf/definition/handle.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/drawing.h"
#include "gf/window/geometry.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/kit/kit.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/activity_log.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/sql/sheet/painter.h"
#include "painters/table/rule_text.h"
#include "painters/table/sheet/log_commands.h"
#include "painters/table/sheet/table_window.h"
#include "painters/table/sheet/window_routines.h"
#include "painters/table/sheet/workspace.h"
#include "platform/commdlg/common_dialogs.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/menu_hints.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Works the database painter in a complete environment, with real windows, menus and dialogs on a
// real database. The DatabasePainter fixture makes two related tables, a profile and a data
// source, then a test opens the sheet with open(), picks tables with choose_tables() and goes on
// by posted commands, clicks and keys. Posted messages are handled in ui.settle(), so it stands
// between an action and the check of it. Results are read from the painter's own model through
// pdt_workspace_of(), from the windows, and from the database. Tests without a window cover the
// log writer and the two text parsers.
constexpr int id_tables = 6146;

// Reads a list box through its messages, so the result is what the user sees, in the order shown.
// A list that is empty gives an empty vector.
std::vector<std::string> lines_of(HWND list)
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating zero, while LB_GETTEXT writes one. It lands on
        // the terminator that std::string keeps behind its last character, so a line of 8
        // characters needs a string of just 8.
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), to_lparam(text.data()));
        lines.push_back(text);
    }
    return lines;
}

// Each test gets its own database, profile and environment. The constructor sets them up in the
// order they depend on each other, and tests that need a different profile write the file again
// before they call open(), since the sheet takes its settings when it opens.
struct DatabasePainter : testing::TestWithParam<Dbms> {
    DatabasePainter()
    {
        // This pair gives the workspace one of each kind of key to draw: a primary key on both
        // tables, a foreign key from invoice to customer, and an index with a known name that is
        // not part of a key.
        database.run("create table customer (id integer not null primary key, name varchar(20));"
                     "create table invoice (nr integer not null primary key, customer integer references "
                     "customer (id), total decimal(9,2));"
                     "create index invoice_total on invoice (total)");
        // There is no TableDir entry here, so Select Tables comes up by itself with the sheet.
        // Tests that want something else on the screen have to close it or write TableDir=0.
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));
        // add_data_source() appends to this file, so a list left by an earlier test has to go
        // first. Otherwise "Shop" would not be the single source, and an export would ask which
        // one to use.
        delete_file(scratch_path(".odbc.ini"));
        add_data_source("Shop");
        // The registry belongs to the process and not to one environment, so it is emptied before
        // the painters are registered for this test and again in the destructor.
        sys_clear_painter_registry();
        pdt_register_painter();
        pgft_register_painter();
        ps_register_painter();
        pdv_register_painter();
        context = sys_open_environment({});
        // Messages pumped by the test driver go through the environment's translation first, which
        // is what lets menu keys such as Alt+O work in the tests. The filter uses context at the
        // time of each message, so it relies on the environment being open while messages are
        // pumped.
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    ~DatabasePainter() override
    {
        // Opening the environment may have failed, in which case there is nothing to close. The
        // tests check the same pointer in their first line.
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // A data source of the test's database in the driver manager's list, which the syntax export asks for.
    void add_data_source(std::string_view name)
    {
        std::string section = fmt::format("[{}]\n", name);
        // The connect string has its pairs separated by semicolons, while a section of the list
        // has one pair to a line. "Driver=X;Database=Y" therefore becomes the two lines "Driver=X"
        // and "Database=Y" under the section's name.
        std::string pairs = database.connect_string();
        std::ranges::replace(pairs, ';', '\n');
        section += pairs + '\n';
        const std::string file = scratch_path(".odbc.ini");
        // Writing replaces the file, so the sections already there are read and put in front. A
        // second call thus leaves two data sources in the list.
        write_file(file, (file_exists(file) ? read_file(file) : std::string()) + section);
    }

    // What the painter bar's button does.
    HWND open()
    {
        // Started instead of called directly, since Select Tables can come up with the sheet and
        // the test has to go on while that dialog is open. open() then returns the sheet with the
        // dialog still standing over it.
        ui.start([&] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
        ui.settle();
        return sys_active_sheet(*context);
    }

    // Needs Select Tables to be open already, by itself after open() or through the tables
    // command. It ends with OK, so the chosen tables are on the workspace when it returns.
    void choose_tables(std::initializer_list<std::string_view> chosen)
    {
        const HWND dialog = ui.find("Select Tables");
        ASSERT_TRUE(dialog);
        const HWND list = GetDlgItem(dialog, id_tables);
        const std::vector<std::string> names = lines_of(list);
        // Sets the state of every line and not just of the chosen ones, so whatever was selected
        // before is cleared. With "customer" and "invoice" in the list and {"customer"} chosen,
        // the first is switched on and the second off.
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
            SendMessage(
                list, LB_SETSEL, std::ranges::find(chosen, names[static_cast<std::size_t>(i)]) != chosen.end(), i);
        // LB_SETSEL changes the selection without a notification to the dialog. The one a user's
        // click would cause is sent by hand, so that the dialog sees the selection and enables OK
        // before it is clicked.
        SendMessage(dialog, WM_COMMAND, MAKELONG(id_tables, 0), MAKELONG(list.value, LBN_SELCHANGE));
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
    }

    // Looks the table up by its shown name among the definitions that the sheet owns, and gives
    // null when it is not there. The pointer belongs to the sheet, so tests look the table up
    // again after a command that may close or reload it.
    PdtTableDef* table_named(HWND sheet, std::string_view name)
    {
        for (const PdtTablePtr& table : pdt_workspace_of(sheet)->sheet->tables)
            if (table->name == name)
                return table.get();
        return nullptr;
    }

    // A null handle stands for a table that is not on the workspace, so tests use this one call to
    // check both that a table opened and that it went.
    HWND table_window(HWND sheet, std::string_view name)
    {
        const PdtTableDef* table = table_named(sheet, name);
        return table ? table->window : HWND{};
    }

    void expand(HWND window)
    {
        // A table window answers Maximize by showing its column rows and Minimize by going back to
        // its collapsed form. Posting the command takes the same way as the window's own buttons.
        PostMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE);
        ui.settle();
    }

    // Members are destroyed from the last to the first, so the test driver with its filter goes
    // before the environment, and the database goes after both. The filter and the connection
    // never outlive what they use.
    TestDatabase database{GetParam()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

// The prefix is empty, so a test's full name starts with DatabasePainter itself. Each TEST_P runs
// once for each DBMS, with its parameter printed as the end of the name.
INSTANTIATE_TEST_SUITE_P(
    , DatabasePainter, testing::Values(Dbms::SQLite, Dbms::PostgreSQL), testing::PrintToStringParamName());

// The Data Manipulation items say on the status line which form each of them shows the rows in.
TEST_P(DatabasePainter, EachDataManipulationItemSaysItsFormOnTheStatusLine)
{
    ASSERT_TRUE(context);
    ASSERT_TRUE(open());
    choose_tables({"customer"});
    std::map<std::string, std::string> hints;
    // menu_hints() goes through the items of the Objects menu and calls the lambda for the text of
    // the status line at each of them. An item that is missing from the menu gives an empty string
    // in the map below, so the comparison fails with the expected text beside it.
    for (const auto& [item, hint] :
        test::menu_hints(ui, context->frame, "Objects", [&] { return sys_status_text(*context); }))
        hints[item] = hint;
    EXPECT_EQ(hints["Data Manipulation > Grid..."], "Data manipulation (grid)");
    EXPECT_EQ(hints["Data Manipulation > Tabular..."], "Show and change the table's rows in a tabular form");
    EXPECT_EQ(hints["Data Manipulation > FreeForm..."], "Show and change the table's rows in a freeform");
}

// A table opened by a double click in Select Tables is the selected one, and stays the current one when the
// dialog is then cancelled: the commands that follow work on the table shown selected.
TEST_P(DatabasePainter, ATableOpenedBeforeSelectTablesIsCancelledIsTheCurrentOne)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    // The starting point for the last check: customer is current before the dialog opens again, so
    // ending up with invoice shows that the double click, and not the earlier choice, decided it.
    ASSERT_EQ(pdt_workspace_of(sheet)->sheet->current_table, table_named(sheet, "customer"));

    database.run("create table extra (id integer)"); // one left in the list keeps the dialog open
    PostMessage(sheet, WM_COMMAND, 1674);
    ui.settle();
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, id_tables);
    const std::vector<std::string> names = lines_of(list);
    const auto invoice = std::ranges::find(names, "invoice");
    ASSERT_NE(invoice, names.end());
    const int item_height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0));
    ui.double_click(list, {10, static_cast<int>(invoice - names.begin()) * item_height + 2});
    ui.settle();
    ASSERT_TRUE(table_named(sheet, "invoice")) << "the double click opened it";
    ASSERT_TRUE(IsWindow(dialog)) << "and kept the dialog open";
    ui.press(VK_ESCAPE);
    ui.settle();
    // Selection is kept in two places, a flag in each table and the sheet's current_table pointer.
    // Both have to agree, since the flag is what is shown and the pointer is what commands work
    // on.
    EXPECT_TRUE(table_named(sheet, "invoice")->selected);
    EXPECT_FALSE(table_named(sheet, "customer")->selected);
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_table, table_named(sheet, "invoice"));
}

// "Show system tables" adds the catalog tables to the list, by a click or by Space, and a second click hides them.
TEST_P(DatabasePainter, ShowSystemTablesAddsAndRemovesTheSystemTables)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 800, 600);
    ASSERT_TRUE(open());
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, id_tables);
    const HWND box = GetDlgItem(dialog, 6147);
    // Reads the list again at each call, as it is refilled whenever the box changes. One catalog
    // table, kvcattbl, stands for the whole group.
    const auto shows_catalog = [&] {
        const std::vector<std::string> names = lines_of(list);
        return std::ranges::find(names, "kvcattbl") != names.end();
    };
    ASSERT_FALSE(shows_catalog());
    EXPECT_THAT(lines_of(list), testing::Contains("customer"));
    // Selects the first line so that OK is enabled before the box is clicked. Without a selection
    // to lose, the checks below on the emptied selection and the greyed OK would prove nothing.
    SendMessage(list, LB_SETSEL, 1, 0);
    SendMessage(dialog, WM_COMMAND, MAKELONG(id_tables, 0), MAKELONG(list.value, LBN_SELCHANGE));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));

    ui.click(box);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_CHECKED);
    EXPECT_TRUE(shows_catalog());
    EXPECT_THAT(lines_of(list), testing::Contains("customer"));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT), 0) << "the list is filled anew";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "so there is nothing to open";
    ui.screenshot("database_select_system_tables", context->frame);

    ui.click(box);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_FALSE(shows_catalog());

    // The box is off again at this point, so one press of Space has to switch it on. This covers
    // the keyboard way to the same refill.
    SetFocus(box);
    ui.press(VK_SPACE);
    ui.settle();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK), BST_CHECKED);
    EXPECT_TRUE(shows_catalog());
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
}

// Help in Select Tables leads to the part of the reference that tells how the workspace's tables are chosen.
TEST_P(DatabasePainter, HelpInSelectTablesLeadsToTheSheetOfTheReference)
{
    ASSERT_TRUE(context);
    ASSERT_TRUE(open());
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 209));
    ui.settle();
    // Help shows up in the driver's list of boxes, with the document and the heading it leads to
    // in the text. Checking the part after "#" makes sure that it is the right section and not
    // just the right page.
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("reference/database-painter.md#the-sheet"));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays";
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
}

// Follows one sheet from its opening through the life of its tables: chosen, expanded, collapsed,
// tiled and altered. Each part starts from what the one before it left, so the order of the blocks
// matters; customer, for instance, has to be collapsed before Tile Tables is tried on a moved
// window.
TEST_P(DatabasePainter, OpensFromThePainterBarWithTheChosenTablesCollapsed)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 800, 600);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_THAT(GetWindowText(sheet), testing::AllOf(testing::StartsWith("Database - "), HasSubstr("ODBC")));

    SysToolbarQuery query;
    // The sheet fills the query with its toolbar commands and returns how many there are. Just
    // that many entries are compared, in order, since the order is that of the buttons.
    ASSERT_EQ(SendMessage(sheet, sysm_toolbar_commands, 0, to_lparam(&query)), 8);
    EXPECT_THAT(std::vector<int>(query.commands.begin(), query.commands.begin() + 8),
        ElementsAre(1674, 1676, 1678, 1680, 1682, 1684, 1266, 1686));

    // With no TableDir in the profile, Select Tables opens by itself.
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const std::vector<std::string> names = lines_of(GetDlgItem(dialog, id_tables));
    EXPECT_THAT(names, testing::IsSupersetOf({"customer", "invoice"}));
    EXPECT_THAT(names, testing::Not(testing::Contains(HasSubstr("kvcat")))) << "no catalog tables";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "nothing chosen yet";
    ui.screenshot("database_select_tables", dialog);
    choose_tables({"customer", "invoice"});
    // The default of 9 tells a value that was never written from the 1 that is expected, so the
    // check fails if opening the sheet left the profile without an entry.
    EXPECT_EQ(SYS_PROFILE_GET_INT(context.get(), "Database", "TableDir", 9), 1);

    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer);
    ASSERT_TRUE(invoice);
    // Both open collapsed, side by side in the first row, the last opened selected.
    const RECT first = GetWindowRect(customer);
    const RECT second = GetWindowRect(invoice);
    // Equal tops put both windows in one row, and a left edge beyond the first window's right edge
    // shows that they neither overlap nor touch.
    EXPECT_EQ(first.top, second.top);
    EXPECT_GT(second.left, first.right);
    EXPECT_TRUE(table_named(sheet, "customer")->collapsed);
    EXPECT_TRUE(table_named(sheet, "invoice")->selected);
    EXPECT_FALSE(table_named(sheet, "customer")->selected);
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_table, table_named(sheet, "invoice"));
    EXPECT_TRUE(pdt_workspace_of(sheet)->objects.empty()) << "collapsed tables draw no keys";

    // Expanded, a table shows a row for each column; a click on a row makes it the current column.
    expand(customer);
    EXPECT_FALSE(table_named(sheet, "customer")->collapsed);
    EXPECT_GT(GetWindowRect(customer).bottom - GetWindowRect(customer).top, first.bottom - first.top);
    const int row_height = table_named(sheet, "customer")->layout.row_height;
    // The title row takes row_height pixels and each column row after it row_height + 3. The
    // second column therefore starts at 2 * row_height + 3, and 10 more is well inside it. With a
    // row height of 16 that is y = 45, in the row from 35 to 53.
    ui.click(customer, {10, 2 * row_height + 3 + 10});
    ui.settle();
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_column, 1) << "the row of name";
    // y = 2 lies in the title row, which belongs to the table as a whole, so the current column
    // goes back to -1, the value for none.
    ui.click(customer, {10, 2});
    ui.settle();
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_column, -1) << "the title row";
    ui.screenshot("database_painter_800", context->frame);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("database_painter_1024", context->frame);

    // Minimize collapses it again, and its keys go.
    PostMessage(customer, WM_SYSCOMMAND, SC_MINIMIZE);
    ui.settle();
    EXPECT_TRUE(table_named(sheet, "customer")->collapsed);
    // Object ids start above 0, and 0 in a key's field means that nothing is drawn for it.
    // Collapsing has to reset the field, not just hide the icon.
    EXPECT_EQ(pdt_table_window_of(customer)->primary_icon, 0u);

    // Tile Tables puts a moved table back in its row, the next one to its right.
    MoveWindow(customer, 300, 250, 180, 60, true);
    PostMessage(sheet, WM_COMMAND, pdt_command_tile);
    ui.settle();
    EXPECT_EQ(GetWindowRect(customer).top, GetWindowRect(invoice).top);
    EXPECT_GT(GetWindowRect(invoice).left, GetWindowRect(customer).right);

    // A double click on a table opens its definition; a column added there shows in its window.
    ui.double_click(invoice, {10, 5});
    ui.settle();
    const HWND alter = ui.find("Alter Table");
    ASSERT_TRUE(alter);
    EXPECT_EQ(GetDlgItemText(alter, 6050), "invoice");
    // The dialog numbers its cells five to a row from 6600, so the name cell of row 3, counted
    // from 0, is 6600 + 5 * 3 = 6615.
    ui.click(GetDlgItem(alter, 6600 + 5 * 3)); // the name cell of the empty row below the three columns
    ui.type("note");
    ui.click(GetDlgItem(alter, 6060));
    ui.settle();
    // When the dialog is still there, an error box has usually explained why, so the text of the
    // last box is added to the failure.
    ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const PdtTableDef* altered = table_named(sheet, "invoice");
    ASSERT_TRUE(altered);
    ASSERT_EQ(altered->columns.size(), 4u);
    EXPECT_EQ(altered->columns[3].name, "note");
    // The altered table keeps its window, so a handle taken before the dialog still stands for it.
    // The definition is looked up anew, as it may have been filled again from the database.
    EXPECT_EQ(altered->window, invoice);
}

// Where the foreign key's line to the referenced table ends: at the primary key icon's edge.
POINT line_end(const PdtWorkspace& workspace, PdtObjectId line)
{
    // An unknown line and a line without points both give (-1, -1). That point cannot be the
    // middle of an edge of an icon inside the workspace, so enters() then returns false and the
    // check fails without reading past the end.
    const PdtWorkspaceObject* object = pdt_find_object(workspace, line);
    return object && !object->points.empty() ? object->points.back() : POINT{-1, -1};
}

// A line enters an icon in the middle of one of its edges.
bool enters(const RECT& icon, POINT end)
{
    // The middle is counted as 10 pixels from the icon's left or top. For an icon at left 200, top
    // 50, the accepted ends are (210, 50) above, (right, 60) and (200, 60) at the sides, and (210,
    // bottom) below.
    return end == POINT{icon.left + 10, icon.top} || end == POINT{icon.right, icon.top + 10}
    || end == POINT{icon.left, icon.top + 10} || end == POINT{icon.left + 10, icon.bottom};
}

// Checks the three ways in which key drawings change place: with the dragged table, with the
// scrolled workspace, and by themselves when an icon is dragged. Two coordinate systems meet here.
// The model's rectangles are in the workspace, and the mouse and the pixels are in the window, so
// the scrolled distance is taken off for the latter.
TEST_P(DatabasePainter, RelatedTablesShowKeyIconsAndLinesThatFollowDraggingAndScrolling)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice"});
    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer && invoice);
    expand(customer);
    expand(invoice);
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    // These are references to the windows' live data, so the checks below see new ids and offsets
    // after each drag without fetching them again. They hold as long as both tables stay open.
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    const PdtTableWindow& referenced = *pdt_table_window_of(customer);

    // The primary keys, the foreign key and the index each have an icon; the foreign key a line on to the
    // referenced table's primary key icon.
    ASSERT_NE(referenced.primary_icon, 0u);
    ASSERT_NE(keys.primary_icon, 0u);
    ASSERT_EQ(keys.foreign_keys.size(), 1u);
    ASSERT_NE(keys.foreign_keys[0].icon, 0u);
    const PdtTableDef& invoice_table = *table_named(sheet, "invoice");
    const auto total = std::ranges::find(invoice_table.indexes, "invoice_total", &PdtIndexDef::name);
    ASSERT_NE(total, invoice_table.indexes.end());
    ASSERT_EQ(keys.indexes.size(), invoice_table.indexes.size());
    // A key entry names its index by the position in the table's list. The position is looked up
    // by name because a DBMS may list other indexes too, such as one it made for the primary key.
    const int total_at = static_cast<int>(total - invoice_table.indexes.begin());
    EXPECT_TRUE(std::ranges::any_of(
        keys.indexes, [&](const PdtKeyEntry& entry) { return entry.index == total_at && entry.icon != 0; }));
    // The rectangles are copied, not referred to, since they serve as the old positions once the
    // table has been dragged.
    const RECT icon = *pdt_object_rect(workspace, referenced.primary_icon);
    const RECT customer_rect = table_named(sheet, "customer")->rect;
    // The primary key icon has a fixed place beside its table, 10 pixels to the right of it and 25
    // above its top. A table with right edge 300 and top 100 has its icon at (310, 75).
    EXPECT_EQ(icon.left, customer_rect.right + 10);
    EXPECT_EQ(icon.top, customer_rect.top - 25);
    EXPECT_TRUE(enters(icon, line_end(workspace, keys.foreign_keys[0].connecting_line)));
    ui.screenshot("database_keys_1024", context->frame);
    // Three pixels to the left of the icon is free workspace, which gives the colour to compare
    // with. The pixel inside the icon only has to differ from it, so the check does not depend on
    // the picture's own colours.
    const COLORREF background = ui.pixel(sheet, {icon.left - 3, icon.top + 3});
    EXPECT_NE(ui.pixel(sheet, {icon.left + 4, icon.top + 4}), background) << "the key icon is drawn";

    // Dragging the referenced table by its caption moves its icon, and the line follows it there.
    const RECT before = GetClientRect(customer);
    // Points are given in the client area of the window, so the caption is reached with a negative
    // y, half its height above the top. The drag covers 40 pixels to the right and 200 down, and
    // the table has to move by exactly that.
    ui.drag(customer, {before.right / 2, -GetSystemMetrics(SM_CYCAPTION) / 2},
        {before.right / 2 + 40, -GetSystemMetrics(SM_CYCAPTION) / 2 + 200});
    ui.settle();
    const RECT moved = table_named(sheet, "customer")->rect;
    EXPECT_EQ(moved.left - customer_rect.left, 40);
    EXPECT_EQ(moved.top - customer_rect.top, 200);
    const RECT moved_icon = *pdt_object_rect(workspace, referenced.primary_icon);
    EXPECT_EQ(moved_icon.left, moved.right + 10);
    const POINT end = line_end(workspace, keys.foreign_keys[0].connecting_line);
    // The icon is at a new place now, so the old line's end would miss all four edge points. The
    // check passes only if the line was routed again to the icon where it stands.
    EXPECT_TRUE(enters(moved_icon, end)) << end.x << "," << end.y;
    ui.screenshot("database_keys_dragged", context->frame);

    // Scrolling the workspace moves the windows and the icons on the screen, not in the workspace: nothing is
    // computed again.
    const PdtObjectId icon_before = referenced.primary_icon;
    const PdtObjectId line_before = keys.foreign_keys[0].connecting_line;
    // pdt_get_child_rect() gives the window's place in the visible part of the sheet, while the
    // table's own rect is its place in the workspace. Scrolling changes the first and must leave
    // the second alone.
    const RECT on_screen = pdt_get_child_rect(customer);
    SendMessage(sheet, WM_VSCROLL, SB_LINEDOWN);
    SendMessage(sheet, WM_VSCROLL, SB_LINEDOWN);
    ui.settle();
    const int cell = context->system_font_cell.cy;
    // Each line scrolled is one cell of the system font, so two lines move the window up by 2 *
    // cell, 32 pixels for a cell 16 high.
    EXPECT_EQ(pdt_get_child_rect(customer).top, on_screen.top - 2 * cell);
    EXPECT_EQ(table_named(sheet, "customer")->rect.top, moved.top);
    // New ids would mean that the keys had been deleted and made again. The same ids before and
    // after show that scrolling just shifted what was there.
    EXPECT_EQ(referenced.primary_icon, icon_before);
    EXPECT_EQ(keys.foreign_keys[0].connecting_line, line_before);
    EXPECT_NE(ui.pixel(sheet, {moved_icon.left + 4, moved_icon.top + 4 - 2 * cell}), background)
        << "the icon is drawn where it now shows";

    // Dragging the foreign key's icon moves it and routes its lines anew; Tile Tables puts it back.
    const RECT fk = *pdt_object_rect(workspace, keys.foreign_keys[0].icon);
    // The icon's rectangle is in the workspace and 2 * cell of it is scrolled away, so that is
    // taken off to get the place in the sheet. map_point() then turns it into a point of the
    // invoice window, which is what the driver's drag counts from.
    const POINT grab = map_point(sheet, invoice, {fk.left + 5, fk.top + 5 - 2 * cell});
    ui.drag(invoice, grab, {grab.x + 30, grab.y + 40});
    ui.settle();
    // The drag is kept as an offset from the icon's computed place. This is what allows Tile
    // Tables to undo it by setting the offset to (0, 0).
    EXPECT_EQ(keys.foreign_keys[0].offset, (POINT{30, 40}));
    const RECT dragged = *pdt_object_rect(workspace, keys.foreign_keys[0].icon);
    EXPECT_EQ(dragged.left, fk.left + 30);
    EXPECT_EQ(dragged.top, fk.top + 40);
    PostMessage(sheet, WM_COMMAND, pdt_command_tile);
    ui.settle();
    EXPECT_EQ(keys.foreign_keys[0].offset, (POINT{0, 0}));
}

// A box that comes up while a key's icon is dragged takes the mouse and ends the drag where it stands: the
// pointer that goes on over the table afterwards, held or not, takes the icon nowhere.
TEST_P(DatabasePainter, ABoxInTheMiddleOfAKeyIconsDragEndsIt)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice"});
    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer && invoice);
    expand(customer);
    expand(invoice);
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    ASSERT_EQ(keys.foreign_keys.size(), 1u);
    const RECT fk = *pdt_object_rect(workspace, keys.foreign_keys[0].icon);
    const POINT grab = map_point(sheet, invoice, {fk.left + 5, fk.top + 5});
    // The drag is made of single steps, so that the test can stop with the button still down. The
    // offset has to follow at once, before any release, or there would be no running drag for the
    // box to interrupt.
    ui.move_mouse(invoice, grab);
    ui.mouse_down();
    ui.move_mouse(invoice, {grab.x + 30, grab.y + 40});
    ASSERT_EQ(keys.foreign_keys[0].offset, (POINT{30, 40}));

    // The box is really put on the screen here and closed by Return, instead of just being
    // answered. It has to take the mouse from the table window, as that is what ends the drag.
    ui.show_boxes();
    ui.start([&] { MessageBox(sheet, "Stopped", "Database", MB_OK); });
    ASSERT_EQ(ui.boxes().size(), 1u);
    ui.press(VK_RETURN);
    // No button release has been sent at this point. The drag has to have ended through the loss
    // of the mouse alone.
    EXPECT_FALSE(pdt_key_drag_running(invoice));
    ui.move_mouse(invoice, {10, 30}); // over the table itself
    EXPECT_EQ(keys.foreign_keys[0].offset, (POINT{30, 40}));
    ui.mouse_up();
    // A second move, now with the button up. Both this one and the one before it must leave the
    // offset at the (30, 40) reached when the box came up.
    ui.move_mouse(invoice, {20, 40});
    ui.settle();
    EXPECT_EQ(keys.foreign_keys[0].offset, (POINT{30, 40}));
}

// A table renamed in its Alter Table dialog is named anew by the foreign keys that refer to it, in the database and
// so on the tables shown that hold them. As the random input found it with seed 102, 3,492 actions in, on products.
TEST_P(DatabasePainter, ATableRenamedIsNamedAnewByTheForeignKeysShownThatReferToIt)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    // invoice has to hold its foreign key to customer before the rename, so that the later check
    // compares a changed name and not a key that was just loaded.
    ASSERT_EQ(table_named(sheet, "invoice")->foreign_keys.size(), 1u);
    ui.double_click(customer, {10, 5});
    ui.settle();
    const HWND alter = ui.find("Alter Table");
    ASSERT_TRUE(alter);
    ui.click(GetDlgItem(alter, 6050));
    // End puts the caret behind the existing name, so typing "s" turns customer into customers.
    ui.press(VK_END);
    ui.type("s");
    ui.click(GetDlgItem(alter, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(table_named(sheet, "customers"));
    // Fetched only now, since the rename may have filled the definition of invoice again. The
    // table was never touched by the user, so its new key text can come only from the rename of
    // the other one.
    const PdtTableDef* invoice = table_named(sheet, "invoice");
    ASSERT_TRUE(invoice);
    ASSERT_EQ(invoice->foreign_keys.size(), 1u);
    EXPECT_EQ(invoice->foreign_keys[0].referenced_table, "customers");
}

// A key's line starts at the row of its column. When the table window is scrolled and that row is
// no longer shown, a short arrow at the icon points to where the column is. The primary key of
// customer is followed from one state to the other here.
TEST_P(DatabasePainter, AColumnScrolledOutOfViewGetsAnArrowInsteadOfALine)
{
    ASSERT_TRUE(context);
    // Columns=1 limits an expanded table to one visible row, so the two columns of customer are
    // enough to need a scroll bar. The file is written before open(), which is when the sheet
    // reads it.
    write_file(environment_profile_path(),
        fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nColumns=1\n", database.dbparm()));
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    expand(customer);
    PdtTableDef& table = *table_named(sheet, "customer");
    ASSERT_TRUE(table.layout.scroll_bar) << "two columns, one row shown";
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    const PdtTableWindow& keys = *pdt_table_window_of(customer);
    // Looks the object up at each call, since scrolling may replace its points. A stored reference
    // could show the line from before the scroll.
    const auto points = [&] { return pdt_find_object(workspace, keys.primary_line)->points; };
    const RECT icon = *pdt_object_rect(workspace, keys.primary_icon);
    const int cx = icon.left + 10;
    // id is shown: a stub from the table's right edge to the key's bus.
    EXPECT_EQ(points()[0].x, table.rect.right);
    SendMessage(table.layout.scroll_bar, WM_LBUTTONDOWN); // a table scroll selects the table first
    // One line down makes the second column, name, the top row. That puts id, the primary key
    // column, above what is shown.
    SendMessage(customer, WM_VSCROLL, SB_LINEDOWN);
    SendMessage(customer, WM_VSCROLL, SB_ENDSCROLL);
    ui.settle();
    EXPECT_EQ(table.layout.top_row, 1);
    // id is above: an arrow up from the icon's top.
    const std::vector<POINT> arrow = points();
    // The arrow starts in the middle of the icon's top edge and goes 13 pixels up. An icon with
    // left 310 and top 75 has its arrow from (320, 75) to (320, 62).
    EXPECT_EQ(arrow[0], (POINT{cx, icon.top}));
    EXPECT_EQ(arrow[1], (POINT{cx, icon.top - 13}));
}

// Goes the whole way from the menu command to the finished table, and checks the result in both
// places: the database has the table, and the workspace shows it without a further step by the
// user.
TEST_P(DatabasePainter, NewTableMakesATableThatOpensOnTheWorkspace)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
    // Select Tables came up with the sheet and would take the input meant for Create Table, so it
    // is closed before the command is posted.
    ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();

    PostMessage(sheet, WM_COMMAND, pdt_command_new_table);
    ui.settle();
    const HWND dialog = ui.find("Create Table");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 6050));
    ui.type("parts");
    ui.click(GetDlgItem(dialog, 6600));
    ui.type("code");
    // The answer is set before the click that brings the question, because the box is answered at
    // the moment it comes up.
    ui.answer_box(IDNO); // no primary key
    ui.click(GetDlgItem(dialog, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // The count runs in the database itself. "0" shows that the table exists and is empty, while a
    // missing table would make the query fail.
    EXPECT_EQ(database.rows("select count(*) from parts"), std::vector<std::string>{"0"});
    ASSERT_TRUE(table_window(sheet, "parts"));
    EXPECT_EQ(table_named(sheet, "parts")->columns.at(0).name, "code");
    EXPECT_TRUE(table_named(sheet, "parts")->selected);
}

// The sheet survives a change of connection, but its tables belong to the old one. They close with
// their keys, the title is made again, and the sheet has to stay usable, which the reopened Select
// Tables shows.
TEST_P(DatabasePainter, ANewConnectionStartsTheSheetAfreshWithNoTablesOpen)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    choose_tables({"customer"});
    ASSERT_TRUE(table_window(sheet, "customer"));
    expand(table_window(sheet, "customer"));
    // Makes sure that keys were drawn before the change. Without it, the check that each object is
    // deleted would hold for an empty list as well.
    ASSERT_FALSE(pdt_workspace_of(sheet)->objects.empty());
    SendMessage(sheet, sysm_connection_changed);
    ui.settle();
    EXPECT_FALSE(table_window(sheet, "customer"));
    // Drawn objects stay in the workspace's map after their end and are marked as deleted, so the
    // test looks at the mark and not for an empty map.
    EXPECT_TRUE(std::ranges::all_of(pdt_workspace_of(sheet)->objects, [](const auto& each) {
        return each.second.deleted;
    })) << "no key of a closed table is left drawn";
    EXPECT_THAT(GetWindowText(sheet), testing::AllOf(testing::StartsWith("Database - "), HasSubstr("ODBC")));
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    EXPECT_TRUE(ui.find("Select Tables")) << "the sheet goes on working";
}

// With TableDir=0 the tables are not listed. The command asks for a name instead, keeps the dialog
// open for a name that does not exist, and accepts a name that is followed by other text.
TEST_P(DatabasePainter, EnterTableNameOpensATableTypedByName)
{
    ASSERT_TRUE(context);
    write_file(environment_profile_path(),
        fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nTableDir=0\n", database.dbparm()));
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(ui.find("Select Tables")) << "TableDir 0 opens nothing by itself";
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    const HWND dialog = ui.find("Enter Table Name");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    ui.click(GetDlgItem(dialog, 6050));
    ui.type("nosuch");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "The table name entered was not found.  Please try again.");
    ASSERT_TRUE(IsWindow(dialog));
    // The name ends at the comma, so "invoice, and more" opens invoice. The same rule is checked
    // without a dialog in the SplitTableName test.
    SetDlgItemText(dialog, 6050, "invoice, and more");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(table_window(sheet, "invoice"));
}

// The statements of a saved log: each ends with the line that ends in ";".
std::vector<std::string> statements_of(const std::string& text)
{
    // Undoes the layout of the saved file. Lines end in a carriage return and a line feed, a line
    // of one blank separates statements, and a statement that was broken over lines is joined
    // again with blanks. "CREATE TABLE t", "(id integer);" and " " on three lines give the single
    // statement "CREATE TABLE t (id integer)". Text after the last semicolon is not returned.
    std::vector<std::string> statements;
    std::string statement;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // Without a further line break, end is npos. The length then is larger than what is left,
        // so substr() takes the rest of the text, and the next line moves at to the end, which
        // stops the loop.
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        if (line == " ")
            continue;
        statement += (statement.empty() ? "" : " ") + line;
        if (statement.ends_with(';')) {
            // The semicolon ends the statement in the file but is not part of it, so it is taken
            // off. std::exchange() hands the text on and leaves an empty string for the next
            // statement.
            statement.pop_back();
            statements.push_back(std::exchange(statement, {}));
        }
    }
    return statements;
}

// The real test of an export is whether it can be replayed. The log is exported and saved through
// the dialogs, split into statements and run on a second, empty database. An insert that repeats a
// key then shows that the primary key was made as well as the columns.
TEST_P(DatabasePainter, AnExportedAndSavedLogCreatesTheTableInAnEmptyDatabase)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    ASSERT_TRUE(model.current_table);
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    EXPECT_TRUE(model.log_on);
    ASSERT_TRUE(model.log_window) << "the export shows the log";
    EXPECT_TRUE(IsIconic(model.log_window)) << "as an icon";
    EXPECT_EQ(GetWindowText(model.log_window), "Activity Log");
    ShowWindow(model.log_window, SW_RESTORE);
    ui.settle();
    ui.screenshot("database_activity_log", context->frame);

    // The name differs by DBMS, so that the two runs of this test do not write to the same file. A
    // file left by an earlier run is removed first, so there is nothing to replace when the log is
    // saved.
    const std::string saved = scratch_path(fmt::format("customer_{}.sql", GetParam() == Dbms::SQLite ? "lite" : "pg"));
    delete_file(saved);
    PostMessage(sheet, WM_COMMAND, pdt_command_save_log);
    ui.settle();
    const HWND dialog = ui.find("Save the log");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, file_dialog::name_edit, saved);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(model.log_not_saved);
    const std::vector<std::string> statements = statements_of(read_file(saved));
    ASSERT_FALSE(statements.empty());
    EXPECT_THAT(statements.front(), testing::StartsWith("CREATE TABLE"));

    TestDatabase empty{GetParam()};
    const DbiSessionPtr session = empty.dialog_connect();
    // DBI_STEP returns true when the statement failed, with the reason in the session's errtext,
    // so false is the good result here.
    for (const std::string& statement : statements)
        EXPECT_FALSE(DBI_STEP(*session, statement)) << statement << ": " << session->errtext;
    // The statements ran in this session's transaction. They are committed before the database is
    // used outside the session, where uncommitted tables would not show.
    DBI_COMMIT(*session);
    empty.run("insert into customer (id, name) values (1, 'first')");
    // The second row repeats the key 1. It is refused only if the log carried the primary key,
    // which the row count below confirms from the other side.
    EXPECT_ANY_THROW(empty.run("insert into customer (id, name) values (1, 'again')")) << "its primary key came too";
    EXPECT_EQ(empty.rows("select id, name from customer"), std::vector<std::string>{"1|first"});

    // Closing the log window stops logging.
    SendMessage(model.log_window, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(model.log_on);
    EXPECT_FALSE(model.log_window);
}

// The rows as the DBMS's own command-line client shows them, one a line, the values joined by "|".
std::string client_rows(const TestDatabase& database, std::string_view select)
{
    const std::string& connect = database.connect_string();
    // Nine is the length of "Database=", so start is the first character of the value, which runs
    // to the next semicolon. "Driver=X;Database=shop;Uid=y" gives "shop". When no semicolon
    // follows, the rest of the string is taken.
    const std::size_t start = connect.find("Database=") + 9;
    const std::string name = connect.substr(start, connect.find(';', start) - start);
    // The statement stands in double quotes on a shell command line. A caller whose statement has
    // quoted names writes them as \" so that the quotes reach the client and do not end the
    // argument.
    const std::string command = database.dbms() == Dbms::SQLite
        ? fmt::format("sqlite3 '{}' \"{}\"", name, select)
        : fmt::format("psql -h '{}' -U korvane -d '{}' -At -c \"{}\"", std::getenv("KORVANE_TEST_PG"), name, select);
    return run_command(command).output;
}

// Covers the basic round trip of Data Manipulation by keys: one value changed, one row inserted,
// and both saved. The result is read by the DBMS's own client, so it shows what was committed and
// not what the painter's session believes.
TEST_P(DatabasePainter, DataManipulationEditsAndSavesTheTablesRows)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (1, 'alpha'); insert into customer values (2, 'beta')");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(GetWindowText(preview), "Data Manipulation for customer");
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 2);
    ui.screenshot("database_data_manipulation", context->frame);

    ui.press(VK_TAB);
    ui.press(VK_END);
    // The five backspaces remove exactly the five letters of "alpha", with the caret put behind
    // them by End.
    ui.type("\b\b\b\b\bALPHA");
    // Leaving the cell is what passes the typed text on to the row. It also makes the second row
    // current, and the new row is inserted in front of that one.
    ui.press(VK_DOWN);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Insert"}));
    // The insertion keeps the current column, which is name, so Shift+Tab goes back to id before
    // the row is typed from its start. The tab in the typed text then moves from id to name.
    ui.press(VK_TAB, with_shift);
    ui.type("3\tgamma");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(client_rows(database, "select id, name from customer order by id"), "1|ALPHA\n2|beta\n3|gamma\n");
}

// Rows that Data Manipulation retrieved from one database are not kept once another profile connects the
// environment to another database, where a save would write them into a table that only has the same name: the
// sheet shows none until Retrieve reads the new database's own.
TEST_P(DatabasePainter, DataManipulationLetsGoOfTheRowsOfADatabaseThatAnotherProfileLeft)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 800, 600);
    database.run("insert into customer values (1, 'alpha'); insert into customer values (2, 'beta')");
    // The second database has a table of the same name whose first row is the same too. The second
    // row differs, "beta" here and "other" there, so a single value tells which database the rows
    // came from.
    TestDatabase other{GetParam()};
    other.run("create table customer (id integer not null primary key, name varchar(20));"
              "insert into customer values (1, 'alpha'); insert into customer values (2, 'other')");
    // The profile is added behind the existing text, so the current connection's settings stay and
    // "Other" becomes a second profile that can be chosen by name.
    write_file(environment_profile_path(),
        read_file(environment_profile_path())
            + fmt::format("\n[{}]\nDBMS=ODBC\nDbParm={}\n", pdx_profile_section("Other"), other.dbparm()));
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 2);
    ui.press(VK_TAB);
    ui.press(VK_END);
    // Changes "alpha" to "EDITED" and leaves the cell, but does not save. This pending change is
    // what must not reach the other database.
    ui.type("\b\b\b\b\bEDITED");
    ui.press(VK_DOWN);

    // Signs on with the other profile while the data sheet is open. The environment has one
    // connection, shared by its sheets, so the preview is affected without being touched.
    ui.start([&] { PDX_PROFILESIGNON(*context, "Database Profiles", context->frame, "Other", nullptr, false, false); });
    ui.settle();
    ASSERT_TRUE(context->connection);
    ASSERT_EQ(
        rows_of(*context->connection, "select name from customer where id = 2"), std::vector<std::string>{"other"});
    ASSERT_TRUE(IsWindow(preview));
    // Both counts are checked, since rows could be gone from view while their changes were still
    // waiting for the next save.
    EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 0);
    EXPECT_EQ(SendMessage(gridform, GFM_MODIFIED_COUNT), 0);
    // The menu works on the active sheet, so the preview is brought to the front before Save
    // Changes is chosen.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, preview.value);
    ui.settle();
    ui.screenshot("data_manipulation_on_another_database", context->frame);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
    ui.settle();
    // Neither database may have changed: the new one keeps "alpha" because the edit was let go,
    // and the old one because it was never saved there.
    EXPECT_EQ(client_rows(other, "select id, name from customer order by id"), "1|alpha\n2|other\n");
    EXPECT_EQ(client_rows(database, "select id, name from customer order by id"), "1|alpha\n2|beta\n");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Retrieve"}));
    ui.settle();
    ASSERT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 2);
    EXPECT_EQ(GFDESCRIBE(gridform, "evaluate('name', 2)").value_or(""), "other");
}

// A save that the database refuses leaves the table as it was and the connection ready for the next save, which
// stores what the first could not and says nothing. SQLite's refusal here is a full database, which ends the
// transaction of its own accord; PostgreSQL's a check that the second row fails after the first was written.
TEST_P(DatabasePainter, AFailedSaveLeavesTheTableAsItWasAndTheNextSaveStoresTheRows)
{
    ASSERT_TRUE(context);
    const bool sqlite = database.dbms() == Dbms::SQLite;
    database.run("create table tasks (id integer not null primary key, title varchar(40), done char(1));"
                 "insert into tasks values (1, 'Write report', 'n'); insert into tasks values (2, 'Second', 'n')");
    // Rows enough that the table's page has no room left for two longer titles.
    for (int id = 3; id <= 84; ++id)
        database.run(fmt::format("insert into tasks values ({}, '{:040}', 'n')", id, id));
    if (!sqlite)
        database.run("alter table tasks add constraint short_title check (id <> 2 or length(title) <= 30)");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"tasks"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(context->connection);
    DbiSession& session = *context->connection;
    // A pragma that answers a row is run when its row is read. The database can then grow no more.
    if (sqlite)
        rows_of(session, "pragma max_page_count = 1");

    const std::string long_title(40, 'y');
    // Tab goes from id to title. Ctrl+A selects the old title, so that typing replaces it, and
    // Down passes it on and goes to the same column of row 2. The last Tab passes on the second
    // title as well.
    ui.press(VK_TAB);
    ui.press('A', with_control);
    ui.type(long_title);
    ui.press(VK_DOWN);
    ui.press('A', with_control);
    ui.type(long_title);
    ui.press(VK_TAB);
    const std::string before = "1|Write report\n2|Second\n";
    const std::string saved = fmt::format("1|{0}\n2|{0}\n", long_title);
    const auto first_two = [&] {
        return client_rows(database, "select id, title from tasks where id < 3 order by id");
    };

    // What the save says: the Gridform's error dialog, which is answered, and the boxes after it.
    const auto save = [&] {
        // The driver keeps a list of the boxes since the start of the test, so the ones that
        // belong to this save are those added after this count.
        const std::size_t boxes_before = ui.boxes().size();
        std::vector<std::string> said;
        // If the menu item cannot be chosen, a line is returned in place of the empty list.
        // Otherwise a save that never ran would look like one that had nothing to say.
        if (!ui.choose_menu(context->frame, {"File", "Save Changes to Database"}))
            return std::vector<std::string>{"no Save Changes to Database"};
        // Goes on as long as a window other than the frame is active, reading and closing one
        // dialog in each turn. It ends when the frame has the activation again, so a save without
        // a message does not enter the loop.
        for (HWND dialog = GetActiveWindow(); dialog && dialog != context->frame; dialog = GetActiveWindow()) {
            said.push_back(GetDlgItemText(dialog, 111) + GetDlgItemText(dialog, 110));
            ui.click(GetDlgItem(dialog, IDOK));
            ui.settle();
        }
        for (std::size_t box = boxes_before; box < ui.boxes().size(); ++box)
            said.push_back(ui.boxes()[box].text);
        return said;
    };

    std::vector<std::string> said = save();
    // The refusal has to be told once. A second message, for example from the end of the
    // transaction, would make the list longer.
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_THAT(said[0], HasSubstr("No changes made to database."));
    // Row 1 is part of the comparison, as it is the row that could have stayed behind from a
    // half-finished save.
    EXPECT_EQ(first_two(), before);

    // Takes away what stood in the way, a larger page limit for SQLite and no check for
    // PostgreSQL, and changes nothing in the Gridform. The next save has to find the refused
    // changes still waiting.
    if (sqlite)
        rows_of(session, "pragma max_page_count = 1000000");
    else
        database.run("alter table tasks drop constraint short_title");
    said = save();
    EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
    EXPECT_EQ(first_two(), saved);
    said = save();
    EXPECT_TRUE(said.empty()) << "nothing left to save: " << testing::PrintToString(said);

    // The current cell is in the column after title in row 2. Up and Shift+Tab lead to the title
    // of row 1, which is changed once more to show that the connection and the row states are in
    // order after the failure.
    ui.press(VK_UP);
    ui.press(VK_TAB, with_shift);
    ui.press('A', with_control);
    ui.type("again");
    ui.press(VK_TAB);
    said = save();
    EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
    EXPECT_EQ(first_two(), fmt::format("1|again\n2|{}\n", long_title));
}

// A whole number keeps every digit from the cell to the table and back: an integer column holds it as a double,
// so one with more digits than that keeps is refused rather than rounded, and a big integer column holds all 19.
TEST_P(DatabasePainter, DataManipulationKeepsEveryDigitOfAWholeNumberOrRefusesIt)
{
    ASSERT_TRUE(context);
    database.run("create table exact_values (id integer not null primary key, qty integer, serial bigint)");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"exact_values"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Insert"}));
    // Both numbers lie beyond 2^53 = 9007199254740992, up to which a double holds each whole
    // number. They have 17 and 19 digits and are typed into id, an integer column, so both must be
    // refused.
    for (const char* typed : {"12345678901234567", "9223372036854775807"}) {
        ui.type(typed);
        ui.press(VK_TAB);
        ASSERT_FALSE(ui.boxes().empty()) << typed << " was taken";
        EXPECT_EQ(ui.boxes().back().text, fmt::format("Item '{}' does not pass validation test.", typed));
        // The refused text stays in the cell and the cell keeps the focus, so the user can correct
        // it. That is also why the test has to delete it before the next number.
        EXPECT_EQ(GetWindowText(GetFocus()), typed);
        ui.press(VK_END);
        // One backspace for each character typed, with the caret behind the last one, leaves the
        // cell empty.
        ui.type(std::string(std::string_view(typed).size(), '\b'));
    }
    const std::size_t refused = ui.boxes().size();
    // This is 2^53 + 1, the first whole number that a double cannot hold: it would be stored as
    // 9007199254740992. It is the closest case to the limit that still has to be refused.
    ui.type("9007199254740993");
    ui.press(VK_TAB);
    EXPECT_EQ(ui.boxes().size(), refused + 1) << "one past the doubles' whole numbers";
    ui.press(VK_END);
    ui.type(std::string(16, '\b'));
    // Fills the row with the limits of its columns: the largest 32-bit integer, the smallest one,
    // and the largest 64-bit integer, which needs all 19 digits. The tabs in the text move from
    // column to column.
    ui.type("2147483647\t-2147483648\t9223372036854775807");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
    ASSERT_EQ(ui.boxes().size(), refused + 1) << ui.boxes().back().text;
    EXPECT_EQ(client_rows(database, "select id, qty, serial from exact_values"),
        "2147483647|-2147483648|9223372036854775807\n");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Retrieve"}));
    ui.settle();
    ASSERT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 1);
    // Checks the way back as well. The numbers are turned into text by the Gridform's own
    // expression, so a digit lost on retrieval would show here even though the table holds the
    // right value.
    for (const auto& [column, value] : {std::pair{"id", "2147483647"}, std::pair{"serial", "9223372036854775807"}})
        EXPECT_EQ(GFDESCRIBE(gridform, fmt::format("evaluate('string({})', 1)", column)).value_or(""), value);

    // The widest whole number that a double keeps, which an integer of this DBMS holds too.
    if (GetParam() == Dbms::SQLite) {
        // 9007199254740991 is 2^53 - 1. An integer of SQLite takes up to 64 bits and so holds it,
        // while one of PostgreSQL ends at 2147483647, which is why this part runs for SQLite
        // alone.
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Insert"}));
        ui.type("9007199254740991");
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
        ASSERT_EQ(ui.boxes().size(), refused + 1) << ui.boxes().back().text;
        // qty was left empty in the new row and filled in the first one, so the condition picks
        // the new row without naming its id.
        EXPECT_EQ(client_rows(database, "select id from exact_values where qty is null"), "9007199254740991\n");
        // The new row stands before the current one.
        EXPECT_EQ(GFDESCRIBE(gridform, "evaluate('string(id)', 1)").value_or(""), "9007199254740991");
        std::string shown;
        GFGETITEMSTRING(gridform, 1, 1, shown);
        EXPECT_EQ(shown, "9007199254740991");
    }
    ui.screenshot("database_exact_values", context->frame);
}

// The same table's Data Manipulation shows the same headings each time it opens, and its cells are as wide as
// the columns' declared widths, so that the longest values show whole.
TEST_P(DatabasePainter, DataManipulationShowsTheSameHeadingsAndWholeValuesEachTime)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    // The values use the full declared widths. numeric(14,3) leaves 11 digits before the point and
    // 3 behind it, and with the sign and the point -12345678901.234 is 16 characters wide.
    database.run("create table wide_values (id integer not null primary key, amount numeric(14,3), phone "
                 "varchar(10), qty integer); insert into wide_values values (1, -12345678901.234, '6055550183', "
                 "2147483647)");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"wide_values"});
    std::vector<std::string> first;
    for (int opening = 0; opening < 2; ++opening) {
        PostMessage(sheet, WM_COMMAND, pdt_command_grid);
        ui.settle();
        const HWND preview = pdt_workspace_of(sheet)->preview_window;
        ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        const HWND gridform = pgft_gridform_window(preview);
        ASSERT_TRUE(gridform);
        std::vector<std::string> headings;
        for (const char* column : {"id", "amount", "phone", "qty"})
            headings.push_back(GFDESCRIBE(gridform, std::string(column) + "_t.text").value_or("?"));
        // The headings of the first opening become the measure for the second. Text that changed
        // between openings would show up as a difference without the test having to know the
        // headings beforehand.
        if (opening == 0)
            first = headings;
        EXPECT_EQ(headings, first) << "opening " << opening + 1;

        const GfHandle instance = gf_instance_of(gridform);
        const HDC dc = GetDC(gridform);
        for (const auto& [column, value] : {std::pair{"amount", "-12345678901.234"}, std::pair{"phone", "6055550183"},
                 std::pair{"qty", "2147483647"}}) {
            EXPECT_EQ(GFDESCRIBE(gridform, fmt::format("evaluate('string({})', 1)", column)).value_or(""), value);
            GfObject& object = *gf_find_object(*instance, column);
            const RECT cell = gf_object_client_rect(*instance, object, 0, GfPane::Left);
            // The object's font has to be in the device context before the text is measured. With
            // the context's default font the extent would say nothing about the width that the
            // cell needs.
            gf_select_font(*instance, object, dc);
            EXPECT_GE(cell.width(), GetTextExtent(dc, value).cx) << column << " shows its value whole";
        }
        ReleaseDC(gridform, dc);
        ui.screenshot(fmt::format("database_whole_values_{}", opening + 1), context->frame);
        // The preview is closed so that the next turn generates a new one, instead of bringing the
        // open one to the front.
        SendMessage(preview, WM_CLOSE);
        ui.settle();
    }
}

// The given values of the first row, each shown whole in its column's cell of the Gridform.
void expect_whole_values(HWND gridform, std::initializer_list<std::pair<const char*, const char*>> values)
{
    const GfHandle instance = gf_instance_of(gridform);
    const HDC dc = GetDC(gridform);
    for (const auto& [column, value] : values) {
        // The item's own text, as a script reads it.
        std::string shown;
        // The text is fetched by column number, which the column's id attribute gives. An unknown
        // column yields "0", no valid number, and the search for the object below then reports it
        // by name.
        GFGETITEMSTRING(
            gridform, 1, std::stoi(GFDESCRIBE(gridform, fmt::format("{}.id", column)).value_or("0")), shown);
        EXPECT_EQ(shown, value);
        GfObject* object = gf_find_object(*instance, column);
        // A missing column is recorded as a failure and skipped, so the other values are still
        // checked and the device context is still released at the end.
        if (!object) {
            ADD_FAILURE() << "no column " << column;
            continue;
        }
        // Rows count from 0 for the rectangle and from 1 for the item's text above, so both calls
        // mean the first row.
        const RECT cell = gf_object_client_rect(*instance, *object, 0, GfPane::Left);
        gf_select_font(*instance, *object, dc);
        EXPECT_GE(cell.width(), GetTextExtent(dc, value).cx) << column << " shows its value whole";
    }
    ReleaseDC(gridform, dc);
}

// Chooses a type in a type cell of the table dialog by keys: its first letter, then Down until it shows.
void choose_type(UiDriver& ui, HWND cell, std::string_view type)
{
    SetFocus(cell);
    ui.type(type.substr(0, 1));
    // The first letter lands on the first type that starts with it, and Down goes on from there.
    // The 40 steps are a bound, so a type that the list does not have ends in the failed check
    // below and not in an endless loop.
    for (int step = 0; step < 40 && GetWindowText(cell) != type; ++step)
        ui.press(VK_DOWN);
    ASSERT_EQ(GetWindowText(cell), type);
}

// Types a column into a row of the table dialog: its name, its type and, when given, its width and scale.
void add_column(UiDriver& ui, HWND dialog, int row, std::string_view name, std::string_view type,
    std::string_view width = {}, std::string_view scale = {})
{
    // Each row has five cells from 6600 on, with name, type, width and scale in the first four.
    // The scale of row 2 is 6600 + 2 * 5 + 3 = 6613.
    const auto cell_of = [dialog, row](int column) { return GetDlgItem(dialog, 6600 + row * 5 + column); };
    ui.click(cell_of(0));
    ui.type(name);
    choose_type(ui, cell_of(1), type);
    for (const auto& [column, text] : {std::pair{2, width}, std::pair{3, scale}}) {
        // An empty text leaves the cell as the dialog filled it for the chosen type. That is also
        // why the type is chosen before the width and scale.
        if (text.empty())
            continue;
        SetFocus(cell_of(column));
        ui.press(VK_END);
        // Removes what the dialog put into the cell, up to five digits. Backspaces in a cell that
        // is already empty do nothing, so the count need not match.
        ui.type("\b\b\b\b\b");
        ui.type(text);
    }
    // Leaves the last cell, so that its text is taken before the next row is begun or a button is
    // pressed.
    ui.press(VK_TAB);
}

// A table made with Create Table, and a column added to it with Alter Table, are as wide in the Gridforms generated
// on them as the widest values of their declared types: every digit with its sign and point, every character of a
// text. The display width that the dialog stores for each column is what both Gridforms take.
TEST_P(DatabasePainter, TheWidestValuesOfAMadeTableShowWholeInTheGridformsOnIt)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ui.click(GetDlgItem(ui.find("Select Tables"), IDCANCEL));
    ui.settle();
    const bool postgres = GetParam() == Dbms::PostgreSQL;
    // The dialog offers the types under the names that the connected DBMS uses, so the same column
    // needs a different text for each of the two.
    const std::string integer = postgres ? "int4" : "integer";
    const std::string decimal = postgres ? "numeric" : "decimal";
    // A big integer is declared by its type alone, with no width to size it by.
    const std::string big_integer = postgres ? "int8" : "bigint";

    PostMessage(sheet, WM_COMMAND, pdt_command_new_table);
    ui.settle();
    const HWND create = ui.find("Create Table");
    ASSERT_TRUE(create);
    ui.click(GetDlgItem(create, 6050));
    ui.type("widest");
    add_column(ui, create, 0, "id", integer);
    add_column(ui, create, 1, "qty", integer);
    add_column(ui, create, 2, "price", decimal, "12", "2");
    add_column(ui, create, 3, "phone", "varchar", "10");
    add_column(ui, create, 4, "serial", big_integer);
    ui.screenshot("database_widest_create", create);
    ui.answer_box(IDNO); // no primary key
    ui.click(GetDlgItem(create, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(create)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);

    PostMessage(sheet, WM_COMMAND, pdt_command_definition);
    ui.settle();
    const HWND alter = ui.find("Alter Table");
    ASSERT_TRUE(alter);
    // The table has five columns in rows 0 to 4, so row 5 is the empty one behind them. Adding a
    // column here tests the display width that Alter Table stores, beside those that Create Table
    // stored.
    add_column(ui, alter, 5, "total", decimal, "14", "3");
    ui.click(GetDlgItem(alter, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Each value is as wide as its type allows. decimal(12,2) has 10 digits before the point, so
    // -9999999999.99 is the widest, and for numeric(14,3) it is 11 digits and 3 decimals. The most
    // negative integers are one character wider than the positive ones because of the sign.
    database.run("insert into widest values (-2147483648, 2147483647, -9999999999.99, '6055550183', "
                 "-9223372036854775808, -99999999999.999)");
    const std::initializer_list<std::pair<const char*, const char*>> widest{{"id", "-2147483648"},
        {"qty", "2147483647"}, {"price", "-9999999999.99"}, {"phone", "6055550183"}, {"serial", "-9223372036854775808"},
        {"total", "-99999999999.999"}};

    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(pgft_gridform_window(preview));
    expect_whole_values(pgft_gridform_window(preview), widest);
    ui.screenshot("database_widest_grid", context->frame);
    SendMessage(preview, WM_CLOSE);
    ui.settle();

    // A Gridform made on the same table in the Gridform painter, with a Quick Select of its columns.
    kvc_init_library();
    // The Gridform painter is not among those that the fixture registers, so this test adds it
    // before opening it.
    dav_register_painter();
    ui.start([&] { DAV_CREATE({}, 0, 0, nullptr, *context); });
    ui.settle();
    ui.click(GetDlgItem(GetActiveWindow(), pl_control::new_button));
    ui.settle();
    const HWND choices = ui.find("New Gridform");
    ASSERT_TRUE(choices);
    ui.click(GetDlgItem(choices, 116)); // Grid
    ui.press(VK_RETURN);
    const HWND quick = ui.find("Quick Select");
    ASSERT_TRUE(quick);
    const HWND tables = GetDlgItem(quick, 6810);
    // Starting from -1 searches the list from its first line, and the exact search does not stop
    // at a longer name that begins with the same letters.
    const LRESULT at = SendMessage(tables, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam("widest"));
    ASSERT_GE(at, 0);
    RECT line;
    SendMessage(tables, LB_GETITEMRECT, static_cast<WPARAM>(at), to_lparam(&line));
    ui.click(tables, line.center());
    ui.click(GetDlgItem(quick, 6813)); // all columns
    ui.click(GetDlgItem(quick, IDOK));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    ui.settle();
    const HWND designed = pgft_gridform_window(sys_active_sheet(*context));
    ASSERT_TRUE(designed) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Both Gridforms are measured against the same values. The first was generated by the database
    // painter and this one by the Gridform painter, so a width stored wrongly, or read by just one
    // of them, would show.
    expect_whole_values(designed, widest);
    ui.screenshot("database_widest_quick_select", context->frame);
}

// A column name is checked as a table name is: one with a hyphen or a letter beyond a to z is taken, as the DBMS
// takes it delimited, in Create Table and in Alter Table; one with a dot is refused. The Gridform made on the table
// reads and writes such columns.
TEST_P(DatabasePainter, AColumnNameTheDbmsTakesDelimitedIsMadeAndItsGridformWritesIt)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ui.click(GetDlgItem(ui.find("Select Tables"), IDCANCEL));
    ui.settle();
    const std::string integer = GetParam() == Dbms::PostgreSQL ? "int4" : "integer";

    PostMessage(sheet, WM_COMMAND, pdt_command_new_table);
    ui.settle();
    const HWND create = ui.find("Create Table");
    ASSERT_TRUE(create);
    ui.click(GetDlgItem(create, 6050));
    ui.type("marks");
    add_column(ui, create, 0, "id", integer);
    // The count is taken before the two unusual names are typed. A refusal adds a box, so an
    // unchanged count means that both were taken.
    const std::size_t boxes = ui.boxes().size();
    add_column(ui, create, 1, "col-x", "varchar", "10");
    // The byte E9 is a small e with an acute accent in the program's character set, the letter
    // beyond a to z that this test needs.
    add_column(ui, create, 2, "col\xe9", integer);
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
    ui.click(GetDlgItem(create, 6600 + 3 * 5));
    // The dot is refused because it separates an owner from a name. Leaving the cell triggers the
    // check, and the focus has to come back to the same cell, so that the text can be corrected in
    // place.
    ui.type("col.z");
    ui.press(VK_TAB);
    ASSERT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_EQ(ui.boxes().back().text, "Invalid characters are found in a column col.z name");
    EXPECT_EQ(GetFocus(), GetDlgItem(create, 6600 + 3 * 5));
    // Five backspaces remove "col.z", and the corrected name is typed over it. It goes through the
    // same check again on the following Tab, this time without a box.
    ui.type("\b\b\b\b\bcol-z");
    ui.press(VK_TAB);
    ui.screenshot("database_delimited_columns", create);
    ui.answer_box(IDNO); // no primary key
    ui.click(GetDlgItem(create, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(create)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Counted after the question about the primary key, so that this expected box is not taken for
    // a complaint in the checks below.
    const std::size_t made = ui.boxes().size();

    PostMessage(sheet, WM_COMMAND, pdt_command_definition);
    ui.settle();
    const HWND alter = ui.find("Alter Table");
    ASSERT_TRUE(alter);
    add_column(ui, alter, 4, "col-y", integer);
    ui.click(GetDlgItem(alter, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(ui.boxes().size(), made) << ui.boxes().back().text;
    database.run("create unique index marks_id on marks (id)"); // the key that lets the Gridform write rows

    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(ui.boxes().size(), made) << ui.boxes().back().text;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Insert"}));
    // The tabs lead through the columns in the order in which they were made: id, col-x, the
    // accented one, col-z, and col-y from Alter Table. The client's row has to show the values in
    // the same order.
    ui.type("1\tx1\t7\t9\t8");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
    EXPECT_EQ(ui.boxes().size(), made) << ui.boxes().back().text;
    EXPECT_EQ(client_rows(database, "select * from marks"), "1|x1|7|9|8\n");
    ui.screenshot("database_delimited_columns_grid", context->frame);
}

// The middle of a column's cell in a row from 1, in the Gridform's client area.
POINT cell_middle(HWND gridform, std::string_view column, int32_t row)
{
    const GfHandle instance = gf_instance_of(gridform);
    GfObject* object = instance ? gf_find_object(*instance, column) : nullptr;
    // The row is given from 1, as the Gridform's messages count, and the rectangle wants it from
    // 0. For a column that does not exist the point is outside the client area, so a click there
    // reaches no cell.
    return object ? gf_object_client_rect(*instance, *object, row - 1, GfPane::Left).center() : POINT{-1, -1};
}

// A click on a cell makes it the current one, with the caret in it, as the keys do.
TEST_P(DatabasePainter, DataManipulationMovesToTheClickedCell)
{
    ASSERT_TRUE(context);
    database.run("insert into customer values (1, 'alpha'); insert into customer values (2, 'beta')");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);

    ui.click(gridform, cell_middle(gridform, "name", 2));
    EXPECT_EQ(SendMessage(gridform, GFM_GET_ROW), 2);
    EXPECT_EQ(SendMessage(gridform, GFM_GET_COLUMN), 2);
    // The message returns the handle of the edit control as a number, which is put back into an
    // HWND to compare it with the window that has the focus. The control being over the right cell
    // shows in its text, "beta".
    const HWND editor = HWND{static_cast<uint16_t>(SendMessage(gridform, GFM_GET_EDIT_WINDOW))};
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(GetWindowText(editor), "beta");
}

// Tab to a column beyond the view scrolls only as far as it takes to show the whole cell.
TEST_P(DatabasePainter, TabToAColumnBeyondTheViewScrollsOnlyUntilItShows)
{
    ASSERT_TRUE(context);
    // The declared widths add up to far more than the window, which keeps phone out of view at
    // first. The check below the measurement makes sure of it, since otherwise Tab would have no
    // reason to scroll.
    database.run("create table wide (id integer not null primary key, name varchar(40), city varchar(40), "
                 "note varchar(60), region varchar(40), phone varchar(10)); insert into wide values (1, 'a', 'b', 'c', "
                 "'d', 'e')");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"wide"});
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    const GfHandle instance = gf_instance_of(gridform);
    const auto cell = [&](std::string_view column) {
        return gf_object_client_rect(*instance, *gf_find_object(*instance, column), 0, GfPane::Left);
    };
    const int width = GetClientRect(gridform).width();
    ASSERT_GT(cell("phone").right, width) << "the last column starts out of view";
    // Five tabs go from column 1 to column 6, the last one.
    for (int tab = 0; tab < 5; ++tab)
        ui.press(VK_TAB);
    ASSERT_EQ(SendMessage(gridform, GFM_GET_COLUMN), 6);
    ui.screenshot("database_tab_to_last_column", context->frame);
    // The three checks together fix the scrolled distance: the right edge of the cell is in view,
    // its left edge is too, and the right edge lies within 30 pixels of the window's. Scrolling
    // further than needed would leave a wider gap on the right.
    EXPECT_LE(cell("phone").right, width);
    EXPECT_GT(cell("phone").left, 0) << "not scrolled to the left edge";
    EXPECT_GE(cell("phone").right, width - 30) << "no further than it takes";
}

// Types a new table into the Create Table dialog, each column taking the type of the first, and presses a button.
void type_new_table(UiDriver& ui, HWND sheet, std::string_view name, std::initializer_list<std::string_view> columns,
    int button, bool keyed_by_first = false)
{
    // Used for creating and for logging alone, which differ just by the button pressed. The dialog
    // has to be gone at the end, so a caller can rely on the work being finished or the failure
    // being recorded.
    PostMessage(sheet, WM_COMMAND, pdt_command_new_table);
    ui.settle();
    const HWND dialog = ui.find("Create Table");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, 6050));
    ui.type(name);
    int row = 0;
    for (const std::string_view column : columns) {
        ui.click(GetDlgItem(dialog, 6600 + 5 * row++));
        // "name:t" takes the first type starting with t.
        ui.type(column.substr(0, column.find(':')));
        if (column.find(':') != std::string_view::npos) {
            ui.press(VK_TAB);
            ui.type(column.substr(column.find(':') + 1));
        }
    }
    ui.answer_box(keyed_by_first ? IDYES : IDNO); // a primary key?
    ui.click(GetDlgItem(dialog, button));
    ui.settle();
    // The answer Yes leads to the key's own dialog before the table is made. Alt+C goes to the
    // columns, Space chooses the first one and Return closes the dialog. The table dialog is still
    // open then, so its button is pressed a second time to do the work.
    if (keyed_by_first) {
        const HWND key = ui.find(fmt::format("Primary Key Definition - {}", name));
        ASSERT_TRUE(key);
        ui.press('C', with_alt);
        ui.press(VK_SPACE);
        ui.press(VK_RETURN);
        ui.settle();
        ASSERT_FALSE(IsWindow(key)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        ui.click(GetDlgItem(dialog, button));
        ui.settle();
    }
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
}

// A table named by a reserved word, with columns named by reserved words and with blanks, is made, logged, shown
// by Data Manipulation and exported; every statement delimits those names.
TEST_P(DatabasePainter, NamesThatNeedQuotesWorkInEveryStatementThePainterWrites)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;

    // Log Only writes the statements without running them. The same table can therefore be created
    // for real further down, which would fail if this call had made it.
    type_new_table(ui, sheet, "group", {"from", "select", "my col", "unit cost"}, 6061);
    ASSERT_TRUE(model.log_window) << "Log Only shows the log";
    EXPECT_TRUE(IsIconic(model.log_window));
    for (const auto& [width, height] : {std::pair(800, 600), std::pair(1024, 768)}) {
        ui.resize(context->frame, width, height);
        ui.screenshot(fmt::format("database_log_only_{}", width), context->frame);
    }
    const std::string logged = read_file(model.log_file_name);
    EXPECT_THAT(logged, HasSubstr(R"(CREATE TABLE "group")"));
    EXPECT_THAT(logged, HasSubstr(R"("my col")"));
    // Creating a table leaves rows for its columns in the catalog. None for "group" shows that
    // neither the statement nor the catalog entries were carried out.
    EXPECT_TRUE(database.rows("select * from kvcatcol where kvc_tnam = 'group'").empty()) << "nothing ran";

    // "select" becomes the primary key and "group" an integer, so a reserved word is used in a key
    // and as a plain column, in a table that is itself named by one.
    type_new_table(ui, sheet, "order", {"select", "group:i"}, 6060, true);
    database.run(R"(insert into "order" values ('a', 1))");
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    ASSERT_TRUE(pdt_workspace_of(sheet)->preview_window) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(SendMessage(pgft_gridform_window(pdt_workspace_of(sheet)->preview_window), GFM_ROW_COUNT), 1);
    type_new_table(ui, sheet, "group", {"from", "select", "my col", "unit cost"}, 6060);
    database.run(R"(insert into "group" values ('a', 'b', 'c', 'd'))");
    // The inner quotes are escaped for the shell that runs the client. trim() takes off the blanks
    // with which a fixed-width character type fills its values.
    EXPECT_EQ(client_rows(database, R"(select trim(\"from\"), trim(\"unit cost\") from \"group\")"), "a|d\n");

    ASSERT_TRUE(model.current_table);
    EXPECT_EQ(model.current_table->name, "group");
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), 1);
    SendMessage(preview, WM_CLOSE);
    ui.settle();

    // A view whose text the DBMS gives back with its own ";" is logged with one.
    database.run(R"(create view v_group as select "from", "my col" from "group" where "select" = 'b')");
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    choose_tables({"v_group"});
    ASSERT_TRUE(model.current_table);
    ASSERT_EQ(model.current_table->name, "v_group");
    // The log still holds the statements of the tables made above. It is emptied, so that the text
    // read afterwards begins with the view's statement.
    PDX_CLEARLOGFILE(model.log_file_name);
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const std::string exported = read_file(model.log_file_name);
    EXPECT_THAT(exported, testing::StartsWith("CREATE VIEW v_group AS"));
    EXPECT_THAT(exported, testing::Not(HasSubstr(";;")));
}

// Tables named by reserved words of the DBMS or in mixed case, made in the painter or outside it, show their rows.
TEST_P(DatabasePainter, DataManipulationShowsTheRowsOfTablesNamedByReservedWords)
{
    ASSERT_TRUE(context);
    // Three cases side by side: a table named by a reserved word, a name in mixed case for both
    // table and column, and a table whose name and columns are all reserved words, with a
    // character key in place of a number.
    database.run(R"(create table "limit" (id integer not null primary key, name varchar(10));)"
                 R"(insert into "limit" values (1, 'one');)"
                 R"(create table "MixedCase" (id integer not null primary key, "Name" varchar(20));)"
                 R"(insert into "MixedCase" values (1, 'Ann'); insert into "MixedCase" values (2, 'Bob');)"
                 R"(create table "order" ("select" char(10) not null primary key, "group" bigint, "having" smallint);)"
                 R"(insert into "order" values ('a', 1, 1); insert into "order" values ('b', 2, 2))");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    // SQLite keeps the case of a name but does not tell it apart, so the painter shows such names in lower case.
    const char* mixed_case = GetParam() == Dbms::SQLite ? "mixedcase" : "MixedCase";
    // Each entry has the name as the painter shows it, the number of rows to expect, and a value
    // that fits the type of the second column, text for two of the tables and a number for
    // "order".
    const struct {
        const char* name;
        int rows;
        const char* typed; // into the first row's second column
    } tables[] = {{"limit", 1, "X"}, {"order", 2, "7"}, {mixed_case, 2, "Y"}};
    for (const auto& [name, rows, typed] : tables) {
        PostMessage(sheet, WM_COMMAND, pdt_command_tables);
        ui.settle();
        choose_tables({name});
        ASSERT_EQ(pdt_workspace_of(sheet)->sheet->current_table->name, name);
        PostMessage(sheet, WM_COMMAND, pdt_command_grid);
        ui.settle();
        const HWND preview = pdt_workspace_of(sheet)->preview_window;
        ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        const HWND gridform = pgft_gridform_window(preview);
        ASSERT_TRUE(gridform);
        EXPECT_EQ(SendMessage(gridform, GFM_ROW_COUNT), rows) << name;
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        // A row changed there is saved to the table.
        ui.press(VK_TAB);
        ui.press(VK_END);
        // The values to be replaced are "one", "1" and "Ann", so four backspaces clear each of
        // them, and those too many have no effect. Shift+Tab then leaves the cell, so that the
        // value is taken before the save.
        ui.type(std::string("\b\b\b\b") + typed);
        ui.press(VK_TAB, with_shift);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"})) << name;
        ui.settle();
        EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
        SendMessage(preview, WM_CLOSE);
        ui.settle();
    }
    // Read by the client under the real names, with the case kept, since the painter may show a
    // table under a lower-case one. In "order" the change went to the group column of the first
    // row, so 1 became 7.
    EXPECT_EQ(client_rows(database, R"(select id, name from \"limit\")"), "1|X\n");
    EXPECT_EQ(client_rows(database, R"(select trim(\"select\"), \"group\" from \"order\" order by 1)"), "a|7\nb|2\n");
    EXPECT_EQ(client_rows(database, R"(select id, \"Name\" from \"MixedCase\" order by 1)"), "1|Y\n2|Bob\n");

    // Its exported syntax makes the same table again.
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    // The last table opened in the loop is still the current one, and it is the one to export.
    ASSERT_EQ(model.current_table->name, mixed_case);
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const std::string exported = read_file(model.log_file_name);
    if (GetParam() != Dbms::SQLite) {
        EXPECT_THAT(exported, HasSubstr(R"(CREATE TABLE "MixedCase")"));
        EXPECT_THAT(exported, HasSubstr(R"("Name" varchar(20))"));
    }
}

// Follows the extended attributes of one column from the dialogs into the catalog and from there
// into a generated Gridform. Rule and format are stored under their own names, and the column's
// catalog row just refers to them, so both sides are checked. At the end the rule has to work as
// well as be shown.
TEST_P(DatabasePainter, AttributesSetOnAColumnReachANewGridformAndItsRuleRefusesBadInput)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    database.run("insert into customer values (1, 'alpha')");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    expand(customer);
    const int row_height = table_named(sheet, "customer")->layout.row_height;
    // The second column's row, as in the other tests: the title and one column row above it take 2
    // * row_height + 3 pixels, and 10 more is inside the row.
    const POINT name_row{10, 2 * row_height + 3 + 10};

    // A new rule, made in the column's validation dialog, becomes the column's.
    ui.right_click(customer, name_row);
    // The empty first argument means the popup menu that is open, in place of a window's menu bar.
    ASSERT_TRUE(ui.choose_menu({}, {"Validation..."}));
    ui.settle();
    const HWND validation = ui.find("Column Validation for name");
    ASSERT_TRUE(validation);
    ui.click(GetDlgItem(validation, 6915)); // New...
    ui.settle();
    const HWND rule = ui.find("Input Validation");
    ASSERT_TRUE(rule);
    EXPECT_EQ(GetDlgItemText(rule, 6923), "'Item ~'' + @name + '~' does not pass validation test.'");
    ui.screenshot("database_rule_dialog", rule);
    SetDlgItemText(rule, 6891, "short_name");
    // The expression names two columns, @name and @other, and a rule can be bound to one alone.
    // The box and the dialog that stays open show that it is refused on OK, and the shorter text
    // is then taken in the same dialog.
    SetDlgItemText(rule, 6911, "len(@name) < 6 and @name <> @other");
    ui.click(GetDlgItem(rule, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Only one column can be referenced in an expression");
    SetDlgItemText(rule, 6911, "len(@name) < 6");
    ui.click(GetDlgItem(rule, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(rule)) << ui.boxes().back().text;
    ui.screenshot("database_column_validation", validation);
    ui.click(GetDlgItem(validation, 6913)); // OK
    ui.settle();
    ASSERT_FALSE(IsWindow(validation));
    // The rule's text is in its own catalog table under the rule's name. The column's row holds
    // the name "short_name" and not the text, so a rule can be shared by columns.
    EXPECT_EQ(database.rows("select kvv_vald from kvcatvld where kvv_name = 'short_name'"),
        std::vector<std::string>{"len(@name) < 6"});
    EXPECT_EQ(
        database.rows("select kvc_ptrn from kvcatcol where kvc_cnam = 'name'"), std::vector<std::string>{"short_name"});

    // A new format, defined from the column's display dialog.
    ui.right_click(customer, name_row);
    ASSERT_TRUE(ui.choose_menu({}, {"Display..."}));
    ui.settle();
    const HWND display = ui.find("Column Display Format for name");
    ASSERT_TRUE(display);
    // A bitmap has no case: the list goes, and the sunken frame around it, though a group lies behind it.
    const RECT text_case = window_rect_in_parent(GetDlgItem(display, 6113));
    ui.click(GetDlgItem(display, 6125));
    ui.settle();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(display, 6113)));
    // One pixel above the place of the hidden list was part of its frame. The plain face colour
    // there shows that the frame went with the list and that what lies behind was painted again.
    EXPECT_EQ(ui.pixel(display, {text_case.center().x, text_case.top - 1}), GetSysColor(COLOR_BTNFACE));
    ui.click(GetDlgItem(display, 6125));
    ui.settle();
    ui.click(GetDlgItem(display, 401)); // New...
    ui.settle();
    const HWND naming = ui.find("Display Format Definition");
    ASSERT_TRUE(naming);
    SetDlgItemText(naming, 6891, "shout");
    ui.click(GetDlgItem(naming, IDOK));
    ui.settle();
    const HWND text = ui.find("Display String Formats");
    ASSERT_TRUE(text);
    SetDlgItemText(text, 111, "!@@@@@@@@");
    ui.click(GetDlgItem(text, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(text));
    ui.screenshot("database_column_display", display);
    ui.click(GetDlgItem(display, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(display));
    EXPECT_EQ(
        database.rows("select kvc_mask from kvcatcol where kvc_cnam = 'name'"), std::vector<std::string>{"shout"});

    // A heading, and a bold data font for the table.
    ui.right_click(customer, name_row);
    ASSERT_TRUE(ui.choose_menu({}, {"Header..."}));
    ui.settle();
    const HWND heading = ui.find("Column Header for customer.name");
    ASSERT_TRUE(heading);
    SetDlgItemText(heading, 6105, "Customer Name");
    ui.click(GetDlgItem(heading, IDOK));
    ui.settle();
    ui.right_click(customer, {10, 2});
    ASSERT_TRUE(ui.choose_menu({}, {"Font..."}));
    ui.settle();
    const HWND font = ui.find("Font");
    ASSERT_TRUE(font);
    // The state is read before the click, which turns it round. The expected weight depends on it:
    // 700 if the box was off, and 400 if bold was already set.
    const bool bold = IsDlgButtonChecked(font, 6172) != 0;
    ui.click(GetDlgItem(font, 6172));
    const std::size_t boxes = ui.boxes().size();
    ui.click(GetDlgItem(font, IDOK));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;

    // The Gridform that Data Manipulation generates shows them all.
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND gridform = pgft_gridform_window(preview);
    ASSERT_TRUE(gridform);
    // The Gridform gives the format back in quotes, with the text behind the name "shout" and not
    // the name itself.
    EXPECT_EQ(GFDESCRIBE(gridform, "name.format"), "\"!@@@@@@@@\"");
    EXPECT_THAT(GFDESCRIBE(gridform, "name.validation").value_or(""), HasSubstr("len("));
    EXPECT_EQ(GFDESCRIBE(gridform, "name_t.text"), "Customer Name");
    EXPECT_EQ(GFDESCRIBE(gridform, "name.font.weight"), bold ? "400" : "700");

    // The rule refuses a name of six letters as it is typed.
    ui.press(VK_TAB);
    ui.press(VK_END);
    // "alpha" has 5 letters and passes len(@name) < 6. "longer" has 6, so the condition 6 < 6 is
    // false and the value is refused when Down tries to leave the cell.
    ui.type("\b\b\b\b\blonger");
    ui.press(VK_DOWN);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("does not pass validation test"));
    ui.screenshot("database_rule_refused", context->frame);
}

// A comment is stored as the dialog takes it: each line break counts as the four characters it is stored as, so
// the dialog takes no more than the catalog holds.
TEST_P(DatabasePainter, ACommentWithLineBreaksIsStoredAsTheDialogTookIt)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    ui.right_click(customer, {10, 2});
    ASSERT_TRUE(ui.choose_menu({}, {"Comment..."}));
    ui.settle();
    const HWND dialog = ui.find("Comments for customer");
    ASSERT_TRUE(dialog);
    const int beeps = ui.beeps();
    // 250 letters and a line break that is stored as the four characters ~r~n make 254, which
    // fills the comment. The next letter would be number 255, so it is refused with a beep and is
    // missing from the stored text.
    ui.type(std::string(250, 'a'));
    ui.press(VK_RETURN, with_control);
    ui.type("z");
    EXPECT_EQ(ui.beeps(), beeps + 1) << "the letter would not be stored";
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_EQ(database.rows("select kvt_cmnt from kvcattbl where kvt_tnam = 'customer'"),
        std::vector<std::string>{std::string(250, 'a') + "~r~n"});
}

// A comment that the catalog refuses is offered again as typed, after the box that says why, so that it can be
// stored once the catalog takes it again: a table's comment, and a column's.
TEST_P(DatabasePainter, ACommentTheCatalogRefusesIsKeptInItsDialog)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    expand(customer);
    const int row_height = table_named(sheet, "customer")->layout.row_height;
    // The same steps run for a table and for a column. An entry gives the place to click, the
    // title of the dialog, the catalog table to block and the query that reads the stored comment.
    const struct {
        POINT at;
        const char* dialog;
        const char* catalog;
        const char* stored;
    } cases[] = {
        {{10, 2}, "Comments for customer", "kvcattbl", "select kvt_cmnt from kvcattbl where kvt_tnam = 'customer'"},
        {{10, 2 * row_height + 3 + 10}, "Comments for customer.name", "kvcatcol",
            "select kvc_cmnt from kvcatcol where kvc_tnam = 'customer' and kvc_cnam = 'name'"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.dialog);
        const std::string catalog = one.catalog;
        // A view that takes no changes stands in for the catalog table.
        database.run("alter table " + catalog + " rename to kept; create view " + catalog
            + " as select * from kept union all select * from kept where 1 = 0");
        const std::vector<std::string> before = database.rows(one.stored);

        ui.right_click(customer, one.at);
        ASSERT_TRUE(ui.choose_menu({}, {"Comment..."}));
        ui.settle();
        HWND dialog = ui.find(one.dialog);
        ASSERT_TRUE(dialog);
        ui.type("Who buys");
        const std::size_t boxes = ui.boxes().size();
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << "a box says why it was not stored";
        // Searched for again, because the dialog that is offered after the refusal need not be the
        // same window as the one just answered.
        dialog = ui.find(one.dialog);
        ASSERT_TRUE(dialog) << "the dialog is still there";
        // The text is read from the control that has the focus, so this also shows that the user
        // can go on typing at once.
        EXPECT_EQ(GetDlgItemText(dialog, GetDlgCtrlID(GetFocus())), "Who buys") << "with the text typed";
        ui.screenshot("database_comment_refused", context->frame);
        EXPECT_EQ(database.rows(one.stored), before);

        // The catalog table gets its name back, and OK is pressed on the text that is still there.
        // The comment has to be stored without being typed again and without a further box.
        database.run("drop view " + catalog + "; alter table kept rename to " + catalog);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        EXPECT_FALSE(ui.find(one.dialog));
        EXPECT_EQ(ui.boxes().size(), boxes + 1);
        EXPECT_EQ(database.rows(one.stored), std::vector<std::string>{"Who buys"});
    }
}

// The table windows are worked by keys: they take the keys in turn by Tab, Shift+Down expands one, the
// arrows choose a column and the popup key opens its popup; Escape gives the keys to the workspace.
TEST_P(DatabasePainter, AColumnIsChosenByKeysAndItsPopupOpensByKeys)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice"});
    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer && invoice);
    // Which of the two windows has the keys after opening is left open here. If it is not
    // customer, one Tab leads there, since there are just two tables to go through.
    ASSERT_TRUE(GetFocus() == customer || GetFocus() == invoice) << "a table window has the keys";
    if (GetFocus() != customer)
        ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), customer);
    ui.press(VK_DOWN, with_shift);
    ASSERT_FALSE(table_named(sheet, "customer")->collapsed);
    // End and Home bring the choice to the first column from wherever it was, so the one Down that
    // follows leads to index 1 in any case.
    ui.press(VK_END);
    ui.press(VK_HOME);
    ui.press(VK_DOWN);
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_column, 1) << "name, the second column";

    // Each of the two keys is tried at a different window size. The height is three quarters of
    // the width, which gives 1024 by 768 and 800 by 600.
    for (const auto& [key, modifiers] : {std::pair{VK_F10, with_shift}, {VK_APPS, no_modifiers}}) {
        const int width = key == VK_APPS ? 800 : 1024;
        ui.resize(context->frame, width, width * 3 / 4);
        ui.press(key, modifiers);
        ASSERT_EQ(open_popup_menus().size(), 1u) << key;
        ui.screenshot(fmt::format("database_column_popup_by_keys_{}", width));
        ASSERT_TRUE(ui.choose_menu({}, {"Header..."}));
        ui.settle();
        const HWND heading = ui.find("Column Header for customer.name");
        ASSERT_TRUE(heading) << GetWindowText(GetActiveWindow());
        ui.press(VK_ESCAPE);
        ui.settle();
        ASSERT_FALSE(IsWindow(heading));
        // After the dialog is closed, the keys have to return to the table window and not to the
        // sheet. Otherwise the next key in the loop would open no popup for the column.
        EXPECT_EQ(GetFocus(), customer);
    }

    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), invoice);
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(GetFocus(), customer);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), sheet) << "the workspace, whose Tab goes through the key icons";
}

// The definition that Enter opens on a chosen column leaves that column chosen: the keys go on from its framed
// row, and the popup key opens its popup, not the table's.
TEST_P(DatabasePainter, AColumnChosenBeforeTheDefinitionStaysChosenAfterIt)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    ASSERT_EQ(GetFocus(), customer);
    ui.press(VK_DOWN, with_shift);
    ui.press(VK_DOWN);
    // A reference to the sheet's live state, so current_column can be read after each dialog
    // without fetching it again.
    const PdtSheet& state = *pdt_workspace_of(sheet)->sheet;
    ASSERT_EQ(state.current_column, 1) << "name, the second column";

    // The dialog is left in two ways, by Escape and by its own button with nothing changed. The
    // second turn starts from the state that the first one left, so a choice lost by the first
    // would show there too.
    for (const int closing : {VK_ESCAPE, VK_RETURN}) {
        ui.press(VK_RETURN);
        ui.settle();
        const HWND alter = ui.find("Alter Table");
        ASSERT_TRUE(alter) << closing;
        if (closing == VK_ESCAPE)
            ui.press(VK_ESCAPE);
        else
            ui.click(GetDlgItem(alter, 6060)); // Alter, with nothing changed
        ui.settle();
        ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
        EXPECT_EQ(GetFocus(), customer) << closing;
        EXPECT_EQ(state.current_column, 1) << closing;
        ui.press(VK_F10, with_shift);
        ASSERT_EQ(open_popup_menus().size(), 1u) << closing;
        // The item exists in the popup of a column, so choosing it proves which popup came up.
        ASSERT_TRUE(ui.choose_menu({}, {"Header..."})) << "the column's popup, after " << closing;
        ui.settle();
        const HWND heading = ui.find("Column Header for customer.name");
        ASSERT_TRUE(heading) << GetWindowText(GetActiveWindow());
        ui.press(VK_ESCAPE);
        ui.settle();
        ASSERT_FALSE(IsWindow(heading));
    }
}

// Tab back to a table expanded before works on the column that its row frames, not on the one the other table's
// keys chose: with the other table collapsed, on none, the popup key opened the table's popup in place of the
// column's.
TEST_P(DatabasePainter, TabToATableExpandedBeforeWorksOnItsOwnColumn)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice"});
    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer && invoice);
    // After this the keys are at customer, whichever table had them first, and the order of the
    // following tabs is known.
    if (GetFocus() != customer)
        ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), customer);
    ui.press(VK_DOWN, with_shift);
    ui.press(VK_DOWN);
    const PdtSheet& state = *pdt_workspace_of(sheet)->sheet;
    ASSERT_EQ(state.current_column, 1) << "customer's name";
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), invoice);
    ui.press(VK_DOWN, with_shift);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    // invoice has three columns, and index 2 is its last one. It is chosen to differ from the
    // index 1 kept for customer, so that the two cannot be mistaken for each other.
    ASSERT_EQ(state.current_column, 2);
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), customer);
    EXPECT_EQ(state.current_column, 1) << "customer's name again";

    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), invoice);
    // Shift+Up collapses the table again, which leaves it without a chosen column. Going back to
    // customer from there must bring back customer's own choice and not the empty one.
    ui.press(VK_UP, with_shift);
    ASSERT_TRUE(table_named(sheet, "invoice")->collapsed);
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), customer);
    EXPECT_EQ(state.current_column, 1) << "customer's name, after a collapsed table";
    ui.press(VK_F10, with_shift);
    ASSERT_EQ(open_popup_menus().size(), 1u);
    ASSERT_TRUE(ui.choose_menu({}, {"Header..."})) << "the column's popup";
    ui.settle();
    EXPECT_TRUE(ui.find("Column Header for customer.name")) << GetWindowText(GetActiveWindow());
    ui.press(VK_ESCAPE);
    ui.settle();
}

// The keys alone, from the menu on: the table chosen in Select Tables takes the keys, and after Escape the
// workspace's Shift+Down expands it and gives it the keys again, for the arrows and the popup key.
TEST_P(DatabasePainter, ATableOpenedByKeysIsWorkedByKeys)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    ui.press('O', with_alt);
    // Alt+O opens the Objects menu and T chooses its item for the tables, so the dialog is reached
    // without the mouse.
    ui.press('T');
    ui.settle();
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
    // Space selects the line that has the focus in the list, here customer as the first one, and
    // Return presses OK.
    ui.press(VK_SPACE);
    ui.press(VK_RETURN);
    ui.settle();
    ASSERT_FALSE(IsWindow(select));
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    EXPECT_EQ(GetFocus(), customer);
    ui.press(VK_ESCAPE);
    // Escape gave the keys to the workspace, so this Shift+Down goes there and not to the table.
    // It has to expand the current table and pass the keys on to it.
    ui.press(VK_DOWN, with_shift);
    ui.settle();
    EXPECT_FALSE(table_named(sheet, "customer")->collapsed);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    EXPECT_EQ(GetFocus(), customer);
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->current_column, 1) << "name, the second column";
    ui.settle();
    // The frame stands on the name's row alone: the dotted pixels of the window's left edge are around it.
    const int row_height = table_named(sheet, "customer")->layout.row_height;
    const int pitch = row_height + 3;
    const int name_y = 2 * row_height + 3 + 10;
    // Counts the pixels of the window's left edge that are not white and adds up their heights, so
    // y_sum / dotted is the middle of the frame. With a row height of 16 the name's row has its
    // middle near 45 and rows follow every 19 pixels, so a mean within 9 of 45 cannot belong to
    // another row.
    int dotted = 0;
    int y_sum = 0;
    for (int y = 0; y < GetClientRect(customer).bottom; ++y) {
        // Rows up to row_height + 6 are left out, so that the title and its border do not count as
        // part of the frame.
        if (ui.pixel(customer, {0, y}) != RGB(255, 255, 255) && y > row_height + 6) {
            ++dotted;
            y_sum += y;
        }
    }
    ASSERT_GT(dotted, 0) << "a column is framed";
    EXPECT_LT(std::abs(y_sum / dotted - name_y), pitch / 2) << "around the name's row";
    ui.screenshot("database_column_framed_after_escape");
    ui.press(VK_F10, with_shift);
    ASSERT_EQ(open_popup_menus().size(), 1u);
    ui.screenshot("database_column_popup_after_escape");
    ui.press(VK_ESCAPE);
}

// Edit styles are chosen from those in the catalog, and the column's catalog row then holds the
// name of the style. The one used here comes with the catalog, so the test does not have to make
// it first.
TEST_P(DatabasePainter, AColumnsEditStyleIsChosenAmongTheCatalogsStyles)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer);
    expand(customer);
    const int row_height = table_named(sheet, "customer")->layout.row_height;
    ui.right_click(customer, {10, 2 * row_height + 3 + 10});
    ASSERT_TRUE(ui.choose_menu({}, {"Edit Style..."}));
    ui.settle();
    const HWND styles = ui.find("Edit Style for name");
    ASSERT_TRUE(styles);
    const HWND list = GetDlgItem(styles, 111);
    const auto index = SendMessage(list, LB_FINDSTRINGEXACT, -1, to_lparam("#####"));
    ASSERT_GE(index, 0) << "the catalog's styles are offered, one of them made with the catalog";
    // The line's rectangle is asked from the list, so the click lands on it whatever its position
    // and height are.
    RECT row{};
    SendMessage(list, LB_GETITEMRECT, index, to_lparam(&row));
    ui.click(list, row.center());
    ui.click(GetDlgItem(styles, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(styles));
    EXPECT_EQ(
        database.rows("select kvc_edit from kvcatcol where kvc_cnam = 'name'"), std::vector<std::string>{"#####"});
}

// Looks at the definition as it is at the call. Tests pass the table looked up anew, so a reload
// after a drop is taken into account.
bool has_index(const PdtTableDef& table, std::string_view name)
{
    return std::ranges::find(table.indexes, name, &PdtIndexDef::name) != table.indexes.end();
}

// Drop works on what is chosen: first on the selected index icon, and once that is gone on the
// table. The wording of the question tells which of the two is meant, and the answer No has to
// leave everything as it was.
TEST_P(DatabasePainter, AnIndexIconChosenOnTheWorkspaceIsDroppedAfterTheQuestion)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"invoice"});
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(invoice);
    expand(invoice);
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    const PdtTableDef& table = *table_named(sheet, "invoice");
    const auto total = std::ranges::find(table.indexes, "invoice_total", &PdtIndexDef::name);
    ASSERT_NE(total, table.indexes.end());
    const int at = static_cast<int>(total - table.indexes.begin());
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    // The entry for the icon is found by the position of the index in the table's list, the same
    // link that selected_index uses after the click.
    const auto entry = std::ranges::find(keys.indexes, at, &PdtKeyEntry::index);
    ASSERT_NE(entry, keys.indexes.end());
    const RECT icon = *pdt_object_rect(workspace, entry->icon);

    ui.click(sheet, {icon.right - 4, icon.top + 5});
    ui.settle();
    EXPECT_EQ(workspace.sheet->selected_index, at);
    EXPECT_TRUE(pdt_find_object(workspace, entry->icon)->selected) << "its icon shows it chosen";
    ui.screenshot("database_index_chosen", context->frame);
    // No keeps it; Yes drops it.
    ui.answer_box(IDNO);
    PostMessage(sheet, WM_COMMAND, pdt_command_drop);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "You are about to delete index invoice_total. Are you sure?");
    EXPECT_TRUE(has_index(*table_named(sheet, "invoice"), "invoice_total"));
    ui.answer_box(IDYES);
    PostMessage(sheet, WM_COMMAND, pdt_command_drop);
    ui.settle();
    EXPECT_FALSE(has_index(*table_named(sheet, "invoice"), "invoice_total"));
    // The choice must be cleared together with the index. A position left here would point at
    // nothing, or at another index, when the next Drop is posted.
    EXPECT_EQ(workspace.sheet->selected_index, -1);
    EXPECT_TRUE(table_window(sheet, "invoice")) << "the table stays";
    // A click on the free workspace then leaves nothing chosen, and Drop means the table.
    ui.answer_box(IDYES);
    PostMessage(sheet, WM_COMMAND, pdt_command_drop);
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "You are about to delete table invoice. Are you sure?");
    EXPECT_FALSE(table_window(sheet, "invoice"));
    // Asks the database itself: the query on a table that no longer exists throws, which closing
    // the window alone would not bring about.
    EXPECT_ANY_THROW(database.rows("select count(*) from invoice")) << "the table is gone from the database";
    EXPECT_TRUE(std::ranges::all_of(workspace.objects, [](const auto& each) { return each.second.deleted; }))
        << "and its keys from the workspace";
}

// Each index icon stands for an index of the database, under its own name: a key that the database keeps without
// an index of its own, as SQLite does an integer primary key, shows only as the key.
TEST_P(DatabasePainter, TheIndexesShownAreThoseTheDatabaseHas)
{
    ASSERT_TRUE(context);
    // The key of this table has two columns. SQLite keeps an index for such a key but none for a
    // single integer primary key, so both cases are in the list of tables.
    database.run("create table line (invoice integer not null, nr integer not null, primary key (invoice, nr))");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer", "invoice", "line"});
    for (const std::string table : {"customer", "invoice", "line"}) {
        ASSERT_TRUE(table_named(sheet, table)) << table;
        std::vector<std::string> shown;
        for (const PdtIndexDef& index : table_named(sheet, table)->indexes)
            shown.push_back(index.name);
        // The DBMS's own catalog is the measure for what should be shown. Each system has it under
        // another name, sqlite_master in one and pg_indexes in the other.
        const std::string has_query = database.dbms() == Dbms::SQLite
            ? fmt::format("select name from sqlite_master where type = 'index' and tbl_name = '{}'", table)
            : fmt::format("select indexname from pg_indexes where tablename = '{}'", table);
        std::vector<std::string> has = database.rows(has_query);
        // Neither list promises an order, so both are sorted and only the names count.
        std::ranges::sort(shown);
        std::ranges::sort(has);
        EXPECT_EQ(shown, has) << table;
    }
}

// A table dragged against the workspace's top left corner stops where its key and index icons still show, so
// that its index icon can be clicked.
TEST_P(DatabasePainter, ATableDraggedToTheCornerKeepsItsIconsInTheWorkspace)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"invoice"});
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(invoice);
    expand(invoice);
    const RECT client = GetClientRect(invoice);
    const int caption = -GetSystemMetrics(SM_CYCAPTION) / 2;
    const RECT before = pdt_get_child_rect(invoice);
    // The drag aims 20 pixels beyond the corner. A window at left 100 is moved by -120, which
    // would put it at -20, and the same goes for its top, so it has to be stopped on the way.
    ui.drag(invoice, {client.right / 2, caption}, {client.right / 2 - before.left - 20, caption - before.top - 20});
    ui.settle();
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    const PdtTableDef& table = *table_named(sheet, "invoice");
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    ASSERT_FALSE(keys.indexes.empty());
    for (const PdtKeyEntry& entry : keys.indexes) {
        const RECT icon = *pdt_object_rect(workspace, entry.icon);
        EXPECT_GE(icon.left, 0);
        EXPECT_GE(icon.top, 0);
    }
    const RECT primary = *pdt_object_rect(workspace, keys.primary_icon);
    EXPECT_GE(primary.top, 0);
    ui.screenshot("database_table_in_the_corner", context->frame);
    const PdtKeyEntry& first = keys.indexes.front();
    const RECT icon = *pdt_object_rect(workspace, first.icon);
    // Being inside the workspace is not enough, the icon has to react too. A click 5 pixels inside
    // it must select that very index.
    ui.click(sheet, {icon.left + 5, icon.top + 5});
    ui.settle();
    EXPECT_EQ(workspace.sheet->selected_index, first.index) << "the icon is clicked";
    // Without this, a table that refused to move at all would pass the checks above.
    EXPECT_LT(table.rect.left, before.left) << "the table did move";
}

// A table at its default place makes room for an index made on the workspace: every index icon stays in view.
TEST_P(DatabasePainter, AnIndexMadeOnTheWorkspaceKeepsItsIconInView)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"invoice"});
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(invoice);
    expand(invoice);
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    // Two more indexes beside invoice_total make at least three icons in a row. They need more
    // room beside the table than it had at its default place.
    for (const char* name : {"by_nr", "by_customer"}) {
        PostMessage(sheet, WM_COMMAND, pdt_command_new_index);
        ui.settle();
        const HWND dialog = ui.find("Create Index");
        ASSERT_TRUE(dialog);
        SetDlgItemText(dialog, 6131, name);
        // Alt+T goes to the list of the table's columns and Space chooses the first one, so that
        // the index has a column.
        ui.press('T', with_alt);
        ui.press(VK_SPACE);
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    }
    EXPECT_THAT(database.rows(GetParam() == Dbms::SQLite
                        ? "select name from sqlite_master where type = 'index' and name like 'by%' order by name"
                        : "select indexname from pg_indexes where indexname like 'by%' order by indexname"),
        ElementsAre("by_customer", "by_nr"));
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    ASSERT_EQ(keys.indexes.size(), table_named(sheet, "invoice")->indexes.size());
    ASSERT_GE(keys.indexes.size(), 3U);
    // A left edge below 0 would lie outside the workspace, where no scrolling reaches it.
    for (const PdtKeyEntry& entry : keys.indexes)
        EXPECT_GE(pdt_object_rect(workspace, entry.icon)->left, 0) << entry.index;
    ui.screenshot("database_three_index_icons", context->frame);
}

// Both commands open another painter that works for this sheet. The workspace remembers it in
// linked_sheet, which allows one at a time and has to be freed when that painter closes.
TEST_P(DatabasePainter, NewViewAndDatabaseAdministrationOpenTheirPaintersThroughTheRegistry)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    // New View opens the SQL painter to work for this sheet; the view it creates opens when it closes.
    PostMessage(sheet, WM_COMMAND, pdt_command_new_view);
    ui.settle();
    const HWND view_painter = pdt_workspace_of(sheet)->linked_sheet;
    ASSERT_TRUE(view_painter) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(sys_sheet_painter_id(view_painter) != 0, true);
    // The view is made directly in the database, and the message that the SQL painter would send
    // with its result is sent by the test. What is tested is how the sheet takes the result, not
    // how the view is drawn up.
    database.run("create view customer_names as select id, name from customer");
    PdvTextResult created;
    created.view_name = "customer_names";
    SendMessage(sheet, sysm_link_result, view_painter.value, to_lparam(&created));
    ui.answer_box(IDNO);
    // The new view is opened when the linked painter closes, not when its result arrives, so the
    // painter is closed before the workspace is checked.
    ui.close(view_painter);
    ui.settle();
    ASSERT_TRUE(table_window(sheet, "customer_names")) << "the new view opens on the workspace";
    EXPECT_TRUE(table_named(sheet, "customer_names")->is_view);
    EXPECT_FALSE(pdt_workspace_of(sheet)->linked_sheet);

    PostMessage(sheet, WM_COMMAND, pdt_command_administration);
    ui.settle();
    const HWND administration = pdt_workspace_of(sheet)->linked_sheet;
    ASSERT_TRUE(administration);
    EXPECT_THAT(GetWindowText(administration), testing::StartsWith("Database Administration"));
    // The beeps are counted from here, so exactly one more shows that the second command was
    // refused and opened nothing.
    const int beeps = ui.beeps();
    PostMessage(sheet, WM_COMMAND, pdt_command_administration);
    ui.settle();
    EXPECT_EQ(ui.beeps(), beeps + 1) << "a second one only beeps";
    ui.close(administration);
    ui.settle();
    EXPECT_FALSE(pdt_workspace_of(sheet)->linked_sheet) << "its end frees the link";
}

// The saved log is a text file for the database's own tools, which take UTF-8: a name that is not ASCII
// is written so, and the statements make the very table again.
TEST_P(DatabasePainter, ASavedLogWritesNamesInUtf8SoTheyReplayAsTheyWere)
{
    ASSERT_TRUE(context);
    // The byte E9 is an accented letter in the program's own character set, used in the table's
    // name and in a column name that also has a blank and a hyphen.
    database.run("create table \"tbl\xE9\" (id integer not null primary key, \"odd col-\xE9\" varchar(10))");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"tbl\xE9"});
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    ASSERT_TRUE(model.current_table);
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const std::string saved = scratch_path(fmt::format("accent_{}.sql", GetParam() == Dbms::SQLite ? "lite" : "pg"));
    delete_file(saved);
    PostMessage(sheet, WM_COMMAND, pdt_command_save_log);
    ui.settle();
    const HWND dialog = ui.find("Save the log");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, file_dialog::name_edit, saved);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    const std::string bytes = read_file(saved);
    // A lone byte E9 followed by a quote or a bracket is not valid UTF-8, so this fails if the
    // names were written as they are in memory. In UTF-8 the letter is the two bytes C3 A9.
    EXPECT_TRUE(is_valid_utf8(bytes)) << bytes;
    EXPECT_THAT(bytes, HasSubstr("tbl\xC3\xA9"));
    EXPECT_THAT(bytes, HasSubstr("odd col-\xC3\xA9"));

    // Read as UTF-8, as psql and sqlite3 read a script.
    TestDatabase empty{GetParam()};
    const DbiSessionPtr session = empty.dialog_connect();
    // The session takes text in the program's character set, so the file is turned back from UTF-8
    // before it is split into statements.
    for (const std::string& statement : statements_of(from_utf8(bytes)))
        EXPECT_FALSE(DBI_STEP(*session, statement)) << statement << ": " << session->errtext;
    DBI_COMMIT(*session);
    empty.run("insert into \"tbl\xE9\" (id, \"odd col-\xE9\") values (1, 'x')");
    EXPECT_EQ(empty.rows("select id, \"odd col-\xE9\" from \"tbl\xE9\""), std::vector<std::string>{"1|x"});
}

// The log file has no line breaks and is made of lines of 120 characters filled up with blanks.
// The writer has to take off the filling, and it must tell a line that ends there from one whose
// text runs on into the next.
TEST(SavedLog, KeepsALineThatFillsItsWidthWithTheNext)
{
    SysPainterContext context;
    PdtSheet sheet(context);
    sheet.log_file_name = scratch_path("saved_log_source");
    const std::string long_name(130, 'n');
    std::string statement = "insert into t values ('" + long_name + "')";
    statement.resize(240, ' ');
    // "drop table t;" has 13 characters and gets 107 blanks to fill the first line, and the second
    // line is blank. The insert statement has 155 characters, so its first 120 fill a line
    // completely, the other 35 go on in the next, and blanks complete the 240.
    write_file(sheet.log_file_name, std::string("drop table t;").append(107, ' ') + std::string(120, ' ') + statement);
    const std::string saved = scratch_path("saved_log.sql");
    ASSERT_TRUE(pdt_write_log_file(sheet, saved));
    // The blank line becomes a line with one blank. The two parts of the long statement are joined
    // without a break or a blank, since either would change the text between the quotes.
    EXPECT_EQ(read_file(saved), "drop table t;\r\n \r\ninsert into t values ('" + long_name + "')\r\n");
}

// The popup of a key icon leads to the tables at the other end of the relation. From invoice it
// opens customer, from customer it comes back to invoice, and a table that is open already must
// not be opened twice. The last part reaches the same popups by keys.
TEST_P(DatabasePainter, TheKeyIconsOpenTheReferencedAndTheDependentTables)
{
    ASSERT_TRUE(context);
    ui.resize(context->frame, 1024, 768);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"invoice"});
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(invoice);
    expand(invoice);
    PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    ASSERT_EQ(keys.foreign_keys.size(), 1u);
    // 0 means that no line is drawn, as the foreign key has nowhere to lead to yet. Once customer
    // opens, the same field gets a line, seen through the live reference.
    EXPECT_EQ(keys.foreign_keys[0].connecting_line, 0u) << "customer is not open";
    const RECT icon = *pdt_object_rect(workspace, keys.foreign_keys[0].icon);
    ui.right_click(sheet, {icon.left + 5, icon.top + 5});
    ASSERT_TRUE(ui.choose_menu({}, {"Open Referenced Table"}));
    ui.settle();
    const HWND customer = table_window(sheet, "customer");
    ASSERT_TRUE(customer) << "the referenced table opens";
    EXPECT_FALSE(table_named(sheet, "customer")->collapsed) << "expanded";
    EXPECT_NE(keys.foreign_keys[0].connecting_line, 0u) << "and the line reaches it";

    // From the primary key of customer, its dependents: invoice is open already and stays one window.
    const RECT primary = *pdt_object_rect(workspace, pdt_table_window_of(customer)->primary_icon);
    ui.right_click(sheet, {primary.left + 5, primary.top + 5});
    ASSERT_TRUE(ui.choose_menu({}, {"Open Dependent Table(s)"}));
    ui.settle();
    // Still two tables, so the command found invoice open and made it current in place of adding a
    // second window.
    EXPECT_EQ(workspace.sheet->tables.size(), 2u);
    EXPECT_EQ(workspace.sheet->current_table, table_named(sheet, "invoice"));

    // Tab steps through the key icons of the current table.
    SendMessage(sheet, WM_KEYDOWN, VK_TAB);
    ui.settle();
    // Which icon comes first is left open. Each kind of key has its own field for the selection,
    // so one of the three has to be set.
    EXPECT_TRUE(workspace.sheet->selected_index >= 0 || workspace.sheet->primary_key_selected
        || workspace.sheet->selected_foreign_key >= 0);

    // The popup keys open a chosen icon's popup below it, as the right button does.
    for (const auto& [key, modifiers, width] : {std::tuple{VK_F10, with_shift, 1024}, {VK_APPS, no_modifiers, 800}}) {
        ui.resize(context->frame, width, width * 3 / 4);
        const RECT chosen = *pdt_object_rect(workspace, pdt_table_window_of(customer)->primary_icon);
        const POINT scroll = workspace.scroll_offset();
        // The icon's rectangle is in the workspace. The smaller window may have scrolled it, so
        // the scrolled distance is taken off to get the point to click.
        ui.click(sheet, {chosen.left + 5 - scroll.x, chosen.top + 5 - scroll.y});
        ASSERT_TRUE(workspace.sheet->primary_key_selected);
        ui.press(key, modifiers);
        ASSERT_EQ(open_popup_menus().size(), 1u) << key;
        // Positions count from 0, so this is the second item. Its text belongs to the popup of a
        // primary key, which shows that the key opened the popup of the chosen icon.
        EXPECT_EQ(GetMenuString(open_popup_menus().front(), 1, MF_BYPOSITION), "&Open Dependent Table(s)");
        ui.screenshot(fmt::format("database_key_icon_popup_by_keys_{}", width));
        ui.press(VK_ESCAPE);
    }
}

// Profile entries decide whether a kind of key is shown and in which colour. They are written
// before open(), since the sheet reads them then, and one colour is left out to see its default.
TEST_P(DatabasePainter, TheProfileHidesKeysAndColoursTheirLines)
{
    ASSERT_TRUE(context);
    write_file(environment_profile_path(),
        fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\nShowIndexKeys=0\n"
                    "IndexKeyLineColor=300 20\nForeignKeyLineColor=1 2 3\n",
            database.dbparm()));
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"invoice"});
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(invoice);
    expand(invoice);
    const PdtWorkspace& workspace = *pdt_workspace_of(sheet);
    // Just the low byte of each number counts, so 300 becomes 300 - 256 = 44. The entry has two
    // numbers, so the third part, blue, keeps the default's 0.
    EXPECT_EQ(workspace.index_key_color, RGB(44, 20, 0)) << "the default's blue";
    EXPECT_EQ(workspace.foreign_key_color, RGB(1, 2, 3));
    EXPECT_EQ(workspace.primary_key_color, RGB(0, 128, 0));
    const PdtTableWindow& keys = *pdt_table_window_of(invoice);
    EXPECT_TRUE(keys.indexes.empty()) << "index keys hidden";
    ASSERT_EQ(keys.foreign_keys.size(), 1u);
    // Checks the colour on a drawn line and not only in the workspace's setting, so it is known to
    // have been used.
    EXPECT_EQ(pdt_find_object(workspace, keys.foreign_keys[0].column_line)->color, RGB(1, 2, 3));
}

// The Connect submenu lists the profiles used before its fixed items, with a separator between
// them. In a new environment no profile has been used, so the two fixed items stand alone.
TEST_P(DatabasePainter, TheConnectMenuOffersThePromptAndTheSetup)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    const HMENU bar = SYS_GET_SHEET_MENU(*context, sheet);
    ASSERT_TRUE(bar);
    // Positions count from 0: the first menu of the bar, and in it the second item, which has the
    // submenu.
    const HMENU connect = GetSubMenu(GetSubMenu(bar, 0), 1);
    ASSERT_TRUE(connect);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(connect); ++i)
        items.push_back(GetMenuString(connect, i, MF_BYPOSITION));
    EXPECT_THAT(items, ElementsAre("&Prompt...", "&Setup...")) << "no profile used yet, so no separator";
}

// The driver manager's list of data sources, emptied for a test and put back after it.
struct OwnDataSources {
    // The members are initialised before this body runs, so the old value of the variable has been
    // read by the time it is replaced.
    OwnDataSources()
    {
        write_file(file, "");
        setenv("ODBCINI", file.c_str(), 1);
    }
    ~OwnDataSources()
    {
        // A variable that was not set before is removed again and not set to an empty text, since
        // the two mean different things to the driver manager.
        if (before)
            setenv("ODBCINI", kept.c_str(), 1);
        else
            unsetenv("ODBCINI");
    }
    const std::string file = scratch_path("local_sources.ini");
    const char* before = getenv("ODBCINI");
    // A copy of the text, because the memory that getenv() points to may change with the setenv()
    // call. The pointer before is later used just to tell whether there was a value.
    const std::string kept = before ? before : "";
};

// Create Local Database makes the file, a data source for it and a profile, and connects to it.
// All three take their names from the file, and the profile has to hold no more than the name of
// the data source.
TEST_P(DatabasePainter, ANewLocalDatabaseIsConnectedWithAProfileThatHoldsNoPassword)
{
    if (GetParam() != Dbms::SQLite)
        GTEST_SKIP() << "a local database is an SQLite file";
    ASSERT_TRUE(context);
    const OwnDataSources sources;
    make_folders(scratch_path("local"));
    // The name is in capitals to tell the two names apart: the data source takes it as it is,
    // SHOP, while the profile is called Shop.
    const std::string file = scratch_path("local/SHOP.db");
    delete_file(file);

    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    PostMessage(sheet, WM_COMMAND, 6791);
    ui.settle();
    const HWND dialog = ui.find("Create Local Database");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, file_dialog::name_edit, file);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_TRUE(file_exists(file));
    ASSERT_TRUE(context->connection) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(context->connection->data_source, "SHOP");
    EXPECT_EQ(PDX_DBMSPROFILEGETCURRENT(), "Shop");
    EXPECT_EQ(
        GetPrivateProfileString("Profile Shop", "DbParm", "", environment_profile_path()), "Connectstring='DSN=SHOP'")
        << "the profile names the data source alone, with no built-in user or password";
}

// Create Database over the file of the connection, after "Replace it?", and Delete Database of it are refused; the
// database keeps its tables.
TEST_P(DatabasePainter, TheConnectedDatabaseIsNeitherReplacedNorDeleted)
{
    if (GetParam() != Dbms::SQLite)
        GTEST_SKIP() << "a local database is an SQLite file";
    ASSERT_TRUE(context);
    const std::string& connect = database.connect_string();
    // Takes the path of the database file out of the connect string, from behind "Database=",
    // which is nine characters long, to the next semicolon.
    const std::size_t start = connect.find("Database=") + 9;
    const std::string file = connect.substr(start, connect.find(';', start) - start);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();

    for (const auto& [command, title] :
        {std::pair(6791, "Create Local Database"), std::pair(6792, "Delete Local Database")}) {
        SCOPED_TRACE(title);
        const std::size_t boxes = ui.boxes().size();
        PostMessage(sheet, WM_COMMAND, command);
        ui.settle();
        const HWND dialog = ui.find(title);
        ASSERT_TRUE(dialog);
        SetDlgItemText(dialog, file_dialog::name_edit, file);
        // The question comes with the creation, where the file exists. It is answered with Yes, so
        // that the refusal comes from the command's own check and not from the user's answer.
        ui.answer_box(IDYES); // Replace it?
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_GT(ui.boxes().size(), boxes);
        EXPECT_THAT(ui.boxes().back().text, HasSubstr("is the one you are connected to"));
        // The DBMS's client opens the file on its own. A count of 0 means that the table is still
        // there without rows; a replaced or deleted file would have no such table.
        EXPECT_EQ(client_rows(database, "select count(*) from customer"), "0\n");
        ASSERT_TRUE(context->connection);
    }
}

// A first start's profile names no database and the driver manager has no data source: the sheet opens
// unconnected, and the first local database is what it connects to.
TEST_P(DatabasePainter, AnUnconnectedSheetMakesTheFirstLocalDatabase)
{
    if (GetParam() != Dbms::SQLite)
        GTEST_SKIP() << "a local database is an SQLite file";
    ASSERT_TRUE(context);
    // Together with the empty profile below, this is the state of a first start: no data source to
    // offer and no database named.
    const OwnDataSources sources;
    write_file(environment_profile_path(), "");
    const std::string file = scratch_path("first.db");

    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_FALSE(context->connection);
    std::vector<std::string> said;
    for (const ShownBox& box : ui.boxes())
        said.push_back(box.text);
    // The whole list is compared, so a second box, before or after this one, makes the test fail.
    EXPECT_THAT(said, ElementsAre("There are no supported data sources available."))
        << "one box says why, with no failed attempt before it";
    const std::size_t boxes = ui.boxes().size();
    PostMessage(sheet, WM_COMMAND, 6791);
    ui.settle();
    const HWND dialog = ui.find("Create Local Database");
    ASSERT_TRUE(dialog) << (ui.boxes().size() > boxes ? ui.boxes().back().text : "");
    SetDlgItemText(dialog, file_dialog::name_edit, file);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_TRUE(context->connection) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(context->connection->data_source, "first");
    // No box was added since the command was posted, so the command neither complained about the
    // missing connection nor asked for one.
    EXPECT_EQ(ui.boxes().size(), boxes) << "nothing asked to sign on first";
}

// A first start's profile names no database, and the driver manager has one data source: the sheet
// connects to it without a word.
TEST_P(DatabasePainter, AnUnconnectedSheetTakesTheOneDataSourceThereIs)
{
    ASSERT_TRUE(context);
    // The fixture has put "Shop" into the driver manager's list, and that entry stays. Only the
    // profile is emptied, so the sheet has to find the single source by itself.
    write_file(environment_profile_path(), "");

    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(context->connection) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(context->connection->data_source, "Shop");
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().front().text;
    EXPECT_THAT(GetPrivateProfileString("Database", "DbParm", "", environment_profile_path()), HasSubstr("Shop"))
        << "the profile now names the database";
}

// A profile that connects with a connect string names no data source, and the driver manager may list none.
TEST_P(DatabasePainter, WithNoDataSourceListedAnExportGeneratesForTheConnectedDatabase)
{
    ASSERT_TRUE(context);
    // With no list there is nothing to choose from, so the export must not ask. The connection
    // itself is not affected, as the profile holds a complete connect string.
    delete_file(scratch_path(".odbc.ini"));
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
    ASSERT_FALSE(model.log_file_name.empty());
    const std::string exported = read_file(model.log_file_name);
    EXPECT_THAT(exported, testing::StartsWith("CREATE TABLE customer")) << exported;
}

// With more than one data source the export asks for which one the syntax is meant. Cancel has to
// stop it before the first statement is written, without a message and without a change to the
// connection.
TEST_P(DatabasePainter, CancellingTheDataSourceOfAnExportWritesNothing)
{
    ASSERT_TRUE(context);
    add_data_source("Warehouse");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const HWND dialog = ui.find("Data Sources");
    ASSERT_TRUE(dialog) << "with two data sources the export asks which one";
    ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_TRUE(model.log_on) << "logging stays on";
    EXPECT_FALSE(model.log_not_saved);
    // An export that is given up may or may not have made the log file already. Either is
    // accepted, as long as there is nothing in it.
    EXPECT_TRUE(model.log_file_name.empty() || read_file(model.log_file_name).empty());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
    EXPECT_NE(context->connection->connection, 0) << "the shared session keeps its connection";
}

// The export connects to the chosen source to learn its syntax. When that fails, the reason is
// shown, nothing is logged, and the session that the sheets share goes on as before.
TEST_P(DatabasePainter, AnExportToADataSourceThatDoesNotConnectSaysWhyAndWritesNothing)
{
    ASSERT_TRUE(context);
    const std::string file = scratch_path(".odbc.ini");
    // The added section names a driver that does not exist, so connecting to it has to fail. As
    // the second source in the list it also makes the export ask.
    write_file(file, read_file(file) + "[Broken]\nDriver=No Such Driver\n");
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PdtSheet& model = *pdt_workspace_of(sheet)->sheet;
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const HWND dialog = ui.find("Data Sources");
    ASSERT_TRUE(dialog);
    SendDlgItemMessage(dialog, 6002, CB_SELECTSTRING, static_cast<WPARAM>(-1), to_lparam("Broken"));
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty()) << "the failed connection is reported";
    EXPECT_EQ(ui.boxes().back().caption, "Database");
    EXPECT_FALSE(ui.boxes().back().text.empty());
    EXPECT_FALSE(model.log_not_saved);
    EXPECT_TRUE(model.log_file_name.empty() || read_file(model.log_file_name).empty());
    EXPECT_NE(context->connection->connection, 0) << "the shared session keeps its connection";
}

// ODBC reports no synonyms; a DBMS that has them answers their definition, and the rest as ODBC does.
DbiDriverEntry odbc_entry = nullptr;
// Stands in for the driver's entry point and answers one request itself, the one for a table's
// definition. The others go on to the real entry, so odbc_entry has to be set before this function
// is installed. It is a plain function with a global beside it because the session holds a
// function pointer, which cannot carry state.
int entry_with_synonyms(DbiSession* session)
{
    if (session->request != DBI_REQ_TABLE_SYNTAX)
        return odbc_entry(session);
    session->answer = "CREATE SYNONYM " + session->owner + "." + session->sql_text + " FOR sales.customer";
    session->result = DBI_RESULT_OK;
    return 0;
}

// A synonym has no columns of its own to alter, so its definition command shows the statement
// behind it. Both outcomes are tried on the same table: a driver that cannot answer, and one that
// can.
TEST_P(DatabasePainter, TheDefinitionOfASynonymShowsWhatItStandsFor)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PdtTableDef& synonym = *table_named(sheet, "customer");
    // Neither test DBMS makes synonyms here, so an ordinary table is marked as one. The command
    // then takes the way for synonyms, without the database knowing.
    synonym.is_synonym = true;

    // The ODBC driver cannot tell, and says so rather than show an empty definition.
    PostMessage(synonym.window, WM_COMMAND, pdt_command_definition);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_THAT(ui.boxes().back().text, HasSubstr("cannot be read"));
    EXPECT_FALSE(ui.find("Synonym - " + synonym.owner + ".customer"));

    odbc_entry = context->connection->driver_entry;
    context->connection->driver_entry = entry_with_synonyms;
    PostMessage(synonym.window, WM_COMMAND, pdt_command_definition);
    ui.settle();
    const HWND dialog = ui.find("Synonym - " + synonym.owner + ".customer");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(
        GetWindowText(GetDlgItem(dialog, 6367)), "CREATE SYNONYM " + synonym.owner + ".customer FOR sales.customer");
    ui.screenshot("database_synonym", dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    // The real entry is put back before the fixture closes the environment, so that the session
    // ends through the driver it was opened with.
    context->connection->driver_entry = odbc_entry;
}

// A log with unsaved statements holds up the closing of the sheet. Cancel keeps the sheet, and No
// closes it and removes the log file too.
TEST_P(DatabasePainter, ClosingTheSheetAsksToSaveAnUnsavedLog)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    // A copy of the name, since the sheet and its model are gone by the time the file is looked
    // for at the end.
    const std::string log = pdt_workspace_of(sheet)->sheet->log_file_name;
    ASSERT_TRUE(file_exists(log));
    ui.answer_box(IDCANCEL);
    ui.close(sheet);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Save activity log?");
    ASSERT_TRUE(IsWindow(sheet)) << "Cancel keeps the sheet";
    ui.answer_box(IDNO);
    ui.close(sheet);
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_FALSE(file_exists(log)) << "the log file goes with the sheet";
}

// The command has three outcomes, tried in turn: nothing to do, something to do but answered with
// No, and carried out after Yes. A catalog row for a table that no longer exists makes the
// difference between the first and the other two.
TEST_P(DatabasePainter, SynchronizeRemovesTheCatalogRowsOfTablesThatAreGone)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    if (const HWND select = ui.find("Select Tables"))
        ui.click(GetDlgItem(select, IDCANCEL));
    ui.settle();
    PostMessage(sheet, WM_COMMAND, 6024);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Catalog synchronization is not necessary for this database");

    // The catalog row of a table dropped behind the painter's back.
    database.run("create table ghost (id integer)");
    // The row carries the connected user as its owner, the same as the rows that the painter
    // writes, so the check for tables that are gone takes it into account.
    database.run(
        fmt::format("insert into kvcattbl (kvt_tnam, kvt_ownr) values ('ghost', '{}')", context->connection->userid));
    database.run("drop table ghost");
    ui.answer_box(IDNO);
    PostMessage(sheet, WM_COMMAND, 6024);
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "You are about to synchronize the Korvane catalog.  Are you sure?");
    // The answer was No, so the row must still be there. The test asks for a count other than 0,
    // since it does not matter how many rows there are for the name.
    EXPECT_NE(database.rows("select count(*) from kvcattbl where kvt_tnam = 'ghost'"), std::vector<std::string>{"0"});
    ui.answer_box(IDYES);
    PostMessage(sheet, WM_COMMAND, 6024);
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "Korvane catalog synchronization is complete");
    EXPECT_EQ(database.rows("select count(*) from kvcattbl where kvt_tnam = 'ghost'"), std::vector<std::string>{"0"});
}

TEST_P(DatabasePainter, TheLogsItemsAreGreyUntilTheLogHoldsAStatement)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    const auto greyed = [&](int command) {
        // The frame sets the state of the menu items when a menu is about to open. Sending that
        // message first makes it do so, and the state read next is the one that the user would
        // see.
        SendMessage(context->frame, WM_INITMENU, GetMenu(context->frame).value);
        return (GetMenuState(GetMenu(context->frame), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(greyed(pdt_command_save_log));
    EXPECT_TRUE(greyed(pdt_command_clear_log));
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    EXPECT_FALSE(greyed(pdt_command_save_log));
    PostMessage(sheet, WM_COMMAND, pdt_command_clear_log);
    ui.settle();
    EXPECT_TRUE(greyed(pdt_command_clear_log)) << "a cleared log has nothing to save";
}

// The activity log's icon stands on the workspace as it is drawn, with nothing of another colour around the picture.
TEST_P(DatabasePainter, TheLogsIconShowsTheWorkspaceAroundItsPicture)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    choose_tables({"customer"});
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    const HWND log = pdt_workspace_of(sheet)->sheet->log_window;
    // The log has to be shown as an icon here, because the corners checked below are those of the
    // icon's picture.
    ASSERT_TRUE(log && IsIconic(log));
    const HWND workspace = GetParent(log);
    const RECT icon = window_rect_in_parent(log);
    ui.screenshot("database_log_icon", context->frame);
    // Two pixels above the icon is plain workspace, which gives the colour that has to show around
    // the picture.
    const COLORREF workspace_colour = ui.pixel(workspace, {icon.left + 4, icon.top - 2});
    // Both points lie one pixel inside the upper corners. The right edge is not part of the
    // rectangle, so its last column is right - 1 and the one inside that is right - 2.
    for (const POINT corner : {POINT{icon.left + 1, icon.top + 1}, POINT{icon.right - 2, icon.top + 1}})
        EXPECT_EQ(ui.pixel(workspace, corner), workspace_colour) << corner.x << "," << corner.y;
}

// The parser gives a pair of owner and name. Without a dot the owner is empty, a dot in front
// gives an empty owner as well, and whatever follows a blank or a comma is left out.
TEST(SplitTableName, TakesAnOwnerAndANameUpToABlankOrComma)
{
    // Each line holds the expected pair first and the typed text in the second pair, whose other
    // half is not used. "sales.invoice,x" has to give the owner sales and the name invoice.
    const std::pair<std::string, std::string> cases[][2] = {
        {{"", "invoice"}, {"invoice", ""}},
        {{"", "invoice"}, {"invoice more", ""}},
        {{"sales", "invoice"}, {"sales.invoice,x", ""}},
        {{"", "invoice"}, {".invoice", ""}},
    };
    for (const auto& [expected, typed] : cases)
        EXPECT_EQ(pdt_split_table_name(typed.first), expected) << typed.first;
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A rule is stored for reuse, so its column references, written @name, are turned into #1, the
// column being checked. That works for one column alone, so an expression with two different ones
// has no result.
TEST(RuleText, ColumnReferencesBecomeTheOneColumnOfTheCheck)
{
    // first is the name of the first reference in lower case, or nothing when there is none.
    // converted is the text with its references replaced, or nothing when a second column appears.
    // A rule without a reference, the empty one included, is valid and comes back unchanged.
    struct Case {
        std::string_view text;
        std::optional<std::string> first;
        std::optional<std::string> converted;
    };
    // The cases cover the places where an @ does not start a reference, inside single or double
    // quotes. In 'it~'s @hidden' the ~' is a quote within the text, so the text goes on and
    // @hidden is still part of it. @name and @NAME count as the same column.
    const Case cases[] = {
        {"len(@name) < 6", "name", "len(#1) < 6"},
        {"@name > 1 and @NAME < 9", "name", "#1 > 1 and #1 < 9"},
        {"@a = @b", "a", std::nullopt},
        {"'@quoted' = @x", "x", "'@quoted' = #1"},
        {"'it~'s @hidden' = @x", "x", "'it~'s @hidden' = #1"},
        {"\"@in double\" = 1", std::nullopt, "\"@in double\" = 1"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pdt_rule_first_reference(c.text), c.first) << c.text;
        EXPECT_EQ(pdt_rule_convert(c.text), c.converted) << c.text;
    }
}

} // namespace
} // namespace kv::test
