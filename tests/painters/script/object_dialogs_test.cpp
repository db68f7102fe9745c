// Select Object, Display Ancestor Script, Paste Statement and Paste Function.
#include "painter_fixture.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "objmgr/object_source.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>

namespace kv::test {
namespace {

// The group box is here to be left out of Select Object. None of the controls has a script, so a
// sheet on any of them starts empty.
ObjectSource window_with_controls()
{
    return {"w_main.srw", R"(forward
global type w_main from window
end type
type cb_ok from commandbutton within w_main
end type
type cb_cancel from commandbutton within w_main
end type
type gb_1 from groupbox within w_main
end type
end forward

global type w_main from window
cb_ok cb_ok
cb_cancel cb_cancel
gb_1 gb_1
end type
global w_main w_main

on w_main.create
this.cb_ok = create cb_ok
this.cb_cancel = create cb_cancel
this.gb_1 = create gb_1
end on

type cb_ok from commandbutton within w_main
end type

type cb_cancel from commandbutton within w_main
end type

type gb_1 from groupbox within w_main
end type
)"};
}

// File (Open, a separator, Save), Edit (Copy) and Help, which has no items of its own.
ObjectSource menu_with_items()
{
    // The source is built in order: forward declarations of all items, the bar, the two items that
    // have children, and last the items without children.
    std::string text = "forward\nglobal type m_bar from menu\nend type\n";
    // Each pair is an item and the one it lies within. A parent stands before its children, and
    // the forward declarations come out in this order.
    const std::pair<std::string_view, std::string_view> items[] = {{"m_file", "m_bar"}, {"m_open", "m_file"},
        {"m_-", "m_file"}, {"m_save", "m_file"}, {"m_edit", "m_bar"}, {"m_copy", "m_edit"}, {"m_help", "m_bar"}};
    for (const auto& [item, within] : items)
        text += fmt::format("type {} from menu within {}\nend type\n", item, within);
    text += "end forward\n\nglobal type m_bar from menu\nm_file m_file\nm_edit m_edit\nm_help m_help\nend type\n"
            "global m_bar m_bar\n\non m_bar.create\nm_bar=this\nthis.m_file=create m_file\n"
            "this.m_edit=create m_edit\nthis.m_help=create m_help\nthis.Item[]={m_file, m_edit, m_help}\nend on\n\n";
    // This tells the nesting of items again from the parent's side, so the two tables must agree:
    // a child added to one alone would be declared but not created, or created but not declared.
    const std::pair<std::string_view, std::vector<std::string_view>> parents[] = {
        {"m_file", {"m_open", "m_-", "m_save"}}, {"m_edit", {"m_copy"}}};
    for (const auto& [parent, children] : parents) {
        text += fmt::format("type {} from menu within m_bar\n", parent);
        for (const std::string_view child : children)
            text += fmt::format("{0} {0}\n", child);
        text += fmt::format("end type\n\non {}.create\n", parent);
        std::string list;
        for (const std::string_view child : children) {
            text += fmt::format("this.{0}=create {0}\n", child);
            // The comma goes before every child but the first, so m_file's list grows from
            // "m_open" to "m_open, m_-" to "m_open, m_-, m_save".
            list += (list.empty() ? "" : ", ") + std::string(child);
        }
        // In a format string doubled braces stand for single ones, so this line comes out as
        // this.Item[]={m_open, m_-, m_save}.
        text += fmt::format("this.Item[]={{{}}}\nend on\n\n", list);
    }
    for (const auto& [leaf, within] : items) {
        // These two were written in full with their children above; a second definition would
        // repeat the type. m_help lies in the bar as well but has no children, so it is written
        // here.
        if (leaf == "m_file" || leaf == "m_edit")
            continue;
        text += fmt::format("type {} from menu within {}\nend type\n", leaf, within);
        // The separator gets no script. Every other item here gets beep(1), which the tests later
        // look for in the editor.
        if (leaf != "m_-")
            text += "\non clicked\nbeep(1)\nend on\n\n";
    }
    return {"m_bar.srm", text};
}

class ObjectDialogs : public PainterFixture {
protected:
    // The texts come in the list's own order, so comparing them with a vector checks the sorting
    // as well as the contents.
    std::vector<std::string> lines(HWND list)
    {
        std::vector<std::string> texts;
        for (int n = 0; n < SendMessage(list, LB_GETCOUNT); ++n)
            texts.push_back(list_text(list, n));
        return texts;
    }

    // Set by the callback that a test hands to open_sheet. GoogleTest makes a new fixture object
    // for each test, so it starts out false every time.
    bool caller_modified = false;
};

TEST_F(ObjectDialogs, SelectObjectListsTheControlsButNotGroupBoxesAndKeepsTellingTheCaller)
{
    use_objects({application(""), window_with_controls()});
    const HWND sheet = open_sheet(1013, {[this] { caller_modified = true; }, class_of("w_main.srw", "w_main")});
    ui.press('S', with_control);
    HWND dialog = ui.find("Select Object");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(lines(GetDlgItem(dialog, 106)), (std::vector<std::string>{"cb_cancel", "cb_ok"}));
    ui.screenshot("select_object", dialog);
    // The list opens on its first entry, cb_cancel, so one Down reaches cb_ok.
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetWindowText(sheet), "Script - clicked for cb_ok");

    ui.type("beep(1)");
    EXPECT_FALSE(caller_modified) << "the text is not yet the object's";
    EXPECT_EQ(GetFocus(), editor(sheet));
    ui.press('S', with_control);
    dialog = ui.find("Select Object");
    ASSERT_TRUE(dialog);
    // The sheet's own object is left out: now that it is on cb_ok, the window takes that place in
    // the list.
    EXPECT_EQ(lines(GetDlgItem(dialog, 106)), (std::vector<std::string>{"cb_cancel", "w_main"}));
    ui.press(VK_ESCAPE);
    // Leaving the sheet is what compiles the typed text into cb_ok and tells the caller; up to
    // here the text was in the editor only.
    ui.press('T', with_control);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_TRUE(caller_modified);
    const ObClassId ok = class_of("w_main.srw", "cb_ok");
    const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(objects(), ok);
    // A routine's source is asked for by its position among the names, so the name is turned into
    // an index first.
    const int clicked = static_cast<int>(std::ranges::find(events, "clicked") - events.begin());
    // The stored source has the event's header and end around the typed text, with the line break
    // as a carriage return and a line feed.
    EXPECT_EQ(OB_GET_ROUTINE_SRC(objects(), ok, clicked), "on clicked;beep(1)\r\nend on");
}

// A paste list left open when Select Object takes the focus pastes into the script, which then fails to compile:
// the sheet stays on the object whose script it holds, with that object's events, so that the script is never
// taken for another object's.
TEST_F(ObjectDialogs, SelectObjectStaysOnTheObjectWhenItsScriptFailsToCompile)
{
    use_objects({application(""), window_with_controls()});
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "cb_ok")});
    ASSERT_EQ(GetWindowText(sheet), "Script - clicked for cb_ok");
    ui.press('2', with_control);
    // Down marks an item and no Return follows, so the paste list is still open when the next key
    // brings up the dialog.
    ui.press(VK_DOWN);
    ui.press('S', with_control);
    const HWND dialog = ui.find("Select Object");
    ASSERT_TRUE(dialog);
    // Return accepts the dialog's choice of another object, so it is the failed compilation, not a
    // cancelled dialog, that keeps the sheet where it is.
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    const std::string text = editor_text(sheet);
    // Asserted because the checks below prove nothing unless the paste really changed the script.
    ASSERT_TRUE(sheet_of(sheet).modified) << "the list's item is pasted as the dialog takes the focus";
    EXPECT_EQ(GetWindowText(sheet), "Script - clicked for cb_ok") << text;
    EXPECT_EQ(sheet_of(sheet).object_class, class_of("w_main.srw", "cb_ok"));
    EXPECT_EQ(combo_text(sheet_of(sheet).lists[0], sheet_of(sheet).event_index), "clicked");
}

// A menu item's sheet reaches every other item of its menu by its own name, and pastes the items that
// have no items of their own by their paths.
TEST_F(ObjectDialogs, AMenuItemsSheetReachesAndPastesTheOtherItems)
{
    use_objects({application(""), menu_with_items()});
    const HWND sheet = open_sheet(1014, {{}, class_of("m_bar.srm", "m_save")});
    EXPECT_EQ(GetWindowText(sheet), "Script - clicked for m_save");
    ui.press('S', with_control);
    const HWND dialog = ui.find("Select Object");
    ASSERT_TRUE(dialog);
    // The names are sorted whatever their depth in the menu. Missing are the bar, the separator
    // and m_save, which the sheet is on.
    EXPECT_EQ(
        lines(GetDlgItem(dialog, 106)), (std::vector<std::string>{"m_copy", "m_edit", "m_file", "m_help", "m_open"}));
    ui.screenshot("menu_select_object", dialog);
    // No arrow key is pressed, so Return takes the first entry, m_copy.
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetWindowText(sheet), "Script - clicked for m_copy");
    EXPECT_EQ(editor_text(sheet), "beep(1)");

    ui.press('2', with_control);
    const HWND objects = sheet_of(sheet).lists[1];
    // Unlike Select Object, this list has the separator and the item the list was opened for a
    // moment ago, m_save; the parents m_file and m_edit are not in it.
    std::vector<std::string> pasteable;
    for (int n = 0; n < SendMessage(objects, CB_GETCOUNT); ++n)
        pasteable.push_back(combo_text(objects, n));
    EXPECT_EQ(
        pasteable, (std::vector<std::string>{" m_edit.m_copy", " m_file.m_-", " m_file.m_open", " m_file.m_save"}));
    ui.screenshot("menu_paste_object", sheet);
    // The first Down goes to entry 0, so three of them reach entry 2, " m_file.m_open". What is
    // pasted loses the leading space and gains the bar's name, and it lands before beep(1), where
    // the caret stands.
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_EQ(editor_text(sheet), "m_bar.m_file.m_openbeep(1)");
}

TEST_F(ObjectDialogs, TheAncestorsScriptIsShownReadOnly)
{
    // u_child has no script of its own, so the text shown can only come from u_base.
    use_objects({application(""),
        user_object(
            "u_base", "nonvisualobject", "type variables\nint level\nend variables\non constructor;level = 1\nend on"),
        user_object("u_child", "u_base", "")});
    const HWND sheet = open_sheet(1024, {{}, class_of("u_child.sru", "u_child")});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Compile", "Display Ancestor Script..."}));
    const HWND dialog = ui.find("Display Ancestor Script");
    ASSERT_TRUE(dialog);
    const HWND view = GetDlgItem(dialog, 101);
    // The view holds the body alone, without the "on constructor;" header and the closing "end on"
    // of the source.
    EXPECT_EQ(GetWindowText(view), "level = 1");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 100)), "constructor for u_base");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 102)));
    // The typed letter must leave the text as it was.
    ui.type("x");
    EXPECT_EQ(GetWindowText(view), "level = 1");
    ui.screenshot("ancestor_script", dialog);
    // The button 105 is checked after this click and then used: it puts the text on the clipboard
    // and closes the dialog.
    ui.click(GetDlgItem(dialog, 104));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 105)));
    ui.click(GetDlgItem(dialog, 105));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "level = 1");
}

TEST_F(ObjectDialogs, PastedStatementsAndFunctionsSelectWhatIsToBeFilledIn)
{
    use_objects({application("", "long total")});
    const HWND sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Paste Statement..."}));
    HWND dialog = ui.find("Paste Statement");
    ASSERT_TRUE(dialog);
    ui.screenshot("paste_statement", dialog);
    // Button 4648 is the DO ... LOOP UNTIL form, as the text expected below shows.
    ui.click(GetDlgItem(dialog, 4648));
    ui.press(VK_RETURN);
    EXPECT_EQ(editor_text(sheet), "DO\r\n\t<statementblock>\r\nLOOP UNTIL <condition>\r\n");
    const EditSelection selected = edit_selection(editor(sheet));
    // The selection goes to the condition although <statementblock> comes earlier in the text.
    EXPECT_EQ(editor_text(sheet).substr(selected.start, selected.end - selected.start), "<condition>");
    // The statement is left on the clipboard too. The two texts are equal only because the editor
    // was empty before the paste.
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), editor_text(sheet));

    // Moving to the end drops the selection; otherwise the function would replace <condition>.
    ui.press(VK_END, with_control);
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Paste Function..."}));
    dialog = ui.find("Paste Function");
    ASSERT_TRUE(dialog);
    ui.screenshot("paste_function", dialog);
    ui.press(VK_RETURN);
    EXPECT_TRUE(editor_text(sheet).ends_with("Abs ()")) << editor_text(sheet);
    const int length = static_cast<int>(editor_text(sheet).size());
    // Start and end are equal, so this is a caret and not a selection. It stands before the last
    // character: in "Abs ()" alone, 6 characters long, it would be at 5, between the brackets.
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{length - 1, length - 1}));
}

TEST_F(ObjectDialogs, PasteSqlOpensTheSqlPainterForTheChosenKind)
{
    use_objects({application("", "long total")});
    const HWND sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
    struct Opened {
        int mode = 0;
        LPARAM value = 0;
        HWND caller;
    };
    // The entry's lambda captures nothing, and a static local is one it can still name. The test
    // reads the arguments of the call from it afterwards.
    static Opened opened;
    sys_register_painter_entry({"PDV_CREATE", [](HWND caller, int mode, LPARAM value, const void*, SysPainterContext&) {
                                    opened = {mode, value, caller};
                                    // No window is handed back; the test looks only at what the
                                    // sheet asked for.
                                    return HWND{};
                                }});
    ui.press('Q', with_control);
    const HWND dialog = ui.find("SQL Statement Type");
    ASSERT_TRUE(dialog);
    ui.screenshot("sql_statement_type", dialog);
    const HWND insert = GetDlgItem(dialog, 1005);
    // One click only chooses the kind and leaves the dialog open; the double click below chooses
    // and accepts in one step.
    ui.click(insert);
    EXPECT_TRUE(IsWindow(dialog));
    ui.double_click(insert, GetClientRect(insert).center());
    EXPECT_FALSE(IsWindow(dialog));
    // The mode is the id of the chosen button, and the value is the group of the object being
    // edited.
    EXPECT_EQ(opened.mode, 1005);
    EXPECT_EQ(opened.value, class_of("app.sra", "app").group);
    EXPECT_EQ(opened.caller, sheet);
}

// Each kind's button shows its picture above its caption, in the picture's own colours.
TEST_F(ObjectDialogs, EachStatementKindShowsItsPicture)
{
    use_objects({application("")});
    open_sheet(1012, {{}, class_of("app.sra", "app")});
    ui.press('Q', with_control);
    const HWND dialog = ui.find("SQL Statement Type");
    ASSERT_TRUE(dialog);
    for (const int id : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1020, 1021}) {
        const HWND button = GetDlgItem(dialog, id);
        ASSERT_TRUE(button) << id;
        const RECT area = GetClientRect(button);
        int coloured = 0;
        // The scan covers the upper half of the button and 4 rows more, where the picture lies,
        // and leaves out 2 pixels at the top and sides for the border.
        for (int y = area.top + 2; y < area.bottom / 2 + 4; ++y) {
            for (int x = area.left + 2; x < area.right - 2; ++x) {
                const COLORREF colour = ui.pixel(button, POINT{x, y});
                // A pixel counts when its three channels are not all equal. Black, white and every
                // gray add 0, so the button's face and a black caption do not count, while (0, 0,
                // 128) adds 1.
                coloured += GetRValue(colour) != GetGValue(colour) || GetGValue(colour) != GetBValue(colour);
            }
        }
        EXPECT_GT(coloured, 20) << GetWindowText(button) << " (" << id << ") shows no picture";
    }
    ui.screenshot("sql_statement_type_pictures", dialog);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(ObjectDialogs, TheStatementThatTheSqlPainterReturnsIsPastedAtTheCaret)
{
    use_objects({application("", "long total")});
    const HWND sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
    static HWND painter;
    // Assigned apart from its declaration, because a static is initialized only once: if the test
    // is repeated in one process, each run needs a window of its own sheet.
    painter = CreateWindow("static", "", WS_CHILD, 0, 0, 1, 1, sheet, child_id(77));
    sys_register_painter_entry(
        {"PDV_CREATE", [](HWND, int, LPARAM, const void*, SysPainterContext&) { return painter; }});
    ui.type("x = 1\n");
    ui.press('Q', with_control);
    const HWND dialog = ui.find("SQL Statement Type");
    ASSERT_TRUE(dialog);
    const HWND remove = GetDlgItem(dialog, 1007);
    ui.double_click(remove, GetClientRect(remove).center());
    // The sheet keeps the window that the entry returned; the messages below name that same window
    // as their sender.
    ASSERT_EQ(sheet_of(sheet).child_painter, painter);

    PdvTextResult result;
    result.statement = "DELETE FROM orders  ;\r\n";
    // SendMessage returns only after the sheet has handled the message, so the address of a local
    // result is good for long enough.
    SendMessage(sheet, sysm_link_result, painter.value, to_lparam(&result));
    EXPECT_EQ(editor_text(sheet), "x = 1\r\nDELETE FROM orders  ;\r\n");
    // The end of the link is a message of its own: the result alone pastes the text, and this one
    // makes the sheet forget the painter.
    SendMessage(sheet, sysm_link_ended, painter.value);
    EXPECT_FALSE(sheet_of(sheet).child_painter);
}

TEST_F(ObjectDialogs, ThePasteListsPasteTheNamesOfControls)
{
    use_objects({application(""), window_with_controls()});
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "w_main")});
    ui.type("x = ");
    ui.press('2', with_control);
    const HWND objects = sheet_of(sheet).lists[1];
    EXPECT_EQ(SendMessage(objects, CB_GETCOUNT), 4);
    // Entries begin with a space, which the pasted text below does not have.
    EXPECT_EQ(combo_text(objects, 1), " cb_ok");
    // The first Down reaches entry 0 and the second entry 1, " cb_ok".
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_EQ(editor_text(sheet), "x = cb_ok");
    EXPECT_EQ(GetFocus(), editor(sheet));
    // Closed again, the list shows its heading.
    EXPECT_EQ(combo_text(objects, static_cast<int>(SendMessage(objects, CB_GETCURSEL))), "Paste Object");
}

} // namespace
} // namespace kv::test
