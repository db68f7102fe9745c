// The small things that source text, Modify and Describe have in common: tokens that must come, integers,
// yes and no, and quoting.
#pragma once

#include "shared/tokenizer.h"

#include <span>

namespace kv {

// Ends the reading of a text. Where that happened, the tokenizer tells.
struct GfSyntaxError {};

inline void gf_require(bool condition)
{
    if (!condition)
        throw GfSyntaxError{};
}

// "Line 3  Column 14: incorrect syntax."
std::string gf_syntax_error_text(const Tokenizer& tokens);

// These throw GfSyntaxError when what they want is not next.
std::string gf_expect(Tokenizer& tokens, TokenKind kind);
void gf_expect_mark(Tokenizer& tokens, std::string_view mark);
std::string gf_read_word(Tokenizer& tokens); // in lower case
int32_t gf_read_integer(Tokenizer& tokens);  // with an optional sign, in optional parentheses
bool gf_read_flag(Tokenizer& tokens);

inline bool gf_next_is(const Tokenizer& tokens, TokenKind kind)
{
    return tokens.peek().kind == kind;
}

inline std::string_view gf_yes_no(bool flag)
{
    return flag ? "yes" : "no";
}

// A tilde before every double quote, backslash and tilde.
std::string gf_escape_text(std::string_view text);
std::string gf_quote(std::string_view text);                    // escaped, in double quotes
void gf_append_quoted(std::string& out, std::string_view text); // the same, added to `out`

// An expression with each "#n" replaced by "#" and new_numbers[n]. A column that is gone becomes "#0".
std::string gf_renumber_columns(std::string_view expression, std::span<const int> new_numbers);

} // namespace kv
