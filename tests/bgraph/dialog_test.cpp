// The graph dialogs, worked as a user would, with the real control kit.
#include "bgraph/dialogs/controls.h"
#include "bgraph/graph_dialogs.h"
#include "bgraph/model/graph_record.h"
#include "frame/context.h"
#include "graph_fixture.h"
#include "painters/kit/kit.h"
#include "platform/controls/combo_box.h"
#include "platform/gdi/scoped.h"
#include "platform/user/input.h"
#include "platform/user/scroll_bar.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <functional>

namespace kv::test {
namespace {

namespace id = bgr_control;
using enum BgrGraphType;

// Each test drives a dialog that is still running: open starts it through the UiDriver and
// returns, the test types and clicks, and the dialog's return value lands in result. The helpers
// look controls up in the active window, so after a nested dialog opens or closes the same calls
// reach whichever one is then in front.
class GraphDialogs : public testing::Test {
protected:
    GraphDialogs() { kvc_init_library(); }

    template <typename Dialog>
    void open(BgrGraphType type, Dialog dialog)
    {
        // The new graph replaces the one of an earlier open, to which the request held a bare
        // pointer, so the earlier dialog must have ended by now. The request is bound again on the
        // next line for the same reason.
        graph = make_graph(type, {{1, 2, 3}, {4, 5, 6}});
        request.graph = graph.get();
        ui.start([this, dialog] { result = dialog({}, request); });
    }

    static HWND item(int control) { return GetDlgItem(GetActiveWindow(), control); }

    // The text replaces what the field held. A tab at its end leaves the field, which has the
    // entry checked, and a newline presses Enter, which asks the dialog to close.
    void enter(int control, std::string_view text)
    {
        focus_dialog_item(GetActiveWindow(), control);
        ui.type(text);
    }

    void step(int control, int key = VK_DOWN)
    {
        focus_dialog_item(GetActiveWindow(), control);
        ui.press(key);
    }

    // A coarse copy of what a control shows.
    std::vector<COLORREF> look_of(int control)
    {
        // Sampling one pixel in five each way keeps this quick: an area of 100 by 50 gives 20
        // times 10 samples. A change that falls between the samples goes unseen, so tests should
        // make changes that cover some ground.
        std::vector<COLORREF> pixels;
        const RECT area = GetClientRect(item(control));
        for (int y = 0; y < area.bottom; y += 5) {
            for (int x = 0; x < area.right; x += 5)
                pixels.push_back(ui.pixel(item(control), {x, y}));
        }
        return pixels;
    }

    BgrGraphPtr graph;
    BgrDialogRequest request{.name = "gr_1", .may_rename = true};
    // Empty until a first dialog returns. Opening another does not clear it, so a test that asks
    // whether a later dialog has ended must reset it first.
    std::optional<int> result;
    // Declared last and so destroyed first, while the graph and the request that a started dialog
    // refers to still exist.
    UiDriver ui;
};

TEST_F(GraphDialogs, OnlyOkAppliesWhatThePreviewShowed)
{
    // Cancel has to come first: the request outlives both rounds, and after OK its name would be
    // gr_sales, no longer the gr_1 that a cancelled round expects.
    for (const int button : {IDCANCEL, IDOK}) {
        open(column, BGR_GRAPHDEFDLG);
        // A flat column has no view to turn, and a request without an environment offers no help.
        // The view button is clicked further down, once a 3D type is chosen.
        EXPECT_FALSE(IsWindowEnabled(item(id::view_button)) || IsWindowEnabled(item(id::definition_help)));
        const auto before = look_of(id::definition_preview);
        enter(id::name, "gr_sales");
        enter(id::title, "Sales");
        enter(id::spacing, "30\t");
        EXPECT_NE(look_of(id::definition_preview), before);

        ui.click(item(id::type_button));
        ui.press(VK_DOWN);
        ui.screenshot("graph_gallery", GetActiveWindow());
        ui.press(VK_RETURN);
        // This opens the view dialog on top, so the next two calls find their controls there, and
        // its OK returns to the definition dialog without applying anything to the graph yet.
        ui.click(item(id::view_button));
        step(id::rotation_bar, VK_NEXT);
        ui.click(item(IDOK));
        ui.click(item(id::value_button));
        // The newline closes the axis dialog, so the legend on the next line is looked up in the
        // definition dialog again.
        enter(id::axis_label, "Units\n");
        step(id::legend);
        ui.screenshot("graph_definition", GetActiveWindow());
        ui.click(item(button));

        const bool applied = button == IDOK;
        EXPECT_EQ(result, applied ? bgr_dialog_accepted : bgr_dialog_cancelled);
        EXPECT_EQ(request.name, applied ? "gr_sales" : "gr_1");
        EXPECT_EQ(BGR_GETTITLE(graph.get()), applied ? "Sales" : "(None)");
        EXPECT_EQ(BGR_GETGAP(graph.get()), applied ? 30 : 100);
        EXPECT_EQ(BGR_GETGRAPHTYPE(graph.get()), applied ? column_3d : column);
        // One page on the bar is ten degrees, from -20 to -10.
        EXPECT_EQ(BGR_GETROTATION(graph.get()), applied ? -10 : -20);
        EXPECT_EQ(BGR_GETAXISLABEL(graph.get(), BgrAxisKind::value), applied ? "Units" : "(None)");
        EXPECT_EQ(BGR_GETLEGEND(graph.get()), applied ? BgrLegendPosition::top : BgrLegendPosition::bottom);
    }
}

TEST_F(GraphDialogs, AGraphWithoutDataIsPreviewedWithTestData)
{
    // Built here because open gives its graph two series, and the preview falls back to test data
    // when there are none.
    graph = make_graph(column);
    request.graph = graph.get();
    ui.start([this] { result = BGR_GRAPHDEFDLG({}, request); });
    EXPECT_THAT(look_of(id::definition_preview), testing::Contains(RGB(255, 0, 0)));
    ui.press(VK_RETURN);
    EXPECT_EQ(result, bgr_dialog_accepted);
    // The test data belongs to the preview alone; accepting the dialog must not leave it in the
    // graph.
    EXPECT_EQ(BGR_GETSERIESCOUNT(graph.get()), 0);
}

TEST_F(GraphDialogs, BadEntriesKeepTheDialogOpen)
{
    request.check_name = [](std::string_view name, void*) { return name != "taken"; };
    open(column, BGR_GRAPHDEFDLG);
    enter(id::spacing, "1500\t");
    // An assertion that ends the test, since the next line reads the first box.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Entry '1500' not valid!\n\nGap must be a whole percentage.");
    EXPECT_EQ(GetFocus(), item(id::spacing));
    enter(id::name, "taken\n");
    EXPECT_FALSE(result);
    // A refused name keeps the dialog open without a message of its own, so the count stays at the
    // one box for the gap.
    EXPECT_EQ(ui.boxes().size(), 1u);
    ui.type("free\n");
    // The gap ends at 999, neither the 1500 that was typed nor the 100 it started from.
    EXPECT_EQ(BGR_GETGAP(graph.get()), 999);
}

TEST_F(GraphDialogs, TheViewTurnsWithItsBars)
{
    open(area_3d, BGR_GRAPH3DDLG);
    const auto before = look_of(id::view_preview);
    step(id::elevation_bar, VK_NEXT);
    step(id::perspective_bar, VK_UP);
    EXPECT_NE(look_of(id::view_preview), before);
    ui.screenshot("graph_view", GetActiveWindow());
    enter(id::depth, "5\n");
    EXPECT_EQ(ui.boxes().size(), 1u);
    // No control is focused first: after the message the depth field still has the focus, and
    // typing replaces the 5.
    ui.type("60\n");
    EXPECT_EQ(result, bgr_dialog_accepted);
    EXPECT_EQ(BGR_GETELEVATION(graph.get()), 30);
    EXPECT_EQ(BGR_GETPERSPECTIVE(graph.get()), 3);
    EXPECT_EQ(BGR_GETDEPTH(graph.get()), 60);
}

TEST_F(GraphDialogs, AnAxisTakesAnOrderedRange)
{
    open(column, BGR_GRAPHAXDLG);
    EXPECT_FALSE(IsWindowEnabled(item(id::minimum)));
    ui.click(item(id::autoscale));
    step(id::major_grid);
    step(id::major_ticks);
    enter(id::maximum, "300");
    // Equal ends are refused as well, so 300 to 300 brings the message, while the 200 typed next
    // into the same field passes.
    enter(id::minimum, "300\n");
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.ends_with("less than Maximum Value."));
    ui.screenshot("graph_axis", GetActiveWindow());
    ui.type("200\n");
    BgrAxisValues values;
    BGR_GETAXISVALUES(graph.get(), BgrAxisKind::value, values);
    EXPECT_EQ(std::pair(values.minval, values.maxval), std::pair(200.0, 300.0));
    EXPECT_EQ(values.majorgridline, BgrLineStyle::solid);
    EXPECT_EQ(values.majortic, BgrTick::inside);
}

TEST_F(GraphDialogs, TheValueListOffersWhatTheGraphTypeImplies)
{
    const std::pair<BgrGraphType, std::string_view> cases[] = {
        {column, "Actual"}, {stacked_solid_bar, "Cumulative"}, {pie_3d, "Percentage"}};
    for (const auto& [type, implied] : cases) {
        graph = make_graph(type, {{1, 2, 3}});
        // The flag is set for all three types, yet a plain column still offers Actual: the type
        // decides what the list holds.
        BGR_SETSTACKED(graph.get(), true);
        request.graph = graph.get();
        ui.start([this] { result = BGR_GRAPHAXDLG({}, request); });
        EXPECT_EQ(SendMessage(item(id::value_type), CB_GETCOUNT), 1);
        EXPECT_EQ(combo_text(item(id::value_type), 0), implied);
        ui.press(VK_ESCAPE);
        EXPECT_EQ(result, bgr_dialog_cancelled);
    }
}

TEST_F(GraphDialogs, ACategoryAxisHasNoRangeToCheck)
{
    request.axis = BgrAxisKind::category;
    open(bar, BGR_GRAPHAXDLG);
    EXPECT_FALSE(IsWindowEnabled(item(id::autoscale)));
    ui.press(VK_RETURN);
    EXPECT_EQ(result, bgr_dialog_accepted);
}

TEST_F(GraphDialogs, TheGalleryIsWorkedByKeysAndDoubleClicks)
{
    open(scatter, BGR_GRAPHGALLERYDLG);
    ui.press(VK_RIGHT);
    ui.press(VK_DOWN);
    ui.press(VK_RETURN);
    EXPECT_EQ(BGR_GETGRAPHTYPE(graph.get()), stacked_solid_column);
    open(scatter, BGR_GRAPHGALLERYDLG);
    // A double click picks the type and accepts the dialog in one go, with no OK pressed.
    ui.double_click(item(id::first_type), {10, 10});
    EXPECT_EQ(BGR_GETGRAPHTYPE(graph.get()), area);
}

TEST_F(GraphDialogs, TheGraphsOwnTypeChangesNothing)
{
    graph = make_graph(line, {{1, 2}});
    // Drawn before the gallery opens, so that a dirty flag at the end would have to come from the
    // dialog.
    const MemoryDC dc({}, graph_size);
    BGR_SHOWGRAPH(graph.get(), dc, 0, 0, graph_size.cx, graph_size.cy);
    request.graph = graph.get();
    ui.start([this] { result = BGR_GRAPHGALLERYDLG({}, request); });
    ui.press(VK_RETURN);
    EXPECT_EQ(result, bgr_dialog_accepted);
    EXPECT_FALSE(graph->dirty);
}

// Help binds the frame by name and hands it the environment and the dialog's keyword.
TEST_F(GraphDialogs, HelpShowsTheDialogsTopicThroughTheFrame)
{
    const SysPainterContext environment;
    request.environment = const_cast<SysPainterContext*>(&environment);
    const struct {
        std::function<int(HWND, BgrDialogRequest&)> dialog;
        int help;
        std::string_view keyword;
    } cases[] = {
        {BGR_GRAPHDEFDLG, id::definition_help, "graph definition"},
        {BGR_GRAPHTEXTDLG, id::text_help, "graph text style"},
    };
    for (const auto& row : cases) {
        open(column, row.dialog);
        ASSERT_TRUE(IsWindowEnabled(item(row.help))) << row.keyword;
        ui.click(item(row.help));
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().caption, "Korvane Help");
        EXPECT_EQ(ui.boxes().back().text, fmt::format("There is no help for \"{}\".", row.keyword));
        ui.click(item(IDCANCEL));
        EXPECT_TRUE(result.has_value()) << "the dialog stays open after Help";
        // Without this the second round would find the first round's value and pass even if its
        // dialog had not ended.
        result.reset();
    }
}

TEST_F(GraphDialogs, ATextStyleChangesOnOk)
{
    request.text = BgrTextCode::value_axis;
    for (const int button : {IDCANCEL, IDOK}) {
        open(column, BGR_GRAPHTEXTDLG);
        EXPECT_EQ(GetWindowText(GetActiveWindow()), "Text for Value Axis");
        EXPECT_FALSE(IsWindowEnabled(item(font_dialog::size_combo)));
        const auto before = look_of(id::text_sample);
        ui.click(item(id::auto_size));
        enter(font_dialog::size_combo, "18");
        step(id::rotation);
        step(id::text_color);
        enter(id::format, "$#,##0");
        EXPECT_NE(look_of(id::text_sample), before);
        ui.screenshot("graph_text", GetActiveWindow());
        ui.click(item(button));

        const bool applied = button == IDOK;
        BgrDisplayAttributes style;
        BGR_GETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::value_axis, style);
        EXPECT_EQ(result, applied ? bgr_dialog_accepted : bgr_dialog_failed);
        // Eighteen points at 96 dots per inch are 18 * 96 / 72 = 24 pixels, negative because GDI
        // then takes it as the height of the characters. The escapement below is in tenths of a
        // degree, so 450 is 45 degrees.
        EXPECT_EQ(style.font.lfHeight, applied ? -24 : 0);
        EXPECT_EQ(style.font.lfEscapement, applied ? 450 : 0);
        EXPECT_EQ(style.format, applied ? "$#,##0" : "[General]");
        EXPECT_EQ(style.text_color != 0, applied);
        EXPECT_TRUE(style.background_color & bgr_transparent);
    }
}

TEST_F(GraphDialogs, AFormatThatDoesNotCompileIsNotStored)
{
    request.text = BgrTextCode::value_axis;
    open(column, BGR_GRAPHTEXTDLG);
    enter(id::format, "[red");
    ui.click(item(IDOK));
    // OK still succeeds and shows no message; the unclosed bracket merely leaves the old format in
    // place.
    EXPECT_EQ(result, bgr_dialog_accepted);
    EXPECT_THAT(ui.boxes(), testing::IsEmpty());
    BgrDisplayAttributes style;
    BGR_GETDISPLAYATTRIBUTES(graph.get(), BgrTextCode::value_axis, style);
    EXPECT_EQ(style.format, "[General]");
}

TEST_F(GraphDialogs, SavingAsksForAName)
{
    // Wrapped to fit open, which passes a window and a request. The graph is read through the
    // fixture when the call runs, after open has built the new one.
    const auto save = [this](HWND, const BgrDialogRequest&) { return BGR_SAVEAS(graph.get(), "", 0); };
    open(column, save);
    ui.press(VK_ESCAPE);
    EXPECT_EQ(result, 1);
    open(column, save);
    ui.click(item(id::headers));
    enter(file_dialog::name_edit, "data.txt\n");
    EXPECT_EQ(result, bgr_done);
    EXPECT_TRUE(read_file(scratch_path("data.txt")).starts_with("(None)\t(None)\t(None)\r\nS1\tA\t1\r\n"));
}

} // namespace
} // namespace kv::test
