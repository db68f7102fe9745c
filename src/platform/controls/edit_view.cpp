// Where an edit's text lies in its window, and scrolling and painting it. Only the lines that show
// are ever measured or drawn. The window may be hidden or have no size at all.
#include "platform/controls/edit_control.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"

namespace kv {
namespace {

constexpr int caret_width = 1;
constexpr int bordered_margin = 3;

} // namespace

void EditControl::font_changed()
{
    const ClientDC dc({});
    const Selected use_font{dc, font()};
    GetCharWidth(dc, 0, widths_.size() - 1, widths_);
    cell_ = font_cell();
    lay_out();
    if (focused_)
        create_caret();
}

RECT EditControl::default_text_area() const
{
    const RECT whole = client();
    if (!has_style(WS_BORDER))
        return whole;
    const int above = std::clamp((whole.height() - cell_.height) / 2, 0, multiline_ ? 1 : bordered_margin);
    return whole.inflated(-std::min(bordered_margin, whole.width() / 4), -above);
}

// Repaints only for a real change, as parents set the text area while they paint.
void EditControl::lay_out()
{
    const RECT area = chosen_area_.value_or(default_text_area());
    const int wrap_width = wraps_ ? std::max(0, area.width() - caret_width) : 0;
    LineFormat format{widths_, cell_.average_width, tab_stops_, multiline_, wrap_width, mask_};
    if (area != area_ || format != text_.format())
        invalidate();
    const int top_position = text_.line_start(std::min(top_line_, text_.line_count() - 1));
    area_ = area;
    text_.set_format(std::move(format));
    scroll_to(text_.line_of(top_position), left_edge_);
}

int EditControl::visible_lines() const
{
    return multiline_ ? std::max(1, area_.height() / cell_.height) : 1;
}

int EditControl::last_left_edge() const
{
    if (wraps_ || area_.width() <= 0)
        return 0;
    const int width = text_.line_count() == 1 ? text_.x_of(0, text_.size()) : text_.widest();
    return std::max(0, width + caret_width - area_.width());
}

POINT EditControl::point_of(int line, int position) const
{
    int indent = 0;
    if (has_style(ES_CENTER | ES_RIGHT)) {
        const int spare = std::max(0, area_.width() - caret_width - text_.x_of(line, text_.line_end(line)));
        indent = has_style(ES_RIGHT) ? spare : spare / 2;
    }
    // A line far from the view only needs to be outside it.
    const int rows = std::clamp<int>(line - top_line_, INT16_MIN, INT16_MAX);
    return {area_.left + indent + text_.x_of(line, position) - left_edge_, area_.top + rows * cell_.height};
}

int EditControl::position_at(POINT point) const
{
    const int below = point.y - area_.top;
    const int rows = below < 0 ? below / cell_.height - 1 : below / cell_.height;
    const int line = std::clamp(top_line_ + rows, 0, text_.line_count() - 1);
    return text_.position_at(line, point.x - point_of(line, 0).x);
}

void EditControl::invalidate_lines(int first, int last) const
{
    const auto top_of = [this](int line) {
        return area_.top + std::clamp(line - top_line_, -1, visible_lines() + 1) * cell_.height;
    };
    invalidate({0, top_of(first), client().right, top_of(last) + cell_.height});
}

// Also brings the caret and the bars up to date.
void EditControl::scroll_to(int top_line, int left_edge)
{
    const int last_left = last_left_edge();
    top_line = std::clamp(top_line, 0, last_top_line());
    left_edge = std::clamp(left_edge, 0, last_left);
    if (top_line != top_line_ || left_edge != left_edge_)
        invalidate();
    top_line_ = top_line;
    left_edge_ = left_edge;
    place_caret();
    if (has_style(WS_VSCROLL))
        set_scroll_bar(SB_VERT, top_line_, last_top_line(), true);
    if (has_style(WS_HSCROLL))
        set_scroll_bar(SB_HORZ, left_edge_, last_left, true);
}

void EditControl::scroll_to_caret()
{
    if (area_.empty()) {
        scroll_to(0, 0);
        return;
    }
    const int line = text_.line_of(caret_);
    const int x = text_.x_of(line, caret_);
    // Going sideways by a good step saves doing it again at the next character.
    const int lead = area_.width() / 4;
    int left_edge = left_edge_;
    if (x < left_edge)
        left_edge = x - lead;
    else if (x + caret_width > left_edge + area_.width())
        left_edge = x + caret_width + lead - area_.width();
    scroll_to(std::clamp(top_line_, line - visible_lines() + 1, line), left_edge);
}

// Gives the number of lines it went down.
int EditControl::on_scroll(int bar, int code, LPARAM detail)
{
    const POINT before{left_edge_, top_line_};
    if (bar == SB_VERT)
        scroll_to(scrolled_position(bar, code, detail, top_line_, 1, std::max(1, visible_lines() - 1)), left_edge_);
    else
        scroll_to(top_line_, scrolled_position(bar, code, detail, left_edge_, cell_.average_width, area_.width()));
    const POINT moved = POINT{left_edge_, top_line_} - before;
    if (moved != POINT{})
        notify_parent(window(), bar == SB_VERT ? EN_VSCROLL : EN_HSCROLL);
    return moved.y;
}

void EditControl::create_caret() const
{
    CreateCaret(window(), {}, caret_width, cell_.height);
    place_caret();
    ShowCaret(window());
}

void EditControl::place_caret() const
{
    if (!focused_)
        return;
    POINT at = point_of(text_.line_of(caret_), caret_);
    if (wraps_ && !area_.empty())
        at.x = std::min(at.x, area_.right - caret_width);
    SetCaretPos(at.x, at.y);
}

void EditControl::paint(HDC dc, const RECT& area)
{
    FillRect(dc, area, control_brush(window(), dc, CTLCOLOR_EDIT));
    if (!is_enabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, area_);

    const int first = top_line_ + std::max(0, area.top - area_.top) / cell_.height;
    const int last = std::min(top_line_ + (area.bottom - 1 - area_.top) / cell_.height, text_.line_count() - 1);
    for (int line = first; line <= last; ++line)
        paint_line(dc, line);
}

void EditControl::paint_line(HDC dc, int line) const
{
    const int start = text_.line_start(line);
    const int end = text_.line_end(line);
    const EditSelection chosen = focused_ || has_style(ES_NOHIDESEL) ? selection() : EditSelection{};
    const int from = std::clamp(chosen.start, start, end);
    const int to = std::clamp(chosen.end, start, end);
    const bool break_is_chosen = chosen.start <= end && chosen.end > end;
    if (from == to && !break_is_chosen) {
        paint_piece(dc, line, start, end);
        return;
    }
    paint_piece(dc, line, start, from);
    paint_piece(dc, line, to, end);

    const POINT left = point_of(line, from);
    const int right = point_of(line, to).x + (break_is_chosen ? cell_.average_width / 2 : 0);
    fill_color(dc, {left.x, left.y, right, left.y + cell_.height}, GetSysColor(COLOR_HIGHLIGHT));
    const COLORREF usual = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    paint_piece(dc, line, from, to);
    SetTextColor(dc, usual);
}

void EditControl::paint_piece(HDC dc, int line, int from, int to) const
{
    if (from == to)
        return;
    const POINT at = point_of(line, from);
    if (multiline_)
        TabbedTextOut(dc, at.x, at.y, text_.shown(from, to), tab_stops_, point_of(line, 0).x);
    else
        TextOut(dc, at.x, at.y, text_.shown(from, to));
}

} // namespace kv
