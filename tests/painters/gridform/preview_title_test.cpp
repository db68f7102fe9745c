// The preview sheet that Ctrl+W puts in the painter's place is titled with the painter sheet's caption
// followed by the object's title: its entry name, or its source entry after a change.
#include "new_gridform_fixture.h"

#include "frame/sheets.h"
#include "painters/preview/preview.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Opens the preview twice from one saved object, first unchanged and then after deleting an
// object, and compares the sheet's title each time. The design sheet's caption is "Gridform -
// d_order", and the object's title is added with nothing between, which gives "Gridform -
// d_orderd_order". Closing the preview must bring the design sheet back before the next step.
TEST_F(NewGridform, ThePreviewIsTitledWithThePaintersCaptionAndTheObject)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    pgft_register_painter();
    save_as("d_order");
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const HWND design = sheet->sheet;
    ASSERT_EQ(GetWindowText(design), "Gridform - d_order");

    struct Case {
        bool change;
        std::string_view title;
    };
    // The order matters: the deletion stays in the model, so the unchanged case has to run first.
    for (const Case& step : {Case{false, "Gridform - d_orderd_order"}, Case{true, "Gridform - d_orderd_order.srd"}}) {
        SCOPED_TRACE(step.title);
        if (step.change) {
            const std::size_t objects = sheet->painter.model.objects.size();
            // Tab selects a single object for Delete to remove. The count taken before proves that
            // the model really changed.
            ui.press(VK_TAB);
            ASSERT_EQ(gfd_selection(sheet->surface).size(), 1u);
            ui.press(VK_DELETE);
            ASSERT_EQ(sheet->painter.model.objects.size(), objects - 1);
        }
        ui.press('W', with_control);
        ui.settle();
        const HWND preview = sys_active_sheet(*context);
        ASSERT_NE(preview, design);
        EXPECT_EQ(GetWindowText(preview), step.title);
        if (step.change) {
            ui.resize(context->frame, 800, 600);
            ui.screenshot("gridform_preview_title_800", context->frame);
            ui.resize(context->frame, 1024, 768);
            ui.screenshot("gridform_preview_title_1024", context->frame);
        }
        // The next step sends its keys to the active sheet, which has to be the design again.
        SendMessage(preview, WM_CLOSE);
        ui.settle();
        ASSERT_EQ(sys_active_sheet(*context), design);
    }
}

} // namespace
} // namespace kv::test
