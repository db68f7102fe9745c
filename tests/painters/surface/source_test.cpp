// The source text of painted windows: its form to the byte, and that the compiler and a run read it
// back as it was painted.
#include "surface_fixture.h"

#include "painters/surface/editing/services.h"
#include "painters/surface/source_lines.h"
#include "platform/gdi/font.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The size is negated and not converted for the device: arial(10) gives a height of -10, which the
// source shows as TextSize=-10. A negative height asks for character height instead of cell
// height.
LOGFONT arial(int points)
{
    LOGFONT font;
    font.lfHeight = -points;
    font.lfWeight = 400;
    // These two flags become the FontPitch=Variable! and FontFamily=Swiss! lines.
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    font.lfFaceName = "Arial";
    return font;
}

// The window of the first worked example: a titled main window with a default button and an edit.
void paint_customer_window(PaintedObject& painted)
{
    KvwsMainObject& object = painted.object;
    object.entry_name = object.class_name = "w_main";
    object.title = "Customer";
    // Positions and sizes are in pixels, while the source has its own units. In these tests n
    // pixels are written as 4n + 1, so x 27 becomes X=109 and width 313 becomes Width=1253.
    object.x = 27;
    object.y = 12;
    object.width = 313;
    object.height = 151;
    // The rectangle holds edges, but the source wants a size: 272 - 210 is 62 pixels, written as
    // Width=249, and 133 - 106 is 27, written as Height=109.
    KvwsControl& ok = painted.place(kvws_tool_command_button, "cb_ok", {210, 106, 272, 133});
    ok.record->text = "OK";
    ok.record->tab_order = 10;
    ok.record->font_description = arial(10);
    ok.set(kvws_default_button, true);
    KvwsControl& name = painted.place(kvws_tool_single_line_edit, "sle_name", {18, 14, 180, 37});
    name.record->tab_order = 20;
    name.record->border_style = sys::BorderStyle::StyleLowered;
    name.record->back_color = 16777215;
    name.record->font_description = arial(10);
}

TEST(WindowSource, ANewWindowWritesWhatDiffersFromTheDefaults)
{
    PaintedObject painted;
    paint_customer_window(painted);
    const KvwsObjectSource source = painted.source();

    // The forward part names the window and its controls before any of them is defined, so the
    // definitions can refer to each other.
    EXPECT_EQ(source.forward,
        crlf("global type w_main from Window\nend type\n"
             "type cb_ok from commandbutton within w_main\nend type\n"
             "type sle_name from singlelineedit within w_main\nend type\n"));
    // After its properties the window declares one variable for each control, with the same name
    // as the control's type. The global variable of the window follows the end of the type.
    EXPECT_EQ(source.object.definition,
        crlf("global type w_main from Window\nint X=109\nint Y=49\nint Width=1253\nint Height=605\n"
             "boolean TitleBar=true\nstring Title=\"Customer\"\nboolean ControlMenu=true\nboolean MinBox=true\n"
             "boolean MaxBox=true\nboolean Resizable=true\ncb_ok cb_ok\nsle_name sle_name\nend type\n"
             "global w_main w_main\n"));
    // Each control is created before the Control array lists it. The & continues the statement on
    // the next line, so it follows every entry but the last.
    EXPECT_EQ(source.object.create,
        crlf("on w_main.create\nthis.cb_ok=create cb_ok\nthis.sle_name=create sle_name\n"
             "this.Control[]={ this.cb_ok,&\nthis.sle_name}\nend on\n"));
    EXPECT_EQ(source.object.destroy, crlf("on w_main.destroy\ndestroy(this.cb_ok)\ndestroy(this.sle_name)\nend on\n"));
    ASSERT_EQ(source.controls.size(), 2u);
    // Controls are written in the order in which they were placed, which is also their order in
    // the Control array.
    EXPECT_EQ(source.controls[0].definition,
        crlf("type cb_ok from commandbutton within w_main\nint X=841\nint Y=425\nint Width=249\nint Height=109\n"
             "int TabOrder=10\nstring Text=\"OK\"\nboolean Default=true\nint TextSize=-10\nint Weight=400\n"
             "string FaceName=\"Arial\"\nFontFamily FontFamily=Swiss!\nFontPitch FontPitch=Variable!\nend type\n"));
    EXPECT_EQ(source.controls[1].definition,
        crlf("type sle_name from singlelineedit within w_main\nint X=73\nint Y=57\nint Width=649\nint Height=93\n"
             "int TabOrder=20\nBorderStyle BorderStyle=StyleLowered!\nlong BackColor=16777215\nint TextSize=-10\n"
             "int Weight=400\nstring FaceName=\"Arial\"\nFontFamily FontFamily=Swiss!\n"
             "FontPitch FontPitch=Variable!\nend type\n"));
}

TEST(WindowSource, AnInheritedWindowWritesWhatDiffersFromItsAncestor)
{
    PaintedObject painted;
    KvwsMainObject& object = painted.object;
    // This style is set before the copy is made, so both sides have it and it gives no line.
    object.style = WS_BORDER | WS_SYSMENU;
    // The copy is the state to compare with. Everything changed from here on, such as the caption
    // and the title, counts as a difference, while position and size stay equal and are not
    // written.
    auto ancestor = std::make_shared<KvwsMainObject>(object);
    object.entry_name = object.class_name = "w_child";
    object.ancestor_name = "w_base";
    object.set(kvws_object_inherited, true);
    object.saved_copy = ancestor;
    object.style |= WS_CAPTION;
    object.title = "Child";

    KvwsControl& ok = painted.place(kvws_tool_command_button, "cb_ok", {210, 106, 272, 133});
    ok.ancestor = std::make_shared<KvwsControl>(ok);
    // Copying the control copies only the pointer to its record. Without a record of its own, the
    // ancestor would also change to "Close" below, and no difference would be left to write.
    ok.ancestor->record = std::make_shared<FnControlRecord>(*ok.record);
    ok.set_state(kvws_inherited, true);
    ok.record->text = "Close";
    KvwsControl& cancel = painted.place(kvws_tool_command_button, "cb_cancel", {210, 136, 272, 163});
    // This control is not changed afterwards, so it can go on sharing its record with its
    // ancestor.
    cancel.ancestor = std::make_shared<KvwsControl>(cancel);
    cancel.set_state(kvws_inherited, true);
    // The only control that the descendant adds itself: it has no ancestor and is written in full.
    KvwsControl& edit = painted.place(kvws_tool_single_line_edit, "sle_x", {18, 50, 180, 73});
    edit.record->tab_order = 30;
    const KvwsObjectSource source = painted.source();

    // Inherited controls are missing from the forward part, since they arrive with w_base.
    EXPECT_EQ(source.forward,
        crlf("global type w_child from w_base\nend type\ntype sle_x from singlelineedit within w_child\nend type\n"));
    EXPECT_EQ(source.object.definition,
        crlf("global type w_child from w_base\nboolean TitleBar=true\n"
             "string Title=\"Child\"\nsle_x sle_x\nend type\nglobal w_child w_child\n"));
    // The ancestor's script runs first and fills the Control array. UpperBound then gives the last
    // used place, so with two inherited controls iCurrent is 2 and sle_x goes into place 3.
    EXPECT_EQ(source.object.create,
        crlf("on w_child.create\nint iCurrent\ncall w_base::create\n"
             "this.sle_x=create sle_x\niCurrent=UpperBound(this.Control)\n"
             "this.Control[iCurrent+1]=sle_x\nend on\n"));
    EXPECT_EQ(source.object.destroy, crlf("on w_child.destroy\ncall w_base::destroy\ndestroy(this.sle_x)\nend on\n"));
    ASSERT_EQ(source.controls.size(), 3u);
    // The backquote joins the ancestor window and its control, and only the changed text follows.
    EXPECT_EQ(source.controls[0].definition,
        crlf("type cb_ok from w_base`cb_ok within w_child\nstring Text=\"Close\"\nend type\n"));
    // The unchanged control keeps its empty entry, so the indexes still match the order of the
    // sheet's controls.
    EXPECT_EQ(source.controls[1].definition, "") << "an unchanged inherited control without events of its own";
    EXPECT_EQ(source.controls[2].definition,
        crlf("type sle_x from singlelineedit within w_child\nint X=73\nint Y=201\nint Width=649\nint Height=93\n"
             "int TabOrder=30\nend type\n"));
}

TEST(WindowSource, QuotedTextsAreEscapedSoThatTheCompilerReadsThemBack)
{
    // The tilde is the escape character, so it is doubled itself. A quote and a line break get
    // short forms, the byte 255 is written by its decimal number, and a tab passes unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\"x~", "~\"x~~"},
        {"two\r\nlines", "two~r~nlines"},
        {"\xff!", "~255!"},
        {"tab\tstays", "tab\tstays"},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(kvws_escape_source_string(text), written);
}

TEST(WindowSource, TheSavedWindowRunsInAnApplication)
{
    PaintedObject painted;
    paint_customer_window(painted);
    // Holds a quote, a tilde and a line break at once, so the value survives only if writing and
    // compiling agree on every escape. The backslashes in the tag below need none.
    painted.sheet.controls[0]->record->text = "O\"K~\r\nnow";
    painted.sheet.controls[0]->tag = "C:\\tag \"quoted\"";
    painted.sheet.controls[1]->pointer_name = "my\"pointer";
    AppFixture app;
    // The window is compiled from the generated text alone, so the values read below have come
    // through the source and not from the painter's records.
    app.start("Open(w_main)", {{"w_main.srw", painted.source().file_text()}});
    EXPECT_EQ(app.eval("w_main.Title"), "Customer");
    EXPECT_EQ(app.eval("w_main.cb_ok.Text"), "O\"K~\r\nnow");
    EXPECT_EQ(app.eval("w_main.cb_ok.Tag"), "C:\\tag \"quoted\"");
    EXPECT_EQ(app.eval("w_main.cb_ok.Default"), "true");
    EXPECT_EQ(app.eval("w_main.sle_name.Pointer"), "my\"pointer");
    EXPECT_EQ(app.eval("w_main.sle_name.BackColor"), "16777215");
    // An enumerated value is read back as its number, which is 2 for StyleLowered.
    EXPECT_EQ(app.eval("w_main.sle_name.BorderStyle"), "2");
    EXPECT_EQ(app.eval("w_main.cb_ok.FaceName"), "Arial");
    app.ui.screenshot("surface_customer_window", app.window("w_main"));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A graph user object, as the user-object painter saves it.
std::string standard_graph_source()
{
    PaintedObject painted(KvwsPainterKind::UserObject, scratch_path("graphs.kvl"));
    // The class is chosen before the surface is created, because the request for a standard visual
    // object does not name one itself.
    painted.sheet.new_object_class = class_graph;
    EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::NewStandardVisual));
    KvwsControl* graph =
        kvws_new_control(painted.sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_graph), {0, 0, 200, 100}));
    // Here the single control stands for the user object itself, so it has the untitled name
    // instead of a numbered default, and it takes the object's name when saved.
    EXPECT_EQ(graph->name, "(Untitled)");
    // One value that differs from a plain graph, to be found in the create script of u_graph and
    // not in that of a window using it.
    graph->record->data<FnGraphData>().values.minimum = 1;
    painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{.name = "u_graph", .library = painted.library(), .status = PlSaveStatus::saved};
    };
    EXPECT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    EXPECT_EQ(graph->name, "u_graph");
    return painted.source().file_text();
}

// A window with a u_graph control that changes nothing: gr_1 has no create script here, so one
// that appears later was written by the painter. The line ends are converted with crlf() before
// compiling.
constexpr std::string_view chart_window = R"(forward
global type w_charts from Window
end type
type gr_1 from u_graph within w_charts
end type
end forward

global type w_charts from Window
gr_1 gr_1
end type
global w_charts w_charts

on w_charts.create
this.gr_1=create gr_1
this.Control[]={ this.gr_1}
end on

on w_charts.destroy
destroy(this.gr_1)
end on

type gr_1 from u_graph within w_charts
end type
)";

TEST(GraphSource, AGraphOfAUserClassContinuesItsParentsCreate)
{
    const std::string graph = standard_graph_source();
    EXPECT_THAT(graph, HasSubstr("global type u_graph from graph\r\n"));
    EXPECT_THAT(graph, HasSubstr("on u_graph.create\r\nTitleDispAttr = create grDispAttr\r\n"));
    EXPECT_THAT(graph, HasSubstr("Values.MinimumValue=1\r\nend on\r\n"));

    ScriptFixture scripts;
    ASSERT_TRUE(scripts.compile({{"u_graph.sru", graph}, {"w_charts.srw", crlf(chart_window)}})) << scripts.errors();
    // The painter opens the window from the library, so the compiled classes must be stored there
    // first.
    ASSERT_TRUE(scripts.save_and_reload());
    PaintedObject painted(KvwsPainterKind::Window, scripts.library());
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_charts", scripts.library()));
    ASSERT_EQ(painted.sheet.controls.size(), 1u);
    KvwsControl& chart = *painted.sheet.controls.front();
    EXPECT_TRUE(chart.is(kvws_user_class));
    ASSERT_EQ(painted.source().controls.size(), 1u);
    // The comparison is with u_graph and not with the built-in graph, so the inherited minimum of
    // 1 is not a difference.
    EXPECT_EQ(painted.source().controls[0].create, "") << "nothing differs from u_graph, so no script";

    chart.record->data<FnGraphData>().values.maximum = 0.5;
    const KvwsClassSource blocks = painted.source().controls[0];
    EXPECT_EQ(blocks.definition, crlf("type gr_1 from u_graph within w_charts\nend type\n"));
    // The call to the parent's script comes first because that script creates the attribute
    // objects. Only then can the one changed value be set, and the inherited minimum is not
    // repeated.
    EXPECT_EQ(blocks.create, crlf("on gr_1.create\ncall u_graph::create\nValues.MaximumValue=0.5\nend on\n"));
    // No value means that no destroy script is written, which is different from an empty one.
    EXPECT_FALSE(blocks.destroy.has_value()) << "the ancestor's destroy script stays";
    painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
        return PlSaveSelection{.name = "w_charts", .library = scripts.library(), .status = PlSaveStatus::saved};
    };
    EXPECT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
}

} // namespace
} // namespace kv::test
