// Reading the parts of a SELECT statement without a full SQL grammar. Nothing inside a string, a quoted name or a
// comment is a keyword, and only the outermost statement's clauses count. A clause that is absent gives an empty list
// and no error; one that cannot be read sets the session's `error_position`.
#pragma once

#include "dbi/select_records.h"
#include "dbi/session.h"

namespace kv {

struct DbiIdentifier {
    std::string name; // empty when a table was asked for
    std::string table;
    std::string owner; // the session's user id when none was written
    bool valid = false;
    std::size_t end = 0; // the offset after the identifier and the blanks that follow it
};

enum class DbiIdentifierKind : std::uint8_t { Column, Table };

enum class DbiClause : std::uint8_t { GroupBy = 1, OrderBy = 2, Where = 3, Having = 4 };

// Splits the possibly qualified and quoted name at the start of the text.
DbiIdentifier DBI_PARSEIDENTIFIER(
    DbiSession& session, std::string_view text, DbiIdentifierKind kind = DbiIdentifierKind::Column);

// The tables of the FROM clause; empty when it cannot be read.
DbiFromList DBI_PARSEFROM(DbiSession& session, std::string_view sql);
bool dbi_has_alias(const DbiFromList& from);

// The select list, with "*" items expanded into their tables' columns.
DbiSelectList DBI_PARSECOLLIST(
    DbiSession& session, std::string_view sql, const DbiFromList& from, bool resolve_aliases);
// The GROUP BY or ORDER BY list.
DbiSelectList DBI_PARSECOLSUBSET(
    DbiSession& session, std::string_view sql, const DbiFromList& from, bool resolve_aliases, DbiClause clause);
// The WHERE or HAVING condition as a chain of comparisons; on an error those read so far, and result 999.
DbiWhereList DBI_PARSEWHERE(DbiSession& session, std::string_view sql, DbiClause clause);

// The text of a select item, counted from 1; nothing at or after a "*".
std::optional<std::string> DBI_GETCOLUMNEXPRESSION(std::string_view sql, int number);
// Whether the statement groups, unites, aggregates or is distinct, so that its rows cannot be updated.
bool DBI_PARSEKEYWORDS(std::string_view sql);
// The first place where the word, or the words, stand outside parentheses.
std::optional<DbiTextSpan> DBI_LOOKFORKEYWORD(std::string_view sql, std::string_view keyword);
// The offset of the first of WHERE, GROUP BY, HAVING and ORDER BY.
std::optional<std::size_t> DBI_PARSEBASICSELECT(std::string_view sql);

// Outer joins in the DBMS's syntax: one, or several that share tables and so form one piece of the FROM clause.
std::string DBI_OUTERJOINSYNTAX(DbiSession& session, const std::vector<DbiOuterJoin>& joins);

} // namespace kv
