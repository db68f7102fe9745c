// Builds the statement graph from KVSELECT text. The grammar is the database interface's; this side
// resolves the names into tables and columns.
#include "dbi/kvselect_reader.h"
#include "painters/sql/kvselect_text.h"

#include <algorithm>
#include <charconv>

namespace kv {
namespace {

constexpr std::string_view unreadable =
    "Could not reconstruct the statement graphically. \n Do you want to continue in graphic mode?";

// Thrown at any depth of the build and caught in pdv_read_kvselect(), where the message becomes
// the result's error.
struct Failure {
    std::string message;
};

// Keeps no state but the loader, so one builder serves the main statement, its unions and nested
// selects. The loader is held by reference and must outlive the builder.
class GraphBuilder {
public:
    explicit GraphBuilder(const PdvTableLoader& loader)
        : loader_(loader)
    {
    }

    void statement(const KvselStatement& clauses, PdvStatementGraph& graph)
    {
        // Tables first: columns, joins and groups may name a table that a later item introduces.
        for (const KvselClause& clause : clauses) {
            if (clause.kind == KvselKind::Table)
                table(clause, graph);
        }
        // Table items pass through here a second time and fall to the default case of item().
        for (const KvselClause& clause : clauses)
            item(clause, graph);
    }

    // Needs a filled select list, since a whole number is a position in it counted from 1: "2"
    // means selection[1]. Other text is resolved as a column name.
    void order(const KvselClause& clause, PdvStatementGraph& graph)
    {
        const std::string_view name = clause.value(KvselKey::Name);
        PdvColumn* column = nullptr;
        int position = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), position);
        // The whole name must be a number. "2x" stops early and is treated as a name, as is a
        // number too large for an int.
        if (error == std::errc() && end == name.data() + name.size()) {
            if (position < 1 || position > static_cast<int>(graph.selection.size()))
                throw Failure{"The sort position " + std::string(name) + " is outside the select list."};
            column = graph.selection[static_cast<std::size_t>(position - 1)];
        } else {
            column = &resolve(name, graph);
        }
        // The direction is stored on the column itself, not in the order_by entry.
        column->ascending = clause.is_yes(KvselKey::Asc);
        graph.order_by.push_back(column);
    }

private:
    void table(const KvselClause& clause, PdvStatementGraph& graph)
    {
        PdvTable& table =
            graph.add_table(std::string(clause.value(KvselKey::Name)), std::string(clause.value(KvselKey::Alias)));
        table.holdlock = clause.is_yes(KvselKey::Holdlock);
        // The loader must fill the table before any column is resolved, as resolve() refuses
        // columns that the table lacks. Without a loader the table starts with none.
        if (loader_ && !loader_(table))
            throw Failure{"The table " + table.own_name() + " is not in the database."};
    }

    void item(const KvselClause& clause, PdvStatementGraph& graph)
    {
        switch (clause.kind) {
        case KvselKind::Distinct:
            graph.distinct = true;
            break;
        case KvselKind::Column: {
            PdvColumn& column = resolve(clause.value(KvselKey::Name), graph);
            // The tick and the entry in the selection go together; pdv_compute_create() undoes
            // both when it displaces a table column.
            column.ticked = true;
            graph.selection.push_back(&column);
            break;
        }
        case KvselKind::Compute:
            graph.selection.push_back(&graph.add_computed(std::string(clause.value(KvselKey::Name))));
            break;
        case KvselKind::Join: {
            auto join = std::make_unique<PdvJoin>();
            join->op = clause.value(KvselKey::Op);
            join->left = &resolve(clause.value(KvselKey::Left), graph);
            // A join may have only a left side; counterpart() in the union code accepts the
            // missing right one.
            if (clause.has(KvselKey::Right))
                join->right = &resolve(clause.value(KvselKey::Right), graph);
            // If both outer keys are present, the left side wins.
            if (clause.has(KvselKey::Outer1))
                join->outer_side = PdvOuterSide::Left;
            else if (clause.has(KvselKey::Outer2))
                join->outer_side = PdvOuterSide::Right;
            graph.joins.push_back(std::move(join));
            break;
        }
        case KvselKind::Where:
        case KvselKind::Having: {
            auto row = std::make_unique<PdvCriterion>();
            // Both expressions stay plain text; no column is looked up for them, so a wrong name
            // in a criterion doesn't fail the read.
            row->exp1 = clause.value(KvselKey::Exp1);
            row->op = clause.value(KvselKey::Op);
            row->exp2 = clause.value(KvselKey::Exp2);
            row->logic = clause.value(KvselKey::Logic);
            if (clause.has(KvselKey::Nest)) {
                row->nested = std::make_unique<PdvStatementGraph>(PdvCallerMode::NestedSelect);
                // The nested select is built by the same two passes into its own graph, so the
                // columns it selects, joins or groups by must belong to its own tables, not to
                // those of the outer statement.
                statement(clause.statement, *row->nested);
            }
            (clause.kind == KvselKind::Where ? graph.where : graph.having).push_back(std::move(row));
            break;
        }
        case KvselKind::Group:
            // The first group item creates the list and later ones add to it. An item with All but
            // no name sets group_all and leaves the list as it is, possibly empty.
            if (!graph.group_by)
                graph.group_by.emplace();
            if (clause.is_yes(KvselKey::All))
                graph.group_all = true;
            if (clause.has(KvselKey::Name))
                graph.group_by->push_back(&resolve(clause.value(KvselKey::Name), graph));
            break;
        default:
            break;
        }
    }

    // "table.column", or "owner.table.column".
    PdvColumn& resolve(std::string_view reference, PdvStatementGraph& graph)
    {
        // Splits at the second dot if there is one, else at the first: "orders.id" gives "orders"
        // and "id", while "dbo.orders.id" gives "dbo.orders" and "id".
        const std::size_t first = reference.find('.');
        if (first == std::string_view::npos)
            throw Failure{"The column " + std::string(reference) + " names no table."};
        const std::size_t second = reference.find('.', first + 1);
        const std::size_t split = second == std::string_view::npos ? first : second;
        const std::string_view table_name = reference.substr(0, split);
        const std::string_view column_name = reference.substr(split + 1);
        PdvTable* table = graph.find_table(table_name);
        if (!table)
            throw Failure{"The table " + std::string(table_name) + " is not in the statement."};
        if (PdvColumn* column = table->find_column(column_name))
            return *column;
        // With a loader the table already holds the database's columns, so an unknown one is an
        // error. Without a loader the first mention creates the column and later mentions find it
        // again. The graph's lists keep the addresses of these columns, so adding one must not
        // move the others.
        if (loader_)
            throw Failure{"The column " + std::string(reference) + " is not in the database."};
        return table->add_column(std::string(column_name));
    }

    const PdvTableLoader& loader_;
};

} // namespace

// Gives either a statement with an empty error, or an error without a statement. The graph stays
// local until everything has been read, so a failure halfway hands out no partial graph.
PdvReadResult pdv_read_kvselect(std::string_view text, PdvCallerMode mode, const PdvTableLoader& loader)
{
    PdvReadResult result;
    const std::optional<KvselText> tree = kvsel_read(text);
    if (!tree) {
        result.error = unreadable;
        return result;
    }
    auto graph = std::make_unique<PdvStatementGraph>(mode);
    GraphBuilder builder(loader);
    try {
        builder.statement(tree->statement, *graph);
        for (const KvselClause& clause : tree->trailing) {
            if (clause.kind == KvselKind::Union) {
                if (!graph->unions)
                    graph->unions.emplace();
                // Each member gets its own graph in the mode of the main statement, and its names
                // resolve only among its own tables.
                auto member = std::make_unique<PdvStatementGraph>(mode);
                builder.statement(clause.statement, *member);
                graph->unions->push_back(std::move(member));
            }
        }
        // Sort items apply to the main graph, whose select list is complete by now, so positions
        // can be checked against it.
        for (const KvselClause& clause : tree->trailing) {
            if (clause.kind == KvselKind::Order)
                builder.order(clause, *graph);
        }
    } catch (const Failure& failure) {
        result.error = failure.message;
        return result;
    }
    // The view is copied into a string of its own for DBI_KVTOARGS, so the caller's text stays
    // untouched.
    std::string copy(text);
    result.arguments = DBI_KVTOARGS(copy);
    result.statement = std::move(graph);
    return result;
}

} // namespace kv
