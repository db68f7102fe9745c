// Outer joins: reading them from the escape clauses of a FROM list, and writing them.
#include "dbi/clause_scan.h"
#include "odbc/handlers.h"
#include "odbc/pattern_tokens.h"
#include "odbc/profile.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <fmt/core.h>

namespace kv {
namespace {

// The profile's mark of the side whose rows are all kept, such as "(+)".
constexpr std::size_t max_operator_text = 3;

// A join by the roles of its tables, each written with its alias.
struct DirectedJoin {
    std::string kept;
    std::string optional;
    std::string condition;
};

DirectedJoin directed(const DbiOuterJoin& join)
{
    const auto with_alias = [](const std::string& table, const std::string& alias) {
        return alias.empty() ? table : table + ' ' + alias;
    };
    DirectedJoin result{with_alias(join.left_table, join.left_alias), with_alias(join.right_table, join.right_alias),
        fmt::format("{} {} {}", join.left, join.comparison, join.right)};
    if (equals_ignoring_case(join.outer, join.right))
        std::swap(result.kept, result.optional);
    return result;
}

// A table can be joined once every table that keeps its rows against it has been.
std::string next_optional_table(const std::vector<DirectedJoin>& joins)
{
    const auto waits = [&](const DirectedJoin& join) {
        return std::ranges::count(joins, join.kept, &DirectedJoin::optional) > 0;
    };
    for (const DirectedJoin& candidate : joins) {
        if (std::ranges::none_of(
                joins, [&](const DirectedJoin& join) { return join.optional == candidate.optional && waits(join); }))
            return candidate.optional;
    }
    odb_throw(odb_text::internal_error); // the joins run in a circle
}

// Every table is named once, with all the conditions on which it is joined.
std::string escape_clause(const std::vector<DbiOuterJoin>& described)
{
    std::vector<DirectedJoin> joins(described.size());
    std::ranges::transform(described, joins.begin(), directed);
    std::vector<std::string> written;
    std::string text = "{oj";
    while (!joins.empty()) {
        const std::string optional = next_optional_table(joins);
        std::string conditions;
        for (const DirectedJoin& join : joins) {
            if (join.optional != optional)
                continue;
            if (!std::ranges::count(written, join.kept)) {
                text += (written.empty() ? " " : " CROSS JOIN ") + join.kept;
                written.push_back(join.kept);
            }
            conditions += (conditions.empty() ? "" : " AND ") + join.condition;
        }
        text += fmt::format(" LEFT OUTER JOIN {} ON {}", optional, conditions);
        written.push_back(optional);
        std::erase_if(joins, [&](const DirectedJoin& join) { return join.optional == optional; });
    }
    return text + '}';
}

[[noreturn]] void refuse_outer_join_pattern()
{
    odb_throw(fmt::format("{}{}{}", odb_text::bad_pattern, odb_text::outer_join_pattern, odb_text::continue_question));
}

// The data source's own condition syntax. Every token of the pattern is one of its five parameters, and
// &FirstJoin starts the text afresh; a word or another parameter makes the pattern incorrect.
std::string own_condition(DbiSession& session, const DbiOuterJoin& join)
{
    const OdbPattern pattern = odb_syntax_pattern(odb_block(session).source, odb_own_outer_join);
    const std::string mark = odb_profile_string(pattern.section, odb_outer_join_mark).substr(0, max_operator_text);
    const auto tokens = odb_tokenize_pattern(pattern.text);
    if (!tokens)
        refuse_outer_join_pattern();
    std::string text;
    for (const OdbPatternToken& token : *tokens) {
        const auto is = [&](std::string_view name) {
            return token.kind == OdbTokenKind::Parameter && equals_ignoring_case(token.text, name);
        };
        if (is("FirstJoin"))
            text = join.left + ' ';
        else if (is("SecondJoin"))
            text += join.right;
        else if (is("Operator"))
            text += join.comparison;
        else if (is("OuterJoin1"))
            text += join.outer == join.left ? mark : "";
        else if (is("OuterJoin2"))
            text += join.outer == join.right ? mark : "";
        else
            refuse_outer_join_pattern();
        if (token.blank_after)
            text += ' ';
    }
    return text;
}

// Escape clauses that share a table name it in each of them; the statement still holds it once. A
// table without an owner is never taken for another.
bool names_same_table(const DbiFromItem& one, const DbiFromItem& other)
{
    return !one.owner.empty() && !other.owner.empty() && equals_ignoring_case(one.name, other.name)
        && equals_ignoring_case(one.owner, other.owner) && equals_ignoring_case(one.alias, other.alias);
}

DbiFromList without_repeated_tables(DbiFromList tables)
{
    DbiFromList distinct;
    for (DbiFromItem& table : tables) {
        if (std::ranges::none_of(distinct, [&](const DbiFromItem& kept) { return names_same_table(kept, table); }))
            distinct.push_back(std::move(table));
    }
    return distinct;
}

} // namespace

void odb_from_error_words(DbiSession& session)
{
    dbi_answer<DBI_REQ_FROM_ERROR_WORDS>(session, {"{"});
}

// The tables of a text without escape clauses are left to the database interface; its joins are read here, those
// written after JOIN among them.
void odb_scan_from(DbiSession& session)
{
    const bool wants_tables = session.request == DBI_REQ_PARSE_FROM;
    const std::string sql = session.sql_text;
    if (wants_tables && sql.find('{') == std::string::npos)
        return;
    DbiFromClause clause = dbi_scan_from(session, sql, EscapeClauses::Read);
    session.answer = {};
    if (!wants_tables && clause.lost_condition)
        session.error_position = {clause.lost_condition->offset, clause.lost_condition->text.size()};
    if (clause.unreadable || (!wants_tables && !clause.outer_joins_complete))
        return;
    if (wants_tables)
        dbi_answer<DBI_REQ_PARSE_FROM>(session, without_repeated_tables(std::move(clause.tables)));
    else
        dbi_answer<DBI_REQ_READ_OUTER_JOIN>(session, std::move(clause.outer_joins));
}

void odb_outer_join_syntax(DbiSession& session)
{
    const std::vector<DbiOuterJoin>& joins = odb_arguments<DBI_REQ_OUTER_JOIN_SYNTAX>(session);
    if (odb_block(session).source.outer_joins != OdbOuterJoins::OwnSyntax) {
        dbi_answer<DBI_REQ_OUTER_JOIN_SYNTAX>(session, escape_clause(joins));
        return;
    }
    std::string conditions;
    for (const DbiOuterJoin& join : joins)
        conditions += (conditions.empty() ? "" : " and ") + own_condition(session, join);
    dbi_answer<DBI_REQ_OUTER_JOIN_SYNTAX>(session, conditions);
}

} // namespace kv
