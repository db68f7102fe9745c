// The script painter's event scripts, worked through the keyboard, the menus and the error list.
#include "painter_fixture.h"

#include "frame/services.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/script/commands.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/font.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <functional>

namespace kv::test {
namespace {

// Drives the script sheet by keys, menus and clicks, and checks what the user sees against what
// the object holds. A test loads its objects with use_objects, finds one with class_of and opens a
// sheet on it with a request from request_for. The text in the editor and the script stored in the
// object are two separate states: editor_text reads the first, OB_GET_ROUTINE_SRC the second, and
// several tests pin down the moment when one becomes the other. The request's callback reports
// that moment by setting caller_modified. Keys go to whatever has the focus, so the order of key
// presses matters throughout.
class EventScripts : public PainterFixture {
protected:
    // The callback holds this fixture's pointer, so the request must not be used after the test
    // ends. It only sets the flag; a test that opens several sheets and checks the flag for each
    // must clear it itself.
    PsCreateRequest request_for(ObClassId id)
    {
        return {[this] { caller_modified = true; }, id};
    }

    // Ctrl+A selects the whole text, so the typing that follows replaces it. The editor must have
    // the focus, or the keys land elsewhere. A "\n" typed here reads back from the editor as
    // "\r\n".
    void replace_text(std::string_view text)
    {
        ui.press('A', with_control);
        ui.type(text);
    }

    // The position in the name list serves both as the routine index for OB_GET_ROUTINE_SRC and as
    // the row in the Select Event list. An unknown name does not give -1 but the number of names,
    // one past the last valid index.
    int event_index(ObClassId id, std::string_view name)
    {
        const std::vector<std::string> names = OB_GET_ROUTINE_NAMES(objects(), id);
        return static_cast<int>(std::ranges::find(names, name) - names.begin());
    }

    // Becomes true when a sheet reports that its object changed, and stays true until a test
    // resets it.
    bool caller_modified = false;
};

TEST_F(EventScripts, AnErrorIsListedAndFoundAndTheFixedScriptIsStoredAndRuns)
{
    use_objects({application("total = 1", "long total")});
    const ObClassId app = class_of("app.sra", "app");
    const HWND sheet = open_sheet(1012, request_for(app));
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(GetWindowText(sheet), "Script - open for app");
    EXPECT_EQ(editor_text(sheet), "total = 1");
    EXPECT_FALSE(sheet_of(sheet).modified);

    replace_text("long x = 2\ntotal = 40 + y\n");
    EXPECT_FALSE(caller_modified) << "the text is not yet the object's";
    ui.press('L', with_control);
    const HWND errors = sheet_of(sheet).error_window;
    ASSERT_TRUE(IsWindow(errors));
    const HWND list = GetDlgItem(errors, 1);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 1);
    EXPECT_NE(list_text(list, 0).find("(0002)"), std::string::npos) << list_text(list, 0);
    // EM_LINEINDEX counts lines from 0, so 1 asks for the second line. The first holds 10
    // characters and "\r\n", which puts the caret at 12 with nothing selected.
    const int second_line = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, 1));
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{second_line, second_line}));
    ui.screenshot("script_error_list", sheet);

    ui.press(VK_END, with_control);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, to_lparam(&item));
    ui.double_click(list, {item.left + 5, item.top + 3});
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{second_line, second_line}));
    EXPECT_EQ(GetFocus(), editor(sheet));
    EXPECT_EQ(GetWindowText(sheet_of(sheet).editor_window), "  *  0002:0001 ") << "the status line follows the caret";

    replace_text("long x = 2\ntotal = 40 + x");
    ui.press('T', with_control);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_TRUE(caller_modified);
    // The stored form puts the header "on open;" directly before the first line of the text, with
    // no line break, and adds "end on" on a line of its own.
    EXPECT_EQ(
        OB_GET_ROUTINE_SRC(objects(), app, event_index(app, "open")), "on open;long x = 2\r\ntotal = 40 + x\r\nend on");
    ASSERT_TRUE(save_group(app.group));
    ASSERT_TRUE(run_application());
    // The local x is 2, so the stored script leaves 40 + 2 in the global; the old script would
    // have left 1.
    EXPECT_EQ(global_text("total"), "42");
}

TEST_F(EventScripts, ACompileThatFailsAgainListsItsOwnMessages)
{
    use_objects({application("total = 1", "long total")});
    const HWND sheet = open_sheet(1012, request_for(class_of("app.sra", "app")));
    ASSERT_TRUE(IsWindow(sheet));
    // Fetches the error window and its list anew on each call, so no handle is carried over from
    // one compile to the next.
    const auto listed = [&] {
        std::vector<std::string> texts;
        const HWND list = GetDlgItem(sheet_of(sheet).error_window, 1);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
            texts.push_back(list_text(list, i));
        return texts;
    };

    replace_text("total = y");
    ui.press('L', with_control);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_NE(listed()[0].find("(0001)"), std::string::npos) << listed()[0];

    replace_text("total = 1\n\ntotal = 2 +\n");
    ui.press('L', with_control);
    const std::vector<std::string> again = listed();
    ASSERT_FALSE(again.empty());
    EXPECT_NE(again[0].find("(0003)"), std::string::npos) << again[0];
    EXPECT_EQ(
        std::ranges::count_if(again, [](const std::string& text) { return text.find("(0001)") != text.npos; }), 0);
    // The caret belongs at the first message's line: 11 characters for "total = 1" with its line
    // break and 2 for the empty line make the offset 13.
    const int third_line = static_cast<int>(SendMessage(editor(sheet), EM_LINEINDEX, 2));
    EXPECT_EQ(edit_selection(editor(sheet)), (EditSelection{third_line, third_line}));
}

// F6 takes the keys to the error list and back; Up and Down follow the messages in the editor while the
// keys stay in the list, and Enter goes to the line and back into the editor. A click still takes the keys
// to the editor at once.
TEST_F(EventScripts, TheErrorListIsWorkedByKeys)
{
    use_objects({application("total = 1", "long total")});
    const HWND sheet = open_sheet(1012, request_for(class_of("app.sra", "app")));
    ASSERT_TRUE(IsWindow(sheet));
    replace_text("total = y\ntotal = 1\ntotal = z\n");
    ui.press('L', with_control);
    ASSERT_TRUE(IsWindow(sheet_of(sheet).error_window));
    const HWND list = GetDlgItem(sheet_of(sheet).error_window, 1);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 2);
    ASSERT_NE(list_text(list, 1).find("(0003)"), std::string::npos) << list_text(list, 1);
    const HWND edit = editor(sheet);
    const auto line_start = [&](int line) { return static_cast<int>(SendMessage(edit, EM_LINEINDEX, line - 1)); };
    const auto caret_at = [&](int line) { return EditSelection{line_start(line), line_start(line)}; };
    EXPECT_EQ(GetFocus(), edit);

    ui.press(VK_F6);
    EXPECT_EQ(GetFocus(), list);
    // One press reaches row 1, so the compile has already left row 0 as the current one.
    ui.press(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL), 1);
    EXPECT_EQ(edit_selection(edit), caret_at(3));
    EXPECT_EQ(GetFocus(), list) << "Down keeps the keys in the list";
    ui.press(VK_UP);
    EXPECT_EQ(edit_selection(edit), caret_at(1));
    EXPECT_EQ(GetFocus(), list);
    ui.screenshot("script_error_list_keys", sheet);

    ui.press(VK_F6);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(edit_selection(edit), caret_at(1)) << "F6 alone moves no caret";
    ui.press(VK_F6);
    ui.press(VK_DOWN);
    ui.press(VK_END, with_control);
    EXPECT_EQ(GetFocus(), list);
    ui.press(VK_RETURN);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(edit_selection(edit), caret_at(3));
    EXPECT_EQ(editor_text(sheet), "total = y\r\ntotal = 1\r\ntotal = z\r\n") << "Enter typed nothing";

    ui.press(VK_F6);
    ui.press(VK_UP);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 1, to_lparam(&item));
    ui.click(list, {item.left + 5, item.top + 3});
    EXPECT_EQ(edit_selection(edit), caret_at(3));
    EXPECT_EQ(GetFocus(), edit) << "a click takes the keys to the editor";
}

// Select Event marks an event that the object scripts with a filled page, and one that an ancestor scripts,
// however far up, with an outlined page behind it.
TEST_F(EventScripts, SelectEventMarksTheScriptsOfTheObjectAndOfItsAncestors)
{
    // Three levels: u_base scripts both events, u_child only the constructor, and u_grand neither.
    // For u_grand the constructor's nearest script is one level up and the destructor's two.
    use_objects({application(""),
        user_object("u_base", "nonvisualobject", "on constructor;beep(1)\nend on\non destructor;beep(2)\nend on"),
        user_object("u_child", "u_base", "on constructor;beep(3)\nend on"), user_object("u_grand", "u_child", "")});
    struct Marks {
        bool own = false;
        bool ancestor = false;
        bool operator==(const Marks&) const = default;
    };
    struct Case {
        std::string_view object;
        Marks constructor;
        Marks destructor;
    };
    // In each pair the first value is the object's own script and the second an ancestor's. Both
    // are set only for u_child's constructor, which u_child and u_base each script.
    const Case cases[] = {
        {"u_base", {true, false}, {true, false}},
        {"u_child", {true, true}, {false, true}},
        {"u_grand", {false, true}, {false, true}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.object);
        const std::string entry = std::string(each.object) + ".sru";
        const HWND sheet = open_sheet(1024, request_for(class_of(entry, each.object)));
        ui.press('1', with_control);
        const HWND list = combo_list(sheet_of(sheet).lists[0]);
        const int size = sheet_of(sheet).list_line_height;
        // Reads the marks from the pixels at half the height of the event's row. The background
        // comes from the same row, 1 pixel in and left of both pages, so a highlighted row
        // compares against its own colour. Column 5 lies in the filled page but before the
        // outlined one, which starts at 6; the column at size - 1 is reached only by the outlined
        // page.
        const auto marks = [&](std::string_view event) {
            const int index = event_index(class_of(entry, each.object), event);
            RECT item{};
            SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
            const int middle = (item.top + item.bottom) / 2;
            const COLORREF background = ui.pixel(list, {item.left + 1, middle});
            // The filled page stands from 3 pixels in, the outlined one 3 pixels further to the right.
            return Marks{ui.pixel(list, {item.left + 5, middle}) != background,
                ui.pixel(list, {item.left + size - 1, middle}) != background};
        };
        ui.screenshot(std::string("select_event_marks_") + std::string(each.object), sheet);
        EXPECT_EQ(marks("constructor"), each.constructor);
        EXPECT_EQ(marks("destructor"), each.destructor);
        // Escape closes the dropped list before the sheet is closed. The text was not touched, so
        // closing asks nothing and the next object starts afresh.
        ui.press(VK_ESCAPE);
        SendMessage(sheet, WM_CLOSE);
    }
}

TEST_F(EventScripts, ExtendAndOverrideSurviveReopening)
{
    use_objects({application(""),
        user_object(
            "u_base", "nonvisualobject", "type variables\nint level\nend variables\non constructor;level = 1\nend on"),
        user_object("u_child", "u_base", "on constructor;call u_base::constructor;level = level + 1\nend on")});
    // Windows sends WM_INITMENU when a menu is about to be used. The test reads the check marks
    // without opening the menu, so it sends the message itself to let the sheet set them.
    const auto open_child = [&] {
        const HWND sheet = open_sheet(1024, request_for(class_of("u_child.sru", "u_child")));
        SendMessage(sheet, WM_INITMENU, GetMenu(sheet).value);
        return sheet;
    };
    const auto checked = [&](HWND sheet, int command) {
        return (GetMenuState(GetMenu(sheet), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // Looks the class up again on each call, so no id is kept across OB_RESTORE_GROUP.
    const auto stored = [&] {
        const ObClassId child = class_of("u_child.sru", "u_child");
        return OB_GET_ROUTINE_SRC(objects(), child, event_index(child, "constructor"));
    };
    // The save must come first: what the next sheet shows then has to come from the saved group
    // and not from changes held only in memory.
    const auto save_and_forget = [&] {
        const ObGroupIndex group = class_of("u_child.sru", "u_child").group;
        ASSERT_TRUE(save_group(group));
        OB_RESTORE_GROUP(objects(), group);
    };

    HWND sheet = open_child();
    EXPECT_EQ(GetWindowText(sheet), "Script - constructor for u_child inherited from u_base");
    // The leading "call u_base::constructor;" is not shown as text. It appears as the check mark
    // on Extend Ancestor Script instead.
    EXPECT_EQ(editor_text(sheet), "level = level + 1");
    EXPECT_TRUE(checked(sheet, ps_cmd_extend_ancestor));
    ASSERT_TRUE(ui.choose_menu(sheet, {"Compile", "Override Ancestor Script"}));
    // A first line with ";" in it is the script's own, not a call of the ancestor's.
    replace_text("level = 5; level = 6");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(sheet));
    EXPECT_EQ(stored(), "on constructor;level = 5; level = 6\r\nend on");
    save_and_forget();

    sheet = open_child();
    EXPECT_EQ(editor_text(sheet), "level = 5; level = 6");
    EXPECT_TRUE(checked(sheet, ps_cmd_override_ancestor));
    EXPECT_FALSE(checked(sheet, ps_cmd_extend_ancestor));
    // No text is typed this time. The menu choice alone must count as a change, so that Ctrl+T
    // stores the script with the ancestor call put back before its first line.
    ASSERT_TRUE(ui.choose_menu(sheet, {"Compile", "Extend Ancestor Script"}));
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(sheet));
    EXPECT_EQ(stored(), "on constructor;call u_base::constructor;level = 5; level = 6\r\nend on");
    save_and_forget();

    // Only the ancestor call is taken off the first line. The ";" between the two assignments must
    // not make the sheet cut away more.
    sheet = open_child();
    EXPECT_EQ(editor_text(sheet), "level = 5; level = 6");
    EXPECT_TRUE(checked(sheet, ps_cmd_extend_ancestor));
}

TEST_F(EventScripts, ClosingAsksOnlyWhenChangedAndCancelKeepsTheSheet)
{
    use_objects({application("total = 1", "long total")});
    HWND sheet = open_sheet(1012, request_for(class_of("app.sra", "app")));
    ui.close(sheet);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_FALSE(IsWindow(sheet));

    sheet = open_sheet(1012, request_for(class_of("app.sra", "app")));
    ui.type("x");
    // The answer is set before the close, because the question comes up while the close is still
    // running.
    ui.answer_box(IDCANCEL);
    ui.close(sheet);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes()[0].text, "Do you want to save changes?");
    EXPECT_TRUE(IsWindow(sheet));
}

TEST_F(EventScripts, ChoosingAnotherEventStoresTheShownOneAndABlankScriptIsNone)
{
    use_objects({application("total = 1", "long total")});
    const ObClassId app = class_of("app.sra", "app");
    const HWND sheet = open_sheet(1012, request_for(app));
    const int open = event_index(app, "open");
    const int close = event_index(app, "close");
    replace_text("total = 2");

    ui.press('1', with_control);
    const HWND events = sheet_of(sheet).lists[0];
    // While the list is open its items are the events alone, so that an item's index is the event's.
    EXPECT_EQ(SendMessage(events, CB_GETCOUNT), static_cast<LRESULT>(OB_GET_ROUTINE_NAMES(objects(), app).size()));
    EXPECT_EQ(SendMessage(events, CB_GETCURSEL), open);
    ui.screenshot("event_list", sheet);
    // Presses one arrow key per row, down or up as needed, then Enter to choose. Row and event
    // index must agree for this to land on the right event; with from equal to to it presses Enter
    // alone.
    const auto move = [&](int from, int to) {
        for (int n = from; n != to; n += from < to ? 1 : -1)
            ui.press(from < to ? VK_DOWN : VK_UP);
        ui.press(VK_RETURN);
    };
    // No Ctrl+T is pressed here: choosing the other event is what stores the script of open.
    move(open, close);
    EXPECT_EQ(GetWindowText(sheet), "Script - close for app");
    EXPECT_EQ(GetFocus(), editor(sheet));
    EXPECT_EQ(OB_GET_ROUTINE_SRC(objects(), app, open), "on open;total = 2\r\nend on");

    ui.press('1', with_control);
    move(close, open);
    EXPECT_EQ(editor_text(sheet), "total = 2");
    // Spaces, a tab and line breaks alone count as no script, so the stored source becomes empty
    // and not an "on open;" block with blank lines.
    replace_text("  \n\t\n");
    ui.press('T', with_control);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(OB_GET_ROUTINE_SRC(objects(), app, open), "");
}

// Closing a sheet with No leaves the object as it was, so the painter that opened it has nothing to save;
// Yes stores the script, and the painter learns that its object changed. Typed or pasted, the text is not
// the object's until it is stored.
TEST_F(EventScripts, NoToTheSaveQuestionLeavesTheObjectAsItWas)
{
    use_objects({application("total = 1", "long total")});
    const ObClassId app = class_of("app.sra", "app");
    const int open = event_index(app, "open");
    const std::string before = OB_GET_ROUTINE_SRC(objects(), app, open);
    struct Case {
        const char* how;
        int answer;
        bool stored;
    };
    // The Yes case has to stay last. The two No cases leave the stored script equal to before, and
    // each relies on starting from it; Yes changes it for good.
    for (const Case& each : {Case{"typed", IDNO, false}, Case{"pasted", IDNO, false}, Case{"typed", IDYES, true}}) {
        SCOPED_TRACE(std::string(each.how) + (each.stored ? ", Yes" : ", No"));
        caller_modified = false;
        const HWND sheet = open_sheet(1012, request_for(app));
        ui.press(VK_END, with_control);
        if (std::string_view(each.how) == "typed") {
            ui.type(" // x");
        } else {
            // The pasted item comes from a list and not from typing, so this shows that the sheet
            // also notices text that it inserts itself.
            ui.press('3', with_control); // Paste Global
            ui.press(VK_DOWN);
            ui.press(VK_RETURN);
        }
        EXPECT_TRUE(sheet_of(sheet).modified);
        EXPECT_FALSE(caller_modified);
        ui.answer_box(each.answer);
        ui.close(sheet);
        EXPECT_FALSE(IsWindow(sheet));
        EXPECT_EQ(caller_modified, each.stored);
        const std::string after = OB_GET_ROUTINE_SRC(objects(), app, open);
        if (each.stored)
            EXPECT_EQ(after, "on open;total = 1 // x\r\nend on");
        else
            EXPECT_EQ(after, before);
    }
}

// The sheet is changed while its text differs from the stored script, however it came back: the mark goes, Return
// stores nothing and closing asks nothing.
TEST_F(EventScripts, ATextBroughtBackToTheStoredOneIsNoChange)
{
    use_objects({application("total = 1", "long total")});
    const ObClassId app = class_of("app.sra", "app");
    const auto status = [&](HWND sheet) { return GetWindowText(GetParent(editor(sheet))); };
    struct Case {
        const char* how;
        std::function<void()> change;
        std::function<void()> back;
    };
    const Case cases[] = {
        {"typed, then erased", [&] { ui.type("xy"); }, [&] { ui.type("\b\b"); }},
        {"pasted, then undone",
            [&] {
                ui.press('A', with_control);
                ui.press('C', with_control);
                // Drops the selection, so the paste appends and gives "total = 1total = 1". Pasted
                // over the selection, the text would come out unchanged and there would be nothing
                // to undo.
                ui.press(VK_END, with_control);
                ui.press('V', with_control);
            },
            [&] { ui.press('Z', with_control); }},
        {"all replaced, then undone",
            [&] {
                ui.press('A', with_control);
                ui.press(VK_DELETE);
            },
            [&] { ui.press('Z', with_control); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.how);
        caller_modified = false;
        const HWND sheet = open_sheet(1012, request_for(app));
        ui.press(VK_END, with_control);
        each.change();
        // Makes sure the change really happened; otherwise the missing mark after going back would
        // prove nothing.
        EXPECT_NE(editor_text(sheet), "total = 1");
        EXPECT_THAT(status(sheet), testing::HasSubstr("*"));
        each.back();
        ASSERT_EQ(editor_text(sheet), "total = 1");
        EXPECT_THAT(status(sheet), testing::Not(testing::HasSubstr("*")));
        EXPECT_FALSE(sheet_of(sheet).modified);
        ui.press('T', with_control);
        EXPECT_FALSE(IsWindow(sheet));
        EXPECT_TRUE(ui.boxes().empty());
        EXPECT_FALSE(caller_modified) << "nothing was stored";
    }
}

// An unknown name is a warning that may be ignored in a window's script, and an error in the application's,
// which the sheet compiles as it runs.
TEST_F(EventScripts, AnUnknownNameIsAnErrorOnlyInTheApplicationsScripts)
{
    use_objects({application("", "long total"),
        {"w_plain.srw",
            "forward\nglobal type w_plain from window\nend type\n"
            "end forward\n\nglobal type w_plain from window\n"
            "end type\nglobal w_plain w_plain\n"}});
    struct Case {
        int kind;
        const char* entry;
        const char* object;
        const char* message;
        bool stored;
    };
    for (const Case& each : {Case{1012, "app.sra", "app", "Error C0015", false},
             Case{1013, "w_plain.srw", "w_plain", "Warning C0014", true}}) {
        SCOPED_TRACE(each.object);
        const ObClassId id = class_of(each.entry, each.object);
        const HWND sheet = open_sheet(each.kind, request_for(id));
        replace_text("nosuch = 1");
        ui.press('L', with_control);
        const HWND errors = sheet_of(sheet).error_window;
        ASSERT_TRUE(IsWindow(errors));
        const std::string listed = list_text(GetDlgItem(errors, 1), 0);
        EXPECT_NE(listed.find(each.message), std::string::npos) << listed;

        // The boxes add up over the loop, and closing the first sheet may add one, so the count is
        // taken afresh and only the difference is checked.
        const std::size_t boxes = ui.boxes().size();
        if (each.stored)
            ui.answer_box(IDYES); // ignore the warnings
        ui.press('T', with_control);
        EXPECT_EQ(ui.boxes().size(), boxes + (each.stored ? 1 : 0)) << "only warnings are asked about";
        EXPECT_EQ(IsWindow(sheet), !each.stored);
        EXPECT_EQ(OB_GET_ROUTINE_SRC(objects(), id, event_index(id, "open")).find("nosuch") != std::string::npos,
            each.stored);
        // After an error the sheet stays open with its changed text. Closing it asks about saving,
        // and No drops the text before the next case.
        if (IsWindow(sheet)) {
            ui.answer_box(IDNO);
            ui.close(sheet);
        }
    }
}

// Select Event and the paste lists drop down tall enough to show every item where the screen has room.
TEST_F(EventScripts, AListDropsDownTallEnoughToShowItWhole)
{
    std::string variables;
    for (int n = 1; n <= 24; ++n)
        variables += fmt::format("long i_{:02}\n", n);
    use_objects({application(""),
        {"w_many.srw",
            "forward\nglobal type w_many from window\nend type\nend forward\n\n"
            "global type w_many from window\nend type\nglobal w_many w_many\n\n"
            "type variables\n"
                + variables + "end variables\n"}});
    const HWND sheet = open_sheet(1013, request_for(class_of("w_many.srw", "w_many")));
    ui.resize(GetParent(sheet), 1024, 768);
    // These are indexes into lists, and the key is the index plus one: list 0 opens with Ctrl+1, 3
    // with Ctrl+4 and 2 with Ctrl+3.
    for (const int list : {0, 3, 2}) {
        SCOPED_TRACE(list);
        const HWND combo = sheet_of(sheet).lists[list];
        ui.press('1' + list, with_control);
        const HWND dropped = combo_list(combo);
        ASSERT_TRUE(IsWindowVisible(dropped));
        const int count = static_cast<int>(SendMessage(dropped, LB_GETCOUNT));
        RECT last{};
        SendMessage(dropped, LB_GETITEMRECT, count - 1, to_lparam(&last));
        // With row 0 at the top and the last row's bottom inside the client area, the rows between
        // them must be visible too.
        EXPECT_EQ(SendMessage(dropped, LB_GETTOPINDEX), 0);
        EXPECT_LE(last.bottom, GetClientRect(dropped).bottom) << count << " items";
        if (list == 3)
            ui.screenshot("paste_instance_whole", GetParent(sheet));
        ui.press(VK_ESCAPE);
    }
}

TEST_F(EventScripts, TheOptionsComeFromTheProfileAndAChangedWarningOptionGoesBack)
{
    use_objects({application("")});
    const ObClassId app = class_of("app.sra", "app");
    struct Case {
        std::string font_height;
        int pixels; // the points, clamped to 6..16, at 96 dots to the inch
    };
    // A point is 1/72 inch, so pixels are points * 96 / 72, rounded here to whole numbers: 40 is
    // cut to 16 and gives 21, 2 is raised to 6 and gives 8, and 10 gives 13. A negative lfHeight
    // asks for that character height without the internal leading.
    for (const Case& c : {Case{"40", -21}, Case{"2", -8}, Case{"10", -13}}) {
        SYS_PROFILE_SET_STRING(&context, "script", "FontHeight", c.font_height);
        const HWND sheet = open_sheet(1012, request_for(app));
        LOGFONT font;
        ASSERT_TRUE(GetObject(sheet_of(sheet).editor_font, font));
        EXPECT_EQ(font.lfHeight, c.pixels) << c.font_height;
        ui.close(sheet);
    }
    // The sheets so far were opened and closed with the option untouched, so the key must still be
    // absent and the lookup returns its default.
    EXPECT_EQ(sys_profile_string(&context, "kv", "CompilerWarnings", "unset"), "unset");

    const HWND sheet = open_sheet(1012, request_for(app));
    ASSERT_TRUE(ui.choose_menu(sheet, {"Compile", "Display Compiler Warnings"}));
    ui.close(sheet);
    EXPECT_EQ(sys_profile_string(&context, "kv", "CompilerWarnings"), "0");
    EXPECT_EQ(sys_profile_string(&context, "kv", "DatabaseWarnings"), "1");
}

} // namespace
} // namespace kv::test
