// Copies what has happened to a window back into its object's attributes and its record.
#pragma once

#include "rtfunc/windows/events.h"

namespace kv {

void fn_update_position_attributes(const FnEntry& entry);
void fn_update_size_attributes(const FnEntry& entry);
void fn_update_visible_attribute(const FnEntry& entry, bool shown);
// The state is that of BM_SETCHECK.
void fn_set_check_attribute(const FnEntry& button, int state);
void fn_set_text_attribute(const FnEntry& control, std::string text);

// Checks a radio button and unchecks the others of its group. False when it has no group.
bool fn_check_radio_group(const FnControlRecord& radio_button);

} // namespace kv
