// SQL text as tokens: the one set of rules by which the interface and the drivers tell keywords from
// strings, quoted names and comments. Any text can be split; an unclosed quote runs to the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

enum class SqlTokenKind : std::uint8_t {
    Word,
    Member, // a word that follows "." or ":", and so is no keyword
    String,
    QuotedName,
    Sign,
};

struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::Sign;
    std::string_view text;
    std::size_t offset = 0;
    int depth = 0; // the parentheses and braces around it; they themselves count as outside
    bool follows_comment = false;

    std::size_t end() const { return offset + text.size(); }
    bool is_name() const { return kind != SqlTokenKind::String && kind != SqlTokenKind::Sign; }
    // Whether it is this keyword, in any case, or this sign.
    bool is(std::string_view word) const;
    bool is_any_of(std::initializer_list<std::string_view> words) const;
};

using SqlTokens = std::span<const SqlToken>;

// The tokens point into the text.
std::vector<SqlToken> sql_tokenize(std::string_view sql);

// The text from the first token to the last.
std::string_view sql_text_of(SqlTokens tokens);

// Whether the tokens start with these keywords or signs.
bool sql_starts_with(SqlTokens tokens, std::initializer_list<std::string_view> words);

// The index of the first of the words that stands outside parentheses, or the number of tokens.
std::size_t sql_find(SqlTokens tokens, std::initializer_list<std::string_view> words);

// The runs between the commas that stand outside parentheses; empty runs are left out.
std::vector<SqlTokens> sql_split_list(SqlTokens tokens);

} // namespace kv
