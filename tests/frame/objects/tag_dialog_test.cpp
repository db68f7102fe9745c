// The Edit Tag Values dialog, worked from the keyboard.
#include "frame/objects/dialog_fixture.h"
#include "frame/objects/tag_dialog.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv::test {
namespace {

// Works the tag dialog by keys on a list of items that it edits in place. The controls of a row
// have consecutive numbers from the constants here, and the tests reach the items through those
// rows.
constexpr int first_name = 6951;
constexpr int first_tag = 6961;
constexpr int scroll_bar = 6914;

class TagDialog : public DialogFixture {
protected:
    void open(std::vector<PlTagItem>& items)
    {
        // The dialog writes into items while it runs, so the vector must live until it ends.
        ui.start([&] { result = PL_TAGEDITDLG(context, 0, {}, items); });
        ASSERT_TRUE(wait_for("Edit Tag Values"));
    }

    std::string name_in_row(int row) const { return GetDlgItemText(dialog, first_name + row - 1); }

    PlTagResult result = PlTagResult::ok;
};

TEST_F(TagDialog, ShowsTheItemsByNameAndChangesTagsAsTheyAreTyped)
{
    // Sorting ignores case and compares digits as text, so cb_10 precedes cb_2. The vector keeps
    // its order: row 1 is items[1].
    std::vector<PlTagItem> items{{"cb_2", "two"}, {"CB_1", std::nullopt}, {"cb_10", "ten"}};
    open(items);
    EXPECT_EQ(name_in_row(1), "CB_1");
    EXPECT_EQ(name_in_row(2), "cb_10");
    EXPECT_EQ(name_in_row(3), "cb_2");
    EXPECT_FALSE(IsWindowVisible(item(first_name + 3)));
    EXPECT_FALSE(IsWindowVisible(item(scroll_bar)));
    EXPECT_EQ(GetFocus(), item(first_tag));
    ui.screenshot("tag_values", dialog);

    ui.type("one");
    ui.press(VK_NEXT);
    EXPECT_EQ(GetFocus(), item(first_tag + 2));
    ui.press(VK_END); // plain End stays with the edit
    ui.press(VK_BACK);
    ui.press(VK_UP);
    ui.press(VK_DELETE); // the whole tag is selected
    // Cancelling changes only the result; tags already typed stay.
    ui.press(VK_ESCAPE);
    ASSERT_FALSE(ui.is_running());
    EXPECT_EQ(result, PlTagResult::cancelled);
    EXPECT_EQ(items[1].tag, "one");
    EXPECT_EQ(items[0].tag, "tw");
    EXPECT_EQ(items[2].tag, ""); // cleared, which is not the same as none
}

TEST_F(TagDialog, TheTableScrollsUnderTheKeys)
{
    std::vector<PlTagItem> items;
    for (int number = 1; number <= 20; ++number)
        items.push_back({fmt::format("item{:02}", number), ""});
    open(items);
    EXPECT_TRUE(IsWindowVisible(item(scroll_bar)));
    // Seven tabs reach row 8, and the other four scroll, so item05 is on top.
    for (int step = 0; step < 11; ++step)
        ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), item(first_tag + 7));
    EXPECT_EQ(name_in_row(8), "item12");
    ui.press(VK_TAB);
    EXPECT_EQ(name_in_row(1), "item06");
    EXPECT_EQ(name_in_row(8), "item13");
    EXPECT_EQ(GetFocus(), item(first_tag + 7));

    ui.press(VK_END, with_control);
    EXPECT_EQ(name_in_row(8), "item20");
    // Paging moves seven rows, from item13 to item06.
    ui.press(VK_PRIOR);
    EXPECT_EQ(name_in_row(1), "item06");
    EXPECT_EQ(GetFocus(), item(first_tag));
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(name_in_row(1), "item05");
    ui.type("typed");
    ui.press(VK_RETURN);
    EXPECT_EQ(result, PlTagResult::ok);
    EXPECT_EQ(items[4].tag, "typed");
}

} // namespace
} // namespace kv::test
