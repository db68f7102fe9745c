// Key icons and relationship lines around the expanded table windows. Each table window computes, in workspace
// document coordinates, a primary-key icon right of its top corner with a bus and stubs to the key's columns, one
// icon per foreign key stepping down and right from there with lines to its columns and on to the referenced table's
// primary-key icon, and one icon per index left of the table. A column scrolled out of view gives an arrow instead
// of a stub. Stubs sharing a row are spread evenly over its height.
//
// What a table's icons were computed from is kept with its window: when nothing of it changed the table costs
// nothing, which keeps a workspace of many tables as quick to drag in as one of a few.
#include "painters/table/sheet/table_window.h"

#include "dbi/catalog.h"
#include "dbi/session.h"
#include "frame/services.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <unordered_map>

namespace kv {
namespace {

constexpr int icon_primary_key = 6035;
constexpr int icon_foreign_key = 6036;
constexpr int icon_unique_index = 6032;
constexpr int icon_index = 6033;
// Side of the square icons. The line routines below have its half (10), its last row (19) and the
// full side (20) written out, so a change here has to be made there too.
constexpr int icon_size = 20;
constexpr unsigned drag_timer_id = 1;
// While an icon is dragged, the lines are redrawn on the first mouse move and then on each twelfth
// one; the timer redraws them in between.
constexpr int drag_refresh_every = 12;

constexpr int menu_primary_key_icon = 7014;
constexpr int menu_foreign_key_icon = 7015;
constexpr int menu_index_icon = 6770;

// Finds open tables by owner and name without walking the sheet's list each time.
class TableLookup {
public:
    // Holds plain pointers into the sheet's list, so a lookup must not outlive a change of that
    // list; it is built anew for each update. If two tables share owner and name, emplace keeps
    // the first.
    explicit TableLookup(PdtSheet& sheet)
    {
        for (const PdtTablePtr& table : sheet.tables)
            tables_.emplace(key(table->owner, table->name), table.get());
    }
    PdtTableDef* find(std::string_view owner, std::string_view name) const
    {
        const auto found = tables_.find(key(owner, name));
        return found == tables_.end() ? nullptr : found->second;
    }

private:
    static std::string key(std::string_view owner, std::string_view name)
    {
        // The '\1' keeps owner and name apart: without it "ab" with "c" and "a" with "bc" would
        // give the same key. Lower case on both storing and finding makes the search ignore case.
        return AnsiLower(std::string(owner) + '\1' + std::string(name));
    }
    std::unordered_map<std::string, PdtTableDef*> tables_;
};

// The table's own geometry, as the key routines need it.
struct Frame {
    RECT t{};
    int unit = 8;
    int pitch = 0; // of a column row
    int top = 0;   // the first column row shown
    int shown = 8;
    int y0 = 0; // top of the first visible row

    // Columns count from 0 here, while keys hold positions from 1. With top 2 and shown 8, columns
    // 2 to 9 are visible.
    bool visible(int column) const { return column >= top && column < top + shown; }
    int row_top(int column) const { return y0 + (column - top) * pitch; }
};

Frame frame_of(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    const int bh = GetSystemMetrics(SM_CXBORDER);
    Frame frame;
    frame.t = table.rect;
    frame.unit = workspace.cell().cx;
    frame.pitch = table.layout.row_height + 3;
    frame.top = table.layout.top_row;
    frame.shown = workspace.columns_shown;
    // The first column row lies below the caption, one more row height, two borders and a gap of
    // 6. With a table top of 100, a caption of 20, a row height of 16 and borders of 1, y0 is 144,
    // and the next row starts at 163, a pitch of 19 further down.
    frame.y0 = table.rect.top + GetSystemMetrics(SM_CYCAPTION) + table.layout.row_height + 2 * bh + 6;
    return frame;
}

// How many key lines attach to each column row, and how many are placed so far.
struct Slots {
    // Both vectors are indexed by column from 0. Indexes are not counted here, as their stubs
    // attach to the table's left side and have their own counts.
    std::vector<int> all;
    std::vector<int> used;
};

// Counts the primary key and the foreign keys together, since their stubs share the right edge. A
// column of the primary key starts with one place used, which reserves the first share of the row
// for the primary key's stub.
Slots count_key_columns(const PdtTableDef& table)
{
    Slots slots{std::vector<int>(table.columns.size(), 0), std::vector<int>(table.columns.size(), 0)};
    const auto count = [&](const std::vector<int>& columns, bool primary) {
        for (const int position : columns) {
            // A position of 0 or less wraps to a huge value here; the test that follows rejects it
            // along with positions past the last column.
            const std::size_t c = static_cast<std::size_t>(position - 1);
            if (position < 1 || c >= slots.all.size())
                continue;
            ++slots.all[c];
            if (primary)
                slots.used[c] = 1;
        }
    };
    if (table.primary_key)
        count(table.primary_key->columns, true);
    for (const OdbForeignKeyDef& key : table.foreign_keys)
        count(key.columns, false);
    return slots;
}

void add_segment(std::vector<POINT>& points, POINT from, POINT to)
{
    points.push_back(from);
    points.push_back(to);
}

// The lines from a key icon at (left, icon_top) to the key's columns on the table's right edge.
std::vector<POINT> key_column_lines(
    const Frame& frame, const std::vector<int>& columns, Slots& slots, bool primary, int left, int icon_top)
{
    // The points come in pairs, each pair one separate segment. For a foreign key the call also
    // advances slots.used, so a table's foreign keys must be run through one Slots object, one
    // after the other, or their stubs would fall on each other.
    std::vector<POINT> points;
    const int cx = left + 10;
    std::optional<int> min_y;
    std::optional<int> max_y;
    bool above = false;
    bool below = false;
    for (const int position : columns) {
        const int c = position - 1;
        if (c < 0 || c >= static_cast<int>(slots.all.size()))
            continue;
        // Columns out of view just set a flag, so several of them on one side still give a single
        // arrow.
        if (!frame.visible(c)) {
            (c < frame.top ? above : below) = true;
            continue;
        }
        const auto at = static_cast<std::size_t>(c);
        int y = 0;
        if (primary) {
            // The row is divided into one more part than it has stubs, so none lies on its edge.
            // With a pitch of 20 and a column in the primary key and one foreign key, the primary
            // stub is 20 / 3 = 6 below the row's top and the foreign one 40 / 3 = 13.
            y = frame.row_top(c) + frame.pitch / (slots.all[at] + 1);
        } else {
            ++slots.used[at];
            y = frame.row_top(c) + frame.pitch * slots.used[at] / (slots.all[at] + 1);
        }
        add_segment(points, {frame.t.right, y}, {cx, y});
        min_y = min_y ? std::min(*min_y, y) : y;
        max_y = max_y ? std::max(*max_y, y) : y;
    }
    // If no column is visible, the bus shrinks to the icon's top edge and the arrow stands there
    // alone.
    if (above) {
        if (!min_y)
            min_y = icon_top;
        if (!max_y)
            max_y = min_y;
        add_segment(points, {cx, icon_top}, {cx, icon_top - 13});
        add_segment(points, {cx, icon_top - 13}, {cx - 5, icon_top - 7});
        add_segment(points, {cx, icon_top - 13}, {cx + 5, icon_top - 7});
    }
    if (below) {
        // The bus is drawn on to 13 below the table, where the arrow has its tip. With no visible
        // column, both ends are that point, and the link to the icon makes the whole line.
        max_y = frame.t.bottom + 13;
        if (!min_y)
            min_y = frame.t.bottom + 13;
        add_segment(points, {cx, frame.t.bottom + 13}, {cx + 5, frame.t.bottom + 7});
        add_segment(points, {cx, frame.t.bottom + 13}, {cx - 5, frame.t.bottom + 7});
    }
    // A key without a usable column reaches this with neither end set; both then fall back to the
    // icon's top, which keeps the optionals from being read empty.
    const int low = min_y.value_or(icon_top);
    const int high = max_y.value_or(low);
    add_segment(points, {cx, low}, {cx, high});
    // The link to the icon starts at the middle of the bus, so the two stay joined wherever the
    // icon is dragged. With a bus from 150 to 190 it starts at 170 and ends on the icon's last
    // pixel row.
    add_segment(points, {cx, low + (high - low) / 2}, {cx, icon_top + 19});
    return points;
}

// The line from a foreign-key icon at (left, icon_top) to the referenced primary-key icon `q`.
std::vector<POINT> connecting_line(int left, int icon_top, const RECT& q)
{
    const int l = left;
    const int tp = icon_top;
    POINT target{};
    POINT approach{};
    std::vector<POINT> points;
    // The side is chosen by the icon's left edge and by whether its bottom is higher than the
    // target's bottom. An icon at (300, 50) and a target of 100, 200, 120, 220 give 300 > 100 and
    // 70 < 220: the line leaves the icon's left side to (280, 60), goes to (110, 180) and enters
    // the target's top at (110, 200).
    if (l > q.left && tp + 20 < q.bottom) { // from above
        target = {q.left + 10, q.top};
        approach = {q.left + 10, q.top - 20};
        points = {{l - 5, tp + 15}, {l, tp + 10}, {l - 5, tp + 5}, {l, tp + 10}, {l - 20, tp + 10}};
    } else if (l <= q.left && tp + 20 < q.bottom) { // from the left
        target = {q.left, q.top + 10};
        approach = {q.left - 20, q.top + 10};
        points = {{l + 25, tp + 15}, {l + 20, tp + 10}, {l + 25, tp + 5}, {l + 20, tp + 10}, {l + 40, tp + 10}};
    } else {
        // Here the icon's bottom is level with the target's or lower, so the line leaves through
        // the icon's top and enters the target from the right or from below.
        if (l > q.left) { // from the right
            target = {q.right, q.top + 10};
            approach = {q.right + 20, q.top + 10};
        } else { // from below
            target = {q.left + 10, q.bottom};
            approach = {q.left + 10, q.bottom + 20};
        }
        // The tip (l + 10, tp) appears twice because this is one continuous line: it draws one
        // side of the mark, returns through the tip for the other and then runs on.
        points = {{l + 5, tp - 5}, {l + 10, tp}, {l + 15, tp - 5}, {l + 10, tp}, {l + 10, tp - 20}};
    }
    // When the stub already ends at the approach point, a second copy of it would add a segment of
    // no length.
    if (points.back() != approach)
        points.push_back(approach);
    points.push_back(target);
    return points;
}

// Gives nothing for a table without a window, a collapsed one or one whose primary-key icon is not
// drawn. A foreign key that refers to such a table gets no connecting line.
std::optional<RECT> primary_icon_rect(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    const PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    if (!record || table.collapsed || !record->primary_icon)
        return std::nullopt;
    return pdt_object_rect(workspace, record->primary_icon);
}

// Takes away just the drawn objects. The entry keeps its offset and highlight, so a foreign-key
// icon that is shown again stands where it was dragged to.
void delete_entry(PdtWorkspace& workspace, PdtKeyEntry& entry)
{
    pdt_delete_object(workspace, entry.icon);
    pdt_delete_object(workspace, entry.connecting_line);
    pdt_delete_object(workspace, entry.column_line);
}

// The entries follow the number of keys: surplus ones lose their objects, new ones start empty.
void resize_entries(PdtWorkspace& workspace, std::vector<PdtKeyEntry>& entries, std::size_t count)
{
    // The surplus objects must go before the resize, which drops the entries that hold their ids.
    for (std::size_t i = count; i < entries.size(); ++i)
        delete_entry(workspace, entries[i]);
    entries.resize(count);
}

// The values that the comparison in the update routines rests on. Anything new that the drawing
// depends on has to be added to these inputs, or a table would be skipped when nothing else about
// it changed.
PdtKeyInputs common_inputs(const PdtWorkspace& workspace, const PdtTableDef& table)
{
    PdtKeyInputs inputs;
    inputs.rect = table.rect;
    inputs.top_row = table.layout.top_row;
    inputs.row_height = table.layout.row_height;
    inputs.columns_shown = workspace.columns_shown;
    inputs.column_count = table.columns.size();
    inputs.collapsed = table.collapsed;
    if (table.primary_key)
        inputs.primary_columns = table.primary_key->columns;
    inputs.colors[0] = workspace.index_key_color;
    inputs.colors[1] = workspace.primary_key_color;
    inputs.colors[2] = workspace.foreign_key_color;
    return inputs;
}

// Covers the indexes and the primary key together, as update_own_keys draws both on one
// comparison.
PdtKeyInputs index_inputs(const PdtWorkspace& workspace, const PdtTableDef& table, const PdtTableWindow& record)
{
    PdtKeyInputs inputs = common_inputs(workspace, table);
    inputs.hidden_indexes = workspace.hide_index_keys;
    inputs.hidden_keys = workspace.hide_ref_integrity;
    inputs.primary_highlighted = record.primary_highlighted;
    inputs.primary_offset = record.primary_offset;
    for (const PdtIndexDef& index : table.indexes) {
        inputs.index_columns.push_back(index.columns);
        inputs.index_unique.push_back(index.unique);
        inputs.index_highlights.push_back(index.highlighted);
    }
    return inputs;
}

PdtKeyInputs foreign_inputs(
    const PdtWorkspace& workspace, const PdtTableDef& table, const PdtTableWindow& record, const TableLookup& lookup)
{
    PdtKeyInputs inputs = common_inputs(workspace, table);
    inputs.hidden_keys = workspace.hide_ref_integrity;
    inputs.foreign_keys = table.foreign_keys;
    for (const PdtKeyEntry& entry : record.foreign_keys) {
        inputs.foreign_highlights.push_back(entry.highlighted);
        inputs.foreign_offsets.push_back(entry.offset);
    }
    // The places of the referenced icons belong to the inputs: when another table moves or
    // collapses, this table's connecting lines are drawn again although nothing of its own
    // changed.
    for (const OdbForeignKeyDef& key : table.foreign_keys) {
        const PdtTableDef* referenced = lookup.find(pdt_referenced_owner(table, key), key.referenced_table);
        inputs.referenced_icons.push_back(referenced ? primary_icon_rect(workspace, *referenced) : std::nullopt);
    }
    return inputs;
}

void update_primary_key(PdtWorkspace& workspace, const PdtTableDef& table, PdtTableWindow& record)
{
    // A key that is hidden, collapsed, empty or being destroyed loses its objects here, so an icon
    // does not stay behind from an earlier state.
    if (workspace.hide_ref_integrity || table.collapsed || !table.primary_key || table.primary_key->columns.empty()
        || record.destroying) {
        pdt_delete_object(workspace, record.primary_icon);
        pdt_delete_object(workspace, record.primary_line);
        return;
    }
    const Frame frame = frame_of(workspace, table);
    // Without a drag the icon is 10 to the right of the table and 25 above its top; being 20 high,
    // it ends 5 above the table.
    const int left = frame.t.right + 10 + record.primary_offset.x;
    const int icon_top = frame.t.top - 25 + record.primary_offset.y;
    record.primary_icon = pdt_put_icon(workspace,
        {.bitmap = icon_primary_key,
            .rect = {left, icon_top, left + icon_size, icon_top + icon_size},
            .selected = record.primary_highlighted,
            .previous = record.primary_icon});
    // Counted afresh here and again for the foreign keys. Both agree because count_key_columns
    // reserves the primary key's share of a row each time.
    Slots slots = count_key_columns(table);
    record.primary_line = pdt_put_line(workspace,
        {.color = workspace.primary_key_color,
            .pen_width = GetSystemMetrics(SM_CXBORDER),
            .mode = PdtLineMode::Pairs,
            .points = key_column_lines(frame, table.primary_key->columns, slots, true, left, icon_top),
            .previous = record.primary_line});
}

void update_index_keys(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record)
{
    if (table.indexes.empty() || table.collapsed || workspace.hide_index_keys || record.destroying) {
        resize_entries(workspace, record.indexes, 0);
        return;
    }
    resize_entries(workspace, record.indexes, table.indexes.size());
    const Frame frame = frame_of(workspace, table);
    const int bh = GetSystemMetrics(SM_CXBORDER);
    // Each index column's position from 1 in the table, by its DBMS number.
    const auto position_of = [&](int number) {
        // An index names its columns by DBMS number, not by place in the table. A number that no
        // column has gives 0, and the caller leaves that column out.
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].number == number)
                return static_cast<int>(c) + 1;
        return 0;
    };
    // Positions count from 1 in this routine, hence one element more than there are columns;
    // element 0 stays unused.
    std::vector<int> count(table.columns.size() + 1, 0);
    std::vector<int> slot(table.columns.size() + 1, 0);
    std::vector<std::vector<int>> positions;
    for (const PdtIndexDef& index : table.indexes) {
        std::vector<int>& mine = positions.emplace_back();
        for (const int number : index.columns) {
            // A zero ends the index's column list; what follows it is not looked at.
            if (number == 0)
                break;
            if (const int position = position_of(number); position > 0) {
                mine.push_back(position);
                ++count[static_cast<std::size_t>(position)];
            }
        }
    }
    const int tp = frame.t.top - 25;
    // Distance of the icon's centre from the table's left edge. With a unit of 8 the icons stand
    // 18, 46 and 74 away. The step grows in the loop header, so an index without a visible column
    // leaves its place empty.
    int step = frame.unit + 10;
    // Entries are filled in drawing order, first the indexes with a visible column and then the
    // others. An entry's place therefore need not be its index's place in the table, which is why
    // entry.index is stored.
    std::size_t entry_at = 0;
    std::vector<int> unseen;
    for (std::size_t i = 0; i < table.indexes.size(); ++i, step += frame.unit + 20) {
        const PdtIndexDef& index = table.indexes[i];
        bool above = false;
        bool below = false;
        int largest_visible = 0;
        for (const int position : positions[i]) {
            // With top 2 and shown 8 the visible positions are 3 to 10, the same rows that
            // Frame::visible counts as 2 to 9.
            if (position < frame.top + 1)
                above = true;
            else if (position > frame.top + frame.shown)
                below = true;
            else
                largest_visible = std::max(largest_visible, position);
        }
        // Set aside for the row above the table, which can be spaced only when the number of such
        // indexes is known.
        if (largest_visible == 0) {
            unseen.push_back(static_cast<int>(i));
            continue;
        }
        PdtKeyEntry& entry = record.indexes[entry_at++];
        entry.index = static_cast<int>(i);
        entry.highlighted = index.highlighted;
        const int cx = frame.t.left - step;
        entry.icon = pdt_put_icon(workspace,
            {.bitmap = index.unique ? icon_unique_index : icon_index,
                .rect = {cx - 10, tp, cx + 10, tp + icon_size},
                .selected = entry.highlighted,
                .previous = entry.icon});
        std::vector<POINT> points;
        if (above) {
            add_segment(points, {cx, tp}, {cx, tp - 13});
            add_segment(points, {cx, tp - 13}, {cx - 5, tp - 6});
            add_segment(points, {cx, tp - 13}, {cx + 5, tp - 6});
        }
        int largest_y = 0;
        for (const int position : positions[i]) {
            if (position < frame.top + 1 || position > frame.top + frame.shown)
                continue;
            const auto at = static_cast<std::size_t>(position);
            ++slot[at];
            // Each stub takes the next share of its row. Two indexes on one column and a pitch of
            // 20 give stubs 6 and 13 below the row's top.
            const int y = frame.row_top(position - 1) + frame.pitch * slot[at] / (count[at] + 1);
            add_segment(points, {cx, y}, {frame.t.left, y});
            if (position == largest_visible)
                largest_y = y;
        }
        // The vertical line runs from the icon to the lowest visible column, or to the table's
        // bottom when more columns follow below, where the arrow carries it on.
        add_segment(points, {cx, below ? frame.t.bottom : largest_y}, {cx, tp + 19});
        if (below) {
            add_segment(points, {cx, frame.t.bottom}, {cx, frame.t.bottom + 13});
            add_segment(points, {cx, frame.t.bottom + 13}, {cx - 5, frame.t.bottom + 6});
            add_segment(points, {cx, frame.t.bottom + 13}, {cx + 5, frame.t.bottom + 6});
        }
        entry.column_line = pdt_put_line(workspace,
            {.color = workspace.index_key_color,
                .pen_width = bh,
                .points = std::move(points),
                .previous = entry.column_line});
    }
    // Indexes with no visible column sit in a row above the table.
    if (!unseen.empty()) {
        const int k = static_cast<int>(unseen.size());
        // The icons move closer together when the table is too narrow for the usual gap. For a
        // width of 110, a unit of 8 and five indexes, 100 / 5 = 20 is taken instead of 28, so they
        // just touch; with more of them they overlap.
        const int spacing = std::min((frame.t.right - frame.t.left - 10) / k, frame.unit + 20);
        for (int j = 0; j < k; ++j) {
            PdtKeyEntry& entry = record.indexes[entry_at++];
            const PdtIndexDef& index = table.indexes[static_cast<std::size_t>(unseen[static_cast<std::size_t>(j)])];
            entry.index = unseen[static_cast<std::size_t>(j)];
            entry.highlighted = index.highlighted;
            const int left = frame.t.left + j * spacing;
            entry.icon = pdt_put_icon(workspace,
                {.bitmap = index.unique ? icon_unique_index : icon_index,
                    .rect = {left, tp, left + icon_size, tp + icon_size},
                    .selected = entry.highlighted,
                    .previous = entry.icon});
            // A short stub joins the icon's bottom, 5 above the table, to the table's top edge, as
            // there is no visible row to lead it to.
            entry.column_line = pdt_put_line(workspace,
                {.color = workspace.index_key_color,
                    .pen_width = bh,
                    .points = {{left + 10, frame.t.top - 5}, {left + 10, frame.t.top}},
                    .previous = entry.column_line});
        }
    }
    // Works out to the distance between the first and the last icon's centre: with a unit of 8 and
    // two indexes, step ends at 74, and 74 - 16 - 30 = 28. One index gives 0.
    table.layout.index_strip = step - 2 * frame.unit - 30;
}

void update_foreign_keys(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record, const TableLookup& lookup)
{
    // Unlike the indexes, the entries are not removed here: they hold the offsets of dragged
    // icons, which would be lost when the keys are hidden or the table is collapsed for a while.
    if (workspace.hide_ref_integrity || record.destroying || table.collapsed || table.foreign_keys.empty()) {
        for (PdtKeyEntry& entry : record.foreign_keys)
            delete_entry(workspace, entry);
        return;
    }
    resize_entries(workspace, record.foreign_keys, table.foreign_keys.size());
    const Frame frame = frame_of(workspace, table);
    Slots slots = count_key_columns(table);
    // The primary key takes the first place on the diagonal; in a table without one, the first
    // foreign key moves up into it.
    const int h = table.primary_key ? 1 : 0;
    const int pen = GetSystemMetrics(SM_CXBORDER);
    for (std::size_t i = 0; i < table.foreign_keys.size(); ++i) {
        const OdbForeignKeyDef& key = table.foreign_keys[i];
        PdtKeyEntry& entry = record.foreign_keys[i];
        // With a unit of 8 and a primary key, the first foreign-key icon stands 28 right of and 28
        // below the primary key's place, the second 56. The dragged offset is added to that.
        const int s = (static_cast<int>(i) + h) * (frame.unit + 20);
        const int left = frame.t.right + 10 + s + entry.offset.x;
        const int icon_top = frame.t.top - 25 + s + entry.offset.y;
        entry.icon = pdt_put_icon(workspace,
            {.bitmap = icon_foreign_key,
                .rect = {left, icon_top, left + icon_size, icon_top + icon_size},
                .selected = entry.highlighted,
                .previous = entry.icon});
        entry.column_line = pdt_put_line(workspace,
            {.color = workspace.foreign_key_color,
                .pen_width = pen,
                .points = key_column_lines(frame, key.columns, slots, false, left, icon_top),
                .previous = entry.column_line});
        const PdtTableDef* referenced = lookup.find(pdt_referenced_owner(table, key), key.referenced_table);
        const std::optional<RECT> target = referenced ? primary_icon_rect(workspace, *referenced) : std::nullopt;
        // The referenced table is not open or shows no primary-key icon. The key keeps its own
        // icon and column lines and loses just the connection.
        if (!target) {
            pdt_delete_object(workspace, entry.connecting_line);
            continue;
        }
        entry.connecting_line = pdt_put_line(workspace,
            {.color = workspace.foreign_key_color,
                .pen_width = pen,
                .mode = PdtLineMode::Polyline,
                .points = connecting_line(left, icon_top, *target),
                .previous = entry.connecting_line});
    }
    table.layout.foreign_key_strip =
        2 * frame.unit + 10 + static_cast<int>(table.foreign_keys.size()) * (frame.unit + 20);
}

void update_own_keys(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record)
{
    // Taken before the drawing and stored after it. That works here because drawing changes none
    // of these values; the foreign keys need a second reading.
    PdtKeyInputs inputs = index_inputs(workspace, table, record);
    // A window being destroyed passes this test even with equal inputs, so that its objects are
    // deleted.
    if (!record.destroying && record.index_inputs == inputs)
        return;
    update_index_keys(workspace, table, record);
    update_primary_key(workspace, table, record);
    record.index_inputs = std::move(inputs);
}

void update_foreign_keys_if_changed(
    PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record, const TableLookup& lookup)
{
    PdtKeyInputs inputs = foreign_inputs(workspace, table, record, lookup);
    if (!record.destroying && record.foreign_inputs == inputs)
        return;
    update_foreign_keys(workspace, table, record, lookup);
    // Read again instead of storing `inputs`, because the update may have changed the number of
    // entries, whose highlights and offsets are part of the inputs. After a key is added, the
    // first reading would lack its entry and the next comparison would fail for no reason.
    record.foreign_inputs = foreign_inputs(workspace, table, record, lookup);
}

bool keys_updatable(const PdtWorkspace& workspace)
{
    return !workspace.arranging && !workspace.sheet->alter_mode;
}

void track_icon_menu(PdtWorkspace& workspace, int menu_id, POINT at)
{
    const HMENU menu = LoadMenu(pdt_module(), menu_id);
    if (!menu)
        return;
    const HMENU popup = GetSubMenu(menu, 0);
    // The connection is tested first, so the session is asked for its read-only state only when
    // there is one.
    if (workspace.sheet->context->connection && workspace.sheet->session().read_only)
        EnableMenuItem(popup, pdt_command_drop, MF_BYCOMMAND | MF_GRAYED);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, workspace.sheet_window);
    // The popup belongs to the loaded menu and is destroyed with it, so it needs no call of its
    // own.
    DestroyMenu(menu);
}

// Clears the highlights of all tables before selecting this one, so a caller must set its own
// key's highlight after this call, not before it.
void select_from_icon(PdtWorkspace& workspace, PdtTableDef& table)
{
    pdt_clear_key_highlights(workspace);
    workspace.table_scrolling = true;
    pdt_select_table(workspace, table);
    workspace.table_scrolling = false;
}

void start_drag(PdtTableDef& table, PdtTableWindow& record, PdtDragKind kind, int entry, POINT point)
{
    // With the capture the table's window keeps getting the mouse moves while the pointer is
    // outside it, which is the usual case for an icon beside the table.
    SetCapture(table.window);
    record.drag = kind;
    // In client coordinates of the sheet window. pdt_key_drag_message converts each move to the
    // same system before it takes the difference.
    record.press_point = point;
    record.offset_at_press = kind == PdtDragKind::PrimaryKey
        ? record.primary_offset
        : record.foreign_keys[static_cast<std::size_t>(entry)].offset;
    record.dragged_entry = entry;
    // One, not drag_refresh_every, so that the first move is drawn at once.
    record.refresh_countdown = 1;
    // The flag tells whether there is a timer to stop later. If none could be started, the drag
    // still works and is redrawn by the moves alone.
    record.drag_timer = SetTimer(table.window, drag_timer_id, 50) != 0;
}

bool hit_primary_key(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record, PdtIconClick click,
    POINT document, POINT client)
{
    const std::optional<RECT> rect = pdt_object_rect(workspace, record.primary_icon);
    if (!rect || !PtInRect(*rect, document))
        return false;
    PdtSheet& sheet = *workspace.sheet;
    // A second click on the selected key skips the selection and the redraw, and goes straight to
    // what the click asks for.
    if (!(sheet.primary_key_selected && sheet.current_table == &table)) {
        select_from_icon(workspace, table);
        record.primary_highlighted = true;
        sheet.primary_key_selected = true;
        sheet.selected_foreign_key = -1;
        sheet.selected_index = -1;
        pdt_refresh_key_lines(workspace);
    }
    switch (click) {
    case PdtIconClick::Press:
        start_drag(table, record, PdtDragKind::PrimaryKey, -1, client);
        break;
    case PdtIconClick::DoubleClick:
        // Posted, so the command runs after the handling of this mouse message has finished, not
        // within it.
        PostMessage(workspace.sheet_window, WM_COMMAND, pdt_command_definition);
        break;
    case PdtIconClick::RightButton:
        track_icon_menu(workspace, menu_primary_key_icon, GetCursorPos());
        break;
    case PdtIconClick::SelectOnly:
        break;
    }
    return true;
}

bool hit_foreign_key(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record, PdtIconClick click,
    POINT document, POINT client)
{
    // Where foreign-key icons overlap, the one with the lower number gets the click, since the
    // search stops at the first hit.
    for (std::size_t i = 0; i < record.foreign_keys.size(); ++i) {
        const std::optional<RECT> rect = pdt_object_rect(workspace, record.foreign_keys[i].icon);
        if (!rect || !PtInRect(*rect, document))
            continue;
        PdtSheet& sheet = *workspace.sheet;
        if (!(sheet.selected_foreign_key == static_cast<int>(i) && sheet.current_table == &table)) {
            select_from_icon(workspace, table);
            record.foreign_keys[i].highlighted = true;
            sheet.selected_foreign_key = static_cast<int>(i);
            sheet.primary_key_selected = false;
            sheet.selected_index = -1;
            pdt_refresh_key_lines(workspace);
        }
        switch (click) {
        case PdtIconClick::Press:
            start_drag(table, record, PdtDragKind::ForeignKey, static_cast<int>(i), client);
            break;
        case PdtIconClick::DoubleClick:
            PostMessage(workspace.sheet_window, WM_COMMAND, pdt_command_definition);
            break;
        case PdtIconClick::RightButton:
            track_icon_menu(workspace, menu_foreign_key_icon, GetCursorPos());
            break;
        case PdtIconClick::SelectOnly:
            break;
        }
        return true;
    }
    return false;
}

bool hit_index(PdtWorkspace& workspace, PdtTableDef& table, PdtTableWindow& record, PdtIconClick click, POINT document)
{
    for (PdtKeyEntry& entry : record.indexes) {
        const std::optional<RECT> rect = pdt_object_rect(workspace, entry.icon);
        // An entry that has not been given an index yet is passed over; its negative number must
        // not be used to reach into table.indexes.
        if (entry.index < 0 || !rect || !PtInRect(*rect, document))
            continue;
        PdtSheet& sheet = *workspace.sheet;
        const int index = entry.index;
        if (!(sheet.selected_index == index && sheet.current_table == &table)) {
            select_from_icon(workspace, table);
            sheet.primary_key_selected = false;
            sheet.selected_foreign_key = -1;
            sheet.selected_index = index;
            // The highlight is set on the index itself, not on the entry, because
            // update_index_keys copies it from there into the entry when it draws.
            table.indexes[static_cast<std::size_t>(index)].highlighted = true;
            pdt_refresh_key_lines(workspace);
        }
        // A press or SelectOnly has done its work with the selection above: index icons have their
        // fixed places and cannot be dragged.
        if (click == PdtIconClick::DoubleClick)
            PostMessage(workspace.sheet_window, WM_COMMAND, pdt_command_definition);
        else if (click == PdtIconClick::RightButton)
            track_icon_menu(workspace, menu_index_icon, GetCursorPos());
        return true;
    }
    return false;
}

// Reads a referenced or dependent table of the database and opens it, unless it is open.
PdtTableDef* find_or_open(PdtWorkspace& workspace, std::string_view name, std::string_view owner)
{
    // A table that is already open is returned without asking the database. Null means that the
    // database does not list the table or that opening it gave none, so callers have to test the
    // result.
    PdtSheet& sheet = *workspace.sheet;
    if (PdtTableDef* open = pdt_find_table(name, owner, sheet))
        return open;
    const WaitCursor waiting;
    DbiTableList found = DBI_TABLELOAD(sheet.session(), std::string(name), std::string(owner));
    if (found.empty())
        return nullptr;
    return pdt_open_table(workspace, found.front(), workspace.sheet_window);
}

void expand(PdtWorkspace& workspace, PdtTableDef& table)
{
    pdt_select_table(workspace, table);
    SendMessage(table.window, WM_SYSCOMMAND, SC_MAXIMIZE);
}

} // namespace

PdtTableWindow* pdt_table_window_of(HWND window)
{
    return window_record<PdtTableWindow>(window).get();
}

// Brings just this table's objects up to date. Lines that come from other tables to its
// primary-key icon are not moved; pdt_refresh_key_lines does that.
void pdt_update_table_keys(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    if (!record || !keys_updatable(workspace))
        return;
    update_own_keys(workspace, table, *record);
    update_foreign_keys_if_changed(workspace, table, *record, TableLookup(*workspace.sheet));
    pdt_invalidate_changed_objects(workspace);
}

void pdt_refresh_key_lines(PdtWorkspace& workspace)
{
    if (!keys_updatable(workspace))
        return;
    PdtSheet& sheet = *workspace.sheet;
    // Two passes are needed: a connecting line ends at another table's primary-key icon, so these
    // icons must all be in place first. In a single pass, a line to a table later in the list
    // would lead to the icon's old place.
    for (const PdtTablePtr& table : sheet.tables)
        if (PdtTableWindow* record = table->window ? pdt_table_window_of(table->window) : nullptr)
            update_own_keys(workspace, *table, *record);
    const TableLookup lookup(sheet);
    for (const PdtTablePtr& table : sheet.tables)
        if (PdtTableWindow* record = table->window ? pdt_table_window_of(table->window) : nullptr)
            update_foreign_keys_if_changed(workspace, *table, *record, lookup);
    if (!workspace.scrolling) {
        workspace.v_scroll_done = workspace.v_scroll_pos;
        workspace.h_scroll_done = workspace.h_scroll_pos;
    }
    pdt_invalidate_changed_objects(workspace);
}

// Changes flags only. The sheet's selected key stays as it is, and the icons look the same until
// the next refresh, which finds the flags among its inputs.
void pdt_clear_key_highlights(PdtWorkspace& workspace)
{
    for (const PdtTablePtr& table : workspace.sheet->tables) {
        for (PdtIndexDef& index : table->indexes)
            index.highlighted = false;
        PdtTableWindow* record = table->window ? pdt_table_window_of(table->window) : nullptr;
        if (!record)
            continue;
        record->primary_highlighted = false;
        for (PdtKeyEntry& entry : record->foreign_keys)
            entry.highlighted = false;
        for (PdtKeyEntry& entry : record->indexes)
            entry.highlighted = false;
    }
}

void pdt_reset_key_icons(PdtTableDef& table)
{
    PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    if (!record)
        return;
    // The icons return to their standard places with the next update, as the offsets are part of
    // the inputs that are compared.
    record->primary_offset = {};
    for (PdtKeyEntry& entry : record->foreign_keys)
        entry.offset = {};
}

void pdt_forget_key_objects(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    if (!record)
        return;
    // Set before the objects are deleted and not taken back here, so that a later update of this
    // window deletes objects instead of creating new ones.
    record->destroying = true;
    pdt_delete_object(workspace, record->primary_icon);
    pdt_delete_object(workspace, record->primary_line);
    for (PdtKeyEntry& entry : record->indexes)
        delete_entry(workspace, entry);
    for (PdtKeyEntry& entry : record->foreign_keys)
        delete_entry(workspace, entry);
    pdt_invalidate_changed_objects(workspace);
}

bool pdt_hit_key_icon(PdtWorkspace& workspace, PdtTableDef& table, PdtIconClick click, POINT point)
{
    PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    // While an icon is being dragged no other hit is taken, which keeps the press point and the
    // dragged entry of the running drag.
    if (!record || record->drag != PdtDragKind::None)
        return false;
    const POINT offset = workspace.scroll_offset();
    // `point` is in client coordinates of the sheet window, the icons are kept in document
    // coordinates; the scroll offset makes up the difference.
    const POINT document{point.x + offset.x, point.y + offset.y};
    // The first routine that hits ends the search, so where icons overlap the primary key comes
    // before the foreign keys and these before the indexes.
    return hit_primary_key(workspace, table, *record, click, document, point)
        || hit_foreign_key(workspace, table, *record, click, document, point)
        || hit_index(workspace, table, *record, click, document);
}

bool pdt_key_icon_popup_by_key(PdtWorkspace& workspace)
{
    const PdtSheet& sheet = *workspace.sheet;
    const PdtTableDef* table = sheet.current_table;
    const PdtTableWindow* record = table && table->window ? pdt_table_window_of(table->window) : nullptr;
    if (!record)
        return false;
    PdtObjectId icon = 0;
    int menu = 0;
    if (sheet.primary_key_selected) {
        icon = record->primary_icon;
        menu = menu_primary_key_icon;
    } else if (sheet.selected_foreign_key >= 0
        && sheet.selected_foreign_key < static_cast<int>(record->foreign_keys.size())) {
        icon = record->foreign_keys[static_cast<std::size_t>(sheet.selected_foreign_key)].icon;
        menu = menu_foreign_key_icon;
    } else if (const auto entry = std::ranges::find(record->indexes, sheet.selected_index, &PdtKeyEntry::index);
        sheet.selected_index >= 0 && entry != record->indexes.end()) {
        icon = entry->icon;
        menu = menu_index_icon;
    }
    const std::optional<RECT> rect = icon ? pdt_object_rect(workspace, icon) : std::nullopt;
    if (!rect)
        return false;
    const POINT offset = workspace.scroll_offset();
    // The icon's lower left corner, turned back from document to window coordinates, so that the
    // menu opens under the icon instead of over it.
    const POINT below{rect->left - offset.x, rect->bottom - offset.y};
    track_icon_menu(workspace, menu, shown_popup_point(workspace.sheet_window, RECT::at(below, {})));
    return true;
}

bool pdt_key_drag_running(HWND window)
{
    const PdtTableWindow* record = pdt_table_window_of(window);
    return record && record->drag != PdtDragKind::None;
}

// True means that the message was used up by the drag. False, without a drag or for other
// messages, leaves it to the caller.
bool pdt_key_drag_message(PdtWorkspace& workspace, PdtTableDef& table, unsigned message, WPARAM wParam, LPARAM lParam)
{
    PdtTableWindow* record = pdt_table_window_of(table.window);
    if (!record || record->drag == PdtDragKind::None)
        return false;
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT point = map_point(table.window, workspace.sheet_window, {LOWORD(lParam), HIWORD(lParam)});
        // Moves outside the sheet window's client area are swallowed without effect, so the icon
        // stays at its last place inside.
        if (!PtInRect(GetClientRect(workspace.sheet_window), point))
            return true;
        // Measured from the press, not from the previous move, so that skipped moves do no harm.
        // With an offset of (5, 0) at the press, a press at (100, 100) and the pointer now at
        // (130, 90), the new offset is (35, -10).
        const POINT offset{record->offset_at_press.x + point.x - record->press_point.x,
            record->offset_at_press.y + point.y - record->press_point.y};
        if (record->drag == PdtDragKind::PrimaryKey)
            record->primary_offset = offset;
        else
            record->foreign_keys[static_cast<std::size_t>(record->dragged_entry)].offset = offset;
        // The offset is stored for each move, but the costly redraw waits until the countdown runs
        // out or the timer fires.
        if (--record->refresh_countdown <= 0) {
            record->refresh_countdown = drag_refresh_every;
            pdt_refresh_key_lines(workspace);
        }
        return true;
    }
    case WM_TIMER:
        if (wParam == drag_timer_id)
            pdt_refresh_key_lines(workspace);
        return true;
    // A box or a menu that takes the mouse ends the drag where the icon stands, as the release does.
    case WM_CANCELMODE:
    case WM_LBUTTONUP:
        ReleaseCapture();
        record->drag = PdtDragKind::None;
        // Draws the moves that came after the last redraw, so the icon ends at the final offset.
        pdt_refresh_key_lines(workspace);
        // The exchange clears the flag as it is read, so the timer is stopped once and only if it
        // was started.
        if (std::exchange(record->drag_timer, false))
            KillTimer(table.window, drag_timer_id);
        return true;
    default:
        return false;
    }
}

void pdt_select_next_key(PdtWorkspace& workspace, PdtTableDef& table, bool forward)
{
    PdtSheet& sheet = *workspace.sheet;
    if (sheet.tables.empty())
        return;
    PdtTableWindow* record = table.window ? pdt_table_window_of(table.window) : nullptr;
    PdtTableDef* shown = &table;
    // When another table is current, the first step just selects this one; its keys are visited
    // from the next step on.
    if (sheet.current_table != &table || !record) {
        pdt_select_table(workspace, table);
    } else {
        // The key icons in the order Tab visits them: indexes, the primary key, the foreign keys.
        std::vector<PdtObjectId> icons;
        int selected = -1;
        for (const PdtKeyEntry& entry : record->indexes) {
            if (entry.index >= 0 && entry.index == sheet.selected_index)
                selected = static_cast<int>(icons.size());
            icons.push_back(entry.icon);
        }
        if (record->primary_icon) {
            if (sheet.primary_key_selected)
                selected = static_cast<int>(icons.size());
            icons.push_back(record->primary_icon);
        }
        for (std::size_t i = 0; i < record->foreign_keys.size(); ++i) {
            if (sheet.selected_foreign_key == static_cast<int>(i))
                selected = static_cast<int>(icons.size());
            icons.push_back(record->foreign_keys[i].icon);
        }
        const int count = static_cast<int>(icons.size());
        // With three icons and none selected, forward starts at 0 and backward at 2. From icon 2
        // forward gives 3 and from icon 0 backward gives -1; both are out of range and lead on to
        // another table.
        const int next = selected < 0 ? (forward ? 0 : count - 1) : selected + (forward ? 1 : -1);
        const std::optional<RECT> rect = next >= 0 && next < count
            ? pdt_object_rect(workspace, icons[static_cast<std::size_t>(next)])
            : std::nullopt;
        if (rect) {
            const POINT offset = workspace.scroll_offset();
            // Selects by way of a click one pixel inside the icon's corner, so the keyboard goes
            // through the same code as the mouse; SelectOnly keeps it from starting a drag.
            pdt_hit_key_icon(
                workspace, table, PdtIconClick::SelectOnly, {rect->left + 1 - offset.x, rect->top + 1 - offset.y});
        } else {
            const auto place =
                std::ranges::find_if(sheet.tables, [&](const PdtTablePtr& each) { return each.get() == &table; });
            const auto at = static_cast<std::size_t>(place - sheet.tables.begin());
            const std::size_t n = sheet.tables.size();
            // Wraps around the list in both directions. Adding n before taking 1 away keeps the
            // unsigned value from going below zero: for table 0 of 3, backward gives 2.
            shown = sheet.tables[forward ? (at + 1) % n : (at + n - 1) % n].get();
            pdt_clear_key_highlights(workspace);
            sheet.selected_index = -1;
            sheet.selected_foreign_key = -1;
            sheet.primary_key_selected = false;
            pdt_select_table(workspace, *shown);
        }
    }
    // The middle of the table that is now selected, this one or its neighbour, in window
    // coordinates.
    const int middle = shown->rect.top + (shown->rect.bottom - shown->rect.top) / 2 - workspace.scroll_offset().y;
    pdt_scroll_into_view(workspace, middle);
}

void pdt_open_related_tables(PdtWorkspace& workspace, PdtTableDef& table)
{
    PdtSheet& sheet = *workspace.sheet;
    SysPainterContext& context = *sheet.context;
    if (sheet.selected_foreign_key >= 0 && sheet.selected_foreign_key < static_cast<int>(table.foreign_keys.size())) {
        SYS_SET_STATUS_TEXT(&context, pdt_module(), 6515);
        // A copy, so the key's names stay valid while another table is opened and selected.
        const OdbForeignKeyDef key = table.foreign_keys[static_cast<std::size_t>(sheet.selected_foreign_key)];
        if (PdtTableDef* referenced = find_or_open(workspace, key.referenced_table, pdt_referenced_owner(table, key)))
            expand(workspace, *referenced);
        SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
        return;
    }
    if (!sheet.primary_key_selected || !table.primary_key)
        return;
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 6516);
    // The names are collected first and the tables opened afterwards, as opening one may query the
    // same session again.
    std::vector<std::pair<std::string, std::string>> dependents;
    {
        const WaitCursor waiting;
        for (const DbiTableEntry& entry : DBI_PRIMARYKEYREFERENCES(sheet.session(), table.name, table.owner))
            dependents.emplace_back(entry.name, entry.owner);
    }
    PdtTableDef* last = nullptr;
    // A dependent table that cannot be opened is passed over and the others still follow; `last`
    // keeps the latest one that did open.
    for (const auto& [name, owner] : dependents)
        if (PdtTableDef* dependent = find_or_open(workspace, name, owner)) {
            expand(workspace, *dependent);
            last = dependent;
        }
    if (last)
        pdt_select_table(workspace, *last);
    SYS_SET_STATUS_TEXT(&context, pdt_module(), 150);
}

} // namespace kv
