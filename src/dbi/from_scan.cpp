// Reading a FROM clause: tables separated by commas or joined, and "{oj ...}" escape clauses.
#include "dbi/clause_scan.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Splits the FROM clause of a statement into its tables and, where they can be told, the column
// joins in its ON conditions. dbi_scan_from finds the clause and runs one FromReader over its
// tokens, which takes them off the front of rest_ until none is left or one is unreadable. Join
// words only set join_ and keeps_new_table_; the ON condition that follows the joined table uses
// them. DBI_PARSEFROM tries dbi_query first and scans only when that gives no list.
bool is_join_word(const SqlToken& token)
{
    return token.is_any_of({"join", "left", "right", "full", "inner", "outer", "cross", "natural"});
}

bool is_comparison(const SqlToken& token)
{
    return token.is_any_of({"=", "<", ">", "<=", ">=", "<>", "like", "is"});
}

class FromReader {
public:
    FromReader(DbiSession& session, SqlTokens tokens, EscapeClauses escapes)
        : session_(session)
        , rest_(tokens)
        , escapes_(escapes)
        , skip_words_(session, DBI_REQ_FROM_SKIP_WORDS)
        , hint_words_(session, DBI_REQ_TABLE_HINT_WORDS)
        , error_words_(session, DBI_REQ_FROM_ERROR_WORDS)
    {
    }

    // Moves clause_ out, so a reader serves for one call.
    DbiFromClause read()
    {
        while (!rest_.empty() && !clause_.unreadable)
            read_next();
        return std::move(clause_);
    }

private:
    void skip(std::size_t count = 1) { rest_ = rest_.subspan(count); }

    void read_next()
    {
        const SqlToken& token = rest_.front();
        if (escapes_ == EscapeClauses::Read && sql_starts_with(rest_, {"{", "oj"})) {
            skip(2);
        } else if (token.is_any_of({",", "}"}) || is_join_word(token) || skip_words_.contains(token)) {
            // RIGHT sets the flag and a following OUTER or JOIN keeps it, so it is still set after
            // "right outer join". A comma or another join word, such as LEFT, clears it.
            keeps_new_table_ = token.is("right") || (keeps_new_table_ && token.is_any_of({"outer", "join"}));
            // A plain JOIN means an inner join only when no word before it has set the kind. In
            // "left outer join" LEFT sets Outer, OUTER has no branch here, and JOIN finds join_
            // already set and leaves it.
            if (token.is_any_of({",", "}"}))
                join_ = Join::None;
            else if (token.is_any_of({"left", "right"}))
                join_ = Join::Outer;
            else if (token.is("full"))
                join_ = Join::Full;
            else if (token.is_any_of({"inner", "cross", "natural"}) || (token.is("join") && join_ == Join::None))
                join_ = Join::Inner;
            skip();
        } else if (token.is_any_of({"on", "using"}) && !clause_.tables.empty()) {
            read_condition();
        } else if (error_words_.contains(token)) {
            clause_.unreadable = token;
        } else {
            read_table();
        }
    }

    void read_table()
    {
        // Copied before dbi_take_identifier moves rest_, so that an error points at the start of
        // the name.
        const SqlToken first = rest_.front();
        const std::size_t tokens_before = rest_.size();
        const DbiIdentifier name = dbi_take_identifier(session_, rest_, DbiIdentifierKind::Table);
        if (!name.valid) {
            clause_.unreadable = first;
            return;
        }
        // The owner counts as written only when the name took more than one token.
        const bool has_owner = tokens_before - rest_.size() > 1;
        // Pushed together with the entry in clause_.tables, so that one index serves both lists;
        // add_outer_join relies on this.
        written_names_.push_back(has_owner ? name.owner + '.' + name.table : name.table);
        clause_.tables.push_back({name.table, {}, name.owner});
        read_alias_and_hints(clause_.tables.back());
    }

    // Leaves the token that ends the table in rest_ for read_next. Only one alias is taken: in
    // "emp e x", with x no hint word, e is the alias and x makes the clause unreadable.
    void read_alias_and_hints(DbiFromItem& table)
    {
        for (; !rest_.empty(); skip()) {
            const SqlToken& token = rest_.front();
            if (token.is_any_of({",", "}", "on", "using"}) || is_join_word(token))
                return;
            // Tested before the hint words, so the flag is set even when the driver lists holdlock
            // among them.
            if (token.is("holdlock")) {
                table.holdlock = true;
            } else if (token.is("as") || hint_words_.contains(token)) {
                continue;
            } else if (token.is_name() && table.alias.empty() && !error_words_.contains(token)) {
                table.alias = dbi_token_name(token);
            } else {
                clause_.unreadable = token;
                return;
            }
        }
    }

    // Within an escape clause every join is an outer one. Outside, a left or right join's conditions are outer joins
    // and an inner join's are joins; a full join, or USING, cannot be told as joins of columns.
    void read_condition()
    {
        const SqlToken keyword = rest_.front();
        const int depth = keyword.depth;
        skip();
        // The condition ends before a token of lower depth, or before a comma or join word of the
        // keyword's own depth. A comma at a greater depth still belongs to the condition.
        const auto end = std::ranges::find_if(rest_, [depth](const SqlToken& token) {
            return token.depth < depth || (token.depth == depth && (token.is(",") || is_join_word(token)));
        });
        SqlTokens condition(rest_.begin(), end);
        skip(condition.size());
        const bool escaped = depth > 0;
        // Read and reset in one step, so that a plain JOIN after this condition counts as inner
        // and does not inherit the kind used here.
        const Join join = std::exchange(join_, Join::None);
        if (!escaped && (join == Join::Full || join == Join::None || keyword.is("using"))) {
            lose_condition(keyword);
            return;
        }
        // Each part between two ANDs is judged by itself: one that is no comparison marks the
        // joins incomplete, while the others are still added.
        while (!condition.empty()) {
            const auto next = std::ranges::find_if(condition, [](const SqlToken& token) { return token.is("and"); });
            if (!add_outer_join({condition.begin(), next}, !escaped && join == Join::Inner))
                lose_condition(keyword);
            condition = {next == condition.end() ? next : next + 1, condition.end()};
        }
    }

    // Reading goes on after a lost condition, so the tables are still listed. Only the first lost
    // keyword is kept.
    void lose_condition(const SqlToken& keyword)
    {
        clause_.outer_joins_complete = false;
        if (!clause_.lost_condition)
            clause_.lost_condition = keyword;
    }

    // The table that qualifies an operand, by alias or name.
    std::optional<std::size_t> table_of(SqlTokens operand)
    {
        // The operand is a span passed by value, so taking the name off it leaves the caller's
        // tokens as they were.
        const DbiIdentifier column = dbi_take_identifier(session_, operand, DbiIdentifierKind::Column);
        for (std::size_t index = 0; index < clause_.tables.size(); ++index) {
            const DbiFromItem& table = clause_.tables[index];
            // A table with an alias answers to the alias alone: for "emp e", e.id finds it and
            // emp.id does not.
            if (equals_ignoring_case(table.alias.empty() ? table.name : table.alias, column.table))
                return index;
        }
        return std::nullopt;
    }

    bool add_outer_join(SqlTokens condition, bool inner)
    {
        const auto comparison = std::ranges::find_if(condition, is_comparison);
        // Both sides need at least one token. Without a comparison the iterator is at the end, the
        // distance is 0, and the same test refuses the condition.
        if (comparison == condition.begin() || condition.end() - comparison < 2 || clause_.tables.size() < 2) {
            clause_.outer_joins_complete = false;
            return false;
        }
        const SqlTokens left(condition.begin(), comparison);
        const SqlTokens right(comparison + 1, condition.end());
        const std::size_t joined = clause_.tables.size() - 1;
        // An operand whose table is not found is given to one of the two newest tables. With three
        // tables joined is 2: the left operand falls back to 1 and the right one to 2, or to 1
        // when the left is already 2.
        const std::size_t left_table = table_of(left).value_or(joined - 1);
        const std::size_t right_table = table_of(right).value_or(left_table == joined ? joined - 1 : joined);

        DbiOuterJoin join;
        join.left = sql_text_of(left);
        join.right = sql_text_of(right);
        join.comparison = comparison->text;
        // outer is the operand of the table that keeps all its rows. For "a left join b on a.x =
        // b.x" left_table is 0, joined is 1 and the flag is false, so both sides of the test are
        // false and a.x is chosen; a right join chooses b.x.
        if (!inner)
            join.outer = (left_table == joined) == keeps_new_table_ ? join.left : join.right;
        join.left_table = written_names_[left_table];
        join.right_table = written_names_[right_table];
        join.left_alias = clause_.tables[left_table].alias;
        join.right_alias = clause_.tables[right_table].alias;
        clause_.outer_joins.push_back(std::move(join));
        return true;
    }

    DbiSession& session_;
    SqlTokens rest_;
    EscapeClauses escapes_;
    DriverWords skip_words_;
    DriverWords hint_words_;
    DriverWords error_words_;
    DbiFromClause clause_;
    std::vector<std::string> written_names_; // of clause_.tables, with the owner only where it was written
    bool keeps_new_table_ = false;           // the join being read is a right one
    enum class Join : std::uint8_t { None, Inner, Outer, Full } join_ = Join::None; // the join being read
};

} // namespace

DbiFromClause dbi_scan_from(DbiSession& session, std::string_view sql, EscapeClauses escapes)
{
    const std::vector<SqlToken> tokens = sql_tokenize(sql);
    // The reader holds only a span, so tokens must outlive it. A statement without a FROM clause
    // gives an empty result with nothing unreadable.
    return FromReader(session, dbi_find_clause(session, tokens, {"from"}).value_or(SqlTokens()), escapes).read();
}

DbiFromList DBI_PARSEFROM(DbiSession& session, std::string_view sql)
{
    session.error_position = {};
    session.sql_text = sql;
    if (auto tables = dbi_query<DBI_REQ_PARSE_FROM>(session))
        return std::move(*tables);

    DbiFromClause clause = dbi_scan_from(session, sql, EscapeClauses::Refuse);
    if (!clause.unreadable)
        return std::move(clause.tables);
    // An unreadable clause gives an empty list and its position, but the result becomes an error
    // only when the token is one of the driver's error words.
    session.error_position = {clause.unreadable->offset, clause.unreadable->text.size()};
    if (DriverWords(session, DBI_REQ_FROM_ERROR_WORDS).contains(*clause.unreadable))
        session.result = DBI_RESULT_ERROR;
    return {};
}

bool dbi_has_alias(const DbiFromList& from)
{
    return std::ranges::any_of(from, [](const DbiFromItem& table) { return !table.alias.empty(); });
}

} // namespace kv
