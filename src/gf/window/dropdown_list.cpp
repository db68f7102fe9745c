// The pop-up list: its strings, its scrolling, and picking by a press, a drag and a release.
#include "gf/window/dropdown_list.h"

#include "gf/definition/services.h"
#include "platform/controls/control.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/kernel/text.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/scroll_bar.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace kv {
namespace {

constexpr unsigned tracking_timer = 2;
constexpr unsigned tracking_milliseconds = 100;
constexpr int none = -1;

class GfListBox : public Control {
public:
    using Control::Control;

    void attach(HWND gridform, int editor_id, const GfEditStyle& style)
    {
        gridform_ = gridform;
        editor_id_ = editor_id;
        sorted_ = style.sorted;
        keep_open_ = style.show_list;
        has_scroll_bar_ = style.vscroll_bar;
        font_changed();
    }

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= GFLB_ADD && message <= GFLB_SHOW_INDEX)
            return answer(message, index_from(wParam), lParam);
        switch (message) {
        case WM_ACTIVATE:
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_SIZE:
            show_index(selection_);
            return 0;
        case WM_VSCROLL:
            scroll_to(scrolled_position(SB_VERT, wParam, lParam, top_, 1, page()));
            return 0;
        case WM_MOUSEWHEEL:
            scroll_to(top_ + static_cast<int16_t>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            SetCapture(window());
            SetTimer(window(), tracking_timer, tracking_milliseconds);
            [[fallthrough]];
        case WM_MOUSEMOVE:
            track(MAKEPOINT(lParam));
            return 0;
        case WM_TIMER:
            track(map_point({}, window(), GetCursorPos()));
            return 0;
        case WM_LBUTTONUP:
            on_release();
            return 0;
        default:
            return Control::handle(message, wParam, lParam);
        }
    }

private:
    int count() const { return static_cast<int>(strings_.size()); }
    int page() const { return std::max(client().height() / line_height_, 1); }

    LRESULT answer(unsigned message, int index, LPARAM lParam)
    {
        switch (message) {
        case GFLB_ADD:
            strings_.push_back(text_from(lParam));
            scroll_to(top_);
            return count() - 1;
        case GFLB_FIND_EXACT:
            return find(index, [text = text_from(lParam)](const std::string& s) { return !text.empty() && s == text; });
        case GFLB_GET_COUNT:
            return count();
        case GFLB_GET_SELECTION:
            return selection_;
        case GFLB_GET_SELECTED_TEXT:
            return lParam && selection_ != none ? std::ssize(*from_lparam<std::string>(lParam) = strings_[selection_])
                                                : none;
        case GFLB_RESET:
            strings_.clear();
            return select(none);
        case GFLB_SET_SELECTION:
            return select(index);
        case GFLB_END_FILLING:
            if (sorted_)
                std::ranges::sort(strings_, [](const auto& a, const auto& b) { return lstrcmp(a, b) < 0; });
            return 0;
        case GFLB_FIND_LETTER:
            return find_letter(static_cast<char>(index));
        case GFLB_FIND_PREFIX:
            return find_prefix(index, text_from(lParam));
        default:
            return show_index(index);
        }
    }

    template <typename Test>
    int find(int start, Test matches) const
    {
        const auto found = std::find_if(strings_.begin() + std::clamp(start, 0, count()), strings_.end(), matches);
        return found == strings_.end() ? none : static_cast<int>(found - strings_.begin());
    }

    int find_letter(char letter) const
    {
        const auto starts_with_it = [&](const std::string& s) { return starts_with_ignoring_case(s, {&letter, 1}); };
        const int later = find(selection_ + 1, starts_with_it);
        return later != none ? later : find(0, starts_with_it);
    }

    int find_prefix(int start, const std::string& text)
    {
        const int index = find(start, [&](const std::string& s) { return starts_with_ignoring_case(s, text); });
        selection_ = index != none && strings_[index] == text ? index : none;
        invalidate();
        return index;
    }

    int select(int index)
    {
        if (index >= count())
            return none;
        selection_ = index;
        return show_index(index);
    }

    int show_index(int index)
    {
        if (index >= count())
            return none;
        scroll_to(index < 0 ? 0 : std::clamp(top_, index + 1 - page(), index));
        return 0;
    }

    void scroll_to(int top)
    {
        const int last = std::max(count() - page(), 0);
        top_ = std::clamp(top, 0, last);
        if (has_scroll_bar_)
            set_scroll_bar(SB_VERT, top_, last, false);
        invalidate();
    }

    // Above or below the list the selection moves on by one line at a time.
    void track(POINT point)
    {
        if (GetCapture() != window() || count() == 0)
            return;
        const int line = point.y < 0 ? -1 : std::min(point.y / line_height_, page());
        select(std::clamp(top_ + line, 0, count() - 1));
    }

    void on_release()
    {
        KillTimer(window(), tracking_timer);
        if (GetCapture() != window())
            return;
        ReleaseCapture();
        if (!keep_open_)
            ShowWindow(window(), SW_HIDE);
        SendMessage(gridform_, WM_COMMAND, editor_id_, MAKELONG(window().value, GFLBN_PICKED));
    }

    void font_changed() override
    {
        line_height_ = font_cell().height + 1;
        show_index(selection_);
    }

    void paint(HDC dc, const RECT& area) override
    {
        const HBRUSH brush{
            LOWORD(SendMessage(gridform_, WM_CTLCOLOR, dc.value, MAKELONG(window().value, CTLCOLOR_LISTBOX)))};
        FillRect(dc, area, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
        const Selected use_font{dc, font()};
        const COLORREF plain = GetTextColor(dc);
        SetBkMode(dc, TRANSPARENT);
        for (int index = top_; index < std::min(count(), top_ + page() + 1); ++index) {
            const RECT line = RECT::at({0, (index - top_) * line_height_}, {client().width(), line_height_});
            if (index == selection_)
                fill_color(dc, line, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, index == selection_ ? GetSysColor(COLOR_HIGHLIGHTTEXT) : plain);
            DrawText(dc, strings_[index], line.moved(1, 0), DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
        }
    }

    HWND gridform_;
    int editor_id_ = 0;
    bool sorted_ = false;
    bool keep_open_ = false;
    bool has_scroll_bar_ = false;
    std::vector<std::string> strings_;
    int selection_ = none;
    int top_ = 0;
    int line_height_ = 1;
};

} // namespace

LRESULT GFWINPROCLISTBOX(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return control_procedure<GfListBox>(window, message, wParam, lParam);
}

HWND gf_create_dropdown_list(HWND gridform, int editor_id, const GfEditStyle& style)
{
    RegisterClass({.lpfnWndProc = GFWINPROCLISTBOX,
        .hInstance = gf_module(),
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(gf_list_class)});
    const HWND list = CreateWindow(gf_list_class, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, gridform);
    if (const auto box = window_record<GfListBox>(list))
        box->attach(gridform, editor_id, style);
    return list;
}

GfText gf_list_selected_text(HWND list)
{
    std::string text;
    return SendMessage(list, GFLB_GET_SELECTED_TEXT, 0, to_lparam(&text)) < 0 ? GfText() : text;
}

} // namespace kv
