// VBX controls: the record of each, the window class "Thunder" + class name whose procedure hands
// every message to the model's procedure, the creation messages, and design mode.
//
// A window of a VBX class keeps its record's address in the last slot of its extra bytes. Between
// VBX_CREATECONTROL and VBX_SETCONTROLHWND the window does not know its record yet, so the messages
// of its creation go to the control being created; those of windows that know theirs stay with them.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "vbx/vbx_host.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view class_prefix = "Thunder";
constexpr unsigned default_class_style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
constexpr int extra_bytes = 8;

bool has_flag(const VbxControl& control, std::uint32_t flag)
{
    return (control.model->flags & flag) != 0;
}

// The slot of the record in a window of the class.
int record_slot(HWND window)
{
    return GetClassWord(window, GCW_CBWNDEXTRA) - extra_bytes;
}

void register_window_class(VbxControl& control, HINSTANCE instance)
{
    const KvVbxModel& model = *control.model;
    const std::string name = std::string(class_prefix) + model.class_name;
    WNDCLASS window_class{
        .style = default_class_style,
        .hIcon = LoadIcon({}, IDI_APPLICATION),
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = GetStockObject(WHITE_BRUSH),
    };
    if (model.parent_class_name) {
        if (const auto parent = GetClassInfo({}, model.parent_class_name)) {
            window_class = *parent;
            control.superclass = parent->lpfnWndProc;
        }
    }
    window_class.style &= ~CS_GLOBALCLASS;
    window_class.lpfnWndProc = VBX_WNDPROC;
    window_class.cbWndExtra += extra_bytes;
    window_class.hInstance = instance;
    window_class.lpszClassName = name;
    RegisterClass(window_class);
}

// In a run, each property is bound to the object's field of the same name.
void bind_fields(VbxControl& control, const std::vector<std::pair<int, std::string>>& fields)
{
    auto& map = control.property_map.emplace(control.property_count + 1, not_found);
    for (const auto& [number, name] : fields) {
        if (const std::int32_t index = VBX_GETPROPERTYINDEX(&control, name); index >= 0)
            map[index] = number;
    }
}

} // namespace

std::int32_t VBX_CREATECONTROL(VbxControl*& out, const VbxCreateParms& parameters)
{
    if (!parameters.library)
        return vbx::null_library;
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    const KvVbxModel* model = VBX_GETCLASSMODELENTRY(parameters.library, parameters.class_name);
    if (!model)
        return vbx::no_such_class;

    auto control = std::make_shared<VbxControl>();
    control->library = parameters.library;
    control->parent = parameters.parent;
    control->instance = parameters.instance;
    control->run = parameters.run;
    control->object = parameters.object;
    control->model = model;
    control->superclass = DefWindowProc;
    control->property_count = VBX_CALCPROPERTYCOUNT(control.get());
    control->data.resize(model->extra_bytes);
    if (model->default_name)
        control->default_name = model->default_name;
    if (parameters.fields) {
        anchor->mode = VbxMode::Run;
        bind_fields(*control, *parameters.fields);
    } else {
        control->design_mode = true;
        anchor->mode = VbxMode::Design;
        control->design.emplace();
    }
    VbxLibrary& library = *parameters.library;
    library.controls.insert(library.controls.begin(), control);

    anchor->creating = control.get();
    VBX_SENDINITMESSAGE(control.get());
    VBX_SETINITIALVALUES(control.get(), true);
    register_window_class(*control, parameters.instance);
    out = control.get();
    return vbx::ok;
}

std::int32_t VBX_SETCONTROLHWND(VbxControl* control, HWND window)
{
    if (!control)
        return vbx::null_control;
    control->window = window;
    SetWindowLong(window, record_slot(window), reinterpret_cast<LPARAM>(control));
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR())
        anchor->creating = nullptr;
    VBX_SETINITIALVALUES(control, false);
    return VBX_ENABLECONTROL(control);
}

std::int32_t VBX_ENABLECONTROL(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    if (control->created)
        return vbx::ok;
    VBX_SENDCREATEDMESSAGE(control);
    if (control->design_mode)
        VBX_INITDESIGNTIMEVALUES(control);
    control->created = true;
    // What the control keeps of its own reaches the script once it is made.
    VBX_REFRESHKVVARIABLES(control);
    return vbx::ok;
}

std::int32_t VBX_SENDINITMESSAGE(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    if (!has_flag(*control, KV_VBX_MODEL_INIT_MSG))
        return vbx::ok;
    return static_cast<std::int32_t>(VBX_CALLVBXPROC(control, {}, KV_VBXM_INITIALIZE, 0, 0));
}

std::int32_t VBX_SENDCREATEDMESSAGE(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    if (!has_flag(*control, KV_VBX_MODEL_LOAD_MSG))
        return vbx::ok;
    VBX_CALLVBXPROC(control, {}, KV_VBXM_CREATED, 0, 0);
    return static_cast<std::int32_t>(VBX_CALLVBXPROC(control, {}, KV_VBXM_LOADED, 0, 0));
}

std::int32_t VBX_DESTROYCONTROL(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    // An event that the control is firing holds the record until its script is done.
    const std::shared_ptr<VbxControl> keep = control->shared_from_this();
    if (VbxLibrary* library = control->library)
        std::erase_if(library->controls, [&](const auto& each) { return each.get() == control; });
    control->library = nullptr;
    if (control->window && IsWindow(control->window))
        SetWindowLong(control->window, record_slot(control->window), 0);
    if (VbxAnchor* anchor = VBX_GETCURRENTANCHOR(); anchor && anchor->creating == control)
        anchor->creating = nullptr;
    if (control->brush)
        DeleteObject(std::exchange(control->brush, {}));
    vbx_release_stored_values(*control);
    control->window = {};
    return vbx::ok;
}

LRESULT VBX_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<VbxControl*>(GetWindowLong(window, record_slot(window)));
    if (const VbxAnchor* anchor = VBX_GETCURRENTANCHOR(); !control && anchor)
        control = anchor->creating;
    if (!control)
        return DefWindowProc(window, message, wParam, lParam);
    return VBX_CALLVBXPROC(control, window, message, wParam, lParam);
}

intptr_t VBX_CALLVBXPROC(VbxControl* control, HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (!control)
        return vbx::null_control;
    if (!control->model || !control->model->procedure)
        return vbx::no_procedure;
    if (!VBX_GETCURRENTANCHOR())
        return vbx::no_anchor;
    const std::shared_ptr<VbxControl> keep = control->shared_from_this();
    const HWND target = window ? window : control->window;
    const intptr_t result = control->model->procedure(control, target.value, message, wParam, lParam);
    if (message == KV_VBXM_SETPROPERTY && control->created)
        VBX_REFRESHKVVALUE(control, wParam);
    return result;
}

HWND VBX_GETCONTROLHWND(const VbxControl* control)
{
    return control ? control->window : HWND{};
}

std::int32_t VBX_GETHWNDCONTROL(HWND window, VbxControl*& out)
{
    if (!window)
        return vbx::null_window;
    if (GetClassInfo({}, GetClassName(window)).value_or(WNDCLASS{}).lpfnWndProc != VBX_WNDPROC)
        return vbx::null_control;
    out = reinterpret_cast<VbxControl*>(GetWindowLong(window, record_slot(window)));
    return out ? vbx::ok : vbx::null_control;
}

const char* VBX_GETCONTROLCLASSNAME(const VbxControl* control)
{
    return control && control->model ? control->model->class_name : nullptr;
}

std::int32_t VBX_GETCONTROLWINDOWSTYLE(const VbxControl* control, std::uint32_t& style)
{
    if (!control)
        return vbx::null_control;
    if (!control->model)
        return vbx::no_model;
    style = control->model->window_style;
    return vbx::ok;
}

std::int32_t VBX_GETMODELFLAGS(const VbxControl* control, std::uint32_t& flags)
{
    if (!control)
        return vbx::null_control;
    if (!control->model)
        return vbx::no_model;
    flags = control->model->flags;
    return vbx::ok;
}

int VBX_ISDESIGNMODE(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    if (!control->design_mode && control->object.is_none())
        VBX_SETCONTROLDESIGNMODE(control, true);
    return control->design_mode;
}

std::int32_t VBX_SETCONTROLDESIGNMODE(VbxControl* control, bool design)
{
    VbxAnchor* anchor = VBX_GETCURRENTANCHOR();
    if (!anchor)
        return vbx::no_anchor;
    if (!control)
        return vbx::null_control;
    if (control->design_mode == design)
        return vbx::ok;
    control->design_mode = design;
    anchor->mode = design ? VbxMode::Design : VbxMode::Run;
    if (design)
        VBX_INITDESIGNTIMEVALUES(control);
    return vbx::ok;
}

std::int32_t VBX_INITDESIGNTIMEVALUES(VbxControl* control)
{
    if (!control)
        return vbx::null_control;
    VbxDesignValues& values = control->design ? *control->design : control->design.emplace();
    values.back_color = GetSysColor(COLOR_WINDOW);
    values.text_color = GetSysColor(COLOR_WINDOWTEXT);
    HFONT font{static_cast<std::uint16_t>(control->window ? SendMessage(control->window, WM_GETFONT) : 0)};
    if (!font)
        font = GetStockObject(SYSTEM_FONT);
    return GetObject(font, values.font) ? vbx::ok : vbx::no_font;
}

std::int32_t VBX_GETDESIGNTIMEVALUES(VbxControl* control, VbxDesignValues& out)
{
    if (!control)
        return vbx::null_control;
    if (!control->design_mode)
        return vbx::not_in_design_mode;
    if (!control->design)
        VBX_INITDESIGNTIMEVALUES(control);
    out = *control->design;
    return vbx::ok;
}

std::int32_t VBX_SETDESIGNTIMEVALUES(VbxControl* control, const VbxDesignValues& values)
{
    if (!control)
        return vbx::null_control;
    if (!control->design_mode)
        return vbx::not_in_design_mode;
    control->design = values;
    return vbx::ok;
}

intptr_t VBX_SETCONTROLREFRESHFLAG(VbxControl* control, int flag)
{
    constexpr intptr_t no_control = -1;
    if (!control)
        return no_control;
    control->refresh = flag != 0;
    if (control->refresh)
        VBX_REFRESHKVVARIABLES(control);
    return 0;
}

intptr_t VBX_SETCONTROLHWNDREFRESHFLAG(HWND window, int flag)
{
    VbxControl* control = nullptr;
    VBX_GETHWNDCONTROL(window, control);
    return VBX_SETCONTROLREFRESHFLAG(control, flag);
}

intptr_t VBX_DRAGDROPNOTIFY(VbxControl* control, std::int32_t first, std::int32_t second, int state)
{
    constexpr int dropping = 3;
    constexpr std::int32_t no_drag = 88;
    if (!control)
        return vbx::null_control;
    control->drag = {first, second, state};
    const intptr_t result = VBX_CALLVBXPROC(control, {}, state == dropping ? KV_VBXM_DRAGDROP : KV_VBXM_DRAGOVER, 0, 0);
    control->drag = {0, 0, no_drag};
    return result;
}

intptr_t VBX_REFLECT(VbxControl* control, unsigned message, WPARAM wParam, LPARAM lParam)
{
    static constexpr unsigned reflected[] = {WM_CTLCOLOR, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM, WM_COMPAREITEM,
        WM_COMMAND, WM_HSCROLL, WM_VSCROLL, WM_PARENTNOTIFY};
    if (!control || std::ranges::find(reflected, message) == std::end(reflected))
        return 0;
    return VBX_CALLVBXPROC(control, {}, message + KV_VBXM_REFLECTED, wParam, lParam);
}

bool VBX_STDPROPVALIDFORDIALOG(bool flag, int standard_id)
{
    const bool is_colour = standard_id == KV_VBX_PROP_BACK_COLOR || standard_id == KV_VBX_PROP_TEXT_COLOR;
    const bool is_font = standard_id >= KV_VBX_PROP_FACE_NAME && standard_id <= KV_VBX_PROP_TEXT_SIZE;
    return flag && (is_colour || is_font);
}

} // namespace kv
