// A pattern is a sequence of character sets. Matching keeps the set of positions in that sequence
// which the text so far can have reached, and steps them all at once.
#include "shared/match_pattern.h"

#include "shared/text_cursor.h"

namespace kv {
namespace {

using Item = MatchPattern::Item;
using Positions = std::vector<std::uint8_t>;

// Compiles a pattern into items, each a 256-bit set of accepted characters with two repetition
// flags, and runs them as a nondeterministic automaton. Position i means that the items before i
// are satisfied, and the position after the last item means a match. For each character of the
// text the matcher first crosses optional items, then tests for success, then steps every live
// position. Compilation stops at the first error.
constexpr std::size_t longest_class = 256;
constexpr unsigned word_bits = 64;

void add_range(Item& item, unsigned char first, unsigned char last)
{
    // The counter is wider than a character, so a range that ends at 255 still terminates. 'a' is
    // 97, which is bit 33 of word 1. A range whose ends are reversed adds nothing.
    for (unsigned code = first; code <= last; ++code)
        item.characters[code / word_bits] |= std::uint64_t{1} << code % word_bits;
}

bool accepts(const Item& item, unsigned char code)
{
    return (item.characters[code / word_bits] >> code % word_bits & 1) != 0;
}

void invert(Item& item)
{
    for (std::uint64_t& word : item.characters)
        word = ~word;
}

// The cursor is not at its end. A backslash that ends the pattern stands for itself.
unsigned char take_character(TextCursor& pattern)
{
    // Escapes the next character, so "\*" is a literal star.
    if (pattern.rest().size() > 1)
        pattern.skip('\\');
    return static_cast<unsigned char>(pattern.take(1).front());
}

PatternError take_class(TextCursor& pattern, Item& item)
{
    // Entered after the "[". The count is of members as written, so a-z is one, and "[^]" is as
    // empty as "[]".
    const bool negated = pattern.skip('^');
    std::size_t members = 0;
    for (; !pattern.skip(']'); ++members) {
        if (pattern.at_end())
            return PatternError::unterminated_class;
        const unsigned char first = take_character(pattern);
        // A hyphen makes a range only when something other than "]" follows it: in "[a-]" it is a
        // member of its own.
        const bool is_range = pattern.rest().size() > 1 && pattern.peek(1) != ']' && pattern.skip('-');
        add_range(item, first, is_range ? take_character(pattern) : first);
    }
    if (members == 0)
        return PatternError::empty_class;
    if (members > longest_class)
        return PatternError::class_too_large;
    if (negated)
        invert(item);
    return PatternError::none;
}

PatternError take_colon_type(TextCursor& pattern, Item& item)
{
    if (pattern.at_end())
        return PatternError::no_colon_type;
    const char type = ascii_lower(pattern.take(1).front());
    // 'n' takes part in both this test and the next, which gives it letters and digits together.
    if (type == 'a' || type == 'n') {
        add_range(item, 'a', 'z');
        add_range(item, 'A', 'Z');
    }
    if (type == 'd' || type == 'n')
        add_range(item, '0', '9');
    if (type == ' ')
        add_range(item, '\1', ' ');
    // The item came in empty, so a set that is still empty means that no type was recognised.
    return item.characters == Item{}.characters ? PatternError::unknown_colon_type : PatternError::none;
}

PatternError take_item(TextCursor& pattern, Item& item)
{
    // take_repetition consumes one mark at most, so a second one, as in "a**", arrives here as the
    // start of an item and is refused, like a leading one.
    if (pattern.skip('*') || pattern.skip('+') || pattern.skip('?'))
        return PatternError::illegal_wildcard;
    if (pattern.skip('['))
        return take_class(pattern, item);
    if (pattern.skip(':'))
        return take_colon_type(pattern, item);
    if (pattern.skip('.')) {
        // The set is still empty, so its inverse accepts every character.
        invert(item);
    } else {
        const unsigned char code = take_character(pattern);
        add_range(item, code, code);
    }
    return PatternError::none;
}

void take_repetition(TextCursor& pattern, Item& item)
{
    const char mark = pattern.peek();
    item.optional = mark == '*' || mark == '?';
    item.repeats = mark == '*' || mark == '+';
    if (item.optional || item.repeats)
        pattern.take(1);
}

void pass_optional_items(const std::vector<Item>& items, Positions& reached)
{
    // Going forward crosses a run of optional items in one pass: in "a?b?c" position 0 reaches 1
    // and then 2.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (reached[i] && items[i].optional)
            reached[i + 1] = true;
    }
}

// From the back, so that a position reached by this character does not consume it again.
void step(const std::vector<Item>& items, Positions& reached, unsigned char code)
{
    // No item follows the last position, so it cannot survive a character; only the last item can
    // set it again.
    reached.back() = false;
    for (std::size_t i = items.size(); i-- > 0;) {
        const bool consumed = reached[i] && accepts(items[i], code);
        // A repeating item keeps its own position as well as reaching the next one, so "a+" can go
        // on taking letters.
        reached[i] = consumed && items[i].repeats;
        if (consumed)
            reached[i + 1] = true;
    }
}

} // namespace

PatternError SHR_PATTERN_COMPILE(MatchPattern& compiled, std::string_view pattern)
{
    TextCursor text(pattern);
    MatchPattern result;
    result.anchored_at_start = text.skip('^');
    // A "$" is an anchor only as the last character; elsewhere, or after a backslash, it is a
    // literal.
    while (!text.at_end() && text.rest() != "$") {
        Item& item = result.items.emplace_back();
        if (const PatternError error = take_item(text, item); error != PatternError::none)
            return error;
        take_repetition(text, item);
    }
    // The loop ends either at the end of the text or at a final "$", so anything left is the
    // anchor.
    result.anchored_at_end = !text.at_end();
    compiled = std::move(result);
    return PatternError::none;
}

bool SHR_PATTERN_MATCH(std::string_view text, const MatchPattern& compiled)
{
    if (compiled.items.empty() && !compiled.anchored_at_start && !compiled.anchored_at_end)
        return false;

    Positions reached(compiled.items.size() + 1);
    for (std::size_t at = 0;; ++at) {
        // Without "^" a new attempt starts at every character. For "b+$" on "abb", the a leaves
        // nothing, each b sets the last position, and the end of the text returns true.
        if (at == 0 || !compiled.anchored_at_start)
            reached.front() = true;
        pass_optional_items(compiled.items, reached);
        // Testing before stepping keeps text[at] in range, and lets a pattern without "$" stop at
        // its first match.
        if (at == text.size() || (reached.back() && !compiled.anchored_at_end))
            return reached.back();
        step(compiled.items, reached, static_cast<unsigned char>(text[at]));
    }
}

} // namespace kv
