/*
 * Gives the script painter's tests a small frame to run in: windows that each host one sheet, a
 * library of compiled objects, and a way to run the application. The constructor registers the
 * window class and installs create_host and host_menu, through which the painter gets its windows.
 * A test calls use_objects first, since it builds the object context, compiler and runtime that
 * the other methods work on, and then opens sheets. Messages to a host window go through
 * host_procedure to the sheet's own procedure.
 */
#include "painter_fixture.h"

#include "frame/messages.h"
#include "interp/runtime.h"
#include "objmgr/classes.h"
#include "objmgr/group_editing.h"
#include "objmgr/group_table.h"
#include "objmgr/library_list.h"
#include "objmgr/objects.h"
#include "objmgr/variables.h"
#include "painters/script/sheet/painter.h"
#include "painters/script/sheet_host.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "support/sandbox.h"
#include "typedefs/system_types.h"

namespace kv::test {
namespace {

constexpr std::string_view host_class = "kvworktest";

// Kept as the host window's record, so that the procedure and the accelerator filter can find the
// sheet from a window handle.
struct HostedSheet {
    SysSheetProcedure procedure = nullptr;
    SysPainterContext* context = nullptr;
    HACCEL accelerators;
};

// These two carry the description from create_host to WM_CREATE, which arrives before CreateWindow
// returns. They mean nothing after that; what is needed later is copied into the record.
SysSheetDescription creating;
SysPainterContext* creating_context = nullptr;

LRESULT host_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto hosted = std::make_shared<HostedSheet>(HostedSheet{creating.procedure, creating_context, {}});
        // The record is set before the sheet's procedure runs, so that messages sent while the
        // sheet creates its controls already reach it.
        set_window_record(window, hosted);
        if (const auto* menu = FindResource<std::vector<MenuTemplate>>(creating.module, creating.menu))
            SetMenu(window, LoadMenuIndirect(*menu));
        if (const auto* keys = FindResource<std::vector<ACCEL>>(creating.module, creating.accelerators))
            hosted->accelerators = CreateAcceleratorTable(*keys);
        return hosted->procedure(window, WM_CREATE, 0, to_lparam(creating_context));
    }
    const auto hosted = window_record<HostedSheet>(window);
    // The messages that come before WM_CREATE find no record yet.
    if (!hosted)
        return DefWindowProc(window, message, wParam, lParam);
    const LRESULT answer = hosted->procedure(window, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // An answer of 0 lets the window close; any other keeps it. DefWindowProc is not reached,
        // as it would destroy the window whatever the sheet answered.
        if (answer == 0)
            DestroyWindow(window);
        return 0;
    // For these messages the sender gets the sheet's own answer. For the rest the sheet still sees
    // the message first, but the sender gets what DefWindowProc returns, so a new message whose
    // answer matters has to be added here.
    case WM_COMMAND:
    case WM_INITMENU:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case sysm_link:
    case sysm_link_ended:
    case sysm_find_sheet:
    case sysm_toolbar_commands:
        return answer;
    case WM_DESTROY:
        DestroyAcceleratorTable(hosted->accelerators);
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

HWND create_host(SysPainterContext& context, const SysSheetDescription& description)
{
    creating = description;
    creating_context = &context;
    return CreateWindow(host_class, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 780, 560, {});
}

HMENU host_menu(SysPainterContext&, HWND sheet)
{
    return GetMenu(sheet);
}

} // namespace

PainterFixture::PainterFixture()
{
    RegisterClass({.style = CS_DBLCLKS,
        .lpfnWndProc = host_procedure,
        .hbrBackground = HBRUSH{COLOR_WINDOW + 1},
        .lpszClassName = std::string(host_class)});
    ps_register_painter();
    ps_set_sheet_host({create_host, host_menu});
    // A key usually goes to a control inside the sheet, so the table is looked up from the
    // top-level window. Windows without a hosted sheet keep their keys.
    ui.set_message_filter([](MSG& message) {
        const HWND top = top_level_window(message.hwnd);
        const auto hosted = window_record<HostedSheet>(top);
        return hosted && hosted->accelerators && TranslateAccelerator(top, hosted->accelerators, message);
    });
}

PainterFixture::~PainterFixture()
{
    stop_run();
    for (const HWND window : child_windows({}))
        if (GetClassName(window) == host_class) {
            // Destroyed directly, without WM_CLOSE, so no sheet can refuse or ask about its
            // changes.
            DestroyWindow(window);
        }
    ps_set_sheet_host({});
}

void PainterFixture::use_objects(const std::vector<ObjectSource>& sources)
{
    // Objects used before go first, the runtime and the compiler before the object context they refer to.
    context.runtime = {};
    context.compiler = {};
    context.ob_context = {};
    // A failed ASSERT leaves only this function: the calling test goes on, with the context still
    // empty.
    ASSERT_TRUE(compiled.compile(sources)) << compiled.errors();
    ASSERT_TRUE(compiled.save_and_reload());
    library = compiled.library();
    context.ob_context = OB_MGR_INIT();
    context.ob_context->typedef_library_path = build_path("lib/kvtyp030.dll");
    OB_SET_LIBLIST(*context.ob_context, {&library, 1});
    OB_SET_DEFAULT_APPL(*context.ob_context, library, "app");
    context.compiler = CM_INIT_SCRIPT_COMPILER(*context.ob_context);
    ASSERT_TRUE(context.compiler);
    context.runtime = RT_INIT(*context.ob_context);
}

// The entry's name without its extension is the group, and the extension gives its kind, window if
// it is none of those listed. The class may be one inside the group: "w_main.srw" with "cb_ok" is
// a button of the window w_main.
ObClassId PainterFixture::class_of(std::string_view entry, std::string_view class_name)
{
    const std::string name(entry.substr(0, entry.find('.')));
    const ObTypeWord kind = entry.ends_with(".sra") ? class_application
        : entry.ends_with(".srf")                   ? class_function
        : entry.ends_with(".sru")                   ? class_user_object
        : entry.ends_with(".srm")                   ? class_menu
                                                    : class_window;
    const ObGroupIndex group = OB_GROUP_REFERENCE(objects(), library, name, kind);
    return OB_CLASS_REFERENCE(objects(), group, class_name);
}

namespace {

std::vector<HWND> sheet_windows()
{
    std::vector<HWND> sheets;
    for (const HWND window : child_windows({}))
        if (GetClassName(window) == host_class)
            sheets.push_back(window);
    return sheets;
}

// The sheet that PS_CREATE made, also while it still waits in a dialog of its own.
HWND new_sheet(const std::vector<HWND>& before)
{
    for (const HWND window : sheet_windows())
        if (std::ranges::find(before, window) == before.end())
            return window;
    return {};
}

} // namespace

HWND PainterFixture::open_sheet(int kind, const PsCreateRequest& request, int caller_kind)
{
    const std::vector<HWND> before = sheet_windows();
    // The sheet is found by comparing the windows before and after, because PS_CREATE may still be
    // waiting in a dialog and have returned nothing. The lambda captures by copy, so &request is
    // the address of its own copy, not of the caller's temporary.
    ui.start([=, this] { PS_CREATE({}, kind, caller_kind, &request, context); });
    return new_sheet(before);
}

HWND PainterFixture::open_function_sheet(const PlObjectRequest& request)
{
    const std::vector<HWND> before = sheet_windows();
    ui.start([=, this] { PS_CREATE({}, static_cast<int>(PsPainterKind::function), 0, &request, context); });
    return new_sheet(before);
}

PsSheet& PainterFixture::sheet_of(HWND window)
{
    PsSheet* sheet = ps_sheet(window);
    if (!sheet)
        throw std::runtime_error("no script painter sheet");
    return *sheet;
}

std::string PainterFixture::editor_text(HWND window)
{
    return GetWindowText(editor(window));
}

bool PainterFixture::save_group(ObGroupIndex group)
{
    // The group is saved only if it compiles.
    return CM_GROUP_COMPILE(*context.compiler, group) && OB_GROUP_SAVE(objects(), group, library);
}

bool PainterFixture::run_application()
{
    RtContext& run = *context.runtime;
    stop_run();
    RT_START_RUN(run);
    // Set before anything can fail, so that stop_run ends this run even when the method returns
    // false.
    running_ = true;
    const ObClassId app_class = OB_GET_APPL_INFO(objects()).id();
    const ObInstanceRef instance = app_class.is_none() ? no_instance : OB_CREATE_OBINST(objects(), app_class);
    RT_SET_CLASS_HANDLE(run, app_class, instance);
    if (instance.is_none())
        return false;
    const RtEventResult result = RT_EVT_HANDLER(run, run.app_instance, sys::application::open_event);
    // A stopped event counts as success only when the script halted the application: Stopped with
    // halt_flag set gives true, without it false.
    return !run.failed && (result != RtEventResult::Stopped || run.halt_flag);
}

std::string PainterFixture::global_text(std::string_view name)
{
    const OtValue* value = OB_GET_GLOBAL_VAR_DATA(objects(), name);
    return value ? value_text(objects(), *value) : "no global";
}

void PainterFixture::stop_run()
{
    // The flag is cleared as it is read, so a second call does nothing, and without a run the
    // runtime is not touched, which may be null then.
    if (std::exchange(running_, false))
        RT_STOP_RUN(*context.runtime);
}

} // namespace kv::test
