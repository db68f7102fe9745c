/*
 * Turns control records into windows, fills them with their first contents and swaps in a new
 * window when one has to be made again. FN_CTLCREATEALL reads a container's objects into records
 * and hands each to FN_CTLCREATE, which makes the window and then initialises it by class; a
 * custom visual user object leads back into FN_CTLCREATEALL for its own controls. Recreation takes
 * the same path with a hidden second window, which then replaces the old one. The record is the
 * shared state: the window and font stored in it are what the later steps work on.
 */
#include "rtfunc/windows/control_creation.h"

#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/attribute_reader.h"
#include "rtfunc/windows/control_colors.h"
#include "rtfunc/windows/control_procedures.h"
#include "rtfunc/windows/engine_controls.h"
#include "rtfunc/windows/hosted_controls.h"
#include "rtfunc/windows/owner_draw.h"
#include "rtfunc/windows/tab_order.h"
#include "rtfunc/windows/window_context.h"
#include "rtfunc/windows/window_opening.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int first_sheet_id = 200;
constexpr unsigned longest_edit_limit = 32768;
constexpr int dialog_units_a_character = 4;
constexpr WPARAM whole_list = 0xFFFF;

// The menu argument, which for a child window would carry its id, is left empty, so a control does
// not get its id here.
HWND create_window(const FnControlRecord& record, std::uint32_t style, HWND parent, void* parameter = nullptr)
{
    return CreateWindow(record.window_class, record.text, style, record.x, record.y, record.width, record.height,
        parent, {}, {}, parameter);
}

// The client takes over the scroll bars that its frame asks for.
HWND create_mdi_client(const FnControlRecord& record, HWND parent)
{
    // A parent without an entry gives an empty window menu and no extra scroll bars. The
    // parameters can live on the stack because CreateWindow handles the creation messages, which
    // read them, before it returns.
    const FnEntryRef frame = fn_get_ctldata(parent);
    CLIENTCREATESTRUCT parameters{frame ? frame->info.window_menu : HMENU{}, first_sheet_id};
    const std::uint32_t scroll_bars = frame ? frame->record->style & (WS_HSCROLL | WS_VSCROLL) : 0;
    return create_window(record, record.style | scroll_bars, parent, &parameters);
}

HWND create_control_window(RtContext& run, FnControlRecord& record, HWND parent)
{
    switch (record.system_class) {
    case class_gridform:
        return fn_create_gridform_window(run, record, parent);
    case class_edit_mask:
        return fn_create_edit_mask_window(record, parent);
    case class_mdi_client:
        return create_mdi_client(record, parent);
    default:
        // For external and VBX user objects the preparation yields the style. It runs while the
        // arguments are evaluated, and create_window reads the record by reference afterwards, so
        // changes that the preparation makes to the record are seen.
        if (record.is_user_object(sys::UserObjects::ExternalVisual))
            return create_window(record, fn_prepare_external_uo(run, record, parent), parent);
        if (record.is_user_object(sys::UserObjects::VBXVisual))
            return create_window(record, fn_prepare_vbx_uo(run, record, parent), parent);
        return create_window(record, record.style, parent);
    }
}

// The third state wins over checked when both are set. With neither set nothing is sent, since a
// new button starts unchecked.
void init_check(const FnControlRecord& record)
{
    const auto& data = record.data<FnCheckData>();
    if (data.checked || data.third_state)
        SendMessage(record.window, BM_SETCHECK, data.third_state ? BST_INDETERMINATE : BST_CHECKED);
}

// Also run a second time by fn_recreate_control, with an empty item list, once the old items have
// been copied: the loop then adds nothing and just the limit and the text are set again.
void init_drop_down(const FnControlRecord& record)
{
    const auto& data = record.data<FnListData>();
    SendMessage(record.window, CB_LIMITTEXT, LOWORD(data.limit));
    for (const std::string& item : data.items)
        combo_add(record.window, item);
    if (record.text.empty())
        return;
    // With an edit field the text is set as it stands, whether or not it is in the list. Without
    // one the text can be shown only by selecting an item, so the first item that begins with it
    // is chosen, and the items must have been added before.
    if (const HWND edit = combo_edit(record.window))
        SetWindowText(edit, record.text);
    else
        SendMessage(record.window, CB_SELECTSTRING, whole_list, to_lparam(record.text.c_str()));
}

void init_list_box(const FnControlRecord& record)
{
    fn_set_tab_stops(record);
    for (const std::string& item : record.data<FnListData>().items)
        list_add(record.window, item);
    // The extent comes last because it is measured from the items that the window holds by now.
    if (record.has_style(WS_HSCROLL))
        fn_update_listbox_extent(record);
}

void init_edit(const FnControlRecord& record)
{
    const unsigned limit = LOWORD(record.data<FnEditData>().limit);
    // A limit of 40000 is sent as 32768. A limit of 0 goes through as 0, which an edit takes as
    // its own default maximum.
    SendMessage(record.window, EM_LIMITTEXT, LOWORD(std::min(limit, longest_edit_limit)));
    fn_set_tab_stops(record);
}

void init_scroll_bar(FnControlRecord& record)
{
    const auto& data = record.data<FnScrollBarData>();
    // Only the thickness is replaced: the height of a horizontal bar, the width of a vertical one.
    // The record is changed along with the window, so that both hold the same size.
    if (data.standard_thickness) {
        if (record.system_class == class_hscroll_bar)
            record.height = GetSystemMetrics(SM_CYHSCROLL);
        else
            record.width = GetSystemMetrics(SM_CXVSCROLL);
        MoveWindow(record.window, record.x, record.y, record.width, record.height, false);
    }
    // The range goes first, because a position outside the current range is clamped to it. With a
    // range of 1 to 500, a position of 300 set beforehand would be cut to the old maximum.
    SetScrollRange(record.window, SB_CTL, data.minimum, data.maximum, false);
    SetScrollPos(record.window, SB_CTL, data.position, false);
}

bool init_user_object(RtContext& run, FnControlRecord& record)
{
    if (record.is_user_object(sys::UserObjects::CustomVisual)) {
        // The user object's own window is the parent here, so it must exist already. When a child
        // fails, the record keeps an empty list and the failure travels up to the caller of the
        // outermost creation.
        auto children = FN_CTLCREATEALL(run, record.instance, record.window);
        record.children = children.value_or(FnRecordList{});
        return children.has_value();
    }
    if (record.hosted && record.is_user_object(sys::UserObjects::VBXVisual))
        fn_vbx_window_created(record);
    return true;
}

bool fn_init_created_control(RtContext& run, FnControlRecord& record)
{
    // The resources come before the class's own step, since that step may use them: init_list_box
    // measures its items in the record's font. Classes that the switch does not name need nothing
    // further and succeed.
    FN_CTLRESCREATE(run, record);
    switch (record.system_class) {
    case class_picture:
    case class_graph:
    case class_picture_button:
        FN_OWNERINIT(run, record);
        break;
    case class_check_box:
    case class_radio_button:
        init_check(record);
        break;
    case class_drop_down_list_box:
        init_drop_down(record);
        break;
    case class_list_box:
        init_list_box(record);
        break;
    case class_multi_line_edit:
    case class_single_line_edit:
        init_edit(record);
        break;
    case class_edit_mask:
        fn_set_edit_mask_text(record.window, record.text);
        break;
    case class_hscroll_bar:
    case class_vscroll_bar:
        init_scroll_bar(record);
        break;
    case class_user_object:
        return init_user_object(run, record);
    }
    return true;
}

// Reads the items from the old window and not from the record, so that those added or removed
// since its creation are carried over as they are now. Both windows must be of the class of
// `from`, because one set of messages serves the two.
void fn_copy_list_items(const FnControlRecord& from, HWND to)
{
    const bool is_list_box = from.system_class == class_list_box;
    SendMessage(to, is_list_box ? LB_RESETCONTENT : CB_RESETCONTENT);
    const LRESULT count = SendMessage(from.window, is_list_box ? LB_GETCOUNT : CB_GETCOUNT);
    for (int index = 0; index < count; ++index) {
        if (is_list_box)
            list_add(to, list_text(from.window, index));
        else
            combo_add(to, combo_text(from.window, index));
    }
}

// The record counts its stops in characters, while the platform wants dialog units, four to an
// average character: a stop at 10 becomes 40. The record must carry list data or edit data.
std::vector<int> fn_make_tabstop_block(const FnControlRecord& record)
{
    const auto* list = std::get_if<FnListData>(&record.class_data);
    std::vector<int> stops = list ? list->tab_stops : record.data<FnEditData>().tab_stops;
    for (int& stop : stops)
        stop *= dialog_units_a_character;
    return stops;
}

// Measures items as the list box draws them, with its font and its tab stops. Setting it up takes
// a device context, so fn_update_listbox_extent shares one among all items. The order of the
// members matters: font_ is selected into dc_, so dc_ must be built before it and destroyed after
// it.
class ItemMeasure {
public:
    explicit ItemMeasure(const FnControlRecord& list_box)
        : dc_(list_box.window)
        , font_(dc_, list_box.font ? list_box.font.get() : GetStockObject(SYSTEM_FONT))
        , stops_(fn_make_tabstop_block(list_box))
    {
        const int character_width = GetTextMetrics(dc_).tmAveCharWidth;
        // From dialog units to pixels: with an average width of 7, the stop at 40 lands on 40 * 7
        // / 4 = 70. Multiplying first keeps the division from dropping the fraction too early.
        for (int& stop : stops_)
            stop = stop * character_width / dialog_units_a_character;
    }

    int width(std::string_view item) const { return GetTabbedTextExtent(dc_, item, stops_).cx + margins; }

private:
    static constexpr int margins = 4;

    ClientDC dc_;
    Selected<HFONT> font_;
    std::vector<int> stops_;
};

// A group box erases what it frames, so it stands behind the other controls, as the window painter keeps it, even
// where a hand-written source lists it before them. Group boxes keep their order among themselves.
void put_group_boxes_behind(const FnRecordList& records)
{
    // Each box goes below the one handled before it: for A and then B, A sinks to the bottom and B
    // below A. A box that is to be brought to the top is left where FN_CTLCREATE put it.
    for (const auto& record : records) {
        if (record->system_class == class_group_box && record->window && !record->bring_to_top)
            SetWindowPos(record->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace

std::optional<FnRecordList> FN_CTLCREATEALL(RtContext& run, ObInstanceRef container, HWND parent)
{
    const ObjectFields object(run.ob_context, container);
    FnRecordList records;
    for (const ObInstanceRef control :
        object.objects(object.system_class() == class_window ? sys::window::Control : sys::userobject::Control)) {
        auto record = fn_init_control_record(run.ob_context, control);
        // Without a parent just the records are read and no window is made. The first failure
        // gives up the whole list.
        if (!record || (parent && !FN_CTLCREATE(run, *record, parent)))
            return std::nullopt;
        records.push_back(std::move(record));
    }
    // Waits for the end of the loop, as a group box has to sink below controls that are created
    // after it.
    if (parent)
        put_group_boxes_behind(records);
    if (const FnEntryRef window = fn_get_ctldata(parent); window && !fn_context(run).active)
        fn_show_window(*window);
    return records;
}

bool FN_CTLCREATE(RtContext& run, FnControlRecord& record, HWND parent)
{
    if (record.is_drawing_object()) {
        // A drawing object shares its parent's window, so record.window is not its own and must
        // not be moved, restyled or destroyed on its behalf.
        record.window = parent;
        return true;
    }
    record.window = create_control_window(run, record, parent);
    if (!record.window || !fn_init_created_control(run, record))
        return false;
    if (record.bring_to_top)
        SetWindowPos(record.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return true;
}

// The library is let go last, after the hosted part that may rely on it.
void FN_CTLFREE(RtContext& run, FnControlRecord& record)
{
    FN_CTLRESFREE(run, record);
    record.owner_draw.reset();
    record.hosted.reset();
    record.library = {};
}

// Goes depth first: the controls within a user object are released before the user object that
// holds them.
void FN_CTLFREEALL(RtContext& run, FnRecordList& records)
{
    for (const auto& record : records) {
        FN_CTLFREEALL(run, record->children);
        FN_CTLFREE(run, *record);
    }
    records.clear();
}

bool fn_recreate_control(const FnEntryRef& control)
{
    FnControlRecord replacement;
    // Reads the attributes afresh, so the new window is made with their present values. Until
    // fn_replace_control_window runs, a failure leaves the old record and window untouched.
    if (!FN_FIELDGETCTL(control->run.ob_context, control->record->instance, control->system_class(), replacement))
        return false;
    const std::uint32_t style = replacement.style;
    // The new window is made hidden, so that it does not show beside the old one while it is being
    // filled. The full style is put back into the record after creation, and
    // fn_replace_control_window shows the window by it.
    replacement.set_style(WS_VISIBLE, false);
    // A list box's Width and Height are not quite those of its window, and would make it creep.
    if (replacement.system_class == class_list_box) {
        replacement.width = control->record->width;
        replacement.height = control->record->height;
    }
    if (auto* list = std::get_if<FnListData>(&replacement.class_data))
        list->items.clear();
    if (!FN_CTLCREATE(control->run, replacement, GetParent(control->window())))
        return false;
    replacement.style = style;
    if (std::holds_alternative<FnListData>(replacement.class_data))
        fn_copy_list_items(*control->record, replacement.window);
    // The first pass, during creation, ran on an empty list. Now that the items are there, the
    // drop-down's text can be found among them and the list box's extent can be measured.
    if (replacement.system_class == class_drop_down_list_box)
        init_drop_down(replacement);
    else if (replacement.system_class == class_list_box)
        init_list_box(replacement);
    fn_replace_control_window(control, std::move(replacement));
    return true;
}

bool FN_CTLRECREATE(RtContext& run, HWND control)
{
    const FnEntryRef entry = fn_find_entry_by_hwnd(run, control);
    return entry && fn_recreate_control(entry);
}

void fn_replace_control_window(const FnEntryRef& control, FnControlRecord replacement)
{
    const HWND old_window = control->window();
    const HWND new_window = replacement.window;
    // Asked before anything changes, since destroying the old window takes the focus from it.
    // IsChild covers a focus that sits inside the control, as in the edit field of a drop-down.
    const bool had_focus = GetFocus() == old_window || IsChild(old_window, GetFocus());
    // The id has to stay the same: the arrow keys find the buttons of a radio group by id, and a
    // button's WM_COMMAND carries it.
    SetWindowWord(new_window, GWW_ID, LOWORD(GetDlgCtrlID(old_window)));
    // Places the new window directly behind the old one, so that it holds the same place among its
    // siblings once the old one is gone.
    SetWindowPos(new_window, old_window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    fn_unsubclass_control(*control->record);
    replacement.radio_group = control->record->radio_group;
    // The old record keeps the old window's font and library until that window is gone.
    const FnControlRecord old_record = std::exchange(*control->record, std::move(replacement));
    // The entry moves to the new window before the old one is destroyed, so the destruction does
    // not meet an entry still bound to the old window.
    fn_rebind_entry(control, old_window);
    DestroyWindow(old_window);

    if (control->record->has_style(WS_VISIBLE))
        ShowWindow(new_window, SW_SHOW);
    // Subclassed before the focus is set, so that the focus message already passes through the
    // control's procedure.
    fn_subclass_control(*control->record);
    if (had_focus)
        SetFocus(new_window);
    // The tab links are window handles, and those that led to the old window would now name one
    // that is destroyed.
    fn_rebuild_tab_order_around(control);
}

void fn_set_tab_stops(const FnControlRecord& record)
{
    const std::vector<int> stops = fn_make_tabstop_block(record);
    const unsigned message = record.system_class == class_list_box ? LB_SETTABSTOPS : EM_SETTABSTOPS;
    // An empty list sends a count of 0, which stands for the platform's default stops.
    SendMessage(record.window, message, LOWORD(std::ssize(stops)), to_lparam(stops.data()));
}

void fn_update_listbox_extent(const FnControlRecord& list_box)
{
    const ItemMeasure measure(list_box);
    const LRESULT count = SendMessage(list_box.window, LB_GETCOUNT);
    int widest = 0;
    for (int index = 0; index < count; ++index)
        widest = std::max(widest, measure.width(list_text(list_box.window, index)));
    // The margin makes the width of an item greater than 0, so 0 means an empty list, whose extent
    // is left alone. A width of 40000 is cut to 32767, the largest signed 16-bit value.
    if (widest > 0)
        SendMessage(list_box.window, LB_SETHORIZONTALEXTENT, LOWORD(std::min<int>(widest, INT16_MAX)));
}

void fn_widen_listbox_extent(const FnControlRecord& list_box, std::string_view item)
{
    const int width = std::min<int>(ItemMeasure(list_box).width(item), INT16_MAX);
    // A count of 1 means that the new item is alone, so its width holds even if it is smaller than
    // what earlier items left behind: after an extent of 300, a first item of 80 sets 80.
    // Otherwise the extent only grows.
    if (SendMessage(list_box.window, LB_GETCOUNT) == 1 || width > SendMessage(list_box.window, LB_GETHORIZONTALEXTENT))
        SendMessage(list_box.window, LB_SETHORIZONTALEXTENT, LOWORD(width));
}

} // namespace kv
