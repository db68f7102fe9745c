// The scan of a rule's text, one pass in four states: plain text, inside single quotes, inside double quotes, and a
// name after "@".
#include "painters/table/rule_text.h"

#include "platform/kernel/text.h"

#include <cctype>

namespace kv {
namespace {

bool is_name_character(char c)
{
    // The cast keeps bytes above 127 from reaching isalnum as negative values, which would be
    // undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

PdtRuleScan pdt_scan_rule(std::string_view text)
{
    PdtRuleScan scan;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Tested ahead of the quote states, so an escaped quote neither opens nor closes a string.
        // Both characters are kept; a "~" that ends the text is copied as plain.
        if (c == '~' && at + 1 < text.size()) {
            scan.converted += text.substr(at, 2);
            ++at;
            continue;
        }
        if (quote) {
            if (c == quote)
                quote = 0;
            scan.converted += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            scan.converted += c;
            continue;
        }
        if (c != '@') {
            scan.converted += c;
            continue;
        }
        std::size_t end = at + 1;
        while (end < text.size() && is_name_character(text[end]))
            ++end;
        const std::string name(text.substr(at + 1, end - at - 1));
        if (name.empty()) {
            scan.converted += c;
            continue;
        }
        // Names match whatever their case: "@Qty > 0 and @qty < 9" becomes "#1 > 0 and #1 < 9",
        // and first keeps "Qty".
        if (!scan.first)
            scan.first = name;
        else if (!equals_ignoring_case(*scan.first, name))
            scan.second_column = true;
        scan.converted += "#1";
        // The loop's own increment then lands on the character after the name.
        at = end - 1;
    }
    return scan;
}

} // namespace kv

namespace kv {

std::optional<std::string> pdt_rule_first_reference(std::string_view text)
{
    return pdt_scan_rule(text).first;
}

std::optional<std::string> pdt_rule_convert(std::string_view text)
{
    PdtRuleScan scan = pdt_scan_rule(text);
    // The scan writes both columns as #1, so its text no longer tells them apart.
    if (scan.second_column)
        return std::nullopt;
    return std::move(scan.converted);
}

} // namespace kv
