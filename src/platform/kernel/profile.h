// Profiles: INI files of [section] headers and key=value lines. Names ignore case. Reads are cached
// and see changes made by others; a write replaces the file in one step and keeps its comments.
//
// A file name without a folder means the current folder, unless only the settings folder has it.
// WIN.INI is always the one in the settings folder, and has working defaults for what it lacks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::string_view win_ini = "win.ini";

// The value comes without surrounding blanks and without one pair of surrounding quotes.
std::optional<std::string> find_profile_string(std::string_view section, std::string_view key, std::string_view file);
std::string GetPrivateProfileString(
    std::string_view section, std::string_view key, std::string_view fallback, std::string_view file);
// The value's leading whole number; 0 when it has none; `fallback` when it is absent or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback, std::string_view file);
std::vector<std::string> profile_keys(std::string_view section, std::string_view file = win_ini);
std::vector<std::string> profile_sections(std::string_view file);

// Without a value the key is removed; without a key, the section.
bool WritePrivateProfileString(std::string_view section, std::optional<std::string_view> key,
    std::optional<std::string_view> value, std::string_view file);

std::string GetProfileString(std::string_view section, std::string_view key, std::string_view fallback = {});
int GetProfileInt(std::string_view section, std::string_view key, int fallback);
bool WriteProfileString(
    std::string_view section, std::optional<std::string_view> key, std::optional<std::string_view> value);

// Changes whenever this process writes a profile or finds one changed, for those who cache values.
unsigned profile_generation();

// Lets the printing layer supply WIN.INI's [devices], which is only worked out when it is read.
struct ProfileEntry {
    std::string key;
    std::string value;
};
void supply_win_ini_section(std::string_view section, std::vector<ProfileEntry> (*entries)());

} // namespace kv
