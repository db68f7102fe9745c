// The menu report: the menu's items, level by level, with their attributes and scripts.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// The items of one level, each with its attributes and scripts, then the drop-down of each item.
void list_drop_down(ObContext& objects, const std::string& owner, ObInstanceRef instance)
{
    const std::vector<ObInstanceRef> items = controls_of(objects, instance, menu_item_field);
    if (items.empty() || state.cancelled)
        return;
    check_page(5);
    state.columns = false;
    PRP_SETFONT(state.job, 3);
    line(fmt::format("\r\n\nMenuItems for {}\r\n", owner));
    PRP_SETFONT(state.job, state.font);
    for (const ObInstanceRef item : items) {
        if (state.cancelled)
            return;
        check_page(4);
        state.columns = false;
        line(fmt::format("\r\nMenuItem = {}\r\n", OB_GET_OBINST_CLASS_NAME(objects, item)));
        if (option(menu_attributes))
            list_attributes(objects, item);
        if (option(menu_scripts))
            list_scripts(objects, ob_get_obinst_class(objects, item));
    }
    for (const ObInstanceRef item : items)
        list_drop_down(objects, OB_GET_OBINST_CLASS_NAME(objects, item), item);
}

void report_menu(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    begin_report(Kind::menu, fmt::format("Menu: {}", name));
    body_fonts(context);
    PRP_SETFONT(state.job, 3);
    line(OB_IS_CLASS_INHERITED(objects, loaded.id)
            ? fmt::format("\r\n\nMenu = {} inherited from {}\r\n", name,
                  OB_CLASS_NAME(objects, OB_GET_PARENT_CLASS(objects, loaded.id)))
            : fmt::format("\r\n\nMenu = {}\r\n", name));
    PRP_SETFONT(state.job, state.font);
    if (option(menu_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    list_drop_down(objects, name, loaded.instance);
}

} // namespace kv::reports_detail
