#include "rtfunc/windows/application.h"

#include "common/trace.h"
#include "library/library.h"
#include "objmgr/classes.h"
#include "objmgr/context.h"
#include "objmgr/executable.h"
#include "objmgr/global_search.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/linker.h"
#include "objmgr/variables.h"
#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/system.h"
#include "rtfunc/windows/events.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kv {
namespace {

bool has_debug_switch(std::string_view command_line)
{
    const std::string upper = ascii_upper(command_line);
    return upper.find("/KVDEBUG") != std::string::npos || upper.find("-KVDEBUG") != std::string::npos;
}

std::shared_ptr<ObTrace> trace_for(std::string_view path, std::string_view command_line)
{
    auto trace = std::make_shared<ObTrace>();
    if (has_debug_switch(command_line)) {
        path.remove_suffix(path_extension(path).size());
        ob_trace_set_outfile(*trace, native_path(std::string(path) + ".dbg"));
        ob_trace_add_channel(*trace, trace_calls);
        ob_trace_add_channel(*trace, trace_lines);
        trace->show_channel = false;
        ob_trace_on(*trace);
    }
    return trace;
}

ObInstanceRef global_object(ObContext& objects, std::string_view name)
{
    const OtValue* variable = OB_GET_GLOBAL_VAR_DATA(objects, name);
    return variable && variable->is_object() ? variable->instance_ref() : no_instance;
}

// Whether the file delivers a window, so that the run opens its display as it starts, to have it ready by then.
// Whether the dynamic libraries beside an executable do is known only once they are listed. A run that shows no
// window still opens the display for a message box or a dialog, when it shows one.
bool delivers_windows(Library& file)
{
    std::vector<LmiEntryInfo> windows;
    return LMI_LIST_ENTRIES(file, "*" + ob_entry_name({}, class_window), windows) == LmiResult::ok && !windows.empty();
}

void stop_idle_timer(FnWindowContext& context)
{
    if (context.idle.timer != 0)
        KillTimer({}, std::exchange(context.idle.timer, 0));
}

void reset_for_new_pass(FnWindowContext& context)
{
    stop_idle_timer(context);
    context.restart = context.loop_is_ending = context.menu_popup = context.events_suppressed = false;
    context.active = true;
    context.start_tick = GetTickCount();
    context.dde_timeout = default_dde_timeout;
    context.random_seed = 1;
    context.posted_events.waiting.clear();
    context.drag.reset();
    context.frame_toolbar.reset();
}

} // namespace

int FN_RUNEXECUTABLE(std::string_view path, std::string_view command_line, int show, HICON icon)
{
    const auto objects = OB_MGR_INIT(trace_for(path, command_line));
    OB_SET_MODE(*objects, ObContextMode::Deployed);
    const auto run = RT_INIT(*objects);
    FnWindowContext& context = FN_INIT(*run);

    // The executable is opened once: this check and each read that loads its objects share one connection,
    // which the run then keeps.
    LMI_ATTACH_OBJMGR(objects->library_cache);
    // The runtime error that follows does not say that the file itself is at fault.
    LmiResult why = LmiResult::ok;
    LibraryHandle file = LMI_OPEN_LIBRARY_OBJMGR(objects->library_cache, path, LibraryMode::read, &why);
    if (!file) {
        say_when_desktop_cannot_be_reached();
        std::fprintf(
            stderr, "%s: cannot be run: %s\n", to_utf8(path).c_str(), std::string(lmi_result_text(why)).c_str());
    }
    // An executable's references among its own objects were bound when it was built. Those into its dynamic
    // libraries were not, and a library may be delivered again after it; a library that is run as it stands
    // may hold objects compiled before an ancestor or a class they use changed. Such runs find fields, events
    // and functions by name, as a run in the environment does.
    const bool bound_when_built = file && LMI_FIND_ENTRY(*file, executable_directory_entry) == LmiResult::ok;
    const bool shows_windows = file && delivers_windows(*file);
    if (shows_windows)
        open_display_early();
    file.reset();

    const ObClassId application_class = OB_INIT_EXECUTABLE(*objects, path);
    if (!application_class.is_none() && !shows_windows && OB_GET_LIBLIST(*objects).size() > 1)
        open_display_early();
    if (!application_class.is_none()) {
        run->late_field_check = !bound_when_built || OB_GET_LIBLIST(*objects).size() > 1;
        run->mode = RtMode::Executable;
        RT_START_RUN(*run);
    }
    LMI_DETACH_OBJMGR(objects->library_cache);

    int status = EXIT_FAILURE;
    if (!application_class.is_none()) {
        context.executable_instance = register_module(path_file_name(path));
        context.command_line = command_line;
        context.first_show_command = show;
        context.gdi_cache.application_icon = icon;
        status = fn_run_passes(*run, application_class);
        RT_STOP_RUN(*run);
    }
    FN_UNINIT(*run);
    say_when_desktop_cannot_be_reached();
    return run->failed ? EXIT_FAILURE : status;
}

bool FN_RUNAPPLICATION(
    RtContext& run, std::string_view library, std::string_view name, HICON icon, bool compiled_together)
{
    ObContext& objects = run.ob_context;
    const auto [group, linked] = [&] {
        const WaitCursor linking;
        run.late_field_check = !compiled_together;
        RT_START_RUN(run);
        const ObGroupIndex found = OB_GROUP_REFERENCE(objects, library, name, class_application);
        return std::pair{found, !OB_LINK_PROJECT(objects, found)};
    }();
    if (linked) {
        fn_context(run).gdi_cache.application_icon = icon;
        fn_run_passes(run, OB_CLASS_REFERENCE(objects, group, name));
    } else {
        MessageBeep();
    }
    RT_STOP_RUN(run);
    return linked;
}

int fn_run_passes(RtContext& run, ObClassId application_class)
{
    const FnVbxSupport vbx(run);
    int quit_code = 0;
    do {
        fn_start_application(run, application_class);
        quit_code = fn_run_with_vbx(run, FN_RUNMESSAGELOOP);
    } while (fn_context(run).restart && !run.failed);
    fn_stop_application(run);
    return quit_code;
}

void fn_start_application(RtContext& run, ObClassId application_class)
{
    ObContext& objects = run.ob_context;
    FnWindowContext& context = fn_context(run);
    if (context.restart) {
        OB_CLEAR_UNLOCKED_GROUPS(objects);
        OB_MGR_RESTART(objects);
    }
    reset_for_new_pass(context);
    if (OB_GET_MODE(objects) == ObContextMode::Deployed)
        context.gdi_cache.libraries = OB_GET_LIBLIST(objects);

    context.application_class = application_class;
    context.application = OB_CREATE_OBINST(objects, application_class);
    if (OtValue* variable = OB_GET_GLOBAL_VAR_DATA(objects, OB_CLASS_NAME(objects, application_class));
        variable && variable->is_object())
        variable->take_contents(ob_make_obinst_value(objects, context.application));
    RT_SET_CLASS_HANDLE(run, application_class, context.application);
    context.message_object = global_object(objects, "message");
    fn_trigger_object_event(run, context.application, sys::application::open_event);
}

void fn_stop_application(RtContext& run)
{
    FnWindowContext& context = fn_context(run);
    fn_trigger_object_event(run, context.application, sys::application::close_event);
    fn_close_all_windows(run, true);
    OB_DESTROY_OBINST(run.ob_context, context.application);
    stop_idle_timer(context);
    context.open_files.clear();
    context.frame_toolbar.reset();
    context.mail.reset();
}

} // namespace kv
