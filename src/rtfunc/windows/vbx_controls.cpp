// The runtime's side of VBX user objects. Each one hosts one control of a VBX library: the record
// holds the library and the control, and gives both back when it is freed. The object's script
// variables and events are the control's properties and events; the host keeps them in step.
//
// A library that does not load, a class it lacks or a control that cannot be made leaves a black
// frame in its place, and nothing is reported to the script.

#include "objmgr/events.h"
#include "objmgr/objects.h"
#include "objmgr/value_queries.h"
#include "platform/kernel/module.h"
#include "platform/user/control_messages.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/window_context.h"
#include "shared/strings.h"
#include "vbx/vbx_host.h"

namespace kv {

struct FnHostedControl {
    FnHostedControl(VbxLibrary* library, VbxControl* control)
        : library(library)
        , control(control)
    {
    }
    FnHostedControl(const FnHostedControl&) = delete;
    FnHostedControl& operator=(const FnHostedControl&) = delete;

    ~FnHostedControl()
    {
        if (const HWND window = VBX_GETCONTROLHWND(control); window && IsWindow(window))
            DestroyWindow(window);
        VBX_DESTROYCONTROL(control);
        VBX_FREELIBRARY(library);
    }

    VbxLibrary* library;
    VbxControl* control;
};

namespace {

constexpr std::uint32_t vbx_window_bits = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;

HINSTANCE runtime_instance()
{
    return register_module("kvrtf030");
}

void register_services()
{
    vbx_register_runtime({.windows = &fn_user_object_host(), .recreate = FN_CTLRECREATE});
}

std::uint32_t placeholder(FnControlRecord& record)
{
    record.window_class = "static";
    return WS_CHILD | (record.style & WS_VISIBLE) | SS_BLACKFRAME;
}

// The fields of the object, by number and name, which the control's properties take their values
// from. A painter that shows an object it has an instance of binds them too, and then puts the
// control into design mode, which writes nothing back; a control made without an object has none.
std::optional<std::vector<std::pair<int, std::string>>> field_list(RtContext& run, const FnControlRecord& record)
{
    if (!fn_context(run).active && record.instance.is_none())
        return std::nullopt;
    std::vector<std::pair<int, std::string>> fields;
    for (const ObVarInfo& field : OB_GET_OBINST_FIELD_INFO(run.ob_context, record.instance))
        fields.emplace_back(field.number, field.name);
    return fields;
}

VbxControl* control_of(const FnControlRecord& record)
{
    return record.hosted ? record.hosted->control : nullptr;
}

// The window of the control that a parent's message is about.
HWND concerned_window(HWND parent, FnMessage message)
{
    switch (message.number) {
    case WM_CTLCOLOR:
    case WM_COMMAND:
        return HWND{LOWORD(message.lParam)};
    case WM_DRAWITEM:
        return from_lparam<DRAWITEMSTRUCT>(message.lParam)->hwndItem;
    case WM_DELETEITEM:
        return from_lparam<DELETEITEMSTRUCT>(message.lParam)->hwndItem;
    case WM_COMPAREITEM:
        return from_lparam<COMPAREITEMSTRUCT>(message.lParam)->hwndItem;
    case WM_MEASUREITEM:
        return GetDlgItem(parent, from_lparam<MEASUREITEMSTRUCT>(message.lParam)->CtlID);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return HWND{HIWORD(message.lParam)};
    case WM_PARENTNOTIFY:
        if (message.wParam == WM_CREATE || message.wParam == WM_DESTROY)
            return HWND{LOWORD(message.lParam)};
        return ChildWindowFromPoint(parent,
            {static_cast<std::int16_t>(LOWORD(message.lParam)), static_cast<std::int16_t>(HIWORD(message.lParam))});
    default:
        return {};
    }
}

} // namespace

std::uint32_t fn_prepare_vbx_uo(RtContext& run, FnControlRecord& record, HWND parent)
{
    register_services();
    const auto& data = record.data<FnUserObjectData>();
    VbxLibrary* library = nullptr;
    if (data.library_name.empty() || VBX_LOADLIBRARY(library, runtime_instance(), data.library_name) != vbx::ok)
        return placeholder(record);

    const auto fields = field_list(run, record);
    const VbxCreateParms parameters{.run = &run,
        .object = record.instance,
        .fields = fields ? &*fields : nullptr,
        .instance = runtime_instance(),
        .library = library,
        .class_name = data.class_name,
        .parent = parent};
    VbxControl* control = nullptr;
    if (VBX_CREATECONTROL(control, parameters) != vbx::ok) {
        VBX_FREELIBRARY(library);
        return placeholder(record);
    }
    auto hosted = std::make_shared<FnHostedControl>(library, control);
    std::uint32_t style = 0;
    if (VBX_GETCONTROLWINDOWSTYLE(control, style) != vbx::ok)
        return placeholder(record);
    record.window_class = "Thunder" + std::string(VBX_GETCONTROLCLASSNAME(control));
    record.hosted = std::move(hosted);
    return style | vbx_window_bits | (record.style & WS_VISIBLE);
}

void fn_vbx_window_created(FnControlRecord& record)
{
    VBX_SETCONTROLHWND(control_of(record), record.window);
}

// A control that has a background colour of its own erases its window itself.
bool fn_vbx_paints_background(const FnControlRecord& record)
{
    return VBX_GETSTDPROPERTYINDEX(control_of(record), KV_VBX_PROP_BACK_COLOR) >= 0;
}

HBRUSH fn_vbx_control_color(const FnControlRecord& record, HDC dc)
{
    const LRESULT brush =
        VBX_REFLECT(control_of(record), WM_CTLCOLOR, dc.value, MAKELONG(record.window.value, CTLCOLOR_BTN));
    return HBRUSH{static_cast<std::uint16_t>(brush)};
}

SystemEventId fn_vbx_event(const FnEntry& control, int index)
{
    std::string name;
    if (VBX_GETEVENTNAME(control_of(*control.record), index, name) != vbx::ok)
        return no_system_event;
    ObContext& context = control.run.ob_context;
    const int token =
        OB_GET_EVENT_TOKEN_ID(context, ob_get_obinst_class(context, control.record->instance), ascii_lower(name));
    return token == no_event_token ? no_system_event : static_cast<SystemEventId>(token);
}

void fn_vbx_field_changed(const FnEntry& control, int field)
{
    ObContext& context = control.run.ob_context;
    VBX_FIELDUPDATE(control_of(*control.record), field, OB_GET_FIELD_DATA(context, control.record->instance, field));
}

void fn_vbx_item_changed(const FnEntry& control, int field, std::int32_t element)
{
    ObContext& context = control.run.ob_context;
    VBX_FIELDITEMUPDATE(
        control_of(*control.record), field, OB_GET_FIELD_DATA(context, control.record->instance, field), element);
}

void fn_vbx_drag_notify(const FnEntry& control, int state)
{
    VBX_DRAGDROPNOTIFY(control_of(*control.record), 0, 0, state);
}

std::int32_t fn_vbx_insert_item(const FnEntry& control, std::string_view text, std::optional<std::int32_t> index)
{
    VbxControl* hosted = control_of(*control.record);
    return index ? VBX_METHODINSERTITEM(hosted, text, *index) : VBX_METHODADDITEM(hosted, text);
}

std::int32_t fn_vbx_delete_item(const FnEntry& control, std::int32_t index)
{
    return VBX_METHODDELETEITEM(control_of(*control.record), index);
}

void fn_vbx_focus_changed(const FnEntry& parent, FnMessage message)
{
    fn_dispatch_control_notify(parent, {WM_COMMAND, 0, MAKELONG(LOWORD(message.lParam), message.wParam)});
}

LRESULT fn_reflect_to_vbx(HWND parent, FnMessage message)
{
    const HWND window = concerned_window(parent, message);
    const FnEntryRef control = window ? fn_get_ctldata(window) : nullptr;
    if (!control || !control->record->hosts_vbx())
        return 0;
    return VBX_REFLECT(control_of(*control->record), message.number, message.wParam, message.lParam);
}

std::int32_t fn_vbx_event_parm_double(const FnEntry& control, std::int32_t number, double& out)
{
    return VBX_GETEVENTPARMDOUBLE(control_of(*control.record), number, out);
}

std::int32_t fn_vbx_event_parm_string(const FnEntry& control, std::int32_t number, std::string& out)
{
    std::int32_t length = 0;
    VbxControl* hosted = control_of(*control.record);
    const std::int32_t result = VBX_GETEVENTPARMSTRINGLENGTH(hosted, number, length);
    return result < 0 ? result : VBX_GETEVENTPARMSTRING(hosted, number, out);
}

int fn_run_with_vbx(RtContext& run, int (*loop)(RtContext& run))
{
    register_services();
    const std::int32_t result = VBX_SWAPANDRUN(fn_context(run).executable_instance, loop, run, 1);
    return result < 0 ? 0 : result;
}

FnVbxSupport::FnVbxSupport(RtContext& run)
    : held_(VBX_INIT(fn_context(run).executable_instance) == vbx::ok)
{
}

FnVbxSupport::~FnVbxSupport()
{
    if (held_)
        VBX_TERM();
}

} // namespace kv
