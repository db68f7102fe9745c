// Opening the environment: its context, its frame and the current application, and the message
// loop that serves them until the frame is closed.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "platform/user/system.h"

#include "frame/application_profile.h"
#include "frame/current_application.h"
#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "platform/display/display.h"
#include "platform/display/keys.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/window_context.h"
#include "shared/environment_profile.h"
#include "shared/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

constexpr StringResource environment_strings[] = {
    {sys_string_idle, "Ready"},
    // The status line's text for the frame's own menu items; Run, Debug and Exit say what their buttons say.
    {sys_command_close, "Close painter"},
    {sys_command_vigor_panel, "Show every painter as a large button"},
    {sys_command_printer_setup, "Choose the printer and set it up"},
    {sys_command_tile, "Arrange the sheets side by side"},
    {sys_command_layer, "Show each sheet over the whole frame, one above the other"},
    {sys_command_cascade, "Arrange the sheets overlapping, each title in view"},
    {sys_command_arrange_icons, "Arrange the icons of the minimized sheets"},
    {sys_command_close_all, "Close every sheet"},
    {sys_command_painter_bar, "Show or hide the painter bar"},
    {sys_command_painter_toolbar, "Show or hide the painter toolbar"},
    {sys_command_stylebar_frame, "Show the text-style bar on the frame"},
    {sys_command_stylebar_painter, "Show the text-style bar in the painter"},
    {sys_command_stylebar_hidden, "Hide the text-style bar"},
    {sys_command_colorbar_frame, "Show the colour bar on the frame"},
    {sys_command_colorbar_painter, "Show the colour bar in the painter"},
    {sys_command_colorbar_hidden, "Hide the colour bar"},
    {sys_command_help_contents, "Show the list of help topics"},
    {sys_command_help_about, "Show the version of Korvane"},
    // Every sheet listed in the Window menu is told by the first one's number.
    {sys_first_sheet_window, "Bring this sheet to the front"},
    {sys_submenu_string + sys_command_painter_bar, "Show, hide and place the bars"},
    {sys_string_bar_popup + static_cast<int>(FnToolbarMenuSelection::Group), "Show or hide this bar"},
    {sys_string_bar_popup + static_cast<int>(FnToolbarMenuSelection::Alignment),
        "Dock the bar on this side of the frame, or let it float"},
    {sys_string_bar_popup + static_cast<int>(FnToolbarMenuSelection::Customize), "Change the buttons of the bars"},
    {sys_string_bar_popup + static_cast<int>(FnToolbarMenuSelection::ShowText),
        "Show the buttons' texts under their pictures"},
};

HINSTANCE environment_module()
{
    static const HINSTANCE module = register_module("kvsys030", environment_strings);
    return module;
}

// The keys that the frame answers whatever sheet is active.
HACCEL frame_accelerators()
{
    static const HACCEL table = [] {
        const ACCEL keys[] = {
            {FVIRTKEY | FCONTROL, 'R', sys_command_run},
            {FVIRTKEY | FCONTROL, 'D', sys_command_debug},
            {FVIRTKEY | FCONTROL, 'P', sys_command_vigor_panel},
            {FVIRTKEY, VK_F1, sys_command_help_contents},
        };
        return CreateAcceleratorTable(keys);
    }();
    return table;
}

// The application entries of a library, by name; none, with the reason in `why`, when it cannot be read.
std::vector<std::string> applications_in(std::string_view library, LmiResult* why = nullptr)
{
    LmiResult failure = LmiResult::ok;
    LmiResult& result = why ? *why : failure;
    const LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read, &result);
    if (!opened)
        return {};
    std::vector<LmiEntryInfo> entries;
    result = LMI_LIST_ENTRIES(*opened, R"(.*\.apl$)", entries);
    std::vector<std::string> names;
    for (const LmiEntryInfo& entry : entries)
        names.push_back(entry.name.substr(0, entry.name.rfind('.')));
    return names;
}

enum class SearchPath { AsStored, DefaultToOwnLibrary };

constinit SysApplicationInit application_init = nullptr;

// The application painter, started on a new application or on choosing one, with the library as the
// default that its dialogs start in. False when the painter is not there.
bool hand_to_application_painter(SysPainterContext& context, const std::string& library, PlOpenMode mode)
{
    if (!sys_find_painter_button(sys_painter_application))
        return false;
    pa_set_default_library(context, library);
    const PlObjectRequest request{.library = library, .mode = mode, .command = sys_painter_application};
    sys_open_painter_command(context, sys_painter_application, mode == PlOpenMode::New ? &request : nullptr);
    return true;
}

void say(SysPainterContext& context, const std::string& text)
{
    MessageBox(context.frame, text, "Korvane", MB_OK | MB_ICONEXCLAMATION);
}

// A library named on the command line that has no one application to make current: one that does not
// exist may be made, with a new application in it; of several, the user chooses.
void no_application_in(SysPainterContext& context, const std::string& library, std::size_t applications)
{
    if (folder_exists(library)) {
        say(context, sys_format_text("%s is a folder, not a library.", {library}));
        return;
    }
    if (!file_exists(library)) {
        const bool can_make = sys_find_painter_button(sys_painter_application) != nullptr;
        if (!can_make) {
            say(context, sys_format_text("The library %s does not exist.", {library}));
            return;
        }
        const int answer = MessageBox(context.frame,
            sys_format_text("The library %s does not exist.\n\nCreate a new application in it?", {library}), "Korvane",
            MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES)
            return;
        // The library goes where it was named, in a folder made for it if need be.
        const std::string folder(path_folder(library));
        if (!folder_exists(folder) && !make_folders(folder)) {
            say(context, sys_format_text("The folder %s cannot be made.", {folder}));
            return;
        }
        hand_to_application_painter(context, library, PlOpenMode::New);
        return;
    }
    if (applications > 1 && hand_to_application_painter(context, library, PlOpenMode::Open))
        return;
    say(context,
        sys_format_text(applications > 1 ? "The library %s holds more than one application; name the one to edit."
                                         : "The library %s holds no application, or cannot be read.",
            {library}));
}

void make_current(SysPainterContext& context, std::string library, std::string name, SearchPath ask_path)
{
    if (library.empty())
        return;
    library = full_path(library);
    const bool named_here = ask_path == SearchPath::DefaultToOwnLibrary;
    if (name.empty()) {
        const std::vector<std::string> applications = applications_in(library);
        if (applications.size() != 1) {
            if (named_here)
                no_application_in(context, library, applications.size());
            return;
        }
        name = applications.front();
    }
    if (named_here && !file_exists(library)) {
        no_application_in(context, library, 0);
        return;
    }
    // An application named for editing that the library cannot give is said to be missing, and why.
    if (named_here) {
        LmiResult why = LmiResult::ok;
        const std::vector<std::string> applications = applications_in(library, &why);
        if (why != LmiResult::ok) {
            say(context,
                sys_format_text("The library %s cannot be read: %s.", {library, std::string(lmi_result_text(why))}));
            return;
        }
        if (std::ranges::none_of(applications, [&](const std::string& held) { return ascii_iequals(held, name); })) {
            say(context, sys_format_text("The library %s holds no application %s.", {library, name}));
            return;
        }
    }
    // An application opened by name for the first time is looked for in its own library.
    if (named_here && pa_read_search_path(context, library, name).empty())
        SYS_PROFILE_SET_STRING(&context, "application", pa_search_path_key(library, name), library + ";");
    if (!application_init) {
        std::fputs("The application folder has not handed the frame its start-up.\n", stderr);
        std::abort();
    }
    if (!application_init(context, name, library))
        return;
    pa_set_application_keys(context, name, library);
}

bool first_start()
{
    return !file_exists(environment_profile_path());
}

// With no profile yet, a new user starts by making an application, when the painter for it is there.
void offer_new_application(SysPainterContext& context)
{
    if (!sys_find_painter_button(sys_painter_application))
        return;
    const PlObjectRequest request{.mode = PlOpenMode::New, .command = sys_painter_application};
    sys_open_painter_command(context, sys_painter_application, &request);
}

// A compile's embedded SQL is checked against the painters' connection. A compile that needs one signs
// on as a painter would, so that it also works before any painter has connected; what it signs on it
// signs off when it ends, which leaves the connection open unless [Database] StayConnected says not.
DbiSession* lend_compile_session(SysPainterContext& context)
{
    const SysCompileSignon& signon = sys_compile_signon();
    if (signon.sign_on && signon.sign_on(context))
        ++context.compile_signons;
    return context.connection.get();
}

void return_compile_session(SysPainterContext& context)
{
    const SysCompileSignon& signon = sys_compile_signon();
    if (context.compile_signons == 0 || !signon.sign_off)
        return;
    --context.compile_signons;
    signon.sign_off(context);
}

} // namespace

namespace {

// Input that reaches a sheet may change what its commands can do; the frame looks again once it is handled.
void note_input(SysPainterContext& context, const MSG& message)
{
    const bool is_input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)
        || (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST && message.message != WM_MOUSEMOVE);
    if (!is_input || !context.frame)
        return;
    const auto frame = sys_frame_record(context);
    if (frame && !std::exchange(frame->bar_states_stale, true))
        PostMessage(context.frame, sysm_bar_states_stale);
}

// A sheet may store objects while another is active, as each one does that saves as the environment is left or
// a run starts. The sheets hear of it once no dialog is open, so that every view of a library shows what it holds
// whichever sheet stored it.
void tell_of_library_changes(SysPainterContext& context)
{
    const std::uint64_t changes = lmi_change_count();
    if (changes == context.library_changes_told || !IsWindow(context.frame) || GetActiveWindow() != context.frame)
        return;
    context.library_changes_told = changes;
    for (const HWND sheet : sys_all_sheets(context))
        SendMessage(sheet, sysm_libraries_changed);
}

} // namespace

bool sys_translate_message(SysPainterContext& context, MSG& message)
{
    note_input(context, message);
    tell_of_library_changes(context);
    if (context.mdi_system_keys && context.mdi_client && TranslateMDISysAccel(context.mdi_client, message))
        return true;
    if (context.accelerators && TranslateAccelerator(context.frame, context.accelerators, message))
        return true;
    return context.frame && TranslateAccelerator(context.frame, frame_accelerators(), message);
}

std::unique_ptr<SysPainterContext> sys_open_environment(const SysStartOptions& options)
{
    const bool fresh = first_start();
    auto context = std::make_unique<SysPainterContext>();
    context->module = environment_module();
    context->ob_context = OB_MGR_INIT();
    context->compiler = CM_INIT_SCRIPT_COMPILER(*context->ob_context,
        {.connect = [raw = context.get()] { return lend_compile_session(*raw); },
            .release = [raw = context.get()] { return_compile_session(*raw); }});
    context->runtime = RT_INIT(*context->ob_context);
    context->window_context = &FN_INIT(*context->runtime);
    // The painters build instances here only to show them: their create scripts run, their events
    // (a constructor that a create script triggers, say) wait for a run, which has a context of its own.
    FN_RTSUSPEND(*context->runtime, true);
    if (options.desktop_only && !display().is_attended()) {
        sys_close_environment(*context);
        return nullptr;
    }
    if (!sys_create_frame(*context, {}))
        return nullptr;
    set_winhelp_server([raw = context.get()](HWND, std::string_view file, unsigned command, LPARAM data) {
        return sys_serve_environment_help(raw, file, command, data);
    });
    // Shown first, so that what making the application current asks is asked over the frame.
    ShowWindow(context->frame, IsZoomed(context->frame) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(context->frame);

    if (!options.library.empty()) {
        make_current(*context, options.library, options.application, SearchPath::DefaultToOwnLibrary);
    } else {
        make_current(*context, sys_profile_string(context.get(), "application", "AppLib"),
            sys_profile_string(context.get(), "application", "AppName"), SearchPath::AsStored);
    }
    if (IsWindow(context->frame))
        sys_set_frame_title(*context, context->application ? context->application->name : std::string());
    if (fresh && !context->application && options.library.empty())
        offer_new_application(*context);
    return context;
}

int sys_run_environment(SysPainterContext& context)
{
    MSG message;
    while (IsWindow(context.frame) && GetMessage(message)) {
        if (sys_translate_message(context, message))
            continue;
        TranslateMessage(message);
        DispatchMessage(message);
    }
    sys_close_environment(context);
    return EXIT_SUCCESS;
}

void sys_close_environment(SysPainterContext& context)
{
    set_winhelp_server({});
    if (IsWindow(context.frame))
        DestroyWindow(context.frame);
    if (context.runtime && context.window_context) {
        FN_UNINIT(*context.runtime);
        context.window_context = nullptr;
    }
}

int sys_start_environment(const SysStartOptions& options)
{
    const std::unique_ptr<SysPainterContext> context = sys_open_environment(options);
    if (!context) {
        std::fputs(options.desktop_only && !display().is_attended()
                ? "korvane: there is no display to open the environment on\n"
                : "korvane: the environment's window cannot be opened\n",
            stderr);
        return EXIT_FAILURE;
    }
    return sys_run_environment(*context);
}

void sys_register_application_init(SysApplicationInit init)
{
    application_init = init;
}

void SYS_SET_CURRENT_APPLICATION(SysPainterContext& context, std::string_view icon, std::string_view name)
{
    if (context.application) {
        context.application->name = std::string(name);
        context.application->icon_name = std::string(icon);
    }
    sys_set_frame_title(context, name);
}

} // namespace kv
