#include "support/ratio.h"

#include "support/sandbox.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fmt/core.h>
#include <limits>

namespace kv::bench {
namespace {

std::string_view verdict(double figure, double limit)
{
    return figure <= limit ? "met" : "**missed**";
}

} // namespace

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
    fmt::print("| {} | {:.1f} ms | {:.1f} ms | {:.2f} | {} | {} |\n", what, measured * 1000, baseline * 1000, ratio,
        limit, verdict(ratio, limit));
    std::fflush(stdout);
}

void report_figure(std::string_view what, double figure, double limit)
{
    fmt::print("| {} | | | {:.0f} | {} | {} |\n", what, figure, limit, verdict(figure, limit));
    std::fflush(stdout);
}

} // namespace kv::bench

// A benchmark that fails says why and ends its helpers, such as the servers it started.
int main()
{
    const kv::test::Sandbox sandbox;
    try {
        kv::bench::run_benchmarks();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        return EXIT_FAILURE;
    }
}
