// Rows and the three buffers that hold them. Windows that share data share one GfRowStore.
//
// A row is 24 bytes in its buffer and 16 bytes a column, so five short columns cost 104 bytes. A store takes the
// items of the rows it makes from blocks of its own, and the characters of the long texts that it is given for
// them, so that a retrieve of a million rows allocates some thousands of blocks instead of millions of items and
// texts, and dropping them, in whatever order a sort left them, costs a count each. A block lives while any row or
// text in it does, in whatever store that row has gone to; a store none of whose rows has left it, and whose rows
// hold nothing but what it made for them, lets all its blocks go at once when it is cleared. Rows move with
// their buffer: keep an index or an id, never a reference, across a call that can run a script. What one window
// knows of a row (its place, its selection, its group breaks) is that window's to keep.
#pragma once

#include "gf/definition/item.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

// Blocks of items for rows, each aligned on its size so that an item finds its block's header. The first blocks of
// an arena come from the heap; one that goes on to fill many takes them from regions mapped apart.
class GfItemArena {
public:
    GfItemArena();
    GfItemArena(const GfItemArena&) = delete;
    GfItemArena& operator=(const GfItemArena&) = delete;
    ~GfItemArena();

    // Null items, or nullptr when a block cannot hold that many.
    GfItem* allocate(int count);
    // Destroys the items, which allocate() gave, and frees their block when no row holds it any more.
    static void release(GfItem* items, int count);

    // A text item whose characters, if they do not fit in the item, lie in a block. Whoever takes it may keep it
    // anywhere, so an arena that has given one is never dropped whole.
    GfItem text_item(std::string_view text)
    {
        return text.size() <= GfItem::capacity ? GfItem(text) : long_text_item(text, true);
    }
    // The same, for a row of this arena only, where nothing else can hold it.
    GfItem row_text_item(std::string_view text)
    {
        return text.size() <= GfItem::capacity ? GfItem(text) : long_text_item(text, false);
    }
    // What the item holding text_item()'s characters calls when it goes.
    static void let_go_text(const char* characters);

    // Whether `rows` are all the rows still alive that have items from this arena, and they hold nothing but those
    // items and the texts that it made for them: then dropping its blocks whole frees what destroying each row would.
    bool holds_only(size_t rows) const;
    // Frees every block, with the rows' items and texts in them. Their rows must be forgotten, never destroyed.
    void drop_all() noexcept;

    // A row of an arena was given an item that owns memory, or an original: its arena cannot be dropped whole.
    static void note_owner(const GfItem* row_items);
    // Whether the row's items came from this arena.
    bool made(const GfItem* row_items) const;

private:
    struct Block;
    struct Ledger;
    Block& room_for(size_t items);
    Block* new_block();
    GfItem long_text_item(std::string_view text, bool may_leave);
    bool is_own_item(const GfItem& item) const; // owns nothing, or is a text in this arena's blocks

    Ledger* ledger_;
    Block* current_ = nullptr; // held by the arena too, until another takes its place

    friend struct GfRowStore;
};

class GfRow {
public:
    GfRow() = default;
    explicit GfRow(int columns, uint32_t id = 0);
    GfRow(GfItemArena& arena, int columns, uint32_t id);

    // Inline and by exchange, since inserting or deleting near the top moves every row after it.
    GfRow(GfRow&& other) noexcept { swap(other); }
    GfRow& operator=(GfRow&& other) noexcept
    {
        swap(other);
        return *this;
    }
    ~GfRow()
    {
        if (items_) // not moved from
            release_items();
    }

    uint32_t id() const { return id_; } // stays with the row through sorting, filtering and deleting
    int column_count() const { return column_count_; }

    // Columns count from 1. One that the row does not have reads as null and is not written.
    const GfItem& item(int column) const { return has(column) ? items_[index_of(column)] : null_item; }

    // Stores a value as if it had been fetched: no flag changes and no original is kept.
    void put(int column, GfItem item)
    {
        if (!has(column))
            return;
        if (item.owns_memory())
            note_owner();
        items_[index_of(column)] = std::move(item);
    }

    // The same, building the item in its place from what cannot fail.
    template <typename... Arguments>
        requires std::is_nothrow_constructible_v<GfItem, Arguments...>
    void emplace(int column, Arguments&&... arguments)
    {
        if (!has(column))
            return;
        GfItem* slot = &items_[index_of(column)];
        slot->~GfItem();
        new (slot) GfItem(std::forward<Arguments>(arguments)...);
        if (slot->owns_memory())
            note_owner();
    }

    // Stores a value as an edit. The first edit of a column of a row that is not new keeps the old value.
    void edit(int column, GfItem item, bool is_key);

    bool is_item_modified(int column) const;
    const GfItem& original(int column) const; // the current item when it was not edited
    void keep_original(int column);           // marks the item as modified without changing it
    void keep_original(int column, GfItem original);
    void forget_original(int column);
    void forget_originals() { originals_.reset(); }

private:
    static const GfItem null_item;

    // Bit-fields have no references to swap through.
    struct Flags {
        bool is_new, modified, key_changed, left_out_of_aggregates;
    };
    Flags flags() const { return {is_new, modified, key_changed, left_out_of_aggregates}; }
    void set_flags(const Flags& flags)
    {
        is_new = flags.is_new;
        modified = flags.modified;
        key_changed = flags.key_changed;
        left_out_of_aggregates = flags.left_out_of_aggregates;
    }

    void swap(GfRow& other) noexcept
    {
        std::swap(items_, other.items_);
        std::swap(in_arena_, other.in_arena_);
        std::swap(originals_, other.originals_);
        std::swap(id_, other.id_);
        std::swap(column_count_, other.column_count_);
        const Flags held = flags();
        set_flags(other.flags());
        other.set_flags(held);
    }
    static size_t index_of(int column) { return static_cast<size_t>(column - 1); }
    bool has(int column) const { return column >= 1 && column <= column_count_; }
    void release_items();
    void note_owner() const
    {
        if (in_arena_)
            GfItemArena::note_owner(items_);
    }
    // An item that its arena made for this row, and that nothing else can hold.
    void place_own(int column, GfItem&& item)
    {
        GfItem* slot = &items_[index_of(column)];
        slot->~GfItem();
        new (slot) GfItem(std::move(item));
    }

    friend class GfRows;
    friend struct GfRowStore;

    GfItem* items_ = nullptr;
    std::unique_ptr<std::optional<GfItem>[]> originals_;
    uint32_t id_ = 0;
    uint16_t column_count_ = 0;
    bool in_arena_ = false; // whose items_ are from a GfItemArena

public:                      // last, where they take no room
    bool is_new : 1 = false; // inserted or imported, not retrieved
    bool modified : 1 = false;
    bool key_changed : 1 = false;
    bool left_out_of_aggregates : 1 = false; // it is being deleted
};

// A buffer's storage. A large one is mapped apart and filled with pages in one call, and grows by having its pages
// moved to a longer mapping, so that its rows are never copied and it takes no fault for each page.
void* allocate_row_storage(size_t bytes);
void free_row_storage(void* storage, size_t bytes) noexcept;
// Storage of `new_bytes` that begins with the first `used` of the `bytes` at `storage`, which is then gone.
void* resize_row_storage(void* storage, size_t bytes, size_t used, size_t new_bytes);
// The bytes that buffers and blocks of items hold in mappings of their own, which the heap does not count.
size_t mapped_row_storage();

// The rows of one buffer, in order. It has the interface of a vector, and its rows move as plain bytes, since a row
// holds nothing that points into itself.
class GfRows {
public:
    using value_type = GfRow;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using reference = GfRow&;
    using const_reference = const GfRow&;
    using pointer = GfRow*;
    using const_pointer = const GfRow*;
    using iterator = GfRow*;
    using const_iterator = const GfRow*;

    GfRows() = default;
    GfRows(GfRows&& other) noexcept
        : rows_(std::exchange(other.rows_, nullptr))
        , size_(std::exchange(other.size_, 0))
        , capacity_(std::exchange(other.capacity_, 0))
    {
    }
    GfRows& operator=(GfRows&& other) noexcept
    {
        GfRows gone(std::move(*this));
        swap(other);
        return *this;
    }
    ~GfRows();

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    GfRow* data() { return rows_; }
    const GfRow* data() const { return rows_; }
    GfRow* begin() { return rows_; }
    GfRow* end() { return rows_ + size_; }
    const GfRow* begin() const { return rows_; }
    const GfRow* end() const { return rows_ + size_; }
    const GfRow* cbegin() const { return rows_; }
    const GfRow* cend() const { return rows_ + size_; }
    GfRow& operator[](size_t index) { return rows_[index]; }
    const GfRow& operator[](size_t index) const { return rows_[index]; }
    GfRow& front() { return rows_[0]; }
    const GfRow& front() const { return rows_[0]; }
    GfRow& back() { return rows_[size_ - 1]; }
    const GfRow& back() const { return rows_[size_ - 1]; }

    void reserve(size_t count)
    {
        if (count > capacity_)
            reallocate(count);
    }
    void shrink_to_fit()
    {
        if (size_ < capacity_)
            reallocate(size_);
    }
    void resize(size_t count);
    void clear() noexcept { erase(begin(), end()); }
    void swap(GfRows& other) noexcept
    {
        std::swap(rows_, other.rows_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    void push_back(GfRow&& row);
    template <typename... Arguments>
    GfRow& emplace_back(Arguments&&... arguments)
    {
        if (size_ < capacity_)
            return *new (rows_ + size_++) GfRow(std::forward<Arguments>(arguments)...);
        GfRow row(std::forward<Arguments>(arguments)...); // which may be made of a row of this buffer
        grow(size_ + 1);
        return *new (rows_ + size_++) GfRow(std::move(row));
    }
    void pop_back() noexcept { rows_[--size_].~GfRow(); }
    GfRow* insert(const GfRow* place, GfRow&& row);
    GfRow* erase(const GfRow* place) { return erase(place, place + 1); }
    GfRow* erase(const GfRow* first, const GfRow* last) noexcept;

private:
    void grow(size_t count) { reallocate(std::max(count, capacity_ * 2)); }
    void reallocate(size_t count);
    // Frees the storage without destroying the rows, whose items went with their arena.
    void abandon() noexcept;

    GfRow* rows_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;

    friend struct GfRowStore;
};

// Removes the rows that the predicate picks, keeping the order of the others.
template <typename Predicate>
size_t erase_if(GfRows& rows, Predicate picks)
{
    GfRow* kept = std::remove_if(rows.begin(), rows.end(), picks);
    const auto count = static_cast<size_t>(rows.end() - kept);
    rows.erase(kept, rows.end());
    return count;
}

enum class GfBuffer : uint8_t { Primary = 0, Delete = 1, Filter = 2 };

// A row moves only among the buffers of the store that made it, and out of them only to be destroyed: that is how the
// store knows when it can drop its rows without visiting each.
struct GfRowStore {
    GfRows primary, deleted, filtered;
    uint32_t last_id = 0;
    uint32_t edit_count = 0; // raised whenever an item of a row in a buffer is replaced

    GfRowStore() = default;
    GfRowStore(const GfRowStore&) = delete;
    GfRowStore& operator=(const GfRowStore&) = delete;
    ~GfRowStore() { clear(); }

    GfRows& buffer(GfBuffer which);
    GfRow make_row(int columns) { return GfRow(arena_, columns, ++last_id); } // all null, in no buffer yet
    // The same, made in its place at the end of the primary buffer.
    GfRow& append_row(int columns) { return primary.emplace_back(arena_, columns, ++last_id); }
    GfItem make_text(std::string_view text) { return arena_.text_item(text); } // for a row of this store
    // Places a text in a row, in this store's blocks when this store made the row.
    void put_text(GfRow& row, int column, std::string_view text);
    void clear();

private:
    bool rows_are_plain() const;

    GfItemArena arena_;
};

} // namespace kv
