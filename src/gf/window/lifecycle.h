// The life of a Gridform window, and the messages that concern it as a whole.
#pragma once

#include "gf/data/window_state.h"
#include "gf/window/control.h"

namespace kv {

void gf_on_create(HWND window, const CREATESTRUCT& creation);
void gf_on_destroy(GfInstance& instance);
void gf_on_size(GfInstance& instance);
LRESULT gf_on_move(GfInstance& instance);
void gf_on_set_redraw(GfInstance& instance, bool redraw);
void gf_on_expression_timer(GfInstance& instance);

// Answers the messages of control.h; nothing for any other.
std::optional<LRESULT> gf_on_private_message(GfInstance& instance, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
