// The menu painter's sheet: PM_CREATE, the sheet procedure, the command dispatch and the state of the
// painter's menu items.
#include "painters/menu/menu_painter.h"

#include "frame/messages.h"
#include "frame/painter_requests.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/group_table.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cctype>

namespace kv {

// Runs the painter's window: it creates the sheet, measures its layout and turns window messages
// and commands into calls to the menu painter's other functions. The window's PmSheetData carries
// the state, and it is usable once WM_CREATE has stored the context; until then other messages are
// answered with 0. The first paint posts the open command, so the sheet is up before a dialog
// appears. Commands that would leave the current item pass through leave_check, and those that
// replace the menu also ask about saving. Posted commands are used where work has to wait until
// the current message is done.
PmSheetData::PmSheetData() = default;
PmSheetData::~PmSheetData() = default;

namespace {

// pm_module registers the menu and the accelerators under these numbers and PM_CREATE asks for
// them by the same ones.
constexpr int sheet_menu = 7000;
constexpr int sheet_accelerators = 7220;

// Most toolbar commands have a pair here: the long text under the command's number and the short
// one under the next, as with 1546 and 1547. For 1024 and 1026 the table holds the short text
// alone. 7143 is the status text shown while a menu is opened.
constexpr StringResource strings[] = {
    {102, "Print Menu report"},
    {1025, "Run"},
    {1027, "Debug"},
    {1266, "Clear selected menuitem"},
    {1267, "Delete"},
    {1414, "Edit Script"},
    {1415, "Script"},
    {1416, "Edit Script"},
    {1417, "Script"},
    {1546, "Insert new menuitem"},
    {1547, "Insert"},
    {1548, "Show next lower level"},
    {1549, "Next Lvl"},
    {1550, "Show previous level"},
    {1551, "Prior Lvl"},
    {1552, "Move menuitem"},
    {1553, "Move"},
    {7001, "Create a new Menu"},
    {7002, "Open an existing Menu"},
    {7003, "Save Menu"},
    {7004, "Save Menu with a new name"},
    {7009, "Inherit a new Menu "},
    {7010, "Reset inherited attributes to original values "},
    {7011, "Define tags"},
    {7020, "Declare global variables"},
    {7021, "Declare shared variables"},
    {7022, "Declare instance variables"},
    {7023, "Declare menu functions"},
    {7024, "Declare menu structures"},
    {7025, "Declare global external functions"},
    {7027, "Declare local external functions"},
    {7040, "Preview the menu"},
    {7143, "Opening Menu . . ."},
    {7144, "Saving Menu . . ."},
    {7216, "toolbars, defining"},
    {7217, "toolbars, selecting a picture"},
    {7218, "invalid menu name, fixing"},
};

// The sheet's answer to sysm_toolbar_commands, in this order.
constexpr std::uint16_t toolbar[] = {1546, 1552, 1266, 1548, 1550, 1414, 1024, 1026};

// The text after \\t merely shows a key. Ins, Ctrl+S and Ctrl+W take effect through the
// accelerator table in pm_module, so such a key has to be changed in both places. Print starts
// greyed and is enabled by pm_update_menu_items once the first item has a text.
std::vector<MenuTemplate> sheet_menu_items()
{
    return {
        {"&File", 0, 0,
            {{"&New", pm_command_new}, {"&Open...", pm_command_open}, {"&Inherit...", pm_command_inherit},
                {"&Close\tCtrl+F4", sys_command_close}, {}, {"&Save", pm_command_save},
                {"Save &As...", pm_command_save_as}, {}, {"&Run\tCtrl+R", sys_command_run},
                {"&Debug\tCtrl+D", sys_command_debug}, {"&Vigor Panel\tCtrl+P", sys_command_vigor_panel}, {},
                {"Prin&t...", pm_command_print, MF_GRAYED}, {"Printer Set&up...", sys_command_printer_setup}, {},
                {"E&xit Korvane", sys_command_exit}}},
        {"&Edit", 0, 0,
            {{"&Insert\tIns", pm_command_insert}, {"&Move", pm_command_move}, {"&Delete", pm_command_delete}, {},
                {"Ta&g List...", pm_command_tags}, {}, {"&Next Level", pm_command_next_level},
                {"&Previous Level", pm_command_previous_level}, {}, {"&Reset Attributes", pm_command_reset}, {},
                {"&Script\tCtrl+S", pm_command_script}}},
        {"&Design", 0, 0, {{"Previe&w\tCtrl+W", pm_command_preview}}},
        {"De&clare", 0, 0,
            {{"&Global Variables...", pm_command_global_variables},
                {"&Shared Variables...", pm_command_shared_variables},
                {"&Instance Variables...", pm_command_instance_variables}, {},
                {"&Menu Functions...", pm_command_functions}, {"Menu S&tructures...", pm_command_structures}, {},
                {"Global E&xternal Functions...", pm_command_global_externals},
                {"&Local External Functions...", pm_command_local_externals}}},
    };
}

PmSheetData* data_of(HWND window)
{
    return sys_sheet_data<PmSheetData>(nullptr, window);
}

// The prefix of derived names, from the profile when it is a proper start of a name.
std::string prefix_from_profile(SysPainterContext& context)
{
    std::string prefix;
    SYS_PROFILE_GET_STRING(&context, "menu", "Prefix", "", prefix);
    // A prefix must have 1 to 16 characters; anything else falls back to m_.
    if (prefix.empty() || prefix.size() > 16)
        return "m_";
    // Lowered before the tests, so Mnu_ is accepted as mnu_ while 9x fails on its first character.
    // The cast keeps characters above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    for (char& c : prefix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (prefix.front() < 'a' || prefix.front() > 'z')
        return "m_";
    for (const char c : prefix)
        if (!pm_is_name_char(c))
            return "m_";
    return prefix;
}

// Without a context the sheet stays unset, and PM_WNDPROC then answers later messages with 0.
void init_sheet(HWND window, SysPainterContext* context)
{
    PmSheetData* sheet = data_of(window);
    if (!sheet || !context)
        return;
    sheet->context = context;
    sheet->ob_context = context->ob_context.get();
    sheet->painter_window = window;
    sheet->sheet_window = window;
    sheet->font = SYS_GET_FONT(*context, 13);
    {
        // The font is selected before measuring, so the metrics belong to the font that the sheet
        // draws with. The block ends the use of the device context before the layout begins.
        ClientDC dc(window);
        if (sheet->font)
            SelectObject(dc, sheet->font);
        const TEXTMETRIC metrics = GetTextMetrics(dc);
        // The lower bounds keep the layout usable when the metrics come out very small, since all
        // the sizes below are multiples of these two.
        sheet->char_height = std::max<int>(metrics.tmHeight, 8);
        sheet->char_width = std::max<int>(metrics.tmAveCharWidth, 4);
    }
    // With h = 16 and c = 8 the list starts at y = 80, is 320 wide and 16 * 16 + 4 - 1 = 259 high,
    // room for eight rows of 32.
    const int h = sheet->char_height;
    const int c = sheet->char_width;
    sheet->top_margin = 2 * GetSystemMetrics(SM_CYBORDER);
    sheet->list_x = c;
    sheet->list_y = 5 * h;
    sheet->list_width = 40 * c;
    sheet->list_height = 16 * h + h / 4 - 1;
    sheet->bar_x = c;
    sheet->bar_y = 3 * h / 2 + sheet->top_margin;
    sheet->edit_height = h + 2;
    sheet->row_height = 2 * h;
    sheet->list_edit_width = 16 * c;
    sheet->name_prefix = prefix_from_profile(*context);
    // Comes last, when the font, the sizes and the prefix in the sheet are set.
    pm_create_list_window(*sheet);
}

// The leave check before a command: false when the painter is busy.
bool leave_check(PmSheetData& sheet)
{
    // An answer of 1 forbids leaving the item; -1 allows it after its name has been committed. The
    // current item is read again after the check and may be absent.
    const int answer = pm_check_current_item(sheet, false);
    if (sheet.busy || answer == 1)
        return false;
    if (answer == -1 && sheet.current_item)
        pm_commit_item_name(*sheet.current_item, sheet);
    return true;
}

// Does nothing outside move mode, so commands can call it without asking first.
void end_move_mode(PmSheetData& sheet)
{
    if (sheet.move_mode) {
        SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet_window);
        sheet.move_mode = false;
    }
}

// 1 keeps the sheet: the close was cancelled or the item may not be left.
LRESULT close_check(PmSheetData& sheet)
{
    // An unmodified menu closes without the item check and without a question.
    if (sheet.modified) {
        if (!leave_check(sheet))
            return 1;
        if (pm_query_save(sheet) == -1)
            return 1;
    }
    // The preview goes while the tree still exists. Toggling closes it here, as it is known to be
    // open.
    if (sheet.preview_window)
        pm_toggle_preview(sheet);
    // The release needs the class that pm_clear_menu resets. Once the lock is off, the menu's
    // group also counts among the unlocked ones cleared below.
    if (!sheet.header->menu_class.is_none())
        pm_release_menu_group(sheet);
    pm_clear_menu(sheet);
    OB_CLEAR_UNLOCKED_GROUPS(*sheet.ob_context);
    return 0;
}

// Run, Debug and Print of a modified menu go on only after a save.
bool saved_for(PmSheetData& sheet)
{
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet_window);
    if (!sheet.modified)
        return true;
    if (!leave_check(sheet))
        return false;
    const PmMenuHeader& header = *sheet.header;
    const std::string name = header.entry_name.empty()
        ? std::string("(Untitled)")
        : "\n" + header.library.value_or(std::string()) + "(" + header.entry_name + ")";
    // A No refuses the command; running or printing without a save is not offered.
    if (pm_message_box(sheet, sheet.painter_window, "Save changes to " + name + "?", MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return false;
    if (header.entry_name.empty())
        pm_save_as(sheet);
    else
        pm_save(sheet);
    // The save's own result is not looked at: a cancelled or failed one leaves the menu modified,
    // and the command is refused.
    return !sheet.modified;
}

void open_command(PmSheetData& sheet, bool inherit)
{
    end_move_mode(sheet);
    if (sheet.modified && (!leave_check(sheet) || pm_query_save(sheet) == -1))
        return;
    const int answer = pm_open_or_inherit(sheet, inherit);
    // After a failure pm_open_or_inherit has already posted a new open command. first_open stays
    // set, so cancelling that dialog still closes a sheet that has shown no menu.
    if (answer == 1)
        return;
    if (sheet.first_open) {
        sheet.first_open = false;
        // Cancelling the very first dialog leaves a sheet with nothing in it, so it is closed.
        // Later on a cancel keeps the menu that is shown.
        if (answer == -1) {
            PostMessage(sheet.sheet_window, WM_CLOSE);
            return;
        }
    }
    // Code 2 asks for a new menu, which is made by its own command once this one is done.
    if (answer == 2)
        PostMessage(sheet.painter_window, WM_COMMAND, pm_command_new);
}

void after_item_command(PmSheetData& sheet)
{
    SYS_RESET_TOOLBAR(*sheet.context, sheet.sheet_window);
}

void do_command(PmSheetData& sheet, int command, int notification, LPARAM lParam)
{
    // Taken before any leave_check. The branches that run the check read sheet.current_item anew
    // afterwards, because committing an item can change the sheet.
    PmMenuItem* item = sheet.current_item;
    switch (command) {
    case pm_command_new:
        end_move_mode(sheet);
        if (sheet.modified && (!leave_check(sheet) || pm_query_save(sheet) == -1))
            return;
        pm_new_menu(sheet);
        return;
    case pm_command_open:
        open_command(sheet, false);
        return;
    case pm_command_inherit:
        open_command(sheet, true);
        return;
    case pm_command_save:
    case pm_command_save_as:
        end_move_mode(sheet);
        if (!leave_check(sheet))
            return;
        if (command == pm_command_save)
            pm_save(sheet);
        else
            pm_save_as(sheet);
        return;
    case pm_command_reset:
        end_move_mode(sheet);
        if (item) {
            pm_reset_item_attributes(*item, sheet);
            // Selected again after the reset, in the list or on the bar, so that the selection is
            // set up from the restored values.
            if (item->in_submenu)
                pm_select_list_item(sheet, item);
            else
                pm_select_bar_item(sheet, item);
        }
        return;
    case pm_command_tags:
        if (!sheet.busy)
            pm_edit_tags(sheet);
        return;
    case pm_command_global_variables:
    case pm_command_shared_variables:
    case pm_command_instance_variables:
    case pm_command_functions:
    case pm_command_structures:
    case pm_command_global_externals:
    case pm_command_local_externals:
        pm_declare(sheet, command);
        return;
    case pm_command_script:
    case pm_command_script_alt:
        // A separator has no script to open. The toolbar is reset even when nothing was opened,
        // and likewise after the other item commands.
        if (leave_check(sheet) && sheet.current_item && !sheet.current_item->is_separator)
            pm_open_item_script(*sheet.current_item, sheet);
        after_item_command(sheet);
        return;
    case pm_command_insert:
        if (leave_check(sheet))
            pm_insert_item(sheet);
        after_item_command(sheet);
        return;
    // Calls no leave_check, unlike Insert and the level commands.
    case pm_command_delete:
        pm_delete_current_item(sheet);
        after_item_command(sheet);
        return;
    case pm_command_next_level:
        // The level below belongs to the current list item, so without one, or on a separator,
        // there is nowhere to go.
        if (leave_check(sheet) && sheet.current_list_item && !sheet.current_list_item->is_separator)
            pm_next_level(sheet);
        after_item_command(sheet);
        return;
    case pm_command_previous_level:
        if (leave_check(sheet))
            pm_previous_level(sheet);
        after_item_command(sheet);
        return;
    // Turns the mode on and leaves the toolbar as it is; the mouse messages do the move, and
    // end_move_mode or another part of the painter ends it.
    case pm_command_move:
        if (item && item == sheet.current_bar_item)
            pm_select_bar_item(sheet, item);
        sheet.move_mode = true;
        return;
    case pm_command_bar_step:
        pm_bar_step(sheet);
        return;
    case pm_command_list_step:
        pm_list_step(sheet);
        return;
    case pm_command_modified:
        sheet.modified = true;
        return;
    case pm_command_refocus: {
        // The low word of lParam holds the control that gets the focus back; pm_command_empty_item
        // passes its own lParam on in this form.
        const HWND focus{static_cast<std::uint16_t>(lParam)};
        // busy is off while the focus moves, on while the window is redrawn at once, and off at
        // the end. Leaving it on would make leave_check refuse every later command.
        sheet.busy = false;
        if (focus)
            SetFocus(focus);
        sheet.busy = true;
        InvalidateRect(sheet.painter_window, nullptr, true);
        UpdateWindow(sheet.painter_window);
        sheet.busy = false;
        return;
    }
    case pm_command_empty_item: {
        const HWND owner{static_cast<std::uint16_t>(lParam)};
        pm_message_box(
            sheet, owner ? owner : sheet.painter_window, "Empty item, enter the menuitem", MB_OK | MB_ICONEXCLAMATION);
        // The focus returns by a posted command, after the message box is gone and this command is
        // done.
        PostMessage(sheet.painter_window, WM_COMMAND, pm_command_refocus, lParam);
        return;
    }
    case pm_command_preview:
        end_move_mode(sheet);
        if (leave_check(sheet))
            pm_toggle_preview(sheet);
        return;
    // What is not a command of the menu is taken as a notification from the attribute panel.
    default:
        pm_panel_command(sheet, command, notification);
        return;
    }
}

HMENU sheet_menu_of(PmSheetData& sheet)
{
    return SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet_window);
}

} // namespace

HINSTANCE pm_module()
{
    // The module and its resources are registered at the first call; later calls give the same
    // handle.
    static const HINSTANCE made = [] {
        const HINSTANCE handle = register_module("kvmnu030", strings);
        add_resource(handle, sheet_menu, sheet_menu_items());
        add_resource(handle, sheet_accelerators,
            std::vector<ACCEL>{{FVIRTKEY | FCONTROL, 'S', pm_command_script},
                {FVIRTKEY | FCONTROL, 'W', pm_command_preview}, {FVIRTKEY, VK_INSERT, pm_command_insert}});
        return handle;
    }();
    return made;
}

void pm_update_menu_items(PmSheetData& sheet, HMENU menu)
{
    if (!menu)
        return;
    const PmMenuItem* first = sheet.header->first_item.get();
    // Print needs a first item with a text.
    EnableMenuItem(menu, pm_command_print, MF_BYCOMMAND | (first && first->text ? MF_ENABLED : MF_GRAYED));
    const PmMenuItem* item = sheet.current_item;
    const bool inherited = item && item->inherited();
    // Reset makes sense for an inherited item alone, while Delete and Insert are barred for one.
    // With no current item, Delete and Insert stay enabled.
    EnableMenuItem(menu, pm_command_reset, MF_BYCOMMAND | (inherited ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, pm_command_delete, MF_BYCOMMAND | (inherited ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, pm_command_insert, MF_BYCOMMAND | (inherited ? MF_GRAYED : MF_ENABLED));
    // Both level commands start greyed, so a bar item or no item needs no branch of its own.
    EnableMenuItem(menu, pm_command_next_level, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, pm_command_previous_level, MF_BYCOMMAND | MF_GRAYED);
    if (item && item->in_submenu) {
        // An item directly below the current bar item is on the first list level and has no
        // previous one. One level deeper, its parent is a list item and the way back is open.
        if (item->parent != sheet.current_bar_item)
            EnableMenuItem(menu, pm_command_previous_level, MF_BYCOMMAND | MF_ENABLED);
        if (item->text)
            EnableMenuItem(menu, pm_command_next_level, MF_BYCOMMAND | MF_ENABLED);
    }
}

namespace {

// A sheet opens at the frame's default size, which can be smaller than the list and the attribute
// panel; it grows to show them whole, as far as the frame's client area allows.
void fit_sheet_to_panel(PmSheetData& sheet)
{
    const HWND window = sheet.sheet_window;
    // Before the panel exists its size is unknown, and a maximized sheet can't grow.
    if (!sheet.panel_created || IsZoomed(window))
        return;
    RECT needed{0, 0, sheet.list_x + sheet.list_width, sheet.list_y + sheet.list_height};
    // Starting from the list's area, the needed area is stretched to the far right and bottom
    // edges of the direct children, in the coordinates of the sheet's client area.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT place = window_rect_in_parent(child);
        needed.right = std::max(needed.right, place.right);
        needed.bottom = std::max(needed.bottom, place.bottom);
    }
    needed.right += sheet.char_width;
    needed.bottom += sheet.char_height;
    const RECT client = GetClientRect(window);
    if (client.right >= needed.right && client.bottom >= needed.bottom)
        return;
    const RECT area = GetClientRect(GetParent(window));
    RECT place = window_rect_in_parent(window);
    // The shortage of client area is added to the window's outer size, so borders and title keep
    // their share. With 500 wide inside, 508 outside and 620 needed, the window becomes 628, or
    // 600 in a frame that has no more.
    const int width = std::min(place.width() + std::max(0, needed.right - client.right), area.width());
    const int height = std::min(place.height() + std::max(0, needed.bottom - client.bottom), area.height());
    // A sheet that would now reach past the frame's edge is moved back: at left 50, width 780 in
    // an area of 800, it goes to 20. It does not go below 0.
    const int left = std::max(0, std::min(place.left, area.right - width));
    const int top = std::max(0, std::min(place.top, area.bottom - height));
    MoveWindow(window, left, top, width, height);
}

} // namespace

// Returns an empty handle when the sheet or its data could not be made.
HWND PM_CREATE(HWND, int, LPARAM, const void* request, SysPainterContext& context)
{
    SysSheetDescription description;
    description.title = "Menu - (Untitled)";
    description.menu = sheet_menu;
    description.accelerators = sheet_accelerators;
    description.menu_position = 15;
    description.make_data = sys_sheet_data<PmSheetData>();
    description.procedure = PM_WNDPROC;
    description.module = pm_module();
    description.painter_id = pm_painter_id;
    const HWND window = SYS_CREATE_SHEET(context, description);
    PmSheetData* sheet = window ? data_of(window) : nullptr;
    if (!sheet)
        return {};
    // The request is copied into the sheet and waits for the open command that the first paint
    // posts. A null request, or one that has no name and does not ask for a new menu, is dropped,
    // and the dialog comes up instead.
    if (const auto* object = static_cast<const PlObjectRequest*>(request);
        object && (object->mode == PlOpenMode::New || !object->name.empty()))
        sheet->pending_open = *object;
    // Follows the creation of the sheet, as the attribute panel is made while WM_SIZE is handled.
    fit_sheet_to_panel(*sheet);
    return window;
}

namespace {

POINT mouse_point(LPARAM lParam)
{
    // The halves are read as signed, because a captured mouse can be left of or above the window:
    // 0xFFFB is -5 and not 65531.
    return {static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
}

} // namespace

LRESULT PM_WNDPROC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Handled before the test below, since it is this message that puts the context into the
    // sheet.
    if (message == WM_CREATE) {
        init_sheet(window, from_lparam<SysPainterContext>(lParam));
        return 0;
    }
    PmSheetData* sheet = data_of(window);
    if (!sheet || !sheet->context)
        return 0;
    switch (message) {
    case WM_DESTROY:
        // The handle is emptied before the window is destroyed, so nothing called meanwhile uses
        // it.
        if (sheet->preview_window)
            DestroyWindow(std::exchange(sheet->preview_window, HWND{}));
        if (sheet->list_window)
            DestroyWindow(std::exchange(sheet->list_window, HWND{}));
        return 0;
    case WM_SIZE: {
        const int answer = pm_check_current_item(*sheet, false);
        // A resize can't be refused, so the item's name is committed when possible and the new
        // size is stored in any case.
        if (!sheet->busy && answer == -1 && sheet->current_item)
            pm_commit_item_name(*sheet->current_item, *sheet);
        sheet->client_width = LOWORD(lParam);
        sheet->client_height = HIWORD(lParam);
        // The panel is created once, at the first size wide enough to be a real one.
        if (!sheet->panel_created && sheet->client_width > 32)
            pm_create_attribute_panel(*sheet);
        return 0;
    }
    case WM_PAINT: {
        // Done once, and posted, so this paint finishes before the dialog or the pending open
        // starts.
        if (sheet->first_paint) {
            sheet->first_paint = false;
            PostMessage(sheet->painter_window, WM_COMMAND, pm_command_open);
        }
        // The bar's edit is moved before painting begins, so that what it uncovers is painted with the rest.
        pm_place_bar_edit(*sheet);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, paint);
        pm_paint_painter(*sheet, dc);
        EndPaint(window, paint);
        return 0;
    }
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // Microhelp still being typed is stored before close_check looks at the modified flag.
        pm_keep_typed_microhelp(*sheet);
        return close_check(*sheet);
    case WM_SHOWWINDOW:
        return 0;
    case WM_CTLCOLOR: {
        // The panel's labels and boxes stand on the painter's face; edits keep their own colours.
        if (HIWORD(lParam) == CTLCOLOR_EDIT || HIWORD(lParam) == CTLCOLOR_LISTBOX)
            return 0;
        const HDC dc{static_cast<std::uint16_t>(wParam)};
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return GetSysColorBrush(COLOR_BTNFACE).value;
    }
    case WM_COMMAND:
        // A command of the menu, a key or the frame; the panel's notifications carry their control.
        if (lParam == 0)
            pm_keep_typed_microhelp(*sheet);
        // In lParam the low word is the control and the high word its notification; for a menu
        // command both are 0.
        switch (LOWORD(wParam)) {
        case sys_command_close:
            return close_check(*sheet);
        case pm_command_print:
            // The name is tested again after saved_for, because an unmodified menu without an
            // entry passes that check and has nothing to print.
            if (saved_for(*sheet) && sheet->header && !sheet->header->entry_name.empty()) {
                const PmMenuHeader& header = *sheet->header;
                std::string entry = header.entry_name;
                // The report wants the entry with its ending: m_main becomes m_main.srm, and a
                // name that already has it is left alone.
                if (!entry.ends_with(".srm"))
                    entry += ".srm";
                // The list lives in this block, so the pointer handed to the print painter is good
                // for the duration of that call.
                const std::vector<PwReportEntry> list{{header.library.value_or(sheet->library), entry}};
                SYS_OPEN_PAINTER(*sheet->context, "PW_PRINT", sheet->painter_window, 1, 0, &list);
            }
            return 0;
        case sys_command_run:
        // 0 lets the frame go on with Run or Debug, 1 stops it.
        case sys_command_debug:
            return saved_for(*sheet) ? 0 : 1;
        default:
            do_command(*sheet, LOWORD(wParam), HIWORD(lParam), lParam);
            return 0;
        }
    case WM_HSCROLL: {
        if (sheet->busy)
            return 0;
        const int code = LOWORD(wParam);
        // Scrolling goes by whole bar items. A thumb position is turned into a distance: dragged
        // to 5 with bar_first at 2 it gives 3, and the sum below is 5 again.
        int step = 0;
        if (code == SB_LINELEFT || code == SB_PAGELEFT)
            step = -1;
        else if (code == SB_LINERIGHT || code == SB_PAGERIGHT)
            step = 1;
        else if (code == SB_THUMBPOSITION)
            step = static_cast<int>(LOWORD(lParam)) - sheet->bar_first;
        if (pm_check_current_item(*sheet, true) == 1 || sheet->busy)
            return 0;
        // Keeps the first shown item between 0 and the last one. The inner max covers an empty
        // bar, where the upper bound would be -1 and clamp would be undefined.
        sheet->bar_first = std::clamp(sheet->bar_first + step, 0, std::max(0, pm_bar_count(*sheet->header) - 1));
        PmMenuItem* item = sheet->header->first_item.get();
        // Steps to the item that is now first on the bar; it ends at null when there are no items.
        for (int i = 0; item && i < sheet->bar_first; ++i)
            item = item->next.get();
        pm_select_bar_item(*sheet, item);
        InvalidateRect(sheet->painter_window, nullptr, true);
        return 0;
    }
    case WM_VSCROLL:
        if (sheet->list_window)
            SendMessage(sheet->list_window, WM_VSCROLL, wParam, lParam);
        return 0;
    case WM_INITMENU:
        // While the preview is open the states of the sheet's menu are left as they are.
        if (!sheet->preview_window)
            pm_update_menu_items(*sheet, sheet_menu_of(*sheet));
        return 0;
    case WM_LBUTTONUP:
        pm_end_bar_move(*sheet, window);
        return 0;
    // The move is cancelled first, and the capture is given up only if this window still has it.
    case WM_CANCELMODE:
        pm_cancel_move(*sheet, window);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        // A drag needs the mode, an item picked up and the left button held. The arrow is set
        // outside move mode alone, so it does not replace the cursor in that mode.
        if (sheet->move_mode && sheet->dragged_item && (wParam & MK_LBUTTON))
            pm_track_bar_move(*sheet, window, mouse_point(lParam));
        else if (!sheet->move_mode)
            SetCursor(LoadCursor({}, IDC_ARROW));
        return 0;
    case WM_LBUTTONDOWN: {
        if (sheet->move_mode) {
            const POINT mouse = mouse_point(lParam);
            // The hit may be null when the click misses the bar items; pm_begin_move then gets an
            // empty area.
            PmMenuItem* hit = pm_hit_bar_item(*sheet, mouse);
            pm_begin_move(*sheet, window, hit, hit ? pm_bar_item_area(*sheet, *hit) : RECT{}, mouse);
            return 0;
        }
        // When the item may not be left, the click changes neither the focus nor the selection.
        if (leave_check(*sheet)) {
            SetFocus(sheet->painter_window);
            if (PmMenuItem* hit = pm_hit_bar_item(*sheet,
                    POINT{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))}))
                pm_select_bar_item(*sheet, hit);
        }
        return 0;
    }
    case sysm_link_result:
        // The declaration the SQL painter built goes into the dialog that opens again.
        if (HWND{static_cast<std::uint16_t>(wParam)} == sheet->child_painter && lParam && sheet->paste_pending)
            if (const auto& text = from_lparam<PdvTextResult>(lParam)->statement; !text.empty())
                sheet->decl_request.pasted_text = text;
        return 0;
    case sysm_link_ended:
        // The child is forgotten and this sheet resumed before the declaration command is posted
        // again, so the dialog opens in a sheet that is active and can take the pasted text. A
        // message about another window is ignored.
        if (HWND{static_cast<std::uint16_t>(wParam)} == sheet->child_painter) {
            sheet->child_painter = {};
            SYS_RESUME_SHEET(*sheet->context, sheet->sheet_window);
            if (sheet->paste_pending)
                PostMessage(sheet->sheet_window, WM_COMMAND, sheet->decl_request.repeat_command);
        }
        return 0;
    case sysm_find_sheet:
        // Answers with the window when the question names this painter, and 0 lets the search go
        // on.
        return wParam == pm_painter_id ? sheet->sheet_window.value : 0;
    case sysm_goto_line:
        return pm_go_to_script_line(*sheet, wParam, from_lparam<const SysScriptLine>(lParam));
    case sysm_toolbar_commands:
        return wParam == 0 ? sys_answer_toolbar_query(lParam, toolbar) : 0;
    default:
        return 0;
    }
}

void pm_register_painter()
{
    // The entry is registered under the same string that the button names, so the two have to be
    // changed together.
    sys_register_painter_entry({"PM_CREATE", PM_CREATE});
    sys_register_painter_button({sys_painter_menu, "PM_CREATE", 1013, "Menu", "Menu!", "Create or modify menus"});
}

} // namespace kv
