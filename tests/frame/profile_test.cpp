// The environment's profile: one file that the frame and the shared routines both read.
#include "frame/services.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv {
namespace {

// Entries are written through the SYS_PROFILE services and read back through them, the shared
// routine or the platform's own call, so the readers must agree on one file. Two tests look at the
// file itself: its text after a writer was killed, and its permission bits after a write. SetUp
// deletes the file, so a test starts without the keys of the one before.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { delete_file(environment_profile_path()); }
};

TEST_F(Profile, WritesReadsAndListsKeys)
{
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "Window", "GridX", 8), 8);
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridX", "12"));
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridOn", "1"));
    // Sections and keys are found whatever their case, so the default 8 gives way to the stored
    // 12.
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "window", "gridx", 8), 12);
    EXPECT_EQ(SHR_PROFILE_GET_STRING("Window", "GridX"), "12");

    std::string keys;
    // Without a key the call lists the section's key names, a zero byte after each: 5 + 1 for
    // GridX and 6 + 1 for GridOn make 13.
    EXPECT_EQ(SYS_PROFILE_GET_STRING(nullptr, "Window", std::nullopt, "", keys), 13);
    EXPECT_EQ(keys, std::string("GridX\0GridOn\0", 13));

    // A missing value removes the key; a missing key, below, removes the whole section.
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridX", std::nullopt));
    EXPECT_EQ(sys_profile_string(nullptr, "Window", "GridX", "none"), "none");
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", std::nullopt, std::nullopt));
    EXPECT_EQ(SYS_PROFILE_GET_STRING(nullptr, "Window", std::nullopt, "", keys), 0);
}

TEST_F(Profile, NumbersAreSixteenBits)
{
    // 65537 is 65536 + 1, so its low sixteen bits leave 1.
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "database", "FetchColumns", "65537"));
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "database", "FetchColumns", 25), 1);
}

// A writer killed at any moment leaves the profile whole: the old text or the new one, never a part.
TEST_F(Profile, SurvivesAKillDuringAWriteAndIsTheOwnersAlone)
{
    const std::string long_value(4000, 'x');
    // Written exists before the first fork, so it must be found even if the writer dies before
    // writing.
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "kv", "Written", "0"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int round = 1;; ++round) {
                SYS_PROFILE_SET_STRING(nullptr, "kv", "Filler", long_value);
                SYS_PROFILE_SET_STRING(nullptr, "kv", "Written", std::to_string(round));
            }
        }
        // The wait grows from 2000 to 11500 microseconds, so the kills fall at different points of
        // the writer's loop.
        usleep(2000 + attempt * 500);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        const std::string text = test::read_file(native_path(environment_profile_path()));
        EXPECT_TRUE(text.starts_with("[kv]")) << text.substr(0, 40);
        const std::string filler = GetPrivateProfileString("kv", "Filler", "", environment_profile_path());
        EXPECT_TRUE(filler.empty() || filler == long_value) << filler.size();
        EXPECT_FALSE(GetPrivateProfileString("kv", "Written", "", environment_profile_path()).empty());
    }
    struct stat status{};
    ASSERT_EQ(stat(native_path(environment_profile_path()).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(Profile, AProfileThatOthersCouldReadIsMadeTheOwnersAloneAtTheNextWrite)
{
    // Old is there to show that tightening the mode keeps the earlier entries.
    test::write_file(native_path(environment_profile_path()), "[kv]\nOld=1\n");
    chmod(native_path(environment_profile_path()).c_str(), 0644);
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "kv", "New", "2"));
    struct stat status{};
    ASSERT_EQ(stat(native_path(environment_profile_path()).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "Old", 0), 1);
}

} // namespace
} // namespace kv
