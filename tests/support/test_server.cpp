#include "support/test_server.h"

#include "support/sandbox.h"

#include <fmt/core.h>
#include <stdexcept>
#include <unistd.h>

namespace kv::test {
namespace {

// The newest installed server, as scripts/with-postgres takes it.
std::string server_programs()
{
    const CommandResult found = run_command("printf '%s\\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1");
    std::string folder = found.output.substr(0, found.output.find('\n'));
    if (found.status != 0 || folder.empty() || folder.find('*') != std::string::npos)
        throw std::runtime_error("No PostgreSQL server is installed.");
    return folder;
}

// The server refuses to run as root.
std::string as_server_user()
{
    return geteuid() == 0 ? "setpriv --reuid postgres --regid postgres --clear-groups " : "";
}

} // namespace

TestServer::TestServer()
{
    // A socket's path is short, so the folder is not the sandbox's.
    const CommandResult made = run_command("mktemp -d /tmp/korvane-pgt.XXXXXX");
    folder_ = made.output.substr(0, made.output.find('\n'));
    if (made.status != 0 || folder_.empty())
        throw std::runtime_error("No folder for a PostgreSQL server.");
    if (geteuid() == 0)
        run_command(fmt::format("chown postgres '{}'", folder_));
    const CommandResult init = run_command(
        fmt::format("cd '{}' && {}'{}/initdb' --pgdata data --username korvane --auth trust --encoding UTF8 --locale C "
                    "--no-sync >>setup.log 2>&1",
            folder_, as_server_user(), server_programs()));
    if (init.status != 0)
        throw std::runtime_error("initdb failed: " + read_file(folder_ + "/setup.log"));
    start();
}

TestServer::~TestServer()
{
    run_command(fmt::format("cd '{}' && {}'{}/pg_ctl' --pgdata data stop --mode immediate >>setup.log 2>&1", folder_,
        as_server_user(), server_programs()));
    run_command(fmt::format("rm -rf '{}'", folder_));
}

void TestServer::control(const std::string& arguments) const
{
    const CommandResult done = run_command(fmt::format("cd '{}' && {}'{}/pg_ctl' --pgdata data {} >>setup.log 2>&1",
        folder_, as_server_user(), server_programs(), arguments));
    if (done.status != 0)
        throw std::runtime_error(fmt::format("pg_ctl {} failed: {}", arguments, read_file(folder_ + "/setup.log")));
}

void TestServer::stop()
{
    control("stop --mode fast --wait");
}

// A statement that waits for a lock gives up after a few seconds with the server's error. The tests drive the
// program in one thread, so that a lock which another of its sessions holds, as a run under the debugger holds the
// tables it read, would otherwise be waited for for good.
void TestServer::start()
{
    control(fmt::format("start --wait --log server.log --options \"-k {} -c listen_addresses= -c fsync=off "
                        "-c synchronous_commit=off -c full_page_writes=off -c dynamic_shared_memory_type=mmap "
                        "-c lock_timeout=3s\"",
        folder_));
}

void TestServer::restart()
{
    stop();
    start();
}

} // namespace kv::test
