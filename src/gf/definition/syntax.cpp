// Token readers and quoting for the definition language.
#include "gf/definition/syntax.h"

#include "shared/number_text.h"
#include "shared/strings.h"

#include <fmt/core.h>
#include <limits>

namespace kv {

// Reads the small pieces of the definition language from a Tokenizer and writes text back with its
// quoting. The readers throw GfSyntaxError through gf_require, and whoever catches it can pass the
// same tokenizer here to tell where reading stopped. Escaping and quoting share append_escaped, so
// both mark the same characters.
std::string gf_syntax_error_text(const Tokenizer& tokens)
{
    return fmt::format("Line {}  Column {}: incorrect syntax.", SHR_LEX_LINE(tokens), SHR_LEX_COLUMN(tokens));
}

std::string gf_expect(Tokenizer& tokens, TokenKind kind)
{
    // The kind is checked on the peeked token before it is taken, so a failure leaves the
    // offending token unread.
    gf_require(gf_next_is(tokens, kind));
    return tokens.take().text;
}

void gf_expect_mark(Tokenizer& tokens, std::string_view mark)
{
    gf_require(tokens.skip_punctuation(mark));
}

std::string gf_read_word(Tokenizer& tokens)
{
    return ascii_lower(gf_expect(tokens, TokenKind::word));
}

int32_t gf_read_integer(Tokenizer& tokens)
{
    const bool parenthesised = SHR_LEX_SKIP(tokens, TokenKind::open_paren);
    const auto sign = SHR_LEX_GET(tokens, TokenKind::punctuation);
    const std::string digits = gf_expect(tokens, TokenKind::integer);
    // A number that the attribute cannot hold is refused, not wrapped round.
    constexpr std::size_t most_digits = 10;
    // Ten digits are enough for int32_t and keep the 64-bit value from overflowing; leading zeros
    // count towards the ten.
    gf_require(digits.size() <= most_digits);
    // The sign goes on before the range check, so -2147483648 is accepted while 2147483648 is
    // refused.
    const int64_t value = sign && sign->text == "-" ? -leading_integer(digits) : leading_integer(digits);
    gf_require(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max());
    if (parenthesised)
        SHR_LEX_SKIP(tokens, TokenKind::close_paren);
    return static_cast<int32_t>(value);
}

bool gf_read_flag(Tokenizer& tokens)
{
    const std::string word = gf_read_word(tokens);
    if (word == "yes" || word == "true")
        return true;
    gf_require(word == "no" || word == "false");
    return false;
}

namespace {

void append_escaped(std::string& out, std::string_view text)
{
    for (char character : text) {
        // The tilde is escaped too, or one already in the text would read as an escape: a~b
        // becomes a~~b.
        if (character == '"' || character == '\\' || character == '~')
            out += '~';
        out += character;
    }
}

} // namespace

std::string gf_escape_text(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    append_escaped(escaped, text);
    return escaped;
}

std::string gf_quote(std::string_view text)
{
    std::string quoted;
    gf_append_quoted(quoted, text);
    return quoted;
}

void gf_append_quoted(std::string& out, std::string_view text)
{
    out += '"';
    append_escaped(out, text);
    out += '"';
}

std::string gf_renumber_columns(std::string_view expression, std::span<const int> new_numbers)
{
    std::string result;
    size_t copied = 0;
    Tokenizer tokens(expression);
    // Only column tokens are rewritten; what lies between them is copied from the source, spacing
    // included. With new_numbers {0, 3, 1}, "#1 + #2" becomes "#3 + #1". An invalid token ends the
    // loop and the rest is copied unchanged.
    while (!gf_next_is(tokens, TokenKind::end) && !gf_next_is(tokens, TokenKind::invalid)) {
        const Token token = tokens.take();
        if (token.kind != TokenKind::column_number)
            continue;
        const int64_t number = leading_integer(token.text);
        // A number beyond the end of new_numbers stays as written.
        if (number >= std::ssize(new_numbers))
            continue;
        result += expression.substr(copied, token.begin - copied);
        result += "#" + std::to_string(new_numbers[static_cast<size_t>(number)]);
        copied = token.end;
    }
    return result.append(expression.substr(copied));
}

} // namespace kv
