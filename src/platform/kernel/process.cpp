// Programs are spawned directly. Those that have ended are reaped when the next one is started.
#include "platform/kernel/process.h"

#include "platform/kernel/file.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv {
namespace {

// Splits a command line, settles which program its first word means, and spawns it without
// waiting. `WinExec` passes the converted words to `start_program`, which records each child so
// that a later start can collect it.
void remember_and_reap(pid_t started)
{
    static std::vector<pid_t> running;
    // waitpid gives 0 only for a child that still runs. An ended child gives its id and one that
    // can no longer be waited for gives -1; both leave the list.
    std::erase_if(running, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    running.push_back(started);
}

std::string native_program(std::string_view name)
{
    const std::string native = native_path(full_path(name));
    // A full path holds a slash, which stops posix_spawnp from searching PATH. A bare name gets
    // one only if the current folder has an executable file of that name.
    if (!path_folder(name).empty() || (file_exists(name) && access(native.c_str(), X_OK) == 0))
        return native;
    return to_utf8(name);
}

} // namespace

std::vector<std::string> split_command_line(std::string_view command_line)
{
    std::vector<std::string> arguments;
    bool quoted = false;
    bool between = true;
    for (char c : command_line) {
        if (is_space(c) && !quoted) {
            between = true;
            continue;
        }
        // The argument begins before the quote is looked at, so "" yields an empty argument; a"b
        // c"d yields the single argument ab cd.
        if (between)
            arguments.emplace_back();
        between = false;
        if (c == '"')
            quoted = !quoted;
        else
            arguments.back() += c;
    }
    return arguments;
}

unsigned start_program(std::span<const std::string> native_arguments)
{
    if (native_arguments.empty())
        return exec_file_not_found;
    std::vector<char*> argv;
    for (const std::string& argument : native_arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp finds the end of the arguments by this null. The other pointers borrow the
    // caller's strings.
    argv.push_back(nullptr);

    pid_t child = 0;
    switch (posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ)) {
    case 0:
        remember_and_reap(child);
        return exec_started;
    case EACCES:
        return exec_access_denied;
    case ENOEXEC:
        return exec_invalid_program;
    default:
        return exec_file_not_found;
    }
}

unsigned WinExec(std::string_view command_line, int)
{
    std::vector<std::string> native;
    // Only the first word is looked up as a program. A blank command line leaves the list empty,
    // which `start_program` answers with `exec_file_not_found`.
    for (const std::string& argument : split_command_line(command_line))
        native.push_back(native.empty() ? native_program(argument) : to_utf8(argument));
    return start_program(native);
}

} // namespace kv
