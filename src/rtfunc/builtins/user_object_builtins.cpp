// The built-ins that add a user object, or any other control, to an open window and take it out again,
// and those that read the parameters of a VBX control's event.

#include "platform/user/input.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/buttons_3d.h"
#include "rtfunc/windows/control_creation.h"
#include "rtfunc/windows/drawing_objects.h"
#include "rtfunc/windows/events.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_opening.h"

namespace kv {
namespace {

// Where the arguments after the variable lie. A place that is left out reads as 0.
struct OpenArguments {
    // Argument 0 is the variable. A parameter, if the built-in takes one, comes next, then an
    // optional class name known by being a text, then the position. With both, the places are 1, 2
    // and 3; with neither, x is at 1.
    OpenArguments(const OtArgList& args, bool with_parameter)
        : parameter(with_parameter ? 1 : not_found)
    {
        const int next = with_parameter ? 2 : 1;
        class_name = next < args.count() && is_text_argument(args, next) ? next : not_found;
        x = class_name == not_found ? next : next + 1;
    }

    int parameter;
    int class_name;
    // The y position always lies one place further on.
    int x;
};

// An object that the variable does not hold yet is made, and then belongs to the window.
ObInstanceRef object_to_open(FnEntry& window, OtArgList& args, const OpenArguments& at)
{
    // An object the script made itself is used as it is and is not entered among those the window
    // owns.
    if (const ObInstanceRef held = args.instance(0); !held.is_none())
        return held;
    const ObInstanceRef made = fn_create_into_argument(args, 0, at.class_name, window.record->instance);
    // The entry is taken out again by remove_control when the control is closed.
    if (!made.is_none())
        window.info.owned_objects.push_back(made);
    return made;
}

// Hidden, so that its constructor can arrange it first. Null when it is no control or cannot be made.
std::shared_ptr<FnControlRecord> create_hidden(const FnEntry& window, const ObjectFields& object, POINT place)
{
    auto record = fn_init_control_record(object.context(), object.instance());
    // Windows and drawing objects cannot be put into a window this way.
    if (!record || record->system_class == class_window || record->is_drawing_object())
        return nullptr;
    // The record holds pixels, while the X and Y fields set further down keep the script's own
    // units.
    record->x = x_to_pixels(place.x);
    record->y = y_to_pixels(place.y);
    // WS_VISIBLE is taken out only for the creation. The full style is put back afterwards, and
    // fn_attach_user_object decides by it whether to show the control.
    const std::uint32_t style = std::exchange(record->style, record->style & ~WS_VISIBLE);
    if (!FN_CTLCREATE(window.run, *record, window.window())) {
        // A creation that failed may have left a window in the record, which nobody else would
        // destroy.
        DestroyWindow(record->window);
        return nullptr;
    }
    record->style = style;
    object.set_number(sys::draggablecontrol::X, place.x);
    object.set_number(sys::draggablecontrol::Y, place.y);
    return record;
}

// Must run after a control has joined or left the container. Radio groups are numbered within the
// container, the tab order over the whole window.
void controls_changed(const FnEntry& window, HWND container)
{
    fn_number_radio_groups(window.run, container);
    fn_build_tab_order(window);
}

// The control joins the window's children and entries before its constructor event runs, so the
// script there finds it in place. It is shown only after that event, so that the user does not see
// it being arranged.
void fn_attach_user_object(FnEntry& window, const std::shared_ptr<FnControlRecord>& record)
{
    window.record->children.push_back(record);
    fn_register_window_control(window, record);
    controls_changed(window, window.window());
    fn_trigger_tree_event(window.run, *record, kvm_constructor);
    if (record->has_style(WS_VISIBLE)) {
        ShowWindow(record->window, SW_SHOW);
        fn_invalidate_border(*record);
    }
}

bool open_user_object(OtArgList& args, const OpenArguments& at)
{
    const FnEntryRef window = target_entry(args);
    const bool with_parameter = at.parameter != not_found;
    if (!window || (with_parameter && window->context().message_object.is_none()))
        return false;
    // The parameter is stored before the object is made, so that creation and the constructor
    // event can already read it.
    if (with_parameter)
        fn_store_message_parm(args.run(), args.value(at.parameter));
    // An object that already has an entry is open and is not opened a second time.
    if (argument_entry(args, 0))
        return false;
    const POINT place{args.int_value(at.x), args.int_value(at.x + 1)};
    const ObjectFields object(args.context(), object_to_open(*window, args, at));
    // Whether the window is open is asked only now, after the object has been made, so a window
    // closed in the meantime gets no control.
    const auto record = window->is_open() ? create_hidden(*window, object, place) : nullptr;
    if (!record)
        return false;
    // Clears what an earlier call with a parameter left behind, before the constructor event can
    // read it.
    if (!with_parameter)
        fn_reset_message_parms(args.run());
    fn_attach_user_object(*window, record);
    return true;
}

// A null parameter is handed on like any other, and makes the result null.
template <bool with_parameter>
OtValue fn_open_user_object(OtArgList& args)
{
    const OpenArguments at(args, with_parameter);
    // A null class name or position gives a null result and opens nothing. Only the parameter is
    // exempt, and the form without one has no exempt place.
    if (any_null_except(args, at.parameter))
        return OtValue::null(type_int);
    // Read before the opening, which may write a new object into argument 0.
    const bool is_null = args.any_null();
    OtValue result = success_if(open_user_object(args, at));
    result.set_null(is_null);
    return result;
}

// Window, container and focus are found out first, because the handle can no longer be asked once
// it is destroyed. The entry is still read after its removal, so the caller's reference has to
// stay valid throughout.
void remove_control(const FnEntryRef& control)
{
    const HWND gone = control->window();
    const FnEntryRef window = fn_owning_window(control);
    const FnEntryRef container = fn_get_ctldata(GetParent(gone));
    // The focus may also lie in a child of the control, as in a user object with fields of its
    // own.
    const bool had_focus = GetFocus() == gone || IsChild(gone, GetFocus());
    fn_invalidate_border(*control->record);
    if (container)
        std::erase(container->record->children, control->record);
    DestroyWindow(gone);
    fn_remove_control_entries(control);
    // When the window itself is no longer open, there is no tab order or focus left to repair.
    if (!window || !container || !window->is_open())
        return;
    std::erase(window->info.owned_objects, control->record->instance);
    controls_changed(*window, container->window());
    // The focus goes to whatever the rebuilt tab order answers, so that the keyboard is not left
    // without a target.
    if (had_focus)
        SetFocus(fn_build_tab_order(*window));
}

OtValue fn_close_user_object(OtArgList& args)
{
    const FnEntryRef control = argument_entry(args, 0);
    // The flag is set in the same step that tests it, so a destructor event that closes the
    // control again gets a failure and does not start over.
    if (!control || std::exchange(control->info.closing, true))
        return success_if(false);
    fn_trigger_tree_event(args.run(), *control->record, kvm_destructor);
    // The event has run script code, so the control may be gone by now. For the same reason the
    // object is destroyed only if it still exists.
    if (control->is_open()) {
        remove_control(control);
        if (control->fields().exists())
            OB_DESTROY_OBINST(args.context(), control->record->instance);
    }
    return success_if(true);
}

// The parameter of the VBX event that is running, by its number from 1, into the variable.
template <typename Value>
OtValue fn_event_parm(OtArgList& args)
{
    const FnEntryRef control = target_entry(args);
    if (!control || !control->record->hosts_vbx())
        return success_if(false);
    Value value{};
    std::int32_t result = 0;
    if constexpr (std::is_same_v<Value, double>)
        result = fn_vbx_event_parm_double(*control, args.int_value(0), value);
    else
        result = fn_vbx_event_parm_string(*control, args.int_value(0), value);
    // On failure the script's variable keeps its old value.
    if (result < 0)
        return success_if(false);
    if constexpr (std::is_same_v<Value, double>)
        args.assign(1, OtValue::of_double(value));
    else
        args.assign(1, OtValue::of_string(std::move(value)));
    return success_if(true);
}

// OpenUserObjectWithParm carries the null mark because fn_open_user_object has to see a null
// parameter itself to hand it on.
constexpr BuiltinEntry entries[] = {
    {Builtin::CloseUserObject, fn_close_user_object},
    {Builtin::EventParmDouble, fn_event_parm<double>},
    {Builtin::EventParmString, fn_event_parm<std::string>},
    {Builtin::OpenUserObject, fn_open_user_object<false>},
    {Builtin::OpenUserObjectWithParm, fn_open_user_object<true>, NullArguments::ReachRoutine},
};

} // namespace

BuiltinFamily user_object_builtins()
{
    return entries;
}

} // namespace kv
