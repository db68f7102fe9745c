// The lexical forms common to scripts and to the outline of object source.
#include "compiler/source_reader.h"

#include <utility>

namespace kv {

char SourceReader::begin_token()
{
    if (line_pending_)
        ++line_;
    line_pending_ = false;
    // The head's line feed is counted apart, so line_ and lines_joined_ together account for the
    // lines passed.
    if (std::exchange(head_end_pending_, false))
        ++lines_joined_;
    return peek();
}

char SourceReader::get()
{
    char c = begin_token();
    if (c != '\0')
        ++position_;
    const bool head_ends = c == '\n' && std::exchange(joins_head_, false);
    line_pending_ = c == '\n' && !head_ends;
    head_end_pending_ = head_ends;
    return c;
}

bool SourceReader::take(std::string_view expected)
{
    if (!text_.substr(position_).starts_with(expected))
        return false;
    begin_token();
    // Jumps over the match without looking for line feeds, so expected must not contain one.
    position_ += expected.size();
    return true;
}

bool SourceReader::take_pattern(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '9' ? !is_digit(peek(i)) : peek(i) != pattern[i])
            return false;
    }
    position_ += pattern.size();
    return true;
}

bool SourceReader::take_exponent()
{
    if (peek() != 'e' && peek() != 'E')
        return false;
    // The digit is sought at offset 2 in "1e+5" and at 1 in "1e5". Without one nothing is
    // consumed, and the e is left for the next token.
    std::size_t first_digit = peek(1) == '+' || peek(1) == '-' ? 2 : 1;
    if (!is_digit(peek(first_digit)))
        return false;
    position_ += first_digit;
    skip_while(is_digit);
    return true;
}

NumberForm SourceReader::take_number()
{
    // Times and dates are tried first, or "12:30:00" would end as the Integer 12.
    if (take_pattern("99:99:99")) {
        if (take_pattern(".9"))
            skip_while(is_digit);
        return NumberForm::Time;
    }
    if (take_pattern("9999-99-99"))
        return NumberForm::Date;

    skip_while(is_digit);
    bool has_point = take(".");
    skip_while(is_digit);
    if (take_exponent())
        return NumberForm::Real;
    return has_point ? NumberForm::Decimal : NumberForm::Integer;
}

bool SourceReader::skip_block_comment()
{
    for (int depth = 1; depth > 0;) {
        if (take("/*"))
            ++depth;
        else if (take("*/"))
            --depth;
        else if (get() == '\0')
            return false;
    }
    return true;
}

void SourceReader::skip_rest_of_line()
{
    skip_while([](char c) { return c != '\n'; });
}

bool SourceReader::skip_continuation()
{
    // These blanks stay consumed even when the answer is false.
    skip_while([](char c) { return c == ' ' || c == '\t' || c == '\r'; });
    if (peek() != '\n')
        return false;
    get();
    return true;
}

bool SourceReader::skip_string_continuation()
{
    std::size_t start = position_;
    // Empty lines are passed as well, but blanks that open the next line stay in the string.
    skip_while([](char c) { return c == '\r' || c == '\n'; });
    return position_ != start;
}

} // namespace kv
