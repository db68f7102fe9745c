// The environment's profile, korvane.ini in the user's settings folder. The shared routines read the
// same file (SHR_PROFILE_GET_STRING), so there is one place for every setting. Only its owner may
// read it, and a write replaces it whole, so that a crash leaves either the old file or the new one.
#include "frame/services.h"

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "shared/environment_profile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

// The profile is the user's alone: it is made so before anything is written into it, and a write
// keeps the mode of the file it replaces.
bool make_private(const std::string& path)
{
    const std::string native = native_path(path);
    struct stat status{};
    if (stat(native.c_str(), &status) == 0)
        return (status.st_mode & 0777) == 0600 || chmod(native.c_str(), 0600) == 0;
    make_folders(std::string(path_folder(path)));
    const int made = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made < 0)
        return errno == EEXIST;
    return close(made) == 0;
}

} // namespace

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
    const std::string path = environment_profile_path();
    return make_private(path) && WritePrivateProfileString(section, key, text, path);
}

} // namespace kv
