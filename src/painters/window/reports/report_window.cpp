// The window report and the user object report.
#include "painters/window/reports/reports_internal.h"

namespace kv::reports_detail {

// Prints one loaded window or user object: the page header first, then the picture, the attributes
// and the scripts as the run's options ask, and last the controls. Both reports work on the shared
// run state, whose title, font and column mode they set before the listing routines read them. A
// window's attributes are read by fixed field number and go out through line in column mode, which
// is switched off at the end so that the next heading starts on a line of its own.
void window_attribute_lines(ObContext& objects, ObInstanceRef w)
{
    state.columns = true;
    const auto flag = [&](int field, std::string_view label) {
        if (OB_GET_INT_FIELD(objects, w, field))
            line(fmt::format("{} = true", label));
    };
    const auto text = [&](int field, std::string_view label) {
        if (const std::string value = OB_GET_PTR_FIELD(objects, w, field); !value.empty())
            line(fmt::format("{} = \"{}\"", label, value));
    };
    line(fmt::format("X = {}", OB_GET_INT_FIELD(objects, w, wf_x)));
    line(fmt::format("Y = {}", OB_GET_INT_FIELD(objects, w, wf_y)));
    line(fmt::format("Width = {}", OB_GET_INT_FIELD(objects, w, wf_width)));
    line(fmt::format("Height = {}", OB_GET_INT_FIELD(objects, w, wf_height)));
    // These four are listed when they are not zero; a window that leaves them at 0 gets no line
    // for them.
    for (const auto& [field, label] :
        {std::pair{wf_units_per_line, "UnitsPerLine"}, {wf_lines_per_page, "LinesPerPage"},
            {wf_units_per_column, "UnitsPerColumn"}, {wf_columns_per_page, "ColumnsPerPage"}})
        if (const int value = OB_GET_INT_FIELD(objects, w, field))
            line(fmt::format("{} = {}", label, value));
    flag(wf_visible, "Visible");
    flag(wf_enabled, "Enabled");
    // The title is listed under the title bar's flag, so a title stored in a window without a bar
    // does not show up in the report.
    if (OB_GET_INT_FIELD(objects, w, wf_title_bar)) {
        line("TitleBar = true");
        text(wf_title, "Title");
    }
    text(wf_menu_name, "MenuName");
    flag(wf_control_menu, "ControlMenu");
    flag(wf_min_box, "MinBox");
    flag(wf_max_box, "MaxBox");
    flag(wf_hscroll, "HScrollBar");
    flag(wf_vscroll, "VScrollBar");
    if (OB_GET_INT_FIELD(objects, w, wf_resizable))
        line("Resizable = true");
    else
        flag(wf_border, "Border");
    // The field info is needed for the names of enumerated values; the plain getters used above
    // give numbers and texts. A field that is not found, or has no value name, gets no line.
    const std::vector<ObVarInfo> info = OB_GET_OBINST_FIELD_INFO(objects, w);
    for (const auto& [index, label] : {std::pair{wf_window_type, "WindowType"}, {wf_window_state, "WindowState"}})
        if (const auto found = std::ranges::find(info, index, &ObVarInfo::number);
            found != info.end() && !found->value_name.empty())
            line(fmt::format("{} = {}!", label, found->value_name));
    line(fmt::format("BackColor = {}", OB_GET_ULONG_FIELD(objects, w, wf_back_color)));
    text(wf_icon, "Icon");
    text(wf_pointer, "Pointer");
    state.columns = false;
    flow("\r\n");
}

void report_window(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    // The header prints at once and takes its page number and font from the state, so both are set
    // before this call.
    begin_report(Kind::window, fmt::format("Window: {}", name));
    if (state.cancelled)
        return;
    if (option(window_picture))
        print_picture(context, loaded.instance);
    body_fonts(context);
    if (state.cancelled)
        return;
    // Asks for room for five lines, so that the heading is not left alone at the foot of a page.
    check_page(5);
    if (option(window_attributes) || option(window_objects)) {
        PRP_SETFONT(state.job, 3);
        state.columns = false;
        line(heading_of(objects, "Window", name, loaded.id));
        PRP_SETFONT(state.job, state.font);
    }
    if (option(window_attributes))
        window_attribute_lines(objects, loaded.instance);
    if (option(window_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_scripts(objects, loaded.id);
        // The scripts may have ended anywhere on the page, so the room is checked again before the
        // functions start.
        check_page(5);
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    list_controls(objects, loaded.instance, wf_control);
}

void report_user_object(SysPainterContext& context, const LoadedObject& loaded)
{
    ObContext& objects = *context.ob_context;
    const std::string name = OB_GET_GROUP_NAME(objects, loaded.group);
    state.page = 1;
    state.font = 0;
    begin_report(Kind::user_object, fmt::format("User Object: {}", name));
    if (state.cancelled)
        return;
    if (option(window_picture))
        print_user_object_picture(context, loaded.instance);
    body_fonts(context);
    check_page(10);
    if (option(window_attributes) || option(window_objects)) {
        PRP_SETFONT(state.job, 3);
        state.columns = false;
        line(heading_of(objects, "User Object", name, loaded.id));
        PRP_SETFONT(state.job, state.font);
    }
    // A standard visual user object lists the lines of the control it derives from.
    if (option(window_attributes)) {
        // The class decides the form of the listing: an object whose system class is not
        // class_user_object is described as a control, under the kind name set here, while the
        // others go to list_custom_user_object.
        if (OB_GET_SYSTEM_CLASS(objects, loaded.id) != class_user_object) {
            ReportControl itself = read_report_control(objects, loaded.instance);
            itself.kind = "User Object";
            list_control(objects, itself, true, HeadingForm::object_itself);
        } else {
            list_custom_user_object(objects, loaded.instance);
        }
    }
    if (option(window_scripts)) {
        list_declarations("Shared Variables", OB_GET_SHARED_SRC(objects, loaded.group));
        list_declarations("Instance Variables", OB_GET_INSTVAR_SOURCE(objects, loaded.id));
        list_scripts(objects, loaded.id);
        check_page(5);
        list_object_functions(objects, loaded.id);
        list_object_structures(objects, loaded.group);
    }
    // The last argument is the number of the field that holds the control array; a window passes
    // wf_control at this place.
    list_controls(objects, loaded.instance, 15);
}

} // namespace kv::reports_detail
