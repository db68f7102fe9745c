// The environment's profile: one file that the frame and the shared routines both read.
#include "frame/services.h"
#include "platform/kernel/file.h"
#include "shared/environment_profile.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override { delete_file(environment_profile_path()); }
};

TEST_F(Profile, WritesReadsAndListsKeys)
{
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "Window", "GridX", 8), 8);
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridX", "12"));
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridOn", "1"));
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "window", "gridx", 8), 12);
    EXPECT_EQ(SHR_PROFILE_GET_STRING("Window", "GridX"), "12");

    std::string keys;
    EXPECT_EQ(SYS_PROFILE_GET_STRING(nullptr, "Window", std::nullopt, "", keys), 13);
    EXPECT_EQ(keys, std::string("GridX\0GridOn\0", 13));

    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "GridX", std::nullopt));
    EXPECT_EQ(sys_profile_string(nullptr, "Window", "GridX", "none"), "none");
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", std::nullopt, std::nullopt));
    EXPECT_EQ(SYS_PROFILE_GET_STRING(nullptr, "Window", std::nullopt, "", keys), 0);
}

TEST_F(Profile, NumbersAreSixteenBits)
{
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "database", "FetchColumns", "65537"));
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "database", "FetchColumns", 25), 1);
}

} // namespace
} // namespace kv
