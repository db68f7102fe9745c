// The kit's owner-drawn lists of colours and of line styles. A combo box for them is owner-drawn,
// unsorted and without strings, so that an item's data is its value.
#pragma once

#include "frame/context.h"
#include "platform/user/owner_draw.h"

namespace kv {

// A colour in the low 24 bits, and in the high byte at most one of these.
using KvcColorValue = uint32_t;
inline constexpr KvcColorValue kvc_custom_color = 0x01000000;
inline constexpr KvcColorValue kvc_window_text_color = 0x02000000;
inline constexpr KvcColorValue kvc_workspace_color = 0x10000000;
inline constexpr KvcColorValue kvc_transparent_color = 0x20000000;
inline constexpr KvcColorValue kvc_window_color = 0x40000000;

// Without the environment's context there is no profile, and the custom colours are white.
// Sixteen fixed colours, three of the system's, four custom ones and, if asked, "transparent".
// Answers the selected index, or CB_ERR when the current colour is not among them.
int KVC_INITCOLORCOMBO(const SysPainterContext* context, HWND combo, KvcColorValue current, bool transparent);
int KVC_MEASURECOLORCOMBO(HWND dialog, MEASUREITEMSTRUCT& item);
void KVC_DRAWCOLORCOMBO(const DRAWITEMSTRUCT& item);

// The same colours as commands from `first_id` on. They replace the menu's one placeholder item.
bool KVC_APPENDCOLORMENUITEMS(const SysPainterContext* context, HMENU menu, int first_id, bool transparent);
void KVC_CHECKCOLORMENUITEM(const SysPainterContext* context, HMENU menu, int first_id, KvcColorValue color);
KvcColorValue KVC_GETCOLORMENUITEM(const SysPainterContext* context, int first_id, int chosen_id);
void KVC_MEASURECOLORMENUITEM(MEASUREITEMSTRUCT& item);
void KVC_DRAWCOLORMENUITEM(const DRAWITEMSTRUCT& item);

// A pen style in the low word and a thickness in pixels in the high word.
using KvcLineStyleItem = uint32_t;

int KVC_INITLINESTYLECOMBO(HWND combo, KvcLineStyleItem current, bool offer_none);
void KVC_DRAWLINESTYLECOMBO(const DRAWITEMSTRUCT& item);

} // namespace kv
