// Lookups over the sheet's tables, and whether an edited table's keys differ from the ones it had.
//
// The keys a table had name their columns by position in the loaded columns; the edited keys by position in the
// working rows. Positions shift when an earlier column is dropped, so keys are compared by the columns they name
// (their numbers), never by position. A key without columns is no key.
#include "painters/table/model.h"
#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {
namespace {

// Key positions are turned into column numbers on both sides before they are compared: the earlier
// key through the saved table's columns, the edited key through the working rows, each falling
// back to the table's own columns. A difference answers with a description of the whole table for
// the driver to generate from, no difference with nothing. The same translation also carries
// earlier keys over into working-row positions.
std::vector<int> numbers_at(const PdtColumnList& rows, const std::vector<int>& positions)
{
    std::vector<int> numbers;
    // Positions count from 1. One out of range yields 0 rather than being skipped, so the result
    // keeps the key's length and order.
    for (const int at : positions)
        numbers.push_back(at >= 1 && at <= std::ssize(rows) ? rows[static_cast<std::size_t>(at - 1)].number : 0);
    return numbers;
}

// saved_table holds the definition from before editing; without it the table's own columns are
// still the loaded ones.
const PdtColumnList& loaded_columns(const PdtSheet& sheet, const PdtTableDef& table)
{
    return sheet.saved_table ? sheet.saved_table->columns : table.columns;
}

const PdtColumnList& edited_columns(const PdtSheet& sheet, const PdtTableDef& table)
{
    return sheet.edit_rows.empty() ? table.columns : sheet.edit_rows;
}

bool has_columns(const std::optional<OdbPrimaryKeyDef>& key)
{
    return key && !key->columns.empty();
}

// Makes the same choice as edited_columns(), but as a mutable list, which that function's const
// result cannot give.
DbiTableEntry describe(PdtSheet& sheet, HWND window, PdtTableDef& table)
{
    PdtColumnList& rows = sheet.edit_rows.empty() ? table.columns : sheet.edit_rows;
    return pdt_describe_table_for_ddl(sheet, window, table, rows);
}

std::vector<int> working_positions(const PdtSheet& sheet, const PdtTableDef& table, const std::vector<int>& before)
{
    const PdtColumnList& edited = edited_columns(sheet, table);
    std::vector<int> positions;
    for (const int number : numbers_at(loaded_columns(sheet, table), before)) {
        // A dropped column becomes position 0. With the second of three columns dropped, a key on
        // loaded positions 1 and 3 moves to 1 and 2, and a key on position 2 to 0.
        const auto found = std::ranges::find(edited, number, &PdtColumnDef::number);
        positions.push_back(found == edited.end() ? 0 : static_cast<int>(found - edited.begin()) + 1);
    }
    return positions;
}

} // namespace

PdtTableDef* pdt_find_table(std::string_view name, std::string_view owner, PdtSheet& sheet)
{
    for (const PdtTablePtr& table : sheet.tables) {
        if (equals_ignoring_case(table->name, name) && equals_ignoring_case(table->owner, owner))
            return table.get();
    }
    return nullptr;
}

const std::string& pdt_referenced_owner(const PdtTableDef& table, const OdbForeignKeyDef& key)
{
    // An empty referenced owner means the table's own owner. The result refers into the table or
    // the key, so it must not outlive them.
    return key.referenced_owner.empty() ? table.owner : key.referenced_owner;
}

PdtTableDef* pdt_find_table_by_window(PdtSheet& sheet, HWND window)
{
    for (const PdtTablePtr& table : sheet.tables) {
        if (table->window == window)
            return table.get();
    }
    return nullptr;
}

std::optional<DbiTableEntry> pdt_primary_key_changed(
    PdtSheet& sheet, HWND window, PdtTableDef& table, const std::optional<OdbPrimaryKeyDef>& before)
{
    const bool had = has_columns(before);
    const bool has = has_columns(table.primary_key);
    // Gaining or losing a key is a change in itself; the columns are compared only when both sides
    // have one. Their order counts, so a key on (a, b) differs from one on (b, a).
    bool changed = had != has;
    if (had && has) {
        changed = numbers_at(loaded_columns(sheet, table), before->columns)
            != numbers_at(edited_columns(sheet, table), table.primary_key->columns);
    }
    if (!changed)
        return std::nullopt;
    return describe(sheet, window, table);
}

std::optional<DbiTableEntry> pdt_foreign_keys_changed(
    PdtSheet& sheet, HWND window, PdtTableDef& table, const DbiForeignKeyList& before)
{
    const auto same = [&](const OdbForeignKeyDef& now) {
        // Keys are paired by name ignoring case, but the names are then compared exactly, so a
        // change of case alone still counts as a change.
        const auto old = std::ranges::find_if(
            before, [&](const OdbForeignKeyDef& each) { return equals_ignoring_case(each.name, now.name); });
        if (old == before.end())
            return false;
        // A key marked as changed counts as different even when the fields compared here are
        // equal.
        return old->name == now.name && !now.changed && old->referenced_table == now.referenced_table
            && old->referenced_owner == now.referenced_owner && old->delete_rule == now.delete_rule
            && numbers_at(loaded_columns(sheet, table), old->columns)
            == numbers_at(edited_columns(sheet, table), now.columns);
    };
    // The count is needed because all_of walks only the present keys and would miss one that was
    // removed.
    const bool changed = before.size() != table.foreign_keys.size() || !std::ranges::all_of(table.foreign_keys, same);
    if (!changed)
        return std::nullopt;
    return describe(sheet, window, table);
}

DbiForeignKeyList pdt_keys_in_working_positions(
    const PdtSheet& sheet, const PdtTableDef& table, const DbiForeignKeyList& before)
{
    // Only the copy is moved. It must not be passed as `before` to pdt_foreign_keys_changed, which
    // reads those positions against the loaded columns.
    DbiForeignKeyList moved = before;
    for (OdbForeignKeyDef& key : moved)
        key.columns = working_positions(sheet, table, key.columns);
    return moved;
}

std::optional<OdbPrimaryKeyDef> pdt_key_in_working_positions(
    const PdtSheet& sheet, const PdtTableDef& table, const std::optional<OdbPrimaryKeyDef>& before)
{
    // A key with an empty column list is answered as no key at all.
    if (!has_columns(before))
        return std::nullopt;
    OdbPrimaryKeyDef moved = *before;
    moved.columns = working_positions(sheet, table, moved.columns);
    return moved;
}

} // namespace kv
