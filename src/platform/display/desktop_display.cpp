// Each top-level window is an SDL window with a software surface. Waiting blocks in SDL, so an idle
// application uses no processor time.

#include "platform/display/desktop_display.h"

#include "platform/display/desktop_bell.h"
#include "platform/display/desktop_keyboard.h"
#include "platform/display/desktop_window.h"
#include "platform/display/keys.h"
#include "platform/display/x11_errors.h"
#include "platform/display/x11_native_events.h"
#include "platform/gdi/typeface.h"
#include "platform/kernel/clock.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kv {

namespace {

using Kind = DisplayEvent::Kind;

// How long the desktop is given to focus the window that we asked for. Until then the focus that it
// gives to others is an echo of earlier requests.
constexpr uint32_t activation_patience = 500;
constexpr int activation_poll_interval = 250;
// Without a window SDL cannot block, yet the clipboard must still be served.
constexpr int windowless_poll_interval = 200;

constexpr std::pair<const char*, const char*> hints[] = {
    {SDL_HINT_NO_SIGNAL_HANDLERS, "1"},
    {SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"},
    {SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"},
    {SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"},
    {SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"},
    {SDL_HINT_VIDEO_X11_NET_WM_PING, "0"},
    {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"},
};

constexpr std::pair<CursorShape, SDL_SystemCursor> system_cursors[] = {
    {CursorShape::arrow, SDL_SYSTEM_CURSOR_ARROW},
    {CursorShape::text, SDL_SYSTEM_CURSOR_IBEAM},
    {CursorShape::wait, SDL_SYSTEM_CURSOR_WAIT},
    {CursorShape::cross, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {CursorShape::move, SDL_SYSTEM_CURSOR_SIZEALL},
    {CursorShape::size_nwse, SDL_SYSTEM_CURSOR_SIZENWSE},
    {CursorShape::size_nesw, SDL_SYSTEM_CURSOR_SIZENESW},
    {CursorShape::size_we, SDL_SYSTEM_CURSOR_SIZEWE},
    {CursorShape::size_ns, SDL_SYSTEM_CURSOR_SIZENS},
};

std::optional<SDL_SystemCursor> system_cursor_for(CursorShape wanted)
{
    for (const auto& [shape, system_cursor] : system_cursors) {
        if (shape == wanted)
            return system_cursor;
    }
    return std::nullopt;
}

int button_key(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// While it lives, wakes SDL as soon as one of the descriptors can be read.
class DescriptorAlarm {
public:
    explicit DescriptorAlarm(std::span<const int> descriptors)
        : descriptors_(descriptors.begin(), descriptors.end())
    {
        descriptors_.push_back(stop_);
        watcher_ = std::thread([this] { watch(); });
    }

    ~DescriptorAlarm()
    {
        eventfd_write(stop_, 1);
        watcher_.join();
        close(stop_);
    }

private:
    void watch() const
    {
        if (readable_descriptors(descriptors_, std::nullopt) == std::vector{stop_})
            return;
        SDL_Event wake{.type = SDL_USEREVENT};
        SDL_PushEvent(&wake);
    }

    const int stop_ = eventfd(0, EFD_CLOEXEC);
    std::vector<int> descriptors_;
    std::thread watcher_;
};

class DesktopDisplay final : public Display {
public:
    explicit DesktopDisplay(ModifierSource modifiers)
        : keyboard_(modifiers)
    {
        start_busy_pointer();
    }

    ~DesktopDisplay() override
    {
        await_busy_pointer();
        windows_.clear();
        SDL_Quit();
    }

    bool is_attended() const override { return true; }

    SIZE screen_size() const override
    {
        SDL_Rect bounds{};
        SDL_GetDisplayBounds(0, &bounds);
        return {bounds.w, bounds.h};
    }

    void show(HWND window, const DesktopWindow& wanted, const PixelView& pixels, RECT damage) override
    {
        if (const NativeWindow* old = find(window); old && old->decoration() != wanted.decoration)
            remove(window);
        const auto [entry, is_new] = windows_.try_emplace(window, wanted, find(wanted.owner));
        focus_is_moving_ = focus_is_moving_ || (is_new && wanted.decoration != Decoration::drop_down);
        NativeWindow& native = entry->second;
        native.update(wanted);
        native.present(pixels, damage);
        native.finish_mapping();
    }

    void remove(HWND window) override { windows_.erase(window); }

    void activate(HWND window) override
    {
        const NativeWindow* native = find(window);
        if (!native || (!std::exchange(focus_is_moving_, false) && SDL_GetKeyboardFocus() == native->handle()))
            return;
        awaited_focus_ = window;
        awaited_since_ = GetTickCount();
        SDL_RaiseWindow(native->handle());
    }

    std::vector<DisplayEvent> take_events() override
    {
        std::vector<DisplayEvent> events;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const size_t first_new = events.size();
            translate(event, events);
            for (size_t i = first_new; i < events.size(); ++i)
                events[i].time = GetTickCount() - (SDL_GetTicks() - event.common.timestamp);
        }
        report_focus(events);
        return events;
    }

    bool wait(std::optional<int> milliseconds, std::span<const int> descriptors) override
    {
        const auto at_most = [&](int limit) { milliseconds = std::min(milliseconds.value_or(limit), limit); };
        if (windows_.empty()) {
            at_most(windowless_poll_interval);
            readable_descriptors(descriptors, milliseconds);
            return true;
        }
        if (awaited_focus_)
            at_most(activation_poll_interval);
        std::optional<DescriptorAlarm> alarm;
        if (!descriptors.empty())
            alarm.emplace(descriptors);
        // The windowing library looks at the events already read and then waits on the connection: an event
        // that the pointer's thread read in between would wait unseen for the next.
        await_busy_pointer();
        if (milliseconds)
            SDL_WaitEventTimeout(nullptr, *milliseconds);
        else
            SDL_WaitEvent(nullptr);
        return true;
    }

    void set_pointer(const PointerImage& image) override
    {
        await_busy_pointer();
        SDL_ShowCursor(image.shape == CursorShape::hidden ? SDL_DISABLE : SDL_ENABLE);
        if (image.shape == CursorShape::hidden)
            return;
        const std::optional<SDL_SystemCursor> system_cursor = system_cursor_for(image.shape);
        SDL_Cursor* cursor = system_cursor
            ? kept_cursor(*system_cursor)
            : SDL_CreateColorCursor(lend_pixels(image.picture).get(), image.hot_spot.x, image.hot_spot.y);
        if (!cursor)
            return;
        SDL_SetCursor(cursor);
        SDL_FreeCursor(std::exchange(drawn_cursor_, system_cursor ? nullptr : cursor));
    }

    void move_pointer(POINT position) override { SDL_WarpMouseGlobal(position.x, position.y); }

    void beep() override
    {
        if (!windows_.empty())
            ring_desktop_bell(windows_.begin()->second.handle());
    }

    void set_clipboard_text(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

    std::string clipboard_text() override
    {
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

    void end_own_threads() override { await_busy_pointer(); }

private:
    NativeWindow* find(HWND window)
    {
        const auto found = windows_.find(window);
        return found == windows_.end() ? nullptr : &found->second;
    }

    HWND window_of(const SDL_Window* handle) const
    {
        for (const auto& [window, native] : windows_) {
            if (handle && native.handle() == handle)
                return window;
        }
        return {};
    }

    HWND window_of(Uint32 id) const { return window_of(SDL_GetWindowFromID(id)); }

    HWND window_of_window_system(unsigned long id) const
    {
        for (const auto& [window, native] : windows_) {
            if (id && window_system_id(native.handle()) == id)
                return window;
        }
        return {};
    }

    static POINT pointer_now()
    {
        POINT pointer;
        SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
        return pointer;
    }

    void translate(const SDL_Event& event, std::vector<DisplayEvent>& events)
    {
        if (event.type == SDL_SYSWMEVENT)
            return on_window_system_event(event, events);
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return keyboard_.on_key(event.key, window_of(event.key.windowID), events);
        case SDL_TEXTINPUT:
            return keyboard_.on_text(event.text.text, window_of(event.text.windowID), events);
        case SDL_MOUSEMOTION:
            return on_pointer(
                {.kind = Kind::mouse_move}, event.motion.windowID, {event.motion.x, event.motion.y}, events);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return on_button(event.button, events);
        case SDL_MOUSEWHEEL:
            return on_wheel(event.wheel, events);
        case SDL_WINDOWEVENT:
            return on_window_event(event.window, events);
        default:
            return;
        }
    }

    // It comes just ahead of the events that the windowing library makes of it, if any.
    void on_window_system_event(const SDL_Event& event, std::vector<DisplayEvent>& events)
    {
        if (is_keyboard_taken_by_desktop(event))
            events.push_back({.kind = Kind::keyboard_taken});
        if (const std::optional<ModifierReport> report = modifier_report(event))
            keyboard_.on_window_system_report(*report, window_of_window_system(report->window), events);
        told_pointer_ = pointer_on_screen(event);
    }

    void on_pointer(DisplayEvent event, Uint32 window_id, POINT in_content, std::vector<DisplayEvent>& events)
    {
        event.window = window_of(window_id);
        const NativeWindow* native = find(event.window);
        // A bare window may be moving with the drag, so that positions within it are out of date; the place on
        // the screen that the window system gave with the move or the release holds however the window has moved
        // since. Failing that, the pointer is asked where it is, which the windowing library may answer from a
        // move older than this one. Whether a button is held is taken from the events read so far: on a busy
        // machine the display may have seen the release long before the moves that came ahead of it are read.
        const bool is_bare = native && native->decoration() == Decoration::bare;
        if (is_bare && told_pointer_)
            pointer_ = *told_pointer_;
        else if (is_bare && event.kind == Kind::mouse_move && buttons_held_ > 0)
            pointer_ = pointer_now();
        else if (native)
            pointer_ = native->origin() + in_content;
        event.position = pointer_;
        events.push_back(event);
    }

    void on_button(const SDL_MouseButtonEvent& button, std::vector<DisplayEvent>& events)
    {
        const Kind kind = button.type == SDL_MOUSEBUTTONDOWN ? Kind::button_down : Kind::button_up;
        if (kind == Kind::button_down)
            ++buttons_held_;
        else if (buttons_held_ > 0)
            --buttons_held_;
        if (const int key = button_key(button.button))
            on_pointer({.kind = kind, .key = key}, button.windowID, {button.x, button.y}, events);
    }

    void on_wheel(const SDL_MouseWheelEvent& wheel, std::vector<DisplayEvent>& events) const
    {
        if (wheel.y == 0)
            return;
        events.push_back({.kind = Kind::wheel,
            .window = window_of(wheel.windowID),
            .position = pointer_,
            .lines = -wheel.y * lines_per_wheel_notch});
    }

    void on_window_event(const SDL_WindowEvent& event, std::vector<DisplayEvent>& events)
    {
        const HWND window = window_of(event.windowID);
        NativeWindow* native = find(window);
        if (!native)
            return;
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            events.push_back({.kind = Kind::close, .window = window});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            report_focus(events);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            native->expose();
            [[fallthrough]];
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            if (auto placed = native->take_placement()) {
                placed->window = window;
                events.push_back(*placed);
            }
            break;
        default:
            break;
        }
    }

    // The theme's pointers are read from their files each time one is made, which takes a millisecond or
    // two, and a busy pointer comes and goes with every retrieval; so each is made once and kept.
    SDL_Cursor* kept_cursor(SDL_SystemCursor shape)
    {
        SDL_Cursor*& kept = kept_cursors_.at(shape);
        if (!kept)
            kept = SDL_CreateSystemCursor(shape);
        return kept;
    }

    // A program's first retrieve or load shows the busy pointer soon after its first window. The theme's
    // pointer takes some milliseconds to read, most of them in reads of four bytes at a time, and is made on a
    // thread of its own as the display opens, while the program reads its library and makes its first window:
    // the windowing library's pointers are not touched until it is done, and its X library, which the
    // windowing library readies for threads, serves both.
    void start_busy_pointer()
    {
        if (std::exchange(is_busy_pointer_started_, true) || SDL_GetCurrentVideoDriver() != std::string_view("x11"))
            return;
        busy_pointer_maker_ = std::thread([made = &kept_cursors_.at(SDL_SYSTEM_CURSOR_WAIT)] {
            *made = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        });
    }

    void await_busy_pointer()
    {
        if (busy_pointer_maker_.joinable())
            busy_pointer_maker_.join();
    }

    void report_focus(std::vector<DisplayEvent>& events)
    {
        const HWND focus = window_of(SDL_GetKeyboardFocus());
        if (awaited_focus_ && focus != awaited_focus_ && GetTickCount() - awaited_since_ < activation_patience)
            return;
        awaited_focus_ = {};
        if (focus == reported_focus_)
            return;
        reported_focus_ = focus;
        events.push_back({.kind = focus ? Kind::focused : Kind::focus_left, .window = focus});
    }

    std::map<HWND, NativeWindow> windows_;
    DesktopKeyboard keyboard_;
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> kept_cursors_{};
    SDL_Cursor* drawn_cursor_ = nullptr; // from a picture, and freed when replaced
    bool is_busy_pointer_started_ = false;
    std::thread busy_pointer_maker_;
    POINT pointer_;
    // Where the window system said the pointer was, if the event last passed on was one of the pointer's.
    std::optional<POINT> told_pointer_;
    int buttons_held_ = 0;
    HWND reported_focus_;
    bool focus_is_moving_ = false; // to a window that has just been opened
    HWND awaited_focus_;
    uint32_t awaited_since_ = 0;
};

} // namespace

} // namespace kv

extern "C" kv::Display* kv_open_desktop_display()
{
    using namespace kv;
    for (const auto& [name, value] : hints)
        SDL_SetHint(name, value);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    // When it reaches no server, SDL falls back on drivers that show nothing.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (driver != "x11" && driver != "wayland") {
        SDL_Quit();
        return nullptr;
    }
    if (driver == "x11") {
        survive_x11_request_errors();
        pass_on_window_system_events();
    }
    // Unless they were begun with an early opening: the windowing library reads its files faster while the
    // process has a single thread.
    start_reading_fonts();
    SDL_StartTextInput();
    const bool is_told_modifiers = driver == "x11" && reports_modifiers();
    return new DesktopDisplay(is_told_modifiers ? ModifierSource::window_system : ModifierSource::windowing_library);
}
