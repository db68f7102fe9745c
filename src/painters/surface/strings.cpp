#include "painters/surface/strings.h"

#include "frame/application/current_application.h"
#include "frame/services.h"

namespace kv {

std::string_view kvws_painter_caption(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return "User Object";
    case KvwsPainterKind::Form:
        return "Form";
    default:
        return "Window";
    }
}

std::string kvws_profile_text(
    const KvwsSheet& sheet, std::string_view section, std::string_view key, std::string_view fallback)
{
    return sys_profile_string(sheet.painter_context, section, key, fallback);
}

std::string kvws_default_library(const KvwsSheet& sheet)
{
    std::string library = kvws_profile_text(sheet, "application", "DefLib");
    if (library.empty() && sheet.painter_context && sheet.painter_context->application)
        library = sheet.painter_context->application->library;
    return library;
}

int kvws_profile_int(const KvwsSheet& sheet, std::string_view section, std::string_view key, int fallback)
{
    return SYS_PROFILE_GET_INT(sheet.painter_context, section, key, fallback);
}

std::string kvws_format(std::string_view pattern, std::initializer_list<std::string_view> texts)
{
    std::string out;
    auto next = texts.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next != texts.end())
                out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace kv
