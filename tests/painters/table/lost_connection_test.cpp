// The database painter and its Data Manipulation after the PostgreSQL server went away and came back: the next
// command that needs the connection makes it anew, and every sheet that shares it takes the new one.
#include "dbi/statements.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/registry.h"
#include "gf/window/control.h"
#include "painters/preview/preview.h"
#include "painters/preview/preview_sheet.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/table/sheet/log_commands.h"
#include "painters/table/sheet/workspace.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <fstream>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::HasSubstr;

constexpr int id_tables = 6146;

struct LostConnection : testing::Test {
    LostConnection()
    {
        database.run("create table customer (id integer not null primary key, name varchar(20));"
                     "insert into customer values (1, 'alpha'); insert into customer values (2, 'beta')");
        write_file(environment_profile_path(),
            fmt::format("[Database]\nDBMS=ODBC\nDbParm={}\nVendors=ODBC\n", database.dbparm()));
        sys_clear_painter_registry();
        pdt_register_painter();
        pgft_register_painter();
        context = sys_open_environment({});
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    ~LostConnection() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    HWND open()
    {
        ui.start([&] { sys_open_painter_command(*context, pdt_painter_command, nullptr); });
        ui.settle();
        return sys_active_sheet(*context);
    }

    // Picks the table in Select Tables, which the command has opened; false when it is not there.
    bool choose_customer()
    {
        const HWND dialog = ui.find("Select Tables");
        if (!dialog)
            return false;
        const HWND list = GetDlgItem(dialog, id_tables);
        const std::string name = "customer";
        const int found =
            static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(name.data())));
        SendMessage(list, LB_SETSEL, 1, found);
        SendMessage(dialog, WM_COMMAND, MAKELONG(id_tables, 0), MAKELONG(list.value, LBN_SELCHANGE));
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        return found >= 0;
    }

    std::string boxes_since(std::size_t first) const
    {
        std::string said;
        for (std::size_t box = first; box < ui.boxes().size(); ++box)
            said += "[" + ui.boxes()[box].text + "] ";
        return said;
    }

    // The rows as psql shows them.
    std::string stored() const
    {
        const std::string& connect = database.connect_string();
        const std::size_t start = connect.find("Database=") + 9;
        return run_command(
            fmt::format("psql -h '{}' -U korvane -d '{}' -At -c 'select id, name from customer order by id'",
                server.folder(), connect.substr(start, connect.find(';', start) - start)))
            .output;
    }

    TestServer server;
    TestDatabase database{Dbms::PostgreSQL, server.folder()};
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

TEST_F(LostConnection, TheNextCommandAfterTheServerCameBackConnectsAgain)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());

    server.stop();
    std::size_t seen = ui.boxes().size();
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    if (const HWND dialog = ui.find("Select Tables"))
        ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_GT(ui.boxes().size(), seen) << "the lost connection is told";

    // Made anew on the same database, the connection is the one there was: the table stays open on the sheet.
    server.start();
    seen = ui.boxes().size();
    PostMessage(sheet, WM_COMMAND, pdt_command_tables);
    ui.settle();
    const HWND dialog = ui.find("Select Tables");
    EXPECT_TRUE(dialog) << boxes_since(seen);
    if (dialog)
        ui.click(GetDlgItem(dialog, IDCANCEL));
    ui.settle();
    EXPECT_EQ(boxes_since(seen), "");
    EXPECT_EQ(pdt_workspace_of(sheet)->sheet->tables.size(), 1u);

    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview) << boxes_since(seen);
    EXPECT_EQ(SendMessage(pgft_gridform_window(preview), GFM_ROW_COUNT), 2) << boxes_since(seen);
}

// A Data Manipulation sheet that was open while the server went away retrieves again once it is back, and a newly
// opened database painter signs on to the new connection.
TEST_F(LostConnection, AnOpenDataManipulationRetrievesAgainAfterARestart)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview);

    server.restart();
    // The fixture's own connection is gone too.
    const DbiSessionPtr fresh = database.connect();
    ASSERT_FALSE(DBI_RUNTIMEEXECUTE(*fresh, "insert into customer values (3, 'gamma')")) << fresh->errtext;
    std::size_t seen = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Retrieve"}));
    ui.settle();
    for (HWND dialog = GetActiveWindow(); dialog && dialog != context->frame; dialog = GetActiveWindow()) {
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
    }
    if (SendMessage(pgft_gridform_window(preview), GFM_ROW_COUNT) != 3) {
        // The first request after the restart may be the one that finds the connection lost.
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Retrieve"}));
        ui.settle();
    }
    EXPECT_EQ(SendMessage(pgft_gridform_window(preview), GFM_ROW_COUNT), 3) << boxes_since(seen);
}

// A change made in an open Data Manipulation after the server was restarted. The save that finds the connection lost
// says so once, in the Gridform's report that no changes were made: a second box after it would be taken for the
// answer to the next save. That next save makes the connection anew and stores exactly the change.
TEST_F(LostConnection, TheSaveThatFindsTheConnectionLostSaysSoOnceAndTheNextStores)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview);

    server.restart();
    ui.press(VK_TAB);
    ui.press('A', with_control);
    ui.type("ALPHA");
    ui.press(VK_TAB);
    // What a save says: the Gridform's error dialog, which is answered, and the boxes after it.
    const auto save = [&] {
        const std::size_t seen = ui.boxes().size();
        std::vector<std::string> said;
        if (!ui.choose_menu(context->frame, {"File", "Save Changes to Database"}))
            return std::vector<std::string>{"no Save Changes to Database"};
        for (HWND dialog = GetActiveWindow(); dialog && dialog != context->frame; dialog = GetActiveWindow()) {
            said.push_back(GetDlgItemText(dialog, 111) + GetDlgItemText(dialog, 110));
            ui.click(GetDlgItem(dialog, IDOK));
            ui.settle();
        }
        for (std::size_t box = seen; box < ui.boxes().size(); ++box)
            said.push_back(ui.boxes()[box].text);
        return said;
    };
    const std::vector<std::string> first = save();
    ASSERT_EQ(first.size(), 1u) << testing::PrintToString(first);
    EXPECT_THAT(
        first[0], testing::AllOf(HasSubstr("terminating connection"), HasSubstr("No changes made to database.")));
    EXPECT_EQ(stored(), "1|alpha\n2|beta\n");
    EXPECT_THAT(save(), testing::IsEmpty()) << "the next save connects again";
    EXPECT_EQ(stored(), "1|ALPHA\n2|beta\n");
    EXPECT_THAT(save(), testing::IsEmpty()) << "nothing left to save";
}

// Data Manipulation as the first command after the server was restarted, with the table's catalog not read yet, or
// read by a Data Manipulation closed before: the request that finds the connection lost says so at most once, and the
// rows open on the connection made anew, to be edited and saved as ever. Described on the lost one, every column's
// formats and rules failed in a box of their own, and the rows opened read-only.
struct LostConnectionBeforeDataManipulation : LostConnection, testing::WithParamInterface<bool> {};

TEST_P(LostConnectionBeforeDataManipulation, SaysSoOnceAndTheRowsAreSaved)
{
    const bool catalog_read = GetParam();
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());
    if (catalog_read) {
        PostMessage(sheet, WM_COMMAND, pdt_command_grid);
        ui.settle();
        ASSERT_TRUE(pdt_workspace_of(sheet)->preview_window);
        SendMessage(pdt_workspace_of(sheet)->preview_window, WM_CLOSE);
        ui.settle();
    }

    server.restart();
    const std::size_t seen = ui.boxes().size();
    PostMessage(sheet, WM_COMMAND, pdt_command_grid);
    ui.settle();
    ASSERT_LE(ui.boxes().size(), seen + 1) << boxes_since(seen);
    if (ui.boxes().size() > seen)
        EXPECT_THAT(ui.boxes()[seen].text, HasSubstr("terminating connection"));
    const std::size_t told = ui.boxes().size();
    const HWND preview = pdt_workspace_of(sheet)->preview_window;
    ASSERT_TRUE(preview);
    EXPECT_EQ(SendMessage(pgft_gridform_window(preview), GFM_ROW_COUNT), 2);

    ui.press(VK_TAB);
    ui.press('A', with_control);
    ui.type("ALPHA");
    ui.press(VK_TAB);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save Changes to Database"}));
    ui.settle();
    EXPECT_EQ(boxes_since(told), "");
    EXPECT_EQ(stored(), "1|ALPHA\n2|beta\n");
}

INSTANTIATE_TEST_SUITE_P(Catalog, LostConnectionBeforeDataManipulation, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "ReadBefore" : "NotReadYet"; });

// Exporting a table's syntax as the first command after the server was restarted: the request that finds the
// connection lost says so, and the export writes the table's syntax to the log as the painter holds it. Each column's
// formats and rules, read again on the lost connection, failed in a box of their own.
TEST_F(LostConnection, ExportingTheSyntaxFirstAfterARestartSaysTheLossOnce)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());

    server.restart();
    const std::size_t seen = ui.boxes().size();
    PostMessage(sheet, WM_COMMAND, pdt_command_export_syntax);
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), seen + 1) << boxes_since(seen);
    EXPECT_THAT(ui.boxes()[seen].text, HasSubstr("terminating connection"));
    std::ifstream log(pdt_workspace_of(sheet)->sheet->log_file_name);
    const std::string written{std::istreambuf_iterator<char>(log), {}};
    EXPECT_THAT(written, HasSubstr("customer"));
}

// File > Connect > Prompt and Setup behave the same before the server went away and after it came back: with a
// connection that names a driver and no data source, and no named profile, Prompt has no data source to offer and
// says so, and Setup lists no profile; either way the painter keeps, or makes anew, the connection it had.
TEST_F(LostConnection, ConnectPromptAndSetupAreTheSameAfterARestart)
{
    ASSERT_TRUE(context);
    const HWND sheet = open();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(choose_customer());
    const auto prompt_and_setup = [&] {
        std::string said;
        std::size_t seen = ui.boxes().size();
        EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Connect", "Prompt..."}));
        ui.settle();
        said += "prompt: " + boxes_since(seen);
        for (HWND dialog = GetActiveWindow(); dialog && dialog != context->frame; dialog = GetActiveWindow()) {
            said += "{" + GetWindowText(dialog) + "} ";
            ui.click(GetDlgItem(dialog, IDCANCEL));
            ui.settle();
        }
        seen = ui.boxes().size();
        EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Connect", "Setup..."}));
        ui.settle();
        said += "setup: " + boxes_since(seen);
        if (const HWND dialog = ui.find("Database Profiles")) {
            said += fmt::format("{} profiles ", SendMessage(GetDlgItem(dialog, pdx_id_profiles), LB_GETCOUNT));
            ui.click(GetDlgItem(dialog, IDCANCEL));
            ui.settle();
        }
        seen = ui.boxes().size();
        PostMessage(sheet, WM_COMMAND, pdt_command_tables);
        ui.settle();
        said += "tables: " + boxes_since(seen);
        if (const HWND dialog = ui.find("Select Tables")) {
            said += "listed, ";
            ui.click(GetDlgItem(dialog, IDCANCEL));
            ui.settle();
        }
        return said + fmt::format("{} open", pdt_workspace_of(sheet)->sheet->tables.size());
    };
    // The connection opened again after the prompt is the one there was, whose tables stay open on the sheet.
    const std::string before = prompt_and_setup();
    EXPECT_EQ(
        before, "prompt: [There are no supported data sources available.] setup: 0 profiles tables: listed, 1 open");

    // Prompt is the first command after the restart: the connection it opens again is the new one.
    server.restart();
    EXPECT_EQ(prompt_and_setup(), before);
}

} // namespace
} // namespace kv::test
