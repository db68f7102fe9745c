// Stacking and deleting controls.

#include "painters/surface/editing/stacking.h"

#include "painters/surface/editing/selection.h"
#include "painters/surface/editing/services.h"
#include "painters/surface/editing/status_window.h"
#include "painters/surface/editing/tab_order.h"
#include "painters/surface/frame_calls.h"
#include "painters/surface/surface_geometry.h"

#include "objmgr/classes.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// Reorders and deletes controls by keeping two orders in step: the window order on the surface and
// the sheet's control list. Windowed controls run front to back in the list of an object that is
// not a descendant, while drawn ones run the other way, so the last drawn entry is in front. A
// move takes the node out of the list, works out its new index without it, and puts it back. The
// public commands loop over a copy of the selection, and inherited controls are passed over.
constexpr std::string_view delete_question = "You are about to delete all selected controls. Are you sure?";

bool is_descendant(const KvwsSheet& sheet)
{
    return sheet.main_object.is_inherited();
}

// A control whose window has not been made counts as not windowed, so callers may use the window
// handle without testing it again.
bool is_windowed(const KvwsControl& control)
{
    return !kvws_is_drawn(control) && control.window();
}

// Hands ownership to the caller and leaves the list one shorter, or returns null when the control
// is not listed. Only the pointer moves, so references to the control stay valid while the
// returned node lives.
std::unique_ptr<KvwsControl> take_out(KvwsSheet& sheet, KvwsControl& control)
{
    const int at = kvws_index_of(sheet, control);
    if (at < 0)
        return nullptr;
    std::unique_ptr<KvwsControl> node = std::move(sheet.controls[at]);
    sheet.controls.erase(sheet.controls.begin() + at);
    return node;
}

// The index counts in the list without the node. An index past the end appends.
void put_at(KvwsSheet& sheet, std::unique_ptr<KvwsControl> node, std::size_t at)
{
    sheet.controls.insert(sheet.controls.begin() + std::min(at, sheet.controls.size()), std::move(node));
}

// Gives the list's size when nothing matches, which put_at turns into an append.
std::size_t first_index(const KvwsSheet& sheet, auto&& which)
{
    const auto found = std::ranges::find_if(sheet.controls, [&](const auto& node) { return which(*node); });
    return static_cast<std::size_t>(found - sheet.controls.begin());
}

// Whether a sibling window above this one in the stacking order overlaps it.
bool is_covered(const KvwsControl& control)
{
    const HWND window = control.window();
    const RECT own = window_rect_in_parent(window);
    // GW_HWNDPREV steps towards the top of the order, so only windows in front of this one are
    // looked at. Hidden ones cover nothing.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        if (IsWindowVisible(above) && !own.intersected(window_rect_in_parent(above)).empty())
            return true;
    }
    return false;
}

// What the control covers, with whatever now lies in front of or behind it.
void repaint_place(KvwsSheet& sheet, const KvwsControl& control)
{
    const RECT place = kvws_control_rect(sheet, control);
    RedrawWindow(sheet.surface, &place, {}, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void bring_control_to_front(KvwsSheet& sheet, KvwsControl& control)
{
    if (kvws_is_inherited(control))
        return;
    // An uncovered window is left where it is, which spares a repaint and does not by itself mark
    // the object as modified.
    if (is_windowed(control) && is_covered(control)) {
        kvws_place_in_z_order(sheet, control);
        repaint_place(sheet, control);
        UpdateWindow(sheet.surface);
        sheet.modified = true;
    }
    if (kvws_is_drawn(control)) {
        std::unique_ptr<KvwsControl> node = take_out(sheet, control);
        if (!node)
            return;
        // Drawn controls have no window to raise. The end of the list is their front.
        sheet.controls.push_back(std::move(node));
        sheet.modified = true;
        kvws_invalidate_control(sheet, control);
    } else {
        // Its place in the list is its place in the source, so a move there is a change even where no window
        // covered it.
        const int was = kvws_index_of(sheet, control);
        kvws_insert_node(sheet, control);
        if (kvws_index_of(sheet, control) != was)
            sheet.modified = true;
    }
}

void send_control_to_back(KvwsSheet& sheet, KvwsControl& control)
{
    if (kvws_is_inherited(control))
        return;
    std::unique_ptr<KvwsControl> node = take_out(sheet, control);
    if (!node)
        return;
    // Inherited controls are left out of the search, so the control goes behind the object's own
    // controls but not behind the inherited drawn ones. With an inherited line and own lines a and
    // b, sending b back gives inherited, b, a.
    auto own = [](const KvwsControl& c) { return !kvws_is_inherited(c); };
    if (kvws_is_drawn(control)) {
        put_at(sheet, std::move(node),
            first_index(sheet, [&](const KvwsControl& c) { return own(c) && kvws_is_drawn(c); }));
        kvws_invalidate_control(sheet, control);
    } else {
        const std::size_t end = first_index(
            sheet, [&](const KvwsControl& c) { return own(c) && (kvws_is_drawn(c) || kvws_is_group_box(c)); });
        // Finds the last own window in front of the first own drawn control or group box, and the
        // control goes right behind it. With buttons A, B, C and group box G, sending A back
        // leaves B, C, G; the reference is C, and the result is B, C, A, G.
        KvwsControl* reference = nullptr;
        for (std::size_t i = 0; i < end; ++i) {
            KvwsControl& c = *sheet.controls[i];
            if (own(c) && is_windowed(c))
                reference = &c;
        }
        if (reference) {
            put_at(sheet, std::move(node), static_cast<std::size_t>(kvws_index_of(sheet, *reference)) + 1);
            // A reference flagged as brought to the top was raised over the inherited windows. A
            // place directly under it could still be in front of them, so the control goes to the
            // bottom instead.
            const HWND below = reference->is(kvws_bring_to_top) ? HWND_BOTTOM : reference->window();
            SetWindowPos(control.window(), below, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            HWND last;
            if (!sheet.controls.empty() && is_windowed(*sheet.controls.back()))
                last = sheet.controls.back()->window();
            // The last entry has to be looked at before this line, because the control itself
            // becomes the last one here.
            sheet.controls.push_back(std::move(node));
            SetWindowPos(
                control.window(), last ? last : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        repaint_place(sheet, control);
    }
    // The flag is cleared in both the control and its record, so neither still says that it was
    // brought to the top.
    control.set_state(kvws_bring_to_top, false);
    if (control.record)
        control.record->bring_to_top = false;
    sheet.modified = true;
}

// Frees the control, so the caller must not use it afterwards.
void delete_control(KvwsSheet& sheet, KvwsControl& control)
{
    sheet.modified = true;
    if (kvws_objects(sheet) && !control.class_id.is_none())
        OB_CLASS_DELETE(*kvws_objects(sheet), control.class_id);
    // A drawn control's area must be invalidated while the control still exists. Painting is put
    // off, since kvws_delete_selection updates the surface once after its loop.
    if (kvws_is_drawn(control))
        kvws_invalidate_control(sheet, control, {.hide_selection = true, .update_now = false});
    kvws_remove_control(sheet, control);
}

} // namespace

void kvws_place_in_z_order(KvwsSheet& sheet, KvwsControl& control)
{
    const HWND window = control.window();
    if (!window || kvws_is_drawn(control))
        return;
    // Only in a descendant with inherited windows is the raise also recorded, in the control and
    // its record.
    if (!kvws_is_group_box(control)) {
        const bool above_inherited = is_descendant(sheet) && std::ranges::any_of(sheet.controls, [](const auto& c) {
            return kvws_is_inherited(*c) && is_windowed(*c);
        });
        BringWindowToTop(window);
        if (above_inherited) {
            control.set_state(kvws_bring_to_top, true);
            control.record->bring_to_top = true;
        }
        return;
    }
    // A group box goes directly in front of the first other group box in the list. With windows
    // Button, G1 in front-to-back order, placing G2 finds Button before G1 and gives Button, G2,
    // G1. With nothing before G1 it goes to the top, and with no other group box to the bottom.
    const auto first = std::ranges::find_if(
        sheet.controls, [&](const auto& c) { return kvws_is_group_box(*c) && is_windowed(*c) && c.get() != &control; });
    if (first == sheet.controls.end()) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    const HWND before = GetWindow((*first)->window(), GW_HWNDPREV);
    SetWindowPos(window, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void kvws_insert_node(KvwsSheet& sheet, KvwsControl& control)
{
    std::unique_ptr<KvwsControl> node = take_out(sheet, control);
    if (!node)
        return;
    // Appending keeps the inherited controls at the head of the list, whatever the kind of the new
    // control.
    if (is_descendant(sheet)) {
        sheet.controls.push_back(std::move(node));
    } else if (kvws_is_group_box(control)) {
        // With B1, B2, G1 and a line listed, a new group box G2 goes to index 2: B1, B2, G2, G1,
        // line. This matches the window order that kvws_place_in_z_order gives it.
        put_at(sheet, std::move(node),
            first_index(sheet, [](const KvwsControl& c) { return kvws_is_drawn(c) || kvws_is_group_box(c); }));
    } else {
        put_at(sheet, std::move(node), 0);
    }
}

void kvws_bring_selection_to_front(KvwsSheet& sheet)
{
    // Handled in selection order, so of two selected drawn controls the later one ends in front.
    const std::vector<KvwsControl*> selected = sheet.selection;
    for (KvwsControl* control : selected)
        bring_control_to_front(sheet, *control);
}

void kvws_send_to_back(KvwsSheet& sheet)
{
    const std::vector<KvwsControl*> selected = sheet.selection;
    for (KvwsControl* control : selected)
        send_control_to_back(sheet, *control);
    // Sending back only invalidates, so one update here paints all the moves together.
    UpdateWindow(sheet.surface);
}

void kvws_delete_selection(KvwsSheet& sheet, bool all)
{
    // No is the default button, so pressing Enter alone deletes nothing.
    if (sheet.kind != KvwsPainterKind::Form
        && kvws_sheet_message_box(sheet, sheet.main_window, delete_question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDYES) {
        kvws_release_tool_button(sheet);
        return;
    }
    // A separate list is needed because deleting a control also takes it out of the sheet's own
    // lists.
    std::vector<KvwsControl*> targets;
    if (all)
        targets = sheet.selection;
    else if (sheet.edit.current_control)
        targets.push_back(sheet.edit.current_control);

    bool deleted = false;
    for (KvwsControl* control : targets) {
        if (kvws_is_inherited(*control))
            continue;
        delete_control(sheet, *control);
        deleted = true;
    }
    if (deleted)
        UpdateWindow(sheet.surface);
    KVWS_UTILSELECTOBJECT(sheet, nullptr, false, false, false);
    // Inherited controls may have stayed selected, so the selection is not taken to be empty.
    if (sheet.selection.empty())
        kvws_selection_emptied(sheet);
    kvws_renumber_tab_order(sheet);
    kvws_release_tool_button(sheet);
    kvws_refresh_status_window(sheet);
}

} // namespace kv
