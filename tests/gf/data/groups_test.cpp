// Group breaks and the aggregates over groups, pages and all rows, as edits change the rows under them.
#include "gf/data/interface.h"
#include "gf/window/control.h"
#include "support/gridform_host.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Computed columns hold sums, counts and running totals over groups, pages or all rows, and the
// tests read them back row by row after each edit. The Groups fixture shares one form with five
// rows in two regions, where Dover occurs in both, so a town group must also end where its region
// does. Changed values show up at once, while a changed break needs GFGROUPCALC, as does a new
// order after a sort. The tests after the fixture build forms of their own for breaks, distinct
// keys and nulls.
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
        // Computed columns have numbers like table columns, so one reading works for both.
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
    // The running sum starts again with each region: East gives 10, 30, 35 and West 7, 10.
    EXPECT_EQ(values("running"), "10 30 35 7 10");
    // The two Dovers are separate groups, as the region changes between them: 10 + 20 in East, 7
    // in West.
    EXPECT_EQ(values("town_sum"), "30 30 5 7 3");
    EXPECT_EQ(values("towns"), "2 2 2 2 2");
    // Just the first row of each town counts: Dover 10, Salem 5 and Troy 3 make 18. West's Dover
    // with 7 is a repeat.
    EXPECT_EQ(values("first_of_each"), "18 18 18 18 18");
    // Searching from row 2, the next town starts in row 3 and the next region in row 4.
    EXPECT_EQ(GFFINDGROUPCHANGE(host.control, 2, 2), 3);
    EXPECT_EQ(GFFINDGROUPCHANGE(host.control, 2, 1), 4);

    set_amount(2, 25);
    EXPECT_EQ(values("running"), "10 35 40 7 10");
    EXPECT_EQ(values("town_sum"), "35 35 5 7 3");
    // Row 2 is not the first Dover row, so its new amount does not matter here. Row 1 is, and its
    // change below gives 1 + 5 + 3 = 9.
    EXPECT_EQ(values("first_of_each"), "18 18 18 18 18");
    set_amount(1, 1);
    EXPECT_EQ(values("first_of_each"), "9 9 9 9 9");

    // A changed break takes effect when the groups are worked out again.
    GFSETITEMSTRING(host.control, 3, 2, "Dover");
    GFGROUPCALC(host.control);
    EXPECT_EQ(values("towns"), "1 1 1 2 2");
    // Salem has become Dover, so East is a single town group: 1 + 25 + 5 = 31.
    EXPECT_EQ(values("town_sum"), "31 31 31 7 3");

    // Rows that come and go are counted, or not.
    host.send(GFM_DELETE_ROW, 0, 1);
    // Without the first row, East holds 25 and 5, and its running sum starts from 25.
    EXPECT_EQ(values("running"), "25 30 7 10");
    EXPECT_EQ(values("town_sum"), "30 30 7 3");
    host.send(GFM_SET_FILTER, 0, to_lparam("amount > 4"));
    host.send(GFM_FILTER);
    // Troy, with 3, is filtered out, and its group goes with it.
    EXPECT_EQ(values("town_sum"), "30 30 7");
    std::string hidden;
    // A row in the filter buffer still has its computed values: 3 * 2 = 6.
    GFGETITEMSTRING(host.control, 1, GFGETCOLUMNNUMBER(host.control, "doubled"), hidden, GfBuffer::Filter);
    EXPECT_EQ(hidden, "6");
    // The percentages run over the rows still shown, 37 in all: 25 / 37, then 30 / 37, then 37 /
    // 37.
    EXPECT_EQ(values("share"), "0.675675675675676 0.810810810810811 1");
}

// An aggregate written where nothing registered it, in an evaluate item or a search, is computed over its scope
// around the row in question.
TEST_F(Groups, AnAggregateIsComputedWhereverItIsAskedFor)
{
    // The expression goes between single quotes, so it must contain none itself.
    const auto evaluate = [&](const char* expression, int row) {
        return host.describe(std::string("evaluate('") + expression + "', " + std::to_string(row) + ")");
    };
    struct Case {
        const char* expression;
        int row;
        const char* value;
    };
    constexpr Case cases[] = {
        {"sum(amount for all)", 1, "45"},
        {"sum(amount for group 1)", 4, "10"},
        {"sum(amount for group 2)", 2, "30"},
        {"amount * 3 / sum(amount for group 2)", 3, "3"},
        {"count(town for group 1 distinct)", 5, "2"},
        {"cumulativesum(amount for group 1)", 2, "30"},
        {"cumulativesum(amount for group 1)", 5, "10"},
        {"max(town for all)", 3, "Troy"},
        {"avg(amount for page)", 1, "9"},
    };
    for (const Case& one : cases)
        EXPECT_EQ(evaluate(one.expression, one.row), one.value) << one.expression << " in row " << one.row;

    // The maximum is that of each tested row's own region: 20 in East is found in row 2. Starting
    // from row 3, Salem's 5 is passed over, and 7 in row 4 is West's largest.
    EXPECT_EQ(GFFIND(host.control, "amount = max(amount for group 1)", 1, 5), 2);
    EXPECT_EQ(GFFIND(host.control, "amount = max(amount for group 1)", 3, 5), 4);
    // The total is 45, so no row fits, and the answer is 0.
    EXPECT_EQ(GFFIND(host.control, "sum(amount for all) > 100", 1, 5), 0);

    // West now holds 7 and 53, which the next evaluation must see.
    set_amount(5, 53);
    EXPECT_EQ(evaluate("sum(amount for group 1)", 4), "60");
}

// An inserted row belongs to no section until the breaks are worked out again, which its first change does. After a
// sort, each row keeps its results until GFGROUPCALC.
TEST_F(Groups, FollowInsertsAndKeepTheirRowsResultsThroughASort)
{
    host.send(GFM_INSERT_ROW, 0, 2);
    // The new row has no result yet, but the Dover rows on either side of it still share theirs.
    EXPECT_EQ(values("town_sum"), "30 null 30 5 7 3");
    GFSETITEMSTRING(host.control, 2, 1, "East");
    GFSETITEMSTRING(host.control, 2, 2, "Dover");
    set_amount(2, 100);
    // The row has joined East's Dover: 10, then 10 + 100, then + 20, then Salem's 5.
    EXPECT_EQ(values("running"), "10 110 130 135 7 10");
    EXPECT_EQ(values("town_sum"), "130 130 130 5 7 3");
    EXPECT_EQ(values("first_of_each"), "18 18 18 18 18 18");

    host.send(GFM_SET_SORT, 0, to_lparam("amount a"));
    host.send(GFM_SORT);
    // The rows now stand by amount, 3, 5, 7, 10, 20, 100, and each has brought along the sum of
    // its former group.
    EXPECT_EQ(values("town_sum"), "3 5 7 130 130 130");
    GFGROUPCALC(host.control);
    // Regions now alternate, so 3, 5 and 7 are groups of one row; the last three East rows run 10,
    // 30, 130.
    EXPECT_EQ(values("running"), "3 5 7 10 30 130");
    EXPECT_EQ(values("towns"), "1 1 1 1 1 1");
    // The first row of each town is a different one now: Troy 3, Salem 5, and West's Dover with 7,
    // for 15 in all.
    EXPECT_EQ(values("first_of_each"), "15 15 15 15 15 15");
}

// A group breaks where its text changes in any byte, and two nulls in a row are one value.
TEST(GroupBreaks, TellCaseApartAndNullsNot)
{
    // The raw string needs its own delimiter, since a parenthesis followed by a quote, as after
    // "group 1", would end a plain one.
    constexpr std::string_view names = R"x(release 3; gridform(units=1) detail(height=20)
table(column=(type=char(10) name=s dbname="s") column=(type=number name=n dbname="n"))
  data("abc", 1, "ABC", 2, null, 3, null, 4, "x", 5)
group(level=1 header.height=20 trailer.height=20 by=("s"))
column(band=detail id=1 x="2" y="2" width="60" height="16")
compute(band=detail name=total expression="sum(n for group 1)" x="70" y="2" width="60" height="16"))x";
    GridformHost host{names, {300, 200}};
    std::string totals;
    for (int32_t row = 1; row <= 5; ++row) {
        std::string text;
        GFGETITEMSTRING(host.control, row, GFGETCOLUMNNUMBER(host.control, "total"), text);
        totals += text + " ";
    }
    // "abc" and "ABC" stay apart with 1 and 2, while the two null rows form one group: 3 + 4 = 7.
    EXPECT_EQ(totals, "1 2 7 7 5 ");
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
    // The pairs (1, 23) and (12, 3) count once each and the repeat of (1, 23) does not; both rows
    // with a null count, though they are alike. Keys run together as "123" would give 3.
    EXPECT_EQ(count, 4);
}

// Each aggregate over rows with nulls among them, over one row that has only nulls, and over one value.
TEST(Aggregates, GiveTheirValueOrTheirAnswerForNoValues)
{
    // One expression with its expected text in three states of the same form: four rows with nulls
    // among them, one row of nulls, and that row with just a set to 4.
    struct Case {
        const char* expression;
        const char* over_rows;
        const char* over_nulls;
        const char* over_one;
    };
    constexpr Case cases[] = {
        {"sum(a for all)", "17", "0", "4"},
        {"avg(a for all)", "5.66666666666667", "null", "4"},
        {"count(a for all)", "3", "0", "1"},
        {"count(s for all)", "3", "0", "0"},
        {"first(s for all)", "apple", "null", "null"},
        {"last(d for all)", "1/1/91", "null", "null"},
        // Texts order by their bytes, so capitals come first.
        {"max(s for all)", "apple", "null", "null"},
        {"min(s for all)", "Zebra", "null", "null"},
        {"max(d for all)", "1/1/91", "null", "null"},
        {"min(d for all)", "3/4/89", "null", "null"},
        {"stdev(a for all)", "1.15470053837925", "null", "0"},
        {"stdevp(a for all)", "0.942809041582063", "null", "0"},
        {"var(a for all)", "1.33333333333333", "null", "0"},
        {"varp(a for all)", "0.888888888888889", "null", "0"},
        {"count(a for all distinct)", "2", "0", "1"},
        // The key is taken before the value: a null value uses up its key.
        {"sum(a for all distinct s)", "12", "0", "4"},
        {"cumulativesum(a for all)", "17", "0", "4"},
    };
    // The first four rows have 5, null, 7, 5 in a, which gives the sum 17 over three values. The
    // fifth row is deleted before anything is read, so its 9 must not show up in any result.
    std::string source = R"(release 3; gridform(units=1) detail(height=20)
table(column=(type=number name=a dbname="a") column=(type=char(10) name=s dbname="s")
  column=(type=date name=d dbname="d"))
  data(5, "apple", 1990-01-02, null, "Zebra", null, 7, null, 1989-03-04, 5, "apple", 1991-01-01, 9, "Zebra", null)
column(band=detail id=1 x="2" y="2" width="60" height="16"))";
    for (size_t index = 0; index < std::size(cases); ++index) {
        // Each case becomes a computed column named after its index, c0, c1 and so on, which value
        // uses to find it again.
        source += "\ncompute(band=detail name=c" + std::to_string(index) + " expression=\"" + cases[index].expression
            + R"(" x="70" y="2" width="60" height="16"))";
    }
    GridformHost host{source, {300, 200}};
    const auto value = [&](size_t index, int32_t row) {
        std::string text;
        const int column = GFGETCOLUMNNUMBER(host.control, ("c" + std::to_string(index)).c_str());
        return GFGETITEMSTRING(host.control, row, column, text) == gf_null_value ? "null" : text;
    };
    host.send(GFM_DELETE_ROW, 0, 5);
    // Read in row 4, the last one, where the running sum has also reached its total.
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(value(index, 4), cases[index].over_rows) << cases[index].expression;
    // Relies on the running sum being the last case. Row 2 has a null in a, so the 5 from row 1
    // stands.
    EXPECT_EQ(value(std::size(cases) - 1, 2), "5"); // a running sum carries over a null

    // Deleting row 1 moves the others up, so the loop empties the form whatever its length.
    while (host.send(GFM_ROW_COUNT) > 0)
        host.send(GFM_DELETE_ROW, 0, 1);
    host.send(GFM_INSERT_ROW);
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(value(index, 1), cases[index].over_nulls) << cases[index].expression;
    GFSETITEMDOUBLE(host.control, 1, 1, 4);
    for (size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(value(index, 1), cases[index].over_one) << cases[index].expression;
}

} // namespace
} // namespace kv::test
