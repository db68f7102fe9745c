// What reaches a trace file, and when.
#include "common/trace.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(Trace, WritesEnabledChannelsIndentedAndOnlyWhileOn)
{
    const std::string path = scratch_path("trace.dbg");
    // The old text put here is absent from the expected contents, so opening the file has to empty
    // it.
    write_file(path, "left from an earlier run");
    ObTrace trace;
    ob_trace_set_outfile(trace, path);
    ob_trace_add_channel(trace, trace_model);
    ob_trace_printf(trace, trace_model, "not yet on\n");
    ASSERT_TRUE(ob_trace_on(trace));
    {
        const ObTraceScope scope(trace, trace_model, "outer");
        ob_trace_printf(trace, trace_model, "%s %d\n", "value", 7);
        ob_trace_printf(trace, trace_calls, "another channel\n");
        // trace_errors was never added, yet this line is expected while trace_model is enabled.
        // Once that last channel is removed, the same call writes nothing.
        ob_trace_printf(trace, trace_errors, "always\n");
    }
    ob_trace_del_channel(trace, trace_model);
    ob_trace_printf(trace, trace_errors, "no channel is left\n");

    // The number in parentheses is the channel, \n comes out as \r\n, and text inside the scope
    // stands two columns further in than its Entering and Leaving lines.
    EXPECT_EQ(read_file(path),
        "(20)        Entering outer\r\n"
        "(20)          value 7\r\n"
        "(0)           always\r\n"
        "(20)        Leaving outer\r\n");
}

TEST(Trace, TruncatesOnlyTheFirstFileItOpens)
{
    const std::string first = scratch_path("first.dbg");
    const std::string second = scratch_path("second.dbg");
    write_file(first, "old\r\n");
    write_file(second, "kept\r\n");
    ObTrace trace;
    trace.show_channel = false;
    ob_trace_add_channel(trace, trace_model);
    ob_trace_on(trace);
    ob_trace_set_outfile(trace, first);
    ob_trace_printf(trace, trace_model, "one\n");
    ob_trace_set_outfile(trace, second);
    ob_trace_printf(trace, trace_model, "two\n");
    // Going back to the first file has to append, since emptying it again would lose "one".
    ob_trace_set_outfile(trace, first);
    ob_trace_printf(trace, trace_model, "three\n");
    EXPECT_EQ(read_file(first), "one\r\nthree\r\n");
    EXPECT_EQ(read_file(second), "kept\r\ntwo\r\n");
}

TEST(Trace, TakesTenChannels)
{
    ObTrace trace;
    // With no channel added, turning the trace on is refused.
    EXPECT_FALSE(ob_trace_on(trace));
    for (int channel = 10; channel > 0; --channel)
        EXPECT_TRUE(ob_trace_add_channel(trace, channel));
    EXPECT_FALSE(ob_trace_add_channel(trace, 11));
    // All ten places are taken, so 11 is refused, but 4 is already held and needs no new place.
    EXPECT_TRUE(ob_trace_add_channel(trace, 4));
    EXPECT_TRUE(ob_trace_is_channel_on(trace, 4));
    EXPECT_FALSE(ob_trace_del_channel(trace, 11));
}

} // namespace
} // namespace kv::test
