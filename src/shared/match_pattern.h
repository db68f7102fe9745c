// Match patterns: the regular expressions of Match(), of validation rules and
// of library listings.
//
//   ^ $  the ends of the text      . any character      [a-z] [^0-9] classes \c
//   c itself
//   * + ?  repeat the item before     :a :d :n  a letter, a digit, either ": "
//   white space
//
// Case matters. A pattern without ^ and $ may match anywhere. Matching never
// backtracks: it costs the length of the text times that of the pattern at
// most.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

enum class PatternError : std::uint8_t {
    none = 0,
    unterminated_class = 2,
    class_too_large = 3,
    empty_class = 4,
    illegal_wildcard = 5,
    unknown_colon_type = 6,
    no_colon_type = 7,
};

struct MatchPattern {
    struct Item {
        std::array<std::uint64_t, 4> characters{}; // one bit for each
        bool optional = false;
        bool repeats = false;
    };

    std::vector<Item> items;
    bool anchored_at_start = false;
    bool anchored_at_end = false;
};

// On an error `compiled` is left as it was.
PatternError SHR_PATTERN_COMPILE(MatchPattern& compiled, std::string_view pattern);
// An empty pattern matches nothing.
bool SHR_PATTERN_MATCH(std::string_view text, const MatchPattern& compiled);

} // namespace kv
