// Moving groups and their source between library files and memory.
// A library is open only for the length of one call.
#pragma once

#include "objmgr/stored_group.h"

namespace kv {

ObIoStatus ob_read_entry(
    ObContext& context, std::string_view library, std::string_view entry_name, std::string& content);
ObIoStatus ob_write_entry(
    ObContext& context, std::string_view library, std::string_view entry_name, std::string_view content);
// The names of all entries; none when the library cannot be opened.
std::vector<std::string> ob_list_entries(ObContext& context, std::string_view library);

// The entry's time stamp; none when the library or the entry cannot be had.
std::optional<std::uint32_t> ob_entry_stamp(ObContext& context, std::string_view library, std::string_view entry_name);

// The group is entered in no table.
ObReadResult ob_load_group(ObContext& context, std::string_view library, std::string_view entry_name,
    ObReadExtent extent = ObReadExtent::Whole);
ObIoStatus ob_save_group_entries(ObContext& context, std::string_view library, ObGroupIndex index, bool with_source,
    std::optional<std::string_view> comment = std::nullopt);

// These treat the compiled entry, the source entry and an application's properties entry.
bool ob_copy_group_entries(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library);
bool ob_move_group_entries(
    ObContext& context, std::string_view entry_name, std::string_view from_library, std::string_view to_library);
bool ob_delete_group_entries(ObContext& context, std::string_view library, std::string_view entry_name);

} // namespace kv
