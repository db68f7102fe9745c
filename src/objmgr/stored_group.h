// A group as the bytes of its compiled library entry.
//
// The form is little-endian and holds no pointers. Reading checks every count, offset, index and
// op-code, and keeps nothing of a group that fails.
#pragma once

#include "objmgr/context.h"

#include <span>

namespace kv {

// Nothing when a table or a pool of the group is too large for the form. `positions` is given for a
// group that goes into an executable: the position there of each group index, or no_group.
std::optional<std::string> ob_group_write(
    ObContext& context, ObGroup& group, std::span<const ObGroupIndex> positions = {});
// Whether the group can be stored; a compile that makes one that cannot has exceeded the script size.
bool ob_group_fits(ObContext& context, ObGroup& group);

enum class ObReadExtent : std::uint8_t {
    Header,  // the version, the time stamps and the compile state, of any release
    Symbols, // also the name and the global symbols
    Whole,
};

struct ObReadResult {
    std::shared_ptr<ObGroup> group; // null unless the status is Done
    ObIoStatus status = ObIoStatus::Done;
};

ObReadResult ob_group_read(std::string_view bytes, ObContextMode mode, ObReadExtent extent = ObReadExtent::Whole);
// Reads the whole group but the members of its classes, which ob_type_desc reads from the bytes, with the
// same checks, when each class is first reached. A class that fails them then ends the program.
ObReadResult ob_group_read_classes_on_demand(std::shared_ptr<const std::string> bytes, ObContextMode mode);

} // namespace kv
