// The application painter's application: opening it, making it current and letting it go.
#include "frame/application/application.h"
#include "frame/application/application_strings.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_strings.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/source_entry.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

namespace kv {

namespace {

// The application painter's Open command, which the painter is sent again after a failed open.
constexpr int open_command = 1056;

// The command is posted, not sent, so it waits in the queue until pa_open_application has returned
// to its caller and no second open runs inside the failed one.
void ask_for_another(HWND sheet)
{
    // Opening without a sheet is allowed. Nothing is posted then, and the caller learns of the
    // failure from the null result alone.
    if (sheet)
        PostMessage(sheet, WM_COMMAND, open_command, 0);
}

} // namespace

// Returns null when the class cannot be found or the library cannot be opened. Both checks come
// before the profile keys, the library list or the current application are set, so a failed open
// leaves those as they were.
std::unique_ptr<PaApplication> pa_open_application(
    SysPainterContext& context, HWND sheet, std::string_view library, std::string_view name, HWND owner)
{
    ObContext& objects = pl_object_manager(context);
    auto application = std::make_unique<PaApplication>();
    application->class_id = OB_GLOBAL_REFERENCE_IN_LIB(objects, name, library, class_application);
    if (application->class_id.is_none()) {
        PL_OPENOBJECTERROR(&context, PlObjectType::application, sheet, name, library);
        ask_for_another(sheet);
        return nullptr;
    }
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!opened) {
        pl_message_box(context, owner, {}, pl_format(pa_load_string(pa_string::library_unreadable), {library}),
            MB_OK | MB_ICONWARNING);
        ask_for_another(sheet);
        return nullptr;
    }
    application->name = name;
    application->library = library;
    // The names may belong to the current application, which making this one current frees.
    name = application->name;
    // Both views now point into the object the unique_ptr owns. They stay valid to the end,
    // because returning the pointer does not move the object.
    library = application->library;
    OB_LOAD_GROUP_SOURCE(objects, application->class_id.group);
    application->stored_search_path = pa_read_search_path(context, library, name);

    bool damaged = false;
    PaPainterProperties properties = pa_default_properties();
    // Replaces the system colour that pa_default_properties filled in. It counts only when nothing
    // could be loaded, since stored properties replace the whole set.
    properties.background_color = pa_window_color;
    if (const std::optional<PaPainterProperties> stored = pa_load_properties(*opened, name, damaged))
        properties = *stored;
    // Everything needed has been read into memory, so the library is not kept open while the user
    // reads the message below.
    LMI_CLOSE_LIBRARY(opened);
    // The painter goes on with the defaults, which the next Save stores whole.
    if (damaged) {
        pl_message_box(context, owner, {},
            pl_format(pa_load_string(pa_string::damaged_properties),
                {name, std::string(name) + std::string(pa_properties_suffix)}),
            MB_OK | MB_ICONEXCLAMATION);
    }
    application->icon_name = properties.icon_name;
    application->fonts = properties.fonts;
    application->text_color = properties.text_color;
    application->background_color = properties.background_color;

    if (sheet)
        SetWindowText(sheet, pl_format(pa_load_string(pa_string::painter_title), {name}));
    pa_set_application_keys(context, name, library);
    pa_set_default_library(context, library);
    pa_set_library_list(context, library, name, std::nullopt);
    // The library becomes its own search path only when none is stored, so a path the user has
    // chosen is not overwritten.
    if (application->stored_search_path.empty())
        pa_write_search_path(context, library, name, library);
    // Comes after the fields are filled, because pa_make_current copies them as they stand.
    pa_make_current(context, *application);
    pl_set_frame_application(context, application->icon_name, name);
    application->modified = false;
    return application;
}

// The context gets its own copy of these fields and owns it. Later changes to the PaApplication do
// not reach that copy until this is called again.
void pa_make_current(SysPainterContext& context, const PaApplication& application)
{
    auto current = std::make_unique<PaCurrentApplication>();
    current->name = application.name;
    current->icon_name = application.icon_name;
    current->library = application.library;
    current->fonts = application.fonts;
    current->text_color = application.text_color;
    current->background_color = application.background_color;
    current->class_id = application.class_id;
    pl_set_current_application(context, std::move(current));
    ObContext& objects = pl_object_manager(context);
    OB_SET_DEFAULT_APPL(objects, application.library, application.name);
    // This lock is paired with the unlock in pa_free_application, which uses the same group.
    OB_LOCK_GROUP(objects, application.class_id.group, true);
}

// Takes ownership, so the object is destroyed on return in any case. A null pointer is accepted,
// and an application without a class has no group to unlock.
void pa_free_application(SysPainterContext& context, std::unique_ptr<PaApplication> application)
{
    if (application && !application->class_id.is_none())
        OB_UNLOCK_GROUP(pl_object_manager(context), application->class_id.group);
}

} // namespace kv
