// The unread part of a text, for the hand-written parsers of this folder.
#pragma once

#include <string_view>

#include "shared/strings.h"

namespace kv {

class TextCursor {
public:
    explicit TextCursor(std::string_view text)
        : rest_(text)
    {
    }

    std::string_view rest() const { return rest_; }
    bool at_end() const { return rest_.empty(); }
    // Zero past the end.
    char peek(std::size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : '\0'; }

    std::string_view take(std::size_t count)
    {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    template <typename Predicate>
    std::string_view take_while(Predicate belongs)
    {
        std::size_t count = 0;
        while (count < rest_.size() && belongs(rest_[count]))
            ++count;
        return take(count);
    }

    std::string_view take_digits() { return take_while(is_digit); }
    void skip_spaces() { take_while(is_space); }
    bool skip(char c) { return skip(std::string_view(&c, 1)); }

    // In any case. An empty text is never there.
    bool skip(std::string_view text) { return ascii_istarts_with(rest_, text) && !take(text.size()).empty(); }

    // What has been taken since the cursor was at `earlier`.
    std::string_view since(const TextCursor& earlier) const
    {
        return earlier.rest_.substr(0, earlier.rest_.size() - rest_.size());
    }

private:
    std::string_view rest_;
};

} // namespace kv
