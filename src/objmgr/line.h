// Lines of ancestors: a class, then its ancestors, nearest first.
//
// Lines are kept in trunks, root first, and a line is a stretch of its trunk. A class's line is its ancestor's
// line with the class at the near end, so a class whose ancestor's line ends its trunk grows that trunk instead of
// copying it: the lines of a chain of N classes take O(N) memory, not O(N squared). A trunk only ever grows at its
// near end and its classes never move, so a line, its iterators and references into it stay valid while other
// walks grow the trunk. A trunk also lists the groups that the walks of its lines resolved through, each once,
// in the order first reached; a line's groups are the first so many of them.
#pragma once

#include "objmgr/types.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace kv {

// How the line that ends at a place was laid, and when it was last found to hold: while the context's
// class_epoch is `epoch` and none of its first `group_count` groups was replaced after `walked_at`.
struct ObLineLaid {
    std::uint32_t epoch = 0;
    std::uint64_t walked_at = 0;
    std::uint64_t checked_at = 0; // no replacement stamped before this one affects the line
    std::size_t group_count = 0;
    bool dropped = false; // found not to hold
};

class ObLineTrunk {
public:
    [[nodiscard]] std::size_t size() const { return size_; }
    // Counted from the root.
    [[nodiscard]] const ObClass& operator[](std::size_t place) const
    {
        const std::size_t slot = place + first_block;
        const int block = std::bit_width(slot) - first_block_bits;
        return blocks_[static_cast<std::size_t>(block)][slot - (first_block << block)];
    }
    void push_back(ObClass generation, const ObLineLaid& laid = ObLineLaid());
    [[nodiscard]] ObLineLaid& laid(std::size_t place) { return laid_[place]; }

    [[nodiscard]] const ObGroupList& groups() const { return groups_; }
    void add_group(ObGroupIndex index) { groups_.add(index); }

    // A trunk of the first `length` classes, with how their lines were laid, and first `group_count` groups of
    // this one.
    [[nodiscard]] std::shared_ptr<ObLineTrunk> copy_of_start(std::size_t length, std::size_t group_count) const;

private:
    // Each block is twice the size of the one before, so a short line costs little and a long one few blocks.
    static constexpr std::size_t first_block = 8;
    static constexpr int first_block_bits = std::bit_width(first_block);

    std::vector<std::unique_ptr<ObClass[]>> blocks_;
    std::size_t size_ = 0;
    std::vector<ObLineLaid> laid_;
    ObGroupList groups_;
};

// Walks a trunk by place, so that it stays valid while the trunk grows.
class ObTrunkIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = ObClass;
    using difference_type = std::ptrdiff_t;
    using pointer = const ObClass*;
    using reference = const ObClass&;

    ObTrunkIterator() = default;
    ObTrunkIterator(const ObLineTrunk* trunk, std::size_t place)
        : trunk_(trunk)
        , place_(static_cast<difference_type>(place))
    {
    }

    reference operator*() const { return (*trunk_)[static_cast<std::size_t>(place_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type offset) const { return *(*this + offset); }
    ObTrunkIterator& operator++()
    {
        ++place_;
        return *this;
    }
    ObTrunkIterator operator++(int) { return {trunk_, static_cast<std::size_t>(place_++)}; }
    ObTrunkIterator& operator--()
    {
        --place_;
        return *this;
    }
    ObTrunkIterator operator--(int) { return {trunk_, static_cast<std::size_t>(place_--)}; }
    ObTrunkIterator& operator+=(difference_type offset)
    {
        place_ += offset;
        return *this;
    }
    ObTrunkIterator& operator-=(difference_type offset)
    {
        place_ -= offset;
        return *this;
    }
    friend ObTrunkIterator operator+(ObTrunkIterator at, difference_type offset) { return at += offset; }
    friend ObTrunkIterator operator+(difference_type offset, ObTrunkIterator at) { return at += offset; }
    friend ObTrunkIterator operator-(ObTrunkIterator at, difference_type offset) { return at -= offset; }
    friend difference_type operator-(const ObTrunkIterator& a, const ObTrunkIterator& b) { return a.place_ - b.place_; }
    friend bool operator==(const ObTrunkIterator& a, const ObTrunkIterator& b) { return a.place_ == b.place_; }
    friend auto operator<=>(const ObTrunkIterator& a, const ObTrunkIterator& b) { return a.place_ <=> b.place_; }

private:
    const ObLineTrunk* trunk_ = nullptr;
    difference_type place_ = 0;
};

// A stretch of a trunk, nearest first, read as a span is read. It does not keep its trunk alive.
class ObLineView {
public:
    using iterator = std::reverse_iterator<ObTrunkIterator>;

    ObLineView() = default;
    // The classes at places low to high, high excluded.
    ObLineView(const ObLineTrunk* trunk, std::size_t low, std::size_t high)
        : trunk_(trunk)
        , low_(low)
        , high_(high)
    {
    }

    [[nodiscard]] std::size_t size() const { return high_ - low_; }
    [[nodiscard]] bool empty() const { return high_ == low_; }
    [[nodiscard]] const ObClass& operator[](std::size_t depth) const { return (*trunk_)[high_ - 1 - depth]; }
    [[nodiscard]] const ObClass& front() const { return (*this)[0]; }
    [[nodiscard]] const ObClass& back() const { return (*trunk_)[low_]; }
    [[nodiscard]] iterator begin() const { return iterator(ObTrunkIterator(trunk_, high_)); }
    [[nodiscard]] iterator end() const { return iterator(ObTrunkIterator(trunk_, low_)); }
    // The line from line[offset] on: the ancestors' lines.
    [[nodiscard]] ObLineView subspan(std::size_t offset) const { return {trunk_, low_, high_ - offset}; }
    // The nearest `count` generations.
    [[nodiscard]] ObLineView first(std::size_t count) const { return {trunk_, high_ - count, high_}; }

    // The same stretch of the same trunk, which can only hold the same classes.
    friend bool operator==(const ObLineView&, const ObLineView&) = default;

private:
    const ObLineTrunk* trunk_ = nullptr;
    std::size_t low_ = 0;
    std::size_t high_ = 0;
};

// A line that keeps its trunk alive, so that it stays readable after the groups change, though what it says
// holds only while the context's class_epoch does.
class ObLine {
public:
    ObLine() = default;
    // The first `length` classes of the trunk.
    ObLine(std::shared_ptr<const ObLineTrunk> trunk, std::size_t length)
        : view_(trunk.get(), 0, length)
        , trunk_(std::move(trunk))
    {
    }

    [[nodiscard]] const ObLineView& view() const { return view_; }
    operator const ObLineView&() const { return view_; }
    [[nodiscard]] std::size_t size() const { return view_.size(); }
    [[nodiscard]] bool empty() const { return view_.empty(); }
    [[nodiscard]] const ObClass& operator[](std::size_t depth) const { return view_[depth]; }
    [[nodiscard]] const ObClass& front() const { return view_.front(); }
    [[nodiscard]] const ObClass& back() const { return view_.back(); }
    [[nodiscard]] ObLineView::iterator begin() const { return view_.begin(); }
    [[nodiscard]] ObLineView::iterator end() const { return view_.end(); }
    [[nodiscard]] ObLineView subspan(std::size_t offset) const { return view_.subspan(offset); }
    [[nodiscard]] ObLineView first(std::size_t count) const { return view_.first(count); }

private:
    ObLineView view_;
    std::shared_ptr<const ObLineTrunk> trunk_;
};

} // namespace kv
