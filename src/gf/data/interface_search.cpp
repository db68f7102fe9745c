// The interface's searches: for a condition, for a group break, and for a required item that is missing.
#include "gf/data/dependencies.h"
#include "gf/data/interface.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/expr/aggregates.h"

#include <algorithm>

namespace kv {

namespace {

// A loop of searches compiles its condition once.
GfAttrRef search_condition(GfInstance& instance, std::string_view text)
{
    GfAttrRef& cached = instance.data->find_expr;
    if (cached && cached->text == text)
        return cached;
    const GfAttrRef condition = gf_compile_expr(instance, text, GfAttrKind::Boolean);
    if (condition)
        cached = condition;
    return condition;
}

// A check box or a set of radio buttons is required unless it can stand for a null.
bool is_required(const GfColumn& column)
{
    if (!column.object || column.object->kind != GfObjectKind::Column)
        return false;
    const GfEditStyle& style = column.object->edit_style;
    if (style.kind == GfEditKind::CheckBox)
        return style.on_value != gf_null_code && style.off_value != gf_null_code && style.other_value != gf_null_code;
    if (style.kind == GfEditKind::RadioButtons)
        return !column.code_hash || !column.code_hash->find_data(gf_null_code);
    return style.required;
}

struct Cell {
    int32_t row = 0;
    int column = 0;
};

Cell find_missing_item(const GfTable& table, const GfRows& rows, Cell start, bool modified_only)
{
    for (Cell cell = start; cell.row <= std::ssize(rows); cell = {cell.row + 1, 1}) {
        const GfRow& row = rows[static_cast<size_t>(cell.row - 1)];
        for (; cell.column <= table.last_column() && (row.modified || !modified_only); ++cell.column) {
            const GfColumn& column = table.column(cell.column);
            if ((column.updatable || !modified_only) && row.item(cell.column).is_null() && is_required(column))
                return cell;
        }
    }
    return {};
}

Cell find_required(GfInstance& instance, GfBuffer buffer, Cell start, bool modified_only)
{
    if (instance.data->query_mode) {
        const int column = gf_window_services().find_required_criteria(instance, start.column);
        return {column == 0 ? 0 : 1, column};
    }
    if (buffer != GfBuffer::Primary && buffer != GfBuffer::Filter)
        return {};
    return find_missing_item(instance.table, instance.data->rows->buffer(buffer), start, modified_only);
}

} // namespace

int32_t GFFIND(HWND window, std::string_view expression, int32_t start, int32_t end)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfAttrRef condition = search_condition(instance, expression);
        if (!condition)
            return gf_bad_argument;
        const int32_t count = instance.data->primary_count();
        if (count == 0)
            return 0;
        const int32_t first = std::clamp(start, 1, count);
        const int32_t last = std::clamp(end, 1, count);
        const int32_t step = last < first ? -1 : 1;
        const GfAggregatePass pass(instance);
        for (int32_t number = first; number != last + step; number += step) {
            if (gf_eval_condition(condition, {instance, number - 1}))
                return number;
        }
        return 0;
    });
}

int32_t GFFINDGROUPCHANGE(HWND window, int32_t start, int level)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const GfData& data = *instance.data;
        if (std::max(start, 1) > data.primary_count())
            return 0;
        for (int32_t row = std::max(start, 1) - 1; data.has_row(row); ++row) {
            const GfGroupBreak found = gf_group_break(instance, row);
            if (found.starts() && found.starting < std::max(level, 1))
                return row + 1;
        }
        return data.primary_count();
    });
}

int GFGROUPCALC(HWND window)
{
    return gf_guarded(window, [](GfInstance& instance) {
        if (instance.groups.empty())
            return gf_ok;
        gf_update_total_aggregates(instance);
        gf_recalc_groups(instance);
        gf_compute_rows_from(instance, 0);
        gf_show_rows_from_top(instance);
        gf_paint_row_change(instance);
        return gf_ok;
    });
}

int GFFINDREQUIRED(HWND window, GfBuffer buffer, int32_t& row, int& column, std::string& name, bool modified_only)
{
    return gf_guarded(window, [&](GfInstance& instance) {
        const Cell found = find_required(instance, buffer, {std::max(row, 1), std::max(column, 1)}, modified_only);
        const GfObject* object = instance.table.column(found.column).object;
        row = found.row;
        column = found.column;
        name = object ? object->name : "";
        return gf_ok;
    });
}

} // namespace kv
