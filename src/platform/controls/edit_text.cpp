// Breaking text into lines. A line ends after a line feed, with or without a carriage return before
// it, or where it wraps: after blanks, which may hang over the edge, or inside a word that is too long.
#include "platform/controls/edit_text.h"

#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"

#include <ranges>

namespace kv {
namespace {

constexpr int no_more_lines = -1;
// Measuring stops here, so that widths can be added safely.
constexpr int farthest_x = 1 << 28;

enum class CharacterClass { blank, line_break, word, sign };

CharacterClass class_of(char c)
{
    if (c == '\r' || c == '\n')
        return CharacterClass::line_break;
    if (is_space(c))
        return CharacterClass::blank;
    return IsCharAlphaNumeric(c) || c == '_' ? CharacterClass::word : CharacterClass::sign;
}

} // namespace

void EditText::set_format(LineFormat format)
{
    if (format == format_)
        return;
    format_ = std::move(format);
    starts_ = {0};
    first_shifted_ = 1;
    shift_ = 0;
    widest_ = 0;
    for (int start = next_line_start(0); start != no_more_lines; start = next_line_start(start))
        starts_.push_back(start);
}

EditText::ChangedLines EditText::replace(int from, int to, std::string_view text)
{
    int first = line_of(from);
    while (first > 0 && !ends_paragraph(line_start(first) - 1))
        --first;
    int after = line_of(to) + 1;
    while (after < line_count() && !ends_paragraph(line_start(after) - 1))
        ++after;
    if (from == 0 && to == size())
        widest_ = 0;

    bytes_.replace(from, to, text);
    move_shift_to(after);
    shift_ += static_cast<int>(text.size()) - (to - from);

    const int stop = after < line_count() ? line_start(after) : no_more_lines;
    std::vector<int> fresh;
    for (int start = next_line_start(starts_[first]); start != stop; start = next_line_start(start))
        fresh.push_back(start);

    const int last = first + static_cast<int>(fresh.size());
    const bool moved = last + 1 != after;
    if (moved)
        starts_.insert(starts_.erase(starts_.begin() + first + 1, starts_.begin() + after), fresh.begin(), fresh.end());
    else
        std::ranges::copy(fresh, starts_.begin() + first + 1);
    first_shifted_ = last + 1;
    return {first, last, moved};
}

void EditText::move_shift_to(int line)
{
    for (; first_shifted_ < line; ++first_shifted_)
        starts_[first_shifted_] += shift_;
    while (first_shifted_ > line)
        starts_[--first_shifted_] -= shift_;
}

int EditText::next_line_start(int start)
{
    int x = 0;
    int after_blank = start;
    for (int at = start; at < size(); ++at) {
        if (ends_paragraph(at))
            return at + 1;
        const char c = bytes_[at];
        x = advance(x, c);
        if (is_space(c))
            after_blank = at + 1;
        else if (format_.wrap_width > 0 && x > format_.wrap_width && at > start)
            return after_blank > start ? after_blank : at;
        widest_ = std::max(widest_, x);
    }
    return no_more_lines;
}

int EditText::advance(int x, char c) const
{
    if (format_.mask)
        c = format_.mask;
    else if (c == '\t' && format_.multiline)
        return std::min(next_tab_stop(x, format_.tab_stops, format_.average_width), farthest_x);
    return std::min(x + format_.widths[static_cast<unsigned char>(c)], farthest_x);
}

std::string EditText::shown(int from, int to) const
{
    return format_.mask ? std::string(to - from, format_.mask) : slice(from, to);
}

int EditText::line_of(int position) const
{
    const auto later_lines = std::views::iota(1, line_count());
    const auto beyond =
        std::ranges::partition_point(later_lines, [&](int line) { return line_start(line) <= position; });
    return static_cast<int>(beyond - later_lines.begin());
}

int EditText::line_end(int line) const
{
    if (line + 1 == line_count())
        return size();
    const int next = line_start(line + 1);
    return ends_paragraph(next - 1) ? step(next, -1) : next;
}

int EditText::x_of(int line, int position) const
{
    int x = 0;
    for (int at = line_start(line); at < position; ++at)
        x = advance(x, bytes_[at]);
    return x;
}

int EditText::position_at(int line, int wanted_x) const
{
    // The end of a wrapped line is the start of the next, so the caret stops just short of it.
    const bool wraps = line + 1 < line_count() && line_end(line) == line_start(line + 1);
    const int end = line_end(line) - (wraps ? 1 : 0);
    int at = line_start(line);
    for (int x = 0; at < end; ++at) {
        const int next = advance(x, bytes_[at]);
        if (wanted_x < (x + next + 1) / 2)
            break;
        x = next;
    }
    return at;
}

int EditText::step(int position, int direction) const
{
    const int next = std::clamp(position + direction, 0, size());
    const bool inside_break = next > 0 && next < size() && bytes_[next - 1] == '\r' && ends_paragraph(next);
    return inside_break ? next + direction : next;
}

int EditText::word_step(int position, int direction) const
{
    if (format_.mask)
        return direction < 0 ? 0 : size();
    const int limit = direction < 0 ? 0 : size();
    const auto ahead = [&] { return class_of(bytes_[direction < 0 ? position - 1 : position]); };
    const auto skip = [&](CharacterClass kind) {
        while (position != limit && ahead() == kind)
            position += direction;
    };
    if (direction < 0)
        skip(CharacterClass::blank);
    if (position != limit && ahead() == CharacterClass::line_break)
        position = step(position, direction);
    else if (position != limit)
        skip(ahead());
    if (direction > 0)
        skip(CharacterClass::blank);
    return position;
}

std::pair<int, int> EditText::word_around(int position) const
{
    if (format_.mask)
        return {0, size()};
    const auto class_at = [&](int at) {
        return at >= 0 && at < size() ? class_of(bytes_[at]) : CharacterClass::line_break;
    };
    CharacterClass kind = class_at(position);
    if (kind == CharacterClass::line_break || class_at(position - 1) == CharacterClass::word)
        kind = class_at(position - 1);
    int start = position;
    int end = position;
    while (kind != CharacterClass::line_break && class_at(start - 1) == kind)
        --start;
    while (kind != CharacterClass::line_break && class_at(end) == kind)
        ++end;
    return {start, end};
}

} // namespace kv
