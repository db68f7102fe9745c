// Connects a run to this layer: its window classes, and the interfaces that the interpreter calls upward.

#include "rtfunc/windows/window_context.h"

#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_procedures.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/field_update.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/window_procedure.h"

namespace kv {
namespace {

constexpr int window_extra_bytes = 8;

// Passes the interpreter's calls on to the free functions of this layer. It holds no state, so one
// object serves every run.
class Host final : public RtWindowLayer {
public:
    void FN_FIELDUPDATE(RtContext& run, ObInstanceRef instance, int field) override
    {
        // The kv:: is needed here and below: without it the name would find this member, which
        // would call itself without end.
        kv::FN_FIELDUPDATE(run, instance, field);
    }
    void FN_FIELDITEMUPDATE(RtContext& run, ObInstanceRef instance, int field, std::int32_t element) override
    {
        kv::FN_FIELDITEMUPDATE(run, instance, field, element);
    }
    void FN_RTTERMINATE(RtContext& run, RtHaltMode mode) override { kv::FN_RTTERMINATE(run, mode); }
    void FN_RTSUSPEND(RtContext& run, bool suspended) override { kv::FN_RTSUSPEND(run, suspended); }
    int FN_RTRESPCNT(RtContext& run) override { return kv::FN_RTRESPCNT(run); }
    void release_session(RtContext&, DbiSession& session) override { fn_gridform_release_session(session); }
};

Host host;
// Null until the built-ins register. FN_INIT copies the pointer into the run, so a later
// registration does not reach a run that has already begun.
constinit RtBuiltins* registered_builtins = nullptr;

void register_window_class(std::string_view name, WNDPROC procedure, unsigned style)
{
    RegisterClass({
        .style = CS_GLOBALCLASS | CS_DBLCLKS | style,
        .lpfnWndProc = procedure,
        .cbWndExtra = window_extra_bytes,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = GetSysColorBrush(COLOR_WINDOW),
        .lpszClassName = std::string(name),
    });
}

// Registering a class a second time is harmless.
void register_window_classes()
{
    constexpr unsigned redraws = CS_HREDRAW | CS_VREDRAW;
    register_window_class(main_window_class, FN_WINDOWWND, CS_OWNDC);
    register_window_class(frame_window_class, FN_WINDOWWND, CS_OWNDC | redraws);
    // CS_SAVEBITS lets the system keep the pixels that a popup covers and put them back when it
    // goes.
    register_window_class(popup_window_class, FN_WINDOWWND, CS_OWNDC | redraws | CS_SAVEBITS);
    register_window_class(user_object_class, FN_USERCUSTOMWND, 0);
}

} // namespace

void fn_register_builtins(RtBuiltins& builtins)
{
    registered_builtins = &builtins;
}

FnWindowContext& FN_INIT(RtContext& run)
{
    register_window_classes();
    run.builtins = registered_builtins;
    run.window_layer = &host;
    // The run owns the context through a plain pointer, so each call needs its FN_UNINIT.
    run.window_context = new FnWindowContext;
    return *run.window_context;
}

void FN_UNINIT(RtContext& run)
{
    // Has to come first: a window that is destroyed still reads the context deleted below.
    fn_close_all_windows(run, true);
    run.builtins = nullptr;
    run.window_layer = nullptr;
    // The run's pointer is already null while the context is being destroyed, so no destructor of
    // its members may call fn_context.
    delete std::exchange(run.window_context, nullptr);
}

} // namespace kv
