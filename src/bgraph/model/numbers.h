// Turning the engine's doubles into device units. Any double may come in, NaN too, and the results
// leave room for the sums that layouts make of them.
#pragma once

namespace kv {

inline constexpr double bgr_pi = 3.141592;
inline constexpr double bgr_radians_per_degree = bgr_pi / 180;
inline constexpr int bgr_max_coordinate = 1 << 20;

// An escapement is in tenths of a degree.
constexpr double bgr_escapement_radians(int escapement)
{
    return escapement * 0.1 * bgr_radians_per_degree;
}

// Toward zero.
constexpr int bgr_truncate(double value)
{
    if (value > -bgr_max_coordinate && value < bgr_max_coordinate)
        return static_cast<int>(value);
    return value > 0 ? bgr_max_coordinate : value < 0 ? -bgr_max_coordinate : 0;
}

constexpr int bgr_round(double value)
{
    return bgr_truncate(value + 0.5);
}

constexpr double bgr_fraction(int percent)
{
    return percent * 0.01;
}

} // namespace kv
