// The messages of the EDIT control, and the functions that reach beyond their 16 bits.
#include "platform/controls/edit_control.h"
#include "platform/user/scroll_bar.h"

namespace kv {
namespace {

constexpr char default_mask = '*';

int position_from(uint16_t packed)
{
    return packed == INT16_MAX || packed == UINT16_MAX ? INT32_MAX : packed;
}

} // namespace

LRESULT EditControl::handle(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (const std::optional<LRESULT> result = answer(message, wParam, lParam))
        return *result;
    if (act_on(message, wParam, lParam))
        return true;
    return handle_input(message, wParam, lParam) ? 0 : Control::handle(message, wParam, lParam);
}

void EditControl::on_create(std::string_view text)
{
    multiline_ = has_style(ES_MULTILINE);
    wraps_ = multiline_ && !has_style(ES_AUTOHSCROLL | WS_HSCROLL);
    mask_ = has_style(ES_PASSWORD) ? default_mask : 0;
    text_.replace(0, text_.size(), in_styled_case(text));
    font_changed();
}

std::optional<LRESULT> EditControl::answer(unsigned message, WPARAM wParam, LPARAM lParam)
{
    const int index = index_from(wParam);
    switch (message) {
    case WM_GETTEXT:
        return answer_get_text(text_.slice(0, text_.size()), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return text_.size();
    case WM_GETDLGCODE:
        return dialog_code(from_lparam<const MSG>(lParam));
    case WM_UNDO:
    case EM_UNDO:
        return undo();
    case EM_CANUNDO:
        return undo_.has_value();
    case EM_GETSEL:
        return MAKELONG(std::min<int>(selection().start, UINT16_MAX), std::min<int>(selection().end, UINT16_MAX));
    case EM_GETMODIFY:
        return modified_;
    case EM_GETLINECOUNT:
        return text_.line_count();
    case EM_LINEINDEX:
        return index >= text_.line_count() ? -1 : text_.line_start(index < 0 ? text_.line_of(caret_) : index);
    case EM_LINEFROMCHAR:
        return text_.line_of(index < 0 ? selection().start : index);
    case EM_LINELENGTH:
        return line_length(index);
    case EM_GETLINE:
        return copy_line(multiline_ ? index : 0, from_lparam<char>(lParam));
    case EM_GETFIRSTVISIBLELINE:
        return top_line_;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(mask_);
    case EM_SCROLL:
    case WM_VSCROLL:
        return MAKELONG(on_scroll(SB_VERT, wParam, lParam), multiline_);
    case WM_HSCROLL:
        return on_scroll(SB_HORZ, wParam, lParam);
    default:
        return std::nullopt;
    }
}

// The messages that have no answer but success.
bool EditControl::act_on(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (lParam)
            on_create(from_lparam<const CREATESTRUCT>(lParam)->lpszName);
        break;
    case WM_SIZE:
        chosen_area_.reset();
        lay_out();
        break;
    case WM_SETREDRAW:
        DefWindowProc(window(), message, wParam, lParam);
        invalidate();
        break;
    case WM_SETTEXT:
        set_text(text_from(lParam));
        break;
    case WM_COPY:
        copy();
        break;
    case WM_CUT:
        if (copy())
            replace(selection(), {}, Origin::user);
        break;
    case WM_CLEAR:
        replace(selection(), {}, Origin::user);
        break;
    case WM_PASTE:
        paste();
        break;
    case EM_REPLACESEL:
        replace(selection(), text_from(lParam), Origin::program);
        break;
    case EM_SETSEL:
        on_set_selection(!multiline_ || wParam == 0, index_from(LOWORD(lParam)), position_from(HIWORD(lParam)));
        break;
    case EM_GETRECT:
        if (lParam)
            *from_lparam<RECT>(lParam) = area_;
        break;
    case EM_SETRECT:
    case EM_SETRECTNP:
        chosen_area_ = lParam ? std::optional(*from_lparam<const RECT>(lParam)) : std::nullopt;
        lay_out();
        break;
    case EM_LINESCROLL:
        scroll_to(top_line_ + MAKEPOINT(lParam).x, left_edge_ + MAKEPOINT(lParam).y * cell_.average_width);
        break;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        break;
    case EM_LIMITTEXT:
        limit_ = wParam;
        break;
    case EM_SETTABSTOPS:
        tab_stops_ = tab_stops_from(wParam, lParam, cell_.average_width);
        lay_out();
        break;
    case EM_SETPASSWORDCHAR:
        mask_ = static_cast<char>(wParam);
        lay_out();
        break;
    case EM_EMPTYUNDOBUFFER:
        undo_.reset();
        break;
    case EM_SETREADONLY:
        SetWindowLong(window(), GWL_STYLE, wParam ? style() | ES_READONLY : style() & ~ES_READONLY);
        break;
    default:
        return false;
    }
    return true;
}

void EditControl::on_set_selection(bool scroll, int anchor, int caret)
{
    if (anchor < 0)
        select(caret_, caret_);
    else
        select(position_from(anchor), caret);
    if (scroll)
        scroll_to_caret();
}

// For -1, what the lines of the selection hold outside it.
int EditControl::line_length(int position) const
{
    const EditSelection range = position < 0 && multiline_ ? selection() : EditSelection{position, position};
    if (range.start > text_.size())
        return 0;
    const int whole = text_.line_end(text_.line_of(range.end)) - text_.line_start(text_.line_of(range.start));
    return std::max(0, whole - (range.end - range.start));
}

// Adds no terminator.
int EditControl::copy_line(int line, char* buffer) const
{
    if (!buffer || line < 0 || line >= text_.line_count())
        return 0;
    uint16_t room = 0;
    std::memcpy(&room, buffer, sizeof room);
    return static_cast<int>(text_.slice(text_.line_start(line), text_.line_end(line)).copy(buffer, room));
}

EditSelection edit_selection(HWND edit)
{
    const auto control = window_record<EditControl>(edit);
    return control ? control->selection() : EditSelection{};
}

void edit_select(HWND edit, int anchor, int caret)
{
    if (const auto control = window_record<EditControl>(edit)) {
        control->select(anchor, caret);
        control->scroll_to_caret();
    }
}

int edit_line_from_position(HWND edit, int position)
{
    const auto control = window_record<EditControl>(edit);
    return control ? control->text().line_of(position) : 0;
}

std::string edit_line_text(HWND edit, int line)
{
    const auto control = window_record<EditControl>(edit);
    if (!control || line < 0 || line >= control->text().line_count())
        return {};
    const EditText& text = control->text();
    return text.slice(text.line_start(line), text.line_end(line));
}

std::string edit_text(HWND edit)
{
    const auto control = window_record<EditControl>(edit);
    return control ? control->text().slice(0, control->text().size()) : std::string();
}

void edit_replace_selection(HWND edit, std::string_view text)
{
    SendMessage(edit, EM_REPLACESEL, 0, to_lparam(std::string(text).c_str()));
}

} // namespace kv
