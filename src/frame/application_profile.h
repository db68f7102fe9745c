// The current application's keys in the environment's profile.
#pragma once

#include <string>
#include <string_view>

namespace kv {

struct SysPainterContext;

std::string pa_search_path_key(std::string_view library, std::string_view name);
std::string pa_read_search_path(SysPainterContext& context, std::string_view library, std::string_view name);
std::string pa_get_default_library(SysPainterContext& context);
void pa_set_default_library(SysPainterContext& context, std::string_view library);
// A path is written with each library followed by ';', the last one too.
void pa_write_search_path(
    SysPainterContext& context, std::string_view library, std::string_view name, std::string_view path);
void pa_set_application_keys(SysPainterContext& context, std::string_view name, std::string_view library);
std::string pa_get_application_name(SysPainterContext& context);
std::string pa_get_application_library(SysPainterContext& context);

} // namespace kv
