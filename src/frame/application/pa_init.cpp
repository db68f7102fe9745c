// Making an application current: its class, its painter properties and its library search path.
//
// The application comes from its library, the search path and the default library from the profile.
// Whatever fails leaves the context without a current application.
#include "frame/application/application.h"
#include "frame/application/application_strings.h"
#include "frame/frame.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_strings.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/library_list.h"
#include "objmgr/migration.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/kernel/mul_div.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/system.h"

namespace kv {

namespace {

constexpr int points_per_inch = 72;
constexpr int dots_per_inch = 96;

// Takes its size from the system font but always names Arial as the face. The screen is measured
// through a memory DC, so no window is needed.
PaFont default_font()
{
    const OwnedDC screen(CreateCompatibleDC({}));
    const HFONT previous = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    const TEXTMETRIC metrics = GetTextMetrics(screen);
    // The DC gets its former font back before OwnedDC lets it go at the end of the function.
    SelectObject(screen, previous);
    PaFont font;
    // The character height without internal leading is turned from dots into points and stored
    // negative. With tmHeight 16 and leading 3, 13 * 72 / 96 is 9.75, which MulDiv rounds to 10,
    // giving -10.
    font.height = static_cast<std::int16_t>(
        -MulDiv(metrics.tmHeight - metrics.tmInternalLeading, points_per_inch, dots_per_inch));
    font.face = "Arial";
    return font;
}

} // namespace

// Colours are read from the system at each call, so they follow the user's current settings. Every
// font slot starts with the same default font.
PaPainterProperties pa_default_properties()
{
    PaPainterProperties properties;
    properties.fonts.fill(default_font());
    properties.text_color = GetSysColor(COLOR_WINDOWTEXT);
    properties.background_color = GetSysColor(COLOR_WINDOW);
    return properties;
}

// There are three outcomes. No entry that can be loaded gives nullopt with damaged false, an entry
// that cannot be read gives nullopt with damaged true, and a good one gives its properties.
// Callers must look at damaged to tell the first two apart.
std::optional<PaPainterProperties> pa_load_properties(Library& library, std::string_view name, bool& damaged)
{
    damaged = false;
    Bytes entry;
    if (lmi_load_entry(library, std::string(name) + std::string(pa_properties_suffix), entry) != LmiResult::ok)
        return std::nullopt;
    std::optional<PaPainterProperties> properties = pa_read_properties(entry);
    damaged = !properties;
    return properties;
}

namespace {

// Without a stored search path the library alone is taken, and the user may choose another.
bool settle_search_path(SysPainterContext& context, std::string_view name, std::string_view library, PaInitMode mode)
{
    if (!pa_read_search_path(context, library, name).empty())
        return true;
    // The only way to a false result: in this mode the user is not asked for a path, and PA_INIT
    // reports failure.
    if (mode == PaInitMode::ask_to_migrate)
        return false;
    const HWND owner = GetActiveWindow();
    if (pl_message_box(
            context, owner, {}, pa_load_string(pa_string::no_search_path_question), MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return true;
    // Cancelling the dialog stores nothing and still returns true, just like answering No to the
    // question.
    if (const std::optional<std::string> chosen = pa_library_list_dialog(context, owner, library, library, false))
        pa_write_search_path(context, library, name, *chosen);
    return true;
}

// Relies on PA_INIT having cleared the current application. The new one is handed to the context
// only after the last check, so an early return leaves none in place.
PaInitResult make_current(SysPainterContext& context, std::string_view name, std::string_view library, PaInitMode mode)
{
    LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!opened)
        return PaInitResult::failed;
    ObContext& objects = pl_object_manager(context);
    auto application = std::make_unique<PaCurrentApplication>();
    bool found = false;
    // Two answers come back: found tells whether the library has the object at all, the return
    // value whether it is in the current format. Found but not current leads to migration, not to
    // failure.
    const bool is_current = OB_IS_VERS2_OBJ(objects, library, std::string(name) + ".apl", &found);
    if (!found)
        return PaInitResult::failed;
    PaInitResult result = PaInitResult::current;
    if (is_current) {
        application->class_id = OB_GLOBAL_REFERENCE_IN_LIB(objects, name, library, class_application);
        if (application->class_id.is_none())
            return PaInitResult::failed;
    } else {
        // Only ask_to_migrate puts the question. In the other mode an application in the older
        // format goes straight on as to_be_migrated.
        if (mode == PaInitMode::ask_to_migrate
            && pl_message_box(context, pl_frame_window(context), {}, pa_load_string(pa_string::migrate_question),
                   MB_YESNO | MB_ICONQUESTION)
                != IDYES)
            return PaInitResult::failed;
        // The class is not looked up for an application still to be migrated, so code that uses
        // the current application must not count on a class id after to_be_migrated.
        application->class_id = {};
        result = PaInitResult::to_be_migrated;
    }
    application->name = name;
    application->library = library;
    // A default library already in the profile is kept here, whereas pa_open_application replaces
    // it each time.
    if (pa_get_default_library(context).empty())
        pa_set_default_library(context, library);

    bool damaged = false;
    // An application without stored properties is normal and gets the defaults. The damaged flag
    // alone tells that case from an unreadable entry.
    const PaPainterProperties properties = pa_load_properties(*opened, name, damaged).value_or(pa_default_properties());
    LMI_CLOSE_LIBRARY(opened);
    if (damaged) {
        pl_message_box(context, pl_frame_window(context), {},
            pl_format(pa_load_string(pa_string::damaged_properties),
                {name, std::string(name) + std::string(pa_properties_suffix)}),
            MB_OK | MB_ICONEXCLAMATION);
        // Damaged properties end the attempt here, while pa_open_application warns and goes on
        // with defaults.
        return PaInitResult::failed;
    }
    application->icon_name = properties.icon_name;
    application->fonts = properties.fonts;
    application->text_color = properties.text_color;
    application->background_color = properties.background_color;
    // Copied out because the next line moves the application into the context, after which the
    // pointer is empty.
    const std::string icon_name = application->icon_name;
    pl_set_current_application(context, std::move(application));

    pa_set_library_list(context, library, name, std::nullopt);
    OB_SET_DEFAULT_APPL(objects, library, name);
    pl_set_frame_application(context, icon_name, name);
    return result;
}

} // namespace

// The search path is settled first, since make_current sets up the library list. The unnamed int
// has no influence on the result.
PaInitResult PA_INIT(SysPainterContext& context, std::string_view name, std::string_view library, int, PaInitMode mode)
{
    pl_set_current_application(context, nullptr);
    if (!settle_search_path(context, name, library, mode))
        return PaInitResult::failed;
    return make_current(context, name, library, mode);
}

namespace {

// Exists for its constructor, which registers the callback during static initialisation. Nothing
// else in the code refers to the object.
const struct ApplicationInit {
    ApplicationInit()
    {
        sys_register_application_init([](SysPainterContext& context, std::string_view name, std::string_view library) {
            // The callback can only say yes or no, so to_be_migrated counts as success. With
            // ask_for_search_path the user may be asked for a path but is not asked about
            // migration.
            return PA_INIT(context, name, library, 0, PaInitMode::ask_for_search_path) != PaInitResult::failed;
        });
    }
} application_init;

} // namespace

} // namespace kv
