// The frame and its sheets are told before the painters' connection may be replaced (1049) and after
// a new one is in place (1028), also when a failed switch reopens the old one.
#include "dbi/session.h"
#include "frame/context.h"
#include "frame/frame.h"
#include "frame/messages.h"
#include "frame/sheets.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/kernel/module.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <tuple>

namespace kv::test {
namespace {

// What a sheet saw of the connection: 1049 or 1028, each with whether a connection was there, and its word.
std::vector<std::tuple<unsigned, bool, WPARAM>> seen;
// The sheet procedure gets no context, so it reads the connection through this pointer, which must
// be set before a connection message arrives.
SysPainterContext* watched = nullptr;

LRESULT watching_sheet(HWND, unsigned message, WPARAM wParam, LPARAM)
{
    // Other messages are passed over without touching watched.
    if (message == sysm_connection_changing || message == sysm_connection_changed)
        seen.emplace_back(message, watched->connection != nullptr, wParam);
    return 0;
}

TEST(ConnectionMessages, SurroundEachChangeOfTheConnection)
{
    TestDatabase database;
    // Good leads to the test database, while Bad names a file in a folder that does not exist, so
    // its connect fails.
    write_file(environment_profile_path(),
        fmt::format("[DBMS_PROFILES]\nProfiles=\"'Good','Bad'\"\n[Profile Good]\nDBMS=ODBC\nDbParm={}\n"
                    "[Profile Bad]\nDBMS=ODBC\nDbParm=ConnectString='Driver=SQLite3;Database=/nonexistent/x.db'\n",
            database.dbparm()));
    UiDriver ui;
    const std::unique_ptr<SysPainterContext> context = sys_open_environment({});
    ASSERT_TRUE(context);
    watched = context.get();
    SysSheetDescription description{
        .title = "Watcher", .procedure = watching_sheet, .module = register_module("watcher")};
    ASSERT_TRUE(SYS_CREATE_SHEET(*context, description));

    PdxSignonStatus status{};
    // There was no connection before the first sign-on, so the first message sees none and the
    // second sees the new one.
    ASSERT_TRUE(PDX_PROFILESIGNON(*context, "x", {}, "Good", &status, false, false));
    EXPECT_THAT(seen,
        testing::ElementsAre(std::tuple{sysm_connection_changing, false, WPARAM{0}},
            std::tuple{sysm_connection_changed, true, WPARAM{0}}));

    seen.clear();
    // Bad fails only after the old connection was given up, so Good's is opened again; the second
    // message carries sys_connection_reopened to tell this from a new connection, where the word
    // is 0.
    EXPECT_FALSE(PDX_PROFILESIGNON(*context, "x", {}, "Bad", &status, false, false));
    EXPECT_EQ(status, PdxSignonStatus::connect_failed);
    EXPECT_THAT(seen,
        testing::ElementsAre(std::tuple{sysm_connection_changing, true, WPARAM{0}},
            std::tuple{sysm_connection_changed, true, sys_connection_reopened}))
        << "the sheets let go of the old connection, and take the reopened one, told that it is the one there was";
    EXPECT_TRUE(context->connection);
    // The failed switch neither adds a use nor loses the one there was.
    EXPECT_EQ(context->connection_uses, 1);

    seen.clear();
    EXPECT_TRUE(PDX_SIGNON(*context, "x", {}, PdxSignonMode::current_settings));
    EXPECT_TRUE(seen.empty()) << "another sign-on only counts";
    // The environment closes while watched is still set, as a connection message sent on the way
    // would read it.
    sys_close_environment(*context);
    watched = nullptr;
}

} // namespace
} // namespace kv::test
