// Writes the model as Gridform source of release 3: the header clause, the bands, the table clause, the
// retained rows, the groups, one clause per object in drawing order, and the sparse clause. Every quoted
// value that the user can type is escaped, so that any text compiles back to itself.
#pragma once

#include "painters/gridform/model.h"

#include <string>
#include <string_view>

namespace kv {

// A tilde before every double quote and every tilde.
std::string dav_quote_string(std::string_view text);

std::string dav_gen_syntax(const DavGridformModel& model);

} // namespace kv
