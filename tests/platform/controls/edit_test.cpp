/*
 * Types, clicks and drags in edit controls and checks their text, selection, caret position,
 * scrolling, notifications and undo. Most tests open an edit in a fixed font of 8 by 16 pixels, so
 * expected positions can be worked out from character counts. Positions in the text count a line
 * break as two characters. The last test needs no window: it applies random changes to the line
 * layout and compares it with one built afresh.
 */
#include "control_fixture.h"
#include "platform/controls/edit.h"
#include "platform/controls/edit_text.h"
#include "platform/gdi/objects.h"
#include "platform/user/clipboard.h"

#include <random>

namespace kv::test {
namespace {

using testing::ElementsAre;

class Edit : public ControlFixture {
protected:
    // Without a border and in the fixed font, so that character (x, y) is at pixel (8x, 16y).
    HWND open(std::string_view text, uint32_t style, SIZE cells = {10, 3})
    {
        // Ten cells give 80 pixels for text and one more, so a line of ten characters still fits
        // without wrapping.
        const HWND edit = add("edit", text, style, {0, 0, cells.cx * 8 + 1, cells.cy * 16});
        SendMessage(edit, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
        SetFocus(edit);
        heard();
        return edit;
    }
};

constexpr uint32_t code_editor = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL;

TEST_F(Edit, KeysMoveSelectAndChange)
{
    const HWND edit = open("", code_editor);
    ui.type("first word\nab\nthird liné");
    ui.press(VK_UP);
    ui.press(VK_UP);
    // The caret passes through the short "ab" but remembers its column, so the second Up lands at
    // column 10 of the first line.
    EXPECT_EQ(edit_selection(edit), (EditSelection{10, 10}));
    // At the end of a line, Delete removes the break and gives "first wordab". The next keys
    // select "word" back to its start and cut it, to be pasted at the very end.
    ui.press(VK_DELETE);
    ui.press(VK_LEFT, with_control | with_shift);
    ui.press('X', with_control);
    ui.press(VK_END, with_control);
    ui.press(VK_INSERT, with_shift);
    EXPECT_EQ(GetWindowText(edit), "first ab\r\nthird lin\xE9word");
    ui.press(VK_HOME);
    // Backspace at the start of the last line joins it to the one before.
    ui.type("\b");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT), 1);
}

TEST_F(Edit, TheMouseSelectsAndScrolls)
{
    const HWND edit = open("one two_2\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng", code_editor);
    ui.double_click(edit, {42, 5});
    EXPECT_EQ(edit_selection(edit), (EditSelection{4, 9}));
    // Pixel 7 is nearer to the boundary after the first character, so the drag starts at 1. It
    // ends right of "b" in the second line, which begins at 11, so the end is 12.
    ui.drag(edit, {7, 5}, {70, 20});
    EXPECT_EQ(edit_selection(edit), (EditSelection{1, 12}));
    EXPECT_EQ(ui.pixel(edit, {28, 1}), GetSysColor(COLOR_HIGHLIGHT));

    ui.mouse_down();
    ui.move_mouse(edit, {70, 50});
    ui.advance(1000);
    ui.mouse_up();
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE), 4);
    // One notch of -1 scrolls three lines up, from 4 to 1.
    ui.wheel(edit, {5, 5}, -1);
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE), 1);
}

TEST_F(Edit, UndoTakesBackARunOfTypingAndThenItself)
{
    const HWND edit = open("abc def", ES_AUTOHSCROLL);
    edit_select(edit, 2, 3);
    // Typing replaces "c" with "XY"; three backspaces remove both and the "b" before them; then
    // "Z" goes in and Delete takes the space. One undo must restore the whole run.
    ui.type("XY\b\b\bZ");
    ui.press(VK_DELETE);
    EXPECT_EQ(GetWindowText(edit), "aZdef");
    ui.press('Z', with_control);
    EXPECT_EQ(GetWindowText(edit), "abc def");
    ui.press(VK_BACK, with_alt);
    EXPECT_EQ(GetWindowText(edit), "aZdef");

    // Setting the text from the program drops the undo step and clears the modify flag.
    SetWindowText(edit, "new");
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY));
}

TEST_F(Edit, StylesRestrictWhatTheUserEnters)
{
    // A single-line edit ignores Enter and Tab. Without ES_AUTOHSCROLL, typing stops when the ten
    // cells are full. Without ES_AUTOVSCROLL, the third Enter would need a fourth row and is
    // refused, yet "d" still fits behind "c".
    const std::tuple<uint32_t, std::string_view, std::string_view> cases[] = {
        {ES_UPPERCASE, "aé\n\t", "A\xC9"},
        {ES_READONLY, "a", ""},
        {0, "123456789012", "1234567890"},
        {ES_MULTILINE, "a\nb\nc\nd", "a\r\nb\r\ncd"},
    };
    for (const auto& [style, typed, expected] : cases) {
        const HWND edit = open("", style);
        ui.type(typed);
        EXPECT_EQ(GetWindowText(edit), expected);
    }

    const HWND password = open("secret", ES_PASSWORD);
    ui.press('A', with_control);
    // Cutting from a password field neither removes the text nor puts it on the clipboard.
    ui.press('X', with_control);
    EXPECT_EQ(GetWindowText(password), "secret");
    EXPECT_NE(GetClipboardData(CF_TEXT), "secret");
}

TEST_F(Edit, TheLimitBindsTheUserButNotSetText)
{
    const HWND edit = open("a", ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 3);
    set_clipboard_text("xyz\r\nmore");
    SendMessage(edit, WM_PASTE);
    // One character is there and the limit is 3, so two of the pasted ones fit. EN_MAXTEXT follows
    // the notifications of the change.
    EXPECT_EQ(GetWindowText(edit), "xya");
    EXPECT_THAT(heard(), ElementsAre(EN_UPDATE, EN_CHANGE, EN_MAXTEXT));
    SetWindowText(edit, "longer");
    EXPECT_EQ(GetWindowText(edit), "longer");
    EXPECT_THAT(heard(), ElementsAre(EN_UPDATE, EN_CHANGE));
}

TEST_F(Edit, GivesATextLongerThanAMessageCanCarry)
{
    const std::string long_text(70000, 'x');
    const HWND edit = open(long_text + "\r\nend", code_editor);
    ui.type("!");
    EXPECT_EQ(edit_text(edit), "!" + long_text + "\r\nend");
    // The host has a title, but it is no edit, so the result is empty.
    EXPECT_EQ(edit_text(host), "");
}

TEST_F(Edit, LinesWrapAndAlign)
{
    const HWND edit = open("one two three\r\nabcdefghijkl", ES_MULTILINE | ES_AUTOVSCROLL | ES_RIGHT);
    std::vector<std::string> lines;
    for (int line = 0; line < SendMessage(edit, EM_GETLINECOUNT); ++line)
        lines.push_back(edit_line_text(edit, line));
    // A line breaks after the space that precedes the word that does not fit; a word longer than
    // ten characters is split at the tenth.
    EXPECT_THAT(lines, ElementsAre("one two ", "three", "abcdefghij", "kl"));

    SendMessage(edit, EM_SETSEL, 0, MAKELONG(9, 9));
    // Position 9 is one character into "three". Aligned right within 80 pixels, that line starts
    // at 40, so the caret is at 48.
    EXPECT_EQ(GetCaretPos(), (POINT{48, 16}));
    // For these three messages, -1 means the line with the caret, here "three", which begins at 8.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, -1), 1);
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, -1), 8);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, -1), 5);
    // The first two bytes give the room for the copy, low byte first: 3. The edit writes three
    // characters and no terminator, so the last dot survives.
    char buffer[] = "\3\0..";
    EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, to_lparam(buffer)), 3);
    EXPECT_STREQ(buffer, "thr.");

    // With no width there is nothing to wrap to, so the first line runs up to its real break.
    MoveWindow(edit, 0, 0, 0, 0);
    ui.type("!");
    EXPECT_EQ(edit_line_text(edit, 0), "one two t!hree");
}

TEST_F(Edit, ServesASuperclassWithAFormattingRectangleAndAChild)
{
    // The new class takes over the edit's procedure under another name, so the edit code must work
    // without relying on its class name.
    WNDCLASS derived = *GetClassInfo({}, "edit");
    derived.lpszClassName = "derived";
    ASSERT_TRUE(RegisterClass(derived));
    const HWND edit = add("derived", "", ES_AUTOHSCROLL, {0, 0, 100, 20});
    CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 80, 0, 20, 20, edit);
    const RECT beside_child{0, 2, 80, 18};
    SendMessage(edit, EM_SETRECTNP, 0, to_lparam(&beside_child));
    SetFocus(edit);
    ui.type("much more than there is room for");
    // The text is longer than the rectangle, and the caret is kept at its last pixel column, 79,
    // clear of the child.
    EXPECT_EQ(GetCaretPos(), (POINT{79, 2}));
    EXPECT_EQ(ui.pixel(edit, {90, 10}), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(Edit, HoldsMoreThanSixteenBitsOfText)
{
    std::string text;
    for (int line = 0; line < 10000; ++line)
        text += "0123456789\r\n";
    const HWND edit = open(text, code_editor | WS_VSCROLL);
    ui.press(VK_END, with_control);
    ui.type("end");
    EXPECT_EQ(GetWindowText(edit), text + "end");
    EXPECT_EQ(edit_line_from_position(edit, edit_selection(edit).start), 10000);
    // An end of 0x7FFF stands for the end of the text, not position 32767: 10000 lines of 12
    // characters and "end" make 120003.
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    EXPECT_EQ(edit_selection(edit).end, 120003);
}

TEST(EditText, RandomChangesLeaveTheLinesThatAFreshLayoutGives)
{
    LineFormat format{.multiline = true, .wrap_width = 7};
    // With a width of 1 for each character, a line holds seven characters.
    format.widths.fill(1);
    EditText text;
    text.set_format(format);
    std::string model;
    // The fixed seed repeats the same changes on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    for (int round = 0; round < 1500; ++round) {
        // Adding 1 allows a change at the very end and keeps the divisor above zero when the model
        // is empty.
        const int from = random() % (model.size() + 1);
        const int to = std::min<int>(model.size(), from + random() % 7);
        std::string inserted(random() % 7, ' ');
        // Carriage returns and line feeds are drawn separately, so changes can split a pair or
        // bring its halves together.
        for (char& c : inserted)
            c = "aaaaaa  \t\r\n"[random() % 11];
        text.replace(from, to, inserted);
        model.replace(from, to - from, inserted);

        EditText fresh;
        // The whole text goes in before the format, so its lines are laid out in one pass, whereas
        // the other object has adjusted its lines change by change.
        fresh.replace(0, 0, model);
        fresh.set_format(format);
        ASSERT_EQ(text.slice(0, text.size()), model);
        ASSERT_EQ(text.line_count(), fresh.line_count());
        for (int line = 0; line < fresh.line_count(); ++line)
            ASSERT_EQ(text.line_start(line), fresh.line_start(line));
    }
}

} // namespace
} // namespace kv::test
