// Layout is two steps: every item is measured, and then given a rectangle at least that large.
// Spare room goes in equal shares to the items that grow.
#include "platform/user/dialog_layout.h"

#include "platform/gdi/font.h"
#include "platform/gdi/text_out.h"
#include "platform/user/system.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace kv {

namespace {

using Kind = DialogItem::Kind;

// All in pixels.
constexpr int dialog_margin = 10;
// The usual gap: Track::add falls back on it, so it parts the columns of rows and grids, and
// rows_of uses it unless captions or neighbouring choices call for less.
constexpr int item_gap = 6;
constexpr int caption_gap = 2;
constexpr int choice_gap = 2;
constexpr int group_inset = 8;
constexpr int field_padding = 8;
constexpr int box_padding = 4;
constexpr int button_padding = 10;
constexpr int least_button_width = 75;
constexpr int choice_mark_width = 22;
constexpr int choice_padding = 4;

// Lengths along one direction, with the gap before each.
class Track {
public:
    // The first cell gets no gap, so positions count from 0 and total() includes no outer margin.
    void add(int length, bool grows, int gap = item_gap)
    {
        cells_.push_back({length, grows, cells_.empty() ? 0 : gap});
    }
    std::size_t size() const { return cells_.size(); }

    // Only ever raises a cell: the length keeps its maximum and the growth flag stays once set, so
    // the grid's rows can be applied in any order. The index must be below size().
    void require(std::size_t index, int length, bool grows)
    {
        cells_[index].length = std::max(cells_[index].length, length);
        cells_[index].grows |= grows;
    }

    // The gap lies before the start. Lengths 50 and 30 with a gap of 6 give the second cell 56 to
    // 86.
    int start_of(std::size_t index) const { return end_of(index) - cells_[index].length; }
    int total() const { return cells_.empty() ? 0 : end_of(cells_.size() - 1); }

    int end_of(std::size_t index) const
    {
        return std::accumulate(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(index) + 1, 0,
            [](int sum, const Cell& cell) { return sum + cell.gap + cell.length; });
    }

    // Hands out the difference from total(), dividing what is left by the growing cells that are
    // left, so no pixel is lost to rounding: 10 among three gives 3, 3 and 4. A smaller length
    // gives negative shares, which shrink those cells. If none grows, nothing changes, and the
    // division is never reached.
    void stretch_to(int length)
    {
        int spare = length - total();
        auto growing = static_cast<int>(std::ranges::count(cells_, true, &Cell::grows));
        for (Cell& cell : cells_) {
            const int share = cell.grows ? spare / growing-- : 0;
            cell.length += share;
            spare -= share;
        }
    }

private:
    struct Cell {
        int length;
        bool grows;
        int gap;
    };

    std::vector<Cell> cells_;
};

// Tells place_cells which cells to centre on the shared line. A row or overlay qualifies only if
// all its children do, so a space inside rules it out, while an empty one passes.
bool is_one_line(const DialogItem& item)
{
    switch (item.kind) {
    case Kind::label:
    case Kind::button:
    case Kind::choice:
    case Kind::field:
    case Kind::combo:
        return true;
    case Kind::row:
    case Kind::overlay:
        return std::ranges::all_of(item.children, is_one_line);
    default:
        return false;
    }
}

// Sizes are worked out from the leaves up and rectangles from the root down. Both passes build
// their Tracks from the same cached sizes, which keeps them in agreement. An instance serves one
// layout, since lay_out moves the collected controls out.
class Layout {
public:
    // The metrics are read here while DrawText measures through the DC later, so the same font
    // must stay selected throughout.
    explicit Layout(HDC dc)
        : dc_(dc)
        , font_(GetTextMetrics(dc))
    {
    }

    DialogLayout lay_out(const DialogItem& root)
    {
        const SIZE size = size_of(root);
        place(root, RECT::at({dialog_margin, dialog_margin}, size));
        return {{size.cx + 2 * dialog_margin, size.cy + 2 * dialog_margin}, std::move(controls_)};
    }

private:
    // Cached by the item's address, because measuring and placing ask for the same sizes many
    // times; the tree must not move or change meanwhile.
    SIZE size_of(const DialogItem& item)
    {
        if (const auto known = sizes_.find(&item); known != sizes_.end())
            return known->second;
        SIZE size = measure(item);
        // A paragraph's characters are its wrapping limit, not a least width, and text_size has
        // used them already. For a field of 30 characters averaging 6 pixels this gives 30 * 6 + 8
        // = 188.
        if (item.kind != Kind::paragraph && item.characters > 0)
            size.cx =
                std::max(size.cx, item.characters * font_.tmAveCharWidth + field_padding + drop_button_width(item));
        // A combo's lines belong to its list, which control_place adds without reserving room for
        // it. A box of 8 lines in a font 13 high needs 8 * 13 + 4 = 108.
        if (item.kind != Kind::combo)
            size.cy = std::max(size.cy, item.line_count * font_.tmHeight + (item.kind == Kind::box ? box_padding : 0));
        // An exact side replaces the measured one even when it is smaller; zero keeps the measured
        // side.
        return sizes_[&item] = {item.exact_size.cx ? item.exact_size.cx : size.cx,
                   item.exact_size.cy ? item.exact_size.cy : size.cy};
    }

    // A drop-down's button takes its width from the field, whose characters are the text's room.
    static int drop_button_width(const DialogItem& item)
    {
        return item.kind == Kind::combo ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    }

    SIZE text_size(const DialogItem& item) const
    {
        const bool wraps = item.kind == Kind::paragraph;
        // The low style bits mean different things to each control class, so this one is tested
        // only on kinds that are static controls. A literal text has its '&' measured as a
        // character.
        const bool is_literal = (wraps || item.kind == Kind::label) && (item.style & SS_NOPREFIX) != 0;
        RECT bounds{0, 0, wraps ? item.characters * font_.tmAveCharWidth : 0, 0};
        DrawText(dc_, item.text, bounds,
            DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : 0) | (is_literal ? DT_NOPREFIX : 0));
        return {item.text.empty() ? 0 : bounds.width(), std::max(bounds.height(), font_.tmHeight)};
    }

    int field_height() const { return font_.tmHeight + field_padding; }

    SIZE measure(const DialogItem& item)
    {
        switch (item.kind) {
        case Kind::label:
        case Kind::paragraph:
            return text_size(item);
        case Kind::button:
            // A given width lifts the least width here, and size_of then applies the characters
            // instead. Otherwise a text 30 wide gives 50, raised to 75, and one 80 wide gives 100.
            return {std::max(item.characters > 0 ? 0 : least_button_width, text_size(item).cx + 2 * button_padding),
                font_.tmHeight + button_padding};
        case Kind::choice:
            return {text_size(item).cx + choice_mark_width, font_.tmHeight + choice_padding};
        case Kind::field:
        case Kind::combo:
            // The width comes from the characters, in size_of.
            return {0, field_height()};
        case Kind::box:
        case Kind::space:
            return {};
        case Kind::group:
            return group_size(item);
        case Kind::row:
            return {columns_of_row(item).total(), largest_child(item).cy};
        case Kind::column:
        case Kind::captioned:
            return {largest_child(item).cx, rows_of(item).total()};
        case Kind::grid:
            return {columns_of_grid(item).total(), rows_of(item).total()};
        case Kind::overlay:
            return largest_child(item);
        case Kind::with_unseen:
            // Only the first child counts, so there must be one; the others get no room.
            return size_of(item.children.front());
        }
        return {};
    }

    int group_top() const { return font_.tmHeight + choice_padding; }

    // With content of 100 by 40, a caption 60 wide and a font 13 high, the width is max(100, 68) +
    // 16 = 116 and the height 40 + 17 + 8 = 65. place() takes off the same insets, so the two must
    // change together.
    SIZE group_size(const DialogItem& item)
    {
        const SIZE content = largest_child(item);
        return {std::max(content.cx, text_size(item).cx + group_inset) + 2 * group_inset,
            content.cy + group_top() + group_inset};
    }

    SIZE largest_child(const DialogItem& item)
    {
        SIZE largest;
        for (const DialogItem& child : item.children)
            largest = {std::max(largest.cx, size_of(child).cx), std::max(largest.cy, size_of(child).cy)};
        return largest;
    }

    Track columns_of_row(const DialogItem& row)
    {
        Track track;
        for (const DialogItem& child : row.children)
            track.add(size_of(child).cx, child.grows_across);
        return track;
    }

    Track rows_of(const DialogItem& stack)
    {
        Track track;
        // Only a choice directly after another choice moves closer: two check boxes and then an
        // edit get gaps of 0, 2 and 6.
        bool after_choice = false;
        for (const DialogItem& child : stack.children) {
            const bool is_choice = child.kind == Kind::choice;
            const int gap = stack.kind == Kind::captioned ? caption_gap
                : is_choice && after_choice               ? choice_gap
                                                          : item_gap;
            track.add(size_of(child).cy, child.grows_down, gap);
            after_choice = is_choice;
        }
        return track;
    }

    Track columns_of_grid(const DialogItem& grid)
    {
        Track track;
        // The column count must be final before spans() can tell a short row from a full one.
        for (const DialogItem& row : grid.children) {
            while (track.size() < row.children.size())
                track.add(0, false);
        }
        const auto spans = [&](const DialogItem& row, std::size_t i) {
            return i + 1 == row.children.size() && i + 1 < track.size();
        };
        for (const DialogItem& row : grid.children) {
            // A spanning cell is left out here, as its width would otherwise all fall on the first
            // column it covers.
            for (std::size_t i = 0; i < row.children.size() && !spans(row, i); ++i)
                track.require(i, size_of(row.children[i]).cx, row.children[i].grows_across);
        }
        // What a spanning cell lacks is added to the last column.
        for (const DialogItem& row : grid.children) {
            if (const std::size_t cells = row.children.size(); cells > 0 && cells < track.size()) {
                // With columns of 50 and 80 and a gap of 6, a lone cell 200 wide ends at 200, so
                // the last column, starting at 56, is raised to 144. A cell 100 wide asks for 44
                // and changes nothing. Passing false leaves growth to the ordinary cells.
                const int end = track.start_of(cells - 1) + size_of(row.children.back()).cx;
                track.require(track.size() - 1, end - track.start_of(track.size() - 1), false);
            }
        }
        return track;
    }

    void place(const DialogItem& item, const RECT& area)
    {
        // An item is recorded before its children, in the order of writing, which yields the tab
        // order and puts a group's frame ahead of its content. Arrangements and spaces have no
        // class name and create no control.
        if (!item.class_name.empty())
            controls_.push_back({&item, control_place(item, area)});
        if (item.kind == Kind::row) {
            place_cells(item, columns_of_row(item), area);
        } else if (item.kind == Kind::column || item.kind == Kind::captioned || item.kind == Kind::grid) {
            place_rows(item, area);
        } else {
            const RECT inside{
                area.left + group_inset, area.top + group_top(), area.right - group_inset, area.bottom - group_inset};
            // Children of an overlay or with_unseen all receive the same whole area, one over the
            // other.
            for (const DialogItem& child : item.children)
                place(child, item.kind == Kind::group ? inside : area);
        }
    }

    // Texts and buttons fill the width they are given, as their texts may change and a column of
    // them should end evenly. Other controls do so only if they grow.
    RECT control_place(const DialogItem& item, const RECT& area)
    {
        SIZE size = size_of(item);
        const bool is_input = item.kind == Kind::field || item.kind == Kind::combo || item.kind == Kind::box;
        if (item.grows_across || (!is_input && item.exact_size.cx == 0))
            size.cx = area.width();
        // A group's content is laid out within the full area, so its frame has to take that height
        // too.
        if (item.grows_down || item.kind == Kind::group)
            size.cy = area.height();
        if (item.kind == Kind::combo)
            size.cy += item.line_count * font_.tmHeight + box_padding;
        return RECT::at(area.origin(), size);
    }

    void place_rows(const DialogItem& stack, const RECT& area)
    {
        Track rows = rows_of(stack);
        rows.stretch_to(area.height());
        // Computed once for all lines of the grid, which is what makes their cells line up. The
        // lines go to place_cells directly; through place() each would get columns of its own.
        const Track columns = stack.kind == Kind::grid ? columns_of_grid(stack) : Track();
        for (std::size_t i = 0; i < stack.children.size(); ++i) {
            const RECT line{area.left, area.top + rows.start_of(i), area.right, area.top + rows.end_of(i)};
            if (stack.kind == Kind::grid)
                place_cells(stack.children[i], columns, line);
            else
                place(stack.children[i], line);
        }
    }

    // The one-line items of a row share a middle line, level with the first line of a list beside them.
    void place_cells(const DialogItem& row, Track columns, const RECT& area)
    {
        // The Track is a copy, so stretching it for one grid line leaves the next line's columns
        // as they were.
        columns.stretch_to(area.width());
        // In a font 13 high a field is 21 high, so a label of 13 beside it or beside a list starts
        // (21 - 13) / 2 = 4 pixels down.
        int line_height = std::min(area.height(), field_height());
        for (const DialogItem& cell : row.children)
            line_height = std::max(line_height, is_one_line(cell) ? size_of(cell).cy : 0);

        for (std::size_t i = 0; i < row.children.size(); ++i) {
            const DialogItem& cell = row.children[i];
            // The last cell runs to the end of the last column, which lets a short grid row span;
            // in a plain row that is its own column.
            const std::size_t last = i + 1 == row.children.size() ? columns.size() - 1 : i;
            RECT room{area.left + columns.start_of(i), area.top, area.left + columns.end_of(last), area.bottom};
            if (is_one_line(cell)) {
                room.top += (line_height - size_of(cell).cy) / 2;
                room.bottom = room.top + size_of(cell).cy;
            }
            place(cell, room);
        }
    }

    HDC dc_;
    TEXTMETRIC font_;
    std::map<const DialogItem*, SIZE> sizes_;
    std::vector<PlacedControl> controls_;
};

} // namespace

// The result points at items within root, so root must outlive it and stay unchanged in place.
DialogLayout lay_out_dialog(const DialogItem& root, HDC dc)
{
    return Layout(dc).lay_out(root);
}

} // namespace kv
