// Data Manipulation: the rows of the sheet's current table in a Gridform preview.
#pragma once

#include "painters/table/model.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

inline constexpr int pdt_command_tabular = 6016;
inline constexpr int pdt_command_freeform = 6022;

// Opens the preview for command 1682 (grid), 6016 (tabular) or 6022 (freeform), replacing `preview` when it is open.
void pdt_data_manipulation(PdtSheet& sheet, HWND window, int command, HWND& preview);
// The SELECT of the table's columns, binary ones left out; none when no column is left.
std::optional<std::string> pdt_data_manipulation_select(PdtSheet& sheet, const PdtTableDef& table, bool long_columns);
// The text of a display format of the session's catalog, by its name.
std::optional<std::string> pdt_format_text_for_name(PdtSheet& sheet, std::string_view name);

} // namespace kv
