// The database painter's texts.
#pragma once

#include <string_view>

namespace kv::pdt_text {

inline constexpr std::string_view database_caption = "Database";
inline constexpr std::string_view partially_updated =
    "Table has been partially updated. Due to this vendor's inability to rollback, the dialog has to be terminated";
inline constexpr std::string_view format_changed = "Format %s was changed by another user. ";        // 6482
inline constexpr std::string_view press_ok_or_cancel = " Press OK to continue, Cancel to rollback."; // 6481
inline constexpr std::string_view retrieving_dictionary = "Retrieving dictionary information. . .";  // 6365
inline constexpr std::string_view no_log_file = "The activity log file could not be created.";

} // namespace kv::pdt_text
