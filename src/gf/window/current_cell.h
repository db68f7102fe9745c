// The current cell of a Gridform window and its editor, for other libraries. Rows and columns count from 1, and
// results are the codes of gf/data/interface.h.
#pragma once

#include "gf/data/interface.h"

namespace kv {

// The column is 0 when only a row is current.
int GFGETCURRENTROWCOL(HWND window, int32_t& row, int& column);
int GFSETCURRENTROWCOL(HWND window, int32_t row, int column);

int GFGETCURRENTTEXT(HWND window, std::string& text);
int GFGETCURRENTTEXTLENGTH(HWND window);
// The text is validated when it is next accepted, as if it had been typed.
int GFSETCURRENTTEXT(HWND window, std::string_view text);

} // namespace kv
