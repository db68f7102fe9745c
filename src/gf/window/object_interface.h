// The exported functions that concern where objects are. All answer -5 for a window that is no Gridform.
#pragma once

#include "platform/types.h"

#include <string>
#include <string_view>

namespace kv {

// Puts an object in front of, or behind, the others of a band. An empty or unknown band name, and "summary", stand
// for the band it is in. 0, or -5 for an unknown object.
int GFPOSITION(HWND window, std::string_view object, std::string_view band, bool to_front);

// The name, a tab and the row; for the second, nothing when no named object is there. Both answer 1.
int GFGETBANDUNDERMOUSE(HWND window, std::string& text);
int GFGETOBJECTUNDERMOUSE(HWND window, std::string& text);

// Makes a client point relative to the object's corner in that row, from 1. 0, or -6 for an unknown object.
int GFCLIENTTOOBJECT(HWND window, std::string_view object, POINT& point, int32_t row);

} // namespace kv
