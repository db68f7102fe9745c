// Writes the SQL of a KVSELECT tree. The SQL is one line: where a listing would break the line it has
// a blank, and its keywords are right-aligned in a column of nine characters.
#include "dbi/clause_scan.h"
#include "dbi/kvselect.h"
#include "dbi/kvselect_reader.h"
#include "dbi/literals.h"
#include "dbi/text.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

using enum KvselKey;

// Turns a KVSELECT tree into SQL for the session's DBMS. DBI_KVTOSQL reads the tree, asks the
// driver two questions about its dialect and runs a StatementWriter, which appends the clauses in
// SQL order whatever their order in the text. Nested and UNION statements get writers of their
// own, and these share one Conversion, so all append to the same out. A problem sets failed
// without stopping the writing; at the end the unfinished SQL is dropped and the original text
// returned.
constexpr std::string_view continuation = "         ";
// Owner, table and column. A name with more parts is written as it stands.
constexpr std::size_t max_name_parts = 3;
// Each nested statement indents by all that was written before it, which would grow without bound.
constexpr std::size_t max_indentation = 1000;

// OUTER1 or OUTER2 is enough to make a join an outer one; their values do not matter here.
bool is_outer_join(const KvselClause& clause)
{
    return clause.kind == KvselKind::Join && (clause.has(Outer1) || clause.has(Outer2));
}

// What the statements of one text share.
struct Conversion {
    DbiSession& session;
    // A table name without an owner gets the session's userid, and a column name of three parts
    // loses its owner.
    bool qualify_with_user = false;
    // Outer joins go into the FROM clause; otherwise they stand among the conditions of the WHERE
    // clause.
    bool outer_in_from = false;
    // Once set it stays set, whichever statement met the problem.
    bool failed = false;
    std::string out;
};

// Writes one statement. It keeps pointers to the statement's clauses, so the tree must outlive it
// and must not change meanwhile.
class StatementWriter {
public:
    StatementWriter(Conversion& conversion, const KvselStatement& statement)
        : conversion_(conversion)
        , out_(conversion.out)
        , statement_(statement)
        , tables_(clauses_of({KvselKind::Table}))
    {
    }

    void write()
    {
        out_ += "  SELECT ";
        if (!clauses_of({KvselKind::Distinct}).empty())
            out_ += "DISTINCT ";
        write_columns();
        write_from();
        write_conditions();
        write_groups();
        write_having();
    }

    // Must follow write(), since ORDER BY and UNION stand behind the whole statement. ORDER
    // clauses share one keyword and are separated by commas.
    void write_trailing(const std::vector<KvselClause>& clauses)
    {
        bool first_order = true;
        for (const KvselClause& clause : clauses) {
            if (clause.kind == KvselKind::Union) {
                start_clause("   UNION ");
                StatementWriter(conversion_, clause.statement).write();
                continue;
            }
            start_item(first_order, "ORDER BY ");
            write_column(clause.value(Name));
            // An ORDER without ASC counts as descending, just like one with ASC = no.
            out_.append(continuation).append(clause.is_yes(Asc) ? "ASC" : "DESC");
        }
        out_ += ' ';
        line_break();
    }

private:
    using Clauses = std::vector<const KvselClause*>;

    // Outer joins that share tables, which must stand in one piece of the FROM clause.
    struct JoinChain {
        std::vector<DbiOuterJoin> joins;
        Clauses tables;
    };

    // Keeps the order of the text, also between kinds: joins and criteria come out interleaved as
    // they were written, which write_conditions needs.
    Clauses clauses_of(std::initializer_list<KvselKind> kinds) const
    {
        Clauses found;
        for (const KvselClause& clause : statement_) {
            if (std::ranges::count(kinds, clause.kind))
                found.push_back(&clause);
        }
        return found;
    }

    void line_break() { out_.append(1 + indentation_, ' '); }
    void write_word(std::string_view word) { out_.append(word).append(" "); }

    void start_clause(std::string_view keyword)
    {
        line_break();
        out_ += keyword;
    }

    void continue_after(std::string_view text)
    {
        out_ += text;
        line_break();
        out_ += continuation;
    }

    // The caller's flag is cleared by the first item, so the keyword is written once and each
    // later item gets a comma.
    void start_item(bool& first, std::string_view keyword)
    {
        if (std::exchange(first, false))
            start_clause(keyword);
        else
            continue_after(", ");
    }

    std::string delimited(std::span<const std::string_view> parts) const
    {
        std::string name;
        // The first part is recognised by its address, so the loop must bind to the elements and
        // not to copies.
        for (const std::string_view& part : parts)
            name += (&part == parts.data() ? "" : ".") + dbi_sql_name(conversion_.session, part);
        return name;
    }

    // Nothing when the text is an expression.
    std::optional<std::string> column_name(std::string_view text) const
    {
        const std::vector<std::string_view> parts = split(text, '.');
        const auto is_name = [this](std::string_view part) { return dbi_is_identifier(conversion_.session, part); };
        if (parts.size() > max_name_parts || !std::ranges::all_of(parts, is_name))
            return std::nullopt;
        // With the user as qualifier, "dba.emp.id" becomes emp.id, while "emp.id" keeps both
        // parts.
        const bool drops_owner = parts.size() == max_name_parts && conversion_.qualify_with_user;
        return delimited(std::span(parts).subspan(drops_owner ? 1 : 0));
    }

    // A table's column, which COLUMN and the sides of a join name: its name is delimited where it needs it, a hyphen
    // or an accent being no expression there.
    std::string table_column(std::string_view text) const
    {
        const std::vector<std::string_view> parts = split(text, '.');
        // One part alone may be an expression, so it is checked as one and kept unchanged if it is
        // no name. Two or three parts are taken as a name without that check.
        if (parts.size() < 2 || parts.size() > max_name_parts)
            return column_name(text).value_or(std::string(text));
        const bool drops_owner = parts.size() == max_name_parts && conversion_.qualify_with_user;
        return delimited(std::span(parts).subspan(drops_owner ? 1 : 0));
    }

    std::string operand(std::string_view text) const { return table_column(text); }

    std::string table_name(std::string_view name) const
    {
        std::vector<std::string_view> parts = split(name, '.');
        // For the user dba, "emp" becomes dba.emp; a name that already has an owner keeps it.
        if (parts.size() == 1 && conversion_.qualify_with_user)
            parts.insert(parts.begin(), conversion_.session.userid);
        return delimited(parts);
    }

    std::string alias_of(const KvselClause& table) const
    {
        return table.value(Alias).empty() ? "" : dbi_sql_name(conversion_.session, table.value(Alias));
    }

    void write_column(std::string_view text)
    {
        if (const std::optional<std::string> name = column_name(text))
            write_word(*name);
        else
            out_ += text;
    }

    void write_columns()
    {
        // COLUMN and COMPUTE are fetched together, so that the select list keeps their common
        // order.
        const Clauses columns = clauses_of({KvselKind::Column, KvselKind::Compute});
        if (columns.empty())
            write_word("*");
        for (const KvselClause* column : columns) {
            if (column != columns.front())
                continue_after(", ");
            // A COMPUTE may hold any expression, so it is delimited only when all its parts are
            // identifiers.
            if (column->kind == KvselKind::Column)
                write_word(table_column(column->value(Name)));
            else
                write_column(column->value(Name));
        }
    }

    void write_table(const KvselClause& table)
    {
        write_word(table_name(table.value(Name)));
        if (!table.value(Alias).empty())
            write_word(alias_of(table));
        if (table.is_yes(Holdlock))
            out_ += " HOLDLOCK";
    }

    void write_from()
    {
        // Tables in a chain are already named by the join syntax, so they are taken out here;
        // listing them again would name them twice. With tables a, b and c and an outer join of a
        // and b, the clause has the syntax for a and b, a comma, then c.
        Clauses remaining = tables_;
        bool first = true;
        for (const JoinChain& chain : chain_outer_joins()) {
            out_ += std::exchange(first, false) ? " FROM " : ", ";
            out_ += outer_join_syntax(chain.joins);
            // Compares clauses by address, so two TABLE clauses for the same table under different
            // aliases stay distinct.
            std::erase_if(
                remaining, [&](const KvselClause* table) { return std::ranges::count(chain.tables, table) > 0; });
        }
        for (const KvselClause* table : remaining) {
            start_item(first, "    FROM ");
            write_table(*table);
        }
        out_ += ' ';
    }

    // The table that qualifies a column; an alias hides the name of another table.
    const KvselClause* table_of(std::string_view column) const
    {
        const std::string_view qualifier = column.substr(0, column.rfind('.'));
        // A match by name is only remembered, because a later table may have the qualifier as its
        // alias. With table d under alias x, then emp under alias d, "d.id" first remembers d and
        // then returns emp.
        const KvselClause* found = nullptr;
        for (const KvselClause* table : tables_) {
            const std::string_view name = table->value(Name);
            const std::string_view alias = table->value(Alias);
            if (equals_ignoring_case(alias.empty() ? name : alias, qualifier))
                return table;
            // Without a dot find gives npos, and npos + 1 is 0, so the whole name is compared. For
            // "dba.emp" the comparison is with emp, which lets "emp.id" find it.
            if (!found
                && (equals_ignoring_case(name, qualifier)
                    || equals_ignoring_case(name.substr(name.find('.') + 1), qualifier)))
                found = table;
        }
        return found;
    }

    // Leaves the table names and aliases empty; only chain_outer_joins fills them in. OUTER1 wins
    // when both keys are given, and for an inner join value() finds neither and gives an empty
    // text.
    DbiOuterJoin describe_join(const KvselClause& clause) const
    {
        DbiOuterJoin join;
        join.left = operand(clause.value(Left));
        join.right = operand(clause.value(Right));
        join.comparison = clause.value(Op);
        join.outer = operand(clause.value(clause.has(Outer1) ? Outer1 : Outer2));
        return join;
    }

    std::vector<JoinChain> chain_outer_joins()
    {
        std::vector<JoinChain> chains;
        for (const KvselClause& clause : statement_) {
            if (!conversion_.outer_in_from || !is_outer_join(clause))
                continue;
            const KvselClause* left = table_of(clause.value(Left));
            const KvselClause* right = table_of(clause.value(Right));
            // A side whose table is not listed leaves the join without a place in the FROM clause,
            // so the conversion fails. The loop goes on, but its text will not be used.
            if (!left || !right) {
                conversion_.failed = true;
                continue;
            }
            DbiOuterJoin join = describe_join(clause);
            join.left_table = table_name(left->value(Name));
            join.left_alias = alias_of(*left);
            join.right_table = table_name(right->value(Name));
            join.right_alias = alias_of(*right);
            add_to_chains(chains, {{std::move(join)}, {left, right}});
        }
        return chains;
    }

    // Keeps the rule that no two chains share a table. With the chains a-b and c-d, adding b-c
    // touches both and leaves one chain of three joins.
    static void add_to_chains(std::vector<JoinChain>& chains, JoinChain added)
    {
        // Chains without a common table move to the front; the returned range holds those that
        // must be merged.
        const auto sharing = std::ranges::partition(chains, [&](const JoinChain& chain) {
            return std::ranges::find_first_of(chain.tables, added.tables) == chain.tables.end();
        });
        for (const JoinChain& chain : sharing) {
            // Older joins go in front, so the new one stays last in its chain.
            added.joins.insert(added.joins.begin(), chain.joins.begin(), chain.joins.end());
            added.tables.insert(added.tables.end(), chain.tables.begin(), chain.tables.end());
        }
        // Erased only after the loop, which still reads the chains in this range.
        chains.erase(sharing.begin(), sharing.end());
        chains.push_back(std::move(added));
    }

    std::string outer_join_syntax(const std::vector<DbiOuterJoin>& joins)
    {
        std::string syntax = DBI_OUTERJOINSYNTAX(conversion_.session, joins);
        // An empty text means that the driver gave no syntax, and fails the conversion.
        conversion_.failed |= syntax.empty();
        return syntax;
    }

    void write_conditions()
    {
        bool first = true;
        bool follows_join = false;
        for (const KvselClause* clause : clauses_of({KvselKind::Join, KvselKind::Where})) {
            // Skipped before first is cleared, so a statement whose conditions are all in the FROM
            // clause gets no WHERE keyword.
            if (conversion_.outer_in_from && is_outer_join(*clause))
                continue;
            const bool is_join = clause->kind == KvselKind::Join;
            // A JOIN has no LOGIC key, so the "and" beside it is written here; between two
            // criteria it is the LOGIC of the first that links them. Two joins and a criterion
            // give "( j1 ) and ( j2 ) and ( c )".
            if (std::exchange(first, false))
                start_clause("   WHERE ");
            else if (is_join || follows_join)
                continue_after("and");
            if (is_join)
                write_join(*clause);
            else
                write_criterion(*clause);
            follows_join = is_join;
        }
    }

    void write_join(const KvselClause& clause)
    {
        const DbiOuterJoin join = describe_join(clause);
        // Each join has its own parentheses and is passed to the driver alone, unlike the chains
        // of the FROM clause.
        write_word("(");
        if (is_outer_join(clause))
            out_ += outer_join_syntax({join});
        else
            out_ += join.left + ' ' + join.comparison + ' ' + join.right + ' ';
        write_word(")");
    }

    // A criterion gets parentheses of its own unless it opens with the user's.
    void write_criterion(const KvselClause& clause)
    {
        // A criterion without EXP1, such as one with only an operator and a nested statement, gets
        // no parentheses either.
        const bool bracketed = clause.has(Exp1) && !trim_left(clause.value(Exp1)).starts_with('(');
        if (bracketed)
            write_word("(");
        // Written in this order whatever the order of the keys. The nested statement follows as
        // the right operand, and LOGIC comes after the closing parenthesis because it links to the
        // next criterion.
        for (const KvselKey key : {Exp1, Op, Exp2}) {
            if (clause.has(key))
                write_word(clause.value(key));
        }
        if (clause.has(Nest))
            write_nested(clause.statement);
        if (bracketed)
            write_word(")");
        if (clause.has(Logic))
            continue_after(clause.value(Logic));
    }

    void write_nested(const KvselStatement& nested)
    {
        out_ += '(';
        indentation_ = std::min(out_.size(), max_indentation);
        // The nested writer looks up tables in its own statement only, so a join in there cannot
        // name a table of the outer one when it goes into the FROM clause.
        StatementWriter(conversion_, nested).write();
        out_ += " )";
    }

    void write_groups()
    {
        const Clauses groups = clauses_of({KvselKind::Group});
        // GROUP clauses that give only ALL write nothing, since GROUP BY needs at least one name.
        if (std::ranges::none_of(groups, [](const KvselClause* group) { return group->has(Name); }))
            return;
        start_clause("GROUP BY ");
        bool needs_comma = false;
        for (const KvselClause* group : groups) {
            if (group->is_yes(All))
                continue_after("ALL ");
            if (!group->has(Name))
                continue;
            // Only a written name sets the flag, so a clause with ALL alone causes no comma. ALL
            // with a, then b, gives "GROUP BY ALL a, b" apart from blanks.
            if (std::exchange(needs_comma, true))
                continue_after(", ");
            write_column(group->value(Name));
        }
    }

    // Adds no "and" of its own: criteria are linked only by their LOGIC.
    void write_having()
    {
        const Clauses criteria = clauses_of({KvselKind::Having});
        if (!criteria.empty())
            start_clause("  HAVING ");
        for (const KvselClause* criterion : criteria)
            write_criterion(*criterion);
    }

    Conversion& conversion_;
    std::string& out_;
    const KvselStatement& statement_;
    // Initialised from statement_ through clauses_of, so it must be declared after it.
    Clauses tables_;
    // Extra blanks for each line break, at most max_indentation.
    std::size_t indentation_ = 0;
};

} // namespace

// An unanswered request gives an empty text, which outer_join_syntax takes as a failure.
std::string DBI_OUTERJOINSYNTAX(DbiSession& session, const std::vector<DbiOuterJoin>& joins)
{
    return dbi_query<DBI_REQ_OUTER_JOIN_SYNTAX>(session, joins).value_or("");
}

std::string DBI_KVTOSQL(std::string_view text, DbiSession& session)
{
    std::string original(text); // it may be the session's own sql_text
    if (DBI_DOCOMPAREFIRST(trim_left(original), "select"))
        return original;

    Conversion conversion{.session = session};
    conversion.qualify_with_user = dbi_ask(session, DBI_REQ_QUALIFY_WITH_OWNER);
    conversion.outer_in_from = dbi_ask(session, DBI_REQ_ANSI_OUTER_JOIN);
    if (const std::optional<KvselText> tree = kvsel_read(original)) {
        StatementWriter writer(conversion, tree->statement);
        writer.write();
        writer.write_trailing(tree->trailing);
        // Reached only with a readable tree; an unreadable one and a failed conversion both end in
        // the error below, so partly written SQL is not returned.
        if (!conversion.failed)
            return std::move(conversion.out);
    }
    dbi_fail(session, "Internal error occurred during conversion.", DBI_RESULT_CONVERSION_FAILED);
    return original;
}

} // namespace kv
