// The record of one window, control or drawing object: its attributes in the form that the platform
// takes, with places in pixels, and the window made from them.
//
// A record owns copies of all it holds and may outlive its object. Reading attributes replaces only
// FnControlAttributes, so what belongs to the live window survives a refill.
#pragma once

#include "objmgr/value.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "rtfunc/windows/gdi_cache.h"

#include <optional>
#include <variant>

namespace kv {

struct FnOwnerDrawState;
struct FnHostedControl;

struct FnScrollSteps {
    int units_per_line = 0;
    int lines_per_page = 0;
    int units_per_column = 0;
    int columns_per_page = 0;
};

struct FnWindowData {
    std::string menu_name;
    sys::WindowType type{};
    sys::WindowState state{};
    FnScrollSteps scroll;
};

struct FnUserObjectData {
    sys::UserObjects type{};
    std::string class_name; // of an external or VBX one
    std::string library_name;
    FnScrollSteps scroll; // of a custom one
};

struct FnStaticTextData {
    sys::Alignment alignment{};
    bool border = false;
    sys::FillPattern fill_pattern{};
    std::uint32_t border_color = 0;
    bool focus_rectangle = false;
};

// A check box or a radio button.
struct FnCheckData {
    bool checked = false;
    bool third_state = false;
};

// A command button, or with the picture fields a picture button.
struct FnButtonData {
    bool is_cancel = false;
    bool is_default = false;
    bool original_size = false;
    std::string picture_name;
    std::string disabled_name;
    sys::Alignment horizontal_alignment{};
    sys::VTextAlign vertical_alignment{};
};

struct FnPictureData {
    bool original_size = false;
    std::string picture_name;
    bool invert = false;
    bool focus_rectangle = false;
};

// A list box or a drop-down list box.
struct FnListData {
    std::vector<std::string> items;
    std::vector<int> tab_stops; // in characters
    int limit = 0;
};

struct FnMaskData {
    sys::MaskDataType data_type{};
    std::string mask;
    bool auto_skip = false;
    bool spin = false;
    std::string display_data;
    double increment = 0;
    std::string min_max;
    bool use_code_table = false;
};

// Any of the three edits.
struct FnEditData {
    int limit = 0;
    std::vector<int> tab_stops;
    bool display_only = false;
    FnMaskData mask;
};

struct FnScrollBarData {
    bool standard_thickness = false;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

// Any drawing object.
struct FnShapeData {
    int line_thickness = 0;
    sys::LineStyle line_style{};
    std::uint32_t line_color = 0;
    std::uint32_t fill_color = 0;
    sys::FillPattern fill_pattern{};
    SIZE corner;
    // LineThickness and the corner as the object stored them, in layout units (see FnStoredPlace).
    std::optional<int> stored_line_thickness;
    std::optional<SIZE> stored_corner;
};

struct FnGridformData {
    std::string data_object;
};

struct FnTextAttributes {
    std::uint32_t text_color = 0;
    std::uint32_t back_color = 0;
    sys::FillPattern fill_pattern{};
    bool auto_size = false;
    sys::Alignment alignment{};
    std::optional<LOGFONT> font;
    std::string format;
};

struct FnAxisData {
    std::string label;
    bool auto_scale = false;
    double minimum = 0;
    double maximum = 0;
    double round_to = 0;
    int major_divisions = 0;
    int minor_divisions = 0;
    sys::grScaleValue scale_value{};
    sys::grScaleType scale_type{};
    sys::LineStyle frame{}, primary_line{}, secondary_line{}, major_grid{}, minor_grid{}, drop_lines{}, origin_line{};
    sys::grTicKind major_tic{}, minor_tic{};
    bool shade_back_edge = false;
    FnTextAttributes text;
    FnTextAttributes label_text;
};

struct FnGraphData {
    sys::grGraphType type{};
    std::uint32_t shade_color = 0;
    bool border = false;
    int overlap_percent = 0;
    int spacing = 0;
    int elevation = 0;
    int rotation = 0;
    int perspective = 0;
    int depth = 0;
    sys::grLegendType legend{};
    bool focus_rectangle = false;
    FnTextAttributes title_text;
    FnTextAttributes legend_text;
    FnAxisData series, category, values;
    // The two text objects of the graph, then each axis followed by its own two.
    std::vector<ObInstanceRef> sub_objects;
};

using FnClassData = std::variant<std::monostate, FnWindowData, FnUserObjectData, FnStaticTextData, FnCheckData,
    FnButtonData, FnPictureData, FnListData, FnEditData, FnScrollBarData, FnShapeData, FnGridformData, FnGraphData>;

// A place as the object stored it, in layout units. Four units share a pixel, so the pixels cannot
// give these back: whoever writes the object again writes these while its pixels are still the ones
// they convert to.
struct FnStoredPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FnControlAttributes {
    std::string window_class;
    std::uint32_t style = 0; // WS_VISIBLE is also the visibility of a drawing object
    int x = 0;
    int y = 0;
    int width = 0; // for a line, width and height are its end point
    int height = 0;
    std::optional<FnStoredPlace> stored_place; // none for what was never stored
    sys::BorderStyle border_style{};
    int tab_order = 0;
    int accelerator = 0;
    bool drag_auto = false;
    bool bring_to_top = false;
    std::uint32_t back_color = 0;
    std::uint32_t text_color = 0;
    std::string tag;
    std::string text;
    std::string pointer_name;
    std::string drag_icon_name;
    std::string icon_name;
    std::optional<LOGFONT> font_description;
    FnClassData class_data;

    // The class data, which the caller knows to be of this type.
    template <typename Data>
    Data& data()
    {
        return std::get<Data>(class_data);
    }
    template <typename Data>
    const Data& data() const
    {
        return std::get<Data>(class_data);
    }
};

// The consecutive control ids of a radio button's group, and the group box that stands for it in the tab order.
struct FnRadioGroup {
    int first_id = not_found;
    int last_id = not_found;
    HWND representative;
};

// Which notifications a control sends.
enum class FnControlKind : std::uint8_t {
    Silent,
    Button,
    Gridform,
    DropDown,
    Edit,
    ListBox,
    ScrollBar,
    UserObject,
    Drawing
};

FnControlKind fn_control_kind(ObTypeWord system_class);

struct FnControlRecord;
using FnRecordList = std::vector<std::shared_ptr<FnControlRecord>>;

struct FnControlRecord : FnControlAttributes {
    ObTypeWord system_class = no_type;
    ObInstanceRef instance;

    HWND window; // for a drawing object, the window it is painted on
    HWND next_tab;
    HWND previous_tab;

    Cached<HFONT> font;
    Cached<HICON> icon;
    Cached<HBRUSH> brush;
    Cached<HCURSOR> cursor;

    FnRadioGroup radio_group;
    std::shared_ptr<FnOwnerDrawState> owner_draw; // the pictures or the graph that it shows
    std::shared_ptr<FnHostedControl> hosted;      // the control behind a VBX user object
    Cached<HINSTANCE> library;                    // behind an external one
    FnRecordList children;                        // of a window or a custom user object

    FnControlKind kind() const { return fn_control_kind(system_class); }
    bool is_drawing_object() const { return kind() == FnControlKind::Drawing; }
    bool is_push_button() const { return system_class == class_command_button || system_class == class_picture_button; }
    bool is_user_object(sys::UserObjects type) const
    {
        return system_class == class_user_object && data<FnUserObjectData>().type == type;
    }
    bool hosts_vbx() const { return hosted && is_user_object(sys::UserObjects::VBXVisual); }
    bool has_style(std::uint32_t bits) const { return (style & bits) != 0; }
    void set_style(std::uint32_t bits, bool on) { style = on ? style | bits : style & ~bits; }
};

} // namespace kv
