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
            , cells_(stack.free_.data())
            , count_(count)
        {
            if (count > stack.free_.size()) [[unlikely]]
                open_chunk(count);
            stack.free_ = stack.free_.subspan(count);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease()
        {
            assert(stack_.free_.data() == cells_ + count_ && "a later lease is still alive");
            for (std::size_t index = 0; index < count_; ++index)
                cells_[index].value.release();
            if (opened_) [[unlikely]] {
                stack_.free_ = std::span(free_before_, free_count_before_);
                stack_.chunks_in_use_ = chunks_before_;
            } else {
                stack_.free_ = std::span(cells_, stack_.free_.size() + count_);
            }
        }

        // They own nothing, but hold whatever their last user left inline.
        RtCell* cells() const { return cells_; }

    private:
        [[gnu::noinline]] void open_chunk(std::size_t count)
        {
            opened_ = true;
            free_before_ = stack_.free_.data();
            free_count_before_ = stack_.free_.size();
            chunks_before_ = stack_.chunks_in_use_;
            stack_.open_chunk(count);
            cells_ = stack_.free_.data();
        }

        RtCellStack& stack_;
        RtCell* cells_;
        std::size_t count_;
        bool opened_ = false;
        // Where the stack stood before this lease opened a chunk of its own; set only then.
        RtCell* free_before_;
        std::size_t free_count_before_;
        std::size_t chunks_before_;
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
