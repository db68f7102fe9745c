// A local X server and a Wayland compositor are asked at their sockets: one that listens accepts the
// connection at once, without being woken, so the question costs some microseconds however busy the machine
// is. An X server elsewhere is asked through its protocol library, loaded by name when first needed (the
// windowing library loads it too), which waits for the server's greeting.
#include "platform/display/desktop_probe.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kv {
namespace {

// A socket's name, with a leading NUL for one in the abstract namespace.
bool socket_answers(std::string_view name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    const bool answers = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(descriptor);
    return answers;
}

// The server checks the connection's credentials before it greets it.
bool x_server_greets()
{
    void* const library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return false;
    const auto connect = reinterpret_cast<decltype(&xcb_connect)>(dlsym(library, "xcb_connect"));
    const auto has_error =
        reinterpret_cast<decltype(&xcb_connection_has_error)>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<decltype(&xcb_disconnect)>(dlsym(library, "xcb_disconnect"));
    if (!connect || !has_error || !disconnect)
        return false;
    xcb_connection_t* const connection = connect(nullptr, nullptr);
    const bool greets = has_error(connection) == 0;
    disconnect(connection);
    return greets;
}

// ":0", ":0.1" and "unix:0" name the server of this machine, which listens at a socket named after its number,
// in the abstract namespace and in the file system.
bool x_server_answers(std::string_view display)
{
    const std::size_t colon = display.rfind(':');
    const std::string_view host = display.substr(0, colon == std::string_view::npos ? 0 : colon);
    if (colon == std::string_view::npos || !(host.empty() || host == "unix"))
        return x_server_greets();
    const std::string_view rest = display.substr(colon + 1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{} || end == rest.data())
        return false;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    return socket_answers(std::string(1, '\0') + path) || socket_answers(path);
}

// A name that is no path is one in the user's runtime folder.
bool wayland_compositor_answers(std::string_view name)
{
    if (name.starts_with('/'))
        return socket_answers(name);
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && socket_answers(std::string(folder) + "/" + std::string(name));
}

} // namespace

bool desktop_answers(std::string_view x_display, std::string_view wayland_display)
{
    return (!x_display.empty() && x_server_answers(x_display))
        || (!wayland_display.empty() && wayland_compositor_answers(wayland_display));
}

} // namespace kv
