// The services that the painters and the surface's own parts call: sizes, names, fonts, design mode,
// freeing controls, the background colour, selection and the Gridform style.

#include "painters/surface/editing/services.h"

#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "gf/window/control.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "painters/surface/editing/design_mode.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/object_source.h"
#include "painters/surface/strings.h"
#include "painters/surface/surface_geometry.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "shared/number_text.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

// The built-in prefixes of the default control names, where the profile names none.
constexpr std::array<std::pair<ObTypeWord, std::string_view>, 22> name_prefixes = {{
    {class_function, "cc_"},
    {class_picture, "p_"},
    {class_static_text, "st_"},
    {class_check_box, "cbx_"},
    {class_command_button, "cb_"},
    {class_gridform, "gf_"},
    {class_drop_down_list_box, "ddlb_"},
    {class_graph, "gr_"},
    {class_group_box, "gb_"},
    {class_hscroll_bar, "hsb_"},
    {class_line, "ln_"},
    {class_list_box, "lb_"},
    {class_multi_line_edit, "mle_"},
    {class_oval, "oval_"},
    {class_radio_button, "rb_"},
    {class_rectangle, "r_"},
    {class_round_rectangle, "rr_"},
    {class_single_line_edit, "sle_"},
    {class_user_object, "uo_"},
    {class_vscroll_bar, "vsb_"},
    {class_edit_mask, "em_"},
    {class_picture_button, "pb_"},
}};

void disable_children(HWND window, bool disable)
{
    // Only direct children are switched, and the window itself stays as it is. Windows passes a
    // mouse press on a disabled child to its parent, so in design mode the press reaches the
    // control and not its inner field.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, !disable);
}

// A Gridform control shows its layout in empty rows: two, or fifteen on a form. Rows it already has
// are its own and get none added.
void show_empty_rows(const KvwsSheet& sheet, HWND gridform)
{
    const int rows = sheet.kind == KvwsPainterKind::Form ? 15 : 2;
    // The question comes first, so calling this again for the same control adds nothing: after the
    // first run the count is no longer 0.
    if (SendMessage(gridform, GFM_ROW_COUNT) != 0)
        return;
    for (int row = 1; row <= rows; ++row)
        SendMessage(gridform, GFM_INSERT_ROW, 0, row);
}

bool name_in_use(const KvwsSheet& sheet, std::string_view name)
{
    // Case is ignored, so a control named CB_1 also blocks cb_1.
    return std::ranges::any_of(
        sheet.controls, [&](const auto& control) { return equals_ignoring_case(control->name, name); });
}

} // namespace

SIZE KVWS_GETMAINOBJECTSIZE(const KvwsMainObject& object)
{
    const std::uint32_t high = object.style >> 16;
    SIZE client{object.width, object.height};
    // A sizing frame outranks a plain border, so with both bits set only the frame is taken off.
    // At 400 by 300, with a frame of 4, a caption of 20 and a border of 1, the frame leaves 392 by
    // 292 and the caption then 392 by 273.
    if (high & 0x4) {
        client.cy -= 2 * GetSystemMetrics(SM_CYFRAME);
        client.cx -= 2 * GetSystemMetrics(SM_CXFRAME);
    } else if (high & 0x80) {
        client.cy -= 2 * GetSystemMetrics(SM_CYBORDER);
        client.cx -= 2 * GetSystemMetrics(SM_CXBORDER);
    }
    // Both bits are needed, since one of them alone already stands for the plain border above. One
    // border height is given back, so a caption of 20 costs 19.
    if ((high & 0xC0) == 0xC0)
        client.cy += GetSystemMetrics(SM_CYBORDER) - GetSystemMetrics(SM_CYCAPTION);
    if (high & 0x10)
        client.cy -= GetSystemMetrics(SM_CYHSCROLL);
    if (high & 0x20)
        client.cx -= GetSystemMetrics(SM_CXVSCROLL);
    if (!object.menu_name.empty())
        client.cy -= GetSystemMetrics(SM_CYMENU);
    return client;
}

void KVWS_INITPREVIEW(KvwsSheet& sheet)
{
    // The flag is set before the loop because kvws_show_drop_down_shape reads it; only then does a
    // selected drop-down close too. Its children are enabled so that it can be used in the
    // preview.
    sheet.preview = true;
    if (sheet.surface)
        ShowWindow(sheet.surface, SW_HIDE);
    for (const auto& control : sheet.controls) {
        if (control->system_class() == class_drop_down_list_box && control->window()) {
            disable_children(control->window(), false);
            kvws_show_drop_down_shape(sheet, *control);
        }
    }
}

void KVWS_RESETPREVIEW(KvwsSheet& sheet)
{
    // Cleared first for the same reason: a drop-down that is still selected gets its stored height
    // back in the loop below.
    sheet.preview = false;
    for (const auto& control : sheet.controls) {
        if (!control->window())
            continue;
        switch (control->system_class()) {
        case class_drop_down_list_box:
            disable_children(control->window(), true);
            // Text typed or chosen during the preview is replaced by the record's, so the surface
            // shows the design again. The two edit controls below get the same.
            SetWindowText(control->window(), control->record->text);
            kvws_show_drop_down_shape(sheet, *control);
            break;
        case class_multi_line_edit:
        case class_single_line_edit:
            SetWindowText(control->window(), control->record->text);
            break;
        default:
            break;
        }
    }
    if (sheet.surface)
        ShowWindow(sheet.surface, SW_SHOW);
}

void KVWS_OBJECTNAME(KvwsSheet& sheet, KvwsControl& control, std::string_view class_name)
{
    if (!control.name.empty())
        return;
    const ObTypeWord system_class = control.system_class();
    // A class name given by the caller goes before the system class as the profile's key. If the
    // profile has nothing, the built-in table is asked, and a class missing there gets c_.
    const std::string key(class_name.empty() ? kvws_system_class_name(system_class) : class_name);
    std::string prefix = kvws_profile_text(sheet, "Window", key);
    if (prefix.empty()) {
        const auto found =
            std::ranges::find(name_prefixes, system_class, &std::pair<ObTypeWord, std::string_view>::first);
        prefix = found == name_prefixes.end() ? "c_" : std::string(found->second);
    }
    // The lowest free number is taken, so gaps are filled: with cb_1 and cb_3 in use, the new
    // control becomes cb_2. The loop ends because the sheet has only so many controls.
    for (int n = 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!name_in_use(sheet, candidate)) {
            control.name = std::move(candidate);
            return;
        }
    }
}

// Without a style bar the control keeps the system font.
void KVWS_OBJECTINITFONTS(KvwsSheet& sheet, FnControlRecord& record, bool check)
{
    const bool on_frame = sheet.style_bar_placement == KvwsBarPlacement::Frame;
    const HWND face_box = on_frame ? sheet.frame_style_controls[1] : sheet.face_box;
    const HWND size_box = on_frame ? sheet.frame_style_controls[2] : sheet.size_box;
    if (!size_box || !face_box)
        return;
    const int points = static_cast<int>(leading_integer(GetWindowText(size_box).substr(0, 5)));
    const std::string face = GetWindowText(face_box);
    // Without a positive size and a face name the record keeps the font it had.
    if (points <= 0 || face.empty())
        return;
    LOGFONT font;
    font.lfHeight = -points;
    font.lfWeight = sheet.style_pressed[kvws_button_bold] ? 700 : 400;
    font.lfItalic = sheet.style_pressed[kvws_button_italic];
    font.lfUnderline = sheet.style_pressed[kvws_button_underline];
    font.lfFaceName = face;
    // The list of installed fonts supplies pitch and character set. A face that is not in it keeps
    // the values the LOGFONT began with.
    for (const FontFamily& family : EnumFontFamilies()) {
        if (equals_ignoring_case(family.name, face)) {
            font.lfPitchAndFamily = family.pitch_and_family;
            font.lfCharSet = family.charset;
            break;
        }
    }
    if (check && equals_ignoring_case(font.lfFaceName, "System") && !font.lfItalic && !font.lfUnderline
        && points * 96 / 72 == 16) {
        record.font_description.reset();
        return;
    }
    record.font_description = font;
}

void KVWS_OBJECTSUBCLASS(KvwsSheet& sheet, FnControlRecord& record)
{
    HWND window = record.window;
    // A record that stops here also keeps its children from being visited, since they are reached
    // only through the loop below.
    if (!window || record.is_drawing_object() || window == sheet.surface)
        return;
    // Children come before the class is looked at, so those of a window or an MDI client are
    // prepared although the parent itself returns without a design procedure.
    for (const auto& child : record.children)
        KVWS_OBJECTSUBCLASS(sheet, *child);
    switch (record.system_class) {
    case class_window:
    case class_mdi_client:
    case class_menu:
        return;
    case class_gridform:
        show_empty_rows(sheet, window);
        disable_children(window, true);
        break;
    case class_drop_down_list_box:
    case class_edit_mask:
        disable_children(window, true);
        break;
    case class_graph:
        kvws_show_test_data(record);
        break;
    default:
        break;
    }
    // This comes last, so on a new control the messages sent above still reach its own procedure.
    kvws_subclass_for_design(window, record.system_class, record.hosts_vbx());
}

void KVWS_OBJECTCONTROLDELETE(KvwsSheet& sheet, std::unique_ptr<KvwsControl> control, bool unlock)
{
    if (!control)
        return;
    if (control->record) {
        // The handle is read before the runtime frees the record's data, so the steps below do not
        // depend on what that call leaves in the record.
        HWND window = control->window();
        if (sheet.painter_context)
            FN_CTLFREE(sheet.runtime(), *control->record);
        if (window && !control->has(kvws_windowless) && window != sheet.surface) {
            // Design mode is left while the window still exists. The surface and windowless
            // controls are kept out, because their handle is not a window that belongs to this
            // control alone.
            kvws_leave_design_mode(window);
            DestroyWindow(window);
        }
    }
    // The lock goes last, after the runtime has finished with the control. A caller that passes
    // false for `unlock` keeps the group locked. The node itself ends with this function, which
    // owns it.
    if (unlock && control->locked_group != no_group && sheet.painter_context)
        OB_UNLOCK_GROUP(sheet.objects(), control->locked_group);
}

void kvws_remove_control(KvwsSheet& sheet, KvwsControl& control)
{
    // References elsewhere are dropped while the control still exists. This happens even if the
    // list turns out not to own it.
    kvws_forget_control(sheet, control);
    const auto found = std::ranges::find_if(sheet.controls, [&](const auto& owned) { return owned.get() == &control; });
    if (found == sheet.controls.end())
        return;
    // The node is moved out before its place is erased, so it outlives the list entry and can be
    // taken apart in order. After the next call the caller's reference is no longer valid.
    std::unique_ptr<KvwsControl> owned = std::move(*found);
    sheet.controls.erase(found);
    KVWS_OBJECTCONTROLDELETE(sheet, std::move(owned), true);
}

void KVWS_RESETMAINCOLOR(KvwsSheet& sheet, std::uint32_t color)
{
    KvwsMainObject& object = sheet.main_object;
    // The brush is part of the test, so the first call makes one even if the colour is the one
    // already stored.
    if (color == object.background_color && object.background_brush)
        return;
    if (object.background_brush)
        DeleteObject(object.background_brush);
    object.background_color = color;
    // The stored colour keeps its flag bits; only the brush gets a plain colour. If both flags are
    // set, the window colour wins, and the bars below receive the value with its flags.
    COLORREF shown = color & 0xFFFFFF;
    if (color & kvws_window_color)
        shown = GetSysColor(COLOR_WINDOW);
    else if (color & kvws_workspace_color)
        shown = GetSysColor(COLOR_APPWORKSPACE);
    object.background_brush = CreateSolidBrush(shown);
    if (sheet.surface)
        InvalidateRect(sheet.surface, nullptr, true);
    constexpr unsigned show_back_color = 1028;
    for (HWND bar : {sheet.color_bar, sheet.frame_color_bar}) {
        if (bar)
            SendMessage(bar, show_back_color, 0, static_cast<LPARAM>(color));
    }
}

// The script sheet works for this one: it marks the object changed through the main window, which it
// may outlive, and says when it closes, after which the sheet takes input again.
bool KVWS_SCRIPTINVOKE(KvwsSheet& sheet, ObClassId class_id)
{
    if (!sheet.painter_context)
        return false;
    WaitCursor hourglass;
    constexpr int window_scripts = 1013;
    constexpr int user_object_scripts = 1024;
    const HWND main_window = sheet.main_window;
    PsCreateRequest request;
    request.object_class = class_id;
    // Only the handle is captured, not the sheet. If the sheet has gone by the time the call
    // comes, the lookup finds none and nothing is marked.
    request.mark_caller_modified = [main_window] {
        if (KvwsSheet* painted = kvws_find_sheet(main_window))
            painted->modified = true;
    };
    const int kind = sheet.is_user_object_sheet() ? user_object_scripts : window_scripts;
    const HWND scripts = SYS_OPEN_PAINTER(*sheet.painter_context, "PS_CREATE", sheet.sheet_window, kind, 0, &request);
    if (!scripts)
        return false;
    // The link is stored before the message, because SendMessage runs the other sheet's code
    // before it returns.
    sheet.linked_sheet = scripts;
    SendMessage(scripts, sysm_link, main_window.value);
    if (sheet.painter_context->mdi_client && IsWindow(scripts))
        SendMessage(sheet.painter_context->mdi_client, WM_MDIACTIVATE, scripts.value);
    return true;
}

LRESULT kvws_go_to_script_line(KvwsSheet& sheet, WPARAM line, const SysScriptLine* script)
{
    if (!script)
        return 0;
    // The painter opens its object after its sheet is made; the line waits for it.
    if (!sheet.surface || sheet.main_object.class_id.is_none()) {
        // This answers 1 although no line has been shown yet: the request counts as taken.
        sheet.waiting_script_line.emplace(static_cast<int>(line), *script);
        return 1;
    }
    const HWND main_window = sheet.main_window;
    if (script->kind == SysScriptLine::Kind::function) {
        // A sheet that works for this one already goes to the line only where it shows that function.
        if (lstrcmpi(script->object, sheet.main_object.class_name) != 0)
            return 0;
        if (!sheet.linked_sheet || !IsWindow(sheet.linked_sheet))
            kvws_open_functions(sheet, script->routine);
        // Opening the functions runs other code, so the sheet is looked up again by the handle
        // kept above, and `sheet` is not used after that.
        const KvwsSheet* again = kvws_find_sheet(main_window);
        if (!again || !again->linked_sheet || !IsWindow(again->linked_sheet))
            return 0;
        return SendMessage(again->linked_sheet, sysm_goto_line, line, to_lparam(script));
    }
    ObClassId target;
    // The painted object's own name is compared first, so it wins over a control of the same name.
    // A name that fits neither leaves the target empty, and the answer is 0.
    if (lstrcmpi(script->object, sheet.main_object.class_name) == 0)
        target = sheet.main_object.class_id;
    else if (const KvwsControl* control = sheet.find_control(script->object))
        target = control->class_id;
    if (target.is_none())
        return 0;
    // Scripts that are already open are used again, and only a missing or closed sheet causes a
    // new one to be opened.
    if ((!sheet.linked_sheet || !IsWindow(sheet.linked_sheet)) && !KVWS_SCRIPTINVOKE(sheet, target))
        return 0;
    const KvwsSheet* again = kvws_find_sheet(main_window);
    if (!again || !again->linked_sheet)
        return 0;
    return SendMessage(again->linked_sheet, sysm_goto_line, line, to_lparam(script));
}

void KVWS_SELECTOBJECT(KvwsSheet& sheet, KvwsControl* control, bool add)
{
    // This changes the list alone: no handles, no bars and no drop-down shape. With a null control
    // and `add` false it just empties the selection.
    if (!add)
        sheet.selection.clear();
    if (control && std::ranges::find(sheet.selection, control) == sheet.selection.end())
        sheet.selection.push_back(control);
}

std::uint32_t KVWS_SETGFSTYLE(const KvwsControl& control)
{
    std::uint32_t style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // The attribute says enabled but the style bit says disabled, so this one is turned round,
    // unlike those in the table below.
    style |= control.has(kvws_enabled) ? 0 : WS_DISABLED;
    // WS_CAPTION contains WS_BORDER, so a control with a title bar gets a border even when its
    // border attribute is off.
    const std::pair<std::uint32_t, std::uint32_t> styles[] = {{kvws_title_bar, WS_CAPTION}, {kvws_border, WS_BORDER},
        {kvws_control_menu, WS_SYSMENU}, {kvws_resizable, WS_THICKFRAME}, {kvws_hscroll_bar, WS_HSCROLL},
        {kvws_vscroll_bar, WS_VSCROLL}, {kvws_max_box, WS_MAXIMIZEBOX}, {kvws_min_box, WS_MINIMIZEBOX}};
    for (const auto& [attribute, bits] : styles)
        style |= control.has(attribute) ? bits : 0;
    style |= control.is(kvws_split_scroll) ? 0x1 : 0;
    style |= control.is(kvws_live_scroll) ? 0x2 : 0;
    return style;
}

} // namespace kv
