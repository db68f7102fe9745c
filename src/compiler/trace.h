// The compiler's view of a trace: nothing is formatted unless the line's channel is on.
#pragma once

#include "common/trace.h"
#include "platform/kernel/text.h"

#include <fmt/core.h>

namespace kv {

class CmTrace {
public:
    // Without a trace nothing is ever written.
    CmTrace(ObTrace* trace = nullptr)
        : trace_(trace)
    {
    }

    bool is_on(ObTraceChannel channel) const { return trace_ && ob_trace_is_channel_on(*trace_, channel); }

    template <typename... Arguments>
    void print(ObTraceChannel channel, fmt::format_string<Arguments...> format, Arguments&&... arguments) const
    {
        if (is_on(channel))
            write(channel, fmt::format(format, std::forward<Arguments>(arguments)...));
    }

    void enter(ObTraceChannel channel, const char* routine) const
    {
        if (is_on(channel))
            ob_trace_enter(*trace_, channel, routine);
    }

    void leave(ObTraceChannel channel, const char* routine) const
    {
        if (is_on(channel))
            ob_trace_leave(*trace_, channel, routine);
    }

private:
    void write(ObTraceChannel channel, std::string_view text) const
    {
        ob_trace_write(*trace_, channel, replace_all(text, "\n", "\r\n"));
    }

    ObTrace* trace_;
};

} // namespace kv
