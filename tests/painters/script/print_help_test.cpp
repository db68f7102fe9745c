// Printing a script, and help on the word at the caret.
#include "painter_fixture.h"

#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/printed_file.h"

namespace kv::test {
namespace {

// The tests start from a two-line script: total = abs(total), compiled into the application, and
// cb_ok.Hide(1), typed below it.
class PrintHelp : public PainterFixture {
protected:
    void SetUp() override
    {
        use_objects({application("total = abs(total)", "long total")});
        sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
        // The caret must be at the end of the text first, or the typed newline would split the
        // compiled line.
        ui.press(VK_END, with_control);
        ui.type("\ncb_ok.Hide(1)");
    }

    HWND sheet;
};

TEST_F(PrintHelp, PrintsTheTextUnderItsTitle)
{
    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Print"}));
    const std::string printed = on_printed_file("pdftotext", "-");
    EXPECT_NE(printed.find("Script : open for app"), std::string::npos) << printed;
    EXPECT_NE(printed.find("cb_ok.Hide(1)"), std::string::npos) << printed;
}

TEST_F(PrintHelp, HelpLooksUpTheFunctionOfACallAndTheUsersOwnWordsElsewhere)
{
    const int second = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, 1));
    // Offset 8 of cb_ok.Hide(1) lies between i and d, so the lookup has to widen the caret to the
    // whole word.
    edit_select(editor(sheet), second + 8, second + 8);
    ui.press(VK_F1, with_shift);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_TRUE(ui.boxes().back().text.ends_with("reference/classes.md#visualobject")) << ui.boxes().back().text;
    // Asking for help also moves the caret, which ends up at the start of its line with nothing
    // selected.
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{second, second}));

    // Boxes pile up in the driver, so an unchanged count shows that selecting total, a variable,
    // brought up no box.
    const std::size_t shown = ui.boxes().size();
    edit_select(editor(sheet), 0, 5);
    ui.press(VK_F1, with_shift);
    EXPECT_EQ(ui.boxes().size(), shown);
}

// Built-in functions and the words of statements and declarations lead to where the reference shows
// them, whatever their case; a word it never shows has no help.
TEST_F(PrintHelp, HelpFindsTheReferenceOfBuiltInsAndStatements)
{
    ui.press('A', with_control);
    ui.type("string s\ns = ProfileString(\"a.ini\", \"s\", \"k\", \"\")\ndisconnect;\nchoose case total\n"
            "end choose\nif messagebox(\"a\", s) = 1 then halt\nnosuchword = 1");
    const struct {
        int line;
        int column;
        std::string_view help;
    } cases[] = {
        {0, 1, "script-language.md#declarations-and-statements"},
        {1, 6, "built-ins.md#files-and-settings"},
        {2, 3, "script-language.md#embedded-sql"},
        {3, 2, "script-language.md#declarations-and-statements"},
        {5, 5, "built-ins.md#windows-and-events"},
        {5, 35, "script-language.md#declarations-and-statements"},
    };
    for (const auto& [line, column, help] : cases) {
        const int start = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, line));
        edit_select(editor(sheet), start + column, start + column);
        ui.press(VK_F1, with_shift);
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_TRUE(ui.boxes().back().text.ends_with("reference/" + std::string(help)))
            << line << ": " << ui.boxes().back().text;
    }
    const int last = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, 6));
    edit_select(editor(sheet), last + 2, last + 2);
    ui.press(VK_F1, with_shift);
    EXPECT_EQ(ui.boxes().back().text, "There is no help for \"nosuchword\".");
}

} // namespace
} // namespace kv::test
