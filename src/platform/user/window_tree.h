// The window system's own record of a window, and the tree of them. Private to this folder.
//
// Whoever sends a message holds a WindowRef, since the receiver may destroy any window. A destroyed
// window's record stays sound for as long as it is held: it has no children, is never visible, and
// takes no messages.
#pragma once

#include "platform/gdi/region.h"
#include "platform/kernel/text.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <array>
#include <map>
#include <optional>
#include <typeindex>

namespace kv {

class Surface;

namespace user {

struct WindowClass {
    WNDCLASS info;
    std::map<int, uint16_t> extra;
    int window_count = 0;
};

enum class ScrollPart { none, line_up, page_up, thumb, page_down, line_down };

struct ScrollState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    unsigned disabled_arrows = 0;
    ScrollPart pressed = ScrollPart::none;
    int track_position = 0;
    std::optional<int> dragged_thumb; // its distance from the bar's start
};

enum class Life { alive, doomed, told, releasing, dead };

struct Window;
using WindowRef = std::shared_ptr<Window>;

struct Window : std::enable_shared_from_this<Window> {
    bool has(uint32_t bits) const { return (style & bits) == bits; }
    bool is_dead() const { return life == Life::dead; }
    bool is_top_level() const { return parent && !parent->parent; }
    bool is_nested() const { return parent && parent->parent; }
    RECT bounds() const { return RECT::at({}, rect.size()); }
    RECT client_bounds() const { return RECT::at({}, client.size()); }
    void set_style(uint32_t bits, bool on) { style = on ? style | bits : style & ~bits; }

    HWND handle;
    Life life = Life::alive;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC procedure = nullptr;
    HINSTANCE instance;
    uint32_t style = 0;
    uint32_t ex_style = 0;
    uint16_t id = 0;
    std::string text;

    WindowRef parent;                // only the desktop has none
    std::vector<WindowRef> children; // front to back
    HWND owner;
    HWND last_active_popup;

    RECT rect;        // in the parent's client coordinates
    RECT client;      // from the window's own corner
    RECT normal_rect; // while minimized or maximized
    bool restores_to_maximized = false;
    bool owes_first_size = false;
    bool hidden_with_owner = false;
    // Set while the window is only asked whether it would be minimised; the default handling of its
    // SC_MINIMIZE clears it instead of minimising.
    bool asked_to_minimize = false;
    bool is_drop_down = false;
    HICON desktop_icon; // what it answered when it was shown

    HMENU menu;
    HMENU system_menu;
    std::array<ScrollState, 3> scroll; // by SB_HORZ, SB_VERT and SB_CTL
    bool caption_is_active = false;
    int pressed_caption_button = HTNOWHERE;

    Region update; // in client coordinates
    uint64_t paints_begun = 0;
    bool needs_erase = false;
    bool needs_frame_paint = false;
    bool frame_paint_requested = false;
    bool redraws = true;
    HDC own_dc;
    std::shared_ptr<Surface> surface; // of a top-level window that has been shown
    RECT damage;                      // of the surface, since it was last presented
    RECT presented_caret;
    bool is_on_display = false;

    std::map<int, LPARAM> extra;
    std::map<std::string, LPARAM, LessIgnoringCase> properties;
    std::map<std::type_index, std::shared_ptr<void>> records;
};

// Null for a stale handle.
WindowRef find_window(HWND handle);
// Gives the window its handle; false if there are none left.
bool enrol_window(const WindowRef& window);
void retire_window(Window& window);
Window& desktop();

std::shared_ptr<WindowClass> find_class(std::string_view name);
LRESULT send(Window& window, unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

Window& top_level_of(Window& window);
bool is_within(const Window& window, const Window& ancestor);
bool is_within(HWND window, const Window& ancestor);
bool is_owned_by(const Window& window, HWND owner);
// It and all its ancestors have WS_VISIBLE.
bool is_visible(const Window& window);

// On the screen.
POINT window_origin(const Window& window);
POINT client_origin(const Window& window);

// Puts a window among its siblings as SetWindowPos's `insert_after` says. Top-level windows stay
// behind those they own, and behind the topmost ones.
void restack(Window& window, HWND insert_after);
void unlink(Window& window);

} // namespace user
} // namespace kv
