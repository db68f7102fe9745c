// Chooses the display.

#include "platform/display/display.h"

#include "platform/display/desktop_display.h"
#include "platform/display/desktop_probe.h"
#include "platform/display/offscreen_display.h"
#include "platform/gdi/typeface.h"
#include "platform/kernel/thread_locale.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fmt/format.h>
#include <poll.h>
#include <thread>
#include <utility>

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

// The desktop's display, or null with what is to be said about it.
struct DesktopOpening {
    std::unique_ptr<Display> display;
    std::string complaint;
};

DesktopOpening open_desktop(std::string_view desktop)
{
    DesktopOpening opening;
    opening.display = open_desktop_display(opening.complaint);
    if (!opening.display)
        opening.complaint += fmt::format(fmt::runtime(unreachable_display_text), desktop);
    return opening;
}

// The desktop's display while a thread of its own opens it. Only the thread that began it takes it, once
// that thread has ended, so that the windowing library is used by one thread after the other, never by both.
struct EarlyOpening {
    std::thread thread;
    DesktopOpening opened;
    std::exception_ptr failure;
};

std::optional<EarlyOpening>& early_opening()
{
    static auto& early = *new std::optional<EarlyOpening>;
    return early;
}

// As the process ends, after the handlers registered later and before the libraries are unloaded: a thread
// still at work in the windowing library or the X library would find their state torn down under it. A
// program that ended before it took its display leaves the opening's thread, and a display its own.
void end_display_threads()
{
    if (auto& early = early_opening()) {
        if (early->thread.joinable())
            early->thread.join();
        if (early->opened.display)
            early->opened.display->end_own_threads();
    }
    if (const auto& current = current_display())
        current->end_own_threads();
}

void end_display_threads_at_exit()
{
    static const bool is_registered = std::atexit(end_display_threads) == 0;
    (void)is_registered;
}

// Said when the display is taken rather than when the thread learns it, so that it comes where it always has
// among what the program says, before anything is shown.
std::unique_ptr<Display> take(DesktopOpening opening)
{
    std::fputs(opening.complaint.c_str(), stderr);
    if (opening.display)
        return std::move(opening.display);
    return std::make_unique<OffscreenDisplay>();
}

std::unique_ptr<Display> open_display()
{
    if (auto& early = early_opening()) {
        early->thread.join();
        follow_process_locale();
        DesktopOpening opened = std::move(early->opened);
        const std::exception_ptr failure = early->failure;
        early.reset();
        if (failure)
            std::rethrow_exception(failure);
        return take(std::move(opened));
    }
    if (const std::string_view desktop = desktop_name(); !desktop.empty())
        return take(open_desktop(desktop));
    return std::make_unique<OffscreenDisplay>();
}

} // namespace

Display& display()
{
    auto& current = current_display();
    if (!current) {
        end_display_threads_at_exit();
        current = open_display();
    }
    return *current;
}

void open_display_early()
{
    if (current_display() || early_opening())
        return;
    if (const std::string_view desktop = desktop_name(); !desktop.empty()) {
        // Until the display is taken, as its opening changes the process's locale for a while.
        keep_c_locale();
        // The first window's text is measured while the display is still being opened.
        start_reading_fonts();
        end_display_threads_at_exit();
        auto& early = early_opening().emplace();
        early.thread = std::thread([&early, name = std::string(desktop)] {
            try {
                early.opened = open_desktop(name);
            } catch (...) {
                early.failure = std::current_exception();
            }
        });
    }
}

void finish_opening_display()
{
    if (early_opening())
        display();
}

void say_when_desktop_cannot_be_reached()
{
    if (early_opening()) {
        finish_opening_display();
        return;
    }
    // Once a process, as a display is opened once.
    static bool is_asked = false;
    if (current_display() || std::exchange(is_asked, true))
        return;
    if (const std::string_view desktop = desktop_name();
        !desktop.empty() && !desktop_answers(environment("DISPLAY"), environment("WAYLAND_DISPLAY")))
        std::fputs(fmt::format(fmt::runtime(unreachable_display_text), desktop).c_str(), stderr);
}

void replace_display(std::unique_ptr<Display> replacement)
{
    finish_opening_display();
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
