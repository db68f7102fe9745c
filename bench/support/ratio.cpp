/*
 * Times pieces of work and prints each result as a table row, beside a limit and whether it was
 * met. main sets up a sandbox and calls the run_benchmarks() that the benchmark program defines,
 * which takes seconds from the timing functions and hands them to the report functions. The paired
 * timings alternate between measured and baseline, run by run. A missed limit shows only in its
 * row and leaves the exit status alone.
 */
#include "support/ratio.h"

#include "support/sandbox.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fmt/core.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kv::bench {
namespace {

std::string_view verdict(double figure, double limit)
{
    return figure <= limit ? "met" : "**missed**";
}

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    // Makes the compiler treat memory as read here, so that stores made by the work are not
    // dropped as unused.
    benchmark::ClobberMemory();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return taken.count();
}

// Sorts its own copy and needs at least one timing. For 1, 2, 4 and 9 it gives (2 + 4) / 2 = 3.
double median(std::vector<double> timings)
{
    std::ranges::sort(timings);
    const std::size_t middle = timings.size() / 2;
    return timings.size() % 2 ? timings[middle] : (timings[middle - 1] + timings[middle]) / 2;
}

// Throws from within the timed run, so one failing command abandons the whole comparison.
void run_or_throw(const std::string& command)
{
    if (const test::CommandResult result = test::run_command(command + " >/dev/null"); result.status != 0)
        throw std::runtime_error(command + ": exit status " + std::to_string(result.status));
}

} // namespace

MedianPair side_by_side_medians(const std::function<void()>& measured, const std::function<void()>& baseline, int runs)
{
    std::vector<double> first;
    std::vector<double> second;
    for (int run = 0; run < runs; ++run) {
        first.push_back(timed(measured));
        second.push_back(timed(baseline));
    }
    return {median(first), median(second)};
}

MedianPair side_by_side_shortest(const std::function<void()>& measured, const std::function<void()>& baseline, int runs)
{
    // Infinity gives way to the first timing; with no runs it would be returned as it is.
    MedianPair shortest{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int run = 0; run < runs; ++run) {
        shortest.measured = std::min(shortest.measured, timed(measured));
        shortest.baseline = std::min(shortest.baseline, timed(baseline));
    }
    return shortest;
}

MedianPair side_by_side_commands(const std::string& measured, const std::string& baseline, int runs)
{
    return side_by_side_medians([&] { run_or_throw(measured); }, [&] { run_or_throw(baseline); }, runs);
}

double seconds(const std::function<void()>& work, int runs, const std::function<void()>& prepare)
{
    double shortest = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        benchmark::ClobberMemory();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        shortest = std::min(shortest, taken.count());
    }
    return shortest;
}

void report_ratio(std::string_view what, double measured, double baseline, double limit)
{
    const double ratio = measured / baseline;
    // The verdict uses the unrounded ratio: 1.004 against a limit of 1 prints as 1.00 and still
    // counts as missed.
    fmt::print("| {} | {:.1f} ms | {:.1f} ms | {:.2f} | {} | {} |\n", what, measured * 1000, baseline * 1000, ratio,
        limit, verdict(ratio, limit));
    std::fflush(stdout);
}

void report_figure(std::string_view what, double figure, double limit)
{
    fmt::print("| {} | | | {:.0f} | {} | {} |\n", what, figure, limit, verdict(figure, limit));
    std::fflush(stdout);
}

void report_not_measured(std::string_view what, double limit, std::string_view why)
{
    fmt::print("| {} | | | | {} | not measured: {} |\n", what, limit, why);
    std::fflush(stdout);
}

} // namespace kv::bench

// A benchmark that fails says why and ends its helpers, such as the servers it started.
int main()
{
    // Stands outside the try block, so it outlives whatever run_benchmarks() holds, even when that
    // is unwound by an exception.
    const kv::test::Sandbox sandbox;
    try {
        kv::bench::run_benchmarks();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        return EXIT_FAILURE;
    }
}
