// Rebuilding the text of an embedded SQL statement from script tokens.
#include "compiler/sql_state.h"

#include "platform/kernel/text.h"

namespace kv {

void CmSqlText::append(std::string_view token, bool joined)
{
    // The script lexer splits SQL's doubled quote and its "!=" into two tokens each.
    const char last = text_.size() > 1 && text_.back() == ' ' ? text_.end()[-2] : '\0';
    const bool is_quoted = token.starts_with('\'') || token.starts_with('"');
    // A quote pairs with the same quote before it, so 'it' and 's' written together become 'it''s'
    // again, and "!" with "=" becomes "!=".
    const bool completes_pair = joined && (is_quoted ? token.front() == last : token == "=" && last == '!');
    if ((completes_pair || token == ".") && text_.ends_with(' '))
        text_.pop_back();

    text_ += token;
    const bool clings = token == "*" || token == "," || token == "." || token == "=";
    if (completes_pair || !clings)
        text_ += ' ';
}

OtSqlPlaceholder CmSqlText::append_placeholder(std::string_view literal)
{
    // The end offset leaves out the blank: after "where a =", which is 9 long, the literal "0"
    // lies from 9 to 10.
    const std::size_t start = text_.size();
    text_.append(literal).append(" ");
    return {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(start + literal.size())};
}

void CmSqlText::cut_last_where()
{
    // The search runs on a lower-case copy; without a match the text stays as it is.
    if (const std::size_t where = AnsiLower(text_).rfind(" where "); where != std::string::npos)
        text_.resize(where);
}

void CmSqlText::unquote_procedure_name()
{
    const std::size_t opening = text_.find(' ') + 1;
    const std::size_t closing = text_.find('\'', opening + 1);
    // The quotes are blanked rather than removed, so the length and the placeholder offsets
    // recorded earlier stay right. "execute 'p' " has them at 8 and 10.
    if (text_[opening] == '\'' && closing != std::string::npos)
        text_[opening] = text_[closing] = ' ';
}

} // namespace kv
