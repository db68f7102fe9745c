// Blocks of bytes behind a 16-bit handle, for data that must travel in half a message parameter.
// Anything else is better held in a string or a vector.
#pragma once

#include "platform/types.h"

#include <span>
#include <string_view>

namespace kv {

// Zero-filled, or a copy of `bytes`.
HGLOBAL GlobalAlloc(std::size_t size);
HGLOBAL GlobalAlloc(std::string_view bytes);
bool GlobalReAlloc(HGLOBAL block, std::size_t size);
// Valid until the block is resized or freed; empty for a stale handle.
std::span<char> GlobalLock(HGLOBAL block);
std::string_view global_bytes(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
bool GlobalFree(HGLOBAL block);

} // namespace kv
