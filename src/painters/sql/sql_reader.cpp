// Turns typed SELECT text into the statement graph through the database interface's clause readers.
#include "painters/sql/sql_reader.h"

#include "dbi/catalog.h"
#include "dbi/requests.h"
#include "dbi/select_scan.h"
#include "dbi/statements.h"
#include "gf/definition/generate.h"
#include "platform/kernel/text.h"

#include <algorithm>
#include <charconv>

namespace kv {
namespace {

// Parses a typed SELECT clause by clause and fills a graph with its tables, ticked columns, joins,
// criteria, grouping and order, as far as each clause can be read. pdv_sql_to_graph drives it: it
// refuses other statements, has the DBMS check the text, and then calls one SqlReader. The FROM
// clause comes first because every column is looked up in the tables it adds, and the select list
// comes before GROUP BY and ORDER BY because these may name positions in it. A clause that fails
// adds a sentence to the message while the others are still converted. The loader given by the
// caller supplies the columns of the tables.
constexpr std::string_view go_on = "\n Do you want to continue in graphic mode?";

bool names_equal(std::string_view a, std::string_view b, bool exact)
{
    return exact ? a == b : equals_ignoring_case(a, b);
}

// Keeps references to the session, the loader and the graph, so all three must outlive it. The
// methods add to the graph as they go and do not undo on failure: after a false return the graph
// holds what was read up to then.
class SqlReader {
public:
    SqlReader(DbiSession& session, const PdvTableLoader& loader, PdvStatementGraph& graph)
        : session_(session)
        , loader_(loader)
        , graph_(graph)
    {
    }

    // Has to run before the other clause readers: they get the parsed list back through tables,
    // and resolve searches the graph's tables that are added here. An empty list counts as a
    // failure, as an error from the session does.
    bool from(std::string_view text, DbiFromList& tables)
    {
        tables = DBI_PARSEFROM(session_, text);
        if (DBI_ERRORSQL(session_) || tables.empty()) {
            note_error(session_.error_position);
            return false;
        }
        for (const DbiFromItem& item : tables) {
            PdvTable& table = graph_.add_table(item.name, item.alias);
            table.owner = item.owner;
            table.holdlock = item.holdlock;
            // Without a loader the tables are added by name only. With one, the first table it
            // refuses ends the reading, and that table stays in the graph.
            if (loader_ && !loader_(table))
                return false;
        }
        return true;
    }

    // Finds a column by its written name, ignoring case. With a qualifier only the matching table
    // is searched; without one the tables are tried in FROM order and the first that has the
    // column wins. The pointer belongs to the graph's table, and null means not found.
    PdvColumn* resolve(std::string_view owner, std::string_view qualifier, std::string_view name)
    {
        for (const auto& table : graph_.tables) {
            if (!qualifier.empty()) {
                // An aliased table answers to both its alias (name) and its real name
                // (table_name): with "employee e", both e.id and employee.id are found.
                const bool matches = names_equal(table->name, qualifier, false)
                    || (table->aliased() && names_equal(table->table_name, qualifier, false));
                // A written owner rules a table out only when the table's owner is known and
                // differs, and the written owner is not the session's user either. An owner
                // missing on one side is no conflict.
                if (!matches
                    || (!owner.empty() && !table->owner.empty() && owner != table->owner && owner != session_.userid))
                    continue;
            }
            const auto found = std::ranges::find_if(
                table->columns, [&](const auto& column) { return names_equal(column->name, name, false); });
            if (found != table->columns.end())
                return found->get();
            // The qualifier has settled the table, so a column missing there is not looked for in
            // the tables after it.
            if (!qualifier.empty())
                return nullptr;
        }
        return nullptr;
    }

    PdvColumn* resolve(const DbiSelectItem& item)
    {
        // An alias takes precedence over the table name as the qualifier, because two entries of
        // the same table can be told apart only by alias.
        return resolve(item.owner, item.alias.empty() ? item.table : item.alias, item.text);
    }

    // Fills graph_.selection in written order, which subset later uses to turn positions into
    // columns. An expression becomes a computed column and is not looked up.
    bool select_list(std::string_view text, const DbiFromList& tables)
    {
        const DbiSelectList items = DBI_PARSECOLLIST(session_, text, tables, false);
        if (DBI_ERRORSQL(session_))
            return false;
        bool converted = true;
        for (const DbiSelectItem& item : items) {
            if (item.is_expression) {
                graph_.selection.push_back(&graph_.add_computed(item.text));
                continue;
            }
            PdvColumn* column = resolve(item);
            if (!column) {
                // A column that is not found makes the result false, but the loop goes on so that
                // the rest of the list still reaches the graph.
                converted = false;
                continue;
            }
            // A column written twice is selected once: the search compares pointers, and resolve
            // gives the same pointer for the same column.
            if (std::ranges::find(graph_.selection, column) == graph_.selection.end()) {
                column->ticked = true;
                graph_.selection.push_back(column);
            }
        }
        return converted;
    }

    // GROUP BY or ORDER BY: columns, or positions in the select list.
    bool subset(std::string_view text, const DbiFromList& tables, DbiClause clause)
    {
        const DbiSelectList items = DBI_PARSECOLSUBSET(session_, text, tables, false, clause);
        if (DBI_ERRORSQL(session_))
            return false;
        if (items.empty())
            return true; // the clause is absent
        // Gathered apart from the graph, so that a clause that fails halfway leaves group_by and
        // order_by as they were.
        std::vector<PdvColumn*> columns;
        for (const DbiSelectItem& item : items) {
            // The word ALL is taken as the GROUP BY ALL option and not as a column, so it is
            // tested before the lookup.
            if (clause == DbiClause::GroupBy && equals_ignoring_case(item.text, "all")) {
                graph_.group_all = true;
                continue;
            }
            PdvColumn* column = item.is_expression ? nullptr : resolve(item);
            if (!column) {
                int position = 0;
                const auto [end, error] =
                    std::from_chars(item.text.data(), item.text.data() + item.text.size(), position);
                // What is not a known column must be a whole number from 1 up, of at most four
                // characters. "2" passes, while "2x" stops the conversion before its end and
                // "upper(name)" yields no number, so both fail the clause.
                if (item.text.size() > 4 || error != std::errc() || end != item.text.data() + item.text.size()
                    || position < 1)
                    return false;
                // A position past the end of the selection is skipped without failing the clause:
                // with three selected columns, 4 is ignored and 3 gives selection[2].
                if (position > static_cast<int>(graph_.selection.size()))
                    continue;
                column = graph_.selection[static_cast<std::size_t>(position - 1)];
            }
            // The direction is kept on the column itself, not in the order_by list.
            if (clause == DbiClause::OrderBy)
                column->ascending = item.ascending;
            columns.push_back(column);
        }
        if (clause == DbiClause::GroupBy) {
            // group_by is optional, and unset means no GROUP BY. It is set to an empty list only
            // when ALL was written, so that the clause is still known to exist.
            if (!columns.empty() || graph_.group_all)
                graph_.group_by = std::move(columns);
        } else {
            graph_.order_by = std::move(columns);
        }
        return true;
    }

    // The parentheses that a term is written in go first: "( e.dept_id" and "d.dept_id )" are columns.
    PdvColumn* plain_column(std::string_view operand)
    {
        const std::string_view trimmed = trim_right(trim_left(operand, "( "), ") ");
        if (trimmed.empty())
            return nullptr;
        const DbiIdentifier id = DBI_PARSEIDENTIFIER(session_, trimmed);
        // The identifier has to reach the end of the trimmed text. In "e.salary + 1" it ends
        // early, so the operand is an expression and not a column.
        if (!id.valid || id.end < trimmed.size())
            return nullptr;
        return resolve(id.owner, id.table, id.name);
    }

    // Where the DBMS writes outer joins in the FROM clause the driver reads them from there, with the conditions of
    // inner joins written after JOIN; each becomes a join of the graph. One that cannot be read, or whose columns
    // are not those of its tables, leaves the WHERE clause unconverted, with the driver's position of it.
    bool outer_joins(std::string_view text)
    {
        if (dbi_ask(session_, DBI_REQ_ANSI_OUTER_JOIN) == 0)
            return true;
        // dbi_query gets nothing but the session, so the text travels in sql_text. The error
        // position is cleared first, so that a position found afterwards comes from this request.
        session_.sql_text = text;
        session_.error_position = {};
        const std::optional<std::vector<DbiOuterJoin>> joins = dbi_query<DBI_REQ_READ_OUTER_JOIN>(session_);
        if (!joins) {
            note_error(session_.error_position);
            // No answer is fine when the text simply has no outer join to read. It is a failure
            // when the request left an error position, or when the text holds a brace, which is
            // how ODBC's outer join escape begins.
            return text.find('{') == std::string_view::npos && session_.error_position == DbiTextSpan{};
        }
        for (const DbiOuterJoin& outer : *joins) {
            PdvColumn* left = plain_column(outer.left);
            PdvColumn* right = left ? plain_column(outer.right) : nullptr;
            if (!right)
                return false;
            auto join = std::make_unique<PdvJoin>();
            join->op = outer.comparison;
            join->left = left;
            join->right = right;
            // An empty outer marks a plain inner join, whose side stays as PdvJoin sets it.
            // Otherwise outer repeats the text of one operand, and comparing it with left tells
            // the side.
            if (!outer.outer.empty())
                join->outer_side = outer.outer == outer.left ? PdvOuterSide::Left : PdvOuterSide::Right;
            graph_.joins.push_back(std::move(join));
        }
        return true;
    }

    // The first text part that failed to convert, which the editor selects.
    void note_error(DbiTextSpan span)
    {
        // The first span wins and empty ones are ignored. pdv_sql_to_graph notes a dropped UNION
        // before it reads any clause, so that one takes precedence over later errors.
        if (!error_position && span.length > 0)
            error_position = span;
    }

    std::optional<DbiTextSpan> error_position;

    // Splits the conditions in two: comparisons of columns from different tables become joins, and
    // the rest become criteria rows. Joins from the FROM clause are read first, and if that fails
    // no condition is converted.
    bool where(std::string_view text)
    {
        if (!outer_joins(text))
            return false;
        const DbiWhereList items = DBI_PARSEWHERE(session_, text, DbiClause::Where);
        if (DBI_ERRORSQL(session_)) {
            note_error(session_.error_position);
            return false;
        }
        std::string_view previous_connector;
        for (const DbiWhereItem& item : items) {
            // Only a term that stands in a chain of ANDs is a join: any other keeps its connector as a criterion.
            const bool and_term = (previous_connector.empty() || equals_ignoring_case(previous_connector, "and"))
                && (item.connector.empty() || equals_ignoring_case(item.connector, "and"));
            // A connector stands after its term, so a term is judged by the one before and its
            // own. In "a.x = b.x and a.y = 1 or a.z = 2" the first term can be a join; the second
            // and third touch the OR and stay criteria.
            previous_connector = item.connector;
            PdvColumn* left = and_term ? plain_column(item.left) : nullptr;
            PdvColumn* right = left ? plain_column(item.right) : nullptr;
            // A comparison within one table, or with an operator outside the list, such as LIKE,
            // cannot be drawn as a join and stays a criterion.
            if (left && right && left->table != right->table
                && std::ranges::find(join_operators, item.comparison) != std::end(join_operators)) {
                auto join = std::make_unique<PdvJoin>();
                join->op = item.comparison;
                join->left = left;
                join->right = right;
                // Values other than 1 and 2 become 0 before the cast, so that the enumeration
                // never gets an unexpected number from the parser.
                join->outer_side =
                    static_cast<PdvOuterSide>(item.outer_side == 1 || item.outer_side == 2 ? item.outer_side : 0);
                graph_.joins.push_back(std::move(join));
                continue;
            }
            graph_.where.push_back(criterion(item));
        }
        // The last row must have no connector. One can be left over when the terms after it became
        // joins: "a.y = 1 and a.x = b.x" leaves the row a.y = 1 with its "and".
        if (!graph_.where.empty())
            graph_.where.back()->logic.clear();
        return true;
    }

    // Every condition becomes a criterion here: a comparison of two columns in HAVING is not taken
    // for a join.
    bool having(std::string_view text)
    {
        const DbiWhereList items = DBI_PARSEWHERE(session_, text, DbiClause::Having);
        if (DBI_ERRORSQL(session_))
            return false;
        for (const DbiWhereItem& item : items)
            graph_.having.push_back(criterion(item));
        if (!graph_.having.empty())
            graph_.having.back()->logic.clear();
        return true;
    }

private:
    static constexpr std::string_view join_operators[] = {"=", "<>", "<", ">", "<=", ">="};

    // Where a parenthesis opens at the start of the text, the offset of the one that closes it, or npos.
    static std::size_t closing_parenthesis(std::string_view text)
    {
        int depth = 0;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            // Jumps to the closing quote, so that a parenthesis inside a literal or a quoted name
            // is not counted. A quote that never closes gives npos.
            if (c == '\'' || c == '"') {
                at = text.find(c, at + 1);
                if (at == std::string_view::npos)
                    return at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return at;
            }
        }
        return std::string_view::npos;
    }

    // Whether the parenthesis that ends the text closes none that the text opens.
    static bool closes_from_before(std::string_view text)
    {
        int open = 0;
        // The last character is the parenthesis in question and stays out of the count. "b )"
        // leaves nothing open, so its parenthesis comes from before; "f(b)" leaves one open, so it
        // is its own.
        for (std::size_t at = 0; at + 1 < text.size(); ++at) {
            const char c = text[at];
            if (c == '\'' || c == '"') {
                at = text.find(c, at + 1);
                if (at == std::string_view::npos || at + 1 >= text.size())
                    return false;
            } else if (c == '(') {
                ++open;
            } else if (c == ')' && open > 0) {
                --open;
            }
        }
        return open == 0;
    }

    // The parser cuts a comparison written as "( a = b )" into "( a" and "b )": parentheses around the whole
    // comparison belong to neither expression. One that closes within its own expression is the expression's.
    static void strip_enclosing_parentheses(std::string& left, std::string& right)
    {
        // Each pass takes one pair, so "(( a" and "b ))" end as "a" and "b". "(a) + c" closes its
        // own parenthesis and is left alone, as is a right side that ends in a call such as
        // "f(b)".
        while (left.starts_with('(') && right.ends_with(')') && closing_parenthesis(left) == std::string::npos
            && closes_from_before(right)) {
            left = std::string(trim(std::string_view(left).substr(1)));
            right = std::string(trim(std::string_view(right).substr(0, right.size() - 1)));
        }
    }

    static std::unique_ptr<PdvCriterion> criterion(const DbiWhereItem& item)
    {
        auto row = std::make_unique<PdvCriterion>();
        row->exp1 = trim(item.left);
        row->op = item.comparison;
        row->exp2 = trim(item.right);
        strip_enclosing_parentheses(row->exp1, row->exp2);
        row->logic = item.connector;
        return row;
    }

    DbiSession& session_;
    const PdvTableLoader& loader_;
    PdvStatementGraph& graph_;
};

std::string with_blanks(std::string_view sql)
{
    std::string text(sql);
    // One blank replaces one character, so the length is unchanged and an error position in the
    // result also fits the text as typed.
    std::ranges::replace_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

} // namespace

// The returned function holds the session by reference, so the session must outlive it. It returns
// false when the table is not found or has no columns, before it changes the table.
PdvTableLoader pdv_database_loader(DbiSession& session)
{
    return [&session](PdvTable& table) {
        // The named owner is tried first. If that finds nothing the name alone is tried, and the
        // owner is then taken from the first entry found.
        DbiTableList found = DBI_TABLELOAD(session, table.own_name(), table.owner);
        if (found.empty() && !table.owner.empty())
            found = DBI_TABLELOAD(session, table.own_name());
        if (found.empty())
            return false;
        DbiTableEntry& entry = found.front();
        // Its answer tells whether the table has indexes; the columns are what matter here.
        DBI_TABLEEXPLODE(session, entry, true);
        if (entry.columns.empty())
            return false;
        table.owner = entry.owner;
        table.comment = entry.comment;
        table.primary_key = entry.primary_key;
        table.foreign_keys = entry.foreign_keys;
        // Cleared first, so that loading the same table again does not double its columns.
        table.columns.clear();
        for (const DbiColumnBlock& block : entry.columns) {
            PdvColumn& column = table.add_column(block.name);
            column.width = block.length;
            column.data_type = static_cast<std::int16_t>(block.type);
            column.comment = block.comment;
            if (block.not_identifier)
                column.kind = PdvColumnKind::Computed;
        }
        return true;
    };
}

// Always returns a statement, even if it is empty or partial. An empty message means that nothing
// was lost, which also holds for blank input.
PdvSqlReadResult pdv_sql_to_graph(
    std::string_view sql, DbiSession& session, const PdvArgumentList& arguments, const PdvTableLoader& loader)
{
    PdvSqlReadResult result;
    result.statement = std::make_unique<PdvStatementGraph>(PdvCallerMode::Select);
    const std::string text = with_blanks(sql);
    const std::string_view start = trim(text);
    if (start.empty())
        return result;
    const auto starts = [&](std::string_view word) {
        return start.size() >= word.size() && equals_ignoring_case(start.substr(0, word.size()), word);
    };
    // Under seven characters there is no room for "select" and anything after it. The words are
    // compared with a blank behind them, which also matches a word at a line end, since breaks
    // have become blanks.
    if (start.size() < 7 || starts("insert ") || starts("delete ") || starts("update ") || starts("create ")
        || starts("drop ")) {
        result.message =
            std::string("Only a SELECT statement can be a data source for a Gridform.") + std::string(go_on);
        return result;
    }

    PdvStatementGraph& graph = *result.statement;
    SqlReader reader(session, loader, graph);
    // The session's error text may become the message below, so text from an earlier statement
    // must not remain in it.
    session.errtext.clear();
    if (DBI_LOOKFORKEYWORD(text, "distinct"))
        graph.distinct = true;
    const bool union_lost = DBI_LOOKFORKEYWORD(text, "union").has_value();
    // The select ends before its UNION.
    std::string first = text;
    if (const auto at = DBI_LOOKFORKEYWORD(text, "union")) {
        first.resize(at->offset);
        reader.note_error(*at);
    }

    // This text is only for the checks by the DBMS. The readers get first, whose offsets still
    // match the typed text.
    const std::string described = GFDEFAULTARGS(first, session, arguments).value_or(first);
    // The DBMS checks the select up to its first clause after FROM; the whole of it once all is converted.
    std::string head = described;
    const std::optional<std::size_t> clauses = DBI_PARSEBASICSELECT(described);
    if (clauses)
        head.resize(*clauses);
    DBI_PARSE(session, head);
    bool database_error = DBI_ERRORSQL(session);
    if (database_error && clauses) {
        // Some DBMSs refuse a head that needs its GROUP BY (a column beside an aggregate): the whole
        // statement decides.
        DBI_PARSE(session, described);
        database_error = DBI_ERRORSQL(session);
        // The refusal of the head no longer counts, so its text is removed as well.
        if (!database_error)
            session.errtext.clear();
    }

    DbiFromList tables;
    std::string lost;
    // Without tables no column can be resolved, so the other clauses are not tried when the DBMS
    // refused the text or FROM failed.
    if (database_error || !reader.from(first, tables)) {
        lost += "\n The FROM clause could not be interpreted successfully.";
    } else {
        // The calls are made one by one and their results kept, so that each clause is tried
        // whatever became of the one before. The order matters: subset needs the finished
        // selection.
        const std::string column_failure = reader.select_list(first, tables)
            ? std::string()
            : "\n The column list could not be interpreted successfully.";
        const bool group = reader.subset(first, tables, DbiClause::GroupBy);
        const bool order = reader.subset(first, tables, DbiClause::OrderBy);
        const bool where = reader.where(first);
        const bool having = reader.having(first);
        lost += column_failure;
        if (union_lost)
            lost += "\n The UNION clause was dropped.";
        if (!where)
            lost += "\n The WHERE clause could not be interpreted successfully.";
        if (!group)
            lost += "\n The GROUP BY clause could not be interpreted successfully.";
        if (!having)
            lost += "\n The HAVING clause could not be interpreted successfully.";
        if (!order)
            lost += "\n The ORDER BY clause could not be interpreted successfully.";
    }
    // A statement already reported as incomplete needs no further check. Without a clause offset
    // the head was the whole text, which has been checked.
    if (lost.empty() && !database_error && clauses) {
        DBI_PARSE(session, described);
        database_error = DBI_ERRORSQL(session);
    }
    // An error from the DBMS takes the place of the list of lost clauses.
    if (!lost.empty() || database_error) {
        result.message = (database_error ? session.errtext : lost) + std::string(go_on);
        result.error_position = reader.error_position;
    }
    return result;
}

} // namespace kv
