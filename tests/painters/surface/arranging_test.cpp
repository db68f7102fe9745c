// Align, space, size, duplicate, delete and the stacking order, as the commands leave the surface and
// as the saved source shows them.

#include "compiler/compiler.h"
#include "edit_fixture.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"

#include "painters/surface/editing/arrange.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/object_source.h"
#include "painters/surface/source_lines.h"
#include "painters/surface/surface_geometry.h"

#include "platform/gdi/picture.h"
#include "platform/gdi/surface.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "rtfunc/windows/units.h"
#include "support/sandbox.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// The control's own block of the source, after its forward declaration.
std::string block_of(const std::string& text, std::string_view name)
{
    // The name is followed by " from", so a name such as cb_1 cannot match inside cb_10. The last
    // match is taken because the forward declaration opens with the same words. A control that is
    // not in the source gives an empty string, which the delete test relies on.
    const std::size_t start = text.rfind(fmt::format("type {} from", name));
    if (start == std::string::npos)
        return {};
    // The search for the end begins at the block itself, so an earlier block's end cannot cut it
    // short. With no "end type" after it, the length is far too large and substr stops at the end
    // of the text.
    return text.substr(start, text.find("end type", start) - start);
}

// Builds the four placement lines from the control's record, converted from pixels to units.
// Callers look for them as one string, so a match also proves their order, their line ends and
// that nothing stands between them.
std::string place_in_source(const KvwsControl& control)
{
    // Left and width go through the horizontal conversion, top and height through the vertical
    // one. Swapping them would give wrong numbers for the same pixels.
    const FnControlRecord& r = *control.record;
    return fmt::format("int X={}\r\nint Y={}\r\nint Width={}\r\nint Height={}", x_to_units(r.x), y_to_units(r.y),
        x_to_units(r.width), y_to_units(r.height));
}

// Members are initialised in the order they are declared, so the surface has to stay above the
// three pointers that place controls on it. The pointers do not own the controls: the sheet does,
// and deleting a control there leaves its pointer here dangling.
struct ThreeControls : testing::Test {
    EditedSurface edited;
    KvwsControl* first = &edited.place(kvws_tool_command_button, {16, 16});
    KvwsControl* second = &edited.place(kvws_tool_single_line_edit, {96, 64});
    KvwsControl* third = &edited.place(kvws_tool_list_box, {256, 112});

    // The first click starts a new selection and the two with Ctrl add to it. The order matters,
    // because the arranging commands take the control selected first as their reference. The
    // assertion leaves only this helper when it fails, not the test that called it.
    void select_all_in_order()
    {
        edited.ui.click(first->window(), {4, 4});
        edited.ui.click(second->window(), {4, 4}, with_control);
        edited.ui.click(third->window(), {4, 4}, with_control);
        ASSERT_EQ(edited.sheet.selection.size(), 3u);
    }
    std::string source() { return edited.painted.text(); }
};

TEST_F(ThreeControls, AlignAndSizeFollowTheFirstSelectedControlIntoTheSource)
{
    // The three rectangles are read before any command runs, since each expected value in the
    // table is built from these starting places.
    select_all_in_order();
    const RECT ref = kvws_control_rect(edited.sheet, *first);
    const RECT two = kvws_control_rect(edited.sheet, *second);
    const RECT three = kvws_control_rect(edited.sheet, *third);
    struct Case {
        int command;
        POINT second_at, third_at;
        SIZE second_size, third_size;
    };
    // The rows build on each other: each command starts from what the one before it left, so they
    // cannot be reordered on their own. The second control goes from (96, 64) to the reference's
    // left edge, then to its top as well, and then takes its width and its height, until all three
    // cover the same rectangle.
    const Case cases[] = {
        {kvws_arrange_align_left, {ref.left, two.top}, {ref.left, three.top}, two.size(), three.size()},
        {kvws_arrange_align_top, {ref.left, ref.top}, {ref.left, ref.top}, two.size(), three.size()},
        {kvws_arrange_same_width, {ref.left, ref.top}, {ref.left, ref.top}, {ref.width(), two.height()},
            {ref.width(), three.height()}},
        {kvws_arrange_same_height, {ref.left, ref.top}, {ref.left, ref.top}, ref.size(), ref.size()},
    };
    for (const Case& c : cases) {
        edited.command(c.command);
        EXPECT_EQ(edited.rect_of(*second), RECT::at(c.second_at, c.second_size)) << c.command;
        EXPECT_EQ(edited.rect_of(*third), RECT::at(c.third_at, c.third_size)) << c.command;
        EXPECT_EQ(kvws_control_rect(edited.sheet, *first), ref) << "the reference never moves";
    }
    // The source is read once, after the last command, and the reference is looked up too, as its
    // stored place must still agree with its record.
    const std::string text = source();
    for (const KvwsControl* control : {first, second, third})
        EXPECT_NE(block_of(text, control->name).find(place_in_source(*control)), std::string::npos) << control->name;
    edited.expect_no_stray_pixels("after aligning");
}

// At the surface's left and top edge a control stands at pixel 0, which the status window and the
// alignment give as 1 unit; the source must say the same, or the control reopens a unit further out.
TEST(EdgeOfTheSurface, AControlAtPixelZeroIsStoredInTheUnitsItShows)
{
    EditedSurface edited;
    KvwsControl& edge = edited.place(kvws_tool_command_button, {0, 0});
    KvwsControl& other = edited.place(kvws_tool_single_line_edit, {200, 160});
    // The case depends on pixel 0 being kept as it is in the record. If placing moved the control
    // inward, the checks below would say nothing about the edge.
    ASSERT_EQ(edge.record->x, 0);
    ASSERT_EQ(edge.record->y, 0);
    // The edge control is clicked first and so is the reference; aligning left then takes the
    // other one from 200 to pixel 0.
    edited.ui.click(edge.window(), {4, 4});
    edited.ui.click(other.window(), {4, 4}, with_control);
    edited.command(kvws_arrange_align_left);
    ASSERT_EQ(other.record->x, 0);
    // The flag passed to kvws_units picks the axis: false for horizontal, true for vertical.
    const KvwsLengths shown = kvws_lengths(*edge.record);
    ASSERT_EQ(kvws_units(shown.x, false), 1);
    ASSERT_EQ(kvws_units(shown.y, true), 1);
    const std::string text = edited.painted.text();
    // The line end after the number is part of the match, or "int X=1" would also be found in a
    // value such as 10 or 137.
    EXPECT_THAT(block_of(text, edge.name), testing::HasSubstr("int X=1\r\nint Y=1\r\n"));
    // Only X is checked here, because aligning left leaves this control's Y where it was placed.
    EXPECT_THAT(block_of(text, other.name), testing::HasSubstr("int X=1\r\n"));
}

TEST_F(ThreeControls, SpacingKeepsTheFirstGapAndRightAlignmentStopsAtTheEdge)
{
    select_all_in_order();
    const RECT ref = kvws_control_rect(edited.sheet, *first);
    const RECT two = kvws_control_rect(edited.sheet, *second);
    // The gap between the first two controls is the measure for the rest: the second's left edge,
    // 96, less the right edge of the first. Spacing must leave the second alone and put the third
    // that same distance after the second's right edge.
    const int gap = two.left - ref.right;
    edited.command(kvws_arrange_space_horizontally);
    EXPECT_EQ(edited.rect_of(*second), two);
    EXPECT_EQ(third->record->x, two.right + gap);
    EXPECT_NE(block_of(source(), third->name).find(place_in_source(*third)), std::string::npos);

    // Aligned right to a narrower reference, the list box would start left of the surface.
    edited.command(kvws_arrange_align_right);
    // The selection is still the one made at the start. The unclamped position would be the
    // reference's right edge less the list box's width, which is negative here, so it stops at 0.
    // The record and the window are checked separately, as either could be left behind.
    EXPECT_EQ(third->record->x, 0);
    EXPECT_EQ(edited.rect_of(*third).left, 0);
}

TEST_F(ThreeControls, AlignmentGoesByTheBoundingBoxOfALine)
{
    KvwsControl& line = edited.place(kvws_tool_line, {200, 240});
    const RECT box = kvws_control_rect(edited.sheet, line);
    edited.ui.click(first->window(), {4, 4});
    // The click goes to the surface, at the middle of the bounding box. That point lies on the
    // line whichever way it slopes, while a corner of the box might not.
    edited.ui.click(edited.surface, {box.left + box.width() / 2, box.top + box.height() / 2}, with_control);
    ASSERT_EQ(edited.sheet.selection.size(), 2u);
    edited.command(kvws_arrange_align_left);
    // The first control stands at 16, so the whole box shifts by 16 less its own left edge: a box
    // starting at 200 moves by -184. Its top and its size stay as they were.
    EXPECT_EQ(kvws_control_rect(edited.sheet, line), box.moved(16 - box.left, 0));
    edited.expect_no_stray_pixels("after aligning a line");
}

TEST_F(ThreeControls, DuplicatePlacesCopiesJustBelowAndSelectsThem)
{
    // The text is set by hand in both the record and the window, because changing one does not
    // change the other here. The copy is later checked for both.
    first->record->text = "OK";
    SetWindowText(first->window(), "OK");
    edited.ui.click(first->window(), {4, 4});
    edited.command(kvws_cmd_duplicate);
    ASSERT_EQ(edited.sheet.controls.size(), 4u);
    ASSERT_EQ(edited.sheet.selection.size(), 1u);
    // The copy has replaced the original as the only selected control, which is how the test gets
    // hold of it.
    const KvwsControl& copy = *edited.sheet.selection.front();
    EXPECT_NE(copy.name, first->name);
    EXPECT_EQ(copy.record->x, first->record->x);
    // The copy keeps the left edge and starts one handle's height below the original's bottom
    // edge, so there is room for the selection handles between the two.
    EXPECT_EQ(copy.record->y, first->record->y + first->record->height + edited.sheet.handle_size.cy);
    EXPECT_EQ(copy.record->text, "OK");
    EXPECT_EQ(GetWindowText(copy.window()), "OK");
    const std::string copied = block_of(source(), copy.name);
    EXPECT_NE(copied.find(place_in_source(copy)), std::string::npos);
    EXPECT_NE(copied.find("string Text=\"OK\""), std::string::npos);
    edited.expect_no_stray_pixels("after duplicating");
}

TEST_F(ThreeControls, DeleteAsksFirstAndClearsEveryModeThatNamedTheControl)
{
    select_all_in_order();
    // The answer is queued before the command, because the box is answered while the command is
    // still running.
    edited.ui.answer_box(IDNO);
    edited.command(kvws_cmd_delete);
    EXPECT_EQ(edited.sheet.controls.size(), 3u);
    ASSERT_EQ(edited.ui.boxes().size(), 1u);
    EXPECT_EQ(edited.ui.boxes()[0].text, "You are about to delete all selected controls. Are you sure?");

    // The selection of three is dropped first, so that the next two clicks leave the first control
    // out of the deletion.
    edited.ui.click(edited.surface, {500, 380});
    edited.ui.click(second->window(), {4, 4});
    edited.ui.click(third->window(), {4, 4}, with_control);
    // These three pointers are set directly to controls about to be deleted. Each must come back
    // null, or the sheet would go on pointing at a control that no longer exists.
    edited.sheet.styled_control = second;
    edited.sheet.edit.current_control = third;
    edited.sheet.edit.tab_control = second;
    // The handle and the name are copied now, since the command destroys the control; neither
    // second nor third may be dereferenced after it.
    const HWND gone = second->window();
    const std::string second_name = second->name;
    edited.ui.answer_box(IDYES);
    edited.command(kvws_cmd_delete);
    ASSERT_EQ(edited.sheet.controls.size(), 1u);
    EXPECT_EQ(edited.sheet.controls[0].get(), first);
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_TRUE(edited.sheet.selection.empty());
    EXPECT_EQ(edited.sheet.styled_control, nullptr);
    EXPECT_EQ(edited.sheet.edit.current_control, nullptr);
    EXPECT_EQ(edited.sheet.edit.tab_control, nullptr);
    EXPECT_EQ(block_of(source(), second_name), "");
    edited.expect_no_stray_pixels("after deleting");
}

TEST_F(ThreeControls, AnInheritedControlIsNeitherDeletedNorReordered)
{
    // The control is marked as inherited before the command, and Yes is the answer, so it is the
    // mark and not the question that keeps it. The other two go, and it remains as the whole
    // selection.
    second->set_state(kvws_inherited, true);
    select_all_in_order();
    edited.ui.answer_box(IDYES);
    edited.command(kvws_cmd_delete);
    EXPECT_EQ(edited.sheet.controls.size(), 1u);
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{second});
    // The neighbour above is read after the deletion, because removing the other two windows can
    // change it.
    const HWND above = GetWindow(second->window(), GW_HWNDPREV);
    edited.command(kvws_cmd_send_to_back);
    EXPECT_EQ(GetWindow(second->window(), GW_HWNDPREV), above);
}

TEST_F(ThreeControls, BringToFrontAndSendToBackReorderTheWindowsAndTheSource)
{
    // The second overlaps the first.
    edited.ui.drag(second->window(), {4, 4}, {4 - 72, 4 - 40});
    // The drag moves the second by -72 and -40, from (96, 64) to (24, 24), which puts it over the
    // first at (16, 16).
    ASSERT_EQ(second->record->x, 24);
    // Point (2, 2) in the first control is (18, 18) on the surface, still outside the second,
    // which starts at 24. A click further in would hit the control on top.
    edited.ui.click(first->window(), {2, 2});
    edited.command(kvws_cmd_bring_to_front);
    // GW_CHILD gives the topmost child window, so the front of the list has to be the top of the
    // stack.
    EXPECT_EQ(GetWindow(edited.surface, GW_CHILD), first->window());
    EXPECT_EQ(edited.sheet.controls.front().get(), first);
    const std::string front = source();
    // The name written twice is the line that declares the control, its type followed by its
    // variable. Comparing where these lines stand shows the order of the controls in the source.
    EXPECT_LT(front.find(first->name + " " + first->name), front.find(second->name + " " + second->name));

    edited.command(kvws_cmd_send_to_back);
    // The list and the windows stand in the same order.
    std::vector<HWND> stacked;
    // The walk runs from the top window down, the same direction as the list, so the two can be
    // compared element by element.
    for (HWND w = GetWindow(edited.surface, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        stacked.push_back(w);
    std::vector<HWND> listed;
    for (const auto& control : edited.sheet.controls)
        listed.push_back(control->window());
    EXPECT_EQ(stacked, listed);
    EXPECT_NE(GetWindow(edited.surface, GW_CHILD), first->window());
    const std::string back = source();
    EXPECT_GT(back.find(first->name + " " + first->name), back.find(second->name + " " + second->name));
    EXPECT_TRUE(edited.sheet.modified);
    edited.expect_no_stray_pixels("after sending to the back");
    edited.ui.screenshot("surface_send_to_back", edited.main);
}

// A control that nothing covers, brought to the front, still moves up the list and so in the source that a save
// writes: the sheet is marked changed, or closing it would drop the new order without a word. As the random input
// found it on w_orders with seed 102, 917 actions in: a right click on the sheet, then keys that chose the command.
TEST_F(ThreeControls, BringingForwardAControlThatNothingCoversMarksTheSheet)
{
    // The control placed first stands last in the list, as later ones go in ahead of it. Without
    // this the command would have nothing to move.
    ASSERT_EQ(edited.sheet.controls.back().get(), first);
    const std::string before = source();
    edited.ui.click(first->window(), {2, 2});
    edited.sheet.modified = false; // as a save leaves it
    edited.command(kvws_cmd_bring_to_front);
    ASSERT_EQ(edited.sheet.controls.front().get(), first);
    EXPECT_NE(source(), before);
    EXPECT_TRUE(edited.sheet.modified);
}

// A control off the grid stays where it is when it is only clicked, however often; a drag takes it to the grid.
TEST(Grid, AClickMovesNoControlOntoTheGrid)
{
    EditedSurface edited;
    // The grid is off only while the button is placed, so that it can stand at 13. It is on again
    // before the clicks, and the changed mark left by placing is cleared so that only the clicks
    // could set it.
    edited.sheet.grid_on = false;
    KvwsControl& button = edited.place(kvws_tool_command_button, {13, 13});
    edited.sheet.grid_on = true;
    edited.sheet.modified = false;
    const RECT before = edited.rect_of(button);
    ASSERT_NE(before.left % kvws_grid_x(edited.sheet), 0);
    edited.ui.click(button.window(), {4, 4});
    edited.ui.click(button.window(), {4, 4});
    EXPECT_EQ(edited.rect_of(button), before);
    EXPECT_FALSE(edited.sheet.modified);
    // The drag by 20 would end at 33; the left edge must come out at a multiple of the grid's
    // width instead.
    edited.ui.drag(button.window(), {4, 4}, {4 + 20, 4 + 20});
    EXPECT_EQ(edited.rect_of(button).left % kvws_grid_x(edited.sheet), 0);
}

TEST(GroupBoxes, MovingOneCarriesTheRadioButtonsInsideButNotACheckBox)
{
    EditedSurface edited;
    KvwsControl& group = edited.place(kvws_tool_group_box, {40, 40});
    KvwsControl& radio = edited.place(kvws_tool_radio_button, {56, 64});
    KvwsControl& check = edited.place(kvws_tool_check_box, {56, 96});
    // No window follows the group box, so it is at the bottom of the stack although it was placed
    // first, and the controls inside it stay reachable by the mouse.
    EXPECT_EQ(GetWindow(group.window(), GW_HWNDNEXT), HWND{}) << "group boxes stay behind";
    // The point is (90, 52) on the surface: inside the group box but above the radio button, which
    // starts at 64. The drag by (80, 16) then takes the group from 40 to 120 and the radio button
    // from (56, 64) to (136, 80).
    edited.ui.click(group.window(), {50, 12});
    edited.ui.drag(group.window(), {50, 12}, {50 + 80, 12 + 16});
    EXPECT_EQ(group.record->x, 120);
    EXPECT_EQ(radio.record->x, 56 + 80);
    EXPECT_EQ(radio.record->y, 64 + 16);
    EXPECT_EQ(edited.rect_of(radio).origin(), (POINT{136, 80}));
    EXPECT_EQ(check.record->x, 56);
    edited.expect_no_stray_pixels("after moving a group");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(ScrollBars, SizedThickerTheyDropTheirStandardThickness)
{
    EditedSurface edited;
    KvwsControl& reference = edited.place(kvws_tool_list_box, {16, 16});
    KvwsControl& bar = edited.place(kvws_tool_hscroll_bar, {16, 160});
    // A new scroll bar has to start with the flag set, or its absence at the end would prove
    // nothing.
    ASSERT_TRUE(bar.is(kvws_standard_size));
    edited.ui.click(reference.window(), {30, 30});
    edited.ui.click(bar.window(), {30, 4}, with_control);
    edited.command(kvws_arrange_same_height);
    EXPECT_EQ(bar.record->height, reference.record->height);
    EXPECT_FALSE(bar.is(kvws_standard_size));
}

// A picture shown at its picture's size drops Original Size once it is sized otherwise; one that keeps
// that size keeps it. A picture button's picture has a three-pixel frame.
TEST(Pictures, SizedAwayFromTheirPictureTheyDropTheirOriginalSize)
{
    EditedSurface edited;
    const std::string file = scratch_path("sized.bmp");
    write_file(file, encode_bmp(Surface({20, 10}, to_pixel(RGB(0, 128, 0)))));
    KvwsControl& wide = edited.place(kvws_tool_list_box, {16, 16});
    KvwsControl& picture = edited.place(kvws_tool_picture, {200, 16});
    KvwsControl& button = edited.place(kvws_tool_picture_button, {200, 100});
    // The frame is what the control adds to its picture in each direction: 0 for a picture, and 3
    // pixels on both sides, so 6, for a picture button. The flag lives in a different data type
    // for each, so each row brings a function that reads it afresh at every call.
    const struct {
        KvwsControl& control;
        int frame;
        std::function<bool()> original;
    } cases[] = {
        {picture, 0, [&] { return picture.record->data<FnPictureData>().original_size; }},
        {button, 6, [&] { return button.record->data<FnButtonData>().original_size; }},
    };
    for (const auto& row : cases) {
        FnControlRecord& record = *row.control.record;
        // A record holds one kind of class data, so just one of these two branches applies to each
        // row.
        if (auto* data = std::get_if<FnPictureData>(&record.class_data))
            data->picture_name = file, data->original_size = true;
        if (auto* data = std::get_if<FnButtonData>(&record.class_data))
            data->picture_name = file, data->original_size = true;
        // For the 20 by 10 bitmap this gives 20 by 10 for the picture and 26 by 16 for the button.
        record.width = 20 + row.frame;
        record.height = 10 + row.frame;
        // The record was changed directly, so the window is moved to match and the adjustment is
        // called by hand, as no command has done either.
        MoveWindow(row.control.window(), record.x, record.y, record.width, record.height, true);
        kvws_adjust_after_size(edited.sheet, row.control);
        EXPECT_TRUE(row.original()) << "still at its picture's size";

        edited.ui.click(wide.window(), {30, 30});
        edited.ui.click(row.control.window(), {4, 4}, with_control);
        edited.command(kvws_arrange_same_width);
        EXPECT_EQ(record.width, wide.record->width);
        EXPECT_FALSE(row.original());
        // The whole source is searched, not one block. That works because the button's flag is not
        // set until its own row, when the picture has already lost its flag.
        EXPECT_THAT(edited.painted.text(), testing::Not(testing::HasSubstr("OriginalSize=true")));
    }
}

TEST(UserObjects, TheToolPlacesAStoredUserObjectWithItsOwnControls)
{
    const std::string library = scratch_path("placed_user_objects.kvl");
    {
        // The painter lives only in this block, so it is gone before the second surface opens the
        // same library.
        PaintedObject painted(KvwsPainterKind::UserObject, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        KvwsControl* inside = kvws_new_control(
            painted.sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {4, 4, 80, 28}));
        ASSERT_NE(inside, nullptr);
        inside->record->text = "Inside";
        // Stands in for the save dialog and returns a fixed name and library, so the save runs
        // without anyone answering. It has to be set before the group is saved.
        painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = "u_panel", .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();

        ObContext& objects = painted.objects();
        const ObGroupIndex group = OB_GROUP_DECLARE(objects, library, "n_counter", class_user_object);
        const ObClassId counter = OB_CLASS_DECLARE(objects, group, "n_counter", class_user_object);
        OB_STORE_SOURCE(objects, counter,
            "global type n_counter from nonvisualobject\r\nend type\r\nglobal n_counter n_counter\r\n");
        // The source has to be stored before it is compiled, and the group is saved only once it
        // has compiled.
        ASSERT_TRUE(CM_GROUP_COMPILE(*painted.context.compiler, group));
        ASSERT_TRUE(OB_GROUP_SAVE(objects, group, library, std::nullopt));
    }
    EditedSurface edited({560, 400}, {640, 480}, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(edited.sheet, KvwsSurfaceRequest::New));
    // The handle is taken again from the sheet, so that the clicks below go to the paint surface
    // just created.
    edited.surface = edited.sheet.surface;
    edited.ui.settle();
    // The name and the tool are set directly. A successful placement returns the tool to
    // selecting, so it is set again before each further attempt.
    edited.sheet.user_object_to_place = "u_panel";
    edited.sheet.current_tool = kvws_tool_user_object;
    edited.ui.click(edited.surface, {43, 45});
    ASSERT_EQ(edited.sheet.controls.size(), 1u);
    KvwsControl& placed = *edited.sheet.controls.front();
    EXPECT_EQ(edited.sheet.current_tool, kvws_tool_select);
    EXPECT_EQ(placed.system_class(), class_user_object);
    // The click at (43, 45) goes to the grid: both values come down to 40.
    EXPECT_EQ(placed.record->x, 40);
    EXPECT_EQ(placed.record->y, 40);
    ASSERT_TRUE(placed.window());
    EXPECT_TRUE(edited.ui.find("Inside", placed.window())) << "the user object's own button";
    EXPECT_EQ(edited.sheet.selection, std::vector<KvwsControl*>{&placed});
    EXPECT_THAT(edited.painted.text(), testing::HasSubstr("type " + placed.name + " from u_panel within"));
    edited.ui.screenshot("surface_user_object_placed", edited.main);

    edited.command(kvws_cmd_duplicate);
    ASSERT_EQ(edited.sheet.controls.size(), 2u);
    KvwsControl& copy = *edited.sheet.selection.front();
    EXPECT_NE(&copy, &placed);
    EXPECT_EQ(copy.record->y, placed.record->y + placed.record->height + edited.sheet.handle_size.cy);
    EXPECT_TRUE(edited.ui.find("Inside", copy.window()));
    EXPECT_THAT(edited.painted.text(), testing::HasSubstr("type " + copy.name + " from u_panel within"));
    edited.ui.click(edited.surface, {500, 20});

    edited.sheet.user_object_to_place = "u_missing";
    edited.sheet.current_tool = kvws_tool_user_object;
    edited.ui.click(edited.surface, {300, 200});
    EXPECT_EQ(edited.sheet.controls.size(), 2u);
    ASSERT_EQ(edited.ui.boxes().size(), 1u);
    // The list of boxes keeps growing through the test, so this message is number 0 and the next
    // one is number 1.
    EXPECT_EQ(edited.ui.boxes()[0].text, "User Object u_missing cannot be found in the library search path.");

    // A non-visual object is in the library but has no window to place.
    edited.sheet.user_object_to_place = "n_counter";
    edited.sheet.current_tool = kvws_tool_user_object;
    edited.ui.click(edited.surface, {300, 200});
    EXPECT_EQ(edited.sheet.controls.size(), 2u);
    ASSERT_EQ(edited.ui.boxes().size(), 2u);
    EXPECT_EQ(edited.ui.boxes()[1].text,
        "User Object n_counter cannot be included on object surface because it is non-visual.");
}

// A placed custom user object looks as it will when it runs: its background, its lines and shapes,
// are its own.
TEST(UserObjects, APlacedCustomUserObjectIsPaintedAsItRuns)
{
    const std::string library = scratch_path("painted_user_objects.kvl");
    constexpr std::uint32_t teal = 0x808000; // BGR
    constexpr std::uint32_t red = 0x0000FF;
    {
        PaintedObject painted(KvwsPainterKind::UserObject, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        painted.object.background_color = teal;
        // The rectangle is given by its edges, not by a size: {10, 10, 60, 40} is 50 wide and 30
        // high.
        const auto place = [&](int tool, RECT at) {
            return kvws_new_control(painted.sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
        };
        KvwsControl* box = place(kvws_tool_rectangle, {10, 10, 60, 40});
        ASSERT_NE(box, nullptr);
        auto& shape = box->record->data<FnShapeData>();
        // Fill and outline get the same colour, so a pixel anywhere on the shape reads as red.
        shape.fill_color = red;
        shape.line_color = red;
        KvwsControl* go = place(kvws_tool_command_button, {70, 10, 130, 34});
        ASSERT_NE(go, nullptr);
        go->record->text = "Go";
        painted.sheet.save_dialog = [&](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{.name = "u_badge", .library = library, .status = PlSaveStatus::saved};
        };
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    }
    EditedSurface edited({560, 400}, {640, 480}, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(edited.sheet, KvwsSurfaceRequest::New));
    edited.surface = edited.sheet.surface;
    edited.ui.settle();
    edited.sheet.user_object_to_place = "u_badge";
    edited.sheet.current_tool = kvws_tool_user_object;
    edited.ui.click(edited.surface, {43, 45});
    ASSERT_EQ(edited.sheet.controls.size(), 1u);
    KvwsControl& placed = *edited.sheet.controls.front();
    edited.ui.click(edited.surface, {500, 300}); // no handles over it
    edited.ui.settle();
    edited.ui.screenshot("surface_custom_user_object", edited.main);
    // Point (30, 25) lies within the rectangle's 10 to 60 by 10 to 40. Point (5, 60) is left of
    // and below both controls, which end at 40 and 34, so only the background can show there.
    EXPECT_EQ(edited.ui.pixel(placed.window(), {30, 25}), red) << "inside its rectangle";
    EXPECT_EQ(edited.ui.pixel(placed.window(), {5, 60}), teal) << "its own background";
    EXPECT_TRUE(edited.ui.find("Go", placed.window()));
    edited.expect_no_stray_pixels("after a user object was placed");
}

} // namespace
} // namespace kv::test
