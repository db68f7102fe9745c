// Finding and running the server of a class. The command comes from the user's settings alone and no shell sees it;
// all that an object gives is the name of its class and a tame name for its file.
#include "platform/kernel/file.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/text.h"
#include "platform/ole/ole.h"
#include "platform/user/message_queue.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kv {
namespace {

// Looks up the command for a class in the user's profile, runs it on a private copy of the
// object's bytes and reports when it ends. Activation makes the folder, writes the file, starts
// the program and watches a pipe, in that order; the session is handed over only when all of it
// has worked. A detached thread waits for the program and closes the pipe's other end, which wakes
// the message loop. After that the caller can read the file back, and must do so before dropping
// the session, whose destructor deletes the folder.
constexpr std::string_view servers_section = "embedding";
constexpr std::size_t longest_file_name = 64;

// Its entry is "extension,command".
struct Server {
    // Without the dot, which the callers add.
    std::string extension;
    std::vector<std::string> arguments;
};

std::optional<Server> find_server(std::string_view class_name)
{
    const std::string entry = GetProfileString(servers_section, class_name);
    // Only the first comma separates, so the command may contain more. An entry without a comma,
    // or with no command after it, counts as no server.
    const std::size_t comma = entry.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    Server server{std::string{trim(entry.substr(0, comma))}, split_command_line(to_utf8(entry.substr(comma + 1)))};
    return server.arguments.empty() ? std::nullopt : std::optional{std::move(server)};
}

// Each byte that is not a letter or digit becomes '_', so "My plan.v2" gives "My_plan_v2". With no
// slash or dot left, the name cannot lead out of the folder or add an extension of its own.
std::string tame_name(std::string_view name)
{
    std::string tame{name.substr(0, longest_file_name)};
    for (char& c : tame) {
        if (!IsCharAlphaNumeric(c))
            c = '_';
    }
    return tame.empty() ? "object" : tame;
}

// Only the user can enter it. Empty on failure.
std::string make_private_folder()
{
    std::error_code error;
    // mkdtemp replaces the six X's in place, so the string must be writable, and afterwards it
    // holds the real path.
    std::string folder = std::filesystem::temp_directory_path(error) / "KVGFXXXXXX";
    return !error && mkdtemp(folder.data()) ? folder : std::string{};
}

// Gives a descriptor whose other end is closed when the program ends, or -1.
int start_and_watch(std::vector<std::string> arguments)
{
    // posix_spawnp wants writable strings and a null at the end. The pointers lead into
    // `arguments`, which must not change after this.
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps the server and other programs started from here from inheriting the
    // writing end. A copy held there would delay the end-of-file beyond the close in the thread.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    pid_t process = 0;
    if (posix_spawnp(&process, pointers.front(), nullptr, nullptr, pointers.data(), environ) != 0) {
        close(ends[0]);
        close(ends[1]);
        return -1;
    }
    // The thread captures only values, so it can outlive the session. Waiting also reaps the
    // process, and a wait broken by a signal is repeated. Nothing is written to the pipe: closing
    // this end is the whole message.
    std::thread([process, signal_end = ends[1]] {
        while (waitpid(process, nullptr, 0) < 0 && errno == EINTR)
            continue;
        close(signal_end);
    }).detach();
    return ends[0];
}

} // namespace

OLESTATUS OleCreate(std::string_view class_name, OleObject& object)
{
    if (class_name.empty())
        return OLE_ERROR_CLASS;
    if (!find_server(class_name))
        return OLE_ERROR_REGISTRATION;
    // The bytes start empty, so the server is given an empty file to fill. It is not started here.
    object = {std::string{class_name}, {}};
    return OLE_OK;
}

OLESTATUS OleCreateFromTemplate(std::string_view file_name, OleObject& object)
{
    for (const std::string& class_name : profile_keys(servers_section)) {
        const auto server = find_server(class_name);
        // The dot is part of the match: "bmp" fits "a.BMP" but not "abmp". The first matching
        // class in key order decides, and a failed read ends the search.
        if (!server || !ends_with_ignoring_case(file_name, '.' + server->extension))
            continue;
        auto bytes = read_whole_file(file_name);
        if (!bytes)
            return OLE_ERROR_TEMPLATE;
        object = {class_name, std::move(*bytes)};
        return OLE_OK;
    }
    return OLE_ERROR_REGISTRATION;
}

OLESTATUS OleSession::OleActivate(
    const OleObject& object, std::string_view name, std::function<void()> on_end, std::unique_ptr<OleSession>& session)
{
    if (session)
        return OLE_BUSY;
    auto server = find_server(object.class_name);
    if (!server)
        return OLE_ERROR_REGISTRATION;

    // The constructor is private, so make_unique cannot be used. On each early return from here
    // `started` removes the folder, and `session` stays null.
    std::unique_ptr<OleSession> started{new OleSession};
    started->folder_ = make_private_folder();
    // folder_ keeps the system's own bytes for the removal, while file_ is in the internal
    // Windows-1252 and is turned back into UTF-8 for the command line.
    started->file_ = from_utf8(started->folder_) + '/' + tame_name(name) + '.' + server->extension;
    // The folder is tested first: with an empty one the path would begin at the root directory.
    if (started->folder_.empty() || !write_whole_file(started->file_, object.native))
        return OLE_ERROR_POKE_NATIVE;

    server->arguments.push_back(to_utf8(started->file_));
    started->ended_ = start_and_watch(std::move(server->arguments));
    if (started->ended_ < 0)
        return OLE_ERROR_LAUNCH;
    // The bare pointer holds because moving the unique_ptr does not move the session, and the
    // destructor ends the watch. on_end must not drop the session, since `self` is used right
    // after it. The watch is then ended because a pipe at end-of-file stays readable.
    watch_descriptor(started->ended_, [self = started.get(), on_end = std::move(on_end)] {
        on_end();
        self->stop_watching();
    });
    session = std::move(started);
    return OLE_OK;
}

OleSession::~OleSession()
{
    // The watch goes first, as its callback points to this object. The removal reports through
    // `ignored` and not by an exception, which must not leave a destructor.
    stop_watching();
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
}

void OleSession::stop_watching()
{
    // The exchange lets this run twice, from the callback and again from the destructor.
    // Unwatching precedes the close because a closed descriptor's number can be given out again at
    // once.
    if (const int descriptor = std::exchange(ended_, -1); descriptor >= 0) {
        unwatch_descriptor(descriptor);
        close(descriptor);
    }
}

OLESTATUS OleSession::take_back(std::string& native) const
{
    // Does not check whether the server has ended; it reads what the file holds now. `native` is
    // unchanged on failure.
    auto bytes = read_whole_file(file_);
    if (!bytes)
        return OLE_ERROR_REQUEST_NATIVE;
    native = std::move(*bytes);
    return OLE_OK;
}

} // namespace kv
