// One step of a spin, within its range. Nothing here needs a window.
#pragma once

#include "edit/typing.h"

namespace kv {

struct SpinSettings {
    int increment = 0;
    std::string range; // "lower~upper", where either side may be empty, or "lower"
};

// Steps a number as a whole, and of a date or time the part at the caret; selects what was stepped.
void kve_spin_field(const KveMask& mask, const SpinSettings& spin, bool up, MaskField& field);

// One side of a range; nothing when it is no date or time of the mask's type.
std::optional<ShrDateTime> kve_read_bound(const KveMask& mask, std::string_view text);
// Compares the halves that both have and that the mask's type uses.
bool kve_is_later(const KveMask& mask, const ShrDateTime& a, const ShrDateTime& b);

} // namespace kv
