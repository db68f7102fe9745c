// The pop-up list of a drop-down list column. It never takes the activation or the focus.
#pragma once

#include "gf/definition/edit_style.h"
#include "platform/user/messages.h"

namespace kv {

inline constexpr std::string_view gf_list_class = "kvgflb030";

// Sent to the Gridform in WM_COMMAND, under the editor's id: an entry was picked with the mouse.
inline constexpr int GFLBN_PICKED = 1;

// Texts are `const char*`. An index of -1 is none.
enum GfListMessage : unsigned {
    GFLB_ADD = WM_USER + 1, // lParam: text
    GFLB_FIND_EXACT,        // wParam: the index to start at; lParam: text
    GFLB_GET_COUNT,
    GFLB_GET_SELECTION,
    GFLB_GET_SELECTED_TEXT, // lParam: the std::string* that receives it; answers its length
    GFLB_RESET,
    GFLB_SET_SELECTION, // wParam: index
    GFLB_END_FILLING,   // sorts a sorted list
    GFLB_FIND_LETTER,   // wParam: character; searches behind the selection, and round
    GFLB_FIND_PREFIX,   // as GFLB_FIND_EXACT, ignoring case; selects only an entry that is the text itself
    GFLB_SHOW_INDEX,    // wParam: index
};

HWND gf_create_dropdown_list(HWND gridform, int editor_id, const GfEditStyle& style);
GfText gf_list_selected_text(HWND list);
LRESULT GFWINPROCLISTBOX(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
