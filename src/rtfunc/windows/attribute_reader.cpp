// One reader for each class, over the groups of fields that several classes share.

#include "rtfunc/windows/attribute_reader.h"

#include "objmgr/basic_types.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/scroll_bar.h"
#include "shared/number_text.h"
#include "shared/strings.h"

#include <algorithm>

namespace kv {
namespace {

// Clipping of siblings keeps overlapping controls from painting over one another. Containers also
// clip their children, so that their own painting leaves the controls inside them alone.
constexpr std::uint32_t control_style = WS_CHILD | WS_CLIPSIBLINGS;
constexpr std::uint32_t container_style = control_style | WS_CLIPCHILDREN;

// Style bits of the Gridform window class.
constexpr std::uint32_t gridform_split_scroll = 0x0001;
// These low bits have a meaning only for the Gridform class. Other window classes read the same
// bits in their own way, so they must not be added to another control.
constexpr std::uint32_t gridform_live_scroll = 0x0002;

// Pairs a yes/no field with the style bits that it switches on.
struct StyleField {
    int field;
    std::uint32_t bits;
};

// An empty field counts as not set and gives the fallback, so a caller cannot tell an empty text
// from a missing one.
std::string text_or(const ObjectFields& object, int field, std::string_view fallback)
{
    std::string text = object.text(field);
    return text.empty() ? std::string(fallback) : text;
}

// The eight font fields lie in the same order in every class that has them.
std::optional<LOGFONT> read_font(const ObjectFields& object, int text_size_field, int escapement = 0)
{
    using Font = sys::grDispAttr;
    // The stored option is the index into these tables, so the order of the entries must match the
    // order of the option's values. FontPitch 1 gives FIXED_PITCH, FontFamily 2 gives FF_SWISS.
    constexpr std::uint8_t pitches[] = {DEFAULT_PITCH, FIXED_PITCH, VARIABLE_PITCH};
    constexpr std::uint8_t families[] = {FF_DONTCARE, FF_ROMAN, FF_SWISS, FF_MODERN, FF_SCRIPT, FF_DECORATIVE};
    // The distance between the class's text size field and that of grDispAttr. Adding it to any
    // font field of grDispAttr gives the same field in the class at hand: if TextSize were 3 there
    // and 20 here, base would be 17 and a Weight at 4 would be read from 21.
    const int base = text_size_field - Font::TextSize;
    const auto pick = [&](std::span<const std::uint8_t> choices, int field) {
        // A negative number becomes a huge index by the cast, so one comparison catches values on
        // both sides of the range. They fall back to entry 0, the default pitch or the family
        // without preference.
        const auto index = static_cast<std::size_t>(object.number(base + field));
        return choices[index < choices.size() ? index : 0];
    };
    LOGFONT font{
        .lfHeight = object.number(base + Font::TextSize),
        .lfEscapement = escapement,
        .lfWeight = object.number(base + Font::Weight),
        .lfItalic = object.flag(base + Font::Italic),
        .lfUnderline = object.flag(base + Font::Underline),
        .lfCharSet = static_cast<std::uint8_t>(object.number(base + Font::FontCharSet)),
        .lfPitchAndFamily =
            static_cast<std::uint8_t>(pick(pitches, Font::FontPitch) | pick(families, Font::FontFamily)),
        .lfFaceName = object.text(base + Font::FaceName),
    };
    // A description with nothing set means that the object names no font, which differs from
    // naming one with default values. The test must come before the face name is filled in, or it
    // could not succeed. A nonzero escapement alone is enough to keep the font.
    if (font == LOGFONT{})
        return std::nullopt;
    if (font.lfFaceName.empty())
        font.lfFaceName = "System";
    return font;
}

// Builds the attributes of one control from its object's fields. The constructor reads what all
// classes share, one class method adds the rest, and take() hands over the result. The private
// readers form layers: control, then font and pointer, then colours and enabled state, then text.
// Each class method starts from the highest layer that its fields fit. Styles are collected by
// adding bits to what is already there, so the bits of the earlier layers survive.
class AttributeReader {
public:
    // The tag is read here because add_style_from_tag() looks for its style in the collected
    // attributes and not in the object.
    explicit AttributeReader(const ObjectFields& object)
        : object_(object)
    {
        out_.tag = object.text(sys::visualobject::Tag);
        add_styles({{sys::visualobject::Visible, WS_VISIBLE}});
    }

    // Moves the result out, so it is called once, after the class method has run.
    FnControlAttributes take() { return std::move(out_); }

    void picture();
    void static_text();
    void window();
    void check_box();
    void command_button();
    void gridform();
    void drop_down_list_box();
    void graph();
    void group_box();
    void hscroll_bar() { scroll_bar(SBS_HORZ); }
    void line();
    void list_box();
    void mdi_client();
    void multi_line_edit();
    void shape();
    void radio_button();
    void round_rectangle();
    void single_line_edit();
    void user_object();
    void vscroll_bar() { scroll_bar(SBS_VERT); }
    void edit_mask();
    void picture_button();

private:
    void add_styles(std::initializer_list<StyleField> fields);
    void add_style_from_tag();
    void add_text_case(int field);
    void read_place(int x_field);
    // The field says enabled while the style bit says disabled, so the bit is added when the flag
    // is off.
    void read_enabled(int field) { out_.style |= object_.flag(field) ? 0 : WS_DISABLED; }
    void read_border_style(int field) { out_.border_style = object_.option<sys::BorderStyle>(field); }
    void read_control(std::string_view window_class, std::uint32_t style);
    void read_font_control(std::string_view window_class, std::uint32_t style);
    void read_colored_control(std::string_view window_class, std::uint32_t style);
    void read_text_control(std::string_view window_class, std::uint32_t style);
    FnScrollSteps read_scroll_steps(int first_field) const;
    FnShapeData read_outline() const;
    std::vector<std::string> read_items(int field) const;
    std::vector<int> read_tab_stops(int field) const;
    void scroll_bar(std::uint32_t direction);

    ObjectFields object_;
    FnControlAttributes out_;
};

// A flag that is off adds nothing, but it does not clear a bit that another step has set.
void AttributeReader::add_styles(std::initializer_list<StyleField> fields)
{
    for (const auto& [field, bits] : fields)
        out_.style |= object_.flag(field) ? bits : 0;
}

// Lets a tag add style bits that have no field of their own. The prefix matches in upper or lower
// case and must start the tag. "@Style(256)" adds 256, the number at the start of "256)". The bits
// are added to the others, so a tag cannot remove a style.
void AttributeReader::add_style_from_tag()
{
    constexpr std::string_view prefix = "@style(";
    if (ascii_istarts_with(out_.tag, prefix))
        out_.style |= static_cast<std::uint32_t>(ot_truncate(leading_double(out_.tag.substr(prefix.size()))));
}

// Any other case setting leaves both bits off, and the text stays as typed.
void AttributeReader::add_text_case(int field)
{
    const auto text_case = object_.option<sys::TextCase>(field);
    out_.style |= text_case == sys::TextCase::Upper ? ES_UPPERCASE : 0;
    out_.style |= text_case == sys::TextCase::Lower ? ES_LOWERCASE : 0;
}

// Expects four fields in a row: x, y, width and height. line() passes BeginX, so for a line the
// width and height members hold whatever the two fields after BeginX and BeginY say.
void AttributeReader::read_place(int x_field)
{
    out_.x = object_.x_pixels(x_field);
    out_.y = object_.y_pixels(x_field + 1);
    out_.width = object_.x_pixels(x_field + 2);
    out_.height = object_.y_pixels(x_field + 3);
    // The unconverted numbers are kept beside the pixels, because a conversion that rounds could
    // not give them back exactly.
    out_.stored_place = FnStoredPlace{
        object_.number(x_field), object_.number(x_field + 1), object_.number(x_field + 2), object_.number(x_field + 3)};
}

// The common base of the controls that have a window. It numbers the fields as draggablecontrol
// does, so it suits only classes that share that numbering. The style is added to, which keeps the
// visible bit from the constructor.
void AttributeReader::read_control(std::string_view window_class, std::uint32_t style)
{
    using Class = sys::draggablecontrol;
    out_.window_class = window_class;
    out_.style |= style;
    read_place(Class::X);
    out_.tab_order = object_.number(Class::TabOrder);
    out_.drag_icon_name = text_or(object_, Class::DragIcon, "none!");
    out_.drag_auto = object_.flag(Class::DragAuto);
    out_.bring_to_top = object_.flag(Class::BringToTop);
}

// The classes with a font, colours and a text number those fields as the static text does.
void AttributeReader::read_font_control(std::string_view window_class, std::uint32_t style)
{
    // Adds the child style itself, so callers pass only the bits of their own window class.
    read_control(window_class, control_style | style);
    out_.font_description = read_font(object_, sys::statictext::TextSize);
    out_.pointer_name = object_.text(sys::statictext::Pointer);
}

// For controls with colours and an enabled flag at the positions of the static text. Classes
// without colours, such as the command button, use read_font_control() and read the enabled flag
// themselves.
void AttributeReader::read_colored_control(std::string_view window_class, std::uint32_t style)
{
    read_font_control(window_class, style);
    out_.text_color = object_.color(sys::statictext::TextColor);
    out_.back_color = object_.color(sys::statictext::BackColor);
    read_enabled(sys::statictext::Enabled);
}

void AttributeReader::read_text_control(std::string_view window_class, std::uint32_t style)
{
    read_colored_control(window_class, style);
    out_.text = object_.text(sys::statictext::Text);
}

// Takes four fields in a row, in the order of the members of FnScrollSteps. Windows and custom
// visual user objects both pass UnitsPerLine as the first.
FnScrollSteps AttributeReader::read_scroll_steps(int first_field) const
{
    return {object_.number(first_field), object_.number(first_field + 1), object_.number(first_field + 2),
        object_.number(first_field + 3)};
}

// The thickness is converted on the vertical scale, whatever the direction of the line. As with
// places, the stored number is kept beside the pixels.
FnShapeData AttributeReader::read_outline() const
{
    using Class = sys::drawingobject;
    return {.line_thickness = object_.y_pixels(Class::LineThickness),
        .line_style = object_.option<sys::LineStyle>(Class::LineStyle),
        .line_color = object_.color(Class::LineColor),
        .stored_line_thickness = object_.number(Class::LineThickness)};
}

// Source text cannot write an empty array, so a lone "" or 0 stands for one.
std::vector<std::string> AttributeReader::read_items(int field) const
{
    // Only a single empty entry is dropped. Two empty texts stay as two empty items, and an empty
    // text among others stays too.
    auto items = object_.texts(field);
    if (items.size() == 1 && items.front().empty())
        items.clear();
    return items;
}

std::vector<int> AttributeReader::read_tab_stops(int field) const
{
    auto stops = object_.numbers(field);
    // A lone 0 is dropped, while 0 followed by 8 stays as two stops.
    if (stops.size() == 1 && stops.front() == 0)
        stops.clear();
    return stops;
}

// A picture is a button that its owner paints. Its border is a window style, unlike that of the
// static text.
void AttributeReader::picture()
{
    using Class = sys::picture;
    read_control("button", control_style | BS_OWNERDRAW);
    out_.pointer_name = object_.text(Class::Pointer);
    read_enabled(Class::Enabled);
    add_styles({{Class::Border, WS_BORDER}});
    read_border_style(Class::BorderStyle);
    out_.class_data = FnPictureData{object_.flag(Class::OriginalSize), object_.text(Class::PictureName),
        object_.flag(Class::Invert), object_.flag(Class::FocusRectangle)};
}

// Also an owner-drawn button. The border flag goes into the class data along with its colour and
// not into the window style, so the window itself has no WS_BORDER from here.
void AttributeReader::static_text()
{
    using Class = sys::statictext;
    read_text_control("button", BS_OWNERDRAW);
    read_border_style(Class::BorderStyle);
    out_.class_data = FnStaticTextData{object_.option<sys::Alignment>(Class::Alignment), object_.flag(Class::Border),
        object_.option<sys::FillPattern>(Class::FillPattern), object_.color(Class::BorderColor),
        object_.flag(Class::FocusRectangle)};
}

// Reads a window, which has no drag fields or tab order and so bypasses read_control(). The window
// type decides the window class and the basic style; the remaining flags only add to it.
void AttributeReader::window()
{
    using Class = sys::window;
    using enum sys::WindowType;
    const auto type = object_.option<sys::WindowType>(Class::WindowType);
    // The two MDI types get the frame class and the rest start with the main class. Popup and
    // Response replace that just below, and only Child gets WS_CHILD.
    out_.window_class = type == MDI || type == MDIHelp ? frame_window_class : main_window_class;
    out_.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (type == Child ? WS_CHILD : 0);
    if (type == Popup || type == Response) {
        out_.window_class = popup_window_class;
        out_.style |= WS_POPUP;
    }
    read_place(Class::X);
    read_enabled(Class::Enabled);
    add_styles({{Class::TitleBar, WS_CAPTION}, {Class::ControlMenu, WS_SYSMENU}, {Class::MinBox, WS_MINIMIZEBOX},
        {Class::MaxBox, WS_MAXIMIZEBOX}, {Class::HScrollBar, WS_HSCROLL}, {Class::VScrollBar, WS_VSCROLL},
        {Class::Resizable, WS_THICKFRAME}, {Class::Border, WS_BORDER}});
    out_.text = object_.text(Class::Title);
    out_.back_color = object_.color(Class::BackColor);
    out_.icon_name = text_or(object_, Class::Icon, "application!");
    out_.pointer_name = object_.text(Class::Pointer);
    out_.bring_to_top = object_.flag(Class::BringToTop);
    out_.class_data = FnWindowData{object_.text(Class::MenuName), type,
        object_.option<sys::WindowState>(Class::WindowState), read_scroll_steps(Class::UnitsPerLine)};
}

// Picks one of four button types from two flags.
void AttributeReader::check_box()
{
    using Class = sys::checkbox;
    // The button types are numbers and not separate bits, so exactly one may be chosen; adding two
    // of them would name a different type. The first index is ThreeState, the second Automatic:
    // three states without automatic gives BS_3STATE.
    constexpr std::uint32_t by_states_and_automatic[2][2] = {
        {BS_CHECKBOX, BS_AUTOCHECKBOX}, {BS_3STATE, BS_AUTO3STATE}};
    read_text_control(
        "button", by_states_and_automatic[object_.flag(Class::ThreeState)][object_.flag(Class::Automatic)]);
    add_styles({{Class::LeftText, BS_LEFTTEXT}});
    read_border_style(Class::BorderStyle);
    out_.class_data = FnCheckData{object_.flag(Class::Checked), object_.flag(Class::ThirdState)};
}

// Reads no colours, since it starts from the font layer; the text and the enabled flag therefore
// follow by hand.
void AttributeReader::command_button()
{
    using Class = sys::commandbutton;
    read_font_control("button", BS_PUSHBUTTON);
    read_enabled(Class::Enabled);
    out_.text = object_.text(Class::Text);
    // BS_PUSHBUTTON is 0, so adding the default type to it gives exactly BS_DEFPUSHBUTTON.
    add_styles({{Class::Default, BS_DEFPUSHBUTTON}});
    out_.class_data = FnButtonData{object_.flag(Class::Cancel), object_.flag(Class::Default)};
}

// Extends the command button, whose fields must have the same numbers in both classes.
void AttributeReader::picture_button()
{
    using Class = sys::picturebutton;
    command_button();
    // BS_OWNERDRAW is 0x0B and includes the 0x01 of BS_DEFPUSHBUTTON, so the type is owner-drawn
    // whether or not the button is the default. The style then no longer shows which one is, and
    // only the flag in the class data does.
    out_.style |= BS_OWNERDRAW;
    // Refers to the data that command_button() has just stored, so that call has to come first.
    auto& data = out_.data<FnButtonData>();
    data.original_size = object_.flag(Class::OriginalSize);
    data.picture_name = object_.text(Class::PictureName);
    data.disabled_name = object_.text(Class::DisabledName);
    data.horizontal_alignment = object_.option<sys::Alignment>(Class::HTextAlign);
    data.vertical_alignment = object_.option<sys::VTextAlign>(Class::VTextAlign);
}

// A gridform is a child that can carry the frame parts of a window, such as a title bar and a
// thick border. It holds controls of its own, hence the container style.
void AttributeReader::gridform()
{
    using Class = sys::gridform;
    read_control(gridform_control_class, container_style);
    read_enabled(Class::Enabled);
    add_styles({{Class::TitleBar, WS_CAPTION}, {Class::ControlMenu, WS_SYSMENU}, {Class::MinBox, WS_MINIMIZEBOX},
        {Class::MaxBox, WS_MAXIMIZEBOX}, {Class::HScrollBar, WS_HSCROLL}, {Class::VScrollBar, WS_VSCROLL},
        {Class::Resizable, WS_THICKFRAME}, {Class::Border, WS_BORDER}, {Class::HSplitScroll, gridform_split_scroll},
        {Class::LiveScroll, gridform_live_scroll}});
    out_.text = object_.text(Class::Title);
    out_.icon_name = text_or(object_, Class::Icon, "application!");
    read_border_style(Class::BorderStyle);
    out_.class_data = FnGridformData{object_.text(Class::DataObject)};
}

void AttributeReader::drop_down_list_box()
{
    using Class = sys::dropdownlistbox;
    // ShowList outranks AllowEdit: a list that is always shown becomes CBS_SIMPLE, whatever
    // AllowEdit says. Without ShowList, AllowEdit chooses between a box that can be typed in and
    // one that only offers its items. These are numbers from 1 to 3, so only one may be added.
    const std::uint32_t dropping = object_.flag(Class::AllowEdit) ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    read_text_control("combobox", CBS_NOINTEGRALHEIGHT | (object_.flag(Class::ShowList) ? CBS_SIMPLE : dropping));
    add_styles({{Class::AutoHScroll, CBS_AUTOHSCROLL}, {Class::Sorted, CBS_SORT}, {Class::VScrollBar, WS_VSCROLL},
        {Class::HScrollBar, WS_HSCROLL}, {Class::Border, WS_BORDER}});
    add_style_from_tag();
    out_.accelerator = object_.number(Class::Accelerator);
    read_border_style(Class::BorderStyle);
    out_.class_data = FnListData{.items = read_items(Class::Item), .limit = object_.number(Class::Limit)};
}

// Reads a graph with its title, legend and three axes, each of which is an object of its own. The
// text attributes and axes are copied here, and the instances that they came from are listed as
// well.
void AttributeReader::graph()
{
    using Class = sys::graph;
    read_control("button", control_style | BS_OWNERDRAW);
    out_.pointer_name = object_.text(Class::Pointer);
    read_enabled(Class::Enabled);
    out_.text_color = object_.color(Class::TextColor);
    out_.back_color = object_.color(Class::BackColor);
    out_.text = object_.text(Class::Title);
    read_border_style(Class::BorderStyle);
    FnGraphData data{
        .type = object_.option<sys::grGraphType>(Class::GraphType),
        .shade_color = object_.color(Class::ShadeColor),
        .border = object_.flag(Class::Border),
        .overlap_percent = object_.number(Class::OverLapPercent),
        .spacing = object_.number(Class::Spacing),
        .elevation = object_.number(Class::Elevation),
        .rotation = object_.number(Class::Rotation),
        .perspective = object_.number(Class::Perspective),
        .depth = object_.number(Class::Depth),
        .legend = object_.option<sys::grLegendType>(Class::Legend),
        .focus_rectangle = object_.flag(Class::FocusRectangle),
        .title_text = fn_read_text_attributes(object_.object(Class::TitleDispAttr)),
        .legend_text = fn_read_text_attributes(object_.object(Class::LegendDispAttr)),
        .series = fn_read_axis(object_.object(Class::Series)),
        .category = fn_read_axis(object_.object(Class::Category)),
        .values = fn_read_axis(object_.object(Class::Values)),
        .sub_objects = {object_.object(Class::TitleDispAttr).instance(),
            object_.object(Class::LegendDispAttr).instance()},
    };
    // Continues the list that starts with the title and the legend. Each axis adds itself, its
    // text attributes and its label attributes, in this order, which makes 2 + 3 * 3 = 11 entries.
    // An object that is not there still takes its place, so positions do not shift.
    for (const int field : {Class::Series, Class::Category, Class::Values}) {
        const ObjectFields axis = object_.object(field);
        data.sub_objects.insert(data.sub_objects.end(),
            {axis.instance(), axis.object(sys::grAxis::DispAttr).instance(),
                axis.object(sys::grAxis::LabelDispAttr).instance()});
    }
    out_.class_data = std::move(data);
}

void AttributeReader::group_box()
{
    read_text_control("button", BS_GROUPBOX);
    read_border_style(sys::groupbox::BorderStyle);
}

// Serves both directions with the field numbers of the horizontal bar, so the vertical class must
// number its fields alike. Only the direction bit differs.
void AttributeReader::scroll_bar(std::uint32_t direction)
{
    using Class = sys::hscrollbar;
    read_control("scrollbar", control_style | direction);
    out_.pointer_name = object_.text(Class::Pointer);
    add_style_from_tag();
    out_.class_data = FnScrollBarData{object_.flag(Class::StdHeight), object_.number(Class::MinPosition),
        object_.number(Class::MaxPosition), object_.number(Class::Position)};
}

// A drawing has no window class here, only a place and an outline. The outline fields are read by
// the numbers of drawingobject.
void AttributeReader::line()
{
    read_place(sys::line::BeginX);
    out_.class_data = read_outline();
}

// Shared by the rectangle, the oval and the round rectangle, which number these fields alike. The
// control table decides which classes come here.
void AttributeReader::shape()
{
    using Class = sys::rectangle;
    read_place(Class::X);
    FnShapeData data = read_outline();
    data.fill_color = object_.color(Class::FillColor);
    data.fill_pattern = object_.option<sys::FillPattern>(Class::FillPattern);
    out_.class_data = data;
}

// Adds the corners to a plain shape. shape() has to run first, because it replaces the class data
// that the corners are written into.
void AttributeReader::round_rectangle()
{
    using Class = sys::roundrectangle;
    shape();
    auto& shape = out_.data<FnShapeData>();
    // The corner width uses the horizontal scale and its height the vertical one, so equal stored
    // numbers need not give equal pixels.
    shape.corner = {object_.x_pixels(Class::CornerWidth), object_.y_pixels(Class::CornerHeight)};
    shape.stored_corner = SIZE{object_.number(Class::CornerWidth), object_.number(Class::CornerHeight)};
}

void AttributeReader::list_box()
{
    using Class = sys::listbox;
    // LBS_NOTIFY makes the list box tell its parent about selections and double clicks.
    // LBS_NOINTEGRALHEIGHT keeps the height that was asked for; without it the box would shrink to
    // whole lines.
    read_colored_control("listbox", LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT);
    add_styles({{Class::Border, WS_BORDER}, {Class::HScrollBar, WS_HSCROLL}, {Class::VScrollBar, WS_VSCROLL},
        {Class::Sorted, LBS_SORT}, {Class::MultiSelect, LBS_MULTIPLESEL}});
    add_style_from_tag();
    out_.accelerator = object_.number(Class::Accelerator);
    read_border_style(Class::BorderStyle);
    out_.class_data = FnListData{read_items(Class::Item), read_tab_stops(Class::TabStop)};
}

// Replaces the style instead of adding to it, so the client area is visible whatever its Visible
// field says. It reads no place either.
void AttributeReader::mdi_client()
{
    out_.window_class = "mdiclient";
    out_.style = container_style | WS_VISIBLE;
    out_.back_color = object_.color(sys::mdiclient::BackColor);
    out_.bring_to_top = object_.flag(sys::mdiclient::BringToTop);
}

void AttributeReader::multi_line_edit()
{
    using Class = sys::multilineedit;
    read_text_control("edit", ES_MULTILINE);
    add_styles({{Class::Border, WS_BORDER}, {Class::HScrollBar, WS_HSCROLL}, {Class::VScrollBar, WS_VSCROLL},
        {Class::AutoHScroll, ES_AUTOHSCROLL}, {Class::AutoVScroll, ES_AUTOVSCROLL}});
    // Left needs no bit, as ES_LEFT is 0. Any alignment other than centre and right is thus shown
    // on the left.
    const auto alignment = object_.option<sys::Alignment>(Class::Alignment);
    out_.style |= alignment == sys::Alignment::Center ? ES_CENTER : 0;
    out_.style |= alignment == sys::Alignment::Right ? ES_RIGHT : 0;
    add_text_case(Class::TextCase);
    add_style_from_tag();
    out_.accelerator = object_.number(Class::Accelerator);
    read_border_style(Class::BorderStyle);
    out_.class_data =
        FnEditData{object_.number(Class::Limit), read_tab_stops(Class::TabStop), object_.flag(Class::DisplayOnly)};
}

// An edit mask is a multi-line edit with a mask, so it inherits the style, limit and tab stops
// read there. The window class is replaced afterwards, and the mask is added to the FnEditData
// that the first call stored. Changes to multi_line_edit() therefore reach this class too.
void AttributeReader::edit_mask()
{
    using Class = sys::editmask;
    multi_line_edit();
    out_.window_class = edit_mask_class;
    out_.data<FnEditData>().mask = {object_.option<sys::MaskDataType>(Class::MaskDataType), object_.text(Class::Mask),
        object_.flag(Class::AutoSkip), object_.flag(Class::Spin), object_.text(Class::DisplayData),
        object_.real_number(Class::Increment), object_.text(Class::MinMax), object_.flag(Class::UseCodeTable)};
}

void AttributeReader::radio_button()
{
    using Class = sys::radiobutton;
    // Automatic buttons uncheck the others of their group on a click; for the plain type, somebody
    // else has to do it.
    read_text_control("button", object_.flag(Class::Automatic) ? BS_AUTORADIOBUTTON : BS_RADIOBUTTON);
    add_styles({{Class::LeftText, BS_LEFTTEXT}});
    read_border_style(Class::BorderStyle);
    out_.class_data = FnCheckData{object_.flag(Class::Checked)};
}

// Border, scrolling and password are the only window flags here. The tab stops in the edit data
// stay empty.
void AttributeReader::single_line_edit()
{
    using Class = sys::singlelineedit;
    read_text_control("edit", ES_LEFT);
    add_styles({{Class::Border, WS_BORDER}, {Class::AutoHScroll, ES_AUTOHSCROLL}, {Class::Password, ES_PASSWORD}});
    add_text_case(Class::TextCase);
    add_style_from_tag();
    out_.accelerator = object_.number(Class::Accelerator);
    read_border_style(Class::BorderStyle);
    out_.class_data =
        FnEditData{.limit = object_.number(Class::Limit), .display_only = object_.flag(Class::DisplayOnly)};
}

// Handles two families. A custom visual object is a container of the run's own window class, with
// scroll steps. Any other type names its window class and library in its fields and brings a style
// number and a text.
void AttributeReader::user_object()
{
    using Class = sys::userobject;
    FnUserObjectData data{object_.option<sys::UserObjects>(Class::ObjectType)};
    if (data.type == sys::UserObjects::CustomVisual) {
        read_control(user_object_class, container_style);
        data.scroll = read_scroll_steps(Class::UnitsPerLine);
    } else {
        data.class_name = object_.text(Class::ClassName);
        data.library_name = object_.text(Class::LibraryName);
        // Only the VBX type gets the child and tab stop bits from here. For the other types the
        // stored Style number has to bring such bits itself.
        const std::uint32_t base_style = data.type == sys::UserObjects::VBXVisual ? control_style | WS_TABSTOP : 0;
        // Uses the class name inside data, which is why data is moved into the attributes only at
        // the very end.
        read_control(data.class_name, base_style | static_cast<std::uint32_t>(object_.long_number(Class::Style)));
        out_.text = object_.text(Class::Text);
    }
    read_enabled(Class::Enabled);
    add_styles({{Class::HScrollBar, WS_HSCROLL}, {Class::VScrollBar, WS_VSCROLL}, {Class::Border, WS_BORDER}});
    out_.back_color = object_.color(Class::BackColor);
    out_.pointer_name = object_.text(Class::Pointer);
    read_border_style(Class::BorderStyle);
    out_.class_data = std::move(data);
}

// One row of the table below: the class, the kind that fn_control_kind() answers for it, and the
// method that reads its fields.
struct ControlClass {
    ObTypeWord system_class;
    FnControlKind kind;
    void (AttributeReader::*read)();
};

// The one place that ties a class to its reader. A class without a row counts as Silent, and
// filling a record for it fails, so a new control class needs a row as well as a method. Rows are
// found by a search from the top, so their order carries no meaning and a second row for the same
// class would be ignored.
constexpr ControlClass control_classes[] = {
    {class_picture, FnControlKind::Button, &AttributeReader::picture},
    {class_static_text, FnControlKind::Button, &AttributeReader::static_text},
    {class_window, FnControlKind::Silent, &AttributeReader::window},
    {class_check_box, FnControlKind::Button, &AttributeReader::check_box},
    {class_command_button, FnControlKind::Button, &AttributeReader::command_button},
    {class_gridform, FnControlKind::Gridform, &AttributeReader::gridform},
    {class_drop_down_list_box, FnControlKind::DropDown, &AttributeReader::drop_down_list_box},
    {class_graph, FnControlKind::Button, &AttributeReader::graph},
    {class_group_box, FnControlKind::Silent, &AttributeReader::group_box},
    {class_hscroll_bar, FnControlKind::ScrollBar, &AttributeReader::hscroll_bar},
    {class_line, FnControlKind::Drawing, &AttributeReader::line},
    {class_list_box, FnControlKind::ListBox, &AttributeReader::list_box},
    {class_mdi_client, FnControlKind::Silent, &AttributeReader::mdi_client},
    {class_multi_line_edit, FnControlKind::Edit, &AttributeReader::multi_line_edit},
    {class_oval, FnControlKind::Drawing, &AttributeReader::shape},
    {class_radio_button, FnControlKind::Button, &AttributeReader::radio_button},
    {class_rectangle, FnControlKind::Drawing, &AttributeReader::shape},
    {class_round_rectangle, FnControlKind::Drawing, &AttributeReader::round_rectangle},
    {class_single_line_edit, FnControlKind::Edit, &AttributeReader::single_line_edit},
    {class_user_object, FnControlKind::UserObject, &AttributeReader::user_object},
    {class_vscroll_bar, FnControlKind::ScrollBar, &AttributeReader::vscroll_bar},
    {class_edit_mask, FnControlKind::Edit, &AttributeReader::edit_mask},
    {class_picture_button, FnControlKind::Button, &AttributeReader::picture_button},
};

// Answers a pointer into the constant table, valid for the whole run, or null for a class that is
// no control.
const ControlClass* find_control_class(ObTypeWord system_class)
{
    const auto found = std::ranges::find(control_classes, system_class, &ControlClass::system_class);
    return found == std::end(control_classes) ? nullptr : found;
}

} // namespace

FnControlKind fn_control_kind(ObTypeWord system_class)
{
    const ControlClass* found = find_control_class(system_class);
    // An unknown class gets the same answer as a window or a group box, so Silent does not prove
    // that the class has a row.
    return found ? found->kind : FnControlKind::Silent;
}

// Expects system_class and instance to be set in the record already. An unknown class leaves the
// record as it was.
bool fn_fill_control_record(ObContext& context, FnControlRecord& record)
{
    const ControlClass* found = find_control_class(record.system_class);
    if (!found)
        return false;
    AttributeReader reader({context, record.instance});
    (reader.*found->read)();
    // Assigns only the attribute part of the record. The other members, such as the class and the
    // instance, keep their values, so a record in use can be read again.
    static_cast<FnControlAttributes&>(record) = reader.take();
    return true;
}

// Takes the class from the instance itself and answers null when that class is no control.
std::shared_ptr<FnControlRecord> fn_init_control_record(ObContext& context, ObInstanceRef instance)
{
    auto record = std::make_shared<FnControlRecord>();
    return FN_FIELDGETCTL(context, instance, ObjectFields(context, instance).system_class(), *record) ? record
                                                                                                      : nullptr;
}

// Starts from an empty record, so whatever the caller's record held is lost, unlike in
// fn_fill_control_record(). After a failure the record still names the class and the instance,
// with default attributes.
bool FN_FIELDGETCTL(ObContext& context, ObInstanceRef instance, ObTypeWord system_class, FnControlRecord& record)
{
    record = {};
    record.system_class = system_class;
    record.instance = instance;
    return fn_fill_control_record(context, record);
}

// This function and the two after it fix the class by themselves and do not look at the instance's
// own. The caller must pass an instance of the fitting class, or its fields are read by the wrong
// numbers.
bool FN_FIELDGETUO(ObContext& context, ObInstanceRef instance, FnControlRecord& record)
{
    return FN_FIELDGETCTL(context, instance, class_user_object, record);
}

bool FN_FIELDGETWN(ObContext& context, ObInstanceRef instance, FnControlRecord& record)
{
    return FN_FIELDGETCTL(context, instance, class_window, record);
}

bool FN_FIELDGETGF(ObContext& context, ObInstanceRef instance, FnControlRecord& record)
{
    return FN_FIELDGETCTL(context, instance, class_gridform, record);
}

FnTextAttributes fn_read_text_attributes(const ObjectFields& text)
{
    using Class = sys::grDispAttr;
    // Without an object the text is transparent and sizes itself, and it names no font.
    if (!text.exists())
        return {.back_color = color_transparent, .auto_size = true};
    return {
        .text_color = text.color(Class::TextColor),
        .back_color = text.color(Class::BackColor),
        .fill_pattern = text.option<sys::FillPattern>(Class::FillPattern),
        .auto_size = text.flag(Class::AutoSize),
        .alignment = text.option<sys::Alignment>(Class::Alignment),
        .font = read_font(text, Class::TextSize, text.number(Class::Escapement)),
        .format = text.text(Class::Format),
    };
}

// Also accepts an axis that does not exist. Its two text objects are then passed on as well, and
// fn_read_text_attributes() has its own answer for those that are missing.
FnAxisData fn_read_axis(const ObjectFields& axis)
{
    using Class = sys::grAxis;
    return {
        .label = axis.text(Class::Label),
        .auto_scale = axis.flag(Class::AutoScale) || !axis.exists(),
        .minimum = axis.real_number(Class::MinimumValue),
        .maximum = axis.real_number(Class::MaximumValue),
        .round_to = axis.real_number(Class::RoundTo),
        .major_divisions = axis.number(Class::MajorDivisions),
        .minor_divisions = axis.number(Class::MinorDivisions),
        .scale_value = axis.option<sys::grScaleValue>(Class::ScaleValue),
        .scale_type = axis.option<sys::grScaleType>(Class::ScaleType),
        .frame = axis.option<sys::LineStyle>(Class::Frame),
        .primary_line = axis.option<sys::LineStyle>(Class::PrimaryLine),
        .secondary_line = axis.option<sys::LineStyle>(Class::SecondaryLine),
        .major_grid = axis.option<sys::LineStyle>(Class::MajorGridLine),
        .minor_grid = axis.option<sys::LineStyle>(Class::MinorGridLine),
        .drop_lines = axis.option<sys::LineStyle>(Class::DropLines),
        .origin_line = axis.option<sys::LineStyle>(Class::OriginLine),
        .major_tic = axis.option<sys::grTicKind>(Class::MajorTic),
        .minor_tic = axis.option<sys::grTicKind>(Class::MinorTic),
        .shade_back_edge = axis.flag(Class::ShadeBackEdge),
        .text = fn_read_text_attributes(axis.object(Class::DispAttr)),
        .label_text = fn_read_text_attributes(axis.object(Class::LabelDispAttr)),
    };
}

// Answers the window's menu, or none when it has no menu or its menu name is blank. In the blank
// case it also changes the window, so it is more than a query.
ObInstanceRef fn_get_window_menu(ObContext& context, ObInstanceRef window)
{
    const ObjectFields object(context, window);
    const ObInstanceRef menu = object.object(sys::window::MenuID).instance();
    // A name of spaces counts as blank, so a name of two spaces drops the menu while "m_main"
    // keeps it. Where there is no menu at all, none is returned before anything is changed.
    if (menu.is_none() || object.text(sys::window::MenuName).find_first_not_of(' ') != std::string::npos)
        return menu;
    // The instance is destroyed through the reference taken above, and then both fields are
    // cleared. Otherwise the window would go on pointing at a destroyed object, and the next call
    // would destroy it again.
    OB_DESTROY_OBINST(context, menu);
    object.set_text(sys::window::MenuName, "");
    object.set_object(sys::window::MenuID, no_instance);
    return no_instance;
}

} // namespace kv
