// A built application whose open script writes one line to a file and ends, timed from outside as a whole
// process against the script interpreter `lua5.4 -e 'print(1)'`: the start and the end that every run of a
// small program pays. Once as from a terminal, and once on a desktop, on which it shows nothing.
#include "support/processes.h"
#include "support/ratio.h"
#include "support/sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fmt/core.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::bench {
namespace {

using test::build_path;
using test::read_file;
using test::run_command;
using test::scratch_path;
using test::write_file;

constexpr std::string_view application = R"(global type one from application
end type
global one one
on open
integer f
f = FileOpen("line.txt", LineMode!, WriteAccess!, LockWrite!, Append!)
FileWrite(f, "one line")
FileClose(f)
end on
)";

constexpr std::string_view lua = "lua5.4";
constexpr int pairs = 31;
constexpr double limit = 4;

std::string build_application()
{
    write_file(scratch_path("one/one.sra"), application);
    const std::string executable = scratch_path("one.exe");
    const test::CommandResult built = run_command(
        fmt::format("'{}' build '{}' -o '{}' 2>&1", build_path("bin/korvane"), scratch_path("one"), executable));
    if (built.status != 0)
        throw std::runtime_error("the one-line application does not build: " + built.output);
    return executable;
}

double median(std::vector<double> timings)
{
    std::ranges::sort(timings);
    return timings[timings.size() / 2];
}

// The two take turns, so that both meet the same load. Each run of the application adds its line.
void report_start(std::string_view what, const std::string& executable)
{
    std::vector<double> ours;
    std::vector<double> theirs;
    const std::string file = scratch_path("line.txt");
    std::filesystem::remove(file);
    for (int pair = 0; pair < pairs; ++pair) {
        ours.push_back(seconds_of_process({executable}));
        theirs.push_back(seconds_of_process({std::string(lua), "-e", "print(1)"}));
    }
    std::string expected;
    for (int pair = 0; pair < pairs; ++pair)
        expected += "one line\r\n";
    if (read_file(file) != expected)
        throw std::runtime_error(fmt::format("{}: the application did not write its {} lines", what, pairs));
    report_ratio(what, median(ours), median(theirs), limit);
}

} // namespace

void run_benchmarks()
{
    constexpr std::string_view terminal = "a one-line application, start to end, against `lua5.4 -e 'print(1)'`";
    constexpr std::string_view desktop = "the same on a desktop, on which it shows nothing";
    if (!is_installed(lua)) {
        for (const std::string_view what : {terminal, desktop})
            report_not_measured(what, limit, lua_is_missing);
        return;
    }
    const std::string executable = build_application();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    report_start(terminal, executable);
    const XServer server;
    report_start(desktop, executable);
}

} // namespace kv::bench
