// Configure ODBC and local databases, against the driver manager's real lists in a private odbc.ini.
#include "dbi/dbparm.h"
#include "dbi/session.h"
#include "frame/context.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/odbc_setup.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Gives each test its own odbc.ini with one SQLite source, and a fresh environment profile. The
// members are initialised before the constructor's body runs, so sources_file already holds its
// path there.
struct OdbcSetup : testing::Test {
    OdbcSetup()
    {
        // Points the driver manager at the private file, so the tests neither read nor change the
        // data sources of the user who runs them.
        setenv("ODBCINI", sources_file.c_str(), 1);
        write_file(sources_file, "[Existing]\nDriver=SQLite3\nDatabase=" + scratch_path("existing.db") + "\n");
        write_file(environment_profile_path(), "[Database]\nVendors=ODBC\n");
    }

    std::vector<std::string> items(int id) const
    {
        const HWND list = GetDlgItem(dialog, id);
        std::vector<std::string> texts;
        for (int index = 0; index < SendMessage(list, LB_GETCOUNT); ++index)
            texts.push_back(list_text(list, index));
        return texts;
    }

    // Finds the row by its whole text and clicks it as a user would. A failed ASSERT leaves only
    // this helper, so the test goes on after a missing item and may report more failures.
    void click_item(int id, std::string_view text)
    {
        const HWND list = GetDlgItem(dialog, id);
        // Starting at -1 searches the list from the top, and a text that is not found gives a
        // negative index. The temporary string lives until the call returns, which is as long as
        // its pointer is needed.
        const auto index = SendMessage(list, LB_FINDSTRINGEXACT, -1, to_lparam(std::string(text).c_str()));
        ASSERT_GE(index, 0) << text;
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.click(list, item.center());
    }

    std::string sources_file = scratch_path("odbc.ini");
    SysPainterContext context;
    UiDriver ui;
    HWND dialog{};
};

// Keeps one dialog open through creating, editing and removing a source, and checks the lists, the
// odbc.ini and the profiles after the steps that change them.
TEST_F(OdbcSetup, ListsCreatesEditsAndRemovesDataSourcesKeepingProfilesInStep)
{
    ui.start([this] { PDX_DOCONFIGODBCDLG(context, {}); });
    dialog = ui.find("Configure ODBC");
    ASSERT_TRUE(dialog);
    EXPECT_THAT(items(pdx_id_drivers), testing::IsSupersetOf({"SQLite3", "PostgreSQL ANSI"}));
    click_item(pdx_id_drivers, "SQLite3");
    EXPECT_EQ(items(pdx_id_sources), std::vector<std::string>{"Existing"});
    // Choosing a driver fills the source list but selects nothing in it, so there is nothing to
    // edit yet.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, pdx_id_edit_source)));

    ui.click(GetDlgItem(dialog, pdx_id_create));
    ASSERT_TRUE(ui.find("Data Source Setup"));
    // The two tabs go from the name past one field to the database path, and the line break
    // presses the default button.
    ui.type("Fresh\t\t" + scratch_path("fresh.db") + "\n");
    EXPECT_EQ(items(pdx_id_sources), (std::vector<std::string>{"Existing", "Fresh"}));
    PdxProfileRecord record;
    // Creating a source also creates a profile of the same name that connects through it.
    pdx_read_profile(record, "Profile Fresh");
    EXPECT_EQ(record.dbms, "ODBC");
    EXPECT_EQ(record.dbparm, "Connectstring='DSN=Fresh'");

    click_item(pdx_id_sources, "Fresh");
    ui.click(GetDlgItem(dialog, pdx_id_edit_source));
    ui.type("Orders of this year\n");
    EXPECT_THAT(read_file(sources_file), HasSubstr("Orders of this year"));
    ui.screenshot("configure_odbc", dialog);

    // Signed on to Existing, the painters may not change it, but may remove Fresh, whose profile goes.
    PdxSignonStatus status{};
    std::string error;
    const std::string existing = PDX_DEFAULTPROFILESETUP("Existing", error, "Connectstring='DSN=Existing'").value();
    // The sign-on goes into the same context the open dialog was started with, which is how the
    // dialog can tell that Existing is in use.
    ASSERT_TRUE(PDX_PROFILESIGNON(context, "x", {}, existing, &status, false, false));
    click_item(pdx_id_sources, "Existing");
    ui.click(GetDlgItem(dialog, pdx_id_remove));
    EXPECT_EQ(ui.boxes().back().text, "You can't modify the datasource that you are signed on to");
    click_item(pdx_id_sources, "Fresh");
    // The answer is set up before the click, because the box opens while the click is being
    // handled.
    ui.answer_box(IDOK);
    ui.click(GetDlgItem(dialog, pdx_id_remove));
    EXPECT_EQ(ui.boxes().back().text, "OK to delete Fresh?");
    EXPECT_EQ(items(pdx_id_sources), std::vector<std::string>{"Existing"});
    EXPECT_THAT(read_file(sources_file), Not(HasSubstr("Fresh")));
    // The profile Fresh went together with its data source; Existing is the one set up above for
    // the sign-on.
    EXPECT_EQ(pdx_get_local_profiles(), std::vector<std::string>{"Existing"});
    ui.press(VK_RETURN);
    EXPECT_FALSE(ui.is_running());
}

// A box owned by another window leaves the dialog working: a button pressed after OK, before the dialog is gone,
// does nothing.
TEST_F(OdbcSetup, AButtonPressedAfterOkDoesNothing)
{
    ui.start([this] { PDX_DOCONFIGODBCDLG(context, {}); });
    dialog = ui.find("Configure ODBC");
    ASSERT_TRUE(dialog);
    click_item(pdx_id_drivers, "SQLite3");
    click_item(pdx_id_sources, "Existing");
    for (const int button : {pdx_id_create, pdx_id_edit_source, pdx_id_remove}) {
        SCOPED_TRACE(button);
        // Should Remove still work after OK, this answer would confirm it and the source would
        // disappear from the file, so the check below would notice.
        ui.answer_box(IDOK); // removing asks first
        // Both messages are sent from one started action, so the button arrives while the window
        // still exists but has already been told to close.
        ui.start([this, button] {
            SendMessage(dialog, WM_COMMAND, IDOK);
            SendMessage(dialog, WM_COMMAND, button);
        });
        ui.settle();
        EXPECT_FALSE(ui.find("Data Source Setup"));
        // Position 0 means the section is still at the head of the file, where the fixture wrote
        // it.
        EXPECT_EQ(read_file(sources_file).find("[Existing]"), 0u);
        // The dialog is opened again with the same choices, so the next button starts from the
        // same state as the first.
        ui.start([this] { PDX_DOCONFIGODBCDLG(context, {}); });
        dialog = ui.find("Configure ODBC");
        ASSERT_TRUE(dialog);
        click_item(pdx_id_drivers, "SQLite3");
        click_item(pdx_id_sources, "Existing");
    }
}

TEST_F(OdbcSetup, APromptedSignOnTakesTheDataSourceTheDriverOffers)
{
    // A current profile is set beforehand, so the empty name checked below proves that the sign-on
    // cleared it.
    WritePrivateProfileString("DBMS_PROFILES", "CURRENT", "Old", environment_profile_path());
    ASSERT_TRUE(PDX_SIGNON(context, "Painter", {}, PdxSignonMode::prompt))
        << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(context.connection);
    EXPECT_EQ(context.connection->data_source, "Existing");
    EXPECT_EQ(context.connection_uses, 1);
    EXPECT_EQ(PDX_DBMSPROFILEGETCURRENT(), "") << "a prompted connect names no profile";
    EXPECT_EQ(GetPrivateProfileString("DATABASE", "DBMS", "", environment_profile_path()), "ODBC");
}

TEST_F(OdbcSetup, ALocalDatabaseIsAnSQLiteFileWithADataSourceThatConnects)
{
    make_folders(scratch_path("data"));
    make_folders(scratch_path("other"));
    std::string error;
    const std::string file = scratch_path("data/SALES.DB");
    ASSERT_EQ(PDX_DONEWDATABASE({}, context, file, "", error), "SALES") << error;
    // The source is named after the file without its folder or extension. Both files give SALES,
    // so the second source takes the next name, SALES_01, though its file keeps the name SALES.DB.
    EXPECT_EQ(PDX_DONEWDATABASE({}, context, scratch_path("other/SALES.DB"), "", error), "SALES_01") << error;
    // An SQLite file begins with these 15 characters and a zero byte, so the file was really
    // initialised and not just created empty.
    EXPECT_EQ(read_file(file).substr(0, 15), "SQLite format 3");
    EXPECT_THAT(read_file(sources_file), HasSubstr("Database=" + file));

    DbiSessionPtr session = DBI_LOGIN("ODBC", "", "", "", "ConnectString='DSN=SALES'");
    ASSERT_EQ(session->result, DBI_RESULT_OK) << session->errtext;
    EXPECT_EQ(rows_of(*session, "select 1 + 1"), std::vector<std::string>{"2"});
    // The connection is closed before the database file is deleted further down.
    DBI_DISCONNECT(std::move(session));

    EXPECT_FALSE(PDX_DONEWDATABASE({}, context, file, "", error)) << "an existing file is never overwritten";
    EXPECT_EQ(error, "Could not create database file");

    ASSERT_TRUE(PDX_DODELETEDATABASE({}, context, file, error, true));
    EXPECT_FALSE(file_exists(file));
    const std::string sources = read_file(sources_file);
    // The brackets matter in this search: a plain SALES would also match SALES_01, whose section
    // must stay.
    EXPECT_THAT(sources, Not(HasSubstr("[SALES]")));
    EXPECT_THAT(sources, HasSubstr("[SALES_01]"));
    EXPECT_THAT(sources, HasSubstr("[Existing]"));
    // The file is already gone, so a second delete fails and says so.
    EXPECT_FALSE(PDX_DODELETEDATABASE({}, context, file, error, false));
    EXPECT_EQ(error, "Could not delete file");
}

} // namespace
} // namespace kv::test
