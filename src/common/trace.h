// Diagnostic output on numbered channels, shared by the object manager, interpreter and compiler.
//
// Nothing is written unless tracing is switched on and at least one channel is enabled. A trace
// that is off costs one comparison at each call site. The output file is truncated by the first
// line of a trace object's life and appended to afterwards; every line reaches it at once.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum ObTraceChannel : int {
    trace_flush = -1,
    trace_errors = 0, // counts as enabled whenever output is on
    trace_memory = 3,
    trace_parser = 10,
    trace_tokens = 11,
    trace_parse_tables = 12,
    trace_semantics = 13,
    trace_lexemes = 14,
    trace_parse_steps = 15,
    trace_emission = 17,
    trace_model = 20,
    trace_storage = 21,
    trace_inheritance = 22,
    trace_references = 23,
    trace_groups = 24,
    trace_classes = 25,
    trace_queries = 26,
    trace_group_table = 27,
    trace_field_data = 28,
    trace_calls = 30,
    trace_lines = 31,
    trace_runs = 32,
    trace_events = 33,
    trace_pcode = 34,
    trace_typedef_build = 50,
    trace_sql = 60,
    trace_block_tokens = 71,
    trace_block_tables = 72,
};

struct ObTrace {
    ObTrace() = default;
    ObTrace(const ObTrace&) = delete;
    ObTrace& operator=(const ObTrace&) = delete;
    ~ObTrace();

    bool output_on = false;
    bool switched_on = false;
    bool show_channel = true;
    bool indent_lines = true;
    bool first_open = true;
    int depth = 0;
    int open_count = 0;
    std::vector<int> channels; // ascending
    std::string file_name;     // a native path, "stdout", "stderr" or "nul"
    std::FILE* file = nullptr;
};

void ob_trace_set_outfile(ObTrace& trace, std::string_view name);
// False when ten channels are enabled already.
bool ob_trace_add_channel(ObTrace& trace, int channel);
bool ob_trace_del_channel(ObTrace& trace, int channel);
bool ob_trace_find_channel(const ObTrace& trace, int channel);
// Answers whether output is on now, which also needs a channel.
bool ob_trace_on(ObTrace& trace);
void ob_trace_off(ObTrace& trace);

inline bool ob_trace_is_channel_on(const ObTrace& trace, int channel)
{
    return trace.output_on && ob_trace_find_channel(trace, channel);
}

inline void ob_trace_indent(ObTrace& trace)
{
    ++trace.depth;
}

inline void ob_trace_outdent(ObTrace& trace)
{
    --trace.depth;
}

// Opens nest: a caller that opens the output around many lines spares each of them the open.
bool ob_trace_open_output(ObTrace& trace);
void ob_trace_close_output(ObTrace& trace);

// Writes the text behind the channel number and the indentation, whether or not the channel is on.
bool ob_trace_write(ObTrace& trace, int channel, std::string_view text);
// Writes when the channel is on. Line feeds become CR LF.
bool ob_trace_printf(ObTrace& trace, int channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
// What a continuation line starts with to stand under the text of the line before it.
std::string ob_trace_continuation(const ObTrace& trace);

void ob_trace_enter(ObTrace& trace, int channel, const char* routine);
void ob_trace_leave(ObTrace& trace, int channel, const char* routine);

// Brackets a routine with its "Entering" and "Leaving" lines.
class ObTraceScope {
public:
    ObTraceScope(ObTrace& trace, int channel, const char* routine)
        : trace_(trace)
        , channel_(channel)
        , routine_(routine)
    {
        if (trace_.output_on)
            ob_trace_enter(trace_, channel_, routine_);
    }

    ~ObTraceScope()
    {
        if (trace_.output_on)
            ob_trace_leave(trace_, channel_, routine_);
    }

    ObTraceScope(const ObTraceScope&) = delete;
    ObTraceScope& operator=(const ObTraceScope&) = delete;

private:
    ObTrace& trace_;
    int channel_;
    const char* routine_;
};

} // namespace kv
