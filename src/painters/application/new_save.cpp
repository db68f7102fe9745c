// New, Save and Save As of the application object. A new application is generated, not typed: the
// painter writes its type, its globals and its create and destroy events as source, compiles the
// group and stores it. Beside it the library holds the painter-properties entry, and the profile the
// search path and which application is current.
//
// Save reports success only when the object and its properties entry were both written; otherwise the
// application stays modified, so that closing asks again. A failed Save As puts the record back as it
// was before, name and library included.
#include "painters/application/application_painter.h"

#include "compiler/compiler.h"
#include "frame/application/application.h"
#include "frame/held_objects.h"
#include "frame/objects/object_dialogs.h"
#include "frame/services.h"
#include "library/library.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/object_source.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

#include <fmt/format.h>

namespace kv {
namespace {

// The general text for a failed save. compile_and_store shows it when the group compiled but no
// particular write failure was recorded, and save_as shows it when the group cannot be copied.
constexpr std::string_view save_failed =
    "Save of application failed. Possible causes:\n 1 - Library not found\n 2 - Library can be used in READ mode only";
constexpr std::string_view creation_failed =
    "Creation of library failed. Possible causes:\n 1 - Invalid library name\n 2 - Out of disk space";
// Covers the failures for which no library is named: an entry that cannot be opened or written,
// and, after New or Save As, also a library that cannot be opened.
constexpr std::string_view request_failed = "Request failed. Possible causes:\n 1 - Invalid library name\n 2 - "
                                            "Invalid path name\n 3 - Out of disk space\n 4 - Library can be used in "
                                            "READ mode only";

// A library typed without a suffix gets ".kvl"; only the last component's dot counts.
std::string with_library_suffix(std::string library)
{
    const std::size_t slash = library.find_last_of("/\\");
    const std::size_t dot = library.rfind('.');
    // A dot before the last slash belongs to a directory. In "C:\my.dir\app" the dot is at 5 and
    // the slash at 9, so the result is "C:\my.dir\app.kvl"; "C:\my.dir\app.lib" has its last dot
    // after the slash and stays as typed.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        library += ".kvl";
    return library;
}

// Makes sure that a library can be written before anything is generated into it. Opening is tried
// first, so an existing library is kept with its contents, and only one that does not open goes on
// to creation. False means the user has already been told.
bool make_library(PaSheetData& data, HWND owner, const std::string& library)
{
    if (LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read_write)) {
        // The handle served only as a test. The later steps open the library again by its name, so
        // it must not stay open here.
        LMI_CLOSE_LIBRARY(opened);
        return true;
    }
    if (LMI_CREATE_LIBRARY(library) == LmiResult::ok)
        return true;
    pa_message_box(data, owner, creation_failed, MB_OK | MB_ICONWARNING);
    return false;
}

PaPainterProperties properties_of(const PaApplication& application)
{
    PaPainterProperties properties;
    properties.icon_name = application.icon_name;
    properties.fonts = application.fonts;
    properties.text_color = application.text_color;
    properties.background_color = application.background_color;
    return properties;
}

// The ways in which writing the properties entry can end. no_library stands apart because its
// message can name the library; no_entry also covers properties that could not be turned into
// bytes.
enum class PropertiesFailure { none, no_library, no_entry, short_write };

// Writes the properties under the application's current name and library, so the caller must have
// set both. Once the library is open, each way out closes it again, and nothing is shown to the
// user here; write_properties_reporting turns the result into a message.
PropertiesFailure write_properties(const PaApplication& application)
{
    const std::optional<Bytes> bytes = pa_write_properties(properties_of(application));
    LibraryHandle opened = LMI_OPEN_LIBRARY(application.library, LibraryMode::read_write);
    if (!opened)
        return PropertiesFailure::no_library;
    const std::string entry = application.name + std::string(pa_properties_suffix);
    if (!bytes || LMI_OPEN_ENTRY(*opened, entry, EntryMode::write) != LmiResult::ok) {
        LMI_CLOSE_LIBRARY(opened);
        return PropertiesFailure::no_entry;
    }
    // The count is kept and judged only after the entry and the library are closed, so a short
    // write leaves neither of them open. Success needs both the full pa_properties_size and an
    // entry that closed without error, since closing can fail after a complete write.
    const std::int64_t written = LMI_WRITE_ENTRY(*opened, *bytes);
    const bool stored = LMI_CLOSE_ENTRY(*opened) == LmiResult::ok;
    LMI_CLOSE_LIBRARY(opened);
    return written == static_cast<std::int64_t>(pa_properties_size) && stored ? PropertiesFailure::none
                                                                              : PropertiesFailure::short_write;
}

// after_change is false from pa_save_application and true from pa_change_application, where a
// library that does not open gets the general text instead of the one naming it. The return value
// is true only when the whole entry was stored.
bool write_properties_reporting(PaSheetData& data, bool after_change)
{
    const PaApplication& application = *data.application;
    switch (write_properties(application)) {
    case PropertiesFailure::none:
        return true;
    case PropertiesFailure::no_library:
        if (!after_change) {
            pa_message_box(data, data.sheet_window,
                "Request failed. Possible causes:\n 1 - Library " + application.library
                    + " not found\n 2 - Library can be used in READ mode only",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        break;
    case PropertiesFailure::no_entry:
    case PropertiesFailure::short_write:
        break;
    }
    pa_message_box(data, data.sheet_window, request_failed, MB_OK | MB_ICONWARNING);
    return false;
}

// Compiles the group and stores it; says why when either fails. What it stored is this sheet's own, which
// a later save does not take for another program's.
bool compile_and_store(PaSheetData& data, HWND owner, ObGroupIndex group, std::string_view library,
    std::optional<std::string_view> comments)
{
    SysPainterContext& context = *data.context;
    bool stored = false;
    if (CM_GROUP_COMPILE(*context.compiler, group)) {
        ObContext& objects = *context.ob_context;
        // Cleared before the save, so that a failure read afterwards belongs to this save and not
        // to an earlier one. The more exact message below depends on it.
        objects.write_failure = LmiResult::ok;
        stored = OB_GROUP_SAVE(objects, group, library, comments);
        if (stored)
            sys_note_object_saved(context, library, data.application->name + ".sra");
        else if (objects.write_failure != LmiResult::ok)
            pa_message_box(data, owner,
                fmt::format("Save of application failed: {}.", lmi_result_text(objects.write_failure)),
                MB_OK | MB_ICONWARNING);
        else
            pa_message_box(data, owner, save_failed, MB_OK | MB_ICONWARNING);
    } else {
        SYS_SHOW_COMPILE_ERRORS(context, owner);
    }
    // The list is freed after a successful compile as well, and only after the error window has
    // had its use of it.
    CM_FREE_ERROR_LIST(*context.compiler);
    return stored;
}

// The old application's search path with the new library added, unless it is the same library.
std::string search_path_after_save_as(
    PaSheetData& data, const std::string& old_library, const std::string& old_name, const std::string& library)
{
    const PaApplication& application = *data.application;
    // An edited path that has not been saved yet wins over the stored one. The stored one is read
    // under the old name and library, because the record in data already carries the new ones.
    std::string path = application.edited_search_path ? *application.edited_search_path
                                                      : pa_read_search_path(*data.context, old_library, old_name);
    // With the path "a.kvl;b.kvl", saving from a.kvl to c.kvl gives "a.kvl;b.kvl;c.kvl". Saving to
    // A.KVL leaves the path alone, as case does not count. The separator is added only when the
    // path is not empty and does not already end in one.
    if (!equals_ignoring_case(library, old_library)) {
        if (!path.empty() && path.back() != ';')
            path += ';';
        path += library;
    }
    return path;
}

// The event scripts of the copied class still open with the old name ("on old.open").
void rename_event_scripts(ObContext& objects, ObClassId id, std::string_view old_name, std::string_view new_name)
{
    // The dot is part of the head, so the old name "app" matches "on app.open" but not "on
    // apple.open".
    const std::string old_head = "on " + std::string(old_name) + ".";
    const std::vector<std::string> events = OB_GET_ROUTINE_NAMES(objects, id);
    for (int index = 0; index < static_cast<int>(events.size()); ++index) {
        std::string text = OB_GET_ROUTINE_SRC(objects, id, index);
        if (text.size() < old_head.size()
            || !equals_ignoring_case(std::string_view(text).substr(0, old_head.size()), old_head))
            continue;
        // Only the head is replaced: with "app" saved as "shop", "on app.open" becomes "on
        // shop.open". The rest of the script stays as written, including any use of the old name
        // in it.
        text.replace(0, old_head.size(), "on " + std::string(new_name) + ".");
        OB_STORE_ROUTINE_SRC(objects, id, index, std::move(text));
    }
}

// Builds the class from nothing, under the name and library that pa_change_application has already
// put in the record. It returns false without a message when a declaration fails, while
// compile_and_store reports its own failures. The caller puts the former library list back in
// either case.
bool make_new(PaSheetData& data, HWND owner, const PlSaveSelection& chosen)
{
    SysPainterContext& context = *data.context;
    ObContext& objects = *context.ob_context;
    PaApplication& application = *data.application;
    // The new application starts with its own library as the whole search path. The list is set
    // before the group is declared and compiled, so that both work against the new application's
    // list.
    pa_set_library_list(context, application.library, application.name, application.library);
    const ObGroupIndex group = OB_GROUP_DECLARE(objects, application.library, application.name, class_application);
    if (group == no_group)
        return false;
    const ObClassId class_id = OB_CLASS_DECLARE(objects, group, application.name, class_application);
    if (class_id.is_none())
        return false;
    pa_store_application_source(context, class_id, application.name);
    return compile_and_store(data, owner, group, application.library, chosen.comments);
}

// Copies the old group, renames the class inside the copy, and compiles and stores that copy. The
// record in data already has the new name and library, so whatever concerns the old application is
// taken from before. Until the copy is stored the old group is left alone, and a failure up to
// then frees only the copy.
bool save_as(PaSheetData& data, HWND owner, const PlSaveSelection& chosen, const PaApplication& before)
{
    SysPainterContext& context = *data.context;
    ObContext& objects = *context.ob_context;
    PaApplication& application = *data.application;
    const ObGroupIndex old_group = before.class_id.group;
    const ObGroupIndex copy = OB_COPY_GROUP(objects, old_group, application.name, application.library);
    if (copy == no_group) {
        pa_message_box(data, owner, save_failed, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Inside the copy the class still has its old name, so it is found by that and then renamed.
    // The event scripts and the generated source follow, since both contain the name.
    const ObClassId copied = OB_CLASS_REFERENCE(objects, copy, before.name);
    if (copied.is_none()) {
        ob_free_group_item(objects, copy);
        return false;
    }
    OB_CLASS_RENAME(objects, copied, application.name);
    rename_event_scripts(objects, copied, before.name, application.name);
    pa_store_application_source(context, copied, application.name);
    const std::string path = search_path_after_save_as(data, before.library, before.name, application.library);
    if (!compile_and_store(data, owner, copy, application.library, chosen.comments)) {
        ob_free_group_item(objects, copy);
        return false;
    }
    // Reached only when the copy is safely compiled and stored; from here on the painter works
    // with the new application and lets go of the old group.
    OB_UNLOCK_GROUP(objects, old_group);
    OB_RESTORE_GROUP(objects, old_group);
    // The class is looked up by name and library again instead of keeping the identifier it had in
    // the copy, because compiling and storing can give it another one.
    application.class_id =
        OB_GLOBAL_REFERENCE_IN_LIB(objects, application.name, application.library, class_application);
    // Left as an edited path so that the pa_save_application call that ends the change writes it
    // to the profile under the new name.
    application.edited_search_path = path;
    pa_set_library_list(context, application.library, application.name, path);
    OB_SET_DEFAULT_APPL(objects, application.library, application.name);
    return !application.class_id.is_none();
}

// The lines between the head and the end of a type block: the application's own attributes (its bar
// texts, its MicroHelp, ...), which a save or a rename keeps as they are.
std::string attribute_lines(std::string_view type_text)
{
    // A text without a "global type" line gives an empty result. For "global type app from
    // application", "string a" and "end type", only "string a" comes back, ended with a carriage
    // return and a line feed.
    std::string lines;
    bool in_block = false;
    while (!type_text.empty()) {
        const std::size_t end = type_text.find('\n');
        std::string_view line = type_text.substr(0, end);
        type_text = end == std::string_view::npos ? std::string_view() : type_text.substr(end + 1);
        // The carriage return goes because the line is given a full line end again when it is
        // appended; keeping it would double it at each save.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The trimmed form is only for recognising lines. The line itself is appended with its
        // indentation, and blank lines are dropped.
        const std::string_view bare = trim(line);
        if (!in_block) {
            in_block = starts_with_ignoring_case(bare, "global type ");
            continue;
        }
        if (equals_ignoring_case(bare, "end type"))
            break;
        if (!bare.empty())
            lines.append(line).append("\r\n");
    }
    return lines;
}

std::string_view blocked_text()
{
    return "Cannot change the application or create a new one when another painter is open";
}

} // namespace

// Writes the source of the application's type, globals and two events under the given name,
// replacing what the class held. It stores source only, and compile_and_store must follow. The
// five objects declared as globals are the ones that the create event makes and the destroy event
// frees, so the three lists have to change together.
void pa_store_application_source(SysPainterContext& context, ObClassId class_id, std::string_view name)
{
    ObContext& objects = *context.ob_context;
    const std::string n(name);
    // The present type text is read while the argument is being built, before the store replaces
    // it; that is how the application's own attributes survive. The last line declares a global
    // variable with the same name as the type.
    OB_STORE_SOURCE(objects, class_id,
        "global type " + n + " from application\r\n" + attribute_lines(ob_get_type_text(objects, class_id))
            + "end type\r\nglobal " + n + " " + n);
    OB_INIT_SOURCE(objects, class_id.group,
        "global transaction sqlca\r\nglobal dynamicdescriptionarea sqlda\r\nglobal dynamicstagingarea sqlsa\r\n"
        "global error error\r\nglobal message message\r\n");
    OB_STORE_CREATE_SRC(objects, class_id,
        "on " + n + ".create\r\nappname = \"" + n
            + "\"\r\nsqlca = create transaction\r\nsqlda = create dynamicdescriptionarea\r\n"
              "sqlsa = create dynamicstagingarea\r\nerror = create error\r\nmessage = create message\r\nend on\r\n");
    OB_STORE_DESTROY_SRC(objects, class_id,
        "on " + n
            + ".destroy\r\ndestroy( sqlca )\r\ndestroy( sqlda )\r\ndestroy( sqlsa )\r\ndestroy( error )\r\n"
              "destroy( message )\r\nend on\r\n");
}

// Saves in a fixed order: the class if its scripts changed, then the search path and current
// application in the profile, then the properties entry. The modified mark is cleared only after
// all of it. False comes back for no application, a cancelled dialog or a failed step.
bool pa_save_application(PaSheetData& data)
{
    PaApplication* application = data.application.get();
    if (!application)
        return false;
    SysPainterContext& context = *data.context;
    const PlSaveSelection checked = PL_SAVEOBJECTDLG(
        context, PlObjectType::application, data.sheet_window, application->name, application->library, true);
    if (checked.status == PlSaveStatus::cancelled)
        return false;
    const WaitCursor waiting;
    pa_set_library_list(context, application->library, application->name,
        application->edited_search_path ? std::optional<std::string_view>(*application->edited_search_path)
                                        : std::nullopt);
    bool good = true;
    // The class is compiled only after script changes; a new icon, font or path needs only the
    // later steps. The mark is cleared once the class is stored, so if the properties entry fails
    // afterwards, the next save does not compile again.
    if (application->scripts_changed) {
        pa_store_application_source(context, application->class_id, application->name);
        good = compile_and_store(data, data.sheet_window, application->class_id.group, application->library, {});
        if (good)
            application->scripts_changed = false;
    }
    if (!good)
        return false;
    // An edited path moves to the stored one and is then no longer pending. Without an edit an
    // existing profile path is kept, and an empty one is filled with the application's own
    // library.
    if (application->edited_search_path) {
        pa_write_search_path(context, application->library, application->name, *application->edited_search_path);
        application->stored_search_path = *application->edited_search_path;
        application->edited_search_path.reset();
    } else if (pa_read_search_path(context, application->library, application->name).empty()) {
        pa_write_search_path(context, application->library, application->name, application->library);
    }
    pa_set_default_library(context, application->library);
    pa_make_current(context, *application);
    SYS_SET_CURRENT_APPLICATION(context, application->icon_name, application->name);
    pa_set_application_keys(context, application->name, application->library);
    if (!write_properties_reporting(data, false))
        return false;
    application->modified = false;
    pl_notify_saved(context, PlObjectType::application, checked);
    pa_refresh_entry_info(data);
    return true;
}

// Serves both New and Save As: it asks for a name and library, fills the record, then has make_new
// or save_as build the class. True means that the class was built and stored; the result of the
// closing save is not part of the answer.
bool pa_change_application(PaSheetData& data, HWND owner, PaNewMode mode)
{
    SysPainterContext& context = *data.context;
    if (pa_another_painter_has_an_object_open(context)) {
        pa_message_box(data, owner, blocked_text(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (mode == PaNewMode::save_as && !data.application)
        return false;
    data.new_mode = mode;
    // Save As works on the existing record and keeps a copy for going back, while New moves the
    // old record aside and starts an empty one. For New this can be null, when the painter had no
    // application.
    std::unique_ptr<PaApplication> previous;
    if (mode == PaNewMode::save_as) {
        previous = std::make_unique<PaApplication>(*data.application);
    } else {
        previous = std::move(data.application);
        data.application = std::make_unique<PaApplication>();
        const PaPainterProperties defaults = pa_default_properties();
        data.application->fonts = defaults.fonts;
        data.application->text_color = GetSysColor(COLOR_WINDOWTEXT);
        data.application->background_color = GetSysColor(COLOR_WINDOW);
    }
    // For New the former record is moved back, which destroys the new one; for Save As its
    // contents are copied back into the same object. As references to the new record may then be
    // dead, the result is returned at once wherever this is called.
    const auto give_up = [&] {
        if (mode == PaNewMode::new_application)
            data.application = std::move(previous);
        else
            *data.application = *previous;
        pa_check_application(data, owner);
        return false;
    };
    const PlSaveSelection chosen =
        PL_SAVEOBJECTDLG(context, PlObjectType::application, owner, std::nullopt, std::nullopt, false);
    if (chosen.status != PlSaveStatus::saved || chosen.name.empty())
        return give_up();
    PaApplication& application = *data.application;
    application.name = chosen.name;
    application.library = with_library_suffix(chosen.library);
    if (!make_library(data, owner, application.library))
        return give_up();
    const WaitCursor waiting;
    application.library_just_chosen = true;
    const bool made =
        mode == PaNewMode::new_application ? make_new(data, owner, chosen) : save_as(data, owner, chosen, *previous);
    if (!made) {
        // make_new has set the library list to the new application, so the former list is put
        // back. This must come before give_up, which moves previous away; with no previous
        // application the names are empty.
        if (mode == PaNewMode::new_application)
            pa_set_library_list(context, previous ? previous->library : std::string(),
                previous ? previous->name : std::string(), std::nullopt);
        return give_up();
    }
    // The former application is freed only now that the new one is stored and its properties are
    // written. Its path is its own library alone, handed on as an edited path for the save below.
    if (write_properties_reporting(data, true)) {
        if (mode == PaNewMode::new_application) {
            application.class_id = OB_GLOBAL_REFERENCE_IN_LIB(
                *context.ob_context, application.name, application.library, class_application);
            application.edited_search_path = application.library;
            pa_free_application(context, std::move(previous));
        }
    }
    application.modified = true;
    pa_save_application(data);
    SetWindowText(data.painter_window, "Application - " + application.name);
    pa_update_script_button(data);
    pa_refresh_list(data);
    return true;
}

} // namespace kv
