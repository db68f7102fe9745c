// The table under every named collection of the object manager: variables, types, fields, routines.
//
// An entry keeps its index and its address for the life of the table, because compiled code names
// it by index. Removing one only marks it free. Names compare byte for byte and may repeat; they are
// found by hashing, and entries of one name are chained in the order of their declaration. The hash
// keys view the names held by the entries, so a copy of a table keys its own.
#pragma once

#include "typedefs/ids.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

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
    ObNamedTable() = default;
    ObNamedTable(ObNamedTable&&) noexcept = default;
    ObNamedTable& operator=(ObNamedTable&&) noexcept = default;
    ~ObNamedTable() = default;

    ObNamedTable(const ObNamedTable& other)
        : entries_(other.entries_)
    {
        rekey(other);
    }

    ObNamedTable& operator=(const ObNamedTable& other)
    {
        if (this != &other) {
            entries_ = other.entries_;
            rekey(other);
        }
        return *this;
    }

    struct Entry {
        std::string name;
        Value value{};
        int index = 0;
        int next_of_name = not_found;
        bool in_use = true;
    };

    // One more than the highest index handed out, free entries included.
    [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] bool in_use(int index) const { return index >= 0 && index < size() && entry(index).in_use; }
    [[nodiscard]] const std::string& name(int index) const { return entry(index).name; }
    Value& operator[](int index) { return entry(index).value; }
    const Value& operator[](int index) const { return entry(index).value; }

    // Null unless the index names an entry in use.
    Value* find(int index) { return in_use(index) ? &entry(index).value : nullptr; }
    [[nodiscard]] const Value* find(int index) const { return in_use(index) ? &entry(index).value : nullptr; }

    // Iteration visits free entries too.
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }

    // The first entry of that name, or not_found.
    [[nodiscard]] int reference(std::string_view name) const
    {
        const auto found = first_of_name_.find(name);
        return found == first_of_name_.end() ? not_found : found->second;
    }

    [[nodiscard]] int next_reference(int index) const { return entry(index).next_of_name; }

    // The first entry of that name, made when there is none.
    int declare(std::string_view name)
    {
        const int existing = reference(name);
        return existing != not_found ? existing : dup_declare(name);
    }

    // Always a new entry.
    int dup_declare(std::string_view name)
    {
        const int index = size();
        Entry& added = entries_.emplace_back();
        added.name = name;
        added.index = index;
        link(index);
        return index;
    }

    // Room for `count` more names without rehashing.
    void reserve(std::size_t count) { first_of_name_.reserve(first_of_name_.size() + count); }

    void rename(int index, std::string_view new_name)
    {
        unlink(index);
        entry(index).name = new_name;
        link(index);
    }

    void remove(int index)
    {
        if (!in_use(index))
            return;
        unlink(index);
        entry(index).in_use = false;
        entry(index).value = Value{};
    }

    void clear()
    {
        first_of_name_.clear();
        entries_.clear();
    }

private:
    Entry& entry(int index) { return entries_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const Entry& entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }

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
        if (first->second == not_found)
            first_of_name_.erase(first);
    }

    // The other table's first entries of each name, keyed by the names of this one's.
    void rekey(const ObNamedTable& other)
    {
        first_of_name_.clear();
        first_of_name_.reserve(other.first_of_name_.size());
        for (const auto& [key, first] : other.first_of_name_)
            first_of_name_.emplace(std::string_view(name(first)), first);
    }

    // Moving the deque keeps every entry where it is, so the keys stay valid.
    std::deque<Entry> entries_;
    std::unordered_map<std::string_view, int> first_of_name_;
};

} // namespace kv
