/*
 * Turns a list of profile names into one line of text and back, and looks names up without regard
 * to case. Joining quotes each name and doubles the quotes inside it, so that splitting can tell a
 * comma or quote in a name from a separator: c's is written as 'c''s' and reads back as c's. An
 * empty list gives an empty text, and an empty text an empty list.
 */
#include "painters/shared/profiles/profile_names.h"

#include "platform/kernel/text.h"

#include <algorithm>

namespace kv {

std::string pdx_join_names(std::span<const std::string> names)
{
    std::string value;
    for (const std::string& name : names) {
        if (!value.empty())
            value += ',';
        value += '\'';
        for (const char c : name) {
            value += c;
            if (c == '\'')
                value += '\'';
        }
        value += '\'';
    }
    return value;
}

std::vector<std::string> pdx_split_names(std::string_view value)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && value[at] == ' ')
            ++at;
        std::string name;
        if (at < value.size() && value[at] == '\'') {
            for (++at; at < value.size(); ++at) {
                if (value[at] != '\'') {
                    name += value[at];
                } else if (at + 1 < value.size() && value[at + 1] == '\'') {
                    // Two quotes in a row stand for one in the name; the extra step passes the
                    // second.
                    name += '\'';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            const std::size_t end = std::min(value.find('\'', at), value.size());
            name = value.substr(at, end - at);
            at = end;
        }
        names.push_back(std::move(name));
        // Whatever stands between a closing quote and the next comma is skipped.
        const std::size_t comma = value.find(',', at);
        if (comma == std::string_view::npos)
            break;
        at = comma + 1;
    }
    return names;
}

std::vector<std::string>::const_iterator pdx_find_name(const std::vector<std::string>& names, std::string_view name)
{
    return std::ranges::find_if(names, [&](const std::string& item) { return equals_ignoring_case(item, name); });
}

} // namespace kv
