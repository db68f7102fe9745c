/*
 * Writes the source text of a menu object from a tree of items, and of windows that use such a
 * menu. menu_source puts the items under a root and MenuText walks the tree, collecting forward
 * declarations and definitions side by side. They are joined only at the end, so every type is
 * declared before a definition names it.
 */
#include "menu_source.h"

#include <fmt/core.h>

namespace kv::test {
namespace {

struct MenuText {
    std::string root;
    std::string forward;
    std::string body;

    // Calls itself for each sub-item with this item as the parent; an empty parent marks the root,
    // which alone becomes a global type with a variable.
    void add(const MenuItemSource& item, const std::string& parent)
    {
        const std::string head = parent.empty() ? fmt::format("global type {} from menu\n", item.name)
                                                : fmt::format("type {} from menu within {}\n", item.name, parent);
        std::string members = item.attributes + "\n";
        // Dropping two characters turns "m_open" into "open", so names must have that prefix.
        if (!parent.empty() && members.find("string Text=") == std::string::npos)
            members += fmt::format("string Text=\"{}\"\n", item.name.substr(2));
        std::string creation = parent.empty() ? item.name + "=this\n" : "";
        std::string destruction;
        for (const MenuItemSource& sub : item.items) {
            members += fmt::format("{0} {0}\n", sub.name);
            // Appending at UpperBound + 1 keeps the items in the order given.
            creation += fmt::format("this.{0}=create {0}\nthis.Item[UpperBound(this.Item)+1]=this.{0}\n", sub.name);
            destruction += fmt::format("destroy(this.{})\n", sub.name);
        }
        forward += head + "end type\n";
        body += head + members + "end type\n";
        if (parent.empty())
            body += fmt::format("global {0} {0}\n", item.name);
        body += fmt::format("on {0}.create\n{1}end on\non {0}.destroy\n{2}end on\n", item.name, creation, destruction);
        if (!item.clicked.empty())
            body += fmt::format("on clicked\n{}\nend on\n", item.clicked);
        else if (item.items.empty())
            body += fmt::format("on clicked\nnote(\"{}.{}\")\nend on\n", root.substr(2), item.name.substr(2));
        for (const MenuItemSource& sub : item.items)
            add(sub, item.name);
    }
};

} // namespace

ObjectSource menu_source(const std::string& name, const std::vector<MenuItemSource>& items)
{
    MenuText text{name};
    text.add({name, "", items}, "");
    return {name + ".srm", fmt::format("forward\n{}end forward\n{}", text.forward, text.body)};
}

ObjectSource frame_source(std::vector<ControlSource> more_controls, const std::vector<EventScript>& events)
{
    // The client area that sheets need is added here, so callers pass only their other controls.
    more_controls.push_back({"mdi_1", "mdiclient", "long BackColor=268435456"});
    return window_source(
        "w_frame", window_with_menu("m_frame") + "WindowType WindowType=MDIHelp!", more_controls, events);
}

std::string window_with_menu(std::string_view menu)
{
    return fmt::format("{}string MenuName=\"{}\"\n", main_window, menu);
}

} // namespace kv::test
