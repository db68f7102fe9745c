// The records of the frame's messages.
#include "frame/messages.h"

#include <algorithm>

namespace kv {

// Fills the record of a toolbar query and splits the compiler's name for a script into kind,
// routine and object. A null query answers 0, and a list beyond the record's 64 places is cut to
// its first 64.
LRESULT sys_answer_toolbar_query(LPARAM query, std::span<const std::uint16_t> commands)
{
    auto* buffer = reinterpret_cast<SysToolbarQuery*>(query);
    if (!buffer)
        return 0;
    const std::size_t count = std::min(commands.size(), SysToolbarQuery::capacity);
    std::ranges::copy(commands.first(count), buffer->commands.begin());
    return static_cast<LRESULT>(count);
}

std::optional<SysScriptLine> SysScriptLine::described(std::string_view script)
{
    constexpr std::string_view of_object = " of object ";
    constexpr std::string_view event_word = " event";
    constexpr std::string_view function_word = "function ";
    std::string_view routine = script;
    std::string_view object;
    // "clicked event of object cb_ok" splits into "clicked event" and "cb_ok"; the last marker
    // counts if there are several.
    if (const auto of = script.rfind(of_object); of != std::string_view::npos) {
        routine = script.substr(0, of);
        object = script.substr(of + of_object.size());
        if (object.empty())
            return std::nullopt;
    }
    if (routine.starts_with(function_word)) {
        routine.remove_prefix(function_word.size());
        if (routine.empty())
            return std::nullopt;
        return SysScriptLine{Kind::function, std::string(routine), std::string(object)};
    }
    // An event needs an object, unlike a function: "clicked event" alone gives none, as does a
    // lone " event" without a name.
    if (object.empty() || !routine.ends_with(event_word) || routine.size() == event_word.size())
        return std::nullopt;
    routine.remove_suffix(event_word.size());
    return SysScriptLine{Kind::event, std::string(routine), std::string(object)};
}

} // namespace kv
