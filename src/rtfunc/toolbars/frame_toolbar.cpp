/*
 * Turns the menus of a frame and its sheets into toolbar buttons, and keeps the bars in step with
 * the attributes that scripts see. fn_attach_frame_toolbar must come first: it ties one FnToolbar
 * to the frame's window, where toolbar_of finds it for the frame and its sheets.
 * fn_add_menu_toolitems then fills a window's tool group, whose id stays in info.tool_group, with
 * 0 for none. Script assignments arrive through the fn_update functions and go on to the bar;
 * changes of the bar itself return as notices to fn_toolbar_notify, which writes them into the
 * attributes.
 */
#include "rtfunc/toolbars/frame_toolbar.h"

#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/stock_pictures.h"
#include "rtfunc/toolbars/toolbar_parts.h"
#include "rtfunc/windows/menu_registry.h"
#include "rtfunc/windows/window_context.h"

#include <algorithm>

namespace kv {
namespace {

struct BarKind {
    // Also bounds the search for a successor when a sheet's group is destroyed, so that the
    // frame's group cannot inherit a sheet's place.
    int group_class;
    // The application attribute that holds the title; fn_update_application_toolbar compares
    // changed fields with it to tell the two kinds apart.
    int title_field;
    std::string_view default_title;
};

constexpr BarKind frame_bar{1, sys::application::FrameBarTitle, "FrameBar"};
constexpr BarKind sheet_bar{2, sys::application::SheetBarTitle, "SheetBar"};
constexpr std::size_t longest_title = 63;

// Shown, Hidden and TextMode have no entry, so a search for them ends at std::end and no alignment
// is written.
constexpr std::pair<FnToolbarNotice, FnToolAlignment> placement_notices[] = {
    {FnToolbarNotice::DockedLeft, FnToolAlignment::DockLeft},
    {FnToolbarNotice::DockedTop, FnToolAlignment::DockTop},
    {FnToolbarNotice::DockedRight, FnToolAlignment::DockRight},
    {FnToolbarNotice::DockedBottom, FnToolAlignment::DockBottom},
    {FnToolbarNotice::FloatPlaced, FnToolAlignment::Floating},
};

// Null unless the window is a frame or a sheet. A hosted sheet uses the environment's.
std::shared_ptr<FnToolbar> toolbar_of(const FnEntry& window)
{
    // Anything but a sheet is looked up by its own window, which yields null if no toolbar was
    // attached. A sheet goes to its parent when that is a runtime window, and otherwise to the
    // context.
    if (window.info.kind != FnWindowKind::Sheet)
        return window_record<FnToolbar>(window.window());
    return fn_get_ctldata(window.parent) ? window_record<FnToolbar>(window.parent) : window.context().frame_toolbar;
}

ObjectFields application_of(RtContext& run)
{
    return {run.ob_context, fn_context(run).application};
}

std::string title_of(RtContext& run, const BarKind& kind)
{
    const std::string title = application_of(run).text(kind.title_field);
    // The title becomes the group's name, by which groups find the place they share. It is cut
    // here for new and renamed groups alike, so that equal titles stay equal names.
    return title.empty() ? std::string(kind.default_title) : title.substr(0, longest_title);
}

RECT floating_rect_of(const ObjectFields& window)
{
    return RECT::at({window.x_pixels(sys::window::ToolBarX), window.y_pixels(sys::window::ToolBarY)},
        {window.x_pixels(sys::window::ToolBarWidth), window.y_pixels(sys::window::ToolBarHeight)});
}

void store_floating_rect(const ObjectFields& window, const RECT& place)
{
    // The inverse of floating_rect_of: pixels go back to the units in which scripts read the
    // attributes.
    window.set_number(sys::window::ToolBarX, x_to_units(place.left));
    window.set_number(sys::window::ToolBarY, y_to_units(place.top));
    window.set_number(sys::window::ToolBarWidth, x_to_units(place.width()));
    window.set_number(sys::window::ToolBarHeight, y_to_units(place.height()));
}

int fn_create_menu_tool_group(FnToolbar& toolbar, const FnEntry& window)
{
    const BarKind& kind = window.info.kind == FnWindowKind::Frame ? frame_bar : sheet_bar;
    const ObjectFields fields = window.fields();
    const std::string title = title_of(window.run, kind);
    // A new group follows the bar that already shows under its title. The alignment is written to
    // the attribute first, because the description below reads it from there; otherwise the
    // sheet's attribute could name another side than the one where its bar appears.
    if (const FnToolGroupRef shown = fn_shown_tool_group(toolbar, title))
        fields.set_number(sys::window::ToolBarAlignment, shown->alignment);
    return FN_TOOLGROUPCREATE(toolbar,
        {
            .group_class = kind.group_class,
            .visible = fields.flag(sys::window::ToolBarVisible),
            .alignment = fields.option<FnToolAlignment>(sys::window::ToolBarAlignment),
            .floating_rect = floating_rect_of(fields),
            .name = title,
            .flags = tool_group_momentary | tool_group_exclusive,
        });
}

// The attributes are made to name what really shows.
void fn_load_menu_tool_pictures(RtContext& run, FnToolItem& button)
{
    FnGdiCache& cache = fn_context(run).gdi_cache;
    const ObjectFields item(run.ob_context, button.menu_item);
    std::string name = item.text(sys::menu::ToolBarItemName);
    button.up_picture = cache.bitmap(name);
    if (!button.up_picture) {
        // From here on name is the substitute's, so a missing pressed picture further down falls
        // back to the substitute as well.
        name = fn_missing_picture_name;
        item.set_text(sys::menu::ToolBarItemName, name);
        button.up_picture = cache.bitmap(name);
    }
    const std::string down_name = item.text(sys::menu::ToolBarItemDownName);
    button.down_picture = down_name.empty() ? Cached<HBITMAP>{} : cache.bitmap(fn_pressed_picture_name(down_name));
    // No name for the pressed picture, or one that cannot be loaded, leads to the pressed form of
    // the released picture. With "Bold!" as the only name, the attribute becomes "Bold!" and the
    // bitmap loaded is "Bold%".
    if (!button.down_picture) {
        item.set_text(sys::menu::ToolBarItemDownName, name);
        button.down_picture = cache.bitmap(fn_pressed_picture_name(name));
    }
}

void read_button_attributes(RtContext& run, FnToolItem& button)
{
    const ObjectFields item(run.ob_context, button.menu_item);
    button.text = item.text(sys::menu::ToolBarItemText);
    button.visible = item.flag(sys::menu::ToolBarItemVisible);
    button.order = item.number(sys::menu::ToolBarItemOrder);
    button.spaces = item.number(sys::menu::ToolBarItemSpace);
}

FnToolItem fn_make_menu_tool_item(RtContext& run, const FnMenuEntry& entry)
{
    FnToolItem button{.command = entry.command, .menu_item = entry.item};
    // Read here and not in read_button_attributes, which runs again after changes to other
    // attributes and would then overwrite the pressed state.
    button.pressed = ObjectFields(run.ob_context, entry.item).flag(sys::menu::ToolBarItemDown);
    read_button_attributes(run, button);
    fn_load_menu_tool_pictures(run, button);
    return button;
}

// Buttons of equal order keep that of the menu, which their commands follow.
void fn_sort_tool_items(FnToolGroup& group)
{
    std::vector<FnToolItem> buttons = std::exchange(group.items, {});
    // Old spaces go first, since they are made anew below; without this each sorting would add to
    // them.
    std::erase_if(buttons, [](const FnToolItem& item) { return item.is_space(); });
    std::ranges::sort(buttons, [](const FnToolItem& a, const FnToolItem& b) {
        const int order = FN_TOOLITEMCOMP(a, b);
        return order != 0 ? order < 0 : a.command < b.command;
    });
    for (FnToolItem& button : buttons) {
        // Spaces are default items placed in front of their button, and a hidden button gets none.
        // If A has order 2 and one space and B has order 1 and none, the result is B, space, A.
        if (button.visible && button.spaces > 0)
            group.items.resize(group.items.size() + button.spaces);
        group.items.push_back(std::move(button));
    }
}

void fn_set_tool_group_titles(FnToolbar& toolbar, const BarKind& kind)
{
    for (const FnToolGroupRef& group : toolbar.groups) {
        if (group->group_class != kind.group_class)
            continue;
        group->name = title_of(*toolbar.run, kind);
        // A floating group has a window to itself, so the title can be its caption. Docked groups
        // share theirs and only keep the new name.
        if (group->floats() && group->window) {
            SetWindowText(group->window, group->name);
            InvalidateRect(group->window, nullptr, false);
        }
    }
}

void fn_set_floating_toolbar_rect(FnToolGroup& group, const RECT& place)
{
    // A docked or hidden group has no floating window to move, so the rectangle is kept for the
    // time when it floats.
    if (group.floats() && group.window)
        MoveWindow(group.window, place.left, place.top, place.width(), place.height());
    else
        group.floating_rect = place;
}

// The frame for its own bar; for a sheet bar, every sheet that has one.
std::vector<FnEntryRef> windows_sharing_bar(const FnEntry& frame, int group)
{
    // The group id tells whose bar it is. Sheet bars show in one place, so a change to one of them
    // counts for every sheet with a group, not only for the active one.
    if (group == frame.info.tool_group)
        return {fn_get_ctldata(frame.window())};
    std::vector<FnEntryRef> sheets = fn_list_child_windows(frame.run, frame.window());
    std::erase_if(sheets,
        [](const FnEntryRef& sheet) { return sheet->info.kind != FnWindowKind::Sheet || sheet->info.tool_group == 0; });
    return sheets;
}

} // namespace

void fn_attach_frame_toolbar(const FnEntry& frame, int control_count)
{
    const HWND client = GetDlgItem(frame.window(), mdi_client_id);
    // A frame without an MDI client gets no toolbar; the other functions then find none and do
    // nothing.
    if (!client)
        return;
    const auto toolbar = FN_TOOLBARINIT(frame.run, client, frame.info.microhelp.height);
    set_window_record(frame.window(), toolbar);
    // The flag makes fn_frame_has_toolbar true, and has the frame sent a size event whenever
    // docked bars come or go, so that it can place its client again.
    if (control_count != 1)
        FN_TOOLBARSETFLAGS(*toolbar, toolbar_frame_arranges);
    if (application_of(frame.run).flag(sys::application::ToolBarText))
        FN_TOOLBARSHOWTEXT(*toolbar, true);
    FN_TOOLBARSIZE(*toolbar, 0);
}

void fn_frame_resized(const FnEntry& frame)
{
    if (const auto toolbar = toolbar_of(frame))
        FN_TOOLBARSIZE(*toolbar, 0);
}

void fn_activate_frame_toolbar(const FnEntry& frame, bool active)
{
    if (const auto toolbar = toolbar_of(frame))
        FN_TOOLBARACTIVATE(*toolbar, active);
}

void fn_toolbar_notify(const FnEntry& frame, FnMessage message)
{
    const auto notice = static_cast<FnToolbarNotice>(HIWORD(message.lParam));
    // Handled first because wParam is the new mode here, 0 or 1, while in the other notices it is
    // a group id.
    if (notice == FnToolbarNotice::TextMode)
        return application_of(frame.run).set_number(sys::application::ToolBarText, message.wParam != 0);

    const auto placed =
        std::ranges::find(placement_notices, notice, &std::pair<FnToolbarNotice, FnToolAlignment>::first);
    // Visibility and side go to every window that shares the bar, so that sheets activated later
    // agree with what shows.
    for (const FnEntryRef& window : windows_sharing_bar(frame, message.wParam)) {
        if (notice == FnToolbarNotice::Shown || notice == FnToolbarNotice::Hidden)
            window->fields().set_number(sys::window::ToolBarVisible, notice == FnToolbarNotice::Shown);
        if (placed != std::end(placement_notices))
            window->fields().set_number(sys::window::ToolBarAlignment, placed->second);
        // The rectangle goes only to the window whose own group was placed. The low word of lParam
        // is the handle of the floating window.
        if (notice == FnToolbarNotice::FloatPlaced && window->info.tool_group == message.wParam)
            store_floating_rect(window->fields(), window_rect_in_parent(HWND{LOWORD(message.lParam)}));
    }
}

bool fn_frame_has_toolbar(const FnEntry& window)
{
    // Looks only at the window's own record, not through toolbar_of, which would answer for a
    // sheet with the toolbar of its frame.
    const auto toolbar = window_record<FnToolbar>(window.window());
    return toolbar && (toolbar->flags & toolbar_frame_arranges);
}

int fn_get_toolbar_extent(const FnEntry& frame, sys::ToolBarAlignment side)
{
    using enum sys::ToolBarAlignment;
    const auto toolbar = toolbar_of(frame);
    const HWND window = toolbar ? fn_docked_window(*toolbar, side) : HWND{};
    if (!window)
        return 0;
    const SIZE size = GetClientRect(window).size();
    // Left and top bars count one border more. With a border of 1, a bar 30 pixels wide takes 31
    // at the left and 30 at the right.
    const int inner_border = side == DockLeft || side == DockTop ? GetSystemMetrics(SM_CXBORDER) : 0;
    return (side == DockLeft || side == DockRight ? size.cx : size.cy) + inner_border;
}

void fn_add_menu_toolitems(FnEntry& window, const FnBuiltMenu& bar)
{
    const auto toolbar = toolbar_of(window);
    if (!toolbar)
        return;
    std::vector<FnToolItem> buttons;
    for (const FnMenuEntryRef& entry : bar.entries) {
        // An item without a command could not be triggered by a button, and one without a picture
        // name asks for none.
        if (entry->command != 0
            && !ObjectFields(window.run.ob_context, entry->item).text(sys::menu::ToolBarItemName).empty())
            buttons.push_back(fn_make_menu_tool_item(window.run, *entry));
    }
    // A group is made only once there are buttons for it. It stays when a later menu has none, and
    // is then merely emptied.
    if (window.info.tool_group == 0 && !buttons.empty() && toolbar->run)
        window.info.tool_group = fn_create_menu_tool_group(*toolbar, window);
    const FnToolGroupRef group = fn_find_tool_group(*toolbar, window.info.tool_group);
    if (!group)
        return;
    const bool had_buttons = !std::exchange(group->items, std::move(buttons)).empty();
    ++group->fillings;
    fn_sort_tool_items(*group);
    // Docked bars are laid out together. A floating one that had buttons keeps its present width
    // and is refitted to the new ones; one filled for the first time is sized afresh.
    if (!group->floats())
        FN_TOOLBARSIZE(*toolbar, 0);
    else if (had_buttons)
        fn_refit_floating_window(*toolbar, *group, group->floating_rect.width());
    else
        FN_TOOLBARSIZEFLOAT(*toolbar, group->id);
    // The low word of the reply is the active sheet's handle. If that is this window, its group
    // has to take over the place the sheet bars share; a frame is not a child of the client and
    // does not match.
    if (LOWORD(SendMessage(toolbar->client, WM_MDIGETACTIVE)) == window.window().value)
        fn_replace_sheet_tool_group(window);
}

void fn_replace_sheet_tool_group(const FnEntry& sheet)
{
    if (const auto toolbar = toolbar_of(sheet); toolbar && toolbar->run)
        FN_TOOLGROUPREPLACE(*toolbar, sheet.info.tool_group, tool_replace_layout);
}

void fn_destroy_window_tool_group(FnEntry& window)
{
    const auto toolbar = toolbar_of(window);
    // Cleared even when the toolbar is gone, so that the window no longer names a group that is
    // about to go.
    const int id = std::exchange(window.info.tool_group, 0);
    if (!toolbar || !toolbar->run)
        return;
    // With the frame the whole toolbar ends, sheet groups included. For a sheet the class range is
    // 2 to 2, so that its place can pass to another sheet's group but not to the frame's, even
    // under the same title.
    if (window.info.kind == FnWindowKind::Frame)
        FN_TOOLBARUNINIT(*toolbar);
    else
        FN_TOOLGROUPDESTROY(*toolbar, id, sheet_bar.group_class, sheet_bar.group_class);
}

ObInstanceRef fn_toolbar_menu_item_at_cursor(const FnEntry& window)
{
    const auto toolbar = toolbar_of(window);
    return toolbar ? toolbar->button_item : no_instance;
}

void fn_forget_toolbar_menu_item(const FnEntry& window)
{
    if (const auto toolbar = toolbar_of(window))
        toolbar->button_item = no_instance;
}

void fn_update_menu_tool_item(RtContext& run, const FnMenuEntry& entry, int field)
{
    const FnEntryRef window = fn_get_ctldata(entry.window);
    const auto toolbar = window ? toolbar_of(*window) : nullptr;
    const FnToolGroupRef group = toolbar ? fn_find_tool_group(*toolbar, window->info.tool_group) : nullptr;
    FnToolItem* button = group ? fn_find_tool_item(*group, entry.command) : nullptr;
    // The command number alone is not enough: the button must have been made from this very item.
    if (!button || button->menu_item != entry.item)
        return;
    // A button is drawn greyed while its item is, which painting reads.
    if (field == sys::menu::Enabled) {
        if (group->window)
            InvalidateRect(group->window, &button->place, false);
        return;
    }
    // Relies on the numbering of the fields: those that concern a button start at
    // ToolBarItemVisible, and lower ones do not alter it.
    if (field < sys::menu::ToolBarItemVisible)
        return;
    if (field == sys::menu::ToolBarItemDown)
        button->pressed = ObjectFields(run.ob_context, entry.item).flag(field);
    if (field == sys::menu::ToolBarItemName || field == sys::menu::ToolBarItemDownName)
        fn_load_menu_tool_pictures(run, *button);
    read_button_attributes(run, *button);
    // This rebuilds the list of items, so button points to nothing valid afterwards and must not
    // be used below.
    fn_sort_tool_items(*group);
    // A button that appears or goes changes the room the floating window needs; its width is kept.
    if (field == sys::menu::ToolBarItemVisible && group->floats() && group->window)
        fn_refit_floating_window(*toolbar, *group, group->floating_rect.width());
    fn_layout_toolbar_window(*toolbar, group->window);
    UpdateWindow(group->window);
}

void fn_update_window_toolbar(const FnEntry& window, int field)
{
    const auto toolbar = toolbar_of(window);
    const FnToolGroupRef group = toolbar ? fn_find_tool_group(*toolbar, window.info.tool_group) : nullptr;
    if (!group)
        return;
    const ObjectFields fields = window.fields();
    // No notice is asked for, since the attribute already holds the new value. FN_TOOLGROUPMOVE
    // does send one when a shown group docks, which carries the alignment to the other sheets.
    if (field == sys::window::ToolBarVisible)
        FN_TOOLGROUPSHOW(*toolbar, group->id, fields.flag(field), false);
    else if (field == sys::window::ToolBarAlignment)
        FN_TOOLGROUPMOVE(*toolbar, group->id, fields.option<FnToolAlignment>(field));
    else
        fn_set_floating_toolbar_rect(*group, floating_rect_of(fields));
}

void fn_update_application_toolbar(RtContext& run, int field)
{
    const bool with_text = application_of(run).flag(sys::application::ToolBarText);
    for (const FnEntryRef& window : fn_entries_of_class(run, class_window)) {
        // Only frames carry this record, so other windows drop out here.
        const auto toolbar = window_record<FnToolbar>(window->window());
        if (!toolbar)
            continue;
        if (field != sys::application::ToolBarText)
            fn_set_tool_group_titles(*toolbar, field == frame_bar.title_field ? frame_bar : sheet_bar);
        else if (toolbar->text_mode != with_text)
            FN_TOOLBARSHOWTEXT(*toolbar, with_text);
    }
}

} // namespace kv
