// The radio buttons on one group box are a group, and so are the automatic ones that lie on none.
// A group's control ids are consecutive, column by column and downward, which is the order in which
// the arrow keys walk it. A button in no group has the id 0.

#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/window.h"
#include "rtfunc/windows/buttons_3d.h"

#include <algorithm>

namespace kv {
namespace {

struct Placed {
    FnControlRecord* record;
    RECT place;
};

using Group = std::vector<FnControlRecord*>;

std::vector<Placed> children_of_class(const FnControlRecord& parent, ObTypeWord system_class)
{
    std::vector<Placed> found;
    for (const auto& child : parent.children) {
        if (child->system_class == system_class)
            found.push_back({child.get(), window_rect_in_parent(child->window)});
    }
    return found;
}

// Of nested boxes, the one whose left edge is nearest.
HWND fn_find_enclosing_groupbox(const std::vector<Placed>& boxes, POINT corner)
{
    const Placed* nearest = nullptr;
    for (const Placed& box : boxes) {
        if (box.place.contains(corner) && (!nearest || box.place.left > nearest->place.left))
            nearest = &box;
    }
    return nearest ? nearest->record->window : HWND{};
}

bool is_automatic(const FnControlRecord& button)
{
    return (button.style & button_type_mask) == BS_AUTORADIOBUTTON;
}

// Answers the next free id.
int number_group(const Group& group, HWND box, int first_id)
{
    const FnRadioGroup range{first_id, first_id + static_cast<int>(group.size()) - 1, box};
    int id = first_id;
    for (FnControlRecord* button : group) {
        button->radio_group = range;
        SetWindowWord(button->window, GWW_ID, LOWORD(id++));
    }
    return id;
}

// Left to itself, the platform would uncheck the buttons of the other groups too.
void take_over_checking(HWND button)
{
    SetWindowLong(button, GWL_STYLE, (window_style(button) & ~button_type_mask) | BS_RADIOBUTTON);
}

} // namespace

void fn_number_radio_groups(RtContext& run, HWND parent)
{
    const FnEntryRef container = fn_find_entry_by_hwnd(run, parent);
    if (!container)
        return;
    const std::vector<Placed> boxes = children_of_class(*container->record, class_group_box);
    std::vector<Placed> buttons = children_of_class(*container->record, class_radio_button);
    std::ranges::stable_sort(
        buttons, {}, [](const Placed& button) { return std::pair(button.place.left, button.place.top); });

    std::map<HWND, Group> boxed;
    Group loose;
    for (const auto& [button, place] : buttons) {
        button->radio_group = {};
        SetWindowWord(button->window, GWW_ID, 0);
        if (const HWND box = fn_find_enclosing_groupbox(boxes, place.origin()))
            boxed[box].push_back(button);
        else if (is_automatic(*button))
            loose.push_back(button);
    }
    int next_id = 1;
    for (const auto& [box, group] : boxed)
        next_id = number_group(group, box, next_id);
    number_group(loose, {}, next_id);
    if (!boxed.empty()) {
        for (const Placed& button : buttons)
            take_over_checking(button.record->window);
    }
}

void fn_focus_radio_group(const FnEntry& group_box)
{
    const HWND parent = GetParent(group_box.window());
    const FnEntryRef container = fn_get_ctldata(parent);
    if (!container)
        return;
    const FnRecordList& controls = container->record->children;
    const auto member = std::ranges::find(
        controls, group_box.window(), [](const auto& control) { return control->radio_group.representative; });
    if (member == controls.end())
        return;
    const FnRadioGroup group = (*member)->radio_group;
    const int checked = checked_radio_button(parent, group.first_id, group.last_id);
    SetFocus(GetDlgItem(parent, checked != 0 ? checked : group.first_id));
}

} // namespace kv
