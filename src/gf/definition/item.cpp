// The items that own something: long texts and blobs.
#include "gf/definition/item.h"

#include "gf/definition/row_store.h"

#include <algorithm>

namespace kv {

// Makes, copies and frees what an item owns, with text_size_ and kind_ telling which form its
// bytes have.
static_assert(sizeof(GfItem) == 16);

// The characters have no closing zero; the size is kept beside the pointer.
void GfItem::copy_long_text(std::string_view text)
{
    char* characters = new char[text.size()];
    std::ranges::copy(text, characters);
    store(Kind::Text, LongText{characters, static_cast<uint32_t>(text.size())});
    text_size_ = on_heap;
}

GfItem::GfItem(std::shared_ptr<GfOleItem> blob)
{
    if (blob)
        store(Kind::Blob, new std::shared_ptr<GfOleItem>(std::move(blob)));
}

// A long text gets its own heap copy, even if the source lies in an arena block. A blob gets a new
// box that shares the same object.
GfItem::GfItem(const GfItem& other)
{
    if (other.kind_ == Kind::Text) {
        *this = GfItem(other.text());
    } else if (other.kind_ == Kind::Blob) {
        *this = GfItem(other.blob());
    } else {
        std::ranges::copy(other.bytes_, bytes_);
        kind_ = other.kind_;
    }
}

void GfItem::release()
{
    if (text_size_ == on_heap)
        delete[] load<LongText>(Kind::Text).characters;
    else if (text_size_ == in_block)
        GfItemArena::let_go_text(load<LongText>(Kind::Text).characters);
    // For a text, load gives null here, and the delete does nothing.
    delete load<BlobBox>(Kind::Blob);
}

std::string_view GfItem::text() const
{
    if (text_size_ < in_block)
        return {bytes_, text_size_};
    const auto text = load<LongText>(Kind::Text);
    return {text.characters, text.size};
}

std::shared_ptr<GfOleItem> GfItem::blob() const
{
    const auto box = load<BlobBox>(Kind::Blob);
    return box ? *box : nullptr;
}

} // namespace kv
