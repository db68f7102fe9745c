// Fetching rows on a thread of its own while the calling thread converts the ones fetched before. The reading thread
// copies each row out of the statement's bound buffers into a bounded ring of blocks, which the calling thread takes
// in order; a handful of blocks of a few hundred rows each keeps both busy with one lock a block, not a row.
//
// What always holds: the reading thread is the only one that calls the driver while it runs, and it has stopped
// before the reader is destroyed, whichever way the call ends, and before any static object is destroyed should the
// calling thread end the program from inside a receiver; it never fetches more rows than it was asked for; a
// failure of the fetch or of a copy reaches the calling thread in the place of the row that it stopped, after the
// rows before it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace kv {

// Rows copied out of the bound buffers: for each row, a value for each column, null or bytes, one after another.
// Each value is its size, or `null_size`, and then its bytes, so that a row costs no allocation once the block has
// grown, and both threads walk the block's memory in order.
class OdbCopiedRows {
public:
    void add_null() { std::memcpy(room(sizeof null_size), &null_size, sizeof null_size); }
    void add(std::string_view bytes)
    {
        const std::uint64_t size = bytes.size();
        char* const at = room(sizeof size + bytes.size());
        std::memcpy(at, &size, sizeof size);
        std::memcpy(at + sizeof size, bytes.data(), bytes.size());
    }
    // The values added since the row before make a row; those of a row never ended are never read.
    void end_row() { ++rows_; }

    std::size_t rows() const { return rows_; }
    std::size_t byte_count() const { return size_; }

    // Reads the values in the order they were added.
    class Reader {
    public:
        explicit Reader(const OdbCopiedRows& rows)
            : at_(rows.bytes_.get())
        {
        }
        // Nothing for a null.
        std::optional<std::string_view> next()
        {
            std::uint64_t size = 0;
            std::memcpy(&size, at_, sizeof size);
            at_ += sizeof size;
            if (size == null_size)
                return std::nullopt;
            const std::string_view bytes(at_, static_cast<std::size_t>(size));
            at_ += size;
            return bytes;
        }

    private:
        const char* at_;
    };

    // What the reading thread met after the last row: the end of the rows, or a failure to be thrown in the place of
    // the next row. A block that is `last` has no block after it.
    std::exception_ptr failure;
    bool ended = false;
    bool last = false;

    // Keeps the memory, so that a block reused allocates nothing.
    void clear();

private:
    static constexpr std::uint64_t null_size = ~std::uint64_t{0};

    // Where the next `size` bytes go.
    char* room(std::size_t size)
    {
        if (capacity_ - size_ < size) [[unlikely]]
            grow(size);
        char* const at = bytes_.get() + size_;
        size_ += size;
        return at;
    }
    void grow(std::size_t size);

    std::size_t rows_ = 0;
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class OdbReadAhead {
public:
    // Fetches the next row and copies it into the block, ending it; false at the end of the rows. A row that cannot be
    // fetched or copied throws.
    using RowCopier = std::function<bool(OdbCopiedRows&)>;

    // Starts the reading thread, which copies at most `wanted` rows, unless the system has no thread to give.
    OdbReadAhead(std::size_t wanted, RowCopier copy_row);
    OdbReadAhead(const OdbReadAhead&) = delete;
    OdbReadAhead& operator=(const OdbReadAhead&) = delete;
    // Stops the reading thread, which may leave rows fetched and never taken, and waits for it to end.
    ~OdbReadAhead();

    // False when no thread could be had, and nothing was fetched; next() is then never called.
    bool started() const { return thread_.joinable(); }

    // The next block of rows, which stays valid until the next call: the block before it goes back to the reading
    // thread. Nothing after the block that is `last`.
    const OdbCopiedRows* next();

private:
    // A thread that finds the ring empty, or full, sleeps until half of it is ready for it, so that the two wake each
    // other once for several blocks.
    static constexpr std::size_t block_count = 64;
    static constexpr std::size_t wake_after = block_count / 2;

    friend struct OdbReadersOfThread;

    OdbCopiedRows* block_to_fill();
    void publish(bool last);
    void read();
    // Has the reading thread end, at the next row, and waits for it.
    void stop();

    std::size_t wanted_;
    RowCopier copy_row_;
    std::vector<OdbCopiedRows> blocks_;
    std::mutex mutex_;
    std::condition_variable filled_;  // for the calling thread
    std::condition_variable emptied_; // for the reading thread
    std::size_t published_ = 0;       // blocks, ever
    std::size_t taken_ = 0;           // blocks given back, ever
    bool holding_ = false;            // the calling thread holds block `taken_`
    bool held_last_ = false;          // and it is the last
    bool finished_ = false;           // the last block is published
    bool taker_sleeps_ = false;
    bool reader_sleeps_ = false;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    OdbReadAhead* outer_ = nullptr; // a reader of the same thread that this one was started inside
};

} // namespace kv
