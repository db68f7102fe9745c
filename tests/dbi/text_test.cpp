#include "dbi/dbparm.h"
#include "dbi/literals.h"
#include "dbi/text.h"

#include <gmock/gmock.h>

namespace kv {
namespace {

TEST(DbParm, PairsAreTextsOrNumbers)
{
    const std::string long_value(600, 'x');
    const DbiParmList parms =
        DBI_PARSEPARMS(" Async = 1, Name='it''s, too' ,Bad=1x,Bare,Empty='',Long='" + long_value + "',Last");
    EXPECT_EQ(
        parms, (DbiParmList{{"Async", {}, 1}, {"Name", "it's, too"}, {"Empty", ""}, {"Long", long_value}, {"Last"}}));
    EXPECT_EQ(DBI_GETPARM(parms, "NAME"), &parms[1]);
    EXPECT_EQ(DBI_GETPARM(parms, "Nam"), nullptr);
}

TEST(DbParm, ReplacingHonoursQuotesAndWholeKeywords)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "Key=9"},
        {"KeyLong=1", "KeyLong=1,Key=9"},
        {"a=1, key='x,y''z',b=2", "a=1, key=9,b=2"},
        {"a='1,Key=2'", "a='1,Key=2',Key=9"},
    };
    for (const auto& [before, after] : cases) {
        DbiSession session;
        session.dbparm = before;
        DBI_REPLACEDBPARM(session, "Key", "9");
        EXPECT_EQ(session.dbparm, after);
    }
}

TEST(DbiText, ControlCharactersSurviveTheirStoredForm)
{
    EXPECT_EQ(DBI_CTRLCHARS2TEXT("a\r\n~n"), "a~r~n~~n");
    EXPECT_EQ(DBI_TEXT2CTRLCHARS("a~r~n~~n~~~n"), "a\r\n~n~\n");
}

TEST(DbiText, WordsNeedSeparatorsOnBothSides)
{
    EXPECT_TRUE(DBI_DOCOMPARE("a FROM\tb", 2, "from"));
    EXPECT_TRUE(DBI_DOCOMPARE("from", 0, "from"));
    EXPECT_FALSE(DBI_DOCOMPARE("a.from b", 2, "from"));
    EXPECT_FALSE(DBI_DOCOMPARE("a fromage", 2, "from"));
}

TEST(Literals, NoValueCanEscapeItsLiteral)
{
    EXPECT_EQ(dbi_string_literal(std::string("o'k\0'; --", 9)), "'o''k'");
    EXPECT_EQ("1-" + dbi_double_literal(-0.5), "1- -0.5");
    EXPECT_EQ(dbi_real_literal(0.1F), "0.1");
}

} // namespace
} // namespace kv
