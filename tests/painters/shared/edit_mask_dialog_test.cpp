// The Edit Mask dialog: the mask is tried live, ready masks are inserted for overtyping, the spin range is
// checked by the column's type, and the stored style edits a column through its mask.
#include "edit/masked_edit.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "style_column.h"
#include "style_dialog_fixture.h"

namespace kv::test {
namespace {

// Drives the Edit Mask dialog both on styles stored in the catalog and on blocks held in memory.
// Text typed into the controls is checked at once in the trial field, and after OK in the block,
// the catalog or a live column. When OK is refused the dialog stays open with the focus on the
// field at fault, so the tests either cancel it or correct the entry. The last test bypasses the
// fixture's open() to supply a name check of its own.
enum {
    id_mask = 112,
    id_test = 127,
    id_name_combo = 128,
    id_name_edit = 129,
    id_type = 130,
    id_spin = 136,
    id_max = 142,
    id_min = 143,
    id_code_table = 145,
    id_masks = 146,
    id_use_code_table = 149,
};

using EditMaskDialog = StyleDialogTest;

TEST_F(EditMaskDialog, TriesTheMaskLiveAndStoresAStyleThatMasksAColumn)
{
    open_catalog(PDXCOLEDITMASKDIALOG);
    // Measured before Spin Control is ticked, since ticking it makes the dialog taller to show the
    // spin settings.
    const int collapsed = GetWindowRect(dialog).height();
    enter(id_name_edit, "phone");
    EXPECT_EQ(GetWindowText(item(id_mask)), "XXXXXXXXXXXXXXXXXXXX");
    enter(id_mask, "###-##");
    ui.click(item(id_test));
    // The click may leave the caret in the middle of the mask, and typing has to start at its
    // first position.
    ui.press(VK_HOME);
    ui.type("12345");
    // The hyphen belongs to the mask and is stepped over: 12345 fills ###-## as 123-45.
    EXPECT_EQ(GetWindowText(item(id_test)), "123-45");
    ui.screenshot("edit_mask_dialog", dialog);

    click("Spin Control");
    EXPECT_GT(GetWindowRect(dialog).height(), collapsed);
    expect_fits_small_screen();
    EXPECT_TRUE(checked(id_use_code_table)); // a string spins through a code table only
    // A string has no numeric range to spin through, so the minimum is off while the code table is
    // in use.
    EXPECT_FALSE(IsWindowEnabled(item(id_min)));
    ui.click(item(id_code_table), {60, 30});
    // The tab moves from the display cell to the data cell. The stored values keep that tab
    // between the two and end the row with a slash.
    ui.type("One\t111-11");
    ui.screenshot("edit_mask_dialog_spin", dialog);
    click("OK");
    ASSERT_EQ(result, 1);

    const std::optional<DavEditStyleBlock> style = DBI_EDITSTYLEINFO(*session, "phone");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->flags, 0x20 | dav_mask::spin | dav_mask::code_table);
    EXPECT_EQ(style->format, "###-##");
    EXPECT_EQ(style->data_type, DavMaskType::String);
    EXPECT_EQ(style->values, "One\t111-11/");

    // Without the spin the style is a plain mask on the column.
    open_catalog(PDXCOLEDITMASKDIALOG, "phone");
    EXPECT_TRUE(checked(id_spin));
    // The reopened style has the spin ticked, so this click takes it off.
    click("Spin Control");
    click("OK");
    ASSERT_EQ(result, 1);
    StyleColumn column(ui, *session, "phone");
    column.click(column.area().center());
    ui.press(VK_HOME);
    ui.type("98765");
    // The item holds only what was typed, without the mask's hyphen, unlike the window text of the
    // trial field above.
    EXPECT_EQ(column.item(), "98765");
}

TEST_F(EditMaskDialog, InsertsAReadyMaskWithThePartToOvertypeSelected)
{
    DavEditStyleBlock block{.flags = 0x1, .limit = 40, .data_type = DavMaskType::Number};
    open(PDXCOLEDITMASKDIALOG, block);
    EXPECT_FALSE(IsWindowEnabled(item(id_type))); // the column's type is fixed
    EXPECT_EQ(GetWindowText(item(id_mask)), "###,###.00");
    focus_dialog_item(dialog, id_mask);
    ui.press(VK_END);
    // The blank separates the existing mask from the one about to be inserted at the caret.
    ui.type(" ");
    const auto index = SendMessage(item(id_masks), LB_FINDSTRINGEXACT, -1, to_lparam("[currency(7)] - International"));
    ASSERT_NE(index, LB_ERR);
    SendMessage(item(id_masks), LB_SETCURSEL, index);
    // LB_SETCURSEL doesn't notify the parent, so the test sends the notification itself. The
    // control's id travels in the first parameter and the code in the high word of the second.
    SendMessage(dialog, WM_COMMAND, id_masks, MAKELONG(0, LBN_SELCHANGE));
    ui.settle();
    // Only the bracketed part of the list entry is inserted; the description after it is dropped.
    EXPECT_EQ(GetWindowText(item(id_mask)), "###,###.00 [currency(7)]");
    const auto selection = SendMessage(item(id_mask), EM_GETSEL);
    // The old mask takes positions 0 to 9 and the blank 10. The bracket is at 11, "currency" at 12
    // to 19 and the parenthesis at 20, which puts the digit at 21. The end of the selection is
    // exclusive.
    EXPECT_EQ(LOWORD(selection), 21); // the "7"
    EXPECT_EQ(HIWORD(selection), 22);

    // Opened on a column of another style, the increment starts at 1, not at the old limit.
    click("Spin Control");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 147)), "1");
    click("Cancel");
}

TEST_F(EditMaskDialog, ChecksTheSpinRangeByTheColumnsType)
{
    struct Case {
        DavMaskType type;
        const char* least;
        const char* most;
        // The control that must have the focus after the refusal, which shows which end of the
        // range was blamed.
        int focus;
    };
    // The minimum is blamed for 1.5 as a number, for 10 above 5, and for a date with month 13; the
    // maximum is blamed only for the x.
    for (const Case& c : {Case{DavMaskType::Number, "1.5", "", id_min}, Case{DavMaskType::Number, "10", "5", id_min},
             Case{DavMaskType::Date, "13/01/99", "", id_min}, Case{DavMaskType::Number, "1", "x", id_max}}) {
        DavEditStyleBlock block{.flags = 0x20 | dav_mask::spin, .spin_range = "", .data_type = c.type};
        open(PDXCOLEDITMASKDIALOG, block);
        enter(id_min, c.least);
        enter(id_max, c.most);
        click("OK");
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, "Spin range is invalid.") << c.least << " " << c.most;
        EXPECT_EQ(GetFocus(), item(c.focus)) << c.least << " " << c.most;
        // The refused dialog is still open and has to go before the next case opens its own.
        click("Cancel");
    }

    DavEditStyleBlock block{.flags = 0x20 | dav_mask::spin, .data_type = DavMaskType::Number};
    open(PDXCOLEDITMASKDIALOG, block);
    enter(id_min, "-5");
    enter(id_max, "10");
    click("OK");
    EXPECT_EQ(result, 1);
    // The two ends are joined by a tilde, and a minus sign on the minimum is accepted.
    EXPECT_EQ(block.spin_range, "-5~10");
    EXPECT_EQ(block.flags, 0x20 | dav_mask::spin);
}

TEST_F(EditMaskDialog, AWindowsControlHasItsNameChecked)
{
    DavEditStyleBlock block{.flags = 0x20, .format = "###", .style_name = "em_1"};
    request = {.caption = "Window", .block = &block};
    std::vector<std::string> asked;
    // The lambda holds the locals by reference, so block, request and asked must stay alive until
    // the dialog has returned.
    ui.start([&] {
        result = PDOCOLEDITMASKDIALOG(
            {}, request,
            [&](const std::string& name) {
                asked.push_back(name);
                // Returning false refuses the name. OK asks even about the name the block came
                // with, so the unchanged em_1 keeps the dialog open.
                return name != "em_1";
            },
            true);
    });
    dialog = GetActiveWindow();
    EXPECT_TRUE(IsWindowVisible(item(id_name_edit)));
    EXPECT_TRUE(IsWindowEnabled(item(id_type)));
    EXPECT_EQ(GetWindowText(item(id_name_edit)), "em_1");
    click("OK");
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(GetFocus(), item(id_name_edit));
    // Typing replaces the refused name instead of adding to it, so the name must be selected when
    // the focus returns to it.
    ui.type("em_phone");
    click("OK");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"em_1", "em_phone"}));
    EXPECT_EQ(block.style_name, "em_phone");
    EXPECT_EQ(block.format, "###");
}

} // namespace
} // namespace kv::test
