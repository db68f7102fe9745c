// The buttons, spaces and controls of a group.

#include "interp/runtime.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/object_fields.h"

#include <algorithm>

namespace kv {
namespace {

// Wraps a bitmap that no cache holds. The shared pair keeps the owner beside a plain copy of the
// handle, and the result points at the copy while it holds the whole pair, so the bitmap lives
// until the last share goes.
Cached<HBITMAP> sole_share(HBITMAP bitmap)
{
    const auto owner = std::make_shared<std::pair<Owned<HBITMAP>, HBITMAP>>(Owned(bitmap), bitmap);
    return Cached<HBITMAP>({owner, &owner->second});
}

void fn_load_tool_item_pictures(FnToolItem& item, std::string_view picture)
{
    const std::string_view name = picture.empty() ? fn_command_picture_name(item.command) : picture;
    item.up_picture = sole_share(fn_load_stock_picture(name));
    item.down_picture = sole_share(fn_load_stock_picture(fn_pressed_picture_name(name)));
}

// An unknown group and an unknown command both end as null, so callers need a single test. A
// result also proves that the group exists.
FnToolItem* find_item(FnToolbar& toolbar, int id, int command)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    return group ? fn_find_tool_item(*group, command) : nullptr;
}

} // namespace

// The first match wins, and all gaps share one command, so a search for tool_space finds the first
// gap. The pointer leads into the vector and dies when items are added or the list is replaced.
FnToolItem* fn_find_tool_item(FnToolGroup& group, int command)
{
    const auto found = std::ranges::find(group.items, command, &FnToolItem::command);
    return found == group.items.end() ? nullptr : &*found;
}

// The point is in client coordinates of the group's window, as each item's place is. Gaps, hidden
// items and controls are passed over.
FnToolItem* fn_tool_item_at(FnToolGroup& group, POINT point)
{
    const auto found = std::ranges::find_if(
        group.items, [&](const FnToolItem& item) { return item.is_shown_button() && item.place.contains(point); });
    return found == group.items.end() ? nullptr : &*found;
}

// At once, because the command that follows may keep the application busy.
void fn_redraw_tool_item(const FnToolGroup& group, const FnToolItem& item)
{
    if (!group.window)
        return;
    InvalidateRect(group.window, &item.place, false);
    UpdateWindow(group.window);
}

bool FN_TOOLGROUPREMOVE(FnToolbar& toolbar, int id)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return false;
    group->buttons = {};
    ++group->fillings;
    // The list is emptied before any window is destroyed, so code that runs during the destruction
    // finds a group without items and not handles that are going away.
    for (const FnToolItem& item : std::exchange(group->items, {}))
        DestroyWindow(item.control);
    return true;
}

void FN_TOOLGROUPRESET(FnToolbar& toolbar, int id)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return;
    bool released = false;
    for (FnToolItem& item : group->items) {
        // The disabled test comes first, so a disabled item keeps its pressed mark and is not
        // counted as released.
        if (item.disabled || !std::exchange(item.pressed, false))
            continue;
        released = true;
        fn_redraw_tool_item(*group, item);
    }
    // Sent once however many buttons came up, and only after the loop, where a handler that
    // changes the items can't upset the iteration.
    if (released)
        SendMessage(toolbar.frame, WM_MENUSELECT, LOWORD(not_found));
}

void FN_TOOLGROUPENABLE(FnToolbar& toolbar, int id, bool enable)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return;
    for (FnToolItem& item : group->items) {
        // Gaps never become disabled. For a button only the mark changes here, and nothing is
        // repainted.
        item.disabled = !enable && !item.is_space();
        EnableWindow(item.control, enable);
    }
}

FnToolItem* FN_TOOLITEMADDBITMAP(
    FnToolbar& toolbar, int id, int command, std::string_view text, std::string_view picture)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return nullptr;
    FnToolItem& item = group->items.emplace_back(FnToolItem{.command = command, .text = std::string(text)});
    // A gap shows no picture, so none is loaded for it.
    if (!item.is_space())
        fn_load_tool_item_pictures(item, picture);
    return &item;
}

// The control is the frame's child, so that its notifications go straight there.
FnToolItem* FN_TOOLITEMADDCONTROL(FnToolbar& toolbar, int id, const FnToolControlDesc& description)
{
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    if (!group)
        return nullptr;
    const SIZE size = description.size;
    // Created hidden and just left of the client area, a control 120 wide at x = -120, so it
    // doesn't flash up before its bar is placed. The visibility asked for is kept in the item
    // instead.
    const HWND control =
        CreateWindow(description.class_name, "", (description.style & ~WS_VISIBLE) | WS_CHILD | WS_CLIPSIBLINGS,
            -size.cx, 0, size.cx, size.cy, toolbar.frame, child_id(description.id));
    if (!control)
        return nullptr;
    // The font is set before the window is measured below, because some controls, such as combo
    // boxes, change their height with it.
    SendMessage(control, WM_SETFONT, toolbar.control_font.get().value, false);
    group->flags |= tool_group_has_control;
    // The place takes its size from the real window, which may differ from the size asked for. A
    // width or height of zero or less marks the control for stretching.
    return &group->items.emplace_back(FnToolItem{
        .command = description.id,
        .place = RECT::at({}, GetWindowRect(control).size()),
        .visible = (description.style & WS_VISIBLE) != 0,
        .control = control,
        .stretch = size.cx <= 0 || size.cy <= 0,
    });
}

void FN_TOOLITEMREPLACE(
    FnToolbar& toolbar, int id, int command, int new_command, std::string_view text, std::string_view picture)
{
    FnToolItem* item = find_item(toolbar, id, command);
    if (!item)
        return;
    item->command = new_command;
    item->text = text;
    // Comes after the new command is stored, since without a picture name the command chooses the
    // picture. The item's place and its pressed and disabled marks stay as they were.
    fn_load_tool_item_pictures(*item, picture);
    fn_redraw_tool_item(*fn_find_tool_group(toolbar, id), *item);
}

int FN_TOOLITEMSETSTATE(FnToolbar& toolbar, int id, int command, bool pressed)
{
    // Redrawing and releasing send messages, and the frame's code may let go of the toolbar
    // meanwhile. This share keeps it alive until the return.
    const auto held = toolbar.shared_from_this();
    const FnToolGroupRef group = fn_find_tool_group(toolbar, id);
    const FnToolItem* before = find_item(toolbar, id, command);
    if (!before)
        return not_found;
    // Read before the reset, which may release this very button. Pressing a button that is already
    // down in an exclusive group lets it up, presses it again and still answers 1.
    const bool was_pressed = before->pressed;
    if (pressed && (group->flags & tool_group_exclusive))
        FN_TOOLGROUPRESET(toolbar, id);
    // Looked up again, because messages sent by the reset may have led to other items and left the
    // earlier pointer dangling.
    if (FnToolItem* item = fn_find_tool_item(*group, command); item && std::exchange(item->pressed, pressed) != pressed)
        fn_redraw_tool_item(*group, *item);
    return was_pressed;
}

int FN_TOOLITEMGETSTATE(FnToolbar& toolbar, int id, int command)
{
    const FnToolItem* item = find_item(toolbar, id, command);
    // A disabled item answers 1 just as a pressed one does, so 1 alone doesn't tell that it is
    // down.
    return item ? item->pressed || item->disabled : not_found;
}

// Windows sends this message when a menu is about to open, and frames use it to grey or enable
// their items. Sending it by hand gets the same work done without opening the menu.
void fn_bring_menu_up_to_date(const FnToolbar& toolbar)
{
    SendMessage(toolbar.frame, WM_INITMENU, GetMenu(toolbar.frame).value);
}

// The item's own state decides first, then the menu object it was made from, and last the frame's
// current menu. A hidden control counts as disabled.
bool fn_menu_disables(const FnToolbar& toolbar, const FnToolItem& item)
{
    if (item.disabled || (item.control && !(window_style(item.control) & WS_VISIBLE)))
        return true;
    // The bar that the frame shows need not be the one that the button was made from.
    if (toolbar.run && !item.menu_item.is_none())
        return !ObjectFields(toolbar.run->ob_context, item.menu_item).flag(sys::menu::Enabled);
    const int state = GetMenuState(GetMenu(toolbar.frame), item.command, MF_BYCOMMAND);
    // A command that the menu doesn't contain isn't disabled by it.
    return state != not_found && (state & (MF_GRAYED | MF_DISABLED));
}

bool FN_TOOLITEMDISABLED(FnToolbar& toolbar, int id, int command)
{
    const auto held = toolbar.shared_from_this();
    const FnToolItem* item = find_item(toolbar, id, command);
    if (!item)
        return false;
    // Settles the cases that need no menu, so that the frame isn't sent a message for them.
    if (item->disabled || (item->control && !(window_style(item->control) & WS_VISIBLE)))
        return true;
    fn_bring_menu_up_to_date(toolbar);
    // The frame's menu code may have changed the bar, so the item is looked up again.
    item = find_item(toolbar, id, command);
    // An item that vanished during the update counts as not disabled.
    return item && fn_menu_disables(toolbar, *item);
}

HWND FN_TOOLITEMHANDLE(FnToolbar& toolbar, int id, int command)
{
    const FnToolItem* item = find_item(toolbar, id, command);
    return item ? item->control : HWND{};
}

// A hidden item counts as order 0. Visible items of order 30 and 10 give 20, so the first goes
// behind; were it hidden, the result would be -10 and it would go in front.
int FN_TOOLITEMCOMP(const FnToolItem& a, const FnToolItem& b)
{
    return (a.visible ? a.order : 0) - (b.visible ? b.order : 0);
}

int FN_TOOLITEMLISTSTOCK(HWND window, unsigned message)
{
    const std::vector<std::string>& names = fn_stock_picture_names();
    for (const std::string& name : names)
        SendMessage(window, message, 0, to_lparam(name.c_str()));
    return static_cast<int>(names.size()) + 1;
}

} // namespace kv
