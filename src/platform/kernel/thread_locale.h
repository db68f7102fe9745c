// A thread's own locale. The windowing library sets the process's locale to the user's while it opens the
// keyboard's input method, on the thread that opens the display, and sets it back some milliseconds later.
// Meanwhile every other thread that follows the process's locale would print and read numbers with the user's
// decimal comma: a driver binding a parameter or reading a column, or the font library reading its
// configuration. A thread that keeps a locale of its own is not touched by that; keeping one costs nothing.
#pragma once

namespace kv {

// This thread keeps the C locale, which the program always has, until follow_process_locale.
void keep_c_locale();
// This thread follows the process's locale again.
void follow_process_locale();

} // namespace kv
