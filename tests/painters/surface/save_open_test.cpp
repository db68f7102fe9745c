// Saving a painted window, opening it again and saving once more, as a user of the painter would.
#include "surface_fixture.h"

#include "objmgr/group_table.h"
#include "painters/surface/services.h"
#include "platform/user/message_box.h"
#include "support/app_fixture.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Answers the save dialog with a name in the fixture's library, and remembers what it was asked.
struct SaveAnswer {
    std::string name;
    std::string library;
    int asked = 0;

    KvwsSaveDialog dialog()
    {
        return [this](KvwsSheet&, std::optional<std::string_view>, std::optional<std::string_view>, bool) {
            ++asked;
            return PlSaveSelection{
                .comments = "painted", .name = name, .library = library, .status = PlSaveStatus::saved};
        };
    }
};

// The boxes shown while it lives, each answered with its default button.
struct Boxes {
    std::vector<std::string> texts;
    Boxes()
    {
        set_message_box_hook([this](std::string_view text, std::string_view, unsigned type) {
            texts.emplace_back(text);
            return default_message_box_button(type);
        });
    }
    ~Boxes() { set_message_box_hook(nullptr); }
};

template <typename Data>
Data& data(KvwsControl& control)
{
    return control.record->data<Data>();
}

KvwsControl& place(PaintedObject& painted, int tool, RECT at)
{
    KvwsControl* control = kvws_new_control(painted.sheet, kvws_new_control_request(*kvws_tool_kind(tool), at));
    EXPECT_NE(control, nullptr);
    return *control;
}

// One control of every kind, each with something of its own that differs from the defaults.
void paint_every_kind(PaintedObject& painted)
{
    painted.object.title = "Every \"kind\"";
    painted.object.style |= WS_VSCROLL;
    painted.object.background_color = 12632256;
    LOGFONT font;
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
    radio.record->style = (radio.record->style & ~0xFu) | 0x4; // a plain radio button
    KvwsControl& gridform = place(painted, kvws_tool_gridform, {130, 10, 330, 110});
    data<FnGridformData>(gridform).data_object = "d_orders";
    gridform.set(kvws_title_bar, true);
    gridform.record->style |= WS_CAPTION;
    gridform.record->text = "Orders";
    KvwsControl& drop_down = place(painted, kvws_tool_drop_down_list_box, {130, 120, 250, 200});
    data<FnListData>(drop_down).items = {"one", "two \"2\""};
    drop_down.set(kvws_sorted, false);
    drop_down.record->style &= ~0x100u; // CBS_SORT
    KvwsControl& graph = place(painted, kvws_tool_graph, {340, 10, 500, 130});
    data<FnGraphData>(graph).type = sys::grGraphType::PieGraph;
    data<FnGraphData>(graph).values.minimum = 0.25;
    data<FnGraphData>(graph).values.maximum = -3;
    data<FnGraphData>(graph).category.label = "Months \"Q1\"";
    place(painted, kvws_tool_group_box, {500, 140, 600, 220}).record->text = "Group";
    data<FnScrollBarData>(place(painted, kvws_tool_hscroll_bar, {10, 230, 200, 246})).maximum = 50;
    data<FnScrollBarData>(place(painted, kvws_tool_vscroll_bar, {210, 230, 226, 330})).position = 7;
    KvwsControl& line = place(painted, kvws_tool_line, {300, 240, 250, 300});
    data<FnShapeData>(line).line_style = sys::LineStyle::Dash;
    KvwsControl& list = place(painted, kvws_tool_list_box, {10, 340, 120, 420});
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
    data<FnEditData>(mask).mask.increment = -0.5;
    data<FnEditData>(mask).mask.spin = true;
    KvwsControl& picture = place(painted, kvws_tool_picture, {510, 340, 560, 390});
    data<FnPictureData>(picture).picture_name = "logo.bmp";
    KvwsControl& picture_button = place(painted, kvws_tool_picture_button, {510, 400, 600, 430});
    data<FnButtonData>(picture_button).picture_name = "go.bmp";
    data<FnButtonData>(picture_button).vertical_alignment = sys::VTextAlign::Top;
}

TEST(SaveAndOpen, EveryKindSavedAndOpenedAgainWritesTheSameSource)
{
    const std::string library = scratch_path("every.kvl");
    std::string saved;
    {
        PaintedObject painted(KvwsPainterKind::Window, library);
        ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::New));
        EXPECT_EQ(painted.object.class_name, "w0");
        paint_every_kind(painted);
        SaveAnswer answer{"w_every", library};
        painted.sheet.save_dialog = answer.dialog();
        ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false)) << painted.text();
        EXPECT_EQ(answer.asked, 1);
        EXPECT_FALSE(painted.sheet.modified);
        EXPECT_EQ(painted.object.entry_name, "w_every");
        saved = painted.text();
        EXPECT_THAT(saved, HasSubstr("Values.MinimumValue=0.25\r\nValues.MaximumValue=-3\r\n"));
        EXPECT_THAT(saved, HasSubstr("double Increment=-0.5\r\n"));
        EXPECT_THAT(saved, HasSubstr("int EndX=-201\r\n")) << "a line drawn leftwards";
        EXPECT_THAT(saved, Not(HasSubstr("DispAttr.BackColor")));
        EXPECT_THAT(saved, HasSubstr("string Text=\"Line one~r~nline ~\"two~\" ~~\"\r\n"));
    }
    PaintedObject painted(KvwsPainterKind::Window, library);
    ASSERT_TRUE(KVWS_CREATEPAINTSURFACE(painted.sheet, KvwsSurfaceRequest::Open, "w_every", library));
    EXPECT_EQ(painted.sheet.controls.size(), 20u);
    EXPECT_FALSE(painted.sheet.modified);
    EXPECT_EQ(painted.text(), saved);
    ASSERT_TRUE(KVWS_GROUPSAVE(painted.sheet, false));
    EXPECT_EQ(painted.text(), saved);
}

} // namespace
} // namespace kv::test
