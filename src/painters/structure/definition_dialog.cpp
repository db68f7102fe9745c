// The structure definition dialog: eight rows over the variable list, which always holds one blank
// row; typing a name into it makes it a variable and adds a new blank row below.
#include "painters/structure/structure_painter.h"

#include "frame/services.h"
#include "painters/shared/painter_dialog.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int rows = 8;
constexpr int page = 7;
enum Control : int {
    id_insert = 3000,
    id_delete = 3001,
    id_scroll = 3003,
    id_frame = 3004,
    id_show_message = 3005,
    id_validate = 3006,
    id_save_as = 3007,
    id_ok = 3008,
    id_unseen = 3009,
    id_help = 3010,
    id_name = 3200,
    id_type = 3210,
    id_decimals = 3220,
};

bool is_decimal(std::string_view type)
{
    return equals_ignoring_case(type, "decimal");
}

class DefinitionDialog final : public PainterDialog {
public:
    explicit DefinitionDialog(PstSheet& sheet)
        : sheet(sheet)
    {
    }

    static DialogTemplate layout()
    {
        using namespace dlg;
        std::vector<Items> cells{
            {output(id_frame).pixels(18, 0), label("Variable Name"), label("Data Type"), label("Dec")}};
        for (int r = 0; r < rows; ++r)
            cells.push_back({space().fixed(), edit(id_name + r).width(26).with(ES_AUTOHSCROLL),
                combo(id_type + r).width(18).lines(10), edit(id_decimals + r).width(3)});
        const DialogItem content = row({grid(cells), scroll_bar(id_scroll).grow()});
        return {"New Structure",
            with_unseen(with_buttons(content,
                            {default_button(id_ok, "OK"), cancel(), button(id_insert, "&Insert").disabled(),
                                button(id_delete, "&Delete").disabled(), button(id_save_as, "Save &As"),
                                button(id_help, "&Help")}),
                {button(id_unseen, "")})};
    }

private:
    PstSheet& sheet;

    PstVariable* variable_at(int row)
    {
        const std::size_t index = static_cast<std::size_t>(sheet.scroll + row);
        return index < sheet.variables.size() ? &sheet.variables[index] : nullptr;
    }

    static int row_of(int id)
    {
        for (int base : {id_name, id_type, id_decimals})
            if (id >= base && id < base + rows)
                return id - base;
        return -1;
    }

    int scroll_maximum() const { return std::max(static_cast<int>(sheet.variables.size()) - rows, 0); }

    void focus(int id)
    {
        const HWND control = item(id);
        if (!IsWindowVisible(control) || !IsWindowEnabled(control))
            return;
        if (id < id_type || id >= id_type + rows)
            SendMessage(control, EM_SETSEL, 0, MAKELONG(0, -1));
        SetFocus(control);
    }

    void fill_rows()
    {
        sheet.refreshing = true;
        for (int r = 0; r < rows; ++r) {
            const PstVariable* variable = variable_at(r);
            const HWND name = item(id_name + r);
            const HWND type = item(id_type + r);
            const HWND decimals = item(id_decimals + r);
            if (!variable) {
                for (HWND control : {name, type, decimals})
                    ShowWindow(control, SW_HIDE);
                continue;
            }
            SetWindowText(name, variable->name);
            ShowWindow(name, SW_SHOW);
            SetWindowText(type, variable->type);
            ShowWindow(type, variable->type.empty() ? SW_HIDE : SW_SHOW);
            if (variable->type.empty() || !is_decimal(variable->type)) {
                SetWindowText(decimals, "");
                ShowWindow(decimals, SW_HIDE);
            } else {
                SetWindowText(decimals, std::to_string(variable->decimals));
                ShowWindow(decimals, SW_SHOW);
            }
        }
        ShowWindow(item(id_scroll), sheet.variables.size() > rows ? SW_SHOW : SW_HIDE);
        sheet.refreshing = false;
    }

    void set_scroll_range()
    {
        SetScrollRange(item(id_scroll), SB_CTL, 0, scroll_maximum(), false);
        SetScrollPos(item(id_scroll), SB_CTL, sheet.scroll, true);
    }

    // The marker sits in the column left of the names, at the middle of the current row.
    RECT marker_place(int row)
    {
        const RECT frame = window_rect_in(item(id_frame));
        const RECT name = window_rect_in(item(id_name + row));
        const int middle = (name.top + name.bottom) / 2;
        return {frame.left + 2, middle - 6, name.left - 1, middle + 6};
    }

    RECT window_rect_in(HWND control)
    {
        RECT place = GetWindowRect(control);
        POINT corners[2]{{place.left, place.top}, {place.right, place.bottom}};
        ScreenToClient(window(), corners[0]);
        ScreenToClient(window(), corners[1]);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    void draw_marker(HDC dc, int row)
    {
        const RECT place = marker_place(row);
        const int x = (place.left + place.right) / 2 - 3;
        const int y = (place.top + place.bottom) / 2;
        const POINT arrow[3]{{x, y - 5}, {x + 6, y}, {x, y + 5}};
        const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
        const HBRUSH previous = SelectObject(dc, brush);
        Polygon(dc, arrow);
        SelectObject(dc, previous);
        DeleteObject(brush);
    }

    void move_marker(int row)
    {
        if (row == sheet.current_row)
            return;
        const HDC dc = GetDC(window());
        const RECT old = marker_place(sheet.current_row);
        const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, old, face);
        DeleteObject(face);
        sheet.current_row = row;
        draw_marker(dc, row);
        ReleaseDC(window(), dc);
    }

    void tidy_blank_row()
    {
        if (!sheet.inserting && !sheet.variables.empty() && !sheet.variables.back().type.empty()) {
            const auto blank =
                std::ranges::find_if(sheet.variables, [](const PstVariable& v) { return v.type.empty(); });
            if (blank != sheet.variables.end())
                sheet.variables.erase(blank);
            sheet.variables.push_back({});
            sheet.scroll = std::min(sheet.scroll, scroll_maximum());
            set_scroll_range();
            fill_rows();
        }
        const PstVariable* current = variable_at(sheet.current_row);
        const bool typed = current && !current->type.empty();
        enable(id_insert, typed);
        enable(id_delete, typed);
    }

    void set_type(int row, std::string type)
    {
        PstVariable* variable = variable_at(row);
        if (!variable)
            return;
        variable->type = std::move(type);
        const HWND decimals = item(id_decimals + row);
        if (is_decimal(variable->type) && !IsWindowVisible(decimals)) {
            SetWindowText(decimals, pst_text(4005));
            ShowWindow(decimals, SW_SHOW);
        } else if (!is_decimal(variable->type) && IsWindowVisible(decimals)) {
            ShowWindow(decimals, SW_HIDE);
            SetWindowText(decimals, "");
        }
    }

    void name_changed(int row)
    {
        PstVariable* variable = variable_at(row);
        if (!variable)
            return;
        sheet.changed = true;
        variable->name = text_of(id_name + row);
        if (variable->name.empty() || IsWindowVisible(item(id_type + row)))
            return;
        const PstVariable* above = row > 0 ? variable_at(row - 1) : nullptr;
        const std::string type = above ? above->type : std::string("string");
        SetWindowText(item(id_type + row), type);
        ShowWindow(item(id_type + row), SW_SHOW);
        set_type(row, type);
        sheet.inserting = false;
        sheet.variables.push_back({});
        tidy_blank_row();
        set_scroll_range();
        if (row == rows - 1)
            ShowWindow(item(id_scroll), SW_SHOW);
        else
            fill_rows();
        SendMessage(item(id_name + row), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
    }

    // The check of the field that is losing the focus; false when a message is on its way.
    bool validate(HWND control)
    {
        if (sheet.cancelling || sheet.error_pending || !sheet.changed) {
            sheet.cancelling = false;
            return true;
        }
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        int problem = 0;
        if (row >= 0 && id == id_name + row && IsWindowVisible(item(id_type + row)))
            problem = pst_check_variable_name(*sheet.context, sheet.variables, GetWindowText(control));
        else if (row >= 0 && id == id_decimals + row && IsWindowVisible(control))
            problem = pst_check_decimals(GetWindowText(control));
        if (!problem)
            return true;
        sheet.error_pending = true;
        PostMessage(window(), WM_COMMAND, id_show_message, MAKELONG(id, problem));
        return false;
    }

    bool validate_focused()
    {
        const HWND focused = GetFocus();
        return (focused && IsChild(window(), focused) ? validate(focused) : true) && !sheet.error_pending;
    }

    void show_message(int id, int text)
    {
        MessageBeep(0);
        SYS_MESSAGE_BOX(
            sheet.context, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, pst_module(), text);
        sheet.error_pending = true;
        focus(id);
        sheet.error_pending = false;
    }

    void scroll_to(int position)
    {
        position = std::clamp(position, 0, scroll_maximum());
        if (position == sheet.scroll)
            return;
        sheet.scroll = position;
        SetScrollPos(item(id_scroll), SB_CTL, position, true);
        fill_rows();
    }

    void scroll(int action, int thumb)
    {
        switch (action) {
        case SB_LINEUP:
            scroll_to(sheet.scroll - 1);
            break;
        case SB_LINEDOWN:
            scroll_to(sheet.scroll + 1);
            break;
        case SB_PAGEUP:
            scroll_to(sheet.scroll - page);
            break;
        case SB_PAGEDOWN:
            scroll_to(sheet.scroll + page);
            break;
        case SB_THUMBPOSITION:
            scroll_to(thumb);
            break;
        case SB_TOP:
            scroll_to(0);
            break;
        case SB_BOTTOM:
            scroll_to(scroll_maximum());
            break;
        default:
            break;
        }
    }

    void insert_row()
    {
        SetFocus(item(id_insert));
        if (sheet.error_pending)
            return;
        const std::size_t at = static_cast<std::size_t>(sheet.scroll + sheet.current_row);
        if (!sheet.variables.empty() && sheet.variables.back().type.empty())
            sheet.variables.pop_back();
        sheet.variables.insert(
            sheet.variables.begin() + static_cast<std::ptrdiff_t>(std::min(at, sheet.variables.size())), PstVariable{});
        fill_rows();
        sheet.inserting = true;
        focus(id_name + sheet.current_row);
        sheet.inserting = false;
        enable(id_insert, false);
    }

    void delete_row()
    {
        SetFocus(item(id_delete));
        if (sheet.error_pending)
            return;
        const std::size_t at = static_cast<std::size_t>(sheet.scroll + sheet.current_row);
        if (at >= sheet.variables.size() || sheet.variables[at].type.empty())
            return;
        sheet.variables.erase(sheet.variables.begin() + static_cast<std::ptrdiff_t>(at));
        sheet.scroll = std::min(sheet.scroll, scroll_maximum());
        set_scroll_range();
        fill_rows();
        focus(id_name + std::min(sheet.current_row, static_cast<int>(sheet.variables.size()) - 1 - sheet.scroll));
        SendMessage(GetFocus(), EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
    }

    void finish(int button)
    {
        if (!validate_focused())
            return;
        if (std::ranges::none_of(sheet.variables, [](const PstVariable& v) { return !v.type.empty(); })) {
            MessageBeep(0);
            SYS_MESSAGE_BOX(
                sheet.context, window(), GetWindowText(window()), MB_OK | MB_ICONEXCLAMATION, pst_module(), 4019);
            return;
        }
        if (pst_save_structure(sheet, window(), button == id_save_as))
            EndDialog(window(), button);
    }

    void cancel_pressed()
    {
        if (!sheet.changed) {
            EndDialog(window(), IDCANCEL);
            return;
        }
        std::string shown;
        if (sheet.structure_name.empty())
            shown = pst_text(4002);
        else if (sheet.painter_id == pst_global_structure)
            shown = sys_format_text(pst_text(4017), {sheet.library, sheet.structure_name});
        else
            shown = sheet.structure_name;
        const int answer = SYS_MESSAGE_BOX(sheet.context, window(), GetWindowText(window()),
            MB_YESNOCANCEL | MB_ICONQUESTION, pst_module(), 4003, {shown});
        const HWND remembered = std::exchange(sheet.focus_before_cancel, {});
        if (answer == IDYES) {
            if (!remembered || validate(remembered))
                PostMessage(window(), WM_COMMAND, id_ok, 0);
        } else if (answer == IDCANCEL) {
            if (remembered)
                validate(remembered);
        } else {
            EndDialog(window(), IDCANCEL);
        }
    }

    bool key(HWND control, int key)
    {
        const int id = GetDlgCtrlID(control);
        const int row = row_of(id);
        const bool combo = row >= 0 && id == id_type + row;
        if (key == VK_ESCAPE) {
            sheet.cancelling = true;
            PostMessage(window(), WM_COMMAND, IDCANCEL, 0);
            return true;
        }
        if (key == VK_RETURN) {
            PostMessage(window(), WM_COMMAND, id_ok, 0);
            return true;
        }
        if (row < 0 || combo || (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT))
            return false;
        if (!validate(control))
            return true;
        const int last = static_cast<int>(sheet.variables.size()) - 1 - sheet.scroll;
        switch (key) {
        case VK_UP:
            if (row == 0)
                scroll(SB_LINEUP, 0);
            focus(id_name + std::max(row - 1, 0));
            break;
        case VK_DOWN:
            if (row == rows - 1)
                scroll(SB_LINEDOWN, 0);
            else if (row + 1 <= last)
                focus(id_name + row + 1);
            break;
        case VK_PRIOR:
            scroll(SB_PAGEUP, 0);
            focus(id_name);
            break;
        default:
            scroll(SB_PAGEDOWN, 0);
            focus(id_name + std::min(rows - 1, static_cast<int>(sheet.variables.size()) - 1 - sheet.scroll));
            break;
        }
        return true;
    }

    static LRESULT control_procedure(HWND control, unsigned message, WPARAM wParam, LPARAM lParam)
    {
        const HWND dialog = GetParent(control);
        auto* self = from_lparam<DefinitionDialog>(dialog_parameter(dialog));
        const auto kept = reinterpret_cast<WNDPROC>(GetProp(control, "pst.procedure"));
        if (self) {
            if (message == WM_KEYDOWN && self->key(control, static_cast<int>(wParam)))
                return 0;
            if (message == WM_CHAR && (wParam == VK_ESCAPE || wParam == VK_RETURN))
                return 0;
            if (message == WM_LBUTTONDOWN) {
                const bool on_cancel = GetDlgCtrlID(control) == IDCANCEL;
                self->sheet.cancelling = on_cancel;
                if (on_cancel)
                    self->sheet.focus_before_cancel = GetFocus();
            }
            // A field is checked as the focus leaves it for another control of the dialog; a box or
            // another window taking the focus is no such move.
            const bool leaves_for_sibling = IsChild(dialog, HWND{static_cast<std::uint16_t>(wParam)});
            if (message == WM_KILLFOCUS && leaves_for_sibling && !self->sheet.refreshing && !self->validate(control))
                return 0;
        }
        return CallWindowProc(kept, control, message, wParam, lParam);
    }

    void subclass(int id)
    {
        const HWND control = item(id);
        if (!control)
            return;
        const WNDPROC kept = subclass_window(control, control_procedure);
        SetProp(control, "pst.procedure", reinterpret_cast<LPARAM>(kept));
    }

    void on_init() override
    {
        sheet.cancelling = sheet.error_pending = sheet.refreshing = false;
        SYS_INIT_DIALOG(sheet.context, window());
        ShowWindow(item(id_unseen), SW_HIDE);
        if (!sheet.structure_name.empty())
            SetWindowText(window(), pst_text(4004));
        for (int r = 0; r < rows; ++r) {
            PST_LOADDATATYPES(item(id_type + r), false);
            SendMessage(item(id_type + r), CB_LIMITTEXT, 40);
            SendMessage(item(id_decimals + r), EM_LIMITTEXT, 2);
            subclass(id_name + r);
            subclass(id_decimals + r);
        }
        for (int id : {int{id_ok}, int{IDCANCEL}, int{id_insert}, int{id_delete}, int{id_save_as}})
            subclass(id);
        if (!pst_load_definition(sheet, window())) {
            PostMessage(window(), WM_COMMAND, IDCANCEL, 0);
            sheet.changed = false;
            return;
        }
        const bool read = sheet.variables.size() > 1;
        enable(id_insert, read);
        enable(id_delete, read);
        sheet.current_row = 0;
        sheet.scroll = 0;
        set_scroll_range();
        fill_rows();
        focus(id_name);
        sheet.changed = false;
    }

    LRESULT on_message(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG:
            on_init();
            return false;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window(), paint);
            draw_marker(dc, sheet.current_row);
            EndPaint(window(), paint);
            return true;
        }
        case WM_VSCROLL:
            if (validate_focused())
                scroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
            return true;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(lParam), lParam);
            return true;
        default:
            return false;
        }
    }

    void command(int id, int code, LPARAM lParam)
    {
        if (id == id_show_message)
            return show_message(LOWORD(lParam), HIWORD(lParam));
        const int row = row_of(id);
        if (row >= 0) {
            if (sheet.refreshing)
                return;
            if (id == id_name + row) {
                if (code == EN_SETFOCUS) {
                    move_marker(row);
                    tidy_blank_row();
                } else if (code == EN_CHANGE) {
                    name_changed(row);
                }
            } else if (id == id_type + row) {
                if (code == CBN_SETFOCUS) {
                    move_marker(row);
                    tidy_blank_row();
                } else if (code == CBN_SELCHANGE) {
                    const int chosen = static_cast<int>(SendMessage(item(id), CB_GETCURSEL));
                    if (chosen >= 0)
                        set_type(row, std::string(pst_data_type_names()[static_cast<std::size_t>(chosen)]));
                } else if (code == CBN_EDITCHANGE) {
                    set_type(row, GetWindowText(item(id)).substr(0, 160));
                }
            } else if (code == EN_SETFOCUS) {
                move_marker(row);
                tidy_blank_row();
            } else if (code == EN_CHANGE) {
                if (PstVariable* variable = variable_at(row)) {
                    sheet.changed = true;
                    const std::string text = text_of(id).substr(0, 4);
                    int value = 0;
                    for (char c : text) {
                        if (c < '0' || c > '9')
                            break;
                        value = value * 10 + (c - '0');
                    }
                    variable->decimals = value;
                }
            }
            return;
        }
        if (sheet.error_pending)
            return;
        switch (id) {
        case id_insert:
            return insert_row();
        case id_delete:
            return delete_row();
        case id_ok:
        case id_save_as:
            return finish(id);
        case IDCANCEL:
            return cancel_pressed();
        case id_help:
            return KV_HelpForDialog(sheet.context, pst_module(), 4018);
        default:
            return;
        }
    }
};

} // namespace

LRESULT PST_LOADDATATYPES(HWND window, bool list)
{
    LRESULT result = 0;
    for (std::string_view name : pst_data_type_names()) {
        const std::string text(name);
        result = SendMessage(window, list ? LB_ADDSTRING : CB_ADDSTRING, 0, to_lparam(text.c_str()));
    }
    return result;
}

void pst_run_definition_dialog(PstSheet& sheet)
{
    DefinitionDialog dialog(sheet);
    const int result = dialog.run(DefinitionDialog::layout(), sheet.sheet_window);
    if (result == IDCANCEL)
        PostMessage(sheet.context->frame, WM_COMMAND, 2001, 0);
    else if (result == id_ok || result == id_save_as)
        PostMessage(sheet.sheet_window, WM_CLOSE, 0, 0);
}

} // namespace kv
