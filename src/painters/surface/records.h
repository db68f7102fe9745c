// The records of what a sheet paints: the painted window or user object, and one node for each control
// on its surface.
//
// A node owns its runtime control record, through which the runtime made the control's live window, and
// the names and texts the surface keeps beside it. Every record is a value with owned strings; none is
// ever stored as it lies in memory, since the painted object reaches a library only as generated source.
#pragma once

#include "platform/types.h"
#include "rtfunc/windows/control_record.h"
#include "typedefs/ids.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// What a sheet paints, and the painter it works for.
enum class KvwsPainterKind : std::int16_t {
    UserObject = 0,
    Window = 1,
    Form = 2,
};

// Flags of the painted object.
enum KvwsObjectFlag : std::uint16_t {
    kvws_object_response = 0x1,
    kvws_object_visible = 0x2,
    kvws_object_mdi = 0x4,
    kvws_object_mdi_help = 0x8,
    kvws_object_custom_visual = 0x10,
    kvws_object_standard_visual = 0x20,
    kvws_object_external_visual = 0x40,
    kvws_object_drag_auto = 0x80,
    kvws_object_inherited = 0x100,
    kvws_object_maximized = 0x200,
    kvws_object_minimized = 0x400,
    kvws_object_main_type = 0x800,
    kvws_object_non_visual = 0x1000,
    kvws_object_vbx = 0x2000,
};

// A colour of the painted object's kind: RGB below, or one of these flags in the high word.
inline constexpr std::uint32_t kvws_window_color = 0x40000000;
inline constexpr std::uint32_t kvws_workspace_color = 0x10000000;
inline constexpr std::uint32_t kvws_window_text_color = 0x02000000;

// The window or user object on the sheet. Its position and size are the outer ones, in pixels; for a
// user object they are its control's.
struct KvwsMainObject {
    bool has_menu = false;
    bool new_object_mark = false;
    std::string title;
    std::string class_name; // a working name until the first save, then the entry name
    std::string ancestor_name;
    std::string menu_name;
    std::string entry_name; // empty while never saved
    std::uint32_t background_color = kvws_window_color;
    std::uint32_t mdi_client_color = kvws_workspace_color;
    std::uint32_t style = 0;
    HBRUSH background_brush;
    FnScrollSteps scroll; // ColumnsPerPage, LinesPerPage, UnitsPerColumn and UnitsPerLine
    ObClassId class_id;
    ObGroupIndex group = no_group;
    ObGroupIndex ancestor_lock = no_group; // the ancestor's group, which an inherited object keeps locked
    std::string drag_icon_name;
    std::string icon_name;
    std::string library;
    std::string pointer_name;
    std::string tag;
    // The ancestor's values of an inherited object, which may have a saved copy of its own.
    std::shared_ptr<const KvwsMainObject> saved_copy;
    std::uint16_t flags = kvws_object_visible;
    int height = 0;
    int width = 0;
    int x = 0;
    int y = 0;
    std::optional<FnStoredPlace> stored_place; // the units that x, y, width and height were read from

    bool has(std::uint16_t flag) const { return (flags & flag) != 0; }
    void set(std::uint16_t flag, bool on) { flags = on ? flags | flag : flags & ~flag; }
    bool is_inherited() const { return has(kvws_object_inherited); }
};

// What a control can do, and its styles that stand for window styles.
enum KvwsAttribute : std::uint32_t {
    kvws_visible = 0x1,
    kvws_enabled = 0x2,
    kvws_default_button = 0x4,
    kvws_cancel_button = 0x8,
    kvws_has_icon = 0x10,
    kvws_has_pointer = 0x20,
    kvws_has_font = 0x40,
    kvws_title_bar = 0x80,
    kvws_has_text = 0x100,
    kvws_has_enabled = 0x200,
    kvws_border = 0x400,
    kvws_control_menu = 0x800,
    kvws_resizable = 0x1000,
    kvws_hscroll_bar = 0x2000,
    kvws_vscroll_bar = 0x4000,
    kvws_max_box = 0x8000,
    kvws_min_box = 0x10000,
    kvws_handle_dragged = 0x20000,
    kvws_password = 0x40000,
    kvws_auto_hscroll = 0x80000,
    kvws_auto_vscroll = 0x100000,
    kvws_align_right = 0x200000,
    kvws_align_center = 0x400000,
    kvws_lower_case = 0x800000,
    kvws_upper_case = 0x1000000,
    kvws_holds_drawn_objects = 0x2000000,
    kvws_sorted = 0x4000000,
    kvws_windowless = 0x8000000,
    kvws_automatic = 0x10000000,
    kvws_checked = 0x20000000,
    kvws_left_text = 0x40000000,
    kvws_drawing_object = 0x80000000,
};

// What a control is, beside what it can do.
enum KvwsControlState : std::uint32_t {
    kvws_third_state = 0x1,
    kvws_inherited = 0x2,
    kvws_three_state = 0x4,
    kvws_multi_select = 0x8,
    kvws_standard_size = 0x10,
    kvws_allow_edit = 0x20,
    kvws_show_list = 0x40,
    kvws_user_class = 0x80, // its class descends from a user class
    kvws_external = 0x100,
    kvws_split_scroll = 0x200, // the Gridform window's own style bits 1 and 2
    kvws_live_scroll = 0x400,
    kvws_bring_to_top = 0x800,
    kvws_drawn_in_gridform = 0x1000,
    kvws_vbx = 0x2000,
};

// What the form module keeps for a Gridform control of a form; the surface only holds it.
struct KvwsFormData;

// One control on the surface.
struct KvwsControl {
    std::string name; // unique on the surface, ignoring case
    std::uint32_t attributes = 0;
    std::uint32_t state = 0;
    std::shared_ptr<FnControlRecord> record;
    std::string drag_icon_name;
    std::string icon_name;    // with kvws_has_icon
    std::string pointer_name; // with kvws_has_pointer
    std::string tag;
    ObClassId class_id; // none until its class is declared in the painted object's group
    ObGroupIndex locked_group = no_group;
    std::shared_ptr<KvwsFormData> form_data;
    // An inherited control, or one of a user class, is written as its differences from this node,
    // which is made from the ancestor's class and owned here.
    std::shared_ptr<KvwsControl> ancestor;
    // The Gridform control of a form that an object is drawn inside.
    KvwsControl* drawn_by = nullptr;
    RECT tracking{};
    int object_type = 0;

    bool has(std::uint32_t attribute) const { return (attributes & attribute) != 0; }
    bool is(std::uint32_t state_flag) const { return (state & state_flag) != 0; }
    void set(std::uint32_t attribute, bool on) { attributes = on ? attributes | attribute : attributes & ~attribute; }
    void set_state(std::uint32_t state_flag, bool on) { state = on ? state | state_flag : state & ~state_flag; }
    ObTypeWord system_class() const { return record ? record->system_class : no_type; }
    HWND window() const { return record ? record->window : HWND{}; }
};

using KvwsControlList = std::vector<std::unique_ptr<KvwsControl>>;

// What the placing code and duplication ask of the new-control factory.
struct KvwsNewControl {
    bool drag_auto = false;
    bool show = true;
    std::uint32_t attributes = 0; // kvws_visible is always added
    std::uint32_t state = 0;
    sys::BorderStyle border_style{};
    ObTypeWord system_class = no_type;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string window_class;
    std::uint32_t text_color = 0;
    std::uint32_t style = 0;
    // An instantiated user-object control to duplicate; a plain duplicate is a new control whose
    // attributes are then copied.
    std::shared_ptr<const FnControlRecord> copy_of;
    std::optional<std::string> drag_icon_name; // none gives "none!"
    std::optional<std::string> pointer_name;   // none gives the kind's default
};

// The commands of the control tools.
enum KvwsTool : int {
    kvws_tool_select = 1386,
    kvws_tool_check_box = 1388,
    kvws_tool_drop_down_list_box = 1390,
    kvws_tool_command_button = 1392,
    kvws_tool_group_box = 1394,
    kvws_tool_hscroll_bar = 1396,
    kvws_tool_line = 1398,
    kvws_tool_list_box = 1400,
    kvws_tool_multi_line_edit = 1402,
    kvws_tool_oval = 1404,
    kvws_tool_picture_button = 1406,
    kvws_tool_radio_button = 1408,
    kvws_tool_rectangle = 1410,
    kvws_tool_round_rectangle = 1412,
    kvws_tool_single_line_edit = 1418,
    kvws_tool_static_text = 1420,
    kvws_tool_vscroll_bar = 1422,
    kvws_tool_gridform = 1424,
    kvws_tool_user_object = 1426,
    kvws_tool_graph = 1432,
    kvws_tool_picture = 1436,
    kvws_tool_edit_mask = 1440,
    kvws_tool_external_user_object = 5044,
    kvws_tool_vbx_user_object = 5200,
};

// The flag words, window class and style that a tool's new control starts with: the same flags that
// opening a saved control of that kind at its defaults gives.
struct KvwsToolKind {
    KvwsTool tool;
    ObTypeWord system_class;
    std::string_view window_class;
    std::uint32_t attributes;
    std::uint32_t state;
    std::uint32_t style;
};

// Null for a command that places no control.
const KvwsToolKind* kvws_tool_kind(int tool);
const KvwsToolKind* kvws_tool_kind_of_class(ObTypeWord system_class);
// The request for a new control of the tool at that place, before the style bar and colour bar add theirs.
KvwsNewControl kvws_new_control_request(const KvwsToolKind& kind, RECT place);

// The default pointer of a control of that class: "ibeam!" for the edits, else "arrow!".
std::string_view kvws_default_pointer(ObTypeWord system_class);

} // namespace kv
