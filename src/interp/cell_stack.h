// The cells of all running frames. They never move, so a place may point at a caller's local.
//
// Cells lie in chunks, each twice the size of the one below it. A frame takes cells from the top of the
// chunk in use, or opens the next chunk when they do not fit; giving them back closes the chunk that they
// opened. Taking cells that fit and giving them back is a handful of instructions.
#pragma once

#include "interp/code.h"

#include <cassert>
#include <vector>

namespace kv {

class RtCellStack {
public:
    RtCellStack() { open_chunk(0); }
    RtCellStack(const RtCellStack&) = delete;
    RtCellStack& operator=(const RtCellStack&) = delete;

    // `count` cells, which own nothing but hold whatever their last user left inline. Cells are given back
    // in the reverse order of their taking.
    RtCell* take(std::size_t count)
    {
        RtCell* const cells = count > static_cast<std::size_t>(end_ - top_) ? open_chunk(count) : top_;
        top_ = cells + count;
        return cells;
    }

    // Releases what the cells hold.
    void give_back(RtCell* cells, std::size_t count)
    {
        assert(top_ == cells + count && "later cells are still taken");
        // Two at a time: most frames have a few cells, all of which own nothing.
        RtCell* cell = cells;
        for (RtCell* const end = cells + count; end - cell >= 2; cell += 2) {
            cell[0].value.release();
            cell[1].value.release();
        }
        if (cell != cells + count)
            cell->value.release();
        // Only the cells that opened a chunk start at its first cell: any taken later start above them.
        if (cells == opened_) [[unlikely]]
            close_chunk();
        else
            top_ = cells;
    }

    // Cells for as long as it lives.
    class Lease {
    public:
        Lease(RtCellStack& stack, std::size_t count)
            : stack_(stack)
            , cells_(stack.take(count))
            , count_(count)
        {
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { stack_.give_back(cells_, count_); }

        RtCell* cells() const { return cells_; }

    private:
        RtCellStack& stack_;
        RtCell* cells_;
        std::size_t count_;
    };

private:
    struct Chunk {
        std::vector<RtCell> cells;
        RtCell* top_below = nullptr; // the top of the chunk below when this one was opened
    };

    // The first cell of the new chunk in use, which holds at least `at_least`.
    [[gnu::noinline]] RtCell* open_chunk(std::size_t at_least)
    {
        constexpr std::size_t first_chunk_size = 32;
        if (chunks_in_use_ == chunks_.size())
            chunks_.emplace_back();
        Chunk& chunk = chunks_[chunks_in_use_];
        if (chunk.cells.size() < at_least || chunk.cells.empty()) {
            const std::size_t usual =
                chunks_in_use_ == 0 ? first_chunk_size : 2 * chunks_[chunks_in_use_ - 1].cells.size();
            chunk.cells = std::vector<RtCell>(at_least > usual ? at_least : usual);
        }
        chunk.top_below = top_;
        // The bottom chunk is never closed, so no lease is taken for its opener.
        opened_ = chunks_in_use_ == 0 ? nullptr : chunk.cells.data();
        ++chunks_in_use_;
        top_ = chunk.cells.data();
        end_ = top_ + chunk.cells.size();
        return top_;
    }

    [[gnu::noinline]] void close_chunk()
    {
        top_ = chunks_[--chunks_in_use_].top_below;
        Chunk& below = chunks_[chunks_in_use_ - 1];
        end_ = below.cells.data() + below.cells.size();
        opened_ = chunks_in_use_ == 1 ? nullptr : below.cells.data();
    }

    std::vector<Chunk> chunks_;
    std::size_t chunks_in_use_ = 0;
    RtCell* top_ = nullptr; // the first free cell of the chunk in use
    RtCell* end_ = nullptr;
    RtCell* opened_ = nullptr; // the first cell of the chunk in use, unless that is the bottom one
};

} // namespace kv
