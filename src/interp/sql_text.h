// Writing the values of host variables into the text of a statement.
#pragma once

#include "dbi/session.h"
#include "objmgr/value.h"

#include <span>

namespace kv {

// The "?" markers outside quotes and comments.
std::vector<DbiTextSpan> rtdb_find_markers(std::string_view text);

// Replaces each placeholder, in order, by the literal for the value of the same number. With `binary`, a blob that is
// not null becomes a "?" marker instead, and its bytes are added to `binary`: a blob as text would end at its first
// zero byte.
std::string rtdb_substitute_host_vars(DbiSession& session, std::string_view text,
    std::span<const DbiTextSpan> placeholders, std::span<const OtValue> values,
    std::vector<std::string>* binary = nullptr);

} // namespace kv
