/*
 * Brings the objects of the current application's libraries to the newer form and compiles them
 * again, either directly or from a dialog. pl_migrate builds one ordered list, walks it twice in
 * conversion_pass, compiles the application and, unless the user stopped a conversion, walks it
 * once more in regeneration_pass. The passes clear unlocked groups at intervals, ask the user
 * after a failure and note changed libraries in the PlRun. PL_MIGRATEBOXPROC makes a new PlRun for
 * each confirmed OK and merges its changes into MigrateState, from which pl_migrate_dialog returns
 * them.
 */
#include "painters/library/dialogs/migration.h"
#include "painters/library/strings.h"

#include "compiler/compiler.h"
#include "frame/context.h"
#include "frame/current_application.h"
#include "frame/objects/control_kit.h"
#include "frame/objects/environment.h"
#include "frame/objects/object_list.h"
#include "frame/services.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/compile_list.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/migration.h"
#include "objmgr/source_entry.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"
#include "typedefs/ids.h"

#include <fmt/core.h>

namespace kv {
namespace {

// The last letter of the source suffix picks the kind: "m_main.srm" gives the menu m_main,
// "w_main.srw" the window w_main. Other letters, and names of three characters or fewer, count as
// windows too.
std::string compiled_of(std::string_view source_entry)
{
    const std::string name(source_entry.substr(0, source_entry.rfind('.')));
    const auto kind = source_entry.size() > 3 ? source_entry.back() : 'w';
    PlTreeKind tree = PlTreeKind::window;
    switch (kind) {
    case 'a':
        tree = PlTreeKind::application;
        break;
    case 'd':
        tree = PlTreeKind::gridform;
        break;
    case 'f':
        tree = PlTreeKind::function;
        break;
    case 'm':
        tree = PlTreeKind::menu;
        break;
    case 's':
        tree = PlTreeKind::structure;
        break;
    case 'u':
        tree = PlTreeKind::user_object;
        break;
    default:
        break;
    }
    return pl_compiled_entry(name, tree);
}

bool is_gridform(std::string_view source_entry)
{
    return source_entry.ends_with(".srd");
}

// Shows progress as the library and the bare name, for example "sales.kvl(w_main)" for w_main.srw.
void status(PlRun& run, int text, const ObCompileListEntry& entry)
{
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), text, 0,
        {fmt::format("{}({})", entry.library, entry.source_entry.substr(0, entry.source_entry.rfind('.')))});
}

// A failure of one object; false when the user stops.
bool failed(PlRun& run, int with_messages, int without)
{
    CmContext* compiler = run.context.compiler.get();
    // Compile errors are shown first and switch the question to with_messages; with an empty error
    // list the question stays the one in without.
    int text = without;
    if (compiler && !CM_GET_ERROR_LIST(*compiler).empty()) {
        sys_show_entry_compile_errors(run.context, run.owner);
        text = with_messages;
    }
    return pl_message(run, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// False means that the user chose to stop. Entries that already test as the newer form are passed
// over, so a second run over the same list works on those that still test as old.
bool conversion_pass(PlRun& run, const std::vector<ObCompileListEntry>& list, int text, int threshold)
{
    ObContext& objects = *run.context.ob_context;
    int since_clearing = 0;
    for (const ObCompileListEntry& entry : list) {
        // With a threshold of 25 the unlocked groups are cleared once 26 conversions have been
        // tried, before the next entry. Skipped entries don't count.
        if (since_clearing > threshold) {
            OB_CLEAR_UNLOCKED_GROUPS(objects);
            since_clearing = 0;
        }
        status(run, text, entry);
        // Gridforms take no part in the conversion; regeneration_pass handles them.
        if (is_gridform(entry.source_entry))
            continue;
        const std::string compiled = compiled_of(entry.source_entry);
        bool found = false;
        // The call itself sets found, so found has to be tested after it. An entry that isn't
        // found is skipped without a question.
        if (OB_IS_VERS2_OBJ(objects, entry.library, compiled, &found) || !found)
            continue;
        ++since_clearing;
        // The types are compiled only when the source was converted.
        const bool converted = OB_CONVERT_TO_VER2_SOURCE(objects, entry.library, compiled)
            && OB_COMPILE_LIB_TYPEDEFS(objects, entry.library, compiled);
        // Noted on failure too, because the conversion may have gone through before compiling the
        // types failed.
        run.note_changed(entry.library);
        const bool go_on = converted || failed(run, pl_text_conversion_failed, pl_text_conversion_io_failed);
        // Comes after failed, which shows these errors, and before the next entry, whose failure
        // would otherwise be reported with them.
        if (run.context.compiler)
            CM_FREE_ERROR_LIST(*run.context.compiler);
        if (!go_on)
            return false;
    }
    return true;
}

bool regeneration_pass(PlRun& run, const std::vector<ObCompileListEntry>& list)
{
    ObContext& objects = *run.context.ob_context;
    int since_clearing = 0;
    for (const ObCompileListEntry& entry : list) {
        if (since_clearing > 30) {
            OB_CLEAR_UNLOCKED_GROUPS(objects);
            since_clearing = 0;
        }
        status(run, pl_text_regenerating, entry);
        const std::string compiled = compiled_of(entry.source_entry);
        bool done = true;
        int text = 0;
        // A Gridform goes through its own regeneration instead of the compile call, and it doesn't
        // count towards the next clearing.
        if (is_gridform(entry.source_entry)) {
            done = PL_DLGREGENGF(run.context, entry.library, compiled);
            text = pl_text_regenerate_failed;
        } else if (const ObGroupIndex group = OB_IS_GROUP_IN_MEMORY(objects, entry.library, compiled);
            group != no_group && OB_IS_GROUP_LOCKED(objects, group)) {
            // The entry's group is in memory and locked, so compiling isn't tried; the user is
            // asked whether to go on without it.
            done = false;
            text = pl_text_entry_in_painter;
        } else {
            ++since_clearing;
            done = OB_COMPILE_LIB_ENTRY(objects, entry.library, compiled);
        }
        // Unlike in conversion_pass, a library is noted only when the entry was done.
        bool go_on = true;
        if (done)
            run.note_changed(entry.library);
        else
            go_on = text == pl_text_entry_in_painter
                ? pl_message(run, text, MB_YESNO | MB_ICONQUESTION) == IDYES
                : failed(run, pl_text_regenerate_failed, pl_text_regenerate_io_failed);
        if (run.context.compiler)
            CM_FREE_ERROR_LIST(*run.context.compiler);
        if (!go_on)
            return false;
    }
    return true;
}

} // namespace

bool pl_migrate(PlRun& run)
{
    // Without an object context nothing is done, which the caller sees as a stopped run.
    if (!run.context.ob_context)
        return false;
    ObContext& objects = *run.context.ob_context;
    SYS_SET_STATUS_TEXT(&run.context, pl_painter_module(), pl_text_inspecting);
    // Every object, not only those out of date: each is converted if need be and compiled again.
    const std::vector<ObCompileListEntry> list =
        OB_BUILD_ORDERED_COMPILE_LIST(objects, ObCompileListScope::every_object);
    bool ran = false;
    {
        // Destroyed at the end of this block, so the class lookup further down runs after it.
        const ObModeScope compiling(objects, ObContextMode::Compile);
        ran = conversion_pass(run, list, pl_text_converting_1, 25);
        OB_CLEAR_UNLOCKED_GROUPS(objects);
        // A stop in the first pass skips the second, and later the regeneration, through ran.
        ran = ran && conversion_pass(run, list, pl_text_converting_2, 30);
        OB_CLEAR_UNLOCKED_GROUPS(objects);
        if (const auto& application = run.context.application) {
            // The application is compiled ahead of the other entries, also after a stop. Failure
            // here raises no question and leaves ran as it was.
            if (OB_COMPILE_LIB_ENTRY(objects, application->library, application->name + ".apl"))
                run.note_changed(application->library);
            if (run.context.compiler)
                CM_FREE_ERROR_LIST(*run.context.compiler);
        }
        ran = ran && regeneration_pass(run, list);
        OB_CLEAR_UNLOCKED_GROUPS(objects);
    }
    // An application without a class identifier gets one now, provided its entry tests as the
    // newer form. PL_MIGRATEBOXPROC looks at that identifier to decide whether the dialog may
    // simply close.
    if (ran)
        if (const auto& application = run.context.application; application && application->class_id.is_none()
            && OB_IS_VERS2_OBJ(objects, application->library, application->name + ".apl"))
            application->class_id =
                OB_GLOBAL_REFERENCE_IN_LIB(objects, application->name, application->library, class_application);
    SYS_SET_STATUS_TEXT(&run.context, {}, 150);
    return ran;
}

namespace {

enum : int { libraries_list = 6862 };

// Lives on the stack of pl_migrate_dialog while the dialog runs and gathers the changes of
// repeated runs.
struct MigrateState {
    SysPainterContext& context;
    HWND sheet;
    std::set<std::string> changed; // libraries, lower-cased
};

// Having no application at all doesn't count as unresolved; one that is set but has no class does.
bool application_unresolved(const SysPainterContext& context)
{
    return context.application && context.application->class_id.is_none();
}

// Asked when the application could not be made current: choose another, leave, or stay.
void end_question(HWND dialog, MigrateState& state)
{
    PlRun run{state.context, dialog};
    switch (pl_message(run, pl_text_not_migrated, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        EndDialog(dialog, IDCANCEL);
        // Posted, not sent, so the sheet closes after this procedure has returned and the dialog
        // is finished with it.
        PostMessage(state.sheet, WM_CLOSE);
        // Dropped before the frame gets to the command posted next, so the frame finds no current
        // application.
        state.context.application.reset();
        PostMessage(state.context.frame, WM_COMMAND, 1000);
        break;
    case IDNO:
        EndDialog(dialog, IDCANCEL);
        PostMessage(state.context.frame, WM_CLOSE);
        break;
    // Cancel leaves the dialog up, and the migration can be run again.
    default:
        break;
    }
}

LRESULT PL_MIGRATEBOXPROC(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetProp(dialog, "PLMIGRATE", lParam);
        auto& state = *from_lparam<MigrateState>(lParam);
        pl_init_dialog(state.context, dialog);
        if (state.context.ob_context)
            for (const std::string& library : OB_GET_LIBLIST(*state.context.ob_context))
                SendDlgItemMessage(dialog, libraries_list, LB_ADDSTRING, 0, to_lparam(library.c_str()));
        return true;
    }
    auto* state = from_lparam<MigrateState>(GetProp(dialog, "PLMIGRATE"));
    if (!state || message != WM_COMMAND)
        return false;
    switch (LOWORD(wParam)) {
    case IDOK: {
        PlRun run{state->context, dialog};
        if (pl_message(run, pl_text_back_up_first, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return true;
        const bool ran = pl_migrate(run);
        // Merged before the outcome is looked at, since a stopped run may have changed libraries
        // as well. After a stop the dialog stays open for another try.
        state->changed.merge(run.changed);
        if (!ran)
            return true;
        if (application_unresolved(state->context))
            end_question(dialog, *state);
        else
            EndDialog(dialog, IDOK);
        return true;
    }
    case pl_control::help_button:
        KV_HelpForDialog(&state->context, pl_painter_module(), pl_text_help_migration);
        return true;
    case IDCANCEL:
        // Cancel doesn't get round the question: with an unresolved application the dialog ends
        // only through one of its answers.
        if (application_unresolved(state->context))
            end_question(dialog, *state);
        else
            EndDialog(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

std::set<std::string> pl_migrate_dialog(SysPainterContext& context, HWND sheet)
{
    using namespace dlg;
    const DialogTemplate dialog{"Migrate Current Application From 2.0 to 3.0",
        with_buttons(captioned("Libraries to be migrated:", list(libraries_list).width(60).lines(8)),
            {ok(), cancel(), button(pl_control::help_button, "&Help")})};
    MigrateState state{context, sheet};
    pl_dialog_box_param(dialog, sheet, PL_MIGRATEBOXPROC, to_lparam(&state));
    SYS_RESET_TOOLBAR(context, sheet);
    // A member isn't moved by a plain return, hence the move. The set is returned however the
    // dialog ended, so Cancel after a stopped run still reports what that run changed.
    return std::move(state.changed);
}

} // namespace kv
