// The static pane keeps only its text and font. It is shown only as the current editor, so its drop-down is the
// Gridform's current one.
#include "gf/window/static_pane.h"

#include "gf/definition/services.h"
#include "gf/window/dropdown.h"
#include "platform/controls/control.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

namespace kv {
namespace {

// Draws the text of a drop-down cell and passes clicks and typed characters on to the Gridform
// that is its parent. The control keeps no state of its own: text, focus and the drop-down's
// visibility are asked for at each paint. Messages it does not treat itself go to the base
// control.
class GfStaticPane : public Control {
public:
    using Control::Control;

    LRESULT handle(unsigned message, WPARAM wParam, LPARAM lParam) override
    {
        // Text and focus both decide how the pane looks, so a change of either needs a repaint.
        if (message == WM_SETTEXT || message == WM_SETFOCUS || message == WM_KILLFOCUS)
            invalidate();
        // Space and the control characters below it, such as Tab, Enter and Escape, are not part
        // of a search and take the base control's path.
        if (message != WM_LBUTTONDOWN && (message != WM_CHAR || wParam <= ' '))
            return Control::handle(message, wParam, lParam);
        return gf_guarded(GetParent(window()), [&](GfInstance& instance) {
            if (message == WM_CHAR) {
                gf_dropdown_type_ahead(instance, static_cast<char>(wParam));
            } else {
                gf_focus_editor(instance);
                gf_toggle_dropdown(instance);
            }
            return 0;
        });
    }

private:
    // While the drop-down is open, the highlight is in there.
    bool is_highlighted() const
    {
        const GfHandle instance = gf_instance_of(GetParent(window()));
        return instance && GetFocus() == window() && !IsWindowVisible(gf_current_dropdown_window(*instance));
    }

    void paint(HDC dc, const RECT&) override
    {
        // Comes before the fill, which reads the background colour from the device context.
        control_brush(window(), dc, CTLCOLOR_STATIC);
        const std::string text = GetWindowText(window());
        // An empty text gets neither highlight nor focus rectangle, even with the focus.
        const bool highlighted = !text.empty() && is_highlighted();
        fill_color(dc, client(), highlighted ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc));
        if (highlighted)
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        const Selected use_font{dc, font()};
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text, client().moved(1, 0), DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
        if (highlighted)
            DrawFocusRect(dc, client());
    }
};

} // namespace

LRESULT GFWINPROCSTATIC(HWND window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    return control_procedure<GfStaticPane>(window, message, wParam, lParam);
}

void gf_register_static_pane()
{
    RegisterClass({.lpfnWndProc = GFWINPROCSTATIC,
        .hInstance = gf_module(),
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(gf_static_pane_class)});
}

} // namespace kv
