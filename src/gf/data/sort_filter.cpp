// Sorting and filtering the primary buffer. Both evaluate first, once for each row, and move rows afterwards: an
// expression may call Rand or a script, and when that script moves rows the operation gives up.
// Neither finds new group breaks.
#include "gf/data/dependencies.h"
#include "gf/data/dialog_services.h"
#include "gf/data/window_services.h"
#include "gf/data/window_sync.h"
#include "gf/expr/aggregates.h"
#include "gf/expr/item_text.h"
#include "platform/user/input.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace kv {

namespace {

// Tells whether the primary buffer still is as it was.
class RowsWatch {
public:
    explicit RowsWatch(const GfData& data)
        : data_(data)
        , change_count_(data.change_count)
        , count_(data.primary_count())
    {
    }

    // Both tests are needed by callers that hold row numbers: either a new change count or another
    // number of rows makes those numbers useless.
    bool disturbed() const { return data_.change_count != change_count_ || data_.primary_count() != count_; }

private:
    const GfData& data_;
    uint32_t change_count_;
    int32_t count_;
};

// The first key is also kept as a number, so that most comparisons need not leave the array being sorted.
struct SortEntry {
    // The row is its index in the primary buffer before sorting, which is also its index into the
    // evaluated key values.
    uint64_t rank;
    uint32_t row;
};

// Where two ranks differ they are in the order of the keys. All texts have one rank.
uint64_t rank_of(const GfItem& key, bool descending)
{
    // A null returns 0 before the direction is applied, so it stays first when descending too.
    // Text keeps the middle value, or its complement when descending, which is the same for every
    // text.
    constexpr uint64_t sign = uint64_t{1} << 63;
    uint64_t rank = sign;
    if (key.is_null())
        return 0;
    if (key.kind() == GfItem::Kind::DateTime) {
        // Adding one keeps the lowest date apart from the 0 that stands for null.
        rank = gf_datetime_rank(key.datetime()) + 1;
    } else if (key.kind() == GfItem::Kind::Number) {
        // Adding 0.0 turns negative zero into positive zero, so that both get the same rank.
        const auto bits = std::bit_cast<uint64_t>(key.number() + 0.0);
        // Makes the bits of a double sort as an unsigned integer. Negative numbers are inverted,
        // so a larger magnitude ranks lower, and the others get the top bit set. -2.0 becomes
        // 0x3FFFFFFFFFFFFFFF, -1.0 becomes 0x400FFFFFFFFFFFFF and 1.0 becomes 0xBFF0000000000000.
        rank = bits & sign ? ~bits : bits | sign;
    }
    return descending ? ~rank : rank;
}

// Evaluates the keys of all rows first and sorts afterwards, so no expression runs during a
// comparison. It needs at least one key, and the rows must be added from 0 upwards without gaps,
// because values are found by position.
class RowOrder {
public:
    explicit RowOrder(GfSortKeys keys)
        : keys_(std::move(keys))
    {
    }

    void add_row(GfInstance& instance, int32_t row)
    {
        for (const GfSortKey& key : keys_)
            values_.push_back(gf_eval_root(key.key, {.instance = instance, .row = row, .alone = true}));
        const GfItem& first = value(static_cast<uint32_t>(row), 0);
        entries_.push_back({rank_of(first, keys_.front().descending), static_cast<uint32_t>(row)});
        // A single text among the first keys is enough to make precedes compare the first key as
        // well, since the rank says nothing about the order of texts.
        if (first.kind() == GfItem::Kind::Text)
            first_unranked_ = 0;
    }

    const std::vector<SortEntry>& sorted()
    {
        // Being stable, the sort leaves rows with equal keys in the order they had before.
        std::ranges::stable_sort(entries_, [this](const SortEntry& a, const SortEntry& b) {
            return a.rank != b.rank ? a.rank < b.rank : precedes(a.row, b.row);
        });
        return entries_;
    }

private:
    // The values lie row after row: with two keys, key 1 of row 3 is at index 3 * 2 + 1 = 7.
    const GfItem& value(uint32_t row, size_t key) const { return values_[row * keys_.size() + key]; }

    // Nulls come first in both directions.
    bool precedes(uint32_t a, uint32_t b) const
    {
        for (size_t key = first_unranked_; key < keys_.size(); ++key) {
            const GfItem& left = value(a, key);
            const GfItem& right = value(b, key);
            // The direction is reversed only between two values that are not null. With a null on
            // either side the ascending order holds, which agrees with the rank 0 of nulls.
            if (const int order = gf_compare_items(left, right); order != 0)
                return keys_[key].descending && !left.is_null() && !right.is_null() ? order > 0 : order < 0;
        }
        return false;
    }

    GfSortKeys keys_;
    std::vector<GfItem> values_;
    std::vector<SortEntry> entries_;
    // Index of the first key that precedes has to compare. It stays 1 while the ranks settle the
    // first key, and drops to 0 once a text is seen.
    size_t first_unranked_ = 1;
};

// Rows are about to move under the current cell. False when its text is refused.
bool leave_current_cell(GfInstance& instance, int32_t row)
{
    if (!gf_accept_pending_text(instance))
        return false;
    // Window and row are tested after the text was accepted, since accepting it may have changed
    // both.
    if (instance.window && instance.data->has_row(row))
        gf_window_services().set_current_cell(instance, row, -1, false);
    return true;
}

// Values that depend on row positions are recalculated before anything is shown. The check for a
// destroyed window stands between the two, so that no drawing is tried for a window that has gone.
void show_rearranged_rows(GfInstance& instance)
{
    gf_recalc_page_aggregates(instance);
    gf_recalc_computes_from_row(instance, 0);
    gf_escape_if_destroyed(instance);
    gf_show_rows_from_top(instance);
    gf_paint_row_change(instance);
    gf_share_refresh_views(instance);
}

// Tells whether rows came back. They are appended behind the primary rows and not put in their old
// places, so the caller has to sort again.
bool restore_filtered_rows(GfInstance& instance)
{
    GfRowStore& store = *instance.data->rows;
    // The exchange comes first in the condition, so the flag is cleared even when no row is
    // hidden.
    if (!std::exchange(instance.data->filter_changed, false) || store.filtered.empty())
        return false;
    gf_note_rows_moved(instance);
    std::ranges::move(store.filtered, std::back_inserter(store.primary));
    // Moving the elements leaves emptied rows behind, so the buffer itself is replaced.
    store.filtered = GfRows();
    return true;
}

// Hidden rows are kept in reverse order, which scripts that read the filter buffer rely on.
void hide_failing_rows(GfInstance& instance, const GfAttrRef& filter, int32_t first)
{
    // Rows before the given one are neither evaluated nor moved. Nothing moves until all others
    // were evaluated.
    GfData& data = *instance.data;
    const RowsWatch watch(data);
    std::vector<int32_t> failing;
    const GfAggregatePass pass(instance);
    // Going upwards gives the reverse order of the filter buffer: if rows 1 and 3 fail, row 3 is
    // appended first and then row 1.
    for (int32_t row = data.primary_count() - 1; row >= first && !watch.disturbed(); --row) {
        if (!gf_eval_condition(filter, {instance, row}))
            failing.push_back(row);
    }
    if (failing.empty() || watch.disturbed())
        return;
    if (first == 0)
        gf_note_rows_moved(instance);

    GfRowStore& store = *data.rows;
    // Each hidden row leaves an empty one with id 0 in its place, so the remaining numbers in the
    // list stay valid. The gaps are closed in one pass afterwards.
    for (int32_t row : failing)
        store.filtered.push_back(std::exchange(data.row(row), GfRow()));
    const auto is_gap = [](const GfRow& row) { return row.id() == 0; };
    store.primary.erase(
        std::remove_if(store.primary.begin() + first, store.primary.end(), is_gap), store.primary.end());
}

} // namespace

// False means that the order is unchanged, either because no usable key is left or because a
// script moved rows during evaluation.
bool gf_sort_primary_buffer(GfInstance& instance)
{
    GfData& data = *instance.data;
    // Works on a copy, so a script that sets another sort order during evaluation does not change
    // the keys in use.
    GfSortKeys keys = instance.table.sort_keys;
    std::erase_if(keys, [](const GfSortKey& key) { return !key.key || key.key->kind == GfAttrKind::Boolean; });
    if (keys.empty())
        return false;

    const RowsWatch watch(data);
    RowOrder order(std::move(keys));
    const GfAggregatePass pass(instance);
    for (int32_t row = 0; row < data.primary_count() && !watch.disturbed(); ++row)
        order.add_row(instance, row);
    // Tested once more after the loop, because the last evaluated row may have caused the change.
    // Up to here no row has been moved.
    if (watch.disturbed())
        return false;

    GfRows sorted;
    sorted.reserve(data.rows->primary.size());
    // Each index occurs once among the entries, so no row is moved from twice.
    for (const SortEntry& entry : order.sorted())
        sorted.push_back(std::move(data.rows->primary[entry.row]));
    data.rows->primary = std::move(sorted);
    gf_note_rows_moved(instance);
    return true;
}

// With an unchanged filter only rows from the given one on are tested: given 100, rows 0 to 99
// stay as they are. After a change of filter every row is tested, including those that came back.
void gf_filter_primary_buffer(GfInstance& instance, int32_t first)
{
    // Must be read before restore_filtered_rows, which clears the flag.
    const bool looks_at_all = instance.data->filter_changed;
    const bool rows_came_back = restore_filtered_rows(instance);
    if (const GfAttrRef filter = instance.table.filter_expr)
        hide_failing_rows(instance, filter, looks_at_all ? 0 : first);
    if (rows_came_back)
        gf_sort_primary_buffer(instance);
}

// Without a text the user is asked in a dialog. Only the owner's keys are replaced, and no row
// moves until a sort runs. On a cancelled dialog or an unreadable specification the old keys stay
// and the result is -1.
int gf_set_sort_spec(GfInstance& window, std::optional<std::string_view> text)
{
    const GfHandle owner = gf_share_owner(window);
    const GfText chosen = text ? GfText(*text) : gf_dialog_services().sort(*owner);
    GfExprSymbols symbols = gf_build_expr_symbols(*owner);
    std::optional<GfSortKeys> keys = chosen ? gf_parse_sort_spec(symbols, *chosen) : std::nullopt;
    if (!keys)
        return -1;
    owner->table.sort_keys = std::move(*keys);
    return 1;
}

int gf_set_filter(GfInstance& window, std::optional<std::string_view> text)
{
    const GfHandle owner = gf_share_owner(window);
    const GfText chosen = text ? GfText(*text) : gf_dialog_services().filter(*owner);
    if (!chosen)
        return -1;
    const bool is_blank = chosen->find_first_not_of(" \t\r\n") == std::string::npos;
    // A blank text means no filter, so a null expression is an error only when the text was not
    // blank.
    const GfAttrRef filter = is_blank ? nullptr : gf_compile_expr(*owner, *chosen, GfAttrKind::Boolean);
    if (!filter && !is_blank)
        return -1;
    owner->table.filter_expr = filter;
    // Makes the next filter pass bring all hidden rows back before it tests them, even when the
    // new filter is none.
    owner->data->filter_changed = true;
    return 0;
}

// Sorts the owner's rows whichever sharing window asked. Gives 0 when there are no keys or no
// rows, and -1 when the text being edited is refused.
int gf_sort_rows(GfInstance& window)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    const GfOutsideQueryMode data_rows(instance);
    if (instance.table.sort_keys.empty() || instance.data->primary_count() == 0)
        return 0;
    const ShownWaitCursor wait;
    gf_note_rows_moved(instance);
    if (!leave_current_cell(instance, 0))
        return -1;
    // Groups and totals are settled while the rows still have their old order.
    gf_settle_groups(instance);
    gf_settle_total_aggregates(instance);
    gf_sort_primary_buffer(instance);
    show_rearranged_rows(instance);
    return 1;
}

// Gives the number of all hidden rows, including those hidden by earlier calls, or -1 when the
// edited text is refused.
int32_t gf_filter_rows(GfInstance& window)
{
    const GfHandle owner = gf_share_owner(window);
    GfInstance& instance = *owner;
    const GfOutsideQueryMode data_rows(instance);
    const ShownWaitCursor wait;
    gf_note_rows_moved(instance);
    // In query mode the current cell is left alone, and at the end only the sharing views are
    // refreshed.
    if (!data_rows.was_in_query_mode() && !leave_current_cell(instance, instance.data->current_row))
        return -1;
    gf_settle_groups(instance);
    // Rows that are already hidden are looked at again only if the filter was changed since.
    // Otherwise they stay hidden, even if their values would now pass.
    gf_filter_primary_buffer(instance, 0);
    gf_update_total_aggregates(instance);
    if (data_rows.was_in_query_mode())
        gf_share_refresh_views(instance);
    else
        show_rearranged_rows(instance);
    return static_cast<int32_t>(instance.data->rows->filtered.size());
}

} // namespace kv
