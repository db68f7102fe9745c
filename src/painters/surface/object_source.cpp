// The object's own blocks, the control blocks around their lines, and storing them all.
//
// Blocks are written in the order the object manager stores them: the forward declarations, the
// object's type definition, its create and destroy scripts, the MDI client, then each control in
// list order. Names of classes come from the object manager, as it gives them.

#include "painters/surface/object_source.h"

#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/events.h"
#include "objmgr/object_source.h"
#include "painters/surface/source_lines.h"
#include "painters/surface/strings.h"
#include "platform/kernel/file.h"
#include "platform/kernel/text.h"

#include <array>

namespace kv {
namespace {

// kvws_system_class_name scans this table from the top and returns the paired name, or an empty
// view for a class that has no row. The stated length has to follow the rows: one row too many
// does not compile, while one too few leaves a zeroed entry with an empty name at the end.
constexpr std::array<std::pair<ObTypeWord, std::string_view>, 24> system_class_names = {{
    {class_picture, "picture"},
    {class_static_text, "statictext"},
    {class_window, "window"},
    {class_check_box, "checkbox"},
    {class_command_button, "commandbutton"},
    {class_gridform, "gridform"},
    {class_drop_down_list_box, "dropdownlistbox"},
    {class_graph, "graph"},
    {class_group_box, "groupbox"},
    {class_hscroll_bar, "hscrollbar"},
    {class_line, "line"},
    {class_list_box, "listbox"},
    {class_mdi_client, "mdiclient"},
    {class_menu, "menu"},
    {class_multi_line_edit, "multilineedit"},
    {class_oval, "oval"},
    {class_radio_button, "radiobutton"},
    {class_rectangle, "rectangle"},
    {class_round_rectangle, "roundrectangle"},
    {class_single_line_edit, "singlelineedit"},
    {class_user_object, "userobject"},
    {class_vscroll_bar, "vscrollbar"},
    {class_edit_mask, "editmask"},
    {class_picture_button, "picturebutton"},
}};

// The fixed ancestors are written with a capital, as the object manager does not.
constexpr std::string_view window_ancestor = "Window";
// ancestor_name falls back on this for a new external, VBX or custom visual object. The standard
// visual and non-visual kinds name a more specific parent instead.
constexpr std::string_view user_object_ancestor = "UserObject";

// Windows draws a caption only when both bits are set, so a test for either one alone would take a
// plain border for a title bar.
constexpr std::uint32_t caption_bits = WS_BORDER | WS_DLGFRAME;

// What is painted, as the generator tells the kinds of object apart.
enum class ObjectKind : std::uint8_t { Window, External, StandardVisual, NonVisual, Vbx, CustomVisual };

// The tests run in order and the first flag that is set decides, so an object with several of
// these flags takes the earliest kind. A user object with none of them is a custom visual one, and
// a sheet of another painter counts as a window whatever its flags say.
ObjectKind kind_of(const KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    if (sheet.kind != KvwsPainterKind::UserObject)
        return ObjectKind::Window;
    if (object.has(kvws_object_external_visual))
        return ObjectKind::External;
    if (object.has(kvws_object_standard_visual))
        return ObjectKind::StandardVisual;
    if (object.has(kvws_object_non_visual))
        return ObjectKind::NonVisual;
    if (object.has(kvws_object_vbx))
        return ObjectKind::Vbx;
    return ObjectKind::CustomVisual;
}

// The flags are asked before the style because a response or MDI window may carry WS_POPUP or
// WS_CHILD as well. A window with the response flag and WS_POPUP is thus "response", not "popup".
// With neither a flag nor one of the two style bits it is "main".
std::string_view window_type_name(const KvwsMainObject& object)
{
    if (object.has(kvws_object_response))
        return "response";
    if (object.has(kvws_object_mdi))
        return "mdi";
    if (object.has(kvws_object_mdi_help))
        return "mdihelp";
    if (object.style & WS_POPUP)
        return "popup";
    if (object.style & WS_CHILD)
        return "child";
    return "main";
}

// Maximized wins when both state flags are set.
std::string_view window_state_name(const KvwsMainObject& object)
{
    if (object.has(kvws_object_maximized))
        return "maximized";
    return object.has(kvws_object_minimized) ? "minimized" : "normal";
}

// The masked style is compared with the whole mask. WS_BORDER alone leaves 0x00800000 of
// 0x00C00000 and gives false.
bool has_title_bar(std::uint32_t style)
{
    return (style & caption_bits) == caption_bits;
}

// The four scrolling values, in the order a window and a custom user object write them.
void write_scroll_steps(KvwsPropertyLines& w, const FnScrollSteps& own, const FnScrollSteps& base)
{
    w.integer("int ColumnsPerPage=", own.columns_per_page, base.columns_per_page);
    w.integer("int LinesPerPage=", own.lines_per_page, base.lines_per_page);
    w.integer("int UnitsPerColumn=", own.units_per_column, base.units_per_column);
    w.integer("int UnitsPerLine=", own.units_per_line, base.units_per_line);
}

// The lines come out in the order of these rows, for windows and user objects alike. The last
// member is passed to kvws_units as its vertical argument, so Y and Height are converted on the
// other axis than X and Width.
constexpr std::tuple<std::string_view, KvwsLength KvwsLengths::*, bool> place_lines[] = {
    {"int X=", &KvwsLengths::x, false}, {"int Y=", &KvwsLengths::y, true}, {"int Width=", &KvwsLengths::width, false},
    {"int Height=", &KvwsLengths::height, true}};

KvwsLengths lengths_of(const KvwsMainObject& object)
{
    return kvws_lengths(object.x, object.y, object.width, object.height, object.stored_place);
}

bool is_mdi_frame(const KvwsMainObject& object)
{
    return object.has(kvws_object_mdi) || object.has(kvws_object_mdi_help);
}

// Builds the blocks of one object from a sheet. Everything that can differ from an ancestor is
// compared with object_.saved_copy when the object is inherited, and with fixed defaults
// otherwise. The writer keeps references to the sheet and the object manager, so both must outlive
// it.
class ObjectWriter {
public:
    // The entry name takes precedence and the class name serves when it is empty. Members are
    // initialized in the order of their declaration, so object_ must stay declared ahead of name_,
    // which reads it.
    ObjectWriter(const KvwsSheet& sheet, ObContext& objects)
        : sheet_(sheet)
        , object_(sheet.main_object)
        , objects_(objects)
        , kind_(kind_of(sheet))
        , name_(object_.entry_name.empty() ? object_.class_name : object_.entry_name)
    {
    }

    KvwsObjectSource write();

private:
    std::string parent_class_name(ObClassId id) const;
    std::string ancestor_name() const;
    std::string control_class_name(const KvwsControl& control) const;
    // A frame has one client. A descendant made a frame has one of its own unless its ancestor is a
    // frame already and so hands it down.
    bool new_mdi_client() const
    {
        // Only a window can be a frame, so the MDI flags of a user object have no effect here.
        if (kind_ != ObjectKind::Window || !is_mdi_frame(object_))
            return false;
        // An inherited frame without a saved copy is treated like a new one and gets a client.
        // With a copy, a "main" ancestor and an "mdi" descendant give true, and two frames give
        // false.
        const KvwsMainObject* ancestor = object_.is_inherited() ? object_.saved_copy.get() : nullptr;
        return !ancestor || !is_mdi_frame(*ancestor);
    }
    // For the other kinds the sheet's control list does not hold children: its first entry, if
    // there is one, describes the object itself. They must therefore not get nested types or
    // Control array entries.
    bool has_controls() const { return kind_ == ObjectKind::Window || kind_ == ObjectKind::CustomVisual; }
    std::vector<const KvwsControl*> new_controls() const;
    void events(std::string& block, ObClassId id) const;

    std::string forward() const;
    std::string definition() const;
    void window_lines(KvwsPropertyLines& w) const;
    void user_object_lines(KvwsPropertyLines& w) const;
    std::optional<std::string> create_script() const;
    std::optional<std::string> destroy_script() const;
    KvwsClassSource mdi_client() const;
    KvwsClassSource control_blocks(const KvwsControl& control, std::string_view script_name = {}) const;

    const KvwsSheet& sheet_;
    const KvwsMainObject& object_;
    ObContext& objects_;
    ObjectKind kind_;
    std::string name_;
};

// An empty result tells the callers that there is no parent to name, and each of them then falls
// back on a system class name or goes without.
std::string ObjectWriter::parent_class_name(ObClassId id) const
{
    if (id.is_none())
        return {};
    return OB_CLASS_NAME(objects_, OB_GET_PARENT_CLASS(objects_, id));
}

std::string ObjectWriter::ancestor_name() const
{
    if (object_.is_inherited())
        return object_.ancestor_name;
    // Once the object has a class, that class knows its parent. Before that there is only the
    // system class chosen for the new object, whose table name is used.
    if (kind_ == ObjectKind::NonVisual || kind_ == ObjectKind::StandardVisual) {
        if (std::string parent = parent_class_name(object_.class_id); !parent.empty())
            return parent;
        return std::string(kvws_system_class_name(sheet_.new_object_class));
    }
    return std::string(sheet_.kind == KvwsPainterKind::UserObject ? user_object_ancestor : window_ancestor);
}

std::string ObjectWriter::control_class_name(const KvwsControl& control) const
{
    // A control of a user class is declared from that class rather than from the system class
    // beneath it. A plain command button skips this step and gives "commandbutton".
    if (control.system_class() == class_user_object || control.is(kvws_user_class)) {
        if (std::string parent = parent_class_name(control.class_id); !parent.empty())
            return parent;
    }
    return std::string(kvws_system_class_name(control.system_class()));
}

// The forward block, the type definition and both scripts take their controls from here, which
// keeps their names and order in step. The pointers belong to the sheet, and kinds without
// children give an empty list even when the sheet holds a control.
std::vector<const KvwsControl*> ObjectWriter::new_controls() const
{
    std::vector<const KvwsControl*> controls;
    if (!has_controls())
        return controls;
    for (const auto& control : sheet_.controls) {
        if (!control->is(kvws_inherited))
            controls.push_back(control.get());
    }
    return controls;
}

// Only the events the class declares itself; inherited ones come with the ancestor.
void ObjectWriter::events(std::string& block, ObClassId id) const
{
    if (id.is_none())
        return;
    // A line reads "event", the name and then the system name, or ends after the name when the
    // system name is empty.
    for (const ObEventInfo& event : OB_GET_CLASS_EVENT_INFO(objects_, id)) {
        if (event.owner == id)
            kvws_add_line(block, "event " + event.name + (event.system_name.empty() ? "" : " " + event.system_name));
    }
}

// Declares the object's type and each nested type it adds as an empty shell, so that later blocks
// can refer to them in any order. Inherited controls are left out because the ancestor declares
// them.
std::string ObjectWriter::forward() const
{
    std::string block;
    kvws_add_line(block, "global type " + name_ + " from " + ancestor_name());
    kvws_add_line(block, "end type");
    const auto nested = [&](std::string_view name, std::string_view class_name) {
        kvws_add_line(block, "type " + std::string(name) + " from " + std::string(class_name) + " within " + name_);
        kvws_add_line(block, "end type");
    };
    if (new_mdi_client())
        nested(kvws_mdi_client_name, kvws_system_class_name(class_mdi_client));
    for (const KvwsControl* control : new_controls())
        nested(control->name, control_class_name(*control));
    return block;
}

void ObjectWriter::window_lines(KvwsPropertyLines& w) const
{
    // A null pointer here selects the defaults throughout this method, and also the order of lines
    // that belongs to a new window.
    const KvwsMainObject* a = object_.is_inherited() ? object_.saved_copy.get() : nullptr;
    const KvwsMainObject& o = object_;
    // A new window is measured against a style with only the border bit, so the base value of
    // Border is true and that of every other style_bit line is false.
    const std::uint32_t base_style = a ? a->style : WS_BORDER;
    const auto style_bit = [&](std::string_view head, std::uint32_t bit) {
        w.boolean(head, (o.style & bit) != 0, (base_style & bit) != 0);
    };
    // A new window's place is always written; an inherited one's where it differs.
    const KvwsLengths own = lengths_of(o);
    const std::optional<KvwsLengths> base = a ? std::optional(lengths_of(*a)) : std::nullopt;
    // Places are compared in units, not pixels, so a pixel difference that converts to the same
    // unit writes nothing. A negative pixel or unit value is left out even for a new window.
    for (const auto& [head, field, vertical] : place_lines) {
        const int units = kvws_units(own.*field, vertical);
        if ((own.*field).pixels >= 0 && units >= 0 && (!base || units != kvws_units((*base).*field, vertical)))
            w.line(std::string(head) + std::to_string(units));
    }
    // WindowType stands here for an inherited window, but after the scrolling values for a new
    // one, as further down.
    if (a)
        w.enumeration("WindowType WindowType=", window_type_name(o), window_type_name(*a));
    w.boolean("boolean Visible=", o.has(kvws_object_visible), a ? a->has(kvws_object_visible) : true);
    w.boolean("boolean Enabled=", !(o.style & WS_DISABLED), a ? !(a->style & WS_DISABLED) : true);
    const bool title_bar = has_title_bar(o.style);
    // A title is written only together with a title bar. For an inherited window the two lines
    // form a pair: if the ancestor's title is "A" and this one's is "B", TitleBar=true is written
    // again although it did not change, followed by the new title. When the bar is gone,
    // TitleBar=false stands alone.
    if (!a) {
        w.boolean("boolean TitleBar=", title_bar, false);
        if (title_bar)
            w.text("string Title=", o.title, "");
    } else if (title_bar != has_title_bar(a->style) || o.title != a->title) {
        w.line(title_bar ? "boolean TitleBar=true" : "boolean TitleBar=false");
        if (title_bar)
            w.line("string Title=\"" + kvws_escape_source_string(o.title) + "\"");
    }
    // An inherited window compares menu names without regard to case, as create_script does, so
    // that the property and the script agree on whether the menu changed. A new window names a
    // menu only when has_menu is set.
    if (a)
        w.text("string MenuName=", o.menu_name, a->menu_name, KvwsTextCompare::IgnoringCase);
    else if (o.has_menu)
        w.text("string MenuName=", o.menu_name, "");
    w.back_color("long BackColor=", o.background_color, a ? std::optional(a->background_color) : std::nullopt);
    style_bit("boolean ControlMenu=", WS_SYSMENU);
    style_bit("boolean MinBox=", WS_MINIMIZEBOX);
    style_bit("boolean MaxBox=", WS_MAXIMIZEBOX);
    style_bit("boolean HScrollBar=", WS_HSCROLL);
    style_bit("boolean VScrollBar=", WS_VSCROLL);
    style_bit("boolean Resizable=", WS_THICKFRAME);
    style_bit("boolean Border=", WS_BORDER);
    // Both flags are compared as one value so that a return to the normal state shows up too. A
    // maximized ancestor and a descendant with neither flag differ and give "normal!", while a new
    // window in the normal state gets no line.
    const auto state_flags = [](const KvwsMainObject& object) {
        return object.flags & (kvws_object_maximized | kvws_object_minimized);
    };
    if (a ? state_flags(o) != state_flags(*a) : state_flags(o) != 0)
        w.line("WindowState WindowState=" + std::string(window_state_name(o)) + "!");
    const auto scroll_steps = [&] { write_scroll_steps(w, o.scroll, a ? a->scroll : FnScrollSteps{}); };
    // The scrolling values are written once, here for a new window and after the tag for an
    // inherited one.
    if (!a) {
        scroll_steps();
        w.enumeration("WindowType WindowType=", window_type_name(o), "main");
    }
    w.name("string Pointer=", o.pointer_name, a ? std::string_view(a->pointer_name) : "arrow!");
    w.name("string Icon=", o.icon_name, a ? std::string_view(a->icon_name) : "application!");
    w.text("string Tag=", o.tag, a ? std::string_view(a->tag) : std::string_view());
    if (a)
        scroll_steps();
}

void ObjectWriter::user_object_lines(KvwsPropertyLines& w) const
{
    const KvwsMainObject* a = object_.is_inherited() ? object_.saved_copy.get() : nullptr;
    const KvwsMainObject& o = object_;
    // A VBX object has no scroll bar, border, background colour or scrolling lines. Its own
    // properties are appended afterwards by definition().
    const bool vbx = kind_ == ObjectKind::Vbx;
    const KvwsLengths own = lengths_of(o);
    const std::optional<KvwsLengths> base_place = a ? std::optional(lengths_of(*a)) : std::nullopt;
    for (const auto& [head, field, vertical] : place_lines) {
        // A new user object is placed where it is used, so it has no X and Y of its own.
        if (a || (field != &KvwsLengths::x && field != &KvwsLengths::y))
            w.place(head, own.*field, base_place ? std::optional((*base_place).*field) : std::nullopt, vertical);
    }
    // The object type is stated only by the class that introduces it; a descendant gets it from
    // its ancestor.
    if (!a && kind_ == ObjectKind::External)
        w.line("UserObjects ObjectType=ExternalVisual!");
    if (!a && vbx)
        w.line("UserObjects ObjectType=VBXVisual!");
    // Unlike a window, a new user object starts from an empty style, so its base value for Border
    // is false.
    const std::uint32_t base_style = a ? a->style : 0;
    if (!vbx) {
        for (const auto& [head, bit] : {std::pair<std::string_view, std::uint32_t>{"boolean HScrollBar=", WS_HSCROLL},
                 {"boolean VScrollBar=", WS_VSCROLL}, {"boolean Border=", WS_BORDER}})
            w.boolean(head, (o.style & bit) != 0, (base_style & bit) != 0);
    }
    // Like the scrolling values below, this is a lambda because its place depends on inheritance:
    // ahead of the background colour for a descendant, behind the scrolling values for a new
    // object. Exactly one of the two calls runs.
    const auto drag_auto = [&] {
        w.boolean("boolean DragAuto=", o.has(kvws_object_drag_auto), a && a->has(kvws_object_drag_auto));
    };
    const auto scroll_steps = [&] { write_scroll_steps(w, o.scroll, a ? a->scroll : FnScrollSteps{}); };
    if (a)
        drag_auto();
    if (!vbx)
        w.back_color("long BackColor=", o.background_color, a ? std::optional(a->background_color) : std::nullopt);
    if (!vbx && !a)
        scroll_steps();
    if (!a)
        drag_auto();
    w.name("string DragIcon=", o.drag_icon_name, a ? std::string_view(a->drag_icon_name) : "none!");
    w.name("string Pointer=", o.pointer_name, a ? std::string_view(a->pointer_name) : "arrow!");
    w.text("string Tag=", o.tag, a ? std::string_view(a->tag) : std::string_view());
    if (a && !vbx)
        scroll_steps();
    if (kind_ != ObjectKind::External && kind_ != ObjectKind::Vbx)
        return;
    // The single control carries what the external class needs.
    const KvwsControl* control = sheet_.controls.empty() ? nullptr : sheet_.controls.front().get();
    // Without a control record there is nothing to take the names and style from, and the
    // definition ends with the common lines.
    if (!control || !control->record)
        return;
    // get_if gives null when the record holds the data of another class, and the names are then
    // written as empty text. The same applies to the ancestor's side.
    const auto* data = std::get_if<FnUserObjectData>(&control->record->class_data);
    // A base exists only when both the object is inherited and its control has an ancestor.
    // Otherwise the values below are compared with empty text and a style of zero.
    const KvwsControl* base = a && control->ancestor ? control->ancestor.get() : nullptr;
    const auto* base_data = base && base->record ? std::get_if<FnUserObjectData>(&base->record->class_data) : nullptr;
    w.text("string ClassName=", data ? data->class_name : "", base_data ? base_data->class_name : "",
        KvwsTextCompare::IgnoringCase);
    w.text("string LibraryName=", data ? data->library_name : "", base_data ? base_data->library_name : "",
        KvwsTextCompare::IgnoringCase);
    w.text("string Text=", control->record->text, base && base->record ? base->record->text : "",
        KvwsTextCompare::IgnoringCase);
    if (kind_ == ObjectKind::External) {
        // The same bits are cleared on both sides, so two styles that differ only in those bits
        // count as equal.
        const auto masked = [](std::uint32_t style) { return style & 0xE74FFFFFu; };
        w.color("long Style=", masked(control->record->style), base && base->record ? masked(base->record->style) : 0);
    }
}

// Shared by every sheet and null until kvws_set_vbx_property_writer is called. Until then a VBX
// object's definition simply has no property declarations.
KvwsVbxPropertyWriter vbx_property_writer = nullptr;

// Puts the parts in a fixed order: header, properties, declared events, one variable for each
// nested type, "end type" and the global variable. A non-visual object has no property lines. A
// standard visual one takes those of its single control, because that control is the object.
std::string ObjectWriter::definition() const
{
    std::string block;
    kvws_add_line(block, "global type " + name_ + " from " + ancestor_name());
    KvwsPropertyLines w(block, object_.is_inherited() ? KvwsSourceForm::Compare : KvwsSourceForm::Full);
    if (kind_ == ObjectKind::Window)
        window_lines(w);
    else if (kind_ == ObjectKind::StandardVisual) {
        if (!sheet_.controls.empty())
            block += kvws_write_control_lines(sheet_, *sheet_.controls.front());
    } else if (kind_ != ObjectKind::NonVisual) {
        user_object_lines(w);
        if (kind_ == ObjectKind::Vbx)
            block += kvws_vbx_property_lines(sheet_);
    }
    events(block, object_.class_id);
    // The name appears twice because the variable is called the same as its nested type. The
    // scripts reach the control through this variable, as in "this.mdi_1".
    if (new_mdi_client())
        kvws_add_line(block, std::string(kvws_mdi_client_name) + " " + std::string(kvws_mdi_client_name));
    for (const KvwsControl* control : new_controls())
        kvws_add_line(block, control->name + " " + control->name);
    kvws_add_line(block, "end type");
    kvws_add_line(block, "global " + name_ + " " + name_);
    return block;
}

// The result has three meanings when it is stored: no value keeps the stored script, an empty text
// removes it, and any other text replaces it.
std::optional<std::string> ObjectWriter::create_script() const
{
    std::string block;
    if (kind_ == ObjectKind::StandardVisual || kind_ == ObjectKind::External) {
        // For a graph the script comes from control_blocks, and write() puts it in place
        // afterwards. The other standard visual and the external objects return an empty text, so
        // that no earlier create script survives.
        const bool keeps_graph_script = kind_ == ObjectKind::StandardVisual && !sheet_.controls.empty()
            && sheet_.controls.front()->system_class() == class_graph;
        return keeps_graph_script ? std::nullopt : std::optional<std::string>(std::string());
    }
    kvws_add_line(block, "on " + name_ + ".create");
    // These kinds have no children to create, so the script only raises the constructor event and
    // ends.
    if (kind_ == ObjectKind::NonVisual || kind_ == ObjectKind::Vbx) {
        kvws_add_line(block, "TriggerEvent( this, \"constructor\" )");
        kvws_add_line(block, "end on");
        return block;
    }
    const std::vector<const KvwsControl*> added = new_controls();
    const bool inherited = object_.is_inherited();
    const bool mdi = new_mdi_client();
    // The client goes in first and so takes the first new place in the Control array, in the same
    // order as in the forward block and the definition.
    std::vector<std::string> names; // of the controls this class adds, in the order of its Control array
    if (mdi)
        names.emplace_back(kvws_mdi_client_name);
    for (const KvwsControl* control : added)
        names.push_back(control->name);
    // The ancestor's create has to run before anything else here: it fills Control with the
    // inherited controls, which UpperBound counts below, and creates the menu that may be replaced
    // next. iCurrent is declared only when there are controls to append.
    if (inherited) {
        if (!names.empty())
            kvws_add_line(block, "int iCurrent");
        kvws_add_line(block, "call " + object_.ancestor_name + "::create");
    }
    if (kind_ == ObjectKind::Window) {
        const KvwsMainObject* a = inherited ? object_.saved_copy.get() : nullptr;
        // The generated test compares MenuName at run time, so the menu is created only if the
        // property still holds this name then. The name is escaped inside the string but not after
        // "create", where it is a class name.
        const std::string menu_line = "if this.MenuName = \"" + kvws_escape_source_string(object_.menu_name)
            + "\" then this.MenuID = create " + object_.menu_name;
        if (!a && object_.has_menu && !object_.menu_name.empty())
            kvws_add_line(block, menu_line);
        // A descendant acts only on a menu that differs from its ancestor's, ignoring case. The
        // ancestor's script has already created the old menu by then, so that one is destroyed
        // before MenuID is overwritten; otherwise its handle would be lost.
        if (a && !object_.menu_name.empty() && !equals_ignoring_case(object_.menu_name, a->menu_name)) {
            if (!a->menu_name.empty())
                kvws_add_line(block, "if IsValid(this.MenuID) then destroy(this.MenuID)");
            kvws_add_line(block, menu_line);
        }
    }
    // Each control must exist before it is entered in the Control array below.
    for (const std::string& name : names)
        kvws_add_line(block, "this." + name + "=create " + name);
    if (inherited && !names.empty()) {
        // New controls are appended behind the inherited ones. If the ancestor has three, iCurrent
        // is 3 and two added controls go to Control[4] and Control[5]; the array counts from 1,
        // hence i + 1.
        kvws_add_line(block, "iCurrent=UpperBound(this.Control)");
        for (std::size_t i = 0; i < names.size(); ++i)
            kvws_add_line(block, "this.Control[iCurrent+" + std::to_string(i + 1) + "]=" + names[i]);
    }
    if (!inherited && !names.empty()) {
        // The opening text has no line end, so the first name follows on the same line. Each name
        // but the last ends in ",&", where & continues the statement. For a and b this gives
        // "this.Control[]={ this.a,&" and then "this.b}".
        block += "this.Control[]={ ";
        for (std::size_t i = 0; i < names.size(); ++i)
            block.append("this.").append(names[i]).append(i + 1 < names.size() ? ",&" : "}").append(kvws_line_end);
    }
    kvws_add_line(block, "end on");
    return block;
}

std::optional<std::string> ObjectWriter::destroy_script() const
{
    std::string block;
    // No value rather than an empty text, so whatever destroy script is stored stays. For a
    // standard visual graph write() fills it in later.
    if (kind_ == ObjectKind::StandardVisual || kind_ == ObjectKind::External)
        return std::nullopt;
    kvws_add_line(block, "on " + name_ + ".destroy");
    if (kind_ == ObjectKind::NonVisual || kind_ == ObjectKind::Vbx) {
        kvws_add_line(block, "TriggerEvent( this, \"destructor\" )");
        kvws_add_line(block, "end on");
        return block;
    }
    // The ancestor's destroy comes first, then the menu, the client and the controls this class
    // added. Inherited controls are left to the ancestor's script.
    if (object_.is_inherited())
        kvws_add_line(block, "call " + object_.ancestor_name + "::destroy");
    if (!object_.menu_name.empty())
        kvws_add_line(block, "if IsValid(MenuID) then destroy(MenuID)");
    // The client's name is spelled out here and in the header that mdi_client writes, so both must
    // change together with kvws_mdi_client_name.
    if (new_mdi_client())
        kvws_add_line(block, "destroy(this.mdi_1)");
    for (const KvwsControl* control : new_controls())
        kvws_add_line(block, "destroy(this." + control->name + ")");
    kvws_add_line(block, "end on");
    return block;
}

// The class id stays empty, and kvws_store_object_source finds or declares the class by name. The
// empty create text removes a stored script, while the absent destroy leaves one alone.
KvwsClassSource ObjectWriter::mdi_client() const
{
    KvwsClassSource source{.name = std::string(kvws_mdi_client_name)};
    kvws_add_line(source.definition,
        "type mdi_1 from " + std::string(kvws_system_class_name(class_mdi_client)) + " within " + name_);
    KvwsPropertyLines(source.definition, KvwsSourceForm::Full)
        .back_color("long BackColor=", object_.mdi_client_color, std::nullopt);
    kvws_add_line(source.definition, "end type");
    source.create = std::string();
    return source;
}

KvwsClassSource ObjectWriter::control_blocks(const KvwsControl& control, std::string_view script_name) const
{
    // A standard visual user object's control is the object itself, and its scripts are the object's.
    const std::string scripted(script_name.empty() ? std::string_view(control.name) : script_name);
    KvwsClassSource source{.name = control.name, .class_id = control.class_id};
    const bool inherited = control.is(kvws_inherited);
    std::string& block = source.definition;
    // The object an inherited control comes from. Together with the control's name it forms the
    // qualified parent, as in "w_base`cb_ok" for a control cb_ok of w_base.
    const std::string ancestor_object =
        object_.is_inherited() ? object_.ancestor_name : parent_class_name(object_.class_id);
    if (inherited)
        kvws_add_line(
            block, "type " + control.name + " from " + ancestor_object + "`" + control.name + " within " + name_);
    else
        kvws_add_line(block, "type " + control.name + " from " + control_class_name(control) + " within " + name_);
    // Remembering the length here shows afterwards whether events() added a line.
    const std::size_t header_end = block.size();
    events(block, control.class_id);
    const std::string lines = kvws_write_control_lines(sheet_, control);
    const bool has_events = !control.class_id.is_none() && OB_HAS_EVENTS(objects_, control.class_id);
    // An inherited control with no declared events, no changed properties and no events reported
    // by OB_HAS_EVENTS gets an empty definition instead of a bare shell. A control that is new in
    // this object always keeps its header, even without any lines, because the object's definition
    // refers to its type.
    if (inherited && !has_events && lines.empty() && block.size() == header_end)
        block.clear();
    else
        block.append(lines).append("end type").append(kvws_line_end);

    if (control.system_class() == class_graph) {
        const KvwsControl* base = kvws_comparison_base(control);
        const std::string attributes = kvws_write_graph_attributes(control, base);
        std::string script;
        kvws_add_line(script, "on " + scripted + ".create");
        // Without a base the graph has to build its sub-objects itself. Each axis is created
        // before the attributes that hang on it, and the attribute lines that follow need all of
        // them to exist.
        if (!base) {
            for (const char* line :
                {"TitleDispAttr = create grDispAttr", "LegendDispAttr = create grDispAttr", "Series = create grAxis",
                    "Series.DispAttr = create grDispAttr", "Series.LabelDispAttr = create grDispAttr",
                    "Category = create grAxis", "Category.DispAttr = create grDispAttr",
                    "Category.LabelDispAttr = create grDispAttr", "Values = create grAxis",
                    "Values.DispAttr = create grDispAttr", "Values.LabelDispAttr = create grDispAttr"})
                kvws_add_line(script, line);
        } else if (inherited) {
            kvws_add_line(script, "call " + ancestor_object + "`" + control.name + "::create");
        } else {
            // A graph of a user class continues its own parent's create, not one of the window's ancestor.
            kvws_add_line(script, "call " + control_class_name(control) + "::create");
        }
        // Nothing differs from the base, so a script that merely called the parent would add
        // nothing. The empty text also removes one left from an earlier save.
        if (base && attributes.empty()) {
            source.create = std::string();
        } else {
            script.append(attributes).append("end on").append(kvws_line_end);
            source.create = std::move(script);
        }
        // Only a graph that created its sub-objects destroys them, which is why this has the same
        // condition as the creating branch. The parts of an axis go before the axis, since they
        // are reached through it.
        if (!base) {
            std::string destroy;
            kvws_add_line(destroy, "on " + scripted + ".destroy");
            for (const char* line : {"destroy TitleDispAttr", "destroy LegendDispAttr", "destroy Series.DispAttr",
                     "destroy Series.LabelDispAttr", "destroy Series", "destroy Category.DispAttr",
                     "destroy Category.LabelDispAttr", "destroy Category", "destroy Values.DispAttr",
                     "destroy Values.LabelDispAttr", "destroy Values"})
                kvws_add_line(destroy, line);
            kvws_add_line(destroy, "end on");
            source.destroy = std::move(destroy);
        }
    }
    // A user object placed here passes its destruction on to its own class, which releases what
    // that class created. External objects and inherited controls get no such script.
    if (control.system_class() == class_user_object && !control.is(kvws_external) && !inherited) {
        std::string destroy;
        kvws_add_line(destroy, "on " + control.name + ".destroy");
        kvws_add_line(destroy, "call " + control_class_name(control) + "::destroy");
        kvws_add_line(destroy, "end on");
        source.destroy = std::move(destroy);
    }
    return source;
}

KvwsObjectSource ObjectWriter::write()
{
    KvwsObjectSource source;
    source.forward = forward();
    source.object = {.name = name_,
        .class_id = object_.class_id,
        .definition = definition(),
        .create = create_script(),
        .destroy = destroy_script()};
    if (new_mdi_client())
        source.controls.push_back(mdi_client());
    // Only the two scripts are taken over. The graph's definition is dropped because definition()
    // has already written its lines into the object. Passing name_ makes the scripts read "on" the
    // object instead of the control.
    if (kind_ == ObjectKind::StandardVisual && !sheet_.controls.empty()
        && sheet_.controls.front()->system_class() == class_graph) {
        KvwsClassSource graph = control_blocks(*sheet_.controls.front(), name_);
        source.object.create = graph.create;
        source.object.destroy = graph.destroy;
    }
    // This has to come before the loop, or the single control of a standard visual, external or
    // VBX object would be written as a class of its own.
    if (!has_controls())
        return source;
    // Runs over inherited controls too, unlike new_controls, because a descendant may have changed
    // them. Unchanged ones come back with an empty definition.
    for (const auto& control : sheet_.controls)
        source.controls.push_back(control_blocks(*control));
    return source;
}

} // namespace

// The last writer set replaces the one before for all sheets, and null turns the property lines
// off again.
void kvws_set_vbx_property_writer(KvwsVbxPropertyWriter writer)
{
    vbx_property_writer = writer;
}

std::string kvws_vbx_property_lines(const KvwsSheet& sheet)
{
    return vbx_property_writer ? vbx_property_writer(sheet) : std::string();
}

std::string_view kvws_system_class_name(ObTypeWord system_class)
{
    for (const auto& [id, name] : system_class_names) {
        if (id == system_class)
            return name;
    }
    return {};
}

std::string KvwsObjectSource::text() const
{
    // An absent script and an empty one look the same in this text; the difference matters only
    // when the blocks are stored.
    std::string all = forward + object.definition + object.create.value_or("") + object.destroy.value_or("");
    for (const KvwsClassSource& control : controls)
        all += control.definition + control.create.value_or("") + control.destroy.value_or("");
    return all;
}

std::string KvwsObjectSource::file_text() const
{
    std::string file = "forward\r\n" + forward + "end forward\r\n";
    // The blank line belongs to the block after it, so an empty block, such as that of an
    // unchanged inherited control, leaves no gap.
    const auto add = [&](const std::string& block) {
        if (!block.empty())
            file += "\r\n" + block;
    };
    add(object.definition);
    add(object.create.value_or(""));
    add(object.destroy.value_or(""));
    for (const KvwsClassSource& control : controls) {
        add(control.definition);
        add(control.create.value_or(""));
        add(control.destroy.value_or(""));
    }
    return file;
}

KvwsObjectSource kvws_write_object_source(const KvwsSheet& sheet, ObContext& objects)
{
    return ObjectWriter(sheet, objects).write();
}

// Takes the source by reference to non-const because the class ids found or declared for controls
// are written back into it.
void kvws_store_object_source(ObContext& objects, const KvwsMainObject& object, KvwsObjectSource& source)
{
    OB_INIT_SOURCE(objects, object.group, source.forward);
    // A class without an id is skipped. The definition is passed on even when it is empty, so that
    // an inherited control without changes loses its old one. The scripts are tested for presence,
    // not for content, which lets an empty text through to remove a stored script.
    const auto store = [&](const KvwsClassSource& blocks) {
        if (blocks.class_id.is_none())
            return;
        OB_STORE_SOURCE(objects, blocks.class_id, blocks.definition);
        if (blocks.create)
            OB_STORE_CREATE_SRC(objects, blocks.class_id, *blocks.create);
        if (blocks.destroy)
            OB_STORE_DESTROY_SRC(objects, blocks.class_id, *blocks.destroy);
    };
    store(source.object);
    for (KvwsClassSource& control : source.controls) {
        if (control.class_id.is_none())
            control.class_id = OB_CLASS_REFERENCE(objects, object.group, control.name);
        // Only the client is declared at this point. Any other control that still has no class is
        // passed over by store.
        if (control.class_id.is_none() && control.name == kvws_mdi_client_name)
            control.class_id =
                OB_CLASS_DECLARE(objects, object.group, control.name, class_mdi_client, object.class_id.type);
        store(control);
    }
}

} // namespace kv

namespace kv {

// A copy of every stored block goes to the file that the profile's [Window] debug names, if any,
// so that what a save wrote can be read; a file that cannot be made leaves no copy.
bool kvws_generate_object_source(KvwsSheet& sheet)
{
    ObContext& objects = sheet.objects();
    KvwsObjectSource source = kvws_write_object_source(sheet, objects);
    kvws_store_object_source(objects, sheet.main_object, source);
    // The copy is made from the same blocks that were just stored. The outcome of writing it is
    // not looked at, so it has no effect on the result.
    const std::string debug_file = kvws_profile_text(sheet, "Window", "debug");
    if (!debug_file.empty())
        write_whole_file(debug_file, source.text());
    return true;
}

} // namespace kv
