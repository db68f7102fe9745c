// Splitting SQL text into tokens, in one pass.
#include "dbi/sql_tokens.h"

#include "platform/kernel/text.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

constexpr std::string_view two_character_signs[] = {"<=", ">=", "<>", "!=", "||"};

bool is_word_character(char c)
{
    return IsCharAlphaNumeric(c) || c == '_' || c == '#' || c == '$' || c == '@';
}

std::size_t length_through(std::string_view text, std::size_t from, std::string_view closing)
{
    const std::size_t found = text.find(closing, from);
    return found == std::string_view::npos ? text.size() : found + closing.size();
}

// 0 when the text does not start with a comment.
std::size_t comment_length(std::string_view text)
{
    if (text.starts_with("/*"))
        return length_through(text, 2, "*/");
    return text.starts_with("--") ? length_through(text, 2, "\n") : 0;
}

std::size_t quoted_length(std::string_view text)
{
    const std::string_view quote = text.substr(0, 1);
    std::size_t length = 0;
    while (text.substr(length).starts_with(quote))
        length = length_through(text, length + 1, quote);
    return length;
}

SqlToken first_token(std::string_view text)
{
    if (text.front() == '\'')
        return {SqlTokenKind::String, text.substr(0, quoted_length(text))};
    if (text.front() == '"')
        return {SqlTokenKind::QuotedName, text.substr(0, quoted_length(text))};
    if (is_word_character(text.front()))
        return {SqlTokenKind::Word, {text.begin(), std::ranges::find_if_not(text, is_word_character)}};
    const bool is_pair = std::ranges::count(two_character_signs, text.substr(0, 2)) > 0;
    return {SqlTokenKind::Sign, text.substr(0, is_pair ? 2 : 1)};
}

// In "1. from" the period ends a number, and the word after it is a keyword all the same.
bool is_member_of(const SqlToken& word, const SqlToken& previous)
{
    return word.kind == SqlTokenKind::Word && previous.is_any_of({".", ":"}) && previous.end() == word.offset;
}

} // namespace

bool SqlToken::is(std::string_view word) const
{
    return (kind == SqlTokenKind::Word || kind == SqlTokenKind::Sign) && equals_ignoring_case(text, word);
}

bool SqlToken::is_any_of(std::initializer_list<std::string_view> words) const
{
    return std::ranges::any_of(words, [this](std::string_view word) { return is(word); });
}

std::vector<SqlToken> sql_tokenize(std::string_view sql)
{
    std::vector<SqlToken> tokens;
    int depth = 0;
    bool follows_comment = false;
    for (std::string_view rest = trim_left(sql); !rest.empty(); rest = trim_left(rest)) {
        if (const std::size_t length = comment_length(rest)) {
            rest.remove_prefix(length);
            follows_comment = true;
            continue;
        }
        SqlToken token = first_token(rest);
        token.offset = sql.size() - rest.size();
        token.follows_comment = std::exchange(follows_comment, false);
        if (!tokens.empty() && is_member_of(token, tokens.back()))
            token.kind = SqlTokenKind::Member;
        if (token.is_any_of({")", "}"}) && depth > 0)
            --depth;
        token.depth = depth;
        if (token.is_any_of({"(", "{"}))
            ++depth;
        rest.remove_prefix(token.text.size());
        tokens.push_back(token);
    }
    return tokens;
}

std::string_view sql_text_of(SqlTokens tokens)
{
    if (tokens.empty())
        return {};
    return {tokens.front().text.data(), tokens.back().end() - tokens.front().offset};
}

bool sql_starts_with(SqlTokens tokens, std::initializer_list<std::string_view> words)
{
    return tokens.size() >= words.size() && std::ranges::equal(tokens.first(words.size()), words, &SqlToken::is);
}

std::size_t sql_find(SqlTokens tokens, std::initializer_list<std::string_view> words)
{
    const auto found =
        std::ranges::find_if(tokens, [&](const SqlToken& token) { return token.depth == 0 && token.is_any_of(words); });
    return static_cast<std::size_t>(found - tokens.begin());
}

std::vector<SqlTokens> sql_split_list(SqlTokens tokens)
{
    std::vector<SqlTokens> items;
    while (!tokens.empty()) {
        const std::size_t comma = sql_find(tokens, {","});
        if (comma > 0)
            items.push_back(tokens.first(comma));
        tokens = tokens.subspan(std::min(comma + 1, tokens.size()));
    }
    return items;
}

} // namespace kv
