// Group breaks and the aggregates over groups, pages and all rows, as edits change the rows under them.
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr std::string_view sales = R"x(release 3; gridform(units=1) detail(height=20) summary(height=20)
table(column=(type=char(10) name=region dbname="region") column=(type=char(10) name=town dbname="town")
  column=(type=number name=amount dbname="amount"))
  data("East", "Dover", 10, "East", "Dover", 20, "East", "Salem", 5, "West", "Dover", 7, "West", "Troy", 3)
group(level=1 header.height=20 trailer.height=20 by=("region"))
group(level=2 header.height=20 trailer.height=20 by=("town"))
column(band=detail id=1 x="2" y="2" width="60" height="16")
compute(band=detail name=doubled expression="amount * 2" x="140" y="2" width="60" height="16")
compute(band=detail name=running expression="cumulativesum(amount for group 1)" x="70" y="2" width="60" height="16")
compute(band=trailer.2 name=town_sum expression="sum(amount for group 2)" x="2" y="2" width="60" height="16")
compute(band=trailer.1 name=towns expression="count(town for group 1 distinct)" x="2" y="2" width="60" height="16")
compute(band=summary name=first_of_each expression="sum(amount for all distinct town)" x="2" y="2" width="60" height="16")
compute(band=summary name=share expression="cumulativepercent(amount for all)" x="70" y="2" width="60" height="16"))x";

class Groups : public testing::Test {
protected:
    // Of each row, joined by blanks.
    std::string values(const char* field)
    {
        const int column = GFGETCOLUMNNUMBER(host.control, field);
        std::string all;
        for (int32_t row = 1; row <= static_cast<int32_t>(host.send(GFM_ROW_COUNT)); ++row) {
            std::string text;
            if (GFGETITEMSTRING(host.control, row, column, text) == gf_null_value)
                text = "null";
            all += (row > 1 ? " " : "") + text;
        }
        return all;
    }

    void set_amount(int32_t row, double amount) { GFSETITEMDOUBLE(host.control, row, 3, amount); }

    GridformHost host{sales, {300, 400}};
};

TEST_F(Groups, TwoLevelsWithDistinctAndRunningAggregatesFollowEdits)
{
    EXPECT_EQ(values("running"), "10 30 35 7 10");
    EXPECT_EQ(values("town_sum"), "30 30 5 7 3");
    EXPECT_EQ(values("towns"), "2 2 2 2 2");
    EXPECT_EQ(values("first_of_each"), "18 18 18 18 18");
    EXPECT_EQ(GFFINDGROUPCHANGE(host.control, 2, 2), 3);
    EXPECT_EQ(GFFINDGROUPCHANGE(host.control, 2, 1), 4);

    set_amount(2, 25);
    EXPECT_EQ(values("running"), "10 35 40 7 10");
    EXPECT_EQ(values("town_sum"), "35 35 5 7 3");
    EXPECT_EQ(values("first_of_each"), "18 18 18 18 18");
    set_amount(1, 1);
    EXPECT_EQ(values("first_of_each"), "9 9 9 9 9");

    // A changed break takes effect when the groups are worked out again.
    GFSETITEMSTRING(host.control, 3, 2, "Dover");
    GFGROUPCALC(host.control);
    EXPECT_EQ(values("towns"), "1 1 1 2 2");
    EXPECT_EQ(values("town_sum"), "31 31 31 7 3");

    // Rows that come and go are counted, or not.
    host.send(GFM_DELETE_ROW, 0, 1);
    EXPECT_EQ(values("running"), "25 30 7 10");
    EXPECT_EQ(values("town_sum"), "30 30 7 3");
    host.send(GFM_SET_FILTER, 0, to_lparam("amount > 4"));
    host.send(GFM_FILTER);
    EXPECT_EQ(values("town_sum"), "30 30 7");
    std::string hidden;
    GFGETITEMSTRING(host.control, 1, GFGETCOLUMNNUMBER(host.control, "doubled"), hidden, GfBuffer::Filter);
    EXPECT_EQ(hidden, "6");
    EXPECT_EQ(values("share"), "0.6756756756756757 0.8108108108108109 1");
}

// Distinct keys are tuples: 1 and 23 are not 12 and 3. A row with a null among its keys always counts.
TEST(DistinctAggregates, KeysAreTuplesAndNullsAlwaysCount)
{
    constexpr std::string_view pairs = R"x(release 3; gridform(units=1) detail(height=20) summary(height=20)
table(column=(type=number name=a dbname="a") column=(type=number name=b dbname="b"))
  data(1, 23, 12, 3, 1, 23, null, 5, null, 5)
column(band=detail id=1 x="2" y="2" width="60" height="16")
compute(band=summary name=pairs expression="count(b for all distinct a, b)" x="2" y="2" width="60" height="16"))x";
    GridformHost host{pairs, {300, 200}};
    double count = 0;
    EXPECT_EQ(GFGETITEMDOUBLE(host.control, 1, GFGETCOLUMNNUMBER(host.control, "pairs"), count), gf_ok);
    EXPECT_EQ(count, 4);
}

} // namespace
} // namespace kv::test
