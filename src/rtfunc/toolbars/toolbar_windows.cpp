// The windows that show docked and floating groups: their mouse handling and their pop-up menu.

#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "rtfunc/toolbars/toolbar_drag.h"
#include "rtfunc/toolbars/toolbar_parts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kv {
namespace {

// The pop-up menu's commands: one for each alignment, these, and the ids of the groups.
constexpr int first_alignment_command = 100;
// Indexed by the numeric value of FnToolAlignment, so the order has to match that enumeration:
// command 102 is "Right" and is cast back to alignment 2.
constexpr std::string_view alignment_labels[] = {"Left", "Top", "Right", "Bottom", "Floating"};
// Directly follows the five alignments, 100 to 104, and is also the upper bound of their range in
// selection_of. A further alignment would need this number moved.
constexpr int show_text_command = 105;
constexpr int customize_command = 106;

// Whatever is neither 0 nor one of the fixed commands counts as a group id, so a group whose id
// lay between 100 and 106 could not be chosen from the menu.
FnToolbarMenuSelection selection_of(int command)
{
    using enum FnToolbarMenuSelection;
    if (command == 0)
        return None;
    if (command == show_text_command)
        return ShowText;
    if (command == customize_command)
        return Customize;
    return command >= first_alignment_command && command < show_text_command ? Alignment : Group;
}

// Check marks show which groups are visible, the side of the clicked group and whether texts are
// on. The caller destroys the menu.
HMENU make_popup_menu(const FnToolbar& toolbar, const FnToolGroup& clicked)
{
    const HMENU menu = CreatePopupMenu();
    const auto add = [&](int command, std::string_view label, bool checked) {
        AppendMenu(menu, checked ? MF_CHECKED : MF_UNCHECKED, command, label);
    };
    for (const FnToolGroupRef& group : toolbar.groups) {
        if (group->in_use)
            add(group->id, group->name, group->visible);
    }
    AppendMenu(menu, MF_SEPARATOR);
    for (int side = 0; side < std::ssize(alignment_labels); ++side)
        add(first_alignment_command + side, alignment_labels[side], side == static_cast<int>(clicked.alignment));
    AppendMenu(menu, MF_SEPARATOR);
    if (toolbar.flags & toolbar_customizable) {
        add(customize_command, "Customize...", false);
        AppendMenu(menu, MF_SEPARATOR);
    }
    add(show_text_command, "Show Text", toolbar.text_mode);
    return menu;
}

// The state behind one toolbar window, docked or floating, attached to it as its window record. A
// press decides what the left button holds and captures the mouse, moves update that, and the
// release carries it out. The shared pointer keeps the toolbar alive for as long as this record
// exists.
class ToolbarWindow {
public:
    ToolbarWindow(FnToolbar& toolbar, HWND window)
        : toolbar_(toolbar.shared_from_this())
        , window_(window)
    {
    }

    // True when the message needs nothing more.
    bool handle(unsigned message, WPARAM wParam, LPARAM lParam);
    // Tried before handle for floating windows; the messages it takes carry a pointer in lParam.
    bool handle_floating(unsigned message, LPARAM lParam);

private:
    // What the left button holds.
    enum class Grip : std::uint8_t { Nothing, Button, DisabledButton, CloseBox, Group };

    FnToolGroupRef group_at(POINT point) const;
    POINT in_frame(POINT point) const { return map_point(window_, toolbar_->frame, point); }
    void notify(FnToolbarNotice notice, int word) const { fn_notify_frame(*toolbar_, notice, word, window_); }
    void send_for_button(unsigned message, const FnToolItem* button) const;
    void light_close_box(bool lit);

    void on_press(POINT point);
    void press_button(int command);
    void on_move(POINT point);
    void show_press(const FnToolItem& held, bool over);
    void on_release(POINT point);
    void on_double_click(POINT point);
    void on_right_press(POINT point);
    void on_popup_command(int command);
    void snap_to_buttons(WINDOWPOS& wanted) const;
    void on_placed(const WINDOWPOS& place);

    std::shared_ptr<FnToolbar> toolbar_;
    HWND window_;
    Grip grip_ = Grip::Nothing;
    FnToolGroupRef group_; // the one last clicked
    // The command of the pressed button. It is kept instead of a pointer to the item, since the
    // group's items may be replaced during the press.
    int command_ = 0;
    // The command under the pointer during a press, or not_found off the buttons. The release
    // sends the command only if this still equals command_.
    int pointed_command_ = 0;
    // The group's fillings at the time of the press; a different number later means that the held
    // button's items are gone.
    unsigned fillings_at_press_ = 0;
    // The group's buttons that were down before the press, as it shows them while the pointer is off the pressed one.
    std::vector<int> down_before_;
    bool close_box_lit_ = false;
    // Used only while the grip is Group.
    std::optional<FnToolbarDrag> drag_;
};

bool ToolbarWindow::handle(unsigned message, WPARAM wParam, LPARAM lParam)
{
    const POINT point = MAKEPOINT(lParam);
    switch (message) {
    // Claimed as done without erasing, because painting fills the whole client area itself.
    case WM_ERASEBKGND:
        break;
    case WM_PAINT:
        fn_paint_toolbar_window(*toolbar_, window_, PaintDC(window_), close_box_lit_);
        break;
    case WM_LBUTTONDOWN:
        on_press(point);
        break;
    case WM_MOUSEMOVE:
        on_move(point);
        break;
    case WM_LBUTTONUP:
        on_release(point);
        break;
    case WM_LBUTTONDBLCLK:
        on_double_click(point);
        break;
    case WM_RBUTTONDOWN:
        on_right_press(point);
        break;
    case WM_MENUSELECT:
        notify(FnToolbarNotice::MenuSelection, static_cast<int>(selection_of(wParam)));
        break;
    case WM_COMMAND:
        // A nonzero low word means that a control in the bar sent this, and the frame gets it
        // unchanged. Otherwise it is a choice from the pop-up menu, which applies to the group
        // last clicked.
        if (LOWORD(lParam) != 0)
            SendMessage(toolbar_->frame, message, wParam, lParam);
        else if (group_)
            on_popup_command(wParam);
        break;
    default:
        return false;
    }
    return true;
}

bool ToolbarWindow::handle_floating(unsigned message, LPARAM lParam)
{
    switch (message) {
    case WM_GETMINMAXINFO: {
        // An empty group is measured as if it had one button, which makes that the smallest size.
        const SIZE one_button = fn_floating_size(*toolbar_, {}, 0);
        from_lparam<MINMAXINFO>(lParam)->ptMinTrackSize = {one_button.cx, one_button.cy};
        return true;
    }
    case WM_WINDOWPOSCHANGING:
        snap_to_buttons(*from_lparam<WINDOWPOS>(lParam));
        return true;
    // As this is not passed on to DefWindowProc, no WM_SIZE or WM_MOVE follows, and on_placed has
    // to do the layout itself.
    case WM_WINDOWPOSCHANGED:
        on_placed(*from_lparam<const WINDOWPOS>(lParam));
        return true;
    default:
        return false;
    }
}

// A window with a single group answers with it for whatever point, which is why the floating code
// can ask with an empty one. With several rows the band decides, and the line between two bands
// belongs to neither group.
FnToolGroupRef ToolbarWindow::group_at(POINT point) const
{
    const std::vector<FnToolGroupRef> groups = fn_groups_in_window(*toolbar_, window_);
    const auto found = std::ranges::find_if(
        groups, [&](const FnToolGroupRef& group) { return groups.size() == 1 || group->band.contains(point); });
    return found == groups.end() ? nullptr : *found;
}

void ToolbarWindow::send_for_button(unsigned message, const FnToolItem* button) const
{
    // Set only for the duration of the send, so that the frame can tell which menu item the button
    // stands for. The item is not touched after the send, when it may no longer exist.
    toolbar_->button_item = button ? button->menu_item : no_instance;
    SendMessage(toolbar_->frame, message, LOWORD(button ? button->command : not_found));
    toolbar_->button_item = no_instance;
}

void ToolbarWindow::light_close_box(bool lit)
{
    const RECT box = fn_close_box();
    // Repaints only on a change, as this is called for every mouse move while the close box is
    // held.
    if (std::exchange(close_box_lit_, lit) != lit)
        InvalidateRect(window_, &box, false);
}

void ToolbarWindow::on_press(POINT point)
{
    grip_ = Grip::Nothing;
    group_ = group_at(point);
    if (!group_ || !group_->buttons.contains(point))
        return;
    // Raises the window above its siblings without activating it.
    if (group_->floats())
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // What is neither a button nor the close box, such as the caption or the room around the
    // buttons, drags the group.
    if (const FnToolItem* button = fn_tool_item_at(*group_, point)) {
        press_button(button->command);
    } else if (group_->floats() && fn_close_box().contains(point)) {
        grip_ = Grip::CloseBox;
        light_close_box(true);
    } else {
        notify(FnToolbarNotice::DragBegun, group_->id);
        grip_ = Grip::Group;
        drag_.emplace(*toolbar_, group_, in_frame(point));
    }
    // With the capture, moves and the release still arrive here when the pointer has left the
    // window.
    SetCapture(window_);
}

void ToolbarWindow::press_button(int command)
{
    command_ = pointed_command_ = command;
    fillings_at_press_ = group_->fillings;
    grip_ = FN_TOOLITEMDISABLED(*toolbar_, group_->id, command) ? Grip::DisabledButton : Grip::Button;
    // Recorded before the state is set below, since pressing a button in an exclusive group
    // releases the others.
    down_before_.clear();
    for (const FnToolItem& item : group_->items)
        if (item.pressed && !item.disabled)
            down_before_.push_back(item.command);
    if (grip_ == Grip::Button)
        FN_TOOLITEMSETSTATE(*toolbar_, group_->id, command, true);
    else
        MessageBeep();
    // Sent for a disabled button too, after the beep. The item is looked up again because setting
    // the state came in between.
    send_for_button(WM_MENUSELECT, fn_find_tool_item(*group_, command));
}

void ToolbarWindow::on_move(POINT point)
{
    if (grip_ == Grip::Nothing)
        return;
    if (grip_ == Grip::Group)
        return drag_->move(in_frame(point));
    if (grip_ == Grip::CloseBox)
        return light_close_box(fn_close_box().contains(point));

    // The held button went with the items it was one of; the pointer is over none of its own.
    const bool held_gone = group_->fillings != fillings_at_press_;
    const FnToolItem* pointed = held_gone ? nullptr : fn_tool_item_at(*group_, point);
    const int command = pointed ? pointed->command : not_found;
    // Going on over the same button, or on over none, sends nothing; only a change is reported.
    if (std::exchange(pointed_command_, command) == command)
        return;
    // A disabled button does not change its look during the press, so only a real grip gets here.
    if (const FnToolItem* held = grip_ == Grip::Button && !held_gone ? fn_find_tool_item(*group_, command_) : nullptr)
        show_press(*held, held == pointed);
    send_for_button(WM_MENUSELECT, pointed);
}

// Over the held button the group shows the press, which in an exclusive group has released the others; off it, the
// group shows what it did before the press.
void ToolbarWindow::show_press(const FnToolItem& held, bool over)
{
    const bool exclusive = (group_->flags & tool_group_exclusive) != 0;
    for (FnToolItem& item : group_->items) {
        if (item.disabled)
            continue;
        const bool was_down = std::ranges::find(down_before_, item.command) != down_before_.end();
        // With A down in an exclusive group and B held: over B, B is down and A is up; off it, B
        // is up and A is down again. If B was down before the press, it stays down in both cases.
        const bool down = &item == &held ? over || was_down : was_down && !(over && exclusive);
        if (std::exchange(item.pressed, down) != down)
            fn_redraw_tool_item(*group_, item);
    }
}

void ToolbarWindow::on_release(POINT point)
{
    // Brings the pointed button, the close box and the outline up to the final point before they
    // are judged.
    on_move(point);
    // Cleared before the capture is released and messages go out, so that whatever they cause
    // finds no press in progress.
    const Grip grip = std::exchange(grip_, Grip::Nothing);
    if (grip == Grip::Nothing)
        return;
    // A copy, because group_ may change while the calls below run.
    const FnToolGroupRef group = group_;
    ReleaseCapture();
    if (grip == Grip::Group) {
        // The member is emptied before the drop, which may destroy this very window.
        std::exchange(drag_, std::nullopt)->drop(in_frame(point));
        // Names the group's window as it is after the drop, which need not be window_, so notify
        // would not do here.
        fn_notify_frame(*toolbar_, FnToolbarNotice::DragEnded, group->id, group->window);
    } else if (close_box_lit_) {
        // The box is lit only if the pointer was over it at the release; letting go elsewhere
        // keeps the window open.
        light_close_box(false);
        FN_TOOLGROUPSHOW(*toolbar_, group->id, false, true);
    } else if (grip != Grip::CloseBox) {
        send_for_button(WM_MENUSELECT, nullptr);
    }
    // A button whose items were replaced ends here as well, since pointed_command_ is then
    // not_found.
    if (grip != Grip::Button || pointed_command_ != command_)
        return;
    // A momentary button comes up before its command is sent.
    if (group->flags & tool_group_momentary)
        FN_TOOLITEMSETSTATE(*toolbar_, group->id, command_, false);
    if (const FnToolItem* button = fn_find_tool_item(*group, command_))
        send_for_button(WM_COMMAND, button);
}

// The second click on a button does not repeat its command.
void ToolbarWindow::on_double_click(POINT point)
{
    const FnToolGroupRef group = group_at(point);
    // Reported with the group's id, or 0 where no group lies under the pointer.
    if ((toolbar_->flags & toolbar_customizable) && !(group && fn_tool_item_at(*group, point)))
        notify(FnToolbarNotice::DoubleClick, group ? group->id : 0);
}

void ToolbarWindow::on_right_press(POINT point)
{
    // Ignored while the left button holds something, which would otherwise lose its group.
    const FnToolGroupRef group = grip_ == Grip::Nothing ? group_at(point) : nullptr;
    if (!group)
        return;
    // Remembered for on_popup_command, as the choice arrives in a separate WM_COMMAND.
    group_ = group;
    const HMENU menu = make_popup_menu(*toolbar_, *group);
    const POINT place = map_point(window_, {}, point);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, place.x, place.y, window_);
    DestroyMenu(menu);
}

void ToolbarWindow::on_popup_command(int command)
{
    switch (selection_of(command)) {
    case FnToolbarMenuSelection::Alignment:
        return FN_TOOLGROUPMOVE(*toolbar_, group_->id, static_cast<FnToolAlignment>(command - first_alignment_command));
    case FnToolbarMenuSelection::ShowText:
        return FN_TOOLBARSHOWTEXT(*toolbar_, !toolbar_->text_mode);
    case FnToolbarMenuSelection::Customize:
        return notify(FnToolbarNotice::Customize, group_->id);
    default:
        // The id is looked up, and nothing happens if no group has it.
        if (const FnToolGroupRef named = fn_find_tool_group(*toolbar_, command))
            FN_TOOLGROUPSHOW(*toolbar_, named->id, !named->visible, true);
    }
}

// An edge that was not dragged stays where it is.
void ToolbarWindow::snap_to_buttons(WINDOWPOS& wanted) const
{
    const FnToolGroupRef group = group_at({});
    // Plain moves pass, and so does a size that is already stored, as FN_TOOLBARSIZEFLOAT asks
    // for.
    if (!group || (wanted.flags & SWP_NOSIZE) || SIZE{wanted.cx, wanted.cy} == group->floating_rect.size())
        return;
    const RECT& before = group->floating_rect;
    // The height follows from the width alone, so dragging just the top or bottom edge changes
    // nothing.
    const SIZE size = fn_floating_size(*toolbar_, *group, std::max(wanted.cx, 0));
    // A changed left edge with the right one in place means that the left was dragged. If the
    // window spanned 100 to 182 and the fitted width is 128, it now starts at 54.
    if (wanted.x != before.left && wanted.x + wanted.cx == before.right)
        wanted.x = before.right - size.cx;
    if (wanted.y != before.top && wanted.y + wanted.cy == before.bottom)
        wanted.y = before.bottom - size.cy;
    wanted.cx = size.cx;
    wanted.cy = size.cy;
}

void ToolbarWindow::on_placed(const WINDOWPOS& place)
{
    const FnToolGroupRef group = group_at({});
    // A window is created with no size, and that must not overwrite the stored rectangle.
    if (!group || place.cx == 0 || place.cy == 0)
        return;
    group->floating_rect = RECT::at({place.x, place.y}, {place.cx, place.cy});
    fn_layout_toolbar_window(*toolbar_, window_);
    notify(FnToolbarNotice::FloatPlaced, group->id);
}

void register_toolbar_class(std::string_view name, WNDPROC procedure)
{
    // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK. Without it, that click
    // would be another press and repeat the button's command.
    RegisterClass({
        .style = CS_GLOBALCLASS | CS_DBLCLKS,
        .lpfnWndProc = procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(name),
    });
}

} // namespace

HWND fn_create_toolbar_window(FnToolbar& toolbar, const FnToolGroup& group)
{
    register_toolbar_class(docked_toolbar_class, FN_TOOLBARFIXEDWND);
    register_toolbar_class(floating_toolbar_class, FN_TOOLBARFLOATWND);
    const bool floats = group.floats();
    // Created without a size. A docked window is visible at once, while a floating one stays
    // hidden until FN_TOOLBARSIZEFLOAT has placed it.
    const HWND window = CreateWindow(floats ? floating_toolbar_class : docked_toolbar_class, floats ? group.name : "",
        WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | (floats ? WS_THICKFRAME : WS_VISIBLE), 0, 0, 0, 0, toolbar.frame);
    // Messages sent during the creation itself find no record yet and go to DefWindowProc.
    set_window_record(window, std::make_shared<ToolbarWindow>(toolbar, window));
    // Keeps the client window beneath the bars, whose border lines it overlaps.
    SetWindowPos(toolbar.client, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (floats)
        SendMessage(window, WM_NCACTIVATE, toolbar.frame_active);
    return window;
}

LRESULT FN_TOOLBARFIXEDWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto self = window_record<ToolbarWindow>(window);
    // Returns 1 for WM_ERASEBKGND, which tells Windows that no erasing is left to do, and 0 for
    // the other messages handled.
    if (self && self->handle(message, wParam, lParam))
        return message == WM_ERASEBKGND;
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT FN_TOOLBARFLOATWND(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto self = window_record<ToolbarWindow>(window);
    // The floating messages are tried only with a nonzero lParam, as it is read as a pointer; what
    // they leave is treated as in a docked window.
    return self && lParam != 0 && self->handle_floating(message, lParam)
        ? 0
        : FN_TOOLBARFIXEDWND(window, message, wParam, lParam);
}

} // namespace kv
