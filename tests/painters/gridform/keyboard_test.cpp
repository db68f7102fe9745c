// The Gridform painter worked by keys alone: the New dialog's pictures and the File menu's letters.
#include "new_gridform_fixture.h"

#include "platform/user/focus.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Each set of pictures is one stop: Tab and its box's letter reach the pressed one, the arrows move
// along the set and Enter ends the dialog with both choices.
TEST_F(NewGridform, ThePicturesAreChosenByKeys)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.press('D', with_alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, quick_select)) << "the data source box's letter";
    ui.press(VK_RIGHT);
    EXPECT_TRUE(pressed(dialog, sql_select));
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, tabular)) << "Tab goes on to the pressed style";
    for (int step = 0; step < 4; ++step)
        ui.press(VK_LEFT);
    EXPECT_TRUE(pressed(dialog, grid));
    EXPECT_FALSE(pressed(dialog, tabular));
    for (int step = 0; step < 6 && GetFocus() != GetDlgItem(dialog, sql_select); ++step)
        ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, sql_select)) << "Tab comes round to the pressed source";
    ui.press('S', with_alt);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, grid)) << "the style box's letter";
    ui.screenshot("gridform_new_dialog_keys", dialog);
    ui.press(VK_RETURN);
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_presentation"), "3");
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "new_default_datasource"), "1");
}

} // namespace
} // namespace kv::test
