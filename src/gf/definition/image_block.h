// The container of a compiled Gridform: "DAV03.00", a 32-bit count, and that many blocks, each a 16-bit length and
// its bytes. A block refers to another by its number, counted from 1; 0 is none.
//
// The layouts are described once, by calls on a GfImageBlock that go both ways: while saving they store a field in
// the block, and while loading they fill the field from it. Loading trusts nothing. A length, an offset or a
// reference that does not fit throws GfImageError, and no block can be entered twice, which rules out cycles.
#pragma once

#include "gf/definition/expr.h"
#include "shared/byte_stream.h"

#include <memory_resource>

namespace kv {

struct GfImageError {};

inline void gf_image_check(bool condition)
{
    if (!condition)
        throw GfImageError{};
}

class GfImageBlock;

// One bit of a flag byte.
struct GfImageFlag {
    size_t offset;
    uint8_t mask;
};

class GfImage {
    static constexpr size_t saved_memory_start = 16384;

public:
    GfImage() = default;               // to save into
    explicit GfImage(ByteSpan stream); // to load from; the blocks are read where they lie, so it must outlive this

    bool loading() const { return loading_; }
    GfImageBlock first_block();
    Bytes stream() const;

private:
    friend class GfImageBlock;
    GfImageBlock enter(uint32_t number);

    size_t block_count() const { return loading_ ? loaded_.size() : saved_.size(); }

    using SavedBlock = std::pmr::vector<uint8_t>;

    bool loading_ = false;
    // The blocks being saved last as long as the image, so they come from one growing buffer.
    std::pmr::monotonic_buffer_resource saved_memory_{saved_memory_start};
    std::pmr::vector<SavedBlock> saved_{&saved_memory_};
    std::vector<ByteSpan> loaded_;
    std::vector<bool> entered_;
};

class GfImageBlock {
public:
    GfImageBlock(GfImage& image, uint32_t number, size_t base = 0)
        : image_(&image)
        , number_(number)
        , base_(base)
    {
    }

    bool loading() const { return image_->loading(); }
    uint32_t number() const { return number_; }
    size_t block_count() const { return image_->block_count(); } // in the whole image

    // The same block, with offsets counted from an embedded record.
    GfImageBlock at(size_t offset) const { return {*image_, number_, base_ + offset}; }
    GfImageBlock sibling(uint32_t number) const { return {*image_, number}; }

    // Sets the length, or checks it. While saving, fields may be stored before it is set.
    void length(size_t bytes) const;

    // A 16-bit count of items, and with it the length; a loaded vector gets that size.
    template <typename T>
    void items(size_t count_offset, std::vector<T>& vector, size_t head_size, size_t item_size) const
    {
        auto count = static_cast<uint16_t>(vector.size());
        gf_image_check(count == vector.size());
        plain(count_offset, count);
        length(head_size + item_size * count);
        if (loading())
            vector.resize(count);
    }

    // An integer or enumeration, as wide as `Stored` or else as itself.
    template <typename Stored = void, typename T>
    void plain(size_t offset, T& field) const
    {
        using Width = std::conditional_t<std::is_void_v<Stored>, T, Stored>;
        const uint64_t bits = integer(offset, sizeof(Width), static_cast<uint64_t>(field));
        if (loading())
            field = static_cast<T>(static_cast<Width>(bits));
    }

    // A field that follows from others. It is saved, and not looked at when loading.
    template <typename Stored>
    void derived(size_t offset, int64_t value) const
    {
        integer(offset, sizeof(Stored), static_cast<uint64_t>(value));
    }

    void bit(size_t offset, uint8_t mask, bool& field) const;
    void bit(GfImageFlag flag, bool& field) const { bit(flag.offset, flag.mask, field); }
    void real(size_t offset, double& field) const;
    void datetime(size_t offset, ShrDateTime& field) const;
    void raw(size_t offset, std::span<uint8_t> field) const;
    void characters(size_t offset, std::string& field) const; // the rest of the block, with a terminating zero

    // A reference to a block that only this one owns. Saving makes the block when it is `present`.
    std::optional<GfImageBlock> child(size_t offset, bool present) const;
    GfImageBlock required_child(size_t offset) const;

    // A reference to a block that is already known.
    void link(size_t offset, uint32_t number) const;

    // A reference to a string block. An empty name is saved as none.
    void text(size_t offset, GfText& field) const;
    void name(size_t offset, std::string& field) const;
    void required_text(size_t offset, std::string& field) const;

private:
    ByteSpan contents() const { return loading() ? image_->loaded_[number_ - 1] : image_->saved_[number_ - 1]; }
    GfImage::SavedBlock& saved() const { return image_->saved_[number_ - 1]; }
    uint64_t integer(size_t offset, size_t width, uint64_t value) const;

    GfImage* image_;
    uint32_t number_;
    size_t base_;
};

} // namespace kv
