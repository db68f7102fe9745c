// The cells of all running frames. They never move, so a place may point at a caller's local.
#pragma once

#include "interp/code.h"

#include <cassert>
#include <span>

namespace kv {

class RtCellStack {
public:
    // Cells for as long as it lives. Leases end in the reverse order of their making.
    class Lease {
    public:
        Lease(RtCellStack& stack, std::size_t count)
            : stack_(stack)
            , free_before_(stack.free_)
            , chunks_before_(stack.chunks_in_use_)
        {
            if (count > stack.free_.size())
                stack.open_chunk(count);
            cells_ = stack.free_.first(count);
            stack.free_ = stack.free_.subspan(count);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease()
        {
            assert(stack_.free_.data() == cells_.data() + cells_.size() && "a later lease is still alive");
            for (RtCell& cell : cells_)
                cell.value.release();
            stack_.free_ = free_before_;
            stack_.chunks_in_use_ = chunks_before_;
        }

        // They own nothing, but hold whatever their last user left inline.
        RtCell* cells() const { return cells_.data(); }

    private:
        RtCellStack& stack_;
        std::span<RtCell> free_before_;
        std::size_t chunks_before_;
        std::span<RtCell> cells_;
    };

private:
    void open_chunk(std::size_t at_least)
    {
        constexpr std::size_t first_chunk_size = 32;
        if (chunks_in_use_ == chunks_.size())
            chunks_.emplace_back();
        std::vector<RtCell>& chunk = chunks_[chunks_in_use_];
        if (chunk.size() < at_least) {
            const std::size_t usual = chunks_in_use_ == 0 ? first_chunk_size : 2 * chunks_[chunks_in_use_ - 1].size();
            chunk = std::vector<RtCell>(at_least > usual ? at_least : usual);
        }
        free_ = chunk;
        ++chunks_in_use_;
    }

    std::vector<std::vector<RtCell>> chunks_;
    std::size_t chunks_in_use_ = 0;
    std::span<RtCell> free_;
};

} // namespace kv
