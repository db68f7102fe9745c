// The quick query: a table and some of its columns, picked from the shared connection's catalog, as a
// SELECT statement. Names are quoted as the database wants them, so any name comes out as it is.
#pragma once

#include "platform/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;
struct DbiSession;

// Nothing when the user cancelled or there is no connection. `value` is not used.
std::optional<std::string> FRM_QUICK_QUERY(SysPainterContext& context, HWND owner, LPARAM value);

// "SELECT a, b\nFROM t", each name quoted where it needs it; nothing when a name cannot be written
// safely, as a database without quotes cannot take every name.
std::optional<std::string> frm_quick_select(
    DbiSession& session, std::string_view owner, std::string_view table, std::span<const std::string> columns);

} // namespace kv
