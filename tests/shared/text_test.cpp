/*
 * Checks the text helpers against tables of input and expected result: splitting into tokens,
 * pattern matching, reading numbers and making labels. The tables of tokens and of pattern errors
 * compare enumerators as plain numbers, so renumbering either enum breaks them. A row that fails
 * prints its own input, and the rows after it still run.
 */
#include <gtest/gtest.h>

#include "shared/match_pattern.h"
#include "shared/number_text.h"
#include "shared/strings.h"
#include "shared/tokenizer.h"
#include "support/intl_settings.h"

namespace kv {
namespace {

// Each token as its kind's number and its text.
std::string tokens_of(std::string_view text)
{
    std::string listing;
    // peek leaves the token in place, so the end token stops the loop without being listed.
    for (Tokenizer tokenizer(text); tokenizer.peek().kind != TokenKind::end;) {
        const Token token = tokenizer.take();
        listing += std::to_string(static_cast<int>(token.kind)) + '<' + token.text + '>';
    }
    return listing;
}

TEST(Tokenizer, SplitsSourceText)
{
    // After '#', "12.x" is a number, a point and a word, while ".5" elsewhere is one token. In the
    // quoted string "~~n" gives "~n", as the first tilde escapes the second, and the unknown "~q"
    // keeps its tilde.
    const std::pair<const char*, const char*> cases[] = {
        {"header.1.height=-5", "0<header.1.height>1<=>1<->3<5>"},
        {"checkbox.3d none$ /* a ) */ label:", "0<checkbox.3d>0<none$>0<label>7<:>"},
        {"a[-1]<=.5<>2e-3", "0<a>1<[->3<1>1<]>1<<=>4<.5>1<<>>4<2e-3>"},
        {"#12.x #1.3d", "14<12>6<.>0<x>14<1>6<.>3<3>0<d>"},
        {"\"a~\"b~~n~t'\n~q\"x", "5<a\"b~n\t'\n~q>0<x>"},
        {"(1994-02-03,1994-02-03 13:05:09:000001 13:05)",
            "8<(>15<1994-02-03>1<,>17<1994-02-03 13:05:09:000001>16<13:05>9<)>"},
        {"1994-2", "3<1994>1<->3<2>"},
        {"'open", "18<open>"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(tokens_of(text), expected) << text;
}

TEST(Tokenizer, PutsTokensBackAndKnowsWhereItIs)
{
    Tokenizer tokenizer = SHR_LEX_OPEN("like\r\n  > O'Brien ");
    EXPECT_FALSE(SHR_LEX_GET(tokenizer, TokenKind::string));
    const Token first = *SHR_LEX_GET(tokenizer, TokenKind::word);
    // The position is that of the token still to come: '>' after two blanks is column 3, and
    // "\r\n" counts as one line end.
    EXPECT_EQ(std::pair(SHR_LEX_LINE(tokenizer), SHR_LEX_COLUMN(tokenizer)), std::pair(2, 3));
    EXPECT_TRUE(tokenizer.skip_punctuation(">"));
    EXPECT_EQ(SHR_LEX_GET(tokenizer, TokenKind::rest)->text, "O'Brien");
    EXPECT_TRUE(SHR_LEX_SKIP(tokenizer, TokenKind::end));
    SHR_LEX_UNGET(tokenizer, first);
    EXPECT_TRUE(tokenizer.skip_word("LIKE"));
}

bool matches(std::string_view text, std::string_view pattern)
{
    MatchPattern compiled;
    EXPECT_EQ(SHR_PATTERN_COMPILE(compiled, pattern), PatternError::none) << pattern;
    return SHR_PATTERN_MATCH(text, compiled);
}

TEST(MatchPattern, Matches)
{
    // '^' and '$' are anchors only at the pattern's two ends; in "^:a:d: $^$" the inner pair
    // stands for itself. A '-' last in a set does too.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"xaby", "ab", true},
        {"xAby", "ab", false},
        {"xab", "^ab", false},
        {"abab", "ab$", true},
        {"w.srw", ".+\\.srw$", true},
        {".srw", ".+\\.srw$", false},
        {"ac", "^ab*c$", true},
        {"abbc", "^ab?c$", false},
        {"A-7", "^[A-Z][x-][^a-z]$", true},
        {"a1 $^", "^:a:d: $^$", true},
        {"", "^$", true},
        {"a", "", false},
    };
    for (const auto& [text, pattern, expected] : cases)
        EXPECT_EQ(matches(text, pattern), expected) << text << " ~ " << pattern;
}

TEST(MatchPattern, DoesNotBacktrack)
{
    // There is no time limit here: a matcher that tried each way to share out the letters would
    // simply not come back.
    EXPECT_FALSE(matches(std::string(20000, 'a'), "a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(MatchPattern, NumbersItsErrors)
{
    const std::pair<std::string, int> cases[] = {
        {"[a-", 2}, {'[' + std::string(257, 'a') + ']', 3}, {"[]", 4}, {"*a", 5}, {"a+*", 5}, {":x", 6}, {"a:", 7}};
    MatchPattern compiled;
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(static_cast<int>(SHR_PATTERN_COMPILE(compiled, pattern)), expected) << pattern;
}

TEST(NumberText, UserTextFollowsTheSettings)
{
    for (const char* text : {"1", " -1,234.5 ", "+.5", "5.", "1E-3"})
        EXPECT_TRUE(SHR_STR_IS_NUMBER(text)) << text;
    // "1,5" fails because one digit is no thousands group, and "1e999" because it overflows.
    for (const char* text : {"", ".", "1,5", "1 2", "1e", "--1", "0x10", "inf", "1e999"})
        EXPECT_FALSE(SHR_STR_IS_NUMBER(text)) << text;
    EXPECT_EQ(SHR_NUM_TEXT_NORMALIZE(" -1,234.5 "), "-1234.5");

    const test::IntlSettings comma{{"sDecimal", ","}};
    EXPECT_EQ(SHR_NUM_TEXT_NORMALIZE("1.234,5"), "1234.5");
    EXPECT_FALSE(SHR_STR_IS_NUMBER("1.5"));
}

TEST(NumberText, PlainText)
{
    // The leading_ functions stop at the first character that does not fit, the parse_ ones want
    // the whole text.
    EXPECT_EQ(leading_double(" -1.5e2x"), -150);
    EXPECT_EQ(leading_double("1e-999"), 0);
    EXPECT_EQ(leading_integer("+12.9"), 12);
    EXPECT_EQ(leading_integer("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(parse_integer("12x"), std::nullopt);
    EXPECT_EQ(parse_double(""), std::nullopt);
    // Widened by a plain cast, 0.1F would show the float's error, as 0.10000000149.
    EXPECT_EQ(double_to_text(widen_float(0.1F)), "0.1");
}

TEST(Labels, AreMadeFromNames)
{
    EXPECT_EQ(SHR_STR_MAKE_LABEL("EMP_first_name\r\n\xE9tat"), "Emp First Name\r\n\xC9tat");
}

} // namespace
} // namespace kv
