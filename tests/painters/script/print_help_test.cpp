// Printing a script, and help on the word at the caret.
#include "painter_fixture.h"

#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "support/printed_file.h"

namespace kv::test {
namespace {

class PrintHelp : public PainterFixture {
protected:
    void SetUp() override
    {
        use_objects({application("total = abs(total)", "long total")});
        sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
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
    edit_select(editor(sheet), second + 8, second + 8);
    ui.press(VK_F1, with_shift);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "There is no help for \"Hide\".");
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{second, second}));

    const std::size_t shown = ui.boxes().size();
    edit_select(editor(sheet), 0, 5);
    ui.press(VK_F1, with_shift);
    EXPECT_EQ(ui.boxes().size(), shown);
}

} // namespace
} // namespace kv::test
