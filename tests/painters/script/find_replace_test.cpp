// Find, replace, go to line and delete lines, through their dialogs and keys.
#include "painter_fixture.h"

#include "platform/controls/edit.h"
#include "platform/kernel/text.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv::test {
namespace {

// Checks searching and line commands on one small script by the exact positions they select and
// the text they leave. SetUp opens the script; a test then places the caret, because searches run
// forward from it, and works the dialog by typing and clicking. Results are read back as a
// selection, as the whole editor text, or as the count in the last message box. For Change All the
// expected text and count also come from a plain string search written here, which serves as the
// reference.
class FindReplace : public PainterFixture {
protected:
    void SetUp() override
    {
        // With CR LF counting as two, the lines start at 0, 7, 14 and 25, and the letter a, in
        // either case, stands at 0, 11, 18 and 22. The positions in most tests below depend on
        // this text.
        use_objects({application("a = 1\r\nb = a\r\nc = A + a\r\nd = 4", "long a, b, c, d")});
        sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
        // A fatal failure in SetUp skips the test body, so the tests can use the sheet without
        // checking it again.
        ASSERT_TRUE(sheet);
    }

    EditSelection selection() { return edit_selection(editor(sheet)); }
    void caret_at(int position) { edit_select(editor(sheet), position, position); }

    HWND sheet;
};

TEST_F(FindReplace, FindGoesForwardWithoutWrappingAndFindNextRepeats)
{
    // Starting at 6 leaves the a at 0 behind the caret, so selecting that one would show that the
    // search had wrapped.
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
    // The first of these two goes to 22; the second finds nothing more, shows the box and leaves
    // the selection where it was.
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
    // The driver is given UTF-8 while the editor holds one byte a letter, so a match is four
    // positions long and the next begins five after the first.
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
    // The replacement contains the wanted text, so a search that went over its own output would
    // count more than 3.
    ui.type("a\taa");
    ui.click(GetDlgItem(dialog, 103));
    EXPECT_EQ(editor_text(sheet), "a = 1\r\nb = aa\r\nc = aa + aa\r\nd = 4");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Number of items replaced: 3");
}

TEST_F(FindReplace, UndoAfterChangeAllTakesBackTheLastReplacement)
{
    SetWindowText(editor(sheet), "integer a\r\na = 1\r\nb = 2\r\na = Mid(1)\r\na = f(3)");
    caret_at(0);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Search", "Replace Text..."}));
    const HWND dialog = ui.find("Replace Text");
    ASSERT_TRUE(dialog);
    ui.type("a =\tk =");
    ui.click(GetDlgItem(dialog, 103));
    EXPECT_EQ(ui.boxes().back().text, "Number of items replaced: 3");
    ui.press('Z', with_control);
    const std::string undone = "integer a\r\nk = 1\r\nb = 2\r\nk = Mid(1)\r\na = f(3)";
    EXPECT_EQ(editor_text(sheet), undone);
    // The last line starts at 11 + 7 + 7 + 12 = 37, so Undo must restore and select 37 to 40 while
    // the two earlier replacements stay.
    const int last = static_cast<int>(undone.rfind("a ="));
    EXPECT_EQ(selection(), (EditSelection{last, last + 3}));
}

// Each change of a plain search of the lowered text, from the start, without overlaps; and their count.
std::pair<std::string, int> changed_by_plain_search(
    std::string text, const std::string& wanted, const std::string& by, bool match_case)
{
    // Positions found in the lowered copy are used on the original text, which needs lowering to
    // keep each byte in its place.
    const std::string seen = match_case ? text : AnsiLower(text);
    const std::string looked = match_case ? wanted : AnsiLower(wanted);
    std::vector<std::size_t> found;
    // The wanted text must not be empty, or the step would be zero and the loop endless. Stepping
    // by its length makes "aa" match "aaaaa" at 0 and 2, with the last a left over.
    for (std::size_t at = seen.find(looked); at != std::string::npos; at = seen.find(looked, at + looked.size()))
        found.push_back(at);
    // Going from the back keeps the earlier positions valid while the text changes length.
    for (auto at = found.rbegin(); at != found.rend(); ++at)
        text.replace(*at, wanted.size(), by);
    return {text, static_cast<int>(found.size())};
}

// The search tests a block of places at once by the first and last byte: matches and near misses at the edges of
// the blocks, at the very end, in either case and beyond ASCII, are found as a plain search finds them.
TEST_F(FindReplace, ChangeAllFindsWhatAPlainSearchFinds)
{
    struct Case {
        std::string wanted; // in Windows-1252
        bool match_case;
        std::vector<std::pair<std::size_t, std::string>> placed; // over a line of dots
    };
    const std::string e_acute = "\xE9", capital_e_acute = "\xC9";
    // In a line of 200, "discount" at 192 ends on the last byte. "dxxxxxxt" has the right first
    // and last byte but a wrong middle, "discoun" at 126 lacks its last byte, and "discou" at 194
    // is cut off by the end of the text, so the last case expects a count of 0.
    const std::vector<Case> cases = {
        {"discount", false,
            {{0, "discount"}, {31, "DISCOUNT"}, {60, "Discount"}, {100, "dxxxxxxt"}, {126, "discoun"},
                {192, "discount"}}},
        {"discount", true, {{0, "DISCOUNT"}, {32, "discount"}, {95, "disCount"}, {192, "discount"}}},
        {"caf" + e_acute, false,
            {{5, "CAF" + capital_e_acute}, {40, "cafe"}, {63, "caf" + e_acute}, {196, "CaF" + e_acute}}},
        {"aa", false, {{10, "aaaaa"}, {30, "AaA"}, {63, "aA"}, {198, "aa"}}},
        {"a", true, {{0, "aAa"}, {31, "a"}, {199, "a"}}},
        {"discount", false, {{194, "discou"}}},
    };
    for (const Case& row : cases) {
        std::string text(200, '.');
        for (const auto& [at, word] : row.placed)
            text.replace(at, word.size(), word);
        SCOPED_TRACE(row.wanted + (row.match_case ? ", matching case, in " : ", in ") + text);
        SetWindowText(editor(sheet), text);
        caret_at(0);
        ASSERT_TRUE(ui.choose_menu(sheet, {"Search", "Replace Text..."}));
        const HWND dialog = ui.find("Replace Text");
        ASSERT_TRUE(dialog);
        ui.type(to_utf8(row.wanted) + "\t#");
        if (IsDlgButtonChecked(dialog, 101) != row.match_case) // the dialog shows the last search's choice
            ui.click(GetDlgItem(dialog, 101));
        ui.click(GetDlgItem(dialog, 103));
        const auto [changed, count] = changed_by_plain_search(text, row.wanted, "#", row.match_case);
        EXPECT_EQ(editor_text(sheet), changed);
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, "Number of items replaced: " + std::to_string(count));
    }
}

TEST_F(FindReplace, VerifyAsksForEachMatch)
{
    caret_at(6);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Search", "Replace Text..."}));
    ui.type("a\tz");
    // The answers are used in the order given: No leaves the a at 11, Yes changes the A at 18, and
    // Cancel stops at 22, so one item is counted.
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
    // Position 2 lies inside the first line and 16 inside the third, so the lines cut by either
    // end of the selection must go whole.
    edit_select(editor(sheet), 2, 16);
    ui.press('Y', with_control);
    EXPECT_EQ(editor_text(sheet), "d = 4");
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "a = 1\r\nb = a\r\nc = A + a\r\n");
}

} // namespace
} // namespace kv::test
