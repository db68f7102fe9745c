// The current application's keys in the environment's profile, section "application".
#include "frame/application_profile.h"

#include "frame/services.h"
#include "platform/kernel/text.h"

namespace kv {

namespace {

constexpr std::string_view section = "application";
constexpr std::string_view name_key = "AppName";
constexpr std::string_view library_key = "AppLib";
constexpr std::string_view default_library_key = "DefLib";

} // namespace

// Library and name together make the key, so applications of the same name in two libraries keep
// separate paths. Library "main.pbl" and name "orders" give "$main.pbl(orders)".
std::string pa_search_path_key(std::string_view library, std::string_view name)
{
    return "$" + std::string(library) + "(" + std::string(name) + ")";
}

std::string pa_read_search_path(SysPainterContext& context, std::string_view library, std::string_view name)
{
    return sys_profile_string(&context, section, pa_search_path_key(library, name));
}

void pa_write_search_path(
    SysPainterContext& context, std::string_view library, std::string_view name, std::string_view path)
{
    // "a.pbl;b.pbl  " is stored as "a.pbl;b.pbl;", and a path that already ends in ';' gets no
    // second one. An empty path stays empty, because a lone ';' would no longer look like a
    // missing path to callers that test for empty.
    std::string written(trim_right(path, " "));
    if (!written.empty() && written.back() != ';')
        written += ';';
    SYS_PROFILE_SET_STRING(&context, section, pa_search_path_key(library, name), written);
}

std::string pa_get_default_library(SysPainterContext& context)
{
    return sys_profile_string(&context, section, default_library_key);
}

void pa_set_default_library(SysPainterContext& context, std::string_view library)
{
    SYS_PROFILE_SET_STRING(&context, section, default_library_key, library);
}

// Takes the name before the library, while the search path functions take the library first. All
// are string views, so the compiler does not notice a swap.
void pa_set_application_keys(SysPainterContext& context, std::string_view name, std::string_view library)
{
    SYS_PROFILE_SET_STRING(&context, section, name_key, name);
    SYS_PROFILE_SET_STRING(&context, section, library_key, library);
}

std::string pa_get_application_name(SysPainterContext& context)
{
    return sys_profile_string(&context, section, name_key);
}

std::string pa_get_application_library(SysPainterContext& context)
{
    return sys_profile_string(&context, section, library_key);
}

} // namespace kv
