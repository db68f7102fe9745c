// The development environment's profile, korvane.ini in the settings folder, and the profile that a team
// shares. That one has the same layout, and is named by the key SharedProfile of section [kv].
#pragma once

#include <string>
#include <string_view>

namespace kv {

std::string environment_profile_path();
// Empty when the site shares none.
std::string shared_profile_path();

std::string SHR_PROFILE_GET_STRING(std::string_view section, std::string_view key, std::string_view fallback = {});
int SHR_PROFILE_GET_INT(std::string_view section, std::string_view key, int fallback);
std::string SHR_SHARED_PROFILE_GET_STRING(
    std::string_view section, std::string_view key, std::string_view fallback = {});
int SHR_SHARED_PROFILE_GET_INT(std::string_view section, std::string_view key, int fallback);

} // namespace kv
