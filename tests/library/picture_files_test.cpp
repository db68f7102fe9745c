/*
 * Checks that pictures are looked up in libraries before the disk, and that bitmaps are
 * recoloured, stretched and drawn as asked. Small pictures of one colour are written to the
 * scratch folder, and single pixels are read back to tell which source or state was used.
 */
#include "library/picture_files.h"

#include <gtest/gtest.h>

#include "library/library.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/scoped.h"
#include "support/sandbox.h"

namespace kv {
namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF magenta = RGB(255, 0, 255);

void write_picture(std::string_view name, COLORREF color)
{
    test::write_file(test::scratch_path(name), encode_bmp(Surface({3, 2}, to_pixel(color))));
}

COLORREF color_at(HBITMAP bitmap, int x, int y)
{
    return to_colorref(bitmap_pixels(bitmap)->row(y)[x]);
}

TEST(PictureFiles, ACopyInALibraryIsPreferredToTheFile)
{
    write_picture("logo.bmp", magenta);
    ASSERT_EQ(LMI_CREATE_LIBRARY("pictures.kvd"), LmiResult::ok);
    ASSERT_EQ(LMI_ADD_RESOURCE_FILES("pictures.kvd", "logo.bmp"), LmiResult::ok);
    // The library keeps the magenta copy while the file of the same name turns red, so the colour
    // tells which was loaded.
    write_picture("logo.bmp", red);

    // A library that cannot be opened is passed over and the search goes on to the next.
    const std::string libraries[] = {"missing.kvl", "pictures.kvd"};
    const Picture built_in = SHR_PICTURE_LOAD("LOGO.BMP", libraries);
    ASSERT_TRUE(built_in);
    EXPECT_EQ(built_in.width, 3);
    EXPECT_EQ(color_at(built_in.bitmap, 0, 0), magenta);
    EXPECT_EQ(color_at(SHR_PICTURE_LOAD("LOGO.BMP").bitmap, 0, 0), red);
    EXPECT_TRUE(SHR_ICON_LOAD("logo.bmp", libraries));
    EXPECT_FALSE(SHR_PICTURE_LOAD("pictures.kvd", libraries));
    EXPECT_FALSE(SHR_CURSOR_LOAD("missing.cur", libraries));
}

TEST(Bitmaps, AreRecolouredAndStretched)
{
    write_picture("mark.bmp", magenta);
    const Owned bitmap{SHR_PICTURE_LOAD("mark.bmp").bitmap};
    EXPECT_TRUE(SHR_BITMAP_RECOLOR_RGB(bitmap, 13, red));
    const Owned stretched{SHR_BITMAP_STRETCH(bitmap, 30, 20)};
    // The last pixel of 30 by 20 is (29, 19); red there shows that the recolouring changed the
    // bitmap itself and the stretching reached the edge.
    EXPECT_EQ(color_at(stretched, 29, 19), red);
    EXPECT_FALSE(SHR_BITMAP_STRETCH(bitmap, 0, 20));
}

TEST(Bitmaps, ARadioGlyphShowsItsStateOnItsBackground)
{
    const Owned on{SHR_CHECKBOX_BITMAP(true, CheckGlyph::radio_button, red, true)};
    const Owned off{SHR_CHECKBOX_BITMAP(false, CheckGlyph::radio_button, red, false)};
    // The corner lies outside the round glyph and shows the background.
    EXPECT_EQ(color_at(on, 0, 0), red);
    EXPECT_EQ(color_at(on, 6, 6), RGB(0, 0, 0));
    EXPECT_EQ(color_at(off, 6, 6), RGB(255, 255, 255));
}

} // namespace
} // namespace kv
