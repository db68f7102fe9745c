// The records of the frame's messages.
#include "frame/messages.h"

#include <algorithm>

namespace kv {

LRESULT sys_answer_toolbar_query(LPARAM query, std::span<const std::uint16_t> commands)
{
    auto* buffer = reinterpret_cast<SysToolbarQuery*>(query);
    if (!buffer)
        return 0;
    const std::size_t count = std::min(commands.size(), SysToolbarQuery::capacity);
    std::ranges::copy(commands.first(count), buffer->commands.begin());
    return static_cast<LRESULT>(count);
}

} // namespace kv
