// Edit Stops: every stop of the debugger in one list, to remove, enable, disable or go to. The
// dialog works on a copy, which replaces the debugger's stops as a whole unless it is cancelled.
#include "painters/script/commands.h"
#include "painters/script/debugger/debugger.h"

#include "painters/kit/kit.h"
#include "platform/controls/list_box.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

// The order of the values matters: after_command walks from id_remove to id_goto to disable what
// needs a stop, so a button that must work on an empty list, as id_add does, has to stay outside
// that range.
enum : int {
    id_stops = 100,
    id_add = 101,
    id_remove = 102,
    id_enable = 103,
    id_disable = 104,
    id_clear_all = 105,
    id_goto = 106,
};

// Lives on the stack of ps_edit_stops for as long as the modal dialog runs; the dialog holds only
// a pointer to it. The goto stop is a copy of its own, so it stays good after the list has been
// moved into the session.
struct EditStops {
    PsSheet* sheet = nullptr;
    PsDebugSession* session = nullptr;
    std::vector<PsStopRecord> copy;
    std::optional<PsStopRecord> goto_stop;
};

// Works only once WM_INITDIALOG has stored the pointer with KVC_PROPSET.
EditStops& data_of(HWND dialog)
{
    return *from_lparam<EditStops>(KVC_PROPGET(dialog));
}

// The indices come out in ascending order, which Goto uses to take the topmost stop and
// remove_selected to erase from the back.
std::vector<int> selected(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, id_stops);
    std::vector<int> chosen;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT));
    // Greater than zero, since LB_GETSEL answers LB_ERR, a negative number, on failure.
    for (int n = 0; n < count; ++n)
        if (SendMessage(list, LB_GETSEL, n) > 0)
            chosen.push_back(n);
    return chosen;
}

// Item n of the list must stand for copy[n], as the selected indices are used on the vector
// directly. The reset also drops the selection, so callers set it again.
void fill(HWND dialog, const EditStops& data)
{
    const HWND list = GetDlgItem(dialog, id_stops);
    SendMessage(list, LB_RESETCONTENT);
    for (const PsStopRecord& stop : data.copy)
        list_add(list, ps_format_stop(*data.sheet->context->ob_context, stop));
}

void after_command(HWND dialog, const EditStops& data)
{
    if (!data.copy.empty())
        return;
    // Nothing enables these again, because the copy can only shrink while the dialog is open. The
    // focus moves to OK as it may be on a button that has just been disabled.
    for (int id = id_remove; id <= id_goto; ++id)
        EnableWindow(GetDlgItem(dialog, id), false);
    SetFocus(GetDlgItem(dialog, IDOK));
}

void set_enabled(HWND dialog, EditStops& data, bool enabled)
{
    const HWND list = GetDlgItem(dialog, id_stops);
    const std::vector<int> chosen = selected(dialog);
    for (const int n : chosen)
        data.copy[n].enabled = enabled;
    fill(dialog, data);
    // The number and order of stops are unchanged, so the old indices still name the same stops
    // after the refill.
    for (const int n : chosen)
        SendMessage(list, LB_SETSEL, 1, n);
}

// The keys stay on a stop, so that the buttons' letters act on the one they frame: the given one, or the
// last when it is gone.
void choose_stop(HWND dialog, const EditStops& data, int n)
{
    if (data.copy.empty())
        return;
    // With stops 0 to 4 and the last removed, n is 4 and four are left, so stop 3 is chosen.
    const int index = std::min(n, static_cast<int>(data.copy.size()) - 1);
    const HWND list = GetDlgItem(dialog, id_stops);
    SendMessage(list, LB_SETSEL, 1, index);
    SendMessage(list, LB_SETCARETINDEX, index);
}

void remove_selected(HWND dialog, EditStops& data)
{
    const std::vector<int> chosen = selected(dialog);
    // Erasing from the back keeps the remaining indices true: for 1 and 3, erasing 1 first would
    // move stop 3 to index 2, and the second erase would take stop 4.
    for (auto n = chosen.rbegin(); n != chosen.rend(); ++n)
        data.copy.erase(data.copy.begin() + *n);
    fill(dialog, data);
    if (!chosen.empty())
        choose_stop(dialog, data, chosen.front());
}

void on_init(HWND dialog, EditStops& data)
{
    fill(dialog, data);
    choose_stop(dialog, data, 0);
    // With no script shown, OK makes ps_edit_stops post the start command, so the button says so.
    if (data.session->shown_class.is_none())
        SetDlgItemText(dialog, IDOK, "&Start");
    after_command(dialog, data);
    SYS_INIT_DIALOG(data.sheet->context, dialog);
}

void on_command(HWND dialog, EditStops& data, int id)
{
    switch (id) {
    case id_remove:
        remove_selected(dialog, data);
        break;
    case id_enable:
    case id_disable:
        set_enabled(dialog, data, id == id_enable);
        break;
    case id_clear_all:
        // An index of -1 selects every item, so that the removal below empties the copy.
        SendDlgItemMessage(dialog, id_stops, LB_SETSEL, 1, -1);
        remove_selected(dialog, data);
        break;
    case id_goto: {
        const std::vector<int> chosen = selected(dialog);
        if (chosen.empty())
            return;
        data.goto_stop = data.copy[chosen.front()];
        EndDialog(dialog, id_goto);
        return;
    }
    case IDOK:
    case IDCANCEL:
    case id_add:
        EndDialog(dialog, id);
        return;
    default:
        return;
    }
    after_command(dialog, data);
}

LRESULT edit_stops_dialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KVC_PROPSET(dialog, lParam);
        on_init(dialog, *from_lparam<EditStops>(lParam));
        return 0;
    case WM_COMMAND:
        if (HIWORD(lParam) == 0 || HIWORD(lParam) == BN_CLICKED)
            on_command(dialog, data_of(dialog), static_cast<int>(wParam));
        return 1;
    case WM_NCDESTROY:
        KVC_PROPRELEASE(dialog, message);
        return 0;
    }
    return 0;
}

// The copy becomes the debugger's stops, in the interpreter too when a run goes on, and in the profile,
// so that what the dialog showed on OK is what the next debugger reads. A copy left as it was leaves the
// profile alone, with the stops it holds for scripts that this application does not have.
void apply(PsDebugSession& session, std::vector<PsStopRecord> copy)
{
    // Must be worked out before the session's stops are replaced below. Places are not compared,
    // only the numbers and the enabled state.
    const bool changed = !std::ranges::equal(copy, session.stops, [](const PsStopRecord& a, const PsStopRecord& b) {
        return a.is_at(b.class_id, b.routine, b.line) && a.enabled == b.enabled;
    });
    RtContext* run = session.context->run;
    ObContext& objects = *session.context->ob_context;
    // The run numbers its objects in its own object manager, so a stop is translated first; one
    // that has no counterpart there is passed over.
    const auto tell = [&](const PsStopRecord& stop, bool set) {
        if (!run)
            return;
        if (const auto there = ps_translate_stop(objects, run->ob_context, stop))
            RT_BREAKPOINT(*run, set, {there->class_id, static_cast<std::uint16_t>(there->routine), there->line});
    };
    // All old stops are cleared before the new ones are set. The other way round, a stop in both
    // lists would be set and then cleared again.
    for (const PsStopRecord& stop : session.stops)
        tell(stop, false);
    session.stops = std::move(copy);
    for (const PsStopRecord& stop : session.stops)
        tell(stop, true);
    for (std::size_t n = 0; n < session.lines.size(); ++n)
        session.lines[n].stop = ps_stop_state(session, static_cast<int>(n) + 1);
    InvalidateRect(session.line_list, nullptr, true);
    if (changed)
        ps_write_stops(session);
}

} // namespace

void ps_edit_stops(PsSheet& sheet, PsDebugSession& session)
{
    using namespace dlg;
    const DialogTemplate dialog{"Edit Stops",
        with_buttons(list(id_stops).with(LBS_EXTENDEDSEL | LBS_NOTIFY).width(44).lines(10),
            {ok(), cancel(), button(id_add, "&Add..."), button(id_remove, "&Remove"), button(id_enable, "&Enable"),
                button(id_disable, "&Disable"), button(id_clear_all, "&Clear All"), button(id_goto, "&Goto")})};
    EditStops data{&sheet, &session, session.stops, std::nullopt};
    const int result = KVC_DIALOGBOXPARAM(dialog, sheet.sheet, edit_stops_dialog, to_lparam(&data));
    // The sheet may have closed while the dialog was up; the edited copy is then dropped.
    if (session.ended)
        return;
    if (result == IDCANCEL) {
        if (session.shown_class.is_none())
            PostMessage(sheet.sheet, WM_CLOSE);
        return;
    }
    // Add and Goto also end up here, so edits made before pressing them are kept; only Cancel
    // discards them.
    apply(session, std::move(data.copy));
    if (result == IDOK && session.shown_class.is_none())
        PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_start);
    else if (result == id_add)
        PostMessage(sheet.sheet, WM_COMMAND, ps_cmd_select_script);
    else if (result == id_goto && data.goto_stop) {
        // The shown script is set first, as ps_load_debug_script reads it from the session.
        session.shown_class = data.goto_stop->class_id;
        session.shown_routine = data.goto_stop->routine;
        ps_load_debug_script(session);
    }
}

} // namespace kv
