// The frame window: its bars, its MDI client and its status line, and where its commands go.
//
// A command that is the frame's own (a painter, Run, Debug, Exit, the Window and Help menus) is carried
// out here, from whichever menu, bar or key it came; every other goes to the active sheet. Sheets
// ask the frame things by the messages of frame/messages.h, which are answered here too.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "frame/sheets.h"

#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/module.h"
#include "platform/user/input.h"
#include "platform/user/look.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "print/print.h"
#include "rtfunc/toolbars/toolbar.h"
#include "rtfunc/windows/run_control.h"
#include "rtfunc/windows/window_showing.h"

#include <algorithm>
#include <cstdio>
#include <fmt/core.h>
#include <string>
#include <utility>

// The version the build gives this library.
extern "C" const char kvsys030_version[];

namespace kv {
namespace {

constexpr int status_height = 22;
constexpr int first_sheet_id = sys_first_sheet_window;

// Painting the status line: its text, sunken, on the button face.
void paint_status(HWND status)
{
    PAINTSTRUCT paint_info;
    const HDC dc = BeginPaint(status, paint_info);
    const RECT client = GetClientRect(status);
    fill_solid(dc, client, GetSysColor(COLOR_BTNFACE));
    const RECT field = draw_edge(dc, {2, 2, client.right - 2, client.bottom - 2}, Edge::thin_sunken);
    const HWND frame = GetParent(status);
    if (const auto record = window_record<SysFrameRecord>(frame)) {
        const Selected font(dc, record->list_font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, record->status_text, RECT{field.left + 4, field.top, field.right - 4, field.bottom},
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(status, paint_info);
}

LRESULT status_procedure(HWND status, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        paint_status(status);
        return 0;
    }
    return DefWindowProc(status, message, wParam, lParam);
}

// Where the frame was when it last closed, as "left top width height maximized".
struct FramePlace {
    RECT rect;
    bool maximized = false;
};

// A frame that has never closed fills the screen but for a margin of a thirty-second on each side: the
// painters need the room, and a smaller default leaves a new user to enlarge it first.
RECT first_place()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const int left = width / 32;
    const int top = height / 32;
    return {left, top, width - left, height - top};
}

// A place kept from a larger screen, or partly off this one, is brought onto it: a side longer than the
// screen becomes that of a frame that has never closed, and the frame moves in no further than it must.
RECT onto_screen(const RECT& kept)
{
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT first = first_place();
    const SIZE size{kept.width() > screen.cx ? first.width() : kept.width(),
        kept.height() > screen.cy ? first.height() : kept.height()};
    return RECT::at(
        {std::clamp(kept.left, 0, screen.cx - size.cx), std::clamp(kept.top, 0, screen.cy - size.cy)}, size);
}

FramePlace stored_place(const SysPainterContext& context)
{
    const std::string stored = sys_profile_string(&context, "kv", "FramePlacement");
    int left = 0, top = 0, width = 0, height = 0, maximized = 0;
    FramePlace place{first_place()};
    if (std::sscanf(stored.c_str(), "%d %d %d %d %d", &left, &top, &width, &height, &maximized) == 5 && width > 0
        && height > 0) {
        place.rect = onto_screen({left, top, left + width, top + height});
        place.maximized = maximized != 0;
    }
    return place;
}

void store_place(const SysPainterContext& context, HWND window)
{
    const RECT rect = restored_rect(window);
    SYS_PROFILE_SET_STRING(&context, "kv", "FramePlacement",
        sys_format_text(
            "%d %d %d %d %d", {rect.left, rect.top, rect.width(), rect.height(), IsZoomed(window) ? 1 : 0}));
}

SysFrameRecord* record_of(HWND frame)
{
    return window_record<SysFrameRecord>(frame).get();
}

void place_status(SysFrameRecord& frame, HWND window)
{
    const RECT client = GetClientRect(window);
    MoveWindow(frame.status, 0, client.bottom - status_height, client.right, status_height);
}

// The title: the environment's name, and the current application's.
std::string frame_title(std::string_view application)
{
    return application.empty() ? std::string("Korvane") : "Korvane - " + std::string(application);
}

void show_status(SysFrameRecord& frame, std::string text)
{
    frame.status_text = std::move(text);
    frame.status_sheet = {};
    InvalidateRect(frame.status, nullptr, false);
}

bool close_every_sheet(SysPainterContext& context)
{
    for (const HWND sheet : sys_all_sheets(context)) {
        if (!sys_close_sheet_as_asked(context, sheet))
            return false;
    }
    return true;
}

// A command that closes every sheet during a run under the debugger, whose message loop takes the environment's
// input and is below this call on the stack: the run ends with its windows, and the command is carried out again once
// that loop has returned, so that no sheet asks about its work while a run that is over still counts as going on.
bool ends_the_debugged_run_first(
    SysPainterContext& context, const SysFrameRecord& frame, unsigned message, WPARAM wParam)
{
    if (!frame.debugging || !context.run || !FN_RTACTIVE(*context.run))
        return false;
    FN_RTTERMINATE(*context.run, RtHaltMode::AtOnce);
    PostMessage(context.frame, message, wParam, 0);
    return true;
}

// The sheets go first: their save questions may keep the environment open. A run still going on is ended,
// and since its message loop is below this call on the stack, the frame closes once that loop has returned.
// A run under the debugger ends with its windows before any sheet asks, so that a cancelled question leaves the
// environment open on a run that is over.
void on_close(SysPainterContext& context, SysFrameRecord& frame, HWND window)
{
    if (ends_the_debugged_run_first(context, frame, WM_CLOSE, 0))
        return;
    if (!close_every_sheet(context))
        return;
    if (!frame.running) {
        DestroyWindow(window);
        return;
    }
    frame.close_when_run_ends = true;
    if (context.run && FN_RTACTIVE(*context.run))
        FN_RTTERMINATE(*context.run, RtHaltMode::AtOnce);
}

void toggle_bar(SysPainterContext& context, SysFrameRecord& frame, bool painter_bar)
{
    bool& shown = painter_bar ? frame.painter_bar_shown : frame.painter_tools_shown;
    shown = !shown;
    SYS_PROFILE_SET_STRING(&context, "kv", painter_bar ? "PainterBar" : "PainterToolbar", shown ? "1" : "0");
    if (painter_bar)
        sys_show_bars(context, frame);
    else
        sys_fill_painter_toolbar(context, sys_active_sheet(context));
    FN_TOOLBARSIZE(*context.toolbar, tool_size_redraw);
}

void about(HWND frame)
{
    const std::string text =
        fmt::format("Korvane {}\nA development environment for client/server database applications.", kvsys030_version);
    MessageBox(frame, text, "About Korvane", MB_OK | MB_ICONINFORMATION);
}

// The frame's own commands. False for one that is a sheet's.
bool carry_out(SysPainterContext& context, SysFrameRecord& frame, int command)
{
    if (sys_find_painter_button(command)) {
        sys_open_painter_command(context, command, nullptr);
        return true;
    }
    if (SysBarItem{command}.is_custom()) {
        sys_press_custom_button(context, command);
        return true;
    }
    switch (command) {
    case sys_command_run:
        SYS_RUN_APPLICATION(context, SysRunMode::Run);
        return true;
    case sys_command_debug:
        sys_open_debugger(context);
        return true;
    case sys_command_exit:
        PostMessage(context.frame, WM_CLOSE);
        return true;
    case sys_command_vigor_panel:
        sys_open_from_vigor_panel(context);
        return true;
    case sys_command_printer_setup:
        PRP_PRINTERSETUP(context.frame);
        return true;
    case sys_command_tile:
        SendMessage(context.mdi_client, WM_MDITILE, MDITILE_VERTICAL);
        return true;
    case sys_command_layer:
        fn_layer_sheets(context.mdi_client);
        return true;
    case sys_command_cascade:
        SendMessage(context.mdi_client, WM_MDICASCADE);
        return true;
    case sys_command_arrange_icons:
        SendMessage(context.mdi_client, WM_MDIICONARRANGE);
        return true;
    case sys_command_close_all:
        if (!ends_the_debugged_run_first(context, frame, WM_COMMAND, sys_command_close_all))
            close_every_sheet(context);
        return true;
    case sys_command_painter_bar:
    case sys_command_painter_toolbar:
        toggle_bar(context, frame, command == sys_command_painter_bar);
        return true;
    case sys_command_stylebar_frame:
    case sys_command_stylebar_painter:
    case sys_command_stylebar_hidden:
        sys_place_bar(context, true, static_cast<SysBarPlacement>(sys_command_stylebar_painter - command), true);
        return true;
    case sys_command_colorbar_frame:
    case sys_command_colorbar_painter:
    case sys_command_colorbar_hidden:
        sys_place_bar(context, false, static_cast<SysBarPlacement>(sys_command_colorbar_painter - command), true);
        return true;
    case sys_command_help_contents:
        SYS_HELP_COMMAND(&context, HELP_CONTENTS, {});
        return true;
    case sys_command_help_about:
        about(context.frame);
        return true;
    default:
        return false;
    }
}

// The commands that carry_out takes, whichever sheet is active, and the Window menu's list of sheets.
bool is_frame_command(const SysPainterContext& context, int command)
{
    switch (command) {
    case sys_command_close:
    case sys_command_vigor_panel:
    case sys_command_printer_setup:
    case sys_command_exit:
    case sys_command_run:
    case sys_command_debug:
        return true;
    default:
        break;
    }
    if (command >= sys_command_tile && command <= sys_command_help_about)
        return true;
    if (command >= sys_first_sheet_window && context.mdi_client && GetDlgItem(context.mdi_client, command))
        return true;
    return sys_find_painter_button(command) || SysBarItem{command}.is_custom();
}

// While a sheet waits for one that works for it, the frame takes none of its commands; its own items
// are greyed, and given back to it once it no longer waits.
void grey_sheet_items(const SysPainterContext& context, SysSheetRecord& record, HMENU menu)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (const HMENU popup = GetSubMenu(menu, position)) {
            grey_sheet_items(context, record, popup);
            continue;
        }
        // A maximised sheet's system menu stands first on the bar; closing, moving and the like stay its own.
        const int command = GetMenuItemID(menu, position);
        if (command <= 0 || static_cast<unsigned>(command) >= SC_SIZE || is_frame_command(context, command))
            continue;
        if (GetMenuState(menu, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
            continue;
        EnableMenuItem(menu, position, MF_BYPOSITION | MF_GRAYED);
        record.greyed_while_waiting.push_back(command);
    }
}

void give_back_sheet_items(SysSheetRecord& record, HMENU bar)
{
    for (const int command : std::exchange(record.greyed_while_waiting, {}))
        EnableMenuItem(bar, command, MF_BYCOMMAND | MF_ENABLED);
}

// A command for a sheet that waits brings forward the sheet it waits for, which is to be finished first.
void refuse_while_waiting(const SysPainterContext& context, HWND sheet)
{
    const auto record = sys_sheet_record(sheet);
    if (!record || !IsWindow(record->waiting_for))
        return;
    MessageBeep();
    const HWND linked = record->waiting_for;
    if (!context.mdi_client || !IsWindowVisible(linked))
        return;
    SendMessage(context.mdi_client, WM_MDIACTIVATE, linked.value);
    if (IsIconic(linked))
        SendMessage(context.mdi_client, WM_MDIRESTORE, linked.value);
}

// Checks and greys the frame's items in whichever bar shows.
void update_menu(SysPainterContext& context, const SysFrameRecord& frame, HMENU bar)
{
    const HWND sheet = sys_active_sheet(context);
    const bool has_sheet = static_cast<bool>(sheet);
    const auto check = [&](int command, bool on) {
        CheckMenuItem(bar, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    };
    const auto enable = [&](int command, bool on) {
        EnableMenuItem(bar, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    check(sys_command_painter_bar, frame.painter_bar_shown);
    check(sys_command_painter_toolbar, frame.painter_tools_shown);
    for (int placement = -1; placement <= 1; ++placement) {
        check(sys_command_stylebar_painter - placement, static_cast<int>(frame.style_placement) == placement);
        check(sys_command_colorbar_painter - placement, static_cast<int>(frame.color_placement) == placement);
    }
    for (const int command :
        {sys_command_tile, sys_command_layer, sys_command_cascade, sys_command_arrange_icons, sys_command_close_all})
        enable(command, has_sheet);
    enable(sys_command_debug, static_cast<bool>(sys_find_painter_entry("PS_CREATE")));
    enable(sys_command_vigor_panel, !frame.running);
    enable(sys_command_close, has_sheet);
    enable(sys_command_run, !frame.running);
    // The sheet's own items are the sheet's to grey.
    const auto record = sys_sheet_record(sheet);
    if (!record)
        return;
    if (IsWindow(record->waiting_for)) {
        grey_sheet_items(context, *record, bar);
        return;
    }
    give_back_sheet_items(*record, bar);
    SendMessage(sheet, WM_INITMENU, static_cast<WPARAM>(bar.value));
}

HWND sheet_hidden_under_its_menu(SysPainterContext& context)
{
    for (const HWND sheet : sys_all_sheets(context)) {
        const auto record = sys_sheet_record(sheet);
        if (record && record->bar && record->bar == GetMenu(context.frame) && !IsWindowVisible(sheet)
            && !IsWindow(record->waiting_for))
            return sheet;
    }
    return {};
}

LRESULT on_command(SysPainterContext& context, SysFrameRecord& frame, WPARAM wParam, LPARAM lParam)
{
    const int command = wParam;
    // A bar tells of itself with a window and a notice; its buttons send plain commands.
    if (lParam != 0 && HIWORD(lParam) >= static_cast<int>(FnToolbarNotice::Shown)
        && HIWORD(lParam) <= static_cast<int>(FnToolbarNotice::DoubleClick) && command != sys_colorbar_chosen) {
        sys_bar_notice(context, frame, HIWORD(lParam), command);
        return 0;
    }
    // Menus, keys and bar buttons send no control window.
    const bool chosen = LOWORD(lParam) == 0;
    if (chosen && carry_out(context, frame, command))
        return 0;
    // A sheet chosen in the Window menu's list becomes the active one.
    if (chosen && command >= sys_first_sheet_window && context.mdi_client && GetDlgItem(context.mdi_client, command)) {
        DefFrameProc(context.frame, context.mdi_client, WM_COMMAND, wParam, lParam);
        return 0;
    }
    if (command == sys_command_close && chosen) {
        if (const HWND sheet = sys_active_sheet(context))
            sys_close_sheet_as_asked(context, sheet);
        return 0;
    }
    HWND sheet = sys_active_sheet(context);
    // A sheet that hides itself behind a preview of its work leaves its menu on the bar, and takes the
    // commands that it leaves enabled there.
    const HWND previewing = chosen && !sheet ? sheet_hidden_under_its_menu(context) : HWND{};
    if (previewing)
        sheet = previewing;
    else if (!sheet)
        return 0;
    else if (!SYS_IS_SHEET_ACTIVE(sheet)) {
        // Only what the user chose is refused aloud; a bar's control telling of a change is dropped.
        if (chosen)
            refuse_while_waiting(context, sheet);
        return 0;
    }
    const LRESULT answer = SendMessage(sheet, WM_COMMAND, wParam, lParam);
    if (chosen)
        sys_painter_tool_chosen(context, command);
    return answer;
}

// The status line while a menu item or a button is held: what the bar's button of the command says, the
// frame's text for its own menus, or else the command's string in the active sheet's module.
// Whether the item is one of the sheets that the Window menu lists after its own items.
bool lists_sheet(const SysPainterContext& context, const SysFrameRecord& frame, HMENU menu, int command)
{
    const auto record = sys_sheet_record(sys_active_sheet(context));
    const HMENU window_menu = record && record->bar ? record->window_menu : frame.window_menu;
    const auto sheets = static_cast<int>(sys_all_sheets(context).size());
    return menu && menu == window_menu && command >= first_sheet_id && command < first_sheet_id + sheets;
}

// The string that tells of an item opening this submenu: sys_submenu_string past its first item's, whether that
// item is a command or opens a submenu in turn; 0 for an empty submenu.
int submenu_string(HMENU submenu)
{
    if (const HMENU deeper = GetSubMenu(submenu, 0)) {
        const int inner = submenu_string(deeper);
        return inner ? sys_submenu_string + inner : 0;
    }
    const int first = GetMenuItemID(submenu, 0);
    return first > 0 ? sys_submenu_string + first : 0;
}

void on_menu_select(SysPainterContext& context, SysFrameRecord& frame, WPARAM wParam, LPARAM lParam)
{
    const int command = wParam;
    // An item that opens a submenu is told by its submenu's handle, which is no command and may be any
    // command's number.
    const bool opens_submenu = (LOWORD(lParam) & MF_POPUP) != 0;
    if (opens_submenu && LOWORD(lParam) != 0xFFFF) {
        // The frame's own submenus have the frame's words, any other the sheet's whose menu it is.
        const int first = submenu_string(HMENU{static_cast<std::uint16_t>(wParam)});
        const auto record = sys_sheet_record(sys_active_sheet(context));
        std::string help = first > 0 ? LoadString(context.module, first) : std::string();
        if (help.empty() && first > 0 && record)
            help = LoadString(record->module, first);
        show_status(frame, help.empty() ? frame.idle_text : help);
        return;
    }
    if (LOWORD(lParam) == 0xFFFF || command == 0 || command == 0xFFFF) {
        show_status(frame, frame.idle_text);
        return;
    }
    SysBarItem item{command};
    if (const auto custom = std::ranges::find(frame.bar_items, command, &SysBarItem::command);
        custom != frame.bar_items.end() && custom->is_custom())
        item = *custom;
    std::string help = command == sys_bar_gap ? std::string() : sys_bar_item_help(item);
    // A button of the bars comes with no menu; the style bar's numbers are menu commands of some sheets.
    if (help.empty() && !HIWORD(lParam))
        help = sys_style_button_help(command);
    // The frame's module also holds tables of its own that reuse the numbers of painters' commands: its
    // strings say what only its own items do, and any other item is the active sheet's to explain.
    const bool frames_own = (command >= sys_command_close && command <= sys_command_exit)
        || (command >= sys_command_tile && command <= sys_command_help_about);
    if (help.empty() && frames_own)
        help = LoadString(context.module, command);
    if (help.empty() && lists_sheet(context, frame, HMENU{HIWORD(lParam)}, command)) {
        show_status(frame, LoadString(context.module, sys_first_sheet_window));
        return;
    }
    // A number that the frame keeps but has no text for, such as Print (102), is the sheet's to explain.
    const auto record = sys_sheet_record(sys_active_sheet(context));
    if (help.empty() && record)
        help = LoadString(record->module, command);
    // A picture item with no words of its own says what its submenu does, as the item that opens it does.
    if (const int menu_words = submenu_string(HMENU{HIWORD(lParam)});
        help.empty() && (LOWORD(lParam) & MF_BITMAP) && menu_words > 0) {
        help = LoadString(context.module, menu_words);
        if (help.empty() && record)
            help = LoadString(record->module, menu_words);
    }
    show_status(frame, help.empty() ? frame.idle_text : help);
}

HWND find_sheet(SysPainterContext& context, int painter_id)
{
    for (const HWND sheet : sys_all_sheets(context)) {
        if (sys_sheet_painter_id(sheet) == painter_id)
            return sheet;
    }
    for (const HWND sheet : sys_all_sheets(context)) {
        if (SendMessage(sheet, sysm_find_sheet, static_cast<WPARAM>(painter_id)) != 0)
            return sheet;
    }
    return {};
}

void tell_sheets(SysPainterContext& context, unsigned message, WPARAM wParam, LPARAM lParam)
{
    for (const HWND sheet : sys_all_sheets(context))
        SendMessage(sheet, message, wParam, lParam);
}

void on_object_notice(SysPainterContext& context, SysFrameRecord& frame, WPARAM kind, LPARAM lParam)
{
    const auto* object = lParam ? from_lparam<const PlObjectRequest>(lParam) : context.notice;
    if (!object)
        return;
    static constexpr std::string_view verbs[] = {"", "Opened", "Saved", "Deleted"};
    const std::string_view verb = kind < std::size(verbs) ? verbs[kind] : "";
    if (verb.empty())
        return;
    show_status(frame, sys_format_text("%s %s in %s", {verb, object->name, object->library}));
    // An open is told of the sheet it opened in, however that sheet closes later; a save is still told after
    // the sheet that it closed.
    if (kind == static_cast<WPARAM>(SysObjectNotice::Opened))
        frame.status_sheet = sys_active_sheet(context);
}

// What the menu bar greys and checks, every item at every depth, as the sheet's WM_INITMENU leaves it.
void collect_menu_states(HMENU menu, std::vector<unsigned>& states)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        states.push_back(GetMenuState(menu, position, MF_BYPOSITION));
        if (const HMENU submenu = GetSubMenu(menu, position))
            collect_menu_states(submenu, states);
    }
}

// The user's input may have changed what the commands can do (a click that chooses another entry, a key that
// moves the selection) without any command given: the bar's buttons are drawn again as the menu now says,
// and only when it says anything new, so that keys typed into a sheet do not paint the bar each time.
void on_bar_states_stale(SysPainterContext& context, SysFrameRecord& frame, HWND window)
{
    frame.bar_states_stale = false;
    const HMENU bar = GetMenu(window);
    if (!context.toolbar || !bar)
        return;
    SendMessage(window, WM_INITMENU, static_cast<WPARAM>(bar.value));
    std::vector<unsigned> states;
    collect_menu_states(bar, states);
    if (states == frame.drawn_menu_states)
        return;
    frame.drawn_menu_states = std::move(states);
    SYS_REFRESH_TOOLBAR_STATES(context);
}

LRESULT frame_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    SysFrameRecord* frame = record_of(window);
    if (!frame || !frame->context)
        return DefFrameProc(window, {}, message, wParam, lParam);
    SysPainterContext& context = *frame->context;
    switch (message) {
    case WM_SIZE:
        if (context.toolbar) {
            FN_TOOLBARSIZE(*context.toolbar, 0);
            // The client's edge is drawn again along its whole width, also where the bars have just grown.
            RedrawWindow(context.mdi_client, nullptr, {}, RDW_FRAME | RDW_INVALIDATE);
        }
        place_status(*frame, window);
        return 0;
    case WM_COMMAND: {
        // A command may change what the menu greys, and the bar's buttons show the same.
        const LRESULT result = on_command(context, *frame, wParam, lParam);
        SYS_REFRESH_TOOLBAR_STATES(context);
        return result;
    }
    case WM_MENUSELECT:
        on_menu_select(context, *frame, wParam, lParam);
        return 0;
    case WM_INITMENU:
        update_menu(context, *frame, HMENU{static_cast<uint16_t>(wParam)});
        return 0;
    // A sheet's popup menus are the frame's, but their owner-drawn items are the sheet's to draw.
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (const HWND sheet = sys_active_sheet(context); sheet && wParam == 0)
            return SendMessage(sheet, message, wParam, lParam);
        return DefFrameProc(window, context.mdi_client, message, wParam, lParam);
    case WM_CLOSE:
        on_close(context, *frame, window);
        return 0;
    case WM_QUERYENDSESSION:
        return close_every_sheet(context) ? 1 : 0;
    case WM_DESTROY:
        store_place(context, window);
        if (context.toolbar)
            FN_TOOLBARUNINIT(*context.toolbar);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        if (GetMenu(window) != frame->bar)
            DestroyMenu(frame->bar);
        DeleteObject(frame->list_font);
        context.frame = {};
        context.mdi_client = {};
        return DefFrameProc(window, {}, message, wParam, lParam);
    case sysm_open_object: {
        const auto* request = from_lparam<const PlObjectRequest>(lParam);
        return sys_open_painter_command(context, wParam, request).value;
    }
    case sysm_object_notice:
        on_object_notice(context, *frame, wParam, lParam);
        return 0;
    case sysm_find_sheet:
        return find_sheet(context, wParam).value;
    case sysm_connection_changing:
    case sysm_connection_changed:
        tell_sheets(context, message, wParam, lParam);
        return 0;
    case sysm_toolbar_commands:
        sys_refresh_painter_toolbar(context);
        return 0;
    case sysm_bar_states_stale:
        on_bar_states_stale(context, *frame, window);
        return 0;
    // The floating bars are the frame's children and show its caption's state.
    case WM_NCACTIVATE:
        if (context.toolbar)
            FN_TOOLBARACTIVATE(*context.toolbar, wParam != 0);
        return DefFrameProc(window, context.mdi_client, message, wParam, lParam);
    default:
        return DefFrameProc(window, context.mdi_client, message, wParam, lParam);
    }
}

void register_classes()
{
    if (GetClassInfo({}, sys_frame_class))
        return;
    RegisterClass({.lpfnWndProc = frame_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1},
        .lpszClassName = std::string(sys_frame_class)});
    RegisterClass({.lpfnWndProc = status_procedure,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .hbrBackground = HBRUSH{COLOR_BTNFACE + 1},
        .lpszClassName = std::string(sys_status_class)});
    sys_register_color_bar();
}

} // namespace

std::shared_ptr<SysFrameRecord> sys_frame_record(const SysPainterContext& context)
{
    return window_record<SysFrameRecord>(context.frame);
}

bool sys_create_frame(SysPainterContext& context, std::string_view application)
{
    register_classes();
    auto frame = std::make_shared<SysFrameRecord>();
    frame->context = &context;
    frame->idle_text = LoadString(context.module, sys_string_idle);
    frame->status_text = frame->idle_text;
    frame->list_font = CreateFontIndirect(context.dialog_font);
    frame->painter_bar_shown = SYS_PROFILE_GET_INT(&context, "kv", "PainterBar", 1) != 0;
    frame->painter_tools_shown = SYS_PROFILE_GET_INT(&context, "kv", "PainterToolbar", 1) != 0;
    frame->drawing_tools_shown = SYS_PROFILE_GET_INT(&context, "kv", "DrawingToolbar", 1) != 0;
    frame->bar = sys_make_frame_bar(frame->window_menu);

    const FramePlace place = stored_place(context);
    context.frame = CreateWindow(sys_frame_class, frame_title(application),
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (place.maximized ? WS_MAXIMIZE : 0), place.rect.left, place.rect.top,
        place.rect.width(), place.rect.height(), {}, frame->bar, context.module);
    if (!context.frame)
        return false;
    set_window_record(context.frame, frame);
    CLIENTCREATESTRUCT list{frame->window_menu, first_sheet_id};
    const RECT room = GetClientRect(context.frame);
    // Floating bars are the frame's children in front of the client, which leaves them their place.
    context.mdi_client = CreateWindow(mdi_client_class, "",
        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL, 0, 0, room.right,
        room.bottom - status_height, context.frame, {}, context.module, &list);
    frame->status = CreateWindow(sys_status_class, "", WS_CHILD | WS_VISIBLE, 0, room.bottom - status_height,
        room.right, status_height, context.frame, child_id(1), context.module);
    // The client's border is left under the status line.
    context.toolbar = FN_TOOLBARINIT(*context.runtime, context.mdi_client, status_height + 1);
    sys_create_bars(context, *frame);
    sys_show_bars(context, *frame);
    FN_TOOLBARSIZE(*context.toolbar, 0);
    place_status(*frame, context.frame);
    return true;
}

void sys_sheet_activated(SysPainterContext& context, HWND sheet)
{
    const auto frame = sys_frame_record(context);
    if (!frame)
        return;
    const auto record = sys_sheet_record(sheet);
    const HMENU bar = record && record->bar ? record->bar : frame->bar;
    const HMENU window_menu = record && record->bar ? record->window_menu : frame->window_menu;
    if (GetMenu(context.frame) != bar)
        SendMessage(context.mdi_client, WM_MDISETMENU, 0, MAKELONG(bar.value, window_menu.value));
    DrawMenuBar(context.frame);
    context.accelerators = record ? record->accelerators : HACCEL{};
    sys_show_bars(context, *frame);
    sys_fill_painter_toolbar(context, record ? sheet : HWND{});
}

void sys_set_frame_title(SysPainterContext& context, std::string_view application)
{
    if (context.frame)
        SetWindowText(context.frame, frame_title(application));
}

void sys_show_status(SysPainterContext& context, std::string text)
{
    if (const auto frame = sys_frame_record(context))
        show_status(*frame, std::move(text));
}

std::string sys_status_text(const SysPainterContext& context)
{
    const auto frame = sys_frame_record(context);
    return frame ? frame->status_text : std::string();
}

void SYS_SET_STATUS_TEXT(const SysPainterContext* context, HINSTANCE module, int id, int, SysTextArgs arguments)
{
    if (!context)
        return;
    const auto frame = sys_frame_record(*context);
    if (!frame)
        return;
    const bool idle = id == sys_string_idle && (module == context->module || !module);
    show_status(*frame, idle ? frame->idle_text : sys_load_text(module, id, arguments));
    UpdateWindow(frame->status);
}

HFONT SYS_GET_LIST_FONT(const SysPainterContext& context)
{
    const auto frame = sys_frame_record(context);
    return frame ? frame->list_font : HFONT{};
}

LRESULT SYS_SEND_FRAME_MESSAGE(SysPainterContext& context, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (wParam == sys_command_run || wParam == sys_command_debug)) {
        for (const HWND sheet : sys_all_sheets(context)) {
            if (SendMessage(sheet, WM_COMMAND, wParam) != 0)
                return 1;
        }
        return 0;
    }
    return context.frame ? SendMessage(context.frame, message, wParam, lParam) : 0;
}

} // namespace kv
