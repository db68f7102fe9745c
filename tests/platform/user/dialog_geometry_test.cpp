// The layout checks that the census holds every pop-up's dialog to, each shown to find the fault it names on
// a small dialog that the row-and-column helper lays out well, and that one change spoils.
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/window.h"
#include "support/dialog_geometry.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {
namespace {

// Kept clear of IDOK and IDCANCEL, which are 1 and 2, so that GetDlgItem finds each control by its
// own id.
enum { id_name = 10, id_names = 11, id_label = 12 };

// A dialog procedure that answers 0 has handled nothing, so each message gets the dialog's default
// treatment.
LRESULT leaves_all(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

// The caption is a parameter because its ampersand, which marks the access letter, is itself under
// test. The label has an id so that a case can hide or measure it.
DialogTemplate name_dialog(std::string caption)
{
    using namespace dlg;
    return {"Names",
        with_buttons(column({captioned(label(std::move(caption)).named(id_label), edit(id_name).width(20)),
                         list(id_names).lines(4).width(20)}),
            {ok(), cancel()})};
}

// Also used on the dialog itself: from its left edge at 20, a shift of 700 puts it at 720, with
// only 80 pixels left of a screen 800 wide.
void move_by(HWND control, POINT by)
{
    const RECT rect = window_rect_in_parent(control);
    MoveWindow(control, rect.left + by.x, rect.top + by.y, rect.width(), rect.height());
}

void resize_to(HWND control, int width)
{
    const RECT rect = window_rect_in_parent(control);
    MoveWindow(control, rect.left, rect.top, width, rect.height());
}

struct Spoiled {
    const char* what;
    std::string label;
    // Empty where the caption alone makes the case, or where nothing is to be spoiled.
    std::function<void(HWND dialog)> spoil;
    const char* fault; // a part of the one line expected; none for a dialog that is right
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages instead of
// dumping the struct's bytes.
void PrintTo(const Spoiled& given, std::ostream* out)
{
    *out << given.what;
}

class DialogGeometry : public testing::TestWithParam<Spoiled> {
protected:
    UiDriver ui;
};

TEST_P(DialogGeometry, FindsTheFaultThatTheChangeMakes)
{
    const Spoiled& given = GetParam();
    const HWND dialog = CreateDialogIndirectParam(name_dialog(given.label), {}, leaves_all);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOWNORMAL);
    // A fixed corner gives every case the same start, so the distances in the table have a known
    // effect.
    MoveWindow(dialog, 20, 20, GetWindowRect(dialog).width(), GetWindowRect(dialog).height());
    // Calling an empty std::function would throw.
    if (given.spoil)
        given.spoil(dialog);
    ui.settle();
    std::vector<std::string> faults = dialog_geometry_faults(dialog, {800, 600});
    // Turns in the tab order join the other faults, so a well laid out dialog must be free of both
    // kinds.
    for (std::string& turn : dialog_tab_order_turns(dialog))
        faults.push_back(std::move(turn));
    if (!given.fault) {
        EXPECT_EQ(faults, std::vector<std::string>{});
    } else {
        // A list right below a field goes by the field's label, and so shares its fault.
        ASSERT_FALSE(faults.empty());
        // Every fault must contain the text, so a change that also causes some unrelated fault
        // fails its case.
        for (const std::string& fault : faults)
            EXPECT_NE(fault.find(given.fault), std::string::npos) << fault;
    }
    DestroyWindow(dialog);
}

// Cancel pushed 60 to the right is partly outside the dialog and a fault; pushed 400 down it
// counts as put away, and none is expected.
const Spoiled spoiled[] = {
    {"laid_out", "&Name:", {}, nullptr},
    {"off_the_screen", "&Name:", [](HWND dialog) { move_by(dialog, {700, 0}); }, "reaches past the screen"},
    {"cut_off", "&Name:", [](HWND dialog) { move_by(GetDlgItem(dialog, IDCANCEL), {60, 0}); }, "is cut off"},
    {"over_another", "&Name:",
        [](HWND dialog) {
            const RECT label = window_rect_in_parent(GetDlgItem(dialog, id_label));
            const RECT list = window_rect_in_parent(GetDlgItem(dialog, id_names));
            // The difference is negative and lifts the list to the label's top: with tops of 10
            // and 40 it moves by -30.
            move_by(GetDlgItem(dialog, id_names), {0, label.top - list.top});
        },
        "overlap"},
    {"put_away", "&Name:", [](HWND dialog) { move_by(GetDlgItem(dialog, IDCANCEL), {0, 400}); }, nullptr},
    {"no_letter", "Name:", {}, "has no letter"},
    {"no_label", "&Name:", [](HWND dialog) { ShowWindow(GetDlgItem(dialog, id_label), SW_HIDE); }, "has no label"},
    {"text_cut", "&Name:", [](HWND dialog) { resize_to(GetDlgItem(dialog, IDCANCEL), 20); }, "pixels wide"},
    {"rows_cut", "&Name:",
        [](HWND dialog) {
            SendDlgItemMessage(dialog, id_names, LB_ADDSTRING, 0,
                to_lparam("a name far longer than the list is wide, which it cannot scroll to"));
        },
        "are cut off"},
    {"rows_scroll", "&Name:",
        [](HWND dialog) {
            const HWND list = GetDlgItem(dialog, id_names);
            SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | WS_HSCROLL);
            SendMessage(
                list, LB_ADDSTRING, 0, to_lparam("a name far longer than the list is wide, which it scrolls to"));
            list_fit_extent(list);
        },
        nullptr},
    {"tab_up_in_column", "&Name:",
        [](HWND dialog) {
            // OK, before Cancel in the round, below it.
            const RECT ok = window_rect_in_parent(GetDlgItem(dialog, IDOK));
            const RECT cancel = window_rect_in_parent(GetDlgItem(dialog, IDCANCEL));
            // Both places were read before either button moves. Moving leaves the tab order alone,
            // so Tab now climbs from OK to Cancel.
            MoveWindow(GetDlgItem(dialog, IDOK), cancel.left, cancel.top, cancel.width(), cancel.height());
            MoveWindow(GetDlgItem(dialog, IDCANCEL), ok.left, ok.top, ok.width(), ok.height());
        },
        "Tab goes from \"OK\""},
    {"tab_back_in_row", "&Name:",
        [](HWND dialog) {
            // Cancel on OK's row, to its left, in a dialog made wider to hold both.
            const RECT frame = GetWindowRect(dialog);
            // Widened first, since OK pushed to the right could otherwise be cut off and add a
            // fault without the expected text.
            MoveWindow(dialog, frame.left, frame.top, frame.width() + 120, frame.height());
            const RECT ok = window_rect_in_parent(GetDlgItem(dialog, IDOK));
            MoveWindow(GetDlgItem(dialog, IDOK), ok.left + ok.width() + 8, ok.top, ok.width(), ok.height());
            MoveWindow(GetDlgItem(dialog, IDCANCEL), ok.left, ok.top, ok.width(), ok.height());
        },
        "Tab goes from \"OK\""},
};

// The generator's result becomes part of the test's name, so each case's name must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, DialogGeometry, testing::ValuesIn(spoiled),
    [](const testing::TestParamInfo<Spoiled>& info) { return std::string(info.param.what); });

} // namespace
} // namespace kv::test
