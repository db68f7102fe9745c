// The sheets' menus, titles and toolbar commands.
#include "painter_fixture.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "painters/script/commands.h"
#include "platform/controls/edit.h"
#include "platform/display/keys.h"
#include "platform/user/clipboard.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

namespace kv::test {
namespace {

// This window has no controls and no scripts, so a sheet on it opens with empty text.
ObjectSource untitled_window()
{
    return {"w1.srw", "global type w1 from window\nend type\nglobal w1 w1\n"};
}

// GetMenuState answers -1 for a command that the menu lacks, and -1 has the MF_GRAYED bit set, so
// such a command reads as grayed too.
bool grayed(HWND sheet, int command)
{
    return GetMenuState(GetMenu(sheet), command, MF_BYCOMMAND) & MF_GRAYED;
}

// The object browser as the library painter answers for it: Paste leaves its text on the clipboard.
ObClassId browsed_for;
HWND paste_from_browser(HWND, int, LPARAM, const void* request, SysPainterContext&)
{
    browsed_for = static_cast<const PlBrowserRequest*>(request)->edited;
    set_clipboard_text("MessageBox ( string title, string text )");
    return HWND{5};
}

TEST_F(PainterFixture, BrowseObjectsPastesWhatTheBrowserChoseIntoTheScript)
{
    sys_register_painter_entry({"PL_BROWSER", paste_from_browser});
    use_objects({application(""), untitled_window()});
    const HWND sheet = open_sheet(1013, {{}, class_of("w1.srw", "w1")});
    ui.press('B', with_control);
    EXPECT_FALSE(browsed_for.is_none()) << "the browser is told what is edited";
    EXPECT_EQ(editor_text(sheet), "MessageBox ( string title, string text )");
    // The pasted text starts with "MessageBox ( ", 13 characters, and "string title" has 12, so
    // the selection expected here runs from 13 to 25.
    const EditSelection chosen = edit_selection(sheet_of(sheet).editor);
    EXPECT_EQ(editor_text(sheet).substr(chosen.start, chosen.end - chosen.start), "string title")
        << "the first argument, to type over";
    EXPECT_TRUE(sheet_of(sheet).modified);
}

TEST_F(PainterFixture, AnEmptyScriptGraysWhatNeedsTextAndADefaultNameIsUntitled)
{
    use_objects({application(""), untitled_window()});
    const HWND sheet = open_sheet(1013, {{}, class_of("w1.srw", "w1")});
    EXPECT_EQ(GetWindowText(sheet), "Script - open for (Untitled)");
    // No menu is opened by hand here, so the message that precedes one is sent directly; the sheet
    // grays its commands for the text it holds at that moment. It is sent again after the typing
    // for the same reason.
    SendMessage(sheet, WM_INITMENU, GetMenu(sheet).value);
    for (const int command : {ps_cmd_copy_to, ps_cmd_print, ps_cmd_comment, ps_cmd_uncomment, ps_cmd_find,
             ps_cmd_goto_line, ps_cmd_replace, ps_cmd_compile_script, ps_cmd_find_next})
        EXPECT_TRUE(grayed(sheet, command)) << command;
    // The window painter's Return, and User Events for a window.
    EXPECT_NE(GetMenuState(GetMenu(sheet), ps_cmd_return_window, MF_BYCOMMAND), -1);
    // -1 would mean that the command is not in the menu at all; grayed or not makes no difference
    // here.
    EXPECT_NE(GetMenuState(GetMenu(sheet), ps_cmd_user_events, MF_BYCOMMAND), -1);

    ui.type("x = 1");
    SendMessage(sheet, WM_INITMENU, GetMenu(sheet).value);
    for (const int command : {ps_cmd_copy_to, ps_cmd_print, ps_cmd_find, ps_cmd_compile_script})
        EXPECT_FALSE(grayed(sheet, command)) << command;
}

TEST_F(PainterFixture, AnObjectFunctionOpenedForAnotherScriptSheetReturnsToIt)
{
    use_objects({application(""), untitled_window()});
    // The last argument is the caller's kind: coming from 1018, the sheet offers
    // ps_cmd_return_script.
    const HWND sheet = open_sheet(1019, {{}, class_of("w1.srw", "w1")}, 1018);
    ASSERT_TRUE(sheet);
    // The sheet fills the query through the pointer in lParam, so the answer of 1 is asserted
    // before commands[0] is read.
    SysToolbarQuery query;
    ASSERT_EQ(
        SendMessage(sheet, sysm_toolbar_commands, static_cast<WPARAM>(SysToolbarList::Return), to_lparam(&query)), 1);
    EXPECT_EQ(query.commands[0], ps_cmd_return_script);
    EXPECT_NE(GetMenuState(GetMenu(sheet), ps_cmd_return_script, MF_BYCOMMAND), -1);
}

} // namespace
} // namespace kv::test
