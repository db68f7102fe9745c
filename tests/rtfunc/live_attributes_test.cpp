// Every kind of control in a running application: how it looks, and how it follows its attributes.

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/picture.h"
#include "platform/kernel/file.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/window.h"
#include "support/app_fixture.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// COLORREF keeps red in its lowest byte and blue in its third, so the plain numbers in the scripts
// below match these: 255 is red, 65535 is red plus green, 16711680 (255 * 65536) is blue.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF silver = RGB(192, 192, 192);
constexpr COLORREF grey = RGB(128, 128, 128);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// The colour goes into the attribute text as one decimal number: 192 in each byte gives 12632256.
// The line break at the end lets further attributes be appended directly.
const std::string on_silver = fmt::format("long BackColor={}\n", silver);
const std::string arial = "int TextSize=-9\nint Weight=400\nstring FaceName=\"Arial\"\n";

// The tests call this before they open the window, because the controls look the bitmap up by name
// when they are made. One even colour means that any sampled pixel tells which picture is shown,
// however it is stretched.
void write_picture(std::string_view name, SIZE size, COLORREF color)
{
    write_whole_file(name, encode_bmp(Surface(size, to_pixel(color))));
}

// The label is pasted unescaped between quotes of the source, so it has to be written as the
// script language wants it: ~r~n for a line break, & before an access key.
std::string text(std::string_view label)
{
    return fmt::format("{}string Text=\"{}\"\n", arial, label);
}

// Each test opens a window from generated source, changes it by script or by simulated input, then
// checks pixels, window state or the log that note() fills. Two scales are in play: at() and
// pixel() count pixels, while attributes set by script count units, four to a pixel in both
// directions here. So X = 640 and Y = 80 put a control at pixel (160, 20).
class LiveAttributes : public ::testing::Test {
protected:
    // Starts the application with a script that opens w, then fetches the window's handle, which
    // pixel() needs. Call it before anything that uses w. Attributes given explicitly replace the
    // default altogether, so a test that still wants the silver background has to add on_silver
    // again.
    void open(const std::vector<ControlSource>& controls, const std::string& attributes = main_window + on_silver)
    {
        app.start("Open(w)", {window_source("w", attributes, controls)});
        w = app.window("w");
    }

    // Coordinates count from the window's own origin, the same one that at() places controls by,
    // so a control at(10, 10, 60, 40) has its last pixel at (69, 49).
    COLORREF pixel(int x, int y) { return app.ui.pixel(w, {x, y}); }

    // The names of those of the window's first `count` controls, all radio buttons, that are checked.
    std::string checked_radio_buttons(int count)
    {
        // eval() runs its second argument as a script and then gives the value of the first.
        // Control[] counts from 1 and names are joined without a separator in the order of the
        // controls, not of the clicks: "a2b1c1" means a2, b1 and c1. Since each element is
        // assigned to a radiobutton variable, the radio buttons have to be listed ahead of the
        // group boxes.
        return app.eval("names",
            fmt::format(R"(
            string names
            radiobutton button
            int i
            for i = 1 to {}
                button = w.Control[i]
                if button.Checked then names = names + button.ClassName()
            next)",
                count));
    }

    AppFixture app;
    // Set by open() alone. SomeAssignmentsAreRefused starts the application itself and leaves this
    // unset, so pixel() is of no use there.
    HWND w;
};

TEST_F(LiveAttributes, EveryControlShowsEveryBorderStyle)
{
    struct Kind {
        std::string ancestor;
        int height;
        std::string attributes;
        // False for kinds that draw nothing outside their window whatever their BorderStyle; both
        // sampled pixels are then expected to be the silver background.
        bool framed = true;
    };
    const Kind kinds[] = {
        {"statictext", 20, text("Static &text") + on_silver + "boolean Border=true"},
        {"singlelineedit", 22, text("Single line")},
        {"multilineedit", 44, text("Several~r~nlines") + "boolean VScrollBar=true"},
        {"editmask", 22,
            text("12.5") + "MaskDataType MaskDataType=NumericMask!\nstring Mask=\"##0.00\"\nboolean Spin=true"},
        {"listbox", 44, arial + "string Item[]={\"one\", \"two\", \"three\", \"four\"}\nboolean VScrollBar=true"},
        {"dropdownlistbox", 22, text("two") + "string Item[]={\"one\", \"two\"}"},
        {"dropdownlistbox", 22, text("typed") + "boolean AllowEdit=true"},
        {"picture", 30, "string PictureName=\"red.bmp\"\nboolean Border=true"},
        {"gridform", 24, ""},
        {"graph", 40, "boolean Border=true"},
        {"userobject", 24, "boolean Border=true"},
        {"checkbox", 20, text("&Checked") + on_silver + "boolean Checked=true", false},
        {"checkbox", 20,
            text("Third") + on_silver + "boolean ThreeState=true\nboolean ThirdState=true\nboolean LeftText=true",
            false},
        {"radiobutton", 20, text("On") + on_silver + "boolean Automatic=false\nboolean Checked=true", false},
        {"radiobutton", 20, text("Disabled") + on_silver + "boolean Enabled=false", false},
        {"groupbox", 40, text("&Group") + on_silver, false},
    };
    // In the same order as the colours in `around`: the position in one is used as the index into
    // the other.
    constexpr std::string_view styles[] = {"StyleBox", "StyleRaised", "StyleLowered", "StyleShadowBox"};
    // Above the top left corner, and beside the bottom right one.
    constexpr std::pair<COLORREF, COLORREF> around[] = {
        {silver, silver}, {white, grey}, {grey, white}, {silver, black}};
    write_picture("red.bmp", {8, 8}, red);

    std::vector<ControlSource> controls;
    int y = 8;
    for (const Kind& kind : kinds) {
        // Controls are added kind by kind, one per style, so the control at index i has kind i / 4
        // and style i % 4. The checks below rely on this order. Columns 140 apart for controls 125
        // wide, and rows 8 apart, leave silver between neighbours for the frames to be seen
        // against.
        for (int column = 0; column < std::ssize(styles); ++column) {
            controls.push_back({fmt::format("c{}", controls.size()), kind.ancestor,
                fmt::format("{}{}\nBorderStyle BorderStyle={}!", at(10 + column * 140, y, 125, kind.height),
                    kind.attributes, styles[column])});
        }
        y += kind.height + 8;
    }
    open(controls, at(10, 10, 590, y + 40) + "boolean TitleBar=true\n" + on_silver);
    app.ui.screenshot("control_borders", w);

    const std::vector<HWND> windows = child_windows(w);
    // An ASSERT, because the loop indexes controls and kinds by the position of the window; with a
    // different number of windows every later comparison would be about the wrong control.
    ASSERT_EQ(windows.size(), controls.size());
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // The right and bottom of a RECT lie just outside it. So (right, bottom - 1) is already
        // the first pixel beside the control, as (left, top - 1) is the one above it.
        const RECT place = window_rect_in_parent(windows[index]);
        EXPECT_EQ(std::pair(pixel(place.left, place.top - 1), pixel(place.right, place.bottom - 1)),
            around[kinds[index / std::size(styles)].framed ? index % std::size(styles) : 0])
            << controls[index].ancestor << ' ' << styles[index % std::size(styles)];
        // The frame lies outside the control, and with StyleRaised the outermost pixel of the
        // control's own area is expected to be silver as well, not the colour of its content.
        if (kinds[index / std::size(styles)].framed && styles[index % std::size(styles)] == "StyleRaised")
            EXPECT_EQ(pixel(place.left, place.top), silver) << "the inner edge of " << controls[index].ancestor;
    }
}

// A raised group box's frame is open from one average character width in to the end of its label.
TEST_F(LiveAttributes, ARaisedGroupBoxFramesItsLabelExactly)
{
    open(
        {{"gb", "groupbox", at(10, 10, 200, 60) + text("Group") + on_silver + "BorderStyle BorderStyle=StyleRaised!"}});
    const HWND box = app.window("w.gb");
    const ClientDC dc(box);
    // A device context starts out with the system's default font. Without selecting the control's
    // own, the measurements below would be of other letters and the gap would come out at the
    // wrong place.
    SelectObject(dc, HFONT{LOWORD(SendMessage(box, WM_GETFONT))});
    const TEXTMETRIC metrics = GetTextMetrics(dc);
    // Measured from the box's left edge. With an average width of 5 and a label 30 wide this is 2
    // * 5 + 30 + 4 = 44: the line still shows at x = 15, the gap's last pixel is 54, and the line
    // goes on at 55.
    const int gap_end = 2 * metrics.tmAveCharWidth + GetTextExtent(dc, "Group").cx + 4;
    // The frame's top line runs through the middle of the label's height, not along the top of the
    // window: 10 + 14 / 2 = 17 for letters 14 high.
    const int top_line = 10 + metrics.tmHeight / 2;
    EXPECT_EQ(pixel(10 + metrics.tmAveCharWidth, top_line), white);
    EXPECT_EQ(pixel(10 + gap_end, top_line), silver);
    EXPECT_EQ(pixel(10 + gap_end + 1, top_line), white);
}

TEST_F(LiveAttributes, EveryControlFiresItsEvents)
{
    struct Kind {
        std::string ancestor;
        std::string event;
        std::string attributes;
        std::string keys; // typed after a click near its top left corner
    };
    // Fields left out are empty strings. Edits report "modified" only once the entry is finished:
    // Enter does that for a single line, but a multilineedit is left with Tab instead. The scroll
    // bars start at 5 of 9 so that a click on their first arrow has room to step back.
    const Kind kinds[] = {
        {"statictext", "clicked"},
        {"picture", "clicked"},
        {"picturebutton", "clicked"},
        {"commandbutton", "clicked"},
        {"checkbox", "clicked", "BorderStyle BorderStyle=StyleLowered!"},
        {"radiobutton", "clicked", "BorderStyle BorderStyle=StyleRaised!"},
        {"listbox", "selectionchanged", "string Item[]={\"a\"}"},
        {"dropdownlistbox", "selectionchanged", "string Item[]={\"a\", \"b\"}", "b\n"},
        {"singlelineedit", "modified", "", "x\n"},
        {"multilineedit", "modified", "int TabOrder=1", "x\t"},
        {"editmask", "modified", "int TabOrder=2\nstring Mask=\"##\"", "1\n"},
        {"hscrollbar", "lineleft", "int MaxPosition=9\nint Position=5"},
        {"vscrollbar", "lineup", "int MaxPosition=9\nint Position=5"},
        {"graph", "clicked"},
    };
    std::vector<ControlSource> controls;
    for (const Kind& kind : kinds) {
        const int index = static_cast<int>(controls.size());
        // The name is made from the ancestor so that the second loop can find the window again; an
        // ancestor may therefore appear only once in the table. Places fill a grid of four
        // columns: index 9 lands in column 1, row 2, at (120, 150).
        controls.push_back({"c_" + kind.ancestor, kind.ancestor,
            at(10 + index % 4 * 110, 10 + index / 4 * 70, 100, 60) + kind.attributes,
            {{kind.event, "note(this.ClassName())"}}});
    }
    open(controls);
    for (const Kind& kind : kinds) {
        app.ui.click(app.window("w.c_" + kind.ancestor), {6, 6});
        app.ui.type(kind.keys);
        // The whole log has to equal one name, so an event that fires twice, or one from another
        // control, fails too. Taking the log also empties it for the next kind.
        EXPECT_EQ(app.take_log(), "c_" + kind.ancestor);
    }
}

TEST_F(LiveAttributes, BordersFollowTheirControlEvenOnAGroupBox)
{
    // The group box covers the edit and the space around it, so the edit's border has to show on
    // top of the group box's area and be cleaned up there when it changes.
    open({{"sle", "singlelineedit", at(20, 30, 100, 20) + "BorderStyle BorderStyle=StyleShadowBox!"},
        {"gb", "groupbox", at(10, 10, 200, 120) + on_silver}});
    // The edit ends before x = 120, so 121 is the second pixel beside it, reached by the shadow
    // but not by a one-pixel frame.
    EXPECT_EQ(pixel(121, 45), black);
    // 280 units are 70 pixels, so the edit now covers rows 70 to 89. Row 45 has to be repainted in
    // the background colour and row 85 has to show the shadow.
    app.run("w.sle.Y = 280");
    EXPECT_EQ(pixel(121, 45), silver);
    EXPECT_EQ(pixel(121, 85), black);
    app.run("w.sle.BorderStyle = StyleBox!");
    EXPECT_EQ(pixel(121, 85), silver);
    app.run("w.sle.BorderStyle = StyleLowered!");
    EXPECT_EQ(pixel(120, 85), white);
    app.run("w.sle.Visible = false");
    EXPECT_EQ(pixel(120, 85), silver);
}

TEST_F(LiveAttributes, AnEmptyGridformCoversWhatLayThere)
{
    open({{"gf", "gridform", at(10, 10, 100, 50)}});
    // A control with nothing to show still paints its own background; otherwise the window's
    // silver would be seen here.
    EXPECT_EQ(pixel(50, 30), white);
}

TEST_F(LiveAttributes, ShapesAreDrawnChangedAndScrolled)
{
    // Shapes are given in pixels through at(), lines in units: "ln" runs from (10, 100) to (200,
    // 100). Its thickness of 4 units is one pixel.
    open({{"r", "rectangle", at(10, 10, 60, 40) + "long FillColor=255\nint LineThickness=4"},
             {"o", "oval", at(80, 10, 60, 40) + "FillPattern FillPattern=Diamond!\nlong FillColor=65535"},
             {"rr", "roundrectangle",
                 at(150, 10, 60, 40)
                     + "long FillColor=16711680\nint CornerWidth=80\nint CornerHeight=80\nint LineThickness=12"},
             {"ln", "line", "int BeginX=40\nint BeginY=400\nint EndX=800\nint EndY=400\nint LineThickness=4"},
             {"dots", "line", "int BeginX=40\nint BeginY=440\nint EndX=800\nint EndY=560\nLineStyle LineStyle=Dot!"}},
        main_window + on_silver + "boolean VScrollBar=true\nint UnitsPerLine=20\n");
    app.ui.screenshot("shapes", w);
    EXPECT_EQ(pixel(30, 30), red);
    EXPECT_EQ(pixel(180, 30), blue);
    // The very corner of the round rectangle's box lies outside its rounded outline, so the window
    // shows through. With the corner sizes set to 0 below, the same pixel belongs to the black
    // outline.
    EXPECT_EQ(pixel(150, 10), silver);
    EXPECT_EQ(pixel(100, 100), black);

    app.run("w.r.FillColor = RGB(0, 0, 255); w.ln.LineColor = 255; w.rr.CornerWidth = 0; w.rr.CornerHeight = 0");
    EXPECT_EQ(pixel(30, 30), blue);
    EXPECT_EQ(pixel(100, 100), red);
    EXPECT_EQ(pixel(150, 10), black);

    // Moving a line keeps its length of 190 pixels: it now starts at x = 150 and ends at 340. So x
    // = 100 is bare again while x = 190 is still on it.
    EXPECT_EQ(app.eval("w.ln.BeginX", "w.ln.Move(600, 400); w.r.Hide()"), "601");
    EXPECT_EQ(pixel(100, 100), silver);
    EXPECT_EQ(pixel(190, 100), red);
    EXPECT_EQ(pixel(30, 30), silver);

    // A hidden shape scrolls too, and a new colour does not put it back.
    app.run("Send(Handle(w), 277, 1, 0); w.r.FillColor = 255; w.r.Visible = true");
    // Message 277 is WM_VSCROLL and 1 is SB_LINEDOWN. One line is 20 units, or 5 pixels, so the
    // rectangle moves from rows 10-49 to 5-44: row 7 is now inside it and row 47 below it.
    EXPECT_EQ(pixel(30, 7), red);
    EXPECT_EQ(pixel(30, 47), silver);
}

TEST_F(LiveAttributes, AWindowWithoutUnitsScrollsByHundredthsOfItsHeight)
{
    open({}, main_window + "boolean VScrollBar=true\nint UnitsPerLine=0\nint LinesPerPage=0\n");
    // The division rounds down, so a client area less than 100 pixels high would give 0; a line is
    // then still one pixel.
    const int line = std::max(1, static_cast<int>(GetClientRect(w).height()) / 100);
    const auto scroll = [&](int code) {
        app.run(fmt::format("Send(Handle(w), 277, {}, 0)", code));
        return GetScrollPos(w, SB_VERT);
    };
    // The calls build on each other's position: one line, then a page of ten more makes 11, then
    // the end at 100 lines, where another page changes nothing.
    EXPECT_EQ(scroll(SB_LINEDOWN), line);
    EXPECT_EQ(scroll(SB_PAGEDOWN), line * 11) << "ten lines to a page";
    EXPECT_EQ(scroll(SB_BOTTOM), line * 100);
    EXPECT_EQ(scroll(SB_PAGEDOWN), line * 100) << "no further than the end";
}

TEST_F(LiveAttributes, PicturesAndPictureButtons)
{
    write_picture("red.bmp", {16, 12}, red);
    write_picture("blue.bmp", {10, 10}, blue);
    const std::string pictures = "string PictureName=\"red.bmp\"\nstring DisabledName=\"blue.bmp\"\n";
    open({{"p", "picture", at(10, 10, 60, 40) + "string PictureName=\"red.bmp\""},
        {"missing", "picture", at(80, 10, 60, 40) + "string PictureName=\"none.bmp\""},
        {"pb", "picturebutton", at(150, 10, 80, 40) + pictures + text("Go"), {{"clicked", "note('pb')"}}},
        {"plain", "picturebutton",
            at(240, 10, 80, 40) + text("&Default")
                + "boolean Default=true\nAlignment HTextAlign=Center!\nVTextAlign VTextAlign=VCenter!"},
        {"cb", "commandbutton", at(330, 10, 80, 28) + text("Button")},
        {"hs", "hscrollbar", at(10, 70, 130, 16) + "int MaxPosition=10"},
        {"st", "statictext",
            at(150, 70, 80, 40) + text("Right and wrapped") + "Alignment Alignment=Right!\nlong BackColor=536870912"},
        {"hatched", "statictext", at(240, 70, 80, 40) + "FillPattern FillPattern=Square!\nlong TextColor=255"},
        {"vs", "vscrollbar", at(330, 50, 16, 80) + "int MaxPosition=10"}});
    app.ui.screenshot("pictures", w);
    // The 16 by 12 bitmap is stretched over the whole 60 by 40 control, so its last pixel is red
    // as well.
    EXPECT_EQ(pixel(69, 49), red);
    // A spot near the lower left corner of the right-aligned text, clear of its letters: with this
    // BackColor the window's own silver shows there.
    EXPECT_EQ(pixel(151, 108), silver);
    app.ui.click(app.window("w.pb"));
    EXPECT_EQ(app.take_log(), "pb");

    // The order counts: Draw() comes after Invert and so paints the inverted picture. Its
    // arguments are units, so the copy starts at pixel (10, 150) and, at the control's size of 60
    // by 40, ends at (69, 189).
    app.run("w.pb.Enabled = false; w.p.Invert = true; w.p.Draw(40, 600)");
    EXPECT_EQ(pixel(210, 40), blue);
    // Inverting takes each colour byte from 255, which for whole colours is the same as
    // subtracting from white: red becomes green plus blue.
    EXPECT_EQ(pixel(30, 30), white - red);
    EXPECT_EQ(pixel(69, 189), white - red);
    EXPECT_EQ(pixel(70, 189), silver);

    app.run("w.p.Invert = false; w.p.OriginalSize = true; w.pb.OriginalSize = true");
    EXPECT_EQ(GetWindowRect(app.window("w.p")).size(), (SIZE{16, 12}));
    // The button is disabled by now and shows the 10 by 10 blue bitmap. Its size is 6 more than
    // that in each direction, and has nothing to do with the 16 by 12 red one.
    EXPECT_EQ(GetWindowRect(app.window("w.pb")).size(), (SIZE{16, 16}));

    EXPECT_EQ(app.eval("w.p.SetPicture(Blob('no picture at all'))"), "-1");
    EXPECT_EQ(app.eval("w.p.SetPicture(bytes)", "blob bytes; FileRead(FileOpen('blue.bmp', StreamMode!), bytes)"), "1");
    // The picture is still at its original size, so the control shrinks to the new bitmap: 10
    // pixels, read back as 40 units.
    EXPECT_EQ(app.eval("w.p.Width"), "40");
    // 200 units are 50 pixels, so the control now reaches to 59 and the bitmap has to be stretched
    // again to cover (55, 55).
    app.run("w.p.Resize(200, 200)");
    EXPECT_EQ(pixel(55, 55), blue);
}

TEST_F(LiveAttributes, AssignmentsReachTheWindows)
{
    open({{"st", "statictext", at(10, 10, 100, 20)}, {"sle", "singlelineedit", at(10, 40, 100, 20) + "int TabOrder=1"},
        {"cbx", "checkbox", at(10, 70, 100, 20) + "boolean ThreeState=true"},
        {"ddlb", "dropdownlistbox", at(10, 100, 100, 80) + "string Item[]={\"apple\", \"pear\"}"},
        {"hs", "hscrollbar", at(10, 130, 100, 16)},
        {"lb", "listbox", at(150, 10, 100, 40) + "string Item[]={\"a\", \"b\", \"c\", \"d\"}"}});
    // MaxPosition is assigned before Position so that 20 lies within the range when it arrives,
    // and ThirdState is set while the check box is still enabled.
    app.run(R"(
        w.Title = "New"; w.BackColor = 255; w.st.Text = "label"; w.st.BackColor = RGB(0, 0, 255); w.st.Width = 480
        w.sle.Limit = 3; w.cbx.ThirdState = true; w.cbx.Enabled = false; w.ddlb.Text = "pe"
        w.hs.MaxPosition = 50; w.hs.Position = 20; w.lb.VScrollBar = true; w.lb.X = 640; w.lb.Y = 80)");
    EXPECT_EQ(GetWindowText(w), "New");
    EXPECT_EQ(pixel(300, 200), red);
    // The label is 480 units, or 120 pixels, wide now and reaches to x = 129. At its old width of
    // 100 this spot would show the window.
    EXPECT_EQ(pixel(125, 15), blue);
    EXPECT_EQ(GetWindowText(app.window("w.st")), "label");
    EXPECT_EQ(SendMessage(app.window("w.cbx"), BM_GETCHECK), BST_INDETERMINATE);
    EXPECT_FALSE(IsWindowEnabled(app.window("w.cbx")));
    // Assigning the beginning of an item selects that item, so the text read back is the whole
    // "pear" and not the "pe" that was given.
    EXPECT_EQ(app.eval("w.ddlb.Text"), "pear");
    // A LOGFONT has room for 32 characters of a face name. The attribute still has to give back
    // all 300.
    EXPECT_EQ(app.eval("Len(w.st.FaceName)", "w.st.FaceName = Fill('x', 300); w.st.TextSize = -20"), "300");
    EXPECT_NE(SendMessage(app.window("w.st"), WM_GETFONT), 0) << "a face that is not found is stood in for";
    EXPECT_EQ(GetScrollPos(app.window("w.hs"), SB_CTL), 20);
    // The edit is the one control with a TabOrder and so has the focus. Limit = 3 drops the 4 and
    // the 5. Under DisplayOnly, further down, the script can still empty the text but typing no
    // longer adds to it.
    app.ui.type("12345");
    EXPECT_EQ(app.eval("w.sle.Text"), "123");
    app.run("w.sle.DisplayOnly = true; w.sle.Text = ''; w.ddlb.ShowList = true");
    app.ui.type("6");
    EXPECT_EQ(app.eval("w.sle.Text"), "");

    const HWND list = app.window("w.lb");
    EXPECT_EQ(window_rect_in_parent(list), RECT::at({160, 20}, {100, 40}));
    EXPECT_TRUE(window_style(list) & WS_VSCROLL);
    // Five items do not fit into 40 pixels, so adding one is the moment when a list could bring
    // its scroll bar back by itself.
    app.run("w.lb.VScrollBar = false; w.lb.AddItem('e')");
    EXPECT_FALSE(window_style(list) & WS_VSCROLL);

    app.run("w.WindowState = Maximized!; w.MinBox = false");
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_FALSE(window_style(w) & WS_MINIMIZEBOX);
    // Restoring a window through ShowWindow would also show it. Here the new state must not undo
    // Visible = false.
    app.run("w.Visible = false; w.WindowState = Normal!");
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST_F(LiveAttributes, AttributesChooseTheStyleOfTheWindow)
{
    struct Case {
        std::string ancestor;
        std::string attributes;
        std::uint32_t mask;
        std::uint32_t style;
    };
    // The mask picks out the bits that hold the kind of combo box or button, which are a number
    // and not separate flags. That is why @STYLE(4) in the tag may add a bit to a list box but has
    // to leave a check box alone: BS_AUTOCHECKBOX is 3, and 3 | 4 = 7 would be a group box.
    const Case cases[] = {
        {"dropdownlistbox", "boolean AllowEdit=true", 0x03, CBS_DROPDOWN},
        {"dropdownlistbox", "boolean AllowEdit=false\nboolean ShowList=true", 0x03, CBS_SIMPLE},
        {"checkbox", "boolean Automatic=true\nboolean ThreeState=true", 0x0F, BS_AUTO3STATE},
        {"listbox", "string Tag=\"@STYLE(4)\"", LBS_NOREDRAW, LBS_NOREDRAW},
        {"checkbox", "string Tag=\"@STYLE(4)\"", 0x0F, BS_AUTOCHECKBOX},
    };
    std::vector<ControlSource> controls;
    // controls.size() is read before the new element is added, so it is the index of the control
    // being made, for its name and its row alike.
    for (const Case& one : cases)
        controls.push_back({fmt::format("c{}", controls.size()), one.ancestor,
            at(10, 10 + 30 * std::ssize(controls), 100, 24) + one.attributes});
    open(controls);
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(window_style(app.window(fmt::format("w.c{}", index))) & cases[index].mask, cases[index].style)
            << cases[index].ancestor << ' ' << cases[index].attributes;
}

TEST_F(LiveAttributes, TextSizesInPointsBecomePixelsAndAnEmptyFaceIsTheSystems)
{
    open({{"st", "statictext", at(10, 10, 100, 20) + "int TextSize=-10\nstring FaceName=\"Arial\""},
        {"sle", "singlelineedit", at(10, 40, 100, 20) + "int TextSize=8\nstring FaceName=\"\""}});
    const auto font_of = [&](std::string_view control) {
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns the font.
        LOGFONT font;
        EXPECT_TRUE(GetObject(HFONT{LOWORD(SendMessage(app.window(control), WM_GETFONT))}, font));
        return font;
    };
    // At 96 dots per inch 10 points are 10 * 96 / 72 = 13.3 pixels. The height is negative because
    // it then measures the letters themselves, without the leading above them.
    EXPECT_EQ(font_of("w.st").lfHeight, -13);
    EXPECT_EQ(font_of("w.sle").lfFaceName, "System");
}

TEST_F(LiveAttributes, SomeAssignmentsAreRefused)
{
    // Does without open() because the application needs a systemerror script, which turns each
    // refused assignment into a log entry. All cases run in the same application, so each also
    // shows that it carries on after the error before.
    app.start("Open(w)",
        {window_source("w", main_window,
            {{"lb", "listbox", at(0, 0, 50, 50)}, {"em", "editmask", at(60, 0, 50, 20)},
                {"uo", "userobject", at(120, 0, 50, 50)}})},
        "", "on systemerror\nnote(error.Text)\nend on");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"string none[]; w.lb.Item = none", "lb.item"},
        {"w.em.Mask = '##'", "em.mask"},
        {"w.em.VScrollBar = true", "em.vscrollbar"},
        {"w.TitleBar = false", "w.titlebar"},
        {"w.MenuName = 'm_other'", "w.menuname"},
        {"w.uo.ObjectType = VBXVisual!", "uo.objecttype"},
    };
    for (const auto& [script, name] : cases) {
        app.run(script);
        EXPECT_EQ(app.take_log(), fmt::format("Field {} assignment not supported", name));
    }
}

TEST_F(LiveAttributes, RecreationKeepsItemsFocusPlaceAndEvents)
{
    open({{"lb", "listbox",
              at(10, 10, 100, 80) + "int TabOrder=1\nboolean Sorted=false\nstring Item[]={\"pear\", \"apple\"}",
              {{"selectionchanged", "note(this.SelectedItem()); this.Sorted = false"}}},
        {"sle", "singlelineedit", at(10, 100, 100, 20) + "int TabOrder=2"},
        {"mle", "multilineedit", at(10, 130, 100, 40) + "boolean Visible=false"}});
    const HWND old_list = app.window("w.lb");
    // A list box takes its sorting only when it is created, so this assignment destroys the window
    // and makes a new one. Handles fetched earlier are dead from here on and have to be looked up
    // again.
    app.run("w.lb.AddItem('fig'); w.lb.Sorted = true; w.mle.Enabled = false; w.mle.Alignment = Right!");
    const HWND list = app.window("w.lb");
    EXPECT_FALSE(IsWindow(old_list));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(window_rect_in_parent(list), RECT::at({10, 10}, {100, 80}));
    // The items come from the old window, including the one added by script, and are now in order.
    // Text(4) adds nothing, which shows that no item was doubled.
    EXPECT_EQ(app.eval("w.lb.Text(1) + w.lb.Text(2) + w.lb.Text(3) + w.lb.Text(4)"), "applefigpear");
    // The edit was hidden from the start and disabled by script. Both have to survive the change
    // of alignment.
    EXPECT_EQ(window_style(app.window("w.mle")) & (WS_VISIBLE | WS_DISABLED), WS_DISABLED);

    // This script re-creates the list in the middle of the click.
    app.ui.click(list, {10, 5});
    EXPECT_EQ(app.take_log(), "apple");
    // Tab leads to the edit only if the list made during the click has the focus and its place in
    // the tab order.
    app.ui.type("\tab");
    app.run("w.sle.TextCase = Upper!; w.sle.SelectText(3, 0)");
    app.ui.type("c");
    // TextCase applies to what is typed after it. Upper() leaves open how the first two letters
    // are stored, and Right() checks that the last one, typed as "c", really became "C".
    EXPECT_EQ(app.eval("Upper(w.sle.Text) + Right(w.sle.Text, 1)"), "ABCC");
}

TEST_F(LiveAttributes, ADropDownsEventsSeeTheNewTextAndAThumbTracks)
{
    // Windows announces a new selection before the combo box's text has changed. The scripts read
    // Text, so they must not run until it holds the new item.
    open({{"dd", "dropdownlistbox", at(10, 10, 100, 80) + "int TabOrder=1\nstring Item[]={\"apple\", \"pear\"}",
              {{"selectionchanged", "note('chose ' + Text)"}, {"modified", "note('modified ' + Text)"}}},
        {"sle", "singlelineedit", at(10, 100, 100, 20) + "int TabOrder=2"},
        {"vs", "vscrollbar", at(200, 10, 16, 200) + "int MaxPosition=100",
            {{"moved", "note('moved ' + String(Position))"}}}});
    app.ui.press(VK_DOWN);
    app.ui.press(VK_DOWN);
    app.ui.press(VK_TAB);
    EXPECT_EQ(app.take_log(), "chose apple modified apple chose pear modified pear");

    const HWND bar = app.window("w.vs");
    app.ui.drag(bar, {8, 24}, {8, 100});
    const std::string log = app.take_log();
    // How many "moved" entries a drag leaves depends on how often the mouse reports, so only the
    // first is looked at.
    EXPECT_TRUE(log.starts_with("moved ")) << log;
    EXPECT_EQ(app.eval("w.vs.Position"), std::to_string(GetScrollPos(bar, SB_CTL)));
    // A loose bound, since the sizes of the arrows and the thumb decide the exact value: if each
    // is 16 pixels, the thumb has 152 to travel and 76 of them make 50.
    EXPECT_GT(GetScrollPos(bar, SB_CTL), 30);
}

// The records hold copies, so a text given anew, or null, leaves nothing dangling to be read later.
TEST_F(LiveAttributes, TextsOutliveTheirAssignmentsAndAreOfAnyLength)
{
    open({{"lb", "listbox", at(10, 10, 100, 80) + "string Item[]={\"b\", \"a\"}\nboolean Sorted=false"},
        {"sle", "singlelineedit", at(10, 100, 100, 20)}});
    // Sorted comes after the texts on purpose: the list is then made anew from its record, in
    // which one text has been replaced and another set to null.
    app.run("string gone\nSetNull(gone)\nw.lb.Tag = 'first'\nw.lb.Tag = 'second'\nw.lb.DragIcon = 'Question!'\n"
            "w.lb.DragIcon = gone\nw.sle.Text = 'kept'\nw.sle.Text = gone\nw.lb.Sorted = true\n"
            "w.Title = Fill('t', 2000)");
    EXPECT_EQ(app.eval("w.lb.Tag + '/' + w.lb.Text(1)"), "second/a");
    EXPECT_EQ(app.eval("IsNull(w.lb.DragIcon) and IsNull(w.sle.Text)"), "true");
    EXPECT_EQ(GetWindowText(app.window("w.sle")), "kept") << "a null value reaches no window";
    EXPECT_EQ(GetWindowText(w), std::string(2000, 't'));
}

TEST_F(LiveAttributes, DefaultAndCancelMoveBetweenButtons)
{
    // The edit holds the focus throughout. A button with the focus would take Enter for itself and
    // hide which one is the default.
    open({{"sle", "singlelineedit", at(10, 10, 100, 20) + "int TabOrder=1"},
        {"a", "commandbutton", at(10, 40, 80, 24) + "boolean Default=true\nboolean Cancel=true",
            {{"clicked", "note('a')"}}},
        {"b", "commandbutton", at(10, 70, 80, 24), {{"clicked", "note('b')"}}}});
    const auto press_both = [&](std::string_view script) {
        app.run(script);
        app.ui.press(VK_RETURN);
        app.ui.press(VK_ESCAPE);
        return app.take_log();
    };
    // Clearing attributes that b never had must not touch a. In the next step b takes both over
    // and a loses them, so once b gives them up no button is left to answer and the log stays
    // empty.
    EXPECT_EQ(press_both("w.b.Default = false; w.b.Cancel = false"), "a a");
    EXPECT_EQ(press_both("w.b.Default = true; w.b.Cancel = true"), "b b");
    EXPECT_EQ(app.eval("w.a.Default or w.a.Cancel"), "false");
    EXPECT_EQ(press_both("w.b.Default = false; w.b.Cancel = false"), "");
}

TEST_F(LiveAttributes, OnlyTheFirstOfTwoDefaultButtonsIsDefaultAndControlReturnClicksNone)
{
    const std::string both = "boolean Default=true";
    open({{"sle", "singlelineedit", at(10, 10, 100, 20) + "int TabOrder=1"},
        {"a", "commandbutton", at(10, 40, 80, 24) + both, {{"clicked", "note('a')"}}},
        {"b", "commandbutton", at(10, 70, 80, 24) + both, {{"clicked", "note('b')"}}}});
    EXPECT_EQ(window_style(app.window("w.a")) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(window_style(app.window("w.b")) & 0x0F, BS_PUSHBUTTON);
    app.ui.press(VK_RETURN, with_control);
    app.ui.press(VK_RETURN);
    // A single "a" covers both keys: one from Control+Return would have made it "a a".
    EXPECT_EQ(app.take_log(), "a");
}

// The two boxes overlap across, so that their buttons interleave when sorted by place.
TEST_F(LiveAttributes, RadioButtonsAreGroupedByTheirBoxes)
{
    const std::string lowered = "BorderStyle BorderStyle=StyleLowered!";
    // gb_a covers rows 10 to 59 and gb_b rows 80 to 129; the two c buttons lie below both and form
    // a group of their own.
    open({{"a1", "radiobutton", at(20, 25, 60, 18) + lowered}, {"a2", "radiobutton", at(100, 25, 60, 18) + lowered},
        {"b1", "radiobutton", at(30, 95, 60, 18)}, {"b2", "radiobutton", at(110, 95, 60, 18)},
        {"c1", "radiobutton", at(20, 160, 60, 18)}, {"c2", "radiobutton", at(100, 160, 60, 18)},
        {"gb_a", "groupbox", at(10, 10, 200, 50)}, {"gb_b", "groupbox", at(10, 80, 200, 50)}});
    const auto checked = [&] { return checked_radio_buttons(6); };
    for (const char* button : {"w.a1", "w.b1", "w.c1", "w.a2"})
        app.ui.click(app.window(button));
    EXPECT_EQ(checked(), "a2b1c1");
    app.run("w.b2.Checked = true; w.c2.Checked = true; w.a1.LeftText = true; w.gb_b.SetFocus()");
    EXPECT_EQ(checked(), "a2b2c2");
    // Focus given to a group box passes on to the checked button inside it, not to the first one.
    EXPECT_EQ(GetFocus(), app.window("w.b2"));
    app.ui.click(app.window("w.a1"));
    EXPECT_EQ(checked(), "a1b2c2");

    // The target is about pixel (120, 42), inside gb_a. Groups follow the present place, so
    // checking c1 now clears a1 and no longer c2.
    app.run("w.c1.Move(480, 170); w.c1.Checked = true");
    EXPECT_EQ(checked(), "b2c1c2");
}

// A button inside a box inside another belongs to the inner one, whose left edge is nearer its own.
TEST_F(LiveAttributes, ARadioButtonInNestedBoxesBelongsToTheInnerOne)
{
    // inner_1 lies within both boxes: its left edge at 110 is 10 from the inner box's and 100 from
    // the outer one's.
    open({{"outer_1", "radiobutton", at(20, 40, 60, 18)}, {"inner_1", "radiobutton", at(110, 50, 60, 18)},
        {"inner_2", "radiobutton", at(110, 80, 60, 18)}, {"gb_outer", "groupbox", at(10, 10, 300, 150)},
        {"gb_inner", "groupbox", at(100, 30, 150, 100)}});
    const auto checked = [&] { return checked_radio_buttons(3); };
    app.ui.click(app.window("w.outer_1"));
    app.ui.click(app.window("w.inner_1"));
    EXPECT_EQ(checked(), "outer_1inner_1");
    app.ui.click(app.window("w.inner_2"));
    EXPECT_EQ(checked(), "outer_1inner_2");
}

TEST_F(LiveAttributes, EditMask)
{
    open({{"em", "editmask",
              at(10, 10, 120, 22) + "int TabOrder=1\nMaskDataType MaskDataType=StringMask!\nstring Mask=\"##-##\""},
        {"sle", "singlelineedit", at(10, 40, 120, 22) + "int TabOrder=2"}});
    const HWND mask = app.window("w.em");
    app.run("w.em.AutoSkip = true");
    app.ui.type("1x2345");
    // The x does not fit a digit place and is dropped, and the dash is filled in by the mask. The
    // 4 completes it, so AutoSkip moves the focus on and the 5 lands in the next edit.
    EXPECT_EQ(app.eval("w.em.Text + '/' + w.sle.Text"), "12-34/5");

    app.run(
        "w.em.SetMask(NumericMask!, '##0'); w.em.Text = '7'; w.em.Increment = 5; w.em.Spin = true; w.em.SetFocus()");
    app.ui.press(VK_UP);
    // 7 plus the increment of 5. Integer() makes the comparison independent of how the mask lays
    // out the digits.
    EXPECT_EQ(app.eval("Integer(w.em.Text)"), "12");
    app.run("w.em.Spin = false");
    // Near the right edge of the 120-pixel control, where the upper spin arrow would be. With Spin
    // off a click there must not count up.
    app.ui.click(mask, {114, 4});
    EXPECT_EQ(app.eval("Integer(w.em.Text)"), "12");
}

} // namespace
} // namespace kv::test
