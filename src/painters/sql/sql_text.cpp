// Writes the statement graph as SQL for the session's DBMS.
#include "painters/sql/sql_text.h"

#include "dbi/literals.h"
#include "dbi/requests.h"
#include "dbi/select_scan.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

using enum PdvCallerMode;

// Builds the SQL in one growing string: the statement's mode picks a writer, and each writer adds
// its clauses in order through append, which also handles line ends and indentation. Clause
// keywords are padded to nine characters, the width of this constant, so that continued lists line
// up below the first item. The steps of a select depend on their order: from notes where its table
// list starts, joins may cut the text back to that point to write outer joins there, and where
// must know whether joins has already written the WHERE keyword. Missing names and values appear
// as "<not specified>", so an unfinished statement can still be shown.
constexpr std::string_view gutter = "         ";

// Writes one statement and is then done: text is never cleared. It refers to the session and
// options without owning them.
class SqlWriter {
public:
    SqlWriter(DbiSession& session, const PdvSqlOptions& options)
        : session_(session)
        , options_(options)
    {
        text.reserve(2000);
    }

    std::string text;

    // Cursor and plain forms share a writer where they differ only in details, such as the CURRENT
    // OF that where adds for a cursor. A mode with no case here writes nothing.
    void statement(const PdvStatementGraph& graph)
    {
        switch (graph.mode) {
        case DeclareCursor:
            append(" DECLARE ");
            append(options_.statement_name, 1);
            append("CURSOR ");
            append("FOR", 0, true);
            select(graph);
            break;
        case FetchCursor:
        case FetchProcedure:
            append("   FETCH ");
            append(options_.statement_name, 1);
            into_list(graph);
            break;
        case UpdateCursor:
        case Update:
            update(graph);
            break;
        case DeleteCursor:
        case Delete:
            remove(graph);
            break;
        case SingletonSelect:
        case Select:
        case NestedSelect:
        case UnionMember:
        case Query:
            select(graph);
            break;
        case Insert:
            insert(graph);
            break;
        case CreateView:
            create_view(graph);
            break;
        case DeclareProcedure:
            declare_procedure(graph);
            break;
        default:
            break;
        }
    }

    void line_end(int blanks = 0) { append({}, blanks, true); }

private:
    // The one writer of characters.
    void append(std::string_view piece, int blanks = 0, bool line_end = false)
    {
        text += piece;
        if (line_end && options_.line_breaks == PdvLineBreaks::Padded) {
            // Fills the line with blanks so that, with the coming indentation, the length is a
            // multiple of 120. With 130 characters, no blanks and an indentation of 3, 133 % 120
            // is 13, so 107 blanks are added: 130 + 107 + 3 = 240. A length that already fits gets
            // another 120.
            const std::size_t counted = text.size() + static_cast<std::size_t>(blanks) + indent_;
            blanks += static_cast<int>(120 - counted % 120);
        }
        text.append(static_cast<std::size_t>(blanks), ' ');
        if (line_end) {
            if (options_.line_breaks == PdvLineBreaks::CrLf)
                text += "  \r\n";
            text.append(indent_, ' ');
        }
    }

    void separator()
    {
        append(", ", 0, true);
        append(gutter);
    }

    // An empty answer from the driver means that the name needs no change, so the name itself is
    // used.
    std::string delimited(std::string_view name)
    {
        std::string out = DBI_DELIMITRESERVEDWORD(session_, name);
        return out.empty() ? std::string(name) : out;
    }

    // Splits at the first dot so that owner and name are delimited apart: delimited as one word,
    // "owner.name" would become a single identifier.
    std::string table_name(std::string_view name, bool leave_owner_out)
    {
        const std::size_t dot = name.find('.');
        if (dot == std::string_view::npos)
            return delimited(name);
        std::string out = leave_owner_out ? std::string() : delimited(name.substr(0, dot)) + ".";
        return out + delimited(name.substr(dot + 1));
    }

    std::string column(const PdvColumn& column)
    {
        // A computed column, or one without a table, holds its expression in name, which is
        // written as it stands, with no qualifier or delimiting.
        if (column.kind != PdvColumnKind::Table || !column.table)
            return column.name;
        // For an aliased table this qualifies with the alias, which is what name then holds. When
        // owner_qualification is set the owner is left out.
        return table_name(column.table->name, options_.owner_qualification) + "." + delimited(column.name);
    }

    std::string table_entry(const PdvTable& table)
    {
        // With an alias, table_name is the real table and name the alias, which gives "employee
        // e". Without one, name alone is written.
        std::string out = table.aliased() ? delimited(table.table_name) + " " : std::string();
        out += table_name(table.name, false);
        if (table.holdlock)
            out += " HOLDLOCK";
        return out;
    }

    void table_list(const PdvStatementGraph& graph)
    {
        for (std::size_t i = 0; i < graph.tables.size(); ++i) {
            if (i > 0)
                separator();
            append(table_entry(*graph.tables[i]));
        }
    }

    void select(const PdvStatementGraph& graph)
    {
        // Asked before the body is written, because joins relies on it to choose between FROM and
        // WHERE.
        outer_in_from_ = dbi_ask(session_, DBI_REQ_ANSI_OUTER_JOIN) != 0;
        select_body(graph);
        if (graph.unions) {
            for (const auto& member : *graph.unions) {
                line_end();
                append("   UNION ", 0, true);
                select_body(*member);
            }
        }
        // Written once, after the last UNION member, because the order applies to the whole result
        // and not to one member.
        order_by(graph);
    }

    // One SELECT without ORDER BY, shared by plain selects, UNION members, nested selects and
    // INSERT. Nothing may be written between from and joins, since joins can replace the end of
    // the text from the table list on.
    void select_body(const PdvStatementGraph& graph)
    {
        append("  SELECT ");
        if (graph.distinct)
            append("DISTINCT ");
        // A nested select without columns is complete as "*", as after EXISTS. Elsewhere the gap
        // is shown.
        if (graph.selection.empty())
            append(graph.mode == NestedSelect ? "*" : "<not specified>");
        for (std::size_t i = 0; i < graph.selection.size(); ++i) {
            if (i > 0)
                separator();
            append(column(*graph.selection[i]));
        }
        if (graph.mode == SingletonSelect)
            into_list(graph);
        from(graph);
        const bool where_written = !graph.joins.empty() && joins(graph);
        where(graph, where_written);
        group_by(graph);
        having(graph);
    }

    // Runs over the selection and not over a list of variables, so every selected column gets a
    // place and the INTO list keeps the same length and order.
    void into_list(const PdvStatementGraph& graph)
    {
        line_end();
        append("    INTO ");
        if (graph.selection.empty())
            append("<not specified>");
        for (std::size_t i = 0; i < graph.selection.size(); ++i) {
            if (i > 0)
                separator();
            const std::string& variable = graph.selection[i]->into_variable;
            append(variable.empty() ? "<not specified>" : variable);
        }
    }

    // The keyword depends on the statement, and some of it is already written: DELETE with several
    // tables has named its target and needs a FROM line of its own, while with one table it goes
    // on as "DELETE FROM".
    void from(const PdvStatementGraph& graph, std::optional<PdvCallerMode> as_mode = {})
    {
        switch (as_mode.value_or(graph.mode)) {
        case DeclareCursor:
        case SingletonSelect:
        case CreateView:
        case Select:
        case NestedSelect:
        case UnionMember:
        case Query:
            line_end();
            append("    FROM ");
            // The offset just after the keyword: joins cuts back to here and keeps "FROM " itself.
            from_position_ = text.size();
            table_list(graph);
            break;
        case DeleteCursor:
        case Delete:
            if (graph.tables.size() > 1) {
                line_end();
                append("    FROM ");
            } else {
                append("FROM ");
            }
            table_list(graph);
            break;
        case Insert:
            append("INTO ");
            table_list(graph);
            break;
        case Update:
            // With several tables only the first, the one updated, follows UPDATE. The update
            // method lists them all in a FROM clause after SET.
            if (graph.tables.size() > 1)
                append(table_name(graph.tables.front()->name, false));
            else
                table_list(graph);
            break;
        default:
            table_list(graph);
            break;
        }
    }

    // Describes one join to the driver. The outer side is given by repeating the text of that
    // operand. Tables and aliases are filled in only for the FROM form, which has to name the
    // tables as well.
    DbiOuterJoin outer_join(const PdvJoin& join, bool in_from)
    {
        // The driver writes the names as it gets them, so they come delimited as every other name does.
        DbiOuterJoin request;
        request.left = column(*join.left);
        request.right = column(*join.right);
        request.comparison = join.op;
        request.outer = join.outer_side == PdvOuterSide::Left ? request.left : request.right;
        if (in_from) {
            const auto describe = [this](const PdvColumn& column, std::string& table, std::string& alias) {
                if (!column.table)
                    return;
                table = table_name(column.table->own_name(), false);
                if (column.table->aliased())
                    alias = delimited(column.table->name);
            };
            describe(*join.left, request.left_table, request.left_alias);
            describe(*join.right, request.right_table, request.right_alias);
        }
        return request;
    }

    // Outer joins that share a table form one piece of the FROM clause.
    struct Chain {
        std::vector<DbiOuterJoin> joins;
        std::vector<const PdvTable*> tables;
    };

    // Whether the WHERE keyword was written.
    bool joins(const PdvStatementGraph& graph)
    {
        const auto is_outer = [](const PdvJoin& join) { return join.outer_side != PdvOuterSide::Inner; };
        std::vector<const PdvJoin*> complete;
        for (const auto& join : graph.joins)
            if (join->complete())
                complete.push_back(join.get());
        if (outer_in_from_ && from_position_
            && std::ranges::any_of(complete, [&](const PdvJoin* j) { return is_outer(*j); })) {
            std::vector<Chain> chains;
            for (const PdvJoin* join : complete) {
                if (!is_outer(*join))
                    continue;
                Chain added{{outer_join(*join, true)}, {join->left->table, join->right->table}};
                // Moves the chains that share a table with the new join to the end and returns
                // that part. After A-B and C-D, a join B-C shares with both, so the two chains
                // merge with it into one of three joins.
                const auto sharing = std::ranges::partition(chains, [&](const Chain& chain) {
                    return std::ranges::find_first_of(chain.tables, added.tables) == chain.tables.end();
                });
                for (const Chain& chain : sharing) {
                    // The joins of the older chains go before the new one, so the join that links
                    // them comes after the tables it refers to.
                    added.joins.insert(added.joins.begin(), chain.joins.begin(), chain.joins.end());
                    added.tables.insert(added.tables.end(), chain.tables.begin(), chain.tables.end());
                }
                chains.erase(sharing.begin(), sharing.end());
                chains.push_back(std::move(added));
            }
            // Drops the plain table list written by from. The chains name their own tables, which
            // would otherwise appear twice.
            text.resize(*from_position_);
            std::vector<const PdvTable*> joined;
            for (std::size_t i = 0; i < chains.size(); ++i) {
                if (i > 0) {
                    append(",  ", 0, true);
                    append(gutter);
                }
                append(DBI_OUTERJOINSYNTAX(session_, chains[i].joins));
                joined.insert(joined.end(), chains[i].tables.begin(), chains[i].tables.end());
            }
            // Tables in no outer join are still needed in FROM. At least one chain stands before
            // them, so each can start with a separator.
            for (const auto& table : graph.tables) {
                if (std::ranges::find(joined, table.get()) == joined.end()) {
                    separator();
                    append(table_entry(*table));
                }
            }
        }
        bool where_written = false;
        for (const PdvJoin* join : complete) {
            // Already written in the FROM clause above. A second copy as a condition would state
            // the join twice.
            if (outer_in_from_ && from_position_ && is_outer(*join))
                continue;
            if (where_written) {
                append("and", 0, true);
                append(gutter);
            } else {
                line_end();
                append("   WHERE ");
                where_written = true;
            }
            append("( ");
            if (is_outer(*join)) {
                append(DBI_OUTERJOINSYNTAX(session_, {outer_join(*join, false)}));
            } else {
                append(column(*join->left), 1);
                append(join->op, 1);
                append(column(*join->right), 1);
            }
            append(") ");
        }
        return where_written;
    }

    static bool opens_with_parenthesis(std::string_view expression)
    {
        const std::size_t first = expression.find_first_not_of(' ');
        return first != std::string_view::npos && expression[first] == '(';
    }

    // Counts the characters since the last line feed, so after "ab\r\n   WHERE (" it gives 10. A
    // text without a line feed is one line.
    std::size_t current_column() const
    {
        const std::size_t line_feed = text.rfind('\n');
        return line_feed == std::string::npos ? text.size() : text.size() - line_feed - 1;
    }

    // Goes on after the conditions that joins wrote, if there are any. Without criteria, a
    // cursor's UPDATE or DELETE gets WHERE CURRENT OF with the cursor's name, and other statements
    // get nothing.
    void where(const PdvStatementGraph& graph, bool where_written)
    {
        if (graph.where.empty()) {
            if (graph.mode == UpdateCursor || graph.mode == DeleteCursor) {
                line_end();
                append("   WHERE ");
                append("CURRENT ");
                append("OF ");
                append(options_.statement_name, 1);
            }
            return;
        }
        // A single criterion stands bare. As soon as there are more conditions, each row gets
        // parentheses, as in "( a = 1 ) AND" and then "( b = 2 )".
        const bool bracketed = graph.where.size() > 1 || where_written;
        if (where_written) {
            append("and", 0, true);
            append(gutter);
        } else {
            line_end();
            append("   WHERE ");
        }
        for (const auto& row : graph.where) {
            // A row that opens with a parenthesis may begin a group that a later row closes, so it
            // is written just as entered.
            const bool own = bracketed && !opens_with_parenthesis(row->exp1);
            if (own)
                append("( ");
            if (!row->exp1.empty())
                append(row->exp1, 1);
            append(row->op, 1);
            if (row->nested) {
                append("(");
                const std::size_t kept = indent_;
                // The nested select starts on this line, and its later lines are indented to the
                // same column. The old value is restored afterwards, so that selects can be nested
                // to any depth.
                indent_ = current_column();
                // This overwrites from_position_ with the nested select's own. The outer select
                // has finished its joins by then and no longer needs its offset.
                select_body(*row->nested);
                indent_ = kept;
                append(" )");
            } else {
                append(row->exp2, 1);
            }
            if (own)
                append(") ");
            logic(row->logic, true);
        }
    }

    // Writes the connector and starts the next line. An empty one ends the chain, so the last row
    // is expected to have none. WHERE writes connectors in capitals, HAVING as they are stored.
    void logic(std::string_view text_of_logic, bool upper)
    {
        if (text_of_logic.empty())
            return;
        std::string out(text_of_logic);
        if (upper)
            std::ranges::transform(
                out, out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        append(out, 0, true);
        append(gutter);
    }

    void group_by(const PdvStatementGraph& graph)
    {
        // Unset means no grouping. An empty list with group_all set still writes the clause, with
        // ALL alone.
        if (!graph.group_by)
            return;
        line_end();
        append("GROUP BY ");
        if (graph.group_all) {
            append("ALL ", 0, true);
            append(gutter);
        }
        for (std::size_t i = 0; i < graph.group_by->size(); ++i) {
            if (i > 0)
                separator();
            append(column(*(*graph.group_by)[i]));
        }
    }

    void having(const PdvStatementGraph& graph)
    {
        if (graph.having.empty())
            return;
        line_end();
        append("  HAVING ");
        for (const auto& row : graph.having) {
            // Unlike in where, a single row gets parentheses too, unless its expression already
            // opens with one.
            const bool own = !opens_with_parenthesis(row->exp1);
            if (own)
                append("( ");
            append(row->exp1, 1);
            append(row->op, 1);
            append(row->exp2, 1);
            if (own)
                append(") ");
            logic(row->logic, false);
        }
    }

    void order_by(const PdvStatementGraph& graph)
    {
        if (graph.order_by.empty())
            return;
        line_end();
        append("ORDER BY ");
        for (std::size_t i = 0; i < graph.order_by.size(); ++i) {
            if (i > 0)
                separator();
            const PdvColumn& item = *graph.order_by[i];
            // A plain column is written by name. A computed one, or any column of a UNION, goes by
            // its position in the select list, since a UNION's result cannot be ordered by the
            // qualified columns of one member.
            if (item.kind == PdvColumnKind::Table && !graph.unions) {
                append(column(item), 1);
            } else {
                const auto found = std::ranges::find(graph.selection, &item);
                // Positions in SQL count from 1: the column at index 2 is written as 3. The search
                // compares addresses, so order_by must point to the very columns of the selection.
                append(std::to_string(found - graph.selection.begin() + 1), 1);
            }
            append(item.ascending ? "ASC" : "DESC");
        }
    }

    std::string column_name(const PdvColumn& column)
    {
        return column.kind != PdvColumnKind::Table ? column.name : delimited(column.name);
    }

    // Adds quotes for columns of data type 1 or 2 unless the value starts as a host variable, is
    // null or is already quoted. "abc  " becomes 'abc', while ":name" stays as it is. Without a
    // column, or for other types, only trailing blanks are removed.
    static std::string insert_value(std::string value, const PdvColumn* column)
    {
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        if (!column || (column->data_type != 1 && column->data_type != 2))
            return value;
        // An all-blank value has no first character to find. The smaller of npos and the size
        // gives an empty lead instead of an offset out of range.
        const std::string_view lead =
            std::string_view(value).substr(std::min(value.find_first_not_of(' '), value.size()));
        const bool plain = lead.empty() || lead == "null" || lead.starts_with(':');
        std::string out;
        if (!plain && !lead.starts_with('\'') && !lead.starts_with('"'))
            out += '\'';
        out += value;
        // The closing quote is tested apart from the opening one, so a value that was typed with
        // just one of them gets the other.
        if (!plain && value.back() != '\'' && value.back() != '"')
            out += '\'';
        return out;
    }

    // Three forms: a column list with a select, a column list with VALUES, and, when no values are
    // given, all columns of the first table with placeholders. The last form needs at least one
    // table in the graph.
    void insert(const PdvStatementGraph& graph)
    {
        append("  INSERT ");
        from(graph);
        const std::string item_break = ", ";
        if (!graph.insert_values.empty()) {
            line_end();
            append(gutter);
            append("( ");
            for (std::size_t i = 0; i < graph.insert_values.size(); ++i) {
                if (i > 0)
                    value_separator();
                const PdvColumn* target = graph.insert_values[i].column;
                append(target ? column_name(*target) : std::string());
            }
            append(" ");
            if (graph.insert_select) {
                // Set before the line end below, because append indents the new line at once. The
                // select is thereby set in by three blanks as a whole.
                indent_ = 3;
                append(")", 0, true);
                select_body(*graph.insert_select);
                indent_ = 0;
            } else {
                append(")", 0, true);
                append("  VALUES ");
                append("( ");
                for (std::size_t i = 0; i < graph.insert_values.size(); ++i) {
                    if (i > 0)
                        value_separator();
                    const PdvValueItem& item = graph.insert_values[i];
                    append(item.value.empty() && !item.column ? "null" : insert_value(item.value, item.column));
                }
                append(" )");
            }
            return;
        }
        line_end();
        append(gutter);
        append("( ");
        const auto& columns = graph.tables.front()->columns;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                value_separator();
            append(delimited(columns[i]->name));
        }
        append(" ");
        append(")", 0, true);
        append("  VALUES ");
        append("( ");
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                value_separator();
            append("<not specified>");
        }
        append(" )");
    }

    // Two blanks more than separator, to make up for the "( " that stands before the first item of
    // these lists.
    void value_separator()
    {
        append(", ", 0, true);
        append(gutter);
        append("  ");
    }

    // With no set_values, every column of the first table is listed with a placeholder, so the
    // graph must then have a table.
    void update(const PdvStatementGraph& graph)
    {
        append("  UPDATE ");
        from(graph);
        line_end();
        append("     SET ");
        if (!graph.set_values.empty()) {
            for (std::size_t i = 0; i < graph.set_values.size(); ++i) {
                if (i > 0)
                    separator();
                const PdvValueItem& item = graph.set_values[i];
                append(item.column ? column_name(*item.column) : std::string(), 1);
                append("=", 1);
                append(item.value);
            }
        } else {
            const auto& columns = graph.tables.front()->columns;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    separator();
                append(delimited(columns[i]->name));
                append(" = ");
                append("<not specified>");
            }
        }
        if (graph.tables.size() > 1) {
            line_end();
            append("    FROM ");
            table_list(graph);
        }
        // Outer joins of an UPDATE or DELETE go into WHERE: its FROM clause is not the SELECT's.
        from_position_.reset();
        // With the offset cleared, joins can only write conditions, whatever the driver answered
        // about outer joins in FROM.
        const bool where_written = !graph.joins.empty() && joins(graph);
        where(graph, where_written);
    }

    // With several tables the first is named after DELETE as the one to delete from, and from then
    // lists them all.
    void remove(const PdvStatementGraph& graph)
    {
        append("  DELETE ");
        if (graph.tables.size() > 1)
            append(table_name(graph.tables.front()->name, false));
        from(graph);
        from_position_.reset();
        const bool where_written = !graph.joins.empty() && joins(graph);
        where(graph, where_written);
    }

    void declare_procedure(const PdvStatementGraph& graph)
    {
        append(" DECLARE ");
        append(options_.statement_name, 1);
        append("PROCEDURE ");
        append("FOR", 1);
        if (graph.procedures.empty())
            return;
        const PdvProcedure& procedure = graph.procedures.front();
        // A procedure name with a version number, such as "get_list;1", is put in quotes so that
        // the semicolon is not read as the end of the statement.
        if (procedure.name.find(';') != std::string::npos)
            append("'" + procedure.name + "'");
        else
            append(procedure.name);
        if (procedure.parameters.empty())
            return;
        line_end();
        bool first = true;
        for (const PdvProcedureParameter& parameter : procedure.parameters) {
            if (parameter.value.empty())
                continue;
            // Parameters without a value are left out, so the comma depends on whether one has
            // been written and not on the index. If the first is empty, the second starts the list
            // without a comma.
            if (!std::exchange(first, false))
                append(", ", 0, true);
            append(gutter);
            append(parameter.name, 1);
            append("=", 1);
            append(parameter.value);
        }
    }

    // Writes the header and hands the rest to select, which treats this mode as an ordinary
    // select. The names in parentheses are the columns' aliases, in the order of the selection;
    // without a selection the list is left out.
    void create_view(const PdvStatementGraph& graph)
    {
        append("CREATE VIEW ");
        append(delimited(options_.statement_name));
        if (!graph.selection.empty()) {
            line_end(2);
            append("(", 1);
            for (std::size_t i = 0; i < graph.selection.size(); ++i) {
                if (i > 0) {
                    append(", ", 0, true);
                    append("      ");
                }
                const PdvColumn& item = *graph.selection[i];
                append(item.kind != PdvColumnKind::Table ? item.alias : delimited(item.alias));
            }
            append(" ");
            append(")", 1);
        }
        append("AS ", 0, true);
        select(graph);
        if (options_.check_option) {
            line_end();
            append("    WITH CHECK OPTION", 0, true);
        }
    }

    DbiSession& session_;
    const PdvSqlOptions& options_;
    // Blanks that append writes after each line end; above zero only while a select inside another
    // statement is written.
    std::size_t indent_ = 0;
    bool outer_in_from_ = false;
    // Offset in text where the table list of the latest select begins. It is set by from for
    // selects only, and cleared by update and remove before they call joins.
    std::optional<std::size_t> from_position_;
};

} // namespace

// Returns nothing when the graph has neither tables nor procedures, as there is no statement to
// write. Otherwise the text ends with a line end in the style the options ask for.
std::optional<std::string> pdv_sql_generate(
    const PdvStatementGraph& statement, DbiSession& session, const PdvSqlOptions& options)
{
    if (statement.tables.empty() && statement.procedures.empty())
        return std::nullopt;
    SqlWriter writer(session, options);
    writer.statement(statement);
    writer.line_end(1);
    // The text is a member and would be copied without the move; the writer is not used again.
    return std::move(writer.text);
}

} // namespace kv
