// The control tools' starting flags, and the defaults that depend on a control's class.
//
// A new control must look to the generator exactly like a saved control at its defaults opened again,
// so the flags here are those that opening gives for such a control.

#include "painters/surface/records.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/scroll_bar.h"
#include "rtfunc/windows/attribute_reader.h"

#include <algorithm>

namespace kv {
namespace {

// WS_CLIPSIBLINGS keeps overlapping controls from painting over one another. Every row below with
// a window class starts from this style.
constexpr std::uint32_t child = WS_CHILD | WS_CLIPSIBLINGS;
// WS_CLIPCHILDREN is for the kinds that hold windows of their own, the gridform and the user
// object, so that painting the parent leaves its children alone.
constexpr std::uint32_t container = child | WS_CLIPCHILDREN;
// Shared by the kinds that show text in a font and can be disabled. The list box spells its flags
// out instead, because it has a font but no text.
constexpr std::uint32_t text_control =
    kvws_has_pointer | kvws_has_font | kvws_has_text | kvws_has_enabled | kvws_enabled;
// Drawing objects have no window, which is why their rows have an empty window class and a style
// of zero.
constexpr std::uint32_t drawing = kvws_drawing_object | kvws_windowless;

// Gridform windows take two style bits of their own.
constexpr std::uint32_t gridform_live_scroll_style = 0x0002;

// Flags and style bits describe the same defaults twice and have to be changed together: the list
// box pairs kvws_sorted with LBS_SORT and kvws_border with WS_BORDER, and the single line edit
// pairs kvws_auto_hscroll with ES_AUTOHSCROLL. Row order matters as well, since class_user_object
// appears three times and a search by class stops at the first.
constexpr KvwsToolKind tool_kinds[] = {
    {kvws_tool_picture, class_picture, "button", kvws_has_pointer | kvws_has_enabled | kvws_enabled, 0,
        child | BS_OWNERDRAW},
    {kvws_tool_static_text, class_static_text, "button", text_control | kvws_align_center, 0, child | BS_OWNERDRAW},
    {kvws_tool_check_box, class_check_box, "button", text_control | kvws_automatic, 0, child | BS_AUTOCHECKBOX},
    {kvws_tool_command_button, class_command_button, "button", text_control, 0, child | BS_PUSHBUTTON},
    {kvws_tool_gridform, class_gridform, gridform_control_class,
        kvws_has_icon | kvws_has_text | kvws_has_enabled | kvws_enabled | kvws_border, kvws_live_scroll,
        container | WS_BORDER | gridform_live_scroll_style},
    {kvws_tool_drop_down_list_box, class_drop_down_list_box, "combobox", text_control | kvws_sorted | kvws_border, 0,
        child | WS_BORDER | CBS_NOINTEGRALHEIGHT | CBS_DROPDOWNLIST | CBS_SORT},
    {kvws_tool_graph, class_graph, "button", kvws_has_pointer | kvws_has_text | kvws_has_enabled | kvws_enabled, 0,
        child | BS_OWNERDRAW},
    {kvws_tool_group_box, class_group_box, "button", text_control, 0, child | BS_GROUPBOX},
    {kvws_tool_hscroll_bar, class_hscroll_bar, "scrollbar", kvws_has_pointer, kvws_standard_size, child | SBS_HORZ},
    {kvws_tool_line, class_line, "", drawing, 0, 0},
    {kvws_tool_list_box, class_list_box, "listbox",
        kvws_has_pointer | kvws_has_font | kvws_has_enabled | kvws_enabled | kvws_sorted | kvws_border, 0,
        child | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | WS_BORDER | LBS_SORT},
    {kvws_tool_multi_line_edit, class_multi_line_edit, "edit", text_control | kvws_border, 0,
        child | ES_MULTILINE | WS_BORDER},
    {kvws_tool_oval, class_oval, "", drawing, 0, 0},
    {kvws_tool_radio_button, class_radio_button, "button", text_control | kvws_automatic, 0,
        child | BS_AUTORADIOBUTTON},
    {kvws_tool_rectangle, class_rectangle, "", drawing, 0, 0},
    {kvws_tool_round_rectangle, class_round_rectangle, "", drawing, 0, 0},
    {kvws_tool_single_line_edit, class_single_line_edit, "edit", text_control | kvws_border | kvws_auto_hscroll, 0,
        child | ES_LEFT | WS_BORDER | ES_AUTOHSCROLL},
    {kvws_tool_user_object, class_user_object, user_object_class, kvws_has_pointer | kvws_has_enabled | kvws_enabled, 0,
        container},
    {kvws_tool_vscroll_bar, class_vscroll_bar, "scrollbar", kvws_has_pointer, kvws_standard_size, child | SBS_VERT},
    {kvws_tool_edit_mask, class_edit_mask, edit_mask_class, text_control | kvws_border, 0,
        child | ES_MULTILINE | WS_BORDER},
    {kvws_tool_picture_button, class_picture_button, "button", text_control, 0, child | BS_PUSHBUTTON | BS_OWNERDRAW},
    {kvws_tool_external_user_object, class_user_object, "static",
        kvws_has_pointer | kvws_has_text | kvws_has_enabled | kvws_enabled | kvws_border, kvws_external, child},
    {kvws_tool_vbx_user_object, class_user_object, "static",
        kvws_has_pointer | kvws_has_text | kvws_has_enabled | kvws_enabled | kvws_border, kvws_vbx, child | WS_TABSTOP},
};

} // namespace

// Returns null for a tool without a row. Otherwise the pointer leads into the constant table, so
// it stays valid and is not to be freed.
const KvwsToolKind* kvws_tool_kind(int tool)
{
    const auto found = std::ranges::find(tool_kinds, tool, &KvwsToolKind::tool);
    return found == std::end(tool_kinds) ? nullptr : found;
}

// Several tools can share a system class, and the first row wins. class_user_object therefore
// gives the plain user object tool, never the external or VBX one, which can only be found by
// their tool number.
const KvwsToolKind* kvws_tool_kind_of_class(ObTypeWord system_class)
{
    const auto found = std::ranges::find(tool_kinds, system_class, &KvwsToolKind::system_class);
    return found == std::end(tool_kinds) ? nullptr : found;
}

// Copies the tool's defaults and adds the place. The rectangle is used as it comes: if right is
// less than left, the width of a kind other than a line turns out negative.
KvwsNewControl kvws_new_control_request(const KvwsToolKind& kind, RECT place)
{
    KvwsNewControl request;
    request.attributes = kind.attributes;
    request.state = kind.state;
    request.system_class = kind.system_class;
    request.window_class = kind.window_class;
    request.style = kind.style;
    request.x = place.left;
    request.y = place.top;
    // A line keeps its end point where other kinds keep their size.
    const bool line = kind.system_class == class_line;
    // For the rectangle 10, 20, 110, 50 a button gets a width of 100 and a height of 30, while a
    // line gets 110 and 50, its end point.
    request.width = line ? place.right : place.right - place.left;
    request.height = line ? place.bottom : place.bottom - place.top;
    return request;
}

// Only the three edit classes start with the text cursor; any other class, even one not in the
// table, gets the arrow.
std::string_view kvws_default_pointer(ObTypeWord system_class)
{
    const bool edit = system_class == class_multi_line_edit || system_class == class_single_line_edit
        || system_class == class_edit_mask;
    return edit ? "ibeam!" : "arrow!";
}

} // namespace kv
