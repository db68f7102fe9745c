// The debugger in the environment's frame, worked as a developer works it: a script chosen, stops
// set by double-clicks, the application run under the debugger, stepped, its variables read and
// changed, and the environment closed.
#include "frame/current_application.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "library/library.h"
#include "painters/script/commands.h"
#include "painters/script/debugger/debugger.h"
#include "painters/script/sheet/painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "shared/environment_profile.h"
#include "support/app_fixture.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"
#include "support/test_database.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace kv::test {
namespace {

using testing::Contains;

constexpr std::string_view open_script = "total = 1\n"
                                         "total = twice(total)\n"
                                         "total = total + 1\n"
                                         "\n";

// Help > About, whose clicked script opens w_about.
const std::string help_menu = "forward\nglobal type m_main from menu\nend type\n"
                              "type m_help from menu within m_main\nend type\n"
                              "type m_about from menu within m_help\nend type\nend forward\n\n"
                              "global type m_main from menu\nm_help m_help\nend type\nglobal m_main m_main\n"
                              "on m_main.create\nm_main=this\nthis.m_help=create m_help\n"
                              "this.Item[]={this.m_help}\nend on\n"
                              "on m_main.destroy\ndestroy(this.m_help)\nend on\n\n"
                              "type m_help from menu within m_main\nm_about m_about\nend type\n"
                              "on m_help.create\nthis.Text=\"&Help\"\nthis.m_about=create m_about\n"
                              "this.Item[]={this.m_about}\nend on\n"
                              "on m_help.destroy\ndestroy(this.m_about)\nend on\n\n"
                              "type m_about from menu within m_help\nend type\n"
                              "on m_about.create\nthis.Text=\"&About\"\nend on\n"
                              "on clicked\nOpen(w_about)\nend on\n";

// The environment on a library compiled from the objects, with the debugger to open in it.
class DebuggerSheet : public testing::Test {
protected:
    void open(const std::vector<ObjectSource>& sources, std::string_view application)
    {
        delete_file(environment_profile_path());
        ASSERT_TRUE(compiled.compile(sources)) << compiled.errors();
        ASSERT_TRUE(compiled.save_and_reload());
        ps_register_painter();
        context = sys_open_environment({compiled.library(), std::string(application)});
        ASSERT_TRUE(context);
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    }
    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
    }

    HWND open_debugger()
    {
        ui.start([&] { sys_open_debugger(*context); });
        ui.settle();
        return sys_active_sheet(*context);
    }

    PsDebugSession& session(HWND sheet) { return *ps_sheet(sheet)->debug; }

    int item_index(HWND sheet, std::string_view label)
    {
        const auto& items = session(sheet).items;
        for (std::size_t n = 0; n < items.size(); ++n)
            if (items[n].label == label)
                return static_cast<int>(n);
        ADD_FAILURE() << "no item " << label;
        return 0;
    }

    void double_click_item(HWND sheet, std::string_view label)
    {
        const HWND list = session(sheet).variables_list;
        const int index = item_index(sheet, label);
        SendMessage(list, LB_SETTOPINDEX, index);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.double_click(list, {item.left + 60, item.top + 3});
    }

    ScriptFixture compiled;
    std::unique_ptr<SysPainterContext> context;
    UiDriver ui;
};

class Debugger : public DebuggerSheet {
protected:
    void SetUp() override
    {
        open({application(open_script, "long total\nlong grid[0 to 1, 3]"),
                 global_function("long twice (long n)", "long doubled\ndoubled = 2 * n\nreturn doubled")},
            "app");
    }

    // Select Script: the application's open event.
    void choose_open_event()
    {
        const HWND dialog = ui.find("Select Script");
        ASSERT_TRUE(dialog);
        const HWND types = GetDlgItem(dialog, 100);
        SendMessage(types, CB_SETCURSEL, 0);
        SendMessage(dialog, WM_COMMAND, 100, MAKELONG(types.value, CBN_SELCHANGE));
        EXPECT_EQ(list_text(GetDlgItem(dialog, 106), 0), "app\topen");
        ui.screenshot("debugger_select_script", dialog);
        ui.press(VK_RETURN);
    }

    void double_click_line(HWND sheet, int line)
    {
        const HWND list = session(sheet).line_list;
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, line - 1, to_lparam(&item));
        ui.double_click(list, {item.left + 40, item.top + 2});
    }

    int current_line(HWND sheet)
    {
        const auto& lines = session(sheet).lines;
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (lines[n].current)
                return static_cast<int>(n) + 1;
        return 0;
    }

    std::vector<std::string> variable_texts(HWND sheet)
    {
        std::vector<std::string> texts;
        for (const PsVarItem& item : session(sheet).items)
            texts.push_back(item.label
                + (item.value_text.empty()                     ? ""
                        : item.value && item.value->is_array() ? item.value_text
                                                               : " = " + item.value_text));
        return texts;
    }

    void watch_item(HWND sheet, std::string_view label)
    {
        const HWND list = session(sheet).variables_list;
        const int index = item_index(sheet, label);
        SendMessage(list, LB_SETTOPINDEX, index);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.click(list, {item.left + 60, item.top + 3});
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Debug", "Add Watch"}));
    }

    std::vector<std::string> watch_texts(HWND sheet)
    {
        std::vector<std::string> texts;
        for (const PsVarItem& watch : session(sheet).watches)
            texts.push_back(watch.label + (watch.unavailable ? " (gray)" : " = " + watch.value_text));
        return texts;
    }
};

// The debugging sample (tests/painters/script/debugging): the application dbg opens w_main, whose button
// cb_go calls the window's of_sum and the global f_double.
class DebuggingSample : public DebuggerSheet {
protected:
    void SetUp() override
    {
        std::vector<ObjectSource> sources;
        for (const char* entry : {"dbg.sra", "s_point.srs", "f_double.srf", "w_main.srw"})
            sources.push_back({entry, read_file(source_path(std::string("tests/painters/script/debugging/") + entry))});
        open(sources, "dbg");
    }

    void close_debugger(HWND sheet)
    {
        SendMessage(context->mdi_client, WM_MDIDESTROY, sheet.value);
        ui.settle();
    }

    PsDebugSession& session(HWND sheet) { return *ps_sheet(sheet)->debug; }

    // Select Script: the clicked event of w_main's cb_go.
    void choose_button_script()
    {
        const HWND dialog = ui.find("Select Script");
        ASSERT_TRUE(dialog);
        const HWND types = GetDlgItem(dialog, 100);
        SendMessage(types, CB_SETCURSEL, SendMessage(types, CB_FINDSTRINGEXACT, -1, to_lparam("Window")));
        SendMessage(dialog, WM_COMMAND, 100, MAKELONG(types.value, CBN_SELCHANGE));
        const HWND scripts = GetDlgItem(dialog, 106);
        SendMessage(scripts, LB_SETCURSEL, SendMessage(scripts, LB_FINDSTRINGEXACT, -1, to_lparam("cb_go\tclicked")));
        ui.press(VK_RETURN);
        ASSERT_FALSE(IsWindow(dialog));
    }

    // The item of the line list that shows this line of the script.
    void double_click_line(HWND sheet, int line)
    {
        const PsDebugSession& debug = session(sheet);
        RECT item{};
        SendMessage(debug.line_list, LB_GETITEMRECT, line - 1, to_lparam(&item));
        ui.double_click(debug.line_list, {item.left + 40, item.top + 2});
    }

    std::vector<std::string> profile_stops()
    {
        std::vector<std::string> stops;
        for (int n = 1; n <= 4; ++n)
            if (std::string value =
                    GetPrivateProfileString("Debug", fmt::format("Stop{}", n), "", environment_profile_path());
                !value.empty())
                stops.push_back(std::move(value));
        return stops;
    }

    // Edit Stops: the items chosen by a click each (Ctrl with the later ones), then the buttons.
    void edit_stops(const std::vector<int>& items, const std::vector<int>& buttons)
    {
        ui.press('E', with_control);
        const HWND dialog = ui.find("Edit Stops");
        ASSERT_TRUE(dialog);
        const HWND list = GetDlgItem(dialog, 100);
        for (std::size_t n = 0; n < items.size(); ++n) {
            RECT item{};
            SendMessage(list, LB_GETITEMRECT, items[n], to_lparam(&item));
            ui.click(list, {item.left + 10, item.top + 3}, n == 0 ? no_modifiers : with_control);
        }
        for (const int button : buttons)
            ui.click(GetDlgItem(dialog, button));
        ASSERT_FALSE(IsWindow(dialog));
    }
};

// What Edit Stops shows on OK is what the profile keeps and the next debugger reads: its changes were
// once kept only when a stop was toggled after it.
TEST_F(DebuggingSample, EditStopsKeepsWhatItShowsOnOk)
{
    constexpr int disable = 104;
    constexpr int remove = 102;
    constexpr int clear_all = 105;
    HWND sheet = open_debugger();
    choose_button_script();
    ASSERT_TRUE(ps_sheet(sheet));
    double_click_line(sheet, 3);
    double_click_line(sheet, 5);
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"e,w_main,cb_go,clicked,3", "e,w_main,cb_go,clicked,5"}));

    edit_stops({1}, {disable, IDOK});
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"e,w_main,cb_go,clicked,3", "d,w_main,cb_go,clicked,5"}));
    EXPECT_EQ(session(sheet).lines[5 - 1].stop, 2);
    edit_stops({0}, {remove, IDOK});
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"d,w_main,cb_go,clicked,5"}));
    // Cancel keeps the profile as it was.
    edit_stops({0}, {remove, IDCANCEL});
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"d,w_main,cb_go,clicked,5"}));

    close_debugger(sheet);
    sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    ASSERT_EQ(session(sheet).stops.size(), 1u);
    EXPECT_FALSE(session(sheet).stops[0].enabled);
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    EXPECT_EQ(list_text(GetDlgItem(stops, 100), 0), "d,w_main,cb_go,clicked,5");
    ui.click(GetDlgItem(stops, 100), {10, 3});
    ui.click(GetDlgItem(stops, 106)); // Goto
    ASSERT_FALSE(IsWindow(stops));
    edit_stops({}, {clear_all, IDOK});
    EXPECT_EQ(profile_stops(), std::vector<std::string>{});

    close_debugger(sheet);
    open_debugger();
    EXPECT_TRUE(ui.find("Select Script")) << "no stops are left to edit";
    EXPECT_FALSE(ui.find("Edit Stops"));
    ui.press(VK_ESCAPE);
}

// Edit Stops worked by keys alone: it opens with the first stop chosen, and after Remove the stop that
// took the removed one's place is chosen, so that the buttons' letters act on the stop the keys are on.
TEST_F(DebuggingSample, EditStopsByKeysActsOnTheStopTheKeysAreOn)
{
    HWND sheet = open_debugger();
    choose_button_script();
    ASSERT_TRUE(ps_sheet(sheet));
    for (const int line : {3, 4, 5})
        double_click_line(sheet, line);
    ui.press('E', with_control);
    const HWND dialog = ui.find("Edit Stops");
    ASSERT_TRUE(dialog);
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 100));
    ui.press('D', with_alt); // Disable the first
    ui.press(VK_DOWN);
    ui.press('R', with_alt); // Remove the second
    ui.press('D', with_alt); // Disable the third, now second
    ui.press(VK_RETURN);
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"d,w_main,cb_go,clicked,3", "d,w_main,cb_go,clicked,5"}));
}

// The panes that open below the lines leave the line the keys are on in sight, at 800x600 too.
TEST_F(DebuggingSample, PanesOpeningBelowKeepTheChosenLineInSight)
{
    const HWND sheet = open_debugger();
    choose_button_script();
    ASSERT_TRUE(ps_sheet(sheet));
    ui.resize(context->frame, 800, 600);
    const HWND lines = session(sheet).line_list;
    ui.press(VK_END);
    const int chosen = static_cast<int>(SendMessage(lines, LB_GETCURSEL));
    ui.press('V', with_control);
    ui.press('W', with_control);
    ui.screenshot("debugger_panes_800", context->frame);
    const int top = static_cast<int>(SendMessage(lines, LB_GETTOPINDEX));
    const int rows = GetClientRect(lines).height() / static_cast<int>(SendMessage(lines, LB_GETITEMHEIGHT, 0));
    EXPECT_GE(chosen, top);
    EXPECT_LT(chosen, top + rows) << "top " << top << ", " << rows << " rows";
}

// OK on stops left as they were leaves the profile alone, with a stop kept there for another application's
// script; a change writes the stops the dialog shows.
TEST_F(DebuggingSample, AnUntouchedEditStopsKeepsTheStopsOfOtherApplications)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_elsewhere,,open,3", environment_profile_path());
    WritePrivateProfileString("Debug", "Stop2", "e,w_main,cb_go,clicked,3", environment_profile_path());
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, 100), {10, 3});
    ui.click(GetDlgItem(stops, 106)); // Goto, which applies the stops too
    ASSERT_FALSE(IsWindow(stops));
    edit_stops({}, {IDOK});
    EXPECT_EQ(profile_stops(), (std::vector<std::string>{"e,w_elsewhere,,open,3", "e,w_main,cb_go,clicked,3"}));
    edit_stops({0}, {104, IDOK}); // Disable
    EXPECT_EQ(profile_stops(), std::vector<std::string>{"d,w_main,cb_go,clicked,3"});
}

// Enter and Space on the selected line set or remove its stop, as a double-click does; a line without
// code refuses one with a beep.
TEST_F(DebuggingSample, EnterAndSpaceOnALineToggleItsStop)
{
    const HWND sheet = open_debugger();
    choose_button_script();
    ASSERT_TRUE(ps_sheet(sheet));
    ASSERT_EQ(GetFocus(), session(sheet).line_list);
    ui.press(VK_HOME);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN); // on 0003, "k = 1"
    EXPECT_EQ(profile_stops(), std::vector<std::string>{"e,w_main,cb_go,clicked,3"});
    EXPECT_EQ(session(sheet).lines[2].stop, 1);
    ui.press(VK_SPACE);
    EXPECT_EQ(profile_stops(), std::vector<std::string>{});
    ui.press(VK_DOWN);
    ui.press(VK_SPACE);
    EXPECT_EQ(profile_stops(), std::vector<std::string>{"e,w_main,cb_go,clicked,4"});
    EXPECT_EQ(SendMessage(session(sheet).line_list, LB_GETCURSEL), 3) << "the keys leave the line chosen";
    // The line the keys are on is framed, so that a stop set by a key goes where the user sees.
    const auto framed = [&](int index) {
        RECT item{};
        SendMessage(session(sheet).line_list, LB_GETITEMRECT, index, to_lparam(&item));
        const int text_left = item.left + session(sheet).line_height + 4;
        int dots = 0;
        for (int x = text_left + 1; x < text_left + 21; ++x)
            dots += ui.pixel(session(sheet).line_list, {x, item.top}) != GetSysColor(COLOR_WINDOW);
        return dots > 0;
    };
    EXPECT_TRUE(framed(3));
    EXPECT_FALSE(framed(2));
    ui.press(VK_HOME); // "long k, m" declares, and runs nothing
    const int beeps = ui.beeps();
    ui.press(VK_RETURN);
    EXPECT_EQ(ui.beeps(), beeps + 1);
    EXPECT_EQ(profile_stops(), std::vector<std::string>{"e,w_main,cb_go,clicked,4"});
}

// The keys act on the framed line before any arrow has chosen one: the first Down after Select Script moves the
// frame, and Enter sets the stop there. The first Down once stayed on line 0001.
TEST_F(DebuggingSample, TheFirstDownMovesTheFrameOfAScriptJustChosen)
{
    const HWND sheet = open_debugger();
    choose_button_script();
    ASSERT_TRUE(ps_sheet(sheet));
    const PsDebugSession& debug = session(sheet);
    ASSERT_EQ(GetFocus(), debug.line_list);
    ASSERT_EQ(SendMessage(debug.line_list, LB_GETCURSEL), LB_ERR);
    ui.press(VK_DOWN);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN); // on 0003, "k = 1"
    EXPECT_EQ(profile_stops(), std::vector<std::string>{"e,w_main,cb_go,clicked,3"});
    EXPECT_EQ(debug.lines[2].stop, 1);
}

// Tab gives the Variables window the keys with its first item framed, and Enter or Space opens and closes it at
// once, as a double-click does; they once did nothing until an arrow had selected the item.
TEST_F(DebuggingSample, EnterAndSpaceActOnTheFramedVariable)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,5", environment_profile_path());
    const HWND sheet = open_debugger();
    PsDebugSession& debug = session(sheet);
    ui.click(GetDlgItem(ui.find("Edit Stops"), IDOK));
    ui.click(ui.find("Go", ui.find("Debug me")));
    ASSERT_TRUE(debug.stopped);
    ui.press('V', with_control);
    ASSERT_EQ(GetFocus(), debug.line_list);
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), debug.variables_list);
    ASSERT_EQ(SendMessage(debug.variables_list, LB_GETCURSEL), LB_ERR);
    const int framed = static_cast<int>(SendMessage(debug.variables_list, LB_GETCARETINDEX));
    ASSERT_EQ(debug.items[framed].label, "Global");
    ui.press(VK_RETURN);
    EXPECT_TRUE(debug.items[framed].shown_children);
    EXPECT_EQ(SendMessage(debug.variables_list, LB_GETCURSEL), framed);
    ui.screenshot("debugger_variables_enter", sheet);
    ui.press(VK_SPACE);
    EXPECT_FALSE(debug.items[framed].shown_children);
}

// The Variables and Watch lists frame the item the keys are on as soon as Tab brings the keys there, and
// only while they are there.
TEST_F(DebuggingSample, TheVariablesAndWatchListsShowWhereTheKeysAre)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,5", environment_profile_path());
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    PsDebugSession& debug = session(sheet);
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND main = ui.find("Debug me");
    ASSERT_TRUE(main);
    ui.click(ui.find("Go", main));
    ASSERT_TRUE(debug.stopped);
    ui.press('V', with_control);
    RECT first{};
    SendMessage(debug.variables_list, LB_GETITEMRECT, 0, to_lparam(&first));
    ui.click(debug.variables_list, {first.left + 60, first.top + 3});
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Debug", "Add Watch"}));
    ASSERT_EQ(debug.watches.size(), 1u);

    // The frame's dots along the top of the item, right of any text.
    const auto framed = [&](HWND list, int index) {
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        const int right = GetClientRect(list).right;
        int dots = 0;
        for (int x = right - 30; x < right - 10; ++x)
            dots += ui.pixel(list, {x, item.top}) != GetSysColor(COLOR_WINDOW);
        return dots > 0;
    };
    SetFocus(debug.line_list);
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), debug.watch_list);
    EXPECT_TRUE(framed(debug.watch_list, 0));
    EXPECT_FALSE(framed(debug.variables_list, 0));
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), debug.variables_list);
    EXPECT_FALSE(framed(debug.watch_list, 0));
    const int caret = static_cast<int>(SendMessage(debug.variables_list, LB_GETCARETINDEX));
    EXPECT_TRUE(framed(debug.variables_list, caret));
    ui.press(VK_DOWN);
    ui.screenshot("debugger_variables_keys", sheet);
    EXPECT_TRUE(framed(debug.variables_list, caret + 1));
    EXPECT_FALSE(framed(debug.variables_list, caret));
}

// A selected label stands on the highlight beyond its last drawn column: a final "]", whose stroke reaches the end of
// the text, was once drawn to the edge of the highlight and read as white on white.
TEST_F(DebuggingSample, TheHighlightCoversTheWholeOfASelectedLabel)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,5", environment_profile_path());
    const HWND sheet = open_debugger();
    PsDebugSession& debug = session(sheet);
    ui.click(GetDlgItem(ui.find("Edit Stops"), IDOK));
    ui.click(ui.find("Go", ui.find("Debug me")));
    ASSERT_TRUE(debug.stopped);
    ui.press('V', with_control);
    double_click_item(sheet, "Global");
    double_click_item(sheet, "window w_main");

    // The columns the item's text shows in, inside its focus frame: drawn on the window's colour when it is not
    // selected, on the highlight when it is.
    const HWND list = debug.variables_list;
    const auto columns = [&](int index) {
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        item.right = GetClientRect(list).right;
        POINT corner{item.left, item.top};
        ClientToScreen(list, corner);
        const Surface seen = capture_screen(RECT::at(corner, {item.right - item.left, item.bottom - item.top}));
        std::vector<int> found;
        for (int x = 1; x + 1 < seen.width(); ++x)
            for (int y = 1; y + 1 < seen.height(); ++y)
                if (to_colorref(seen.row(y)[x]) != GetSysColor(COLOR_WINDOW)) {
                    found.push_back(x);
                    break;
                }
        return found;
    };
    for (const std::string_view label : {"long i_total", "long i_arr", "window w_main"}) {
        SCOPED_TRACE(label);
        const int index = item_index(sheet, label);
        SendMessage(list, LB_SETTOPINDEX, index);
        ui.settle();
        const std::vector<int> ink = columns(index);
        ASSERT_FALSE(ink.empty());
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.click(list, {item.left + 60, item.top + 3});
        ASSERT_EQ(SendMessage(list, LB_GETCURSEL), index);
        const std::vector<int> lit = columns(index);
        ASSERT_FALSE(lit.empty());
        EXPECT_GT(lit.back(), ink.back()) << "the last stroke stands on the highlight";
        if (label == "long i_arr")
            for (const auto& [width, height, name] : {std::tuple{800, 600, "debugger_variables_selected_800"},
                     std::tuple{1024, 768, "debugger_variables_selected_1024"}}) {
                ui.resize(context->frame, width, height);
                ui.screenshot(name, context->frame);
            }
    }
}

// Stopped in the button's script: the Variables window is worked by keys, and Modify Variable takes them in
// its New Value edit, with the value selected; a long value is read whole by scrolling the Variables window
// sideways, and printed whole.
TEST_F(DebuggingSample, AValueIsTypedOverAndALongOneIsReadWhole)
{
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,5", environment_profile_path());
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    PsDebugSession& debug = session(sheet);
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND main = ui.find("Debug me");
    ASSERT_TRUE(main);
    ui.click(ui.find("Go", main));
    ASSERT_TRUE(debug.stopped);
    ui.press('V', with_control);

    const auto item_named = [&](std::string_view label) {
        const auto found = std::ranges::find(debug.items, label, &PsVarItem::label);
        EXPECT_NE(found, debug.items.end()) << label;
        return static_cast<int>(found - debug.items.begin());
    };
    const auto double_click_item = [&](std::string_view label) {
        const int index = item_named(label);
        SendMessage(debug.variables_list, LB_SETTOPINDEX, index);
        RECT item{};
        SendMessage(debug.variables_list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.double_click(debug.variables_list, {item.left + 60, item.top + 3});
    };
    const auto value_of = [&](std::string_view label) { return debug.items[item_named(label)].value_text; };

    // By keys: Tab from the line list to the Variables list, Enter opens Local and then Modify Variable.
    ASSERT_EQ(GetFocus(), debug.line_list);
    ui.press(VK_TAB);
    ASSERT_EQ(GetFocus(), debug.variables_list);
    ui.press(VK_END);
    ASSERT_EQ(SendMessage(debug.variables_list, LB_GETCURSEL), item_named("Local"));
    ui.press(VK_RETURN);
    EXPECT_EQ(value_of("long k"), "1");
    ui.press(VK_DOWN);
    ASSERT_EQ(SendMessage(debug.variables_list, LB_GETCURSEL), item_named("long k"));
    ui.press(VK_RETURN);
    HWND modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    EXPECT_EQ(GetFocus(), GetDlgItem(modify, 103));
    ui.press(VK_END);
    ui.press(VK_HOME, with_shift);
    ui.type("100\n");
    EXPECT_FALSE(IsWindow(modify));
    EXPECT_EQ(value_of("long k"), "100");
    EXPECT_EQ(GetFocus(), debug.variables_list) << "the keys are back where they were";

    // Null, and then a value typed over it: the value is what is kept.
    double_click_item("long m");
    modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    ui.click(GetDlgItem(modify, 102));
    ui.click(GetDlgItem(modify, IDOK));
    EXPECT_EQ(value_of("long m"), "null");
    double_click_item("long m");
    modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    EXPECT_TRUE(IsDlgButtonChecked(modify, 102));
    ui.type("42\n");
    EXPECT_FALSE(IsWindow(modify));
    EXPECT_EQ(value_of("long m"), "42");

    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(GetFocus(), debug.line_list);

    const std::string letters = std::string(149, 'x') + "z";
    double_click_item("Global");
    double_click_item("string g_name");
    modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    EXPECT_EQ(GetFocus(), GetDlgItem(modify, 103));
    ui.type(letters); // over the old value, which is selected
    ui.click(GetDlgItem(modify, IDOK));
    EXPECT_FALSE(IsWindow(modify));
    const std::string shown = value_of("string g_name");
    EXPECT_EQ(shown.substr(0, 4), "\"xxx");
    EXPECT_TRUE(shown.ends_with(" (more)")) << shown;

    // The right arrow of the bar below the list scrolls its lines, pictures and text alike.
    const HWND list = debug.variables_list;
    const int global = item_named("Global");
    SendMessage(list, LB_SETTOPINDEX, global);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, global, to_lparam(&item));
    const int height = debug.line_height;
    const POINT minus{height + 3 + 3 - height / 2 - 3, (item.top + 4 + item.top + height) / 2};
    ASSERT_EQ(ui.pixel(list, minus), GetSysColor(COLOR_WINDOWTEXT));
    const RECT client = GetClientRect(list);
    for (int n = 0; n < 40; ++n)
        ui.click(list, {client.right - 4, client.bottom + 4});
    SendMessage(list, LB_GETITEMRECT, global, to_lparam(&item));
    const int moved = -item.left;
    ASSERT_GT(moved, height) << "the bar scrolled";
    EXPECT_EQ(ui.pixel(list, minus), GetSysColor(COLOR_WINDOW));
    if (minus.x - moved >= 0)
        EXPECT_EQ(ui.pixel(list, {minus.x - moved, minus.y}), GetSysColor(COLOR_WINDOWTEXT));
    ui.screenshot("debugger_variables_scrolled", sheet);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Debug", "Print Variables"}));
    std::string printed = on_printed_file("pdftotext", "-");
    std::erase_if(printed, [](char c) { return c == '\n' || c == ' '; });
    EXPECT_THAT(printed, testing::HasSubstr("stringg_name=\"" + std::string(127, 'x')));
    EXPECT_THAT(printed, testing::HasSubstr("(more)"));
}

// The labels over the script list carry their mnemonics, which lead into that list.
TEST_F(Debugger, SelectScriptsListLabelsLeadIntoTheList)
{
    open_debugger();
    const HWND dialog = ui.find("Select Script");
    ASSERT_TRUE(dialog);
    const HWND scripts = GetDlgItem(dialog, 106);
    for (const auto& [choice, label, key] : {std::tuple{'E', "Event:", 'V'}, std::tuple{'F', "Function:", 'C'}}) {
        ui.press(choice, with_alt);
        SetFocus(GetDlgItem(dialog, 100));
        ui.press(key, with_alt);
        EXPECT_EQ(GetFocus(), scripts) << label;
    }
    ui.press(VK_ESCAPE);
}

// Enter and Esc on the open Object Type list choose in the list and close it; the dialog stays.
TEST_F(Debugger, EnterAndEscOnTheOpenObjectTypeListCloseOnlyTheList)
{
    open_debugger();
    const HWND dialog = ui.find("Select Script");
    ASSERT_TRUE(dialog);
    const HWND types = GetDlgItem(dialog, 100);
    ui.press('O', with_alt);
    ASSERT_EQ(GetFocus(), types);
    for (const int key : {VK_RETURN, VK_ESCAPE}) {
        ui.press(VK_DOWN, with_alt);
        ASSERT_TRUE(SendMessage(types, CB_GETDROPPEDSTATE));
        ui.press(VK_END);
        ui.press(key);
        ASSERT_TRUE(IsWindow(dialog)) << key;
        EXPECT_FALSE(SendMessage(types, CB_GETDROPPEDSTATE)) << key;
        EXPECT_EQ(SendMessage(types, CB_GETCURSEL), 4) << key; // Function
    }
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
}

// The panes shown when the debugger closes show again when it next opens.
TEST_F(Debugger, ThePanesShownAtTheCloseOpenWithTheNextDebugger)
{
    HWND sheet = open_debugger();
    choose_open_event();
    ui.press('V', with_control);
    ASSERT_TRUE(session(sheet).variables_window);
    EXPECT_TRUE(IsWindowVisible(session(sheet).variables_window));
    SendMessage(context->mdi_client, WM_MDIDESTROY, sheet.value);
    ui.settle();
    EXPECT_EQ(GetPrivateProfileString("Debug", "VariablesWindow", "", environment_profile_path()), "1");
    EXPECT_EQ(GetPrivateProfileString("Debug", "WatchWindow", "", environment_profile_path()), "0");

    sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    EXPECT_TRUE(session(sheet).variables_window && IsWindowVisible(session(sheet).variables_window));
    EXPECT_FALSE(session(sheet).watch_window);
    ui.press(VK_ESCAPE);
}

// A debugger closed with its panes as it found them still writes whether each shows: a value that only
// read as shown is written as "1", and a key not there yet is written.
TEST_F(Debugger, EveryCloseWritesWhetherEachPaneShows)
{
    WritePrivateProfileString("Debug", "WatchWindow", "2", environment_profile_path());
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ui.find("Select Script"));
    ASSERT_TRUE(session(sheet).watch_window && IsWindowVisible(session(sheet).watch_window));
    ui.press(VK_ESCAPE);
    ui.settle();
    ASSERT_FALSE(IsWindow(sheet));
    EXPECT_EQ(GetPrivateProfileString("Debug", "WatchWindow", "", environment_profile_path()), "1");
    EXPECT_EQ(GetPrivateProfileString("Debug", "VariablesWindow", "", environment_profile_path()), "0");
}

TEST_F(Debugger, RemovingEveryStopLeavesNoneAndCancelWithNoScriptClosesTheDebugger)
{
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,3", environment_profile_path());
    const HWND sheet = open_debugger();
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, 105));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(stops, 102)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(stops, 106)));
    ui.click(GetDlgItem(stops, IDCANCEL));
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
}

TEST_F(Debugger, AClickedStopIsHitStepEntersAFunctionAndAChangedVariableAltersTheRun)
{
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    choose_open_event();
    EXPECT_EQ(GetWindowText(sheet), "Debug - open for app");
    ASSERT_EQ(session(sheet).lines.size(), 5u);
    EXPECT_EQ(session(sheet).lines[1].text, "0002: total = twice(total)");

    double_click_line(sheet, 2);
    double_click_line(sheet, 3);
    double_click_line(sheet, 4); // empty: refused
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop1", "", environment_profile_path()), "e,app,,open,2");
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop2", "", environment_profile_path()), "e,app,,open,3");

    ui.press('V', with_control);
    ui.press('T', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 2);
    ui.resize(context->frame, 1024, 768);
    ui.screenshot("debugger_stopped_1024", context->frame);

    double_click_item(sheet, "Global");
    EXPECT_THAT(variable_texts(sheet), Contains("long total = 1"));
    double_click_item(sheet, "long grid");
    const std::vector<std::string> texts = variable_texts(sheet);
    EXPECT_THAT(texts, Contains("long grid [2, 3]"));
    EXPECT_THAT(texts, Contains(" [0, 1] = 0"));
    EXPECT_THAT(texts, Contains(" [1, 3] = 0"));
    watch_item(sheet, "long total");
    watch_item(sheet, " [1, 3]");
    EXPECT_EQ(watch_texts(sheet), (std::vector<std::string>{"long total = 1", "long grid [1, 3] = 0"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Debug", "Print Variables"}));
    const std::string printed = on_printed_file("pdftotext", "-");
    EXPECT_THAT(printed, testing::HasSubstr("Debug : open for app"));
    EXPECT_THAT(printed, testing::HasSubstr("Variables:"));
    EXPECT_THAT(printed, testing::HasSubstr("long total = 1"));
    EXPECT_THAT(printed, testing::HasSubstr("-long grid [2, 3]"));

    ui.press('S', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(GetWindowText(sheet), "Debug - twice");
    // The declaration on line 1 has no code: the step stops on line 2.
    EXPECT_EQ(current_line(sheet), 2);
    EXPECT_EQ(session(sheet).lines[1].text, "0002: doubled = 2 * n");
    ui.resize(context->frame, 800, 600);
    ui.screenshot("debugger_stepped_800", context->frame);

    double_click_item(sheet, "Local");
    EXPECT_THAT(variable_texts(sheet), Contains("long n = 1"));
    // Shift with a click watches a variable, and takes a watch away again.
    {
        const HWND list = session(sheet).variables_list;
        const int index = item_index(sheet, "long n");
        SendMessage(list, LB_SETTOPINDEX, index);
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, index, to_lparam(&item));
        ui.click(list, {item.left + 60, item.top + 3}, with_shift);
        ASSERT_EQ(session(sheet).watches.size(), 3u);
        EXPECT_EQ(session(sheet).watches.back().label, "long n");
        const HWND watches = session(sheet).watch_list;
        SendMessage(watches, LB_GETITEMRECT, 2, to_lparam(&item));
        ui.click(watches, {item.left + 60, item.top + 3}, with_shift);
        EXPECT_EQ(session(sheet).watches.size(), 2u);
    }
    watch_item(sheet, "long n");
    // The Global item stays open across the stop.
    EXPECT_THAT(variable_texts(sheet), Contains("long total = 1"));
    ui.start([&] { double_click_item(sheet, "long n"); });
    const HWND modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    ui.screenshot("debugger_modify", modify);
    SetFocus(GetDlgItem(modify, 103));
    ui.press('A', with_control);
    ui.type("20\n");
    EXPECT_FALSE(IsWindow(modify));
    EXPECT_THAT(variable_texts(sheet), Contains("long n = 20"));

    ui.press('C', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 3);
    EXPECT_THAT(variable_texts(sheet), Contains("long total = 40"));
    // A watched local of the function is gray once the run stops outside it.
    EXPECT_EQ(
        watch_texts(sheet), (std::vector<std::string>{"long total = 40", "long grid [1, 3] = 0", "long n (gray)"}));
    ui.screenshot("debugger_watches_1024", context->frame);
    ui.press('C', with_control);
    EXPECT_FALSE(session(sheet).stopped);
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsIconic(context->frame)) << "the environment is back once the run is over";
}

// A global declared in another painter compiles and stores the application anew, which numbers its
// classes and scripts again: the stops and the shown script stay on the lines that they were on.
TEST_F(Debugger, StopsStayOnTheirLinesWhenAGlobalDeclarationStoresTheApplication)
{
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    choose_open_event();
    double_click_line(sheet, 2);
    ASSERT_EQ(GetPrivateProfileString("Debug", "Stop1", "", environment_profile_path()), "e,app,,open,2");

    const PsCreateRequest request{{}, context->application->class_id};
    ui.start([&] { PS_CREATE({}, 1012, 0, &request, *context); });
    ui.settle();
    const HWND scripts = sys_active_sheet(*context);
    ASSERT_NE(scripts, sheet);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Global Variables..."}));
    const HWND dialog = ui.find("Declare Global Variables");
    ASSERT_TRUE(dialog);
    SetFocus(GetDlgItem(dialog, 100));
    ui.press(VK_END, with_control);
    ui.press(VK_RETURN, with_control);
    ui.type("long extra");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));

    SendMessage(context->mdi_client, WM_MDIDESTROY, scripts.value);
    ui.settle();
    ASSERT_EQ(sys_active_sheet(*context), sheet);
    const PsDebugSession& debug = session(sheet);
    EXPECT_EQ(debug.shown_class, context->application->class_id);
    EXPECT_EQ(GetWindowText(sheet), "Debug - open for app");
    ASSERT_EQ(debug.lines.size(), 5u);
    EXPECT_EQ(debug.lines[1].stop, 1);
    double_click_line(sheet, 3);
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop1", "", environment_profile_path()), "e,app,,open,2");
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop2", "", environment_profile_path()), "e,app,,open,3");

    ui.press('T', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 2);
    ui.press('C', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 3);
    ui.press('C', with_control);
    EXPECT_FALSE(context->run);
}

// The Run and Debug menus offer what the run allows: Start before it, Step and Continue during it.
TEST_F(Debugger, TheMenusFollowTheRunAndThePanes)
{
    const HWND sheet = open_debugger();
    choose_open_event();
    ui.settle();
    const auto usable = [&](int command) {
        const HMENU bar = GetMenu(context->frame);
        SendMessage(context->frame, WM_INITMENU, static_cast<WPARAM>(bar.value));
        return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) == 0;
    };
    const auto text = [&](int command) {
        usable(command);
        return GetMenuString(GetMenu(context->frame), command, MF_BYCOMMAND);
    };
    EXPECT_TRUE(usable(ps_cmd_start));
    EXPECT_FALSE(usable(ps_cmd_step));
    EXPECT_FALSE(usable(ps_cmd_continue));
    EXPECT_FALSE(usable(ps_cmd_edit_stops)) << "there is no stop yet";
    double_click_line(sheet, 2);
    EXPECT_TRUE(usable(ps_cmd_edit_stops));
    EXPECT_EQ(text(ps_cmd_variables_window), "Show &Variables\tCtrl+V");

    ui.press('T', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_FALSE(usable(ps_cmd_start));
    EXPECT_FALSE(usable(sys_command_vigor_panel));
    EXPECT_TRUE(usable(ps_cmd_step));
    EXPECT_TRUE(usable(ps_cmd_continue));
    EXPECT_FALSE(usable(ps_cmd_print_variables)) << "no Variables window";
    ui.press('V', with_control);
    EXPECT_EQ(text(ps_cmd_variables_window), "Hide &Variables\tCtrl+V");
    EXPECT_TRUE(usable(ps_cmd_print_variables));
    EXPECT_FALSE(usable(ps_cmd_remove_watch)) << "no Watch window";

    ui.press('C', with_control);
    ASSERT_FALSE(context->run);
    EXPECT_TRUE(usable(ps_cmd_start));
    EXPECT_FALSE(usable(ps_cmd_continue));
}

// While the run goes on, the debugger's Window menu is greyed on the bar, the others not, whether the debugger
// is maximised or not; the run over, it is offered again.
TEST_F(Debugger, TheWindowMenuIsGreyedWhileTheRunGoesOn)
{
    const auto greyed_menus = [&] {
        const HMENU bar = GetMenu(context->frame);
        std::vector<std::string> greyed;
        for (int position = 0; position < GetMenuItemCount(bar); ++position)
            if (GetMenuState(bar, position, MF_BYPOSITION) & MF_GRAYED)
                greyed.push_back(GetMenuString(bar, position, MF_BYPOSITION));
        return greyed;
    };
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximised" : "not maximised");
        const HWND sheet = open_debugger();
        choose_open_event();
        ui.settle();
        if (maximized)
            SendMessage(context->mdi_client, WM_MDIMAXIMIZE, sheet.value);
        double_click_line(sheet, 2);
        EXPECT_THAT(greyed_menus(), testing::IsEmpty());

        ui.press('T', with_control);
        ASSERT_TRUE(session(sheet).stopped);
        EXPECT_THAT(greyed_menus(), testing::ElementsAre("&Window"));
        ui.screenshot(maximized ? "debugger_stopped_maximised" : "debugger_stopped", context->frame);

        ui.press('C', with_control);
        ASSERT_FALSE(context->run);
        EXPECT_THAT(greyed_menus(), testing::IsEmpty());
        double_click_line(sheet, 2);
        SendMessage(context->mdi_client, WM_MDIDESTROY, sheet.value);
        ui.settle();
    }
}

TEST_F(Debugger, AWatchDoubleClickedIsModifiedWhereItsPathLeads)
{
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    choose_open_event();
    double_click_line(sheet, 2);
    double_click_line(sheet, 3);
    ui.press('V', with_control);
    ui.press('T', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    double_click_item(sheet, "Global");
    double_click_item(sheet, "long grid");
    watch_item(sheet, "long total");
    watch_item(sheet, " [1, 3]");
    const HWND watches = session(sheet).watch_list;
    const auto modify_watch = [&](int line, std::string_view typed) {
        RECT item{};
        SendMessage(watches, LB_GETITEMRECT, line, to_lparam(&item));
        ui.start([&] { ui.double_click(watches, {item.left + 60, item.top + 3}); });
        const HWND modify = ui.find("Modify Variable");
        if (!modify)
            return std::string();
        const std::string name = GetDlgItemText(modify, 100);
        SetFocus(GetDlgItem(modify, 103));
        ui.press('A', with_control);
        ui.type(typed);
        ui.type("\n");
        EXPECT_FALSE(IsWindow(modify));
        return name;
    };
    EXPECT_EQ(modify_watch(1, "7"), "long grid [1, 3]") << "an element is named by its watch";
    EXPECT_EQ(watch_texts(sheet), (std::vector<std::string>{"long total = 1", "long grid [1, 3] = 7"}));
    EXPECT_THAT(variable_texts(sheet), Contains(" [1, 3] = 7")) << "the Variables window is read again";
    EXPECT_THAT(variable_texts(sheet), Contains(" [0, 1] = 0")) << "only that element changed";

    EXPECT_EQ(modify_watch(0, "5"), "long total");
    EXPECT_THAT(variable_texts(sheet), Contains("long total = 5"));
    ui.press('C', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 3);
    EXPECT_EQ(watch_texts(sheet)[0], "long total = 10") << "the changed value went through twice()";
    ui.press('C', with_control);
    EXPECT_FALSE(session(sheet).stopped);
}

TEST_F(Debugger, TheGapAboveAPaneDragsItsTopAndLeavesTheOtherPane)
{
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    choose_open_event();
    ui.resize(context->frame, 1024, 768);
    ui.press('V', with_control);
    ui.press('W', with_control);
    PsDebugSession& debug = session(sheet);
    ASSERT_TRUE(IsWindowVisible(debug.variables_window) && IsWindowVisible(debug.watch_window));
    // In the sheet's client area, borders included.
    const auto sheet_y = [&] {
        POINT origin{0, 0};
        ClientToScreen(sheet, origin);
        return origin.y;
    };
    const auto top_of = [&](HWND pane) { return GetWindowRect(pane).top - sheet_y(); };
    const auto bottom_of = [&](HWND pane) { return GetWindowRect(pane).bottom - sheet_y(); };
    const int gap = debug.line_height;
    const int variables_top = top_of(debug.variables_window);
    const int watch_top = top_of(debug.watch_window);
    EXPECT_EQ(bottom_of(debug.watch_window), variables_top - gap) << "the gap lies between the panes";
    EXPECT_EQ(bottom_of(debug.line_list), watch_top - gap);

    const POINT in_gap{40, variables_top - gap / 2};
    ui.drag(sheet, in_gap, {40, in_gap.y + 40});
    ui.screenshot("debugger_panes_dragged_1024", context->frame);
    EXPECT_EQ(top_of(debug.variables_window), variables_top + 40);
    EXPECT_EQ(bottom_of(debug.watch_window), variables_top + 40 - gap);
    EXPECT_EQ(top_of(debug.watch_window), watch_top) << "the other pane keeps its place";

    const POINT watch_gap{40, watch_top - gap / 2};
    ui.drag(sheet, watch_gap, watch_gap);
    EXPECT_EQ(top_of(debug.watch_window), watch_top) << "a drag that ends where it began changes nothing";
    ui.drag(sheet, watch_gap, {40, 0});
    EXPECT_GE(top_of(debug.watch_window), 3 * gap + 12) << "the pointer is held away from the edge";

    ui.press('V', with_control); // hides the Variables pane
    EXPECT_EQ(bottom_of(debug.watch_window), GetClientRect(sheet).bottom) << "the Watch pane takes the rest";
    ui.press('W', with_control);
    EXPECT_EQ(bottom_of(debug.line_list), GetClientRect(sheet).bottom) << "no pane: the lines take the sheet";
}

// A box that comes up while the gap above a pane is dragged ends the drag: the bar goes, the pointer may leave the
// panes for the box, and the release that follows moves no pane.
TEST_F(Debugger, ABoxInTheMiddleOfAPanesDragEndsIt)
{
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    choose_open_event();
    ui.resize(context->frame, 1024, 768);
    ui.press('V', with_control);
    PsDebugSession& debug = session(sheet);
    ASSERT_TRUE(IsWindowVisible(debug.variables_window));
    const RECT before = GetWindowRect(debug.variables_window);
    POINT origin{0, 0};
    ClientToScreen(sheet, origin);
    const POINT in_gap{40, before.top - origin.y - debug.line_height / 2};
    const COLORREF gap_colour = ui.pixel(sheet, {20, in_gap.y});
    ui.move_mouse(sheet, in_gap);
    ui.mouse_down();
    ui.move_mouse(sheet, {40, in_gap.y + 60});

    ui.show_boxes();
    ui.start([&] { MessageBox(sheet, "Stopped", "Debug", MB_OK); });
    ASSERT_EQ(ui.boxes().size(), 1u);
    const POINT corner = GetWindowRect(context->frame).origin();
    ui.move_mouse({}, corner);
    EXPECT_EQ(GetCursorPos(), corner) << "the pointer is held to the panes";
    ui.press(VK_RETURN);
    EXPECT_EQ(ui.pixel(sheet, {20, in_gap.y + 60}), ui.pixel(sheet, {20, in_gap.y + 61})) << "the bar is gone";
    ui.move_mouse(sheet, {40, in_gap.y + 60});
    ui.mouse_up();
    ui.settle();
    EXPECT_EQ(GetWindowRect(debug.variables_window), before);
    EXPECT_EQ(ui.pixel(sheet, {20, in_gap.y}), gap_colour);
}

TEST_F(Debugger, StopsOutlastTheEnvironmentAndClosingItWhileStoppedEndsTheRun)
{
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,3", environment_profile_path());
    WritePrivateProfileString("Debug", "stop2", "E,app,,open,2", environment_profile_path());
    WritePrivateProfileString("Debug", "Stop3", "e,app,,nosuchevent,2", environment_profile_path());
    WritePrivateProfileString("Debug", "Stop4", "e,app,,open", environment_profile_path());
    const HWND sheet = open_debugger();
    ASSERT_TRUE(ps_sheet(sheet));
    ASSERT_EQ(session(sheet).stops.size(), 2u);
    EXPECT_FALSE(session(sheet).stops[1].enabled);

    // The debugger opens on its stops; Goto shows the script of the one chosen.
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    EXPECT_EQ(GetDlgItemText(stops, IDOK), "&Start");
    const HWND list = GetDlgItem(stops, 100);
    EXPECT_EQ(list_text(list, 0), "e,app,,open,3");
    EXPECT_EQ(list_text(list, 1), "d,app,,open,2");
    ui.screenshot("debugger_edit_stops", stops);
    ui.click(list, {10, 3});
    ui.click(GetDlgItem(stops, 106));
    EXPECT_FALSE(IsWindow(stops));
    EXPECT_EQ(GetWindowText(sheet), "Debug - open for app");
    EXPECT_EQ(session(sheet).lines[2].stop, 1);
    EXPECT_EQ(session(sheet).lines[1].stop, 2);

    // The disabled stop on line 2 is passed; the run stops on line 3.
    ui.press('T', with_control);
    ASSERT_TRUE(session(sheet).stopped);
    EXPECT_EQ(current_line(sheet), 3);

    // Exit while stopped ends the run first, and then the environment.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsWindow(context->frame));
}

// A stop in a control's script of an inherited window, as the profile keeps it, names that script
// again in a new environment, before the window was ever opened.
TEST(DebuggerStops, AStopInAControlsScriptOfAnInheritedWindowIsReadBack)
{
    delete_file(environment_profile_path());
    const std::string base = "forward\nglobal type w_base from window\nend type\nend forward\n\n"
                             "global type w_base from window\nint Width=1500\nint Height=900\nend type\n"
                             "global w_base w_base\n";
    const std::string window =
        "forward\nglobal type w_main from w_base\nend type\n"
        "type cb_go from commandbutton within w_main\nend type\nend forward\n\n"
        "global type w_main from w_base\ncb_go cb_go\nend type\nglobal w_main w_main\n\n"
        "on w_main.create\ncall super::create\nthis.cb_go=create cb_go\n"
        "this.Control[]={this.cb_go}\nend on\n\n"
        "on w_main.destroy\ncall super::destroy\ndestroy(this.cb_go)\nend on\n\n"
        "type cb_go from commandbutton within w_main\nint Width=400\nint Height=100\nend type\n\n"
        "on clicked\nbeep(1)\nend on\n";
    ScriptFixture compiled;
    ASSERT_TRUE(
        compiled.compile({application("total = 1", "long total"), {"w_base.srw", base}, {"w_main.srw", window}}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    const std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    const std::optional<PsStopRecord> stop = ps_parse_stop(*context->ob_context, "e,w_main,cb_go,clicked,1");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->line, 1);
    EXPECT_EQ(ps_format_stop(*context->ob_context, *stop), "e,w_main,cb_go,clicked,1");
    EXPECT_FALSE(ps_parse_stop(*context->ob_context, "e,w_main,cb_none,clicked,1"));
    sys_close_environment(*context);
}

// A run stopped when no more input can come, as when the display goes, is ended as closing the debugger ends it;
// the stop once waited for ever.
TEST(DebuggerStop, ThatNobodyCanAnswerEndsTheRun)
{
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,2", environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("total = 1\ntotal = 2", "long total")})) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    {
        UiDriver ui;
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
        ui.start([&] { sys_open_debugger(*context); });
        const HWND stops = ui.find("Edit Stops");
        ASSERT_TRUE(stops);
        ui.click(GetDlgItem(stops, IDOK));
        const HWND sheet = sys_active_sheet(*context);
        ASSERT_TRUE(ps_sheet(sheet) && ps_sheet(sheet)->debug && ps_sheet(sheet)->debug->stopped);
    }
    EXPECT_FALSE(context->run);
    sys_close_environment(*context);
}

// An object that is listed but does not load is refused in a box in front of Select Script, which waits behind
// it: left enabled, the dialog went on taking clicks and keys, and could be ended, while its handler waited.
TEST(DebuggerSelectScript, WaitsBehindTheBoxThatRefusesAnObject)
{
    delete_file(environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application(""), user_object("u_base", "nonvisualobject", ""),
        user_object("u_child", "u_base", "type variables\nlong hits\nend variables")}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    {
        LibraryHandle library = LMI_OPEN_LIBRARY(compiled.library(), LibraryMode::read_write);
        ASSERT_TRUE(library);
        const std::uint8_t damaged[] = {1, 2, 3, 4};
        ASSERT_EQ(lmi_store_entry(*library, "u_child.udo", damaged), LmiResult::ok);
    }
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.show_boxes();
    ui.start([&] { sys_open_debugger(*context); });
    const HWND dialog = ui.find("Select Script");
    ASSERT_TRUE(dialog) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const HWND types = GetDlgItem(dialog, 100);
    SendMessage(types, CB_SETCURSEL, 3);
    SendMessage(dialog, WM_COMMAND, 100, MAKELONG(types.value, CBN_SELCHANGE));
    const HWND names = GetDlgItem(dialog, 103);
    ASSERT_EQ(list_text(names, 1), "u_child");
    SendMessage(names, LB_SETCURSEL, 1);
    ui.start([&] { SendMessage(dialog, WM_COMMAND, 103, MAKELONG(names.value, LBN_SELCHANGE)); });
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Invalid object");
    EXPECT_FALSE(IsWindowEnabled(dialog));
    ui.press(VK_RETURN);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
    sys_close_environment(*context);
}

// A menu's scripts are those of its items, listed by their paths from the menu's top-level items; one is
// shown and takes a stop.
TEST(DebuggerSelectScript, ListsTheScriptsOfAMenusItemsByTheirPaths)
{
    delete_file(environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("total = 1", "long total"), {"m_main.srm", help_menu},
        window_source("w_about", at(0, 0, 90, 60))}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    UiDriver ui;
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND dialog = ui.find("Select Script");
    ASSERT_TRUE(dialog);
    const HWND types = GetDlgItem(dialog, 100);
    SetFocus(types);
    ui.press(VK_DOWN);
    ASSERT_EQ(combo_text(types, static_cast<int>(SendMessage(types, CB_GETCURSEL))), "Menu");
    ui.click(GetDlgItem(dialog, 103));
    const HWND scripts = GetDlgItem(dialog, 106);
    ASSERT_EQ(SendMessage(scripts, LB_GETCOUNT), 1);
    EXPECT_EQ(list_text(scripts, 0), "m_help.m_about\tclicked");
    ui.screenshot("debugger_select_menu_script", dialog);
    ui.click(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(IsWindow(dialog));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet));
    PsDebugSession& session = *ps_sheet(sheet)->debug;
    EXPECT_EQ(GetWindowText(sheet), "Debug - clicked for m_about of m_main");
    ASSERT_EQ(session.lines.size(), 1u);
    RECT item{};
    SendMessage(session.line_list, LB_GETITEMRECT, 0, to_lparam(&item));
    ui.double_click(session.line_list, {item.left + 40, item.top + 2});
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop1", "", environment_profile_path()), "e,m_main,m_about,clicked,1");
    sys_close_environment(*context);
}

// Source read from a file has its script heads on lines of their own, which take no line of the script: the
// first line that the debugger shows is line 1, and a stop set there is kept as line 1 and hit there.
TEST(DebuggerStops, AStopInAScriptReadFromAFileIsOnTheLineItShows)
{
    delete_file(environment_profile_path());
    const std::string window =
        "forward\nglobal type w_main from window\nend type\n"
        "type cb_go from commandbutton within w_main\nend type\nend forward\n\n"
        "global type w_main from window\nint Width=1500\nint Height=900\ncb_go cb_go\n"
        "end type\nglobal w_main w_main\n\n"
        "on w_main.create\nthis.cb_go=create cb_go\nthis.Control[]={this.cb_go}\nend on\n\n"
        "on w_main.destroy\ndestroy(this.cb_go)\nend on\n\n"
        "type cb_go from commandbutton within w_main\nint Width=400\nint Height=100\nend type\n\n"
        "on clicked\r\nbeep(1)\r\nbeep(2)\r\nend on\r\n";
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("total = 1", "long total"), {"w_main.srw", window}}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    UiDriver ui;
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND dialog = ui.find("Select Script");
    ASSERT_TRUE(dialog);
    const HWND types = GetDlgItem(dialog, 100);
    SendMessage(types, CB_SETCURSEL, SendMessage(types, CB_FINDSTRINGEXACT, -1, to_lparam("Window")));
    SendMessage(dialog, WM_COMMAND, 100, MAKELONG(types.value, CBN_SELCHANGE));
    const HWND scripts = GetDlgItem(dialog, 106);
    SendMessage(scripts, LB_SETCURSEL, SendMessage(scripts, LB_FINDSTRINGEXACT, -1, to_lparam("cb_go\tclicked")));
    ui.press(VK_RETURN);
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet));
    PsDebugSession& session = *ps_sheet(sheet)->debug;
    ASSERT_EQ(session.lines.size(), 2u);
    EXPECT_EQ(session.lines[0].text, "0001: beep(1)");

    RECT item{};
    SendMessage(session.line_list, LB_GETITEMRECT, 0, to_lparam(&item));
    ui.double_click(session.line_list, {item.left + 40, item.top + 2});
    ASSERT_EQ(session.stops.size(), 1u) << "the first line shown is a line that runs";
    EXPECT_EQ(session.lines[0].stop, 1);
    const PsStopRecord& stop = session.stops.front();
    EXPECT_TRUE(
        RT_IS_LINE_EXECUTABLE(*context->runtime, {stop.class_id, static_cast<std::uint16_t>(stop.routine), stop.line}));
    sys_close_environment(*context);
    context.reset();

    // Read back in a new environment, the stop is on the line where it was set.
    EXPECT_EQ(GetPrivateProfileString("Debug", "Stop1", "", environment_profile_path()), "e,w_main,cb_go,clicked,1");
    context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND again = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(again));
    const std::vector<PsStopRecord>& read = ps_sheet(again)->debug->stops;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().line, 1);
    sys_close_environment(*context);
}

// A stop on the first line of a script that starts while the script that opened its window is still on a line
// of that number: the button of a response window opened from a menu item's first line, the item itself, and
// the event of a user object that a window creates as it opens. Each script's head stands on a line of its own,
// which takes no line of the script.
TEST(DebuggerStops, AStopOnTheFirstLineOfAnEventIsHitWhateverLineTheOpeningScriptIsOn)
{
    const std::vector<ObjectSource> objects{application("Open(w_main)", "long total"), {"m_main.srm", help_menu},
        window_source("u_panel", at(0, 0, 120, 60), {}, {{"constructor", "total = total + 1"}}, "userobject"),
        window_source(
            "w_main", main_window + "string MenuName=\"m_main\"\n", {{"uo_1", "u_panel", at(10, 10, 120, 60)}}),
        window_source("w_about",
            at(60, 60, 300, 160)
                + "boolean TitleBar=true\nstring Title=\"About\"\n"
                  "WindowType WindowType=Response!\n",
            {{"cb_ok", "commandbutton", at(100, 100, 80, 24) + "string Text=\"OK\"", {{"clicked", "Close(parent)"}}}})};
    struct Case {
        std::string_view stop;
        bool through_the_menu;
        bool then_the_button;
        std::string_view shown;
    };
    const Case cases[] = {
        {"e,w_about,cb_ok,clicked,1", true, true, "Debug - clicked for cb_ok of w_about"},
        {"e,m_main,m_about,clicked,1", true, false, "Debug - clicked for m_about of m_main"},
        {"e,u_panel,,constructor,1", false, false, "Debug - constructor for u_panel"},
    };
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile(objects)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.stop);
        delete_file(environment_profile_path());
        WritePrivateProfileString("Debug", "Stop1", std::string(each.stop), environment_profile_path());
        std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
        ASSERT_TRUE(context);
        UiDriver ui;
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
        ui.start([&] { sys_open_debugger(*context); });
        ui.settle();
        const HWND stops = ui.find("Edit Stops");
        ASSERT_TRUE(stops);
        ui.click(GetDlgItem(stops, IDOK));
        PsDebugSession& session = *ps_sheet(sys_active_sheet(*context))->debug;
        if (each.through_the_menu) {
            ASSERT_FALSE(session.stopped);
            const HWND main = ui.find("Test");
            ASSERT_TRUE(main);
            EXPECT_TRUE(ui.choose_menu(main, {"Help", "About"}));
        }
        if (each.then_the_button) {
            ASSERT_FALSE(session.stopped);
            const HWND about = ui.find("About");
            ASSERT_TRUE(about);
            ui.click(ui.find("OK", about));
        }
        ASSERT_TRUE(session.stopped);
        EXPECT_EQ(GetWindowText(session.sheet), each.shown);
        EXPECT_EQ(session.hit.line, 1);
        // Closing the debugger ends the run, whose window would have kept it going.
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Close"}));
        ui.settle();
        EXPECT_FALSE(context->run);
        sys_close_environment(*context);
    }
}

// Stopped on the last line of a button's script: the window's shared variables open in the Variables window,
// the debugger's File menu offers no second Run or Debug, and Step ends the stepping.
TEST(DebuggerStopped, OnTheLastLineOfAButtonsScript)
{
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,2", environment_profile_path());
    ObjectSource window = window_source("w_main", main_window,
        {{"cb_go", "commandbutton", at(10, 10, 80, 24) + "string Text=\"Go\"", {{"clicked", "total = 1\ntotal = 7"}}}},
        {{"open", "sh_note = \"opened\""}});
    window.text.insert(window.text.find("end forward\n") + 12, "shared variables\nstring sh_note\nend variables\n");
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("Open(w_main)", "long total"), window})) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet));
    PsDebugSession& session = *ps_sheet(sheet)->debug;
    const HWND main = ui.find("Test");
    ASSERT_TRUE(main);
    ui.click(ui.find("Go", main));
    ASSERT_TRUE(session.stopped);
    EXPECT_EQ(session.hit.line, 2);

    ui.press('V', with_control);
    const auto double_click_item = [&](std::string_view label) {
        const auto found = std::ranges::find(session.items, label, &PsVarItem::label);
        ASSERT_NE(found, session.items.end()) << label;
        RECT item{};
        SendMessage(session.variables_list, LB_GETITEMRECT, found - session.items.begin(), to_lparam(&item));
        ui.double_click(session.variables_list, {item.left + 60, item.top + 3});
    };
    double_click_item("Shared");
    double_click_item("For window w_main");
    const auto shared = std::ranges::find(session.items, "string sh_note", &PsVarItem::label);
    ASSERT_NE(shared, session.items.end());
    EXPECT_EQ(shared->value_text, "\"opened\"");
    {
        // The selected item's box shows, on the window's colour, with the minus of an opened item.
        const auto window = std::ranges::find(session.items, "For window w_main", &PsVarItem::label);
        RECT item{};
        SendMessage(session.variables_list, LB_GETITEMRECT, window - session.items.begin(), to_lparam(&item));
        const int text_x = window->depth * (session.line_height + 3) + 3;
        const POINT minus{text_x - session.line_height / 2 - 3, (item.top + 4 + item.top + session.line_height) / 2};
        EXPECT_EQ(ui.pixel(session.variables_list, {item.left + 1, minus.y}), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(ui.pixel(session.variables_list, minus), GetSysColor(COLOR_WINDOWTEXT));
    }
    ui.resize(context->frame, 800, 600);
    ui.screenshot("debugger_shared_800", context->frame);

    const auto usable = [&](int command) {
        const HMENU bar = GetMenu(context->frame);
        SendMessage(context->frame, WM_INITMENU, static_cast<WPARAM>(bar.value));
        return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) == 0;
    };
    EXPECT_FALSE(usable(sys_command_run));
    EXPECT_FALSE(usable(sys_command_debug));
    // Ctrl+D follows its grayed item. A Debug that reaches the frame all the same, as from the painter
    // bar, is refused: the debugger that is open stays, stopped as it was.
    const std::size_t boxes = ui.boxes().size();
    ui.press('D', with_control);
    EXPECT_EQ(ui.boxes().size(), boxes);
    ui.start([&] { SendMessage(context->frame, WM_COMMAND, sys_command_debug); });
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), boxes + 1);
    EXPECT_EQ(ui.boxes().back().text, "There already is an instance of the Debugger");
    ASSERT_TRUE(session.stopped);
    EXPECT_EQ(sys_active_sheet(*context), sheet);
    EXPECT_EQ(session.hit.line, 2);

    // Past the last line there is nothing more to step: the run goes on as after Continue, and the
    // environment makes way for the application's windows.
    ui.press('S', with_control);
    EXPECT_FALSE(session.stopped);
    EXPECT_TRUE(context->run);
    EXPECT_TRUE(IsIconic(context->frame));
    sys_close_environment(*context);
}

// Closing the environment while the application still has a window open ends the run and then closes the frame,
// stopped or not, by Exit or by the window manager. The frame once ignored a close while a run went on, and stayed
// open with the run.
TEST(DebuggerRun, ClosingTheEnvironmentWithTheApplicationsWindowOpenEndsTheRunAndClosesIt)
{
    const std::vector<ObjectSource> objects{application("Open(w_main)", "long total"),
        window_source("w_main", main_window,
            {{"cb_go", "commandbutton", at(10, 10, 80, 24) + "string Text=\"Go\"",
                {{"clicked", "total = 1\ntotal = 2"}}}})};
    enum class Closing { exit_while_stopped, window_manager_while_stopped, window_manager_while_running };
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile(objects)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    for (const Closing closing :
        {Closing::exit_while_stopped, Closing::window_manager_while_stopped, Closing::window_manager_while_running}) {
        SCOPED_TRACE(static_cast<int>(closing));
        delete_file(environment_profile_path());
        WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,1", environment_profile_path());
        std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
        ASSERT_TRUE(context);
        UiDriver ui;
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
        ui.start([&] { sys_open_debugger(*context); });
        ui.settle();
        const HWND stops = ui.find("Edit Stops");
        ASSERT_TRUE(stops);
        ui.click(GetDlgItem(stops, IDOK));
        const HWND main = ui.find("Test");
        ASSERT_TRUE(main);
        ASSERT_TRUE(context->run);
        if (closing != Closing::window_manager_while_running) {
            ui.click(ui.find("Go", main));
            ASSERT_TRUE(ps_sheet(sys_active_sheet(*context))->debug->stopped);
        }
        if (closing == Closing::exit_while_stopped)
            ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
        else
            ui.close(context->frame);
        ui.settle();
        EXPECT_FALSE(context->run);
        EXPECT_FALSE(IsWindow(main));
        EXPECT_FALSE(IsWindow(context->frame));
        sys_close_environment(*context);
    }
}

// Exit while stopped ends the run before the painters ask about their work: cancelling a question keeps the
// environment open on a run that is over, and the debugger starts the next one. A cancelled Exit once left the stop
// shown with nothing to step or continue.
TEST(DebuggerRun, ACancelledExitWhileStoppedLeavesTheRunEndedAndTheDebuggerReady)
{
    const std::vector<ObjectSource> objects{application("Open(w_main)", "long total"),
        window_source("w_main", main_window,
            {{"cb_go", "commandbutton", at(10, 10, 80, 24) + "string Text=\"Go\"",
                {{"clicked", "total = 1\ntotal = 2"}}}}),
        global_function("long twice (long n)", "return 2 * n")};
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile(objects)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,1", environment_profile_path());
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    ui.click(GetDlgItem(ui.find("Edit Stops"), IDOK));
    const HWND debug = sys_active_sheet(*context);
    PsDebugSession& session = *ps_sheet(debug)->debug;
    const HWND main = ui.find("Test");
    ASSERT_TRUE(main);
    ui.click(ui.find("Go", main));
    ASSERT_TRUE(session.stopped);

    // A painter with unsaved work, whose question is cancelled.
    const PlObjectRequest request{"twice", compiled.library(), PlOpenMode::Open, 0};
    ui.start([&] { PS_CREATE({}, static_cast<int>(PsPainterKind::function), 0, &request, *context); });
    const HWND window = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(window));
    ui.type("// changed\n");
    ui.answer_box(IDCANCEL);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(IsWindow(context->frame));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(session.stopped);
    EXPECT_TRUE(std::ranges::none_of(session.lines, &PsDebugLine::current));

    // The debugger runs the application again and stops where it did.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, debug.value);
    ui.press('T', with_control);
    const HWND again = ui.find("Test");
    ASSERT_TRUE(again);
    ui.click(ui.find("Go", again));
    EXPECT_TRUE(session.stopped);
    ui.press('C', with_control);
    EXPECT_FALSE(session.stopped);
    sys_close_environment(*context);
}

// Close All, and the window manager's close of the environment, during a run under the debugger, at a stop or not,
// close the debugger together with a painter that then asks about its unsaved work: the run is over before the
// question, and a cancelled one leaves the painter open on no run. The question once waited with the run still held
// below it, at its stop or in its message loop, its windows gone. Found at a stop with seed 2648215632 after 174
// actions.
TEST(DebuggerRun, ClosingEverySheetDuringARunEndsTheRunBeforeAPainterAsks)
{
    const std::vector<ObjectSource> objects{application("Open(w_main)", "long total"),
        window_source("w_main", main_window,
            {{"cb_go", "commandbutton", at(10, 10, 80, 24) + "string Text=\"Go\"",
                {{"clicked", "total = 1\ntotal = 2"}}}}),
        global_function("long twice (long n)", "return 2 * n")};
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile(objects)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    for (const bool close_all : {true, false}) {
        for (const bool stopped : {true, false}) {
            SCOPED_TRACE(fmt::format("{} {}", close_all ? "Close All" : "the window manager's close",
                stopped ? "at a stop" : "while running"));
            delete_file(environment_profile_path());
            WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,1", environment_profile_path());
            std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
            ASSERT_TRUE(context);
            UiDriver ui;
            ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
            ui.start([&] { sys_open_debugger(*context); });
            ui.settle();
            ui.click(GetDlgItem(ui.find("Edit Stops"), IDOK));
            const HWND debug = sys_active_sheet(*context);
            ASSERT_TRUE(ps_sheet(debug) && ps_sheet(debug)->debug);
            const HWND main = ui.find("Test");
            ASSERT_TRUE(main);
            if (stopped)
                ui.click(ui.find("Go", main));
            const PlObjectRequest request{"twice", compiled.library(), PlOpenMode::Open, 0};
            ui.start([&] { PS_CREATE({}, static_cast<int>(PsPainterKind::function), 0, &request, *context); });
            const HWND window = sys_active_sheet(*context);
            ASSERT_TRUE(ps_sheet(window));
            ui.type("// changed\n");
            // The window manager's close closes the debugger first, the painter after it. The debugger's bar does
            // not offer its Window menu while the run goes on: Close All comes from the painter's.
            if (!close_all) {
                SendMessage(context->mdi_client, WM_MDIACTIVATE, debug.value);
                ASSERT_EQ(sys_all_sheets(*context).front(), debug);
            }
            ASSERT_EQ(ps_sheet(debug)->debug->stopped, stopped);
            ASSERT_TRUE(context->run);

            ui.show_boxes();
            if (close_all)
                ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Close All"}));
            else
                ui.close(context->frame);
            ui.settle();
            const HWND question = GetActiveWindow();
            ASSERT_TRUE(question && question != context->frame) << "the painter asks";
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_FALSE(context->run) << "the question waits on a run that is over";
            EXPECT_FALSE(IsWindow(main));
            // Close All reaches the debugger after the painter it was given in.
            EXPECT_EQ(IsWindow(debug), close_all);
            ui.press(VK_ESCAPE);
            EXPECT_FALSE(IsWindow(question));
            EXPECT_TRUE(IsWindow(context->frame));
            EXPECT_TRUE(IsWindow(window));
            if (close_all && IsWindow(debug))
                EXPECT_FALSE(ps_sheet(debug)->debug->running);
            EXPECT_FALSE(context->run);
            EXPECT_FALSE(sys_frame_record(*context)->running);
            sys_close_environment(*context);
        }
    }
}

// Exit during a run under the debugger that is not stopped ends the run and its windows before the painters ask about
// their work: cancelling a question keeps the environment open, with the run over. The run once outlived the
// cancelled question.
TEST(DebuggerRun, ACancelledExitWhileRunningLeavesTheRunEndedAndTheEnvironmentOpen)
{
    const std::vector<ObjectSource> objects{application("Open(w_main)", "long total"),
        window_source("w_main", main_window,
            {{"cb_go", "commandbutton", at(10, 10, 80, 24) + "string Text=\"Go\"", {{"clicked", "total = 1"}}}}),
        global_function("long twice (long n)", "return 2 * n")};
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile(objects)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,w_main,cb_go,clicked,1", environment_profile_path());
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });

    // A run under the debugger that is not stopped (Go is never clicked), and a painter with unsaved work, whose
    // question is cancelled.
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    ui.click(GetDlgItem(ui.find("Edit Stops"), IDOK));
    PsDebugSession& session = *ps_sheet(sys_active_sheet(*context))->debug;
    const HWND main = ui.find("Test");
    ASSERT_TRUE(main);
    ASSERT_TRUE(context->run);
    const PlObjectRequest request{"twice", compiled.library(), PlOpenMode::Open, 0};
    ui.start([&] { PS_CREATE({}, static_cast<int>(PsPainterKind::function), 0, &request, *context); });
    const HWND window = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(window));
    ui.type("// changed\n");
    ASSERT_FALSE(session.stopped);
    ASSERT_TRUE(IsWindow(main));

    ui.answer_box(IDCANCEL);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(IsWindow(context->frame));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsWindow(main));

    // Exit again, leaving the work unsaved, closes the environment.
    ui.answer_box(IDNO);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_FALSE(IsWindow(context->frame));
    sys_close_environment(*context);
}

TEST(DebuggerValues, StructuresAndObjectsOpenIntoTheirFieldsAndInstanceVariables)
{
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,4", environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("counter = create u_counter\npair.low = 7\npair.label = \"seven\"\n"
                                              "total = counter.hits\n",
                                      "long total\ns_pair pair\nu_counter counter"),
        structure("s_pair", "long low\nstring label"),
        user_object("u_counter", "nonvisualobject", "type variables\nlong hits = 3\nend variables")}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK)); // reads Start: no script is shown yet
    const HWND sheet = sys_active_sheet(*context);
    PsDebugSession& session = *ps_sheet(sheet)->debug;
    ASSERT_TRUE(session.stopped);
    ps_show_variables_window(session);
    const auto open = [&](std::string_view label) {
        const auto found = std::ranges::find(session.items, label, &PsVarItem::label);
        ASSERT_NE(found, session.items.end()) << label;
        ps_open_var_item(session, static_cast<int>(found - session.items.begin()));
    };
    ps_fill_variables(session);
    open("Global");
    open("s_pair pair");
    open("u_counter counter");
    std::vector<std::string> texts;
    for (const PsVarItem& item : session.items)
        texts.push_back(item.label + (item.value_text.empty() ? "" : " = " + item.value_text));
    EXPECT_THAT(texts, Contains("long low = 7"));
    EXPECT_THAT(texts, Contains("string label = \"seven\""));
    EXPECT_THAT(texts, Contains("long hits = 3"));
    ui.press('C', with_control);
    EXPECT_FALSE(context->run);
    sys_close_environment(*context);
}

// An element of a fixed array of structures exists with its defaults before the script touches it, as the script
// reads it: it opens into its fields, and a field changed there is what the script goes on with.
TEST(DebuggerValues, AnUntouchedElementOfAStructureArrayOpensAndIsModified)
{
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,2", environment_profile_path());
    WritePrivateProfileString("Debug", "Stop2", "e,app,,open,4", environment_profile_path());
    ScriptFixture compiled;
    ASSERT_TRUE(compiled.compile({application("pairs[1].low = 7\npairs[1].label = \"seven\"\n"
                                              "total = pairs[3].low\ntotal = total + 1\n",
                                      "long total\ns_pair pairs[3]"),
        structure("s_pair", "long low\nstring label")}))
        << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND sheet = sys_active_sheet(*context);
    PsDebugSession& session = *ps_sheet(sheet)->debug;
    ASSERT_TRUE(session.stopped);
    ps_show_variables_window(session);
    const auto index_of = [&](std::string_view path) {
        const auto found = std::ranges::find(session.items, path, &PsVarItem::path);
        EXPECT_NE(found, session.items.end()) << path;
        return static_cast<int>(found - session.items.begin());
    };
    const auto text_of = [&](std::string_view path) { return session.items[index_of(path)].value_text; };
    ps_fill_variables(session);
    ps_open_var_item(session, index_of("Global"));
    ps_open_var_item(session, index_of("Global/s_pair pairs"));
    const std::string element = "Global/s_pair pairs/ [3]";
    ASSERT_TRUE(session.items[index_of(element)].openable);
    ps_open_var_item(session, index_of(element));
    EXPECT_EQ(text_of(element + "/long low"), "0");
    EXPECT_EQ(text_of(element + "/string label"), "\"\"");

    ui.start([&] { ps_modify_variable(session, index_of(element + "/long low")); });
    const HWND modify = ui.find("Modify Variable");
    ASSERT_TRUE(modify);
    SetFocus(GetDlgItem(modify, 103));
    ui.press('A', with_control);
    ui.type("41\n");
    EXPECT_FALSE(IsWindow(modify));
    EXPECT_EQ(text_of(element + "/long low"), "41");
    ui.press('C', with_control);
    ASSERT_TRUE(session.stopped);
    EXPECT_EQ(text_of("Global/long total"), "41");
    ui.press('C', with_control);
    EXPECT_FALSE(context->run);
    sys_close_environment(*context);
}

TEST(DebuggerValues, ExitWhileStoppedInATransactionLeavesTheDatabaseUsable)
{
    TestDatabase database;
    database.run("create table t (a integer); insert into t values (1)");
    delete_file(environment_profile_path());
    WritePrivateProfileString("Debug", "Stop1", "e,app,,open,5", environment_profile_path());
    ScriptFixture compiled;
    const std::string script = "sqlca.DBMS = 'ODBC'\nsqlca.DBParm = \"" + database.dbparm()
        + "\"\nconnect;\nexecute immediate 'update t set a = 2';\ntotal = 1\n";
    ASSERT_TRUE(compiled.compile({application(script, "long total")})) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    ps_register_painter();
    std::unique_ptr<SysPainterContext> context = sys_open_environment({compiled.library(), "app"});
    ASSERT_TRUE(context);
    UiDriver ui;
    ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
    ui.start([&] { sys_open_debugger(*context); });
    ui.settle();
    const HWND stops = ui.find("Edit Stops");
    ASSERT_TRUE(stops);
    ui.click(GetDlgItem(stops, IDOK));
    const HWND sheet = sys_active_sheet(*context);
    ASSERT_TRUE(ps_sheet(sheet) && ps_sheet(sheet)->debug->stopped);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    EXPECT_FALSE(context->run);
    EXPECT_FALSE(IsWindow(context->frame));
    // The run's transaction ended with the run: the change is there and the table takes another.
    EXPECT_EQ(database.rows("select a from t"), std::vector<std::string>{"2"});
    database.run("update t set a = 3");
    EXPECT_EQ(database.rows("select a from t"), std::vector<std::string>{"3"});
    sys_close_environment(*context);
}

} // namespace
} // namespace kv::test
