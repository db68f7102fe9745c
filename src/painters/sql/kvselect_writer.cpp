// Writes the statement graph as one line of KVSELECT text.
#include "painters/sql/kvselect_text.h"

#include <algorithm>

namespace kv {
namespace {

// The order is the numbering: arguments() reads the entry at the type code minus 1, so code 1 is
// "number" and code 10 "timelist". A word put in the middle would shift the types after it.
constexpr std::string_view type_words[] = {
    "number", "numberlist", "string", "stringlist", "datetime", "datetimelist", "date", "datelist", "time", "timelist"};

// A tilde before each double quote and each tilde.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A tilde is doubled too, or a reader would take it as the mark of the character after it:
        // a"b~c becomes a~"b~~c.
        if (c == '"' || c == '~')
            out += '~';
        out += c;
    }
    return out;
}

// The name before the dot is table->name, which tables() writes as ALIAS when the table is
// aliased, so a reference matches the alias and not the table's own name. The two parts are
// escaped apart and the dot is added after.
std::string reference(const PdvColumn& column)
{
    if (!column.table)
        return escaped(column.name);
    return escaped(column.table->name) + "." + escaped(column.name);
}

// The methods append to one string, so the order of the calls is the order of the clauses in the
// output.
class Writer {
public:
    std::string text;

    // Serves the painted statement, the union members and, through where(), the nested selects.
    // ORDER and ARG are not part of the block; pdv_write_kvselect() adds them once, after the last
    // block.
    void select_block(const PdvStatementGraph& statement)
    {
        text += "KVSELECT(";
        if (statement.distinct)
            text += "DISTINCT ()";
        tables(statement);
        columns(statement);
        // The same test as in joins(), so a statement whose joins are all incomplete gets no stray
        // blank.
        if (std::ranges::any_of(statement.joins, &PdvJoin::complete)) {
            text += ' ';
            joins(statement);
        }
        where(statement);
        group(statement);
        having(statement);
        text += ')';
    }

    void order(const PdvStatementGraph& statement)
    {
        for (std::size_t i = 0; i < statement.order_by.size(); ++i) {
            const PdvColumn& column = *statement.order_by[i];
            text += " ORDER(NAME=\"";
            // Such a column is named by its place in the selection, counted from 1: the third
            // selected column gives NAME="3". It is found by its address, not its name, so the
            // number holds only for a column that is in the selection.
            if (column.kind == PdvColumnKind::Computed || statement.unions) {
                const auto found = std::ranges::find(statement.selection, &column);
                text += std::to_string(found - statement.selection.begin() + 1);
            } else {
                text += reference(column);
            }
            text += "\" ASC=";
            text += column.ascending ? "yes " : "no";
            text += ')';
            // The next entry also starts with a blank of its own, so two entries stand two blanks
            // apart.
            if (i + 1 < statement.order_by.size())
                text += ' ';
        }
    }

    void arguments(const PdvArgumentList& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The code is shifted down by one for the table of words: 3 gives "string", while 0
            // and 11 fall outside and give "number".
            const auto type = static_cast<std::size_t>(list[i].type);
            text += " ARG(NAME = \"" + list[i].name + "\" TYPE = ";
            // A code outside the ten types is written as a number.
            text += type >= 1 && type <= std::size(type_words) ? type_words[type - 1] : type_words[0];
            text += ')';
            if (i + 1 < list.size())
                text += ' ';
        }
    }

private:
    void tables(const PdvStatementGraph& statement)
    {
        for (std::size_t i = 0; i < statement.tables.size(); ++i) {
            const PdvTable& table = *statement.tables[i];
            // Names are escaped like references, since every reader resolves tildes in quoted values.
            text += "TABLE(NAME=\"" + escaped(table.own_name()) + "\" ";
            // NAME holds the table's own name and ALIAS the one that reference() puts before its
            // columns, so both are needed to resolve a reference.
            if (table.aliased())
                text += "ALIAS=\"" + escaped(table.name) + "\" ";
            if (table.holdlock)
                text += " HOLDLOCK=yes ";
            text += ") ";
            if (i + 1 < statement.tables.size())
                text += ' ';
        }
    }

    void columns(const PdvStatementGraph& statement)
    {
        // With nothing selected, a nested select is written with "*" and the other modes with a
        // marker, in place of the list.
        if (statement.selection.empty()) {
            text += statement.mode == PdvCallerMode::NestedSelect ? "*" : "<not specified>";
            return;
        }
        for (std::size_t i = 0; i < statement.selection.size(); ++i) {
            const PdvColumn& column = *statement.selection[i];
            // Kinds other than Table go out as COMPUTE with the bare name, even if the column has
            // a table.
            const bool computed = column.kind != PdvColumnKind::Table;
            text += computed ? "COMPUTE(NAME=\"" : "COLUMN(NAME=\"";
            text += computed ? escaped(column.name) : reference(column);
            text += "\")";
            if (i + 1 < statement.selection.size())
                text += ' ';
        }
    }

    void joins(const PdvStatementGraph& statement)
    {
        // Outer joins first; a blank follows a join that has another after it in the statement's list.
        std::vector<const PdvJoin*> complete;
        for (const auto& join : statement.joins)
            if (join->complete())
                complete.push_back(join.get());
        // Holds places in complete rather than the joins themselves, since the blank below depends
        // on a join's place before the sorting.
        std::vector<std::size_t> ordered;
        // Two passes, outer then inner, keep the statement's order within both groups.
        for (std::size_t i = 0; i < complete.size(); ++i) {
            if (complete[i]->outer_side != PdvOuterSide::Inner)
                ordered.push_back(i);
        }
        for (std::size_t i = 0; i < complete.size(); ++i) {
            if (complete[i]->outer_side == PdvOuterSide::Inner)
                ordered.push_back(i);
        }
        for (const std::size_t index : ordered) {
            const PdvJoin& join = *complete[index];
            text += "   JOIN (LEFT=\"" + reference(*join.left) + "\"    OP =\"" + join.op + "\"";
            text += "RIGHT=\"" + reference(*join.right) + "\" ";
            if (join.outer_side == PdvOuterSide::Left)
                text += "   OUTER1 =\"" + reference(*join.left) + "\" ";
            else if (join.outer_side == PdvOuterSide::Right)
                text += "   OUTER2 =\"" + reference(*join.right) + "\" ";
            text += ')';
            // With join 0 inner and join 1 outer, 1 is written first without a blank and 0 last
            // with one. The joins stay apart all the same, as JOIN starts with three blanks.
            if (index + 1 < complete.size())
                text += ' ';
        }
    }

    void where(const PdvStatementGraph& statement)
    {
        for (std::size_t i = 0; i < statement.where.size(); ++i) {
            const PdvCriterion& row = *statement.where[i];
            text += "WHERE(";
            // EXP1 is left out when empty, whereas EXP2 is written even when empty, unless a
            // nested select takes its place.
            if (!row.exp1.empty())
                text += "    EXP1 =\"" + escaped(row.exp1) + "\"";
            text += "   OP =\"" + row.op + "\" ";
            // The block is written into the same text by recursion, so it closes its own
            // parenthesis before this row closes. The row's exp2 is then ignored.
            if (row.nested) {
                text += "NEST = ";
                select_block(*row.nested);
            } else {
                text += "   EXP2 =\"" + escaped(row.exp2) + "\" ";
            }
            if (!row.logic.empty())
                text += "   LOGIC =\"" + row.logic + "\" ";
            text += ") ";
            if (i + 1 < statement.where.size())
                text += ' ';
        }
    }

    void group(const PdvStatementGraph& statement)
    {
        // Without a grouping not even the blank is written. An empty list with group_all set gives
        // GROUP(ALL =yes ) alone.
        if (!statement.group_by)
            return;
        text += ' ';
        if (statement.group_all)
            text += "GROUP(ALL =yes ) ";
        const auto& columns = *statement.group_by;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            text += "GROUP(NAME=\"" + reference(*columns[i]) + "\")";
            if (i + 1 < columns.size())
                text += ' ';
        }
    }

    void having(const PdvStatementGraph& statement)
    {
        // The rows need no separator, as HAVING starts with three blanks. Unlike in where(), EXP1
        // is written even when empty.
        for (const auto& row : statement.having) {
            text += "   HAVING (   EXP1 =\"" + escaped(row->exp1) + "\"   OP =\"" + row->op + "\"    EXP2 =\""
                + escaped(row->exp2) + "\" ";
            if (!row->logic.empty())
                text += "   LOGIC =\"" + row->logic + "\" ";
            text += ')';
        }
    }
};

} // namespace

std::optional<std::string> pdv_write_kvselect(const PdvStatementGraph& statement, const PdvArgumentList* arguments)
{
    // A statement without tables has no text, so callers must test the result before using it.
    if (statement.tables.empty())
        return std::nullopt;
    Writer writer;
    writer.text.reserve(2000);
    writer.select_block(statement);
    // The members come before ORDER, which then sorts the whole union; that is why order() names
    // columns by number when unions are set.
    if (statement.unions) {
        for (const auto& member : *statement.unions) {
            writer.text += "    UNION (";
            writer.select_block(*member);
            writer.text += ')';
        }
    }
    writer.order(statement);
    if (arguments)
        writer.arguments(*arguments);
    writer.text += ' ';
    // The text is a member of the local writer, so without the move it would be copied.
    return std::move(writer.text);
}

// No list gives no text, while an empty list gives a single blank.
std::optional<std::string> pdv_write_kvselect_arguments(const PdvArgumentList* arguments)
{
    if (!arguments)
        return std::nullopt;
    Writer writer;
    writer.arguments(*arguments);
    writer.text += ' ';
    return std::move(writer.text);
}

} // namespace kv
