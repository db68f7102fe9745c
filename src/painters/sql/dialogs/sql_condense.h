// SQL text on one line, as a criterion shows a nested select.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Each run of blanks, tabs and line breaks outside quotes becomes one blank, and none is left at either end.
// Quoted texts and double-quoted names stay as they are.
std::string pdv_condense_sql(std::string_view sql);

} // namespace kv
