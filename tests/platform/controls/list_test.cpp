/*
 * Works list boxes and combo boxes by mouse and keyboard and checks selection, scrolling, sorting,
 * folder listing, owner drawing and the order of notifications. Most tests start from the same
 * nine fruits and click rows by a position computed from a row height of 16 pixels. A combo box
 * keeps its items in an inner list, which the tests reach directly to fill it and to click in it.
 */
#include "control_fixture.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/user/owner_draw.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

using testing::ElementsAre;

class Lists : public ControlFixture {
protected:
    HWND filled(std::string_view kind, uint32_t style)
    {
        const HWND control = add(kind, "", style | WS_VSCROLL | WS_BORDER);
        for (const char* item : {"apple", "banana", "blueberry", "cherry", "date", "elder", "fig", "grape", "kiwi"})
            list_add(combo_list(control) ? combo_list(control) : control, item);
        return control;
    }

    // Gives the middle of a visible row, counted from the top of the window. After scrolling, it
    // is no longer the index of the item.
    static POINT row(int index) { return {20, index * 16 + 8}; }

    static std::vector<std::string> texts(HWND list)
    {
        std::vector<std::string> all;
        for (int index = 0; index < SendMessage(list, LB_GETCOUNT); ++index)
            all.push_back(list_text(list, index));
        return all;
    }
};

TEST_F(Lists, OneItemIsChosenByMouseOrKeyboard)
{
    const HWND list = filled("listbox", LBS_NOTIFY);
    // The control is made 100 pixels high, but its inside is trimmed to six whole rows, 96 pixels.
    EXPECT_EQ(GetClientRect(list).height(), 6 * 16);
    ui.double_click(list, row(1));
    // The second click of the double click finds the item already selected, so the change is told
    // once.
    EXPECT_THAT(heard(), ElementsAre(LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK));
    ui.press(VK_END);
    // With nine items and six rows, showing the last one puts item 3 on top.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX), 3);
    // The letters are taken together as a prefix, so the choice is "blueberry" at 2 and not
    // "banana" at 1.
    ui.type("bl");
    EXPECT_THAT(list_selection(list), ElementsAre(2));

    list_insert(list, 0, "first");
    // The selection follows its item, which the insertion moved from 2 to 3. Deleting that item
    // then leaves nothing selected.
    EXPECT_THAT(list_selection(list), ElementsAre(3));
    SendMessage(list, LB_DELETESTRING, 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), LB_ERR);
    SendMessage(list, LB_RESETCONTENT);
    // An empty list has nothing to scroll, and its scroll bar goes.
    EXPECT_FALSE(window_style(list) & WS_VSCROLL);
}

// A list with the keys and no selection frames the caret's item: Down goes on from the frame, Space selects what
// is framed. The first Down once stayed on the framed item.
TEST_F(Lists, DownStepsOnFromTheFramedItemOfAListWithoutASelection)
{
    const HWND list = filled("listbox", LBS_NOTIFY);
    SetFocus(list);
    ASSERT_EQ(SendMessage(list, LB_GETCURSEL), LB_ERR);
    // The frame starts on item 0, so Down selects item 1.
    ui.press(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 1);
    // Clearing the selection first shows that Space acts on the framed item, not on an earlier
    // choice.
    SendMessage(list, LB_SETCURSEL, -1);
    SendMessage(list, LB_SETCARETINDEX, 3);
    ui.press(VK_SPACE);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 3);

    // A combo box's dropped list frames nothing: its first Down chooses the first item.
    const HWND combo = filled("combobox", CBS_DROPDOWNLIST);
    SetFocus(combo);
    ui.press(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), 0);
}

TEST_F(Lists, SeveralItemsAreToggledOrExtendedTo)
{
    const HWND toggling = filled("listbox", LBS_MULTIPLESEL);
    // The second click on 3 switches it off again but leaves the caret there. Down then moves to 4
    // without selecting it, and Space adds it to 1.
    for (int index : {3, 1, 3})
        ui.click(toggling, row(index));
    ui.press(VK_DOWN);
    ui.press(VK_SPACE);
    EXPECT_THAT(list_selection(toggling), ElementsAre(1, 4));
    // The next list is created in the same place, so this one must be gone before it is clicked.
    DestroyWindow(toggling);

    const HWND extending = filled("listbox", LBS_EXTENDEDSEL);
    ui.drag(extending, row(2), row(1));
    ui.click(extending, row(5), with_control);
    EXPECT_THAT(list_selection(extending), ElementsAre(1, 2, 5));
    // Ctrl and click made 5 the anchor. Extending with Shift selects from there to 6 and drops the
    // earlier 1 and 2.
    ui.press(VK_DOWN, with_shift);
    EXPECT_THAT(list_selection(extending), ElementsAre(5, 6));
}

TEST_F(Lists, SortIgnoringCaseAndListFolders)
{
    const HWND list = add("listbox", "", LBS_SORT);
    for (const char* item : {"w_2", "W.x", "w-2", "b", "w", "A"})
        list_add(list, item);
    // This is not the order of character codes, in which "w-2" would come before "W.x".
    EXPECT_THAT(texts(list), ElementsAre("A", "b", "w", "W.x", "w-2", "w_2"));
    // The search begins after item 5, the last, so it wraps round to the top and finds "w" at 2.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 5, to_lparam("W")), 2);

    for (const char* name : {"d/z.kvl", "d/other.txt", "d/sub/x"})
        write_file(scratch_path(name), "");
    SendMessage(list, LB_RESETCONTENT);
    // The pattern matches files regardless of case and leaves out the text file. Folders are added
    // in brackets whether or not they match.
    SendMessage(list, LB_DIR, DDL_DIRECTORY, to_lparam("d/*.KVL"));
    EXPECT_THAT(texts(list), ElementsAre("z.kvl", "[..]", "[sub]"));
}

TEST_F(Lists, AnOwnerMeasuresSortsDrawsAndFreesItemsWithoutStrings)
{
    std::vector<std::pair<LPARAM, int>> drawn;
    std::vector<LPARAM> deleted;
    // The handler must be in place before the list is created, because the list asks its owner for
    // measurements and comparisons from then on.
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_MEASUREITEM)
            from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = 25;
        // The pointer is formed for whatever message arrives but is read just when the message is
        // the matching one, since otherwise lParam holds something else.
        if (const auto* item = from_lparam<DRAWITEMSTRUCT>(lParam); message == WM_DRAWITEM)
            drawn.emplace_back(item->itemData, item->rcItem.top);
        if (message == WM_DELETEITEM)
            deleted.push_back(from_lparam<DELETEITEMSTRUCT>(lParam)->itemData);
        if (const auto* pair = from_lparam<COMPAREITEMSTRUCT>(lParam); message == WM_COMPAREITEM)
            return pair->itemData1 - pair->itemData2;
        return std::nullopt;
    };
    const HWND list = add("listbox", "", LBS_OWNERDRAWFIXED | LBS_SORT);
    // Without strings, the value passed in place of the text is the item's data itself.
    for (int data : {7, 0})
        SendMessage(list, LB_ADDSTRING, 0, data);
    ui.settle();
    // The second item is drawn at 25, the height that the owner gave.
    EXPECT_THAT(drawn, ElementsAre(testing::Pair(0, 0), testing::Pair(7, 25)));
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, -1, 0), 0);
    DestroyWindow(list);
    // The owner is told of the items from last to first.
    EXPECT_THAT(deleted, ElementsAre(7, 0));
}

TEST_F(Lists, ADropDownTellsOfAChoiceBeforeItsEditShowsIt)
{
    const HWND combo = filled("combobox", CBS_DROPDOWN);
    EXPECT_EQ(GetWindowRect(combo).height(), 24);
    EXPECT_EQ(GetWindow(combo, GW_CHILD), combo_edit(combo));
    std::string text_at_change = "?";
    on_message = [&](unsigned message, WPARAM, LPARAM lParam) {
        if (message == WM_COMMAND && HIWORD(lParam) == CBN_SELCHANGE)
            text_at_change = GetWindowText(combo);
        return std::nullopt;
    };
    ui.click(combo, {190, 10});
    // Dropping the list must not take activation away from the host.
    EXPECT_EQ(GetActiveWindow(), host);
    const RECT inside = GetClientRect(combo_list(combo));
    // Five pixels right of the inside is the scroll bar, and near the bottom is its lower arrow.
    // The list moves by one and stays open, so row 2 now shows item 3, "cherry".
    ui.click(combo_list(combo), {inside.right + 5, inside.bottom - 5});
    ui.click(combo_list(combo), row(2));
    EXPECT_THAT(heard(), ElementsAre(CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP));
    // During CBN_SELCHANGE the edit still has its old, empty text; the choice appears there
    // afterwards.
    EXPECT_EQ(text_at_change, "");
    EXPECT_EQ(GetWindowText(combo), "cherry");

    ui.type("x");
    SetFocus(host);
    EXPECT_THAT(heard(), ElementsAre(CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELENDCANCEL, CBN_KILLFOCUS));
    EXPECT_EQ(GetWindowText(combo), "x");
    // Typing text of one's own gives up the selected item, and leaving the box keeps that text.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL), CB_ERR);
}

TEST_F(Lists, ADropDownListIsWorkedByKeysAndLeftWithoutAChange)
{
    const HWND combo = filled("combobox", CBS_DROPDOWNLIST);
    SetFocus(combo);
    ui.press(VK_DOWN);
    EXPECT_EQ(GetWindowText(combo), "apple");
    ui.press(VK_DOWN, with_alt);
    // The letter moves to "fig" in the open list, and Enter accepts it.
    ui.type("f\n");
    EXPECT_EQ(GetWindowText(combo), "fig");

    ui.press(VK_F4);
    // Moving over the open list marks another item, but Escape closes it and the earlier choice
    // stands. Clicking elsewhere does the same.
    ui.move_mouse(combo_list(combo), row(2));
    ui.press(VK_ESCAPE);
    ui.click(combo);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE));
    ui.click(host, {400, 200});
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE));
    EXPECT_EQ(GetWindowText(combo), "fig");

    // The list's handle is fetched while the combo box exists, to check afterwards that the list
    // was destroyed with it.
    const HWND list = combo_list(combo);
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(list));
}

} // namespace
} // namespace kv::test
