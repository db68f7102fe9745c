#include "odbc/user_sources.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kv {
namespace {

// Where the driver manager keeps them: the file that ODBCINI names, or else .odbc.ini in the home folder
// that the user's entry in the password database gives.
std::filesystem::path user_sources_file()
{
    if (const char* named = std::getenv("ODBCINI"); named && *named)
        return named;
    const passwd* user = getpwuid(getuid());
    return std::filesystem::path(user && user->pw_dir ? user->pw_dir : "/home") / ".odbc.ini";
}

} // namespace

OdbUserSourcesLook::OdbUserSourcesLook()
    : file_(user_sources_file())
{
    std::error_code ignored;
    was_there_ = std::filesystem::exists(file_, ignored) || ignored;
}

OdbUserSourcesLook::~OdbUserSourcesLook()
{
    if (was_there_)
        return;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file_, ignored) && std::filesystem::file_size(file_, ignored) == 0 && !ignored)
        std::filesystem::remove(file_, ignored);
}

} // namespace kv
