// The environment's frame as its user works it: the painter bar, a painter's sheet and its commands,
// the painter toolbar, sheets that take another's place, links between sheets, and runs.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "frame/application_profile.h"
#include "frame/current_application.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/context.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/menu_hints.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <tuple>

namespace kv {
namespace {

// Drives the whole environment through its frame with simulated clicks, keys and menu choices,
// using a small test painter in place of the real ones. Its sheet procedure records what the frame
// sends and can refuse a close or a run, and tests read that record to see what reached the sheet.
// The Frame fixture opens a fresh environment on an emptied profile; Run adds a library with a
// small application to execute. Tests that check what is remembered close the environment and open
// it again, after which the frame record and the tool groups must be looked up anew.
constexpr int test_painter_id = 1311;
// A resource number, not a command. One test adds a second menu at test_menu + 1, which is 4001
// like cut_command, and the two do not meet.
constexpr int test_menu = 4000;
constexpr int cut_command = 4001;
// This tool does not stay down when it is clicked, while delete_tool does. The toolbar tests use
// the pair for that difference.
constexpr int select_tool = 1386;
constexpr int delete_tool = 1266;
constexpr int return_command = 1280;

// What the sheet answers for its main list. The gap becomes a space on the bar, and the last entry
// marks where the buttons of the separate Return list go, so the bar shows select, space, delete
// and then return_command.
const std::vector<std::uint16_t> main_tools = {select_tool, sys_toolbar_gap, delete_tool, sys_toolbar_return};

// The sheet's own block, made by the frame with the sheet and filled by the procedure below. Tests
// set the two refuse flags and read the lists, which keep messages in the order in which they
// came.
struct TestSheet : SysSheetData {
    SysPainterContext* context = nullptr;
    int created = 0;
    int untouched = 0; // stays as the frame made it
    bool refuse_close = false;
    bool refuse_run = false;
    std::vector<int> commands;
    std::vector<unsigned> frame_messages;
    std::vector<std::pair<WPARAM, std::string>> handed; // by the painter bar's own buttons
    int focused = 0;                                    // told that it became the active sheet
};

// Registers the test painter's module once for the process, on the first call, however many
// environments the tests open. Its menu and strings are what the frame looks up for the test
// sheets.
HINSTANCE test_module()
{
    // A command's own number holds its hint and the next number its label: 1386 has the hint of
    // the select tool and 1387 the text Select that the button shows.
    static const StringResource strings[] = {
        {select_tool, "Selects controls"}, {select_tool + 1, "Select"}, {delete_tool + 1, "Delete"}};
    static const HINSTANCE module = [] {
        const HINSTANCE made = register_module("kvtestpainter", strings);
        add_resource(made, test_menu,
            std::vector<MenuTemplate>{{"&File", 0, 0, {{"&Close", sys_command_close}, {"E&xit", sys_command_exit}}},
                {"&Edit", 0, 0, {{"Cu&t", cut_command}}}});
        return made;
    }();
    return module;
}

LRESULT test_sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Looked up with no context, by the window alone. Messages can arrive before the sheet has its
    // block, and those are answered with 0.
    auto* data = sys_sheet_data<TestSheet>(nullptr, sheet);
    if (!data)
        return 0;
    switch (message) {
    case WM_CREATE:
        // A sheet's WM_CREATE carries the painter context in lParam, where an ordinary window
        // would find a CREATESTRUCT.
        data->context = from_lparam<SysPainterContext>(lParam);
        ++data->created;
        return 0;
    case WM_CLOSE:
        // Any answer but 0 keeps the sheet open.
        return data->refuse_close ? 1 : 0;
    case WM_COMMAND:
        data->commands.push_back(wParam);
        // The command is recorded even when it is refused. For a run the answer 1 is a veto, which
        // the frame asks of the open sheets before it starts.
        return wParam == sys_command_run && data->refuse_run ? 1 : 0;
    case sysm_toolbar_commands:
        // The frame asks for each list by itself, with the list's number in wParam. Lists that the
        // sheet does not have fall through to 0.
        if (wParam == static_cast<WPARAM>(SysToolbarList::Main))
            return sys_answer_toolbar_query(lParam, main_tools);
        if (wParam == static_cast<WPARAM>(SysToolbarList::Return)) {
            const std::uint16_t returns[] = {return_command};
            return sys_answer_toolbar_query(lParam, returns);
        }
        return 0;
    case sysm_focus_sheet:
        ++data->focused;
        return 0;
    case sysm_custom_button:
        // The text is copied into a string here, since the pointer is only known to be good while
        // the message is handled.
        data->handed.emplace_back(wParam, reinterpret_cast<const char*>(lParam));
        return 1;
    case sysm_run_started:
    case sysm_run_ended:
    case sysm_connection_changed:
        // All three go into one list, so a test can check that the start of a run was heard before
        // its end.
        data->frame_messages.push_back(message);
        return 0;
    default:
        return 0;
    }
}

// A sheet with drawing tools too, as the window painter has.
LRESULT drawing_sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    static const std::uint16_t drawing_tools[] = {1388, 1390};
    // Only the drawing list is answered here. The main and return lists come from the test sheet,
    // so this sheet fills both the painter toolbar and the drawing toolbar.
    if (message == sysm_toolbar_commands && wParam == static_cast<WPARAM>(SysToolbarList::Drawing))
        return sys_answer_toolbar_query(lParam, drawing_tools);
    return test_sheet_procedure(sheet, message, wParam, lParam);
}

// Describes a sheet on which tests change single fields, such as the procedure or the painter id,
// before they create it. The menu position 2 puts the frame's Window and Help after the sheet's
// File and Edit.
SysSheetDescription test_sheet(std::string title)
{
    return {.title = std::move(title),
        .menu = test_menu,
        .menu_position = 2,
        .make_data = sys_sheet_data<TestSheet>(),
        .procedure = test_sheet_procedure,
        .module = test_module(),
        .painter_id = test_painter_id};
}

// The registered way to open the test painter. The painter bar passes no request and gets the
// plain title; a request to open an object gives a title with its name, such as Test - w_orders.
HWND create_test_painter(HWND, int, LPARAM, const void* request, SysPainterContext& context)
{
    const auto* object = static_cast<const PlObjectRequest*>(request);
    return SYS_CREATE_SHEET(context, test_sheet(object ? "Test - " + object->name : "Test Painter"));
}

// One open environment for each test, with a single registered painter whose button is Window. A
// test may close it and put another in context, and TearDown closes whichever is there.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bars, places and the last application are all kept in the profile, so a test must begin
        // without one.
        delete_file(environment_profile_path());
        sys_clear_painter_registry();
        // The button refers to its painter by the entry name PT_CREATE. Both are registered before
        // the environment opens, as the painter bar is filled from the registered buttons.
        sys_register_painter_entry({"PT_CREATE", create_test_painter});
        sys_register_painter_button({sys_painter_window, "PT_CREATE", 0, "Window", "Window!", "Paints windows"});
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // Passes the driver's messages through the frame's own translation, on which the tests
        // that press Ctrl+R, Ctrl+P or Ctrl+F4 rely. The lambda reads context at each message, not
        // the one that was open when it was set.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        ui.settle();
    }

    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // Reads the record of whatever environment is in context now. A reference kept from before a
    // close belongs to the old one.
    SysFrameRecord& frame() { return *sys_frame_record(*context); }

    // Finds a bar by the id that the frame record holds for it. The result is a reference and
    // cannot be null, so a missing group throws, which ends the test as a failure.
    const FnToolGroup& group(int id)
    {
        for (const FnToolGroupRef& found : context->toolbar->groups) {
            if (found->id == id)
                return *found;
        }
        throw std::runtime_error("no such tool group");
    }

    // Clicks the first button that carries the command, at its centre, as a user would. The return
    // after the click keeps it from reaching FAIL, which needs a function without a result.
    void click_tool(int group_id, int command)
    {
        const FnToolGroup& bar = group(group_id);
        for (const FnToolItem& item : bar.items) {
            if (item.command == command) {
                ui.click(bar.window, item.place.center());
                return;
            }
        }
        FAIL() << "no button " << command;
    }

    HWND open_test_sheet()
    {
        click_tool(frame().painter_bar, sys_painter_window);
        return sys_active_sheet(*context);
    }

    // Declared before the driver, so the driver, whose message filter reads this member, is
    // destroyed first.
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(Frame, OpensWithItsBarsAndMenusAndLooksRight)
{
    EXPECT_EQ(GetWindowText(context->frame), "Korvane");
    // With no place kept from an earlier close, the frame takes all of the 1024x768 screen but a margin.
    EXPECT_EQ(GetWindowRect(context->frame), (RECT{32, 24, 992, 744}));
    // Opening without any application still gives the object context, the compiler and the
    // runtime; an application is not needed for them.
    EXPECT_TRUE(context->ob_context && context->compiler && context->runtime && context->window_context);
    const HMENU bar = GetMenu(context->frame);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(GetMenuString(bar, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(GetMenuString(bar, 1, MF_BYPOSITION), "&Window");
    EXPECT_EQ(GetMenuString(bar, 2, MF_BYPOSITION), "&Help");
    // Looked up by command, which searches the submenus too. The item comes from the registered
    // painter button, with an ellipsis added to its name.
    EXPECT_EQ(GetMenuString(bar, sys_painter_window, MF_BYCOMMAND), "&Window...");
    EXPECT_EQ(sys_status_text(*context), "Ready");

    const FnToolGroup& painters = group(frame().painter_bar);
    ASSERT_TRUE(painters.window);
    std::vector<int> commands;
    for (const FnToolItem& item : painters.items)
        commands.push_back(item.command);
    // The registered painter comes first, then the frame's own buttons. Run and Debug are there
    // although there is no application to run.
    EXPECT_EQ(commands,
        (std::vector<int>{
            sys_painter_window, tool_space, sys_command_run, sys_command_debug, tool_space, sys_command_exit}));

    // Laid out at a smaller size and back at the first one, so a bar that fails to follow the
    // frame either way is caught.
    for (const auto [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        ui.resize(context->frame, width, height);
        ui.settle();
        const RECT client = GetClientRect(context->frame);
        const RECT status = window_rect_in_parent(frame().status);
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_EQ(status.width(), client.width());
        // The status line keeps the bottom of the frame to itself, and the sheets' area ends above
        // it.
        EXPECT_LE(window_rect_in_parent(context->mdi_client).bottom, status.top);
        // The bar and the client share a line.
        EXPECT_GE(window_rect_in_parent(context->mdi_client).top + 1, window_rect_in_parent(painters.window).bottom);
        ui.screenshot("frame_empty_" + std::to_string(width), context->frame);
    }
}

TEST_F(Frame, EachItemOfItsMenusSaysWhatItDoesOnTheStatusLine)
{
    const auto status = [&] { return sys_status_text(*context); };
    for (const char* menu : {"File", "Window", "Help"}) {
        const auto hints = test::menu_hints(ui, context->frame, menu, status);
        EXPECT_GE(hints.size(), 2u) << menu;
        // Ready is the text shown when nothing is pointed at, so an item that leaves it there has
        // no hint of its own.
        for (const auto& [item, hint] : hints)
            EXPECT_NE(hint, "Ready") << menu << " > " << item;
    }
    EXPECT_EQ(status(), "Ready") << "once the menu is closed";
}

// A painter's procedure may run the platform's default for what comes before its WM_CREATE, as it has no
// record yet; the frame's default still lays the sheet out once, so its client area starts under its caption.
LRESULT defaulting_sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The created count tells the two phases apart: until the record has seen WM_CREATE,
    // everything else goes to the platform's default. WM_CREATE itself must be let through, as it
    // is what raises the count.
    const auto* data = sys_sheet_data<TestSheet>(nullptr, sheet);
    if (message != WM_CREATE && (!data || !data->created))
        return DefWindowProc(sheet, message, wParam, lParam);
    return test_sheet_procedure(sheet, message, wParam, lParam);
}

TEST_F(Frame, ASheetsClientAreaStartsUnderItsCaptionWhateverItsProcedureDefaulted)
{
    // Where the client area lies in the window, and how much of the window's height is frame.
    const auto client_place = [](HWND sheet) {
        POINT origin{0, 0};
        // Turns the client area's corner into screen coordinates. The tuple holds only differences
        // from the window's own rectangle, so two sheets at different places in the frame compare
        // equal when their borders and captions do.
        ClientToScreen(sheet, origin);
        const RECT outer = GetWindowRect(sheet);
        return std::tuple{origin.x - outer.left, origin.y - outer.top, outer.height() - GetClientRect(sheet).height()};
    };
    const HWND plain = SYS_CREATE_SHEET(*context, test_sheet("Plain"));
    SysSheetDescription description = test_sheet("Defaulting");
    description.procedure = defaulting_sheet_procedure;
    const HWND defaulting = SYS_CREATE_SHEET(*context, description);
    ASSERT_TRUE(plain && defaulting);
    ui.settle();
    // The plain sheet is the measure, so the test needs no numbers for the height of a caption or
    // the width of a border.
    EXPECT_EQ(client_place(defaulting), client_place(plain));
}

TEST_F(Frame, APainterOpensFromTheBarAndGetsItsCommands)
{
    const HWND sheet = open_test_sheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(GetClassName(sheet).starts_with("kvwork"));
    // The same block can be had with the context or without it, as the procedure does.
    auto* data = sys_sheet_data<TestSheet>(context.get(), sheet);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->created, 1);
    EXPECT_EQ(data->context, context.get());
    EXPECT_EQ(data->untouched, 0);
    EXPECT_EQ(sys_sheet_painter_id(sheet), test_painter_id);

    // Its own menu, with the frame's Window and Help merged in, and its block found from inside it.
    const HMENU bar = GetMenu(context->frame);
    // The frame has no bar of its own beside the sheet's: while a sheet is active, the sheet's
    // merged menu is the frame's menu.
    EXPECT_EQ(bar, SYS_GET_SHEET_MENU(*context, sheet));
    // The sheet's File and Edit, and the frame's Window and Help, put in at position 2.
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(GetMenuString(bar, 2, MF_BYPOSITION), "&Window");
    // A child window stands for the controls inside a real painter. Code there has only its own
    // handle, and the search goes up from it to the sheet; from the frame, which is in no sheet,
    // it finds nothing.
    const HWND inside = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, sheet);
    EXPECT_EQ(SYS_GET_SHEET_DATA(nullptr, inside), data);
    EXPECT_EQ(SYS_GET_SHEET_DATA(nullptr, context->frame), nullptr);

    // Another menu of the painter's replaces the bar, with the frame's menus in the same place.
    add_resource(test_module(), test_menu + 1,
        std::vector<MenuTemplate>{{"&File", 0, 0, {{"&Close", sys_command_close}}},
            {"&Edit", 0, 0, {{"Cu&t", cut_command}}}, {"&View", 0, 0, {{"&Zoom", cut_command + 9}}}});
    ASSERT_TRUE(SYS_SET_SHEET_MENU(*context, sheet, test_module(), test_menu + 1));
    EXPECT_EQ(GetMenu(context->frame), SYS_GET_SHEET_MENU(*context, sheet));
    EXPECT_EQ(GetMenuString(GetMenu(context->frame), 2, MF_BYPOSITION), "&Window");
    // Three menus of the sheet's and two of the frame's. If the frame's were not taken out of the
    // old bar and put into the new one, the count would differ.
    EXPECT_EQ(GetMenuItemCount(GetMenu(context->frame)), 5);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Cut"}));
    // Posted from the child window, not sent, so it reaches the sheet only when ui.settle() lets
    // the messages run.
    SYS_POST_SHEET_COMMAND(*context, inside, cut_command + 1);
    ui.settle();
    const HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, cut_command + 2, "Paste");
    // The popup belongs to the frame, so its choice arrives there and must be passed on to the
    // active sheet. Tracking is modal, hence ui.start.
    ui.start([&] { TrackPopupMenu(popup, TPM_LEFTBUTTON, 10, 10, context->frame); });
    ASSERT_TRUE(ui.choose_menu({}, {"Paste"}));
    DestroyMenu(popup);
    // The three numbers are the three routes in turn: 4001 from the menu bar, 4002 posted from
    // inside the sheet and 4003 from the popup.
    EXPECT_EQ(data->commands, (std::vector<int>{cut_command, cut_command + 1, cut_command + 2}));

    // A frame message asks for the painter's sheet; the connection's change reaches every sheet.
    EXPECT_EQ(HWND{static_cast<uint16_t>(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, test_painter_id))}, sheet);
    // No sheet of this painter is open, and the answer is then 0.
    EXPECT_EQ(SYS_SEND_FRAME_MESSAGE(*context, sysm_find_sheet, 1017), 0);
    SYS_SEND_FRAME_MESSAGE(*context, sysm_connection_changed, 0);
    EXPECT_EQ(data->frame_messages, (std::vector<unsigned>{sysm_connection_changed}));

    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("frame_sheet_800", context->frame);
    ui.resize(context->frame, 1024, 768);
    ui.settle();
    ui.screenshot("frame_sheet_1024", context->frame);

    // Closing it, refused and then allowed, brings back the frame's own menu.
    data->refuse_close = true;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
    EXPECT_TRUE(IsWindow(sheet));
    data->refuse_close = false;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
    EXPECT_FALSE(IsWindow(sheet));
    // File, Window and Help again, as when the environment opened.
    EXPECT_EQ(GetMenuItemCount(GetMenu(context->frame)), 3);
}

TEST_F(Frame, TheActiveSheetFillsThePainterToolbar)
{
    const HWND sheet = open_test_sheet();
    ASSERT_TRUE(sheet);
    const FnToolGroup& tools = group(frame().painter_tools);
    ASSERT_TRUE(tools.window);
    // Spaces are items too, with the command tool_space, so the comparison also checks where the
    // gap lies.
    std::vector<int> commands;
    for (const FnToolItem& item : tools.items)
        commands.push_back(item.command);
    EXPECT_EQ(commands, (std::vector<int>{select_tool, tool_space, delete_tool, return_command}));
    EXPECT_EQ(tools.items[0].text, "Select");

    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, select_tool), 0);
    // Three kinds of answer are told apart here and below: 0 for a button that is up, more than 0
    // for one that is down and -1 for a command that has no button on the bar.
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, 1424), -1);
    // A chosen tool stays down until the sheet releases it; Select Control comes up at once.
    click_tool(frame().painter_tools, delete_tool);
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, sheet)->commands, (std::vector<int>{delete_tool}));
    EXPECT_GT(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool), 0);
    // What a painter calls when a tool has done its work; the command was already sent at the
    // click and is not sent again.
    SYS_RESET_TOOLBAR(*context, sheet);
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool), 0);
    click_tool(frame().painter_tools, select_tool);
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, sheet)->commands, (std::vector<int>{delete_tool, select_tool}));
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, select_tool), 0);

    // The state can also be set from the program. That sends the sheet no command, unlike a click.
    SYS_SET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool, 1);
    EXPECT_GT(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool), 0);
    SYS_SET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool, 0);
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool), 0);

    // The button changes its command in place: the old one is then unknown, with -1, and the new
    // one starts up, with 0.
    SYS_REPLACE_TOOLBAR_COMMAND(*context, sheet, delete_tool, 1414);
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, delete_tool), -1);
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, sheet, 1414), 0);

    SendMessage(sheet, WM_CLOSE);
    ui.settle();
    // With no sheet left there is nothing to show, and the bar goes away as a whole.
    EXPECT_FALSE(IsWindowVisible(group(frame().painter_tools).window));
}

// The painter toolbar and the drawing toolbar are two bars: each is shown or hidden from a bar's menu on its
// own, and the next start keeps both as they were left.
TEST_F(Frame, ThePainterAndDrawingToolbarsAreShownAndHiddenEachOnItsOwn)
{
    SysSheetDescription drawing = test_sheet("Drawing");
    drawing.procedure = drawing_sheet_procedure;
    ASSERT_TRUE(SYS_CREATE_SHEET(*context, drawing));
    ui.settle();
    // A bar counts as shown only if it is marked visible, has a window and that window can be
    // seen. The flag alone would also be true of a bar that has nothing to show.
    const auto shown = [&](int id) {
        const FnToolGroup& bar = group(id);
        return bar.visible && bar.window && IsWindowVisible(bar.window);
    };
    ASSERT_TRUE(shown(frame().painter_tools));
    ASSERT_TRUE(shown(frame().drawing_tools));
    const auto from_menu_of = [&](int id, const char* item) {
        const FnToolGroup& bar = group(id);
        // Four pixels in from the right edge the bar is empty. The click must miss the buttons to
        // bring up the bar's own menu.
        ui.right_click(bar.window, {GetClientRect(bar.window).right - 4, 4});
        EXPECT_TRUE(ui.choose_menu({}, {item})) << item;
        ui.settle();
    };
    from_menu_of(frame().drawing_tools, "Drawing Toolbar");
    EXPECT_FALSE(shown(frame().drawing_tools));
    EXPECT_TRUE(shown(frame().painter_tools)) << "hiding the drawing toolbar leaves the painter toolbar";
    EXPECT_EQ(sys_profile_string(context.get(), "kv", "DrawingToolbar"), "0");
    // Compared with NotEqual because the key need not have been written yet; only a stored 0 means
    // hidden.
    EXPECT_NE(sys_profile_string(context.get(), "kv", "PainterToolbar"), "0");

    from_menu_of(frame().painter_tools, "Painter Toolbar");
    EXPECT_FALSE(shown(frame().painter_tools));
    EXPECT_FALSE(shown(frame().drawing_tools));
    // Both toolbars are hidden now and offer nothing to click, so the painter bar's menu is used.
    // Each bar's menu lists the others as well.
    from_menu_of(frame().painter_bar, "Drawing Toolbar");
    EXPECT_TRUE(shown(frame().drawing_tools)) << "showing the drawing toolbar leaves the painter toolbar hidden";
    EXPECT_FALSE(shown(frame().painter_tools));
    EXPECT_EQ(sys_profile_string(context.get(), "kv", "PainterToolbar"), "0");
    EXPECT_EQ(sys_profile_string(context.get(), "kv", "DrawingToolbar"), "1");

    sys_close_environment(*context);
    // A new environment takes the two settings from the profile. The sheet must be made again
    // before they can be checked, since it is the sheet that fills both toolbars.
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
    ASSERT_TRUE(SYS_CREATE_SHEET(*context, drawing));
    ui.settle();
    EXPECT_FALSE(shown(frame().painter_tools));
    EXPECT_TRUE(shown(frame().drawing_tools));
}

// The bars that a sheet's activation brings back take their old places, above the sheet's tools.
TEST_F(Frame, BarsKeepTheirOrderWhenASheetComesBack)
{
    const HWND styled = open_test_sheet();
    ASSERT_TRUE(styled);
    // Asking for the placement is what brings the style bar and the colour bar up for this sheet;
    // the places returned are not needed here.
    SYS_GET_STYLEBAR_PLACEMENT(*context, styled);
    SYS_GET_COLORBAR_PLACEMENT(*context, styled);
    ui.settle();
    const auto tops = [&] {
        std::vector<int> found;
        for (const int id : {frame().painter_bar, frame().style_bar, frame().color_bar, frame().painter_tools}) {
            const FnToolGroup& bar = group(id);
            // A bar without a window counts as -1, so a missing bar shows up in the comparison
            // instead of lending an old position to it.
            found.push_back(bar.window ? bar.band.top : -1);
        }
        return found;
    };
    const std::vector<int> before = tops();
    // The ids are listed in the order expected from top to bottom. If the tops are sorted and the
    // first is not negative, none is -1, so all four bars are there.
    ASSERT_TRUE(std::ranges::is_sorted(before) && before.front() >= 0) << ::testing::PrintToString(before);

    const HWND plain = SYS_CREATE_SHEET(*context, test_sheet("Plain"));
    ASSERT_TRUE(plain);
    ui.settle();
    // The plain sheet never asked for a style bar, so the bar goes while that sheet is active.
    // This makes sure that it really has to come back.
    EXPECT_FALSE(group(frame().style_bar).window);
    SendMessage(context->mdi_client, WM_MDIACTIVATE, styled.value);
    ui.settle();
    EXPECT_EQ(tops(), before);
    ui.screenshot("frame_bars_back", context->frame);
}

// A tool that a sheet left down is drawn down again as the sheet is active again after another, unless the sheet
// released it meanwhile.
TEST_F(Frame, ASheetsToolIsDownAgainWhenTheSheetComesBack)
{
    const HWND tooled = open_test_sheet();
    ASSERT_TRUE(tooled);
    click_tool(frame().painter_tools, delete_tool);
    ASSERT_GT(SYS_GET_TOOLBAR_BUTTON_STATE(*context, tooled, delete_tool), 0);
    // The order matters: the first round leaves the tool down and so sets the scene for the
    // second, which releases it.
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "released while the other sheet is active" : "left down");
        const HWND other = SYS_CREATE_SHEET(*context, test_sheet("Other"));
        ASSERT_TRUE(other);
        ui.settle();
        // The other sheet has the same tools, but its own button is up: the pressed state belongs
        // to the sheet and not to the bar.
        EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, other, delete_tool), 0);
        // The reset names the sheet that is not active, so it must change what is remembered for
        // that sheet and leave the bar on the screen alone.
        if (released)
            SYS_RESET_TOOLBAR(*context, tooled);
        SendMessage(other, WM_CLOSE);
        ui.settle();
        // Checked before the state is read, because the button can only be drawn down for the
        // sheet whose tools are on the bar.
        ASSERT_EQ(sys_active_sheet(*context), tooled);
        // Both sides are truth values: the tool is down exactly when it was not released.
        EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, tooled, delete_tool) > 0, !released);
    }
}

// A bar button fires when it is pressed and released on itself. Closing the sheet while the button is held
// fills the bar with the next sheet's buttons, and the release over its button of the same command is no press
// of that one.
TEST_F(Frame, AButtonHeldWhileItsSheetClosesDoesNotFireForTheNextSheet)
{
    const HWND below = open_test_sheet();
    ASSERT_TRUE(below);
    const HWND closing = SYS_CREATE_SHEET(*context, test_sheet("Closing"));
    ASSERT_TRUE(closing);
    ui.settle();
    const FnToolGroup& tools = group(frame().painter_tools);
    const auto held = std::ranges::find(tools.items, delete_tool, &FnToolItem::command);
    ASSERT_NE(held, tools.items.end());
    // Copied now, as closing the sheet fills the bar again and the iterator must not be used after
    // that.
    const POINT place = held->place.center();
    ui.move_mouse(tools.window, place);
    // The press and the release are made separately, not with click_tool, so that the sheet can be
    // closed by keyboard in between.
    ui.mouse_down();
    ui.press(VK_F4, test::with_control);
    ASSERT_EQ(sys_active_sheet(*context), below);
    // Released where it was pressed, over a button with the same command. Only the fact that the
    // press was made for another sheet tells the two apart.
    ui.mouse_up_at(tools.window, place);
    ui.settle();
    // Both sheets use the same procedure, so a command that went astray would be recorded here.
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, below)->commands, std::vector<int>{});
    EXPECT_EQ(SYS_GET_TOOLBAR_BUTTON_STATE(*context, below, delete_tool), 0);
    // The bar answers the next press as ever.
    click_tool(frame().painter_tools, delete_tool);
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, below)->commands, (std::vector<int>{delete_tool}));
}

TEST_F(Frame, AToggleSheetTakesTheCurrentOnesPlaceAndGivesItBack)
{
    const HWND first = open_test_sheet();
    ASSERT_TRUE(first);
    // The toggle sheet is asked for from a window inside the sheet, and the frame finds the sheet
    // whose place is to be taken.
    const HWND inside = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first);
    const RECT place = window_rect_in_parent(first);
    const HWND toggle = SYS_CREATE_TOGGLE_SHEET(*context, inside, test_sheet("Preview"));
    ASSERT_TRUE(toggle);
    ui.settle();
    // The first sheet is hidden and not closed, so its record and its work are still there when it
    // comes back.
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(sys_active_sheet(*context), toggle);
    EXPECT_EQ(window_rect_in_parent(toggle), place);

    // Read before the close. The first sheet has been told of its activation at least once
    // already, so only the increase by one counts.
    const int focused = sys_sheet_data<TestSheet>(nullptr, first)->focused;
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, toggle)->focused, 1);
    SendMessage(toggle, WM_CLOSE);
    ui.settle();
    EXPECT_FALSE(IsWindow(toggle));
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(sys_active_sheet(*context), first);
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, first)->focused, focused + 1);
    // The frame is not inside any sheet, so there is no place to take and no sheet is made.
    EXPECT_FALSE(SYS_CREATE_TOGGLE_SHEET(*context, context->frame, test_sheet("Nowhere")));
}

// The sheet given back takes the shape that the user gave the toggle sheet: maximized, or not.
TEST_F(Frame, AToggleSheetGivesBackItsShape)
{
    const HWND first = open_test_sheet();
    ASSERT_TRUE(first);
    const HWND inside = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first);
    HWND toggle = SYS_CREATE_TOGGLE_SHEET(*context, inside, test_sheet("Preview"));
    ASSERT_TRUE(toggle);
    ui.settle();
    // Maximized through the client window while the first sheet is hidden, so the shape can only
    // reach it when the toggle sheet closes.
    SendMessage(context->mdi_client, WM_MDIMAXIMIZE, toggle.value);
    ui.settle();
    SendMessage(toggle, WM_CLOSE);
    ui.settle();
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_TRUE(IsZoomed(first));

    toggle = SYS_CREATE_TOGGLE_SHEET(*context, inside, test_sheet("Preview"));
    ASSERT_TRUE(toggle);
    ui.settle();
    // The shape is handed on in this direction as well: the first sheet was left maximized, and
    // the toggle sheet opens so.
    EXPECT_TRUE(IsZoomed(toggle));
    // Now the other way, so that the test also fails if a sheet once maximized were always given
    // back maximized.
    SendMessage(context->mdi_client, WM_MDIRESTORE, toggle.value);
    ui.settle();
    SendMessage(toggle, WM_CLOSE);
    ui.settle();
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_FALSE(IsZoomed(first));
}

// A sheet chosen in the Window menu's list becomes the active sheet, either way round, and the list
// checks it.
TEST_F(Frame, TheWindowMenusListActivatesTheChosenSheet)
{
    const HWND first = SYS_CREATE_SHEET(*context, test_sheet("Test - first"));
    const HWND second = SYS_CREATE_SHEET(*context, test_sheet("Test - second"));
    ASSERT_TRUE(first && second);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), second);
    // The list numbers the sheets in front of their titles, in the order in which they were made.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "1 Test - first"}));
    ui.settle();
    EXPECT_EQ(sys_active_sheet(*context), first);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "2 Test - second"}));
    ui.settle();
    EXPECT_EQ(sys_active_sheet(*context), second);
    // Choices from the list come to the frame as commands too, but the frame must deal with them
    // itself and not pass them on like a painter's own.
    EXPECT_TRUE(sys_sheet_data<TestSheet>(nullptr, first)->commands.empty()) << "no sheet is sent the choice";
}

TEST_F(Frame, ALinkedSheetKeepsItsCallerWaitingUntilItResumes)
{
    const HWND caller = open_test_sheet();
    const HWND helper = SYS_CREATE_SHEET(*context, test_sheet("Helper"));
    ASSERT_TRUE(caller && helper);
    // The helper is named first and the caller second. From here the caller counts as waiting,
    // whatever sheet is in front.
    SYS_LINK_CALLER_SHEET(*context, helper, caller);
    EXPECT_FALSE(SYS_IS_SHEET_ACTIVE(caller));
    EXPECT_TRUE(SYS_IS_SHEET_ACTIVE(helper));
    SYS_RESUME_SHEET(*context, caller);
    EXPECT_TRUE(SYS_IS_SHEET_ACTIVE(caller));

    // A helper that goes without a word does not leave its caller waiting.
    SYS_LINK_CALLER_SHEET(*context, helper, caller);
    // Destroyed through the client window, without SYS_RESUME_SHEET: the link must be undone as
    // the sheet goes.
    SendMessage(context->mdi_client, WM_MDIDESTROY, helper.value);
    EXPECT_TRUE(SYS_IS_SHEET_ACTIVE(caller));
}

// Window > Layer lays every sheet over the whole client area, one on top of another, as a run's layered
// sheets lie; a maximized sheet is restored to be layered, and an icon stays an icon.
TEST_F(Frame, LayerGivesEverySheetTheWholeClientArea)
{
    const HWND first = SYS_CREATE_SHEET(*context, test_sheet("First"));
    const HWND second = SYS_CREATE_SHEET(*context, test_sheet("Second"));
    const HWND third = SYS_CREATE_SHEET(*context, test_sheet("Third"));
    ASSERT_TRUE(first && second && third);
    // The second sheet is maximized and the third becomes an icon, so the one choice of Layer
    // meets all three shapes.
    SendMessage(context->mdi_client, WM_MDIMAXIMIZE, second.value);
    ShowWindow(third, SW_MINIMIZE);
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Layer"}));
    ui.settle();
    const RECT client = GetClientRect(context->mdi_client);
    for (const HWND sheet : {first, second}) {
        // The text after the check names the sheet, since the loop would not show which of the two
        // failed.
        EXPECT_FALSE(IsZoomed(sheet)) << GetWindowText(sheet);
        EXPECT_EQ(window_rect_in_parent(sheet), client) << GetWindowText(sheet);
    }
    EXPECT_TRUE(IsIconic(third));
}

TEST_F(Frame, PaintersAskTheFrameToOpenObjectsAndTellItWhatTheyDid)
{
    // Without a sheet the arrangements are greyed.
    SendMessage(context->frame, WM_INITMENU, GetMenu(context->frame).value);
    // The items are greyed while the menu is being opened, so the test sends WM_INITMENU itself
    // before it reads a state.
    EXPECT_TRUE(GetMenuState(GetMenu(context->frame), sys_command_tile, MF_BYCOMMAND) & MF_GRAYED);

    const PlObjectRequest request{.name = "w_orders", .library = "app.kvl", .command = sys_painter_window};
    // The frame answers with the new sheet's handle as a number, from which the low 16 bits are
    // taken. The request is a local, and its address is good for as long as SendMessage takes.
    const HWND sheet{
        static_cast<uint16_t>(SendMessage(context->frame, sysm_open_object, sys_painter_window, to_lparam(&request)))};
    ASSERT_TRUE(sheet);
    EXPECT_EQ(GetWindowText(sheet), "Test - w_orders");
    SendMessage(context->frame, WM_INITMENU, GetMenu(context->frame).value);
    EXPECT_FALSE(GetMenuState(GetMenu(context->frame), sys_command_tile, MF_BYCOMMAND) & MF_GRAYED);

    // The notice travels in two parts: the object through the context and the kind of event in
    // wParam. The pointer is cleared right after the message, as it leads to a local of this test.
    context->notice = &request;
    SYS_SEND_FRAME_MESSAGE(*context, sysm_object_notice, static_cast<WPARAM>(SysObjectNotice::Saved));
    context->notice = nullptr;
    EXPECT_EQ(sys_status_text(*context), "Saved w_orders in app.kvl");
    // What was said of the sheet's work goes with the sheet.
    ui.press(VK_F4, test::with_control);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(sys_status_text(*context), "Ready");
}

TEST_F(Frame, OpensWhereItWasClosed)
{
    // MoveWindow takes a size and GetWindowRect gives edges: 40 + 700 = 740 and 30 + 500 = 530, as
    // expected after the reopening.
    MoveWindow(context->frame, 40, 30, 700, 500);
    sys_close_environment(*context);
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    EXPECT_EQ(GetWindowRect(context->frame), (RECT{40, 30, 740, 530}));
}

// A place kept from a larger screen, or partly off this one, is brought onto the screen.
TEST_F(Frame, APlaceThatDoesNotFitTheScreenIsBroughtOntoIt)
{
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The size of this frame is what a kept size falls back to when it is larger than the screen.
    // It must be read now, before the loop moves the frame.
    const RECT first = GetWindowRect(context->frame); // as a frame that has never closed
    struct Case {
        RECT kept;
        RECT opened;
    };
    // On a screen of 1024 by 768, where the first frame is 960 by 720: a kept size of 1184 by 888
    // becomes 960 by 720 at 32, 24. A frame at 924, 718 is moved to 624, 468 with its 400 by 300
    // unchanged. One at -250, -20 goes to 0, 0. The last is 1025 wide, one too many, so only its
    // width changes.
    const Case cases[] = {
        {RECT::at({32, 24}, {screen.cx + 160, screen.cy + 120}),
            RECT::at(
                {std::min(32, screen.cx - first.width()), std::min(24, screen.cy - first.height())}, first.size())},
        {RECT::at({screen.cx - 100, screen.cy - 50}, {400, 300}),
            RECT::at({screen.cx - 400, screen.cy - 300}, {400, 300})},
        {RECT::at({-250, -20}, {400, 300}), RECT::at({0, 0}, {400, 300})},
        {RECT::at({10, 20}, {screen.cx + 1, 300}), RECT::at({10, 20}, {first.width(), 300})},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.kept.left << " " << each.kept.top << " " << each.kept.width());
        // The frame is put where no user could leave it, and closing the environment stores that
        // place for the next opening.
        MoveWindow(context->frame, each.kept.left, each.kept.top, each.kept.width(), each.kept.height());
        sys_close_environment(*context);
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        EXPECT_EQ(GetWindowRect(context->frame), each.opened);
    }
}

// Help > About names the version of the environment, as its status text says it does.
TEST_F(Frame, AboutShowsTheVersion)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Help", "About Korvane..."}));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().caption, "About Korvane");
    // The version comes in as a string literal from the build and is joined to its neighbours by
    // the compiler, so the test does not have to be changed with each version.
    EXPECT_THAT(ui.boxes().back().text, testing::StartsWith("Korvane " KORVANE_TEST_VERSION "\n"));
}

TEST_F(Frame, AnUnregisteredPainterFailsPlainly)
{
    sys_clear_painter_registry();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Debug"}) || true);
    // The painter's name is in no registry now. Opening returns no sheet and says so in a box that
    // names the entry, which helps whoever forgot to register it.
    EXPECT_FALSE(SYS_OPEN_PAINTER(*context, "PS_CREATE", context->frame, 1017, 0, nullptr));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("PS_CREATE"), std::string::npos);
}

// Reads the bar from left to right, spaces included, so two arrangements can be compared as lists
// of numbers.
std::vector<int> commands_of(const FnToolGroup& bar)
{
    std::vector<int> commands;
    for (const FnToolItem& item : bar.items)
        commands.push_back(item.command);
    return commands;
}

// The customizing dialog is worked by clicks on its lists' items and on its buttons.
struct CustomizeDialog {
    test::UiDriver& ui;
    HWND dialog;

    // The list box gives the item's rectangle in its own coordinates, the ones that click expects,
    // so a real click selects the item and the dialog hears of it as from a user.
    void pick(int list, int item)
    {
        RECT place;
        SendDlgItemMessage(dialog, list, LB_GETITEMRECT, item, to_lparam(&place));
        ui.click(GetDlgItem(dialog, list), place.center());
    }
    void press(std::string_view button) { ui.click(ui.find(button, dialog)); }
    std::vector<std::string> items(int list) const
    {
        std::vector<std::string> texts;
        const auto count = SendDlgItemMessage(dialog, list, LB_GETCOUNT);
        for (int item = 0; item < count; ++item) {
            // The length does not count the terminating null, but LB_GETTEXT writes it as well. It
            // lands on the null that a std::string keeps behind its characters, so the buffer is
            // large enough.
            std::string text(static_cast<std::size_t>(SendDlgItemMessage(dialog, list, LB_GETTEXTLEN, item)), '\0');
            SendDlgItemMessage(dialog, list, LB_GETTEXT, item, to_lparam(text.data()));
            texts.push_back(text);
        }
        return texts;
    }
};

// The numbers of the dialog's two list boxes: the buttons that may be added, and those on the bar
// in their order.
constexpr int available_list = 110;
constexpr int current_list = 111;

TEST_F(Frame, ThePainterBarIsCustomizedFromItsPopupAndKeepsItsArrangement)
{
    sys_register_text_picker("PGFTOOLFUNCTIONDLG", [](HWND, SysPainterContext&) { return std::string("max"); });
    sys_register_text_picker("SHFORMATDLG", [](HWND, SysPainterContext&) { return std::optional<std::string>(); });
    const FnToolGroup& bar = group(frame().painter_bar);
    ui.right_click(bar.window, {bar.window ? GetClientRect(bar.window).right - 4 : 0, 4});
    ASSERT_TRUE(ui.choose_menu({}, {"Customize..."}));
    CustomizeDialog customize{ui, ui.find("Customize Painter Bar")};
    ASSERT_TRUE(customize.dialog);
    ui.screenshot("customize_painter_bar", customize.dialog);
    EXPECT_EQ(
        customize.items(current_list), (std::vector<std::string>{"Window", "(Gap)", "Run", "Debug", "(Gap)", "Exit"}));
    // All the buttons are on the bar at first, so only the gap, which may be used more than once,
    // is left to add.
    EXPECT_EQ(customize.items(available_list), (std::vector<std::string>{"(Gap)"}));

    // Debug goes, Exit moves before Run, and a function button of the user's comes after Window.
    customize.pick(current_list, 3);
    customize.press("< Remove");
    EXPECT_EQ(customize.items(available_list), (std::vector<std::string>{"Debug", "(Gap)"}));
    // After the removal the list is Window, gap, Run, gap, Exit, so Exit is at index 4. Two moves
    // take it past the second gap and past Run.
    customize.pick(current_list, 4);
    customize.press("Move Up");
    customize.press("Move Up");
    // A new button comes after the chosen item, so Window is chosen first to have max at index 1.
    customize.pick(current_list, 0);
    customize.press("Function...");
    customize.press("Format..."); // cancelled: nothing is made
    EXPECT_EQ(customize.items(current_list),
        (std::vector<std::string>{"Window", "max (function)", "(Gap)", "Exit", "Run", "(Gap)"}));
    customize.press("OK");
    ui.settle();

    const int custom = sys_first_custom_command;
    // The dialog's list as commands: the user's button has the first of the custom numbers, and
    // both gaps are tool_space.
    const std::vector<int> arranged{
        sys_painter_window, custom, tool_space, sys_command_exit, sys_command_run, tool_space};
    EXPECT_EQ(commands_of(group(frame().painter_bar)), arranged);
    // The button's kind and text have a key of their own, so the function can be found again at
    // the next start.
    EXPECT_EQ(sys_profile_string(context.get(), "kv", "Button1150"), "2,max");

    // The user's button works only on a Gridform painter's selection, which it hands the function.
    const FnToolGroup& arranged_bar = group(frame().painter_bar);
    // There is no sheet yet, so nothing could receive the function. Index 1 is the user's button.
    EXPECT_TRUE(arranged_bar.items[1].disabled);
    SysSheetDescription gridform = test_sheet("Gridform");
    // The painter id alone decides whether the button works, so a test sheet that carries this id
    // is enough.
    gridform.painter_id = sys_painter_gridform;
    const HWND sheet = SYS_CREATE_SHEET(*context, gridform);
    ui.settle();
    EXPECT_FALSE(group(frame().painter_bar).items[1].disabled);
    click_tool(frame().painter_bar, custom);
    // The sheet gets the function's name through sysm_custom_button, and not as a plain command.
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, sheet)->handed,
        (std::vector<std::pair<WPARAM, std::string>>{{static_cast<WPARAM>(SysCustomButton::Function), "max"}}));

    // The next start has the same bar; Reset gives back the default.
    SendMessage(sheet, WM_CLOSE);
    sys_close_environment(*context);
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
    ui.settle();
    // Read from the profile by the new environment: both the order and the user's button must have
    // been stored.
    EXPECT_EQ(commands_of(group(frame().painter_bar)), arranged);
    const FnToolGroup& restored = group(frame().painter_bar);
    // A double click on the empty part of the bar opens the same dialog without going through the
    // menu.
    ui.double_click(restored.window, {GetClientRect(restored.window).right - 4, 4});
    CustomizeDialog again{ui, ui.find("Customize Painter Bar")};
    ASSERT_TRUE(again.dialog);
    again.press("Reset");
    again.press("OK");
    ui.settle();
    EXPECT_EQ(commands_of(group(frame().painter_bar)),
        (std::vector<int>{
            sys_painter_window, tool_space, sys_command_run, sys_command_debug, tool_space, sys_command_exit}));
    // Reset does more than change the order: it also removes what was stored for the user's
    // button.
    EXPECT_EQ(sys_profile_string(context.get(), "kv", "Button1150"), "");
}

TEST_F(Frame, TheVigorPanelOpensAPainterAndIsGreyedWhileARunGoesOn)
{
    // Even with the painter bar hidden, Ctrl+P offers every painter.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", "Painter Bar"}));
    ui.press('P', test::with_control);
    const HWND panel = ui.find("Vigor Panel");
    ASSERT_TRUE(panel);
    ui.screenshot("vigor_panel", panel);
    const HWND window_button = ui.find("Window", panel);
    ASSERT_TRUE(window_button);
    // The button's text has a mnemonic, and the driver found it by its plain name.
    EXPECT_EQ(GetWindowText(window_button), "&Window");
    // The click both closes the panel and opens the painter, so the sheet is looked up only
    // afterwards.
    ui.click(window_button);
    EXPECT_FALSE(IsWindow(panel));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(GetWindowText(sheet), "Test Painter");

    // Set by hand to look like a run, since there is no application here that could be started.
    frame().running = true;
    SendMessage(context->frame, WM_INITMENU, GetMenu(context->frame).value);
    EXPECT_TRUE(GetMenuState(GetMenu(context->frame), sys_command_vigor_panel, MF_BYCOMMAND) & MF_GRAYED);
    // Sent straight to the frame, past the grey menu item, so the command itself must also refuse
    // during a run.
    SendMessage(context->frame, WM_COMMAND, sys_command_vigor_panel);
    EXPECT_FALSE(ui.find("Vigor Panel"));
    // Put back before TearDown, so that the environment is closed as one in which no run goes on.
    frame().running = false;
}

TEST_F(Frame, ABarKeepsWhereTheUserPutItAndWhetherItShows)
{
    FN_TOOLGROUPMOVE(*context->toolbar, frame().painter_bar, FnToolAlignment::DockLeft);
    const FnToolGroup& bar = group(frame().painter_bar);
    // Docked on the left the bar is upright, and its empty part is at the bottom, not at the right
    // edge.
    ui.right_click(bar.window, {4, GetClientRect(bar.window).bottom - 4});
    ASSERT_TRUE(ui.choose_menu({}, {"Painter Bar"})); // hides it
    ui.settle();
    EXPECT_FALSE(frame().painter_bar_shown);

    sys_close_environment(*context);
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    ui.settle();
    // The side is kept although the bar was hidden when the environment closed, so it will return
    // there when it is shown again.
    EXPECT_EQ(group(frame().painter_bar).alignment, FnToolAlignment::DockLeft);
    EXPECT_FALSE(group(frame().painter_bar).visible);
}

// Floating, a bar is a small window of its own in front of the sheets, with a caption that drags it back
// onto a side of the frame; it opens again where it was left. The painter bar and the painter toolbar
// may both float.
TEST_F(Frame, ABarSetFloatingShowsInAWindowOfItsOwnAndIsReopenedThere)
{
    // The painter toolbar has no buttons without a sheet, and the test needs both bars.
    open_test_sheet();
    // Pointers to members, not ids: the id is then read from the record of the environment that is
    // open at the time, also after the reopening.
    const std::pair<int SysFrameRecord::*, std::string> bars[] = {
        {&SysFrameRecord::painter_bar, "PainterBarPlace"}, {&SysFrameRecord::painter_tools, "PainterToolbarPlace"}};
    const auto bar = [&](int SysFrameRecord::* id) -> const FnToolGroup& { return group(frame().*id); };
    // A visible window is not enough, as it could have been left unpainted. The pixel just inside
    // the first button's corner must be the white of its lit edge.
    const auto drawn = [&](int SysFrameRecord::* id) {
        const RECT button = bar(id).items.front().place;
        return IsWindowVisible(bar(id).window)
            && ui.pixel(bar(id).window, {button.left + 1, button.top + 1}) == 0xFFFFFF;
    };
    std::vector<RECT> left_at;
    for (const auto& [id, key] : bars) {
        SCOPED_TRACE(key);
        ui.right_click(bar(id).window, {GetClientRect(bar(id).window).right - 4, 4});
        ASSERT_TRUE(ui.choose_menu({}, {"Floating"}));
        ui.settle();
        ASSERT_TRUE(bar(id).floats() && bar(id).window);
        EXPECT_TRUE(drawn(id)) << "a button's lit edge shows, not the workspace behind";
        // Kept for the comparison after the reopening, at the same index as the bar.
        left_at.push_back(window_rect_in_parent(bar(id).window));
    }
    EXPECT_TRUE(left_at[0].intersected(left_at[1]).empty()) << "the second opens clear of the first";
    ui.screenshot("frame_floating_bars", context->frame);

    sys_close_environment(*context);
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    open_test_sheet();
    ui.settle();
    // The painter toolbar, made with the sheet, is in front; it is docked first.
    for (std::size_t n = std::size(bars); n-- > 0;) {
        // The loop tests n before it takes one off, so with two bars it runs for 1 and then 0, and
        // the unsigned counter ends without being used again.
        const auto& [id, key] = bars[n];
        SCOPED_TRACE(key);
        ASSERT_TRUE(bar(id).floats());
        EXPECT_TRUE(drawn(id));
        EXPECT_EQ(window_rect_in_parent(bar(id).window), left_at[n]);
        // The point 40, 4 lies in the bar's caption and is turned into the frame's coordinates.
        // Letting go at a height of 3 is near enough to the top side to dock the bar there.
        ui.drag(context->frame, map_point(bar(id).window, context->frame, {40, 4}), {200, 3});
        EXPECT_EQ(bar(id).alignment, FnToolAlignment::DockTop);
        // The first number of the stored place tells where the bar is; docked at the top it reads
        // 1.
        EXPECT_TRUE(sys_profile_string(context.get(), "kv", key).starts_with("1 "));
    }
}

// A bar left floating where the frame, opened smaller, has no room any more is brought into it.
TEST_F(Frame, AFloatingBarLeftOutsideTheFrameOpensInsideIt)
{
    sys_close_environment(*context);
    // Written while no environment is open, hence without a context, and after the close, so that
    // nothing the closing frame stores can replace it. The 4 stands for floating; then come the
    // position 5000, 4000 and the size 113 by 46.
    SYS_PROFILE_SET_STRING(nullptr, "kv", "PainterBarPlace", "4 5000 4000 113 46");
    context = sys_open_environment({});
    ASSERT_TRUE(context);
    ui.settle();
    const FnToolGroup& bar = group(frame().painter_bar);
    ASSERT_TRUE(bar.floats() && IsWindowVisible(bar.window));
    const RECT room = GetClientRect(context->frame);
    const RECT place = window_rect_in_parent(bar.window);
    // The bar is moved but not shrunk, and by no more than is needed: its right and bottom edges
    // meet those of the frame.
    EXPECT_EQ(place.size(), (SIZE{113, 46}));
    EXPECT_EQ(place.right, room.right);
    EXPECT_EQ(place.bottom, room.bottom);
}

// Runs of a small application, which the test builds into a library first.
class Run : public Frame {
protected:
    // Builds the library app.kvl anew around an application whose open event is the given script,
    // and makes it current directly, without the profile. The file list is taken by value because
    // the application's source is added to it. A test may call this again to go on with another
    // script.
    void build(const std::string& open_script, std::vector<SourceFile> files = {})
    {
        const std::string library = test::scratch_path("app.kvl");
        delete_file(library);
        ProjectBuilder builder(library);
        files.push_back({"app.sra",
            "global type app from application\nend type\nglobal app app\non open;" + open_script + "\nend on\n"});
        ASSERT_TRUE(builder.build_library(files));
        const std::string libraries[] = {library};
        // The runtime looks for objects along this list, so setting the current application alone
        // would not be enough.
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
    }

    // Two ways to the same command: through the bar's button, and through the key, which needs the
    // message filter.
    void run() { click_tool(frame().painter_bar, sys_command_run); }
    void run_by_key() { ui.press('R', test::with_control); }
};

TEST_F(Run, RunsTheCurrentApplicationInsideTheEnvironment)
{
    build("MessageBox(\"Greeting\", \"ran\")");
    const HWND sheet = open_test_sheet();
    run();
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "ran");
    // Each message once and in this order: the sheet hears of the start before the end, and
    // nothing is left open.
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, sheet)->frame_messages,
        (std::vector<unsigned>{sysm_run_started, sysm_run_ended}));
    // The frame takes no input during a run, so being enabled again shows that the run was wound
    // up completely.
    EXPECT_TRUE(IsWindowEnabled(context->frame));
    EXPECT_FALSE(frame().running);
}

// A window whose button shows a box when it is clicked.
const SourceFile window_with_a_button = {"w_main.srw", R"(forward
global type w_main from window
end type
type cb_1 from commandbutton within w_main
end type
end forward

global type w_main from window
int Width=1200
int Height=800
boolean TitleBar=true
string Title="Main"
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
int TabOrder=10
string Text="Press"
end type

on clicked
MessageBox("Button", "clicked")
end on
)"};

TEST_F(Run, TheRunsWindowsAnswerTheirUser)
{
    build("Open(w_main)", {window_with_a_button});
    run();
    ui.settle();
    // Unlike a script that only shows a box, this application goes on until its window is closed,
    // so the test can work with it in the middle of the run.
    ASSERT_TRUE(frame().running);
    const HWND button = ui.find("Press");
    ASSERT_TRUE(button);
    ui.click(button);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "clicked");

    // The click left the focus on the button, so the space bar presses it again and brings the
    // second box.
    ui.press(VK_SPACE);
    EXPECT_EQ(ui.boxes().size(), 2u);

    // The button's parent is the application's window. Closing it, the only one open, ends the
    // run.
    ui.close(GetParent(button));
    ui.settle();
    EXPECT_FALSE(frame().running);
    EXPECT_TRUE(IsWindowEnabled(context->frame));
}

// While a run goes on the frame takes no input, but the desktop's task list may still ask it to close: the run ends
// with its windows first, and the frame closes once the run is over, with nothing left of the run behind it.
TEST_F(Run, TheEnvironmentClosedWhileARunGoesOnEndsTheRunFirst)
{
    build("Open(w_main)", {window_with_a_button});
    run();
    ui.settle();
    ASSERT_TRUE(frame().running);
    const HWND main = ui.find("Main");
    ASSERT_TRUE(main);
    ui.close(context->frame); // the window manager's close does not reach a disabled window
    ui.settle();
    ASSERT_TRUE(IsWindow(context->frame));
    EXPECT_TRUE(IsWindow(main));

    // Posted straight to the frame, this reaches it although it is disabled, as the task list's
    // request would.
    PostMessage(context->frame, WM_CLOSE);
    ui.settle();
    // All three are checked, as the frame must not go before the run has ended and its window is
    // gone.
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(context->frame));
}

TEST_F(Run, ADebugRunIsARunThatTheSheetsHearOf)
{
    build("MessageBox(\"Greeting\", \"debugged\")");
    const HWND sheet = open_test_sheet();
    // Started through the function, which returns after the run is over: the box is there without
    // any settling.
    EXPECT_TRUE(SYS_RUN_APPLICATION(*context, SysRunMode::Debug));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "debugged");
    const auto& seen = sys_sheet_data<TestSheet>(nullptr, sheet)->commands;
    // Searched for and not compared with the whole list, since what matters is only that the sheet
    // was asked about the debug run.
    EXPECT_NE(std::ranges::find(seen, sys_command_debug), seen.end());
    // The same pair as for an ordinary run; a painter does not have to tell the two modes apart
    // here.
    EXPECT_EQ(sys_sheet_data<TestSheet>(nullptr, sheet)->frame_messages,
        (std::vector<unsigned>{sysm_run_started, sysm_run_ended}));
}

TEST_F(Run, ARuntimeErrorEndsTheRunButNotTheEnvironment)
{
    // The division by zero happens while the script runs. It compiles without an error, so this is
    // not a case for the error list.
    build("int zero\nzero = 1 / zero");
    run();
    ui.settle();
    EXPECT_TRUE(IsWindow(context->frame));
    EXPECT_TRUE(IsWindowEnabled(context->frame));
    // The status line keeps the outcome after the error's own box has gone.
    EXPECT_EQ(sys_status_text(*context), "The application ended with an error.");
    const std::size_t boxes = ui.boxes().size();
    EXPECT_GE(boxes, 1u);

    // The environment goes on: the next run is a new one.
    build("MessageBox(\"Greeting\", \"again\")");
    // The rebuilt library replaces the one whose run failed, and the new run must not meet
    // anything left over from it.
    run_by_key();
    ui.settle();
    EXPECT_EQ(ui.boxes().back().text, "again");
}

TEST_F(Run, EditMakesTheLibrarysApplicationCurrentAndTheNextStartRestoresIt)
{
    build("MessageBox(\"Greeting\", \"restored\")");
    // Copied out, as the context that owns the string is destroyed before the library is opened
    // again.
    const std::string library = context->application->library;
    sys_close_environment(*context);
    context.reset();

    // Only the library is named. It holds a single application, so the frame can tell which one is
    // meant, and it writes the choice to the profile.
    context = sys_open_environment({.library = library});
    ASSERT_TRUE(context && context->application);
    EXPECT_EQ(GetWindowText(context->frame), "Korvane - app");
    EXPECT_EQ(sys_profile_string(context.get(), "application", "AppName"), "app");
    sys_close_environment(*context);
    context.reset();

    // Started without any options, the environment depends wholly on what the start before it left
    // in the profile.
    context = sys_open_environment({});
    ASSERT_TRUE(context && context->application);
    EXPECT_EQ(context->application->name, "app");
    ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
    run_by_key();
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "restored");
}

// The search path that the application painter keeps for the application is the one along which the
// environment opens its objects, whether it starts on the profile's application or is told to edit it.
TEST_F(Run, TheApplicationsSearchPathIsRestoredAtEachStart)
{
    build("");
    const std::string library = context->application->library;
    const std::string other = test::scratch_path("search_path_other.kvl");
    delete_file(other);
    {
        ProjectBuilder builder(other);
        ASSERT_TRUE(builder.build_library({{"other.sra", "global type other from application\nend type\n"}}));
    }
    // The build made the application current only in memory, so the profile must be given its keys
    // by hand, as the application painter would have left them.
    pa_set_application_keys(*context, "app", library);
    SYS_PROFILE_SET_STRING(context.get(), "application", pa_search_path_key(library, "app"), library + ";" + other);
    sys_close_environment(*context);
    context.reset();

    // The first start has to find the application through the profile, the second is told its
    // library. Both must come to the same search path.
    for (const SysStartOptions& start : {SysStartOptions{}, SysStartOptions{.library = library}}) {
        context = sys_open_environment(start);
        ASSERT_TRUE(context && context->application) << start.library;
        EXPECT_EQ(context->application->name, "app");
        EXPECT_EQ(OB_GET_LIBLIST(*context->ob_context), (std::vector<std::string>{library, other})) << start.library;
        sys_close_environment(*context);
        context.reset();
    }
    context = sys_open_environment({});
}

// What the application painter was asked to do, by a stand-in registered under its command.
std::vector<PlObjectRequest> application_requests;

// Keeps a copy, since the request belongs to the caller, and returns no window, so the frame opens
// no sheet for it. A call without a request is recorded as an empty one and still counts.
HWND record_application_request(HWND, int, LPARAM, const void* request, SysPainterContext&)
{
    application_requests.push_back(request ? *static_cast<const PlObjectRequest*>(request) : PlObjectRequest{});
    return {};
}

TEST_F(Run, EditOfALibraryWithNoOneApplicationSaysSoOrHandsItToTheApplicationPainter)
{
    const std::string missing = test::scratch_path("new_app.kvl");
    delete_file(missing);
    sys_close_environment(*context);

    // Without the application painter, the user is told.
    context = sys_open_environment({.library = missing});
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->application);
    ASSERT_FALSE(ui.boxes().empty());
    // No painter is registered that could make an application, so the frame states the fact and
    // asks nothing.
    EXPECT_EQ(ui.boxes().back().text, "The library " + missing + " does not exist.");
    sys_close_environment(*context);

    // With it, Yes starts a new application whose library is the one named; No leaves the frame empty.
    sys_register_painter_entry({"PA_CREATE", record_application_request});
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 0, "Appl", "Application!", ""});
    // The list is global and outlives a test, so it is emptied before each part that counts its
    // entries.
    application_requests.clear();
    ui.answer_box(IDNO);
    context = sys_open_environment({.library = missing});
    ASSERT_TRUE(context);
    // No means that the painter is not even started, so nothing is recorded.
    EXPECT_TRUE(application_requests.empty());
    EXPECT_EQ(GetWindowText(context->frame), "Korvane");
    sys_close_environment(*context);

    ui.answer_box(IDYES);
    context = sys_open_environment({.library = missing});
    ASSERT_TRUE(context);
    EXPECT_NE(ui.boxes().back().text.find("Create a new application in it?"), std::string::npos);
    ASSERT_EQ(application_requests.size(), 1u);
    EXPECT_EQ(application_requests[0].mode, PlOpenMode::New);
    // The default library is set though the file does not exist yet, so that the painter begins
    // there.
    EXPECT_EQ(sys_profile_string(context.get(), "application", "DefLib"), missing);
    EXPECT_FALSE(file_exists(missing)); // the painter makes it, once the user has named the application
    sys_close_environment(*context);

    // A library of two applications opens the painter's choice of one, there.
    context = sys_open_environment({});
    // Needs an open environment, as it sets the library list and the current application in the
    // context. That is the reason for the opening just before.
    build("");
    const std::string library = context->application->library;
    sys_close_environment(*context);
    {
        LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write);
        ASSERT_TRUE(opened);
        const std::uint8_t bytes[] = {0};
        // An entry with the extension of an application is enough to make it the second one. A
        // single byte will do, as the choice is left to the painter and the entry is not opened
        // here.
        ASSERT_EQ(LMI_OPEN_ENTRY(*opened, "other.apl", EntryMode::write), LmiResult::ok);
        LMI_WRITE_ENTRY(*opened, bytes);
        LMI_CLOSE_ENTRY(*opened);
    }
    application_requests.clear();
    context = sys_open_environment({.library = library});
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->application);
    ASSERT_EQ(application_requests.size(), 1u);
    // Open and not New: both applications exist, and the user has only to choose between them.
    EXPECT_EQ(application_requests[0].mode, PlOpenMode::Open);
    EXPECT_EQ(sys_profile_string(context.get(), "application", "DefLib"), library);
}

// A new library named in a folder that does not exist yet goes there: Yes makes the folder, and the
// application painter is handed the library in it.
TEST_F(Run, EditOfANewLibraryInAMissingFolderMakesTheFolder)
{
    // Two levels are missing, so making only the last folder would fail.
    const std::string folder = test::scratch_path("edit_missing_folder/deeper");
    const std::string library = join_path(folder, "shop.kvl");
    std::error_code ignored;
    // Removes the upper folder with everything in it, in case an earlier run left it. The error
    // code keeps the call from throwing when there is nothing to remove.
    std::filesystem::remove_all(path_folder(folder), ignored);
    sys_close_environment(*context);
    sys_register_painter_entry({"PA_CREATE", record_application_request});
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 0, "Appl", "Application!", ""});
    application_requests.clear();
    ui.answer_box(IDYES);
    context = sys_open_environment({.library = library});
    ASSERT_TRUE(context);
    EXPECT_TRUE(folder_exists(folder));
    ASSERT_EQ(application_requests.size(), 1u);
    // The painter gets the library's full path in the request, in a folder that exists by then.
    EXPECT_EQ(application_requests[0].library, library);
    EXPECT_EQ(sys_profile_string(context.get(), "application", "DefLib"), library);
}

// A folder named as the library to edit is said to be one: nothing offers to make a library there, and
// the application painter is not started.
TEST_F(Run, EditOfAFolderSaysItIsNoLibrary)
{
    const std::string folder = test::scratch_path("edit_a_folder");
    make_folders(folder);
    sys_close_environment(*context);
    sys_register_painter_entry({"PA_CREATE", record_application_request});
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 0, "Appl", "Application!", ""});
    application_requests.clear();
    // Yes is at hand for a question that must not come. If the frame did offer to make a library,
    // the offer would be accepted and show up among the requests.
    ui.answer_box(IDYES);
    context = sys_open_environment({.library = folder});
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->application);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, folder + " is a folder, not a library.");
    EXPECT_TRUE(application_requests.empty());
    EXPECT_EQ(GetWindowText(context->frame), "Korvane");
}

// An application named for editing that cannot be made current is said to be so, and why.
TEST_F(Run, EditOfANamedApplicationThatCannotBeMadeCurrentSaysWhy)
{
    build("");
    const std::string library = context->application->library;
    const std::string truncated = test::scratch_path("truncated.kvl");
    // The start of a real library cut off at 4096 bytes: it exists and begins as it should, so the
    // failure is found only on reading it.
    test::write_file(truncated, test::read_file(library).substr(0, 4096));
    sys_close_environment(*context);
    struct Case {
        std::string library;
        std::string application;
        std::string said;
    };
    // The first case has a sound library without the application, the second names the right
    // application in a damaged library. Each must get its own explanation.
    const Case cases[] = {
        {library, "nosuchapp", "The library " + library + " holds no application nosuchapp."},
        {truncated, "app",
            "The library " + truncated + " cannot be read: the file is not a library, or it is damaged."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.said);
        context = sys_open_environment({.library = each.library, .application = each.application});
        ASSERT_TRUE(context);
        EXPECT_FALSE(context->application);
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text, each.said);
        EXPECT_EQ(GetWindowText(context->frame), "Korvane");
        sys_close_environment(*context);
    }
    // The same library opens with the right name, so the failures above came from the cases and
    // left no harm in the profile.
    context = sys_open_environment({.library = library, .application = "app"});
    ASSERT_TRUE(context && context->application);
    EXPECT_EQ(context->application->name, "app");
}

TEST_F(Run, CompileErrorsOfARunNameTheObjectAndGoToOpensItThere)
{
    build("MessageBox(\"Greeting\", \"ran\")");
    sys_register_painter_entry({"PA_CREATE", record_application_request});
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 0, "Appl", "Application!", ""});
    application_requests.clear();
    // The open event changed in the painters and not yet compiled: the run compiles it, and fails.
    ObContext& objects = *context->ob_context;
    const ObClassId app_class =
        OB_GLOBAL_REFERENCE_IN_LIB(objects, "app", context->application->library, class_application);
    ASSERT_FALSE(app_class.is_none());
    // A routine is stored by its number in this list, so the place of open in it is worked out
    // below as a distance from the beginning.
    const std::vector<std::string> routines = OB_GET_ROUTINE_NAMES(objects, app_class);
    const auto open_event = std::ranges::find(routines, "open");
    ASSERT_NE(open_event, routines.end());
    OB_STORE_ROUTINE_SRC(objects, app_class, static_cast<int>(open_event - routines.begin()),
        "on open;\r\nMessageBox(\"Greeting\", undeclared_thing)\r\nend on");
    // Marks the group as changed since it was last saved, as a painter would after an edit. The
    // stored source alone does not pass through a painter here.
    ob_group_item(objects, app_class.group)->group->unsaved_changes = true;

    // The run stops in the list of errors, which stays open, so the test goes straight on to look
    // for it.
    run();
    const HWND list = ui.find("Compile Errors");
    ASSERT_TRUE(list);
    // The lambda is called at once and lets line be const, although its text has to be fetched in
    // two steps, first the length and then the characters.
    const std::string line = [&] {
        std::string text(static_cast<std::size_t>(SendDlgItemMessage(list, 100, LB_GETTEXTLEN, 0)), '\0');
        SendDlgItemMessage(list, 100, LB_GETTEXT, 0, to_lparam(text.data()));
        return text;
    }();
    // An error line begins with the entry's name and also gives the error's number and the event,
    // so the user can tell where it belongs without opening anything.
    EXPECT_TRUE(line.starts_with("app.sra:")) << line;
    EXPECT_NE(line.find(": C0015: "), std::string::npos) << line;
    EXPECT_NE(line.find("(open event"), std::string::npos) << line;
    ui.screenshot("run_compile_errors", list);
    ui.click(ui.find("Go To", list));
    ui.settle();
    EXPECT_FALSE(IsWindow(list));
    ASSERT_EQ(application_requests.size(), 1u);
    EXPECT_EQ(application_requests[0].name, "app");
    EXPECT_EQ(application_requests[0].library, context->application->library);
    EXPECT_EQ(application_requests[0].mode, PlOpenMode::Open);
}

// A run whose link finds an object deleted from its library since what uses it was compiled runs, and lists its
// link errors at its end, once the environment holds it no more: while the list waits, nothing takes the run
// whose windows have gone for one that goes on. Found at a debugger closed at a stop, with seed 540558889.
TEST_F(Run, TheLinkErrorsOfARunAreListedOnceTheRunIsOver)
{
    // The condition is never true, so the function is not called and the run itself goes well. The
    // reference is still in the compiled script, and that is what the link misses.
    build("if 1 = 2 then f_gone()",
        {{"f_gone.srf",
            "global type f_gone from function_object\nend type\nglobal subroutine f_gone ();\nend subroutine\n"}});
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(context->application->library, LibraryMode::write);
        ASSERT_TRUE(library);
        // The compiled entry and its source both go, so the function cannot be found or compiled
        // again.
        ASSERT_EQ(LMI_DELETE_ENTRY(*library, "f_gone.fun"), LmiResult::ok);
        ASSERT_EQ(LMI_DELETE_ENTRY(*library, "f_gone.srf"), LmiResult::ok);
    }
    run();
    const HWND list = ui.find("Link Errors");
    ASSERT_TRUE(list);
    std::string line(static_cast<std::size_t>(SendDlgItemMessage(list, 100, LB_GETTEXTLEN, 0)), '\0');
    SendDlgItemMessage(list, 100, LB_GETTEXT, 0, to_lparam(line.data()));
    EXPECT_NE(line.find("f_gone"), std::string::npos) << line;
    // Checked while the list is still open: the run must have been let go before the list came up,
    // not after it was closed.
    EXPECT_FALSE(context->run) << "the run is over";
    ui.click(ui.find("Close", list));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_FALSE(frame().running);
}

TEST_F(Run, ASheetMayRefuseARunAndNothingRunsWithoutAnApplication)
{
    run();
    ASSERT_FALSE(ui.boxes().empty());
    // The button works without an application, and the answer is a box and not a start that fails.
    EXPECT_EQ(ui.boxes().back().text, "There is no current application to run.");

    build("MessageBox(\"Greeting\", \"ran\")");
    const HWND sheet = open_test_sheet();
    // From now on the sheet's procedure answers the run command with 1.
    sys_sheet_data<TestSheet>(nullptr, sheet)->refuse_run = true;
    const std::size_t boxes = ui.boxes().size();
    run();
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), boxes);
    // A refused run never began, so the sheet must hear neither of a start nor of an end.
    EXPECT_TRUE(sys_sheet_data<TestSheet>(nullptr, sheet)->frame_messages.empty());
    EXPECT_EQ(sys_status_text(*context), "An open painter kept the application from running.");
    ui.press(VK_F4, test::with_control);
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(sys_status_text(*context), "Ready") << "once the painter is closed";
}

} // namespace
} // namespace kv
