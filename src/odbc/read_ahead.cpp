// The ring of copied rows between the reading thread and the calling one.
#include "odbc/read_ahead.h"

namespace kv {
namespace {

// A block is handed over when it holds this many rows or bytes, whichever comes first.
constexpr std::size_t rows_a_block = 256;
constexpr std::size_t bytes_a_block = 64 * 1024;

} // namespace

void OdbCopiedRows::clear()
{
    rows_ = 0;
    bytes_.clear();
    failure = nullptr;
    ended = false;
    last = false;
}

OdbReadAhead::OdbReadAhead(std::size_t wanted, RowCopier copy_row)
    : wanted_(wanted)
    , copy_row_(std::move(copy_row))
    , blocks_(block_count)
{
    thread_ = std::thread([this] { read(); });
}

OdbReadAhead::~OdbReadAhead()
{
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

const OdbCopiedRows* OdbReadAhead::next()
{
    std::unique_lock lock(mutex_);
    if (holding_) {
        ++taken_;
        holding_ = false;
        changed_.notify_all();
        if (held_last_)
            return nullptr;
    }
    changed_.wait(lock, [this] { return taken_ < filled_; });
    holding_ = true;
    const OdbCopiedRows& block = blocks_[taken_ % block_count];
    held_last_ = block.last;
    return &block;
}

// The block that the reading thread fills next, once the calling thread has given it back; nothing when the reader
// is being stopped.
OdbCopiedRows* OdbReadAhead::block_to_fill()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || filled_ - taken_ < block_count; });
    return stopping_ ? nullptr : &blocks_[filled_ % block_count];
}

void OdbReadAhead::publish()
{
    {
        const std::scoped_lock lock(mutex_);
        ++filled_;
    }
    changed_.notify_all();
}

// Runs on the reading thread. A failure ends the block it happens in, and with it the reading; so does the last
// row wanted, and a reader asked for none publishes one empty block.
void OdbReadAhead::read()
{
    std::size_t copied = 0;
    for (bool more = true; more;) {
        OdbCopiedRows* const block = block_to_fill();
        if (!block)
            return;
        block->clear();
        try {
            while (
                block->rows() < rows_a_block && block->byte_count() < bytes_a_block && copied < wanted_ && !stopping_) {
                if (!copy_row_(*block)) {
                    block->ended = true;
                    break;
                }
                ++copied;
            }
        } catch (...) {
            block->failure = std::current_exception();
        }
        more = !block->ended && !block->failure && copied < wanted_ && !stopping_;
        block->last = !more;
        publish();
    }
}

} // namespace kv
