// Editing a Gridform by keys and clicks: the edit styles, validation, moving about and selecting cells.
#include "gf/definition/language.h"
#include "gf/editing/editing_fixture.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

// Handed to column_source as part of `more`, so the blank at the end matters: further attributes
// are joined straight on to it.
constexpr std::string_view field = R"(border="5" background.mode="2" background.color="16777215" )";

// Three rows over seven columns, one for each way of editing: plain edits for name and pay, a date
// mask, a drop-down list, a check box, radio buttons and a spinning mask. The third row is all
// null. Many tests rely on these very values and on the tab order, which is the order of the
// columns.
std::string staff_form()
{
    // A string_view cannot be joined with +, so a string is made of it once.
    const std::string look(field);
    return "release 3; gridform(units=1 color=12632256) detail(height=64)\n"
           "table(column=(type=char(10) name=name dbname=\"name\")\n"
           "column=(type=decimal(2) name=pay dbname=\"pay\" validation=\"real(gettext()) < 5000\""
           " validationmsg=\"gettext() + ' is too much for ' + name\")\n"
           "column=(type=date name=hired dbname=\"hired\")\n"
           "column=(type=char(1) name=dept dbname=\"dept\" values=\"Sales\tS/Design\tD/Support\tU/None\tnull!\")\n"
           "column=(type=char(1) name=active dbname=\"active\")\n"
           "column=(type=char(1) name=shift dbname=\"shift\" values=\"Early\tE/&Late\tL/Night\tN\")\n"
           "column=(type=number name=grade dbname=\"grade\"))\n"
           "data(\"Ann\",1200.50,1990-01-31,\"S\",\"Y\",\"E\",3, \"Bob\",900,1992-06-15,\"D\",\"N\",\"L\",1,"
           " null null null null null null null)\n"
        + column_source(1, {8, 8, 108, 24}, look + "edit.autoselect=yes edit.required=yes edit.nilisnull=yes")
        + column_source(2, {120, 8, 200, 24}, look + R"(alignment="1" format="0.00" edit.autoselect=yes)")
        + column_source(3, {212, 8, 300, 24}, look + R"(editmask.mask="mm/dd/yyyy" editmask.autoskip=yes)")
        + column_source(4, {312, 8, 412, 24}, look + "ddlb.sorted=yes ddlb.useasborder=yes")
        + column_source(5, {8, 36, 108, 52},
            R"(background.mode="1" checkbox.text="Active" checkbox.on="Y" checkbox.off="N" checkbox.other="?" checkbox.3d=yes)")
        + column_source(6, {120, 36, 330, 52}, R"(background.mode="1" radiobuttons.columns=3 radiobuttons.3d=yes)")
        + column_source(7, {352, 34, 412, 54},
            look + R"(editmask.mask="#0" editmask.spin=yes editmask.spinincr=1 editmask.spinrange="1~~9")");
}

// Row n holds n, 10n and 100n, so a value tells which row and column it came from: 600 is column c
// of row 6.
std::string numbers_form(int rows, std::string_view settings = {})
{
    std::string data;
    for (int row = 1; row <= rows; ++row)
        data += std::to_string(row) + ',' + std::to_string(10 * row) + ',' + std::to_string(100 * row) + ',';
    return "release 3; gridform(units=1 " + std::string(settings) + ") detail(height=20)\n"
        + R"(table(column=(type=number name=a dbname="a") column=(type=number name=b dbname="b")
                   column=(type=number name=c dbname="c")) data()"
        + data + ")\n" + column_source(1, {4, 2, 84, 18})
        + column_source(2, {94, 2, 174, 18}, "visible=\"1\tif(a = 2, 0, 1)\"") + column_source(3, {284, 2, 364, 18});
}

// Shows that an item changes when its cell is left and not while the user types, and that equal
// text counts as no change.
TEST(GridformEditing, TypedTextIsAcceptedWhenTheCellIsLeft)
{
    EditingHost host(staff_form(), {440, 200});
    EXPECT_EQ(GetFocus(), host.editor());
    EXPECT_EQ(window_rect_in_parent(host.editor()), host.rect_of("name"));
    host.screenshot("editing_edit");
    // The column selects its text on entry, so the typing replaces "Ann" instead of adding to it.
    host.ui.type("Anna");
    EXPECT_EQ(host.item(1, "name"), "Ann");
    // The first Tab accepts the name, the second the pay, which is rounded to the two decimals of
    // its type: 1300.456 becomes 1300.46. That makes the two changes counted below.
    host.ui.type("\t1300.456\t");
    EXPECT_EQ(host.item(1, "name"), "Anna");
    EXPECT_EQ(host.item(1, "pay"), "1300.46");
    EXPECT_EQ(host.current(), "1 hired");
    EXPECT_EQ(host.count(GFN_ITEMCHANGE), 2);

    host.ui.click(host.control, host.center_of("name", 2));
    host.retype("Rob");
    host.ui.press(VK_ESCAPE);
    EXPECT_EQ(GetWindowText(host.editor()), "Bob");
    // After Escape the old text is typed once more. The cell is then left with the value it had,
    // so the count of changes stays at 2.
    host.ui.type("Bob");
    host.ui.press(VK_UP);
    EXPECT_EQ(host.count(GFN_ITEMCHANGE), 2);
    EXPECT_TRUE(host.ui.boxes().empty());
}

TEST(GridformEditing, FaultsAreReportedAndKeepTheCell)
{
    // "Bartholomew" has 11 letters for a char(10). The empty text becomes a null in a required
    // column. 6000 breaks the rule of pay, and "lots" is no number at all, yet is reported with
    // the same message of the column.
    const struct {
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"name", "Bartholomew", "Item 'Bartholomew' does not pass validation test."},
        {"name", "", "Value required for this item."},
        {"pay", "6000", "6000 is too much for Bob"},
        {"pay", "lots", "lots is too much for Bob"},
    };
    EditingHost host(staff_form());
    for (const auto& [column, typed, message] : cases) {
        host.go_to(2, column);
        host.retype(typed);
        host.ui.press(VK_TAB);
        // This must stop the test, as back() on an empty list is undefined.
        ASSERT_FALSE(host.ui.boxes().empty());
        EXPECT_EQ(host.ui.boxes().back().text, message);
        EXPECT_EQ(host.current(), std::string("2 ") + column);
        // The refused text stays in the editor for the user to mend.
        EXPECT_EQ(GetWindowText(GetFocus()), typed);
        // Gives the stored value back, so that the next round can leave the cell.
        host.ui.press(VK_ESCAPE);
    }
    // The name in row 3 is null though required, so a click elsewhere is refused as well, which
    // adds one box to those of the cases.
    host.go_to(3, "name");
    host.ui.click(host.control, host.center_of("pay", 1));
    EXPECT_EQ(host.current(), "3 name");
    EXPECT_EQ(host.ui.boxes().size(), std::size(cases) + 1);
    EXPECT_EQ(host.send(GFM_MODIFIED_COUNT), 0);
}

// A rule that names its own column checks the value being entered; the other columns read the row as it stands.
TEST(GridformEditing, ARuleNamingItsColumnReadsTheValueBeingEntered)
{
    EditingHost host("release 3; gridform(units=1) detail(height=40)\n"
                     "table(column=(type=char(10) name=name dbname=\"name\")\n"
                     "column=(type=decimal(2) name=limit dbname=\"limit\" validation=\"limit <= 9000 and name = 'Ann'\""
                     " validationmsg=\"'Limit too high for ' + name + ': ' + string(limit)\"))\n"
                     "data(\"Ann\",1000)\n"
        + column_source(1, {8, 8, 108, 24}) + column_source(2, {120, 8, 200, 24}, "edit.autoselect=yes"));
    // The stored limit is 1000 and would pass the rule. That 99999 is refused, and that the
    // message quotes it, shows that both read the typed value, while the name comes from the row.
    host.go_to(1, "limit");
    host.retype("99999");
    host.ui.press(VK_TAB);
    ASSERT_EQ(host.ui.boxes().size(), 1U);
    EXPECT_EQ(host.ui.boxes().back().text, "Limit too high for Ann: 99999");
    EXPECT_EQ(host.item(1, "limit"), "1000.00");
    host.ui.press(VK_ESCAPE);
    host.retype("50");
    host.ui.press(VK_TAB);
    EXPECT_EQ(host.ui.boxes().size(), 1U);
    EXPECT_EQ(host.item(1, "limit"), "50.00");
}

// Each case gives the codes with which the parent answers the two notifications, and what must
// come of them. A change answered with 1 goes on to the error notification. One answered with 2
// keeps the old value but lets the user move on, and 3 counts like 0.
TEST(GridformEditing, TheParentsAnswersSteerTheAccept)
{
    const struct {
        const char* typed;
        int on_change;
        int on_error;
        const char* stored;
        bool moves;
        size_t boxes;
        const char* offered; // a refused change is reported as the editor would show the value
    } cases[] = {
        {"7", 0, 0, "7.00", true, 0, "7"},
        {"7", 3, 0, "7.00", true, 0, "7"},
        {"7", 2, 0, "900.00", true, 0, "7"},
        {"7", 1, 0, "900.00", false, 1, "7.00"},
        {"7", 1, 1, "900.00", false, 0, "7.00"},
        {"7", 1, 2, "900.00", false, 0, "7.00"},
        {"7", 1, 3, "900.00", true, 0, "7.00"},
        {"6000", 0, 0, "900.00", false, 1, "6000"},
        {"6000", 0, 1, "900.00", false, 0, "6000"},
        {"6000", 0, 2, "6000.00", true, 0, "6000"},
        {"6000", 0, 3, "900.00", true, 0, "6000"},
    };
    // One host serves all cases, so each round has to put back what the one before may have left.
    EditingHost host(staff_form());
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.typed << ' ' << test.on_change << ' ' << test.on_error);
        std::string offered;
        // Accepting again from within the handler must not upset the accept that is under way. The
        // code is set last, so that it is the one the outer accept finds.
        const auto answer = [&](int code) {
            GFGETCURRENTTEXT(host.control, offered);
            SendMessage(host.control, GFM_ACCEPT_TEXT);
            GFSETRC(host.control, code);
        };
        // Both handlers are replaced before the first key of a round, because the old ones refer
        // to variables of a round that has ended.
        host.on(GFN_ITEMCHANGE, [&] { answer(test.on_change); });
        host.on(GFN_ITEMVALIDATIONERROR, [&] { answer(test.on_error); });
        // Where the cell was kept, refused text is still in the editor. Dropping it, and storing
        // 900.00 again, gives each case the same start.
        host.ui.press(VK_ESCAPE);
        GFSETITEMDECIMAL(host.control, 2, 2, DEC_FROM_STRING("900.00"));
        host.go_to(2, "pay");
        const size_t boxes = host.ui.boxes().size();
        host.ui.type(std::string(test.typed) + '\t');
        // Where both notifications come, the later one has overwritten the text: with a change
        // answered by 1 this is what the error handler saw, 7.00 and not 7.
        EXPECT_EQ(offered, test.offered);
        EXPECT_EQ(host.item(2, "pay"), test.stored);
        EXPECT_EQ(host.current(), test.moves ? "2 hired" : "2 pay");
        EXPECT_EQ(host.ui.boxes().size() - boxes, test.boxes);
    }
}

// The window moves the current cell before Tab takes the user into the Gridform: a cell the user has neither changed
// nor left is not checked then. Leaving it is.
TEST(GridformEditing, AnUntouchedCellIsCheckedOnlyOnceTheUserLeavesIt)
{
    EditingHost host(staff_form());
    host.go_to(3, "name");
    SetFocus(host.window);
    host.ui.settle();
    // Counted only after the focus has gone, so that the scrolling alone is measured.
    const size_t boxes = host.ui.boxes().size();
    host.send(GFM_SCROLL_HOME);
    EXPECT_EQ(host.count(GFN_ITEMVALIDATIONERROR), 0);
    EXPECT_EQ(host.ui.boxes().size(), boxes);
    EXPECT_EQ(host.current(), "3 name");

    SetFocus(host.control);
    host.ui.settle();
    // The same cell, still unchanged, is now left by the user: the missing name is reported once
    // and the cell stays current.
    host.ui.press(VK_TAB);
    EXPECT_EQ(host.ui.boxes().size(), boxes + 1);
    EXPECT_EQ(host.current(), "3 name");
}

TEST(GridformEditing, ScriptsMayRemoveTheRowOrTheControl)
{
    {
        EditingHost host(staff_form());
        // A row of 0 means the current one. "Zoe" must vanish with its row and must not be written
        // to Bob's, which moves up into its place.
        host.on(GFN_ITEMCHANGE, [&] { SendMessage(host.control, GFM_DELETE_ROW, 0, 1); });
        host.ui.type("Zoe\t");
        EXPECT_EQ(host.items("name"), "Bob null");
    }
    for (const GfNotification code : {GFN_KEY, GFN_CHANGING, GFN_ITEMCHANGE, GFN_ITEMVALIDATIONERROR, GFN_ROWCHANGE,
             GFN_ITEMCHANGEFOCUS, GFN_DROPDOWN, GFN_PROCESSENTER}) {
        // Every notification needs a host of its own, since the control does not outlive the
        // handler.
        EditingHost host(staff_form());
        host.on(code, [&] { DestroyWindow(host.control); });
        // The keys are chosen to bring about each notification in turn: "Z" a key and a change of
        // text, Tab an item change and a move, "x" in pay a validation error, F4 a drop-down, and
        // the line break Enter. Keys that follow the destruction must do no harm.
        host.ui.type("Z\tx\t");
        host.ui.press(VK_ESCAPE);
        host.ui.type("\t\t");
        host.ui.press(VK_F4);
        host.ui.type("\n");
        EXPECT_FALSE(IsWindow(host.control)) << code;
    }
}

TEST(GridformEditing, EditMasksTypeSkipAndSpin)
{
    EditingHost host(staff_form(), {440, 200});
    host.go_to(1, "hired");
    EXPECT_EQ(GetWindowText(host.editor()), "01/31/1990");
    // Only the digits are typed, the slashes belong to the mask. The eighth digit fills it, and
    // autoskip moves on to dept without a Tab.
    host.ui.type("03251994");
    EXPECT_EQ(host.item(1, "hired"), "1994-03-25");
    EXPECT_EQ(host.current(), "1 dept");
    host.go_to(2, "hired");
    // Clears the mask and leaves: an emptied date is stored as null.
    host.retype("\t");
    EXPECT_EQ(host.item(2, "hired"), "null");

    host.ui.click(host.control, host.center_of("grade", 1));
    // The first child of the editor holds the spin arrows, and a click near its top counts up by
    // the increment of 1, from 3 to 4. The item has it only after the accept that follows.
    host.ui.click(GetWindow(host.editor(), GW_CHILD), {8, 3});
    host.screenshot("editing_mask");
    EXPECT_EQ(host.send(GFM_ACCEPT_TEXT), 1);
    EXPECT_EQ(host.item(1, "grade"), "4");
}

// A null shows as the mask with nothing in it; leaving it so is no change, so neither a rule nor `required` is asked.
TEST(GridformEditing, AnUntouchedEmptyEditMaskIsLeftWithoutAQuestion)
{
    const std::string look(field);
    // The rule would fail on an empty text, so any check made by mistake would bring up a box.
    const std::string rule = R"( validation="year(date(gettext())) >= 2000" validationmsg="'Too old'")";
    EditingHost host("release 3; gridform(units=1) detail(height=40)\n"
                     "table(column=(type=date name=d dbname=\"d\""
        + rule
        + ")\n"
          "column=(type=number name=n dbname=\"n\" validation=\"n > 0\")\n"
          "column=(type=datetime name=dt dbname=\"dt\" validation=\"year(date(gettext())) >= 2000\")\n"
          "column=(type=time name=t dbname=\"t\" validation=\"hour(time(gettext())) > 6\"))\n"
          "data(null null null null)\n"
        + column_source(1, {8, 8, 108, 24}, look + R"(editmask.mask="yyyy-mm-dd" editmask.required=yes)")
        + column_source(2, {112, 8, 180, 24}, look + R"(editmask.mask="###,##0.00" editmask.required=yes)")
        + column_source(3, {184, 8, 340, 24}, look + R"(editmask.mask="yyyy-mm-dd hh:mm" editmask.required=yes)")
        + column_source(4, {344, 8, 420, 24}, look + R"(editmask.mask="hh:mm" editmask.required=yes)"));
    host.go_to(1, "d");
    // Three Tabs leave the date, the number and the datetime. The time is only reached, not left.
    for (const char* next : {"1 n", "1 dt", "1 t"}) {
        // Taken before the key, to name the mask at fault should the check fail.
        const std::string shown = GetWindowText(host.editor());
        host.ui.press(VK_TAB);
        EXPECT_EQ(host.current(), next) << shown;
    }
    EXPECT_TRUE(host.ui.boxes().empty());
    EXPECT_EQ(host.count(GFN_ITEMCHANGE), 0);
    EXPECT_EQ(host.items("d") + host.items("n") + host.items("dt"), "nullnullnull");
}

TEST(GridformEditing, ADropDownListIsWorkedByMouseAndKeys)
{
    EditingHost host(staff_form(), {440, 200});
    // The list window exists before it is first dropped down, merely hidden, so its handle serves
    // the whole test.
    const HWND list = host.dropdown("dept");
    host.ui.click(host.control, host.center_of("dept", 1));
    ASSERT_TRUE(IsWindowVisible(list));
    EXPECT_EQ(GetWindowRect(list).top, map_rect(host.control, {}, host.rect_of("dept")).bottom);
    host.screenshot("editing_list");
    // The first line of the sorted list is Design, stored as D.
    host.ui.click(list, {10, 5});
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(host.item(1, "dept"), "D");
    EXPECT_EQ(GetFocus(), host.editor());

    // At the top of the list Up does nothing, and it does not move to another row either. Down
    // then goes to None, a null.
    host.ui.press(VK_UP);
    EXPECT_EQ(host.current() + host.item(1, "dept"), "1 deptD");
    host.ui.press(VK_DOWN);
    EXPECT_EQ(host.item(1, "dept"), "null");
    // Each letter goes to the next entry that begins with it: first Sales, then Support, stored as
    // U.
    host.ui.type("ss");
    EXPECT_EQ(host.item(1, "dept"), "U");

    host.ui.press(VK_DOWN, with_alt);
    EXPECT_TRUE(IsWindowVisible(list));
    host.ui.press(VK_TAB);
    EXPECT_FALSE(IsWindowVisible(list));
    host.go_to(3, "dept");
    EXPECT_EQ(GetWindowText(host.editor()), "None");
    // Answering the notification with 1 keeps the list from opening.
    host.on(GFN_DROPDOWN, [&] { GFSETRC(host.control, 1); });
    host.ui.press(VK_F4);
    EXPECT_FALSE(IsWindowVisible(list));

    ASSERT_EQ(host.modify("dept.ddlb.allowedit=yes"), "");
    // With typing allowed, the shown text is looked up in the list and its stored value, D, is
    // what the item gets.
    host.ui.type("Design\t");
    EXPECT_EQ(host.item(3, "dept"), "D");
}

// A criterion is taken back by clicking its check box round again, to where it began: no criterion.
TEST(GridformEditing, ACheckBoxInQueryModeGoesRoundThroughNoCriterion)
{
    EditingHost host(staff_form(), {440, 200});
    ASSERT_EQ(host.modify("gridform.querymode=yes"), "");
    std::string criteria;
    // Three clicks go through on, off and other, and the fourth comes back to null. The row below
    // must stay untouched.
    for (int click = 0; click < 4; ++click) {
        host.ui.click(host.control, host.center_of("active", 1));
        criteria += "[" + host.item(1, "active") + "]";
    }
    EXPECT_EQ(host.item(2, "active"), "null");
    EXPECT_EQ(criteria, "[Y][N][?][null]");
}

TEST(GridformEditing, CheckBoxesAndRadioButtonsTakeClicksAndKeys)
{
    EditingHost host(staff_form(), {440, 200});
    // Outside query mode the box goes round through its three values only: from Y to N, then "?",
    // then Y again.
    host.ui.click(host.control, host.center_of("active", 1));
    EXPECT_EQ(host.item(1, "active"), "N");
    host.ui.type(" ");
    EXPECT_EQ(host.item(1, "active"), "?");
    host.screenshot("editing_buttons");
    host.ui.type(" \t");
    EXPECT_EQ(host.item(1, "active"), "Y");

    // The first button is already chosen, so Left changes nothing and the count stays at the three
    // changes of the check box.
    host.ui.press(VK_LEFT);
    EXPECT_EQ(host.count(GFN_ITEMCHANGE), 3);
    // The letter marked by & in "&Late" picks that button.
    host.ui.type("l");
    EXPECT_EQ(host.item(1, "shift"), "L");
    host.ui.press(VK_RIGHT);
    EXPECT_EQ(host.item(1, "shift"), "N");
    // A point near the left edge hits the first of the three buttons, while the centre of the cell
    // would hit the second.
    host.ui.click(host.control, host.rect_of("shift", 2).origin() + POINT{8, 8});
    EXPECT_EQ(host.item(2, "shift"), "E");
    // From here on the parent refuses every change, so the button must go back to the stored one.
    host.on(GFN_ITEMCHANGE, [&] { GFSETRC(host.control, 2); });
    host.ui.press(VK_RIGHT);
    EXPECT_EQ(host.item(2, "shift"), "E");
}

TEST(GridformEditing, ATallEditKeepsEnterAndItsArrows)
{
    EditingHost host(R"(release 3; gridform(units=1) detail(height=70)
        table(column=(type=char(99) name=note dbname="note")) data("", "")
        )"
        + column_source(1, {4, 4, 204, 64}));
    // Up and Down first move between the two lines of the text. Only a Down on the last line goes
    // to the next row, and this stores the text, with its line break as CR and LF.
    host.ui.type("one\ntwo");
    host.ui.press(VK_UP);
    host.ui.press(VK_DOWN);
    EXPECT_EQ(host.current(), "1 note");
    host.ui.press(VK_DOWN);
    EXPECT_EQ(host.current(), "2 note");
    EXPECT_EQ(host.item(1, "note"), "one\r\ntwo");
}

TEST(GridformEditing, TheViewFollowsTheCurrentCell)
{
    // Rows are 20 high, so a view of 110 shows five whole ones. Column c ends at 364, beyond the
    // width of 300, and has to be scrolled to.
    EditingHost host(numbers_form(30), {300, 110}, 0);
    const auto first_row = [&] { return host.describe("gridform.firstrowonpage"); };
    host.ui.press(VK_TAB, with_shift);
    EXPECT_EQ(host.count(GFN_BACKTABOUT), 1);
    host.ui.type("\t\t");
    EXPECT_EQ(host.rect_of("c").right, 300);
    // One Tab goes to a in row 2 and the next straight to c, since b is hidden in that row.
    host.ui.type("\t\t");
    EXPECT_EQ(host.current(), "2 c");
    // Four times Enter leads from row 2 to row 6. The view moves by just one row, to show 2 to 6.
    host.ui.type("\n\n\n\n");
    EXPECT_EQ(host.current() + first_row(), "6 c2");
    EXPECT_EQ(window_rect_in_parent(host.editor()), host.rect_of("c", 6));
    host.ui.press(VK_NEXT);
    EXPECT_EQ(host.current() + first_row(), "7 c7");
    host.ui.press(VK_PRIOR);
    EXPECT_EQ(host.current() + first_row(), "2 c2");
    // A row past the end means the last one, 30.
    host.send(GFM_SCROLL_TO_ROW, 0, 99);
    EXPECT_EQ(host.current(), "30 c");
    EXPECT_LE(host.rect_of("c", 30).bottom, 110);
    host.ui.press(VK_TAB);
    EXPECT_EQ(host.count(GFN_TABOUT), 1);
    host.ui.press(VK_HOME, with_control);
    EXPECT_EQ(host.current() + first_row(), "1 a1");
    host.ui.press(VK_END, with_control);
    EXPECT_EQ(host.current(), "30 c");
    host.send(GFM_SCROLL_CTRL_HOME);
    // Only the view goes to the top. Row 30 is then out of sight, and so its editor is hidden.
    EXPECT_EQ(host.current() + first_row(), "30 a1") << "the message keeps the row";
    EXPECT_FALSE(IsWindowVisible(host.editor()));
}

TEST(GridformEditing, ALongListScrollsWhileTheButtonIsHeldBelowIt)
{
    EditingHost host(numbers_form(2));
    std::string values;
    for (int number = 1; number <= 20; ++number)
        values += "No. " + std::to_string(number) + '\t' + std::to_string(number) + '/';
    ASSERT_EQ(host.modify("a.values='" + values + "' a.ddlb.vscrollbar=yes"), "");
    host.ui.press(VK_F4);
    const HWND list = host.dropdown("a");
    host.ui.move_mouse(list, {10, 5});
    host.ui.mouse_down();
    // With the button held below the list, passing time alone scrolls it on. The 12 thus depends
    // on the time advanced and on the height of the list, and changes with either.
    host.ui.move_mouse(list, {10, 200});
    host.ui.advance(310);
    host.ui.mouse_up();
    EXPECT_EQ(host.item(1, "a"), "12");

    ASSERT_EQ(host.modify("a.ddlb.showlist=yes"), "");
    // With showlist the list stays open after a choice, for as long as the cell is current.
    host.ui.click(host.dropdown("a"), {10, 24});
    EXPECT_TRUE(IsWindowVisible(host.dropdown("a")));
    EXPECT_EQ(host.item(1, "a"), "13");
    host.ui.press(VK_TAB);
    EXPECT_FALSE(IsWindowVisible(host.dropdown("a")));
}

TEST(GridformEditing, ADefinitionDoesNotDropDownIntoItselfForEver)
{
    const std::string path = scratch_path("self.gfo");
    const std::string source = R"(release 3; gridform(units=1) detail(height=20)
        table(column=(type=number name=a dbname="a")) data(1, 2)
        )"
        + column_source(1, {4, 2, 84, 18}, "ddgf.name=\"" + path + "\" ddgf.displaycolumn=a ddgf.datacolumn=a");
    // The file has to exist before the host opens, as the column names it: the definition is its
    // own drop-down.
    ASSERT_TRUE(GFSAVEFILE(*GFCOMPILE(source, nullptr), path));
    EditingHost host(source);
    // The drop-down itself has no further drop-down, which is where the nesting ends.
    EXPECT_EQ(SendMessage(host.dropdown("a"), GFM_GET_CHILD, 0, to_lparam("a")), 0);
    host.ui.press(VK_DOWN);
    EXPECT_EQ(host.item(1, "a"), "2");
}

TEST(GridformEditing, ADropDownGridformTakesTheTitleOfItsColumnsGridform)
{
    const std::string path = scratch_path("towns.gfo");
    ASSERT_TRUE(GFSAVEFILE(*GFCOMPILE(R"(release 3; gridform(units=1) detail(height=20)
        table(column=(type=number name=a dbname="a")) data(1, 2))",
                               nullptr),
        path));
    EditingHost host(R"(release 3; gridform(units=1 message.title="Orders") detail(height=20)
        table(column=(type=number name=a dbname="a")) data(1)
        )"
        + column_source(1, {4, 2, 84, 18}, "ddgf.name=\"" + path + "\" ddgf.displaycolumn=a ddgf.datacolumn=a"));
    EXPECT_EQ(GFDESCRIBE(host.dropdown("a"), "gridform.message.title"), "Orders");
}

TEST(GridformEditing, CellsAreEditedInEitherPaneAndSideBySide)
{
    {
        EditingHost host(numbers_form(5), {500, 200}, GFS_SPLIT);
        ASSERT_EQ(host.modify("gridform.horizontalscrollsplit=150"), "");
        // Column a ends at 84, so x at 200 can only hit it in the right pane, and y at 50 is the
        // third row of 20. The editor must open in the pane that was clicked.
        host.ui.click(host.control, {200, 50});
        EXPECT_EQ(host.current(), "3 a");
        EXPECT_GT(window_rect_in_parent(host.editor()).left, 150);
        host.retype("7\n");
        EXPECT_EQ(host.items("a"), "1 2 7 4 5");
    }
    EditingHost host(R"(release 3; gridform(units=1 rows_per_detail=2) detail(height=20)
        table(column=(type=number name=a dbname="a")) data(1, 2, 3, 4, 5)
        column(band=detail id=1 row_in_detail=1 tabsequence=10 x="4" y="2" width="80" height="16")
        column(band=detail id=1 row_in_detail=2 tabsequence=20 x="104" y="2" width="80" height="16"))");
    // Two rows stand side by side in each band: the second band holds rows 3 and 4, and x at 140
    // lies in its right cell, so this is row 4. Tab goes on to row 5 and from there out of the
    // control.
    host.ui.click(host.control, {140, 30});
    EXPECT_EQ(host.current(), "4 a");
    host.retype("40\t");
    host.retype("50\t");
    EXPECT_EQ(host.items("a"), "1 2 3 40 50");
    EXPECT_EQ(host.count(GFN_TABOUT), 1);
    host.go_to(2, "a");
    EXPECT_EQ(GetWindowText(host.editor()), "2");
}

TEST(GridformEditing, CellRangesAreDraggedReadAndSet)
{
    EditingHost host(numbers_form(8));
    // With no column in the tab order, dragging selects cells and does not start editing.
    ASSERT_EQ(host.modify("gridform.selected.mouse=yes a.tabsequence=0 b.tabsequence=0 c.tabsequence=0"), "");
    host.ui.drag(host.control, host.center_of("b", 5), host.center_of("a", 3));
    // Rows are given in the order of the drag, from 5 to 3, but columns from left to right.
    EXPECT_EQ(host.describe("gridform.selected"), "5/3/a/b");
    EXPECT_EQ(host.pixel(host.center_of("a", 4)), RGB(0, 0, 0));
    // The rows match the first range, so c joins it. The next drag covers other rows and becomes a
    // range of its own.
    host.ui.drag(host.control, host.center_of("c", 3), host.center_of("c", 5), with_control);
    host.ui.drag(host.control, host.center_of("a", 7), host.center_of("a", 8), with_control);
    host.screenshot("editing_selection");
    EXPECT_EQ(host.describe("gridform.selected"), "5/3/a/b/c;7/8/a");

    // In turn: a row past the end, a column by number, an unknown column, a row that is no number,
    // and ranges with parts left out.
    for (const char* bad : {"1/9/a", "1/2/#1", "1/2/nobody", "x/2/a", "1", "1/2", "1/2/a;3/4"})
        EXPECT_NE(host.modify(std::string("gridform.selected='") + bad + "'"), "") << bad;
    // Rows and columns may come in either order, and a last semicolon is allowed. Deleting row 8
    // then cuts the range to 6 and 7, and the data leaves out b, which was not selected.
    EXPECT_EQ(host.modify("gridform.selected='8/6/c/a;'"), "");
    host.send(GFM_DELETE_ROW, 0, 8);
    EXPECT_THAT(host.describe("gridform.selected.data"), testing::HasSubstr("6\t600\r\n7\t700"));
    host.send(GFM_SET_FILTER, 0, to_lparam("a < 7"));
    host.send(GFM_FILTER);
    // The filter takes row 7 away, and the selection shrinks with it.
    EXPECT_EQ(host.describe("gridform.selected gridform.selected.data"), "6/6/a/c\n6\t600");
    host.send(GFM_RESET);
    EXPECT_EQ(host.describe("gridform.selected.data"), "");
}

} // namespace
} // namespace kv::test
