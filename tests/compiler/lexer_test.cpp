/*
 * Scans short texts with CmLexer and compares everything that comes out, written as one line of
 * words, with an expected string. Scan is both the client the lexer calls back and the recorder:
 * its constructor pulls tokens until none are left, and lexical_error adds messages to the same
 * string. The order of words therefore also checks where a message falls among the tokens.
 */
#include "compiler/lexer.h"
#include "compiler/script_grammar.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Spells out what a text scans to: tokens with their values, and message numbers where they fall.
class Scan final : CmLexerClient {
public:
    // The lexer gets a reference to this object while it is being built. That works because result
    // is declared before lexer_ and so already exists if a callback adds to it.
    explicit Scan(std::string_view text, CmLexerOptions options = {})
        : lexer_(text, options, *this, {})
    {
        int token = 0;
        while ((token = lexer_.next_token()) > 0)
            add(std::string(gr_token_name(script_grammar, token)) + value_of(static_cast<CmToken>(token)));
        // Zero is the normal end of the text; a negative token means the lexer stopped early, as
        // it does on a word of 100 letters.
        if (token < 0)
            add("GAVE_UP");
    }

    std::string result;

private:
    void add(const std::string& word) { result += (result.empty() ? "" : " ") + word; }

    void lexical_error(CmMessage message, std::string) override
    {
        add(fmt::format("C{}@{}", static_cast<int>(message), lexer_.line()));
    }

    // Decides whether a dash belongs to a name: "m_-1" stays one identifier because it is known
    // here, while "A-B" scans as a, DASH, b.
    bool is_type_name(std::string_view name) const override { return name == "m_-1"; }

    std::string value_of(CmToken token)
    {
        using enum CmToken;
        // The type given to take has to match the kind of token. CR shows its line instead of a
        // value, and tokens that carry nothing add only their name.
        switch (token) {
        case IDENTIFIER:
        case ENUM_TOKEN:
        case DBPARM:
        case STRING_TOKEN:
        case SQ_STRING_TOKEN:
            return "=" + lexer_.take<std::string>();
        case INT_TOKEN:
            return fmt::format("={}", lexer_.take<std::uint32_t>());
        case FLOAT_TOKEN:
            return fmt::format("={}", lexer_.take<float>());
        case DOUBLE_TOKEN:
            return fmt::format("={}", lexer_.take<double>());
        case DECIMAL_TOKEN:
            return "=" + DEC_TO_STRING(lexer_.take<Decimal>());
        case TIME_TOKEN:
            return "=" + date_time_plain_text(lexer_.take<ShrDateTime>(), DateTimeKind::time);
        case DATE_TOKEN:
            return "=" + date_time_plain_text(lexer_.take<ShrDateTime>(), DateTimeKind::date);
        case CR:
            return fmt::format("@{}", lexer_.line());
        default:
            return {};
        }
    }

    CmLexer lexer_;
};

TEST(Lexer, ScansEachFormOfToken)
{
    // A token still follows most messages, with a substitute value: 4294967296 is one above the
    // 32-bit maximum and gives C77, then 4294967295. The eleven digits of 00000000001 do the same
    // although the value is 1. Comments nest, and an open one is reported at the line where the
    // text ends.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "CR@1"},
        {"End! x ! If", "ENUM_TOKEN=end IDENTIFIER=x BANG IF CR@1"},
        {"A-B a@b @Parm", "IDENTIFIER=a DASH IDENTIFIER=b IDENTIFIER=a@b DBPARM=@parm CR@1"},
        {"type m_- m_-1 i--", "TYPE IDENTIFIER=m_- IDENTIFIER=m_-1 IDENTIFIER=i DASHDASH CR@1"},
        {"1. .5 1e5 1e39 0e0",
            "DECIMAL_TOKEN=1 DECIMAL_TOKEN=0.5 FLOAT_TOKEN=100000 DOUBLE_TOKEN=1e+39 DOUBLE_TOKEN=0 CR@1"},
        {"1e 4294967295", "INT_TOKEN=1 IDENTIFIER=e INT_TOKEN=4294967295 CR@1"},
        {"4294967296 00000000001", "C77@1 INT_TOKEN=4294967295 C77@1 INT_TOKEN=4294967295 CR@1"},
        {"12:30:00.5 24:00:00", "TIME_TOKEN=12:30:00:500000 C78@1 TIME_TOKEN=00:00:00:000000 CR@1"},
        {"1997-02-29 1996-02-30", "DATE_TOKEN=1997-02-29 C79@1 DATE_TOKEN=1900-01-01 CR@1"},
        {"...::<>^=!=|", "ELLIPSIS COLONCOLON NEQ CARETEQUAL BANG EQUAL C36@1 CR@1"},
        {R"("~065~h42~o103~t~"'~~&x")", "STRING_TOKEN=ABC\t\"'~&x CR@1"},
        {"'~h4G~256~o8'", "C65@1 C66@1 C64@1 SQ_STRING_TOKEN=G8 CR@1"},
        {"'a&\r\n b' 'c\nd", "SQ_STRING_TOKEN=a b C37@2 SQ_STRING_TOKEN=c CR@2 IDENTIFIER=d CR@3"},
        {"'\xff' // \xff\na\xff", "SQ_STRING_TOKEN=\xff CR@1 IDENTIFIER=a CR@2"},
        {"\r\na\n\n// note\n\nb // last", "IDENTIFIER=a CR@2 IDENTIFIER=b CR@6"},
        {"a & \r\nb & c", "IDENTIFIER=a IDENTIFIER=b C36@2 IDENTIFIER=c CR@2"},
        {"/* a /* b\n */ c */ d /* e\n", "IDENTIFIER=d C35@3 CR@3"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Scan(text).result, expected) << text;
    EXPECT_EQ(Scan("M_- a--", {.dash_identifiers = true}).result, "IDENTIFIER=m_- IDENTIFIER=a-- CR@1");
}

TEST(Lexer, LimitsTheLengthOfWordsAndOfStringsInScripts)
{
    // Ninety-nine letters is the longest word accepted.
    EXPECT_EQ(Scan(std::string(99, 'a')).result, "IDENTIFIER=" + std::string(99, 'a') + " CR@1");
    EXPECT_EQ(Scan(std::string(100, 'a')).result, "GAVE_UP");

    const std::string longest(1024, 'x');
    EXPECT_EQ(Scan('"' + longest + '"').result, "STRING_TOKEN=" + longest + " CR@1");
    // The string has 1026 characters: the last two are dropped with C89, unless long_strings lifts
    // the limit.
    EXPECT_EQ(Scan('"' + longest + "yz\"").result, "C89@1 STRING_TOKEN=" + longest + " CR@1");
    EXPECT_EQ(Scan('"' + longest + "yz\"", {.long_strings = true}).result, "STRING_TOKEN=" + longest + "yz CR@1");
}

} // namespace
} // namespace kv
