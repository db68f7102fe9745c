// The environment's profile, korvane.ini in the user's settings folder. The shared routines read the
// same file (SHR_PROFILE_GET_STRING), so there is one place for every setting.
#include "frame/services.h"

#include "platform/kernel/profile.h"
#include "shared/environment_profile.h"

namespace kv {

int SYS_PROFILE_GET_INT(const SysPainterContext*, std::string_view section, std::string_view key, int fallback)
{
    return static_cast<std::int16_t>(GetPrivateProfileInt(section, key, fallback, environment_profile_path()));
}

int SYS_PROFILE_GET_STRING(const SysPainterContext*, std::string_view section, std::optional<std::string_view> key,
    std::string_view fallback, std::string& value)
{
    value.clear();
    if (key) {
        value = GetPrivateProfileString(section, *key, fallback, environment_profile_path());
    } else {
        for (const std::string& name : profile_keys(section, environment_profile_path()))
            value += name + '\0';
    }
    return static_cast<int>(value.size());
}

std::string sys_profile_string(
    const SysPainterContext* context, std::string_view section, std::string_view key, std::string_view fallback)
{
    std::string value;
    SYS_PROFILE_GET_STRING(context, section, key, fallback, value);
    return value;
}

bool SYS_PROFILE_SET_STRING(const SysPainterContext*, std::string_view section, std::optional<std::string_view> key,
    std::optional<std::string_view> text)
{
    return WritePrivateProfileString(section, key, text, environment_profile_path());
}

} // namespace kv
