// Atoms: counted 16-bit names for short texts, which ignore case and keep the first spelling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

using ATOM = uint16_t;

// 0 for an empty name, one of over 255 characters, or a full table.
ATOM GlobalAddAtom(std::string_view name);
ATOM GlobalFindAtom(std::string_view name);
std::string GlobalGetAtomName(ATOM atom);
// Balances one GlobalAddAtom.
bool GlobalDeleteAtom(ATOM atom);

} // namespace kv
