// The objects behind one kind of handle. Indexes are given out in rotation, so a stale handle names
// nothing for as long as possible. Whoever holds an object keeps it alive after its handle is gone.
#pragma once

#include "platform/types.h"

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

template <typename HandleType, typename T>
class HandleTable {
public:
    static constexpr uint16_t first_index = 33;
    static constexpr uint16_t last_index = 32767;

    // No handle when the table is full.
    HandleType add(std::shared_ptr<T> object)
    {
        assert(count_ <= slots_.size() && slots_.size() <= capacity && next_ < capacity);
        if (count_ == capacity)
            return {};
        while (next_ < slots_.size() && slots_[next_])
            next_ = (next_ + 1) % capacity;
        if (next_ == slots_.size())
            slots_.emplace_back();
        slots_[next_] = std::move(object);
        ++count_;
        return HandleType{static_cast<uint16_t>(first_index + std::exchange(next_, (next_ + 1) % capacity))};
    }

    T* find(HandleType handle) const { return in_range(handle) ? slots_[slot(handle)].get() : nullptr; }
    std::shared_ptr<T> share(HandleType handle) const { return in_range(handle) ? slots_[slot(handle)] : nullptr; }

    std::shared_ptr<T> remove(HandleType handle)
    {
        if (!find(handle))
            return nullptr;
        assert(count_ > 0);
        --count_;
        return std::move(slots_[slot(handle)]);
    }

    std::size_t size() const { return count_; }

    std::vector<HandleType> handles() const
    {
        std::vector<HandleType> live;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i])
                live.emplace_back(static_cast<uint16_t>(first_index + i));
        }
        return live;
    }

private:
    static constexpr std::size_t capacity = last_index - first_index + 1;

    static std::size_t slot(HandleType handle) { return std::size_t{handle.value} - first_index; }
    bool in_range(HandleType handle) const { return slot(handle) < slots_.size(); }

    std::vector<std::shared_ptr<T>> slots_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

} // namespace kv
