// What the standard controls share. Each window has one Control, which its procedure keeps alive for
// the length of a message; so a notification may destroy the window, and what follows it merely
// works on a stale handle. A notification may also change the control, so nothing is held across one.
#pragma once

#include "platform/user/window.h"

namespace kv {

class Control {
public:
    explicit Control(HWND window)
        : window_(window)
    {
    }
    virtual ~Control() = default;

    // Answers what all controls answer alike, and passes on the rest.
    virtual LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam);

    HWND window() const { return window_; }

protected:
    struct FontCell {
        int height = 1;
        int average_width = 1;
    };

    virtual void paint(HDC dc, const RECT& area) = 0;
    virtual void font_changed() {}

    uint32_t style() const { return window_style(window_); }
    bool has_style(uint32_t bits) const { return (style() & bits) != 0; }
    bool is_enabled() const { return !has_style(WS_DISABLED); }
    RECT client() const { return GetClientRect(window_); }
    HFONT font() const;
    FontCell font_cell() const;
    void invalidate() const;
    void invalidate(const RECT& area) const;

    // Shows `position` of 0..`last`. With nothing to scroll the bar is disabled if it `stays`, else hidden.
    void set_scroll_bar(int bar, int position, int last, bool stays) const;
    // Where a scroll message takes something that is at `position`.
    int scrolled_position(int bar, int code, LPARAM detail, int position, int line, int page) const;

    // While a drag lasts, the pointer's place comes again as WM_MOUSEMOVE at a steady rate, so that
    // holding it outside goes on scrolling.
    void begin_drag() const;
    void end_drag() const;

private:
    HWND window_;
    HFONT font_;
};

template <typename Kind>
LRESULT control_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Kind> control = window_record<Kind>(window);
    if (!control) {
        if (!IsWindow(window))
            return 0;
        control = std::make_shared<Kind>(window);
        set_window_record(window, control);
    }
    return control->handle(message, wParam, lParam);
}

// An index in wParam, where 0xFFFF is -1.
constexpr int index_from(WPARAM wParam)
{
    return wParam == UINT16_MAX ? -1 : wParam;
}

// A null pointer is the empty text.
std::string text_from(LPARAM lParam);
// Copies to a buffer that has room for the text and a terminator, and gives the length.
LRESULT copy_text_to(LPARAM buffer, std::string_view text);
// From dialog units to pixels.
std::vector<int> tab_stops_from(WPARAM count, LPARAM stops, int average_width);

LRESULT button_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
LRESULT static_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

} // namespace kv
