// The stored forms of pictures. Decoding checks every size and offset, and refuses what is damaged.
#pragma once

#include "platform/gdi/surface.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The most pixels a bitmap or a decoded picture may have.
inline constexpr int64_t max_picture_pixels = int64_t{1} << 25;

// A .bmp or .rle file, or the same without its file header (a packed DIB): 1, 4, 8, 16, 24 or 32
// bits a pixel, plain or run-length coded, with the 12-byte header or a longer one.
std::optional<Surface> decode_bmp(std::string_view bytes);
// An .ico or .cur file: the image nearest to 32 by 32 with the most colours.
std::optional<Surface> decode_ico(std::string_view bytes, POINT* hotspot = nullptr);
inline constexpr std::string_view png_signature = "\x89PNG\r\n\x1A\n";
std::optional<Surface> decode_png(std::string_view bytes);

// Text art: a line of text for each row, a character for each pixel. It starts with a line break.
//   ' ' or '.' clear     '#' black     'w' white     's' silver     'd' dark grey
//   bright 'R' 'G' 'B' 'Y' 'C' 'M', and dark 'r' 'g' 'b' 'y' 'c' 'm'
std::optional<Surface> decode_art(std::string_view art);

// Any of these, told apart by how they start.
std::optional<Surface> decode_picture(std::string_view bytes);

// A .bmp file of 24 bits a pixel. Without its first `bmp_file_header_size` bytes it is a packed DIB.
inline constexpr std::size_t bmp_file_header_size = 14;
std::string encode_bmp(const Surface& picture);

} // namespace kv
