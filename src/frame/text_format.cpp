// printf's way with the painters' string-table texts. The arguments are typed, so a pattern that
// asks for more than it is given, or for a number where it has a text, never reads past them.
#include "frame/services.h"

#include "platform/kernel/module.h"

#include <fmt/format.h>

namespace kv {
namespace {

struct Conversion {
    bool left = false;
    char pad = ' ';
    int width = 0;
    int precision = -1;
    char kind = 0;
};

// Reads the flags, width, precision and size of one conversion; `at` is past the '%'.
Conversion read_conversion(std::string_view pattern, std::size_t& at)
{
    Conversion conversion;
    for (; at < pattern.size() && (pattern[at] == '-' || pattern[at] == '0'); ++at)
        pattern[at] == '-' ? conversion.left = true : conversion.pad = '0';
    for (; at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; ++at)
        conversion.width = conversion.width * 10 + (pattern[at] - '0');
    if (at < pattern.size() && pattern[at] == '.') {
        conversion.precision = 0;
        for (++at; at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; ++at)
            conversion.precision = conversion.precision * 10 + (pattern[at] - '0');
    }
    while (at < pattern.size() && (pattern[at] == 'l' || pattern[at] == 'h'))
        ++at;
    if (at < pattern.size())
        conversion.kind = pattern[at++];
    return conversion;
}

long long number_of(const SysTextArg& argument)
{
    const long long* number = std::get_if<long long>(&argument.value);
    return number ? *number : 0;
}

std::string text_of(const SysTextArg& argument)
{
    const std::string* text = std::get_if<std::string>(&argument.value);
    return text ? *text : std::to_string(number_of(argument));
}

std::string converted(const Conversion& conversion, const SysTextArg* argument)
{
    if (!argument)
        return {};
    switch (conversion.kind) {
    case 's': {
        std::string text = text_of(*argument);
        if (conversion.precision >= 0 && static_cast<std::size_t>(conversion.precision) < text.size())
            text.resize(conversion.precision);
        return text;
    }
    case 'c':
        return std::string(1, static_cast<char>(number_of(*argument)));
    case 'd':
    case 'i':
        return std::to_string(number_of(*argument));
    case 'u':
        return std::to_string(static_cast<std::uint32_t>(number_of(*argument)));
    case 'x':
        return fmt::format("{:x}", static_cast<std::uint32_t>(number_of(*argument)));
    case 'X':
        return fmt::format("{:X}", static_cast<std::uint32_t>(number_of(*argument)));
    default:
        return {};
    }
}

std::string padded(std::string text, const Conversion& conversion)
{
    const auto width = static_cast<std::size_t>(conversion.width);
    if (text.size() >= width)
        return text;
    if (conversion.left)
        return text + std::string(width - text.size(), ' ');
    return std::string(width - text.size(), conversion.pad) + text;
}

} // namespace

std::string sys_format_text(std::string_view pattern, SysTextArgs arguments)
{
    std::string text;
    auto next = arguments.begin();
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern[at] != '%') {
            text += pattern[at++];
            continue;
        }
        ++at;
        if (at < pattern.size() && pattern[at] == '%') {
            text += '%';
            ++at;
            continue;
        }
        const Conversion conversion = read_conversion(pattern, at);
        const SysTextArg* argument = next != arguments.end() ? &*next++ : nullptr;
        text += padded(converted(conversion, argument), conversion);
    }
    return text;
}

std::string sys_load_text(HINSTANCE module, int id, SysTextArgs arguments)
{
    return sys_format_text(LoadString(module, id), arguments);
}

} // namespace kv
