// The style commands of the popup menus and Reset Attributes, sent to the sheet as the menus send
// them, checked on the node, the live window and the saved source.

#include "edit_fixture.h"

#include "painters/kit/kit.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/style/style_commands.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style/style_graph.h"
#include "painters/surface/style/style_popups.h"

#include "bgraph/graph.h"
#include "frame/current_application.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/graph_control.h"
#include "support/sandbox.h"

#include <fmt/format.h>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// GetWindowLong gives a signed value. As an unsigned one it can be masked and compared with
// constants such as 1u without sign trouble.
std::uint32_t window_style(const KvwsControl& control)
{
    return static_cast<std::uint32_t>(GetWindowLong(control.window(), GWL_STYLE));
}

// A sheet under test together with the path of its library. A test makes one surface, places
// controls on it, selects some of them and sends commands, then reads the record, the live window
// or the saved text.
struct CommandedSurface {
    explicit CommandedSurface(std::string library_name = "commands.kvl")
        : library(scratch_path(library_name))
        , edited({560, 400}, {640, 480}, library)
    {
        // Runs for every surface made, so it has to stand being repeated within one process: the
        // first test alone makes ten surfaces, one for each row of its table.
        kvws_register_style_dialogs();
    }

    // Replaces the selection instead of adding to it. The old one is cleared first, then the
    // controls are added in the order given; the final true keeps those already added. An empty
    // list leaves nothing selected.
    void select(std::initializer_list<KvwsControl*> controls)
    {
        kvws_clear_selection(edited.sheet);
        for (KvwsControl* control : controls)
            KVWS_UTILSELECTOBJECT(edited.sheet, control, true);
    }

    // Declared before edited because members are initialised in the order of their declaration,
    // and edited is constructed from this path. Tests also pass it on when they save into or
    // inherit from the same library.
    std::string library;
    EditedSurface edited;
};

// One row of the table below. The commands are sent in the order listed, so a row can first build
// up a state and then test what the last command does to it. The function shows checks the record
// or the window, and source is a fragment that the saved text must contain.
struct CommandCase {
    std::string_view what;
    int tool;
    std::vector<int> commands;
    std::function<void(const KvwsControl&)> shows;
    std::string_view source;
};

// Runs every row on a surface of its own: place the control, send the commands, then check the
// live control, the source text and, except for the drop-down list box, the pixels.
TEST(StyleCommands, EachCommandSetsWhatItNamesOnTheSelectedControls)
{
    const CommandCase cases[] = {
        {"password", kvws_tool_single_line_edit, {kvws_style_password},
            [](const KvwsControl& c) { EXPECT_TRUE(window_style(c) & ES_PASSWORD); }, "boolean PassWord=true"},
        {"upper case", kvws_tool_multi_line_edit, {kvws_style_upper_case},
            [](const KvwsControl& c) { EXPECT_TRUE(window_style(c) & ES_UPPERCASE); }, "TextCase=Upper"},
        {"raised border", kvws_tool_static_text, {kvws_style_raised},
            [](const KvwsControl& c) { EXPECT_EQ(c.record->border_style, sys::BorderStyle::StyleRaised); },
            "BorderStyle=StyleRaised"},
        {"checked clears the third state", kvws_tool_check_box,
            {kvws_style_three_state, kvws_style_third_state, kvws_style_checked},
            [](const KvwsControl& c) {
                // Three State and Third State come first, so the flag was there to be cleared.
                // BM_GETCHECK gives 1 for a checked box and 2 for the third state, so 1 shows that
                // the window too has left it.
                EXPECT_FALSE(c.is(kvws_third_state));
                EXPECT_EQ(SendMessage(c.window(), BM_GETCHECK), 1);
            },
            "boolean Checked=true"},
        {"three state off clears the third state", kvws_tool_check_box,
            {kvws_style_three_state, kvws_style_third_state, kvws_style_three_state},
            [](const KvwsControl& c) { EXPECT_FALSE(c.is(kvws_third_state)); }, "type cbx_1"},
        {"show list allows editing", kvws_tool_drop_down_list_box, {kvws_style_show_list},
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.is(kvws_allow_edit));
                // The lowest two bits of a combo box's style hold its type: 1 is CBS_SIMPLE, 2
                // CBS_DROPDOWN and 3 CBS_DROPDOWNLIST. The value 1 is the type whose list is
                // permanently shown and whose text can be edited, which is why AllowEdit must be
                // set as well.
                EXPECT_EQ(window_style(c) & 0x3, 1u);
            },
            "boolean AllowEdit=true"},
        {"thickest line", kvws_tool_line, {kvws_style_last_line_style},
            [](const KvwsControl& c) { EXPECT_EQ(c.record->data<FnShapeData>().line_thickness, 10); },
            "LineThickness="},
        {"dashed line", kvws_tool_line, {kvws_style_first_line_style + 1},
            [](const KvwsControl& c) { EXPECT_EQ(c.record->data<FnShapeData>().line_style, sys::LineStyle::Dash); },
            "LineStyle=dash"},
        {"diamond fill", kvws_tool_rectangle, {kvws_style_last_fill_pattern},
            [](const KvwsControl& c) {
                EXPECT_EQ(c.record->data<FnShapeData>().fill_pattern, sys::FillPattern::Diamond);
            },
            "FillPattern=diamond"},
        {"disabled", kvws_tool_command_button, {kvws_style_enabled},
            [](const KvwsControl& c) { EXPECT_FALSE(IsWindowEnabled(c.window())); }, "boolean Enabled=false"},
    };
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A new surface for the row keeps one row's controls out of the next. It also restarts the
        // naming, on which the expected text "type cbx_1" depends.
        CommandedSurface surface;
        // No selection is made before the commands are sent, so the row relies on a newly placed
        // control being the selected one.
        KvwsControl& control = surface.edited.place(row.tool, {40, 40});
        for (const int command : row.commands)
            surface.edited.command(command);
        // Looked up again by name, so that the checks see what the sheet holds after the commands
        // and not merely what place returned before them.
        KvwsControl* live = surface.edited.sheet.find_control(control.name);
        ASSERT_TRUE(live);
        row.shows(*live);
        EXPECT_THAT(surface.edited.painted.text(), HasSubstr(row.source));
        if (row.tool != kvws_tool_drop_down_list_box) // the edit of its re-made window repaints on its own
            surface.edited.expect_no_stray_pixels(row.what);
    }
}

// Sends one border command to a mixed selection and expects three outcomes: the static text gets
// both the border flag and the style, the check box gets the style without the flag, and the line
// gets no border flag.
TEST(StyleCommands, ABorderChangesOnlyTheKindsThatHaveOne)
{
    CommandedSurface surface;
    KvwsControl& text = surface.edited.place(kvws_tool_static_text, {40, 40});
    KvwsControl& check = surface.edited.place(kvws_tool_check_box, {40, 100});
    KvwsControl& line = surface.edited.place(kvws_tool_line, {200, 40});
    surface.select({&text, &check, &line});
    surface.edited.command(kvws_style_lowered);
    EXPECT_TRUE(text.has(kvws_border));
    EXPECT_EQ(text.record->border_style, sys::BorderStyle::StyleLowered);
    EXPECT_FALSE(check.has(kvws_border)) << "a check box takes only the border style";
    EXPECT_EQ(check.record->border_style, sys::BorderStyle::StyleLowered);
    EXPECT_FALSE(line.has(kvws_border));
}

TEST(StyleCommands, VisibleOffHidesTheControlsAndTakesThemOutOfTheSelection)
{
    CommandedSurface surface;
    KvwsControl& first = surface.edited.place(kvws_tool_command_button, {40, 40});
    KvwsControl& second = surface.edited.place(kvws_tool_single_line_edit, {40, 100});
    surface.select({&first, &second});
    // The command is a toggle. Newly placed controls are visible, so sending it once turns both of
    // them off.
    surface.edited.command(kvws_style_visible);
    EXPECT_FALSE(IsWindowVisible(first.window()));
    EXPECT_FALSE(IsWindowVisible(second.window()));
    // A hidden control must not stay selected, since later commands go to the selection and would
    // change something the user can't see.
    EXPECT_TRUE(surface.edited.sheet.selection.empty());
    surface.edited.expect_no_stray_pixels("after hiding");
}

TEST(StyleCommands, AThinnerLineLeavesNoTraceOfTheThickOne)
{
    CommandedSurface surface;
    KvwsControl& line = surface.edited.place(kvws_tool_line, {40, 40});
    surface.edited.command(kvws_style_last_line_style);
    surface.edited.command(kvws_style_first_line_style);
    EXPECT_EQ(line.record->data<FnShapeData>().line_thickness, 1);
    surface.edited.expect_no_stray_pixels("after thinning");
}

// A saved window with a button whose text is OK.
void save_base(const std::string& library)
{
    // A painted object separate from the caller's surface, so that the caller later reads the
    // window from the library and not from a sheet still in memory. The function returns void
    // because the ASSERT macros need that; when one fails, it ends this function and not the
    // calling test.
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    KvwsControl* button = kvws_new_control(
        painted.sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {16, 16, 96, 40}));
    ASSERT_TRUE(button);
    button->record->text = "OK";
    // Stands in for the user's answer to the save dialog: it names the window and the library and
    // reports the save as done. Capturing by reference is enough, because the save below happens
    // before this function returns.
    painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{.comments = {}, .name = "w_base", .library = library, .status = PlSaveStatus::saved};
    };
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
}

// Changes an inherited button in four ways, by two commands, by a new text and by a drag, and
// expects Reset Attributes to undo them in the record, in the window and in the source.
TEST(StyleCommands, ResetAttributesEmptiesTheBlockOfAnInheritedControl)
{
    CommandedSurface surface("reset.kvl");
    save_base(surface.library);
    KvwsSheet& sheet = surface.edited.sheet;
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_base", surface.library));
    surface.edited.ui.settle();
    // The inherited button must be the sheet's sole control, since the code below takes the first
    // control for it.
    ASSERT_EQ(sheet.controls.size(), 1u);
    KvwsControl& button = *sheet.controls.front();
    surface.select({&button});
    surface.edited.command(kvws_style_default);
    // Enabled is a toggle, so this disables the button; the check of IsWindowEnabled after the
    // reset depends on that.
    surface.edited.command(kvws_style_enabled);
    // Written straight into the record, with no command, so the window is not told of the new text
    // here. After the reset both the record and the window must say OK.
    button.record->text = "Close";
    // Moves the button 40 to the right and 24 down, so that its position differs from the
    // ancestor's and the block gets an X of its own.
    surface.edited.ui.drag(button.window(), {5, 5}, {45, 29});
    const std::string changed = surface.edited.painted.source().controls.at(0).definition;
    // Makes sure that there are differences to remove. Without these two checks the reset could
    // pass on a block that was empty from the start.
    EXPECT_THAT(changed, HasSubstr("boolean Default=true"));
    EXPECT_THAT(changed, HasSubstr("int X="));

    surface.select({&button});
    surface.edited.command(kvws_style_reset_attributes);
    EXPECT_THAT(surface.edited.painted.text(), Not(HasSubstr("type cb_1 from w_base`cb_1")))
        << "a control with no differences has no block";
    EXPECT_EQ(button.record->text, "OK");
    EXPECT_EQ(GetWindowText(button.window()), "OK");
    EXPECT_TRUE(IsWindowEnabled(button.window()));
    // Compared with the ancestor's own record and not with a fixed number, so the check holds
    // whatever units the record keeps its position in.
    EXPECT_EQ(button.record->x, button.ancestor->record->x);
    surface.edited.expect_no_stray_pixels("after the reset");
}

// Saves a descendant with one changed attribute, checks the stored block word for word, then opens
// the window afresh to see that its own value and the inherited ones come together again.
TEST(StyleCommands, ADescendantStoresOnlyItsDifferencesAndRuns)
{
    CommandedSurface surface("descendant.kvl");
    save_base(surface.library);
    KvwsSheet& sheet = surface.edited.sheet;
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_base", surface.library));
    surface.edited.ui.settle();
    KvwsControl& button = *sheet.controls.front();
    surface.select({&button});
    surface.edited.command(kvws_style_cancel);
    // Answers the save dialog with a new name in the library that already holds w_base. The sheet
    // keeps this function after the save, but surface, which it refers to, outlives it as the
    // sheet's owner.
    sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{
            .comments = {}, .name = "w_child", .library = surface.library, .status = PlSaveStatus::saved};
    };
    ASSERT_TRUE(KVWS_GROUPSAVE(sheet, false)) << surface.edited.painted.text();
    const std::string block = surface.edited.painted.source().controls.at(0).definition;
    // The whole block is compared, not a fragment of it. An inherited text or position written out
    // as well would therefore fail the test, even though the window would still open correctly.
    EXPECT_EQ(block, crlf("type cb_1 from w_base`cb_1 within w_child\nboolean Cancel=true\nend type\n"));

    // A second painted object reads the window back, so what it shows comes from the library and
    // not from the sheet that saved it.
    PaintedObject reopened(KvwsPainterKind::Window, surface.library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(reopened.sheet, KvwsSurfaceRequest::Open, "w_child", surface.library));
    ASSERT_EQ(reopened.sheet.controls.size(), 1u);
    EXPECT_TRUE(reopened.sheet.controls.front()->has(kvws_cancel_button));
    // The block of w_child holds no text, so OK can come only from w_base.
    EXPECT_EQ(reopened.sheet.controls.front()->record->text, "OK");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Reads the popup that the sheet opened last. GetMenuState gives -1 for a command that the menu
// lacks, and -1 has every bit set, so a missing item counts as checked. Use it for commands known
// to be in the menu.
bool checked(const KvwsSheet& sheet, int command)
{
    return (GetMenuState(sheet.edit.popup_menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST(StylePopups, ARightClickShowsTheControlsStylesAndAChosenItemSetsIt)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    KvwsControl& box = surface.edited.place(kvws_tool_check_box, {40, 40});
    // The click reaches the window as the user's would; the popup it opens is then found in
    // sheet.edit.popup_menu, which the helper above reads.
    surface.edited.ui.right_click(box.window(), {5, 5});
    ASSERT_TRUE(sheet.edit.popup_menu);
    EXPECT_TRUE(checked(sheet, kvws_style_automatic));
    EXPECT_FALSE(checked(sheet, kvws_style_three_state));
    EXPECT_TRUE(checked(sheet, kvws_style_no_border));
    // The third state can't be chosen while Three State is off, as the check two lines above shows
    // it to be.
    EXPECT_EQ(GetMenuState(sheet.edit.popup_menu, kvws_style_third_state, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    surface.edited.ui.screenshot("style_popup_check_box", surface.edited.main);
    ASSERT_TRUE(surface.edited.ui.choose_menu({}, {"Three State"}));
    surface.edited.ui.settle();
    EXPECT_TRUE(box.is(kvws_three_state));
    // The low four bits of a button's style hold its type. BS_AUTO3STATE and not BS_3STATE is
    // expected, because Automatic was already checked and turning on Three State must keep it.
    EXPECT_EQ(window_style(box) & 0xF, BS_AUTO3STATE);

    // Opened a second time, because the marks are checked against the state the control has when
    // its popup appears, now with Three State on.
    surface.edited.ui.right_click(box.window(), {5, 5});
    EXPECT_TRUE(checked(sheet, kvws_style_three_state));
    ASSERT_TRUE(surface.edited.ui.choose_menu({}, {"Border", "3D Raised"}));
    surface.edited.ui.settle();
    EXPECT_EQ(box.record->border_style, sys::BorderStyle::StyleRaised);
    EXPECT_THAT(surface.edited.painted.text(), HasSubstr("BorderStyle BorderStyle=StyleRaised"));
}

// A scroll bar sized thicker by the keys and then given its standard thickness again from the popup is
// back at the system's thickness at once: on the surface, in its record and in the saved source, which
// is then as it was before the sizing.
TEST(StylePopups, StandardThicknessGivesASizedBarTheSystemsThicknessAgain)
{
    // A vertical bar is made thicker to the right and a horizontal one downwards, so a row pairs
    // the key with the matching menu item and system metric.
    const struct {
        int tool;
        int sizing_key;
        std::string_view item;
        int metric;
    } cases[] = {
        {kvws_tool_vscroll_bar, VK_RIGHT, "Standard Width", SM_CXVSCROLL},
        {kvws_tool_hscroll_bar, VK_DOWN, "Standard Height", SM_CYHSCROLL},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        CommandedSurface surface;
        EditedSurface& edited = surface.edited;
        KvwsControl& bar = edited.place(row.tool, {40, 40});
        const bool vertical = row.tool == kvws_tool_vscroll_bar;
        // The thickness is the side across the bar: the width of a vertical one, the height of a
        // horizontal one. This lambda reads the record; the next measures the window on the
        // surface, so the two can be checked apart.
        const auto thickness = [&] { return vertical ? bar.record->width : bar.record->height; };
        const auto shown_thickness = [&] {
            const RECT shown = edited.rect_of(bar);
            return vertical ? shown.width() : shown.height();
        };
        const int standard = GetSystemMetrics(row.metric);
        // A newly placed bar must already have the system's thickness. Otherwise the source text
        // kept on the next line would not be a fair copy to compare with at the end.
        ASSERT_EQ(thickness(), standard);
        const std::string placed = edited.painted.text();
        // Three presses make the change plain. The check after the loop asks merely for more than
        // the standard thickness, so it doesn't depend on how far one press goes.
        for (int press = 0; press < 3; ++press)
            edited.ui.press(row.sizing_key, with_shift);
        ASSERT_GT(thickness(), standard);
        // Sizing by hand has to drop the flag; otherwise choosing the item could appear to work
        // while changing nothing.
        ASSERT_FALSE(bar.is(kvws_standard_size));

        edited.ui.right_click(bar.window(), {3, 3});
        ASSERT_TRUE(edited.ui.choose_menu({}, {std::string(row.item)}));
        edited.ui.settle();
        EXPECT_TRUE(bar.is(kvws_standard_size));
        EXPECT_EQ(thickness(), standard);
        EXPECT_EQ(shown_thickness(), standard);
        // Comparing the whole text catches leftovers that a check of the thickness would miss,
        // such as a width still written out or a flag still stored as off.
        EXPECT_EQ(edited.painted.text(), placed);
        edited.expect_no_stray_pixels("after the standard thickness");
        if (vertical)
            edited.ui.screenshot("style_popup_standard_width", edited.main);
    }
}

// A Gridform control's popup offers Modify Gridform only once the control names a Gridform object. Its
// window boxes stay offered without a title bar: choosing one gives the control its title bar too.
TEST(StylePopups, AGridformControlsPopupOffersWhatItsStateAllows)
{
    CommandedSurface surface;
    EditedSurface& edited = surface.edited;
    KvwsControl& gridform = edited.place(kvws_tool_gridform, {40, 40});
    // Looks up popup_menu afresh at every call, so the same lambda serves both popups opened
    // below.
    const auto grayed = [&](int command) {
        return (GetMenuState(edited.sheet.edit.popup_menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    // Calls the sheet's handler directly with a point. Later the same test opens the popup by a
    // real click on the control's window.
    KVWS_RIGHTMOUSE(edited.sheet, &gridform, {100, 100});
    ASSERT_TRUE(edited.sheet.edit.popup_menu);
    EXPECT_TRUE(grayed(kvws_cmd_modify_gridform));
    EXPECT_FALSE(checked(edited.sheet, kvws_style_title_bar));
    // Closes the first popup before the record is changed and the next one is opened.
    edited.ui.press(VK_ESCAPE);

    // Naming the object in the record is enough to make the item available. It need not exist in
    // the library, which this test never fills.
    gridform.record->data<FnGridformData>().data_object = "d_orders";
    edited.ui.right_click(gridform.window(), {10, 10});
    EXPECT_FALSE(grayed(kvws_cmd_modify_gridform));
    edited.ui.screenshot("style_popup_gridform", edited.main);
    ASSERT_TRUE(edited.ui.choose_menu({}, {"Maximize Box"}));
    edited.ui.settle();
    EXPECT_TRUE(gridform.has(kvws_max_box));
    // A maximize box sits in the title bar and could not show without one, so choosing the box has
    // to set both flags, although the title bar was off when the popup opened.
    EXPECT_TRUE(gridform.has(kvws_title_bar));
}

// Sets the record directly, opens the popup and checks which item is marked, so the marking is
// tested apart from the commands that set a line's style.
TEST(StylePopups, ALineShowsItsStyleAndWidth)
{
    struct Case {
        sys::LineStyle style;
        int thickness;
        int item;
    };
    // With a continuous line the thickness decides the item: 1 gives 5300, 4 gives 5307 and 12
    // gives 5313. With the dotted line the style decides, and its thickness of 3 plays no part.
    const Case cases[] = {{sys::LineStyle::Continuous, 1, 5300}, {sys::LineStyle::Continuous, 12, 5313},
        {sys::LineStyle::Dot, 3, 5302}, {sys::LineStyle::Continuous, 4, 5307}};
    CommandedSurface surface;
    KvwsControl& line = surface.edited.place(kvws_tool_line, {40, 40});
    for (const Case& c : cases) {
        // A reference into the record, so the two assignments below change the control itself
        // before its popup is built.
        auto& shape = line.record->data<FnShapeData>();
        shape.line_style = c.style;
        shape.line_thickness = c.thickness;
        KVWS_RIGHTMOUSE(surface.edited.sheet, &line, {100, 100});
        EXPECT_TRUE(checked(surface.edited.sheet, c.item)) << c.item;
        surface.edited.ui.press(VK_ESCAPE);
    }
}

// A graph's popup offers overlap only to bars and columns side by side, and sets what is chosen on
// the graph, the record and the source alike.
TEST(StylePopups, AGraphsOverlapAndSpacingFollowItsType)
{
    // First walks through five graph types to see which submenus are offered, then chooses a
    // spacing and an overlap and follows both values to the graph and the source.
    CommandedSurface surface;
    EditedSurface& edited = surface.edited;
    KvwsControl& chart = edited.place(kvws_tool_graph, {40, 40});
    BgrGraph* graph = fn_graph_of(*chart.record);
    ASSERT_TRUE(graph);
    const struct {
        BgrGraphType type;
        bool overlap_offered;
        bool spacing_offered;
    } cases[] = {{BgrGraphType::area, false, false}, {BgrGraphType::line, false, false},
        {BgrGraphType::stacked_bar, false, true}, {BgrGraphType::bar, true, true}, {BgrGraphType::column, true, true}};
    for (const auto& row : cases) {
        // Sets the type on the graph itself, without a command. The popup opened next must go by
        // the type the graph has at that moment.
        BGR_SETGRAPHTYPE(graph, row.type);
        KVWS_RIGHTMOUSE(edited.sheet, &chart, {100, 100});
        const HMENU popup = edited.sheet.edit.popup_menu;
        ASSERT_TRUE(popup);
        const auto grayed = [&](int command) { return (GetMenuState(popup, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
        // The first overlap item and the last spacing item stand for their submenus. A stacked bar
        // shows why the two are asked for separately: its bars can't overlap side by side, yet the
        // gap between them can change.
        EXPECT_EQ(grayed(kvws_graph_first_overlap), !row.overlap_offered) << static_cast<int>(row.type);
        EXPECT_EQ(grayed(kvws_graph_last_spacing), !row.spacing_offered) << static_cast<int>(row.type);
        edited.ui.press(VK_ESCAPE);
    }
    // The loop ends with a column graph, which offers both overlap and spacing. The choices below
    // depend on that, so a new row whose type grays either one must not come last.
    edited.ui.right_click(chart.window(), {10, 10});
    edited.ui.screenshot("style_popup_graph", edited.main);
    ASSERT_TRUE(edited.ui.choose_menu({}, {"Spacing", "150%"}));
    edited.ui.settle();
    // The value is kept in three places that must agree: the graph that draws, the record that is
    // saved and the text written from it.
    EXPECT_EQ(BGR_GETGAP(graph), 150);
    EXPECT_EQ(chart.record->data<FnGraphData>().spacing, 150);
    EXPECT_THAT(edited.painted.text(), HasSubstr("int Spacing=150"));
    edited.ui.right_click(chart.window(), {10, 10});
    // Reopening the popup shows that the mark follows the new value: 150% is the third spacing
    // item, at offset 2 from the first.
    EXPECT_TRUE(checked(edited.sheet, kvws_graph_first_spacing + 2));
    ASSERT_TRUE(edited.ui.choose_menu({}, {"Overlap", "75%"}));
    edited.ui.settle();
    EXPECT_EQ(BGR_GETOVERLAP(graph), 75);
    EXPECT_THAT(edited.painted.text(), HasSubstr("int OverlapPercent=75"));
}

// The type chosen in the gallery goes to every selected graph.
TEST(StylePopups, TypeGivesEverySelectedGraphTheGallerysChoice)
{
    kvc_init_library(); // the graph dialogs' kit
    CommandedSurface surface;
    EditedSurface& edited = surface.edited;
    KvwsControl& first = edited.place(kvws_tool_graph, {20, 20});
    KvwsControl& second = edited.place(kvws_tool_graph, {250, 20});
    // Both graphs are selected before the right click on the first one, and the click must leave
    // that selection alone; otherwise the second graph would not get the new type.
    surface.select({&first, &second});
    const BgrGraphType before = BGR_GETGRAPHTYPE(fn_graph_of(*first.record));
    edited.ui.right_click(first.window(), {10, 10});
    ASSERT_TRUE(edited.ui.choose_menu({}, {"Type..."}));
    edited.ui.settle();
    const HWND gallery = GetActiveWindow();
    // If no gallery opened, the main window would still be the active one, and the keys below
    // would go to the surface.
    ASSERT_NE(gallery, edited.main);
    edited.ui.screenshot("graph_type_gallery", gallery);
    // Moves the choice one place on from the current type. Which type that is doesn't matter here,
    // merely that it differs from the one before.
    edited.ui.press(VK_RIGHT);
    edited.ui.press(VK_RETURN);
    edited.ui.settle();
    const BgrGraphType chosen = BGR_GETGRAPHTYPE(fn_graph_of(*first.record));
    EXPECT_NE(chosen, before);
    EXPECT_EQ(BGR_GETGRAPHTYPE(fn_graph_of(*second.record)), chosen);
    // The record and the graph use different enumerations for the type, so they are compared as
    // numbers. Equal numbers here mean that the two still run in step.
    EXPECT_EQ(static_cast<int>(second.record->data<FnGraphData>().type), static_cast<int>(chosen));
    EXPECT_TRUE(edited.sheet.modified);
}

TEST(StylePopups, AShapesLineAndFillSubmenusSetWhatTheyName)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    KvwsControl& oval = surface.edited.place(kvws_tool_oval, {40, 40});
    auto& shape = oval.record->data<FnShapeData>();
    const std::uint32_t fill = shape.fill_color;
    KVWS_RIGHTMOUSE(sheet, &oval, {100, 100});
    // The handle kept by the sheet is a menu whose first submenu is the popup itself, so positions
    // have to be looked up one level down.
    const HMENU popup = GetSubMenu(sheet.edit.popup_menu, 0);
    // The submenu is found by its text and not by a fixed position. The start value of -1 makes
    // the check below fail clearly when no item has that text.
    int line_menu = -1;
    for (int position = 0; position < GetMenuItemCount(popup); ++position)
        if (GetMenuString(popup, position, MF_BYPOSITION) == "&Line")
            line_menu = position;
    ASSERT_GE(line_menu, 0);
    // The swatches' commands follow each other, so the identifier of the first gives the others by
    // counting. It is read here because the popup is closed on the next line.
    const int first = GetMenuItemID(GetSubMenu(popup, line_menu), 0);
    surface.edited.ui.press(VK_ESCAPE);
    // The menu posts the chosen colour's command, as a click on the third swatch would.
    surface.edited.command(first + 2);
    EXPECT_NE(shape.line_color, 0u);
    // The remembered fill guards against a line command that lands on the fill colour, the other
    // colour the shape's record holds.
    EXPECT_EQ(shape.fill_color, fill) << "a line colour leaves the fill";
}

// A border chosen from the popup is drawn at once as the surface would draw it afresh: what the
// border before it drew outside the control, a shadow or a 3D edge, goes with it.
TEST(StylePopups, ABorderChoiceLeavesNothingOfTheBorderBefore)
{
    // Five kinds and four sequences make twenty surfaces. A new surface for each pair means that a
    // stray pixel can come only from the two borders named in the trace.
    const struct {
        std::string_view what;
        int tool;
    } kinds[] = {{"list box", kvws_tool_list_box}, {"single-line edit", kvws_tool_single_line_edit},
        {"static text", kvws_tool_static_text}, {"graph", kvws_tool_graph}, {"picture", kvws_tool_picture}};
    // In each pair the first border is a shadow or a 3D edge and the second is a plain box or
    // none, so the change has to erase something and can't just paint over it.
    const std::vector<std::vector<std::string>> sequences = {
        {"3D Lowered", "Box"}, {"Shadow Box", "Box"}, {"3D Raised", "None"}, {"Shadow Box", "None"}};
    for (const auto& kind : kinds) {
        for (const auto& sequence : sequences) {
            SCOPED_TRACE(fmt::format("{}: {} then {}", kind.what, sequence.front(), sequence.back()));
            CommandedSurface surface;
            EditedSurface& edited = surface.edited;
            KvwsControl& control = edited.place(kind.tool, {60, 60});
            surface.select({&control});
            for (const std::string& border : sequence) {
                edited.ui.right_click(control.window(), {5, 5});
                ASSERT_TRUE(edited.ui.choose_menu({}, {"Border", border}));
                edited.ui.settle();
                // Checked after the first border as well as the second, so a failure tells whether
                // drawing the border or removing it went wrong.
                edited.expect_no_stray_pixels("after " + border);
            }
        }
    }
}

// A static text's Border submenu sets its border colour, a 3D graph's Shade submenu its shade; both
// reach the source, and a flat graph offers no shade.
TEST(StylePopups, BorderAndShadeSubmenusColourWhatTheyName)
{
    CommandedSurface surface;
    EditedSurface& edited = surface.edited;
    KvwsControl& label = edited.place(kvws_tool_static_text, {20, 20});
    KvwsControl& chart = edited.place(kvws_tool_graph, {200, 20});
    BgrGraph* graph = fn_graph_of(*chart.record);
    ASSERT_TRUE(graph);
    // Finds a submenu by its name, with or without the ampersand that marks its letter. Both
    // "B&order" and "Shade" can be asked for in this way. An item that is absent, or that has no
    // submenu, gives an empty handle, which the callers assert on.
    const auto submenu_named = [&](std::string_view name) -> HMENU {
        const HMENU popup = GetSubMenu(edited.sheet.edit.popup_menu, 0);
        for (int position = 0; position < GetMenuItemCount(popup); ++position)
            if (const std::string text = GetMenuString(popup, position, MF_BYPOSITION);
                text == name || without_prefix(text) == name)
                return GetSubMenu(popup, position);
        return {};
    };
    // True when the named item exists and has all the bits asked for. For an item with a submenu
    // GetMenuState also puts the number of its entries into the higher bits, so the result is
    // masked and not compared as a whole.
    const auto item_is = [&](std::string_view name, unsigned state) {
        const HMENU popup = GetSubMenu(edited.sheet.edit.popup_menu, 0);
        for (int position = 0; position < GetMenuItemCount(popup); ++position)
            if (without_prefix(GetMenuString(popup, position, MF_BYPOSITION)) == name)
                return (static_cast<unsigned>(GetMenuState(popup, position, MF_BYPOSITION)) & state) == state;
        return false;
    };

    surface.select({&label});
    KVWS_RIGHTMOUSE(edited.sheet, &label, {100, 100});
    const HMENU border = submenu_named("B&order");
    ASSERT_TRUE(border);
    ASSERT_GT(GetMenuItemCount(border), 2);
    // The second swatch, one after the first. The shade below also takes the second one, and that
    // is what allows the two colours to be compared at the end.
    const int red_item = GetMenuItemID(border, 0) + 1;
    edited.ui.press(VK_ESCAPE);
    edited.command(red_item);
    const std::uint32_t chosen = label.record->data<FnStaticTextData>().border_color;
    EXPECT_NE(chosen, 0u);
    EXPECT_EQ(chosen & 0x01000000u, 0u);
    EXPECT_TRUE(edited.sheet.modified);
    // The source writes the colour as a decimal number, so the value read from the record can be
    // looked for just as to_string gives it.
    EXPECT_THAT(edited.painted.text(), HasSubstr("long BorderColor=" + std::to_string(chosen)));

    KVWS_RIGHTMOUSE(edited.sheet, &chart, {300, 100});
    EXPECT_TRUE(item_is("Shade", MF_GRAYED)) << "a flat graph has no shade";
    edited.ui.press(VK_ESCAPE);
    // Both the type and the 3D setting are changed on the graph itself. The same popup item must
    // now be available, which shows that graying follows the graph's present state.
    BGR_SETGRAPHTYPE(graph, BgrGraphType::column_3d);
    ASSERT_EQ(BGR_SET3D(graph, true), 0);
    surface.select({&chart});
    KVWS_RIGHTMOUSE(edited.sheet, &chart, {300, 100});
    EXPECT_FALSE(item_is("Shade", MF_GRAYED));
    const HMENU shade = submenu_named("Shade");
    // The check above would also hold if there were no Shade item at all; this assertion makes
    // sure that there is one and that it opens a submenu.
    ASSERT_TRUE(shade);
    const int shade_item = GetMenuItemID(shade, 0) + 1;
    edited.ui.screenshot("style_popup_graph_shade", edited.main);
    edited.ui.press(VK_ESCAPE);
    edited.command(shade_item);
    // Compares the graph's shade with the border colour that the static text got. They agree only
    // if both submenus list the same colour in second place.
    EXPECT_EQ(BGR_GETSHADECOLOR(graph), chosen) << "the same swatch as the border";
    EXPECT_THAT(edited.painted.text(), HasSubstr("long ShadeColor=" + std::to_string(chosen)));
}

// The painted object's popup is its kind's: its style items checked from the style word, what does
// not apply to its type grayed, and a chosen item changes the object.
TEST(StylePopups, ThePaintedObjectsPopupIsItsKinds)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    KvwsMainObject& object = sheet.main_object;
    // Looks in the first submenu of whichever popup the sheet opened last, so the lambdas below
    // follow each new call of open.
    const auto state = [&](int command) {
        return GetMenuState(GetSubMenu(sheet.edit.popup_menu, 0), command, MF_BYCOMMAND);
    };
    // GetMenuState gives -1 for an item that isn't in the menu. The two lambdas below ask this
    // first, because -1 has every bit set and would otherwise read as both checked and grayed.
    const auto has = [&](int command) { return state(command) != -1; };
    const auto checked_now = [&](int command) {
        return has(command) && (static_cast<unsigned>(state(command)) & MF_CHECKED) != 0;
    };
    const auto grayed_now = [&](int command) {
        return has(command) && (static_cast<unsigned>(state(command)) & MF_GRAYED) != 0;
    };
    // Passing no control asks for the popup of the painted object itself. The popup is closed at
    // once and its states are read afterwards, so the sheet must keep the menu after the popup has
    // gone.
    const auto open = [&] {
        KVWS_RIGHTMOUSE(sheet, nullptr, {300, 300});
        surface.edited.ui.press(VK_ESCAPE);
    };

    // Sets the style word directly, since the marks are expected to come from it:
    // WS_OVERLAPPEDWINDOW brings the caption and the sizing frame, among others.
    object.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    open();
    EXPECT_TRUE(checked_now(5161)) << "Title Bar";
    EXPECT_TRUE(checked_now(5173)) << "Resizable";
    EXPECT_TRUE(checked_now(5162)) << "Enabled";
    EXPECT_TRUE(checked_now(5262)) << "Main";
    EXPECT_TRUE(grayed_now(5172)) << "a main window's border is its frame";
    EXPECT_TRUE(grayed_now(5161)) << "a main window always has a title bar";
    EXPECT_FALSE(grayed_now(5170));
    kvws_apply_object_command(sheet, 5173); // as the sheet takes the popup's command
    EXPECT_EQ(object.style & WS_THICKFRAME, 0u);
    // The popup has to be opened again after every change, as the states read before belong to a
    // menu built from the old style.
    open();
    EXPECT_FALSE(checked_now(5173));
    kvws_apply_object_command(sheet, 5263);
    open();
    EXPECT_TRUE(checked_now(5263)) << "Response";
    EXPECT_TRUE(grayed_now(5170)) << "a response window has no maximize box";
    EXPECT_TRUE(grayed_now(5156)) << "nor scroll bars";
    kvws_apply_object_command(sheet, 5260);
    open();
    EXPECT_TRUE(checked_now(5260)) << "Child";
    EXPECT_FALSE(grayed_now(5161)) << "a child may have a title bar";

    // For each kind of user object, the commands its popup must hold and some that it must not. An
    // item that isn't offered has to be missing altogether; one that is there but grayed would
    // fail.
    const struct {
        std::uint16_t kind;
        std::vector<int> offered;
        std::vector<int> not_offered;
    } kinds[] = {
        {kvws_object_custom_visual, {5174, 5164, 5158, 5159, 5176, 5177, 5167, 5019}, {5029, 5172}},
        {kvws_object_non_visual, {5029, 5030, 5033, 5198, 5038}, {5176, 5174}},
        {kvws_object_vbx, {5176, 5177, 5167, 5019}, {5174, 5158}},
        {kvws_object_external_visual, {5174, 5164, 5158, 5159, 5176, 5177}, {5029}},
    };
    // From here on the same sheet is treated as a user object's, so the checks of a window's popup
    // have to stay above this line.
    sheet.kind = KvwsPainterKind::UserObject;
    for (const auto& row : kinds) {
        SCOPED_TRACE(row.kind);
        // The kind is one of the flags, so the whole word is written anew for each row. Adding to
        // it would leave the kind of the row before in place.
        object.flags = kvws_object_visible | row.kind;
        object.style = WS_BORDER;
        open();
        for (const int command : row.offered)
            EXPECT_TRUE(has(command)) << command;
        for (const int command : row.not_offered)
            EXPECT_FALSE(has(command)) << command;
    }
    object.flags = kvws_object_visible | kvws_object_custom_visual;
    open();
    // The style is still WS_BORDER from the last turn of the loop, which is why the border item is
    // expected to be checked.
    EXPECT_TRUE(checked_now(5174)) << "Border";
    EXPECT_FALSE(checked_now(5176));
    kvws_apply_object_command(sheet, 5176);
    // Dragging is kept in the object's flags and not in its window style, so the mark in the popup
    // has to be drawn from both words.
    EXPECT_TRUE(object.has(kvws_object_drag_auto));
    open();
    EXPECT_TRUE(checked_now(5176)) << "Drag Auto";
}

// Opens the popup of a control that comes from the ancestor. The descendant can't remove it or
// change its place in the order, but it may make a copy, which is then its own.
TEST(StylePopups, AnInheritedControlCannotBeDeletedOrRestackedButCanBeDuplicated)
{
    CommandedSurface surface("popup_inherited.kvl");
    save_base(surface.library);
    KvwsSheet& sheet = surface.edited.sheet;
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_base", surface.library));
    surface.edited.ui.settle();
    KvwsControl& button = *sheet.controls.front();
    KVWS_RIGHTMOUSE(sheet, &button, {100, 100});
    for (const int command : {1266, 5039, 5040})
        EXPECT_EQ(GetMenuState(sheet.edit.popup_menu, command, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << command;
    // The result must be exactly 0, which also proves that the item is there: a missing one would
    // give -1, and masking that leaves the gray bit set.
    EXPECT_EQ(GetMenuState(sheet.edit.popup_menu, 5007, MF_BYCOMMAND) & MF_GRAYED, 0);
    surface.edited.ui.press(VK_ESCAPE);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(OtherPainters, ControlsNamedAsAnInheritedOneAreSelectedForRenaming)
{
    CommandedSurface surface("names.kvl");
    save_base(surface.library);
    KvwsSheet& sheet = surface.edited.sheet;
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_base", surface.library));
    surface.edited.ui.settle();
    // Two controls of the descendant's own. One of them gets the clashing name and the other keeps
    // a good one, so the command has something that it must leave unselected.
    KvwsControl& own = surface.edited.place(kvws_tool_single_line_edit, {40, 120});
    surface.edited.place(kvws_tool_check_box, {40, 200});
    // Written straight into the control, past any renaming the sheet would do. It differs from the
    // inherited cb_1 in case alone, so the names have to be compared without regard to case.
    own.name = "CB_1"; // as an ancestor that gained a control of that name leaves it

    surface.edited.command(5045);
    // Comparing the whole vector shows that neither the inherited button nor the check box was
    // selected along with the clashing control.
    EXPECT_EQ(sheet.selection, std::vector<KvwsControl*>{&own});
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindowText(dialog), "SingleLineEdit") << "its style dialog opens for the new name";
    surface.edited.ui.press(VK_ESCAPE);
}

TEST(OtherPainters, DefaultTo3DFlipsEachTime)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    // The starting value is read and not assumed, so the test holds whichever way the setting
    // begins.
    const bool was = sheet.default_3d;
    surface.edited.command(5195);
    EXPECT_NE(sheet.default_3d, was);
    surface.edited.command(5195);
    EXPECT_EQ(sheet.default_3d, was);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Types 0 for the horizontal step and 16 for the vertical one. The first has to become 8 when the
// dialog closes, while the second is taken as typed.
TEST(SheetDialogs, TheGridDialogTakesNoGridAsEight)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    surface.edited.command(5016);
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Alignment Grid");
    surface.edited.ui.screenshot("surface_grid_dialog", dialog);
    const HWND x = GetDlgItem(dialog, 3107);
    surface.edited.ui.click(x);
    // Selects all the text already in the field, so that typing replaces it. Otherwise the 0 would
    // be added to the old number.
    edit_select(x, 0, static_cast<int>(GetWindowText(x).size()));
    // The tab moves on to the field for the vertical step, so one typed string fills both.
    surface.edited.ui.type("0\t16");
    surface.edited.ui.click(GetDlgItem(dialog, 3148)); // Show Grid
    // Read after the click and before Return, because the dialog's window is gone afterwards.
    // Comparing with this value also spares the test from knowing whether the grid was shown at
    // first.
    const bool shown = IsDlgButtonChecked(dialog, 3148) != 0;
    surface.edited.ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(sheet.grid_x, 8);
    EXPECT_EQ(sheet.grid_y, 16);
    EXPECT_EQ(sheet.grid_show, shown);
}

// Each small dialog of the sheet gives every item its own letter, so that each can be reached with Alt.
TEST(SheetDialogs, NoTwoItemsOfASmallDialogShareAMnemonic)
{
    struct Case {
        int command;
        const char* caption;
    };
    for (const Case& each : {Case{5016, "Alignment Grid"}, Case{5041, "Control List"}, Case{5143, "Set Title"}}) {
        CommandedSurface surface;
        surface.edited.command(each.command);
        const HWND dialog = GetActiveWindow();
        ASSERT_EQ(GetWindowText(dialog), each.caption);
        // Maps a letter to the text of the first item that claimed it, so that a failure can name
        // both items.
        std::map<char, std::string> owners;
        // Walks through all the direct children of the dialog, starting with the first and
        // following the order of the siblings.
        for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
            const std::string text = GetWindowText(item);
            const auto amp = text.find('&');
            // The first ampersand decides. An item is skipped if it has none, if the ampersand
            // ends the text, or if a second one follows, since a doubled ampersand stands for the
            // character itself.
            if (amp == std::string::npos || amp + 1 >= text.size() || text[amp + 1] == '&')
                continue;
            // Lower case makes "&Show" and "&size" clash on s, as they would with Alt. The inner
            // cast is needed because tolower is undefined for a negative char.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
            // The map's emplace leaves an existing entry alone. For a repeated letter fresh is
            // therefore false, and at points to the item that had it first.
            const auto [at, fresh] = owners.emplace(letter, text);
            EXPECT_TRUE(fresh) << each.caption << ": \"" << at->second << "\" and \"" << text << "\"";
        }
        surface.edited.ui.press(VK_ESCAPE);
        EXPECT_FALSE(IsWindow(dialog));
    }
}

TEST(SheetDialogs, TheControlListSelectsTheChosenControls)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    // Placed but not chosen later, so that the final count of two shows that the dialog doesn't
    // simply select everything.
    surface.edited.place(kvws_tool_command_button, {40, 40});
    KvwsControl& second = surface.edited.place(kvws_tool_single_line_edit, {40, 100});
    KvwsControl& third = surface.edited.place(kvws_tool_check_box, {40, 160});
    surface.edited.command(5041);
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Control List");
    surface.edited.ui.screenshot("surface_control_list", dialog);
    const HWND list = GetDlgItem(dialog, 3157);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 3);
    // The button can't be used while no line is chosen. After the two clicks below it must be
    // enabled, before it is clicked.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3155)));
    const int line_height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT));
    // Finds a control's line by its name, so the test doesn't depend on the order in which the
    // list shows the controls. A name that isn't listed gives -1.
    const auto line_of = [&](const KvwsControl& control) {
        for (int line = 0; line < 3; ++line)
            if (list_text(list, line) == control.name)
                return line;
        return -1;
    };
    surface.edited.ui.click(list, {10, line_of(second) * line_height + line_height / 2});
    // Holding Ctrl adds this line to the first one; a plain click would replace it.
    surface.edited.ui.click(list, {10, line_of(third) * line_height + line_height / 2}, with_control);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 3155)));
    surface.edited.ui.click(GetDlgItem(dialog, 3155));
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_EQ(sheet.selection.size(), 2u);
    // Both controls are searched for, so the order in which the dialog selects them is left open.
    EXPECT_TRUE(std::ranges::find(sheet.selection, &second) != sheet.selection.end());
    EXPECT_TRUE(std::ranges::find(sheet.selection, &third) != sheet.selection.end());
}

TEST(SheetDialogs, SetTitleGivesThePaintedWindowItsTitle)
{
    CommandedSurface surface;
    KvwsSheet& sheet = surface.edited.sheet;
    surface.edited.command(5143);
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Set Title");
    const HWND box = GetDlgItem(dialog, 3100);
    edit_select(box, 0, static_cast<int>(GetWindowText(box).size()));
    // The line break acts as Return and closes the dialog, which the next line checks.
    surface.edited.ui.type("Orders\n");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(sheet.main_object.title, "Orders");
    EXPECT_TRUE(sheet.modified);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(StyleCommands, ChangePictureGivesEverySelectedPictureTheChosenFile)
{
    CommandedSurface surface;
    const std::string file = scratch_path("logo.bmp");
    // Two bytes are enough, as this test compares file names and not what is drawn.
    write_file(file, "BM");
    KvwsControl& first = surface.edited.place(kvws_tool_picture, {40, 40});
    KvwsControl& second = surface.edited.place(kvws_tool_picture, {140, 40});
    // One picture starts with a name and the other without, so the command has to replace a name
    // as well as fill in an empty one.
    first.record->data<FnPictureData>().picture_name = "old.bmp";
    surface.select({&first, &second});
    surface.edited.command(5119);
    const HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, surface.edited.main) << "the picture file dialog is open";
    surface.edited.ui.type(file + "\n");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(first.record->data<FnPictureData>().picture_name, file);
    EXPECT_EQ(second.record->data<FnPictureData>().picture_name, file) << "the second picture has its own copy";
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Gives all the texts of a combo box or a list box in the order shown. The flag must match the
// control, as the two kinds answer different messages. A count that is zero or negative gives an
// empty vector.
std::vector<std::string> listed(HWND control, bool combo)
{
    std::vector<std::string> texts;
    const auto count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT));
    for (int i = 0; i < count; ++i)
        texts.push_back(combo ? combo_text(control, i) : list_text(control, i));
    return texts;
}

// The picture file dialog opens in the folder of the picture named before and offers that file among
// the bitmaps there; a name typed without its extension is a bitmap, and Help shows the help on
// choosing pictures. Afterwards the current folder is the default library's, whatever was browsed.
TEST(StyleCommands, ThePictureFileDialogOffersBitmapsFromThePicturesFolder)
{
    CommandedSurface surface;
    const std::string pictures = scratch_path("pictures");
    const std::string libraries = scratch_path("libraries");
    ASSERT_TRUE(make_folders(pictures) && make_folders(libraries));
    // Two bitmaps, one run-length file and one text file. With the bitmap type chosen, the list
    // must show the two bitmaps and leave out the others.
    for (const char* name : {"logo.bmp", "chart.bmp", "sky.rle", "notes.txt"})
        write_file(join_path(pictures, name), "BM");
    // Places the application's library in a folder other than the pictures', so that the current
    // folder checked below can be told apart from the one the dialog opened in.
    surface.edited.painted.context.application = std::make_shared<PaCurrentApplication>(
        PaCurrentApplication{.name = "app", .library = join_path(libraries, "app.kvl")});
    KvwsControl& picture = surface.edited.place(kvws_tool_picture, {40, 40});
    // A reference into the record, so the checks after each dialog read the present name without
    // fetching it again.
    std::string& name = picture.record->data<FnPictureData>().picture_name;
    name = join_path(pictures, "logo.bmp");
    surface.select({&picture});

    surface.edited.command(5119);
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Select Picture");
    surface.edited.ui.screenshot("picture_file_dialog");
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), pictures);
    EXPECT_EQ(GetDlgItemText(dialog, file_dialog::name_edit), "logo.bmp");
    const HWND types = GetDlgItem(dialog, file_dialog::type_combo);
    EXPECT_EQ(listed(types, true), (std::vector<std::string>{"Bitmap(.bmp)", "RunLengthEncode(.rle)"}));
    EXPECT_EQ(SendMessage(types, CB_GETCURSEL), 0);
    // The two names are expected in alphabetical order, although logo.bmp was written first.
    EXPECT_EQ(
        listed(GetDlgItem(dialog, file_dialog::file_list), false), (std::vector<std::string>{"chart.bmp", "logo.bmp"}));
    surface.edited.ui.click(GetDlgItem(dialog, common_help_button));
    ASSERT_FALSE(surface.edited.ui.boxes().empty());
    EXPECT_THAT(surface.edited.ui.boxes().back().text, HasSubstr("window-painting.md#pictures-selecting"));

    const HWND box = GetDlgItem(dialog, file_dialog::name_edit);
    surface.edited.ui.click(box);
    edit_select(box, 0, static_cast<int>(GetWindowText(box).size()));
    // Typed without an extension, so the dialog itself has to add .bmp and the folder to reach the
    // full path checked below.
    surface.edited.ui.type("chart\n");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(name, join_path(pictures, "chart.bmp"));
    EXPECT_EQ(current_folder(), libraries);

    // Cancelled, even after browsing elsewhere, it changes nothing.
    surface.edited.command(5119);
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Select Picture");
    const HWND name_box = GetDlgItem(dialog, file_dialog::name_edit);
    edit_select(name_box, 0, static_cast<int>(GetWindowText(name_box).size()));
    // The two dots lead to the parent folder, so Return browses this time and leaves the dialog
    // open, as the folder text on the next line shows.
    surface.edited.ui.type("..\n");
    ASSERT_EQ(GetDlgItemText(dialog, file_dialog::folder_text), path_folder(pictures));
    surface.edited.ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(name, join_path(pictures, "chart.bmp"));
    // The dialog was left in the parent of the pictures folder, yet the current folder must be
    // that of the libraries after cancelling too.
    EXPECT_EQ(current_folder(), libraries);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A library of its own that holds the Gridform object d_codes.
void save_codes_gridform(const std::string& library)
{
    // Removes what an earlier run may have left, so that the library is created anew. Since this
    // deletes the file, call it before making the surface that uses the same library.
    delete_file(library);
    LMI_CREATE_LIBRARY(library);
    std::string error;
    const GfHandle definition = GFCOMPILE(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(2) name=code dbname="code"))
column(band=detail id=1 x="4" y="2" width="30" height="16"))",
        &error);
    // The compiler's message is added to the failure, so a mistake in the source text above can be
    // found at once.
    ASSERT_TRUE(definition) << error;
    // Stores the one compiled definition under two entries of the same name with different
    // extensions.
    for (const char* entry : {"d_codes.gfo", "d_codes.srd"})
        ASSERT_TRUE(GFSAVELIBRARY(*definition, library, entry));
}

// Change Gridform gives every selected Gridform control the chosen object, each its own copy.
TEST(StyleCommands, ChangeGridformGivesEverySelectedGridformControlTheChosenObject)
{
    save_codes_gridform(scratch_path("change_gridform.kvl"));

    CommandedSurface surface("change_gridform.kvl");
    KvwsControl& first = surface.edited.place(kvws_tool_gridform, {20, 20});
    KvwsControl& second = surface.edited.place(kvws_tool_gridform, {20, 200});
    surface.select({&first, &second});
    surface.edited.command(kvws_style_change_gridform);
    const HWND chooser = GetActiveWindow();
    ASSERT_NE(chooser, surface.edited.main) << "the object chooser is open";
    surface.edited.ui.type("d_codes\n");
    surface.edited.ui.settle();
    EXPECT_FALSE(IsWindow(chooser));
    for (KvwsControl* control : surface.edited.sheet.selection)
        EXPECT_EQ(control->record->data<FnGridformData>().data_object, "d_codes") << control->name;
    // Needed alongside the loop, which would pass without checking anything if the command had
    // emptied the selection.
    EXPECT_EQ(surface.edited.sheet.selection.size(), 2u);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Reset Attributes gives an inherited list box its ancestor's items, also when they are all empty.
TEST(StyleCommands, ResetAttributesBringsBackAnAncestorsItemsOfEmptyTexts)
{
    CommandedSurface surface("reset_items.kvl");
    {
        // Lives in a block of its own, so that the ancestor's painter is gone before the surface
        // inherits from the saved window.
        PaintedObject painted(KvwsPainterKind::Window, surface.library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        KvwsControl* list = kvws_new_control(
            painted.sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_list_box), {16, 16, 136, 96}));
        ASSERT_TRUE(list);
        // Two empty texts are still two items. A list judged by whether its texts are empty would
        // be taken for one without items, and the reset would then lose them.
        list->record->data<FnListData>().items = {"", ""};
        painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{
                .comments = {}, .name = "w_lists", .library = surface.library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    }
    KvwsSheet& sheet = surface.edited.sheet;
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::Inherit, "w_lists", surface.library));
    surface.edited.ui.settle();
    ASSERT_EQ(sheet.controls.size(), 1u);
    KvwsControl& list = *sheet.controls.front();
    // Makes sure that the empty items survived saving and inheriting, so a failure further down
    // can be put down to the reset.
    ASSERT_EQ(list.record->data<FnListData>().items, (std::vector<std::string>{"", ""}));
    list.record->data<FnListData>().items = {"changed"};
    surface.select({&list});
    surface.edited.command(kvws_style_reset_attributes);
    // Taken from the sheet again, so the checks don't depend on the reset having kept the same
    // control.
    KvwsControl& reset = *sheet.controls.front();
    EXPECT_EQ(reset.record->data<FnListData>().items, (std::vector<std::string>{"", ""}));
    // The window must hold two blank lines. An empty list would look the same on the screen, so
    // the items are counted.
    EXPECT_EQ(SendMessage(reset.window(), LB_GETCOUNT), 2);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A title set on a Gridform control without a title bar turns the bar on, so that the title shows.
TEST(SheetDialogs, SetTitleOnAGridformControlWithoutATitleBarTurnsTheBarOn)
{
    const std::string library = scratch_path("titled_gridform.kvl");
    // Has to come before the surface is made, because it deletes and creates the library file that
    // the surface then uses.
    save_codes_gridform(library);
    CommandedSurface surface("titled_gridform.kvl");
    KvwsControl& gridform = surface.edited.place(kvws_tool_gridform, {20, 20});
    gridform.record->data<FnGridformData>().data_object = "d_codes";
    ASSERT_FALSE(gridform.has(kvws_title_bar));
    surface.select({&gridform});
    surface.edited.command(5188);
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Set Gridform Title");
    surface.edited.ui.type("Orders\n");
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(gridform.has(kvws_title_bar));
    EXPECT_EQ(gridform.record->text, "Orders");
    // The flag in the record is not enough: the live window must have received the caption style
    // as well, or the title would not be drawn.
    EXPECT_TRUE(GetWindowLong(gridform.window(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(GetWindowText(gridform.window()), "Orders") << "the caption shows the title";
    surface.edited.ui.screenshot("gridform_titled", surface.edited.main);
}

// The handles of a selected Gridform control lie on its caption's corners, and repainting the caption
// for a new title or an activation leaves them standing.
TEST(SheetDialogs, RepaintingAGridformControlsCaptionKeepsItsHandles)
{
    const std::string library = scratch_path("handled_gridform.kvl");
    save_codes_gridform(library);
    CommandedSurface surface("handled_gridform.kvl");
    KvwsControl& gridform = surface.edited.place(kvws_tool_gridform, {20, 20});
    gridform.record->data<FnGridformData>().data_object = "d_codes";
    surface.select({&gridform});
    surface.edited.command(5188);
    // Gives the control a title and with it a caption, on which the handles then lie.
    surface.edited.ui.type("Orders\n");
    ASSERT_TRUE(GetWindowLong(gridform.window(), GWL_STYLE) & WS_CAPTION);

    const HWND window = gridform.window();
    // Where the client area begins on the screen. The caption lies outside that area, so points on
    // it get a negative y when measured from here.
    POINT client_origin{};
    ClientToScreen(window, client_origin);
    const RECT whole = GetWindowRect(window);
    // The squares' inner corners, which the border does not reach and the caption does.
    const SIZE handle = surface.edited.sheet.handle_size;
    // The last pixel of the top left handle, counted from the client origin. With a window top at
    // 200, a client top at 224 and a handle 6 high, y is 200 - 224 + 6 - 1 = -19.
    const POINT top_left{whole.left - client_origin.x + handle.cx - 1, whole.top - client_origin.y + handle.cy - 1};
    // The first column of the right handle. In a window 200 wide with handles 6 wide, the left
    // point is in column 5, and 5 + 200 - 12 + 1 = 194 is where the last six columns begin.
    const POINT top_right{top_left.x + whole.width() - 2 * handle.cx + 1, top_left.y};
    // Three ways to make the window repaint its caption. They run one after another on the same
    // window, so the handles have to outlast all three and not just one.
    const std::pair<const char*, std::function<void()>> repaints[] = {
        {"a new title", [&] { SetWindowText(window, "Orders of the day"); }},
        {"activation", [&] { SendMessage(window, WM_NCACTIVATE, true); }},
        {"deactivation", [&] { SendMessage(window, WM_NCACTIVATE, false); }},
    };
    for (const auto& [name, repaint] : repaints) {
        repaint();
        // The handles are black, so any other colour at these points means that the caption was
        // painted over them.
        EXPECT_EQ(surface.edited.ui.pixel(window, top_left), RGB(0, 0, 0)) << name;
        EXPECT_EQ(surface.edited.ui.pixel(window, top_right), RGB(0, 0, 0)) << name;
    }
    surface.edited.ui.screenshot("gridform_caption_handles", surface.edited.main);
}

} // namespace
} // namespace kv::test
