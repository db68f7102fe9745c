// What the engine's operations need of the user's desktop: boxes, help and temporary files.
#pragma once

#include "gf/definition/instance.h"

namespace kv {

HINSTANCE gf_module();

// The outermost ancestor, or the first that is a pop-up.
HWND gf_get_top_window(HWND window, bool stop_at_popup);

// Both carry the definition's message title, and throw GfEscape when the window is destroyed meanwhile.
int gf_message_box(GfInstance& instance, std::string_view text, unsigned type); // task-modal
void gf_show_error_dialog(GfInstance& instance, std::string_view text);         // for texts of any length

// False without a help file. Without a key, the definition's own is used.
bool gf_show_help(const GfInstance& instance, const GfText& key);

// A new empty file that only the user can read; the caller removes it. Empty on failure.
std::string gf_temp_file_name();

} // namespace kv
