// Painters are found by the names they registered, and a missing one fails with a box.
#include "frame/messages.h"
#include "frame/registry.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Painters are registered, then opened by entry name or by command, with record_open in the
// painter's place: it stores its arguments in the one Opened that last_opened keeps, where the
// test reads them. The fixture clears the registry before and after a test, but not that record.
// The toolbar query test needs neither.
struct Opened {
    HWND caller;
    int mode = 0;
    LPARAM value = 0;
    std::string name;
};

Opened& last_opened()
{
    static Opened opened;
    return opened;
}

// A null request leaves the name empty. The 77 is a made-up handle, by which a test knows that the
// result came from here.
HWND record_open(HWND caller, int mode, LPARAM value, const void* request, SysPainterContext&)
{
    const auto* object = static_cast<const PlObjectRequest*>(request);
    last_opened() = {caller, mode, value, object ? object->name : ""};
    return HWND(77);
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override { sys_clear_painter_registry(); }
    void TearDown() override { sys_clear_painter_registry(); }

    test::UiDriver ui;
    SysPainterContext context;
};

TEST_F(Registry, OpensARegisteredPainterByEntryOrCommandIgnoringCase)
{
    sys_register_painter_entry({"PW_CREATE", record_open});
    sys_register_painter_button({sys_painter_window, "PW_CREATE", 1013, "Window", "Window!", "Windows"});

    EXPECT_EQ(SYS_OPEN_PAINTER(context, "pw_create", HWND(5), 3, 9, nullptr), HWND(77));
    EXPECT_EQ(last_opened().caller, HWND(5));
    EXPECT_EQ(last_opened().mode, 3);
    EXPECT_EQ(last_opened().value, 9);

    const PlObjectRequest request{.name = "w_main", .library = "app.kvl"};
    // The command leads to its button, the button to the entry PW_CREATE, and the button's 1013
    // arrives as the mode.
    EXPECT_EQ(sys_open_painter_command(context, sys_painter_window, &request), HWND(77));
    EXPECT_EQ(last_opened().mode, 1013);
    EXPECT_EQ(last_opened().name, "w_main");
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(Registry, AnUnregisteredPainterFailsWithABox)
{
    EXPECT_FALSE(SYS_OPEN_PAINTER(context, "PDV_CREATE", {}, 0, 0, nullptr));
    EXPECT_FALSE(sys_open_painter_command(context, sys_painter_query, nullptr));
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("PDV_CREATE"), std::string::npos);
    EXPECT_NE(ui.boxes()[1].text.find("1032"), std::string::npos);
}

TEST_F(Registry, ButtonsComeInTheOrderOfTheirCommands)
{
    // The user object is registered first, so the order expected below can't be that of
    // registration.
    sys_register_painter_button({sys_painter_user_object, "PU_CREATE", 1024, "User Object", "UserObject!", ""});
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 1012, "Application", "Application!", ""});
    const auto buttons = sys_painter_buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].command, sys_painter_application);
    EXPECT_EQ(buttons[1].command, sys_painter_user_object);
}

TEST(ToolbarQuery, CopiesWhatFitsAndAnswersTheCount)
{
    SysToolbarQuery query;
    const std::uint16_t commands[] = {1258, 1, 1260};
    EXPECT_EQ(sys_answer_toolbar_query(reinterpret_cast<LPARAM>(&query), commands), 3);
    EXPECT_EQ(query.commands[2], 1260);
    EXPECT_EQ(query.commands[1], sys_toolbar_return);
    // Five commands more than the query holds are cut off, and the answer counts those copied. A
    // zero address, below, is answered with 0.
    const std::vector<std::uint16_t> too_many(SysToolbarQuery::capacity + 5, 1386);
    EXPECT_EQ(sys_answer_toolbar_query(reinterpret_cast<LPARAM>(&query), too_many), SysToolbarQuery::capacity);
    EXPECT_EQ(sys_answer_toolbar_query(0, commands), 0);
}

} // namespace
} // namespace kv
