// The checked little-endian reader and writer behind every stored format.
//
// A reader never reads outside its bytes. The first read that would marks it as
// failed, and that read and all later ones give zero or nothing, so a codec
// reads a whole record and asks ok() once.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view text_of(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes)
        : bytes_(bytes)
    {
    }

    bool ok() const { return ok_; }
    // For a codec that finds a value out of range.
    void fail()
    {
        ok_ = false;
        position_ = bytes_.size();
    }

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool at_end() const { return remaining() == 0; }
    void skip(std::size_t count) { bytes(count); }
    void seek(std::size_t position)
    {
        if (!ok_ || position > bytes_.size())
            return fail();
        position_ = position;
    }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::uint64_t u64() { return read<std::uint64_t>(); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }

    // A view into the reader's bytes.
    ByteSpan bytes(std::size_t count)
    {
        if (count > remaining()) {
            fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

    // A 32-bit length, then the characters.
    std::string string() { return std::string(text_of(bytes(u32()))); }

    // A field of `width` bytes whose text ends at the first zero.
    std::string fixed_string(std::size_t width)
    {
        const std::string_view field = text_of(bytes(width));
        return std::string(field.substr(0, field.find('\0')));
    }

    // Characters up to a terminating zero, which is consumed.
    std::string c_string()
    {
        std::string text(text_of(bytes(text_of(bytes_.subspan(position_)).find('\0'))));
        skip(1);
        return text;
    }

    // A 32-bit count of items of at least `item_size` bytes each. It fails when
    // that many cannot follow, so the result is safe to reserve and to loop over.
    std::size_t count(std::size_t item_size = 1)
    {
        const std::size_t items = u32();
        if (items * item_size <= remaining())
            return items;
        fail();
        return 0;
    }

private:
    template <std::unsigned_integral T>
    T read()
    {
        std::uint64_t value = 0;
        int shift = 0;
        for (const std::uint64_t byte : bytes(sizeof(T))) {
            value |= byte << shift;
            shift += 8;
        }
        return static_cast<T>(value);
    }

    ByteSpan bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) { append(value); }
    void u32(std::uint32_t value) { append(value); }
    void u64(std::uint64_t value) { append(value); }
    void i8(std::int8_t value) { u8(static_cast<std::uint8_t>(value)); }
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void f32(float value) { u32(std::bit_cast<std::uint32_t>(value)); }
    void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }

    void bytes(ByteSpan bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    void zeros(std::size_t count) { bytes_.resize(bytes_.size() + count); }
    void count(std::size_t items) { u32(static_cast<std::uint32_t>(items)); }

    void string(std::string_view text)
    {
        count(text.size());
        bytes(bytes_of(text));
    }

    // The text is cut to `width` or padded with zeros.
    void fixed_string(std::string_view text, std::size_t width)
    {
        text = text.substr(0, width);
        bytes(bytes_of(text));
        zeros(width - text.size());
    }

    void c_string(std::string_view text) { fixed_string(text, text.size() + 1); }

    // Fill in a size or an offset that was not known when its place was written.
    void patch_u16(std::size_t position, std::uint16_t value) { store(position, value); }
    void patch_u32(std::size_t position, std::uint32_t value) { store(position, value); }

    // Room for `total` bytes in all, for a writer that knows its size beforehand.
    void reserve(std::size_t total) { bytes_.reserve(total); }

    std::size_t size() const { return bytes_.size(); }
    const Bytes& data() const { return bytes_; }
    Bytes take() { return std::exchange(bytes_, {}); }

private:
    template <std::unsigned_integral T>
    void append(T value)
    {
        zeros(sizeof(T));
        store(size() - sizeof(T), value);
    }

    template <std::unsigned_integral T>
    void store(std::size_t position, T value)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes_[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    Bytes bytes_;
};

} // namespace kv
