// The debugger's sheet and its stop loop.
//
// PS_BREAKPOINT runs on the interpreter's stack, deep in the application's call, and pumps the
// whole environment's messages until the user steps, continues or ends the run. Anything it
// dispatches may close the sheet, so it holds the session, never the sheet, and reads the session's
// `ended` after every message. The run's events do not fire meanwhile: the run is marked suspended.
#include "painters/script/debugger/debugger.h"

#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/sheets.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/group_table.h"
#include "objmgr/object_source.h"
#include "objmgr/script_index.h"
#include "painters/script/commands.h"
#include "painters/script/script_source.h"
#include "painters/script/strings.h"
#include "platform/controls/list_box.h"
#include "platform/display/display.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/accelerator.h"
#include "platform/user/input.h"
#include "platform/user/mdi.h"
#include "platform/user/menu.h"
#include "platform/user/message_queue.h"
#include "platform/user/owner_draw.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "rtfunc/windows/run_control.h"

#include <algorithm>
#include <fmt/core.h>
#include <utility>

namespace kv {
namespace {

constexpr int event_bit = 0x8000;
constexpr int lines_above_current = 4;

PsDebugSession* session_of(PsSheet& sheet)
{
    return sheet.debug.get();
}

std::string script_title(ObContext& objects, ObClassId id, int routine)
{
    const std::string object = OB_GET_GROUP_NAME(objects, id.group);
    if (routine & event_bit) {
        const std::string event = OB_GET_ROUTINE_NAME(objects, id, OB_GET_INDEX_FROM_ROUTID(objects, id, routine));
        const std::string class_name = OB_CLASS_NAME(objects, id);
        if (OB_GET_SYSTEM_CLASS(objects, id) == class_application || equals_ignoring_case(class_name, object))
            return fmt::format("Debug - {} for {}", event, object);
        return fmt::format("Debug - {} for {} of {}", event, class_name, object);
    }
    if (OB_GET_SYSTEM_CLASS(objects, id) == class_function)
        return fmt::format("Debug - {}", object);
    return fmt::format(
        "Debug - {} for {}", OB_GET_FUNCTION_NAME(objects, id, OB_GET_INDEX_FROM_FUNCID(objects, id, routine)), object);
}

std::string stored_script(ObContext& objects, ObClassId id, int routine)
{
    if (routine & event_bit)
        return OB_GET_ROUTINE_SRC(objects, id, OB_GET_INDEX_FROM_ROUTID(objects, id, routine));
    return OB_GET_FUNCTION_SRC(objects, id, OB_GET_INDEX_FROM_FUNCID(objects, id, routine));
}

void repaint_line(const PsDebugSession& session, int index)
{
    RECT item{};
    if (SendMessage(session.line_list, LB_GETITEMRECT, index, to_lparam(&item)) != LB_ERR)
        InvalidateRect(session.line_list, &item, true);
}

void clear_current(PsDebugSession& session)
{
    for (std::size_t n = 0; n < session.lines.size(); ++n)
        if (std::exchange(session.lines[n].current, false))
            repaint_line(session, static_cast<int>(n));
}

void set_status(PsDebugSession& session, std::string_view text)
{
    if (session.sheet && IsWindow(session.sheet) && !session.shown_class.is_none())
        SetWindowText(session.sheet, text);
}

// The hit, in the environment's object manager; nothing when the script is not there.
std::optional<PsStopRecord> hit_here(PsDebugSession& session, const RtBreakpoint& hit)
{
    RtContext* run = session.context->run;
    const PsStopRecord there{hit.class_id, hit.routine, hit.line, true};
    if (!run)
        return there;
    return ps_translate_stop(run->ob_context, *session.context->ob_context, there);
}

void bring_forward(PsDebugSession& session)
{
    const HWND frame = session.context->frame;
    if (GetCapture())
        ReleaseCapture();
    if (IsIconic(frame)) {
        ShowWindow(frame, SW_RESTORE);
        if (IsIconic(session.sheet))
            SendMessage(session.context->mdi_client, WM_MDIRESTORE, session.sheet.value);
    } else {
        BringWindowToTop(frame);
    }
    SendMessage(session.context->mdi_client, WM_MDIACTIVATE, session.sheet.value);
}

// 0 enters the loop; any other code is the answer at once.
int show_stop(PsDebugSession& session, const RtBreakpoint& hit)
{
    if (hit.class_id.is_none() || hit.line == 0)
        return 1;
    const std::optional<PsStopRecord> here = hit_here(session, hit);
    if (!here)
        return 3;
    const auto stop = std::ranges::find_if(
        session.stops, [&](const PsStopRecord& each) { return each.is_at(here->class_id, here->routine, here->line); });
    if (stop != session.stops.end() && !stop->enabled)
        return 1;
    bring_forward(session);
    if (here->class_id == session.shown_class && here->routine == session.shown_routine) {
        clear_current(session);
    } else {
        session.shown_class = here->class_id;
        session.shown_routine = here->routine;
        ps_load_debug_script(session);
    }
    session.hit = {here->class_id, static_cast<std::uint16_t>(here->routine), here->line};
    session.hit_place = ps_format_stop(*session.context->ob_context, *here);
    const int index = here->line - 1;
    if (index < 0 || index >= static_cast<int>(session.lines.size()))
        return 3;
    session.lines[index].current = true;
    const int top = static_cast<int>(SendMessage(session.line_list, LB_GETTOPINDEX));
    if (index >= lines_above_current || top >= lines_above_current)
        SendMessage(session.line_list, LB_SETTOPINDEX, std::max(0, index - lines_above_current));
    SendMessage(session.line_list, LB_SETCURSEL, index);
    repaint_line(session, index);
    ps_refresh_watch(session);
    if (session.variables_list) {
        if (SendMessage(session.variables_list, LB_GETCOUNT) > 0)
            ps_refresh_variables(session);
        else
            ps_fill_variables(session);
    }
    return 0;
}

int filter(const MSG& message)
{
    if (message.message == WM_COMMAND) {
        switch (LOWORD(message.wParam)) {
        case sys_command_close:
        case sys_command_exit:
            return 2;
        case ps_cmd_step:
            return 3;
        case ps_cmd_continue:
            return 1;
        default:
            return 0;
        }
    }
    if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE)
        return 2;
    return 0;
}

// Exit, a close of the environment's window and Close All close every sheet, the debugger's among them, and a
// painter may then ask about its unsaved work. The run and its windows end at the stop, and the command is carried
// out once the stop is over and the run has returned: no question waits on a stopped script whose windows have gone,
// and one that is cancelled leaves the environment open on a run that is over, never on a stop that nothing can
// continue.
bool closes_every_sheet(const SysPainterContext& context, const MSG& message)
{
    if (message.message == WM_COMMAND)
        return LOWORD(message.wParam) == sys_command_exit
            || (LOWORD(message.wParam) == sys_command_close_all && message.hwnd == context.frame);
    if (message.hwnd != context.frame)
        return false;
    return message.message == WM_CLOSE || (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE);
}

int stop_loop(const std::shared_ptr<PsDebugSession>& session)
{
    MSG message;
    for (;;) {
        if (session->ended)
            return 2;
        const bool got = GetMessage(message);
        // The environment may have closed meanwhile, and with it everything the session refers to.
        if (session->ended)
            return 2;
        if (!got) {
            // The quit is held back: it ends the environment only once the stop is over, and only
            // if the application has no window left.
            RtContext* run = session->context->run;
            if (!run || FN_RTWNDINFO(*run).empty())
                session->quit_pending = true;
            // Where no input can come any more, as when the display has gone, nobody can answer the
            // stop: it ends as closing the debugger ends it, or it would wait for ever.
            if (!display().is_attended())
                return 2;
            continue;
        }
        // The environment's keys, as its own loop gives them, which notes the input for the bars too.
        if (sys_translate_message(*session->context, message) && filter(message) == 0)
            continue;
        const int code = filter(message);
        if (code == 1 || code == 3)
            return code;
        // The run ends here, whether or not a painter's question then keeps the environment open.
        if (closes_every_sheet(*session->context, message)) {
            if (RtContext* run = session->context->run) {
                rt_halt(*run);
                if (FN_RTACTIVE(*run))
                    FN_RTTERMINATE(*run, RtHaltMode::AtOnce);
            }
            PostMessage(message.hwnd, message.message, message.wParam, message.lParam);
            return 2;
        }
        TranslateMessage(message);
        DispatchMessage(message);
        if (code == 2)
            return 2;
    }
}

void create_line_list(PsSheet& sheet, PsDebugSession& session)
{
    session.line_list = CreateWindow("listbox", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT
            | LBS_WANTKEYBOARDINPUT,
        0, 0, 100, 100, sheet.sheet, child_id(ps_line_list_id), ps_module());
    const HFONT font = GetStockObject(SYSTEM_FIXED_FONT);
    SendMessage(session.line_list, WM_SETFONT, font.value);
    ClientDC dc(session.line_list);
    const Selected chosen{static_cast<HDC>(dc), font};
    const TEXTMETRIC metrics = GetTextMetrics(static_cast<HDC>(dc));
    session.line_height = metrics.tmHeight;
    session.char_width = std::max(1, metrics.tmAveCharWidth);
}

void draw_line(PsDebugSession& session, const DRAWITEMSTRUCT& item)
{
    if (item.itemID < 0 || item.itemID >= static_cast<int>(session.lines.size()))
        return;
    const PsDebugLine& line = session.lines[item.itemID];
    const HDC dc = item.hDC;
    const int marker = session.line_height;
    RECT column{item.rcItem.left, item.rcItem.top, item.rcItem.left + marker + 4, item.rcItem.bottom};
    FillRect(dc, column, GetSysColorBrush(COLOR_WINDOW));
    if (line.stop) {
        // A stop is a red disc; a disabled one only its ring.
        const HBRUSH fill = line.stop == 1 ? CreateSolidBrush(RGB(192, 0, 0)) : HBRUSH{};
        const HPEN ring = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
        {
            const Selected pen{dc, ring};
            const Selected brush{dc, fill ? fill : HBRUSH{GetStockObject(HOLLOW_BRUSH)}};
            Ellipse(
                dc, item.rcItem.left + 3, item.rcItem.top + 2, item.rcItem.left + marker + 1, item.rcItem.top + marker);
        }
        DeleteObject(ring);
        if (fill)
            DeleteObject(fill);
    }
    const int background = line.current ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    RECT text_area{item.rcItem.left + marker + 4, item.rcItem.top, item.rcItem.right + 1, item.rcItem.bottom};
    FillRect(dc, text_area, GetSysColorBrush(background));
    SetBkColor(dc, GetSysColor(background));
    SetTextColor(dc, GetSysColor(line.current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int stops[] = {3 * session.char_width};
    TabbedTextOut(dc, text_area.left, item.rcItem.top, line.text, stops, text_area.left);
    // The line the keys are on is framed: Enter and Space set its stop.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, {text_area.left, text_area.top, item.rcItem.right, text_area.bottom});
}

// The bar's Window menu is not offered while the run goes on: the fourth menu of the debugger's bar, the fifth
// while a maximised sheet's system menu comes first. It is kept by its handle, as the sheet may be maximised or
// restored before the run ends.
void hold_window_menu(PsSheet& sheet, PsDebugSession& session, bool held)
{
    constexpr int window_menu = 3;
    const HMENU bar = SYS_GET_SHEET_MENU(*sheet.context, sheet.sheet);
    if (!bar)
        return;
    if (held)
        session.held_menu = GetSubMenu(bar, window_menu + (IsZoomed(sheet.sheet) ? 1 : 0));
    for (int position = 0; session.held_menu && position < GetMenuItemCount(bar); ++position) {
        if (GetSubMenu(bar, position) == session.held_menu)
            EnableMenuItem(bar, position, MF_BYPOSITION | (held ? MF_GRAYED : MF_ENABLED));
    }
    if (!held)
        session.held_menu = {};
    if (GetMenu(sheet.context->frame) == bar)
        DrawMenuBar(sheet.context->frame);
}

void run_started(PsSheet& sheet, PsDebugSession& session)
{
    session.running = true;
    session.quit_pending = false;
    hold_window_menu(sheet, session, true);
    RtContext* run = sheet.context->run;
    if (!run)
        return;
    std::weak_ptr<PsDebugSession> held = sheet.debug;
    RT_START_DEBUG(*run, [held](const RtBreakpoint& hit) {
        const std::shared_ptr<PsDebugSession> session = held.lock();
        return session ? PS_BREAKPOINT(hit, session) : RtDebugReply::Continue;
    });
    for (const PsStopRecord& stop : session.stops)
        if (const auto there = ps_translate_stop(*sheet.context->ob_context, run->ob_context, stop))
            RT_BREAKPOINT(*run, true, {there->class_id, static_cast<std::uint16_t>(there->routine), there->line});
    SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet, ps_cmd_start, ps_cmd_continue);
}

void run_ended(PsSheet& sheet, PsDebugSession& session)
{
    session.running = false;
    hold_window_menu(sheet, session, false);
    // A Continue minimised the frame so that the application's windows came forward; with the run over,
    // the environment comes back.
    if (IsIconic(sheet.context->frame))
        ShowWindow(sheet.context->frame, SW_RESTORE);
    SYS_REPLACE_TOOLBAR_COMMAND(*sheet.context, sheet.sheet, ps_cmd_continue, ps_cmd_start);
    ps_clear_variables(session);
    session.watches.clear();
    if (session.watch_list)
        SendMessage(session.watch_list, LB_RESETCONTENT);
    clear_current(session);
    // Start can be given again, and Step and Continue no longer: the bar shows so once the run has gone, as the
    // menu is then judged.
    PostMessage(sheet.context->frame, sysm_bar_states_stale);
}

} // namespace

void ps_start_debug(PsSheet& sheet)
{
    auto session = std::make_shared<PsDebugSession>();
    session->context = sheet.context;
    session->sheet = sheet.sheet;
    sheet.debug = session;
    create_line_list(sheet, *session);
    if (SYS_PROFILE_GET_INT(sheet.context, "debug", "WatchWindow", 0))
        ps_show_watch_window(*session);
    if (SYS_PROFILE_GET_INT(sheet.context, "debug", "VariablesWindow", 0))
        ps_show_variables_window(*session);
    ps_debug_layout(sheet);
    // The user starts by reviewing the stops, or by choosing a script when there are none.
    const bool has_stops = ps_read_stops(*session);
    PostMessage(sheet.sheet, WM_COMMAND, has_stops ? ps_cmd_edit_stops : ps_cmd_select_script);
}

void ps_end_debug(PsSheet& sheet)
{
    const std::shared_ptr<PsDebugSession> session = std::exchange(sheet.debug, nullptr);
    if (!session)
        return;
    session->ended = true;
    if (RtContext* run = sheet.context->run) {
        RT_STOP_DEBUG(*run);
        // Closed at a stop, the debugger ends the run there: the scripts that called the stopped one do not go
        // on without the windows that the close takes away.
        if (session->stopped)
            rt_halt(*run);
        if (FN_RTACTIVE(*run))
            FN_RTTERMINATE(*run, RtHaltMode::AtOnce);
    }
    // The panes' own state: by now the sheet that holds them may be hidden on its way out.
    const auto shown = [](HWND pane) {
        return pane && IsWindow(pane) && (GetWindowLong(pane, GWL_STYLE) & WS_VISIBLE) != 0;
    };
    const bool watch = shown(session->watch_window);
    const bool variables = shown(session->variables_window);
    for (HWND* pane : {&session->watch_window, &session->variables_window})
        if (*pane && IsWindow(*pane))
            DestroyWindow(std::exchange(*pane, HWND{}));
    session->watch_list = {};
    session->variables_list = {};
    session->items.clear();
    session->watches.clear();
    // Every close says whether each pane shows, so that the next debugger opens with the panes of this one.
    SYS_PROFILE_SET_STRING(sheet.context, "debug", "WatchWindow", watch ? "1" : "0");
    SYS_PROFILE_SET_STRING(sheet.context, "debug", "VariablesWindow", variables ? "1" : "0");
    session->line_list = {};
    session->lines.clear();
}

int ps_load_debug_script(PsDebugSession& session)
{
    ObContext& objects = *session.context->ob_context;
    const ObClassId id = session.shown_class;
    const int routine = session.shown_routine;
    session.shown_place = id.is_none() ? std::string() : ps_format_stop(objects, {id, routine, 1});
    set_status(session, script_title(objects, id, routine));
    SendMessage(session.line_list, WM_SETREDRAW, 0);
    SendMessage(session.line_list, LB_RESETCONTENT);
    session.lines.clear();
    const std::string stored = stored_script(objects, id, routine);
    const std::string text = ps_declaration_body(stored);
    int widest = 0;
    ClientDC dc(session.line_list);
    const Selected chosen{static_cast<HDC>(dc), GetStockObject(SYSTEM_FIXED_FONT)};
    const int stops[] = {3 * session.char_width};
    int number = 0;
    for (std::string_view rest = text;;) {
        const std::size_t end = rest.find('\r');
        const std::string_view line = rest.substr(0, end);
        ++number;
        PsDebugLine item{fmt::format("{:04d}: {}", number, line), ps_stop_state(session, number), false};
        if (item.stop && ps_is_blank(line)) {
            // A stop on a line that has become empty has nothing to stop at.
            std::erase_if(session.stops, [&](const PsStopRecord& stop) { return stop.is_at(id, routine, number); });
            item.stop = 0;
        }
        widest = std::max(widest, GetTabbedTextExtent(static_cast<HDC>(dc), item.text, stops).cx);
        session.lines.push_back(std::move(item));
        SendMessage(session.line_list, LB_ADDSTRING, 0, static_cast<LPARAM>(number));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + (rest.substr(end).starts_with("\r\n") ? 2 : 1));
    }
    SendMessage(session.line_list, LB_SETHORIZONTALEXTENT, widest + session.line_height + 4);
    SendMessage(session.line_list, WM_SETREDRAW, 1);
    InvalidateRect(session.line_list, nullptr, true);
    return number;
}

RtDebugReply PS_BREAKPOINT(const RtBreakpoint& hit, const std::shared_ptr<PsDebugSession>& session)
{
    RtContext* run = session->context->run;
    if (!run || !FN_RTACTIVE(*run) || session->ended)
        return RtDebugReply::Stop;
    FN_RTSUSPEND(*run, true);
    session->stopped = true;
    int code = show_stop(*session, hit);
    if (code == 0) {
        // Step and Continue can be given now, by the bar's buttons as by the menu.
        SYS_REFRESH_TOOLBAR_STATES(*session->context);
        code = stop_loop(session);
    }
    session->stopped = false;
    const bool quit = std::exchange(session->quit_pending, false);
    if (code == 1 && !quit && !session->ended)
        ShowWindow(session->context->frame, SW_MINIMIZE);
    if (quit && code != 3)
        PostQuitMessage(0);
    // The run lives below this call on the stack, whatever the loop did to the environment.
    FN_RTSUSPEND(*run, false);
    return static_cast<RtDebugReply>(code);
}

bool ps_debug_message(PsSheet& sheet, unsigned message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    PsDebugSession* session = session_of(sheet);
    if (!session)
        return false;
    result = 0;
    switch (message) {
    case WM_DRAWITEM: {
        const auto& item = *from_lparam<DRAWITEMSTRUCT>(lParam);
        if (item.CtlID != ps_line_list_id)
            return false;
        draw_line(*session, item);
        result = 1;
        return true;
    }
    case WM_MEASUREITEM:
        from_lparam<MEASUREITEMSTRUCT>(lParam)->itemHeight = session->line_height;
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) == ps_line_list_id && lParam) {
            if (HIWORD(lParam) == LBN_DBLCLK)
                ps_toggle_stop(*session);
            return true;
        }
        return ps_debug_command(sheet, static_cast<int>(wParam));
    case WM_VKEYTOITEM:
        // Enter or Space on a line sets or removes its stop, as a double-click does.
        if (HWND{LOWORD(lParam)} != session->line_list)
            return false;
        if (wParam == VK_RETURN || wParam == VK_SPACE) {
            ps_select_framed_item(lParam);
            ps_toggle_stop(*session);
            result = -2;
        } else if (wParam == VK_TAB) {
            ps_focus_next_pane(*session, session->line_list, is_key_down(VK_SHIFT));
            result = -2;
        } else {
            result = -1;
        }
        return true;
    case WM_SETFOCUS:
        SetFocus(session->line_list);
        return true;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CANCELMODE: {
        const PsSplitPhase phase = message == WM_LBUTTONDOWN ? PsSplitPhase::press
            : message == WM_MOUSEMOVE                        ? PsSplitPhase::move
            : message == WM_LBUTTONUP                        ? PsSplitPhase::release
                                                             : PsSplitPhase::cancel;
        ps_split_mouse(sheet, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, phase);
        return phase != PsSplitPhase::cancel; // the sheet's own handling lets the mouse go too
    }
    // A run that Run started while the debugger is open is no run under the debugger: the environment waits for it
    // and could not take input at a stop.
    case sysm_run_started:
        if (const auto frame = sys_frame_record(*sheet.context); frame && frame->debugging)
            run_started(sheet, *session);
        return true;
    case sysm_run_ended:
        if (session->running)
            run_ended(sheet, *session);
        return true;
    case sysm_classes_moved:
        ps_place_again(*session);
        return false; // the sheet takes its own class too
    case sysm_class_renamed:
        ps_name_places_again(*session);
        return false;
    default:
        return false;
    }
}

void ps_debug_init_menu(PsSheet& sheet, HMENU menu)
{
    const PsDebugSession* session = session_of(sheet);
    if (!session)
        return;
    const auto enable = [&](int command, bool on) { EnableMenuItem(menu, command, on ? MF_ENABLED : MF_GRAYED); };
    RtContext* run = sheet.context->run;
    const bool running = run && FN_RTACTIVE(*run);
    // The debugger is the run: Start begins it, and there is no second debugger to open.
    enable(sys_command_run, false);
    enable(sys_command_debug, false);
    enable(sys_command_vigor_panel, !running);
    enable(ps_cmd_start, !running);
    enable(ps_cmd_step, running);
    enable(ps_cmd_continue, running);
    enable(ps_cmd_edit_stops, !session->stops.empty());
    const auto shown = [](HWND pane) { return pane && IsWindow(pane) && IsWindowVisible(pane); };
    const bool watch = shown(session->watch_window);
    const bool variables = shown(session->variables_window);
    ModifyMenu(menu, ps_cmd_watch_window, MF_BYCOMMAND | MF_STRING, ps_cmd_watch_window,
        watch ? "Hide &Watch\tCtrl+W" : "Show &Watch\tCtrl+W");
    ModifyMenu(menu, ps_cmd_variables_window, MF_BYCOMMAND | MF_STRING, ps_cmd_variables_window,
        variables ? "Hide &Variables\tCtrl+V" : "Show &Variables\tCtrl+V");
    const auto has_items = [](HWND list) { return list && SendMessage(list, LB_GETCOUNT) > 0; };
    const auto has_selection = [](HWND list) { return list && SendMessage(list, LB_GETCURSEL) != LB_ERR; };
    enable(ps_cmd_print_variables, running && variables && has_items(session->variables_list));
    enable(ps_cmd_add_watch, running && variables && has_selection(session->variables_list));
    enable(ps_cmd_print_watch, running && watch && has_items(session->watch_list));
    enable(ps_cmd_remove_watch, running && watch && has_selection(session->watch_list));
}

bool ps_debug_command(PsSheet& sheet, int command)
{
    // Held for the command: a dialog it runs may see the sheet close.
    const std::shared_ptr<PsDebugSession> session = sheet.debug;
    if (!session)
        return false;
    switch (command) {
    case ps_cmd_start:
        if (!session->running)
            SYS_RUN_APPLICATION(*sheet.context, SysRunMode::Debug);
        return true;
    case ps_cmd_select_script:
        if (ps_select_script(sheet, *session) && !session->ended) {
            ps_load_debug_script(*session);
        } else if (!session->ended && session->shown_class.is_none()) {
            // Cancelled before there was anything to debug.
            PostMessage(sheet.sheet, WM_CLOSE);
        }
        return true;
    case ps_cmd_edit_stops:
        ps_edit_stops(sheet, *session);
        return true;
    case ps_cmd_variables_window:
    case ps_cmd_watch_window:
        ps_toggle_pane(sheet, command == ps_cmd_watch_window);
        return true;
    case ps_cmd_add_watch:
        ps_add_watch(*session);
        ps_debug_layout(sheet);
        return true;
    case ps_cmd_remove_watch:
        ps_remove_watch(*session);
        return true;
    case ps_cmd_print_watch:
    case ps_cmd_print_variables:
        ps_print_var_list(*session, command == ps_cmd_print_watch);
        return true;
    case ps_cmd_step:
    case ps_cmd_continue:
        // A command that comes by a key is sent, not queued: it is queued again for the stop loop to
        // take. Outside a stop there is nothing to step or continue.
        if (session->stopped)
            PostMessage(sheet.sheet, WM_COMMAND, static_cast<WPARAM>(command));
        else
            MessageBeep();
        return true;
    case sys_command_run:
    case sys_command_debug:
        return false;
    default:
        return false;
    }
}

} // namespace kv
