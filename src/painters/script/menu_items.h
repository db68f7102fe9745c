// The items of a menu, as the sheets and dialogs that reach them by name list them.
#pragma once

#include "objmgr/context.h"

#include <string>
#include <vector>

namespace kv {

struct PsMenuItem {
    std::string name; // "m_save"
    std::string path; // from the menu's top-level item down: "m_file.m_save"
    ObClassId id;
    bool has_items = false;
};

// Every item of the menu, depth first, each after the items of its own. The attributes that a menu has of
// its system class, such as Item[], are not items.
std::vector<PsMenuItem> ps_menu_items(ObContext& context, ObClassId menu);

} // namespace kv
