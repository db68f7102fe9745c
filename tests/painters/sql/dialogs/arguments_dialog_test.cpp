// Specify Retrieval Arguments as its user works it.
#include "dialog_fixture.h"

#include "platform/display/keys.h"
#include "platform/user/input.h"
#include "platform/user/system.h"

namespace kv::test {
namespace {

// Works the retrieval arguments dialog by keyboard and mouse and compares the list it returns.
// open_arguments starts it on a list or on nothing, and `result` gets its answer when it closes: a
// list after OK, which may be empty, or no value after Cancel or Escape. A refused OK leaves the
// window open, so the tests use IsWindow to tell the two apart, and they close a dialog before
// opening the next.
constexpr int name_box = 4378;
constexpr int type_box = 4379;
// Ids of neighbouring rows lie four apart: the second row's name is 4382 and its type 4383. Four
// rows are shown at a time, so the last visible name is 4378 + 3 * 4 = 4390.
constexpr int row_step = 4;
constexpr int scroll_bar = 4392;
constexpr int add_button = 4395;
constexpr int delete_button = 4394;

class ArgumentsDialog : public testing::Test, public DialogFixture {
protected:
    // The dialog gets the address of `current`, so the list has to live until it closes. Null
    // opens it with one blank row.
    HWND open_arguments(const PdvArgumentList* current)
    {
        dialog = open([this, current] { result = pdv_args_dialog({}, current, {.changes = &changes}); },
            "Specify Retrieval Arguments");
        return dialog;
    }

    HWND dialog{};
    std::optional<PdvArgumentList> result;
};

TEST_F(ArgumentsDialog, ArgumentsAreTypedByKeysAndAnEmptyNameIsRefused)
{
    open_arguments(nullptr);
    EXPECT_EQ(GetDlgItemText(dialog, name_box), "");
    EXPECT_EQ(current(GetDlgItem(dialog, type_box)), "Number");
    // The name is still blank, so OK must be refused with the row's number in the message.
    press_button(dialog, IDOK);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(last_box(), "Column 1 has an invalid name and/or length.");

    ui.click(GetDlgItem(dialog, name_box));
    // The tab character is typed as the Tab key and moves the focus instead of entering the name.
    ui.type("low\t");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, type_box)) << "Tab goes from the name to the type";
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, add_button)) << "and past the last row to Add";
    press_button(dialog, add_button);
    // Add puts the focus in the new row's name, which is why the next text is typed without a
    // click.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, name_box + row_step));
    ui.type("who");
    choose(dialog, type_box + row_step, "String array");
    ui.screenshot("arguments_dialog", dialog);
    const RECT place = GetWindowRect(dialog);
    EXPECT_LE(place.right - place.left, 800);
    EXPECT_LE(place.bottom - place.top, 600);
    // Return is pressed with the focus in a grid field, to show that it confirms the dialog from
    // there as OK does.
    ui.click(GetDlgItem(dialog, name_box + row_step));
    ui.press(VK_RETURN);
    ui.settle();
    ASSERT_TRUE(result) << last_box();
    EXPECT_EQ(*result, (PdvArgumentList{{"low", DbiArgumentType::Number}, {"who", DbiArgumentType::StringList}}));
    EXPECT_TRUE(changes.dialogs);
}

// Tab goes round every control that takes the focus: the grid, Add, Insert, Delete and Help, then OK and Cancel, which
// Shift+Tab from the first name reaches first, and the first name again.
TEST_F(ArgumentsDialog, TabGoesRoundEveryButton)
{
    open_arguments(nullptr);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, name_box));
    std::vector<int> round;
    // Seven other controls take the focus, so the eighth press has to be back at the first name.
    for (int stop = 0; stop < 8; ++stop) {
        ui.press(VK_TAB);
        round.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(round, (std::vector<int>{type_box, add_button, 4393, delete_button, 4397, IDOK, IDCANCEL, name_box}));
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
}

TEST_F(ArgumentsDialog, EscapeInTheGridCancels)
{
    const PdvArgumentList current{{"low", DbiArgumentType::Number}};
    // Both kinds of field are tried, the text box and the drop-down list, because each handles
    // keys itself before the dialog sees them.
    for (const int box : {name_box, type_box}) {
        open_arguments(&current);
        SetFocus(GetDlgItem(dialog, box));
        // End goes to the field first, so that Escape comes after it has already worked on a key.
        ui.press(VK_END);
        ui.press(VK_ESCAPE);
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog)) << box;
        EXPECT_FALSE(result) << box;
    }
}

TEST_F(ArgumentsDialog, NamesFollowTheIdentifierRule)
{
    // A dollar sign, an underscore or a digit may follow a letter, but a digit may not come first.
    // Gridform and COLUMN consist of letters alone and are refused all the same.
    const struct {
        std::string_view typed;
        bool taken;
    } cases[] = {
        {"a$1", true},
        {"a_1", true},
        {"Gridform", false},
        {"COLUMN", false},
        {"1a", false},
        {"a'b", false},
        {"a;b", false},
        {"a--b", false},
        {"a)", false},
        {"a b", false},
    };
    for (const auto& c : cases) {
        open_arguments(nullptr);
        type_into(dialog, name_box, c.typed);
        press_button(dialog, IDOK);
        // A closed window is the sign that the name was taken.
        EXPECT_EQ(!IsWindow(dialog), c.taken) << c.typed;
        // A refused dialog is still open and has to go before the next case opens its own.
        // Cancelling also overwrites the list an earlier case left in `result`, on which the check
        // below relies.
        if (IsWindow(dialog))
            press_button(dialog, IDCANCEL);
        EXPECT_EQ(result.has_value(), c.taken) << c.typed;
    }
    open_arguments(nullptr);
    // The limit acts while typing: of 33 characters the box keeps 32, and OK then has nothing to
    // object to.
    type_into(dialog, name_box, std::string(33, 'x'));
    EXPECT_EQ(GetDlgItemText(dialog, name_box), std::string(32, 'x'));
    press_button(dialog, IDOK);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->at(0).name, std::string(32, 'x'));
}

TEST_F(ArgumentsDialog, AFifthArgumentScrollsAndDeletingAllGivesNone)
{
    const PdvArgumentList four{{"a", DbiArgumentType::Number}, {"b", DbiArgumentType::String},
        {"c", DbiArgumentType::Date}, {"d", DbiArgumentType::Time}};
    // Four arguments just fill the visible rows, so there is nothing to scroll yet.
    open_arguments(&four);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, scroll_bar)));
    press_button(dialog, add_button);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, scroll_bar)));
    // With five rows the grid moves up by one and shows b, c, d and the new row.
    EXPECT_EQ(GetDlgItemText(dialog, name_box), "b") << "the new row is the fourth one shown";
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, name_box + 3 * row_step));
    ui.type("e");
    press_button(dialog, IDCANCEL);
    EXPECT_FALSE(result) << "Cancel gives nothing";

    open_arguments(&four);
    // Each Delete moves the remaining rows up, so the first name box is the one to click again
    // until none is left.
    for (int left = 4; left > 0; --left) {
        ui.click(GetDlgItem(dialog, name_box));
        press_button(dialog, delete_button);
    }
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, name_box)));
    // OK on an empty grid returns an empty list, which is a value, unlike the missing one after
    // Cancel.
    press_button(dialog, IDOK);
    ASSERT_TRUE(result) << last_box();
    EXPECT_TRUE(result->empty());
}

// A row that Delete empties is hidden with the sunken frames around its fields, though the Arguments group lies behind.
TEST_F(ArgumentsDialog, ARowEmptiedByDeleteLeavesNoFramesBehind)
{
    const PdvArgumentList current{{"low", DbiArgumentType::Number}, {"high", DbiArgumentType::Number}};
    open_arguments(&current);
    const HWND second_name = GetDlgItem(dialog, name_box + row_step);
    // Measured while the row is still visible, since its place is what is looked at after the row
    // has gone.
    const RECT field = window_rect_in_parent(second_name);
    ui.click(second_name);
    press_button(dialog, delete_button);
    ui.settle();
    ASSERT_FALSE(IsWindowVisible(second_name));
    // A rectangle's bottom lies just outside it. For a field from 50 to 70 the pixels looked at
    // are 49 and 70, the lines directly above and below it, where a frame would show.
    for (const POINT edge : {POINT{field.center().x, field.top - 1}, POINT{field.center().x, field.bottom}})
        EXPECT_EQ(ui.pixel(dialog, edge), GetSysColor(COLOR_BTNFACE)) << edge.y;
    press_button(dialog, IDCANCEL);
}

} // namespace
} // namespace kv::test
