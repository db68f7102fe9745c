// The commands that move the current cell and scroll the view after it. A move is worked out in three steps: the
// cell it aims at, the nearest one there that can be used, and the distances that bring that into view.
#include "gf/data/operations.h"
#include "gf/expr/evaluate.h"
#include "gf/window/editors.h"
#include "gf/window/layout.h"
#include "gf/window/scrolling.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"

#include <algorithm>

namespace kv {
namespace {

// What is kept in view above and below a cell when a row is scrolled within itself.
constexpr int margin_above_cell = 1;
constexpr int margin_below_cell = 5;

// Fetches while the row is missing and a retrieve as needed has more.
bool reach_row(GfInstance& instance, int64_t row)
{
    const GfData& data = *instance.data;
    while (row >= data.primary_count() && data.more_rows_pending) {
        if (!gf_fetch_more_rows(instance, false))
            break;
    }
    return row >= 0 && row < data.primary_count();
}

void reach_position(GfInstance& instance, GfPixels y)
{
    while (gf_rows_bottom(instance) <= y && instance.data->more_rows_pending) {
        if (!gf_fetch_more_rows(instance, false))
            break;
    }
}

class Move {
public:
    Move(GfInstance& instance, GfMove move)
        : instance_(instance)
        , data_(*instance.data)
        , view_(*instance.view)
        , move_(move)
        , row_(std::max(data_.current_row, 0))
        , stop_(view_.current_column)
        , across_(std::max(instance.rows_across, 1))
    {
    }

    // Tells whether the move hit an edge.
    bool run(int32_t argument)
    {
        if (!aim(argument))
            return move_ != GfMove::ToColumn;
        if (!data_.has_row(row_) || stop_ >= view_.tab_stop_count)
            return false;
        while (stop_ >= 0 && !is_usable()) {
            if (!step_stop(move_ == GfMove::NextColumn ? 1 : -1))
                return move_ == GfMove::NextColumn;
        }
        scroll_into_view();
        if (stop_ >= 0 && (row_ != data_.current_row || stop_ != view_.current_column))
            gf_enter_cell(instance_, row_, stop_);
        else if (row_ != data_.current_row && data_.has_row(row_))
            gf_change_current_row(instance_, row_, data_.current_row);
        UpdateWindow(instance_.window);
        gf_escape_if_destroyed(instance_);
        return false;
    }

private:
    GfObject& object() const { return *view_.tab_order[stop_]; }
    int32_t line_of(int32_t row) const { return row - row % across_; }
    int32_t last_line() const { return line_of(data_.primary_count() - 1); }
    GfPixels top_of(int32_t row) const { return gf_row_place(instance_, row).y; }

    bool step_line(int direction)
    {
        if (!reach_row(instance_, int64_t{row_} + direction * across_))
            return false;
        row_ += direction * across_;
        return true;
    }

    bool step_stop(int direction)
    {
        if (stop_ + direction >= 0 && stop_ + direction < view_.tab_stop_count) {
            stop_ += direction;
            return true;
        }
        if (view_.row_taller_than_view || !step_line(direction))
            return false;
        stop_ = direction > 0 ? 0 : view_.tab_stop_count - 1;
        return true;
    }

    // False when there is no cell to go to.
    bool aim(int32_t argument)
    {
        switch (move_) {
        case GfMove::PriorRow:
        case GfMove::NextRow:
            return step_line(move_ == GfMove::NextRow ? 1 : -1);
        case GfMove::PriorColumn:
        case GfMove::NextColumn:
            return stop_ >= 0 && step_stop(move_ == GfMove::NextColumn ? 1 : -1);
        case GfMove::Home:
        case GfMove::ControlHome:
        case GfMove::End:
        case GfMove::ControlEnd:
            aim_at_end(move_ == GfMove::End || move_ == GfMove::ControlEnd);
            if (argument == gf_move_to_row_too && (move_ == GfMove::ControlHome || move_ == GfMove::ControlEnd))
                row_ = move_ == GfMove::ControlHome ? 0 : last_line();
            return true;
        case GfMove::PriorPage:
            aim_at_prior_page();
            return true;
        case GfMove::NextPage:
            aim_at_next_page();
            return true;
        case GfMove::ToRow:
            row_ = std::max(argument, 1) - 1;
            row_ = reach_row(instance_, row_) ? row_ : data_.primary_count() - 1;
            row_ = stop_ >= 0 ? line_of(row_) : row_;
            return true;
        case GfMove::ToColumn:
            return aim_at_column(argument);
        }
        return true;
    }

    // A list has no cells, so its ends are its first and last row.
    void aim_at_end(bool last)
    {
        if (view_.has_style(GFS_LIST) && stop_ < 0)
            row_ = last ? data_.primary_count() - 1 : 0;
        if (view_.tab_stop_count > 0)
            stop_ = last ? view_.tab_stop_count - 1 : 0;
        if (move_ == GfMove::ControlHome)
            new_top_ = 0;
    }

    bool aim_at_column(int column)
    {
        const auto stops = std::span(view_.tab_order).first(view_.tab_stop_count);
        stop_ = static_cast<int>(std::ranges::find(stops, column, &GfObject::column_id) - stops.begin());
        return stop_ < view_.tab_stop_count;
    }

    // With groups the view shows whole pages; otherwise it starts at a row.
    void turn_to(int32_t row)
    {
        row_ = std::clamp(row, 0, last_line());
        new_top_ = instance_.groups.empty() ? top_of(row_) : gf_page_top(instance_, row_);
    }

    void aim_at_prior_page()
    {
        const int32_t row = gf_row_at_position(instance_, view_.vscroll_pos - view_.view_height);
        turn_to(std::min(row, data_.first_visible_row - across_));
    }

    // The next page starts with the first row that this one does not show whole.
    void aim_at_next_page()
    {
        const GfPixels bottom = view_.vscroll_pos + view_.view_height;
        reach_position(instance_, bottom + view_.view_height);
        int32_t row = gf_row_at_position(instance_, bottom);
        const int32_t before = line_of(std::max(row - 1, 0));
        if (before > data_.first_visible_row && top_of(before) + gf_row_place(instance_, before).height > bottom)
            row = before;
        if (data_.has_row(row))
            turn_to(row);
        else
            row_ = last_line();
    }

    bool is_usable()
    {
        const GfEvalRowScope scope(instance_, row_ + object().row_offset);
        return data_.has_row(row_ + object().row_offset) && gf_object_visible(instance_, object())
            && (!instance_.has_grid() || gf_object_rect(instance_, object()).width() > 0);
    }

    // The next row comes in at the bottom; one further away goes to the top.
    GfPixels top_showing_row() const
    {
        const GfRowPlace place = gf_row_place(instance_, row_);
        if (!instance_.groups.empty())
            return gf_row_visible(instance_, row_) ? view_.vscroll_pos : gf_page_top(instance_, row_);
        const GfPixels lowest_top = place.y + place.height - view_.view_height;
        // A line can hold as many rows across as an int counts, so the line below the view is found in 64 bits.
        const bool beyond_next_line = row_ > int64_t{data_.last_visible_row} + across_;
        if (view_.row_taller_than_view || place.y < view_.vscroll_pos || beyond_next_line)
            return place.y;
        if (lowest_top <= view_.vscroll_pos)
            return view_.vscroll_pos;
        return top_of(std::min(gf_row_at_position(instance_, lowest_top), row_));
    }

    // The least shift of a view from `position` over `extent` that shows `start` to `end`, or at least `start`.
    static GfPixels shift_to_show(GfPixels start, GfPixels end, GfPixels position, GfPixels extent)
    {
        return std::min(start, std::max(position, end - extent)) - position;
    }

    void scroll_into_view()
    {
        const GfPixels dy = new_top_.value_or(top_showing_row()) - view_.vscroll_pos;
        GfPixels dx = 0;
        GfPixels dy_in_row = 0;
        if (stop_ >= 0) {
            const GfEvalRowScope scope(instance_, row_ + object().row_offset);
            const RECT cell = gf_object_rect(instance_, object());
            const int pane_width = gf_pane_area(instance_, view_.active_pane).width();
            dx = shift_to_show(cell.left, cell.right, view_.pane(view_.active_pane).position, pane_width);
            if (view_.row_taller_than_view) {
                dy_in_row = shift_to_show(cell.top - margin_above_cell, cell.bottom + margin_below_cell,
                    view_.vscroll_subpos, view_.view_height);
            }
        }
        if (dx != 0 || dy != 0 || dy_in_row != 0)
            gf_scroll_view(instance_, view_.active_pane, dx, dy, dy_in_row);
        stop_ = std::min(stop_, view_.tab_stop_count - 1);
    }

    GfInstance& instance_;
    GfData& data_;
    GfWindowState& view_;
    GfMove move_;
    int32_t row_;
    int stop_;
    int32_t across_;
    std::optional<GfPixels> new_top_; // when the move itself says where the view goes
};

void show_sheet(GfInstance& instance, int32_t sheet)
{
    instance.view->vscroll_pos = gf_sheet_top(instance, std::clamp(sheet, 1, gf_last_sheet(instance)));
    gf_calc_visible_rows(instance);
    gf_update_thumbs(instance);
    gf_invalidate_rect(instance, nullptr);
}

void show_page_of(GfInstance& instance, int32_t row)
{
    if (!reach_row(instance, row))
        row = std::clamp(row, 0, std::max(instance.data->primary_count() - 1, 0));
    if (instance.data->has_row(row))
        show_sheet(instance, gf_row_place(instance, row).sheet);
}

// Pages turn by sheets, as they are printed, so that a summary that runs on past the last row is reached too.
void turn_page(GfInstance& instance, int32_t by)
{
    const int32_t sheet = gf_sheet_at(instance, instance.view->vscroll_pos) + by;
    if (sheet > gf_last_sheet(instance))
        reach_row(instance, instance.data->last_visible_row + 1);
    show_sheet(instance, sheet);
}

// The preview has no current cell; the same commands move over the paper and turn the pages.
bool scroll_preview(GfInstance& instance, GfMove move, int32_t argument)
{
    switch (move) {
    case GfMove::PriorRow:
    case GfMove::NextRow:
        gf_on_vscroll(instance, move == GfMove::NextRow ? SB_LINEDOWN : SB_LINEUP);
        return false;
    case GfMove::Home:
    case GfMove::End:
        gf_on_hscroll(instance, GfPane::Left, move == GfMove::End ? SB_BOTTOM : SB_TOP);
        return false;
    case GfMove::ControlHome:
    case GfMove::ControlEnd:
        gf_on_vscroll(instance, move == GfMove::ControlEnd ? SB_BOTTOM : SB_TOP);
        return false;
    case GfMove::PriorPage:
        turn_page(instance, -1);
        return false;
    case GfMove::NextPage:
        turn_page(instance, 1);
        return false;
    case GfMove::ToRow:
        show_page_of(instance, std::max(argument, 1) - 1);
        return false;
    default:
        return true;
    }
}

} // namespace

bool gf_scroll(GfInstance& instance, GfMove move, int32_t argument)
{
    const GfData& data = *instance.data;
    if (data.primary_count() == 0)
        return true;
    if (move == GfMove::ToRow && data.primary_count() == 1 && !data.more_rows_pending)
        return false;
    if (gf_in_preview(instance))
        return scroll_preview(instance, move, argument);
    // A window moves the cell before its Tab takes the user into the Gridform: a cell that the user has neither changed
    // nor left is then not checked.
    const bool untouched_outside = instance.view && !instance.view->has_focus && !instance.view->editor_text_changed;
    if (!untouched_outside && !gf_accept_text(instance)) {
        gf_focus_editor(instance);
        return false;
    }
    return data.primary_count() == 0 || Move(instance, move).run(argument);
}

} // namespace kv
