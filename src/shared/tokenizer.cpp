// The tokenizer keeps one token of look-ahead. Putting tokens back is scanning again from where they
// began, so any number of them can be put back.
#include "shared/tokenizer.h"

#include <algorithm>
#include <utility>

#include "shared/text_cursor.h"

namespace kv {
namespace {

// Turns source text into tokens, one ahead of the reader. Tokenizer::seek() does the work: it
// passes over blanks and comments, lets scan_token() choose a scanner by the first character, and
// stores the result with its offsets. take() hands that token out and seeks to its end; the
// SHR_LEX_ functions add the check for the expected kind on top. The scanners move the TextCursor
// they are given, and a token's end is worked out from what the cursor has left.
constexpr char escape_mark = '~';

bool starts_word(char c)
{
    return IsCharAlpha(c) || c == '_';
}

bool continues_word(char c)
{
    // The period belongs to the word, so "a.b" is one token and not three.
    return starts_word(c) || is_digit(c) || c == '.' || c == '$' || c == '#' || c == '%';
}

void skip_spaces_and_comments(TextCursor& text)
{
    for (text.skip_spaces(); text.skip("/*"); text.skip_spaces()) {
        // In a comment that is not closed, find() gives npos and take() then takes all that is
        // left, so the loop ends at the end of the text.
        text.take(text.rest().find("*/"));
        text.skip("*/");
    }
}

// An unknown escape keeps its tilde, so that patterns and formats pass through unharmed.
void append_escape(std::string& out, char c)
{
    constexpr std::string_view written = "nrt\"'~\\";
    constexpr std::string_view meant = "\n\r\t\"'~\\";
    // The two tables run in parallel: the place of the letter in `written` is the place of its
    // character in `meant`. "~n" gives a line feed, "~x" stays "~x".
    if (const auto at = written.find(c); at != std::string_view::npos)
        out += meant[at];
    else
        out += {escape_mark, c};
}

// Expects the cursor on the opening quote, which also decides the closing one: the other kind of
// quote is ordinary text inside.
Token scan_string(TextCursor& text)
{
    const char quote = text.take(1).front();
    Token token{TokenKind::string};
    while (true) {
        token.text += text.take_while([quote](char c) { return c != quote && c != escape_mark; });
        if (text.skip(quote))
            return token;
        // The tilde and the character after it are taken together, so an escaped quote does not
        // close the string. Fewer than two characters mean that the text ran out first.
        const std::string_view escape = text.take(2);
        if (escape.size() < 2)
            return {TokenKind::invalid, token.text};
        append_escape(token.text, escape[1]);
    }
}

// Takes the whole run of digits even when it returns false, so callers that may fail work on a
// copy of the cursor.
bool skip_digits(TextCursor& text, std::size_t fewest, std::size_t most)
{
    const std::size_t count = text.take_digits().size();
    return count >= fewest && count <= most;
}

// The skip_ routines below take nothing unless they succeed.
bool skip_date(TextCursor& text)
{
    TextCursor ahead = text;
    if (!(skip_digits(ahead, 4, 4) && ahead.skip('-') && skip_digits(ahead, 1, 2) && ahead.skip('-')
            && skip_digits(ahead, 1, 2)))
        return false;
    text = ahead;
    return true;
}

// The separator is taken only with a digit behind it: in "12:30:" the last colon stays for the
// next token.
bool skip_field(TextCursor& text, char separator)
{
    if (text.peek() != separator || !is_digit(text.peek(1)))
        return false;
    text.take(1);
    text.take_digits();
    return true;
}

bool skip_time(TextCursor& text)
{
    TextCursor ahead = text;
    if (!skip_digits(ahead, 1, 2) || !skip_field(ahead, ':'))
        return false;
    // The fraction may follow the seconds after a colon or a period: "13:05:09:5" and "13:05:09.5"
    // are both one time. Without seconds, a period is left alone.
    if (skip_field(ahead, ':') && !skip_field(ahead, ':'))
        skip_field(ahead, '.');
    text = ahead;
    return true;
}

bool skip_exponent(TextCursor& text)
{
    // In "1e+5" the digit is looked for after the sign. In "2em" there is none, so the number ends
    // at 2 and "em" becomes a word.
    const std::size_t sign = text.peek(1) == '+' || text.peek(1) == '-' ? 1 : 0;
    if (ascii_lower(text.peek()) != 'e' || !is_digit(text.peek(1 + sign)))
        return false;
    text.take(1 + sign);
    text.take_digits();
    return true;
}

TokenKind scan_literal(TextCursor& text)
{
    // Dates and times are tried before numbers, because "1994-02-03" also starts as an integer,
    // and so does "13:05".
    if (skip_date(text)) {
        TextCursor ahead = text;
        if (!ahead.skip(' ') || !skip_time(ahead))
            return TokenKind::date;
        text = ahead;
        return TokenKind::datetime;
    }
    if (skip_time(text))
        return TokenKind::time;
    text.take_digits();
    const bool has_point = text.skip('.');
    text.take_digits();
    // The exponent has to be tried first. With has_point in front, "1.5e3" would stop after "1.5",
    // since || skips its right side.
    return skip_exponent(text) || has_point ? TokenKind::decimal : TokenKind::integer;
}

TokenKind scan_mark(TextCursor& text)
{
    if (text.skip('('))
        return TokenKind::open_paren;
    if (text.skip(')'))
        return TokenKind::close_paren;
    if (text.skip(':'))
        return TokenKind::label_mark;
    // The pairs come before the single character, or "<=" would be split in two.
    if (!(text.skip("<=") || text.skip(">=") || text.skip("<>") || text.skip("[-")))
        text.take(1);
    return TokenKind::punctuation;
}

bool ends_with_column_number(std::string_view text)
{
    // With "#12" before the token, the last character that is no digit is the "#", and digits
    // follow it. A blank or comment in between makes this false.
    const auto before_digits = text.find_last_not_of("0123456789");
    return before_digits != std::string_view::npos && before_digits + 1 < text.size() && text[before_digits] == '#';
}

Token scan_token(TextCursor& text, std::string_view before)
{
    const TextCursor start = text;
    const char first = text.peek();
    if (text.at_end())
        return {TokenKind::end};
    if (first == '"' || first == '\'')
        return scan_string(text);
    if (starts_word(first))
        return {TokenKind::word, std::string(text.take_while(continues_word))};
    if (is_digit(text.peek(1)) && text.skip('#'))
        return {TokenKind::column_number, std::string(text.take_digits())};
    // Must stand before the test for literals: in "#3.5" the period is a token of its own and 5 an
    // integer, not the decimal ".5".
    if (first == '.' && ends_with_column_number(before))
        return {TokenKind::period, std::string(text.take(1))};

    const bool is_literal = is_digit(first) || (first == '.' && is_digit(text.peek(1)));
    const TokenKind kind = is_literal ? scan_literal(text) : scan_mark(text);
    return {kind, std::string(text.since(start))};
}

Token take_rest(Tokenizer& tokenizer)
{
    const std::string_view source = tokenizer.source();
    const std::string_view rest = trim(source.substr(tokenizer.position()));
    // trim() has to return a view into the same source, as the offset is the distance between the
    // two pointers.
    const auto begin = static_cast<std::size_t>(rest.data() - source.data());
    tokenizer.seek(source.size());
    return {TokenKind::rest, std::string(rest), begin, begin + rest.size()};
}

std::string_view text_before_next_token(const Tokenizer& tokenizer)
{
    return tokenizer.source().substr(0, tokenizer.peek().begin);
}

} // namespace

Tokenizer::Tokenizer(std::string_view source)
    : source_(source)
{
    seek(0);
}

// The one place where next_ is filled. The new token depends on the position and the source alone,
// including the text before it, so going back gives the same tokens again.
void Tokenizer::seek(std::size_t position)
{
    position_ = std::min(position, source_.size());
    TextCursor text(source_.substr(position_));
    skip_spaces_and_comments(text);
    const std::size_t begin = source_.size() - text.rest().size();
    next_ = scan_token(text, source_.substr(0, begin));
    next_.begin = begin;
    next_.end = source_.size() - text.rest().size();
}

Token Tokenizer::take()
{
    Token token = std::move(next_);
    // The end token ends at the size of the source, so taking it finds the end again.
    seek(token.end);
    return token;
}

bool Tokenizer::skip_punctuation(std::string_view mark)
{
    // The kind is checked too, since a string may hold the same text. Parentheses and ":" have
    // kinds of their own and are not found here.
    return next_.text == mark && SHR_LEX_SKIP(*this, TokenKind::punctuation);
}

bool Tokenizer::skip_word(std::string_view word)
{
    return ascii_iequals(next_.text, word) && SHR_LEX_SKIP(*this, TokenKind::word);
}

Tokenizer SHR_LEX_OPEN(std::string_view text)
{
    return Tokenizer(text);
}

std::optional<Token> SHR_LEX_GET(Tokenizer& tokenizer, TokenKind kind)
{
    // Starts from position(), so the token already looked at is part of the rest. This succeeds at
    // the end too, with an empty text.
    if (kind == TokenKind::rest)
        return take_rest(tokenizer);
    if (tokenizer.peek().kind != kind)
        return std::nullopt;
    return tokenizer.take();
}

bool SHR_LEX_SKIP(Tokenizer& tokenizer, TokenKind kind)
{
    return SHR_LEX_GET(tokenizer, kind).has_value();
}

void SHR_LEX_UNGET(Tokenizer& tokenizer, const Token& token)
{
    tokenizer.seek(token.begin);
}

int SHR_LEX_LINE(const Tokenizer& tokenizer)
{
    return static_cast<int>(std::ranges::count(text_before_next_token(tokenizer), '\n')) + 1;
}

int SHR_LEX_COLUMN(const Tokenizer& tokenizer)
{
    const std::string_view before = text_before_next_token(tokenizer);
    const auto line_break = before.rfind('\n');
    // Columns count bytes after the last line break: in "ab\ncd" the "c" has 3 bytes before it and
    // the break at 2, which gives column 1.
    return static_cast<int>(line_break == std::string_view::npos ? before.size() + 1 : before.size() - line_break);
}

} // namespace kv
