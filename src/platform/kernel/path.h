// Paths as the system holds them: Windows-1252 text of any length, in which '\' is accepted for '/'.
// There are no drives. `native_path` is the one way from such a path to the operating system.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// The UTF-8 name to hand to the operating system. Each component that does not exist as written is
// looked for ignoring case; one that is still not found is kept, so a new file gets the case given.
std::string native_path(std::string_view path);
// The way back, for a name that came from the operating system. A name that Windows-1252 cannot
// hold keeps its UTF-8 bytes, which `native_path` still finds.
std::string path_from_native(std::string_view native);

// Absolute, with '/' and without "." or "..", in the case that the existing components have.
std::string full_path(std::string_view path);

// These only look at the text. For "a/b.txt": "a", "b.txt", "b" and ".txt".
std::string_view path_folder(std::string_view path);
std::string_view path_file_name(std::string_view path);
std::string_view path_stem(std::string_view path);
std::string_view path_extension(std::string_view path);
bool is_absolute_path(std::string_view path);
// An absolute `name` stands alone.
std::string join_path(std::string_view folder, std::string_view name);

// '*' and '?', ignoring case. "*.*" matches every name.
bool matches_wildcard(std::string_view name, std::string_view pattern);
bool has_wildcard(std::string_view pattern);

std::string current_folder();
bool set_current_folder(std::string_view path);

// $XDG_CONFIG_HOME/korvane, which holds WIN.INI and the user's profiles. It is made on first write.
std::string GetWindowsDirectory();
std::string settings_path(std::string_view file_name);

std::string temporary_folder();

} // namespace kv
