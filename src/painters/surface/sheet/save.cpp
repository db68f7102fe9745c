// Saving the painted object: a name and library when it needs them, its group renamed or copied to
// match, its source written into the object manager, compiled, and stored in the library.
//
// Everything that the save changes before it knows the outcome is noted first, so that a save that is
// refused or fails puts names, group, class and library back: the object stays as it was, still
// modified, and can be saved again.

#include "painters/surface/editing/services.h"

#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "painters/surface/editing/menus.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/object_source.h"
#include "painters/surface/strings.h"
#include "painters/surface/surface_geometry.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace kv {
namespace {

// Libraries are the same file when their normal paths are, whatever the case of their letters.
bool same_path(std::string_view a, std::string_view b)
{
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

PlObjectType object_type(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return PlObjectType::user_object;
    case KvwsPainterKind::Form:
        return PlObjectType::form;
    default:
        return PlObjectType::window;
    }
}

// The command that starts this kind's save again, posted after a name was refused because its
// group is locked.
int save_command(const KvwsSheet& sheet)
{
    switch (sheet.kind) {
    case KvwsPainterKind::UserObject:
        return 5022;
    case KvwsPainterKind::Form:
        return 5049;
    default:
        return 5004;
    }
}

void show_box(const KvwsSheet& sheet, std::string_view text)
{
    MessageBox(sheet.main_window, text, kvws_painter_caption(sheet), MB_ICONEXCLAMATION);
}

// The painted object's class under another name, which the sheets titled after it then show.
void rename_class(KvwsSheet& sheet, ObClassId id, std::string_view name)
{
    // Without a painter context there are no other sheets to retitle, so the object manager alone
    // is told.
    if (sheet.painter_context)
        sys_rename_class(*sheet.painter_context, sheet.objects(), id, name);
    else
        OB_CLASS_RENAME(sheet.objects(), id, name);
}

// What the save changes, as it was before.
struct Before {
    std::string entry_name;
    // Kept apart from the entry name, which is empty for an untitled object: the class name is
    // what finds the class again when a save is undone.
    std::string class_name;
    std::string library;
    ObClassId class_id;
    ObGroupIndex group = no_group;
    std::string single_control_name;
};

PlSaveSelection choose_name(KvwsSheet& sheet, bool untitled, bool save_as)
{
    const KvwsMainObject& object = sheet.main_object;
    const std::optional<std::string_view> name =
        untitled ? std::nullopt : std::optional<std::string_view>(object.entry_name);
    const std::optional<std::string_view> library =
        untitled ? std::nullopt : std::optional<std::string_view>(object.library);
    const bool plain = !untitled && !save_as;
    // A dialog set on the sheet replaces the standard one; without it the painter context must be
    // there, since it is dereferenced below.
    if (sheet.save_dialog)
        return sheet.save_dialog(sheet, name, library, plain);
    return PL_SAVEOBJECTDLG(*sheet.painter_context, object_type(sheet), sheet.main_window, name, library, plain);
}

} // namespace

// Works in one of three ways: an object that keeps its place is compiled in its own group, a
// titled one that gets another name or library is compiled as a copy, and an untitled one has its
// group moved and renamed. With `store` false it only compiles, with no dialog and no library
// write. False is returned for a cancelled dialog as well as for a refusal or failure.
bool KVWS_GROUPSAVE(KvwsSheet& sheet, bool save_as, bool store)
{
    KvwsMainObject& object = sheet.main_object;
    ObContext& objects = sheet.objects();
    const bool untitled = object.entry_name.empty();
    PlSaveSelection chosen;
    if (store) {
        chosen = choose_name(sheet, untitled, save_as && !untitled);
        if (chosen.status == PlSaveStatus::cancelled)
            return false;
    } else {
        // The current library is kept, so without `store` nothing is copied, moved or renamed; the
        // class name stands in as the entry name.
        chosen = {.name = object.class_name, .library = object.library, .status = PlSaveStatus::saved};
    }
    // "Saving" stands until the outcome is known; only then may the status line say "Saved".
    std::optional<KvwsStatusText> status;
    status.emplace(sheet, KvwsBusy::saving);
    // Letter case alone does not make a new place: saving "w_main" as "W_MAIN" in the same library
    // gives `new_name` false, so no copy is made and only the entry name takes the new spelling.
    const bool same_place =
        equals_ignoring_case(chosen.name, object.entry_name) && same_path(chosen.library, object.library);
    const bool new_name = store && !untitled && !same_place;

    if (store && (untitled || new_name)) {
        // A class of that name blocks the save only if it belongs to another group and that group
        // is locked. Nothing has been changed yet, so this way out needs no putting back.
        const ObClassId existing =
            OB_GLOBAL_REFERENCE_IN_LIB(objects, chosen.name, chosen.library, sheet.painted_class());
        if (!existing.is_none() && existing.group != object.group && OB_IS_GROUP_LOCKED(objects, existing.group)) {
            const std::string_view kind =
                sheet.is_user_object_sheet() ? kvws_text_user_object_kind : kvws_text_window_kind;
            show_box(sheet,
                kvws_format(sheet.is_user_object_sheet() ? kvws_text_locked_user_object : kvws_text_locked_window,
                    {kind, chosen.name}));
            // Posted, not called, so that this save has returned before the next one begins.
            if (sheet.main_window)
                PostMessage(sheet.main_window, WM_COMMAND, static_cast<WPARAM>(save_command(sheet)), 0);
            return false;
        }
    }

    // Must be taken before the next assignment, as the way back relies on these values.
    const Before before{object.entry_name, object.class_name, object.library, object.class_id, object.group,
        sheet.controls.empty() ? std::string() : sheet.controls.front()->name};
    object.entry_name = chosen.name;
    const bool standard_visual = object.has(kvws_object_standard_visual);
    // The first control of a standard visual object bears the object's own name, so the two change
    // together.
    if (standard_visual && (untitled || new_name) && !sheet.controls.empty()) {
        sheet.controls.front()->name = chosen.name;
        kvws_refresh_status_window(sheet);
    }
    if (store)
        object.library = chosen.library;

    // The generator gets nothing but the sheet, so the new names and library have to be in it by
    // now.
    kvws_generate_object_source(sheet);

    if (new_name) {
        // The copy is taken after the source was written into the original group, so it carries
        // the current edits. The original is then unlocked and its working state set aside, to be
        // deleted after success or restored after failure.
        const ObGroupIndex copy = OB_COPY_GROUP(objects, before.group, object.entry_name, object.library);
        OB_UNLOCK_GROUP(objects, before.group);
        OB_SAVE_WORKING_GROUP(objects, before.group);
        object.group = copy != no_group
            ? copy
            : OB_GROUP_REFERENCE(objects, object.library, object.entry_name, sheet.painted_class());
        // The class in the copy still has the old name, so it is looked up by that and renamed
        // afterwards. This goes past `rename_class`, since the original class keeps its name and
        // its sheets their titles.
        object.class_id = OB_CLASS_REFERENCE(objects, object.group, before.class_name);
        if (!object.class_id.is_none())
            OB_CLASS_RENAME(objects, object.class_id, object.entry_name);
        OB_LOCK_GROUP(objects, object.group, true);
    } else if (untitled && store) {
        // The group itself moves, so the object's group index stays valid; the way back undoes
        // these steps on the same index.
        OB_MOVE_GROUP(objects, object.group, object.library);
        OB_RENAME_GROUP(objects, object.group, object.entry_name);
        rename_class(sheet, object.class_id, object.entry_name);
    }

    bool saved = false;
    if (CM_GROUP_COMPILE(sheet.compiler(), object.group)) {
        OB_UNLOCK_GROUP(objects, object.group);
        // Compiling can replace the classes, so the class is looked up by name again and its group
        // locked before the sheet takes over either id.
        const ObClassId found =
            OB_GLOBAL_REFERENCE_IN_LIB(objects, object.entry_name, object.library, sheet.painted_class());
        if (!found.is_none() && OB_LOCK_GROUP(objects, found.group, true)) {
            object.class_id = found;
            object.group = found.group;
            // Without `store`, compiling and locking the group again is already success.
            saved = !store || OB_GROUP_SAVE(objects, object.group, object.library, chosen.comments);
            if (!saved)
                show_box(sheet, kvws_text_save_failed);
        } else {
            show_box(sheet, kvws_text_internal_error);
            OB_LOCK_GROUP(objects, object.group, true);
        }
    } else if (sheet.painter_context && sheet.main_window) {
        SYS_SHOW_COMPILE_ERRORS(*sheet.painter_context, sheet.main_window);
    }
    // Copied before the compiler's list is freed; this runs after success too, so errors of an
    // earlier save do not linger.
    sheet.last_errors = CM_GET_ERROR_LIST(sheet.compiler());
    CM_FREE_ERROR_LIST(sheet.compiler());

    if (saved) {
        // The original group goes back to its state before the edits, which now live in the copy
        // alone.
        if (new_name) {
            OB_RESTORE_GROUP(objects, before.group);
            OB_DELETE_WORKING_GROUP(objects);
        }
        // The saved group's classes are new: the one control of a user object that is one control is
        // the object's class.
        const bool one_control = kvws_is_frozen(sheet) && sheet.controls.size() == 1;
        // Pairs of old and new class, the object's first, so that others holding an old id can
        // follow. Pairs whose two ids are equal are dropped before they are told.
        std::vector<std::pair<ObClassId, ObClassId>> moved{{before.class_id, object.class_id}};
        for (const auto& control : sheet.controls) {
            const ObClassId was = control->class_id;
            control->class_id =
                one_control ? object.class_id : OB_CLASS_REFERENCE(objects, object.group, control->name);
            moved.emplace_back(was, control->class_id);
        }
        std::erase_if(moved, [](const auto& ids) { return ids.first == ids.second; });
        if (sheet.painter_context)
            sys_tell_classes_moved(*sheet.painter_context, moved);
        object.class_name = object.entry_name;
        if (store) {
            // Only a stored save clears the modified mark; after a mere compile the object still
            // has to be saved.
            sheet.modified = false;
            kvws_set_sheet_title(sheet, object.entry_name, object.ancestor_name);
            // Ends the "Saving" status here instead of at the return, so it is gone before the
            // save is announced.
            status.reset();
            if (sheet.painter_context)
                pl_notify_saved(*sheet.painter_context, object_type(sheet), chosen);
        }
        return true;
    }

    // Put back what the save changed.
    if (new_name) {
        OB_UNLOCK_GROUP(objects, object.group);
        OB_RESTORE_GROUP(objects, object.group);
        OB_RESTORE_WORKING_GROUP(objects);
    } else if (untitled && store) {
        // The class still has the new name, so it must be found by the entry name before that is
        // put back below.
        OB_RENAME_GROUP(objects, object.group, before.class_name);
        OB_MOVE_GROUP(objects, object.group, before.library);
        ObClassId renamed = OB_CLASS_REFERENCE(objects, object.group, object.entry_name);
        if (!renamed.is_none())
            rename_class(sheet, renamed, before.class_name);
    }
    object.entry_name = before.entry_name;
    object.class_name = before.class_name;
    object.library = before.library;
    object.group = before.group;
    // After a copy or for an untitled object the class is looked up again in the old group; a
    // plain save keeps the id it has. If the lookup finds nothing, the noted id is used.
    object.class_id =
        new_name || untitled ? OB_CLASS_REFERENCE(objects, before.group, before.class_name) : object.class_id;
    if (object.class_id.is_none())
        object.class_id = before.class_id;
    // The original was unlocked when the copy was made, and the sheet holds it again from here.
    if (new_name)
        OB_LOCK_GROUP(objects, object.group, true);
    if (standard_visual && !sheet.controls.empty()) {
        sheet.controls.front()->name = before.single_control_name;
        kvws_refresh_status_window(sheet);
    }
    return false;
}

} // namespace kv
