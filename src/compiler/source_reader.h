// A cursor over script text, with the lexical forms that the script lexer and the block scanner
// share. The text ends at its last byte or at a zero byte.
//
// A line feed that was consumed counts only once the next character is asked for, so the token that
// ends a line, and any message raised on it, still belongs to that line.
#pragma once

#include "platform/kernel/text.h"

#include <cstddef>
#include <string_view>

namespace kv {

// A word or number of this many characters ends the token stream.
inline constexpr std::size_t max_token_length = 100;

// Begins the names that the compiler makes for itself.
inline constexpr char internal_name_mark = '\x01';

enum class NumberForm { Time, Date, Integer, Decimal, Real };

constexpr bool is_letter_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_parameter_char(char c)
{
    return is_letter_char(c) || is_digit(c) || c == '_' || c == '#' || c == '$';
}

constexpr bool is_word_char(char c)
{
    return is_parameter_char(c) || c == '%' || c == internal_name_mark;
}

// Outside strings, bytes above 127 are passed over like blanks. So is the DOS end-of-file mark.
constexpr bool is_skipped_char(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1a' || (c & 0x80) != 0;
}

// Lines are counted from 1. A script whose head stands alone on its line, as in source read from files, may count
// its head on the line of its body's first, as in the form "on clicked;x = 1" that the script painter stores, so
// that a script's lines are the same in either form.
class SourceReader {
public:
    enum class Head : bool { OwnLine, BodyLine };

    SourceReader() = default;
    explicit SourceReader(std::string_view text, Head head = Head::OwnLine)
        : text_(text.substr(0, text.find('\0')))
        , joins_head_(head == Head::BodyLine)
    {
    }

    int line() const { return line_; }
    // The lines of the text that line() has not counted: 1 once past a head joined to the body, else 0.
    int lines_joined() const { return lines_joined_; }
    std::size_t position() const { return position_; }
    std::string_view text_from(std::size_t start) const { return text_.substr(start, position_ - start); }

    // Zero past the end.
    char peek(std::size_t ahead = 0) const
    {
        return position_ + ahead < text_.size() ? text_[position_ + ahead] : '\0';
    }
    // Counts a line that has ended, and answers the character at which the next token may begin.
    char begin_token();
    // Consumes a character; zero at the end.
    char get();
    bool take(std::string_view expected);

    template <typename Test>
    void skip_while(Test test)
    {
        while (peek() != '\0' && test(peek()))
            get();
    }

    bool at_number() const { return is_digit(peek()) || (peek() == '.' && is_digit(peek(1))); }
    // Consumes the longest constant that begins here.
    NumberForm take_number();
    // After "/*": comments nest. False when the text ends inside.
    bool skip_block_comment();
    // Up to, not including, the line feed.
    void skip_rest_of_line();
    // After '&' between tokens: true when only blanks stood between it and the end of its line.
    bool skip_continuation();
    // After '&' in a string: true when line ends followed it directly.
    bool skip_string_continuation();

private:
    // In the pattern, '9' stands for any digit.
    bool take_pattern(std::string_view pattern);
    bool take_exponent();

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
    bool line_pending_ = false;
    bool joins_head_ = false; // the first line feed is still to come
    bool head_end_pending_ = false;
    int lines_joined_ = 0;
};

} // namespace kv
