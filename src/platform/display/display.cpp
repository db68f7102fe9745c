// Chooses the display.

#include "platform/display/display.h"

#include "platform/display/desktop_display.h"
#include "platform/display/offscreen_display.h"

#include <cstdlib>
#include <fmt/format.h>
#include <poll.h>

namespace kv {

namespace {

std::unique_ptr<Display>& current_display()
{
    // Never destroyed: windows may still be closed while the process ends.
    static auto& current = *new std::unique_ptr<Display>;
    return current;
}

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Said when the desktop that the environment names cannot be reached, so that a user who started a
// program there is not left waiting for windows that will never be shown.
constexpr std::string_view unreachable_display_text =
    "The display {} cannot be opened, so the windows are drawn in memory and not shown.\n";

// The desktop that the environment names, unless windows are to be drawn in memory.
std::string_view desktop_name()
{
    if (environment("KORVANE_DISPLAY") == "offscreen")
        return {};
    return environment("DISPLAY").empty() ? environment("WAYLAND_DISPLAY") : environment("DISPLAY");
}

std::unique_ptr<Display> open_display()
{
    if (const std::string_view desktop = desktop_name(); !desktop.empty()) {
        if (auto desktop = open_desktop_display())
            return desktop;
        fmt::print(stderr, fmt::runtime(unreachable_display_text), desktop);
    }
    return std::make_unique<OffscreenDisplay>();
}

} // namespace

Display& display()
{
    auto& current = current_display();
    if (!current)
        current = open_display();
    return *current;
}

void open_display_early()
{
    if (!current_display() && !desktop_name().empty())
        current_display() = open_display();
}

void replace_display(std::unique_ptr<Display> replacement)
{
    current_display() = std::move(replacement);
}

std::vector<int> readable_descriptors(std::span<const int> descriptors, std::optional<int> milliseconds)
{
    constexpr int for_ever = -1;
    std::vector<pollfd> polled;
    for (const int descriptor : descriptors)
        polled.push_back({descriptor, POLLIN, 0});

    std::vector<int> readable;
    if (poll(polled.data(), polled.size(), milliseconds.value_or(for_ever)) <= 0)
        return readable;
    for (const pollfd& entry : polled) {
        if (entry.revents != 0)
            readable.push_back(entry.fd);
    }
    return readable;
}

} // namespace kv
