// The value of one column in one row, in 16 bytes. Numbers, dates, decimals and texts of up to 14 characters
// lie in the item itself; only longer texts and blobs cost an allocation.
#pragma once

#include "decimal/decimal.h"
#include "shared/date_time.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace kv {

struct GfOleItem;

class GfItem {
public:
    enum class Kind : uint8_t { Null, Number, DateTime, Decimal, Text, Blob };

    GfItem() = default;
    explicit GfItem(double number) { store(Kind::Number, number); }
    explicit GfItem(const ShrDateTime& datetime) { store(Kind::DateTime, datetime); }
    explicit GfItem(const Decimal& decimal) { store(Kind::Decimal, decimal); }
    explicit GfItem(std::string_view text);
    explicit GfItem(std::shared_ptr<GfOleItem> blob); // copies of the item share the blob

    GfItem(const GfItem& other);
    GfItem(GfItem&& other) noexcept { swap(other); }
    GfItem& operator=(GfItem other) noexcept;
    ~GfItem();

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }

    // An item of another kind gives zero, an empty text or no blob.
    double number() const { return load<double>(Kind::Number); }
    ShrDateTime datetime() const { return load<ShrDateTime>(Kind::DateTime); }
    Decimal decimal() const { return load<Decimal>(Kind::Decimal); }
    std::string_view text() const; // valid until the item is changed or moved
    std::shared_ptr<GfOleItem> blob() const;

private:
    static constexpr size_t capacity = 14;
    static constexpr uint8_t on_heap = 0xFF;

    struct [[gnu::packed]] LongText {
        char* characters;
        uint32_t size;
    };
    using BlobBox = std::shared_ptr<GfOleItem>*;

    template <typename T>
    void store(Kind kind, const T& value)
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

    void swap(GfItem& other) noexcept;

    alignas(double) char bytes_[capacity] = {};
    uint8_t text_size_ = 0; // or on_heap
    Kind kind_ = Kind::Null;
};

} // namespace kv
