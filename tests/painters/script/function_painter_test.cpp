// The function painter: declaring a new global function, typing its body, saving it into a library,
// and calling it from a script.
#include "painter_fixture.h"

#include "frame/objects/object_records.h"
#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "painters/script/commands.h"
#include "painters/script/routines/function_painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

namespace kv::test {
namespace {

// Takes functions through declaring, typing, saving and reopening in the function painter, and
// checks what is stored against what is shown. FunctionPainter covers global functions, which go
// into a library as entries of their own; ObjectFunctions covers those of a window, which are
// stored in the window's class and reported to its painter by a callback. The sheet's state is
// compared with what is read back from the library or the object tables, so that an unsaved change
// can be told from a stored one. Answers to message boxes are given before the key or close that
// raises them.
enum {
    name_edit = 100,
    returns_combo = 102,
    // An argument row takes five ids, so the name in row r, counted from 0, is first_argument_name
    // + 5 * r: 105, 110, 115 and 120. The id just below a name is the row's number label. Four
    // rows fill 104 to 123, which is why the buttons start at 124; a longer list scrolls through
    // the same controls.
    first_argument_name = 105,
    first_argument_type = 106,
    first_argument_passing = 107,
    add_button = 124,
    insert_button,
    delete_button
};

// Gives the tests an application with a global variable, total, in which a called function can
// leave its result, and helpers for the declaration dialog and for reading the library without
// going through the painter.
class FunctionPainter : public PainterFixture {
protected:
    void SetUp() override
    {
        use_objects({application("", "long total")});
        // The tests press Enter in the Save Function dialog without choosing a library, and then
        // look for the entry in this one.
        SYS_PROFILE_SET_STRING(&context, "application", "DefLib", library);
    }

    // An empty name with PlOpenMode::New brings up the declaration dialog at once, with the keys
    // going to the name field. The sheet is returned and the dialog kept in the member, which
    // callers check before they type.
    HWND declare_new_function()
    {
        const HWND sheet = open_function_sheet({"", library, PlOpenMode::New, 0});
        dialog = ui.find("New Function");
        return sheet;
    }

    // Replaces what a combo box's edit holds.
    void type_into_combo(int id, std::string_view text)
    {
        // The text is typed into the edit inside the combo box, so that control, not the combo
        // box, needs the focus and the selection.
        const HWND edit = combo_edit(GetDlgItem(dialog, id));
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
        ui.type(text);
    }

    // Opens the library anew on each call, so it sees what was saved and not what a sheet still
    // holds. A library that cannot be opened counts as not having the entry.
    bool has_entry(const std::string& entry)
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        return opened && LMI_FIND_ENTRY(*opened, entry) == LmiResult::ok;
    }

    std::string entry_source(const std::string& entry)
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        LmiEntryInfo info;
        // The order matters: the size from the entry's info is needed for the buffer, and the
        // entry has to be open before it is read. A failure at any step gives an empty string,
        // which then fails the caller's comparison.
        if (!opened || LMI_GET_ENTRY_INFO(*opened, entry, info) != LmiResult::ok
            || LMI_OPEN_ENTRY(*opened, entry, EntryMode::read) != LmiResult::ok)
            return {};
        std::string text(info.size, '\0');
        LMI_READ_ENTRY(*opened, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
        LMI_CLOSE_ENTRY(*opened);
        return text;
    }

    // Holds the declaration dialog last looked up. The handle is kept after the dialog closes, so
    // that IsWindow can tell whether OK was accepted.
    HWND dialog;
};

TEST_F(FunctionPainter, ANewGlobalFunctionWithAReferenceArgumentIsSavedAndCalled)
{
    const HWND sheet = declare_new_function();
    ASSERT_TRUE(dialog);
    ui.screenshot("function_declaration", dialog);
    ui.type("f_twice");
    type_into_combo(returns_combo, "long");
    ui.click(GetDlgItem(dialog, first_argument_name));
    ui.type("n");
    type_into_combo(first_argument_type, "long");
    // The click drops the list, Down moves from the first way of passing to ref, the first Enter
    // closes the list and the second presses OK.
    ui.click(GetDlgItem(dialog, first_argument_passing));
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetWindowText(sheet), "Function - f_twice");
    EXPECT_TRUE(sheet_of(sheet).library.empty());

    SetFocus(editor(sheet));
    ui.type("n = n * 2\nreturn n");
    // The stored form is the declaration, a semicolon, the body with CR LF line ends, and the
    // closing line; the editor shows only the body.
    EXPECT_EQ(ps_sheet_function_source(sheet_of(sheet)),
        "global function long f_twice (ref long n);n = n * 2\r\nreturn n\r\nend function");
    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save"}));
    // Nothing says yet in which library it goes: Save asks.
    const HWND save = ui.find("Save Function");
    ASSERT_TRUE(save);
    ui.screenshot("function_save", save);
    SetDlgItemText(save, 6506, "doubles");
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(save));
    EXPECT_FALSE(sheet_of(sheet).modified);
    EXPECT_TRUE(has_entry("f_twice.srf"));

    // Opened again, changed and saved as it stands, it keeps the comment it was given.
    ui.close(sheet);
    const HWND reopened = open_function_sheet({"f_twice", library, PlOpenMode::Open, 0});
    ASSERT_TRUE(reopened);
    SetFocus(editor(reopened));
    ui.press(VK_END, with_control);
    // The added line makes the sheet modified, so Save has something to write and could lose the
    // comment while doing so.
    ui.type("\n");
    ASSERT_TRUE(ui.choose_menu(reopened, {"File", "Save"}));
    EXPECT_FALSE(sheet_of(reopened).modified);
    std::string comment;
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    ASSERT_TRUE(opened);
    EXPECT_EQ(LMI_GET_ENTRY_COMMENTS(*opened, "f_twice.srf", comment), LmiResult::ok);
    EXPECT_EQ(comment, "doubles");
    // Lets go of the library before the steps below that write to it and run from it.
    opened.reset();

    const ObClassId app = class_of("app.sra", "app");
    const HWND script = open_sheet(1012, {{}, app});
    ui.press('A', with_control);
    // The call doubles v itself through the reference and returns 6, so total is 6 + 6 = 12.
    // Passed by value, v would stay 3 and the sum would be 9.
    ui.type("long v = 3\ntotal = f_twice(v) + v");
    ui.press('T', with_control);
    ASSERT_FALSE(IsWindow(script)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // Ctrl+T stores the script only in memory; the group has to be saved to the library before the
    // application is run from it.
    ASSERT_TRUE(save_group(app.group));
    ASSERT_TRUE(run_application());
    EXPECT_EQ(global_text("total"), "12");
}

// Each way of passing an argument is shown whole in its list's closed field, beside the drop button.
TEST_F(FunctionPainter, ThePassByListShowsEachWayWhole)
{
    declare_new_function();
    ASSERT_TRUE(dialog);
    const HWND passing = GetDlgItem(dialog, first_argument_passing);
    // The field's frame and insets, and the room an item keeps on either side of its text.
    constexpr int frame_and_margins = 8;
    const int field = GetWindowRect(passing).width() - GetSystemMetrics(SM_CXVSCROLL) - frame_and_margins;
    const ClientDC dc(passing);
    // Text is measured in the font selected into the device context, so without the list's own
    // font the widths would not be those it draws.
    SelectObject(dc, HFONT{LOWORD(SendMessage(passing, WM_GETFONT))});
    for (int i = 0; i < SendMessage(passing, CB_GETCOUNT); ++i)
        EXPECT_LE(GetTextExtent(dc, combo_text(passing, i)).cx, field) << combo_text(passing, i);
    SendMessage(passing, CB_SETCURSEL, 1);
    ui.screenshot("function_declaration_reference", dialog);
}

// Reopened, a function's declaration shows the types by the names the lists offer, and saving its body stores the
// declaration as it was written.
TEST_F(FunctionPainter, AReopenedDeclarationKeepsItsTypeNames)
{
    const HWND sheet = declare_new_function();
    ASSERT_TRUE(dialog);
    ui.type("f_a");
    ui.click(GetDlgItem(dialog, first_argument_name));
    ui.type("a");
    // Only the names were typed, so the function's and the argument's types are the ones the
    // dialog offers at first, integer for both.
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    SetFocus(editor(sheet));
    ui.type("return a");
    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save"}));
    const HWND save = ui.find("Save Function");
    ASSERT_TRUE(save);
    ui.press(VK_RETURN);
    const std::string declared = "global function integer f_a (integer a);";
    ASSERT_THAT(entry_source("f_a.srf"), testing::HasSubstr(declared));
    ui.close(sheet);

    const HWND reopened = open_function_sheet({"f_a", library, PlOpenMode::Open, 0});
    ASSERT_TRUE(reopened);
    // The sheet's declaration was read back from the stored source here, so the names compared are
    // those that survive a save and a reload.
    EXPECT_EQ(sheet_of(reopened).declaration.return_type, "integer");
    ASSERT_EQ(sheet_of(reopened).declaration.arguments.size(), 1U);
    EXPECT_EQ(sheet_of(reopened).declaration.arguments[0].type, "integer");
    ui.choose_menu(reopened, {"Edit", "Function Declaration..."});
    dialog = ui.find("Function Declaration");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, returns_combo)), "integer");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, first_argument_type)), "integer");
    // Leaving by Escape keeps the declaration as it was loaded; what is saved next differs in the
    // body alone.
    ui.press(VK_ESCAPE);
    SetFocus(editor(reopened));
    ui.press(VK_END, with_control);
    ui.type("\n// twice");
    ASSERT_TRUE(ui.choose_menu(reopened, {"File", "Save"}));
    EXPECT_THAT(entry_source("f_a.srf"), testing::HasSubstr(declared));
    ui.close(reopened);
}

// The arguments of the function just declared are there to paste at once.
TEST_F(FunctionPainter, ANewFunctionsArgumentsCanBePasted)
{
    const HWND sheet = declare_new_function();
    ASSERT_TRUE(dialog);
    ui.type("f_triple");
    ui.click(GetDlgItem(dialog, first_argument_name));
    ui.type("x\n");
    ASSERT_FALSE(IsWindow(dialog));
    // Ctrl+1 drops the first paste list. It is used before anything is typed or saved, so the
    // argument can only come from the declaration just accepted.
    ui.press('1', with_control);
    const HWND arguments = sheet_of(sheet).lists[0];
    ASSERT_EQ(SendMessage(arguments, CB_GETCOUNT), 1);
    EXPECT_EQ(combo_text(arguments, 0), "integer x");
    ui.screenshot("function_paste_argument", sheet);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    // The list shows the type and the name, but only the name is pasted.
    EXPECT_EQ(editor_text(sheet), "x");
}

// A keyword, a standard type or a system class would leave a function whose correct body cannot compile.
TEST_F(FunctionPainter, ANewFunctionsNameIsCheckedOnOk)
{
    const struct {
        std::string name;
        // "Integer" shows that the check ignores case, and "f_if" that a keyword is refused only
        // as the whole name.
        bool accepted;
    } cases[] = {{"if", false}, {"Integer", false}, {"window", false}, {"f_if", true}};
    for (const auto& c : cases) {
        const HWND sheet = declare_new_function();
        ASSERT_TRUE(dialog);
        ui.type(c.name);
        const std::size_t shown = ui.boxes().size();
        ui.press(VK_RETURN);
        if (c.accepted) {
            EXPECT_FALSE(IsWindow(dialog)) << c.name;
            EXPECT_EQ(sheet_of(sheet).declaration.name, c.name);
        } else {
            ASSERT_EQ(ui.boxes().size(), shown + 1) << c.name;
            EXPECT_EQ(ui.boxes().back().text, "Function name is invalid");
            EXPECT_TRUE(IsWindow(dialog)) << c.name;
            // A refused name leaves the dialog open, so it has to be cancelled before the next
            // round looks for a new one.
            ui.click(GetDlgItem(dialog, IDCANCEL));
        }
        // DestroyWindow does not go through WM_CLOSE, so the unsaved function raises no question
        // that would need an answer.
        DestroyWindow(sheet);
        ui.settle();
    }
}

// A run compiles what is stored: a function declared and closed without saving is gone.
TEST_F(FunctionPainter, ANewFunctionClosedWithoutSavingLeavesNothingBehind)
{
    const HWND sheet = declare_new_function();
    ASSERT_TRUE(dialog);
    ui.type("f_gone\n");
    ASSERT_FALSE(IsWindow(dialog));
    SetFocus(editor(sheet));
    ui.type("return 1");
    ui.answer_box(IDNO);
    ui.close(sheet);
    ASSERT_FALSE(IsWindow(sheet));
    EXPECT_FALSE(has_entry("f_gone.srf"));
    EXPECT_EQ(OB_IS_GROUP_IN_MEMORY(objects(), library, "f_gone.fun"), no_group);
    // A new run context is looked at as well, because it has its own object tables and could have
    // picked up the declared function separately.
    const std::unique_ptr<RtContext> run = RT_CREATE_RUN_CONTEXT(*context.runtime);
    ASSERT_TRUE(run);
    EXPECT_EQ(OB_IS_GROUP_IN_MEMORY(run->ob_context, library, "f_gone.fun"), no_group);
}

TEST_F(FunctionPainter, ArgumentRowsAreCheckedOnOk)
{
    struct Case {
        std::vector<std::string> names;
        std::string message; // empty: accepted
        // Compared only when the declaration is accepted.
        std::size_t arguments;
    };
    // A single blank row means no arguments, but a blank second row after a filled one is an error
    // that names row 2.
    const Case cases[] = {
        {{""}, "", 0},
        {{"1bad"}, "Argument 1 is invalid or incomplete", 1},
        {{"a", ""}, "Argument 2 is invalid or incomplete", 2},
        {{"a", "b"}, "", 2},
    };
    for (const Case& c : cases) {
        const HWND sheet = declare_new_function();
        ASSERT_TRUE(dialog);
        // The names come out as f_1, f_11bad and f_2a, all of them valid, so only the argument
        // rows can cause a refusal.
        ui.type("f_" + std::to_string(c.names.size()) + c.names.front());
        // The dialog starts with one row, so Add is clicked once less than there are names.
        for (std::size_t n = 1; n < c.names.size(); ++n)
            ui.click(GetDlgItem(dialog, add_button));
        for (std::size_t n = 0; n < c.names.size(); ++n) {
            ui.click(GetDlgItem(dialog, first_argument_name + 5 * static_cast<int>(n)));
            ui.type(c.names[n]);
        }
        const std::size_t shown = ui.boxes().size();
        ui.click(GetDlgItem(dialog, IDOK));
        if (c.message.empty()) {
            EXPECT_FALSE(IsWindow(dialog));
            EXPECT_EQ(sheet_of(sheet).declaration.arguments.size(), c.arguments);
        } else {
            ASSERT_EQ(ui.boxes().size(), shown + 1);
            EXPECT_EQ(ui.boxes().back().text, c.message);
            EXPECT_TRUE(IsWindow(dialog));
            ui.click(GetDlgItem(dialog, IDCANCEL));
        }
        DestroyWindow(sheet);
        ui.settle();
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// One instance variable and one function: the variable is there so that a list of arguments can be
// told from a list of the object's variables.
ObjectSource window_with_function()
{
    return {"w_main.srw", R"(forward
global type w_main from window
end type
end forward

global type w_main from window
end type
global w_main w_main

type variables
long i_total
end variables

forward prototypes
public function long twice (long n)
end prototypes

public function long twice (long n);return 2 * n
end function
)"};
}

class ObjectFunctions : public PainterFixture {
protected:
    void SetUp() override { use_objects({application(""), window_with_function()}); }

    HWND open_twice()
    {
        // The callback stands in for the window's own painter. The sheet calls it when the window
        // has changed, and the flag records that.
        const HWND sheet = open_sheet(1019, {[this] { caller_modified = true; }, window()}, 1013);
        const HWND dialog = ui.find("Select Function in Window");
        // These checks are not fatal ones, since a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(dialog);
        ui.type("twice\n");
        EXPECT_FALSE(IsWindow(dialog));
        return sheet;
    }

    ObClassId window() { return class_of("w_main.srw", "w_main"); }
    // Index 0 is twice, the only function the window starts with, read from the object tables and
    // so free of unsaved text in the sheet.
    std::string stored() { return OB_GET_FUNCTION_SRC(objects(), window(), 0); }

    bool caller_modified = false;
};

TEST_F(ObjectFunctions, AnObjectFunctionIsEditedAndStoredForItsObject)
{
    const HWND sheet = open_twice();
    EXPECT_EQ(GetWindowText(sheet), "Function - twice for w_main");
    EXPECT_EQ(editor_text(sheet), "return 2 * n");
    // GetMenuState gives -1 for a command the menu does not have.
    EXPECT_NE(GetMenuState(GetMenu(sheet), 1282, MF_BYCOMMAND), -1); // Return to the window painter
    ui.press('A', with_control);
    ui.type("return n + n");
    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save"}));
    EXPECT_EQ(stored(), "public function long twice (long n);return n + n\r\nend function");
    EXPECT_TRUE(caller_modified);
}

// Paste Argument lists the function's arguments, not the object's instance variables.
TEST_F(ObjectFunctions, PasteArgumentListsTheArguments)
{
    const HWND sheet = open_twice();
    ui.press('1', with_control);
    const HWND arguments = sheet_of(sheet).lists[0];
    ASSERT_EQ(SendMessage(arguments, CB_GETCOUNT), 1);
    EXPECT_EQ(combo_text(arguments, 0), "long n");
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    // The caret is still at the start of the text, so the pasted name comes before the body.
    EXPECT_EQ(editor_text(sheet), "nreturn 2 * n");
}

// Down in a paste list that drops open with nothing highlighted goes to its first item: the arguments
// of a function of two, and an event script's list of instance variables dropped again after a paste. The
// heading taken out as the list dropped once left the keys on the last item.
TEST_F(PainterFixture, DownFromAFreshlyDroppedPasteListGoesToTheFirstItem)
{
    use_objects({application(""), {"w_sums.srw", R"(forward
global type w_sums from window
end type
end forward

global type w_sums from window
end type
global w_sums w_sums

type variables
long i_first
long i_second
long i_third
end variables

forward prototypes
public function long of_sum (long a, long b)
end prototypes

public function long of_sum (long a, long b);return a + b
end function
)"}});
    const ObClassId window = class_of("w_sums.srw", "w_sums");
    struct Case {
        const char* sheet;
        int list;
        std::vector<std::string> pasted; // by each drop in turn
    };
    // The name serves as a label in failures, while the list's index also decides which sheet is
    // opened. Two names in a row mean that the list is dropped a second time after a paste.
    const Case cases[] = {{"function", 0, {"a", "a"}}, {"open event", 3, {"i_first", "i_first"}}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.sheet);
        HWND sheet;
        if (each.list == 0) {
            sheet = open_sheet(1019, {{}, window}, 1013);
            const HWND dialog = ui.find("Select Function in Window");
            ASSERT_TRUE(dialog);
            ui.type("of_sum\n");
        } else {
            sheet = open_sheet(1013, {{}, window});
        }
        ui.press('A', with_control);
        // The editor is emptied so that the pasted name is the first thing in it, which the
        // comparison of the beginning depends on.
        ui.press(VK_DELETE);
        const HWND list = sheet_of(sheet).lists[each.list];
        for (const std::string& name : each.pasted) {
            // List 0 answers to Ctrl+1 and list 3 to Ctrl+4.
            ui.press('1' + each.list, with_control);
            ASSERT_EQ(SendMessage(list, CB_GETCURSEL), -1) << "nothing is highlighted";
            ui.press(VK_DOWN);
            EXPECT_EQ(SendMessage(list, CB_GETCURSEL), 0);
            ui.press(VK_RETURN);
            EXPECT_EQ(editor_text(sheet).substr(0, name.size()), name);
            ui.press('A', with_control);
            ui.press(VK_DELETE);
        }
        SendMessage(sheet, WM_CLOSE);
        ui.settle();
    }
}

// A new function of the window closed with No leaves the window as it was, with nothing for its painter
// to save; Yes stores the function in the window, whose painter then has it to save.
TEST_F(ObjectFunctions, ANewFunctionClosedWithNoLeavesTheWindowAsItWas)
{
    const std::string before = stored();
    // No has to come first: after a Yes the window would already have of_new, and its absence
    // could no longer be checked.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        caller_modified = false;
        const HWND sheet = open_sheet(1019, {[this] { caller_modified = true; }, window()}, 1013);
        const HWND choose = ui.find("Select Function in Window");
        ASSERT_TRUE(choose);
        ui.click(ui.find("New", choose));
        const HWND declare = ui.find("New Function");
        ASSERT_TRUE(declare);
        ui.type("of_new\n");
        ASSERT_FALSE(IsWindow(declare));
        ui.type("return 7");
        // Accepting the declaration and typing a body must not reach the window's painter; only
        // the Yes on closing may.
        EXPECT_FALSE(caller_modified);
        ui.answer_box(answer);
        ui.close(sheet);
        EXPECT_FALSE(IsWindow(sheet));
        const std::vector<std::string> names = OB_GET_FUNCTION_NAMES(objects(), window());
        EXPECT_EQ(std::ranges::find(names, "of_new") != names.end(), answer == IDYES);
        EXPECT_EQ(caller_modified, answer == IDYES);
        EXPECT_EQ(stored(), before) << "the other function is as it was";
    }
}

TEST_F(ObjectFunctions, AChangedDeclarationThatIsNotSavedLeavesTheStoredFunction)
{
    const std::string before = stored();
    const HWND sheet = open_twice();
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Function Declaration..."}));
    const HWND dialog = ui.find("Function Declaration");
    ASSERT_TRUE(dialog);
    // The name cannot be changed here, so an edited declaration always belongs to the function
    // that was opened.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, name_edit)));
    ui.click(GetDlgItem(dialog, add_button));
    // Add puts the keys in the new row's name cell, so m is typed without a click.
    ui.type("m");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    // OK has changed only the sheet's copy of the declaration; the window still has the function
    // with one argument.
    EXPECT_EQ(OB_GET_FUNCTION_NAMES(objects(), window()), (std::vector<std::string>{"twice"}));
    EXPECT_EQ(stored(), before);

    ui.press('A', with_control);
    // The open parenthesis makes the body fail to compile, so the save asked for by Yes is
    // refused.
    ui.type("return (");
    ui.answer_box(IDYES);
    ui.close(sheet);
    // The answer was Yes, but the function does not compile: the sheet stays, the function as it was.
    EXPECT_TRUE(IsWindow(sheet));
    EXPECT_EQ(stored(), before);
    // With No nothing is compiled, so the sheet can close although its text is still wrong.
    ui.answer_box(IDNO);
    ui.close(sheet);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(stored(), before);
}

TEST_F(ObjectFunctions, AChangedDeclarationTakesEffectWhenSaved)
{
    const HWND sheet = open_twice();
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Function Declaration..."}));
    const HWND dialog = ui.find("Function Declaration");
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, add_button));
    ui.type("m");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.press('A', with_control);
    ui.type("return n * m");
    ASSERT_TRUE(ui.choose_menu(sheet, {"File", "Save"}));
    // The new argument, of the type its row offered at first, and the new body reach the window
    // together in one save.
    EXPECT_EQ(stored(), "public function long twice (long n, integer m);return n * m\r\nend function");
    EXPECT_FALSE(sheet_of(sheet).modified);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(FunctionPainter, TabWalksTheArgumentCellsAndScrollsTheRows)
{
    const HWND sheet = declare_new_function();
    ASSERT_TRUE(dialog);
    ui.type("f_many");
    // One row is there from the start, so five clicks make six, two more than the dialog can show.
    for (int n = 1; n < 6; ++n)
        ui.click(GetDlgItem(dialog, add_button));
    // Adding scrolled to the last rows; Ctrl+Home goes back to the first.
    ui.click(GetDlgItem(dialog, first_argument_name));
    ui.press(VK_HOME, with_control);
    EXPECT_EQ(GetDlgItemText(dialog, first_argument_name - 1), "1");
    for (int n = 0; n < 6; ++n)
        ui.type(std::string(1, static_cast<char>('a' + n)) + "\t\t\t");
    // The sixth argument's row is the last one shown, its name is typed, and Tab left the grid.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, add_button));
    EXPECT_EQ(GetDlgItemText(dialog, first_argument_name + 5 * 3), "f");
    EXPECT_EQ(GetDlgItemText(dialog, first_argument_name - 1 + 5 * 3), "6");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    std::string names;
    // Six names in order show that rows scrolled out of view keep what was typed into them.
    for (const PsArgument& argument : sheet_of(sheet).declaration.arguments)
        names += argument.name;
    EXPECT_EQ(names, "abcdef");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A row that Delete empties is hidden whole: nothing of its cells' sunken frames stays drawn inside the group.
TEST_F(FunctionPainter, ARowEmptiedByDeleteLeavesNoFramesBehind)
{
    declare_new_function();
    ASSERT_TRUE(dialog);
    ui.type("f_rows");
    ui.click(GetDlgItem(dialog, add_button));
    // The row from the start, one added and one inserted make three, so the third is shown until
    // Delete brings the count down to two.
    ui.click(GetDlgItem(dialog, insert_button));
    const HWND third_name = GetDlgItem(dialog, first_argument_name + 2 * 5);
    ASSERT_TRUE(IsWindowVisible(third_name));
    // The place is taken while the cell is still visible and in the dialog's coordinates, the ones
    // the pixels are read in.
    const RECT field = window_rect_in_parent(third_name);
    ui.click(GetDlgItem(dialog, delete_button));
    ui.settle();
    ASSERT_FALSE(IsWindowVisible(third_name));
    // The frame is drawn just outside the field. A rectangle's bottom is already one past its last
    // row, so only the top needs the - 1.
    for (const POINT edge : {POINT{field.center().x, field.top - 1}, POINT{field.center().x, field.bottom}})
        EXPECT_EQ(ui.pixel(dialog, edge), GetSysColor(COLOR_BTNFACE)) << edge.y;
    ui.press(VK_ESCAPE);
}

TEST_F(PainterFixture, AGlobalFunctionIsOpenInOneFunctionPainterAtATime)
{
    use_objects({application(""), global_function("long twice (long n)", "return 2 * n")});
    const HWND first = open_function_sheet({"twice", library, PlOpenMode::Open, 0});
    EXPECT_EQ(GetWindowText(first), "Function - twice");
    EXPECT_EQ(editor_text(first), "return 2 * n");
    // The first sheet still holds the function, so this one is refused it and loads nothing.
    const HWND second = open_function_sheet({"twice", library, PlOpenMode::Open, 0});
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(
        ui.boxes().back().text, "Function twice is already open in another Function Painter and cannot be modified.");
    // With nothing loaded the second sheet asks for another function, and goes when that is cancelled.
    const HWND open = ui.find("Select Function");
    ASSERT_TRUE(open);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(second));
    ui.close(first);
    EXPECT_FALSE(IsWindow(first));
    // Closing the first sheet gives the function up, so the same request now loads it.
    const HWND again = open_function_sheet({"twice", library, PlOpenMode::Open, 0});
    EXPECT_EQ(editor_text(again), "return 2 * n");
}

} // namespace
} // namespace kv::test
