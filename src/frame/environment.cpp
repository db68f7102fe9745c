// Opening the environment: its context, its frame and the current application, and the message
// loop that serves them until the frame is closed.
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "frame/application/application.h"
#include "interp/runtime.h"
#include "library/library.h"
#include "objmgr/context.h"
#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "platform/kernel/path.h"
#include "platform/user/accelerator.h"
#include "platform/user/keys.h"
#include "platform/user/mdi.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/window_context.h"
#include "shared/environment_profile.h"

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

constexpr StringResource environment_strings[] = {
    {sys_string_idle, "Ready"},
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
            {FVIRTKEY, VK_F1, sys_command_help_contents},
        };
        return CreateAcceleratorTable(keys);
    }();
    return table;
}

// The one application entry of a library, when it has exactly one.
std::string only_application(std::string_view library)
{
    const LibraryHandle opened = LMI_OPEN_LIBRARY(library, LibraryMode::read);
    if (!opened)
        return {};
    std::vector<LmiEntryInfo> entries;
    LMI_LIST_ENTRIES(*opened, R"(.*\.apl$)", entries);
    if (entries.size() != 1)
        return {};
    const std::string& name = entries.front().name;
    return name.substr(0, name.rfind('.'));
}

enum class SearchPath { AsStored, DefaultToOwnLibrary };

void make_current(SysPainterContext& context, std::string library, std::string name, SearchPath ask_path)
{
    if (library.empty())
        return;
    library = full_path(library);
    if (name.empty())
        name = only_application(library);
    if (name.empty())
        return;
    // An application opened by name for the first time is looked for in its own library.
    if (ask_path == SearchPath::DefaultToOwnLibrary && pa_read_search_path(context, library, name).empty())
        SYS_PROFILE_SET_STRING(&context, "application", pa_search_path_key(library, name), library + ";");
    if (PA_INIT(context, name, library, 0, PaInitMode::ask_for_search_path) == PaInitResult::failed)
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

} // namespace

bool sys_translate_message(SysPainterContext& context, MSG& message)
{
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
    context->compiler = CM_INIT_SCRIPT_COMPILER(
        *context->ob_context, {.connect = [raw = context.get()] { return raw->connection.get(); }});
    context->runtime = RT_INIT(*context->ob_context);
    context->window_context = &FN_INIT(*context->runtime);
    // The painters build instances here only to show them: their create scripts run, their events
    // (a constructor that a create script triggers, say) wait for a run, which has a context of its own.
    FN_RTSUSPEND(*context->runtime, true);
    if (!sys_create_frame(*context, {}))
        return nullptr;

    if (!options.library.empty()) {
        make_current(*context, options.library, options.application, SearchPath::DefaultToOwnLibrary);
    } else {
        make_current(*context, sys_profile_string(context.get(), "application", "AppLib"),
            sys_profile_string(context.get(), "application", "AppName"), SearchPath::AsStored);
    }
    sys_set_frame_title(*context, context->application ? context->application->name : std::string());
    ShowWindow(context->frame, IsZoomed(context->frame) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    UpdateWindow(context->frame);
    if (fresh && !context->application)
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
        std::fputs("korvane: the environment's window cannot be opened\n", stderr);
        return EXIT_FAILURE;
    }
    return sys_run_environment(*context);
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
