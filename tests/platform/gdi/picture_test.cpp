/*
 * Decodes one 2 by 2 picture from several stored forms and expects the same four pixels, top row
 * first, from each. The helpers build the files byte by byte, and an empty vector stands for a
 * refused picture.
 */
#include "platform/gdi/picture.h"

#include <gmock/gmock.h>

namespace kv::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr Pixel red = 0xFFFF0000;
constexpr Pixel blue = 0xFF0000FF;

// Each value as four bytes, lowest first, whatever the byte order of the machine.
std::string numbers(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(value >> shift);
    }
    return bytes;
}

// With a palette of red and blue.
std::string dib(int width, int height, int depth, int compression, const std::string& pixels)
{
    // The fourth number packs two 16-bit fields, one plane and the depth. A positive height stores
    // the bottom row first.
    return numbers({40, width, height, 1 | depth << 16, compression, 0, 0, 0, 2, 0, 0xFF0000, 0x0000FF}) + pixels;
}

std::vector<Pixel> decoded(const std::string& bytes)
{
    const std::optional<Surface> picture = decode_picture(bytes);
    return picture ? std::vector(picture->pixels().begin(), picture->pixels().end()) : std::vector<Pixel>();
}

TEST(Picture, EveryStoredFormGivesTheSamePixels)
{
    const Surface art = *decode_art("\nRB\nBB\n");
    const std::string forms[] = {
        encode_bmp(art),
        encode_png(art),
        dib(2, 2, 1, 0, numbers({0xC0, 0x40})),
        dib(2, -2, 4, 0, numbers({0x01, 0x11})),
        dib(2, 2, 8, 1, "\2\1\0\0\1\0\1\1\0\1"s),
        dib(2, 2, 4, 2, "\x09\x11\0\0\2\x01\0\1"s),
        numbers({12, 2 | 2 << 16, 1 | 1 << 16}) + "\0\0\xFF\xFF\0\0"s + numbers({0xC0, 0x40}),
    };
    for (const std::string& form : forms) {
        EXPECT_THAT(decoded(form), ElementsAre(red, blue, blue, blue));
        // Each shorter prefix must be refused as a whole, not decoded in part.
        for (std::size_t length = 0; length < form.size(); ++length)
            EXPECT_THAT(decoded(form.substr(0, length)), testing::IsEmpty()) << length;
    }
    EXPECT_THAT(decoded(dib(1 << 30, 1 << 30, 8, 1, "\0\1"s)), testing::IsEmpty());
}

TEST(Picture, AnIconsMaskMakesPixelsClear)
{
    // An icon's height counts picture and mask together, so this is one row of each: 0x80 gives
    // blue, red, and mask 0x40 clears the second.
    const std::string image = dib(2, 2, 1, 0, numbers({0x80, 0x40}));
    const std::string file = "\0\0\1\0\1\0\2\1\2\0\0\0\0\0"s + numbers({static_cast<int>(image.size()), 22}) + image;
    EXPECT_THAT(decoded(file), ElementsAre(blue, clear_pixel));
}

} // namespace
} // namespace kv::test
