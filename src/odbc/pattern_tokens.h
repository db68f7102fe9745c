// The tokens of a syntax pattern, such as "DROP TABLE &TableOwner.&TableName" or
// "CREATE TABLE &TableName (::ColumnElement[, ::ColumnElement]...)".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class OdbTokenKind : std::uint8_t {
    Text, // a word, a punctuation mark or a comment
    Parameter,
    Element,
    Quoted,
    DotAfterParameter,
};

struct OdbPatternToken {
    OdbTokenKind kind = OdbTokenKind::Text;
    std::string text;   // a parameter's or an element's name comes without its mark
    char separator = 0; // of the repeat clause, if there is one
    bool blank_after = false;
};

// Nothing when the pattern is malformed.
std::optional<std::vector<OdbPatternToken>> odb_tokenize_pattern(std::string_view pattern);

} // namespace kv
