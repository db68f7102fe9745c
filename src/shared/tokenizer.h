// The tokenizer of Gridform source, expressions, Modify and Describe texts and
// KVSELECT statements.
//
// A reader asks for the kind of token it expects; nothing is consumed when the
// next is another. White space and /* comments */ separate tokens. Signs are
// punctuation, never part of a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class TokenKind : std::uint8_t {
    word = 0,        // a letter or "_", then letters, digits, "_", "$", "#", "%" and "."
    punctuation = 1, // "<=", ">=", "<>", "[-" or any other single character
    integer = 3,
    decimal = 4,    // with a period or an exponent
    string = 5,     // in either quotes; the text is without them, tilde escapes resolved
    period = 6,     // the one right after a column number
    label_mark = 7, // ":"
    open_paren = 8,
    close_paren = 9,
    end = 11,
    column_number = 14, // "#" and digits; the text is the digits
    date = 15,          // yyyy-mm-dd
    time = 16,          // hh:mm[:ss[:ffffff]]
    datetime = 17,      // a date, one blank, a time
    invalid = 18,       // a string that is not closed
    rest = 19,          // on request only: the unread text as written, without outer white
                        // space
};

struct Token {
    TokenKind kind = TokenKind::end;
    std::string text;
    std::size_t begin = 0; // offsets in the source, quotes included
    std::size_t end = 0;
};

class Tokenizer {
public:
    // The source is not copied and must outlive the tokenizer.
    explicit Tokenizer(std::string_view source);

    std::string_view source() const { return source_; }
    const Token& peek() const { return next_; }
    // Consumes the next token, of whatever kind. The end is never used up.
    Token take();
    // Consumes the next token when it is this punctuation, or this word in any
    // case.
    bool skip_punctuation(std::string_view mark);
    bool skip_word(std::string_view word);

    // Where the last consumed token ended; seek() goes back (or on) to such a
    // place.
    std::size_t position() const { return position_; }
    void seek(std::size_t position);

private:
    std::string_view source_;
    std::size_t position_ = 0;
    Token next_;
};

Tokenizer SHR_LEX_OPEN(std::string_view text);
std::optional<Token> SHR_LEX_GET(Tokenizer& tokenizer, TokenKind kind);
bool SHR_LEX_SKIP(Tokenizer& tokenizer, TokenKind kind);
// Puts back the token and every token taken after it.
void SHR_LEX_UNGET(Tokenizer& tokenizer, const Token& token);
// Where the next unread token starts, both counted from 1. They cost a pass
// over the source.
int SHR_LEX_LINE(const Tokenizer& tokenizer);
int SHR_LEX_COLUMN(const Tokenizer& tokenizer);

} // namespace kv
