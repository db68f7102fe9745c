// The commands of the korvane program.
#pragma once

#include <span>
#include <string>

namespace kv {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;

// `arguments` are those behind the program's name, in UTF-8. Answers the exit status; errors go to
// standard error.
int run_korvane(std::span<const std::string> arguments);

} // namespace kv
