// The control style dialogs, worked as a user works them: a double click opens the dialog, the
// boxes are clicked and typed into, OK applies, and the live control, the source and the reopened
// object all show the same value.

#include "edit_fixture.h"

#include "frame/services.h"
#include "painters/kit/kit.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/style/style_dialogs.h"
#include "painters/surface/style_services.h"
#include "platform/kernel/module.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/file.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "rtfunc/windows/units.h"
#include "support/sandbox.h"

#include <cctype>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The ids of the dialog items the tests click, type into or read through GetDlgItem. They are
// written out here as plain numbers, so they must agree with the dialogs; an id that no item of
// the open dialog has gives a null window. One id can serve several dialogs in different roles:
// id_text is the caption of a command button, but the box that takes the file name in a picture's
// dialog.
constexpr int id_name = 3100;
constexpr int id_text = 3101;
constexpr int id_visible = 3102;
constexpr int id_enabled = 3103;
constexpr int id_default = 3104;
constexpr int id_border = 3114;
constexpr int id_hscroll = 3118;
constexpr int id_vscroll = 3119;
constexpr int id_case = 3123;
constexpr int id_auto_hscroll = 3124;
constexpr int id_tab_stops = 3126;
constexpr int id_limit = 3127;
constexpr int id_alignment = 3128;
constexpr int id_password = 3131;
constexpr int id_sorted = 3133;
constexpr int id_multi_select = 3134;
constexpr int id_automatic = 3136;
constexpr int id_checked = 3137;
constexpr int id_left_text = 3138;
constexpr int id_three_state = 3139;
constexpr int id_third_state = 3140;
constexpr int id_thickness = 3144;
constexpr int id_corner_height = 3145;
constexpr int id_standard_size = 3149;
constexpr int id_maximum = 3151;
constexpr int id_position = 3152;
constexpr int id_invert = 3160;
constexpr int id_enabled_file = 3161;
constexpr int id_original_size = 3132;
constexpr int id_vertical = 3164;
constexpr int id_show_list = 3154;
constexpr int id_items = 3158;
constexpr int id_accelerator = 3159;

// Reads the style from the live window and not from the control's record, so a case can tell that
// a change reached the window. The result is unsigned, as GetWindowLong returns a signed value and
// the high WS_ bits would otherwise bring the sign into the masks.
std::uint32_t window_style(const KvwsControl& control)
{
    return static_cast<std::uint32_t>(GetWindowLong(control.window(), GWL_STYLE));
}

// A surface whose painted window is new and can be saved into a scratch library.
struct StyledSurface {
    // Must stay declared before edited, whose initializer takes it: members are built in the order
    // of their declaration.
    std::string library = scratch_path("styles.kvl");
    EditedSurface edited{{560, 400}, {640, 480}, library};

    // The library and the style dialogs are registered before the surface is created, so a double
    // click finds its dialog. The check is an EXPECT because the fatal ASSERT macros return from
    // the function and cannot be used in a constructor.
    StyledSurface()
    {
        kvc_init_library();
        kvws_register_style_dialogs();
        EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(edited.sheet, KvwsSurfaceRequest::New));
        edited.ui.settle();
    }

    // Opens the control's dialog by a double click; the dialog is then the active window.
    HWND open(KvwsControl& control)
    {
        // A windowless control has no window to double click, so the command is sent instead. It
        // works on the selection, which is why the tests open a control straight after placing it.
        if (control.has(kvws_windowless))
            edited.command(kvws_cmd_name); // as the Edit menu's Style does for the selected controls
        else
            edited.ui.double_click(control.window(), {3, 3});
        // Whichever window is active is returned, so a non-null result alone does not prove that a
        // dialog opened. A test that needs to be sure also checks the caption or compares with the
        // main window.
        return GetActiveWindow();
    }

    void click(HWND dialog, int id) { edited.ui.click(GetDlgItem(dialog, id)); }
    void retype(HWND dialog, int id, std::string_view text)
    {
        // Replaces the text by way of mouse and keys, so the dialog sees the same input as from a
        // user. Delete is a step of its own because an empty text types nothing: without it,
        // retyping with "" would leave the old text selected but still there, and the test of the
        // disabled OK button relies on the box being emptied.
        const HWND box = GetDlgItem(dialog, id);
        edited.ui.click(box);
        edit_select(box, 0, static_cast<int>(GetWindowText(box).size()));
        edited.ui.press(VK_DELETE);
        edited.ui.type(text);
    }
    void choose(HWND dialog, int id, std::string_view text)
    {
        // Picks the entry by messages, without opening the list. In Windows CB_SETCURSEL sends the
        // parent no CBN_SELCHANGE, so this suits values the dialog reads when OK is clicked.
        const HWND combo = GetDlgItem(dialog, id);
        // Starting at -1 searches the whole list from its first entry, and the entire text must
        // match. An entry that is not there gives a negative index.
        const auto index =
            SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), to_lparam(std::string(text).c_str()));
        // Leaves only this helper on failure; the calling case goes on with the selection
        // unchanged.
        ASSERT_GE(index, 0) << text;
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
    }
    void ok(HWND dialog) { click(dialog, IDOK); }

    // Saves, then opens the saved window on a sheet of its own.
    std::unique_ptr<PaintedObject> save_and_reopen(std::string_view name)
    {
        // Answers the save dialog with a fixed name and library. The handler stays on the sheet
        // after this method returns and holds name only as a view, so callers should pass a
        // literal or a string that outlives the surface.
        edited.sheet.save_dialog = [this, name](KvwsSheet&, auto, auto, bool) {
            return PlSaveSelection{
                .comments = {}, .name = std::string(name), .library = library, .status = PlSaveStatus::saved};
        };
        EXPECT_TRUE(KVWS_GROUPSAVE(edited.sheet, false)) << edited.painted.text();
        // A second object reads the window from the library, so what it shows has been through the
        // saved source and owes nothing to the live controls. Controls found on its sheet are good
        // only while the returned object is held.
        auto reopened = std::make_unique<PaintedObject>(KvwsPainterKind::Window, library);
        EXPECT_TRUE(KVWS_CREATEPAINTSURFACE(reopened->sheet, KvwsSurfaceRequest::Open, name, library));
        return reopened;
    }
};

// One row of the table, used in this order: prepare, open the dialog, work, OK, shows and live on
// the edited control, source in the text, then save, reopen and shows once more. As shows runs on
// both the live and the reopened control, it may test only what the source can carry.
struct StyleCase {
    std::string_view what;
    int tool;
    std::string_view caption;
    std::function<void(StyledSurface&, HWND)> work;
    std::function<void(const KvwsControl&)> shows;  // the node, live or reopened
    // Skipped for a windowless control, and left as an empty function where a row has nothing to
    // ask of the window.
    std::function<void(const KvwsControl&)> live;   // the window
    // Looked for as a substring of the source, so it may be just the start of a line. "int
    // LineThickness=" leaves the number open and proves only that the attribute is written.
    std::string_view source;                        // a line of the saved source
    std::function<void(KvwsControl&)> prepare = {}; // what the control has before its dialog opens
};

// The caller names the data type that belongs to the control's kind, such as FnListData for list
// boxes and drop-downs.
template <typename Data>
const Data& data(const KvwsControl& control)
{
    return control.record->data<Data>();
}

// Built on the first call and kept until the program ends. The rows hold string views, so their
// texts must be literals or live as long.
const std::vector<StyleCase>& style_cases()
{
    static const std::vector<StyleCase> cases = {
        {"command button default", kvws_tool_command_button, "CommandButton",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_default);
                s.retype(d, id_text, "&Go");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.has(kvws_default_button));
                EXPECT_EQ(c.record->text, "&Go");
            },
            [](const KvwsControl& c) { EXPECT_EQ(window_style(c) & 0xF, BS_DEFPUSHBUTTON); }, "boolean Default=true"},
        {"check box three states", kvws_tool_check_box, "CheckBox",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_three_state);
                s.click(d, id_third_state);
                s.click(d, id_left_text);
                s.choose(d, id_border, "3D Lowered");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.is(kvws_three_state));
                EXPECT_TRUE(c.is(kvws_third_state));
                EXPECT_TRUE(c.has(kvws_left_text));
                EXPECT_EQ(c.record->border_style, sys::BorderStyle::StyleLowered);
            },
            [](const KvwsControl& c) {
                // The low four bits of a button's style are a number, its type, and not separate
                // flags, so they are masked out and compared as a whole. With BS_LEFTTEXT set the
                // low byte is 0x26: masked with 0xF it gives 6, BS_AUTO3STATE, and the text flag
                // is tested by itself.
                EXPECT_EQ(window_style(c) & 0xF, BS_AUTO3STATE);
                EXPECT_TRUE(window_style(c) & BS_LEFTTEXT);
                // 2 is the indeterminate state, so the third state has reached the window and not
                // only the node.
                EXPECT_EQ(SendMessage(c.window(), BM_GETCHECK), 2);
            },
            "boolean ThirdState=true"},
        {"radio button not automatic", kvws_tool_radio_button, "RadioButton",
            [](StyledSurface& s, HWND d) {
                // A click toggles. A new radio button starts automatic and unchecked, so one click
                // on each box turns the first off and the second on.
                s.click(d, id_automatic);
                s.click(d, id_checked);
            },
            [](const KvwsControl& c) {
                EXPECT_FALSE(c.has(kvws_automatic));
                EXPECT_TRUE(c.has(kvws_checked));
            },
            [](const KvwsControl& c) {
                // BS_RADIOBUTTON is 4 and BS_AUTORADIOBUTTON is 9, so comparing the whole type
                // tells the two apart.
                EXPECT_EQ(window_style(c) & 0xF, BS_RADIOBUTTON);
                EXPECT_EQ(SendMessage(c.window(), BM_GETCHECK), 1);
            },
            "boolean Automatic=false"},
        {"drop-down that shows its list", kvws_tool_drop_down_list_box, "DropDownListBox",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_show_list); // checks Allow Editing too
                // Sorted starts checked, so this click clears it. The items then stay in the order
                // typed; sorted, "three" would come before "two".
                s.click(d, id_sorted);
                s.click(d, id_items);
                // Typed into a box that starts empty, hence no retype. The two blanks after "one"
                // and the empty line are there on purpose: the node must end up with exactly
                // "one", "two" and "three".
                s.edited.ui.type("one  \ntwo\n\nthree");
                s.retype(d, id_limit, "12");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.is(kvws_show_list));
                EXPECT_TRUE(c.is(kvws_allow_edit));
                EXPECT_FALSE(c.has(kvws_sorted));
                EXPECT_EQ(data<FnListData>(c).items, (std::vector<std::string>{"one", "two", "three"}));
                EXPECT_EQ(data<FnListData>(c).limit, 12);
            },
            [](const KvwsControl& c) {
                // The two low bits hold the kind of combo box as a number: CBS_SIMPLE is 1,
                // CBS_DROPDOWN 2 and CBS_DROPDOWNLIST 3. Testing the CBS_SIMPLE bit alone would
                // also accept a drop-down list.
                EXPECT_EQ(window_style(c) & 0x3, CBS_SIMPLE);
                EXPECT_EQ(SendMessage(c.window(), CB_GETCOUNT), 3);
            },
            "boolean ShowList=true"},
        {"list box with tab stops", kvws_tool_list_box, "ListBox",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_multi_select);
                s.click(d, id_vscroll);
                // Mixes a comma with a plain blank to show that both separate tab stops.
                s.retype(d, id_tab_stops, "10, 20 30");
                s.click(d, id_items);
                s.edited.ui.type("b\na");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.is(kvws_multi_select));
                EXPECT_TRUE(c.has(kvws_vscroll_bar));
                EXPECT_EQ(data<FnListData>(c).tab_stops, (std::vector<int>{10, 20, 30}));
                // The node keeps the items as they were typed, "b" before "a". Of the window only
                // the number of items is tested, not their order.
                EXPECT_EQ(data<FnListData>(c).items, (std::vector<std::string>{"b", "a"}));
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(window_style(c) & LBS_MULTIPLESEL);
                // Asked of the record's style and not of the window's: a list box without
                // LBS_DISABLENOSCROLL hides its scroll bar while its items fit.
                EXPECT_TRUE(c.record->style & WS_VSCROLL);
                EXPECT_EQ(SendMessage(c.window(), LB_GETCOUNT), 2);
            },
            "boolean MultiSelect=true"},
        {"multi-line edit aligned right in upper case", kvws_tool_multi_line_edit, "MultiLineEdit",
            [](StyledSurface& s, HWND d) {
                s.choose(d, id_alignment, "Right");
                s.choose(d, id_case, "UPPER");
                s.click(d, id_hscroll);
                s.retype(d, id_accelerator, "m");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.has(kvws_align_right));
                EXPECT_TRUE(c.has(kvws_upper_case));
                EXPECT_TRUE(c.has(kvws_hscroll_bar));
                EXPECT_EQ(c.record->accelerator, 'm');
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(window_style(c) & ES_RIGHT);
                EXPECT_TRUE(window_style(c) & ES_UPPERCASE);
                EXPECT_TRUE(window_style(c) & WS_HSCROLL);
            },
            "Alignment=Right"},
        {"single-line edit as a password without a border", kvws_tool_single_line_edit, "SingleLineEdit",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_password);
                // Starts checked for a new single-line edit, so this click turns automatic
                // scrolling off.
                s.click(d, id_auto_hscroll);
                // "None" has to clear both the border attribute of the node and WS_BORDER of the
                // window.
                s.choose(d, id_border, "None");
                s.choose(d, id_case, "lower");
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(c.has(kvws_password));
                EXPECT_FALSE(c.has(kvws_auto_hscroll));
                EXPECT_FALSE(c.has(kvws_border));
                EXPECT_TRUE(c.has(kvws_lower_case));
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(window_style(c) & ES_PASSWORD);
                EXPECT_FALSE(window_style(c) & WS_BORDER);
                EXPECT_FALSE(window_style(c) & ES_AUTOHSCROLL);
                EXPECT_TRUE(window_style(c) & ES_LOWERCASE);
            },
            "boolean PassWord=true"},
        {"static text disabled and raised", kvws_tool_static_text, "StaticText",
            [](StyledSurface& s, HWND d) {
                // A new control starts enabled, so one click disables it.
                s.click(d, id_enabled);
                s.choose(d, id_border, "3D Raised");
                s.choose(d, id_alignment, "Right");
            },
            [](const KvwsControl& c) {
                EXPECT_FALSE(c.has(kvws_enabled));
                EXPECT_TRUE(c.has(kvws_border));
                EXPECT_EQ(c.record->border_style, sys::BorderStyle::StyleRaised);
                EXPECT_EQ(data<FnStaticTextData>(c).alignment, sys::Alignment::Right);
            },
            [](const KvwsControl& c) { EXPECT_TRUE(window_style(c) & WS_DISABLED); },
            "BorderStyle BorderStyle=StyleRaised"},
        {"scroll bar of another size", kvws_tool_hscroll_bar, "HScrollBar",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_standard_size);
                s.retype(d, id_maximum, "250");
            },
            [](const KvwsControl& c) {
                EXPECT_FALSE(c.is(kvws_standard_size));
                EXPECT_EQ(data<FnScrollBarData>(c).maximum, 250);
            },
            [](const KvwsControl& c) {
                int low = 0, high = 0;
                // The scroll bar is a control of its own, so SB_CTL is asked for; SB_HORZ would
                // mean a standard bar at the edge of a window.
                GetScrollRange(c.window(), SB_CTL, low, high);
                EXPECT_EQ(high, 250);
            },
            "int MaxPosition=250"},
        {"round rectangle of a thick line", kvws_tool_round_rectangle, "RoundRectangle",
            [](StyledSurface& s, HWND d) {
                s.retype(d, id_thickness, "12");
                s.retype(d, id_corner_height, "0");
            },
            [](const KvwsControl& c) {
                // The dialog takes the thickness in horizontal units while the record holds
                // pixels, so the typed 12 is converted before it is compared.
                EXPECT_EQ(data<FnShapeData>(c).line_thickness, x_to_pixels(12));
                EXPECT_EQ(data<FnShapeData>(c).corner.cy, 1) << "no corner at all is one pixel";
            },
            [](const KvwsControl&) {}, "int LineThickness="},
        {"hidden group box", kvws_tool_group_box, "GroupBox", [](StyledSurface& s, HWND d) { s.click(d, id_visible); },
            [](const KvwsControl& c) { EXPECT_FALSE(c.has(kvws_visible)); },
            [](const KvwsControl& c) { EXPECT_FALSE(IsWindowVisible(c.window())); }, "boolean Visible=false"},
        {"inverted picture at its own size", kvws_tool_picture, "Picture",
            [](StyledSurface& s, HWND d) {
                s.click(d, id_invert);
                s.click(d, id_original_size);
            },
            [](const KvwsControl& c) {
                EXPECT_TRUE(data<FnPictureData>(c).invert);
                EXPECT_TRUE(data<FnPictureData>(c).original_size);
                // Comes from prepare and is not touched in the dialog, so this shows that OK,
                // saving and reopening keep a value the user left alone.
                EXPECT_EQ(data<FnPictureData>(c).picture_name, "logo.bmp");
            },
            [](const KvwsControl&) {}, "boolean Invert=true",
            [](KvwsControl& c) { c.record->data<FnPictureData>().picture_name = "logo.bmp"; }},
        {"picture button aligned at the top", kvws_tool_picture_button, "PictureButton",
            [](StyledSurface& s, HWND d) {
                s.choose(d, id_vertical, "Top");
                s.click(d, id_default);
            },
            [](const KvwsControl& c) {
                EXPECT_EQ(data<FnButtonData>(c).vertical_alignment, sys::VTextAlign::Top);
                EXPECT_TRUE(c.has(kvws_default_button));
            },
            [](const KvwsControl&) {}, "VTextAlign=Top",
            [](KvwsControl& c) { c.record->data<FnButtonData>().picture_name = "go.bmp"; }},
        {"vertical scroll bar at a position", kvws_tool_vscroll_bar, "VScrollBar",
            [](StyledSurface& s, HWND d) { s.retype(d, id_position, "7"); },
            [](const KvwsControl& c) { EXPECT_EQ(data<FnScrollBarData>(c).position, 7); }, [](const KvwsControl&) {},
            "int Position=7"},
        {"oval of a thick line", kvws_tool_oval, "Oval",
            [](StyledSurface& s, HWND d) { s.retype(d, id_thickness, "8"); },
            [](const KvwsControl& c) { EXPECT_EQ(data<FnShapeData>(c).line_thickness, x_to_pixels(8)); },
            [](const KvwsControl&) {}, "int LineThickness="},
    };
    return cases;
}

// Each row gets a new surface, so nothing carries over from the row before. An ASSERT that fails
// here ends the whole test and the remaining rows do not run, while an EXPECT lets the row go on.
TEST(StyleDialogs, EachKindCarriesItsAttributesFromTheDialogToTheWindowTheSourceAndBack)
{
    for (const StyleCase& row : style_cases()) {
        SCOPED_TRACE(row.what);
        StyledSurface styled;
        KvwsControl& control = styled.edited.place(row.tool, {40, 40});
        // Copied before the dialog opens: the name is the key that finds the control after OK and
        // again in the reopened object, where the reference to the placed control is of no use.
        const std::string name = control.name;
        if (row.prepare)
            row.prepare(control);
        const HWND dialog = styled.open(control);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(GetWindowText(dialog), row.caption);
        const RECT outer = GetWindowRect(dialog);
        EXPECT_LE(outer.width(), 800);
        EXPECT_LE(outer.height(), 600);
        styled.edited.ui.screenshot("style_dialog_" + std::string(row.caption), dialog);
        row.work(styled, dialog);
        styled.ok(dialog);
        // A closed dialog means that OK accepted the values; a refused value leaves it open with a
        // message.
        EXPECT_FALSE(IsWindow(dialog));

        KvwsControl* live = styled.edited.sheet.find_control(name);
        ASSERT_TRUE(live);
        row.shows(*live);
        if (!live->has(kvws_windowless))
            row.live(*live);
        EXPECT_THAT(styled.edited.painted.text(), HasSubstr(row.source));

        const auto reopened = styled.save_and_reopen("w_styled");
        KvwsControl* again = reopened->sheet.find_control(name);
        ASSERT_TRUE(again) << reopened->text();
        row.shows(*again);
        // Compares the complete source, so an attribute that is lost or altered by saving and
        // reading fails here even if no row asks for it.
        EXPECT_EQ(reopened->text(), styled.edited.painted.text());
    }
}

// A picture named in the dialog shows on the surface at once, and at its own size with Original Size;
// a picture button's inside its frame of three pixels all round.
TEST(StyleDialogs, APictureNamedInTheDialogShowsAtOnce)
{
    const std::string file = scratch_path("shown.bmp");
    // One plain colour, so a single pixel can tell whether the picture is drawn. Width and height
    // differ, so swapping them would be noticed.
    write_file(file, encode_bmp(Surface({20, 10}, to_pixel(RGB(0, 128, 0)))));
    struct Case {
        KvwsTool tool;
        // The item that takes the file name, which differs between the two dialogs.
        int field;
        // Pixels between the control's edge and the picture, on each side.
        int frame;
    };
    for (const Case& each : {Case{kvws_tool_picture, id_text, 0}, Case{kvws_tool_picture_button, id_enabled_file, 3}}) {
        StyledSurface styled;
        KvwsControl& control = styled.edited.place(each.tool, {40, 40});
        // A control without a picture would first have the chooser run.
        if (auto* picture = std::get_if<FnPictureData>(&control.record->class_data))
            picture->picture_name = "missing.bmp";
        else
            control.record->data<FnButtonData>().picture_name = "missing.bmp";
        const HWND dialog = styled.open(control);
        ASSERT_TRUE(dialog) << each.tool;
        styled.retype(dialog, each.field, file);
        styled.click(dialog, id_original_size);
        styled.ok(dialog);
        styled.edited.ui.settle();
        // With Original Size the control takes the picture's size plus the frame on both sides: 20
        // by 10 for the picture, and 20 + 2 * 3 = 26 by 10 + 2 * 3 = 16 for the picture button.
        EXPECT_EQ(control.record->width, 20 + 2 * each.frame) << each.tool;
        EXPECT_EQ(control.record->height, 10 + 2 * each.frame) << each.tool;
        // The record and the window are measured separately, as one could be resized without the
        // other.
        EXPECT_EQ(GetClientRect(control.window()).width(), 20 + 2 * each.frame) << each.tool;
        // The middle of the picture: {10, 5} without a frame and {13, 8} inside the frame of
        // three.
        EXPECT_EQ(styled.edited.ui.pixel(control.window(), {each.frame + 10, each.frame + 5}), RGB(0, 128, 0))
            << each.tool << ": the picture shows";
    }
}

TEST(StyleDialogs, CancelLeavesTheControlAsItWas)
{
    StyledSurface styled;
    KvwsControl& edit = styled.edited.place(kvws_tool_single_line_edit, {40, 40});
    const std::uint32_t attributes = edit.attributes;
    const HWND window = edit.window();
    const HWND dialog = styled.open(edit);
    // Changes something first, so that Cancel has a change to throw away.
    styled.click(dialog, id_password);
    styled.click(dialog, IDCANCEL);
    EXPECT_EQ(edit.attributes, attributes);
    // The same handle as before shows that the window was not made again either.
    EXPECT_EQ(edit.window(), window);
}

TEST(StyleDialogs, ARecreatedControlKeepsItsItemsTabOrderAndPlace)
{
    StyledSurface styled;
    // A second control, so the list box is not alone in the tab order and a wrong place in it can
    // show.
    styled.edited.place(kvws_tool_command_button, {40, 200});
    KvwsControl& list = styled.edited.place(kvws_tool_list_box, {40, 40});
    // Puts the items into the node only, past the window that already exists. The count of 2 at
    // the end can therefore come only from filling the new window out of the node.
    const_cast<FnListData&>(data<FnListData>(list)).items = {"x", "y"};
    const int tab_order = list.record->tab_order;
    const RECT place = styled.edited.rect_of(list);
    const HWND old_window = list.window();
    const HWND dialog = styled.open(list);
    styled.click(dialog, id_sorted); // a list box takes a new sort order only in a new window
    styled.ok(dialog);
    // Only the window is replaced. The node stays the same object, so the reference taken before
    // the dialog is still used here.
    EXPECT_NE(list.window(), old_window);
    EXPECT_FALSE(IsWindow(old_window));
    EXPECT_EQ(list.record->tab_order, tab_order);
    EXPECT_EQ(styled.edited.rect_of(list), place);
    EXPECT_EQ(SendMessage(list.window(), LB_GETCOUNT), 2);
    // The sheet must find the node by its new handle, or input for the new window would not reach
    // its control.
    EXPECT_EQ(styled.edited.sheet.find_control(list.window()), &list);
    styled.edited.expect_no_stray_pixels("after re-creating");
}

TEST(StyleDialogs, ANameInUseOrInvalidKeepsTheDialogOpen)
{
    StyledSurface styled;
    styled.edited.place(kvws_tool_command_button, {40, 40});
    KvwsControl& second = styled.edited.place(kvws_tool_command_button, {40, 100});
    // The names below depend on this numbering: the first button is cb_1, which makes CB_1 a
    // duplicate.
    ASSERT_EQ(second.name, "cb_2");
    const HWND dialog = styled.open(second);
    // In "cb_2" the digit stands at index 3, so the selection runs from 3 to 4 and typing replaces
    // the number but keeps the prefix.
    EXPECT_EQ(edit_selection(GetDlgItem(dialog, id_name)), (EditSelection{3, 4}))
        << "the number is offered for overtyping";
    // Upper case on purpose: names are compared without regard to case, while the message quotes
    // the name as it was typed.
    styled.retype(dialog, id_name, "CB_1");
    styled.ok(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    // Fatal, because calling back() on an empty list is undefined.
    ASSERT_FALSE(styled.edited.ui.boxes().empty());
    EXPECT_EQ(styled.edited.ui.boxes().back().text, "'CB_1' is a duplicate object name.");
    styled.retype(dialog, id_name, "1st");
    styled.ok(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    // A box from the earlier refusal is already in the list, so it is the new text that shows a
    // second message came up.
    EXPECT_EQ(styled.edited.ui.boxes().back().text, "'1st' is an invalid object name.");
    // A control's name is the name of its type within the object: a system class's name would make
    // every other control of that class one of this control's kind.
    styled.retype(dialog, id_name, "StaticText");
    styled.ok(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(styled.edited.ui.boxes().back().text, "'StaticText' is an invalid object name.");
    // An empty name gets no message; OK is disabled as soon as the box is empty.
    styled.retype(dialog, id_name, "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    // The same dialog must still accept a good name after all the refusals.
    styled.retype(dialog, id_name, "cb_ok");
    styled.ok(dialog);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(second.name, "cb_ok");
    EXPECT_THAT(styled.edited.painted.text(), HasSubstr("type cb_ok from commandbutton"));
}

TEST(StyleDialogs, InvalidTabStopsKeepTheDialogOpen)
{
    StyledSurface styled;
    KvwsControl& list = styled.edited.place(kvws_tool_list_box, {40, 40});
    const HWND dialog = styled.open(list);
    // Both are valid numbers, but the second is smaller than the first, and tab stops have to
    // rise.
    styled.retype(dialog, id_tab_stops, "20 10");
    styled.ok(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(styled.edited.ui.boxes().back().text, "Invalid tab stops.");
    // Ends the dialog that is still open before the surface goes away.
    styled.click(dialog, IDCANCEL);
}

TEST(StyleDialogs, TabStopsAreRisingNumbersUpToSixteen)
{
    // No value means that the text is refused; an empty list means that it is accepted and sets no
    // tab stops. "" and "0 0" give the empty list, "20 10" gives no value.
    struct Case {
        std::string_view text;
        std::optional<std::vector<int>> stops;
    };
    // The last rows sit on both sides of the limits: sixteen stops pass and seventeen are refused,
    // 32679 passes and 32680 is refused.
    const Case cases[] = {
        {"10, 20 30", std::vector<int>{10, 20, 30}},
        {"", std::vector<int>{}},
        {"0 0", std::vector<int>{}},
        {"20 10", std::nullopt},
        {"10 x", std::nullopt},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
            std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", std::nullopt},
        {"32679", std::vector<int>{32679}},
        {"32680", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvws_parse_tab_stops(c.text), c.stops) << c.text;
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(StyleDialogs, AGraphIsStyledInTheGraphDefinitionDialogAndReadBack)
{
    StyledSurface styled;
    KvwsControl& graph = styled.edited.place(kvws_tool_graph, {40, 40});
    const HWND dialog = styled.open(graph);
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog, styled.edited.main) << "the graph's own dialog is open";
    styled.edited.ui.screenshot("style_dialog_Graph", dialog);
    // Relies on the dialog opening with the focus in the name box and on the tab key leading to
    // the title. Return then works as the default button.
    styled.edited.ui.type("gr_sales\tSales");
    styled.edited.ui.press(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(styled.edited.sheet.modified);
    EXPECT_EQ(graph.name, "gr_sales");
    EXPECT_EQ(graph.record->text, "Sales") << "the title is read back from the graph";
    const std::string source = styled.edited.painted.text();
    EXPECT_THAT(source, HasSubstr("type gr_sales from graph"));
    EXPECT_THAT(source, HasSubstr("\"Sales\""));
    // The sample data's autoscaled range is not the axes' own.
    EXPECT_THAT(source, Not(HasSubstr("MaximumValue")));
    EXPECT_THAT(source, Not(HasSubstr("MinimumValue")));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(StyleDialogs, AnEditMaskGoesToTheEditMaskDialogWithAWholeIncrementAndIsMadeAgain)
{
    StyledSurface styled;
    // The edit-style library's dialog, as it answers: it sees the control's mask and changes it.
    DavEditStyleBlock seen;
    // The services are shared by the whole program, so the real dialog is kept and put back. The
    // replacement refers to locals of this test and must not stay installed after it.
    const auto real = kvws_style_services().edit_mask_dialog;
    kvws_style_services().edit_mask_dialog = [&](KvwsSheet&, HWND, DavEditStyleBlock& block, const std::string&,
                                                 std::function<bool(const std::string&)> check, bool editable) {
        seen = block;
        EXPECT_TRUE(editable);
        // The dialog is handed a check for the control's name, which must refuse a name that
        // begins with a digit, as the other style dialogs do.
        EXPECT_FALSE(check("1st"));
        block.format = "###.##";
        block.flags |= 0x20000000; // spin
        block.data_type = DavMaskType::Decimal;
        return true;
    };
    KvwsControl& mask = styled.edited.place(kvws_tool_edit_mask, {40, 40});
    // A fraction on purpose. The block carries the increment as the whole number 2, the
    // replacement leaves it alone, and 2.0 is read back in place of 2.5.
    mask.record->data<FnEditData>().mask.increment = 2.5;
    mask.record->data<FnEditData>().mask.mask = "##";
    const HWND old_window = mask.window();
    int answer = 0;
    styled.edited.ui.start([&] { answer = kvws_run_style_dialog(styled.edited.sheet, mask); });
    // Restored before the first check that follows, so a failure below cannot leave the
    // replacement in place.
    kvws_style_services().edit_mask_dialog = real;
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(seen.limit, 2) << "the dialog takes a whole increment";
    EXPECT_EQ(seen.format, "##");
    EXPECT_EQ(seen.flags & 0xFF, 0x20u);
    // Made again, the control has a record of its own.
    const auto& data = mask.record->data<FnEditData>();
    EXPECT_EQ(data.mask.increment, 2.0);
    EXPECT_EQ(data.mask.mask, "###.##");
    // The spin flag and the decimal type set in the block have to arrive as fields of the
    // control's mask.
    EXPECT_TRUE(data.mask.spin);
    EXPECT_EQ(data.mask.data_type, sys::MaskDataType::DecimalMask);
    EXPECT_NE(mask.window(), old_window) << "an edit mask is made again";
    EXPECT_THAT(styled.edited.painted.text(), HasSubstr("string Mask=\"###.##\""));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(StyleDialogs, EveryHelpKeywordHasItsSectionOfTheReference)
{
    kvws_register_style_dialogs();
    const HINSTANCE module = GetModuleHandle("kvctl030");
    std::vector<int> ids{4520, 4521, 4522, 4524, 4525, 4527};
    // Takes in both ends, and counts on the help ids between them being consecutive; an id outside
    // the range has to be added to the list above.
    for (int id = kvws_help_command_button; id <= kvws_help_external_user_object; ++id)
        ids.push_back(id);
    for (const int id : ids) {
        const std::string keyword = LoadString(module, id);
        // LoadString gives an empty text for an id without a string, and looking up a page for
        // that would say nothing about the id.
        ASSERT_FALSE(keyword.empty()) << id;
        // The "#" matters: the keyword must lead to a section within the page, not just to the
        // page.
        EXPECT_NE(sys_help_page(keyword).find("window-painting.md#"), std::string::npos) << keyword;
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(StyleDialogs, AControlWhoseWindowCannotBeMadeAgainKeepsItsOldWindowAndValues)
{
    StyledSurface styled;
    KvwsControl& list = styled.edited.place(kvws_tool_list_box, {40, 40});
    const HWND old_window = list.window();
    const std::uint32_t attributes = list.attributes;
    // Changes only the record, so the present window goes on working and the failure comes when a
    // new one is to be made.
    list.record->window_class = "no such class"; // the runtime cannot make this window
    const HWND dialog = styled.open(list);
    // Sorted is the change to use here, because it cannot be applied to the existing window and
    // forces a new one.
    styled.click(dialog, id_sorted);
    styled.ok(dialog);
    // The old window may be given up only once its successor exists. When that fails, the handle,
    // the window and the attributes must all be as before, and the user is told.
    EXPECT_EQ(list.window(), old_window);
    EXPECT_TRUE(IsWindow(old_window));
    EXPECT_EQ(list.attributes, attributes) << "the node shows what the window still has";
    ASSERT_FALSE(styled.edited.ui.boxes().empty());
    EXPECT_THAT(styled.edited.ui.boxes().back().text, HasSubstr("could not be made again"));
}

// Two items that answer to one letter leave the user one of them out of reach from the keyboard.
TEST(StyleDialogs, NoTwoItemsOfADialogShareAMnemonic)
{
    // A new kind of control has to be added here by hand to be covered. Graph and edit mask are
    // left out, as they are styled in dialogs of their own.
    constexpr KvwsTool tools[] = {kvws_tool_check_box, kvws_tool_drop_down_list_box, kvws_tool_command_button,
        kvws_tool_group_box, kvws_tool_hscroll_bar, kvws_tool_line, kvws_tool_list_box, kvws_tool_multi_line_edit,
        kvws_tool_oval, kvws_tool_picture_button, kvws_tool_radio_button, kvws_tool_rectangle,
        kvws_tool_round_rectangle, kvws_tool_single_line_edit, kvws_tool_static_text, kvws_tool_vscroll_bar,
        kvws_tool_picture, kvws_tool_gridform};
    for (const KvwsTool tool : tools) {
        StyledSurface styled;
        KvwsControl& control = styled.edited.place(tool, {40, 40});
        if (tool == kvws_tool_gridform)
            control.record->data<FnGridformData>().data_object = "d_any"; // no chooser before the dialog
        const HWND dialog = styled.open(control);
        ASSERT_TRUE(dialog) << tool;
        // Maps each letter to the text of the first item that uses it, so that a clash can name
        // both items.
        std::map<char, std::string> owners;
        // Walks the direct children of the dialog. Hidden and disabled items count too, as nothing
        // here asks for their state.
        for (HWND item = GetWindow(dialog, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
            const std::string text = GetWindowText(item);
            const auto amp = text.find('&');
            // Passes over a text without an ampersand, one that ends in it, and "&&", which stands
            // for a plain ampersand. "&Go" goes on and yields the letter g.
            if (amp == std::string::npos || amp + 1 >= text.size() || text[amp + 1] == '&')
                continue;
            // Case is dropped because the keyboard does not tell the two apart. The cast to
            // unsigned char is needed since tolower is undefined for a negative value other than
            // EOF.
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
            // emplace does not overwrite: for a letter already taken, fresh is false and at points
            // to the earlier owner.
            const auto [at, fresh] = owners.emplace(letter, text);
            EXPECT_TRUE(fresh) << GetWindowText(dialog) << ": \"" << at->second << "\" and \"" << text << "\"";
        }
        styled.click(dialog, IDCANCEL);
    }
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// The Gridform control's dialog has Script, which ends it as OK does and tells the caller.
TEST(StyleDialogs, ScriptEndsTheGridformDialogAfterReadingIt)
{
    StyledSurface styled;
    KvwsControl& gridform = styled.edited.place(kvws_tool_gridform, {40, 40});
    gridform.record->data<FnGridformData>().data_object = "d_any";
    // Starts as a value that neither OK nor Script returns, so the final check shows that the
    // dialog set it.
    int answer = 0;
    // start comes back while the dialog is still waiting for input, which lets the test work it
    // from here. The lambda writes to answer only when the dialog ends, so answer must not be read
    // before then.
    styled.edited.ui.start([&] { answer = kvws_run_style_dialog_of(styled.edited.sheet, gridform); });
    const HWND dialog = GetActiveWindow();
    ASSERT_EQ(GetWindowText(dialog), "Gridform - d_any");
    // The same number is the id of the Script button and the result the dialog returns for it.
    ASSERT_TRUE(GetDlgItem(dialog, kvws_end_script));
    styled.retype(dialog, 3100, "gf_orders");
    styled.click(dialog, kvws_end_script);
    // Checked before answer: once the run is over, the value has been written.
    EXPECT_FALSE(styled.edited.ui.is_running());
    EXPECT_EQ(answer, kvws_end_script);
    // Script must apply the boxes just as OK does, so the new name is already on the control when
    // the caller goes on to the script.
    EXPECT_EQ(gridform.name, "gf_orders");
}

} // namespace
} // namespace kv::test
