// A built executable: the runner program, a library's bytes, and a trailer that gives their length.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/library.h"

namespace kv {

struct ExecutableParts {
    std::string runner; // left empty when the file is only to be read
    std::string library;
};

// Empty when the file is no built executable.
std::optional<ExecutableParts> read_executable(std::string_view path, LibraryMode mode);
// Replaces the file in one step, so a program that is running from it is not disturbed.
LmiResult write_executable(std::string_view path, std::string_view runner, ByteSpan library);

} // namespace kv
