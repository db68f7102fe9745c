// The handlers of the mouse, the keyboard and the focus. Each gives the message's answer.
#pragma once

#include "gf/data/window_state.h"
#include "gf/window/control.h"

namespace kv {

constexpr unsigned gf_expression_timer = 1;
constexpr unsigned gf_autoscroll_timer = 2;

void gf_on_button_down(GfInstance& instance, POINT point);
LRESULT gf_on_button_up(GfInstance& instance, POINT point);
void gf_on_double_click(GfInstance& instance, POINT point);
LRESULT gf_on_mouse_move(GfInstance& instance, POINT point);
void gf_on_wheel(GfInstance& instance, int lines_down);
void gf_on_autoscroll(GfInstance& instance);

// Also finds the object and zone that a press would drag.
void gf_on_setcursor(GfInstance& instance, POINT point);

void gf_begin_move_resize(GfInstance& instance, POINT point, int32_t row);
void gf_track_move_resize(GfInstance& instance, POINT point);
void gf_end_move_resize(GfInstance& instance);

// The answer to WM_GETDLGCODE, of the Gridform and of its editor, for the key that a dialog has waiting.
unsigned gf_dialog_code(const GfInstance& instance, const MSG* pending);
LRESULT gf_on_key_down(GfInstance& instance, WPARAM key);
LRESULT gf_on_char(GfInstance& instance, WPARAM character);

// The editor hands these three on too.
LRESULT gf_on_syschar(GfInstance& instance, HWND receiver, WPARAM character, LPARAM lParam);
void gf_on_set_focus(GfInstance& instance, HWND loser);
void gf_on_kill_focus(GfInstance& instance, HWND gainer);

// Moves to the column that has this letter, and tells whether there is one.
bool gf_search_accelerator(GfInstance& instance, WPARAM character);

// What the editors and their lists send
LRESULT gf_on_child_notification(GfInstance& instance, HWND child, int id, int code);
HBRUSH gf_on_control_color(GfInstance& instance, HDC dc, HWND child, int type);

} // namespace kv
