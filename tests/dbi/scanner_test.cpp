/*
 * Runs the SQL text scanners on short statements and compares what they find with expected values.
 * The helpers from and condition render parsed items as compact bracketed text, then append the
 * part of the statement that the session's error_position marks. One string thus shows both the
 * items found before a failure and the place where it happened. Other tests compare item fields or
 * text spans directly, and one creates tables because expanding a star needs real columns.
 */
#include "database_fixture.h"
#include "dbi/select_scan.h"

#include <fmt/core.h>

namespace kv::test {
namespace {

class Scanner : public testing::Test {
protected:
    std::string from(std::string_view sql)
    {
        std::string text;
        // A held table ends in "!", and a missing alias leaves its space: "o.a, b AS c holdlock"
        // becomes "[o.a ][public.b c!]".
        for (const DbiFromItem& table : DBI_PARSEFROM(*session, sql))
            text += fmt::format("[{}.{} {}{}]", table.owner, table.name, table.alias, table.holdlock ? "!" : "");
        return text + error_in(sql);
    }

    std::string condition(std::string_view sql, DbiClause clause = DbiClause::Where)
    {
        std::string text;
        for (const DbiWhereItem& item : DBI_PARSEWHERE(*session, sql, clause))
            text += fmt::format("[{}|{}|{}]{}", item.left, item.comparison, item.right, item.connector);
        return text + error_in(sql);
    }

    // The parse must run first and on this same text, since the offset it leaves in the session
    // counts from the start of sql. A length of zero means no error.
    std::string error_in(std::string_view sql) const
    {
        const DbiTextSpan error = session->error_position;
        return error.length ? fmt::format(" error at {}", sql.substr(error.offset, error.length)) : "";
    }

    // Declared before the session, which is made from it and is therefore destroyed first.
    TestDatabase database;
    DbiSessionPtr session = database.connect();
};

TEST_F(Scanner, FromClauses)
{
    // A from inside a string, a subselect or a comment does not start the clause. A table repeated
    // across {oj} groups under the same name is listed once, but again under a new alias such as
    // q.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"select 1", ""},
        {"select 'from x', (select 1 from y) /* from z */ FROM o.a, b AS c holdlock\nwhere(x)", "[o.a ][public.b c!]"},
        {"select * from \"odd \"\"one\" \"x y\" order by 1", "[public.odd \"one x y]"},
        {"select * from a left join b x on a.i = x.i, c", "[public.a ][public.b x][public.c ]"},
        {"select * from {oj a p left outer join b q on p.x = q.y}, c where 1 = 1",
            "[public.a p][public.b q][public.c ]"},
        {"select * from {oj a left outer join b on a.x = b.y}, {oj a left outer join c on a.z = c.w}",
            "[public.a ][public.b ][public.c ]"},
        {"select * from {oj a left outer join b on a.x = b.y}, {oj a q left outer join c on q.z = c.w}",
            "[public.a ][public.b ][public.a q][public.c ]"},
        {"select * from {oj a p r left outer join b on p.x = b.y}", " error at {"},
        {"select * from 9a", " error at 9a"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(from(sql), expected) << sql;
}

TEST_F(Scanner, SelectListsResolveAliasesAndExpandStars)
{
    database.run("create table a (i integer); create table b (j integer, k integer)");
    const std::string sql = "select distinct x.i as n, substr('a,b', 1), y.*, 2*i from a x, b y";
    const DbiSelectList items = DBI_PARSECOLLIST(*session, sql, DBI_PARSEFROM(*session, sql), true);
    EXPECT_THAT(each(items, &DbiSelectItem::text), ElementsAre("i", "substr('a,b', 1)", "j", "k", "2*i"));
    EXPECT_THAT(each(items, &DbiSelectItem::table), ElementsAre("a", "", "b", "b", ""));
    EXPECT_THAT(each(items, &DbiSelectItem::is_expression), ElementsAre(false, true, false, false, true));
    // Positions count from 1. The call gets only the text, which does not tell how many columns
    // y.* stands for, so position 4 behind it yields nothing.
    EXPECT_EQ(DBI_GETCOLUMNEXPRESSION(sql, 2), "substr('a,b', 1)");
    EXPECT_EQ(DBI_GETCOLUMNEXPRESSION(sql, 4), std::nullopt);
}

TEST_F(Scanner, GroupAndOrderLists)
{
    const std::string sql = "select a, b from t group by all t.a, b having count(*) > 1 order by 2 DESC, t.a asc, b";
    EXPECT_THAT(each(DBI_PARSECOLSUBSET(*session, sql, {}, false, DbiClause::GroupBy), &DbiSelectItem::text),
        ElementsAre("all", "a", "b"));
    const DbiSelectList order = DBI_PARSECOLSUBSET(*session, sql, {}, false, DbiClause::OrderBy);
    EXPECT_THAT(each(order, &DbiSelectItem::text), ElementsAre("2", "a", "b"));
    EXPECT_THAT(each(order, &DbiSelectItem::ascending), ElementsAre(false, true, true));
    EXPECT_EQ(condition(sql, DbiClause::Having), "[count(*)|>|1]");
    EXPECT_EQ(DBI_PARSEBASICSELECT(sql), sql.find("group"));
}

TEST_F(Scanner, Conditions)
{
    // The and of a between belongs to its right operand and is no connector. Parentheses that
    // group conditions stay attached to the operands, while an unclosed one still yields its item
    // along with the error.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"order by a", ""},
        {"where a<=1 AND (b not like 'x or y' or c is  not null) order by a",
            "[a|<=|1]and[(b|not like|'x or y']or[c|is not|null)]"},
        {"where (a + 1) * 2 = :from or d not in (select e from u where f = 1 and g = 2)",
            "[(a + 1) * 2|=|:from]or[d|not in|(select e from u where f = 1 and g = 2)]"},
        {"where a = 1 and exists (select 1)", "[a|=|1] error at exists"},
        {"where not a = 1", " error at not a"},
        {"where a between 1 and 2", "[a|between|1 and 2]"},
        {"where (a not between :low and :high + 1) or b = 3 and c between 'x' and 'y and z'",
            "[(a|not between|:low and :high + 1)]or[b|=|3]and[c|between|'x' and 'y and z']"},
        {"where a between 1 or b = 2", " error at or"},
        {"where a between 1", " error at 1"},
        {"where a = /* why */ 1", " error at 1"},
        {"where (a = 1", "[(a|=|1] error at 1"},
    };
    for (const auto& [clause, expected] : cases)
        EXPECT_EQ(condition("select * from t " + std::string(clause)), expected);
}

TEST_F(Scanner, KeywordsAndIdentifiers)
{
    EXPECT_EQ(DBI_LOOKFORKEYWORD("select count(distinct a), 'distinct' from t", "distinct"), std::nullopt);
    // The span covers both blanks: five letters, two blanks and two letters make 9.
    EXPECT_EQ(DBI_LOOKFORKEYWORD("x ORDER  by y", "order by"), (DbiTextSpan{2, 9}));
    EXPECT_TRUE(DBI_PARSEKEYWORDS("select sum(x) from t"));
    // Neither a name that merely begins with sum nor an aggregate inside a subselect counts.
    EXPECT_FALSE(DBI_PARSEKEYWORDS("select summary from t where x = (select max(x) from t)"));

    const DbiIdentifier column = DBI_PARSEIDENTIFIER(*session, "o. t.\"a b\"");
    EXPECT_EQ(column.owner + '/' + column.table + '/' + column.name, "o/t/a b");
    EXPECT_FALSE(DBI_PARSEIDENTIFIER(*session, "sum(x)").valid);
}

} // namespace
} // namespace kv::test
