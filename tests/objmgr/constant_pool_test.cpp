// Interning reuses the first place where the bytes lie in the pool, wherever that is, however large the
// pool and whatever was cut from it since: what is stored depends on it.
#include "objmgr/constant_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fmt/core.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

// The offset that a plain search of the pool gives, or where the data would be added.
std::optional<ObConstOffset> first_place(const ObConstPool& pool, std::string_view data)
{
    const std::string_view bytes = pool.bytes();
    if (const void* found = memmem(bytes.data(), bytes.size(), data.data(), data.size()))
        return static_cast<ObConstOffset>(static_cast<const char*>(found) - bytes.data());
    if (bytes.size() + data.size() > ObConstPool::max_length)
        return std::nullopt;
    return static_cast<ObConstOffset>(bytes.size());
}

void expect_interned_at_first_place(ObConstPool& pool, std::string_view data)
{
    const std::optional<ObConstOffset> expected = first_place(pool, data);
    EXPECT_EQ(pool.intern(data), expected) << "at a pool of " << pool.length() << " bytes";
}

// Names that begin alike, texts that end alike, numbers, and data that lie across two earlier items.
std::vector<std::string> data_of(int item)
{
    const auto number = static_cast<char>(item % 7);
    return {fmt::format("cb_{}", item) + '\0', fmt::format("b{}", item) + '\0', std::string{number, '\0'},
        std::string{number, '\0', '\0', '\0'}, fmt::format("{}", item % 10) + '\0' + "cb_",
        std::string(1 + item % 5, 'x')};
}

TEST(ConstantPool, InternReusesTheFirstPlaceOfTheBytesAsThePoolGrowsAndIsCut)
{
    ObConstPool pool;
    for (int item = 0; item < 2000; ++item) {
        const std::size_t before_item = pool.length();
        for (const std::string& data : data_of(item))
            expect_interned_at_first_place(pool, data);
        // An initial value's constants are interned too, and dropped once it is evaluated; the bytes added
        // after them take their places.
        if (item % 3 == 0) {
            pool.add(fmt::format("scratch {}", item));
            expect_interned_at_first_place(pool, fmt::format("value {}", item));
            pool.truncate(before_item + item % 4);
        }
        for (const std::string& data : data_of(item / 2))
            expect_interned_at_first_place(pool, data);
    }
    EXPECT_GT(pool.length(), std::size_t{16384});

    for (const ObConstPool& copy : {ObConstPool(pool), ObConstPool(std::string(pool.bytes()))}) {
        ObConstPool grown = copy;
        for (const int item : {12345, 1999, 77})
            for (const std::string& data : data_of(item))
                expect_interned_at_first_place(grown, data);
    }
}

TEST(ConstantPool, InternRefusesWhatAFullPoolCannotHold)
{
    ObConstPool pool;
    for (int item = 0; pool.length() + 16 < ObConstPool::max_length; ++item)
        pool.add(fmt::format("{:08}", item));
    const std::size_t full = pool.length();
    expect_interned_at_first_place(pool, "00000042");
    EXPECT_EQ(pool.intern(std::string(32, 'q')), std::nullopt);
    EXPECT_EQ(pool.length(), full);
}

} // namespace
} // namespace kv
