// The value of one column in one row, in 16 bytes. Numbers, dates, decimals and texts of up to 14 characters
// lie in the item itself. A longer text costs an allocation, unless a row store placed it in one of its blocks
// (GfRowStore::make_text), which the item then holds until it goes; a blob costs one.
#pragma once

#include "decimal/decimal.h"
#include "shared/date_time.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace kv {

struct GfOleItem;
class GfItemArena;

class GfItem {
public:
    enum class Kind : uint8_t { Null, Number, DateTime, Decimal, Text, Blob };

    GfItem() = default;
    explicit GfItem(double number) noexcept { store(Kind::Number, number); }
    explicit GfItem(const ShrDateTime& datetime) noexcept { store(Kind::DateTime, datetime); }
    explicit GfItem(const Decimal& decimal) noexcept { store(Kind::Decimal, decimal); }
    explicit GfItem(std::string_view text)
    {
        if (text.size() > capacity) {
            copy_long_text(text);
            return;
        }
        std::copy_n(text.data(), text.size(), bytes_);
        text_size_ = static_cast<uint8_t>(text.size());
        kind_ = Kind::Text;
    }
    explicit GfItem(std::shared_ptr<GfOleItem> blob); // copies of the item share the blob

    GfItem(const GfItem& other);
    GfItem(GfItem&& other) noexcept { swap(other); }
    GfItem& operator=(GfItem&& other) noexcept
    {
        swap(other);
        return *this;
    }
    GfItem& operator=(const GfItem& other)
    {
        GfItem copy(other);
        swap(copy);
        return *this;
    }
    // Inline, since a retrieve moves and drops millions of items that own nothing.
    ~GfItem()
    {
        if (owns_memory())
            release();
    }

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }

    // An item of another kind gives zero, an empty text or no blob.
    double number() const { return load<double>(Kind::Number); }
    ShrDateTime datetime() const { return load<ShrDateTime>(Kind::DateTime); }
    Decimal decimal() const { return load<Decimal>(Kind::Decimal); }
    std::string_view text() const; // valid until the item is changed or moved
    std::shared_ptr<GfOleItem> blob() const;
    // A long text or a blob, which the item frees when it goes.
    bool owns_memory() const { return text_size_ >= in_block || kind_ == Kind::Blob; }

private:
    friend class GfItemArena;

    static constexpr size_t capacity = 14;
    static constexpr uint8_t on_heap = 0xFF;
    static constexpr uint8_t in_block = 0xFE; // the characters lie in a block of a GfItemArena

    struct [[gnu::packed]] LongText {
        char* characters;
        uint32_t size;
    };
    using BlobBox = std::shared_ptr<GfOleItem>*;

    template <typename T>
    void store(Kind kind, const T& value) noexcept
    {
        static_assert(sizeof(T) <= capacity && std::is_trivially_copyable_v<T>);
        std::memcpy(bytes_, &value, sizeof(T));
        kind_ = kind;
    }

    template <typename T>
    T load(Kind kind) const
    {
        T value{};
        if (kind_ == kind)
            std::memcpy(&value, bytes_, sizeof(T));
        return value;
    }

    struct InBlock {};
    GfItem(InBlock, char* characters, uint32_t size)
    {
        store(Kind::Text, LongText{characters, size});
        text_size_ = in_block;
    }

    void copy_long_text(std::string_view text);
    void release();

    // The item is plain bytes that may point at what it owns, so it moves as a whole.
    void swap(GfItem& other) noexcept
    {
        char held[sizeof(GfItem)];
        std::memcpy(held, static_cast<void*>(this), sizeof(GfItem));
        std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(GfItem));
        std::memcpy(static_cast<void*>(&other), held, sizeof(GfItem));
    }

    alignas(double) char bytes_[capacity] = {};
    uint8_t text_size_ = 0; // or on_heap
    Kind kind_ = Kind::Null;
};

} // namespace kv
