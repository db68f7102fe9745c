// The database painter as its user opens it from the painter bar: the tables of the database chosen
// in Select Tables, their windows with their columns, and a table made with New Table.
#include "dbi/catalog.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "painters/table/workspace.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> lines_of(HWND list)
{
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i)), '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), to_lparam(text.data()));
        lines.push_back(text);
    }
    return lines;
}

struct DatabasePainter : testing::TestWithParam<Dbms> {
    DatabasePainter()
    {
        database.run("create table customer (id integer not null primary key, name varchar(20));"
                     "create table invoice (nr integer, total decimal(9,2))");
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));
        sys_clear_painter_registry();
        pdt_register_painter();
        context = sys_open_environment({});
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    ~DatabasePainter() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // What the painter bar's button does.
    HWND open()
    {
        ui.start([&] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
        ui.settle();
        return sys_active_sheet(*context);
    }

    HWND table_window(HWND sheet, std::string_view name)
    {
        for (const HWND child : child_windows(sheet))
            if (GetWindowText(child) == name)
                return child;
        return {};
    }

    TestDatabase database{GetParam()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

INSTANTIATE_TEST_SUITE_P(, DatabasePainter, testing::Values(Dbms::SQLite), testing::PrintToStringParamName());

TEST_P(DatabasePainter, OpensFromThePainterBarAndShowsTheChosenTables)
{
    ASSERT_TRUE(context);
    ASSERT_TRUE(sys_find_painter_button(pdt_painter_command));
    ui.resize(context->frame, 800, 600);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    EXPECT_THAT(GetWindowText(sheet), testing::StartsWith("Database - ODBC"));

    SysToolbarQuery query;
    ASSERT_EQ(SendMessage(sheet, sysm_toolbar_commands, 0, to_lparam(&query)), 8);
    EXPECT_THAT(std::vector<int>(query.commands.begin(), query.commands.begin() + 8),
        ElementsAre(1674, 1676, 1678, 1680, 1682, 1684, 1266, 1686));

    // With no TableDir in the profile, Select Tables opens by itself.
    const HWND dialog = ui.find("Select Tables");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, 101);
    const std::vector<std::string> names = lines_of(list);
    EXPECT_THAT(names, testing::IsSupersetOf({"customer", "invoice"}));
    EXPECT_THAT(names, testing::Not(testing::Contains(HasSubstr("kvcat")))) << "no catalog tables";
    ui.screenshot("database_select_tables", dialog);
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        SendMessage(list, LB_SETSEL, names[i] == "customer" || names[i] == "invoice", i);
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();

    const HWND customer = table_window(sheet, "customer");
    const HWND invoice = table_window(sheet, "invoice");
    ASSERT_TRUE(customer);
    ASSERT_TRUE(invoice);
    EXPECT_THAT(lines_of(GetDlgItem(customer, 100)), ElementsAre("id", "name (20)"));
    EXPECT_THAT(lines_of(GetDlgItem(invoice, 100)), ElementsAre("nr", "total (9,2)"));
    ui.screenshot("database_painter_800", context->frame);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("database_painter_1024", context->frame);
    EXPECT_EQ(SYS_PROFILE_GET_INT(context.get(), "Database", "TableDir", 9), 1);

    // Tile Tables puts a moved table back in its row, the next one to its right.
    MoveWindow(customer, 300, 250, 180, 60, true);
    PostMessage(sheet, WM_COMMAND, pdt_command_tile);
    ui.settle();
    const RECT first = GetWindowRect(customer);
    const RECT second = GetWindowRect(invoice);
    EXPECT_EQ(first.top, second.top);
    EXPECT_GT(second.left, first.right);
    EXPECT_EQ(second.left - first.right, 36);

    // A double click on a column opens the table's definition; a column added there shows in its window.
    ui.double_click(GetDlgItem(invoice, 100), {10, 5});
    ui.settle();
    const HWND alter = ui.find("Alter Table");
    ASSERT_TRUE(alter);
    EXPECT_EQ(GetDlgItemText(alter, 6050), "invoice");
    ui.click(GetDlgItem(alter, 6600 + 2 * 5));
    ui.type("note");
    ui.click(GetDlgItem(alter, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(alter)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_THAT(lines_of(GetDlgItem(invoice, 100)), ElementsAre("nr", "total (9,2)", HasSubstr("note")));
}

TEST_P(DatabasePainter, NewTableMakesATableThatOpensOnTheWorkspace)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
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
    ui.answer_box(IDNO); // no primary key
    ui.click(GetDlgItem(dialog, 6060));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(database.rows("select count(*) from parts"), std::vector<std::string>{"0"});
    const HWND parts = table_window(sheet, "parts");
    ASSERT_TRUE(parts);
    EXPECT_THAT(lines_of(GetDlgItem(parts, 100)), ElementsAre(HasSubstr("code")));
}

TEST_P(DatabasePainter, ANewConnectionStartsTheSheetAfreshWithNoTablesOpen)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    const HWND select = ui.find("Select Tables");
    ASSERT_TRUE(select);
    SendMessage(GetDlgItem(select, 101), LB_SETSEL, 1, 0);
    ui.click(GetDlgItem(select, IDOK));
    ui.settle();
    ASSERT_TRUE(table_window(sheet, "customer"));
    SendMessage(sheet, sysm_connection_changed);
    ui.settle();
    EXPECT_FALSE(table_window(sheet, "customer"));
    EXPECT_THAT(GetWindowText(sheet), testing::StartsWith("Database - ODBC"));
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    EXPECT_TRUE(ui.find("Select Tables")) << "the sheet goes on working";
}

TEST_P(DatabasePainter, ACommandNotBuiltSaysSo)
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
    EXPECT_EQ(
        ui.boxes().back().text, "Synchronize KV attributes is not available in this version of the database painter.");
}

} // namespace
} // namespace kv::test
