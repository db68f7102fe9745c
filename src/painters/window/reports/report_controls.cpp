// The control listings of the window and user-object reports: a heading with the control's kind and
// name, then the control's attribute lines in the order that its system class fixes, then its scripts.
//
// Each system class has a table of lines; a line names its attribute, how its value is written and
// when it is printed. Values are read by attribute name from the instance's field information, so the
// listing does not depend on where the object manager keeps a field. One listing costs one pass over
// the instance's fields and one over the class's table.
#include "painters/window/reports/reports_internal.h"

#include <map>

namespace kv::reports_detail {
namespace {

// When a line is printed beyond what its kind asks.
enum class Only : std::uint8_t { always, when_set, unless_set };

// The form fixes both how a value is written and whether a line may drop out. Most forms leave out
// a zero, an empty text or a value without a name; number, wide_number and colour print even a 0.
// font_group and items stand for a group of lines under one table entry.
enum class Form : std::uint8_t {
    number,          // signed 16 bits, always
    number_when_set, // not 0
    wide_number,     // unsigned 32 bits, always
    wide_when_set,   // unsigned 32 bits, not 0
    colour,          // unsigned 32 bits, always
    flag,            // "true" when not 0
    text,            // quoted, when not empty
    enumerated,      // "name!", when the value has a name
    character,       // the character of the code, when not 0
    font_group,      // TextSize to Underline, only for a size of 1 or more
    items,           // the Item array
};

// The views do not own their text. The tables outlive the calls that use them, so labels and field
// names must be string literals or other text that lives as long.
struct Line {
    Form form;
    std::string_view label;
    std::string_view field; // lower case; empty: the label in lower case
    Only only = Only::always;
    std::string_view other; // the flag that `only` tests
};

// The field is given only where it differs from the label in lower case.
constexpr Line number(std::string_view label, std::string_view field = {})
{
    return {Form::number, label, field};
}
constexpr Line number_when_set(std::string_view label)
{
    return {Form::number_when_set, label};
}
constexpr Line colour(std::string_view label)
{
    return {Form::colour, label};
}
// A separate field lets the report show another word than the attribute's name: flag("Edit",
// "allowedit") prints "Edit = true" from the field allowedit.
constexpr Line flag(std::string_view label, std::string_view field = {})
{
    return {Form::flag, label, field};
}
constexpr Line text(std::string_view label)
{
    return {Form::text, label};
}
constexpr Line enumerated(std::string_view label)
{
    return {Form::enumerated, label};
}
// Takes the line by value and returns the changed copy, so a shared constant such as border_style
// stays unconditional in the other tables. The name in other must be in lower case, since it is
// looked up as it stands.
constexpr Line only_when(Line line, std::string_view other)
{
    line.only = Only::when_set;
    line.other = other;
    return line;
}
// The opposite condition: the gridform's Border line is left out when its resizable field is not
// 0.
constexpr Line unless(Line line, std::string_view other)
{
    line.only = Only::unless_set;
    line.other = other;
    return line;
}
constexpr Line accelerator{Form::character, "Accelerator"};
constexpr Line font_group{Form::font_group, "TextSize"};
constexpr Line items{Form::items, "Item"};
constexpr Line x = number("X"), y = number("Y"), width = number("Width"), height = number("Height"),
               tab_order = number("TabOrder");
constexpr Line visible = flag("Visible"), enabled = flag("Enabled"), drag_auto = flag("DragAuto");
constexpr Line text_color = colour("TextColor"), back_color = colour("BackColor");
constexpr Line drag_icon = text("DragIcon"), pointer = text("Pointer"), tag = text("Tag");
constexpr Line border_style = enumerated("BorderStyle");
// The attribute is LeftText; the reports have always spelled its label so.
constexpr Line left_text = flag("LefText", "lefttext");

using Table = std::vector<Line>;

// Copies the parts one behind the other; their order here is the order of the printed lines.
Table joined(std::initializer_list<Table> parts)
{
    Table all;
    for (const Table& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// These tables are filled at run time in the order of their definitions, so place has to stand
// above edit_lines, which copies it.
const Table place{x, y, width, height, tab_order};
const Table scroll_bar_tail{number("MinPosition"), number("MaxPosition"), number("Position"), visible, drag_auto};
const Table shape_tail{visible, colour("LineColor"), colour("FillColor"), tag, enumerated("FillPattern"),
    enumerated("LineStyle"), number("LineThickness")};
// Shared by the multi-line edit, which uses it unchanged, and the edit mask, which appends its own
// lines.
const Table edit_lines = joined({place,
    {number("Limit"), visible, enabled, flag("HScrollBar"), flag("VScrollBar"), drag_auto, flag("Border"),
        flag("AutoHScroll"), flag("TabStop"), text("Text"), drag_icon, pointer, tag, text_color, back_color,
        enumerated("Alignment"), enumerated("TextCase"), flag("DisplayOnly"), accelerator, font_group, border_style}});

// Built on the first call and then kept. The position of an entry within a table is its position
// in the report, so moving an entry changes the output. A system class without a table gets no
// attribute lines; list_control tests for that.
const std::map<ObTypeWord, Table>& class_tables()
{
    static const std::map<ObTypeWord, Table> tables{
        {class_check_box,
            joined({place,
                {visible, enabled, drag_auto, text_color, back_color, text("Text"), drag_icon, pointer, tag,
                    flag("Automatic"), flag("Checked"), left_text, flag("ThreeState"),
                    only_when(flag("ThirdState"), "threestate"), border_style, font_group}})},
        {class_command_button,
            joined({place,
                {visible, enabled, drag_auto, text("Text"), tag, drag_icon, pointer, flag("Cancel"), flag("Default"),
                    font_group}})},
        {class_gridform,
            joined({place,
                {visible, enabled, drag_auto, text("DataObject"), drag_icon, tag, flag("TitleBar"),
                    only_when(text("Title"), "titlebar"), flag("ControlMenu"), flag("MinBox"), flag("MaxBox"),
                    flag("HScrollBar"), flag("VScrollBar"), flag("Resizable"), unless(flag("Border"), "resizable"),
                    text("Icon"), flag("HSplitScroll"), flag("LiveScroll"), border_style}})},
        {class_drop_down_list_box,
            joined({place,
                {number("Limit"), visible, enabled, flag("HScrollBar"), flag("VScrollBar"), drag_auto,
                    flag("Edit", "allowedit"), flag("AutoHScroll"), flag("Border"), flag("Sorted"), flag("ShowList"),
                    text("Text"), drag_icon, pointer, tag, accelerator, text_color, back_color, font_group, items,
                    border_style}})},
        {class_graph,
            joined({place,
                {visible, enabled, drag_auto, drag_icon, pointer, tag, text_color, back_color, colour("ShadeColor"),
                    flag("FocusRectangle"), number_when_set("OverLapPercent"), number_when_set("Spacing"),
                    number_when_set("Elevation"), number_when_set("Rotation"), number_when_set("Perspective"),
                    text("Title"), flag("Border"), only_when(border_style, "border"), enumerated("GraphType"),
                    enumerated("Legend")}})},
        {class_group_box,
            joined({place,
                {visible, enabled, drag_auto, text("Text"), drag_icon, pointer, tag, text_color, back_color, font_group,
                    border_style}})},
        {class_hscroll_bar, joined({place, scroll_bar_tail, {flag("StdHeight"), drag_icon, pointer, tag}})},
        {class_vscroll_bar, joined({place, scroll_bar_tail, {flag("StdWidth"), drag_icon, pointer, tag}})},
        {class_line,
            {number("BeginX"), number("BeginY"), number("EndX"), number("EndY"), visible, colour("LineColor"), tag,
                enumerated("LineStyle"), number("LineThickness")}},
        {class_list_box,
            joined({place,
                {visible, enabled, flag("HScrollBar"), flag("VScrollBar"), drag_auto, flag("Border"), flag("Sorted"),
                    flag("MultiSelect"), flag("TabStop"), drag_icon, pointer, tag, text_color, back_color, accelerator,
                    font_group, items, border_style}})},
        {class_multi_line_edit, edit_lines},
        {class_edit_mask,
            joined({edit_lines,
                {enumerated("MaskDataType"), text("Mask"), text("DisplayData"), text("MinMax"), flag("AutoSkip"),
                    flag("Spin"), flag("UseCodeTable")}})},
        {class_oval, joined({{x, y, width, height}, shape_tail})},
        {class_rectangle, joined({{x, y, width, height}, shape_tail})},
        {class_round_rectangle,
            joined({{x, y, width, height, number("CornerWidth"), number("CornerHeight")}, shape_tail})},
        {class_picture,
            joined({place,
                {visible, enabled, drag_auto, text("PictureName"), drag_icon, pointer, tag, flag("OriginalSize"),
                    flag("Invert"), flag("Border"), border_style}})},
        {class_picture_button,
            joined({place,
                {visible, enabled, drag_auto, text("PictureName"), text("DisabledName"), text("Text"), drag_icon,
                    pointer, tag, flag("OriginalSize"), flag("Cancel"), flag("Default"), enumerated("HTextAlign"),
                    enumerated("VTextAlign"), font_group}})},
        {class_radio_button,
            joined({place,
                {visible, enabled, drag_auto, text("Text"), drag_icon, pointer, tag, flag("Automatic"), flag("Checked"),
                    left_text, text_color, back_color, font_group, border_style}})},
        {class_single_line_edit,
            joined({place,
                {number("Limit"), visible, enabled, drag_auto, flag("AutoHScroll"), flag("Border"), text("Text"),
                    drag_icon, pointer, tag, text_color, back_color, enumerated("TextCase"), flag("Password"),
                    flag("DisplayOnly"), accelerator, font_group, border_style}})},
        {class_static_text,
            joined({place,
                {visible, enabled, drag_auto, text("Text"), drag_icon, pointer, tag, text_color, back_color,
                    flag("Border"), only_when({Form::wide_number, "BorderColor"}, "border"),
                    only_when(border_style, "border"), enumerated("Alignment"), font_group, enumerated("FillPattern"),
                    flag("FocusRectangle")}})},
        {class_user_object,
            joined({place,
                {visible, enabled, flag("HScrollBar"), flag("VScrollBar"), drag_auto, flag("Border"), text("Text"),
                    drag_icon, text("Pointer"), tag, back_color, enumerated("ObjectType"), text("ClassName"),
                    text("LibraryName"), {Form::wide_when_set, "Style"}, number_when_set("UnitsPerLine"),
                    number_when_set("LinesPerPage"), number_when_set("UnitsPerColumn"),
                    number_when_set("ColumnsPerPage")}})},
    };
    return tables;
}

// A custom visual user object's own attributes, in the order of its report.
const Table& custom_user_object_table()
{
    // Holds the same lines as the class_user_object table, but ClassName and LibraryName come
    // before BackColor and ObjectType. A change to one of the two tables usually concerns the
    // other as well.
    static const Table table = joined({place,
        {visible, enabled, flag("HScrollBar"), flag("VScrollBar"), drag_auto, flag("Border"), text("Text"), drag_icon,
            pointer, tag, text("ClassName"), text("LibraryName"), back_color, enumerated("ObjectType"),
            {Form::wide_when_set, "Style"}, number_when_set("UnitsPerLine"), number_when_set("LinesPerPage"),
            number_when_set("UnitsPerColumn"), number_when_set("ColumnsPerPage")}});
    return table;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for characters beyond ASCII.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// The instance's fields by their (lower-case) names.
class Fields {
public:
    // Reads the field information once and indexes it. The index holds pointers into info_, so
    // that vector must not change after construction, and a copied Fields would still point into
    // the original's vector.
    Fields(ObContext& objects, ObInstanceRef instance)
        : info_(OB_GET_OBINST_FIELD_INFO(objects, instance))
    {
        // Fields that are hidden or have no value are left out, so the methods below may use value
        // without a null test. If two names are equal in lower case, the first one stays.
        for (const ObVarInfo& field : info_)
            if (field.value && !field.is_hidden())
                by_name_.emplace(lower(field.name), &field);
    }

    // The name must already be in lower case. The result is null for a field that is absent or was
    // left out by the constructor.
    const ObVarInfo* find(std::string_view name) const
    {
        const auto found = by_name_.find(std::string(name));
        return found == by_name_.end() ? nullptr : found->second;
    }

    // Gives the value only if it is a single, non-null one. The integer and string readers go
    // through here, so nulls, objects and arrays count as absent for both.
    const OtValue* plain(std::string_view name) const
    {
        const ObVarInfo* field = find(name);
        if (!field || field->value->is_null() || field->value->is_object() || field->value->is_array())
            return nullptr;
        return field->value;
    }

    // The number is read back from the value's text form. A missing field, an empty text and a
    // text that does not begin with a number all give 0, so callers cannot tell an absent
    // attribute from one that is 0.
    long long integer(std::string_view name) const
    {
        const OtValue* value = plain(name);
        if (!value)
            return 0;
        // The second lookup cannot fail, because plain has just found the same name.
        const std::string number = value_text(*value, find(name)->type_name);
        return number.empty() ? 0 : std::atoll(number.c_str());
    }

    std::string string(std::string_view name) const
    {
        const OtValue* value = plain(name);
        // Only fields declared as "string" are read; another type gives an empty text, and the
        // line is then left out.
        return value && find(name)->type_name == "string" ? value->text() : std::string();
    }

private:
    // Owns the entries that by_name_ points to.
    std::vector<ObVarInfo> info_;
    std::map<std::string, const ObVarInfo*, std::less<>> by_name_;
};

// The page is checked only when the print position is back at the left edge, so that this check
// does not break a page in the middle of a row of columns.
void print(std::string text)
{
    line(std::move(text));
    if (PRP_PRINTX(state.job) == 0)
        check_page(2);
}

void print_font_group(const Fields& fields)
{
    // The size decides on the whole group: with a missing size, or one below 1, neither the face
    // name nor the styles are printed.
    if (fields.integer("textsize") < 1)
        return;
    print(fmt::format("TextSize = {}", static_cast<std::int16_t>(fields.integer("textsize"))));
    print(fmt::format("Weight = {}", static_cast<std::int16_t>(fields.integer("weight"))));
    // These three print the name of the value, not its number, and drop out when the value has no
    // name.
    for (const std::string_view label : {"FontCharset", "FontPitch", "FontFamily"})
        if (const ObVarInfo* field = fields.find(lower(label)); field && !field->value_name.empty())
            print(fmt::format("{} = {}!", label, field->value_name));
    // Unlike the text form, the face name is printed even when it is empty, as a pair of quotes.
    print(fmt::format("FaceName = \"{}\"", fields.string("facename")));
    for (const std::string_view label : {"Italic", "Underline"})
        if (fields.integer(lower(label)) != 0)
            print(fmt::format("{} = true", label));
}

// Tests the condition on the other field, before the form applies its own. ThirdState is printed
// only if threestate is not 0 and thirdstate itself is not 0.
bool wanted(const Line& entry, const Fields& fields)
{
    switch (entry.only) {
    case Only::when_set:
        return fields.integer(entry.other) != 0;
    case Only::unless_set:
        return fields.integer(entry.other) == 0;
    default:
        return true;
    }
}

// Writes one table entry. The numeric value is read up front for all forms; text, enumerated,
// font_group and items do not use it and fetch what they need themselves.
void print_line(const Line& entry, const Fields& fields, ObContext& objects, ObInstanceRef instance)
{
    // The label "LefText" shows why a field can be given: its lower case, "leftext", would not
    // find the field "lefttext".
    const std::string field = entry.field.empty() ? lower(entry.label) : std::string(entry.field);
    const long long value = fields.integer(field);
    switch (entry.form) {
    case Form::number:
        // Narrowing to signed 16 bits folds larger values: 40000 is printed as -25536 and 65535 as
        // -1.
        print(fmt::format("{} = {}", entry.label, static_cast<std::int16_t>(value)));
        break;
    case Form::number_when_set:
        if (value != 0)
            print(fmt::format("{} = {}", entry.label, static_cast<std::int16_t>(value)));
        break;
    case Form::wide_number:
    case Form::colour:
        // Read as unsigned 32 bits, so a stored -1 is printed as 4294967295.
        print(fmt::format("{} = {}", entry.label, static_cast<std::uint32_t>(value)));
        break;
    case Form::wide_when_set:
        if (value != 0)
            print(fmt::format("{} = {}", entry.label, static_cast<std::uint32_t>(value)));
        break;
    case Form::flag:
        if (value != 0)
            print(fmt::format("{} = true", entry.label));
        break;
    case Form::text:
        if (const std::string shown = fields.string(field); !shown.empty())
            print(fmt::format("{} = \"{}\"", entry.label, shown));
        break;
    case Form::enumerated:
        // Needs the field itself and not just its value, since the name of the value is kept
        // there. A number without a name prints nothing.
        if (const ObVarInfo* info = fields.find(field); info && !info->value_name.empty())
            print(fmt::format("{} = {}!", entry.label, info->value_name));
        break;
    case Form::character:
        if (value != 0)
            print(fmt::format("{} = {}", entry.label, static_cast<char>(value)));
        break;
    case Form::font_group:
        print_font_group(fields);
        break;
    case Form::items:
        // The field's number, not its name, tells list_items which array of the instance to list.
        if (const ObVarInfo* info = fields.find("item"); info && info->value->is_array())
            list_items(objects, instance, info->number);
        break;
    }
}

// Reads the fields once for the whole table and then prints the entries in order. Column mode is
// on only while the entries are written; it is switched off even after a cancellation, and the
// final line break closes a row that may be partly filled.
void print_table(const Table& table, ObContext& objects, ObInstanceRef instance)
{
    const Fields fields(objects, instance);
    state.columns = true;
    for (const Line& entry : table) {
        if (state.cancelled)
            break;
        if (wanted(entry, fields))
            print_line(entry, fields, objects, instance);
    }
    state.columns = false;
    flow("\r\n");
}

// The lines that a control's listing is expected to take, for the page check before it.
int expected_lines(ObTypeWord system_class, int corner_width)
{
    // A static text with a corner_width of 0 asks for 10 lines, a picture for 6. These are
    // estimates for keeping a heading together with its first attributes, not the length of the
    // listing; print checks the page again as it goes.
    switch (system_class) {
    case class_static_text:
    case class_gridform:
    case class_drop_down_list_box:
    case class_graph:
    case class_multi_line_edit:
    case class_single_line_edit:
        return 10 + corner_width;
    case class_check_box:
    case class_command_button:
    case class_oval:
    case class_radio_button:
    case class_rectangle:
    case class_picture_button:
        return 7 + corner_width;
    case class_list_box:
    case class_round_rectangle:
    case class_user_object:
        return 8 + corner_width;
    default:
        return 6 + corner_width;
    }
}

} // namespace

std::string_view control_kind_name(ObTypeWord system_class)
{
    static const std::map<ObTypeWord, std::string_view> names{{class_picture, "Picture"},
        {class_static_text, "StaticText"}, {class_check_box, "CheckBox"}, {class_command_button, "CommandButton"},
        {class_gridform, "Gridform"}, {class_drop_down_list_box, "DropDownListBox"}, {class_graph, "Graph"},
        {class_group_box, "GroupBox"}, {class_hscroll_bar, "HScrollBar"}, {class_line, "Line"},
        {class_list_box, "ListBox"}, {class_multi_line_edit, "MultilineEdit"}, {class_oval, "Oval"},
        {class_radio_button, "RadioButton"}, {class_rectangle, "Rectangle"}, {class_round_rectangle, "RoundRectangle"},
        {class_single_line_edit, "SingleLineEdit"}, {class_user_object, "UserObject"},
        {class_vscroll_bar, "VScrollBar"}, {class_edit_mask, "EditMask"}, {class_picture_button, "PictureButton"}};
    // A class that is not in the list gives an empty name, not an error. The views refer to
    // literals and stay valid after the call.
    const auto found = names.find(system_class);
    return found == names.end() ? std::string_view() : found->second;
}

// The class id comes from the instance, and the name and system class come from that id, so it has
// to be read before them.
ReportControl read_report_control(ObContext& objects, ObInstanceRef instance)
{
    ReportControl control;
    control.instance = instance;
    control.id = ob_get_obinst_class(objects, instance);
    control.name = OB_CLASS_NAME(objects, control.id);
    control.system_class = OB_GET_SYSTEM_CLASS(objects, control.id);
    control.kind = std::string(control_kind_name(control.system_class));
    return control;
}

void list_control_heading(ObContext& objects, const ReportControl& control, HeadingForm form)
{
    PRP_SETFONT(state.job, 3);
    // With attributes to follow, the space for the first of them is reserved along with the
    // heading; without them three lines will do for the heading alone.
    check_page(option(window_objects_attributes) ? expected_lines(control.system_class, 0) : 3);
    // The heading must not be placed in a column, so column mode is off while it is written and on
    // again for the attributes.
    state.columns = false;
    std::string heading = fmt::format("\r\n\n{}: {}\r\n", control.kind, control.name);
    // The object's own heading names the parent in full. A control in a window shows the part of
    // the parent's name before the backquote: for cb_ok with the parent "w_base`cb_ok" the heading
    // reads "w_base::cb_ok". A parent without a backquote leaves the plain heading.
    if (OB_IS_CLASS_INHERITED(objects, control.id)) {
        const std::string parent = OB_CLASS_NAME(objects, OB_GET_PARENT_CLASS(objects, control.id));
        if (form == HeadingForm::object_itself)
            heading = fmt::format("\r\n\n{}: {} inherited from {}\r\n", control.kind, control.name, parent);
        else if (const std::size_t quote = parent.find('`'); quote != std::string::npos)
            heading = fmt::format("\r\n\n{}: {}::{}\r\n", control.kind, parent.substr(0, quote), control.name);
    }
    line(std::move(heading));
    // Font 3 is for the heading only; the lines after it need the report's own font back.
    PRP_SETFONT(state.job, state.font);
    state.columns = true;
}

// The attributes depend on with_attributes and an option, the scripts only on their own option. A
// caller can therefore get the scripts of a control without any heading.
void list_control(ObContext& objects, const ReportControl& control, bool with_attributes, HeadingForm form)
{
    if (with_attributes) {
        list_control_heading(objects, control, form);
        const auto table = class_tables().find(control.system_class);
        if (option(window_objects_attributes) && table != class_tables().end())
            print_table(table->second, objects, control.instance);
        // The heading leaves column mode on, and print_table, which would switch it off, is not
        // reached when the option is off or the class has no table.
        state.columns = false;
    }
    if (option(window_objects_scripts))
        list_scripts(objects, control.id);
}

void list_controls(ObContext& objects, ObInstanceRef owner, int field)
{
    for (const ObInstanceRef instance : controls_of(objects, owner, field)) {
        if (state.cancelled)
            return;
        ReportControl control = read_report_control(objects, instance);
        // A control whose class has such an ancestor is headed "User Object". Only the shown kind
        // changes, which must happen before list_control writes the heading; the attribute table
        // is still chosen by the system class.
        if (!OB_GET_SEC_CLASS_ANCESTOR(objects, control.id).is_none())
            control.kind = "User Object";
        list_control(objects, control, option(window_objects), HeadingForm::in_window);
    }
}

// Prints the attributes only. It writes no heading and tests no option, so both are up to the
// caller.
void list_custom_user_object(ObContext& objects, ObInstanceRef instance)
{
    print_table(custom_user_object_table(), objects, instance);
}

} // namespace kv::reports_detail
