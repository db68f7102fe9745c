// Turning the runtime's control records into surface nodes: the flags that the generator and the style
// dialogs read are derived here from what the record says, so that a control opened from its source
// writes that source again unchanged.

#include "painters/surface/editing/record_conversion.h"

#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "painters/surface/editing/services.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/control_messages.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_creation.h"
#include "vbx/vbx_host.h"

namespace kv {
namespace {

constexpr std::uint32_t button_type_mask = 0x0F;

std::uint32_t window_style_flags(std::uint32_t style)
{
    std::uint32_t flags = 0;
    flags |= (style & WS_CAPTION) == WS_CAPTION ? kvws_title_bar : 0;
    const std::pair<std::uint32_t, std::uint32_t> bits[] = {{WS_BORDER, kvws_border}, {WS_SYSMENU, kvws_control_menu},
        {WS_THICKFRAME, kvws_resizable}, {WS_HSCROLL, kvws_hscroll_bar}, {WS_VSCROLL, kvws_vscroll_bar},
        {WS_MAXIMIZEBOX, kvws_max_box}, {WS_MINIMIZEBOX, kvws_min_box}};
    for (const auto& [style_bit, flag] : bits)
        flags |= (style & style_bit) ? flag : 0;
    return flags;
}

void edit_flags(KvwsControl& node, const FnControlRecord& record, bool multi_line)
{
    node.set(kvws_lower_case, record.has_style(ES_LOWERCASE));
    node.set(kvws_upper_case, record.has_style(ES_UPPERCASE));
    node.set(kvws_auto_hscroll, record.has_style(ES_AUTOHSCROLL));
    if (multi_line) {
        node.set(kvws_align_right, record.has_style(ES_RIGHT));
        node.set(kvws_align_center, record.has_style(ES_CENTER));
        node.set(kvws_auto_vscroll, record.has_style(ES_AUTOVSCROLL));
    } else {
        node.set(kvws_password, record.has_style(ES_PASSWORD));
    }
}

// The kind's flags, beside the window-style flags that every node takes.
void kind_flags(KvwsControl& node, const FnControlRecord& record)
{
    const auto align = [&](sys::Alignment alignment) {
        node.set(kvws_align_center, alignment == sys::Alignment::Center);
        node.set(kvws_align_right, alignment == sys::Alignment::Right);
    };
    switch (record.system_class) {
    case class_static_text:
        node.set(kvws_border, record.data<FnStaticTextData>().border);
        align(record.data<FnStaticTextData>().alignment);
        break;
    case class_check_box:
    case class_radio_button: {
        const auto& check = record.data<FnCheckData>();
        const std::uint32_t type = record.style & button_type_mask;
        node.set(kvws_checked, check.checked);
        node.set(kvws_left_text, record.has_style(BS_LEFTTEXT));
        node.set(kvws_automatic, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON);
        if (record.system_class == class_check_box) {
            node.set_state(kvws_three_state, type == BS_3STATE || type == BS_AUTO3STATE);
            node.set_state(kvws_third_state, check.third_state);
        }
        break;
    }
    case class_command_button:
    case class_picture_button: {
        const auto& button = record.data<FnButtonData>();
        node.set(kvws_default_button, button.is_default);
        node.set(kvws_cancel_button, button.is_cancel);
        if (record.system_class == class_picture_button)
            align(button.horizontal_alignment);
        break;
    }
    case class_gridform:
        node.set_state(kvws_split_scroll, record.has_style(0x1));
        node.set_state(kvws_live_scroll, record.has_style(0x2));
        break;
    case class_drop_down_list_box: {
        const std::uint32_t type = record.style & 0x3;
        node.set(kvws_sorted, record.has_style(CBS_SORT));
        node.set(kvws_auto_hscroll, record.has_style(CBS_AUTOHSCROLL));
        node.set_state(kvws_allow_edit, type != CBS_DROPDOWNLIST);
        node.set_state(kvws_show_list, type == CBS_SIMPLE);
        break;
    }
    case class_list_box:
        node.set(kvws_sorted, record.has_style(LBS_SORT));
        node.set_state(kvws_multi_select, record.has_style(LBS_MULTIPLESEL));
        break;
    case class_multi_line_edit:
    case class_edit_mask:
        edit_flags(node, record, true);
        break;
    case class_single_line_edit:
        edit_flags(node, record, false);
        break;
    case class_hscroll_bar:
    case class_vscroll_bar:
        node.set_state(kvws_standard_size, record.data<FnScrollBarData>().standard_thickness);
        break;
    case class_graph:
        node.set(kvws_border, record.data<FnGraphData>().border);
        break;
    case class_user_object: {
        const auto type = record.data<FnUserObjectData>().type;
        node.set_state(kvws_external, type == sys::UserObjects::ExternalVisual);
        node.set_state(kvws_vbx, type == sys::UserObjects::VBXVisual);
        // A hosted control took the object's values as it was made; from now on it is painted.
        VbxControl* hosted = nullptr;
        if (type == sys::UserObjects::VBXVisual && record.window && VBX_GETHWNDCONTROL(record.window, hosted) == 0)
            VBX_SETCONTROLDESIGNMODE(hosted, true);
        if (type != sys::UserObjects::CustomVisual)
            node.attributes |= kvws_has_text;
        break;
    }
    default:
        break;
    }
}

} // namespace

std::unique_ptr<KvwsControl> kvws_convert_record(
    KvwsSheet& sheet, std::shared_ptr<FnControlRecord> record, const KvwsConversion& how)
{
    auto node = std::make_unique<KvwsControl>();
    const FnControlRecord& r = *record;
    ObContext& objects = sheet.objects();
    if (!r.instance.is_none()) {
        node->class_id = OB_GET_OBINST_CLASS_HNDL(objects, r.instance);
        node->name = OB_CLASS_NAME(objects, node->class_id);
    }
    const KvwsToolKind* kind = kvws_tool_kind_of_class(r.system_class);
    const bool drawing = r.is_drawing_object();
    node->attributes = kind ? kind->attributes
            & (kvws_has_icon | kvws_has_pointer | kvws_has_font | kvws_has_text | kvws_has_enabled | kvws_drawing_object
                | kvws_windowless)
                            : kvws_drawing_object | kvws_windowless;
    if (!drawing)
        node->attributes |= window_style_flags(r.style);
    node->set(kvws_visible, r.has_style(WS_VISIBLE));
    node->set(kvws_enabled, node->has(kvws_has_enabled) && !r.has_style(WS_DISABLED));
    kind_flags(*node, r);
    if (record->bring_to_top) {
        node->set_state(kvws_bring_to_top, true);
        record->bring_to_top = false;
    }
    if (node->has(kvws_has_pointer))
        node->pointer_name =
            r.pointer_name.empty() ? std::string(kvws_default_pointer(r.system_class)) : r.pointer_name;
    if (node->has(kvws_has_icon))
        node->icon_name = r.icon_name;
    node->tag = r.tag;
    node->drag_icon_name = r.drag_icon_name.empty() ? "none!" : r.drag_icon_name;
    node->record = std::move(record);

    if (how.registered && !node->class_id.is_none()) {
        const ObClassId user_class = OB_GET_SEC_CLASS_ANCESTOR(objects, node->class_id);
        if (!user_class.is_none()) {
            node->set_state(kvws_user_class, r.system_class != class_user_object);
            if (how.lock && OB_LOCK_GROUP(objects, user_class.group, false))
                node->locked_group = user_class.group;
            node->ancestor = kvws_ancestor_copy(sheet, user_class);
        }
    }
    if (r.window && sheet.show_invisibles && !node->has(kvws_visible))
        ShowWindow(r.window, SW_SHOWNA);
    return node;
}

void kvws_convert_runtime_chain(KvwsSheet& sheet, KvwsControlList& into, const KvwsConversion& how)
{
    for (auto& record : std::exchange(sheet.runtime_chain, {})) {
        if (record->system_class == class_mdi_client) {
            sheet.main_object.mdi_client_color = record->back_color;
            continue;
        }
        std::unique_ptr<KvwsControl> node = kvws_convert_record(sheet, std::move(record), how);
        if (node->window() && node->window() != sheet.surface)
            KVWS_OBJECTSUBCLASS(sheet, *node->record);
        into.push_back(std::move(node));
    }
}

std::shared_ptr<KvwsControl> kvws_ancestor_copy(KvwsSheet& sheet, ObClassId user_class)
{
    ObContext& objects = sheet.objects();
    const ObInstanceRef instance = OB_CREATE_OBINST(objects, user_class);
    if (instance.is_none())
        return nullptr;
    auto record = std::make_shared<FnControlRecord>();
    std::shared_ptr<KvwsControl> copy;
    if (FN_FIELDGETCTL(objects, instance, OB_GET_SYSTEM_CLASS(objects, user_class), *record)) {
        record->instance = {};
        copy = kvws_convert_record(sheet, std::move(record), {});
    }
    OB_DESTROY_OBINST(objects, instance);
    return copy;
}

} // namespace kv
