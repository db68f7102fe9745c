// The MicroHelp line at the foot of an MDI frame.
#pragma once

#include "rtfunc/windows/registry.h"

namespace kv {

// A frame of type MDIHelp gets a line that fits its font; any other, the height that its client asks for.
void fn_init_microhelp(FnEntry& frame);
// On the window's frame. An empty text shows the default one. False when there is no such line.
bool fn_set_microhelp(const FnEntryRef& window, std::string_view text);
void fn_paint_microhelp(const FnEntry& frame, HDC dc);

} // namespace kv
