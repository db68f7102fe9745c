// The menu report: the menu's items, level by level, with their attributes and scripts.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

namespace {

// "m_base::m_file" for an item that the ancestor menu declares, else the item's own name.
std::string item_heading_name(ObContext& objects, ObClassId id, const std::string& name)
{
    if (!OB_IS_CLASS_INHERITED(objects, id))
        return name;
    const std::string parent = OB_CLASS_NAME(objects, OB_GET_PARENT_CLASS(objects, id));
    const std::size_t quote = parent.find('`');
    return quote == std::string::npos ? name : parent.substr(0, quote) + "::" + name;
}

// Menu items keep their attributes by these field numbers.
enum MenuField {
    mf_tag = 0,
    mf_visible = 1,
    mf_text = 2,
    mf_enabled = 3,
    mf_checked = 4,
    mf_shortcut = 5,
    mf_micro_help = 8,
    mf_toolbar_visible = 9,
    mf_toolbar_name = 10,
    mf_toolbar_down_name = 11,
    mf_toolbar_text = 12,
    mf_toolbar_order = 13,
    mf_toolbar_space = 14,
    mf_toolbar_down = 15,
};

// Gathers all attributes in one string and sends it to flow once. A flag that is off, an empty
// text or a zero number is left out; the item's own text is shown even when empty.
void print_item_attributes(ObContext& objects, ObInstanceRef item)
{
    const auto flag = [&](int field) { return OB_GET_INT_FIELD(objects, item, field) != 0; };
    const auto text = [&](int field) { return OB_GET_PTR_FIELD(objects, item, field); };
    const int shortcut = OB_GET_INT_FIELD(objects, item, mf_shortcut);
    std::string shown = text(mf_text);
    // In an item with a shortcut the two characters "~t" part the text from the key's name, and
    // four blanks take their place: "Open~tCtrl+O" becomes "Open    Ctrl+O". The search goes on
    // four characters further, past the blanks just put in.
    if (shortcut != 0)
        for (std::size_t at = shown.find("~t"); at != std::string::npos; at = shown.find("~t", at + 4))
            shown.replace(at, 2, "    ");
    // print_item leaves its line open after the name, so this text lands on the same line.
    std::string out = fmt::format("    \"{}\"\r\n", shown);
    if (flag(mf_visible))
        out += "Visible = true ";
    if (flag(mf_enabled))
        out += "    Enabled = true ";
    if (flag(mf_checked))
        out += "    Checked = true ";
    if (const std::string help = text(mf_micro_help); !help.empty())
        out += fmt::format("\r\nMicroHelp = \"{}\"", help);
    // The toolbar attributes hang on the picture's name: an item without one shows none of them,
    // even if they are set.
    if (const std::string picture = text(mf_toolbar_name); !picture.empty()) {
        out += fmt::format("\r\nToolBarItemName = \"{}\"", picture);
        if (flag(mf_toolbar_visible))
            out += "    ToolBarItemVisible = true ";
        if (flag(mf_toolbar_down))
            out += "    ToolBarItemDown = true ";
        if (const std::string down = text(mf_toolbar_down_name); !down.empty())
            out += fmt::format("\r\nToolBarItemDownName = \"{}\"", down);
        if (const std::string label = text(mf_toolbar_text); !label.empty())
            out += fmt::format("\r\nToolBarItemText = \"{}\"", label);
        if (const int order = OB_GET_INT_FIELD(objects, item, mf_toolbar_order))
            out += fmt::format("    ToolBarItemOrder = {}", order);
        if (const int space = OB_GET_INT_FIELD(objects, item, mf_toolbar_space))
            out += fmt::format("    ToolBarItemSpace = {}", space);
    }
    if (const std::string tag = text(mf_tag); !tag.empty())
        out += fmt::format("    \r\nTag = \"{}\"", tag);
    // The shortcut is printed as its stored number, not as a key name.
    if (shortcut != 0)
        out += fmt::format("    Shortcut = {}", shortcut);
    flow(out);
}

// Attributes are read from the instance, scripts from its class, and each part has its own option.
// The heading is printed whatever the options say.
void print_item(ObContext& objects, ObInstanceRef item)
{
    const ObClassId id = ob_get_obinst_class(objects, item);
    check_page(4);
    flow(fmt::format("MenuItem = {}", item_heading_name(objects, id, OB_GET_OBINST_CLASS_NAME(objects, item))));
    if (option(menu_attributes))
        print_item_attributes(objects, item);
    if (option(menu_scripts))
        list_scripts(objects, id);
    check_page(3);
    flow("\r\n\n");
}

} // namespace

// The items of one drop-down under their heading, then the drop-down of each item.
void list_drop_down(ObContext& objects, const std::string& owner, ObInstanceRef instance)
{
    check_page(5);
    const std::vector<ObInstanceRef> items = controls_of(objects, instance, menu_item_field);
    if (items.empty() || state.cancelled)
        return;
    flow(
        fmt::format("MenuItems for {}\r\n", item_heading_name(objects, ob_get_obinst_class(objects, instance), owner)));
    for (const ObInstanceRef item : items) {
        if (state.cancelled)
            return;
        print_item(objects, item);
    }
    // After a cancel the remaining calls return at their own test without printing.
    for (const ObInstanceRef item : items)
        list_drop_down(objects, OB_GET_OBINST_CLASS_NAME(objects, item), item);
}

// Prints the declarations, functions and structures first, then the menu's items.
void report_menu(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    // Page number and font start afresh, because the state still holds what the entry before left
    // there.
    state.page = 1;
    state.font = 0;
    begin_report(Kind::menu, fmt::format("Menu: {}", name));
    body_fonts(context);
    // The option for scripts also governs the variables, functions and structures. Without it the
    // report goes straight to the items.
    if (option(menu_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        check_page(5);
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    check_page(5);
    state.columns = false;
    line(OB_IS_CLASS_INHERITED(objects, loaded.id)
            ? fmt::format("\r\n\nMenu = {} inherited from {}\r\n", name,
                  OB_CLASS_NAME(objects, OB_GET_PARENT_CLASS(objects, loaded.id)))
            : fmt::format("\r\n\nMenu = {}\r\n", name));
    // The bar's items, then each one's drop-down.
    const std::vector<ObInstanceRef> bar = controls_of(objects, loaded.instance, menu_item_field);
    // The bar has no "MenuItems for" heading, so its items are printed here and list_drop_down is
    // used from the next level on.
    for (const ObInstanceRef item : bar) {
        if (state.cancelled)
            return;
        print_item(objects, item);
    }
    for (const ObInstanceRef item : bar)
        list_drop_down(objects, OB_GET_OBINST_CLASS_NAME(objects, item), item);
}

} // namespace kv::reports_detail
