// Parsing, editing and writing back the lines of an INI file.
#include "platform/kernel/ini_text.h"

#include "platform/kernel/text.h"

#include <algorithm>
#include <utility>

namespace kv {
namespace {

// Splits INI text into a preamble and sections of lines, each kept whole beside its parsed key, so
// lookups compare keys while text() writes back the stored lines. Values are not stored apart but
// cut out of the line on each find(). Edits change these lines in memory only, and a caller gets
// the result from text().
std::string_view key_of(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == std::string_view::npos)
        return {};
    return trim(line.substr(0, equals));
}

std::string_view value_of(std::string_view line)
{
    const std::string_view value = trim(line.substr(line.find('=') + 1));
    // Two characters at least, so that a lone quote is not taken for both ends. Trimming comes
    // first, so k = " a " yields the value with its inner spaces.
    const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// A line break inside a name or value would start an entry of its own.
std::string on_one_line(std::string_view text)
{
    std::string line(text);
    std::ranges::replace_if(line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

auto has_key(std::string_view key)
{
    // An empty key matches nothing, or it would hit comments and blank lines, whose key is empty
    // too. The lambda holds only a view, so the key's text must outlive it.
    return [key = trim(key)](const auto& line) { return !key.empty() && equals_ignoring_case(line.key, key); };
}

} // namespace

IniText::IniText(std::string_view text)
{
    if (text.empty())
        return;
    if (text.find("\r\n") != std::string_view::npos)
        line_end_ = "\r\n";
    // Otherwise the final line end would count as one more, empty line, and text() would write it
    // out.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    for (std::string_view raw : split(text, '\n')) {
        const std::string whole(trim_right(raw, "\r"));
        const std::string_view line = trim(raw);
        if (line.starts_with('[')) {
            // For "[Main]" the bracket is at 5, so 4 characters are taken; with no bracket the
            // rest of the line is the name.
            sections_.push_back({std::string(trim(line.substr(1, line.find(']') - 1))), whole, {}});
            continue;
        }
        auto& lines = sections_.empty() ? preamble_ : sections_.back().lines;
        lines.push_back({std::string(key_of(line)), whole});
    }
}

const IniText::Section* IniText::find_section(std::string_view name) const
{
    name = trim(name);
    const auto found = std::ranges::find_if(sections_, [&](auto& s) { return equals_ignoring_case(s.name, name); });
    return found == sections_.end() ? nullptr : &*found;
}

IniText::Section* IniText::find_section(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).find_section(name));
}

std::optional<std::string_view> IniText::find(std::string_view section, std::string_view key) const
{
    const Section* found = find_section(section);
    if (!found)
        return std::nullopt;
    const auto line = std::ranges::find_if(found->lines, has_key(key));
    if (line == found->lines.end())
        return std::nullopt;
    // A view into the stored line, to be copied before the next edit.
    return value_of(line->text);
}

std::vector<std::string> IniText::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* found = find_section(section)) {
        for (const Line& line : found->lines) {
            if (!line.key.empty())
                names.push_back(line.key);
        }
    }
    return names;
}

std::vector<std::string> IniText::sections() const
{
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

void IniText::set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string section_name = on_one_line(trim(section));
    const std::string name = on_one_line(trim(key));
    Section* found = find_section(section_name);
    if (!found) {
        if (!sections_.empty() && !sections_.back().lines.empty() && !sections_.back().lines.back().text.empty())
            sections_.back().lines.emplace_back();
        found = &sections_.emplace_back(Section{section_name, '[' + section_name + ']', {}});
    }

    auto& lines = found->lines;
    auto line = std::ranges::find_if(lines, has_key(name));
    if (line == lines.end()) {
        // New entries go after the last line with a key, ahead of trailing blanks and comments:
        // adding k to "x=1", "" gives "x=1", "k=v", "". With no keyed line, base() is begin(),
        // right under the header.
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return !l.key.empty(); });
        line = lines.insert(last.base(), {name, {}});
    }
    // An existing key keeps its spelling, but spaces around '=' and quotes are lost.
    line->text = line->key + '=' + on_one_line(value);
}

void IniText::remove(std::string_view section, std::string_view key)
{
    // Duplicates of the key in this section go too, so that no later one takes effect.
    if (Section* found = find_section(section))
        std::erase_if(found->lines, has_key(key));
}

void IniText::remove(std::string_view section)
{
    std::erase_if(sections_, [&](const Section& s) { return equals_ignoring_case(s.name, trim(section)); });
}

std::string IniText::text() const
{
    std::string result;
    for (const Line& line : preamble_)
        result.append(line.text).append(line_end_);
    for (const Section& section : sections_) {
        result.append(section.header).append(line_end_);
        for (const Line& line : section.lines)
            result.append(line.text).append(line_end_);
    }
    return result;
}

} // namespace kv
