// The two clocks: ticks for intervals, and the local calendar. Tests move both forward at once.
#pragma once

#include <cstdint>

namespace kv {

// Milliseconds since the program started. GetTickCount wraps after 49 days; tick_count does not.
std::uint32_t GetTickCount();
std::int64_t tick_count();

struct LocalTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;
    int day_of_week = 0; // 0 is Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
};

LocalTime GetLocalTime();
LocalTime to_local_time(std::int64_t seconds_since_1970);
std::int64_t seconds_since_1970();

// Lets time pass without sleeping.
void advance_clock(std::int64_t milliseconds);
// Stops the ticks, which then move only by advance_clock, so a test does not depend on the machine's speed.
void freeze_ticks();

} // namespace kv
