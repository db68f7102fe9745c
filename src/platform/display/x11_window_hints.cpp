// Two properties of the top-level window: the window type of the desktop's window-manager protocol
// (_NET_WM_WINDOW_TYPE), and the hints of the Motif window manager (_MOTIF_WM_HINTS), which many window
// managers read to choose the caption's buttons and what the user may do to the frame. The windowing library
// sets both for a window it creates, but knows no dialogs and offers every button, so they are written again
// here, before the window is mapped. It already makes an owned window transient for its owner, keeps it out
// of the task bar, gives a window that cannot be resized equal least and greatest sizes, and asks that an
// undecorated window have no frame at all. A framed window is also placed by its frame's size, which the
// window manager is asked for before the window is mapped.
//
// Kept apart because the X11 headers claim many common names. The library is reached through the copy that
// SDL has already loaded, so that nothing links against it.

#include "platform/display/x11_window_hints.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <optional>
#include <poll.h>

namespace kv {

#ifdef SDL_VIDEO_DRIVER_X11
namespace {

// The Motif hints are five 32-bit values: which of the next two are given, the functions, the
// decorations, an input mode and a status.
enum MotifHintsGiven : long { motif_functions_given = 1 << 0, motif_decorations_given = 1 << 1 };

enum MotifFunction : long {
    motif_function_resize = 1 << 1,
    motif_function_move = 1 << 2,
    motif_function_minimize = 1 << 3,
    motif_function_maximize = 1 << 4,
    motif_function_close = 1 << 5,
};

enum MotifDecoration : long {
    motif_decoration_border = 1 << 1,
    motif_decoration_resize_handles = 1 << 2,
    motif_decoration_title = 1 << 3,
    motif_decoration_menu = 1 << 4,
    motif_decoration_minimize = 1 << 5,
    motif_decoration_maximize = 1 << 6,
};

constexpr int motif_hints_length = 5;
constexpr int property_format = 32; // whose items the X library takes as longs

struct X11Calls {
    decltype(&XInternAtom) intern_atom = nullptr;
    decltype(&XChangeProperty) change_property = nullptr;
    // Only for placing a window before it is mapped.
    decltype(&XSendEvent) send_event = nullptr;
    decltype(&XGetWindowProperty) get_window_property = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XMoveWindow) move_window = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XConnectionNumber) connection_number = nullptr;
    // Only for mapping a window while the program works on.
    decltype(&XMapRaised) map_raised = nullptr;
    decltype(&XIfEvent) if_event = nullptr;

    bool can_place() const
    {
        return send_event && get_window_property && free && move_window && flush && connection_number;
    }
    bool can_map() const { return map_raised && if_event && flush; }
};

template <typename Call>
void find(void* library, Call& call, const char* name)
{
    call = reinterpret_cast<Call>(dlsym(library, name));
}

const X11Calls* x11_calls()
{
    static const X11Calls calls = [] {
        X11Calls found;
        if (void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
            find(library, found.intern_atom, "XInternAtom");
            find(library, found.change_property, "XChangeProperty");
            find(library, found.send_event, "XSendEvent");
            find(library, found.get_window_property, "XGetWindowProperty");
            find(library, found.free, "XFree");
            find(library, found.move_window, "XMoveWindow");
            find(library, found.flush, "XFlush");
            find(library, found.connection_number, "XConnectionNumber");
            find(library, found.map_raised, "XMapRaised");
            find(library, found.if_event, "XIfEvent");
        }
        return found;
    }();
    return calls.intern_atom && calls.change_property ? &calls : nullptr;
}

long add_if(bool condition, long bit)
{
    return condition ? bit : 0;
}

// The user may always move a framed window; a close box is the system menu, which holds Close.
long motif_functions(const FrameHints& hints)
{
    return motif_function_move | add_if(hints.is_resizable, motif_function_resize)
        | add_if(hints.has_minimize_box, motif_function_minimize)
        | add_if(hints.has_maximize_box, motif_function_maximize) | add_if(hints.has_close_box, motif_function_close);
}

long motif_decorations(const FrameHints& hints)
{
    return motif_decoration_border | motif_decoration_title
        | add_if(hints.is_resizable, motif_decoration_resize_handles)
        | add_if(hints.has_close_box, motif_decoration_menu) | add_if(hints.has_minimize_box, motif_decoration_minimize)
        | add_if(hints.has_maximize_box, motif_decoration_maximize);
}

struct X11Window {
    const X11Calls& calls;
    ::Display* display;
    ::Window window;
};

std::optional<X11Window> x11_window(SDL_Window* window)
{
    SDL_SysWMinfo system{};
    SDL_VERSION(&system.version);
    const X11Calls* calls = x11_calls();
    if (!window || !calls || !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{*calls, system.info.x11.display, system.info.x11.window};
}

// The frame's left, right, top and bottom widths, once the window manager has set them on the window.
std::optional<FrameInset> read_frame_extents(const X11Window& target, Atom extents)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left_over = 0;
    unsigned char* data = nullptr;
    const int status = target.calls.get_window_property(
        target.display, target.window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &left_over, &data);
    std::optional<FrameInset> inset;
    if (status == Success && type == XA_CARDINAL && format == property_format && count == 4) {
        const auto* widths = reinterpret_cast<const long*>(data);
        inset = FrameInset{.left = static_cast<int>(widths[0]), .top = static_cast<int>(widths[2])};
    }
    if (data)
        target.calls.free(data);
    return inset;
}

// Whether the window manager says it answers a request for a frame's size, asked once; and false from
// the first time that one went unanswered.
bool manager_gives_frame_inset(const X11Window& target)
{
    static bool gives = [&] {
        const X11Calls& x11 = target.calls;
        const Atom supported = x11.intern_atom(target.display, "_NET_SUPPORTED", False);
        const Atom request = x11.intern_atom(target.display, "_NET_REQUEST_FRAME_EXTENTS", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left_over = 0;
        unsigned char* data = nullptr;
        constexpr long most_atoms = 4096;
        const int status = x11.get_window_property(target.display, DefaultRootWindow(target.display), supported, 0,
            most_atoms, False, XA_ATOM, &type, &format, &count, &left_over, &data);
        bool found = false;
        if (status == Success && type == XA_ATOM && format == property_format) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            found = std::find(atoms, atoms + count, request) != atoms + count;
        }
        if (data)
            x11.free(data);
        return found;
    }();
    return gives;
}

bool unanswered = false;

Bool is_map_notify(::Display*, XEvent* event, XPointer window)
{
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<const ::Window*>(window);
}

} // namespace
#endif

bool request_frame_inset(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const auto target = x11_window(window);
    if (unanswered || !target || !target->calls.can_place() || !manager_gives_frame_inset(*target))
        return false;
    const X11Calls& x11 = target->calls;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target->window;
    event.xclient.message_type = x11.intern_atom(target->display, "_NET_REQUEST_FRAME_EXTENTS", False);
    event.xclient.format = property_format;
    const ::Window root = DefaultRootWindow(target->display);
    x11.send_event(target->display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    x11.flush(target->display);
    return true;
#else
    (void)window;
    return false;
#endif
}

std::optional<FrameInset> await_frame_inset(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    // A window manager that answers does so as soon as it reads the request; one that is slow or does not
    // know it leaves the window to be moved once it is shown.
    constexpr auto patience = std::chrono::milliseconds(20);
    const auto target = x11_window(window);
    if (!target || !target->calls.can_place())
        return std::nullopt;
    const X11Calls& x11 = target->calls;
    const Atom extents = x11.intern_atom(target->display, "_NET_FRAME_EXTENTS", False);

    // The answer is a change of the window's property, which the windowing library has asked to be told
    // of; that event is left in the queue for it. The property is read again whenever the server sends
    // something, and at least every millisecond, as the event may already have been read with a reply.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    pollfd connection{.fd = x11.connection_number(target->display), .events = POLLIN, .revents = 0};
    for (;;) {
        if (auto inset = read_frame_extents(*target, extents))
            return inset;
        if (std::chrono::steady_clock::now() >= deadline) {
            unanswered = true;
            return std::nullopt;
        }
        poll(&connection, 1, 1);
    }
#else
    (void)window;
    return std::nullopt;
#endif
}

void move_unmapped(SDL_Window* window, int x, int y)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const auto target = x11_window(window);
    if (!target || !target->calls.can_place())
        return;
    target->calls.move_window(target->display, target->window, x, y);
    target->calls.flush(target->display);
#else
    (void)window;
    (void)x;
    (void)y;
#endif
}

bool map_unawaited(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const auto target = x11_window(window);
    if (!target || !target->calls.can_map())
        return false;
    target->calls.map_raised(target->display, target->window);
    target->calls.flush(target->display);
    return true;
#else
    (void)window;
    return false;
#endif
}

void await_mapped(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    // The windowing library waits in the same way when it maps a window, taking the event from the queue.
    const auto target = x11_window(window);
    if (!target || !target->calls.can_map())
        return;
    ::Window mapped = target->window;
    XEvent event;
    target->calls.if_event(target->display, &event, is_map_notify, reinterpret_cast<XPointer>(&mapped));
#else
    (void)window;
#endif
}

void declare_window_type(SDL_Window* window, bool is_dialog)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const auto target = x11_window(window);
    if (!target)
        return;
    const X11Calls& x11 = target->calls;
    const Atom property = x11.intern_atom(target->display, "_NET_WM_WINDOW_TYPE", False);
    const Atom type = x11.intern_atom(
        target->display, is_dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    x11.change_property(target->display, target->window, property, XA_ATOM, property_format, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&type), 1);
#else
    (void)window;
    (void)is_dialog;
#endif
}

void ask_for_frame(SDL_Window* window, const FrameHints& hints)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const auto target = x11_window(window);
    if (!target)
        return;
    const X11Calls& x11 = target->calls;
    const Atom motif = x11.intern_atom(target->display, "_MOTIF_WM_HINTS", False);
    const long motif_hints[motif_hints_length] = {
        motif_functions_given | motif_decorations_given, motif_functions(hints), motif_decorations(hints), 0, 0};
    x11.change_property(target->display, target->window, motif, motif, property_format, PropModeReplace,
        reinterpret_cast<const unsigned char*>(motif_hints), motif_hints_length);
#else
    (void)window;
    (void)hints;
#endif
}

} // namespace kv
