// An edit's text, broken into lines and measured. There is always at least one line. A change lays
// out again only the paragraphs that it touches.
#pragma once

#include "platform/controls/gap_buffer.h"

#include <array>
#include <vector>

namespace kv {

struct LineFormat {
    std::array<int, 256> widths{};
    int average_width = 1;
    std::vector<int> tab_stops;
    bool multiline = false;
    int wrap_width = 0; // 0: lines end only at line breaks
    char mask = 0;      // shown for every character of a password

    bool operator==(const LineFormat&) const = default;
};

class EditText {
public:
    struct ChangedLines {
        int first;
        int last;
        bool later_lines_moved;
    };

    const LineFormat& format() const { return format_; }
    void set_format(LineFormat format);
    ChangedLines replace(int from, int to, std::string_view text);

    int size() const { return bytes_.size(); }
    std::string slice(int from, int to) const { return bytes_.slice(from, to); }
    // As it is drawn.
    std::string shown(int from, int to) const;

    int line_count() const { return static_cast<int>(starts_.size()); }
    int line_of(int position) const;
    int line_start(int line) const { return starts_[line] + (line >= first_shifted_ ? shift_ : 0); }
    // Before the line break, if there is one.
    int line_end(int line) const;

    // In pixels from the start of the line.
    int x_of(int line, int position) const;
    int position_at(int line, int x) const;
    // No line is wider, though the widest may have shrunk since.
    int widest() const { return widest_; }

    // The next place where the caret can stand, which is never inside a CR LF.
    int step(int position, int direction) const;
    // The start of the next or the previous word.
    int word_step(int position, int direction) const;
    std::pair<int, int> word_around(int position) const;

private:
    int advance(int x, char c) const;
    bool ends_paragraph(int position) const { return format_.multiline && bytes_[position] == '\n'; }
    int next_line_start(int start);
    void move_shift_to(int line);

    GapBuffer bytes_;
    LineFormat format_;
    // The entries from first_shifted_ on still lack shift_. Typing adds to that, and visits none.
    std::vector<int> starts_{0};
    int first_shifted_ = 1;
    int shift_ = 0;
    int widest_ = 0;
};

} // namespace kv
