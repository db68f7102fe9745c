/*
 * Runs programs as child processes, either timed to their end or kept alive for as long as an
 * object lives. An XServer holds such a Process, uses wait_until to hold back until the server has
 * reported its display, and then changes this process's own environment. Children inherit that
 * environment, so the XServer must be constructed before the programs that are to use its display.
 */
#include "support/processes.h"

#include "support/sandbox.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/core.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kv::bench {

using namespace std::chrono_literals;

// `exec` puts the program in the shell's place, so id_ is the program's own and the destructor's
// signal reaches it directly.
Process::Process(const std::string& command)
    : id_(fork())
{
    if (id_ != 0)
        return;
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
    // _exit skips the exit handlers and the stdio buffers that the child copied from its parent.
    _exit(EXIT_FAILURE);
}

Process::~Process()
{
    kill(id_, SIGTERM);
    waitpid(id_, nullptr, 0);
}

void wait_until(std::string_view what, const std::function<bool()>& holds)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(fmt::format("waited in vain for {}", what));
        // The short sleep limits how late a condition is noticed, which counts when the wait
        // itself is being timed.
        std::this_thread::sleep_for(200us);
    }
}

double seconds_of_process(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t id = 0;
    const int failure = posix_spawnp(&id, argv.front(), &actions, nullptr, argv.data(), environ);
    int status = 0;
    if (failure == 0)
        waitpid(id, &status, 0);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw std::runtime_error(fmt::format("{} cannot be started: {}", arguments.front(), std::strerror(failure)));
    // The message shows the raw wait status: on Linux, exit code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(fmt::format("{} ended with status {}", arguments.front(), status));
    return taken.count();
}

bool is_installed(std::string_view program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        // For /usr/bin:/bin the first colon is at 8, so 9 characters go and /bin is left. Without
        // a colon the rest is the last folder. Empty entries are passed over.
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const std::filesystem::path file = std::filesystem::path(folders.substr(0, colon)) / program;
        if (colon > 0 && access(file.c_str(), X_OK) == 0)
            return true;
        folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    return false;
}

XServer::XServer()
{
    const std::string display_file = test::scratch_path("x-server-display");
    test::write_file(display_file, "");
    server_.emplace(fmt::format(
        "Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>'{}' 2>/dev/null", display_file));
    // The file was created empty beforehand, so it can be read at once; the newline shows that the
    // number is complete.
    wait_until("the X server", [&] { return test::read_file(display_file).ends_with('\n'); });
    setenv("DISPLAY", fmt::format(":{}", std::stoi(test::read_file(display_file))).c_str(), 1);
    unsetenv("KORVANE_DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

} // namespace kv::bench
