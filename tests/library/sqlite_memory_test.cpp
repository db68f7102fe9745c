/*
 * Checks the allocator given to SQLite, which keeps freed small blocks on lists for each thread
 * and passes other requests to the methods beneath it. Those are replaced here by counting
 * versions, so a test can tell whether a request was served from a list or went further down. The
 * work runs on new threads, which begin with empty lists, and the counters are compared again once
 * a thread has ended and returned its blocks.
 */
#include "library/sqlite_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace kv {
namespace {

// Methods beneath that count what they hand out; each block keeps its size in front of it.
std::atomic<long> blocks_beneath{0};
// The counters are atomic because blocks are taken and freed on several threads.
std::atomic<long> bytes_beneath{0};

// The header is two 8-byte words; only the first is used, and the second keeps the 16-byte
// alignment malloc gives on 64-bit systems.
std::uint64_t* raw_of(void* block)
{
    return static_cast<std::uint64_t*>(block) - 2;
}

// A request for 40 bytes takes 56 from malloc and counts as 40.
void* counted_malloc(int size)
{
    auto* const raw = static_cast<std::uint64_t*>(std::malloc(static_cast<std::size_t>(size) + 16));
    if (raw == nullptr)
        return nullptr;
    raw[0] = static_cast<std::uint64_t>(size);
    ++blocks_beneath;
    bytes_beneath += size;
    return raw + 2;
}

void counted_free(void* block)
{
    std::uint64_t* const raw = raw_of(block);
    --blocks_beneath;
    bytes_beneath -= static_cast<long>(raw[0]);
    std::free(raw);
}

// The old size is read first, since realloc may release the old block. If it fails, the old block
// and the counters stay as they were.
void* counted_realloc(void* block, int size)
{
    const auto old_size = static_cast<long>(raw_of(block)[0]);
    auto* const raw = static_cast<std::uint64_t*>(std::realloc(raw_of(block), static_cast<std::size_t>(size) + 16));
    if (raw == nullptr)
        return nullptr;
    raw[0] = static_cast<std::uint64_t>(size);
    bytes_beneath += size - old_size;
    return raw + 2;
}

int counted_size(void* block)
{
    return static_cast<int>(raw_of(block)[0]);
}

int counted_roundup(int size)
{
    return size;
}

const sqlite3_mem_methods& methods()
{
    // The static is built once, on the first call, so all tests and threads share one set of
    // methods and the same counters.
    static const sqlite3_mem_methods cached = lmi_sqlite_memory_methods(
        {counted_malloc, counted_free, counted_realloc, counted_size, counted_roundup, nullptr, nullptr, nullptr});
    return cached;
}

// The pattern depends on the position and wraps at 256, so bytes that moved or were lost show up.
void fill(void* block, int size, unsigned char seed)
{
    auto* const bytes = static_cast<unsigned char*>(block);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i);
}

bool filled(const void* block, int size, unsigned char seed)
{
    const auto* const bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i))
            return false;
    return true;
}

// Runs `work` on a thread of its own, which starts with empty lists, and waits for it to end.
template <typename Work>
void on_new_thread(Work work)
{
    // The join returns after the thread's own storage is destroyed, so counts read afterwards
    // include the blocks it gave back.
    std::thread(work).join();
}

TEST(SqliteMemory, EachBlockIsAlignedAndAsLargeAsItsRoundup)
{
    on_new_thread([] {
        // The sizes lie on both sides of 8, 16 and 512, where rounding or the choice of list could
        // slip.
        for (const int size : {1, 7, 8, 15, 16, 17, 88, 100, 255, 511, 512, 513, 1000, 4096, 70000}) {
            SCOPED_TRACE(size);
            void* const block = methods().xMalloc(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
            const int rounded = methods().xRoundup(size);
            EXPECT_GE(rounded, size);
            EXPECT_EQ(rounded % 8, 0);
            EXPECT_EQ(methods().xSize(block), rounded);
            // The caller may use the whole rounded size, so all of it is written.
            std::memset(block, 0xab, static_cast<std::size_t>(rounded));
            methods().xFree(block);
        }
    });
}

TEST(SqliteMemory, AFreedSmallBlockServesTheNextOfItsClassWithoutTheMethodsBeneath)
{
    on_new_thread([] {
        void* const first = methods().xMalloc(40);
        methods().xFree(first);
        // Read after the free: the block on the list still counts as taken from beneath.
        const long before = blocks_beneath;
        // 33 and 40 bytes belong to one class, so the freed block serves again; 5000 is too large
        // for the lists and goes straight through.
        void* const again = methods().xMalloc(33);
        EXPECT_EQ(again, first);
        EXPECT_EQ(blocks_beneath, before);
        methods().xFree(again);

        void* const large = methods().xMalloc(5000);
        EXPECT_EQ(blocks_beneath, before + 1);
        methods().xFree(large);
        EXPECT_EQ(blocks_beneath, before);
    });
}

TEST(SqliteMemory, ReallocKeepsTheContentsUpAndDownAcrossClasses)
{
    const long before = blocks_beneath;
    on_new_thread([] {
        int size = 10;
        void* block = methods().xMalloc(size);
        fill(block, size, 1);
        for (const int next : {100, 500, 600, 5000, 20000, 3000, 400, 40, 9, 12}) {
            SCOPED_TRACE(next);
            // Only the smaller of the two sizes survives: 10 to 100 keeps 10 bytes, 20000 to 3000
            // keeps 3000.
            const int kept = std::min(size, next);
            // SQLite passes xRealloc a size already rounded by xRoundup, and the test does the
            // same.
            void* const moved = methods().xRealloc(block, methods().xRoundup(next));
            ASSERT_NE(moved, nullptr);
            EXPECT_TRUE(filled(moved, kept, 1));
            EXPECT_EQ(methods().xSize(moved), methods().xRoundup(next));
            if (next == 12)
                EXPECT_EQ(moved, block) << "a block grown within its class stays where it is";
            block = moved;
            size = next;
            fill(block, size, 1);
        }
        methods().xFree(block);
    });
    EXPECT_EQ(blocks_beneath, before);
}

TEST(SqliteMemory, ABlockFreedOnAnotherThreadJoinsThatThreadsLists)
{
    const long before = blocks_beneath;
    std::vector<void*> taken;
    on_new_thread([&] {
        for (int i = 0; i < 100; ++i) {
            taken.push_back(methods().xMalloc(24));
            fill(taken.back(), 24, static_cast<unsigned char>(i));
        }
    });
    on_new_thread([&] {
        // This block lies at the bottom of the list. The 100 freed after it must come back first,
        // or one of them would be missing from the set below.
        methods().xFree(methods().xMalloc(24));
        for (void* block : taken)
            methods().xFree(block);
        const long held = blocks_beneath;
        std::set<void*> again;
        for (int i = 0; i < 100; ++i) {
            // 20 bytes share the class of 24, so the request fits the blocks the other thread
            // took.
            void* const block = methods().xMalloc(20);
            fill(block, 20, 7);
            again.insert(block);
        }
        EXPECT_EQ(blocks_beneath, held);
        EXPECT_EQ(again.size(), 100u);
        for (void* block : taken)
            EXPECT_EQ(again.count(block), 1u);
        for (void* block : again)
            methods().xFree(block);
    });
    EXPECT_EQ(blocks_beneath, before) << "the second thread gave its lists back when it ended";
}

TEST(SqliteMemory, AThreadsListsAreBoundedAndGoBackWhenItEnds)
{
    const long blocks_before = blocks_beneath;
    const long bytes_before = bytes_beneath;
    on_new_thread([&] {
        std::vector<void*> taken;
        // 20,000 blocks of 64 bytes are 1,280,000 bytes; at most 524,288 may stay on the lists, so
        // more than half must go back while the thread still runs.
        for (int i = 0; i < 20000; ++i)
            taken.push_back(methods().xMalloc(64));
        for (void* block : taken)
            methods().xFree(block);
        const long held = bytes_beneath - bytes_before;
        EXPECT_GT(held, 0);
        EXPECT_LE(held, 512 * 1024) << "a million bytes freed keep only a bounded part on the lists";
    });
    EXPECT_EQ(blocks_beneath, blocks_before);
    EXPECT_EQ(bytes_beneath, bytes_before);
}

} // namespace
} // namespace kv
