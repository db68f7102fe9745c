// Saving a painted window, opening it again and saving once more, as a user of the painter would.
#include "surface_fixture.h"

#include "frame/services.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/sheet/surface.h"
#include "platform/user/message_box.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Answers the save dialog with a name in the fixture's library, and remembers what it was asked.
struct SaveAnswer {
    // The dialog's closure reads this when it is called, so a test can change the name between two
    // saves without installing the dialog again.
    std::string name;
    std::string library;
    // Counts the calls, so that a test can tell a save that asked for a name from one that did
    // not.
    int asked = 0;

    // Returns a closure that holds a pointer to this object and no copy of it. The SaveAnswer must
    // therefore stay where it is for as long as a sheet may still call the dialog.
    KvwsSaveDialog dialog()
    {
        return [this](KvwsSheet&, std::optional<std::string_view>, std::optional<std::string_view>, bool) {
            ++asked;
            // The status is saved on every call, whatever was suggested, so this helper cannot
            // play a user who cancels.
            return PlSaveSelection{
                .comments = "painted", .name = name, .library = library, .status = PlSaveStatus::saved};
        };
    }
};

// The boxes shown while it lives, each answered with its default button.
struct Boxes {
    std::vector<std::string> texts;
    // Installs a hook that notes each box's text and answers at once, so that a test neither waits
    // for a user nor loses the wording. The hook points at this object, which must not be moved
    // while it is installed.
    Boxes()
    {
        set_message_box_hook([this](std::string_view text, std::string_view, unsigned type) {
            // The view is turned into a string of its own, because the text is read long after the
            // box's caller has returned.
            texts.emplace_back(text);
            return default_message_box_button(type);
        });
    }
    // Takes the hook away, as it would otherwise point at a dead object. It sets null and does not
    // bring back an earlier hook, so two of these, or one of these and a hook set by hand, must
    // not overlap.
    ~Boxes() { set_message_box_hook(nullptr); }
};

// Gives the part of a control's record that belongs to its kind. The caller names the type that
// goes with the kind, such as FnListData for a list box, and writes through the reference change
// the control itself.
template <typename Data>
Data& data(KvwsControl& control)
{
    return control.record->data<Data>();
}

// Makes a control through the same request that the tool number leads to, and returns the one the
// sheet holds. The rectangle is left, top, right, bottom: {10, 10, 90, 34} is 80 wide and 24 high.
// For a line the second pair is the end point.
KvwsControl& place(PaintedObject& painted, int tool, RECT at)
{
    KvwsControl* control = kvws_new_control(painted.sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
    EXPECT_NE(control, nullptr);
    return *control;
}

// One control of every kind, each with something of its own that differs from the defaults.
void paint_every_kind(PaintedObject& painted)
{
    // Quotes in the title, here and in several texts below, make the save escape them and the open
    // undo that.
    painted.object.title = "Every \"kind\"";
    painted.object.style |= WS_VSCROLL;
    painted.object.background_color = 12632256;
    LOGFONT font;
    // A negative height asks for the height of the characters, without the leading above them; a
    // positive one would mean the whole cell.
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = true;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfFaceName = "Courier New";

    KvwsControl& button = place(painted, kvws_tool_command_button, {10, 10, 90, 34});
    button.record->text = "&Go";
    button.record->font_description = font;
    button.set(kvws_cancel_button, true);
    KvwsControl& text = place(painted, kvws_tool_static_text, {10, 40, 120, 60});
    text.record->text = "Line one\r\nline \"two\" ~";
    data<FnStaticTextData>(text).fill_pattern = sys::FillPattern::Diamond;
    place(painted, kvws_tool_check_box, {10, 70, 120, 90}).set(kvws_checked, true);
    KvwsControl& radio = place(painted, kvws_tool_radio_button, {10, 100, 120, 120});
    radio.set(kvws_automatic, false);
    // The low four bits hold the button's type as one number, so they are cleared before 4 goes
    // in. An automatic radio button has 9 there, and 9 | 4 would give 13, another type altogether.
    // The kvws_automatic flag is turned off with it so that the two agree.
    radio.record->style = (radio.record->style & ~0xFu) | 0x4; // a plain radio button
    KvwsControl& gridform = place(painted, kvws_tool_gridform, {130, 10, 330, 110});
    data<FnGridformData>(gridform).data_object = "d_orders";
    gridform.set(kvws_title_bar, true);
    // The title bar is recorded twice, as an attribute and as a window style bit, and both are set
    // here. The sorted list and the password edit below are treated the same way.
    gridform.record->style |= WS_CAPTION;
    gridform.record->text = "Orders";
    KvwsControl& drop_down = place(painted, kvws_tool_drop_down_list_box, {130, 120, 250, 200});
    data<FnListData>(drop_down).items = {"one", "two \"2\""};
    drop_down.set(kvws_sorted, false);
    drop_down.record->style &= ~0x100u; // CBS_SORT
    KvwsControl& graph = place(painted, kvws_tool_graph, {340, 10, 500, 130});
    data<FnGraphData>(graph).type = sys::grGraphType::PieGraph;
    // A fraction and a negative whole number, because the test looks for both in the saved text:
    // 0.25 and -3, the latter without a decimal point.
    data<FnGraphData>(graph).values.minimum = 0.25;
    data<FnGraphData>(graph).values.maximum = -3;
    data<FnGraphData>(graph).category.label = "Months \"Q1\"";
    place(painted, kvws_tool_group_box, {500, 140, 600, 220}).record->text = "Group";
    data<FnScrollBarData>(place(painted, kvws_tool_hscroll_bar, {10, 230, 200, 246})).maximum = 50;
    data<FnScrollBarData>(place(painted, kvws_tool_vscroll_bar, {210, 230, 226, 330})).position = 7;
    // The line runs from (300, 240) to (250, 300), that is, back to the left. Were the width a
    // distance it would be -50; the check expects 250, the x of the end point.
    KvwsControl& line = place(painted, kvws_tool_line, {300, 240, 250, 300});
    EXPECT_EQ(line.record->width, 250) << "a line's size is its end point";
    // The same field now puts the end point at x = -50. The saving test expects this one as
    // EndX=-201, so the source does not use the record's units, and the sign must survive the
    // conversion both ways.
    line.record->width = -50; // dragged out past the surface's left edge
    data<FnShapeData>(line).line_style = sys::LineStyle::Dash;
    KvwsControl& list = place(painted, kvws_tool_list_box, {10, 340, 120, 420});
    // Out of alphabetical order, so that a change in the order of the items would show in the
    // saved text.
    data<FnListData>(list).items = {"b", "a"};
    data<FnListData>(list).tab_stops = {4, 12};
    KvwsControl& multi = place(painted, kvws_tool_multi_line_edit, {130, 340, 250, 420});
    multi.record->text = "many\r\nlines";
    data<FnEditData>(multi).tab_stops = {8};
    place(painted, kvws_tool_oval, {260, 340, 300, 380});
    place(painted, kvws_tool_rectangle, {310, 340, 350, 380});
    data<FnShapeData>(place(painted, kvws_tool_round_rectangle, {360, 340, 400, 380})).line_thickness = 3;
    KvwsControl& single = place(painted, kvws_tool_single_line_edit, {410, 340, 500, 364});
    single.set(kvws_password, true);
    single.record->style |= 0x20; // ES_PASSWORD
    single.record->text = "secret";
    KvwsControl& mask = place(painted, kvws_tool_edit_mask, {410, 370, 500, 394});
    data<FnEditData>(mask).mask.mask = "##.##";
    // A negative fraction, which the saving test expects to be written as -0.5 with its leading
    // zero.
    data<FnEditData>(mask).mask.increment = -0.5;
    data<FnEditData>(mask).mask.spin = true;
    KvwsControl& picture = place(painted, kvws_tool_picture, {510, 340, 560, 390});
    data<FnPictureData>(picture).picture_name = "logo.bmp";
    KvwsControl& picture_button = place(painted, kvws_tool_picture_button, {510, 400, 600, 430});
    data<FnButtonData>(picture_button).picture_name = "go.bmp";
    data<FnButtonData>(picture_button).vertical_alignment = sys::VTextAlign::Top;
}

// Saves a window with twenty kinds of control, opens it in a new painter and compares the two
// texts, then saves again and compares once more. The first comparison shows that opening loses
// nothing, the second that saving what was opened changes nothing.
TEST(SaveAndOpen, EveryKindSavedAndOpenedAgainWritesTheSameSource)
{
    const std::string library = scratch_path("every.kvl");
    std::string saved;
    {
        // The block ends this painter before the window is opened again, so the second one has
        // only the library to read from. Just the text is kept for the comparison.
        PaintedObject painted(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        // The working name that a new window has until it is saved; the save below replaces it
        // with the name the dialog gives.
        EXPECT_EQ(painted.object.class_name, "w0");
        paint_every_kind(painted);
        SaveAnswer answer{"w_every", library};
        painted.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
        // The object had no entry name, so the save had to ask, and it asked once.
        EXPECT_EQ(answer.asked, 1);
        EXPECT_FALSE(painted.sheet.modified);
        EXPECT_EQ(painted.object.entry_name, "w_every");
        saved = painted.text();
        EXPECT_THAT(saved, HasSubstr("Values.MinimumValue=0.25\r\nValues.MaximumValue=-3\r\n"));
        EXPECT_THAT(saved, HasSubstr("double Increment=-0.5\r\n"));
        EXPECT_THAT(saved, HasSubstr("int EndX=-201\r\n")) << "an end point left of the surface";
        EXPECT_THAT(saved, Not(HasSubstr("DispAttr.BackColor")));
        // A tilde starts an escape in the source: the line break becomes ~r~n, each quote ~\"
        // without the backslash, and the single tilde at the end is doubled. The text on the
        // surface keeps its plain characters.
        EXPECT_THAT(saved, HasSubstr("string Text=\"Line one~r~nline ~\"two~\" ~~\"\r\n"));
    }
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_every", library));
    // One for each control that paint_every_kind places.
    EXPECT_EQ(painted.sheet.controls.size(), 20u);
    EXPECT_FALSE(painted.sheet.modified);
    EXPECT_EQ(painted.text(), saved);
    // No dialog was installed on this sheet by the test: the object has its entry name from the
    // open, and the save goes back to that entry.
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    EXPECT_EQ(painted.text(), saved);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A saved window with a button, in a fresh library.
std::string save_small_window(const std::string& library, std::string_view name)
{
    // This painter ends with the function, so the caller may open the window in one of its own.
    // The return value is worked out before that, and is what the window must read like when it is
    // opened unchanged.
    PaintedObject painted(KvwsPainterKind::Window, library);
    EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    // The button gets the name cb_1, which the tests that inherit from this window count on.
    place(painted, kvws_tool_command_button, {10, 10, 90, 34}).record->text = "OK";
    SaveAnswer answer{std::string(name), library};
    painted.sheet.save_dialog = answer.dialog();
    EXPECT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    return painted.text();
}

// The source of the small window as save_small_window writes it.
std::string save_small_window_source(const std::string& library)
{
    PaintedObject painted(KvwsPainterKind::Window, library);
    // The name is fixed, so the library must already hold a window saved as w_base.
    EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_base", library));
    return painted.source().file_text();
}

std::vector<std::string> windows_in(PaintedObject& painted)
{
    // The list is sorted so that a test can compare it with a written one whatever order the
    // library gives. It shows what was really stored, as against what the painter's object says of
    // itself.
    auto names = OB_GET_OBJNAMES_OF_CLASS_IN_LIB(painted.objects(), class_window, painted.library());
    std::ranges::sort(names);
    return names;
}

// With the debug setting naming a file, a save also writes its source there. Two saves are made,
// and the file must equal the text after the second, so the first save's blocks are replaced and
// not added to.
TEST(SaveAndOpen, TheDebugFileHoldsTheBlocksOfTheLastSave)
{
    const std::string copy = scratch_path("debug_copy.txt");
    ASSERT_TRUE(SYS_PROFILE_SET_STRING(nullptr, "Window", "debug", copy));
    PaintedObject painted(KvwsPainterKind::Window, scratch_path("debug.kvl"));
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    place(painted, kvws_tool_command_button, {10, 10, 90, 34});
    SaveAnswer answer{"w_debugged", painted.library()};
    painted.sheet.save_dialog = answer.dialog();
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    // A control more than at the first save, so that a file left over from that one would not
    // match.
    place(painted, kvws_tool_single_line_edit, {10, 40, 90, 64});
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    // The setting is given up as soon as the last save is done, and the file is read after that.
    SYS_PROFILE_SET_STRING(nullptr, "Window", "debug", std::nullopt);
    EXPECT_EQ(read_file(copy), painted.text());
    EXPECT_THAT(read_file(copy), HasSubstr("type sle_1 from singlelineedit within w_debugged\r\n"));
}

// Opens one window in two sheets. The second is refused with a message and left empty until the
// first lets go of the object; a sheet that already holds the object is not refused by its own
// lock.
TEST(SaveAndOpen, ALockRefusesASecondPainterOnTheSameObject)
{
    const std::string library = scratch_path("locked.kvl");
    save_small_window(library, "w_shared");
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_shared", library));

    KvwsSheet second;
    // The second sheet shares the first one's context and library and differs only in being
    // another sheet, so the refusal comes from the lock on the object.
    second.painter_context = &painted.context;
    second.main_object.library = library;
    Boxes boxes;
    EXPECT_FALSE(KVWS_CREATEPAINTSURFACE(second, KvwsSurfaceRequest::Open, "w_shared", library));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
        "Window w_shared, or one of its ancestors or descendants, is already open in another "
        "Window Painter and cannot be modified.");
    EXPECT_TRUE(second.controls.empty());

    // The same sheet may open its own object again, and once the first painter lets go the second gets it.
    EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_shared", library));
    // Clearing the first sheet's object gives up its lock. Without this step the open on the next
    // line would be refused like the one above.
    KVWS_MAINOBJECTINITIALIZE(painted.sheet);
    EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(second, KvwsSurfaceRequest::Open, "w_shared", library));
    EXPECT_EQ(second.controls.size(), 1u);
    // This sheet is not wrapped in a PaintedObject, so the test frees its controls itself.
    kvws_free_all_controls(second);
}

// A Save As that fails to compile must leave the object with its old name, class and group, still
// modified, and the library without a new entry. The same request is then repeated with the cause
// removed, to show that the failure left nothing behind that stands in its way.
TEST(SaveAndOpen, AFailedSaveAsChangesNothing)
{
    const std::string library = scratch_path("save_as.kvl");
    const std::string before = save_small_window(library, "w_first");
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_first", library));
    // The class and group from before the failure, to be compared afterwards: going back to the
    // old name alone would not be enough.
    const ObClassId class_id = painted.object.class_id;
    const ObGroupIndex group = painted.object.group;

    // A menu that does not exist fails the compile.
    painted.object.has_menu = true;
    painted.object.menu_name = "m_missing";
    // The fields were written directly, so the change is marked by hand. The flag must still be
    // set after the failure, since the changes are still unsaved.
    painted.sheet.modified = true;
    SaveAnswer answer{"w_second", library};
    painted.sheet.save_dialog = answer.dialog();
    // The second argument makes it a Save As: the object already has an entry name, yet the dialog
    // is to be asked for another.
    EXPECT_FALSE(KVWS_GROUPSAVE(painted.sheet, true));
    EXPECT_FALSE(painted.sheet.last_errors.empty());
    EXPECT_EQ(painted.object.entry_name, "w_first");
    EXPECT_EQ(painted.object.class_name, "w_first");
    EXPECT_EQ(painted.object.library, library);
    EXPECT_EQ(painted.object.group, group);
    EXPECT_EQ(painted.object.class_id, class_id);
    EXPECT_TRUE(painted.sheet.modified);
    // Read from the library itself: w_second must not appear there, not even half made.
    EXPECT_EQ(windows_in(painted), std::vector<std::string>{"w_first"});

    // Mended, the same Save As makes the second entry and leaves the first as it was on disk.
    painted.object.has_menu = false;
    painted.object.menu_name.clear();
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, true)) << painted.text();
    EXPECT_EQ(painted.object.entry_name, "w_second");
    EXPECT_EQ(windows_in(painted), (std::vector<std::string>{"w_first", "w_second"}));
    // The first painter now holds w_second, so w_first can be opened in another. Its text must be
    // that of its own save, as nothing done since was meant for it.
    PaintedObject reopened(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(reopened.sheet, KvwsSurfaceRequest::Open, "w_first", library));
    EXPECT_EQ(reopened.text(), before);
}

// The same failure with an object that was never saved. The name given in the dialog must not
// stick: the entry name is empty again, the class is back to its working name w0, and the library
// holds no window.
TEST(SaveAndOpen, AFailedFirstSaveLeavesTheObjectUntitled)
{
    PaintedObject painted(KvwsPainterKind::Window, scratch_path("untitled.kvl"));
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    place(painted, kvws_tool_single_line_edit, {10, 10, 90, 34});
    painted.object.has_menu = true;
    painted.object.menu_name = "m_missing";
    SaveAnswer answer{"w_named", painted.library()};
    painted.sheet.save_dialog = answer.dialog();
    EXPECT_FALSE(KVWS_GROUPSAVE(painted.sheet, false));
    EXPECT_EQ(painted.object.entry_name, "");
    EXPECT_EQ(painted.object.class_name, "w0");
    EXPECT_TRUE(windows_in(painted).empty());

    // Only the flag is turned off and menu_name still says m_missing. The save goes through all
    // the same, so the name counts only while has_menu is set.
    painted.object.has_menu = false;
    EXPECT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    EXPECT_EQ(windows_in(painted), std::vector<std::string>{"w_named"});
}

// Carries a window from the painter to a real run: it is saved, its source is written to a folder
// beside a small application, and the runner is started on that folder as a separate process.
TEST(SaveAndOpen, ASavedWindowRunsAsTheRunnerStartsIt)
{
    // The slash at the end matters, because the file names are appended to this string as they
    // are.
    const std::string folder = scratch_path("saved_app/");
    std::filesystem::create_directories(folder);
    PaintedObject painted(KvwsPainterKind::Window, scratch_path("runner.kvl"));
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    place(painted, kvws_tool_command_button, {10, 10, 90, 34}).record->text = "Say \"hi\"";
    SaveAnswer answer{"w_main", painted.library()};
    painted.sheet.save_dialog = answer.dialog();
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    write_file(folder + "w_main.srw", painted.source().file_text());
    // The application opens the window, shows the text of its button in a message box and closes
    // the window. The button is the first on the surface and so is called cb_1.
    write_file(folder + "app.sra",
        "global type app from application\r\nend type\r\nglobal app app\r\n\r\n"
        "on app.open\r\nOpen(w_main)\r\nMessageBox(\"Button\", w_main.cb_1.Text)\r\n"
        "Close(w_main)\r\nend on\r\n");
    // The error stream is joined to the output, so that result.output holds whatever the run
    // printed and can explain a failed status.
    const CommandResult result =
        run_command("KORVANE_DISPLAY=offscreen " + build_path("bin/korvane") + " run " + folder + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    // The quotes are plain here although the source has them escaped, so the escape was undone
    // when the window was run.
    EXPECT_THAT(result.output, HasSubstr("Say \"hi\""));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Inherits from a saved window, changes one thing of the ancestor's and adds one control. The
// source must hold only what differs, opening must put ancestor and differences together again,
// and the two sources must run together.
TEST(SaveAndOpen, AnInheritedWindowStoresItsDifferencesAndOpensToThem)
{
    const std::string library = scratch_path("inherit.kvl");
    save_small_window(library, "w_base");
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Inherit, "w_base", library));
    EXPECT_TRUE(painted.object.is_inherited());
    // A new descendant counts as modified before anything is changed, since it is not in the
    // library yet.
    EXPECT_TRUE(painted.sheet.modified);
    ASSERT_EQ(painted.sheet.controls.size(), 1u);
    KvwsControl& inherited = *painted.sheet.controls.front();
    EXPECT_EQ(inherited.name, "cb_1");
    inherited.record->text = "Close";
    painted.object.title = "Child";
    place(painted, kvws_tool_single_line_edit, {10, 50, 170, 73}).record->tab_order = 30;
    SaveAnswer answer{"w_child", library};
    painted.sheet.save_dialog = answer.dialog();
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    const KvwsObjectSource source = painted.source();
    EXPECT_EQ(source.forward,
        crlf("global type w_child from w_base\nend type\ntype sle_1 from singlelineedit within w_child\nend type\n"));
    // The ancestor's create runs first and puts cb_1 into Control, so UpperBound gives 1 and the
    // new edit goes to index 2. Called later, the ancestor's create would not yet have filled the
    // array and the index would be wrong.
    EXPECT_EQ(source.object.create,
        crlf("on w_child.create\nint iCurrent\ncall w_base::create\n"
             "this.sle_1=create sle_1\niCurrent=UpperBound(this.Control)\n"
             "this.Control[iCurrent+1]=sle_1\nend on\n"));
    ASSERT_EQ(source.controls.size(), 2u);
    // Position and size are missing because they are the ancestor's; the text was changed by hand.
    // The definition names its origin as w_base`cb_1, the ancestor's control of that name.
    EXPECT_EQ(source.controls[0].definition,
        crlf("type cb_1 from w_base`cb_1 within w_child\nint TabOrder=10\nstring Text=\"Close\"\nend type\n"))
        << "placing the edit numbered the tab order again";
    const std::string saved = source.text();

    PaintedObject reopened(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(reopened.sheet, KvwsSurfaceRequest::Open, "w_child", library));
    EXPECT_TRUE(reopened.object.is_inherited());
    EXPECT_EQ(reopened.text(), saved);
    // Resetting gives up the descendant's own attributes. The title falls back from Child to
    // Untitled, which w_base was saved with, and being equal to the ancestor's it is no longer
    // written.
    kvws_reset_object_attrs(reopened.sheet);
    EXPECT_EQ(reopened.object.title, "Untitled");
    EXPECT_THAT(reopened.source().object.definition, Not(HasSubstr("Title")));

    AppFixture app;
    // The descendant needs its ancestor's source to run. Its own was taken before the reset and
    // from the other painter, so it still has the title Child.
    app.start(
        "Open(w_child)", {{"w_base.srw", save_small_window_source(library)}, {"w_child.srw", source.file_text()}});
    EXPECT_EQ(app.eval("w_child.cb_1.Text"), "Close");
    EXPECT_EQ(app.eval("w_child.Title"), "Child");
    // One control from the ancestor and one added, as the create script above numbers them.
    EXPECT_EQ(app.eval("UpperBound(w_child.Control)"), "2");
}

// A control placed on an ancestor is named apart from the ancestor's own controls only; a descendant that
// already had a control of that name opens to have it renamed.
TEST(SaveAndOpen, ADescendantOpensOfferingToRenameAControlItsAncestorNowNames)
{
    const std::string library = scratch_path("clashes.kvl");
    // Lives outside the blocks, so that the three painters can use it in turn; only the name is
    // changed between them.
    SaveAnswer answer{"w_base", library};
    {
        // Each painter is closed by its block before the next one opens a relative of its object,
        // since an object is locked together with its ancestors and descendants.
        PaintedObject base(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(base.sheet, KvwsSurfaceRequest::New));
        place(base, kvws_tool_command_button, {10, 10, 90, 34});
        base.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(base.sheet, false)) << base.text();
    }
    {
        PaintedObject child(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(child.sheet, KvwsSurfaceRequest::Inherit, "w_base", library));
        // The inherited button already has cb_1, so the new one gets the next number.
        EXPECT_EQ(place(child, kvws_tool_command_button, {10, 40, 90, 64}).name, "cb_2");
        answer.name = "w_child";
        child.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(child.sheet, false)) << child.text();
    }
    {
        PaintedObject base(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(base.sheet, KvwsSurfaceRequest::Open, "w_base", library));
        // The ancestor knows of cb_1 alone and gives out cb_2 as well. From here on the two
        // windows clash, though each was saved without complaint.
        EXPECT_EQ(place(base, kvws_tool_command_button, {10, 70, 90, 94}).name, "cb_2");
        answer.name = "w_base";
        base.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(base.sheet, false)) << base.text();
    }
    // Made only now, so that the count covers the opening of the descendant and nothing from the
    // steps before.
    Boxes boxes;
    PaintedObject child(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(child.sheet, KvwsSurfaceRequest::Open, "w_child", library));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
        "This object contains duplicate control names. All controls within an ancestor and descendant must have "
        "unique names. Do you want to reset them now?");
}

// A descendant keeps what it changed of its ancestor's controls; when the ancestor loses one, opening
// the descendant says so once and drops what referred to it.
TEST(SaveAndOpen, ADescendantOpensWithoutTheControlsItsAncestorLost)
{
    const std::string library = scratch_path("orphans.kvl");
    SaveAnswer answer{"w_base", library};
    {
        PaintedObject base(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(base.sheet, KvwsSurfaceRequest::New));
        // Three buttons, cb_1 to cb_3 in this order: the first is to stay and the other two are to
        // be lost.
        place(base, kvws_tool_command_button, {10, 10, 90, 34});
        place(base, kvws_tool_command_button, {10, 40, 90, 64});
        place(base, kvws_tool_command_button, {10, 70, 90, 94});
        base.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(base.sheet, false)) << base.text();
    }
    {
        PaintedObject child(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(child.sheet, KvwsSurfaceRequest::Inherit, "w_base", library));
        ASSERT_EQ(child.sheet.controls.size(), 3u);
        // Changing the texts gives the descendant something of its own to store about cb_2 and
        // cb_3. These are the entries left without an ancestor later; cb_1 is left as it was.
        child.sheet.find_control("cb_2")->record->text = "Two";
        child.sheet.find_control("cb_3")->record->text = "Three";
        answer.name = "w_child";
        child.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(child.sheet, false)) << child.text();
    }
    {
        PaintedObject base(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(base.sheet, KvwsSurfaceRequest::Open, "w_base", library));
        // A box that comes up during the deletion is answered with Yes, whatever its default
        // button is, so that the deletion goes ahead.
        set_message_box_hook([](std::string_view, std::string_view, unsigned) { return IDYES; });
        for (const char* lost : {"cb_2", "cb_3"}) {
            // The selection is emptied first, so that each round deletes the one control it names.
            kvws_clear_selection(base.sheet);
            KVWS_UTILSELECTOBJECT(base.sheet, base.sheet.find_control(lost), true);
            kvws_delete_selection(base.sheet, true);
        }
        // Taken away before Boxes sets its own hook further down.
        set_message_box_hook(nullptr);
        ASSERT_EQ(base.sheet.controls.size(), 1u);
        answer.name = "w_base";
        base.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(base.sheet, false)) << base.text();
    }
    // Stands outside the block so that it covers both openings of the descendant. One text after
    // the first and still one after the second shows that the second was silent.
    Boxes boxes;
    {
        PaintedObject child(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(child.sheet, KvwsSurfaceRequest::Open, "w_child", library));
        // Two controls were lost, but they are reported in one box and not one by one.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0],
            "This object contained references to controls that have been deleted from its ancestor. All of these "
            "references have been removed. These changes will take effect when you save the object.");
        // The entries are gone from the sheet but still in the library, so the object is modified
        // until it is saved.
        EXPECT_TRUE(child.sheet.modified);
        // Just cb_1 is left, the button that the ancestor still has.
        EXPECT_EQ(child.sheet.controls.size(), 1u);
        EXPECT_THAT(child.text(), Not(HasSubstr("cb_2")));
        EXPECT_THAT(child.text(), Not(HasSubstr("cb_3")));
        child.sheet.save_dialog = answer.dialog();
        answer.name = "w_child";
        ASSERT_TRUE(KVWS_GROUPSAVE(child.sheet, false)) << child.text();
    }
    // Saved without them, it opens without a word.
    PaintedObject child(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(child.sheet, KvwsSurfaceRequest::Open, "w_child", library));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_FALSE(child.sheet.modified);
}

// Saves a visual user object with a button and a non-visual one without any surface, one after the
// other in the same sheet, and opens both in a new painter. Each must come back with the text it
// was saved with.
TEST(SaveAndOpen, UserObjectsOfEachKindOpenAsTheyWereSaved)
{
    const std::string library = scratch_path("user_objects.kvl");
    std::string custom;
    std::string non_visual;
    {
        PaintedObject painted(KvwsPainterKind::UserObject, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        EXPECT_EQ(painted.object.class_name, "u0");
        // In the user object painter a plain New gives the custom visual kind, the one that can
        // hold controls.
        EXPECT_TRUE(painted.object.has(kvws_object_custom_visual));
        place(painted, kvws_tool_command_button, {4, 4, 80, 28}).record->text = "Inside";
        painted.object.background_color = 255;
        SaveAnswer answer{"u_panel", library};
        painted.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
        custom = painted.text();
        EXPECT_THAT(custom, HasSubstr("global type u_panel from UserObject\r\n"));

        // Set before the request, which makes an object of this class; the source expected below
        // derives from nonvisualobject.
        painted.sheet.new_object_class = 16442;
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::NewNonVisual));
        // The dialog installed for u_panel is still in place and reads the name when asked, so
        // changing it here is enough.
        answer.name = "n_worker";
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
        non_visual = painted.text();
        // The type heading comes twice, first as the forward declaration and then as the
        // definition. With no attributes and no controls the two read the same.
        EXPECT_EQ(non_visual,
            crlf("global type n_worker from nonvisualobject\nend type\n"
                 "global type n_worker from nonvisualobject\nend type\nglobal n_worker n_worker\n"
                 "on n_worker.create\nTriggerEvent( this, \"constructor\" )\nend on\n"
                 "on n_worker.destroy\nTriggerEvent( this, \"destructor\" )\nend on\n"));
    }
    PaintedObject painted(KvwsPainterKind::UserObject, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "u_panel", library));
    EXPECT_EQ(painted.sheet.controls.size(), 1u);
    EXPECT_EQ(painted.text(), custom);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "n_worker", library));
    // The sheet held u_panel and its button a moment ago. Opening the other object must clear them
    // out first.
    EXPECT_TRUE(painted.sheet.controls.empty());
    EXPECT_TRUE(painted.object.has(kvws_object_non_visual));
    EXPECT_EQ(painted.text(), non_visual);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Builds a new font at each call, so a caller may change its copy, as the graph's texts do with
// the escapement, without touching the others.
LOGFONT script_font()
{
    LOGFONT font;
    font.lfHeight = -14;
    font.lfWeight = 700;
    font.lfItalic = true;
    font.lfUnderline = true;
    font.lfCharSet = 2;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SCRIPT;
    font.lfFaceName = "Script";
    return font;
}

// Every attribute that the kind writes, away from its default.
void change_everything(KvwsControl& c)
{
    FnControlRecord& r = *c.record;
    // Drawing objects skip the block below: tab order, dragging, pointer, border style and the
    // rest are set for the other kinds only.
    const bool drawing = c.has(kvws_drawing_object);
    c.set(kvws_visible, false);
    // Visibility is both an attribute and a style bit, and the two must agree.
    r.style &= ~WS_VISIBLE;
    c.tag = "tag \"~\"";
    if (!drawing) {
        r.tab_order = 5;
        c.set(kvws_enabled, false);
        r.drag_auto = true;
        c.drag_icon_name = "Question!";
        c.set_state(kvws_bring_to_top, true);
        c.pointer_name = "Cross!";
        r.border_style = sys::BorderStyle::StyleShadowBox;
        r.accelerator = 65;
    }
    if (c.has(kvws_has_font))
        r.font_description = script_font();
    r.text_color = 255;
    r.back_color = 0;
    if (c.has(kvws_has_text))
        r.text = "text \"~\"";
    // Turns an attribute to the opposite of what it is, so the value differs from the default
    // without the default being written here. Naming the same attribute twice for one control
    // would put it back.
    const auto flip = [&](std::uint32_t attribute) { c.set(attribute, !c.has(attribute)); };
    // The same for the states, which are kept apart from the attributes and read by is() in place
    // of has().
    const auto flip_state = [&](std::uint32_t state) { c.set_state(state, !c.is(state)); };
    switch (c.system_class()) {
    case class_check_box:
        flip(kvws_automatic), flip(kvws_checked), flip(kvws_left_text), flip_state(kvws_three_state);
        flip_state(kvws_third_state);
        break;
    case class_radio_button:
        flip(kvws_automatic), flip(kvws_checked), flip(kvws_left_text);
        break;
    case class_command_button:
        flip(kvws_default_button), flip(kvws_cancel_button);
        break;
    case class_static_text: {
        auto& d = r.data<FnStaticTextData>();
        // Alignment is spread over two attributes. The centre one is cleared as the right one is
        // set, so that they do not both claim the text.
        flip(kvws_border), c.set(kvws_align_center, false), c.set(kvws_align_right, true);
        d.focus_rectangle = false, d.fill_pattern = sys::FillPattern::Square, d.border_color = 65280;
        break;
    }
    case class_gridform:
        r.data<FnGridformData>().data_object = "d_all";
        // A title bar has a border of its own, so the border stays.
        for (auto bit : {kvws_title_bar, kvws_control_menu, kvws_min_box, kvws_max_box, kvws_hscroll_bar,
                 kvws_vscroll_bar, kvws_resizable})
            flip(bit);
        flip_state(kvws_split_scroll), flip_state(kvws_live_scroll);
        c.icon_name = "Information!";
        break;
    case class_drop_down_list_box: {
        for (auto bit : {kvws_border, kvws_sorted, kvws_auto_hscroll, kvws_hscroll_bar, kvws_vscroll_bar})
            flip(bit);
        c.set_state(kvws_allow_edit, true);
        auto& d = r.data<FnListData>();
        d.limit = 12, d.items = {"x", "y \"z\""};
        break;
    }
    case class_list_box: {
        for (auto bit : {kvws_border, kvws_sorted, kvws_hscroll_bar, kvws_vscroll_bar})
            flip(bit);
        flip_state(kvws_multi_select);
        auto& d = r.data<FnListData>();
        d.items = {"1", "2"}, d.tab_stops = {3, 9};
        break;
    }
    case class_multi_line_edit:
    case class_edit_mask:
    case class_single_line_edit: {
        // Three kinds share this case and leave it at different points: the single line edit after
        // its password attribute, the multi line edit after its scrolling and tab stops, and the
        // edit mask after its mask.
        c.set(kvws_lower_case, true);
        flip(kvws_border), flip(kvws_auto_hscroll);
        auto& d = r.data<FnEditData>();
        d.limit = 40, d.display_only = true;
        if (c.system_class() == class_single_line_edit) {
            flip(kvws_password);
            break;
        }
        c.set(kvws_align_center, true);
        if (c.system_class() == class_multi_line_edit) {
            flip(kvws_hscroll_bar), flip(kvws_vscroll_bar), flip(kvws_auto_vscroll);
            d.tab_stops = {4};
            break;
        }
        auto& m = d.mask;
        // Replaces the whole mask at once, in the order of its fields. The tab in \"a\\tb\" and
        // the tilde in \"1~2\" have to be escaped in the source and come back as they were.
        m = {sys::MaskDataType::StringMask, "!!!", true, true, "a\tb", 2.5, "1~2", true};
        break;
    }
    case class_picture: {
        auto& d = r.data<FnPictureData>();
        d.picture_name = "p.bmp", d.invert = true, d.original_size = true, d.focus_rectangle = false;
        flip(kvws_border);
        break;
    }
    case class_picture_button: {
        auto& d = r.data<FnButtonData>();
        d.picture_name = "up.bmp", d.disabled_name = "off.bmp", d.original_size = true;
        d.horizontal_alignment = sys::Alignment::Right, d.vertical_alignment = sys::VTextAlign::VCenter;
        flip(kvws_default_button), flip(kvws_cancel_button);
        break;
    }
    case class_hscroll_bar:
    case class_vscroll_bar: {
        flip_state(kvws_standard_size);
        auto& d = r.data<FnScrollBarData>();
        d.minimum = 2, d.maximum = 90, d.position = 4;
        break;
    }
    // The four shapes get the same values, the corner included, although a corner has a use only
    // for the round rectangle.
    case class_line:
    case class_oval:
    case class_rectangle:
    case class_round_rectangle: {
        auto& d = r.data<FnShapeData>();
        d.line_style = sys::LineStyle::DashDotDot, d.line_thickness = 4, d.line_color = 128, d.fill_color = 32768;
        d.fill_pattern = sys::FillPattern::BDiagonal, d.corner = {20, 12};
        break;
    }
    case class_graph: {
        auto& g = r.data<FnGraphData>();
        flip(kvws_border);
        g.type = sys::grGraphType::Col3DGraph, g.legend = sys::grLegendType::AtBottom, g.shade_color = 99;
        g.depth = 30, g.elevation = 20, g.focus_rectangle = false, g.overlap_percent = 10, g.perspective = 3;
        g.rotation = -15, g.spacing = 50;
        // The title, the legend and the labels of the values axis are of one type, so one loop
        // changes all three.
        for (FnTextAttributes* t : {&g.title_text, &g.legend_text, &g.values.label_text}) {
            t->text_color = 7, t->back_color = 8, t->fill_pattern = sys::FillPattern::Vertical, t->auto_size = true;
            t->alignment = sys::Alignment::Right, t->format = "#,##0", t->font = script_font();
            // The font is reached through an arrow and is given its value on the line before; the
            // order of these two lines must stay.
            t->font->lfEscapement = 900;
        }
        auto& a = g.category;
        // Text with quotes, a negative fraction and a large number, so that the writing of each is
        // tried on the category axis.
        a.label = "L \"1\"", a.auto_scale = true, a.shade_back_edge = true, a.minimum = -2.75, a.maximum = 1e6;
        a.round_to = 0.5, a.major_divisions = 4, a.minor_divisions = 2, a.scale_type = sys::grScaleType::Log10;
        a.scale_value = sys::grScaleValue::Percentage, a.frame = sys::LineStyle::Dot;
        a.origin_line = sys::LineStyle::Transparent, a.major_tic = sys::grTicKind::Outside;
        a.minor_tic = sys::grTicKind::Straddle;
        break;
    }
    // A group box ends up here: it has nothing to change beyond what is set above the switch.
    default:
        break;
    }
}

// Sets the window and twenty controls away from their defaults, saves, opens and compares the
// texts. An attribute written in a form that the compiler does not take fails the save; one that
// is lost or altered in reading fails the comparison.
TEST(SaveAndOpen, EveryAttributeAwayFromItsDefaultCompilesAndOpensAgain)
{
    const std::string library = scratch_path("everything.kvl");
    std::string saved;
    {
        PaintedObject painted(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        KvwsMainObject& o = painted.object;
        // The whole style is replaced and not added to, so the bits that a new window starts with
        // are gone too.
        o.style = WS_POPUP | WS_DISABLED | WS_VSCROLL | WS_HSCROLL;
        o.set(kvws_object_visible, false);
        o.set(kvws_object_maximized, true);
        o.scroll = {1, 2, 3, 4};
        o.pointer_name = "Hand!";
        o.icon_name = "Exclamation!";
        o.background_color = 0;
        int y = 0;
        for (const int tool : {kvws_tool_check_box, kvws_tool_radio_button, kvws_tool_command_button,
                 kvws_tool_static_text, kvws_tool_gridform, kvws_tool_drop_down_list_box, kvws_tool_list_box,
                 kvws_tool_multi_line_edit, kvws_tool_single_line_edit, kvws_tool_edit_mask, kvws_tool_picture,
                 kvws_tool_picture_button, kvws_tool_hscroll_bar, kvws_tool_vscroll_bar, kvws_tool_line, kvws_tool_oval,
                 kvws_tool_rectangle, kvws_tool_round_rectangle, kvws_tool_graph, kvws_tool_group_box}) {
            // Each control is 20 high and the next starts 24 further down, so they stand 4 apart
            // and do not overlap. The last of the twenty begins at 19 * 24 = 456.
            change_everything(place(painted, tool, {10, y, 110, y + 20}));
            y += 24;
        }
        SaveAnswer answer{"w_everything", library};
        painted.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
        saved = painted.text();
    }
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_everything", library));
    EXPECT_EQ(painted.text(), saved);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// With w0 and w1 in the library, a new window must be called w2. The name is a working name for
// the class only: the entry name stays empty until the first save.
TEST(SaveAndOpen, ANewWindowTakesTheFirstWorkingNameThatNoWindowHas)
{
    const std::string library = scratch_path("working_names.kvl");
    save_small_window(library, "w0");
    save_small_window(library, "w1");
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
    EXPECT_EQ(painted.object.class_name, "w2");
    EXPECT_EQ(painted.object.entry_name, "");
    EXPECT_EQ(painted.object.title, "Untitled");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The source quotes names, formats and tags as texts, so a quote or a tilde in one comes back as it
// was instead of breaking the line or changing the value.
TEST(SaveAndOpen, QuotesAndTildesInNamesAndFormatsComeBackUnchanged)
{
    using Field = std::string& (*)(KvwsControl&);
    // Each row pairs a tool with a function that returns a reference to one string of the control.
    // The same function therefore writes the value before the save and reads it after the open.
    // The lambdas capture nothing, which lets them serve as plain function pointers.
    const struct {
        int tool;
        Field field;
    } rows[] = {
        {kvws_tool_picture, [](KvwsControl& c) -> std::string& { return data<FnPictureData>(c).picture_name; }},
        {kvws_tool_picture_button, [](KvwsControl& c) -> std::string& { return data<FnButtonData>(c).disabled_name; }},
        {kvws_tool_gridform, [](KvwsControl& c) -> std::string& { return data<FnGridformData>(c).data_object; }},
        {kvws_tool_edit_mask, [](KvwsControl& c) -> std::string& { return data<FnEditData>(c).mask.display_data; }},
        {kvws_tool_graph, [](KvwsControl& c) -> std::string& { return data<FnGraphData>(c).title_text.format; }},
        {kvws_tool_command_button, [](KvwsControl& c) -> std::string& { return c.tag; }},
        {kvws_tool_single_line_edit, [](KvwsControl& c) -> std::string& { return c.drag_icon_name; }},
    };
    // A quote and a tilde between letters, so that a lost, doubled or shifted character shows in
    // the comparison.
    const std::string odd = "a\"b~c";
    const std::string library = scratch_path("quoted_names.kvl");
    {
        PaintedObject painted(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        int y = 0;
        for (const auto& row : rows) {
            KvwsControl& control = place(painted, row.tool, {10, y, 110, y + 20});
            row.field(control) = odd;
            y += 24;
        }
        SaveAnswer answer{"w_quoted", library};
        painted.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
    }
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_quoted", library));
    // Checked before the search, so that a control lost or added is reported as such.
    ASSERT_EQ(painted.sheet.controls.size(), std::size(rows));
    for (const auto& row : rows) {
        // Finds the control by its class and not by its place in the list. That is clear only
        // while no two rows use the same kind, so a second field of a kind already listed would
        // need another way to tell them apart.
        const auto found = std::ranges::find(painted.sheet.controls, kvws_tool_kind(row.tool)->system_class,
            [](const auto& control) { return control->system_class(); });
        ASSERT_NE(found, painted.sheet.controls.end()) << row.tool;
        // The iterator leads to a pointer and that to the control, hence the two stars.
        EXPECT_EQ(row.field(**found), odd) << (*found)->name;
    }
}

} // namespace
} // namespace kv::test
