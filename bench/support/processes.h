// Programs that a benchmark starts: timed from outside as whole processes, or kept running beside it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kv::bench {

// A shell command that runs until this is destroyed.
class Process {
public:
    explicit Process(const std::string& command);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

private:
    pid_t id_;
};

// Throws once `holds` has been false for 30 seconds.
void wait_until(std::string_view what, const std::function<bool()>& holds);

// The wall-clock seconds from starting the program (found on PATH, without a shell) until it has ended, its
// output thrown away. Throws if it cannot be started or does not end with status 0.
double seconds_of_process(const std::vector<std::string>& arguments);

// Whether a program of that name is on PATH.
bool is_installed(std::string_view program);

// Said in place of each row that compares with Lua when there is no `lua5.4` to compare with.
inline constexpr std::string_view lua_is_missing = "lua5.4 is not installed (scripts/install-packages installs it)";

// An X server of its own, at 1024 by 768, which the programs started after it are given in DISPLAY as their
// desktop; KORVANE_DISPLAY and WAYLAND_DISPLAY are taken out of the environment.
class XServer {
public:
    XServer();

private:
    std::optional<Process> server_;
};

} // namespace kv::bench
