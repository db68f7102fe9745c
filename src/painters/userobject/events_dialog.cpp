// The User Events dialog: the events of one class in eight rows of name and event id, over a list
// that always ends with a blank row. Nothing reaches the object manager before OK.
#include "painters/userobject/userobject_painter.h"

#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/events.h"
#include "painters/shared/dialogs/row_grid_dialog.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/kernel/module.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"
#include "typedefs/system_events.h"

#include <algorithm>

namespace kv {
namespace {

// A modal dialog that edits a working copy of one class's events and writes the differences back
// on OK. RowGridDialog runs the grid and calls the overrides here to fill rows, check fields and
// handle keys and commands. on_init() loads the copy, edit notifications keep it in step with the
// fields, and apply() compares it with the class to add, change and delete events. Code outside
// opens it through PU_EVENTEDITDLG, directly or by its registered name.
enum Control : int {
    id_scroll = 2312,
    id_paste = 2316,
    id_grid_top = 2318,
    id_show_message = 2321,
    id_delete = 2317,
    id_ok = 2320,
    id_help = 2336,
    // Row r uses id_name + r and id_event + r: row 3 has the fields 2404 and 2424. The two bases
    // lie 20 apart, so more than 20 rows would make the ranges overlap.
    id_name = 2401,
    id_event = 2421,
};

// The strings 2503 to 2506 are the numbers check_field() and check_id() return, and the grid gets
// this module for its messages. 2514 is the help entry. The module is registered once, at the
// first call.
HINSTANCE module()
{
    static const HINSTANCE made = [] {
        static const StringResource strings[] = {{2503, "Invalid event name."}, {2504, "Duplicate event name."},
            {2505, "Invalid event ID."}, {2506, "Duplicate event ID."}, {2514, "user events, declaring"}};
        return register_module("kvudo030.events", strings);
    }();
    return made;
}

// Matches exactly a small w or u and one digit: "w0" and "u7" do, "w10" and "W1" do not.
// set_caption() shows such a name as "(Untitled)".
bool is_working_name(std::string_view name)
{
    return name.size() == 2 && (name[0] == 'w' || name[0] == 'u') && name[1] >= '0' && name[1] <= '9';
}

// Two numberings meet here: a row is a place on the screen, from 0 to rows - 1, and an index is a
// place in events. index_of() turns the first into the second, depending on the scroll position.
class EventsDialog final : public RowGridDialog {
public:
    EventsDialog(SysPainterContext& context, ObClassId class_id)
        : RowGridDialog(context,
              {.columns = {{id_name}, {id_event}},
                  .scroll_bar = id_scroll,
                  .marker_edge = id_grid_top,
                  .show_message = id_show_message,
                  .ok = id_ok,
                  .delete_button = id_delete,
                  .messages = module()})
        , class_id(class_id)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        std::vector<Items> cells{{output(id_grid_top).pixels(18, 0), label("Event Name"), label("Event ID")}};
        // The Paste list and the Delete button start disabled; tidy() enables them to suit the
        // current row.
        for (int r = 0; r < rows; ++r)
            cells.push_back({space().fixed(), edit(id_name + r).width(24).with(ES_LOWERCASE | ES_AUTOHSCROLL),
                edit(id_event + r).width(24).with(ES_LOWERCASE | ES_AUTOHSCROLL)});
        const DialogItem content = column({grid_with_scroll_bar(std::move(cells), id_scroll),
            captioned("&Paste Event ID:", list(id_paste).lines(5).with(LBS_NOTIFY).disabled())});
        return {"Events",
            with_buttons(content,
                {default_button(id_ok, "OK"), cancel(), button(id_delete, "&Delete").disabled(),
                    button(id_help, "&Help")})};
    }

private:
    ObClassId class_id;
    // The last entry is the blank row: on_init() adds it, name_changed() adds the next one when it
    // gets a name, and delete_row() refuses to erase it. Adding or erasing makes earlier pointers
    // into the vector invalid.
    std::vector<PuEventRow> events;

    ObContext& objects() { return *context().ob_context; }
    PuEventRow* row_event(int row)
    {
        // A row below the end of the list gives null, as would a negative index, which becomes a
        // huge unsigned number. Callers test for null.
        const std::size_t index = static_cast<std::size_t>(index_of(row));
        return index < events.size() ? &events[index] : nullptr;
    }
    // Compares addresses, so it needs a reference to the entry in events, not to a copy, and
    // events must not be empty.
    bool is_blank(const PuEventRow& event) const { return &event == &events.back() && event.name.empty(); }

    int grid_count() const override { return static_cast<int>(events.size()); }

    // A class within no other shows "(Untitled)", "child inherited from parent" or its plain name,
    // tried in that order. For an inherited class within another, the prefix is the parent of the
    // containing class: cb_ok within w_child, itself derived from w_base, shows as
    // "w_base::cb_ok".
    void set_caption()
    {
        const ObClassId within = OB_GET_WITHIN_CLASS(objects(), class_id);
        const std::string name = OB_CLASS_NAME(objects(), class_id);
        std::string shown = name;
        const bool inherited = OB_IS_CLASS_INHERITED(objects(), class_id);
        if (within.is_none()) {
            if (is_working_name(name))
                shown = "(Untitled)";
            else if (inherited)
                shown = name + " inherited from " + OB_CLASS_NAME(objects(), OB_GET_PARENT_CLASS(objects(), class_id));
        } else if (inherited) {
            shown = OB_CLASS_NAME(objects(), OB_GET_PARENT_CLASS(objects(), within)) + "::" + name;
        }
        SetWindowText(window(), "Events - " + shown);
    }

    // The blank row shows its name field only; a name gives it its id field. An event that the class
    // already has without an id shows its name only, as there is nothing of it to change.
    void fill_row(int r, int index) override
    {
        const HWND name = item(id_name + r);
        const HWND id = item(id_event + r);
        if (index >= grid_count()) {
            ShowWindow(name, SW_HIDE);
            ShowWindow(id, SW_HIDE);
            return;
        }
        const PuEventRow& event = events[static_cast<std::size_t>(index)];
        SetWindowText(name, event.name);
        // Only a row added in this dialog can have its name edited. apply() finds events by name,
        // so the name of an existing event has to stay fixed; its id may still change.
        EnableWindow(name, !event.inherited && !event.declared);
        ShowWindow(name, SW_SHOW);
        SetWindowText(id, event.id);
        EnableWindow(id, !event.inherited);
        // No id to show, and the event exists already: its id field stays hidden, which also keeps
        // Paste and Delete off for this row.
        const bool unbound = event.id.empty() && (event.declared || event.inherited);
        ShowWindow(id, is_blank(event) || unbound ? SW_HIDE : SW_SHOW);
    }

    // The field that gets the focus when a row is entered: the name of a new row, the id of one
    // whose name is greyed.
    int row_field(int row) const override
    {
        return IsWindowEnabled(item(id_name + row)) ? id_name + row : id_event + row;
    }

    // Whether the row shows its id field, by the field's own flag: while the dialog starts it is not on
    // the screen yet, and the focus may already be in the id.
    bool shows_id(int row) const { return (GetWindowLong(item(id_event + row), GWL_STYLE) & WS_VISIBLE) != 0; }

    // Fits Paste and Delete to the current row. It has to run again after each step that moves the
    // marker or shows or hides an id field; both controls stay off for inherited events and for
    // the blank row.
    void tidy()
    {
        const PuEventRow* event = row_event(current_row());
        const HWND id = item(id_event + current_row());
        const bool id_shown = event && shows_id(current_row());
        enable(id_paste, event && !event->inherited && id_shown);
        enable(id_delete, id_shown && IsWindowEnabled(id));
    }

    // The focus goes to a field, or to Cancel when the field is hidden or greyed.
    void go_to_or_cancel(int id)
    {
        if (!go_to(id))
            SetFocus(item(IDCANCEL));
    }

    // A hidden field can still carry the enabled flag, so both states are tested before Tab is
    // sent there.
    bool enabled(int id) const { return IsWindowVisible(item(id)) && IsWindowEnabled(item(id)); }

    // Tab goes from a row's name to its id and on to the next row, scrolling at the last; Shift+Tab
    // goes back the same way.
    // Tab from a name goes to its own id field when that is shown, where the id is still to be typed.
    HWND tab_goes_to(HWND control) const override
    {
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        // The null handle stands for each case other than Tab from a name with a shown id.
        // check_field() treats the id field as a destination that does not need the id yet.
        if (shifted() || id != id_name + row || !IsWindowVisible(item(id_event + row)))
            return {};
        return item(id_event + row);
    }

    // Handles Tab only and answers true once it has moved the focus; other keys are answered with
    // false.
    bool grid_key(HWND control, int key) override
    {
        if (key != VK_TAB)
            return false;
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        const bool name = id == id_name + row;
        if (shifted()) {
            // Backwards the order is id, own name if it can be edited, then the id of the row
            // above. When that one cannot take the focus, a name goes to Delete if it is enabled,
            // and the rest go to Cancel.
            if (!name && enabled(id_name + row))
                go_to(id_name + row);
            else if (row > 0 && enabled(id_event + row - 1))
                go_to(id_event + row - 1);
            else if (row > 0)
                SetFocus(item(name && IsWindowEnabled(item(id_delete)) ? id_delete : IDCANCEL));
            else if (scroll_position() == 0)
                SetFocus(item(IDCANCEL));
            else {
                // The top row with more events above it: one line of scrolling puts the previous
                // event into row 0. Coming from a name, the next field back is that event's id.
                scroll(SB_LINEUP, 0);
                if (name)
                    go_to_or_cancel(id_event);
            }
            return true;
        }
        if (name) {
            if (IsWindowVisible(item(id_event + row))) {
                go_to(id_event + row);
            } else if (row < rows - 1 && IsWindowVisible(item(id_name + row + 1))) {
                tidy();
                go_to(id_event + row);
            } else {
                // The last name shown has no id beside it, so Tab leaves the grid: to the scroll
                // bar when the list is longer than the rows, otherwise to OK.
                SetFocus(item(grid_count() > rows ? id_scroll : id_ok));
            }
            return true;
        }
        if (row < rows - 1) {
            // Prefers the next row's name; when that is greyed, as for an existing event, its id
            // comes next, or Cancel if that cannot take the focus either.
            go_to_or_cancel(enabled(id_name + row + 1) ? id_name + row + 1 : id_event + row + 1);
            return true;
        }
        // In the last row the list moves instead of the focus: with eight rows and a scroll
        // position of 2, row 7 changes from index 9 to index 10. If the id is hidden there, the
        // name takes the focus.
        scroll(SB_LINEDOWN, 0);
        if (!IsWindowVisible(item(id_event + row)))
            go_to(id_name + row);
        return true;
    }

    void on_init() override
    {
        SYS_INIT_DIALOG(&context(), window());
        set_caption();
        for (const ObEventInfo& info : OB_GET_CLASS_EVENT_INFO(objects(), class_id)) {
            // An event owned by another class is inherited and can only be looked at. The class's
            // own events count as declared, and rows typed later are neither.
            const bool inherited = info.owner != class_id;
            events.push_back(
                {.inherited = inherited, .declared = !inherited, .id = info.system_name, .name = info.name});
        }
        // The blank row comes after the loaded events and before the scroll range is set, so it is
        // counted as a row.
        events.push_back({});
        for (int i = 0; i < FN_SYSEVTCOUNT(); ++i)
            list_add(item(id_paste), FN_SYSEVTNAMESORTED(i));
        // Starts at the first row on the screen that is not inherited; the blank row counts as
        // one. If all the visible rows are inherited, it stays at row 0.
        int current = 0;
        for (int r = 0; r < rows && r < grid_count(); ++r)
            if (!events[static_cast<std::size_t>(r)].inherited) {
                current = r;
                break;
            }
        for (int r = 0; r < rows; ++r) {
            take_over(id_name + r);
            take_over(id_event + r);
        }
        for (int id : {int{id_paste}, int{id_scroll}, int{id_ok}, int{IDCANCEL}, int{id_delete}})
            take_over(id);
        set_scroll_range();
        fill_rows();
        move_marker(current);
        const PuEventRow* event = row_event(current);
        // A declared event has a greyed name, so its id gets the focus; a new row starts at its
        // name.
        go_to(event && event->declared ? id_event + current : id_name + current);
        tidy();
        // An id already used by an inherited event would be refused as a duplicate with 2506, so
        // this loop takes it out of the list to paste from.
        for (const PuEventRow& inherited : events)
            if (inherited.inherited && !inherited.id.empty()) {
                const int found = static_cast<int>(SendMessage(
                    item(id_paste), LB_FINDSTRING, static_cast<WPARAM>(-1), to_lparam(inherited.id.c_str())));
                if (found >= 0)
                    SendMessage(item(id_paste), LB_DELETESTRING, static_cast<WPARAM>(found));
            }
        if (grid_count() > rows) {
            // A list longer than the grid opens at its end, where the blank row waits for a new
            // event. tidy() runs again because other events now stand in the rows.
            scroll(SB_BOTTOM, 0);
            tidy();
        }
    }

    // The member pointer lets one test serve names and ids. An entry is not compared with itself,
    // empty fields never match, and letter case is ignored, so "Add" and "add" are duplicates.
    bool same_elsewhere(const PuEventRow& event, std::string PuEventRow::* field) const
    {
        return std::ranges::any_of(events, [&](const PuEventRow& other) {
            return &other != &event && !(other.*field).empty() && equals_ignoring_case(other.*field, event.*field);
        });
    }

    // A shown id must name a system event, and only once. A new row left without an id is not written,
    // so it is let go; an event of the class keeps an id until its row is deleted.
    int check_id(const PuEventRow& event)
    {
        if (event.id.empty() && !event.declared)
            return 0;
        // The validation gets a copy; the tests after it read the event's own id.
        std::string id = event.id;
        if (!PL_VALIDATEOBJECTNAME(context(), id, false))
            return 2505;
        if (same_elsewhere(event, &PuEventRow::id))
            return 2506;
        // The search comes last, so an unknown id that is also used twice is reported as a
        // duplicate, 2506, and not as invalid, 2505.
        return FN_SYSEVTSRCH(event.id) == not_found ? 2505 : 0;
    }

    // Returns 0 to let the focus go, or the number of the message to show. The destination
    // matters: a row may be incomplete while the user is on the way to the field or list that
    // completes it.
    int check_field(HWND field, HWND going_to) override
    {
        const int id = GetDlgCtrlID(field);
        const int row = row_of(id);
        const PuEventRow* event = row >= 0 ? row_event(row) : nullptr;
        if (!event || event->inherited || !IsWindowVisible(item(id_event + row)))
            return 0;
        // On the way to the Paste list the id is about to be replaced, so it is not judged yet.
        if (id == id_event + row)
            return going_to == item(id_paste) ? 0 : check_id(*event);
        // A new row emptied of its name and id is as blank as the last one.
        if (GetActiveWindow() != window() || (!event->declared && event->name.empty() && event->id.empty()))
            return 0;
        std::string name = event->name;
        if (!PL_VALIDATEOBJECTNAME(context(), name, false))
            return 2503;
        if (same_elsewhere(*event, &PuEventRow::name))
            return 2504;
        // The name itself has passed by now. Leaving for anywhere but the id field or the Paste
        // list means leaving the row, so the id is checked as well.
        if (going_to == item(id_paste) || going_to == item(id_event + row))
            return 0;
        return check_id(*event);
    }

    // Adds and changes first, then deletes what no longer has a row. Names are matched with letter
    // case. If "ue_add" is deleted and typed again with another id, it is found in before and
    // modified, not created anew.
    void apply()
    {
        ObContext& ob = objects();
        const std::vector<ObEventInfo> before = OB_GET_CLASS_EVENT_INFO(ob, class_id);
        for (const PuEventRow& event : events) {
            if (event.inherited || event.id.empty() || event.name.empty())
                continue;
            const auto found = std::ranges::find_if(before, [&](const ObEventInfo& e) { return e.name == event.name; });
            if (found == before.end())
                OB_NEW_EVENT(ob, class_id, event.name, event.id);
            else if (found->system_name != event.id)
                OB_MODIFY_EVENT(ob, class_id, event.name, event.id);
        }
        // Read again because the loop above has changed the class: events just added or modified
        // now match their rows and are kept.
        for (const ObEventInfo& info : OB_GET_CLASS_EVENT_INFO(ob, class_id)) {
            if (info.owner != class_id)
                continue;
            // Name and id must both match. An event without an id was skipped above, but its
            // untouched row still matches here, so it survives; an event whose row was deleted
            // does not.
            const bool kept = std::ranges::any_of(
                events, [&](const PuEventRow& e) { return e.name == info.name && e.id == info.system_name; });
            if (!kept)
                OB_DELETE_EVENT(ob, class_id, info.name);
        }
    }

    void finish()
    {
        // OK is the default button, so Enter in the Paste list arrives here too. It is turned into
        // a double click on the list, which pastes the selected id and leaves the dialog open.
        if (GetFocus() == item(id_paste)) {
            PostMessage(window(), WM_COMMAND, id_paste, MAKELONG(0, LBN_DBLCLK));
            return;
        }
        // A field that fails its check keeps the dialog open with nothing written.
        if (!check_focused())
            return;
        apply();
        EndDialog(window(), 1);
    }

    void paste()
    {
        // Moving the focus first leaves the edit field, and check_field() accepts a missing or
        // wrong id when this list is the destination.
        SetFocus(item(id_paste));
        if (!check_focused())
            return;
        const int chosen = static_cast<int>(SendMessage(item(id_paste), LB_GETCURSEL));
        PuEventRow* event = row_event(current_row());
        if (chosen < 0 || !event || event->inherited)
            return;
        const int field = id_event + current_row();
        // Setting the text raises EN_CHANGE, and field_notice() then copies it into the event, so
        // the entry is not written here.
        SetWindowText(item(field), list_text(item(id_paste), chosen));
        SendMessage(item(id_paste), LB_SETCURSEL, static_cast<WPARAM>(-1));
        go_to(field);
    }

    void delete_row()
    {
        SetFocus(item(id_delete));
        if (!check_focused())
            return;
        const std::size_t index = static_cast<std::size_t>(index_of(current_row()));
        // Neither the last entry nor an inherited event is ever erased: with 5 entries, index 4 is
        // refused. This keeps the blank row at the end.
        if (index + 1 >= events.size() || events[index].inherited)
            return;
        // Only the working copy shrinks. The class loses the event in apply(), which finds no row
        // for it.
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
        set_scroll_range();
        fill_rows();
        tidy();
        // The same row now shows the event that followed. Its name is tried first, then its id,
        // since an existing event has a greyed name.
        const int row = current_row();
        if (!go_to(id_name + row) && !go_to(id_event + row))
            SetFocus(item(IDCANCEL));
    }

    void name_changed(int row)
    {
        PuEventRow* event = row_event(row);
        if (!event)
            return;
        event->name = GetWindowText(item(id_name + row));
        // A hidden id field marks the blank row getting its first character; only then is a new
        // blank row needed. Later changes to the name stop here.
        if (event->name.empty() || IsWindowVisible(item(id_event + row)))
            return;
        // This may move the entries in memory, so event must not be used after it. The typed row
        // is no longer the last one, so fill_rows() now shows its id field.
        events.push_back({});
        set_scroll_range();
        fill_rows();
        // Refilling sets the name's text again and loses the caret's place. Putting it at the end
        // lets the user go on typing after the first letter.
        SendMessage(item(id_name + row), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
        tidy();
    }

    // Keeps the working copy equal to the fields at each change, so checks and apply() read events
    // and not the windows.
    void field_notice(int row, int id, int code)
    {
        if (code == EN_SETFOCUS) {
            move_marker(row);
            tidy();
        } else if (code == EN_CHANGE && id == id_name + row) {
            name_changed(row);
        } else if (code == EN_CHANGE) {
            if (PuEventRow* event = row_event(row))
                event->id = GetWindowText(item(id));
        }
    }

    // After a scroll the marker goes down to the first row that may be edited, if that lies below.
    void after_scroll()
    {
        // Looks only at the first row that is not inherited. With rows 0 to 2 inherited, a marker
        // on 1 moves to 3, while one on 5 stays.
        for (int r = 0; r < rows; ++r) {
            const PuEventRow* event = row_event(r);
            if (event && !event->inherited) {
                if (r > current_row())
                    move_marker(r);
                break;
            }
        }
        tidy();
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // The base goes first because it does the scrolling; after_scroll() needs the new
        // position. While an error is pending the marker stays with its row.
        const LRESULT answer = RowGridDialog::on_message(message, wParam, lParam);
        if (message == WM_VSCROLL && !error_pending())
            after_scroll();
        return answer;
    }

    void grid_command(int id, int code) override
    {
        if (const int row = row_of(id); row >= 0) {
            // Filling the rows sets texts, which raises EN_CHANGE just as typing does. Without
            // this test such a refill would be handled as the user's input.
            if (!refreshing())
                field_notice(row, id, code);
            return;
        }
        switch (id) {
        case id_paste:
            if (code == LBN_DBLCLK)
                paste();
            return;
        case id_ok:
            return finish();
        case IDCANCEL:
            // Cancel ends without any check, and the working copy is simply dropped.
            EndDialog(window(), 2);
            return;
        case id_delete:
            return delete_row();
        case id_help:
            return KV_HelpForDialog(&context(), module(), 2514);
        default:
            return;
        }
    }
};

// The form a registered painter entry must have. The request has to point to an ObClassId; the
// mode and the value are not used.
HWND open_events_dialog(HWND owner, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    // The handle returned is no window: it carries the dialog's answer, 1 or 2, and a null handle
    // means there was no request.
    return HWND{static_cast<std::uint16_t>(PU_EVENTEDITDLG(context, *static_cast<const ObClassId*>(request), owner))};
}

} // namespace

// Runs the dialog to its end before returning: 1 after OK, when the changes are written, and 2
// otherwise.
int PU_EVENTEDITDLG(SysPainterContext& context, ObClassId class_id, HWND owner)
{
    EventsDialog dialog(context, class_id);
    return dialog.run(EventsDialog::layout(), owner) == 1 ? 1 : 2;
}

// Has to run before the dialog can be opened by its name; direct calls of PU_EVENTEDITDLG do not
// depend on it.
void pu_register_events_dialog()
{
    sys_register_painter_entry({"PU_EVENTEDITDLG", open_events_dialog});
}

} // namespace kv
