// A multi-line edit as the script editor uses it: subclassed, with tab stops, a modify flag that
// the editor keeps, and find and replace over long scripts.
#include "control_fixture.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"

namespace kv::test {
namespace {

using testing::ElementsAre;

// ES_AUTOHSCROLL keeps long lines from wrapping, so line numbers in the edit match the line breaks
// in the text.
constexpr uint32_t code_editor = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL;

// The editor's subclass: it hears of the modify flag being set, and takes F2 for itself.
struct ScriptEditor {
    // A window procedure has no object to hold state, so this is static and outlives a test. The
    // previous procedure must be stored before messages can be passed on to it.
    static inline WNDPROC previous = nullptr;
    static inline std::vector<WPARAM> modify_flags;
    static inline int f2_presses = 0;

    static LRESULT procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        // The message is noted and still passed on below, so the edit changes its flag as usual.
        if (message == EM_SETMODIFY)
            modify_flags.push_back(wParam);
        if (message == WM_KEYDOWN && wParam == VK_F2) {
            ++f2_presses;
            // Returning here keeps F2 from the edit altogether.
            return 0;
        }
        return CallWindowProc(previous, window, message, wParam, lParam);
    }
};

class CodeEdit : public ControlFixture {
protected:
    // Opens an edit whose characters are 8 pixels wide and gives it the focus. The codes heard so
    // far are thrown away last, so a test starts after those of the set-up.
    HWND open(std::string_view text, uint32_t style = code_editor)
    {
        const HWND edit = add("edit", text, style, {0, 0, 400, 300});
        SendMessage(edit, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT).value);
        SetFocus(edit);
        heard();
        return edit;
    }
};

TEST_F(CodeEdit, ASubclassSeesTheModifyFlagAndKeysFirst)
{
    const HWND edit = open("");
    ScriptEditor::previous = subclass_window(edit, ScriptEditor::procedure);
    // The record is shared by whatever uses this subclass, so it is emptied before the test relies
    // on its contents.
    ScriptEditor::modify_flags.clear();
    ui.type("x = 1");
    ui.press(VK_F2);
    EXPECT_EQ(ScriptEditor::f2_presses, 1);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY));
    EXPECT_THAT(heard(), testing::Contains(EN_UPDATE));

    // Saving clears the flag, and the editor hears of it.
    SendMessage(edit, EM_SETMODIFY, false);
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY));
    // Typing set the flag without sending the message, so the single entry is the 0 from saving.
    EXPECT_THAT(ScriptEditor::modify_flags, ElementsAre(0));
    ui.type("0");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY));
    EXPECT_EQ(GetWindowText(edit), "x = 10");
}

TEST_F(CodeEdit, TabStopsPlaceTheCaret)
{
    const HWND edit = open("");
    // One stop given alone repeats at its multiples, here columns 6, 12 and so on.
    const int every_six_characters = 6 * 4; // dialog units, four to a character
    SendMessage(edit, EM_SETTABSTOPS, 1, to_lparam(&every_six_characters));
    ui.type("if\ta\tb");
    // "if" ends at column 2 and the tab leads to 6; "a" ends at 7 and the tab leads to 12; "b"
    // ends at 13, which is pixel 104.
    EXPECT_EQ(GetCaretPos().x, (12 + 1) * 8);
    ui.screenshot("code_edit_tab_stops", host);
}

TEST_F(CodeEdit, StylesChangedAfterCreationAndReadOnly)
{
    const HWND edit = open("");
    // The style is changed on a living window, so the edit must consult it as characters arrive,
    // not just at creation.
    SetWindowLong(edit, GWL_STYLE, window_style(edit) | ES_LOWERCASE);
    ui.type("SELECT A");
    EXPECT_EQ(GetWindowText(edit), "select a");

    SendMessage(edit, EM_SETREADONLY, true);
    EXPECT_TRUE(window_style(edit) & ES_READONLY);
    ui.type("b");
    EXPECT_EQ(GetWindowText(edit), "select a");
    SendMessage(edit, EM_SETREADONLY, false);
    ui.type("b");
    EXPECT_EQ(GetWindowText(edit), "select ab");
}

TEST_F(CodeEdit, WordsAreSelectedByKeysAndTheMouse)
{
    const HWND edit = open("total = price_1 * qty");
    edit_select(edit, 8, 8);
    ui.press(VK_RIGHT, with_control | with_shift);
    // "price_1" covers 8 to 15, underscore and digit included. The key goes to the start of the
    // next word, so the space is selected too and the end is 16.
    EXPECT_EQ(edit_selection(edit), (EditSelection{8, 16}));
    // Pixel 154 lies in character 19, the "t" of "qty". A double click takes the word without
    // anything around it, 18 to 21, and leaves the caret at its end.
    ui.double_click(edit, {19 * 8 + 2, 5});
    EXPECT_EQ(edit_selection(edit), (EditSelection{18, 21}));
    EXPECT_EQ(GetCaretPos(), (POINT{21 * 8, 0}));
}

TEST_F(CodeEdit, ASyntheticClickAtTheCaretPutsTheSelectionThere)
{
    const HWND edit = open("select name\r\nfrom orders");
    // The line break takes two characters, so "from" covers 13 to 17 and the caret stands at 17.
    edit_select(edit, 13, 17);
    const POINT caret = GetCaretPos();
    // The messages go straight to the window without the simulated mouse. The position is packed
    // with x in the low half and y in the high half; two pixels down stays within the caret's
    // line.
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(caret.x, caret.y + 2));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELONG(caret.x, caret.y + 2));
    EXPECT_EQ(edit_selection(edit), (EditSelection{17, 17}));
    EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(CodeEdit, CtrlEnterAndCtrlTabTypeIntoAnEditInADialog)
{
    constexpr int script_edit = 100;
    const DialogTemplate form{
        "Script", dlg::with_buttons(dlg::text_area(script_edit).pixels(300, 120), {dlg::ok(), dlg::cancel()})};
    HWND dialog{};
    // The dialog is modal and its call does not return until EndDialog, so it is started through
    // the driver, which lets the test go on typing meanwhile.
    ui.start([&] {
        DialogBoxIndirectParam(form, host, [](HWND dialog, unsigned message, WPARAM wParam, LPARAM) -> LRESULT {
            if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
                EndDialog(dialog, static_cast<int>(wParam));
            return 0;
        });
    });
    dialog = GetActiveWindow();
    const HWND edit = GetDlgItem(dialog, script_edit);
    ASSERT_EQ(GetFocus(), edit);
    ui.type("a");
    // In a dialog, plain Enter presses the default button and plain Tab moves the focus. With Ctrl
    // held they reach the edit as a line break and a tab.
    ui.press(VK_RETURN, with_control);
    ui.press(VK_TAB, with_control);
    ui.type("b");
    EXPECT_EQ(GetWindowText(edit), "a\r\n\tb");
    EXPECT_TRUE(ui.is_running());
    // Without Ctrl, Enter presses OK, whose command ends the dialog.
    ui.press(VK_RETURN);
    EXPECT_FALSE(ui.is_running());
}

TEST_F(CodeEdit, FindAndReplaceOverTwentyThousandLinesCanBeUndone)
{
    std::string script;
    for (int line = 0; line < 20000; ++line)
        script += line % 100 == 0 ? "total = total + price * quantity\r\n" : "n = n + 1 // counting lines\r\n";
    const HWND edit = open(script);
    ASSERT_EQ(SendMessage(edit, EM_GETLINECOUNT), 20001);

    // The editor finds each occurrence in the text and replaces it through the selection.
    int replaced = 0;
    // The text is read afresh for each search because a replacement shortens it by one character.
    // Searching on from the same place is enough, since "cost" contains no "price".
    for (std::size_t at = GetWindowText(edit).find("price"); at != std::string::npos;
        at = GetWindowText(edit).find("price", at)) {
        edit_select(edit, static_cast<int>(at), static_cast<int>(at + 5));
        edit_replace_selection(edit, "cost");
        ++replaced;
    }
    EXPECT_EQ(replaced, 200);
    const std::string after = GetWindowText(edit);
    EXPECT_EQ(after.find("price"), std::string::npos);
    // The caret is left behind the last replacement, so its position tells which line was changed
    // last.
    const int last_line = edit_line_from_position(edit, edit_selection(edit).start);
    EXPECT_EQ(last_line, 19900);
    EXPECT_EQ(edit_line_text(edit, last_line), "total = total + cost * quantity");

    // Undo takes back the last replacement, and undo again puts it back.
    ASSERT_TRUE(SendMessage(edit, EM_CANUNDO));
    SendMessage(edit, EM_UNDO);
    EXPECT_EQ(edit_line_text(edit, last_line), "total = total + price * quantity");
    SendMessage(edit, EM_UNDO);
    EXPECT_EQ(GetWindowText(edit), after);
}

} // namespace
} // namespace kv::test
