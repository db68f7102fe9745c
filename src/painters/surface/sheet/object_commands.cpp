// The commands on the painted window or user object itself: its styles, window type, icon and
// pointer, and the reset of its own attributes to its ancestor's.

#include "frame/application/application.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "painters/surface/editing/commands.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/object_source.h"
#include "platform/user/window.h"

namespace kv {
namespace {

// Turns a command number into a change of the sheet's main_object: a window style bit toggled, a
// flag flipped, a picture name replaced or a window type set. kvws_apply_object_command is the
// dispatcher; it hands the window types to kvws_set_window_type and the reset to
// kvws_reset_object_attrs, which can also be called directly. Style bits are changed in the record
// and no live window is restyled here. Paths that change the object set sheet.modified, while a
// choice that leaves things as they were does not.
enum ObjectCommand : int {
    hscroll_bar = 5135,
    vscroll_bar = 5136,
    title_bar = 5161,
    enabled = 5162,
    visible = 5163,
    control_menu = 5169,
    max_box = 5170,
    min_box = 5171,
    border = 5172,
    resizable = 5173,
    border_of_user_object = 5174,
    drag_auto = 5176,
    drag_icon = 5177,
    reset_attributes = 5026, // with no control selected, the painted object's own
};

// Covers both MDI types, with and without help, because both need the MDI client class and a
// switch between them must not remake it.
bool is_mdi_frame(const KvwsMainObject& object)
{
    return object.has(kvws_object_mdi) || object.has(kvws_object_mdi_help);
}

// The type is not stored as such but read back from two style bits and three flags, and the order
// of tests decides: WS_CHILD or WS_POPUP wins over any flag. Main is what remains when none is
// set, so it has no mark of its own.
int current_window_type(const KvwsMainObject& object)
{
    if (object.style & WS_CHILD)
        return kvws_type_child;
    if (object.style & WS_POPUP)
        return kvws_type_popup;
    if (object.has(kvws_object_response))
        return kvws_type_response;
    if (object.has(kvws_object_mdi))
        return kvws_type_mdi;
    if (object.has(kvws_object_mdi_help))
        return kvws_type_mdi_help;
    return kvws_type_main;
}

// The object's icon, pointer or drag icon, chosen over the sheet window; false when it did not change.
bool choose_object_picture(KvwsSheet& sheet, std::string& name, PaPictureMode mode)
{
    if (!sheet.painter_context)
        return false;
    const auto chosen = PA_ICONCURSORDLG(*sheet.painter_context, sheet.main_window, mode, name, false);
    // An empty result and the same name again count alike as no change, so the callers return
    // before the sheet is marked modified.
    if (!chosen || *chosen == name)
        return false;
    name = *chosen;
    return true;
}

// A mask of several bits counts as on when all its bits are set. WS_CAPTION is WS_BORDER with
// WS_DLGFRAME: a style of 0x00800000 (border alone) becomes 0x00C00000, and the next toggle clears
// both bits, taking the border along with the title bar.
void toggle(KvwsMainObject& object, std::uint32_t bits)
{
    object.style = (object.style & bits) == bits ? object.style & ~bits : object.style | bits;
}

} // namespace

void kvws_set_window_type(KvwsSheet& sheet, int command)
{
    KvwsMainObject& object = sheet.main_object;
    if (current_window_type(object) == command)
        return;
    // Must be read before the flags below are cleared, since the MDI client step compares the type
    // before with the type after.
    const bool was_mdi = is_mdi_frame(object);
    // All marks of the old type go first, so that the cases below set just their own and
    // current_window_type finds a single answer.
    object.set(kvws_object_response, false);
    object.set(kvws_object_mdi, false);
    object.set(kvws_object_mdi_help, false);
    object.style &= ~(WS_CHILD | WS_POPUP);
    const auto lose_menu = [&] {
        object.has_menu = false;
        object.menu_name.clear();
    };
    switch (command) {
    case kvws_type_child:
        object.style |= WS_CHILD;
        lose_menu();
        break;
    case kvws_type_popup:
        object.style |= WS_POPUP;
        break;
    case kvws_type_main:
        object.style |= WS_CAPTION;
        break;
    case kvws_type_response:
        object.set(kvws_object_response, true);
        // A response window gives up resizing, its minimize and maximize boxes and its scroll bars
        // as well as its menu; the title bar is then forced on.
        object.style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL);
        lose_menu();
        object.style |= WS_CAPTION;
        break;
    case kvws_type_mdi:
    case kvws_type_mdi_help:
        // The two MDI types differ in this flag alone; caption, scroll bars and colours are
        // treated the same.
        object.set(command == kvws_type_mdi ? kvws_object_mdi : kvws_object_mdi_help, true);
        object.style |= WS_CAPTION;
        object.style &= ~(WS_HSCROLL | WS_VSCROLL);
        KVWS_RESETMAINCOLOR(sheet, kvws_workspace_color);
        object.mdi_client_color = kvws_workspace_color;
        break;
    default:
        return;
    }
    // The MDI client is a class of its own within the painted class, made and dropped with the type.
    if (sheet.painter_context && object.group != no_group) {
        ObContext& objects = sheet.objects();
        const bool is_mdi = is_mdi_frame(object);
        // Going from one MDI type to the other meets neither branch, so the existing client class
        // stays. Without a declared group there is no painted class to hold a client, and the
        // whole step is skipped.
        if (was_mdi && !is_mdi) {
            const ObClassId client = OB_CLASS_REFERENCE(objects, object.group, kvws_mdi_client_name);
            // The name alone is not enough to delete by: the class found must also be an MDI
            // client by system class, or it is left in place.
            if (!client.is_none() && OB_GET_SYSTEM_CLASS(objects, client) == class_mdi_client)
                OB_CLASS_DELETE(objects, client);
        } else if (!was_mdi && is_mdi) {
            OB_CLASS_DECLARE(objects, object.group, kvws_mdi_client_name, class_mdi_client, object.class_id.type);
        }
    }
    sheet.modified = true;
}

// The result tells whether the command was taken, not whether something changed. A break leads to
// the modified mark at the end; return true means handled with no mark made here, and false leaves
// the command to the caller.
bool kvws_apply_object_command(KvwsSheet& sheet, int command)
{
    KvwsMainObject& object = sheet.main_object;
    switch (command) {
    case hscroll_bar:
    case 5156:
    case 5158:
        toggle(object, WS_HSCROLL);
        break;
    case vscroll_bar:
    case 5157:
    case 5159:
        toggle(object, WS_VSCROLL);
        break;
    case title_bar:
        toggle(object, WS_CAPTION);
        break;
    case enabled:
    case 5164:
        // The style bit is the opposite of the command's sense: WS_DISABLED set means not enabled.
        toggle(object, WS_DISABLED);
        break;
    case visible:
        toggle(object, WS_VISIBLE);
        // Visibility is held twice, in the style and in flags, so the flag is derived from the
        // toggled bit to keep the two equal.
        object.set(kvws_object_visible, (object.style & WS_VISIBLE) != 0);
        break;
    case control_menu:
        toggle(object, WS_SYSMENU);
        break;
    case max_box:
        toggle(object, WS_MAXIMIZEBOX);
        break;
    case min_box:
        toggle(object, WS_MINIMIZEBOX);
        break;
    case border:
    case border_of_user_object:
        // Not a plain toggle: taking the border away also takes the control menu, the sizing frame
        // and both boxes, while putting it back restores WS_BORDER alone.
        if (object.style & WS_BORDER)
            object.style &= ~(WS_BORDER | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        else
            object.style |= WS_BORDER;
        break;
    case resizable:
        toggle(object, WS_THICKFRAME);
        break;
    case drag_auto:
        object.set(kvws_object_drag_auto, !object.has(kvws_object_drag_auto));
        break;
    case kvws_cmd_object_icon:
        if (!choose_object_picture(sheet, object.icon_name, PaPictureMode::icon))
            return true;
        break;
    case kvws_cmd_object_pointer:
    case kvws_cmd_object_pointer_of_user_object:
        if (!choose_object_picture(sheet, object.pointer_name, PaPictureMode::pointer))
            return true;
        break;
    case drag_icon:
        if (!choose_object_picture(sheet, object.drag_icon_name, PaPictureMode::drag_icon))
            return true;
        break;
    case kvws_type_child:
    case kvws_type_popup:
    case kvws_type_main:
    case kvws_type_response:
    case kvws_type_mdi:
    case kvws_type_mdi_help:
        // The window type and reset functions set modified themselves, hence the direct returns
        // that bypass the mark below.
        kvws_set_window_type(sheet, command);
        return true;
    case reset_attributes:
        if (!sheet.selection.empty())
            return false;
        kvws_reset_object_attrs(sheet);
        return true;
    case kvws_cmd_object_position:
        // Posted rather than sent, so the frame's sheet window acts on it after this command has
        // returned.
        if (sheet.sheet_window)
            PostMessage(sheet.sheet_window, WM_COMMAND, kvws_cmd_window_position, 0);
        return true;
    default:
        return false;
    }
    sheet.modified = true;
    return true;
}

// Does nothing unless the object is inherited and has its ancestor's values at hand. Fields are
// copied one by one rather than by assigning the whole record, which would also replace the
// object's own class_id, group, entry_name, library and saved_copy.
void kvws_reset_object_attrs(KvwsSheet& sheet)
{
    KvwsMainObject& object = sheet.main_object;
    if (!object.is_inherited() || !object.saved_copy)
        return;
    sheet.modified = true;
    const KvwsMainObject& ancestor = *object.saved_copy;
    object.has_menu = ancestor.has_menu;
    object.style = ancestor.style;
    // The ancestor's flags need not carry the inherited bit, so it is added back: 0x2 becomes
    // 0x102. Without it is_inherited() would turn false and a later reset would return at once.
    object.flags = ancestor.flags | kvws_object_inherited;
    object.mdi_client_color = ancestor.mdi_client_color;
    object.title = ancestor.title;
    object.menu_name = ancestor.menu_name;
    object.icon_name = ancestor.icon_name;
    object.pointer_name = ancestor.pointer_name;
    object.stored_place = ancestor.stored_place;
    // The surface is resized only when place or size differs. SWP_NOMOVE makes the two zeros below
    // irrelevant, so the surface keeps its position on the sheet.
    if (ancestor.x != object.x || ancestor.y != object.y || ancestor.width != object.width
        || ancestor.height != object.height) {
        object.x = ancestor.x;
        object.y = ancestor.y;
        object.width = ancestor.width;
        object.height = ancestor.height;
        if (sheet.surface) {
            const SIZE client = KVWS_GETMAINOBJECTSIZE(object);
            SetWindowPos(sheet.surface, {}, 0, 0, client.cx, client.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    KVWS_RESETMAINCOLOR(sheet, ancestor.background_color);
}

} // namespace kv
