// The trace object's channel table and its output.
#include "common/trace.h"

#include <algorithm>
#include <cstdarg>

namespace kv {
namespace {

constexpr std::size_t max_channels = 10;
constexpr std::size_t channel_field_width = 12;
constexpr std::size_t blanks_per_level = 2;

bool is_standard_stream(const std::FILE* file)
{
    return file == stdout || file == stderr;
}

// A standard stream belongs to the whole process, so it is let go without being closed.
void close_file(ObTrace& trace)
{
    if (trace.file && !is_standard_stream(trace.file))
        std::fclose(trace.file);
    trace.file = nullptr;
}

std::size_t indentation(const ObTrace& trace)
{
    // ob_trace_outdent can take the depth below zero, and a negative number would turn into a huge
    // size here.
    return static_cast<std::size_t>(std::max(trace.depth, 0)) * blanks_per_level;
}

std::string line_prefix(const ObTrace& trace, int channel)
{
    std::string prefix;
    if (trace.show_channel) {
        prefix = "(" + std::to_string(channel) + ") ";
        // Channel 30 at depth 2 gives its number in brackets, filled up to 12 characters, and then
        // 4 blanks. Taking the larger size keeps a long number whole.
        prefix.resize(std::max(prefix.size(), channel_field_width), ' ');
    }
    if (trace.indent_lines)
        prefix.append(indentation(trace), ' ');
    return prefix;
}

std::string with_crlf(std::string_view text)
{
    std::string expanded;
    for (const char letter : text) {
        // Expects bare line feeds: one that already follows a carriage return gets another.
        if (letter == '\n')
            expanded += '\r';
        expanded += letter;
    }
    return expanded;
}

} // namespace

ObTrace::~ObTrace()
{
    close_file(*this);
}

// Only the first file that a trace object opens is truncated; one named later is appended to, so
// that naming the same file again keeps what was written into it.
void ob_trace_set_outfile(ObTrace& trace, std::string_view name)
{
    // open_count is left alone, so a caller that holds the output open gets the new file with its
    // next line.
    close_file(trace);
    trace.file_name = name;
}

bool ob_trace_find_channel(const ObTrace& trace, int channel)
{
    // The search relies on the ascending order of the table. trace_errors is found even when it is
    // not stored there.
    return channel == trace_errors || std::ranges::binary_search(trace.channels, channel);
}

bool ob_trace_add_channel(ObTrace& trace, int channel)
{
    // An empty table has to be ruled out first: trace_errors would count as found without being
    // stored, and output needs a stored channel to come on.
    if (!trace.channels.empty() && ob_trace_find_channel(trace, channel))
        return true;
    if (trace.channels.size() == max_channels)
        return false;
    trace.channels.insert(std::ranges::lower_bound(trace.channels, channel), channel);
    trace.output_on = trace.switched_on;
    return true;
}

bool ob_trace_del_channel(ObTrace& trace, int channel)
{
    if (!ob_trace_find_channel(trace, channel))
        return false;
    std::erase(trace.channels, channel);
    trace.output_on = trace.switched_on && !trace.channels.empty();
    return true;
}

bool ob_trace_on(ObTrace& trace)
{
    trace.switched_on = true;
    trace.output_on = !trace.channels.empty();
    return trace.output_on;
}

void ob_trace_off(ObTrace& trace)
{
    trace.switched_on = false;
    trace.output_on = false;
}

bool ob_trace_open_output(ObTrace& trace)
{
    // Counted even when the open fails, so a failed call needs its ob_trace_close_output as well.
    ++trace.open_count;
    if (trace.file)
        return true;
    if (trace.file_name.empty() || trace.file_name == "nul")
        return false;
    if (trace.file_name == "stdout")
        trace.file = stdout;
    else if (trace.file_name == "stderr")
        trace.file = stderr;
    else
        trace.file = std::fopen(trace.file_name.c_str(), trace.first_open ? "we" : "ae");
    trace.first_open = false;
    return trace.file != nullptr;
}

void ob_trace_close_output(ObTrace& trace)
{
    if (trace.open_count > 0 && --trace.open_count == 0)
        close_file(trace);
}

bool ob_trace_write(ObTrace& trace, int channel, std::string_view text)
{
    const std::string line = line_prefix(trace, channel).append(text);
    const bool written = ob_trace_open_output(trace)
        && std::fwrite(line.data(), 1, line.size(), trace.file) == line.size() && std::fflush(trace.file) == 0;
    // Closes the file unless an outer caller still holds it open.
    ob_trace_close_output(trace);
    return written;
}

bool ob_trace_printf(ObTrace& trace, int channel, const char* format, ...)
{
    if (!ob_trace_is_channel_on(trace, channel))
        return true;

    va_list arguments;
    va_start(arguments, format);
    // The first pass just measures. It uses up the arguments, so they are started again for the
    // second pass, whose terminating zero lands in the place the string keeps for its own.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    // A failed format gives a negative length, which becomes an empty text.
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return ob_trace_write(trace, channel, with_crlf(text));
}

std::string ob_trace_continuation(const ObTrace& trace)
{
    // Depth 2 gives 12 + 4 = 16 blanks, the width of a prefix that shows both channel and
    // indentation.
    return std::string(channel_field_width + indentation(trace), ' ');
}

void ob_trace_enter(ObTrace& trace, int channel, const char* routine)
{
    if (!ob_trace_is_channel_on(trace, channel))
        return;
    // The depth rises after this line, and in ob_trace_leave it falls before the line, so the two
    // lines of a pair start in the same column.
    ob_trace_printf(trace, channel, "Entering %s\n", routine);
    ++trace.depth;
}

void ob_trace_leave(ObTrace& trace, int channel, const char* routine)
{
    if (!ob_trace_is_channel_on(trace, channel))
        return;
    if (trace.depth > 0)
        --trace.depth;
    ob_trace_printf(trace, channel, "Leaving %s\n", routine);
}

} // namespace kv
