/*
 * Gives a test a private folder in /tmp, makes it the current one, points the environment's
 * folders and devices into it or away from the user's, and puts all of that back at the end. The
 * folder in use is one variable for the whole process, which `scratch_path` reads. Each sandbox
 * remembers the one before it, so sandboxes may nest but must end in reverse order.
 */
#include "support/sandbox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kv::test {
namespace {

// Empty while no sandbox exists; `scratch_path` then gives the bare name, relative to the current
// folder.
fs::path sandbox_folder;

void write_fault(std::string_view text)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void (*fault_reporter)(std::string_view) = write_fault;

void point_at_new_folder(const char* variable, std::string_view name)
{
    fs::create_directory(sandbox_folder / name);
    // Set explicitly because the umask may have narrowed the mode at creation, and XDG_RUNTIME_DIR
    // must be open to its owner alone.
    fs::permissions(sandbox_folder / name, fs::perms::owner_all);
    setenv(variable, (sandbox_folder / name).c_str(), 1);
}

// Paths of the sandbox show in titles and messages, whose width moves what a click at random meets. So that a
// seed gives the same run everywhere, the folder is always in /tmp and told apart by digits only, which the
// interface's fonts draw at one width.
std::string new_private_folder()
{
    std::random_device seed;
    std::uniform_int_distribution<int> digit(0, 9);
    for (int tries = 0; tries < 100; ++tries) {
        std::string folder = "/tmp/kvtest-";
        for (int place = 0; place < 8; ++place)
            folder += static_cast<char>('0' + digit(seed));
        // mkdir tests and claims the name in one step, so two test processes cannot get the same
        // folder. A taken name leads to another try; any other error would only repeat.
        if (mkdir(folder.c_str(), 0700) == 0)
            return folder;
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("cannot create a folder in /tmp");
}

// What a sandbox sets, besides the current folder.
constexpr const char* sandbox_variables[] = {
    "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR", "KORVANE_PRINT_DIR", "KORVANE_DISPLAY", "CUPS_SERVER", "ODBCINI"};

} // namespace

Sandbox::Sandbox()
    : folder_(new_private_folder())
    , owner_(getpid())
    , outer_folder_(sandbox_folder)
    , outer_current_(fs::current_path())
{
    // Read before the first setenv below. An unset variable is kept as nullopt, so that the
    // destructor unsets it instead of leaving it empty.
    for (const char* name : sandbox_variables) {
        const char* value = std::getenv(name);
        outer_variables_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    sandbox_folder = folder_;
    fs::current_path(sandbox_folder);
    point_at_new_folder("XDG_CONFIG_HOME", ".config");
    point_at_new_folder("XDG_RUNTIME_DIR", ".run");
    point_at_new_folder("TMPDIR", ".tmp");
    setenv("KORVANE_PRINT_DIR", folder_.c_str(), 1);
    setenv("KORVANE_DISPLAY", "offscreen", 1);
    setenv("CUPS_SERVER", "/nonexistent", 1); // no test may reach a real printer
    // Data sources that a test makes go into a list of its own, never the user's.
    setenv("ODBCINI", (sandbox_folder / ".odbc.ini").c_str(), 1);
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    sandbox_folder = outer_folder_;
    // Moves out of the folder before it is removed; the error code keeps the destructor from
    // throwing.
    fs::current_path(outer_current_, ignored);
    for (const Variable& variable : outer_variables_) {
        if (variable.value)
            setenv(variable.name.c_str(), variable.value->c_str(), 1);
        else
            unsetenv(variable.name.c_str());
    }
    // A forked child that gets here restores its own environment but leaves the folder to the
    // parent, which still uses it.
    if (owner_ == getpid())
        fs::remove_all(folder_, ignored);
}

std::string scratch_path(std::string_view name)
{
    return sandbox_folder / name;
}

std::string source_path(std::string_view name)
{
    return fs::path(KORVANE_SOURCE_DIR) / name;
}

std::string build_path(std::string_view name)
{
    return fs::path(KORVANE_BUILD_DIR) / name;
}

std::string screenshot_path(std::string_view name)
{
    const fs::path folder = build_path("screenshots");
    fs::create_directories(folder);
    // Replaces whatever follows the last dot: "menu" and "menu.2" both give "menu.png".
    return (folder / name).replace_extension(".png");
}

void write_file(const std::string& path, std::string_view bytes)
{
    // Made absolute first, as a bare name such as "a.txt" has an empty parent path, which cannot
    // be created.
    fs::create_directories(fs::absolute(path).parent_path());
    if (!(std::ofstream(path, std::ios::binary) << bytes))
        throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

CommandResult run_command(const std::string& command)
{
    constexpr int signal_status_base = 128;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char block[4096];
    // Reads to the end before pclose, so that a command with much output is not cut off while
    // writing.
    while (const size_t size = fread(block, 1, sizeof block, pipe))
        output.append(block, size);
    const int status = pclose(pipe);
    // An exit code is given as it is; an end by signal 9 gives 128 + 9 = 137, as shells report it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : signal_status_base + WTERMSIG(status), output};
}

void report_fault(std::string_view text)
{
    fault_reporter(text);
}

void set_fault_reporter(void (*reporter)(std::string_view text))
{
    // Null brings back the default, so `fault_reporter` can always be called.
    fault_reporter = reporter ? reporter : write_fault;
}

} // namespace kv::test
