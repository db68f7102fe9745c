// Checking, folding and quoting names.
#include "odbc/names.h"

#include "odbc/handlers.h"
#include "platform/kernel/text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

std::string in_quotes(std::string_view name, char quote)
{
    return quote + replace_all(name, std::string(1, quote), std::string(2, quote)) + quote;
}

// A name that every DBMS reads as itself without quotes: a letter of a to z or "_", then such letters, digits and "_".
// A capital is not one of them, as a DBMS that folds names would read another name.
bool is_plain_name(std::string_view name)
{
    const auto is_word_character = [](char c) { return (c >= 'a' && c <= 'z') || is_digit(c) || c == '_'; };
    return !name.empty() && !is_digit(name.front()) && std::ranges::all_of(name, is_word_character);
}

char quote_for_names(const OdbSource& source)
{
    return source.source_quote ? source.source_quote : '"';
}

} // namespace

bool odb_needs_delimiting(const OdbSource& source, std::string_view name)
{
    return !is_plain_name(name) || source.reserved_words.contains(ascii_upper(name));
}

bool odb_is_identifier(std::string_view name)
{
    const auto may_follow = [](char c) {
        return is_ascii_letter(c) || is_digit(c) || c == '_' || c == '#' || c == '$' || c == ' ';
    };
    return !name.empty() && (is_ascii_letter(name.front()) || name.front() == '_')
        && std::ranges::all_of(name, may_follow);
}

std::string odb_reported_name(const OdbSource& source, std::string_view name)
{
    return source.identifier_case == SQL_IC_MIXED ? ascii_lower(name) : std::string(name);
}

std::string odb_folded_name(const OdbSource& source, std::string_view name)
{
    if (source.identifier_case == SQL_IC_UPPER)
        return ascii_upper(name);
    return source.identifier_case == SQL_IC_LOWER ? ascii_lower(name) : odb_reported_name(source, name);
}

std::string odb_quoted_name(const OdbSource& source, std::string_view name)
{
    // No name, as that of a view not yet named, is written as none rather than as an empty quoted one.
    if (name.empty())
        return {};
    if (source.quote_char)
        return in_quotes(name, source.quote_char);
    if (!odb_needs_delimiting(source, name))
        return std::string(name);
    return in_quotes(name, quote_for_names(source));
}

std::string odb_escape_pattern(const OdbSource& source, std::string_view name)
{
    std::string pattern;
    for (const char c : name) {
        if (source.escape_char && (c == '_' || c == '%' || c == source.escape_char))
            pattern += source.escape_char;
        pattern += c;
    }
    return pattern;
}

OdbObjectName odb_object_name(const OdbSource& source, std::string_view owner, std::string_view name)
{
    OdbObjectName object{.name = std::string(name)};
    if (source.qualifier_is_owner)
        object.qualifier = owner;
    else if (source.has_owners())
        object.owner = owner;
    return object;
}

// Some drivers find nothing for an escaped escape character, so a name that holds one is searched for with a
// wildcard in its place, and the rows of other tables are passed over.
OdbObjectName odb_search_name(const OdbSource& source, std::string_view owner, std::string_view name)
{
    const bool has_escape = source.escape_char && name.find(source.escape_char) != std::string_view::npos;
    std::string pattern;
    for (const char c : name)
        pattern += has_escape && c == source.escape_char ? "_" : odb_escape_pattern(source, std::string_view(&c, 1));
    OdbObjectName object = odb_object_name(source, owner, pattern);
    object.owner = odb_escape_pattern(source, object.owner);
    if (has_escape)
        object.exact_name = name;
    return object;
}

bool odb_row_is_of(const OdbObjectName& table, const OdbStatement& row)
{
    constexpr int table_name_column = 3;
    return table.exact_name.empty() || row.text(table_name_column) == table.exact_name;
}

const std::string& odb_owner_or_user(const DbiSession& session)
{
    return session.owner.empty() ? session.userid : session.owner;
}

void odb_check_identifier(DbiSession& session)
{
    constexpr std::int32_t invalid = 1;
    session.result = odb_is_identifier(odb_arguments<DBI_REQ_CHECK_IDENTIFIER>(session)) ? DBI_RESULT_OK : invalid;
}

// An owner and a name are delimited each on its own. The answer is empty when the name is written as it stands.
void odb_delimit_reserved_word(DbiSession& session)
{
    const OdbSource& source = odb_block(session).source;
    const std::string_view name = session.sql_text;
    const std::size_t period = name.find('.');
    const std::string delimited = period == std::string_view::npos
        ? odb_quoted_name(source, name)
        : odb_quoted_name(source, name.substr(0, period)) + '.' + odb_quoted_name(source, name.substr(period + 1));
    dbi_answer<DBI_REQ_DELIMIT_RESERVED_WORD>(session, delimited == name ? std::string() : delimited);
}

} // namespace kv
