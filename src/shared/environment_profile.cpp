// Reading the environment's own profile and the shared one.
#include "shared/environment_profile.h"

#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"

namespace kv {

std::string shared_profile_path()
{
    const std::string name = SHR_PROFILE_GET_STRING("kv", "SharedProfile");
    return name.empty() ? name : join_path(GetWindowsDirectory(), name);
}

std::string environment_profile_path()
{
    return settings_path("korvane.ini");
}

std::string SHR_PROFILE_GET_STRING(std::string_view section, std::string_view key, std::string_view fallback)
{
    return GetPrivateProfileString(section, key, fallback, environment_profile_path());
}

int SHR_PROFILE_GET_INT(std::string_view section, std::string_view key, int fallback)
{
    return GetPrivateProfileInt(section, key, fallback, environment_profile_path());
}

std::string SHR_SHARED_PROFILE_GET_STRING(std::string_view section, std::string_view key, std::string_view fallback)
{
    const std::string path = shared_profile_path();
    return path.empty() ? std::string(fallback) : GetPrivateProfileString(section, key, fallback, path);
}

int SHR_SHARED_PROFILE_GET_INT(std::string_view section, std::string_view key, int fallback)
{
    const std::string path = shared_profile_path();
    return path.empty() ? fallback : GetPrivateProfileInt(section, key, fallback, path);
}

} // namespace kv
