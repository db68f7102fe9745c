// The life of a toolbar and its groups. All groups docked at one side share a window, a floating
// group has its own, and a window goes with its last group.

#include "platform/gdi/font.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/events.h"

#include <algorithm>

namespace kv {
namespace {

// Well above 0, which stands for "no group" in info.tool_group and ends the enumeration by
// FN_TOOLGROUPNEXT.
constexpr int first_group_id = 500;
constexpr int control_font_height = 13;

// By alignment.
constexpr FnToolbarNotice docking_notices[] = {FnToolbarNotice::DockedLeft, FnToolbarNotice::DockedTop,
    FnToolbarNotice::DockedRight, FnToolbarNotice::DockedBottom};

int fn_alloc_tool_group_id(const FnToolbar& toolbar)
{
    // Takes the lowest free number: with 500 and 502 in use the next is 501. The id of a destroyed
    // group can therefore come back for another one.
    int id = first_group_id;
    while (fn_find_tool_group(toolbar, id))
        ++id;
    return id;
}

bool is_alignment(FnToolAlignment alignment)
{
    // Needs the four sides and Floating to be consecutive in the enumeration, with DockLeft first
    // and Floating last.
    return alignment >= FnToolAlignment::DockLeft && alignment <= FnToolAlignment::Floating;
}

void hide_controls(FnToolGroup& group)
{
    for (FnToolItem& item : group.items) {
        if (!item.control)
            continue;
        // Remembers that the control was visible. The old value is kept because a second call
        // finds the control already hidden and would otherwise forget it.
        item.shows_with_bar = item.shows_with_bar || (GetWindowLong(item.control, GWL_STYLE) & WS_VISIBLE) != 0;
        ShowWindow(item.control, SW_HIDE);
    }
}

void enter_window(FnToolbar& toolbar, const FnToolGroupRef& group)
{
    // Looked up before the group joins stacked, or the search by side could find the group itself,
    // which has no window yet. The alignment must be set by then.
    const HWND shared = group->floats() ? HWND{} : fn_docked_window(toolbar, group->alignment);
    group->window = shared ? shared : fn_create_toolbar_window(toolbar, *group);
    toolbar.stacked.push_back(group);
    if (group->floats())
        FN_TOOLBARSIZEFLOAT(toolbar, group->id);
}

void leave_window(FnToolbar& toolbar, const FnToolGroupRef& group)
{
    const HWND window = std::exchange(group->window, {});
    std::erase(toolbar.stacked, group);
    group->band = group->buttons = {};
    hide_controls(*group);
    // The group has left stacked by now, so an empty list means it was the last one in the window.
    if (fn_groups_in_window(toolbar, window).empty())
        DestroyWindow(window);
}

void take_place(FnToolbar& toolbar, const FnToolGroupRef& group, const FnToolGroupRef& from)
{
    hide_controls(*from);
    // The newcomer gets the same position in stacked and the same window, so the bar stays where
    // it is and no window is destroyed or created. The old group ends up hidden and without a
    // window.
    std::ranges::replace(toolbar.stacked, from, group);
    group->in_use = true;
    group->visible = std::exchange(from->visible, false);
    group->window = std::exchange(from->window, {});
    group->alignment = from->alignment;
    group->floating_rect = from->floating_rect;
    from->band = from->buttons = {};
    // The two groups may have different buttons, so the window they pass on has to be fitted
    // again.
    if (group->floats())
        fn_refit_floating_window(toolbar, *group, group->floating_rect.width());
}

// After docked bars have come or gone.
void rearrange_frame(FnToolbar& toolbar)
{
    // The size event can run scripts, which may close the frame; this reference keeps the toolbar
    // alive until the function returns. Other functions here hold one for the same kind of reason.
    // It requires a toolbar owned by a shared_ptr, as FN_TOOLBARINIT makes it.
    const auto held = toolbar.shared_from_this();
    FN_TOOLBARSIZE(toolbar, tool_size_redraw);
    if (const FnEntryRef frame = (toolbar.flags & toolbar_frame_arranges) ? fn_get_ctldata(toolbar.frame) : nullptr)
        fn_trigger_hwnd_event(*frame, kvm_size);
}

// It waits without a window while an alternative shows.
void make_visible(FnToolbar& toolbar, const FnToolGroupRef& group)
{
    group->visible = true;
    // Must be decided before enter_window puts the group into stacked, where it would find itself.
    // If another group of that name shows, this one is marked visible but gets no window.
    group->in_use = !fn_shown_tool_group(toolbar, group->name);
    if (group->in_use)
        enter_window(toolbar, group);
}

} // namespace

FnToolGroupRef fn_find_tool_group(const FnToolbar& toolbar, int id)
{
    const auto found = std::ranges::find(toolbar.groups, id, &FnToolGroup::id);
    return found == toolbar.groups.end() ? nullptr : *found;
}

std::vector<FnToolGroupRef> fn_groups_in_window(const FnToolbar& toolbar, HWND window)
{
    // Keeps the order of stacked, and leaves out groups without a window, as they are not in it.
    std::vector<FnToolGroupRef> groups = toolbar.stacked;
    std::erase_if(groups, [&](const FnToolGroupRef& group) { return group->window != window; });
    return groups;
}

HWND fn_docked_window(const FnToolbar& toolbar, FnToolAlignment side)
{
    // The first group at the side will do, because all groups docked there share one window.
    const auto found = std::ranges::find(toolbar.stacked, side, &FnToolGroup::alignment);
    return found == toolbar.stacked.end() ? HWND{} : (*found)->window;
}

FnToolGroupRef fn_shown_tool_group(const FnToolbar& toolbar, std::string_view name)
{
    // Groups are in stacked only while they have a window, so a hidden one of the same name is not
    // found.
    const auto found = std::ranges::find(toolbar.stacked, name, &FnToolGroup::name);
    return found == toolbar.stacked.end() ? nullptr : *found;
}

void fn_notify_frame(const FnToolbar& toolbar, FnToolbarNotice notice, int word, HWND from)
{
    // fn_toolbar_notify takes this apart again: the group id or text mode from wParam, the window
    // from the low word of lParam and the notice from the high word.
    SendMessage(toolbar.frame, WM_COMMAND, LOWORD(word), MAKELONG(from.value, static_cast<int>(notice)));
}

std::shared_ptr<FnToolbar> FN_TOOLBARINIT(RtContext& run, HWND client, int bottom_reserve)
{
    auto toolbar = std::make_shared<FnToolbar>();
    toolbar->client = client;
    toolbar->frame = GetParent(client);
    // Stays null when the frame is not a runtime window; code that serves only runtime frames
    // tests it.
    toolbar->run = fn_get_ctldata(toolbar->frame) ? &run : nullptr;
    toolbar->bottom_reserve = bottom_reserve;
    toolbar->frame_active = GetActiveWindow() == toolbar->frame;
    toolbar->caption_font =
        Owned(CreateFontIndirect({.lfHeight = fn_close_box().width(), .lfFaceName = "Small Fonts"}));
    toolbar->control_font = Owned(
        CreateFontIndirect({.lfHeight = control_font_height, .lfWeight = FW_BOLD, .lfFaceName = "MS Sans Serif"}));
    return toolbar;
}

void FN_TOOLBARUNINIT(FnToolbar& toolbar)
{
    const auto held = toolbar.shared_from_this();
    // Goes through a copy, so that changes to the list during removal do not disturb the loop.
    for (const FnToolGroupRef& group : std::vector(toolbar.groups)) {
        leave_window(toolbar, group);
        FN_TOOLGROUPREMOVE(toolbar, group->id);
    }
    toolbar.groups.clear();
}

unsigned FN_TOOLBARSETFLAGS(FnToolbar& toolbar, unsigned flags)
{
    // Flags are only added, and the result is the flags passed in, not the whole set.
    toolbar.flags |= flags;
    return flags;
}

void FN_TOOLBARSHOWTEXT(FnToolbar& toolbar, bool text_mode)
{
    const auto held = toolbar.shared_from_this();
    toolbar.text_mode = text_mode;
    // The font is made on first use and has to exist before the metrics are worked out, which in
    // turn come before any sizing.
    if (!toolbar.text_font)
        FN_TOOLBARSETFONT(toolbar);
    fn_update_toolbar_metrics(toolbar);
    FN_TOOLBARSIZE(toolbar, tool_size_redraw);
    for (const FnToolGroupRef& group : std::vector(toolbar.stacked)) {
        // The present width is not passed on here, because the buttons have just changed their
        // size.
        if (group->floats())
            fn_refit_floating_window(toolbar, *group, 0);
    }
    fn_notify_frame(toolbar, FnToolbarNotice::TextMode, text_mode, toolbar.frame);
}

bool FN_TOOLBARTEXTMODE(const FnToolbar& toolbar)
{
    return toolbar.text_mode;
}

void FN_TOOLBARACTIVATE(FnToolbar& toolbar, bool active)
{
    toolbar.frame_active = active;
    for (const FnToolGroupRef& group : toolbar.stacked) {
        if (!group->floats())
            continue;
        // Floating windows have captions of their own, which are made to look active or inactive
        // along with the frame.
        SendMessage(group->window, WM_NCACTIVATE, active);
        InvalidateRect(group->window, nullptr, false);
    }
}

void FN_TOOLBARREDRAWSTATES(FnToolbar& toolbar)
{
    const auto held = toolbar.shared_from_this();
    if (!toolbar.run && IsWindow(toolbar.frame))
        fn_bring_menu_up_to_date(toolbar);
    for (const FnToolGroupRef& group : toolbar.groups) {
        if (group->window && !group->items.empty())
            InvalidateRect(group->window, nullptr, false);
    }
}

int FN_TOOLGROUPCREATE(FnToolbar& toolbar, const FnToolGroupDesc& description)
{
    const auto group = std::make_shared<FnToolGroup>(FnToolGroup{description, fn_alloc_tool_group_id(toolbar)});
    if (!is_alignment(group->alignment))
        group->alignment = FnToolAlignment::DockTop;
    // Set for a group that starts hidden as well: it is in use if no other of its name shows. For
    // a visible one make_visible decides it again.
    group->in_use = !fn_shown_tool_group(toolbar, group->name);
    toolbar.groups.push_back(group);
    if (group->visible)
        make_visible(toolbar, group);
    return group->id;
}

void FN_TOOLGROUPDESTROY(FnToolbar& toolbar, int id, int lowest_class, int highest_class)
{
    const auto held = toolbar.shared_from_this();
    // Fetched before the removal, since the group's window is still needed after it has left the
    // list.
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!FN_TOOLGROUPREMOVE(toolbar, id))
        return;
    std::erase(toolbar.groups, group);
    if (!group->window)
        return;
    // A group of the same name that waits without a window inherits the place. If 501 and 502 are
    // both "SheetBar" and 501 shows, destroying 501 with classes 2 to 2 hands its window to 502.
    const auto heir = std::ranges::find_if(toolbar.groups, [&](const FnToolGroupRef& other) {
        return other->name == group->name && !other->window && other->group_class >= lowest_class
            && other->group_class <= highest_class;
    });
    if (heir == toolbar.groups.end())
        leave_window(toolbar, group);
    else
        take_place(toolbar, FnToolGroupRef(*heir), group);
    FN_TOOLBARSIZE(toolbar, 0);
}

void FN_TOOLGROUPSHOW(FnToolbar& toolbar, int id, bool visible, bool notify)
{
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    // A call that changes nothing ends here, without a notice or a new layout.
    if (!group || group->visible == visible)
        return;
    group->visible = visible;
    if (visible)
        make_visible(toolbar, group);
    // Still without a window after make_visible, the group is waiting behind another of its name,
    // so nothing on screen has changed.
    if (!group->window)
        return;
    // Sent before leave_window, while the handle of a bar being hidden is still valid.
    if (notify)
        fn_notify_frame(toolbar, visible ? FnToolbarNotice::Shown : FnToolbarNotice::Hidden, id, group->window);
    if (!visible)
        leave_window(toolbar, group);
    if (!group->floats())
        rearrange_frame(toolbar);
}

void FN_TOOLGROUPMOVE(FnToolbar& toolbar, int id, FnToolAlignment alignment)
{
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group || group->alignment == alignment || !is_alignment(alignment))
        return;
    const bool is_horizontal = alignment == FnToolAlignment::DockTop || alignment == FnToolAlignment::DockBottom;
    // Floating is not horizontal either, so a group with a control can move only between top and
    // bottom.
    if ((group->flags & tool_group_has_control) && !is_horizontal)
        return;
    // Keeps the side the group leaves, as alignment itself is about to be overwritten.
    if (alignment == FnToolAlignment::Floating)
        group->docked_alignment = group->alignment;
    // Set even for a group without a window, which will then appear at the new place when it is
    // shown.
    group->alignment = alignment;
    if (!group->window)
        return;
    leave_window(toolbar, group);
    enter_window(toolbar, group);
    rearrange_frame(toolbar);
    // The window is tested again because the size event may have run scripts in between. Floating
    // has to be excluded, as docking_notices covers only the four sides.
    if (!group->floats() && group->window)
        fn_notify_frame(toolbar, docking_notices[static_cast<int>(group->alignment)], id, group->window);
}

void FN_TOOLGROUPREPLACE(FnToolbar& toolbar, int id, unsigned flags)
{
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return;
    for (const FnToolGroupRef& other : toolbar.groups) {
        // Among groups of one name just this one stays in use, and the enumeration then lists it
        // instead of the others.
        if (other->name == group->name)
            other->in_use = other == group;
    }
    if (!group->window) {
        const FnToolGroupRef shown = fn_shown_tool_group(toolbar, group->name);
        // The group takes on the state of the bar it replaces: if no group of that name shows, it
        // stays hidden as well, so a bar the user has hidden does not return with another sheet.
        group->visible = shown != nullptr;
        if (!shown)
            return;
        take_place(toolbar, group, shown);
    }
    if (flags & tool_replace_layout)
        fn_layout_toolbar_window(toolbar, group->window);
    if (flags & tool_replace_enable)
        FN_TOOLGROUPENABLE(toolbar, id, true);
}

int FN_TOOLGROUPSETCLASS(FnToolbar& toolbar, int id, int group_class)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return 0;
    group->group_class = group_class;
    return group_class;
}

HWND FN_TOOLGROUPFIND(FnToolbar& toolbar, int id)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    return group ? group->window : HWND{};
}

FnToolGroupDesc FN_TOOLGROUPINFO(FnToolbar& toolbar, int id)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return {};
    FnToolGroupDesc description = *group;
    description.flags = 0;
    // Taken from the window itself, where the user may have moved it; a docked group reports an
    // empty rectangle.
    description.floating_rect = group->floats() ? window_rect_in_parent(group->window) : RECT{};
    return description;
}

int FN_TOOLGROUPFIRST(FnToolbar& toolbar)
{
    // The position is kept in the toolbar, so only one enumeration can run at a time.
    toolbar.cursor = 0;
    return FN_TOOLGROUPNEXT(toolbar);
}

int FN_TOOLGROUPNEXT(FnToolbar& toolbar)
{
    while (toolbar.cursor < toolbar.groups.size()) {
        // The cursor moves on before the test, so the next call resumes behind the group returned.
        // Groups not in use are passed over.
        if (const FnToolGroup& group = *toolbar.groups[toolbar.cursor++]; group.in_use)
            return group.id;
    }
    return 0;
}

} // namespace kv
