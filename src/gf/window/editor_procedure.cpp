// The procedure that every editor is subclassed with. It hands the keys that move between cells to the Gridform,
// works the drop-down, and tells the Gridform's parent of keys and clicks as the Gridform itself would.
#include "gf/expr/evaluate.h"
#include "gf/window/dropdown.h"
#include "gf/window/input.h"
#include "platform/controls/edit.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"

namespace kv {
namespace {

struct BaseProcedure {
    WNDPROC procedure = nullptr;
};

class EditorMessage {
public:
    EditorMessage(GfInstance& instance, WNDPROC base, const MSG& message)
        : instance_(instance)
        , view_(*instance.view)
        , base_(base)
        , message_(message)
    {
    }

    LRESULT handle()
    {
        switch (message_.message) {
        case WM_GETDLGCODE:
            return gf_dialog_code(instance_, from_lparam<const MSG>(message_.lParam)) | DLGC_WANTARROWS
                | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            return on_key_down();
        case WM_CHAR:
            return on_character();
        case WM_SYSKEYDOWN:
            return (key() == VK_UP || key() == VK_DOWN) && gf_toggle_dropdown(instance_) ? 0 : pass_on();
        case WM_SYSCHAR:
            return gf_on_syschar(instance_, message_.hwnd, message_.wParam, message_.lParam);
        case WM_SYSCOMMAND:
            return std::exchange(view_.alt_key_consumed, false) ? 0 : pass_on();
        case WM_SETFOCUS:
            return on_set_focus();
        case WM_KILLFOCUS:
            gf_on_kill_focus(instance_, HWND{message_.wParam});
            return pass_on();
        case WM_LBUTTONDOWN:
            return follows_click_on_cell() ? on_double_click() : pass_on();
        case WM_LBUTTONDBLCLK:
            return on_double_click();
        case WM_RBUTTONDOWN:
            send_mouse_to_gridform(WM_RBUTTONDOWN);
            return pass_on();
        case WM_RBUTTONUP:
            return gf_notify_parent(instance_, GFN_RBUTTONUP) ? 0 : pass_on();
        case WM_RBUTTONDBLCLK:
            return gf_notify_parent(instance_, GFN_RBUTTONDBLCLK) ? 0 : pass_on();
        case WM_MOUSEWHEEL:
            return IsWindowVisible(gf_current_dropdown_window(instance_))
                ? send_to(gf_current_dropdown_window(instance_))
                : pass_on();
        default:
            return pass_on();
        }
    }

private:
    int key() const { return message_.wParam; }
    LRESULT send_to(HWND window) const { return SendMessage(window, message_.message, key(), message_.lParam); }

    LRESULT pass_on() const
    {
        return IsWindow(message_.hwnd) ? CallWindowProc(base_, message_.hwnd, message_.message, key(), message_.lParam)
                                       : 0;
    }

    LRESULT send_mouse_to_gridform(unsigned number) const
    {
        const POINT point = map_point(message_.hwnd, instance_.window, MAKEPOINT(message_.lParam));
        return SendMessage(instance_.window, number, message_.wParam, MAKELONG(point.x, point.y));
    }

    // A string in a cell that is, or can grow, taller than two lines.
    bool has_room_for_lines()
    {
        const std::optional<GfCurrentCell> cell = gf_current_cell(instance_);
        if (!cell || !cell->editor->is(GfEditKind::Edit) || instance_.data->query_mode
            || instance_.table.column(cell->object.column_id).type != GfType::String)
            return false;
        const GfEvalRowScope scope(instance_, cell->row);
        const int line_height = gf_object_font(instance_, cell->object).line_height;
        return cell->object.height_autosize || gf_object_rect(instance_, cell->object).height() > 2 * line_height;
    }

    bool leaves_text(int direction) const
    {
        const GfEditorRef editor = gf_current_editor(instance_);
        if (editor && editor->drops_down())
            return false;
        const int line = edit_line_from_position(message_.hwnd, edit_selection(message_.hwnd).start);
        return direction < 0 ? line == 0 : line + 1 >= SendMessage(message_.hwnd, EM_GETLINECOUNT);
    }

    bool is_for_gridform()
    {
        switch (key()) {
        case VK_TAB:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
            return true;
        case VK_HOME:
        case VK_END:
            return is_key_down(VK_CONTROL);
        case VK_RETURN:
            return !has_room_for_lines();
        case VK_UP:
        case VK_DOWN:
            return leaves_text(key() == VK_UP ? -1 : 1);
        default:
            return false;
        }
    }

    LRESULT on_key_down()
    {
        view_.editing->enter_kept = false;
        if (key() == VK_ESCAPE || key() == VK_RETURN)
            gf_close_dropdown(instance_);
        if (is_for_gridform())
            return send_to(instance_.window);
        if ((key() == VK_UP || key() == VK_DOWN) && gf_step_dropdown(instance_, key() == VK_UP ? -1 : 1))
            return 0;
        if (key() == VK_RETURN && gf_notify_parent(instance_, GFN_PROCESSENTER))
            return 0;
        if (gf_notify_parent(instance_, GFN_KEY) || (key() == VK_F4 && gf_toggle_dropdown(instance_)))
            return 0;
        view_.editing->enter_kept = key() == VK_RETURN;
        return pass_on();
    }

    LRESULT on_character()
    {
        const bool was_a_move =
            key() == VK_TAB || key() == VK_ESCAPE || (key() == VK_RETURN && !view_.editing->enter_kept);
        return was_a_move ? 0 : pass_on();
    }

    LRESULT on_set_focus()
    {
        const LRESULT answer = pass_on();
        if (!std::exchange(view_.has_focus, true))
            gf_redraw_focus_marks(instance_);
        return answer;
    }

    // The first click of the two made the cell current, and so went to the Gridform.
    bool follows_click_on_cell()
    {
        const uint32_t first_click = std::exchange(view_.clicked_time, 0);
        const uint32_t elapsed = GetMessageTime() - first_click;
        return first_click != 0 && elapsed != 0 && elapsed <= GetDoubleClickTime();
    }

    // A drop-down is worked by the Gridform's handler, and would otherwise be toggled twice.
    LRESULT on_double_click()
    {
        const GfEditorRef editor = gf_current_editor(instance_);
        if (editor && (!editor->drops_down() || editor->style.allow_edit)) {
            CallWindowProc(base_, message_.hwnd, WM_LBUTTONDBLCLK, message_.wParam, message_.lParam);
            gf_escape_if_destroyed(instance_);
        }
        return send_mouse_to_gridform(WM_LBUTTONDBLCLK);
    }

    GfInstance& instance_;
    GfWindowState& view_;
    WNDPROC base_;
    MSG message_;
};

} // namespace

void gf_subclass_editor(HWND window)
{
    const auto base = std::make_shared<BaseProcedure>();
    set_window_record(window, base);
    base->procedure = subclass_window(window, GFWINPROCEDIT);
}

LRESULT GFWINPROCEDIT(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto base = window_record<BaseProcedure>(window);
    if (!base)
        return DefWindowProc(window, message, wParam, lParam);
    const HWND gridform = GetParent(window);
    if (!gf_instance_of(gridform))
        return CallWindowProc(base->procedure, window, message, wParam, lParam);
    return gf_guarded(gridform, [&](GfInstance& instance) {
        const MSG whole{.hwnd = window, .message = message, .wParam = wParam, .lParam = lParam};
        return EditorMessage(instance, base->procedure, whole).handle();
    });
}

} // namespace kv
