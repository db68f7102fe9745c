// A text with a gap at the place of the last change, so that a change costs its own length plus its
// distance from the one before, however long the text is.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace kv {

class GapBuffer {
public:
    int size() const { return static_cast<int>(bytes_.size()) - gap_size_; }
    char operator[](int position) const { return bytes_[position < gap_start_ ? position : position + gap_size_]; }

    std::string slice(int from, int to) const
    {
        const int split = std::clamp(gap_start_, from, to);
        return bytes_.substr(from, split - from).append(bytes_, split + gap_size_, to - split);
    }

    void replace(int from, int to, std::string_view text)
    {
        move_gap_to(to);
        gap_start_ = from;
        gap_size_ += to - from;

        const int length = static_cast<int>(text.size());
        if (length > gap_size_) {
            const int more = length + size() / 2;
            bytes_.insert(gap_start_, more, '\0');
            gap_size_ += more;
        }
        text.copy(bytes_.data() + gap_start_, length);
        gap_start_ += length;
        gap_size_ -= length;
    }

private:
    void move_gap_to(int position)
    {
        char* const data = bytes_.data();
        if (position < gap_start_)
            std::memmove(data + position + gap_size_, data + position, gap_start_ - position);
        else
            std::memmove(data + gap_start_, data + gap_start_ + gap_size_, position - gap_start_);
        gap_start_ = position;
    }

    std::string bytes_;
    int gap_start_ = 0;
    int gap_size_ = 0;
};

} // namespace kv
