// Finding what a shared library exports when the letter case of the name has been lost.
#pragma once

#include <string_view>

namespace kv {

// `library` is a dlopen handle. The exact name wins; null when no export matches in any case.
void* find_symbol_ignoring_case(void* library, std::string_view name);

} // namespace kv
