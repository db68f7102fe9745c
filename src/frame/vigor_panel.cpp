// The Vigor Panel (File ▸ Vigor Panel, Ctrl+P): every painter of the installation as a big button with
// its picture and name, whether or not the painter bar shows it. Choosing one closes the panel and
// opens that painter, as its button on the bar does. It is greyed while an application runs.
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/registry.h"
#include "frame/services.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/scoped.h"
#include "platform/gdi/text_out.h"
#include "platform/user/control_messages.h"
#include "platform/user/dialog.h"
#include "platform/user/dialog_template.h"
#include "platform/user/look.h"
#include "platform/user/owner_draw.h"
#include "platform/user/window.h"
#include "rtfunc/toolbars/toolbar.h"

#include <algorithm>
#include <cctype>

namespace kv {
namespace {

constexpr int columns = 4;
constexpr int button_width = 76;
constexpr int button_height = 52;
constexpr int picture_size = 16;
constexpr std::string_view state_property = "KVVIGOR";

struct Panel {
    const SysPainterContext* context = nullptr;
    std::vector<SysPainterButton> painters;
};

const SysPainterButton* button_of(HWND dialog, int command)
{
    const auto* panel = from_lparam<Panel>(GetProp(dialog, state_property));
    if (!panel)
        return nullptr;
    const auto found = std::ranges::find(panel->painters, command, &SysPainterButton::command);
    return found == panel->painters.end() ? nullptr : &*found;
}

// A painter's button: its picture above its name, raised, or pressed while held.
void draw_painter_button(const DRAWITEMSTRUCT& item, const SysPainterButton& painter)
{
    const HDC dc = item.hDC;
    const bool pressed = item.itemState & ODS_SELECTED;
    const int shift = pressed ? 1 : 0;
    const RECT face = draw_button_face(dc, item.rcItem, pressed);
    FN_TOOLITEMDRAWSTOCK(
        dc, (face.left + face.right - picture_size) / 2 + shift, face.top + 6 + shift, painter.picture);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const RECT caption{face.left, face.top + 6 + picture_size + 4 + shift, face.right + shift, face.bottom};
    DrawText(dc, GetWindowText(item.hwndItem), caption, DT_CENTER | DT_TOP | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, {face.left + 2, face.top + 2, face.right - 2, face.bottom - 2});
}

LRESULT panel_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetProp(dialog, state_property, lParam);
        SYS_INIT_DIALOG(from_lparam<Panel>(lParam)->context, dialog);
        return 1;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!item || item->CtlType != ODT_BUTTON)
            return 0;
        if (const SysPainterButton* painter = button_of(dialog, item->CtlID))
            draw_painter_button(*item, *painter);
        return 1;
    }
    case WM_COMMAND: {
        const int control = LOWORD(wParam);
        if (control == IDCANCEL || button_of(dialog, control))
            EndDialog(dialog, control);
        return 1;
    }
    case WM_DESTROY:
        RemoveProp(dialog, state_property);
        return 0;
    default:
        return 0;
    }
}

// A name with a mnemonic that no button before it has taken: its first free letter.
std::string with_mnemonic(std::string_view label, std::string& taken)
{
    for (std::size_t at = 0; at < label.size(); ++at) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(label[at])));
        if (std::isalnum(static_cast<unsigned char>(letter)) && taken.find(letter) == std::string::npos) {
            taken += letter;
            return std::string(label.substr(0, at)) + "&" + std::string(label.substr(at));
        }
    }
    return std::string(label);
}

DialogTemplate panel_template(const std::vector<SysPainterButton>& painters)
{
    std::string taken = "c"; // Cancel's
    std::vector<dlg::Items> rows;
    for (std::size_t at = 0; at < painters.size(); ++at) {
        if (at % columns == 0)
            rows.emplace_back();
        const SysPainterButton& painter = painters[at];
        rows.back().push_back(dlg::button(painter.command, with_mnemonic(painter.label, taken))
                .with(BS_OWNERDRAW)
                .pixels(button_width, button_height));
    }
    const DialogItem buttons = rows.empty() ? dlg::label("No painter is installed.") : dlg::grid(std::move(rows));
    return {"Vigor Panel", dlg::above_buttons(buttons, {dlg::cancel()})};
}

} // namespace

int sys_vigor_panel(SysPainterContext& context)
{
    Panel panel{&context, sys_painter_buttons()};
    const int chosen =
        DialogBoxIndirectParam(panel_template(panel.painters), context.frame, panel_procedure, to_lparam(&panel));
    return chosen == IDCANCEL || !sys_find_painter_button(chosen) ? 0 : chosen;
}

void sys_open_from_vigor_panel(SysPainterContext& context)
{
    const auto frame = sys_frame_record(context);
    if (!frame || frame->running)
        return;
    if (const int command = sys_vigor_panel(context))
        sys_open_painter_command(context, command, nullptr);
}

} // namespace kv
