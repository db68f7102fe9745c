// The sections into which the groups divide the primary buffer, and the rows at which they break.
//
// What a pass found out about a row is kept by the row's id, so it stays with the row when rows move. A pass costs
// one evaluation of each by-item for each row, and can be continued over rows that were appended since.
#pragma once

#include "gf/expr/aggregate_fold.h"
#include "gf/expr/aggregates.h"

namespace kv {

// The results of one list over one range, each computed when it is first read.
struct GfScopeResults {
    int32_t first = 0;
    int32_t end = 0;
    uint32_t generation = 0; // of the items that the values were computed from
    std::vector<std::shared_ptr<const GfAggregateValue>> values;
};

class GfGroupSections {
public:
    static constexpr int32_t no_section = -1;

    struct Section {
        int32_t parent = no_section;
        int level = 0;
        GfScopeResults results;
    };

    // Looks at the rows behind those it has seen, which must still be the first of the buffer.
    void scan(GfInstance& instance);

    int32_t scanned_count() const { return scanned_; }
    GfGroupBreak break_at(const GfRow& row) const { return entry(row).group_break; }
    int32_t section_of(const GfRow& row, int level) const;
    int32_t section_count() const { return static_cast<int32_t>(sections_.size()); }
    Section& section(int32_t index) { return sections_[static_cast<size_t>(index)]; }

private:
    struct Entry {
        int32_t innermost = no_section;
        GfGroupBreak group_break;
    };

    Entry entry(const GfRow& row) const;
    Entry& make_entry(uint32_t id);
    int16_t first_changed_level(GfInstance& instance, int32_t row);
    void add_row(uint32_t id, int16_t starting_level);

    std::vector<Section> sections_;
    std::vector<Entry> entries_; // by id, from first_id_ on
    uint32_t first_id_ = 0;

    // Of the last row seen
    int32_t scanned_ = 0;
    uint32_t last_id_ = 0;
    std::vector<int32_t> open_; // its section at each level
    std::vector<GfItem> by_values_;
};

} // namespace kv
