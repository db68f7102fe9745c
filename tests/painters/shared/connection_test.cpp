// The painters' connection as a developer works it: through the profile dialogs, then the profile
// file and the connection in the context are checked.
#include "dbi/session.h"
#include "frame/context.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

void set(std::string_view section, std::string_view key, std::string_view value)
{
    WritePrivateProfileString(section, key, value, environment_profile_path());
}

std::string value(std::string_view section, std::string_view key)
{
    return GetPrivateProfileString(section, key, "", environment_profile_path());
}

// A profile file of its own, offering the ODBC driver and a driver library that is not installed.
struct Connection : testing::TestWithParam<Dbms> {
    Connection()
    {
        write_file(environment_profile_path(), "[Database]\nVendors=ODBC, NOSUCH\n");
        database.run("create table marker (a integer); insert into marker values (7)");
    }

    // The connection in the context reaches the fixture's database.
    bool reaches_database()
    {
        return context.connection
            && rows_of(*context.connection, "select a from marker") == std::vector<std::string>{"7"};
    }

    // Fills in a new profile in the setup dialog, the connect options too, and confirms it.
    void create_profile(std::string_view name, std::string_view dbparm, std::string_view password)
    {
        HWND profiles = ui.find("Database Profiles");
        ui.click(GetDlgItem(profiles, pdx_id_new));
        const HWND setup = ui.find("Database Profile Setup");
        ui.type(name);
        ui.type("\tODBC\t");
        SetFocus(GetDlgItem(setup, pdx_id_password));
        ui.type(password);
        ui.click(GetDlgItem(setup, pdx_id_more));
        SetFocus(GetDlgItem(setup, pdx_id_dbparm));
        ui.type(dbparm);
        ui.click(GetDlgItem(setup, IDOK));
    }

    void open_profiles()
    {
        ui.start([this] { PDX_PROFILESETUP(context, "Database Profiles", {}, std::nullopt); });
    }

    TestDatabase database{GetParam()};
    SysPainterContext context;
    UiDriver ui;
};

TEST_P(Connection, AProfileMadeInItsDialogConnectsAndKeepsNoPasswordInTheClear)
{
    open_profiles();
    create_profile("Sales", database.dbparm(), "se$ame");
    ASSERT_TRUE(context.connection) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_EQ(context.connection_uses, 1);
    EXPECT_TRUE(reaches_database());
    EXPECT_EQ(value("DBMS_PROFILES", "CURRENT"), "Sales");
    EXPECT_EQ(pdx_get_local_profiles(), std::vector<std::string>{"Sales"});
    EXPECT_THAT(read_file(environment_profile_path()), Not(HasSubstr("se$ame")));
    PdxProfileRecord record;
    pdx_read_profile(record, "Profile Sales");
    EXPECT_EQ(record.database_password, "se$ame");

    const HWND profiles = ui.find("Database Profiles");
    ui.screenshot("database_profiles", profiles);
    ui.click(GetDlgItem(profiles, IDOK));
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(context.connection_uses, 1);

    // Another painter signs on and both sign off: the connection stays for the next one.
    EXPECT_TRUE(PDX_SIGNON(context, "Painter", {}, PdxSignonMode::current_settings));
    EXPECT_EQ(context.connection_uses, 2);
    PDX_SIGNOFF(context);
    PDX_SIGNOFF(context);
    EXPECT_TRUE(context.connection);
    EXPECT_EQ(context.connection_uses, 1);
    set("Database", "StayConnected", "0");
    PDX_SIGNOFF(context);
    EXPECT_FALSE(context.connection);
    EXPECT_EQ(context.connection_uses, 0);
}

// A name typed with blanks around it is the name without them: a profile named with a leading blank would be no
// profile to sign on with, and the connect would take the settings there were instead of what the dialog shows. As
// the random input found it with seed 161515689, 1,136 actions in, on a name " s".
TEST_P(Connection, AProfileNamedWithBlanksAroundItIsMadeWithoutThem)
{
    open_profiles();
    create_profile(" Sales ", database.dbparm(), "se$ame");
    ASSERT_TRUE(context.connection) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    EXPECT_TRUE(reaches_database());
    EXPECT_EQ(pdx_get_local_profiles(), std::vector<std::string>{"Sales"});
    EXPECT_EQ(value("DBMS_PROFILES", "CURRENT"), "Sales");
}

TEST_P(Connection, AFailedSwitchReopensTheConnectionThereWas)
{
    open_profiles();
    create_profile("Good", database.dbparm(), "");
    ASSERT_TRUE(context.connection);
    create_profile("Bad", "ConnectString='Driver=SQLite3;Database=/nonexistent/folder/x.db'", "");
    EXPECT_TRUE(reaches_database()) << "the old connection was reopened";
    EXPECT_EQ(context.connection_uses, 1);
    EXPECT_EQ(value("DBMS_PROFILES", "CURRENT"), "");
    EXPECT_EQ(value("Profile Bad", "DBMS"), "") << "a new profile that could not connect is not kept";
    EXPECT_THAT(ui.boxes().back().text, "Could Not Connect To Database");
    ui.screenshot("database_profile_setup", ui.find("Database Profile Setup"));
    ui.press(VK_ESCAPE);

    PdxSignonStatus status = PdxSignonStatus::connected;
    DbiSession* before = context.connection.get();
    set("Profile Other", "DBMS", "NOSUCH");
    EXPECT_FALSE(PDX_PROFILESIGNON(context, "x", {}, "Other", &status, false, false));
    EXPECT_EQ(status, PdxSignonStatus::no_interface);
    EXPECT_EQ(context.connection.get(), before) << "a connection of another driver is never closed";
}

TEST_P(Connection, ARenamedProfileThatFailsToConnectLeavesNoNewSection)
{
    set("DBMS_PROFILES", "Profiles", "'Old'");
    set("Profile Old", "DBMS", "ODBC");
    set("Profile Old", "DbParm", "ConnectString='Driver=SQLite3;Database=/nonexistent/folder/x.db'");
    ui.start([this] {
        std::string name = "Old";
        pdx_run_profile_setup(context, name, "Setup", {}, false, true);
    });
    const HWND setup = ui.find("Database Profile Setup");
    SetFocus(GetDlgItem(setup, pdx_id_profile_name));
    ui.press(VK_END);
    ui.type("\b\b\bNew");
    SetFocus(GetDlgItem(setup, pdx_id_password));
    ui.type("secret\n");
    EXPECT_TRUE(ui.is_running());
    EXPECT_EQ(value("Profile New", "DBMS"), "");
    EXPECT_THAT(read_file(environment_profile_path()), Not(HasSubstr("Profile New")));
    EXPECT_EQ(value("Profile Old", "DBMS"), "ODBC");
    ui.press(VK_ESCAPE);
}

// A profile whose connect fails leaves the painters' Database section as it was, without the password typed for
// it: the section was copied back over itself, which kept the keys that the attempt had added. Found by the random
// input with seed 110 after 723 actions.
TEST_P(Connection, AProfileThatFailsToConnectLeavesTheDatabaseSectionAsItWas)
{
    set("Database", "DBMS", "ODBC");
    set("Database", "DbParm", database.dbparm());
    const auto section = [] {
        std::map<std::string, std::string> keys;
        for (const std::string& key : profile_keys("Database", environment_profile_path()))
            keys[key] = value("Database", key);
        return keys;
    };
    const std::map<std::string, std::string> before = section();
    ui.start([this] {
        std::string name;
        pdx_run_profile_setup(context, name, "Setup", {}, true, true);
    });
    const HWND setup = ui.find("Database Profile Setup");
    SetFocus(GetDlgItem(setup, pdx_id_profile_name));
    ui.type("New");
    SetFocus(GetDlgItem(setup, pdx_id_dbms));
    ui.type("ODBC");
    SetFocus(GetDlgItem(setup, pdx_id_password));
    ui.type("secret\n");
    ASSERT_FALSE(ui.boxes().empty()) << "the connect failed";
    EXPECT_TRUE(ui.is_running());
    EXPECT_EQ(section(), before);
    ui.press(VK_ESCAPE);
}

// A profile's name cleared in its setup and OK pressed is refused as a new profile's blank name is: it was taken,
// the profile deleted under its name, its values written into a section of no name, and the connect made with
// the Database section's values. Found by the random input with seed 107 after 1407 actions.
TEST_P(Connection, AProfileRenamedToABlankNameIsRefusedAndKept)
{
    set("DBMS_PROFILES", "Profiles", "'Old'");
    set("Profile Old", "DBMS", "ODBC");
    set("Profile Old", "DbParm", database.dbparm());
    set("Database", "DBMS", "ODBC");
    set("Database", "DbParm", database.dbparm());
    const std::string before = read_file(environment_profile_path());
    ui.start([this] {
        std::string name = "Old";
        pdx_run_profile_setup(context, name, "Setup", {}, false, true);
    });
    const HWND setup = ui.find("Database Profile Setup");
    SetFocus(GetDlgItem(setup, pdx_id_profile_name));
    ui.press(VK_END);
    ui.type("\b\b\b\n");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes().front().text, "Please Specify The Profile Name.");
    EXPECT_TRUE(ui.is_running());
    EXPECT_EQ(read_file(environment_profile_path()), before);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(pdx_get_local_profiles(), std::vector<std::string>{"Old"});
}

TEST_P(Connection, ASharedProfileIsSavedAsALocalCopyOnlyWhenItConnects)
{
    const auto share = [](std::string_view dbparm) {
        write_file(scratch_path("team.ini"),
            "[DBMS_PROFILES]\nProfiles='Team'\n[Profile Team]\nDBMS=ODBC\nDbParm=" + std::string(dbparm) + "\n");
        set("kv", "SharedProfile", scratch_path("team.ini"));
    };
    const auto edit_shared = [this] {
        ui.start([this] {
            std::string name = "Team (Shared)";
            pdx_run_profile_setup(context, name, "Setup", {}, false, true);
        });
        ui.answer_box(IDYES);
        ui.click(GetDlgItem(ui.find("Database Profile Setup"), IDOK));
    };

    share("ConnectString='Driver=SQLite3;Database=/nonexistent/folder/x.db'");
    edit_shared();
    EXPECT_EQ(
        ui.boxes().front().text, "Shared Database profile is read-only.\r\nSave copy of profile to Local machine?");
    EXPECT_TRUE(ui.is_running()) << "the connect failed";
    EXPECT_THAT(read_file(environment_profile_path()), Not(HasSubstr("[Profile Team]")));
    ui.press(VK_ESCAPE);

    share(database.dbparm());
    edit_shared();
    EXPECT_FALSE(ui.is_running());
    EXPECT_TRUE(reaches_database());
    EXPECT_EQ(pdx_get_local_profiles(), std::vector<std::string>{"Team"});
    EXPECT_EQ(PDX_GETDBMSPROFILEHISTORY(), (std::vector<std::string>{"Team", "Team (Shared)"}));

    open_profiles();
    const HWND list = GetDlgItem(ui.find("Database Profiles"), pdx_id_profiles);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT), 2) << "the local copy stands beside the shared profile";
    ui.screenshot("database_profiles_shared", ui.find("Database Profiles"));
    ui.press(VK_ESCAPE);
}

// The prompt for a data source, cancelled or with none to offer, tries no connect: the connection there was is
// opened again, and the profile and the user's data sources are left byte for byte as they were.
TEST_P(Connection, APromptEndedWithoutADataSourceLeavesEverythingAsItWas)
{
    open_profiles();
    create_profile("Good", database.dbparm(), "");
    ui.click(GetDlgItem(ui.find("Database Profiles"), IDOK));
    ASSERT_TRUE(reaches_database());
    ui.show_boxes();
    const std::string sources = scratch_path(".odbc.ini");
    setenv("ODBCINI", sources.c_str(), 1);
    const std::string two_sources = "[shop]\nDriver=SQLite3\n\n[store]\nDriver=SQLite3\n";
    for (const bool with_sources : {true, false}) {
        SCOPED_TRACE(with_sources ? "Cancel" : "no source to offer");
        if (with_sources)
            write_file(sources, two_sources);
        else
            std::filesystem::remove(sources);
        const std::string profile = read_file(environment_profile_path());
        PdxSignonStatus status = PdxSignonStatus::connected;
        bool connected = true;
        ui.start([&] { connected = PDX_PROFILESIGNON(context, "Database", {}, std::nullopt, &status, false, true); });
        const HWND asked = GetActiveWindow();
        ASSERT_TRUE(asked && ui.is_running());
        if (with_sources) {
            EXPECT_EQ(GetWindowText(asked), "Data Sources");
        } else {
            ASSERT_FALSE(ui.boxes().empty());
            EXPECT_EQ(ui.boxes().back().text, "There are no supported data sources available.");
        }
        ui.press(VK_ESCAPE);
        ASSERT_FALSE(ui.is_running());
        EXPECT_FALSE(connected);
        EXPECT_EQ(read_file(environment_profile_path()), profile);
        EXPECT_EQ(value("DBMS_PROFILES", "CURRENT"), "Good");
        EXPECT_TRUE(reaches_database()) << "the connection there was is open again";
        EXPECT_EQ(context.connection_uses, 1);
        if (with_sources)
            EXPECT_EQ(read_file(sources), two_sources);
        else
            EXPECT_FALSE(std::filesystem::exists(sources));
    }
}

TEST_P(Connection, WithNothingToConnectWithSigningOnSaysSo)
{
    write_file(environment_profile_path(), "[Database]\nVendors=\n");
    EXPECT_FALSE(PDX_SIGNON(context, "Painter", {}, PdxSignonMode::current_settings));
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "Need valid vendors names in order to continue");
    EXPECT_EQ(ui.boxes()[1].text, "Could Not Connect To Database");
    EXPECT_FALSE(context.connection);
}

INSTANTIATE_TEST_SUITE_P(, Connection, testing::ValuesIn(all_dbms), testing::PrintToStringParamName());

} // namespace
} // namespace kv::test
