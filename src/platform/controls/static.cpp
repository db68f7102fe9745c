// The STATIC control.
#include "platform/user/control_messages.h"

#include "platform/controls/control.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text_out.h"
#include "platform/user/look.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"

#include <utility>

namespace kv {
namespace {

// Black, grey and white, for rectangles and for frames.
constexpr int shade_colors[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};

// The low bits of the style choose what is painted. The text stays with the window and is read
// back when needed; only the icon is kept here. Creation and a new text both go through
// load_named_icon, which may replace that icon and resize the window to it.
class Static final : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CREATE:
            load_named_icon();
            return 0;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_SETTEXT:
            return on_set_text(lParam);
        case STM_SETICON:
            return set_icon(HICON{wParam}).value;
        case STM_GETICON:
            return icon_.value;
        default:
            return Control::handle(message, wParam, lParam);
        }
    }

private:
    // The mask drops flags such as SS_NOPREFIX: 0x82 gives 0x02, SS_RIGHT.
    uint32_t type() const { return style() & static_type_mask; }

    // A label often tells of work in progress, during which no message is taken; so it shows at once.
    LRESULT on_set_text(LPARAM text)
    {
        // The text must be stored first, because load_named_icon reads it back from the window.
        DefWindowProc(window(), WM_SETTEXT, 0, text);
        load_named_icon();
        invalidate();
        UpdateWindow(window());
        return true;
    }

    void load_named_icon()
    {
        if (type() != SS_ICON)
            return;
        const std::string name = GetWindowText(window());
        // The icon is looked up in the window's own module first, then among the system's. If
        // neither has it, the previous icon stays.
        const HICON own = LoadIcon(HINSTANCE{GetWindowWord(window(), GWW_HINSTANCE)}, name);
        if (const HICON icon = own ? own : LoadIcon({}, name))
            set_icon(icon);
    }

    HICON set_icon(HICON icon)
    {
        // A handle without an image leaves the size alone but still replaces the icon.
        if (const IconImage* image = icon_image(icon)) {
            const SIZE size = image->picture.size();
            SetWindowPos(window(), {}, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        invalidate();
        // The caller gets the previous icon back; it is not destroyed here.
        return std::exchange(icon_, icon);
    }

    unsigned text_format() const
    {
        const unsigned prefix = has_style(SS_NOPREFIX) ? DT_NOPREFIX : 0;
        switch (type()) {
        case SS_CENTER:
            return prefix | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_RIGHT:
            return prefix | DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
        case SS_SIMPLE:
            return prefix | DT_SINGLELINE;
        // Without DT_SINGLELINE, line breaks in the text still count; only wrapping is off.
        case SS_LEFTNOWORDWRAP:
            return prefix | DT_EXPANDTABS;
        default:
            return prefix | DT_WORDBREAK | DT_EXPANDTABS;
        }
    }

    void paint(HDC dc, const RECT&) override
    {
        // Asked for whatever the kind, though only icons and labels are painted with this brush.
        const HBRUSH background = control_brush(window(), dc, CTLCOLOR_STATIC);
        const uint32_t kind = type();
        // The styles are consecutive and in the order of shade_colors: SS_GRAYRECT is 5 - 4 = 1,
        // COLOR_BTNSHADOW. Frames work the same way from SS_BLACKFRAME.
        if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) {
            fill_solid(dc, client(), GetSysColor(shade_colors[kind - SS_BLACKRECT]));
        } else if (kind >= SS_BLACKFRAME && kind <= SS_WHITEFRAME) {
            frame_solid(dc, client(), GetSysColor(shade_colors[kind - SS_BLACKFRAME]));
        } else {
            FillRect(dc, client(), background);
            if (kind == SS_ICON)
                DrawIcon(dc, 0, 0, icon_);
            else
                draw_label(dc, GetWindowText(window()), client(), text_format(), is_enabled());
        }
    }

    HICON icon_;
};

} // namespace

LRESULT static_procedure(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return control_procedure<Static>(window, message, wParam, lParam);
}

} // namespace kv
