// Putting an object on the surface: a new one under a working name, or an existing or inherited one
// made live. Opening has the object manager create a real instance, lets the runtime make the
// instance's controls on the surface, and turns their records into nodes; from then on the controls
// live without the instance.
//
// The painted object's group stays locked for writing while it is painted, which is what keeps a
// second painter off the same object.

#include "painters/surface/sheet/surface.h"

#include "frame/objects/object_dialogs.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/objects.h"
#include "objmgr/source_entry.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/record_conversion.h"
#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/sheet/sheet_window.h"
#include "painters/surface/strings.h"
#include "painters/surface/style/style_bars.h"
#include "painters/surface/style/style_painters.h"
#include "painters/surface/surface_geometry.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_creation.h"

#include <algorithm>
#include <optional>

namespace kv {
namespace {

// Candidate numbers run from 0 to 999; once all are taken, kvws_make_working_name returns false
// and neither a new nor an inherited object can be made in that library.
constexpr int most_working_names = 1000;

// The painted object's own values from its window record.
void read_window_attributes(KvwsMainObject& object, const FnControlRecord& record)
{
    object.x = record.x;
    object.y = record.y;
    object.width = record.width;
    object.height = record.height;
    object.stored_place = record.stored_place;
    object.style = record.style;
    object.background_color = record.back_color;
    // An empty name stands for the default pointer, stored under the name that
    // KVWS_MAINOBJECTINITIALIZE also sets.
    object.pointer_name = record.pointer_name.empty() ? "arrow!" : record.pointer_name;
    object.icon_name = record.icon_name;
    object.tag = record.tag;
    object.title = record.text;
    object.set(kvws_object_visible, record.has_style(WS_VISIBLE));
    const auto& window = record.data<FnWindowData>();
    object.menu_name = window.menu_name;
    object.has_menu = !window.menu_name.empty();
    object.scroll = window.scroll;
    using enum sys::WindowType;
    // Each flag is assigned from its comparison, so a flag that does not apply is cleared too. At
    // most one of the four type flags ends up on, and a window of some other type has none.
    object.set(kvws_object_response, window.type == Response);
    object.set(kvws_object_mdi, window.type == MDI);
    object.set(kvws_object_mdi_help, window.type == MDIHelp);
    object.set(kvws_object_main_type, window.type == Main);
    // The painted copy of a response window goes without WS_POPUP, whatever its record says: a
    // style of 0x80C80000 is kept as 0x00C80000. This has to follow the assignment of object.style
    // above, which would bring the bit back.
    if (window.type == Response)
        object.style &= ~WS_POPUP;
    object.set(kvws_object_maximized, window.state == sys::WindowState::Maximized);
    object.set(kvws_object_minimized, window.state == sys::WindowState::Minimized);
}

// Unlike a window, a user object takes no x, y, title, icon or menu from its record; those fields
// keep what the caller's object already had.
void read_user_object_attributes(KvwsMainObject& object, const FnControlRecord& record)
{
    object.width = record.width;
    object.height = record.height;
    object.stored_place = record.stored_place;
    object.style = record.style;
    object.background_color = record.back_color;
    object.pointer_name = record.pointer_name.empty() ? "arrow!" : record.pointer_name;
    object.tag = record.tag;
    object.drag_icon_name = record.drag_icon_name.empty() ? "none!" : record.drag_icon_name;
    object.set(kvws_object_visible, record.has_style(WS_VISIBLE));
    object.set(kvws_object_drag_auto, record.drag_auto);
    const auto& data = record.data<FnUserObjectData>();
    object.scroll = data.scroll;
    object.set(kvws_object_custom_visual, data.type == sys::UserObjects::CustomVisual);
    object.set(kvws_object_external_visual, data.type == sys::UserObjects::ExternalVisual);
    object.set(kvws_object_vbx, data.type == sys::UserObjects::VBXVisual);
}

// The brush of the background colour that was read.
void show_background(KvwsSheet& sheet)
{
    KvwsMainObject& object = sheet.main_object;
    if (object.background_brush)
        DeleteObject(object.background_brush);
    // The field is emptied before KVWS_RESETMAINCOLOR runs, so that the call does not find the
    // handle of a deleted brush in the object.
    object.background_brush = {};
    KVWS_RESETMAINCOLOR(sheet, object.background_color);
}

bool is_one_hosted_control(const FnControlRecord& record)
{
    return record.is_user_object(sys::UserObjects::ExternalVisual)
        || record.is_user_object(sys::UserObjects::VBXVisual);
}

// An external or VBX user object is all one control, which the object's own attributes describe: it
// is made at the surface's corner, and takes its values from the instance as it is made. Without a
// parent only the record is wanted.
bool read_single_control(
    KvwsSheet& sheet, ObInstanceRef instance, const FnControlRecord& attributes, FnRecordList& controls, HWND parent)
{
    auto control = std::make_shared<FnControlRecord>();
    // Only the FnControlAttributes part is copied. Class, instance, position and style are set
    // after it, so they win over whatever the attributes held.
    static_cast<FnControlAttributes&>(*control) = attributes;
    control->system_class = class_user_object;
    control->instance = instance;
    control->x = 0;
    control->y = 0;
    // The control is made visible even if the object is stored as hidden. The stored visibility is
    // not lost, because read_user_object_attributes has already put it in kvws_object_visible.
    control->style |= WS_CHILD | WS_VISIBLE;
    // With a null parent no window is made and the record is still added, which is how
    // match_ancestor_controls reads an ancestor. If creation fails, nothing is added to the list.
    if (parent && !FN_CTLCREATE(sheet.runtime(), *control, parent))
        return false;
    controls.push_back(std::move(control));
    return true;
}

// The attributes of an instance of the painted class, and the records of its controls.
bool read_instance(
    KvwsSheet& sheet, ObInstanceRef instance, KvwsMainObject& object, FnRecordList& controls, HWND parent)
{
    // Fills object with the attributes and controls with the records, by the system class of the
    // instance. Windows and ordinary user objects go on to FN_CTLCREATEALL at the end; hosted
    // controls, non-visual objects and standard visual ones return earlier. A null parent asks for
    // records without windows. On false the object may already be partly filled, so callers must
    // not go on using it.
    ObContext& objects = sheet.objects();
    const ObTypeWord system_class = OB_GET_OBINST_SYSTEM_CLASS(objects, instance);
    FnControlRecord record;
    if (system_class == class_window) {
        if (!FN_FIELDGETWN(objects, instance, record))
            return false;
        read_window_attributes(object, record);
    } else if (system_class == class_user_object) {
        if (!FN_FIELDGETUO(objects, instance, record))
            return false;
        read_user_object_attributes(object, record);
        if (is_one_hosted_control(record))
            return read_single_control(sheet, instance, record, controls, parent);
    } else if (system_class < class_picture || system_class > class_picture_button) {
        // Windows and user objects have been dealt with above, so whatever else lies outside the
        // range from class_picture to class_picture_button has nothing to show. It succeeds with
        // an empty control list.
        object.set(kvws_object_non_visual, true);
        return true;
    } else {
        // A standard user object is its one control: the instance is that control.
        object.set(kvws_object_standard_visual, true);
        auto control = std::make_shared<FnControlRecord>();
        if (!FN_FIELDGETCTL(objects, instance, system_class, *control))
            return false;
        control->x = 0;
        control->y = 0;
        control->style |= WS_CHILD | WS_VISIBLE;
        if (parent && !FN_CTLCREATE(sheet.runtime(), *control, parent))
            return false;
        // There is no window or user object record to size a standard visual object from, so it
        // takes its size and stored place from its one control.
        object.width = control->width;
        object.height = control->height;
        object.stored_place = control->stored_place;
        controls.push_back(std::move(control));
        return true;
    }
    auto records = FN_CTLCREATEALL(sheet.runtime(), instance, parent);
    // A missing list is a failure, while an empty one is simply an object without controls.
    if (!records)
        return false;
    controls = std::move(*records);
    return true;
}

// A user object that is one control paints its own class as that control. The control of a stored
// standard visual user object carries the object's name, as its save gave it; any other is untitled.
void adopt_single_control(KvwsSheet& sheet, KvwsSurfaceRequest request)
{
    // Does nothing unless the sheet is frozen and holds exactly one control, so callers can call
    // it for whatever they have opened.
    if (!kvws_is_frozen(sheet) || sheet.controls.size() != 1)
        return;
    const KvwsMainObject& object = sheet.main_object;
    KvwsControl& control = *sheet.controls.front();
    control.class_id = object.class_id;
    // Opening a standard visual object stored as u_button names its control u_button. Inheriting
    // from that object, or opening an external one, gives "(Untitled)".
    const bool named = request != KvwsSurfaceRequest::Inherit && object.has(kvws_object_standard_visual);
    control.name = named ? object.entry_name : std::string("(Untitled)");
}

// An inherited object's controls that come from its ancestor are written against the ancestor's nodes.
bool match_ancestor_controls(KvwsSheet& sheet, ObClassId parent)
{
    // Builds a second, windowless instance from the ancestor's class, converts its records to
    // nodes, and hangs each node on the sheet's control of the same name. The sheet's controls
    // must therefore be converted already. On false the painted object is not marked as inherited,
    // and open_object carries on without the ancestor.
    ObContext& objects = sheet.objects();
    KvwsMainObject& object = sheet.main_object;
    auto ancestor = std::make_shared<KvwsMainObject>();
    const ObInstanceRef instance = OB_CREATE_OBINST(objects, parent);
    if (instance.is_none())
        return false;
    FnRecordList records;
    const bool read = read_instance(sheet, instance, *ancestor, records, {});
    // The records name their classes through the instance, so it goes only after the conversion.
    sheet.runtime_chain = std::move(records);
    KvwsControlList inherited;
    if (read)
        kvws_convert_runtime_chain(sheet, inherited, {});
    sheet.runtime_chain.clear();
    OB_DESTROY_OBINST(objects, instance);
    if (!read)
        return false;
    ancestor->ancestor_name.clear();
    // For an inherited object the saved copy holds the ancestor's attributes, read from the
    // ancestor's instance, and not the values this object was opened with. inherit_object keeps to
    // the same rule.
    object.saved_copy = ancestor;
    object.set(kvws_object_inherited, true);
    object.ancestor_name = OB_CLASS_NAME(objects, parent);
    // A user object that is one control has it under its own class's name, which differs from its ancestor's.
    const bool one_each = kvws_is_frozen(sheet) && inherited.size() == 1 && sheet.controls.size() == 1;
    // An ancestor's node with no partner on the sheet is dropped with the local list. A control
    // that exists only in the painted object is not touched and so stays unmarked. When both sides
    // have one control on a frozen sheet they are paired directly, since a search by name would
    // miss.
    for (auto& from : inherited) {
        from->set_state(kvws_inherited, true);
        if (KvwsControl* control = one_each ? sheet.controls.front().get() : sheet.find_control(from->name)) {
            control->set_state(kvws_inherited, true);
            control->set_state(kvws_user_class, false);
            control->ancestor = std::move(from);
        }
    }
    return true;
}

bool blocked_by_another_painter(KvwsSheet& sheet, ObClassId found)
{
    ObContext& objects = sheet.objects();
    // The sheet holds a write lock on the group it is painting, so without this test reopening the
    // same object would be refused because of its own lock.
    if (found.group == sheet.main_object.group)
        return false;
    if (OB_IS_GROUP_LOCKED(objects, found.group))
        return true;
    // A descendant may be opened while its ancestor is open elsewhere, unless that one is being written.
    const ObClassId ancestor = OB_GET_PARENT_CLASS(objects, found);
    // Only the immediate parent is looked at, and only a write lock on it counts; a parent in the
    // same group, or in none, does not block.
    return !ancestor.is_none() && ancestor.group != found.group && ancestor.group != no_group
        && OB_IS_GROUP_WRITE_LOCKED(objects, ancestor.group);
}

std::string_view kind_name(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return kvws_text_user_object_kind;
    case KvwsPainterKind::Form:
        return kvws_text_form_kind;
    default:
        return kvws_text_window_kind;
    }
}

std::string_view locked_message(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return kvws_text_locked_user_object;
    case KvwsPainterKind::Form:
        return kvws_text_locked_form;
    default:
        return kvws_text_locked_window;
    }
}

HWND create_surface_window(KvwsSheet& sheet)
{
    // Without a painter window the surface is null. The object is then read as records alone, and
    // size_surface and the showing of the surface are skipped.
    if (!sheet.painter_window)
        return {};
    constexpr int surface_id = 3005;
    // The division comes first, so the size is a whole number of 24ths: a screen 1920 wide gives
    // 80 * 13 = 1040, and one 1366 wide gives 56 * 13 = 728. The borders are added so that this is
    // the size inside them. lay_out_new_object uses the same fractions and has to stay in step.
    const int width = GetSystemMetrics(SM_CXSCREEN) / 24 * 13 + 2 * GetSystemMetrics(SM_CXBORDER);
    const int height = GetSystemMetrics(SM_CYSCREEN) / 24 * 11 + 2 * GetSystemMetrics(SM_CYBORDER);
    // The window is made without WS_VISIBLE and stays hidden while the controls are created on it;
    // KVWS_CREATEPAINTSURFACE shows it after sizing it.
    return CreateWindow(kvws_surface_class, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
        sheet.surface_origin.x, sheet.surface_origin.y, width, height, sheet.painter_window, child_id(surface_id));
}

// Sizes the surface to the painted object's client area.
void size_surface(KvwsSheet& sheet)
{
    if (!sheet.surface)
        return;
    const SIZE client = KVWS_GETMAINOBJECTSIZE(sheet.main_object);
    // The surface has a border of its own, so a client area of 1040 by 495 with borders of 1 needs
    // a window of 1042 by 497.
    SetWindowPos(sheet.surface, {}, sheet.surface_origin.x, sheet.surface_origin.y,
        client.cx + 2 * GetSystemMetrics(SM_CXBORDER), client.cy + 2 * GetSystemMetrics(SM_CYBORDER),
        SWP_NOZORDER | SWP_NOACTIVATE);
}

void lay_out_new_object(KvwsSheet& sheet)
{
    KvwsMainObject& object = sheet.main_object;
    const int w = GetSystemMetrics(SM_CXSCREEN) / 24 * 13;
    const int h = GetSystemMetrics(SM_CYSCREEN) / 24 * 11;
    // w and h are the client area, and x, y, width and height describe the whole window round it.
    // On a 1920 by 1080 screen with a frame of 4 and a caption of 23, w is 1040 and h is 495, so x
    // = 960 - 520 - 4 = 436, y = 540 - 90 - 247 - 23 - 4 = 176, width = 1048 and height = 526. The
    // client area is centred across the screen, and sits a twelfth of the screen height above the
    // middle.
    object.x = GetSystemMetrics(SM_CXSCREEN) / 2 - w / 2 - GetSystemMetrics(SM_CXFRAME);
    object.y = GetSystemMetrics(SM_CYSCREEN) / 2 - GetSystemMetrics(SM_CYSCREEN) / 12 - h / 2
        - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYFRAME);
    object.width = w + 2 * GetSystemMetrics(SM_CXFRAME);
    object.height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) + h;
    object.new_object_mark = true;
    if (sheet.default_3d)
        KVWS_RESETMAINCOLOR(sheet, 0xC0C0C0);
    if (object.has(kvws_object_custom_visual))
        object.drag_icon_name = "none!";
}

bool new_object(KvwsSheet& sheet, KvwsSurfaceRequest request)
{
    ObContext& objects = sheet.objects();
    KvwsMainObject& object = sheet.main_object;
    // The name must be settled first, since both the group and the class are declared under it.
    if (!kvws_make_working_name(sheet))
        return false;
    const ObTypeWord system_class = sheet.painted_class();
    object.group = OB_GROUP_DECLARE(objects, object.library, object.class_name, system_class);
    if (object.group == no_group)
        return false;
    ObTypeWord ancestor = system_class;
    // new_object_class has to be set before this point: KVWS_CREATEPAINTSURFACE sets it for a
    // non-visual object, while for a standard visual one it must already be in the sheet. The
    // other requests descend from the painted system class itself.
    if (request == KvwsSurfaceRequest::NewNonVisual || request == KvwsSurfaceRequest::NewStandardVisual)
        ancestor = sheet.new_object_class;
    object.class_id = OB_CLASS_DECLARE(objects, object.group, object.class_name, ancestor);
    OB_LOCK_GROUP(objects, object.group, true);
    if (request == KvwsSurfaceRequest::New)
        lay_out_new_object(sheet);
    return !object.class_id.is_none();
}

// An object that cannot be loaded, and has not said why, gets the open error that names it.
bool open_failed(KvwsSheet& sheet, std::string_view entry, std::string_view library)
{
    // Returns false in every case, so that callers can report and leave in one statement. A form
    // is reported as a window.
    PL_OPENOBJECTERROR(sheet.painter_context,
        sheet.kind == KvwsPainterKind::UserObject ? PlObjectType::user_object : PlObjectType::window, sheet.main_window,
        entry, library);
    return false;
}

bool open_object(KvwsSheet& sheet, HWND surface, std::string_view entry, std::string_view library)
{
    std::optional<KvwsStatusText> status(std::in_place, sheet, KvwsBusy::opening);
    ObContext& objects = sheet.objects();
    const ObClassId found = ob_reference_for_painter(objects, entry, library, sheet.painted_class());
    if (found.is_none()) {
        // The status text is ended before the error is reported, not when the function returns.
        status.reset();
        return open_failed(sheet, entry, library);
    }
    sheet.found_class = found;
    if (blocked_by_another_painter(sheet, found)) {
        MessageBox(sheet.main_window, kvws_format(locked_message(sheet), {kind_name(sheet), entry}),
            kvws_painter_caption(sheet), MB_ICONEXCLAMATION);
        return false;
    }
    // This must come before KVWS_MAINOBJECTINITIALIZE, which replaces main_object and with it the
    // group to restore. It comes after the checks above, so that a refused open leaves the present
    // object and its changes as they are.
    if (sheet.main_object.group != no_group && sheet.modified)
        OB_RESTORE_GROUP(objects, sheet.main_object.group);
    sheet.modified = false;
    OB_LOAD_GROUP_SOURCE(objects, found.group);
    KVWS_MAINOBJECTINITIALIZE(sheet);
    // The new surface may be put in the sheet only now: KVWS_MAINOBJECTINITIALIZE destroys
    // whatever surface the sheet holds, which until here is the old one.
    sheet.surface = surface;
    KvwsMainObject& object = sheet.main_object;
    object.class_id = found;
    object.group = found.group;
    object.class_name = object.entry_name = std::string(entry);
    object.library = std::string(library);

    const ObInstanceRef instance = OB_CREATE_OBINST(objects, found);
    if (instance.is_none()) {
        status.reset();
        return open_failed(sheet, entry, library);
    }
    FnRecordList records;
    const bool read = read_instance(sheet, instance, object, records, sheet.surface);
    // The chain keeps the records while kvws_convert_runtime_chain turns them into nodes.
    // match_ancestor_controls uses the same chain and leaves it empty, so the sheet's own controls
    // have to be converted before it is called.
    sheet.runtime_chain = std::move(records);
    bool inherited = false;
    if (read) {
        kvws_convert_runtime_chain(sheet, sheet.controls, {.registered = true, .lock = true});
        if (OB_IS_INH_FROM_USER_CLASS(objects, found))
            inherited = match_ancestor_controls(sheet, OB_GET_PARENT_CLASS(objects, found));
        // Class ids are looked up by control name within the object's own group.
        // adopt_single_control has to follow, because it replaces both the id and the name of a
        // lone control.
        for (const auto& control : sheet.controls)
            control->class_id = OB_CLASS_REFERENCE(objects, object.group, control->name);
        adopt_single_control(sheet, KvwsSurfaceRequest::Open);
    }
    OB_DESTROY_OBINST(objects, instance);
    sheet.runtime_chain.clear();
    // The instance and the chain are released before the result is tested, so success and failure
    // clean up alike.
    if (!read) {
        status.reset();
        return open_failed(sheet, entry, library);
    }
    show_background(sheet);
    OB_LOCK_GROUP(objects, object.group, true);
    if (inherited)
        kvws_check_control_names(sheet, true);
    return true;
}

bool inherit_object(KvwsSheet& sheet, HWND surface, std::string_view ancestor_entry, std::string_view library)
{
    std::optional<KvwsStatusText> status;
    // For a form the optional stays empty and no opening text is shown.
    if (sheet.kind != KvwsPainterKind::Form)
        status.emplace(sheet, KvwsBusy::opening);
    ObContext& objects = sheet.objects();
    const ObClassId found = OB_GLOBAL_REFERENCE_IN_LIB(objects, ancestor_entry, library, sheet.painted_class());
    const auto fail = [&] {
        MessageBox(sheet.main_window, kvws_format(kvws_text_inherit_failed, {ancestor_entry, kind_name(sheet)}),
            kvws_painter_caption(sheet), MB_ICONEXCLAMATION);
        return false;
    };
    // Inheriting only reads the ancestor, so a write lock is what stops it, whereas open_object
    // refuses a group with any lock. An ancestor in the group being painted is let through.
    if (found.is_none() || (found.group != sheet.main_object.group && OB_IS_GROUP_WRITE_LOCKED(objects, found.group)))
        return fail();
    sheet.found_class = found;
    KVWS_MAINOBJECTINITIALIZE(sheet);
    sheet.surface = surface;
    KvwsMainObject& object = sheet.main_object;
    // KVWS_MAINOBJECTINITIALIZE has carried the library over, so an empty argument leaves the new
    // object in that one. This comes before the working name, which is checked against the names
    // in object.library.
    object.library = library.empty() ? object.library : std::string(library);
    if (!kvws_make_working_name(sheet))
        return fail();
    object.group = OB_GROUP_DECLARE(objects, object.library, object.class_name, sheet.painted_class());
    object.class_id = OB_CLASS_DECLARE_INH(objects, object.group, object.class_name, found);
    if (object.class_id.is_none())
        return fail();
    OB_LOCK_GROUP(objects, object.group, true);
    // The ancestor is locked, but not for writing. Its group is remembered only if the lock was
    // obtained, so kvws_unlock_object_groups releases no lock that this sheet did not take.
    if (found.group != object.group && OB_LOCK_GROUP(objects, found.group, false))
        object.ancestor_lock = found.group;

    // The instance is of the ancestor, not of the class just declared, so the new object starts
    // out with the ancestor's attributes and controls.
    const ObInstanceRef instance = OB_CREATE_OBINST(objects, found);
    if (instance.is_none())
        return fail();
    FnRecordList records;
    const bool read = read_instance(sheet, instance, object, records, sheet.surface);
    sheet.runtime_chain = std::move(records);
    if (read)
        kvws_convert_runtime_chain(sheet, sheet.controls, {.registered = true, .lock = true});
    sheet.runtime_chain.clear();
    OB_DESTROY_OBINST(objects, instance);
    if (!read)
        return fail();
    show_background(sheet);
    // The copy is taken before the object is marked as inherited and given its ancestor's name, so
    // it still describes the ancestor alone.
    object.saved_copy = std::make_shared<KvwsMainObject>(object);
    object.set(kvws_object_inherited, true);
    object.ancestor_name = std::string(ancestor_entry);
    for (const auto& control : sheet.controls) {
        auto ancestor = std::make_shared<KvwsControl>(*control);
        // Copying the node alone would leave both nodes pointing at one record, and an edit to the
        // control would then change its ancestor as well.
        ancestor->record = std::make_shared<FnControlRecord>(*control->record);
        // The ancestor's node keeps no ancestor of its own, so the link is one level deep however
        // long the line of descent is.
        ancestor->ancestor.reset();
        control->ancestor = std::move(ancestor);
        control->set_state(kvws_inherited, true);
        control->set_state(kvws_user_class, false);
        control->class_id = OB_CLASS_REFERENCE(objects, object.group, control->name);
    }
    adopt_single_control(sheet, KvwsSurfaceRequest::Inherit);
    // The new object exists only in memory so far, so it counts as changed from the start, unlike
    // one made by new_object.
    sheet.modified = true;
    return true;
}

// A fresh object starts fresh: the bars show the application's defaults and the status window
// nothing selected. An opened user object that is one control has it selected, and the bars show it.
void show_fresh_bars(KvwsSheet& sheet, KvwsSurfaceRequest request)
{
    const bool opened = request == KvwsSurfaceRequest::Open || request == KvwsSurfaceRequest::OpenAndRun
        || request == KvwsSurfaceRequest::Inherit;
    // The old selection goes first, then the style is reset, then a lone control is selected, and
    // the windows are refreshed last so that they show the final state.
    kvws_clear_selection(sheet, false);
    kvws_selection_emptied(sheet);
    kvws_reset_text_style(sheet);
    if (opened && kvws_is_frozen(sheet))
        for (const auto& control : sheet.controls)
            KVWS_UTILSELECTOBJECT(sheet, control.get(), true);
    kvws_refresh_status_window(sheet);
    kvws_refresh_toolbar_states(sheet);
}

} // namespace

void KVWS_MAINOBJECTINITIALIZE(KvwsSheet& sheet)
{
    // Unlocking and freeing come first because they need the groups and controls of the old
    // object, which is overwritten below. The controls also go before the surface they were made
    // on.
    if (sheet.surface || !sheet.controls.empty()) {
        kvws_unlock_object_groups(sheet);
        kvws_free_all_controls(sheet);
    }
    if (sheet.surface) {
        DestroyWindow(sheet.surface);
        sheet.surface = {};
    }
    KvwsMainObject& object = sheet.main_object;
    if (object.background_brush)
        DeleteObject(object.background_brush);
    // The library is the one value that outlives the reset, so that the next object is made where
    // the last one was. The brush is deleted above because its handle is lost with the old object.
    std::string library = object.library;
    object = KvwsMainObject{};
    sheet.current_tool = kvws_tool_select;
    object.background_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    object.library = library.empty() ? kvws_default_library(sheet) : library;
    if (sheet.kind == KvwsPainterKind::UserObject) {
        object.style = WS_BORDER;
    } else {
        object.style = WS_OVERLAPPEDWINDOW;
        object.title = kvws_text_untitled;
        object.icon_name = "application!";
    }
    object.pointer_name = "arrow!";
}

bool kvws_make_working_name(KvwsSheet& sheet)
{
    KvwsMainObject& object = sheet.main_object;
    const bool user_object = sheet.is_user_object_sheet();
    const std::string_view prefix = user_object ? "u" : "w";
    const std::string_view suffix = user_object ? ".udo" : ".win";
    ObContext& objects = sheet.objects();
    // Names stored in the library are fetched once, before the loop, rather than for each
    // candidate.
    const std::vector<std::string> taken =
        OB_GET_OBJNAMES_OF_CLASS_IN_LIB(objects, sheet.painted_class(), object.library);
    for (int i = 0; i < most_working_names; ++i) {
        const std::string candidate = std::string(prefix) + std::to_string(i);
        // The object's present name is skipped as well: with w0 as that name and w1 in the
        // library, the first name left is w2.
        if (equals_ignoring_case(candidate, object.class_name) || std::ranges::find(taken, candidate) != taken.end())
            continue;
        // A group in memory may not be stored in the library yet, for example another new object,
        // so its name would not be among those fetched. If w2.win is in memory, the search moves
        // on to w3.
        if (OB_IS_GROUP_IN_MEMORY(objects, object.library, candidate + std::string(suffix)) != no_group)
            continue;
        object.class_name = candidate;
        // A working name has no stored entry behind it, so the entry name is emptied. If no name
        // is free, both names stay as they were.
        object.entry_name.clear();
        return true;
    }
    return false;
}

void kvws_unlock_object_groups(KvwsSheet& sheet)
{
    const KvwsMainObject& object = sheet.main_object;
    // An object without a group holds no locks here. The group fields are not cleared by this
    // function, so its caller must replace or reset the object afterwards, as
    // KVWS_MAINOBJECTINITIALIZE does.
    if (object.group == no_group)
        return;
    ObContext& objects = sheet.objects();
    OB_UNLOCK_GROUP(objects, object.group);
    // The lock taken on the ancestor when the object was inherited, whichever class was found since.
    if (object.ancestor_lock != no_group && object.ancestor_lock != object.group)
        OB_UNLOCK_GROUP(objects, object.ancestor_lock);
}

void kvws_free_all_controls(KvwsSheet& sheet)
{
    // The selection and the three pointers refer to controls, so they are cleared before the
    // controls are deleted.
    sheet.selection.clear();
    sheet.current_drawing_object = sheet.styled_control = sheet.sized_control = nullptr;
    // The list is moved out first, so the sheet already has no controls while
    // KVWS_OBJECTCONTROLDELETE runs, and the loop walks a list that the sheet no longer holds.
    for (auto& control : std::exchange(sheet.controls, {}))
        KVWS_OBJECTCONTROLDELETE(sheet, std::move(control), true);
}

bool KVWS_CREATEPAINTSURFACE(
    KvwsSheet& sheet, KvwsSurfaceRequest request, std::string_view first, std::string_view second)
{
    // Remembered here because the sheet's own field is changed on the way, and a failure may need
    // to put the old surface back.
    const HWND previous_surface = sheet.surface;
    // The controls are made on a new surface, which takes the old one's place once the old object is gone.
    const HWND surface = create_surface_window(sheet);
    bool done = false;
    switch (request) {
    case KvwsSurfaceRequest::Open:
    case KvwsSurfaceRequest::OpenAndRun:
        done = open_object(sheet, surface, first, second);
        break;
    case KvwsSurfaceRequest::Inherit:
        done = inherit_object(sheet, surface, first, second);
        break;
    default: {
        const std::string library = sheet.main_object.library;
        // The reset comes before the flags below, which it would otherwise clear, and before the
        // new surface goes into the sheet, which it would otherwise destroy.
        KVWS_MAINOBJECTINITIALIZE(sheet);
        KvwsMainObject& object = sheet.main_object;
        if (request == KvwsSurfaceRequest::NewNonVisual) {
            sheet.new_object_class = 16442;
            object.set(kvws_object_non_visual, true);
        } else if (request == KvwsSurfaceRequest::NewStandardVisual) {
            object.set(kvws_object_standard_visual, true);
        } else if (request == KvwsSurfaceRequest::NewExternal) {
            object.set(kvws_object_external_visual, true);
        } else if (request == KvwsSurfaceRequest::NewVbx) {
            object.set(kvws_object_vbx, true);
            sheet.vbx_library_name = std::string(first);
            sheet.vbx_class_name = std::string(second);
        } else if (sheet.is_user_object_sheet()) {
            // Must be set before new_object, whose layout step tests this flag to give the object
            // its drag icon name.
            object.set(kvws_object_custom_visual, true);
        }
        sheet.surface = surface;
        done = new_object(sheet, request);
        sheet.modified = false;
        break;
    }
    }
    if (!done) {
        // A script line waiting for this object is dropped, so that it is not applied to whichever
        // object is opened next.
        sheet.waiting_script_line.reset();
        if (surface) {
            DestroyWindow(surface);
            // An open refused because of a lock leaves the old surface standing, and the sheet
            // returns to it. A failure after KVWS_MAINOBJECTINITIALIZE finds it destroyed, and the
            // sheet is left without a surface.
            sheet.surface = IsWindow(previous_surface) ? previous_surface : HWND{};
        }
        const int open_command = sheet.kind == KvwsPainterKind::UserObject ? 5020
            : sheet.kind == KvwsPainterKind::Form                          ? 5046
                                                                           : 5002;
        // Posted rather than sent, so the command is handled after this function has returned and
        // the failed attempt is cleaned up.
        if (sheet.main_window)
            PostMessage(sheet.main_window, WM_COMMAND, static_cast<WPARAM>(open_command), 0);
        return false;
    }
    // KVWS_MAINOBJECTINITIALIZE has normally destroyed the old surface already, so the handle is
    // tested before it is used.
    if (IsWindow(previous_surface) && previous_surface != surface)
        DestroyWindow(previous_surface);
    sheet.surface = surface;
    size_surface(sheet);
    if (sheet.surface) {
        ShowWindow(sheet.surface, SW_SHOW);
        InvalidateRect(sheet.surface, nullptr, true);
        // The keys that the sheet holds, as it does once the dialog that chose the object is gone, or
        // that the old surface held, go to the new one.
        if (const HWND focus = GetFocus(); !focus || focus == sheet.sheet_window || focus == sheet.main_window)
            SetFocus(sheet.surface);
    }
    // A new or inherited object passes an empty entry name here, since its working name is not a
    // stored entry.
    kvws_set_sheet_title(sheet, sheet.main_object.entry_name, sheet.main_object.ancestor_name);
    show_fresh_bars(sheet, request);
    // Posted ahead of the waiting-line message below, so when both apply this command is taken
    // from the queue first.
    if (request == KvwsSurfaceRequest::OpenAndRun && sheet.main_window)
        PostMessage(sheet.main_window, WM_COMMAND, 1428, 0);
    // The line stays in the sheet for the handler of the message to read; it is not reset here.
    if (sheet.waiting_script_line && sheet.main_window)
        PostMessage(sheet.main_window, kvws_go_to_waiting_line, 0, 0);
    return true;
}

} // namespace kv
