// Sheets: their classes, their records, and the painter's procedure behind the frame's.
//
// A sheet's class is "kvwork" and its painter id, so that painters can tell a sheet window by its
// class name and each painter's sheets may have an icon of their own. The frame's procedure calls the
// painter's for every message; an answer of 0 lets DefMDIChildProc have the message as well.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/services.h"
#include "objmgr/classes.h"

#include "platform/kernel/module.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

bool is_sheet_class(std::string_view name)
{
    if (name.size() < sys_sheet_class_prefix.size())
        return false;
    return std::ranges::equal(name.substr(0, sys_sheet_class_prefix.size()), sys_sheet_class_prefix,
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A sheet that answered 1 to WM_CLOSE stays. So does one whose linked sheet, which works for it and is closed
// first, stays: what that sheet stores goes into what this one holds, and must not outlive it.
LRESULT close_sheet(HWND sheet, SysSheetRecord& record)
{
    if (const HWND linked = record.waiting_for; IsWindow(linked)) {
        SendMessage(linked, WM_CLOSE);
        if (IsWindow(linked))
            return 0;
    }
    if (record.procedure(sheet, WM_CLOSE, 0, 0) != 0)
        return 0;
    SendMessage(GetParent(sheet), WM_MDIDESTROY, sheet.value);
    return 0;
}

// A sheet that goes gives back the place of the sheet it replaced, maximized when the user left it so, and no
// sheet waits for it any longer. Telling its caller (sysm_link_ended) is the sheet's own business.
void sheet_destroyed(HWND sheet, SysSheetRecord& record)
{
    SysPainterContext& context = *record.context;
    if (const HWND replaced = record.replaced; IsWindow(replaced)) {
        const bool maximized = IsZoomed(sheet);
        ShowWindow(replaced, maximized ? SW_SHOWMAXIMIZED : IsZoomed(replaced) ? SW_SHOWNORMAL : SW_SHOW);
        SendMessage(context.mdi_client, WM_MDIACTIVATE, replaced.value);
    }
    for (const HWND other : sys_all_sheets(context)) {
        if (const auto waiting = sys_sheet_record(other); waiting && waiting->waiting_for == sheet)
            waiting->waiting_for = {};
    }
    const auto frame = sys_frame_record(context);
    if (frame && frame->tools_sheet == sheet)
        frame->tools_sheet = {};
    // What the status line tells of the sheet goes with it, whether the user closed it or it closed itself.
    if (frame && frame->status_sheet == sheet)
        sys_show_status(context, frame->idle_text);
}

} // namespace

// What the status line said of the sheet's work, a save or a refused run, goes with the sheet when the user
// closes it, unless the closing said something itself, as a save answered on closing does. A sheet that
// closes itself at the end of its work, as a dialog painter does once it has saved, keeps what it said.
bool sys_close_sheet_as_asked(SysPainterContext& context, HWND sheet)
{
    const std::string said_before = sys_status_text(context);
    SendMessage(sheet, WM_CLOSE);
    if (IsWindow(sheet))
        return false;
    if (IsWindow(context.frame) && sys_status_text(context) == said_before)
        SYS_SET_STATUS_TEXT(&context, context.module, sys_string_idle);
    return true;
}

namespace {

LRESULT sheet_procedure(HWND sheet, unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = from_lparam<CREATESTRUCT>(lParam);
        const auto* asked = static_cast<const MDICREATESTRUCT*>(create->lpCreateParams);
        set_window_record(sheet, *from_lparam<std::shared_ptr<SysSheetRecord>>(asked->lParam));
        return DefMDIChildProc(sheet, message, wParam, lParam);
    }
    const auto record = sys_sheet_record(sheet);
    if (!record || !record->procedure)
        return DefMDIChildProc(sheet, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const LRESULT answer = record->procedure(sheet, message, wParam, to_lparam(record->context));
        record->created = answer != -1;
        return answer == -1 ? -1 : DefMDIChildProc(sheet, message, wParam, lParam);
    }
    case WM_CLOSE:
        return close_sheet(sheet, *record);
    case WM_SYSCOMMAND: {
        const LRESULT answer = record->procedure(sheet, message, wParam, lParam);
        if (answer != 0)
            return answer;
        // Ctrl+F4, the close box and the sheet's system menu: the user closes the sheet.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            sys_close_sheet_as_asked(*record->context, sheet);
            return 0;
        }
        return DefMDIChildProc(sheet, message, wParam, lParam);
    }
    case WM_NCCALCSIZE: {
        // The frame's default lays the client area out from the window's own rectangle, so a painter's
        // procedure that ran a default of its own (as one may before its WM_CREATE) must not have moved it.
        RECT* rect = from_lparam<RECT>(lParam);
        if (!rect)
            return DefMDIChildProc(sheet, message, wParam, lParam);
        RECT asked = *rect;
        const LRESULT answer = record->procedure(sheet, message, wParam, to_lparam(&asked));
        if (answer != 0) {
            *rect = asked;
            return answer;
        }
        return DefMDIChildProc(sheet, message, wParam, lParam);
    }
    case WM_MENUSELECT: {
        // A sheet's own popup menus tell the status line of their items as the bar's menus do.
        const LRESULT answer = record->procedure(sheet, message, wParam, lParam);
        if (answer == 0 && IsWindow(record->context->frame))
            SendMessage(record->context->frame, message, wParam, lParam);
        return answer;
    }
    case WM_MDIACTIVATE: {
        const LRESULT answer = record->procedure(sheet, message, wParam, lParam);
        if (wParam) {
            sys_sheet_activated(*record->context, sheet);
            // The sheet's work area takes the keys, and lists left open on the bars close.
            if (record->created)
                SendMessage(sheet, sysm_focus_sheet);
            if (record->created && (record->uses_style_bar || record->uses_color_bar))
                SendMessage(sheet, sysm_show_selection);
        }
        return answer != 0 ? answer : DefMDIChildProc(sheet, message, wParam, lParam);
    }
    case WM_DESTROY: {
        record->procedure(sheet, message, wParam, lParam);
        sheet_destroyed(sheet, *record);
        return DefMDIChildProc(sheet, message, wParam, lParam);
    }
    case WM_NCDESTROY: {
        const LRESULT answer = DefMDIChildProc(sheet, message, wParam, lParam);
        SysPainterContext& context = *record->context;
        if (const HWND active = sys_active_sheet(context); IsWindow(context.frame) && (!active || active == sheet))
            sys_sheet_activated(context, {});
        if (record->bar && GetMenu(context.frame) != record->bar)
            DestroyMenu(record->bar);
        if (record->accelerators)
            DestroyAcceleratorTable(record->accelerators);
        return answer;
    }
    default: {
        const LRESULT answer = record->procedure(sheet, message, wParam, lParam);
        return answer != 0 ? answer : DefMDIChildProc(sheet, message, wParam, lParam);
    }
    }
}

std::string sheet_class(const SysSheetDescription& description)
{
    std::string name = std::string(sys_sheet_class_prefix) + std::to_string(description.painter_id);
    if (!GetClassInfo({}, name)) {
        RegisterClass({.style = CS_DBLCLKS,
            .lpfnWndProc = sheet_procedure,
            .hIcon = description.icon,
            .hCursor = LoadCursor({}, IDC_ARROW),
            .hbrBackground = description.background,
            .lpszClassName = name});
    }
    return name;
}

// The sheet's bar from its module's menu, with the frame's menus merged in; none when it has none.
void load_menu(SysSheetRecord& record, HINSTANCE module, int menu, int position)
{
    record.bar = {};
    record.window_menu = {};
    if (!menu)
        return;
    const auto* items =
        static_cast<const std::vector<MenuTemplate>*>(find_resource(module, typeid(std::vector<MenuTemplate>), menu));
    if (!items)
        return;
    record.bar = LoadMenuIndirect(*items);
    record.window_menu = sys_merge_frame_menus(record.bar, position);
}

void load_accelerators(SysSheetRecord& record, HINSTANCE module, int accelerators)
{
    if (!accelerators)
        return;
    if (const auto* keys =
            static_cast<const std::vector<ACCEL>*>(find_resource(module, typeid(std::vector<ACCEL>), accelerators)))
        record.accelerators = CreateAcceleratorTable(*keys);
}

HWND create_sheet(SysPainterContext& context, const SysSheetDescription& description, uint32_t style)
{
    if (!context.mdi_client || !description.procedure)
        return {};
    auto record = std::make_shared<SysSheetRecord>();
    record->context = &context;
    record->procedure = description.procedure;
    record->data = description.make_data ? description.make_data() : nullptr;
    record->module = description.module;
    record->painter_id = description.painter_id;
    record->menu_position = description.menu_position;
    load_menu(*record, description.module, description.menu, description.menu_position);
    load_accelerators(*record, description.module, description.accelerators);

    const std::string name = sheet_class(description);
    MDICREATESTRUCT asked{name, description.title, description.module, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, style, to_lparam(&record)};
    const HWND sheet{LOWORD(SendMessage(context.mdi_client, WM_MDICREATE, 0, to_lparam(&asked)))};
    if (!IsWindow(sheet) || !record->created) {
        if (IsWindow(sheet))
            SendMessage(context.mdi_client, WM_MDIDESTROY, sheet.value);
        return {};
    }
    return sheet;
}

} // namespace

std::shared_ptr<SysSheetRecord> sys_sheet_record(HWND sheet)
{
    return window_record<SysSheetRecord>(sheet);
}

HWND sys_sheet_of(HWND window)
{
    for (HWND at = window; at; at = GetParent(at)) {
        if (is_sheet_class(GetClassName(at)) && sys_sheet_record(at))
            return at;
    }
    return {};
}

HWND SYS_CREATE_SHEET(SysPainterContext& context, const SysSheetDescription& description)
{
    return create_sheet(context, description, 0);
}

HWND SYS_CREATE_SHEET_ARGS(SysPainterContext& context, std::string_view title, int menu, int accelerators,
    int menu_position, std::function<std::unique_ptr<SysSheetData>()> make_data, SysSheetProcedure procedure,
    HINSTANCE module)
{
    return SYS_CREATE_SHEET(context,
        {.title = std::string(title),
            .menu = menu,
            .accelerators = accelerators,
            .menu_position = menu_position,
            .make_data = std::move(make_data),
            .procedure = procedure,
            .module = module});
}

HWND SYS_CREATE_TOGGLE_SHEET(SysPainterContext& context, HWND window, const SysSheetDescription& description)
{
    const HWND current = sys_sheet_of(window);
    if (!current)
        return {};
    // The new sheet takes the old one's place and shape.
    const bool maximized = IsZoomed(current);
    const HWND sheet = create_sheet(context, description, maximized ? WS_MAXIMIZE : 0);
    if (!sheet)
        return {};
    if (!maximized) {
        const RECT place = window_rect_in_parent(current);
        MoveWindow(sheet, place.left, place.top, place.width(), place.height());
    }
    sys_sheet_record(sheet)->replaced = current;
    ShowWindow(current, SW_HIDE);
    SendMessage(context.mdi_client, WM_MDIACTIVATE, sheet.value);
    return sheet;
}

SysSheetData* SYS_GET_SHEET_DATA(const SysPainterContext*, HWND window)
{
    const auto record = sys_sheet_record(sys_sheet_of(window));
    return record ? record->data.get() : nullptr;
}

void sys_set_whole_sheet_menu(HMENU bar, bool enabled)
{
    const unsigned state = enabled ? MF_ENABLED : MF_GRAYED;
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const HMENU popup = GetSubMenu(bar, position);
        if (popup && GetMenuState(popup, SC_CLOSE, MF_BYCOMMAND) != -1)
            continue;
        EnableMenuItem(bar, position, MF_BYPOSITION | state);
        for (int item = 0; popup && item < GetMenuItemCount(popup); ++item)
            EnableMenuItem(popup, item, MF_BYPOSITION | state);
    }
}

HMENU SYS_GET_SHEET_MENU(const SysPainterContext&, HWND sheet)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    return record ? record->bar : HMENU{};
}

bool SYS_SET_SHEET_MENU(SysPainterContext& context, HWND sheet, HINSTANCE module, int menu)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    if (!record)
        return false;
    const HMENU old_bar = record->bar;
    load_menu(*record, module, menu, record->menu_position);
    if (sys_active_sheet(context) == sheet)
        sys_sheet_activated(context, sheet);
    if (old_bar && GetMenu(context.frame) != old_bar)
        DestroyMenu(old_bar);
    return static_cast<bool>(record->bar);
}

void SYS_SET_SHEET_PAINTER_ID(SysPainterContext&, HWND sheet, int painter_id)
{
    if (const auto record = sys_sheet_record(sys_sheet_of(sheet)))
        record->painter_id = painter_id;
}

int sys_sheet_painter_id(HWND sheet)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    return record ? record->painter_id : 0;
}

bool SYS_IS_SHEET_ACTIVE(HWND sheet)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    return record && !IsWindow(record->waiting_for) && IsWindowVisible(sys_sheet_of(sheet));
}

void SYS_POST_SHEET_COMMAND(SysPainterContext&, HWND sheet, int command)
{
    if (const HWND found = sys_sheet_of(sheet))
        PostMessage(found, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void SYS_LINK_CALLER_SHEET(SysPainterContext&, HWND sheet, HWND caller)
{
    const auto record = sys_sheet_record(sys_sheet_of(sheet));
    const HWND opener = sys_sheet_of(caller);
    const auto waiting = sys_sheet_record(opener);
    if (!record || !waiting || opener == sys_sheet_of(sheet))
        return;
    record->caller = opener;
    waiting->waiting_for = sys_sheet_of(sheet);
}

void SYS_RESUME_SHEET(SysPainterContext& context, HWND sheet)
{
    const HWND own = sys_sheet_of(sheet);
    const auto record = sys_sheet_record(own);
    if (!record)
        return;
    record->waiting_for = {};
    if (IsWindowVisible(own))
        SendMessage(context.mdi_client, WM_MDIACTIVATE, own.value);
}

HWND sys_active_sheet(const SysPainterContext& context)
{
    if (!context.mdi_client)
        return {};
    return HWND{LOWORD(SendMessage(context.mdi_client, WM_MDIGETACTIVE))};
}

void sys_tell_classes_moved(const SysPainterContext& context, std::span<const std::pair<ObClassId, ObClassId>> moved)
{
    if (moved.empty())
        return;
    const SysClassesMoved told{moved};
    for (const HWND sheet : sys_all_sheets(context))
        SendMessage(sheet, sysm_classes_moved, 0, to_lparam(&told));
}

void sys_rename_class(const SysPainterContext& context, ObContext& objects, ObClassId id, std::string_view name)
{
    OB_CLASS_RENAME(objects, id, name);
    for (const HWND sheet : sys_all_sheets(context))
        SendMessage(sheet, sysm_class_renamed, 0, to_lparam(&id));
}

std::vector<HWND> sys_all_sheets(const SysPainterContext& context)
{
    std::vector<HWND> sheets;
    const HWND active = sys_active_sheet(context);
    if (active)
        sheets.push_back(active);
    for (const HWND child : child_windows(context.mdi_client)) {
        if (child != active && sys_sheet_record(child))
            sheets.push_back(child);
    }
    return sheets;
}

} // namespace kv
