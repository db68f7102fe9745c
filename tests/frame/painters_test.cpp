// The painters that korvane links, opened in the frame as a user opens them.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/sheets.h"

#include "bgraph/graph_kit.h"
#include "compiler/compiler.h"
#include "frame/current_application.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "objmgr/source_entry.h"
#include "painters/preview/preview.h"
#include "painters/script/routines/event_scripts.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/profiles/connection.h"
#include "painters/shared/profiles/profile_file.h"
#include "painters/shared/profiles/profiles.h"
#include "painters/surface/sheet.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/painters.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace kv {
namespace {

// Fixture with one open frame and only two painters registered before it opens. Tests that need
// the others call register_painters themselves.
class Painters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from no profile file, so settings left by an earlier run do not reach the
        // environment opened below.
        delete_file(environment_profile_path());
        // The registry is not part of a context and outlives it, so it is emptied here and again
        // in TearDown. What is registered before sys_open_environment is what the new frame starts
        // with.
        sys_clear_painter_registry();
        ps_register_painter();
        pgft_register_painter();
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The filter holds this and not the context itself, so it follows along when a test closes
        // the environment and puts another in context.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when context may still be null.
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // Declared before ui, so it is destroyed after it: the driver's filter refers to this member.
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(Painters, TheFunctionPainterOpensFromTheFileMenuWithItsMenusAndTools)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Function..."}));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(sheet);
    // Only the start of the class name is compared; whatever follows the prefix is free to differ.
    EXPECT_TRUE(GetClassName(sheet).starts_with("kvwork"));
    ASSERT_TRUE(ui.find("Select Function"));

    // Its own menus, with the frame's Window and Help among them.
    const HMENU bar = GetMenu(context->frame);
    std::vector<std::string> titles;
    for (int item = 0; item < GetMenuItemCount(bar); ++item)
        titles.push_back(GetMenuString(bar, item, MF_BYPOSITION));
    EXPECT_NE(std::ranges::find(titles, "&Window"), titles.end());
    // Window may stand anywhere in the bar, but Help has to be the last title.
    EXPECT_EQ(titles.back(), "&Help");

    // Its tools, with the pictures that go with their commands.
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, 1258), 0);
    // A fixed frame size keeps the picture comparable from run to run.
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("frame_function_painter_1024", context->frame);
    // Select Function is still open at this point; Escape dismisses it before TearDown closes the
    // environment under it.
    ui.press(VK_ESCAPE);
}

// The letters that choose the items of each of the frame's menus, with every painter there.
TEST_F(Painters, TheFramesMenusNameEachPainterInFullAndNoTwoItemsShareALetter)
{
    // SetUp opened this frame with two painters, and the menus are to be read with all of them, so
    // the environment is closed, the registry filled anew and a second one opened. The close has
    // to be explicit: the assignment to context below opens the new environment before it destroys
    // the old object.
    sys_close_environment(*context);
    sys_clear_painter_registry();
    register_painters();
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    // The lambda gets itself as its first argument because it cannot name itself in its own body.
    // Letters are collected per call, so a menu and its popup may use the same letter; only two
    // items of one menu clash. The path serves the failure message alone.
    const auto check = [](auto&& self, HMENU menu, const std::string& path) -> void {
        std::string letters;
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            const std::string text = GetMenuString(menu, item, MF_BYPOSITION);
            // Items without a marked letter, separators among them, are passed over, and so is a
            // mark with nothing after it.
            if (const auto mark = text.find('&'); mark != std::string::npos && mark + 1 < text.size()) {
                // Case is folded because a menu letter works in either case: "Da&tabase..." gives
                // t and would clash with an item marked &T. The cast to unsigned char keeps
                // characters above 127 from reaching tolower as negative numbers.
                const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[mark + 1])));
                // A clash is recorded and the walk goes on, so a single run names all of them.
                EXPECT_EQ(letters.find(letter), std::string::npos) << path << ": " << text;
                letters += letter;
            }
            // GetSubMenu answers null for an item that is no popup, which ends the recursion.
            if (const HMENU popup = GetSubMenu(menu, item))
                self(self, popup, path + " > " + text);
        }
    };
    const HMENU bar = GetMenu(context->frame);
    check(check, bar, "bar");
    const HMENU file = GetSubMenu(bar, 0);
    std::vector<std::string> items;
    for (int item = 0; item < GetMenuItemCount(file); ++item)
        items.push_back(GetMenuString(file, item, MF_BYPOSITION));
    // Only these four have to be present, in whatever order and among whatever other items.
    EXPECT_THAT(items, testing::IsSupersetOf({"&Application...", "&Structure...", "&User Object...", "Da&tabase..."}));
}

// Every tool a painter lists has a picture, and the frame's style and colour bars are shown only for the
// sheets that work with them.
TEST_F(Painters, APaintersToolsHavePicturesAndOnlyItsOwnBarsShow)
{
    // The frame is already open here, so the painters are opened by command below and not through
    // its menus.
    register_painters();
    const PlObjectRequest request{.mode = PlOpenMode::New};
    const HWND menu_sheet = sys_open_painter_command(*context, sys_painter_menu, &request);
    ui.settle();
    ASSERT_TRUE(menu_sheet);
    ASSERT_EQ(sys_active_sheet(*context), menu_sheet);
    SysToolbarQuery query;
    // The sheet writes its commands into query and answers how many it wrote. SendMessage returns
    // only after the sheet has handled the message, so a pointer to a local is good for the call.
    const auto count = SendMessage(menu_sheet, sysm_toolbar_commands, 0, to_lparam(&query));
    // Stops on zero or a negative answer; the cast to size_t in the loop would turn a negative one
    // into a huge length.
    ASSERT_GT(count, 0);
    // Only the entries the sheet counted are looked at; the rest of the array holds no tools.
    for (const std::uint16_t command : std::span(query.commands).first(static_cast<std::size_t>(count))) {
        // Gap and return entries stand in the list among the commands but are exempt from having a
        // picture. A command without one is recognised by the missing-picture name that the lookup
        // gives for it.
        if (command != sys_toolbar_gap && command != sys_toolbar_return)
            EXPECT_NE(sys_tool_picture(command), fn_missing_picture_name) << command;
    }
    const auto frame = sys_frame_record(*context);
    // Asks the toolbar afresh at each call, so the same lambda serves before and after the active
    // sheet changes.
    const auto shown = [&](int group) { return FN_TOOLGROUPINFO(*context->toolbar, group).visible; };
    EXPECT_FALSE(shown(frame->style_bar));
    EXPECT_FALSE(shown(frame->color_bar));
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("frame_menu_painter_800", context->frame);

    // A window sheet works with both; they go again when the menu sheet is brought back.
    const HWND window_sheet = sys_sheet_of(sys_open_painter_command(*context, sys_painter_window, &request));
    ui.settle();
    ASSERT_TRUE(window_sheet);
    ASSERT_EQ(sys_active_sheet(*context), window_sheet);
    EXPECT_TRUE(shown(frame->style_bar));
    EXPECT_TRUE(shown(frame->color_bar));
    // WM_MDIACTIVATE goes to the MDI client and carries the child to bring forward in wParam.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, menu_sheet.value);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), menu_sheet);
    EXPECT_FALSE(shown(frame->style_bar));
    EXPECT_FALSE(shown(frame->color_bar));
}

TEST_F(Painters, DebugHandsTheCurrentApplicationToTheDebugger)
{
    const std::string library = test::scratch_path("debugged.kvl");
    delete_file(library);
    ProjectBuilder builder(library);
    const std::vector<SourceFile> files = {
        {"app.sra", "global type app from application\nend type\nglobal app app\non open;int i\ni = 1\nend on\n"}};
    ASSERT_TRUE(builder.build_library(files));
    const std::string libraries[] = {library};
    // The fixture opens its environment without a library or an application, so both are set by
    // hand: the list lets names be found in the new library, and the current application is what
    // Debug hands over.
    OB_SET_LIBLIST(*context->ob_context, libraries);
    context->application =
        std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});

    // Ctrl+D is the key for Debug, so this passes through the message filter that SetUp installed.
    ui.press('D', test::with_control);
    ui.settle();
    // The frame answers with a window handle in the low 16 bits, or zero when it has no such
    // sheet, which the next line catches.
    const HWND debugger{static_cast<uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1017))};
    ASSERT_TRUE(debugger);
    EXPECT_EQ(sys_active_sheet(*context), debugger);
    ui.screenshot("frame_debugger", context->frame);
    // With no stops it asks first which script to show: the application's open event.
    const HWND select = ui.find("Select Script");
    ASSERT_TRUE(select);
    ui.screenshot("debugger_select_script", select);
    // The two labels head the two columns of the one list under them.
    const RECT first = GetWindowRect(GetDlgItem(select, 104));
    const RECT second = GetWindowRect(GetDlgItem(select, 105));
    const RECT scripts = GetWindowRect(GetDlgItem(select, 106));
    EXPECT_EQ(first.top, second.top);
    EXPECT_LE(first.right, second.left);
    EXPECT_LE(second.bottom, scripts.top);
    EXPECT_LT(second.left, scripts.right);
    SendDlgItemMessage(select, 100, CB_SETCURSEL, 0);
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a
    // user's choice would cause is sent by hand. The control's id travels in wParam, its handle
    // and the code together in lParam.
    SendMessage(select, WM_COMMAND, 100, MAKELONG(GetDlgItem(select, 100).value, CBN_SELCHANGE));
    // The application has a script for open and no other, so one entry is expected in each list.
    // If a message box came up instead, its text is shown with the failure.
    EXPECT_EQ(SendDlgItemMessage(select, 103, LB_GETCOUNT), 1);
    EXPECT_EQ(SendDlgItemMessage(select, 106, LB_GETCOUNT), 1) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ui.press(VK_RETURN);
    EXPECT_EQ(GetWindowText(debugger), "Debug - open for app");

    // Debug again brings the same debugger forward.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Cascade"}));
    // Counted after the first Debug, so only a box that the second one brings up would make the
    // difference.
    const std::size_t boxes = ui.boxes().size();
    ui.press('D', test::with_control);
    EXPECT_EQ(sys_active_sheet(*context), debugger);
    EXPECT_EQ(ui.boxes().size(), boxes);
}

// A run that compiles a script with an error lists it. Go To opens the object's painter, which opens the
// script painter on that script with the caret on the line.
class GoToLine : public Painters {
protected:
    // Adds an application with an open and a close script to the given files, builds the library
    // and makes that application current. The files are taken by value because the application is
    // appended to them.
    void build(std::vector<SourceFile> files)
    {
        register_painters();
        library = test::scratch_path("go_to.kvl");
        delete_file(library);
        files.push_back({"app.sra",
            "global type app from application\nend type\nglobal app app\non open;int i\nend on\n"
            "on close;int j\nend on\n"});
        ProjectBuilder builder(library);
        ASSERT_TRUE(builder.build_library(files));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
    }

    // The event changed and not yet compiled, with the third line of its body wrong; another event was the
    // last one looked at, which the script painter would show first. The head stands alone on its line as
    // in source read from a file, or goes on with the body as the script painter writes it.
    enum class Head { alone, with_body };
    void break_event(ObClassId id, std::string_view event, std::string_view other_event, Head head)
    {
        ObContext& objects = *context->ob_context;
        const std::vector<std::string> routines = OB_GET_ROUTINE_NAMES(objects, id);
        // A name that is not there gives the number of routines: with open and close in the list,
        // close is 1 and a missing name is 2. The check below relies on that.
        const auto index = [&](std::string_view name) {
            return static_cast<int>(std::ranges::find(routines, name) - routines.begin());
        };
        ASSERT_LT(index(event), static_cast<int>(routines.size()));
        // With the head alone the source starts "on clicked", then "int i" on the next line; with
        // the body it starts "on open;int i". The wrong statement is then the fourth or the third
        // line of the source, but in both cases the third line of the body.
        const std::string_view after_head = head == Head::alone ? "\r\n" : ";";
        OB_STORE_ROUTINE_SRC(objects, id, index(event),
            fmt::format("on {}{}int i\r\ni = 1\r\ni = undeclared_thing\r\nend on", event, after_head));
        // Read for its effect and not its result: it makes the other event the last one looked at.
        // It has to follow the store, or the broken event would be the last.
        OB_GET_ROUTINE_SRC(objects, id, index(other_event));
        // The new source was stored in the object and not in the library, and this marks the group
        // as having changes that are not saved.
        ob_group_item(objects, id.group)->group->unsaved_changes = true;
    }

    void expect_go_to_third_line_of(std::string_view event)
    {
        // Ctrl+R starts the run, whose compile fails on the undeclared name and brings up the
        // error list.
        ui.press('R', test::with_control);
        const HWND list = ui.find("Compile Errors");
        ASSERT_TRUE(list);
        ui.click(ui.find("Go To", list));
        ui.settle();
        const HWND scripts = sys_active_sheet(*context);
        // The sheet lookup gives null when the active sheet is not a script painter; the window's
        // title then tells what came up in its place.
        PsSheet* sheet = ps_sheet(scripts);
        ASSERT_TRUE(sheet) << GetWindowText(scripts);
        EXPECT_EQ(ps_event_name(*context->ob_context, sheet->object_class, sheet->event_index), event);
        // EM_GETSEL packs the start of the selection into the low word, which is the caret's place
        // when nothing is selected.
        const auto caret = static_cast<int>(LOWORD(SendMessage(sheet->editor, EM_GETSEL)));
        // Lines are counted within the script's body: int i is 0, i = 1 is 1 and the undeclared
        // name is on 2, whichever way the head was written.
        EXPECT_EQ(SendMessage(sheet->editor, EM_LINEFROMCHAR, caret), 2) << "the third line, counted from 0";
        EXPECT_EQ(GetFocus(), sheet->editor);
    }

    std::string library;
};

TEST_F(GoToLine, InAnEventOfTheApplication)
{
    // No files of its own: the application that build adds is the whole library.
    build({});
    const ObClassId app = OB_GLOBAL_REFERENCE_IN_LIB(*context->ob_context, "app", library, class_application);
    ASSERT_FALSE(app.is_none());
    break_event(app, "open", "close", Head::with_body);
    expect_go_to_third_line_of("open");
    ui.screenshot("frame_go_to_script_line", context->frame);
}

TEST_F(GoToLine, InAnEventOfAControlOfAWindow)
{
    build({{"w_main.srw", R"(forward
global type w_main from window
end type
type cb_1 from commandbutton within w_main
end type
end forward

global type w_main from window
int Width=1200
int Height=800
cb_1 cb_1
end type
global w_main w_main

on w_main.create
this.cb_1=create cb_1
this.Control[]={cb_1}
end on

on w_main.destroy
destroy(this.cb_1)
end on

type cb_1 from commandbutton within w_main
int X=100
int Y=100
int Width=400
int Height=100
string Text="Press"
end type

on clicked
int k
end on

on getfocus
int m
end on
)"}});
    ObContext& objects = *context->ob_context;
    const ObClassId window = OB_GLOBAL_REFERENCE_IN_LIB(objects, "w_main", library, class_window);
    ASSERT_FALSE(window.is_none());
    // The button's type is declared inside the window, so it is looked up in the window's group
    // and not in the library.
    const ObClassId button = OB_CLASS_REFERENCE(objects, window.group, "cb_1");
    ASSERT_FALSE(button.is_none());
    break_event(button, "clicked", "getfocus", Head::alone);
    expect_go_to_third_line_of("clicked");
}

TEST_F(Painters, AButtonOfTheUsersTakesItsFunctionFromTheGridformPaintersDialog)
{
    register_painters();
    const FnToolGroupRef bar = *std::ranges::find_if(context->toolbar->groups,
        [&](const FnToolGroupRef& group) { return group->id == sys_frame_record(*context)->painter_bar; });
    // A double click on the bar itself, four pixels in from its right edge, opens the dialog that
    // customizes it.
    ui.double_click(bar->window, {GetClientRect(bar->window).right - 4, 4});
    const HWND customize = ui.find("Customize Painter Bar");
    ASSERT_TRUE(customize);
    ui.click(ui.find("Function...", customize));
    const HWND functions = ui.find("Function for Toolbar");
    ASSERT_TRUE(functions);
    ui.screenshot("painter_bar_function", functions);
    SendDlgItemMessage(functions, 110, LB_SETCURSEL, 4);
    // LB_SETCURSEL sends no notification either, so the dialog is told of the choice by hand.
    // Index 4 is the fifth function in the list, which the last check expects to be max.
    SendMessage(functions, WM_COMMAND, 110, MAKELONG(GetDlgItem(functions, 110).value, LBN_SELCHANGE));
    // The function dialog lies over the customize dialog and is closed first; the second OK then
    // accepts the bar with the new button.
    ui.click(ui.find("OK", functions));
    ui.click(ui.find("OK", customize));
    ui.settle();
    const auto& items = sys_frame_record(*context)->bar_items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[1], (SysBarItem{sys_first_custom_command, SysCustomButton::Function, "max"}));
}

// The graph dialogs of every painter list the catalog's display formats, signing on to read them.
TEST_F(Painters, TheGraphDialogsListTheCatalogsDisplayFormats)
{
    // The tools are one shared record. Emptying it first makes sure that what is found below was
    // put there by register_painters and not by an earlier test.
    bgr_environment_tools() = {};
    register_painters();
    const BgrEnvironmentTools& tools = bgr_environment_tools();
    ASSERT_TRUE(tools.load_formats);
    ASSERT_TRUE(tools.edit_format);

    const test::TestDatabase database;
    // The settings are written before the formats are asked for, because load_formats signs on
    // with them; no connection is opened here beforehand.
    pdx_set_profile_string(pdx_database_section, "DBMS", "ODBC");
    pdx_set_profile_string(pdx_database_section, "DbParm", database.dbparm());
    // Created without WS_VISIBLE, as only its contents matter. It starts empty, so the count below
    // is exactly what load_formats added.
    const HWND combo = CreateWindow("combobox", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 120, 90, context->frame);
    tools.load_formats(context->frame, context.get(), combo, BgrFormatType::number);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT), 12);
    DestroyWindow(combo);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// A window's function renamed in the function sheet that works for the window painter, and the window then
// closed without saving: the rename goes with the window's other changes, and what calls the function still
// compiles.
class WindowFunctions : public Painters {
protected:
    // The base fixture opens the environment first, since the library list and the current
    // application are set on its context.
    void SetUp() override
    {
        Painters::SetUp();
        register_painters();
        delete_file(library);
        ProjectBuilder builder(library);
        // w_caller calls run_command on w_main by name. If the rename to n outlived the window's
        // discarded changes, that call would no longer compile.
        ASSERT_TRUE(builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"},
            {"w_main.srw",
                "global type w_main from window\nend type\nglobal w_main w_main\n\nforward prototypes\n"
                "public function integer run_command ()\nend prototypes\n\n"
                "public function integer run_command ();return 1\nend function\n"},
            {"w_caller.srw",
                "global type w_caller from window\nend type\nglobal w_caller w_caller\n\n"
                "on open\nw_main.run_command()\nend on\n"}}));
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        const PlObjectRequest request{.name = "w_main", .library = library, .mode = PlOpenMode::Open};
        painter = sys_open_painter_command(*context, sys_painter_window, &request);
        ui.settle();
        ASSERT_TRUE(painter);
    }

    // Declare, Window Functions, run_command, and then Save As under the name n.
    HWND rename_run_command()
    {
        // The checks in here are EXPECT and not ASSERT because a fatal assertion needs a function
        // that returns void.
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Declare", "Window Functions..."}));
        EXPECT_TRUE(ui.find("Select Function in Window"));
        // The newline is the Enter key, which accepts the typed name.
        ui.type("run_command\n");
        const HWND functions = sys_active_sheet(*context);
        EXPECT_EQ(GetWindowText(functions), "Function - run_command for w_main");
        EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Save As..."}));
        const HWND save_as = ui.find("Save Function in Window");
        EXPECT_TRUE(save_as);
        // Selects the name already in the field, so that n replaces it and is not added to it.
        ui.press('A', test::with_control);
        ui.type("n\n");
        // The dialog closing shows that the name was accepted; the sheet's title must then carry
        // it.
        EXPECT_FALSE(IsWindow(save_as));
        EXPECT_EQ(GetWindowText(functions), "Function - n for w_main");
        return functions;
    }

    void close_painter_without_saving()
    {
        // Ctrl+F4 closes the active sheet, and after a rename that may be the function sheet, so
        // the painter is brought forward first.
        SendMessage(context->mdi_client, WM_MDIACTIVATE, painter.value);
        // The answer is prepared before the key is pressed, because the box comes up while the key
        // is being handled and waits for it.
        ui.answer_box(IDNO);
        ui.press(VK_F4, test::with_control);
        ui.settle();
        EXPECT_FALSE(IsWindow(painter));
        ASSERT_FALSE(ui.boxes().empty());
        // The question itself matters: it shows that the renamed function counts as a change to
        // the window, although nothing else in the window was touched.
        EXPECT_EQ(ui.boxes().back().text, "Save changes to \n" + library + "(w_main)?");
    }

    void expect_the_caller_compiles()
    {
        ObContext& objects = *context->ob_context;
        const ObModeScope mode(objects, ObContextMode::Compile);
        EXPECT_TRUE(OB_COMPILE_LIB_ENTRY(objects, library, "w_caller.win"))
            << (CM_GET_ERROR_LIST(*context->compiler).empty() ? "" : CM_GET_ERROR_LIST(*context->compiler)[0].text);
        const ObClassId window = OB_GLOBAL_REFERENCE_IN_LIB(objects, "w_main", library, class_window);
        // The whole list is compared, so neither a leftover n nor a second copy beside run_command
        // would pass.
        EXPECT_EQ(OB_GET_FUNCTION_NAMES(objects, window), (std::vector<std::string>{"run_command"}));
    }

    const std::string library = test::scratch_path("functions.kvl");
    HWND painter;
};

TEST_F(WindowFunctions, ARenameStoredInTheWindowGoesWhenTheWindowIsNotSaved)
{
    const HWND functions = rename_run_command();
    // The function sheet is active after the rename, so this closes it and leaves the window
    // painter open.
    ui.press(VK_F4, test::with_control);
    ASSERT_FALSE(IsWindow(functions));
    close_painter_without_saving();
    expect_the_caller_compiles();
}

TEST_F(WindowFunctions, TheFunctionSheetClosesBeforeTheWindowPainterThatItWorksFor)
{
    const HWND functions = rename_run_command();
    // The function sheet is still open here; closing the painter has to take it along.
    close_painter_without_saving();
    EXPECT_FALSE(IsWindow(functions));
    expect_the_caller_compiles();
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// A window whose script holds embedded SQL, changed and saved in an environment where no painter has
// connected yet: the compile signs on with the settings of section Database, and when they cannot
// connect it says so as it always has and the window stays changed.
class EmbeddedSqlSave : public testing::Test {
protected:
    void SetUp() override
    {
        delete_file(environment_profile_path());
        sys_clear_painter_registry();
        register_painters();
        // The table is created before the build, since the script in w_orders selects from it.
        database.run("create table orders (id integer)");
        delete_file(library);
        // The builder connects on its own string. The environment opened later has no part in that
        // connection and starts without one.
        ProjectBuilder builder(library, database.connect_string());
        ASSERT_TRUE(builder.build_library({{"app.sra",
                                               "forward\nglobal transaction sqlca\nend forward\n\n"
                                               "global type app from application\nend type\nglobal app app\n"},
            {"w_orders.srw",
                "global type w_orders from window\nboolean TitleBar=true\nstring Title=\"Orders\"\nend type\n"
                "global w_orders w_orders\n\n"
                "on open\nint n\nselect count(*) into :n from orders;\nend on\n"}}))
            << (builder.errors().empty() ? "" : builder.errors().front());
        // As `korvane edit embedded_sql.kvl app` starts.
        context = sys_open_environment({.library = library, .application = "app"});
        ASSERT_TRUE(context);
        ASSERT_TRUE(context->application);
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    void set_database(std::string_view dbparm, std::string_view stay_connected)
    {
        pdx_set_profile_string(pdx_database_section, "DBMS", "ODBC");
        pdx_set_profile_string(pdx_database_section, "DbParm", dbparm);
        pdx_set_profile_string(pdx_database_section, "StayConnected", stay_connected);
    }

    // Opens the window, retitles it and saves it with File Save. Answers the painter's sheet.
    KvwsSheet* retitle_and_save(const std::string& title)
    {
        const PlObjectRequest request{.name = "w_orders", .library = library, .mode = PlOpenMode::Open};
        const HWND painter = sys_open_painter_command(*context, sys_painter_window, &request);
        ui.settle();
        KvwsSheet* sheet = painter ? kvws_find_sheet(painter) : nullptr;
        if (!sheet)
            return nullptr;
        // The title is written straight into the sheet's record, so the changed flag is set by
        // hand as well. The test reads that flag afterwards to see whether the save went through.
        sheet->main_object.title = title;
        sheet->modified = true;
        EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        ui.settle();
        return sheet;
    }

    // Reads the entry back from the library file, not from the open painter. It is empty when the
    // library cannot be opened, so a search for the title then fails.
    std::string stored_source() const
    {
        std::string text;
        if (LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read))
            lmi_load_entry(*handle, "w_orders.srw", text);
        return text;
    }

    // Gives the lines of the Compile Errors window, or none when that window is not open.
    std::vector<std::string> listed_errors()
    {
        std::vector<std::string> lines;
        const HWND list = ui.find("Compile Errors");
        if (!list)
            return lines;
        const HWND items = GetDlgItem(list, 100);
        const auto count = SendMessage(items, LB_GETCOUNT);
        for (LRESULT index = 0; index < count; ++index)
            lines.push_back(list_text(items, static_cast<int>(index)));
        return lines;
    }

    const std::string library = test::scratch_path("embedded_sql.kvl");
    test::TestDatabase database;
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(EmbeddedSqlSave, SignsOnWithTheCurrentSettingsOrSaysItCannot)
{
    // The file lies in a directory that does not exist, so SQLite cannot create the database when
    // it connects.
    const std::string unreachable = "ConnectString='Driver=SQLite3;Database=/nonexistent/orders.db'";
    enum class Painter : bool { not_connected, connected };
    // Each row gives the settings, whether a painter signs on first, and what is expected after
    // the save. The second and third rows differ only in that sign-on: without it the compile's
    // own connection is dropped at the end, with it the painter's remains.
    const struct {
        std::string dbparm;
        std::string_view stay_connected;
        Painter painter;
        bool saved;
        bool connected_after;
    } cases[] = {
        {database.dbparm(), "1", Painter::not_connected, true, true},
        {database.dbparm(), "0", Painter::not_connected, true, false},
        {database.dbparm(), "0", Painter::connected, true, true},
        {unreachable, "1", Painter::not_connected, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.dbparm + " StayConnected=" + std::string(each.stay_connected));
        set_database(each.dbparm, each.stay_connected);
        // This sign-on counts as one use of the connection. The compile must give back only its
        // own, which leaves the count at 1.
        if (each.painter == Painter::connected)
            ASSERT_TRUE(PDX_SIGNON(*context, "Database", {}, PdxSignonMode::current_settings));
        const std::size_t boxes = ui.boxes().size();
        // The row's position gives each case its own title, Orders 0 to Orders 3. In the last case
        // the library still holds Orders 2 from the case before, so finding Orders 3 would mean
        // that the failed save had written.
        const std::string title = "Orders " + std::to_string(&each - cases);
        KvwsSheet* sheet = retitle_and_save(title);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(ui.boxes().size(), boxes) << "a compile asks nothing and shows no box";
        EXPECT_EQ(!sheet->modified, each.saved);
        EXPECT_EQ(stored_source().find(title) != std::string::npos, each.saved);
        const std::vector<std::string> errors = listed_errors();
        // The first error is read only when the check fails, and then there is at least one.
        if (each.saved)
            EXPECT_TRUE(errors.empty()) << errors.front();
        else
            EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("Cannot compile without valid database signon")));
        EXPECT_EQ(context->connection != nullptr, each.connected_after);
        EXPECT_EQ(context->connection_uses, each.connected_after ? 1 : 0)
            << "the compile signed off what it signed on, and the painter's sign-on stands";
        if (const HWND list = ui.find("Compile Errors")) {
            ui.screenshot("embedded_sql_save_without_signon", list);
            ui.click(ui.find("Close", list));
            ui.settle();
        }
        // Clears the flag that a failed save leaves set, so that closing the painter asks no
        // question. The sheet is not used after the close.
        sheet->modified = false;
        ui.press(VK_F4, test::with_control);
        ui.settle();
        // With StayConnected at 1 a sign-off may leave the connection open, as the first case
        // expects of the compile. Setting it to 0 first makes the sign-off below final, so the
        // next case starts without a connection.
        pdx_set_profile_string(pdx_database_section, "StayConnected", "0");
        PDX_SIGNOFF(*context);
        ASSERT_FALSE(context->connection);
    }
}

} // namespace
} // namespace kv
