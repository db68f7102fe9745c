// The system's clocks, plus whatever time has been skipped.
#include "platform/kernel/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace kv {
namespace {

namespace chrono = std::chrono;

// Both clocks add the same skipped time to a system clock, so advance_clock moves them together.
// Freezing replaces the steady reading alone; the calendar runs on.
const chrono::steady_clock::time_point program_start = chrono::steady_clock::now();
chrono::milliseconds skipped{};
std::optional<chrono::steady_clock::time_point> frozen_at;

chrono::system_clock::duration since_1970()
{
    return chrono::system_clock::now().time_since_epoch() + skipped;
}

} // namespace

std::int64_t tick_count()
{
    const auto now = frozen_at ? *frozen_at : chrono::steady_clock::now();
    return (chrono::floor<chrono::milliseconds>(now - program_start) + skipped).count();
}

std::uint32_t GetTickCount()
{
    return static_cast<std::uint32_t>(tick_count());
}

std::int64_t seconds_since_1970()
{
    // Floor rounds down even before 1970, where a plain cast would round towards zero.
    return chrono::floor<chrono::seconds>(since_1970()).count();
}

LocalTime to_local_time(std::int64_t seconds_since_1970)
{
    constexpr int first_year = 1900;
    const std::time_t time = seconds_since_1970;
    std::tm parts{};
    localtime_r(&time, &parts);
    return {.year = first_year + parts.tm_year,
        .month = parts.tm_mon + 1,
        .day = parts.tm_mday,
        .day_of_week = parts.tm_wday,
        .hour = parts.tm_hour,
        .minute = parts.tm_min,
        .second = parts.tm_sec};
}

LocalTime GetLocalTime()
{
    // One reading gives both the seconds and the fraction, so they cannot fall on different sides
    // of a second; the remainder stays within 0 to 999999.
    const auto now = since_1970();
    const auto seconds = chrono::floor<chrono::seconds>(now);
    LocalTime local = to_local_time(seconds.count());
    local.microsecond = static_cast<int>(chrono::floor<chrono::microseconds>(now - seconds).count());
    return local;
}

void advance_clock(std::int64_t milliseconds)
{
    skipped += chrono::milliseconds(milliseconds);
}

void freeze_ticks()
{
    // A second call keeps the first instant, so ticks already frozen do not jump.
    if (!frozen_at)
        frozen_at = chrono::steady_clock::now();
}

} // namespace kv
