// Column references in the text of a validation rule or its message: "@" and a name of letters, digits and "_",
// outside single and double quotes, where "~" hides the character after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct PdtRuleScan {
    std::optional<std::string> first; // the first column named
    std::string converted;            // every reference to it written as #1
    bool second_column = false;       // another column is named too
};

PdtRuleScan pdt_scan_rule(std::string_view text);
std::optional<std::string> pdt_rule_first_reference(std::string_view text);
// The text with its column written as #1; none when it names two columns.
std::optional<std::string> pdt_rule_convert(std::string_view text);

} // namespace kv
