// Finding clauses and keywords, and reading identifiers.
#include "dbi/clause_scan.h"

#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Finds clauses, keywords and identifiers in SQL by walking the tokens of sql_tokenize, not the
// raw text. Token spans only view a token vector, so that vector must outlive them.
// dbi_take_identifier moves the caller's span past what it reads, and DBI_PARSEIDENTIFIER wraps it
// for plain text. The driver is asked which unquoted names are valid and which extra words end a
// clause.
constexpr std::size_t max_identifier_parts = 5;

bool ends_clause(const SqlToken& token)
{
    return token.is_any_of({"where", "group", "having", "order", "for", "limit", "union", "except", "intersect", ";"});
}

bool is_valid_part(DbiSession& session, const SqlToken& token)
{
    // A quoted part needs a closing quote and at least one character between the quotes, so "" is
    // refused. The driver is not asked about it.
    if (token.kind == SqlTokenKind::QuotedName)
        return token.text.size() > 2 && token.text.ends_with('"');
    return token.is_name() && dbi_is_identifier(session, token.text);
}

} // namespace

// Without an answer from the driver the list is empty and contains() is false for every token.
DriverWords::DriverWords(DbiSession& session, DbiRequest request)
    : words_(dbi_query<std::vector<std::string>>(session, request).value_or(std::vector<std::string>()))
{
}

bool DriverWords::contains(const SqlToken& token) const
{
    return std::ranges::any_of(words_, [&](const std::string& word) { return token.is(word); });
}

std::optional<SqlTokens> dbi_find_clause(
    DbiSession& session, SqlTokens statement, std::initializer_list<std::string_view> keywords)
{
    const std::string_view first_keyword = *keywords.begin();
    // ORDER BY sorts the result of a whole union, so it is looked for behind the set operators.
    // Other clauses are looked for in the first select only.
    if (first_keyword != "order")
        statement = statement.first(sql_find(statement, {"union", "except", "intersect"}));
    SqlTokens clause = statement.subspan(sql_find(statement, {first_keyword}));
    if (!sql_starts_with(clause, keywords))
        return std::nullopt;
    clause = clause.subspan(keywords.size());

    const DriverWords end_words(session, DBI_REQ_FROM_END_WORDS);
    // Words inside parentheses do not count, so a subquery's WHERE does not end the outer clause.
    // If nothing ends it, the clause runs to the last token.
    const auto end = std::ranges::find_if(clause,
        [&](const SqlToken& token) { return token.depth == 0 && (ends_clause(token) || end_words.contains(token)); });
    return SqlTokens(clause.begin(), end);
}

bool dbi_is_identifier(DbiSession& session, std::string_view name)
{
    const bool valid = dbi_send<DBI_REQ_CHECK_IDENTIFIER>(session, std::string(name));
    // An invalid name is an answer, not an error, so the session is reset. This also wipes any
    // earlier error held there.
    session.result = DBI_RESULT_OK;
    session.sqlcode = DBI_SQLCODE_OK;
    return valid;
}

std::string dbi_token_name(const SqlToken& token)
{
    // The length check keeps size() - 2 from wrapping around on a lone quote. Otherwise "a""b"
    // becomes a"b.
    if (token.kind != SqlTokenKind::QuotedName || token.text.size() < 2)
        return std::string(token.text);
    return replace_all(token.text.substr(1, token.text.size() - 2), "\"\"", "\"");
}

DbiIdentifier dbi_take_identifier(DbiSession& session, SqlTokens& tokens, DbiIdentifierKind kind)
{
    DbiIdentifier identifier;
    std::vector<std::string> parts;
    while (true) {
        // Also reached after a dot, so "a." is invalid, and so is a sixth part. Tokens already
        // taken stay consumed.
        if (tokens.empty() || parts.size() == max_identifier_parts || !is_valid_part(session, tokens.front()))
            return identifier;
        parts.push_back(dbi_token_name(tokens.front()));
        tokens = tokens.subspan(1);
        if (!sql_starts_with(tokens, {"."}))
            break;
        tokens = tokens.subspan(1);
    }

    const auto take_last = [&parts] {
        if (parts.empty())
            return std::string();
        std::string last = std::move(parts.back());
        parts.pop_back();
        return last;
    };
    // Parts are taken from the back. As a column, o.t.c gives name c, table t and owner o; c alone
    // gives an empty table and the session's user as owner. Further leading parts are dropped.
    if (kind == DbiIdentifierKind::Column)
        identifier.name = take_last();
    identifier.table = take_last();
    identifier.owner = parts.empty() ? session.userid : take_last();
    identifier.valid = true;
    return identifier;
}

DbiIdentifier DBI_PARSEIDENTIFIER(DbiSession& session, std::string_view text, DbiIdentifierKind kind)
{
    const std::vector<SqlToken> tokens = sql_tokenize(text);
    SqlTokens rest = tokens;
    DbiIdentifier identifier = dbi_take_identifier(session, rest, kind);
    // The end is where the next token starts, so it takes in the spaces between: 2 for "a b".
    identifier.end = rest.empty() ? text.size() : rest.front().offset;

    // "sum(x)" and "a+b" only begin like a name.
    const bool runs_on =
        !rest.empty() && identifier.valid && !rest.front().is(",") && !is_space(text[identifier.end - 1]);
    // For "sum(x)" the end is 3 and the character before it is no space, so the result is invalid
    // but keeps its end.
    if (runs_on)
        return {.end = identifier.end};
    return identifier;
}

bool DBI_PARSEKEYWORDS(std::string_view sql)
{
    const std::vector<SqlToken> all = sql_tokenize(sql);
    const SqlTokens tokens = all;
    const std::size_t from = sql_find(tokens, {"from"});
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        if (tokens[index].is_any_of({"union", "distinct"}) || sql_starts_with(tokens.subspan(index), {"group", "by"}))
            return true;
        // Aggregate names count only ahead of FROM, so a table called max does not matter.
        if (index < from && tokens[index].is_any_of({"avg", "count", "max", "min", "sum"}))
            return true;
    }
    return false;
}

std::optional<DbiTextSpan> DBI_LOOKFORKEYWORD(std::string_view sql, std::string_view keyword)
{
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    const std::vector<SqlToken> words = sql_tokenize(keyword);
    // Matching by tokens makes the spacing in either text irrelevant. An empty keyword finds
    // nothing.
    const auto found = std::ranges::search(tokens, words,
        [](const SqlToken& token, const SqlToken& word) { return token.depth == 0 && token.is(word.text); });
    if (found.empty())
        return std::nullopt;
    // The span covers the text as written: "order  by" with two spaces has length 9.
    return DbiTextSpan{found.front().offset, found.back().end() - found.front().offset};
}

std::optional<std::size_t> DBI_PARSEBASICSELECT(std::string_view sql)
{
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    const std::size_t index = sql_find(tokens, {"where", "group", "having", "order"});
    if (index == tokens.size())
        return std::nullopt;
    // "select a from t where b = 1" gives 16, the offset of "where".
    return tokens[index].offset;
}

} // namespace kv
