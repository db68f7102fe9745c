// Choices for tests that press keys and click at random. They are seeded, so that a run that went wrong can be
// made again: the seed and the number of actions come from the environment, as MONKEY_SEED and MONKEY_ACTIONS.
#pragma once

#include "platform/user/window.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <ranges>
#include <string>

namespace kv::test {

// The number that the environment variable holds, or the fallback when it is not set.
inline unsigned setting(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text ? static_cast<unsigned>(std::stoul(text)) : fallback;
}

class RandomChoices {
public:
    explicit RandomChoices(unsigned seed)
        : random_(seed)
    {
    }

    int below(int limit) { return static_cast<int>(random_() % std::max(limit, 1)); }
    bool one_in(int chances) { return below(chances) == 0; }

    template <typename Choices>
    std::ranges::range_value_t<Choices> one_of(const Choices& choices)
    {
        return choices[below(static_cast<int>(std::size(choices)))];
    }

    // A point on the screen inside the window, mostly in its upper part, where the controls are.
    POINT point_in(HWND window)
    {
        const RECT area = GetWindowRect(window ? window : GetDesktopWindow());
        const int height = area.bottom - area.top;
        return {area.left + below(area.right - area.left), area.top + below(below(2) ? height : height / 2)};
    }

private:
    std::mt19937 random_;
};

} // namespace kv::test
