// The lines of the application painter's object tree, and the record of its list window.
#pragma once

#include "platform/gdi/scoped.h"
#include "platform/types.h"
#include "typedefs/ids.h"

#include <map>

#include <memory>
#include <string>
#include <vector>

namespace kv {

inline constexpr int pa_popup_menu = 3202;

struct PaListItem {
    int level = 1;          // 1 for the application, the parent's plus 1 below it
    int children_shown = 0; // lines that its expansion inserted right below it
    std::string name;
    std::string size_text;
    std::string check_out_user;
    std::string library;
    std::string comments;
    std::string modified_text;
    bool inherited = false;
    ObTypeWord kind = no_type;
    ObClassId class_id;
};

// The list box holds no strings: line i of the list is items[i].
struct PaListData {
    std::vector<std::unique_ptr<PaListItem>> items;
    int selected = -1;
    WNDPROC list_procedure = nullptr;
    HMENU popup_menu;
    std::map<std::pair<ObTypeWord, bool>, Owned<HBITMAP>> pictures; // by kind, and whether on a selected line
};

// The tree holds at most this many lines; lines beyond it are not added.
inline constexpr std::size_t pa_list_line_limit = 200;

} // namespace kv
