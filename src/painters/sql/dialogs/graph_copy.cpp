/*
 * Copies a statement in two stages: first the tables and columns are made and each old column is
 * paired with its copy, then the lists that point at columns are rebuilt through those pairs.
 * Nested selects, an INSERT's SELECT and union members are copied as statements of their own, each
 * with its own pairs. Criteria and statements call each other's copy function, so nesting of any
 * depth is followed.
 */
#include "painters/sql/dialogs/graph_copy.h"

#include <map>

namespace kv {

namespace {

// Serves one statement only. The pairs in columns_ belong to that statement, which is why inner
// statements get a fresh copier.
class GraphCopier {
public:
    std::unique_ptr<PdvStatementGraph> copy(const PdvStatementGraph& from)
    {
        auto to = std::make_unique<PdvStatementGraph>(from.mode);
        to->distinct = from.distinct;
        to->group_all = from.group_all;
        for (const auto& table : from.tables) {
            // The table's fields are copied one by one because its columns must be made anew, so a
            // field added to PdvTable has to be added here too. The reference stays valid while
            // the list grows, since each table is allocated on its own.
            PdvTable& made = *to->tables.emplace_back(std::make_unique<PdvTable>());
            made.holdlock = table->holdlock;
            made.scrolled = table->scrolled;
            made.catalogue_flag = table->catalogue_flag;
            made.comments_loaded = table->comments_loaded;
            made.table_name = table->table_name;
            made.name = table->name;
            made.owner = table->owner;
            made.primary_key = table->primary_key;
            made.foreign_keys = table->foreign_keys;
            made.comment = table->comment;
            for (const auto& column : table->columns) {
                auto copied = std::make_unique<PdvColumn>(*column);
                // The copied column still points at the source's table until this line moves it to
                // the new one.
                copied->table = &made;
                columns_[column.get()] = copied.get();
                made.columns.push_back(std::move(copied));
            }
        }
        // Computed columns must be paired before the selection is mapped, or mapped() would drop
        // them from it.
        for (const auto& column : from.computed) {
            auto copied = std::make_unique<PdvColumn>(*column);
            columns_[column.get()] = copied.get();
            to->computed.push_back(std::move(copied));
        }
        to->selection = mapped(from.selection);
        // No GROUP BY list and an empty one are kept apart: the copy gets a list only when the
        // source has one.
        if (from.group_by)
            to->group_by = mapped(*from.group_by);
        to->order_by = mapped(from.order_by);
        for (const auto& join : from.joins) {
            auto copied = std::make_unique<PdvJoin>(*join);
            copied->left = column(join->left);
            copied->right = column(join->right);
            to->joins.push_back(std::move(copied));
        }
        for (const auto& row : from.where)
            to->where.push_back(pdv_copy_criterion(*row));
        for (const auto& row : from.having)
            to->having.push_back(pdv_copy_criterion(*row));
        // A value whose column has no pair is kept with a null column, unlike an entry of the
        // selection, which is dropped.
        for (const PdvValueItem& value : from.insert_values)
            to->insert_values.push_back({value.value, column(value.column)});
        for (const PdvValueItem& value : from.set_values)
            to->set_values.push_back({value.value, column(value.column)});
        to->procedures = from.procedures;
        if (from.insert_select)
            to->insert_select = GraphCopier().copy(*from.insert_select);
        if (from.unions) {
            to->unions.emplace();
            for (const auto& member : *from.unions)
                to->unions->push_back(GraphCopier().copy(*member));
        }
        return to;
    }

private:
    PdvColumn* column(const PdvColumn* from) const
    {
        const auto found = columns_.find(from);
        return found == columns_.end() ? nullptr : found->second;
    }

    // Keeps the order but leaves out columns that have no copy: from a, x, b, where x is in
    // neither the tables nor the computed columns, come the copies of a and b.
    std::vector<PdvColumn*> mapped(const std::vector<PdvColumn*>& from) const
    {
        std::vector<PdvColumn*> to;
        for (const PdvColumn* listed : from) {
            if (PdvColumn* copied = column(listed))
                to.push_back(copied);
        }
        return to;
    }

    std::map<const PdvColumn*, PdvColumn*> columns_;
};

} // namespace

std::unique_ptr<PdvStatementGraph> pdv_copy_statement(const PdvStatementGraph& statement)
{
    return GraphCopier().copy(statement);
}

std::unique_ptr<PdvCriterion> pdv_copy_criterion(const PdvCriterion& criterion)
{
    auto copied = std::make_unique<PdvCriterion>();
    copied->exp1 = criterion.exp1;
    copied->op = criterion.op;
    copied->exp2 = criterion.exp2;
    copied->logic = criterion.logic;
    // A criterion's own fields hold no pointers to be mapped here; only its nested select needs a
    // deep copy.
    if (criterion.nested)
        copied->nested = pdv_copy_statement(*criterion.nested);
    return copied;
}

} // namespace kv
