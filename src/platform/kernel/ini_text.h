// The text of one INI file, held line by line so that an edit leaves the other lines as they were.
// Only a ';' that starts a line begins a comment. Of equal sections or keys the first counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class IniText {
public:
    explicit IniText(std::string_view text = {});

    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;

    void set(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section, std::string_view key);
    void remove(std::string_view section);

    std::string text() const;

private:
    struct Line {
        std::string key; // empty for comments and blank lines
        std::string text;
    };
    struct Section {
        std::string name;
        std::string header;
        std::vector<Line> lines;
    };

    const Section* find_section(std::string_view name) const;
    Section* find_section(std::string_view name);

    std::vector<Line> preamble_;
    std::vector<Section> sections_;
    std::string_view line_end_ = "\n";
};

} // namespace kv
