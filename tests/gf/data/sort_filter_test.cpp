// Sorting and filtering the primary buffer: the order that comes out, and where filtered rows wait.
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr std::string_view numbers = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=number name=score dbname="score")
  column=(type=char(5) name=tag dbname="tag"))
  data(1, 30, "a", 2, null, "b", 3, 10, "c", 4, 30, null, 5, null, "e")
column(band=detail id=1 x="2" y="2" width="30" height="16"))";

class SortAndFilter : public testing::Test {
protected:
    std::string ids(GfBuffer buffer = GfBuffer::Primary)
    {
        std::string all;
        for (int32_t row = 1;; ++row) {
            double id = 0;
            if (GFGETITEMDOUBLE(host.control, row, 1, id, buffer) != gf_ok)
                return all;
            all += (row > 1 ? " " : "") + std::to_string(static_cast<int>(id));
        }
    }

    void sort(const char* keys)
    {
        ASSERT_EQ(host.send(GFM_SET_SORT, 0, to_lparam(keys)), 1) << keys;
        host.send(GFM_SORT);
    }

    LRESULT filter(const char* condition)
    {
        host.send(GFM_SET_FILTER, 0, to_lparam(condition));
        return host.send(GFM_FILTER);
    }

    GridformHost host{numbers, {300, 200}};
};

TEST_F(SortAndFilter, NullsComeFirstEitherWayAndEqualKeysKeepTheirOrder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"score a", "2 5 3 1 4"},
        {"score d", "2 5 1 4 3"},
        {"score d, id d", "5 2 4 1 3"},
        {"tag d", "4 5 3 2 1"},
        {"#2 a tag a", "2 5 3 4 1"},
        {"if(score > 20, 1, 2) a", "1 4 2 3 5"},
        // A neighbour is no row of the sort: it reads as null, so nothing moves.
        {"id[1] a", "1 2 3 4 5"},
    };
    for (const auto& [keys, order] : cases) {
        sort("id a");
        sort(keys);
        EXPECT_EQ(ids(), order) << keys;
    }
    EXPECT_EQ(host.send(GFM_SET_SORT, 0, to_lparam("nothing a")), -1);
    EXPECT_EQ(host.send(GFM_SET_SORT, 0, to_lparam(" ")), 1);
    EXPECT_EQ(host.send(GFM_SORT), 0);
}

TEST_F(SortAndFilter, FilteredRowsWaitInReverseAndComeBackAtTheEnd)
{
    EXPECT_EQ(filter("mod(id, 2) = 1"), 2);
    EXPECT_EQ(ids(), "1 3 5");
    EXPECT_EQ(ids(GfBuffer::Filter), "4 2");
    EXPECT_EQ(host.send(GFM_FILTER), 2); // nothing moves the second time

    // A null result filters the row out; a new filter brings the others back first.
    EXPECT_EQ(filter("score > 0"), 2);
    EXPECT_EQ(ids(), "1 3 4");
    EXPECT_EQ(ids(GfBuffer::Filter), "2 5"); // from 1 3 5 4 2, visited backwards

    // With a sort, the rows that come back are sorted in.
    ASSERT_EQ(host.send(GFM_SET_SORT, 0, to_lparam("id d")), 1);
    EXPECT_EQ(filter(""), 0);
    EXPECT_EQ(ids(), "5 4 3 2 1");
    EXPECT_EQ(host.send(GFM_SET_FILTER, 0, to_lparam("id +")), -1);
    EXPECT_EQ(host.send(GFM_FILTERED_COUNT), 0);
}

// Keys of the other types go by value too, and not by any part of it.
TEST(SortKeys, OfDecimalsAndDatesOrderTheRows)
{
    GridformHost host{R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=id dbname="id") column=(type=decimal(2) name=pay dbname="pay")
  column=(type=datetime name=seen dbname="seen"))
  data(1, 2.5, 2024-01-02 10:00:00:500000, 2, -1, 2024-01-02 10:00:00:250000, 3, 10, null, 4, 2.25,
    2023-12-31 23:59:59:000000)
column(band=detail id=1 x="2" y="2" width="30" height="16"))",
        {300, 200}};
    const std::pair<const char*, const char*> cases[] = {
        {"pay a", "2 4 1 3"},
        {"pay d", "3 1 4 2"},
        {"seen a", "3 4 2 1"},
        {"seen d", "3 1 2 4"},
    };
    for (const auto& [keys, order] : cases) {
        ASSERT_EQ(host.send(GFM_SET_SORT, 0, to_lparam(keys)), 1) << keys;
        host.send(GFM_SORT);
        std::string ids;
        for (int32_t row = 1; row <= 4; ++row) {
            double id = 0;
            GFGETITEMDOUBLE(host.control, row, 1, id);
            ids += (row > 1 ? " " : "") + std::to_string(static_cast<int>(id));
        }
        EXPECT_EQ(ids, order) << keys;
    }
}

} // namespace
} // namespace kv::test
