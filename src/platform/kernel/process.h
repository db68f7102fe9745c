// Starting other programs. No shell is involved, so no character of a command has a hidden meaning.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Answers of WinExec. Everything from `exec_started` up is success.
inline constexpr unsigned exec_file_not_found = 2;
inline constexpr unsigned exec_access_denied = 5;
inline constexpr unsigned exec_invalid_program = 11;
inline constexpr unsigned exec_started = 33;

// Blanks separate the arguments; double quotes hold one together.
std::vector<std::string> split_command_line(std::string_view command_line);

// Starts the program, found by its path, in the current folder or along PATH, and does not wait for
// it. How its window first shows is the desktop's choice, whatever `show` asks.
unsigned WinExec(std::string_view command_line, int show = 1);
// The same, for arguments that are already apart and in UTF-8.
unsigned start_program(std::span<const std::string> native_arguments);

} // namespace kv
