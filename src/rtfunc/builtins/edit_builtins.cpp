// The built-ins over the text and the selection of an edit. They also serve the edit part of a
// drop-down list box and the editor of a Gridform's current item. Positions count from 1.

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/engine_controls.h"

#include <algorithm>

namespace kv {
namespace {

// None when the object is not open or has nothing to edit in.
HWND edit_of(const OtArgList& args)
{
    const FnEntryRef target = target_entry(args);
    switch (target ? target->record->kind() : FnControlKind::Silent) {
    case FnControlKind::Edit:
        return target->window();
    case FnControlKind::DropDown:
        return combo_edit(target->window());
    case FnControlKind::Gridform:
        return fn_gridform_editor(target->window());
    default:
        return {};
    }
}

template <std::int64_t (*routine)(HWND edit, const OtArgList& args)>
OtValue on_edit(OtArgList& args)
{
    const HWND edit = edit_of(args);
    return int_result(edit ? routine(edit, args) : builtin_failure);
}

std::int64_t selected_length(HWND edit, const OtArgList&)
{
    const EditSelection selection = edit_selection(edit);
    return selection.end - selection.start;
}

std::int64_t selected_start(HWND edit, const OtArgList&)
{
    return edit_selection(edit).start + 1;
}

template <unsigned message>
std::int64_t act_on_selection(HWND edit, const OtArgList& args)
{
    const std::int64_t length = selected_length(edit, args);
    SendMessage(edit, message);
    return length;
}

std::int64_t paste(HWND edit, const OtArgList&)
{
    const int start = edit_selection(edit).start;
    SendMessage(edit, WM_PASTE);
    return edit_selection(edit).start - start;
}

std::int64_t replace_text(HWND edit, const OtArgList& args)
{
    const std::string text = args.text(0);
    edit_replace_selection(edit, text);
    SendMessage(edit, EM_SETMODIFY, true);
    return std::ssize(text);
}

std::int64_t select_text(HWND edit, const OtArgList& args)
{
    const int start = args.int_value(0) - 1;
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(start, std::min<int>(start + args.int_value(1), INT16_MAX)));
    return selected_length(edit, args);
}

std::int64_t undo(HWND edit, const OtArgList&)
{
    return SendMessage(edit, EM_CANUNDO) != 0 && SendMessage(edit, EM_UNDO) != 0 ? builtin_success : builtin_failure;
}

std::int64_t line_count(HWND edit, const OtArgList&)
{
    return GetWindowTextLength(edit) == 0 ? 0 : SendMessage(edit, EM_GETLINECOUNT);
}

std::int64_t selected_line(HWND edit, const OtArgList&)
{
    return edit_line_from_position(edit, edit_selection(edit).start) + 1;
}

std::string current_line(HWND edit)
{
    return edit_line_text(edit, edit_line_from_position(edit, edit_selection(edit).start));
}

std::int64_t line_length(HWND edit, const OtArgList&)
{
    return std::ssize(current_line(edit));
}

// Answers the first visible line, counted from 0.
std::int64_t scroll(HWND edit, const OtArgList& args)
{
    if (!(window_style(edit) & ES_MULTILINE))
        return builtin_failure;
    SendMessage(edit, EM_LINESCROLL, 0, MAKELONG(args.int_value(0), 0));
    return SendMessage(edit, EM_GETFIRSTVISIBLELINE);
}

OtValue fn_selected_text(OtArgList& args)
{
    const HWND edit = edit_of(args);
    if (!edit)
        return OtValue::of_string("");
    const EditSelection selection = edit_selection(edit);
    std::string text = GetWindowText(edit).substr(0, selection.end);
    return OtValue::of_string(text.erase(0, selection.start));
}

OtValue fn_text_line(OtArgList& args)
{
    const HWND edit = edit_of(args);
    return OtValue::of_string(edit ? current_line(edit) : "");
}

constexpr BuiltinEntry entries[] = {
    {Builtin::CanUndo,
        [](OtArgList& args) { return OtValue::of_boolean(SendMessage(edit_of(args), EM_CANUNDO) != 0); }},
    {Builtin::Clear, on_edit<act_on_selection<WM_CLEAR>>},
    {Builtin::Copy, on_edit<act_on_selection<WM_COPY>>},
    {Builtin::Cut, on_edit<act_on_selection<WM_CUT>>},
    {Builtin::LineCount, on_edit<line_count>},
    {Builtin::LineLength, on_edit<line_length>},
    {Builtin::Paste, on_edit<paste>},
    {Builtin::Position, on_edit<selected_start>},
    {Builtin::ReplaceText, on_edit<replace_text>},
    {Builtin::Scroll, on_edit<scroll>},
    {Builtin::SelectedLength, on_edit<selected_length>},
    {Builtin::SelectedLine, on_edit<selected_line>},
    {Builtin::SelectedStart, on_edit<selected_start>},
    {Builtin::SelectedText, fn_selected_text},
    {Builtin::SelectText, on_edit<select_text>},
    {Builtin::TextLine, fn_text_line},
    {Builtin::Undo, on_edit<undo>},
};

} // namespace

BuiltinFamily edit_builtins()
{
    return entries;
}

} // namespace kv
