// A benchmark here is a ratio of two timings taken in the same run, so that it means the same on
// any machine. A benchmark program defines run_benchmarks(); each report is one row of the table
// that scripts/bench prints.
#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <string_view>

namespace kv::bench {

void run_benchmarks();

// The shortest of `runs` timings of `work`, in seconds. `prepare` runs untimed before each.
double seconds(const std::function<void()>& work, int runs = 3, const std::function<void()>& prepare = {});

// Reports `measured / baseline` (both in seconds), which is meant to be at most `limit`.
void report_ratio(std::string_view what, double measured, double baseline, double limit);

// Reports a figure that is no timing, such as bytes a row.
void report_figure(std::string_view what, double figure, double limit);

} // namespace kv::bench
