// The fixed spellings of the script language: its keywords and its operators.
#pragma once

#include "compiler/script_grammar.h"

#include <optional>
#include <span>
#include <string_view>

namespace kv {

struct CmSpelling {
    std::string_view text;
    CmToken token;
};

// The word must be in lower case.
std::optional<CmToken> cm_lookup_keyword(std::string_view word);

// Each operator stands before those that it begins with, so the first match is the longest.
std::span<const CmSpelling> cm_operators();

} // namespace kv
