// The tab order: its numbering, the mode that edits it, and the order it gives a running window.

#include "edit_fixture.h"

#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/tab_order.h"

#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The values come in the order of the sheet's controls, not sorted, so a test can tell which
// control got which number.
std::vector<int> tab_values(const KvwsSheet& sheet)
{
    std::vector<int> values;
    for (const auto& control : sheet.controls)
        values.push_back(control->record->tab_order);
    return values;
}

TEST(TabOrder, RenumberingKeepsTheOrderOfEqualValuesAndLeavesASingleControlAlone)
{
    struct Case {
        std::vector<int> before, after;
    };
    // Values become 10, 20, 30 by rank. In the last case 10 ranks first and stays 10, the two 20s
    // keep their list order and become 20 and 30, and 0 stays 0 because it means no place in the
    // order. A lone 5 is not rounded up to 10.
    const Case cases[] = {
        {{5, 7, 30}, {10, 20, 30}},
        {{5}, {5}},
        {{20, 10, 20, 0}, {20, 10, 30, 0}},
    };
    for (const Case& c : cases) {
        PaintedObject painted;
        for (const int value : c.before)
            painted.place(kvws_tool_single_line_edit, "sle", {0, 0, 40, 20}).record->tab_order = value;
        kvws_renumber_tab_order(painted.sheet);
        EXPECT_EQ(tab_values(painted.sheet), c.after);
    }
}

TEST(TabOrder, EveryControlIsRenumberedHoweverManyThereAre)
{
    PaintedObject painted;
    constexpr int count = 250;
    // The values run down from 250 to 1, against the list order. The first control therefore ranks
    // last and gets 2500, and the last one gets 10.
    for (int i = 0; i < count; ++i)
        painted.place(kvws_tool_single_line_edit, "sle", {0, 0, 40, 20}).record->tab_order = count - i;
    kvws_renumber_tab_order(painted.sheet);
    const std::vector<int> values = tab_values(painted.sheet);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(values[i], (count - i) * 10) << i;
}

TEST(TabOrder, ANewControlFollowsTheOneBeforeItInReadingOrder)
{
    EditedSurface edited;
    KvwsControl& top = edited.place(kvws_tool_single_line_edit, {16, 16});
    KvwsControl& left = edited.place(kvws_tool_single_line_edit, {16, 80});
    KvwsControl& below = edited.place(kvws_tool_single_line_edit, {16, 160});
    // Placed last, but level with the second edit and to its right, so it comes before the lower
    // one. It takes 30 and pushes that one on to 40.
    KvwsControl& right = edited.place(kvws_tool_single_line_edit, {200, 80});
    EXPECT_EQ(top.record->tab_order, 10);
    EXPECT_EQ(left.record->tab_order, 20);
    EXPECT_EQ(right.record->tab_order, 30);
    EXPECT_EQ(below.record->tab_order, 40);
    // The new control is the selected one, which is how the next line reaches it.
    edited.place(kvws_tool_static_text, {16, 240});
    EXPECT_EQ(edited.sheet.selection.front()->record->tab_order, 0) << "static texts take no part";
}

// The members are built in the order they are declared, so the three edits exist, with 10, 20 and
// 30, before the constructor body switches the mode on. Each test starts inside the mode.
struct TabOrderMode : testing::Test {
    EditedSurface edited;
    KvwsControl* a = &edited.place(kvws_tool_single_line_edit, {16, 16});
    KvwsControl* b = &edited.place(kvws_tool_single_line_edit, {16, 80});
    KvwsControl* c = &edited.place(kvws_tool_single_line_edit, {16, 144});

    TabOrderMode() { edited.command(kvws_cmd_tab_order); }
    void type(std::string_view keys)
    {
        for (const char key : keys)
            edited.ui.press(key);
    }
    // Makes the control the current one, which the digits typed next go to.
    void click_box_of(const KvwsControl& control)
    {
        const RECT box = kvws_tab_number_rect(edited.sheet, *control.record);
        edited.ui.click(edited.surface, box.center());
    }
};

TEST_F(TabOrderMode, DigitsTypedOnTheCurrentControlGiveItsValue)
{
    ASSERT_TRUE(edited.sheet.tab_order_mode);
    click_box_of(*b);
    ASSERT_EQ(edited.sheet.edit.tab_control, b);
    // The current number shows in blue on red, over the control it belongs to.
    const RECT box = kvws_tab_number_rect(edited.sheet, *b->record);
    // A corner of the box, where the red ground is expected and not the number.
    EXPECT_EQ(edited.ui.pixel(edited.surface, {box.right - 1, box.top + 1}), RGB(255, 0, 0));
    edited.ui.screenshot("surface_tab_order", edited.main);

    // Repeated leading zeros are not piled up: "007" is held as "07". Backspace takes off the 7
    // and leaves a value of 0.
    type("007");
    EXPECT_EQ(b->record->tab_order, 7);
    EXPECT_EQ(edited.sheet.edit.typed_digits, "07");
    edited.ui.press(VK_BACK);
    EXPECT_EQ(b->record->tab_order, 0);
    const int beeps = edited.ui.beeps();
    // A value has at most three digits, so 1, 2 and 3 give 123 and the 4 only beeps. Delete then
    // works like Backspace and makes it 12.
    type("1234");
    EXPECT_EQ(b->record->tab_order, 123);
    EXPECT_EQ(edited.ui.beeps(), beeps + 1);
    edited.ui.press(VK_DELETE);
    EXPECT_EQ(b->record->tab_order, 12);
    EXPECT_EQ(edited.sheet.controls.size(), 3u) << "Delete edits the value, it deletes nothing";
    EXPECT_TRUE(edited.sheet.modified);
}

TEST_F(TabOrderMode, TabGoesByValueAndWrapsPastControlsWithoutOne)
{
    // A value of 0 takes b out of the order, leaving a with 10 and c with 30. Tab goes from a to c
    // and wraps back to a, and Shift+Tab wraps the other way.
    click_box_of(*b);
    type("0");
    click_box_of(*a);
    EXPECT_EQ(edited.sheet.edit.tab_control, a);
    edited.ui.press(VK_TAB);
    EXPECT_EQ(edited.sheet.edit.tab_control, c) << "b has no value now";
    edited.ui.press(VK_TAB);
    EXPECT_EQ(edited.sheet.edit.tab_control, a);
    edited.ui.press(VK_TAB, with_shift);
    EXPECT_EQ(edited.sheet.edit.tab_control, c);
}

TEST_F(TabOrderMode, LeavingRenumbersAndLeavesNoNumberBehind)
{
    click_box_of(*c);
    // The first digit replaces the old value of 30 instead of being added to it. With 5, c now
    // comes before a (10) and b (20), and leaving the mode turns that order into 10, 20, 30.
    type("5");
    edited.command(kvws_cmd_tab_order);
    EXPECT_FALSE(edited.sheet.tab_order_mode);
    EXPECT_EQ(c->record->tab_order, 10);
    EXPECT_EQ(a->record->tab_order, 20);
    EXPECT_EQ(b->record->tab_order, 30);
    edited.expect_no_stray_pixels("after the tab order mode");
}

TEST(TabOrder, AnEditedOrderHoldsInTheRunningWindow)
{
    // Declared outside the block, so that the source outlives the painter, which is gone before
    // the application starts.
    std::string source;
    {
        EditedSurface edited;
        edited.painted.object.entry_name = edited.painted.object.class_name = "w_main";
        const char* texts[] = {"first", "second", "third"};
        std::vector<KvwsControl*> edits;
        for (int i = 0; i < 3; ++i) {
            KvwsControl& edit = edited.place(kvws_tool_single_line_edit, {16, 16 + 64 * i});
            edit.record->text = texts[i];
            edits.push_back(&edit);
        }
        // Backwards: the bottom edit first.
        edited.command(kvws_cmd_tab_order);
        // The values 1, 2 and 3 go from the bottom edit up, and leaving the mode turns them into
        // 10, 20 and 30. The text of each edit tells later which one has the focus.
        for (const auto& [edit, keys] : {std::pair{edits[2], "1"}, {edits[1], "2"}, {edits[0], "3"}}) {
            const RECT box = kvws_tab_number_rect(edited.sheet, *edit->record);
            edited.ui.click(edited.surface, box.center());
            edited.ui.press(keys[0]);
        }
        edited.command(kvws_cmd_tab_order);
        source = edited.painted.source().file_text();
    }
    AppFixture app;
    // The third edit placed is the first in the new order. The script sets the focus there, so the
    // two Tab presses have a known start and must climb to the top edit.
    app.start("Open(w_main)\nw_main.sle_3.SetFocus()", {{"w_main.srw", source}});
    EXPECT_EQ(GetWindowText(GetFocus()), "third");
    app.ui.press(VK_TAB);
    EXPECT_EQ(GetWindowText(GetFocus()), "second");
    app.ui.press(VK_TAB);
    EXPECT_EQ(GetWindowText(GetFocus()), "first");
}

} // namespace
} // namespace kv::test
