// From starting a program until its first window is painted, as an X server with a window manager sees it.
#include "support/processes.h"
#include "support/ratio.h"
#include "support/sandbox.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <filesystem>
#include <fmt/core.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kv::bench {
namespace {

using namespace std::chrono_literals;
using test::build_path;
using test::source_path;

constexpr std::string_view application = R"(
global type one from application
end type
global one one
on open
Open(w_one)
end on
)";

constexpr std::string_view window = R"(
forward
global type w_one from window
end type
type cb_ok from commandbutton within w_one
end type
end forward
global type w_one from window
int X=120
int Y=120
int Width=3760
int Height=2640
boolean TitleBar=true
long BackColor=16777215
cb_ok cb_ok
end type
global w_one w_one
on w_one.create
this.cb_ok=create cb_ok
this.Control[]={cb_ok}
end on
type cb_ok from commandbutton within w_one
int Width=320
int Height=100
string Text="OK"
end type
)";

void must_run(const std::string& command)
{
    if (test::run_command(command).status != 0)
        throw std::runtime_error("failed: " + command);
}

// A point of the screen and the colour it has once a program's window is painted. The bare screen is
// black.
struct Probe {
    int x;
    int y;
    unsigned long pixel;
};

// White inside the bare window, inside the one-button window, and in the sample's order lines, which
// are painted last.
constexpr Probe white_window{500, 440, 0xffffff};
// The environment's frame: the grey of its workspace, which lies below the bars and the status line
// and is painted once they are laid out, and the status line itself. A frame that has never closed fills
// the screen of 1024 by 768 but for a narrow margin.
constexpr Probe frame_workspace{500, 440, 0x808080};
constexpr Probe frame_status_line{500, 728, 0xc0c0c0};

struct Program {
    std::string command;
    std::vector<Probe> painted;
};

bool shows(Display* display, const Probe& probe)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), probe.x, probe.y, 1, 1, AllPlanes, ZPixmap);
    const bool is_painted = (XGetPixel(image, 0, 0) & 0xffffff) == probe.pixel;
    XDestroyImage(image);
    return is_painted;
}

bool shows_window(Display* display, const Program& program)
{
    return std::ranges::all_of(program.painted, [&](const Probe& probe) { return shows(display, probe); });
}

bool shows_nothing(Display* display, const Program& program)
{
    return std::ranges::none_of(program.painted, [&](const Probe& probe) { return shows(display, probe); });
}

double seconds_to_paint(Display* display, const Program& program)
{
    std::optional<Process> running;
    return seconds(
        [&] {
            running.emplace(program.command);
            wait_until(program.command + " to paint its window", [&] { return shows_window(display, program); });
        },
        1,
        [&] {
            running.reset();
            wait_until(program.command + " to take its window away", [&] { return shows_nothing(display, program); });
            std::this_thread::sleep_for(100ms);
        });
}

// The shortest time of each program. They take turns, so that all of them meet the same load of the
// machine, which others may change while this runs.
std::vector<double> shortest_seconds_to_paint(Display* display, const std::vector<Program>& programs)
{
    constexpr int turns = 10;
    std::vector<double> shortest(programs.size(), std::numeric_limits<double>::infinity());
    for (int turn = 0; turn < turns; ++turn) {
        for (std::size_t i = 0; i < programs.size(); ++i)
            shortest[i] = std::min(shortest[i], seconds_to_paint(display, programs[i]));
    }
    return shortest;
}

} // namespace

void run_benchmarks()
{
    const std::string korvane = build_path("bin/korvane");
    const std::string sample = source_path("samples/orders");
    test::write_file("source/one.sra", application);
    test::write_file("source/w_one.srw", window);
    must_run(fmt::format("'{}' build source -o one", korvane));
    must_run(fmt::format("sqlite3 orders.db <'{}/orders.sql'", sample));
    must_run(fmt::format("'{}' build '{}' -o orders --library orders.kvl --connect 'Driver=SQLite3;Database=orders.db'",
        korvane, sample));
    // The environment starts on a profile of its own, with the sample's library made current.
    const std::string profile = test::scratch_path("profile");
    std::filesystem::create_directories(profile);
    const std::string environment =
        fmt::format("env HOME='{0}' XDG_CONFIG_HOME='{0}' '{1}' edit orders.kvl orders", profile, korvane);

    const XServer server;
    // Openbox runs its start-up command in another folder.
    const std::string managed = test::scratch_path("managed");
    const Process manager(fmt::format("openbox --startup 'touch {}' >/dev/null 2>&1", managed));
    wait_until("the window manager", [&] { return std::filesystem::exists(managed); });

    Display* display = XOpenDisplay(nullptr);
    const std::vector<double> shortest = shortest_seconds_to_paint(display,
        {{"'" + build_path("bin/bare_window") + "'", {white_window}}, {"./one", {white_window}},
            {"./orders", {white_window}}, {environment, {frame_workspace, frame_status_line}}});
    XCloseDisplay(display);
    const double bare = shortest[0];
    report_ratio("start-up to a painted window / a bare SDL window", shortest[1], bare, 2);
    report_ratio("the same for the sample, with its rows", shortest[2], bare, 2);
    report_ratio("the environment, to its painted frame with the sample current", shortest[3], bare, 2);
}

} // namespace kv::bench
