// Placing a user-object control: the user object's class is instantiated once, its attributes and
// controls are read into a runtime record, the runtime makes the live window with its children from
// that, and the instance goes again. The class's group stays locked for reading while the control
// is on the surface, so that no other painter changes the user object under it.

#include "painters/surface/editing/user_object_placing.h"

#include "painters/surface/editing/record_conversion.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/stacking.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/strings.h"
#include "painters/surface/surface_geometry.h"

#include "frame/objects/object_dialogs.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_creation.h"

namespace kv {
namespace {

constexpr std::string_view recursive_text = "User Objects cannot be recursively defined.";
constexpr std::string_view locked_text =
    "User Object %s cannot be included on object surface because it is already open in another User Object "
    "Painter.";
constexpr std::string_view not_found_text = "User Object %s cannot be found in the library search path.";
constexpr std::string_view not_visual_text =
    "User Object %s cannot be included on object surface because it is non-visual.";

int say(const KvwsSheet& sheet, std::string_view text)
{
    return kvws_sheet_message_box(sheet, sheet.main_window, text, MB_OK | MB_ICONEXCLAMATION);
}

// On a user-object sheet, the user object may not hold itself or one of its ancestors.
bool is_recursive(KvwsSheet& sheet, ObContext& objects, ObClassId found)
{
    const std::string& painted = sheet.main_object.entry_name;
    if (!sheet.is_user_object_sheet() || painted.empty())
        return false;
    for (ObClassId at = found; !at.is_none() && at.group != no_group; at = OB_GET_PARENT_CLASS(objects, at)) {
        if (equals_ignoring_case(OB_CLASS_NAME(objects, at), painted))
            return true;
        if (!OB_IS_INH_FROM_USER_CLASS(objects, at))
            break;
    }
    return false;
}

// The instance's controls belong to the record now; none of them may name the instance after it goes.
void forget_instances(FnControlRecord& record)
{
    record.instance = {};
    for (const auto& child : record.children)
        forget_instances(*child);
}

std::shared_ptr<FnControlRecord> read_user_object(ObContext& objects, ObInstanceRef instance, POINT at)
{
    auto record = std::make_shared<FnControlRecord>();
    const ObTypeWord system_class = OB_GET_OBINST_SYSTEM_CLASS(objects, instance);
    const bool read = system_class == class_user_object ? FN_FIELDGETUO(objects, instance, *record)
                                                        : FN_FIELDGETCTL(objects, instance, system_class, *record);
    if (!read)
        return nullptr;
    record->system_class = system_class;
    record->instance = instance;
    record->x = at.x;
    record->y = at.y;
    record->style |= WS_CHILD | WS_VISIBLE;
    return record;
}

// A user object that can be placed is a class of the user-object kind, or a standard visual one: a
// descendant of one of the window controls. Windows, menus, non-visual objects and drawn shapes are none.
bool is_placeable(ObContext& objects, ObClassId found)
{
    const ObTypeWord system_class = OB_GET_SYSTEM_CLASS(objects, found);
    const FnControlKind kind = fn_control_kind(system_class);
    return system_class == class_user_object || (kind != FnControlKind::Silent && kind != FnControlKind::Drawing);
}

// A user object that is not placeable is a non-visual one; any other object is not a user object at all.
bool is_user_object_entry(ObContext& objects, ObClassId found)
{
    const ObGroupItem* item = ob_group_item(objects, found.group);
    return item && ob_entry_class(item->entry_name) == class_user_object;
}

} // namespace

KvwsControl* kvws_place_user_object(KvwsSheet& sheet, std::string_view name, POINT at)
{
    ObContext* objects = kvws_objects(sheet);
    RtContext* run = kvws_run(sheet);
    if (!objects || !run || name.empty())
        return nullptr;
    const ObClassId found = OB_GLOBAL_REFERENCE(*objects, name);
    if (found.is_none() || !is_placeable(*objects, found)) {
        const bool non_visual = !found.is_none() && is_user_object_entry(*objects, found);
        say(sheet, kvws_format(non_visual ? not_visual_text : not_found_text, {name}));
        return nullptr;
    }
    if (is_recursive(sheet, *objects, found)) {
        say(sheet, recursive_text);
        return nullptr;
    }
    if (found.group != sheet.main_object.group && OB_IS_GROUP_WRITE_LOCKED(*objects, found.group)) {
        say(sheet, kvws_format(locked_text, {name}));
        return nullptr;
    }
    const bool locked = OB_LOCK_GROUP(*objects, found.group, false);
    const ObInstanceRef instance = OB_CREATE_OBINST(*objects, found);
    std::shared_ptr<FnControlRecord> record = instance.is_none() ? nullptr : read_user_object(*objects, instance, at);
    const bool created = record && FN_CTLCREATE(*run, *record, sheet.surface);
    if (!created) {
        if (!instance.is_none())
            OB_DESTROY_OBINST(*objects, instance);
        if (locked)
            OB_UNLOCK_GROUP(*objects, found.group);
        say(sheet, kvws_format(not_found_text, {name}));
        return nullptr;
    }

    std::unique_ptr<KvwsControl> made = kvws_convert_record(sheet, record, {.registered = true});
    OB_DESTROY_OBINST(*objects, instance);
    forget_instances(*record);
    KvwsControl& control = *made;
    control.name.clear();
    // A standard visual user object is one control of its kind, written as a descendant of its class.
    control.set_state(kvws_user_class, record->system_class != class_user_object);
    if (locked)
        control.locked_group = found.group;
    sheet.controls.push_back(std::move(made));
    kvws_insert_node(sheet, control);
    KVWS_OBJECTSUBCLASS(sheet, *record);
    kvws_place_in_z_order(sheet, control);
    KVWS_OBJECTNAME(sheet, control);
    const KvwsMainObject& object = sheet.main_object;
    control.class_id = found;
    if (object.group != no_group)
        control.class_id = OB_CLASS_DECLARE_INH(*objects, object.group, control.name, found, object.class_id.type);
    // Written against its user object from the start, as it is once the window is opened again.
    if (!control.ancestor)
        control.ancestor = kvws_ancestor_copy(sheet, found);
    kvws_tab_order_of_new(sheet, control);
    kvws_clear_selection(sheet, false);
    KVWS_UTILSELECTOBJECT(sheet, &control, true);
    sheet.modified = true;
    kvws_invalidate_control(sheet, control);
    kvws_draw_handles(sheet, control);
    return &control;
}

std::optional<std::string> kvws_choose_user_object(KvwsSheet& sheet)
{
    if (!sheet.painter_context)
        return std::nullopt;
    const PlObjectType type =
        sheet.is_user_object_sheet() ? PlObjectType::user_object_for_user_object : PlObjectType::user_object_for_window;
    const PlObjectSelection chosen =
        PL_OPENOBJECTINOBJECTDLG(*sheet.painter_context, type, sheet.main_window, std::nullopt, std::nullopt, true);
    if (chosen.status != PlSelectionStatus::chosen || chosen.name.empty())
        return std::nullopt;
    return chosen.name;
}

} // namespace kv
