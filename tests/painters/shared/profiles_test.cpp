/*
 * Checks how connection profiles are named, listed, read, written and deleted in the environment
 * profile, and how a shared file adds profiles of its own. The name lists are quoted text in one
 * section and each profile has a section to itself, so adding or deleting a profile has to keep
 * both in step. Passwords are protected on writing and revealed on reading, which is why tests
 * look at the raw file as well as at the record read back.
 */
#include "painters/shared/profiles/password_store.h"
#include "painters/shared/profiles/profile_names.h"
#include "painters/shared/profiles/profiles.h"

#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kv::test {
namespace {

using Names = std::vector<std::string>;

// The mask drops the file type bits and keeps the permissions. The status starts zeroed, so a file
// that does not exist gives 0 and fails the comparison with 0600.
unsigned mode_of(const std::string& path)
{
    struct stat status{};
    stat(native_path(path).c_str(), &status);
    return status.st_mode & 0777;
}

// Each test starts from a profile of its own and, when it gives one, a shared profile.
struct Profiles : testing::Test {
    // The local file is written even when empty, which clears what an earlier test left. The path
    // of the shared file is added after that, since writing the file replaces all of its content.
    explicit Profiles(std::string_view local = "", std::string_view shared = "")
    {
        write_file(environment_profile_path(), std::string(local));
        if (!shared.empty()) {
            write_file(scratch_path("shared.ini"), std::string(shared));
            WritePrivateProfileString("kv", "SharedProfile", scratch_path("shared.ini"), environment_profile_path());
        }
    }
    // Gives the raw text, for checks on what is really on disk; value() reads a single key the way
    // the program does.
    static std::string current_file() { return read_file(environment_profile_path()); }
    static std::string value(std::string_view section, std::string_view key)
    {
        return GetPrivateProfileString(section, key, "", environment_profile_path());
    }
};

TEST(ProfileNames, QuoteAndReadBack)
{
    const Names names = {"a", "b", "c's", "O'Neil"};
    EXPECT_EQ(pdx_join_names(names), "'a','b','c''s','O''Neil'");
    EXPECT_EQ(pdx_split_names(pdx_join_names(names)), names);
    // Text between a closing quote and the next comma is dropped, and a last name without its
    // closing quote is accepted. Without an opening quote the name runs to the next quote, so
    // "plain,'b'" gives the one name "plain,".
    const std::pair<std::string_view, Names> cases[] = {
        {"", {}},
        {" 'a' , 'b'", {"a", "b"}},
        {"'a'junk,'b", {"a", "b"}},
        {"plain,'b'", {"plain,"}},
    };
    for (const auto& [value, read] : cases)
        EXPECT_EQ(pdx_split_names(value), read) << value;
}

// The history holds a name that is in neither list, one name in two spellings, and only one of the
// two shared profiles, so one reading shows how each of these is handled.
struct ProfileLists : Profiles {
    ProfileLists()
        : Profiles("[DBMS_PROFILES]\nProfiles='Sales','Test'\nHistory='Gone','test','Dept (Shared)','Sales','Test'\n",
              "[DBMS_PROFILES]\nProfiles='Dept','X'\n[Profile X]\nDBMS=ODBC\nDatabasePassword=clear\n")
    {
    }
};

TEST_F(ProfileLists, AllNamesDropTheDeletedAndTheDuplicate)
{
    // Gone is in neither list and drops out. "test" and "Test" count as the same name and the
    // first stays. X is missing from the history and is added at the end with its suffix.
    EXPECT_EQ(PDX_GETDBMSPROFILEHISTORY(), (Names{"test", "Dept (Shared)", "Sales", "X (Shared)"}));
    // Passing no value removes the key. Without a history the local names come first and the
    // shared ones after them, each in the order of its own list.
    WritePrivateProfileString("DBMS_PROFILES", "History", std::nullopt, environment_profile_path());
    EXPECT_EQ(PDX_GETDBMSPROFILEHISTORY(), (Names{"Sales", "Test", "Dept (Shared)", "X (Shared)"}));
}

TEST_F(ProfileLists, TheSuffixReadsTheSharedFileAndCopiesProtectTheirPasswords)
{
    // A local section with the same name but another DBMS shows which of the two files was read.
    WritePrivateProfileString("Profile X", "DBMS", "SQLITE", environment_profile_path());
    PdxProfileRecord record;
    EXPECT_EQ(pdx_read_profile(record, "Profile X (Shared)"), PdxProfileFile::shared);
    EXPECT_EQ(record.dbms, "ODBC");
    EXPECT_EQ(record.database_password, "clear");
    EXPECT_EQ(pdx_read_profile(record, "Profile X"), PdxProfileFile::local);
    EXPECT_EQ(record.dbms, "SQLITE");

    // The shared file holds this password as plain text. The copy in the local file must not, yet
    // reading it gives the same password.
    pdx_copy_profile_section("database", "Profile X (Shared)");
    EXPECT_EQ(current_file().find("clear"), std::string::npos);
    pdx_read_profile(record, "Database");
    EXPECT_EQ(record.database_password, "clear");
    // A shared profile can be read and copied from here, but not deleted.
    EXPECT_FALSE(pdx_delete_profile("X (Shared)", false));
}

TEST_F(ProfileLists, PromotingAndDeleting)
{
    pdx_set_current_profile("Test");
    // Promoting moves the name to the front in the spelling given, so 'Sales','Test' becomes
    // 'test','Sales'. The result is true when the name was already in the list.
    EXPECT_TRUE(pdx_promote_profile("test", PdxNameList::profiles));
    EXPECT_EQ(pdx_get_local_profiles(), (Names{"test", "Sales"}));
    // The value itself starts and ends with a single quote, and reading a profile string strips
    // one pair of quotes around it. The double quotes take that loss, so the names keep theirs.
    EXPECT_NE(current_file().find("Profiles=\"'test','Sales'\""), std::string::npos);
    // A new name gives false but is still put at the front. The history is written back in its
    // tidied form, so Gone disappears and X (Shared) joins the end.
    EXPECT_FALSE(pdx_promote_profile("New", PdxNameList::history));
    EXPECT_EQ(pdx_split_names(value("DBMS_PROFILES", "History")),
        (Names{"New", "test", "Dept (Shared)", "Sales", "X (Shared)"}));

    WritePrivateProfileString("Profile test", "DBMS", "ODBC", environment_profile_path());
    // Deleting ignores case and covers every place the profile is known: its section, the name
    // list and the current profile, which was set as "Test".
    EXPECT_TRUE(pdx_delete_profile("TEST", false));
    EXPECT_EQ(PDX_DBMSPROFILEGETCURRENT(), "");
    EXPECT_EQ(value("Profile test", "DBMS"), "");
    EXPECT_EQ(pdx_get_local_profiles(), Names{"Sales"});
    pdx_promote_profile("O'Neil", PdxNameList::profiles);
    EXPECT_EQ(pdx_get_local_profiles(), (Names{"O'Neil", "Sales"}));
}

TEST_F(Profiles, PasswordsAreNeverStoredInTheClear)
{
    // The record carries three passwords, two in fields of their own and one as PWD inside the
    // connect string, and none of them may appear in the file.
    PdxProfileRecord record{"ODBC", "sales", "me", "db secret", "log secret", "host", "login", "RU",
        "ConnectString='DSN=sales;UID=me;PWD=dsn secret'", true};
    pdx_write_profile(record, pdx_profile_section("Sales"));
    const std::string stored = current_file();
    for (const std::string_view secret : {"db secret", "log secret", "dsn secret"})
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
    EXPECT_EQ(mode_of(environment_profile_path()), 0600u);
    // The key file needs the same owner-only mode as the profile, as it belongs to the protection
    // of the passwords.
    EXPECT_EQ(mode_of(settings_path(pdx_key_file_name)), 0600u);

    PdxProfileRecord read;
    // The section is found in any case, and the record read back equals the one written, passwords
    // included.
    EXPECT_EQ(pdx_read_profile(read, "profile sales"), PdxProfileFile::local);
    EXPECT_EQ(read, record);

    record.dbparm = "ConnectString='DSN=sales'";
    pdx_write_profile(record, pdx_profile_section("Sales"));
    EXPECT_EQ(value("Profile Sales", "DbParm"), record.dbparm) << "a DbParm without a password stays readable";
    // Protecting the same password twice gives different text, so stored values cannot be compared
    // with each other; reveal them first.
    EXPECT_NE(pdx_protect_password("same"), pdx_protect_password("same"));
    // Damaged text gives an empty password, not the damaged text itself.
    EXPECT_EQ(pdx_reveal_password("kvsb1:damaged"), "");
}

TEST_F(Profiles, ADataSourceGetsTheFirstFreeName)
{
    WritePrivateProfileString("DBMS_PROFILES", "Profiles", "'Sales','Sales_01'", environment_profile_path());
    std::string error;
    const std::optional<std::string> name = PDX_DEFAULTPROFILESETUP("Sales", error, "Connectstring='DSN=Sales'");
    // Sales and Sales_01 are taken, so the number goes up to the first free name, Sales_02.
    ASSERT_EQ(name, "Sales_02");
    PdxProfileRecord record;
    pdx_read_profile(record, pdx_profile_section(*name));
    EXPECT_EQ(record.dbms, "ODBC");
    EXPECT_EQ(record.dbparm, "Connectstring='DSN=Sales'");
    EXPECT_EQ(pdx_get_local_profiles(), (Names{"Sales_02", "Sales", "Sales_01"}));
    EXPECT_TRUE(pdx_split_names(value("DBMS_PROFILES", "History")).front() == "Sales_02");
    // The new profile goes to the front of both lists but does not become the current one.
    EXPECT_EQ(PDX_DBMSPROFILEGETCURRENT(), "");
}

TEST_F(Profiles, NamesThatWouldBreakTheFileOrTheConnectStringAreRefused)
{
    EXPECT_EQ(pdx_data_source_dbparm("Bob's"), "Connectstring='DSN=Bob''s'");
    // A semicolon would end the DSN entry within the connect string, while a bracket or a line
    // break would upset the section header in the ini file.
    for (const std::string_view bad : {"a;b", "a]", "a\nb", ""})
        EXPECT_FALSE(pdx_data_source_dbparm(bad)) << bad;
    for (const std::string_view bad : {"x]", "x\r", "x\ny"})
        EXPECT_FALSE(pdx_is_valid_profile_name(bad)) << bad;
    std::string error;
    EXPECT_FALSE(PDX_DEFAULTPROFILESETUP("evil]\n[Other", error, ""));
    EXPECT_EQ(error, "Could not create profile");
    // The name is checked before anything is written, so a refused one leaves the file as it was.
    EXPECT_EQ(current_file(), "");
}

TEST_F(Profiles, OnlyODBCProfilesOfMissingDataSourcesAreDropped)
{
    // Only "empty" and "gone" should go: one is an ODBC profile that names no source, the other
    // names one that is not in the list. "driver" has no DSN but connects through a driver
    // directly, and "other" is not ODBC.
    const std::pair<std::string_view, PdxProfileRecord> profiles[] = {
        {"empty", {"ODBC", "", "", "", "", "", "", "", ""}},
        {"listed", {"ODBC", "", "", "", "", "", "", "", "Connectstring='DSN=here'"}},
        {"gone", {"odbc", "", "", "", "", "", "", "", "Connectstring='UID=a;DSN=gone'"}},
        {"driver", {"ODBC", "", "", "", "", "", "", "", "ConnectString='Driver=SQLite3;Database=/tmp/x.db'"}},
        {"other", {"SQLITE", "", "", "", "", "", "", "", ""}},
    };
    Names names;
    for (const auto& [name, record] : profiles) {
        pdx_write_profile(record, pdx_profile_section(name));
        names.emplace_back(name);
    }
    WritePrivateProfileString("DBMS_PROFILES", "Profiles", pdx_join_names(names), environment_profile_path());
    // The comparison ignores case, so HERE keeps the profile that says DSN=here, and "odbc" in
    // small letters counts as ODBC. In "gone" the DSN is found although UID comes before it.
    pdx_drop_orphaned_profiles({"HERE"});
    EXPECT_EQ(pdx_get_local_profiles(), (Names{"listed", "driver", "other"}));
    EXPECT_EQ(value("Profile gone", "DBMS"), "");
}

} // namespace
} // namespace kv::test
