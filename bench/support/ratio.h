// A benchmark here is a ratio of two timings taken in the same run, so that it means the same on
// any machine. A benchmark program defines run_benchmarks(); each report is one row of the table
// that scripts/bench prints.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <string_view>

namespace kv::bench {

void run_benchmarks();

// The shortest of `runs` timings of `work`, in seconds. `prepare` runs untimed before each.
double seconds(const std::function<void()>& work, int runs = 3, const std::function<void()>& prepare = {});

struct MedianPair {
    double measured = 0;
    double baseline = 0;
};

// The medians of `runs` timings each of `measured` and `baseline`, in seconds, which take turns so that both meet the
// same load.
MedianPair side_by_side_medians(
    const std::function<void()>& measured, const std::function<void()>& baseline, int runs = 5);

// The shortest of `runs` timings each of `measured` and `baseline`, in seconds, which take turns as above.
MedianPair side_by_side_shortest(
    const std::function<void()>& measured, const std::function<void()>& baseline, int runs = 5);

// The same for whole processes: shell commands that must succeed.
MedianPair side_by_side_commands(const std::string& measured, const std::string& baseline, int runs = 5);

// Reports `measured / baseline` (both in seconds), which is meant to be at most `limit`.
void report_ratio(std::string_view what, double measured, double baseline, double limit);

// Reports a figure that is no timing, such as bytes a row.
void report_figure(std::string_view what, double figure, double limit);

// Reports a row that could not be measured, and why, such as a program that is not installed.
void report_not_measured(std::string_view what, double limit, std::string_view why);

} // namespace kv::bench
