// The messages of Dynamic Data Exchange, and the words of its blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kv {

inline constexpr unsigned WM_DDE_INITIATE = 992;
inline constexpr unsigned WM_DDE_TERMINATE = 993;
inline constexpr unsigned WM_DDE_ADVISE = 994;
inline constexpr unsigned WM_DDE_UNADVISE = 995;
inline constexpr unsigned WM_DDE_ACK = 996;
inline constexpr unsigned WM_DDE_DATA = 997;
inline constexpr unsigned WM_DDE_REQUEST = 998;
inline constexpr unsigned WM_DDE_POKE = 999;
inline constexpr unsigned WM_DDE_EXECUTE = 1000;

// A data, poke or options block starts with a word of flags and the word of its clipboard format; the
// value of a data or poke block follows.
inline constexpr std::size_t dde_format_offset = 2;
inline constexpr std::size_t dde_block_header = 4;

// Flags of the first word of a DDE data or options block.
inline constexpr std::uint16_t dde_ack_requested = 0x8000;
inline constexpr std::uint16_t dde_release = 0x2000;
inline constexpr std::uint16_t dde_response = 0x1000;
// The positive bit of a WM_DDE_ACK's status word.
inline constexpr std::uint16_t dde_positive = 0x8000;

// The little-endian word at `offset` of a block; 0 past its end.
inline std::uint16_t dde_block_word(std::string_view bytes, std::size_t offset)
{
    if (bytes.size() < offset + 2)
        return 0;
    return static_cast<std::uint16_t>(
        static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

} // namespace kv
