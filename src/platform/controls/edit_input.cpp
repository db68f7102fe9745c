// The edit's keyboard, mouse and focus. Cutting, pasting and undoing by key are sent as their
// messages, so that a subclass can take them over.
#include "platform/controls/edit_control.h"
#include "platform/user/input.h"

namespace kv {
namespace {

constexpr char control_character(char letter)
{
    return static_cast<char>(letter - 'A' + 1);
}

constexpr std::pair<char, unsigned> shortcuts[] = {
    {control_character('C'), WM_COPY},
    {control_character('V'), WM_PASTE},
    {control_character('X'), WM_CUT},
    {control_character('Z'), EM_UNDO},
};

constexpr char rub_out = 0x7F;

} // namespace

bool EditControl::handle_input(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        on_focus(message == WM_SETFOCUS);
        return true;
    case WM_KEYDOWN:
        on_key(wParam);
        return true;
    case WM_CHAR:
        on_character(static_cast<char>(wParam));
        return true;
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK)
            SendMessage(window(), EM_UNDO);
        return wParam == VK_BACK;
    case WM_SYSCHAR:
        return wParam == VK_BACK;
    case WM_LBUTTONDOWN:
        on_mouse_down(MAKEPOINT(lParam), wParam & MK_SHIFT);
        return true;
    case WM_LBUTTONDBLCLK: {
        const auto [start, end] = text_.word_around(position_at(MAKEPOINT(lParam)));
        select(start, end);
        return true;
    }
    case WM_MOUSEMOVE:
        if (dragging_ && GetCapture() == window())
            move_caret(position_at(MAKEPOINT(lParam)), true);
        return true;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        dragging_ = false;
        end_drag();
        return true;
    case WM_MOUSEWHEEL: {
        const bool scrolls = last_top_line() > 0;
        if (scrolls)
            scroll_to(top_line_ + static_cast<int16_t>(wParam), left_edge_);
        return scrolls;
    }
    default:
        return false;
    }
}

// In a dialog Enter and Tab belong to the dialog, unless Ctrl is held or the style asks for Enter.
unsigned EditControl::dialog_code(const MSG* pending) const
{
    const unsigned usual = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!multiline_)
        return usual | DLGC_HASSETSEL;
    const int key = pending && (pending->message == WM_KEYDOWN || pending->message == WM_CHAR) ? pending->wParam : 0;
    const bool with_control = is_key_down(VK_CONTROL);
    const bool wanted =
        (key == VK_RETURN && (with_control || has_style(ES_WANTRETURN))) || (key == VK_TAB && with_control);
    return wanted ? usual | DLGC_WANTMESSAGE : usual;
}

void EditControl::on_key(int key)
{
    const bool shift = is_key_down(VK_SHIFT);
    const bool control = is_key_down(VK_CONTROL);
    if (const std::optional<int> destination = destination_of(key)) {
        move_caret(*destination, shift);
    } else if (key == VK_UP || key == VK_DOWN) {
        move_by_lines(key == VK_UP ? -1 : 1);
    } else if (key == VK_PRIOR || key == VK_NEXT) {
        const int lines = std::max(1, visible_lines() - 1) * (key == VK_PRIOR ? -1 : 1);
        scroll_to(top_line_ + lines, left_edge_);
        move_by_lines(lines);
    } else if (key == VK_DELETE && shift && anchor_ != caret_) {
        SendMessage(window(), WM_CUT);
    } else if (key == VK_DELETE) {
        erase(1);
    } else if (key == VK_INSERT && shift != control) {
        SendMessage(window(), shift ? WM_PASTE : WM_COPY);
    } else if (key == VK_TAB && control && multiline_) {
        on_character('\t');
    }
}

std::optional<int> EditControl::destination_of(int key) const
{
    const bool control = is_key_down(VK_CONTROL);
    const int line = text_.line_of(caret_);
    if (key == VK_HOME)
        return control ? 0 : text_.line_start(line);
    if (key == VK_END)
        return control ? text_.size() : text_.position_at(line, INT32_MAX);
    if (key != VK_LEFT && key != VK_RIGHT)
        return std::nullopt;

    const int direction = key == VK_LEFT ? -1 : 1;
    if (control)
        return text_.word_step(caret_, direction);
    if (anchor_ != caret_ && !is_key_down(VK_SHIFT))
        return direction < 0 ? selection().start : selection().end;
    return text_.step(caret_, direction);
}

void EditControl::move_by_lines(int lines)
{
    if (!multiline_)
        return;
    const int from = text_.line_of(caret_);
    const int to = std::clamp(from + lines, 0, text_.line_count() - 1);
    const int goal = goal_x_.value_or(point_of(from, caret_).x + left_edge_);
    const int line_left = point_of(to, 0).x + left_edge_;
    move_caret(text_.position_at(to, goal - line_left), is_key_down(VK_SHIFT));
    goal_x_ = goal;
}

void EditControl::on_character(char character)
{
    const auto shortcut = std::ranges::find(shortcuts, character, &std::pair<char, unsigned>::first);
    const bool printable = static_cast<unsigned char>(character) >= ' ' && character != rub_out;
    if (shortcut != std::end(shortcuts))
        SendMessage(window(), shortcut->second);
    else if (character == control_character('A'))
        select(0, text_.size());
    else if (character == '\b')
        erase(-1);
    else if (multiline_ && (character == '\r' || character == '\n'))
        replace(selection(), "\r\n", Origin::typing);
    else if (printable || (multiline_ && character == '\t'))
        replace(selection(), {&character, 1}, Origin::typing);
}

void EditControl::move_caret(int position, bool extend)
{
    select(extend ? anchor_ : position, position);
    scroll_to_caret();
}

void EditControl::select(int anchor, int caret)
{
    anchor = std::clamp(anchor, 0, text_.size());
    caret = std::clamp(caret, 0, text_.size());
    goal_x_.reset();
    if (anchor == anchor_ && caret == caret_)
        return;
    const auto invalidate_between = [this](int a, int b) {
        if (a != b)
            invalidate_lines(text_.line_of(std::min(a, b)), text_.line_of(std::max(a, b)));
    };
    if (anchor == anchor_) {
        invalidate_between(caret, caret_);
    } else {
        invalidate_between(anchor_, caret_);
        invalidate_between(anchor, caret);
    }
    anchor_ = anchor;
    caret_ = caret;
    if (undo_)
        undo_->open = false;
    place_caret();
}

// The caret goes where the click was even if those who hear of the focus select something.
void EditControl::on_mouse_down(POINT point, bool extend)
{
    if (!focused_)
        SetFocus(window());
    if (GetFocus() != window())
        return;
    move_caret(position_at(point), extend);
    dragging_ = true;
    begin_drag();
}

void EditControl::on_focus(bool gained)
{
    focused_ = gained;
    if (gained) {
        create_caret();
    } else {
        DestroyCaret();
        dragging_ = false;
        end_drag();
    }
    if (anchor_ != caret_)
        invalidate();
    notify_parent(window(), gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

} // namespace kv
