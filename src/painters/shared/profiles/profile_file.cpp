// Profile access for the database profiles. Before the first write the environment's profile is made
// with mode 0600, and later writes keep that mode, since the file is replaced in one step.
#include "painters/shared/profiles/profile_file.h"

#include "frame/services.h"
#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/profile.h"
#include "shared/environment_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

std::string path_of(PdxProfileFile file)
{
    return file == PdxProfileFile::local ? environment_profile_path() : shared_profile_path();
}

void make_private(const std::string& path)
{
    make_folders(path_folder(path));
    const std::string native = native_path(path);
    const int descriptor = open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;
    fchmod(descriptor, 0600);
    close(descriptor);
}

// The reader takes off surrounding blanks and one pair of quotes, so a value that has them is written
// inside double quotes, which it then takes off instead.
std::string as_written(std::string_view value)
{
    const auto needs_shield = [](char c) { return c == ' ' || c == '\'' || c == '"'; };
    if (value.empty() || !(needs_shield(value.front()) || needs_shield(value.back())))
        return std::string(value);
    return '"' + std::string(value) + '"';
}

} // namespace

std::string pdx_profile_string(
    PdxProfileFile file, std::string_view section, std::string_view key, std::string_view fallback)
{
    const std::string path = path_of(file);
    return path.empty() ? std::string(fallback) : GetPrivateProfileString(section, key, fallback, path);
}

int pdx_profile_int(PdxProfileFile file, std::string_view section, std::string_view key, int fallback)
{
    const std::string path = path_of(file);
    return path.empty() ? fallback : GetPrivateProfileInt(section, key, fallback, path);
}

std::vector<std::string> pdx_profile_keys(PdxProfileFile file, std::string_view section)
{
    const std::string path = path_of(file);
    return path.empty() ? std::vector<std::string>() : profile_keys(section, path);
}

void pdx_set_profile_string(std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    const std::string path = environment_profile_path();
    make_private(path);
    if (!value) {
        SYS_PROFILE_SET_STRING(nullptr, section, key, std::nullopt);
        return;
    }
    SYS_PROFILE_SET_STRING(nullptr, section, key, as_written(*value));
}

void pdx_delete_section(std::string_view section)
{
    SYS_PROFILE_SET_STRING(nullptr, section, std::nullopt, std::nullopt);
}

bool pdx_breaks_profile_line(std::string_view name)
{
    return name.find_first_of("]\r\n") != std::string_view::npos;
}

} // namespace kv
