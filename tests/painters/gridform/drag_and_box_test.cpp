// A drag on the design surface ends where a box takes the mouse from it: the save the box asks for stores the
// Gridform as it stood, and the button let go later moves nothing.
#include "new_gridform_fixture.h"

#include "library/library.h"
#include "painters/canvas/canvas.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

std::string stored_source(const std::string& library, std::string_view entry)
{
    std::string source;
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read))
        lmi_load_entry(*opened, entry, source);
    return source;
}

TEST_F(NewGridform, ABoxInTheMiddleOfADragEndsIt)
{
    const HWND dialog = open_new();
    ASSERT_TRUE(dialog);
    ui.click(GetDlgItem(dialog, tabular));
    ui.press(VK_RETURN);
    quick_select_parts();
    ui.settle();
    save_as("d_order");
    DavSheet* sheet = active_sheet();
    ASSERT_TRUE(sheet && sheet->loaded);
    const HWND surface = sheet->surface;
    ui.press(VK_TAB);
    ui.press(VK_DELETE);

    // The header band's bar, pressed and dragged down; Ctrl+R, the run, then asks to save the change first.
    const int header = dav_surface_band(sheet->view, {DavBandRef::Kind::header, 0});
    const std::int32_t height = gfd_band_height(surface, header);
    const int bar = gfd_units_to_pixels_y(surface, gfd_band_top(surface, header) + height) + 2;
    ui.move_mouse(surface, {40, bar});
    ui.mouse_down();
    ui.move_mouse(surface, {40, bar + 30});
    ui.answer_box(IDYES);
    ui.press('R', with_control);
    ui.settle();
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find("Save changes to"), std::string::npos);
    const std::string saved = stored_source(compiled.library(), "d_order.srd");
    ASSERT_FALSE(saved.empty());
    ASSERT_FALSE(sheet->painter.model.modified);

    ui.mouse_up_at(surface, {40, bar + 30});
    ui.settle();
    EXPECT_EQ(gfd_band_height(surface, header), height);
    EXPECT_FALSE(sheet->painter.model.modified
        || std::ranges::any_of(sheet->painter.model.objects, [](const DavDesignObject& part) { return part.modified; }))
        << "the sheet is marked changed by a drag that the box ended";
    EXPECT_EQ(stored_source(compiled.library(), "d_order.srd"), saved);
}

} // namespace
} // namespace kv::test
