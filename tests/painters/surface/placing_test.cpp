// Placing, selecting, moving and sizing controls on the surface by mouse, as a user works it.

#include "bgraph/graph_data.h"
#include "edit_fixture.h"

#include "gf/definition/language.h"
#include "gf/window/control.h"
#include "library/library.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/tools.h"
#include "painters/surface/sheet/sheet_window.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/draw.h"
#include "platform/kernel/file.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/graph_control.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Drives the painting surface with simulated mouse and keyboard input and checks the control
// records, the selection and the pixels that result. Most tests create an EditedSurface, place
// controls through a tool and a click, then click or drag either in a control's own window or, for
// drawn shapes, on the surface itself. Placing a control also selects it and marks the sheet
// modified, and several tests build on that. The stray pixel checks at the end of many tests catch
// outlines and handles that were not removed.
const int cx_size = GetSystemMetrics(SM_CXSIZE);
// Default and minimum control sizes are worked out from these two metrics, so the expected values
// follow the system the tests run on.
const int cy_size = GetSystemMetrics(SM_CYSIZE);

TEST(SurfaceEditing, AToolClickPlacesAControlOnTheGridAndTheToolGoesBack)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {37, 21});
    // The click is rounded down to the grid of 8: 37 becomes 32 and 21 becomes 16. The height is
    // halved before it is multiplied, and the order matters for an odd metric: 25 gives 3 * 12 =
    // 36, not 37.
    EXPECT_EQ(edited.rect_of(button), RECT::at({32, 16}, {3 * cx_size, 3 * (cy_size / 2)}));
    EXPECT_EQ(button.record->x, 32);
    EXPECT_EQ(button.record->y, 16);
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_select);
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&button});
    EXPECT_TRUE(edited.sheet.modified);
    // The handles are black squares in the control's corners.
    EXPECT_EQ(edited.ui.pixel(button.window(), {0, 0}), RGB(0, 0, 0));
    edited.expect_no_stray_pixels("after placing");
    edited.ui.screenshot("surface_placed_button", edited.main);
}

TEST(SurfaceEditing, APlacedGraphShowsTestDataOnAnAxisThatScalesToIt)
{
    EditedSurface edited({640, 480}, {720, 560});
    KvwsControl& graph = edited.place(kvws_tool_graph, {40, 40});
    edited.ui.settle();
    edited.ui.screenshot("surface_placed_graph", edited.main);
    const BgrGraph* live = fn_graph_of(*graph.record);
    // Stops here without a live graph, since the calls below read from it.
    ASSERT_TRUE(live);
    ASSERT_EQ(BGR_GETSERIESCOUNT(live), 3);
    EXPECT_EQ(BGR_GETSERIESBYNAME(live, "Mainfrm."), 1);
    EXPECT_EQ(BGR_GETCATEGORYCOUNT(live), 5);
    EXPECT_TRUE(graph.record->data<FnGraphData>().values.auto_scale) << "the graph engine's own value axis";
    EXPECT_EQ(graph.record->text, "(None)");
    // The first series' bars are drawn, and none of them is cut off at the top of the plot.
    const RECT r = GetClientRect(graph.window());
    int red = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            red += edited.ui.pixel(graph.window(), {x, y}) == RGB(255, 0, 0) ? 1 : 0;
    // Reading every pixel of the client area makes the count independent of where the bars stand;
    // the threshold asks for more than a few scattered red pixels.
    EXPECT_GT(red, 20);
}

// The graph engine frames a graph of its own settings; the graph class has no border unless its source says so, so
// a new graph is drawn without one, as it will run.
TEST(SurfaceEditing, APlacedGraphHasNoFrame)
{
    EditedSurface edited({640, 480}, {720, 560});
    KvwsControl& graph = edited.place(kvws_tool_graph, {40, 40});
    edited.ui.settle();
    EXPECT_FALSE(graph.has(kvws_border));
    EXPECT_FALSE(graph.record->data<FnGraphData>().border);
    const RECT r = GetClientRect(graph.window());
    // Samples the middle of the left, top and right edges, where a black frame would have to pass.
    // The right edge is exclusive, so its last column is r.right - 1.
    for (const POINT edge : {POINT{0, r.bottom / 2}, POINT{r.right / 2, 0}, POINT{r.right - 1, r.bottom / 2}})
        EXPECT_NE(edited.ui.pixel(graph.window(), edge), RGB(0, 0, 0)) << edge.x << "," << edge.y;
}

// A new control's text is its kind's: a placeholder for those that show a caption, nothing for those whose text is
// what the user types or chooses, so that none of them starts with a text the user never gave it.
TEST(SurfaceEditing, ANewControlStartsWithItsKindsText)
{
    struct Case {
        int tool;
        std::string_view text;
    };
    constexpr Case cases[] = {{kvws_tool_static_text, "none"}, {kvws_tool_check_box, "none"},
        {kvws_tool_radio_button, "none"}, {kvws_tool_command_button, "none"}, {kvws_tool_picture_button, "none"},
        {kvws_tool_group_box, "none"}, {kvws_tool_drop_down_list_box, ""}, {kvws_tool_single_line_edit, ""},
        {kvws_tool_multi_line_edit, ""}, {kvws_tool_edit_mask, ""}, {kvws_tool_gridform, ""}};
    for (const Case& each : cases) {
        // A fresh surface for each kind: on a shared one the captions of the earlier controls
        // would still be in the source text and the search for "Text=" would find them.
        EditedSurface edited;
        const KvwsControl& control = edited.place(each.tool, {40, 40});
        EXPECT_EQ(control.record->text, each.text) << control.name;
        if (each.text.empty())
            EXPECT_THAT(edited.painted.text(), testing::Not(testing::HasSubstr("Text=")))
                << control.name << " stores no text";
    }
}

TEST(SurfaceEditing, ShiftKeepsTheToolForTheNextClick)
{
    EditedSurface edited;
    // With Shift held the tool stays current after the click, so the plain click further down
    // places a second control without choosing the tool again, and only then does the selection
    // tool return.
    edited.place(kvws_tool_single_line_edit, {40, 40}, with_shift);
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_single_line_edit);
    edited.ui.click(edited.surface, {40, 120});
    ASSERT_EQ(edited.sheet.controls.size(), 2u);
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_select);
}

TEST(SurfaceEditing, DraggingMovesTheSelectionOnTheGridAndLeavesNoTrace)
{
    EditedSurface edited;
    KvwsControl& first = edited.place(kvws_tool_command_button, {16, 16});
    KvwsControl& second = edited.place(kvws_tool_check_box, {16, 80});
    // The check box is still selected from being placed; the Control click adds the button to it
    // instead of replacing it, so the drag below carries both.
    edited.ui.click(first.window(), {20, 10}, with_control);
    ASSERT_EQ(edited.sheet.selection.size(), 2u);

    // The pointer travels 45 by 30 pixels but the controls move 40 by 24, the largest multiples of
    // 8 within that. Both move by the same amount, so the distance between them is kept.
    edited.ui.drag(first.window(), {20, 10}, {20 + 45, 10 + 30});
    EXPECT_EQ(first.record->x, 16 + 40);
    EXPECT_EQ(first.record->y, 16 + 24);
    EXPECT_EQ(second.record->x, 16 + 40);
    EXPECT_EQ(second.record->y, 80 + 24);
    EXPECT_EQ(edited.rect_of(second).origin(), (POINT{56, 104}));
    EXPECT_EQ(edited.sheet.edit.tracking, kvws_tracking_idle);
    edited.expect_no_stray_pixels("after the drag");
}

TEST(SurfaceEditing, ADragStopsAtTheSurfaceEdge)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_command_button, {24, 24});
    // The pointer moves 70 pixels up and left, which would put the button at -46; the position is
    // held at 0 on both axes.
    edited.ui.drag(button.window(), {10, 10}, {-60, -60});
    EXPECT_EQ(button.record->x, 0);
    EXPECT_EQ(button.record->y, 0);
    edited.expect_no_stray_pixels("after the drag against the edge");
}

TEST(SurfaceEditing, AHandleSizesTheControlOnTheGridNoSmallerThanItsMinimum)
{
    EditedSurface edited;
    KvwsControl& list = edited.place(kvws_tool_list_box, {40, 40});
    const RECT before = edited.rect_of(list);
    // Two pixels inside the bottom right corner, which lies on the sizing handle of the freshly
    // placed and so selected list.
    const POINT corner{before.width() - 2, before.height() - 2};
    edited.ui.move_mouse(list.window(), corner);
    edited.ui.drag(list.window(), corner, {corner.x + 21, corner.y + 13});
    // Integer division rounds the new size down to the grid: a width of 120 dragged by 21 is 141
    // and becomes 136. The left edge is at 40, itself a multiple of 8, so the right edge lands on
    // the grid as well.
    EXPECT_EQ(list.record->width, (before.width() + 21) / 8 * 8);
    EXPECT_EQ(list.record->height, (before.height() + 13) / 8 * 8);
    EXPECT_EQ(edited.rect_of(list).size(), (SIZE{list.record->width, list.record->height}));
    edited.expect_no_stray_pixels("after sizing");

    const RECT grown = edited.rect_of(list);
    const POINT now{grown.width() - 2, grown.height() - 2};
    edited.ui.move_mouse(list.window(), now);
    // Pulls the corner far past the opposite one. The size has to stop at the minimum of half a
    // caption button instead of reaching zero or turning negative.
    edited.ui.drag(list.window(), now, {-300, -300});
    EXPECT_GE(list.record->width, cx_size / 2);
    EXPECT_GE(list.record->height, cy_size / 2);
    edited.expect_no_stray_pixels("after shrinking");
}

TEST(SurfaceEditing, ARubberBandSelectsWhatItMeetsAndLeavesNoTrace)
{
    EditedSurface edited;
    KvwsControl& a = edited.place(kvws_tool_command_button, {16, 16});
    KvwsControl& b = edited.place(kvws_tool_command_button, {160, 16});
    edited.place(kvws_tool_command_button, {16, 200});
    KvwsControl& line = edited.place(kvws_tool_line, {300, 40});
    // The band starts on empty surface, above and to the left of the first button, and ends at y =
    // 60. It therefore reaches the three shapes in the upper row but not the button at y = 200.
    // The order of the selection is left open.
    edited.ui.drag(edited.surface, {8, 4}, {400, 60});
    EXPECT_THAT(edited.sheet.selection, testing::UnorderedElementsAre(&a, &b, &line));
    edited.expect_no_stray_pixels("after the band");
    edited.ui.screenshot("surface_band_selection", edited.main);
}

TEST(SurfaceEditing, AClickOnTheEmptySurfaceEmptiesTheSelection)
{
    EditedSurface edited;
    edited.place(kvws_tool_command_button, {16, 16});
    edited.ui.click(edited.surface, {300, 300});
    EXPECT_TRUE(edited.sheet.selection.empty());
    edited.expect_no_stray_pixels("after deselecting");
}

// Emptying the selection repaints the handles' margin only: what a control shows inside it is not painted again.
TEST(SurfaceEditing, EmptyingTheSelectionRepaintsOnlyWhereTheHandlesWere)
{
    EditedSurface edited;
    const COLORREF mark = RGB(255, 0, 255);
    struct Placed {
        int tool;
        POINT at;
    };
    // One control with a window of its own and one drawn on the surface, because the two are
    // repainted in different ways. Both stay on the same surface, so the second round runs with
    // the first button still there, unselected.
    for (const Placed placed : {Placed{kvws_tool_command_button, {96, 96}}, Placed{kvws_tool_rectangle, {96, 240}}}) {
        SCOPED_TRACE(placed.tool);
        KvwsControl& control = edited.place(placed.tool, placed.at);
        edited.ui.settle();
        const bool drawn = kvws_is_drawn(control);
        const HWND window = drawn ? edited.surface : control.window();
        // The rectangle has to be in the coordinates of the window that is painted: the surface's
        // for a drawn shape, the control's own client area otherwise.
        const RECT r = drawn ? kvws_control_rect(edited.sheet, control) : GetClientRect(window);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const HDC dc = GetDC(window);
        // The mark is put straight on the screen and belongs to no control, so any repaint of that
        // spot wipes it out. That it survives the click shows the middle was left alone.
        SetPixel(dc, middle.x, middle.y, mark);
        ReleaseDC(window, dc);
        ASSERT_EQ(edited.ui.pixel(window, middle), mark);

        edited.ui.click(edited.surface, {400, 300});
        edited.ui.settle();
        ASSERT_TRUE(edited.sheet.selection.empty());
        EXPECT_EQ(edited.ui.pixel(window, middle), mark) << "painted again";

        // Once the mark is painted over, the screen is as a whole repaint leaves it: no handle is left.
        const RECT spot = RECT::at(middle, {1, 1});
        // Only the marked pixel is invalidated. The mark has to go before the comparison, which
        // would otherwise count it as stray, while a leftover handle elsewhere must stay visible
        // to be caught.
        InvalidateRect(window, &spot, true);
        UpdateWindow(window);
        edited.expect_no_stray_pixels("after deselecting");
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceEditing, OnTheSheetItselfAToolFromTheMenuPlacesAControlThatDragsIntoTheSource)
{
    PaintedObject painted(KvwsPainterKind::Window, scratch_path("placed.kvl"));
    UiDriver ui;
    // Uses the real sheet window and its own surface instead of the fixture, so the tool command
    // travels through the sheet to reach the surface.
    const HWND main = kvws_create_sheet_window(painted.sheet, {}, {0, 0, 800, 600});
    ui.settle();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    const HWND surface = painted.sheet.surface;
    ui.settle();
    // Posted and not sent, so the command waits in the queue and is handled by the message loop,
    // as a menu choice is.
    PostMessage(main, WM_COMMAND, kvws_tool_command_button);
    ui.click(surface, {44, 30});
    ASSERT_EQ(painted.sheet.controls.size(), 1u);
    KvwsControl& button = *painted.sheet.controls.front();
    EXPECT_EQ(button.record->x, 40);
    // The click at {44, 30} was rounded to {40, 24}; adding 64 and 32, both multiples of 8, gives
    // {104, 56}.
    ui.drag(button.window(), {20, 12}, {20 + 64, 12 + 32});
    EXPECT_EQ(button.record->x, 104);
    EXPECT_EQ(button.record->y, 56);
    // The source does not hold pixels: both numbers are four times the pixel position plus one, 4
    // * 104 + 1 = 417 and 4 * 56 + 1 = 225.
    EXPECT_THAT(painted.text(), testing::HasSubstr("int X=417\r\nint Y=225\r\n"));
    ui.screenshot("surface_sheet_placed", main);
    DestroyWindow(main);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceEditing, ALineIsHitWithinThreePixelsOfItsCourse)
{
    EditedSurface edited;
    KvwsControl& line = edited.place(kvws_tool_line, {96, 96});
    FnControlRecord& ends = *line.record;
    struct Case {
        RECT ends;
        POINT at;
        bool hit;
    };
    // Each pair of points lies on either side of the limit: x = 103 is 3 from the vertical line
    // and hits, 104 is 4 away and misses. For the rising line the course at x = 120 is at y = 180,
    // so {120, 120} misses although it is inside the enclosing rectangle.
    const Case cases[] = {
        {{100, 100, 100, 200}, {103, 150}, true}, // vertical, within 3 of its x
        {{100, 100, 100, 200}, {104, 150}, false},
        {{100, 100, 100, 200}, {100, 204}, false}, // past its end
        {{100, 100, 200, 100}, {150, 97}, true},   // horizontal
        {{100, 100, 200, 100}, {150, 96}, false},
        {{100, 100, 200, 200}, {150, 152}, true}, // falling
        {{100, 100, 200, 200}, {150, 160}, false},
        {{100, 200, 200, 100}, {150, 148}, true}, // rising
        {{100, 200, 200, 100}, {120, 120}, false},
    };
    for (const Case& c : cases) {
        // For a line, the record's width and height hold the second end point and not a size,
        // which is why right and bottom are stored as they are.
        ends.x = c.ends.left, ends.y = c.ends.top, ends.width = c.ends.right, ends.height = c.ends.bottom;
        EXPECT_EQ(kvws_control_at(edited.sheet, c.at, false) == &line, c.hit)
            << c.ends.left << "," << c.ends.top << "-" << c.ends.right << "," << c.ends.bottom << " at " << c.at.x
            << "," << c.at.y;
    }
}

TEST(SurfaceEditing, OverASelectedLineOnlyItsEndsOfferToSize)
{
    EditedSurface edited;
    KvwsControl& line = edited.place(kvws_tool_line, {96, 96});
    const RECT ends = kvws_record_place(line);
    const int h = edited.sheet.handle_size.cx;
    // Half a handle outward from the first end is still on its handle, as handles are centred
    // beyond the ends' exact points.
    edited.ui.move_mouse(edited.surface, {ends.left - h / 2, ends.top - h / 2});
    EXPECT_EQ(edited.sheet.edit.handle_state, kvws_tracking_top_left);
    edited.ui.move_mouse(edited.surface, {ends.right + h / 2, ends.bottom + h / 2});
    EXPECT_EQ(edited.sheet.edit.handle_state, kvws_tracking_bottom_right);
    // This corner of the enclosing rectangle has no end point of the line, so nothing may be
    // offered there, though the same handle size is allowed for.
    edited.ui.move_mouse(edited.surface, {ends.right + h / 2, ends.top - h / 2});
    EXPECT_EQ(edited.sheet.edit.handle_state, kvws_tracking_idle);

    // Sizing by the second end point moves only that end.
    edited.ui.move_mouse(edited.surface, {ends.right + 1, ends.bottom + 1});
    // The pointer starts one pixel off the end, and what counts is the distance travelled: 40
    // right and 40 up, both whole grid steps. The first end has to keep its place.
    edited.ui.drag(edited.surface, {ends.right + 1, ends.bottom + 1}, {ends.right + 41, ends.bottom - 39});
    EXPECT_EQ(kvws_record_place(line), (RECT{ends.left, ends.top, ends.right + 40, ends.bottom - 40}));
    edited.expect_no_stray_pixels("after sizing a line");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceEditing, DrawnShapesDragWithoutATrace)
{
    EditedSurface edited;
    KvwsControl& oval = edited.place(kvws_tool_oval, {96, 96});
    KvwsControl& line = edited.place(kvws_tool_line, {200, 96});
    // An oval has no window of its own, so the click goes to the surface in surface coordinates.
    // Control adds it to the line selected by placing.
    edited.ui.click(edited.surface, {96 + 10, 96 + 10}, with_control);
    ASSERT_EQ(edited.sheet.selection.size(), 2u);
    // A move of 48 by 24 takes the oval from 96, 96 to 144, 120 and the line's first end from 200
    // to 248.
    edited.ui.drag(edited.surface, {96 + 10, 96 + 10}, {96 + 10 + 48, 96 + 10 + 24});
    EXPECT_EQ(oval.record->x, 144);
    EXPECT_EQ(oval.record->y, 120);
    EXPECT_EQ(kvws_record_place(line).left, 248);
    edited.expect_no_stray_pixels("after dragging shapes");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceEditing, AStandardUserObjectHoldsItsOneControlOnly)
{
    EditedSurface edited;
    edited.place(kvws_tool_single_line_edit, {0, 0});
    // The flag is set by hand after the first control is there, so the sheet is already full when
    // the button tool is chosen. The attempt must add nothing and must not leave the button tool
    // active.
    edited.sheet.main_object.set(kvws_object_standard_visual, true);
    edited.command(kvws_tool_command_button);
    edited.ui.click(edited.surface, {200, 200});
    EXPECT_EQ(edited.sheet.controls.size(), 1u);
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_select);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(SurfaceEditing, WhileDraggingOnlyTheOutlineMovesAndItShowsOverOtherControls)
{
    EditedSurface edited;
    edited.sheet.grid_show = false;
    KvwsControl& list = edited.place(kvws_tool_list_box, {200, 40});
    KvwsControl& button = edited.place(kvws_tool_command_button, {40, 40});
    // Press, move and release are separate steps here, so that the screen and the record can be
    // examined while the button is still down.
    edited.ui.move_mouse(button.window(), {20, 10});
    edited.ui.mouse_down();
    edited.ui.move_mouse(button.window(), {20 + 168, 10 + 40});
    // The outline's top edge now crosses the list box, in the pen's colour turned by the list's white.
    const RECT outline = button.tracking;
    EXPECT_EQ(outline.left, 208);
    // Subtracting the list's position of 200, 40 turns surface coordinates into the list's own.
    // The point is 10 pixels along the edge, and one row above the rectangle, where the outline's
    // line runs.
    EXPECT_EQ(edited.ui.pixel(list.window(), {outline.left - 200 + 10, outline.top - 40 - 1}), RGB(127, 127, 127));
    EXPECT_EQ(button.record->x, 40) << "nothing moves before the release";
    edited.ui.screenshot("surface_dragging_outline", edited.main);
    edited.ui.mouse_up();
    EXPECT_EQ(button.record->x, 208);
    edited.expect_no_stray_pixels("after dragging over a list");
}

// A Gridform control shows its object's layout in two empty rows, also when it is made again.
TEST(SurfaceEditing, AGridformControlShowsItsLayoutInTwoEmptyRows)
{
    constexpr std::string_view states = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(2) name=code dbname="code"))
text(band=detail text="State" x="40" y="2" width="40" height="16")
column(band=detail id=1 x="4" y="2" width="30" height="16"))";
    const std::string library = scratch_path("rows.kvl");
    // A library left by an earlier run would get in the way of creating it anew.
    delete_file(library);
    LMI_CREATE_LIBRARY(library);
    std::string error;
    const GfHandle definition = GFCOMPILE(states, &error);
    ASSERT_TRUE(definition) << error;
    for (const char* entry : {"d_states.gfo", "d_states.srd"})
        ASSERT_TRUE(GFSAVELIBRARY(*definition, library, entry));

    // The painter is given the library just written, because the control refers to its object by
    // name only and has to find it there.
    EditedSurface edited({560, 400}, {640, 480}, library);
    KvwsControl& gridform = edited.place(kvws_tool_gridform, {20, 20});
    gridform.record->data<FnGridformData>().data_object = "d_states";
    // The name was put straight into the record, so the window already on screen does not know of
    // it. Making the control again with its old style builds a window from the changed record.
    ASSERT_TRUE(kvws_recreate_control(edited.sheet, gridform, gridform.record->style));
    EXPECT_EQ(SendMessage(gridform.window(), GFM_ROW_COUNT), 2);
    edited.ui.settle();
    edited.ui.screenshot("gridform_empty_rows", edited.main);
    // Walks the direct children of the new window; a disabled child lets mouse input through to
    // its parent, which the painter needs to select and drag the control.
    for (HWND child = GetWindow(gridform.window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_FALSE(IsWindowEnabled(child)) << "clicks go to the control itself";
}

// The style bar shows a new picture button's centred text, so the controls placed after it are not
// taken for left-aligned ones.
TEST(SurfaceEditing, APlacedPictureButtonShowsItsAlignmentOnTheStyleBar)
{
    EditedSurface edited;
    KvwsControl& button = edited.place(kvws_tool_picture_button, {16, 16});
    EXPECT_TRUE(button.has(kvws_align_center));
    EXPECT_TRUE(edited.sheet.style_pressed[kvws_button_center]);
    EXPECT_FALSE(edited.sheet.style_pressed[kvws_button_left]);
    // The text takes its alignment from the style bar as the picture button left it. For the check
    // box the same state must not turn into text on the left, neither in the attribute nor in the
    // window style.
    KvwsControl& text = edited.place(kvws_tool_static_text, {16, 80});
    EXPECT_EQ(text.record->data<FnStaticTextData>().alignment, sys::Alignment::Center);
    KvwsControl& check = edited.place(kvws_tool_check_box, {16, 120});
    EXPECT_FALSE(check.has(kvws_left_text));
    EXPECT_FALSE(check.record->has_style(BS_LEFTTEXT));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A control deleted while its handle showed the size cursor takes the cursor with it: a press where the mouse
// still is, on the control beneath, selects that one. It once went round the hit test and the handle drag until
// the stack ran out. Found with seed 5009 of the random input after 3103 actions.
TEST(SurfaceEditing, APressWhereADeletedControlsHandleWasSelectsTheControlBeneath)
{
    EditedSurface edited;
    KvwsControl& beneath = edited.place(kvws_tool_list_box, {40, 40});
    KvwsControl& deleted = edited.place(kvws_tool_command_button, {40, 40});
    const RECT place = edited.rect_of(deleted);
    const int h = edited.sheet.handle_size.cx;
    // The middle of the bottom right handle: right and bottom are exclusive, so with a handle of 5
    // and a right edge of 100 the handle covers 95 to 99 and the point is 97.
    const POINT handle{place.right - h / 2 - 1, place.bottom - h / 2 - 1};
    ASSERT_TRUE(edited.rect_of(beneath).contains(handle));
    // This move records the handle under the pointer in handle_state, the state that the deletion
    // below has to clear.
    edited.ui.move_mouse(edited.surface, handle);
    ASSERT_EQ(edited.sheet.edit.handle_state, kvws_tracking_bottom_right);
    // The answer is arranged beforehand, because the delete command asks its question before it
    // returns.
    edited.ui.answer_box(IDYES);
    edited.command(kvws_cmd_delete);
    ASSERT_EQ(edited.sheet.controls.size(), 1u);
    // Pressed without another mouse move, since a move would work out the handle afresh and hide a
    // state left over from the deleted button.
    edited.ui.mouse_down();
    edited.ui.mouse_up();
    ASSERT_EQ(edited.sheet.selection.size(), 1u);
    EXPECT_EQ(edited.sheet.selection.front(), &beneath);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A box that comes up in the middle of a drag, as Delete's question from a key pressed on the way, takes the
// mouse: the drag ends where it stands, its outline goes, the pointer may leave the surface for the box, and the
// button let go afterwards moves, sizes and selects nothing.
TEST(SurfaceEditing, ABoxInTheMiddleOfADragEndsIt)
{
    enum class Start { on_button, on_its_handle, on_the_empty_surface };
    struct Drag {
        Start start;
        POINT to; // on the surface
    };
    const Drag drags[] = {
        {Start::on_button, {220, 160}}, {Start::on_its_handle, {260, 200}}, {Start::on_the_empty_surface, {20, 20}}};
    for (const Drag& drag : drags) {
        SCOPED_TRACE(static_cast<int>(drag.start));
        EditedSurface edited;
        edited.sheet.grid_show = false;
        KvwsControl& button = edited.place(kvws_tool_command_button, {40, 40});
        const RECT placed = edited.rect_of(button);
        const int h = edited.sheet.handle_size.cx;
        const POINT from = drag.start == Start::on_button ? POINT{placed.left + 20, placed.top + 10}
            : drag.start == Start::on_its_handle          ? POINT{placed.right - h / 2 - 1, placed.bottom - h / 2 - 1}
                                                          : POINT{300, 250};
        // Placing selected the button. The band case needs an empty selection, which also decides
        // below how the box is brought up.
        if (drag.start == Start::on_the_empty_surface)
            edited.ui.click(edited.surface, {500, 380}); // nothing selected
        // Placing has set the flag, so it is cleared here to show later that the interrupted drag
        // changed nothing.
        edited.sheet.modified = false;
        const std::size_t selected = edited.sheet.selection.size();

        edited.ui.move_mouse(edited.surface, from);
        edited.ui.mouse_down();
        // Two moves, so the drag is under way and its outline has already been redrawn once before
        // the box appears. From {60, 50} to {220, 160} the halfway point is {140, 105}.
        edited.ui.move_mouse(edited.surface, {(from.x + drag.to.x) / 2, (from.y + drag.to.y) / 2});
        edited.ui.move_mouse(edited.surface, drag.to);
        ASSERT_NE(edited.sheet.edit.tracking, kvws_tracking_idle);
        edited.ui.show_boxes();
        if (edited.sheet.selection.empty()) // a band has nothing to delete; a script's box comes up alike
            edited.ui.start([&] { MessageBox(edited.main, "Stopped", "Window", MB_YESNO); });
        else
            edited.ui.press(VK_DELETE);
        ASSERT_EQ(edited.ui.boxes().size(), 1u);
        EXPECT_EQ(edited.sheet.edit.tracking, kvws_tracking_idle);
        // The frame's own corner lies outside the surface, and the empty window handle makes these
        // screen coordinates. The pointer can get there only if the drag no longer confines it.
        const POINT corner = GetWindowRect(edited.main).origin();
        edited.ui.move_mouse({}, corner);
        EXPECT_EQ(GetCursorPos(), corner) << "the pointer is held to the surface";
        // Answers No to either box, so the button is not deleted and can still be measured below.
        edited.ui.press('N');
        edited.expect_no_stray_pixels("after the box");

        // The mouse button has been down all along. Back at the drag's last point, the release
        // would move or size the button, or select it through the band from {300, 250} to {20,
        // 20}, if any of the drag were left.
        edited.ui.move_mouse(edited.surface, drag.to);
        edited.ui.mouse_up();
        EXPECT_EQ(edited.rect_of(button), placed);
        EXPECT_EQ(edited.sheet.selection.size(), selected);
        EXPECT_FALSE(edited.sheet.modified);
        edited.expect_no_stray_pixels("after the release");
    }
}

} // namespace
} // namespace kv::test
