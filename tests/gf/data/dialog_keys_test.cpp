// The keys in the engine's dialogs, from whichever control has the focus: Escape cancels, Enter presses the
// focused button or else the default one, and Tab goes round the controls, into and out of the grids that take
// the keys themselves.
#include "gf/data/interface.h"
#include "gf/dialogs/dialogs.h"
#include "gf/window/editing.h"
#include "gf/window/query_mode.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// There are no data rows, as the cases only open dialogs over the definition. The filter text uses
// id, the criteria are asked over id and name, and the arguments dialog asks for the one number,
// least.
constexpr std::string_view people = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="people.id") column=(type=char(20) name=name dbname="people.name")
  sort="name A" arguments=(("least", number)))
column(band=detail id=1 x="2" y="2" width="40" height="16")
column(band=detail id=2 x="50" y="2" width="80" height="16"))";

// The values index both the captions in operator<< and the openers in open(), so a new dialog goes
// in the same place in all three lists.
enum class Dialog { sort, filter, criteria, arguments, save_rows, import };
// The first two both mean that the dialog has ended, and differ in the answer its opener gave.
// With stays it must still be running, and the focus is checked instead.
enum class Outcome { cancelled, confirmed, stays };

// Controls by id, as each dialog numbers them. 0 leaves the focus where the dialog put it.
constexpr int as_opened = 0;
constexpr int sort_keys = 110, sort_add = 112, sort_insert = 114;
constexpr int filter_text = 103, filter_verify = 104;
constexpr int criteria_grid = 111;
constexpr int first_argument = 114;
constexpr int save_name = 104, save_headers = 116;

struct Case {
    Dialog dialog;
    int focus;
    std::string_view typed;
    int key;
    unsigned modifiers;
    Outcome outcome;
    // A case that stays has to name it: the default 0 is compared as it stands and does not mean
    // that the focus is unchanged.
    int focus_after = as_opened; // with Outcome::stays
};

// googletest prints a failing parameter through this. Any modifier prints as shift, the only one
// the cases use.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    constexpr const char* dialogs[] = {"sort", "filter", "criteria", "arguments", "save rows", "import"};
    return out << dialogs[static_cast<int>(c.dialog)] << " dialog, control " << c.focus << ", key " << c.key
               << (c.modifiers ? " with shift" : "");
}

class DialogKeys : public testing::TestWithParam<Case> {
protected:
    // The criteria dialog is given the name column to ask about, which the cases answer with Ann.
    DialogKeys() { host.modify("name.criteria.dialog=yes"); }

    // The dialog, up and waiting; `confirmed` is filled when it has ended.
    HWND open(Dialog dialog)
    {
        GfInstance& instance = *host.instance;
        // Indexed by Dialog, so the order must follow the enum. Each opener turns its own kind of
        // answer into a bool: 1 from GFM_SET_SORT, 0 from GFM_SET_FILTER and a filled optional
        // from the others all count as confirmed.
        const std::pair<std::string_view, std::function<bool()>> openers[] = {
            {"Specify Sort Columns", [&] { return SendMessage(host.control, GFM_SET_SORT) == 1; }},
            {"Specify Filter", [&] { return SendMessage(host.control, GFM_SET_FILTER) == 0; }},
            {"Specify Retrieval Criteria",
                [&] { return gf_criteria_dialog(instance, "select id, name from people").has_value(); }},
            {"Specify Retrieval Arguments", [&] { return gf_prompt_retrieval_arguments(instance).has_value(); }},
            {"Save Rows As", [&] { return gf_run_save_rows_dialog(instance, {}).has_value(); }},
            {"Select Import File", [&] { return gf_select_import_file(instance).has_value(); }},
        };
        const auto& [caption, run] = openers[static_cast<int>(dialog)];
        // run is copied into the lambda because openers goes away when open() returns, while the
        // dialog is still up. confirmed belongs to the fixture and outlives both.
        host.ui.start([&, run] { confirmed = run(); });
        return host.ui.find(caption);
    }

    // The dialog's own control that has the focus, or holds the window that has it.
    static int focused_control(HWND dialog)
    {
        // GetFocus knows only the calling thread's windows and gives null for a focus elsewhere,
        // which ends as -1.
        HWND focus = GetFocus();
        // An edit inside a grid is climbed to the grid, the dialog's direct child. If the dialog
        // itself has the focus, the climb goes past it to null.
        while (focus && GetParent(focus) != dialog)
            focus = GetParent(focus);
        return focus ? GetDlgCtrlID(focus) : -1;
    }

    GridformHost host{people, {300, 200}};
    // Empty until the opener returns, and an empty optional equals neither true nor false, so a
    // dialog that never ended fails either comparison.
    std::optional<bool> confirmed;
};

TEST_P(DialogKeys, ReachTheRightControl)
{
    const Case& c = GetParam();
    const HWND dialog = open(c.dialog);
    ASSERT_TRUE(dialog);
    if (c.focus != as_opened)
        focus_dialog_item(dialog, c.focus);
    // The text goes to whichever control has the focus by now, so the focus has to be moved first.
    host.ui.type(c.typed);
    host.ui.press(c.key, c.modifiers);

    // No key may raise a message box. The streamed text is evaluated only on failure, so at(0) is
    // not reached while the list is empty.
    EXPECT_TRUE(host.ui.boxes().empty()) << host.ui.boxes().at(0).text;
    switch (c.outcome) {
    case Outcome::cancelled:
    case Outcome::confirmed:
        EXPECT_FALSE(host.ui.is_running());
        EXPECT_EQ(confirmed, c.outcome == Outcome::confirmed);
        break;
    case Outcome::stays:
        // Stops here if the dialog has gone, as its handle is needed on the next line and nothing
        // is left to close.
        ASSERT_TRUE(host.ui.is_running());
        EXPECT_EQ(focused_control(dialog), c.focus_after);
        break;
    }
    // Whatever is still up, after a case that stays or one that failed, is cancelled so that the
    // opener returns before the fixture is destroyed.
    if (host.ui.is_running())
        host.ui.click(host.ui.find("Cancel", dialog));
    EXPECT_FALSE(host.ui.is_running());
}

// Escape closes an open drop-down first, as it does a combo box's list.
TEST_F(DialogKeys, EscapeClosesAnOpenDropDownBeforeTheDialog)
{
    const HWND dialog = open(Dialog::sort);
    ASSERT_TRUE(dialog);
    host.ui.press(VK_F4);
    // The list belongs to the Gridform inside the sort_keys control, not to the dialog, so it is
    // asked of that instance.
    const HWND list = gf_current_dropdown_window(*gf_instance_of(GetDlgItem(dialog, sort_keys)));
    ASSERT_TRUE(IsWindowVisible(list));
    host.ui.press(VK_ESCAPE);
    // Holds whether the list was hidden or destroyed, since IsWindowVisible is false for both.
    EXPECT_FALSE(IsWindowVisible(list));
    // The first Escape must have been spent on the list alone; only then does the second one show
    // that the dialog closes.
    ASSERT_TRUE(host.ui.is_running());
    host.ui.press(VK_ESCAPE);
    EXPECT_FALSE(host.ui.is_running());
    EXPECT_EQ(confirmed, false);
}

using enum Dialog;
using enum Outcome;

// In the third sort case three typed tabs and the pressed one make four, and the last lands on OK.
// Shift+Tab from save_name lands on Cancel, which shows that the round closes backwards too.
INSTANTIATE_TEST_SUITE_P(, DialogKeys,
    testing::Values(
        // A Gridform that takes every key still leaves Escape to the dialog, and tells it of Enter and Tab.
        Case{sort, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{sort, as_opened, "", VK_RETURN, no_modifiers, confirmed},
        Case{sort, as_opened, "\t\t\t", VK_TAB, no_modifiers, stays, IDOK},
        Case{sort, IDOK, "", VK_TAB, with_shift, stays, sort_keys},
        Case{sort, sort_insert, "", VK_TAB, no_modifiers, stays, sort_keys},
        Case{sort, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled},
        Case{sort, sort_add, "", VK_ESCAPE, no_modifiers, cancelled},

        Case{filter, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{filter, as_opened, "id > 1", VK_RETURN, no_modifiers, confirmed},
        Case{filter, filter_text, "", VK_TAB, with_shift, stays, filter_verify},
        Case{filter, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled},

        Case{criteria, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{criteria, as_opened, "Ann", VK_ESCAPE, no_modifiers, cancelled},
        Case{criteria, as_opened, "Ann", VK_RETURN, no_modifiers, confirmed},
        Case{criteria, IDOK, "", VK_TAB, with_shift, stays, criteria_grid},
        Case{criteria, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled},

        Case{arguments, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{arguments, as_opened, "12", VK_RETURN, no_modifiers, confirmed},
        Case{arguments, IDOK, "", VK_TAB, with_shift, stays, first_argument},
        Case{arguments, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled},

        Case{save_rows, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{save_rows, as_opened, "rows.txt", VK_RETURN, no_modifiers, confirmed},
        Case{save_rows, save_headers, "", VK_RETURN, no_modifiers, confirmed},
        Case{save_rows, save_headers, "", VK_TAB, no_modifiers, stays, IDOK},
        Case{save_rows, save_name, "", VK_TAB, with_shift, stays, IDCANCEL},
        Case{save_rows, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled},

        Case{import, as_opened, "", VK_ESCAPE, no_modifiers, cancelled},
        Case{import, IDCANCEL, "", VK_RETURN, no_modifiers, cancelled}));

} // namespace
} // namespace kv::test
