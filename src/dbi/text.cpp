// Word comparison, replacement, and the library's string table.
#include "dbi/text.h"

#include "platform/kernel/text.h"

#include <utility>

namespace kv {
namespace {

constexpr std::pair<int, std::string_view> strings[] = {
    {DBI_STRING_YES, "Yes"},
    {DBI_STRING_NO, "No"},
    {DBI_STRING_LEFT, "left"},
    {DBI_STRING_RIGHT, "right"},
    {DBI_STRING_CENTER, "center"},
    {DBI_STRING_ANY_CASE, "Any"},
    {DBI_STRING_UPPER, "UPPER"},
    {DBI_STRING_LOWER, "lower"},
    {DBI_STRING_STRING, "string"},
    {DBI_STRING_NUMBER, "number"},
    {DBI_STRING_DATE, "date"},
    {DBI_STRING_TIME, "time"},
    {DBI_STRING_DATETIME, "datetime"},
};

constexpr std::string_view color_names[] = {
    "System", "Black", "White", "Red", "Green", "Blue", "Yellow", "Magenta", "Cyan"};

bool separates_words(char c)
{
    return c == ',' || is_space(c);
}

} // namespace

bool DBI_DOCOMPARE(std::string_view text, std::size_t position, std::string_view word)
{
    if (position > text.size())
        return false;
    if (word.size() == 1)
        return starts_with_ignoring_case(text.substr(position), word);
    return (position == 0 || separates_words(text[position - 1])) && DBI_DOCOMPAREFIRST(text.substr(position), word);
}

bool DBI_DOCOMPAREFIRST(std::string_view text, std::string_view word)
{
    return starts_with_ignoring_case(text, word) && (text.size() == word.size() || separates_words(text[word.size()]));
}

std::string DBI_SEARCHREPLACE(
    std::string_view text, std::string_view search, std::string_view replacement, std::string_view exception)
{
    if (search.empty())
        return std::string(text);
    std::string replaced;
    while (!text.empty()) {
        if (text.starts_with(search)) {
            replaced += replacement;
            text.remove_prefix(search.size());
            continue;
        }
        const bool at_exception = text.front() == search.front() && !exception.empty() && text.starts_with(exception);
        const std::size_t kept = at_exception ? exception.size() : 1;
        replaced += text.substr(0, kept);
        text.remove_prefix(kept);
    }
    return replaced;
}

std::string DBI_CTRLCHARS2TEXT(std::string_view text)
{
    std::string stored = DBI_SEARCHREPLACE(text, "~", "~~");
    stored = DBI_SEARCHREPLACE(stored, "\n", "~n");
    return DBI_SEARCHREPLACE(stored, "\r", "~r");
}

std::string DBI_TEXT2CTRLCHARS(std::string_view text)
{
    std::string shown = DBI_SEARCHREPLACE(text, "~r", "\r", "~~");
    shown = DBI_SEARCHREPLACE(shown, "~n", "\n", "~~");
    return DBI_SEARCHREPLACE(shown, "~~", "~");
}

std::string DBI_FILLBLANKS(std::size_t count)
{
    return std::string(count, ' ');
}

std::string_view DBI_LOADSTRING(int id)
{
    for (const auto& [string_id, text] : strings) {
        if (string_id == id)
            return text;
    }
    const int color = id - DBI_STRING_FIRST_COLOR;
    return color >= 0 && color < std::ssize(color_names) ? color_names[color] : std::string_view();
}

std::string_view DBI_GETKVTYPESTRING(int id)
{
    return DBI_LOADSTRING(id);
}

} // namespace kv
