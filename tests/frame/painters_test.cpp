// The painters that korvane links, opened in the frame as a user opens them.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/sheets.h"

#include "painters/preview/preview.h"
#include "painters/script/painter.h"
#include "platform/kernel/file.h"
#include "platform/user/keys.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv {
namespace {

class Painters : public ::testing::Test {
protected:
    void SetUp() override
    {
        delete_file(environment_profile_path());
        sys_clear_painter_registry();
        ps_register_painter();
        pgft_register_painter();
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(Painters, TheFunctionPainterOpensFromTheFileMenuWithItsMenusAndTools)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Function..."}));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(GetClassName(sheet).starts_with("kvwork"));
    ASSERT_TRUE(ui.find("Select Function"));

    // Its own menus, with the frame's Window and Help among them.
    const HMENU bar = GetMenu(context->frame);
    std::vector<std::string> titles;
    for (int item = 0; item < GetMenuItemCount(bar); ++item)
        titles.push_back(GetMenuString(bar, item, MF_BYPOSITION));
    EXPECT_NE(std::ranges::find(titles, "&Window"), titles.end());
    EXPECT_EQ(titles.back(), "&Help");

    // Its tools, with the pictures that go with their commands.
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, 1258), 0);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("frame_function_painter_1024", context->frame);
    ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv
