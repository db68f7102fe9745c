// Declaring variables and external functions through their dialogs.
#include "painter_fixture.h"

#include "frame/current_application.h"
#include "frame/registry.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "painters/script/dialogs/declarations.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "support/sandbox.h"

namespace kv::test {
namespace {

// Drives the declaration dialogs with simulated keys, clicks and messages, then checks both what
// the dialogs show and what the object manager has stored. Most tests open a script sheet, pick an
// item of its Declare menu, keep the found window in the shared dialog member, enter text and
// confirm, and then read the block back with a getter such as OB_GET_INSTVAR_SOURCE. Others run
// PS_DECLVARIABLEDLG directly, to see its result and the request it leaves behind. The fixture's
// setup must have loaded the objects before class_of can name them, and dialog must be assigned
// before type_declaration uses it.
ObjectSource plain_window()
{
    return {"w_main.srw", "global type w_main from window\nend type\nglobal w_main w_main\n"};
}

class Declarations : public PainterFixture {
protected:
    void SetUp() override
    {
        // The application starts with "long total" among its globals, the text the global
        // variables dialog is expected to open with. The window has no variables or prototypes
        // block, so its stored sources start out empty.
        use_objects({application("", "long total"), plain_window()});
        context.application = std::make_shared<PaCurrentApplication>();
        context.application->name = "app";
        context.application->library = library;
        context.application->class_id = class_of("app.sra", "app");
    }

    // Types the lines as a user does in these dialogs, where Enter is OK and Ctrl+Enter opens a line.
    void type_declaration(std::string_view text)
    {
        // Control 100 is the edit field in both kinds of declaration dialog, so this helper serves
        // whichever one dialog currently holds.
        const HWND edit = GetDlgItem(dialog, 100);
        SetFocus(edit);
        // Selects the whole text, start in the low word and end in the high word, so the first
        // typed character replaces what the dialog opened with. Callers therefore pass the
        // complete declarations, not an addition to them.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            // For the last piece end is npos; the count is then larger than what remains and
            // substr stops at the end of the text. "a\nb" types a, opens a line, types b and
            // leaves the loop without a trailing line.
            ui.type(text.substr(start, end - start));
            if (end == std::string_view::npos)
                break;
            ui.press(VK_RETURN, with_control);
            start = end + 1;
        }
    }

    // Set by the callback some tests hand to open_sheet, and never cleared by it. A test that
    // opens several sheets has to reset it before each one.
    bool caller_modified = false;
    // Assigned from ui.find after a dialog opens. The handle is kept after the dialog closes,
    // because IsWindow on it is how the tests see that it has gone.
    HWND dialog;
};

TEST_F(Declarations, InstanceVariablesAreStoredOnceTheyCompileAndFillThePasteList)
{
    const ObClassId window = class_of("w_main.srw", "w_main");
    // The callback is how the sheet's caller learns that the window was changed; the test expects
    // it to have run by the time valid declarations are stored.
    const HWND sheet = open_sheet(1013, {[this] { caller_modified = true; }, window});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Instance Variables..."}));
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    ui.screenshot("declare_variables", dialog);
    // The expression ends in an operator with no right operand, so it cannot compile whatever
    // names are known.
    type_declaration("int level = nope +");
    ui.click(GetDlgItem(dialog, IDOK));
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(errors));
    EXPECT_TRUE(IsWindow(dialog));
    // Closing the error list returns to the declarations with nothing stored: a failed compile
    // must leave the object's source as it was.
    EXPECT_EQ(OB_GET_INSTVAR_SOURCE(objects(), window), "");

    // Go To puts the caret on the wrong line of the declarations, not of the script behind them.
    const HWND edit = GetDlgItem(dialog, 100);
    // Two valid lines come first, so that the faulty one is not on the first line, where a caret
    // that never moved would pass the check.
    SetWindowText(edit, "int one = 1\r\nint two = 2\r\nint level = nope +");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.click(ui.find("Go To", ui.find("Compile Errors")));
    EXPECT_FALSE(ui.find("Compile Errors"));
    EXPECT_TRUE(IsWindow(dialog));
    // EM_LINEFROMCHAR counts from zero, so the third line is 2. Counted in the stored block, which
    // begins with "type variables", the same line would be 3.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, LOWORD(SendMessage(edit, EM_GETSEL))), 2);
    EXPECT_EQ(GetFocus(), edit);

    // Replaces all three lines, which is why the stored block below holds level alone and neither
    // one nor two.
    type_declaration("int level = 3");
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(OB_GET_INSTVAR_SOURCE(objects(), window), "type variables\r\nint level = 3\r\nend variables");
    EXPECT_TRUE(caller_modified);

    const HWND instances = GetDlgItem(sheet, 203);
    // The paste list is opened before its items are counted, and Escape closes it again so that
    // the next menu choice starts from the sheet.
    ui.press('4', with_control);
    ASSERT_EQ(SendMessage(instances, CB_GETCOUNT), 1);
    // The list offers the type and name without the initial value, since "= 3" has no place in a
    // pasted reference.
    EXPECT_EQ(combo_text(instances, 0), "int level");
    ui.press(VK_ESCAPE);

    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Instance Variables..."}));
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    // The "type variables" and "end variables" lines belong to storage; on reopening, the dialog
    // shows the text between them.
    EXPECT_EQ(GetDlgItemText(dialog, 100), "int level = 3");
    ui.click(GetDlgItem(dialog, IDCANCEL));
}

// The messages count the lines as the dialog shows them, say which are warnings, and are reached whole
// by scrolling sideways.
TEST_F(Declarations, CompileErrorsNumberTheLinesOfTheDialogAndMarkWarnings)
{
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "w_main")});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Instance Variables..."}));
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    const HWND edit = GetDlgItem(dialog, 100);
    SetWindowText(edit,
        "int one = 1\r\nint two = 2\r\nint three = 3\r\nint x\r\n"
        "int level = a_rather_long_undefined_name_that_the_list_cannot_show_whole_in_its_width_at_all +");
    ui.click(GetDlgItem(dialog, IDOK));
    const HWND errors = ui.find("Compile Errors");
    ASSERT_TRUE(errors);
    const HWND list = GetDlgItem(errors, 100);
    std::vector<std::string> lines;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT); ++i)
        lines.push_back(list_text(list, i));
    ui.screenshot("declare_compile_errors", errors);
    EXPECT_THAT(lines, testing::Contains(testing::StartsWith("w_main.srw:4: Warning C0087: "))) << lines.front();
    const auto error =
        std::ranges::find_if(lines, [](const std::string& line) { return line.find(":5: C") != std::string::npos; });
    ASSERT_NE(error, lines.end()) << lines.front();
    // The extent has to exceed the visible width, otherwise the end of the long message could not
    // be scrolled into view.
    EXPECT_GT(SendMessage(list, LB_GETHORIZONTALEXTENT), GetClientRect(list).width());
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_HSCROLL);

    // The messages were copied in list order, so the distance from the start of the vector is also
    // the index in the list box. Go To acts on the selected entry.
    SendMessage(list, LB_SETCURSEL, error - lines.begin());
    ui.click(ui.find("Go To", errors));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, LOWORD(SendMessage(edit, EM_GETSEL))), 4);
    ui.click(GetDlgItem(dialog, IDCANCEL));
}

// A control's script reaches the window's instance variables, so its list offers them, and goes on
// offering them when the sheet turns to another object of the window.
TEST_F(Declarations, AControlsScriptPastesTheInstanceVariablesOfItsWindow)
{
    // Replaces the objects loaded by SetUp. The variable level is declared in the window, while
    // the script that assigns it belongs to cb_ok, so the sheet opened on the control has to look
    // beyond its own class.
    use_objects({application(""),
        {"w_main.srw",
            "forward\nglobal type w_main from window\nend type\ntype cb_ok from commandbutton within w_main\n"
            "end type\nend forward\n\nglobal type w_main from window\ncb_ok cb_ok\nend type\nglobal w_main w_main\n\n"
            "type variables\nint level\nend variables\n\non w_main.create\nthis.cb_ok=create cb_ok\n"
            "this.Control[]={cb_ok}\nend on\n\ntype cb_ok from commandbutton within w_main\nend type\n\n"
            "on clicked;level = 1\nend on\n"}});
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "cb_ok")});
    ASSERT_TRUE(IsWindow(sheet));
    const HWND instances = GetDlgItem(sheet, 203);
    // Opens the list, copies its items and closes it, leaving the sheet ready for a second call
    // after the object has changed.
    const auto offered = [&] {
        ui.press('4', with_control);
        std::vector<std::string> items;
        for (int i = 0; i < SendMessage(instances, CB_GETCOUNT); ++i)
            items.push_back(combo_text(instances, i));
        ui.press(VK_ESCAPE);
        return items;
    };
    EXPECT_EQ(offered(), (std::vector<std::string>{"int level"}));
    ASSERT_TRUE(ui.choose_menu(sheet, {"Edit", "Select Object..."}));
    const HWND choose = ui.find("Select Object");
    ASSERT_TRUE(choose);
    // OK accepts the entry the dialog opens with; the title checked next confirms that this was
    // w_main.
    ui.click(GetDlgItem(choose, IDOK));
    EXPECT_EQ(GetWindowText(sheet), "Script - open for w_main");
    EXPECT_EQ(offered(), (std::vector<std::string>{"int level"}));
}

TEST_F(Declarations, GlobalVariablesSaveTheApplication)
{
    const HWND sheet = open_sheet(1012, {{}, class_of("app.sra", "app")});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Global Variables..."}));
    dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 100), "long total");
    // The old declaration is typed again because the helper replaces the whole text; leaving it
    // out would remove total.
    type_declaration("long total\nstring greeting = \"hello\"");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    const ObGroupIndex group = context.application->class_id.group;
    // Restoring the group before reading makes the check look at what the restore brings back, not
    // at the text as the dialog left it in memory.
    OB_RESTORE_GROUP(objects(), group);
    EXPECT_NE(OB_GET_GLOBAL_SRC(objects(), class_of("app.sra", "app").group).find("string greeting = \"hello\""),
        std::string::npos);
}

TEST_F(Declarations, LocalExternalFunctionsBelongToTheWindow)
{
    const ObClassId window = class_of("w_main.srw", "w_main");
    const HWND sheet = open_sheet(1013, {{}, window});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Local External Functions..."}));
    dialog = ui.find("Declare Local External Functions");
    ASSERT_TRUE(dialog);
    type_declaration("function long c_labs (long n) library \"libc.so.6\"");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(OB_GET_PROTOTYPE_SOURCE(objects(), window),
        "type prototypes\r\nfunction long c_labs (long n) library \"libc.so.6\"\r\nend prototypes");
    // The same getter on the application must stay empty, which tells a local declaration from one
    // stored with the application.
    EXPECT_EQ(OB_GET_PROTOTYPE_SOURCE(objects(), class_of("app.sra", "app")), "");
}

// The debugging sample: w_main's button script calls the window's own of_sum.
class DeclarationsInTheSample : public Declarations {
protected:
    // Replaces the base setup without calling it, so the "app" application and the plain window
    // are not loaded here. The rest of the fixture, including type_declaration, works on the
    // sample as it does on the small objects.
    void SetUp() override
    {
        std::vector<ObjectSource> sources;
        // Each name serves twice, as the library entry and as the file to read, so the two must
        // stay the same.
        for (const char* entry : {"dbg.sra", "s_point.srs", "f_double.srf", "w_main.srw"})
            sources.push_back({entry, read_file(source_path(std::string("tests/painters/script/debugging/") + entry))});
        use_objects(sources);
        OB_SET_DEFAULT_APPL(objects(), library, "dbg");
        context.application = std::make_shared<PaCurrentApplication>();
        context.application->name = "dbg";
        context.application->library = library;
        context.application->class_id = class_of("dbg.sra", "dbg");
    }

    // Compiles the script as Ctrl+L does; the messages of the Errors list, none when it compiled.
    std::vector<std::string> compile_errors(HWND sheet)
    {
        ui.press('L', with_control);
        std::vector<std::string> errors;
        // The window may not exist before the first failure, or may exist but be hidden; both
        // count as no errors. Without the visibility test, messages left from an earlier compile
        // could be reported again.
        if (const HWND window = sheet_of(sheet).error_window; IsWindow(window) && IsWindowVisible(window))
            for (int n = 0; n < SendMessage(GetDlgItem(window, 1), LB_GETCOUNT); ++n)
                errors.push_back(list_text(GetDlgItem(window, 1), n));
        return errors;
    }

    // The editor window's title carries the "*" that marks a modified script, which is what
    // callers search for.
    std::string status(HWND sheet) { return GetWindowText(sheet_of(sheet).editor_window); }
};

// A local external function is declared beside the window's own functions: the script that calls one of them
// compiles as before. The declaration once hid them ("Unknown function name: of_sum") until the window was saved.
TEST_F(DeclarationsInTheSample, ALocalExternalFunctionLeavesTheWindowsFunctionsCallable)
{
    const ObClassId window = class_of("w_main.srw", "w_main");
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "cb_go")});
    ASSERT_EQ(GetWindowText(sheet), "Script - clicked for cb_go");
    // A baseline: the sample must compile before anything is declared, or the later comparisons
    // would say nothing about the declaration.
    ASSERT_EQ(compile_errors(sheet), std::vector<std::string>{});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Local External Functions..."}));
    dialog = ui.find("Declare Local External Functions");
    ASSERT_TRUE(dialog);
    type_declaration("function long labs (long n) library \"libc.so.6\"");
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(compile_errors(sheet), std::vector<std::string>{});

    // Declared again without it, the external goes and the window's function stays.
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Local External Functions..."}));
    dialog = ui.find("Declare Local External Functions");
    type_declaration("function long c_abs (long n) library \"libc.so.6\"");
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(compile_errors(sheet), std::vector<std::string>{});
    // Focus and caret are set explicitly after the dialog, so the new line lands at the end of the
    // script and not inside an existing statement.
    SetFocus(editor(sheet));
    ui.press(VK_END, with_control);
    ui.type("\nm = labs(m)");
    const std::vector<std::string> errors = compile_errors(sheet);
    // One message exactly: labs is no longer declared, and a second one would mean that of_sum had
    // been lost with it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("labs"), std::string::npos) << errors[0];
    EXPECT_EQ(OB_GET_PROTOTYPE_SOURCE(objects(), window),
        "type prototypes\r\nfunction long c_abs (long n) library \"libc.so.6\"\r\nend prototypes");
}

// Declarations and the window's functions are stored into the window, not into the script: an untouched event
// script shows no "*" after them and closes without asking, while the window's painter learns of the change.
TEST_F(DeclarationsInTheSample, DeclaringFromAnEventScriptLeavesItUnmodified)
{
    struct Step {
        std::string_view script;
        std::vector<std::string> menu;
        std::string dialog;
        // Whether the callback is expected to run. Confirming a declaration dialog reports a
        // change even when its text is left as it opened; visiting a function and returning does
        // not.
        bool window_changed;
    };
    const std::vector<Step> steps = {
        {"w_main", {"Declare", "Instance Variables..."}, "Declare Instance Variables", true},
        {"cb_go", {"Declare", "Global Variables..."}, "Declare Global Variables", true},
        {"cb_go", {"Declare", "Local External Functions..."}, "Declare Local External Functions", true},
        {"w_main", {"Declare", "Window Functions..."}, "Select Function in Window", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dialog);
        caller_modified = false;
        const HWND sheet = open_sheet(1013, {[this] { caller_modified = true; }, class_of("w_main.srw", step.script)});
        ASSERT_TRUE(IsWindow(sheet));
        const std::string text = editor_text(sheet);
        EXPECT_EQ(status(sheet).find('*'), std::string::npos);
        ASSERT_TRUE(ui.choose_menu(sheet, step.menu));
        dialog = ui.find(step.dialog);
        ASSERT_TRUE(dialog);
        if (step.dialog == "Select Function in Window") {
            // The newline acts as Enter and opens the function whose name was typed, so this step
            // leaves the dialog through another sheet.
            ui.type("of_sum\n");
            ui.press('T', with_control); // Return from the function's sheet, nothing typed
        } else {
            ui.press(VK_RETURN); // as the dialog opened
        }
        ASSERT_FALSE(IsWindow(dialog));
        EXPECT_EQ(editor_text(sheet), text);
        EXPECT_EQ(status(sheet).find('*'), std::string::npos) << status(sheet);
        EXPECT_EQ(caller_modified, step.window_changed);
        // Boxes are counted just before closing and compared afterwards, so those raised by
        // earlier steps do not matter.
        const std::size_t boxes = ui.boxes().size();
        SendMessage(sheet, WM_CLOSE);
        // Lets the messages that follow WM_CLOSE be handled before the sheet and the boxes are
        // examined.
        ui.settle();
        EXPECT_FALSE(IsWindow(sheet));
        EXPECT_EQ(ui.boxes().size(), boxes) << "no question for an untouched script";
    }
}

// Both dialogs say so on their own: Enter is OK, and Ctrl+Enter opens a new line.
TEST_F(Declarations, EnterStoresTheDeclarationsAndCtrlEnterOpensALine)
{
    struct Case {
        std::string_view item, title, first, second;
        // The getter that reads back the block this dialog writes; both getters share a signature,
        // so one loop can check the two kinds of declaration.
        std::string (*stored)(ObContext&, ObClassId);
        std::string_view block;
    };
    const Case cases[] = {
        {"Instance Variables...", "Declare Instance Variables", "int one", "int two", OB_GET_INSTVAR_SOURCE,
            "type variables\r\nint one\r\nint two\r\nend variables"},
        {"Local External Functions...", "Declare Local External Functions",
            "function long c_labs (long n) library \"libc.so.6\"", "function long c_abs (long n) library \"libc.so.6\"",
            OB_GET_PROTOTYPE_SOURCE,
            "type prototypes\r\nfunction long c_labs (long n) library \"libc.so.6\"\r\n"
            "function long c_abs (long n) library \"libc.so.6\"\r\nend prototypes"},
    };
    const ObClassId window = class_of("w_main.srw", "w_main");
    const HWND sheet = open_sheet(1013, {{}, window});
    // One sheet serves both cases, because the first dialog has to be gone before the menu is used
    // for the second.
    for (const Case& c : cases) {
        ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", std::string(c.item)}));
        dialog = ui.find(std::string(c.title));
        ASSERT_TRUE(dialog);
        const HWND edit = GetDlgItem(dialog, 100);
        // The edit has the focus from the start, so the typing below needs no SetFocus and tests
        // the dialog as the user meets it.
        EXPECT_EQ(GetFocus(), edit);
        ui.type(c.first);
        ui.press(VK_RETURN, with_control);
        ui.type(c.second);
        ASSERT_TRUE(IsWindow(dialog)) << c.title;
        EXPECT_EQ(GetWindowText(edit), std::string(c.first) + "\r\n" + std::string(c.second));
        ui.press(VK_RETURN);
        EXPECT_FALSE(IsWindow(dialog)) << c.title;
        EXPECT_EQ(c.stored(objects(), window), c.block);
    }
}

TEST_F(Declarations, ADoubleClickOnCursorKeepsTheUnfinishedTextForTheReturn)
{
    // One request is used for both runs: the first leaves the unfinished text in it, and the
    // second resumes from that text.
    PsDeclareRequest request{PsScope::instance, class_of("w_main.srw", "w_main")};
    int result = 0;
    // The call returns when the dialog ends, so ui.start runs it while the test works the
    // controls; result is meaningful once is_running is false.
    ui.start([&] { result = PS_DECLVARIABLEDLG(&context, {}, request); });
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    type_declaration("int a\nint b");
    const HWND edit = GetDlgItem(dialog, 100);
    // "int a" has five characters, so position 5 is the end of the first line, just before its
    // line break. The second run depends on this position being remembered.
    edit_select(edit, 5, 5);
    // A single click must leave the dialog open; the double click is what ends it.
    ui.click(GetDlgItem(dialog, 1000));
    EXPECT_TRUE(IsWindow(dialog));
    const RECT cursor = GetClientRect(GetDlgItem(dialog, 1000));
    ui.double_click(GetDlgItem(dialog, 1000), cursor.center());
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(result, ps_declare_paste_cursor);
    EXPECT_TRUE(request.returning);
    EXPECT_EQ(request.saved_text, "int a\r\nint b");

    // Inserted at the remembered position 5, this text gives "int a", "int c", "int b". Appended
    // at the end, it would have come after "int b".
    request.pasted_text = "\r\nint c";
    ui.start([&] { result = PS_DECLVARIABLEDLG(&context, {}, request); });
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 100), "int a\r\nint c\r\nint b");
    ui.click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(result, ps_declare_cancelled);
}

TEST_F(Declarations, LeavingForTheSqlPainterKeepsTheUnfinishedText)
{
    // Static storage lets the lambda write to it without a capture.
    static int asked_mode = 0;
    // Stands in for the SQL painter: it records the mode it was asked for and returns a null
    // window, as if the painter had failed to open.
    sys_register_painter_entry({"PDV_CREATE", [](HWND, int mode, LPARAM, const void*, SysPainterContext&) {
                                    asked_mode = mode;
                                    return HWND{};
                                }});
    const HWND sheet = open_sheet(1013, {{}, class_of("w_main.srw", "w_main")});
    ASSERT_TRUE(ui.choose_menu(sheet, {"Declare", "Instance Variables..."}));
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    type_declaration("int unfinished");
    const HWND procedure = GetDlgItem(dialog, 1020);
    ui.double_click(procedure, GetClientRect(procedure).center());
    // The mode passed on equals the id of the picture that was double-clicked.
    EXPECT_EQ(asked_mode, 1020);
    // No SQL painter came up, so the dialog is back with the text as it was.
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetDlgItemText(dialog, 100), "int unfinished");
    ui.click(GetDlgItem(dialog, IDCANCEL));
}

// The picture buttons are worked from the keyboard as a double click works them: Tab reaches them, and
// Enter, Space or the caption's letter ends the dialog for the SQL painter.
TEST_F(Declarations, CursorAndProcedureAreChosenByKeys)
{
    struct Case {
        std::vector<std::pair<int, unsigned>> keys;
        int result;
    };
    // From the edit, one Tab reaches the cursor picture and two reach the procedure picture. Enter
    // on a focused picture has to choose it, not act as OK, which the result tells apart.
    const Case cases[] = {
        {{{VK_TAB, no_modifiers}, {VK_RETURN, no_modifiers}}, ps_declare_paste_cursor},
        {{{VK_TAB, no_modifiers}, {VK_TAB, no_modifiers}, {VK_SPACE, no_modifiers}}, ps_declare_paste_procedure},
        {{{'C', with_alt}}, ps_declare_paste_cursor},
        {{{'P', with_alt}}, ps_declare_paste_procedure},
    };
    for (const Case& c : cases) {
        PsDeclareRequest request{PsScope::instance, class_of("w_main.srw", "w_main")};
        int result = 0;
        ui.start([&] { result = PS_DECLVARIABLEDLG(&context, {}, request); });
        dialog = ui.find("Declare Instance Variables");
        ASSERT_TRUE(dialog);
        // Typing also proves that the focus is in the edit, the place from which the Tab steps are
        // counted.
        ui.type("int a");
        for (const auto& [key, modifiers] : c.keys)
            ui.press(key, modifiers);
        EXPECT_FALSE(ui.is_running()) << c.result;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(request.saved_text, "int a") << "the text waits for the return";
        // If the keys did not end the dialog, Escape does, so that the next case starts clean and
        // the call no longer refers to this iteration's request and result.
        if (ui.is_running())
            ui.press(VK_ESCAPE);
    }
    // A further run just for the picture of the focused cursor button; its result is not needed.
    PsDeclareRequest request{PsScope::instance, class_of("w_main.srw", "w_main")};
    ui.start([&] { PS_DECLVARIABLEDLG(&context, {}, request); });
    dialog = ui.find("Declare Instance Variables");
    ASSERT_TRUE(dialog);
    ui.press(VK_TAB);
    ui.screenshot("declare_variables_cursor_focused", dialog);
    ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv::test
