// Where the objects of a Gridform window lie, for other libraries. Results are the codes of gf/data/interface.h.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

namespace kv {

// Moves an object into a band, before or behind the others there. An unknown band name keeps its band.
int GFPOSITION(HWND window, std::string_view object, std::string_view band, bool to_front);

// A name, a tab and a row; 1 on success. The text is empty when no named object is there.
int GFGETBANDUNDERMOUSE(HWND window, std::string& text);
int GFGETOBJECTUNDERMOUSE(HWND window, std::string& text);

// Makes a point of the client area relative to the object's corner in that row.
int GFCLIENTTOOBJECT(HWND window, std::string_view object, POINT& point, int32_t row);

} // namespace kv
