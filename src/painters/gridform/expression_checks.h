// Checking an expression the user typed against the table's columns, without compiling the Gridform.
#pragma once

#include "painters/gridform/model.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class DavExpressionKind { compute, filter };

struct DavCheckedExpression {
    bool ok = false;
    std::string error;
    int result_type = 1; // 1 string (also a boolean), 2 number, 3 datetime, 5 time
};

// With `groups` the aggregates may name group levels up to that count.
DavCheckedExpression dav_verify_expression(
    const DavTableDesc& table, std::string_view text, DavExpressionKind kind, int groups = 0);

} // namespace kv
