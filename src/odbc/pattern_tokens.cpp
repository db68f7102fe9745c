// Splitting a syntax pattern into tokens.
#include "odbc/pattern_tokens.h"

#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Cuts a syntax pattern from left to right into tokens that own their text. One view of the unread
// rest is passed by reference through the helpers, and each of them shortens it by what it reads.
// The main loop drops blanks before a token, lets the first characters decide its kind, and notes
// whether a blank came after it. A helper that returns false ends the whole reading, so none of
// them puts back what it took.
constexpr std::string_view parameter_mark = "&";
constexpr std::string_view element_mark = "::";
constexpr std::string_view punctuation = ".,()\"";
constexpr std::string_view word_ends = " \t\r\n.,&():";

std::string_view take(std::string_view& rest, std::size_t length)
{
    const std::string_view front = rest.substr(0, length);
    rest.remove_prefix(front.size());
    return front;
}

// The text is consumed even when it does not match, so a caller must give up on false and not try
// something else.
bool skip(std::string_view& rest, std::string_view expected)
{
    rest = trim_left(rest);
    return equals_ignoring_case(take(rest, expected.size()), expected);
}

// "[, &Name]..." after "&Name".
bool read_repeat_clause(std::string_view& rest, std::string_view mark, OdbPatternToken& token)
{
    if (!skip(rest, "[") || (rest = trim_left(rest)).empty())
        return false;
    // Blanks were trimmed before this, so the separator is the first character after "[" that is
    // not blank: "[, &Name]..." gives ','.
    token.separator = take(rest, 1).front();
    return skip(rest, mark) && skip(rest, token.text) && skip(rest, "]") && skip(rest, "...");
}

bool read_name(std::string_view& rest, std::string_view mark, OdbPatternToken& token)
{
    rest.remove_prefix(mark.size());
    const auto end = std::ranges::find_if_not(
        rest, [](char c) { return IsCharAlphaNumeric(c) || c == '_' || c == '#' || c == '$'; });
    token.kind = mark == parameter_mark ? OdbTokenKind::Parameter : OdbTokenKind::Element;
    token.text = take(rest, static_cast<std::size_t>(end - rest.begin()));
    // An element may have blanks before its "[", but a parameter's must follow at once. In "&Name
    // [" the bracket is read as a word of its own.
    const bool repeats = (token.kind == OdbTokenKind::Element ? trim_left(rest) : rest).starts_with('[');
    return !repeats || read_repeat_clause(rest, mark, token);
}

// An unfinished comment or quote is dropped with the rest of the pattern.
void read_through(std::string_view& rest, std::size_t from, std::string_view closing, OdbPatternToken& token)
{
    // The search begins at `from` to pass the opening mark, which would otherwise be found as the
    // closing quote.
    const std::size_t found = rest.find(closing, from);
    if (found == std::string_view::npos) {
        token.text.clear();
        rest = {};
        return;
    }
    token.text += take(rest, found + closing.size());
}

bool read_token(std::string_view& rest, bool follows_parameter, OdbPatternToken& token)
{
    if (rest.starts_with(parameter_mark))
        return read_name(rest, parameter_mark, token);
    if (rest.starts_with(element_mark))
        return read_name(rest, element_mark, token);
    if (rest.starts_with(':'))
        return false;

    if (rest.starts_with("/*")) {
        read_through(rest, 2, "*/", token);
    } else if (rest.starts_with('\'')) {
        token.kind = OdbTokenKind::Quoted;
        // A doubled quote ends one round and starts the next, so 'a''b' becomes a single token
        // with all its quotes kept.
        while (rest.starts_with('\''))
            read_through(rest, 1, "'", token);
    } else {
        if (rest.starts_with('.') && follows_parameter)
            token.kind = OdbTokenKind::DotAfterParameter;
        const bool is_mark = punctuation.find(rest.front()) != std::string_view::npos;
        // The search for the word's end starts at 1, so at least one character is taken and the
        // caller's loop moves on.
        token.text = take(rest, is_mark ? 1 : rest.find_first_of(word_ends, 1));
    }
    return true;
}

} // namespace

std::optional<std::vector<OdbPatternToken>> odb_tokenize_pattern(std::string_view rest)
{
    std::vector<OdbPatternToken> tokens;
    while (!(rest = trim_left(rest)).empty()) {
        OdbPatternToken token;
        if (!read_token(rest, !tokens.empty() && tokens.back().kind == OdbTokenKind::Parameter, token))
            return std::nullopt;
        token.blank_after = !rest.empty() && is_space(rest.front());
        if (!token.text.empty())
            tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace kv
