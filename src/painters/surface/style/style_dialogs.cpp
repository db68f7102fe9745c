// A control's style dialog from opening to its end: the kind's dialog is chosen, filled from the node,
// kept consistent while it is open, and only OK or Script checks the name and tab stops, reads the
// fields back, applies them and brings the live control into line.
//
// A dialog run keeps its own working texts (picture files, the Gridform object), so two controls
// never share one, and they go when the run ends.

#include "painters/surface/style/style_dialogs.h"

#include "painters/kit/kit.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/source_lines.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_apply.h"
#include "painters/surface/style/style_bars.h"
#include "painters/surface/style/style_commands.h"
#include "painters/surface/style/style_dialog_parts.h"
#include "painters/surface/style/style_edit_mask.h"
#include "painters/surface/style/style_graph.h"
#include "painters/surface/style/style_painters.h"
#include "painters/surface/style/style_popups.h"
#include "painters/surface/style/style_vbx.h"
#include "painters/surface/style_services.h"

#include "frame/objects/object_dialogs.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/classes.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/units.h"

#include <algorithm>
#include <charconv>

namespace kv {

using namespace style_dialog;

std::optional<std::string> kvws_choose_gf_object(
    KvwsSheet& sheet, HWND owner, std::optional<std::string_view> current, KvwsNewObject new_object)
{
    if (!sheet.painter_context)
        return std::nullopt;
    const PlObjectType type =
        sheet.is_user_object_sheet() ? PlObjectType::gridform_for_user_object : PlObjectType::gridform_for_window;
    const PlObjectSelection chosen = PL_OPENOBJECTINOBJECTDLG(
        *sheet.painter_context, type, owner, current, std::nullopt, new_object == KvwsNewObject::not_offered);
    if (chosen.status == PlSelectionStatus::new_object) {
        // The user paints the object first; back on this sheet, the control's style dialog opens again.
        const WaitCursor hourglass;
        const PlObjectRequest request;
        SYS_OPEN_PAINTER(*sheet.painter_context, "DAV_CREATE", sheet.sheet_window, 0, 0, &request);
        if (sheet.selection.size() == 1)
            sheet.pending_command = kvws_cmd_name;
        return std::nullopt;
    }
    if (chosen.status != PlSelectionStatus::chosen || chosen.name.empty())
        return std::nullopt;
    return chosen.name;
}

namespace {

constexpr std::string_view library_chooser_missing =
    "The chooser of a control's library is not available: the user object painter is not loaded.";

std::optional<std::string> choose_picture(StyleRun& run, HWND owner, std::string_view current)
{
    return kvws_browse_picture_file(*run.sheet, owner, current);
}

std::optional<std::string> choose_library(StyleRun& run, HWND owner, std::string_view current)
{
    const auto& chooser = kvws_style_services().choose_library;
    if (!chooser) {
        kvws_sheet_message_box(*run.sheet, owner, library_chooser_missing, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return chooser(*run.sheet, owner, current);
}

std::optional<std::string> choose_gridform(
    StyleRun& run, HWND owner, std::optional<std::string_view> current, KvwsNewObject new_object)
{
    return kvws_choose_gf_object(*run.sheet, owner, current, new_object);
}

// The life cycle

StyleRun& run_of(HWND dialog)
{
    return *reinterpret_cast<StyleRun*>(KVC_PROPGET(dialog));
}

void fill(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    const FnControlRecord& record = *control.record;
    const std::uint32_t f = run.kind.features;
    fill_name_text(run, dialog);
    CheckDlgButton(dialog, id_visible, control.has(kvws_visible));
    CheckDlgButton(dialog, id_enabled, control.has(kvws_enabled));
    for (const BitBox& box : run.kind.boxes)
        CheckDlgButton(dialog, box.id, box_value(control, box));
    if (run.kind.border == BorderChoice::check_box)
        CheckDlgButton(dialog, id_border, control.has(kvws_border));
    else if (run.kind.border != BorderChoice::none)
        fill_border(dialog, control, run.kind.border);
    if (f & (with_align | with_case))
        fill_align_case(dialog, control, f & with_align, f & with_case);
    if (f & with_limit)
        if (const int* limit = limit_of(control))
            SetDlgItemInt(dialog, id_limit, *limit);
    if (f & with_accelerator) {
        SendDlgItemMessage(dialog, id_accelerator, EM_LIMITTEXT, 1);
        if (record.accelerator > ' ')
            SetDlgItemText(dialog, id_accelerator, std::string(1, static_cast<char>(record.accelerator)));
    }
    if (f & with_tab_stops) {
        SendDlgItemMessage(dialog, id_tab_stops, EM_LIMITTEXT, 64);
        if (const auto* stops = tab_stops_of(control))
            SetDlgItemText(dialog, id_tab_stops, kvws_tab_stops_text(*stops));
    }
    if (f & with_items)
        if (const auto* list = std::get_if<FnListData>(&record.class_data))
            fill_items(dialog, list->items);
    if (f & with_thickness) {
        SendDlgItemMessage(dialog, id_thickness, EM_LIMITTEXT, 2);
        if (const FnShapeData* shape = std::get_if<FnShapeData>(&record.class_data)) {
            SetDlgItemInt(
                dialog, id_thickness, kvws_units({shape->line_thickness, shape->stored_line_thickness}, true));
            if (f & with_corners) {
                const std::optional<SIZE>& stored = shape->stored_corner;
                SetDlgItemInt(dialog, id_corner_height,
                    kvws_units({shape->corner.cy, stored ? std::optional(stored->cy) : std::nullopt}, true));
                SetDlgItemInt(dialog, id_corner_width,
                    kvws_units({shape->corner.cx, stored ? std::optional(stored->cx) : std::nullopt}, false));
            }
        }
    }
    if (f & with_positions)
        if (const auto* bar = std::get_if<FnScrollBarData>(&record.class_data)) {
            SetDlgItemInt(dialog, id_minimum, bar->minimum);
            SetDlgItemInt(dialog, id_maximum, bar->maximum);
            SetDlgItemInt(dialog, id_position, bar->position);
        }
    if (f & with_picture) {
        SendDlgItemMessage(dialog, id_text, EM_LIMITTEXT, file_limit);
        SetDlgItemText(dialog, id_text, run.picture);
    }
    if (f & with_button_pictures) {
        SendDlgItemMessage(dialog, id_enabled_file, EM_LIMITTEXT, file_limit);
        SendDlgItemMessage(dialog, id_disabled_file, EM_LIMITTEXT, file_limit);
        SetDlgItemText(dialog, id_enabled_file, run.picture);
        SetDlgItemText(dialog, id_disabled_file, run.disabled_picture);
    }
    if (f & with_vertical) {
        const HWND vertical = GetDlgItem(dialog, id_vertical);
        for (const std::string_view name : {"Bottom", "Center", "MultiLine", "Top"})
            combo_add(vertical, name);
        static constexpr int shown_at[] = {2, 3, 1, 0}; // MultiLine, Top, Center, Bottom
        const auto code = static_cast<int>(record.data<FnButtonData>().vertical_alignment);
        SendMessage(vertical, CB_SETCURSEL, shown_at[std::clamp(code, 0, 3)]);
    }
    if (control.system_class() == class_user_object && control.is(kvws_external)) {
        const auto& data = record.data<FnUserObjectData>();
        SendDlgItemMessage(dialog, id_library, EM_LIMITTEXT, file_limit);
        SendDlgItemMessage(dialog, id_class_name, EM_LIMITTEXT, 32);
        SetDlgItemText(dialog, id_library, data.library_name);
        SetDlgItemText(dialog, id_class_name, data.class_name);
        constexpr std::uint32_t kept_out =
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
        SetDlgItemText(dialog, id_style, std::to_string(record.style & ~kept_out));
    }
    switch (control.system_class()) {
    case class_check_box:
        check_box_rules(dialog, 0);
        break;
    case class_gridform:
        gridform_title_rule(dialog, true);
        set_gridform_caption(run, dialog);
        return;
    default:
        break;
    }
    set_inherited_caption(run, dialog);
}

void read_user_object_style(HWND dialog, KvwsControl& control)
{
    auto& data = control.record->data<FnUserObjectData>();
    data.library_name = GetDlgItemText(dialog, id_library).substr(0, file_limit);
    data.class_name = GetDlgItemText(dialog, id_class_name).substr(0, 32);
    const std::string typed = GetDlgItemText(dialog, id_style);
    std::uint32_t style = 0;
    std::from_chars(typed.data(), typed.data() + typed.size(), style);
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    style |= control.has(kvws_visible) ? WS_VISIBLE : 0;
    style |= control.has(kvws_enabled) ? 0 : WS_DISABLED;
    style |= control.has(kvws_border) ? WS_BORDER : 0;
    style |= control.has(kvws_hscroll_bar) ? WS_HSCROLL : 0;
    style |= control.has(kvws_vscroll_bar) ? WS_VSCROLL : 0;
    control.record->style = style;
}

void read(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    FnControlRecord& record = *control.record;
    const std::uint32_t f = run.kind.features;
    read_visible_enabled(run, dialog);
    for (const BitBox& box : run.kind.boxes)
        set_box_value(control, box, IsDlgButtonChecked(dialog, box.id) != 0);
    if (run.kind.border == BorderChoice::check_box)
        control.set(kvws_border, IsDlgButtonChecked(dialog, id_border) != 0);
    else if (run.kind.border != BorderChoice::none)
        read_border(dialog, control);
    if (f & (with_align | with_case))
        read_align_case(dialog, control, f & with_align, f & with_case);
    if (f & with_items)
        if (SendDlgItemMessage(dialog, id_items, EM_GETMODIFY) != 0) {
            auto& items = record.data<FnListData>().items;
            items = items_of(GetDlgItemText(dialog, id_items));
            kvws_refill_list(control);
        }
    read_name_text(run, dialog);
    if (f & with_limit)
        if (int* limit = limit_of(control))
            *limit = number_in(dialog, id_limit);
    if (f & with_accelerator) {
        const std::string typed = GetDlgItemText(dialog, id_accelerator);
        record.accelerator = typed.empty() || typed[0] == ' ' ? 0 : static_cast<unsigned char>(typed[0]);
    }
    if (f & with_tab_stops)
        if (auto* stops = tab_stops_of(control))
            *stops = kvws_parse_tab_stops(GetDlgItemText(dialog, id_tab_stops)).value_or(std::vector<int>{});
    if (f & with_thickness)
        if (FnShapeData* shape = shape_of(control)) {
            // The units typed are kept for as long as the pixels they give are the shape's.
            const int thickness = number_in(dialog, id_thickness);
            shape->line_thickness = std::max(1, y_to_pixels(thickness));
            shape->stored_line_thickness = thickness;
            if (f & with_corners) {
                const SIZE corner{number_in(dialog, id_corner_width), number_in(dialog, id_corner_height)};
                shape->corner.cy = std::max(1, y_to_pixels(corner.cy));
                shape->corner.cx = std::max(1, x_to_pixels(corner.cx));
                shape->stored_corner = corner;
            }
        }
    if (f & with_positions)
        if (auto* bar = std::get_if<FnScrollBarData>(&record.class_data)) {
            bar->minimum = number_in(dialog, id_minimum);
            bar->maximum = number_in(dialog, id_maximum);
            bar->position = number_in(dialog, id_position);
        }
    if (f & with_picture)
        record.data<FnPictureData>().picture_name = GetDlgItemText(dialog, id_text).substr(0, file_limit);
    if (f & with_button_pictures) {
        auto& button = record.data<FnButtonData>();
        button.picture_name = GetDlgItemText(dialog, id_enabled_file).substr(0, file_limit);
        button.disabled_name = GetDlgItemText(dialog, id_disabled_file).substr(0, file_limit);
    }
    if (f & with_vertical)
        if (const auto vertical = chosen_text(dialog, id_vertical)) {
            using V = sys::VTextAlign;
            record.data<FnButtonData>().vertical_alignment = *vertical == "Top" ? V::Top
                : *vertical == "Center"                                         ? V::VCenter
                : *vertical == "Bottom"                                         ? V::Bottom
                                                                                : V::MultiLine;
        }
    if (control.system_class() == class_gridform) {
        // A resizable Gridform control needs a frame to be sized by.
        if (control.has(kvws_resizable) && record.border_style == sys::BorderStyle::StyleBox)
            control.set(kvws_border, true);
        record.data<FnGridformData>().data_object = run.gridform_object;
    }
    if (control.system_class() == class_user_object && control.is(kvws_external))
        read_user_object_style(dialog, control);
}

bool name_passes(StyleRun& run, HWND dialog)
{
    KvwsControl& control = *run.control;
    if (control.is(kvws_inherited) || run.sheet->main_object.has(kvws_object_standard_visual))
        return true;
    const std::string name = GetDlgItemText(dialog, id_name).substr(0, name_limit);
    if (kvws_check_name(*run.sheet, dialog, run.caption, name)) {
        kvws_refresh_status_window(*run.sheet);
        return true;
    }
    const HWND box = GetDlgItem(dialog, id_name);
    select_all(box);
    SetFocus(box);
    return false;
}

bool tab_stops_pass(StyleRun& run, HWND dialog)
{
    if (!(run.kind.features & with_tab_stops))
        return true;
    if (kvws_parse_tab_stops(GetDlgItemText(dialog, id_tab_stops)))
        return true;
    const SysPainterContext* context = run.sheet->painter_context;
    SYS_MESSAGE_BOX(context, dialog, run.caption, MB_ICONEXCLAMATION, style_module(), kvws_text_invalid_tab_stops);
    const HWND box = GetDlgItem(dialog, id_tab_stops);
    select_all(box);
    SetFocus(box);
    return false;
}

void confirm(StyleRun& run, HWND dialog, int button)
{
    if (!name_passes(run, dialog) || !tab_stops_pass(run, dialog))
        return;
    KvwsSheet& sheet = *run.sheet;
    KvwsControl& control = *run.control;
    sheet.modified = true;
    EndDialog(dialog, button);
    const FnControlRecord before = *control.record;
    const std::uint32_t attributes = control.attributes;
    const std::uint32_t state = control.state;
    const std::string name = control.name;
    read(run, dialog);
    if (!kvws_apply_control_attrs(sheet, control, before)) {
        // The old window stays, so the node goes back to what it shows.
        static_cast<FnControlAttributes&>(*control.record) = before;
        control.attributes = attributes;
        control.state = state;
        control.name = name;
        kvws_sheet_message_box(
            sheet, dialog, "The control could not be made again; it is left as it was.", MB_OK | MB_ICONEXCLAMATION);
    }
}

void on_command(StyleRun& run, HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
    case kvws_end_script:
        confirm(run, dialog, id);
        return;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return;
    case id_help:
        KV_HelpForDialog(run.sheet->painter_context, style_module(), run.kind.help);
        return;
    case id_name:
        if (code == EN_CHANGE)
            enable_dialog_item(dialog, IDOK, !GetDlgItemText(dialog, id_name).empty());
        return;
    case id_items:
        if (code == EN_CHANGE)
            SendDlgItemMessage(dialog, id_items, EM_SETMODIFY, 1);
        return;
    case id_change:
        if (run.kind.features & with_gridform) {
            if (auto chosen = choose_gridform(run, dialog, run.gridform_object, KvwsNewObject::not_offered)) {
                run.gridform_object = *chosen;
                set_gridform_caption(run, dialog);
            }
        } else if (run.kind.features & (with_picture | with_button_pictures)) {
            const int box = (run.kind.features & with_picture) ? id_text : id_enabled_file;
            if (auto chosen = choose_picture(run, dialog, GetDlgItemText(dialog, box)))
                SetDlgItemText(dialog, box, *chosen);
        } else if (auto chosen = choose_library(run, dialog, GetDlgItemText(dialog, id_library))) {
            SetDlgItemText(dialog, id_library, *chosen);
        }
        return;
    case id_change_disabled:
        if (auto chosen = choose_picture(run, dialog, GetDlgItemText(dialog, id_disabled_file)))
            SetDlgItemText(dialog, id_disabled_file, *chosen);
        return;
    default:
        break;
    }
    if (code != BN_CLICKED)
        return;
    switch (run.control->system_class()) {
    case class_check_box:
        check_box_rules(dialog, id);
        break;
    case class_drop_down_list_box:
        drop_down_rules(dialog, id);
        break;
    case class_gridform:
        gridform_rules(dialog, id);
        break;
    default:
        break;
    }
}

LRESULT style_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        KVC_PROPSET(dialog, lParam);
        StyleRun& run = run_of(dialog);
        SYS_INIT_DIALOG(run.sheet->painter_context, dialog);
        fill(run, dialog);
        return 0;
    }
    case WM_COMMAND:
        if (auto* run = reinterpret_cast<StyleRun*>(KVC_PROPGET(dialog))) {
            on_command(*run, dialog, static_cast<int>(wParam), HIWORD(lParam));
            return 1;
        }
        return 0;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    default:
        return 0;
    }
}

// The pictures and the Gridform object are chosen before the dialog shows, when the control has none.
bool choose_before_showing(StyleRun& run, HWND owner)
{
    const FnControlRecord& record = *run.control->record;
    switch (run.control->system_class()) {
    case class_picture:
        run.picture = record.data<FnPictureData>().picture_name;
        if (run.picture.empty())
            run.picture = choose_picture(run, owner, {}).value_or("");
        return !run.picture.empty();
    case class_picture_button:
        run.picture = record.data<FnButtonData>().picture_name;
        run.disabled_picture = record.data<FnButtonData>().disabled_name;
        if (run.picture.empty())
            run.picture = choose_picture(run, owner, {}).value_or("");
        return !run.picture.empty();
    case class_gridform:
        run.gridform_object = record.data<FnGridformData>().data_object;
        if (run.gridform_object.empty())
            run.gridform_object = choose_gridform(run, owner, std::nullopt, KvwsNewObject::offered).value_or("");
        return !run.gridform_object.empty();
    default:
        return true;
    }
}

constexpr std::string_view not_built_command = "This command is not available in this painter.";

} // namespace

bool kvws_check_name(KvwsSheet& sheet, HWND owner, std::string_view caption, const std::string& name)
{
    const SysPainterContext* context = sheet.painter_context;
    const auto refuse = [&](int text) {
        SYS_MESSAGE_BOX(context, owner, caption, MB_ICONEXCLAMATION, style_module(), text, {name});
        return false;
    };
    // A control's name is also the name of its type within the object, so a system class's name is
    // refused as it is for an object: the object's other controls of that class would take this type.
    std::string checked = name;
    if (sheet.painter_context
        && !pl_check_object_name(*sheet.painter_context, PlObjectType::user_object, checked, std::nullopt))
        return refuse(kvws_text_invalid_name);
    for (const auto& control : sheet.controls)
        if (control.get() != sheet.styled_control && names_equal(control->name, checked))
            return refuse(kvws_text_duplicate_name);
    const KvwsControl* styled = sheet.styled_control;
    if (styled && sheet.painter_context && !styled->class_id.is_none()
        && (styled->is(kvws_user_class) || styled->system_class() == class_user_object)) {
        ObContext& objects = sheet.objects();
        const ObClassId ancestor = OB_GET_SEC_CLASS_ANCESTOR(objects, styled->class_id);
        if (!ancestor.is_none() && names_equal(OB_CLASS_NAME(objects, ancestor), checked))
            return refuse(kvws_text_invalid_name);
    }
    return true;
}

std::optional<std::vector<int>> kvws_parse_tab_stops(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::vector<int> stops;
    int value = 0;
    int count = 0;
    int previous = 0;
    bool in_number = false;
    const auto end_number = [&] {
        if (!in_number)
            return true;
        in_number = false;
        if (value > 0) {
            if (value < previous || ++count > 16)
                return false;
            previous = value;
            stops.push_back(value);
        }
        value = 0;
        return true;
    };
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (value >= 3268)
                return std::nullopt;
            value = value * 10 + (c - '0');
            in_number = true;
        } else if (c == ' ' || c == ',') {
            if (!end_number())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!end_number())
        return std::nullopt;
    return stops;
}

std::string kvws_tab_stops_text(const std::vector<int>& stops)
{
    std::string text;
    for (const int stop : stops)
        text += std::to_string(stop) + " ";
    if (!text.empty())
        text.pop_back();
    return text;
}

int kvws_run_style_dialog_of(KvwsSheet& sheet, KvwsControl& control)
{
    if (!control.record)
        return IDOK;
    const KindDialog* kind = kind_dialog(control.system_class());
    if (control.system_class() == class_graph)
        return kvws_run_graph_dialog(sheet, control);
    if (control.system_class() == class_edit_mask)
        return kvws_run_edit_mask_dialog(sheet, control);
    if (!kind)
        return IDOK;
    const bool external = control.system_class() == class_user_object && control.is(kvws_external);
    if (control.system_class() == class_user_object
        && (sheet.main_object.has(kvws_object_vbx) || control.is(kvws_vbx))) {
        kvws_run_vbx_style_dialog(sheet, control);
        return IDOK;
    }
    // The control of an external user object's own painter is styled by that painter's User Object Style.
    if (control.system_class() == class_user_object && sheet.main_object.has(kvws_object_external_visual)) {
        PostMessage(sheet.main_window, WM_COMMAND, kvws_cmd_user_object_style);
        return IDOK;
    }
    const WaitCursor hourglass;
    sheet.styled_control = &control;
    StyleRun run{&sheet, &control, *kind, std::string(kind->caption), {}, {}, {}};
    if (external) {
        run.kind.features |= with_text;
        run.kind.template_id = 3220;
        run.kind.help = kvws_help_external_user_object;
    }
    if (control.system_class() == class_user_object && !control.class_id.is_none()) {
        const std::string ancestor =
            OB_CLASS_NAME(sheet.objects(), OB_GET_PARENT_CLASS(sheet.objects(), control.class_id));
        run.caption = kvws_format("User Object inherited from %s", {ancestor});
    }
    if (!choose_before_showing(run, sheet.main_window))
        return IDCANCEL;
    DialogTemplate dialog = layout_of(run.kind, external);
    dialog.caption = run.caption;
    return KVC_DIALOGBOXPARAM(dialog, sheet.main_window, style_procedure, reinterpret_cast<LPARAM>(&run));
}

#define KVWS_STYLE_PROCEDURE(name)                                                                                     \
    LRESULT name(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)                                          \
    {                                                                                                                  \
        return style_procedure(dialog, message, wParam, lParam);                                                       \
    }
KVWS_STYLE_PROCEDURE(KVWS_DLGCBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGCBXPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGDDLPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGGFPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGGBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGLBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGLNPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGMLEPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGOVPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGPBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGPICPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRCPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGRRPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSBPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSLEPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGSTPROC)
KVWS_STYLE_PROCEDURE(KVWS_DLGUDOPROC)
#undef KVWS_STYLE_PROCEDURE

void kvws_register_style_dialogs()
{
    style_module();
    KvwsStyleServices& services = kvws_style_services();
    services.run_style_dialog = kvws_run_style_dialog_of;
    services.reflect_selection = kvws_reflect_selection;
    services.right_mouse = KVWS_RIGHTMOUSE;
    services.command = [](KvwsSheet& sheet, int command, HWND sender, int code) {
        if (kvws_style_bar_command(sheet, command, sender, code) || kvws_popup_color_command(sheet, command)
            || kvws_graph_command(sheet, command) || kvws_painter_command(sheet, command)
            || kvws_apply_style_command(sheet, command))
            return true;
        if (code == 0)
            kvws_sheet_message_box(sheet, sheet.main_window, not_built_command, MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
}

} // namespace kv
