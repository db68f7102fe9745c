// The sample gauge, a VBX control compiled only against korvane/vbx.h, in a window of an application:
// its properties follow the object's variables both ways, its events reach the object's scripts with
// their parameters, and the painters' style dialog edits it.

#include "frame/context.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/display/keys.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"
#include "vbx/vbx_host.h"

#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A COLORREF holds blue in its high byte and red in its low one, so this is blue 255, green 128,
// red 0. The object's source gets it in decimal, as 16744448.
constexpr COLORREF bar_color = 0xFF8000;
constexpr COLORREF white = 0xFFFFFF;
// In pixels. The source's Width is in units of a quarter pixel, so it gets 800. With Maximum at
// 100, one step of Value is 2 pixels of bar.
constexpr int gauge_width = 200;

// The object that a painter would write for the gauge: it declares an attribute for each property.
ObjectSource gauge_object(std::string_view library)
{
    // The placeholders take the width, the library and the bar colour, in that order. Ratio and
    // Picture get no starting value, so what a test reads from Ratio has come from the control.
    return {"u_gauge.sru",
        fmt::format(R"(forward
global type u_gauge from userobject
end type
end forward

global type u_gauge from userobject
int Width={}
int Height=96
UserObjects ObjectType=VBXVisual!
string LibraryName="{}"
string ClassName="KvGauge"
ulong BackColor=16777215
event vbclick kvm_vbxevent01
event vbchange kvm_vbxevent02
event vbmousedown kvm_vbxevent03
event vbmouseup kvm_vbxevent04
event vbgotfocus kvm_vbxevent05
string Caption="Level"
int Value=40
long Maximum=100
ulong BarColor={}
boolean ShowValue=false
int Direction=0
real Ratio
string Picture
end type
global u_gauge u_gauge
)",
            gauge_width * 4, library, bar_color)};
}

// Parameters count from 1. The note puts the event's parameters before the object's own variables,
// which shows that the variables are already up to date when the script runs. The caption "close"
// is the switch by which a test makes this script close the window.
constexpr std::string_view on_change = R"(double v, r
string c
this.EventParmDouble(1, v)
this.EventParmDouble(2, r)
this.EventParmString(3, c)
note("change " + String(v) + " " + String(r) + " " + c + " " + String(this.Value) + " " + String(this.Ratio))
if c = "close" then Close(parent))";

// The last two reads are meant to fail: parameter 1 is a number and not a string, and there is no
// parameter 5. Each gives -1 in the log, as in "down 1 50 -1 -1".
constexpr std::string_view on_mouse_down = R"(double button, x
string wrong
this.EventParmDouble(1, button)
this.EventParmDouble(3, x)
note("down " + String(button) + " " + String(x) + " " + String(this.EventParmString(1, wrong)) + " " + String(this.EventParmDouble(5, x))))";

// Each test gets a fresh application, so it may rely on Value 40, Maximum 100 and Caption "Level"
// whatever the others assigned.
class VbxControls : public testing::Test {
protected:
    void SetUp() override
    {
        // Both controls are of the same type, but "lost" overrides the library with a name that
        // can't be loaded. Scripts are attached to "gauge" alone, so what reaches the log comes
        // from it.
        app.start("Open(w)",
            {gauge_object("kvgauge.vbx"),
                window_source("w", main_window,
                    {{"gauge", "u_gauge", "int X=40\nint Y=40",
                         {{"vbchange", std::string(on_change)}, {"vbmousedown", std::string(on_mouse_down)},
                             {"vbmouseup", "note(\"up\")"}, {"vbclick", "note(\"click\")"},
                             {"vbgotfocus", "note(\"focus\")"}}},
                        {"lost", "u_gauge", "int X=40\nint Y=200\nstring LibraryName=\"absent.vbx\""}})});
        gauge = app.window("w.gauge");
        // A failed ASSERT in SetUp keeps the test's body from running, so the tests can use
        // `control` without checking it.
        ASSERT_EQ(VBX_GETHWNDCONTROL(gauge, control), vbx::ok);
    }

    // The property's value as the control holds it, in the text the style dialog shows.
    std::string shown(std::string_view name)
    {
        VbxPropertyInfo info;
        // This asks the control and never the object's variable. Tests pair it with `app.eval` to
        // see that both sides agree.
        VBX_GETPROPERTYINFO(control, VBX_GETPROPERTYINDEX(control, name), &info);
        return info.shown;
    }

    AppFixture app;
    // The window owns both of these. Once it is closed they must not be used again.
    HWND gauge;
    VbxControl* control = nullptr;
};

TEST_F(VbxControls, StandInTheWindowWithTheValuesOfTheirVariables)
{
    EXPECT_EQ(GetClassName(gauge), "ThunderKvGauge");
    // A library that is not there leaves a black frame where its control would be.
    const HWND lost = app.window("w.lost");
    EXPECT_EQ(GetClassName(lost), "Static");
    EXPECT_EQ(app.ui.pixel(lost, {0, 10}), 0x000000u);
    EXPECT_EQ(app.ui.pixel(lost, {10, 10}), white);
    app.ui.screenshot("vbx_gauge", app.window("w"));
    // Value 40 of 100 fills 80 of the 200 pixels: x = 70 lies in the bar and x = 90 beyond it. Row
    // 0 belongs to the grey frame, so the bar is sampled at y = 2.
    EXPECT_EQ(app.ui.pixel(gauge, {gauge_width * 35 / 100, 2}), bar_color);
    EXPECT_EQ(app.ui.pixel(gauge, {gauge_width * 45 / 100, 2}), white);
    EXPECT_EQ(app.ui.pixel(gauge, {gauge_width * 45 / 100, 0}), 0x808080u);
    EXPECT_EQ(shown("Caption"), "Level");
    EXPECT_EQ(shown("Value"), "40");
    // 40 / 100, worked out by the control and carried back to a variable that the source left
    // unset.
    EXPECT_EQ(app.eval("w.gauge.Ratio"), "0.4");
}

TEST_F(VbxControls, FollowTheScriptsAssignmentsOfEachType)
{
    struct Case {
        std::string_view assignment;
        std::string_view property;
        std::string_view shown;
    };
    // The rows build on each other. Value 150 is above the starting Maximum of 100, so Maximum has
    // to be raised first.
    const Case cases[] = {
        {"w.gauge.Caption = 'Fuel'", "Caption", "Fuel"},
        {"w.gauge.Maximum = 200", "Maximum", "200"},
        {"w.gauge.Value = 150", "Value", "150"},
        {"w.gauge.BarColor = 255", "BarColor", "&H000000FF"},
        {"w.gauge.ShowValue = true", "ShowValue", "TRUE"},
        {"w.gauge.Direction = 1", "Direction", "1 - Bottom to top"},
    };
    for (const auto& [assignment, property, text] : cases) {
        app.run(assignment);
        EXPECT_EQ(shown(property), text) << assignment;
    }
    EXPECT_EQ(app.eval("w.gauge.Ratio"), "0.75");
    // The count is taken while "Fuel" is held. Two more assignments end with "Fuel" again, so the
    // count stays the same only if each replaced string is released.
    const std::size_t strings = VBX_GETCURRENTANCHOR()->strings.size();
    app.run("w.gauge.Caption = 'Oil'\nw.gauge.Caption = 'Fuel'");
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->strings.size(), strings);
    app.ui.screenshot("vbx_gauge_changed", app.window("w"));
    // The bar now grows from the bottom and fills 150 / 200 of the height, so the lower point is
    // in it and the top quarter is empty. BarColor 255 is pure red as a COLORREF.
    EXPECT_EQ(app.ui.pixel(gauge, {2, 22}), 0x0000FFu);
    EXPECT_EQ(app.ui.pixel(gauge, {2, 2}), white);
}

// A picture is named by its file, loaded once however often it is named, and kept while the control
// holds it. Its kind follows the file's extension.
TEST_F(VbxControls, ShowThePicturesThatTheScriptNames)
{
    constexpr COLORREF green = RGB(0, 160, 0);
    constexpr COLORREF red = RGB(200, 0, 0);
    const std::string flag = scratch_path("flag.bmp");
    write_file(flag, encode_bmp(Surface({24, 16}, to_pixel(green))));
    // The folder has a dot in its name, so a search for the extension must look at the file's own
    // name. The .ico file holds BMP data, which shows that the kind isn't taken from the contents.
    std::filesystem::create_directories(scratch_path("pictures.d"));
    const std::string mark = scratch_path("pictures.d/mark.ico");
    write_file(mark, encode_bmp(Surface({8, 8}, to_pixel(red))));
    const int index = VBX_GETPROPERTYINDEX(control, "Picture");
    // Reads the property's raw value, which for a picture is its handle and not its file name.
    const auto held = [&] {
        intptr_t pic = 0;
        VBX_GETPROPERTY(control, index, pic);
        return static_cast<KvVbxPic>(pic);
    };

    app.run(fmt::format("w.gauge.Picture = '{}'", flag));
    const KvVbxPic first = held();
    // The lines below dereference this result, so a missing picture has to stop the test here.
    ASSERT_NE(VBX_FINDHPIC(first), nullptr);
    EXPECT_EQ(VBX_FINDHPIC(first)->description.kind, 1);
    EXPECT_EQ(shown("Picture"), flag);
    app.ui.screenshot("vbx_gauge_picture", app.window("w"));
    EXPECT_EQ(app.ui.pixel(gauge, {4, 4}), green);
    // The picture is 24 by 16, so drawn from (0, 0) it would end at (23, 15). Green here means
    // that it is inset, and x = 26 is already past its right edge, where the bar shows again.
    EXPECT_EQ(app.ui.pixel(gauge, {24, 16}), green);
    EXPECT_EQ(app.ui.pixel(gauge, {26, 4}), bar_color);

    // None of these may change the picture: the file already shown, the text that stands for a
    // bitmap, and a file that doesn't exist. The count of 1 shows that naming the same file again
    // leaves no extra reference behind.
    for (const std::string& same : {flag, std::string("(Bitmap)"), std::string("absent.bmp")}) {
        app.run(fmt::format("w.gauge.Picture = '{}'", same));
        EXPECT_EQ(held(), first) << same;
        EXPECT_EQ(VBX_FINDHPIC(first)->references, 1) << same;
    }

    app.run(fmt::format("w.gauge.Picture = '{}'", mark));
    ASSERT_NE(VBX_FINDHPIC(held()), nullptr);
    EXPECT_EQ(VBX_FINDHPIC(held())->description.kind, 3);
    // The control held the last reference to the first picture, so replacing it frees that picture
    // and its handle finds nothing.
    EXPECT_EQ(VBX_FINDHPIC(first), nullptr);
    EXPECT_EQ(app.ui.pixel(gauge, {4, 4}), red);
    EXPECT_EQ(app.ui.pixel(gauge, {12, 4}), bar_color);

    // An empty name is the way to remove a picture, unlike the absent file above, which keeps the
    // old one.
    app.run("w.gauge.Picture = ''");
    EXPECT_EQ(shown("Picture"), "(None)");
    EXPECT_EQ(app.ui.pixel(gauge, {4, 4}), bar_color);
}

// What the host keeps for a control goes with it, so that opening and closing one leaves nothing.
TEST_F(VbxControls, LeaveNoStringOrPictureBehindThem)
{
    const std::string flag = scratch_path("flag.bmp");
    write_file(flag, encode_bmp(Surface({4, 4}, to_pixel(white))));
    // A reference, so the sizes read at the end are the current ones. The window's own gauge
    // already holds strings, which is why the counts are compared with earlier ones and not with
    // zero.
    const VbxAnchor& anchor = *VBX_GETCURRENTANCHOR();
    const auto strings = anchor.strings.size();
    const auto pictures = anchor.pictures.size();
    app.run(fmt::format(R"(u_gauge extra
w.OpenUserObject(extra, 40, 300)
extra.Caption = 'Oil'
extra.Picture = '{}'
w.CloseUserObject(extra))",
        flag));
    EXPECT_EQ(app.take_log(), "");
    EXPECT_EQ(anchor.strings.size(), strings);
    EXPECT_EQ(anchor.pictures.size(), pictures);
}

TEST_F(VbxControls, TakeValuesAsTheTextsTheyAreShownIn)
{
    // Each row has the text to set and then the text expected. A closing '&' is accepted, decimal
    // 65280 is 0xFF00, and "yes" counts as FALSE without an error. The last row for a property
    // decides what the script reads at the end.
    const std::pair<std::string_view, std::string_view> cases[][2] = {
        {{"BarColor", "&H000000FF&"}, {"BarColor", "&H000000FF"}},
        {{"BarColor", "65280"}, {"BarColor", "&H0000FF00"}},
        {{"ShowValue", "yes"}, {"ShowValue", "FALSE"}},
        {{"ShowValue", "true"}, {"ShowValue", "TRUE"}},
        {{"Direction", "1"}, {"Direction", "1 - Bottom to top"}},
        {{"Caption", "Oil"}, {"Caption", "Oil"}},
    };
    for (const auto& [set, expected] : cases) {
        VbxPropertyInfo info;
        const int index = VBX_GETPROPERTYINDEX(control, set.first);
        // The record is filled from the control first, so that only its value differs when it is
        // handed back.
        ASSERT_EQ(VBX_GETPROPERTYINFO(control, index, &info), vbx::ok);
        info.value = set.second;
        EXPECT_EQ(VBX_SETPROPERTYVALUEASSTRING(control, index, &info), vbx::ok);
        EXPECT_EQ(shown(expected.first), expected.second) << set.second;
    }
    EXPECT_EQ(app.eval("w.gauge.BarColor"), "65280");
    EXPECT_EQ(app.eval("w.gauge.ShowValue"), "true");
    EXPECT_EQ(app.eval("w.gauge.Direction"), "1");
    EXPECT_EQ(app.eval("w.gauge.Caption"), "Oil");
}

TEST_F(VbxControls, RefuseAValueThatTheControlRejects)
{
    // 500 is above Maximum. The variable must not keep what the control refused, so it goes back
    // to 40 as well.
    app.run("w.gauge.Value = 500");
    EXPECT_EQ(shown("Value"), "40");
    EXPECT_EQ(app.eval("w.gauge.Value"), "40");
}

TEST_F(VbxControls, FireEventsWhoseParametersTheScriptReads)
{
    // Taking the focus beforehand and emptying the log keeps "focus" out of what the click is
    // expected to write.
    app.run("w.gauge.SetFocus()");
    EXPECT_EQ(app.take_log(), "focus");
    app.ui.click(gauge, {gauge_width / 4, 10});
    // x = 50 of 200 pixels is a quarter, hence Value 25 and Ratio 0.25. The change is reported
    // before the press that caused it, and the click comes after the release.
    EXPECT_EQ(app.take_log(), "change 25 0.25 Level 25 0.25 down 1 50 -1 -1 up click");
    app.ui.press(VK_RIGHT);
    EXPECT_EQ(app.take_log(), "change 26 0.26 Level 26 0.26");
    EXPECT_EQ(app.eval("w.gauge.Value"), "26");
    // Only the left button clicks.
    app.ui.right_click(gauge, {30, 10});
    // The right button arrives as 4, and the press leaves Value alone, so no change is logged.
    EXPECT_EQ(app.take_log(), "down 4 30 -1 -1 up");
}

TEST_F(VbxControls, ReportAMethodThatTheControlLacks)
{
    // A script error comes back from `eval` as its code. The anchor keeps the control's own number
    // and text for it.
    EXPECT_EQ(app.eval("w.gauge.AddItem('x')"), "R0028");
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->error_number, KV_VBX_NO_SUCH_METHOD);
    EXPECT_EQ(VBX_GETCURRENTANCHOR()->error_text, "Control does not support this method.");
    EXPECT_EQ(app.eval("w.gauge.DeleteItem(1)"), "R0028");
}

TEST_F(VbxControls, LetAnEventsScriptCloseTheirWindow)
{
    app.run("w.gauge.Caption = 'close'");
    // The change event closes the window while the press is still being handled, so the control
    // goes away beneath its own event. No "down", "up" or "click" may follow in the log.
    app.ui.click(gauge, {gauge_width / 2, 10});
    EXPECT_EQ(app.take_log(), "change 50 0.5 close 50 0.5");
    EXPECT_EQ(app.eval("IsValid(w)"), "false");
}

TEST_F(VbxControls, AreEditedInTheirStyleDialog)
{
    // The request carries this object's address as a number, so it has to outlive the dialog.
    const SysPainterContext painter;
    VbxStyleParms request{.name = "gauge",
        .control = control,
        .help_context = reinterpret_cast<std::intptr_t>(&painter),
        .check_name = [](std::string_view name) { return !name.starts_with('1'); },
        .name_editable = true};
    // 99 is neither of the dialog's results, 0 for OK and 1 for Cancel, so it shows that the
    // dialog has yet to return.
    std::int32_t result = 99;
    const HWND owner = app.window("w");
    // The call returns only when the dialog ends, so it has to run as the application's code. It
    // writes to `result` and `request`, which must live until then.
    app.ui.start([&] { result = VBX_STYLEDIALOG(owner, request); });
    const HWND dialog = app.ui.find("Control Style");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, vbx::style_properties);
    const HWND value = GetDlgItem(dialog, vbx::style_value);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT), 8);
    EXPECT_EQ(list_text(list, 0), "Caption=Level");
    EXPECT_EQ(list_text(list, 7), "Picture=(None)");

    // Clicks 2 pixels below the top of the row, which is right as long as the list isn't scrolled.
    const auto select = [&](int row) {
        app.ui.click(list, {20, row * static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT)) + 2});
    };
    // Home and then Shift+End select the whole entry and Backspace clears it, so an empty `text`
    // leaves the entry empty.
    const auto retype = [&](std::string_view text) {
        app.ui.click(combo_edit(value), {4, 4});
        app.ui.press(VK_HOME);
        app.ui.press(VK_END, with_shift);
        app.ui.press(VK_BACK);
        app.ui.type(text);
    };
    select(4);
    EXPECT_EQ(SendMessage(value, CB_GETCOUNT), 2);
    EXPECT_EQ(GetWindowText(value), "FALSE");
    retype("TRUE");
    app.ui.click(GetDlgItem(dialog, vbx::style_set));
    // The mark says that the row was set in the dialog. The object's variables are read after OK,
    // at the end of the test.
    EXPECT_EQ(list_text(list, 4), "ShowValue=TRUE\t\t\t\t\t\tUpdated");

    select(1);
    retype("60");
    app.ui.click(GetDlgItem(dialog, vbx::style_set));
    select(2);
    retype("");
    app.ui.click(GetDlgItem(dialog, vbx::style_set));
    // `back()` on an empty list is undefined. The box was answered as it came up, so the test
    // needn't close it, and the refused row keeps its old text.
    ASSERT_FALSE(app.ui.boxes().empty());
    EXPECT_EQ(app.ui.boxes().back().text, "Entry '' not valid!\n\nInvalid Property Value");
    EXPECT_EQ(list_text(list, 2), "Maximum=100");

    // Help goes to the frame, bound by name, with the painter context and the dialog's keyword.
    app.ui.click(GetDlgItem(dialog, vbx::style_help));
    EXPECT_EQ(app.ui.boxes().back().caption, "Korvane Help");
    EXPECT_EQ(app.ui.boxes().back().text, "There is no help for \"vbx style\".");

    select(1);
    app.ui.screenshot("vbx_style_dialog", dialog);
    // A name that the check refuses keeps the dialog open, with the name selected to be typed over.
    const HWND name = GetDlgItem(dialog, vbx::style_name);
    SetWindowText(name, "1level");
    app.ui.click(GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(result, 99);
    EXPECT_EQ(GetFocus(), name);
    // The low word is the start of the selection and the high word its end, so 0 to 6 covers all
    // six letters of "1level".
    EXPECT_EQ(SendMessage(name, EM_GETSEL), MAKELONG(0, 6));
    SetWindowText(name, "uo_level");
    app.ui.click(GetDlgItem(dialog, IDOK));
    // OK with an accepted name ends the dialog. The name is written back to the request, and the
    // values set earlier now show in the control and in the object's variables.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(request.name, "uo_level");
    EXPECT_EQ(shown("Value"), "60");
    EXPECT_EQ(shown("ShowValue"), "TRUE");
    EXPECT_EQ(app.eval("w.gauge.Value"), "60");
    EXPECT_EQ(app.eval("w.gauge.ShowValue"), "true");
}

// A control that picks a property's value in a pop-up of its own, as a painter's control does.
HWND chooser_popup;

// Answers the request for choices with a pop-up's handle and leaves other messages to the host's
// default. The handle is also kept in `chooser_popup`, where the test can find it.
intptr_t chooser_procedure(KvVbxControl control, KvWindow window, unsigned message, uint16_t word, intptr_t detail)
{
    if (message == KV_VBXM_LISTCHOICES) {
        // The pop-up is made without WS_VISIBLE, so the test can tell that somebody else shows it.
        chooser_popup = CreateWindow("static", "chooser", WS_POPUP | WS_BORDER, 0, 0, 80, 40, {});
        return chooser_popup.value;
    }
    return vbx_host_table().vb->default_procedure(control, window, message, word, detail);
}

const KvVbxProperty shade{
    "Shade", KV_VBX_DT_SHORT | KV_VBX_PF_SET_DATA | KV_VBX_PF_GET_DATA | KV_VBX_PF_SAVE_DATA, 0, 0, 0, nullptr};
// A null pointer ends the list.
const KvVbxProperty* const chooser_properties[] = {&shade, nullptr};
// Two extra bytes are room for one short, the type of Shade.
const KvVbxModel chooser_model{
    .procedure = chooser_procedure, .extra_bytes = 2, .class_name = "KvChooser", .properties = chooser_properties};

TEST_F(VbxControls, TakeAValueFromAPopUpOfTheControlsOwn)
{
    // The anchor owns the library, and the reference is to the library itself, so it stays valid
    // if the list of owners grows.
    auto& library = *VBX_GETCURRENTANCHOR()->libraries.emplace_back(std::make_unique<VbxLibrary>());
    library.models = {&chooser_model};
    VbxControl* chooser = nullptr;
    ASSERT_EQ(VBX_CREATECONTROL(chooser, {.library = &library, .class_name = "KvChooser"}), vbx::ok);
    VbxStyleParms request{.name = "chooser", .control = chooser};
    std::int32_t result = 99;
    const HWND owner = app.window("w");
    app.ui.start([&] { result = VBX_STYLEDIALOG(owner, request); });
    const HWND dialog = app.ui.find("Control Style");
    ASSERT_TRUE(dialog);
    const HWND list = GetDlgItem(dialog, vbx::style_properties);
    EXPECT_EQ(list_text(list, 0), "Shade=0");
    app.ui.click(list, {20, 2});
    ASSERT_TRUE(IsWindow(chooser_popup));
    EXPECT_TRUE(IsWindowVisible(chooser_popup));

    // The pop-up sets the value and runs a modal window of its own; the dialog learns that it closed.
    ASSERT_EQ(VBX_SETPROPERTY(chooser, 0, 9), vbx::ok);
    // The callback returns at once; what counts is that a modal run has ended. `settle` then gives
    // the dialog the chance to close the pop-up and read the new value before the checks.
    vbx_host_table().vb->run_modal([](KvWindow, intptr_t) -> intptr_t { return 0; }, 0);
    app.ui.settle();
    EXPECT_FALSE(IsWindow(chooser_popup));
    EXPECT_EQ(list_text(list, 0), "Shade=9\t\t\t\t\t\tUpdated");
    app.ui.click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(result, 1);
    // No window owns this control, so the test destroys it, and not before the dialog that uses it
    // has ended.
    VBX_DESTROYCONTROL(chooser);
}

TEST_F(VbxControls, StoreNothingFromACancelledStyleDialog)
{
    // Without a help context or an editable name, the dialog disables the Help button and the name
    // field.
    VbxStyleParms request{.name = "gauge", .control = control};
    std::int32_t result = 99;
    const HWND owner = app.window("w");
    app.ui.start([&] { result = VBX_STYLEDIALOG(owner, request); });
    const HWND dialog = app.ui.find("Control Style");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, vbx::style_help)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, vbx::style_name)));
    const HWND list = GetDlgItem(dialog, vbx::style_properties);
    const auto append = [&](int row, std::string_view text) {
        app.ui.click(list, {20, row * static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT)) + 2});
        app.ui.click(combo_edit(GetDlgItem(dialog, vbx::style_value)), {4, 4});
        app.ui.press(VK_END);
        app.ui.type(text);
        app.ui.click(GetDlgItem(dialog, vbx::style_set));
    };
    // Appending 5 to 40 makes 405, above Maximum, so the row stays as it was and isn't marked.
    append(1, "5");
    EXPECT_EQ(list_text(list, 1), "Value=40");
    append(0, "5");
    EXPECT_EQ(list_text(list, 0), "Caption=Level5\t\t\t\t\t\tUpdated");
    app.ui.click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(result, 1);
    // The row showed "Level5" as updated, yet after Cancel the control still has its old caption.
    EXPECT_EQ(shown("Caption"), "Level");
}

} // namespace
} // namespace kv::test
