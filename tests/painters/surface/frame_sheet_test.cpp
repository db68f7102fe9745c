// A window painted on a sheet of the environment's frame, saved through the object dialogs' Save as
// its user would name it, closed, and opened again on another sheet.
#include "frame/frame.h"
#include "frame/sheets.h"

#include "frame/current_application.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/global_search.h"
#include "objmgr/library_list.h"
#include "painters/script/sheet/painter.h"
#include "painters/shared/edit_styles/surface_edit_mask.h"
#include "painters/surface/editing/control_factory.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/object_source.h"
#include "painters/surface/sheet/painter.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style_services.h"
#include "painters/userobject/userobject_painter.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/file.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"
#include "programs/project_builder.h"
#include "rtfunc/toolbars/toolbar.h"
#include "shared/environment_profile.h"
#include "support/sandbox.h"
#include "support/ui_driver.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Gives each test a new library with one application object and an environment opened over it.
// Sheets are reached through their window: open_sheet finds the sheet from the handle, and no test
// uses that reference after close_sheet.
class FramedSheet : public testing::Test {
protected:
    void SetUp() override
    {
        // The environment keeps the bar placements in its profile, so a profile left by an earlier
        // test would change where the bars stand at the start. Deleting happens here and not in
        // open_environment, which lets a test close and reopen the environment and find its own
        // settings again.
        delete_file(environment_profile_path());
        delete_file(library);
        ProjectBuilder builder(library);
        ASSERT_TRUE(
            builder.build_library({{"app.sra", "global type app from application\nend type\nglobal app app\n"}}));
        open_environment();
    }

    // Opens the environment on the existing library and profile, and makes "app" the current
    // application. SetUp calls it, and so does a test that restarts the environment halfway; the
    // assignment to the context then replaces the closed one.
    void open_environment()
    {
        context = sys_open_environment({});
        ASSERT_TRUE(context);
        // The filter captures the fixture and reads the context when a message arrives, so the
        // context has to be set before any message is pumped. Keys such as Ctrl+F6 and Ctrl+A go
        // this way.
        ui.set_message_filter([this](MSG& message) { return sys_translate_message(*context, message); });
        const std::string libraries[] = {library};
        OB_SET_LIBLIST(*context->ob_context, libraries);
        context->application =
            std::make_shared<PaCurrentApplication>(PaCurrentApplication{.name = "app", .library = library});
        ui.settle();
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp has failed, and then there may be no
        // context to close.
        if (context)
            sys_close_environment(*context);
    }

    // Returns a sheet that has no painted object yet: the tests follow it with
    // KVWS_CREATEPAINTSURFACE, and one looks at the frame's bars in between. The checks are
    // EXPECTs because gtest's ASSERT macros cannot be used in a function that returns a value.
    KvwsSheet& open_sheet(KvwsPainterKind kind = KvwsPainterKind::Window)
    {
        const HWND window = KVWS_SHEETCREATE(context.get(), kind, nullptr, 0);
        EXPECT_TRUE(window);
        ui.settle();
        KvwsSheet* sheet = sys_sheet_data<KvwsSheet>(nullptr, window);
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // The MDI client is asked to destroy its child, rather than the child being destroyed
    // directly, so that the client's own record of its children and of the active one stays right.
    void close_sheet(const KvwsSheet& sheet)
    {
        SendMessage(context->mdi_client, WM_MDIDESTROY, sheet.main_window.value);
        ui.settle();
    }

    const std::string library = scratch_path("framed.kvl");
    std::unique_ptr<SysPainterContext> context;
    // Declared after the context and so destroyed before it: the message filter held here
    // dereferences the context.
    UiDriver ui;
};

// A round trip compared by source text: what the first sheet writes after its save must be exactly
// what the second writes after opening the entry. Anything the writer puts out but the reader
// loses shows up as a difference.
TEST_F(FramedSheet, AWindowSavedThroughTheSaveDialogOpensOnAnotherSheet)
{
    KvwsSheet& sheet = open_sheet();
    EXPECT_EQ(sheet.painter_context, context.get());
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ASSERT_TRUE(sheet.surface);
    const auto place = [&](int tool, RECT at) {
        // Makes the control straight from a request, without the mouse. The rectangle is left,
        // top, right, bottom, so {10, 10, 90, 34} is a button 80 wide and 24 high. The tool must
        // be one that has a control kind, since the result is dereferenced.
        return kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
    };
    // The text and the list's items are set on the records, so that the round trip carries more
    // than default values.
    place(kvws_tool_command_button, {10, 10, 90, 34})->record->text = "OK";
    place(kvws_tool_list_box, {10, 40, 150, 120})->record->data<FnListData>().items = {"one", "two"};
    ui.settle();
    ui.screenshot("surface_framed_sheet", context->frame);

    bool saved = false;
    // The save waits in a modal dialog, so it is started through the driver, which leaves the test
    // free to type into it. The result arrives through the captured variable and may be read only
    // once is_running is false.
    ui.start([&] { saved = KVWS_GROUPSAVE(sheet, false); });
    ASSERT_TRUE(ui.is_running()) << "the save dialog asks for a name";
    // The newline is typed as Enter and accepts the dialog.
    ui.type("w_framed\n");
    ui.settle();
    ASSERT_FALSE(ui.is_running());
    ASSERT_TRUE(saved);
    EXPECT_EQ(sheet.main_object.entry_name, "w_framed");
    EXPECT_FALSE(sheet.modified);
    // Taken before the sheet is closed, for the comparison with the second sheet.
    const std::string text = kvws_write_object_source(sheet, *context->ob_context).text();
    EXPECT_EQ(OB_GET_OBJNAMES_OF_CLASS_IN_LIB(*context->ob_context, class_window, library),
        std::vector<std::string>{"w_framed"});
    close_sheet(sheet);

    KvwsSheet& again = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(again, KvwsSurfaceRequest::Open, "w_framed", library));
    EXPECT_EQ(again.controls.size(), 2u);
    EXPECT_EQ(kvws_write_object_source(again, *context->ob_context).text(), text);

    // A plain save of a named object asks nothing.
    again.modified = true;
    // Called directly and not through ui.start, because no dialog is expected that would need an
    // answer.
    EXPECT_TRUE(KVWS_GROUPSAVE(again, false));
    EXPECT_FALSE(ui.is_running());
    close_sheet(again);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Exit Korvane on the painter's File menu reaches the frame, which closes the sheet and itself.
TEST_F(FramedSheet, ExitKorvaneOnTheFileMenuClosesTheEnvironment)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ui.settle();
    ASSERT_TRUE(ui.choose_menu(context->frame, {"File", "Exit Korvane"}));
    ui.settle();
    // The context object outlives the frame's window here, so the old handle can still be read
    // from it and asked about.
    EXPECT_FALSE(IsWindow(context->frame));
}

// Opens a sheet the way the frame's button does: by the command found in the painter registry,
// with a request for a new object. Unlike a sheet from open_sheet, this one must come with its
// surface already made.
TEST_F(FramedSheet, TheWindowButtonOpensAPaintingSheet)
{
    // The registry is shared by the whole process. It is emptied first, so that the button found
    // is the one registered here, and emptied again at the end, so that later tests do not inherit
    // it.
    sys_clear_painter_registry();
    kvws_register_painter();
    const SysPainterButton* button = sys_find_painter_button(1002);
    ASSERT_NE(button, nullptr);
    const PlObjectRequest request{.name = "", .library = library, .mode = PlOpenMode::New};
    const HWND window = sys_open_painter_command(*context, button->command, &request);
    ASSERT_TRUE(window);
    const KvwsSheet* sheet = sys_sheet_data<KvwsSheet>(nullptr, window);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->kind, KvwsPainterKind::Window);
    EXPECT_EQ(sheet->main_object.class_name, "w0");
    EXPECT_TRUE(sheet->surface);
    sys_clear_painter_registry();
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Sets the colours and the font on the frame's bars first and creates the control afterwards: the
// values must be taken over at creation, since nothing is applied to the control later. A button
// made before the font changes shows that the unchanged font is not recorded.
TEST_F(FramedSheet, ANewControlTakesTheFramesColoursAndFont)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ASSERT_TRUE(sheet.frame_color_bar);
    ASSERT_EQ(sheet.style_bar_placement, KvwsBarPlacement::Frame);
    SendMessage(sheet.frame_color_bar, sysm_color_set_text, 0, RGB(255, 0, 0));
    SendMessage(sheet.frame_color_bar, sysm_color_set_background, 0, RGB(255, 255, 0));
    const HWND face_box = sheet.frame_style_controls[1];
    const HWND size_box = sheet.frame_style_controls[2];
    ASSERT_TRUE(face_box && size_box);
    EXPECT_EQ(GetWindowText(face_box), "System") << "the sheet fills the frame's face box";
    KvwsControl* plain =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 40, 90, 64}));
    EXPECT_FALSE(plain->record->font_description) << "System at its own size is no font of the control's";
    // A start index of -1 makes the combo box search its list from the first item.
    SendMessage(face_box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Arial"));
    SetWindowText(size_box, "10");
    ui.settle();

    KvwsControl* text =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->record->text_color, RGB(255, 0, 0));
    EXPECT_EQ(text->record->back_color, RGB(255, 255, 0));
    ASSERT_TRUE(text->record->font_description);
    // The size typed as 10 is stored negative: in a LOGFONT a negative height asks for the height
    // of the characters instead of the whole cell. The source keeps the sign.
    EXPECT_EQ(text->record->font_description->lfHeight, -10);
    EXPECT_EQ(text->record->font_description->lfFaceName, "Arial");
    const std::string source = kvws_write_object_source(sheet, *context->ob_context).text();
    // A COLORREF has red in its lowest byte, so red is written as 255, and yellow as 255 + 255 *
    // 256 = 65535.
    EXPECT_NE(source.find("long TextColor=255\r\nlong BackColor=65535\r\n"), std::string::npos) << source;
    EXPECT_NE(source.find("int TextSize=-10\r\n"), std::string::npos);
    close_sheet(sheet);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Where the colour bar shows the swatch of a colour of its fixed list.
POINT swatch_point(HWND bar, int index)
{
    // Swatches follow each other every 16 pixels: index 2 gives x = 30 + 4 + 32 + 7 = 73, index 3
    // gives 89. The height is halved, so the point lies in the middle of the bar whatever its
    // height. The tests use index 2 for red, 4 for green and 6 for blue.
    return {30 + 4 + index * 16 + 7, GetClientRect(bar).height() / 2};
}

// The frame's text box is shared by every sheet: another sheet emptying it leaves the control's text.
TEST_F(FramedSheet, OnlyTextTypedIntoTheFramesTextBoxSetsTheControl)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    const HWND text_box = sheet.frame_style_controls[0];
    ASSERT_TRUE(text_box);
    KvwsControl* text =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    // The record is changed directly, so the control is deselected and selected again to have the
    // text box filled from the new text.
    text->record->text = "Hello";
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, text, true);
    ui.settle();
    ASSERT_EQ(GetWindowText(text_box), "Hello");

    // Changes the box as a program does, with no click and no key. In Win32 an edit control
    // reports such a change to its parent much as it reports typing, so the notification alone
    // must not be taken as the user's wish.
    SetWindowText(text_box, {});
    ui.settle();
    EXPECT_EQ(text->record->text, "Hello");

    // The box is still empty from the step above, so "Bye" is all it holds afterwards; with the
    // focus in the box the same kind of change now reaches the record.
    ui.click(text_box);
    ui.type("Bye");
    EXPECT_EQ(text->record->text, "Bye");
}

// The frame's text box is shared by every sheet: moving to another sheet shows that sheet's selected
// text, or hides the box when nothing with a text is selected there.
TEST_F(FramedSheet, TheFramesTextBoxShowsTheSelectionOfTheActiveSheet)
{
    // Leaves the new control unselected, so that a sheet has no text to show until its control is
    // clicked.
    const auto place_text = [](KvwsSheet& sheet, std::string_view text) {
        KvwsControl* control = kvws_new_control(
            sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
        control->record->text = text;
        kvws_clear_selection(sheet);
        return control;
    };
    KvwsSheet& first = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(first, KvwsSurfaceRequest::New));
    // The click selects the control on the first sheet, a selection that must survive while the
    // second sheet is active.
    ui.click(place_text(first, "Hello")->window());
    const HWND text_box = first.frame_style_controls[0];
    ASSERT_EQ(GetWindowText(text_box), "Hello");
    KvwsSheet& second = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(second, KvwsSurfaceRequest::New));
    KvwsControl* other = place_text(second, "Other");
    ui.settle();

    // One press of Ctrl+F6 and what the shared box must show after it; text and visibility are
    // checked apart, since a hidden box must also be empty.
    struct Step {
        const KvwsSheet* active;
        std::string text;
        bool shown;
    };
    const auto next_sheet = [&] { ui.press(VK_F6, with_control); };
    // With two sheets the key swaps between them. The second was opened last and is active, so
    // three presses reach the first, the second and the first again. The second has nothing
    // selected at this point, which is why its row expects an empty, hidden box.
    const Step steps[] = {{&first, "Hello", true}, {&second, "", false}, {&first, "Hello", true}};
    for (const Step& step : steps) {
        next_sheet();
        ASSERT_EQ(sys_active_sheet(*context), step.active->main_window);
        EXPECT_EQ(GetWindowText(text_box), step.text);
        EXPECT_EQ(IsWindowVisible(text_box), step.shown) << step.text;
    }
    // Moves to the second sheet, whose control is now selected too, so from here on each change of
    // sheet replaces one text by another.
    next_sheet();
    ui.click(other->window());
    EXPECT_EQ(GetWindowText(text_box), "Other");
    next_sheet();
    EXPECT_EQ(GetWindowText(text_box), "Hello");
    // The shared box has just been refilled with "Hello" for the first sheet; that must not be
    // written into the control selected on the second.
    EXPECT_EQ(other->record->text, "Other");
    next_sheet();
    EXPECT_EQ(GetWindowText(text_box), "Other");
    for (const SIZE size : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, size.cx, size.cy);
        ui.screenshot(fmt::format("surface_style_bar_second_sheet_{}", size.cx), context->frame);
    }
    close_sheet(second);
    close_sheet(first);
}

// Ctrl+A in the style bar's text box or size box selects what is typed there, so that typing replaces
// it for the one selected control; only on the surface does it select every control.
TEST_F(FramedSheet, CtrlAInTheTextAndSizeBoxesSelectsTheirText)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    const HWND text_box = sheet.frame_style_controls[0];
    ASSERT_TRUE(text_box);
    const auto place = [&](RECT at) {
        return kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), at));
    };
    // Two controls are needed to tell the two meanings of Ctrl+A apart: if the key reached the
    // surface, the selection would grow from one to two.
    KvwsControl* ok = place({10, 10, 90, 34});
    KvwsControl* other = place({10, 60, 90, 84});
    ui.settle();
    ui.click(ok->window());
    ASSERT_EQ(sheet.selection.size(), 1U);

    ui.click(text_box);
    // Selects the box's own text, so "Go" replaces it. Without that the letters would join the
    // text already there, which for a new button is "none".
    ui.press('A', with_control);
    ui.type("Go");
    EXPECT_EQ(ok->record->text, "Go");
    EXPECT_EQ(other->record->text, "none");
    EXPECT_EQ(sheet.selection.size(), 1U);

    // Ctrl+Z puts the focus into the size box, which the test then finds through GetFocus, as it
    // has no handle of its own for it.
    ui.press('Z', with_control);
    ui.press('A', with_control);
    ui.type("14");
    EXPECT_EQ(GetWindowText(GetFocus()), "14");
    EXPECT_EQ(sheet.selection.size(), 1U);

    // Ctrl+O gives the focus back to the surface, where Ctrl+A takes both buttons.
    ui.press('O', with_control);
    ui.press('A', with_control);
    EXPECT_EQ(sheet.selection.size(), 2U);
}

// The frame's style bar serves every sheet: a new sheet shows its buttons released, whatever the sheet
// before it left down.
TEST_F(FramedSheet, ANewSheetReleasesTheStyleButtonsAnotherSheetLeftDown)
{
    // Reads a button of the style bar that the frame owns, not of a sheet's own bar: 1 while it is
    // down, 0 while it is up.
    const auto frame_button = [&](int button) {
        return FN_TOOLITEMGETSTATE(*context->toolbar, sys_frame_record(*context)->style_bar, button);
    };
    KvwsSheet& first = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(first, KvwsSurfaceRequest::New));
    KvwsControl* text =
        kvws_new_control(first, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    ui.settle();
    ui.click(text->window());
    // Posted to the frame, as a click on the bar's button would be, and dispatched by the settle
    // that follows.
    PostMessage(context->frame, WM_COMMAND, sys_style_bold);
    ui.settle();
    // Precondition for the rest: the static text starts centred and has just been made bold, so
    // two buttons are down when the next sheet opens.
    ASSERT_EQ(frame_button(sys_style_center), 1);
    ASSERT_EQ(frame_button(sys_style_bold), 1);

    const HWND text_box = first.frame_style_controls[0];
    ASSERT_EQ(GetWindowText(text_box), "none");

    // Checked before this sheet has a surface: the buttons must come up when the sheet opens, not
    // when something is first selected on it.
    KvwsSheet& second = open_sheet();
    for (const int button : {sys_style_bold, sys_style_center})
        EXPECT_EQ(frame_button(button), 0) << button;
    EXPECT_EQ(GetWindowText(text_box), "") << "the first sheet's text, while the second opens";
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(second, KvwsSurfaceRequest::New));
    // The next static text starts centred all the same, and its alignment shows.
    KvwsControl* next =
        kvws_new_control(second, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    ui.settle();
    ui.click(next->window());
    EXPECT_EQ(frame_button(sys_style_center), 1);
    EXPECT_EQ(frame_button(sys_style_left), 0);
}

// A text typed into the style bar that no longer fits widens its button; a shorter one does not
// shrink it.
TEST_F(FramedSheet, ALongerTextWidensItsControl)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    const HWND text_box = sheet.frame_style_controls[0];
    // The button is made 50 wide, from 10 to 60, too narrow for the text typed later.
    KvwsControl* button =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 10, 60, 34}));
    ASSERT_NE(button, nullptr);
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, button, true);
    // The command toggles the status window: sent here it opens it, sent again further down it
    // closes it.
    SendMessage(sheet.main_window, WM_COMMAND, 5070); // Control Status
    ui.settle();
    ASSERT_TRUE(sheet.status_window);
    // Copies the whole client area of the status window, so that two states of it can be compared
    // without knowing where each value is written.
    const auto status_pixels = [&] {
        std::vector<COLORREF> pixels;
        const RECT client = GetClientRect(sheet.status_window);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(ui.pixel(sheet.status_window, {x, y}));
        return pixels;
    };
    const int before = button->record->width;
    ui.click(text_box);
    // Home and then Shift+End select everything in the box, so that what is typed replaces the old
    // text.
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("Save all the changes");
    ui.settle();
    EXPECT_EQ(button->record->text, "Save all the changes");
    const int widened = button->record->width;
    EXPECT_GT(widened, before);
    // The text has 20 characters; at 6 pixels each that makes 120, more than twice the width the
    // button started with.
    EXPECT_GE(widened, 20 * 6) << "the text's extent with two characters' margin";
    // Record and window must agree: the wider size is applied to the control on screen as well.
    EXPECT_EQ(GetWindowRect(button->window()).width(), widened);
    const std::vector<COLORREF> shown = status_pixels();
    // An explicit refresh draws the window from the current record. If typing had already brought
    // it up to date, the refresh changes no pixel.
    kvws_refresh_status_window(sheet);
    ui.settle();
    // Compared inside EXPECT_TRUE, so that a failure prints the message and not the pixels.
    EXPECT_TRUE(shown == status_pixels()) << "Control Status shows the new width at once";
    SendMessage(sheet.main_window, WM_COMMAND, 5070);
    ui.screenshot("surface_widened_button", context->frame);
    // The focus is still in the text box, so the same keys select the long text and "OK" replaces
    // it.
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("OK");
    ui.settle();
    EXPECT_EQ(button->record->width, widened) << "a shorter text does not shrink it";
}

// Put on the painter, the sheet's own text style bar and colour bar show the selected control and
// set it, as the frame's do; put back on the frame, they go.
TEST_F(FramedSheet, TheSheetsOwnBarsShowAndSetTheSelection)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    SendMessage(sheet.main_window, WM_COMMAND, 5138); // Text Style ▸ Show on Painter
    SendMessage(sheet.main_window, WM_COMMAND, 5137); // Color ▸ Show on Painter
    ui.settle();
    ASSERT_TRUE(sheet.text_box);
    EXPECT_FALSE(IsWindowVisible(sheet.text_box)) << "a new object has nothing selected, and so no text";
    ASSERT_TRUE(sheet.color_bar && IsWindowVisible(sheet.color_bar));
    const RECT toolbar = GetWindowRect(sheet.toolbar);
    const RECT painter = GetWindowRect(sheet.painter_window);
    const RECT colors = GetWindowRect(sheet.color_bar);
    // The added pixel lets two neighbouring windows share one line.
    EXPECT_LE(toolbar.bottom, painter.top + 1) << "the painter window lies below the toolbar";
    EXPECT_LE(painter.bottom, colors.top + 1) << "and above the colour bar";

    KvwsControl* text =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    ASSERT_NE(text, nullptr);
    text->record->text = "Hello";
    // Selecting again after the text has changed is what makes the sheet's box appear and show
    // "Hello".
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, text, true);
    ui.settle();
    EXPECT_TRUE(IsWindowVisible(sheet.text_box));
    EXPECT_EQ(GetWindowText(sheet.text_box), "Hello");

    ui.click(sheet.text_box);
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    ui.type("Bye");
    EXPECT_EQ(text->record->text, "Bye");
    ui.click(sheet.style_buttons[kvws_button_bold]);
    EXPECT_TRUE(sheet.style_pressed[kvws_button_bold]);
    ASSERT_TRUE(text->record->font_description);
    // 700 is the weight of FW_BOLD.
    EXPECT_EQ(text->record->font_description->lfWeight, 700);
    // The sheet's own colour bar has its swatches at the same places as the frame's: index 2 gives
    // x = 73.
    ui.click(sheet.color_bar, {30 + 4 + 2 * 16 + 7, GetClientRect(sheet.color_bar).height() / 2}); // red
    EXPECT_EQ(text->record->text_color, 0x0000FFu);
    ui.screenshot("surface_own_bars", context->frame);

    // 5145 puts the style bar on the frame and 5147 the colour bar, which hides both of the
    // sheet's own.
    SendMessage(sheet.main_window, WM_COMMAND, 5145);
    SendMessage(sheet.main_window, WM_COMMAND, 5147);
    ui.settle();
    EXPECT_FALSE(IsWindowVisible(sheet.text_box));
    EXPECT_FALSE(IsWindowVisible(sheet.color_bar));
    // Where the bars stood, the painter window shows its workspace around the surface.
    const RECT surface = map_rect(sheet.surface, sheet.painter_window, GetClientRect(sheet.surface));
    // A point 4 pixels right of the surface's left edge and halfway between the painter window's
    // top and the surface's: outside the surface, and so in workspace that has to be painted again
    // once the bar has left.
    EXPECT_EQ(ui.pixel(sheet.painter_window, {surface.left + 4, surface.top / 2}), GetSysColor(COLOR_APPWORKSPACE));

    // A bar that the frame moves itself brings the sheet's along.
    sys_place_bar(*context, true, SysBarPlacement::Painter, true);
    ui.settle();
    EXPECT_EQ(sheet.style_bar_placement, KvwsBarPlacement::Painter);
    EXPECT_TRUE(IsWindowVisible(sheet.text_box));
}

// A control chosen while the text style bar stands on the frame shows in the sheet's own bar once the bar
// comes onto the painter, where its text is typed as before.
TEST_F(FramedSheet, TheBarMovedOntoThePainterShowsTheControlChosenBefore)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ASSERT_EQ(sheet.style_bar_placement, KvwsBarPlacement::Frame);
    KvwsControl* text =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    ASSERT_NE(text, nullptr);
    // The text is set and the control selected while the bar is still on the frame; nothing is
    // selected again after the move, so the sheet's own box has to fetch the text by itself.
    text->record->text = "Hello";
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, text, true);
    ui.settle();
    ASSERT_TRUE(IsWindowVisible(sheet.frame_style_controls[0]));

    SendMessage(sheet.main_window, WM_COMMAND, 5138); // Text Style ▸ Show on Painter
    ui.settle();
    ASSERT_TRUE(sheet.text_box);
    EXPECT_TRUE(IsWindowVisible(sheet.text_box));
    EXPECT_EQ(GetWindowText(sheet.text_box), "Hello");
    ui.click(sheet.text_box);
    // End puts the caret behind "Hello", so that the character is added instead of inserted or
    // replacing anything.
    ui.press(VK_END);
    ui.type("!");
    EXPECT_EQ(text->record->text, "Hello!");
}

// Follows the bars through hiding, a restart of the environment and their return. A bar can stand
// in two places, on the frame or on the sheet, and both are looked at every time, so that one
// which merely changed its place does not pass for hidden.
TEST_F(FramedSheet, BarsHiddenOnTheWindowMenuLeaveBothTheFrameAndTheSheet)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    // Returns the names of the visible bars instead of a bool, so that a failure says which bar is
    // still there. A bar without a window counts as not shown.
    const auto shown_anywhere = [&](const KvwsSheet& on) {
        std::vector<std::string> shown;
        const std::pair<std::string, HWND> bars[] = {{"own style bar", on.toolbar}, {"own colour bar", on.color_bar},
            {"frame's style bar", SYS_GET_STYLEBAR_CONTROL(*context, on.main_window, sys_style_face)},
            {"frame's colour bar", SYS_GET_COLORBAR_WINDOW(*context, on.main_window)}};
        for (const auto& [name, bar] : bars) {
            if (bar && IsWindowVisible(bar))
                shown.push_back(name);
        }
        return shown;
    };
    // The frame's menu is fetched anew on each call, since it may be exchanged when the active
    // sheet changes.
    const auto checked = [&](int command) {
        return (GetMenuState(GetMenu(context->frame), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // The colour bar's item is chosen twice on purpose: choosing Hidden for a bar that is hidden
    // already must leave it hidden and not bring it back.
    for (const std::string hidden : {"Color Bar Hidden", "Style Bar Hidden", "Color Bar Hidden"})
        ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", hidden}));
    ui.settle();
    EXPECT_EQ(shown_anywhere(sheet), std::vector<std::string>{});
    EXPECT_EQ(sheet.style_bar_placement, KvwsBarPlacement::Hidden);
    EXPECT_EQ(sheet.color_bar_placement, KvwsBarPlacement::Hidden);
    // The profile holds -1 for hidden, 0 for the painter and 1 for the frame. Here and at the end
    // of the test the default passed differs from the expected value, so a missing entry cannot
    // pass for a stored one.
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "StyleBar", 1), -1);
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "ColorBar", 1), -1);
    EXPECT_TRUE(checked(sys_command_stylebar_hidden) && checked(sys_command_colorbar_hidden));
    EXPECT_FALSE(checked(sys_command_stylebar_painter) || checked(sys_command_colorbar_painter));
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("surface_bars_hidden_{}x{}", screen.cx, screen.cy), context->frame);
    }

    // The next sheet, and the next start, find them hidden too.
    close_sheet(sheet);
    // Closing and reopening keeps the profile file, because only SetUp deletes it. The sheet is
    // closed first, and from here on only the one opened in the new environment is used; TearDown
    // closes that environment.
    sys_close_environment(*context);
    open_environment();
    KvwsSheet& next = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(next, KvwsSurfaceRequest::New));
    ui.settle();
    EXPECT_EQ(shown_anywhere(next), std::vector<std::string>{});

    // Brought back from the same menu, they show where they are asked for.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", "Style Bar in Painter"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", "Color Bar on Frame"}));
    ui.settle();
    // The two bars are sent to different places, so each must follow its own setting.
    EXPECT_EQ(shown_anywhere(next), (std::vector<std::string>{"own style bar", "frame's colour bar"}));
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "StyleBar", 1), 0);
    EXPECT_EQ(SYS_PROFILE_GET_INT(nullptr, "kv", "ColorBar", 0), 1);
}

// The frame keeps one place for each bar: a sheet that moves one moves it for the sheets behind it too, which
// show and check it where it went once they are active again.
TEST_F(FramedSheet, ABarOneSheetMovesIsMovedOnTheOtherSheetsToo)
{
    // Opened first, this sheet lies behind the next one, and the menu commands below go to the
    // sheet that was opened last.
    KvwsSheet& behind = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(behind, KvwsSurfaceRequest::New));
    KvwsSheet& active = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(active, KvwsSurfaceRequest::New));
    const auto checked = [&](int command) {
        return (GetMenuState(GetMenu(context->frame), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // The frame has one style bar for all sheets, so the handle got through this sheet also serves
    // for the checks made while the other is active.
    const HWND frame_face = SYS_GET_STYLEBAR_CONTROL(*context, active.main_window, sys_style_face);

    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Style Bar", "Show on Painter"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Color Bar", "Hide"}));
    ui.settle();
    // The placement must be recorded on the sheet behind at once, while it is not active; its
    // windows and menu marks are checked after it has been activated.
    EXPECT_EQ(behind.style_bar_placement, KvwsBarPlacement::Painter);
    EXPECT_EQ(behind.color_bar_placement, KvwsBarPlacement::Hidden);

    SendMessage(context->mdi_client, WM_MDIACTIVATE, behind.main_window.value);
    ui.settle();
    EXPECT_TRUE(IsWindowVisible(behind.toolbar)) << "the style bar stands on the sheet";
    EXPECT_FALSE(IsWindowVisible(frame_face)) << "and not on the frame";
    // 5138 is the style bar on the painter and 5148 the hidden colour bar. The next check makes
    // sure that the other places of the two bars are no longer marked.
    EXPECT_TRUE(checked(5138) && checked(5148));
    EXPECT_FALSE(checked(5145) || checked(5147) || checked(5137));
    for (const SIZE screen : {SIZE{800, 600}, SIZE{1024, 768}}) {
        ui.resize(context->frame, screen.cx, screen.cy);
        ui.screenshot(fmt::format("surface_bar_moved_by_another_sheet_{}x{}", screen.cx, screen.cy), context->frame);
    }

    // Back on the frame from this sheet, the first follows as well.
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Style Bar", "Show on Frame"}));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Options", "Color Bar", "Show on Frame"}));
    ui.settle();
    // The roles are now exchanged: the command came from the sheet called behind, and the one
    // called active lies in the background and must follow.
    EXPECT_EQ(active.style_bar_placement, KvwsBarPlacement::Frame);
    EXPECT_EQ(active.color_bar_placement, KvwsBarPlacement::Frame);
    EXPECT_TRUE(IsWindowVisible(frame_face));
    EXPECT_FALSE(IsWindowVisible(behind.toolbar));
}

// A new sheet's Options menu checks where the frame keeps each bar, before any item has been chosen.
TEST_F(FramedSheet, ANewSheetChecksTheBarPlacementsItFinds)
{
    const auto checked = [&](int command) {
        return (GetMenuState(GetMenu(context->frame), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // What is chosen before a sheet opens, and which of the five Options items must then carry a
    // check mark; the rest must have none.
    struct Case {
        std::vector<std::string> toolbars; // chosen on the frame's Window > Toolbars before the sheet opens
        std::vector<int> checked;
    };
    // The rows share one environment, so placements carry over from row to row. The first relies
    // on the new profile, which leaves both bars on the frame. The other two set both bars, so
    // their results do not depend on the row before.
    const Case cases[] = {
        {{}, {5145, 5147}},
        {{"Style Bar in Painter", "Color Bar Hidden"}, {5138, 5148}},
        {{"Style Bar on Frame", "Color Bar in Painter"}, {5145, 5137}},
    };
    for (const Case& c : cases) {
        // No sheet is open here, as each round closes its own, so the choice is made on the
        // frame's menu alone and the new sheet has to find the result.
        for (const std::string& item : c.toolbars)
            ASSERT_TRUE(ui.choose_menu(context->frame, {"Window", "Toolbars", item}));
        KvwsSheet& sheet = open_sheet();
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
        ui.settle();
        // Goes through all five items and not just the wanted ones, so that a mark left on an old
        // placement fails as well.
        for (const int command : {5137, 5147, 5148, 5138, 5145}) {
            const bool wanted = std::ranges::find(c.checked, command) != c.checked.end();
            EXPECT_EQ(checked(command), wanted) << "item " << command << " after " << c.toolbars.size() << " choices";
        }
        close_sheet(sheet);
    }
}

// Works in both directions: a selection fills the bars, and a click or typing in the bars changes
// the selected control. A static text and an oval are used because the same two colours mean
// different things for them.
TEST_F(FramedSheet, TheStyleBarAndColourBarFollowTheSelectionAndSetIt)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    const HWND bar = sheet.frame_color_bar;
    const HWND text_box = sheet.frame_style_controls[0];
    ASSERT_TRUE(bar && text_box);
    KvwsControl* text =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_static_text), {10, 10, 120, 30}));
    text->record->text = "Hello";
    KvwsControl* oval =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_oval), {150, 10, 200, 60}));
    ui.settle();

    ui.click(text->window());
    EXPECT_EQ(GetWindowText(text_box), "Hello");
    EXPECT_TRUE(IsWindowVisible(text_box));
    // The message returns an LRESULT; it is narrowed to 32 bits before it is compared with the
    // colour in the record.
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_text)), text->record->text_color);

    ui.click(bar, swatch_point(bar, 2));       // red as the text colour
    // On the colour bar the left button sets the text colour and the right button the background.
    ui.right_click(bar, swatch_point(bar, 6)); // blue as the background
    EXPECT_EQ(text->record->text_color, RGB(255, 0, 0));
    EXPECT_EQ(text->record->back_color, RGB(0, 0, 255));

    ui.click(text_box);
    // Selects the whole text by its length, so that typing replaces "Hello" instead of adding to
    // it.
    edit_select(text_box, 0, static_cast<int>(GetWindowText(text_box).size()));
    ui.type("Bye");
    EXPECT_EQ(text->record->text, "Bye");
    PostMessage(context->frame, WM_COMMAND, sys_style_bold);
    ui.settle();
    ASSERT_TRUE(text->record->font_description);
    EXPECT_EQ(text->record->font_description->lfWeight, 700);

    // A shape takes the bar's text colour as its fill and the background as its line.
    kvws_clear_selection(sheet);
    // Selected through the function instead of a click, with the text deselected first, so that
    // the colours set below go to the oval alone.
    KVWS_UTILSELECTOBJECT(sheet, oval, true);
    ui.settle();
    EXPECT_FALSE(IsWindowVisible(text_box)) << "an oval has no text";
    // A reference into the record, so the checks after each click see the new values without
    // fetching the data again.
    auto& shape = oval->record->data<FnShapeData>();
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_background)), shape.line_color);
    ui.click(bar, swatch_point(bar, 4));
    EXPECT_EQ(shape.fill_color, RGB(0, 255, 0));
    ui.right_click(bar, swatch_point(bar, 6));
    EXPECT_EQ(shape.line_color, RGB(0, 0, 255));
    // Setting the line must leave the fill as it was.
    EXPECT_EQ(shape.fill_color, RGB(0, 255, 0));

    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, text, true);
    ui.settle();
    // Back on the first control the bars must show its own values again, red and bold, and not the
    // colours just given to the oval.
    EXPECT_EQ(GetWindowText(text_box), "Bye");
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessage(bar, sysm_color_get_text)), RGB(255, 0, 0));
    EXPECT_TRUE(sheet.style_pressed[kvws_button_bold]);
    const std::string source = kvws_write_object_source(sheet, *context->ob_context).text();
    EXPECT_NE(source.find("string Text=\"Bye\""), std::string::npos) << source;
    EXPECT_NE(source.find("long TextColor=255\r\n"), std::string::npos);
    EXPECT_NE(source.find("int Weight=700"), std::string::npos);
    ui.screenshot("surface_style_bar_following", context->frame);
    close_sheet(sheet);
}

// The window's own popup chooses its icon and pointer by name, and the source keeps them.
TEST_F(FramedSheet, TheWindowsPopupChoosesItsIconAndPointer)
{
    kvws_register_style_dialogs();
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ui.settle();
    // Each row gives the popup's item, the caption of the chooser it opens, the name to type there
    // and the line expected in the source.
    const struct {
        std::string item;
        std::string_view chooser;
        std::string_view typed;
        std::string_view source;
    } cases[] = {
        {"Icon...", "Select Icon", "Question!", "string Icon=\"Question!\""},
        {"Pointer...", "Select Pointer", "Cross!", "string Pointer=\"Cross!\""},
    };
    for (const auto& row : cases) {
        // The surface has no controls in this test, so the click falls on the window itself and
        // opens its popup.
        ui.right_click(sheet.surface, {200, 150});
        // Both rows open the same popup, so one picture of it is enough.
        if (row.chooser == "Select Icon")
            ui.screenshot("window_popup", context->frame);
        // With no window given, the item is chosen from the popup that is open and not from a menu
        // bar.
        ASSERT_TRUE(ui.choose_menu({}, {row.item})) << row.chooser;
        ui.settle();
        ASSERT_EQ(GetWindowText(GetActiveWindow()), row.chooser);
        // Alt+N moves to the chooser's name field, and the newline after the name accepts it.
        ui.press('N', with_alt);
        ui.type(std::string(row.typed) + "\n");
        ui.settle();
        EXPECT_TRUE(sheet.modified);
        EXPECT_NE(kvws_write_object_source(sheet, *context->ob_context).text().find(row.source), std::string::npos)
            << row.source;
    }
    // Checked after both rows, so that choosing the pointer is also known to have kept the icon.
    EXPECT_EQ(sheet.main_object.icon_name, "Question!");
    EXPECT_EQ(sheet.main_object.pointer_name, "Cross!");
}

// While a save runs the status line says so, and it shows the idle text again once the save is over,
// even one that a lock refuses.
TEST_F(FramedSheet, TheStatusLineSaysWhileAWindowIsSaved)
{
    // Read before any sheet exists, as the text to which the line must return at the end.
    const std::string idle = sys_status_text(*context);
    KvwsSheet& first = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(first, KvwsSurfaceRequest::New));
    ui.start([&] { KVWS_GROUPSAVE(first, false); });
    ui.type("w_held\n");
    ui.settle();
    ASSERT_EQ(first.main_object.entry_name, "w_held");
    // A save that succeeds leaves its result on the status line; the refused one below has to end
    // with the idle text instead.
    EXPECT_EQ(sys_status_text(*context), "Saved w_held in " + library);

    KvwsSheet& second = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(second, KvwsSurfaceRequest::New));
    // Message boxes are shown from here on and stay open until a key answers them, so the state
    // during the save can be looked at.
    ui.show_boxes();
    ui.start([&] { KVWS_GROUPSAVE(second, false); });
    ui.type("w_held\n");
    ui.settle();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes().back().text, "Replace existing w_held?");
    // Agrees to the replacement. The save goes on, and the refusal is the second box.
    ui.press('Y');
    ui.settle(); // the entry is open on the first sheet, so the save is refused with a box
    ASSERT_EQ(ui.boxes().size(), 2u);
    const HWND box = GetActiveWindow();
    ASSERT_NE(box, context->frame);
    // Read while the refusal box is still open: the save has not returned yet, so the line must
    // still say that it is running.
    EXPECT_EQ(sys_status_text(*context), "Saving Window . . .") << ui.boxes().back().text;
    ui.press(VK_RETURN);
    ui.settle();
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(sys_status_text(*context), idle);
}

// The Declare and Design menus open the other painters' dialogs on the painted window.
TEST_F(FramedSheet, VariablesExternalFunctionsAndUserEventsAreDeclaredInTheirPaintersDialogs)
{
    // The dialogs opened below belong to the script and user object painters, so those painters
    // have to be registered before the menus can reach them.
    ps_register_painter();
    pu_register_painter();
    kvws_register_style_dialogs();
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    // The window has not been saved, but it must have a class id already, because the dialogs
    // declare things on its class.
    ASSERT_FALSE(sheet.main_object.class_id.is_none());
    // The menu path and the caption of the dialog it opens; the last caption says "(Untitled)"
    // because the window has no name yet.
    const struct {
        std::vector<std::string> item;
        std::string_view caption;
    } cases[] = {
        {{"Declare", "Instance Variables..."}, "Declare Instance Variables"},
        {{"Declare", "Local External Functions..."}, "Declare Local External Functions"},
        {{"Design", "User Events..."}, "Events - (Untitled)"},
    };
    for (const auto& row : cases) {
        ASSERT_TRUE(ui.choose_menu(context->frame, row.item)) << row.caption;
        ui.settle();
        const HWND dialog = GetActiveWindow();
        EXPECT_EQ(GetWindowText(dialog), row.caption);
        ui.press(VK_ESCAPE);
        ui.settle();
        EXPECT_FALSE(IsWindow(dialog));
    }
    // The message after an EXPECT is evaluated on failure only, so the last box is not asked for
    // when there is none.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The SQL painter's part, as the sheet sees it: a sheet opened with a mode and a group, that hands
// back a statement and then closes.
struct SqlPainterStandIn {
    // The values are static because create is registered by itself, without an object, and the
    // test reads afterwards what it was given. They start at 0 and -1 so that a painter that was
    // never opened does not look like one that got the expected mode, 1000.
    static inline int mode = 0;
    static inline LPARAM group = -1;
    static inline HWND window;

    // Notes the mode and the group and opens a plain window in place of a painter. The sheet gets
    // nothing but the handle, and the test sends the painter's messages in its name.
    static HWND create(HWND, int asked_mode, LPARAM value, const void*, SysPainterContext&)
    {
        mode = asked_mode;
        group = value;
        window = CreateWindow("static", "SQL", WS_OVERLAPPED, 0, 0, 100, 100, {}, {}, {}, nullptr);
        return window;
    }
};

// Follows the detour through another painter: the dialog closes, the SQL sheet opens and is
// linked, its result is sent back, and when the link ends the dialog opens again with the typed
// text and the statement joined.
TEST_F(FramedSheet, SqlPastedIntoDeclaredVariablesComesBackIntoTheDialog)
{
    ps_register_painter();
    // Registered under the name by which the sheet looks for the SQL painter, and before the
    // dialog is used.
    sys_register_painter_entry({"PDV_CREATE", SqlPainterStandIn::create});
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Declare", "Instance Variables..."}));
    ui.settle();
    HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Declare Instance Variables");
    ui.type("integer ii_count");
    // The item double-clicked has the id 1000, and the same number arrives at the painter as its
    // mode.
    ui.double_click(GetDlgItem(dialog, 1000), {4, 4}); // Paste SQL: a cursor
    ui.settle();
    ASSERT_FALSE(IsWindow(dialog));
    ASSERT_TRUE(SqlPainterStandIn::window) << "the SQL painter is opened for the sheet";
    EXPECT_EQ(SqlPainterStandIn::mode, 1000);
    EXPECT_EQ(SqlPainterStandIn::group, static_cast<LPARAM>(sheet.main_object.class_id.group));
    EXPECT_EQ(sheet.linked_sheet, SqlPainterStandIn::window);

    const std::string statement = "\r\nDECLARE c_items CURSOR FOR SELECT id FROM items;";
    const PdvTextResult result{.statement = statement};
    // Sent and not posted: the result is a local variable passed by address, valid for the
    // receiver during this call.
    SendMessage(sheet.main_window, sysm_link_result, SqlPainterStandIn::window.value, to_lparam(&result));
    // The order is result, then closing, then the notice that the link has ended. The handle sent
    // with the last message belongs to a window already destroyed; it serves to name the link and
    // not to reach the window.
    DestroyWindow(SqlPainterStandIn::window);
    SendMessage(sheet.main_window, sysm_link_ended, SqlPainterStandIn::window.value, 0);
    ui.settle();
    dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Declare Instance Variables") << "the dialog comes back";
    // The typed text must have been kept while the dialog was closed; the statement brings its own
    // line break and follows it.
    EXPECT_EQ(GetDlgItemText(dialog, 100), "integer ii_count" + statement);
    EXPECT_FALSE(sheet.linked_sheet);
    ui.screenshot("surface_variables_pasted", dialog);
    ui.press(VK_ESCAPE);
    ui.settle();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
}

// The edit-mask dialog of the edit-style library offers the control's own name, and a name typed
// there renames the control.
TEST_F(FramedSheet, TheEditMaskDialogShowsTheControlsNameAndRenamesIt)
{
    kvws_register_style_dialogs();
    // The dialog comes from the edit-style library and has to be registered on its own, next to
    // the surface's style dialogs.
    dav_register_surface_edit_mask();
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    KvwsControl* mask =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_edit_mask), {10, 10, 120, 34}));
    ASSERT_NE(mask, nullptr);
    // A copy, because the dialog changes the control's name; it must not be empty, or the
    // comparison with the Name box would prove nothing.
    const std::string first_name = mask->name;
    ASSERT_FALSE(first_name.empty());
    int answer = 0;
    ui.start([&] { answer = kvws_run_style_dialog(sheet, *mask); });
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Edit Mask");
    EXPECT_EQ(GetDlgItemText(dialog, 129), first_name) << "the Name box";
    ui.click(GetDlgItem(dialog, 129));
    ui.press(VK_HOME);
    ui.press(VK_END, with_shift);
    // Replaces the selected name, and the newline presses OK. The control is renamed only through
    // the dialog's answer, so the new name is checked after the dialog has returned.
    ui.type("em_total\n");
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxes().back().text;
    EXPECT_EQ(mask->name, "em_total");
}

// The popups are the frame's menus; their colour swatches are measured and drawn by the sheet, so
// that a colour submenu does not open empty.
TEST_F(FramedSheet, TheColourItemsOfAPopupAreMeasuredByTheSheet)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    // The sizes are left at zero by the initializer, so any positive value afterwards was filled
    // in by the receiver.
    MEASUREITEMSTRUCT item{.CtlType = ODT_MENU, .itemID = 5351, .itemData = LPARAM{0x0000FF}};
    // Sent to the frame, which owns the popup menus and so is the window asked to measure their
    // items; it has to pass the question on to the sheet.
    SendMessage(context->frame, WM_MEASUREITEM, 0, to_lparam(&item));
    EXPECT_GT(item.itemWidth, 0);
    EXPECT_GT(item.itemHeight, 0);
}

// The sheet's keys reach it through the frame: Ctrl+A selects every control, Ctrl+T duplicates them.
TEST_F(FramedSheet, TheSheetsKeysSelectAllAndDuplicate)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    for (const RECT at : {RECT{10, 10, 90, 34}, RECT{10, 60, 90, 84}})
        ASSERT_NE(
            kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), at)), nullptr);
    // A click on an empty place clears the selection and gives the surface the focus, so that
    // Ctrl+A starts from nothing.
    ui.click(sheet.surface, {300, 200});
    ASSERT_TRUE(sheet.selection.empty());
    ui.press('A', with_control);
    EXPECT_EQ(sheet.selection.size(), 2u);
    ui.press('T', with_control);
    // Two controls and their two copies.
    EXPECT_EQ(sheet.controls.size(), 4u);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The outline is drawn with exclusive or, so a pixel under it becomes its old colour ^ 0x808080:
// white, 0xFFFFFF, turns into 0x7F7F7F. Drawing the same outline a second time gives the old
// colour back, and the release relies on that.
constexpr COLORREF outline_pen_colour = RGB(128, 128, 128);

// A drag on a painting sheet, held mid-way. The controls are a button at (16, 16)-(96, 40) and a
// list box at (136, 16)-(276, 126), on the surface; the grid does not snap.
struct HeldDrag {
    std::string_view what;
    // Prepares the selection; left empty when the drag starts without any preparation.
    std::function<void(KvwsSheet&, UiDriver&, KvwsControl& button, KvwsControl& list)> select;
    POINT from; // on the surface
    POINT to;
    // Coordinates on the surface. They must lie on the outline at the end of the drag, not on the
    // halfway one.
    std::vector<POINT> on_outline; // pixels that the outline crosses while the button is held
    std::function<void(KvwsControl& button, KvwsControl& list)> check_released;
};

// Reads the window from the captured screen and not from its own DC, so that whatever is drawn
// over it is seen as well. The pixels are copied out because the capture ends with the function.
std::vector<Pixel> shown_pixels(UiDriver& ui, HWND window)
{
    ui.settle();
    const Surface seen = capture_screen(GetWindowRect(window));
    return {seen.pixels().begin(), seen.pixels().end()};
}

// What a user sees of the sheet through the desktop: its outlines and handles drawn over the surface
// and its controls, and after the release nothing that a full repaint would not draw.
TEST_F(FramedSheet, WhileTheButtonIsHeldTheOutlineShowsAndTheReleaseLeavesNoStrayPixels)
{
    const auto click_button = [](KvwsSheet& sheet, UiDriver& ui, KvwsControl& button, KvwsControl&) {
        ui.click(button.window(), {10, 10});
        ASSERT_EQ(sheet.selection, std::vector<KvwsControl*>{&button});
    };
    // Right and bottom edges are drawn one pixel inside the rectangle: the band from (300, 150) to
    // (360, 200) has its right edge at x = 359, hence the point (359, 175), while (330, 150) lies
    // on its top edge.
    const HeldDrag drags[] = {
        {"a rubber band on the empty surface", {}, {300, 150}, {360, 200}, {{330, 150}, {359, 175}},
            [](KvwsControl& button, KvwsControl&) { EXPECT_EQ(button.record->x, 16); }},
        {"a control", {}, {36, 26}, {96, 46}, {{76, 48}, {150, 36}},
            [](KvwsControl& button, KvwsControl&) {
                // The pointer goes from (36, 26) to (96, 46), by 60 and 20, so the corner moves
                // from (16, 16) to (76, 36). The outline is then (76, 36)-(156, 60), with (76, 48)
                // on its left edge and (150, 36) on its top.
                EXPECT_EQ(button.record->x, 76);
                EXPECT_EQ(button.record->y, 36);
            }},
        {"a selection of two",
            [](KvwsSheet& sheet, UiDriver& ui, KvwsControl& button, KvwsControl& list) {
                ui.click(button.window(), {10, 10});
                // Ctrl adds the list box to the selection; without it the second click would leave
                // the list box selected alone.
                ui.click(list.window(), {10, 10}, with_control);
                ASSERT_EQ(sheet.selection.size(), 2u);
            },
            {36, 26}, {96, 46}, {{76, 48}, {335, 140}, {300, 36}},
            [](KvwsControl& button, KvwsControl& list) {
                EXPECT_EQ(button.record->x, 76);
                // The list box moves by the same 60 and 20, from (136, 16) to (196, 36). Its
                // outline ends at (336, 146), so (335, 140) is on the right edge and (300, 36) on
                // the top.
                EXPECT_EQ(list.record->x, 196);
                EXPECT_EQ(list.record->y, 36);
            }},
        {"the size by a handle", click_button, {17, 38}, {7, 68}, {{95, 30}, {6, 50}, {50, 69}},
            [](KvwsControl& button, KvwsControl&) {
                // The handle at the lower left is dragged by -10 and 30: the left edge goes from
                // 16 to 6, the right stays at 96, and the height grows from 24 to 54. That puts
                // the outline's points at x = 95, x = 6 and y = 69.
                EXPECT_EQ(button.record->x, 6) << "the left edge follows";
                EXPECT_EQ(button.record->x + button.record->width, 96) << "the right edge stays";
                EXPECT_EQ(button.record->height, 54);
            }},
    };
    for (const HeldDrag& drag : drags) {
        SCOPED_TRACE(drag.what);
        KvwsSheet& sheet = open_sheet();
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
        // Without the grid the controls follow the pointer to the pixel, which the expected
        // positions depend on.
        sheet.grid_on = false;
        const auto place = [&](int tool, RECT at) {
            return kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
        };
        KvwsControl& button = *place(kvws_tool_command_button, {16, 16, 96, 40});
        KvwsControl& list = *place(kvws_tool_list_box, {136, 16, 276, 126});
        ui.settle();
        if (drag.select)
            drag.select(sheet, ui, button, list);
        std::vector<COLORREF> before;
        // Taken after the selection and before the button goes down, so that the colours include
        // the handles but no outline yet.
        for (const POINT point : drag.on_outline)
            before.push_back(ui.pixel(sheet.surface, point));

        ui.move_mouse(sheet.surface, drag.from);
        ui.mouse_down();
        // Stops halfway first, so that an outline is drawn there and has to be taken away again
        // before the last one appears; for the single control that stop is at (66, 36).
        ui.move_mouse(sheet.surface, {(drag.from.x + drag.to.x) / 2, (drag.from.y + drag.to.y) / 2});
        ui.move_mouse(sheet.surface, drag.to);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const POINT point = drag.on_outline[i];
            EXPECT_EQ(ui.pixel(sheet.surface, point), before[i] ^ outline_pen_colour)
                << "at " << point.x << "," << point.y;
        }
        // The pointer difference is the drag's index in the array, which gives each picture its
        // own name.
        ui.screenshot(fmt::format("framed_sheet_held_{}", &drag - drags), context->frame);
        ui.mouse_up();
        drag.check_released(button, list);

        const std::vector<Pixel> shown = shown_pixels(ui, sheet.surface);
        // Paints the surface, its frame and its children afresh. Whatever was on screen before and
        // is not part of the sheet goes away, and so shows up as a difference.
        RedrawWindow(
            sheet.surface, nullptr, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
        const std::vector<Pixel> repainted = shown_pixels(ui, sheet.surface);
        // The position of the first difference equals the size only when there is none. A failure
        // thus prints the index of the first stray pixel instead of two lists of pixels.
        EXPECT_EQ(std::ranges::mismatch(shown, repainted).in1 - shown.begin(), std::ssize(shown))
            << "a pixel that a repaint changes";
        // The drags change the sheet; with the flag cleared it is closed as an unchanged one, and
        // the next drag starts on a new sheet.
        sheet.modified = false;
        close_sheet(sheet);
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Tab order edited as its user does it: the mode from the Design menu, a click on a control, a digit.
TEST_F(FramedSheet, ATabValueTypedAfterTheDesignMenuReachesTheClickedControl)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    KvwsControl* first = nullptr;
    KvwsControl* second = nullptr;
    // Goes over the addresses of the two pointers, so that one body fills both; the address also
    // tells which row to use, y = 10 for the first and 60 for the second.
    for (KvwsControl** made : {&first, &second}) {
        const int y = made == &first ? 10 : 60;
        *made = kvws_new_control(
            sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, y, 90, y + 24}));
        ASSERT_NE(*made, nullptr);
    }
    ui.settle();
    // The value given at creation has to differ from the 5 typed below, or the last check would
    // prove nothing.
    ASSERT_EQ(second->record->tab_order, 20);
    ASSERT_TRUE(ui.choose_menu(context->frame, {"Design", "Tab Order"}));
    ui.settle();
    ASSERT_TRUE(sheet.tab_order_mode);
    ui.click(second->window());
    // The clicked control becomes the one that takes the digits.
    ASSERT_EQ(sheet.edit.tab_control, second);
    ui.press('5');
    // The digit counts at once: no Enter is pressed and no other control is clicked before the
    // record is read.
    EXPECT_EQ(second->record->tab_order, 5);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The Gridform painter's part: a sheet opened for a new object.
struct GridformPainterStandIn {
    // Counts the calls and keeps the requested name. The name tells three outcomes apart: "unset"
    // if the painter was never opened, "no request" if it was opened without one, and an empty
    // string for a new object.
    static inline int opened = 0;
    static inline std::string name = "unset";

    static HWND create(HWND, int, LPARAM, const void* request, SysPainterContext&)
    {
        ++opened;
        // The entry takes an untyped pointer; for this painter it is read as an object request,
        // and the name is copied because the request belongs to the caller.
        name = request ? static_cast<const PlObjectRequest*>(request)->name : "no request";
        return CreateWindow("static", "Gridform", WS_OVERLAPPED, 0, 0, 100, 100, {}, {}, {}, nullptr);
    }
};

// A Gridform control without an object offers New in its chooser: the Gridform painter opens on a new
// object, and once the sheet is active again the control's style dialog comes back.
TEST_F(FramedSheet, NewInTheGridformChooserPaintsAnObjectAndComesBackToTheControl)
{
    kvws_register_style_dialogs();
    // Registered under the name by which the sheet looks for the Gridform painter.
    sys_register_painter_entry({"DAV_CREATE", GridformPainterStandIn::create});
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    KvwsControl* gridform =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_gridform), {10, 10, 210, 110}));
    ASSERT_NE(gridform, nullptr);
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, gridform, true);
    int answer = 0;
    ui.start([&] { answer = kvws_run_style_dialog(sheet, *gridform); });
    const HWND chooser = GetActiveWindow();
    // Compares the first seven characters, "Select ", and leaves the rest of the caption open.
    ASSERT_EQ(GetWindowText(chooser).substr(0, 7), "Select ");
    ui.press('N', with_alt);
    ui.settle();
    // The style dialog must have returned by now. It does not wait for the other painter; the
    // sheet remembers that it has to be run again.
    EXPECT_FALSE(ui.is_running());
    EXPECT_EQ(answer, IDCANCEL) << "the control has no object yet";
    EXPECT_EQ(GridformPainterStandIn::opened, 1);
    EXPECT_EQ(GridformPainterStandIn::name, "") << "a new object";
    EXPECT_TRUE(gridform->record->data<FnGridformData>().data_object.empty());

    // Tells the sheet that its window has become active, as it would on the user's return from the
    // Gridform painter, and this is what starts the remembered dialog.
    SendMessage(sheet.main_window, WM_NCACTIVATE, 1, 0);
    ui.settle();
    EXPECT_EQ(GetWindowText(GetActiveWindow()).substr(0, 7), "Select ") << "the style dialog runs again";
    ui.press(VK_ESCAPE);
    ui.settle();
    // The remembered command must be used up, so that the next activation does not open the dialog
    // once more.
    EXPECT_EQ(sheet.pending_command, 0);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The Control Status window writes in the sheet's font, which leaves its name, place and size inside it.
TEST_F(FramedSheet, TheControlStatusWindowHoldsAllItWrites)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    KvwsControl* button =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 10, 90, 34}));
    ASSERT_NE(button, nullptr);
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, button, true);
    SendMessage(sheet.main_window, WM_COMMAND, 5070);
    ui.settle();
    ASSERT_TRUE(sheet.status_window && IsWindowVisible(sheet.status_window));
    ui.screenshot("surface_status_window_framed", sheet.main_window);
    // The window reaches two borders past the painter window's client area, which hides them.
    const RECT client = GetClientRect(sheet.status_window);
    // The last row that can be seen: of a client area 50 high with borders of 1, that is row 50 -
    // 1 - 2 = 47. The last visible column is found in the same way.
    const int bottom = client.bottom - 1 - 2 * GetSystemMetrics(SM_CYBORDER);
    const int right = client.right - 1 - 2 * GetSystemMetrics(SM_CXBORDER);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // If the last visible row and column are plain background, no letter runs into the edge.
    // ASSERT stops at the first bad pixel instead of reporting each one.
    for (int x = 0; x <= right; ++x)
        ASSERT_EQ(ui.pixel(sheet.status_window, {x, bottom}), background) << "cut at the bottom, x " << x;
    for (int y = 0; y <= bottom; ++y)
        ASSERT_EQ(ui.pixel(sheet.status_window, {right, y}), background) << "cut at the right, y " << y;
    SendMessage(sheet.main_window, WM_COMMAND, 5070);
}

// A long width reaches back into its column's blanks only as far as the label, which keeps its colon.
TEST_F(FramedSheet, TheControlStatusWindowsLabelsStayWholeBesideLongValues)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    // Only 10 wide, so that the status window starts with a short number.
    KvwsControl* button =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 10, 20, 34}));
    ASSERT_NE(button, nullptr);
    kvws_clear_selection(sheet);
    KVWS_UTILSELECTOBJECT(sheet, button, true);
    SendMessage(sheet.main_window, WM_COMMAND, 5070);
    ui.settle();
    ASSERT_TRUE(sheet.status_window);
    const HDC dc = GetDC(sheet.status_window);
    // The window writes in this font, so the columns have to be measured with it and not with the
    // DC's default one.
    SelectObject(dc, sheet.sheet_font);
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    ReleaseDC(sheet.status_window, dc);
    // Columns are counted in average characters. With a width of 6, a height of 16 and an internal
    // leading of 3, the label's rectangle below runs from x = 81 to 129 and from y = 35 to 51:
    // eight characters on one line.
    const int cw = metrics.tmAveCharWidth;
    // The "width:" label's column, on the first row of values.
    const RECT label{cw / 2 + 13 * cw, 2 * metrics.tmHeight + metrics.tmInternalLeading, cw / 2 + 21 * cw,
        3 * metrics.tmHeight + metrics.tmInternalLeading};
    const auto label_pixels = [&] {
        std::vector<COLORREF> pixels;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x)
                pixels.push_back(ui.pixel(sheet.status_window, {x, y}));
        return pixels;
    };
    const std::vector<COLORREF> short_width = label_pixels();
    // At least one pixel must differ from the background, which shows that the label really is
    // inside the rectangle; two empty areas would be equal as well.
    ASSERT_TRUE(std::ranges::count(short_width, GetSysColor(COLOR_WINDOW)) < std::ssize(short_width));

    // Written straight into the record, so the status window has to be refreshed by hand.
    button->record->width = 400;
    kvws_refresh_status_window(sheet);
    ui.settle();
    ui.screenshot("surface_status_window_long_width", sheet.main_window);
    // Pixel for pixel the same: the longer number may use the blanks before it but not touch the
    // label.
    EXPECT_EQ(label_pixels(), short_width);
    SendMessage(sheet.main_window, WM_COMMAND, 5070);
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Typed on the surface, letters go to the style bar's text box: over a new control's "none" they
// replace it, after any other text they follow it.
TEST_F(FramedSheet, TypingOnTheSurfaceReplacesAPlaceholderTextAndAddsToAnyOther)
{
    KvwsSheet& sheet = open_sheet();
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
    KvwsControl* button =
        kvws_new_control(sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 10, 90, 34}));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->record->text, "none");
    // Clears the selection, so that the button is chosen by the click that follows and not by
    // having just been created.
    ui.click(sheet.surface, {300, 200});
    ui.click(button->window(), {5, 5});
    ASSERT_EQ(sheet.selection, std::vector<KvwsControl*>{button});
    // The first letter replaces "none", and the second must then follow it and not replace it in
    // turn.
    ui.type("Go");
    EXPECT_EQ(button->record->text, "Go");
    // Another click on the control ends the typing, so "!" starts anew on a text that is no
    // placeholder and has to be added to it.
    ui.click(button->window(), {5, 5});
    ui.type("!");
    EXPECT_EQ(button->record->text, "Go!");
}

// Every printable character typed on a selected control starts its text, whichever painter shows it, and Backspace
// shortens it; Tab stays a key of the surface.
TEST_F(FramedSheet, EveryPrintableCharacterTypedOnTheSurfaceStartsTheText)
{
    // The first five characters have the codes of virtual keys: % & ' ( are 0x25 to 0x28, the
    // arrow keys, and the full stop is 0x2E, Delete. Handling a character as if it were a key
    // would move or delete the control instead of starting its text. The longer texts add spaces,
    // digits and the remaining signs.
    constexpr std::string_view typed[] = {"%", "&", "'", "(", ".", "50% & 'more' (a.b)", "~!@#$^*)_+{}|:\"<>?"};
    for (const KvwsPainterKind kind : {KvwsPainterKind::Window, KvwsPainterKind::UserObject}) {
        KvwsSheet& sheet = open_sheet(kind);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(sheet, KvwsSurfaceRequest::New));
        KvwsControl* button = kvws_new_control(
            sheet, kvws_new_control_request(*kvws_tool_kind(kvws_tool_command_button), {10, 10, 90, 34}));
        ASSERT_NE(button, nullptr);
        for (const std::string_view text : typed) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << ": " << text);
            // Puts the placeholder back for each text, so that the first character replaces it;
            // the two clicks then select the control again with this text.
            button->record->text = "none";
            ui.click(sheet.surface, {300, 200});
            ui.click(button->window(), {5, 5});
            ASSERT_EQ(sheet.selection, std::vector<KvwsControl*>{button});
            ui.type(text);
            EXPECT_EQ(button->record->text, text);
        }
        button->record->text = "Go";
        ui.click(sheet.surface, {300, 200});
        ui.click(button->window(), {5, 5});
        // Backspace takes the last character, so the text counts as one that is added to and not
        // as a placeholder to be replaced.
        ui.press(VK_BACK);
        EXPECT_EQ(button->record->text, "G");
        ui.click(button->window(), {5, 5});
        // Tab must not end up as a character in the text, so the record is the same before and
        // after it.
        ui.press(VK_TAB);
        ui.settle();
        EXPECT_EQ(button->record->text, "G");
        sheet.modified = false;
        close_sheet(sheet);
    }
}

} // namespace
} // namespace kv::test
