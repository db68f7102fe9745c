// The Gridform painter in the environment's frame, worked with the mouse, the keys and the menus: what it
// places, moves, aligns, deletes and sums shows in the source it saves.
#include "bgraph/graph.h"
#include "bgraph/graph_data.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/objects/object_list.h"
#include "frame/painter_bar.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "gf/data/interface.h"
#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "gf/window/current_cell.h"
#include "gf/window/drawing.h"
#include "library/library.h"
#include "painters/gridform/definition_loader.h"
#include "painters/gridform/entries/definition_listing.h"
#include "painters/gridform/entries/print_specs_dialog.h"
#include "painters/gridform/objects/compute_dialog.h"
#include "painters/gridform/objects/graph_objects.h"
#include "painters/gridform/sheet/data_commands.h"
#include "painters/gridform/sheet/object_properties.h"
#include "painters/gridform/sheet/painter.h"
#include "painters/gridform/sheet/painter_bars.h"
#include "painters/gridform/sheet/sheet.h"
#include "painters/gridform/sheet/status_window.h"
#include "painters/gridform/source_writer.h"
#include "painters/kit/kit.h"
#include "painters/kit/lists.h"
#include "painters/preview/preview.h"
#include "painters/shared/edit_styles/edit_style_dialogs.h"
#include "painters/shared/profiles/profiles.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_popup.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/printed_file.h"
#include "support/sandbox.h"
#include "support/script_fixture.h"
#include "support/ui_driver.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Tests use the objects' places in this list: 0 the heading, 1 the column code, 2 the column
// amount. The third table column, note, is deliberately not placed, so the column tool has one to
// offer. An id counts table columns from 1 while column_number counts from 0, so id=2 reads back
// as 1.
constexpr std::string_view orders = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=60 color="536870912")
summary(height=30 color="536870912")
footer(height=20 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=number name=amount dbname="t.amount")
 column=(type=char(20) name=note dbname="t.note"))
text(band=header text="Code" x="10" y="6" width="60" height="16" font.face="Arial" font.height="-8")
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 font.face="Arial" font.height="-8")
column(band=detail id=2 x="100" y="12" width="60" height="16" tabsequence=20 format="#,##0.00"
  font.face="Arial" font.height="-8")
)src";

// Runs the whole painter in a frame on a library made for the test. SetUp() stores the definition
// and opens it in a sheet; a test then works with the mouse, keys and menus, looks into the
// sheet's model at once and, after File Save, into what saved() reads back. Derived fixtures
// change only the definition that is opened.
class PainterSheet : public testing::Test {
protected:
    // The order matters: the library is compiled, the painters are registered, the environment is
    // opened on that library, the definition is saved into it, and only then is the painter asked
    // to open it. A failed ASSERT here keeps the test's body from running.
    void SetUp() override
    {
        // The painter keeps its grid, its rulers and other settings in this file and opens the
        // next sheet with them. Without the deletion one test's settings would change the layout
        // another one measures.
        delete_file(environment_profile_path());
        ASSERT_TRUE(compiled.compile({application("")})) << compiled.errors();
        ASSERT_TRUE(compiled.save_and_reload());
        kvc_init_library();
        dav_register_painter();
        pgft_register_painter();
        context = sys_open_environment({compiled.library(), "app"});
        ASSERT_TRUE(context);
        // Lets the frame look at each message first, as its own message loop would. Shortcuts such
        // as Ctrl+A, Ctrl+B or Ctrl+F6 are commands only through this translation.
        ui.set_message_filter([&](MSG& message) { return sys_translate_message(*context, message); });
        std::string error;
        const GfHandle definition = GFCOMPILE(source(), &error);
        ASSERT_TRUE(definition) << error;
        DavGridformModel model = dav_load_definition(*definition);
        // The painter opens objects from a library, so the compiled source is first saved under
        // the test's name. This takes it through the source writer once, and what the sheet loads
        // is the written form.
        ASSERT_TRUE(dav_save_definition(model, name, {context->frame, "Gridform", context->ob_context.get(), {}}));
        ui.resize(context->frame, 1024, 768);
        const PlObjectRequest request{name.entry, name.library};
        // Calls that can run a dialog go through ui.start, which lets the test go on working the
        // windows that the call has opened. Here the request names the object, so the sheet comes
        // up with it loaded and no dialog asks for a name.
        ui.start([&] { DAV_CREATE({}, 0, 0, &request, *context); });
        window = sys_active_sheet(*context);
        sheet = dav_sheet(window);
        // dav_sheet gives the record behind the window. The tests read its model, tool and view
        // directly, so both the record and the loaded definition are made sure of before a test
        // begins.
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(sheet->loaded);
        surface = sheet->surface;
    }

    // SetUp() calls this, and a derived fixture's override is the one that runs, because SetUp()
    // comes after the object is fully constructed and not from a constructor.
    virtual std::string_view source() const { return orders; }

    // Client pixels of a point on the surface in units; the definition is in pixels.
    POINT at(POINT units) const
    {
        const POINT scroll = gfd_scroll_position(surface);
        return {units.x - scroll.x, units.y - scroll.y};
    }
    POINT middle(int object) const
    {
        const GfdRect r = gfd_get_rect(surface, object);
        return at({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Translates a place in the model's list into the surface's id at the time of the call. An
    // object sent to the back or deleted shifts the places after it, so the same n can then mean
    // another object.
    int object(std::size_t n) const { return dav_surface_object(sheet->view, sheet->painter.model.objects.at(n).id); }
    // Reads the stored definition back from the library into a fresh model and ignores the sheet's
    // own. If it cannot be opened an empty model is returned, and the callers' at() or size checks
    // then fail.
    DavGridformModel saved() const
    {
        const GfHandle stored =
            dav_open_compiled(name, true, {context->frame, "Gridform", context->ob_context.get(), {}});
        return stored ? dav_load_definition(*stored) : DavGridformModel{};
    }
    int detail() const { return dav_surface_band(sheet->view, {DavBandRef::Kind::detail, 0}); }
    // An item of the submenu just opened, by its place from 1, as the keys reach it: pictures have no label to
    // find. Entering a submenu selects its first item.
    void choose_nth(int n)
    {
        ui.press(VK_RIGHT);
        for (int i = 1; i < n; ++i)
            ui.press(VK_DOWN);
        ui.press(VK_RETURN);
    }
    // The colour items of a popup are swatches, found on the screen below the colour bar's own.
    void click_swatch(COLORREF color)
    {
        const RECT below = GetWindowRect(surface);
        const int bottom = std::max<int>(below.bottom, GetSystemMetrics(SM_CYSCREEN));
        for (int y = below.top; y < bottom; y += 2)
            for (int x = below.left; x < below.right; x += 2)
                if (ui.pixel({}, {x, y}) == color)
                    return ui.click({}, {x + 2, y + 2});
        ADD_FAILURE() << "no swatch of " << color;
    }

    // Declared first because the name below is initialised from its library, and because members
    // are destroyed in reverse order: the library then outlives the environment opened on it.
    ScriptFixture compiled;
    std::unique_ptr<SysPainterContext> context;
    // Declared after the context on purpose. The message filter installed in SetUp() uses the
    // context, so the driver that holds the filter has to be destroyed before it.
    UiDriver ui;
    const DavObjectName name{compiled.library(), "d_orders"};
    HWND window, surface;
    DavSheet* sheet = nullptr;
};

TEST_F(PainterSheet, OpensInItsSheetWithItsMenus)
{
    EXPECT_EQ(GetWindowText(window), "Gridform - d_orders");
    ui.screenshot("gridform_painter_1024", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("gridform_painter_800", context->frame);
    // A path with one element just opens that menu of the bar. Each pass leaves its menu open and
    // the next goes on from there, so one Escape follows the loop.
    for (const char* menu : {"File", "Edit", "Objects", "Design"})
        EXPECT_TRUE(ui.choose_menu(context->frame, {menu})) << menu;
    ui.press(VK_ESCAPE);
    const HMENU menu = SYS_GET_SHEET_MENU(*context, window);
    std::vector<std::string> bar;
    for (int item = 0; item < GetMenuItemCount(menu); ++item)
        bar.push_back(GetMenuString(menu, item, MF_BYPOSITION));
    EXPECT_THAT(bar, testing::ElementsAre("&File", "&Edit", "&Objects", "&Design", "&Rows", "&Window", "&Help"));
    // These ten commands are drawn as pictures and have no text to be found by. That is why
    // choose_nth() reaches such items by counting.
    for (int command = 3076; command <= 3085; ++command)
        EXPECT_TRUE(GetMenuState(menu, command, MF_BYCOMMAND) & MF_BITMAP) << command << " shows a picture";

    // The File menu carries the Vigor Panel, as every painter's does.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Vigor Panel"}));
    const HWND panel = ui.find("Vigor Panel");
    ASSERT_TRUE(panel);
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(panel));
}

// Format, Currency and Percent work on the selection, so they wait for one.
TEST_F(PainterSheet, TheFormatItemsAreGreyedUntilSomethingIsSelected)
{
    const HMENU menu = SYS_GET_SHEET_MENU(*context, window);
    // Reads the state left in the menu. It is brought up to date when the menu is opened, so each
    // check opens Edit first and leaves it with two Escapes, one for the list and one for the bar.
    const auto greyed = [&](int command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit"}));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    for (const int command : {dav_cmd_format, dav_cmd_currency, dav_cmd_percent})
        EXPECT_TRUE(greyed(command)) << command;
    ui.click(surface, middle(object(1)));
    ASSERT_FALSE(gfd_selection(surface).empty());
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit"}));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    for (const int command : {dav_cmd_format, dav_cmd_currency, dav_cmd_percent})
        EXPECT_FALSE(greyed(command)) << command;
}

// Aligning and sizing take two objects and spacing three, so the Edit menu offers their submenus only then.
TEST_F(PainterSheet, TheArrangingSubmenusWaitForEnoughObjects)
{
    const HMENU edit = GetSubMenu(SYS_GET_SHEET_MENU(*context, window), 1);
    // Finds the item by its text with the mnemonic mark in place, because a submenu has no command
    // number to ask by. A label that is missing is reported as a failure and not taken for a
    // greyed item.
    const auto offered = [&](std::string_view label) {
        for (int item = 0; item < GetMenuItemCount(edit); ++item)
            if (GetMenuString(edit, item, MF_BYPOSITION) == label)
                return (GetMenuState(edit, item, MF_BYPOSITION) & MF_GRAYED) == 0;
        ADD_FAILURE() << "no " << label;
        return false;
    };
    struct Case {
        std::size_t selected;
        bool align, space, size;
    };
    // Two objects are enough to align or size to one another, but spacing needs a gap to compare
    // with, so it becomes available at three. The cases step through 0 to 3 so that both
    // thresholds are crossed.
    for (const Case given : {Case{0, false, false, false}, Case{1, false, false, false}, Case{2, true, false, true},
             Case{3, true, true, true}}) {
        // A click on the empty right part of the detail clears what the previous case selected.
        // The first object is then clicked plainly and the others with Ctrl, which adds to the
        // selection instead of replacing it.
        ui.click(surface, at({700, gfd_band_top(surface, detail()) + 40}));
        for (std::size_t n = 0; n < given.selected; ++n)
            ui.click(surface, middle(object(n)), n ? with_control : no_modifiers);
        ASSERT_EQ(gfd_selection(surface).size(), given.selected);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit"}));
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        EXPECT_EQ(offered("A&lign Objects"), given.align) << given.selected << " selected";
        EXPECT_EQ(offered("S&pace Objects"), given.space) << given.selected << " selected";
        EXPECT_EQ(offered("Si&ze Objects"), given.size) << given.selected << " selected";
    }
}

// Tab out of the group's expressions goes to OK, and past it while OK waits for an empty row to be filled,
// rather than staying in the expressions.
TEST_F(PainterSheet, TabLeavesTheGroupExpressionsPastAGreyedOk)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Create Group..."}));
    const HWND dialog = ui.find("Specify Group");
    ASSERT_TRUE(dialog);
    const HWND grid = GetDlgItem(dialog, 111);
    // The click puts the focus into the expressions with an empty row, which keeps OK greyed. A
    // disabled control cannot take the focus, so Tab has to go past it to Cancel; once a text
    // fills the row, the same key stops at OK.
    ui.click(grid, {80, 30});
    ASSERT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "the row is empty";
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    ui.click(grid, {80, 30});
    ui.type("code");
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    ui.press(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(PainterSheet, TabWrapsCtrlClickTakesOutAndSpacingTwoLeavesThem)
{
    // Clears the selection first, since Tab goes on from the selected object. With none it begins
    // at the first, and going back from the first wraps round to the last.
    ui.click(surface, at({700, gfd_band_top(surface, detail()) + 40}));
    ASSERT_TRUE(gfd_selection(surface).empty());
    ui.press(VK_TAB);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{object(0)}) << "nothing selected: the first";
    ui.press(VK_TAB, with_shift);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{object(2)}) << "before the first: the last";

    ui.click(surface, middle(object(1)), with_control);
    ASSERT_EQ(gfd_selection(surface).size(), 2U);
    const std::string before = dav_gen_syntax(sheet->painter.model);
    // The menu offers spacing from three members on; the command given for two leaves them.
    SendMessage(window, WM_COMMAND, dav_cmd_space_horizontally, 0);
    EXPECT_EQ(dav_gen_syntax(sheet->painter.model), before);
    // Amount was selected already, so a click with Ctrl takes it out again, and code, added
    // before, is all that remains.
    ui.click(surface, middle(object(2)), with_control);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{object(1)});
}

TEST_F(PainterSheet, TheRightButtonsMenuSendsToBackAndPutsInALayer)
{
    ui.right_click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu({}, {"Send to Back"}));
    // The model's list is also the drawing order, so sending to the back puts the object first in
    // it. Amount, with column number 1, moves from place 2 to place 0, and the heading moves up to
    // place 1.
    EXPECT_EQ(sheet->painter.model.objects.front().column.column_number, 1) << "amount is drawn first";
    ui.right_click(surface, middle(object(1))); // the heading, now second
    ASSERT_TRUE(ui.choose_menu({}, {"Layer", "Foreground"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    std::vector<int> detail_columns; // in drawing order
    for (const DavDesignObject& o : stored.objects)
        if (o.kind == DavObjectKind::Column)
            detail_columns.push_back(o.column.column_number);
    EXPECT_EQ(detail_columns, (std::vector<int>{1, 0}));
    // Looked for by kind and not by place, since the order of the list was changed before the
    // save.
    const auto moved = std::ranges::find(stored.objects, DavObjectKind::Text, &DavDesignObject::kind);
    ASSERT_NE(moved, stored.objects.end());
    EXPECT_EQ(moved->band, (DavBandRef{DavBandRef::Kind::foreground, 0}));
    EXPECT_EQ(moved->x, 10);
    EXPECT_EQ(moved->y, 6) << "the header starts at the top, so its place is the same in the layer";
}

// A layer's objects are placed from the Gridform's top, as the Gridform runs: the painter's bars take no room there.
// Moving an object between its band and a layer keeps its place, on the surface and in the source.
TEST_F(PainterSheet, AnObjectPutInALayerKeepsItsPlace)
{
    // Found by its table column, not by its place in the list, so that the lookup does not depend
    // on where the object stands after it has changed bands.
    const auto column = [&] {
        return std::ranges::find_if(sheet->painter.model.objects,
            [](const DavDesignObject& o) { return o.kind == DavObjectKind::Column && o.column.column_number == 0; });
    };
    // Takes a copy of the colours over the whole object, so that one comparison covers text,
    // background and the handles of the selection. The object has to be selected at each use for
    // the pictures to be alike.
    const auto drawn = [&] {
        const GfdRect r = gfd_get_rect(surface, object(1));
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(ui.pixel(surface, at({x, y})));
        return pixels;
    };
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Object Status"}));
    const HWND status = GetDlgItem(surface, dav_status_window_id);
    ui.click(surface, middle(object(1)));
    const std::vector<COLORREF> in_band = drawn();
    struct Step {
        std::vector<std::string> layer;
        DavBandRef::Kind band;
        int y;
    };
    // The header is 30 high: the column stands 4 below the detail's top.
    for (const Step& step : {Step{{"Layer", "Foreground"}, DavBandRef::Kind::foreground, 34},
             Step{{"Layer", "Band"}, DavBandRef::Kind::detail, 4},
             Step{{"Layer", "Background"}, DavBandRef::Kind::background, 34}}) {
        ui.right_click(surface, middle(object(1)));
        ASSERT_TRUE(ui.choose_menu({}, step.layer));
        ui.settle();
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        const DavGridformModel stored = saved();
        const auto moved = std::ranges::find_if(stored.objects,
            [](const DavDesignObject& o) { return o.kind == DavObjectKind::Column && o.column.column_number == 0; });
        ASSERT_NE(moved, stored.objects.end());
        EXPECT_EQ(moved->band.kind, step.band) << step.layer[1];
        EXPECT_EQ(moved->y, step.y) << step.layer[1];
        EXPECT_EQ(moved->x, 10);
        EXPECT_EQ(column()->y, step.y);
        // Selects the object again after the save, both for the status window, which shows the
        // selected object, and for the comparison of pixels, which includes the handles.
        ui.click(surface, middle(object(1)));
        EXPECT_EQ(GetWindowText(GetDlgItem(status, 25)), std::to_string(step.y)) << "the status shows what is stored";
        if (step.band != DavBandRef::Kind::background)
            EXPECT_EQ(drawn(), in_band) << step.layer[1] << " draws it where it was";
    }
    ui.screenshot("gridform_painter_layer", context->frame);
}

TEST_F(PainterSheet, TheColumnToolPlacesTheChosenColumnWhereItWasClicked)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Column"}));
    // The tool is chosen first and the click then says where. The object's top left corner lands
    // on the clicked point, and its y is counted from the band's top, which is why 30 is expected
    // below.
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 30}));
    const HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, context->frame);
    // Code and amount are on the surface already, so note, with column number 2, is the only one
    // left to offer.
    ui.press(VK_RETURN); // the first column not yet placed is chosen
    const DavDesignObject& placed = sheet->painter.model.objects.back();
    ASSERT_EQ(placed.kind, DavObjectKind::Column);
    EXPECT_EQ(placed.column.column_number, 2);
    EXPECT_EQ(placed.x, 300);
    EXPECT_EQ(placed.y, 30);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{dav_surface_object(sheet->view, placed.id)});
}

// A placed column is out of the tab order: tab-order mode shows it as 0, and it stays out unless it is clicked.
TEST_F(PainterSheet, APlacedColumnStaysOutOfTheTabOrderUntilItIsClicked)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Column"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 30}));
    ui.press(VK_RETURN); // note, the column not yet placed
    ASSERT_EQ(sheet->painter.model.objects.back().column.column_number, 2);
    const int note = object(3);
    // The menu item is a switch: chosen once it enters tab-order mode and chosen again it leaves
    // it. While the mode is on a click gives an object its number instead of selecting it, so the
    // test leaves the mode before it saves.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    EXPECT_EQ(gfd_tab_sequence(surface, note), 0);
    EXPECT_EQ(gfd_tab_sequence(surface, object(2)), 20);
    ui.screenshot("gridform_painter_tab_order_placed_column", context->frame);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    ASSERT_EQ(stored.objects.size(), 4U);
    EXPECT_EQ(stored.objects.at(1).column.tab_sequence, 10);
    EXPECT_EQ(stored.objects.at(2).column.tab_sequence, 20);
    const std::int32_t out = stored.objects.at(3).column.tab_sequence;
    // A column out of the order may be stored with 0 or with 32766. Either is accepted here, and
    // the stop checked at the end of the test must lie strictly between the two.
    EXPECT_TRUE(out == 0 || out == 32766) << out;

    // Clicked in tab-order mode, it takes the next stop.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    ui.click(surface, middle(object(3)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    const std::int32_t stop = sheet->painter.model.objects.at(3).column.tab_sequence;
    EXPECT_TRUE(stop > 0 && stop < 32766) << stop;
}

TEST_F(PainterSheet, ThePainterBarOpensItWithTheOpenDialogAndCancelClosesIt)
{
    ASSERT_TRUE(sys_find_painter_button(sys_painter_gridform));
    // No object is requested, so the painter opens an empty sheet and then asks what to show. That
    // sheet is active behind the dialog, which is how the test can take hold of its window.
    ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, nullptr); });
    ui.settle();
    const HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, context->frame);
    const HWND opened = sys_active_sheet(*context);
    ASSERT_NE(opened, window);
    ui.press(VK_ESCAPE);
    ui.settle();
    // Only the sheet opened for the dialog goes; the one from SetUp() must survive, so closing has
    // to be aimed at the right window.
    EXPECT_FALSE(IsWindow(opened)) << "nothing was chosen, so the empty painter closes";
    EXPECT_TRUE(IsWindow(window));
}

// A name that the library does not hold opens nothing: the painter says so and asks again.
TEST_F(PainterSheet, OpeningANameTheLibraryLacksSaysSoAndAsksAgain)
{
    ui.start([&] { sys_open_painter_command(*context, sys_painter_gridform, nullptr); });
    ui.settle();
    const HWND opened = sys_active_sheet(*context);
    ASSERT_NE(opened, window);
    HWND dialog = ui.find("Select Gridform");
    ASSERT_TRUE(dialog);
    // The name is written into the edit field because it is not in the list to be chosen.
    SetDlgItemText(dialog, pl_control::name_edit, "d_missing");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    // The driver has taken the text of the box and answered it, so no key is needed here. The Open
    // dialog that comes back is then looked up afresh instead of being reached through the earlier
    // handle.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Unable to open entry 'd_missing.srd' in library '" + name.library + "'.");
    EXPECT_EQ(sys_status_text(*context), "Ready") << "nothing was opened";
    dialog = ui.find("Select Gridform");
    ASSERT_TRUE(dialog) << "the Open dialog comes back";
    EXPECT_FALSE(dav_sheet(opened)->loaded);
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(IsWindow(opened)) << "nothing was opened, so the empty painter closes";
}

// While the box says the name could not be opened, the status line claims no open.
TEST_F(PainterSheet, AFailedOpenIsNotReportedAsOpenedWhileItsBoxIsShown)
{
    // From here on message boxes stay on the screen until a key answers them. The point of the
    // test is the state while the box is up, which could not be seen if the driver answered it at
    // once.
    ui.show_boxes();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open..."}));
    const HWND dialog = ui.find("Select Gridform");
    ASSERT_TRUE(dialog);
    SetDlgItemText(dialog, pl_control::name_edit, "d_nosuch");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    const HWND box = GetActiveWindow();
    ASSERT_TRUE(ui.find("Unable to open entry 'd_nosuch.srd' in library '" + name.library + "'.", box));
    EXPECT_EQ(sys_status_text(*context), "Ready");
    ui.press(VK_RETURN);
    ui.settle();
    // The Open dialog may come back after the box is answered; if it does it is cancelled, so that
    // the checks below see the sheet without a dialog above it.
    if (const HWND again = ui.find("Select Gridform"))
        ui.click(GetDlgItem(again, IDCANCEL));
    ui.settle();
    EXPECT_EQ(GetWindowText(window), "Gridform - d_orders") << "the open Gridform stays";

    // A name that is there is still reported.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open..."}));
    // The same steps with a name that exists. Without this half, a status line that never changed
    // would pass the first half too.
    SetDlgItemText(ui.find("Select Gridform"), pl_control::name_edit, "d_orders");
    ui.click(GetDlgItem(ui.find("Select Gridform"), IDOK));
    ui.settle();
    EXPECT_EQ(sys_status_text(*context), "Opened d_orders in " + name.library);
}

// What another Gridform brings onto the surface starts unselected, though its objects have the numbers that
// the ones selected before had.
TEST_F(PainterSheet, AnOpenedGridformStartsWithNothingSelected)
{
    ui.press('A', with_control);
    ASSERT_EQ(gfd_selection(surface).size(), 3U);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Open..."}));
    const HWND dialog = ui.find("Select Gridform");
    ASSERT_TRUE(dialog);
    // Opens the very object already shown, so the new objects get the same numbers as the selected
    // old ones. A selection kept by number would wrongly come back to life on them.
    SetDlgItemText(dialog, pl_control::name_edit, "d_orders");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    EXPECT_TRUE(gfd_selection(surface).empty());
    // An empty selection could merely be misreported. Deleting with all three objects still there
    // proves that nothing is selected underneath.
    ui.press(VK_DELETE);
    EXPECT_EQ(sheet->painter.model.objects.size(), 3U) << "Del has nothing to delete";
}

// A click on a band's bar shows that band's height; a right click shows the object that it selects.
TEST_F(PainterSheet, TheStatusWindowShowsAClickedBandAndARightClickedObject)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Object Status"}));
    const HWND status = GetDlgItem(surface, dav_status_window_id);
    ASSERT_TRUE(IsWindowVisible(status));
    // Reads the heading and the next label with its value. For a band they say which band and how
    // high it is; for an object the heading gives its kind and name.
    const auto shown = [&] {
        std::vector<std::string> texts{GetWindowText(GetDlgItem(status, 6))};
        for (int id = 22; id < 24; ++id)
            texts.push_back(GetWindowText(GetDlgItem(status, id)));
        return texts;
    };
    const int header = dav_surface_band(sheet->view, {DavBandRef::Kind::header, 0});
    // Each band's bar lies directly below it, so four units below the bottom hits the bar. For the
    // header that is at 34, still above the detail's first row.
    ui.click(surface, at({300, gfd_band_bottom(surface, detail()) + 4}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"band: Detail", "height:", "60"}));
    ui.click(surface, at({300, gfd_band_bottom(surface, header) + 4}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"band: Header", "height:", "30"}));
    ui.screenshot("gridform_painter_status_band", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("gridform_painter_status_band_800", context->frame);

    ui.click(surface, middle(object(1)));
    ASSERT_EQ(GetWindowText(GetDlgItem(status, 6)), "Column: code");
    // The right click selects before its menu opens, so the status has to change while the menu is
    // still up and has to stay after the menu is left without a choice.
    ui.right_click(surface, middle(object(2)));
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Column: amount") << "while its menu is open";
    ui.screenshot("gridform_painter_status_right_click", context->frame);
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Column: amount");
    ui.right_click(surface, middle(object(0)));
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Text: <no name>");
}

TEST_F(PainterSheet, TheStatusWindowFollowsTheSelection)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Object Status"}));
    const HWND status = GetDlgItem(surface, dav_status_window_id);
    ASSERT_TRUE(IsWindowVisible(status));
    // The client corner is turned into screen coordinates, since GetWindowRect answers in those.
    POINT corner{GetClientRect(surface).right, GetClientRect(surface).bottom};
    ClientToScreen(surface, corner);
    EXPECT_EQ(GetWindowRect(status).right, corner.x) << "in the surface's bottom right corner";
    EXPECT_EQ(GetWindowRect(status).bottom, corner.y);
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Nothing Selected");
    ui.click(surface, middle(object(2)));
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Column: amount");
    const POINT from = middle(object(2));
    // Amount starts at 100, so after a drag of 30 the status has to show 130 without another
    // click. The controls alternate between label and value, which gives the pairs expected below.
    ui.drag(surface, from, {from.x + 30, from.y});
    std::vector<std::string> shown;
    for (int id = 20; id < 28; ++id)
        shown.push_back(GetWindowText(GetDlgItem(status, id)));
    EXPECT_EQ(shown, (std::vector<std::string>{"x:", "130", "width:", "60", "y:", "12", "height:", "16"}));
    ui.screenshot("gridform_painter_status", context->frame);
    ui.click(surface, middle(object(1)), with_control);
    EXPECT_EQ(GetWindowText(GetDlgItem(status, 6)), "Group selected");

    // The next painter shows it, and the edges, as this one was left.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Show Edges"}));
    const PlObjectRequest request{name.entry, name.library};
    // Opens a second sheet on the same object. It gets its record from the new active window, and
    // the check that it differs from the first guards against reading the old sheet's flags.
    ui.start([&] { DAV_CREATE({}, 0, 0, &request, *context); });
    DavSheet* next = dav_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(next && next != sheet);
    EXPECT_TRUE(IsWindowVisible(next->status));
    EXPECT_TRUE(next->show_edges);
}

// The frame's text box is every sheet's: moving to another sheet shows what is selected there.
TEST_F(PainterSheet, TheFramesTextBoxFollowsTheActiveSheet)
{
    // The control belongs to the frame and not to the sheet, so one handle serves for both sheets
    // throughout the test.
    const HWND text_box = SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_text);
    ASSERT_TRUE(text_box);
    ui.click(surface, middle(object(0)));
    ASSERT_EQ(GetWindowText(text_box), "Code");
    const PlObjectRequest request{name.entry, name.library};
    ui.start([&] { DAV_CREATE({}, 0, 0, &request, *context); });
    const HWND second = sys_active_sheet(*context);
    ASSERT_NE(second, window);

    struct Step {
        HWND active;
        std::string text;
        bool shown;
    };
    const Step steps[] = {{second, "", false}, {window, "Code", true}, {second, "", false}};
    for (const Step& step : steps) {
        // Opening the second sheet has made it active, so the first step needs no key. Each later
        // step names the other sheet and goes there with Ctrl+F6.
        if (step.active != sys_active_sheet(*context))
            ui.press(VK_F6, with_control);
        ASSERT_EQ(sys_active_sheet(*context), step.active);
        EXPECT_EQ(GetWindowText(text_box), step.text);
        EXPECT_EQ(IsWindowVisible(text_box), step.shown) << step.text;
    }
    // Filling the box for another sheet must not be taken for typing: the heading in the first
    // sheet still has its text after the box was emptied and filled again.
    EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Code");
    ui.press(VK_F6, with_control);
    for (const SIZE size : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, size.cx, size.cy);
        ui.screenshot(fmt::format("gridform_painter_text_box_back_{}", size.cx), context->frame);
    }
}

// The frame's size box is shared too: with nothing chosen, the sheet made active shows its own text style
// there, which is the one a text placed next takes, not the size another sheet left in the box.
TEST_F(PainterSheet, TheFramesSizeBoxShowsTheTextStyleOfTheActiveSheet)
{
    const HWND size_box = SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_size);
    ASSERT_TRUE(size_box);
    ASSERT_EQ(GetWindowText(size_box), "8");
    const PlObjectRequest request{name.entry, name.library};
    ui.start([&] { DAV_CREATE({}, 0, 0, &request, *context); });
    const HWND second = sys_active_sheet(*context);
    ASSERT_NE(second, window);
    // Choosing an entry by message does not make a combo box notify its parent, so the notice is
    // sent by hand, with the control in the low word of lParam and the code in the high word. It
    // goes to the second sheet alone, which makes 14 that sheet's style.
    SendMessage(size_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
    SendMessage(second, WM_COMMAND, sys_style_size, MAKELONG(size_box.value, CBN_SELCHANGE));

    struct Step {
        HWND active;
        std::string size;
    };
    const Step steps[] = {{second, "14"}, {window, "8"}, {second, "14"}, {window, "8"}};
    for (const Step& step : steps) {
        if (step.active != sys_active_sheet(*context))
            ui.press(VK_F6, with_control);
        ASSERT_EQ(sys_active_sheet(*context), step.active);
        EXPECT_EQ(GetWindowText(size_box), step.size);
    }
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Text"}));
    ui.click(surface, at({400, gfd_band_top(surface, detail()) + 10}));
    // A size in points is stored as a negative height, so the 8 in the box becomes -8. The text
    // takes this sheet's style, although 14 was the last size chosen in the shared box.
    EXPECT_EQ(sheet->painter.model.objects.back().font.height, -8);
    EXPECT_EQ(GetWindowText(size_box), "8");
}
TEST_F(PainterSheet, TheTextStyleKeysStyleTheSelectionAndTheSourceKeepsIt)
{
    ui.click(surface, middle(object(0)));
    // Ctrl+B makes the text bold, which is stored as weight 700, and Ctrl+N centres it, which is
    // stored as alignment 2. Both work on the selected heading.
    ui.press('B', with_control);
    ui.press('N', with_control);
    ui.press(VK_TAB); // the same character as Ctrl+I, which it must not be taken for
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.weight, 700);
    EXPECT_EQ(sheet->painter.model.objects.at(0).alignment, 2);
    EXPECT_FALSE(sheet->painter.model.objects.at(0).font.italic);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    const auto text = std::ranges::find(stored.objects, DavObjectKind::Text, &DavDesignObject::kind);
    EXPECT_EQ(text->font.weight, 700);
    EXPECT_EQ(text->alignment, 2);
}

TEST_F(PainterSheet, WithGroupsASumGoesToTheInnermostTrailer)
{
    std::string grouped(orders);
    // The groups are inserted into the source ahead of its first object. Level 2 lies inside level
    // 1, so its trailer is the innermost one and the place where a sum for the smallest set of
    // rows belongs.
    grouped.insert(grouped.find("text(band=header"),
        "group(level=1 header.height=20 trailer.height=20 by=(\"code\"))\n"
        "group(level=2 header.height=20 trailer.height=20 by=(\"amount\"))\n");
    std::string error;
    const GfHandle definition = GFCOMPILE(grouped, &error);
    ASSERT_TRUE(definition) << error;
    // Puts a definition that is in no library into the open sheet, in place of the one loaded by
    // SetUp().
    ui.start([&] { dav_show_new(*sheet, dav_load_definition(*definition)); });
    ui.click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Sum - Computed Field"}));
    // A copy and not a reference, because its id is needed after further commands that may add to
    // the list it came from.
    const DavDesignObject inner = sheet->painter.model.objects.back();
    EXPECT_EQ(inner.expression, "sum(amount for group 2)");
    EXPECT_EQ(inner.band, (DavBandRef{DavBandRef::Kind::group_trailer, 2}));

    // A sum of that sum would not verify, and is left out without a word.
    const std::size_t count = sheet->painter.model.objects.size();
    // The new sum is selected itself. An aggregate inside an aggregate is not a valid expression,
    // so the command must leave the list as long as it was and show no box.
    ui.click(surface, middle(dav_surface_object(sheet->view, inner.id)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Sum - Computed Field"}));
    EXPECT_EQ(sheet->painter.model.objects.size(), count);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(PainterSheet, ReportModeHasItsOwnMenu)
{
    const PlObjectRequest request{name.entry, name.library};
    // The mode is given when the painter is created. The sheet shows the same stored object but
    // takes another title and another menu.
    ui.start([&] { DAV_CREATE({}, dav_report_mode, 0, &request, *context); });
    const HWND report = sys_active_sheet(*context);
    ASSERT_NE(report, window);
    EXPECT_EQ(GetWindowText(report), "Report - d_orders");
    EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Print"}));
    // The item is not there for a report. The search has opened the Design menu on its way, so two
    // Escapes close it before the next choice.
    EXPECT_FALSE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Delete..."}));
    const HWND dialog = GetActiveWindow();
    EXPECT_NE(dialog, context->frame) << "the object dialog that deletes";
    ui.press(VK_ESCAPE);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "New Report", "Grid..."}));
    EXPECT_EQ(GetWindowText(GetActiveWindow()), "Generation Options");
    ui.press(VK_ESCAPE);
}

TEST_F(PainterSheet, NewOptionsAndRetrieveOnlyAsNeededAreInTheMenus)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "New..."}));
    HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindowText(dialog), "New Gridform");
    // Escape from New must come before anything of the old design is thrown away, which the loaded
    // flag and the unchanged title show.
    ui.press(VK_ESCAPE);
    EXPECT_TRUE(sheet->loaded) << "cancelling New keeps the object shown";
    EXPECT_EQ(GetWindowText(window), "Gridform - d_orders");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "New Gridform", "Tabular..."}));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Generation Options");
    ui.press(VK_ESCAPE);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Retrieve Only As Needed"}));
    EXPECT_TRUE(sheet->painter.model.table.retrieve_as_needed);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    EXPECT_TRUE(saved().table.retrieve_as_needed);
    const HMENU menu = SYS_GET_SHEET_MENU(*context, window);
    // The check mark is set when the menu is about to open. Sending that message refreshes the
    // menu without showing it, so that its state can then be read.
    SendMessage(window, WM_INITMENU, menu.value);
    EXPECT_TRUE(GetMenuState(menu, dav_cmd_retrieve_as_needed, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(PainterSheet, PlacesByMenuAndMouseAndBeepsOnABar)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Rectangle"}));
    // Four units below the detail's bottom lies on its bar, where no object can stand. The click
    // is refused with a beep, and the tool is kept so that the next click can place the rectangle
    // after all.
    const std::int32_t bar = gfd_band_bottom(surface, detail()) + 4;
    ui.click(surface, at({300, bar}));
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(sheet->tool, dav_tool_rectangle) << "the tool stays chosen";
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 10}));
    // After a successful placing the tool falls back to the pointer and the new object is
    // selected, so the next click selects or drags instead of placing another rectangle.
    EXPECT_EQ(sheet->tool, dav_tool_select);
    const DavDesignObject& placed = sheet->painter.model.objects.back();
    EXPECT_EQ(placed.kind, DavObjectKind::Rectangle);
    EXPECT_EQ(placed.band, (DavBandRef{DavBandRef::Kind::detail, 0}));
    EXPECT_EQ(placed.y, 10);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{dav_surface_object(sheet->view, placed.id)});
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    ASSERT_EQ(stored.objects.size(), 4U);
    EXPECT_EQ(stored.objects.back().kind, DavObjectKind::Rectangle);
    EXPECT_EQ(stored.objects.back().x, 300);
}

TEST_F(PainterSheet, AColumnsMenuSetsItsPictureAndCriteriaFlagsAndObjectStyleOpensItAtTheSelection)
{
    ui.right_click(surface, middle(object(1)));
    ASSERT_TRUE(ui.choose_menu({}, {"Display As Bitmap"}));
    EXPECT_TRUE(sheet->painter.model.objects.at(1).column.bitmap_name);
    ui.right_click(surface, middle(object(2)));
    // The search finds the item and reports success although it is greyed. The popup stays open,
    // so an Escape has to close it, and the flag shows that the item did nothing.
    ASSERT_TRUE(ui.choose_menu({}, {"Display As Bitmap"}));
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(sheet->painter.model.objects.at(2).column.bitmap_name) << "greyed for a number column";
    ui.right_click(surface, middle(object(1)));
    ASSERT_TRUE(ui.choose_menu({}, {"Criteria", "Equality Required"}));
    EXPECT_TRUE(sheet->painter.model.objects.at(1).column.criteria_required);

    ui.click(surface, middle(object(1)));
    // Opens the popup menu that a right click on the selected object would give. The next choice
    // is therefore made in a popup and not in the frame's menu.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Object Style..."}));
    ASSERT_TRUE(ui.choose_menu({}, {"Criteria", "Override Edit"}));
    EXPECT_TRUE(sheet->painter.model.objects.at(1).column.criteria_override_edit);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    // The part is copied out, since the model that saved() returns lives only to the end of this
    // statement.
    const DavColumnPart stored = saved().objects.at(1).column;
    EXPECT_TRUE(stored.bitmap_name);
    EXPECT_TRUE(stored.criteria_required);
    EXPECT_TRUE(stored.criteria_override_edit);
}

TEST_F(PainterSheet, TheCrosstabAlignAndColumnDialogsFitASmallScreen)
{
    ui.resize(context->frame, 800, 600);
    // Compares the dialog's screen rectangle with the small size on all four sides, so one pushed
    // off at the left or the top fails as well as one that is too large.
    const auto fits = [](HWND dialog) {
        const RECT place = GetWindowRect(dialog);
        return place.left >= 0 && place.top >= 0 && place.right <= 800 && place.bottom <= 600;
    };
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Column Specifications..."}));
    EXPECT_TRUE(fits(GetActiveWindow()));
    ui.screenshot("gridform_painter_column_specifications_800", context->frame);
    ui.press(VK_ESCAPE);

    ui.click(surface, middle(object(1)));
    ui.click(surface, middle(object(2)), with_control);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Align Objects", "Align Selected Objects..."}));
    EXPECT_TRUE(fits(GetActiveWindow()));
    ui.screenshot("gridform_painter_align_dialog_800", context->frame);
    ui.press(VK_ESCAPE);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Crosstab"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 4}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Crosstab Definition");
    EXPECT_TRUE(fits(dialog));
    // Rows, columns and values have to be given before Return will close the dialog and place the
    // crosstab. The fields are clicked one by one so that each text lands in its own.
    for (const auto& [id, text] : {std::pair{111, "code"}, {112, "note"}, {113, "sum(amount for crosstab)"}}) {
        ui.click(GetDlgItem(dialog, id));
        ui.type(text);
    }
    ui.press(VK_RETURN);
    const int crosstab = dav_surface_object(sheet->view, sheet->painter.model.objects.back().id);
    const GfdRect r = gfd_get_rect(surface, crosstab);
    ui.right_click(surface, at({r.right - 20, r.top + 5}));
    ui.screenshot("gridform_painter_crosstab_menu_800", context->frame);
    ASSERT_TRUE(ui.choose_menu({}, {"Header..."}));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Label Definition for Crosstab");
    EXPECT_TRUE(fits(dialog));
    ui.screenshot("gridform_painter_crosstab_header_800", context->frame);
    ui.press(VK_ESCAPE);
}

TEST_F(PainterSheet, AFormatTypedOnTheFrameGoesToTheSelectionsObjectsOfItsType)
{
    ui.click(surface, middle(object(1)));
    ui.click(surface, middle(object(2)), with_control);
    const std::string text_format = sheet->painter.model.objects.at(1).column.format;
    // The letter before the first comma names the type and the rest is the format, commas
    // included: "n,#,##0.0" sets "#,##0.0" on number columns. Splitting at each comma would spoil
    // the format.
    const std::string typed = "n,#,##0.0";
    SendMessage(window, dav_msg_typed_format, 1, to_lparam(typed.c_str()));
    EXPECT_EQ(sheet->painter.model.objects.at(2).column.format, "#,##0.0");
    EXPECT_EQ(sheet->painter.model.objects.at(1).column.format, text_format) << "code is text";
    EXPECT_TRUE(sheet->painter.model.modified);
}

// A button that the user made of an aggregate function sums what is selected, as the Objects menu does.
TEST_F(PainterSheet, AFunctionButtonOfTheUsersMakesItsAggregateOfTheSelection)
{
    const auto frame = sys_frame_record(*context);
    // Adds a button to the frame's bar as if the user had made it. The record alone changes
    // nothing on the screen, so the bar is filled again before the button is looked for.
    frame->bar_items.push_back({sys_first_custom_command, SysCustomButton::Function, "max"});
    sys_refill_painter_bar(*context, *frame);
    // Finds the group of buttons that is the painter bar, then the button by its command, and
    // clicks the middle of its place within the group's window. That way the test does not depend
    // on where the bar puts it.
    const auto bar = std::ranges::find_if(
        context->toolbar->groups, [&](const FnToolGroupRef& group) { return group->id == frame->painter_bar; });
    ASSERT_NE(bar, context->toolbar->groups.end());
    const auto button = std::ranges::find((*bar)->items, sys_first_custom_command, &FnToolItem::command);
    ASSERT_NE(button, (*bar)->items.end());
    const auto press = [&] { ui.click((*bar)->window, button->place.center()); };

    // With nothing selected the button has nothing to work on. It says so in a box and adds no
    // object, and the count taken afterwards is the base for the checks below.
    gfd_select(surface, {});
    press();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Select one or more columns or computes prior to selecting this option.");
    const std::size_t objects = sheet->painter.model.objects.size();

    ui.click(surface, middle(object(2)));
    press();
    ASSERT_EQ(sheet->painter.model.objects.size(), objects + 1);
    const DavDesignObject& made = sheet->painter.model.objects.back();
    EXPECT_EQ(made.kind, DavObjectKind::Compute);
    // The definition has no groups, so the aggregate runs over all rows and goes to the summary
    // band, as a sum made through the Objects menu does.
    EXPECT_EQ(made.expression, "max(amount for all)");
    EXPECT_EQ(made.band, (DavBandRef{DavBandRef::Kind::summary, 0}));
    EXPECT_TRUE(sheet->painter.model.modified);
    press();
    EXPECT_EQ(sheet->painter.model.objects.size(), objects + 1) << "the same field is not made twice";
}

TEST_F(PainterSheet, TodayIsSizedForADateInTheTextStyle)
{
    // Clears the selection, places the field at the given x and returns its size. With something
    // selected, the style controls would show that object's style instead of the one for the next
    // text.
    const auto place_today = [&](int x) {
        gfd_select(surface, {});
        EXPECT_TRUE(ui.choose_menu(context->frame, {"Objects", "Today() - Computed Field"}));
        ui.click(surface, at({x, gfd_band_top(surface, detail()) + 30}));
        const DavDesignObject& placed = sheet->painter.model.objects.back();
        EXPECT_EQ(placed.expression, "today()");
        return std::pair{placed.width, placed.height};
    };
    const auto [small_width, small_height] = place_today(300);
    EXPECT_GT(small_width, small_height * 2) << "wide enough for 10/15/1955";
    gfd_select(surface, {});
    const HWND size_box = SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_size);
    ASSERT_TRUE(size_box);
    // Nothing is selected, so the new size becomes the sheet's style for what is placed next and
    // changes no object. The second field, placed with 14 instead of 8, has to come out larger
    // both ways.
    SendMessage(size_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("14"));
    SendMessage(window, WM_COMMAND, sys_style_size, MAKELONG(size_box.value, CBN_SELCHANGE));
    const auto [large_width, large_height] = place_today(500);
    EXPECT_GT(large_width, small_width);
    EXPECT_GT(large_height, small_height);
}

TEST_F(PainterSheet, AMoveBelowTheFooterIsRefusedAndOneIntoTheHeaderChangesBand)
{
    const int code = object(1);
    const POINT from = middle(code);
    // The bands are 140 high together, so 400 further down lies below the last of them. No band
    // can take the object there, and it has to go back to its place without marking the design as
    // changed.
    ui.drag(surface, from, {from.x, from.y + 400});
    EXPECT_EQ(sheet->painter.model.objects.at(1).y, 4) << "snapped back";
    EXPECT_FALSE(sheet->painter.model.modified);

    const std::int32_t header_y = gfd_band_top(surface, dav_surface_band(sheet->view, {DavBandRef::Kind::header, 0}));
    // The target lies 14 below the header's top, within its 30. The object is handed over to that
    // band, and its place is counted from the new band from then on.
    ui.drag(surface, middle(code), at({middle(code).x, header_y + 14}));
    EXPECT_EQ(sheet->painter.model.objects.at(1).band, (DavBandRef{DavBandRef::Kind::header, 0}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    EXPECT_EQ(saved().objects.at(1).band, (DavBandRef{DavBandRef::Kind::header, 0}));
}

TEST_F(PainterSheet, AlignsSelectedObjectsAndDeletesByKey)
{
    ui.click(surface, middle(object(1)));
    // The first object clicked is the one the others are aligned to. Code stands at y = 4 and
    // amount at 12, so aligning the tops moves amount to 4.
    ui.click(surface, middle(object(2)), with_control);
    ASSERT_EQ(gfd_selection(surface).size(), 2U);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Align Objects"}));
    ui.screenshot("gridform_painter_align_menu", context->frame);
    choose_nth(4); // top edges
    EXPECT_EQ(sheet->painter.model.objects.at(2).y, 4);
    EXPECT_EQ(sheet->painter.model.objects.at(2).x, 100) << "only the top moved";

    // The dialog also lays the members out one after the other, with a gap in pixels; Apply keeps it open.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Align Objects", "Align Selected Objects..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Align Selected Objects");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 115))) << "the vertical edges wait for Vertically";
    ui.screenshot("gridform_painter_align_dialog", context->frame);
    ui.click(GetDlgItem(dialog, 119));
    // Choosing the spacing option brings the focus to the gap's field, so the number can be typed
    // straight away. Code ends at 10 + 60 = 70, and a gap of 10 puts amount at 80.
    ui.type("10");
    ui.click(GetDlgItem(dialog, 122));
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(sheet->painter.model.objects.at(2).x, 80) << "10 pixels after the first, which ends at 70";
    // As Is hides the gap, and the sunken frame around it with it, though the Spacing group lies behind.
    const RECT gap = window_rect_in_parent(GetDlgItem(dialog, 120));
    ui.click(GetDlgItem(dialog, 118));
    ui.settle();
    EXPECT_EQ(ui.pixel(dialog, {gap.center().x, gap.top - 1}), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ui.pixel(dialog, {gap.center().x, gap.bottom}), GetSysColor(COLOR_BTNFACE));
    ui.click(GetDlgItem(dialog, 111));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 115)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 120))) << "a new direction starts with no gap";
    // The right edges are aligned to code's, which is at 70. Amount is 60 wide as well, so its
    // left edge comes to 10.
    ui.click(GetDlgItem(dialog, 116)); // right edges
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));
    EXPECT_EQ(sheet->painter.model.objects.at(2).x, 10) << "its right edge on the first's";

    ui.click(surface, middle(object(0)));
    // Leaves the two columns, which move up one place each in the stored list: amount, aligned
    // above, is now at place 1.
    ui.press(VK_DELETE);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    ASSERT_EQ(stored.objects.size(), 2U);
    EXPECT_EQ(stored.objects.at(1).y, 4);
    EXPECT_EQ(stored.objects.at(0).kind, DavObjectKind::Column);
}

TEST_F(PainterSheet, SumLandsInTheSummaryBandAndSelectAllTakesEverything)
{
    ui.click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Sum - Computed Field"}));
    // A reference into the model's list, to be read before a command adds another object. The new
    // field takes its x and its format from the column that it sums.
    const DavDesignObject& sum = sheet->painter.model.objects.back();
    EXPECT_EQ(sum.kind, DavObjectKind::Compute);
    EXPECT_EQ(sum.expression, "sum(amount for all)");
    EXPECT_EQ(sum.band, (DavBandRef{DavBandRef::Kind::summary, 0}));
    EXPECT_EQ(sum.x, 100);
    EXPECT_EQ(sum.column.format, "#,##0.00");
    ui.settle();
    const GfdRect r = gfd_get_rect(surface, dav_surface_object(sheet->view, sum.id));
    bool inked = false;
    // The field has no name to show, so black inside its rectangle can only come from its
    // expression. Both loops end at the first black pixel.
    for (int x = r.left; x < r.right && !inked; ++x)
        for (int y = r.top; y < r.bottom && !inked; ++y)
            inked = ui.pixel(surface, at({x, y})) == RGB(0, 0, 0);
    EXPECT_TRUE(inked) << "a nameless computed field shows its expression";
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Sum - Computed Field"}));
    EXPECT_EQ(sheet->painter.model.objects.size(), 4U) << "the same sum is not made twice";

    ui.click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Currency"}));
    // Currency stores the name of the format in brackets and not a pattern, so the column leaves
    // it to the settings where it runs how an amount looks. The earlier "#,##0.00" is replaced.
    EXPECT_EQ(sheet->painter.model.objects.at(2).column.format, "[currency]");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    EXPECT_EQ(saved().objects.at(2).column.format, "[currency]");
    EXPECT_EQ(saved().objects.back().expression, "sum(amount for all)");

    ui.press('A', with_control);
    EXPECT_EQ(gfd_selection(surface).size(), 4U);
    ui.screenshot("gridform_painter_sum", context->frame);
}

TEST_F(PainterSheet, TabOrderByMenuAndPreviewReturnsUnchanged)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    // Clicked in the reverse of the stored order, so that the numbers have to change: amount gets
    // 10 and code 20. The objects stay where they are in the list.
    ui.click(surface, middle(object(2)));
    ui.click(surface, middle(object(1)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    EXPECT_EQ(sheet->painter.model.objects.at(2).column.tab_sequence, 10);
    EXPECT_EQ(sheet->painter.model.objects.at(1).column.tab_sequence, 20);

    // The whole source is taken before the preview and compared after each way back. Anything the
    // preview wrote into the design would show up, not only the few values a test would think of.
    const std::string before = dav_gen_syntax(sheet->painter.model);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    const HWND preview = sys_active_sheet(*context);
    EXPECT_NE(preview, window);
    ui.screenshot("gridform_painter_preview", context->frame);
    // Closing the preview has to bring the painter's sheet back to the front, the same window as
    // before and not a new one.
    ui.close(preview);
    ui.settle();
    EXPECT_EQ(sys_active_sheet(*context), window);
    EXPECT_EQ(dav_gen_syntax(sheet->painter.model), before);

    // Design in the preview's menu goes back to the painter as closing it does.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Preview..."}));
    const HWND previewed = sys_active_sheet(*context);
    ASSERT_NE(previewed, window);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Display", "Design..."}));
    ui.settle();
    EXPECT_FALSE(IsWindow(previewed));
    EXPECT_EQ(sys_active_sheet(*context), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowText(window), "Gridform - d_orders");
    EXPECT_EQ(dav_gen_syntax(sheet->painter.model), before);
}

TEST_F(PainterSheet, ZoomsThroughItsDialogAndFreezesTheDesignMeanwhile)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Zoom..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Zoom");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 117))) << "at 100% the view-only note is hidden";
    // The fixed choice 113 fills the percent field with 65 and shows the note that the design can
    // only be viewed. The note depends on the value and not on which button was used.
    ui.click(GetDlgItem(dialog, 113));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 117)));
    EXPECT_EQ(GetDlgItemText(dialog, 116), "65");
    // Typing into the field selects the custom choice by itself, so the user does not have to
    // press that button first.
    ui.click(GetDlgItem(dialog, 115));
    ui.press('A', with_control);
    ui.type("200");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 111));
    ui.screenshot("gridform_painter_zoom_dialog", context->frame);
    ui.press(VK_RETURN);
    EXPECT_EQ(gfd_zoom(surface), 200);
    const GfdRect r = gfd_get_rect(surface, object(1));
    EXPECT_EQ(gfd_units_to_pixels_x(surface, r.right - r.left), 120);
    ui.screenshot("gridform_painter_zoomed", context->frame);
    // The result is not asked for: the item is greyed, and what counts is that the mode did not
    // come on.
    ui.choose_menu(context->frame, {"Design", "Tab Order"});
    EXPECT_FALSE(gfd_tab_order_mode(surface)) << "greyed while zoomed";

    // Magnified, the design cannot be changed: a drag moves nothing, Del deletes nothing, and the menus that
    // change it are greyed whole.
    const auto pixel_middle = [&](int id) {
        const GfdRect m = gfd_get_rect(surface, id);
        const POINT scroll = gfd_scroll_position(surface);
        return POINT{gfd_units_to_pixels_x(surface, (m.left + m.right) / 2) - scroll.x,
            gfd_units_to_pixels_y(surface, (m.top + m.bottom) / 2) - scroll.y};
    };
    const POINT from = pixel_middle(object(1));
    ui.drag(surface, from, {from.x + 80, from.y});
    ui.press(VK_DELETE);
    EXPECT_TRUE(gfd_selection(surface).empty());
    ASSERT_EQ(sheet->painter.model.objects.size(), 3U);
    EXPECT_EQ(sheet->painter.model.objects.at(1).x, 10);
    // Looks at the bar of the frame itself and compares the labels without their mnemonic marks.
    // An unknown name is reported as a failure, so a renamed menu is not mistaken for an enabled
    // one.
    const auto menu_greyed = [&](std::string_view name) {
        const HMENU bar = GetMenu(context->frame);
        for (int item = 0; item < GetMenuItemCount(bar); ++item) {
            std::string label = GetMenuString(bar, item, MF_BYPOSITION);
            std::erase(label, '&');
            if (label == name)
                return (GetMenuState(bar, item, MF_BYPOSITION) & MF_GRAYED) != 0;
        }
        ADD_FAILURE() << "no menu " << name;
        return false;
    };
    for (const std::string_view name : {"File", "Edit", "Objects", "Rows"})
        EXPECT_TRUE(menu_greyed(name)) << name;
    // Design must stay open, because Zoom is in it and is the way back to 100%.
    EXPECT_FALSE(menu_greyed("Design"));

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Zoom..."}));
    ui.click(GetDlgItem(GetActiveWindow(), 112)); // 100%
    ui.press(VK_RETURN);
    ASSERT_EQ(gfd_zoom(surface), 100);
    for (const std::string_view name : {"File", "Edit", "Objects", "Rows"})
        EXPECT_FALSE(menu_greyed(name)) << name;
    // The same drag that did nothing at 200% now works again and takes code from 10 to 50.
    ui.drag(surface, middle(object(1)), {middle(object(1)).x + 40, middle(object(1)).y});
    EXPECT_EQ(sheet->painter.model.objects.at(1).x, 50) << "unmagnified, a drag moves again";
}

TEST_F(PainterSheet, CtrlAInTheTextBoxSelectsItsTextAndTypingRenamesTheText)
{
    ui.click(surface, middle(object(0)));
    // Ctrl+E moves the focus into the text box. From there Ctrl+A means the box's own text,
    // although on the surface the same keys select each object.
    ui.press('E', with_control);
    ui.press('A', with_control);
    EXPECT_EQ(gfd_selection(surface).size(), 1U) << "the surface's selection stays as it was";
    ui.type("Price list");
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Price list");
    ui.screenshot("gridform_painter_text_box_select_all", context->frame);
    // So it does in the size box.
    ui.press('Z', with_control);
    ui.press('A', with_control);
    ui.type("14");
    EXPECT_EQ(GetWindowText(GetFocus()), "14");
    EXPECT_EQ(gfd_selection(surface).size(), 1U);
    // On the surface Ctrl+A still selects every object.
    ui.click(surface, middle(object(1)));
    ui.press('A', with_control);
    EXPECT_EQ(gfd_selection(surface).size(), 3U);
}

// The text box takes 256 characters, and what it shows is what is stored: the rest of what is typed is refused.
TEST_F(PainterSheet, TheTextBoxTakesNoMoreThanItsLimitAndStoresWhatItShows)
{
    const HWND text_box = SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_text);
    ASSERT_TRUE(text_box);
    ui.click(surface, middle(object(0)));
    ui.press('E', with_control);
    ui.press('A', with_control);
    std::string typed;
    // Sixty numbered words of five characters make 300, which is more than the box takes. As the
    // words differ, a character lost or doubled on the way shows in the comparison with the first
    // 256.
    for (int word = 0; word < 60; ++word)
        typed += fmt::format("t{:03} ", word);
    ui.type(typed);
    const std::string shown = GetWindowText(text_box);
    EXPECT_EQ(shown, typed.substr(0, 256));
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    ASSERT_FALSE(stored.objects.empty());
    EXPECT_EQ(stored.objects.at(0).text, shown);
    // Going to another object and back fills the box from the model again, so what it shows now is
    // the stored text and no longer what was typed.
    ui.click(surface, middle(object(1)));
    ui.click(surface, middle(object(0)));
    EXPECT_EQ(GetWindowText(text_box), shown) << "shown again as it was stored";
}

TEST_F(PainterSheet, TypingOnTheSurfaceRetypesTheSelectedTextThroughTheTextBox)
{
    ui.click(surface, middle(object(0)));
    // The first character arrives at the surface, which passes it on to the text box and replaces
    // the old text with it; the others are typed there. The whole phrase must arrive, its first
    // letter included.
    ui.type("Price list");
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Price list");
    ui.screenshot("gridform_painter_typed_on_the_surface", context->frame);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    EXPECT_EQ(saved().objects.at(0).text, "Price list");
    // A column shows no text in the box: what is typed on it changes nothing.
    ui.click(surface, middle(object(1)));
    ui.type("x");
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{object(1)});
    EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Price list");
}

// A key that types no text, such as Ctrl with a letter that is no command here, leaves the selected text as it
// was, and so does the saved source.
TEST_F(PainterSheet, AControlCharacterTypedOnTheSurfaceStartsNoText)
{
    ui.click(surface, middle(object(0)));
    // Pressing Ctrl with a letter can also produce a control character. The surface must not pass
    // that on to the text box as the start of a new text, so the heading is checked after each
    // key.
    for (const int letter : {'S', 'Q', 'K', 'J', 'B'}) {
        ui.press(letter, with_control);
        EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Code") << static_cast<char>(letter);
    }
    EXPECT_EQ(GetWindowText(SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_text)), "Code");
    ui.type("Key");
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    std::string stored;
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    ASSERT_TRUE(library);
    // The raw text of the entry is looked at instead of a loaded model, so a stray character would
    // show just as it was written.
    ASSERT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
    EXPECT_THAT(stored, testing::HasSubstr(" text=\"Key\""));
}

TEST_F(PainterSheet, PrintsTheDesignOverSeveralPagesAndThenItsListing)
{
    // Catches the detail's bar and pulls it down to 1400, which makes the band more than 1000 high
    // and the design longer than a page.
    ui.drag(surface, at({300, gfd_band_bottom(surface, detail()) + 8}), at({300, 1400}));
    ASSERT_GT(sheet->painter.model.detail.height, 1000);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Print Gridform Definition"}));
    // The "-" makes pdftotext write to its standard output, so the text of all pages comes back as
    // one string with a form feed between pages.
    const std::string text = on_printed_file("pdftotext", "-");
    for (const std::string_view page : {"Page: 1", "Page: 2", "Page: 3"})
        EXPECT_NE(text.find(page), std::string::npos) << page << "\n" << text;
    EXPECT_NE(text.find("\fGridform: d_orders"), std::string::npos) << "the header heads the next page too";
    EXPECT_NE(text.find("Library: " + name.library), std::string::npos);
    const std::size_t listing = text.find("Arguments: None");
    ASSERT_NE(listing, std::string::npos) << "the listing follows the design";
    EXPECT_GT(listing, text.find("Page: 2")) << "after the design's two pages";
    // pdftoppm adds its own ending to the name it is given, so the last four characters, ".png",
    // are cut off the screenshot's path.
    on_printed_file("pdftoppm -r 50 -f 1 -l 1 -png",
        screenshot_path("gridform_painter_printed").substr(0, screenshot_path("gridform_painter_printed").size() - 4));
    for (const std::string_view line : {"Update Table: Not Allowed", "Filter: None", "Sort: None", "Column: amount",
             "Format: \"#,##0.00\"", "Tab Sequence: 20", "Edit Style: Edit"})
        EXPECT_NE(text.find(line, listing), std::string::npos) << line;
}

// The computed field runs from 1300 to 1600, well past what fits across one page. It is large and
// bold so that its ink can be told from the rest even at a coarse resolution.
constexpr std::string_view wide = R"src(release 3;
gridform(units=1 processing=0)
header(height=40 color="536870912")
detail(height=40 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=number name=amount dbname="t.amount"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 font.face="Arial" font.height="-8")
compute(band=detail expression="amount * 2" name=c_far x="1300" y="4" width="300" height="30" font.face="Arial"
  font.height="-24" font.weight="700")
)src";

// The same painter with a wide design. Only the source differs, so everything in SetUp() applies
// unchanged.
class WideSheet : public PainterSheet {
protected:
    std::string_view source() const override { return wide; }
};

// The dark pixels of a printed page below its header, where the picture of the design lies.
int ink_below_header(int page)
{
    // The page is turned into a grey picture whose bytes come back as a string. The first and the
    // last page asked for are the same, so exactly one picture arrives.
    const std::string pgm = on_printed_file(fmt::format("pdftoppm -r 24 -gray -f {0} -l {0}", page));
    int width = 0, height = 0, depth = 0, skipped = 0;
    // %n stores how many characters were read so far and does not count as a converted field, so a
    // complete header gives 3. On any other result -1 is returned, which fails the callers' lower
    // bound.
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &depth, &skipped) != 3 || width <= 0)
        return -1;
    // One character of white space separates the header from the pixels, hence the extra 1. After
    // it there is one byte for each pixel, row after row.
    const std::string_view pixels = std::string_view(pgm).substr(static_cast<std::size_t>(skipped) + 1);
    int dark = 0;
    // Starts forty rows down, past the page's printed header, so that the header's text does not
    // count as the design's ink. Only values below 96 are taken as dark.
    for (std::size_t n = static_cast<std::size_t>(width) * 40; n < pixels.size(); ++n)
        dark += static_cast<unsigned char>(pixels[n]) < 96;
    return dark;
}

// A design wider than the page goes on as many pages across as it needs, ahead of the listing.
TEST_F(WideSheet, PrintsADesignWiderThanThePageOnPagesAcross)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Print Gridform Definition"}));
    const std::string text = on_printed_file("pdftotext", "-");
    const std::size_t listing = text.find("Arguments: None");
    ASSERT_NE(listing, std::string::npos);
    EXPECT_LT(text.find("Page: 2"), listing) << "the design takes two pages\n" << text;
    EXPECT_GT(text.find("Page: 3"), text.find("Page: 2"));
    // At this resolution only the computed field's large bold text comes out dark: the bars' labels do not.
    EXPECT_GT(ink_below_header(2), 20) << "the right-hand part, with the computed field, is printed";
    on_printed_file("pdftoppm -r 40 -f 1 -l 2 -png",
        screenshot_path("gridform_wide_printed").substr(0, screenshot_path("gridform_wide_printed").size() - 4));
}

TEST_F(PainterSheet, TheBarsOnThePainterStyleAndColourTheSelectionAndShowItsText)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Text Style Toolbar", "Show on Painter"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Color Toolbar", "Show on Painter"}));
    const HWND text_box = GetDlgItem(window, dav_bar_text_box);
    const HWND color_bar = GetDlgItem(window, dav_bar_color_bar);
    ASSERT_TRUE(IsWindowVisible(color_bar));
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(window, dav_bar_bold)));
    // The windows are compared in screen coordinates: the surface must have made room at the
    // bottom for the colour bar and at the top for the style controls.
    const RECT bar = GetWindowRect(color_bar), place = GetWindowRect(surface);
    EXPECT_LE(place.bottom, bar.top + 1) << "the surface reaches down to the colour bar";
    EXPECT_GT(place.top, GetWindowRect(GetDlgItem(window, dav_bar_face_box)).top) << "and lies below the toolbar";
    EXPECT_FALSE(IsWindowVisible(text_box)) << "nothing selected";

    ui.click(surface, middle(object(0)));
    ASSERT_TRUE(IsWindowVisible(text_box));
    EXPECT_EQ(GetWindowText(text_box), "Code");
    ui.click(text_box);
    ui.press(VK_END);
    // In the box a tilde starts an escape: "~~" is one tilde and "~n" a line break. Typed after
    // "Code" this gives "Codes", a tilde, "x" and a new line in the model.
    ui.type("s~~x~n");
    EXPECT_EQ(sheet->painter.model.objects.at(0).text, "Codes~x\n");

    ui.click(GetDlgItem(window, dav_bar_bold));
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.weight, 700);
    EXPECT_EQ(SendMessage(GetDlgItem(window, dav_bar_bold), WM_USER + 1, 0, 0), 1) << "the button stays down";
    ui.click(GetDlgItem(window, dav_bar_center));
    EXPECT_EQ(sheet->painter.model.objects.at(0).alignment, 2);
    const HWND size_box = GetDlgItem(window, dav_bar_size_box);
    SendMessage(size_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("12"));
    // The sheet's own controls notify in the same form as the frame's, and a selection made by
    // message sends no notice of its own, so it follows by hand here too.
    SendMessage(window, WM_COMMAND, dav_bar_size_box, MAKELONG(size_box.value, CBN_SELCHANGE));
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.height, -12);
    // The face box shows each face in itself, and still gives its name.
    const HWND face_box = GetDlgItem(window, dav_bar_face_box);
    ui.click(face_box);
    ui.screenshot("gridform_painter_face_box", context->frame);
    ui.press(VK_ESCAPE);
    SendMessage(face_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Courier New"));
    SendMessage(window, WM_COMMAND, dav_bar_face_box, MAKELONG(face_box.value, CBN_SELCHANGE));
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.face, "Courier New");

    // The red swatch is the third: a left click gives the text colour, a right click the background.
    const int swatch_y = (bar.bottom - bar.top) / 2;
    POINT red{0, swatch_y};
    // The search starts at 40, to the right of the sample that shows the current colours, as the
    // sample could be red itself. Three more pixels bring the click inside the swatch instead of
    // onto its edge.
    for (int x = 40; x < 200 && red.x == 0; ++x)
        if (ui.pixel(color_bar, {x, swatch_y}) == RGB(255, 0, 0))
            red.x = x + 3;
    ASSERT_NE(red.x, 0);
    ui.click(color_bar, red);
    // Colours are stored with red in the lowest byte, so pure red is 0x0000FF. The same number is
    // written into the source in decimal, as 255.
    EXPECT_EQ(sheet->painter.model.objects.at(0).text_color, 0x0000FF);
    ui.right_click(color_bar, red);
    EXPECT_EQ(sheet->painter.model.objects.at(0).background.color, 0x0000FF);
    EXPECT_EQ(sheet->painter.model.objects.at(0).background.mode, 2) << "opaque";
    ui.settle();
    ui.screenshot("gridform_painter_own_bars_1024", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.screenshot("gridform_painter_own_bars_800", context->frame);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    const DavDesignObject& text = stored.objects.at(0);
    EXPECT_EQ(text.text, "Codes~x\n");
    EXPECT_EQ(text.font.weight, 700);
    EXPECT_EQ(text.font.height, -12);
    EXPECT_EQ(text.font.face, "Courier New");
    EXPECT_EQ(text.text_color, 0x0000FF);
    EXPECT_EQ(text.background.color, 0x0000FF);

    // A new text takes the bars' style and colours.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Text"}));
    // Nothing is copied from the heading itself: the bars keep the last style and colours set, and
    // the new text is made from those.
    ui.click(surface, at({400, gfd_band_top(surface, detail()) + 10}));
    const DavDesignObject& placed = sheet->painter.model.objects.back();
    EXPECT_EQ(placed.font.height, -12);
    EXPECT_EQ(placed.font.weight, 700);
    EXPECT_EQ(placed.text_color, 0x0000FF);
    EXPECT_EQ(GetWindowText(text_box), "text");
    ui.press('E', with_control); // the text box, with its text to type over
    ui.type("Total:");
    EXPECT_EQ(sheet->painter.model.objects.back().text, "Total:");

    // When the installed fonts change, the faces are listed again and the style starts over.
    SendMessage(window, dav_msg_fonts_changed);
    EXPECT_GT(SendMessage(GetDlgItem(window, dav_bar_face_box), CB_GETCOUNT), 1);
    EXPECT_EQ(GetWindowText(GetDlgItem(window, dav_bar_face_box)), "Arial");
    EXPECT_EQ(GetWindowText(GetDlgItem(window, dav_bar_size_box)), "8");
}

TEST_F(PainterSheet, TheColourBarOffersTransparentAndShowsItAsNeitherBlackNorAColour)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Color Toolbar", "Show on Painter"}));
    const HWND color_bar = GetDlgItem(window, dav_bar_color_bar);
    const RECT bar = GetWindowRect(color_bar);
    const int swatch_y = (bar.bottom - bar.top) / 2;
    // Returns 0 when the colour is not there. No match can be at 0, as the search starts at 40, so
    // the result can be tested like a truth value.
    const auto find = [&](COLORREF color) {
        for (int x = 40; x < bar.right - bar.left; ++x)
            if (ui.pixel(color_bar, {x, swatch_y}) == color)
                return x;
        return 0;
    };
    // The swatches stand at even steps: sixteen fixed colours, four of the user's own, then transparent.
    const int red = find(RGB(255, 0, 0)), magenta = find(RGB(255, 0, 255));
    ASSERT_TRUE(red && magenta);
    // Red is the third swatch and magenta the one after it, so their distance is one step.
    // Transparent is the twenty-first, 18 steps past red, and three pixels more lie inside it.
    const POINT transparent{red + 18 * (magenta - red) + 3, swatch_y};

    ui.click(surface, middle(object(0)));
    // Makes the background opaque red first. Otherwise the change to transparent could not be told
    // from a heading that was transparent all along.
    ui.right_click(color_bar, {red + 3, swatch_y});
    ASSERT_EQ(sheet->painter.model.objects.at(0).background.mode, 2) << "opaque";
    ui.right_click(color_bar, transparent);
    EXPECT_EQ(sheet->painter.model.objects.at(0).background.mode, 1) << "transparent";
    EXPECT_TRUE(SendMessage(color_bar, WM_USER + 3, 0, 0) & 0x20000000);
    ui.settle();
    ui.screenshot("gridform_painter_transparent_bar_1024", context->frame);
    // The sample's background ring, between the text colour's box and the cell's frame, is white, not black.
    EXPECT_EQ(ui.pixel(color_bar, {30, swatch_y}), RGB(255, 255, 255));
    int inked = 0; // inside the swatch's frame
    // Looks only inside the frame, nine pixels each way, so that the frame's own line is not taken
    // for the label.
    for (int y = swatch_y - 4; y <= swatch_y + 4; ++y)
        for (int x = transparent.x - 1; x < transparent.x + 8; ++x)
            inked += ui.pixel(color_bar, {x, y}) != RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(inked, 0) << "the transparent swatch carries its label";

    // A Gridform's own transparent colour, with no colour in its low bits, looks the same.
    SendMessage(color_bar, WM_USER + 4, 0, 0x20000000);
    ui.settle();
    EXPECT_EQ(ui.pixel(color_bar, {30, swatch_y}), RGB(255, 255, 255));
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_transparent_bar_800", context->frame);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    EXPECT_EQ(saved().objects.at(0).background.mode, 1);
}

TEST_F(PainterSheet, TheGridDialogShowsTheRulersAndKeepsItsSettings)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Grid/Ruler..."}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Alignment Grid");
    ui.screenshot("gridform_painter_grid_dialog", context->frame);
    ui.click(GetDlgItem(dialog, 110));
    // Typing over the selected number passes through states that are not valid. OK has to be
    // greyed for "1" and available for "12", and the Backspace in between takes the 1 out again.
    ui.press('A', with_control);
    ui.type("1");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1))) << "a step of 1 is refused";
    ui.press(VK_BACK);
    ui.type("12");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1)));
    ui.click(GetDlgItem(dialog, 113));
    ui.click(GetDlgItem(dialog, 115));
    // Kept from before OK, so that the shift of the surface's left edge can be measured once the
    // ruler has taken its place.
    const RECT before = GetWindowRect(surface);
    ui.press(VK_RETURN);
    EXPECT_EQ(gfd_grid(surface).x, 12);
    EXPECT_TRUE(gfd_grid(surface).snap);
    // The settings are written to the profile when the dialog is confirmed, not when the painter
    // closes. That is what lets the next sheet find them.
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "ruler"), "1");
    EXPECT_EQ(sys_profile_string(context.get(), "gridform", "GridX"), "12");
    const RECT after = GetWindowRect(surface);
    EXPECT_EQ(after.left - before.left, dav_ruler_size()) << "the vertical ruler takes its strip";
    ui.settle();
    ui.screenshot("gridform_painter_rulers", context->frame);

    // An inch is 96 pixels: the horizontal ruler labels "1" left of the tick one inch from the surface's left.
    POINT origin{0, 0};
    ClientToScreen(surface, origin);
    ScreenToClient(window, origin);
    const int ruler_bottom = origin.y - 2;
    // The tick must be black at exactly 96 and not one pixel before it, which rules out both a
    // shifted ruler and one that is solid black along the row.
    EXPECT_EQ(ui.pixel(window, {origin.x + 96, ruler_bottom}), RGB(0, 0, 0));
    EXPECT_NE(ui.pixel(window, {origin.x + 95, ruler_bottom}), RGB(0, 0, 0));
    bool labelled = false;
    for (int x = origin.x + 80; x < origin.x + 96; ++x)
        for (int y = ruler_bottom - dav_ruler_size() + 2; y < ruler_bottom - 6; ++y)
            labelled = labelled || ui.pixel(window, {x, y}) == RGB(0, 0, 0);
    EXPECT_TRUE(labelled);

    // The next painter opens with them.
    const PlObjectRequest request{name.entry, name.library};
    ui.start([&] { DAV_CREATE({}, 0, 0, &request, *context); });
    DavSheet* next = dav_sheet(sys_active_sheet(*context));
    ASSERT_TRUE(next && next != sheet);
    EXPECT_TRUE(next->bars.rulers);
    EXPECT_EQ(gfd_grid(next->surface).x, 12);
}

// With Snap to Grid on, a click selects and a click on a handle sizes nothing: only a drag moves an object,
// and the grid then takes it to its lines.
TEST_F(PainterSheet, WithSnapToGridAClickMovesNothingAndADragSnaps)
{
    enum { grid_x = 110, grid_y = 111, snap = 113 };
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Grid/Ruler..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Alignment Grid");
    for (const int id : {grid_x, grid_y}) {
        ui.click(GetDlgItem(dialog, id));
        ui.press('A', with_control);
        ui.type("8");
    }
    ui.click(GetDlgItem(dialog, snap));
    ui.press(VK_RETURN);
    ASSERT_TRUE(gfd_grid(surface).snap);

    std::vector<GfdRect> before;
    // Complete rectangles are kept, because a grid that snaps on a mere click could change the
    // size as well as the place.
    for (std::size_t n = 0; n < 3; ++n)
        before.push_back(gfd_get_rect(surface, object(n)));
    // The first click selects and the second falls on an object already selected, where a press
    // also begins a possible drag. Without any movement neither may snap. Amount, at y = 12, would
    // show it, as 12 is no multiple of 8.
    for (std::size_t n = 0; n < 3; ++n) {
        ui.click(surface, middle(object(n)));
        ui.click(surface, middle(object(n))); // on the selected object, where a drag would start
    }
    // Amount was clicked last, so its handles are showing, and its corner is where sizing would
    // begin.
    ui.click(surface, at({before[2].right, before[2].bottom})); // the selected amount's corner handle
    ui.settle();
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_EQ(gfd_get_rect(surface, object(n)), before[n]) << n;
    EXPECT_FALSE(sheet->painter.model.modified);
    EXPECT_FALSE(gfd_is_modified(surface));

    const POINT from = middle(object(2));
    ui.drag(surface, from, {from.x + 5, from.y + 1});
    const GfdRect moved = gfd_get_rect(surface, object(2));
    EXPECT_EQ(moved.left % 8, 0) << moved.left;
    // The lines are counted from the top of the band and not from the top of the surface, so the
    // band's top is taken off before the remainder is looked at.
    EXPECT_EQ((moved.top - gfd_band_top(surface, detail())) % 8, 0) << moved.top;
}

// Show Grid draws dots that stand out from the Gridform's colour, whichever it is: the system's grey of the
// application workspace too.
TEST_F(PainterSheet, TheGridShowsOnEveryGridformColour)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Grid/Ruler..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Alignment Grid");
    ui.click(GetDlgItem(dialog, 112));
    ui.press(VK_RETURN);
    ASSERT_TRUE(gfd_grid(surface).show);
    for (const std::int32_t color : {0x10000000, 0xC0C0C0, 0x808080, 0x404040, 0, 0xFFFFFF}) {
        // The colour is set in the model directly, without a dialog, so the view has to be
        // refreshed before the surface shows it.
        sheet->painter.model.color = color;
        dav_refresh_view(sheet->view);
        ui.settle();
        // A stored colour can be a number for a system colour. It is resolved to what is really
        // painted, since the pixels are compared with that.
        const COLORREF background = gf_resolve_color(color);
        const int top = gfd_band_top(surface, detail());
        int dots = 0; // the empty right part of the detail band
        // A block of 60 by 24 with no object in it, so each pixel that differs from the background
        // belongs to the grid. Twelve are asked for, so that a single stray pixel is not enough.
        for (int y = top + 32; y < top + 56; ++y)
            for (int x = 200; x < 260; ++x)
                dots += ui.pixel(surface, at({x, y})) != background ? 1 : 0;
        EXPECT_GE(dots, 12) << std::hex << color;
        if (color == 0x10000000) {
            ui.screenshot("gridform_painter_grid_workspace_1024", context->frame);
            ui.resize(context->frame, 800, 600);
            ui.settle();
            ui.screenshot("gridform_painter_grid_workspace_800", context->frame);
            ui.resize(context->frame, 1024, 768);
        }
    }
}

TEST_F(PainterSheet, TheComputedFieldToolPlacesAFieldThroughItsDialog)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Computed Field"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 20}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Computed Field Definition");
    ui.screenshot("gridform_painter_compute_dialog", context->frame);
    // Return is OK, and with no expression it must be refused. The dialog stays with the focus in
    // the expression, so the test can type on without a click.
    ui.press(VK_RETURN);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes().back().text, "NULL expression is not valid.");
    EXPECT_EQ(GetActiveWindow(), dialog) << "the dialog stays";
    ui.type("amount * 2");
    ui.click(GetDlgItem(dialog, 121));
    ui.type("Doubled");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    const DavDesignObject placed = sheet->painter.model.objects.back();
    EXPECT_EQ(placed.kind, DavObjectKind::Compute);
    EXPECT_EQ(placed.expression, "amount * 2");
    // The name is typed with a capital letter and stored in lower case, and the expression is kept
    // as typed.
    EXPECT_EQ(placed.name, "doubled");
    EXPECT_EQ(placed.column.format, "[GENERAL]");
    EXPECT_EQ(placed.x, 300);
    EXPECT_EQ(sheet->tool, dav_tool_select);
    EXPECT_EQ(gfd_selection(surface), std::vector<int>{dav_surface_object(sheet->view, placed.id)});

    // A second one cancelled leaves nothing behind.
    const std::size_t count = sheet->painter.model.objects.size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Computed Field"}));
    ui.click(surface, at({500, gfd_band_top(surface, detail()) + 20}));
    // The field exists only once its dialog is confirmed, so Escape has to leave the list exactly
    // as long as it was.
    ui.press(VK_ESCAPE);
    EXPECT_EQ(sheet->painter.model.objects.size(), count);

    // A double click opens it again; a bad expression keeps the old one.
    ui.double_click(surface, middle(dav_surface_object(sheet->view, placed.id)));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Computed Field Definition");
    EXPECT_EQ(GetDlgItemText(dialog, 110), "amount * 2");
    ui.press('A', with_control);
    // A name that the table does not have cannot be verified. The dialog stays open for a
    // correction, and leaving it with Escape keeps the expression from before.
    ui.type("nosuch + 1");
    ui.press(VK_RETURN);
    EXPECT_EQ(GetActiveWindow(), dialog);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(sheet->painter.model.objects.back().expression, "amount * 2");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel reloaded = saved();
    const DavDesignObject& stored = reloaded.objects.back();
    EXPECT_EQ(stored.kind, DavObjectKind::Compute);
    EXPECT_EQ(stored.expression, "amount * 2");
    EXPECT_EQ(stored.name, "doubled");
}

TEST_F(PainterSheet, NamingAColumnNamesItsTableColumnAndClearingItMakesANameFromItsNumber)
{
    ui.click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Name..."}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Column Name");
    // A name cannot begin with a digit. The box says so and the dialog stays open, so the next
    // name is typed over this one.
    ui.type("1st");
    ui.press(VK_RETURN);
    ASSERT_EQ(ui.boxes().size(), 1U);
    EXPECT_EQ(ui.boxes().back().text, "'1st' is not a valid name or is already in use.");
    ui.press('A', with_control);
    ui.type("Total");
    ui.press(VK_RETURN);
    // The name is held in two places, by the object on the surface and by the column of the table,
    // and both must change together, as expressions refer to the column by it.
    EXPECT_EQ(sheet->painter.model.objects.at(2).name, "total");
    EXPECT_EQ(sheet->painter.model.table.columns.at(1).name, "total");

    ui.double_click(surface, middle(object(2)));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Column Name");
    ui.press('A', with_control);
    ui.press(VK_DELETE);
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.objects.at(2).name, "");
    // The object's own name becomes empty, but a table column cannot go without one. It gets a
    // name that starts with its number, counted from 1, and does not keep the cleared "total".
    EXPECT_EQ(sheet->painter.model.table.columns.at(1).name, "2=amount");
}

TEST_F(PainterSheet, ThePopupMenusColourBorderAndStyleWhatTheyWereOpenedOn)
{
    ui.right_click(surface, middle(object(0)));
    ASSERT_TRUE(ui.choose_menu({}, {"Border", "Shadow box"}));
    EXPECT_EQ(sheet->painter.model.objects.at(0).border, 1);
    ui.right_click(surface, middle(object(0)));
    ASSERT_TRUE(ui.choose_menu({}, {"Color", "Text"}));
    ui.screenshot("gridform_painter_color_popup", context->frame);
    click_swatch(RGB(255, 0, 0));
    // The first number is the command of the first swatch and the second that of the one clicked,
    // here the third. The result is what the painter should have stored for that choice.
    const auto third = static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(context.get(), 3151, 3153));
    EXPECT_EQ(sheet->painter.model.objects.at(0).text_color, third);
    ui.right_click(surface, middle(object(0)));
    ASSERT_TRUE(ui.choose_menu({}, {"Autosize Height"}));
    EXPECT_TRUE(sheet->painter.model.objects.at(0).flags & dav_height_autosize);

    // A rectangle's line and fill pattern.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Rectangle"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 10}));
    // The id is kept, not the place or a reference. The rectangle is looked up by it at each step,
    // in the model and on the surface, so changes in between do no harm.
    const int rectangle = sheet->painter.model.objects.back().id;
    ui.right_click(surface, middle(dav_surface_object(sheet->view, rectangle)));
    ASSERT_TRUE(ui.choose_menu({}, {"Color", "Line"}));
    click_swatch(RGB(0, 255, 0));
    EXPECT_EQ(sheet->painter.model.find(rectangle)->pen.color, 0x00FF00);
    ui.right_click(surface, middle(dav_surface_object(sheet->view, rectangle)));
    ASSERT_TRUE(ui.choose_menu({}, {"Line"}));
    ui.screenshot("gridform_painter_line_menu", context->frame);
    // The lines are drawn as pictures without labels, so the eighth is reached by counting.
    choose_nth(8); // 4 pixels wide
    ui.right_click(surface, middle(dav_surface_object(sheet->view, rectangle)));
    ASSERT_TRUE(ui.choose_menu({}, {"Fill Pattern"}));
    choose_nth(6); // cross
    const DavDesignObject& shape = *sheet->painter.model.find(rectangle);
    EXPECT_EQ(shape.pen.width, 4);
    // A chosen width makes the line a solid one in the colour set before. The width, the style and
    // the colour are kept apart, and choosing one must not reset the others.
    EXPECT_EQ(shape.pen.style, 0) << "in the line colour, which is not transparent";
    EXPECT_EQ(shape.pen.color, 0x00FF00);
    EXPECT_EQ(shape.fill.hatch, 3);

    // The detail band's own menu, and its colour.
    ui.right_click(surface, at({300, gfd_band_bottom(surface, detail()) + 4}));
    ASSERT_TRUE(ui.choose_menu({}, {"Autosize Height"}));
    EXPECT_TRUE(sheet->painter.model.detail.height_autosize);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    EXPECT_EQ(stored.objects.at(0).border, 1);
    EXPECT_EQ(stored.objects.at(0).text_color, third);
    EXPECT_TRUE(stored.objects.at(0).flags & dav_height_autosize);
    EXPECT_EQ(stored.objects.back().fill.hatch, 3);
    EXPECT_TRUE(stored.detail.height_autosize);
}

TEST_F(PainterSheet, TheStyleDialogAndTheUnitsMenuChangeTheUnitsAndKeepTheMarginsOnPaper)
{
    // One inch at 96 pixels. In thousandths of an inch it becomes 1000 and, back in pixels, 96
    // again, so the margin on paper is the same throughout.
    sheet->painter.model.print.margin_left = 96;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Gridform Style..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Gridform Style");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 114)) << "pixels";
    ui.screenshot("gridform_painter_style_dialog", context->frame);
    ui.click(GetDlgItem(dialog, 111));
    ui.click(GetDlgItem(dialog, 113));
    ui.press('A', with_control);
    // The timer takes a number only, so OK is greyed while a letter is in the field and comes back
    // once it is taken out.
    ui.type("x");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1)));
    ui.press(VK_BACK);
    ui.type("500");
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.units, 2);
    EXPECT_EQ(sheet->painter.model.timer_interval, 500);
    EXPECT_EQ(sheet->painter.model.print.margin_left, 1000) << "an inch";
    EXPECT_TRUE(sheet->painter.model.modified);

    // The Gridform is now in thousandths of an inch, so the band's top has to be converted to
    // pixels first; at() alone would point far below the surface.
    ui.right_click(surface, at({600, gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail())) + 20}));
    ASSERT_TRUE(ui.choose_menu({}, {"Units", "Pixels"}));
    EXPECT_EQ(sheet->painter.model.units, 1);
    EXPECT_EQ(sheet->painter.model.print.margin_left, 96);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    EXPECT_EQ(stored.units, 1);
    EXPECT_EQ(stored.timer_interval, 500);
}

// The units are only how the design is written: in any of them every object and band keeps its place and size on
// the surface, and the saved source gives them in the new units.
TEST_F(PainterSheet, ChangingTheUnitsKeepsTheDesignWhereItIsOnTheSurface)
{
    // Collects the edges of all objects and the heights of the four bands in pixels. Comparing
    // pixels leaves out the stored numbers, which have to change with the units.
    const auto on_surface = [&] {
        std::vector<std::int32_t> pixels;
        for (std::size_t n = 0; n < sheet->painter.model.objects.size(); ++n) {
            const GfdRect r = gfd_get_rect(surface, object(n));
            for (const std::int32_t x : {r.left, r.right})
                pixels.push_back(gfd_units_to_pixels_x(surface, x));
            for (const std::int32_t y : {r.top, r.bottom})
                pixels.push_back(gfd_units_to_pixels_y(surface, y));
        }
        for (const DavBandRef::Kind kind :
            {DavBandRef::Kind::header, DavBandRef::Kind::detail, DavBandRef::Kind::summary, DavBandRef::Kind::footer})
            pixels.push_back(
                gfd_units_to_pixels_y(surface, gfd_band_height(surface, dav_surface_band(sheet->view, {kind, 0}))));
        return pixels;
    };
    const std::vector<std::int32_t> before = on_surface();
    const POINT empty = at({600, gfd_band_top(surface, detail()) + 20});
    // Goes from one unit to the next without returning to pixels in between, so rounding errors
    // could add up. Each stop is compared with the very first state, not with the one before it.
    for (const char* units : {"1/1000 inch", "1/1000 centimeter", "Korvane", "Pixels", "1/1000 inch"}) {
        ui.right_click(surface, empty);
        ASSERT_TRUE(ui.choose_menu({}, {"Units", units}));
        EXPECT_EQ(on_surface(), before) << units;
    }
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    EXPECT_EQ(stored.units, 2);
    const DavDesignObject& code = stored.objects.at(0);
    // At 96 pixels to the inch, 10 pixels are 104.2 thousandths, 6 are 62.5, 60 are 625 and 16 are
    // 166.7. They are stored as whole numbers, the last one rounded up to 167.
    EXPECT_EQ(std::tuple(code.x, code.y, code.width, code.height), std::tuple(104, 62, 625, 167)) << "thousandths";
    EXPECT_EQ(stored.detail.height, 625);
}

// Made for changes of units: margins of half an inch, an empty summary that must stay 0, a pen 4
// pixels wide, and a font height of 16. Written without a minus sign, that height is a measure in
// the Gridform's units and has to be converted too.
constexpr std::string_view with_lines = R"src(release 3;
gridform(units=1 processing=0 print.margin.left=48 print.margin.right=48 print.margin.top=48 print.margin.bottom=48)
header(height=30 color="536870912")
detail(height=60 color="536870912")
summary(height=0 color="536870912")
footer(height=20 color="536870912")
table(column=(type=char(10) name=code dbname="t.code"))
text(band=header text="Code" x="10" y="6" width="60" height="16" font.face="Arial" font.height="16")
rectangle(band=detail x="0" y="0" width="300" height="40" brush.hatch="6" brush.color="0" pen.style="0"
  pen.width="4" pen.color="0" background.mode="1" background.color="0")
line(band=detail x1="10" y1="50" x2="300" y2="50" pen.style="0" pen.width="1" pen.color="0")
)src";

class LinesSheet : public PainterSheet {
protected:
    std::string_view source() const override { return with_lines; }
};

// Every measure of the design is written in the Gridform's units: a change of units converts each one, pen widths
// and font heights too, exactly where the units allow, and a change back gives the very numbers again.
TEST_F(LinesSheet, AChangeOfUnitsConvertsEveryMeasureExactly)
{
    // The margin, the header, summary and footer heights, the text's font height and place, the rectangle's place
    // and pen width, the line's ends and pen width.
    const auto measures = [](const DavGridformModel& model) {
        std::vector<std::int32_t> all{model.print.margin_left, model.header.height, model.summary.height,
            model.footer.height, model.objects.at(0).font.height};
        for (const DavDesignObject& o : model.objects) {
            all.insert(all.end(), {o.x, o.y, o.width, o.height});
            if (o.kind != DavObjectKind::Text)
                all.push_back(o.pen.width);
        }
        return all;
    };
    // Changes the units through the popup, saves, and returns the measures as they were stored, so
    // the source writer is part of what is checked.
    const auto change_to = [&](const char* units) {
        ui.right_click(surface, at({600, gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail())) + 20}));
        EXPECT_TRUE(ui.choose_menu({}, {"Units", units})) << units;
        EXPECT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        return measures(saved());
    };
    const std::vector<std::int32_t> pixels = measures(sheet->painter.model);
    ASSERT_EQ(pixels.size(), 19U);
    EXPECT_EQ(change_to("Korvane"),
        (std::vector<std::int32_t>{192, 120, 0, 80, 64, 40, 24, 240, 64, 0, 0, 1200, 160, 16, 40, 200, 1200, 200, 4}))
        << "four units a pixel";
    const std::vector<std::int32_t> inch = change_to("1/1000 inch");
    // The first nine values belong to the Gridform and the heading, so the rectangle starts at the
    // tenth. Its 300 pixels are 3125 thousandths, its 40 are 416.7 and its pen of 4 is 41.7,
    // stored as 417 and 42.
    EXPECT_EQ(std::vector(inch.begin() + 9, inch.end()),
        (std::vector<std::int32_t>{0, 0, 3125, 417, 42, 104, 521, 3125, 521, 10}))
        << "the rectangle and the line";
    EXPECT_EQ(inch.front(), 500);
    EXPECT_EQ(change_to("Pixels"), pixels) << "back where it was";
    // Half an inch is 1.27 centimetres, so the margin of 48 pixels becomes 1270.
    EXPECT_EQ(change_to("1/1000 centimeter").front(), 1270);
    EXPECT_EQ(change_to("Pixels"), pixels);
}

// A new shape or line is drawn one pixel wide whatever the Gridform's units: its pen is a pixel wide in them.
TEST_F(LinesSheet, ANewShapeOrLineIsOnePixelWideInAnyUnits)
{
    // A pixel is 10.4 thousandths of an inch and 26.5 thousandths of a centimetre, stored as 10
    // and 26. In the units named Korvane a new pen is 5 wide, while the conversion in the test
    // above gives 4 for an existing pen of one pixel.
    const std::pair<const char*, std::int32_t> one_pixel[] = {
        {"Korvane", 5}, {"1/1000 inch", 10}, {"1/1000 centimeter", 26}, {"Pixels", 1}};
    constexpr const char* tools[] = {"Rectangle", "Oval", "Round Rectangle", "Line"};
    for (const auto& [units, width] : one_pixel) {
        SCOPED_TRACE(units);
        const int top = gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail()));
        ui.click(surface, at({600, top + 20}));
        ui.right_click(surface, at({600, top + 20}));
        ASSERT_TRUE(ui.choose_menu({}, {"Units", units}));
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", tools[n]}));
            // The shapes are placed side by side, 60 pixels apart, starting right of the rectangle
            // that ends at 300, so that no click falls on an object placed before.
            ui.click(surface, at({340 + 60 * n, top + 10}));
            EXPECT_EQ(sheet->painter.model.objects.back().pen.width, width) << tools[n];
        }
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        const DavGridformModel stored = saved();
        ASSERT_GE(stored.objects.size(), 4U);
        // Looks at the last four stored objects, which are the ones placed in this round; those in
        // front of them came with the definition.
        for (std::size_t n = stored.objects.size() - 4; n < stored.objects.size(); ++n)
            EXPECT_EQ(stored.objects[n].pen.width, width) << n;
        // The next units place theirs where these were.
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Select All"}));
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Delete"}));
    }
}

// The Line menu checks the line the object is drawn with, whatever the Gridform's units.
TEST_F(LinesSheet, TheLineMenuChecksTheChosenLineInAnyUnits)
{
    constexpr int one_pixel_solid = 3041, four_pixels = 3048;
    // The middle of the rectangle, converted from the current units to pixels, since this is used
    // after each change of units.
    const auto on_rectangle = [&] {
        const GfdRect r = gfd_get_rect(surface, object(1));
        return at({gfd_units_to_pixels_x(surface, (r.left + r.right) / 2),
            gfd_units_to_pixels_y(surface, (r.top + r.bottom) / 2)});
    };
    // Opens the Line submenu by the keys, reads which of its fourteen commands are checked, and
    // backs out with Escape. The submenu is the popup opened last, so it is the last in the list
    // of open ones.
    const auto checked_line = [&] {
        ui.right_click(surface, on_rectangle());
        EXPECT_TRUE(ui.choose_menu({}, {"Line"}));
        ui.press(VK_RIGHT);
        const HMENU lines = open_popup_menus().back();
        std::vector<int> checked;
        for (int command = one_pixel_solid; command <= one_pixel_solid + 13; ++command)
            if (GetMenuState(lines, command, MF_BYCOMMAND) & MF_CHECKED)
                checked.push_back(command);
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        ui.press(VK_ESCAPE);
        return checked;
    };
    for (const char* units : {"Korvane", "1/1000 inch", "1/1000 centimeter", "Pixels"}) {
        SCOPED_TRACE(units);
        const int top = gfd_units_to_pixels_y(surface, gfd_band_top(surface, detail()));
        ui.click(surface, at({600, top + 20}));
        ui.right_click(surface, at({600, top + 20}));
        ASSERT_TRUE(ui.choose_menu({}, {"Units", units}));
        ui.right_click(surface, on_rectangle());
        ASSERT_TRUE(ui.choose_menu({}, {"Line"}));
        // The eighth line is four pixels wide: its command is 3041 + 7 = 3048. The stored width
        // differs with the units, so the menu has to compare converted widths to find the right
        // item to check.
        choose_nth(8);
        EXPECT_EQ(checked_line(), std::vector{four_pixels});
        ui.right_click(surface, on_rectangle());
        ASSERT_TRUE(ui.choose_menu({}, {"Line"}));
        choose_nth(1);
        EXPECT_EQ(checked_line(), std::vector{one_pixel_solid});
    }
}

TEST_F(PainterSheet, ATimerIntervalAloneMarksTheGridformChanged)
{
    const std::int32_t color = sheet->painter.model.color;
    // Cleared by hand, so that a flag set while the sheet was being loaded cannot be taken for the
    // dialog's work.
    sheet->painter.model.modified = false;
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Gridform Style..."}));
    // Confirming the dialog untouched must count as no change, although it writes its values back.
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.color, color);
    EXPECT_FALSE(sheet->painter.model.modified) << "nothing changed";

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Gridform Style..."}));
    // The dialog opens with the focus in the interval, so the number can be typed over at once.
    // Nothing else is touched, which makes the interval the only reason for the flag.
    ui.press('A', with_control);
    ui.type("250");
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.timer_interval, 250);
    EXPECT_TRUE(sheet->painter.model.modified) << "so that closing asks to save it";
}

TEST_F(PainterSheet, ThePictureToolAsksForAFileAndTakesThePicturesOwnSize)
{
    const std::string file = scratch_path("logo.bmp");
    // A plain red picture of 40 by 20, made for the test. The size proves that the picture's own
    // measures were taken, and the colour proves that the file itself was painted.
    write_file(file, encode_bmp(Surface({40, 20}, to_pixel(RGB(255, 0, 0)))));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Picture"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 10}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Select a File Name");
    // The line break at the end of the typed name confirms the file dialog, and the picture's own
    // dialog follows it.
    const std::string typed = file + "\n";
    ui.type(typed);
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Extended Bitmap Definition");
    EXPECT_EQ(GetDlgItemText(dialog, 110), file);
    ui.screenshot("gridform_painter_bitmap_dialog", context->frame);
    ui.type("Logo");
    ui.click(GetDlgItem(dialog, 112));
    ui.press(VK_RETURN);
    const DavDesignObject placed = sheet->painter.model.objects.back();
    ASSERT_EQ(placed.kind, DavObjectKind::Picture);
    EXPECT_EQ(placed.text, file);
    EXPECT_EQ(placed.name, "logo");
    EXPECT_EQ(placed.width, 40);
    EXPECT_EQ(placed.height, 20);
    // Takes the selection off, so that no handle lies over the pixel that is looked at.
    gfd_select(surface, {});
    EXPECT_EQ(ui.pixel(surface, at({310, gfd_band_top(surface, detail()) + 20})), RGB(255, 0, 0))
        << "painted as the engine paints it";

    // A picture cancelled in its file dialog is not placed.
    const std::size_t count = sheet->painter.model.objects.size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Picture"}));
    ui.click(surface, at({500, gfd_band_top(surface, detail()) + 10}));
    // Two dialogs stand between the click and the object. Leaving the first must end the whole
    // placing, not open the second without a file.
    ui.press(VK_ESCAPE);
    EXPECT_EQ(sheet->painter.model.objects.size(), count);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel reloaded = saved();
    const DavDesignObject& stored = reloaded.objects.back();
    EXPECT_EQ(stored.kind, DavObjectKind::Picture);
    EXPECT_EQ(stored.text, file);
    EXPECT_EQ(stored.width, 40);
}

// A column's field has no background of its own, and the colour bar shows that; a graph placed next has the
// Gridform's, not the black that such a colour's number reads as.
TEST_F(PainterSheet, AGraphPlacedAfterATransparentObjectIsNotBlack)
{
    // Selecting the column puts its transparent background on the colour bar, and new objects take
    // their colours from there. For a graph that must lead to the Gridform's own colour.
    ui.click(surface, middle(object(1)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Graph"}));
    ui.click(surface, at({300, gfd_band_bottom(surface, detail()) + 4}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Graph Data");
    ui.click(GetDlgItem(dialog, 112));
    ui.type("code");
    ui.click(GetDlgItem(dialog, 113));
    ui.type("sum(amount for graph)");
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    const auto placed = std::ranges::find(stored.objects, DavObjectKind::Graph, &DavDesignObject::kind);
    ASSERT_NE(placed, stored.objects.end());
    EXPECT_EQ(dav_graph_attribute(placed->graph, "backcolor"), std::to_string(stored.color));
}

TEST_F(PainterSheet, TheGraphToolPlacesAGraphInTheForegroundWithItsData)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Graph"}));
    ui.click(surface, at({300, gfd_band_bottom(surface, detail()) + 4})); // on a bar: a graph goes in the layer
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Graph Data");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 111))) << "no series yet";
    ui.settle();
    ui.screenshot("gridform_painter_graph_data", context->frame);
    ui.click(GetDlgItem(dialog, 112));
    ui.type("code");
    ui.click(GetDlgItem(dialog, 113));
    ui.type("sum(nosuch for graph)");
    // The values refer to a column that the table does not have. The box is shown and the dialog
    // stays, with the focus in the field at fault, so the text can be corrected straight away.
    ui.press(VK_RETURN);
    ASSERT_EQ(ui.boxes().size(), 1U) << "the values do not verify";
    EXPECT_EQ(GetActiveWindow(), dialog);
    ui.press('A', with_control);
    ui.type("sum(amount for graph)");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    const DavDesignObject placed = sheet->painter.model.objects.back();
    ASSERT_EQ(placed.kind, DavObjectKind::Graph);
    EXPECT_EQ(placed.band, (DavBandRef{DavBandRef::Kind::foreground, 0}));
    EXPECT_EQ(placed.graph.category, "code");
    EXPECT_EQ(placed.graph.values, "sum(amount for graph)");
    EXPECT_EQ(placed.graph.series, "");
    EXPECT_EQ(dav_graph_type(placed.graph), BgrGraphType::column);
    EXPECT_EQ(placed.width, 90);

    // Its popup sets the legend and its title is typed into the text box.
    const auto graph = [&] { return dav_surface_object(sheet->view, placed.id); }; // surface ids change on a change
    ui.right_click(surface, middle(graph()));
    ASSERT_TRUE(ui.choose_menu({}, {"Legend", "Left"}));
    EXPECT_EQ(dav_graph_attribute(sheet->painter.model.find(placed.id)->graph, "legend"), "1");
    // The frame's colour bar reports a chosen colour to the active sheet as a command with the
    // colour in lParam. Red is 255, and the graph stores it as text among its attributes.
    SendMessage(window, WM_COMMAND, sys_colorbar_chosen, 0x0000FF); // the frame's colour bar: red text
    EXPECT_EQ(dav_graph_attribute(sheet->painter.model.find(placed.id)->graph, "color"), "255");
    ui.click(surface, middle(graph()));
    ui.press('E', with_control);
    ui.type("Sales");
    EXPECT_EQ(dav_graph_attribute(sheet->painter.model.find(placed.id)->graph, "title"), "Sales");
    ui.settle();
    ui.screenshot("gridform_painter_graph", context->frame);

    // The title has a menu of its own, for its colours and font.
    const GfdRect r = gfd_get_rect(surface, graph());
    // A point near the top in the middle of the graph, where the title is. The same right click
    // further down gives the menu of the graph as a whole.
    ui.right_click(surface, at({(r.left + r.right) / 2, r.top + 5}));
    ui.screenshot("gridform_painter_graph_title_menu", context->frame);
    ASSERT_TRUE(ui.choose_menu({}, {"Font..."}));
    const HWND text_dialog = GetActiveWindow();
    EXPECT_NE(text_dialog, context->frame);
    ui.press(VK_ESCAPE);
    // While a part's menu or dialog is in use the sheet remembers which part it was. It has to be
    // back at 0 afterwards, so that the next style command is meant for the whole graph.
    EXPECT_EQ(sheet->graph_element, 0);
    ui.right_click(surface, middle(graph()));
    ASSERT_TRUE(ui.choose_menu({}, {"Size to Display"}));
    EXPECT_TRUE(sheet->painter.model.find(placed.id)->flags & dav_size_to_display);
    gfd_select(surface, {});
    const GfdRect shown = gfd_get_rect(surface, graph());
    bool drawn = false;
    for (int y = shown.top; y < shown.bottom && !drawn; ++y)
        for (int x = shown.left; x < shown.right && !drawn; ++x)
            drawn = ui.pixel(surface, at({x, y})) == RGB(255, 0, 0); // its axes, in the graph's colour
    EXPECT_TRUE(drawn) << "designed where it lies, although it fills its window when it runs";

    // A double click opens the graph engine's own dialog; what changes there becomes the object's attributes.
    ui.double_click(surface, middle(graph()));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Graph");
    EXPECT_EQ(GetDlgItemText(dialog, 1529), "Sales");
    ui.screenshot("gridform_painter_graph_dialog", context->frame);
    // Name and spacing are changed in the engine's dialog and nothing else. The title and the
    // legend set earlier must survive, as only what the dialog changed may be written back.
    ui.click(GetDlgItem(dialog, 1512));
    ui.type("gr_sales");
    ui.click(GetDlgItem(dialog, 1528));
    ui.press('A', with_control);
    ui.type("150");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    const DavDesignObject& edited = *sheet->painter.model.find(placed.id);
    EXPECT_EQ(edited.name, "gr_sales");
    EXPECT_EQ(dav_graph_attribute(edited.graph, "spacing"), "150");
    EXPECT_EQ(dav_graph_attribute(edited.graph, "title"), "Sales") << "untouched";
    EXPECT_EQ(dav_graph_attribute(edited.graph, "legend"), "1");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel reloaded = saved();
    // Looked for by kind, since the order of the stored objects need not be that of the sheet.
    const auto found = std::ranges::find(reloaded.objects, DavObjectKind::Graph, &DavDesignObject::kind);
    ASSERT_NE(found, reloaded.objects.end());
    const DavDesignObject& stored = *found;
    EXPECT_EQ(stored.graph.values, "sum(amount for graph)");
    EXPECT_EQ(dav_graph_attribute(stored.graph, "legend"), "1");
    EXPECT_EQ(dav_graph_attribute(stored.graph, "title"), "Sales");
    EXPECT_EQ(dav_graph_attribute(stored.graph, "spacing"), "150");
    EXPECT_EQ(stored.name, "gr_sales");
    EXPECT_TRUE(stored.flags & dav_size_to_display);
    EXPECT_EQ(dav_graph_attribute(stored.graph, "color"), "255");
    EXPECT_EQ(stored.band, (DavBandRef{DavBandRef::Kind::foreground, 0}));

    // A 3D graph's sides take a shade of their own, and its frame goes off and on.
    dav_set_graph_attribute(sheet->painter.model.find(placed.id)->graph, "graphtype",
        std::to_string(dav_graph_code_of_type(BgrGraphType::column_3d)));
    dav_refresh_view(sheet->view);
    ui.right_click(surface, middle(graph()));
    ASSERT_TRUE(ui.choose_menu({}, {"Color", "Shade"}));
    click_swatch(RGB(0, 0, 255));
    // Blue is in the highest of the three colour bytes: 0xFF0000 is 16711680 in decimal.
    EXPECT_EQ(dav_graph_attribute(sheet->painter.model.find(placed.id)->graph, "shadecolor"), "16711680");
    const std::int32_t border = sheet->painter.model.find(placed.id)->border;
    ui.right_click(surface, middle(graph()));
    ASSERT_TRUE(ui.choose_menu({}, {"Graph Frame"}));
    // The item switches the frame, so what is expected depends on the border before: any border
    // becomes none, and none becomes 2.
    EXPECT_EQ(sheet->painter.model.find(placed.id)->border, border ? 0 : 2);
}

TEST_F(PainterSheet, TheCrosstabToolPlacesACrosstabWhosePopupSetsItsSummariesHeadingsAndTitle)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Crosstab"}));
    ui.click(surface, at({200, gfd_band_top(surface, detail()) + 4}));
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Crosstab Definition");
    // Rows, columns and values, in that order. The two entries checked below stand for the rows'
    // column and for the repeated value; the columns' expression gets no entry of its own.
    for (const auto& [id, text] : {std::pair{111, "code"}, {112, "note"}, {113, "sum(amount for crosstab)"}}) {
        ui.click(GetDlgItem(dialog, id));
        ui.type(text);
    }
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    const DavDesignObject placed = sheet->painter.model.objects.back();
    ASSERT_EQ(placed.kind, DavObjectKind::Crosstab);
    EXPECT_EQ(placed.band, (DavBandRef{DavBandRef::Kind::foreground, 0}));
    EXPECT_EQ(placed.width, 350);
    EXPECT_EQ(placed.crosstab.entries.size(), 2U) << "the rows' column and one for the value";
    const auto crosstab = [&] { return dav_surface_object(sheet->view, placed.id); };
    // The crosstab is looked up again at each use, as the commands in between change the model and
    // the surface's ids.
    const auto current = [&]() -> const DavCrosstabPart& { return sheet->painter.model.find(placed.id)->crosstab; };
    // Where the mock-up shows a part: the rows' column on the left, the value's on the right.
    using Area = GfdCrosstabPart::Area;
    // Goes down the mock-up at a fixed x, 40 from the left for the rows' column or 260 for the
    // value, until the surface reports the wanted part. It then points two pixels further down,
    // inside the part and not on its border.
    const auto part = [&](Area area, int column) {
        const GfdRect r = gfd_get_rect(surface, crosstab());
        const int x = column == 0 ? r.left + 40 : r.left + 260;
        for (int y = r.top; y < r.bottom; ++y)
            if (gfd_crosstab_part_at(surface, crosstab(), {x, y}) == GfdCrosstabPart{area, column})
                return at({x, y + 2});
        ADD_FAILURE() << "no such part";
        return POINT{};
    };
    const auto value_heading = [&] { return part(Area::header, 1); };
    const auto value_cell = [&] { return part(Area::cell, 1); };
    const auto rows_cell = [&] { return part(Area::cell, 0); };

    // Summaries of a numeric value offer the five aggregates; one that does not verify keeps the dialog open.
    ui.right_click(surface, value_cell());
    ui.screenshot("gridform_painter_crosstab_menu", context->frame);
    ASSERT_TRUE(ui.choose_menu({}, {"Summaries..."}));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Summary Definition for Crosstab");
    EXPECT_EQ(SendDlgItemMessage(dialog, 111, CB_GETCOUNT), 5);
    ui.screenshot("gridform_painter_crosstab_summaries", context->frame);
    ui.click(GetDlgItem(dialog, 111));
    // The expression has a wrong range after "for", so it does not verify and the dialog stays.
    // Overtyped with a valid one it closes, and the text is stored with its "@col" placeholder.
    ui.type("sum(@col for nothing)");
    ui.press(VK_RETURN);
    ASSERT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(ui.boxes().size(), 1U);
    ui.press('A', with_control);
    ui.type("sum(@col for all)");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    EXPECT_EQ(dav_attribute(current().entries[1].cell, "summaries"), "sum(@col for all)") << "stored as typed";

    // The value's heading offers "@col" and the aggregate's name.
    ui.right_click(surface, value_heading());
    ASSERT_TRUE(ui.choose_menu({}, {"Header..."}));
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Label Definition for Crosstab");
    EXPECT_EQ(combo_text(GetDlgItem(dialog, 111), 0), "@col");
    EXPECT_EQ(combo_text(GetDlgItem(dialog, 112), 0), "\"sum\"");
    ui.screenshot("gridform_painter_crosstab_header", context->frame);
    ui.click(GetDlgItem(dialog, 111));
    ui.type("@col");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    // The first entry describes the rows' column and the second the value. The heading goes to the
    // value's entry only, and the box left empty is stored as an empty text and not left out.
    EXPECT_EQ(dav_attribute(current().entries[1].header, "header1"), "@col");
    EXPECT_EQ(dav_attribute(current().entries[1].header, "header2"), "") << "an empty box is an empty heading";

    // The rows' column takes a heading but no summaries; its border is its own.
    ui.right_click(surface, rows_cell());
    // The item is found but greyed for this part, so choosing it opens nothing and leaves the
    // popup, which Escape then closes. No dialog may have taken the frame's place.
    ASSERT_TRUE(ui.choose_menu({}, {"Summaries..."}));
    ui.press(VK_ESCAPE);
    EXPECT_EQ(GetActiveWindow(), context->frame) << "greyed";
    ui.right_click(surface, rows_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Border", "Box"}));
    EXPECT_EQ(dav_attribute(current().entries[0].cell, "border"), "2");
    ui.right_click(surface, rows_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Color", "Background"}));
    click_swatch(RGB(0, 255, 0));
    // Pure green is 0x00FF00, 65280 in decimal. It belongs to the cell of this one entry, while
    // the Crosstab Border item below changes the border of the object as a whole.
    EXPECT_EQ(dav_attribute(current().entries[0].cell, "background.color"), "65280");
    ui.settle();
    EXPECT_EQ(ui.pixel(surface, rows_cell()), RGB(0, 255, 0)) << "the column shows its own background";
    ui.right_click(surface, rows_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Crosstab Border", "Resize"}));
    EXPECT_EQ(sheet->painter.model.find(placed.id)->border, 3);

    // The title shows in the text box, where it is typed.
    ui.right_click(surface, value_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Title"}));
    ui.press('E', with_control);
    // Home and Shift+End select whatever the box holds, so that the new title replaces it
    // completely.
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("Sales");
    EXPECT_EQ(dav_attribute(current().attributes, "title"), "Sales");
    ui.settle();
    ui.screenshot("gridform_painter_crosstab", context->frame);

    // The bars style and colour the crosstab as a whole.
    ui.click(surface, value_cell());
    ui.press('B', with_control);
    EXPECT_EQ(dav_attribute(current().attributes, "font.weight"), "700");
    SendMessage(window, WM_COMMAND, sys_colorbar_chosen, 0x0000FF);
    EXPECT_EQ(dav_attribute(current().attributes, "color"), "255");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel reloaded = saved();
    const auto found = std::ranges::find(reloaded.objects, DavObjectKind::Crosstab, &DavDesignObject::kind);
    ASSERT_NE(found, reloaded.objects.end());
    EXPECT_EQ(found->crosstab.values, "sum(amount for crosstab)");
    EXPECT_EQ(found->border, 3);
    ASSERT_EQ(found->crosstab.entries.size(), 2U);
    EXPECT_EQ(dav_attribute(found->crosstab.entries[1].cell, "summaries"), "sum(@col for all)");
    EXPECT_EQ(dav_attribute(found->crosstab.entries[1].header, "header1"), "@col");
    EXPECT_EQ(dav_attribute(found->crosstab.attributes, "title"), "Sales");
    EXPECT_EQ(dav_attribute(found->crosstab.attributes, "font.weight"), "700");

    // Delete Summaries takes them off the value's column; a cancelled tool leaves nothing behind.
    ui.right_click(surface, value_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Delete Summaries"}));
    // The attribute is gone altogether. An empty text would be something else, as the empty
    // heading above shows.
    EXPECT_EQ(dav_attribute(current().entries[1].cell, "summaries"), std::nullopt);
    const std::size_t objects = sheet->painter.model.objects.size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "Crosstab"}));
    ui.click(surface, at({700, gfd_band_top(surface, detail()) + 40}));
    ASSERT_EQ(GetWindowText(GetActiveWindow()), "Crosstab Definition");
    ui.press(VK_ESCAPE);
    EXPECT_EQ(sheet->painter.model.objects.size(), objects);
    ui.right_click(surface, value_cell());
    ASSERT_TRUE(ui.choose_menu({}, {"Delete Crosstab"}));
    EXPECT_EQ(sheet->painter.model.find(placed.id), nullptr);
}

TEST_F(PainterSheet, ColumnSpecificationsSetEachColumnsInitialValueAndValidation)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Rows", "Column Specifications..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Column Specifications");
    // The list in the dialog is a Gridform itself, with a row for each table column, so it is read
    // and filled through the engine's calls. Rows and columns count from 1 there, while the
    // model's table counts from 0.
    const HWND grid = GetDlgItem(dialog, 111);
    ASSERT_EQ(SendMessage(grid, GFM_ROW_COUNT), 3);
    std::string text;
    GFGETITEMSTRING(grid, 2, 2, text);
    EXPECT_EQ(text, "number");
    GFGETITEMSTRING(grid, 1, 6, text);
    EXPECT_EQ(text, "t.code");
    ui.screenshot("gridform_painter_column_specifications", context->frame);

    // A message that is no text keeps the dialog open.
    GFSETCURRENTROWCOL(grid, 2, 4);
    GFSETCURRENTTEXT(grid, "amount > 0");
    GFSETCURRENTROWCOL(grid, 2, 5);
    // A number where a text is needed. The whole dialog is refused, so the valid rule beside it is
    // not stored either until the message is put right.
    GFSETCURRENTTEXT(grid, "amount * 2");
    GFSETCURRENTROWCOL(grid, 3, 3);
    GFSETCURRENTTEXT(grid, "none");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(IsWindow(dialog));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_EQ(ui.boxes().back().text, "Validation message must result in a string.");
    GFSETCURRENTROWCOL(grid, 2, 5);
    GFSETCURRENTTEXT(grid, "'Must be positive'");
    ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(IsWindow(dialog));

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    // The second row of the dialog is columns[1], the amount. The first column was left alone and
    // must have no rule.
    EXPECT_EQ(stored.table.columns[1].validation, "amount > 0");
    EXPECT_EQ(stored.table.columns[1].validation_message, "'Must be positive'");
    EXPECT_EQ(stored.table.columns[2].initial, "none");
    EXPECT_EQ(stored.table.columns[0].validation, "");
}

TEST(DefinitionListing, ListsEachSectionAndLeavesOutWhatAReportHasNot)
{
    DavGridformModel model;
    // A code table writes the shown text, a tab, the stored value and a slash. A doubled slash
    // stands for one inside a text, so "New//York" is listed as "New/York" and does not start
    // another pair.
    model.table.columns = {{.name = "state", .values = "Ohio\tOH/New//York\tNY"}};
    model.table.update_table = "t";
    model.table.filter = "state = 'OH'";
    model.table.sort = std::vector<DavSortItem>{{"state", 'd'}};
    model.sparse_names = "1";
    DavDesignObject column{.kind = DavObjectKind::Column, .border = 3};
    // The style is set by hand to one with coded values, as the listing prints those only for
    // styles that use them.
    column.column.style_word = static_cast<std::uint32_t>(DavStyleKind::DropDownListBox);
    model.add(column);
    model.add({.kind = DavObjectKind::Compute, .border = 6, .expression = "today()"});
    const std::string gridform = dav_listing_text(model, false);
    for (const std::string_view line : {"Filter: state = 'OH'", "Sort: state Descending", "Sparse: state",
             "Border style: Resize", "Edit Style: DropDownList", "Coded Values:", "\"Ohio\" to \"OH\"",
             "\"New/York\" to \"NY\"", "Computed Field: today()", "Border style: 3D Raised", "Update Table: t"})
        EXPECT_NE(gridform.find(line), std::string::npos) << line << "\n" << gridform;
    // The same model listed as a report. Tab order, validation, initial values and the update
    // table concern changing data, so their lines have to be missing.
    const std::string report = dav_listing_text(model, true);
    for (const std::string_view line : {"Update Table:", "Validation:", "Tab Sequence:", "Initial Value:"})
        EXPECT_EQ(report.find(line), std::string::npos) << line;
}

TEST_F(PainterSheet, TheConnectMenuListsTenRecentProfilesMoreAndTheCurrentOneChecked)
{
    std::string names;
    // Builds a list of twelve quoted names, 'p01','p02' and so on, two more than the menu shows,
    // so that the limit of ten and the More... item come into play.
    for (int n = 1; n <= 12; ++n)
        names += fmt::format("{}'p{:02}'", n > 1 ? "," : "", n);
    WritePrivateProfileString("DBMS_PROFILES", "Profiles", names, environment_profile_path());
    pdx_set_current_profile("p03");
    // The submenu is filled when it is opened, so the test opens it once and closes it before it
    // reads the items.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Connect"}));
    ui.screenshot("gridform_painter_connect_menu", context->frame);
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    const HMENU file = GetSubMenu(SYS_GET_SHEET_MENU(*context, window), 0);
    // The Connect item is found by its label, since a submenu has no command of its own.
    HMENU connect{};
    for (int n = 0; n < GetMenuItemCount(file) && !connect; ++n)
        if (GetMenuString(file, n, MF_BYPOSITION) == "Connec&t")
            connect = GetSubMenu(file, n);
    ASSERT_TRUE(connect);
    std::vector<std::string> items;
    for (int n = 0; n < GetMenuItemCount(connect); ++n)
        items.push_back(GetMenuString(connect, n, MF_BYPOSITION));
    ASSERT_EQ(items.size(), 14U) << "ten names, More..., a separator, Prompt... and Setup...";
    EXPECT_EQ(items.front(), "p01");
    EXPECT_EQ(items.at(9), "p10");
    EXPECT_EQ(items.at(10), "More...");
    EXPECT_EQ(items.back(), "&Setup...");
    // Items count from 0 here, so p03 is at place 2. Its neighbour is looked at too, to show that
    // the mark is not on each of them.
    EXPECT_TRUE(GetMenuState(connect, 2, MF_BYPOSITION) & MF_CHECKED) << "the current profile";
    EXPECT_FALSE(GetMenuState(connect, 1, MF_BYPOSITION) & MF_CHECKED);
}

// With no data source to offer, Prompt... says so, says that it could not connect and asks once more, each in a
// box of its own; a click on the menu while one of them shows gives nothing. Once they are answered, Setup...
// reached straight from Connect opens the profiles, and neither command changes the profile.
TEST_F(PainterSheet, PromptAsksTwiceWithNoDataSourceAndSetupThenOpensTheProfiles)
{
    const std::string profile = read_file(environment_profile_path());
    ui.show_boxes();
    const std::size_t before = ui.boxes().size();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Connect", "Prompt..."}));
    std::vector<std::string> said;
    // Goes on as long as answering one box brings up another, and gives up after four so that
    // endless asking cannot hang the test. The boxes shown before this point are skipped by their
    // count.
    while (ui.boxes().size() > before + said.size() && said.size() < 4) {
        said.push_back(ui.boxes()[before + said.size()].text);
        if (said.size() == 2) {
            // An open menu captures the mouse. That no window has the capture after the click
            // therefore shows that the menu bar does not react while the box waits.
            ui.click({}, find_menu_item(context->frame, "File")->center());
            EXPECT_FALSE(GetCapture()) << "no menu opens under a box";
        }
        ui.press(VK_RETURN);
    }
    EXPECT_THAT(said,
        testing::ElementsAre("There are no supported data sources available.", "Could Not Connect To Database",
            "There are no supported data sources available."));
    EXPECT_EQ(GetActiveWindow(), context->frame);
    // The whole file is compared with its content from the start, so any change to a profile would
    // be noticed, not only one to the current name.
    EXPECT_EQ(read_file(environment_profile_path()), profile);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Connect", "Setup..."}));
    EXPECT_EQ(GetWindowText(GetActiveWindow()), "Database Profiles");
    ui.press(VK_ESCAPE);
    EXPECT_EQ(read_file(environment_profile_path()), profile);
}

TEST_F(PainterSheet, PointerTagsAndFontOfTheSelection)
{
    // The result is not asked for, as the item is greyed and opens nothing. Two Escapes then leave
    // the menu that the search has opened.
    ui.choose_menu(context->frame, {"Edit", "Pointer..."});
    EXPECT_TRUE(GetMenuState(SYS_GET_SHEET_MENU(*context, window), dav_cmd_pointer, MF_BYCOMMAND) & MF_GRAYED)
        << "greyed without a selection";
    EXPECT_NE(GetWindowText(GetActiveWindow()), "Select Pointer");
    ui.press(VK_ESCAPE);
    ui.press(VK_ESCAPE);
    ui.click(surface, middle(object(2)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Pointer..."}));
    ASSERT_EQ(GetWindowText(GetActiveWindow()), "Select Pointer");
    // Alt+N goes to the name field, and the line break at the end confirms the dialog.
    ui.press('N', with_alt);
    ui.type("Cross!\n");
    EXPECT_EQ(sheet->painter.model.objects.at(2).pointer, "Cross!");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Tag List..."}));
    ASSERT_EQ(GetWindowText(GetActiveWindow()), "Edit Tag Values");
    ui.screenshot("gridform_painter_tags", context->frame);
    // The rows are sorted by name, so amount comes before code, and the focus starts in its tag.
    // The text has to reach the object at place 2, not the first one in the model.
    ui.type("first"); // the first row by name: amount
    ui.press(VK_RETURN);
    EXPECT_EQ(sheet->painter.model.objects.at(2).tag, "first");

    ui.click(surface, middle(object(0)));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Edit", "Font..."}));
    const HWND fonts = GetActiveWindow();
    ASSERT_NE(fonts, context->frame);
    ui.screenshot("gridform_painter_font_dialog", context->frame);
    // Confirmed without a change, the dialog must give back the font it was opened with. A
    // conversion between points and pixels that does not come out even would show as another
    // height than -8.
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), fonts);
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.height, -8) << "the style's own size";
    EXPECT_EQ(sheet->painter.model.objects.at(0).font.face, "Arial");

    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGridformModel stored = saved();
    EXPECT_EQ(stored.objects.at(2).pointer, "Cross!");
    EXPECT_EQ(stored.objects.at(2).tag, "first");
}

TEST_F(PainterSheet, TheBlobToolPlacesABlobOnlyWhenItsDialogIsConfirmed)
{
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "OLE Database Blob"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 10}));
    const HWND dialog = GetActiveWindow();
    ASSERT_NE(dialog, context->frame);
    ui.screenshot("gridform_painter_blob_dialog", context->frame);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(sheet->painter.model.objects.size(), 3U) << "cancelled: nothing placed";
    EXPECT_FALSE(sheet->painter.model.modified);
    EXPECT_EQ(sheet->tool, dav_tool_select);
}

// A blob placed through its dialog shows the word "Blob" in black on white, as it has no rows on the surface. It
// is saved as a blob column of the table and an object that shows it; the Gridform reads back as it was saved.
TEST_F(PainterSheet, APlacedBlobShowsItsWordAndIsSavedWithItsColumn)
{
    // Names for the dialog's controls, so that the table of texts below reads by field.
    enum { table = 110, column = 111, key_clause = 112, file_template = 114, client_name = 115 };
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Objects", "OLE Database Blob"}));
    ui.click(surface, at({300, gfd_band_top(surface, detail()) + 10}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Database Binary/Text Large Object");
    for (const auto& [id, text] : {std::pair{table, "t"}, {column, "picture"}, {key_clause, "code = :code"},
             {file_template, "scan.ole"}, {client_name, "'Order ' + string(amount)"}}) {
        // The focus is set directly, so each text goes to its own field without a click that might
        // open a list.
        SetFocus(GetDlgItem(dialog, id));
        ui.type(text);
    }
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    const int placed = dav_surface_object(sheet->view, sheet->painter.model.objects.back().id);
    ui.click(surface, at({500, gfd_band_top(surface, detail()) + 50})); // off it, so that no handle covers it
    ui.settle();
    const GfdRect r = gfd_get_rect(surface, placed);
    int black = 0, white = 0;
    // One pixel is left out on each side, so that a border does not count as ink of the word.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
        for (int x = r.left + 1; x < r.right - 1; ++x) {
            const COLORREF color = ui.pixel(surface, at({x, y}));
            black += color == RGB(0, 0, 0) ? 1 : 0;
            white += color == RGB(255, 255, 255) ? 1 : 0;
        }
    EXPECT_GT(black, 10) << "the word";
    EXPECT_GT(white, black) << "on white";
    ui.screenshot("gridform_painter_placed_blob_1024", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_placed_blob_800", context->frame);
    const std::size_t boxes = ui.boxes().size(); // those of signing on to no database
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    // Saving must add no box of its own. It is compared with the number from before, because the
    // dialog may have caused some already.
    EXPECT_EQ(ui.boxes().size(), boxes) << ui.boxes().back().text;
    EXPECT_FALSE(sheet->painter.model.modified);

    std::string stored;
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    ASSERT_TRUE(library);
    ASSERT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
    EXPECT_THAT(stored, testing::HasSubstr("column=(type=blob dbname=\"picture\" )"));
    // The table has three columns, so the blob's own, written after them, is the fourth, and the
    // object refers to it by id=4.
    EXPECT_THAT(stored, testing::HasSubstr("template=\"scan.ole\" id=4 "));
    const DavGridformModel reloaded = saved();
    ASSERT_EQ(reloaded.objects.size(), 4U);
    const DavBlobPart& blob = reloaded.objects.back().blob;
    EXPECT_EQ(blob.table, "t");
    EXPECT_EQ(blob.column, "picture");
    EXPECT_EQ(blob.key_clause, "code = :code");
    EXPECT_EQ(blob.client_name, "'Order ' + string(amount)");
    // In the source the blob has a column in the table, but the loader keeps it with the object.
    // The table reads back with its three, and saving once more does not write the blob's column
    // twice.
    EXPECT_EQ(reloaded.table.columns.size(), 3U) << "the blob's column is written from the blob alone";
}

TEST_F(PainterSheet, TheFunctionForToolbarDialogOffersTheAggregates)
{
    std::optional<std::string> chosen;
    // The call returns only when the dialog ends, so it is started through the driver and writes
    // its result into the variable then. Each start assigns again, so the empty result of the last
    // one replaces "varp".
    ui.start([&] { chosen = PGFTOOLFUNCTIONDLG(context->frame, context.get()); });
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Function for Toolbar");
    EXPECT_EQ(SendDlgItemMessage(dialog, 110, LB_GETCOUNT), 11);
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen, "avg") << "the first is chosen to begin with";
    ui.start([&] { chosen = PGFTOOLFUNCTIONDLG(context->frame, context.get()); });
    ui.press(VK_END);
    ui.press(VK_RETURN);
    EXPECT_EQ(chosen, "varp");
    ui.start([&] { chosen = PGFTOOLFUNCTIONDLG(context->frame, context.get()); });
    ui.press(VK_ESCAPE);
    EXPECT_FALSE(chosen);
}

TEST(DefinitionListing, AnOverWideLineIsCutAtItsLastBlankAndAlwaysAdvances)
{
    // Each character counts as one, so the room is simply a number of characters and the expected
    // cuts can be counted by hand.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()); };
    const std::tuple<std::string_view, int, std::size_t> cases[] = {
        {"short", 10, 5},
        {"one two three", 9, 7}, // "one two" and the next line starts with the blank
        {" three four", 6, 6},   // a blank at 0 is no cut: up to the next blank that fits
        {" abcdefghij", 5, 5},   // no blank but the first: cut where it stops fitting
        {"abcdefghij", 4, 4},
    };
    // For "one two three" with room for 9, "one two t" fits and the last blank in it is at 7,
    // which is the cut. " three four" with room for 6 has a blank at 0, but a cut there would use
    // up nothing and the listing would never get to its end, so the whole " three" is taken.
    for (const auto& [line, room, expected] : cases)
        EXPECT_EQ(dav_fitting_length(line, width, room), expected) << line;
}

TEST_F(PainterSheet, PrintSpecificationsAreKeptInTheSource)
{
    sheet->painter.model.print.margin_left = 12;
    // Set in the model before the dialog opens. The value stands for two things at once, and
    // confirming the dialog splits it into orientation 0 and the prompt flag.
    sheet->painter.model.print.orientation = 3; // an old prompt: Default, with the prompt checked
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Print Specifications..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Print Specifications");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 114)), "Margins in Pixels");
    EXPECT_EQ(GetDlgItemText(dialog, 115), "12");
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 122));
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 119)), "Default");
    ui.screenshot("gridform_painter_print_specs", context->frame);
    ui.click(GetDlgItem(dialog, 110));
    ui.type("Orders");
    ui.click(GetDlgItem(dialog, 116));
    ui.press('A', with_control);
    // The margins are in pixels here, so the fraction is cut off and not rounded up: 12.7 gives
    // 12.
    ui.type("12.7");
    ui.press(VK_RETURN);
    const DavPrintSettings& print = sheet->painter.model.print;
    EXPECT_EQ(print.document_name, "Orders");
    EXPECT_EQ(print.margin_top, 12) << "pixels are whole numbers";
    EXPECT_EQ(print.orientation, 0);
    EXPECT_TRUE(print.prompt);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    EXPECT_EQ(saved().print.document_name, "Orders");
    EXPECT_EQ(saved().print.margin_top, 12);
}

TEST(PrintSpecifications, MarginsInThousandthsShowThreeDecimalsInTheSettingsSeparator)
{
    // The units decide the form: in thousandths 1250 is shown as 1.250 with the separator passed
    // in, while pixels are shown as the plain number without decimals.
    EXPECT_EQ(dav_margin_text(1250, 2, ","), "1,250");
    EXPECT_EQ(dav_margin_text(500, 3, "."), "0.500");
    EXPECT_EQ(dav_margin_text(1250, 1, ","), "1250");
    EXPECT_EQ(dav_margin_value("0.5", 2), 500);
    // 1.2505 makes 1250.5 thousandths. It is kept to the tenth and then cut to 1250, so half a
    // thousandth does not round up.
    EXPECT_EQ(dav_margin_value("1.2505", 3), 1250) << "to the nearest tenth, then truncated";
    EXPECT_EQ(dav_margin_value("12.7", 0), 12);
    EXPECT_EQ(dav_paper_choices().front().name, "Default");
}

TEST(PainterTextBox, WritesControlCharactersAndTildesWithATilde)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a~b", "a~~b"}, {"one\ntwo", "one~ntwo"}, {"\t\v\r\f", "~t~v~r~f"}, {"", ""}};
    // Each pair is checked both ways, so what the box shows leads back to exactly the same text.
    // Without that, selecting an object and leaving the box could change it.
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(dav_text_to_box(text), shown);
        EXPECT_EQ(dav_text_from_box(shown), text) << shown;
    }
    EXPECT_EQ(dav_text_from_box("~x~N~"), "~x\n~") << "an unknown escape and a last tilde stay; case does not matter";
}

// A Graph-style Gridform whose graph was once given the rows of the page.
constexpr std::string_view sales_graph = R"src(release 3;
gridform(units=1 processing=3 color=16777215)
detail(height=0)
table(column=(type=char(8) name=region dbname="region") column=(type=char(12) name=category dbname="category")
  column=(type=decimal(2) name=amount dbname="amount"))
graph(band=background name=gr_sales x="0" y="0" width="600" height="360" graphtype="7" range=-1
  color="0" backcolor="16777215" border="0" spacing="100" legend="4" title="Sales"
  category="category" series="region" values="sum(amount for graph)"
  category.label="Category" values.label="Sales" values.autoscale="1" series.label="Region")
)src";

// The field has a name as well as an expression of another length, so the width of what is drawn
// tells which of the two is shown.
constexpr std::string_view with_computed_field = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=60 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=number name=amount dbname="t.amount"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 font.face="Arial" font.height="-8")
compute(band=detail name=c expression="amount * 1000 + 5" x="100" y="4" width="200" height="16" font.face="Arial"
  font.height="-8")
)src";

// The two columns have different limits, 10 and 60, and the note's is also its length in the
// table, so a limit taken from the wrong place shows as another number.
constexpr std::string_view with_note = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=60 color="536870912")
summary(height=30 color="536870912")
footer(height=20 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=char(60) name=note dbname="t.note"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 edit.limit=10 font.face="Arial"
  font.height="-8")
column(band=detail id=2 x="100" y="4" width="200" height="16" tabsequence=20 edit.limit=60 edit.case=any
  edit.autoselect=yes font.face="Arial" font.height="-8")
)src";

// The note column, and a third stored with the DropDownListBox style.
constexpr std::string_view with_note_and_list = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=60 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=char(60) name=note dbname="t.note")
 column=(type=char(1) name=kind dbname="t.kind" values="Alpha	A/Beta	B/"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 edit.limit=10 font.face="Arial"
  font.height="-8")
column(band=detail id=2 x="100" y="4" width="200" height="16" tabsequence=20 edit.limit=60 edit.case=any
  edit.autoselect=yes font.face="Arial" font.height="-8")
column(band=detail id=3 x="310" y="4" width="60" height="16" tabsequence=30 ddlb.limit=0 ddlb.allowedit=no
  ddlb.case=any font.face="Arial" font.height="-8")
)src";

// Opens a definition with a long text column, the object at place 1, and gives its tests a short
// way to that column's style dialogs.
class NoteSheet : public PainterSheet {
protected:
    std::string_view source() const override { return with_note; }

    // Right-clicks the note column and chooses the style from its Edit Styles submenu; the dialog then open.
    HWND style_dialog(const std::string& style)
    {
        ui.right_click(surface, middle(object(1)));
        EXPECT_TRUE(ui.choose_menu({}, {"Edit Styles", style}));
        return GetActiveWindow();
    }
};

// The radio buttons' columns across are no limit of characters to the drop-down Gridform that follows them.
TEST_F(NoteSheet, ADropDownGridformAfterRadioButtonsOffersTheColumnsLengthAsItsLimit)
{
    std::string error;
    const GfHandle pick = GFCOMPILE(R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(60) name=name dbname="name") column=(type=number name=id dbname="id"))
column(band=detail id=1 x="2" y="2" width="90" height="16") column(band=detail id=2 x="100" y="2" width="30" height="16"))",
        &error);
    ASSERT_TRUE(pick) << error;
    DavGridformModel picker = dav_load_definition(*pick);
    // The picked Gridform has to be in the library before the style dialog is opened, because the
    // dialog offers what the library holds.
    ASSERT_TRUE(dav_save_definition(
        picker, {name.library, "d_pick"}, {context->frame, "Gridform", context->ob_context.get(), {}}));

    HWND dialog = style_dialog("DropDownGridform...");
    ASSERT_EQ(GetWindowText(dialog), "DropDownGridform Edit Style");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 111)), "60") << "the edit's limit";
    ui.click(GetDlgItem(dialog, IDCANCEL));

    dialog = style_dialog("RadioButtons...");
    ASSERT_EQ(GetWindowText(dialog), "RadioButton Style");
    ui.click(GetDlgItem(dialog, 116), {60, 30});
    ui.type("A\ta");
    ui.press('C', with_alt); // Columns Across, whose text the focus selects
    ui.type("4");
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    // One field of the column holds the limit for styles with text and the number of columns
    // across for radio buttons. The 4 left in it means something else to the next style, which
    // must not take it over.
    ASSERT_EQ(sheet->painter.model.objects.at(1).column.limit, 4);

    dialog = style_dialog("DropDownGridform...");
    EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 111)), "60") << "the column's length, not the columns across";
    ui.screenshot("gridform_painter_ddgf_after_radio", dialog);
    // Finds the entry's place by its text and then walks there with the keys, from Home downwards.
    // Unlike a selection set by message, this makes the list notify the dialog, which fills the
    // lists that depend on it.
    const auto choose = [&](int id, const char* text) {
        const HWND list = GetDlgItem(dialog, id);
        const auto index = SendMessage(list, CB_FINDSTRINGEXACT, -1, to_lparam(text));
        ASSERT_NE(index, CB_ERR) << text;
        SetFocus(list);
        ui.press(VK_HOME);
        for (LRESULT step = 0; step < index; ++step)
            ui.press(VK_DOWN);
    };
    // The object comes first, since the display and data columns offered below are those of the
    // Gridform chosen here.
    choose(119, "d_pick");
    choose(120, "name");
    choose(121, "id");
    ui.click(GetDlgItem(dialog, 115)); // Allow Editing
    ui.click(GetDlgItem(dialog, IDOK));
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();

    std::string stored;
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    ASSERT_TRUE(library);
    ASSERT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
    EXPECT_THAT(stored, testing::HasSubstr("ddgf.name=d_pick"));
    EXPECT_THAT(stored, testing::HasSubstr("ddgf.limit=60 ddgf.allowedit=yes"));
    EXPECT_THAT(stored, testing::Not(testing::HasSubstr("ddgf.limit=4")));
}

// Each object has a colour of its own, written in decimal with red in the lowest byte: 8388608 is
// navy, 65535 yellow, 65280 green and 16711680 blue. A mixed-up fill and line colour thus shows at
// once.
constexpr std::string_view with_shapes = R"src(release 3;
gridform(units=1 processing=0)
header(height=30 color="536870912")
detail(height=100 color="536870912")
table(column=(type=char(10) name=code dbname="t.code"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 color="8388608" background.mode="2"
  background.color="12632256" font.face="Arial" font.height="-8")
line(band=header x1="10" y1="20" x2="400" y2="20" pen.width="1" pen.color="8421504")
rectangle(band=detail x="100" y="30" width="80" height="40" brush.hatch="6" brush.color="65535" pen.style="0"
  pen.width="1" pen.color="255" background.mode="1" background.color="536870912")
ellipse(band=detail x="200" y="30" width="80" height="40" brush.hatch="6" brush.color="65280" pen.style="0"
  pen.width="1" pen.color="16711680" background.mode="1" background.color="536870912")
)src";

// A navy column on silver, a grey line, a yellow rectangle lined in red and a green oval lined in blue.
class ShapesSheet : public PainterSheet {
protected:
    std::string_view source() const override { return with_shapes; }

    // The place in the model of the first object of a kind, the band order deciding where each stands.
    std::size_t first_of(DavObjectKind kind) const
    {
        // The distance from the start of the list gives the place that object() expects. If there
        // is no such object the place is one past the end, and at() then throws.
        const auto& objects = sheet->painter.model.objects;
        return static_cast<std::size_t>(std::ranges::find(objects, kind, &DavDesignObject::kind) - objects.begin());
    }

    void fill_pattern(std::size_t shape, int item)
    {
        // Opens the shape's popup and picks a pattern by its place, as the patterns are pictures.
        // The colours used for it are the ones the colour bar shows for this shape.
        ui.right_click(surface, middle(object(shape)));
        ASSERT_TRUE(ui.choose_menu({}, {"Fill Pattern"}));
        choose_nth(item);
    }
};

// An object right-clicked out of another's selection shows its colours on the colour bar and in its pop-up's
// colour menus while the pop-up is open: a line its pen colour as the text colour.
TEST_F(ShapesSheet, ARightClickedObjectShowsItsColoursInItsPopup)
{
    struct Clicked {
        DavObjectKind kind;
        std::string_view menu;
        std::int32_t text, background;
    };
    // What the bar calls text and background depends on the kind: for a line the text colour is
    // its pen, and for a shape the text colour is its fill and the background its line.
    const Clicked objects[] = {
        {DavObjectKind::Line, "Line", 0x808080, 0x20000000}, {DavObjectKind::Rectangle, "Fill", 0x00FFFF, 0x0000FF}};
    const int column = object(first_of(DavObjectKind::Column));
    for (const Clicked& clicked : objects) {
        SCOPED_TRACE(static_cast<int>(clicked.kind));
        // Selects the navy column before each case, so the bar starts from a colour that neither
        // the line nor the rectangle has, and a bar that is not updated is noticed.
        ui.click(surface, middle(column));
        ASSERT_EQ(dav_bar_color(*sheet, false), 0x800000) << "the navy column";
        const int target = object(first_of(clicked.kind));
        ui.right_click(surface, middle(target));
        ASSERT_EQ(gfd_selection(surface), std::vector<int>{target});
        EXPECT_EQ(dav_bar_color(*sheet, false), clicked.text);
        EXPECT_EQ(dav_bar_color(*sheet, true), clicked.background);

        // The checked swatch of Color > Line (a line's text colour) or Color > Fill (a shape's).
        const std::vector<HMENU> open = open_popup_menus();
        ASSERT_FALSE(open.empty());
        // Walks the open popup by labels, without their mnemonic marks, and gives a null menu if
        // there is none. Asking a null menu for items is harmless, so the inner and the outer call
        // can be nested.
        const auto submenu = [](HMENU menu, std::string_view label) -> HMENU {
            for (int n = 0; n < GetMenuItemCount(menu); ++n) {
                std::string text = GetMenuString(menu, n, MF_BYPOSITION);
                std::erase(text, '&');
                if (text == label)
                    return GetSubMenu(menu, n);
            }
            return {};
        };
        const HMENU colors = submenu(submenu(open.front(), "Color"), clicked.menu);
        ASSERT_TRUE(colors);
        std::vector<std::int32_t> checked;
        // Gathers all checked swatches and not just the first, so two marks at once would fail
        // too. The command numbers are turned back into colours for the comparison.
        for (int n = 0; n < GetMenuItemCount(colors); ++n)
            if (GetMenuState(colors, n, MF_BYPOSITION) & MF_CHECKED)
                checked.push_back(
                    static_cast<std::int32_t>(KVC_GETCOLORMENUITEM(context.get(), 3151, GetMenuItemID(colors, n))));
        EXPECT_EQ(checked, std::vector<std::int32_t>{clicked.text});
        if (clicked.kind == DavObjectKind::Line) {
            ASSERT_TRUE(ui.choose_menu({}, {"Color", "Line"}));
            ui.screenshot("gridform_painter_line_colors_1024", context->frame);
        }
        // Screenshots and searches leave a different number of menus open, so Escape is pressed
        // until none is left instead of a fixed number of times.
        while (!open_popup_menus().empty())
            ui.press(VK_ESCAPE);
    }
}

// A hatch is drawn in the line colour over the fill colour, so the fill colour is kept, and a Solid pattern
// afterwards fills in it again.
TEST_F(ShapesSheet, AFillPatternHatchesInTheLineColourOverTheFillColour)
{
    struct Shape {
        std::size_t object;
        int item, hatch;
        std::int32_t fill, line;
    };
    // Places 2 and 3 are the rectangle and the ellipse. Each line gives the item to choose, the
    // hatch it should store, and the shape's own fill and line colours, which both have to
    // survive.
    const Shape shapes[] = {{2, 2, 1, 0x00FFFF, 0x0000FF}, {3, 6, 3, 0x00FF00, 0xFF0000}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.object);
        fill_pattern(shape.object, shape.item);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        DavDesignObject stored = saved().objects.at(shape.object);
        EXPECT_EQ(stored.fill.hatch, shape.hatch);
        // With a hatch the colours change places in the source: the fill's colour becomes that of
        // the hatch lines, which is the line colour, and the real fill colour moves to the
        // background, made opaque so that it shows. For the rectangle that is red over yellow.
        EXPECT_EQ(stored.fill.color, shape.line);
        EXPECT_EQ(stored.background.mode, 2) << "opaque under the hatch";
        EXPECT_EQ(stored.background.color, shape.fill);
        EXPECT_EQ(stored.pen.color, shape.line);
        if (shape.object == 2) {
            ui.settle();
            ui.screenshot("gridform_painter_hatched_1024", context->frame);
            ui.resize(context->frame, 800, 600);
            ui.settle();
            ui.screenshot("gridform_painter_hatched_800", context->frame);
            ui.resize(context->frame, 1024, 768);
        }

        // Selected again after the column, the hatched shape brings its fill colour back to the colour bar.
        ui.click(surface, middle(object(0)));
        // Choosing Solid has to undo the exchange: the colour kept in the background goes back to
        // the fill, and the line colour stays what it was.
        fill_pattern(shape.object, 1); // Solid
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        stored = saved().objects.at(shape.object);
        EXPECT_EQ(stored.fill.hatch, 6);
        EXPECT_EQ(stored.fill.color, shape.fill);
        EXPECT_EQ(stored.pen.color, shape.line);
    }
}

// Under a Solid fill, a shape's line colour is also its opaque background, which shows between the dashes of its
// line; the fill and everything else stored stay as they were.
TEST_F(ShapesSheet, ALineColourUnderASolidFillIsAlsoTheOpaqueBackground)
{
    struct Shape {
        std::size_t object;
        std::string_view clause;
        COLORREF line;
    };
    const Shape shapes[] = {{2, "rectangle(", RGB(255, 0, 255)}, {3, "ellipse(", RGB(0, 255, 255)}};
    const auto stored_source = [&] {
        std::string stored;
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
        EXPECT_TRUE(library);
        if (library)
            EXPECT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
        return stored;
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.clause);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        // Both the model and the raw source are taken before the change. The model gives the old
        // values to look for, and the source is the text in which they are replaced.
        const DavDesignObject before = saved().objects.at(shape.object);
        std::string expected = stored_source();
        ui.right_click(surface, middle(object(shape.object)));
        ASSERT_TRUE(ui.choose_menu({}, {"Color", "Line"}));
        click_swatch(shape.line);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));

        const DavDesignObject stored = saved().objects.at(shape.object);
        EXPECT_EQ(stored.pen.color, static_cast<std::int32_t>(shape.line));
        EXPECT_EQ(stored.background.mode, 2) << "opaque";
        EXPECT_EQ(stored.background.color, static_cast<std::int32_t>(shape.line));
        EXPECT_EQ(stored.fill.hatch, before.fill.hatch);
        EXPECT_EQ(stored.fill.color, before.fill.color);

        // In the source, only the shape's pen colour and background change.
        const std::size_t at = expected.find(shape.clause);
        ASSERT_NE(at, std::string::npos);
        // A shape's clause has no closing bracket inside it, so the first one after its start is
        // its end. Keeping the replacements within this piece leaves equal attributes of other
        // objects alone.
        const std::size_t end = expected.find(')', at);
        std::string clause = expected.substr(at, end - at);
        const auto replace = [&](const std::string& from, const std::string& to) {
            const std::size_t found = clause.find(from);
            ASSERT_NE(found, std::string::npos) << from;
            clause.replace(found, from.size(), to);
        };
        const auto attribute = [](std::string_view key, std::int32_t value) {
            return std::string(key) + "=\"" + std::to_string(value) + "\"";
        };
        const auto line = static_cast<std::int32_t>(shape.line);
        // For the rectangle the mode goes from 1 to 2, and the background and the pen both get the
        // chosen colour. The new piece is then put back, and the complete source has to match.
        replace(attribute("background.mode", before.background.mode), attribute("background.mode", 2));
        replace(attribute("background.color", before.background.color), attribute("background.color", line));
        replace(attribute("pen.color", before.pen.color), attribute("pen.color", line));
        expected.replace(at, end - at, clause);
        EXPECT_EQ(stored_source(), expected);
    }
}

// Adds a list column to the note's definition, so a column that was stored with the
// DropDownListBox style can be compared with one that is given it during the test.
class StyledSheet : public PainterSheet {
protected:
    std::string_view source() const override { return with_note_and_list; }

    HWND style_dialog(std::size_t column, const std::string& style)
    {
        ui.right_click(surface, middle(object(column)));
        EXPECT_TRUE(ui.choose_menu({}, {"Edit Styles", style}));
        return GetActiveWindow();
    }
    // Presses OK and requires the dialog to be gone. If it stays, the text of the last message box
    // is put into the failure, as that usually says which entry was refused.
    void confirm(HWND dialog)
    {
        ui.click(GetDlgItem(dialog, IDOK));
        ui.settle();
        ASSERT_FALSE(IsWindow(dialog)) << (ui.boxes().empty() ? "" : ui.boxes().back().text);
    }
    // The raw text of the entry, for clauses whose presence or absence a loaded model would not
    // show.
    std::string stored_source()
    {
        std::string stored;
        LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
        EXPECT_TRUE(library);
        if (library)
            EXPECT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
        return stored;
    }
};

// A column keeps its focus rectangle through the styles that have none: the Edit and Edit Mask dialogs open with
// it shown, and store nothing of it when confirmed untouched.
TEST_F(StyledSheet, AColumnKeepsItsFocusRectangleThroughStylesWithout)
{
    constexpr int edit_focus = 128, mask_focus = 111;
    // The note column is given another style first; the list column was stored with one.
    HWND dialog = style_dialog(1, "DropDownListBox...");
    ASSERT_EQ(GetWindowText(dialog), "DropDownListBox Style");
    ui.click(GetDlgItem(dialog, 120), {60, 30});
    ui.type("Alpha\tA");
    confirm(dialog);
    ASSERT_TRUE(dav_style_is(sheet->painter.model.objects.at(1).column.style_word, DavStyleKind::DropDownListBox));

    struct Case {
        std::size_t column;
        const char* style;
        int focus;
    };
    // The note column goes back to the Edit style it had, and the stored list column to an Edit
    // Mask. Both come from a list style, once set in this session and once read from the library.
    for (const Case& next : {Case{1, "Edit...", edit_focus}, Case{2, "EditMask...", mask_focus}}) {
        SCOPED_TRACE(next.style);
        dialog = style_dialog(next.column, next.style);
        EXPECT_TRUE(IsDlgButtonChecked(dialog, next.focus));
        if (next.focus == mask_focus)
            ui.screenshot("gridform_painter_mask_after_list", dialog);
        confirm(dialog);
    }
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    ui.settle();
    const std::string stored = stored_source();
    EXPECT_THAT(stored, testing::HasSubstr("edit.limit=60"));
    EXPECT_THAT(stored, testing::HasSubstr("editmask."));
    // A focus rectangle that is shown is the normal case and has no clause. If the change of style
    // had lost it, a clause to switch it off would stand here.
    EXPECT_THAT(stored, testing::Not(testing::HasSubstr("focusrectangle")));
}

// Adds measuring tools to the painter's fixture: how wide the ink in an object is, and how wide a
// text would be in the same font. Comparing the two tells which text is shown without reading it.
class ComputedFieldSheet : public PainterSheet {
protected:
    std::string_view source() const override { return with_computed_field; }

    // Where an object's drawing runs on the white surface, as pixels from its left edge and to its right edge.
    struct Ink {
        int left_gap = 0, width = 0, right_gap = 0;
    };
    Ink ink(int id)
    {
        const GfdRect r = gfd_get_rect(surface, id);
        const POINT from = at({r.left, r.top}), to = at({r.right, r.bottom});
        // The bounds start crossed over, left at the far right and right at the far left, so the
        // first ink sets both. If they are still crossed at the end nothing was drawn, and a
        // record of zeros is returned.
        int left = to.x, right = from.x;
        for (int y = from.y; y < to.y; ++y)
            for (int x = from.x; x < to.x; ++x)
                if (ui.pixel(surface, {x, y}) != RGB(255, 255, 255))
                    left = std::min(left, x), right = std::max(right, x + 1);
        if (right <= left)
            return {};
        return {left - from.x, right - left, to.x - right};
    }
    int ink_width(int id) { return ink(id).width; }
    // The width of a text in 8 points of a face, that of the objects here.
    static int text_width(std::string_view text, std::string_view face = "Arial")
    {
        const MemoryDC dc({}, SIZE{1, 1});
        // Eight points at 96 pixels to the inch are 8 * 96 / 72 = 10.7, rounded to 11. The minus
        // sign asks for the height of the characters and not of the whole line.
        const HFONT font = CreateFontIndirect(LOGFONT{.lfHeight = -11, .lfFaceName = std::string(face)});
        const HFONT old = SelectObject(dc, font);
        const int width = GetTextExtent(dc, text).cx;
        // The old font has to be selected again first, since a font must not be deleted while a
        // device context still uses it.
        SelectObject(dc, old);
        DeleteObject(font);
        return width;
    }
};

TEST_F(ComputedFieldSheet, ANamedComputedFieldShowsItsExpressionAndAColumnItsName)
{
    ui.settle();
    ui.screenshot("gridform_painter_computed_field_1024", context->frame);
    const int computed = object(1);
    // Three pixels are allowed, because the width of a text by its font includes space at the ends
    // that carries no ink. The name "c" would be far narrower than that.
    EXPECT_NEAR(ink_width(computed), text_width("amount * 1000 + 5"), 3) << "its expression, not its name";
    EXPECT_NEAR(ink_width(object(0)), text_width("code"), 3);

    // The definition dialog's new expression is what the field then shows.
    ui.double_click(surface, middle(computed));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Computed Field Definition");
    ui.press('A', with_control);
    // The field is already named, and the new expression has another width than the old one. That
    // the width follows it shows that the surface was refreshed and not only the model.
    ui.type("amount + 1");
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    ui.click(surface, {700, 400}); // nothing selected, so that no handles show
    EXPECT_EQ(sheet->painter.model.objects.at(1).name, "c");
    EXPECT_NEAR(ink_width(object(1)), text_width("amount + 1"), 3);
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_computed_field_800", context->frame);
}

// The blob's frame is 120 by 40, much larger than its word, so centring can be measured by the
// gaps on either side.
constexpr std::string_view with_blob = R"src(release 3;
gridform(units=1 processing=0)
detail(height=60 color="536870912")
table(column=(type=char(10) name=code dbname="t.code") column=(type=blob name=photo dbname="t.photo"))
column(band=detail id=1 x="10" y="4" width="60" height="16" tabsequence=10 font.face="Arial" font.height="-8")
tableblob(band=detail x="100" y="4" width="120" height="40" table="t" keyclause="code = :code" template="" id=2
  border="0" oleclass="Paint" clientname="code" name=photo)
)src";

// Takes over the ink measuring of the computed field's fixture and changes only the definition.
class BlobSheet : public ComputedFieldSheet {
protected:
    std::string_view source() const override { return with_blob; }
};

// A blob has no rows to draw on the surface, so it shows the word "Blob", underlined and centred.
TEST_F(BlobSheet, ABlobShowsItsWordCentredAndUnderlined)
{
    ui.settle();
    const int blob = object(1);
    const Ink drawn = ink(blob);
    EXPECT_NEAR(drawn.width, text_width("Blob", "Helv"), 3) << "the word, not only the border";
    // The gaps may differ by two pixels, for an odd remainder and for the first and last letter's
    // own space.
    EXPECT_NEAR(drawn.left_gap, drawn.right_gap, 2);
    const GfdRect r = gfd_get_rect(surface, blob);
    const POINT top = at({r.left, r.top});
    int underlined = 0; // a row of ink under the word, as wide as it
    for (int y = top.y; y < top.y + 20; ++y) {
        int run = 0;
        // Counts the ink in each of the first twenty rows, within the word's own width, and keeps
        // the fullest. Letters leave gaps in a row, so only a line under the word can fill nearly
        // all of it.
        for (int x = top.x + drawn.left_gap; x < top.x + drawn.left_gap + drawn.width; ++x)
            run += ui.pixel(surface, {x, y}) != RGB(255, 255, 255);
        underlined = std::max(underlined, run);
    }
    EXPECT_GE(underlined, drawn.width - 2);
    ui.screenshot("gridform_painter_blob_1024", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_blob_800", context->frame);
}

// The Gridform is one graph and nothing else, so object(0) is the graph. The tests ask the graph
// engine itself where its parts are, instead of relying on fixed places.
class GraphStyleSheet : public PainterSheet {
protected:
    std::string_view source() const override { return sales_graph; }

    // A point of the graph that the graph engine takes for the element, in the surface's client pixels.
    std::optional<POINT> point_of(BgrObjectKind element)
    {
        const int graph = object(0);
        // The handle belongs to the surface's live graph, which may be missing. In that case there
        // is no point to give, and the caller's assertion stops the test.
        const BgrGraph* live = gfd_graph_handle(surface, graph);
        if (!live)
            return std::nullopt;
        const GfdRect r = gfd_get_rect(surface, graph);
        const POINT corner = at({r.left, r.top});
        // Tries every second pixel both ways, from the top left corner, until the engine names the
        // wanted part. The engine counts from the graph's corner, so that corner is added again
        // for the mouse.
        for (int y = 0; y < r.bottom - r.top; y += 2)
            for (int x = 0; x < r.right - r.left; x += 2) {
                BgrObjectKind kind = BgrObjectKind::none;
                BGR_GETPAINTEROBJECT(live, {x, y}, kind);
                if (kind == element)
                    return POINT{corner.x + x, corner.y + y};
            }
        return std::nullopt;
    }
};

TEST_F(GraphStyleSheet, TheGraphShowsSampleDataAndItsDataDialogKeepsEveryRow)
{
    ui.settle();
    ui.screenshot("gridform_painter_graph_style", context->frame);
    BgrGraph* live = gfd_graph_handle(surface, object(0));
    ASSERT_TRUE(live);
    // The surface has no data, so the graph is filled with a sample: three series over five
    // categories, because the definition names a series.
    EXPECT_EQ(BGR_GETSERIESCOUNT(live), 3) << "sample data with series";
    EXPECT_EQ(BGR_GETCATEGORYCOUNT(live), 5);

    // The own graph's menu offers the Gridform's units; Data... cannot narrow its rows.
    ui.right_click(surface, middle(object(0)));
    ASSERT_TRUE(ui.choose_menu({}, {"Data..."}));
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Graph Data");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 114)));
    ui.screenshot("gridform_painter_graph_style_data", context->frame);
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_graph_style_data_800", context->frame);
    ui.press(VK_RETURN);
    ASSERT_NE(GetActiveWindow(), dialog);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    // The definition was opened with a range of -1. As the control for it is greyed, confirming
    // the dialog stores 0, the range of all rows, whatever stood there before.
    EXPECT_EQ(saved().objects.at(0).graph.range, 0);
    ui.right_click(surface, middle(object(0)));
    ui.screenshot("gridform_painter_graph_style_menu");
    ASSERT_TRUE(ui.choose_menu({}, {"Units", "1/1000 inch"}));
    EXPECT_EQ(sheet->painter.model.units, 2);

    // Without a series the sample has one.
    sheet->painter.model.objects.at(0).graph.series.clear();
    dav_refresh_view(sheet->view);
    live = gfd_graph_handle(surface, object(0));
    ASSERT_TRUE(live);
    EXPECT_EQ(BGR_GETSERIESCOUNT(live), 1);
}

TEST_F(GraphStyleSheet, AControlCharacterTypedOnTheGraphKeepsItsTitle)
{
    ui.click(surface, middle(object(0)));
    // The graph's title is edited through the same text box as a text object's. A control
    // character passed on to the box would replace "Sales" as soon as it arrived.
    ui.press('S', with_control);
    EXPECT_EQ(GetWindowText(SYS_GET_STYLEBAR_CONTROL(*context, window, sys_style_text)), "Sales");
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    std::string stored;
    LibraryHandle library = LMI_OPEN_LIBRARY(name.library, LibraryMode::read);
    ASSERT_TRUE(library);
    ASSERT_EQ(lmi_load_entry(*library, "d_orders.srd", stored), LmiResult::ok);
    // Checked in the raw source with its quotation marks, so that nothing can have been added to
    // the title unseen.
    EXPECT_THAT(stored, testing::HasSubstr(" title=\"Sales\""));
}

// A graph drawn at its own size is framed and hit where it is drawn; sized to the display it fills the surface.
TEST_F(GraphStyleSheet, TheGraphIsHitAndFramedWhereItIsDrawn)
{
    ui.settle();
    // Not constant: the number is fetched again after Size to Display, which gives the object a
    // new one.
    int graph = object(0);
    // The first black from the top, clear of the selection's handles, is the title's.
    const auto drawn_title = [&]() -> std::optional<POINT> {
        const GfdRect r = gfd_get_rect(surface, graph);
        const RECT client = GetClientRect(surface);
        // Begins eight pixels down and keeps eight from both sides, so that the selection's black
        // handles are not taken for the title. The point returned is a little inside the letter
        // that was found.
        for (int y = at({0, r.top}).y + 8; y < client.bottom; ++y)
            for (int x = 8; x < std::min<int>(client.right, r.right - r.left) - 8; ++x)
                if (ui.pixel(surface, {x, y}) == RGB(0, 0, 0))
                    return POINT{x + 2, y + 4};
        return std::nullopt;
    };
    // The right click makes the sheet note which part of the graph it hit. The number is read
    // while the menu is open, because it does not stay once the work on the part has ended.
    const auto element_at = [&](POINT point) {
        ui.right_click(surface, point);
        const int element = sheet->graph_element;
        ui.press(VK_ESCAPE);
        return static_cast<BgrObjectKind>(element);
    };
    ui.click(surface, middle(graph));
    const GfdRect own = gfd_get_rect(surface, graph);
    EXPECT_EQ(std::pair(own.right - own.left, own.bottom - own.top), std::pair(600, 360)) << "its own size";
    ui.screenshot("gridform_painter_graph_style_selected", context->frame);
    std::optional<POINT> title = drawn_title();
    ASSERT_TRUE(title);
    EXPECT_EQ(element_at(*title), BgrObjectKind::title) << title->x << "," << title->y;
    // The strip above the title belongs to no part, so the graph as a whole is reported there.
    // Together with the title it shows that drawing and hit testing use the same place.
    EXPECT_EQ(element_at({title->x, at({0, own.top}).y + 2}), BgrObjectKind::graph) << "nothing drawn above it";

    ui.right_click(surface, middle(graph));
    ASSERT_TRUE(ui.choose_menu({}, {"Size to Display"}));
    ui.settle();
    // The title is searched for afresh in the new size. If the graph were hit at its old size and
    // drawn at the new one, the two would no longer agree.
    graph = object(0);
    const GfdRect filling = gfd_get_rect(surface, graph);
    EXPECT_EQ(filling.right - filling.left, GetClientRect(surface).right) << "as wide as the surface";
    ui.screenshot("gridform_painter_graph_style_sized_to_display", context->frame);
    title = drawn_title();
    ASSERT_TRUE(title);
    EXPECT_EQ(element_at(*title), BgrObjectKind::title) << title->x << "," << title->y;
    ui.resize(context->frame, 800, 600);
    ui.settle();
    ui.screenshot("gridform_painter_graph_style_sized_to_display_800", context->frame);
}

TEST_F(GraphStyleSheet, AnAxisAndAnAxisLabelHaveMenusThatOpenTheAxisDialog)
{
    ui.settle();
    struct Case {
        BgrObjectKind element;
        std::string item;
    };
    for (const Case& c : {Case{BgrObjectKind::value_label, "Label..."}, Case{BgrObjectKind::value_axis, "Axis..."},
             Case{BgrObjectKind::category_label, "Label..."}}) {
        // The engine is asked for the place in each case, because the label changed in the first
        // one can shift the parts of the graph.
        const std::optional<POINT> point = point_of(c.element);
        ASSERT_TRUE(point) << static_cast<int>(c.element);
        ui.right_click(surface, *point);
        ui.screenshot("gridform_painter_graph_axis_menu", context->frame);
        ASSERT_TRUE(ui.choose_menu({}, {c.item})) << static_cast<int>(c.element);
        const HWND dialog = GetActiveWindow();
        EXPECT_NE(dialog, context->frame);
        EXPECT_NE(GetWindowText(dialog).find("Axis"), std::string::npos) << GetWindowText(dialog);
        ui.screenshot("gridform_painter_graph_axis_dialog", context->frame);
        // Only the value axis gets a new label; the other dialogs are left with Escape. What is
        // stored at the end can therefore come from this one alone.
        if (c.element == BgrObjectKind::value_label) {
            ui.type("Revenue"); // the label's text is selected
            ui.press(VK_RETURN);
        } else {
            ui.press(VK_ESCAPE);
        }
        // Confirmed or cancelled, the dialog must leave no part selected, or the next command
        // would go to an axis instead of the graph.
        EXPECT_EQ(sheet->graph_element, 0);
    }
    // The legend's menu moves it.
    ui.right_click(surface, *point_of(BgrObjectKind::legend));
    ASSERT_TRUE(ui.choose_menu({}, {"Position", "Left"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGraphPart stored = saved().objects.at(0).graph;
    EXPECT_EQ(dav_graph_attribute(stored, "values.label"), "Revenue");
    EXPECT_EQ(dav_graph_attribute(stored, "legend"), "1");
}

// An autoscaled axis's range is computed from the data each time the graph is drawn: confirming its dialog
// unchanged stores nothing for it.
TEST_F(GraphStyleSheet, AnAutoscaledAxisConfirmedUnchangedStoresNoRange)
{
    ui.settle();
    for (const auto& [element, axis] :
        {std::pair{BgrObjectKind::value_axis, "values."}, std::pair{BgrObjectKind::category_axis, "category."}}) {
        const std::optional<POINT> point = point_of(element);
        ASSERT_TRUE(point) << axis;
        ui.right_click(surface, *point);
        ASSERT_TRUE(ui.choose_menu({}, {"Axis..."})) << axis;
        // The dialog shows the range that was worked out for the sample data. Storing it would
        // freeze the sample's numbers into the definition, so a confirmed but unchanged dialog has
        // to leave both limits out.
        ui.press(VK_RETURN);
        ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
        const DavGraphPart stored = saved().objects.at(0).graph;
        for (const char* range : {"minimumvalue", "maximumvalue"})
            EXPECT_EQ(dav_graph_attribute(stored, std::string(axis) + range), std::nullopt) << axis << range;
    }
    // Without autoscale the range typed is the axis's own.
    ui.right_click(surface, *point_of(BgrObjectKind::value_axis));
    ASSERT_TRUE(ui.choose_menu({}, {"Axis..."}));
    // Alt+A switches autoscale off, and Alt+N goes to the minimum. With autoscale off the range is
    // the user's, so this time the number typed has to be stored, together with the switch itself.
    ui.press('A', with_alt);
    ui.press('N', with_alt);
    ui.type("100");
    ui.press(VK_RETURN);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Save"}));
    const DavGraphPart stored = saved().objects.at(0).graph;
    EXPECT_EQ(dav_graph_attribute(stored, "values.autoscale"), "0");
    EXPECT_EQ(dav_graph_attribute(stored, "values.minimumvalue"), "100");
}

} // namespace
} // namespace kv::test
