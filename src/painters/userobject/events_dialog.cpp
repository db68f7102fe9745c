// The User Events dialog: the events of one class in eight rows of name and event id, over a list
// that always ends with a blank row. Nothing reaches the object manager before OK.
#include "painters/userobject/userobject_painter.h"

#include "frame/objects/object_dialogs.h"
#include "frame/registry.h"
#include "frame/services.h"
#include "objmgr/class_queries.h"
#include "objmgr/classes.h"
#include "objmgr/events.h"
#include "painters/shared/painter_dialog.h"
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

constexpr int rows = 8;
constexpr int page = 7;
enum Control : int {
    id_scroll = 2312,
    id_paste = 2316,
    id_delete = 2317,
    id_ok = 2320,
    id_help = 2336,
    id_name = 2401,
    id_event = 2421,
};

HINSTANCE module()
{
    static const HINSTANCE made = [] {
        static const StringResource strings[] = {{2503, "Invalid event name."}, {2504, "Duplicate event name."},
            {2505, "Invalid event ID."}, {2506, "Duplicate event ID."}, {2514, "user events, declaring"}};
        return register_module("kvudo030.events", strings);
    }();
    return made;
}

bool is_working_name(std::string_view name)
{
    return name.size() == 2 && (name[0] == 'w' || name[0] == 'u') && name[1] >= '0' && name[1] <= '9';
}

class EventsDialog final : public PainterDialog {
public:
    EventsDialog(SysPainterContext& context, ObClassId class_id)
        : context(context)
        , class_id(class_id)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        std::vector<Items> cells{{label("Event Name"), label("Event ID")}};
        for (int r = 0; r < rows; ++r)
            cells.push_back({edit(id_name + r).width(24).with(ES_LOWERCASE | ES_AUTOHSCROLL),
                edit(id_event + r).width(24).with(ES_LOWERCASE | ES_AUTOHSCROLL)});
        const DialogItem content = column({row({grid(cells), scroll_bar(id_scroll).grow()}),
            captioned("&Paste Event ID:", list(id_paste).lines(5).with(LBS_NOTIFY).disabled())});
        return {"Events",
            with_buttons(content,
                {default_button(id_ok, "OK"), cancel(), button(id_delete, "&Delete").disabled(),
                    button(id_help, "&Help")})};
    }

private:
    SysPainterContext& context;
    ObClassId class_id;
    std::vector<PuEventRow> events;
    int scroll_position = 0;
    int current = 0;
    bool refreshing = false;

    ObContext& objects() { return *context.ob_context; }
    int scroll_maximum() const { return std::max(static_cast<int>(events.size()) - rows, 0); }
    PuEventRow* row_event(int row)
    {
        const std::size_t index = static_cast<std::size_t>(scroll_position + row);
        return index < events.size() ? &events[index] : nullptr;
    }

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

    void fill_rows()
    {
        refreshing = true;
        for (int r = 0; r < rows; ++r) {
            const PuEventRow* event = row_event(r);
            const HWND name = item(id_name + r);
            const HWND id = item(id_event + r);
            if (!event) {
                ShowWindow(name, SW_HIDE);
                ShowWindow(id, SW_HIDE);
                continue;
            }
            SetWindowText(name, event->name);
            EnableWindow(name, !event->inherited && !event->declared);
            ShowWindow(name, SW_SHOW);
            const bool blank = event->name.empty() && event->id.empty() && &*event == &events.back();
            SetWindowText(id, event->id);
            EnableWindow(id, !event->inherited);
            ShowWindow(id, blank ? SW_HIDE : SW_SHOW);
        }
        ShowWindow(item(id_scroll), events.size() > rows ? SW_SHOW : SW_HIDE);
        SetScrollRange(item(id_scroll), SB_CTL, 0, scroll_maximum(), false);
        SetScrollPos(item(id_scroll), SB_CTL, scroll_position, true);
        refreshing = false;
    }

    void tidy()
    {
        const PuEventRow* event = row_event(current);
        const bool id_shown = event && IsWindowVisible(item(id_event + current));
        const bool editable = event && !event->inherited && id_shown;
        enable(id_paste, editable);
        enable(id_delete, editable && IsWindowEnabled(item(id_event + current)));
    }

    void on_init() override
    {
        SYS_INIT_DIALOG(&context, window());
        set_caption();
        for (const ObEventInfo& info : OB_GET_CLASS_EVENT_INFO(objects(), class_id)) {
            const bool inherited = info.owner != class_id;
            events.push_back(
                {.inherited = inherited, .declared = !inherited, .id = info.system_name, .name = info.name});
        }
        events.push_back({});
        for (int i = 0; i < FN_SYSEVTCOUNT(); ++i)
            list_add(item(id_paste), FN_SYSEVTNAMESORTED(i));
        for (const PuEventRow& event : events)
            if (event.inherited && !event.id.empty()) {
                const int found = static_cast<int>(
                    SendMessage(item(id_paste), LB_FINDSTRING, static_cast<WPARAM>(-1), to_lparam(event.id.c_str())));
                if (found >= 0)
                    SendMessage(item(id_paste), LB_DELETESTRING, static_cast<WPARAM>(found));
            }
        current = 0;
        for (int r = 0; r < rows && r < static_cast<int>(events.size()); ++r)
            if (!events[static_cast<std::size_t>(r)].inherited) {
                current = r;
                break;
            }
        if (events.size() > rows)
            scroll_position = scroll_maximum();
        fill_rows();
        tidy();
        const PuEventRow* event = row_event(current);
        SetFocus(item(event && event->declared ? id_event + current : id_name + current));
    }

    void message(int control, int text)
    {
        MessageBeep(0);
        SYS_MESSAGE_BOX(&context, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, module(), text);
        SendMessage(item(control), EM_SETSEL, 0, MAKELONG(0, -1));
        SetFocus(item(control));
    }

    // The first wrong row's field, as the text id of its message; 0 when every row may be written.
    std::pair<int, int> check_rows()
    {
        for (std::size_t i = 0; i < events.size(); ++i) {
            const PuEventRow& event = events[i];
            if (event.inherited || (event.name.empty() && event.id.empty()))
                continue;
            const int row = static_cast<int>(i) - scroll_position;
            const auto same = [&](auto field) {
                return std::ranges::count_if(events, [&](const PuEventRow& other) {
                    return equals_ignoring_case(field(other), field(event));
                }) > 1;
            };
            std::string name = event.name;
            if (!PL_VALIDATEOBJECTNAME(context, name, false))
                return {row, 2503};
            if (same([](const PuEventRow& e) { return e.name; }))
                return {row, 2504};
            std::string id = event.id;
            if (!id.empty() && (!PL_VALIDATEOBJECTNAME(context, id, false) || FN_SYSEVTSRCH(id) == not_found))
                return {row + rows * 100, 2505};
            if (!id.empty() && same([](const PuEventRow& e) { return e.id; }))
                return {row + rows * 100, 2506};
        }
        return {0, 0};
    }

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
        for (const ObEventInfo& info : OB_GET_CLASS_EVENT_INFO(ob, class_id)) {
            if (info.owner != class_id)
                continue;
            const bool kept = std::ranges::any_of(
                events, [&](const PuEventRow& e) { return e.name == info.name && e.id == info.system_name; });
            if (!kept)
                OB_DELETE_EVENT(ob, class_id, info.name);
        }
    }

    void finish()
    {
        if (GetFocus() == item(id_paste))
            return paste();
        const auto [where, problem] = check_rows();
        if (problem) {
            const int row = where >= rows * 100 ? where - rows * 100 : where;
            const int index = scroll_position + row;
            scroll_position = std::clamp(index - current, 0, scroll_maximum());
            fill_rows();
            message((where >= rows * 100 ? id_event : id_name) + (index - scroll_position), problem);
            return;
        }
        apply();
        EndDialog(window(), 1);
    }

    void paste()
    {
        const int chosen = static_cast<int>(SendMessage(item(id_paste), LB_GETCURSEL));
        PuEventRow* event = row_event(current);
        if (chosen < 0 || !event || event->inherited)
            return;
        const std::string text = list_text(item(id_paste), chosen);
        event->id = text;
        SetWindowText(item(id_event + current), text);
        SendMessage(item(id_paste), LB_SETCURSEL, static_cast<WPARAM>(-1));
        SetFocus(item(id_event + current));
    }

    void delete_row()
    {
        const std::size_t index = static_cast<std::size_t>(scroll_position + current);
        if (index + 1 >= events.size() || events[index].inherited)
            return;
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(index));
        scroll_position = std::min(scroll_position, scroll_maximum());
        fill_rows();
        tidy();
        SetFocus(item(IsWindowEnabled(item(id_name + current)) ? id_name + current : IDCANCEL));
    }

    void name_changed(int row)
    {
        PuEventRow* event = row_event(row);
        if (!event)
            return;
        event->name = GetWindowText(item(id_name + row));
        if (event->name.empty() || IsWindowVisible(item(id_event + row)))
            return;
        events.push_back({});
        fill_rows();
        SendMessage(item(id_name + row), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
        tidy();
    }

    void scroll(int action, int thumb)
    {
        int position = scroll_position;
        switch (action) {
        case SB_LINEUP:
            --position;
            break;
        case SB_LINEDOWN:
            ++position;
            break;
        case SB_PAGEUP:
            position -= page;
            break;
        case SB_PAGEDOWN:
            position += page;
            break;
        case SB_THUMBPOSITION:
            position = thumb;
            break;
        case SB_TOP:
            position = 0;
            break;
        case SB_BOTTOM:
            position = scroll_maximum();
            break;
        default:
            return;
        }
        scroll_position = std::clamp(position, 0, scroll_maximum());
        fill_rows();
        tidy();
    }

    LRESULT on_message(unsigned message_id, WPARAM wParam, LPARAM lParam) override
    {
        if (message_id == WM_VSCROLL) {
            scroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
            return true;
        }
        return PainterDialog::on_message(message_id, wParam, lParam);
    }

    void on_command(int id, int code) override
    {
        if (id >= id_name && id < id_name + rows) {
            if (refreshing)
                return;
            if (code == EN_SETFOCUS) {
                current = id - id_name;
                tidy();
            } else if (code == EN_CHANGE) {
                name_changed(id - id_name);
            }
            return;
        }
        if (id >= id_event && id < id_event + rows) {
            if (refreshing)
                return;
            if (code == EN_SETFOCUS) {
                current = id - id_event;
                tidy();
            } else if (code == EN_CHANGE) {
                if (PuEventRow* event = row_event(id - id_event))
                    event->id = GetWindowText(item(id));
            }
            return;
        }
        switch (id) {
        case id_paste:
            if (code == LBN_DBLCLK)
                paste();
            return;
        case id_ok:
            return finish();
        case id_delete:
            return delete_row();
        case id_help:
            return KV_HelpForDialog(&context, module(), 2514);
        default:
            return;
        }
    }

    bool on_cancel() override
    {
        EndDialog(window(), 2);
        return false;
    }
};

HWND open_events_dialog(HWND owner, int, LPARAM, const void* request, SysPainterContext& context)
{
    if (!request)
        return {};
    return HWND{static_cast<std::uint16_t>(PU_EVENTEDITDLG(context, *static_cast<const ObClassId*>(request), owner))};
}

} // namespace

int PU_EVENTEDITDLG(SysPainterContext& context, ObClassId class_id, HWND owner)
{
    EventsDialog dialog(context, class_id);
    return dialog.run(EventsDialog::layout(), owner) == 1 ? 1 : 2;
}

void pu_register_events_dialog()
{
    sys_register_painter_entry({"PU_EVENTEDITDLG", open_events_dialog});
}

} // namespace kv
