// The filter dialog as a user works it: the lists and buttons write into the expression, and the text is checked.
#include "gf/data/interface.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A filter is put together in the Specify Filter dialog with clicks and typing, then checked,
// accepted or cancelled, and its effect is measured by the rows that GFM_FILTER hides. The fixture
// fills five rows and starts the dialog through the UI helper, so that a test can work it while
// the message that opened it is still waiting. That message's answer ends up in the fixture's
// result. The column list has a blob and a column without a name, which the dialog has to treat
// differently from the rest.
constexpr std::string_view people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id") column=(type=blob name=photo dbname="people.photo")
  column=(type=number dbname="people.pay") column=(type=char(10) name=name dbname="people.name"))
column(band=detail id=1 x="2" y="2" width="40" height="16")
column(band=detail id=4 x="50" y="2" width="80" height="16"))";

std::vector<std::string> entries(HWND list)
{
    std::vector<std::string> texts;
    for (int index = 0; index < static_cast<int>(SendMessage(list, LB_GETCOUNT)); ++index)
        texts.push_back(list_text(list, index));
    return texts;
}

class FilterDialog : public testing::Test {
protected:
    FilterDialog()
    {
        // The rows get ids 1 to 5 and 100 to 500 in the third column, so each part of a filter has
        // a row count that can be worked out by hand.
        for (int id = 1; id <= 5; ++id) {
            const auto row = static_cast<int32_t>(host.send(GFM_INSERT_ROW));
            GFSETITEMDOUBLE(host.control, row, 1, id);
            GFSETITEMDOUBLE(host.control, row, 3, 100 * id);
        }
    }

    HWND open()
    {
        // The result is written when the dialog closes; read it after OK or Cancel.
        host.ui.start([&] { result = SendMessage(host.control, GFM_SET_FILTER); });
        return host.ui.find("Specify Filter");
    }

    // In the middle of the entry, as a user clicks it.
    void choose(HWND list, int index)
    {
        // The rectangle is in the list's own coordinates, which click takes together with the
        // list. The entry must be scrolled into view first, or its middle lies outside the list.
        RECT place{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&place));
        host.ui.click(list, place.center());
    }

    std::string text(HWND dialog) { return GetDlgItemText(dialog, 103); }

    GridformHost host{people, {300, 200}};
    // Starts at a value that neither OK (0) nor Cancel (-1) gives, so a dialog that did not finish
    // is noticed.
    LRESULT result = 1;
};

TEST_F(FilterDialog, ListsAndButtonsWriteTheExpression)
{
    const HWND dialog = open();
    ASSERT_TRUE(dialog);
    const HWND columns = GetDlgItem(dialog, 106);
    // The blob is left out, so an entry's place in the list is not its column number: entry 1 is
    // column 3. Without a name, that column is written by its number.
    EXPECT_EQ(entries(columns), (std::vector<std::string>{"id", "#3=pay", "name"}));
    EXPECT_GT(SendMessage(GetDlgItem(dialog, 105), LB_GETCOUNT), 50);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 114))); // no help file

    choose(columns, 1);
    host.ui.click(host.ui.find(">=", dialog));
    host.ui.click(host.ui.find("(", dialog));
    host.ui.type("200");
    host.ui.click(host.ui.find(")", dialog));
    host.ui.type("and");
    choose(columns, 0);
    host.ui.click(host.ui.find("<", dialog));
    host.ui.type("5");
    // Each chosen entry or button puts in its text with a blank on both sides, and typing goes in
    // as it is: " #3 " and " >= " meet in two blanks, while "and" follows the single blank of " )
    // ".
    EXPECT_EQ(text(dialog), " #3  >=  ( 200 ) and id  < 5");
    // Choosing an entry leaves nothing selected in the list.
    EXPECT_EQ(SendMessage(columns, LB_GETCURSEL), -1);

    // A function's argument is selected, so that typing replaces it.
    host.ui.type(" and ");
    const HWND functions = GetDlgItem(dialog, 105);
    const std::vector<std::string> templates = entries(functions);
    // The aggregates' templates are wider than the list, which scrolls to their ends.
    EXPECT_GT(SendMessage(functions, LB_GETHORIZONTALEXTENT), GetClientRect(functions).width());
    const auto mod = std::ranges::find(templates, "mod( x, y )");
    // The position is worked out from this iterator below, so the test must stop if the template
    // is missing.
    ASSERT_NE(mod, templates.end());
    // Brings the entry into view, as choose clicks at its place in the list.
    SendMessage(functions, LB_SETTOPINDEX, mod - templates.begin());
    choose(functions, static_cast<int>(mod - templates.begin()));
    // The selection covers the blanks inside the parentheses too: "mod( x, y )" becomes "mod(id,
    // 2)".
    host.ui.type("id, 2");
    // Leaves the parentheses, or " = 1" would be typed inside them.
    host.ui.press(VK_END);
    host.ui.type(" = 1");
    EXPECT_EQ(text(dialog), " #3  >=  ( 200 ) and id  < 5 and mod(id, 2) = 1");
    host.ui.screenshot("gridform_filter_dialog", dialog);

    host.ui.click(host.ui.find("Verify", dialog));
    ASSERT_EQ(host.ui.boxes().size(), 1U);
    EXPECT_EQ(host.ui.boxes().back().text, "Filter is OK.");
    EXPECT_EQ(host.ui.boxes().back().caption, "Gridform");
    host.ui.click(host.ui.find("OK", dialog));
    EXPECT_FALSE(host.ui.is_running());
    EXPECT_EQ(result, 0);
    // OK sets the filter, and this message applies it and answers with the number of rows hidden.
    // The third column leaves ids 2 to 5, id < 5 leaves 2 to 4, and the odd one is 3, so four rows
    // go.
    EXPECT_EQ(host.send(GFM_FILTER), 4);
    EXPECT_EQ(host.send(GFM_ROW_COUNT), 1);
}

TEST_F(FilterDialog, ABadTextKeepsItOpenAndCancelKeepsTheFilter)
{
    ASSERT_EQ(host.send(GFM_SET_FILTER, 0, to_lparam("id > 3")), 0);
    HWND dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(text(dialog), "id > 3");
    // A valid expression, but its value is a number, which cannot decide whether a row stays.
    SetDlgItemText(dialog, 103, "id + 1");
    host.ui.click(host.ui.find("OK", dialog));
    ASSERT_EQ(host.ui.boxes().size(), 1U);
    EXPECT_EQ(host.ui.boxes().back().text, "Expression does not evaluate to true/false.");
    EXPECT_EQ(host.ui.boxes().back().caption, "Gridform");
    EXPECT_EQ(host.ui.beeps(), 1);
    EXPECT_TRUE(host.ui.is_running());
    host.ui.click(host.ui.find("Cancel", dialog));
    EXPECT_EQ(result, -1);
    // The filter from before the dialog still holds: "id > 3" hides ids 1, 2 and 3.
    EXPECT_EQ(host.send(GFM_FILTER), 3);

    // An empty text is fine, and removes the filter.
    dialog = open();
    // Blanks alone count as an empty text.
    SetDlgItemText(dialog, 103, "  ");
    host.ui.click(host.ui.find("Verify", dialog));
    EXPECT_EQ(host.ui.boxes().back().text, "Filter is OK.");
    host.ui.click(host.ui.find("OK", dialog));
    EXPECT_EQ(result, 0);
    // With no filter, nothing is hidden, and the three rows hidden before come back.
    EXPECT_EQ(host.send(GFM_FILTER), 0);
    EXPECT_EQ(host.send(GFM_ROW_COUNT), 5);
}

} // namespace
} // namespace kv::test
