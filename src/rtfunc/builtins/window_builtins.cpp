// The built-ins that open and close windows and sheets. The "WithParm" forms take a parameter as
// their second argument and leave it in the Message object; a null one still opens the window.

#include "interp/errors.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/events.h"
#include "rtfunc/windows/window_opening.h"

namespace kv {
namespace {

enum class Parameter : std::uint8_t { None, Given };

// Where the arguments after the window variable lie.
struct OpenArguments {
    // With "w" for the window variable, Open(w, "w_main", p) gives class_name 1 and parent 2,
    // while Open(w, p) has no text at 1 and so gives parent 1. OpenWithParm(w, 5, "w_main") gives
    // parameter 1, class_name 2 and parent 3. The parent index can lie past the last argument, so
    // users of it must compare it with args.count().
    OpenArguments(const OtArgList& args, Parameter form)
        : parameter(form == Parameter::Given ? 1 : not_found)
    {
        const int next = form == Parameter::Given ? 2 : 1;
        class_name = next < args.count() && is_text_argument(args, next) ? next : not_found;
        parent = class_name == not_found ? next : next + 1;
    }

    int parameter;
    int class_name;
    int parent;
};

OtValue null_object_error(OtArgList& args)
{
    // Both callers return this before a parameter is stored or an instance made, so a failed call
    // leaves the Message object and the variable as they were.
    RT_ERROR(args.run(), RtError::NullObject);
    return success_if(false);
}

// The parameter is stored before the instance is made, because create scripts may read it.
ObInstanceRef create_with_parameter(OtArgList& args, const OpenArguments& at)
{
    if (at.parameter != not_found)
        fn_store_message_parm(args.run(), args.value(at.parameter));
    return fn_create_into_argument(args, 0, at.class_name);
}

OtValue open_window(OtArgList& args, const OpenArguments& at)
{
    const FnEntryRef parent = argument_entry(args, at.parent);
    // A parent that was left out is fine; one that was given but has no window is an error.
    if (at.parent < args.count() && !parent)
        return null_object_error(args);
    // An open window is only brought to the front: no second instance is made, and the parameter
    // of this call is not stored.
    if (const FnEntryRef already_open = argument_entry(args, 0)) {
        BringWindowToTop(already_open->window());
        return success_if(true);
    }
    const ObInstanceRef instance = create_with_parameter(args, at);
    // Without a parameter, what an earlier call left in the Message object is cleared before the
    // window opens. The other form must skip this, or its own parameter would be lost.
    if (at.parameter == not_found)
        fn_reset_message_parms(args.run());
    return success_if(fn_open_window(args.run(), instance, parent ? parent->window() : HWND{}));
}

OtValue open_sheet(OtArgList& args, const OpenArguments& at)
{
    const FnEntryRef frame = argument_entry(args, at.parent);
    // Unlike the parent of a window, the frame is required, so leaving it out is an error too.
    if (!frame)
        return null_object_error(args);
    if (const FnEntryRef already_open = argument_entry(args, 0)) {
        // The parent of a sheet's window is the MDI client, which takes the sheet to activate in
        // wParam.
        SendMessage(GetParent(already_open->window()), WM_MDIACTIVATE, already_open->window().value);
        return success_if(true);
    }
    // Scripts count menu positions from 1, the code below from 0: a 3 becomes 2.
    const int window_menu_position = args.int_value(at.parent + 1) - 1;
    const auto placement = option_argument<sys::SheetPlacement>(args, at.parent + 2);
    return success_if(
        fn_open_sheet(args.run(), create_with_parameter(args, at), frame, window_menu_position, placement));
}

template <OtValue (*open)(OtArgList&, const OpenArguments&), Parameter form>
OtValue opening(OtArgList& args)
{
    const OpenArguments at(args, form);
    // A null in any place but the parameter's opens nothing and makes the result null.
    if (any_null_except(args, at.parameter))
        return OtValue::null(type_int);
    const bool parameter_is_null = at.parameter != not_found && args.is_null(at.parameter);
    OtValue result = open(args, at);
    // A null parameter has not stopped the opening; it shows only in the result, which turns null
    // even after success.
    result.set_null(parameter_is_null);
    return result;
}

OtValue close_window(const FnEntryRef& window)
{
    // SendMessage returns when the close has been handled, and any reply but 0 counts as failure.
    // Without a window no message is sent.
    return success_if(window && SendMessage(window->window(), WM_CLOSE) == 0);
}

OtValue fn_close(OtArgList& args)
{
    const FnEntryRef window = argument_entry(args, 0);
    // Done before the close, while a call without an open window leaves the Message object alone.
    if (window)
        fn_reset_message_parms(args.run());
    return close_window(window);
}

OtValue fn_close_with_return(OtArgList& args)
{
    // A null return value still closes the window and only makes the result null. A null window
    // variable is not looked up at all, and closes nothing.
    const bool is_null = args.any_null();
    const FnEntryRef window = args.is_null(0) ? nullptr : argument_entry(args, 0);
    // Stored before WM_CLOSE is sent, so it is already in place for whatever runs during the
    // close.
    if (window)
        fn_store_message_parm(args.run(), args.value(1));
    OtValue result = close_window(window);
    result.set_null(is_null);
    return result;
}

// ReachRoutine stands at the routines that deal with null arguments themselves, by any_null_except
// or any_null.
constexpr BuiltinEntry entries[] = {
    {Builtin::Close, fn_close},
    {Builtin::CloseWithReturn, fn_close_with_return, NullArguments::ReachRoutine},
    {Builtin::Open, opening<open_window, Parameter::None>},
    {Builtin::OpenSheet, opening<open_sheet, Parameter::None>},
    {Builtin::OpenSheetWithParm, opening<open_sheet, Parameter::Given>, NullArguments::ReachRoutine},
    {Builtin::OpenWithParm, opening<open_window, Parameter::Given>, NullArguments::ReachRoutine},
};

} // namespace

ObInstanceRef fn_create_into_argument(OtArgList& args, int index, int class_name_index, ObInstanceRef owner)
{
    if (class_name_index == not_found)
        return OT_CREATE_OBINST_AT_LVAL(args, index, owner);
    return OT_CREATE_OBINST_WITH_NAME(args, index, args.text(class_name_index), owner);
}

bool any_null_except(const OtArgList& args, int parameter_index)
{
    for (int index = 0; index < args.count(); ++index) {
        if (index != parameter_index && args.is_null(index))
            return true;
    }
    return false;
}

BuiltinFamily window_builtins()
{
    return entries;
}

} // namespace kv
