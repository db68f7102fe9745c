// The ring of copied rows between the reading thread and the calling one.
#include "odbc/read_ahead.h"

#include "platform/kernel/thread_locale.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kv {
namespace {

// A block is handed over when it holds this many rows or bytes, whichever comes first.
constexpr std::size_t rows_a_block = 256;
constexpr std::size_t bytes_a_block = 64 * 1024;

} // namespace

// The readers that a thread has running. A thread that ends the program destroys its own objects before any static
// one, and this stops its readers then: a static object destroyed at exit, or a library's own clean-up after them,
// may end the session or the driver that a reading thread would still be using.
struct OdbReadersOfThread {
    OdbReadAhead* innermost = nullptr;

    OdbReadersOfThread() = default;
    OdbReadersOfThread(const OdbReadersOfThread&) = delete;
    OdbReadersOfThread& operator=(const OdbReadersOfThread&) = delete;
    ~OdbReadersOfThread()
    {
        for (OdbReadAhead* reader = innermost; reader != nullptr; reader = reader->outer_)
            reader->stop();
    }
};

namespace {

thread_local OdbReadersOfThread readers_of_thread;

} // namespace

void OdbCopiedRows::clear()
{
    rows_ = 0;
    size_ = 0;
    failure = nullptr;
    ended = false;
    last = false;
}

void OdbCopiedRows::grow(std::size_t size)
{
    constexpr std::size_t first_capacity = 16 * 1024;
    const std::size_t capacity = std::max({capacity_ * 2, size_ + size, first_capacity});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0)
        std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

OdbReadAhead::OdbReadAhead(std::size_t wanted, RowCopier copy_row)
    : wanted_(wanted)
    , copy_row_(std::move(copy_row))
    , blocks_(block_count)
{
    OdbReadersOfThread& readers = readers_of_thread;
    try {
        thread_ = std::thread([this] { read(); });
    } catch (const std::system_error&) {
        return; // left unstarted: the caller fetches in turn
    }
    outer_ = std::exchange(readers.innermost, this);
}

OdbReadAhead::~OdbReadAhead()
{
    if (!started())
        return;
    stop();
    readers_of_thread.innermost = outer_;
}

void OdbReadAhead::stop()
{
    if (!thread_.joinable())
        return;
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
        emptied_.notify_one();
    }
    thread_.join();
}

const OdbCopiedRows* OdbReadAhead::next()
{
    std::unique_lock lock(mutex_);
    if (holding_) {
        ++taken_;
        holding_ = false;
        if (reader_sleeps_ && published_ - taken_ <= block_count - wake_after)
            emptied_.notify_one();
        if (held_last_)
            return nullptr;
    }
    if (taken_ == published_) {
        taker_sleeps_ = true;
        filled_.wait(lock, [this] { return published_ - taken_ >= wake_after || finished_; });
        taker_sleeps_ = false;
    }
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
    if (published_ - taken_ == block_count && !stopping_) {
        reader_sleeps_ = true;
        emptied_.wait(lock, [this] { return stopping_ || published_ - taken_ <= block_count - wake_after; });
        reader_sleeps_ = false;
    }
    return stopping_ ? nullptr : &blocks_[published_ % block_count];
}

void OdbReadAhead::publish(bool last)
{
    const std::scoped_lock lock(mutex_);
    ++published_;
    finished_ = last;
    if (taker_sleeps_ && (published_ - taken_ >= wake_after || finished_))
        filled_.notify_one();
}

// Runs on the reading thread. A failure ends the block it happens in, and with it the reading; so does the last
// row wanted, and a reader asked for none publishes one empty block.
void OdbReadAhead::read()
{
    // The driver reads the numbers of its rows here, in the program's locale whatever the process's is meanwhile.
    keep_c_locale();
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
        publish(block->last);
    }
}

} // namespace kv
