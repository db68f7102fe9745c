// The frame's services to painters as their users meet them: the status line, the colour and style
// bars, the list of compile errors, help, and the first start of a new user.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace kv {
namespace {

// The tests open a whole environment, put sheets in it and drive them with the clicks and keys of
// UiDriver, or call a service directly, then look at pixels, placements, profile entries and
// boxes. What the frame and its bars tell a sheet passes through sheet_procedure into the Sheet
// data of that window, where a test reads it back. A test calls open before open_sheet, which
// needs the context that open makes; TearDown closes the environment again. The reading of script
// names is tested without an environment.
constexpr int status_string = 4500;

// What a sheet was told, in order of arrival. Commands keep both parameters; the other messages
// keep wParam alone, which holds the new placement or the line to go to.
struct Sheet : SysSheetData {
    std::vector<std::pair<int, LPARAM>> commands;
    std::vector<std::pair<unsigned, WPARAM>> messages;
};

// Both statics are set up at the first call, so the module is registered once for the whole run
// and its string table outlives every test that uses the handle.
HINSTANCE painter_module()
{
    static const StringResource strings[] = {{status_string, "Retrieving %s. . . %d rows"}};
    static const HINSTANCE module = register_module("kvtestservices", strings);
    return module;
}

// The data is missing for messages that arrive while the window has none yet, and those are passed
// over. Of the rest, commands and the three messages named here are recorded; a test that expects
// another message must add it to the condition, or it is dropped unseen.
LRESULT sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* data = sys_sheet_data<Sheet>(nullptr, sheet);
    if (!data)
        return 0;
    if (message == WM_COMMAND)
        data->commands.emplace_back(wParam, lParam);
    if (message == sysm_stylebar_moved || message == sysm_colorbar_moved || message == sysm_goto_line)
        data->messages.emplace_back(message, wParam);
    return 0;
}

class Services : public ::testing::Test {
protected:
    // Without a profile the bars start at their default places and the user's own colours are
    // unset, and the environment takes this for a first start. With the registry cleared, a
    // painter is there only if the test registers it.
    void SetUp() override
    {
        delete_file(environment_profile_path());
        sys_clear_painter_registry();
    }

    // This is left to the test and not done in SetUp, so that painters can be registered before
    // the environment starts.
    void open()
    {
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        ui.settle();
    }

    // The context is still null if a test ended before open had made it. The environment is closed
    // while the registry still holds the test's painters.
    void TearDown() override
    {
        if (context)
            sys_close_environment(*context);
        sys_clear_painter_registry();
    }

    // Called without arguments, sys_sheet_data gives what makes a Sheet for the new window; called
    // with the window, as in sheet_procedure, it finds that Sheet again. Settling lets the
    // messages of the creation run before a test uses the handle.
    HWND open_sheet()
    {
        const HWND sheet = SYS_CREATE_SHEET(*context,
            {.title = "Sheet",
                .make_data = sys_sheet_data<Sheet>(),
                .procedure = sheet_procedure,
                .module = painter_module(),
                .painter_id = 1400});
        ui.settle();
        return sheet;
    }

    // Declared before the driver, the context is destroyed after it.
    std::unique_ptr<SysPainterContext> context;
    test::UiDriver ui;
};

TEST_F(Services, TheStatusLineShowsAPaintersTextAndComesBackToIdle)
{
    open();
    // The number is looked up in the module passed with it: 4500 is the test module's "Retrieving
    // %s. . . %d rows", where customers fills the %s and 12 the %d. The idle text below is the
    // environment's own, so it goes with the environment's module.
    SYS_SET_STATUS_TEXT(context.get(), painter_module(), status_string, 0, {"customers", 12});
    EXPECT_EQ(sys_status_text(*context), "Retrieving customers. . . 12 rows");
    SYS_SET_STATUS_TEXT(context.get(), context->module, sys_string_idle);
    EXPECT_EQ(sys_status_text(*context), "Ready");
}

TEST_F(Services, TheColorBarReportsChoicesToTheSheetAndAnswersItsMessages)
{
    open();
    const HWND sheet = open_sheet();
    const HWND bar = SYS_GET_COLORBAR_WINDOW(*context, sheet);
    ASSERT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetClassName(bar), sys_colorbar_class);
    // Placement 1 is on the frame; 0 is in the painter and -1 hidden, as the test of the bars'
    // places shows.
    EXPECT_EQ(SYS_GET_COLORBAR_PLACEMENT(*context, sheet), 1);

    // The third swatch is red; the user's own colours come after the sixteen, white while unset.
    const int swatch_x = 30 + 4 + 2 * 16 + 7;
    // Swatches start at 30 + 4 and are 16 apart, and 7 more lands near the middle of one. The
    // third, index 2, is therefore clicked at 30 + 4 + 32 + 7 = 73.
    const int middle_y = GetClientRect(bar).height() / 2;
    ui.click(bar, {swatch_x, middle_y});
    ui.right_click(bar, {30 + 4 + 7, middle_y});
    const auto& commands = sys_sheet_data<Sheet>(nullptr, sheet)->commands;
    // Both clicks arrive as the same command and differ in the value: red is 0x0000FF, since a
    // COLORREF keeps red in its low byte, and the right click on the first swatch sets the top bit
    // over a colour of 0. The text colour is still red after it.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], (std::pair<int, LPARAM>{sys_colorbar_chosen, 0x0000FF}));
    EXPECT_EQ(commands[1], (std::pair<int, LPARAM>{sys_colorbar_chosen, 0x80000000}));
    EXPECT_EQ(SendMessage(bar, sysm_color_get_text), 0x0000FF);
    SendMessage(bar, sysm_color_set_background, 0, 0x00FF00);
    EXPECT_EQ(SendMessage(bar, sysm_color_get_background), 0x00FF00);

    // The profile holds colours as decimal numbers, here 1193046. Writing one doesn't repaint the
    // bar, so it is invalidated by hand before the pixel is read. The first own colour has index
    // 16 and is looked for at 30 + 4 + 256 + 7 = 297.
    SYS_PROFILE_SET_STRING(context.get(), "colors", "color1", std::to_string(0x123456));
    InvalidateRect(bar, nullptr, false);
    ui.settle();
    EXPECT_EQ(ui.pixel(bar, {30 + 4 + 16 * 16 + 7, middle_y}), 0x123456u);
    ui.screenshot("frame_color_bar", bar);

    // A double click on one of the user's own colours changes it in the profile.
    const POINT second_own{30 + 4 + 17 * 16 + 7, middle_y};
    ui.double_click(bar, second_own);
    const HWND chooser = GetActiveWindow();
    // The chooser is found as the active window. Were it still the frame, the Return below would
    // go there and not to a dialog.
    ASSERT_NE(chooser, context->frame);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(chooser));
    // Return accepts the chooser as it opened, so the white shown for an unset colour is now
    // stored as a value, 16777215 in decimal.
    EXPECT_EQ(sys_profile_string(context.get(), "colors", "color2"), std::to_string(0xFFFFFF));
}

// The window painters ask the frame's colour bar for their choices of system colours in place of transparent; the
// bar offers them while such a sheet is active, and transparent again to the others.
TEST_F(Services, TheFramesColorBarOffersTheWindowChoicesOnlyToTheSheetsThatAskedForThem)
{
    open();
    const HWND window_sheet = open_sheet();
    const HWND bar = SYS_GET_COLORBAR_WINDOW(*context, window_sheet);
    // The request is sent while window_sheet is the active one. Both sheets share this bar, so the
    // choice has to be remembered for the sheet and not for the bar alone.
    SendMessage(bar, sysm_color_window_choices);
    const HWND other_sheet = open_sheet();
    ASSERT_EQ(SYS_GET_COLORBAR_WINDOW(*context, other_sheet), bar);
    // Index 20 follows the sixteen fixed colours and the user's four, at 30 + 4 + 320 + 7 = 361.
    // The value is read from the sheet that should have received the command, so a command sent to
    // the other sheet shows up as a wrong value here.
    const auto first_after_own = [&](HWND sheet) {
        ui.click(bar, {30 + 4 + 20 * 16 + 7, GetClientRect(bar).height() / 2});
        return sys_sheet_data<Sheet>(nullptr, sheet)->commands.back().second;
    };
    EXPECT_EQ(first_after_own(other_sheet), 0x20FFFFFF);
    // Settling after the activation lets the bar take up the choices of the newly active sheet
    // before it is clicked.
    SendMessage(context->mdi_client, WM_MDIACTIVATE, window_sheet.value);
    ui.settle();
    EXPECT_EQ(first_after_own(window_sheet), 0x40000000);
    SendMessage(context->mdi_client, WM_MDIACTIVATE, other_sheet.value);
    ui.settle();
    EXPECT_EQ(first_after_own(other_sheet), 0x20FFFFFF);
}

// The columns of a box on the bar where it shows something other than its fill (and other than a second colour
// that is no label's), from the first to the last.
struct Columns {
    // These defaults make an empty range: -1 - 0 + 1 gives a span of 0.
    int first = 0;
    int last = -1;
    int span() const { return last - first + 1; }
};

// Walks the box pixel by pixel, its right and bottom edges excluded, and widens the range by any
// column with a pixel clearly different from both colours. A caller with just one colour to
// exclude passes it twice.
Columns columns_showing(test::UiDriver& ui, HWND bar, const RECT& box, COLORREF fill, COLORREF also_not_label)
{
    // The differences of the three channels are added, so a shade near the fill isn't taken for
    // part of a label: white against 0xE0E0E0 gives 3 * 31 = 93 and doesn't count, white against
    // red gives 510 and does.
    const auto apart = [](COLORREF a, COLORREF b) {
        const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        return std::abs(channel(a, 0) - channel(b, 0)) + std::abs(channel(a, 8) - channel(b, 8))
            + std::abs(channel(a, 16) - channel(b, 16))
            > 96;
    };
    // The range starts inside out, so the first pixel found sets both ends. If none is found the
    // span is minus the width of the box, such as -12 for a swatch, and fails the check that a
    // label was seen.
    Columns found{box.right, box.left - 1};
    for (int x = box.left; x < box.right; ++x) {
        for (int y = box.top; y < box.bottom; ++y) {
            const COLORREF seen = ui.pixel(bar, {x, y});
            if (apart(seen, fill) && apart(seen, also_not_label)) {
                found.first = std::min(found.first, x);
                found.last = std::max(found.last, x);
            }
        }
    }
    return found;
}

// The bar's first cell shows the background with the text colour's box inside it; the label of a special
// background stands whole beside that box, as wide as on the background's own swatch. A label is never cut at its
// swatch's edge: "wt" spans more than "w".
TEST_F(Services, TheColorBarDrawsTheLabelsOfTheSpecialColoursWhole)
{
    open();
    const HWND sheet = open_sheet();
    const HWND bar = SYS_GET_COLORBAR_WINDOW(*context, sheet);
    // Boxes and swatches are 14 high and stand in the middle of the bar's height. The rectangle of
    // the first cell covers columns 3 to 30.
    const int middle_top = (GetClientRect(bar).height() - 14) / 2;
    const RECT inside_first_cell{3, middle_top, 31, middle_top + 14};
    // Gives the inside of a swatch, one pixel in from its edge and 12 by 12 large. Index 20 starts
    // at 30 + 4 + 320 = 354, so columns 355 to 366 are searched.
    const auto swatch = [&](int index) {
        const int left = 30 + 4 + index * 16;
        return RECT{left + 1, middle_top + 1, left + 13, middle_top + 13};
    };
    const COLORREF red = 0x0000FF;
    // Red differs clearly from black and white, so the text colour's box can be found by it and
    // kept out of the label's columns.
    SendMessage(bar, sysm_color_set_text, 0, red);
    struct Case {
        bool window_choices;
        int index;
        std::uint32_t value;
        COLORREF fill;
    };
    // Index 20 appears twice because the same swatch offers transparent or the window background,
    // depending on window_choices. The fill is the colour that the special value is painted with,
    // against which its label must stand out.
    const Case cases[] = {
        {false, 20, 0x20FFFFFF, 0xFFFFFF},                       // transparent, "t"
        {true, 20, 0x40000000, GetSysColor(COLOR_WINDOW)},       // window background, "w"
        {true, 21, 0x10000000, GetSysColor(COLOR_APPWORKSPACE)}, // application workspace, "a"
        {true, 22, 0x02000000, GetSysColor(COLOR_WINDOWTEXT)},   // window text, "wt"
    };
    std::map<std::uint32_t, int> span_on_swatch;
    for (const Case& each : cases) {
        // The choices are set on the bar itself here, without going through a sheet's request.
        // They and the background must be in place before settling, which paints the bar that the
        // pixels are then read from.
        sys_offer_window_colors(bar, each.window_choices);
        SendMessage(bar, sysm_color_set_background, 0, each.value);
        ui.settle();
        const Columns on_swatch = columns_showing(ui, bar, swatch(each.index), each.fill, each.fill);
        // The same label is looked for beside the text colour's box, with red left out so that the
        // box isn't counted as part of it.
        const Columns label_in_cell = columns_showing(ui, bar, inside_first_cell, each.fill, red);
        int text_box_left = inside_first_cell.left;
        // Goes along the middle row to the first red pixel, the left edge of the text colour's
        // box. Without one it stops at the cell's right edge, 31.
        while (text_box_left < inside_first_cell.right && ui.pixel(bar, {text_box_left, middle_top + 7}) != red)
            ++text_box_left;
        span_on_swatch[each.value] = on_swatch.span();
        // More than two columns must differ from the fill, so a swatch drawn without its label
        // fails here and two empty ranges can't pass as equal below.
        EXPECT_GT(on_swatch.span(), 2) << std::hex << each.value;
        EXPECT_EQ(label_in_cell.span(), on_swatch.span()) << std::hex << each.value;
        // At least one column stays free between label and box: a label ending at column 12 needs
        // the box to start at 14 or later.
        EXPECT_LT(label_in_cell.last + 1, text_box_left) << std::hex << each.value;
    }
    ui.screenshot("frame_color_bar_labels", bar);
    // The value serves as the key, so "wt" is compared with "w" as each was measured on its own
    // swatch.
    EXPECT_GE(span_on_swatch[0x02000000], span_on_swatch[0x40000000] + 2);
}

TEST_F(Services, BarsArePlacedOnTheFrameInThePainterOrNowhereAndTheSheetsAreTold)
{
    open();
    const HWND sheet = open_sheet();
    EXPECT_EQ(SYS_GET_STYLEBAR_PLACEMENT(*context, sheet), 1);
    for (const int id : {sys_style_text, sys_style_face, sys_style_size})
        EXPECT_TRUE(IsWindowVisible(SYS_GET_STYLEBAR_CONTROL(*context, sheet, id))) << id;

    // Both moves are made through the frame's menu, so the sheet has to be told of them. The order
    // of the two choices is the order of the messages expected below.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", "Style Bar in Painter"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", "Color Bar Hidden"}));
    EXPECT_EQ(SYS_GET_STYLEBAR_PLACEMENT(*context, sheet), 0);
    EXPECT_EQ(SYS_GET_COLORBAR_PLACEMENT(*context, sheet), -1);
    // Placed in the painter, the bar has left the frame, and this sheet merely records the message
    // without showing a bar of its own, so the control isn't visible.
    EXPECT_FALSE(IsWindowVisible(SYS_GET_STYLEBAR_CONTROL(*context, sheet, sys_style_text)));
    EXPECT_EQ(sys_sheet_data<Sheet>(nullptr, sheet)->messages,
        (std::vector<std::pair<unsigned, WPARAM>>{
            {sysm_stylebar_moved, 0}, {sysm_colorbar_moved, sys_bar_placement_word(SysBarPlacement::Hidden)}}));
    // The profile keeps the hidden placement as plain -1, while the message above carries it in
    // the form that sys_bar_placement_word gives it.
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "ColorBar", 1), -1);

    // A sheet's own move is not told back to it.
    SYS_SET_STYLEBAR_BUTTON(*context, sheet, 0, 1);
    SYS_SET_COLORBAR_PLACEMENT(*context, sheet, 1);
    EXPECT_EQ(SYS_GET_STYLEBAR_PLACEMENT(*context, sheet), 1);
    // Still the two messages from the menu choices; the sheet's own two moves added none.
    EXPECT_EQ(sys_sheet_data<Sheet>(nullptr, sheet)->messages.size(), 2u);
    // With a style's id the call sets that button, here bold to down. With id 0, as above, it
    // places the whole bar.
    SYS_SET_STYLEBAR_BUTTON(*context, sheet, sys_style_bold, 1);
    EXPECT_EQ(FN_TOOLITEMGETSTATE(*context->toolbar, sys_frame_record(*context)->style_bar, sys_style_bold), 1);
}

TEST_F(Services, CompileErrorsAreListedAsFileLineAndTextAndLeadToTheLine)
{
    open();
    const HWND sheet = open_sheet();
    const std::vector<std::string> lines = {"w_main:4: Syntax error", "w_main:12: Undefined variable: x"};
    // The list is started through the driver so that the test can go on to press keys while it is
    // open.
    ui.start([&] { sys_show_error_list(*context, sheet, "Compile Errors", lines); });
    const HWND list = ui.find("Compile Errors");
    ASSERT_TRUE(list);
    ui.screenshot("frame_error_list", list);
    // Down moves from the first error to the second, and Return closes the list and sends its line
    // to the sheet. The 12 stands between the first two colons; the further colon in the message
    // text must not disturb the reading.
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(sys_sheet_data<Sheet>(nullptr, sheet)->messages,
        (std::vector<std::pair<unsigned, WPARAM>>{{sysm_goto_line, 12}}));
}

// The compiler's names of scripts, which Go To takes to the painter of the script.
TEST(ScriptLine, IsReadFromWhatTheCompilerCallsTheScript)
{
    using Kind = SysScriptLine::Kind;
    // A description is read only if its parts are all there: an event needs a name before it and
    // an object after it, while a function may do without an object and then has an empty one.
    // Declarations aren't scripts of either kind and give nothing, as does an empty text.
    const std::pair<std::string_view, std::optional<SysScriptLine>> cases[] = {
        {"clicked event of object cb_ok", SysScriptLine{Kind::event, "clicked", "cb_ok"}},
        {"open event of object w_main", SysScriptLine{Kind::event, "open", "w_main"}},
        {"function of_total of object w_main", SysScriptLine{Kind::function, "of_total", "w_main"}},
        {"function f_twice", SysScriptLine{Kind::function, "f_twice", ""}},
        {"instance variables", std::nullopt},
        {"w_main type declaration", std::nullopt},
        {"open event of object ", std::nullopt},
        {"event of object w_main", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [described, expected] : cases)
        EXPECT_EQ(SysScriptLine::described(described), expected) << described;
}

TEST_F(Services, HelpFindsAPageOrASectionAndOtherwiseSaysSo)
{
    open();
    // A page is found by its name, a section by its heading, which turns into an anchor in lower
    // case with hyphens. Just the end is compared, as the folder in front depends on where the
    // help lies. An unknown topic gives an empty string.
    EXPECT_TRUE(sys_help_page("korvane").ends_with("reference/korvane.md"));
    EXPECT_TRUE(sys_help_page("The Environment").ends_with("#the-environment")) << sys_help_page("The Environment");
    EXPECT_EQ(sys_help_page("no such topic anywhere"), "");

    // Without a desktop a box names the page.
    SYS_HELP_COMMAND(context.get(), HELP_KEY, "korvane");
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("korvane.md"), std::string::npos);
    SYS_HELP_COMMAND(context.get(), HELP_KEY, "no such topic anywhere");
    // The keyword is quoted in the box as it was asked for, and this box comes after the one for
    // the page, hence the look at the last.
    EXPECT_EQ(ui.boxes().back().text, "There is no help for \"no such topic anywhere\".");
}

// The help keywords and numbers that the dialogs of the environment pass, each with the page it must
// lead to. A section may list the keywords that lead to it under its heading.
TEST_F(Services, EveryDialogsHelpKeywordLeadsToItsPage)
{
    open();
    // An entry with a full anchor fixes the section. One that ends in # asks for some section of
    // that page, whichever it is, and one without # accepts the page alone as well. Keywords are
    // matched as the dialogs pass them, so one renamed in a dialog has to be renamed here too.
    const std::pair<std::string_view, std::string_view> keywords[] = {
        {"select object", "object-dialogs.md#select-object"},
        {"save object", "object-dialogs.md#save-object"},
        {"inheriting, selecting an ancestor", "object-dialogs.md#"},
        {"library search path, building", "object-dialogs.md#"},
        {"opening a function or structure", "object-dialogs.md#"},
        {"editing tag values", "object-dialogs.md#"},
        {"Customizing the painter bar", "environment.md#customizing-the-painter-bar"},
        {"new report", "gridform-dialogs.md#new-gridform"},
        {"presentation options", "gridform-dialogs.md#new-gridform"},
        {"report n-up definition", "gridform-dialogs.md#"},
        {"report label specification", "gridform-dialogs.md#"},
        {"report result set description", "gridform-dialogs.md#"},
        {"report modify result set", "gridform-dialogs.md#"},
        {"report select stored procedures", "gridform-dialogs.md#"},
        {"report retrieve arguments", "gridform-dialogs.md#"},
        {"report retaining data", "gridform-dialogs.md#data-retained-on-save"},
        {"report update characteristics", "gridform-dialogs.md#update-characteristics"},
        {"report specify sort", "gridform-dialogs.md#sort-filter-and-groups"},
        {"report filter", "gridform-dialogs.md#sort-filter-and-groups"},
        {"report group definition", "gridform-dialogs.md#sort-filter-and-groups"},
        {"report group title definition", "gridform-dialogs.md#sort-filter-and-groups"},
        {"report sparse", "gridform-dialogs.md#repeating-value-suppression"},
        {"report retrieval criteria definition", "gridform-dialogs.md#prompt-for-criteria"},
        {"report column selection", "gridform-dialogs.md#"},
        {"report computed field definition", "gridform-dialogs.md#"},
        {"report toolbar functions", "gridform-dialogs.md#"},
        {"report column validation", "gridform-dialogs.md#validation-and-display-formats"},
        {"display format definition", "gridform-dialogs.md#validation-and-display-formats"},
        {"report graph data", "gridform-dialogs.md#graphs-and-database-objects"},
        {"report OLE definition", "gridform-dialogs.md#graphs-and-database-objects"},
        {"print specifications", "gridform-dialogs.md#print-specifications"},
        {"crosstab definition", "gridform-dialogs.md#crosstab-definition"},
        {"report preview zoom data", "gridform-dialogs.md#the-preview"},
        {"report print preview zoom", "gridform-dialogs.md#the-preview"},
        {"report preview describe rows", "gridform-dialogs.md#the-preview"},
        {"report preview retrieve criteria", "gridform-dialogs.md#the-preview"},
        {"report preview retrieve arguments", "gridform-dialogs.md#the-preview"},
        {"report preview import", "gridform-dialogs.md#the-preview"},
        {"report preview saveas", "gridform-dialogs.md#the-preview"},
        {"select tables", "sql-painter.md#the-sheet"},
        {"join", "sql-painter.md#the-sheet"},
        {"specify HAVING criteria", "sql-painter.md#clause-dialogs"},
        {"where", "sql-painter.md#clause-dialogs"},
        {"order by list", "sql-painter.md#clause-dialogs"},
        {"insert column values", "sql-painter.md#clause-dialogs"},
        {"update column values", "sql-painter.md#clause-dialogs"},
        {"modify union", "sql-painter.md#clause-dialogs"},
        {"Select painter variable list", "sql-painter.md#clause-dialogs"},
        {"database stored procedures, declaring", "sql-painter.md#clause-dialogs"},
        {"database stored procedures, selecting", "sql-painter.md#clause-dialogs"},
        {"database stored procedure parameters", "sql-painter.md#clause-dialogs"},
        {"column aliases", "sql-painter.md#clause-dialogs"},
        {"computed columns", "sql-painter.md#clause-dialogs"},
        {"grouping columns", "sql-painter.md#clause-dialogs"},
        {"select declared cursor", "sql-painter.md#clause-dialogs"},
        {"saving the cursor definition", "sql-painter.md#clause-dialogs"},
        {"saving the view definition", "sql-painter.md#returning"},
        {"saving the procedure definition", "sql-painter.md#returning"},
        {"create view", "sql-painter.md#returning"},
        {"view syntax", "sql-painter.md#syntax-mode"},
        {"database, synonym definition", "database-painter.md#table-windows-and-keys"},
        {"ODBC, configuring", "database-painter.md#connections-and-local-databases"},
        {"database, altering tables", "database-painter.md#create-table-and-alter-table"},
        {"database, defining tables", "database-painter.md#create-table-and-alter-table"},
        {"database, entering comments", "database-painter.md#comments"},
        {"database, defining column headers and labels", "database-painter.md#headings-and-labels"},
        {"font window", "database-painter.md#fonts"},
        {"database, defining primary keys", "database-painter.md#keys-and-indexes"},
        {"database, selecting foreign keys", "database-painter.md#keys-and-indexes"},
        {"database, defining foreign keys", "database-painter.md#keys-and-indexes"},
        {"Database Painter, adding an index", "database-painter.md#keys-and-indexes"},
        {"database, display formats", "database-painter.md#formats-and-rules-in-the-catalog"},
        {"database, defining column validation rules", "database-painter.md#formats-and-rules-in-the-catalog"},
        {"database, selecting column validation rules", "database-painter.md#formats-and-rules-in-the-catalog"},
        {"database, edit style maintenance", "database-painter.md#formats-and-rules-in-the-catalog"},
        {"structures, building and maintaining", "structure-painter.md#the-structure-painter"},
        {"object hierarchy, displaying", "application-painter.md#the-application-painter"},
        {"executables", "objects.md#executables"},
        {"selecting a .KVR file", "library-painter.md#the-library-painter"},
        {"browse objects", "library-painter.md#"},
        {"class hierarchy browser", "library-painter.md#"},
        {"destination library, selecting", "library-painter.md#"},
        {"library entries, exporting", "library-painter.md#"},
        {"library entries, importing", "library-painter.md#"},
        {"inherit browse", "library-painter.md#"},
        {"object browser", "library-painter.md#"},
        {"print options, setting", "library-painter.md#"},
        {"toolbars, defining", "menu-painter.md#the-menu-painter"},
        {"toolbars, selecting a picture", "menu-painter.md#"},
        {"invalid menu name, fixing", "menu-painter.md#"},
        {"window style window", "window-painting.md#the-window-painter"},
        {"window position options", "window-painting.md#the-window-painter"},
        {"pictures, selecting", "window-painting.md#pictures-selecting"},
        {"Gridform style", "window-painting.md#gridform-style"},
        {"variables, declaring", "script-painter.md#declarations"},
        {"external functions, declaring", "script-painter.md#declarations"},
        {"debugger", "debugger.md"},
        {"report initial values", "gridform-painter.md#rows"},
        {"report column specifications", "gridform-painter.md#rows"},
        {"specify report object style", "gridform-painter.md#placing-and-selecting"},
        {"retrieval arguments", "sql-painter.md#clause-dialogs"},
        {"user object, new", "user-object-painter.md#the-user-object-painter"},
        {"custom user object style", "user-object-painter.md#the-user-object-painter"},
        {"user events, declaring", "user-object-painter.md#the-user-object-painter"},
        // The database painter's dialogs ask by number.
        {"15002", "database-painter.md#comments"},
        {"15003", "database-painter.md#keys-and-indexes"},
        {"15004", "database-painter.md#keys-and-indexes"},
        {"15005", "database-painter.md#keys-and-indexes"},
        {"15006", "database-painter.md#headings-and-labels"},
        {"15007", "database-painter.md#create-table-and-alter-table"},
        {"15010", "database-painter.md#table-windows-and-keys"},
        {"15012", "database-painter.md#keys-and-indexes"},
        {"15013", "database-painter.md#fonts"},
        {"15016", "database-painter.md#create-table-and-alter-table"},
    };
    for (const auto& [keyword, page] : keywords) {
        // The expected text may stand anywhere in the result, so the folder before reference/
        // doesn't matter and an entry ending in # matches whatever anchor follows.
        const std::string found = sys_help_page(keyword);
        EXPECT_NE(found.find("reference/" + std::string(page)), std::string::npos) << keyword << " leads to " << found;
    }
}

TEST_F(Services, PicturesAreRecolouredAndDrawnAndFontsAreTheCallers)
{
    open();
    const OwnedDC dc(CreateCompatibleDC({}));
    const HBITMAP picture = CreateCompatibleBitmap(GetDC({}), 4, 4);
    {
        // The block ends the selection before the picture is handed on, since GDI allows a bitmap
        // in one device context at a time.
        const Selected selected(dc.get(), picture);
        // All sixteen pixels become magenta and then the corner black, so one pixel shows the
        // recolouring and the other that different colours are left alone.
        fill_color(dc.get(), {0, 0, 4, 4}, RGB(255, 0, 255));
        SetPixel(dc.get(), 0, 0, RGB(0, 0, 0));
    }
    SYS_MAP_BITMAP_COLOR(context.get(), picture, 13, COLOR_BTNFACE);
    const HWND sheet = open_sheet();
    const HWND target = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, sheet);
    ui.settle();
    const HDC window_dc = GetDC(target);
    // Drawn at (10, 10), the picture's corner lands on that point and its pixel (1, 1) on (11,
    // 11). The first must still be black and the second have the colour of a button face.
    SYS_DRAW_BITMAP(context.get(), target, 10, 10, {}, {}, picture, window_dc);
    EXPECT_EQ(GetPixel(window_dc, 11, 11), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(window_dc, 10, 10), RGB(0, 0, 0));
    ReleaseDC(target, window_dc);
    DeleteObject(picture);

    // The caller owns the font it gets and deletes it. A number without a font, such as 12 below,
    // gives a null handle.
    for (const int number : {8, 13}) {
        const HFONT font = SYS_GET_FONT(*context, number);
        EXPECT_TRUE(font) << number;
        DeleteObject(font);
    }
    EXPECT_FALSE(SYS_GET_FONT(*context, 12));
    EXPECT_TRUE(SYS_GET_LIST_FONT(*context));
}

TEST_F(Services, ADialogIsPlacedOverItsOwnerAndInsideTheScreen)
{
    open();
    MoveWindow(context->frame, 100, 50, 700, 500);
    const HWND dialog = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, context->frame);
    SYS_INIT_DIALOG(context.get(), dialog);
    const RECT placed = GetWindowRect(dialog);
    // The dialog is centred across its owner and put a third of the way down the space left over:
    // 100 + 500 / 2 = 350, and 50 + 400 / 3 = 183 in whole numbers.
    EXPECT_EQ(placed.left, 100 + (700 - 200) / 2);
    EXPECT_EQ(placed.top, 50 + (500 - 100) / 3);
    // With the frame moved off to the upper left, the same sums give -350 and -267, and both are
    // brought back to 0.
    MoveWindow(context->frame, -600, -400, 700, 500);
    SYS_INIT_DIALOG(context.get(), dialog);
    EXPECT_EQ(GetWindowRect(dialog).origin(), (POINT{0, 0}));
    DestroyWindow(dialog);
}

// Answers with a handle only for a request to make a new object with the mode 1012 of the
// application's button, and with null for anything else, a missing request included. The 99 is no
// real window; the caller just tests it for null.
HWND record_new_application(HWND, int mode, LPARAM, const void* request, SysPainterContext&)
{
    const auto* object = static_cast<const PlObjectRequest*>(request);
    return object && object->mode == PlOpenMode::New && mode == 1012 ? HWND(99) : HWND{};
}

TEST_F(Services, AFirstStartOffersANewApplicationWhenThePainterIsThere)
{
    bool asked = false;
    // The lambda below captures nothing, so it reaches the local flag through this static pointer,
    // which is set anew on each run of the test.
    static bool* asked_here = nullptr;
    asked_here = &asked;
    // The entry notes whether it was asked for a new application and returns no window, so the
    // start goes on as if none had been opened.
    sys_register_painter_entry(
        {"PA_CREATE", [](HWND caller, int mode, LPARAM value, const void* request, SysPainterContext& context) {
             *asked_here = static_cast<bool>(record_new_application(caller, mode, value, request, context));
             return HWND{};
         }});
    // The button and its entry must be registered before open, because the offer is made while the
    // environment starts.
    sys_register_painter_button({sys_painter_application, "PA_CREATE", 1012, "Application", "Application!", ""});
    open();
    EXPECT_TRUE(asked);
    EXPECT_EQ(GetWindowText(context->frame), "Korvane");
}

} // namespace
} // namespace kv
