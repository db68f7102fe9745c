// ASCII case, trimming, and labels made from names.
#include "shared/strings.h"

#include <algorithm>

namespace kv {

// Offers case changes, comparison, trimming and line-end conversion on byte strings. Comparison
// folds ASCII letters only, and the equality, prefix and suffix tests all rest on ascii_icompare.
// Label making instead uses the platform's case mapping, so national letters change case there.
std::string ascii_lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ascii_lower(c);
    return result;
}

std::string ascii_upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ascii_upper(c);
    return result;
}

int ascii_icompare(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII. Folding to lower case puts
        // "_" before the letters.
        const int order = static_cast<unsigned char>(ascii_lower(a[i])) - static_cast<unsigned char>(ascii_lower(b[i]));
        if (order != 0)
            return order;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ascii_iequals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ascii_icompare(a, b) == 0;
}

bool ascii_istarts_with(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix fails on length.
    return ascii_iequals(text.substr(0, prefix.size()), prefix);
}

bool ascii_iends_with(std::string_view text, std::string_view suffix)
{
    // The length test comes first because the subtraction would wrap around.
    return text.size() >= suffix.size() && ascii_iequals(text.substr(text.size() - suffix.size()), suffix);
}

void SHR_STR_TRIM(std::string& text, char padding)
{
    while (text.ends_with(padding))
        text.pop_back();
}

std::string SHR_STR_MAKE_LABEL(std::string_view name)
{
    std::string label;
    for (const char c : name) {
        // Looks at the label, where an underscore is already a blank: "EMP_id" gives "Emp Id".
        const bool starts_word = label.empty() || is_space(label.back());
        if (c == '_')
            label += ' ';
        else
            label += starts_word ? AnsiUpper(c) : AnsiLower(c);
    }
    return label;
}

std::string with_crlf(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF that already has its CR is left alone, so converting twice changes nothing more.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            result += '\r';
        result += text[i];
    }
    return result;
}

} // namespace kv
