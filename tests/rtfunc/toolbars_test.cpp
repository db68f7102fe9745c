/*
 * Drives the toolbars of an MDI frame through scripts, simulated mouse input and direct FN_ calls,
 * and checks them by window rectangles, attributes read back, the note log and single pixels. Each
 * test of the fixture calls open() first, which starts the application and fills in the frame and
 * its toolbar record; the helpers depend on both. The frame's menu supplies the buttons of
 * "FrameBar", while "SheetBar" has buttons only once a test opens w_a or w_b as a sheet. The stock
 * picture tests at the end need no application: two of them draw into a bare list box, and the
 * last only looks names up.
 */
#include "menu_source.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/registry.h"

#include <fmt/core.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace kv::test {
namespace {

// Gives a menu item that also has a toolbar button. The name serves three times: button("cut",
// "Cut!") makes the item m_cut with the button text "cut" and the microhelp "About cut". Further
// attributes are appended as source lines.
MenuItemSource button(const std::string& name, std::string_view picture, std::string_view more = "")
{
    return {"m_" + name,
        fmt::format(
            "string ToolBarItemName=\"{1}\"\nstring ToolBarItemText=\"{0}\"\nstring MicroHelp=\"About {0}\"\n{2}", name,
            picture, more)};
}

// Holds one running application for each test. The frame handle and the toolbar record are unset
// until open() has run.
class Toolbars : public testing::Test {
protected:
    void open(std::vector<ControlSource> controls = {}, const std::vector<EventScript>& events = {})
    {
        // The script of this item ends the application, so it is clicked last in the test that
        // uses it. Clicks on the other items are read from the log, as "frame.copy".
        MenuItemSource leave = button("leave", "Exit!");
        leave.clicked = "Close(w_frame)";
        // Only w_frame is opened; w_a and w_b are merely defined. The frame's seven buttons cover
        // the special cases: paste is disabled, print has a space of 2 before it, and odd names a
        // picture that does not exist.
        app.start("Open(w_frame)",
            {frame_source(std::move(controls), events), window_source("w_a", window_with_menu("m_a")),
                window_source("w_b", window_with_menu("m_b")),
                menu_source("m_frame",
                    {{"m_file", "",
                        {button("cut", "Cut!"), button("copy", "Copy!"),
                            button("paste", "Paste!", "boolean Enabled=false"),
                            button("print", "Print!", "int ToolBarItemSpace=2"), button("odd", "nothing.bmp"),
                            button("help", "Help!"), leave}}}),
                menu_source("m_a", {{"m_rows", "", {button("first", "VCRFirst!"), button("last", "VCRLast!")}}}),
                menu_source("m_b", {{"m_rows", "", {button("sort", "Sort!")}}})});
        // The window and its toolbar record can be looked up only now, after the opening script
        // has created the frame.
        frame = app.window("w_frame");
        toolbar = window_record<FnToolbar>(frame);
    }

    // Looks the bar up anew on each call by its current title, so a bar that was renamed must be
    // asked for by its new name. The bar must be shown, since the result is dereferenced at once.
    FnToolGroup& bar(std::string_view name = "FrameBar") const { return *fn_shown_tool_group(*toolbar, name); }
    RECT client() const { return window_rect_in_parent(toolbar->client); }

    // Gives the centre of a button in the frame's coordinates, ready for the mouse helpers. The
    // text must be that of a button on a shown bar. The place is read afresh, so ask again after
    // anything that lays the bars out.
    POINT place_of(std::string_view text, std::string_view name = "FrameBar") const
    {
        const FnToolGroup& group = bar(name);
        return map_point(group.window, frame, std::ranges::find(group.items, text, &FnToolItem::text)->place.center());
    }

    void drag_bar_to(POINT target)
    {
        // A docked bar is taken by its corner, clear of the buttons. A floating one is taken along
        // its top edge, 40 pixels in, which keeps off the close box near {3, 3}.
        const POINT grip = bar().floats() ? POINT{40, 4} : POINT{2, 2};
        app.ui.drag(frame, map_point(bar().window, frame, grip), target);
    }

    // Opens the pop-up menu of the frame bar and picks one entry by its label. The frame bar must
    // be shown, even when the entry concerns the sheet bar.
    void choose_from_popup(const std::string& label)
    {
        app.ui.right_click(bar().window, {2, 2});
        EXPECT_TRUE(app.ui.choose_menu({}, {label}));
    }

    AppFixture app;
    HWND frame;
    std::shared_ptr<FnToolbar> toolbar;
};

TEST_F(Toolbars, AButtonRunsItsItemOnlyWhenReleasedOverItAndEnabled)
{
    open();
    // A bar is 30 pixels high and starts at -1, so it ends at 29. The client shares its border
    // line and starts one pixel higher, at 28.
    EXPECT_EQ(client().top, 28);
    // Neighbouring buttons lie 23 pixels apart, and each unit of ToolBarItemSpace adds 6, so print
    // stands 23 + 12 = 35 pixels after paste.
    EXPECT_EQ(place_of("print").x - place_of("paste").x, 23 + 2 * 6);
    // A picture that cannot be found reads back as "NotFound!". An item without a picture of its
    // own for the pressed state reads back its normal one.
    EXPECT_EQ(
        app.eval("m_frame.m_file.m_odd.ToolBarItemName + m_frame.m_file.m_cut.ToolBarItemDownName"), "NotFound!Cut!");

    app.ui.click(frame, place_of("copy"));
    // The disabled button beeps and runs nothing, which is why paste is missing from the log
    // below.
    app.ui.click(frame, place_of("paste"));
    EXPECT_EQ(app.ui.beeps(), 1);
    // The press starts on cut and ends over help, so neither runs. In between, the frame shows the
    // microhelp of the pressed button.
    app.ui.move_mouse(frame, place_of("cut"));
    app.ui.mouse_down();
    EXPECT_EQ(fn_get_ctldata(frame)->info.microhelp.text, "About cut");
    app.ui.screenshot("toolbar_pressed", frame);
    app.ui.move_mouse(frame, place_of("help"));
    app.ui.mouse_up();
    app.ui.choose_menu(frame, {"file", "print"});
    // Of the clicks on copy and paste, the press dragged off cut and the choice of print from the
    // menu, only the first and the last reach a script.
    EXPECT_EQ(app.take_log(), "frame.copy frame.print");

    app.ui.click(frame, place_of("leave"));
    EXPECT_FALSE(app.is_running());
}

TEST_F(Toolbars, NoNumberSentToAFrameOrItsBarsIsTakenForAnAddress)
{
    open();
    // A sheet is opened so that a sheet window and a sheet bar are among the targets.
    app.run("OpenSheet(w_a, w_frame)");
    // The frame comes last, since what it is sent may end it and its bars.
    const HWND targets[] = {app.window("w_a"), bar("SheetBar").window, bar().window, toolbar->client, frame};
    for (const HWND target : targets) {
        // Doubled braces stand for single ones in a format string. The script sends 1137 of the
        // message numbers up to 2060, each with three values, to the window: 3411 sends in all.
        // The numbers left out are skipped by the "continue".
        app.run(fmt::format("long m, p\nlong parms[] = {{12345678, -1, 1879048193}}\nfor m = 1 to 2060\n"
                            "if m = 16 or m = 161 or m = 274 or (m >= 513 and m <= 515) or (m > 1130 and m < 2048) "
                            "then continue\nfor p = 1 to 3\nSend({}, m, 3, parms[p])\nnext\nnext\nnote('sent')",
            target.value));
        // The note is made after the loop, so it shows that the script got through every send.
        // Being alone, it also shows that none of them ran a button's item.
        EXPECT_EQ(app.take_log(), "sent");
    }
}

TEST_F(Toolbars, IsDraggedToDockAndToFloat)
{
    open();
    const RECT area = GetClientRect(frame);
    // A drop 5 pixels from the right edge docks the bar there. The top is then free, so the client
    // moves up to -1, where its border is out of sight.
    drag_bar_to({area.right - 5, 120});
    EXPECT_EQ(app.eval("w_frame.ToolBarAlignment"), "2");
    EXPECT_EQ(client().top, -1);
    EXPECT_EQ(client().right, area.right - 35);
    app.ui.screenshot("toolbar_right", frame);

    drag_bar_to({200, 120});
    EXPECT_EQ(app.eval("w_frame.ToolBarAlignment"), "4");
    const RECT floating = window_rect_in_parent(bar().window);
    // The bar is held near its edge, yet it is the centre of the floating window that ends up at
    // the drop point.
    EXPECT_EQ(floating.center(), (POINT{200, 120}));
    // The attribute is in units and the window in pixels, so the width is converted before they
    // are compared.
    EXPECT_EQ(app.eval("w_frame.ToolBarWidth"), std::to_string(x_to_units(floating.width())));
    // Help is the sixth of the seven buttons, so with five to a row it starts the second one,
    // under cut.
    EXPECT_EQ(place_of("help").x, place_of("cut").x); // five across
    app.ui.click(frame, place_of("help"));
    app.ui.screenshot("toolbar_floating", frame);

    // Its frame snaps to whole buttons.
    app.ui.drag(frame, {floating.right - 2, floating.center().y}, {floating.right - 2 - 40, floating.center().y});
    // Moving the edge by 40 pixels takes off two whole buttons, 46 pixels, which leaves three to a
    // row. Seven buttons then need three rows instead of two, so the window grows by one row of
    // 21.
    EXPECT_EQ(window_rect_in_parent(bar().window).size(), (SIZE{floating.width() - 2 * 23, floating.height() + 21}));

    // A drop beyond the frame's left edge leaves the bar floating; one just inside the frame's
    // edges docks it again.
    drag_bar_to({-20, 120});
    EXPECT_TRUE(bar().floats());
    drag_bar_to({3, area.bottom - 30});
    EXPECT_EQ(app.eval("w_frame.ToolBarAlignment"), "3");
    // Only the plain click on help ran an item; the drags across the bar ran none.
    EXPECT_EQ(app.take_log(), "frame.help");
}

TEST_F(Toolbars, ThePopUpMenuAndTheCloseBoxWriteBackToTheAttributes)
{
    open();
    app.run("OpenSheet(w_a, w_frame)");
    choose_from_popup("Show Text");
    EXPECT_EQ(app.eval("app.ToolBarText"), "true");
    app.ui.screenshot("toolbar_text", frame);
    // The choice is made on the frame bar's menu but changes the attribute of the sheet whose bar
    // it names.
    choose_from_popup("SheetBar");
    EXPECT_EQ(app.eval("w_a.ToolBarVisible"), "false");
    choose_from_popup("Floating");
    app.ui.screenshot("toolbar_text_floating", frame);
    // The click lands on the close box of the floating window. The sheet bar was hidden before, so
    // no bar is left in the stack.
    app.ui.click(bar().window, {3, 3});
    EXPECT_EQ(app.eval("w_frame.ToolBarVisible"), "false");
    EXPECT_TRUE(toolbar->stacked.empty());

    app.run("app.FrameBarTitle = 'Tools'\nw_frame.ToolBarVisible = true\nw_frame.ToolBarX = 40");
    // The new title is also the name by which the bar is found, so bar() without an argument would
    // no longer find it.
    EXPECT_EQ(GetWindowText(bar("Tools").window), "Tools");
    // The attribute is in units: 40 of them come to 10 pixels.
    EXPECT_EQ(window_rect_in_parent(bar("Tools").window).left, 10);
}

TEST_F(Toolbars, SheetBarsShareOnePlace)
{
    open();
    app.run("OpenSheet(w_a, w_frame, 0, SheetLayered!)\nOpenSheet(w_b, w_frame)");
    // Both sheets are open, but there are only two rows of 30: the frame bar and one sheet bar.
    // One pixel lies above the edge and two border lines are shared, hence 57.
    EXPECT_EQ(client().top, 2 * 30 - 1 - 2);
    // Only w_b's menu has a "sort" button, so finding it shows that the shared bar holds the
    // buttons of the active sheet.
    app.ui.click(frame, place_of("sort", "SheetBar"));
    app.ui.click(frame, place_of("cut"));
    app.run("w_b.ToolBarAlignment = DockLeft!\nClose(w_b)");
    EXPECT_EQ(app.eval("w_a.ToolBarAlignment"), "0");
    // With w_b closed the bar has passed to w_a, whose menu has the "last" button.
    app.ui.click(frame, place_of("last", "SheetBar"));
    app.ui.screenshot("toolbar_sheets", frame);
    // The sheet stays and only its menu changes, so the bar must take up the buttons of m_b. The
    // log then says "b.sort", after the menu and not the sheet.
    app.run("w_a.ChangeMenu(m_b)");
    app.ui.click(frame, place_of("sort", "SheetBar"));
    EXPECT_EQ(app.take_log(), "b.sort frame.cut a.last b.sort");
    app.run("Close(w_a)");
    // No sheet is left and the sheet bar's place is given up, so the client is back where it was
    // with the frame bar alone.
    EXPECT_EQ(client().origin(), (POINT{-1, 28}));
}

TEST_F(Toolbars, ButtonsFollowTheirAttributesAndSpacesDoNotPileUp)
{
    open();
    const POINT first = place_of("cut");
    const POINT help = place_of("help");
    // The raised order moves cut away from the front, and copy takes its place.
    app.run("m_frame.m_file.m_cut.ToolBarItemOrder = 1");
    EXPECT_EQ(place_of("copy"), first);
    app.run("m_frame.m_file.m_cut.ToolBarItemOrder = 0");
    // The bar has been laid out twice more by now. If the space before print were added each time,
    // help would have moved to the right.
    EXPECT_EQ(place_of("help"), help);
    app.run("m_frame.m_file.m_odd.ToolBarItemVisible = false\nm_frame.m_file.m_cut.ToolBarItemDown = true");
    // Hiding odd, which stands before help, closes its gap of one button.
    EXPECT_EQ(place_of("help").x, help.x - 23);
    // The point 9 left of and 8 above the centre lies outside the picture, on the face of the
    // button, so its colour tells whether the button is down.
    EXPECT_EQ(app.ui.pixel(frame, first - POINT{9, 8}), tool_pressed_color);
}

// A press that the pointer takes off the button before it is let go leaves the group as it was: a button that was
// down, as a chosen tool's, stays down, whether the press was on it or on another button of its group, which the
// press released while it was over its button.
TEST_F(Toolbars, APressTakenOffAButtonLeavesItsGroupAsItWas)
{
    open();
    app.run("m_frame.m_file.m_cut.ToolBarItemDown = true");
    const POINT cut = place_of("cut");
    // The two rounds press the button that is down already and another one of its group; both must
    // end with cut down.
    for (const char* pressed : {"cut", "copy"}) {
        SCOPED_TRACE(pressed);
        const POINT button = place_of(pressed);
        app.ui.move_mouse(frame, button);
        app.ui.mouse_down();
        EXPECT_EQ(app.ui.pixel(frame, button - POINT{9, 8}), tool_pressed_color);
        app.ui.move_mouse(frame, place_of("help"));
        // Cut looks pressed again as soon as the pointer is off the pressed button, before the
        // release.
        EXPECT_EQ(app.ui.pixel(frame, cut - POINT{9, 8}), tool_pressed_color);
        app.ui.mouse_up();
        EXPECT_EQ(app.ui.pixel(frame, cut - POINT{9, 8}), tool_pressed_color);
        // When the press was on cut itself, that button rightly stays down, so this is asked of
        // copy alone.
        if (button != cut)
            EXPECT_NE(app.ui.pixel(frame, button - POINT{9, 8}), tool_pressed_color);
    }
    EXPECT_EQ(app.take_log(), "");
}

// A button is drawn greyed exactly while its menu item is, from the moment a script changes the item.
TEST_F(Toolbars, AButtonIsDrawnAsItsItemIsEnabled)
{
    open();
    // The square of 16 by 16 around the centre covers the picture. Its place is fixed once, as
    // changing Enabled does not move the button.
    const RECT copy = RECT::at(place_of("copy") - POINT{8, 8}, {16, 16});
    const auto drawn = [&] {
        std::vector<COLORREF> pixels;
        for (int y = copy.top; y < copy.bottom; ++y) {
            for (int x = copy.left; x < copy.right; ++x)
                pixels.push_back(app.ui.pixel(frame, {x, y}));
        }
        return pixels;
    };
    const std::vector<COLORREF> enabled = drawn();
    app.run("m_frame.m_file.m_copy.Enabled = false");
    const std::vector<COLORREF> greyed = drawn();
    EXPECT_NE(greyed, enabled);
    app.run("m_frame.m_file.m_copy.Enabled = true");
    EXPECT_EQ(drawn(), enabled);
    // Disable() must give the same drawing as Enabled = false, pixel by pixel.
    app.run("m_frame.m_file.m_copy.Disable()");
    EXPECT_EQ(drawn(), greyed);
}

TEST_F(Toolbars, AFrameWithControlsPlacesItsOwnClient)
{
    // The frame has a control besides its MDI client, so placing the client is left to its own
    // script. The resize event here only notes the top of the workspace and moves nothing.
    open({{"st_1", "statictext", at(0, 40, 60, 20)}}, {{"resize", "note(String(WorkSpaceY()))"}});
    const RECT before = client();
    // Drops the resize notes made while the frame opened, so that the log below holds just the one
    // from docking the bar.
    app.take_log();
    choose_from_popup("Left");
    // Docking on the left takes room from the frame, yet the client stays put; the frame is only
    // told by one resize event.
    EXPECT_EQ(client(), before);
    EXPECT_EQ(app.take_log(), "1");
}

TEST_F(Toolbars, AGroupWithAControlStaysHorizontal)
{
    open();
    const int id =
        FN_TOOLGROUPCREATE(*toolbar, {.visible = true, .alignment = FnToolAlignment::DockTop, .name = "Style"});
    // The last number, 77, identifies the control within its bar and is what FN_TOOLITEMHANDLE
    // looks for.
    FN_TOOLITEMADDCONTROL(*toolbar, id, {"edit", WS_VISIBLE | WS_BORDER, {100, 22}, 77});
    FN_TOOLITEMADDBITMAP(*toolbar, id, 610, "Bold");
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::Floating);
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::DockBottom);
    const HWND edit = FN_TOOLITEMHANDLE(*toolbar, id, 77);
    // The window at the control's centre is the control itself, so after two moves it is visible
    // and nothing covers it. The next check makes sure that it moved along with its bar.
    EXPECT_EQ(WindowFromPoint(GetWindowRect(edit).center()), edit);
    EXPECT_TRUE(GetWindowRect(FN_TOOLGROUPFIND(*toolbar, id)).contains(GetWindowRect(edit).center()));
    EXPECT_EQ(FN_TOOLGROUPINFO(*toolbar, id).alignment, FnToolAlignment::DockBottom);
    // The control belongs to its group: destroying the group destroys the window as well.
    FN_TOOLGROUPDESTROY(*toolbar, id, 0, 0);
    EXPECT_FALSE(IsWindow(edit));
}

// A bar whose buttons changed while it was docked floats again in a window that holds all of them, as wide as
// it floated before: the environment fills one painter toolbar with each sheet's tools.
TEST_F(Toolbars, ABarFloatsAgainInAWindowThatHoldsTheButtonsItHasNow)
{
    open();
    const int id =
        FN_TOOLGROUPCREATE(*toolbar, {.visible = true, .alignment = FnToolAlignment::DockTop, .name = "Tools"});
    // Adds buttons with consecutive commands, so the two calls below give 610 to 615 and 620 to
    // 628: fifteen buttons that do not clash.
    const auto add_buttons = [&](int first, int count) {
        for (int command = first; command < first + count; ++command)
            FN_TOOLITEMADDBITMAP(*toolbar, id, command, "Bold");
    };
    add_buttons(610, 6);
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::Floating);
    // The width is measured while the bar floats with six buttons; docking and adding nine more
    // must not lose it.
    const int width = window_rect_in_parent(FN_TOOLGROUPFIND(*toolbar, id)).width();
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::DockTop);
    add_buttons(620, 9);
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::Floating);

    const FnToolGroup& group = *fn_find_tool_group(*toolbar, id);
    const RECT window = window_rect_in_parent(group.window);
    // The remembered width is kept and the height worked out for the present fifteen buttons.
    EXPECT_EQ(window.size(), fn_floating_size(*toolbar, group, width));
    const RECT inside = GetClientRect(group.window);
    // The right and bottom of a rectangle lie just outside it, so the last pixel of each button is
    // what must be inside the window.
    for (const FnToolItem& item : group.items)
        EXPECT_TRUE(inside.contains({item.place.right - 1, item.place.bottom - 1})) << item.command;
}

// A control of a bar shows once the bar does; one that its owner hid stays hidden while the bars are laid out,
// taken off and docked again, as a painter hides the style bar's text box while nothing is chosen.
TEST_F(Toolbars, AControlThatItsOwnerHidStaysHiddenAsTheBarsMove)
{
    open();
    const int id =
        FN_TOOLGROUPCREATE(*toolbar, {.visible = true, .alignment = FnToolAlignment::DockTop, .name = "Style"});
    FN_TOOLITEMADDCONTROL(*toolbar, id, {"edit", WS_VISIBLE | WS_BORDER, {100, 22}, 77});
    FN_TOOLITEMADDCONTROL(*toolbar, id, {"edit", WS_VISIBLE | WS_BORDER, {60, 22}, 78});
    // Lays the bars out so that both controls show before one of them is hidden.
    FN_TOOLBARSIZE(*toolbar, 0);
    const HWND hidden = FN_TOOLITEMHANDLE(*toolbar, id, 77);
    const HWND shown = FN_TOOLITEMHANDLE(*toolbar, id, 78);
    EXPECT_TRUE(IsWindowVisible(hidden));
    ShowWindow(hidden, SW_HIDE);

    // Each step is named for the failure message and runs in turn on the same bar, so the hidden
    // state has to last through all of them.
    const std::pair<std::string_view, std::function<void()>> moves[] = {
        {"laid out", [&] { FN_TOOLBARSIZE(*toolbar, 0); }},
        {"docked below", [&] { FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::DockBottom); }},
        {"hidden and shown", [&] {
             FN_TOOLGROUPSHOW(*toolbar, id, false, false);
             FN_TOOLGROUPSHOW(*toolbar, id, true, false);
         }}};
    for (const auto& [what, move] : moves) {
        move();
        EXPECT_FALSE(IsWindowVisible(hidden)) << what;
        EXPECT_TRUE(IsWindowVisible(shown)) << what;
    }
    // The owner may show its control again without activating it, and a further move must not hide
    // it.
    ShowWindow(hidden, SW_SHOWNA);
    FN_TOOLGROUPMOVE(*toolbar, id, FnToolAlignment::DockTop);
    EXPECT_TRUE(IsWindowVisible(hidden));
}

// Neighbouring bars share a border line, and so do the bars and the MDI client.
TEST_F(Toolbars, ASideBarTakesTheHeightBetweenTheTopAndBottomBars)
{
    open();
    // The frame bar already takes the top, so these two leave only the right side without a bar.
    for (const auto& [side, name] :
        {std::pair(FnToolAlignment::DockLeft, "Left"), {FnToolAlignment::DockBottom, "Bottom"}}) {
        const int id = FN_TOOLGROUPCREATE(*toolbar, {.visible = true, .alignment = side, .name = name});
        FN_TOOLITEMADDBITMAP(*toolbar, id, 610, "Bold");
    }
    // The rectangles below are measured after this layout of all the bars.
    FN_TOOLBARSIZE(*toolbar, 0);
    const RECT top = window_rect_in_parent(fn_docked_window(*toolbar, FnToolAlignment::DockTop));
    const RECT left = window_rect_in_parent(fn_docked_window(*toolbar, FnToolAlignment::DockLeft));
    const RECT bottom = window_rect_in_parent(fn_docked_window(*toolbar, FnToolAlignment::DockBottom));
    // The side bar begins on the last line of the top bar and reaches one pixel into the bottom
    // bar. With the top bar ending at 29 it starts at y 28.
    EXPECT_EQ(left, RECT::at({-1, top.bottom - 1}, {38, bottom.top + 1 - (top.bottom - 1)}));
    // On the right no bar is docked, so the client reaches one pixel past the frame and its border
    // there is out of sight.
    EXPECT_EQ(client(), (RECT{left.right - 1, top.bottom - 1, GetClientRect(frame).right + 1, bottom.top}));
    EXPECT_EQ(bottom.height(), 30);
}

// A control sits on the middle line of its row, which in text mode, with no margins, is half the row down.
TEST_F(Toolbars, AControlSitsOnTheMiddleOfItsRowInBothModes)
{
    open();
    const int id =
        FN_TOOLGROUPCREATE(*toolbar, {.visible = true, .alignment = FnToolAlignment::DockTop, .name = "Style"});
    FN_TOOLITEMADDCONTROL(*toolbar, id, {"edit", WS_VISIBLE | WS_BORDER, {100, 20}, 77});
    const HWND edit = FN_TOOLITEMHANDLE(*toolbar, id, 77);
    for (const bool with_text : {false, true}) {
        // The mode is switched first, as the cell height read below is that of the current mode.
        FN_TOOLBARSHOWTEXT(*toolbar, with_text);
        const HWND bars = FN_TOOLGROUPFIND(*toolbar, id);
        // The style bar is the second row below the frame bar and shares a border line with it, so
        // it starts one pixel short of a full cell.
        const int row_top = toolbar->metrics.cell.cy - 1;
        const int middle = row_top + toolbar->metrics.cell.cy / 2 - (with_text ? 0 : 1);
        // The control is 20 pixels high, so its top lies 10 above the middle line. Without text
        // that line is one pixel higher.
        EXPECT_EQ(map_rect({}, bars, GetWindowRect(edit)).top, middle - 10) << with_text;
    }
}

TEST(StockPictures, AllAreThereAndOnlyTheAliasesShare)
{
    UiDriver ui;
    // The list box doubles as a canvas: 20 pictures of 26 pixels fill its width of 520, and 221
    // pictures need 12 rows of 24, or 288 pixels, of its 290.
    const HWND list = CreateWindow("listbox", "", WS_POPUP | WS_VISIBLE, 0, 0, 520, 290, {});
    EXPECT_EQ(FN_TOOLITEMLISTSTOCK(list, LB_ADDSTRING), 221);
    EXPECT_EQ(list_text(list, 219), "QueryLibraryList!");
    // The names are removed before drawing so that no text lies under the pictures.
    SendMessage(list, LB_RESETCONTENT);
    ui.settle();

    // Keyed by the pixels and holding the first name that had them. A later picture with the same
    // pixels adds its own name and that first one to the text of shared pairs.
    std::map<std::vector<Pixel>, std::string> seen;
    std::string shared;
    const ClientDC dc(list);
    for (int place = 0; const std::string& name : fn_stock_picture_names()) {
        const Owned picture(fn_load_stock_picture(name));
        ASSERT_TRUE(picture && Owned(fn_load_stock_picture(fn_pressed_picture_name(name)))) << name;
        const auto pixels = bitmap_pixels(picture)->pixels();
        // A picture has 16 * 15 = 240 pixels, and fewer than 220 may have the face colour, so a
        // blank or nearly blank one fails.
        EXPECT_LT(std::ranges::count(pixels, to_pixel(tool_face_color)), 16 * 15 - 20) << name;
        if (const auto [other, is_new] = seen.emplace(std::vector(pixels.begin(), pixels.end()), name); !is_new)
            shared += name + other->second;
        // The place gives column and row: number 45 is drawn at x 5 * 26 = 130 and y 2 * 24 = 48.
        FN_TOOLITEMDRAWSTOCK(dc, place % 20 * 26, place / 20 * 24, name);
        ++place;
    }
    // Read in pairs, DesignMode! has the pixels of Custom032! and NotFound! those of Custom080!.
    // Any further double would lengthen this text.
    EXPECT_EQ(shared, "DesignMode!Custom032!NotFound!Custom080!");
    EXPECT_EQ(fn_command_picture_name(1424), "Gridform!");
    ui.screenshot("stock_pictures", list);
}

// Greyed, every picture keeps its shape in grey: also one drawn in light colours alone.
TEST(StockPictures, EachKeepsItsShapeWhenGreyed)
{
    UiDriver ui;
    const HWND list = CreateWindow("listbox", "", WS_POPUP | WS_VISIBLE, 0, 0, 520, 290, {});
    ui.settle();
    const ClientDC dc(list);
    for (int place = 0; const std::string& name : fn_stock_picture_names()) {
        const Owned picture(fn_load_stock_picture(name));
        const Owned greyed = fn_greyed_picture(picture);
        ASSERT_TRUE(greyed) << name;
        const auto pixels = bitmap_pixels(greyed)->pixels();
        // At least 12 pixels must be mid grey, so a picture that fades into the face colour when
        // greyed fails.
        EXPECT_GE(std::ranges::count(pixels, to_pixel(RGB(128, 128, 128))), 12) << name;
        draw_bitmap(dc, RECT::at({place % 20 * 26, place / 20 * 24}, {16, 15}), greyed.get(), SRCCOPY);
        ++place;
    }
    ui.screenshot("stock_pictures_greyed", list);
}

// A command's button shows its own picture, or the one that it borrows; the numbers are the environment's.
TEST(StockPictures, ACommandShowsThePictureItMeans)
{
    // The text of the command only explains a failure; nothing is looked up by it.
    struct Case {
        int command;
        std::string_view picture;
        std::string_view command_text;
    };
    // Besides plain commands the table takes the ends of runs, as 610 and 622, and numbers that
    // belong to none, as 1020 and 1240, which must give the missing picture rather than a
    // neighbour's.
    const Case cases[] = {
        {610, "Bold!", "the first text style"},
        {622, "Right!", "the last text style"},
        {1016, "Function!", ""},
        {1018, "Library!", ""},
        {1020, fn_missing_picture_name, "between two runs"},
        {1022, "UserObject!", ""},
        {1054, "RunReport!", ""},
        {1238, "Custom080!", ""},
        {1240, fn_missing_picture_name, "past the custom pictures"},
        {1426, "UserObject!", "the user object tool"},
        {1286, "UserObject!", "Return to User Object Painter"},
        {1428, "Run!", "Run this Form"},
        {1430, "Report!", "the report control tool"},
        {1314, "Form!", "Design, on a form"},
        {2008, "Query!", "Design, on a query's preview"},
        {1310, "Function!", "Update, on a function"},
        {2174, "Database!", "Return to Database Painter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fn_command_picture_name(c.command), c.picture) << c.command << " " << c.command_text;
}

} // namespace
} // namespace kv::test
