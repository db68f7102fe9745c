// Opening, deleting, copying, moving and regenerating entries. Gridforms and queries are plain
// entries of the library manager; the other kinds are groups of the object manager, which keeps
// their compiled and source entries together.
#include "painters/library/operations.h"
#include "painters/library/source_management.h"
#include "painters/library/strings.h"

#include "compiler/compiler.h"
#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/held_objects.h"
#include "frame/messages.h"
#include "frame/objects/environment.h"
#include "frame/objects/library_helpers.h"
#include "frame/objects/object_dialogs.h"
#include "frame/objects/object_kinds.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "gf/definition/language.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/source_entry.h"
#include "platform/kernel/text.h"
#include "platform/user/message_box.h"
#include "typedefs/ids.h"

#include <algorithm>

namespace kv {
namespace {

// Compares lower-cased copies, so names and library paths that differ only in case count as the
// same.
bool same_text(std::string_view a, std::string_view b)
{
    return AnsiLower(a) == AnsiLower(b);
}

// Gives the class that OB_DELETE_GROUP_WITH_NAME needs to find a group. Gridforms and queries have
// no case here and would come out as windows, so pl_delete_entries handles them before it asks.
ObTypeWord object_class(PlTreeKind kind)
{
    switch (kind) {
    case PlTreeKind::application:
        return class_application;
    case PlTreeKind::function:
        return class_function;
    case PlTreeKind::menu:
        return class_menu;
    case PlTreeKind::structure:
        return class_structure;
    case PlTreeKind::user_object:
        return class_user_object;
    default:
        return class_window;
    }
}

// Name and library must both match: an application of the same name in another library is not the
// current one. With no application set, nothing matches.
bool is_current_application(const PlRun& run, const PlChosenEntry& chosen)
{
    const auto& application = run.context.application;
    return chosen.entry.kind == PlTreeKind::application && application
        && same_text(application->name, chosen.entry.name) && same_text(application->library, chosen.library);
}

// What pl_open_entry hands to sys_open_object for a kind: the painter's entry name and the mode it
// is started with.
struct PainterEntry {
    PlTreeKind kind;
    std::string_view entry;
    int mode;
};
// Rows are found by kind, so their order does not matter. A kind without a row, such as
// other_entry, has no painter and pl_open_entry returns an empty window for it.
constexpr PainterEntry painter_entries[] = {
    {PlTreeKind::application, "PA_CREATE", 1012},
    {PlTreeKind::gridform, "DAV_CREATE", 0},
    {PlTreeKind::function, "PS_CREATE", 1015},
    {PlTreeKind::menu, "PM_CREATE", 1014},
    {PlTreeKind::query, "PDV_CREATE", 1029},
    {PlTreeKind::structure, "PST_CREATE", 1022},
    {PlTreeKind::user_object, "PU_CREATE", 1024},
    {PlTreeKind::window, "PW_CREATE", 1013},
};

// Shows the entry being worked on as library(name), for example "app.lib(w_main)". The text stays
// until the next entry, or until PlIdleAtEnd replaces it.
void status(PlRun& run, int text, const PlChosenEntry& chosen)
{
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), text, 0, {chosen.library + "(" + chosen.entry.name + ")"});
}

} // namespace

// Putting the idle text back in a destructor covers every way out, including the early returns in
// pl_copy_move_entries. The object must be a named local, since a temporary would reset the text
// at once.
PlIdleAtEnd::~PlIdleAtEnd()
{
    SYS_SET_STATUS_TEXT(&context_, {}, 150);
}

// Libraries are kept in lower case, so one library spelled in two ways is noted once. Whoever
// looks one up must lower its name too, as pl_import_file does.
void PlRun::note_changed(std::string_view library)
{
    changed.insert(AnsiLower(library));
}

// Returns the button pressed, which callers compare with IDYES, IDNO or IDCANCEL.
int pl_message(PlRun& run, int text, unsigned style, std::initializer_list<std::string> arguments)
{
    std::vector<SysTextArg> values(arguments.begin(), arguments.end());
    std::string message = pl_painter_text(text);
    std::string formatted;
    // Each number of arguments has its own call. The default case passes the first two, so a third
    // argument would be dropped.
    switch (values.size()) {
    case 0:
        formatted = sys_format_text(message);
        break;
    case 1:
        formatted = sys_format_text(message, {values[0]});
        break;
    default:
        formatted = sys_format_text(message, {values[0], values[1]});
        break;
    }
    return MessageBox(run.owner, formatted, pl_painter_text(pl_text_caption), style);
}

// True means that the user has already been told why, so callers skip the entry without a message
// of their own.
bool pl_name_refused(PlRun& run, std::string name, PlTreeKind kind, std::string_view library)
{
    using enum PlObjectType;
    // A name with "@" in it is let through without the check.
    if (name.find('@') != std::string::npos)
        return false;
    // The tree kind is turned into an object type by way of the type letter both share: a query
    // gives 'q', which picks the type whose letter is 'q'.
    constexpr PlObjectType kinds[] = {application, gridform, function, menu, structure, user_object, window, query};
    const auto type = std::ranges::find(kinds, pl_kind_letter(kind), pl_type_letter);
    if (type == std::end(kinds))
        return false;
    const PlNameCheck check = pl_check_object_name(run.context, *type, name, library);
    if (check)
        return false;
    pl_message_box(run.context, run.owner, pl_painter_text(pl_text_caption), pl_name_refusal_text(check, name),
        MB_OK | MB_ICONEXCLAMATION);
    return true;
}

HWND pl_open_entry(SysPainterContext& context, HWND owner, const PlChosenEntry& chosen)
{
    // This comes before the checks below, so the default library stays changed even when the entry
    // is then not opened.
    if (pl_is_in_library_list(context, chosen.library))
        pl_set_default_library(context, chosen.library);
    const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
    if (LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read)) {
        // The check takes the source suffix without its period: "w_main.srw" gives "srw".
        const bool may = pl_check_open(
            context, owner, *library, chosen.entry.name, source.substr(source.rfind('.') + 1), nullptr, true);
        // Closed before the answer is looked at, so the handle is held neither on refusal nor
        // while the painter starts.
        LMI_CLOSE_LIBRARY(library);
        if (!may)
            return {};
    }
    const auto painter = std::ranges::find(painter_entries, chosen.entry.kind, &PainterEntry::kind);
    if (painter == std::end(painter_entries))
        return {};
    // Another application may not be opened while any group is locked; opening the current one
    // again is allowed.
    if (chosen.entry.kind == PlTreeKind::application && context.ob_context) {
        PlRun run{context, owner};
        if (!is_current_application(run, chosen) && OB_IS_ANY_GROUP_LOCKED(*context.ob_context)) {
            pl_message(run, 7043, MB_OK | MB_ICONEXCLAMATION);
            return {};
        }
    }
    // Passed by address, so the request has to live until sys_open_object returns.
    const PlObjectRequest request{chosen.entry.name, chosen.library};
    return sys_open_object(context, painter->entry, {}, painter->mode, &request, source);
}

PlGoOn pl_delete_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    const std::string user = pl_get_user_id(run.context);
    PlGoOn result = PlGoOn::go_on;
    for (const PlChosenEntry& chosen : entries) {
        status(run, pl_text_deleting, chosen);
        const int may = pl_check_overwrite(run, pl_text_op_delete, user,
            pl_source_entry_of(chosen.entry.name, chosen.entry.kind), chosen.library, true, true);
        // The answers are about the run, not this entry: No ends it, Yes leaves this entry alone
        // and goes on with the next. Any other answer lets the deletion proceed.
        if (may == IDNO) {
            result = PlGoOn::stop;
            break;
        }
        if (may == IDYES)
            continue;
        // The current application is not deleted whatever the answer; Yes only goes on to the
        // other entries.
        if (is_current_application(run, chosen)) {
            if (pl_message(run, pl_text_delete_current_application, MB_YESNO | MB_ICONQUESTION) == IDNO) {
                result = PlGoOn::stop;
                break;
            }
            continue;
        }
        if (run.confirm_delete) {
            // No is the default button, so pressing Enter keeps the entry. No skips this one,
            // Cancel ends the run.
            const int answer = pl_message(
                run, pl_text_delete_entry, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, {chosen.entry.name});
            if (answer == IDCANCEL) {
                result = PlGoOn::stop;
                break;
            }
            if (answer == IDNO)
                continue;
        }
        // These count library entries, not objects. A gridform has two, so it can end with done 1
        // and failed 1: its library is noted as changed and the failure is still reported.
        int done = 0;
        int failed = 0;
        if (chosen.entry.kind == PlTreeKind::gridform || chosen.entry.kind == PlTreeKind::query) {
            if (LibraryHandle library = LMI_OPEN_LIBRARY(chosen.library, LibraryMode::read_write)) {
                // Only a gridform has a compiled entry to delete; for a query pl_compiled_entry
                // gives an empty name.
                if (chosen.entry.kind == PlTreeKind::gridform)
                    ++(LMI_DELETE_ENTRY(*library, pl_compiled_entry(chosen.entry.name, chosen.entry.kind))
                                == LmiResult::ok
                            ? done
                            : failed);
                ++(LMI_DELETE_ENTRY(*library, pl_source_entry_of(chosen.entry.name, chosen.entry.kind)) == LmiResult::ok
                        ? done
                        : failed);
                LMI_CLOSE_LIBRARY(library);
            } else {
                failed = 2;
            }
        } else if (run.context.ob_context
            && OB_DELETE_GROUP_WITH_NAME(
                *run.context.ob_context, chosen.library, chosen.entry.name, object_class(chosen.entry.kind))) {
            ++done;
        } else {
            ++failed;
        }
        if (done > 0)
            run.note_changed(chosen.library);
        // Any answer but Yes stops, so that No does not go on deleting.
        if (failed > 0 && pl_message(run, pl_text_delete_failed, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) {
            result = PlGoOn::stop;
            break;
        }
    }
    return result;
}

PlGoOn pl_copy_move_entries(
    PlRun& run, PlTransfer transfer, const std::vector<PlChosenEntry>& entries, std::string_view destination)
{
    const PlIdleAtEnd idle(run.context);
    const bool move = transfer == PlTransfer::move;
    const int status_text = move ? pl_text_moving : pl_text_copying;
    const int operation = move ? pl_text_op_move : pl_text_op_copy;
    const std::string user = pl_get_user_id(run.context);
    for (const PlChosenEntry& chosen : entries) {
        status(run, status_text, chosen);
        const std::string source = pl_source_entry_of(chosen.entry.name, chosen.entry.kind);
        // The destination is checked first. A move also takes the entry out of its own library, so
        // that one is checked too, but only once the destination has passed with 1.
        int may = pl_check_overwrite(run, operation, user, source, destination, true, true);
        if (may == 1 && move)
            may = pl_check_overwrite(run, operation, user, source, chosen.library, true, true);
        if (may == IDNO)
            return PlGoOn::stop;
        // Yes skips just this entry, as does a name that the destination refuses, which
        // pl_name_refused has already reported.
        if (may == IDYES || pl_name_refused(run, chosen.entry.name, chosen.entry.kind, destination))
            continue;
        int failure = move ? pl_text_move_failed : pl_text_copy_failed;
        int done = 0;
        int failed = 0;
        // What the library said, when it said why.
        LmiResult why = LmiResult::ok;
        // An object's entries go together, so that a failure leaves each library its old pair.
        const auto transfer_entries = [&](const std::vector<LmiTransferredEntry>& names) {
            const LmiResult result = move ? lmi_move_entries(names, chosen.library, destination)
                                          : lmi_copy_entries(names, chosen.library, destination);
            // One call carries all the names, so a gridform's pair counts as a single success or
            // failure.
            ++(result == LmiResult::ok ? done : failed);
            why = result;
        };
        // Only a move is refused, since a copy leaves the current application where it is. The
        // reason stays ok, so the question at the end uses this text.
        if (move && is_current_application(run, chosen)) {
            failure = pl_text_move_current_application;
            ++failed;
        } else if (chosen.entry.kind == PlTreeKind::gridform) {
            transfer_entries({{pl_compiled_entry(chosen.entry.name, chosen.entry.kind)}, {source}});
        } else if (chosen.entry.kind == PlTreeKind::query) {
            transfer_entries({{source}});
        } else if (!run.context.ob_context || same_text(chosen.library, destination)) {
            // Without an object manager, or onto its own library, a group is not transferred; no
            // reason is set, so the general failure text is shown.
            ++failed;
        } else {
            const std::string compiled = pl_compiled_entry(chosen.entry.name, chosen.entry.kind);
            ObContext& objects = *run.context.ob_context;
            // Cleared first, so that a reason left by an earlier entry is not given for this one.
            objects.write_failure = LmiResult::ok;
            const bool ok = move ? OB_MOVE_GROUP_WITH_NAME(objects, compiled, chosen.library, destination)
                                 : OB_COPY_GROUP_WITH_NAME(objects, compiled, chosen.library, destination);
            ++(ok ? done : failed);
            why = ok ? LmiResult::ok : objects.write_failure;
        }
        // When the reason is known it is shown in place of the general text. Setting the count to
        // zero afterwards keeps the second question below from asking again about the same
        // failure.
        if (failed > 0 && why != LmiResult::ok) {
            if (pl_message(run, move ? pl_text_move_failed_because : pl_text_copy_failed_because,
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {std::string(lmi_result_text(why))})
                != IDYES)
                return PlGoOn::stop;
            failed = 0;
        }
        // A copy changes only the destination, a move both libraries.
        if (done > 0) {
            run.note_changed(destination);
            if (move)
                run.note_changed(chosen.library);
        }
        if (failed > 0 && pl_message(run, failure, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return PlGoOn::stop;
    }
    return PlGoOn::go_on;
}

// Rebuilds a gridform's compiled entry from its ".srd" source in the same library. Both
// pl_regenerate_entries and the import in export_import.cpp use it.
bool PL_DLGREGENGF(SysPainterContext& context, std::string_view library, std::string_view compiled_entry)
{
    std::string source;
    {
        // The inner block ends the handle's life before GFSAVELIBRARY is given the same library by
        // name.
        LibraryHandle handle = LMI_OPEN_LIBRARY(library, LibraryMode::read);
        if (!handle)
            return false;
        const std::string name(compiled_entry.substr(0, compiled_entry.rfind('.')));
        if (lmi_load_entry(*handle, name + ".srd", source) != LmiResult::ok)
            return false;
    }
    // Source may be stored with its terminating zero.
    if (const auto end = source.find('\0'); end != std::string::npos)
        source.resize(end);
    const GfHandle definition = GFCOMPILE(source, nullptr, context.ob_context.get());
    // A source that does not compile gives no definition, and then nothing is saved.
    return definition && GFSAVELIBRARY(*definition, library, compiled_entry);
}

PlGoOn pl_regenerate_entries(PlRun& run, const std::vector<PlChosenEntry>& entries)
{
    const PlIdleAtEnd idle(run.context);
    // Without an object manager the run stops before the first entry, gridforms included.
    if (!run.context.ob_context)
        return PlGoOn::stop;
    ObContext& objects = *run.context.ob_context;
    const ObModeScope mode(objects, ObContextMode::Compile);
    int compiled_since_clearing = 0;
    PlGoOn result = PlGoOn::go_on;
    for (const PlChosenEntry& chosen : entries) {
        status(run, pl_text_regenerating, chosen);
        // Compiling brings groups into memory, so the unlocked ones are cleared now and then:
        // after 26 compiles the count is above 25, and the next entry starts with a clearing.
        // Gridforms and queries do not add to the count.
        if (compiled_since_clearing > 25) {
            OB_CLEAR_UNLOCKED_GROUPS(objects);
            compiled_since_clearing = 0;
        }
        int failure = 0;
        const std::string compiled = pl_compiled_entry(chosen.entry.name, chosen.entry.kind);
        if (chosen.entry.kind == PlTreeKind::gridform) {
            if (!PL_DLGREGENGF(run.context, chosen.library, compiled))
                failure = pl_text_regenerate_failed;
        } else if (chosen.entry.kind == PlTreeKind::query) {
        } else if (const ObGroupIndex group = OB_IS_GROUP_IN_MEMORY(objects, chosen.library, compiled);
            group != no_group && OB_IS_GROUP_LOCKED(objects, group)) {
            // A group locked in memory is in use, so it is reported and not compiled.
            failure = pl_text_entry_in_painter;
        } else if (!pl_is_in_library_list(run.context, chosen.library)) {
            failure = pl_text_not_in_library_list;
        } else {
            ++compiled_since_clearing;
            if (!OB_COMPILE_LIB_ENTRY(objects, chosen.library, compiled)) {
                // This text stands when the compiler has listed no errors. If it has, they are
                // shown first and the failure becomes one of compiling.
                failure = pl_text_regenerate_io_failed;
                if (run.context.compiler && !CM_GET_ERROR_LIST(*run.context.compiler).empty()) {
                    sys_show_entry_compile_errors(run.context, run.owner);
                    failure = pl_text_regenerate_failed;
                }
            }
            // Freed after each entry, successful or not, since the test above takes a list that is
            // not empty as this entry's errors. It must come after the errors are shown.
            if (run.context.compiler)
                CM_FREE_ERROR_LIST(*run.context.compiler);
        }
        // A query has nothing to compile and arrives here with no failure, so its library is noted
        // as changed as well.
        if (failure == 0) {
            run.note_changed(chosen.library);
            continue;
        }
        if (pl_message(run, failure, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            result = PlGoOn::stop;
            break;
        }
    }
    // The loop leaves by break rather than return so that this last clearing also happens when the
    // user stops.
    OB_CLEAR_UNLOCKED_GROUPS(objects);
    return result;
}

} // namespace kv
