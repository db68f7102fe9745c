#include "painters/script/menu_items.h"

#include "objmgr/classes.h"
#include "objmgr/value_queries.h"
#include "typedefs/ids.h"

namespace kv {
namespace {

// Adds the items below `menu`, and answers whether there were any.
bool add_items(ObContext& context, ObClassId menu, const std::string& path, std::vector<PsMenuItem>& items)
{
    bool any = false;
    for (const ObClassField& field : OB_GET_FIELDS_OF_CLASS(context, menu, class_menu)) {
        // An item is a class of the menu's own; Item[] holds the system's menu class.
        if (field.type.group != menu.group)
            continue;
        const ObClassId item = OB_CLASS_REFERENCE(context, menu.group, field.name);
        if (item.is_none())
            continue;
        any = true;
        const std::string item_path = path.empty() ? field.name : path + "." + field.name;
        const bool has_items = add_items(context, item, item_path, items);
        items.push_back({field.name, item_path, item, has_items});
    }
    return any;
}

} // namespace

std::vector<PsMenuItem> ps_menu_items(ObContext& context, ObClassId menu)
{
    std::vector<PsMenuItem> items;
    if (!menu.is_none())
        add_items(context, menu, {}, items);
    return items;
}

} // namespace kv
