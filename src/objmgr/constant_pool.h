// The literal data of a routine or a group, addressed by 15-bit offsets.
//
// A pool only grows, and is read-only once its code is compiled. Data lies unaligned, and a pool may
// come from a damaged file, so every read copies and is checked: beyond the end it yields zeros.
//
// Interning reuses the first place where the bytes already lie, wherever that is. A small pool is simply
// searched. A large one also keeps, for each run of four bytes, the places where it starts in the order of
// the pool, so that a search visits only those and interning costs about the same however full it is.
#pragma once

#include "typedefs/ids.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kv {

class ObConstPool {
public:
    static constexpr std::size_t max_length = 0x7FFF;

    ObConstPool();
    explicit ObConstPool(std::string bytes);
    // A copy makes its own index when it needs one.
    ObConstPool(const ObConstPool& other);
    ObConstPool& operator=(const ObConstPool& other);
    ObConstPool(ObConstPool&&) noexcept;
    ObConstPool& operator=(ObConstPool&&) noexcept;
    ~ObConstPool();

    [[nodiscard]] std::size_t length() const { return bytes_.size(); }
    [[nodiscard]] std::string_view bytes() const { return bytes_; }

    // The offset of a new copy of the data; nothing when the pool is full.
    std::optional<ObConstOffset> add(std::string_view data);
    // Like add, but reuses equal bytes. Only for data that is never edited in place.
    std::optional<ObConstOffset> intern(std::string_view data);
    // Interns the text with a terminating zero.
    std::optional<ObConstOffset> intern_text(std::string_view text);

    // Readers ignore bit 15 of the offset.
    [[nodiscard]] std::string_view bytes_at(ObConstOffset offset) const;
    [[nodiscard]] std::string_view text_at(ObConstOffset offset) const;

    template <typename T>
    [[nodiscard]] T read(ObConstOffset offset) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T result{};
        const std::string_view source = bytes_at(offset);
        if (source.size() >= sizeof(T))
            std::memcpy(&result, source.data(), sizeof(T));
        return result;
    }

    // Drops what was added since the pool had that length.
    void truncate(std::size_t length);

private:
    class RunIndex;

    std::string bytes_;
    std::unique_ptr<RunIndex> runs_; // once the pool is large
};

// The bytes of a number or a plain record, to add to a pool.
template <typename T>
std::string_view ob_bytes_of(const T& datum)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const char*>(&datum), sizeof(T)};
}

inline std::optional<ObConstOffset> OB_ADD_CONST_DATA(ObConstPool& pool, std::string_view data)
{
    return pool.add(data);
}

} // namespace kv
