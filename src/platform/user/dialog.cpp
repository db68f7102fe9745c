// Making dialogs, their window procedure, and the loop of a modal one.
#include "platform/user/dialog.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/scoped.h"
#include "platform/user/dialog_layout.h"
#include "platform/user/dialog_state.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/system.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <vector>

namespace kv {

namespace {

// Makes a dialog window and its controls from a template, answers its messages and, for a modal
// one, runs a message loop until there is a result. Both kinds go through create_dialog, which
// creates the hidden window, ties a DialogState to it, adds the controls and sends WM_INITDIALOG.
// Once the state is tied, a message goes to the caller's procedure first and to
// default_dialog_procedure if that answers zero. EndDialog stores the result in the state; the
// modal loop sees it there, and DialogBoxIndirectParam then enables the owner, destroys the window
// and returns the focus.
constexpr int dialog_extra_bytes = 30;
constexpr int dialog_font_height = -11; // 8 points
constexpr int has_default_id = 0x534B;

// Made at the first call and then kept. layout_of measures with the same font that create_controls
// gives the controls, so the text fits the places worked out for it.
HFONT dialog_font()
{
    static const HFONT font =
        CreateFontIndirect({.lfHeight = dialog_font_height, .lfWeight = FW_NORMAL, .lfFaceName = "Helv"});
    return font;
}

bool answers_directly(unsigned message)
{
    return message == WM_INITDIALOG || message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM
        || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

bool can_hold_focus(HWND dialog, HWND control)
{
    return IsChild(dialog, control) && IsWindowEnabled(control) && (window_style(control) & WS_VISIBLE) != 0;
}

void save_focus(HWND dialog, DialogState& state)
{
    if (IsChild(dialog, GetFocus()))
        state.saved_focus = GetFocus();
}

void restore_focus(HWND dialog, const DialogState& state)
{
    // A dialog that has its result must not pull the focus back while it is going away, and a
    // focus already inside is left where it is.
    if (state.result || IsChild(dialog, GetFocus()))
        return;
    // The saved control may have been destroyed, disabled or hidden since. Plain SetFocus is used
    // because move_dialog_focus would select the whole text of an edit.
    if (can_hold_focus(dialog, state.saved_focus))
        SetFocus(state.saved_focus);
    else if (const HWND first = GetNextDlgTabItem(dialog, {}))
        move_dialog_focus(dialog, first);
    else
        SetFocus(dialog);
}

LRESULT on_control_color(HWND dialog, HDC dc, LPARAM lParam)
{
    const int type = HIWORD(lParam);
    // Edits, list boxes and other kinds keep the default window colours; only the dialog's
    // surface, labels and buttons take the button face.
    if (type != CTLCOLOR_DLG && type != CTLCOLOR_STATIC && type != CTLCOLOR_BTN)
        return DefWindowProc(dialog, WM_CTLCOLOR, dc.value, lParam);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE).value;
}

LRESULT on_erase(HWND dialog, HDC dc)
{
    // The dialog asks itself, so that its procedure can choose the background by answering
    // WM_CTLCOLOR. The brush is the low word of the answer.
    const HBRUSH brush{LOWORD(SendMessage(dialog, WM_CTLCOLOR, dc.value, MAKELONG(dialog.value, CTLCOLOR_DLG)))};
    return FillRect(dc, GetClientRect(dialog), brush);
}

void on_next_control(HWND dialog, WPARAM wParam, LPARAM names_a_control)
{
    // With lParam nonzero, wParam is the control's handle. Otherwise wParam is a direction: zero
    // moves to the next tab stop, nonzero to the previous one.
    move_dialog_focus(dialog, names_a_control ? HWND{wParam} : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0));
}

LRESULT default_dialog_procedure(HWND dialog, DialogState& state, unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE)
            save_focus(dialog, state);
        else
            restore_focus(dialog, state);
        return 0;
    case WM_SETFOCUS:
        restore_focus(dialog, state);
        return 0;
    case WM_ENABLE:
        // Sent for enabling as well as disabling; save_focus keeps the older note when the focus
        // is outside the dialog.
        save_focus(dialog, state);
        return 0;
    case WM_CLOSE:
        press_dialog_button(dialog, IDCANCEL);
        return 0;
    case WM_CTLCOLOR:
        return on_control_color(dialog, HDC{wParam}, lParam);
    case WM_ERASEBKGND:
        return on_erase(dialog, HDC{wParam});
    case WM_GETFONT:
        return dialog_font().value;
    case WM_NEXTDLGCTL:
        on_next_control(dialog, wParam, lParam);
        return 0;
    case DM_GETDEFID:
        // The id is in the low word and the marker in the high word, so a caller must take LOWORD
        // before using it as an id.
        return MAKELONG(state.default_id, has_default_id);
    case DM_SETDEFID:
        state.default_id = wParam;
        show_default_button(dialog);
        return 1;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

LRESULT dialog_window_procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    const auto state = window_record<DialogState>(dialog);
    // Messages sent while CreateWindowEx still runs find no state yet and get the plain default
    // handling.
    if (!state)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY && state->is_modal && !state->result)
        PostAppMessage(WM_NULL, 0, 0); // it went with its owner, and its loop must notice
    // Cleared for each message, so that an answer left by an earlier one is not returned for this
    // one. A message sent from inside the procedure clears it too, so the procedure should set it
    // last.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    if (const LRESULT answer =
            state->procedure ? state->procedure(dialog, message, wParam, lParam) : message == WM_INITDIALOG)
        return answers_directly(message) ? answer : GetWindowLong(dialog, DWL_MSGRESULT);
    return default_dialog_procedure(dialog, *state, message, wParam, lParam);
}

bool is_radio_button(const DialogItem& item)
{
    // Check boxes and radio buttons share the kind `choice`; only the type bits of the style tell
    // them apart.
    const uint32_t type = item.style & button_type_mask;
    return item.kind == DialogItem::Kind::choice && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// The arrow keys move within a run of push buttons, of check boxes or of radio buttons.
bool continues_group(const DialogItem& previous, const DialogItem& item)
{
    const bool is_button = item.kind == DialogItem::Kind::button || item.kind == DialogItem::Kind::choice;
    return is_button && previous.kind == item.kind && is_radio_button(previous) == is_radio_button(item);
}

bool create_controls(HWND dialog, DialogState& state, const DialogLayout& layout)
{
    const DialogItem* previous = nullptr;
    for (const auto& [item, place] : layout.controls) {
        // A control that does not continue the run before it starts a group. For two radio buttons
        // followed by two check boxes, the first of each pair gets WS_GROUP. The style is only
        // added to, so a template can split a run with a WS_GROUP of its own.
        const uint32_t style = item->style | (previous && continues_group(*previous, *item) ? 0 : WS_GROUP);
        const HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, item->class_name, item->text, style, place.left,
            place.top, place.width(), place.height(), dialog, child_id(item->id));
        if (!control)
            return false;
        SendMessage(control, WM_SETFONT, dialog_font().value);
        // The control itself says whether it is a default push button. If several do, the last one
        // made gives the id.
        if (SendMessage(control, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON)
            state.default_id = item->id;
        previous = item;
    }
    return true;
}

DialogLayout layout_of(const DialogTemplate& form)
{
    const ClientDC dc({});
    // Declared after the device context and so destroyed before it.
    const Selected font{dc, dialog_font()};
    return lay_out_dialog(form.layout, dc);
}

HWND create_dialog(const DialogTemplate& form, HWND owner, const std::shared_ptr<DialogState>& state)
{
    RegisterClass({.style = CS_DBLCLKS,
        .lpfnWndProc = dialog_window_procedure,
        .cbWndExtra = dialog_extra_bytes,
        .hCursor = LoadCursor({}, IDC_ARROW),
        .lpszClassName = std::string(dialog_class_name)});
    const DialogLayout layout = layout_of(form);
    const bool is_child = (form.style & WS_CHILD) != 0;
    const uint32_t ex_style = is_child ? 0 : WS_EX_DLGMODALFRAME;
    // The template gives the size of the client area, and the frame is added around it. With edges
    // of 3 and a caption of 20, a client area of 200 by 100 becomes -3, -23, 203, 103, which is a
    // window of 206 by 126.
    RECT frame = RECT::at({}, layout.client_size);
    AdjustWindowRectEx(frame, form.style, false, ex_style);
    // Created without WS_VISIBLE whatever the template says, so that nothing shows before the
    // controls exist and WM_INITDIALOG has run. Showing it is left to the callers.
    const HWND dialog = CreateWindowEx(ex_style, dialog_class_name, form.caption, form.style & ~WS_VISIBLE, 0, 0,
        frame.width(), frame.height(), owner);
    if (!dialog)
        return {};
    // A child dialog stays at 0, 0 in its parent; center_window works in screen coordinates.
    if (!is_child)
        center_window(dialog);

    // Must come before the controls are made: what they send to the dialog while being created
    // already reaches the procedure, and dialog_parameter works there.
    set_window_record(dialog, state);
    // Controls made before the failure go with the dialog window.
    if (!create_controls(dialog, *state, layout)) {
        DestroyWindow(dialog);
        return {};
    }
    const bool wants_first =
        SendMessage(dialog, WM_INITDIALOG, GetNextDlgTabItem(dialog, {}).value, state->parameter) != 0;
    // The procedure may have ended or even destroyed the dialog in WM_INITDIALOG. The first tab
    // stop is looked up again because the procedure may have enabled, disabled or hidden controls;
    // for a destroyed dialog the lookup gives nothing and the focus stays put.
    if (wants_first && !state->result && !is_child)
        move_dialog_focus(dialog, GetNextDlgTabItem(dialog, {}));
    return dialog;
}

void run_modal_loop(HWND dialog, const DialogState& state)
{
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Only the application's own loop knows what its windowless messages mean, so they wait for it.
    std::vector<MSG> held_back;
    MSG message;
    // The second test ends the loop when the dialog is destroyed without EndDialog, for example
    // together with its owner.
    while (!state.result && IsWindow(dialog)) {
        if (!GetMessage(message)) {
            // WM_QUIT is meant for the whole application, so it is posted again with its exit code
            // for the loop outside this one.
            PostQuitMessage(message.wParam);
            break;
        }
        if (!message.hwnd && message.message >= WM_USER) {
            held_back.push_back(message);
        } else if (!IsDialogMessage(dialog, message)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }
    // Posted again only after the loop, in the order they came; posted inside it, they would be
    // fetched by the same loop over and over.
    for (const MSG& held : held_back)
        PostAppMessage(held.message, held.wParam, held.lParam);
}

// The modal dialogs that run, the latest last.
std::vector<HWND>& running_dialogs()
{
    static std::vector<HWND> dialogs;
    return dialogs;
}

bool is_owned_by(HWND window, HWND owner)
{
    // Follows the whole chain of owners, so a dialog over a dialog over `owner` counts. The window
    // itself does not.
    for (HWND above = GetWindow(window, GW_OWNER); above; above = GetWindow(above, GW_OWNER))
        if (above == owner)
            return true;
    return false;
}

// A dialog or box that asks for a window over which a modal dialog runs belongs to that dialog: it is modal over
// it, so that no command of the dialog runs while it waits, and stays in front of it.
HWND modal_owner(HWND owner)
{
    owner = top_level_window(owner);
    if (!owner || IsWindowEnabled(owner))
        return owner;
    const std::vector<HWND>& running = running_dialogs();
    // The latest comes first. If a main window runs dialog A and A runs dialog B, a request for
    // the main window is given B, which it owns through A. When no running dialog matches, the
    // disabled owner is used as it is.
    for (auto dialog = running.rbegin(); dialog != running.rend(); ++dialog)
        if (IsWindow(*dialog) && IsWindowVisible(*dialog) && is_owned_by(*dialog, owner))
            return *dialog;
    return owner;
}

// Keeps a dialog listed in running_dialogs for as long as the object lives, however the scope is
// left. Copying is ruled out because the destructor of a copy would remove the entry while the
// dialog still runs.
class RunningDialog {
public:
    explicit RunningDialog(HWND dialog)
        : dialog_(dialog)
    {
        running_dialogs().push_back(dialog);
    }
    ~RunningDialog() { std::erase(running_dialogs(), dialog_); }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

private:
    HWND dialog_;
};

} // namespace

int DialogBoxIndirectParam(const DialogTemplate& form, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    // Must be settled before the owner is disabled below, as modal_owner goes by whether it is
    // enabled.
    owner = modal_owner(owner);
    const HWND focus = GetFocus();
    // The dialog takes the mouse from whoever held it, and tells it, as a menu does: a drag under way ends and
    // lets the pointer go, rather than waiting for a release that the dialog will have.
    SendMessage(GetCapture(), WM_CANCELMODE);
    ReleaseCapture();
    // Held here as well as by the window, so that the result can still be read after the window is
    // destroyed.
    const auto state =
        std::make_shared<DialogState>(DialogState{.procedure = procedure, .parameter = parameter, .is_modal = true});
    // EnableWindow tells whether the window was disabled before. An owner that already was is left
    // disabled at the end.
    const bool owner_was_enabled = owner && !EnableWindow(owner, false);
    const HWND dialog = create_dialog(form, owner, state);
    // A dialog that ended itself in WM_INITDIALOG is never shown and runs no loop.
    if (dialog && !state->result) {
        const RunningDialog running(dialog);
        if (is_unattended())
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL).value, BN_CLICKED));
        else
            run_modal_loop(dialog, *state);
    }

    // The owner is enabled first, so that it can take over from the dialog as the active window.
    if (owner_was_enabled)
        EnableWindow(owner, true);
    DestroyWindow(dialog);
    // The focus is returned only if nobody has it or the top-level window around the old control
    // took it on activation. A window that was given the focus on purpose keeps it.
    const bool focus_is_lost = !GetFocus() || GetFocus() == top_level_window(focus);
    if (focus_is_lost && IsWindowVisible(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
    return state->result.value_or(dialog ? 0 : -1);
}

int DialogBoxParam(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const auto* form = FindResource<DialogTemplate>(module, id);
    return form ? DialogBoxIndirectParam(*form, owner, procedure, parameter) : -1;
}

void EndDialog(HWND dialog, int result)
{
    const auto state = window_record<DialogState>(dialog);
    if (!state)
        return;
    // Stored before the window is hidden, since hiding can move the activation and restore_focus
    // looks at the result. A later call replaces the result.
    state->result = result;
    if (state->is_modal)
        PostMessage(dialog, WM_NULL); // wakes a loop that is waiting
    else
        ShowWindow(dialog, SW_HIDE);
}

HWND CreateDialogIndirectParam(const DialogTemplate& form, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const HWND dialog = create_dialog(form, owner, std::make_shared<DialogState>(DialogState{procedure, parameter}));
    if (form.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOWNORMAL);
    // The procedure may have destroyed the dialog during WM_INITDIALOG, and the caller must not
    // get a dead handle.
    return IsWindow(dialog) ? dialog : HWND{};
}

HWND CreateDialogParam(HINSTANCE module, const ResourceId& id, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const auto* form = FindResource<DialogTemplate>(module, id);
    return form ? CreateDialogIndirectParam(*form, owner, procedure, parameter) : HWND{};
}

LPARAM dialog_parameter(HWND dialog)
{
    const auto state = window_record<DialogState>(dialog);
    return state ? state->parameter : 0;
}

void center_window(HWND window)
{
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const HWND owner = GetWindow(window, GW_OWNER);
    // A hidden or minimised owner gives no useful place, so the screen's middle is used instead.
    const POINT middle = (IsWindowVisible(owner) && !IsIconic(owner) ? GetWindowRect(owner) : screen).center();
    const SIZE size = GetWindowRect(window).size();
    // The upper limit is applied first and zero last, so a window too large for the screen still
    // shows its left edge. On a screen 640 wide, a window of 200 around 600 would start at 500 and
    // is moved to 440; one of 800 starts at 0.
    const int x = std::max(0, std::min(middle.x - size.cx / 2, screen.right - size.cx));
    const int y = std::max(0, std::min(middle.y - size.cy / 2, screen.bottom - size.cy));
    SetWindowPos(window, {}, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int DialogHandler::run(const DialogTemplate& dialog, HWND owner)
{
    return DialogBoxIndirectParam(dialog, owner, procedure, to_lparam(this));
}

HWND DialogHandler::create(const DialogTemplate& dialog, HWND owner)
{
    return CreateDialogIndirectParam(dialog, owner, procedure, to_lparam(this));
}

LRESULT DialogHandler::procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // The parameter is the handler that run or create passed as `this`.
    auto& handler = *from_lparam<DialogHandler>(dialog_parameter(dialog));
    // Set for each message, so that window() and item() already work for messages that come before
    // on_init. One handler can therefore serve only one window at a time.
    handler.window_ = dialog;
    return handler.on_message(message, wParam, lParam);
}

LRESULT DialogHandler::on_message(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        on_init();
        // False when on_init has put the focus on a control, which keeps create_dialog from moving
        // it to the first.
        return !IsChild(window_, GetFocus());
    }
    if (message != WM_COMMAND)
        return false;
    // The notification code is sign-extended, so that a high word of 0xFFFE arrives as -2 and
    // compares equal to negative codes.
    if (wParam != IDOK && wParam != IDCANCEL)
        on_command(wParam, static_cast<int16_t>(HIWORD(lParam)));
    else if (wParam == IDOK ? on_ok() : on_cancel())
        EndDialog(window_, wParam == IDOK);
    return true;
}

} // namespace kv
