// The non-client area: border, caption, menu bar and scroll bars.
//
// A top-level window with a caption has the same frame as a child on every display. On a desktop
// only what lies inside border and caption is shown, and the window manager draws its own around it;
// but a box or dialog shows its own, as window managers give every window they frame the buttons of a
// main window.
#pragma once

#include "platform/display/display.h"
#include "platform/user/window_tree.h"

namespace kv::user {

// From the window's corner. A part that the window lacks is empty.
struct FrameLayout {
    int border = 0;
    RECT caption;
    RECT system_button;
    RECT minimize_button;
    RECT maximize_button;
    RECT menu_bar;
    RECT client;
    RECT vertical_bar;
    RECT horizontal_bar;
    RECT size_box;
};

int border_width(uint32_t style, uint32_t ex_style);
FrameLayout frame_layout(const Window& window, SIZE size);
FrameLayout frame_layout(const Window& window);
int hit_test_frame(const Window& window, POINT on_screen);
bool can_close(const Window& window);

// With a caption and with neither minimize nor maximize box, and owned or with a dialog frame: a
// message box, a dialog, a response window, even when it is the program's only window.
bool is_dialog_frame(const Window& window);
Decoration decoration_of(const Window& window);
// The part that the desktop shows, from the window's corner; and the way back from that on the screen.
RECT desktop_content(const Window& window);
RECT window_rect_around(const Window& window, const RECT& content);

enum class CaptionGlyph { none, system_menu, minimize, maximize, restore };

// The class's icon, or the window's answer to WM_QUERYDRAGICON, or the application's.
HICON icon_of(Window& window);
void paint_frame(Window& window);
void paint_caption(Window& window);
// A frame that comes to show another state (its menu, its title, its activation) is painted once, before
// the screen is next presented or captured, the frame drawn on through any DC or its top-level window read
// through one, however often it changed since: a window that opens changes its frame several times in a row.
// Minimized, it is painted at once.
void request_frame_paint(Window& window);
void request_caption_paint(Window& window);
void paint_requested_frames();
bool frame_paints_wait();
void paint_requested_frame(Window& window);
// Those of the window and of the windows inside it.
void paint_requested_frames_within(Window& window);
// Those of the windows inside a top-level window that reach into an area of its surface.
void paint_requested_frames_under(Window& top_level, const Region& area);
void draw_caption_button(HDC dc, const RECT& rect, CaptionGlyph glyph, bool pressed);

// The default handling of WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK and WM_SYSCOMMAND.
void on_frame_click(Window& window, int hit, LPARAM position);
void on_frame_double_click(Window& window, int hit, LPARAM position);
void on_system_command(Window& window, unsigned command, LPARAM detail);

// Lets the user move (HTCAPTION) or size the window by one of its edges, with the mouse from
// `grabbed` or with the arrow keys.
void track_move_or_size(Window& window, int edge, std::optional<POINT> grabbed);

} // namespace kv::user
