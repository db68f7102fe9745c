// Find, replace, go to line and delete lines, through their dialogs and keys.
#include "painter_fixture.h"

#include "platform/controls/edit.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv::test {
namespace {

class FindReplace : public PainterFixture {
protected:
    void SetUp() override
    {
        use_objects({application("a = 1\r\nb = a\r\nc = A + a\r\nd = 4", "long a, b, c, d")});
        sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
        ASSERT_TRUE(sheet);
    }

    EditSelection selection() { return edit_selection(editor(sheet)); }
    void caret_at(int position) { edit_select(editor(sheet), position, position); }

    HWND sheet;
};

TEST_F(FindReplace, FindGoesForwardWithoutWrappingAndFindNextRepeats)
{
    caret_at(6);
    ui.press('F', with_control);
    const HWND dialog = ui.find("Find Text");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    ui.screenshot("find_text", dialog);
    ui.type("a\n");
    EXPECT_EQ(selection(), (EditSelection{11, 12})); // the "a" of "b = a"
    ui.press('N', with_control);
    EXPECT_EQ(selection(), (EditSelection{18, 19})); // "A", the case not minding
    ui.press('N', with_control);
    ui.press('N', with_control);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Cannot find text \"a\"");
    EXPECT_EQ(selection(), (EditSelection{22, 23}));
}

TEST_F(FindReplace, CaseIsFoldedBeyondAsciiToo)
{
    ui.press(VK_END, with_control);
    ui.type("\n// caf\xC3\xA9 CAF\xC3\x89");
    caret_at(0);
    ui.press('F', with_control);
    ui.type("CAF\xC3\x89\n");
    const int start = static_cast<int>(editor_text(sheet).find("caf\xE9"));
    EXPECT_EQ(selection(), (EditSelection{start, start + 4}));
    ui.press('N', with_control);
    EXPECT_EQ(selection(), (EditSelection{start + 5, start + 9}));
}

TEST_F(FindReplace, ChangeAllReplacesEachOccurrenceBehindTheCaretOnce)
{
    caret_at(6);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Search", "Replace Text..."}));
    const HWND dialog = ui.find("Replace Text");
    ASSERT_TRUE(dialog);
    ui.screenshot("replace_text", dialog);
    ui.type("a\taa");
    ui.click(GetDlgItem(dialog, 103));
    EXPECT_EQ(editor_text(sheet), "a = 1\r\nb = aa\r\nc = aa + aa\r\nd = 4");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Number of items replaced: 3");
}

TEST_F(FindReplace, VerifyAsksForEachMatch)
{
    caret_at(6);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Search", "Replace Text..."}));
    ui.type("a\tz");
    ui.answer_box(IDNO);
    ui.answer_box(IDYES);
    ui.answer_box(IDCANCEL);
    ui.press(VK_RETURN);
    EXPECT_EQ(editor_text(sheet), "a = 1\r\nb = a\r\nc = z + a\r\nd = 4");
    EXPECT_EQ(ui.boxes().back().text, "Number of items replaced: 1");
}

TEST_F(FindReplace, GoToLineTakesANumberAndBeepsAtLetters)
{
    ui.press('G', with_control);
    const HWND dialog = ui.find("Goto Line");
    ASSERT_TRUE(dialog);
    const int beeps = ui.beeps();
    ui.type("x\n");
    EXPECT_EQ(ui.beeps(), beeps + 1);
    EXPECT_TRUE(IsWindow(dialog));
    ui.type("\b3\n");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(selection(), (EditSelection{14, 14}));
    EXPECT_EQ(GetWindowText(sheet_of(sheet).editor_window), "     0003:0001 ");
}

TEST_F(FindReplace, DeleteLinesCutsTheWholeLinesOfTheSelection)
{
    edit_select(editor(sheet), 2, 16);
    ui.press('Y', with_control);
    EXPECT_EQ(editor_text(sheet), "d = 4");
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "a = 1\r\nb = a\r\nc = A + a\r\n");
}

} // namespace
} // namespace kv::test
