// What the window system needs of the place where its top-level windows appear. The window system
// describes each window as it should be, once per turn of its loop; a display makes that so, and
// reports what the user does as events. All positions are in screen pixels.
#pragma once

#include "platform/types.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class Decoration {
    framed,    // the desktop draws its caption and frame
    bare,      // focused like any window, but undecorated
    drop_down, // above everything, and never focused
};

enum class ShowState { normal, minimized, maximized };

// Rows of 0xAARRGGBB pixels that belong to someone else.
struct PixelView {
    const uint32_t* first = nullptr;
    SIZE size;
    int stride = 0; // in pixels
};

struct DesktopWindow {
    RECT content; // without what the desktop draws
    std::string title;
    Decoration decoration = Decoration::framed;
    ShowState state = ShowState::normal;
    bool resizable = false;
    bool topmost = false;
    bool dialog = false; // a box or dialog of its owner
    // The caption's buttons; the system menu's box is the one that closes.
    bool has_close_box = true;
    bool has_minimize_box = true;
    bool has_maximize_box = true;
    HWND owner;
    PixelView icon; // valid only during the call
};

enum class CursorShape { hidden, arrow, text, wait, cross, move, size_nwse, size_nesw, size_we, size_ns, picture };

struct PointerImage {
    CursorShape shape = CursorShape::arrow;
    PixelView picture;
    POINT hot_spot;
};

struct DisplayEvent {
    enum class Kind {
        key_down,    // `key`, and the `character` it types, if any
        key_up,      // `key`
        mouse_move,  // `position`
        button_down, // `key` is the button's virtual key
        button_up,
        wheel,  // `lines` to scroll down
        placed, // the user moved, resized, minimized or restored it: `content` and `state`
        close,
        focused,
        focus_left,     // another application has the keyboard now
        keyboard_taken, // another program held the keys for a moment, as a window manager for its shortcuts
    };

    Kind kind = Kind::mouse_move;
    HWND window; // the top-level window concerned, if the display knows
    POINT position;
    int key = 0;
    char character = 0;
    int lines = 0;
    RECT content;
    ShowState state = ShowState::normal;
    uint32_t time = 0;
};

inline constexpr int lines_per_wheel_notch = 3;

class Display {
public:
    virtual ~Display() = default;

    virtual bool is_attended() const = 0;
    virtual SIZE screen_size() const = 0;

    // `pixels` and `damage` are those of the window's content.
    virtual void show(HWND window, const DesktopWindow& wanted, const PixelView& pixels, RECT damage) = 0;
    virtual void remove(HWND window) = 0;
    virtual void activate(HWND window) = 0;

    virtual std::vector<DisplayEvent> take_events() = 0;
    // Sleeps until there may be an event, a descriptor is readable or the time is up. False if none
    // of these can ever happen.
    virtual bool wait(std::optional<int> milliseconds, std::span<const int> descriptors) = 0;

    virtual void set_pointer(const PointerImage& image) = 0;
    virtual void move_pointer(POINT position) = 0;
    virtual void beep() = 0;

    // UTF-8 with LF line ends.
    virtual void set_clipboard_text(const std::string& text) = 0;
    virtual std::string clipboard_text() = 0;

    // Waits for the threads that it began for itself, as the process ends: none may be left drawing on a
    // connection whose libraries are being unloaded.
    virtual void end_own_threads() {}
};

// The desktop, unless there is none or KORVANE_DISPLAY says "offscreen". Opened at first use, or waited for
// there when open_display_early began it.
Display& display();
// Begins opening the desktop's display on a thread of its own, and reading the fonts on another, so that the
// program reads its library and connects meanwhile; display() waits for it, and whatever is said about a
// display that cannot be opened is said then. The windowing library's start takes some 6 ms longer beside
// other threads (it reads the keyboard's compose table a character at a time, which the C library then
// locks), less than the overlap saves. Drawing in memory is opened at first use as before.
void open_display_early();
// Waits for a display begun early, for a program that may end before it needs one; opens none otherwise.
void finish_opening_display();
// For a program that ends: waits for a display begun early, and for one that never opened a display says, as
// opening it would have, once, when the desktop that the environment names cannot be reached. Opens none.
void say_when_desktop_cannot_be_reached();
// Puts another display in its place; with none, the next use opens the usual one again.
void replace_display(std::unique_ptr<Display> replacement);

// Those of the descriptors that can be read, waiting up to the given time for the first.
std::vector<int> readable_descriptors(std::span<const int> descriptors, std::optional<int> milliseconds);

} // namespace kv
