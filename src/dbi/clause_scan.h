// What the SELECT scanners share, among themselves and with the drivers.
#pragma once

#include "dbi/select_scan.h"
#include "dbi/sql_tokens.h"

namespace kv {

// A list of words that the driver adds to the scanners' own.
class DriverWords {
public:
    DriverWords(DbiSession& session, DbiRequest request);
    bool contains(const SqlToken& token) const;

private:
    std::vector<std::string> words_;
};

// The tokens of a clause, without its keywords; nothing when the first SELECT has no such clause.
// ORDER BY is also found behind a union.
std::optional<SqlTokens> dbi_find_clause(
    DbiSession& session, SqlTokens statement, std::initializer_list<std::string_view> keywords);

// Whether the driver takes the text as a name that needs no quotes.
bool dbi_is_identifier(DbiSession& session, std::string_view name);

// Reads the identifier that the tokens start with, and removes it from them.
DbiIdentifier dbi_take_identifier(DbiSession& session, SqlTokens& tokens, DbiIdentifierKind kind);

// The name that a token stands for, without quotes.
std::string dbi_token_name(const SqlToken& token);

struct DbiFromClause {
    DbiFromList tables;
    // The joins written in escape clauses and after JOIN: an inner join's `outer` is empty.
    std::vector<DbiOuterJoin> outer_joins;
    bool outer_joins_complete = true; // false when a condition was more than plain comparisons
    // The ON or USING of the first join condition that is no list of plain comparisons, or of a full join.
    std::optional<SqlToken> lost_condition;
    std::optional<SqlToken> unreadable;
};

enum class EscapeClauses : std::uint8_t { Refuse, Read };

DbiFromClause dbi_scan_from(DbiSession& session, std::string_view sql, EscapeClauses escapes);

} // namespace kv
