// The pass that finds the group breaks.
#include "gf/expr/group_sections.h"

#include "gf/definition/data.h"
#include "gf/definition/instance.h"
#include "gf/expr/item_text.h"

#include <algorithm>

namespace kv {

namespace {

// Cuts the primary rows into nested sections wherever a group's by-values change. For each new
// row, scan compares the by-values with those kept from the row before and passes the level of the
// first change to add_row, which opens sections and records the row's entry. An entry points only
// at the innermost section; the outer ones are reached through the parents. Rows must pass through
// once and in order, because each comparison overwrites the values that the next one needs.
constexpr int16_t outermost = 0;

// A boolean by-item never breaks a group.
bool can_break(const GfAttrRef& item)
{
    return item && item->kind != GfAttrKind::Boolean;
}

} // namespace

void GfGroupSections::scan(GfInstance& instance)
{
    const GfData& data = *instance.data;
    if (!data.has_row(scanned_))
        return;
    if (scanned_ == 0) {
        first_id_ = std::ranges::min_element(data.rows->primary, {}, &GfRow::id)->id();
        open_.assign(instance.groups.size(), no_section);
    }
    // Sections still open can grow with the new rows, so their computed values are dropped. Closed
    // sections keep theirs.
    for (int32_t index : open_) {
        if (index != no_section)
            section(index).results.values.clear();
    }
    while (data.has_row(scanned_)) {
        const uint32_t id = data.row(scanned_).id();
        const int16_t changed = first_changed_level(instance, scanned_);
        // The first row opens every level even when its by-values are all null and so show no
        // change.
        add_row(id, scanned_ == 0 ? outermost : changed);
    }
    // The last row closes all groups for now. If a later scan finds more rows, add_row overwrites
    // this with the real level.
    make_entry(last_id_).group_break.ending = outermost;
}

// Also keeps the row's by-values, for the next row to be compared with.
int16_t GfGroupSections::first_changed_level(GfInstance& instance, int32_t row)
{
    int16_t changed = GfGroupBreak::none;
    size_t place = 0;
    for (const auto& group : instance.groups) {
        for (const GfAttrRef& item : group->by_exprs) {
            // An item that cannot break stands as null, so it still fills its place and compares
            // equal in every row.
            GfItem value = can_break(item) ? gf_eval_root(item, {instance, row}) : GfItem();
            if (place == by_values_.size())
                by_values_.emplace_back();
            if (gf_compare_items(value, by_values_[place]) != 0) {
                by_values_[place] = std::move(value);
                // Only the first change sets the level, but the loop goes on so that by_values_
                // ends up holding the whole row.
                changed = changed == GfGroupBreak::none ? static_cast<int16_t>(group->level) : changed;
            }
            ++place;
        }
    }
    return changed;
}

// With three groups and a starting level of 1, the section at level 0 just grows by the row, while
// levels 1 and 2 get new sections, each the child of the one before.
void GfGroupSections::add_row(uint32_t id, int16_t starting_level)
{
    if (scanned_ > 0)
        make_entry(last_id_).group_break.ending = starting_level;
    int32_t parent = no_section;
    for (int level = 0; int32_t& open : open_) {
        if (starting_level != GfGroupBreak::none && level >= starting_level) {
            open = section_count();
            sections_.push_back({parent, level, {.first = scanned_}});
        }
        section(open).results.end = scanned_ + 1;
        parent = open;
        ++level;
    }
    make_entry(id) = {parent, {.starting = starting_level}};
    last_id_ = id;
    ++scanned_;
}

int32_t GfGroupSections::section_of(const GfRow& row, int level) const
{
    int32_t index = entry(row).innermost;
    while (index != no_section && sections_[static_cast<size_t>(index)].level != level)
        index = sections_[static_cast<size_t>(index)].parent;
    return index;
}

GfGroupSections::Entry GfGroupSections::entry(const GfRow& row) const
{
    // The ids are unsigned, so the lower bound must be tested before the subtraction, which would
    // wrap.
    const bool is_known = row.id() >= first_id_ && row.id() - first_id_ < entries_.size();
    return is_known ? entries_[row.id() - first_id_] : Entry{};
}

GfGroupSections::Entry& GfGroupSections::make_entry(uint32_t id)
{
    // With first_id_ at 10, an id of 7 puts three blank entries in front, so the older entries
    // keep matching their ids. Either way of growing can invalidate references returned earlier.
    if (id < first_id_) {
        entries_.insert(entries_.begin(), first_id_ - id, Entry{});
        first_id_ = id;
    }
    if (id - first_id_ >= entries_.size())
        entries_.resize(id - first_id_ + 1);
    return entries_[id - first_id_];
}

} // namespace kv
