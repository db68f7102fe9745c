// The table under every named collection of the object manager: variables, types, fields, routines.
//
// An entry keeps its index and its address for the life of the table, because compiled code names
// it by index. Removing one only marks it free. Names compare byte for byte and may repeat; they are
// found by hashing, and entries of one name are chained in the order of their declaration. The hash
// keys view the names held by the entries, so a copy of a table keys its own.
//
// Entries lie in blocks that never move: a first block as large as the table was said to need, then
// blocks that double. An empty table holds no memory, and one filled to the size it reserved holds
// one block. Most tables of a group that is read are only ever reached by index, so the hash is made
// when a name is first looked for, from the entries in the order of their indexes; the chains then
// come out as declaring them one by one would have made them.
#pragma once

#include "typedefs/ids.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv {

// Lets a map keyed by std::string be searched with a std::string_view.
struct ObNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

template <typename Value>
using ObNameMap = std::unordered_map<std::string, Value, ObNameHash, std::equal_to<>>;

template <typename Value>
class ObNamedTable {
public:
    struct Entry {
        std::string name;
        Value value{};
        int index = 0;
        int next_of_name = not_found;
        bool in_use = true;
    };

private:
    template <bool IsConst>
    class Cursor {
    public:
        using Table = std::conditional_t<IsConst, const ObNamedTable, ObNamedTable>;
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<IsConst, const Entry&, Entry&>;
        using pointer = std::conditional_t<IsConst, const Entry*, Entry*>;

        Cursor() = default;
        Cursor(Table* table, int index)
            : table_(table)
            , index_(index)
        {
        }
        operator Cursor<true>() const { return {table_, index_}; }

        reference operator*() const { return table_->entry(index_); }
        pointer operator->() const { return &table_->entry(index_); }
        reference operator[](difference_type n) const { return table_->entry(index_ + static_cast<int>(n)); }
        Cursor& operator++() { return ++index_, *this; }
        Cursor operator++(int) { return {table_, index_++}; }
        Cursor& operator--() { return --index_, *this; }
        Cursor operator--(int) { return {table_, index_--}; }
        Cursor& operator+=(difference_type n) { return index_ += static_cast<int>(n), *this; }
        Cursor& operator-=(difference_type n) { return index_ -= static_cast<int>(n), *this; }
        friend Cursor operator+(Cursor at, difference_type n) { return at += n; }
        friend Cursor operator+(difference_type n, Cursor at) { return at += n; }
        friend Cursor operator-(Cursor at, difference_type n) { return at -= n; }
        friend difference_type operator-(Cursor a, Cursor b) { return a.index_ - b.index_; }
        friend bool operator==(Cursor a, Cursor b) { return a.index_ == b.index_; }
        friend auto operator<=>(Cursor a, Cursor b) { return a.index_ <=> b.index_; }

    private:
        Table* table_ = nullptr;
        int index_ = 0;
    };

public:
    using iterator = Cursor<false>;
    using const_iterator = Cursor<true>;

    ObNamedTable() = default;
    ~ObNamedTable() { clear(); }

    ObNamedTable(ObNamedTable&& other) noexcept
        : first_(std::exchange(other.first_, nullptr))
        , first_capacity_(std::exchange(other.first_capacity_, 0))
        , size_(std::exchange(other.size_, 0))
        , more_(std::move(other.more_))
        , first_of_name_(std::move(other.first_of_name_))
        , indexed_(std::exchange(other.indexed_, false))
    {
        other.more_.clear();
        other.first_of_name_.clear();
    }

    ObNamedTable& operator=(ObNamedTable&& other) noexcept
    {
        if (this != &other) {
            clear();
            first_ = std::exchange(other.first_, nullptr);
            first_capacity_ = std::exchange(other.first_capacity_, 0);
            size_ = std::exchange(other.size_, 0);
            more_ = std::move(other.more_);
            other.more_.clear();
            first_of_name_ = std::move(other.first_of_name_);
            other.first_of_name_.clear();
            indexed_ = std::exchange(other.indexed_, false);
        }
        return *this;
    }

    ObNamedTable(const ObNamedTable& other) { copy_from(other); }

    ObNamedTable& operator=(const ObNamedTable& other)
    {
        if (this != &other) {
            clear();
            copy_from(other);
        }
        return *this;
    }

    // One more than the highest index handed out, free entries included.
    [[nodiscard]] int size() const { return size_; }
    [[nodiscard]] bool in_use(int index) const { return index >= 0 && index < size() && entry(index).in_use; }
    [[nodiscard]] const std::string& name(int index) const { return entry(index).name; }
    Value& operator[](int index) { return entry(index).value; }
    const Value& operator[](int index) const { return entry(index).value; }

    // Null unless the index names an entry in use.
    Value* find(int index) { return in_use(index) ? &entry(index).value : nullptr; }
    [[nodiscard]] const Value* find(int index) const { return in_use(index) ? &entry(index).value : nullptr; }

    // Iteration visits free entries too.
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size_}; }

    // The first entry of that name, or not_found.
    [[nodiscard]] int reference(std::string_view name) const
    {
        index_names();
        const auto found = first_of_name_.find(name);
        return found == first_of_name_.end() ? not_found : found->second;
    }

    [[nodiscard]] int next_reference(int index) const
    {
        index_names();
        return entry(index).next_of_name;
    }

    // The first entry of that name, made when there is none.
    int declare(std::string_view name)
    {
        const int existing = reference(name);
        return existing != not_found ? existing : dup_declare(name);
    }

    // Always a new entry.
    int dup_declare(std::string_view name)
    {
        const int index = size_;
        Entry& added = *std::construct_at(place_for(index));
        ++size_;
        added.name = name;
        added.index = index;
        if (indexed_)
            link(index);
        return index;
    }

    // Room for `count` more entries without another block.
    void reserve(std::size_t count)
    {
        if (size_ == 0 && first_capacity_ == 0 && count > 0) {
            first_capacity_ = static_cast<int>(count);
            first_ = allocator().allocate(count);
        }
        if (indexed_)
            first_of_name_.reserve(first_of_name_.size() + count);
    }

    void rename(int index, std::string_view new_name)
    {
        // Renaming puts the entry last among those of its new name, which indexing later would not.
        index_names();
        unlink(index);
        entry(index).name = new_name;
        link(index);
    }

    void remove(int index)
    {
        if (!in_use(index))
            return;
        if (indexed_)
            unlink(index);
        entry(index).in_use = false;
        entry(index).value = Value{};
    }

    void clear()
    {
        first_of_name_.clear();
        indexed_ = false;
        for (int index = 0; index < size_; ++index)
            std::destroy_at(&entry(index));
        if (first_)
            allocator().deallocate(first_, static_cast<std::size_t>(first_capacity_));
        for (std::size_t block = 0; block < more_.size(); ++block)
            allocator().deallocate(more_[block], block_capacity(block));
        first_ = nullptr;
        first_capacity_ = 0;
        size_ = 0;
        more_.clear();
    }

private:
    static constexpr int smallest_block = 4;

    static std::allocator<Entry> allocator() { return {}; }

    // The blocks after the first double from the size of the first, rounded up to a power of two.
    [[nodiscard]] int block_shift() const
    {
        return std::countr_zero(std::bit_ceil(static_cast<unsigned>(std::max(first_capacity_, smallest_block))));
    }
    [[nodiscard]] std::size_t block_capacity(std::size_t block) const
    {
        return std::size_t{1} << (block_shift() + block);
    }

    // Of an index past the first block: its block and its place there.
    [[nodiscard]] std::pair<std::size_t, std::size_t> locate(int index) const
    {
        const int shift = block_shift();
        const auto past = static_cast<unsigned>(index - first_capacity_);
        const auto block = static_cast<std::size_t>(std::bit_width((past >> shift) + 1) - 1);
        return {block, past - ((std::size_t{1} << (shift + block)) - (std::size_t{1} << shift))};
    }

    Entry& entry(int index)
    {
        if (index < first_capacity_)
            return first_[index];
        const auto [block, offset] = locate(index);
        return more_[block][offset];
    }
    [[nodiscard]] const Entry& entry(int index) const { return const_cast<ObNamedTable*>(this)->entry(index); }

    // Uninitialised room for the entry at `index`, which is the next one.
    Entry* place_for(int index)
    {
        if (first_capacity_ == 0) {
            first_capacity_ = smallest_block;
            first_ = allocator().allocate(smallest_block);
        }
        if (index < first_capacity_)
            return first_ + index;
        const auto [block, offset] = locate(index);
        if (block == more_.size())
            more_.push_back(allocator().allocate(block_capacity(block)));
        return more_[block] + offset;
    }

    void copy_from(const ObNamedTable& other)
    {
        reserve(static_cast<std::size_t>(other.size_));
        for (int index = 0; index < other.size_; ++index) {
            std::construct_at(place_for(index), other.entry(index));
            ++size_;
        }
        if (other.indexed_) {
            first_of_name_.reserve(other.first_of_name_.size());
            for (const auto& [key, first] : other.first_of_name_)
                first_of_name_.emplace(std::string_view(name(first)), first);
            indexed_ = true;
        }
    }

    // Makes the hash of names, once, from the entries in use in the order of their indexes.
    // It changes only the hash and the chains, which live apart from the table's own fields.
    void index_names() const
    {
        if (indexed_)
            return;
        indexed_ = true;
        first_of_name_.reserve(static_cast<std::size_t>(size_));
        for (int index = 0; index < size_; ++index) {
            if (entry(index).in_use)
                const_cast<ObNamedTable*>(this)->link(index);
        }
    }

    void link(int index)
    {
        int* place = &first_of_name_.try_emplace(std::string_view(name(index)), not_found).first->second;
        while (*place != not_found)
            place = &entry(*place).next_of_name;
        *place = index;
    }

    void unlink(int index)
    {
        const auto first = first_of_name_.find(name(index));
        int* place = &first->second;
        while (*place != index)
            place = &entry(*place).next_of_name;
        *place = entry(index).next_of_name;
        entry(index).next_of_name = not_found;
        if (first->second == not_found) {
            first_of_name_.erase(first);
        } else if (first->first.data() == name(index).data()) {
            // The key viewed the name of the entry leaving, which may be renamed: it views the next one's now.
            auto node = first_of_name_.extract(first);
            node.key() = name(node.mapped());
            first_of_name_.insert(std::move(node));
        }
    }

    Entry* first_ = nullptr;
    int first_capacity_ = 0;
    int size_ = 0;
    std::vector<Entry*> more_;
    mutable std::unordered_map<std::string_view, int> first_of_name_;
    mutable bool indexed_ = false;
};

} // namespace kv
