// A raster operation: any bitwise function of pattern, source and destination, as its truth table.
#pragma once

#include "platform/gdi/surface.h"

namespace kv {

// Holds a raster operation as an 8-bit truth table and evaluates it on whole pixels at once. Bit 4
// * pattern + 2 * source + destination of the table is the result for those three input bits. Both
// factories bring their codes to this one form, so apply() needs no case for each operation.
class RasterOp {
public:
    static constexpr RasterOp from_code(uint32_t rop) { return RasterOp(rop >> 16 & 0xFF); }

    // An R2_ mode, less one, is the table of pattern and destination alone.
    static constexpr RasterOp from_mode(int mode)
    {
        // Each half holds two bits, for destination 0 and 1, and the multiplication repeats them
        // for both source values. Mode 13 gives 12, so 0b00 without and 0b11 with pattern: 0xF0,
        // the table of copy_pattern.
        const unsigned without_pattern = static_cast<unsigned>(mode - 1) & 0b11;
        const unsigned with_pattern = static_cast<unsigned>(mode - 1) >> 2 & 0b11;
        return RasterOp(without_pattern * 0b0000'0101 | with_pattern * 0b0101'0000);
    }

    constexpr bool operator==(const RasterOp&) const = default;
    constexpr bool uses_pattern() const { return table_ >> 4 != (table_ & 0x0F); }
    constexpr bool uses_source() const { return (table_ >> 2 & 0x33) != (table_ & 0x33); }

    constexpr Pixel apply(Pixel pattern, Pixel source, Pixel destination) const
    {
        const auto by_destination = [&](int row) { return choose(destination, entry(row + 1), entry(row)); };
        const auto by_source = [&](int row) { return choose(source, by_destination(row + 2), by_destination(row)); };
        // Alpha goes through the table like the colours, so it is set again here.
        return choose(pattern, by_source(4), by_source(0)) | opaque_alpha;
    }

private:
    constexpr explicit RasterOp(unsigned table)
        : table_(table)
    {
    }

    constexpr Pixel entry(int row) const { return (table_ >> row & 1) != 0 ? ~Pixel{0} : 0; }
    static constexpr Pixel choose(Pixel bits, Pixel where_set, Pixel where_clear)
    {
        return (bits & where_set) | (~bits & where_clear);
    }

    unsigned table_;
};

inline constexpr RasterOp copy_pattern = RasterOp::from_code(0xF00000);
inline constexpr RasterOp copy_source = RasterOp::from_code(0xCC0000);

} // namespace kv
