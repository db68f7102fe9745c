// The built-ins over the items of a list box, a drop-down list box or a VBX control. Scripts count
// items from 1, so their 0 becomes the platform's -1: the end, no item or all of them.

#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/path.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"
#include "rtfunc/builtins/object_arguments.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/hosted_controls.h"

namespace kv {
namespace {

// What the two kinds of list do alike under different names.
struct ListKind {
    // Both constants below fill these fields by position. All eight are unsigned, so swapping two
    // of them still compiles but sends the wrong message.
    unsigned add, insert, remove, reset, count, find, select_text, select_index;
    std::string (*text)(HWND list, int index);
    // These two find the list by its parent window and control number, not by its own handle, so
    // callers pass GetParent and GetDlgCtrlID.
    bool (*list_folder)(HWND parent, std::string_view pattern, int list_id, int static_id, unsigned attributes);
    bool (*selected_file)(HWND parent, std::string& selection, int list_id);
};

constexpr ListKind list_box{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_FINDSTRING,
    LB_SELECTSTRING, LB_SETCURSEL, list_text, DlgDirList, DlgDirSelect};
constexpr ListKind drop_down{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
    CB_FINDSTRING, CB_SELECTSTRING, CB_SETCURSEL, combo_text, DlgDirListComboBox, DlgDirSelectComboBox};

// The list that a built-in is called on. It has no window when the object is not an open list.
struct List : ListKind {
    explicit List(const OtArgList& args)
        : ListKind(list_box)
    {
        const FnEntryRef target = target_entry(args);
        const FnControlKind kind = target ? target->record->kind() : FnControlKind::Silent;
        // Assigning through the base replaces the message numbers and function pointers together
        // and leaves the members of List alone.
        if (kind == FnControlKind::DropDown)
            static_cast<ListKind&>(*this) = drop_down;
        if (kind == FnControlKind::DropDown || kind == FnControlKind::ListBox)
            window = target->window();
        // A drop-down keeps 0 because Windows gives the same bits other meanings in a combo box
        // style; insert_item and select_item would misread them as LBS_ flags.
        list_box_style = kind == FnControlKind::ListBox ? window_style(window) : 0;
    }

    // The index travels as 16 bits: -1 goes out as 65535, and an index has to fit below that.
    LRESULT send(unsigned message, int index = 0) const { return SendMessage(window, message, LOWORD(index)); }
    LRESULT send(unsigned message, int index, const std::string& item) const
    {
        // The text is lent for the length of the call, which SendMessage finishes before it
        // returns.
        return SendMessage(window, message, LOWORD(index), to_lparam(item.c_str()));
    }

    HWND window;
    std::uint32_t list_box_style = 0;
};

int index_argument(const OtArgList& args, int position)
{
    // Script item 3 becomes 2, and 0 becomes -1.
    return args.int_value(position) - 1;
}

LRESULT script_index(LRESULT index)
{
    // Any negative answer counts as failure, so LB_ERRSPACE (-2) is covered as well as LB_ERR
    // (-1). Platform index 0 becomes 1.
    return index < 0 ? builtin_failure : index + 1;
}

using ListRoutine = LRESULT(const List& list, const OtArgList& args);
using VbxRoutine = LRESULT(const FnEntry& control, const OtArgList& args);

// The routine is a template argument, so each use is a plain function that fits the built-in
// table. The window is tested here, before the routine runs, and the routines do not test it
// again.
template <ListRoutine* routine>
OtValue on_list(OtArgList& args)
{
    const List list(args);
    return int_result(list.window ? routine(list, args) : builtin_failure);
}

template <ListRoutine* routine, VbxRoutine* vbx_routine>
OtValue on_list_or_vbx(OtArgList& args)
{
    // The VBX test comes first because List recognises just the two standard kinds of control.
    const FnEntryRef target = target_entry(args);
    return target && target->record->hosts_vbx() ? int_result(vbx_routine(*target, args)) : on_list<routine>(args);
}

LRESULT add_item(const List& list, const OtArgList& args)
{
    // The answer is the place where the item landed, which in a sorted list need not be the end.
    return script_index(list.send(list.add, 0, args.text(0)));
}

LRESULT insert_item(const List& list, const OtArgList& args)
{
    // LB_INSERTSTRING does not sort, so inserting by position would break the order of a sorted
    // list box. The item is added instead and the script's position is ignored.
    if (list.list_box_style & LBS_SORT)
        return add_item(list, args);
    return script_index(list.send(list.insert, index_argument(args, 1), args.text(0)));
}

LRESULT delete_item(const List& list, const OtArgList& args)
{
    // The answer is the number of items left, not an index, so it is passed on without adding 1.
    return list.send(list.remove, index_argument(args, 0));
}

LRESULT add_vbx_item(const FnEntry& control, const OtArgList& args)
{
    // No position is given here, whereas insert_vbx_item passes one even when the script's 0 has
    // made it -1.
    return script_index(fn_vbx_insert_item(control, args.text(0), std::nullopt));
}

LRESULT insert_vbx_item(const FnEntry& control, const OtArgList& args)
{
    return script_index(fn_vbx_insert_item(control, args.text(0), index_argument(args, 1)));
}

LRESULT delete_vbx_item(const FnEntry& control, const OtArgList& args)
{
    const LRESULT answer = fn_vbx_delete_item(control, index_argument(args, 0));
    return answer < 0 ? builtin_failure : answer;
}

LRESULT find_item(const List& list, const OtArgList& args)
{
    // The platform starts searching after the item it is given and wraps round at the end. A
    // script's 1 is sent as 0, so the search begins with the second item; a script's 0 searches
    // from the first.
    return script_index(list.send(list.find, index_argument(args, 1), args.text(0)));
}

// Answers 0 when that leaves nothing selected.
LRESULT select_item(const List& list, const OtArgList& args)
{
    // The two selecting messages below are meant for single-selection lists; set_state serves the
    // multiple ones.
    if (list.list_box_style & LBS_MULTIPLESEL)
        return builtin_failure;
    // Adding 1 directly, not through script_index, turns the platform's -1 for no match into 0 and
    // index 4 into 5.
    if (is_text_argument(args, 0))
        return list.send(list.select_text, index_argument(args, 1), args.text(0)) + 1;
    // A script's 0 clears the selection, for which the platform also answers LB_ERR, so clearing
    // and a bad index both give 0. CB_ERR has the same value, so one test serves both kinds of
    // list.
    return list.send(list.select_index, index_argument(args, 0)) == LB_ERR ? 0 : args.int_value(0);
}

LRESULT total_items(const List& list, const OtArgList&)
{
    return list.send(list.count);
}

LRESULT reset_list(const List& list, const OtArgList&)
{
    list.send(list.reset);
    return builtin_success;
}

OtValue fn_reset(OtArgList& args)
{
    // Reset is shared with gridforms, so the object's class decides; any other object is treated
    // as a list.
    const ObTypeWord system_class = ObjectFields(args.context(), args.object()).system_class();
    if (system_class == class_gridform || system_class == sys::gridformchild::type)
        return fn_gridform_reset(args);
    return on_list<reset_list>(args);
}

OtValue fn_text(OtArgList& args)
{
    const List list(args);
    return OtValue::of_string(list.window ? list.text(list.window, index_argument(args, 0)) : "");
}

OtValue fn_dir_list(OtArgList& args)
{
    const List list(args);
    const FnEntryRef folder_text = argument_entry(args, 2);
    // The static control number is 0, so the listing call writes the folder name nowhere; the
    // optional third argument is filled in below instead.
    const bool listed = list.window
        && list.list_folder(GetParent(list.window), args.text(0), GetDlgCtrlID(list.window), 0, args.uint_value(1));
    // The folder is read after the listing because listing a path can change the current folder. A
    // failed listing leaves the text as it was.
    if (listed && folder_text)
        SetWindowText(folder_text->window(), current_folder());
    return OtValue::of_boolean(listed);
}

OtValue fn_dir_select(OtArgList& args)
{
    const List list(args);
    if (!list.window)
        return OtValue::of_boolean(false);
    std::string selection;
    // The answer tells a folder from a file and says nothing about failure: a selected file gives
    // false too, with its name stored in the first argument.
    const bool is_folder = list.selected_file(GetParent(list.window), selection, GetDlgCtrlID(list.window));
    args.assign(0, OtValue::of_string(std::move(selection)));
    return OtValue::of_boolean(is_folder);
}

// Only a list box has the rest.

int first_selected(const List& list)
{
    // A multiple selection counts by its first element. With none, LB_ERR goes on, which
    // script_index turns into builtin_failure.
    const std::vector<int> selected = list_selection(list.window);
    return selected.empty() ? LB_ERR : selected.front();
}

LRESULT selected_index(const List& list, const OtArgList&)
{
    return script_index(first_selected(list));
}

OtValue fn_selected_item(OtArgList& args)
{
    const List list(args);
    return OtValue::of_string(list.window ? list_text(list.window, first_selected(list)) : "");
}

LRESULT set_state(const List& list, const OtArgList& args)
{
    // LB_SETSEL takes the state first and the index second, the reverse of what send passes, so it
    // is sent directly. Selecting script item 2 sends 1 and then 1.
    const LRESULT answer = SendMessage(list.window, LB_SETSEL, args.boolean(1), LOWORD(index_argument(args, 0)));
    return answer == LB_ERR ? builtin_failure : builtin_success;
}

LRESULT state(const List& list, const OtArgList& args)
{
    const int index = index_argument(args, 0);
    // Item 0 would become -1, which names no single item, so it is refused without asking the
    // control.
    const LRESULT answer = index < 0 ? LB_ERR : list.send(LB_GETSEL, index);
    return answer < 0 ? builtin_failure : answer != 0;
}

LRESULT set_top(const List& list, const OtArgList& args)
{
    // The platform's success value is not passed on; scripts get builtin_success.
    return list.send(LB_SETTOPINDEX, index_argument(args, 0)) == LB_ERR ? builtin_failure : builtin_success;
}

LRESULT top(const List& list, const OtArgList&)
{
    return script_index(list.send(LB_GETTOPINDEX));
}

LRESULT total_selected(const List& list, const OtArgList&)
{
    // This is a count and not an index, so it goes out unchanged; a single-selection list box
    // answers LB_ERR.
    return list.send(LB_GETSELCOUNT);
}

// Text, DirList, DirSelect and SelectedItem answer text or a boolean, not a number, so they build
// their List themselves instead of going through on_list.
constexpr BuiltinEntry entries[] = {
    {Builtin::AddItem, on_list_or_vbx<add_item, add_vbx_item>},
    {Builtin::DeleteItem, on_list_or_vbx<delete_item, delete_vbx_item>},
    {Builtin::DirList, fn_dir_list},
    {Builtin::DirSelect, fn_dir_select},
    {Builtin::FindItem, on_list<find_item>},
    {Builtin::InsertItem, on_list_or_vbx<insert_item, insert_vbx_item>},
    {Builtin::Reset, fn_reset},
    {Builtin::SelectedIndex, on_list<selected_index>},
    {Builtin::SelectedItem, fn_selected_item},
    {Builtin::SelectItem, on_list<select_item>},
    {Builtin::SetState, on_list<set_state>},
    {Builtin::SetTop, on_list<set_top>},
    {Builtin::State, on_list<state>},
    {Builtin::Text, fn_text},
    {Builtin::Top, on_list<top>},
    {Builtin::TotalItems, on_list<total_items>},
    {Builtin::TotalSelected, on_list<total_selected>},
};

} // namespace

BuiltinFamily list_builtins()
{
    return entries;
}

} // namespace kv
